#pragma once

// The writes whose answer was lost and that the back office offers no read
// of: each keeps its in-flight mark and is never sent again until a manager,
// having looked at the back office, says whether it arrived; so does a cut
// whose sale is gone from the store. This module lists them and records
// that decision; the uploads then go on from it.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/modules/LNControl.h"
#include "core/records/EPedido.h"
#include "sync/IdTecleado.h"

namespace zarvo::bd {
class Conexion;
}

namespace zarvo::sync {

// CorteSinVenta: a cut's unsent rows of a sale no longer in the store
// (purged by an earlier version before its cut went): that sale's part of
// the cut can never be sent, and the cut waits on it. Venta: a sale with a
// payment or line in doubt that its read-back has not settled; one row per
// write when several are. VentaCancelada: a sale cancelled on this terminal
// that the back office holds, or may: the answer is noted and nothing of it
// is sent on its strength. OtraVenta: a sale whose header was answered a
// duplicate of another sale the back office holds under its series and
// folio: nothing goes to that sale, nor is its header sent again; a
// manager notes that it did not arrive (it stays here, noted, never sent,
// and the cut that waited for it goes as printed). VentaIndistinta: the
// same, where nothing tells that sale from this one (its moment as written
// back cannot, and it holds none of its payments and lines): a manager may
// also say it arrived, with its back-office id. EncabezadoVenta: a sale whose
// header's answer was lost and whose back office answers no read of it: a
// manager says whether it arrived, with its back-office id, and a read that
// answers meanwhile settles it as usual. CanceladaTrasCorte: a sale a cut
// counted paid, cancelled since (by the back office or on this terminal):
// the cut goes up as it was printed, and a manager squares the two; either
// answer notes it as reviewed. TurnoCorteAjeno: a shift the back office
// took under the cut id a manager typed and then refused for that cut: it
// is there under a wrong cut and is never sent again (that would make a
// second shift); a manager puts it right there and answers "llegó".
enum class TipoPorConfirmar {
  Posteo,
  Venta,
  VentaCancelada,
  OtraVenta,
  VentaIndistinta,
  EncabezadoVenta,
  EncabezadoCorte,
  CorteSinVenta,
  CanceladaTrasCorte,
  FormaPagoCorte,
  DetalleCorte,
  Turno,
  Skim,
  TurnoCorteAjeno
};

struct TPorConfirmar {
  TipoPorConfirmar Tipo = TipoPorConfirmar::Posteo;
  // The row that carries the mark: the sale (posting, sale), the cut
  // (header, form, detail), the shift or the skim, by its local id; the
  // cut's list row of a sale cancelled after it.
  int Id = 0;
  int IdPedido = 0;     // form, detail, lost or cancelled sale: the sale in the cut
  QString NumeroOrden;  // and its order number
  QString ClaveForma;   // form: its key among the cut's marks
  // What it is, in the words of the run's end message.
  QString Descripcion;
  QString Caja;
  QDateTime Fecha;
  // A sale or posting: its charge, else its live lines; none for a shift.
  // A cut's form: the amount its request carried.
  std::optional<double> Importe;
  // A cut's form: what its request carried, as kept when it went (or that
  // nothing was kept); a sale's payment: its call, as its row holds it.
  QString Enviado;
  // When its mark was set; invalid for a mark older than its stamp.
  QDateTime Desde;
  // Sale: its payments (IdMovtoVenta) and lines (ID) in flight when listed;
  // an answer is about those rows only.
  QList<int> PagosEnCurso;
  QList<int> LineasEnCurso;
  // Header, shift or sale cancelled after its cut: its cut; a header's or
  // shift's bare name, and the state of its id (came back when the back
  // office refused the id a manager typed).
  int IdCorte = 0;
  QString Nombre;
  IdPieza IdBackoffice;
  // VentaCancelada: the back office cancelled it, not this terminal.
  bool CanceladaEnBackoffice = false;
};

// Everything waiting on a lost answer, of every company in the store, in
// the order: postings, sales, sales cancelled, sales another sale stands
// for, sales one the back office holds cannot be told from, sales' headers
// no read settles, cut headers, cuts' lost sales, sales
// cancelled after their cut, forms, details, shifts, skims, shifts under a
// refused cut id. A store error throws: an empty list means nothing waits.
QList<TPorConfirmar> ObtenerPorConfirmar(bd::Conexion& conexion);

// A sale's name in the list and in the run's end message, with the payments
// and lines whose arrival is unknown.
QString NombreVentaEnCurso(bd::Conexion& conexion, int idPedido);
// The sales of the company waiting on a manager, by that name.
QStringList VentasPorConfirmar(bd::Conexion& conexion, int idEmpresa);
// The sales of the company with a write in doubt, waiting on their
// read-back (or, for a header, on the wait after its loss).
QStringList VentasEnDuda(bd::Conexion& conexion, int idEmpresa);

// Lists for a manager every sale of the company cancelled on this terminal
// that the back office holds (an older version sent or linked it after the
// cancel), unless a manager was told already. A store error throws.
void ListarCanceladasEnBackoffice(bd::Conexion& conexion, int idEmpresa);

// A cut's sale gone from the store: the cut's name while it waits, with
// what the back office's cut will lack and its amount (the sale's part of
// the cut); and that lack alone, named once the cut went without it. Its
// forms go from its stored payments when there are any; its detail needs
// the sale's back-office id, gone with it.
QString NombreCorteSinVenta(bd::Conexion& conexion, int idCorte, const QString& orden, double total);
QString FaltaCorteSinVenta(bd::Conexion& conexion, int idCorte, const QString& orden, double total);

// The company's sales cancelled after a cut that counted them paid, not
// told yet: each is written to the exceptions log and kept as told (it
// stays in the list until a manager answers), and its name is returned for
// the run's end message. The cut goes up as it was printed: the sale among
// its sales, its forms of payment without the cancel's reversal, and its
// detail as paid; one cancelled here before it ever went has no id at the
// back office, so its detail cannot go. A store error throws.
QStringList AvisarCanceladasTrasCorte(bd::Conexion& conexion, int idEmpresa);

// The shift went to the back office under idCorteRechazado, the id a
// manager typed for its cut, which the back office then refused for the
// cut: listed (TurnoCorteAjeno) until a manager answers.
void MarcarTurnoCorteAjeno(bd::Conexion& conexion, int idTurno, int idCorteRechazado);

// The header or shift of the list, to its typed id's unit.
PiezaConId PiezaDe(TipoPorConfirmar tipo);
// A header or shift the back office refused under the id a manager typed.
bool Devuelta(const TPorConfirmar& pieza);

// The listed kinds whose id a manager types for a sale: it is read back
// first (ComprobacionIdVenta.h).
bool ComprobarIdVenta(TipoPorConfirmar tipo);

// A cut header or a shift counts as sent only with its back-office id (its
// shift and skims are sent with it), and a skim and a sale's header are
// known sent by their own.
bool PideIdBackoffice(TipoPorConfirmar tipo);

// The id typed by the manager: a whole number above zero, else none.
std::optional<int> LeerIdBackoffice(const QString& texto);
// A whole number above zero too large to be an id.
bool IdDemasiadoGrande(const QString& texto);

// Why the id cannot be the piece's: it is the back-office id of another
// cut, shift, skim or sale (of the piece's kind) held here, the cut's id
// another cut's shift went under or the shift's id another shift's skims
// went under, or the id a manager gave another cut or shift that the back
// office refused; empty when it can. The id whose refusal brought the
// piece back may be typed again (PreguntaIdRechazado asks first).
// ResolverPorConfirmar checks it with the answer. A store error throws.
QString IdBackofficeAjeno(bd::Conexion& conexion, const TPorConfirmar& pieza, int idBackoffice);

// Why the piece cannot be said not to arrive (it cannot be sent again);
// empty when it can.
QString SinReenvio(const TPorConfirmar& pieza);

// Why that answer (llego) cannot be given on the piece: what the terminal
// does with it; empty when it can.
QString SinRespuesta(const TPorConfirmar& pieza, bool llego);

// The manager's decision on one piece, written to the operation log with
// the manager's name. llego: it counts as sent (with idBackoffice where
// PideIdBackoffice) and what waited on it goes next run; a header's or
// shift's id is kept as typed (IdTecleado.h) until the back office takes a
// piece sent under it, and any refusal before that brings it back.
// Otherwise its mark is cleared and the next run sends it. False when it no longer waits
// (settled meanwhile): nothing changes. A missing id, an id that
// IdBackofficeAjeno refuses, a "no llegó" that SinReenvio refuses, an answer
// SinRespuesta refuses or a store error throws. Its statements are one transaction.
// A sale's "llegó" with its id (ComprobarIdVenta) throws: LlegoConIdVenta reads it back first.
bool ResolverPorConfirmar(bd::Conexion& conexion, const TPorConfirmar& pieza, bool llego, int idBackoffice,
                          const QString& gerente);

}  // namespace zarvo::sync
