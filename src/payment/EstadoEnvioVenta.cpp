/*
 * Tracks how far each sale has got on its way to the back office, above all when an answer is lost
 * and nobody knows whether a write arrived. LeerEstadoEnvio loads a sale's state, the Tras
 * functions return a changed copy without touching the store, and EscribirEstado saves the
 * difference between the two copies. QueSigue picks the next step from a state, and the table of
 * transitions says what each event does to a write's doubt. The row is updated only if its stage
 * is still the one read, so a judgement made on an outdated state is dropped. The Resolver
 * functions apply a manager's answer to a listed sale.
 */
#include "payment/EstadoEnvioVenta.h"

#include <QByteArrayList>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>

#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/store/BaseDatos.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"

namespace zarvo {

namespace {

// UTC with milliseconds, so that a moment read back equals the one written. RelojEspera compares
// moments for equality and would take a truncated one for another loss.
QString TextoMomento(const QDateTime& momento) { return momento.toUTC().toString(Qt::ISODateWithMs); }

}  // namespace

// An empty or malformed text gives an invalid moment, which the rest of the code reads as no loss
// noted.
QDateTime LeerMomentoPerdida(const QString& texto) { return QDateTime::fromString(texto, Qt::ISODateWithMs); }

bool MarcarPendiente(bd::Conexion& conexion, int idPedido, bool pendiente) {
  bd::Sentencia s = conexion.Preparar("UPDATE IdsPedidos SET Pendiente = :PPendiente WHERE ID = :PID");
  s.Enlazar("PPendiente", pendiente ? QStringLiteral("1") : QStringLiteral("0"))
      .Enlazar("PID", idPedido)
      .Ejecutar();
  return conexion.FilasAfectadas() == 1;
}

// The history keeps a row of every cancel, and the status says so unless an
// older version's download wrote it over. Never NULL: a store without the
// status's row still tells (a NULL would turn a NOT into no row at all).
const char* const kCondicionCancelada =
    "(COALESCE(IdsPedidos.IdEstatus, '') IN (:PCanceladoFijo, COALESCE((SELECT e.IdEstatusPedido FROM "
    "idsEstatusPedido e "
    "WHERE e.Estatus = :PCancelado), :PCanceladoFijo)) OR EXISTS (SELECT 1 FROM idsPedidosCancelados c "
    "WHERE c.IdPedido = IdsPedidos.ID))";

// Binds the parameters that kCondicionCancelada contains; a statement that embeds the condition
// needs this call before it runs.
void EnlazarCancelada(bd::Conexion&, bd::Sentencia& s) {
  // As text: the status column is TEXT, and COALESCE drops its affinity.
  s.Enlazar("PCancelado", kEstatusPedidoCancelado)
      .Enlazar("PCanceladoFijo", QString::number(kIdEstatusCancelado));
}

// Looks at the cancel history alone. A cancel that came from the back office changes the status
// without adding a history row here, so it does not count, unlike with kCondicionCancelada.
bool CanceladaAqui(bd::Conexion& conexion, int idPedido) {
  bd::Sentencia s = conexion.Preparar("SELECT 1 FROM idsPedidosCancelados WHERE IdPedido = :PID");
  s.Enlazar("PID", idPedido);
  return s.Siguiente();
}

// Reads the sale, its cancel and its writes in doubt in one statement. An unknown id returns the
// default state, which callers recognise by an IdPedido of 0.
EstadoEnvioVenta LeerEstadoEnvio(bd::Conexion& conexion, int idPedido) {
  EstadoEnvioVenta e;
  // Two ids are easy to confuse here: ID is the sale's local key, while IDPedido, read as IdWeb,
  // is the one the back office gave it. Payments hang from the order number and lines from the
  // local key.
  bd::Sentencia s = conexion.Preparar(
      QByteArray(
          "SELECT ID, NumeroOrden, EnvioEnCurso, COALESCE(IDPedido, 0) AS IdWeb, Enviado, Pendiente, "
          "RespuestaPerdidaDesde, LecturasFallidas, MotivoPorConfirmar, EstadoPosteo, "
          "COALESCE(OtraVentaBackoffice, 0) AS OtraVenta, EXISTS (SELECT 1 FROM "
          "idsPedidosCancelados c WHERE c.IdPedido = IdsPedidos.ID) AS CanceladaAqui, "
          "(SELECT group_concat(m.IdMovtoVenta) FROM idsMovtosVentas m "
          "WHERE m.NumeroOrdenPedido = IdsPedidos.NumeroOrden AND m.Referencia = :PPago COLLATE NOCASE "
          "AND COALESCE(m.EnvioEnCurso, 0) <> 0 AND COALESCE(m.EnviadoWeb, 0) = 0) AS PagosEnDuda, "
          "(SELECT group_concat(d.ID) FROM IdsPedidosDetalle d "
          "WHERE d.IDPEd = IdsPedidos.ID AND COALESCE(d.EnvioEnCurso, 0) <> 0) AS LineasEnDuda, ") +
      kCondicionCancelada + " AS Cancelada FROM IdsPedidos WHERE ID = :PID");
  s.Enlazar("PID", idPedido).Enlazar("PPago", QStringLiteral("PAGO"));
  EnlazarCancelada(conexion, s);
  if (!s.Siguiente()) return e;
  e.IdPedido = s.Entero("ID");
  e.NumeroOrden = s.Texto("NumeroOrden");
  e.Etapa = EnvioEnCursoVenta(s.Entero("EnvioEnCurso"));
  e.IdPedidoWeb = s.Entero("IdWeb");
  e.Enviado = s.Entero("Enviado") != 0;
  e.Pendiente = s.Texto("Pendiente").trimmed() == u"1";
  e.Cancelada = s.Entero("Cancelada") != 0;
  e.CanceladaAqui = s.Entero("CanceladaAqui") != 0;
  e.Perdida = LeerMomentoPerdida(s.Texto("RespuestaPerdidaDesde"));
  e.LecturasFallidas = s.Entero("LecturasFallidas");
  e.Motivo = s.Texto("MotivoPorConfirmar").trimmed();
  e.Posteo = EstadoPosteo(s.Entero("EstadoPosteo"));
  e.OtraVenta = s.Entero("OtraVenta");
  // In the order sent: by id.
  const auto ids = [](const QString& lista) {
    // The list arrives as comma-separated text in no guaranteed order, hence the sort. "12,7"
    // gives 7, 12, and no text at all gives an empty list.
    QList<int> l;
    for (const QStringView id : QStringView(lista).split(u',', Qt::SkipEmptyParts)) l << id.toInt();
    std::sort(l.begin(), l.end());
    return l;
  };
  e.PagosEnDuda = ids(s.Texto("PagosEnDuda"));
  e.LineasEnDuda = ids(s.Texto("LineasEnDuda"));
  return e;
}

namespace {
// clang-format off
constexpr Pieza PL = Pieza::PagoOLinea;
constexpr Pieza Enc = Pieza::Encabezado;
// A row is found by the piece, whether it was already in doubt, and the event; the remaining
// columns are the outcome. A payment refused at its first sending is freed and the next write may
// go. The same refusal on a resend keeps the mark, because it says nothing about the earlier
// sending whose answer was lost. Marca::Igual therefore means that the doubt stays as it was, not
// that it is settled.
constexpr Transicion kTransiciones[] = {
    // pieza antes  suceso                          marca         nueva  listar siguiente releer fallidas      listada
    {PL,  false, Suceso::Aceptada,               Marca::Libre,  false, false, true,  false, Cuenta::Igual, false},
    {PL,  true,  Suceso::Aceptada,               Marca::Libre,  false, false, true,  false, Cuenta::Igual, false},
    {PL,  false, Suceso::Rechazada,              Marca::Libre,  false, false, true,  false, Cuenta::Igual, false},
    {PL,  true,  Suceso::Rechazada,              Marca::Igual,  false, false, false, false, Cuenta::Igual, false},
    {PL,  false, Suceso::Perdida,                Marca::EnDuda, true,  false, false, false, Cuenta::Igual, false},
    {PL,  true,  Suceso::Perdida,                Marca::EnDuda, true,  false, false, false, Cuenta::Igual, false},
    {PL,  false, Suceso::SinSalir,               Marca::Libre,  false, false, false, false, Cuenta::Igual, false},
    {PL,  true,  Suceso::SinSalir,               Marca::Igual,  false, false, false, false, Cuenta::Igual, false},
    {PL,  false, Suceso::FalloAlmacen,           Marca::Igual,  false, false, false, false, Cuenta::Igual, false},
    {PL,  true,  Suceso::FalloAlmacen,           Marca::Igual,  false, false, false, false, Cuenta::Igual, false},
    {Enc, false, Suceso::Aceptada,               Marca::Libre,  false, false, true,  false, Cuenta::Igual, false},
    {Enc, true,  Suceso::Aceptada,               Marca::Libre,  false, false, true,  false, Cuenta::Igual, false},
    {Enc, false, Suceso::Duplicada,              Marca::Libre,  false, false, true,  true,  Cuenta::Igual, false},
    {Enc, true,  Suceso::Duplicada,              Marca::Libre,  false, false, true,  true,  Cuenta::Igual, false},
    {Enc, false, Suceso::Rechazada,              Marca::Libre,  false, false, false, false, Cuenta::Igual, false},
    {Enc, true,  Suceso::Rechazada,              Marca::Igual,  false, false, false, true,  Cuenta::Igual, false},
    {Enc, false, Suceso::Perdida,                Marca::EnDuda, true,  false, false, false, Cuenta::Igual, false},
    {Enc, true,  Suceso::Perdida,                Marca::EnDuda, true,  false, false, false, Cuenta::Igual, false},
    {Enc, false, Suceso::SinSalir,               Marca::Libre,  false, false, false, false, Cuenta::Igual, false},
    {Enc, true,  Suceso::SinSalir,               Marca::Igual,  false, false, false, false, Cuenta::Igual, false},
    {Enc, false, Suceso::FalloAlmacen,           Marca::Igual,  false, false, false, false, Cuenta::Igual, false},
    {Enc, true,  Suceso::FalloAlmacen,           Marca::Igual,  false, false, false, false, Cuenta::Igual, false},
    // What the read after a duplicate answer tells of the header.
    {Enc, true,  Suceso::SinLectura,             Marca::Igual,  false, false, false, false, Cuenta::Suma,  false},
    {Enc, true,  Suceso::SinLecturaRepetida,     Marca::Igual,  false, true,  false, false, Cuenta::Suma,  false},
    {Enc, true,  Suceso::Indeterminada,          Marca::Igual,  false, true,  false, false, Cuenta::Cero,  false},
    // What a read-back tells, of any write of the sale.
    {PL,  true,  Suceso::Mostrada,               Marca::Libre,  false, false, true,  false, Cuenta::Cero,  false},
    {PL,  true,  Suceso::AusenteCreida,          Marca::Libre,  false, false, true,  false, Cuenta::Cero,  false},
    {PL,  true,  Suceso::AusentePronto,          Marca::Igual,  false, false, false, false, Cuenta::Cero,  false},
    {PL,  true,  Suceso::SinLectura,             Marca::Igual,  false, false, false, false, Cuenta::Suma,  true},
    {PL,  true,  Suceso::SinLecturaRepetida,     Marca::Igual,  false, true,  false, false, Cuenta::Suma,  true},
    {PL,  true,  Suceso::Indeterminada,          Marca::Igual,  false, true,  false, false, Cuenta::Igual, false},
    {PL,  false, Suceso::CanceladaEnBackoffice,  Marca::Igual,  false, true,  false, false, Cuenta::Igual, false},
    {PL,  true,  Suceso::CanceladaEnBackoffice,  Marca::Igual,  false, true,  false, false, Cuenta::Igual, false},
};
// clang-format on

// What every row keeps: one row per pair; the next write goes only once
// its write is settled; a loss, and only a loss, starts a wait in doubt; a
// manager is told only where nothing more goes; only the header is read
// back at once (a later write's doubt is read back by the next pass).
constexpr bool TablaCoherente() {
  for (const Transicion& t : kTransiciones) {
    if (t.siguienteVa && t.marca != Marca::Libre) return false;
    if (t.perdidaNueva != (t.marca == Marca::EnDuda)) return false;
    if (t.listar && t.siguienteVa) return false;
    if (t.releer && t.pieza != Pieza::Encabezado) return false;
    // The row counts itself, so a total of 1 means there is no other for the same key.
    int filas = 0;
    for (const Transicion& u : kTransiciones)
      filas += u.pieza == t.pieza && u.enDudaAntes == t.enDudaAntes && u.suceso == t.suceso;
    if (filas != 1) return false;
  }
  return true;
}
// A row that breaks a rule stops the build. The check does not ask for every combination to be
// present; a missing one only shows when Siguiente looks for it.
static_assert(TablaCoherente());

}  // namespace

// Read events have rows only for a write already in doubt, apart from the back office's cancel,
// and Duplicada only for the header. Any other combination ends in the exception, so a new event
// needs its rows before a caller uses it.
const Transicion& Siguiente(bool enDudaAntes, Suceso suceso, Pieza pieza) {
  for (const Transicion& t : kTransiciones)
    if (t.pieza == pieza && t.enDudaAntes == enDudaAntes && t.suceso == suceso) return t;
  throw std::logic_error("transición del envío de una venta sin fila");
}

// Sales cancelled in the history that are still pending, with no back office id, no sent mark and
// no stage of doubt.
QList<int> CanceladasPorLeer(bd::Conexion& conexion, int idEmpresa) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT ID FROM IdsPedidos WHERE IdEmpresa = :PIdEmpresa AND Pendiente = :PPendiente AND "
      "COALESCE(IDPedido, 0) <= 0 AND COALESCE(Enviado, 0) = 0 AND COALESCE(EnvioEnCurso, 0) = 0 AND EXISTS "
      "(SELECT 1 FROM idsPedidosCancelados c WHERE c.IdPedido = IdsPedidos.ID) ORDER BY ID");
  s.Enlazar("PIdEmpresa", idEmpresa).Enlazar("PPendiente", QStringLiteral("1"));
  QList<int> ids;
  while (s.Siguiente()) ids << s.Entero("ID");
  return ids;
}

// The first matching condition wins, so the order is the rule: closed sales come first, then
// cancels, then another sale's record, then a header in doubt, and only then ordinary sending.
// Moving the last tests up would send pieces of a cancelled sale.
SiguientePaso QueSigue(const EstadoEnvioVenta& e, bool esperaCumplida) {
  if (e.Etapa == kVentaCanceladaAnotada || e.Etapa == kVentaOtraAnotada) return SiguientePaso::Anotada;
  if (e.CanceladaEnBackoffice()) return SiguientePaso::CanceladaEnBackoffice;
  if (e.Cancelada) {
    // A cancelled sale known to the back office is listed. One that is not known there is read
    // again while it is pending, and then left alone.
    if (e.EnBackoffice()) return SiguientePaso::ListarCancelada;
    return e.Pendiente ? SiguientePaso::ReleerCancelada : SiguientePaso::Nada;
  }
  // Its header was answered a duplicate of another sale: sent again it
  // would only add a header to that one; a manager answers.
  if (e.OtraVentaEnBackoffice()) return SiguientePaso::OtraVentaListada;
  if (e.EncabezadoEnDuda())
    return esperaCumplida ? SiguientePaso::ReenviarEncabezado : SiguientePaso::Esperar;
  // A write's own mark counts only under the sale's: one an older version
  // left without it goes again, its doubt kept.
  if (e.IdPedidoWeb > 0 && e.Etapa != kVentaSinDuda) return SiguientePaso::Releer;
  // Reached by a sale without an id and by one that has its id and no doubt; both still may have
  // something to send.
  return SiguientePaso::Escribir;
}

namespace {
// With 2 failed reads so far, Suma gives 3, Cero gives 0 and Igual leaves 2.
int Contadas(const Transicion& t, int fallidas) {
  return t.fallidas == Cuenta::Suma ? fallidas + 1 : t.fallidas == Cuenta::Cero ? 0 : fallidas;
}
}  // namespace

// Sets the moment only. The stage is put in doubt by the EnVuelo functions.
EstadoEnvioVenta TrasPerdida(const EstadoEnvioVenta& e, const QDateTime& ahora) {
  EstadoEnvioVenta d = e;
  d.Perdida = ahora;
  return d;
}

EstadoEnvioVenta TrasCanceladaSinEnviar(const EstadoEnvioVenta& e) {
  EstadoEnvioVenta d = e;
  d.Pendiente = false;
  return d;
}

// Clears the doubt of the sale as a whole. The lists of payments and lines in doubt stay as they
// are and are emptied piece by piece through TrasPagoLibre and TrasLineaLibre.
EstadoEnvioVenta TrasSinDuda(const EstadoEnvioVenta& e) {
  EstadoEnvioVenta d = e;
  d.Etapa = kVentaSinDuda;
  d.Perdida = {};
  d.LecturasFallidas = 0;
  d.Motivo.clear();
  d.OtraVenta = kOtraVentaNinguna;
  return d;
}

// Puts back the four doubt fields as they stood before the resend, so that it neither restarts the
// wait nor loses the manager's motive. Everything else, such as the pieces in doubt, comes from
// the current state.
EstadoEnvioVenta TrasReenvioSinNoticia(const EstadoEnvioVenta& e, const EstadoEnvioVenta& previo) {
  EstadoEnvioVenta d = e;
  d.Etapa = previo.Etapa;
  d.Perdida = previo.Perdida;
  d.LecturasFallidas = previo.LecturasFallidas;
  d.Motivo = previo.Motivo;
  return d;
}

// The stage stays in doubt although the loss is cleared: for a sale with an id, QueSigue then
// answers with a read before any further write.
EstadoEnvioVenta TrasDudaAsentada(const EstadoEnvioVenta& e) {
  EstadoEnvioVenta d = TrasSinDuda(e);
  d.Etapa = kVentaEnDuda;
  return d;
}

// Applies the result of reading the sale back to a payment or line in doubt. A row that frees the
// mark settles the sale's doubt at once; otherwise the sale stays in doubt or goes to the
// manager's list, and the wait keeps its first moment.
EstadoEnvioVenta TrasLectura(const EstadoEnvioVenta& e, Suceso suceso, const QDateTime& ahora,
                             const QString& motivo) {
  const Transicion& t = Siguiente(true, suceso);
  if (t.marca == Marca::Libre) return TrasDudaAsentada(e);
  EstadoEnvioVenta d = e;
  // An answer lost from here on is read back first: the stage stays.
  d.Etapa = kVentaEnDuda;
  const bool listada = e.Etapa == kVentaPorConfirmar;
  // A failed read does not list a sale by itself, but it does not take a listed one off either.
  // With SinLectura, a sale in doubt stays in doubt, and a listed one stays listed with its count
  // raised by one.
  const bool listar = t.listar || (t.sigueListada && listada);
  if (listar) d.Etapa = kVentaPorConfirmar;
  d.Perdida = DesdeEspera(e.Perdida, ahora);
  d.LecturasFallidas = Contadas(t, e.LecturasFallidas);
  // A sale that was already listed keeps the motive the manager has seen; the new one is used only
  // if there was none.
  d.Motivo = !listar ? QString() : listada && !e.Motivo.isEmpty() ? e.Motivo : motivo;
  return d;
}

// The header's counterpart of TrasLectura. No event read for a header frees its mark, so the
// result is either listed or still in doubt.
EstadoEnvioVenta TrasLecturaEncabezado(const EstadoEnvioVenta& e, Suceso suceso, const QDateTime& ahora,
                                       const QString& motivo) {
  const Transicion& t = Siguiente(true, suceso, Pieza::Encabezado);
  EstadoEnvioVenta d = e;
  d.LecturasFallidas = Contadas(t, e.LecturasFallidas);
  // The moment decides who may answer later: ResolverEncabezadoEnDuda accepts only a listed sale
  // with a valid loss, so Indeterminada, which clears it, is kept out of that path.
  if (t.listar) {
    d.Etapa = kVentaPorConfirmar;
    // Another sale's record: this one's header is not there, and nothing
    // waits. One no read settles is still in doubt from its loss.
    d.Perdida = suceso == Suceso::Indeterminada ? QDateTime() : DesdeEspera(e.Perdida, ahora);
    d.Motivo = motivo;
    return d;
  }
  d.Etapa = kVentaEnDuda;
  d.Perdida = DesdeEspera(e.Perdida, ahora);
  d.Motivo.clear();
  return d;
}

// The duplicate belongs to another sale's record. With the loss cleared, no wait runs, and
// ResolverOtraVenta takes the manager's answer using the kind stored in OtraVenta.
EstadoEnvioVenta TrasOtraVenta(const EstadoEnvioVenta& e, int otra, const QString& motivo) {
  EstadoEnvioVenta d = e;
  d.Etapa = kVentaPorConfirmar;
  d.Perdida = {};
  d.LecturasFallidas = 0;
  d.Motivo = motivo;
  d.OtraVenta = otra;
  return d;
}

// For a cancelled sale the listing rows only put it in doubt, with its count and moment untouched.
// All other rows drop the doubt, and Pendiente is kept, so a sale still pending is read again on a
// later pass.
EstadoEnvioVenta TrasReleerCancelada(const EstadoEnvioVenta& e, Suceso suceso) {
  const Transicion& t = Siguiente(true, suceso);
  EstadoEnvioVenta d = e;
  if (t.listar) {
    d.Etapa = kVentaEnDuda;
    return d;
  }
  d = TrasSinDuda(e);
  // TrasSinDuda has just set the count to 0, so it is worked out again from the earlier state: 1
  // failed read followed by SinLectura leaves 2.
  d.LecturasFallidas = Contadas(t, e.LecturasFallidas);
  return d;
}

// Repairs a header's wait whose start is missing or lies in the future by starting it now. With a
// usable start the same state comes back, and EscribirEstado then finds nothing to write.
EstadoEnvioVenta TrasEsperaEncabezado(const EstadoEnvioVenta& e, const QDateTime& ahora) {
  const QDateTime desde = DesdeEspera(e.Perdida, ahora);
  if (desde == e.Perdida) return e;
  EstadoEnvioVenta d = e;
  d.Etapa = kVentaEnDuda;
  d.Perdida = desde;
  d.Motivo.clear();
  return d;
}

// The wording follows what is known, from the most to the least: an id, only the sent mark, or
// neither.
QString MotivoCancelada(const EstadoEnvioVenta& e) {
  if (e.IdPedidoWeb > 0)
    return QStringLiteral("cancelada en la terminal; el back office la tiene (id %1)").arg(e.IdPedidoWeb);
  if (e.Enviado) return QStringLiteral("cancelada en la terminal; el back office la tiene");
  return QStringLiteral("cancelada en la terminal sin saber si el back office la tiene");
}

// Returns the state unchanged for an unknown sale, for one already closed, and for one listed with
// a motive when no new id was learnt. Repeating the call therefore changes nothing.
EstadoEnvioVenta TrasListarCanceladaAqui(const EstadoEnvioVenta& e, int idPedidoWeb) {
  if (e.IdPedido == 0 || e.Etapa == kVentaCanceladaAnotada) return e;
  const bool idNuevo = idPedidoWeb > 0 && e.IdPedidoWeb != idPedidoWeb;
  if (e.Etapa == kVentaPorConfirmar && !e.Motivo.isEmpty() && !idNuevo) return e;
  // The id learnt names it; a cancelled sale is never linked to it.
  EstadoEnvioVenta conId = e;
  if (idNuevo) conId.IdPedidoWeb = idPedidoWeb;
  EstadoEnvioVenta d = e;
  // Built from the original state, not from conId: an id learnt here, say 57, appears in the
  // motive but is not stored as a link.
  d.Etapa = kVentaPorConfirmar;
  d.Motivo = MotivoCancelada(conId);
  return d;
}

// The two lists decide whether a manager is needed. If nothing was owed, nothing was sent in this
// pass and no doubt was open, the sale closes quietly; otherwise it is listed and the motive names
// both what was sent and what was not.
EstadoEnvioVenta TrasCancelacionEnBackoffice(const EstadoEnvioVenta& e, int idPedidoWeb,
                                             const QStringList& debe, const QStringList& enviado) {
  if (e.IdPedido == 0 || e.Etapa == kVentaCanceladaAnotada) return e;
  EstadoEnvioVenta d = e;
  d.Cancelada = true;
  if (debe.isEmpty() && enviado.isEmpty() && e.Etapa == kVentaSinDuda) {
    // Nor is a cancelled sale posted to the accounting system.
    d.Pendiente = false;
    // Only a posting that has not left yet is withdrawn; one under way or finished keeps its
    // state.
    if (d.Posteo == kPosteoPorEnviar) d.Posteo = kPosteoNinguno;
    return d;
  }
  d.Etapa = kVentaPorConfirmar;
  d.Motivo = QStringLiteral("cancelada en el back office (id %1)").arg(idPedidoWeb);
  if (!enviado.isEmpty())
    d.Motivo += QStringLiteral("; se le envió en esta sincronización: ") + enviado.join(QStringLiteral(", "));
  if (!debe.isEmpty()) d.Motivo += QStringLiteral("; no se le envió: ") + debe.join(QStringLiteral(", "));
  return d;
}

namespace {
// The member pointer selects the payments' or the lines' list, so one body serves both. Only a
// sale without doubt changes stage: a listed one stays listed.
EstadoEnvioVenta EnDuda(const EstadoEnvioVenta& e, QList<int> EstadoEnvioVenta::*lista, int id) {
  EstadoEnvioVenta d = e;
  if (d.Etapa == kVentaSinDuda) d.Etapa = kVentaEnDuda;
  // One write of a sale in doubt at a time, as this version sends them; an
  // older version's mark, which the sale's state never listed, may already
  // stand beside it, and its read-back then settles both.
  if (!(d.*lista).contains(id)) (d.*lista).append(id);
  return d;
}
}  // namespace

// The header has no list of its own; its doubt is carried by the sale's stage.
EstadoEnvioVenta TrasEncabezadoEnVuelo(const EstadoEnvioVenta& e) {
  EstadoEnvioVenta d = e;
  if (d.Etapa == kVentaSinDuda) d.Etapa = kVentaEnDuda;
  return d;
}

EstadoEnvioVenta TrasPagoEnVuelo(const EstadoEnvioVenta& e, int idMovto) {
  return EnDuda(e, &EstadoEnvioVenta::PagosEnDuda, idMovto);
}

EstadoEnvioVenta TrasLineaEnVuelo(const EstadoEnvioVenta& e, int idDetalleLocal) {
  return EnDuda(e, &EstadoEnvioVenta::LineasEnDuda, idDetalleLocal);
}

// Frees the payment but not the sale: the stage stays until TrasSinDuda or a read settles it.
EstadoEnvioVenta TrasPagoLibre(const EstadoEnvioVenta& e, int idMovto) {
  EstadoEnvioVenta d = e;
  d.PagosEnDuda.removeAll(idMovto);
  return d;
}

EstadoEnvioVenta TrasLineaLibre(const EstadoEnvioVenta& e, int idDetalleLocal) {
  EstadoEnvioVenta d = e;
  d.LineasEnDuda.removeAll(idDetalleLocal);
  return d;
}

// Moves the payment from the doubtful ones to the taken ones, with the back office's id.
// EscribirEstado turns that into a single update that sets the sent mark and clears the doubt.
EstadoEnvioVenta TrasPagoTomado(const EstadoEnvioVenta& e, int idMovto, int idWeb) {
  EstadoEnvioVenta d = TrasPagoLibre(e, idMovto);
  d.PagosTomados.insert(idMovto, idWeb);
  return d;
}

EstadoEnvioVenta TrasLineaTomada(const EstadoEnvioVenta& e, int idDetalleLocal, int idWeb) {
  EstadoEnvioVenta d = TrasLineaLibre(e, idDetalleLocal);
  d.LineasTomadas.insert(idDetalleLocal, idWeb);
  return d;
}

// Linking also queues the posting. The stage is not touched, so a caller that wants the doubt gone
// calls TrasSinDuda first, as ResolverEncabezadoEnDuda does.
EstadoEnvioVenta TrasEnlazada(const EstadoEnvioVenta& e, int idPedidoWeb) {
  EstadoEnvioVenta d = e;
  d.IdPedidoWeb = idPedidoWeb;
  d.Enviado = true;
  d.Posteo = kPosteoPorEnviar;
  return d;
}

EstadoEnvioVenta TrasPendiente(const EstadoEnvioVenta& e, bool pendiente) {
  EstadoEnvioVenta d = e;
  d.Pendiente = pendiente;
  return d;
}

EstadoEnvioVenta TrasPosteo(const EstadoEnvioVenta& e, EstadoPosteo posteo) {
  EstadoEnvioVenta d = e;
  d.Posteo = posteo;
  return d;
}

namespace {
// The sale's own row, only while its stage is still `a`'s (and, when its
// header goes in doubt, while it is not cancelled). False when it was not.
bool EscribirFila(bd::Conexion& conexion, const EstadoEnvioVenta& a, const EstadoEnvioVenta& d) {
  // Only what changed: a column left alone keeps its stored form.
  QByteArrayList sets;
  // Each column added here has a binding further down under the same condition, and both must
  // change together. A new field judged from the stage also belongs in `juzgado`, or it would be
  // written over a stage that has moved.
  if (a.Etapa != d.Etapa) sets << "EnvioEnCurso = :PEnCurso";
  if (a.Perdida != d.Perdida) sets << "RespuestaPerdidaDesde = :PDesde";
  if (a.LecturasFallidas != d.LecturasFallidas) sets << "LecturasFallidas = :PFallidas";
  if (a.Motivo != d.Motivo) sets << "MotivoPorConfirmar = :PMotivo";
  if (a.Pendiente != d.Pendiente) sets << "Pendiente = :PPendiente";
  if (a.Posteo != d.Posteo) sets << "EstadoPosteo = :PPosteo";
  if (a.OtraVenta != d.OtraVenta) sets << "OtraVentaBackoffice = :POtra";
  // The id, the sent mark and the sending time go together, and only when a new positive id
  // appears.
  const bool enlace = a.IdPedidoWeb != d.IdPedidoWeb && d.IdPedidoWeb > 0;
  if (enlace) sets << "Enviado = 1, IDPedido = :PIdPedidoWeb, FechaHoraEnvioWeb = :PFechaEnvio";
  // A link is dropped only while it is still the one read.
  const bool soltado = a.IdPedidoWeb > 0 && d.IdPedidoWeb <= 0;
  if (soltado) sets << "Enviado = 0, IDPedido = NULL, FechaHoraEnvioWeb = NULL";
  // Nothing to change counts as success, and the stored stage is not looked at in that case.
  if (sets.isEmpty()) return true;
  // What was judged from the stage holds only while the stage does; the
  // back office's word (its id, the posting's answer) holds whatever it is.
  const bool juzgado = a.Etapa != d.Etapa || a.Perdida != d.Perdida ||
                       a.LecturasFallidas != d.LecturasFallidas || a.Motivo != d.Motivo ||
                       a.Pendiente != d.Pendiente || a.OtraVenta != d.OtraVenta;
  // The history's cancel and the header's doubt exclude each other: a state
  // that holds the sale not cancelled puts its header in doubt only while
  // that still holds.
  const bool encabezado = !a.EncabezadoEnDuda() && d.EncabezadoEnDuda() && !d.Cancelada;
  // The conditions in WHERE make reading and writing act as one step: if the stage, the link or
  // the cancel changed after `a` was read, no row matches and the caller gets false. The stage
  // compared is the one in `a`, not the new one.
  bd::Sentencia s = conexion.Preparar("UPDATE IdsPedidos SET " + sets.join(", ") + " WHERE ID = :PID" +
                                      (juzgado ? " AND COALESCE(EnvioEnCurso, 0) = :PEtapa" : "") +
                                      (soltado ? " AND IDPedido = :PIdAntes" : "") +
                                      (encabezado ? QByteArray(" AND NOT ") + kCondicionCancelada : ""));
  if (a.Etapa != d.Etapa) s.Enlazar("PEnCurso", int(d.Etapa));
  if (a.Perdida != d.Perdida) {
    if (d.Perdida.isValid())
      s.Enlazar("PDesde", TextoMomento(d.Perdida));
    else
      s.EnlazarNulo("PDesde");
  }
  if (a.LecturasFallidas != d.LecturasFallidas) s.Enlazar("PFallidas", d.LecturasFallidas);
  if (a.Motivo != d.Motivo) {
    // No motive is stored as NULL, not as an empty text.
    if (d.Motivo.isEmpty())
      s.EnlazarNulo("PMotivo");
    else
      s.Enlazar("PMotivo", d.Motivo);
  }
  if (a.Pendiente != d.Pendiente)
    s.Enlazar("PPendiente", d.Pendiente ? QStringLiteral("1") : QStringLiteral("0"));
  if (a.Posteo != d.Posteo) s.Enlazar("PPosteo", int(d.Posteo));
  if (a.OtraVenta != d.OtraVenta) s.Enlazar("POtra", d.OtraVenta);
  if (enlace)
    s.Enlazar("PIdPedidoWeb", d.IdPedidoWeb)
        .Enlazar("PFechaEnvio", DateTimeToTexto(QDateTime::currentDateTime()));
  // These parameters exist in the statement only when their condition was added, so each is bound
  // under the same test that added it.
  if (encabezado) EnlazarCancelada(conexion, s);
  if (juzgado) s.Enlazar("PEtapa", int(a.Etapa));
  if (soltado) s.Enlazar("PIdAntes", a.IdPedidoWeb);
  s.Enlazar("PID", d.IdPedido).Ejecutar();
  return conexion.FilasAfectadas() == 1;
}

// A payment's or line's doubt, where it changed and the back office did not
// take it (its sent mark clears it in the same statement).
void EscribirDudas(bd::Conexion& conexion, const char* sql, const QList<int>& antes,
                   const QList<int>& despues, const QHash<int, int>& tomadas) {
  const auto marcar = [&](int id, int enDuda) {
    bd::Sentencia s = conexion.Preparar(sql);
    s.Enlazar("PEnCurso", enDuda).Enlazar("PID", id).Ejecutar();
  };
  // From 4, 5 before to 5, 6 after, with none taken: 6 is marked, 4 is cleared and 5 is not
  // written at all.
  for (const int id : despues)
    if (!antes.contains(id)) marcar(id, 1);
  for (const int id : antes)
    if (!despues.contains(id) && !tomadas.contains(id)) marcar(id, 0);
}
}  // namespace

// Saves the change from `a` to `d`, where `a` must be the state as it was read. The sale's row
// goes first because it carries the guards: if it is refused, no payment or line is touched. A
// line that is not found throws after earlier updates have run, so only a rollback by the caller
// undoes those.
bool EscribirEstado(bd::Conexion& conexion, const EstadoEnvioVenta& a, const EstadoEnvioVenta& d) {
  if (!EscribirFila(conexion, a, d)) return false;
  // Only a write taken now has its moment.
  QString momento;
  // The clock is read at the first use and then reused, so all pieces saved in one call share the
  // same moment.
  const auto ahora = [&momento] {
    if (momento.isEmpty()) momento = DateTimeToTexto(QDateTime::currentDateTime());
    return momento;
  };
  for (auto t = d.PagosTomados.cbegin(); t != d.PagosTomados.cend(); ++t) {
    // Taken pieces stay in the state from one change to the next; those already in `a` were
    // written earlier and keep their time and id.
    if (a.PagosTomados.contains(t.key())) continue;
    bd::Sentencia s = conexion.Preparar(
        "UPDATE IdsMovtosVentas SET EnviadoWeb = 1, IdPagoWeb = :PIdPagoWeb, FechaHoraEnvioWeb = :PFecha, "
        "EnvioEnCurso = 0 WHERE IdMovtoVenta = :PIdMovto");
    s.Enlazar("PIdPagoWeb", t.value()).Enlazar("PFecha", ahora()).Enlazar("PIdMovto", t.key()).Ejecutar();
  }
  for (auto t = d.LineasTomadas.cbegin(); t != d.LineasTomadas.cend(); ++t) {
    if (a.LineasTomadas.contains(t.key())) continue;
    if (!MarcarLineaEnviada(conexion, t.key(), t.value(), ahora()))
      throw std::runtime_error(
          QStringLiteral("no se encontró el detalle %1 de la venta").arg(t.key()).toStdString());
  }
  // Runs only when the flag is first set. It touches just the lines with a sent mark or a back
  // office id, which afterwards count as not sent.
  if (d.LineasDevueltas && !a.LineasDevueltas) {
    bd::Sentencia s = conexion.Preparar(
        "UPDATE IdsPedidosDetalle SET EnviadoWeb = 0, IDPEdidoDetalle = NULL, FechaHoraEnvioWeb = NULL WHERE "
        "IDPEd = :PID AND (COALESCE(EnviadoWeb, 0) <> 0 OR COALESCE(IDPEdidoDetalle, 0) > 0)");
    s.Enlazar("PID", d.IdPedido).Ejecutar();
  }
  EscribirDudas(conexion, "UPDATE IdsMovtosVentas SET EnvioEnCurso = :PEnCurso WHERE IdMovtoVenta = :PID",
                a.PagosEnDuda, d.PagosEnDuda, d.PagosTomados);
  EscribirDudas(conexion, "UPDATE IdsPedidosDetalle SET EnvioEnCurso = :PEnCurso WHERE ID = :PID",
                a.LineasEnDuda, d.LineasEnDuda, d.LineasTomadas);
  return true;
}

// Returns the motive of a listed sale and an empty text for one that is not. The log is written
// only when the sale is newly listed or its motive changed, so repeated passes do not fill it.
QString AvisarCanceladaAqui(const EstadoEnvioVenta& e, const EstadoEnvioVenta& d) {
  if (d.Etapa != kVentaPorConfirmar) return {};
  if (e.Etapa == kVentaPorConfirmar && e.Motivo == d.Motivo) return d.Motivo;
  EscribirLogExcepciones(
      QStringLiteral("La venta con Folio = \"%1\" se canceló en la terminal y el back office la "
                     "tiene o puede tenerla (%2): no se envía nada más de ella; queda para el "
                     "gerente")
          .arg(e.NumeroOrden, d.Motivo));
  return d.Motivo;
}

// An empty text also means that the stage moved between the read and the write, in which case
// nothing was saved.
QString ListarCanceladaAqui(bd::Conexion& conexion, int idPedido, int idPedidoWeb) {
  const EstadoEnvioVenta e = LeerEstadoEnvio(conexion, idPedido);
  const EstadoEnvioVenta d = TrasListarCanceladaAqui(e, idPedidoWeb);
  if (!EscribirEstado(conexion, e, d)) return {};
  return AvisarCanceladaAqui(e, d);
}

// Names what the back office has not confirmed, in the order header, payments, lines. Removed
// lines are left out, and so are lines with a back office id, even when their sent mark is
// missing.
QStringList LoDebido(bd::Conexion& conexion, const EstadoEnvioVenta& e) {
  QStringList debe;
  if (e.EncabezadoEnDuda()) debe << QStringLiteral("encabezado");
  bd::Sentencia pagos = conexion.Preparar(
      "SELECT m.TipoPago FROM idsMovtosVentas m JOIN IdsPedidos p ON p.NumeroOrden = m.NumeroOrdenPedido "
      "WHERE p.ID = :PID AND m.Referencia = :PPago COLLATE NOCASE AND COALESCE(m.EnviadoWeb, 0) = 0 ORDER BY "
      "m.IdMovtoVenta");
  pagos.Enlazar("PID", e.IdPedido).Enlazar("PPago", QStringLiteral("PAGO"));
  while (pagos.Siguiente()) debe << QStringLiteral("pago ") + pagos.Texto("TipoPago").trimmed();
  bd::Sentencia lineas = conexion.Preparar(
      "SELECT IdProducto FROM IdsPedidosDetalle WHERE IDPEd = :PID AND COALESCE(Baja, 0) = 0 AND "
      "COALESCE(EnviadoWeb, 0) = 0 AND COALESCE(IDPEdidoDetalle, 0) = 0 ORDER BY ID");
  lineas.Enlazar("PID", e.IdPedido);
  while (lineas.Siguiente()) debe << QStringLiteral("línea del producto %1").arg(lineas.Entero("IdProducto"));
  return debe;
}

// Logs one of two outcomes: the sale went to the manager with a new motive, or its pending posting
// was withdrawn. Any other change leaves no entry.
void AvisarCanceladaEnBackoffice(const EstadoEnvioVenta& e, const EstadoEnvioVenta& d, int idPedidoWeb) {
  if (d.Etapa == kVentaPorConfirmar && d.Motivo != e.Motivo)
    EscribirLogExcepciones(
        QStringLiteral("El back office canceló la venta con Folio = \"%1\" (id %2): no se le envía nada más; "
                       "queda para el gerente")
            .arg(e.NumeroOrden)
            .arg(idPedidoWeb));
  else if (e.Posteo == kPosteoPorEnviar && d.Posteo == kPosteoNinguno)
    EscribirLogOperaciones(
        QStringLiteral("El back office canceló la venta con Folio = \"%1\" (id %2): no se envía su posteo "
                       "contable")
            .arg(e.NumeroOrden)
            .arg(idPedidoWeb));
}

void EscribirCancelacionDelBackoffice(bd::Conexion& conexion, int idPedido, const QString& numeroOrden,
                                      const QDateTime& cambio, const QDateTime& ahora) {
  bd::Sentencia s = conexion.Preparar(
      "UPDATE IdsPedidos SET IdEstatus = :PIdEstatus, FechaHoraCancelacion = :PFecha WHERE ID = :PID");
  // Stored in local time, as every sale's moments are.
  s.Enlazar("PIdEstatus", kIdEstatusCancelado)
      .Enlazar("PFecha", DateTimeToTexto((cambio.isValid() ? cambio : ahora).toLocalTime()))
      .Enlazar("PID", idPedido)
      .Ejecutar();
  // Without an order number there are no payments to reverse.
  if (!numeroOrden.isEmpty()) {
    // Stores the reversing movements for the sale's payments. A refusal throws, so that a caller
    // that rolls back is not left with a cancelled sale whose payments still stand.
    const TRespuesta r = InsertarMovimientosCancelados(conexion, numeroOrden, ahora);
    if (r.IdRespuesta != 0) throw std::runtime_error(r.TextoParaLog().toStdString());
  }
}

// The cancel is written before the state is read, so the state already shows the sale as cancelled
// when the next step is judged. A sale that was closed earlier still gets its status and
// reversals, but its stage is left alone.
void CancelacionDelBackoffice(bd::Conexion& conexion, int idPedido, int idPedidoWeb,
                              const QString& numeroOrden, const QDateTime& cambio, const QDateTime& ahora,
                              const QStringList& enviado) {
  EscribirCancelacionDelBackoffice(conexion, idPedido, numeroOrden, cambio, ahora);
  const EstadoEnvioVenta e = LeerEstadoEnvio(conexion, idPedido);
  if (e.IdPedido == 0 || e.Etapa == kVentaCanceladaAnotada) return;
  const EstadoEnvioVenta d = TrasCancelacionEnBackoffice(e, idPedidoWeb, LoDebido(conexion, e), enviado);
  if (EscribirEstado(conexion, e, d)) AvisarCanceladaEnBackoffice(e, d, idPedidoWeb);
}

namespace {
// Guards the map in Vistas(), which is shared by the whole process and not held by a RelojEspera
// object; each use of the map must take this lock first.
std::mutex mutexReloj;
QHash<QString, std::pair<QDateTime, std::chrono::steady_clock::time_point>>& Vistas() {
  static QHash<QString, std::pair<QDateTime, std::chrono::steady_clock::time_point>> vistas;
  return vistas;
}
// The separator keeps store "caja1" with sale 2 apart from store "caja" with sale 12.
QString Clave(const QString& almacen, int idPedido) { return almacen + u'\n' + QString::number(idPedido); }
}  // namespace

RelojEspera& RelojEspera::DelProceso() {
  static RelojEspera reloj;
  return reloj;
}

// Replaces an earlier entry for the sale, so a new loss starts its own count.
void RelojEspera::Anotar(const QString& almacen, int idPedido, const QDateTime& momento,
                         std::chrono::steady_clock::time_point visto) {
  std::lock_guard bloqueo(mutexReloj);
  Vistas().insert(Clave(almacen, idPedido), {momento.toUTC(), visto});
}

// Measures the wait with a clock that changes to the system time cannot move. No value means that
// this clock cannot tell, and EsperaCumplida then compares wall-clock times; 0 means that the
// count has just begun. Although it is const, the call adds an entry for a sale it has not seen.
std::optional<qint64> RelojEspera::Transcurrido(const QString& almacen, int idPedido,
                                                const QDateTime& momento) const {
  std::lock_guard bloqueo(mutexReloj);
  if (!momento.isValid()) return std::nullopt;
  const QString clave = Clave(almacen, idPedido);
  const auto v = Vistas().constFind(clave);
  // A sale this program never saw lost (it was restarted since): its wait
  // counts in full from now, whatever the wall clock did meanwhile.
  if (v == Vistas().cend()) {
    Vistas().insert(clave, {momento.toUTC(), std::chrono::steady_clock::now()});
    return 0;
  }
  // Another loss of the sale, one this program did not write.
  if (v->first != momento.toUTC()) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - v->second)
      .count();
}

// A loss at 10:00 seen at 10:05 keeps 10:00. A loss noted at 10:10, which lies ahead of the clock,
// counts from 10:05, so that a clock set back does not stretch the wait.
QDateTime DesdeEspera(const QDateTime& perdida, const QDateTime& ahora) {
  return perdida.isValid() && perdida <= ahora ? perdida : ahora;
}

// The wait is twice the calls' time limit: with 30000 ms it ends at 60000 ms, and 59999 is still
// too early. The measured time decides when there is one; the wall clock is only the fallback, and
// there a loss in the future gives a negative span and keeps waiting. Without a valid loss the
// wait is never fulfilled.
bool EsperaCumplida(const QDateTime& perdida, const QDateTime& ahora, std::optional<qint64> transcurridoMs,
                    qint64 plazoLlamadasMs) {
  if (!perdida.isValid()) return false;
  if (transcurridoMs) return *transcurridoMs >= 2 * plazoLlamadasMs;
  return ahora.isValid() && perdida.msecsTo(ahora) >= 2 * plazoLlamadasMs;
}

// The id, the sent mark and the end of the doubt share one update, so a line cannot be left both
// sent and in doubt. False means that no single line had that id.
bool MarcarLineaEnviada(bd::Conexion& conexion, int idDetalleLocal, int idDetalleWeb,
                        const QString& momento) {
  bd::Sentencia s = conexion.Preparar(
      "Update IdsPedidosDetalle set IDPEdidoDetalle = :PIdDetalleWeb, FechaHoraEnvioWeb = :PFecha, "
      "EnviadoWeb = 1, EnvioEnCurso = 0 where ID = :PIdLocal");
  s.Enlazar("PIdDetalleWeb", idDetalleWeb).Enlazar("PFecha", momento).Enlazar("PIdLocal", idDetalleLocal);
  s.Ejecutar();
  return conexion.FilasAfectadas() == 1;
}

namespace {
bool Listada(bd::Conexion& conexion, int idPedido) {
  bd::Sentencia s =
      conexion.Preparar("SELECT 1 FROM IdsPedidos WHERE ID = :PID AND EnvioEnCurso = :PPorConfirmar");
  s.Enlazar("PID", idPedido).Enlazar("PPorConfirmar", int(kVentaPorConfirmar));
  return s.Siguiente();
}
}  // namespace

namespace {
enum class MarcaPieza { EnCurso, Enviada };
enum class Piezas { PagosYLineas, Pagos };
// Whether a payment (or line) of the sale carries the mark: in doubt, or sent.
bool AlgunaPieza(bd::Conexion& conexion, int idPedido, MarcaPieza marca,
                 Piezas piezas = Piezas::PagosYLineas) {
  // A column name cannot be bound as a parameter, so it is joined into the text, chosen from two
  // fixed names.
  const bd::Identificador columna =
      marca == MarcaPieza::EnCurso ? bd::Identificador("EnvioEnCurso") : bd::Identificador("EnviadoWeb");
  bd::Sentencia s = conexion.Preparar(
      "SELECT 1 FROM idsMovtosVentas m JOIN IdsPedidos p ON p.NumeroOrden = m.NumeroOrdenPedido WHERE p.ID = "
      ":PID AND m.Referencia = :PPago COLLATE NOCASE AND COALESCE(m." +
      columna + QByteArray(", 0) <> 0") +
      (piezas == Piezas::Pagos
           ? QByteArray()
           : " UNION ALL SELECT 1 FROM IdsPedidosDetalle WHERE IDPEd = :PID AND COALESCE(" + columna +
                 ", 0) <> 0"));
  s.Enlazar("PID", idPedido).Enlazar("PPago", QStringLiteral("PAGO"));
  // One row is enough for the answer, so the payments and lines are neither counted nor told
  // apart.
  return s.Siguiente();
}
}  // namespace

// Applies a manager's answer to the given payments and lines, and only while the sale is listed.
// True means that the answer was taken, not that the sale is free: other pieces may still be in
// doubt.
bool ResolverEscriturasEnDuda(bd::Conexion& conexion, int idPedido, const QList<int>& pagos,
                              const QList<int>& lineas, bool llego) {
  if (!Listada(conexion, idPedido)) return false;
  for (const int id : pagos) {
    // MAX lets the answer add the sent mark but not remove it: with 1 stored and "did not arrive",
    // MAX(1, 0) stays 1. Pieces no longer in doubt do not match and keep their values.
    bd::Sentencia pago = conexion.Preparar(
        "UPDATE idsMovtosVentas SET EnvioEnCurso = 0, EnviadoWeb = MAX(COALESCE(EnviadoWeb, 0), :PLlego) "
        "WHERE IdMovtoVenta = :PIdMovto AND COALESCE(EnvioEnCurso, 0) <> 0");
    pago.Enlazar("PLlego", llego ? 1 : 0).Enlazar("PIdMovto", id).Ejecutar();
  }
  for (const int id : lineas) {
    bd::Sentencia linea = conexion.Preparar(
        "UPDATE IdsPedidosDetalle SET EnvioEnCurso = 0, EnviadoWeb = MAX(COALESCE(EnviadoWeb, 0), :PLlego) "
        "WHERE ID = :PID AND COALESCE(EnvioEnCurso, 0) <> 0");
    linea.Enlazar("PLlego", llego ? 1 : 0).Enlazar("PID", id).Ejecutar();
  }
  // The sale stays listed while another of its pieces is unresolved.
  if (AlgunaPieza(conexion, idPedido, MarcaPieza::EnCurso)) return true;
  // With the last doubt gone the sale is free and pending again, so whatever did not arrive can be
  // sent on a later pass.
  bd::Sentencia venta = conexion.Preparar(
      "UPDATE IdsPedidos SET EnvioEnCurso = 0, RespuestaPerdidaDesde = NULL, LecturasFallidas = 0, "
      "MotivoPorConfirmar = NULL, Pendiente = :PPendiente WHERE ID = :PID AND EnvioEnCurso = :PPorConfirmar");
  venta.Enlazar("PPendiente", QStringLiteral("1"))
      .Enlazar("PID", idPedido)
      .Enlazar("PPorConfirmar", int(kVentaPorConfirmar))
      .Ejecutar();
  return true;
}

bool ResolverEncabezadoEnDuda(bd::Conexion& conexion, int idPedido, bool llego, int idPedidoWeb) {
  const EstadoEnvioVenta e = LeerEstadoEnvio(conexion, idPedido);
  // A valid loss tells a header that may have been lost from one answered as another sale's
  // duplicate, whose loss was cleared; that one goes through ResolverOtraVenta.
  if (e.IdPedido == 0 || e.Cancelada || e.IdPedidoWeb > 0 || e.Etapa != kVentaPorConfirmar ||
      !e.Perdida.isValid())
    return false;
  // "Did not arrive" may be wrong: the header stays one that went, so that a
  // duplicate answer to its resend is read back and judged by its marks,
  // never taken for another sale's.
  EstadoEnvioVenta d = TrasPendiente(TrasSinDuda(e), true);
  if (llego) return EscribirEstado(conexion, e, TrasEnlazada(d, idPedidoWeb));
  d.Etapa = kVentaEnDuda;
  // Keeps the original loss, so the time already waited counts and the resend need not wait again
  // from the manager's answer.
  d.Perdida = e.Perdida;
  return EscribirEstado(conexion, e, d);
}

// Tells whether a link can be dropped without leaving something of this sale behind. Sent
// payments, pieces in doubt and a posting under way prevent it. Sent lines do not, because
// TrasEnlaceSoltado gives them back to be sent again.
bool NadaEnviadoDeAqui(bd::Conexion& conexion, const EstadoEnvioVenta& e) {
  if (!e.PagosEnDuda.isEmpty() || !e.LineasEnDuda.isEmpty() || e.Posteo == kPosteoEnCurso) return false;
  return !AlgunaPieza(conexion, e.IdPedido, MarcaPieza::Enviada, Piezas::Pagos);
}

// Returns the sale to the point where its header has just been lost: no link, pending, and a wait
// that starts at `ahora`. LineasDevueltas makes EscribirEstado clear the lines' marks and ids,
// since those belong to the dropped record.
EstadoEnvioVenta TrasEnlaceSoltado(const EstadoEnvioVenta& e, const QDateTime& ahora) {
  EstadoEnvioVenta d = e;
  d.IdPedidoWeb = 0;
  d.Enviado = false;
  d.Posteo = kPosteoNinguno;
  d.Etapa = kVentaEnDuda;
  d.Perdida = ahora;
  d.LecturasFallidas = 0;
  d.Motivo.clear();
  d.Pendiente = true;
  d.LineasDevueltas = true;
  return d;
}

// Needs a listed, linked and uncancelled sale. The write also checks that the link is still the
// one read here, so a sale linked anew in the meantime is not cut loose.
bool SoltarEnlaceSinPiezas(bd::Conexion& conexion, int idPedido, const QDateTime& ahora) {
  const EstadoEnvioVenta e = LeerEstadoEnvio(conexion, idPedido);
  if (e.IdPedido == 0 || e.Cancelada || e.IdPedidoWeb <= 0 || e.Etapa != kVentaPorConfirmar ||
      !NadaEnviadoDeAqui(conexion, e))
    return false;
  return EscribirEstado(conexion, e, TrasEnlaceSoltado(e, ahora));
}

// Closes a listed cancelled sale once the manager has noted it. Its motive is kept, and QueSigue
// answers Anotada from then on; a second call finds no listed row and returns false.
bool AnotarCancelada(bd::Conexion& conexion, int idPedido) {
  bd::Sentencia venta = conexion.Preparar(
      "UPDATE IdsPedidos SET EnvioEnCurso = :PAnotada, Pendiente = :PPendiente WHERE ID = :PID AND "
      "EnvioEnCurso = :PPorConfirmar");
  venta.Enlazar("PAnotada", int(kVentaCanceladaAnotada))
      .Enlazar("PPendiente", QStringLiteral("0"))
      .Enlazar("PID", idPedido)
      .Enlazar("PPorConfirmar", int(kVentaPorConfirmar))
      .Ejecutar();
  return conexion.FilasAfectadas() > 0;
}

// Takes the manager's answer for a header that met another sale's record. If it did arrive, the
// sale is linked to the given id and goes on as pending.
bool ResolverOtraVenta(bd::Conexion& conexion, int idPedido, bool llego, int idPedidoWeb) {
  const EstadoEnvioVenta e = LeerEstadoEnvio(conexion, idPedido);
  if (e.IdPedido == 0 || e.Cancelada || !e.OtraVentaEnBackoffice()) return false;
  if (llego) {
    // Only where nothing told the two apart: marks that say plainly it is
    // another sale's are not overruled.
    if (e.OtraVenta != kOtraVentaIndistinta) return false;
    return EscribirEstado(conexion, e, TrasEnlazada(TrasPendiente(TrasSinDuda(e), true), idPedidoWeb));
  }
  // Otherwise the sale is closed without being sent. Its motive and the kind of the other sale
  // stay in the row, and the final stage keeps later passes from taking it up.
  EstadoEnvioVenta d = TrasPendiente(e, false);
  d.Etapa = kVentaOtraAnotada;
  return EscribirEstado(conexion, e, d);
}

}  // namespace zarvo
