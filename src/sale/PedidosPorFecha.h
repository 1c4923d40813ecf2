#pragma once

#include <QDate>
#include <optional>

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

// The day a lookup of a register's sales opens on: today, or the day of
// its oldest open ("ABIERTO") order when that is earlier, so that a sale
// held before midnight is listed the morning after. Today when the store
// cannot be read (logged). hasta is always today.
struct DiasConsulta {
  QDate Desde;
  QDate Hasta;
};
DiasConsulta DiasConsultaVentas(bd::Conexion& conexion, int idEmpresa, int idCaja, const QDate& hoy);

}  // namespace zarvo
