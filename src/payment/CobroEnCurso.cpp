/*
 * Works out what is owed for one payment and keeps the figures in step as the sale, its currency
 * or the balance changes. An Abrir call starts a payment: it resets the flags, stores the total,
 * then passes the currency to Moneda, which derives the base-currency total from both. The order
 * matters, because Moneda converts whatever total_ holds at that moment. Later calls move the
 * balance or close the payment, and ParaCatalogo copies the resulting figures out.
 */
#include "payment/CobroEnCurso.h"

#include "core/formats/Mascaras.h"

namespace zarvo {

MonedaCobro CobroEnCurso::MonedaDeVenta(const QString& clave, int id, double tipoCambio,
                                        const ContextoCaja& caja) {
  MonedaCobro moneda;
  moneda.Clave = clave.isEmpty() ? caja.ClaveMonedaEmpresa : clave;
  // Each field falls back on its own: a key given with id 0 keeps that key and takes the company's
  // id.
  moneda.Id = id > 0 ? id : caja.IdMonedaEmpresa;
  // MonedaVenta divides by this rate, so a zero must not get through.
  moneda.TipoCambio = tipoCambio > 0 ? tipoCambio : 1;
  return moneda;
}

bool CobroEnCurso::ExisteDetalleImporteCero(const QList<LineaCobro>& lineas, const ContextoCaja& caja) {
  for (const LineaCobro& linea : lineas)
    if (RedondearConMascara(linea.Importe, caja.FormatoNumero) == 0) return true;
  return false;
}

bool CobroEnCurso::EsVentaDescuentoTotal(const QList<LineaCobro>& lineas) {
  if (lineas.isEmpty()) return false;
  // Compared at two decimals, whatever the company's mask is; a single line at 99.99 makes the
  // answer false.
  for (const LineaCobro& linea : lineas)
    if (RedondearConMascara(linea.PorcentajeDescuento, QStringLiteral("0.00")) != 100) return false;
  return true;
}

double CobroEnCurso::Cortar(double importe) const {
  return RedondearConMascara(importe, caja_.FormatoNumero);
}

void CobroEnCurso::Moneda(const MonedaCobro& moneda) {
  moneda_ = moneda;
  totalMonedaBase_ = MonedaBase(total_);
}

void CobroEnCurso::AbrirVenta(double total, const MonedaCobro& moneda, const QList<LineaCobro>& lineas) {
  idVentaCredito_ = 0;
  idVentaConsultada_ = 0;
  ejecutada_ = false;
  descuentoTotal_ = EsVentaDescuentoTotal(lineas);
  importeCero_ = ExisteDetalleImporteCero(lineas, caja_);
  total_ = total;
  Moneda(moneda);
  saldoPorPagar_ = Cortar(total_);
}

void CobroEnCurso::AbrirCredito(int idVenta, double saldo, const std::optional<MonedaCobro>& moneda) {
  idVentaConsultada_ = idVentaCredito_ = idVenta;
  ejecutada_ = false;
  descuentoTotal_ = false;
  importeCero_ = false;
  total_ = saldo;
  if (!moneda) return;
  Moneda(*moneda);
  // Not cut: the balance is owed back at the sale's rate, to the cent.
  saldoPorPagar_ = total_;
}

void CobroEnCurso::AbrirPedido(double total, double saldo, const MonedaCobro& moneda) {
  idVentaCredito_ = idVentaConsultada_ = 0;
  ejecutada_ = descuentoTotal_ = importeCero_ = false;
  total_ = total;
  Moneda(moneda);
  // MonedaBase uses the rate Moneda has just stored, so this must come after it: a balance of 10
  // at a rate of 18.5 becomes 185.
  saldoPorPagar_ = MonedaBase(saldo);
}

void CobroEnCurso::AplicarPago(bool aplicar) { saldoPorPagar_ = aplicar ? Cortar(total_) : 0; }

void CobroEnCurso::ContinuarCredito(double total, double saldo, int idVentaCredito) {
  total_ = total;
  saldoPorPagar_ = saldo;
  idVentaCredito_ = idVentaCredito;
  // The currency stays the one set when the payment was opened; only the total changed, so its
  // conversion is redone here.
  totalMonedaBase_ = MonedaBase(total_);
}

void CobroEnCurso::MarcarPagada() {
  ejecutada_ = true;
  idVentaCredito_ = 0;
}

VentaCatalogo CobroEnCurso::ParaCatalogo() const {
  VentaCatalogo venta;
  venta.ClaveMonedaVenta = moneda_.Clave;
  venta.IdMonedaVenta = moneda_.Id;
  venta.TipoCambioVenta = moneda_.TipoCambio;
  venta.TotalVenta = total_;
  venta.TotalVentaMonedaBase = totalMonedaBase_;
  return venta;
}

}  // namespace zarvo
