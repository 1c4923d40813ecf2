/*
 * Checks that looking up a sale line's promotions is a pure read. Scanned products fill the sale
 * grid with discounts already applied; a selected row and the promotions button then open a modal
 * for that line. Total and promotion grouping must be the same after it closes, and a product
 * without promotions gets a message instead of the modal.
 */
#include <QLabel>
#include <QTableWidget>

#include "ControlesVenta.h"
#include "VentaPrueba.h"
#include "sale/ModeloDetalleVenta.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

class PromocionesPagina : public VentaPrueba {
 protected:
  void Seleccionar(int fila) {
    Controles(p).strgrdDatosVenta->setCurrentIndex(Controles(p).strgrdDatosVenta->model()->index(fila, 0));
  }
  QPushButton* Boton(const char* nombre) const {
    return ventana->findChild<QPushButton*>(QString::fromLatin1(nombre));
  }
};

TEST_F(PromocionesPagina, TheModalListsTheLinesPromotionsAndCommitsNothing) {
  // Three beers for 50.00 with their quota; the tortillas' 3x2 over separate scans.
  Escanear(QStringLiteral("3*CERV-355"));
  for (int i = 0; i < 3; ++i) Escanear(QStringLiteral("TORT-1KG"));
  Escanear(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Filas(), 4) << avisos->mensajes.join(u'\n').toStdString();
  // The discount is a percentage: 41.67 brings the three beers to 50.00, and 100.00 takes the
  // third tortilla out of the total.
  const int d = ModeloDetalleVenta::kDescuento;
  EXPECT_EQ(Celda(0, d), QStringLiteral("41.67"));
  EXPECT_EQ(Celda(1, ModeloDetalleVenta::kCantidad), QStringLiteral("2.00"));
  EXPECT_EQ(Celda(1, d), QStringLiteral("0.00"));
  EXPECT_EQ(Celda(2, d), QStringLiteral("100.00"));
  EXPECT_EQ(Celda(2, ModeloDetalleVenta::kObservaciones), QStringLiteral("Promoción"));
  // 50.00 + 2 × 22.00 + 9.50
  EXPECT_TRUE(Controles(p).lblDatoTotal->text().contains(QStringLiteral("103.50")))
      << Controles(p).lblDatoTotal->text().toStdString();

  auto* modal = ventana->findChild<QFrame*>(QStringLiteral("recMostrarPromociones"));
  auto* grid = ventana->findChild<QTableWidget*>(QStringLiteral("strgrdPromocionesActivas"));
  ASSERT_NE(modal, nullptr);
  ASSERT_NE(grid, nullptr);
  const QString total = Controles(p).lblDatoTotal->text();
  // Opened twice, so rows left over from the first opening would show as a count above 1.
  for (int vez = 0; vez < 2; ++vez) {
    Seleccionar(0);
    QTest::mouseClick(Boton("spdbtnPromociones"), Qt::LeftButton);
    ASSERT_TRUE(modal->isVisible()) << avisos->mensajes.join(u'\n').toStdString();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("3 Cervezas por $50"));
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("Acumulativa"));
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("1"));
    EXPECT_TRUE(grid->isColumnHidden(4));
    QTest::mouseClick(Boton("spdbtnAceptarPromocionActiva"), Qt::LeftButton);
    EXPECT_FALSE(modal->isVisible());
  }
  // Nothing moved, and the next tortilla still starts a new group.
  EXPECT_EQ(Controles(p).lblDatoTotal->text(), total);
  EXPECT_TRUE(Controles(p).spdbtnNuevaVenta->isEnabled());
  // The fourth tortilla joins the undiscounted line, 2.00 to 3.00; the free one in row 2 is not
  // raised.
  Escanear(QStringLiteral("TORT-1KG"));
  EXPECT_EQ(Celda(1, ModeloDetalleVenta::kCantidad), QStringLiteral("3.00"));

  avisos->mensajes.clear();
  // That extra tortilla added no line, so the last row is still PAN-CONCHA.
  Seleccionar(Filas() - 1);
  QTest::mouseClick(Boton("spdbtnPromociones"), Qt::LeftButton);
  EXPECT_FALSE(modal->isVisible());
  // Promotions for every customer are offered to every product; none applies to this one.
  EXPECT_EQ(avisos->mensajes.join(u'|'),
            QStringLiteral("El producto seleccionado no cuenta con promociones activas"));
}

}  // namespace
