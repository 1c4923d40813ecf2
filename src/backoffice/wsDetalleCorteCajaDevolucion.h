/*
 * Declares the record and the proxy for the returns that make up a returns cash cut. The record
 * mixes data of the link itself, such as its own id, the cut and the return, with product and
 * money columns of the returned goods, so a screen or report can be filled from one call. A caller
 * adds links one at a time and then reads them through two separate lists, one for cancelled
 * returns and one for the others.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// One return line inside a returns cash cut.
struct clDetalleCorteCajaDevolucionConDetDevolucion {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  // Three ids sit side by side here: this one for the link, then the cut, then the return. All are
  // plain ints, so a mix-up is not caught by the compiler.
  int IdDetalleCorteCajaDevolucion = 0;
  int IdCorteCajaDevolucion = 0;
  int IdDevolucion = 0;
  int IdUsuarioAlta = 0;
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QDateTime FechaHoraCambio;
  // A plain bool without a _Specified flag: false is also its starting value, so it cannot show by
  // itself that the reply contained it.
  bool Baja = false;
  QString DescripProducto;
  bool DescripProducto_Specified = false;
  // A decimal, not an integer count, so fractional quantities such as 1.5 fit.
  soap::Decimal Cantidad;
  soap::Decimal Importe;
  QString UsuarioAlta;
  bool UsuarioAlta_Specified = false;
  QString UsuarioCambio;
  bool UsuarioCambio_Specified = false;
  int IdEstatusDevolucion = 0;
  soap::Decimal PrecioUnitario;
  // Discount and tax appear both as a percentage and as an amount in this record; no code here
  // keeps the two forms consistent.
  soap::Decimal PorcDescuento;
  soap::Decimal ImporteImpuestos;
  soap::Decimal SubTotal;
  soap::Decimal PorcentajeImpuestos;
  soap::Decimal ImporteDescuento;
  soap::Decimal ImporteImpuestosEspeciales;
  QString NumeroProducto;
  bool NumeroProducto_Specified = false;
  QString CodigoProducto;
  bool CodigoProducto_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClDetalleCorteCajaDevolucionConDetDevolucion =
    QList<clDetalleCorteCajaDevolucionConDetDevolucion>;

// The returns included in a returns cash cut.
class wsDetalleCorteCajaDevolucionSoap {
 public:
  explicit wsDetalleCorteCajaDevolucionSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // The cut id comes before the return id; both are ints, so swapped arguments compile. Test the
  // optional before reading the reply.
  std::optional<respuesta> AgregarDetalleCorteCajaDevolucion(const soap::Credenciales& credenciales,
                                                             const QString& idDispositivo,
                                                             int IdCorteCajaDevolucion,
                                                             int IdDevolucion) const;
  // To get all returns of a cut, call this and the non-cancelled variant and join the two lists.
  QList<clDetalleCorteCajaDevolucionConDetDevolucion> ObtenerDetallesCorteCajaConDetalleDevolucionCancelados(
      const soap::Credenciales& credenciales, const QString& idDispositivo, int IdCorteCajaDevolucion) const;
  QList<clDetalleCorteCajaDevolucionConDetDevolucion>
  ObtenerDetallesCorteCajaConDetalleDevolucionNoCancelados(const soap::Credenciales& credenciales,
                                                           const QString& idDispositivo,
                                                           int IdCorteCajaDevolucion) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsDetalleCorteCajaDevolucion.asmx"; a null transport gives a new HTTP
// transport.
wsDetalleCorteCajaDevolucionSoap GetwsDetalleCorteCajaDevolucionSoap(
    const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice
