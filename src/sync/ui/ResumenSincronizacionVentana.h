#pragma once

#include <QFrame>
#include <QObject>

#include "core/ui/Servicios.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarvo::ui {

class PanelResumenSincronizacion;
class PorConfirmarVentana;
class SincronizacionManual;

// Fills and shows the summary from a worker's comparison; the side-menu
// entry "Resumen de sincronización" and the end of a manual run call it.
// Main thread.
class ResumenSincronizacionVentana : public QObject {
  Q_OBJECT
 public:
  ResumenSincronizacionVentana(Servicios<SesionTienda, Modales, Ocupacion, Registros, PartesVentana> ventana,
                               SincronizacionManual& manual, QObject* padre = nullptr);

  // 1: only the tables whose counts differ, and nothing shown when none
  // does; any other value: every table, always shown.
  void ValidarRegistrosLocalVSWeb(int valor);
  void spdbtnSincronizarDiferenciasClick();
  void btnrecSincCompletaDifLocalvsWebClick();
  void btnrecCancelaSincCompletaDifClick();

  QFrame& Panel();
  // The manager's settle panel.
  PorConfirmarVentana& PorConfirmar() const { return *porConfirmar_; }

 signals:
  // A comparison or a re-download has ended and the screen shows it.
  void Terminada();

 private:
  void Mostrar(bool visible);

  SesionTienda& tienda_;
  Modales& modales_;
  Ocupacion& ocupacion_;
  Registros& registros_;
  PartesVentana& partes_;
  SincronizacionManual& manual_;
  PanelResumenSincronizacion* panel_;
  PorConfirmarVentana* porConfirmar_;
};

}  // namespace zarvo::ui
