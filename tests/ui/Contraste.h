#pragma once

// The contrast ratio of two colours, as readability guidelines measure it.

#include <QRgb>
#include <algorithm>
#include <cmath>

namespace zarvo::pruebas {

// The relative luminance of a colour.
inline double Luminancia(QRgb c) {
  const auto canal = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
}

inline double Contraste(QRgb a, QRgb b) {
  const double la = Luminancia(a), lb = Luminancia(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace zarvo::pruebas
