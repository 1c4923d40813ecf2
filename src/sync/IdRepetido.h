#pragma once

// A back office restored from a copy, or replaced at the same address,
// hands out again ids this terminal already holds. A back-office id is one
// local sale's only: an answer naming an id another sale here holds is not
// taken (the sale waits for a manager, its header in doubt), and a record of
// the back office changes a local sale only when it carries that sale's
// series, folio and register.

#include <QDateTime>
#include <QString>

#include "backoffice/wsComercial.h"
#include "payment/EstadoEnvioVenta.h"

namespace zarvo::bd {
class Conexion;
}

namespace zarvo::sync {

// The order number of the sale here, other than `idPedido`, that holds the
// back-office id; empty when none does. A store error throws.
QString VentaConIdWeb(bd::Conexion& conexion, int idPedidoWeb, int idPedido);

// Why a sale answered with an id another sale here holds waits for a manager.
QString MotivoIdRepetido(int idPedidoWeb, const QString& otraVenta);

// The record carries the local sale's series, folio and register.
bool MismasSenas(const backoffice::clPedidoComercial& registro, const QString& serie, const QString& folio,
                 int idCaja);

// The sale's next whole state once its header was answered with an id
// another sale here holds: unlinked, its header in doubt from its first
// loss (`perdida`; from `ahora` when none is known), listed for a manager
// with `motivo`. A manager answers with its id, one no other sale holds, or
// that it did not arrive. Pure.
EstadoEnvioVenta TrasIdRepetido(const EstadoEnvioVenta& estado, const QDateTime& perdida,
                                const QDateTime& ahora, const QString& motivo);

}  // namespace zarvo::sync
