// Storing a paid sale: the whole sale in one transaction, its folio taken
// from the register, the payment rows with their own method, reference and
// rate, and the change on one cash row.

#include <gtest/gtest.h>

#include <QUuid>

#include "AlmacenVenta.h"
#include "payment/AlmacenCobroBD.h"
#include "payment/LNPedidos.h"
#include "support/HijoPausado.h"

using namespace zarvo;

namespace {

// Stores whole sales through AlmacenCobroBD in a test store and reads the tables back with plain
// SQL. Guardar runs the payment check first and hands its result to GeneraVenta, which takes from
// it the rates and the change it writes. The parameterised fixtures below derive from this one, so
// they share its store and its starting folio of 125. Tests of a refused or broken sale compare
// Huella from before and after, so every change made to set up the case must come before the first
// reading.
class GuardadoVenta : public ::testing::Test, public pruebas::AlmacenVenta {
 protected:
  // saldo is what the forms leave unpaid: above zero is still owed, below zero is change. For a
  // total of 550, forms of 500 and 100 give -50 and a single 200 gives 350. The caller must pass
  // the figure that fits its forms.
  ResultadoGuardado Guardar(const VentaPorCobrar& venta, double saldo) {
    return almacen.GeneraVenta(venta, Validacion(venta, saldo));
  }
  // Built from conexion, which belongs to a base class and therefore already exists when this
  // member is initialised.
  AlmacenCobroBD almacen{conexion, QStringLiteral("#,##0.00")};
};

// The sale is 550, paid with 500 in cash and 100 by card, so 50 goes back as change. For each
// table read row by row, a last Siguiente that must fail proves there are no further rows.
TEST_F(GuardadoVenta, ATwoFormCashSaleWritesEachTableOnceWithTheRegistersFolio) {
  const VentaPorCobrar venta = Venta({Efectivo(QStringLiteral("500")), Tarjeta(QStringLiteral("100"), "A1")});
  const ResultadoGuardado r = Guardar(venta, -50);
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(r.IdVentaCredito, 0);

  bd::Sentencia p = conexion.Preparar("SELECT * FROM IdsPedidos");
  ASSERT_TRUE(p.Siguiente());
  EXPECT_EQ(p.Entero("ID"), r.IdVentaActual);
  EXPECT_EQ(p.Texto("IdEstatus"), QStringLiteral("2"));
  EXPECT_EQ(p.Texto("NumeroOrden"), QStringLiteral("A125"));
  EXPECT_EQ(p.Texto("Serie"), QStringLiteral("A"));
  EXPECT_EQ(p.Entero("FolioVenta"), 125);
  // The same moment is stored in two forms: year first in Fecha, day first in FechaTermino. Code
  // that reads either column depends on its own form.
  EXPECT_EQ(p.Texto("Fecha"), QStringLiteral("2026-12-14 12:30:05"));
  EXPECT_EQ(p.Texto("FechaTermino"), QStringLiteral("14/12/2026 12:30:05"));
  EXPECT_EQ(p.Entero("IDCliente"), 5);
  EXPECT_EQ(p.Entero("IdVendedor"), 4);
  EXPECT_EQ(p.Entero("IdAlmacen"), 9);
  EXPECT_EQ(p.Real("DescuentoTotal"), 4.5);
  EXPECT_EQ(p.Real("PorcDescuentoGlobal"), 2.0);
  EXPECT_EQ(p.Texto("Pendiente"), QStringLiteral("0"));
  EXPECT_EQ(p.Entero("Enviado"), 0);
  // The order row leaves its total null; the 550 is found in the payment record and in the charge.
  EXPECT_TRUE(p.EsNulo("ImporteTotal"));
  EXPECT_FALSE(p.Siguiente());
  EXPECT_EQ(Texto("SELECT FolioVenta FROM idsInformacionVendedor"), QStringLiteral("126"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), 2);
  // Base and tax, 431.03 and 68.97, add up to 500.00. Multiplying 431.03 by 0.16 gives 68.9648, so
  // the expected figure must not be replaced with that product.
  EXPECT_EQ(Real("SELECT Impuesto FROM IdsImpuestosDetalles WHERE Nombre = 'IVA 16% $'"), 68.97);
  // Each line keeps the taxes it was charged, for its returns.
  bd::Sentencia i = conexion.Preparar(
      "SELECT l.IDPRoducto, i.* FROM idsDetallePedidoImpuesto i JOIN IdsPedidosDetalle l ON l.ID = "
      "i.IdDetallePedido");
  // The sale has two lines but only one tax row, which belongs to product 1.
  ASSERT_TRUE(i.Siguiente());
  EXPECT_EQ(i.Entero("IDPRoducto"), 1);
  EXPECT_EQ(i.Texto("Tipo"), QStringLiteral("Trasladado"));
  EXPECT_EQ(i.Texto("Impuesto"), QStringLiteral("IVA"));
  EXPECT_EQ(i.Texto("TipoFactor"), QStringLiteral("Tasa"));
  EXPECT_EQ(i.Real("TasaOCuota"), 0.16);
  EXPECT_EQ(i.Real("ImpuestoBase"), 431.03);
  EXPECT_EQ(i.Real("Importe"), 68.97);
  EXPECT_FALSE(i.Siguiente());

  bd::Sentencia pago = conexion.Preparar("SELECT * FROM IdsPagosCompras");
  ASSERT_TRUE(pago.Siguiente());
  EXPECT_EQ(pago.Entero("IdPago"), r.IdPagoActual);
  // The payment record holds the total of the sale, not the 600 handed over.
  EXPECT_EQ(pago.Real("TotalPago"), 550.0);
  EXPECT_EQ(pago.Entero("IdPedido"), r.IdVentaActual);
  EXPECT_EQ(pago.Texto("NumeroOrdenPedido"), QStringLiteral("A125"));
  EXPECT_FALSE(pago.Siguiente());

  // A sale leaves one charge, type 'C', and one movement of type 'A' for each payment.
  // TipoPagoCreCon is 2 for this cash sale; the credit cases below expect 1.
  bd::Sentencia c = conexion.Preparar("SELECT * FROM idsMovtosVentas WHERE TipoMovimiento = 'C'");
  ASSERT_TRUE(c.Siguiente());
  EXPECT_EQ(c.Real("ImporteMovimiento"), 550.0);
  EXPECT_EQ(c.Entero("IdVenta"), r.IdVentaActual);
  EXPECT_EQ(c.Texto("Referencia"), QStringLiteral("Monto Total Pedido Nuevo"));
  EXPECT_EQ(c.Texto("NumeroOrdenPedido"), QStringLiteral("A125"));
  EXPECT_EQ(c.Entero("TipoPagoCreCon"), 2);
  EXPECT_EQ(c.Texto("ContienePagoVentaCredito"), QString());
  EXPECT_EQ(c.Texto("ClaveMoneda"), QStringLiteral("MXN"));
  EXPECT_FALSE(c.Siguiente());

  // Ordering by the row id gives the rows in the order of the sale's forms, so cash comes first.
  // Each amount is what was handed over, 500 and not 450: the change is kept apart, on the
  // movement.
  bd::Sentencia d = conexion.Preparar("SELECT * FROM IdsDetallePagosCompras ORDER BY IdDetallePagoCompra");
  ASSERT_TRUE(d.Siguiente());
  EXPECT_EQ(d.Texto("Detalle"), QStringLiteral("Efectivo"));
  EXPECT_EQ(d.Real("Importe"), 500.0);
  EXPECT_EQ(d.Entero("IdPago"), r.IdPagoActual);
  EXPECT_EQ(d.Entero("ReciboTarjeta"), 0);
  EXPECT_EQ(d.Entero("IdMetodoPago"), 1);
  ASSERT_TRUE(d.Siguiente());
  EXPECT_EQ(d.Texto("Detalle"), QStringLiteral("Tarjeta de crédito"));
  EXPECT_EQ(d.Entero("ReciboTarjeta"), 1);
  EXPECT_EQ(d.Entero("IdMetodoPago"), 2);
  EXPECT_FALSE(d.Siguiente());

  bd::Sentencia m =
      conexion.Preparar("SELECT * FROM idsMovtosVentas WHERE Referencia = 'PAGO' ORDER BY IdMovtoVenta");
  ASSERT_TRUE(m.Siguiente());
  EXPECT_EQ(m.Texto("TipoMovimiento"), QStringLiteral("A"));
  EXPECT_EQ(m.Texto("TipoPago"), QStringLiteral("Efectivo"));
  EXPECT_EQ(m.Real("ImporteMovimiento"), 500.0);
  EXPECT_EQ(m.Real("CambioVenta"), 50.0);
  EXPECT_EQ(m.Texto("ReferenciaFormaPago"), QString());
  // The cash row holds a real 0 and the card row a null, so the null checks here and below are
  // needed to tell the two apart.
  EXPECT_EQ(m.Entero("EnviadoWeb"), 0);
  EXPECT_FALSE(m.EsNulo("EnviadoWeb"));
  EXPECT_EQ(m.Entero("IdAlmacen"), 9);
  EXPECT_EQ(m.Entero("IdVenta"), r.IdVentaActual);
  EXPECT_EQ(m.Texto("NumeroOrdenPedido"), QStringLiteral("A125"));
  EXPECT_EQ(m.Texto("FechaMovto"), QStringLiteral("2026-12-14 12:30:05"));
  ASSERT_TRUE(m.Siguiente());
  EXPECT_EQ(m.Texto("TipoPago"), QStringLiteral("Tarjeta de crédito"));
  EXPECT_EQ(m.Texto("ReferenciaFormaPago"), QStringLiteral("A1"));
  EXPECT_EQ(m.Real("CambioVenta"), 0.0);
  EXPECT_TRUE(m.EsNulo("EnviadoWeb"));
  EXPECT_FALSE(m.Siguiente());
}

// Each form keeps its own reference, even when another form's caption
// contains its name.
TEST_F(GuardadoVenta, EachPaymentRowTakesItsOwnReference) {
  // The three amounts, 50 + 100 + 400, make exactly 550, so no change is involved. The debit form
  // gets id 7 so that its stored method differs from the other card's.
  FormaPagoMostrada debito = Tarjeta(QStringLiteral("50"), QStringLiteral("D9"));
  debito.IdFormaPago = 7;
  debito.FormaPago = QStringLiteral("Tarjeta Débito");
  FormaPagoMostrada tarjeta = Tarjeta(QStringLiteral("100"), QString());
  tarjeta.FormaPago = QStringLiteral("Tarjeta");
  tarjeta.UsaReferencia = false;
  const VentaPorCobrar venta = Venta({debito, tarjeta, Efectivo(QStringLiteral("400"))});
  ASSERT_TRUE(Guardar(venta, 0).Correcto);
  EXPECT_EQ(Texto("SELECT ReferenciaFormaPago FROM idsMovtosVentas WHERE TipoPago = 'Tarjeta'"), QString());
  EXPECT_EQ(Texto("SELECT ReferenciaFormaPago FROM idsMovtosVentas WHERE TipoPago = 'Tarjeta Débito'"),
            QStringLiteral("D9"));
  EXPECT_EQ(Contar("SELECT IdMetodoPago FROM IdsDetallePagosCompras WHERE Detalle = 'Tarjeta Débito'"), 7);
}

// An amount typed with more decimals than the company keeps is stored as
// the check counted it.
TEST_F(GuardadoVenta, AnAmountIsStoredCutToTheCompanysDecimals) {
  // 550.004 is cut to 550.00, which is why the balance passed is 0 and no 0.004 is left as change.
  // The detail row and the movement must both hold the cut amount.
  ASSERT_TRUE(Guardar(Venta({Efectivo(QStringLiteral("550.004"))}), 0).Correcto);
  EXPECT_EQ(Real("SELECT Importe FROM IdsDetallePagosCompras"), 550.0);
  EXPECT_EQ(Real("SELECT ImporteMovimiento FROM idsMovtosVentas WHERE Referencia = 'PAGO'"), 550.0);
}

// The order takes the folio the register stores, whatever the label showed,
// and the register moves past it; without global invoicing the invoice
// folio is used.
struct CasoFolio {
  const char* nombre;
  bool facturacionGlobal;
  const char* serie;
  const char* etiqueta;
  const char* folioVentaGuardado;
  const char* numeroOrden;
  const char* folioVentaDespues;
  const char* folioFacturaDespues;
};

class FolioVenta : public GuardadoVenta, public ::testing::WithParamInterface<CasoFolio> {};

TEST_P(FolioVenta, TheOrderTakesTheStoredFolioAndTheRegisterMovesPastIt) {
  const CasoFolio& caso = GetParam();
  // Sets what the register holds apart from what the label shows, so the result tells which of the
  // two was used.
  bd::Sentencia s = conexion.Preparar("UPDATE idsInformacionVendedor SET FolioVenta = :PFolio");
  s.Enlazar("PFolio", QString::fromLatin1(caso.folioVentaGuardado));
  s.Ejecutar();
  VentaPorCobrar venta = Venta({Efectivo(QStringLiteral("550"))});
  venta.Caja.EmpresaActual.FacturacionGlobal = caso.facturacionGlobal;
  venta.Serie = QString::fromLatin1(caso.serie);
  venta.Folio = QString::fromLatin1(caso.etiqueta);
  const ResultadoGuardado r = Guardar(venta, 0);
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(Texto("SELECT NumeroOrden FROM IdsPedidos"), QString::fromLatin1(caso.numeroOrden));
  // The payment movement must carry the same number as the order, also when the folio differs from
  // the one on the label.
  EXPECT_EQ(Texto("SELECT NumeroOrdenPedido FROM idsMovtosVentas WHERE Referencia = 'PAGO'"),
            QString::fromLatin1(caso.numeroOrden));
  EXPECT_EQ(Texto("SELECT FolioVenta FROM idsInformacionVendedor"),
            QString::fromLatin1(caso.folioVentaDespues));
  EXPECT_EQ(Texto("SELECT FolioFactura FROM idsInformacionVendedor"),
            QString::fromLatin1(caso.folioFacturaDespues));
}

// With the label at 125 and the register at 130, the order becomes A130 and the register moves to
// 131. Blanks around the label's series and folio are dropped. Without global invoicing the order
// is F40, the invoice folio goes from 40 to 41 and the sale folio stays at 125, so just one of the
// two counters moves per sale.
INSTANTIATE_TEST_SUITE_P(
    Casos, FolioVenta,
    ::testing::Values(CasoFolio{"ComoLaEtiqueta", true, "A", "125", "125", "A125", "126", "40"},
                      CasoFolio{"LaCajaVaAdelante", true, "A", "125", "130", "A130", "131", "40"},
                      CasoFolio{"EspaciosEnEtiquetas", true, " A ", " 125 ", "125", "A125", "126", "40"},
                      CasoFolio{"SinFacturacionGlobal", false, "F", "40", "125", "F40", "125", "41"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The label is set to 126 by hand for the second sale, matching the folio the register reached
// after the first. Empty UUIDs are left out of the count, so a result of 2 needs both sales to
// have one, and the last check makes sure it parses as a UUID.
TEST_F(GuardadoVenta, TwoSalesGetTwoFoliosAndTheirOwnUuids) {
  VentaPorCobrar venta = Venta({Efectivo(QStringLiteral("550"))});
  ASSERT_TRUE(Guardar(venta, 0).Correcto);
  venta.Folio = QStringLiteral("126");
  ASSERT_TRUE(Guardar(venta, 0).Correcto);
  EXPECT_EQ(Contar("SELECT COUNT(DISTINCT NumeroOrden) FROM IdsPedidos"), 2);
  EXPECT_EQ(Contar("SELECT COUNT(DISTINCT UUIDPedido) FROM IdsPedidos WHERE UUIDPedido <> ''"), 2);
  EXPECT_FALSE(QUuid::fromString(Texto("SELECT UUIDPedido FROM IdsPedidos")).isNull());
}

TEST_F(GuardadoVenta, AMissingPaidStatusStoresTheFixedIdAndAnEmptyTicketWritesNothing) {
  conexion.Ejecutar("DELETE FROM idsEstatusPedido WHERE Estatus = 'PAGADO'");
  // Read after the status row is deleted, so the later comparison shows only what the refused sale
  // did: no row written and no folio used.
  const std::string antes = Huella();
  VentaPorCobrar sinLineas = Venta({Efectivo(QStringLiteral("550"))});
  sinLineas.Lineas.clear();
  const ResultadoGuardado vacio2 = Guardar(sinLineas, 0);
  EXPECT_FALSE(vacio2.Correcto);
  EXPECT_EQ(vacio2.Mensaje, QStringLiteral("No hay datos insertados"));
  EXPECT_EQ(Huella(), antes);
  // This sale has lines but no payment form, so the full 550 is still owed, and it is stored all
  // the same. Its status is 2 even though the 'PAGADO' row is gone.
  EXPECT_TRUE(Guardar(Venta(), 550).Correcto);
  EXPECT_EQ(Texto("SELECT IdEstatus FROM IdsPedidos"), QStringLiteral("2"));
}

// Credit: the charge says so; without a payment now no payment row; with
// one, the payment rows and the sale's id for the next payments.
struct CasoCredito {
  const char* nombre;
  bool aplicarPago;
  int tipoPagoCreCon;
  const char* contienePago;
  int filasPago;
  bool idVentaCredito;
};

class VentaCredito : public GuardadoVenta, public ::testing::WithParamInterface<CasoCredito> {};

// Both cases carry a cash form of 200, but it counts only when AplicarPago is set. Then one
// payment row is written and 550 - 200 = 350 remains owed; otherwise the form is ignored and the
// whole 550 remains. The payment record in IdsPagosCompras is written either way, so its presence
// does not mean that money was received.
TEST_P(VentaCredito, TheChargeAndThePaymentRowsFollowThePaymentCheck) {
  const CasoCredito& caso = GetParam();
  VentaPorCobrar venta = Venta({Efectivo(QStringLiteral("200"))});
  venta.Tipo = TipoPagoVenta::Credito;
  venta.AplicarPago = caso.aplicarPago;
  const ResultadoGuardado r = Guardar(venta, 350);
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPagosCompras"), 1);
  EXPECT_EQ(Contar("SELECT TipoPagoCreCon FROM idsMovtosVentas WHERE TipoMovimiento = 'C'"),
            caso.tipoPagoCreCon);
  EXPECT_EQ(Texto("SELECT ContienePagoVentaCredito FROM idsMovtosVentas WHERE TipoMovimiento = 'C'"),
            QString::fromLatin1(caso.contienePago));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE Referencia = 'PAGO'"), caso.filasPago);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsDetallePagosCompras"), caso.filasPago);
  // The id is handed back only when a payment was made with the sale; without one it is 0, as in a
  // cash sale.
  EXPECT_EQ(r.IdVentaCredito, caso.idVentaCredito ? r.IdVentaActual : 0);
  EXPECT_EQ(almacen.ObtenerSaldoVentaCredito(r.IdVentaActual), caso.aplicarPago ? 350.0 : 550.0);
}

INSTANTIATE_TEST_SUITE_P(Casos, VentaCredito,
                         ::testing::Values(CasoCredito{"SinPago", false, 1, "", 0, false},
                                           CasoCredito{"ConPago", true, 1, "SI", 1, true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Cash rows in pesos and dollars: each at the rate the check used, the
// dollar form as cash in its currency, the change on one row only.
struct CasoMonedas {
  const char* nombre;
  QList<FormaPagoMostrada> formas;
  double saldo;
  // Per stored "PAGO" row, in order: currency, rate, change.
  QList<std::tuple<const char*, double, double>> filas;
};

class PagoMonedas : public GuardadoVenta, public ::testing::WithParamInterface<CasoMonedas> {};

TEST_P(PagoMonedas, EachRowHasItsRateAndTheChangeIsOnOneRow) {
  const CasoMonedas& caso = GetParam();
  VentaPorCobrar venta = Venta(caso.formas);
  // With the total at 330, 20 dollars at 17.50 are 350 pesos and leave 20 as change.
  venta.TotalVenta = 330;
  const ResultadoGuardado r = Guardar(venta, caso.saldo);
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  bd::Sentencia m = conexion.Preparar(
      "SELECT TipoPago, ClaveMoneda, ValorTipoCambio, CambioVenta, MonedaExtranjera FROM idsMovtosVentas "
      "WHERE "
      "Referencia = 'PAGO' ORDER BY IdMovtoVenta");
  for (const auto& [clave, tipo, cambio] : caso.filas) {
    ASSERT_TRUE(m.Siguiente());
    EXPECT_EQ(m.Texto("TipoPago"), QStringLiteral("Efectivo"));
    EXPECT_EQ(m.Texto("ClaveMoneda"), QString::fromLatin1(clave));
    EXPECT_EQ(m.Real("ValorTipoCambio"), tipo);
    EXPECT_EQ(m.Real("CambioVenta"), cambio);
    // The currency's name is stored only for dollar rows; a peso row has an empty text.
    EXPECT_EQ(m.Texto("MonedaExtranjera"), QString::fromLatin1(clave) == "USD" ? "Dolar" : "");
  }
  EXPECT_FALSE(m.Siguiente());
  // The sum runs over all movements, the charge included, so change written twice or on the charge
  // would be caught.
  EXPECT_EQ(Real("SELECT SUM(CambioVenta) FROM idsMovtosVentas"), -caso.saldo);
}

// In the first case the change goes to a peso row although a dollar row comes first, and that row
// takes it even with an amount of 0; the second peso row gets none. With dollar rows only, the
// second of the two takes it. The change is 20 pesos in both cases, not converted to dollars.
INSTANTIATE_TEST_SUITE_P(
    Casos, PagoMonedas,
    ::testing::Values(CasoMonedas{"PesosYDolares",
                                  {pruebas::AlmacenVenta::Dolar("20"), pruebas::AlmacenVenta::Efectivo("0"),
                                   pruebas::AlmacenVenta::Efectivo("100")},
                                  -20,
                                  {{"USD", 17.5, 0}, {"MXN", 1, 20}, {"MXN", 1, 0}}},
                      CasoMonedas{"SoloDolares",
                                  {pruebas::AlmacenVenta::Dolar("10"), pruebas::AlmacenVenta::Dolar("10")},
                                  -20,
                                  {{"USD", 17.5, 0}, {"USD", 17.5, 20}}},
                      // A form in dollars whose name is no currency's is cash all the same.
                      CasoMonedas{"DolaresConOtroNombre",
                                  {[] {
                                    // Starts from the usual dollar form and clears the flag that
                                    // marks a form named after a currency. The stored row must
                                    // still say "Efectivo" and keep the 17.50 rate.
                                    FormaPagoMostrada f = pruebas::AlmacenVenta::Dolar("20");
                                    f.EsFormaMoneda = false;
                                    return f;
                                  }()},
                                  -20,
                                  {{"USD", 17.5, 20}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(GuardadoVenta, ADollarRowWithoutTheRateOfTheCheckIsNotStoredAtOne) {
  // 40 dollars at 17.50 are 700 pesos against a total of 550, hence the balance of -150.
  const VentaPorCobrar venta = Venta({Dolar(QStringLiteral("40"))});
  ValidacionPago validacion = Validacion(venta, -150);
  // The rates are removed between the check and the storing, which is why this test calls
  // GeneraVenta itself instead of Guardar. A missing rate must stop the sale: falling back to 1
  // would book 40 dollars as 40 pesos.
  validacion.TipoCambioFila.clear();
  const std::string antes = Huella();
  const ResultadoGuardado r = almacen.GeneraVenta(venta, validacion);
  EXPECT_FALSE(r.Correcto);
  EXPECT_TRUE(r.Tecnico.contains(QStringLiteral(" Error Insertar Movimiento Venta : ")))
      << r.Tecnico.toStdString();
  EXPECT_EQ(r.Mensaje, QStringLiteral("No se tiene el tipo de cambio con el que se validó el pago en USD"));
  EXPECT_EQ(Huella(), antes);
}

// A failure at any table, or at the folio, leaves the store and the folio
// as they were and logs its step; the cashier reads a sentence, never the
// engine's text. Once the cause is gone the same sale is stored with the
// same folio.
struct CasoFalla {
  const char* nombre;
  const char* disparador;  // empty: none
  // The label's folio and the register's are set separately, because a text that is not a number
  // fails at a different step in each: the label's while inserting the order, the register's while
  // moving the folio.
  const char* folioEtiqueta;
  const char* folioCaja;
  // Compared as the start of the technical text, right after "ErrorPasoVenta", so a case may stop
  // at the step's name or go on with the cause.
  const char* paso;
  const char* cajero = "No se pudo guardar la venta. Intente de nuevo; si se repite, avise a soporte.";
};

class FallaAlGuardar : public GuardadoVenta, public ::testing::WithParamInterface<CasoFalla> {};

// First the sale fails with the store unchanged, then the cause is removed and the same sale is
// stored on the same connection. The second half would fail if the first had left a row, a used
// folio or an open transaction behind.
TEST_P(FallaAlGuardar, NothingIsLeftAndTheRetryTakesTheSameFolio) {
  const CasoFalla& caso = GetParam();
  bd::Sentencia s = conexion.Preparar("UPDATE idsInformacionVendedor SET FolioVenta = :PFolio");
  s.Enlazar("PFolio", QString::fromLatin1(caso.folioCaja));
  s.Ejecutar();
  // An empty text means the case needs no trigger and fails through its folio. The trigger is
  // created before Huella is read, so both readings are taken with it in place.
  if (*caso.disparador) conexion.Ejecutar(caso.disparador);
  const std::string antes = Huella();
  VentaPorCobrar venta = Venta({Efectivo(QStringLiteral("500")), Tarjeta(QStringLiteral("100"), "A1")});
  venta.Folio = QString::fromLatin1(caso.folioEtiqueta);

  const ResultadoGuardado r = Guardar(venta, -50);
  EXPECT_FALSE(r.Correcto);
  EXPECT_TRUE(r.Tecnico.startsWith(QStringLiteral("ErrorPasoVenta") + QString::fromUtf8(caso.paso)))
      << r.Tecnico.toStdString();
  EXPECT_EQ(r.Mensaje, QString::fromUtf8(caso.cajero));
  EXPECT_EQ(Huella(), antes);
  // A transaction left open would carry over into the retry, which uses this same connection.
  EXPECT_FALSE(conexion.EnTransaccion());

  // Every trigger of the cases is named f, and the folio cases have none, hence IF EXISTS. The
  // drop must come before the next statement: in the "Folio" case the trigger would abort that
  // UPDATE too.
  conexion.Ejecutar("DROP TRIGGER IF EXISTS f");
  conexion.Ejecutar("UPDATE idsInformacionVendedor SET FolioVenta = '125'");
  venta.Folio = QStringLiteral("125");
  const ResultadoGuardado otra = Guardar(venta, -50);
  ASSERT_TRUE(otra.Correcto) << otra.Mensaje.toStdString();
  EXPECT_EQ(Texto("SELECT NumeroOrden FROM IdsPedidos"), QStringLiteral("A125"));
  // One charge and two payments. A higher count would mean that movements of the failed attempt
  // had stayed.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas"), 3);
}

// Builds the trigger's SQL at compile time by joining string literals, so each argument must be a
// literal; cuando is a WHEN clause or "". In SQLite, RAISE(ABORT) undoes only the statement that
// fired it and leaves the transaction open, so the rows written earlier disappear only if the code
// under test rolls back. The text 'falla' is what several cases then look for in the technical
// message.
#define FALLA(tabla, momento, cuando) \
  "CREATE TRIGGER f BEFORE " momento " ON " tabla " " cuando " BEGIN SELECT RAISE(ABORT, 'falla'); END"

// Some triggers have a condition so that they fire late: "Lineas" lets product 1 in and fails at
// product 2, and "DetallePago" lets the cash row in and fails at the card, so rows already written
// must be undone as well. "Cargo" and "MovimientoPago" fail in the same table and need the
// condition to be told apart. "Finalizacion" blocks an UPDATE of the order, which comes after its
// INSERT. The cases with their own last text are those where the cashier is told more than the
// general sentence.
INSTANTIATE_TEST_SUITE_P(
    CadaPaso, FallaAlGuardar,
    ::testing::Values(
        CasoFalla{"Pedido", FALLA("IdsPedidos", "INSERT", ""), "125", "125",
                  " Error Insertar Pedido : falla"},
        CasoFalla{"Folio", FALLA("idsInformacionVendedor", "UPDATE", ""), "125", "125",
                  " Error Actualizar Serie y Folio Venta : "},
        CasoFalla{"Lineas", FALLA("IdsPedidosDetalle", "INSERT", "WHEN NEW.IDPRoducto = 2"), "125", "125",
                  " Error Insertar Pedido : Ocurrio un error al guardar",
                  "Ocurrio un error al guardar uno o varios productos de la venta"},
        CasoFalla{"Impuestos", FALLA("IdsImpuestosDetalles", "INSERT", ""), "125", "125",
                  " Error Insertar Pedido : falla"},
        CasoFalla{"ImpuestosLinea", FALLA("idsDetallePedidoImpuesto", "INSERT", ""), "125", "125",
                  " Error Insertar Pedido : Ocurrio un error al guardar",
                  "Ocurrio un error al guardar uno o varios productos de la venta"},
        CasoFalla{"Finalizacion", FALLA("IdsPedidos", "UPDATE", ""), "125", "125",
                  " Error Insertar Pedido : falla"},
        CasoFalla{"RegistroPago", FALLA("IdsPagosCompras", "INSERT", ""), "125", "125",
                  " Error Insertar Encabezado Movimiento Venta : falla"},
        CasoFalla{"Cargo", FALLA("idsMovtosVentas", "INSERT", "WHEN NEW.TipoMovimiento = 'C'"), "125", "125",
                  " Error Insertar Encabezado Movimiento Venta : falla"},
        CasoFalla{"DetallePago", FALLA("IdsDetallePagosCompras", "INSERT", "WHEN NEW.IdMetodoPago = 2"),
                  "125", "125", " Error Insertar Movimiento Venta : falla"},
        CasoFalla{"MovimientoPago", FALLA("idsMovtosVentas", "INSERT", "WHEN NEW.Referencia = 'PAGO'"), "125",
                  "125", " Error Insertar Movimiento Venta : falla"},
        CasoFalla{"EtiquetaNoNumerica", "", "12a", "125",
                  " Error Insertar Pedido : ", "El folio de venta \"12a\" no es un número entero"},
        CasoFalla{"CajaNoNumerica", "", "125", "12a", " Error Actualizar Serie y Folio Venta : ",
                  "El folio de venta \"12a\" de la caja no es un número entero"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A process killed inside the sale's transaction leaves the store as it
// was: the child pauses in a trigger once order, folio, lines, taxes and
// charge are written, and is killed there.
TEST_F(GuardadoVenta, AKilledProcessInsideTheTransactionLeavesTheStoreAsItWas) {
  // SQLite does not look up pausa() when the trigger is created, only when it runs, so the
  // function need not exist on this connection.
  conexion.Ejecutar("CREATE TRIGGER f AFTER INSERT ON IdsDetallePagosCompras BEGIN SELECT pausa(); END");
  const std::string antes = Huella();
  const VentaPorCobrar venta = Venta({Efectivo(QStringLiteral("500")), Tarjeta(QStringLiteral("100"), "A1")});
  // The child opens its own connection to the same file, since a SQLite connection must not be
  // carried into another process. Functions are registered per connection, so registrar has to
  // receive this one before the sale starts; otherwise the trigger would fail instead of pausing.
  // The result of GeneraVenta is not used, because the child is meant to be killed before the call
  // returns.
  ASSERT_TRUE(pruebas::MatarEnPausa([&](const auto& registrar) {
    bd::Conexion propia = bd::Conexion::Abrir(Ruta(), "clave de prueba");
    registrar(propia.Nativa());
    AlmacenCobroBD suyo(propia, QStringLiteral("#,##0.00"));
    suyo.GeneraVenta(venta, Validacion(venta, -50));
  })) << "the child ended before pausing inside the transaction";

  // The child never committed, so SQLite discards its changes and this connection reads the store
  // as it was.
  EXPECT_EQ(Huella(), antes);
  // Dropped before the retry, whose own insert into the payment details would otherwise fire the
  // trigger and call pausa() here.
  conexion.Ejecutar("DROP TRIGGER f");
  const ResultadoGuardado r = Guardar(venta, -50);
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  // Folio 125 is still free, so the killed sale used none, and the register moves to 126 only with
  // this one.
  EXPECT_EQ(Texto("SELECT NumeroOrden FROM IdsPedidos"), QStringLiteral("A125"));
  EXPECT_EQ(Texto("SELECT FolioVenta FROM idsInformacionVendedor"), QStringLiteral("126"));
}

}  // namespace
