#pragma once

#include <QDate>

#include "core/records/EPedido.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The orders of a register and company with one status whose date lies
// from the first day at 00:00:00 up to the day after the last, oldest first.
// Throws on a store error.
APedido ObtenePedidosPorFechaHoraEstatus(bd::Conexion& conexion, int idEmpresa, int idEstatus, int idCaja,
                                         const QDate& inicio, const QDate& fin);

}  // namespace zarvo
