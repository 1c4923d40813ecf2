/*
 * Checks the conversions between C++ values and the text that travels in SOAP: decimals, floats,
 * integers, booleans and date-times. Readers return false on bad text and fill an output argument
 * on good text, while writers throw when a value has no valid form. Tests on the ConComaDecimal
 * fixture run under a German default locale, where a locale-dependent conversion would write or
 * expect "1,5" instead of "1.5".
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>
#include <cmath>
#include <limits>

#include "backoffice/soap/ValoresSoap.h"

using namespace zarvo::backoffice::soap;

namespace {

// A locale with a decimal comma must change nothing on the wire.
class ConComaDecimal : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  // The default locale is shared by the whole process, so it is set to the C locale for the tests
  // that follow.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

}  // namespace

TEST_F(ConComaDecimal, DecimalsFromDoublesArePlainTextWithFifteenDigits) {
  const struct {
    double valor;
    const char* texto;
  } casos[] = {
      {0.1 + 0.2, "0.3"},
      {2.675, "2.675"},
      {-2.5, "-2.5"},
      {1e20, "100000000000000000000"},
      {1e-7, "0.0000001"},
      {123456.789, "123456.789"},
      {1234567890.12345678, "1234567890.12346"},
      {0.0, "0"},
      {-0.0, "0"},
      {100, "100"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Decimal::DesdeDouble(c.valor).Texto(), QString::fromLatin1(c.texto)) << c.texto;
  EXPECT_DOUBLE_EQ(Decimal::DesdeDouble(12.5).ToDouble(), 12.5);
}

// A schema decimal has no text for infinity or NaN, so the conversion throws instead of sending
// something the server cannot read.
TEST(ValoresSoap, ADecimalFromNoFiniteNumberRefusesLoudly) {
  for (const double valor :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()})
    EXPECT_THROW(Decimal::DesdeDouble(valor), std::invalid_argument) << valor;
}

// Accepted text is trimmed but not normalised, so "+3" and "5." stay as they are, and 25 digits
// survive that a double could not hold. Exponents, decimal commas and a lone point are refused.
TEST_F(ConComaDecimal, DecimalTextIsCheckedAndKeptDigitForDigit) {
  for (const char* valido : {"12.50", "-0.5", "+3", ".5", "5.", " 7.250 ", "123456789012345678901234.5"}) {
    Decimal d;
    EXPECT_TRUE(Decimal::DesdeTexto(QString::fromLatin1(valido), d)) << valido;
    EXPECT_EQ(d.Texto(), QString::fromLatin1(valido).trimmed());
  }
  for (const char* invalido : {"1E5", "1,5", "", "abc", "--1", "1.2.3", ".", "INF"}) {
    Decimal d;
    EXPECT_FALSE(Decimal::DesdeTexto(QString::fromLatin1(invalido), d)) << invalido;
  }
  Decimal d;
  ASSERT_TRUE(Decimal::DesdeTexto(u"1234.5", d));
  EXPECT_DOUBLE_EQ(d.ToDouble(), 1234.5);
}

TEST_F(ConComaDecimal, FloatsKeepEveryDigitBothWays) {
  for (float f : {0.1f, -99.123456f, 1e-5f, 3.4028235e38f, 19.4326077f, 0.0f}) {
    float leido = 0;
    ASSERT_TRUE(LeerFlotante(TextoFlotante(f), leido)) << TextoFlotante(f).toStdString();
    // Compared exactly, not nearly: the text must carry enough digits to give back the same float.
    EXPECT_EQ(leido, f);
  }
  float f = 0;
  EXPECT_TRUE(LeerFlotante(u"1.5E-05", f));
  EXPECT_FLOAT_EQ(f, 1.5e-5f);
  EXPECT_TRUE(LeerFlotante(u"-INF", f));
  EXPECT_TRUE(std::isinf(f) && f < 0);
  EXPECT_TRUE(LeerFlotante(u"NaN", f));
  EXPECT_TRUE(std::isnan(f));
  EXPECT_EQ(TextoFlotante(std::numeric_limits<float>::infinity()), QStringLiteral("INF"));
  EXPECT_EQ(TextoFlotante(std::nanf("")), QStringLiteral("NaN"));
  // The special names are case-sensitive, so "inf" fails where "INF" passes. "1e999" is refused
  // for overflowing instead of becoming infinity.
  for (const char* invalido : {"1,5", "inf", "0x10", "", "1e999"})
    EXPECT_FALSE(LeerFlotante(QString::fromLatin1(invalido), f)) << invalido;
}

TEST(ValoresSoap, IntegersAndBooleansInSchemaForm) {
  int i = 0;
  EXPECT_TRUE(LeerEntero(u" -2147483648 ", i));
  EXPECT_EQ(i, std::numeric_limits<int>::min());
  // One above the largest int: out of range is a failure, not a wrapped value.
  EXPECT_FALSE(LeerEntero(u"2147483648", i));
  EXPECT_FALSE(LeerEntero(u"1.0", i));
  EXPECT_FALSE(LeerEntero(u"", i));
  bool b = false;
  for (const char* t : {"true", "1"}) EXPECT_TRUE(LeerBooleano(QString::fromLatin1(t), b) && b);
  for (const char* t : {"false", "0"}) EXPECT_TRUE(LeerBooleano(QString::fromLatin1(t), b) && !b);
  // The schema's spelling is lower case, so a capital letter is refused.
  EXPECT_FALSE(LeerBooleano(u"True", b));
  EXPECT_EQ(TextoBooleano(true), QStringLiteral("true"));
}

TEST(ValoresSoap, DateTimesReadWithTheirZone) {
  QDateTime d;
  ASSERT_TRUE(LeerFechaHora(u"2024-05-01T10:20:30", d));
  // Text without a zone is taken as local time.
  EXPECT_EQ(d, QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::LocalTime));
  ASSERT_TRUE(LeerFechaHora(u"2024-05-01T10:20:30.1234567Z", d));
  EXPECT_EQ(d.timeSpec(), Qt::UTC);
  // Milliseconds are the finest a QTime holds, so the seven decimals .1234567 are cut to 123.
  EXPECT_EQ(d.time(), QTime(10, 20, 30, 123));
  ASSERT_TRUE(LeerFechaHora(u"2024-05-01T10:20:30-06:00", d));
  // Six hours behind UTC, so 10:20:30 there is 16:20:30 in UTC.
  EXPECT_EQ(d.toUTC(), QDateTime(QDate(2024, 5, 1), QTime(16, 20, 30), Qt::UTC));
  ASSERT_TRUE(LeerFechaHora(u"0001-01-01T00:00:00", d));
  EXPECT_EQ(d.date(), QDate(1, 1, 1));
  // Covers impossible dates such as February 30 as well as broken forms: a space for the T, no
  // time, a short offset, trailing text, and a point with no digits.
  for (const char* invalido :
       {"2024-13-01T00:00:00", "2024-05-01 10:20:30", "2024-05-01", "2024-05-01T10:20:30+6",
        "2024-02-30T00:00:00", "2024-05-01T10:20:30Zx", "2024-05-01T10:20:30."})
    EXPECT_FALSE(LeerFechaHora(QString::fromLatin1(invalido), d)) << invalido;
}

TEST_F(ConComaDecimal, DateTimesWrittenInSchemaForm) {
  EXPECT_EQ(TextoFechaHora(QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC)),
            QStringLiteral("2024-05-01T00:00:00Z"));
  // Milliseconds are written only when there are some: 250 gives ".250", while the whole second
  // above has no fraction.
  EXPECT_EQ(TextoFechaHora(QDateTime(QDate(2024, 5, 1), QTime(15, 30, 0, 250), Qt::UTC)),
            QStringLiteral("2024-05-01T15:30:00.250Z"));
  EXPECT_EQ(TextoFechaHora(QDateTime(QDate(2024, 5, 1), QTime(9, 5), Qt::OffsetFromUTC, -6 * 3600)),
            QStringLiteral("2024-05-01T09:05:00-06:00"));
  // The text of a local time depends on the zone of the machine, so it is checked by reading it
  // back instead of against a fixed string.
  const QDateTime local(QDate(2024, 5, 1), QTime(9, 5), Qt::LocalTime);
  QDateTime leido;
  ASSERT_TRUE(LeerFechaHora(TextoFechaHora(local), leido));
  EXPECT_EQ(leido, local);
  // An invalid date-time throws, so it cannot slip into a request as empty text.
  EXPECT_THROW(TextoFechaHora(QDateTime()), std::invalid_argument);
}
