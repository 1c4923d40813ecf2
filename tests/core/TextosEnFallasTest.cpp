#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

// A failed comparison of texts shows the texts, not their bytes; this source
// includes nothing for it, as no test source has to.
TEST(TextosEnFallas, QStringAndQStringListPrintAsText) {
  EXPECT_EQ(::testing::PrintToString(QStringLiteral("Cancelación")), "\"Cancelación\"");
  EXPECT_EQ(::testing::PrintToString(QString()), "\"\"");
  EXPECT_EQ(::testing::PrintToString(QStringList{QStringLiteral("IVA"), QStringLiteral("IEPS")}),
            "[\"IVA\", \"IEPS\"]");
  EXPECT_EQ(::testing::PrintToString(QStringList()), "[]");
}
