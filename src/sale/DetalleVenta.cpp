/*
 * Keeps the promotion mark apart from the cashier's words within a line's remarks, and turns a
 * line into its stored record and back. The remarks are a single text, so MarcaPromocion has to
 * say whether a trailing mark is the terminal's; both methods that change them first take the bare
 * words from ObservacionesCapturadas, which keeps the terminal's mark from piling up. A line
 * rebuilt from its record gets code and description from the caller and has no ficha or computed
 * tax rows yet.
 */
#include "sale/DetalleVenta.h"

namespace zarvo {

namespace {

// Stored inside the remarks and matched exactly, so another wording would leave the marks of rows
// already stored unrecognised.
const QString kMarca = QStringLiteral("Promoción");
const QString kSeparador = QStringLiteral(", ");

// An empty side brings no separator, so a mark without remarks stands alone.
QString Unir(const QString& a, const QString& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return a + kSeparador + b;
}

// The mark as the terminal writes it: alone, or after the remarks.
bool TerminaEnMarca(const QString& texto) { return texto == kMarca || texto.endsWith(kSeparador + kMarca); }

}  // namespace

QString LineaVenta::ObservacionesCapturadas() const {
  if (!MarcaPromocion || !TerminaEnMarca(Observaciones)) return Observaciones;
  // The 2 is the length of kSeparador and must change with it. "Sin hielo, Promoción" has 20
  // characters; less 9 and 2, the 9 of "Sin hielo" remain.
  return Observaciones == kMarca ? QString() : Observaciones.left(Observaciones.size() - kMarca.size() - 2);
}

void LineaVenta::MarcarPromocion(bool aplicada) {
  // Runs before the flag changes, because ObservacionesCapturadas needs the old flag to know
  // whether there is a mark to strip.
  Observaciones = Unir(ObservacionesCapturadas(), aplicada ? kMarca : QString());
  MarcaPromocion = aplicada;
}

void LineaVenta::AgregarObservaciones(const QString& texto) {
  const bool marcada = MarcaPromocion;
  Observaciones = Unir(ObservacionesCapturadas(), texto);
  // Lowered before marking again: if the added text itself ends in the mark's word,
  // MarcarPromocion would otherwise strip it as the terminal's.
  MarcaPromocion = false;
  if (marcada) MarcarPromocion(true);
}

QString LineaVenta::EtiquetaExistencia() const {
  if (IdProdCapa > 0) return QStringLiteral("IdCapa: ") + QString::number(IdProdCapa);
  if (IdProdCaracteristica > 0) return QStringLiteral("IdCar: ") + QString::number(IdProdCaracteristica);
  return QStringLiteral("0");
}

TPedidoDetalle LineaVenta::ComoPedidoDetalle() const {
  TPedidoDetalle detalle;
  detalle.IdDetalleLocal = IdDetalleLocal;
  detalle.IdDetallePedido = IdDetallePedido;
  detalle.IdPedido = IdPedido;
  detalle.IdProducto = IdProducto;
  detalle.Cantidad = Cantidad;
  detalle.PrecioUnitario = PrecioUnitario;
  detalle.SubTotal = SubTotal;
  detalle.Total = Importe;
  detalle.ImporteDescuento = ImporteDescuento;
  // Stores the percentage in force: a promotion's 15 goes out even when 10 was entered on the
  // line.
  detalle.PorcentajeDescuento = PorcentajeLinea();
  detalle.Observaciones = Observaciones;
  detalle.IdPaquete = IdPaquete;
  detalle.IdProdCapa = IdProdCapa;
  detalle.IdProdCaracteristica = IdProdCaracteristica;
  detalle.PrecioUnitarioOriginal = PrecioUnitarioOriginal;
  detalle.ClaveUnidad = ClaveUnidad;
  detalle.CantidadBase = CantidadBase();
  detalle.ClaveUnidadBase = ClaveUnidadBase;
  detalle.FactorConversion = FactorConversion;
  detalle.ValorTipoCambioPrecio = ValorTipoCambioPrecio;
  detalle.PrecioTecleado = PrecioTecleado;
  detalle.MarcaPromocion = MarcaPromocion;
  detalle.Impuestos = ImpuestosAplicados;
  return detalle;
}

LineaVenta LineaVenta::DePedidoDetalle(const TPedidoDetalle& d, const QString& codigo,
                                       const QString& descripcion) {
  LineaVenta l;
  l.IdProducto = d.IdProducto;
  l.Codigo = codigo;
  l.Descripcion = descripcion;
  l.Cantidad = d.Cantidad;
  l.UsaUnidades = !d.ClaveUnidad.isEmpty();
  l.ClaveUnidad = d.ClaveUnidad;
  l.ClaveUnidadBase = d.ClaveUnidadBase;
  // Undoes CantidadBase(): 24 sale units stored with a base quantity of 2 give 12 per base unit.
  // Without a base quantity the factor is 1, which avoids dividing by zero.
  l.FactorConversion = d.CantidadBase > 0 ? d.Cantidad / d.CantidadBase : 1;
  l.PrecioUnitarioOriginal = d.PrecioUnitarioOriginal > 0 ? d.PrecioUnitarioOriginal : d.PrecioUnitario;
  l.ValorTipoCambioPrecio = d.ValorTipoCambioPrecio > 0 ? d.ValorTipoCambioPrecio : 1;
  l.PorcentajeDescuento = d.PorcentajeDescuento;
  l.DescuentoEditado = d.PorcentajeDescuento > 0;
  l.IdPaquete = d.IdPaquete;
  l.IdProdCapa = d.IdProdCapa;
  l.IdProdCaracteristica = d.IdProdCaracteristica;
  // Stored as they were shown. A row that does not say whose a trailing
  // mark is takes it for the terminal's.
  l.Observaciones = d.Observaciones;
  l.MarcaPromocion = d.MarcaPromocion.value_or(true) && TerminaEnMarca(d.Observaciones);
  // A stored line keeps the price it was stored with until a take-up tells
  // a list's price from a typed one.
  l.PrecioFijo = true;
  l.PrecioTecleado = d.PrecioTecleado;
  l.IdDetalleLocal = d.IdDetalleLocal;
  l.IdDetallePedido = d.IdDetallePedido;
  l.IdPedido = d.IdPedido;
  l.PrecioUnitario = d.PrecioUnitario;
  l.SubTotal = d.SubTotal;
  l.Importe = d.Total;
  // The record's totals give the broken-out taxes as one figure; their rows are not rebuilt here.
  l.Impuestos = d.Total - d.SubTotal;
  l.ImporteDescuento = d.ImporteDescuento;
  return l;
}

}  // namespace zarvo
