#pragma once

// What reading a sale back from the back office proves about its writes
// whose answer was lost. A write found there is settled at once. One not
// found may still be applied late by a slow back office, so its absence is
// believed only from a read made long enough after the loss; until then it
// stays in flight and nothing is sent in its place. A read that cannot be
// made is tried again next run, and after a few runs a manager decides; so
// does a record that is not this sale's. The verdict is pure: the upload
// writes the marks it calls for.

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

#include "backoffice/wsComercial.h"
#include "core/records/EPedidoDetalle.h"

namespace zarvo::sync {

enum class Veredicto {
  // Every write in flight is at the back office.
  Encontrada,
  // Some are not, and the read came late enough to believe it: they go again.
  AusenteCreida,
  // Some are not, but a late apply could still come: they stay in flight.
  AusentePronto,
  // The read could not be made (no answer, a fault, a refusal, a broken or
  // empty answer): the next run reads again.
  SinLectura,
  // Nor in the last runs: a manager decides.
  SinLecturaRepetida,
  // More than one set of the payments in doubt adds up to what the back
  // office counts as paid (equal amounts): which arrived cannot be told,
  // and a manager answers for each.
  Indistinguible,
  // The back office's record is not this sale's, or does not add up to
  // what was paid: a manager decides, nothing goes on its strength.
  NoEsEstaVenta,
  // The back office's record of this sale says it cancelled it: nothing
  // more of it goes.
  Cancelada,
};

// Money at the register's precision: whole cents, rounded half away from
// zero from the decimal text (a value goes by its fifteen-digit text), so
// that no binary value falls either side of a tolerance.
qint64 Centavos(const backoffice::soap::Decimal& importe);
qint64 Centavos(double importe);

// Runs whose read-back could not be made before the sale goes to a manager.
inline constexpr int kLecturasFallidasParaGerente = 3;

// A payment movement of the sale as sent or in flight.
struct PagoRelectura {
  int IdMovtoVenta = 0;
  double Neto = 0;  // what the back office counts as paid by it
  bool Enviado = false;
  bool EnCurso = false;
};

// What only this sale carries: its series, folio and register, and the
// moment its header was sent with (FechaHoraTermino). Another sale of the
// same goods and total (a store put back from a copy, two terminals set up
// from one store) shares everything else.
struct SenasVenta {
  QString Serie;
  int Folio = 0;
  int IdCaja = 0;
  QDateTime Termino;
};

// The back office's record is this sale: its series, folio and register,
// and the moment as its header carried it, to the second. The judgement of
// a header without an id and of the sales download; a sale already linked
// owns the record under its id, whatever the moment (the link was judged
// when it was made).
bool EsEstaVenta(const backoffice::clPedidoComercial& registro, const SenasVenta& venta);

// What the moment a record carries says of the sale's. A back office may
// write it back in its own zone without an offset, rounded to a coarser
// unit (or a second later), or not at all: those do not tell another sale
// from this one (Incierto), and only a moment that truly differs does.
enum class Momento { Mismo, Incierto, Otro };
Momento MomentoDe(const backoffice::clPedidoComercial& registro, const SenasVenta& venta);

struct Relectura : SenasVenta {
  // The sale as the back office was told it; no id: its header is in doubt,
  // and the read looks for the header alone.
  int IdPedidoWeb = 0;
  // The total it was charged, when known: a record of this sale with
  // another is named for a manager.
  std::optional<double> Importe;
  // Its payments and lines are settled against the record only when they
  // match one to one: a record holding a line none of them claims, or paid
  // what no set of them adds up to, is another sale's.
  bool UnoAUno = false;
  // Its lines, and which of them are in flight.
  APedidoDetalle Lineas;
  QSet<int> LineasEnCurso;
  // Its payments in the order sent.
  QList<PagoRelectura> Pagos;
  // The read's records; none when it could not be made.
  std::optional<QList<backoffice::clPedidoReimpresion>> Leidas;
  // When the answer was lost (invalid: not known, so from now), when the
  // read was made, and the call limit.
  QDateTime Perdida;
  QDateTime Ahora;
  qint64 PlazoLlamadasMs = 0;
  // Since the loss on the steady clock, when this program saw it.
  std::optional<qint64> TranscurridoMs;
  // The loss is an older version's, long past: an absence is believed.
  bool EsperaPasada = false;
  // Earlier runs whose read could not be made.
  int LecturasFallidas = 0;
  // A duplicate's header had never gone from here: a restored store sells
  // the same goods again under the same folio, so the record is this sale's
  // only under its moment to the second (in any zone's wall time).
  bool NuncaEnviada = false;
};

struct Juicio {
  Veredicto veredicto = Veredicto::SinLectura;
  // A header in doubt found: the back office's id of it.
  int IdPedidoWeb = 0;
  // Found at the back office: each local line with its back-office id, and
  // the payments it counts. Found writes are settled whatever the verdict.
  QList<std::pair<int, int>> LineasHalladas;
  QList<int> PagosHallados;
  // In flight and not found.
  QList<int> LineasAusentes;
  QList<int> PagosAusentes;
  // Why a manager is asked.
  QString Motivo;
  // This sale's record carries another total than it was charged.
  QString Diferencia;
};

// A read is believed only when the back office answered it: an answer
// whose status is not success, or with any record refused ("intente más
// tarde"), is no read; only a successful answer without the sale says it
// is absent.
Juicio Juzgar(const Relectura& r);

// Who holds the series and folio a header was answered a duplicate of.
enum class Duplicado {
  // This very sale: its series, folio, register and moment, or a moment
  // that cannot tell with its payments and lines there one to one.
  EstaVenta,
  // This sale, cancelled by the back office.
  EstaVentaCancelada,
  // Another sale: nothing goes to that id.
  OtraVenta,
  // One that nothing tells from this sale (its moment cannot tell, and it
  // holds nothing of its payments and lines): a manager answers.
  Indistinta,
  // The read could not be made (or not in the last runs): the doubt stands.
  SinLectura,
  SinLecturaRepetida,
};

struct JuicioDuplicado {
  Duplicado veredicto = Duplicado::SinLectura;
  // This sale's back-office id.
  int IdPedidoWeb = 0;
  QString Motivo;
  // This sale's record carries another total than it was charged.
  QString Diferencia;
  // This sale: what the record shows of its payments and lines.
  Juicio Piezas;
};

// `r` carries the read, the sale's marks and charged total, and its
// payments and lines, none sent (the header alone went from here, or a
// store copied before its sale went sends it again): `r.IdPedidoWeb` is the
// id the duplicate answer named, `r.UnoAUno` set. A read with no record of
// that id tells nothing.
JuicioDuplicado JuzgarDuplicado(const Relectura& r);

// A sale linked to a record it did not fill from here (`r.IdPedidoWeb`,
// its pieces as ConPiezasNuncaEnviadas gives them): what that record holds
// of them, one to one. Other records under its series and folio are left
// out: the link was judged when it was made.
Juicio JuzgarPiezasDelRegistro(const Relectura& r);

// A header in doubt read back after a refused resend: the id of the record
// the back office keeps where it keeps this sale whose moment cannot tell
// (no record there carries this sale's own); none otherwise. Such a record
// is judged as a duplicate's, by the pieces.
std::optional<int> RegistroIncierto(const Relectura& r);

// Whose record the id a manager typed for a sale listed without one is
// (its header's answer lost and no read settled it, or a record nothing
// tells from it).
enum class DuenoId {
  // The record where the back office keeps this sale (its series, folio and
  // register), its moment not another, holding nothing but this sale's own
  // pieces (`r.Lineas`, `r.Pagos`, none sent from here): the manager's word
  // settles what the moment cannot.
  EstaVenta,
  // Another sale's, or one that is not this sale's: the motive says which.
  OtraVenta,
  // No sale the back office answered holds it.
  SinVenta,
  // The read could not be made: nothing is known of it.
  SinLectura,
};

struct JuicioId {
  DuenoId veredicto = DuenoId::SinLectura;
  // Why it is not taken, for the manager.
  QString Motivo;
};

// `r` carries the sale's marks and the read of its place (`r.Leidas`);
// `delPeriodo` the back office's sales of the sale's days (status element
// first), read only to name the record when `id` is not at its place; none
// when that read was not made or failed.
JuicioId JuzgarIdTecleado(const Relectura& r, int id,
                          const std::optional<QList<backoffice::clPedidoComercial>>& delPeriodo);

}  // namespace zarvo::sync
