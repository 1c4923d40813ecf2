#include "core/LNConfiguracion.h"

#include "core/BaseDatos.h"

namespace zarvo {

void MarcarCierreNormal(bd::Conexion& conexion, const QString& usuario) {
  conexion.Preparar("UPDATE IdsConfiguracion SET Activo = 0, CierreNormal = 1 WHERE Usuario = :PUsuario")
      .Enlazar("PUsuario", usuario)
      .Ejecutar();
}

}  // namespace zarvo
