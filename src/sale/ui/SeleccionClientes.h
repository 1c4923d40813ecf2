#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarvo::ui {

class ControlPedidoPendiente;
class Ventana;
class tbitemMainPos;

// The customer-selection modal of the sale page (`trectSeleccionClientes`)
// and the page's "&Buscar": a customer found by number or picked from the
// company's active customers becomes the sale's through the page's one
// customer change.
class SeleccionClientes : public QFrame {
  Q_OBJECT
 public:
  SeleccionClientes(tbitemMainPos& pagina, Ventana& ventana, ControlPedidoPendiente& pedido);

  bool Abierta() const { return abierta_; }

  void spdbtnBuscaClientesModalClick();
  // A number no customer has: the modal opens saying so, the number gone.
  void AbrirClienteNoEncontrado();
  void spdbtnConsultaClientesFiltroClick();
  void spdbtnAceptarClienteListaClick();
  void spdbtnCancelarClienteListaClick();

  QLineEdit* edtNumeroCliente = nullptr;
  QLineEdit* edtNombreClienteFiltro = nullptr;
  QPushButton* spdbtnConsultaClientesFiltro = nullptr;
  QTableWidget* strgrdClientes = nullptr;
  QLabel* lblMensajeRegistrosClientes = nullptr;
  QLabel* lblMensajeErrorModalCliente = nullptr;
  QPushButton* spdbtnAceptarClienteLista = nullptr;
  QPushButton* spdbtnCancelarClienteLista = nullptr;

 private:
  void Abrir();
  void Cerrar();
  void LimpiarFiltros();
  void ConsultarClientesFiltro();

  tbitemMainPos& pagina_;
  Ventana& ventana_;
  ControlPedidoPendiente& pedido_;
  bool abierta_ = false;
};

}  // namespace zarvo::ui
