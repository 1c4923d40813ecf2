#include <gtest/gtest.h>

#include "core/Cifrado.h"

using zarvo::CifrarTexto;

// Expected digests computed outside the program:
//   printf '<text>' | openssl sha1 -binary | openssl sha256 -binary | base64
TEST(CifrarTexto, MatchesDigestsComputedIndependently) {
  EXPECT_EQ(CifrarTexto(QStringLiteral("clave")),
            QStringLiteral("fLUUgPTJcoytVx8Q96hvXKCFbGw+6uUuV3Kuu0FwA6E="));
  // Non-ASCII text is hashed as UTF-8.
  EXPECT_EQ(CifrarTexto(QStringLiteral("Contraseña ñ")),
            QStringLiteral("n82i1ixQOpzn4TLZEyO7I4rmOdDjlobhYOPxzVzYWvQ="));
  EXPECT_EQ(CifrarTexto(QString()), QStringLiteral("UzuMRE+VHoPv9zBeOAe2bOAAXeCi0KRIc8EwiVo75qo="));
}
