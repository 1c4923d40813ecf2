#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "backoffice/wsDetalleDevolucion.h"
#include "backoffice/wsDevoluciones.h"

namespace zarvo {
namespace bd {
class Conexion;
}
class PuertoDevoluciones;
}  // namespace zarvo

namespace zarvo::ui {

// Grid and ticket amounts: the money mask without its blanks ($1,234.50).
QString MonedaSinEspacios(double valor, const QString& formatoMoneda);
// A back-office date-time as the terminal's local "dd/mm/yyyy hh:nn:ss".
QString FechaHoraDevolucion(const QDateTime& fecha);

// The history page's warehouse: the returns register (TipoCaja 2) whose
// seller is the user's IdVendedorAsociado; 0 when there is none.
int IdAlmacenHistorialDevoluciones(bd::Conexion& conexion, const QString& usuario);

// Finished returns (status 2) of a warehouse between two dates; empty for a
// refusal. Throws when no answer came. Worker side.
QList<backoffice::clDevoluciones> ConsultarDevolucionesTerminadas(PuertoDevoluciones& puerto,
                                                                  const QDate& desde, const QDate& hasta,
                                                                  int idAlmacen);
// The lines of a return; empty for a refusal. Throws when no answer came.
QList<backoffice::clDetalleDevolucion> ConsultarLineasDevolucion(PuertoDevoluciones& puerto,
                                                                 int idDevolucion);

}  // namespace zarvo::ui
