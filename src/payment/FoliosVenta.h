#pragma once

#include <QString>

#include "core/records/ERespuesta.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The order number of a sale: the trimmed series followed by the trimmed
// folio, nothing between ("A" and "125" give "A125").
QString GenerayGuardaFolioVenta(const QString& serie, const QString& folio);

// Stores the register's next folio after a sale took folioUsado: the sale
// folio with global invoicing, the invoice folio without. The next folio is
// the one the order took plus one, so that a register read before an
// earlier sale never hands out a folio twice. A folio that is not a whole
// number, or a register without a row, is refused; failures are logged.
TRespuesta ActualizarFolioParaVentas(bd::Conexion& conexion, int idCaja, bool facturacionGlobal,
                                     const QString& folioUsado);

}  // namespace zarvo
