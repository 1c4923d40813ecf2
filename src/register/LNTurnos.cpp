/*
 * Keeps the register's shifts in IdsTurnos and sends the closed ones to the back office.
 * InsertarTurnoLocal starts a shift with both server ids at 0; it is open while FechaCierre is
 * NULL, and CerrarTurno closes it once, with its cut. The closed shift is then read by that cut
 * and passed to SincronizarTurno, which stores the id it gets back. Opening and closing throw on
 * failure, while ObtenerTurnoPorIdCorteCaja and AgregarIdTurnoServidor log it and return an empty
 * shift or false.
 */
#include "register/LNTurnos.h"

#include <stdexcept>

#include "backoffice/soap/ValoresSoap.h"
#include "backoffice/wsTurnos.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/Fechas.h"
#include "core/store/BaseDatos.h"

namespace zarvo {
namespace {

// Closing date given in memory to a shift that is still open; its row holds NULL instead.
const QDateTime kFechaAbierto(QDate(1900, 1, 1), QTime(0, 0));

// A NULL column gives an invalid QDateTime without going through the text parser.
QDateTime LeerFecha(const bd::Sentencia& s, const char* columna) {
  return s.EsNulo(columna) ? QDateTime() : StrToDateTimeSqlLite(s.Texto(columna));
}

}  // namespace

TTurno ObtenerTurnoAbiertoPorIdCaja(bd::Conexion& conexion, int idCaja) {
  auto s = conexion.Preparar("SELECT * FROM IdsTurnos WHERE FechaCierre IS NULL AND IdCaja = :PIdCaja");
  s.Enlazar("PIdCaja", idCaja);
  TTurno turno;
  if (!s.Siguiente()) return turno;
  turno.IdTurno = s.Entero("IdTurno");
  turno.IdTurnoServidor = s.Entero("IdTurnoServidor");
  turno.IdVendedor = s.Entero("IdVendedor");
  turno.IdCaja = s.Entero("IdCaja");
  turno.FechaHoraAperturaCaja = LeerFecha(s, "FechaHoraAperturaCaja");
  turno.FechaHoraCierreCaja = kFechaAbierto;
  return turno;
}

bool ExisteTurnoAbierto(bd::Conexion& conexion, ContextoCaja& contexto) {
  contexto.TurnoActual = ObtenerTurnoAbiertoPorIdCaja(conexion, contexto.CajaActual.IdCaja);
  return contexto.TurnoActual.IdTurno > 0;
}

TTurno ObtenerTurnoPorIdCorteCaja(bd::Conexion& conexion, int idCorteCaja) {
  try {
    auto s = conexion.Preparar("SELECT * FROM IdsTurnos WHERE IdCorteCaja = :PIdCorteCaja");
    s.Enlazar("PIdCorteCaja", idCorteCaja);
    TTurno turno;
    // A row whose closing date is blank is dropped before any field is copied, so the caller gets
    // either a whole closed shift or an empty one.
    if (!s.Siguiente() || s.Texto("FechaCierre").trimmed().isEmpty()) return turno;
    turno.IdTurno = s.Entero("IdTurno");
    turno.IdTurnoServidor = s.Entero("IdTurnoServidor");
    turno.IdVendedor = s.Entero("IdVendedor");
    turno.IdCorteCaja = s.Entero("IdCorteCaja");
    turno.IdCorteCajaServidor = s.Entero("IdCorteCajaServidor");
    turno.IdCaja = s.Entero("IdCaja");
    turno.FechaHoraAperturaCaja = LeerFecha(s, "FechaHoraAperturaCaja");
    turno.FechaHoraCierreCaja = LeerFecha(s, "FechaCierre");
    // Needed by SincronizarTurno, which hands this flag to EnviarUnaVez; left out, a shift still
    // waiting for its answer would look like one not yet sent.
    turno.EnvioEnCurso = s.Entero("EnvioEnCurso") != 0;
    return turno;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener Turno LNTurnos.ObtenerTurnoPorIdCorteCaja: ") +
                           QString::fromUtf8(e.what()));
    return {};
  }
}

// Expects a register with no open shift, as RegistrarMovimientoEfectivo checks first. The new row
// is found again by its FechaCierre, which the INSERT leaves out, so the result carries the
// IdTurno that the store assigned.
TTurno InsertarTurnoLocal(bd::Conexion& conexion, int idCaja, int idVendedor, const QDateTime& ahora) {
  auto s = conexion.Preparar(
      "INSERT INTO IdsTurnos (IdTurnoServidor, IdVendedor, FechaHoraAperturaCaja, IdCorteCaja, IdCaja, "
      "IdCorteCajaServidor) VALUES (0, :PIdVendedor, :PFechaApertura, 0, :PIdCaja, 0)");
  s.Enlazar("PIdVendedor", idVendedor)
      .Enlazar("PFechaApertura", DateTimeToTexto(ahora))
      .Enlazar("PIdCaja", idCaja);
  s.Ejecutar();
  return ObtenerTurnoAbiertoPorIdCaja(conexion, idCaja);
}

void CerrarTurno(bd::Conexion& conexion, const TTurno& turno, const QDateTime& ahora) {
  auto s = conexion.Preparar(
      "UPDATE IdsTurnos SET FechaCierre = :PFechaHora, IdCorteCaja = :PIdCorteCaja "
      "WHERE IdTurno = :PIdTurno AND FechaCierre IS NULL");
  s.Enlazar("PFechaHora", DateTimeToTexto(ahora))
      .Enlazar("PIdCorteCaja", turno.IdCorteCaja)
      .Enlazar("PIdTurno", turno.IdTurno);
  s.Ejecutar();
  // The WHERE matches only an open row: closing shift 7 twice changes one row, then none, and the
  // second call throws. The count is the connection's, so it is asked for before another statement
  // runs.
  if (conexion.FilasAfectadas() != 1)
    throw std::runtime_error("Error al cerrar Turno LNTurnos.CerrarTurno: el turno " +
                             std::to_string(turno.IdTurno) + " no está abierto");
}

bool AgregarIdTurnoServidor(bd::Conexion& conexion, const TTurno& turno) {
  try {
    auto s = conexion.Preparar(
        "UPDATE IdsTurnos SET IdTurnoServidor = :PIdTurnoServidor, IdCorteCajaServidor = :PIdCorte "
        "WHERE IdTurno = :PIdTurno");
    s.Enlazar("PIdTurnoServidor", turno.IdTurnoServidor)
        .Enlazar("PIdCorte", turno.IdCorteCajaServidor)
        .Enlazar("PIdTurno", turno.IdTurno);
    s.Ejecutar();
    return true;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Error al agregar IdTurnoServidor LNTurnos.AgregarIdTurnoServidor: ") +
        QString::fromUtf8(e.what()));
    return false;
  }
}

// Only fills in the steps; EnviarUnaVez runs them. The lambdas hold the connection, turno and
// enviado by reference, and all of these outlive that last call.
int SincronizarTurno(bd::Conexion& conexion, const DestinoBackoffice& destino, TTurno& turno,
                     std::optional<QString>* rechazo) {
  EscrituraSinLectura e;
  if (rechazo) e.rechazada = [rechazo](const QString& texto) { *rechazo = texto; };
  e.prefijo = QStringLiteral("Error al sincronizar turno LNTurnos.SincronizarTurno: IdTurno:") +
              QString::number(turno.IdTurno);
  QString enviado;
  // What goes on the wire is kept with the mark, in one statement.
  e.marcar = [&](bool enCurso) {
    auto s = conexion.Preparar(
        enCurso ? "UPDATE IdsTurnos SET EnvioEnCurso = 1, TurnoEnviado = :PEnviado WHERE IdTurno = :PIdTurno"
                : "UPDATE IdsTurnos SET EnvioEnCurso = 0 WHERE IdTurno = :PIdTurno");
    // Only the marking statement has this parameter; clearing the mark leaves TurnoEnviado as it
    // was.
    if (enCurso) s.Enlazar("PEnviado", enviado);
    s.Enlazar("PIdTurno", turno.IdTurno).Ejecutar();
  };
  // The wire's own check of each date, before the mark.
  e.comprobar = [&] {
    using backoffice::soap::TextoEntero;
    // Fills the text that the mark stores, so this has to run before marcar(true). IdCorteCaja is
    // the back office's id of the cut here, as in the call below, not the local one.
    enviado = TextoEnviado(
        {{QStringLiteral("FechaHoraAperturaCaja"),
          backoffice::soap::TextoFechaHora(turno.FechaHoraAperturaCaja)},
         {QStringLiteral("FechaHoraCierreCaja"), backoffice::soap::TextoFechaHora(turno.FechaHoraCierreCaja)},
         {QStringLiteral("IdCorteCaja"), TextoEntero(turno.IdCorteCajaServidor)},
         {QStringLiteral("IdCaja"), TextoEntero(turno.IdCaja)}});
  };
  e.llamar = [&] {
    return backoffice::GetwsTurnosSoap(destino.Url, destino.Transporte)
        .AgregarTurno(destino.Credenciales, destino.IdDispositivo, turno.FechaHoraAperturaCaja,
                      turno.FechaHoraCierreCaja, turno.IdCorteCajaServidor, turno.IdCaja);
  };
  // The ids and the cleared mark go in one UPDATE, so the row never holds the new id while still
  // marked as in flight.
  e.guardar = [&](int id) {
    turno.IdTurnoServidor = id;
    auto s = conexion.Preparar(
        "UPDATE IdsTurnos SET IdTurnoServidor = :PIdTurnoServidor, IdCorteCajaServidor = :PIdCorte, "
        "EnvioEnCurso = 0 WHERE IdTurno = :PIdTurno");
    s.Enlazar("PIdTurnoServidor", id)
        .Enlazar("PIdCorte", turno.IdCorteCajaServidor)
        .Enlazar("PIdTurno", turno.IdTurno)
        .Ejecutar();
  };
  return EnviarUnaVez(e, turno.EnvioEnCurso);
}

}  // namespace zarvo
