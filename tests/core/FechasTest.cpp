/*
 * Checks the conversions between QDateTime and two text layouts, day/month/year and
 * year-month-day, under several default locales. The parameterized fixture swaps the process-wide
 * QLocale around each of its tests, so writing and reading must both ignore the locale. The plain
 * tests cover text that must be refused with ErrorConversion, by the date-time readers and the day
 * readers alike, and the text written for an unset date.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "core/formats/Fechas.h"

using namespace zarvo;

namespace {

// Day and month differ and every field after the year is below ten, so swapped fields or a lost
// leading zero would show. There are no milliseconds, since the texts carry none and the round
// trip would fail.
const QDateTime kMomento(QDate(2024, 3, 7), QTime(9, 5, 4));

// A locale whose own separators are not "/" and ":" must change nothing.
class FechasTest : public ::testing::TestWithParam<QLocale::Language> {
 protected:
  void SetUp() override {
    // QLocale() copies the current default, so it has to be taken before setDefault replaces it.
    anterior_ = QLocale();
    QLocale::setDefault(QLocale(GetParam()));
  }
  void TearDown() override { QLocale::setDefault(anterior_); }

 private:
  QLocale anterior_;
};

TEST_P(FechasTest, WritesBothStoredFormsAndReadsThemBack) {
  EXPECT_EQ(DateTimeToTexto(kMomento), QStringLiteral("07/03/2024 09:05:04"));
  EXPECT_EQ(DateTimeToTextoAMD(kMomento), QStringLiteral("2024-03-07 09:05:04"));
  EXPECT_EQ(StrToDateTimeSqlLite(DateTimeToTexto(kMomento)), kMomento);
  EXPECT_EQ(StrToDateTimeAMD(DateTimeToTextoAMD(kMomento)), kMomento);
}

TEST_P(FechasTest, ParsesTrimmedTextWithShortFields) {
  EXPECT_EQ(StrToDateTimeSqlLite(QStringLiteral("  7/3/2024 9:05:04 ")), kMomento);
  EXPECT_EQ(StrToDateTimeSqlLite(QStringLiteral("07/03/2024 09:05")),
            QDateTime(QDate(2024, 3, 7), QTime(9, 5)));
  // A missing time reads as midnight, and missing seconds as zero.
  EXPECT_EQ(StrToDateTimeSqlLite(QStringLiteral("07/03/2024")), QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
  EXPECT_EQ(StrToDateTimeAMD(QStringLiteral("2024-03-07 09:05:04\t")), kMomento);
  // The day readers take the same forms.
  EXPECT_EQ(DiaDeTextoSqlLite(QStringLiteral("  7/3/2024 9:05:04 ")), kMomento.date());
  EXPECT_EQ(DiaDeTextoSqlLite(QStringLiteral("07/03/2024")), kMomento.date());
  EXPECT_EQ(DiaDeTextoAMD(QStringLiteral("2024-3-7 09:05")), kMomento.date());
}

INSTANTIATE_TEST_SUITE_P(Locales, FechasTest,
                         ::testing::Values(QLocale::Spanish, QLocale::German, QLocale::Finnish,
                                           QLocale::Arabic));

TEST(Fechas, BadTextRaisesAConversionError) {
  // Each entry breaks one rule: 31/02 fits the layout but is no calendar day, and 007 has one
  // digit too many.
  const char* malos[] = {"",
                         "hoy",
                         "07.03.2024 09:05:04",
                         "2024-03-07 09:05:04",
                         "31/02/2024 10:00:00",
                         "07/13/2024 10:00:00",
                         "07/03/2024 24:00:00",
                         "07/03/2024 10:60:00",
                         "07/03/24 10:00:00",
                         "07/03/2024 10:00:00 extra",
                         "07/03/2024 10:00:",
                         "07/03/202410:00",
                         "07/03/2024 10",
                         "007/03/2024"};
  for (const char* texto : malos) {
    EXPECT_THROW(StrToDateTimeSqlLite(QString::fromLatin1(texto)), ErrorConversion) << texto;
    // The day reader refuses a bad time too, as in 24:00:00, although it returns only the date.
    EXPECT_THROW(DiaDeTextoSqlLite(QString::fromLatin1(texto)), ErrorConversion) << texto;
  }
  for (const char* texto : {"07/03/2024 09:05:04", "2024-02-30 09:05:04", "2024-03-07 9:5:4:1"}) {
    EXPECT_THROW(StrToDateTimeAMD(QString::fromLatin1(texto)), ErrorConversion) << texto;
    EXPECT_THROW(DiaDeTextoAMD(QString::fromLatin1(texto)), ErrorConversion) << texto;
  }
}

TEST(Fechas, AnUnsetDateTimeIsWrittenAsTheZeroDate) {
  EXPECT_EQ(DateTimeToTexto(QDateTime()), QStringLiteral("30/12/1899 00:00:00"));
  EXPECT_EQ(DateTimeToTextoAMD(QDateTime()), QStringLiteral("1899-12-30 00:00:00"));
}

}  // namespace
