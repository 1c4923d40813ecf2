#pragma once

#include <QFrame>
#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace zarvo::ui {

// A payment currency of the company as the module offers it.
struct MonedaModuloPago {
  QString Clave;
  double ValorTipoCambio = 1;
  double ImporteAPagar = 0;
  double SaldoVenta = 0;
  double DRTipoCambio = 0;
};

// A form of payment of the register offered beside cash.
struct FormaPagoModulo {
  int IdFormaPago = 0;
  QString FormaPago;
  bool UsaReferencia = false;
  QString ClaveMoneda;
  double ValorTipoCambio = 1;
  double Importe = 0;
  QString Referencia;
};

// The quick sale's payment module: the remaining amount, cash in any payment
// currency of the company, one amount panel per other form of the register
// and the captured sum. Paying itself is the caller's.
class ModalPagoVentaAgil : public QFrame {
  Q_OBJECT
 public:
  explicit ModalPagoVentaAgil(QWidget* padre = nullptr);

  void EstablecerMascaras(const QString& numero, const QString& moneda);
  // Opens on the sale shown: the currencies with today's amounts, the base
  // key; formas fills the panels only when none exist yet (typed amounts
  // stay until the sale is cleared).
  void Abrir(std::vector<MonedaModuloPago> monedas, const QString& claveBase,
             const std::function<std::vector<FormaPagoModulo>()>& formas);
  // Frees the panels (a new quick sale).
  void EliminarFormasPagoVentaAgil();
  // Enter may pay: the combo is not focused and lists a currency.
  bool ValidarMonedasModuloPago() const;

  // The captured amount in the base currency, the remainder completing an
  // exact foreign payment included; refreshes the "Capturado" labels.
  double SumaFormasPago();
  // The cash typed; false when the edit holds no number.
  bool EfectivoCapturado(double& importe) const;
  int IndiceMoneda() const;
  const std::vector<MonedaModuloPago>& Monedas() const { return monedas_; }
  const std::vector<FormaPagoModulo>& FormasPagoVentaAgil() const { return formas_; }
  void MostrarMensaje(const QString& texto);

  void cbMonedasModuloPagoChange();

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

 private:
  void CrearFormasPagoVentaAgil();
  bool EsExtranjera(int indice) const;

  std::vector<MonedaModuloPago> monedas_;
  std::vector<FormaPagoModulo> formas_;
  QString claveBase_;
  QScrollArea* scroll_ = nullptr;
  QString mascaraNumero_ = QStringLiteral("###0.00");
  QString mascaraMoneda_ = QStringLiteral("$#,##0.00");
};

}  // namespace zarvo::ui
