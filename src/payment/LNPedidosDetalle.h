#pragma once

#include "core/records/EPedidoDetalle.h"
#include "core/records/ERespuesta.h"

namespace zarvo {

// A line that could not be cancelled, in the cashier's words.
inline const QString kErrorBajaDetalle = QStringLiteral("Oucrrio un error al dar de baja el detalle.");

namespace bd {
class Conexion;
}

// The lines of an order in IdsPedidosDetalle. Failures are logged and said
// in the answer; nothing is shown.

// Inserts every line not yet stored (IdDetalleLocal 0) under the order,
// each with the taxes it carries. A line that fails is logged and the next
// one still tried; the answer is -1 when any failed, else its ValorRespuesta
// is the id of the last line inserted (the store's last id is a tax row's).
TRespuesta AgregarPedidoDetalle(bd::Conexion& conexion, const APedidoDetalle& detalle, int idPedido);

// Updates quantity, prices with the list rate they were priced at (a rate
// of 0 keeps the stored one), amounts, discount, remarks, base quantity and
// the taxes it carries of every stored line (IdDetalleLocal > 0) of the order; a line that is not
// the order's changes nothing and counts as failed, as for the insert.
TRespuesta ModificarPedidoDetalle(bd::Conexion& conexion, const APedidoDetalle& detalle, int idPedido);

// Every line of the order in table order, removed ones included; empty on
// error (logged). FactorConversion is the factor between the line's sale
// and base units, 1 when no conversion of the company matches; a unit or a
// conversion that cannot be read throws its LecturaFallida, never an order
// without lines.
APedidoDetalle ObtenerDetallesPedido(bd::Conexion& conexion, int idPedido);
// The same, for a caller that must not take a failure for "no lines": throws.
APedidoDetalle LeerDetallesPedido(bd::Conexion& conexion, int idPedido);
// The lines a sale shows: those not removed (Baja = 0).
APedidoDetalle ObtenerDetallesPedidoVigentes(bd::Conexion& conexion, int idPedido);

// Removes a line from its sale, keeping its row (Baja = 1).
TRespuesta BajaDetalle(bd::Conexion& conexion, int idDetalle);

}  // namespace zarvo
