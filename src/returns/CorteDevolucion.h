#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

#include "backoffice/wsCortesCajaDevoluciones.h"
#include "backoffice/wsDetalleCorteCajaDevolucion.h"
#include "payment/CargaTicket.h"
#include "returns/LNDevoluciones.h"

namespace zarvo {

class PuertoDevoluciones;

// A return of a recorded cut whose link or flag the back office did not
// accept: the next cut of its warehouse and seller settles it under that
// cut and leaves it out of its own figures.
struct EnlaceCorteDevolucion {
  int IdDevolucion = 0;
  int IdCorte = 0;
  int IdAlmacen = 0, IdVendedor = 0;
};

// What a cut needs from the store, gathered on the main thread.
struct SolicitudCorteDevolucion {
  ContextoDevolucion Contexto;
  int IdAlmacen = 0;  // the returns register's
  QString Almacen;    // its name, for the ticket
  int IdVendedor = 0;
  int IdEstatusTerminada = 0;
  int IdEstatusCancelada = 0;
  // The sales register, or the returns register for a returns-only user.
  int IdCaja = 0;
  QString Caja;
  int IdUsuarioRealizaCorte = 0;
  QString Usuario;  // login user, trimmed
  QDateTime Ahora;
  // Owed by earlier cuts, from the store.
  QList<EnlaceCorteDevolucion> EnlacesDebidos;
};

// Gathers the cut's values. Messages: no returns register "No cuenta con
// caja de devoluciones asignada"; a missing "TERMINADA" or "CANCELADA"
// status "No se encontró el estatus <X> de las devoluciones"; a register
// user id that is no number "El usuario vendedor de la caja no es válido".
// Throws bd::ErrorBD.
std::variant<SolicitudCorteDevolucion, QString> PrepararCorteDevolucion(bd::Conexion& conexion,
                                                                        const ContextoDevolucion& contexto,
                                                                        const QDateTime& ahora);

// The figures of a cut or of a recorded one, as its ticket shows them.
struct DatosTicketCorteDevolucion {
  bool Reimpresion = false;
  int IdCorte = 0;
  QString FechaCorte;  // dd/MM/yyyy
  QString Usuario, Caja, Almacen;
  QString ImporteTotal, ImporteCancelado;  // money without blanks
  double CantidadDevoluciones = 0, CantidadCanceladas = 0;
  QDateTime Ahora;
};

struct ResultadoCorteDevolucion {
  bool Realizado = false;
  int IdCorte = 0;
  bool Adoptado = false;  // the cut's answer was lost; the recorded cut was found
  double ImporteTotal = 0, ImporteTotalCancelado = 0;
  int CantidadDevoluciones = 0, CantidadDevolucionesCanceladas = 0;
  // Shown in order: each refused link or flag, then the end
  // ("No se encontraron registros", "Corte Caja realizado con éxito", the
  // refusal or the failure).
  QStringList Mensajes;
  TicketGenerado Ticket;
  // For the store: links this cut left owed, and returns whose owed link
  // and flag are now accepted.
  QList<EnlaceCorteDevolucion> EnlacesDebidos;
  QList<int> EnlacesSaldados;
};

// Takes the cut, on a worker: first the links and flags owed by earlier
// cuts (each cut's links read back, so a link is never sent twice); then
// today's finished and cancelled returns without a cut, less those owed;
// the header (a lost answer is looked up among the day's recorded cuts and
// adopted, never sent again); each return linked, then flagged only after
// its link was accepted; the ticket of what the cut holds, with the paper
// cut and no drawer. Failures are logged with class, context and message.
ResultadoCorteDevolucion RealizarCorteDevolucion(PuertoDevoluciones& puerto,
                                                 const SolicitudCorteDevolucion& solicitud);

// Keeps in the store what the cut left owed and forgets what it settled.
// Throws bd::ErrorBD.
void GuardarEnlacesCorteDevolucion(bd::Conexion& conexion, const ResultadoCorteDevolucion& resultado);

// The cut ticket: asks for the cut's lines (finished, then cancelled). Throws
// when the back office does not answer.
TicketGenerado GenerarTicketCorteDevolucion(PuertoDevoluciones& puerto,
                                            const DatosTicketCorteDevolucion& datos,
                                            const ContextoDevolucion& contexto);

// The cut ticket's lines from the figures and the two line lists.
QStringList ComponerTicketCorteDevolucion(
    const DatosTicketCorteDevolucion& datos, const ContextoDevolucion& contexto,
    const QList<backoffice::clDetalleCorteCajaDevolucionConDetDevolucion>& terminadas,
    const QList<backoffice::clDetalleCorteCajaDevolucionConDetDevolucion>& canceladas);

// The recorded cuts between two dates (both sent at 00:00); empty on a
// refusal. Throws when no answer came.
QList<backoffice::clCorteCajaDevolucion> ConsultarCortesDevolucion(PuertoDevoluciones& puerto,
                                                                   const QDate& desde, const QDate& hasta);

// The cells of a recorded cut in `strgrdHistorialCortesCajaDev` (14 columns:
// date, user, warehouse, register, total, cancelled, then hidden id and counts).
QStringList CeldasCorteDevolucion(const backoffice::clCorteCajaDevolucion& corte,
                                  const ContextoDevolucion& contexto);

// The reprint of a recorded cut (today on "Fecha: ", the cut's own date on "Fecha Corte: ").
DatosTicketCorteDevolucion DatosReimpresionCorte(const backoffice::clCorteCajaDevolucion& corte,
                                                 const ContextoDevolucion& contexto, const QDateTime& ahora);

}  // namespace zarvo
