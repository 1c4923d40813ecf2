#pragma once

#include <QDateTime>
#include <QObject>
#include <exception>
#include <functional>

#include "core/ui/Servicios.h"

namespace zarvo::ui {

class PantallaConfiguracion;

// "&Sincronización Completa" of the settings screen: the modal question,
// then one run on a worker (checks, period, uploads, sales download, cut
// upload, catalogue changes) and the screen reloaded on the main thread.
// Every value the worker needs is taken at "&Aceptar". Main thread.
class SincronizacionManual : public QObject {
  Q_OBJECT
 public:
  SincronizacionManual(Servicios<SesionTienda, Modales, Ocupacion, Registros, PartesVentana> ventana,
                       PantallaConfiguracion& configuracion, QObject* padre = nullptr);

  // The clock of the sales-download period.
  std::function<QDateTime()> Ahora = [] { return QDateTime::currentDateTime(); };
  // After a run that reached its steps, once the screen is reloaded (the
  // summary's comparison).
  std::function<void()> AlTerminar;
  // Instead, when the run named writes waiting on a lost answer and the
  // user chose to settle them now.
  std::function<void()> RevisarPorConfirmar;

  void spdbtnSincronizarConfigClick();
  void spdbtnIniciarSincronizacionRapidaClick();
  void spdbtnCancelarSincronizacionRapidaClick();

 signals:
  // The worker's run has ended and the screen shows its outcome.
  void Terminada();

 private:
  void Cerrar();
  void MostrarFallo(const std::exception_ptr& error);

  SesionTienda& tienda_;
  Modales& modales_;
  Ocupacion& ocupacion_;
  Registros& registros_;
  PartesVentana& partes_;
  PantallaConfiguracion& configuracion_;
  bool abierto_ = false;
};

}  // namespace zarvo::ui
