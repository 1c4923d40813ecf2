#pragma once

// The upload of a sale just paid, off the cashier's path. The payment
// worker only names the sale (the payment's upload port); once the
// payment's answer is on screen the window starts one job of its job
// service that, on a connection of its own and under the process-wide run
// hold, sends it, downloads the sales of the user's period and tells
// whether other sales still wait.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <mutex>

#include "payment/ProcesoPago.h"
#include "sync/DescargaVentas.h"
#include "sync/EnvioVentas.h"

namespace zarvo {
class AlmacenLocal;
class Trabajos;
struct Sesion;
}  // namespace zarvo

namespace zarvo::sync {

// Asked when the window is closed while this upload waits on the back office.
inline const QString kCerrarConEnvioEnCurso = QStringLiteral(
    "Se está enviando una venta al servidor. ¿Desea cerrar y dejar el envío para la "
    "siguiente sincronización?");

// What an upload needs of the session (login values, device, services
// address with a transport of its own, company). Main thread.
SolicitudEnvio SolicitudEnvioDe(const Sesion& sesion);

// A stored sale to send at once, as the payment knew it.
struct VentaGenerada {
  int IdEmpresa = 0;
  int IdVenta = 0;
  double TipoCambioVenta = 1;
  QString Folio;
};

// The job's road, on its worker, with the run hold already taken: without
// a connection nothing is sent; otherwise each sale goes up, then the sales
// download runs unless the back office was lost. True when another sale of
// the company waits to be sent. Never throws: a failure is logged and the
// sale waits for a later run.
bool SubirVentasGeneradas(bd::Conexion& conexion, const SolicitudEnvio& solicitud,
                          const QList<VentaGenerada>& ventas, const OpcionesDescargaVentas& opciones,
                          const std::function<bool()>& hayConexion);

class EnvioInmediato : public QObject, public SubidaCobro {
  Q_OBJECT
 public:
  EnvioInmediato(Trabajos& trabajos, Sesion& sesion, const AlmacenLocal& almacen, QObject* padre = nullptr);

  // The payment worker's port: the sale waits here and the worker goes on.
  void EnviarVentaGenerada(const VentaPorCobrar& venta, int idVenta) override;

  // Main thread, once the payment's answer is shown: the sales waiting here
  // go up on a job of their own. When another run holds the synchronisation
  // nothing starts: they are left for the next run.
  void Iniciar();

  // The job's connection test; CheckInternet unless replaced.
  std::function<bool()> HayConexion;

 signals:
  // The job ended; pendientes: other sales of the company wait to be sent.
  void Terminado(bool pendientes);

 private:
  Trabajos& trabajos_;
  Sesion& sesion_;
  const AlmacenLocal& almacen_;
  std::mutex mutex_;
  QList<VentaGenerada> enEspera_;
};

}  // namespace zarvo::sync
