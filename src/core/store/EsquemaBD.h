#pragma once

#include <span>
#include <vector>

#include "core/store/Identificador.h"

namespace zarvo {
namespace bd {
class Conexion;
}

// One table of the local store: its name, its creation statement and the
// columns that the status check selects from it.
struct TablaEsquema {
  bd::Identificador Nombre;
  const char* Creacion;
  bd::Identificador Sondeo;  // the columns the status check reads
};

inline constexpr int kNumeroTablas = 63;

// Every table of the store in creation order. Creation, the upgrade, the
// status check and the emptying all work from this one list.
std::span<const TablaEsquema> TablasEsquema();

// The same tables ordered by name, byte by byte ("Configuraciones", the
// "Ids…" tables, then the "ids…" ones): the order of the status check and of
// the emptying.
std::vector<TablaEsquema> TablasPorNombre();

// Runs every creation statement in order. Each is "IF NOT EXISTS", so a table
// already there is left as it is. The first failure stops the rest and
// throws (ErrorBD); the tables created before it stay.
void CrearTablasBD(bd::Conexion& conexion);

}  // namespace zarvo
