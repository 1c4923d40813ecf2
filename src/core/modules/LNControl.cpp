#include "core/modules/LNControl.h"

#include "core/Logs.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/BaseDatos.h"

namespace zarvo {
namespace {

int Contar(bd::Conexion& conexion, const char* sql, int idEmpresa) {
  bd::Sentencia consulta = conexion.Preparar(sql);
  consulta.Enlazar("PEstatusAbierto", 1).Enlazar("PIdEmpresa", idEmpresa);
  return consulta.Siguiente() ? consulta.Entero("Total") : 0;
}

}  // namespace

bool ValidarVentasPendientesDeSincronizar(bd::Conexion& conexion, int idEmpresa) {
  try {
    const int pendientes =
        Contar(conexion,
               "Select COUNT(*) AS Total From IdsPedidos where IdEstatus <> :PEstatusAbierto "
               "and Pendiente = '1' and IdEmpresa = :PIdEmpresa",
               idEmpresa);
    const int sinEnviar =
        Contar(conexion,
               "Select COUNT(*) AS Total From IdsPedidos where IdEstatus <> :PEstatusAbierto "
               "and Enviado = 0 and IdEmpresa = :PIdEmpresa",
               idEmpresa);
    return pendientes + sinEnviar > 0;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al consultar ventas pendientes de sincronizar. "
                                          "LNControl.ValidarVentasPendientesDeSincronizar: ") +
                           QString::fromUtf8(e.what()));
    return false;
  }
}

bool ExistenVentasSinEnviar(bd::Conexion& conexion) {
  bd::Sentencia consulta = conexion.Preparar(
      "Select COUNT(*) AS Total From IdsPedidos where IdEstatus <> :PEstatusAbierto "
      "and (Pendiente = '1' or Enviado = 0)");
  consulta.Enlazar("PEstatusAbierto", 1);
  return consulta.Siguiente() && consulta.Entero("Total") > 0;
}

void ActualizarDatoVentasPendientesSincronizar(bd::Conexion& conexion, int idEmpresa) {
  try {
    configuracion::EscribirVentasPendientes(ValidarVentasPendientesDeSincronizar(conexion, idEmpresa));
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al actualizar el dato de ventas pendientes de sincronizar. "
                                          "LNControl.ActualizarDatoVentasPendientesSincronizar: ") +
                           QString::fromUtf8(e.what()));
  }
}

}  // namespace zarvo
