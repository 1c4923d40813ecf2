/*
 * Keeps and interprets the marks that tell how far a sale's upload got when an answer may have
 * been lost. LeerEstadoEnvio gathers the marks of the sale, its payments and its lines, QueSigue
 * turns them into the next step, and the Marcar functions write them back. The wait before a
 * header is sent again is measured by RelojEspera, which pairs the stored moment with a monotonic
 * reading in memory; EsperaCumplida falls back on the wall clock when there is no such reading.
 */
#include "sync/EstadoEnvioVenta.h"

#include <QHash>
#include <chrono>
#include <mutex>

#include "core/store/BaseDatos.h"
#include "payment/LNPedidos.h"

namespace zarvo::sync {

namespace {

// UTC with milliseconds, so that a moment read back from the store equals the one given to
// RelojEspera, which compares them exactly.
QString TextoMomento(const QDateTime& momento) { return momento.toUTC().toString(Qt::ISODateWithMs); }

}  // namespace

// The history keeps a row of every cancel, and the status says so unless an
// older version's download wrote it over. Never NULL: a store without the
// status's row still tells (a NULL would turn a NOT into no row at all).
const char* const kCondicionCancelada =
    "(COALESCE(IdsPedidos.IdEstatus, '') IN (:PCanceladoFijo, COALESCE((SELECT e.IdEstatusPedido FROM "
    "idsEstatusPedido e "
    "WHERE e.Estatus = :PCancelado), :PCanceladoFijo)) OR EXISTS (SELECT 1 FROM idsPedidosCancelados c "
    "WHERE c.IdPedido = IdsPedidos.ID))";

// Needed by each statement that embeds kCondicionCancelada, before it runs. The condition names
// IdsPedidos in full, so the statement must not alias that table.
void EnlazarCancelada(bd::Conexion&, bd::Sentencia& s) {
  s.Enlazar("PCancelado", kEstatusPedidoCancelado).Enlazar("PCanceladoFijo", kIdEstatusCancelado);
}

EstadoEnvioVenta LeerEstadoEnvio(bd::Conexion& conexion, int idPedido) {
  EstadoEnvioVenta e;
  bd::Sentencia s = conexion.Preparar(
      QByteArray("SELECT ID, NumeroOrden, EnvioEnCurso, COALESCE(IDPedido, 0) AS IdWeb, Enviado, "
                 "RespuestaPerdidaDesde, LecturasFallidas, MotivoPorConfirmar, ") +
      kCondicionCancelada + " AS Cancelada FROM IdsPedidos WHERE ID = :PID");
  s.Enlazar("PID", idPedido);
  EnlazarCancelada(conexion, s);
  if (!s.Siguiente()) return e;
  e.IdPedido = s.Entero("ID");
  const QString orden = s.Texto("NumeroOrden");
  e.Etapa = EnvioEnCursoVenta(s.Entero("EnvioEnCurso"));
  e.IdPedidoWeb = s.Entero("IdWeb");
  e.Enviado = s.Entero("Enviado") != 0;
  e.Cancelada = s.Entero("Cancelada") != 0;
  e.Perdida = QDateTime::fromString(s.Texto("RespuestaPerdidaDesde"), Qt::ISODateWithMs);
  e.LecturasFallidas = s.Entero("LecturasFallidas");
  e.Motivo = s.Texto("MotivoPorConfirmar").trimmed();
  // A payment or line goes in doubt only under the sale's own mark.
  if (e.Etapa == kVentaSinDuda) return e;
  // Payments are found by order number, lines by the sale's local id. A payment already marked as
  // sent is not in doubt, whatever its other mark says.
  bd::Sentencia pagos = conexion.Preparar(
      "SELECT IdMovtoVenta FROM idsMovtosVentas WHERE NumeroOrdenPedido = :POrden AND Referencia = :PPago "
      "COLLATE NOCASE AND COALESCE(EnvioEnCurso, 0) <> 0 AND COALESCE(EnviadoWeb, 0) = 0 ORDER BY "
      "IdMovtoVenta");
  pagos.Enlazar("POrden", orden).Enlazar("PPago", QStringLiteral("PAGO"));
  while (pagos.Siguiente()) e.PagosEnDuda << pagos.Entero("IdMovtoVenta");
  bd::Sentencia lineas = conexion.Preparar(
      "SELECT ID FROM IdsPedidosDetalle WHERE IDPEd = :PID AND COALESCE(EnvioEnCurso, 0) <> 0 ORDER BY ID");
  lineas.Enlazar("PID", idPedido);
  while (lineas.Siguiente()) e.LineasEnDuda << lineas.Entero("ID");
  return e;
}

// The order of the tests decides. Cancellation comes before the header, so a cancelled sale never
// gets a step that sends it again. Past the header test, web id 812 with one payment in doubt
// gives Releer, and the same sale with no mark gives Escribir.
SiguientePaso QueSigue(const EstadoEnvioVenta& e, bool esperaCumplida) {
  if (e.Etapa == kVentaCanceladaAnotada) return SiguientePaso::Anotada;
  if (e.Cancelada) return e.EnBackoffice() ? SiguientePaso::ListarCancelada : SiguientePaso::Nada;
  if (e.EncabezadoEnDuda())
    return esperaCumplida ? SiguientePaso::ReenviarEncabezado : SiguientePaso::Esperar;
  if (e.IdPedidoWeb > 0 && (e.Etapa == kVentaPorConfirmar || !e.PagosEnDuda.isEmpty() ||
                            !e.LineasEnDuda.isEmpty() || e.Etapa == kVentaEnDuda))
    return SiguientePaso::Releer;
  return SiguientePaso::Escribir;
}

QString MotivoCancelada(const EstadoEnvioVenta& e) {
  if (e.IdPedidoWeb > 0)
    return QStringLiteral("cancelada en la terminal; el back office la tiene (id %1)").arg(e.IdPedidoWeb);
  if (e.Enviado) return QStringLiteral("cancelada en la terminal; el back office la tiene");
  return QStringLiteral("cancelada en la terminal sin saber si el back office la tiene");
}

namespace {
// Guards Vistas, which all RelojEspera objects share.
std::mutex mutexReloj;
QHash<QString, std::pair<QDateTime, std::chrono::steady_clock::time_point>>& Vistas() {
  static QHash<QString, std::pair<QDateTime, std::chrono::steady_clock::time_point>> vistas;
  return vistas;
}
// The line break keeps store a1 with sale 2 apart from store a with sale 12.
QString Clave(const QString& almacen, int idPedido) { return almacen + u'\n' + QString::number(idPedido); }
}  // namespace

RelojEspera& RelojEspera::DelProceso() {
  static RelojEspera reloj;
  return reloj;
}

void RelojEspera::Anotar(const QString& almacen, int idPedido, const QDateTime& momento) {
  std::lock_guard bloqueo(mutexReloj);
  Vistas().insert(Clave(almacen, idPedido), {momento.toUTC(), std::chrono::steady_clock::now()});
}

std::optional<qint64> RelojEspera::Transcurrido(const QString& almacen, int idPedido,
                                                const QDateTime& momento) const {
  std::lock_guard bloqueo(mutexReloj);
  const auto v = Vistas().constFind(Clave(almacen, idPedido));
  // Another loss of the sale, or one this program did not see.
  if (v == Vistas().cend() || !momento.isValid() || v->first != momento.toUTC()) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - v->second)
      .count();
}

// A loss dated after now, as when the clock was set back, is moved to now: lost at 10:30 with now
// at 10:00 gives 10:00. Kept as it was, it would lengthen the wait by that half hour.
QDateTime DesdeEspera(const QDateTime& perdida, const QDateTime& ahora) {
  return perdida.isValid() && perdida <= ahora ? perdida : ahora;
}

// The wait is twice the call time limit: with 60000 ms it is over at 120000 and not at 119999. The
// monotonic reading wins when there is one, since changes to the machine's clock do not touch it.
// Without a valid loss moment the wait is never over.
bool EsperaCumplida(const QDateTime& perdida, const QDateTime& ahora, std::optional<qint64> transcurridoMs,
                    qint64 plazoLlamadasMs) {
  if (!perdida.isValid()) return false;
  if (transcurridoMs) return *transcurridoMs >= 2 * plazoLlamadasMs;
  return ahora.isValid() && perdida.msecsTo(ahora) >= 2 * plazoLlamadasMs;
}

// Going back to kVentaSinDuda also clears the loss moment, the failed reads and the reason, so a
// later doubt starts from nothing; other stages leave them as they are.
void MarcarEtapa(bd::Conexion& conexion, int idPedido, EnvioEnCursoVenta etapa) {
  bd::Sentencia s = conexion.Preparar(etapa == kVentaSinDuda
                                          ? "UPDATE IdsPedidos SET EnvioEnCurso = :PEnCurso, "
                                            "RespuestaPerdidaDesde = NULL, LecturasFallidas = "
                                            "NULL, MotivoPorConfirmar = NULL WHERE ID = :PID"
                                          : "UPDATE IdsPedidos SET EnvioEnCurso = :PEnCurso WHERE ID = :PID");
  s.Enlazar("PEnCurso", int(etapa)).Enlazar("PID", idPedido).Ejecutar();
}

// One UPDATE writes the stage with its loss moment, count and reason, so they cannot be stored
// half changed. An invalid moment or an empty reason becomes NULL.
void MarcarLectura(bd::Conexion& conexion, int idPedido, EnvioEnCursoVenta etapa, const QDateTime& perdida,
                   int fallidas, const QString& motivo) {
  bd::Sentencia s = conexion.Preparar(
      "UPDATE IdsPedidos SET EnvioEnCurso = :PEnCurso, RespuestaPerdidaDesde = :PDesde, LecturasFallidas = "
      ":PFallidas, MotivoPorConfirmar = :PMotivo WHERE ID = :PID");
  s.Enlazar("PEnCurso", int(etapa)).Enlazar("PFallidas", fallidas).Enlazar("PID", idPedido);
  if (perdida.isValid())
    s.Enlazar("PDesde", TextoMomento(perdida));
  else
    s.EnlazarNulo("PDesde");
  if (motivo.isEmpty())
    s.EnlazarNulo("PMotivo");
  else
    s.Enlazar("PMotivo", motivo);
  s.Ejecutar();
}

void MarcarPerdida(bd::Conexion& conexion, int idPedido, const QDateTime& momento) {
  bd::Sentencia s =
      conexion.Preparar("UPDATE IdsPedidos SET RespuestaPerdidaDesde = :PDesde WHERE ID = :PID");
  s.Enlazar("PDesde", TextoMomento(momento)).Enlazar("PID", idPedido).Ejecutar();
}

// LeerEstadoEnvio looks at this mark only while the sale's own stage is not kVentaSinDuda, so
// marking the payment alone has no effect there.
void MarcarPagoEnDuda(bd::Conexion& conexion, int idMovto, bool enDuda) {
  bd::Sentencia s =
      conexion.Preparar("UPDATE IdsMovtosVentas SET EnvioEnCurso = :PEnCurso WHERE IdMovtoVenta = :PIdMovto");
  s.Enlazar("PEnCurso", enDuda ? 1 : 0).Enlazar("PIdMovto", idMovto).Ejecutar();
}

void MarcarLineaEnDuda(bd::Conexion& conexion, int idDetalleLocal, bool enDuda) {
  bd::Sentencia s =
      conexion.Preparar("UPDATE IdsPedidosDetalle SET EnvioEnCurso = :PEnCurso WHERE ID = :PID");
  s.Enlazar("PEnCurso", enDuda ? 1 : 0).Enlazar("PID", idDetalleLocal).Ejecutar();
}

// Tests for cancellation and sets the mark in one statement, so no cancel can slip in between.
// False means no row changed: the sale is cancelled or the id does not exist.
bool MarcarEncabezadoEnDuda(bd::Conexion& conexion, int idPedido) {
  bd::Sentencia s = conexion.Preparar(QByteArray("UPDATE IdsPedidos SET EnvioEnCurso = :PEnCurso WHERE ID = "
                                                 ":PID AND NOT ") +
                                      kCondicionCancelada);
  s.Enlazar("PEnCurso", int(kVentaEnDuda)).Enlazar("PID", idPedido);
  EnlazarCancelada(conexion, s);
  s.Ejecutar();
  return conexion.FilasAfectadas() > 0;
}

}  // namespace zarvo::sync
