/*
 * Gives a sale read back from the store its tax breakdown and its currency, taking what was stored
 * with it first and falling back on the catalogue or the company's own currency where nothing was.
 */
#include "sale/ui/VentaGuardadaPantalla.h"

#include "core/Sesion.h"
#include "core/store/BaseDatos.h"
#include "payment/LNImpuestosDetalles.h"
#include "payment/LNMonedas.h"
#include "sale/CatalogoVenta.h"
#include "sale/ImpuestosVenta.h"
#include "sale/Venta.h"
#include "sale/ui/PuertosPaginaVenta.h"

namespace zarvo {

AImpuestoVenta DesgloseVentaGuardada(bd::Conexion& conexion, CatalogoVenta& catalogo, int idVenta,
                                     const APedidoDetalle& lineas, bool clienteDesglosa, double tipoCambio,
                                     const QString& formatoNumero) {
  AImpuestoVenta desglose;
  for (const TImpuestoDetalle& i : LeerImpuestosDetalle(conexion, idVenta))
    desglose.append({i.Nombre, i.Nombre, i.Impuesto});
  if (!desglose.isEmpty()) return desglose;

  DetalleVenta calculadas;
  // A rate of 0 or less counts as 1.
  const double tipo = tipoCambio > 0 ? tipoCambio : 1;
  for (const TPedidoDetalle& d : lineas) {
    LineaImpuestos linea;
    linea.IdProducto = d.IdProducto;
    linea.Cantidad = d.Cantidad;
    // Units per base unit: 24 sold with a base quantity of 2 give 12. A base of 0 gives 1 instead
    // of a division by zero.
    linea.FactorConversion = d.CantidadBase > 0 ? d.Cantidad / d.CantidadBase : 1;
    linea.PrecioUnitario = d.PrecioUnitario;
    linea.Importe = d.SubTotal;
    const auto impuestos =
        CalcularImpuestosLinea(catalogo, linea, clienteDesglosa, formatoNumero, [tipo] { return tipo; });
    // A line whose taxes cannot be computed adds nothing to the sum.
    if (!impuestos) continue;
    LineaVenta l;
    l.ImpuestosLinea = impuestos->Desglose;
    calculadas.append(std::move(l));
  }
  return SumarDesglose(calculadas, formatoNumero);
}

namespace ui {

void AplicarMonedaGuardada(Venta& venta, EncabezadoVenta& encabezado, bd::Conexion& conexion,
                           const Sesion& sesion, const QString& claveMoneda, double tipoCambio) {
  const int idMoneda =
      claveMoneda.isEmpty() ? 0 : ObtenerIdMonedaPorClave(conexion, claveMoneda, sesion.IdEmpresaActual);
  TMoneda moneda;
  if (idMoneda > 0 && idMoneda != sesion.IdMonedaEmpresa)
    moneda = Obte4nerMonedaPorIdMoneda(conexion, idMoneda, sesion.IdEmpresaActual);
  // When the lookup was skipped or found nothing, the id alone is kept.
  if (moneda.IdMoneda <= 0) moneda.IdMoneda = idMoneda;
  venta.EstablecerMonedaVenta(moneda);
  // The stored rate goes on after the currency it belongs to, and before the header is drawn.
  if (venta.IdMonedaVenta() != sesion.IdMonedaEmpresa && tipoCambio > 0)
    venta.AceptarTipoCambioVenta(venta.IdTipoCambioVenta(), tipoCambio);
  encabezado.MostrarMonedaVenta();
}

}  // namespace ui
}  // namespace zarvo
