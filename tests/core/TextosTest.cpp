#include <gtest/gtest.h>

#include "core/formats/Textos.h"

using zarvo::RellenaCadena;

namespace {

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
