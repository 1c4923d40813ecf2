#pragma once

#include <QString>

namespace zarvo::pruebas {

// The drawn text of a PDF ticket as Qt writes it, blanks left out: the
// glyphs shown by its text operators, read back through the font's
// ToUnicode map. Empty when the file cannot be read.
QString TextoPdf(const QString& archivo);

}  // namespace zarvo::pruebas
