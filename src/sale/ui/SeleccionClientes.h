#pragma once

#include <QFrame>
#include <functional>

#include "core/records/ECliente.h"
#include "core/ui/Servicios.h"
#include "sale/ui/PuertosPaginaVenta.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarvo::ui {

class ControlPedidoPendiente;

// The customer-selection modal of the sale page (`trectSeleccionClientes`)
// and the page's "&Buscar": a customer found by number or picked from the
// company's active customers becomes the sale's through the page's one
// customer change.
class SeleccionClientes : public QFrame {
  Q_OBJECT
 public:
  SeleccionClientes(PuertosPaginaVenta puertos, Servicios<SesionTienda, Modales> ventana,
                    ControlPedidoPendiente& pedido);

  bool Abierta() const { return abierta_; }
  // The quick sale's branch: the modal opens emptied, and the customer
  // chosen goes to alElegir instead of the sale page; alCancelar runs when
  // it closes without one.
  void AbrirVentaAgil(std::function<void(const TCliente&)> alElegir, std::function<void()> alCancelar);

  void spdbtnBuscaClientesModalClick();
  // A number no customer has: the modal opens saying so, the number gone.
  void AbrirClienteNoEncontrado();
  void spdbtnConsultaClientesFiltroClick();
  void spdbtnAceptarClienteListaClick();
  void spdbtnCancelarClienteListaClick();

 private:
  QLineEdit* edtNumeroCliente = nullptr;
  QLineEdit* edtNombreClienteFiltro = nullptr;
  QPushButton* spdbtnConsultaClientesFiltro = nullptr;
  QTableWidget* strgrdClientes = nullptr;
  QLabel* lblMensajeRegistrosClientes = nullptr;
  QLabel* lblMensajeErrorModalCliente = nullptr;
  QPushButton* spdbtnAceptarClienteLista = nullptr;
  QPushButton* spdbtnCancelarClienteLista = nullptr;
  // False when the sale screen's flow keeps it closed (the upload's prompt
  // or a payment under way).
  bool Abrir();
  void Cerrar();
  void LimpiarFiltros();
  void ConsultarClientesFiltro();

  PuertosPaginaVenta puertos_;
  SesionTienda& tienda_;
  Modales& modales_;
  ControlPedidoPendiente& pedido_;
  bool abierta_ = false;
  std::function<void(const TCliente&)> alElegirAgil_;
  std::function<void()> alCancelarAgil_;
};

}  // namespace zarvo::ui
