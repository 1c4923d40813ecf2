#pragma once

#include <QString>
#include <variant>

namespace zarvo {

namespace bd {
class Conexion;
}
class PuertoDevoluciones;
struct EstadoDevolucion;

// The status id of "TERMINADA" or "CANCELADA" in IdsEstatusDevolucion; 0 when none.
int LeerIdEstatusDevolucion(bd::Conexion& conexion, const QString& estatus);

// The checks of "Confirmar" before any call: no open return "Guarde
// primeramente un registro de devolución"; no "TERMINADA" status stored
// "No se encontró el estatus TERMINADA de las devoluciones". Gives the
// status id or the message. Main thread.
std::variant<int, QString> PrepararConfirmacionDevolucion(bd::Conexion& conexion,
                                                          const EstadoDevolucion& estado);

// "Cancelar" without an open return: "Agregue primera un registro de
// devolución"; empty when it may go on.
QString PrepararCancelacionDevolucion(const EstadoDevolucion& estado);

struct ResultadoCierreDevolucion {
  bool Aceptado = false;
  // Accepted: "Se ha confirmado la devolución" / "Devolución cancelada con
  // éxito"; refused: the back office's mensajeRespuesta; failed: why.
  QString Mensaje;
};

// Gives the return the status "TERMINADA", on a worker. The screen then
// shows the message, prints the receipt and resets, in that order; a
// refusal leaves the return open.
ResultadoCierreDevolucion ConfirmarDevolucion(PuertoDevoluciones& puerto, int idDevolucion,
                                              int idEstatusTerminada);

// Cancels the return on the back office, on a worker.
ResultadoCierreDevolucion CancelarDevolucion(PuertoDevoluciones& puerto, int idDevolucion);

}  // namespace zarvo
