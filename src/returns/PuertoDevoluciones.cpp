/*
 * Carries the returns operations to the back-office SOAP services. Each method of
 * PuertoDevolucionesSoap makes a client for the service concerned from the stored url and
 * transport, then puts the credentials and device id in front of the operation's own arguments.
 * The base PuertoDevoluciones supplies bodies that throw for part of the operations, and the SOAP
 * class defines its own version of each of those. CrearPuertoDevoluciones builds the SOAP port
 * from the session. No results are kept between calls.
 */
#include "returns/PuertoDevoluciones.h"

#include <stdexcept>

#include "core/Sesion.h"
#include "core/settings/ArchivoConfiguracion.h"

namespace zarvo {

using namespace backoffice;

// Url, credentials and device id are fixed here for the life of the port, so a change of any of
// them needs a new port. The transport is shared: each client made below receives this same one.
PuertoDevolucionesSoap::PuertoDevolucionesSoap(QString urlServiciosWeb, soap::Credenciales credenciales,
                                               QString idDispositivo,
                                               std::shared_ptr<soap::Transporte> transporte)
    : url_(std::move(urlServiciosWeb)),
      credenciales_(std::move(credenciales)),
      idDispositivo_(std::move(idDispositivo)),
      transporte_(std::move(transporte)) {}

// The client is a temporary that lives for this one call; what lasts between calls is the
// transport.
QList<clPoliticaDevolucion> PuertoDevolucionesSoap::ObtenerPoliticasDevoluciones() {
  return GetwsPoliticasDevolucionesSoap(url_, transporte_)
      .ObtenerPoliticasDevoluciones(credenciales_, idDispositivo_);
}

// Both ids are plain int, so a swapped pair compiles: the product goes first, then the order line.
std::optional<respuesta> PuertoDevolucionesSoap::ObtenerCantidadDevuelta(int idProducto,
                                                                         int idDetallePedido) {
  return GetwsDetalleDevolucionSoap(url_, transporte_)
      .ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido(credenciales_, idDispositivo_, idProducto,
                                                          idDetallePedido);
}

// Sends datos as it stands. Nothing is checked or filled in here, so its figures, series and folio
// must be ready before the call.
std::optional<respuesta> PuertoDevolucionesSoap::AgregarDevolucion(
    const DatosAgregarDevolucionRetornaIdIntegrada& datos) {
  return GetwsDevolucionesSoap(url_, transporte_)
      .AgregarDevolucionRetornaIdIntegrada(credenciales_, idDispositivo_, datos);
}

// Lines go to a different service from the header, one call per line. This class does not tie the
// calls together: a line that fails leaves the header and earlier lines as they were sent.
std::optional<respuesta> PuertoDevolucionesSoap::AgregarDetalleDevolucion(
    const DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion& datos) {
  return GetwsDetalleDevolucionSoap(url_, transporte_)
      .AgregarDetalleDevolucionRetornaIdDetalleDevolucion(credenciales_, idDispositivo_, datos);
}

// The dates are forwarded with their time part, so whoever calls decides where the first and last
// day begin and end. Status comes before warehouse here, unlike in ObtenerDevolucionesSinCorte.
QList<clDevoluciones> PuertoDevolucionesSoap::ObtenerDevoluciones(const QDateTime& desde,
                                                                  const QDateTime& hasta, int idEstatus,
                                                                  int idAlmacen) {
  return GetwsDevolucionesSoap(url_, transporte_)
      .ObtenerDevolucionesPorFechasPorIdAlmacen(credenciales_, idDispositivo_, desde, hasta, idEstatus,
                                                idAlmacen);
}

QList<clDetalleDevolucion> PuertoDevolucionesSoap::ObtenerDetalleDevolucion(int idDevolucion) {
  return GetwsDetalleDevolucionSoap(url_, transporte_)
      .ObtenerDetalleDevolucion(credenciales_, idDispositivo_, idDevolucion);
}

namespace {
// The attribute lets the non-void bodies below end without a return statement. It throws
// logic_error, which is not a runtime_error, so a handler for ErrorDevolucion does not catch it:
// calling an operation the port lacks is a programming mistake, not a failed return.
[[noreturn]] void SinOperacion(const char* operacion) {
  throw std::logic_error(std::string("Operación no disponible en este puerto: ") + operacion);
}
}  // namespace

// From here to ObtenerCortesCaja come the base bodies, reached when a port has no version of its
// own. Their parameters are unnamed because they are not used; the text passed on ends the
// exception message, as in "Operación no disponible en este puerto: CancelarDevolucion".
QList<clDetalleDevolucionImpuesto> PuertoDevoluciones::ObtenerDetalleDevolucionImpuestos(int) {
  SinOperacion("ObtenerDetalleDevolucionImpuestos");
}
std::optional<respuesta> PuertoDevoluciones::EliminarDetalleDevolucionImpuesto(int, int) {
  SinOperacion("EliminarDetalleDevolucionImpuesto");
}
std::optional<respuesta> PuertoDevoluciones::EliminarDetalleDevolucion(int, int, int, int, double) {
  SinOperacion("EliminarDetalleDevolucion");
}
std::optional<respuesta> PuertoDevoluciones::ActualizarEstatusDevolucion(int, int) {
  SinOperacion("ActualizarEstatusDevolucion");
}
std::optional<respuesta> PuertoDevoluciones::CancelarDevolucion(int) { SinOperacion("CancelarDevolucion"); }
QList<clDevoluciones> PuertoDevoluciones::ObtenerDevolucion(int) { SinOperacion("ObtenerDevolucion"); }
// The message carries the longer name of the service operation, not that of this method, which
// matters when searching for its text.
QList<clDevoluciones> PuertoDevoluciones::ObtenerDevolucionesSinCorte(const QDateTime&, const QDateTime&, int,
                                                                      int, int) {
  SinOperacion("ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja");
}
std::optional<respuesta> PuertoDevoluciones::AgregarCorteCajaDevolucion(
    const DatosAgregarCorteCajaDevolucionRetornaId&) {
  SinOperacion("AgregarCorteCajaDevolucionRetornaId");
}
std::optional<respuesta> PuertoDevoluciones::AgregarDetalleCorteCajaDevolucion(int, int) {
  SinOperacion("AgregarDetalleCorteCajaDevolucion");
}
std::optional<respuesta> PuertoDevoluciones::ActualizarCorteCajaDevolucion(int, bool) {
  SinOperacion("ActualizarCorteCajaDevolucion");
}
// The name given is the common stem of two service operations, since the flag chooses between
// them.
QList<clDetalleCorteCajaDevolucionConDetDevolucion> PuertoDevoluciones::ObtenerDetallesCorte(int, bool) {
  SinOperacion("ObtenerDetallesCorteCajaConDetalleDevolucion");
}
QList<clCorteCajaDevolucion> PuertoDevoluciones::ObtenerCortesCaja(const QDateTime&, const QDateTime&) {
  SinOperacion("ObtenerCortesCajaPorRangoFechasCorte");
}

// Taxes are asked for by return line, not by return: a return with three lines takes three calls.
QList<clDetalleDevolucionImpuesto> PuertoDevolucionesSoap::ObtenerDetalleDevolucionImpuestos(
    int idDetalleDevolucion) {
  return GetwsDetalleDevolucionImpuestosSoap(url_, transporte_)
      .ObtenerDetalleDevolucionImpuestos(credenciales_, idDispositivo_, idDetalleDevolucion);
}

// The tax row's own id goes first and its line second, the reverse of EliminarDetalleDevolucion,
// where the parent return leads.
std::optional<respuesta> PuertoDevolucionesSoap::EliminarDetalleDevolucionImpuesto(
    int idDetalleDevolucionImpuesto, int idDetalleDevolucion) {
  return GetwsDetalleDevolucionImpuestosSoap(url_, transporte_)
      .EliminarDetalleDevolucionImpuesto(credenciales_, idDispositivo_, idDetalleDevolucionImpuesto,
                                         idDetalleDevolucion);
}

// Product, warehouse and quantity travel beside the line's id and must be those of that line; they
// are not looked up here. The quantity is turned from double into soap::Decimal, the type the
// service client is given.
std::optional<respuesta> PuertoDevolucionesSoap::EliminarDetalleDevolucion(int idDevolucion,
                                                                           int idDetalleDevolucion,
                                                                           int idProducto, int idAlmacen,
                                                                           double cantidad) {
  return GetwsDetalleDevolucionSoap(url_, transporte_)
      .EliminarDetalleDevolucion(credenciales_, idDispositivo_, idDevolucion, idDetalleDevolucion, idProducto,
                                 idAlmacen, soap::Decimal::DesdeDouble(cantidad));
}

// The new status is sent as given, without reading the current one, so whether the change makes
// sense is settled before calling.
std::optional<respuesta> PuertoDevolucionesSoap::ActualizarEstatusDevolucion(int idDevolucion,
                                                                             int idEstatus) {
  return GetwsDevolucionesSoap(url_, transporte_)
      .ActualizarEstatusDevolucion(credenciales_, idDispositivo_, idDevolucion, idEstatus);
}

// Cancelling has a service operation of its own and does not go through
// ActualizarEstatusDevolucion.
std::optional<respuesta> PuertoDevolucionesSoap::CancelarDevolucion(int idDevolucion) {
  return GetwsDevolucionesSoap(url_, transporte_)
      .CancelarDevolucion(credenciales_, idDispositivo_, idDevolucion);
}

// Gives a list even though one id is asked for, so check that it is not empty before taking the
// first element.
QList<clDevoluciones> PuertoDevolucionesSoap::ObtenerDevolucion(int idDevolucion) {
  return GetwsDevolucionesSoap(url_, transporte_)
      .ObtenerDevolucion(credenciales_, idDispositivo_, idDevolucion);
}

// Three int arguments in a row: warehouse, seller, status. An order copied from
// ObtenerDevoluciones, where status leads, would compile and filter by the wrong values.
QList<clDevoluciones> PuertoDevolucionesSoap::ObtenerDevolucionesSinCorte(const QDateTime& desde,
                                                                          const QDateTime& hasta,
                                                                          int idAlmacen, int idVendedor,
                                                                          int idEstatus) {
  return GetwsDevolucionesSoap(url_, transporte_)
      .ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja(credenciales_, idDispositivo_, desde,
                                                                     hasta, idAlmacen, idVendedor, idEstatus);
}

// Creates only the cut itself; its returns are attached by AgregarDetalleCorteCajaDevolucion,
// which needs the cut's id and so comes afterwards.
std::optional<respuesta> PuertoDevolucionesSoap::AgregarCorteCajaDevolucion(
    const DatosAgregarCorteCajaDevolucionRetornaId& datos) {
  return GetwsCortesCajaDevolucionesSoap(url_, transporte_)
      .AgregarCorteCajaDevolucionRetornaId(credenciales_, idDispositivo_, datos);
}

// Attaches one return per call, cut id first: a cut of three returns takes three calls.
std::optional<respuesta> PuertoDevolucionesSoap::AgregarDetalleCorteCajaDevolucion(int idCorte,
                                                                                   int idDevolucion) {
  return GetwsDetalleCorteCajaDevolucionSoap(url_, transporte_)
      .AgregarDetalleCorteCajaDevolucion(credenciales_, idDispositivo_, idCorte, idDevolucion);
}

// The id is that of a return, not of a cut, which is why this goes to the returns service and not
// to either of the cut services.
std::optional<respuesta> PuertoDevolucionesSoap::ActualizarCorteCajaDevolucion(int idDevolucion,
                                                                               bool corteCaja) {
  return GetwsDevolucionesSoap(url_, transporte_)
      .ActualizarCorteCajaDevolucion(credenciales_, idDispositivo_, idDevolucion, corteCaja);
}

QList<clDetalleCorteCajaDevolucionConDetDevolucion> PuertoDevolucionesSoap::ObtenerDetallesCorte(
    int idCorte, bool cancelados) {
  // One client serves both branches; the flag only selects the operation. A single call gives
  // either the cancelled or the not cancelled details, so a caller that wants both calls twice.
  const auto ws = GetwsDetalleCorteCajaDevolucionSoap(url_, transporte_);
  return cancelados ? ws.ObtenerDetallesCorteCajaConDetalleDevolucionCancelados(credenciales_, idDispositivo_,
                                                                                idCorte)
                    : ws.ObtenerDetallesCorteCajaConDetalleDevolucionNoCancelados(credenciales_,
                                                                                  idDispositivo_, idCorte);
}

// As with the other date ranges, both ends go out with the time they carry; no widening to whole
// days happens here.
QList<clCorteCajaDevolucion> PuertoDevolucionesSoap::ObtenerCortesCaja(const QDateTime& desde,
                                                                       const QDateTime& hasta) {
  return GetwsCortesCajaDevolucionesSoap(url_, transporte_)
      .ObtenerCortesCajaPorRangoFechasCorte(credenciales_, idDispositivo_, desde, hasta);
}

// The credentials are positional: account, user, key. The caller owns the port and sees only the
// base type, so the code using it does not depend on SOAP.
std::unique_ptr<PuertoDevoluciones> CrearPuertoDevoluciones(const Sesion& sesion) {
  return std::make_unique<PuertoDevolucionesSoap>(
      sesion.UrlServiciosWeb,
      soap::Credenciales{sesion.CuentaServicioWeb, sesion.UsuarioServicioWeb, sesion.ClaveServicioWeb},
      sesion.IdDispositivo,
      // The cashier waits on every call of the page: none past the call limit.
      configuracion::NuevoTransporteEspera());
}

}  // namespace zarvo
