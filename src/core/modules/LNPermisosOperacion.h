#pragma once

#include <QString>
#include <optional>

namespace zarvo {

namespace bd {
class Conexion;
}

// Operation permissions of a seller-user (IdsPermisosOperacion), by the
// user's back-office id. No row means no permission. Store errors are not
// caught: the caller's operation reports them.
bool TienePermisoCapturarUnidadVenta(bd::Conexion& conexion, int idUsuario);
bool TienePermisoCambiarPrecio(bd::Conexion& conexion, int idUsuario);
// Needs both the name and the description of the row to match.
bool TienePermisoDescuentoGlobal(bd::Conexion& conexion, int idUsuario);
bool TienePermisoDescuentoProducto(bd::Conexion& conexion, int idUsuario);

// The cash-cut permission of the user's sales register: the seller-user of
// the register named in the user's IdsConfiguracion row, and their rows
// whose Referencia is "tbItemCorteCaja". The last row decides (a trimmed
// "1" grants); nullopt when there is no row. usuario: lower-cased, trimmed.
std::optional<bool> LeerPermisoCorteCaja(bd::Conexion& conexion, const QString& usuario);

}  // namespace zarvo
