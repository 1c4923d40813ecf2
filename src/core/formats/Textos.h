#pragma once

#include <QString>

namespace zarvo {

// Fits a text to a ticket or report column of pCuantos characters.
// pPos 1: blanks after the text; 2: centred, with half the missing width
// (rounded down) of blanks on each side, so an odd missing width leaves the
// result one character short; 3: blanks in front. The result is cut to
// pCuantos characters. Any other pPos gives the empty text.
QString RellenaCadena(const QString& pCadena, int pCuantos, int pPos);

// Removes every character whose code is below 33 from both ends: the
// trimming of the login values.
QString Recortar(const QString& texto);

// The usual reading of a stored or received Boolean: "True" or "False" in
// any letter case, or a whole number (0 false, any other true), blanks
// around it ignored. Throws std::invalid_argument on any other text.
bool TextoABooleano(const QString& texto);

// Whether the text holds a character a back-office request cannot carry:
// the controls XML 1.0 leaves out (every code below a blank but tab, line
// feed and carriage return), U+FFFE, U+FFFF or half a surrogate pair.
bool TieneCaracterNoTransmisible(const QString& texto);

// The refusal of a field that holds one, named as the screen names it.
QString MensajeCaracterNoTransmisible(const QString& campo);

}  // namespace zarvo
