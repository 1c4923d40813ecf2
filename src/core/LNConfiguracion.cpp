/*
 * Reads and updates a user's row in IdsConfiguracion, with the user name bound as a parameter.
 */
#include "core/LNConfiguracion.h"

#include "core/BaseDatos.h"

namespace zarvo {

void MarcarCierreNormal(bd::Conexion& conexion, const QString& usuario) {
  // Without a row for the user, the UPDATE matches nothing and adds none.
  conexion.Preparar("UPDATE IdsConfiguracion SET Activo = 0, CierreNormal = 1 WHERE Usuario = :PUsuario")
      .Enlazar("PUsuario", usuario)
      .Ejecutar();
}

QString ObtenerNumeroCaja(bd::Conexion& conexion, const QString& usuario) {
  bd::Sentencia consulta =
      conexion.Preparar("SELECT NumeroCaja FROM IdsConfiguracion WHERE Usuario = :PUsuario");
  consulta.Enlazar("PUsuario", usuario);
  // Only the first row is read.
  return consulta.Siguiente() ? consulta.Texto("NumeroCaja") : QString();
}

}  // namespace zarvo
