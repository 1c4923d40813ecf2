/*
 * Cuts free text into ticket lines of kAnchoTicket characters and appends them to the list the
 * caller passes, leaving what it already holds.
 */
#include "payment/FormatoTicket.h"

#include "core/formats/Textos.h"

namespace zarvo {

int ContarOcurrencias(const QString& subcadena, const QString& texto) {
  // An empty text is found at every position and the search would advance by 0, so the loop below
  // would not end.
  if (subcadena.isEmpty()) return 0;
  int cuenta = 0;
  for (qsizetype i = texto.indexOf(subcadena); i >= 0; i = texto.indexOf(subcadena, i + subcadena.size()))
    ++cuenta;
  return cuenta;
}

namespace {

void Trozos(QStringList& ticket, const QString& pieza, int posicion, int vaciosAntes) {
  for (qsizetype i = 0; i < pieza.size(); i += kAnchoTicket) {
    for (int v = 0; v < vaciosAntes; ++v) ticket.append(QString());
    ticket.append(RellenaCadena(pieza.mid(i, kAnchoTicket), kAnchoTicket, posicion));
  }
}

}  // namespace

void FormatearLineasTicket(QStringList& ticket, const QString& texto, int posicion, bool etiquetas) {
  if (!etiquetas) {
    Trozos(ticket, texto, posicion, 0);
    return;
  }
  const int saltos = ContarOcurrencias(QStringLiteral("<br/>"), texto);
  // A single "<br/>" only splits. "A<br/><br/>B" counts 2, so the ticket gets two empty lines, A,
  // two empty lines, B.
  const int vacios = saltos >= 2 ? saltos : 0;
  QString partido = texto;
  partido.replace(QStringLiteral("<br/>"), QStringLiteral("|"), Qt::CaseInsensitive);
  for (const QString& pieza : partido.split(QLatin1Char('|'), Qt::SkipEmptyParts))
    Trozos(ticket, pieza, posicion, vacios);
}

}  // namespace zarvo
