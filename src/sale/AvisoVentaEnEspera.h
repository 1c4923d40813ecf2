#pragma once

#include <QString>

namespace zarvo {

// Where each page takes up a sale left waiting.
inline const QString kRetomaEnVentas = QStringLiteral("en Ventas (Alt+V)");
inline const QString kRetomaEnVentaAgil = QStringLiteral("con Buscar Venta (Alt+V)");

// The line naming a sale left waiting ("A-121"), under the page's entry or
// on the login page. With a register, the one that holds it, since only a
// user of that register finds it there.
inline QString AvisoVentaEnEspera(const QString& venta, const QString& donde, const QString& caja = {}) {
  if (caja.trimmed().isEmpty()) return QStringLiteral("Venta %1 en espera: se retoma %2").arg(venta, donde);
  return QStringLiteral("Venta %1 en espera en %2: se retoma en esa caja, %3")
      .arg(venta, caja.trimmed(), donde);
}

}  // namespace zarvo
