#pragma once
// The cash cut's reads of the store: the fixed set of a cut and its rows,
// what its ticket prints, the reprint, the screen's figures and the user's
// register and settings for the cut.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "register/corte/DatosCorte.h"

namespace zarvo {
namespace bd {
class Conexion;
}

// The moment of the register's newest cut (its FechaHoraAplicaCorte), or
// 1 January 1900 when it has none. A store error throws.
QDateTime ObtenerFechaUltimoCorte(bd::Conexion& conexion, int idCaja);

// Whether the register holds a cut of that very second: the back office
// knows a cut by its register and moment, and would take a second one for it.
bool ExisteCorteEnElSegundo(bd::Conexion& conexion, int idCaja, const QDateTime& momento);

// The register's open shift (FechaCierre NULL), 0 when there is none. A
// store error throws: it never reads as "no shift".
int ObtenerIdTurnoAbierto(bd::Conexion& conexion, int idCaja);

// Whether a cut may start: true unless the company's setting
// "GenerarCorteCajaSiHayVentasAbiertas" is false (no row: true) and the
// register has an uncut open sale dated up to ahora. An unreadable setting
// throws.
bool ValidarVentasAbiertasCorte(bd::Conexion& conexion, const CajaCorte& caja, const QDateTime& ahora);

// The number of withdrawals and deposits of a shift.
int ContarSkimsTurno(bd::Conexion& conexion, int idTurno);

// Fixes a cut's set: the uncut paid and cancelled sales of the register and
// warehouse dated up to hasta (a sale held across a cut and paid later is
// included) and those still owing that hold a payment no cut has counted,
// the window starting at the previous cut, and the open shift.
VentanaCorte TomarVentanaCorte(bd::Conexion& conexion, const CajaCorte& caja, const QDateTime& hasta);

// The cut's sales go into a temporary table of the connection, where every
// statement over the sales tables starts (CROSS JOIN keeps it the outer
// loop): a cut reads its own sales' rows through their indexes and never
// the store's past. TomarVentanaCorte fills it; this fills it from a list.
void LlenarVentasCorte(bd::Conexion& conexion, const QList<VentaCorte>& ventas);

// The line totals and movements of the sales in the temporary table.
VentasCorteLeidas LeerVentasCorte(bd::Conexion& conexion);

// The withdrawals and deposits of a shift in the order stored; none for 0.
QList<SkimCorte> LeerSkimsTurno(bd::Conexion& conexion, int idTurno);

// Names of the register and its warehouse (empty when the register row is missing).
void LeerNombresCaja(bd::Conexion& conexion, int idCaja, QString& caja, QString& almacen);

// Adds to contenido (its sales and skims already read) the currency
// descriptions, the company's sellers and, with the detail of sales, the
// sold lines of the sales in the temporary table.
void CompletarContenidoTicketCorte(bd::Conexion& conexion, const CajaCorte& caja,
                                   const QList<VentaCorte>& ventas, ContenidoTicketCorte& contenido);

// Everything the ticket of datos prints besides its figures.
ContenidoTicketCorte CargarContenidoTicketCorte(bd::Conexion& conexion, const CajaCorte& caja,
                                                const DatosTicketCorte& datos);

// The sales a stored cut took in, each with its status at the cut: those it
// lists, then those still owing whose payments it counted (status 1).
QList<VentaCorte> LeerVentasDeCorte(bd::Conexion& conexion, int idCorte);

// A stored cut as its ticket prints it again: header figures from the
// header row, sales from the cut's list, the shift it closed. Throws when
// there is no such cut.
DatosTicketCorte LeerCorteParaReimpresion(bd::Conexion& conexion, const CajaCorte& caja, int idCorte);

// The register's cuts made from desde to hasta + 1 day at midnight (both
// dates included), newest first.
QList<CorteGuardado> ConsultarCortesCaja(bd::Conexion& conexion, int idCaja, const QDate& desde,
                                         const QDate& hasta);

// The cut screen's figures of the uncut sales dated up to hasta. The
// payment-type rows are what a cut taken at hasta counts per form, in base
// currency before change, a cancel's hand-back off its form; with
// soloPagadas the vouchers leave the cancelled sales' payments out.
PantallaCorte CargarPantallaCorte(bd::Conexion& conexion, const CajaCorte& caja, const QDateTime& hasta,
                                  bool soloPagadas);

// What is pending since the last cut: the screen at ahora, paid filter on.
PantallaCorte ConsultarCortesPendientes(bd::Conexion& conexion, const CajaCorte& caja,
                                        const QDateTime& ahora);

// Whether the user's settings ask for the detail of sales on the cut
// ticket ("DetallesCorteCaja" is "true").
bool LeerDetalleVentasCorte(bd::Conexion& conexion, const QString& usuarioLogin);

// The register and warehouse (IdCaja, IdAlmacen; 0 when none) of the user's
// register number; with several rows the last one read wins.
CajaCorte LeerCajaDelUsuario(bd::Conexion& conexion, const QString& usuarioLogin);

}  // namespace zarvo
