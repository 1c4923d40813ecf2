#pragma once

#include <QDateTime>
#include <QString>
#include <stdexcept>

namespace zarvo {

// A text that is not a date-time in the expected stored form.
class ErrorConversion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The two stored forms of local date-times. Both are written and read with
// "/" and ":" (or "-" and ":") whatever the machine's locale, so that what is
// written always reads back.

// "dd/mm/yyyy hh:nn:ss": completion dates and the last-synchronisation date.
// The parser takes the text trimmed, day and month with one or two digits,
// and the time optional (midnight) or without seconds. Throws ErrorConversion
// on any other text.
QDateTime StrToDateTimeSqlLite(const QString& texto);
// An invalid date-time is written as the zero date-time, "30/12/1899 00:00:00".
QString DateTimeToTexto(const QDateTime& valor);

// "YYYY-MM-DD hh:nn:ss": order and movement dates, ordered as text in SQL.
QDateTime StrToDateTimeAMD(const QString& texto);
QString DateTimeToTextoAMD(const QDateTime& valor);

// The terminal's short date, day first ("16/12/2026"), whatever the machine's
// locale: shown on the screens and stored as the synchronisation period.
QString FechaCortaTexto(const QDate& fecha);

// The day of a text in either form, checked as above but without building a
// local date-time: no look-up of the time zone per text, for long lists.
QDate DiaDeTextoSqlLite(const QString& texto);
QDate DiaDeTextoAMD(const QString& texto);

}  // namespace zarvo
