/*
 * Checks edits to a sale that already holds a line: quantity, price, discount, currency, and what
 * the grid model shows and reports. The fixture scans one product, so tests start from a line with
 * sub-total 180. Some tests call the sale directly and pass the editor's rights; others build a
 * ModeloDetalleVenta over the same sale, commit through setData and read the answer from its
 * EdicionTerminada signal. The catalogue and the exchange rates are shared fixture state that
 * tests change in place, so a rule, cost or rate has to be set before the call that reads it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <optional>

#include "AyudaVenta.h"
#include "core/Logs.h"
#include "sale/ModeloDetalleVenta.h"
#include "support/CarpetaProgramaTemporal.h"

namespace zarvo::prueba {
namespace {

using Estado = ResultadoVenta::Estado;

class EdicionVenta : public VentaPrueba {
 protected:
  // The reference points into the catalogue, so the discount must be set before the scan that
  // builds the line from the product. Two units of 100 make 200, and 10 percent off leaves the 180
  // that later checks expect.
  EdicionVenta() {
    TProducto& producto = catalogo.Agregar(1, QStringLiteral("P-001"), QStringLiteral("750100"), 100);
    producto.DescuentoProducto = 10;
    Escanear(QStringLiteral("2*750100"));
  }
};

TEST_F(EdicionVenta, BadTextsAreRefusedWithTheirMessageAndChangeNothing) {
  catalogo.reglas = {true, false, 10};
  catalogo.costos.insert(1, {80, 0});
  using Editar = ResultadoVenta (Venta::*)(int, const QString&, const DerechosEdicion&);
  // The three edit methods share one signature, so a member pointer lets one table drive them all
  // through the same checks.
  struct Caso {
    Editar editar;
    const char* texto;
    const char* mensaje;
  };
  const Caso casos[] = {
      {&Venta::EditarCantidad, "", "Indique una Cantidad de Producto Válida"},
      {&Venta::EditarCantidad, "abc", "Indique una Cantidad de Producto Válida"},
      {&Venta::EditarCantidad, "0", "La cantidad ingresada debe ser mayor a 0"},
      {&Venta::EditarCantidad, "-3", "La cantidad ingresada debe ser mayor a 0"},
      {&Venta::EditarCantidad, ".", "Ingrese únicamente valores válidos"},
      {&Venta::EditarPrecio, "", "Indique un precio unitario válido"},
      {&Venta::EditarPrecio, "-5", "Indique un precio unitario válido"},
      // Cost 80 plus 10 %: 88 is the floor.
      {&Venta::EditarPrecio, "$87.99", "El precio unitario del producto  es menor a su costo!"},
      {&Venta::EditarDescuento, "101", "Indique un porcentaje válido entre 0 y 100"},
      {&Venta::EditarDescuento, "-1", "Indique un porcentaje válido entre 0 y 100"},
      {&Venta::EditarDescuento, "", "Indique un porcentaje válido entre 0 y 100"},
  };
  // The cases run on one sale without a reset. Checking quantity, price, discount and sub-total
  // after each refusal keeps a partial change from passing unseen into the next case.
  for (const Caso& caso : casos) {
    const ResultadoVenta resultado = (venta.get()->*caso.editar)(0, QString::fromUtf8(caso.texto), Gerente());
    EXPECT_EQ(resultado.estado, Estado::Rechazado) << caso.texto;
    EXPECT_EQ(resultado.Mensaje, QString::fromUtf8(caso.mensaje)) << caso.texto;
    EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 2);
    EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitarioOriginal, 100);
    EXPECT_DOUBLE_EQ(Linea(0).PorcentajeDescuento, 10);
    EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 180);
  }
  // A price equal to the floor is accepted, so the limit is inclusive. Two units at 88 make 176,
  // and 10 percent off gives 158.40.
  ASSERT_TRUE(venta->EditarPrecio(0, QStringLiteral("$88.00"), Gerente()).Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 158.4);
}

TEST_F(EdicionVenta, TheCostFloorIsInTheSaleCurrency) {
  // The rate must exist before the currency changes; without one for today the sale answers
  // SolicitarTipoCambio instead of Modificado.
  tipos.hoy.insert(QStringLiteral("USD"), 20);
  ASSERT_EQ(venta->EstablecerMonedaVenta(Dolar()).estado, Estado::Modificado);
  catalogo.reglas = {true, true, 0};
  catalogo.costos.insert(1, {100, 50});  // 150 pesos are 7.50 dollars
  // At 20 pesos per dollar, 7.49 is 149.80 pesos, just under the cost of 150, while 7.50 meets it
  // exactly. Comparing the typed dollars with 150 directly would refuse both.
  EXPECT_EQ(venta->EditarPrecio(0, QStringLiteral("7.49"), Gerente()).estado, Estado::Rechazado);
  EXPECT_TRUE(venta->EditarPrecio(0, QStringLiteral("7.50"), Gerente()).Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitarioOriginal, 7.5);
}

TEST_F(EdicionVenta, RightsAreThoseOfTheCommit) {
  const DerechosEdicion ninguno;
  // This value grants the discount right without the price right, so the same object is refused by
  // EditarPrecio and accepted by EditarDescuento below.
  const DerechosEdicion descuento{false, true};
  EXPECT_EQ(venta->EditarCantidad(0, QStringLiteral("5"), ninguno).estado, Estado::Rechazado);
  EXPECT_EQ(venta->EditarPrecio(0, QStringLiteral("5"), descuento).estado, Estado::Rechazado);
  EXPECT_EQ(venta->EditarDescuento(0, QStringLiteral("5"), ninguno).estado, Estado::Rechazado);
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 180);
  EXPECT_TRUE(venta->EditarDescuento(0, QStringLiteral("5"), descuento).Aceptado());
  // The typed 5 replaces the product's 10 percent: 200 less 10 is 190.
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 190);
}

TEST_F(EdicionVenta, TheModelRefusesACommitOnceManagerModeClosedUnderTheEditor) {
  ModeloDetalleVenta modelo(*venta);
  DerechosEdicion derechos = Gerente();
  // The lambda captures derechos by reference and the model asks it again when needed. Assigning
  // to the variable later therefore changes what flags and setData allow, with no further call to
  // the model.
  modelo.EstablecerDerechos([&] { return derechos; });
  QSignalSpy respuestas(&modelo, &ModeloDetalleVenta::EdicionTerminada);

  const QModelIndex cantidad = modelo.index(0, ModeloDetalleVenta::kCantidad);
  ASSERT_TRUE(modelo.flags(cantidad) & Qt::ItemIsEditable);
  // The editor is open; manager mode closes before the commit.
  derechos = {};
  // The rights are checked at the commit and not just when the editor opens, so an editor left
  // open cannot write after manager mode ends. The cell and the line both keep 2.
  EXPECT_FALSE(modelo.setData(cantidad, QStringLiteral("5")));
  EXPECT_EQ(modelo.data(cantidad).toString(), QStringLiteral("2.00"));
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 2);
  // The refusal also goes out as one EdicionTerminada signal carrying the ResultadoVenta, since
  // the false from setData gives no reason.
  ASSERT_EQ(respuestas.size(), 1);
  EXPECT_EQ(respuestas[0][0].value<ResultadoVenta>().estado, Estado::Rechazado);
  EXPECT_FALSE(modelo.flags(cantidad) & Qt::ItemIsEditable);

  // Giving the rights back is enough for the same model to accept the same text: 5 units of 100
  // less 10 percent are 450.
  derechos = Gerente();
  EXPECT_TRUE(modelo.setData(cantidad, QStringLiteral("5")));
  EXPECT_EQ(modelo.data(modelo.index(0, ModeloDetalleVenta::kSubTotal)).toString(),
            QStringLiteral("$450.00"));
}

TEST_F(EdicionVenta, TheModelLogsEachCommitRefusesItWhileSynchronisingAndReportsAStoreError) {
  // The operations log is read back from this folder at the end of each pass, so the folder has to
  // be in place before the first commit.
  pruebas::CarpetaProgramaTemporal carpeta;
  ModeloDetalleVenta modelo(*venta);
  modelo.EstablecerDerechos([] { return Gerente(); });
  bool sincronizando = true;
  QStringList fallos;
  // The first guard tells the model whether a synchronisation is running; the second receives an
  // exception caught during an edit. Both capture locals by reference, so the loop can switch the
  // state and read the failures.
  modelo.EstablecerGuardas([&] { return sincronizando; },
                           [&](const std::exception& e) { fallos << QString::fromUtf8(e.what()); });
  QSignalSpy respuestas(&modelo, &ModeloDetalleVenta::EdicionTerminada);
  const struct {
    int columna;
    const char* texto;
  } casos[] = {{ModeloDetalleVenta::kCantidad, "5"},
               {ModeloDetalleVenta::kPrecioUnitario, "120"},
               {ModeloDetalleVenta::kDescuento, "5"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.columna);
    const QModelIndex celda = modelo.index(0, caso.columna);
    sincronizando = true;
    // While the first guard answers true the commit is turned away. Neither fallos nor respuestas
    // is cleared before the count below, so a message from this attempt would make that count
    // fail.
    EXPECT_FALSE(modelo.setData(celda, QString::fromUtf8(caso.texto)));
    sincronizando = false;
    // A download committed: the edit reads the product again and meets a locked store.
    ++catalogo.version;
    catalogo.lecturasFallan = true;
    // It starts as true so that the later EXPECT_FALSE proves setData returned false, and not that
    // the variable was left untouched.
    bool aceptada = true;
    // The store's exception must stop inside the model: setData is normally called from Qt's event
    // handling, and Qt does not support exceptions passing through it.
    EXPECT_NO_THROW(aceptada = modelo.setData(celda, QString::fromUtf8(caso.texto)));
    catalogo.lecturasFallan = false;
    EXPECT_FALSE(aceptada);
    // The store's text reaches the cashier once: through the page's guard,
    // or as the edit's refusal when the line's taxes could not be read.
    QStringList avisados = fallos;
    // Messages from both routes are put in one list, so a size of 1 proves the error was told
    // exactly once, whichever route it took.
    for (const QList<QVariant>& r : respuestas) avisados << r[0].value<ResultadoVenta>().Mensaje;
    ASSERT_EQ(avisados.size(), 1);
    EXPECT_TRUE(avisados[0].endsWith(QStringLiteral("database is locked"))) << avisados[0].toStdString();
    fallos.clear();
    respuestas.clear();
    EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 2);
    EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 180);
    const QString registro =
        QStringLiteral("Se editó col. %1 de grid en pantalla de ventas").arg(caso.columna);
    // Two commits were tried on this column and neither was accepted, yet one record is expected.
    // The column number is part of the searched text, so records of the earlier cases are not
    // counted.
    EXPECT_EQ(carpeta.Leer(QLatin1String(kLogOperaciones)).count(registro), 1);
  }
}

TEST_F(EdicionVenta, CommittingTheEditorsOwnTextsLeavesAFoldedLineAsItWas) {
  catalogo.Impuesto(1, kAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16, QStringLiteral("No Desglosar")));
  // The line was scanned before the tax existed, so it has to be priced again to take the tax in.
  // The shown price becomes 100 plus 16, and two units less 10 percent give 208.80.
  ASSERT_TRUE(venta->ActualizarPreciosListaCliente().Aceptado());
  ModeloDetalleVenta modelo(*venta);
  modelo.EstablecerDerechos([] { return Gerente(); });
  for (const int columna :
       {ModeloDetalleVenta::kCantidad, ModeloDetalleVenta::kPrecioUnitario, ModeloDetalleVenta::kDescuento}) {
    const QModelIndex celda = modelo.index(0, columna);
    // The text an editor would open with is committed unchanged. If the 116 shown were taken as a
    // price before tax, the 16 percent would be added again and the cell would show 134.56.
    EXPECT_TRUE(modelo.setData(celda, modelo.data(celda, Qt::EditRole)));
    EXPECT_EQ(modelo.data(modelo.index(0, ModeloDetalleVenta::kPrecioUnitario)).toString(),
              QStringLiteral("$116.00"));
    EXPECT_EQ(modelo.data(modelo.index(0, ModeloDetalleVenta::kSubTotal)).toString(),
              QStringLiteral("$208.80"));
  }
}

TEST_F(EdicionVenta, TheModelShowsTheVisibleColumnsFromTheLineFields) {
  // The price of 1200 is for one CJA, and the factor of 12 inserted below makes it 100 for one
  // PZA, the unit the line is sold in.
  TProducto& caja12 = catalogo.Agregar(2, QStringLiteral("REF"), QStringLiteral("4040"), 1200);
  caja12.UsaUnidades = true;
  caja12.Unidad = QStringLiteral("CJA");
  caja12.ClaveUnidadVenta = QStringLiteral("PZA");
  catalogo.factores.insert({QStringLiteral("PZA"), QStringLiteral("CJA")}, 12);
  // The comma groups thousands, so 1500 pieces are sold: 1500 by 100 is 150,000. The line lands in
  // row 1, after the one the fixture scanned.
  Escanear(QStringLiteral("1,500*4040"));
  ModeloDetalleVenta modelo(*venta);
  ASSERT_EQ(modelo.rowCount(), 2);
  QStringList encabezados, fila;
  // The loop covers whatever columnCount reports, so comparing whole lists checks the number and
  // order of the columns as well as their texts.
  for (int c = 0; c < modelo.columnCount(); ++c) {
    encabezados << modelo.headerData(c, Qt::Horizontal).toString();
    fila << modelo.data(modelo.index(1, c)).toString();
  }
  EXPECT_EQ(encabezados, QStringList({"Código", "Producto", "Cant.", "Precio U.", "%Desc.", "Sub-Total",
                                      "Importe", "Paquete", "Observaciones"}));
  EXPECT_EQ(fila, QStringList({"REF", "Producto REF", "1,500.00PZA", "$100.00", "0.00", "$150,000.00",
                               "$150,000.00", "", ""}));
  EXPECT_EQ(modelo.data(modelo.index(1, ModeloDetalleVenta::kPaquete), Qt::CheckStateRole).toInt(),
            Qt::Unchecked);
  EXPECT_EQ(modelo.data(modelo.index(0, ModeloDetalleVenta::kDescuento)).toString(), QStringLiteral("10.00"));
}

// What the grid is told after each change: a growing ticket inserts its
// new row and a change repaints only the rows it changed; fewer rows reset
// the grid. The cells always read the sale's lines.
TEST_F(EdicionVenta, TheModelReportsOnlyTheRowsThatChanged) {
  catalogo.Agregar(2, QStringLiteral("P-002"), QStringLiteral("750200"), 50);
  // One model watches the sale through all the steps. The steps build on each other, so their
  // order matters: deleting the first line leaves the second product with the quantity 2 reached
  // earlier.
  ModeloDetalleVenta modelo(*venta);
  QSignalSpy reinicios(&modelo, &QAbstractItemModel::modelReset);
  QSignalSpy insertadas(&modelo, &QAbstractItemModel::rowsInserted);
  QSignalSpy cambiadas(&modelo, &QAbstractItemModel::dataChanged);
  using Filas = std::pair<int, int>;
  // A Filas pair holds the first and last row, both included. An empty optional means the signal
  // must not come at all, and cantidadUltima is the quantity text expected in the last row after
  // the step.
  const struct {
    const char* paso;
    std::function<void()> hacer;
    bool reinicio;
    std::optional<Filas> insertadas, cambiadas;
    const char* cantidadUltima;
  } casos[] = {
      {"a new product", [&] { Escanear(QStringLiteral("750200")); }, false, Filas{1, 1}, {}, "1.00"},
      {"the same product again", [&] { Escanear(QStringLiteral("750200")); }, false, {}, Filas{1, 1}, "2.00"},
      {"the first line's quantity",
       [&] { venta->EditarCantidad(0, QStringLiteral("3"), Gerente()); },
       false,
       {},
       Filas{0, 0},
       "2.00"},
      {"a global discount",
       [&] { venta->EstablecerDescuentoGlobal(QStringLiteral("10")); },
       false,
       {},
       Filas{0, 1},
       "2.00"},
      {"the first line deleted", [&] { venta->EliminarLinea(0); }, true, {}, {}, "2.00"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.paso);
    // The spies keep what they recorded, so they are emptied before the step to make the counts
    // below belong to that step alone.
    reinicios.clear();
    insertadas.clear();
    cambiadas.clear();
    caso.hacer();
    EXPECT_EQ(reinicios.size(), caso.reinicio ? 1 : 0);
    ASSERT_EQ(insertadas.size(), caso.insertadas ? 1 : 0);
    if (caso.insertadas) {
      // rowsInserted carries the parent index first, so the first and last row are arguments 1 and
      // 2.
      EXPECT_EQ(Filas(insertadas[0][1].toInt(), insertadas[0][2].toInt()), *caso.insertadas);
    }
    ASSERT_EQ(cambiadas.size(), caso.cambiadas ? 1 : 0);
    if (caso.cambiadas) {
      // dataChanged gives the top left and bottom right cells. The range must span all columns,
      // because a new quantity also alters the amounts further along the row.
      const QModelIndex desde = cambiadas[0][0].value<QModelIndex>(),
                        hasta = cambiadas[0][1].value<QModelIndex>();
      EXPECT_EQ(Filas(desde.row(), hasta.row()), *caso.cambiadas);
      EXPECT_EQ(desde.column(), 0);
      EXPECT_EQ(hasta.column(), ModeloDetalleVenta::kColumnas - 1);
    }
    ASSERT_EQ(modelo.rowCount(), venta->Detalle().size());
    // The last row is worked out again after each step, since it moves from 0 to 1 with the
    // insertion and back to 0 with the deletion.
    const int ultima = modelo.rowCount() - 1;
    EXPECT_EQ(modelo.data(modelo.index(ultima, ModeloDetalleVenta::kCodigo)).toString(),
              Linea(ultima).Codigo);
    EXPECT_EQ(modelo.data(modelo.index(ultima, ModeloDetalleVenta::kCantidad)).toString(),
              QLatin1String(caso.cantidadUltima));
  }
}

TEST_F(EdicionVenta, TheGlobalDiscountRepricesWithoutLookingCodesUp) {
  const QString rango = QStringLiteral("El porcentaje debe ser mayor o igual que 0 y menor o igual a 100");
  // A number out of range and a text that is no number get the same message, and both leave the
  // discount at 0.
  EXPECT_EQ(venta->EstablecerDescuentoGlobal(QStringLiteral("150")).Mensaje, rango);
  EXPECT_EQ(venta->EstablecerDescuentoGlobal(QStringLiteral("abc")).Mensaje, rango);
  EXPECT_DOUBLE_EQ(venta->PorcDescuentoGlobalVenta(), 0);

  // The product's number changed in the catalogue: the line keeps its id.
  catalogo.productos[0].NumeroProducto = QStringLiteral("OTRO");
  // The counter is cleared here because the fixture's own scan has already looked a code up.
  catalogo.busquedas = 0;
  const ResultadoVenta resultado = venta->EstablecerDescuentoGlobal(QStringLiteral("12.5"));
  ASSERT_TRUE(resultado.Aceptado());
  // An accepted discount returns its text with two decimals in Mensaje.
  EXPECT_EQ(resultado.Mensaje, QStringLiteral("12.50"));
  EXPECT_EQ(catalogo.busquedas, 0);
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 157.5);  // 180 − 22.50
  // The total joins both discounts: 20 from the line's 10 percent and 22.50 from 12.5 percent of
  // the remaining 180.
  EXPECT_DOUBLE_EQ(venta->Totales().DescuentoTotal, 42.5);
  // An empty text counts as 0 and is not refused like "abc". The line returns to exactly 180, so
  // the discount is worked out from the line's own figures and not from the last result.
  EXPECT_EQ(venta->EstablecerDescuentoGlobal(QString()).Mensaje, QStringLiteral("0.00"));
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 180);
}

TEST_F(EdicionVenta, SaleStateFromNewToOpenAndBack) {
  EXPECT_EQ(venta->EstatusVenta(), kEstatusAbierto);
  tipos.hoy.insert(QStringLiteral("USD"), 20);
  venta->EstablecerMonedaVenta(Dolar());
  EXPECT_EQ(venta->ImporteConLetra(21.1), QStringLiteral("VEINTIUNO DÓLARES 10/100 USD"));
  EXPECT_EQ(venta->IdTipoCambioVenta(), 7);
  // No value at all is taken as a discount of 0.
  venta->EstablecerDescuentoCategoriaPrecio(std::nullopt);
  EXPECT_EQ(venta->TextoDescuentoCategoriaPrecio(), QStringLiteral("0.00"));
  venta->EstablecerDescuentoCategoriaPrecio(2.555);
  EXPECT_EQ(venta->TextoDescuentoCategoriaPrecio(), QStringLiteral("2.56"));
  // The stored value is rounded too, not just its text, so later sums use the same 2.56 that is
  // shown.
  EXPECT_DOUBLE_EQ(venta->PorcDescuentoCategoriaPrecio(), 2.56);

  // A new sale drops the lines, the customer, the category discount and the dollar currency
  // together. The currency returns to MXN at rate 1, and the words for an amount follow it.
  venta->NuevaVenta();
  EXPECT_EQ(venta->EstatusVenta(), kEstatusNoAplica);
  EXPECT_TRUE(venta->Detalle().isEmpty());
  EXPECT_EQ(venta->Cliente().IdCliente, 0);
  EXPECT_EQ(venta->ClaveMonedaVenta(), QStringLiteral("MXN"));
  EXPECT_DOUBLE_EQ(venta->TipoCambioVenta(), 1);
  EXPECT_DOUBLE_EQ(venta->PorcDescuentoCategoriaPrecio(), 0);
  EXPECT_EQ(venta->ImporteConLetra(21.1), QStringLiteral("VEINTIUNO PESOS 10/100 MXN"));
}

TEST_F(EdicionVenta, QuantitiesPerUnit) {
  CantidadUnidades cantidades;
  // The fixture's line has to go first, or its 2 units would enter the totals.
  venta->NuevaVenta();
  cantidades = venta->CalcularCantidadTotalUnidades();
  EXPECT_EQ(cantidades.Texto, QStringLiteral("0.00"));
  EXPECT_EQ(cantidades.Sugerencia, QStringLiteral("Cantidad Total: 0.00"));

  // NuevaVenta also cleared the customer, and a scan without one is refused, so it is set again
  // before scanning.
  venta->EstablecerCliente({5, QStringLiteral("C5"), QString(), 1});
  for (const auto& [id, clave] : {std::pair{2, "KG"}, std::pair{3, "KG"}, std::pair{4, "PZA"}}) {
    TProducto& producto = catalogo.Agregar(id, QStringLiteral("U%1").arg(id), QString(), 10);
    producto.UsaUnidades = true;
    // The stock unit and the sale unit are the same here, so no conversion factor has to be
    // registered.
    producto.Unidad = producto.ClaveUnidadVenta = QString::fromLatin1(clave);
  }
  Escanear(QStringLiteral("1.5*U2"));
  Escanear(QStringLiteral("2*U3"));
  Escanear(QStringLiteral("3*U4"));
  // Quantities are summed per unit across products: 1.5 and 2 make 3.50KG, beside 3.00PZA. The
  // short text adds the units together, 6.50, and the hint lists them one by one.
  cantidades = venta->CalcularCantidadTotalUnidades();
  EXPECT_EQ(cantidades.Texto, QStringLiteral("6.50"));
  EXPECT_EQ(cantidades.Sugerencia, QStringLiteral("Cantidad Total: 6.50\r\n3.50KG\r\n3.00PZA\r\n"));
}

}  // namespace
}  // namespace zarvo::prueba
