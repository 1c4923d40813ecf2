#pragma once

#include <QString>

namespace zarvo {

// Fits a text to a ticket or report column of pCuantos characters.
// pPos 1: blanks after the text; 2: centred, with half the missing width
// (rounded down) of blanks on each side, so an odd missing width leaves the
// result one character short; 3: blanks in front. The result is cut to
// pCuantos characters. Any other pPos gives the empty text.
QString RellenaCadena(const QString& pCadena, int pCuantos, int pPos);

}  // namespace zarvo
