#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "backoffice/wsDevoluciones.h"
#include "returns/LNDevoluciones.h"
#include "returns/RenglonesDevolucion.h"

namespace zarvo {

class PuertoDevoluciones;

// Status asked for by both views: the finished returns.
inline constexpr int kEstatusDevolucionTerminada = 2;

// The warehouse of the history page: the user's seller, then the returns
// register (TipoCaja 2) of that seller; 0 without either.
int LeerAlmacenHistorialDevoluciones(bd::Conexion& conexion, const QString& usuario);
// The warehouse of the lookup: the user's returns register by its number.
int LeerAlmacenConsultaDevoluciones(bd::Conexion& conexion, const QString& usuario);

// The finished returns of a warehouse between two dates (both sent at
// 00:00); empty on a refusal. Throws when no answer came.
QList<backoffice::clDevoluciones> ConsultarDevolucionesTerminadas(PuertoDevoluciones& puerto,
                                                                  const QDate& desde, const QDate& hasta,
                                                                  int idAlmacen);

// "dd/MM/yyyy hh:mm:ss" of a back-office date, in local time.
QString TextoFechaHoraDevolucion(const QDateTime& fecha);

// Cells of `strgrdHistorialDevoluciones` (10: date, total, series/folio,
// customer, warehouse, reference, then hidden id, customer id, series, folio).
QStringList CeldasHistorialDevolucion(const backoffice::clDevoluciones& d,
                                      const ContextoDevolucion& contexto);
// Cells of `strgrdDevolucionesObtenidas` (12: date, total, series/folio,
// quantity, customer, then hidden id, reason, reference, observations,
// folio, series, customer id).
QStringList CeldasConsultaDevolucion(const backoffice::clDevoluciones& d, const ContextoDevolucion& contexto);

// A stored return shown read-only: its lines as rows (no line ids) and the
// figures at company decimals (IEPS 0).
struct DevolucionCargada {
  QList<RenglonDevolucion> Renglones;
  TotalesDevolucion Totales;
};
// Reads the lines of a stored return. Throws when no answer came; a refusal
// gives no rows and zero figures.
DevolucionCargada CargarDevolucion(PuertoDevoluciones& puerto, int idDevolucion,
                                   const ContextoDevolucion& contexto);

}  // namespace zarvo
