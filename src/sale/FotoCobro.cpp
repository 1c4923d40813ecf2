/*
 * Turns a sale and its running payment into the plain values the payment works with. The ticket
 * supplies lines, discounts and identity, while CobroEnCurso supplies the total, the balance and
 * the currency, so those fields follow the payment even where the ticket has its own figure.
 * Nothing here changes either object.
 */
#include "sale/FotoCobro.h"

#include "sale/Venta.h"

namespace zarvo {

QList<LineaCobro> LineasCobro(const Venta& venta) {
  QList<LineaCobro> lineas;
  for (const LineaVenta& linea : venta.Detalle()) lineas.append({linea.Importe, linea.PorcentajeLinea()});
  return lineas;
}

MonedaCobro MonedaCobroVenta(const Venta& venta, const ContextoCaja& caja) {
  return CobroEnCurso::MonedaDeVenta(venta.ClaveMonedaVenta(), venta.IdMonedaVenta(), venta.TipoCambioVenta(),
                                     caja);
}

VentaPorCobrar FotoVenta(const Venta& venta, const CobroEnCurso& cobro) {
  VentaPorCobrar v;
  v.Lineas = venta.DetallePedido();
  const TotalesVenta totales = venta.Totales();
  // Each tax amount goes through the payment's Cortar, whereas DescuentoTotal is copied from the
  // ticket's totals as it stands.
  for (const ImpuestoVenta& impuesto : totales.Desglose)
    v.Impuestos << TImpuestoDetalle{impuesto.Etiqueta, cobro.Cortar(impuesto.Importe)};
  v.TotalVenta = cobro.Total();
  v.DescuentoTotal = totales.DescuentoTotal;
  v.PorcDescuentoGlobal = venta.PorcDescuentoGlobalVenta();
  v.VentaDescuentoTotal = cobro.VentaDescuentoTotal();
  const IdentidadVenta& identidad = venta.Identidad();
  v.IdCliente = venta.Cliente().IdCliente;
  v.Cliente = identidad.NumeroCliente;
  v.IdVendedor = identidad.IdVendedor;
  v.ClaveMonedaVenta = cobro.Moneda().Clave;
  v.TipoCambioVenta = cobro.Moneda().TipoCambio;
  v.Serie = identidad.Serie;
  v.Folio = identidad.Folio;
  v.IdVentaCredito = cobro.IdVentaCredito();
  v.IdVentaConsultada = cobro.IdVentaConsultada();
  v.SaldoPorPagar = cobro.SaldoPorPagar();
  return v;
}

}  // namespace zarvo
