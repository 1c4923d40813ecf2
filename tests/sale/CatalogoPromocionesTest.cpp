/*
 * Checks which promotions are offered for a product and whether one applies to a given product or
 * customer, against a real store. The fixture adds two products and two customers, and each test
 * inserts its own promotions and applicability rows. One test reads the candidate list, with its
 * order and exclusions; the other asks about single promotions. Rows go in before the queries,
 * which read what is stored at that moment.
 */
#include <gtest/gtest.h>

#include "AyudaCatalogo.h"
#include "sale/CatalogoPromocionesBD.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

// Promotions and what they apply to, in a small store of company 1.
class PromocionesAlmacen : public ::testing::Test {
 protected:
  // Each kind comes as a pair, one with a category and one without: product 10 has category 3 and
  // 11 none, customer 5 has category 7 and 6 has 0. The tests use the second of each to show that
  // no category matches nothing.
  PromocionesAlmacen() {
    t.AgregarProducto(
        {.id = 10, .codigo = QStringLiteral("A"), .barcode = QStringLiteral("1"), .categoria = 3});
    t.AgregarProducto({.id = 11, .codigo = QStringLiteral("B"), .barcode = QStringLiteral("2")});
    Cliente(5, 7);
    Cliente(6, 0);
  }

  // Status and period are the same for each promotion, so tests vary only the kind, the threshold,
  // the two "applies to all" flags and the company. In those flags "-1" means yes.
  void Promo(int id, const char* tipoDescuento, int tipo, double cantidad1, const char* todosProductos,
             const char* todosClientes, int empresa = 1) {
    t.conexion
        .Preparar(
            "INSERT INTO IdsPromociones (IdPromocionServidor, Nombre, IdTipoPromocion, Cantidad1, "
            "IdEstatusPromocion, AplicaTodosProductos, AplicaTodosClientes, TipoDescuento, "
            "PeriodoPromocion, IdEmpresa) VALUES (:PId, 'P', :PTipo, :PCantidad, '1', :PProductos, "
            ":PClientes, :PTipoDescuento, 'ABIERTO', :PEmpresa)")
        .Enlazar("PId", id)
        .Enlazar("PTipo", tipo)
        .Enlazar("PCantidad", cantidad1)
        .Enlazar("PProductos", QString::fromLatin1(todosProductos))
        .Enlazar("PClientes", QString::fromLatin1(todosClientes))
        .Enlazar("PTipoDescuento", QString::fromLatin1(tipoDescuento))
        .Enlazar("PEmpresa", empresa)
        .Ejecutar();
  }
  // One applicability row. The defaults make an active row that targets nothing, so a test names
  // just the target or the state it is about.
  struct Aplica {
    int promocion;
    int producto = 0;
    int categoria = 0;
    int cliente = 0;
    int categoriaCliente = 0;
    const char* baja = "0";
    const char* estatus = "ACTIVA";
    const char* tipoDescuento = "A";
    int tipo = 1;
  };
  // Cantidad1 is fixed at 0, so a row can differ in threshold from its promotion: promotion 1
  // below has 3 and its row 0.
  void AgregarAplica(const Aplica& a) {
    t.conexion
        .Preparar(
            "INSERT INTO IdsPromocionesAplica (IdPromocion, IdProducto, IdCategoria, IdCliente, "
            "IdCategoriaCliente, Baja, EstatusPromocion, TipoDescuento, IdTipoPromocion, Cantidad1) "
            "VALUES (:PPromo, :PProducto, :PCategoria, :PCliente, :PCatCliente, :PBaja, :PEstatus, "
            ":PTipoDescuento, :PTipo, 0)")
        .Enlazar("PPromo", a.promocion)
        .Enlazar("PProducto", a.producto)
        .Enlazar("PCategoria", a.categoria)
        .Enlazar("PCliente", a.cliente)
        .Enlazar("PCatCliente", a.categoriaCliente)
        .Enlazar("PBaja", QString::fromLatin1(a.baja))
        .Enlazar("PEstatus", QString::fromLatin1(a.estatus))
        .Enlazar("PTipoDescuento", QString::fromLatin1(a.tipoDescuento))
        .Enlazar("PTipo", a.tipo)
        .Ejecutar();
  }
  // Stores the same number as local and server id, so a test need not care which of the two a
  // query uses. A category of 0 means none.
  void Cliente(int id, int categoria) {
    t.conexion
        .Preparar(
            "INSERT INTO IdsClientes (ID, CIDCliente, IdEmpresa, IdCatCliente) VALUES (:PId, :PId, 1, :PCat)")
        .Enlazar("PId", id)
        .Enlazar("PCat", categoria)
        .Ejecutar();
  }
  // Keeps the order and any repeats of the candidates, so comparing the list checks both.
  QList<int> Ids(int producto, int categoria) {
    QList<int> ids;
    for (const PromocionCandidata& c : promociones.Candidatas(producto, categoria)) ids << c.IdPromocion;
    return ids;
  }

  // Declared before promociones, whose initializer takes its connection: members are built in this
  // order.
  TiendaCatalogo t;
  CatalogoPromocionesBD promociones{t.conexion, 1};
};

TEST_F(PromocionesAlmacen, CandidatesComeOnceInTheirOrderAndOnlyWhileInForce) {
  Promo(1, "A", 2, 3, "0", "-1");  // for every customer, and listed for the product below
  // Its row here carries another threshold: the promotion still comes once.
  AgregarAplica({.promocion = 1, .producto = 10, .tipo = 2});
  // Promotions 2 and 3 are for every product, so they need no applicability row.
  Promo(2, "S", 4, 2, "-1", "0");
  Promo(3, "A", 1, 0, "-1", "0");
  Promo(4, "A", 1, 0, "-1", "-1", 2);                             // another company's
  AgregarAplica({.promocion = 5, .producto = 10, .baja = "-1"});  // taken off
  AgregarAplica({.promocion = 6, .categoria = 3, .estatus = "INACTIVA"});
  AgregarAplica({.promocion = 7, .categoria = 3, .tipoDescuento = "S"});
  // 5 is taken off, 6 inactive and 4 of company 2. 7 comes from its category row alone, with no
  // promotion stored. The order agrees with S before A and then the lower type first: 7 (S, 1), 2
  // (S, 4), 3 (A, 1), 1 (A, 2).
  EXPECT_EQ(Ids(10, 3), (QList<int>{7, 2, 3, 1}));
  // Product 11 has no category, so 7 drops out. 1 stays without a row for this product because it
  // is for every customer.
  EXPECT_EQ(Ids(11, 0), (QList<int>{2, 3, 1}));
}

TEST_F(PromocionesAlmacen, ApplicabilityByRowCategoryOrAll) {
  AgregarAplica({.promocion = 1, .producto = 10});
  AgregarAplica({.promocion = 2, .categoria = 3});
  AgregarAplica({.promocion = 3, .producto = 10, .baja = "-1"});
  AgregarAplica({.promocion = 4, .cliente = 5});
  AgregarAplica({.promocion = 5, .categoriaCliente = 7});
  // Customer 6 has category 0 as well, yet 0 = 0 must not count as a match: rows that target
  // something else also carry 0 there.
  AgregarAplica({.promocion = 6, .categoriaCliente = 0});
  // The queries run while this array is being built, so all rows must be stored above it. Passing
  // "0" forces the search through the rows; promotion 9 has none, so there the flag alone decides.
  const struct {
    const char* nombre;
    bool aplica;
    bool esperado;
  } casos[] = {
      {"the product's row", promociones.AplicaAProducto(1, 10, QStringLiteral("0")), true},
      {"another product", promociones.AplicaAProducto(1, 11, QStringLiteral("0")), false},
      {"the product's category", promociones.AplicaAProducto(2, 10, QStringLiteral("0")), true},
      {"a product of no category", promociones.AplicaAProducto(2, 11, QStringLiteral("0")), false},
      {"a row taken off", promociones.AplicaAProducto(3, 10, QStringLiteral("0")), false},
      {"every product: -1", promociones.AplicaAProducto(9, 11, QStringLiteral("-1")), true},
      {"True is not -1", promociones.AplicaAProducto(9, 11, QStringLiteral("True")), false},
      {"1 is not -1", promociones.AplicaAProducto(9, 11, QStringLiteral("1")), false},
      {"the customer's row", promociones.AplicaACliente(4, 5, QStringLiteral("0")), true},
      {"another customer", promociones.AplicaACliente(4, 6, QStringLiteral("0")), false},
      {"the customer's category", promociones.AplicaACliente(5, 5, QStringLiteral("0")), true},
      {"a customer of no category", promociones.AplicaACliente(6, 6, QStringLiteral("0")), false},
      {"every customer, even one not stored", promociones.AplicaACliente(9, 99, QStringLiteral("-1")), true},
  };
  for (const auto& caso : casos) EXPECT_EQ(caso.aplica, caso.esperado) << caso.nombre;
}

}  // namespace
