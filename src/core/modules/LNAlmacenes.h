#pragma once

#include <QString>

#include "core/records/EAlmacen.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The warehouses of the user's sales registers, each with its company's
// name, in query order (usuario lower-cased, trimmed; compared without
// case). Empty when none; a failure is logged and gives none.
AAlmacen ObtenerAlmacenesPorUsuarioLogueado(bd::Conexion& conexion, const QString& usuario);

}  // namespace zarvo
