/*
 * Prices, adds up and records the payment of a quick sale made of cash in one currency plus other
 * payment forms. Currencies are loaded first and then given today's rate and the amount to pay;
 * the capture holds them with the typed cash and the forms, and both the running total and the
 * final payment read it through the same conversion to the base currency. The payment is validated
 * before the store is touched, and its charge, payment rows and new balance are written in one
 * transaction. The order in memory changes only after the commit.
 */
#include "sale/agil/PagoVentaAgil.h"

#include <algorithm>

#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "payment/CobroEnCurso.h"
#include "payment/LNMonedas.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "payment/ValidacionPago.h"

namespace zarvo {

namespace {

const QString kClaveSatEfectivo = QStringLiteral("01");

// Group separators are dropped, so the change goes back as a plain number.
QString MascaraNumero(const ContextoCaja& caja) {
  return QString(caja.FormatoNumero).remove(QLatin1Char(','));
}
QString MascaraMoneda(const ContextoCaja& caja) {
  return QString(caja.FormatoMoneda).remove(QLatin1Char(' '));
}

TRespuesta Rechazo(const QString& mensaje) {
  TRespuesta r;
  r.IdRespuesta = -1;
  r.MensajeRespuesta = mensaje;
  return r;
}

bool Verdadero(const QString& texto) {
  const QString t = texto.trimmed().toLower();
  return t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("true");
}

// A sale paid in several parts gets its charge with the first payment; this keeps later ones from
// adding another.
bool ExisteCargo(bd::Conexion& conexion, int idVenta) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT COUNT(*) FROM idsMovtosVentas WHERE IdVenta = :PIdVenta AND TipoMovimiento = :PTipo");
  s.Enlazar("PIdVenta", idVenta).Enlazar("PTipo", kMovtoCargo);
  return s.Siguiente() && s.Entero64En(0) > 0;
}

// Throws when no row was changed, which stops the payment before it is committed.
void MarcarVentaComoPagada(bd::Conexion& conexion, const TPedido& pedido, const QDateTime& ahora) {
  bd::Sentencia s = conexion.Preparar(
      "UPDATE IdsPedidos SET IdEstatus = :PIdEstatus, ImporteTotal = :PImporteTotal, Saldo = :PSaldo, "
      "FechaTermino = :PFechaTermino WHERE ID = :PID");
  s.Enlazar("PIdEstatus", QString::number(IdEstatusPagado(conexion)))
      .Enlazar("PImporteTotal", pedido.ImporteTotal)
      .Enlazar("PSaldo", pedido.Saldo)
      .Enlazar("PFechaTermino", DateTimeToTexto(ahora))
      .Enlazar("PID", pedido.IdPedido);
  s.Ejecutar();
  if (conexion.FilasAfectadas() != 1)
    throw std::runtime_error("la venta " + std::to_string(pedido.IdPedido) + " no existe");
}

// The status in the condition makes a sale that is no longer open count as a failure instead of
// getting a new balance.
void ActualizarSaldo(bd::Conexion& conexion, const TPedido& pedido) {
  bd::Sentencia s =
      conexion.Preparar("UPDATE IdsPedidos SET Saldo = :PSaldo WHERE ID = :PID AND IdEstatus = :PAbierto");
  s.Enlazar("PSaldo", pedido.Saldo).Enlazar("PID", pedido.IdPedido).Enlazar("PAbierto", kIdEstatusAbierto);
  s.Ejecutar();
  if (conexion.FilasAfectadas() != 1)
    throw std::runtime_error("la venta " + std::to_string(pedido.IdPedido) + " no está abierta");
}

}  // namespace

// Nothing typed is zero, while text that cannot be read is nullopt; callers need the difference to
// refuse bad input.
std::optional<double> LeerImporteAgil(const QString& texto) {
  if (texto.trimmed().isEmpty()) return 0.0;
  return LeerImporteCapturado(texto);
}

namespace {

// The quick sale's order as a payment: its balance is what is owed.
CobroEnCurso CobroDePedido(const TPedido& pedido, const ContextoCaja& caja) {
  CobroEnCurso cobro(caja);
  cobro.AbrirPedido(pedido.ImporteTotal, pedido.Saldo,
                    CobroEnCurso::MonedaDeVenta(pedido.ClaveMoneda, 0, pedido.ValorTipoCambio, caja));
  return cobro;
}

}  // namespace

ADatosMonedaVenta ObtenerMonedasCobroPorIdEmpresa(bd::Conexion& conexion, int idEmpresa) {
  ADatosMonedaVenta monedas;
  const AMoneda todas = ObtenerMonedasPorIdEmpresa(conexion, idEmpresa);
  // Newest first: the store keeps them in arrival order.
  for (auto it = todas.crbegin(); it != todas.crend(); ++it)
    if (it->ParaCobro) {
      TDatosMonedaVenta moneda;
      moneda.Moneda = *it;
      monedas.append(moneda);
    }
  return monedas;
}

// Returns the first currency without a valid rate for today, or nullopt when all are priced. On
// such a return the currencies before it are already filled and the rest are not, so the list is
// not ready for use.
std::optional<TMoneda> CalcularImportesMonedasVenta(const TPedido& pedido, ADatosMonedaVenta& monedas,
                                                    TiposCambioVenta& tiposCambio,
                                                    const QString& formatoNumero) {
  const auto r = [&](double valor) { return RedondearConMascara(valor, formatoNumero); };
  const double tipoPedido = pedido.ValorTipoCambio > 0 ? pedido.ValorTipoCambio : 1;
  // What is left is the balance, whether the sale was paid in part or not at all.
  const double resta = pedido.Saldo * tipoPedido;
  // Zero marks a sale on which nothing has been paid yet; otherwise it is the balance in the base
  // currency.
  const double saldoVenta = pedido.Saldo == pedido.ImporteTotal ? 0 : r(resta);
  const MascaraLeida numero(formatoNumero);
  for (TDatosMonedaVenta& moneda : monedas) {
    const TResultadoTipoCambio tipo = tiposCambio.TipoCambioHoy(moneda.Moneda);
    if (!tipo.Vigente || tipo.Valor <= 0) return moneda.Moneda;
    moneda.IdValorTipoCambio = tipo.IdTipoCambio;
    // The rate as given: rounding it would value the cash apart from its row.
    moneda.ValorTipoCambio = RedondearTipoCambio(tipo.Valor);
    // With 100 owed, a rate of 18 and two decimals, the amount is 5.56 rather than 5.55: worth
    // 100.08, it covers the balance and leaves 0.08 as change.
    const double base = r(resta);
    // What covers the balance in that currency's cents: exact payment of a
    // foreign amount never leaves the sale short, and its excess is change.
    moneda.ImporteAPagar = ImporteQueCubre(base, moneda.ValorTipoCambio, numero);
    moneda.SaldoVenta = saldoVenta;
  }
  return std::nullopt;
}

// Lists the register's forms other than cash, which is captured apart. A read error is logged and
// gives an empty list, never a partial one.
AFormaPagoAgil ObtenerFormasPagoPorCajaParaVentaAgil(bd::Conexion& conexion, int idCaja,
                                                     const ADatosMonedaVenta& monedas,
                                                     const QString& claveMonedaBase) {
  AFormaPagoAgil formas;
  try {
    bd::Sentencia s = conexion.Preparar(
        "SELECT FPC.IdFormaPago, FPC.FormaPago, FPC.ClaveSAT, FP.UsaReferencia FROM idsFormasPagoPorCaja AS "
        "FPC "
        "JOIN IdsFormasPago AS FP ON FPC.IdFormaPago = FP.ID WHERE FPC.IdCaja = :PIdCaja AND "
        "COALESCE(FPC.ClaveSAT, '') <> :PClaveSAT");
    s.Enlazar("PIdCaja", idCaja).Enlazar("PClaveSAT", kClaveSatEfectivo);
    while (s.Siguiente()) {
      const QString clave = s.Texto("ClaveSAT");
      // A form named by a currency's key is that currency's cash: the combo takes it.
      const bool esMoneda = !clave.isEmpty() &&
                            std::any_of(monedas.cbegin(), monedas.cend(),
                                        [&](const TDatosMonedaVenta& m) { return m.Moneda.Clave == clave; });
      if (esMoneda) continue;
      TFormaPagoAgil forma;
      forma.IdFormaPago = s.Entero("IdFormaPago");
      forma.FormaPago = s.Texto("FormaPago");
      forma.UsaReferencia = Verdadero(s.Texto("UsaReferencia"));
      forma.ClaveMoneda = claveMonedaBase;
      formas.append(forma);
    }
  } catch (const std::exception& e) {
    formas.clear();
    EscribirLogExcepciones(
        QStringLiteral(
            "Error al obtener las formas de pago LNFormasPago.ObtenerFormasPagoPorCajaParaVentaAgil: ") +
        QString::fromUtf8(e.what()));
  }
  return formas;
}

// Falls back to 0 even for an empty list, so the index has to be checked before use.
int IndiceMonedaBase(const ADatosMonedaVenta& monedas, const QString& claveMonedaBase) {
  for (int i = 0; i < monedas.size(); ++i)
    if (monedas[i].Moneda.Clave == claveMonedaBase) return i;
  return 0;
}

// Also gives 0 for unreadable text or no selected currency, so a zero here does not prove that the
// input was good; SumaFormasPago reports that in Valido.
double EfectivoMonedaBase(const CapturaPagoAgil& captura, const QString& formatoNumero) {
  const std::optional<double> tecleado = LeerImporteAgil(captura.Efectivo);
  if (!tecleado || *tecleado == 0) return 0;
  if (captura.MonedaSeleccionada < 0 || captura.MonedaSeleccionada >= captura.Monedas.size()) return 0;
  const TDatosMonedaVenta& moneda = captura.Monedas[captura.MonedaSeleccionada];
  return ValorEnMonedaBase(*tecleado, moneda.ValorTipoCambio, MascaraLeida(formatoNumero));
}

// Adds up in the base currency: 10 in cash at a rate of 18 plus 20 by card is 200. With that
// foreign currency selected the total is also shown in it, 200 / 18 = 11.11 with two decimals;
// with the base currency selected that text stays empty.
SumaPagoAgil SumaFormasPago(const CapturaPagoAgil& captura, const QString& claveMonedaBase,
                            const ContextoCaja& caja) {
  SumaPagoAgil suma;
  suma.Valido = LeerImporteAgil(captura.Efectivo).has_value();
  suma.Total = EfectivoMonedaBase(captura, caja.FormatoNumero);
  for (const TFormaPagoAgil& forma : captura.Formas) suma.Total += forma.Importe;
  suma.Total = RedondearConMascara(suma.Total, caja.FormatoNumero);
  suma.TextoMonedaBase = FormatearNumero(suma.Total, MascaraMoneda(caja));
  if (captura.MonedaSeleccionada >= 0 && captura.MonedaSeleccionada < captura.Monedas.size()) {
    const TDatosMonedaVenta& moneda = captura.Monedas[captura.MonedaSeleccionada];
    if (moneda.Moneda.Clave != claveMonedaBase && moneda.ValorTipoCambio > 0)
      suma.TextoMonedaExtranjera = FormatearNumero(suma.Total / moneda.ValorTipoCambio, MascaraMoneda(caja));
  }
  return suma;
}

namespace {

// What the module holds, as the payment's amount check reads it.
PagoCapturado PagoDeCaptura(const CapturaPagoAgil& captura, const ContextoCaja& caja) {
  PagoCapturado pago;
  // Kept as an optional so that the validation can tell unreadable cash from none.
  pago.Efectivo = LeerImporteAgil(captura.Efectivo);
  pago.HayMoneda = captura.MonedaSeleccionada >= 0 && captura.MonedaSeleccionada < captura.Monedas.size();
  pago.EfectivoMonedaBase = EfectivoMonedaBase(captura, caja.FormatoNumero);
  for (const TFormaPagoAgil& forma : captura.Formas)
    pago.Formas.append({forma.FormaPago, forma.Importe, forma.UsaReferencia, forma.Referencia});
  return pago;
}

}  // namespace

// Refusals and store errors come back as a response and leave pedido as it was. The payment may
// cover only part of the balance; the sale then stays open. On success ValorRespuesta carries the
// change as text.
TRespuesta PagarVentaAgil(bd::Conexion& conexion, TPedido& pedido, const CapturaPagoAgil& captura,
                          const ContextoCaja& caja, const QDateTime& ahora) {
  const auto r = [&](double valor) { return RedondearConMascara(valor, caja.FormatoNumero); };
  // The balance is kept in the sale's currency; what is paid is counted in the base one.
  const CobroEnCurso cobro = CobroDePedido(pedido, caja);
  const PagoCapturado capturado = PagoDeCaptura(captura, caja);
  const ValidacionPago validacion = ValidaPagoPedido(cobro, capturado, caja);
  if (!validacion.Aceptado) return Rechazo(validacion.Mensaje);
  const double efectivo = capturado.EfectivoMonedaBase;
  // A negative SaldoPorPagar is an overpayment: owing 180 and paying 200 gives -20, so nothing
  // remains and 20 is change.
  const double restaBase = std::max(validacion.SaldoPorPagar, 0.0);
  // Whatever the payments are worth over the balance is change, from the cash.
  const double cambio = restaBase <= 0 && efectivo > 0
                            ? CambioEfectivo(-validacion.SaldoPorPagar, MascaraLeida(caja.FormatoNumero))
                            : 0;

  // Worked on as a copy until the commit. A rest of 50 at a rate of 18 is kept as 2.777..., which
  // converts back to 50; cut to 2.78 it would ask for 50.04.
  TPedido despues = pedido;
  // Paid in part the sale stays open, owing the rest: kept uncut in the
  // sale's currency so that the next payment is asked the very cents left.
  despues.Saldo = restaBase > 0 ? restaBase / cobro.Moneda().TipoCambio : 0;
  despues.IdEstatus = restaBase > 0 ? kIdEstatusAbierto : kIdEstatusPagado;
  try {
    bd::Transaccion transaccion(conexion);
    if (!ExisteCargo(conexion, pedido.IdPedido)) {
      MovimientoCargo cargo;
      cargo.Importe = r(pedido.ImporteTotal);
      cargo.IdVenta = pedido.IdPedido;
      cargo.NumeroOrden = pedido.NumeroOrden;
      cargo.ValorTipoCambio = pedido.ValorTipoCambio;
      cargo.ClaveMoneda = pedido.ClaveMoneda;
      cargo.Fecha = ahora;
      AgregarCargoVenta(conexion, cargo);
    }
    // The fields shared by all rows of this payment; each row copies it and adds its own.
    MovimientoPago base;
    base.IdVenta = pedido.IdPedido;
    base.NumeroOrden = pedido.NumeroOrden;
    base.IdAlmacen = pedido.IdAlmacen;
    base.Efectivo = true;  // every quick-sale row waits to be sent
    base.Fecha = ahora;
    // Cash above zero implies a readable amount and a valid currency index, since
    // EfectivoMonedaBase gives 0 otherwise. Both are used below without another check.
    if (efectivo > 0) {
      const TDatosMonedaVenta& moneda = captura.Monedas[captura.MonedaSeleccionada];
      MovimientoPago pago = base;
      pago.TipoPago = kTipoPagoEfectivo;
      pago.Cambio = cambio;
      // A foreign cash row keeps what was handed over, in its currency.
      const bool extranjera = moneda.Moneda.Clave != pedido.ClaveMonedaBase;
      pago.Importe = extranjera ? r(*capturado.Efectivo) : efectivo;
      pago.ValorTipoCambio = RedondearTipoCambio(moneda.ValorTipoCambio);
      pago.ClaveMoneda = moneda.Moneda.Clave;
      // Compared with the sale's currency, not the base one as above: in a sale held in a foreign
      // currency, base cash is the one that gets a description here.
      if (moneda.Moneda.Clave != pedido.ClaveMoneda) pago.MonedaExtranjera = moneda.Moneda.Descripcion;
      AgregarMovimientoPago(conexion, pago);
    }
    for (const TFormaPagoAgil& forma : captura.Formas) {
      // Forms left at zero leave no row.
      if (forma.Importe <= 0) continue;
      MovimientoPago pago = base;
      pago.TipoPago = forma.FormaPago;
      pago.Importe = r(forma.Importe);
      pago.ReferenciaFormaPago = forma.Referencia;
      pago.ValorTipoCambio = forma.ValorTipoCambio;
      pago.ClaveMoneda = forma.ClaveMoneda;
      AgregarMovimientoPago(conexion, pago);
    }
    if (despues.IdEstatus == kIdEstatusPagado)
      MarcarVentaComoPagada(conexion, despues, ahora);
    else
      ActualizarSaldo(conexion, despues);
    // Last on purpose: an exception in any write above skips it, so rows and balance are never
    // confirmed apart.
    transaccion.Confirmar();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Ocurrió un erro al intentar pagar la venta LNPedidos.PagarVentaAgil: ") +
        QString::fromUtf8(e.what()));
    return Rechazo(kErrorPagoAgil);
  }
  pedido = despues;
  TRespuesta respuesta;
  respuesta.IdRespuesta = 0;
  respuesta.MensajeRespuesta = QStringLiteral("Éxito");
  respuesta.ValorRespuesta = FormatearNumero(cambio, MascaraNumero(caja));
  return respuesta;
}

}  // namespace zarvo
