#pragma once

#include <QList>
#include <QString>

#include "core/records/EImpuestoProducto.h"
#include "sale/CatalogoVenta.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The taxes of the products (idsProductosImpuestos, any company). A store
// failure is logged and thrown as a LecturaFallida: an empty list would price
// the line without its taxes.

// Every tax row of the product, by Orden.
AProductoImpuesto ObtenerProductosImpuestosPorIdProducto(bd::Conexion& conexion, int idProducto);

// The distinct taxes of one group (kAfectaSubTotal or kNoAfectaSubTotal) in
// the order they apply: Orden ascending, then the newest row first.
QList<ImpuestoLinea> ObtenerImpuestosLineaPorAplicarEn(bd::Conexion& conexion, int idProducto,
                                                       const QString& aplicarEn);

// Whether the customer asks for broken-out taxes; false for an unknown
// customer or a value that is no flag (logged). A store failure throws a
// LecturaFallida: it must not be taken for "no".
bool ObtenerDesglosarImpuestosCliente(bd::Conexion& conexion, int idCliente);

}  // namespace zarvo
