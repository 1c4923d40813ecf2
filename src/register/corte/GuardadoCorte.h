#pragma once
// Storing a cash cut: its header, the payment copies of its sales, the list,
// their flags and the close of its shift.

#include <QDateTime>
#include <QString>

#include "register/corte/DatosCorte.h"

namespace zarvo {
namespace bd {
class Conexion;
}

// Stores the cut in one transaction (a savepoint inside the caller's):
// header, payment copies of the listed sales, the list, their flags and the
// close of the shift. Returns the header's id; any failure throws and leaves
// the store as it was.
int GuardarCorte(bd::Conexion& conexion, const CajaCorte& caja, const VentanaCorte& ventana,
                 const CifrasCorte& cifras, const QString& nombreCaja, const QString& nombreAlmacen,
                 const QDateTime& ahora);

// The same for a set already in the cut's temporary table (TomarVentanaCorte
// or LlenarVentasCorte put it there), inside the caller's open transaction,
// which a throw leaves to be undone: no savepoint of its own, whose journal
// would copy every page the cut changes once more.
int GuardarCorteTomado(bd::Conexion& conexion, const CajaCorte& caja, const VentanaCorte& ventana,
                       const CifrasCorte& cifras, const QString& nombreCaja, const QString& nombreAlmacen,
                       const QDateTime& ahora);

}  // namespace zarvo
