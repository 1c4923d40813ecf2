#pragma once

#include <QDateTime>
#include <QString>

#include "sync/ContextoDescarga.h"

namespace zarvo::sync {

class PantallaSincronizacion;

struct ResultadoDescarga {
  // The run was committed (or, nested, released into its caller's transaction).
  bool Exito = false;
  // What the login reads: set whenever the run did not end well.
  bool ErrorDescargaCatalogo = true;
  // The failure's text as shown and logged; empty when a failed answer
  // stopped the run (the step showed its own message, if any).
  QString Mensaje;
};

// Refreshes every catalogue of the local store from the back office in one
// run: full mode (completa) at the first login inserts every row; the
// incremental mode of the manual synchronisation updates what it finds by
// the back office's id and asks for products, taxes and customers changed
// since the last synchronisation (minus five minutes). Runs on the calling
// worker with its own connection, in one transaction (a savepoint when the
// caller holds one): a failed answer that stops the run, an exception or a
// failed delete rolls all of it back. A good run records its start as the
// last-synchronisation date. ControlBloqueo is "1" while it runs and "0"
// afterwards unless the caller's own synchronisation holds it. Never throws.
ResultadoDescarga ActualizaBaseCompleta(bd::Conexion& conexion, const ParametrosDescarga& parametros,
                                        PantallaSincronizacion& pantalla, bool completa);

// The same run, leaving its failure's message to the caller (in the
// result), for a caller whose own transaction is still open: the message is
// then shown once that transaction is rolled back too.
ResultadoDescarga ActualizaBaseCompletaSinAviso(bd::Conexion& conexion, const ParametrosDescarga& parametros,
                                                PantallaSincronizacion& pantalla, bool completa);

}  // namespace zarvo::sync
