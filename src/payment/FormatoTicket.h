#pragma once

#include <QString>
#include <QStringList>

namespace zarvo {

// Width of every ticket of the terminal, in characters.
inline constexpr int kAnchoTicket = 40;

// Non-overlapping occurrences of subcadena in texto, letter case exact; 0 for
// an empty subcadena.
int ContarOcurrencias(const QString& subcadena, const QString& texto);

// Appends free text to the ticket in pieces of 40 characters, each fitted by
// RellenaCadena at posicion (1 left, 2 centred, 3 right); breaks fall every 40
// characters, inside words too. With etiquetas, "<br/>" (any case) and "|"
// split the text into pieces that each start a line; when the text holds
// "<br/>" (exact case) two or more times, that many empty lines go before
// every piece of 40. An empty text adds nothing.
void FormatearLineasTicket(QStringList& ticket, const QString& texto, int posicion, bool etiquetas);

}  // namespace zarvo
