/*
 * Maps the stock and price records to their SOAP fields and sends the stock query for one product
 * in one warehouse. The answer comes back as a general respuesta, not as a clExistencia.
 */
#include "backoffice/wsProductos.h"

namespace zarvo::backoffice {

// Fields with a _Specified flag in the struct are listed with SOAP_OPCIONAL, the others with
// SOAP_CAMPO; keep that pairing when adding one.
SOAP_REGISTRO(clExistencia, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdAlmacen),
              SOAP_OPCIONAL(Almacen), SOAP_CAMPO(IdProducto), SOAP_OPCIONAL(Descripcion),
              SOAP_CAMPO(IdCategoria), SOAP_OPCIONAL(NumeroProducto), SOAP_OPCIONAL(Producto),
              SOAP_OPCIONAL(Categoria), SOAP_CAMPO(Existencia))

SOAP_REGISTRO(clPrecioProductoCliente, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(Precio))

std::optional<respuesta> wsProductosSoap::ObtenerExistencia(const soap::Credenciales& credenciales,
                                                            const QString& idDispositivo, int IdProducto,
                                                            int IdAlmacen) const {
  // The keys are parameter names of the SOAP operation, where case counts: idDispositivo starts in
  // lower case, IdProducto and IdAlmacen do not.
  return cliente_.Registro<respuesta>(QStringLiteral("ObtenerExistencia"),
                                      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo},
                                                                           {"IdProducto", IdProducto},
                                                                           {"IdAlmacen", IdAlmacen}}));
}

wsProductosSoap GetwsProductosSoap(const QString& urlServiciosWeb,
                                   std::shared_ptr<soap::Transporte> transporte) {
  return wsProductosSoap(
      soap::ClienteSoap(QStringLiteral("wsProductos"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
