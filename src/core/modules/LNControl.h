#pragma once

namespace zarvo {

namespace bd {
class Conexion;
class Sentencia;
}  // namespace bd

// What waits to be sent, the one condition over IdsPedidos that the senders
// send and every check counts: not open, and pending or (never sent and
// paid). A cancelled sale never sent is never sent, even when flagged
// pending, so it does not wait.
inline constexpr const char* kCondicionEsperaEnvio =
    "(IdEstatus <> :PEsperaAbierto AND (Pendiente = :PEsperaPendiente OR "
    "(Enviado = 0 AND IdEstatus = :PEsperaPagado)) AND NOT (COALESCE(Enviado, 0) = 0 AND "
    "IdEstatus = :PEsperaCancelado))";
// Binds the condition's values in a statement that holds it.
void EnlazarEsperaEnvio(bd::Sentencia& sentencia);

// True when the company has stored sales that wait to be sent. An error is
// logged and answers false.
bool ValidarVentasPendientesDeSincronizar(bd::Conexion& conexion, int idEmpresa);

// True when the store holds sales of any company that wait to be sent: what
// emptying the store would lose. Throws on a store error.
bool ExistenVentasSinEnviar(bd::Conexion& conexion);

// Tells an outside process, through the settings file, whether sales wait
// to be sent. Never throws: a failure is logged.
void ActualizarDatoVentasPendientesSincronizar(bd::Conexion& conexion, int idEmpresa);

}  // namespace zarvo
