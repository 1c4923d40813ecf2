/*
 * Puts the back office's return operations behind an abstract port, so that the logic that
 * records, edits and deletes return lines works against an interface instead of a network proxy.
 * Writing calls hand back a respuesta: callers read an idRespuesta of 0 as accepted, with
 * valorRespuesta then carrying a value such as a new id, and any other idRespuesta as a refusal
 * explained by mensajeRespuesta. Ids link the calls: opening a return yields the id its line calls
 * need, and a line's id is needed to read or delete its taxes. The SOAP implementation holds just
 * its address, login values, device and transport.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "backoffice/soap/Operacion.h"
#include "backoffice/soap/Respuesta.h"
#include "backoffice/wsCortesCajaDevoluciones.h"
#include "backoffice/wsDetalleCorteCajaDevolucion.h"
#include "backoffice/wsDetalleDevolucion.h"
#include "backoffice/wsDetalleDevolucionImpuestos.h"
#include "backoffice/wsDevoluciones.h"
#include "backoffice/wspoliticasdevoluciones.h"

namespace zarvo {

struct Sesion;
namespace backoffice::soap {
// A declaration is enough here: a shared_ptr member and parameter do not need the full type, so
// this header does not have to include the transport's definition.
class Transporte;
}

// The back-office calls of the returns. Called on a worker; a call throws
// when no answer came (transport, fault, no envelope) and gives nullopt for
// an answer without a result.
class PuertoDevoluciones {
 public:
  // CrearPuertoDevoluciones hands out a unique_ptr to this base class; without a virtual
  // destructor, destroying the SOAP port through it would be undefined behaviour.
  virtual ~PuertoDevoluciones() = default;
  virtual QList<backoffice::clPoliticaDevolucion> ObtenerPoliticasDevoluciones() = 0;
  // The count takes in the lines of the return being edited: EditarRenglonDevolucion subtracts the
  // edited line's own quantity from it. The number arrives as text in valorRespuesta, so callers
  // parse it and treat text that is no number as a failure.
  virtual std::optional<backoffice::respuesta> ObtenerCantidadDevuelta(int idProducto,
                                                                       int idDetallePedido) = 0;
  // On acceptance valorRespuesta holds the new return's id as text. A blind repeat could open a
  // second return, which is why RegistrarDevolucion searches for the header with
  // ObtenerDevoluciones when the answer is lost.
  virtual std::optional<backoffice::respuesta> AgregarDevolucion(
      const backoffice::DatosAgregarDevolucionRetornaIdIntegrada& datos) = 0;
  // Needs the id of a return that is already open, and gives the new line's id in valorRespuesta.
  virtual std::optional<backoffice::respuesta> AgregarDetalleDevolucion(
      const backoffice::DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion& datos) = 0;
  // The returns of a warehouse and status between two date-times.
  virtual QList<backoffice::clDevoluciones> ObtenerDevoluciones(const QDateTime& desde,
                                                                const QDateTime& hasta, int idEstatus,
                                                                int idAlmacen) = 0;
  // Besides supplying the grid's rows, this is how a line whose answer was lost is found again.
  virtual QList<backoffice::clDetalleDevolucion> ObtenerDetalleDevolucion(int idDevolucion) = 0;

  // Editing, closing, cutting and reading back. The defaults throw, so that
  // a test double only writes what it answers.
  virtual QList<backoffice::clDetalleDevolucionImpuesto> ObtenerDetalleDevolucionImpuestos(
      int idDetalleDevolucion);
  // BorrarLinea calls this for the line's taxes before it deletes the line itself. The tax's id
  // comes first, then the line's.
  virtual std::optional<backoffice::respuesta> EliminarDetalleDevolucionImpuesto(
      int idDetalleDevolucionImpuesto, int idDetalleDevolucion);
  // Four ids of the same type stand side by side, so a swapped pair still compiles. BorrarLinea
  // passes the whole quantity the line was recorded with.
  virtual std::optional<backoffice::respuesta> EliminarDetalleDevolucion(int idDevolucion,
                                                                         int idDetalleDevolucion,
                                                                         int idProducto, int idAlmacen,
                                                                         double cantidad);
  virtual std::optional<backoffice::respuesta> ActualizarEstatusDevolucion(int idDevolucion, int idEstatus);
  virtual std::optional<backoffice::respuesta> CancelarDevolucion(int idDevolucion);
  // Gives a list although one id is asked for, so a caller has to be ready for an empty one.
  virtual QList<backoffice::clDevoluciones> ObtenerDevolucion(int idDevolucion);
  // The ids come in another order than in ObtenerDevoluciones: warehouse, seller, status here, but
  // status, warehouse there. All are ints, so the compiler does not catch a mix-up.
  virtual QList<backoffice::clDevoluciones> ObtenerDevolucionesSinCorte(const QDateTime& desde,
                                                                        const QDateTime& hasta, int idAlmacen,
                                                                        int idVendedor, int idEstatus);
  virtual std::optional<backoffice::respuesta> AgregarCorteCajaDevolucion(
      const backoffice::DatosAgregarCorteCajaDevolucionRetornaId& datos);
  virtual std::optional<backoffice::respuesta> AgregarDetalleCorteCajaDevolucion(int idCorte,
                                                                                 int idDevolucion);
  virtual std::optional<backoffice::respuesta> ActualizarCorteCajaDevolucion(int idDevolucion,
                                                                             bool corteCaja);
  virtual QList<backoffice::clDetalleCorteCajaDevolucionConDetDevolucion> ObtenerDetallesCorte(
      int idCorte, bool cancelados);
  virtual QList<backoffice::clCorteCajaDevolucion> ObtenerCortesCaja(const QDateTime& desde,
                                                                     const QDateTime& hasta);
};

// The port over the SOAP proxies: a new proxy for every call, the login
// values and device passed to each. A null transport: HTTP to urlServiciosWeb.
class PuertoDevolucionesSoap : public PuertoDevoluciones {
 public:
  // The transport is shared, so whoever passes one in can keep its own pointer to it, for instance
  // to inspect what was sent.
  PuertoDevolucionesSoap(QString urlServiciosWeb, backoffice::soap::Credenciales credenciales,
                         QString idDispositivo,
                         std::shared_ptr<backoffice::soap::Transporte> transporte = {});

  // The overrides from here on cover the whole base interface, so no call of this class reaches a
  // throwing default. A call added to the base with such a default needs an override here too:
  // leaving it out compiles and shows up as an exception at run time.
  QList<backoffice::clPoliticaDevolucion> ObtenerPoliticasDevoluciones() override;
  std::optional<backoffice::respuesta> ObtenerCantidadDevuelta(int idProducto, int idDetallePedido) override;
  std::optional<backoffice::respuesta> AgregarDevolucion(
      const backoffice::DatosAgregarDevolucionRetornaIdIntegrada& datos) override;
  std::optional<backoffice::respuesta> AgregarDetalleDevolucion(
      const backoffice::DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion& datos) override;
  QList<backoffice::clDevoluciones> ObtenerDevoluciones(const QDateTime& desde, const QDateTime& hasta,
                                                        int idEstatus, int idAlmacen) override;
  QList<backoffice::clDetalleDevolucion> ObtenerDetalleDevolucion(int idDevolucion) override;
  QList<backoffice::clDetalleDevolucionImpuesto> ObtenerDetalleDevolucionImpuestos(
      int idDetalleDevolucion) override;
  std::optional<backoffice::respuesta> EliminarDetalleDevolucionImpuesto(int idDetalleDevolucionImpuesto,
                                                                         int idDetalleDevolucion) override;
  std::optional<backoffice::respuesta> EliminarDetalleDevolucion(int idDevolucion, int idDetalleDevolucion,
                                                                 int idProducto, int idAlmacen,
                                                                 double cantidad) override;
  std::optional<backoffice::respuesta> ActualizarEstatusDevolucion(int idDevolucion, int idEstatus) override;
  std::optional<backoffice::respuesta> CancelarDevolucion(int idDevolucion) override;
  QList<backoffice::clDevoluciones> ObtenerDevolucion(int idDevolucion) override;
  QList<backoffice::clDevoluciones> ObtenerDevolucionesSinCorte(const QDateTime& desde,
                                                                const QDateTime& hasta, int idAlmacen,
                                                                int idVendedor, int idEstatus) override;
  std::optional<backoffice::respuesta> AgregarCorteCajaDevolucion(
      const backoffice::DatosAgregarCorteCajaDevolucionRetornaId& datos) override;
  std::optional<backoffice::respuesta> AgregarDetalleCorteCajaDevolucion(int idCorte,
                                                                         int idDevolucion) override;
  std::optional<backoffice::respuesta> ActualizarCorteCajaDevolucion(int idDevolucion,
                                                                     bool corteCaja) override;
  QList<backoffice::clDetalleCorteCajaDevolucionConDetDevolucion> ObtenerDetallesCorte(
      int idCorte, bool cancelados) override;
  QList<backoffice::clCorteCajaDevolucion> ObtenerCortesCaja(const QDateTime& desde,
                                                             const QDateTime& hasta) override;

 private:
  QString url_;
  backoffice::soap::Credenciales credenciales_;
  QString idDispositivo_;
  std::shared_ptr<backoffice::soap::Transporte> transporte_;
};

// The port of the session's back office with its login values; made on the
// main thread, then used on a worker.
std::unique_ptr<PuertoDevoluciones> CrearPuertoDevoluciones(const Sesion& sesion);

}  // namespace zarvo
