#pragma once

// A manager's "Llegó" on a sale listed without its back-office id (its
// header's answer lost and no read settled it, or the back office holds a
// record nothing tells from it) comes with the id the manager found. That
// id is taken only once the back office's record under it reads back as
// that sale: nothing of the sale may go into another sale's record, nor
// under an id no record holds, where every later run would list it again.

#include <QString>

#include "sync/ContextoDescarga.h"
#include "sync/LNPorConfirmar.h"

namespace zarvo::bd {
class Conexion;
}

namespace zarvo::sync {

struct RespuestaIdVenta {
  enum class Fin {
    // Linked under the id: the next run sends the rest of the sale.
    Tomada,
    // Settled meanwhile: nothing changed.
    YaNoEspera,
    // Another sale's record, or no record: nothing changed.
    Rechazada,
    // The read could not be made: nothing changed, the listing stands.
    SinComprobar,
  };
  Fin fin = Fin::SinComprobar;
  // What the manager is told; empty when taken.
  QString Mensaje;
};

// The manager's "Llegó" with `idBackoffice` on `pieza` (ComprobarIdVenta):
// the id is refused when another sale here holds it; otherwise the back
// office is read where it keeps the sale (its seller, register, series and
// folio) and, when the id is not there, its sales of the sale's days, to
// name what the id is. Only a record judged the sale's (JuzgarIdTecleado)
// links it, in one transaction, logged with the manager's name. Each call
// of the read goes once; a store error throws.
RespuestaIdVenta LlegoConIdVenta(bd::Conexion& conexion, const ParametrosDescarga& parametros,
                                 const TPorConfirmar& pieza, int idBackoffice, const QString& gerente);

}  // namespace zarvo::sync
