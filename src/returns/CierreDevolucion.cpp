/*
 * Closes a return by confirming or cancelling it through the port. The caller first runs the
 * matching Preparar function, which checks the state and gives either a refusal text or leave to
 * go on, and then passes the ids to ConfirmarDevolucion or CancelarDevolucion. Those two touch
 * neither the local database nor the state, and both report through Cerrar.
 */
#include "returns/CierreDevolucion.h"

#include <functional>

#include "core/store/BaseDatos.h"
#include "returns/EstadoDevolucion.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/RespuestasDevolucion.h"

namespace zarvo {

namespace {

// An empty Mensaje after the call means the port accepted; a rejection or a caught exception
// leaves its text there. The call runs inside the try, so a std::exception it throws becomes a
// message instead of reaching the caller.
ResultadoCierreDevolucion Cerrar(const std::function<std::optional<backoffice::respuesta>()>& llamada,
                                 const QString& exito, const QString& contexto) {
  ResultadoCierreDevolucion res;
  try {
    res.Mensaje = devoluciones::Rechazo(llamada());
  } catch (const std::exception& e) {
    res.Mensaje = devoluciones::FalloRegistrado(e, contexto);
  }
  if (res.Mensaje.isEmpty()) {
    res.Aceptado = true;
    res.Mensaje = exito;
  }
  return res;
}

}  // namespace

// Returns 0 when no status has that exact name, so callers treat 0 as missing.
int LeerIdEstatusDevolucion(bd::Conexion& conexion, const QString& estatus) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT IdEstatusDevolucion FROM IdsEstatusDevolucion WHERE Estatus = :PEstatus "
      "ORDER BY IdEstatusDevolucion LIMIT 1");
  consulta.Enlazar("PEstatus", estatus);
  return consulta.Siguiente() ? consulta.Entero("IdEstatusDevolucion") : 0;
}

// The int is the status id to pass to ConfirmarDevolucion; the QString is the reason not to go on.
std::variant<int, QString> PrepararConfirmacionDevolucion(bd::Conexion& conexion,
                                                          const EstadoDevolucion& estado) {
  if (estado.IdDevolucionActual == 0) return QStringLiteral("Guarde primeramente un registro de devolución");
  const int id = LeerIdEstatusDevolucion(conexion, QStringLiteral("TERMINADA"));
  if (id == 0) return QStringLiteral("No se encontró el estatus TERMINADA de las devoluciones");
  return id;
}

// An empty text means the cancellation may proceed.
QString PrepararCancelacionDevolucion(const EstadoDevolucion& estado) {
  if (estado.IdDevolucionActual == 0) return QStringLiteral("Agregue primera un registro de devolución");
  return {};
}

ResultadoCierreDevolucion ConfirmarDevolucion(PuertoDevoluciones& puerto, int idDevolucion,
                                              int idEstatusTerminada) {
  // Capturing by reference is fine because Cerrar runs the lambda before it returns.
  return Cerrar([&] { return puerto.ActualizarEstatusDevolucion(idDevolucion, idEstatusTerminada); },
                QStringLiteral("Se ha confirmado la devolución"),
                QStringLiteral(" Error al confirmar la devolución : "));
}

ResultadoCierreDevolucion CancelarDevolucion(PuertoDevoluciones& puerto, int idDevolucion) {
  return Cerrar([&] { return puerto.CancelarDevolucion(idDevolucion); },
                QStringLiteral("Devolución cancelada con éxito"),
                QStringLiteral(" Error al cancelar la devolución : "));
}

}  // namespace zarvo
