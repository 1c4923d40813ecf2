#pragma once

// Every register of the store with its shift open, so the cash modal stays
// closed at the start of work of tests about other screens.

#include <QDateTime>
#include <QList>

#include "core/store/BaseDatos.h"
#include "register/LNTurnos.h"

namespace zarvo::pruebas {

inline void AbrirTurnosDeLasCajas(bd::Conexion& conexion) {
  QList<int> cajas;
  bd::Sentencia consulta = conexion.Preparar("SELECT DISTINCT IdCaja FROM IdsInformacionVendedor");
  while (consulta.Siguiente()) cajas << consulta.Entero("IdCaja");
  for (int caja : cajas) InsertarTurnoLocal(conexion, caja, caja, QDateTime::currentDateTime());
}

}  // namespace zarvo::pruebas
