/*
 * Reads a column's stored number back into a Decimal, through a double.
 */
#include "sync/EscrituraSoap.h"

namespace zarvo::backoffice::soap {

void Leido(const bd::Sentencia& fila, int columna, Decimal& campo) {
  campo = Decimal::DesdeDouble(fila.RealEn(columna));
}

}  // namespace zarvo::backoffice::soap
