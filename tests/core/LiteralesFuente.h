#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

namespace zarvo::pruebas {

// A string literal of a source, plain or raw, with its line and where it
// starts and ends in the source.
struct Literal {
  int linea = 0;
  QString texto;
  qsizetype inicio = 0;
  qsizetype fin = 0;
};

// Comments and literals, plain and raw; comments go first, so a quote
// inside one does not open a literal.
inline const QRegularExpression& Fichas() {
  static const QRegularExpression token(
      QStringLiteral(
          R"re(//[^\n]*|/\*.*?\*/|R"([^(\s]{0,16})\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"|'(?:[^'\\\n]|\\.)*')re"),
      QRegularExpression::DotMatchesEverythingOption);
  return token;
}

inline QList<Literal> Literales(const QString& fuente) {
  QList<Literal> literales;
  int linea = 1;
  qsizetype contadas = 0;
  for (auto it = Fichas().globalMatch(fuente); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!m.hasCaptured(2) && !m.hasCaptured(3)) continue;
    linea += int(QStringView(fuente).mid(contadas, m.capturedStart() - contadas).count(QLatin1Char('\n')));
    contadas = m.capturedStart();
    literales.append(
        {linea, m.hasCaptured(2) ? m.captured(2) : m.captured(3), m.capturedStart(), m.capturedEnd()});
  }
  return literales;
}

}  // namespace zarvo::pruebas
