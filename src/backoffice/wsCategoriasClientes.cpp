/*
 * Fetches the customer categories from the wsCategoriasClientes SOAP service, through a proxy that
 * the factory binds to a base URL and a transport.
 */
#include "backoffice/wsCategoriasClientes.h"

namespace zarvo::backoffice {

SOAP_REGISTRO(clCategoriaCliente, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdCategoriaCliente), SOAP_OPCIONAL(CategoriaCliente))

QList<clCategoriaCliente> wsCategoriasClientesSoap::ObtenerCategoriasCliente(
    const soap::Credenciales& credenciales, const QString& idDispositivo) const {
  // Only idDispositivo is listed here; ConCredenciales combines it with the login data. The
  // operation name must stay as the service spells it.
  return cliente_.Arreglo<clCategoriaCliente>(
      QStringLiteral("ObtenerCategoriasCliente"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}}));
}

wsCategoriasClientesSoap GetwsCategoriasClientesSoap(const QString& urlServiciosWeb,
                                                     std::shared_ptr<soap::Transporte> transporte) {
  return wsCategoriasClientesSoap(
      soap::ClienteSoap(QStringLiteral("wsCategoriasClientes"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
