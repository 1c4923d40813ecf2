#pragma once

#include <QString>

namespace zarvo {

// The login page's notice of what a session's end left waiting (a ticket
// parked, a held sale), kept beside the program until someone logs in: a
// window closed on it names it again at the next start.

// What the program writes there is a few lines: a file beyond this is
// read only up to it.
inline constexpr qint64 kMaximoAvisoInicioSesion = 4096;

// Its readable lines, trimmed, one a line: a line that is not UTF-8 text
// (control characters, invalid bytes) is left out, and so is a line cut by
// the limit. A file that held such lines is logged.
QString LeerAvisoInicioSesion();
// The notice at a start: the store's own lines on sales it holds waiting,
// shown first and whole, and the file's other lines, cut to what fits
// under them.
struct AvisoInicio {
  QString Propio;
  QString Archivo;
};

// Empty: nothing waits, the file goes. A failure is logged; the notice
// then only lasts as long as the window.
void GuardarAvisoInicioSesion(const QString& aviso);

}  // namespace zarvo
