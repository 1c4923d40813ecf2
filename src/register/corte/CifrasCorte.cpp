/*
 * Works out the figures of a cash cut from its sales, their movements and its skims.
 * CalcularCifras makes one pass over the sales for counts, amounts and pending credit, then takes
 * the cash figures from the counted payments and the skims. The final cash does not come from
 * adding those figures up: CajonDelCorte replays the payments and skims into a CajonEfectivo,
 * which rounds by currency and rate.
 */
#include "register/corte/CifrasCorte.h"

#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"

namespace zarvo {

double ImporteLineas(const FormatosCorte& f, const VentasCorteLeidas& datos, const VentaCorte& venta) {
  double suma = 0;
  const double tipo = RedondearTipoCambio(venta.ValorTipoCambio);
  // At two decimals, two lines of 0.33 at rate 1.1 add up to 0.726 and give 0.73; converting and
  // rounding each line would give 0.72.
  for (double total : datos.Totales(venta.Id)) suma += f.Redondear(total) * tipo;
  // What the sale took in base currency is its lines converted once and
  // rounded: its listed figure, and what the cut's totals add up.
  return f.Redondear(suma);
}

namespace {

// Zero unless the sale has a charge with TipoPagoCreCon 1, the first of which decides. Payments
// are taken off only if that charge has ContienePagoVentaCredito: lines worth 500 with net
// payments of 200 leave 300, or 500 without the flag.
double CreditoPendiente(const FormatosCorte& f, const VentasCorteLeidas& datos, const VentaCorte& venta) {
  const std::span<const MovimientoCorte> movimientos = datos.Movimientos(venta.Id);
  const MovimientoCorte* credito = nullptr;
  for (const MovimientoCorte& m : movimientos)
    if (m.TipoMovimiento == MovimientoCorte::Clase::Cargo && m.TipoPagoCreCon == 1) {
      credito = &m;
      break;
    }
  if (!credito) return 0;
  double pagado = 0;
  if (credito->ContienePagoVentaCredito)
    for (const MovimientoCorte& m : movimientos)
      if (m.TipoMovimiento == MovimientoCorte::Clase::Pago) pagado += NetoPago(f, m);
  return ImporteLineas(f, datos, venta) - pagado;
}

}  // namespace

std::map<ClaveSkims, double> SkimsPorConcepto(const QList<SkimCorte>& skims, int idTipoSkim) {
  std::map<ClaveSkims, double> porClave;
  for (const SkimCorte& k : skims)
    if (k.IdTipoSkim == idTipoSkim)
      porClave[{k.Concepto, k.ClaveMoneda, RedondearTipoCambio(k.Tipo)}] += k.Importe;
  return porClave;
}

double ValorSkims(const FormatosCorte& f, const std::map<ClaveSkims, double>& skims) {
  double valor = 0;
  for (const auto& [clave, importe] : skims)
    valor += ValorEnMonedaBase(importe, std::get<2>(clave), f.MascaraNumero());
  return f.Redondear(valor);
}

double EfectivoDeVentas(const std::vector<PagoContado>& pagos) {
  double efectivo = 0;
  for (const PagoContado& p : pagos)
    if (p.Movimiento->TipoPago == kTipoPagoEfectivo) efectivo += p.Neto();
  return efectivo;
}

CajonEfectivo CajonDelCorte(const FormatosCorte& f, const std::vector<PagoContado>& pagos,
                            const QList<SkimCorte>& skims) {
  CajonEfectivo cajon(f.MascaraTexto());
  for (const PagoContado& p : pagos) {
    if (p.Movimiento->TipoPago != kTipoPagoEfectivo) continue;
    cajon.Agregar(p.Movimiento->ClaveMoneda, p.Movimiento->Tipo, p.Importe());
    // The payment goes in under its own currency and rate, while the change comes off in base
    // currency, hence two calls.
    cajon.QuitarCambio(p.Cambio());
  }
  for (const SkimCorte& k : skims) {
    if (k.IdTipoSkim == 2) cajon.Agregar(k.ClaveMoneda, k.Tipo, k.Importe);
    if (k.IdTipoSkim == 1) cajon.Agregar(k.ClaveMoneda, k.Tipo, -k.Importe);
  }
  return cajon;
}

CifrasCorte CalcularCifras(const CajaCorte& caja, const QList<VentaCorte>& ventas,
                           const VentasCorteLeidas& datos, const QList<SkimCorte>& skims,
                           double efectivoEntregado) {
  const FormatosCorte f(caja.Formatos);
  CifrasCorte c;
  c.EfectivoEntregado = f.Redondear(efectivoEntregado);
  for (const VentaCorte& v : ventas) {
    if (v.IdEstatus == kIdEstatusCancelado) {
      ++c.VentasCanceladas;
      c.ImporteCancelado += ImporteLineas(f, datos, v);
    } else if (v.IdEstatus != kIdEstatusAbierto) {
      // Open sales are in neither count, nor in the amounts.
      ++c.NumeroVentas;
      c.ImporteVentas += ImporteLineas(f, datos, v);
      c.CreditoPendiente += CreditoPendiente(f, datos, v);
    }
  }
  const std::vector<PagoContado> pagos = PagosContados(f, datos, ventas, 0);
  // Only cash payments with a positive Signo add to the change shown, whereas the drawer takes off
  // the change of every cash payment.
  for (const PagoContado& p : pagos)
    if (p.Movimiento->TipoPago == kTipoPagoEfectivo && p.Signo > 0) c.Cambio += p.CambioLeido;
  c.EfectivoVentas = EfectivoDeVentas(pagos);
  c.Depositos = ValorSkims(f, SkimsPorConcepto(skims, 2));
  c.Retiros = ValorSkims(f, SkimsPorConcepto(skims, 1));
  c.CantidadSkims = int(skims.size());
  // What the drawer holds to the cent, as the cash delivered is counted and
  // typed: a drawer counted exactly is neither short nor over.
  c.EfectivoFinal = CajonDelCorte(f, pagos, skims).Valor();
  return c;
}

}  // namespace zarvo
