/*
 * Checks the filter that reduces typed text to an unsigned decimal number.
 */
#include <gtest/gtest.h>

#include "core/modules/LNUtilerias.h"

using zarvo::FiltrarNumeroDecimal;

TEST(FiltrarNumeroDecimal, KeepsDigitsAndOnePoint) {
  // A second point empties the whole result instead of being dropped; the minus sign and non-ASCII
  // digits are simply left out.
  const struct {
    const char* texto;
    const char* esperado;
  } casos[] = {{"$ 1,234.50", "1234.50"},
               {"12 KG", "12"},
               {".5", ".5"},
               {"-3.2", "3.2"},
               {"1.2.3", ""},
               {"$1..0", ""},
               {"abc", ""},
               {"", ""},
               {"٣.5", ".5"}};
  for (const auto& c : casos)
    EXPECT_EQ(FiltrarNumeroDecimal(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}
