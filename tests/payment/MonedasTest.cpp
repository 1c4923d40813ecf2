/*
 * Checks the currency look-ups against a small stored catalogue (by ID, by key and by price list)
 * and the loading of a base currency into a register's context. A look-up that finds nothing is
 * expected to answer with an empty text, ID 0 or false instead of throwing. The tests that need
 * the store each build their own, so no test relies on rows left by another.
 */
#include <gtest/gtest.h>

#include "AlmacenMonedas.h"
#include "payment/LNMonedas.h"

using namespace zarvo;
using zarvo::pruebas::AlmacenMonedas;

TEST(Monedas, LookUpsStayInTheCompanyWhereTheyShould) {
  AlmacenMonedas a;
  bd::Conexion& c = a.conexion;
  const TMoneda dolar = Obte4nerMonedaPorIdMoneda(c, 2, 1);
  EXPECT_EQ(dolar.Clave, QStringLiteral("USD"));
  EXPECT_TRUE(dolar.ParaCobro);  // "True" is read too
  EXPECT_TRUE(dolar.ParaCambio);
  EXPECT_EQ(dolar.DescripcionPlural, QStringLiteral("Dolares"));
  // Currency 3 does exist, as company 2's USD below shows; asked for under company 1 it must come
  // back as an empty TMoneda.
  EXPECT_EQ(Obte4nerMonedaPorIdMoneda(c, 3, 1).IdMoneda, 0);

  EXPECT_EQ(ObtenerMonedasPorIdEmpresa(c, 1).size(), 2);
  EXPECT_EQ(ObtenerIdMonedaPorClave(c, QStringLiteral("USD"), 2), 3);
  EXPECT_EQ(ObtenerIdMonedaPorClave(c, QStringLiteral("EUR"), 1), 0);
  EXPECT_EQ(ObtenerDescripcionPorClaveMoneda(c, QStringLiteral("USD"), 2), QStringLiteral("Dolar B"));
  EXPECT_EQ(ObtenerDescripcionPluralPorClaveMoneda(c, QStringLiteral("USD")), QStringLiteral("Dolares"));
  EXPECT_EQ(ObtenerDescripcionPluralPorClaveMoneda(c, QString()), QString());
  EXPECT_TRUE(ExisteMonedaPorClave(c, QStringLiteral("MXN"), 1));
  EXPECT_FALSE(ExisteMonedaPorClave(c, QStringLiteral("MXN"), 2));
  EXPECT_TRUE(MonedaEsParaCobro(c, QStringLiteral("MXN"), 1));
  EXPECT_FALSE(MonedaEsParaCobro(c, QStringLiteral("USD"), 2));
  EXPECT_FALSE(MonedaEsParaCobro(c, QStringLiteral("EUR"), 1));
}

TEST(Monedas, PriceListsOneToTenHaveACurrency) {
  TEmpresaExtra extra;
  extra.MonedaPrecioProducto1.Clave = QStringLiteral("MXN");
  extra.MonedaPrecioProducto10.Clave = QStringLiteral("USD");
  EXPECT_EQ(ObtenerMonedaPorListaDePrecio(extra, 1).Clave, QStringLiteral("MXN"));
  EXPECT_EQ(ObtenerMonedaPorListaDePrecio(extra, 10).Clave, QStringLiteral("USD"));
  // 0 and 11 lie just outside the ten lists, so both ends of the range give an empty currency.
  EXPECT_EQ(ObtenerMonedaPorListaDePrecio(extra, 0).Clave, QString());
  EXPECT_EQ(ObtenerMonedaPorListaDePrecio(extra, 11).Clave, QString());
}

TEST(Monedas, TheBaseCurrencyIsLoadedOnlyWhenStored) {
  AlmacenMonedas a;
  ContextoCaja contexto;
  EXPECT_TRUE(CargarMonedaBase(a.conexion, 2, contexto));
  EXPECT_EQ(contexto.IdMonedaEmpresa, 2);
  EXPECT_EQ(contexto.ClaveMonedaEmpresa, QStringLiteral("USD"));
  EXPECT_EQ(contexto.DescripcionMonedaEmpresa, QStringLiteral("Dolares"));
  // The context is reused on purpose: the two refused loads, for ID 0 and for an ID not stored,
  // must leave the key set by the first load in place.
  EXPECT_FALSE(CargarMonedaBase(a.conexion, 0, contexto));
  EXPECT_FALSE(CargarMonedaBase(a.conexion, 77, contexto));
  EXPECT_EQ(contexto.ClaveMonedaEmpresa, QStringLiteral("USD"));
}
