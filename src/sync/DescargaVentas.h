#pragma once

// The sales download: brings the local sales in line with the sales the
// back office holds for the user's synchronisation period. Sales already
// known by their back-office id get its status, amounts and cut flag; a
// sale of one of this terminal's registers that is missing is linked to the
// local sale with its series and folio, or added, and its lines follow.
// Sent sales already cut and older than the period are purged first.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "sync/ContextoDescarga.h"

namespace zarvo::sync {

struct OpcionesDescargaVentas {
  // The company's number mask; a line's subtotal and total are kept as it
  // rounds them.
  QString formatoNumero = QStringLiteral("#,##0.00");
  // The clock of the sent and cancellation marks.
  std::function<QDateTime()> ahora = [] { return QDateTime::currentDateTime(); };
  // What the run's upload sent to each sale (its local ID) before this
  // download: a cancel found on one of them names it for a manager.
  const QHash<int, QStringList>* enviadoEnCorrida = nullptr;
};

// Everything is asked for first (the sales, then the lines of those that
// are new here); the purge and every write then run in one transaction, so
// a failure leaves both tables as they were. A failure is logged and clears
// `sincronizacionCorrecta`; false then. An answer without sales is logged,
// purges and returns true. Never throws.
bool ObtenerProductosSincronizacion(ContextoDescarga& c, std::atomic<bool>& sincronizacionCorrecta,
                                    const OpcionesDescargaVentas& opciones = {});

// The company of a register of this terminal; 0 when it has none.
int ObtenerIdEmpresaPorCaja(bd::Conexion& conexion, int idCaja);

// Deletes the sent and cut sales dated before `inicio`, with their lines.
void PurgarVentasEnviadas(bd::Conexion& conexion, const QDate& inicio);

}  // namespace zarvo::sync
