#pragma once

#include <QString>

#include "core/formats/Mascaras.h"
#include "core/records/ERespuesta.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// Keeps, in order, the digits and points of a typed number ("$ 1,234.50"
// gives "1234.50"); more than one point gives the empty text.
QString FiltrarNumeroDecimal(const QString& texto);

// The database status check: healthy (0, "Éxito!", "True") only when the
// integrity check's first row is exactly "ok" and every table answers a
// query of its probed columns. Otherwise -1, kBaseInestable with the
// engine's text apart, and "False"; a failing query is also logged.
inline const QString kBaseInestable = QStringLiteral("La base de datos se encuentra en un estado inestable.");
TRespuesta VAlidarEstutsBD(bd::Conexion& conexion);

// The number and money masks of the company's number of decimals (2 when
// the company or the value is missing, or on any error).
Mascaras CargarFormatoDecimales(bd::Conexion& conexion, int idEmpresa);

}  // namespace zarvo
