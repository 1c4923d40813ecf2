#include "returns/CorteDevolucion.h"

#include "returns/PuertoDevoluciones.h"

namespace zarvo {

std::variant<SolicitudCorteDevolucion, QString> PrepararCorteDevolucion(bd::Conexion&,
                                                                        const ContextoDevolucion&,
                                                                        const QDateTime&) {
  return QStringLiteral("No disponible");
}

ResultadoCorteDevolucion RealizarCorteDevolucion(PuertoDevoluciones&, const SolicitudCorteDevolucion&) {
  return {};
}

TicketGenerado GenerarTicketCorteDevolucion(PuertoDevoluciones&, const DatosTicketCorteDevolucion&,
                                            const ContextoDevolucion&) {
  return {};
}

QStringList ComponerTicketCorteDevolucion(
    const DatosTicketCorteDevolucion&, const ContextoDevolucion&,
    const QList<backoffice::clDetalleCorteCajaDevolucionConDetDevolucion>&,
    const QList<backoffice::clDetalleCorteCajaDevolucionConDetDevolucion>&) {
  return {};
}

QList<backoffice::clCorteCajaDevolucion> ConsultarCortesDevolucion(PuertoDevoluciones&, const QDate&,
                                                                   const QDate&) {
  return {};
}

QStringList CeldasCorteDevolucion(const backoffice::clCorteCajaDevolucion&, const ContextoDevolucion&) {
  return {};
}

DatosTicketCorteDevolucion DatosReimpresionCorte(const backoffice::clCorteCajaDevolucion&,
                                                 const ContextoDevolucion&, const QDateTime&) {
  return {};
}

}  // namespace zarvo
