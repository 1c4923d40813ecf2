#pragma once

// A sales-send run asked for from a screen (the sales history's button, the
// sale page's): the hold taken at the click, the checks and the senders on
// the run's worker, its operation-log lines, what a failure logs and the
// closing message. The two screens differ in their log lines and in what a
// failure shows. The screen itself only shows its panels.

#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "sync/CorridaSincronizacion.h"
#include "sync/PasosEnvioVentas.h"

namespace zarvo {
class AlmacenLocal;
struct Sesion;
}  // namespace zarvo

namespace zarvo::sync {

// What a run that could not reach the back office left for the next one.
struct PorEnviar {
  int ventas = 0;  // -1: they could not be counted
  int cortes = 0;
};

// A run that could not reach the back office, or lost it half-way: said
// with how many sales and cash cuts wait for the next run.
QString MensajeBackofficeSinRespuesta(bool alComprobar, const PorEnviar& porEnviar);

// Asked when the window is closed during a run: cut off at any point, its
// marks let the next run finish it.
inline const QString kCerrarConEnvioVentasEnCurso = QStringLiteral(
    "Se están sincronizando las ventas. ¿Desea cerrar y dejar lo que falta para la siguiente "
    "sincronización?");

class CorridaEnvioVentas {
 public:
  enum class Origen { HistorialVentas, Venta };

  // Main thread, at the click: takes the hold with a try.
  CorridaEnvioVentas(Sesion& sesion, const AlmacenLocal& almacen, PantallaSincronizacion& pantalla,
                     Origen origen);
  CorridaEnvioVentas(const CorridaEnvioVentas&) = delete;
  CorridaEnvioVentas& operator=(const CorridaEnvioVentas&) = delete;

  // False when another run (or an immediate upload) holds the
  // synchronisation: nothing more is done with this one.
  bool Tomada() const { return corrida_.Tomada(); }

  // Set before Ejecutar: the outside process's lock (it shows its own
  // notice), and the screen's switch to its panel once the checks passed.
  std::function<bool()> SincronizandoFuera;
  std::function<void()> AlIniciar;

  // Main thread, once taken: the request is read from the session (and the
  // settings' limits); the history's run logs its start here, the sale
  // page's on its worker.
  void Aceptar();
  // On the worker. Never throws: a step's exception is in the result.
  ResultadoCorrida Ejecutar();
  // Main thread, after Ejecutar: the closing message; empty for none.
  QString MensajeFinal(const ResultadoCorrida& resultado) const;
  // Main thread, after Ejecutar: the run named writes waiting on a lost answer.
  bool HayPorConfirmar() const { return pasos_ && pasos_->HayPorConfirmar(); }
  // Logs a failure; what the screen shows of it (the sale page's run only
  // logs it: empty).
  QString Fallo(const std::exception_ptr& error) const;
  // Main thread, once a taken run is over, however it ended.
  void Cerrar() const;

 private:
  const Origen origen_;
  Sesion& sesion_;
  const AlmacenLocal& almacen_;
  PantallaSincronizacion& pantalla_;
  CorridaSincronizacion corrida_;
  DefinicionCorrida definicion_;
  std::optional<PasosEnvioVentas> pasos_;
  // Set on the worker when the run found the back office silent: the sales
  // and cash cuts left waiting, counted after the run.
  std::optional<PorEnviar> porEnviar_;
  int idEmpresa_ = 0;
};

}  // namespace zarvo::sync
