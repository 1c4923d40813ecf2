#pragma once

#include <QString>

#include "core/records/EUnidadMedida.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The units of measure of one company (IdsUnidadesMedida). Exact
// comparisons; the first row; the empty unit (id 0) when none. A store
// failure is logged and thrown as a LecturaFallida: a line would be priced
// at factor 1 in a unit it is not sold in.
TUnidadMedida ObtenerUnidadMedidaConClave(bd::Conexion& conexion, int idEmpresa, const QString& clave);
TUnidadMedida ObtenerUnidadMedidaPorIdUnidadMedida(bd::Conexion& conexion, int idEmpresa, int idUnidad);
TUnidadMedida ObtenerUnidadMedidaPorDescripcion(bd::Conexion& conexion, int idEmpresa,
                                                const QString& descripcion);

}  // namespace zarvo
