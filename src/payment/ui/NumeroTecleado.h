#pragma once

#include <QLocale>
#include <QString>
#include <cmath>
#include <optional>

namespace zarvo::ui {

// A typed number read the same on every machine ("17.25"); nullopt when the
// text is not a finite number.
inline std::optional<double> NumeroTecleado(const QString& texto) {
  bool ok = false;
  const double valor = QLocale::c().toDouble(texto.trimmed(), &ok);
  if (!ok || !std::isfinite(valor)) return std::nullopt;
  return valor;
}

}  // namespace zarvo::ui
