#pragma once

#include <QString>
#include <QtGlobal>

namespace zarvo {

// The number and money masks of a company: "#,##0." and "$ #,##0." followed
// by one "0" per decimal (none for zero or fewer decimals).
struct Mascaras {
  QString FormatoNumero;
  QString FormatoMoneda;
};

inline constexpr int kDecimalesPredeterminados = 2;

Mascaras MascarasPorDecimales(int decimales);

// Formats a number with a mask such as "#,##0.00", "$ #,##0.00", "###0.00",
// "0.00" or "00": "0" is a required digit, "#" an optional one, a "," in the
// integer part turns on thousands separators, the placeholders after "."
// give the decimals (a mask ending in "." prints no point), and text before
// or after the placeholders is copied as is. A negative result carries "-"
// in front of everything. The output is always "." and "," whatever the
// locale. The value is first written with 15 significant digits and rounded
// half away from zero on that text, so 2.675 gives "2.68". An empty mask
// gives the plain decimal text of those 15 digits.
QString FormatearNumero(double valor, const QString& mascara);

// Rounds by formatting with the mask and reading the text back; thousands
// separators and literal text in the mask do not matter.
double RedondearConMascara(double valor, const QString& mascara);

// A mask read once, for formatting or rounding many values with it; the
// same results as FormatearNumero and RedondearConMascara.
class MascaraLeida {
 public:
  explicit MascaraLeida(const QString& mascara);
  QString Formatear(double valor) const;
  double Redondear(double valor) const;

 private:
  QString mascara_;
  QString prefijo_;
  QString sufijo_;
  int minimoEntero_ = 0;
  int minimoDecimales_ = 0;
  int maximoDecimales_ = 0;
  bool miles_ = false;
  bool directo_ = false;
};

// Whether the value, rounded to the mask's decimals, fits the fifteen
// significant digits an amount keeps (in the store's arithmetic and on the
// wire); false for a value that is not finite.
bool RepresentableConMascara(double valor, const QString& mascara);

// The largest quantity, price or amount typed at any entry (a sale's lines,
// cash tendered, deposits, withdrawals, the cut's cash): far above any shop's
// figures, and small enough that a day's sums of such values keep every cent
// in a double and in the fifteen digits of the store and the wire.
inline constexpr double kMaximoCaptura = 999'999'999.99;

// Whether a typed value is finite and no more than kMaximoCaptura either way.
bool DentroDelMaximoCaptura(double valor);

// Both: within kMaximoCaptura and representable with the mask's decimals.
bool CapturableConMascara(double valor, const QString& mascara);

// Exchange rates are kept to this many decimals: a rate as the back office
// publishes it or as it was typed (official rates come with four) is used
// whole; what lies beyond is a double's noise.
inline constexpr int kDecimalesTipoCambio = 6;
// A rate rounded to kDecimalesTipoCambio, never to the company's decimals.
double RedondearTipoCambio(double tipo);
// A rate as shown and printed: at least the mask's decimals, up to
// kDecimalesTipoCambio, without trailing zeros beyond the mask's
// ("17.25", "17.2534").
QString FormatearTipoCambio(double tipo, const QString& mascara);

// Whole-number rounding with halves going to the even neighbour.
qint64 RedondearEntero(double valor);

}  // namespace zarvo
