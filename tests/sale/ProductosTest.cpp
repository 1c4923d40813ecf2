/*
 * Runs the catalogue's look-ups against a real store with two companies whose codes overlap.
 * Single look-ups give a product with id 0 when nothing matches, while a failed read throws, so
 * the two can't be confused. Other tests cover the list look-up, the company taken from the
 * session, the mapping of columns to fields, and the indexes the queries rely on.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AyudaCatalogo.h"
#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "sale/CatalogoVentaBD.h"
#include "sale/LNProductos.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

class Productos : public ::testing::Test {
 protected:
  Productos() {
    t.AgregarProducto({.id = 1, .codigo = QStringLiteral("ABC-1"), .barcode = QStringLiteral("7501")});
    // Its number is the first product's barcode.
    t.AgregarProducto({.id = 2, .codigo = QStringLiteral("7501"), .barcode = QStringLiteral("7502")});
    // Another company's product with the same codes.
    t.AgregarProducto(
        {.id = 3, .codigo = QStringLiteral("ABC-1"), .barcode = QStringLiteral("7501"), .empresa = 2});
  }
  // Declared before the catalogue because members are built in this order and the catalogue is
  // given this store's connection.
  TiendaCatalogo t;
  CatalogoVentaBD catalogo{t.conexion, 1};
};

TEST_F(Productos, SingleLookUpsFindByBarcodeExactlyByNumberWithoutCaseAndByIdWithinTheCompany) {
  // The look-ups run while this table is being built; the loop only compares. An expected 0 means
  // no product was found. Ids 1 and 2 are also the local ids, as the products were added in that
  // order to an empty table.
  const struct {
    const char* nombre;
    TProducto producto;
    int esperado;
  } casos[] = {
      {"barcode", catalogo.ProductoPorCodigo(QStringLiteral("7501")), 1},
      {"the same text as a number", catalogo.ProductoPorNumero(QStringLiteral("7501")), 2},
      {"number in small letters", catalogo.ProductoPorNumero(QStringLiteral("abc-1")), 1},
      {"a number is no barcode", catalogo.ProductoPorCodigo(QStringLiteral("ABC-1")), 0},
      {"barcode in another case", catalogo.ProductoPorCodigo(QStringLiteral("abc-1")), 0},
      {"back-office id", catalogo.ProductoPorIdProducto(2), 2},
      {"another company's id", catalogo.ProductoPorIdProducto(3), 0},
      {"unknown", catalogo.ProductoPorNumero(QStringLiteral("XYZ")), 0},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(caso.producto.IdProducto, caso.esperado) << caso.nombre;
    EXPECT_EQ(caso.producto.IdLocal, caso.esperado) << caso.nombre;
  }
}

TEST_F(Productos, ListLookUpComparesNumberAndBarcodeExactlyAndBindsTheText) {
  const struct {
    const char* texto;
    QList<int> esperados;
  } casos[] = {
      {"7501", {1, 2}},    // one's barcode, the other's number
      {"ABC-1", {1}},      //
      {"abc-1", {}},       // letter case counts here
      {"\"Codigo\"", {}},  // as SQL text this would be the column and match all
      {"' OR 1=1 --", {}},
  };
  for (const auto& caso : casos) {
    // Sorted before comparing, so the test doesn't depend on the order in which the rows come
    // back.
    QList<int> ids;
    for (const TProducto& p : catalogo.ProductosPorNumeroPorCodigo(QString::fromUtf8(caso.texto)))
      ids << p.IdProducto;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, caso.esperados) << caso.texto;
  }
}

TEST_F(Productos, TheSessionsCompanyIsReadAtEachLookUp) {
  ContextoCaja contexto;
  contexto.IdEmpresaActual = 1;
  // The catalogue is built once and the company changes afterwards. Getting product 1 and then
  // product 3 for the same barcode shows that the catalogue reads the context at each look-up, so
  // the context must outlive it.
  CatalogoVentaBD deLaSesion(t.conexion, contexto);
  EXPECT_EQ(deLaSesion.ProductoPorCodigo(QStringLiteral("7501")).IdProducto, 1);
  contexto.IdEmpresaActual = 2;  // another register chosen in the settings
  EXPECT_EQ(deLaSesion.ProductoPorCodigo(QStringLiteral("7501")).IdProducto, 3);
}

TEST_F(Productos, TheRowReaderFillsEveryFieldFromItsColumn) {
  const TProducto p = catalogo.ProductoPorIdProducto(1);
  EXPECT_EQ(p.NumeroProducto, QStringLiteral("ABC-1"));
  EXPECT_EQ(p.CodigoProducto, QStringLiteral("7501"));
  EXPECT_EQ(p.Descripcion, QStringLiteral("Producto 1"));
  EXPECT_EQ(p.Unidad, QStringLiteral("H87"));
  EXPECT_EQ(p.PrecioUnitario, 10);
  EXPECT_EQ(p.Precio2, 2);
  EXPECT_EQ(p.Precio10, 10);
  EXPECT_EQ(p.DescuentoProducto, 5);
  EXPECT_EQ(p.IdUnidadMedida, 1);
  EXPECT_EQ(p.ControlExistencias, 4);
  EXPECT_EQ(p.PrecioCosto, 7.5);
  EXPECT_EQ(p.MargenUtilidad, 20);
  EXPECT_EQ(p.IdEmpresa, 1);
  EXPECT_TRUE(p.DesglosarImpuestos);  // stored "-1"
  EXPECT_EQ(p.CantidadFiscal, 2);
  EXPECT_FALSE(p.UsaUnidades);
  EXPECT_EQ(p.ClaveUnidadVenta, QStringLiteral("H87"));
  EXPECT_EQ(p.ClaveUnidadCompra, QStringLiteral("H87"));

  // List 1 is the plain unit price and the other lists have a price field each. Lists 3 to 9 have
  // no price in this product and give 0.
  for (int lista = 1; lista <= 10; ++lista) {
    const double esperado = lista == 1 ? 10 : lista == 2 ? 2 : lista == 10 ? 10 : 0;
    EXPECT_EQ(ObtenerPrecioProductoPorListaDePrecio(p, lista), esperado) << lista;
  }
}

TEST_F(Productos, CostIsReadForTheCompanyAndIsZeroWithoutARow) {
  const CostoProducto costo = catalogo.Costo(1);
  EXPECT_EQ(costo.PrecioCosto, 7.5);
  EXPECT_EQ(costo.MargenUtilidad, 20);
  // Product 3 exists with a cost, but under company 2, so company 1 gets the same zero as for an
  // id that isn't there.
  EXPECT_EQ(catalogo.Costo(3).PrecioCosto, 0);  // another company's
  EXPECT_EQ(catalogo.Costo(99).MargenUtilidad, 0);
}

// An empty product or a cost of 0 would be taken for "not there" or priced.
TEST_F(Productos, AStoreFailureIsThrownInTheCashiersWordsNeverTakenForNoProduct) {
  // Dropping the table makes every later read fail in the store itself, which is different from a
  // read that finds no row.
  t.conexion.Ejecutar("DROP TABLE IdsArticulos");
  const QString producto = QStringLiteral("No se pudo leer el producto: no such table: IdsArticulos");
  // The reads are kept as functions so that each one throws inside the try block below, not while
  // the table is being built.
  const struct {
    const char* lector;
    std::function<void()> leer;
    QString mensaje;
  } casos[] = {
      {"by barcode", [&] { catalogo.ProductoPorCodigo(QStringLiteral("7501")); }, producto},
      {"by number", [&] { catalogo.ProductoPorNumero(QStringLiteral("7501")); }, producto},
      {"by id", [&] { catalogo.ProductoPorIdProducto(1); }, producto},
      {"by number or barcode", [&] { catalogo.ProductosPorNumeroPorCodigo(QStringLiteral("7501")); },
       producto},
      {"cost", [&] { catalogo.Costo(1); },
       QStringLiteral("No se pudo leer el costo del producto: no such table: IdsArticulos")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lector);
    try {
      c.leer();
      // Reached only if the read returned normally. It marks the test as failed but lets the
      // remaining readers run.
      ADD_FAILURE() << "no failure";
    } catch (const LecturaFallida& e) {
      EXPECT_EQ(e.Mensaje(), c.mensaje);
    }
  }
  // Each failure once in the exception log, with the store's text.
  EXPECT_EQ(t.carpeta.Leer(kLogExcepciones).count(QStringLiteral("no such table: IdsArticulos")), 5);
}

// The scanner's look-ups must not walk the whole catalogue.
TEST_F(Productos, LookUpsByBarcodeNumberAndIdUseTheirIndexes) {
  // These statements are written out here and not taken from the catalogue, so a change to its
  // queries has to be repeated here. The query with OR appears twice because it needs one index
  // for each side. The space after ixIdsArticulosCodigo keeps ixIdsArticulosCodigoNocase from
  // passing as a match.
  const struct {
    const char* sql;
    const char* indice;
  } casos[] = {
      {"EXPLAIN QUERY PLAN SELECT * FROM IdsArticulos WHERE Barcode = :PCodigo AND IdEmpresa = :PEmpresa",
       "ixIdsArticulosBarcode"},
      {"EXPLAIN QUERY PLAN SELECT * FROM IdsArticulos WHERE Codigo = :PCodigo COLLATE NOCASE "
       "AND IdEmpresa = :PEmpresa",
       "ixIdsArticulosCodigoNocase"},
      {"EXPLAIN QUERY PLAN SELECT * FROM IdsArticulos WHERE CIDProducto = :PCodigo AND IdEmpresa = :PEmpresa",
       "ixIdsArticulosCIDProducto"},
      {"EXPLAIN QUERY PLAN SELECT * FROM IdsArticulos WHERE (Codigo = :PCodigo OR Barcode = :PCodigo) "
       "AND IdEmpresa = :PEmpresa",
       "ixIdsArticulosCodigo "},
      {"EXPLAIN QUERY PLAN SELECT * FROM IdsArticulos WHERE (Codigo = :PCodigo OR Barcode = :PCodigo) "
       "AND IdEmpresa = :PEmpresa",
       "ixIdsArticulosBarcode"},
      {"EXPLAIN QUERY PLAN SELECT DISTINCT Tipo FROM idsProductosImpuestos WHERE IDProducto = :PCodigo "
       "AND AplicarEn = :PEmpresa",
       "ixidsProductosImpuestosIDProducto"},
  };
  for (const auto& caso : casos) {
    bd::Sentencia plan = t.conexion.Preparar(caso.sql);
    // A plan can have several rows, as with the OR query, so their details are joined before the
    // index name is looked for.
    QString detalle;
    while (plan.Siguiente()) detalle += plan.Texto("detail") + QLatin1Char('\n');
    EXPECT_TRUE(detalle.contains(QString::fromLatin1(caso.indice)))
        << caso.indice << ": " << detalle.toStdString();
  }
}

}  // namespace
