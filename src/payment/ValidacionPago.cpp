/*
 * Decides whether the amounts typed for a sale or an order can be taken, and what balance or
 * change they leave. ValidaCantidadesCapturadas reads the text typed in the payment catalogue and
 * turns it into base currency, while ValidaPagoPedido gets numbers already read. Both pass through
 * SumarImportesPago, whose balance is positive for money still owed and negative for change. Only
 * cash and foreign money may give change. The two functions that return an AvisoSaldo turn that
 * balance into the text shown to the cashier.
 */
#include "payment/ValidacionPago.h"

#include <QStringList>
#include <cmath>

#include "core/Excepciones.h"
#include "core/formats/Fechas.h"
#include "core/formats/Mascaras.h"
#include "core/formats/Textos.h"
#include "payment/LNMovtos.h"

namespace zarvo {

namespace {

bool EsClaveBase(const QString& clave, const ContextoCaja& caja) {
  return clave.isEmpty() || clave == caja.ClaveMonedaEmpresa;
}

// The rate that turns an amount typed in `clave` into the base currency:
// 1 for the base currency, 0 for a foreign key without a rate of today.
double TipoCambioDeClave(const QString& clave, const ContextoCaja& caja, TiposCambioVenta& tipos) {
  if (EsClaveBase(clave, caja)) return 1;
  const std::optional<double> valor = tipos.ValorTipoCambioHoy(clave);
  return valor && *valor > 0 ? RedondearTipoCambio(*valor) : 0;
}

// A refusal reports the full amount of the sale, not what the typed amounts would leave.
ValidacionPago Rechazo(const VentaPorCobrar& venta, QString mensaje, QList<double> tipos) {
  ValidacionPago v;
  v.Aceptado = false;
  v.SaldoPorPagar = TotalPorPagar(venta);
  v.Mensaje = std::move(mensaje);
  v.TipoCambioFila = std::move(tipos);
  return v;
}

}  // namespace

std::optional<double> LeerImporteCapturado(const QString& capturado) {
  const QString texto = capturado.trimmed();
  int digitos = 0, puntos = 0;
  for (const QChar c : texto) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      ++digitos;
    else if (c == QLatin1Char('.'))
      ++puntos;
    else
      return std::nullopt;
  }
  if (digitos == 0 || puntos > 1) return std::nullopt;
  bool ok = false;
  const double valor = texto.toDouble(&ok);
  if (!ok || !std::isfinite(valor)) return std::nullopt;
  return valor;
}

double CortarImporte(double importe, const ContextoCaja& caja) {
  return RedondearConMascara(importe, caja.FormatoNumero);
}

double TotalPorPagar(const VentaPorCobrar& venta) {
  // With a credit sale behind it, the total is taken as it stands, without rounding.
  return venta.IdVentaCredito > 0 ? venta.TotalVenta : CortarImporte(venta.TotalVenta, venta.Caja);
}

QString ImporteMonedaSinEspacios(double importe, const ContextoCaja& caja) {
  QString mascara = caja.FormatoMoneda;
  mascara.remove(QLatin1Char(' '));
  return FormatearNumero(importe, mascara);
}

// Takes an amount in the sale's currency to `clave` by way of the base currency. With a sale rate
// of 18.5, 10 is 185 in the base, and 9.25 in a currency at 20. A foreign key without a rate gives
// 0, which avoids the division.
double ConvertirImporteMoneda(const QString& clave, double importe, const VentaPorCobrar& venta,
                              TiposCambioVenta& tipos) {
  const ContextoCaja& caja = venta.Caja;
  if (EsClaveBase(clave, caja)) return CortarImporte(importe * venta.TipoCambioVenta, caja);
  if (clave == venta.ClaveMonedaVenta) return CortarImporte(importe, caja);
  const double tipo = TipoCambioDeClave(clave, caja, tipos);
  return tipo > 0 ? CortarImporte(importe * venta.TipoCambioVenta / tipo, caja) : 0;
}

// One rate for each form, in catalogue order, so the index of a form finds its rate; 0 marks a
// foreign currency without one today.
QList<double> TiposCambioCatalogo(const VentaPorCobrar& venta, TiposCambioVenta& tipos) {
  QList<double> tiposFila;
  for (const FormaPagoMostrada& forma : venta.Catalogo.Formas)
    tiposFila.append(TipoCambioDeClave(forma.ClaveMoneda, venta.Caja, tipos));
  return tiposFila;
}

ImportesPago SumarImportesPago(double debido, double efectivo, double otros, const ContextoCaja& caja) {
  ImportesPago importes;
  importes.Debido = CortarImporte(debido, caja);
  importes.Efectivo = CortarImporte(efectivo, caja);
  importes.Otros = CortarImporte(otros, caja);
  // Each part is rounded before the subtraction and the result again, so no binary residue is
  // taken for a balance. 185 owed and 200 in cash give -15.
  importes.Saldo = CortarImporte(importes.Debido - importes.Efectivo - importes.Otros, caja);
  return importes;
}

bool CambioConOtroMetodo(const ImportesPago& importes) { return importes.Otros > importes.Debido; }

ValidacionPago ValidaCantidadesCapturadas(const VentaPorCobrar& venta, TiposCambioVenta& tipos) {
  const ContextoCaja& caja = venta.Caja;
  const QString& base = caja.ClaveMonedaEmpresa;
  const double debido = CortarImporte(ConvertirImporteMoneda(base, venta.SaldoPorPagar, venta, tipos), caja);
  double efectivo = 0, otros = 0;
  const QList<double> tiposFila = TiposCambioCatalogo(venta, tipos);
  const MascaraLeida numero(caja.FormatoNumero);

  for (qsizetype i = 0; i < venta.Catalogo.Formas.size(); ++i) {
    const FormaPagoMostrada& forma = venta.Catalogo.Formas[i];
    const double tipo = tiposFila[i];
    // An empty amount or one with a minus is passed over, not refused, so "-5" adds nothing and
    // its reference is not looked at.
    if (forma.Importe.trimmed().isEmpty() || forma.Importe.contains(QLatin1Char('-'))) continue;
    // The request would leave such a character out of the reference.
    if (forma.UsaReferencia && TieneCaracterNoTransmisible(forma.Referencia))
      return Rechazo(venta, MensajeCaracterNoTransmisible(QStringLiteral("Referencia de ") + forma.FormaPago),
                     tiposFila);
    const std::optional<double> leido = LeerImporteCapturado(forma.Importe);
    if (!leido) {
      ValidacionPago v = Rechazo(venta, {}, tiposFila);
      const ErrorConversion error(
          ("'" + forma.Importe + "' is not a valid floating point value").toStdString());
      v.CuadroMensaje = TextoExcepcion(error, QStringLiteral(" Error Valida Cantidades : "));
      return v;
    }
    // Beyond any shop's figures, or an amount the store and the back office
    // cannot keep to the cent.
    if (!CapturableConMascara(*leido, caja.FormatoNumero)) {
      ValidacionPago v = Rechazo(venta, {}, tiposFila);
      v.CuadroMensaje = kImporteExcedeMaximo;
      return v;
    }
    // Every form is worth its amount at its rate, rounded once; foreign
    // money brings change like pesos when it is worth more than is owed.
    const double importe = ValorEnMonedaBase(*leido, tipo, numero);
    if (forma.EsEfectivo || forma.EsMonedaExtranjera)
      efectivo = CortarImporte(efectivo + importe, caja);
    else
      otros = CortarImporte(otros + importe, caja);
  }

  const ImportesPago importes = SumarImportesPago(debido, efectivo, otros, caja);
  const double saldo = importes.Saldo;
  ValidacionPago v;
  v.TipoCambioFila = tiposFila;
  // No cash: the other forms must match the debt exactly, as more would call for change. A debt of
  // 0 with nothing typed is accepted here as well.
  if (saldo <= 0 && efectivo == 0) {
    if (CambioConOtroMetodo(importes)) return Rechazo(venta, kPagoSinCambioOtroMetodo, tiposFila);
    v.Aceptado = true;
    v.SaldoPorPagar = 0;
    return v;
  }
  if (saldo <= 0) {
    // A form that was not needed is refused. With 100 owed, cash 100 plus 20 in another form or
    // cash 10 plus 100 fail, while cash 60 plus 50 passes and leaves -10.
    if ((efectivo >= debido && otros > 0) || otros >= debido)
      return Rechazo(
          venta,
          QStringLiteral("El pago no puede ser efectuado. Favor de verificar las cantidades ingresadas"),
          tiposFila);
    v.Aceptado = true;
    v.SaldoPorPagar = saldo;
    return v;
  }
  if (venta.Tipo == TipoPagoVenta::Contado)
    return Rechazo(venta,
                   QStringLiteral("No se pudo completar el pago, resta: ") + base + QStringLiteral(" ") +
                       ImporteMonedaSinEspacios(saldo, caja) + QStringLiteral(" por pagar."),
                   tiposFila);
  v.Aceptado = true;
  // With nothing paid, the balance is the sale's whole total in the base currency.
  v.SaldoPorPagar =
      efectivo == 0 && otros == 0 ? ConvertirImporteMoneda(base, venta.TotalVenta, venta, tipos) : saldo;
  return v;
}

ValidacionPago ValidaPagoPedido(const CobroEnCurso& cobro, const PagoCapturado& pago,
                                const ContextoCaja& caja) {
  ValidacionPago v;
  const auto rechazo = [&v](const QString& mensaje) {
    v.Mensaje = mensaje;
    return v;
  };
  // Tested first because the next lines read the optional's value.
  if (!pago.Efectivo) return rechazo(kFormatoIncorrectoAgil);
  bool representables = CapturableConMascara(*pago.Efectivo, caja.FormatoNumero);
  for (const ImporteOtraForma& forma : pago.Formas)
    representables = representables && CapturableConMascara(forma.Importe, caja.FormatoNumero);
  if (!representables) return rechazo(kImporteExcedeMaximo);
  if (*pago.Efectivo > 0 && !pago.HayMoneda) return rechazo(kSeleccioneMonedaAgil);
  if (cobro.SaldoPorPagar() <= 0) return rechazo(kVentaPagadaAgil);

  double otros = 0;
  QStringList sinReferencia;
  for (const ImporteOtraForma& forma : pago.Formas) {
    if (forma.Importe > 0 && forma.UsaReferencia && TieneCaracterNoTransmisible(forma.Referencia))
      return rechazo(MensajeCaracterNoTransmisible(QStringLiteral("Referencia de ") + forma.FormaPago));
    otros += forma.Importe;
    // Missing references are gathered, not refused one by one, so a single message names every
    // form that lacks one.
    if (forma.Importe > 0 && forma.UsaReferencia && forma.Referencia.trimmed().isEmpty())
      sinReferencia.append(forma.FormaPago);
  }
  // The cash goes in by its worth in the base currency, though the limit above was checked on the
  // amount typed. A part payment is accepted: 100 owed and 40 paid leaves 60.
  const ImportesPago importes =
      SumarImportesPago(cobro.SaldoPorPagar(), pago.EfectivoMonedaBase, otros, caja);
  if (importes.Otros > 0 && !sinReferencia.isEmpty())
    return rechazo(QStringLiteral("La Referencia de los pagos: ") + sinReferencia.join(QStringLiteral(", ")) +
                   QStringLiteral(" es obligatoria."));
  if (CortarImporte(importes.Otros + importes.Efectivo, caja) <= 0) return rechazo(kImporteCeroAgil);
  if (CambioConOtroMetodo(importes)) return rechazo(kPagoSinCambioOtroMetodo);
  v.Aceptado = true;
  v.SaldoPorPagar = importes.Saldo;
  return v;
}

bool ValidaCamposFormaPagoCatDinamico(const VentaPorCobrar& venta) {
  // Not trimmed: a lone blank counts as something typed.
  for (const FormaPagoMostrada& forma : venta.Catalogo.Formas)
    if (!forma.Importe.isEmpty()) return true;
  return false;
}

namespace {

// Only a negative balance is change; its sign is turned, so -15 shows as 15. Zero or more gives an
// empty text.
QString TextoCambio(double saldoPorPagar, const ContextoCaja& caja) {
  return saldoPorPagar < 0 ? QStringLiteral("$ ") + FormatearNumero(-saldoPorPagar, caja.FormatoNumero)
                           : QString();
}

}  // namespace

AvisoSaldo ValidaCantidadesEjecutaVentaCatDinamico(double saldoPorPagar, const ContextoCaja& caja) {
  AvisoSaldo aviso;
  if (saldoPorPagar > 0) {
    aviso.Correcto = false;
    aviso.Mensaje = QStringLiteral("No se ha completado el pago, queda un saldo pendiente de :") +
                    ImporteMonedaSinEspacios(saldoPorPagar, caja);
    return aviso;
  }
  aviso.Cambio = TextoCambio(saldoPorPagar, caja);
  return aviso;
}

// A credit sale may leave a balance, so unlike the function above it leaves Correcto alone and
// states the remainder in LineaCredito.
AvisoSaldo ValidaCantidadesEjecutaPagoCredio(double saldoPorPagar, const ContextoCaja& caja) {
  AvisoSaldo aviso;
  if (saldoPorPagar > 0)
    aviso.LineaCredito =
        QStringLiteral("Resta: ") + caja.ClaveMonedaEmpresa + ImporteMonedaSinEspacios(saldoPorPagar, caja);
  else
    aviso.Cambio = TextoCambio(saldoPorPagar, caja);
  return aviso;
}

bool QuedaSaldoPorPagar(double saldoPorPagar) {
  // Judged by its printed text: a residue that prints as zero, or change, which carries a minus,
  // is no balance.
  const QString texto = FormatearNumero(saldoPorPagar, QString());
  return !texto.contains(QLatin1Char('-')) && texto.toDouble() != 0;
}

}  // namespace zarvo
