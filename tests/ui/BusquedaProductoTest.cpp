// The product search of the sale page through the real window: the pick
// list of a shared code on both entry roads, the magnifier and the search
// modal with its messages.

#include <QApplication>
#include <QLabel>
#include <QTableWidget>

#include "ControlesVenta.h"
#include "VentaPrueba.h"
#include "core/Logs.h"
#include "sale/Venta.h"
#include "sale/ui/BusquedaProductoVenta.h"
#include "sale/ui/trectBusquedaArticulo.h"
#include "support/TablaRecortada.h"

using namespace zarvo;
using zarvo::pruebas::VentaPrueba;

namespace {

// 105's barcode and 109's number.
const QString kCompartido = QStringLiteral("7501000111105");

// Adds the search modal and the search logic to the sale window of VentaPrueba. The tests type and
// click on the page p, look at the modal m and its table, and then check what reached the page's
// edits or the sale's lines.
class BusquedaProducto : public VentaPrueba {
 protected:
  void SetUp() override {
    VentaPrueba::SetUp();
    // An ASSERT that fails in the base SetUp just returns from that function, so without this
    // check the lookups below would run on a window that may not be there.
    if (HasFatalFailure()) return;
    m = ventana->findChild<ui::trectBusquedaArticulo*>(QStringLiteral("trectBusquedaArticulo"));
    ASSERT_NE(m, nullptr);
    b = p->findChild<ui::BusquedaProductoVenta*>();
    ASSERT_NE(b, nullptr);
  }

  // Reads column 0, the "number/description" text, from top to bottom; the order matters to the
  // tests that compare the lists.
  QStringList Filas() const {
    QStringList filas;
    for (int i = 0; i < Controles(m).strgrdBusquedaArticulo->rowCount(); ++i)
      filas << Controles(m).strgrdBusquedaArticulo->item(i, 0)->text();
    return filas;
  }
  // Selects the row of a back-office product id.
  void Elegir(int idProducto) {
    // Column 1 holds the product id as text. If it is not found the test fails but goes on, with
    // the selection as it was.
    for (int i = 0; i < Controles(m).strgrdBusquedaArticulo->rowCount(); ++i)
      if (Controles(m).strgrdBusquedaArticulo->item(i, 1)->text() == QString::number(idProducto)) {
        Controles(m).strgrdBusquedaArticulo->selectRow(i);
        return;
      }
    ADD_FAILURE() << "no row for " << idProducto;
  }
  // Sends real key presses, so the edit's own handlers run as for a cashier. It adds to whatever
  // the edit holds and does not clear it.
  void Manual(const QString& texto) {
    Controles(p).spdbtnManual->click();
    QTest::keyClicks(Controles(p).edtElementoABuscar, texto);
  }
  QList<int> Productos() const {
    QList<int> ids;
    for (const LineaVenta& linea : p->venta().Detalle()) ids << linea.IdProducto;
    return ids;
  }
  // isVisibleTo asks whether the button is hidden within the page, whatever is shown around the
  // page.
  bool PaginasHabilitadas() const { return p->isEnabled() && Controles(p).spdbtnNuevaVenta->isVisibleTo(p); }

  ui::trectBusquedaArticulo* m = nullptr;
  ui::BusquedaProductoVenta* b = nullptr;
};

TEST_F(BusquedaProducto, ASharedCodeOffersItsProductsOnBothRoadsAndTheChoiceContinuesTheEntry) {
  const QString titulo =
      QStringLiteral("¡Atención! El número/código de barras \"%1\" pertenece a los siguientes productos");
  // lineas holds the product ids expected in the sale at the end, and cantidad the quantity of its
  // first line, which is not looked at when no line is expected.
  const struct {
    const char* nombre;
    bool manual;
    bool elegir;
    bool teclado;  // chosen with the arrows and Enter from where the list puts the focus
    QList<int> lineas;
    double cantidad;
  } casos[] = {
      {"scanner, chosen: the typed quantity of that product", false, true, false, {109}, 2},
      {"scanner, the second row chosen by the keyboard alone", false, true, true, {105}, 2},
      {"scanner, cancelled: nothing", false, false, false, {}, 0},
      {"manual, chosen: the product set up, then added", true, true, false, {109}, 3},
      {"manual, cancelled: nothing", true, false, false, {}, 0},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // Each case starts on a new sale with no messages, so lines left by the case before can't pass
    // for its own.
    p->spdbtnNuevaVentaClick();
    avisos->mensajes.clear();
    QString texto = kCompartido;
    if (caso.manual) {
      Manual(texto);
      QTest::keyClick(Controles(p).edtElementoABuscar, Qt::Key_Return);
    } else {
      Controles(p).spdbtnCodigos->click();
      // "2*" in front of the code asks for a quantity of 2. texto keeps the prefix because the
      // title quotes the entry as typed: "2*7501000111105".
      texto = QStringLiteral("2*") + kCompartido;
      Escanear(texto);
    }
    ASSERT_TRUE(m->Abierta());
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(Controles(m).lblMensajeProductoMismoCodigo->text(), titulo.arg(texto));
    EXPECT_TRUE(Controles(m).recMensajeProductosMismoCodigo->isVisibleTo(m));
    // Layout319 is the part shown when the modal opens as a search; here it must be hidden, as the
    // candidates are already listed.
    EXPECT_FALSE(Controles(m).Layout319->isVisibleTo(m));
    EXPECT_EQ(Filas().size(), 2);
    // One row is selected from the start, which is what lets the arrows and Enter work without a
    // click.
    EXPECT_EQ(Controles(m).strgrdBusquedaArticulo->selectionModel()->selectedRows().size(), 1);
    // Nothing may enter the sale while the question is open, and the page behind it is locked.
    EXPECT_TRUE(Productos().isEmpty());
    EXPECT_FALSE(PaginasHabilitadas());

    if (caso.teclado) {
      ASSERT_EQ(QApplication::focusWidget(), Controles(m).strgrdBusquedaArticulo);
      // One step down from the selected first row lands on 105, so the list has 109 first; Enter
      // then takes the row as the add button does.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else if (caso.elegir) {
      Elegir(109);
      Controles(m).spdbtnAgregarProductoEncontrado->click();
    } else {
      Controles(m).spdbtnCancelarBusquedaProducto->click();
    }
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(PaginasHabilitadas());
    // On the manual road the choice just fills in the product. The line is added when the quantity
    // is typed and confirmed with Enter, which is why 3 is expected here and not the scanner's 2.
    if (caso.manual && caso.elegir) {
      EXPECT_EQ(Controles(p).edtElementoABuscar->text(), kCompartido);  // 109's number
      EXPECT_EQ(Controles(p).edtPrecioManual->text(), QStringLiteral("$5.00"));
      EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtCantidadProducto);
      QTest::keyClicks(Controles(p).edtCantidadProducto, QStringLiteral("3"));
      QTest::keyClick(Controles(p).edtCantidadProducto, Qt::Key_Return);
    }
    EXPECT_EQ(Productos(), caso.lineas) << avisos->mensajes.join(u'\n').toStdString();
    // Guards the access below: at(0) on an empty list would abort the whole run instead of failing
    // this case.
    if (!caso.lineas.isEmpty()) {
      EXPECT_DOUBLE_EQ(p->venta().Detalle().at(0).Cantidad, caso.cantidad);
    }
    EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();
  }

  // The next scan of the same code asks again: the choice was for that entry only.
  Controles(p).spdbtnCodigos->click();
  Escanear(kCompartido);
  EXPECT_TRUE(m->Abierta());
  Controles(m).spdbtnCancelarBusquedaProducto->click();
}

TEST_F(BusquedaProducto, TheMagnifierFillsAKnownNumberAndElseOpensTheSearch) {
  // Typed in lower case on purpose: the product must be found anyway and its number written back
  // as stored, PAN-CONCHA.
  Manual(QStringLiteral("pan-concha"));
  Controles(p).spdbtnBuscarProducto->click();
  EXPECT_FALSE(m->Abierta());
  EXPECT_EQ(Controles(p).edtElementoABuscar->text(), QStringLiteral("PAN-CONCHA"));
  EXPECT_EQ(Controles(p).lblInfoProductoEncontrado->text(), QStringLiteral("Producto obtenido"));
  EXPECT_EQ(Controles(p).edtPrecioManual->text(), QStringLiteral("$9.50"));
  // The focus moves on to the quantity, so the cashier can type 2 and Enter without touching the
  // mouse.
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtCantidadProducto);
  QTest::keyClicks(Controles(p).edtCantidadProducto, QStringLiteral("2"));
  QTest::keyClick(Controles(p).edtCantidadProducto, Qt::Key_Return);
  EXPECT_EQ(Productos(), QList<int>{104});

  // An unknown number and no number at all end the same way, in an open search with the focus in
  // its number edit.
  for (const QString& texto : {QStringLiteral("NADA-ASI"), QString()}) {
    Manual(texto);
    Controles(p).spdbtnBuscarProducto->click();
    EXPECT_TRUE(m->Abierta()) << texto.toStdString();
    EXPECT_TRUE(Controles(m).Layout319->isVisibleTo(m));
    EXPECT_EQ(QApplication::focusWidget(), Controles(m).edtNoProductoBusqueda);
    Controles(m).spdbtnCancelarBusquedaProducto->click();
    EXPECT_FALSE(m->Abierta());
  }
}

TEST_F(BusquedaProducto, TheMagnifierSaysWhenTheProductCannotBeReadAndOpensNoSearch) {
  Manual(QStringLiteral("pan-concha"));
  // Renaming the table makes the read fail, which must not be taken for a product that does not
  // exist: that would open the search.
  Bd().Ejecutar("ALTER TABLE IdsArticulos RENAME TO ArticulosFuera");
  Controles(p).spdbtnBuscarProducto->click();
  EXPECT_FALSE(m->Abierta());
  EXPECT_EQ(avisos->mensajes.size(), 1);
  EXPECT_TRUE(
      carpeta.Leer(QLatin1String(kLogExcepciones)).contains(QStringLiteral("no such table: IdsArticulos")));
  // The typed text stays as it was, still in lower case, so the cashier can try again.
  EXPECT_EQ(Controles(p).edtElementoABuscar->text(), QStringLiteral("pan-concha"));
  // The table comes back before the focus moves, because leaving the edit looks the product up
  // again.
  Bd().Ejecutar("ALTER TABLE ArticulosFuera RENAME TO IdsArticulos");
  // The edit's own Enter road runs now, not while the window is destroyed.
  Controles(p).edtCodigoEscaner->setFocus();
}

TEST_F(BusquedaProducto, TheSearchListsProductsThenPackagesAndSaysWhenNothingIsFoundOrChosen) {
  // A product the manual tab does not know opens the search.
  Manual(QStringLiteral("NO-EXISTE"));
  QTest::keyClick(Controles(p).edtElementoABuscar, Qt::Key_Return);
  EXPECT_EQ(Controles(p).lblInfoProductoEncontrado->text(), QStringLiteral("No se encontró el producto"));
  ASSERT_TRUE(m->Abierta());
  EXPECT_EQ(QApplication::focusWidget(), Controles(m).edtNoProductoBusqueda);
  // The modal opens with an empty list; rows appear once a search is asked for.
  EXPECT_TRUE(Filas().isEmpty());

  // Both edits empty: every product, then the default customer's packages.
  Controles(m).spdbtnConsultaProductoLike->click();
  const QStringList todas = Filas();
  // At least eight products plus the three packages checked next. The lower bound leaves room for
  // more products in the test data.
  ASSERT_GE(todas.size(), 11);
  // The packages close the list, in this order, after the products.
  EXPECT_EQ(todas.mid(todas.size() - 3), (QStringList{QStringLiteral("PAQ-DESAYUNO/Paquete desayuno"),
                                                      QStringLiteral("PAQ-LIMPIEZA/Paquete limpieza"),
                                                      QStringLiteral("PAQ-FALTANTE/Paquete con faltante")}));
  EXPECT_TRUE(todas.contains(QStringLiteral("PAN-CONCHA/Concha de vainilla & chocolate")));
  EXPECT_FALSE(Controles(m).lblMensajeRegistros->isVisibleTo(m));

  // Nothing found: the label, and "&Agregar" asks for a row and keeps the modal.
  QTest::keyClicks(Controles(m).edtDescripProductoBusqueda, QStringLiteral("nada parecido"));
  QTest::keyClick(Controles(m).edtDescripProductoBusqueda, Qt::Key_Return);
  EXPECT_TRUE(Filas().isEmpty());
  EXPECT_TRUE(Controles(m).lblMensajeRegistros->isVisibleTo(m));
  EXPECT_EQ(Controles(m).lblMensajeRegistros->text(), QStringLiteral("Sin datos para mostrar"));
  // With no rows there is nothing selected, so the button has to warn and leave the modal open.
  Controles(m).spdbtnAgregarProductoEncontrado->click();
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Favor de seleccionar un producto")});
  EXPECT_TRUE(m->Abierta());

  // The description wins over the number.
  Controles(m).edtNoProductoBusqueda->setText(QStringLiteral("PAQ"));
  Controles(m).edtDescripProductoBusqueda->clear();
  QTest::keyClicks(Controles(m).edtDescripProductoBusqueda, QStringLiteral("CONCHA"));
  QTest::keyClick(Controles(m).edtDescripProductoBusqueda, Qt::Key_Return);
  EXPECT_EQ(Filas(), QStringList{QStringLiteral("PAN-CONCHA/Concha de vainilla & chocolate")});
  // No row is picked by the test, so the result has to come already selected.
  Controles(m).spdbtnAgregarProductoEncontrado->click();
  EXPECT_FALSE(m->Abierta());
  EXPECT_EQ(Controles(p).edtElementoABuscar->text(), QStringLiteral("PAN-CONCHA"));
  EXPECT_EQ(Controles(p).edtPrecioManual->text(), QStringLiteral("$9.50"));
  // The "No se encontró el producto" left by the first attempt must go once a product has been
  // chosen.
  EXPECT_TRUE(Controles(p).lblInfoProductoEncontrado->text().isEmpty());
  EXPECT_FALSE(b->EsPaqueteProductoManual());
}

// Milk's conversions lose their factor: neither road chooses it nor opens
// the search, and the cashier learns what could not be read.
TEST_F(BusquedaProducto, AProductWhoseUnitsCannotBeReadIsNeitherChosenNorSearchedFor) {
  // The conversions table keeps just the columns named here, so FactorConversion is missing and
  // reading a conversion fails, while the product itself can still be read.
  pruebas::DejarSoloColumnas(Bd(), "IdsConversionesUnidadesMedida",
                             "IdConversionUnidadMedida, IdEmpresa, IdUnidadMedida1, IdUnidadMedida2, "
                             "IdConversionTORVANE");
  // Both ways to choose the milk, as steps to run, so that the same checks apply to each.
  const struct {
    const char* camino;
    std::function<void()> elegir;
  } caminos[] = {
      {"the magnifier",
       [this] {
         Manual(QStringLiteral("LECHE-1L"));
         Controles(p).spdbtnBuscarProducto->click();
       }},
      {"the search's choice",
       [this] {
         Manual(QString());
         Controles(p).edtElementoABuscar->clear();
         Controles(p).spdbtnBuscarProducto->click();
         // An ASSERT inside a lambda leaves the lambda alone; the checks of the loop still run
         // afterwards.
         ASSERT_TRUE(m->Abierta());
         QTest::keyClicks(Controles(m).edtNoProductoBusqueda, QStringLiteral("LECHE"));
         QTest::keyClick(Controles(m).edtNoProductoBusqueda, Qt::Key_Return);
         Elegir(108);
         Controles(m).spdbtnAgregarProductoEncontrado->click();
       }},
  };
  for (const auto& c : caminos) {
    SCOPED_TRACE(c.camino);
    avisos->mensajes.clear();
    c.elegir();
    EXPECT_FALSE(m->Abierta());
    EXPECT_EQ(avisos->mensajes,
              QStringList{QStringLiteral("No se pudo leer la conversión de unidades: Columna desconocida: "
                                         "FactorConversion")});
    // The product must not be left half set up: no price and no unit row, since a price without
    // its conversion could be charged in the wrong unit.
    EXPECT_TRUE(Controles(p).edtPrecioManual->text().isEmpty());
    EXPECT_TRUE(Controles(p).layUnidadMedidaProducto->isHidden());
    EXPECT_TRUE(PaginasHabilitadas());
  }
}

TEST_F(BusquedaProducto, APackageChosenOnTheManualTabMarksTheEntryAsAPackage) {
  Manual(QString());
  Controles(p).spdbtnBuscarProducto->click();
  ASSERT_TRUE(m->Abierta());
  // The word is typed in lower case in the number edit and still finds PAQ-DESAYUNO, so part of a
  // number is enough.
  QTest::keyClicks(Controles(m).edtNoProductoBusqueda, QStringLiteral("desayuno"));
  QTest::keyClick(Controles(m).edtNoProductoBusqueda, Qt::Key_Return);
  ASSERT_EQ(Filas(), QStringList{QStringLiteral("PAQ-DESAYUNO/Paquete desayuno")});
  Controles(m).spdbtnAgregarProductoEncontrado->click();
  EXPECT_EQ(Controles(p).edtElementoABuscar->text(), QStringLiteral("PAQ-DESAYUNO"));
  EXPECT_TRUE(b->EsPaqueteProductoManual());
  // The price stays empty for a package, unlike for a product, whose price is filled in as soon as
  // it is chosen.
  EXPECT_TRUE(Controles(p).edtPrecioManual->text().isEmpty());
  // Editing the product edit forgets the package.
  QTest::keyClick(Controles(p).edtElementoABuscar, Qt::Key_Backspace);
  EXPECT_FALSE(b->EsPaqueteProductoManual());
}

}  // namespace

// The window goes while the manual entry holds text and the focus: the
// entry's Enter road must not run on a page half taken down.
TEST_F(BusquedaProducto, TheWindowGoesWithTextLeftInTheManualEntry) {
  Manual(QStringLiteral("pan-concha"));
  // The body ends here on purpose: what is tested is the destruction that follows, with the edit
  // still holding text and focus.
  ASSERT_EQ(QApplication::focusWidget(), Controles(p).edtElementoABuscar);
}
