// One sale end to end through the real window: logged in to the fake back
// office, the register and no printer saved, three codes scanned, a line
// changed in manager mode; the totals worked by hand.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "VentaPrueba.h"
#include "core/ui/ModoGerente.h"

using namespace zarvo;

namespace {

using VentaCompleta = pruebas::VentaPrueba;

// Types a cell through the grid's own editor, as a cashier does.
void EditarCelda(QTableView* rejilla, int fila, int columna, const QString& texto) {
  const QModelIndex indice = rejilla->model()->index(fila, columna);
  rejilla->setCurrentIndex(indice);
  rejilla->edit(indice);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr) << "column " << columna;
  ASSERT_TRUE(rejilla->viewport()->isAncestorOf(editor)) << "column " << columna;
  editor->selectAll();
  QTest::keyClicks(editor, texto);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the closed editor goes
}

QString Texto(ui::tbitemMainPos* p, const char* nombre) {
  auto* etiqueta = p->findChild<QLabel*>(QLatin1String(nombre));
  return etiqueta ? etiqueta->text() : QStringLiteral("(sin %1)").arg(QLatin1String(nombre));
}

TEST_F(VentaCompleta, ThreeCodesAndAManagerEditGiveTheTotalsWorkedByHand) {
  Escanear(QStringLiteral("7501055300075"));    // cola: IEPS 8 % then IVA 16 %, both broken out
  Escanear(QStringLiteral("3*7501026005947"));  // soap: IVA 16 % broken out
  Escanear(QStringLiteral("GAL-AVENA"));        // biscuits by number: IVA 16 % folded into the price
  ASSERT_EQ(Filas(), 3) << avisos->mensajes.join(u'\n').toStdString()
                        << p->lblErrorCodigoCaptura->text().toStdString();

  // The manager's key opens the mode on the page.
  p->spdbtnModoGerente->click();
  ui::PanelClaveGerente* modal = ventana->Gerente().trectModoGerente;
  ASSERT_TRUE(modal->isVisible());
  if (modal->ConUsuarios())
    modal->cbUsuario->setCurrentIndex(modal->cbUsuario->findText(QStringLiteral("gerente")));
  QTest::keyClicks(modal->edtClave, QStringLiteral("1234"));
  QTest::keyClick(modal->edtClave, Qt::Key_Return);
  ASSERT_TRUE(sesion.ModoGerenteActivo) << modal->lblError->text().toStdString();
  EXPECT_FALSE(modal->isVisible());
  EXPECT_TRUE(p->trectbtnModoGerente->isHidden());
  EXPECT_FALSE(p->trectbtnCerrarModoGerente->isHidden());
  EXPECT_TRUE(p->cbListaPrecios->isEnabled());

  // The cola: quantity 2, then 10 % off.
  EditarCelda(p->strgrdDatosVenta, 0, 2, QStringLiteral("2"));
  EditarCelda(p->strgrdDatosVenta, 0, 4, QStringLiteral("10"));
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();

  // By hand, list 1, no category or global discount:
  //   cola     2 × 18.50 = 37.00; 10 % = 3.70 off -> 33.30
  //            IEPS 8 % of 33.30 = 2.664 -> 2.66; IVA 16 % of 33.30 + 2.66 = 35.96 -> 5.7536 -> 5.75
  //   soap     3 × 21.00 = 63.00; IVA 16 % of 63.00 = 10.08
  //   biscuits 50.00 + 16 % folded = 58.00, nothing broken out
  //   subtotal 33.30 + 63.00 + 58.00 = 154.30; discount 3.70
  //   IEPS 8 %  2.66; IVA 16 %  5.75 + 10.08 = 15.83
  //   total    154.30 + 2.66 + 15.83 = 172.79
  EXPECT_EQ(p->lblDatoSubTotal->text(), QStringLiteral("154.30"));
  EXPECT_FALSE(p->layDescuento->isHidden());
  EXPECT_EQ(p->lblTotalDescuento->text(), QStringLiteral("3.70"));
  EXPECT_EQ(Texto(p, "lblTrasladadoIEPS008"), QStringLiteral("IEPS 8% $"));
  EXPECT_EQ(Texto(p, "lblImporteTrasladadoIEPS008"), QStringLiteral("2.66"));
  EXPECT_EQ(Texto(p, "lblTrasladadoIVA016"), QStringLiteral("IVA 16% $"));
  EXPECT_EQ(Texto(p, "lblImporteTrasladadoIVA016"), QStringLiteral("15.83"));
  EXPECT_EQ(p->layImpuestosVenta->findChildren<QLabel*>().size(), 4);  // two rows, in order of appearance
  EXPECT_EQ(p->lblDatoTotal->text(), QStringLiteral("172.79"));
  EXPECT_EQ(p->lblDatoimporteConLetra->text(), QStringLiteral("CIENTO SETENTA Y DOS Pesos 79/100 MXN"));
  EXPECT_EQ(p->lblCantidadProductos->text(), QStringLiteral("3"));
  EXPECT_EQ(p->lblEstatusVenta->text(), QStringLiteral("ABIERTO"));
}

}  // namespace
