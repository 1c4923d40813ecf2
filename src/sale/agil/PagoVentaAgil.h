#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/Sesion.h"
#include "core/records/EMoneda.h"
#include "core/records/EPedido.h"
#include "core/records/ERespuesta.h"
#include "payment/TiposCambio.h"
#include "payment/ValidacionPago.h"

namespace zarvo {

namespace bd {
class Conexion;
}

inline const QString kErrorPagoAgil = QStringLiteral("Ocurrió un erro al procesar el pago.");

// One non-cash form of payment offered in the quick sale's payment module.
struct TFormaPagoAgil {
  int IdFormaPago = 0;
  QString FormaPago;
  bool UsaReferencia = false;
  QString ClaveMoneda;  // the base currency's key
  double ValorTipoCambio = 1;
  double Importe = 0;
  QString Referencia;
};
using AFormaPagoAgil = QList<TFormaPagoAgil>;

// What the module holds while it is open: the currencies of the combo (its
// item index is the entry index), the selected one, the cash edit's text
// and the form panels with what was typed.
struct CapturaPagoAgil {
  ADatosMonedaVenta Monedas;
  int MonedaSeleccionada = -1;
  QString Efectivo;
  AFormaPagoAgil Formas;
};

// A typed amount: digits with at most one point; empty reads 0. nullopt for
// anything else ("1.2.3", "abc", "-1"): it is not an amount.
std::optional<double> LeerImporteAgil(const QString& texto);

// The company's currencies marked for payment, newest first.
ADatosMonedaVenta ObtenerMonedasCobroPorIdEmpresa(bd::Conexion& conexion, int idEmpresa);

// Each currency's rate of today (as given) and what is left to pay in it:
// the smallest amount in its cents that covers the sale's balance, paid in
// part or not at all; the remainder is what that amount falls short of the
// balance (negative: what it brings over, the change).
// nullopt when all had a rate; else the first currency without one: the
// rate window opens ("Pago") and the module does not.
std::optional<TMoneda> CalcularImportesMonedasVenta(const TPedido& pedido, ADatosMonedaVenta& monedas,
                                                    TiposCambioVenta& tiposCambio,
                                                    const QString& formatoNumero);

// The register's forms of payment but cash (tax key "01") and those whose
// key is one of the currencies' keys (exact match; an empty key matches
// none), in the store's order. Empty on error (logged).
AFormaPagoAgil ObtenerFormasPagoPorCajaParaVentaAgil(bd::Conexion& conexion, int idCaja,
                                                     const ADatosMonedaVenta& monedas,
                                                     const QString& claveMonedaBase);

// The index of the base currency in the combo; 0 when none matches.
int IndiceMonedaBase(const ADatosMonedaVenta& monedas, const QString& claveMonedaBase);

// The cash in the base currency: the typed amount at the selected
// currency's rate (ValorEnMonedaBase).
double EfectivoMonedaBase(const CapturaPagoAgil& captura, const QString& formatoNumero);

// "Capturado": the base-currency total and, for a foreign selected
// currency, the same in it (empty otherwise); money mask without blanks.
// Valido false when an edit does not hold an amount.
struct SumaPagoAgil {
  bool Valido = true;
  double Total = 0;
  QString TextoMonedaBase;
  QString TextoMonedaExtranjera;
};
SumaPagoAgil SumaFormasPago(const CapturaPagoAgil& captura, const QString& claveMonedaBase,
                            const ContextoCaja& caja);

// Pays the quick sale (Enter in the module): the payment's amount check
// (ValidaPagoPedido) first; a refusal is IdRespuesta -1 with its message,
// nothing written. Then in one transaction the charge row (once per sale),
// the payment rows (a foreign cash row in its currency with its rate; the
// change on one row) and the new balance: nothing left, the sale is paid
// (status 2, completion time); a balance left, the sale stays open owing it,
// and the next payment takes what remains. Any store failure: -1
// kErrorPagoAgil and nothing written. On success ValorRespuesta is the change
// (number mask without ","), and pedido takes the new status and balance.
// Amounts paid and the change are in the base currency; the balance stays in
// the sale's. Foreign cash is worth its amount at its rate, rounded once;
// the change is what the payments are worth over the balance,
// to the cent and never negative: stored, shown and sent alike.
TRespuesta PagarVentaAgil(bd::Conexion& conexion, TPedido& pedido, const CapturaPagoAgil& captura,
                          const ContextoCaja& caja, const QDateTime& ahora);

}  // namespace zarvo
