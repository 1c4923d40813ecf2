/*
 * Filters a typed number in one pass, then checks its points.
 */
#include "core/LNUtilerias.h"

namespace zarvo {

QString FiltrarNumeroDecimal(const QString& texto) {
  QString resultado;
  for (const QChar c : texto)
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')) resultado += c;
  // "1.234.50" keeps two points, so it gives the empty text.
  return resultado.count(QLatin1Char('.')) > 1 ? QString() : resultado;
}

}  // namespace zarvo
