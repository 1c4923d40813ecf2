#pragma once

#include <QString>

namespace zarvo {

namespace bd {
class Conexion;
}

// Marks the user's session as closed normally (close of the window or
// log-out). The user name is bound as given: callers pass it lower-cased
// and trimmed.
void MarcarCierreNormal(bd::Conexion& conexion, const QString& usuario);

// The name of the user's sales register (IdsConfiguracion.NumeroCaja);
// empty without a row. usuario: lower-cased, trimmed.
QString ObtenerNumeroCaja(bd::Conexion& conexion, const QString& usuario);

}  // namespace zarvo
