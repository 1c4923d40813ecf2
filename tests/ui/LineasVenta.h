#pragma once

// A sale's lines as "product x quantity": the ticket's on screen, and the
// stored order's not removed, to compare one with the other.

#include <QStringList>

#include "payment/LNPedidosDetalle.h"
#include "sale/Venta.h"

namespace zarvo::pruebas {

inline QStringList LineasEnPantalla(const Venta& venta) {
  QStringList lineas;
  for (const LineaVenta& l : venta.Detalle())
    lineas << QStringLiteral("%1x%2").arg(l.IdProducto).arg(l.Cantidad);
  return lineas;
}

inline QStringList LineasVigentes(bd::Conexion& bd, int idPedido) {
  QStringList lineas;
  for (const TPedidoDetalle& d : ObtenerDetallesPedidoVigentes(bd, idPedido))
    lineas << QStringLiteral("%1x%2").arg(d.IdProducto).arg(d.Cantidad);
  return lineas;
}

}  // namespace zarvo::pruebas
