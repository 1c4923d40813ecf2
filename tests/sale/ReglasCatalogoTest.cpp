/*
 * Checks what CatalogoVentaBD answers from its tables: unit conversions, taxes, customers, sale
 * hours by category and configuration values. Each test has its own TiendaCatalogo, writes rows
 * into it and queries company 1 over the same connection. Flags are stored as text, so several
 * spellings of on and off are tried. What an unreadable value leads to depends on the query: off,
 * zero, a request for authorisation or an exception.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "AyudaCatalogo.h"
#include "core/modules/LNConversionesUnidadesMedida.h"
#include "sale/CatalogoVentaBD.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

class Unidades : public ::testing::Test {
 protected:
  Unidades() {
    t.AgregarUnidad(1, QStringLiteral("H87"), QStringLiteral("PIEZA"));
    t.AgregarUnidad(2, QStringLiteral("KGM"), QStringLiteral("KILOGRAMO"));
    t.AgregarUnidad(4, QStringLiteral("GRM"), QStringLiteral("GRAMO"));
    t.AgregarUnidad(5, QStringLiteral("CAJA"), QStringLiteral("CAJA"));
    t.AgregarUnidad(6, QStringLiteral("BULTO"), QStringLiteral("BULTO"));
    // One unit 6 (BULTO) makes 12 of unit 5 (CAJA).
    t.AgregarConversion(1, 6, 5, 12);
    t.AgregarConversion(2, 6, 5, 24);  // a later duplicate loses
    t.AgregarConversion(3, 2, 4, 0);
    t.AgregarConversion(4, 6, 7, 3);  // to a unit the company does not have
  }
  // Keep t declared before catalogo, which is built from its connection. Both exist before the
  // constructor body adds the rows, so the tests depend on the catalogue reading its tables when
  // asked, not when built.
  TiendaCatalogo t;
  CatalogoVentaBD catalogo{t.conexion, 1};
};

// A missing conversion and a stored factor of 0 both give 1. The reverse direction is not worked
// out either: from CAJA to BULTO the answer is 1, not 1/12.
TEST_F(Unidades, FactorIsTheFirstConversionFromTheBaseUnitAndOneOtherwise) {
  const struct {
    const char* venta;
    const char* base;
    double factor;
  } casos[] = {
      {"CAJA", "BULTO", 12},  // first of two conversions
      {"GRM", "KGM", 1},      // stored factor 0
      {"H87", "BULTO", 1},    // no conversion to that unit
      {"CAJA", "NADA", 1},    // unknown base unit
      {"BULTO", "CAJA", 1},   // conversions only go from unit 1 to unit 2
      {"caja", "BULTO", 1},   // keys compare exactly
      {"", "BULTO", 1},       // the unit without a key is not a match
  };
  for (const auto& caso : casos)
    EXPECT_EQ(catalogo.FactorConversion(QString::fromLatin1(caso.venta), QString::fromLatin1(caso.base)),
              caso.factor)
        << caso.venta << " per " << caso.base;
}

TEST_F(Unidades, ConversionsCarryBothUnitsKeysAndAnUnknownUnitStaysEmpty) {
  const AConversionUnidadMedida conversiones = ObtenerPorUnidad1(t.conexion, 1, 6);
  // Conversions 1, 2 and 4 start at unit 6; number 3 starts at unit 2 and is left out. The
  // duplicate and the one to an unknown unit stay in this list, though the factor lookup uses only
  // the first match.
  ASSERT_EQ(conversiones.size(), 3);
  EXPECT_EQ(conversiones[0].ClaveUnidad1, QStringLiteral("BULTO"));
  EXPECT_EQ(conversiones[0].DescripcionUnidad2, QStringLiteral("CAJA"));
  EXPECT_EQ(conversiones[2].IdUnidad2, 7);
  EXPECT_EQ(conversiones[2].ClaveUnidad2, QString());
}

TEST_F(Unidades, UnitsOfAProductFollowItsFlag) {
  TProducto caja;
  caja.IdLocal = 10;
  caja.UsaUnidades = true;
  caja.Unidad = QStringLiteral("BULTO");
  caja.ClaveUnidadVenta = QStringLiteral("CAJA");
  const TUnidadProducto conUnidades = catalogo.UnidadProducto(caja);
  EXPECT_TRUE(conUnidades.UsaUnidades);
  EXPECT_EQ(conUnidades.FactorConversion, 12);
  EXPECT_EQ(conUnidades.UnidadVenta.IdUnidadMedida, 5);
  EXPECT_EQ(conUnidades.UnidadBase.Descripcion, QStringLiteral("BULTO"));

  caja.UsaUnidades = false;  // the sale unit differs, but units are off
  const TUnidadProducto sinUnidades = catalogo.UnidadProducto(caja);
  // With units off the factor is 1 and the sale unit stays empty, while the default product below
  // gives 0, so the two answers can be told apart.
  EXPECT_EQ(sinUnidades.FactorConversion, 1);
  EXPECT_EQ(sinUnidades.UnidadVenta.IdUnidadMedida, 0);

  EXPECT_EQ(catalogo.UnidadProducto(TProducto{}).FactorConversion, 0);  // no product
}

TEST(ImpuestosCatalogo, RowsOfOneGroupComeByOrderThenNewestFirstWithoutRepeats) {
  TiendaCatalogo t;
  const QString afecta = kAfectaSubTotal, noAfecta = kNoAfectaSubTotal;
  t.AgregarImpuesto(1, 101, QStringLiteral("IVA"), 0.16, noAfecta, 2);
  t.AgregarImpuesto(2, 101, QStringLiteral("IEPS"), 0.08, afecta, 1);
  t.AgregarImpuesto(3, 101, QStringLiteral("ISH"), 0.03, afecta, 2);
  t.AgregarImpuesto(4, 101, QStringLiteral("IEPS"), 0.26, afecta, 2);  // same Orden, newer: first
  t.AgregarImpuesto(5, 101, QStringLiteral("IEPS"), 0.08, afecta, 1);  // the same tax again
  t.AgregarImpuesto(6, 102, QStringLiteral("IEPS"), 0.08, afecta, 0);  // another product
  CatalogoVentaBD catalogo(t.conexion, 1);

  QStringList primero;
  for (const ImpuestoLinea& i : catalogo.ImpuestosProducto(101, afecta))
    primero << i.Impuesto + QString::number(i.TasaOCuota);
  // Orden 1 has rows 2 and 5, the same tax, shown once. Orden 2 has rows 3 and 4, and the higher
  // id goes first, so IEPS 0.26 comes before ISH 0.03. Row 6 has the lowest Orden but belongs to
  // product 102.
  EXPECT_EQ(primero, (QStringList{"IEPS0.08", "IEPS0.26", "ISH0.03"}));

  const QList<ImpuestoLinea> segundo = catalogo.ImpuestosProducto(101, noAfecta);
  ASSERT_EQ(segundo.size(), 1);
  EXPECT_EQ(segundo[0].Tipo, QStringLiteral("Trasladado"));
  EXPECT_EQ(segundo[0].Impuesto, QStringLiteral("IVA"));
  EXPECT_EQ(segundo[0].TipoFactor, QStringLiteral("Tasa"));
  EXPECT_EQ(segundo[0].TasaOCuota, 0.16);
  EXPECT_EQ(segundo[0].Desglosar, QStringLiteral("Desglosar"));

  EXPECT_TRUE(catalogo.ImpuestosProducto(101, QStringLiteral("Precio")).isEmpty());
}

TEST(ImpuestosCatalogo, CustomerAsksForBrokenOutTaxesOnlyWhenItsFlagIsTrue) {
  TiendaCatalogo t;
  // One binding of :P fills both ID and CIDCliente, so this test does not show which of the two
  // the query looks up.
  for (const auto& [id, valor] : {std::pair{1, "-1"}, {2, "0"}, {3, "basura"}})
    t.conexion
        .Preparar(
            "INSERT INTO IdsClientes (ID, CIDCliente, IdEmpresa, DesglosarImpuestos) VALUES (:P, :P, 1, :V)")
        .Enlazar("P", id)
        .Enlazar("V", QString::fromLatin1(valor))
        .Ejecutar();
  CatalogoVentaBD catalogo(t.conexion, 1);
  EXPECT_TRUE(catalogo.ClienteDesglosaImpuestos(1));
  EXPECT_FALSE(catalogo.ClienteDesglosaImpuestos(2));
  EXPECT_FALSE(catalogo.ClienteDesglosaImpuestos(3));
  EXPECT_FALSE(catalogo.ClienteDesglosaImpuestos(4));
}

// Hours are read on the C locale, whose day names match no column.
class Horarios : public ::testing::Test {
 protected:
  Horarios() {
    // The default locale is shared by the whole process, so the old one is saved before the change
    // and put back by the destructor; otherwise later tests would run on the C locale.
    anterior_ = QLocale();
    QLocale::setDefault(QLocale::c());
    //             lun   mar  H1    H1 from     H1 to       H2   H3   Baja
    Agregar(7, "-1", "0", "-1", "09:00", "14:00:00", "0", "0", "0", "Solo de 9 a 14");
    Agregar(8, "-1", "-1", "0", "", "", "0", "0", "0", "Hoy no");
    Agregar(9, "-1", "-1", "0", "", "", "True", "0", "0", "Tarde");  // window 2 only
    Agregar(10, "-1", "-1", "0", "", "", "0", "0", "-1", "De baja");
  }
  ~Horarios() override { QLocale::setDefault(anterior_); }

  void Agregar(int categoria, const char* lun, const char* mar, const char* h1, const char* inicio,
               const char* fin, const char* h2, const char* h3, const char* baja, const char* mensaje) {
    // Window 2 gets the hours 16:00 to 18:00 in every row, even where its flag is "0", so the flag
    // decides whether it counts, not the presence of hours.
    t.conexion
        .Preparar(
            "INSERT INTO IdsCategoriasHorarios (IdCategoria, Lun, Mar, Horario1, Horario1HoraInicio, "
            "Horario1HoraFin, Horario2, Horario2HoraInicio, Horario2HoraFin, Horario3, Baja, Mensaje) "
            "VALUES (:PCat, :PLun, :PMar, :PH1, :PIni, :PFin, :PH2, '16:00', '18:00', :PH3, :PBaja, "
            ":PMensaje)")
        .Enlazar("PCat", categoria)
        .Enlazar("PLun", QString::fromLatin1(lun))
        .Enlazar("PMar", QString::fromLatin1(mar))
        .Enlazar("PH1", QString::fromLatin1(h1))
        .Enlazar("PIni", QString::fromLatin1(inicio))
        .Enlazar("PFin", QString::fromLatin1(fin))
        .Enlazar("PH2", QString::fromLatin1(h2))
        .Enlazar("PH3", QString::fromLatin1(h3))
        .Enlazar("PBaja", QString::fromLatin1(baja))
        .Enlazar("PMensaje", QString::fromUtf8(mensaje))
        .Ejecutar();
  }

  TiendaCatalogo t;
  CatalogoVentaBD catalogo{t.conexion, 1};
  QLocale anterior_;
};

TEST_F(Horarios, MarkedDaysAllowOnlyInsideAWindowInUseToTheSecond) {
  // These dates really are a Monday and a Tuesday, and must stay so, because Agregar fills only
  // the Lun and Mar columns.
  const QDate lunes(2024, 1, 15), martes(2024, 1, 16);
  const struct {
    const char* nombre;
    int categoria;
    QDate dia;
    QTime hora;
    const char* mensaje;  // nullptr: allowed
  } casos[] = {
      {"end of the window", 7, lunes, QTime(14, 0, 0), nullptr},
      {"one second after", 7, lunes, QTime(14, 0, 1), "Solo de 9 a 14"},
      {"start of the window", 7, lunes, QTime(9, 0, 0), nullptr},
      {"one second before", 7, lunes, QTime(8, 59, 59), "Solo de 9 a 14"},
      {"milliseconds do not count", 7, lunes, QTime(14, 0, 0, 999), nullptr},
      {"Tuesday not marked", 7, martes, QTime(20, 0, 0), nullptr},
      {"marked, no window in use", 8, lunes, QTime(12, 0, 0), "Hoy no"},
      {"window 2 in use", 9, martes, QTime(17, 0, 0), nullptr},
      {"outside window 2", 9, martes, QTime(12, 0, 0), "Tarde"},
      {"withdrawn row", 10, lunes, QTime(12, 0, 0), nullptr},
      {"category without hours", 11, lunes, QTime(12, 0, 0), nullptr},
      {"no category", 0, lunes, QTime(12, 0, 0), nullptr},
  };
  for (const auto& caso : casos) {
    // An unmarked day is free at any hour, so category 7 allows Tuesday at 20:00. On a marked day
    // the hour must fall in a window in use, and with none in use the whole day is refused, as in
    // category 8.
    const std::optional<QString> r =
        catalogo.RestriccionHorario(caso.categoria, QDateTime(caso.dia, caso.hora));
    if (caso.mensaje)
      EXPECT_EQ(r, std::optional<QString>(QString::fromUtf8(caso.mensaje))) << caso.nombre;
    else
      EXPECT_EQ(r, std::nullopt) << caso.nombre;
  }
}

TEST_F(Horarios, AnUnreadableTimeReachesTheCallerInsteadOfAllowing) {
  // Monday is marked and window 1 is in use, so "nueve" has to be read as its start. Neither an
  // allowed sale nor the row's message is an acceptable answer here.
  Agregar(12, "-1", "0", "-1", "nueve", "14:00", "0", "0", "0", "x");
  EXPECT_THROW(catalogo.RestriccionHorario(12, QDateTime(QDate(2024, 1, 15), QTime(10, 0))), std::exception);
}

TEST(ReglasCosto, FlagsAreOnForOneMinusOneOrTrueAndNeverThrow) {
  const struct {
    const char* valor;  // nullptr: no row
    bool encendida;
  } casos[] = {{"1", true},  {"-1", true}, {"True", true}, {"TRUE", true}, {" true ", true},
               {"0", false}, {"2", false}, {"abc", false}, {"", false},    {nullptr, false}};
  for (const auto& caso : casos) {
    // A new store for each case, so that settings from one value do not reach the next.
    TiendaCatalogo t;
    if (caso.valor) {
      t.AgregarConfiguracion(QStringLiteral("ValidacionCostoProductoParaVenta"),
                             QString::fromLatin1(caso.valor));
      t.AgregarConfiguracion(QStringLiteral("ValidacionCostoProductoPorMargenUtilidad"),
                             QString::fromLatin1(caso.valor));
    }
    // This row is on, but for company 2. When company 1 has no row, its flag must still read
    // false.
    t.AgregarConfiguracion(QStringLiteral("ValidacionCostoProductoParaVenta"), QStringLiteral("1"), 2);
    const ReglasCosto reglas = CatalogoVentaBD(t.conexion, 1).LeerReglasCosto();
    EXPECT_EQ(reglas.ValidarCosto, caso.encendida) << (caso.valor ? caso.valor : "missing");
    EXPECT_EQ(reglas.PorMargenUtilidad, caso.encendida) << (caso.valor ? caso.valor : "missing");
  }
}

TEST(ReglasCosto, PercentageIsADecimalNumberOrZero) {
  const struct {
    const char* valor;
    double porcentaje;
  } casos[] = {{"12.5", 12.5}, {"10", 10}, {"abc", 0}, {"12,5", 0}, {nullptr, 0}};
  // A comma is not accepted as the decimal sign: "12,5" gives 0, neither 12.5 nor 12.
  for (const auto& caso : casos) {
    TiendaCatalogo t;
    if (caso.valor)
      t.AgregarConfiguracion(QStringLiteral("MasPorcentajeCostoProductoParaVenta"),
                             QString::fromLatin1(caso.valor));
    EXPECT_EQ(CatalogoVentaBD(t.conexion, 1).LeerReglasCosto().MasPorcentaje, caso.porcentaje)
        << (caso.valor ? caso.valor : "missing");
  }
}

TEST(ReglasCosto, DeletingALineAsksForAKeyWhenTheSettingSaysSoOrCannotBeRead) {
  const struct {
    const char* valor;
    bool solicitar;
  } casos[] = {{"-1", true},     {"True", true},   {"0", false},
               {"False", false}, {nullptr, false}, {"quizá", true}};
  // Text that is neither on nor off, such as "quizá", leads to asking for the key, while a missing
  // row does not. The cost flags above read unknown text as off, so the two readings cannot share
  // one rule.
  for (const auto& caso : casos) {
    TiendaCatalogo t;
    if (caso.valor)
      t.AgregarConfiguracion(QStringLiteral("SolicitarAutorizacionEliminarProductoDeVenta"),
                             QString::fromUtf8(caso.valor));
    EXPECT_EQ(CatalogoVentaBD(t.conexion, 1).SolicitarAutorizacionEliminarProducto(), caso.solicitar)
        << (caso.valor ? caso.valor : "missing");
  }
}

}  // namespace
