#pragma once

#include "sale/CatalogoVenta.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The company settings (Configuraciones) a sale reads. A store failure is
// logged.

// The cost check's three settings. A flag is on for "1", "-1" or "True" (any
// case) and off for anything else or no row; a percentage that is not a
// number is 0. A store failure throws a LecturaFallida: rules taken as off
// would sell under cost.
ReglasCosto ObtenerReglasCosto(bd::Conexion& conexion, int idEmpresa);

// Whether deleting a sale line needs a manager key: false without a row;
// true when the value cannot be read (or the store fails), since that is the
// safe side of a permission.
bool SolicitarAutorizacionEliminarProducto(bd::Conexion& conexion, int idEmpresa);

}  // namespace zarvo
