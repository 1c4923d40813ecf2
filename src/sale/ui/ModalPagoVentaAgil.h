#pragma once

#include <QFrame>
#include <QString>
#include <functional>
#include <vector>

#include "core/Sesion.h"
#include "sale/agil/PagoVentaAgil.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace zarvo::ui {

class CadenaFoco;

// The quick sale's payment module: the remaining amount, cash in any payment
// currency of the company, one amount panel per other form of the register
// and the captured sum. Paying itself is the caller's.
class ModalPagoVentaAgil : public QFrame {
  Q_OBJECT
 public:
  explicit ModalPagoVentaAgil(QWidget* padre = nullptr);

  // Opens on the sale shown: the currencies with today's amounts and the
  // base key; formas fills the panels only when none exist yet (typed
  // amounts stay until the sale is cleared).
  void Abrir(ADatosMonedaVenta monedas, const QString& claveBase, const ContextoCaja& caja,
             const std::function<AFormaPagoAgil()>& formas);
  // Frees the panels (a new quick sale).
  void EliminarFormasPagoVentaAgil();
  // Enter may pay: the combo is not focused and lists a currency.
  bool ValidarMonedasModuloPago() const;

  // Refreshes the "Capturado" labels from what is typed.
  void SumaFormasPago();
  // What the module holds now: currencies, the one chosen, cash and panels.
  CapturaPagoAgil Captura() const;
  const AFormaPagoAgil& FormasPagoVentaAgil() const { return captura_.Formas; }
  void MostrarMensaje(const QString& texto);

 signals:
  // The module was closed (hidden by itself, not with its page): the
  // page gives the capture back.
  void Cerrado();

 protected:
  void hideEvent(QHideEvent* evento) override;

 private:
  void cbMonedasModuloPagoChange();
  void CrearFormasPagoVentaAgil();
  bool EsExtranjera(int indice) const;
  QString MascaraNumero() const;
  QString MascaraMoneda() const;

  CapturaPagoAgil captura_;
  QString claveBase_;
  ContextoCaja caja_;
  QScrollArea* scroll_ = nullptr;
  CadenaFoco* cadena_ = nullptr;

  QWidget* layTotalPagoModuloPago = nullptr;
  QWidget* layMonedaClienteModuloPago = nullptr;
  QLabel* lblMonedaClienteModalPago = nullptr;
  QLabel* lblTotalRestaMonedaCliente = nullptr;
  QWidget* layMonedaExtranjeraModuloPago = nullptr;
  QLabel* lblMonedaExtranjeraModuloPago = nullptr;
  QLabel* lblTotalRestaMonedaExtranjera = nullptr;
  QComboBox* cbMonedasModuloPago = nullptr;
  QLineEdit* edtPagoEfectivoAgil = nullptr;
  QWidget* Layout352 = nullptr;
  QLabel* lblMonedaClienteCapturado = nullptr;
  QLabel* lblTotalCapturadoMonedaCliente = nullptr;
  QWidget* layCapturadoMonedaExtranjera = nullptr;
  QLabel* lblTotalCapturadoMonedaExtranjera = nullptr;
  QLabel* lblMonedaExtranjeraCapturado = nullptr;
  QLabel* lblMensajeModuloPagoAgil = nullptr;
  QWidget* layContenedorFormasPagoAgil = nullptr;
};

}  // namespace zarvo::ui
