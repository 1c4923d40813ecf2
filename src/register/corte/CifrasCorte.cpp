#include "register/corte/CifrasCorte.h"

#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"

namespace zarvo {

double ImporteLineas(const FormatosCorte& f, const VentasCorteLeidas& datos, const VentaCorte& venta) {
  double suma = 0;
  const double tipo = RedondearTipoCambio(venta.ValorTipoCambio);
  for (double total : datos.Totales(venta.Id)) suma += f.Redondear(total) * tipo;
  // What the sale took in base currency is its lines converted once and
  // rounded: its listed figure, and what the cut's totals add up.
  return f.Redondear(suma);
}

namespace {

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
      ++c.NumeroVentas;
      c.ImporteVentas += ImporteLineas(f, datos, v);
      c.CreditoPendiente += CreditoPendiente(f, datos, v);
    }
  }
  for (const PagoContado& p : PagosContados(f, datos, ventas, 0)) {
    if (p.Movimiento->TipoPago != kTipoPagoEfectivo) continue;
    if (p.Signo > 0) c.Cambio += p.CambioLeido;
    c.EfectivoVentas += p.Neto();
  }
  for (const SkimCorte& k : skims) {
    const double valor = ValorEnMonedaBase(k.Importe, k.Tipo, f.MascaraNumero());
    if (k.IdTipoSkim == 1) c.Retiros += valor;
    if (k.IdTipoSkim == 2) c.Depositos += valor;
  }
  c.CantidadSkims = int(skims.size());
  // What the drawer holds to the cent, as the cash delivered is typed: a
  // drawer counted exactly is neither short nor over.
  c.EfectivoFinal = f.Redondear(c.EfectivoVentas + c.Depositos - c.Retiros);
  return c;
}

}  // namespace zarvo
