#pragma once

// A manager's "Llegó" on a cut's header, a shift or a withdrawal or deposit
// comes with the id the manager found in the back office. The back office
// offers no read of these records, so the terminal cannot read the one
// under that id back as it does a sale's. What it can check it does: an id
// this store holds for another piece, or that a manager gave another piece
// of the list, is refused. The rest is the manager's: before the id is
// taken, the manager is shown what the back office's record must show, as
// it went from here, and confirms against it.

#include <QString>
#include <QStringList>

#include "sync/LNPorConfirmar.h"

namespace zarvo::bd {
class Conexion;
}

namespace zarvo::sync {

// The listed kinds whose typed id is checked here.
bool ComprobarIdCorte(TipoPorConfirmar tipo);

// Why the id cannot be the piece's (IdBackofficeAjeno, or the id refused
// under another cut or shift of this store); empty when it can. A store
// error throws.
QString IdCorteAjeno(bd::Conexion& conexion, const TPorConfirmar& pieza, int idBackoffice);

// What the back office's record must show for the piece, one figure a
// line: for a cut its register, date and time, user, sales and their
// count, cancelled ones and the forms of payment it sends; for a shift its
// register, opening and closing and its cut; for a withdrawal or deposit
// its amount, concept and time. A header sent before the terminal kept
// what it sent says so instead. A store error throws.
QStringList CifrasParaComparar(bd::Conexion& conexion, const TPorConfirmar& pieza);

// The question before the id is taken: the figures, and what the terminal
// cannot check.
QString PreguntaIdCorte(const TPorConfirmar& pieza, int idBackoffice, const QStringList& cifras);

}  // namespace zarvo::sync
