#include "sale/DetalleVenta.h"

namespace zarvo {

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
  return detalle;
}

}  // namespace zarvo
