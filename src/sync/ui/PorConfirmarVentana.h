#pragma once

#include <QFrame>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

#include "core/ui/Servicios.h"
#include "sync/ComprobacionIdCorte.h"
#include "sync/LNPorConfirmar.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace zarvo::ui {

// "Pendientes por confirmar" (`recFondoPorConfirmar`): the writes whose
// answer was lost, and the manager's "Llegó" or "No llegó" on each.
class PanelPorConfirmar : public QFrame {
  Q_OBJECT
 public:
  explicit PanelPorConfirmar(QWidget* parent = nullptr);

  QTableWidget* strgrdPorConfirmar = nullptr;
  QLabel* lblSinPendientes = nullptr;
  QPushButton* btnLlego = nullptr;
  QPushButton* btnNoLlego = nullptr;
  QPushButton* btnCerrarPorConfirmar = nullptr;
};

// Opens the panel behind the manager key and records each decision. Main
// thread; the store's main connection.
class PorConfirmarVentana : public QObject {
  Q_OBJECT
 public:
  PorConfirmarVentana(Servicios<SesionTienda, Modales, Registros, Ocupacion> ventana, QObject* padre);

  // Asks for the manager key; the panel opens once it is right.
  void Abrir();
  void btnLlegoClick();
  void btnNoLlegoClick();
  void btnCerrarPorConfirmarClick();

  // Where the focus goes once the panel closed (the page's entry).
  std::function<void()> EnfocarAlCerrar;

 signals:
  // A sale's id was read back from the back office and the answer is shown
  // (tests wait on it).
  void IdComprobado();

 private:
  void Mostrar();
  void Llenar();
  void Resolver(bool llego);
  bool Confirmado(const sync::TPorConfirmar& pieza, bool llego, int id, const sync::CifrasId& cifras);
  void LlegoConIdVenta(const sync::TPorConfirmar& pieza, int id);

  SesionTienda& tienda_;
  Modales& modales_;
  Registros& registros_;
  Ocupacion& ocupacion_;
  PanelPorConfirmar* panel_;
  QList<sync::TPorConfirmar> piezas_;
  QString gerente_;
  bool comprobando_ = false;  // a sale's id is being read back
};

}  // namespace zarvo::ui
