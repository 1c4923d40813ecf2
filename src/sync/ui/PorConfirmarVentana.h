#pragma once

#include <QFrame>
#include <QList>
#include <QObject>
#include <functional>

#include "core/ui/Servicios.h"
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
  PorConfirmarVentana(Servicios<SesionTienda, Modales, Registros> ventana, QObject* padre);

  // Asks for the manager key; the panel opens once it is right.
  void Abrir();
  void btnLlegoClick();
  void btnNoLlegoClick();
  void btnCerrarPorConfirmarClick();

  // Where the focus goes once the panel closed (the page's entry).
  std::function<void()> EnfocarAlCerrar;

 private:
  void Mostrar();
  void Llenar();
  void Resolver(bool llego);
  bool Confirmado(const sync::TPorConfirmar& pieza, bool llego, int id);

  SesionTienda& tienda_;
  Modales& modales_;
  Registros& registros_;
  PanelPorConfirmar* panel_;
  QList<sync::TPorConfirmar> piezas_;
  QString gerente_;
};

}  // namespace zarvo::ui
