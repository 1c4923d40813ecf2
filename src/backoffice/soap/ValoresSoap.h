#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

class QXmlStreamWriter;

namespace zarvo::backoffice::soap {

// An xs:decimal held as its decimal text, so that what the back office sends
// is kept digit for digit. Always plain text: sign, digits, optional point.
class Decimal {
 public:
  Decimal() = default;
  // Fifteen significant digits, rounded, without exponent or trailing zeros
  // (0.1 + 0.2 gives "0.3"). Throws std::invalid_argument for an infinite
  // value or NaN.
  static Decimal DesdeDouble(double valor);
  // Checked xs:decimal text (surrounding blanks dropped); false when not one.
  static bool DesdeTexto(QStringView texto, Decimal& destino);

  const QString& Texto() const { return texto_; }
  // Read once with the text, not at every use.
  double ToDouble() const { return valor_; }
  bool operator==(const Decimal& otro) const { return texto_ == otro.texto_; }

 private:
  QString texto_ = QStringLiteral("0");
  double valor_ = 0;  // the text's value
};

// Locale-free XML Schema forms. The readers take the element's text and
// return false when it is not of the type; they accept surrounding blanks.
bool LeerEntero(QStringView texto, int& destino);           // xs:int, 32-bit
bool LeerBooleano(QStringView texto, bool& destino);        // "true", "false", "1", "0"
bool LeerFlotante(QStringView texto, float& destino);       // xs:float, INF, -INF and NaN included
bool LeerFechaHora(QStringView texto, QDateTime& destino);  // xs:dateTime

QString TextoEntero(int valor);
QString TextoBooleano(bool valor);
// Shortest text that reads back as the same float.
QString TextoFlotante(float valor);
// "yyyy-MM-ddThh:mm:ss", ".zzz" when there are milliseconds, then the zone:
// "Z" for UTC, else the offset ("-06:00"). An unspecified date-time read
// from an answer (no zone) is written back as local time with its offset.
// Throws std::invalid_argument for an invalid date-time.
QString TextoFechaHora(const QDateTime& valor);

// Element text that survives the reader's line-end handling: a carriage
// return goes as a character reference, since a bare one would arrive as a
// line feed.
void EscribirTextoXml(QXmlStreamWriter& xml, const QString& texto);

}  // namespace zarvo::backoffice::soap
