#pragma once

namespace zarvo {

namespace bd {
class Conexion;
}

// True when the company has stored sales, not in the open state, that are
// marked pending or were never sent (a sale in both sets counts twice). An
// error is logged and answers false.
bool ValidarVentasPendientesDeSincronizar(bd::Conexion& conexion, int idEmpresa);

// True when the store holds sales of any company, not in the open state,
// that are marked pending or were never sent: what emptying the store would
// lose. Throws on a store error.
bool ExistenVentasSinEnviar(bd::Conexion& conexion);

// Tells an outside process, through the settings file, whether sales wait
// to be sent. Never throws: a failure is logged.
void ActualizarDatoVentasPendientesSincronizar(bd::Conexion& conexion, int idEmpresa);

}  // namespace zarvo
