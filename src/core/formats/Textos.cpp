/*
 * Small text helpers for padding columns, trimming, reading Booleans and finding characters that a
 * request cannot carry. They share no state and work on UTF-16 units, so a character outside the
 * basic plane counts as two when widths are measured.
 */
#include "core/formats/Textos.h"

#include <algorithm>
#include <stdexcept>

namespace zarvo {

QString RellenaCadena(const QString& pCadena, int pCuantos, int pPos) {
  const int ancho = std::max(0, pCuantos);
  // Clamped at zero because a text wider than its column makes the missing width negative; the
  // text then gets no blanks and is only cut.
  const auto blancos = [](int n) { return QString(std::max(0, n), QLatin1Char(' ')); };
  switch (pPos) {
    case 1:
      return (pCadena + blancos(ancho)).left(ancho);
    case 2: {
      const QString lados = blancos((pCuantos - static_cast<int>(pCadena.size())) / 2);
      return (lados + pCadena + lados).left(ancho);
    }
    case 3:
      return (blancos(pCuantos - static_cast<int>(pCadena.size())) + pCadena).left(ancho);
    default:
      return QString();
  }
}

// Unlike trimmed(), this leaves Unicode blanks such as U+00A0 in place, because only codes below
// 33 count.
QString Recortar(const QString& texto) {
  qsizetype inicio = 0, fin = texto.size();
  while (inicio < fin && texto.at(inicio).unicode() < 33) ++inicio;
  while (fin > inicio && texto.at(fin - 1).unicode() < 33) --fin;
  return texto.mid(inicio, fin - inicio);
}

bool TextoABooleano(const QString& texto) {
  const QString limpio = texto.trimmed();
  if (limpio.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (limpio.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  bool numero = false;
  // "-1" reads as true here, while "1.5" or an empty text fails the conversion and throws.
  const qlonglong valor = limpio.toLongLong(&numero);
  if (!numero) throw std::invalid_argument("'" + texto.toStdString() + "' is not a valid boolean value");
  return valor != 0;
}

bool TieneCaracterNoTransmisible(const QString& texto) {
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const char16_t c = texto[i].unicode();
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') return true;
    if (c == 0xFFFE || c == 0xFFFF) return true;
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 >= texto.size() || !texto[i + 1].isLowSurrogate()) return true;
      // Steps over the low half just checked, which would otherwise be reported as a lone
      // surrogate on the next turn.
      ++i;
    } else if (QChar::isLowSurrogate(c)) {
      return true;
    }
  }
  return false;
}

QString MensajeCaracterNoTransmisible(const QString& campo) {
  return QStringLiteral(
             "El campo %1 contiene un carácter de control que no se puede enviar; bórrelo e "
             "intente de nuevo")
      .arg(campo);
}

}  // namespace zarvo
