#pragma once
// The cash cut ticket as 40-column lines, from what was read for it: no
// store, no widgets. A change to its layout is a change here alone.

#include <QDate>
#include <QStringList>

#include "register/corte/DatosCorte.h"

namespace zarvo {

// The ticket of a new cut or of its reprint (datos.Reimpresion); hoy is the
// date of its "Fecha" line.
QStringList ComponerTicketCorte(const CajaCorte& caja, const DatosTicketCorte& datos,
                                const ContenidoTicketCorte& contenido, const QDate& hoy);

}  // namespace zarvo
