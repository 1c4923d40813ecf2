#include "returns/HistorialDevoluciones.h"

#include "returns/PuertoDevoluciones.h"

namespace zarvo {

int LeerAlmacenHistorialDevoluciones(bd::Conexion&, const QString&) { return 0; }
int LeerAlmacenConsultaDevoluciones(bd::Conexion&, const QString&) { return 0; }
QList<backoffice::clDevoluciones> ConsultarDevolucionesTerminadas(PuertoDevoluciones&, const QDate&,
                                                                  const QDate&, int) {
  return {};
}
QString TextoFechaHoraDevolucion(const QDateTime&) { return {}; }
QStringList CeldasHistorialDevolucion(const backoffice::clDevoluciones&, const ContextoDevolucion&) {
  return {};
}
QStringList CeldasConsultaDevolucion(const backoffice::clDevoluciones&, const ContextoDevolucion&) {
  return {};
}
DevolucionCargada CargarDevolucion(PuertoDevoluciones&, int, const ContextoDevolucion&) { return {}; }

}  // namespace zarvo
