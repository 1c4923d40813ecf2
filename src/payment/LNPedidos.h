#pragma once

#include <QByteArray>
#include <QString>

#include "core/records/EPedido.h"
#include "core/records/ERespuesta.h"

namespace zarvo {

namespace bd {
class Conexion;
}

inline const QString kEstatusPedidoAbierto = QStringLiteral("ABIERTO");
inline const QString kEstatusPedidoPagado = QStringLiteral("PAGADO");

// The order headers of IdsPedidos. Each routine logs its failure and says it
// in its answer (IdRespuesta 0 on success); none shows a message.

// The id idsEstatusPedido gives to a status (ValorRespuesta); -1 when the
// status has no row.
TRespuesta ObtenerIdEstatusPedido(bd::Conexion& conexion, const QString& estatus);

// Inserts the header of a new order: date, customer, status, series and
// folio (a folio that is not a whole number is refused), register,
// warehouse, company, seller, currency, discount, remarks and the first
// photo; not sent, not pending, not in a cash cut; a fresh UUIDPedido that
// nothing changes afterwards. ValorRespuesta: the new row's ID.
TRespuesta InsertarPedido(bd::Conexion& conexion, const TPedido& pedido);

// The completion of an order by its ID (IdPedido): the second photo, the
// completion time and the global discount.
TRespuesta FinalizarPedido(bd::Conexion& conexion, const TPedido& pedido);

// The small fixed picture both photo columns of an order hold.
QByteArray FotoPedido();

}  // namespace zarvo
