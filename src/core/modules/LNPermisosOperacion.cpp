/*
 * Answers whether a seller-user may carry out an operation, from the rows of IdsPermisosOperacion.
 * Most checks look for a fixed permission name and let the first row decide. The cash-cut check
 * starts from a login name instead, goes through the register to its seller, and keeps "no row"
 * apart from "refused".
 */
#include "core/modules/LNPermisosOperacion.h"

#include "core/modules/LNConfiguracion.h"
#include "core/store/BaseDatos.h"

namespace zarvo {
namespace {

// Siguiente must come first, since there is no row to read before it; without one the && stops and
// the answer is false. Any non-zero value grants, so 1 and -1 both do.
bool PrimeraFilaConcede(bd::Sentencia& consulta) {
  return consulta.Siguiente() && consulta.Entero("TienePermiso") != 0;
}

bool TienePermiso(bd::Conexion& conexion, const QString& nombre, int idUsuario) {
  bd::Sentencia consulta = conexion.Preparar(
      "Select * From IdsPermisosOperacion Where Nombre = :PNombre and IdUsuario = :PIdUsuario");
  consulta.Enlazar("PNombre", nombre).Enlazar("PIdUsuario", idUsuario);
  return PrimeraFilaConcede(consulta);
}

}  // namespace

bool TienePermisoCapturarUnidadVenta(bd::Conexion& conexion, int idUsuario) {
  return TienePermiso(conexion, QStringLiteral("Capturar productos con Unidad de Venta"), idUsuario);
}

bool TienePermisoCambiarPrecio(bd::Conexion& conexion, int idUsuario) {
  return TienePermiso(conexion, QStringLiteral("Cambiar Precio Producto"), idUsuario);
}

bool TienePermisoDescuentoGlobal(bd::Conexion& conexion, int idUsuario) {
  const QString nombre = QStringLiteral("Aplicar Descuento Global");
  bd::Sentencia consulta = conexion.Preparar(
      "Select * From IdsPermisosOperacion Where Nombre = :PNombre and Descripcion = :PDescripcion and "
      "IdUsuario = :PIdUsuario");
  consulta.Enlazar("PNombre", nombre).Enlazar("PDescripcion", nombre).Enlazar("PIdUsuario", idUsuario);
  return PrimeraFilaConcede(consulta);
}

bool TienePermisoDescuentoProducto(bd::Conexion& conexion, int idUsuario) {
  return TienePermiso(conexion, QStringLiteral("Aplicar Descuento Producto"), idUsuario);
}

std::optional<bool> LeerPermisoCorteCaja(bd::Conexion& conexion, const QString& usuario) {
  const QString caja = ObtenerNumeroCaja(conexion, usuario);
  // Stays 0 when no row has that register name; the permission query then runs with user 0.
  int idUsuario = 0;
  {
    bd::Sentencia consulta =
        conexion.Preparar("SELECT IdUsuarioVendedor FROM IdsInformacionVendedor WHERE Caja = :PCaja");
    consulta.Enlazar("PCaja", caja);
    if (consulta.Siguiente()) idUsuario = consulta.Entero("IdUsuarioVendedor");
  }
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT TienePermiso FROM IdsPermisosOperacion WHERE IdUsuario = :PIdUsuario AND "
      "Referencia = :PReferencia");
  consulta.Enlazar("PIdUsuario", idUsuario).Enlazar("PReferencia", QStringLiteral("tbItemCorteCaja"));
  // Starts empty and is overwritten by each row: "1" then "0" ends as false, and no rows leave
  // nullopt. The value is compared as text, so " 1 " grants but "-1" does not, unlike in
  // PrimeraFilaConcede.
  std::optional<bool> permiso;
  while (consulta.Siguiente()) permiso = consulta.Texto("TienePermiso").trimmed() == QLatin1String("1");
  return permiso;
}

}  // namespace zarvo
