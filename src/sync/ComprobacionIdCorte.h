#pragma once

// A manager's "Llegó" on a cut's header, a shift or a withdrawal or deposit
// comes with the id the manager found in the back office. The back office
// offers no read of these records, so the terminal cannot read the one
// under that id back as it does a sale's. What it can check it does
// (IdBackofficeAjeno, on every answer). The rest is the manager's: before
// the id is taken, the manager is shown what the back office's record must
// hold, as it went from here, and confirms against it.

#include <QString>
#include <QStringList>

#include "sync/LNPorConfirmar.h"

namespace zarvo::bd {
class Conexion;
}

namespace zarvo::sync {

// The listed kinds whose typed id is compared this way.
bool ComprobarIdCorte(TipoPorConfirmar tipo);

// What a manager compares the back office's record with.
struct CifrasId {
  // One field of the record a line, as the request kept with the piece's
  // mark sent it: for a cut its register, dates, user, sales and their
  // count and cancelled ones; for a shift its register, opening and closing
  // and its cut's back-office id; for a withdrawal or deposit its amount,
  // currency and rate, concept, time, register and its shift's back-office
  // id. Empty when nothing was kept (a piece sent by an older version).
  QStringList Cifras;
  // Nothing kept: that, in words. A cut: the forms of payment it sends
  // after its header, which that record cannot hold yet; else empty.
  QString Nota;
};

// A store error throws.
CifrasId CifrasParaComparar(bd::Conexion& conexion, const TPorConfirmar& pieza);

// The question before the id is taken: the figures, what is not to be
// compared, and what the terminal cannot check.
QString PreguntaIdCorte(const TPorConfirmar& pieza, int idBackoffice, const CifrasId& cifras);

}  // namespace zarvo::sync
