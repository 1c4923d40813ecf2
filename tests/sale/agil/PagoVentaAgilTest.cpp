// Paying the quick sale: the module's currencies and forms, what it counts
// as captured, and one transaction for the charge, the payments and the
// paid status.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "TiendaAgil.h"
#include "core/modules/LNControl.h"
#include "register/EfectivoCaja.h"
#include "register/corte/CifrasCorte.h"
#include "register/corte/LecturasCorte.h"
#include "sale/agil/PagoVentaAgil.h"

using namespace zarvo;
using namespace zarvo::prueba;

namespace {

// A sale of 100 pesos on screen; the register takes cash, a card that asks
// for a reference and vouchers.
class PagoAgil : public TiendaAgil {
 protected:
  PagoAgil() {
    conexion.Ejecutar(
        "INSERT INTO IdsFormasPago (ID, Descripcion, UsaReferencia) VALUES (1, 'Efectivo', 0), "
        "(2, 'Tarjeta de crédito', 1), (3, 'Vales', 0)");
    conexion.Ejecutar(
        "INSERT INTO idsFormasPagoPorCaja (IdCajaFormaPago, IdCaja, IdFormaPago, FormaPago, ClaveSAT) VALUES "
        "(1, 3, 1, 'Efectivo', '01'), (2, 3, 2, 'Tarjeta de crédito', '04'), (3, 3, 3, 'Vales', '08')");
    EXPECT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
    pedido = agil->Pedido();
    captura.Monedas = ObtenerMonedasCobroPorIdEmpresa(conexion, 1);
    EXPECT_FALSE(CalcularImportesMonedasVenta(pedido, captura.Monedas, tipos, caja.FormatoNumero));
    captura.Formas =
        ObtenerFormasPagoPorCajaParaVentaAgil(conexion, 3, captura.Monedas, QStringLiteral("MXN"));
  }

  void Moneda(const QString& clave) {
    for (int i = 0; i < captura.Monedas.size(); ++i)
      if (captura.Monedas[i].Moneda.Clave == clave) captura.MonedaSeleccionada = i;
  }
  TFormaPagoAgil& Tarjeta() { return captura.Formas[0]; }
  TRespuesta Pagar() {
    return PagarVentaAgil(conexion, pedido, captura, caja, QDateTime(QDate(2026, 12, 14), QTime(9, 20)));
  }
  // Cash in pesos; the sale on screen then holds the order as stored.
  TRespuesta PagarPesos(const char* pesos) {
    Moneda(QStringLiteral("MXN"));
    captura.Efectivo = QString::fromUtf8(pesos);
    const TRespuesta r = Pagar();
    agil->PedidoPagado(pedido);
    return r;
  }

  TPedido pedido;
  CapturaPagoAgil captura;
};

TEST_F(PagoAgil, CurrenciesNewestFirstWithWhatIsLeftInEach) {
  ASSERT_EQ(captura.Monedas.size(), 2);
  const TDatosMonedaVenta& dolar = captura.Monedas[0];
  EXPECT_EQ(dolar.Moneda.Clave, QStringLiteral("USD"));
  EXPECT_DOUBLE_EQ(dolar.ValorTipoCambio, 17.5);
  // 5.71 dollars are 99.93 pesos at 17.50, short of the 100: the module
  // proposes what covers them, and what it brings over is change.
  EXPECT_DOUBLE_EQ(dolar.ImporteAPagar, 5.72);
  EXPECT_DOUBLE_EQ(captura.Monedas[1].ImporteAPagar, 100);
  EXPECT_EQ(IndiceMonedaBase(captura.Monedas, QStringLiteral("MXN")), 1);

  tipos.hoy.clear();
  const std::optional<TMoneda> sinTipo =
      CalcularImportesMonedasVenta(pedido, captura.Monedas, tipos, caja.FormatoNumero);
  ASSERT_TRUE(sinTipo);
  EXPECT_EQ(sinTipo->Clave, QStringLiteral("USD"));
}

TEST_F(PagoAgil, FormsButCashAndThoseNamedByACurrencysExactKey) {
  conexion.Ejecutar(
      "INSERT INTO IdsFormasPago (ID, Descripcion, UsaReferencia) VALUES (4, 'Dólares', 0), (5, 'Cheque US', "
      "1), "
      "(6, 'Transferencia', 0)");
  conexion.Ejecutar(
      "INSERT INTO idsFormasPagoPorCaja (IdCajaFormaPago, IdCaja, IdFormaPago, FormaPago, ClaveSAT) VALUES "
      "(4, 3, 4, 'Dólares', 'USD'), (5, 3, 5, 'Cheque US', 'US'), (6, 3, 6, 'Transferencia', ''), "
      "(7, 4, 6, 'Transferencia', '03')");
  const AFormaPagoAgil formas =
      ObtenerFormasPagoPorCajaParaVentaAgil(conexion, 3, captura.Monedas, QStringLiteral("MXN"));
  QStringList nombres;
  for (const TFormaPagoAgil& f : formas) nombres.append(f.FormaPago);
  EXPECT_EQ(nombres, (QStringList{QStringLiteral("Tarjeta de crédito"), QStringLiteral("Vales"),
                                  QStringLiteral("Cheque US"), QStringLiteral("Transferencia")}));
  EXPECT_TRUE(formas[0].UsaReferencia);
  EXPECT_FALSE(formas[1].UsaReferencia);
  EXPECT_EQ(formas[0].ClaveMoneda, QStringLiteral("MXN"));
  EXPECT_DOUBLE_EQ(formas[0].ValorTipoCambio, 1);
}

TEST_F(PagoAgil, AFormWithoutAKeyIsOffered) {
  // Rows stored before the key column existed have none.
  conexion.Ejecutar(
      "INSERT INTO IdsFormasPago (ID, Descripcion, UsaReferencia) VALUES (4, 'Crédito de la casa', 0)");
  conexion.Ejecutar(
      "INSERT INTO idsFormasPagoPorCaja (IdCajaFormaPago, IdCaja, IdFormaPago, FormaPago, ClaveSAT) VALUES "
      "(4, 3, 4, 'Crédito de la casa', NULL)");
  const AFormaPagoAgil formas =
      ObtenerFormasPagoPorCajaParaVentaAgil(conexion, 3, captura.Monedas, QStringLiteral("MXN"));
  ASSERT_EQ(formas.size(), 3);
  EXPECT_EQ(formas[2].FormaPago, QStringLiteral("Crédito de la casa"));
}

struct CasoSuma {
  const char* nombre;
  const char* efectivo;
  const char* moneda;
  double vales;
  bool valido;
  const char* base;
  const char* extranjera;
};

class SumaPago : public PagoAgil, public ::testing::WithParamInterface<CasoSuma> {};

TEST_P(SumaPago, CapturedInBaseAndInTheChosenForeignCurrency) {
  const CasoSuma& c = GetParam();
  Moneda(QString::fromUtf8(c.moneda));
  captura.Efectivo = QString::fromUtf8(c.efectivo);
  captura.Formas[1].Importe = c.vales;
  const SumaPagoAgil suma = SumaFormasPago(captura, QStringLiteral("MXN"), caja);
  EXPECT_EQ(suma.Valido, c.valido);
  EXPECT_EQ(suma.TextoMonedaBase, QString::fromUtf8(c.base));
  EXPECT_EQ(suma.TextoMonedaExtranjera, QString::fromUtf8(c.extranjera));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SumaPago,
    ::testing::Values(CasoSuma{"DolaresPropuestos", "5.72", "USD", 0, true, "$100.10", "$5.72"},
                      CasoSuma{"UnCentavoMenos", "5.71", "USD", 0, true, "$99.93", "$5.71"},
                      CasoSuma{"PesosYVales", "80", "MXN", 20, true, "$100.00", ""},
                      CasoSuma{"Vacio", "", "MXN", 0, true, "$0.00", ""},
                      CasoSuma{"DosPuntos", "1.2.3", "MXN", 0, false, "$0.00", ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ImporteAgil, OnlyDigitsWithOnePointAreAnAmount) {
  EXPECT_EQ(LeerImporteAgil(QStringLiteral("12.50")), 12.5);
  EXPECT_EQ(LeerImporteAgil(QStringLiteral(".5")), 0.5);
  EXPECT_EQ(LeerImporteAgil(QString()), 0.0);
  // Read as the ticket page's payment reads them.
  EXPECT_EQ(LeerImporteAgil(QStringLiteral("5.")), 5.0);
  EXPECT_EQ(LeerImporteAgil(QStringLiteral(" 12 ")), 12.0);
  EXPECT_EQ(LeerImporteAgil(QStringLiteral("  ")), 0.0);
  for (const char* texto : {"1.2.3", "abc", "-1", "1,000", ".", "1e3", "1 0"})
    EXPECT_FALSE(LeerImporteAgil(QString::fromUtf8(texto))) << texto;
}

// One payment from the module; what the store holds afterwards.
struct CasoPago {
  const char* nombre;
  const char* efectivo;
  const char* moneda;
  double tarjeta;
  const char* referencia;
  int idRespuesta;
  const char* mensajeOCambio;  // the refusal's message, or the change
  double saldo;                // the order's balance afterwards
  int abonos;                  // "A" rows written
};

class Pago : public PagoAgil, public ::testing::WithParamInterface<CasoPago> {};

TEST_P(Pago, ChecksFirstThenChargePaymentsAndStatusTogether) {
  const CasoPago& c = GetParam();
  Moneda(QString::fromUtf8(c.moneda));
  captura.Efectivo = QString::fromUtf8(c.efectivo);
  Tarjeta().Importe = c.tarjeta;
  Tarjeta().Referencia = QString::fromUtf8(c.referencia);
  const TRespuesta r = Pagar();
  EXPECT_EQ(r.IdRespuesta, c.idRespuesta);
  EXPECT_EQ(c.idRespuesta == 0 ? r.ValorRespuesta : r.MensajeRespuesta, QString::fromUtf8(c.mensajeOCambio));
  const bool pagado = c.idRespuesta == 0;
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE TipoMovimiento = 'C'"), pagado ? 1 : 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE TipoMovimiento = 'A'"), c.abonos);
  // Paid in part the sale stays open, owing its balance.
  EXPECT_EQ(Texto("SELECT IdEstatus FROM IdsPedidos"),
            pagado && c.saldo == 0 ? QStringLiteral("2") : QStringLiteral("1"));
  EXPECT_DOUBLE_EQ(Real("SELECT Saldo FROM IdsPedidos"), c.saldo);
  EXPECT_DOUBLE_EQ(pedido.Saldo, c.saldo);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE CambioVenta > 0"),
            pagado && r.ValorRespuesta != QStringLiteral("0.00") ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Pago,
    ::testing::Values(
        CasoPago{"TarjetaSinReferencia", "50", "MXN", 50, "", -1,
                 "La Referencia de los pagos: Tarjeta de crédito es obligatoria.", 100, 0},
        CasoPago{"SinImporte", "", "MXN", 0, "", -1, "El importe imgresado debe ser mayor a 0", 100, 0},
        CasoPago{"TarjetaDeMas", "", "MXN", 150, "R-1", -1,
                 "El pago no puede ser efectuado. No se puede dar cambio del pago con otro método que no sea "
                 "efectivo.",
                 100, 0},
        CasoPago{"DosPuntos", "1.2.3", "MXN", 0, "", -1, "La cadena de entrada no tiene el formato correcto.",
                 100, 0},
        CasoPago{"EfectivoConCambio", "120", "MXN", 0, "", 0, "20.00", 0, 1},
        // A cent short of what covers it leaves the rest owing, as pesos do.
        CasoPago{"DolaresUnCentavoCortos", "5.71", "USD", 0, "", 0, "0.00", 0.07, 1},
        CasoPago{"DolaresPropuestos", "5.72", "USD", 0, "", 0, "0.10", 0, 1},
        CasoPago{"TarjetaYDolares", "2.86", "USD", 50, "R-1", 0, "0.05", 0, 2},
        CasoPago{"Parcial", "30", "MXN", 0, "", 0, "0.00", 70, 1}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A dollar customer's sale: 100 pesos are 5.71 dollars at 17.50; what is
// paid is counted in pesos, the balance stays in dollars.
struct CasoPagoDolares {
  const char* nombre;
  const char* efectivo;
  const char* moneda;
  double tarjeta;
  int idRespuesta;
  const char* mensajeOCambio;
  double saldo;  // in dollars
};

class PagoDolares : public PagoAgil, public ::testing::WithParamInterface<CasoPagoDolares> {
 protected:
  PagoDolares() {
    agil->EstablecerCliente(ClienteDolares(), Dolar());
    EXPECT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
    pedido = agil->Pedido();
    captura.Monedas = ObtenerMonedasCobroPorIdEmpresa(conexion, 1);
    EXPECT_FALSE(CalcularImportesMonedasVenta(pedido, captura.Monedas, tipos, caja.FormatoNumero));
  }
};

TEST_P(PagoDolares, CountsThePaymentInPesosAndKeepsTheBalanceInDollars) {
  ASSERT_DOUBLE_EQ(pedido.ImporteTotal, 5.71);
  ASSERT_EQ(pedido.ClaveMoneda, QStringLiteral("USD"));
  const CasoPagoDolares& c = GetParam();
  Moneda(QString::fromUtf8(c.moneda));
  captura.Efectivo = QString::fromUtf8(c.efectivo);
  Tarjeta().Importe = c.tarjeta;
  Tarjeta().Referencia = QStringLiteral("R-1");
  const TRespuesta r = Pagar();
  EXPECT_EQ(r.IdRespuesta, c.idRespuesta);
  EXPECT_EQ(c.idRespuesta == 0 ? r.ValorRespuesta : r.MensajeRespuesta, QString::fromUtf8(c.mensajeOCambio));
  EXPECT_DOUBLE_EQ(pedido.Saldo, c.saldo);
  EXPECT_DOUBLE_EQ(Real("SELECT Saldo FROM IdsPedidos WHERE ClaveMoneda = 'USD'"), c.saldo);
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteTotal FROM IdsPedidos WHERE ClaveMoneda = 'USD'"), 5.71);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PagoDolares,
    ::testing::Values(
        CasoPagoDolares{"PesosExactos", "99.93", "MXN", 0, 0, "0.00", 0},
        CasoPagoDolares{"CienPesos", "100", "MXN", 0, 0, "0.07", 0},
        CasoPagoDolares{"DolaresExactos", "5.71", "USD", 0, 0, "0.00", 0},
        // Kept uncut, so that the 49.93 pesos left are asked for again to the cent.
        CasoPagoDolares{"ParcialEnPesos", "50", "MXN", 0, 0, "0.00", 49.93 / 17.5},
        CasoPagoDolares{"TarjetaPorTodo", "", "MXN", 99.93, 0, "0.00", 0},
        CasoPagoDolares{"TarjetaDeMas", "", "MXN", 100, -1,
                        "El pago no puede ser efectuado. No se puede dar cambio del pago con otro método que "
                        "no sea efectivo.",
                        5.71}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(PagoAgil, ASettledSaleIsNotPaidAgain) {
  Moneda(QStringLiteral("MXN"));
  captura.Efectivo = QStringLiteral("100");
  ASSERT_EQ(Pagar().IdRespuesta, 0);
  const TRespuesta r = Pagar();
  EXPECT_EQ(r.IdRespuesta, -1);
  EXPECT_EQ(r.MensajeRespuesta, kVentaPagadaAgil);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE TipoMovimiento = 'A'"), 1);
  EXPECT_DOUBLE_EQ(pedido.Saldo, 0);
}

TEST_F(PagoAgil, AForeignCashRowKeepsTheAmountInItsCurrencyWithItsRateAndTheChange) {
  Moneda(QStringLiteral("USD"));
  captura.Efectivo = QStringLiteral("6");
  ASSERT_EQ(Pagar().IdRespuesta, 0);
  bd::Sentencia s = conexion.Preparar("SELECT * FROM idsMovtosVentas WHERE TipoMovimiento = 'A'");
  ASSERT_TRUE(s.Siguiente());
  EXPECT_EQ(s.Texto("TipoPago"), QStringLiteral("Efectivo"));
  EXPECT_DOUBLE_EQ(s.Real("ImporteMovimiento"), 6);
  EXPECT_EQ(s.Texto("ClaveMoneda"), QStringLiteral("USD"));
  EXPECT_DOUBLE_EQ(s.Real("ValorTipoCambio"), 17.5);
  EXPECT_EQ(s.Texto("MonedaExtranjera"), QStringLiteral("Dólar"));
  EXPECT_DOUBLE_EQ(s.Real("CambioVenta"), 5);
  EXPECT_EQ(s.Texto("NumeroOrdenPedido"), QStringLiteral("A125"));
  EXPECT_EQ(s.Entero("IdAlmacen"), 9);
  EXPECT_EQ(s.Texto("Referencia"), QStringLiteral("PAGO"));
  EXPECT_FALSE(s.Siguiente());
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteMovimiento FROM idsMovtosVentas WHERE TipoMovimiento = 'C'"), 100);
}

TEST_F(PagoAgil, AFailingStatusUpdateWritesNothing) {
  conexion.Ejecutar(
      "CREATE TRIGGER sinPago BEFORE UPDATE OF IdEstatus ON IdsPedidos BEGIN SELECT RAISE(ABORT, 'x'); END");
  captura.Efectivo = QStringLiteral("100");
  Moneda(QStringLiteral("MXN"));
  const TRespuesta r = Pagar();
  EXPECT_EQ(r.IdRespuesta, -1);
  EXPECT_EQ(r.MensajeRespuesta, kErrorPagoAgil);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas"), 0);
  EXPECT_EQ(pedido.IdEstatus, 1);
  EXPECT_DOUBLE_EQ(pedido.Saldo, 100);
}

TEST_F(PagoAgil, ASecondPaymentWritesNoSecondCharge) {
  Moneda(QStringLiteral("MXN"));
  captura.Efectivo = QStringLiteral("30");
  ASSERT_EQ(Pagar().IdRespuesta, 0);
  captura.Efectivo = QStringLiteral("70");
  ASSERT_EQ(Pagar().IdRespuesta, 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE TipoMovimiento = 'C'"), 1);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE TipoMovimiento = 'A'"), 2);
  EXPECT_DOUBLE_EQ(pedido.Saldo, 0);
}

// Payments made one after the other from the module, each on the amounts
// the module shows again after the one before: what the sale owes between
// them and how it ends. The sale is 100 pesos, or 5.71 dollars for the
// dollar customer (99.93 pesos at 17.50).
struct Abono {
  const char* efectivo;
  const char* moneda;
};
struct CasoAbonos {
  const char* nombre;
  bool clienteDolares;
  std::vector<Abono> abonos;
  std::vector<double> restaPesos;  // what the module asks in pesos after each payment but the last
  const char* cambio;              // of the last payment
  double saldo;                    // in the sale's currency, at the end
};

class Abonos : public PagoAgil, public ::testing::WithParamInterface<CasoAbonos> {};

TEST_P(Abonos, ASaleEndsPaidInFullOrOpenOwingWhatRemains) {
  const CasoAbonos& c = GetParam();
  if (c.clienteDolares) {
    agil->EstablecerCliente(ClienteDolares(), Dolar());
    ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
    pedido = agil->Pedido();
  }
  const int idPedido = pedido.IdPedido;
  const auto enTienda = [&](const char* columna) {
    bd::Sentencia s = conexion.Preparar(QByteArray("SELECT ") + columna + " FROM IdsPedidos WHERE ID = :PID");
    s.Enlazar("PID", idPedido);
    return s.Siguiente() ? s.TextoEn(0) : QString();
  };
  TRespuesta r;
  for (std::size_t i = 0; i < c.abonos.size(); ++i) {
    SCOPED_TRACE(i);
    // The module opens again on what the sale owes now.
    captura.Monedas = ObtenerMonedasCobroPorIdEmpresa(conexion, 1);
    ASSERT_FALSE(CalcularImportesMonedasVenta(pedido, captura.Monedas, tipos, caja.FormatoNumero));
    if (i > 0) {
      EXPECT_DOUBLE_EQ(
          captura.Monedas[IndiceMonedaBase(captura.Monedas, QStringLiteral("MXN"))].ImporteAPagar,
          c.restaPesos[i - 1]);
    }
    Moneda(QString::fromUtf8(c.abonos[i].moneda));
    captura.Efectivo = QString::fromUtf8(c.abonos[i].efectivo);
    r = Pagar();
    ASSERT_EQ(r.IdRespuesta, 0) << r.MensajeRespuesta.toStdString();
    const bool ultimo = i + 1 == c.abonos.size();
    if (!ultimo) {
      // Owing: open, no change, waiting for no upload.
      EXPECT_EQ(r.ValorRespuesta, QStringLiteral("0.00"));
      EXPECT_EQ(pedido.IdEstatus, 1);
      EXPECT_EQ(enTienda("IdEstatus"), QStringLiteral("1"));
      EXPECT_GT(pedido.Saldo, 0);
      EXPECT_FALSE(VentaEsperaEnvio(conexion, idPedido));
    }
  }
  EXPECT_EQ(r.ValorRespuesta, QString::fromUtf8(c.cambio));
  const bool pagada = c.saldo == 0;
  EXPECT_EQ(pedido.IdEstatus, pagada ? 2 : 1);
  EXPECT_EQ(enTienda("IdEstatus"), pagada ? QStringLiteral("2") : QStringLiteral("1"));
  EXPECT_NEAR(pedido.Saldo, c.saldo, 1e-9);
  EXPECT_NEAR(enTienda("Saldo").toDouble(), c.saldo, 1e-9);
  EXPECT_EQ(VentaEsperaEnvio(conexion, idPedido), pagada);
  // One charge, whatever the number of payments; one row per payment.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE TipoMovimiento = 'C'"), 1);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE TipoMovimiento = 'A'"), int(c.abonos.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Abonos,
    ::testing::Values(
        CasoAbonos{"Corto", false, {{"30", "MXN"}}, {}, "0.00", 70},
        CasoAbonos{"Exacto", false, {{"100", "MXN"}}, {}, "0.00", 0},
        CasoAbonos{"DeMas", false, {{"120", "MXN"}}, {}, "20.00", 0},
        CasoAbonos{"DosParciales", false, {{"30", "MXN"}, {"70", "MXN"}}, {70}, "0.00", 0},
        CasoAbonos{
            "TresConCambio", false, {{"1", "MXN"}, {"9", "MXN"}, {"100", "MXN"}}, {99, 90}, "10.00", 0},
        CasoAbonos{"ParcialYCorto", false, {{"30", "MXN"}, {"20", "MXN"}}, {70}, "0.00", 50},
        // 50 pesos left are 2.86 dollars; paying them exactly settles the 50,
        // and the 0.05 they bring over it at 17.50 is handed back.
        CasoAbonos{"PesosYDolaresExactos", false, {{"50", "MXN"}, {"2.86", "USD"}}, {50}, "0.05", 0},
        CasoAbonos{"DolaresYPesos", false, {{"2", "USD"}, {"65", "MXN"}}, {65}, "0.00", 0},
        // The dollar customer's balance is asked for again to the cent.
        CasoAbonos{"ClienteDolaresDosParciales", true, {{"50", "MXN"}, {"49.93", "MXN"}}, {49.93}, "0.00", 0},
        // 49.93 pesos take 2.86 dollars (2.85 are 49.88): the proposal settles
        // them with 0.12 back; 2.85 leave 0.05 pesos owing, kept in dollars.
        CasoAbonos{
            "ClienteDolaresParcialYDolares", true, {{"50", "MXN"}, {"2.86", "USD"}}, {49.93}, "0.12", 0},
        CasoAbonos{"ClienteDolaresParcialYDolaresCortos",
                   true,
                   {{"50", "MXN"}, {"2.85", "USD"}},
                   {49.93},
                   "0.00",
                   0.05 / 17.5}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Paid in part, the sale keeps what it was charged until it is paid or
// cancelled; held and taken up again it owes the same.
TEST_F(PagoAgil, APartPaidSaleKeepsItsLinesAndIsTakenUpOwingItsBalance) {
  ASSERT_EQ(PagarPesos("30").IdRespuesta, 0);
  EXPECT_TRUE(agil->PagadaEnParte());
  EXPECT_EQ(agil->TextoSaldo(), QStringLiteral("Resta $70.00 MXN"));
  EXPECT_TRUE(agil->PuedePagar());
  const int idDetalle = agil->Detalle().first().Linea.IdDetalleLocal;

  const ResultadoAgil escaneo = Escanear(QStringLiteral("750100"));
  EXPECT_EQ(escaneo.estado, ResultadoAgil::Estado::Rechazado);
  EXPECT_EQ(escaneo.Mensaje, kVentaConPagoAgil);
  EXPECT_FALSE(agil->AbrirValor(ValorAgil::DescuentoGlobal, 0));
  EXPECT_EQ(agil->AceptarValor(ValorAgil::PrecioProducto, QStringLiteral("1"), idDetalle, true).Mensaje,
            kVentaConPagoAgil);
  EXPECT_EQ(agil->EliminarProductoVentaAgil(idDetalle).MensajeRespuesta, kVentaConPagoAgil);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), 1);
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteTotal FROM IdsPedidos"), 100);

  // Held, then found among the open sales and taken up.
  agil->LimpiarVentaAgil();
  ASSERT_EQ(agil->CargarVentaAgil(pedido.IdPedido).IdRespuesta, 0);
  EXPECT_TRUE(agil->PagadaEnParte());
  EXPECT_DOUBLE_EQ(agil->Pedido().ImporteTotal, 100);
  EXPECT_DOUBLE_EQ(agil->Pedido().Saldo, 70);
  pedido = agil->Pedido();
  captura.Monedas = ObtenerMonedasCobroPorIdEmpresa(conexion, 1);
  ASSERT_FALSE(CalcularImportesMonedasVenta(pedido, captura.Monedas, tipos, caja.FormatoNumero));
  EXPECT_DOUBLE_EQ(captura.Monedas[IndiceMonedaBase(captura.Monedas, QStringLiteral("MXN"))].ImporteAPagar,
                   70);
  ASSERT_EQ(PagarPesos("70").IdRespuesta, 0);
  EXPECT_EQ(Texto("SELECT IdEstatus FROM IdsPedidos"), QStringLiteral("2"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE TipoMovimiento = 'C'"), 1);
}

// Cancelled, what was paid goes back: the payment is reversed.
TEST_F(PagoAgil, CancellingAPartPaidSaleReversesWhatWasPaid) {
  ASSERT_EQ(PagarPesos("30").IdRespuesta, 0);
  ASSERT_EQ(agil->CancelarVentaAgil().IdRespuesta, 0);
  EXPECT_EQ(Texto("SELECT IdEstatus FROM IdsPedidos"), QStringLiteral("3"));
  EXPECT_EQ(Texto("SELECT group_concat(TipoPago || '|' || ImporteMovimiento) FROM idsMovtosVentas WHERE "
                  "Referencia = 'CANCELACION'"),
            QStringLiteral("Efectivo|30.0"));
}

// Payments short of the 100 pesos, then the sale cancelled: the question
// and the answer name the money the cashier hands back, by form and
// currency (the cut takes only the cash out of the drawer).
struct Pago1 {
  const char* moneda;  // cash in it; "Tarjeta": 25 pesos by card
  const char* importe;
};
struct CasoDevolucion {
  const char* nombre;
  std::vector<Pago1> pagos;
  const char* pagado;  // empty: nothing paid, nothing to hand back
};

void PrintTo(const CasoDevolucion& c, std::ostream* os) { *os << c.nombre; }

class Devolucion : public PagoAgil, public ::testing::WithParamInterface<CasoDevolucion> {};

TEST_P(Devolucion, TheCancelNamesWhatWasPaidInEachCurrency) {
  const CasoDevolucion& c = GetParam();
  for (const Pago1& p : c.pagos) {
    captura.Monedas = ObtenerMonedasCobroPorIdEmpresa(conexion, 1);
    ASSERT_FALSE(CalcularImportesMonedasVenta(pedido, captura.Monedas, tipos, caja.FormatoNumero));
    Moneda(QStringLiteral("MXN"));
    captura.Efectivo = QStringLiteral("0");
    Tarjeta().Importe = 0;
    if (QByteArray(p.moneda) == "Tarjeta") {
      Tarjeta().Importe = QString::fromUtf8(p.importe).toDouble();
      Tarjeta().Referencia = QStringLiteral("4321");
    } else {
      Moneda(QString::fromUtf8(p.moneda));
      captura.Efectivo = QString::fromUtf8(p.importe);
    }
    const TRespuesta r = Pagar();
    ASSERT_EQ(r.IdRespuesta, 0) << r.MensajeRespuesta.toStdString();
    ASSERT_GT(pedido.Saldo, 0);
    agil->PedidoPagado(pedido);
  }
  const QString pagado = QString::fromUtf8(c.pagado);
  EXPECT_EQ(agil->TextoPagado(), std::optional<QString>(pagado));
  EXPECT_EQ(agil->PreguntaCancelarVenta(),
            pagado.isEmpty()
                ? kPreguntaCancelarVenta
                : kPreguntaCancelarVenta + QStringLiteral("\nSe devuelve al cliente lo que pagó: ") + pagado +
                      QStringLiteral("."));
  const TRespuesta r = agil->CancelarVentaAgil();
  ASSERT_EQ(r.IdRespuesta, 0) << r.MensajeRespuesta.toStdString();
  EXPECT_EQ(r.ValorRespuesta, pagado.isEmpty()
                                  ? QString()
                                  : QStringLiteral("Venta A-125 cancelada: devuelva al cliente ") + pagado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Devolucion,
    ::testing::Values(
        CasoDevolucion{"SinPago", {}, ""}, CasoDevolucion{"Pesos", {{"MXN", "30"}}, "$30.00 MXN en efectivo"},
        CasoDevolucion{"DosVecesPesos", {{"MXN", "10"}, {"MXN", "20.50"}}, "$30.50 MXN en efectivo"},
        CasoDevolucion{"PesosYTarjeta",
                       {{"MXN", "5"}, {"Tarjeta", "15"}},
                       "$5.00 MXN en efectivo y $15.00 MXN con Tarjeta de crédito"},
        CasoDevolucion{"TarjetaPesosYTarjeta",
                       {{"Tarjeta", "25"}, {"MXN", "5"}, {"Tarjeta", "10"}},
                       "$35.00 MXN con Tarjeta de crédito y $5.00 MXN en efectivo"},
        CasoDevolucion{
            "PesosYDolares", {{"MXN", "30"}, {"USD", "2"}}, "$30.00 MXN en efectivo y $2.00 USD en efectivo"},
        CasoDevolucion{"DolaresYPesos",
                       {{"USD", "2"}, {"MXN", "30"}},
                       "$2.00 USD en efectivo y $30.00 MXN en efectivo"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Paid in part, held, and taken up after the catalogue changed the product's
// price (and its discount): the lines show what the sale was sold at, as the
// total and the balance do, and the store is left as it was.
TEST_F(PagoAgil, APartPaidSaleTakenUpAfterThePriceChangedShowsWhatItWasSoldAt) {
  ASSERT_EQ(PagarPesos("30").IdRespuesta, 0);
  agil->LimpiarVentaAgil();
  catalogo.productos[0].PrecioUnitario = 150;
  catalogo.productos[0].DescuentoProducto = 10;
  ++catalogo.version;

  ASSERT_EQ(agil->CargarVentaAgil(pedido.IdPedido).IdRespuesta, 0);
  ASSERT_EQ(agil->Detalle().size(), 1);
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitarioOriginal, 100);
  EXPECT_DOUBLE_EQ(Linea(0).Importe, 100);
  const QList<RenglonAgil> renglones = agil->Renglones();
  ASSERT_EQ(renglones.size(), 1);
  EXPECT_EQ(renglones[0].TextoCantidad, QStringLiteral("1.00 X $100.00"));
  EXPECT_EQ(renglones[0].TextoTotal, QStringLiteral("$100.00"));
  EXPECT_EQ(renglones[0].TextoDescuento, QString());
  EXPECT_EQ(agil->TextoTotal(), QStringLiteral("$100.00 MXN"));
  EXPECT_EQ(agil->TextoSaldo(), QStringLiteral("Resta $70.00 MXN"));
  EXPECT_EQ(
      Texto("SELECT PrecioUnitarioOriginal || '|' || Total || '|' || PorcDescuento FROM IdsPedidosDetalle"),
      QStringLiteral("100.0|100.0|0.0"));
}

// A quick sale paid from the module leaves in the drawer what the customer
// handed over at its rate (rounded once to the cent) less the change shown,
// and that is what the cash limit and the cut count: the row keeps the
// change shown, to the cent and never negative, the one figure the cut
// counts and both uploads send. A sale paid in full leaves its total.
// The peso sales are 37.70, 75.40 and 1,500.00; the dollar customer's 5.71
// dollars (99.93 pesos at 17.50).
TEST_F(PagoAgil, TheDrawerHoldsWhatTheCutCountsAndEachRowItsChange) {
  const struct {
    const char* nombre;
    bool clienteDolares;
    double dolar;  // today's rate
    const char* codigo;
    std::vector<Abono> abonos;
    const char* cambio;  // shown after the last payment
    double efectivo;     // the drawer's cash, pesos
  } casos[] = {
      {"peso sale paid exactly in pesos", false, 17.25, "750900", {{"37.70", "MXN"}}, "0.00", 37.70},
      {"peso sale paid with the dollars proposed, which round up",
       false,
       17.25,
       "750900",
       {{"2.19", "USD"}},
       "0.08",
       37.70},
      {"peso sale paid with the dollars proposed where rounding would go down",
       false,
       17.25,
       "751000",
       {{"4.38", "USD"}},
       "0.16",
       75.40},
      {"dollars a fraction short, then the pesos left",
       false,
       17.25,
       "751000",
       {{"4.37", "USD"}, {"0.02", "MXN"}},
       "0.00",
       75.40},
      {"peso sale paid in pesos, then the dollars proposed",
       false,
       17.25,
       "750900",
       {{"20", "MXN"}, {"1.03", "USD"}},
       "0.07",
       37.70},
      {"peso sale paid in dollars with change", false, 17.25, "750900", {{"3", "USD"}}, "14.05", 37.70},
      {"a rate of four decimals, as given", false, 17.2534, "750900", {{"10", "USD"}}, "134.83", 37.70},
      {"a rate of four decimals on a larger sale",
       false,
       17.2534,
       "751100",
       {{"100", "USD"}},
       "225.34",
       1500},
      {"dollar sale paid exactly in pesos", true, 17.50, "750100", {{"99.93", "MXN"}}, "0.00", 99.93},
      {"dollar sale paid exactly in dollars", true, 17.50, "750100", {{"5.71", "USD"}}, "0.00", 99.93},
      {"dollar sale paid in pesos with change", true, 17.50, "750100", {{"100", "MXN"}}, "0.07", 99.93},
      {"dollar sale paid in dollars with change", true, 17.50, "750100", {{"6", "USD"}}, "5.07", 99.93},
      {"dollar sale paid in dollars, then pesos",
       true,
       17.50,
       "750100",
       {{"3", "USD"}, {"47.43", "MXN"}},
       "0.00",
       99.93},
  };
  catalogo.Agregar(9, QStringLiteral("P-009"), QStringLiteral("750900"), 37.70);
  catalogo.Agregar(10, QStringLiteral("P-010"), QStringLiteral("751000"), 75.40);
  catalogo.Agregar(11, QStringLiteral("P-011"), QStringLiteral("751100"), 1500);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    conexion.Ejecutar("DELETE FROM idsMovtosVentas");
    conexion.Ejecutar("DELETE FROM IdsPedidosDetalle");
    conexion.Ejecutar("DELETE FROM IdsPedidos");
    agil = std::make_unique<LNVentaAgil>(conexion, catalogo, tipos, caja);
    agil->EstablecerReloj([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 15)); });
    tipos.hoy.insert(QStringLiteral("USD"), c.dolar);
    if (c.clienteDolares)
      agil->EstablecerCliente(ClienteDolares(), Dolar());
    else
      agil->EstablecerCliente(ClientePublico(), Peso());
    ASSERT_TRUE(Escanear(QString::fromLatin1(c.codigo)).Aceptado());
    pedido = agil->Pedido();
    TRespuesta r;
    for (const Abono& a : c.abonos) {
      captura.Monedas = ObtenerMonedasCobroPorIdEmpresa(conexion, 1);
      ASSERT_FALSE(CalcularImportesMonedasVenta(pedido, captura.Monedas, tipos, caja.FormatoNumero));
      Moneda(QString::fromUtf8(a.moneda));
      captura.Efectivo = QString::fromUtf8(a.efectivo);
      r = Pagar();
      ASSERT_EQ(r.IdRespuesta, 0) << r.MensajeRespuesta.toStdString();
    }
    EXPECT_EQ(r.ValorRespuesta, QString::fromUtf8(c.cambio));
    ASSERT_EQ(pedido.IdEstatus, 2);
    // The change shown is the one stored, on the last row; none below zero.
    EXPECT_EQ(Texto("SELECT printf('%.2f', CambioVenta) FROM idsMovtosVentas WHERE Referencia = 'PAGO' "
                    "ORDER BY IdMovtoVenta DESC LIMIT 1"),
              QString::fromUtf8(c.cambio));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE CambioVenta < 0"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE CambioVenta <> ROUND(CambioVenta, 2)"), 0);
    // A dollar row keeps the rate as given.
    const bool conDolares = std::any_of(c.abonos.begin(), c.abonos.end(),
                                        [](const Abono& a) { return QByteArray(a.moneda) == "USD"; });
    EXPECT_EQ(Texto("SELECT group_concat(DISTINCT ValorTipoCambio) FROM idsMovtosVentas WHERE Referencia = "
                    "'PAGO' AND ClaveMoneda = 'USD'"),
              conDolares ? QString::number(c.dolar) : QString());

    const auto limite = ValidarImporteMaximoEnCaja(conexion, 1, 3, 9, 0, QDate(2026, 12, 14));
    EXPECT_NEAR(limite.EfectivoEnCaja, c.efectivo, 1e-6);

    CajaCorte cajaCorte;
    cajaCorte.IdCaja = 3;
    cajaCorte.IdAlmacen = 9;
    cajaCorte.IdEmpresa = 1;
    cajaCorte.ClaveMonedaBase = QStringLiteral("MXN");
    cajaCorte.Formatos = MascarasPorDecimales(2);
    const VentanaCorte ventana =
        TomarVentanaCorte(conexion, cajaCorte, QDateTime(QDate(2026, 12, 14), QTime(18, 0)));
    const VentasCorteLeidas leidas = LeerVentasCorte(conexion);
    // Counted to the cent, as the cashier types it.
    const double contado = RedondearConMascara(c.efectivo, QStringLiteral("0.00"));
    const CifrasCorte cifras = CalcularCifras(cajaCorte, ventana.Ventas, leidas, {}, contado);
    EXPECT_DOUBLE_EQ(cifras.EfectivoFinal, contado);
    EXPECT_EQ(cifras.Faltante(), 0);
    EXPECT_DOUBLE_EQ(cifras.Cambio, QString::fromUtf8(c.cambio).toDouble());
    for (const PagoContado& p : PagosContados(FormatosCorte(cajaCorte.Formatos), leidas, ventana.Ventas, 0)) {
      SCOPED_TRACE(p.Movimiento->Importe);
      EXPECT_EQ(p.Cambio(), p.Movimiento->Cambio);
    }
  }
}

TEST_F(PagoAgil, AfterPayingTheNextProductOpensTheNextFolio) {
  Moneda(QStringLiteral("MXN"));
  captura.Efectivo = QStringLiteral("100");
  ASSERT_EQ(Pagar().IdRespuesta, 0);
  agil->PedidoPagado(pedido);
  EXPECT_FALSE(agil->PuedePagar());
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  EXPECT_EQ(agil->Pedido().NumeroOrden, QStringLiteral("A126"));
  EXPECT_EQ(agil->Detalle().size(), 1);
}

}  // namespace
