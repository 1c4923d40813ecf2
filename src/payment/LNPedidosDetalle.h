#pragma once

#include "core/records/EPedidoDetalle.h"
#include "core/records/ERespuesta.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The lines of an order in IdsPedidosDetalle. Failures are logged and said
// in the answer; nothing is shown.

// Inserts every line not yet stored (IdDetalleLocal 0) under the order. A
// line that fails is logged and the next one still tried; the answer is -1
// when any failed.
TRespuesta AgregarPedidoDetalle(bd::Conexion& conexion, const APedidoDetalle& detalle, int idPedido);

}  // namespace zarvo
