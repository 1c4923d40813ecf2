// The payment panel's catalogue as read from a small register: which forms
// show, in what order, keyed and captioned how, and where the rows stop.

#include <gtest/gtest.h>

#include "AlmacenMonedas.h"
#include "payment/FormasPagoCaja.h"

using namespace zarvo;
using zarvo::pruebas::AlmacenMonedas;

namespace {

// Fills a small store by hand and checks what GenerarCatalogoFormasPago makes of it, along with
// two settings read from the same store. SetUp links the user to a register and prepares a sale in
// pesos; a test then adds the register with Caja, its forms with Formas and, where a dollar form
// needs a caption, the rate with DolarHoy. Generar comes last, because it reads both the store and
// the sale as they stand at that moment. Calling it again after an UPDATE gives a new catalogue,
// which the loops here rely on.
struct FormaCaja {
  int id;
  const char* nombre;
  const char* claveSat;
  const char* usaReferencia = "0";
};

// Register "Caja 1" (IdCaja 1) of the user "cajero"; USD is at 17.50 today
// unless a test says otherwise. The sale is 175.00 MXN.
class CatalogoCaja : public ::testing::Test {
 protected:
  // Only the link from user to register is stored here, so a test must still call Caja for the
  // register's own row. Both totals are 175 because the sale is in the base currency; a test in
  // another currency has to set them apart.
  void SetUp() override {
    m.contexto.FormatoNumero = QStringLiteral("#,##0.00");
    m.conexion.Ejecutar(
        "INSERT INTO IdsConfiguracion (ID, Usuario, NumeroCaja) VALUES (1, 'cajero', 'Caja 1')");
    venta.ClaveMonedaVenta = QStringLiteral("MXN");
    venta.IdMonedaVenta = 1;
    venta.TotalVenta = 175;
    venta.TotalVentaMonedaBase = 175;
  }
  // PagoDefault is text holding the id of a form: "2" makes form 2 the default. This only inserts,
  // with IdCaja fixed at 1, so a test that tries several values deletes the old row first.
  void Caja(const QString& pagoDefault, int tipoPagoDef = 0) {
    bd::Sentencia s = m.conexion.Preparar(
        "INSERT INTO idsInformacionVendedor (IdCaja, Caja, PagoDefault, IdTipoPagoDef) "
        "VALUES (1, 'Caja 1', :PPago, :PTipo)");
    s.Enlazar("PPago", pagoDefault).Enlazar("PTipo", tipoPagoDef).Ejecutar();
  }
  // Each form goes into two tables under the same id: the register's list and the general list,
  // which holds the flags for references and documents. The order of the vector matters: the test
  // without a rate needs form 3 to be read before form 2.
  void Formas(const std::vector<FormaCaja>& formas) {
    for (const FormaCaja& f : formas) {
      bd::Sentencia caja = m.conexion.Preparar(
          "INSERT INTO idsFormasPagoPorCaja (IdCajaFormaPago, IdCaja, IdFormaPago, FormaPago, ClaveSAT) "
          "VALUES (:PId, 1, :PId, :PNombre, :PClave)");
      // One binding of PId fills both id columns, since the statement names that parameter twice.
      caja.Enlazar("PId", f.id).Enlazar("PNombre", QString::fromUtf8(f.nombre));
      caja.Enlazar("PClave", QString::fromUtf8(f.claveSat)).Ejecutar();
      bd::Sentencia general = m.conexion.Preparar(
          "INSERT INTO IdsFormasPago (ID, Descripcion, ContabilizaDocumento, UsaReferencia) "
          "VALUES (:PId, :PNombre, -1, :PRef)");
      // The general name is stored in upper case so that a catalogue taking its names from this
      // table instead of the register's would fail the comparisons.
      general.Enlazar("PId", f.id).Enlazar("PNombre", QString::fromUtf8(f.nombre).toUpper());
      general.Enlazar("PRef", QString::fromUtf8(f.usaReferencia)).Ejecutar();
    }
  }
  // The rate is dated with the store's own m.ahora, the same moment from which the test of a stale
  // rate takes one day away.
  void DolarHoy() { m.Tipo(1, 17.5, TextoFechaAplica(m.ahora)); }
  CatalogoFormasPago Generar() {
    return GenerarCatalogoFormasPago(m.conexion, m.tipos, QStringLiteral("cajero"), venta);
  }
  // Keeps the order of the rows, so one comparison checks both which forms show and where they
  // stand.
  static QStringList Nombres(const CatalogoFormasPago& c) {
    QStringList n;
    for (const FormaPagoMostrada& f : c.Formas) n << f.FormaPago;
    return n;
  }

  AlmacenMonedas m;
  VentaCatalogo venta;
};

// The register lists 1, 2, 3 and its default is 2, so the rows come out as 2, 1, 3. The default's
// index counts in that new order, hence 0 and not 1. The blanks around " Efectivo " are gone from
// both name and caption.
TEST_F(CatalogoCaja, TheDefaultFormHeadsTheRowsWhichOtherwiseKeepTheRegistersOrder) {
  DolarHoy();
  Caja(QStringLiteral("2"));
  Formas({{1, " Efectivo ", "01"}, {2, "Tarjeta", "04", "-1"}, {3, "Dolares", "USD"}});
  const CatalogoFormasPago c = Generar();
  ASSERT_EQ(Nombres(c), (QStringList{"Tarjeta", "Efectivo", "Dolares"}));
  EXPECT_EQ(c.IndiceFormaPagoDefault, 0);
  EXPECT_TRUE(c.ClaveSinTipoCambio.isEmpty());

  const FormaPagoMostrada& tarjeta = c.Formas[0];
  const FormaPagoMostrada& efectivo = c.Formas[1];
  const FormaPagoMostrada& dolares = c.Formas[2];
  EXPECT_EQ(tarjeta.ClaveMoneda, "MXN");
  // In a peso sale a peso form is captioned with its name alone; an amount appears only on the
  // dollar form.
  EXPECT_EQ(tarjeta.Etiqueta, "Tarjeta");
  EXPECT_TRUE(tarjeta.UsaReferencia);
  EXPECT_TRUE(tarjeta.ContabilizaDocumento);
  EXPECT_FALSE(tarjeta.EsEfectivo);
  EXPECT_EQ(efectivo.Etiqueta, "Efectivo");
  EXPECT_TRUE(efectivo.EsEfectivo);
  EXPECT_FALSE(efectivo.UsaReferencia);
  EXPECT_FALSE(efectivo.EsMonedaExtranjera);
  // 175 MXN at 17.50 is 10 USD, in its shortest form.
  EXPECT_EQ(dolares.ClaveMoneda, "USD");
  EXPECT_TRUE(dolares.EsMonedaExtranjera);
  EXPECT_EQ(dolares.Etiqueta, "Dolares USD $10");
}

// ParaCobro is text and holds a flag in more than one spelling: "True" and "-1" show the dollar
// form, "0" and "False" hide it. Today's rate is stored throughout, so a missing dollar row can
// only come from the flag.
TEST_F(CatalogoCaja, AForeignFormShowsOnlyWhileItsCurrencyIsForPayments) {
  DolarHoy();
  Caja(QStringLiteral("1"));
  Formas({{1, "Efectivo", "01"}, {3, "Dolares", "USD"}});
  struct Caso {
    const char* paraCobro;
    QStringList nombres;
  };
  for (const Caso& caso : {Caso{"True", {"Efectivo", "Dolares"}}, Caso{"-1", {"Efectivo", "Dolares"}},
                           Caso{"0", {"Efectivo"}}, Caso{"False", {"Efectivo"}}}) {
    bd::Sentencia s = m.conexion.Preparar("UPDATE IdsMonedas SET ParaCobro = :P WHERE IdMoneda = 2");
    s.Enlazar("P", QString::fromUtf8(caso.paraCobro)).Ejecutar();
    EXPECT_EQ(Nombres(Generar()), caso.nombres) << caso.paraCobro;
  }
}

// All four forms carry the key "01", so it is the name alone that hides two of them. Hiding skips
// just that form: "Peso" is read after both and still shows, although this test stores no rate.
TEST_F(CatalogoCaja, AFormNamedLikeAForeignCurrencyIsHiddenAndOneNamedLikeTheBaseIsCash) {
  Caja(QStringLiteral("1"));
  // "Dolar" is USD's description (company 1), "Dolar B" another company's
  // USD: both hidden; "Peso" is the base currency's: shown, as currency cash.
  Formas({{1, "Efectivo", "01"}, {4, "Dolar", "01"}, {5, "Dolar B", "01"}, {6, "Peso", "01"}});
  const CatalogoFormasPago c = Generar();
  ASSERT_EQ(Nombres(c), (QStringList{"Efectivo", "Peso"}));
  EXPECT_FALSE(c.Formas[0].EsFormaMoneda);
  EXPECT_TRUE(c.Formas[1].EsFormaMoneda);
  EXPECT_EQ(c.Formas[1].ClaveMoneda, "MXN");
}

// The register's order is 1, 3, 2. Form 1 is taken, form 3 needs a dollar rate and ends the
// reading, and form 2 is never reached even though it is the default. ClaveSinTipoCambio then
// names the currency that lacked the rate.
TEST_F(CatalogoCaja, WithoutARateOfTodayTheRowsStopBeforeTheForeignForm) {
  // Yesterday's rate counts as none.
  m.Tipo(1, 17.5, TextoFechaAplica(m.ahora.addDays(-1)));
  Caja(QStringLiteral("2"));
  Formas({{1, "Efectivo", "01"}, {3, "Dolares", "USD"}, {2, "Tarjeta", "04", "-1"}});
  const CatalogoFormasPago c = Generar();
  EXPECT_EQ(Nombres(c), QStringList{"Efectivo"});
  EXPECT_EQ(c.ClaveSinTipoCambio, "USD");
  // The default form came after the stop: not shown.
  EXPECT_EQ(c.IndiceFormaPagoDefault, -1);
}

// A default that is null, or that names an id the register lacks, does not drop any row or change
// the order; only the index tells that there is none.
TEST_F(CatalogoCaja, NoDefaultFormShownLeavesTheIndexAtMinusOne) {
  Formas({{1, "Efectivo", "01"}, {2, "Tarjeta", "04"}});
  for (const QString& pagoDefault : {QString(), QStringLiteral("9")}) {
    m.conexion.Ejecutar("DELETE FROM idsInformacionVendedor");
    Caja(pagoDefault);
    const CatalogoFormasPago c = Generar();
    EXPECT_EQ(Nombres(c), (QStringList{"Efectivo", "Tarjeta"})) << pagoDefault.toStdString();
    EXPECT_EQ(c.IndiceFormaPagoDefault, -1) << pagoDefault.toStdString();
  }
}

// The register and its form are still stored; only the link from the user is deleted, and that
// alone empties the catalogue.
TEST_F(CatalogoCaja, AUserWithoutRegisterGetsNoRows) {
  Caja(QStringLiteral("1"));
  Formas({{1, "Efectivo", "01"}});
  m.conexion.Ejecutar("DELETE FROM IdsConfiguracion");
  const CatalogoFormasPago c = Generar();
  EXPECT_TRUE(c.Formas.isEmpty());
  EXPECT_EQ(c.IndiceFormaPagoDefault, -1);
}

// Here the two totals differ: 10 USD at 17.50 is 175 MXN. The peso form now carries a currency and
// an amount, unlike in a peso sale, and the dollar form shows the sale's own total with two
// decimals, "$10.00", where a converted amount reads "$10".
TEST_F(CatalogoCaja, ASaleInDollarsCaptionsBaseFormsWithTheBaseTotalAndItsOwnCurrencyWithTheTotal) {
  DolarHoy();
  Caja(QStringLiteral("1"));
  Formas({{1, "Efectivo", "01"}, {3, "Dolares", "USD"}});
  venta.ClaveMonedaVenta = QStringLiteral("USD");
  venta.IdMonedaVenta = 2;
  venta.TipoCambioVenta = 17.5;
  venta.TotalVenta = 10;
  venta.TotalVentaMonedaBase = 175;
  const CatalogoFormasPago c = Generar();
  ASSERT_EQ(c.Formas.size(), 2);
  EXPECT_EQ(c.Formas[0].Etiqueta, "Efectivo MXN $175");
  EXPECT_EQ(c.Formas[1].Etiqueta, "Dolares USD $10.00");
}

// Only 1 and 2 choose a type; 0, an unknown 3 and a user without a register all leave the choice
// open as Seleccione.
TEST_F(CatalogoCaja, TheRegistersDefaultSaleType) {
  struct Caso {
    int idTipoPagoDef;
    TipoPagoVenta esperado;
  };
  for (const Caso& caso : {Caso{1, TipoPagoVenta::Credito}, Caso{2, TipoPagoVenta::Contado},
                           Caso{0, TipoPagoVenta::Seleccione}, Caso{3, TipoPagoVenta::Seleccione}}) {
    m.conexion.Ejecutar("DELETE FROM idsInformacionVendedor");
    Caja(QStringLiteral("1"), caso.idTipoPagoDef);
    EXPECT_EQ(AsignarTipoPagoPredeterminado(m.conexion, QStringLiteral("cajero")), caso.esperado)
        << caso.idTipoPagoDef;
  }
  EXPECT_EQ(AsignarTipoPagoPredeterminado(m.conexion, QStringLiteral("otro")), TipoPagoVenta::Seleccione);
}

// The value must be exactly "1": "True" is refused here, although ParaCobro accepts it. The last
// case stores "1" for company 2 while company 1 is asked about, so another company's row does not
// count.
TEST_F(CatalogoCaja, ALineOfAmountZeroMayBePaidOnlyWhenTheCompanySaysOne) {
  struct Caso {
    const char* valor;  // nullptr: no row
    int idEmpresa;
    bool permite;
  };
  for (const Caso& caso : {Caso{"1", 1, true}, Caso{"0", 1, false}, Caso{"True", 1, false},
                           Caso{nullptr, 1, false}, Caso{"1", 2, false}}) {
    m.conexion.Ejecutar("DELETE FROM Configuraciones");
    if (caso.valor) {
      bd::Sentencia s = m.conexion.Preparar(
          "INSERT INTO Configuraciones (Configuracion, Valor, IdEmpresa) "
          "VALUES ('PermitirPagarVentaConDetalleEn0', :PValor, :PIdEmpresa)");
      s.Enlazar("PValor", QString::fromUtf8(caso.valor)).Enlazar("PIdEmpresa", caso.idEmpresa).Ejecutar();
    }
    EXPECT_EQ(PermiteVentaConDetalleEnCero(m.conexion, 1), caso.permite)
        << (caso.valor ? caso.valor : "(none)") << " company " << caso.idEmpresa;
  }
}

}  // namespace
