/*
 * Checks when a return may be opened and which register row supplies its series and folio. Tests
 * change a freshly built TiendaDevolucion through SQL and then call the returns functions with its
 * connection and user. The row with TipoCaja 2 is the one that must be read and advanced, while
 * rows with TipoCaja 1 are there to show that they neither block nor feed a return. Expected
 * values such as series DEV and folio 41 come from that fixture, so changing it changes these
 * tests.
 */
#include <gtest/gtest.h>

#include "TiendaDevolucion.h"
#include "returns/LNDevoluciones.h"

namespace zarvo::pruebas {
namespace {

// An empty result means the return may open; otherwise the exact message is compared. A missing
// configuration row must give the same message as a blank register name.
TEST(AperturaDevolucion, RefusesInTheOrderOfTheOpeningChecks) {
  const struct {
    const char* caso;
    bool hayConexion;
    const char* sql;  // run on the store before the check
    std::optional<QString> esperado;
  } casos[] = {
      {"ready", true, "", std::nullopt},
      {"no connection", false, "", QStringLiteral("Verifique su conexión a Internet")},
      {"no register named", true, "UPDATE IdsConfiguracion SET NumeroCajaDevolucion = ''",
       QStringLiteral("No cuenta con caja de devoluciones asignada")},
      {"no user row", true, "DELETE FROM IdsConfiguracion",
       QStringLiteral("No cuenta con caja de devoluciones asignada")},
      {"only a sales row of that name", true, "UPDATE idsInformacionVendedor SET TipoCaja = 1",
       QStringLiteral("No cuenta con caja de devoluciones asignada")},
      {"no series and folio", true,
       "UPDATE idsInformacionVendedor SET UsaSerieFolio = '0' WHERE TipoCaja = 2",
       QStringLiteral("El usuario no cuenta con serie y folios asignados para devoluciones")},
      // The check reads the returns row, not the sales register's.
      {"sales register without series", true,
       "UPDATE idsInformacionVendedor SET UsaSerieFolio = '0' WHERE TipoCaja = 1", std::nullopt},
  };
  for (const auto& c : casos) {
    // A new store for each case, because the SQL of one case would otherwise still be in force in
    // the next.
    TiendaDevolucion t;
    if (*c.sql) t.conexion.Ejecutar(c.sql);
    EXPECT_EQ(ValidarAperturaDevolucion(t.conexion, t.contexto.Usuario, c.hayConexion), c.esperado) << c.caso;
  }
}

TEST(AperturaDevolucion, AReturnsOnlyUserGetsReasonsSeriesAndFolio) {
  TiendaDevolucion t;
  t.conexion.Ejecutar("UPDATE IdsConfiguracion SET NumeroCaja = ''");
  // The setting and the sales row now hold the same text, so a plain comparison of names would
  // match them. The IdCaja of 0 expected at the end shows that such a match does not count as a
  // sales register.
  t.conexion.Ejecutar("UPDATE idsInformacionVendedor SET Caja = '' WHERE TipoCaja = 1");
  EXPECT_EQ(ValidarAperturaDevolucion(t.conexion, t.contexto.Usuario, true), std::nullopt);
  const auto serieFolio = ObtenerSerieFolioDevolucion(t.conexion, t.contexto.Usuario);
  ASSERT_TRUE(serieFolio);
  EXPECT_EQ(serieFolio->Serie, "DEV");
  EXPECT_EQ(serieFolio->Folio, 41);
  const QList<RazonDevolucion> razones = LeerRazonesDevolucion(t.conexion);
  ASSERT_EQ(razones.size(), 2);
  EXPECT_EQ(razones[1].IdRazonDevolucion, 2);
  EXPECT_EQ(razones[1].Descripcion, QStringLiteral("No le gustó"));
  EXPECT_EQ(LeerIdEstatusAbierta(t.conexion), 1);
  EXPECT_EQ(LeerCajaVentas(t.conexion, t.contexto.Usuario).IdCaja, 0);
}

// A sales row that shares the returns register's name, stored after it:
// only the returns row gives and takes the folio.
TEST(FolioDevolucion, OnlyTheReturnsRowIsReadAndAdvanced) {
  TiendaDevolucion t;
  t.conexion.Ejecutar(
      "INSERT INTO idsInformacionVendedor (IdInfoVendedor, IdCaja, Caja, IdAlmacen, SerieVenta, FolioVenta, "
      "TipoCaja, UsaSerieFolio) VALUES (7, '4', 'DEV-1', '2', 'VTA', '900', 1, '-1')");
  const auto leido = ObtenerSerieFolioDevolucion(t.conexion, t.contexto.Usuario);
  ASSERT_TRUE(leido);
  EXPECT_EQ(leido->Serie, "DEV");
  EXPECT_EQ(leido->Folio, 41);
  // The added sales row has warehouse 2, so 1 shows that the register lookup also keeps to the
  // returns row.
  EXPECT_EQ(LeerCajaDevoluciones(t.conexion, t.contexto.Usuario).IdAlmacen, 1);

  // The argument is the folio just used, and the row stores the one after it: 41 leaves 42. The
  // sales rows must keep 900 and 500.
  ActualizarFolioDevolucion(t.conexion, t.contexto.Usuario, 41);
  EXPECT_EQ(t.Texto("SELECT FolioVenta FROM idsInformacionVendedor WHERE TipoCaja = 2"), "42");
  EXPECT_EQ(t.Texto("SELECT FolioVenta FROM idsInformacionVendedor WHERE SerieVenta = 'VTA'"), "900");
  EXPECT_EQ(t.Texto("SELECT FolioVenta FROM idsInformacionVendedor WHERE Caja = 'CAJA-1'"), "500");
  EXPECT_EQ(ObtenerSerieFolioDevolucion(t.conexion, t.contexto.Usuario)->Folio, 42);
}

TEST(FolioDevolucion, AStoredFolioThatIsNoWholeNumberStopsWithAMessage) {
  for (const char* folio : {"12a", "", "4.5"}) {
    TiendaDevolucion t;
    bd::Sentencia s =
        t.conexion.Preparar("UPDATE idsInformacionVendedor SET FolioVenta = :PFolio WHERE TipoCaja = 2");
    s.Enlazar("PFolio", QString::fromLatin1(folio));
    s.Ejecutar();
    // The message is checked as well as the type, so the exception is caught by hand. It must end
    // with the stored text, as in "12a".
    try {
      ObtenerSerieFolioDevolucion(t.conexion, t.contexto.Usuario);
      ADD_FAILURE() << folio << " was read as a folio";
    } catch (const ErrorDevolucion& e) {
      EXPECT_EQ(e.Mensaje(), QStringLiteral("El folio de devoluciones guardado no es un número entero: ") +
                                 QString::fromLatin1(folio));
    }
  }
}

}  // namespace
}  // namespace zarvo::pruebas
