/*
 * Moves a cut header or shift through the states of its back-office id, kept in columns of its own
 * row. LeerIdPieza derives the state from those columns; Teclear stores an id as typed, Probar
 * drops the typed mark, Rechazar clears the id and sets the piece waiting again, and Reenviar ends
 * the wait without an id. The piece's kind picks the table in each statement. The remaining
 * functions turn a state into names and questions for a manager.
 */
#include "sync/IdTecleado.h"

#include "core/store/BaseDatos.h"

namespace zarvo::sync {

namespace {

bool EsCorte(PiezaConId pieza) { return pieza == PiezaConId::EncabezadoCorte; }

// Marks, embeddings, overrides and isolates: they reorder what follows them.
bool EsControlDireccion(char16_t c) {
  // All these code points fit in one UTF-16 unit, so TextoLegible can test character by character
  // without joining surrogates.
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

IdPieza LeerIdPieza(bd::Conexion& conexion, PiezaConId pieza, int id) {
  bd::Sentencia s = conexion.Preparar(
      EsCorte(pieza) ? "SELECT COALESCE(IdCorteServidor, 0) AS IdServidor, IdTecleado, IdRechazado, "
                       "RechazoServidor, EnvioEnCurso FROM IdsCortesEncabezado WHERE ID = :PID"
                     : "SELECT COALESCE(IdTurnoServidor, 0) AS IdServidor, IdTecleado, IdRechazado, "
                       "RechazoServidor, EnvioEnCurso FROM IdsTurnos WHERE IdTurno = :PID");
  s.Enlazar("PID", id);
  IdPieza p;
  // A row that does not exist reads the same as a piece with no id and no refusal.
  if (!s.Siguiente()) return p;
  p.IdServidor = s.Entero("IdServidor");
  if (p.IdServidor > 0) {
    // An id is typed while both columns hold the same number: 57 and 57 is Tecleado, and once
    // Probar has set IdTecleado to null the same 57 reads as Probado.
    p.Estado = s.Entero("IdTecleado") == p.IdServidor ? EstadoId::Tecleado : EstadoId::Probado;
    return p;
  }
  // An older version kept the refusal's text alone.
  if (s.Entero("EnvioEnCurso") != 0 && (s.Entero("IdRechazado") > 0 || !s.EsNulo("RechazoServidor"))) {
    p.Estado = EstadoId::Rechazado;
    p.IdRechazado = s.Entero("IdRechazado");
    p.Rechazo = s.Texto("RechazoServidor");
  }
  // COALESCE only replaces null, so a stored id below zero can get here; callers see 0 for no id.
  p.IdServidor = 0;
  return p;
}

// The id must match too: if the piece has been given another id since, the answer for the old one
// is false.
bool SinProbar(bd::Conexion& conexion, PiezaConId pieza, int id, int idServidor) {
  if (idServidor <= 0) return false;
  const IdPieza p = LeerIdPieza(conexion, pieza, id);
  return p.Estado == EstadoId::Tecleado && p.IdServidor == idServidor;
}

// Calling it again changes nothing, because the WHERE skips a row whose typed mark is already
// gone.
void Probar(bd::Conexion& conexion, PiezaConId pieza, int id) {
  bd::Sentencia s = conexion.Preparar(
      EsCorte(pieza)
          ? "UPDATE IdsCortesEncabezado SET IdTecleado = NULL WHERE ID = :PID AND IdTecleado IS NOT NULL"
          : "UPDATE IdsTurnos SET IdTecleado = NULL WHERE IdTurno = :PID AND IdTecleado IS NOT NULL");
  s.Enlazar("PID", id).Ejecutar();
}

void Rechazar(bd::Conexion& conexion, PiezaConId pieza, int id, int idRechazado, const QString& rechazo) {
  bd::Transaccion transaccion(conexion);
  // An id of 0 with EnvioEnCurso at 1 is the state Teclear and Reenviar require in their WHERE, so
  // a manager can answer for the piece again.
  bd::Sentencia s = conexion.Preparar(
      EsCorte(pieza)
          ? "UPDATE IdsCortesEncabezado SET IdCorteServidor = 0, EnvioEnCurso = 1, RechazoServidor = "
            ":PRechazo, IdTecleado = NULL, IdRechazado = :PIdRechazado WHERE ID = :PID"
          : "UPDATE IdsTurnos SET IdTurnoServidor = 0, EnvioEnCurso = 1, RechazoServidor = :PRechazo, "
            "IdTecleado = NULL, IdRechazado = :PIdRechazado WHERE IdTurno = :PID");
  // Kept as received, never null: it marks the piece as brought back.
  s.Enlazar("PRechazo", rechazo.isNull() ? QStringLiteral("") : rechazo)
      .Enlazar("PIdRechazado", idRechazado)
      .Enlazar("PID", id)
      .Ejecutar();
  // A shift keeps its cut's id, and the upload takes it back from there;
  // an unsent skim keeps its shift's.
  bd::Sentencia t = conexion.Preparar(
      EsCorte(pieza)
          ? "UPDATE IdsTurnos SET IdCorteCajaServidor = 0 WHERE IdCorteCaja = :PID AND "
            "IdCorteCajaServidor = :PIdRechazado"
          : "UPDATE IdsSkims SET IdTurnoServidor = 0 WHERE IdTurno = :PID AND COALESCE(IdSkimServidor, "
            "0) <= 0");
  t.Enlazar("PID", id);
  // Only the cut's statement names this parameter: it clears the shifts carrying the refused id
  // and leaves a shift with a different cut id as it is.
  if (EsCorte(pieza)) t.Enlazar("PIdRechazado", idRechazado);
  t.Ejecutar();
  transaccion.Confirmar();
}

// The id goes into both columns, so LeerIdPieza reports it as typed until Probar runs. A shift
// that already carries a cut id above zero keeps it; otherwise it takes its cut's, or 0 when the
// cut has none. The WHERE demands a piece still waiting without an id, so a second answer touches
// no row and gives false.
bool Teclear(bd::Conexion& conexion, PiezaConId pieza, int id, int idServidor) {
  // A shift takes its cut's id with it, as the upload keeps it.
  bd::Sentencia s = conexion.Preparar(
      EsCorte(pieza)
          ? "UPDATE IdsCortesEncabezado SET IdCorteServidor = :PIdServidor, IdTecleado = :PIdServidor, "
            "EnvioEnCurso = 0, RechazoServidor = NULL, IdRechazado = NULL WHERE ID = :PID AND "
            "COALESCE(EnvioEnCurso, 0) <> 0 AND COALESCE(IdCorteServidor, 0) <= 0"
          : "UPDATE IdsTurnos SET IdTurnoServidor = :PIdServidor, IdTecleado = :PIdServidor, EnvioEnCurso = "
            "0, "
            "RechazoServidor = NULL, IdRechazado = NULL, IdCorteCajaServidor = CASE WHEN "
            "COALESCE(IdCorteCajaServidor, 0) > 0 THEN IdCorteCajaServidor ELSE COALESCE((SELECT "
            "IdCorteServidor FROM IdsCortesEncabezado WHERE ID = IdsTurnos.IdCorteCaja), 0) END WHERE "
            "IdTurno = "
            ":PID AND COALESCE(EnvioEnCurso, 0) <> 0 AND COALESCE(IdTurnoServidor, 0) <= 0");
  s.Enlazar("PIdServidor", idServidor).Enlazar("PID", id).Ejecutar();
  return conexion.FilasAfectadas() > 0;
}

// With the mark, the refusal and both id columns cleared, LeerIdPieza reports Ninguno and nothing
// of the earlier refusal is shown again.
bool Reenviar(bd::Conexion& conexion, PiezaConId pieza, int id) {
  bd::Sentencia s = conexion.Preparar(
      EsCorte(pieza)
          ? "UPDATE IdsCortesEncabezado SET EnvioEnCurso = 0, RechazoServidor = NULL, IdTecleado = "
            "NULL, IdRechazado = NULL WHERE ID = :PID AND COALESCE(EnvioEnCurso, 0) <> 0 AND "
            "COALESCE(IdCorteServidor, 0) <= 0"
          : "UPDATE IdsTurnos SET EnvioEnCurso = 0, RechazoServidor = NULL, IdTecleado = NULL, "
            "IdRechazado = NULL WHERE IdTurno = :PID AND COALESCE(EnvioEnCurso, 0) <> 0 AND "
            "COALESCE(IdTurnoServidor, 0) <= 0");
  s.Enlazar("PID", id).Ejecutar();
  return conexion.FilasAfectadas() > 0;
}

QString NombrePieza(PiezaConId pieza, int id, int idCorte) {
  return EsCorte(pieza) ? QStringLiteral("corte de caja %1").arg(id)
                        : QStringLiteral("turno %1 (corte de caja %2)").arg(id).arg(idCorte);
}

QString ConRechazo(const QString& nombre, const IdPieza& estado) {
  if (estado.Estado != EstadoId::Rechazado) return nombre;
  // Cleaned before the emptiness test: a refusal made only of control characters counts as one
  // without a reason, and the id is named instead.
  const QString rechazo = TextoLegible(estado.Rechazo);
  if (!rechazo.isEmpty()) return nombre + QStringLiteral(" (el back office respondió: %1)").arg(rechazo);
  if (estado.IdRechazado > 0)
    return nombre +
           QStringLiteral(" (el back office rechazó el id %1 sin dar motivo)").arg(estado.IdRechazado);
  return nombre;
}

QString TextoLegible(const QString& texto) {
  QString legible;
  legible.reserve(texto.size());
  for (const QChar c : texto) {
    if (EsControlDireccion(c.unicode())) continue;
    const QChar::Category categoria = c.category();
    const bool corta = categoria == QChar::Other_Control || categoria == QChar::Separator_Line ||
                       categoria == QChar::Separator_Paragraph;
    // Each cutting character becomes its own space, so a carriage return plus line feed leaves
    // two; only the ends are trimmed.
    legible += corta ? QChar(u' ') : c;
  }
  return legible.trimmed();
}

QString PreguntaIdRechazado(const QString& nombre, const IdPieza& estado, int idTecleado) {
  // With 57 refused, typing 57 asks the question and typing 58 returns an empty text.
  if (estado.Estado != EstadoId::Rechazado || idTecleado <= 0 || estado.IdRechazado != idTecleado) return {};
  const QString rechazo = TextoLegible(estado.Rechazo);
  // Both values go in through one arg call, which replaces them in a single pass: a "%2" inside
  // the received text stays as it came.
  const QString respuesta =
      rechazo.isEmpty() ? QStringLiteral("El back office rechazó el id %1 sin dar motivo.").arg(idTecleado)
                        : QStringLiteral("El back office respondió «%1» con el id %2.")
                              .arg(rechazo, QString::number(idTecleado));
  return respuesta + QStringLiteral(" ¿Es %1 el id de %2 en el back office? Se enviará de nuevo con ese id.")
                         .arg(QString::number(idTecleado), nombre);
}

QString PreguntaReenvio(PiezaConId pieza, const QString& nombre) {
  return QStringLiteral(
             "Si %1 ya está en el back office, enviarlo de nuevo creará un segundo %2. ¿Enviarlo de "
             "nuevo?")
      .arg(nombre, EsCorte(pieza) ? QStringLiteral("corte") : QStringLiteral("turno"));
}

}  // namespace zarvo::sync
