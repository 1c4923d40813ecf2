#pragma once

#include <QString>

#include "payment/Cobro.h"

namespace zarvo {

namespace bd {
class Conexion;
}
class LNTiposCambio;

// What the payment panel reads of the user's register: its forms of
// payment as shown rows, its default sale type, and whether a ticket with
// a line of amount 0 may be paid.

// The sale the captions speak of.
struct VentaCatalogo {
  QString ClaveMonedaVenta;
  int IdMonedaVenta = 0;
  double TipoCambioVenta = 1;
  double TotalVenta = 0;            // sale currency
  double TotalVentaMonedaBase = 0;  // the same in the base currency
};

// The shown forms of payment of the user's register (usuario: lower-cased,
// trimmed), in the register's order with its default form first. A form
// keyed to a currency of the company other than the base is shown when
// that currency is for payments; a form named like a currency other than
// the base is not shown. The rows stop before a foreign form whose currency
// has no rate of today (ClaveSinTipoCambio). Company, base currency and
// number mask come from the rates' register context. Throws on a store
// error.
CatalogoFormasPago GenerarCatalogoFormasPago(bd::Conexion& conexion, LNTiposCambio& tiposCambio,
                                             const QString& usuario, const VentaCatalogo& venta);

// The register's default sale type: IdTipoPagoDef 1 is credit, 2 cash;
// anything else, or no register, leaves the choice to the cashier. Throws
// on a store error.
TipoPagoVenta AsignarTipoPagoPredeterminado(bd::Conexion& conexion, const QString& usuario);

// The company's "PermitirPagarVentaConDetalleEn0" is "1". Throws on a store
// error.
bool PermiteVentaConDetalleEnCero(bd::Conexion& conexion, int idEmpresa);

}  // namespace zarvo
