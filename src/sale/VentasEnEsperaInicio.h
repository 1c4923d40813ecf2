#pragma once

#include <QString>

#include "core/AvisoInicioSesion.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The login page's notice at a start: every sale the store holds open
// ("ABIERTO"), each named as a log-out names it, so that one a crash left
// on screen is named too. guardado is what the last session's end wrote
// (one line each): its lines on sales still open keep their words (they
// know the page the sale was left on), those on sales no longer open go,
// and any other line stays, after them; the open sales it does not name
// follow its own, oldest first. A sale paid in part, or of a register for
// quick sales, is taken up with Buscar Venta; any other in Ventas. When the
// store cannot be read the failure is logged and guardado is the notice,
// its lines on sales first.
AvisoInicio AvisoVentasEnEsperaAlIniciar(bd::Conexion& conexion, const QString& guardado);

}  // namespace zarvo
