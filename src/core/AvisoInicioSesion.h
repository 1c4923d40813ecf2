#pragma once

#include <QString>

namespace zarvo {

// The login page's notice of what a session's end left waiting (a ticket
// parked, a held sale), kept beside the program until someone logs in: a
// window closed on it names it again at the next start.
QString LeerAvisoInicioSesion();
// Empty: nothing waits, the file goes. A failure is logged; the notice
// then only lasts as long as the window.
void GuardarAvisoInicioSesion(const QString& aviso);

}  // namespace zarvo
