#pragma once
// The cash cut of a sales register: the figures of what the register took
// since its previous cut, storing the cut, its ticket and the reads of the
// reprint. No widgets: the screens call these and print the lines returned.
//
// One snapshot drives a cut: TomarVentanaCorte fixes the window and the set
// of sales once, and the figures, the ticket and the stored rows all come
// from that set, so what prints is what is stored. The pieces: the data
// (DatosCorte.h), the reads (LecturasCorte.h), the figures (CifrasCorte.h),
// the ticket (TicketCorte.h) and the store (GuardadoCorte.h).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "register/corte/CifrasCorte.h"
#include "register/corte/DatosCorte.h"
#include "register/corte/GuardadoCorte.h"
#include "register/corte/LecturasCorte.h"
#include "register/corte/TicketCorte.h"

namespace zarvo {
namespace bd {
class Conexion;
}

// Refused: the register's previous cut was taken in this very second.
inline const QString kCorteEnElMismoSegundo = QStringLiteral(
    "Ya se hizo un corte de esta caja en este mismo segundo: espere un momento y vuelva a aceptar");

// The figures of the set with the cash typed as delivered.
CifrasCorte CalcularCifrasCorte(bd::Conexion& conexion, const CajaCorte& caja, const VentanaCorte& ventana,
                                double efectivoEntregado);

// Accepts a cut at ahora with the cash typed (empty: 0): snapshot, figures,
// ticket and store, all under one transaction (a savepoint inside the
// caller's). Realizado: the cut committed; print Ticket, then show Mensaje
// ("Corte realizado correctamente!"). SinRegistros: no sale and no skim to
// cut. Error: nothing was stored; show Mensaje and keep the modal open. The
// caller guards against a second press while this runs.
ResultadoCorte AceptarCorte(bd::Conexion& conexion, const CajaCorte& caja, const QString& efectivoEntregado,
                            const QDateTime& ahora);

// The cut ticket of datos as 40-column lines, read and composed; hoy is
// the date of the "Fecha" line.
QStringList ComponerTicketCorte(bd::Conexion& conexion, const CajaCorte& caja, const DatosTicketCorte& datos,
                                const QDate& hoy);

}  // namespace zarvo
