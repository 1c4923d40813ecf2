// What changes a stored sale: paying a held sale, later payments on a
// credit sale and its balance, the held sale's lines while on screen, and
// the cancellation with its reversal rows.

#include <gtest/gtest.h>

#include "AlmacenVenta.h"
#include "VentaCobroPrueba.h"
#include "core/LecturaFallida.h"
#include "core/formats/Mascaras.h"
#include "payment/AlmacenCobroBD.h"
#include "payment/CobroEnCurso.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "payment/LNPedidosDetalle.h"
#include "payment/ValidacionPago.h"

using namespace zarvo;

namespace {

class CambiosVenta : public ::testing::Test, public pruebas::AlmacenVenta {
 protected:
  // A sale held as order 40 ("A120"), with two stored lines.
  void PedidoEnEspera(const char* estatus = "1") {
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO IdsPedidos (ID, IdEstatus, NumeroOrden, Serie, FolioVenta, Enviado, CorteCajaRealizado, "
        "Pendiente, IdEmpresa, IdVendedor, DescuentoTotal) VALUES (40, :PEstatus, 'A120', 'A', '120', 0, 0, "
        "'0', "
        "1, 1, 0)");
    s.Enlazar("PEstatus", QString::fromLatin1(estatus));
    s.Ejecutar();
    ASSERT_EQ(AgregarPedidoDetalle(conexion, {Linea(1, 500), Linea(2, 50)}, 40).IdRespuesta, 0);
  }
  static VentaPorCobrar VentaEnEspera(const QList<FormaPagoMostrada>& formas) {
    VentaPorCobrar v = Venta(formas);
    v.IdVentaEnEspera = 40;
    v.Serie = QStringLiteral("A");
    v.Folio = QStringLiteral("125");  // the labels show the register's next folio
    return v;
  }
  ResultadoGuardado Pagar(const VentaPorCobrar& venta, double saldo) {
    return almacen.ActualizarVentaEnEspera(venta, Validacion(venta, saldo));
  }

  AlmacenCobroBD almacen{conexion, QStringLiteral("#,##0.00")};
};

TEST_F(CambiosVenta, PayingHeldOrder40CompletesItInsteadOfWritingANewOne) {
  PedidoEnEspera();
  conexion.Ejecutar("UPDATE IdsPedidos SET ObservacionesPedido = 'Apartado' WHERE ID = 40");
  VentaPorCobrar venta = VentaEnEspera({Efectivo(QStringLiteral("600"))});
  venta.DescuentoTotal = 7;
  venta.IdVendedor = 8;
  venta.Observaciones = QStringLiteral("Entregar en mostrador");
  const ResultadoGuardado r = Pagar(venta, -50);
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(r.IdVentaActual, 40);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 1);
  EXPECT_EQ(Texto("SELECT IdEstatus FROM IdsPedidos WHERE ID = 40"), QStringLiteral("2"));
  EXPECT_EQ(Real("SELECT DescuentoTotal FROM IdsPedidos WHERE ID = 40"), 7.0);
  EXPECT_EQ(Contar("SELECT IdVendedor FROM IdsPedidos WHERE ID = 40"), 8);
  // The remark as the memo showed it at payment, not the one it was held with.
  EXPECT_EQ(Texto("SELECT ObservacionesPedido FROM IdsPedidos WHERE ID = 40"),
            QStringLiteral("Entregar en mostrador"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), 2);
  EXPECT_EQ(Texto("SELECT FolioVenta FROM idsInformacionVendedor"), QStringLiteral("125"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPagosCompras WHERE IdPedido = 40 AND NumeroOrdenPedido = 'A120'"),
            1);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE IdVenta = 40 AND NumeroOrdenPedido = 'A120'"),
            2);
  EXPECT_EQ(Real("SELECT CambioVenta FROM idsMovtosVentas WHERE Referencia = 'PAGO'"), 50.0);

  // Paid once: a second payment of the same held sale is refused.
  const std::string antes = Huella();
  const ResultadoGuardado otra = Pagar(venta, -50);
  EXPECT_FALSE(otra.Correcto);
  EXPECT_TRUE(otra.Mensaje.contains(QStringLiteral("ya no está abierta"))) << otra.Mensaje.toStdString();
  EXPECT_EQ(Huella(), antes);
}

TEST_F(CambiosVenta, AHeldCreditSalePaid40Then60GetsOneChargeAndTwoPayments) {
  PedidoEnEspera();
  VentaPorCobrar venta = VentaEnEspera({Efectivo(QStringLiteral("40"))});
  venta.TotalVenta = 100;
  venta.Tipo = TipoPagoVenta::Credito;
  const ResultadoGuardado primero = Pagar(venta, 60);
  ASSERT_TRUE(primero.Correcto) << primero.Mensaje.toStdString();
  EXPECT_EQ(primero.IdVentaCredito, 40);
  EXPECT_EQ(almacen.ObtenerSaldoVentaCredito(40), 60.0);

  // The worker goes on through the payment-only road.
  venta.IdVentaCredito = primero.IdVentaCredito;
  venta.TotalVenta = 60;
  venta.Catalogo.Formas = {Efectivo(QStringLiteral("60"))};
  const ResultadoGuardado segundo = almacen.GeneraVenta(venta, Validacion(venta, 0));
  ASSERT_TRUE(segundo.Correcto) << segundo.Mensaje.toStdString();
  EXPECT_EQ(segundo.IdVentaActual, 40);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE TipoMovimiento = 'C'"), 1);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE Referencia = 'PAGO' AND IdVenta = 40"), 2);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPagosCompras"), 1);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 1);
  EXPECT_EQ(almacen.ObtenerSaldoVentaCredito(40), 0.0);
  // Not sent yet: the whole sale goes up later with both payments.
  EXPECT_EQ(Texto("SELECT Pendiente FROM IdsPedidos WHERE ID = 40"), QStringLiteral("0"));
}

// The back office already holds the sale (sent at once after its first
// payment): a later payment in the same panel marks it to be sent again.
TEST_F(CambiosVenta, ALaterPaymentOnASentCreditSaleMarksItPending) {
  PedidoEnEspera();
  VentaPorCobrar venta = VentaEnEspera({Efectivo(QStringLiteral("40"))});
  venta.TotalVenta = 100;
  venta.Tipo = TipoPagoVenta::Credito;
  ASSERT_TRUE(Pagar(venta, 60).Correcto);
  conexion.Ejecutar("UPDATE IdsPedidos SET Enviado = 1 WHERE ID = 40");

  venta.IdVentaCredito = 40;
  venta.TotalVenta = 60;
  venta.Catalogo.Formas = {Efectivo(QStringLiteral("20"))};
  const ResultadoGuardado r = almacen.GeneraVenta(venta, Validacion(venta, 40));
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(Texto("SELECT Pendiente FROM IdsPedidos WHERE ID = 40"), QStringLiteral("1"));
  EXPECT_EQ(almacen.ObtenerSaldoVentaCredito(40), 40.0);
}

// A payment on a stored credit sale marks it pending; a cancelled or
// missing sale takes none.
TEST_F(CambiosVenta, ACreditPaymentLowersTheBalanceAndMarksTheSalePending) {
  VentaPorCobrar credito = Venta({Efectivo(QStringLiteral("40"))});
  credito.TotalVenta = 100;
  credito.Tipo = TipoPagoVenta::Credito;
  const ResultadoGuardado venta = almacen.GeneraVenta(credito, Validacion(credito, 60));
  ASSERT_TRUE(venta.Correcto);
  ASSERT_EQ(almacen.ObtenerSaldoVentaCredito(venta.IdVentaActual), 60.0);

  VentaPorCobrar pago = Venta({Efectivo(QStringLiteral("20"))});
  pago.IdVentaCredito = venta.IdVentaActual;
  pago.IdVentaConsultada = venta.IdVentaActual;
  pago.Tipo = TipoPagoVenta::Credito;
  const ResultadoGuardado r = almacen.AgregarPagoCredito(pago, Validacion(pago, 40));
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(r.IdPagoActual, venta.IdPagoActual);
  EXPECT_EQ(almacen.ObtenerSaldoVentaCredito(venta.IdVentaActual), 40.0);
  EXPECT_EQ(Texto("SELECT Pendiente FROM IdsPedidos"), QStringLiteral("1"));

  ASSERT_TRUE(CancelarPedido(conexion, venta.IdVentaActual, true, pago.Ahora).Correcto);
  const std::string antes = Huella();
  const ResultadoGuardado cancelada = almacen.AgregarPagoCredito(pago, Validacion(pago, 20));
  EXPECT_FALSE(cancelada.Correcto);
  EXPECT_TRUE(cancelada.Mensaje.contains(QStringLiteral("cancelada"))) << cancelada.Mensaje.toStdString();
  pago.IdVentaCredito = 99;
  const ResultadoGuardado falta = almacen.AgregarPagoCredito(pago, Validacion(pago, 20));
  EXPECT_FALSE(falta.Correcto);
  EXPECT_EQ(falta.Mensaje, QStringLiteral("No se encontró la venta a crédito 99"));
  EXPECT_EQ(Huella(), antes);
}

TEST_F(CambiosVenta, AFailingPendingFlagTakesThePaymentRowsBackWithIt) {
  VentaPorCobrar credito = Venta({Efectivo(QStringLiteral("40"))});
  credito.TotalVenta = 100;
  credito.Tipo = TipoPagoVenta::Credito;
  const ResultadoGuardado venta = almacen.GeneraVenta(credito, Validacion(credito, 60));
  ASSERT_TRUE(venta.Correcto);
  conexion.Ejecutar("CREATE TRIGGER f BEFORE UPDATE ON IdsPedidos BEGIN SELECT RAISE(ABORT, 'falla'); END");
  const std::string antes = Huella();
  VentaPorCobrar pago = Venta({Efectivo(QStringLiteral("20"))});
  pago.IdVentaCredito = venta.IdVentaActual;
  EXPECT_FALSE(almacen.AgregarPagoCredito(pago, Validacion(pago, 40)).Correcto);
  EXPECT_EQ(Huella(), antes);
}

// The balance of a credit sale: payments in its own currency add up until
// one covers the charge; another currency counts at its stored rate.
struct CasoSaldo {
  const char* nombre;
  double cargo;
  QList<std::pair<const char*, double>> pagos;  // currency and amount; dollars at 17.50
  double saldo;
};

class SaldoCredito : public CambiosVenta, public ::testing::WithParamInterface<CasoSaldo> {};

TEST_P(SaldoCredito, IsTheChargeLessWhatWasPaid) {
  const CasoSaldo& caso = GetParam();
  MovimientoCargo cargo;
  cargo.Importe = caso.cargo;
  cargo.IdVenta = 7;
  cargo.Credito = true;
  cargo.ClaveMoneda = QStringLiteral("MXN");
  AgregarCargoVenta(conexion, cargo);
  for (const auto& [clave, importe] : caso.pagos) {
    MovimientoPago pago;
    pago.IdVenta = 7;
    pago.Importe = importe;
    pago.ClaveMoneda = QString::fromLatin1(clave);
    pago.ValorTipoCambio = pago.ClaveMoneda == QStringLiteral("USD") ? 17.5 : 1;
    AgregarMovimientoPago(conexion, pago);
  }
  EXPECT_DOUBLE_EQ(ObtenerSaldoVentaCredito(conexion, 7, QStringLiteral("#,##0.00")), caso.saldo);
  EXPECT_TRUE(ValidarVentaCredito(conexion, 7));
  EXPECT_EQ(ObtenerCargoTotalVenta(conexion, 7), caso.cargo);
}

INSTANTIATE_TEST_SUITE_P(Casos, SaldoCredito,
                         ::testing::Values(CasoSaldo{"DosPagos", 1000, {{"MXN", 300}, {"MXN", 200}}, 500},
                                           CasoSaldo{"UnPagoMayor", 1000, {{"MXN", 1200}}, 0},
                                           CasoSaldo{"Dolares", 1000, {{"USD", 20}}, 650},
                                           CasoSaldo{"SinPagos", 1000, {}, 1000}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A credit sale in dollars (10.00 at 17.2534 is 172.53 pesos): its
// balance is judged as the page judges a payment, in pesos to the cent, each
// row at its own rate; a reversal without a rate counts at the sale's in its
// currency and for nothing in another.
TEST_F(CambiosVenta, ADollarCreditSaleOwesWhatThePagesCount) {
  const struct {
    const char* caso;
    QList<std::tuple<const char*, double, double, const char*>> abonos;  // key, amount, rate, reference
    double saldoPesos;
  } casos[] = {
      {"paid the pesos the page asks", {{"MXN", 172.53, 1, "PAGO"}}, 0},
      {"paid the dollars themselves", {{"USD", 10, 17.2534, "PAGO"}}, 0},
      {"paid in two, pesos then dollars", {{"MXN", 100, 1, "PAGO"}, {"USD", 4.21, 17.2534, "PAGO"}}, 0},
      {"a cent short in pesos", {{"MXN", 172.52, 1, "PAGO"}}, 0.01},
      {"a cent short in dollars", {{"USD", 9.99, 17.2534, "PAGO"}}, 0.17},
      {"dollars at today's lower rate", {{"USD", 10, 17.25, "PAGO"}}, 0.03},
      {"100 pesos", {{"MXN", 100, 1, "PAGO"}}, 72.53},
      {"a reversal in dollars", {{"USD", 4, 0, "CANCELACION"}}, 103.52},
      {"a reversal in pesos", {{"MXN", 100, 0, "CANCELACION"}}, 172.53},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    conexion.Ejecutar("DELETE FROM idsMovtosVentas");
    MovimientoCargo cargo;
    cargo.Importe = 10;
    cargo.IdVenta = 7;
    cargo.Credito = true;
    cargo.ValorTipoCambio = 17.2534;
    cargo.ClaveMoneda = QStringLiteral("USD");
    AgregarCargoVenta(conexion, cargo);
    for (const auto& [clave, importe, tipo, referencia] : caso.abonos) {
      bd::Sentencia s = conexion.Preparar(
          "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, IdVenta, Referencia, "
          "ValorTipoCambio, ClaveMoneda) VALUES ('A', :PImporte, 7, :PReferencia, :PTipo, :PClave)");
      s.Enlazar("PImporte", importe).Enlazar("PReferencia", QString::fromLatin1(referencia));
      s.Enlazar("PClave", QString::fromLatin1(clave));
      if (tipo > 0)
        s.Enlazar("PTipo", tipo);
      else
        s.EnlazarNulo("PTipo");
      s.Ejecutar();
    }
    const double saldo = ObtenerSaldoVentaCredito(conexion, 7, QStringLiteral("#,##0.00"));
    EXPECT_DOUBLE_EQ(saldo, caso.saldoPesos / 17.2534);
    // Owed back at the sale's rate, it is the pesos left to the cent.
    EXPECT_DOUBLE_EQ(RedondearConMascara(saldo * 17.2534, QStringLiteral("0.00")), caso.saldoPesos);
  }
}

// Every charge of 1.00 to 100.00 dollars at 17.2534 and at 17.25, paid on
// the page as it proposes (the pesos it owes, the dollars that cover them):
// no balance. A cent short: a balance, which the next payment's page owes
// back to the cent and which its proposal then settles. The balance is 0
// exactly when the page calls the sale paid.
TEST(SaldoCreditoEnDolares, IsZeroExactlyWhenThePageCallsTheSalePaid) {
  using namespace zarvo::pruebas;
  const MascaraLeida numero(QStringLiteral("#,##0.00"));
  QStringList fallas;
  const auto falla = [&fallas](const QString& texto) {
    if (fallas.size() < 10) fallas << texto;
  };
  const ContextoCaja caja = VentaDeCien().Caja;
  for (const double tipo : {17.2534, 17.25}) {
    TiposCambioFijos hoy({{QStringLiteral("USD"), tipo}});
    const MonedaCobro dolar{QStringLiteral("USD"), 2, tipo};
    // The page's check of one amount typed in one row against what `cobro` owes.
    const auto pagar = [&](const CobroEnCurso& cobro, int idVentaCredito, Forma forma, double importe) {
      VentaPorCobrar v = VentaDeCien();
      v.Tipo = TipoPagoVenta::Credito;
      v.ClaveMonedaVenta = QStringLiteral("USD");
      v.TipoCambioVenta = tipo;
      v.TotalVenta = cobro.Total();
      v.SaldoPorPagar = cobro.SaldoPorPagar();
      v.IdVentaCredito = idVentaCredito;
      v.Catalogo.Formas[forma].Importe = QString::number(importe, 'f', 2);
      const ValidacionPago r = ValidaCantidadesCapturadas(v, hoy);
      return std::pair{r, AbonoCredito{importe, r.TipoCambioFila.value(forma)}};
    };
    for (int centavos = 100; centavos <= 10000; ++centavos) {
      const double cargo = centavos / 100.0;
      CobroEnCurso cobro(caja);
      cobro.AbrirVenta(cargo, dolar, {});
      const double pesos = cobro.TotalMonedaBase();
      const double dolares = ImporteQueCubre(pesos, tipo, numero);
      for (const auto& [forma, importe] : {std::pair{kEfectivo, pesos}, std::pair{kDolares, dolares}})
        for (const double corto : {0.0, 0.01}) {
          const QString caso = QStringLiteral("%1 USD at %2, %3 in row %4")
                                   .arg(cargo)
                                   .arg(tipo)
                                   .arg(importe - corto)
                                   .arg(int(forma));
          const auto [pagina, abono] = pagar(cobro, 0, forma, importe - corto);
          const zarvo::SaldoCredito saldo = CalcularSaldoCredito(cargo, tipo, {abono}, numero);
          const double resta = pagina.SaldoPorPagar > 0 ? pagina.SaldoPorPagar : 0;
          if (!pagina.Aceptado || saldo.Base != resta || (saldo.EnMoneda > 0) != (resta > 0) ||
              (corto == 0) != (resta == 0))
            falla(caso + QStringLiteral(": page %1, balance %2 (%3 USD)")
                             .arg(pagina.SaldoPorPagar)
                             .arg(saldo.Base)
                             .arg(saldo.EnMoneda));
          if (resta == 0) continue;
          // The next payment, on the stored balance, as the page proposes it.
          CobroEnCurso sigue(caja);
          sigue.AbrirCredito(7, saldo.EnMoneda, dolar);
          if (sigue.TotalMonedaBase() != saldo.Base)
            falla(caso + QStringLiteral(": owed back %1").arg(sigue.TotalMonedaBase()));
          const auto [otra, segundo] = pagar(sigue, 7, kEfectivo, sigue.TotalMonedaBase());
          const zarvo::SaldoCredito despues = CalcularSaldoCredito(cargo, tipo, {abono, segundo}, numero);
          if (otra.SaldoPorPagar != 0 || despues.Base != 0 || despues.EnMoneda != 0)
            falla(caso + QStringLiteral(": then %1, balance %2").arg(otra.SaldoPorPagar).arg(despues.Base));
        }
    }
  }
  EXPECT_EQ(fallas, QStringList());
}

TEST_F(CambiosVenta, ACashSaleHasNoCreditBalance) {
  const VentaPorCobrar venta = Venta({Efectivo(QStringLiteral("550"))});
  const ResultadoGuardado r = almacen.GeneraVenta(venta, Validacion(venta, 0));
  ASSERT_TRUE(r.Correcto);
  EXPECT_FALSE(ValidarVentaCredito(conexion, r.IdVentaActual));
  EXPECT_EQ(almacen.ObtenerSaldoVentaCredito(r.IdVentaActual), 0.0);
  EXPECT_EQ(ObtenerIdPagoCompraPorIdVenta(conexion, r.IdVentaActual), r.IdPagoActual);
  EXPECT_EQ(ObtenerClaveMonedaBasePedido(conexion, r.IdVentaActual), QStringLiteral("MXN"));
}

// While a held sale is on screen: a new line is stored at once and the
// ticket comes back with every line's local id; changes go to the stored
// lines; a removed line stays stored but is no longer shown.
TEST_F(CambiosVenta, TheHeldSalesLinesAreStoredAsTheyChange) {
  PedidoEnEspera();
  APedidoDetalle detalle = ObtenerDetallesPedidoVigentes(conexion, 40);
  ASSERT_EQ(detalle.size(), 2);
  detalle.append(Linea(3, 20));
  detalle.last().Impuestos = AImpuestoDetallePedido{
      {QStringLiteral("Trasladado"), QStringLiteral("IEPS"), QStringLiteral("Cuota"), 2.5, 2, 5}};
  ASSERT_EQ(ActualizarVentaEnEspera(conexion, 1, 40, {}, detalle).IdRespuesta, 0);
  ASSERT_EQ(detalle.size(), 3);
  for (const TPedidoDetalle& d : detalle) EXPECT_GT(d.IdDetalleLocal, 0);
  EXPECT_EQ(detalle.at(2).IdProducto, 3);
  const auto impuestosLinea3 = [this] {
    return Contar(
        "SELECT COUNT(*) FROM idsDetallePedidoImpuesto i JOIN IdsPedidosDetalle l ON l.ID = "
        "i.IdDetallePedido "
        "WHERE l.IDPRoducto = 3 AND i.Importe = 5");
  };
  EXPECT_EQ(impuestosLinea3(), 1);
  // Lines read back do not know their taxes: a change keeps the stored ones;
  // a line priced again replaces them.
  ASSERT_EQ(ActualizarVentaEnEspera(conexion, 3, 40, {}, detalle).IdRespuesta, 0);
  EXPECT_EQ(impuestosLinea3(), 1);
  detalle[2].Impuestos = AImpuestoDetallePedido{};
  ASSERT_EQ(ActualizarVentaEnEspera(conexion, 3, 40, {}, detalle).IdRespuesta, 0);
  EXPECT_EQ(impuestosLinea3(), 0);

  detalle[0].Cantidad = 2;
  detalle[0].Total = 1000;
  conexion.Ejecutar("UPDATE IdsPedidos SET ValorTipoCambio = 19 WHERE ID = 40");
  ASSERT_EQ(ActualizarVentaEnEspera(conexion, 3, 40, {9, 1.5, 6}, detalle).IdRespuesta, 0);
  EXPECT_EQ(Real("SELECT ValorTipoCambio FROM IdsPedidos WHERE ID = 40"), 19.0) << "no rate given: kept";
  // Taken up at today's rate, the sale's lines follow it: so does its header.
  ASSERT_EQ(ActualizarVentaEnEspera(conexion, 3, 40, {9, 1.5, 6, 25}, detalle).IdRespuesta, 0);
  EXPECT_EQ(Real("SELECT ValorTipoCambio FROM IdsPedidos WHERE ID = 40"), 25.0);
  EXPECT_EQ(Real("SELECT Total FROM IdsPedidosDetalle WHERE IDPRoducto = 1"), 1000.0);
  EXPECT_EQ(Real("SELECT DescuentoTotal FROM IdsPedidos WHERE ID = 40"), 9.0);
  EXPECT_EQ(Contar("SELECT IdVendedor FROM IdsPedidos WHERE ID = 40"), 6);
  EXPECT_EQ(Texto("SELECT IdEstatus FROM IdsPedidos WHERE ID = 40"), QStringLiteral("1"));

  ASSERT_EQ(BajaDetalle(conexion, detalle.at(1).IdDetalleLocal).IdRespuesta, 0);
  EXPECT_EQ(ObtenerDetallesPedidoVigentes(conexion, 40).size(), 2);
  const APedidoDetalle todas = ObtenerDetallesPedido(conexion, 40);
  ASSERT_EQ(todas.size(), 3);
  EXPECT_TRUE(todas.at(1).Baja);
  EXPECT_EQ(BajaDetalle(conexion, 999).IdRespuesta, -1);

  // A line of another order is not the held sale's to change: nothing is written.
  ASSERT_EQ(AgregarPedidoDetalle(conexion, {Linea(5, 70)}, 41).IdRespuesta, 0);
  APedidoDetalle ajena = ObtenerDetallesPedido(conexion, 41);
  ASSERT_EQ(ajena.size(), 1);
  ajena[0].Total = 1;
  const std::string antes = Huella();
  EXPECT_EQ(ActualizarVentaEnEspera(conexion, 3, 40, {9, 1.5, 6}, ajena).IdRespuesta, -1);
  EXPECT_EQ(Huella(), antes);
}

// An order's lines whose units cannot be read are neither an order without
// lines nor lines at factor 1: every reader of them refuses, and a held
// sale's change stores nothing.
TEST_F(CambiosVenta, AnOrdersLinesWhoseUnitsCannotBeReadAreRefusedNotTakenForNone) {
  PedidoEnEspera();
  conexion.Ejecutar("DROP TABLE IdsUnidadesMedida");
  const QString mensaje =
      QStringLiteral("No se pudo leer la unidad de medida: no such table: IdsUnidadesMedida");
  const struct {
    const char* lector;
    APedidoDetalle (*leer)(bd::Conexion&, int);
  } lectores[] = {
      {"the held sale's lines", ObtenerDetallesPedidoVigentes},
      {"every line", ObtenerDetallesPedido},
      {"the upload's lines", LeerDetallesPedido},
  };
  for (const auto& l : lectores) {
    SCOPED_TRACE(l.lector);
    try {
      const APedidoDetalle leidas = l.leer(conexion, 40);
      ADD_FAILURE() << leidas.size() << " lines read";
    } catch (const LecturaFallida& e) {
      EXPECT_EQ(e.Mensaje(), mensaje);
    }
  }
  APedidoDetalle detalle{Linea(3, 20)};
  const std::string antes = Huella();
  EXPECT_EQ(ActualizarVentaEnEspera(conexion, 1, 40, {}, detalle).IdRespuesta, -1);
  EXPECT_EQ(Huella(), antes);
}

// A credit sale cancelled meanwhile takes no further payment on the
// payment-only road either.
TEST_F(CambiosVenta, ACancelledCreditSaleTakesNoPaymentOnThePaymentOnlyRoad) {
  PedidoEnEspera();
  VentaPorCobrar venta = VentaEnEspera({Efectivo(QStringLiteral("40"))});
  venta.TotalVenta = 100;
  venta.Tipo = TipoPagoVenta::Credito;
  ASSERT_TRUE(Pagar(venta, 60).Correcto);
  conexion.Ejecutar("UPDATE IdsPedidos SET IdEstatus = '3' WHERE ID = 40");

  venta.IdVentaCredito = 40;
  venta.Catalogo.Formas = {Efectivo(QStringLiteral("20"))};
  const std::string antes = Huella();
  const ResultadoGuardado r = almacen.GeneraVenta(venta, Validacion(venta, 40));
  EXPECT_FALSE(r.Correcto);
  EXPECT_TRUE(r.Mensaje.contains(QStringLiteral("cancelada"))) << r.Mensaje.toStdString();
  EXPECT_EQ(Huella(), antes);
}

// The cancellation from the history.
class Cancelacion : public CambiosVenta {
 protected:
  int Vender(const QList<FormaPagoMostrada>& formas) {
    VentaPorCobrar venta = Venta(formas);
    venta.TotalVenta = 100;
    const ResultadoGuardado r = almacen.GeneraVenta(venta, Validacion(venta, 0));
    EXPECT_TRUE(r.Correcto) << r.Mensaje.toStdString();
    return r.IdVentaActual;
  }
  QDateTime ahora = QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7));
};

struct CasoCancelacion {
  const char* nombre;
  QList<FormaPagoMostrada> formas;
  // Per reversal row, in order: payment type and amount.
  QList<std::pair<const char*, double>> filas;
};

class CancelarPagos : public Cancelacion, public ::testing::WithParamInterface<CasoCancelacion> {};

TEST_P(CancelarPagos, OneReversalPerPaymentTypeAndCurrencyAndNoneTheSecondTime) {
  const CasoCancelacion& caso = GetParam();
  const int id = Vender(caso.formas);
  const RespuestaCancelacion r = CancelarPedido(conexion, id, true, ahora);
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(r.Mensaje, QStringLiteral("Se ha cancelado la venta"));
  EXPECT_EQ(Texto("SELECT IdEstatus FROM IdsPedidos"), QStringLiteral("3"));
  EXPECT_EQ(Texto("SELECT FechaHoraCancelacion FROM IdsPedidos"), QStringLiteral("15/12/2026 09:05:07"));
  EXPECT_EQ(Texto("SELECT NumeroOrden FROM idsPedidosCancelados WHERE IdPedido = 1"), QStringLiteral("A125"));

  bd::Sentencia m = conexion.Preparar(
      "SELECT * FROM idsMovtosVentas WHERE Referencia = 'CANCELACION' ORDER BY IdMovtoVenta");
  for (const auto& [tipo, importe] : caso.filas) {
    ASSERT_TRUE(m.Siguiente());
    EXPECT_EQ(m.Texto("TipoMovimiento"), QStringLiteral("A"));
    EXPECT_EQ(m.Texto("TipoPago"), QString::fromUtf8(tipo));
    EXPECT_EQ(m.Real("ImporteMovimiento"), importe);
    EXPECT_EQ(m.Texto("NumeroOrdenPedido"), QStringLiteral("A125"));
    EXPECT_EQ(m.Texto("FechaMovto"), QStringLiteral("2026-12-15 09:05:07"));
    EXPECT_EQ(m.Entero("EnviadoWeb"), 1);
    EXPECT_TRUE(m.EsNulo("IdVenta"));
  }
  EXPECT_FALSE(m.Siguiente());

  ASSERT_EQ(InsertarMovimientosCancelados(conexion, QStringLiteral("A125"), ahora).IdRespuesta, 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM idsMovtosVentas WHERE Referencia = 'CANCELACION'"),
            caso.filas.size());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CancelarPagos,
    ::testing::Values(
        CasoCancelacion{"DosEfectivos",
                        {pruebas::AlmacenVenta::Efectivo("60"), pruebas::AlmacenVenta::Efectivo("40")},
                        {{"Efectivo", 100}}},
        CasoCancelacion{"EfectivoYTarjeta",
                        {pruebas::AlmacenVenta::Efectivo("60"), pruebas::AlmacenVenta::Tarjeta("40", "A1")},
                        {{"Efectivo", 60}, {"Tarjeta de crédito", 40}}},
        CasoCancelacion{"PesosYDolares",
                        {pruebas::AlmacenVenta::Efectivo("65"), pruebas::AlmacenVenta::Dolar("2")},
                        {{"Efectivo", 65}, {"Efectivo", 2}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Cancelacion, TheChangeGivenIsReversedWithItsPayment) {
  VentaPorCobrar venta = Venta({Efectivo(QStringLiteral("150"))});
  venta.TotalVenta = 100;
  ASSERT_TRUE(almacen.GeneraVenta(venta, Validacion(venta, -50)).Correcto);
  ASSERT_TRUE(CancelarPedido(conexion, 1, true, ahora).Correcto);
  EXPECT_EQ(Real("SELECT CambioVenta FROM idsMovtosVentas WHERE Referencia = 'CANCELACION'"), 50.0);
}

// Refusals read the store, not the grid, and write nothing.
struct CasoRechazo {
  const char* nombre;
  const char* preparar;  // SQL on the sold order 1; empty: none
  bool modoGerente;
  int idPedido;
  const char* mensaje;
};

class CancelacionRechazada : public Cancelacion, public ::testing::WithParamInterface<CasoRechazo> {};

TEST_P(CancelacionRechazada, WritesNothing) {
  const CasoRechazo& caso = GetParam();
  Vender({Efectivo(QStringLiteral("100"))});
  if (*caso.preparar) conexion.Ejecutar(caso.preparar);
  const std::string antes = Huella();
  const RespuestaCancelacion r = CancelarPedido(conexion, caso.idPedido, caso.modoGerente, ahora);
  EXPECT_FALSE(r.Correcto);
  EXPECT_EQ(r.Mensaje, QString::fromUtf8(caso.mensaje));
  EXPECT_EQ(Huella(), antes);
  EXPECT_FALSE(conexion.EnTransaccion());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CancelacionRechazada,
    ::testing::Values(
        CasoRechazo{"Enviada", "UPDATE IdsPedidos SET Enviado = 1", true, 1,
                    "Sólo se pueden cancelar las ventas que no se han sincronizado a web"},
        CasoRechazo{"YaCancelada", "UPDATE IdsPedidos SET IdEstatus = '3'", true, 1,
                    "La venta ya se encuentra cancelada"},
        CasoRechazo{"SinModoGerente", "", false, 1, "Para cancelar una venta es necesario el modo gerente"},
        CasoRechazo{"NoExiste", "", true, 9, "Indique un registro de venta a cancelar"},
        CasoRechazo{
            "FallaAlGuardar",
            "CREATE TRIGGER f BEFORE INSERT ON idsMovtosVentas BEGIN SELECT RAISE(ABORT, 'falla'); END", true,
            1, "Ocurrió un problema al guardar la venta cancelada"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Cancelacion, ASaleAlreadyInACashCutIsCancelledAndSaysSo) {
  const int id = Vender({Efectivo(QStringLiteral("100"))});
  conexion.Ejecutar("UPDATE IdsPedidos SET CorteCajaRealizado = 1");
  EXPECT_TRUE(PedidoConCorteCaja(conexion, id));
  const RespuestaCancelacion r = CancelarPedido(conexion, id, true, ahora);
  EXPECT_TRUE(r.Correcto);
  EXPECT_TRUE(r.ConCorteCaja);
  EXPECT_EQ(r.Mensaje, QStringLiteral("Se ha cancelado la venta."));
}

}  // namespace
