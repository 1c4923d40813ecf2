/*
 * Checks how number masks are built, applied to a value and used for rounding. A decimal count
 * gives a pair of masks, a mask turns a value into text, and rounding must equal that text read
 * back as a number. That last rule is what the long loops verify, for both the free function and a
 * mask parsed once. Whole-number rounding and exchange rates follow rules of their own and are
 * tested apart.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <iomanip>
#include <limits>

#include "core/formats/Mascaras.h"

using namespace zarvo;

namespace {

// Negative counts act as zero, and the point stays in the mask even with no decimals: -1 and 0
// both give "#,##0.".
TEST(MascarasPorDecimales, AppendsOneZeroPerDecimal) {
  const struct {
    int decimales;
    const char* numero;
    const char* moneda;
  } casos[] = {{0, "#,##0.", "$ #,##0."},
               {-1, "#,##0.", "$ #,##0."},
               {2, "#,##0.00", "$ #,##0.00"},
               {4, "#,##0.0000", "$ #,##0.0000"}};
  for (const auto& c : casos) {
    const Mascaras m = MascarasPorDecimales(c.decimales);
    EXPECT_EQ(m.FormatoNumero, QLatin1String(c.numero)) << c.decimales;
    EXPECT_EQ(m.FormatoMoneda, QLatin1String(c.moneda)) << c.decimales;
  }
  EXPECT_EQ(MascarasPorDecimales(kDecimalesPredeterminados).FormatoNumero, QStringLiteral("#,##0.00"));
}

struct CasoFormato {
  double valor;
  const char* mascara;
  const char* texto;
};

class FormatearNumeroTest : public ::testing::TestWithParam<CasoFormato> {
 protected:
  // Formatting never follows the machine's locale.
  void SetUp() override {
    // A default-constructed QLocale is the current default, kept here for TearDown. German swaps
    // the two separators, so a formatter that followed it would write 1.234,50 where 1,234.50 is
    // expected.
    anterior_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::German));
  }
  // The default locale belongs to the whole process; without this, later tests would run in
  // German.
  void TearDown() override { QLocale::setDefault(anterior_); }

 private:
  QLocale anterior_;
};

// The double 2.675 is really a little under 2.675, so rounding the binary value would give 2.67;
// its fifteen-digit text gives 2.68. A carry can add a digit and a separator (999.995 to
// 1,000.00), a negative that rounds to zero loses its sign, and the minus goes before the literal
// text, as in -$ 1,234.50.
TEST_P(FormatearNumeroTest, FollowsTheMask) {
  const CasoFormato& c = GetParam();
  EXPECT_EQ(FormatearNumero(c.valor, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.texto))
      << c.valor << " " << c.mascara;
}

INSTANTIATE_TEST_SUITE_P(
    Mascaras, FormatearNumeroTest,
    ::testing::Values(
        // Half away from zero on the 15-digit text, not on the binary value.
        CasoFormato{2.675, "#,##0.00", "2.68"}, CasoFormato{1.005, "0.00", "1.01"},
        CasoFormato{-2.675, "#,##0.00", "-2.68"}, CasoFormato{0.125, "###0.00", "0.13"},
        CasoFormato{2.5, "#,##0.", "3"}, CasoFormato{-2.5, "#,##0.", "-3"},
        CasoFormato{1234567.891, "#,##0.00", "1,234,567.89"},
        CasoFormato{1234567.891, "###0.00", "1234567.89"}, CasoFormato{1234.5, "$ #,##0.00", "$ 1,234.50"},
        CasoFormato{1234.5, "$#,##0.00", "$1,234.50"}, CasoFormato{-1234.5, "$ #,##0.00", "-$ 1,234.50"},
        CasoFormato{999.995, "#,##0.00", "1,000.00"}, CasoFormato{1234.56789, "#,##0.0000", "1,234.5679"},
        CasoFormato{0.5, "#,##0.", "1"}, CasoFormato{0, "#,##0.", "0"},
        CasoFormato{0, "$ #,##0.00", "$ 0.00"}, CasoFormato{-0.001, "0.00", "0.00"},
        CasoFormato{5, "00", "05"}, CasoFormato{123, "00", "123"}, CasoFormato{0.25, "0.00", "0.25"},
        CasoFormato{1.5, "0.##", "1.5"}, CasoFormato{2, "0.##", "2"}, CasoFormato{0.5, "#.00", ".50"},
        CasoFormato{12.5, "0.00 kg", "12.50 kg"}, CasoFormato{1e15, "#,##0.00", "1,000,000,000,000,000.00"},
        CasoFormato{0.1 + 0.2, "", "0.3"}, CasoFormato{-1234.5, "", "-1234.5"}));

TEST(RedondearConMascara, ReadsTheFormattedTextBack) {
  EXPECT_DOUBLE_EQ(RedondearConMascara(2.675, QStringLiteral("#,##0.00")), 2.68);
  // The text is "$ 1,234.57"; the currency sign, the space and the separator are dropped before it
  // is read as 1234.57.
  EXPECT_DOUBLE_EQ(RedondearConMascara(1234.5678, QStringLiteral("$ #,##0.00")), 1234.57);
  EXPECT_DOUBLE_EQ(RedondearConMascara(-1234.5678, QStringLiteral("#,##0.")), -1235);
  EXPECT_DOUBLE_EQ(RedondearConMascara(0.12345, QStringLiteral("#,##0.0000")), 0.1235);
}

// A mask read once rounds as reading its formatted text back does, to the
// last bit, whatever the value's size, sign or the mask's literal text.
TEST(MascaraLeida, RedondeaComoElTextoLeidoDeVuelta) {
  const char* const mascaras[] = {"#,##0.00",  "$ #,##0.00", "#,##0.",    "0.##",   "#.00", "00",
                                  "###0.0000", "0.00 kg",    "0.00 m.n.", "-0.00-", "",     "#,##0.0000"};
  const double valores[] = {2.675,
                            -2.675,
                            1.005,
                            0.125,
                            -0.001,
                            0,
                            0.5,
                            -0.5,
                            999.995,
                            17.5,
                            0.1 + 0.2,
                            1e15,
                            1e300,
                            1e-20,
                            -1e-7,
                            1234567.891,
                            -99999999.995,
                            123456789012.345,
                            std::numeric_limits<double>::infinity()};
  for (const char* texto : mascaras) {
    const QString mascara = QString::fromLatin1(texto);
    const MascaraLeida leida(mascara);
    for (double valor : valores) {
      QString numero;
      for (const QChar c : FormatearNumero(valor, mascara))
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-')) numero += c;
      // Infinity cannot be rebuilt from filtered digits, so it is expected back unchanged.
      const double esperado = std::isfinite(valor) ? numero.toDouble() : valor;
      EXPECT_EQ(leida.Redondear(valor), esperado) << texto << " " << valor;
      EXPECT_EQ(RedondearConMascara(valor, mascara), esperado) << texto << " " << valor;
    }
  }
}

// Rounding must give exactly the number its formatted text reads back as,
// halves decided on the fifteen digits, for every mask and size.
TEST(RedondearConMascara, IsTheFormattedTextReadBackBitForBit) {
  const char* mascaras[] = {"#,##0.00", "$ #,##0.00", "###0.00", "#,##0.", "#,##0.0000",
                            "0.00 kg",  "0.##",       "#.00",    "00",     "0.000000000"};
  QList<double> valores = {0,       2.675,   1.005,     0.125,       -0.125,    1234567.125,   999.995,
                           -2.5,    0.5,     4.35,      1.15,        8.875,     123456789.985, 0.0049999,
                           0.005,   1e-300,  -1e-300,   9999999.995, 1e15,      -1e15 + 0.5,   0.285,
                           1.0 / 3, 2.0 / 3, 100.0 / 7, 16.0 * 1.16, 116 * 0.9, 208.8 * 1.16};
  // Every cent and mill of a few units, where binary halves hide.
  for (int i = 0; i < 20000; ++i) valores.append(i / 1000.0 + 0.0005 * (i % 3));
  for (const char* mascara : mascaras) {
    const MascaraLeida leida(QString::fromLatin1(mascara));
    for (const double valor : valores) {
      QString texto = FormatearNumero(valor, QString::fromLatin1(mascara));
      QString numero;
      for (const QChar c : texto)
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-')) numero += c;
      const double esperado = numero.toDouble();
      // The free function and a mask read once take the same shortcuts.
      for (const double redondeado :
           {RedondearConMascara(valor, QString::fromLatin1(mascara)), leida.Redondear(valor)}) {
        // Negative zero equals zero under ==, so the sign is compared apart; -1e-300 rounded to
        // two decimals is where it shows. ASSERT ends the test at the first mismatch, among some
        // 200,000 pairs of value and mask.
        ASSERT_EQ(std::signbit(redondeado), std::signbit(esperado)) << valor << " " << mascara;
        // Seventeen significant digits identify a double exactly, so a failing value can be
        // reproduced from the message.
        ASSERT_EQ(redondeado, esperado) << std::setprecision(17) << valor << " " << mascara;
      }
    }
  }
}

// Integer digits plus the mask's decimals may not pass fifteen. With two decimals,
// 9999999999999.99 uses 13 + 2 and fits, while 10000000000000 needs 14 + 2 and does not. A small
// value that rounds to zero, such as 0.004, still counts as representable; infinity and NaN do
// not.
TEST(RepresentableConMascara, FifteenDigitsAtTheMasksDecimals) {
  const struct {
    double valor;
    const char* mascara;
    bool representable;
  } casos[] = {
      {9999999999999.99, "#,##0.00", true},
      {10000000000000, "#,##0.00", false},
      {-9999999999999.99, "$ #,##0.00", true},
      {99999999999999.9, "#,##0.0", true},
      {999999999999999, "#,##0.", true},
      {1e15, "#,##0.", false},
      {1e308, "#,##0.00", false},
      {0, "#,##0.00", true},
      {0.004, "#,##0.00", true},
      {std::numeric_limits<double>::infinity(), "#,##0.00", false},
      {std::numeric_limits<double>::quiet_NaN(), "#,##0.00", false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(RepresentableConMascara(c.valor, QString::fromLatin1(c.mascara)), c.representable)
        << c.valor << " " << c.mascara;
}

// Not interchangeable with the masks' rounding: 2.5 gives 2 here but "3" through "#,##0.".
TEST(RedondearEntero, HalvesGoToTheEvenNeighbour) {
  const struct {
    double valor;
    qint64 esperado;
  } casos[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
               {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7}};
  for (const auto& c : casos) EXPECT_EQ(RedondearEntero(c.valor), c.esperado) << c.valor;
  // 1e20 is beyond a qint64, which ends near 9.22e18; it must throw and not wrap.
  EXPECT_THROW(RedondearEntero(1e20), std::range_error);
}

}  // namespace

// A rate is kept to six decimals whatever the company's decimals, and shown
// with at least the mask's.
TEST(TipoCambio, KeptToSixDecimalsAndShownAsGiven) {
  EXPECT_DOUBLE_EQ(RedondearTipoCambio(17.2534), 17.2534);
  EXPECT_DOUBLE_EQ(RedondearTipoCambio(17.12345650), 17.123457);  // half away from zero on the text
  // The excess lies far below the sixth decimal and disappears, yet it is larger than the few
  // units in the last place that EXPECT_DOUBLE_EQ forgives.
  EXPECT_DOUBLE_EQ(RedondearTipoCambio(17.25 + 1e-12), 17.25);
  const struct {
    double tipo;
    const char* mascara;
    const char* texto;
  } casos[] = {
      {17.25, "###0.00", "17.25"},         {17.5, "###0.00", "17.50"},        {17.2534, "###0.00", "17.2534"},
      {1250.456, "#,##0.00", "1,250.456"}, {17.123456, "###0.", "17.123456"}, {20, "###0.", "20"},
  };
  // The mask's decimals are a minimum: 17.5 is padded to 17.50 and 17.2534 keeps its four.
  // Grouping still comes from the mask, and 20 under "###0." shows no point.
  for (const auto& c : casos) EXPECT_EQ(FormatearTipoCambio(c.tipo, QString::fromLatin1(c.mascara)), c.texto);
}
