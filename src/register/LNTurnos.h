#pragma once

#include <QDateTime>

#include "core/records/ETurno.h"
#include "register/DestinoBackoffice.h"

namespace zarvo {

struct ContextoCaja;

namespace bd {
class Conexion;
}

// The shifts of the registers (IdsTurnos). Dates are stored as
// "dd/mm/yyyy hh:mm:ss".

// The open shift (FechaCierre NULL) of a register, the first in the table's
// order; IdTurno 0 when it has none. A store failure throws: a shift that
// cannot be read is never taken for "no shift", so no second one is opened.
TTurno ObtenerTurnoAbiertoPorIdCaja(bd::Conexion& conexion, int idCaja);

// Loads the open shift of the register in use into contexto.TurnoActual,
// an empty result included; true when there is one. A read error throws
// and leaves TurnoActual as it was.
bool ExisteTurnoAbierto(bd::Conexion& conexion, ContextoCaja& contexto);

// The closed shift of a cash cut; IdTurno 0 when there is none, it is still
// open, or on a logged failure.
TTurno ObtenerTurnoPorIdCorteCaja(bd::Conexion& conexion, int idCorteCaja);

// Opens a shift of `idCaja` at `ahora` and returns it as read back. Throws
// on failure, for the caller's transaction to roll back.
TTurno InsertarTurnoLocal(bd::Conexion& conexion, int idCaja, int idVendedor, const QDateTime& ahora);

// Closes an open shift with its cut's local id (turno.IdCorteCaja) at
// `ahora`. Throws unless exactly one open row was closed, so a stale or
// already closed shift fails the caller's transaction.
void CerrarTurno(bd::Conexion& conexion, const TTurno& turno, const QDateTime& ahora);

// Stores IdTurnoServidor and IdCorteCajaServidor of a shift; false on a
// logged failure.
bool AgregarIdTurnoServidor(bd::Conexion& conexion, const TTurno& turno);

// Sends a closed shift (AgregarTurno, with the cut's back-office id as
// IdCorteCaja) once (EnviarUnaVez): its in-flight mark is committed first,
// with the request's values in TurnoEnviado (LeerEnviado reads them).
// On success puts the new back-office id into the record, stores it with
// the record's IdCorteCajaServidor and returns it. A refusal gives 0 and the
// shift goes again next time; a shift whose answer never came
// (turno.EnvioEnCurso afterwards) is never sent again. A failed call other
// than a fault is thrown after logging. `rechazo`, when given, receives the
// back office's text of a refusal or a fault, empty as it may be.
int SincronizarTurno(bd::Conexion& conexion, const DestinoBackoffice& destino, TTurno& turno,
                     std::optional<QString>* rechazo = nullptr);

}  // namespace zarvo
