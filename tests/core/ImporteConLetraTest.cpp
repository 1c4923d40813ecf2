/*
 * Checks the Spanish wording of whole numbers and of money amounts. Two tables of cases feed two
 * parameterized tests: one calls NumeroALetras directly, the other ObtenerImporteConLetra, which
 * puts the currency name after the words, then the cents as a fraction of 100 and the currency
 * code. The tables also fix how each reports a value it cannot write: empty text for the number,
 * "-1" for the amount.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/formats/ImporteConLetra.h"

using namespace zarvo;

namespace {

struct CasoLetras {
  std::uint32_t numero;
  const char* letras;
};

class NumeroALetrasTest : public ::testing::TestWithParam<CasoLetras> {};

TEST_P(NumeroALetrasTest, WritesSpanishWords) {
  EXPECT_EQ(NumeroALetras(GetParam().numero), QString::fromLatin1(GetParam().letras)) << GetParam().numero;
}

// The spaces are part of the expected text. Round hundreds end in a blank, so 100000 joins "CIEN "
// and " MIL" into two blanks. One thousand is "MIL" without "UN", also after millions, while one
// million is "UN MILLON". The words stop at 999999999; from 1000000000 up to the largest 32-bit
// value the result is empty.
INSTANTIATE_TEST_SUITE_P(
    Numeros, NumeroALetrasTest,
    ::testing::Values(CasoLetras{0, "CERO"}, CasoLetras{1, "UNO"}, CasoLetras{10, "DIEZ"},
                      CasoLetras{15, "QUINCE"}, CasoLetras{20, "VEINTE"}, CasoLetras{21, "VEINTIUNO"},
                      CasoLetras{30, "TREINTA"}, CasoLetras{31, "TREINTA Y UNO"},
                      CasoLetras{99, "NOVENTA Y NUEVE"}, CasoLetras{100, "CIEN "},
                      CasoLetras{101, "CIENTO UNO"}, CasoLetras{115, "CIENTO QUINCE"},
                      CasoLetras{200, "DOSCIENTOS "}, CasoLetras{205, "DOSCIENTOS CINCO"},
                      CasoLetras{999, "NOVECIENTOS NOVENTA Y NUEVE"}, CasoLetras{1000, "MIL"},
                      CasoLetras{1500, "MIL QUINIENTOS "}, CasoLetras{2000, "DOS MIL"},
                      CasoLetras{21021, "VEINTIUNO MIL VEINTIUNO"}, CasoLetras{100000, "CIEN  MIL"},
                      CasoLetras{1000000, "UN MILLON"}, CasoLetras{1001000, "UN MILLON MIL"},
                      CasoLetras{2001500, "DOS MILLONES MIL QUINIENTOS "},
                      CasoLetras{999999999,
                                 "NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y "
                                 "NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE"},
                      CasoLetras{1000000000, ""}, CasoLetras{4294967295u, ""}));

struct CasoImporte {
  double importe;
  const char* texto;
};

class ImporteConLetraTest : public ::testing::TestWithParam<CasoImporte> {};

TEST_P(ImporteConLetraTest, AddsCurrencyAndCents) {
  EXPECT_EQ(ObtenerImporteConLetra(GetParam().importe, QStringLiteral("PESOS"), QStringLiteral("MXN")),
            QString::fromLatin1(GetParam().texto))
      << GetParam().importe;
}

// Cents are rounded before the whole part is worded: 12.996 becomes 13.00, hence TRECE and 00. The
// double nearest to 1.005 lies slightly below it, yet must give 01. Negative amounts, NaN and
// amounts above 4294967295, the largest 32-bit whole part, give "-1".
INSTANTIATE_TEST_SUITE_P(Importes, ImporteConLetraTest,
                         ::testing::Values(CasoImporte{0, "CERO PESOS 00/100 MXN"},
                                           CasoImporte{12.5, "DOCE PESOS 50/100 MXN"},
                                           // 12.29 is 12.2899999… in binary: the cents must still read 29.
                                           CasoImporte{12.29, "DOCE PESOS 29/100 MXN"},
                                           // Rounding the cents carries into the whole part, never "100/100".
                                           CasoImporte{12.996, "TRECE PESOS 00/100 MXN"},
                                           CasoImporte{0.004, "CERO PESOS 00/100 MXN"},
                                           CasoImporte{1.005, "UNO PESOS 01/100 MXN"},
                                           CasoImporte{-0.01, "-1"}, CasoImporte{-1, "-1"},
                                           CasoImporte{4294967295.5, "-1"}, CasoImporte{4294967296.0, "-1"},
                                           CasoImporte{std::numeric_limits<double>::quiet_NaN(), "-1"}));

}  // namespace
