#pragma once

#include <QString>

#include "core/records/EPedidoDetalle.h"
#include "sale/DetalleVenta.h"

namespace zarvo {

class CatalogoVenta;
class Venta;
struct Sesion;

namespace bd {
class Conexion;
}

// The tax lines of a stored sale: the breakdown stored with it, so the
// screen agrees with its tickets; a sale stored without one gets its lines'
// taxes computed again, a quota at the rate stored with the sale.
AImpuestoVenta DesgloseVentaGuardada(bd::Conexion& conexion, CatalogoVenta& catalogo, int idVenta,
                                     const APedidoDetalle& lineas, bool clienteDesglosa, double tipoCambio,
                                     const QString& formatoNumero);

namespace ui {

class EncabezadoVenta;

// Puts a stored order's currency on the sale at the rate stored with it,
// not today's: a sale taken up or shown days later keeps its amounts.
void AplicarMonedaGuardada(Venta& venta, EncabezadoVenta& encabezado, bd::Conexion& conexion,
                           const Sesion& sesion, const QString& claveMoneda, double tipoCambio);

}  // namespace ui
}  // namespace zarvo
