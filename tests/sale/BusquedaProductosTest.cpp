/*
 * Checks the catalogue's search by number and description against a real SQL store: which rows
 * match, in what order, and which packages a customer may see. The fixture writes products and
 * packages with its own inserts, and each test then runs the search, whose last argument is the
 * customer. The catalogue is opened for company 1, so the rows of company 2 must stay out of the
 * results. The store is new for each test, so one of them can drop a table without touching the
 * others.
 */
#include <gtest/gtest.h>

#include "AyudaCatalogo.h"
#include "sale/CatalogoVentaBD.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

// Products and packages of two companies; descriptions chosen so that the
// orders by description and by number differ.
class BusquedaProductos : public ::testing::Test {
 protected:
  BusquedaProductos() {
    Producto(1, "B-200", "zanahoria rallada", 1);
    Producto(2, "A-100", "Arroz blanco", 1);
    Producto(3, "C-300", "Arroz_integral 100%", 1);
    Producto(4, "A-100", "Arroz de otra empresa", 2);
    Paquete(10, "PAQ-ARROZ", "Paquete arroz", 0, "-1", 1);     // all customers
    Paquete(11, "PAQ-CLI5", "Paquete cliente", 5, "0", 1);     // customer 5 only
    Paquete(12, "PAQ-CLI6", "Paquete arroz otro", 6, "0", 1);  // another customer
    Paquete(13, "PAQ-EMP2", "Paquete arroz emp", 0, "-1", 2);  // another company
  }
  // Inserts directly because TiendaCatalogo::AgregarProducto makes up the description, and here
  // the description decides matches and order.
  void Producto(int id, const char* codigo, const char* descripcion, int empresa) {
    t.conexion
        .Preparar(
            "INSERT INTO IdsArticulos (ID, CIDProducto, Codigo, Descripcion, Precio1, IdEmpresa) VALUES "
            "(:PId, "
            ":PId, :PCodigo, :PDescripcion, 10, :PEmpresa)")
        .Enlazar("PId", id)
        .Enlazar("PCodigo", QString::fromUtf8(codigo))
        .Enlazar("PDescripcion", QString::fromUtf8(descripcion))
        .Enlazar("PEmpresa", empresa)
        .Ejecutar();
  }
  void Paquete(int id, const char* codigo, const char* descripcion, int cliente, const char* todos,
               int empresa) {
    // The stored price of 99 is there to be left out: the search must return 0 for a package.
    t.conexion
        .Preparar(
            "INSERT INTO IdsPaquetes (IdPaquete, IdPaqueteServidor, Codigo, Descripcion, IdCliente, "
            "AplicaTodosClientes, IdEmpresa, PrecioUnitario) VALUES (:PId, :PServidor, :PCodigo, "
            ":PDescripcion, "
            ":PCliente, :PTodos, :PEmpresa, 99)")
        .Enlazar("PId", id)
        .Enlazar("PServidor", id + 500)
        .Enlazar("PCodigo", QString::fromUtf8(codigo))
        .Enlazar("PDescripcion", QString::fromUtf8(descripcion))
        .Enlazar("PCliente", cliente)
        .Enlazar("PTodos", QString::fromUtf8(todos))
        .Enlazar("PEmpresa", empresa)
        .Ejecutar();
  }
  TiendaCatalogo t;
  // Built from the store's connection, so it must stay declared after the store.
  CatalogoVentaBD catalogo{t.conexion, 1};
};

// By description the order is 2, 3, 1, as "Arroz blanco" sorts before "Arroz_integral" (a space
// precedes an underscore) and "zanahoria" comes last. By number it is A-100, B-200, C-300, that is
// 2, 1, 3. With "B-200" and "arroz" together the number is ignored, so product 1 is missing. If
// the quote in the SQL row could end the literal, OR 1=1 would match all rows instead of none.
TEST_F(BusquedaProductos, DescriptionWinsThenNumberThenEverythingProductsBeforeTheCustomersPackages) {
  const struct {
    const char* nombre;
    const char* codigo;
    const char* descripcion;
    QList<int> esperados;  // products by IdProducto, packages by their back-office id
  } casos[] = {
      {"both empty: all by description, then packages", "", "", {2, 3, 1, 510, 511}},
      {"description in any case", "", "ARROZ", {2, 3, 510}},
      {"description wins over the number", "B-200", "arroz", {2, 3, 510}},
      {"number, ordered by number", "-", "", {2, 1, 3, 510, 511}},
      {"number of a package", "paq", "", {510, 511}},
      {"an underscore is any one character", "", "oz_b", {2}},
      {"a percent sign is a wildcard", "", "arroz%100", {3}},
      {"SQL in the text stays text", "' OR 1=1 --", "", {}},
      {"nothing matches", "", "leche", {}},
  };
  for (const auto& caso : casos) {
    QList<int> ids;
    for (const TProducto& p : catalogo.ProductosPorNumeroPorDescripcionLike(
             QString::fromUtf8(caso.codigo), QString::fromUtf8(caso.descripcion), 5))
      ids << p.IdProducto;
    // Comparing the lists checks the order as well as the matches.
    EXPECT_EQ(ids, caso.esperados) << caso.nombre;
  }
}

TEST_F(BusquedaProductos, APackageIsMarkedAndCarriesNoPrice) {
  // Customer 0 still finds this package because it is open to all customers.
  const AProducto encontrados =
      catalogo.ProductosPorNumeroPorDescripcionLike(QStringLiteral("PAQ-ARROZ"), QString(), 0);
  ASSERT_EQ(encontrados.size(), 1);
  const TProducto& paquete = encontrados.first();
  EXPECT_EQ(paquete.IdLocal, 10);
  EXPECT_EQ(paquete.IdProducto, 510);
  EXPECT_EQ(paquete.NumeroProducto, QStringLiteral("PAQ-ARROZ"));
  EXPECT_EQ(paquete.Descripcion, QStringLiteral("Paquete arroz"));
  EXPECT_EQ(paquete.ClaveUnidadCompra, kClaveUnidadPaquete);
  EXPECT_EQ(paquete.PrecioUnitario, 0);
  EXPECT_EQ(paquete.IdEmpresa, 1);
}

TEST_F(BusquedaProductos, AStoreFailureGivesAnEmptyList) {
  t.conexion.Ejecutar("DROP TABLE IdsPaquetes");
  // Two products match "arroz", yet a failure on the packages empties the whole result: no partial
  // list and no exception.
  EXPECT_TRUE(catalogo.ProductosPorNumeroPorDescripcionLike(QString(), QStringLiteral("arroz"), 5).isEmpty());
}

}  // namespace
