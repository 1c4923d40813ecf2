/*
 * Drives the payment state object through new sales, stored credit sales and stored orders, and
 * pins what is owed in the sale's currency and in the company's pesos. The tests open a debt with
 * AbrirVenta, AbrirCredito or AbrirPedido on a CobroEnCurso built over the same peso company, then
 * read the totals and flags back. Some open a second debt on the same object, to show what the
 * later opening replaces and what it keeps. Amounts are compared exactly, with no tolerance, so a
 * change in where rounding happens shows up as a failure.
 */
#include <gtest/gtest.h>

#include "payment/CobroEnCurso.h"

using namespace zarvo;

namespace {

// A company in pesos with two decimals.
ContextoCaja Caja() {
  // Only the currency is set here. The two decimals come from the defaults of ContextoCaja, so the
  // rounded figures below depend on those defaults.
  ContextoCaja caja;
  caja.IdMonedaEmpresa = 1;
  caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
  return caja;
}

// The rate is pesos per dollar: 10 dollars are 175 pesos.
MonedaCobro Dolares() { return {QStringLiteral("USD"), 2, 17.5}; }

}  // namespace

TEST(CobroEnCurso, ASaleWithoutItsOwnCurrencyIsOwedInTheCompanys) {
  struct Caso {
    const char* caso;
    const char* clave;
    int id;
    double tipo;
    const char* claveEsperada;
    int idEsperado;
    double tipoEsperado;
  };
  // The fallback works field by field. With USD and id 0 only the id is taken from the company,
  // while the key and the rate of 17.5 stay. A rate of 0 or less becomes 1, since multiplying by 0
  // would make any debt 0 in pesos.
  const Caso casos[] = {
      {"its own currency and rate", "USD", 2, 17.5, "USD", 2, 17.5},
      {"no key: the company's", "", 0, 0, "MXN", 1, 1},
      {"a key without id keeps the key", "USD", 0, 17.5, "USD", 1, 17.5},
      {"a rate of 0 is 1", "USD", 2, 0, "USD", 2, 1},
      {"a negative rate is 1", "USD", 2, -3, "USD", 2, 1},
  };
  const ContextoCaja caja = Caja();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    const MonedaCobro m = CobroEnCurso::MonedaDeVenta(QString::fromUtf8(c.clave), c.id, c.tipo, caja);
    EXPECT_EQ(m.Clave, QString::fromUtf8(c.claveEsperada));
    EXPECT_EQ(m.Id, c.idEsperado);
    EXPECT_EQ(m.TipoCambio, c.tipoEsperado);
  }
}

TEST(CobroEnCurso, TheLinesDecideZeroAmountsAndAFullDiscount) {
  struct Caso {
    const char* caso;
    QList<LineaCobro> lineas;
    bool importeCero;
    bool descuentoTotal;
  };
  // Each row gives a line's amount, then its discount percentage. Both are judged after rounding
  // to two decimals: 0.004 becomes 0.00 but 0.005 becomes 0.01, and 99.996 becomes 100 while 99.99
  // does not. An empty list must answer false to both, although "every line is 100 % off" would
  // hold trivially for it.
  const Caso casos[] = {
      {"no lines", {}, false, false},
      {"paid lines", {{100, 0}, {50, 10}}, false, false},
      {"a line under half a cent is 0", {{100, 0}, {0.004, 0}}, true, false},
      {"half a cent rounds up to one", {{0.005, 0}}, false, false},
      {"every line 100 % off", {{0, 100}, {0, 100}}, true, true},
      {"a percentage that rounds to 100", {{0, 99.996}}, true, true},
      {"one line not wholly off", {{0, 100}, {10, 99.99}}, true, false},
  };
  const ContextoCaja caja = Caja();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(CobroEnCurso::ExisteDetalleImporteCero(c.lineas, caja), c.importeCero);
    EXPECT_EQ(CobroEnCurso::EsVentaDescuentoTotal(c.lineas), c.descuentoTotal);
    CobroEnCurso cobro(caja);
    // The total is a fixed 10 whatever the lines add up to, so the flags can only come from the
    // lines. They must agree with the static answers above.
    cobro.AbrirVenta(10, Dolares(), c.lineas);
    EXPECT_EQ(cobro.DetalleImporteCero(), c.importeCero);
    EXPECT_EQ(cobro.VentaDescuentoTotal(), c.descuentoTotal);
  }
}

TEST(CobroEnCurso, ATicketsPaymentOwesItsTotalCutInBothCurrencies) {
  const ContextoCaja caja = Caja();
  CobroEnCurso cobro(caja);
  // A stored credit sale paid before leaves nothing behind.
  cobro.AbrirCredito(40, 25, Dolares());
  cobro.MarcarEjecutada();
  cobro.AbrirVenta(10.456, Dolares(), {{10.456, 0}});
  // The total keeps its third decimal and only the balance is cut. Pesos come from the uncut
  // total: starting from 10.46 would give 183.05.
  EXPECT_EQ(cobro.Total(), 10.456);
  EXPECT_EQ(cobro.SaldoPorPagar(), 10.46);
  EXPECT_EQ(cobro.TotalMonedaBase(), 182.98);  // 10.456 * 17.5 = 182.98
  EXPECT_EQ(cobro.IdVentaCredito(), 0);
  EXPECT_EQ(cobro.IdVentaConsultada(), 0);
  EXPECT_FALSE(cobro.Ejecutada());
  const VentaCatalogo catalogo = cobro.ParaCatalogo();
  EXPECT_EQ(catalogo.ClaveMonedaVenta, QStringLiteral("USD"));
  EXPECT_EQ(catalogo.IdMonedaVenta, 2);
  EXPECT_EQ(catalogo.TipoCambioVenta, 17.5);
  EXPECT_EQ(catalogo.TotalVenta, 10.456);
  EXPECT_EQ(catalogo.TotalVentaMonedaBase, 182.98);
}

TEST(CobroEnCurso, TheAmountOwedNowFollowsTheCashiersChoices) {
  const ContextoCaja caja = Caja();
  CobroEnCurso cobro(caja);
  cobro.AbrirVenta(100, MonedaCobro{QStringLiteral("MXN"), 1, 1}, {{100, 0}});
  // "Aplicar Pago" off: a credit sale with nothing paid now.
  cobro.AplicarPago(false);
  EXPECT_EQ(cobro.SaldoPorPagar(), 0);
  cobro.AplicarPago(true);
  EXPECT_EQ(cobro.SaldoPorPagar(), 100);
  // The check left a change; another sale type owes the total again.
  cobro.EstablecerSaldo(-20);
  // A negative balance is change due to the customer and is kept as it is, not raised to 0.
  EXPECT_EQ(cobro.SaldoPorPagar(), -20);
  cobro.ReiniciarSaldo();
  EXPECT_EQ(cobro.SaldoPorPagar(), 100);
  // A credit sale stored with a balance: the balance is owed next.
  cobro.ContinuarCredito(60, 60, 77);
  // The balance left replaces the original total of 100, so a later reset of the balance would
  // start from 60.
  EXPECT_EQ(cobro.Total(), 60);
  EXPECT_EQ(cobro.TotalMonedaBase(), 60);
  EXPECT_EQ(cobro.SaldoPorPagar(), 60);
  EXPECT_EQ(cobro.IdVentaCredito(), 77);
  // Paid: the credit sale is done, the paid sale waits to leave the screen.
  cobro.MarcarPagada();
  EXPECT_TRUE(cobro.Ejecutada());
  EXPECT_EQ(cobro.IdVentaCredito(), 0);
  cobro.Terminar();
  EXPECT_FALSE(cobro.Ejecutada());
}

TEST(CobroEnCurso, AStoredCreditSaleOwesItsBalanceInItsCurrency) {
  const ContextoCaja caja = Caja();
  CobroEnCurso cobro(caja);
  cobro.AbrirVenta(100, MonedaCobro{QStringLiteral("MXN"), 1, 1}, {{0, 100}});
  // Establishes that the flag was set, so that finding it false further down proves AbrirCredito
  // cleared it.
  ASSERT_TRUE(cobro.VentaDescuentoTotal());
  cobro.AbrirCredito(31, 12.345, Dolares());
  EXPECT_EQ(cobro.IdVentaCredito(), 31);
  EXPECT_EQ(cobro.IdVentaConsultada(), 31);
  EXPECT_FALSE(cobro.VentaDescuentoTotal());
  EXPECT_EQ(cobro.Total(), 12.345);
  // Not cut to the dollar cent: owed back at the sale's rate it is the
  // pesos left, 216.04 (12.35 dollars would be 216.13).
  EXPECT_EQ(cobro.SaldoPorPagar(), 12.345);
  EXPECT_EQ(cobro.Moneda().Clave, QStringLiteral("USD"));
  EXPECT_EQ(cobro.TotalMonedaBase(), 216.04);  // 12.345 * 17.5 = 216.0375

  // Its order not found: the balance is taken, currency and amount owed stay.
  cobro.AbrirCredito(32, 50, std::nullopt);
  EXPECT_EQ(cobro.IdVentaCredito(), 32);
  // On this path the total is the new 50 while the balance and the peso total still belong to sale
  // 31, so the three must not be assumed to agree.
  EXPECT_EQ(cobro.Total(), 50);
  EXPECT_EQ(cobro.Moneda().Clave, QStringLiteral("USD"));
  EXPECT_EQ(cobro.SaldoPorPagar(), 12.345);
  EXPECT_EQ(cobro.TotalMonedaBase(), 216.04);
}

TEST(CobroEnCurso, AStoredOrderOwesItsBalanceInTheBaseCurrency) {
  struct Caso {
    const char* caso;
    double total, saldo, tipo;
    double saldoBase;
    double pagadoBase;  // paid in the base currency
    double saldoVenta;  // what is left, back in the sale's currency
  };
  const Caso casos[] = {
      {"pesos, nothing paid", 100, 100, 1, 100, 30, 70},
      {"dollars, nothing paid", 10, 10, 17.5, 175, 100, 4.29},
      {"dollars, part paid", 10, 4, 17.5, 70, 70, 0},
      {"no rate stored: 1", 10, 10, 0, 10, 5, 5},
  };
  const ContextoCaja caja = Caja();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    CobroEnCurso cobro(caja);
    cobro.AbrirPedido(c.total, c.saldo, CobroEnCurso::MonedaDeVenta(QStringLiteral("USD"), 2, c.tipo, caja));
    // Unlike a new sale or a credit sale, an order is owed in pesos: 4 dollars left at 17.5 are
    // 70.
    EXPECT_EQ(cobro.SaldoPorPagar(), c.saldoBase);
    // MonedaVenta turns pesos back into the sale's currency and rounds. For the second row, 175 -
    // 100 = 75, and 75 / 17.5 = 4.2857 gives 4.29.
    EXPECT_EQ(cobro.MonedaVenta(c.saldoBase - c.pagadoBase), c.saldoVenta);
  }
}
