#include "register/corte/CifrasCorte.h"

#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"

namespace zarvo {

double ImporteLineas(const FormatosCorte& f, const VentasCorteLeidas& datos, const VentaCorte& venta) {
  double suma = 0;
  const double tipo = f.Redondear(venta.ValorTipoCambio);
  for (double total : datos.Totales(venta.Id)) suma += f.Redondear(total) * tipo;
  return suma;
}

namespace {

// The sale's charge, 0 when it has none.
double CargoVenta(std::span<const MovimientoCorte> movimientos) {
  for (const MovimientoCorte& m : movimientos)
    if (m.TipoMovimiento == MovimientoCorte::Clase::Cargo && m.CargoPedidoNuevo) return m.Importe;
  return 0;
}

// A movement paying the whole charge in its own currency counts the charge
// (no rounding drift); a partial one counts what it brought.
bool PagaCargoCompleto(const FormatosCorte& f, double cargo, double importe, double tipo) {
  return f.Redondear(cargo / tipo) == importe;
}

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
  if (credito->ContienePagoVentaCredito) {
    const double cargo = credito->Importe;
    for (const MovimientoCorte& m : movimientos) {
      if (m.TipoMovimiento != MovimientoCorte::Clase::Pago) continue;
      const double tipo = f.Redondear(m.Tipo);
      const double importe = f.Redondear(m.Importe);
      pagado += PagaCargoCompleto(f, cargo, importe, tipo) ? cargo : importe * tipo;
    }
  }
  return ImporteLineas(f, datos, venta) - pagado;
}

}  // namespace

CifrasCorte CalcularCifras(const CajaCorte& caja, const QList<VentaCorte>& ventas,
                           const VentasCorteLeidas& datos, const QList<SkimCorte>& skims,
                           double efectivoEntregado) {
  const FormatosCorte f(caja.Formatos);
  CifrasCorte c;
  c.EfectivoEntregado = efectivoEntregado;
  for (const VentaCorte& v : ventas) {
    if (v.IdEstatus == kIdEstatusCancelado) {
      ++c.VentasCanceladas;
      c.ImporteCancelado += ImporteLineas(f, datos, v);
    } else if (v.IdEstatus != kIdEstatusAbierto) {
      ++c.NumeroVentas;
      c.ImporteVentas += ImporteLineas(f, datos, v);
      c.CreditoPendiente += CreditoPendiente(f, datos, v);
    }
    const std::span<const MovimientoCorte> movimientos = datos.Movimientos(v.Id);
    const double cargo = CargoVenta(movimientos);
    for (const MovimientoCorte& m : movimientos) {
      if (m.TipoPago != kTipoPagoEfectivo) continue;
      const CuentaPago cuenta = ContarPago(v, m, 0);
      if (cuenta == CuentaPago::Nada) continue;
      const double importe = f.Redondear(m.Importe);
      const double cambio = f.Redondear(m.Cambio);
      const double tipo = f.Redondear(m.Tipo);
      const double efectivo = PagaCargoCompleto(f, cargo, importe, tipo) ? cargo : importe * tipo - cambio;
      if (cuenta == CuentaPago::Devuelve) {
        c.EfectivoVentas -= efectivo;
        continue;
      }
      c.Cambio += cambio;
      c.EfectivoVentas += efectivo;
    }
  }
  for (const SkimCorte& k : skims) {
    if (k.IdTipoSkim == 1) c.Retiros += k.Importe * k.Tipo;
    if (k.IdTipoSkim == 2) c.Depositos += k.Importe * k.Tipo;
  }
  c.CantidadSkims = int(skims.size());
  c.EfectivoFinal = c.EfectivoVentas + c.Depositos - c.Retiros;
  return c;
}

}  // namespace zarvo
