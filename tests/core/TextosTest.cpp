/*
 * Pins down how RellenaCadena pads or cuts a text to a column width, and which texts
 * TieneCaracterNoTransmisible refuses. Both are tables of cases run against plain functions, with
 * no shared state.
 */
#include <gtest/gtest.h>

#include "core/formats/Textos.h"

using zarvo::RellenaCadena;

namespace {

// ancho is the column width and posicion the alignment: 1 left, 2 centred, 3 right; other values
// give an empty text.
struct CasoRelleno {
  const char* texto;
  int ancho;
  int posicion;
  const char* esperado;
};

class RellenaCadenaTest : public ::testing::TestWithParam<CasoRelleno> {};

TEST_P(RellenaCadenaTest, FitsTheTextToTheColumn) {
  const CasoRelleno& c = GetParam();
  EXPECT_EQ(RellenaCadena(QString::fromUtf8(c.texto), c.ancho, c.posicion), QString::fromUtf8(c.esperado))
      << c.texto << " " << c.ancho << " " << c.posicion;
}

// Centring puts half the missing width, rounded down, on each side: "ab" in 5 lacks 3, so 3 / 2 =
// 1 blank goes on each side and the result has 4 characters. A longer text keeps its first
// characters under each alignment, and a width of zero or less gives an empty text.
INSTANTIATE_TEST_SUITE_P(Posiciones, RellenaCadenaTest,
                         ::testing::Values(CasoRelleno{"ab", 5, 1, "ab   "}, CasoRelleno{"ab", 5, 3, "   ab"},
                                           // An odd missing width leaves the centred text one short.
                                           CasoRelleno{"ab", 5, 2, " ab "}, CasoRelleno{"ab", 6, 2, "  ab  "},
                                           CasoRelleno{"abcdefg", 5, 1, "abcde"},
                                           CasoRelleno{"abcdefg", 5, 2, "abcde"},
                                           CasoRelleno{"abcdefg", 5, 3, "abcde"},
                                           CasoRelleno{"abcde", 5, 3, "abcde"},
                                           CasoRelleno{"ñandú", 7, 3, "  ñandú"}, CasoRelleno{"", 3, 2, "  "},
                                           CasoRelleno{"ab", 0, 1, ""}, CasoRelleno{"ab", -2, 3, ""},
                                           CasoRelleno{"ab", 5, 0, ""}, CasoRelleno{"ab", 5, 4, ""}));

}  // namespace

// What XML 1.0 cannot carry is what the request would lose.
TEST(TieneCaracterNoTransmisible, TheControlsXmlLeavesOutAndHalfPairs) {
  // Lone surrogates are built from QChar units because half a pair has no valid UTF-8 form that a
  // source literal could hold.
  const struct {
    const char* caso;
    QString texto;
    bool refusado;
  } casos[] = {
      {"plain text with accents", QStringLiteral("Peñas Juárez"), false},
      {"tab, line feed and carriage return", QStringLiteral("a\tb\nc\r\n"), false},
      {"an emoji: a whole pair", QStringLiteral("Café ☕ 😀"), false},
      {"NUL", QString(QChar(0)) + QStringLiteral("x"), true},
      {"bell", QStringLiteral("a") + QChar(7), true},
      {"escape", QString(QChar(0x1B)), true},
      {"unit separator", QString(QChar(0x1F)), true},
      {"U+FFFE", QString(QChar(0xFFFE)), true},
      {"half a pair, alone", QString(QChar(0xD83D)) + QStringLiteral("x"), true},
      {"half a pair at the end", QStringLiteral("x") + QChar(0xD83D), true},
      {"a low half alone", QString(QChar(0xDE00)), true},
  };
  for (const auto& c : casos) EXPECT_EQ(zarvo::TieneCaracterNoTransmisible(c.texto), c.refusado) << c.caso;
}
