#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/Sesion.h"
#include "payment/FormasPagoCaja.h"

namespace zarvo {

// The currency a payment is owed in.
struct MonedaCobro {
  QString Clave;
  int Id = 0;
  double TipoCambio = 1;  // of the sale's currency into the base one
};

// A ticket line as the payment judges it: its amount and its discount.
struct LineaCobro {
  double Importe = 0;
  double PorcentajeDescuento = 0;
};

// The payment in progress, with no widgets: what is owed and in which
// currency, what is left to pay now, and whether the sale was paid. The
// payment panel shows it; the payment worker gets it in the snapshot. Every
// amount is cut to the company's decimals.
class CobroEnCurso {
 public:
  explicit CobroEnCurso(const ContextoCaja& caja) : caja_(caja) {}

  // The currency of a sale: its own, or the company's when it has none; a
  // rate that is not positive is 1.
  static MonedaCobro MonedaDeVenta(const QString& clave, int id, double tipoCambio, const ContextoCaja& caja);
  // Some line's amount is 0 at the company's decimals.
  static bool ExisteDetalleImporteCero(const QList<LineaCobro>& lineas, const ContextoCaja& caja);
  // Every line is 100 % off (a ticket with no lines is not).
  static bool EsVentaDescuentoTotal(const QList<LineaCobro>& lineas);

  // The payment of the ticket on screen: the whole total is owed now.
  void AbrirVenta(double total, const MonedaCobro& moneda, const QList<LineaCobro>& lineas);
  // A payment on a stored credit sale: its balance is what is owed; without
  // the sale's currency (not found) the rest stays as it was.
  void AbrirCredito(int idVenta, double saldo, const std::optional<MonedaCobro>& moneda);
  // A stored sale's payment (the quick sale): what is owed is its balance.
  void AbrirPedido(double total, double saldo, const MonedaCobro& moneda);

  // "Aplicar Pago": with it the total is owed now, without it nothing is.
  void AplicarPago(bool aplicar);
  // The sale type changed: the total is owed again.
  void ReiniciarSaldo() { saldoPorPagar_ = Cortar(total_); }
  // What the amount check left to pay.
  void EstablecerSaldo(double saldo) { saldoPorPagar_ = saldo; }
  // A credit sale with a balance left: that balance is the new amount owed.
  void ContinuarCredito(double total, double saldo, int idVentaCredito);
  // The sale was stored and paid; Terminar forgets it once it left the screen.
  void MarcarEjecutada() { ejecutada_ = true; }
  void MarcarPagada();
  void Terminar() { ejecutada_ = false; }

  double Total() const { return total_; }
  double TotalMonedaBase() const { return totalMonedaBase_; }
  double SaldoPorPagar() const { return saldoPorPagar_; }
  const MonedaCobro& Moneda() const { return moneda_; }
  bool VentaDescuentoTotal() const { return descuentoTotal_; }
  bool DetalleImporteCero() const { return importeCero_; }
  int IdVentaCredito() const { return idVentaCredito_; }
  int IdVentaConsultada() const { return idVentaConsultada_; }
  bool Ejecutada() const { return ejecutada_; }

  // An amount of the sale's currency in the base one, and back.
  double MonedaBase(double importe) const { return Cortar(importe * moneda_.TipoCambio); }
  double MonedaVenta(double importeBase) const { return Cortar(importeBase / moneda_.TipoCambio); }
  double Cortar(double importe) const;
  // What the panel's catalogue of forms of payment is built for.
  VentaCatalogo ParaCatalogo() const;

 private:
  void Moneda(const MonedaCobro& moneda);

  const ContextoCaja& caja_;
  double total_ = 0;
  double totalMonedaBase_ = 0;
  double saldoPorPagar_ = 0;
  MonedaCobro moneda_;
  bool descuentoTotal_ = false;
  bool importeCero_ = false;
  int idVentaCredito_ = 0;
  int idVentaConsultada_ = 0;
  bool ejecutada_ = false;
};

}  // namespace zarvo
