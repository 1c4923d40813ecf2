/*
 * Declares the records, parameter bundles and client proxy through which the program reads
 * products, taxes, orders and registers from the back office and writes sales and cash cuts to it.
 * Reads return lists of records, whose Descriptor() describes their fields to the SOAP layer; some
 * also have an overload that hands over batches. Writes take a bundle or plain arguments and give
 * an optional respuesta. The proxy stores only its SOAP client, so ids travel through the caller:
 * an order is created first, and the id in valorRespuesta then goes into its lines and payments. A
 * cash cut and its details follow the same order.
 */
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A product of the company catalogue.
struct clProductoComercial {
  // Doubles as the status code in element 0 of a product list, so it is a product id only from
  // element 1 on. An answer with 3 products therefore holds 4 elements.
  int CIDProducto = 0;
  QString Codigo;
  // Starts false, and assigning Codigo does not change it, so code that fills a record by hand has
  // to set both. The records pair such a flag with strings, byte arrays, nested records and lists.
  // Numbers, dates and booleans have none, so an absent number cannot be told from 0 by looking at
  // the record.
  bool Codigo_Specified = false;
  QString Descripcion;
  bool Descripcion_Specified = false;
  QString UnidadMedida;
  bool UnidadMedida_Specified = false;
  // The ten prices are separate members, not a list, so picking one by a number at run time needs
  // a switch or a table of member pointers.
  soap::Decimal Precio1;
  soap::Decimal Precio2;
  soap::Decimal Precio3;
  soap::Decimal Precio4;
  soap::Decimal Precio5;
  soap::Decimal Precio6;
  soap::Decimal Precio7;
  soap::Decimal Precio8;
  soap::Decimal Precio9;
  soap::Decimal Precio10;
  soap::Decimal PorcentajeDescuento;
  soap::Decimal IEPS;
  QString CodigoProducto;
  bool CodigoProducto_Specified = false;
  int IdEstatusProducto = 0;
  QString EstatusProducto;
  bool EstatusProducto_Specified = false;
  soap::Decimal PrecioCosto;
  soap::Decimal MargenUtilidad;
  int IdCategoria = 0;
  int IdEmpresa = 0;
  soap::Decimal CantidadFiscal;
  bool DesglosarImpuestos = false;
  bool UsaUnidades = false;
  QString ClaveUnidadVenta;
  bool ClaveUnidadVenta_Specified = false;
  QString ClaveUnidadCompra;
  bool ClaveUnidadCompra_Specified = false;
  int ControlExistencia = 0;
  // No status part: an answer's element 0 carries its status here.
  soap::EstadoRespuesta EstadoElemento() const { return {CIDProducto, Codigo}; }
  // Static, so the field list can be had before any record exists. A member added to the struct
  // also needs its entry in the field list behind this function; otherwise the SOAP layer does not
  // know it and it keeps its initial value.
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClProductoComercial = QList<clProductoComercial>;

// One tax of a product.
struct clProductoImpuestoComercial {
  // The status has members of its own here, so IdProducto is not reused for it and no
  // EstadoElemento() is needed, unlike in clProductoComercial.
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdProductoImpuesto = 0;
  int IdProducto = 0;
  QString Tipo;
  bool Tipo_Specified = false;
  QString Impuesto;
  bool Impuesto_Specified = false;
  QString TipoFactor;
  bool TipoFactor_Specified = false;
  soap::Decimal TasaOCuota;
  // Text here, while DesglosarImpuestos of clProductoComercial is a bool: test the content of the
  // string, not just whether there is one.
  QString Desglosar;
  bool Desglosar_Specified = false;
  QString AplicarEn;
  bool AplicarEn_Specified = false;
  int Orden = 0;
  bool Baja = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClProductoImpuestoComercial = QList<clProductoImpuestoComercial>;

// An order (sale) header.
struct clPedidoComercial {
  // EstadoElemento() takes this as the status code and leaves the message empty, because the
  // record has no member that holds one. An ordinary order with id 1204 would come out as status
  // 1204, which is not the 0 of success, so the function makes sense on element 0 only.
  int IdPedido = 0;
  QDateTime FechaHora;
  int IdCliente = 0;
  QByteArray FotoA;
  bool FotoA_Specified = false;
  QByteArray FotoD;
  bool FotoD_Specified = false;
  float LatA = 0;
  float LonA = 0;
  float LatD = 0;
  float LonD = 0;
  QDateTime FechaHoraTermino;
  // ImporteTotal, Saldo and ImportePagado are independent values. Nothing in the record recomputes
  // one when another changes, so code that edits an amount has to keep the three in step.
  soap::Decimal ImporteTotal;
  soap::Decimal Saldo;
  soap::Decimal ImportePagado;
  QString RazonSocial;
  bool RazonSocial_Specified = false;
  QString Referencia;
  bool Referencia_Specified = false;
  soap::Decimal SubTotal;
  soap::Decimal ImporteImpuestos;
  soap::Decimal ImporteImpuestosEsp;
  // Begins in lower case, while clDetallePedidoComercial spells its member Observaciones. The
  // names differ for the compiler, so shared code cannot use one spelling for both.
  QString observaciones;
  bool observaciones_Specified = false;
  int IdEstatusPedido = 0;
  QString Serie;
  bool Serie_Specified = false;
  int Folio = 0;
  int IdCaja = 0;
  bool CorteCaja = false;
  int IdAlmacen = 0;
  int IdVendedor = 0;
  QDateTime FechaHoraCambio;
  soap::Decimal PorcDescuento;
  // ClaveMoneda, ClaveMonedaBase and ValorTipoCambio are also members of
  // DatosAgregarPedidoIntegrado2, so what was sent on creation can be compared with the order read
  // back.
  QString ClaveMoneda;
  bool ClaveMoneda_Specified = false;
  QString ClaveMonedaBase;
  bool ClaveMonedaBase_Specified = false;
  soap::Decimal ValorTipoCambio;
  bool EsPedido = false;
  soap::Decimal ImporteDescuento;
  QString ModalidadPago;
  bool ModalidadPago_Specified = false;
  // No status part: an answer's element 0 carries its status here.
  soap::EstadoRespuesta EstadoElemento() const { return {IdPedido, {}}; }
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClPedidoComercial = QList<clPedidoComercial>;

// One line of an order.
struct clDetallePedidoComercial {
  // This record has neither status members nor EstadoElemento(), so a line cannot report an error.
  // In the answer of ObtenerDetallesPedidoPorPedido the first real line is element 1.
  int IdPedido = 0;
  int IdProducto = 0;
  soap::Decimal Cantidad;
  soap::Decimal PrecioUnitario;
  soap::Decimal Inicial;
  soap::Decimal Actual;
  soap::Decimal Cambios;
  QString NumeroProducto;
  bool NumeroProducto_Specified = false;
  QString Producto;
  bool Producto_Specified = false;
  QString DescripProducto;
  bool DescripProducto_Specified = false;
  soap::Decimal PorcDescuento;
  soap::Decimal Impuestos;
  soap::Decimal SubTotal;
  soap::Decimal Importe;
  int IdDetallePedido = 0;
  soap::Decimal IEPS;
  soap::Decimal Descuento;
  // Kept apart from PorcDescuento here and in DatosAgregarDetallePedidoConDescuento. Merging the
  // two into one figure would lose the distinction on the way to the back office.
  soap::Decimal PorcDescuentoCliente;
  QString Observaciones;
  bool Observaciones_Specified = false;
  int IdPaquete = 0;
  bool Enviando = false;
  // CantidadBase is stored beside Cantidad and FactorConversion, not derived from them, so a
  // changed quantity does not carry over by itself.
  soap::Decimal CantidadBase;
  soap::Decimal FactorConversion;
  QString ClaveUnidad;
  bool ClaveUnidad_Specified = false;
  QString ClaveUnidadBase;
  bool ClaveUnidadBase_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClDetallePedidoComercial = QList<clDetallePedidoComercial>;

// An order with its lines, for reprinting.
struct clPedidoReimpresion {
  // Respuesta and Mensaje stand where most other records have IdRespuesta and MensajeRespuesta, so
  // generic code that relies on those names does not compile for this type.
  int Respuesta = 0;
  QString Mensaje;
  bool Mensaje_Specified = false;
  clPedidoComercial Pedido;
  // Check this before using Pedido. The nested record is held by value and exists even when
  // nothing filled it, showing initial values such as IdPedido 0.
  bool Pedido_Specified = false;
  QList<clDetallePedidoComercial> lstDetalles;
  // An empty lstDetalles can go with true or false here, and isEmpty() alone does not separate the
  // two cases.
  bool lstDetalles_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClPedidoReimpresion = QList<clPedidoReimpresion>;

// An order status of the back office.
struct clEstatusPedidoComercial {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdEstatusPedido = 0;
  QString EstatusPedido;
  bool EstatusPedido_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClEstatusPedidoComercial = QList<clEstatusPedidoComercial>;

// A form of payment of the back office with its tax-authority key and its flags.
struct clFormaPago {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdFormaPago = 0;
  QString FormaPago;
  bool FormaPago_Specified = false;
  QString ClaveSAT;
  bool ClaveSAT_Specified = false;
  bool ContabilizaDocumentos = false;
  bool UsaReferencia = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClFormaPago = QList<clFormaPago>;

// A payment method of the tax authority's catalogue.
struct clMetodoPagoComercial {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  // This text is the key of the row, as the record has no numeric id for the method; IdRespuesta
  // belongs to the status.
  QString c_MetodoPago;
  bool c_MetodoPago_Specified = false;
  QString Descripcion;
  bool Descripcion_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClMetodoPagoComercial = QList<clMetodoPagoComercial>;

// A register assigned to a user.
struct clCajaComercial {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdCaja = 0;
  int IdAlmacen = 0;
  QString Almacen;
  bool Almacen_Specified = false;
  QString NombreCaja;
  bool NombreCaja_Specified = false;
  int IdUsuarioVendedor = 0;
  QString UsuarioVendedor;
  bool UsuarioVendedor_Specified = false;
  int IdEstatusCaja = 0;
  QString EstatusCaja;
  bool EstatusCaja_Specified = false;
  int IdEmpresa = 0;
  // Distinct from IdUsuarioVendedor, though both are int. Orders carry IdVendedor, and the
  // compiler would accept the other id in its place.
  int IdVendedor = 0;
  QString Serie;
  bool Serie_Specified = false;
  // The register has four pairs of series and number: Serie with folio, SerieCredito with
  // FolioCredito, SerieFactura with FolioFactura, and SerieFacturaCredito with
  // FolioFacturaCredito. Read both halves from the same pair. Only the series have a flag, so a
  // number of 0 does not show whether a value was given.
  int folio = 0;
  int IdConceptoDoctoTORVANE = 0;
  bool UsaSerieFolio = false;
  int TipoCaja = 0;
  int IdRolUsuarioVendedor = 0;
  int IdTipoPagoDefault = 0;
  int IdClienteDefault = 0;
  int IdFormaPagoDefault = 0;
  int IdTipoSistema = 0;
  QString TipoSistema;
  bool TipoSistema_Specified = false;
  QString UrlBascula;
  bool UrlBascula_Specified = false;
  QString SerieCredito;
  bool SerieCredito_Specified = false;
  int FolioCredito = 0;
  QString SerieFactura;
  bool SerieFactura_Specified = false;
  int FolioFactura = 0;
  QString SerieFacturaCredito;
  bool SerieFacturaCredito_Specified = false;
  int FolioFacturaCredito = 0;
  bool EditableTipoPago = false;
  bool AsociarModalidadPago = false;
  bool ParaVentaAgil = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClCajaComercial = QList<clCajaComercial>;

// A form of payment enabled for a register, with audit fields.
struct clCajaFormaPago {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  // Identifies the link between a register and a form of payment. Payments take an idFormaPago, so
  // pass on IdFormaPago from this record, not this id.
  int IdCajaFormaPago = 0;
  int IdCaja = 0;
  int IdFormaPago = 0;
  int IdUsuarioAlta = 0;
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QDateTime FechaHoraCambio;
  bool Baja = false;
  QString NombreCaja;
  bool NombreCaja_Specified = false;
  QString FormaPago;
  bool FormaPago_Specified = false;
  QString ClaveSAT;
  bool ClaveSAT_Specified = false;
  bool ContabilizaDocumentos = false;
  bool UsaReferencia = false;
  QString UsuarioAlta;
  bool UsuarioAlta_Specified = false;
  QString UsuarioCambio;
  bool UsuarioCambio_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClCajaFormaPago = QList<clCajaFormaPago>;

// The row count of one back-office table, for the row-count comparison.
struct clTablas {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  QString Tabla;
  bool Tabla_Specified = false;
  // The initial 0 is also a valid count for an empty table, so the number alone does not show that
  // the record was filled.
  int Registros = 0;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClTablas = QList<clTablas>;

// Parameters of AgregarPedidoIntegrado2 but idDispositivo, in their order.
struct DatosAgregarPedidoIntegrado2 {
  // A default QDateTime is null and its isValid() is false, so FechaHora and FechaHoraTermino need
  // a value before the bundle is sent. The numeric members start at 0 and give no such hint when
  // they are forgotten.
  QDateTime FechaHora;
  int idCliente = 0;
  // Unlike FotoA and FotoD of clPedidoComercial, the photos have no flag here, so an empty array
  // is the way to express that there is none.
  QByteArray fotoA;
  QByteArray fotoD;
  float latA = 0;
  float lonA = 0;
  float latD = 0;
  float lonD = 0;
  QDateTime FechaHoraTermino;
  QString observaciones;
  int idEstatusPedido = 0;
  QString Serie;
  int Folio = 0;
  int IdCaja = 0;
  bool CorteCaja = false;
  QString Referencia;
  QString ModalidadPago;
  soap::Decimal Importe;
  int IdAlmacen = 0;
  int IdVendedor = 0;
  QString ClaveMoneda;
  soap::Decimal ValorTipoCambio;
  QString ClaveMonedaBase;
};

// Parameters of AgregarDetallePedidoConDescuento but idDispositivo, in their order.
struct DatosAgregarDetallePedidoConDescuento {
  // Takes the id that AgregarPedidoIntegrado2 returned in valorRespuesta, so the order has to be
  // created before its lines. The initial 0 stands for no order yet.
  int idPedido = 0;
  int idProducto = 0;
  soap::Decimal cantidad;
  soap::Decimal precioUnitario;
  soap::Decimal porcDescuento;
  soap::Decimal porcDescuentoCliente;
  QString observaciones;
  int idAlmacen = 0;
  int idPaquete = 0;
  // An empty optional is a different value from an id of 0. The plain int ids of this bundle
  // cannot make that difference, so do not replace it with value_or(0) on the way.
  std::optional<int> IdProductoCapa;
  std::optional<int> IdProductoCaracteristica;
  soap::Decimal CantidadBase;
  soap::Decimal FactorConversion;
  QString ClaveUnidad;
  QString ClaveUnidadBase;
  soap::Decimal ValorTipoCambioPrecioPrecioProducto;
};

// Parameters of AgregarPagoPorPedidoRetId but idDispositivo, in their order.
struct DatosAgregarPagoPorPedidoRetId {
  // As with the lines, this is the id from AgregarPedidoIntegrado2, so a payment can be recorded
  // only once the order has its id.
  int idPedido = 0;
  int idFormaPago = 0;
  soap::Decimal importe;
  QString referenciaPago;
  int idCliente = 0;
  QDateTime fechaPago;
  soap::Decimal cambio;
  soap::Decimal ValorTipoCambio;
  QString ClaveMoneda;
};

// Parameters of AgregarCorteCajaRetornaId2 but idDispositivo, in their order.
struct DatosAgregarCorteCajaRetornaId2 {
  int IdAlmacen = 0;
  int IdCaja = 0;
  // The caller supplies totals and counts ready made, with sales and cancellations apart: 40 sales
  // and 2 cancellations go in as CantidadVentas 40 and CantidadVentasCanceladas 2. The bundle does
  // not check them against the orders later reported through AgregarDetalleCorteCaja.
  soap::Decimal ImporteTotalVentas;
  int CantidadVentas = 0;
  soap::Decimal ImporteTotalCancelado;
  int CantidadVentasCanceladas = 0;
  QDateTime FechaCorte;
  int IdUsuarioRealizaCorte = 0;
  soap::Decimal ImporteSaldoPendienteCredito;
  QDateTime FechaHoraAlta;
  float EfectivoEntregado = 0;
  float Efectivofinal = 0;
};

// Client proxy with one method for each back-office operation, plus batch overloads for the
// product and tax downloads. Credentials are passed to each call instead of being stored, so one
// proxy can serve different users. Most methods take idDispositivo right after the credentials,
// but some take it later or last, so check the order before copying a call.
class wsComercialSoap {
 public:
  // Takes the client by value and moves it into the proxy; explicit keeps a ClienteSoap from
  // turning into a proxy by accident.
  explicit wsComercialSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // Returns the whole answer as one list. The overload below returns nothing and delivers through
  // recibir, so the two differ in where the caller handles the records.
  QList<clProductoImpuestoComercial> ObtenerProductosImpuestosPorEmpresa(
      const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa) const;
  // The same answer in batches while it arrives.
  void ObtenerProductosImpuestosPorEmpresa(
      const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa,
      const soap::RecibirLote<clProductoImpuestoComercial>& recibir) const;
  // IdPedido must belong to an order that already exists. UsoCFDI, MetodoPago and ClaveFormaPago
  // are three neighbouring strings, so the compiler does not notice if they are swapped.
  std::optional<respuesta> EnviarTORVANEiComercial(const soap::Credenciales& credenciales,
                                                   const QString& idDispositivo, int IdPedido,
                                                   const QString& UsoCFDI, const QString& MetodoPago,
                                                   const QString& ClaveFormaPago) const;
  // valorRespuesta carries the new order's id.
  std::optional<respuesta> AgregarPedidoIntegrado2(const soap::Credenciales& credenciales,
                                                   const QString& idDispositivo,
                                                   const DatosAgregarPedidoIntegrado2& datos) const;
  // Sends one line per call, so an order with 5 lines needs 5 calls with the same idPedido. Each
  // result is separate, and a caller has to look at each to know which lines were accepted.
  std::optional<respuesta> AgregarDetallePedidoConDescuento(
      const soap::Credenciales& credenciales, const QString& idDispositivo,
      const DatosAgregarDetallePedidoConDescuento& datos) const;
  // Element 0 is a status element that is not read.
  QList<clDetallePedidoComercial> ObtenerDetallesPedidoPorPedido(const soap::Credenciales& credenciales,
                                                                 int idPedido,
                                                                 const QString& idDispositivo) const;
  // Element 0 is the status: IdPedido (0 = success).
  QList<clPedidoComercial> ObtenerPedidosPorFechas(const soap::Credenciales& credenciales,
                                                   const QDateTime& fechaInicial, const QDateTime& fechaFinal,
                                                   const QString& idDispositivo) const;
  // Element 0 is a status element that is not read; the reprint search sends "Windows".
  QList<clPedidoReimpresion> ObtenerPedidosParaReimpresion(const soap::Credenciales& credenciales,
                                                           int idVendedor, int idCaja, const QString& serie,
                                                           int folio, const QString& idDispositivo) const;
  // Element 0 is the status: CIDProducto (0 = success), message in Codigo.
  QList<clProductoComercial> ObtenerProductosPorVendedorPorEmpresa(const soap::Credenciales& credenciales,
                                                                   const QString& descripProducto,
                                                                   const QString& idDispositivo,
                                                                   int idEmpresa) const;
  // The same answer in batches while it arrives.
  void ObtenerProductosPorVendedorPorEmpresa(const soap::Credenciales& credenciales,
                                             const QString& descripProducto, const QString& idDispositivo,
                                             int idEmpresa,
                                             const soap::RecibirLote<clProductoComercial>& recibir) const;
  // Element 0 is the status: CIDProducto (0 = success), message in Codigo.
  QList<clProductoComercial> ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa(
      const soap::Credenciales& credenciales, const QString& descripProducto, const QString& idDispositivo,
      const QDateTime& FechaHoraModificacion, int idEmpresa) const;
  // The same answer in batches while it arrives.
  void ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa(
      const soap::Credenciales& credenciales, const QString& descripProducto, const QString& idDispositivo,
      const QDateTime& FechaHoraModificacion, int idEmpresa,
      const soap::RecibirLote<clProductoComercial>& recibir) const;
  QList<clMetodoPagoComercial> ObtenerMetodosPago(const soap::Credenciales& credenciales,
                                                  const QString& idDispositivo) const;
  QList<clEstatusPedidoComercial> ObtenerEstatusPedidos(const soap::Credenciales& credenciales,
                                                        const QString& idDispositivo) const;
  QList<clFormaPago> ObtenerFormasPago(const soap::Credenciales& credenciales,
                                       const QString& idDispositivo) const;
  // valorRespuesta carries the new payment's id.
  std::optional<respuesta> AgregarPagoPorPedidoRetId(const soap::Credenciales& credenciales,
                                                     const QString& idDispositivo,
                                                     const DatosAgregarPagoPorPedidoRetId& datos) const;
  // There is no user id among the parameters; whose registers are wanted has to follow from the
  // credentials and the device.
  QList<clCajaComercial> ObtenerCajasPorIdUsuarioVendedor(const soap::Credenciales& credenciales,
                                                          const QString& idDispositivo) const;
  QList<clCajaComercial> ObtenerCajasPorIdTipoSistema(const soap::Credenciales& credenciales,
                                                      const QString& idDispositivo, int idTipoSistema) const;
  // IdCaja is the register's own id, as found in clCajaComercial::IdCaja, so the registers are
  // normally read first.
  QList<clCajaFormaPago> ObtenerFormasPagoPorCaja(const soap::Credenciales& credenciales,
                                                  const QString& idDispositivo, int IdCaja) const;
  // valorRespuesta carries the new cash cut's id.
  std::optional<respuesta> AgregarCorteCajaRetornaId2(const soap::Credenciales& credenciales,
                                                      const QString& idDispositivo,
                                                      const DatosAgregarCorteCajaRetornaId2& datos) const;
  // IdCorteCaja comes from valorRespuesta of AgregarCorteCajaRetornaId2, so the cut is created
  // first. It is the second int here but the first in AgregarDetalleCorteCaja, and a swap would
  // compile.
  std::optional<respuesta> AgregarFormaPagoCorteCaja(const soap::Credenciales& credenciales,
                                                     const QString& idDispositivo, int IdFormaPago,
                                                     int IdCorteCaja, const soap::Decimal& Importe,
                                                     const soap::Decimal& Cambio,
                                                     const soap::Decimal& ValorTipoCambio) const;
  // Links one order to a cut, so a cut over 12 orders takes 12 calls. For cut 31 and order 1204
  // the ids go in as 31, 1204 and then the order's status.
  std::optional<respuesta> AgregarDetalleCorteCaja(const soap::Credenciales& credenciales,
                                                   const QString& idDispositivo, int IdCorteCaja,
                                                   int IdPedido, int IdEstatusPedido) const;
  QList<clTablas> ObtenerCantidadRegistrosTablas(const soap::Credenciales& credenciales,
                                                 const QString& idDispositivo) const;
  // Takes the arguments of ObtenerProductosImpuestosPorEmpresa plus a date and time of
  // modification. A caller that keeps a local copy has to merge this answer by id, not replace the
  // copy with it.
  QList<clProductoImpuestoComercial> ObtenerProductosImpuestosPorEmpresaPorFechaHoraModificacion(
      const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa,
      const QDateTime& fechaHoraModificacion) const;
  // The same answer in batches while it arrives.
  void ObtenerProductosImpuestosPorEmpresaPorFechaHoraModificacion(
      const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa,
      const QDateTime& fechaHoraModificacion,
      const soap::RecibirLote<clProductoImpuestoComercial>& recibir) const;

 private:
  // The proxy's only state. The methods are const and leave it unchanged, so anything that must
  // last between calls, such as a new order's id, is kept by the caller.
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsComercial.asmx"; a null transport gives a new HTTP transport.
wsComercialSoap GetwsComercialSoap(const QString& urlServiciosWeb,
                                   std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice
