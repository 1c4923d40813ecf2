/*
 * Groups the rows read for a cut by sale and decides which payments count and with what sign. Two
 * vectors hold the rows of all the sales, and tramos_ keeps each sale's range in them, returned as
 * a span without copying. PagosContados walks those ranges, asks ContarPago about each movement
 * and reads the cash of those that count. Spans and the pointers in its result refer to the
 * containers passed in, so adding rows or destroying a container invalidates them.
 */
#include "register/corte/DatosCorte.h"

#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"

namespace zarvo {

void VentasCorteLeidas::AgregarLinea(int idVenta, double total) {
  Tramo& t = tramos_[idVenta];
  // An end of 0 means no line yet, since the first push makes it at least 1. The range only
  // stretches: two lines of one sale give [0, 2), and another sale's line between them would fall
  // inside it.
  if (t.FinLineas == 0) t.Lineas = int(totales_.size());
  totales_.push_back(total);
  t.FinLineas = int(totales_.size());
}

void VentasCorteLeidas::AgregarMovimiento(MovimientoCorte movimiento) {
  Tramo& t = tramos_[movimiento.IdVenta];
  if (t.FinMovimientos == 0) t.Movimientos = int(movimientos_.size());
  movimientos_.push_back(std::move(movimiento));
  t.FinMovimientos = int(movimientos_.size());
}

std::span<const double> VentasCorteLeidas::Totales(int idVenta) const {
  // value() returns a default Tramo for an unknown sale without inserting it, so the span is
  // empty.
  const Tramo t = tramos_.value(idVenta);
  return {totales_.data() + t.Lineas, size_t(t.FinLineas - t.Lineas)};
}

CuentaPago ContarPago(const VentaCorte& venta, const MovimientoCorte& movimiento, int idCorte) {
  if (movimiento.TipoMovimiento != MovimientoCorte::Clase::Pago) return CuentaPago::Nada;
  switch (venta.IdEstatus) {
    case kIdEstatusAbierto:
      // With idCorte 0 this takes the payments no cut has marked; with 7, those marked 7.
      return movimiento.IdCorteCaja == idCorte ? CuentaPago::Suma : CuentaPago::Nada;
    case kIdEstatusCancelado:
      return movimiento.IdCorteCaja != 0 ? CuentaPago::Devuelve : CuentaPago::Nada;
    default:
      return movimiento.IdCorteCaja == 0 ? CuentaPago::Suma : CuentaPago::Nada;
  }
}

double NetoPago(const FormatosCorte& f, const MovimientoCorte& m) {
  return LeerEfectivo(m.Importe, m.Tipo, m.Cambio, f.MascaraNumero()).Neto();
}

std::vector<PagoContado> PagosContados(const FormatosCorte& f, const VentasCorteLeidas& leidas,
                                       const QList<VentaCorte>& ventas, int idCorte) {
  std::vector<PagoContado> pagos;
  for (const VentaCorte& v : ventas)
    for (const MovimientoCorte& m : leidas.Movimientos(v.Id)) {
      const CuentaPago cuenta = ContarPago(v, m, idCorte);
      if (cuenta == CuentaPago::Nada) continue;
      const EfectivoLeido e = LeerEfectivo(m.Importe, m.Tipo, m.Cambio, f.MascaraNumero());
      pagos.push_back({&v, &m, cuenta == CuentaPago::Suma ? 1 : -1, e.Importe, e.Cambio, e.Neto()});
    }
  return pagos;
}

std::span<const MovimientoCorte> VentasCorteLeidas::Movimientos(int idVenta) const {
  const Tramo t = tramos_.value(idVenta);
  return {movimientos_.data() + t.Movimientos, size_t(t.FinMovimientos - t.Movimientos)};
}

}  // namespace zarvo
