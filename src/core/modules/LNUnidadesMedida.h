#pragma once

#include <QString>

#include "core/records/EUnidadMedida.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The units of measure of one company (IdsUnidadesMedida). Exact
// comparisons; the first row; the empty unit (id 0) when none or on a store
// failure, which is logged.
TUnidadMedida ObtenerUnidadMedidaConClave(bd::Conexion& conexion, int idEmpresa, const QString& clave);
TUnidadMedida ObtenerUnidadMedidaPorIdUnidadMedida(bd::Conexion& conexion, int idEmpresa, int idUnidad);
TUnidadMedida ObtenerUnidadMedidaPorDescripcion(bd::Conexion& conexion, int idEmpresa,
                                                const QString& descripcion);

}  // namespace zarvo
