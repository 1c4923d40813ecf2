#pragma once

// The contrast ratio of two colours, as readability guidelines measure it.

#include <QImage>
#include <QRect>
#include <QRgb>
#include <algorithm>
#include <cmath>
#include <map>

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

// How a text reads where it is drawn: its colour (the pixel of the band
// farthest from its row's background) against the background of every row
// its glyphs cross, the worst of them; a gradient counts at its lightest
// row. A row's background is the colour most of that row has in `fondo`.
// 0 when no text stands out in `texto`.
inline double PeorContrasteTexto(const QImage& imagen, const QRect& fondo, const QRect& texto) {
  const QRect banda = texto.intersected(fondo);
  std::map<int, QRgb> fondos;
  QRgb tinta = 0;
  double mejor = 1.0;
  for (int y = banda.top(); y <= banda.bottom(); ++y) {
    std::map<QRgb, int> cuenta;
    for (int x = fondo.left(); x <= fondo.right(); ++x) ++cuenta[imagen.pixel(x, y)];
    const QRgb color = std::max_element(cuenta.begin(), cuenta.end(), [](auto& a, auto& b) {
                         return a.second < b.second;
                       })->first;
    bool cruzada = false;
    for (int x = banda.left(); x <= banda.right(); ++x) {
      const double c = Contraste(imagen.pixel(x, y), color);
      cruzada = cruzada || c >= 2.0;
      if (c > mejor) {
        mejor = c;
        tinta = imagen.pixel(x, y);
      }
    }
    if (cruzada) fondos[y] = color;
  }
  if (fondos.empty()) return 0;
  double peor = 21.0;
  for (const auto& [fila, color] : fondos) peor = std::min(peor, Contraste(tinta, color));
  return peor;
}

}  // namespace zarvo::pruebas
