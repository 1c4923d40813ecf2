#pragma once

#include <QString>

namespace zarvo::ui {

// The login page's line for a sale left waiting at a log-out ("A-121"): the
// register that holds it, since only a user of that register finds it, and
// where it is taken up there ("en Ventas (Alt+V)").
inline QString AvisoLoginVentaEnEspera(const QString& venta, const QString& caja, const QString& donde) {
  if (caja.trimmed().isEmpty()) return QStringLiteral("Venta %1 en espera: se retoma %2").arg(venta, donde);
  return QStringLiteral("Venta %1 en espera en %2: se retoma en esa caja, %3")
      .arg(venta, caja.trimmed(), donde);
}

}  // namespace zarvo::ui
