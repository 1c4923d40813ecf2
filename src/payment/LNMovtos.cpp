/*
 * Does the money arithmetic of sales and stores and reads their charge and payment rows in
 * idsMovtosVentas. ValorEnMonedaBase is the conversion behind proposed amounts, cash readings and
 * credit balances, so a change to its rounding moves them together. For a credit balance the first
 * charge row gives the rate and currency, the abono rows are read next, and CalcularSaldoCredito
 * nets them. The readers find rows by the same constants the writers store, so both sides must
 * change together. InsertarMovimientosCancelados, unlike the other inserts, catches its failures
 * and reports them in its answer, which the caller has to check before committing.
 */
#include "payment/LNMovtos.h"

#include <cmath>

#include "core/AvisosCajero.h"
#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "payment/LNPedidos.h"

namespace zarvo {

// Three roundings in a fixed order: the amount, the rate, then the product. With two decimals,
// 10.004 at 17.5 counts as 10.00 and is worth 175.00, not the 175.07 the raw product would give.
// Comparing a worth from here with one computed in another order can differ by a cent.
double ValorEnMonedaBase(double importe, double tipo, const MascaraLeida& numero) {
  return numero.Redondear(numero.Redondear(importe) * RedondearTipoCambio(tipo));
}

// Estimates the amount by division, then corrects it up and down until it is the smallest step
// whose rounded worth reaches the balance.
double ImporteQueCubre(double saldoBase, double tipo, const MascaraLeida& numero) {
  const double saldo = numero.Redondear(saldoBase);
  tipo = RedondearTipoCambio(tipo);
  // The rate is tested after rounding, because a tiny rate can become 0. A zero rate would divide
  // by zero below and leave the upward loop with a worth that never reaches the balance.
  if (saldo <= 0 || tipo <= 0) return 0;
  // The cent the quotient falls in, then the step that the rounding of the
  // worth may still need either way.
  // The currency's cent, or the company's smallest unit when coarser.
  double centavo = 0.01;
  while (centavo < 1 && numero.Redondear(centavo) != centavo) centavo *= 10;
  // Worked example with two decimals: a balance of 100 at rate 17 gives 5.882, cut down to 5.88.
  // That is worth 99.96, so the next line steps up to 5.89, worth 100.13. With a mask of no
  // decimals centavo has grown to 1 and the steps are whole units.
  double importe = numero.Redondear(std::floor(saldo / tipo / centavo) * centavo);
  while (ValorEnMonedaBase(importe, tipo, numero) < saldo) importe = numero.Redondear(importe + centavo);
  // Steps back down while one unit less still covers the balance once rounded. A balance of 100 at
  // 0.3 starts at 333.33; 333.32 is worth 99.996, which rounds to 100.00 and is taken, while
  // 333.31 rounds to 99.99 and stops the loop. The first condition keeps the result from falling
  // below one unit.
  while (importe > centavo && ValorEnMonedaBase(importe - centavo, tipo, numero) >= saldo)
    importe = numero.Redondear(importe - centavo);
  return importe;
}

// Normalizes the stored figures in order: amount and rate first, since the worth is taken from the
// normalized pair and not from the raw arguments.
EfectivoLeido LeerEfectivo(double importe, double tipo, double cambio, const MascaraLeida& numero) {
  EfectivoLeido e;
  e.Importe = numero.Redondear(importe);
  // A stored 0 stands for no rate, and the cash is then read as base currency.
  e.Tipo = tipo == 0 ? 1 : RedondearTipoCambio(tipo);
  e.Valor = ValorEnMonedaBase(e.Importe, e.Tipo, numero);
  e.Cambio = CambioEfectivo(cambio, numero);
  return e;
}

double CambioEfectivo(double sobra, const MascaraLeida& numero) {
  // A fraction short is no change to hand back, and -0 is none either.
  const double cambio = numero.Redondear(sobra);
  return cambio > 0 ? cambio : 0;
}

// Takes the oldest charge row by IdMovtoVenta. A result of 0 can mean a stored zero, no row or a
// failed read; only the log tells the last one apart.
double ObtenerCargoTotalVenta(bd::Conexion& conexion, int idVenta) {
  try {
    bd::Sentencia s = conexion.Preparar(
        "SELECT ImporteMovimiento FROM idsMovtosVentas WHERE TipoMovimiento = :PTipo AND Referencia = "
        ":PReferencia AND IdVenta = :PIdVenta ORDER BY IdMovtoVenta LIMIT 1");
    s.Enlazar("PTipo", kMovtoCargo).Enlazar("PReferencia", kReferenciaCargo).Enlazar("PIdVenta", idVenta);
    return s.Siguiente() ? s.Real("ImporteMovimiento") : 0.0;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Error al obtener Cargo de la venta con Id = %1 LNMovtos.ObtenerCargoTotalVenta: ")
            .arg(idVenta) +
        QString::fromUtf8(e.what()));
    return 0;
  }
}

// Looks only for the existence of a charge row with TipoPagoCreCon 1, the value AgregarCargoVenta
// stores for credit. A failed read also answers false, so the sale then looks like a cash one.
bool ValidarVentaCredito(bd::Conexion& conexion, int idVenta) {
  try {
    bd::Sentencia s = conexion.Preparar(
        "SELECT 1 FROM idsMovtosVentas WHERE TipoMovimiento = :PTipo AND TipoPagoCreCon = :PCredito AND "
        "IdVenta = :PIdVenta LIMIT 1");
    s.Enlazar("PTipo", kMovtoCargo).Enlazar("PCredito", 1).Enlazar("PIdVenta", idVenta);
    return s.Siguiente();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Error al validar venta crédito con Id = %1 LNMovtos.ValidarVentaCredito: ")
            .arg(idVenta) +
        QString::fromUtf8(e.what()));
    return false;
  }
}

SaldoCredito CalcularSaldoCredito(double cargo, double tipoCargo, const QList<AbonoCredito>& abonos,
                                  const MascaraLeida& numero) {
  // The payment pages owe and count in the base currency, each amount worth
  // its own stored rate; the balance is judged there, to the cent.
  // Judged as kept: a rate that rounds to nothing is no rate.
  tipoCargo = RedondearTipoCambio(tipoCargo);
  // Written as a negation so that a NaN, which fails every comparison, also falls back to 1. It
  // also protects the division at the end.
  if (!(tipoCargo > 0)) tipoCargo = 1;
  double pagado = 0;
  // Each payment is rounded on its own before it is added, as it was when it was taken. Rounding
  // only the total could leave a cent owing on a sale that was fully paid.
  for (const AbonoCredito& a : abonos) pagado += ValorEnMonedaBase(a.Importe, a.Tipo, numero);
  SaldoCredito saldo;
  // Example: a charge of 10 at 17.5 is worth 175.00. Payments of 5 at 17.5 and 50 at 1 are worth
  // 87.50 and 50.00, so Base is 37.50 and EnMoneda is 37.50 / 17.5, about 2.142857. The outer
  // rounding removes the binary residue of the subtraction, which would otherwise pass for a debt.
  saldo.Base = numero.Redondear(ValorEnMonedaBase(cargo, tipoCargo, numero) - numero.Redondear(pagado));
  // An overpaid sale owes nothing: the excess is dropped, not returned as a negative balance.
  if (saldo.Base <= 0) {
    saldo.Base = 0;
    return saldo;
  }
  // Not cut to the sale currency's cents: the page owes it back at the
  // sale's rate, and so asks the very cents left.
  saldo.EnMoneda = saldo.Base / tipoCargo;
  return saldo;
}

namespace {

// Lets store errors through; ObtenerSaldoVentaCredito catches them.
SaldoCredito LeerSaldoVentaCredito(bd::Conexion& conexion, int idVenta, const QString& formatoNumero) {
  bd::Sentencia c = conexion.Preparar(
      "SELECT ImporteMovimiento, ValorTipoCambio, ClaveMoneda FROM idsMovtosVentas WHERE TipoMovimiento = "
      ":PTipo AND Referencia = :PReferencia AND TipoPagoCreCon = :PCredito AND IdVenta = :PIdVenta ORDER "
      "BY IdMovtoVenta LIMIT 1");
  c.Enlazar("PTipo", kMovtoCargo)
      .Enlazar("PReferencia", kReferenciaCargo)
      .Enlazar("PCredito", 1)
      .Enlazar("PIdVenta", idVenta);
  // Without a credit charge row there is nothing to net, and both balances stay 0.
  if (!c.Siguiente()) return {};
  const double cargo = c.Real("ImporteMovimiento");
  // A charge stored without a usable rate counts at 1. This value is also what payments without a
  // rate fall back to below, so it has to be settled before they are read.
  const double tipoCargo = c.Real("ValorTipoCambio") > 0 ? c.Real("ValorTipoCambio") : 1;
  const QString clave = c.Texto("ClaveMoneda").trimmed();

  QList<AbonoCredito> abonos;
  bd::Sentencia a = conexion.Preparar(
      "SELECT ImporteMovimiento, ValorTipoCambio, ClaveMoneda FROM idsMovtosVentas WHERE TipoMovimiento = "
      ":PTipo AND IdVenta = :PIdVenta ORDER BY IdMovtoVenta");
  // Filters on the movement type alone and not on Referencia, so abono rows of this sale other
  // than payments enter the balance too.
  a.Enlazar("PTipo", kMovtoAbono).Enlazar("PIdVenta", idVenta);
  while (a.Siguiente()) {
    double tipo = a.Real("ValorTipoCambio");
    // A row stored without its rate (a reversal) counts at the sale's own
    // when it is in the sale's currency, and for nothing otherwise.
    if (tipo <= 0)
      tipo = a.Texto("ClaveMoneda").trimmed().compare(clave, Qt::CaseInsensitive) == 0 ? tipoCargo : 0;
    // A rate of 0 keeps the row in the list but makes it worth 0, so it does not lower the
    // balance.
    abonos.append({a.Real("ImporteMovimiento"), tipo});
  }
  return CalcularSaldoCredito(cargo, tipoCargo, abonos, MascaraLeida(formatoNumero));
}

}  // namespace

// Hands out only the amount in the sale's currency. Since a failure also gives 0, the result alone
// does not prove the sale is paid.
double ObtenerSaldoVentaCredito(bd::Conexion& conexion, int idVenta, const QString& formatoNumero) {
  try {
    return LeerSaldoVentaCredito(conexion, idVenta, formatoNumero).EnMoneda;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral(
            "Error al obtener el saldo de la venta crédito con Id = %1 LNMovtos.ObtenerSaldoVentaCredito: ")
            .arg(idVenta) +
        QString::fromUtf8(e.what()));
    return 0;
  }
}

int ObtenerIdPagoCompraPorIdVenta(bd::Conexion& conexion, int idVenta) {
  try {
    bd::Sentencia s = conexion.Preparar(
        "SELECT IdPago FROM IdsPagosCompras WHERE IdPedido = :PIdVenta ORDER BY IdPago LIMIT 1");
    s.Enlazar("PIdVenta", idVenta);
    return s.Siguiente() ? s.Entero("IdPago") : 0;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener IdPagoCompra de la venta crédito con Id = %1 "
                                          "LNMovtos.ObtenerIdPagoCompraPorIdVenta: ")
                               .arg(idVenta) +
                           QString::fromUtf8(e.what()));
    return 0;
  }
}

int AgregarPagoCompra(bd::Conexion& conexion, double totalPago, int idPedido, const QString& numeroOrden) {
  bd::Sentencia s = conexion.Preparar(
      "INSERT INTO IdsPagosCompras (TotalPago, IdPedido, NumeroOrdenPedido) VALUES (:PTotalPago, :PIdPedido, "
      ":PNumeroOrden)");
  s.Enlazar("PTotalPago", totalPago).Enlazar("PIdPedido", idPedido).Enlazar("PNumeroOrden", numeroOrden);
  s.Ejecutar();
  // Must be read before any other insert on this connection, which would replace the last id.
  return int(conexion.UltimoIdInsertado());
}

void AgregarCargoVenta(bd::Conexion& conexion, const MovimientoCargo& cargo) {
  bd::Sentencia s = conexion.Preparar(
      "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, IdVenta, TipoPago, Referencia, "
      "FechaMovto, "
      "NumeroOrdenPedido, TipoPagoCreCon, ContienePagoVentaCredito, ValorTipoCambio, ClaveMoneda) VALUES "
      "(:PTipoMovimiento, :PImporte, :PIdVenta, :PTipoPago, :PReferencia, :PFecha, :PNumeroOrden, :PCreCon, "
      ":PContienePago, :PValorTipoCambio, :PClaveMoneda)");
  // The type, Referencia and TipoPagoCreCon stored here are what the charge readers search by. A
  // different text or number would make ObtenerCargoTotalVenta or ValidarVentaCredito miss the row
  // without any error.
  s.Enlazar("PTipoMovimiento", kMovtoCargo)
      .Enlazar("PImporte", cargo.Importe)
      .Enlazar("PIdVenta", cargo.IdVenta)
      .Enlazar("PTipoPago", QString(""))
      .Enlazar("PReferencia", kReferenciaCargo)
      .Enlazar("PFecha", DateTimeToTextoAMD(cargo.Fecha))
      .Enlazar("PNumeroOrden", cargo.NumeroOrden)
      .Enlazar("PCreCon", cargo.Credito ? 1 : 2)
      .Enlazar("PContienePago", cargo.ContienePagoCredito ? QStringLiteral("SI") : QString(""))
      .Enlazar("PValorTipoCambio", cargo.ValorTipoCambio)
      .Enlazar("PClaveMoneda", cargo.ClaveMoneda);
  s.Ejecutar();
}

void AgregarMovimientoPago(bd::Conexion& conexion, const MovimientoPago& pago) {
  bd::Sentencia s = conexion.Preparar(
      "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, IdVenta, TipoPago, Referencia, "
      "NumeroOrdenPedido, FechaMovto, ReferenciaFormaPago, CambioVenta, EnviadoWeb, IdAlmacen, "
      "ValorTipoCambio, "
      "ClaveMoneda, MonedaExtranjera) VALUES (:PTipoMovimiento, :PImporte, :PIdVenta, :PTipoPago, "
      ":PReferencia, "
      ":PNumeroOrden, :PFecha, :PReferenciaFormaPago, :PCambio, :PEnviadoWeb, :PIdAlmacen, "
      ":PValorTipoCambio, "
      ":PClaveMoneda, :PMonedaExtranjera)");
  // Importe stays in the currency of ClaveMoneda; the row keeps its own rate so that its worth can
  // be computed later, even after the current rate has changed.
  s.Enlazar("PTipoMovimiento", kMovtoAbono)
      .Enlazar("PImporte", pago.Importe)
      .Enlazar("PIdVenta", pago.IdVenta)
      .Enlazar("PTipoPago", pago.TipoPago)
      .Enlazar("PReferencia", kReferenciaPago)
      .Enlazar("PNumeroOrden", pago.NumeroOrden)
      .Enlazar("PFecha", DateTimeToTextoAMD(pago.Fecha))
      .Enlazar("PReferenciaFormaPago", pago.ReferenciaFormaPago)
      .Enlazar("PCambio", pago.Cambio)
      .Enlazar("PIdAlmacen", pago.IdAlmacen)
      .Enlazar("PValorTipoCambio", pago.ValorTipoCambio)
      .Enlazar("PClaveMoneda", pago.ClaveMoneda)
      .Enlazar("PMonedaExtranjera", pago.MonedaExtranjera);
  if (pago.Efectivo)
    s.Enlazar("PEnviadoWeb", 0);
  else
    s.EnlazarNulo("PEnviadoWeb");
  s.Ejecutar();
}

// Requires the payment Referencia as well as the abono type, so a reversal row alone does not
// count as a payment.
bool TienePagos(bd::Conexion& conexion, int idVenta) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT 1 FROM idsMovtosVentas WHERE IdVenta = :PIdVenta AND TipoMovimiento = :PTipo AND Referencia = "
      ":PReferencia LIMIT 1");
  s.Enlazar("PIdVenta", idVenta).Enlazar("PTipo", kMovtoAbono).Enlazar("PReferencia", kReferenciaPago);
  return s.Siguiente();
}

QList<ImportePagado> PagadoPorFormaYMoneda(bd::Conexion& conexion, int idVenta) {
  // Grouping ignores the case of the form but not that of the currency key. Rows of 100 as
  // "Efectivo" and 50 as "efectivo" in one currency come back as a single 150, under the spelling
  // that sorts first. SQLite's LOWER folds only ASCII letters, so forms differing in an accented
  // capital stay apart.
  bd::Sentencia s = conexion.Preparar(
      "SELECT MIN(COALESCE(TipoPago, '')) AS Forma, COALESCE(ClaveMoneda, '') AS Clave, "
      "SUM(ImporteMovimiento) AS Importe FROM idsMovtosVentas "
      "WHERE IdVenta = :PIdVenta AND TipoMovimiento = :PTipo AND Referencia = :PReferencia "
      "GROUP BY LOWER(COALESCE(TipoPago, '')), COALESCE(ClaveMoneda, '') ORDER BY MIN(IdMovtoVenta)");
  s.Enlazar("PIdVenta", idVenta).Enlazar("PTipo", kMovtoAbono).Enlazar("PReferencia", kReferenciaPago);
  QList<ImportePagado> pagado;
  while (s.Siguiente()) pagado.append({s.Texto("Forma"), s.Texto("Clave"), s.Real("Importe")});
  return pagado;
}

TRespuesta InsertarMovimientosCancelados(bd::Conexion& conexion, const QString& numeroOrden,
                                         const QDateTime& ahora) {
  TRespuesta respuesta;
  try {
    // The inner query sums the payments of the order into groups, and the outer one keeps the
    // groups with no reversal yet. Payments of 100 with change 20 and 50 without change, both cash
    // in one currency, become one row of 150 with change 20. The form and currency comparisons of
    // NOT EXISTS must match the GROUP BY, or a group would miss its own reversal and be reversed
    // again.
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, TipoPago, Referencia, "
        "NumeroOrdenPedido, FechaMovto, CambioVenta, EnviadoWeb, ClaveMoneda) "
        "SELECT :PTipoMovimiento, g.Importe, g.TipoPago, :PCancelacion, :PNumeroOrden, :PFecha, g.Cambio, "
        ":PEnviadoWeb, g.ClaveMoneda FROM (SELECT SUM(ImporteMovimiento) AS Importe, "
        "MIN(TipoPago) AS TipoPago, SUM(COALESCE(CambioVenta, 0)) AS Cambio, ClaveMoneda, "
        "MIN(IdMovtoVenta) AS Primero FROM idsMovtosVentas "
        "WHERE NumeroOrdenPedido = :PNumeroOrden AND Referencia = :PPago "
        "GROUP BY LOWER(TipoPago), COALESCE(ClaveMoneda, '')) g "
        "WHERE NOT EXISTS (SELECT 1 FROM idsMovtosVentas c WHERE c.NumeroOrdenPedido = :PNumeroOrden AND "
        "c.Referencia = :PCancelacion AND LOWER(c.TipoPago) = LOWER(g.TipoPago) AND "
        "COALESCE(c.ClaveMoneda, '') = COALESCE(g.ClaveMoneda, '')) ORDER BY g.Primero");
    s.Enlazar("PTipoMovimiento", kMovtoAbono)
        .Enlazar("PCancelacion", kReferenciaCancelacion)
        .Enlazar("PNumeroOrden", numeroOrden)
        .Enlazar("PFecha", DateTimeToTextoAMD(ahora))
        .Enlazar("PEnviadoWeb", 1)
        .Enlazar("PPago", kReferenciaPago);
    // Inserting no rows is a success too: the order had no payments, or its groups were already
    // reversed.
    s.Ejecutar();
    respuesta.IdRespuesta = 0;
    respuesta.MensajeRespuesta = QStringLiteral("Éxito");
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Ocurrió una excepción en el proceso de Inserción movimientos cancelados: ") +
        QString::fromUtf8(e.what()));
    respuesta = RespuestaDeFalloAlmacen(e, kErrorCancelarVenta);
  }
  return respuesta;
}

}  // namespace zarvo
