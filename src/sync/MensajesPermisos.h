#pragma once

#include <QString>

namespace zarvo::sync {

inline const QString kSinPermisosAcceso =
    QStringLiteral("El usuario no cuenta con permisos de acceso al sistema!");
inline const QString kSinPermisosOperacion =
    QStringLiteral("El usuario no cuenta con permisos de operación en el sistema!");

// What to show when a permissions answer gives the user none: the back
// office's own text of a failure, else why, never an empty box.
inline QString MensajeSinPermisos(bool acceso, bool fallo, const QString& mensaje) {
  if (fallo && !mensaje.trimmed().isEmpty()) return mensaje;
  return acceso ? kSinPermisosAcceso : kSinPermisosOperacion;
}

}  // namespace zarvo::sync
