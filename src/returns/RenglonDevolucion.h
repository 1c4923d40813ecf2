#pragma once

#include <QString>

namespace zarvo {

// One row of the returns grid: a line the back office holds, with the
// values it was recorded with. Nothing is read back from cell text.
struct RenglonDevolucion {
  int IdDetalleDevolucion = 0;  // the back office's line id
  int IdDetallePedido = 0;      // IDPEdidoDetalle of the sale line
  int IdDetalleVenta = 0;       // IdsPedidosDetalle.ID; 0 for a line read back that no sale line here matches
  int IdProducto = 0;
  int IdAlmacen = 0;
  QString Codigo, Descripcion;
  double Cantidad = 0;        // recorded
  double PrecioUnitario = 0;  // sent
  double PorcDescuento = 0;   // the sale line's, or the edited one
  double Subtotal = 0;        // after every discount
  double Iva = 0, Ieps = 0;   // rounded
  int IdRazon = 0;
  QString Observaciones;
  // Credited less than its share of the sale line: a price or discount typed lower.
  bool Rebajado = false;
  double Importe() const { return Subtotal + Iva + Ieps; }
};

}  // namespace zarvo
