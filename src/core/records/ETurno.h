#pragma once

#include <QDateTime>

namespace zarvo {

// A shift of a register (a row of IdsTurnos): open while its FechaCierre is
// NULL. IdTurno 0 means "no shift" in every result.
struct TTurno {
  int IdTurno = 0;
  int IdTurnoServidor = 0;
  int IdVendedor = 0;
  int IdUsuarioAperturaCaja = 0;
  QDateTime FechaHoraAperturaCaja;
  int IdUsuarioCierreCaja = 0;
  QDateTime FechaHoraCierreCaja;  // 1 January 1900 for an open shift
  int IdCorteCaja = 0;
  int IdCorteCajaServidor = 0;
  int IdCaja = 0;
  bool EnvioEnCurso = false;  // sent to the back office, its answer never came
};

}  // namespace zarvo
