#pragma once

#include <QDate>
#include <QString>

namespace zarvo::bd {
class Conexion;
}

namespace zarvo::sync {

extern const QString kFechaInicialMayor;

// Stores the sales-download period chosen for a manual run in the user's
// row only (usuario as the store keys it): "Una Semana" and "Un Mes" end
// today, "Personalizado" starts at fechaInicial, "Seleccione.." stores
// nothing. Returns the message to show, empty for none: a custom start
// later than today stores nothing. Throws on a store failure.
QString GuardarPeriodoSincronizacion(bd::Conexion& conexion, const QString& usuario, const QString& periodo,
                                     const QDate& fechaInicial, const QDate& hoy);

}  // namespace zarvo::sync
