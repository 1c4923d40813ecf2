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
// follow its own, oldest first. A sale paid in part, or last held on the
// quick sale, is taken up with Buscar Venta; any other in Ventas (one
// stored before the page was kept: by its register's kind). When the
// store cannot be read the failure is logged and guardado is the notice,
// its lines on sales first.
AvisoInicio AvisoVentasEnEsperaAlIniciar(bd::Conexion& conexion, const QString& guardado);

// The page that holds the open sale now (the quick sale, or the sale page):
// the start names its road by it. A store error throws.
void MarcarPaginaVentaEnEspera(bd::Conexion& conexion, int idPedido, bool ventaAgil);
// The same for a sale taken up: a failure is only logged, and the start
// names the sale by its register's kind as before.
void AnotarPaginaEspera(bd::Conexion& conexion, int idPedido, bool ventaAgil);

}  // namespace zarvo
