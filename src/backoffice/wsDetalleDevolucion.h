/*
 * Declares the types for working with the lines of a return: a wide record for what is read, a
 * smaller bundle for what is sent when a line is added, and the proxy that offers the operations.
 * The record holds descriptive texts next to the ids, such as the warehouse name beside IdAlmacen,
 * while the bundle holds ids and figures with free-text observations. A caller creates the return
 * first, then adds its lines, and can read them back to obtain the values a deletion asks for.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A return line.
struct clDetalleDevolucion {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  // Identifies the line itself, while IdDevolucion below names the return it belongs to; a
  // deletion needs both.
  int IdDetalleDevolucion = 0;
  int IdDevolucion = 0;
  int IdAlmacen = 0;
  QString Almacen;
  // Check this before relying on Almacen: an absent name and an empty one can look the same in the
  // string.
  bool Almacen_Specified = false;
  // Two tax rates are kept apart, general and special, in parallel with ImporteImpuestos and
  // ImporteImpuestosEspeciales further down.
  soap::Decimal PorcentajeImpuestos;
  soap::Decimal PorcentajeImpuestosEsp;
  int IdProducto = 0;
  QString NumeroProducto;
  bool NumeroProducto_Specified = false;
  QString Producto;
  bool Producto_Specified = false;
  QString Unidad;
  bool Unidad_Specified = false;
  QString NoIdentificacion;
  bool NoIdentificacion_Specified = false;
  QString DescripProducto;
  bool DescripProducto_Specified = false;
  QString ClaveProdServSAT;
  bool ClaveProdServSAT_Specified = false;
  QString DescripcionClaveProdServSAT;
  bool DescripcionClaveProdServSAT_Specified = false;
  QString ClaveUnidadSAT;
  bool ClaveUnidadSAT_Specified = false;
  QString NombreClaveUnidadSAT;
  bool NombreClaveUnidadSAT_Specified = false;
  soap::Decimal Cantidad;
  soap::Decimal PrecioUnitario;
  soap::Decimal PorcDescuento;
  soap::Decimal ImporteDescuento;
  soap::Decimal ImporteImpuestos;
  soap::Decimal ImporteImpuestosEspeciales;
  soap::Decimal SubTotal;
  soap::Decimal Importe;
  QDateTime FechaHoraAlta;
  int IdUsuarioAlta = 0;
  QString UsuarioAlta;
  bool UsuarioAlta_Specified = false;
  QDateTime FechaHoraCambio;
  int IdUsuarioCambio = 0;
  QString UsuarioCambio;
  bool UsuarioCambio_Specified = false;
  QString Observaciones;
  bool Observaciones_Specified = false;
  int IdDetalleDocumentoTORVANE = 0;
  QDateTime FechaHoraEnviadoTORVANE;
  int IdUsuarioEnviaTORVANE = 0;
  // A plain int here but an optional in the request bundle, so a 0 in the record does not tell a
  // missing reason from a number 0. IdDetallePedido behaves likewise.
  int IdRazonDevolucion = 0;
  QString ClaveRazonDevolucion;
  bool ClaveRazonDevolucion_Specified = false;
  QString DescripcionRazonDevolucion;
  bool DescripcionRazonDevolucion_Specified = false;
  int IdDetallePedido = 0;
  QString CodigoProducto;
  bool CodigoProducto_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClDetalleDevolucion = QList<clDetalleDevolucion>;

// Parameters of AgregarDetalleDevolucionRetornaIdDetalleDevolucion but idDispositivo, in their order.
struct DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion {
  int idDevolucion = 0;
  int idAlmacen = 0;
  int idProducto = 0;
  // Decimal so that part units can be returned; the delete call takes its quantity in the same
  // type.
  soap::Decimal cantidad;
  soap::Decimal precioUnitario;
  soap::Decimal porcDescuento;
  soap::Decimal importeDescuento;
  soap::Decimal importeImpuestos;
  soap::Decimal importeImpuestosEspeciales;
  soap::Decimal subTotal;
  soap::Decimal importe;
  QString observaciones;
  int idDetalleDocumentoTORVANE = 0;
  int idUsuarioEnviaTORVANE = 0;
  // Invalid until set, like any default QDateTime, while the two TORVANE ids above start at 0.
  QDateTime FechaHoraEnviadoTORVANE;
  // Starts empty, which is distinct from 0: assign a value just when a reason was chosen, and do
  // not fill it with 0 as a placeholder.
  std::optional<int> IdRazonDevolucion;  // nillable
  std::optional<int> IdDetallePedido;    // nillable
};

// The lines of a return.
class wsDetalleDevolucionSoap {
 public:
  // Marked explicit so that a client for some other service does not turn into this proxy by
  // implicit conversion.
  explicit wsDetalleDevolucionSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // valorRespuesta carries the new line's id.
  std::optional<respuesta> AgregarDetalleDevolucionRetornaIdDetalleDevolucion(
      const soap::Credenciales& credenciales, const QString& idDispositivo,
      const DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion& datos) const;
  // Four ints in a row, return, line, product and warehouse, so check the order at each call;
  // swapped ids compile.
  std::optional<respuesta> EliminarDetalleDevolucion(const soap::Credenciales& credenciales,
                                                     const QString& idDispositivo, int idDevolucion,
                                                     int idDetalleDevolucion, int idProducto, int idAlmacen,
                                                     const soap::Decimal& cantidad) const;
  // Takes the id of the return, not that of a line.
  QList<clDetalleDevolucion> ObtenerDetalleDevolucion(const soap::Credenciales& credenciales,
                                                      const QString& idDispositivo, int idDevolucion) const;
  // valorRespuesta carries the quantity already returned, as a decimal number.
  std::optional<respuesta> ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido(
      const soap::Credenciales& credenciales, const QString& idDispositivo, int IdProducto,
      int IdDetallePedido) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsDetalleDevolucion.asmx"; a null transport gives a new HTTP transport.
wsDetalleDevolucionSoap GetwsDetalleDevolucionSoap(const QString& urlServiciosWeb,
                                                   std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice
