#include "core/formats/Fechas.h"

#include <QLocale>
#include <QRegularExpression>

namespace zarvo {
namespace {

// The zero of the stored date-times: what an unset date-time is written as.
const QDateTime& FechaCero() {
  static const QDateTime cero(QDate(1899, 12, 30), QTime(0, 0));
  return cero;
}

QString Escribir(const QDateTime& valor, const QString& formato) {
  // The C locale keeps the digits ASCII; the separators are literal.
  return QLocale::c().toString(valor.isValid() ? valor : FechaCero(), formato);
}

QDateTime Leer(const QString& texto, const QRegularExpression& forma, int grupoDia, int grupoMes,
               int grupoAnio) {
  const QString recortado = texto.trimmed();
  const QRegularExpressionMatch m = forma.match(recortado);
  if (m.hasMatch()) {
    const QDate fecha(m.captured(grupoAnio).toInt(), m.captured(grupoMes).toInt(),
                      m.captured(grupoDia).toInt());
    const QTime hora(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    const QDateTime valor(fecha, hora);
    if (fecha.isValid() && hora.isValid() && valor.isValid()) return valor;
  }
  throw ErrorConversion(QStringLiteral("'%1' is not a valid date and time").arg(recortado).toStdString());
}

}  // namespace

QDateTime StrToDateTimeSqlLite(const QString& texto) {
  static const QRegularExpression forma(QStringLiteral(
      "^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})(?:\\s+([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?)?$"));
  return Leer(texto, forma, 1, 2, 3);
}

QString DateTimeToTexto(const QDateTime& valor) {
  return Escribir(valor, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QDateTime StrToDateTimeAMD(const QString& texto) {
  static const QRegularExpression forma(QStringLiteral(
      "^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})(?:\\s+([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?)?$"));
  return Leer(texto, forma, 3, 2, 1);
}

QString DateTimeToTextoAMD(const QDateTime& valor) {
  return Escribir(valor, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace zarvo
