/*
 * Spells a number in Spanish capitals and builds the amount line printed on tickets. NumeroALetras
 * picks a helper by size, and the helpers for hundreds, thousands and millions call it back on
 * smaller pieces until a table answers. ObtenerImporteConLetra rounds the amount through the
 * "0.00" mask, sends the whole part down that path and copies the cents as digits.
 */
#include "core/formats/ImporteConLetra.h"

#include "core/formats/Mascaras.h"

namespace zarvo {
namespace {

const char* const kUnidades[] = {"CERO",  "UNO",  "DOS",   "TRES", "CUATRO",
                                 "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};
const char* const kOnceADiecinueve[] = {"ONCE",      "DOCE",       "TRECE",     "CATORCE",   "QUINCE",
                                        "DIECISEIS", "DIECISIETE", "DIECIOCHO", "DIECINUEVE"};
// Indexed by the tens digit minus one. "VEINTI" is only the stem of 21 to 29, so Decenas writes 20
// itself.
const char* const kDecenas[] = {"DIEZ",    "VEINTI",  "TREINTA", "CUARENTA", "CINCUENTA",
                                "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
// The blank at the end of each entry is the separator Centenas relies on when it appends the rest:
// 535 gives "QUINIENTOS " and "TREINTA Y CINCO".
const char* const kCentenas[] = {"CIEN ",          "DOSCIENTOS ",  "TRESCIENTOS ",
                                 "CUATROCIENTOS ", "QUINIENTOS ",  "SEISCIENTOS ",
                                 "SETECIENTOS ",   "OCHOCIENTOS ", "NOVECIENTOS "};

inline constexpr double kImporteMaximo = 4294967295.0;

QString Palabra(const char* texto) { return QString::fromLatin1(texto); }

QString Decenas(std::uint32_t n) {
  const std::uint32_t t = n / 10, u = n % 10;
  if (u == 0) return t == 2 ? QStringLiteral("VEINTE") : Palabra(kDecenas[t - 1]);
  if (t == 2) return Palabra(kDecenas[1]) + Palabra(kUnidades[u]);
  return Palabra(kDecenas[t - 1]) + QStringLiteral(" Y ") + Palabra(kUnidades[u]);
}

QString Centenas(std::uint32_t n) {
  const std::uint32_t h = n / 100, r = n % 100;
  if (n > 100 && n < 200) return QStringLiteral("CIENTO ") + NumeroALetras(r);
  return Palabra(kCentenas[h - 1]) + (r != 0 ? NumeroALetras(r) : QString());
}

// Thousands and millions share one shape: a special word for the first one,
// the words of the multiple otherwise, then the rest when there is one.
QString Grupo(std::uint32_t n, std::uint32_t base, const QString& uno, const QString& varios) {
  const std::uint32_t multiplo = n / base, resto = n % base;
  const QString cabeza = multiplo == 1 ? uno : NumeroALetras(multiplo) + QLatin1Char(' ') + varios;
  return resto != 0 ? cabeza + QLatin1Char(' ') + NumeroALetras(resto) : cabeza;
}

}  // namespace

// The tests must stay in ascending order, since each relies on the smaller ranges being gone. 10
// passes the first two and reaches Decenas; 1035 becomes "MIL" plus the words of 35.
QString NumeroALetras(std::uint32_t n) {
  if (n <= 9) return Palabra(kUnidades[n]);
  if (n >= 11 && n <= 19) return Palabra(kOnceADiecinueve[n - 11]);
  if (n <= 99) return Decenas(n);
  if (n <= 999) return Centenas(n);
  if (n <= 999999) return Grupo(n, 1000, QStringLiteral("MIL"), QStringLiteral("MIL"));
  if (n <= 999999999) return Grupo(n, 1000000, QStringLiteral("UN MILLON"), QStringLiteral("MILLONES"));
  return QString();
}

QString ObtenerImporteConLetra(double importe, const QString& descripcionMoneda, const QString& claveMoneda) {
  // Written as a negated range so that NaN, which fails both comparisons, also gives "-1". The
  // upper limit keeps the cast below within 32 bits.
  if (!(importe >= 0 && importe <= kImporteMaximo)) return QStringLiteral("-1");
  // Whole part and cents come from one rounding to cents, so the cents can
  // never read "100".
  const QString texto = FormatearNumero(importe, QStringLiteral("0.00"));
  const int punto = texto.indexOf(QLatin1Char('.'));
  const auto entero = static_cast<std::uint32_t>(texto.left(punto).toULongLong());
  return NumeroALetras(entero) + QLatin1Char(' ') + descripcionMoneda + QLatin1Char(' ') +
         texto.mid(punto + 1) + QStringLiteral("/100 ") + claveMoneda;
}

}  // namespace zarvo
