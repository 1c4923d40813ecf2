#pragma once

// Where one sale's upload stands, and what may go next. A sale has at most
// one write whose answer is unknown: after an answer that may follow an
// applied write (a fault, an error page, a broken or empty answer, none at
// all) nothing more of the sale goes until that write is settled, by a
// read-back or, for the header, by sending it again once a late apply of it
// would have come. A sale cancelled on this terminal never goes further; if
// the back office may hold it, a manager is told.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

#include "core/records/EPedido.h"

namespace zarvo::bd {
class Conexion;
class Sentencia;
}  // namespace zarvo::bd

namespace zarvo {

// The stored upload state of one sale (IdsPedidos and the marks of its
// payments and lines).
struct EstadoEnvioVenta {
  int IdPedido = 0;
  QString NumeroOrden;
  EnvioEnCursoVenta Etapa = kVentaSinDuda;
  int IdPedidoWeb = 0;
  bool Enviado = false;
  // Flagged pending: an upload of it was tried and did not end.
  bool Pendiente = false;
  // Cancelled on this terminal (the history), whatever its status says now,
  // or by the back office (its status, without a cancel of the history).
  bool Cancelada = false;
  bool CanceladaAqui = false;
  // When the answer in doubt was lost (invalid: not known), the runs whose
  // read-back could not be made, and why a manager is asked.
  QDateTime Perdida;
  int LecturasFallidas = 0;
  QString Motivo;
  // The back office holds another sale under its series and folio, or one
  // nothing tells from it (OtraVentaBackoffice).
  int OtraVenta = kOtraVentaNinguna;
  // Its accounting posting.
  EstadoPosteo Posteo = kPosteoNinguno;
  // The payments (IdMovtoVenta) and lines (ID) in doubt, in the order sent.
  QList<int> PagosEnDuda;
  QList<int> LineasEnDuda;
  // Payments and lines the back office took since the state was read, by
  // their local id, with its id for them (0 when a read found a payment
  // without one). Never read back: once written they are sent for good.
  QHash<int, int> PagosTomados;
  QHash<int, int> LineasTomadas;
  // The link was dropped: every line's sent mark goes with it.
  bool LineasDevueltas = false;

  // The header went and its answer is not known. One a manager noted as
  // staying here is not there.
  bool EncabezadoEnDuda() const {
    return IdPedidoWeb <= 0 && Etapa != kVentaSinDuda && Etapa != kVentaOtraAnotada;
  }
  // Listed without an id and with a reason: its header was answered a
  // duplicate of a sale the back office holds under its series and folio
  // that is another one, or that nothing tells from it. Until a manager
  // answers it counts as in doubt (the cancel stays refused). Its header is
  // not there: nothing waits on a loss, and it is not sent again.
  bool OtraVentaEnBackoffice() const {
    return IdPedidoWeb <= 0 && Etapa == kVentaPorConfirmar && !Cancelada && !Motivo.isEmpty() &&
           !Perdida.isValid();
  }
  // The back office may hold its header without this terminal knowing its
  // id: it went and its answer is unknown, or an older version cleared that
  // doubt of a sale cancelled here since. A header never sent, refused, or
  // answered a duplicate of another sale is not there.
  bool EncabezadoPudoLlegar() const {
    if (IdPedidoWeb > 0 || Enviado) return false;
    if (EncabezadoEnDuda()) return !OtraVentaEnBackoffice();
    return Cancelada && Pendiente && Etapa == kVentaSinDuda;
  }
  // Its status says cancelled, and the history has no cancel of it: the
  // back office cancelled it.
  bool CanceladaEnBackoffice() const { return Cancelada && !CanceladaAqui && IdPedidoWeb > 0; }
  // The back office holds the sale, or may.
  bool EnBackoffice() const { return IdPedidoWeb > 0 || Enviado || EncabezadoEnDuda(); }
};

// A condition on IdsPedidos: the sale was cancelled on this terminal. Its
// values are bound by EnlazarCancelada.
extern const char* const kCondicionCancelada;
void EnlazarCancelada(bd::Conexion& conexion, bd::Sentencia& sentencia);

// The history keeps a row of every cancel made here; a sale cancelled
// without one was cancelled by the back office (its download wrote the
// status). Throws when the store fails.
bool CanceladaAqui(bd::Conexion& conexion, int idPedido);

// The company's sales cancelled here after an upload of them was tried
// and never linked, with no doubt marked: an older version cleared a lost
// header's doubt after its wait, so the header may have gone. Each is read
// back once (QueSigue: ReleerCancelada). Throws when the store fails.
QList<int> CanceladasPorLeer(bd::Conexion& conexion, int idEmpresa);

// Throws when the store fails; a sale not found reads as IdPedido 0.
EstadoEnvioVenta LeerEstadoEnvio(bd::Conexion& conexion, int idPedido);

enum class SiguientePaso {
  // Nothing is in doubt: its writes go, one after another.
  Escribir,
  // Its header's answer was lost and a late apply could still come.
  Esperar,
  // That wait is over: the header goes again (a held one comes back as a
  // duplicate with its id).
  ReenviarEncabezado,
  // A payment or line is in doubt, or a manager was asked: it is read back
  // before anything else goes.
  Releer,
  // Cancelled here, never held by the back office: nothing waits for it.
  Nada,
  // Cancelled here after an upload of it was tried, never linked: its
  // header may have gone (an older version cleared its doubt), so it is
  // read back once by its series and folio.
  ReleerCancelada,
  // Cancelled here while the back office holds it, or may: a manager is
  // told, and nothing goes.
  ListarCancelada,
  // The back office holds another sale under its series and folio, or one
  // nothing tells from it: nothing of it goes (its header is not sent
  // again) until a manager answers.
  OtraVentaListada,
  // A manager was told of that: nothing goes, nothing is asked again.
  Anotada,
  // The back office cancelled it: nothing goes; what it was owed is listed
  // in words that name the back office.
  CanceladaEnBackoffice,
};

SiguientePaso QueSigue(const EstadoEnvioVenta& estado, bool esperaCumplida);

// What a call, a read-back or the back office told about one write of the
// sale (its header, a payment or a line).
enum class Suceso {
  // Applied, with its back-office id.
  Aceptada,
  // A header answered as a duplicate naming the back office's id: it was
  // there already, so what it holds is read back before more goes.
  Duplicada,
  // A clear refusal of this attempt.
  Rechazada,
  // An answer that may follow an applied write: a fault, an error page, a
  // broken or empty answer, an id that cannot be used, none at all.
  Perdida,
  // The call never left.
  SinSalir,
  // The store failed around the call: its marks are as they were.
  FalloAlmacen,
  // A read-back shows it.
  Mostrada,
  // A read-back made the wait after the loss does not show it.
  AusenteCreida,
  // One made before the wait does not.
  AusentePronto,
  // The read could not be made, or named the sale twice in two ways.
  SinLectura,
  // Nor in the last runs.
  SinLecturaRepetida,
  // It named another sale, or what it holds cannot be told apart.
  Indeterminada,
  // The back office cancelled the sale.
  CanceladaEnBackoffice,
};

// What the write's mark becomes.
enum class Marca { Libre, EnDuda, Igual };

// What a row does to the count of runs whose read-back could not be made.
enum class Cuenta { Igual, Suma, Cero };

// The header has rows of its own: without its id nothing else can go, and
// its doubt after a refusal is read back at once (no later pass would).
enum class Pieza { PagoOLinea, Encabezado };

// One row of the transitions: the write's doubt before and what was told
// give its mark, whether its wait counts from now, whether a manager is
// told, and whether the sale's next write may go in the same pass. Only
// what tells about that very write settles its doubt: a later attempt's
// refusal says nothing of an earlier one whose answer was lost.
struct Transicion {
  Pieza pieza;
  bool enDudaAntes;
  Suceso suceso;
  Marca marca;
  bool perdidaNueva;
  bool listar;
  bool siguienteVa;
  // The sale is read back now, before anything more goes.
  bool releer;
  Cuenta fallidas;
  // A sale listed for a manager stays listed (its doubt is not settled).
  bool sigueListada;
};

// Every pair a caller meets has a row; throws std::logic_error for none.
const Transicion& Siguiente(bool enDudaAntes, Suceso suceso, Pieza pieza = Pieza::PagoOLinea);

// The sale's next whole state once a call's answer is lost at `ahora`: its
// wait counts from then. Pure.
EstadoEnvioVenta TrasPerdida(const EstadoEnvioVenta& estado, const QDateTime& ahora);

// The sale's next whole state once it is found cancelled here before the
// back office could hold it: nothing waits for it. Pure.
EstadoEnvioVenta TrasCanceladaSinEnviar(const EstadoEnvioVenta& estado);

// The sale's next whole state once none of its writes waits on anything:
// no stage, no loss, no failed read, no reason to list it for. Pure.
EstadoEnvioVenta TrasSinDuda(const EstadoEnvioVenta& estado);

// The sale's next whole state once the header sent again after its wait
// told nothing of the first one: its doubt as it stood before the resend
// (`previo`), the wait still counting from the first loss. Pure.
EstadoEnvioVenta TrasReenvioSinNoticia(const EstadoEnvioVenta& estado, const EstadoEnvioVenta& previo);

// The sale's next whole state once nothing of it is left in doubt: no loss
// to wait on, no failed read, no reason to list it for, and its stage in
// doubt, so that an answer lost from here on is read back first. Pure.
EstadoEnvioVenta TrasDudaAsentada(const EstadoEnvioVenta& estado);

// The sale's next whole state once a read-back of its writes in doubt
// told `suceso` at `ahora`, giving `motivo` to list it for: settled, it
// waits on nothing more; otherwise its wait counts from its loss (from now
// when that is not known or lies ahead of the clock), its failed reads are
// counted as its row says, and a sale listed for a manager keeps the reason
// it was first listed for. Pure.
EstadoEnvioVenta TrasLectura(const EstadoEnvioVenta& estado, Suceso suceso, const QDateTime& ahora,
                             const QString& motivo);

// The sale's next whole state once a read of its header in doubt (after a
// duplicate answer, or a refused resend) told `suceso` at `ahora`: not
// made, the header stays in doubt, waiting from its first loss (from now
// when none is known or it lies ahead of the clock), its failed reads
// counted, and listed after a few runs (`motivo`: the back office does not
// answer the read); another sale's record (`motivo` names it), it is listed
// without an id and waits on nothing else. Pure.
EstadoEnvioVenta TrasLecturaEncabezado(const EstadoEnvioVenta& estado, Suceso suceso, const QDateTime& ahora,
                                       const QString& motivo);

// The sale's next whole state once a read of its header shows the back
// office holding, under its series and folio, another sale (`otra`
// kOtraVentaDistinta) or one nothing tells from it (kOtraVentaIndistinta):
// listed for a manager with `motivo`, without an id, waiting on no loss.
// Pure.
EstadoEnvioVenta TrasOtraVenta(const EstadoEnvioVenta& estado, int otra, const QString& motivo);

// The sale's next whole state while its header's answer is lost and a late
// apply could still come, seen at `ahora`: a loss whose moment is not known,
// or lies ahead of the clock, waits from now, in doubt and listed for no
// one; a known one leaves it as it is. Pure.
EstadoEnvioVenta TrasEsperaEncabezado(const EstadoEnvioVenta& estado, const QDateTime& ahora);

// The sale's next whole state once the read of a sale cancelled here and
// never linked told `suceso`, when that does not settle it: one a manager
// is to be told of goes in doubt (the listing names why); a read not made
// waits on nothing, its failed reads counted, for the next run to read it
// again. Pure.
EstadoEnvioVenta TrasReleerCancelada(const EstadoEnvioVenta& estado, Suceso suceso);

// Why a manager is asked about a sale cancelled here.
QString MotivoCancelada(const EstadoEnvioVenta& estado);

// Lists for a manager a sale cancelled here that the back office holds, or
// may, once: a manager who was told is not asked again, and a sale already
// listed keeps its reason unless the back office's id is learnt now
// (idPedidoWeb, from its download). Returns the reason it is listed for;
// empty when a manager was told already. Throws when the store fails.
QString ListarCanceladaAqui(bd::Conexion& conexion, int idPedido, int idPedidoWeb = 0);

// The sale's next whole state once it is listed as cancelled here while
// the back office holds it, or may (`idPedidoWeb`: the id its download
// names, 0 when none): a sale listed keeps its reason unless that id is new;
// one a manager was told of stays as it is. Pure.
EstadoEnvioVenta TrasListarCanceladaAqui(const EstadoEnvioVenta& estado, int idPedidoWeb);

// The sale's next whole state once the back office's cancel is heard, with
// what it was still owed (`debe`) and what this run sent it (`enviado`):
// listed with both, or, owed and sent nothing and nothing in doubt, no
// longer waiting (nor its posting). Its status says cancelled. Pure.
EstadoEnvioVenta TrasCancelacionEnBackoffice(const EstadoEnvioVenta& estado, int idPedidoWeb,
                                             const QStringList& debe, const QStringList& enviado);

// What the back office was still owed of the sale: its header in doubt, its
// payments and lines not sent. Throws when the store fails.
QStringList LoDebido(bd::Conexion& conexion, const EstadoEnvioVenta& estado);

// Logs the back office's cancel as it changed the sale's state.
void AvisarCanceladaEnBackoffice(const EstadoEnvioVenta& antes, const EstadoEnvioVenta& despues,
                                 int idPedidoWeb);

// The reason a sale cancelled here is listed for once its state went from
// `antes` to `despues` (TrasListarCanceladaAqui), logged when it is new;
// empty when a manager was told already.
QString AvisarCanceladaAqui(const EstadoEnvioVenta& antes, const EstadoEnvioVenta& despues);

// The back office's cancel on the sale itself (with the moment of its
// change, `cambio`, when known): its status, cancellation moment and
// reversing movements. Throws when the store fails.
void EscribirCancelacionDelBackoffice(bd::Conexion& conexion, int idPedido, const QString& numeroOrden,
                                      const QDateTime& cambio, const QDateTime& ahora);

// The sale's next whole state once a write of it goes out with its answer
// unknown until it comes: its stage in doubt (a payment or line: that one
// too, by its local id). The header goes in doubt only while the sale is
// not cancelled (EscribirEstado). Pure.
EstadoEnvioVenta TrasEncabezadoEnVuelo(const EstadoEnvioVenta& estado);
EstadoEnvioVenta TrasPagoEnVuelo(const EstadoEnvioVenta& estado, int idMovto);
EstadoEnvioVenta TrasLineaEnVuelo(const EstadoEnvioVenta& estado, int idDetalleLocal);

// The sale's next whole state once a payment's or line's call is known
// not to have been applied: its doubt goes, and it goes again. Pure.
EstadoEnvioVenta TrasPagoLibre(const EstadoEnvioVenta& estado, int idMovto);
EstadoEnvioVenta TrasLineaLibre(const EstadoEnvioVenta& estado, int idDetalleLocal);

// The sale's next whole state once the back office took a payment or line,
// under `idWeb` (0: a read found it without its id): sent, its doubt gone.
// Pure.
EstadoEnvioVenta TrasPagoTomado(const EstadoEnvioVenta& estado, int idMovto, int idWeb);
EstadoEnvioVenta TrasLineaTomada(const EstadoEnvioVenta& estado, int idDetalleLocal, int idWeb);

// The sale's next whole state once the back office holds its header under
// `idPedidoWeb`: linked and sent, its posting owed from here. Pure.
EstadoEnvioVenta TrasEnlazada(const EstadoEnvioVenta& estado, int idPedidoWeb);

// The sale's next whole state waiting for a later run (pendiente), or no
// longer. Pure.
EstadoEnvioVenta TrasPendiente(const EstadoEnvioVenta& estado, bool pendiente);

// The sale's next whole state with its accounting posting at `posteo`.
// Pure.
EstadoEnvioVenta TrasPosteo(const EstadoEnvioVenta& estado, EstadoPosteo posteo);

// Writes the sale's state `despues` over `antes`, as read or last written:
// its row's stage, loss, failed reads, reason, pending flag, posting and
// link in one statement when any of them changed, then each payment and
// line whose doubt changed or that the back office took. The row is written
// only while its stage is still `antes`'s and, when the header goes in
// doubt, while the sale is not cancelled: false, with nothing written, when
// another hand changed it meanwhile (a manager's answer, a cancel). Throws
// when the store fails.
bool EscribirEstado(bd::Conexion& conexion, const EstadoEnvioVenta& antes, const EstadoEnvioVenta& despues);

// The back office cancelled a sale held here (its download or a read of it
// says so, with the moment of its change, `cambio`, when known): its status,
// cancellation moment and reversing movements are written, and its upload
// stops, with what it was still owed, or what this run sent it, listed for
// a manager. Throws when the store fails.
void CancelacionDelBackoffice(bd::Conexion& conexion, int idPedido, int idPedidoWeb,
                              const QString& numeroOrden, const QDateTime& cambio, const QDateTime& ahora,
                              const QStringList& enviado = {});

// The wait after a lost answer is twice the call limit. While the program
// runs it is measured on a clock that does not jump, so a wall clock put
// forward cannot cut it short; after a restart a full wait counts from the
// first time the program sees the loss.
class RelojEspera {
 public:
  // The program's own.
  static RelojEspera& DelProceso();
  // This program saw the answer of the sale of that store lost at
  // `momento`, at `visto` on the steady clock (now, unless a test says the
  // program has been running since earlier).
  void Anotar(const QString& almacen, int idPedido, const QDateTime& momento,
              std::chrono::steady_clock::time_point visto = std::chrono::steady_clock::now());
  // Milliseconds since then on the steady clock, when this program saw
  // that very loss; 0 the first time it sees a loss of a sale it never saw
  // lost (a restart), which counts from then.
  std::optional<qint64> Transcurrido(const QString& almacen, int idPedido, const QDateTime& momento) const;

 private:
  RelojEspera() = default;
};

// The moment a wait counts from: the loss, or now when it is not known or
// lies ahead of the clock (the clock was put back).
QDateTime DesdeEspera(const QDateTime& perdida, const QDateTime& ahora);

// True once a read made at `ahora` can be believed about a write whose
// answer was lost at `perdida`: twice the call limit after it, measured on
// the steady clock when this program saw the loss.
bool EsperaCumplida(const QDateTime& perdida, const QDateTime& ahora, std::optional<qint64> transcurridoMs,
                    qint64 plazoLlamadasMs);

// The stored moment an answer was lost at, as EscribirEstado writes it;
// invalid when none is stored.
QDateTime LeerMomentoPerdida(const QString& texto);

// Outside an upload: the sale waits for a later run (pendiente), or no
// longer. False when no row is that sale.
bool MarcarPendiente(bd::Conexion& conexion, int idPedido, bool pendiente);
// A line the back office holds, sent under its id, its doubt gone, in one
// statement. False when no row is that line.
bool MarcarLineaEnviada(bd::Conexion& conexion, int idDetalleLocal, int idDetalleWeb, const QString& momento);

// A manager's answer on a listed sale's writes in doubt: each counts as
// sent (llego) or goes again; a write no longer in doubt is left alone.
// The sale leaves the list with its last one and waits to send the rest.
// False when the sale is no longer listed.
bool ResolverEscriturasEnDuda(bd::Conexion& conexion, int idPedido, const QList<int>& pagos,
                              const QList<int>& lineas, bool llego);
// A manager's answer on a listed sale's header whose reads never worked:
// it arrived under `idPedidoWeb` (linked, sent, its posting owed), or it did
// not (its doubt cleared, to go again). Either way the sale waits to send
// the rest. False when the header is no longer listed so.
bool ResolverEncabezadoEnDuda(bd::Conexion& conexion, int idPedido, bool llego, int idPedidoWeb);
// Nothing ties the linked sale to its record from here: no payment of it
// went, none and no line is in doubt, and its posting is not in flight.
// Lines sent under the link without a payment went on its word alone, and
// go again should the link be dropped. The one judge of that, for the
// upload and for a manager's answer. Throws when the store fails.
bool NadaEnviadoDeAqui(bd::Conexion& conexion, const EstadoEnvioVenta& estado);
// The sale's next whole state once a manager's answer drops its link (the
// back office's record under it is not this sale's, or is not where the
// back office keeps it): no id, not sent, no posting owed, its lines' sent
// marks gone, and its header in doubt from `ahora`, pending, so that the
// sale is judged again from its own marks (its resend answered a duplicate
// is read back). Pure.
EstadoEnvioVenta TrasEnlaceSoltado(const EstadoEnvioVenta& estado, const QDateTime& ahora);
// A manager's answer on a linked sale listed for its record with nothing
// sent from here (NadaEnviadoDeAqui): its link is dropped (TrasEnlaceSoltado).
// False, with nothing changed, when the sale is not so.
bool SoltarEnlaceSinPiezas(bd::Conexion& conexion, int idPedido, const QDateTime& ahora);
// A manager was told of a listed cancelled sale: nothing of it goes, and
// it is not asked again. False when it is no longer listed.
bool AnotarCancelada(bd::Conexion& conexion, int idPedido);
// A manager's answer on a sale listed because the back office holds another
// sale under its series and folio, or one nothing tells from it: it stays
// here, noted, never sent (llego false); or, for one nothing tells apart
// only, it is that sale, under `idPedidoWeb` (linked, sent, its posting
// owed, the rest to send). False when it is no longer listed so.
bool ResolverOtraVenta(bd::Conexion& conexion, int idPedido, bool llego, int idPedidoWeb);

}  // namespace zarvo
