#pragma once

#include <QString>

namespace zarvo {

// What the promotions give one sale line.
struct PProductoPromocion {
  double Cantidad = 0;
  double CantidadBase = 0;
  double PorcDescuento = 0;
  QString PromocionesAplicadas;  // promotion ids joined by ", "
  int TipoPromocion = 0;
};

}  // namespace zarvo
