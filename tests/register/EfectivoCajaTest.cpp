/*
 * Checks how much cash a register's drawer holds and what may be taken out of it. The drawer tests
 * fill a fresh AlmacenRegistro with sales, payments and skims, then ask ValidarImporteMaximoEnCaja
 * for the cash, the limit and the excess flag. One test recomputes the same drawer through the
 * cut's functions and wants equal cash. Another hands the returned Cajon to
 * ValidarCapturaMovimientoEfectivo, so that counting and withdrawing are tested as one path. The
 * capture cases build their drawer by hand and need no store. Expected sums are in pesos.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/modules/LNUtilerias.h"
#include "register/AlmacenRegistro.h"
#include "register/EfectivoCaja.h"
#include "register/LNSkims.h"
#include "register/MovimientoEfectivo.h"
#include "register/corte/CifrasCorte.h"
#include "register/corte/LecturasCorte.h"
#include "support/VentasGuardadas.h"

namespace zarvo {
namespace {

using pruebas::AlmacenRegistro;
using pruebas::MovimientoVenta;

// Passed to the limit check as today, so the result does not depend on the day the tests run.
const QDate kHoy(2026, 3, 10);
const QDateTime kManana(kHoy, QTime(9, 15, 0));

// The importe is what the customer hands over and the cambio what is handed back: 1100 with 150 of
// change leaves 950 in the drawer.
MovimientoVenta Efectivo(double importe, double cambio = 0) {
  return {QStringLiteral("Efectivo"), importe, cambio};
}
MovimientoVenta Tarjeta(double importe) { return {QStringLiteral("Tarjeta de crédito"), importe}; }
// Same payment type as peso cash; only the currency and its rate differ. 60 dollars at 17.5 count
// as 1050 pesos.
MovimientoVenta Dolares(double importe) {
  return {QStringLiteral("Efectivo"), importe, 0, QStringLiteral("USD"), 17.5};
}

// The rows below fill this by position, so a new field in the middle shifts the values of every
// row.
struct CasoLimite {
  const char* nombre;
  std::optional<QString> limite;  // nullopt: no setting row
  QDateTime fecha;
  // Kept apart from the payments because the two may differ: one row has a sale of 950 with 1100
  // in cash and no change recorded, and expects 1100.
  double importeTotal;
  QList<MovimientoVenta> pagos;
  int idCaja;
  // 0 leaves the sale uncut; a row with 1 stands for cash that an earlier cut already counted and
  // expects 0.
  int corte;
  double efectivo;
  bool excede;
};

class LimiteCaja : public ::testing::TestWithParam<CasoLimite> {};

TEST_P(LimiteCaja, SumsTheRegistersUncutCashOfToday) {
  const CasoLimite& c = GetParam();
  AlmacenRegistro almacen;
  if (c.limite) almacen.Configuracion(QStringLiteral("ImporteMaximoATenerEnCaja"), *c.limite);
  // The literal 2 is the status of a paid sale; the test of owing sales below uses 1, 2 and 3 for
  // owing, paid and cancelled.
  almacen.Venta(c.fecha, c.importeTotal, c.pagos, c.idCaja, 2, c.corte);
  // The argument before the date is the shift whose skims count. This test stores no skims, so the
  // cash comes from the sale alone.
  const auto estado = ValidarImporteMaximoEnCaja(almacen.conexion, AlmacenRegistro::kEmpresa,
                                                 AlmacenRegistro::kCaja, AlmacenRegistro::kAlmacen, 0, kHoy);
  // Allows the last bits to differ, as 0.1 + 0.2 is not exactly 0.3 in binary. The flag on the
  // next line has no such slack, so the limit check itself must not take that residue for an
  // excess.
  EXPECT_DOUBLE_EQ(estado.EfectivoEnCaja, c.efectivo);
  EXPECT_EQ(estado.ExcedeImporteMaximoEnCaja, c.excede);
}

const QString k1000 = QStringLiteral("1000");
// A missing, zero or unreadable limit switches the flag off but still reports the cash. With a
// limit, the excess is strict: 1000 against 1000 is none, 1000.01 is. The names end up in the
// gtest test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Casos, LimiteCaja,
    ::testing::Values(
        CasoLimite{"NoLimitRow", std::nullopt, kManana, 5000, {Efectivo(5000)}, 7, 0, 5000, false},
        CasoLimite{"LimitZero", QStringLiteral("0"), kManana, 5000, {Efectivo(5000)}, 7, 0, 5000, false},
        CasoLimite{
            "LimitUnreadable", QStringLiteral("mil"), kManana, 5000, {Efectivo(5000)}, 7, 0, 5000, false},
        CasoLimite{"EqualIsNoExcess", k1000, kManana, 1000, {Efectivo(1000)}, 7, 0, 1000, false},
        CasoLimite{"SumOfCentsEqualToLimit",
                   QStringLiteral("0.3"),
                   kManana,
                   0.3,
                   {Efectivo(0.1), Efectivo(0.2)},
                   7,
                   0,
                   0.3,
                   false},
        CasoLimite{"OneCentMore", k1000, kManana, 1000.01, {Efectivo(1000.01)}, 7, 0, 1000.01, true},
        CasoLimite{"ChangeIsTakenOut", k1000, kManana, 950, {Efectivo(1100, 150)}, 7, 0, 950, false},
        // No payment panel stores this; the drawer reads it as the cut does.
        CasoLimite{
            "ChangeNotRecordedReadsAsTheCutReadsIt", k1000, kManana, 950, {Efectivo(1100)}, 7, 0, 1100, true},
        CasoLimite{"MixedSaleAddsOnlyItsCash",
                   k1000,
                   kManana,
                   1500,
                   {Efectivo(400), Tarjeta(1100)},
                   7,
                   0,
                   400,
                   false},
        CasoLimite{"CardOnlyAddsNothing", k1000, kManana, 1500, {Tarjeta(1500)}, 7, 0, 0, false},
        CasoLimite{"DollarsAtTheirRate", k1000, kManana, 1050, {Dolares(60)}, 7, 0, 1050, true},
        CasoLimite{"Yesterday", k1000, kManana.addDays(-1), 5000, {Efectivo(5000)}, 7, 0, 0, false},
        CasoLimite{"AlreadyCut", k1000, kManana, 5000, {Efectivo(5000)}, 7, 1, 0, false},
        CasoLimite{"OtherRegister", k1000, kManana, 5000, {Efectivo(5000)}, 8, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(LimiteCajaSkims, ShiftSkimsCountAtTheirRate) {
  AlmacenRegistro almacen;
  almacen.Configuracion(QStringLiteral("ImporteMaximoATenerEnCaja"), QStringLiteral("300"));
  // Type 2 adds to the drawer and type 1 takes out. The row with a NULL rate counts at 1, and the
  // 900 belongs to shift 4 while the check asks for shift 3, so it stays out.
  almacen.conexion.Ejecutar(
      "INSERT INTO IdsSkims (IdTurno, IdTipoSkim, IdCaja, Fecha, Importe, ValorTipoCambio) VALUES "
      "(3, 2, 7, '10/03/2026 08:00:00', 500, 1), (3, 1, 7, '10/03/2026 08:30:00', 10, 17.5), "
      "(3, 2, 7, '10/03/2026 08:40:00', 20, NULL), (4, 2, 7, '09/03/2026 08:00:00', 900, 1)");
  const auto estado = ValidarImporteMaximoEnCaja(almacen.conexion, AlmacenRegistro::kEmpresa,
                                                 AlmacenRegistro::kCaja, AlmacenRegistro::kAlmacen, 3, kHoy);
  // 10 dollars withdrawn at 17.5 are 175 pesos, which gives 345, above the limit of 300.
  EXPECT_DOUBLE_EQ(estado.EfectivoEnCaja, 500 - 175 + 20);
  EXPECT_DOUBLE_EQ(estado.ImporteMaximoEnCaja, 300);
  EXPECT_TRUE(estado.ExcedeImporteMaximoEnCaja);
}

// The drawer holds what a sale still owing was paid, until a cut counts it;
// a cancel hands back what an earlier cut counted of it.
TEST(LimiteCajaVentaAdeudada, HoldsWhatWasPaidOnItSinceTheLastCut) {
  struct Caso {
    const char* nombre;
    int estatus;
    QList<MovimientoVenta> pagos;
    int contadoPorCorte;  // the cut that counted the first payment while it owed; 0: none
    // May be negative: it is the change since the last cut, not the notes lying in the drawer.
    double efectivo;
  };
  // The sale is always 37.70. In the fourth row the cut took the first 5, so only the later 32.70
  // is new. In the last row the cut counted 5 that went back to the customer, so the drawer is 5
  // short of what that cut left.
  const Caso casos[] = {
      {"owing, paid 5 in cash", 1, {Efectivo(5)}, 0, 5},
      {"owing, paid by card", 1, {Tarjeta(5)}, 0, 0},
      {"owing, its 5 counted by the last cut", 1, {Efectivo(5)}, 1, 0},
      {"paid since: the rest only", 2, {Efectivo(5), Efectivo(32.70)}, 1, 32.70},
      {"cancelled since: the 5 handed back", 3, {Efectivo(5)}, 1, -5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    AlmacenRegistro almacen;
    // Stored with no cut at all; the update below then marks a single payment, which is what lets
    // one sale have a counted and an uncounted part.
    const int id = almacen.Venta(kManana, 37.70, c.pagos, AlmacenRegistro::kCaja, c.estatus);
    if (c.contadoPorCorte > 0) {
      // The lowest id is the first payment of the list, as long as payments are inserted in list
      // order. Marking the whole sale instead would also hide the 32.70 paid later.
      auto s = almacen.conexion.Preparar(
          "UPDATE idsMovtosVentas SET IdCorteCaja = :PCorte WHERE IdMovtoVenta = (SELECT MIN(IdMovtoVenta) "
          "FROM idsMovtosVentas WHERE IdVenta = :PId)");
      s.Enlazar("PCorte", c.contadoPorCorte).Enlazar("PId", id).Ejecutar();
    }
    const auto estado =
        ValidarImporteMaximoEnCaja(almacen.conexion, AlmacenRegistro::kEmpresa, AlmacenRegistro::kCaja,
                                   AlmacenRegistro::kAlmacen, 0, kHoy);
    EXPECT_NEAR(estado.EfectivoEnCaja, c.efectivo, 1e-9);
  }
}

// A sale priced in dollars (11.60 USD at 17.25, 200.10 pesos) counts in the
// drawer in pesos, as the next cut counts it: the limit's cash is that cut's
// "Total a Entregar" (its sales' cash plus the opening float of 500).
TEST(LimiteCajaVentaEnDolares, CountsInPesosAsTheNextCutDoes) {
  struct Pago {
    // Holds a currency key or the marker "Tarjeta", which the loop below turns into a card
    // payment.
    const char* moneda;
    // The change is in pesos even when the payment is in dollars: 12 USD at 17.25 are 207, less
    // 6.90 gives 200.10.
    double importe, cambio;
  };
  struct Venta {
    double dolares;
    QList<Pago> pagos;
  };
  // Peso payments add up as they were paid: 118.16 twice is 236.32, although 6.85 USD at 17.25 is
  // 118.1625. Dollars are added up first and converted once. Card money stays out, so 5 USD beside
  // a card leave 86.25.
  const struct {
    const char* nombre;
    QList<Venta> ventas;
    double efectivo;  // the sales' cash in pesos
  } casos[] = {
      {"exactly in pesos", {{11.60, {{"MXN", 200.10, 0}}}}, 200.10},
      {"exactly in dollars", {{11.60, {{"USD", 11.60, 0}}}}, 200.10},
      {"in dollars and pesos", {{11.60, {{"USD", 5, 0}, {"MXN", 113.85, 0}}}}, 200.10},
      {"in pesos with change", {{11.60, {{"MXN", 250, 49.90}}}}, 200.10},
      {"in dollars with change in pesos", {{11.60, {{"USD", 12, 6.90}}}}, 200.10},
      {"two sales of 6.85 paid 118.16 each",
       {{6.85, {{"MXN", 118.16, 0}}}, {6.85, {{"MXN", 118.16, 0}}}},
       236.32},
      {"card and dollars", {{11.60, {{"Tarjeta", 113.85, 0}, {"USD", 5, 0}}}}, 86.25},
      // 6.57 USD in the drawer are worth 113.33, not 37.78 + 75.56.
      {"two sales in dollars, counted together",
       {{2.19, {{"USD", 2.19, 0}}}, {4.38, {{"USD", 4.38, 0}}}},
       113.33},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    AlmacenRegistro almacen;
    // With the float of 500, a limit of 600 puts the rows on both sides: card and dollars ends at
    // 586.25, below it, and the others above, the closest at 613.33.
    almacen.Configuracion(QStringLiteral("ImporteMaximoATenerEnCaja"), QStringLiteral("600"));
    // This deposit is the opening float. Its shift 3 must be the one given to the limit check and
    // to LeerSkimsTurno below, or the two sums would not include the same 500.
    almacen.conexion.Ejecutar(
        "INSERT INTO IdsSkims (IdTurno, IdTipoSkim, IdCaja, Fecha, Importe, ValorTipoCambio, ClaveMoneda) "
        "VALUES (3, 2, 7, '10/03/2026 08:00:00', 500, 1, 'MXN')");
    pruebas::VentasGuardadas guardadas(almacen.conexion);
    int orden = 0;
    for (const Venta& v : c.ventas) {
      pruebas::VentaGuardada venta;
      // Gives the two sales of one row different order numbers, D1 and D2.
      venta.NumeroOrden = QStringLiteral("D%1").arg(++orden);
      venta.FechaTermino = kManana;
      venta.IdCaja = AlmacenRegistro::kCaja;
      venta.IdAlmacen = AlmacenRegistro::kAlmacen;
      // The sale itself is priced in dollars, whatever currency its payments use; that is the
      // situation under test.
      venta.ClaveMoneda = QStringLiteral("USD");
      venta.ValorTipoCambio = 17.25;
      pruebas::LineaGuardada linea;
      linea.IdProducto = 1;
      linea.PrecioUnitario = linea.SubTotal = linea.Total = v.dolares;
      venta.Lineas = {linea};
      // A peso payment takes neither branch and keeps the defaults of PagoGuardado for type,
      // currency and rate.
      for (const Pago& p : v.pagos) {
        pruebas::PagoGuardado pago;
        const QString moneda = QString::fromLatin1(p.moneda);
        if (moneda == QLatin1String("Tarjeta")) {
          pago.TipoPago = QStringLiteral("Tarjeta de crédito");
        } else if (moneda == QLatin1String("USD")) {
          pago.ClaveMoneda = moneda;
          pago.ValorTipoCambio = 17.25;
          pago.MonedaExtranjera = QStringLiteral("Dolar");
        }
        pago.Importe = p.importe;
        pago.Cambio = p.cambio;
        pago.IdAlmacen = AlmacenRegistro::kAlmacen;
        venta.Pagos.append(pago);
      }
      guardadas.Guardar(venta);
    }
    // Asked before the cut's window is taken, while the sales are still waiting to be cut.
    const auto estado =
        ValidarImporteMaximoEnCaja(almacen.conexion, AlmacenRegistro::kEmpresa, AlmacenRegistro::kCaja,
                                   AlmacenRegistro::kAlmacen, 3, kHoy);
    EXPECT_NEAR(estado.EfectivoEnCaja, 500 + c.efectivo, 1e-6);
    // The same strict comparison as the limit rule, so the expected flag follows from the row's
    // cash.
    EXPECT_EQ(estado.ExcedeImporteMaximoEnCaja, 500 + c.efectivo > 600);

    // The cut is put together by hand from the same register, warehouse and company as the limit
    // check; a different one would compare two different drawers.
    CajaCorte caja;
    caja.IdCaja = AlmacenRegistro::kCaja;
    caja.IdAlmacen = AlmacenRegistro::kAlmacen;
    caja.IdEmpresa = AlmacenRegistro::kEmpresa;
    caja.ClaveMonedaBase = QStringLiteral("MXN");
    caja.Formatos = CargarFormatoDecimales(almacen.conexion, AlmacenRegistro::kEmpresa);
    // An hour after the sales, so that they fall before the moment of the cut. The window has to
    // come first because its Ventas feed CalcularCifras.
    const VentanaCorte ventana = TomarVentanaCorte(almacen.conexion, caja, kManana.addSecs(3600));
    const CifrasCorte cifras = CalcularCifras(caja, ventana.Ventas, LeerVentasCorte(almacen.conexion),
                                              LeerSkimsTurno(almacen.conexion, 3), 0);
    // Compares the two calculations with each other and not with the row, so a change of rounding
    // in just one of them shows up here.
    EXPECT_NEAR(estado.EfectivoEnCaja, cifras.EfectivoFinal, 1e-6);
  }
}

TEST(MensajeLimite, IsTheCompanysTextOrEmpty) {
  AlmacenRegistro almacen;
  // A company without the setting gets an empty text and no exception. The second read uses the
  // same connection and must see the row written in between.
  EXPECT_EQ(ObtenerMensajeRetirosMaximoEnCaja(almacen.conexion, AlmacenRegistro::kEmpresa), QString());
  almacen.Configuracion(QStringLiteral("MensajeRetirosMaximoEnCaja"), QStringLiteral("Retire efectivo"));
  EXPECT_EQ(ObtenerMensajeRetirosMaximoEnCaja(almacen.conexion, AlmacenRegistro::kEmpresa),
            QStringLiteral("Retire efectivo"));
}

struct CasoCaptura {
  const char* nombre;
  CapturaMovimientoEfectivo captura;
  double efectivo;
  // Empty means the capture passes; otherwise the exact text the user gets.
  QString error;
};

// A capture that passes if the drawer has the cash. Each case spoils one thing in it, so the text
// returned can be traced to that change. The amount stays text because reading it is part of the
// check.
CapturaMovimientoEfectivo Retiro(const char* importe, double tipoCambio = 1, const char* moneda = "MXN") {
  CapturaMovimientoEfectivo c;
  c.ConceptoSeleccionado = true;
  c.Importe = QString::fromLatin1(importe);
  c.IdTipoSkim = kSkimRetiro;
  c.ClaveMoneda = QString::fromLatin1(moneda);
  c.ValorTipoCambio = tipoCambio;
  return c;
}
// Works on its own copy and returns it, so that a case fits in one expression. The parameter is a
// plain function pointer, so the lambdas given to it cannot capture anything.
CapturaMovimientoEfectivo Con(CapturaMovimientoEfectivo c, void (*cambio)(CapturaMovimientoEfectivo&)) {
  cambio(c);
  return c;
}

class CapturaEfectivo : public ::testing::TestWithParam<CasoCaptura> {};

TEST_P(CapturaEfectivo, FirstFailingCheckGivesItsText) {
  const CasoCaptura& c = GetParam();
  // A drawer holding that many pesos.
  CajonEfectivo cajon(QStringLiteral("#,##0.00"));
  // One entry in pesos at rate 1, so the drawer's worth is the case's figure unchanged.
  cajon.Agregar(QStringLiteral("MXN"), 1, c.efectivo);
  EXPECT_EQ(ValidarCapturaMovimientoEfectivo(c.captura, cajon), c.error);
}

// Withdrawals are compared in pesos after rounding: 1.1 at 3 is slightly over 3.3 in binary and
// still passes, while 100 USD at 17.5 are 1750 and exceed 500. Deposits ignore the cash but stop
// at 999999999.99. The order of checks matters too: NoConcept also has an empty amount, yet the
// concept's text wins. "nan" needs a refusal of its own, since comparisons with NaN are false.
INSTANTIATE_TEST_SUITE_P(
    Casos, CapturaEfectivo,
    ::testing::Values(
        CasoCaptura{"WithdrawalEqualToCashPasses", Retiro("500"), 500, QString()},
        CasoCaptura{"EqualAfterConversionPasses", Retiro("1.1", 3, "EUR"), 3.3, QString()},
        CasoCaptura{"OneCentMoreRefused", Retiro("500.01"), 500, kErrorImporteRetiro},
        CasoCaptura{"DollarsComparedInBaseCurrency", Retiro("100", 17.5, "USD"), 500, kErrorImporteRetiro},
        CasoCaptura{"DepositAboveCashPasses",
                    Con(Retiro("900"), [](auto& c) { c.IdTipoSkim = kSkimDeposito; }), 500, QString()},
        CasoCaptura{"NoConcept", Con(Retiro(""), [](auto& c) { c.ConceptoSeleccionado = false; }), 500,
                    QStringLiteral("Debe seleccionar un Concepto")},
        CasoCaptura{"BlankAmount", Retiro("  "), 500, QStringLiteral("El campo Importe es obligatorio")},
        CasoCaptura{"NoManager",
                    Con(Retiro("1"), [](auto& c) { c.FilaGerenteVisible = c.SeccionGerenteVisible = true; }),
                    500, QStringLiteral("Debe seleccionar un Gerente")},
        CasoCaptura{"NoKey",
                    Con(Retiro("1"),
                        [](auto& c) {
                          // The manager's row stays hidden, so no manager is asked for and the key
                          // is the next check. A single space counts as blank.
                          c.SeccionGerenteVisible = true;
                          c.Clave = QStringLiteral(" ");
                        }),
                    500, QStringLiteral("El campo Clave es obligatorio")},
        CasoCaptura{"TwoPoints", Retiro("1.2.3"), 500, QStringLiteral("El Importe no es un número válido")},
        CasoCaptura{"Negative", Retiro("-1"), 500, QStringLiteral("El Importe debe ser mayor o igual a 0")},
        CasoCaptura{"NotANumber", Retiro("nan"), 500, QStringLiteral("El Importe no es un número válido")},
        CasoCaptura{"DepositAtTheBoundPasses",
                    Con(Retiro("999999999.99"), [](auto& c) { c.IdTipoSkim = kSkimDeposito; }), 500,
                    QString()},
        CasoCaptura{"DepositOfTwentyFiveNines",
                    Con(Retiro("9999999999999999999999999"), [](auto& c) { c.IdTipoSkim = kSkimDeposito; }),
                    500, kImporteMovimientoExcedeMaximo},
        CasoCaptura{"DepositOneCentAboveTheBound",
                    Con(Retiro("1000000000"), [](auto& c) { c.IdTipoSkim = kSkimDeposito; }), 500,
                    kImporteMovimientoExcedeMaximo}),
    [](const auto& info) { return std::string(info.param.nombre); });

// What was deposited in dollars can be taken out again, to the cent, from
// a drawer holding nothing else: the drawer and the withdrawal are counted
// by the same rule.
TEST(RetiroDeLoDepositado, TakesOutWhatWentInAndNotACentMore) {
  // 10 USD at 17.2534 are 172.534, so 172.53 may leave and 172.54 may not. Two deposits of 1.01
  // are added first: 2.02 USD are worth 34.85, while rounding each to 17.43 would give 34.86.
  const struct {
    const char* nombre;
    QList<double> depositos;  // USD at 17.2534
    CapturaMovimientoEfectivo retiro;
    QString error;
  } casos[] = {
      {"the 10.00 USD deposited", {10}, Retiro("10", 17.2534, "USD"), QString()},
      {"a cent more", {10}, Retiro("10.01", 17.2534, "USD"), kErrorImporteRetiro},
      {"their worth in pesos", {10}, Retiro("172.53"), QString()},
      {"a cent more in pesos", {10}, Retiro("172.54"), kErrorImporteRetiro},
      {"two deposits of 1.01 USD", {1.01, 1.01}, Retiro("2.02", 17.2534, "USD"), QString()},
      {"part of them", {1.01, 1.01}, Retiro("1.01", 17.2534, "USD"), QString()},
      {"their worth in pesos, counted together", {1.01, 1.01}, Retiro("34.85"), QString()},
      {"what each would be worth alone", {1.01, 1.01}, Retiro("34.86"), kErrorImporteRetiro},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    AlmacenRegistro almacen;
    for (double importe : c.depositos) {
      // The rate has to equal the one in the withdrawals above; a different rate would test the
      // exchange difference and not the rounding.
      auto s = almacen.conexion.Preparar(
          "INSERT INTO IdsSkims (IdTurno, IdTipoSkim, IdCaja, Fecha, Importe, ValorTipoCambio, ClaveMoneda) "
          "VALUES (3, 2, 7, '10/03/2026 08:00:00', :PImporte, 17.2534, 'USD')");
      s.Enlazar("PImporte", importe).Ejecutar();
    }
    // No limit is configured here; the call is made for the Cajon it fills from the shift's skims.
    const auto estado =
        ValidarImporteMaximoEnCaja(almacen.conexion, AlmacenRegistro::kEmpresa, AlmacenRegistro::kCaja,
                                   AlmacenRegistro::kAlmacen, 3, kHoy);
    EXPECT_EQ(ValidarCapturaMovimientoEfectivo(c.retiro, estado.Cajon), c.error);
  }
}

}  // namespace
}  // namespace zarvo
