/*
 * Checks how exchange rates are stored, which of them counts as today's, and how amounts are
 * converted with it. The tests write rows into a small currency store with a clock they can set,
 * then ask through the store's own operations and, for the sale, through TiposCambioBD, which must
 * agree with them. Dates are stored as UTC text but validity goes by the local day, so the tests
 * on day limits run in a fixed time zone and put the process settings back afterwards.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <ctime>

#include "AlmacenMonedas.h"
#include "core/Logs.h"
#include "payment/TiposCambioBD.h"

using namespace zarvo;
using zarvo::pruebas::AlmacenMonedas;

namespace {

// Six hours behind UTC, so that a local day and its UTC day differ in the
// evening; and a month-first locale. Both are put back afterwards.
class MexicoEnIngles : public ::testing::Test {
 protected:
  void SetUp() override {
    // qgetenv gives an empty array both for an unset variable and for an empty one, so whether it
    // was set has to be remembered apart.
    habiaTz_ = qEnvironmentVariableIsSet("TZ");
    tz_ = qgetenv("TZ");
    // A POSIX zone: the sign counts hours behind UTC, and with no second name there is no daylight
    // saving to move the limits.
    qputenv("TZ", "CST6");
    // Makes the C library read TZ again; setting the variable alone may leave the old zone in use.
    tzset();
    locale_ = QLocale();
    // With month first, a date read through the locale would take 05/03/2024 as 3 May, so these
    // tests fail if parsing ever depends on the locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override {
    QLocale::setDefault(locale_);
    // An unset variable must be removed again, not restored as empty, because an empty TZ means
    // UTC and not the machine's zone.
    if (habiaTz_)
      qputenv("TZ", tz_);
    else
      qunsetenv("TZ");
    tzset();
  }

 private:
  bool habiaTz_ = false;
  QByteArray tz_;
  QLocale locale_;
};

struct Fila {
  int id;
  double valor;
  const char* fecha;  // as stored: UTC
  // Company 1 is the one asking, so a row counts as its own unless the case says otherwise.
  int idEmpresa = 1;
};

struct CasoVigencia {
  const char* nombre;
  std::vector<Fila> filas;
  const char* clave;
  // Id, validity and value: {-1, false, 0} stands for no valid rate, and {0, true, 1} for the base
  // currency, which needs no row.
  TResultadoTipoCambio esperado;
};

}  // namespace

// Local time is UTC-6 and the clock reads 10:00 on 5 March 2024.
TEST_F(MexicoEnIngles, ARateIsValidOnTheLocalDayItAppliesTo) {
  // Take six hours off the stored time to get the local one: 05/03 06:00:30 is half a minute past
  // midnight today, 06/03 00:30 is 18:30 today, and 05/03 05:59 is 23:59 yesterday. In the pair
  // with ids 4 and 5, a newer row of yesterday hides today's older one, so the answer is none.
  // 4e-7 becomes 0 at six decimals and is refused.
  const std::vector<CasoVigencia> casos = {
      {"set this morning", {{4, 17.1, "05/03/2024 06:00:30"}}, "USD", {4, true, 17.1}},
      {"set at 18:30 today, already tomorrow in UTC",
       {{4, 17.1, "06/03/2024 00:30:00"}},
       "USD",
       {4, true, 17.1}},
      {"set yesterday at 23:59, today in UTC", {{4, 17.1, "05/03/2024 05:59:00"}}, "USD", {-1, false, 0}},
      {"single-digit day and month", {{4, 17.1, "5/3/2024 16:00:00"}}, "USD", {4, true, 17.1}},
      {"the higher id decides: an old one",
       {{4, 17.1, "05/03/2024 16:00:00"}, {5, 18.2, "04/03/2024 16:00:00"}},
       "USD",
       {-1, false, 0}},
      {"the higher id decides: today's",
       {{5, 18.2, "05/03/2024 16:00:00"}, {4, 17.1, "04/03/2024 16:00:00"}},
       "USD",
       {5, true, 18.2}},
      {"unreadable date", {{4, 17.1, "2024-03-05 16:00:00"}}, "USD", {-1, false, 0}},
      {"empty date", {{4, 17.1, ""}}, "USD", {-1, false, 0}},
      {"another company's rate", {{4, 17.1, "05/03/2024 16:00:00", 2}}, "USD", {-1, false, 0}},
      // Stored before rates were checked where they enter: asked for again.
      {"a rate beyond any currency", {{4, 1e300, "05/03/2024 16:00:00"}}, "USD", {-1, false, 0}},
      {"a rate of nothing at six decimals", {{4, 4e-7, "05/03/2024 16:00:00"}}, "USD", {-1, false, 0}},
      {"a rate read to six decimals", {{4, 17.2534129, "05/03/2024 16:00:00"}}, "USD", {4, true, 17.253413}},
      {"no rate at all", {}, "USD", {-1, false, 0}},
      {"base currency, without rows", {}, "MXN", {0, true, 1}},
      {"base currency, with an old row of its key", {{4, 2, "01/01/2020 00:00:00"}}, "MXN", {0, true, 1}},
      {"no currency", {}, "", {0, true, 1}},
  };
  for (const CasoVigencia& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // A new store for each case, because the highest id decides and rows left from an earlier case
    // would change the answer.
    AlmacenMonedas a;
    a.ahora = pruebas::Ahora();
    for (const Fila& f : caso.filas)
      a.Tipo(f.id, f.valor, QString::fromLatin1(f.fecha), f.idEmpresa,
             QString::fromLatin1(caso.clave).isEmpty() ? QStringLiteral("USD")
                                                       : QString::fromLatin1(caso.clave));
    const QString clave = QString::fromLatin1(caso.clave);
    const TResultadoTipoCambio r = a.tipos.ObtenerTipoCambioVigente(clave);
    EXPECT_EQ(r.IdTipoCambio, caso.esperado.IdTipoCambio);
    EXPECT_EQ(r.Vigente, caso.esperado.Vigente);
    EXPECT_DOUBLE_EQ(r.Valor, caso.esperado.Valor);

    // The sale's view: no value rather than a made-up one when not valid.
    TiposCambioBD bd(a.conexion, a.contexto, [&a] { return a.ahora; });
    const std::optional<double> valor = bd.ValorTipoCambioHoy(clave);
    // Both roads must agree on validity; the value is read just when there is one, as an empty
    // optional has nothing to read.
    EXPECT_EQ(valor.has_value(), caso.esperado.Vigente);
    if (valor) {
      EXPECT_DOUBLE_EQ(*valor, caso.esperado.Valor);
    }
  }
}

TEST_F(MexicoEnIngles, ARateSetLateYesterdayNeedsANewOneAfterMidnight) {
  AlmacenMonedas a;
  // 23:59 local is already 05:59 of 5 March in UTC. A check that compared UTC days would still
  // accept the rate after midnight.
  a.ahora = QDateTime(QDate(2024, 3, 4), QTime(23, 59));
  // The currency id is 0 here: the key alone is enough to store the rate and find it again.
  const TResultadoTipoCambio alta = a.tipos.AgregarTipoCambio({0, 1, QStringLiteral("USD")}, 17.5);
  EXPECT_TRUE(a.tipos.ObtenerTipoCambioVigente(QStringLiteral("USD")).Vigente);
  // Just 61 seconds later, but on another local day: validity follows the date and not the age of
  // the rate.
  a.ahora = QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1));
  EXPECT_FALSE(a.tipos.ObtenerTipoCambioVigente(QStringLiteral("USD")).Vigente);
  EXPECT_EQ(alta.IdTipoCambio, 1);
}

// Currency records: by id, by key, or none (id 0) for the base currency.
TEST(TiposCambio, CurrencyRecordsOfTheBaseCurrencyNeedNoRate) {
  AlmacenMonedas a;
  // An old row under the base currency's own key. It must not be read: the answer stays 1, not
  // 17.1.
  a.Tipo(4, 17.1, QStringLiteral("01/01/2020 00:00:00"), 1, QStringLiteral("MXN"));
  const TMoneda sinMoneda{};
  const TMoneda base{1, 1, QStringLiteral("MXN")};
  const TMoneda dolar{2, 1, QStringLiteral("USD")};
  // The empty record and the real base currency have to give the same answer on all three roads.
  for (const TMoneda& m : {sinMoneda, base}) {
    EXPECT_EQ(a.tipos.ObtenerTipoCambioMonedaHoy(m).Valor, 1);
    EXPECT_TRUE(a.tipos.ObtenreValorTipoCambioCliente(m).Vigente);
    TiposCambioBD bd(a.conexion, a.contexto, [&a] { return a.ahora; });
    const TResultadoTipoCambio r = bd.TipoCambioHoy(m);
    EXPECT_EQ(r.IdTipoCambio, 0);
    EXPECT_TRUE(r.Vigente);
    EXPECT_EQ(r.Valor, 1);
  }
  // Asked before any dollar row exists, so the base currency's shortcut does not spread to other
  // currencies.
  EXPECT_FALSE(a.tipos.ObtenreValorTipoCambioCliente(dolar).Vigente);
  a.Tipo(9, 17.25, QStringLiteral("05/03/2024 12:00:00"));
  const TResultadoTipoCambio cliente = a.tipos.ObtenreValorTipoCambioCliente(dolar);
  EXPECT_EQ(cliente.IdTipoCambio, 9);
  // 17.25 is exact in binary, so plain equality is enough.
  EXPECT_EQ(cliente.Valor, 17.25);
  // The product road answers id 0 for a valid rate.
  const TResultadoTipoCambio producto = a.tipos.ObtenerTipoCambioMonedaHoy(dolar);
  EXPECT_EQ(producto.IdTipoCambio, 0);
  EXPECT_EQ(producto.Valor, 17.25);
}

TEST(TiposCambio, ATypedRateTakesTheNextIdOfTheWholeTable) {
  AlmacenMonedas a;
  // Given in UTC, so the stored text below is 10:00:00 whatever the machine's zone.
  a.ahora = QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC);
  const TResultadoTipoCambio primero = a.tipos.AgregarTipoCambio({2, 1, QStringLiteral("USD")}, 17.123456);
  EXPECT_EQ(primero.IdTipoCambio, 1);
  EXPECT_TRUE(primero.Vigente);
  // Ids are one numbering across companies and currencies.
  a.Tipo(41, 20, QStringLiteral("05/03/2024 10:00:00"), 2, QStringLiteral("EUR"));
  // The highest id is 41, of company 2 and another currency, so the next is 42. Counting within
  // the company would give 2.
  const TResultadoTipoCambio segundo = a.tipos.AgregarTipoCambio({2, 1, QStringLiteral("USD")}, 17.5);
  EXPECT_EQ(segundo.IdTipoCambio, 42);

  bd::Sentencia s = a.conexion.Preparar(
      "SELECT Valor, FechaAplica, IdEmpresa, ClaveMoneda, IdTipoCambioWeb FROM IdsTiposCambio "
      "WHERE IdTipoCambio = 1");
  ASSERT_TRUE(s.Siguiente());
  EXPECT_EQ(s.Real("Valor"), 17.123456);
  EXPECT_EQ(s.Texto("FechaAplica"), QStringLiteral("05/03/2024 10:00:00"));
  EXPECT_EQ(s.Entero("IdEmpresa"), 1);
  EXPECT_EQ(s.Texto("ClaveMoneda"), QStringLiteral("USD"));
  // The type is checked because SQLite reads a NULL as 0 too; the next line alone could not tell
  // the two apart.
  EXPECT_EQ(s.Tipo("IdTipoCambioWeb"), 1 /* SQLITE_INTEGER */);
  EXPECT_EQ(s.Entero("IdTipoCambioWeb"), 0);
  // Both dollar rates are of today, and the later one wins by its higher id.
  EXPECT_EQ(a.tipos.ObtenerTipoCambioVigente(QStringLiteral("USD")).IdTipoCambio, 42);
}

// A rate is found by its currency key: none is kept without one, whether
// typed here or written by any other statement.
TEST(TiposCambio, NoRateIsStoredWithoutACurrencyKey) {
  AlmacenMonedas a;
  // A good row for the UPDATE below to try to spoil.
  a.Tipo(4, 17, QStringLiteral("05/03/2024 16:00:00"));
  // A key of blanks is refused just like a missing one.
  for (const QString& clave : {QString(), QStringLiteral("   ")}) {
    SCOPED_TRACE(clave.toStdString());
    const TResultadoTipoCambio alta = a.tipos.AgregarTipoCambio({9, 1, clave}, 18);
    EXPECT_FALSE(alta.Vigente);
    EXPECT_EQ(alta.IdTipoCambio, -1);
  }
  EXPECT_TRUE(a.carpeta.Leer(kLogExcepciones).contains(QStringLiteral("sin clave de moneda")));

  // These go past AgregarTipoCambio, so the refusal has to come from the table itself.
  const char* const sentencias[] = {
      "INSERT INTO IdsTiposCambio (Valor, FechaAplica, IdEmpresa, ClaveMoneda) VALUES (18, '', 1, NULL)",
      "INSERT INTO IdsTiposCambio (Valor, FechaAplica, IdEmpresa, ClaveMoneda) VALUES (18, '', 1, ' ')",
      "UPDATE IdsTiposCambio SET ClaveMoneda = '' WHERE IdTipoCambio = 4",
  };
  for (const char* sql : sentencias) {
    SCOPED_TRACE(sql);
    EXPECT_THROW(a.conexion.Ejecutar(sql), std::exception);
  }
  // One key in the joined text means that no other row got in and that row 4 kept its own.
  bd::Sentencia s = a.conexion.Preparar("SELECT group_concat(ClaveMoneda) AS Claves FROM IdsTiposCambio");
  ASSERT_TRUE(s.Siguiente());
  EXPECT_EQ(s.Texto("Claves"), QStringLiteral("USD"));
}

// A rate is kept as it was given, whatever the company's decimals for
// amounts: official rates come with four decimals; beyond six is noise.
TEST(TiposCambio, ChangingARateKeepsItAsGiven) {
  struct Caso {
    const char* mascara;
    int id;
    double valor;
    int respuesta;
    // What the row must hold afterwards: the new value at six decimals, or the old one when the
    // change is refused.
    double guardado;
  };
  // 2.675 stays whole under a two-decimal mask, so the mask for amounts plays no part. 17.1234565
  // is the tie at the seventh decimal and goes up to 17.123457.
  const Caso casos[] = {
      {"#,##0.00", 4, 17.2534, 0, 17.2534},
      {"#,##0.00", 4, 2.675, 0, 2.675},
      {"#,##0.0000", 4, 17.1234565, 0, 17.123457},  // half away from zero on the decimal text
      {"#,##0.00", 5, 19.5, -1, 20},                // another company's rate stays
      {"#,##0.00", 99, 19.5, -1, 0},                // no such rate
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    AlmacenMonedas a;
    a.Tipo(4, 17, QStringLiteral("05/03/2024 16:00:00"));
    // Belongs to company 2: changing it from company 1 must answer -1 and leave the 20 as it was.
    a.Tipo(5, 20, QStringLiteral("05/03/2024 16:00:00"), 2);
    a.contexto.FormatoNumero = QString::fromLatin1(c.mascara);
    const TRespuesta r = a.tipos.ModificarValorTipoCambio(c.id, c.valor);
    EXPECT_EQ(r.IdRespuesta, c.respuesta);
    EXPECT_EQ(r.MensajeRespuesta, c.respuesta == 0
                                      ? QStringLiteral("Éxito!")
                                      : QStringLiteral("Error al modificar el valor tipo cambio"));
    bd::Sentencia s = a.conexion.Preparar("SELECT Valor FROM IdsTiposCambio WHERE IdTipoCambio = :PId");
    s.Enlazar("PId", c.id);
    // For id 99 there is no row to read, and the answer checked above is the whole test.
    if (s.Siguiente()) {
      EXPECT_DOUBLE_EQ(s.Real("Valor"), c.guardado);
    }
  }
}

TEST(TiposCambio, ConversionsUseTodaysRateAndGiveZeroWithoutOne) {
  AlmacenMonedas a;
  a.Tipo(4, 17.5, QStringLiteral("05/03/2024 16:00:00"));
  // Yesterday's euro rate, which must not be used even though it is the sole one for that
  // currency.
  a.Tipo(5, 20.3, QStringLiteral("04/03/2024 16:00:00"), 1, QStringLiteral("EUR"));
  const QString mxn = QStringLiteral("MXN"), usd = QStringLiteral("USD"), eur = QStringLiteral("EUR");

  // A sale in dollars at 17.5: to pesos, to itself, to a third currency.
  EXPECT_DOUBLE_EQ(a.tipos.ConvertirImporteMoneda(mxn, 10, usd, 17.5), 175);
  // No rate is needed within one currency, but the amount is still rounded: 10.004 becomes 10.
  EXPECT_DOUBLE_EQ(a.tipos.ConvertirImporteMoneda(usd, 10.004, usd, 17.5), 10);
  // Without a valid rate for the target the answer is 0, so a caller has to tell that apart from a
  // real amount of nothing.
  EXPECT_DOUBLE_EQ(a.tipos.ConvertirImporteMoneda(eur, 10, usd, 17.5), 0);
  a.Tipo(6, 20, QStringLiteral("05/03/2024 16:00:00"), 1, eur);
  // Through the base currency: 10 × 17.5 = 175 pesos, divided by today's 20 gives 8.75.
  EXPECT_DOUBLE_EQ(a.tipos.ConvertirImporteMoneda(eur, 10, usd, 17.5), 8.75);
}
