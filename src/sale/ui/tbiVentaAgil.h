#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QDateEdit;

namespace zarvo::ui {

class ModalPagoVentaAgil;
class RenglonesVentaAgil;
class Ventana;

// The quick-sale page `tbiVentaAgil`: a product edit that stores each line
// at once, the rows of the sale, its totals and customer, a key bar whose
// Alt keys open the page's modals, and the payment module beside it. It
// plugs into the shell through its registrations only.
class tbiVentaAgil : public QWidget {
  Q_OBJECT
 public:
  explicit tbiVentaAgil(Ventana& ventana);
  ~tbiVentaAgil() override;

  // The register's cash check after the menu entry and a finished sale;
  // empty until the cash modal hooks in.
  std::function<void()> RevisarEfectivoEnCaja;
  // The cash-withdrawal modal (Alt+M); empty: the key does nothing.
  std::function<void()> AbrirManejoEfectivo;

  // Starts a new quick sale on screen (the customer stays).
  void LimpiarVentaAgil();
  RenglonesVentaAgil& Renglones() { return *renglones_; }
  ModalPagoVentaAgil& ModuloPago() { return *ModalPagoVentaAgil_; }

  // Handlers.
  void edtProductoVentaAgilEnter();
  void spdbtnCancelarVentaAgilClick();
  void spdbtnEliminarProductoVentaAgilClick();
  void spdbtnAceptarConfirmacionClick();
  void spdbtnCancelarConfirmacionClick();
  void spdbtnDescuentoVentaAgilClick();
  void spdbtnDescuentoProductoVentaAgilClick();
  void spdbtnPrecioProductoVentaAgilClick();
  void spdbtnAceptarDescuentoVentaAgilClick();
  void spdbtnCancelarDescuentoVentaAgilClick();
  void spdbtnReferenciaVentaAgilClick();
  void spdbtnAceptarReferenciaVentaAgilClick();
  void spdbtnModuloPagoVentaAgilClick();
  void spdbtnAtajosVentaAgilClick();
  void spdbtnCerrarAyudaVentaAgilClick();
  void spdbtnPonerVentaEnEsperaVentaAgilClick();
  // Enter with the payment module open pays the sale.
  void PagarVentaAgilDesdeModulo();

  QLabel* lblClienteVentaAgil = nullptr;
  QWidget* layTipoCambioClienteAgil = nullptr;
  QLabel* lblMonedaTipoCambioClienteAgil = nullptr;
  QLineEdit* edtTIpoCambioClienteAgil = nullptr;
  QFrame* recModificarTipoCambioClienteAgil = nullptr;
  QPushButton* spdbtnEditarTipoCambioClienteAgil = nullptr;
  QLineEdit* edtProductoVentaAgil = nullptr;
  QWidget* layUnidadMedidaProductoAgil = nullptr;
  QComboBox* cbUnidadMedidaProductoAgil = nullptr;
  QWidget* layBasculaAgil = nullptr;
  QLabel* lblPesoBasculaAgil = nullptr;
  QLabel* lblVentaCancelada = nullptr;
  QWidget* layTotalesVentaAgil = nullptr;
  QLabel* lblArticulosVentaAgil = nullptr;
  QLabel* lblCantidadTotalVentaAgil = nullptr;
  QLabel* lblTotalVentaAgil = nullptr;
  QWidget* layCambioVentaAgil = nullptr;
  QLabel* lblCambioVentaAgil = nullptr;
  QLabel* lblMensajeVentaAgil = nullptr;
  QPushButton* lblAyudaVentaAgil = nullptr;
  QFrame* recModoGerenteVentaAgil = nullptr;
  QFrame* recPonerVentaEnEspera = nullptr;
  QFrame* recPagarVentaAgil = nullptr;
  QPushButton* lblPagarVentaAgil = nullptr;
  QWidget* layTeclasRapidasVentaAgil = nullptr;

  QFrame* recFondoConfirmacion = nullptr;
  QLabel* lblConfirmacionModalConfirmacion = nullptr;
  QPushButton* spdbtnAceptarConfirmacion = nullptr;
  QPushButton* spdbtnCancelarConfirmacion = nullptr;
  QFrame* recFondoDescuentoVentaAgil = nullptr;
  QLabel* lblEncabezadoDescuentoVentaAgil = nullptr;
  QLineEdit* edtDescuentoVentaAgil = nullptr;
  QLabel* lblMensajeDescuentoVentaAgil = nullptr;
  QPushButton* spdbtnAceptarDescuentoVentaAgil = nullptr;
  QPushButton* spdbtnCancelarDescuentoVentaAgil = nullptr;
  QFrame* RecFondoReferenciaVentaAgil = nullptr;
  QLineEdit* edtReferenciaVentaAgil = nullptr;
  QPushButton* spdbtnAceptarReferenciaVentaAgil = nullptr;
  QPushButton* spdbtnCancelarReferenciaVentaAgil = nullptr;
  QFrame* recFondoAyudaVentaAgil = nullptr;
  QFrame* recCerrarAyudaVentaAgil = nullptr;
  QPushButton* spdbtnCerrarAyudaVentaAgil = nullptr;
  QPushButton* spdbtnCapturaproductoVentaAgil = nullptr;
  QFrame* recFondoReimprimirTicketVentaAgil = nullptr;
  QDateEdit* deFechaIniciaReimprimirTicketVentaAgil = nullptr;
  QDateEdit* deFechaFinReimprimirTicketVentaAgil = nullptr;
  QTableWidget* strgrdReimprimirTicketVentaAgil = nullptr;
  QLabel* lblMensajeRegistrosReimprimirTicket = nullptr;
  ModalPagoVentaAgil* ModalPagoVentaAgil_ = nullptr;

  // The key bar's buttons by letter ('Z', 'B', ...); null for none.
  QPushButton* BotonTecla(char letra) const;

 private:
  struct Estado;

  void ConstruirControles();
  void ConstruirModales();
  void Registrar();
  QPushButton* Tecla(char letra, const char* nombre, const QString& texto, std::function<void()> accion);
  // Back to capture: pages enabled, modal hidden, key bar shown, focus on
  // the product edit.
  void RegresarACaptura(QWidget* modal);
  void AbrirModal(QWidget* modal, QWidget* foco);
  void AbrirModalValor(const QString& encabezado, const QString& valor);
  void MostrarMensaje(const QString& texto);
  void OcultarAyuda();

  Ventana& ventana_;
  std::unique_ptr<Estado> estado_;
  RenglonesVentaAgil* renglones_ = nullptr;
};

}  // namespace zarvo::ui
