#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable texts in test failures. Every test source gets this header first
// (the test support forces it in), so each one prints a QString the same way.
inline void PrintTo(const QString& texto, std::ostream* salida) {
  *salida << '"' << texto.toStdString() << '"';
}
inline void PrintTo(const QStringList& lista, std::ostream* salida) {
  *salida << '[';
  for (qsizetype i = 0; i < lista.size(); ++i) {
    if (i > 0) *salida << ", ";
    PrintTo(lista[i], salida);
  }
  *salida << ']';
}
