/*
 * Lets googletest print Qt strings as text; it finds these PrintTo overloads by argument type, so
 * tests must include this header.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& texto, std::ostream* salida) {
  *salida << '"' << texto.toStdString() << '"';
}
inline void PrintTo(const QStringList& lista, std::ostream* salida) {
  *salida << '[' << lista.join(QStringLiteral(", ")).toStdString() << ']';
}
