/*
 * Client side of a point-of-sale SOAP service: typed C++ calls go out as named operations, and the
 * answers come back as records. The registrations at the top list the members of the record types;
 * the methods below name those types when they ask cliente_ for a result. A request is an
 * operation name plus name/value pairs, opening with licence, user and password taken from the
 * credentials. Sending operations return one optional respuesta through Registro, while queries
 * return lists through Arreglo or pass rows in batches through ArregloEnLotes. The methods are
 * const and keep no results between calls, so ids needed by a later call must be carried by the
 * caller.
 */
#include "backoffice/wsComercial.h"

namespace zarvo::backoffice {

// These registrations name the members of the record types taken from the service's answers, so a
// member added to or renamed in one of the structs has to be changed here too. Spelling follows
// the struct exactly, including case: clPedidoComercial has observaciones while
// clDetallePedidoComercial has Observaciones, and clCajaComercial has folio beside FolioCredito.
// SOAP_OPCIONAL marks members such as descriptions, codes, photos and nested data; treat those as
// possibly absent when reading a row. Several types also carry IdRespuesta and MensajeRespuesta
// inside the row itself, next to the business data.
SOAP_REGISTRO(clProductoComercial, SOAP_CAMPO(CIDProducto), SOAP_OPCIONAL(Codigo), SOAP_OPCIONAL(Descripcion),
              SOAP_OPCIONAL(UnidadMedida), SOAP_CAMPO(Precio1), SOAP_CAMPO(Precio2), SOAP_CAMPO(Precio3),
              SOAP_CAMPO(Precio4), SOAP_CAMPO(Precio5), SOAP_CAMPO(Precio6), SOAP_CAMPO(Precio7),
              SOAP_CAMPO(Precio8), SOAP_CAMPO(Precio9), SOAP_CAMPO(Precio10), SOAP_CAMPO(PorcentajeDescuento),
              SOAP_CAMPO(IEPS), SOAP_OPCIONAL(CodigoProducto), SOAP_CAMPO(IdEstatusProducto),
              SOAP_OPCIONAL(EstatusProducto), SOAP_CAMPO(PrecioCosto), SOAP_CAMPO(MargenUtilidad),
              SOAP_CAMPO(IdCategoria), SOAP_CAMPO(IdEmpresa), SOAP_CAMPO(CantidadFiscal),
              SOAP_CAMPO(DesglosarImpuestos), SOAP_CAMPO(UsaUnidades), SOAP_OPCIONAL(ClaveUnidadVenta),
              SOAP_OPCIONAL(ClaveUnidadCompra), SOAP_CAMPO(ControlExistencia))

SOAP_REGISTRO(clProductoImpuestoComercial, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdProductoImpuesto), SOAP_CAMPO(IdProducto), SOAP_OPCIONAL(Tipo),
              SOAP_OPCIONAL(Impuesto), SOAP_OPCIONAL(TipoFactor), SOAP_CAMPO(TasaOCuota),
              SOAP_OPCIONAL(Desglosar), SOAP_OPCIONAL(AplicarEn), SOAP_CAMPO(Orden), SOAP_CAMPO(Baja))

SOAP_REGISTRO(clPedidoComercial, SOAP_CAMPO(IdPedido), SOAP_CAMPO(FechaHora), SOAP_CAMPO(IdCliente),
              SOAP_OPCIONAL(FotoA), SOAP_OPCIONAL(FotoD), SOAP_CAMPO(LatA), SOAP_CAMPO(LonA),
              SOAP_CAMPO(LatD), SOAP_CAMPO(LonD), SOAP_CAMPO(FechaHoraTermino), SOAP_CAMPO(ImporteTotal),
              SOAP_CAMPO(Saldo), SOAP_CAMPO(ImportePagado), SOAP_OPCIONAL(RazonSocial),
              SOAP_OPCIONAL(Referencia), SOAP_CAMPO(SubTotal), SOAP_CAMPO(ImporteImpuestos),
              SOAP_CAMPO(ImporteImpuestosEsp), SOAP_OPCIONAL(observaciones), SOAP_CAMPO(IdEstatusPedido),
              SOAP_OPCIONAL(Serie), SOAP_CAMPO(Folio), SOAP_CAMPO(IdCaja), SOAP_CAMPO(CorteCaja),
              SOAP_CAMPO(IdAlmacen), SOAP_CAMPO(IdVendedor), SOAP_CAMPO(FechaHoraCambio),
              SOAP_CAMPO(PorcDescuento), SOAP_OPCIONAL(ClaveMoneda), SOAP_OPCIONAL(ClaveMonedaBase),
              SOAP_CAMPO(ValorTipoCambio), SOAP_CAMPO(EsPedido), SOAP_CAMPO(ImporteDescuento),
              SOAP_OPCIONAL(ModalidadPago))

SOAP_REGISTRO(clDetallePedidoComercial, SOAP_CAMPO(IdPedido), SOAP_CAMPO(IdProducto), SOAP_CAMPO(Cantidad),
              SOAP_CAMPO(PrecioUnitario), SOAP_CAMPO(Inicial), SOAP_CAMPO(Actual), SOAP_CAMPO(Cambios),
              SOAP_OPCIONAL(NumeroProducto), SOAP_OPCIONAL(Producto), SOAP_OPCIONAL(DescripProducto),
              SOAP_CAMPO(PorcDescuento), SOAP_CAMPO(Impuestos), SOAP_CAMPO(SubTotal), SOAP_CAMPO(Importe),
              SOAP_CAMPO(IdDetallePedido), SOAP_CAMPO(IEPS), SOAP_CAMPO(Descuento),
              SOAP_CAMPO(PorcDescuentoCliente), SOAP_OPCIONAL(Observaciones), SOAP_CAMPO(IdPaquete),
              SOAP_CAMPO(Enviando), SOAP_CAMPO(CantidadBase), SOAP_CAMPO(FactorConversion),
              SOAP_OPCIONAL(ClaveUnidad), SOAP_OPCIONAL(ClaveUnidadBase))

SOAP_REGISTRO(clPedidoReimpresion, SOAP_CAMPO(Respuesta), SOAP_OPCIONAL(Mensaje), SOAP_OPCIONAL(Pedido),
              SOAP_OPCIONAL(lstDetalles))

SOAP_REGISTRO(clEstatusPedidoComercial, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdEstatusPedido), SOAP_OPCIONAL(EstatusPedido))

SOAP_REGISTRO(clFormaPago, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdFormaPago),
              SOAP_OPCIONAL(FormaPago), SOAP_OPCIONAL(ClaveSAT), SOAP_CAMPO(ContabilizaDocumentos),
              SOAP_CAMPO(UsaReferencia))

SOAP_REGISTRO(clMetodoPagoComercial, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_OPCIONAL(c_MetodoPago), SOAP_OPCIONAL(Descripcion))

SOAP_REGISTRO(clCajaComercial, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdCaja),
              SOAP_CAMPO(IdAlmacen), SOAP_OPCIONAL(Almacen), SOAP_OPCIONAL(NombreCaja),
              SOAP_CAMPO(IdUsuarioVendedor), SOAP_OPCIONAL(UsuarioVendedor), SOAP_CAMPO(IdEstatusCaja),
              SOAP_OPCIONAL(EstatusCaja), SOAP_CAMPO(IdEmpresa), SOAP_CAMPO(IdVendedor), SOAP_OPCIONAL(Serie),
              SOAP_CAMPO(folio), SOAP_CAMPO(IdConceptoDoctoTORVANE), SOAP_CAMPO(UsaSerieFolio),
              SOAP_CAMPO(TipoCaja), SOAP_CAMPO(IdRolUsuarioVendedor), SOAP_CAMPO(IdTipoPagoDefault),
              SOAP_CAMPO(IdClienteDefault), SOAP_CAMPO(IdFormaPagoDefault), SOAP_CAMPO(IdTipoSistema),
              SOAP_OPCIONAL(TipoSistema), SOAP_OPCIONAL(UrlBascula), SOAP_OPCIONAL(SerieCredito),
              SOAP_CAMPO(FolioCredito), SOAP_OPCIONAL(SerieFactura), SOAP_CAMPO(FolioFactura),
              SOAP_OPCIONAL(SerieFacturaCredito), SOAP_CAMPO(FolioFacturaCredito),
              SOAP_CAMPO(EditableTipoPago), SOAP_CAMPO(AsociarModalidadPago), SOAP_CAMPO(ParaVentaAgil))

SOAP_REGISTRO(clCajaFormaPago, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdCajaFormaPago), SOAP_CAMPO(IdCaja), SOAP_CAMPO(IdFormaPago),
              SOAP_CAMPO(IdUsuarioAlta), SOAP_CAMPO(FechaHoraAlta), SOAP_CAMPO(IdUsuarioCambio),
              SOAP_CAMPO(FechaHoraCambio), SOAP_CAMPO(Baja), SOAP_OPCIONAL(NombreCaja),
              SOAP_OPCIONAL(FormaPago), SOAP_OPCIONAL(ClaveSAT), SOAP_CAMPO(ContabilizaDocumentos),
              SOAP_CAMPO(UsaReferencia), SOAP_OPCIONAL(UsuarioAlta), SOAP_OPCIONAL(UsuarioCambio))

SOAP_REGISTRO(clTablas, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_OPCIONAL(Tabla),
              SOAP_CAMPO(Registros))

QList<clProductoImpuestoComercial> wsComercialSoap::ObtenerProductosImpuestosPorEmpresa(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa) const {
  // Collects the rows in arrival order: batches of 3, 3 and 1 rows leave 7 in the list, and if no
  // batch arrives the result is an empty list. An exception thrown during the call discards
  // whatever had been gathered, because the list is local.
  QList<clProductoImpuestoComercial> todas;
  // The extra callback argument selects the batch overload below, so operation name and parameters
  // are written once for both forms. The lambda holds a reference to a local, which is valid only
  // while this call is running; the callback must not be stored for later use.
  ObtenerProductosImpuestosPorEmpresa(credenciales, idDispositivo, idEmpresa,
                                      [&todas](QList<clProductoImpuestoComercial>& lote) { todas += lote; });
  return todas;
}

// Gives the rows to recibir in groups instead of returning them, so a caller can store and drop
// one group before handling the next rather than hold the whole list. The callback in the overload
// above receives its batch by non-const reference, which lets a receiver move rows out instead of
// copying them.
void wsComercialSoap::ObtenerProductosImpuestosPorEmpresa(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa,
    const soap::RecibirLote<clProductoImpuestoComercial>& recibir) const {
  // The string keys are the parameter names of the request and are independent of the C++ variable
  // names: renaming a variable leaves the request alone, editing a literal changes it. Their case
  // varies between operations (idPedido in some, IdPedido in others), so copy a key from the same
  // operation, not from a neighbour. soap::kFilasPorLote sets the batch size for the batched
  // queries in one shared place.
  cliente_.ArregloEnLotes<clProductoImpuestoComercial>(QStringLiteral("ObtenerProductosImpuestosPorEmpresa"),
                                                       {soap::Licencia(credenciales),
                                                        soap::Usuario(credenciales),
                                                        soap::Clave(credenciales),
                                                        {"idDispositivo", idDispositivo},
                                                        {"idEmpresa", idEmpresa}},
                                                       soap::kFilasPorLote, recibir);
}

// Refers to an order by IdPedido and adds three text codes. UsoCFDI, MetodoPago and ClaveFormaPago
// are consecutive QString arguments, so swapping two of them still compiles and sends the values
// under the wrong keys. They go out as given; the caller has to settle them beforehand. The result
// is optional and must be tested before it is dereferenced.
std::optional<respuesta> wsComercialSoap::EnviarTORVANEiComercial(const soap::Credenciales& credenciales,
                                                                  const QString& idDispositivo, int IdPedido,
                                                                  const QString& UsoCFDI,
                                                                  const QString& MetodoPago,
                                                                  const QString& ClaveFormaPago) const {
  return cliente_.Registro<respuesta>(QStringLiteral("EnviarTORVANEiComercial"),
                                      {soap::Licencia(credenciales),
                                       soap::Usuario(credenciales),
                                       soap::Clave(credenciales),
                                       {"idDispositivo", idDispositivo},
                                       {"IdPedido", IdPedido},
                                       {"UsoCFDI", UsoCFDI},
                                       {"MetodoPago", MetodoPago},
                                       {"ClaveFormaPago", ClaveFormaPago}});
}

// Sends an order header only; product lines go separately through AgregarDetallePedidoConDescuento
// and payments through AgregarPagoPorPedidoRetId, both of which need an idPedido. The header
// values travel in a struct, so they are matched by member name and not by argument position,
// which matters with this many similar ids, coordinates and dates.
std::optional<respuesta> wsComercialSoap::AgregarPedidoIntegrado2(
    const soap::Credenciales& credenciales, const QString& idDispositivo,
    const DatosAgregarPedidoIntegrado2& datos) const {
  // idDispositivo comes from its own argument rather than from datos, and here it sits in the
  // middle of the list, after observaciones, not right behind the credentials. Keep it there when
  // adding fields. Importe, ValorTipoCambio and the two currency keys are passed side by side with
  // no conversion, so the caller must supply an amount that already agrees with the currency and
  // rate it states.
  return cliente_.Registro<respuesta>(QStringLiteral("AgregarPedidoIntegrado2"),
                                      {soap::Licencia(credenciales),
                                       soap::Usuario(credenciales),
                                       soap::Clave(credenciales),
                                       {"FechaHora", datos.FechaHora},
                                       {"idCliente", datos.idCliente},
                                       {"fotoA", datos.fotoA},
                                       {"fotoD", datos.fotoD},
                                       {"latA", datos.latA},
                                       {"lonA", datos.lonA},
                                       {"latD", datos.latD},
                                       {"lonD", datos.lonD},
                                       {"FechaHoraTermino", datos.FechaHoraTermino},
                                       {"observaciones", datos.observaciones},
                                       {"idDispositivo", idDispositivo},
                                       {"idEstatusPedido", datos.idEstatusPedido},
                                       {"Serie", datos.Serie},
                                       {"Folio", datos.Folio},
                                       {"IdCaja", datos.IdCaja},
                                       {"CorteCaja", datos.CorteCaja},
                                       {"Referencia", datos.Referencia},
                                       {"ModalidadPago", datos.ModalidadPago},
                                       {"Importe", datos.Importe},
                                       {"IdAlmacen", datos.IdAlmacen},
                                       {"IdVendedor", datos.IdVendedor},
                                       {"ClaveMoneda", datos.ClaveMoneda},
                                       {"ValorTipoCambio", datos.ValorTipoCambio},
                                       {"ClaveMonedaBase", datos.ClaveMonedaBase}});
}

// Adds one product line to an order, so an order with four lines takes four calls with the same
// idPedido. The order must therefore have its id before the first line is sent. As each line has
// its own optional respuesta, a caller that needs the complete order has to check the calls one by
// one.
std::optional<respuesta> wsComercialSoap::AgregarDetallePedidoConDescuento(
    const soap::Credenciales& credenciales, const QString& idDispositivo,
    const DatosAgregarDetallePedidoConDescuento& datos) const {
  // Figures are forwarded, not calculated. The two discounts, porcDescuento and
  // porcDescuentoCliente, stay separate and are not merged or applied to precioUnitario; likewise
  // cantidad, CantidadBase and FactorConversion are three independent inputs. For a line of 2
  // units with factor 12 and base quantity 24, all three numbers must already be in datos, since
  // nothing here derives 24 from the other two. The last key contains PrecioPrecio, exactly as the
  // member does, and has to be kept letter for letter.
  return cliente_.Registro<respuesta>(
      QStringLiteral("AgregarDetallePedidoConDescuento"),
      {soap::Licencia(credenciales),
       soap::Usuario(credenciales),
       soap::Clave(credenciales),
       {"idPedido", datos.idPedido},
       {"idProducto", datos.idProducto},
       {"cantidad", datos.cantidad},
       {"precioUnitario", datos.precioUnitario},
       {"idDispositivo", idDispositivo},
       {"porcDescuento", datos.porcDescuento},
       {"porcDescuentoCliente", datos.porcDescuentoCliente},
       {"observaciones", datos.observaciones},
       {"idAlmacen", datos.idAlmacen},
       {"idPaquete", datos.idPaquete},
       {"IdProductoCapa", datos.IdProductoCapa},
       {"IdProductoCaracteristica", datos.IdProductoCaracteristica},
       {"CantidadBase", datos.CantidadBase},
       {"FactorConversion", datos.FactorConversion},
       {"ClaveUnidad", datos.ClaveUnidad},
       {"ClaveUnidadBase", datos.ClaveUnidadBase},
       {"ValorTipoCambioPrecioPrecioProducto", datos.ValorTipoCambioPrecioPrecioProducto}});
}

// Fetches the product lines of one order, the counterpart of the header rows returned by
// ObtenerPedidosPorFechas; the IdPedido of such a row is the value to pass here. Note the argument
// order: idPedido precedes idDispositivo, whereas many other methods take the device first.
QList<clDetallePedidoComercial> wsComercialSoap::ObtenerDetallesPedidoPorPedido(
    const soap::Credenciales& credenciales, int idPedido, const QString& idDispositivo) const {
  return cliente_.Arreglo<clDetallePedidoComercial>(QStringLiteral("ObtenerDetallesPedidoPorPedido"),
                                                    {soap::Licencia(credenciales),
                                                     soap::Usuario(credenciales),
                                                     soap::Clave(credenciales),
                                                     {"idPedido", idPedido},
                                                     {"idDispositivo", idDispositivo}});
}

// Both limits have the same type, so exchanging them compiles without complaint; the start goes
// first. They are sent as received, with no sorting, widening to whole days or time zone change at
// this level. The rows are order headers and hold no product lines.
QList<clPedidoComercial> wsComercialSoap::ObtenerPedidosPorFechas(const soap::Credenciales& credenciales,
                                                                  const QDateTime& fechaInicial,
                                                                  const QDateTime& fechaFinal,
                                                                  const QString& idDispositivo) const {
  return cliente_.Arreglo<clPedidoComercial>(QStringLiteral("ObtenerPedidosPorFechas"),
                                             {soap::Licencia(credenciales),
                                              soap::Usuario(credenciales),
                                              soap::Clave(credenciales),
                                              {"fechaInicial", fechaInicial},
                                              {"fechaFinal", fechaFinal},
                                              {"idDispositivo", idDispositivo}});
}

// Returns records that bundle an order with its details: clPedidoReimpresion registers Pedido and
// lstDetalles beside its own Respuesta and Mensaje. That spares a separate
// ObtenerDetallesPedidoPorPedido call for each order. Pedido and lstDetalles are both registered
// as optional, so check that they are there before using them. idVendedor and idCaja are adjacent
// ints and easy to swap unnoticed.
QList<clPedidoReimpresion> wsComercialSoap::ObtenerPedidosParaReimpresion(
    const soap::Credenciales& credenciales, int idVendedor, int idCaja, const QString& serie, int folio,
    const QString& idDispositivo) const {
  return cliente_.Arreglo<clPedidoReimpresion>(QStringLiteral("ObtenerPedidosParaReimpresion"),
                                               {soap::Licencia(credenciales),
                                                soap::Usuario(credenciales),
                                                soap::Clave(credenciales),
                                                {"idVendedor", idVendedor},
                                                {"idCaja", idCaja},
                                                {"serie", serie},
                                                {"folio", folio},
                                                {"idDispositivo", idDispositivo}});
}

// Convenience form that holds the whole product list in memory at once. With a large catalogue,
// the overload taking recibir keeps the caller's share down to one batch at a time.
QList<clProductoComercial> wsComercialSoap::ObtenerProductosPorVendedorPorEmpresa(
    const soap::Credenciales& credenciales, const QString& descripProducto, const QString& idDispositivo,
    int idEmpresa) const {
  QList<clProductoComercial> todas;
  // Delegates to the batch overload and appends as the groups come in, so both forms send an
  // identical request. The list is captured by reference and outlives the call, which is what
  // makes the capture valid.
  ObtenerProductosPorVendedorPorEmpresa(credenciales, descripProducto, idDispositivo, idEmpresa,
                                        [&todas](QList<clProductoComercial>& lote) { todas += lote; });
  return todas;
}

// Batch form of the product query. descripProducto is forwarded unchanged, even when empty; no
// filtering of rows takes place on this side. As nothing is returned, a receiver that needs to
// know whether any product arrived has to keep its own count.
void wsComercialSoap::ObtenerProductosPorVendedorPorEmpresa(
    const soap::Credenciales& credenciales, const QString& descripProducto, const QString& idDispositivo,
    int idEmpresa, const soap::RecibirLote<clProductoComercial>& recibir) const {
  cliente_.ArregloEnLotes<clProductoComercial>(QStringLiteral("ObtenerProductosPorVendedorPorEmpresa"),
                                               {soap::Licencia(credenciales),
                                                soap::Usuario(credenciales),
                                                soap::Clave(credenciales),
                                                {"descripProducto", descripProducto},
                                                {"idDispositivo", idDispositivo},
                                                {"idEmpresa", idEmpresa}},
                                               soap::kFilasPorLote, recibir);
}

// Variant of the product query that also sends a modification date and time, meant for callers
// that already hold a product list and know a reference moment. It yields the same
// clProductoComercial rows as ObtenerProductosPorVendedorPorEmpresa, so the same code can process
// both. The rows come back unmerged: combining them with the products already held is the caller's
// job.
QList<clProductoComercial> wsComercialSoap::ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa(
    const soap::Credenciales& credenciales, const QString& descripProducto, const QString& idDispositivo,
    const QDateTime& FechaHoraModificacion, int idEmpresa) const {
  QList<clProductoComercial> todas;
  // The long argument list must follow the declared order; the lambda at the end is what picks the
  // batch overload instead of calling this method again.
  ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa(
      credenciales, descripProducto, idDispositivo, FechaHoraModificacion, idEmpresa,
      [&todas](QList<clProductoComercial>& lote) { todas += lote; });
  return todas;
}

// The modification moment comes from the caller and is not remembered here between calls, so
// whoever synchronises must store the value to use next time. If recibir saves batches as they
// arrive, move that stored value forward only after the whole call has ended; otherwise an
// interruption between two batches could leave later rows out of the next request.
void wsComercialSoap::ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa(
    const soap::Credenciales& credenciales, const QString& descripProducto, const QString& idDispositivo,
    const QDateTime& FechaHoraModificacion, int idEmpresa,
    const soap::RecibirLote<clProductoComercial>& recibir) const {
  // Here the date key begins with a capital, FechaHoraModificacion, while the product tax query
  // further down uses fechaHoraModificacion. The two belong to different operations and should not
  // be unified.
  cliente_.ArregloEnLotes<clProductoComercial>(
      QStringLiteral("ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa"),
      {soap::Licencia(credenciales),
       soap::Usuario(credenciales),
       soap::Clave(credenciales),
       {"descripProducto", descripProducto},
       {"idDispositivo", idDispositivo},
       {"FechaHoraModificacion", FechaHoraModificacion},
       {"idEmpresa", idEmpresa}},
      soap::kFilasPorLote, recibir);
}

// Payment method rows are identified by the text c_MetodoPago and have no numeric id, unlike the
// rows from ObtenerFormasPago, which have IdFormaPago. The two lists are separate and their keys
// cannot be exchanged.
QList<clMetodoPagoComercial> wsComercialSoap::ObtenerMetodosPago(const soap::Credenciales& credenciales,
                                                                 const QString& idDispositivo) const {
  return cliente_.Arreglo<clMetodoPagoComercial>(QStringLiteral("ObtenerMetodosPago"),
                                                 {soap::Licencia(credenciales),
                                                  soap::Usuario(credenciales),
                                                  soap::Clave(credenciales),
                                                  {"idDispositivo", idDispositivo}});
}

// Supplies id and text for order statuses, which lets a caller show a name for the IdEstatusPedido
// found in clPedidoComercial, as that record registers the number without its text.
QList<clEstatusPedidoComercial> wsComercialSoap::ObtenerEstatusPedidos(const soap::Credenciales& credenciales,
                                                                       const QString& idDispositivo) const {
  return cliente_.Arreglo<clEstatusPedidoComercial>(QStringLiteral("ObtenerEstatusPedidos"),
                                                    {soap::Licencia(credenciales),
                                                     soap::Usuario(credenciales),
                                                     soap::Clave(credenciales),
                                                     {"idDispositivo", idDispositivo}});
}

// Lists payment forms without regard to a particular register; ObtenerFormasPagoPorCaja is the
// query that takes one. The IdFormaPago in these rows is the kind of id expected by
// AgregarPagoPorPedidoRetId and AgregarFormaPagoCorteCaja.
QList<clFormaPago> wsComercialSoap::ObtenerFormasPago(const soap::Credenciales& credenciales,
                                                      const QString& idDispositivo) const {
  return cliente_.Arreglo<clFormaPago>(QStringLiteral("ObtenerFormasPago"),
                                       {soap::Licencia(credenciales),
                                        soap::Usuario(credenciales),
                                        soap::Clave(credenciales),
                                        {"idDispositivo", idDispositivo}});
}

// Records one payment against an existing order. A payment split over two forms needs two calls,
// since the request has room for a single idFormaPago and importe.
std::optional<respuesta> wsComercialSoap::AgregarPagoPorPedidoRetId(
    const soap::Credenciales& credenciales, const QString& idDispositivo,
    const DatosAgregarPagoPorPedidoRetId& datos) const {
  // importe and cambio leave as two separate figures: with 500.00 and 80.00 in datos, both numbers
  // are sent and the 420.00 difference is never computed here. The same goes for ValorTipoCambio,
  // which accompanies the amount but is not applied to it.
  return cliente_.Registro<respuesta>(QStringLiteral("AgregarPagoPorPedidoRetId"),
                                      {soap::Licencia(credenciales),
                                       soap::Usuario(credenciales),
                                       soap::Clave(credenciales),
                                       {"idDispositivo", idDispositivo},
                                       {"idPedido", datos.idPedido},
                                       {"idFormaPago", datos.idFormaPago},
                                       {"importe", datos.importe},
                                       {"referenciaPago", datos.referenciaPago},
                                       {"idCliente", datos.idCliente},
                                       {"fechaPago", datos.fechaPago},
                                       {"cambio", datos.cambio},
                                       {"ValorTipoCambio", datos.ValorTipoCambio},
                                       {"ClaveMoneda", datos.ClaveMoneda}});
}

// No seller id is sent, despite the method name. The credentials and the device are the whole
// request, so a different user's registers are asked for by passing different credentials, not an
// extra argument.
QList<clCajaComercial> wsComercialSoap::ObtenerCajasPorIdUsuarioVendedor(
    const soap::Credenciales& credenciales, const QString& idDispositivo) const {
  return cliente_.Arreglo<clCajaComercial>(QStringLiteral("ObtenerCajasPorIdUsuarioVendedor"),
                                           {soap::Licencia(credenciales),
                                            soap::Usuario(credenciales),
                                            soap::Clave(credenciales),
                                            {"idDispositivo", idDispositivo}});
}

// Same row type as ObtenerCajasPorIdUsuarioVendedor, but with a system type added to the request.
// The rows register IdTipoSistema too, so a caller can compare it with the value it asked for.
QList<clCajaComercial> wsComercialSoap::ObtenerCajasPorIdTipoSistema(const soap::Credenciales& credenciales,
                                                                     const QString& idDispositivo,
                                                                     int idTipoSistema) const {
  return cliente_.Arreglo<clCajaComercial>(QStringLiteral("ObtenerCajasPorIdTipoSistema"),
                                           {soap::Licencia(credenciales),
                                            soap::Usuario(credenciales),
                                            soap::Clave(credenciales),
                                            {"idDispositivo", idDispositivo},
                                            {"idTipoSistema", idTipoSistema}});
}

// Yields clCajaFormaPago, the link between a register and a payment form, not clFormaPago. It has
// its own id, IdCajaFormaPago, beside IdFormaPago; use the latter when a payment form is required.
// The rows also register Baja and the payment form's text and flags, so no join with
// ObtenerFormasPago is needed to display them.
QList<clCajaFormaPago> wsComercialSoap::ObtenerFormasPagoPorCaja(const soap::Credenciales& credenciales,
                                                                 const QString& idDispositivo,
                                                                 int IdCaja) const {
  return cliente_.Arreglo<clCajaFormaPago>(QStringLiteral("ObtenerFormasPagoPorCaja"),
                                           {soap::Licencia(credenciales),
                                            soap::Usuario(credenciales),
                                            soap::Clave(credenciales),
                                            {"idDispositivo", idDispositivo},
                                            {"IdCaja", IdCaja}});
}

// First step of a register closing. AgregarFormaPagoCorteCaja and AgregarDetalleCorteCaja both
// require an IdCorteCaja, which datos does not contain, so this call has to succeed before those
// two can be made.
std::optional<respuesta> wsComercialSoap::AgregarCorteCajaRetornaId2(
    const soap::Credenciales& credenciales, const QString& idDispositivo,
    const DatosAgregarCorteCajaRetornaId2& datos) const {
  // Totals and counts are taken from datos without being checked against each other. If the caller
  // later reports 10 orders through AgregarDetalleCorteCaja, it must itself make sure that the
  // sales and cancellation counts given here agree. The last key is spelled Efectivofinal, with a
  // lower-case f, unlike EfectivoEntregado before it.
  return cliente_.Registro<respuesta>(QStringLiteral("AgregarCorteCajaRetornaId2"),
                                      {soap::Licencia(credenciales),
                                       soap::Usuario(credenciales),
                                       soap::Clave(credenciales),
                                       {"idDispositivo", idDispositivo},
                                       {"IdAlmacen", datos.IdAlmacen},
                                       {"IdCaja", datos.IdCaja},
                                       {"ImporteTotalVentas", datos.ImporteTotalVentas},
                                       {"CantidadVentas", datos.CantidadVentas},
                                       {"ImporteTotalCancelado", datos.ImporteTotalCancelado},
                                       {"CantidadVentasCanceladas", datos.CantidadVentasCanceladas},
                                       {"FechaCorte", datos.FechaCorte},
                                       {"IdUsuarioRealizaCorte", datos.IdUsuarioRealizaCorte},
                                       {"ImporteSaldoPendienteCredito", datos.ImporteSaldoPendienteCredito},
                                       {"FechaHoraAlta", datos.FechaHoraAlta},
                                       {"EfectivoEntregado", datos.EfectivoEntregado},
                                       {"Efectivofinal", datos.Efectivofinal}});
}

// Adds the amount of one payment form to a closing, so a closing with cash, card and transfer
// takes three calls sharing one IdCorteCaja. Arguments are positional here, not a struct: the two
// ints and the three decimals can be swapped without a compile error, so check the order at the
// call site.
std::optional<respuesta> wsComercialSoap::AgregarFormaPagoCorteCaja(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int IdFormaPago, int IdCorteCaja,
    const soap::Decimal& Importe, const soap::Decimal& Cambio, const soap::Decimal& ValorTipoCambio) const {
  return cliente_.Registro<respuesta>(QStringLiteral("AgregarFormaPagoCorteCaja"),
                                      {soap::Licencia(credenciales),
                                       soap::Usuario(credenciales),
                                       soap::Clave(credenciales),
                                       {"idDispositivo", idDispositivo},
                                       {"IdFormaPago", IdFormaPago},
                                       {"IdCorteCaja", IdCorteCaja},
                                       {"Importe", Importe},
                                       {"Cambio", Cambio},
                                       {"ValorTipoCambio", ValorTipoCambio}});
}

// Attaches one order to a closing, together with the status given for it, so it is called once per
// order. IdCorteCaja is the first of the three ints here but the second int in
// AgregarFormaPagoCorteCaja, an easy slip when the two calls are written together.
std::optional<respuesta> wsComercialSoap::AgregarDetalleCorteCaja(const soap::Credenciales& credenciales,
                                                                  const QString& idDispositivo,
                                                                  int IdCorteCaja, int IdPedido,
                                                                  int IdEstatusPedido) const {
  return cliente_.Registro<respuesta>(QStringLiteral("AgregarDetalleCorteCaja"),
                                      {soap::Licencia(credenciales),
                                       soap::Usuario(credenciales),
                                       soap::Clave(credenciales),
                                       {"idDispositivo", idDispositivo},
                                       {"IdCorteCaja", IdCorteCaja},
                                       {"IdPedido", IdPedido},
                                       {"IdEstatusPedido", IdEstatusPedido}});
}

// One request brings back pairs of table name and row count, which a caller can compare with its
// own counts before choosing what to download. The comparison is not done here, and Tabla is
// registered as optional, so a row may lack a name.
QList<clTablas> wsComercialSoap::ObtenerCantidadRegistrosTablas(const soap::Credenciales& credenciales,
                                                                const QString& idDispositivo) const {
  return cliente_.Arreglo<clTablas>(QStringLiteral("ObtenerCantidadRegistrosTablas"),
                                    {soap::Licencia(credenciales),
                                     soap::Usuario(credenciales),
                                     soap::Clave(credenciales),
                                     {"idDispositivo", idDispositivo}});
}

// Unlike the other list and batch pairs, this list form does not go through its batch overload: it
// asks for the whole array in a single Arreglo call. Operation name and parameters are therefore
// written twice, and a change to one must be repeated in the other.
QList<clProductoImpuestoComercial>
wsComercialSoap::ObtenerProductosImpuestosPorEmpresaPorFechaHoraModificacion(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa,
    const QDateTime& fechaHoraModificacion) const {
  return cliente_.Arreglo<clProductoImpuestoComercial>(
      QStringLiteral("ObtenerProductosImpuestosPorEmpresaPorFechaHoraModificacion"),
      {soap::Licencia(credenciales),
       soap::Usuario(credenciales),
       soap::Clave(credenciales),
       {"idDispositivo", idDispositivo},
       {"idEmpresa", idEmpresa},
       {"fechaHoraModificacion", fechaHoraModificacion}});
}

// Batch form of the same tax query, for callers that store rows as they arrive. Beyond delivery in
// groups, its request matches the list form above key for key, and as there, the rows are not
// merged with taxes the caller already holds. Rows register Baja, so look at that member before
// treating a row as current.
void wsComercialSoap::ObtenerProductosImpuestosPorEmpresaPorFechaHoraModificacion(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa,
    const QDateTime& fechaHoraModificacion,
    const soap::RecibirLote<clProductoImpuestoComercial>& recibir) const {
  cliente_.ArregloEnLotes<clProductoImpuestoComercial>(
      QStringLiteral("ObtenerProductosImpuestosPorEmpresaPorFechaHoraModificacion"),
      {soap::Licencia(credenciales),
       soap::Usuario(credenciales),
       soap::Clave(credenciales),
       {"idDispositivo", idDispositivo},
       {"idEmpresa", idEmpresa},
       {"fechaHoraModificacion", fechaHoraModificacion}},
      soap::kFilasPorLote, recibir);
}

// Builds a ready client for a given base address. The service name is fixed here, so the address
// and the transport are what vary, for instance between environments or when a substitute
// transport is used in tests.
wsComercialSoap GetwsComercialSoap(const QString& urlServiciosWeb,
                                   std::shared_ptr<soap::Transporte> transporte) {
  // The shared pointer was taken by value, so moving it hands over this function's reference
  // without another count change. A caller that keeps its own copy still shares the same transport
  // object, and several clients can be built on one transport.
  return wsComercialSoap(
      soap::ClienteSoap(QStringLiteral("wsComercial"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
