#pragma once

#include <QFrame>
#include <QList>

#include "payment/Cobro.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace zarvo::ui {

// The payment panel that floats over the sale page: the amount to pay and
// the change, the sale type, "Aplicar Pago", the message lines, one row per
// shown form of payment (built from the typed catalogue each time) and the
// buttons with their plain-label twins. It only shows things and hands back
// what was typed; what the buttons do is its controller's.
class trectCatalogoDinamico : public QFrame {
  Q_OBJECT

 public:
  explicit trectCatalogoDinamico(QWidget* padre = nullptr);

  // The rows of a catalogue, replacing any earlier ones. soloLectura: no
  // amount or reference can be typed (a fully discounted sale).
  void GenerarComponentes(const CatalogoFormasPago& catalogo, bool soloLectura);
  // The rows go (the panel is left).
  void EliminarComponentesFormaPago();
  // The catalogue shown, with what was typed in each row.
  CatalogoFormasPago Capturado() const;
  const CatalogoFormasPago& Catalogo() const { return catalogo_; }
  // Row i's amount edit ("edtCat" + i + its currency key), null past the rows.
  QLineEdit* EdicionImporte(int i) const;
  // The default form's amount edit, else the first one; null without rows.
  QLineEdit* EdicionImportePreferida() const;

  // The message line: red for refusals, green for good news.
  void MostrarMensaje(const QString& texto, bool exito);
  void OcultarMensaje();
  void MostrarLineaCredito(const QString& texto);
  void OcultarLineaCredito();
  // "&Aceptar", "&Salir" and "Pago automático" offered, or replaced by
  // their plain labels while a payment runs.
  void BotonesDisponibles(bool disponibles);
  void MostrarPagoAutomatico(bool visible);
  // Where the focus goes when the panel takes it: the sale type, or the
  // preferred amount edit when the type cannot be changed.
  void EnfocarEntrada();

  // The panel as a payment opens it: no messages and no change, today's
  // date, the sale type given (editable or not), "Aplicar Pago" on and fixed.
  void Preparar(TipoPagoVenta tipo, bool tipoEditable);
  // The caption and amount owed, and the change caption.
  void MostrarImporte(const QString& titulo, const QString& tituloCambio, const QString& importe);
  void MostrarImporteTotal(const QString& importe);
  void MostrarCambio(const QString& cambio);
  void BorrarMensaje();
  // The message line takes a text but is hidden.
  void MensajeOculto(const QString& texto);

  // The sale type.
  TipoPagoVenta TipoPago() const;
  QString TextoTipoPago() const;
  void ElegirTipoPago(TipoPagoVenta tipo);
  void HabilitarTipoPago(bool habilitar);
  void EnfocarTipoPago();
  // After the sale type changed or was left: cash fixes "Aplicar Pago" on
  // (habilitarFormas: the rows open again); credit lets it and the date be
  // changed.
  void AjustarTipoPago(bool habilitarFormas);
  // Type, "Aplicar Pago" and date can no longer change.
  void FijarTipoPago();

  // "Aplicar Pago": its state, its caption and the rows it opens.
  bool AplicaPago() const;
  void MostrarAplicarPago(bool aplica);
  void HabilitarFormasSegunPago();

  // "Imprimir" offered.
  void HabilitarImpresion(bool habilitar);
  // The sale was paid: "&Aceptar" gives way to its label.
  void MostrarPagada();
  // "&Salir" offered again after a payment ran.
  void SalirDisponible();

 signals:
  void AceptarPulsado();
  void SalirPulsado();
  void PagoAutomaticoPulsado();
  void ImprimirPulsado();
  void AplicarPagoCambiado();
  void TipoPagoCambiado();
  void TipoPagoDejado();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // The buttons the keyboard reaches, and Enter on one of them.
  QList<QPushButton*> BotonesConFoco() const;
  bool EnterEnBoton(QObject* objeto, const QEvent* evento);
  // A button's rectangle darkens while the button has the focus.
  void MostrarEnfoque(QObject* objeto, const QEvent* evento);

  QLabel* Label24 = nullptr;
  QLabel* lblDatoImporteTotalFinalizaCompra = nullptr;
  QLabel* Label26 = nullptr;
  QLabel* lblTotalCambioVenta = nullptr;
  QComboBox* cmbTipoPagoEjecutaVenta = nullptr;
  QCheckBox* chbxAplicarPagoEjecutaVenta = nullptr;
  QDateEdit* deFechaPagoEfectuaVenta = nullptr;
  QWidget* lytMensajeGeneralEjecutaVenta = nullptr;
  QLabel* lblInformacionVentanaEjecutaVenta = nullptr;
  QWidget* lytMensajesRestantesCredito = nullptr;
  QLabel* lblMensajesRestantesCredito = nullptr;
  QScrollArea* VertCatalogoDinamico = nullptr;
  QPushButton* spdbtnEejcutaVentaCatalogoDinamico = nullptr;
  QPushButton* spdbtnCancelaEjecutaVentaCatalogoDinamico = nullptr;
  QFrame* recbtnPagoAutomatico = nullptr;
  QPushButton* spdbtnPagoAutomatico = nullptr;
  QPushButton* spdbtnIrAImprimirRecibo = nullptr;
  QLabel* lblEjecutaVentaCatalogoDinamico = nullptr;
  QLabel* lblCancelaEjecutaVentaCatalogoDinamico = nullptr;
  QLabel* lblPagoAutomatico = nullptr;
  // Focus traps: the first sends the focus into the panel, the others
  // press their button.
  QLineEdit* edtFocusEfectuarVenta = nullptr;
  QPushButton* btnFocusAceptarEfectuarVenta = nullptr;
  QPushButton* btnFocusCancelarEfectuarVenta = nullptr;
  QPushButton* btnFocusPagoAutomatico = nullptr;

  CatalogoFormasPago catalogo_;
  QList<QLineEdit*> importes_;
  // Per reference edit, the row it belongs to.
  QList<QPair<int, QLineEdit*>> referencias_;
};

}  // namespace zarvo::ui
