/*
 * Fetches the product categories from the wsCategoriasProductos SOAP service, through a proxy that
 * the factory binds to a base URL and a transport.
 */
#include "backoffice/wsCategoriasProductos.h"

namespace zarvo::backoffice {

SOAP_REGISTRO(clCategoriaProducto, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdCategoria), SOAP_OPCIONAL(Categoria), SOAP_OPCIONAL(Descripcion),
              SOAP_CAMPO(IdTipoCategoriaProducto))

QList<clCategoriaProducto> wsCategoriasProductosSoap::ObtenerCategoriasProducto(
    const soap::Credenciales& credenciales, const QString& idDispositivo) const {
  // The operation is ObtenerCategoriasProducto, singular at the end, though the service is
  // wsCategoriasProductos; the two strings are separate and must not be aligned.
  return cliente_.Arreglo<clCategoriaProducto>(
      QStringLiteral("ObtenerCategoriasProducto"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}}));
}

wsCategoriasProductosSoap GetwsCategoriasProductosSoap(const QString& urlServiciosWeb,
                                                       std::shared_ptr<soap::Transporte> transporte) {
  return wsCategoriasProductosSoap(
      soap::ClienteSoap(QStringLiteral("wsCategoriasProductos"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
