/*
 * Fetches the price categories and their discounts from the wsCategoriasPrecios SOAP service,
 * through a proxy that the factory binds to a base URL and a transport.
 */
#include "backoffice/wsCategoriasPrecios.h"

namespace zarvo::backoffice {

// PorcDescuento is a required field with no _Specified flag, so the record cannot show that a
// discount was left out.
SOAP_REGISTRO(clCategoriaPrecio, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdCategoriaPrecio), SOAP_OPCIONAL(CategoriaPrecio), SOAP_CAMPO(PorcDescuento))

QList<clCategoriaPrecio> wsCategoriasPreciosSoap::ObtenerCategoriasPrecios(
    const soap::Credenciales& credenciales, const QString& idDispositivo) const {
  return cliente_.Arreglo<clCategoriaPrecio>(
      QStringLiteral("ObtenerCategoriasPrecios"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}}));
}

wsCategoriasPreciosSoap GetwsCategoriasPreciosSoap(const QString& urlServiciosWeb,
                                                   std::shared_ptr<soap::Transporte> transporte) {
  return wsCategoriasPreciosSoap(
      soap::ClienteSoap(QStringLiteral("wsCategoriasPrecios"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
