/*
 * Checks which SQL a sale runs against its store when its lines are priced again, and that prices
 * worked out from what the lines already hold match those read afresh. The fixture fills a store,
 * builds a sale over its two readers, and traces the SQLite connection they share while one step
 * runs. Tests fill the ticket first, outside the trace, so the recorded list holds the step's own
 * statements. Totals are then compared with a recalculation asked for explicitly.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>
#include <functional>
#include <memory>

#include "AyudaCatalogo.h"
#include "CatalogoMemoria.h"
#include "sale/CatalogoPromocionesBD.h"
#include "sale/CatalogoVentaBD.h"
#include "sale/Venta.h"

using namespace zarvo;

namespace {

// SQLite calls this as each statement starts, with the list given at registration as the context.
// sqlite3_sql returns the text with its parameters unexpanded, so two runs that differ only in
// bound values record equal strings.
int AnotarSentencia(unsigned tipo, void* contexto, void* sentencia, void*) {
  if (tipo == SQLITE_TRACE_STMT)
    static_cast<QStringList*>(contexto)->append(
        QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(sentencia))));
  return 0;
}

// A peso sale over a small store, with its catalogue and promotion readers:
// products 1..6 at 10 each with a broken-out and a folded tax, and a 10 %
// promotion for every product and customer.
class SentenciasRecalculo : public ::testing::Test {
 protected:
  // The store is declared before the readers that take its connection, and the sale after
  // everything it is built on. Members are destroyed in reverse, so the sale goes first; keep this
  // order.
  pruebas::TiendaCatalogo t;
  CatalogoVentaBD catalogo{t.conexion, 1};
  CatalogoPromocionesBD promociones{t.conexion, 1};
  prueba::TiposCambioMemoria tipos;
  ContextoCaja caja;
  std::unique_ptr<Venta> venta;

  static constexpr int kProductos = 6;

  SentenciasRecalculo() {
    for (int id = 1; id <= kProductos; ++id) {
      t.AgregarProducto({.id = id, .codigo = QStringLiteral("P%1").arg(id), .barcode = Barcode(id)});
      // Tax ids come in pairs so that no two products share one: product 1 takes 2 and 3, product
      // 6 takes 12 and 13.
      t.AgregarImpuesto(2 * id, id, QStringLiteral("IEPS"), 0.08, kAfectaSubTotal, 1,
                        QStringLiteral("No Desglosar"));
      t.AgregarImpuesto(2 * id + 1, id, QStringLiteral("IVA"), 0.16, kNoAfectaSubTotal, 2);
    }
    t.conexion.Ejecutar(
        "INSERT INTO IdsPromociones (IdPromocionServidor, Nombre, IdTipoPromocion, MontoPorcentaje, "
        "IdEstatusPromocion, AplicaTodosProductos, AplicaTodosClientes, TipoDescuento, PeriodoPromocion, "
        "IdEmpresa, Horario1, Horario2, Horario3) "
        "VALUES (4, 'Diez', 1, 10, '1', '-1', '-1', 'A', 'ABIERTO', 1, '0', '0', '0')");
    caja.IdEmpresaActual = 1;
    caja.IdMonedaEmpresa = 1;
    caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
    venta = std::make_unique<Venta>(catalogo, tipos, caja);
    venta->EstablecerCatalogoPromociones(&promociones);
    venta->EstablecerCliente({5, QStringLiteral("C5"), QStringLiteral("Cliente"), 1});
  }

  static QString Barcode(int id) { return QStringLiteral("750%1").arg(id); }

  // The statements a step runs, as prepared.
  QStringList Sentencias(const std::function<void()>& paso) {
    QStringList sentencias;
    sqlite3_trace_v2(t.conexion.Nativa(), SQLITE_TRACE_STMT, AnotarSentencia, &sentencias);
    paso();
    // The callback writes to a local list, so tracing has to end before this returns. A failed
    // ASSERT inside the step leaves only the step's lambda, and this line still runs.
    sqlite3_trace_v2(t.conexion.Nativa(), 0, nullptr, nullptr);
    return sentencias;
  }

  void Llenar(int lineas) {
    venta->NuevaVenta();
    // Set on every fill because a test may have left another customer on the sale, as the first
    // case of the kept taxes test does with customer 6.
    venta->EstablecerCliente({5, QStringLiteral("C5"), QStringLiteral("Cliente"), 1});
    for (int id = 1; id <= lineas; ++id)
      ASSERT_EQ(venta->AgregarPorCodigo(Barcode(id), false).estado, ResultadoVenta::Estado::Agregado);
  }
};

TEST_F(SentenciasRecalculo, RepricingTheTicketAfterAnEditOrADeleteReadsNothing) {
  Llenar(kProductos);
  ASSERT_EQ(venta->Detalle().first().PromocionesAplicadas, QStringLiteral("4"));
  // The cases run in turn on one ticket, each on what the one before left. The delete takes the
  // last line, index 5, so the lines edited at 0 and 1 keep their places.
  const struct {
    const char* nombre;
    std::function<bool()> paso;
  } casos[] = {
      {"a quantity edit",
       [&] {
         return venta->EditarCantidad(0, QStringLiteral("2"), {true, false}).Aceptado();
       }},
      {"a discount edit",
       [&] {
         return venta->EditarDescuento(1, QStringLiteral("5"), {true, false}).Aceptado();
       }},
      {"a delete", [&] { return venta->EliminarLinea(kProductos - 1).Aceptado(); }},
      {"the rate edit", [&] { return venta->CambiarTipoCambioVenta(0, 1).Aceptado(); }},
  };
  for (const auto& caso : casos) {
    bool aceptado = false;
    QStringList sentencias = Sentencias([&] { aceptado = caso.paso(); });
    // Only whether a download committed since the lines read the store.
    EXPECT_EQ(sentencias.removeAll(QStringLiteral("PRAGMA data_version")), 1) << caso.nombre;
    EXPECT_EQ(sentencias, QStringList()) << caso.nombre;
    EXPECT_TRUE(aceptado) << caso.nombre;
  }
  // Priced as a repricing from the store prices them.
  const TotalesVenta guardados = venta->Totales();
  ASSERT_TRUE(venta->RecalcularPromocionesDetalleVenta().Aceptado());
  EXPECT_EQ(venta->Detalle().first().PromocionesAplicadas, QStringLiteral("4"));
  EXPECT_DOUBLE_EQ(guardados.Total, venta->Totales().Total);
  EXPECT_DOUBLE_EQ(guardados.Impuestos, venta->Totales().Impuestos);
  EXPECT_DOUBLE_EQ(guardados.DescuentoTotal, venta->Totales().DescuentoTotal);
}

TEST_F(SentenciasRecalculo, ARepeatedScanRunsTheSameStatementsWhateverTheTicketsLength) {
  QList<QStringList> porLargo;
  for (const int lineas : {2, kProductos}) {
    Llenar(lineas);
    porLargo.append(Sentencias([&] {
      EXPECT_EQ(venta->AgregarPorCodigo(Barcode(1), false).estado, ResultadoVenta::Estado::Agrupado);
    }));
    // The second scan joined the first line, 1 + 1 = 2, instead of adding another.
    EXPECT_DOUBLE_EQ(venta->Detalle().first().Cantidad, 2) << lineas;
  }
  // Compares text, order and number of statements: one extra read per line would make the six-line
  // list longer than the two-line one.
  EXPECT_EQ(porLargo[0], porLargo[1]);
  // Its taxes and promotions came with its first scan.
  EXPECT_TRUE(porLargo[1].filter(QStringLiteral("idsProductosImpuestos")).isEmpty())
      << porLargo[1].join('\n').toStdString();
  EXPECT_TRUE(porLargo[1].filter(QStringLiteral("IdsPromociones")).isEmpty())
      << porLargo[1].join('\n').toStdString();
}

TEST_F(SentenciasRecalculo, AWholeRepricingAskedForReadsEachProductOnce) {
  Llenar(kProductos);
  const QStringList sentencias =
      Sentencias([&] { ASSERT_TRUE(venta->ActualizarPreciosListaCliente().Aceptado()); });
  EXPECT_EQ(sentencias.filter(QStringLiteral("SELECT * FROM IdsArticulos WHERE CIDProducto")).size(),
            kProductos)
      << sentencias.join('\n').toStdString();
  // Two tax reads per product, so 12 for the six lines.
  EXPECT_EQ(sentencias.filter(QStringLiteral("FROM idsProductosImpuestos")).size(), 2 * kProductos);
}

// A line keeps its taxes from one repricing to the next only while what they
// came from stays: the customer's request to break them out and its
// product's row.
TEST_F(SentenciasRecalculo, KeptTaxesFollowTheCustomersRequestAndTheProductsRow) {
  // With every product at '0' and each tax left to the customer's or product's request, customer 6
  // and the product's row are the two things a case can switch.
  t.conexion.Ejecutar("UPDATE IdsArticulos SET DesglosarImpuestos = '0'");
  t.conexion.Ejecutar("UPDATE idsProductosImpuestos SET Desglosar = 'Peticion Cliente/Producto'");
  t.conexion.Ejecutar(
      "INSERT INTO IdsClientes (ID, CIDCliente, IdEmpresa, DesglosarImpuestos) VALUES (6, 6, 1, '-1')");
  const struct {
    const char* nombre;
    std::function<void()> cambio;
    int desglosadas;  // lines whose taxes are broken out after it
  } casos[] = {
      {"a customer who asks for them",
       [&] {
         venta->EstablecerCliente({6, QStringLiteral("C6"), QStringLiteral("Desglosa"), 1});
       },
       3},
      {"the product's row read again at its next entry",
       [&] {
         // Changing the row is not enough for the line to follow; the scan after it makes the sale
         // read the product again. Only product 2 changes, hence one line of three.
         t.conexion.Ejecutar("UPDATE IdsArticulos SET DesglosarImpuestos = '-1' WHERE ID = 2");
         ASSERT_EQ(venta->AgregarPorCodigo(Barcode(2), false).estado, ResultadoVenta::Estado::Agrupado);
       },
       1},
  };
  for (const auto& caso : casos) {
    // Undoes the second case's change to product 2, so each case starts with no line broken out.
    t.conexion.Ejecutar("UPDATE IdsArticulos SET DesglosarImpuestos = '0'");
    Llenar(3);
    for (const LineaVenta& linea : venta->Detalle()) ASSERT_DOUBLE_EQ(linea.Impuestos, 0) << caso.nombre;
    caso.cambio();
    // Any repricing of the ticket: a scan of its first product again.
    ASSERT_EQ(venta->AgregarPorCodigo(Barcode(1), false).estado, ResultadoVenta::Estado::Agrupado);
    int desglosadas = 0;
    for (const LineaVenta& linea : venta->Detalle()) desglosadas += linea.Impuestos > 0 ? 1 : 0;
    EXPECT_EQ(desglosadas, caso.desglosadas) << caso.nombre;
    // Copied before the full recalculation, which must arrive at the same taxes and total as the
    // repricing that used kept ones.
    const TotalesVenta repreciado = venta->Totales();
    ASSERT_TRUE(venta->RecalcularPromocionesDetalleVenta().Aceptado());
    EXPECT_DOUBLE_EQ(repreciado.Impuestos, venta->Totales().Impuestos) << caso.nombre;
    EXPECT_DOUBLE_EQ(repreciado.Total, venta->Totales().Total) << caso.nombre;
  }
}

}  // namespace
