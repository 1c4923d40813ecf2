/*
 * Turns the text of SOAP elements into C++ values and back, without using the locale. The readers
 * trim the text, check the whole of it and report failure by returning false, writing the
 * destination only once the value is accepted. The writers return text, and throw for a value that
 * has no valid form. Dates are read left to right by small helpers that share one position, each
 * moving it past what it matched.
 */
#include "backoffice/soap/ValoresSoap.h"

#include <QXmlStreamWriter>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zarvo::backoffice::soap {
namespace {

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Reads exactly `n` digits at `pos`.
bool Digitos(QStringView t, qsizetype& pos, int n, int& valor) {
  // Checked before any character is read, so a short text fails without going past its end; pos
  // moves only when all n digits match.
  if (pos + n > t.size()) return false;
  valor = 0;
  for (int i = 0; i < n; ++i) {
    const QChar c = t[pos + i];
    if (!EsDigito(c)) return false;
    valor = valor * 10 + (c.unicode() - '0');
  }
  pos += n;
  return true;
}

// Leaves pos alone on a mismatch, which lets the date reader use it to probe for the optional '.'
// and 'Z'.
bool Caracter(QStringView t, qsizetype& pos, char c) {
  if (pos >= t.size() || t[pos] != QLatin1Char(c)) return false;
  ++pos;
  return true;
}

// The sign is taken before dividing: -1800 gives "-00:30", while -1800 / 3600 is 0 and would lose
// it.
QString Desplazamiento(int segundos) {
  const QChar signo = segundos < 0 ? QLatin1Char('-') : QLatin1Char('+');
  segundos = std::abs(segundos);
  return signo + QStringLiteral("%1:%2")
                     .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
                     .arg((segundos % 3600) / 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

Decimal Decimal::DesdeDouble(double valor) {
  Decimal d;
  // A value that is no number must never go out as 0.
  if (!std::isfinite(valor)) throw std::invalid_argument("valor no finito para un xs:decimal");
  // Zero, negative zero included, keeps the default text "0".
  if (valor == 0) return d;
  // Scientific form with 15 significant digits, then the point moved by hand:
  // locale-free and never an exponent.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, 14);
  const std::string_view sci(buf, r.ptr - buf);
  const bool negativo = sci.front() == '-';
  const auto e = sci.find('e');
  std::string digitos;
  for (char c : sci.substr(0, e))
    if (c >= '0' && c <= '9') digitos += c;
  int exponente = 0;
  // from_chars refuses a leading '+', so it is skipped; a '-' is left for it to read.
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponente);
  // digitos = d0 d1 ... d14, value = d0.d1...d14 x 10^exponente
  std::string entera, fraccion;
  // With 15 digits, 1234.5 has exponent 3, so 4 digits go before the point; 0.05 has exponent -2,
  // giving -1 and one zero in front of the digits; 1e20 gives 21, so six zeros are added behind
  // them.
  const int puntos = exponente + 1;  // digits before the point
  if (puntos <= 0) {
    entera = "0";
    fraccion = std::string(-puntos, '0') + digitos;
  } else if (puntos >= static_cast<int>(digitos.size())) {
    entera = digitos + std::string(puntos - digitos.size(), '0');
  } else {
    entera = digitos.substr(0, puntos);
    fraccion = digitos.substr(puntos);
  }
  while (!fraccion.empty() && fraccion.back() == '0') fraccion.pop_back();
  std::string texto = (negativo ? "-" : "") + entera;
  if (!fraccion.empty()) texto += "." + fraccion;
  d.texto_ = QString::fromLatin1(texto);
  // Read back from the rounded text, so that number and text agree even where rounding changed the
  // argument.
  d.valor_ = d.texto_.toDouble();
  return d;
}

bool Decimal::DesdeTexto(QStringView texto, Decimal& destino) {
  const QStringView t = texto.trimmed();
  qsizetype pos = 0;
  if (pos < t.size() && (t[pos] == QLatin1Char('-') || t[pos] == QLatin1Char('+'))) ++pos;
  // Digits are counted apart from the point, so that "", "-" and "." are refused; a second point
  // or an exponent ends the loop with false.
  qsizetype digitos = 0;
  bool punto = false;
  for (; pos < t.size(); ++pos) {
    if (EsDigito(t[pos]))
      ++digitos;
    else if (t[pos] == QLatin1Char('.') && !punto)
      punto = true;
    else
      return false;
  }
  if (digitos == 0) return false;
  // The text stays as it came: "1.50" keeps its last zero, and equality, which compares texts,
  // tells it from "1.5".
  destino.texto_ = t.toString();
  destino.valor_ = destino.texto_.toDouble();
  return true;
}

bool LeerEntero(QStringView texto, int& destino) {
  bool ok = false;
  // toInt also fails on a number outside the int range, and destino then keeps its old value.
  const int v = texto.trimmed().toInt(&ok);
  if (ok) destino = v;
  return ok;
}

bool LeerBooleano(QStringView texto, bool& destino) {
  const QStringView t = texto.trimmed();
  if (t == u"true" || t == u"1") {
    destino = true;
    return true;
  }
  if (t == u"false" || t == u"0") {
    destino = false;
    return true;
  }
  return false;
}

bool LeerFlotante(QStringView texto, float& destino) {
  // from_chars rounds correctly: FLT_MAX written shortest ("3.4028235e+38")
  // reads back instead of counting as an overflow.
  const QStringView t = texto.trimmed();
  if (t == u"INF") {
    destino = std::numeric_limits<float>::infinity();
    return true;
  }
  if (t == u"-INF") {
    destino = -std::numeric_limits<float>::infinity();
    return true;
  }
  if (t == u"NaN") {
    destino = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  char buf[64];
  // Bounds the copy below: a text of 64 characters or more is refused, not cut.
  if (t.isEmpty() || t.size() >= qsizetype(sizeof buf)) return false;
  qsizetype n = 0;
  for (QChar c : t) {  // no "inf", "nan" or hex forms beyond the schema's
    if (!EsDigito(c) && !QStringView(u"+-.eE").contains(c)) return false;
    buf[n++] = static_cast<char>(c.unicode());
  }
  // from_chars takes no leading '+', though the schema allows one.
  const char* inicio = buf[0] == '+' ? buf + 1 : buf;
  float v = 0;
  const auto r = std::from_chars(inicio, buf + n, v, std::chars_format::general);
  // The number must use up the whole text: "1.5e" stops after "1.5" and fails. So does "1e50",
  // which is out of range for a float.
  if (r.ec != std::errc() || r.ptr != buf + n) return false;
  destino = v;
  return true;
}

bool LeerFechaHora(QStringView texto, QDateTime& destino) {
  const QStringView t = texto.trimmed();
  qsizetype pos = 0;
  int anio, mes, dia, hora, minuto, segundo, ms = 0;
  if (!Digitos(t, pos, 4, anio) || !Caracter(t, pos, '-') || !Digitos(t, pos, 2, mes) ||
      !Caracter(t, pos, '-') || !Digitos(t, pos, 2, dia) || !Caracter(t, pos, 'T') ||
      !Digitos(t, pos, 2, hora) || !Caracter(t, pos, ':') || !Digitos(t, pos, 2, minuto) ||
      !Caracter(t, pos, ':') || !Digitos(t, pos, 2, segundo))
    return false;
  if (Caracter(t, pos, '.')) {
    // Up to seven digits arrive; milliseconds are kept, the rest cut.
    int n = 0;
    // ".1234567" gives 123: digits past the third are stepped over so that pos reaches the zone.
    for (; pos < t.size() && EsDigito(t[pos]); ++pos, ++n)
      if (n < 3) ms = ms * 10 + (t[pos].unicode() - '0');
    if (n == 0) return false;
    // Short fractions are scaled up: ".5" is read as 5 and becomes 500 ms.
    for (int i = n; i < 3; ++i) ms *= 10;
  }
  const QDate fecha(anio, mes, dia);
  const QTime hora_(hora, minuto, segundo, ms);
  // The digits alone would let month 13 or February 30 through; these checks stop them.
  if (!fecha.isValid() || !hora_.isValid()) return false;
  // No zone: the time is taken as local to this machine.
  if (pos == t.size()) {
    destino = QDateTime(fecha, hora_, Qt::LocalTime);
    return true;
  }
  if (Caracter(t, pos, 'Z')) {
    if (pos != t.size()) return false;
    destino = QDateTime(fecha, hora_, Qt::UTC);
    return true;
  }
  // Reading t[pos] is within bounds here, because the end of the text was handled above.
  if (t[pos] != QLatin1Char('+') && t[pos] != QLatin1Char('-')) return false;
  const int signo = t[pos] == QLatin1Char('-') ? -1 : 1;
  ++pos;
  int hh, mm;
  if (!Digitos(t, pos, 2, hh) || !Caracter(t, pos, ':') || !Digitos(t, pos, 2, mm) || pos != t.size() ||
      hh > 14 || mm > 59)
    return false;
  // The sign covers hours and minutes together: "-06:30" gives -(21600 + 1800) = -23400 seconds.
  destino = QDateTime(fecha, hora_, Qt::OffsetFromUTC, signo * (hh * 3600 + mm * 60));
  return true;
}

QString TextoEntero(int valor) { return QString::number(valor); }

QString TextoBooleano(bool valor) { return valor ? QStringLiteral("true") : QStringLiteral("false"); }

QString TextoFlotante(float valor) {
  if (std::isnan(valor)) return QStringLiteral("NaN");
  if (std::isinf(valor)) return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  char buf[32];
  // Without a format or precision, to_chars writes the shortest text that reads back as the same
  // float.
  const auto r = std::to_chars(buf, buf + sizeof buf, valor);
  return QString::fromLatin1(buf, r.ptr - buf);
}

QString TextoFechaHora(const QDateTime& valor) {
  if (!valor.isValid()) throw std::invalid_argument("fecha y hora no válida");
  QString texto = valor.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  // Padded to three digits: 50 ms must go out as ".050", since ".50" would mean 500.
  if (const int ms = valor.time().msec()) texto += QStringLiteral(".%1").arg(ms, 3, 10, QLatin1Char('0'));
  if (valor.timeSpec() == Qt::UTC) return texto + QLatin1Char('Z');
  return texto + Desplazamiento(valor.offsetFromUtc());
}

// Writes the stretches between carriage returns as ordinary escaped text and each return as a
// reference: "a\r\nb" goes out as "a", "&#xD;", then the line feed and "b".
void EscribirTextoXml(QXmlStreamWriter& xml, const QString& texto) {
  qsizetype desde = 0;
  for (qsizetype cr; (cr = texto.indexOf(QLatin1Char('\r'), desde)) >= 0; desde = cr + 1) {
    xml.writeCharacters(texto.mid(desde, cr - desde));
    xml.writeEntityReference(QStringLiteral("#xD"));
  }
  // With no carriage return found, desde is still 0 and the whole text goes out without a copy.
  xml.writeCharacters(desde ? texto.mid(desde) : texto);
}

}  // namespace zarvo::backoffice::soap
