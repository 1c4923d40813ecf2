#pragma once

#include <QString>

#include "core/records/EEmpresa.h"
#include "core/records/EMoneda.h"

namespace zarvo {

namespace bd {
class Conexion;
}  // namespace bd

struct ContextoCaja;

// The currencies the downloads store in IdsMonedas.

// What a sale or a payment is priced in: a store failure is logged and
// thrown as a LecturaFallida, since the neutral answer would price or pay in
// the base currency.

// The currency of the id in the company; an empty record when missing.
TMoneda Obte4nerMonedaPorIdMoneda(bd::Conexion& conexion, int idMoneda, int idEmpresa);
// Every currency of the company in table order.
AMoneda ObtenerMonedasPorIdEmpresa(bd::Conexion& conexion, int idEmpresa);
// The id of the key in the company, 0 when none.
int ObtenerIdMonedaPorClave(bd::Conexion& conexion, const QString& clave, int idEmpresa);

// Readers that never throw: a failure is logged and gives the neutral
// result named on each.

// DescripcionPlural of the first currency with that key in any company;
// empty when none or when the key is empty.
QString ObtenerDescripcionPluralPorClaveMoneda(bd::Conexion& conexion, const QString& clave);
// Descripcion of the key in the company; empty when none.
QString ObtenerDescripcionPorClaveMoneda(bd::Conexion& conexion, const QString& clave, int idEmpresa);
// The currency of price list 1 to 10; any other list gives an empty record.
TMoneda ObtenerMonedaPorListaDePrecio(const TEmpresaExtra& extra, int lista);
bool ExisteMonedaPorClave(bd::Conexion& conexion, const QString& clave, int idEmpresa);
// False also when no currency of the company has the key.
bool MonedaEsParaCobro(bd::Conexion& conexion, const QString& clave, int idEmpresa);

// The company's base currency into the register context (id, key and the
// plural description amounts are written out in). False, and the context
// untouched, when the id is not above 0 or not stored; the caller then
// keeps the sale's rate as it was, otherwise the sale's rate becomes 1.
bool CargarMonedaBase(bd::Conexion& conexion, int idMoneda, ContextoCaja& contexto);

}  // namespace zarvo
