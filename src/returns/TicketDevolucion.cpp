#include "returns/TicketDevolucion.h"

#include "returns/PuertoDevoluciones.h"

namespace zarvo {

DatosLocalesTicketDevolucion LeerDatosTicketDevolucion(bd::Conexion&, const ContextoDevolucion& contexto,
                                                       int) {
  DatosLocalesTicketDevolucion d;
  d.Contexto = contexto;
  return d;
}

QStringList ComponerTicketDevolucion(const DatosLocalesTicketDevolucion&, const SolicitudTicketDevolucion&,
                                     const std::optional<backoffice::clDevoluciones>&,
                                     const QList<backoffice::clDetalleDevolucion>&) {
  return {};
}

std::variant<TicketGenerado, QString> GenerarTicketDevolucion(PuertoDevoluciones&,
                                                              const DatosLocalesTicketDevolucion&,
                                                              const SolicitudTicketDevolucion&) {
  return TicketGenerado{};
}

}  // namespace zarvo
