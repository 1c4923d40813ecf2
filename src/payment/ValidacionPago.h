#pragma once

#include <QString>
#include <optional>

#include "payment/Cobro.h"
#include "payment/CobroEnCurso.h"
#include "payment/TiposCambio.h"

namespace zarvo {

// Refusals both payments share: the ticket page's panel and the quick sale.
inline const QString kPagoSinCambioOtroMetodo = QStringLiteral(
    "El pago no puede ser efectuado. No se puede dar cambio del pago con otro método que no sea efectivo.");
inline const QString kImporteExcedeMaximo = QStringLiteral("El importe excede el máximo permitido");

// The quick sale's own refusals.
inline const QString kFormatoIncorrectoAgil =
    QStringLiteral("La cadena de entrada no tiene el formato correcto.");
inline const QString kSeleccioneMonedaAgil = QStringLiteral("Seleccione una moneda");
inline const QString kVentaPagadaAgil = QStringLiteral("La venta ya está pagada.");
inline const QString kImporteCeroAgil = QStringLiteral("El importe imgresado debe ser mayor a 0");

// The amount checks of "&Aceptar", as functions of the snapshot and today's
// rates. Every cut goes to the company's decimals through its number mask.
// A rate that cannot be read throws its LecturaFallida rather than count as
// "no rate of today".

// An amount as the cashier typed it: digits with at most one point, at least
// one digit, blanks around them ignored. The check and the store read the
// typed amounts with it, so both see the same number.
std::optional<double> LeerImporteCapturado(const QString& texto);

// The amount cut to the company's decimals (its number mask).
double CortarImporte(double importe, const ContextoCaja& caja);

// What a refused payment leaves to pay, in the sale's currency: its total
// cut to the company's decimals; a stored credit sale's balance as read,
// which is owed back at the sale's rate to the cent.
double TotalPorPagar(const VentaPorCobrar& venta);

// The money mask without blanks ("$10.00"), as the balance texts write it.
QString ImporteMonedaSinEspacios(double importe, const ContextoCaja& caja);

// An amount of the sale currency expressed in currency `clave`: the base
// currency multiplies by the sale's rate, the sale's own currency keeps it,
// another one divides by its rate of today; 0 when it has none.
double ConvertirImporteMoneda(const QString& clave, double importe, const VentaPorCobrar& venta,
                              TiposCambioVenta& tipos);

// Per catalogue row, the rate that turns its amount into the base currency:
// 1 for the base currency, 0 for a foreign key without a rate of today.
QList<double> TiposCambioCatalogo(const VentaPorCobrar& venta, TiposCambioVenta& tipos);

// What a payment's typed amounts come to in the base currency, each cut to
// the company's decimals.
struct ImportesPago {
  double Debido = 0;    // what is owed now
  double Efectivo = 0;  // cash, in any currency
  double Otros = 0;     // every other form
  double Saldo = 0;     // what is owed less both; negative: the change
};
ImportesPago SumarImportesPago(double debido, double efectivo, double otros, const ContextoCaja& caja);

// Change comes out of cash alone: the other forms paid more than is owed.
bool CambioConOtroMetodo(const ImportesPago& importes);

// The amount check: the typed amounts against the amount to pay, in the base
// currency. A refusal carries its message-line text and the amount to pay
// back to the sale's total.
ValidacionPago ValidaCantidadesCapturadas(const VentaPorCobrar& venta, TiposCambioVenta& tipos);

// One form of a stored sale's payment other than cash.
struct ImporteOtraForma {
  QString FormaPago;
  double Importe = 0;
  bool UsaReferencia = false;
  QString Referencia;
};

// A stored sale's payment as typed (the quick sale): cash in one chosen
// currency and the other forms.
struct PagoCapturado {
  std::optional<double> Efectivo;  // as typed, in the chosen currency; nullopt: not an amount
  bool HayMoneda = false;          // a currency is chosen
  double EfectivoMonedaBase = 0;
  QList<ImporteOtraForma> Formas;
};

// The quick sale's amount check against what `cobro` owes now: amounts kept
// to the cent, a currency for the cash, a balance left, the references the
// forms ask for, something paid and no change from other forms. Accepted:
// SaldoPorPagar is what is left, negative for the change; a refusal carries
// its message.
ValidacionPago ValidaPagoPedido(const CobroEnCurso& cobro, const PagoCapturado& pago,
                                const ContextoCaja& caja);

// Some amount edit of the catalogue holds text.
bool ValidaCamposFormaPagoCatDinamico(const VentaPorCobrar& venta);

// What the completeness checks leave on the panel.
struct AvisoSaldo {
  bool Correcto = true;
  QString Mensaje;       // message line (a refusal)
  QString LineaCredito;  // "Resta: MXN$40.00"; empty: the line is hidden
  QString Cambio;        // "$ 50.00" for the change label; empty: no change
};

// A cash sale: a balance left refuses with "No se ha completado el pago, …";
// otherwise any change is shown.
AvisoSaldo ValidaCantidadesEjecutaVentaCatDinamico(double saldoPorPagar, const ContextoCaja& caja);
// A credit sale: the balance left on the credit line, or the change.
AvisoSaldo ValidaCantidadesEjecutaPagoCredio(double saldoPorPagar, const ContextoCaja& caja);

// A balance remains: its shortest decimal text has no "-" and is not 0.
bool QuedaSaldoPorPagar(double saldoPorPagar);

}  // namespace zarvo
