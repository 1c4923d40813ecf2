/*
 * Registers the package record and implements the query for one company's packages, passing the
 * company id through the SOAP client and returning the decoded list.
 */
#include "backoffice/wsPaquetes.h"

namespace zarvo::backoffice {

SOAP_REGISTRO(clPaquetes, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdPaquete),
              SOAP_OPCIONAL(Codigo), SOAP_CAMPO(IdCliente), SOAP_CAMPO(IdEmpresa), SOAP_OPCIONAL(Descripcion),
              SOAP_CAMPO(AplicaTodosClientes))

QList<clPaquetes> wsPaquetesSoap::ObtenerPaquetesPorEmpresa(const soap::Credenciales& credenciales,
                                                            const QString& idDispositivo,
                                                            int idEmpresa) const {
  // Filters by company, not by customer. A caller wanting one customer's packages has to check
  // IdCliente and AplicaTodosClientes on the rows returned.
  return cliente_.Arreglo<clPaquetes>(
      QStringLiteral("ObtenerPaquetesPorEmpresa"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}, {"idEmpresa", idEmpresa}}));
}

wsPaquetesSoap GetwsPaquetesSoap(const QString& urlServiciosWeb,
                                 std::shared_ptr<soap::Transporte> transporte) {
  return wsPaquetesSoap(
      soap::ClienteSoap(QStringLiteral("wsPaquetes"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
