#include "core/formats/Fechas.h"

#include <QLocale>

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

// Up to `maximo` (at least `minimo`) ASCII digits from i.
bool Digitos(QStringView t, qsizetype& i, int minimo, int maximo, int& valor) {
  valor = 0;
  int leidos = 0;
  for (; leidos < maximo && i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++leidos, ++i)
    valor = valor * 10 + (t[i].unicode() - u'0');
  return leidos >= minimo;
}

bool Caracter(QStringView t, qsizetype& i, char16_t c) {
  if (i >= t.size() || t[i] != c) return false;
  ++i;
  return true;
}

// The two stored forms, read by hand (a regular expression per row was a
// large part of reading a long list): the date with its separator, then an
// optional time after blanks, hours and minutes, seconds optional.
bool Separar(QStringView t, bool diaPrimero, QDate& fecha, QTime& hora) {
  qsizetype i = 0;
  int a = 0, b = 0, c = 0;
  if (diaPrimero) {
    if (!Digitos(t, i, 1, 2, a) || !Caracter(t, i, u'/') || !Digitos(t, i, 1, 2, b) ||
        !Caracter(t, i, u'/') || !Digitos(t, i, 4, 4, c))
      return false;
    fecha = QDate(c, b, a);
  } else {
    if (!Digitos(t, i, 4, 4, a) || !Caracter(t, i, u'-') || !Digitos(t, i, 1, 2, b) ||
        !Caracter(t, i, u'-') || !Digitos(t, i, 1, 2, c))
      return false;
    fecha = QDate(a, b, c);
  }
  int h = 0, m = 0, s = 0;
  if (i < t.size()) {
    const qsizetype antes = i;
    while (i < t.size() && t[i].isSpace()) ++i;
    if (i == antes || !Digitos(t, i, 1, 2, h) || !Caracter(t, i, u':') || !Digitos(t, i, 1, 2, m))
      return false;
    if (i < t.size() && (!Caracter(t, i, u':') || !Digitos(t, i, 1, 2, s))) return false;
    if (i != t.size()) return false;
  }
  hora = QTime(h, m, s);
  return fecha.isValid() && hora.isValid();
}

[[noreturn]] void NoEsFecha(QStringView recortado) {
  throw ErrorConversion(
      QStringLiteral("'%1' is not a valid date and time").arg(recortado.toString()).toStdString());
}

QDateTime Leer(const QString& texto, bool diaPrimero) {
  const QStringView recortado = QStringView(texto).trimmed();
  QDate fecha;
  QTime hora;
  if (Separar(recortado, diaPrimero, fecha, hora)) {
    const QDateTime valor(fecha, hora);
    if (valor.isValid()) return valor;
  }
  NoEsFecha(recortado);
}

QDate LeerDia(const QString& texto, bool diaPrimero) {
  const QStringView recortado = QStringView(texto).trimmed();
  QDate fecha;
  QTime hora;
  if (!Separar(recortado, diaPrimero, fecha, hora)) NoEsFecha(recortado);
  return fecha;
}

}  // namespace

QDateTime StrToDateTimeSqlLite(const QString& texto) { return Leer(texto, true); }

QDate DiaDeTextoSqlLite(const QString& texto) { return LeerDia(texto, true); }

QString FechaCortaTexto(const QDate& fecha) { return fecha.toString(QStringLiteral("dd/MM/yyyy")); }

QString DateTimeToTexto(const QDateTime& valor) {
  return Escribir(valor, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QDateTime StrToDateTimeAMD(const QString& texto) { return Leer(texto, false); }

QDate DiaDeTextoAMD(const QString& texto) { return LeerDia(texto, false); }

QString DateTimeToTextoAMD(const QDateTime& valor) {
  return Escribir(valor, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace zarvo
