/*
 * Pads or cuts text to a fixed column width.
 */
#include "core/Textos.h"

#include <algorithm>

namespace zarvo {

QString RellenaCadena(const QString& pCadena, int pCuantos, int pPos) {
  // left() with a negative count would return the whole text, hence the floor of 0.
  const int ancho = std::max(0, pCuantos);
  const auto blancos = [](int n) { return QString(std::max(0, n), QLatin1Char(' ')); };
  switch (pPos) {
    case 1:
      return (pCadena + blancos(ancho)).left(ancho);
    case 2: {
      // "ABC" in 8 gets (8 - 3) / 2 = 2 blanks per side, 7 characters in all.
      const QString lados = blancos((pCuantos - static_cast<int>(pCadena.size())) / 2);
      return (lados + pCadena + lados).left(ancho);
    }
    case 3:
      return (blancos(pCuantos - static_cast<int>(pCadena.size())) + pCadena).left(ancho);
    default:
      return QString();
  }
}

}  // namespace zarvo
