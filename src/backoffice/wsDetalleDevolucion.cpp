/*
 * Adds, deletes and lists the lines of a return, and asks how much of an order line has been
 * returned already. Each operation packs its arguments under fixed names next to the credentials
 * and hands them to the proxy's SOAP client; writes and the quantity query give one optional
 * reply, the listing gives a list of clDetalleDevolucion. The parent return comes first, because
 * adding a line needs its id, and the id of the new line is needed in turn to delete it. Amounts,
 * discounts and taxes are passed through without being calculated or cross-checked.
 */
#include "backoffice/wsDetalleDevolucion.h"

namespace zarvo::backoffice {

// Covers the reply record, not the request: the names here start with a capital, as in
// IdDevolucion, while the add operation sends idDevolucion. The order differs as well, since here
// FechaHoraEnviadoTORVANE precedes IdUsuarioEnviaTORVANE and in the request it follows. Do not
// copy names or order from one list to the other.
SOAP_REGISTRO(clDetalleDevolucion, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdDetalleDevolucion), SOAP_CAMPO(IdDevolucion), SOAP_CAMPO(IdAlmacen),
              SOAP_OPCIONAL(Almacen), SOAP_CAMPO(PorcentajeImpuestos), SOAP_CAMPO(PorcentajeImpuestosEsp),
              SOAP_CAMPO(IdProducto), SOAP_OPCIONAL(NumeroProducto), SOAP_OPCIONAL(Producto),
              SOAP_OPCIONAL(Unidad), SOAP_OPCIONAL(NoIdentificacion), SOAP_OPCIONAL(DescripProducto),
              SOAP_OPCIONAL(ClaveProdServSAT), SOAP_OPCIONAL(DescripcionClaveProdServSAT),
              SOAP_OPCIONAL(ClaveUnidadSAT), SOAP_OPCIONAL(NombreClaveUnidadSAT), SOAP_CAMPO(Cantidad),
              SOAP_CAMPO(PrecioUnitario), SOAP_CAMPO(PorcDescuento), SOAP_CAMPO(ImporteDescuento),
              SOAP_CAMPO(ImporteImpuestos), SOAP_CAMPO(ImporteImpuestosEspeciales), SOAP_CAMPO(SubTotal),
              SOAP_CAMPO(Importe), SOAP_CAMPO(FechaHoraAlta), SOAP_CAMPO(IdUsuarioAlta),
              SOAP_OPCIONAL(UsuarioAlta), SOAP_CAMPO(FechaHoraCambio), SOAP_CAMPO(IdUsuarioCambio),
              SOAP_OPCIONAL(UsuarioCambio), SOAP_OPCIONAL(Observaciones),
              SOAP_CAMPO(IdDetalleDocumentoTORVANE), SOAP_CAMPO(FechaHoraEnviadoTORVANE),
              SOAP_CAMPO(IdUsuarioEnviaTORVANE), SOAP_CAMPO(IdRazonDevolucion),
              SOAP_OPCIONAL(ClaveRazonDevolucion), SOAP_OPCIONAL(DescripcionRazonDevolucion),
              SOAP_CAMPO(IdDetallePedido), SOAP_OPCIONAL(CodigoProducto))

std::optional<respuesta> wsDetalleDevolucionSoap::AgregarDetalleDevolucionRetornaIdDetalleDevolucion(
    const soap::Credenciales& credenciales, const QString& idDispositivo,
    const DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion& datos) const {
  // The keys change style near the end: most start in lower case, but FechaHoraEnviadoTORVANE,
  // IdRazonDevolucion and IdDetallePedido start with a capital. XML names are case-sensitive, so
  // keep each spelling. The last two are passed as optionals, which lets an unset value reach the
  // argument list as unset and not as 0. For example, a return without an order line leaves
  // IdDetallePedido empty, whereas 0 would be sent as a real number.
  return cliente_.Registro<respuesta>(
      QStringLiteral("AgregarDetalleDevolucionRetornaIdDetalleDevolucion"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo},
                                           {"idDevolucion", datos.idDevolucion},
                                           {"idAlmacen", datos.idAlmacen},
                                           {"idProducto", datos.idProducto},
                                           {"cantidad", datos.cantidad},
                                           {"precioUnitario", datos.precioUnitario},
                                           {"porcDescuento", datos.porcDescuento},
                                           {"importeDescuento", datos.importeDescuento},
                                           {"importeImpuestos", datos.importeImpuestos},
                                           {"importeImpuestosEspeciales", datos.importeImpuestosEspeciales},
                                           {"subTotal", datos.subTotal},
                                           {"importe", datos.importe},
                                           {"observaciones", datos.observaciones},
                                           {"idDetalleDocumentoTORVANE", datos.idDetalleDocumentoTORVANE},
                                           {"idUsuarioEnviaTORVANE", datos.idUsuarioEnviaTORVANE},
                                           {"FechaHoraEnviadoTORVANE", datos.FechaHoraEnviadoTORVANE},
                                           {"IdRazonDevolucion", datos.IdRazonDevolucion},
                                           {"IdDetallePedido", datos.IdDetallePedido}}));
}

std::optional<respuesta> wsDetalleDevolucionSoap::EliminarDetalleDevolucion(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idDevolucion,
    int idDetalleDevolucion, int idProducto, int idAlmacen, const soap::Decimal& cantidad) const {
  return cliente_.Registro<respuesta>(
      QStringLiteral("EliminarDetalleDevolucion"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo},
                                           {"idDevolucion", idDevolucion},
                                           {"idDetalleDevolucion", idDetalleDevolucion},
                                           {"idProducto", idProducto},
                                           {"idAlmacen", idAlmacen},
                                           {"cantidad", cantidad}}));
}

// Asks for the lines of one return by its id. The list is a snapshot; a later add or delete does
// not alter it, so fetch it again after a change.
QList<clDetalleDevolucion> wsDetalleDevolucionSoap::ObtenerDetalleDevolucion(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idDevolucion) const {
  return cliente_.Arreglo<clDetalleDevolucion>(
      QStringLiteral("ObtenerDetalleDevolucion"),
      soap::ConCredenciales(credenciales,
                            {{"idDispositivo", idDispositivo}, {"idDevolucion", idDevolucion}}));
}

// Comes before adding a line when the caller must respect the ordered quantity: with 5 ordered and
// a reply of 2, 3 are left to return. That subtraction and the comparison are up to the caller.
std::optional<respuesta> wsDetalleDevolucionSoap::ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int IdProducto,
    int IdDetallePedido) const {
  // Both ids go out, the product and the order line, with capitalised keys unlike those of the
  // delete and list operations.
  return cliente_.Registro<respuesta>(
      QStringLiteral("ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo},
                                           {"IdProducto", IdProducto},
                                           {"IdDetallePedido", IdDetallePedido}}));
}

wsDetalleDevolucionSoap GetwsDetalleDevolucionSoap(const QString& urlServiciosWeb,
                                                   std::shared_ptr<soap::Transporte> transporte) {
  // The proxy takes over the client built here, and with it the transport, so the caller need not
  // keep either alive.
  return wsDetalleDevolucionSoap(
      soap::ClienteSoap(QStringLiteral("wsDetalleDevolucion"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
