#pragma once

#include <QFrame>
#include <QObject>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarvo::ui {

class SincronizacionManual;
class Ventana;

// The synchronisation summary `recFondoDiferenciasCatalogos`: the local
// and back-office row count of each catalogue, the last synchronisation,
// and the re-download of what differs.
class PanelResumenSincronizacion : public QFrame {
  Q_OBJECT
 public:
  explicit PanelResumenSincronizacion(QWidget* parent = nullptr);

  QTableWidget* strgrdCatalogosDiferencias = nullptr;
  QLabel* Label162 = nullptr;
  QLabel* Label163 = nullptr;
  QFrame* recSincronizarDiferencias = nullptr;
  QPushButton* spdbtnSincronizarDiferencias = nullptr;
  QPushButton* btnrecSincCompletaDifLocalvsWeb = nullptr;
  QPushButton* btnrecCancelaSincCompletaDif = nullptr;
  QLineEdit* edtFocusPrincipalModalResumenSincronizacion = nullptr;
};

// Fills and shows the summary from a worker's comparison; the side-menu
// entry "Resumen de sincronización" and the end of a manual run call it.
// Main thread.
class ResumenSincronizacionVentana : public QObject {
  Q_OBJECT
 public:
  ResumenSincronizacionVentana(Ventana& ventana, SincronizacionManual& manual, QObject* padre = nullptr);

  // 1: only the tables whose counts differ, and nothing shown when none
  // does; any other value: every table, always shown.
  void ValidarRegistrosLocalVSWeb(int valor);
  void spdbtnSincronizarDiferenciasClick();
  void btnrecSincCompletaDifLocalvsWebClick();
  void btnrecCancelaSincCompletaDifClick();

  PanelResumenSincronizacion& Panel() { return *panel_; }

 signals:
  // A comparison or a re-download has ended and the screen shows it.
  void Terminada();

 private:
  void Mostrar(bool visible);

  Ventana& ventana_;
  SincronizacionManual& manual_;
  PanelResumenSincronizacion* panel_;
};

}  // namespace zarvo::ui
