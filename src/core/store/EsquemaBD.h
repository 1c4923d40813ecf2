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

// An index on a key that the downloads or the screens look rows up or delete
// by, one row at a time. A key that is already its table's INTEGER PRIMARY
// KEY has none.
struct IndiceEsquema {
  bd::Identificador Nombre;
  bd::Identificador Tabla;
  bd::Identificador Columnas;
  bool Unico = false;  // refuses a second row with the same key
};

// Every index of the store, created after the tables and by the upgrade.
std::span<const IndiceEsquema> IndicesEsquema();

// Runs every creation statement in order, then creates every index and
// trigger, all in one transaction. Each is "IF NOT EXISTS", so what is already there is left
// as it is. A failure throws (ErrorBD) and leaves the store as it was.
void CrearTablasBD(bd::Conexion& conexion);

// Creates the indexes and triggers that are missing (after the columns the
// triggers are on), in one transaction: a failure throws (ErrorBD) and
// leaves the store as it was.
void CrearIndicesBD(bd::Conexion& conexion);

}  // namespace zarvo
