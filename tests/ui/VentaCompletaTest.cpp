// One sale end to end through the real window: logged in to the fake back
// office, the register and no printer saved, three codes scanned, a line
// changed in manager mode; the totals worked by hand.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "ControlesVenta.h"
#include "VentaPrueba.h"
#include "core/ui/ModoGerente.h"
#include "ui/ControlesPantallas.h"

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
                        << Controles(p).lblErrorCodigoCaptura->text().toStdString();

  // The manager's key opens the mode on the page.
  Controles(p).spdbtnModoGerente->click();
  ui::PanelClaveGerente* modal = ventana->Gerente().trectModoGerente;
  ASSERT_TRUE(modal->isVisible());
  if (modal->ConUsuarios())
    Controles(modal).cbUsuario->setCurrentIndex(
        Controles(modal).cbUsuario->findText(QStringLiteral("gerente")));
  QTest::keyClicks(Controles(modal).edtClave, QStringLiteral("1234"));
  QTest::keyClick(Controles(modal).edtClave, Qt::Key_Return);
  ASSERT_TRUE(sesion.ModoGerenteActivo) << Controles(modal).lblError->text().toStdString();
  EXPECT_FALSE(modal->isVisible());
  EXPECT_TRUE(Controles(p).trectbtnModoGerente->isHidden());
  EXPECT_FALSE(Controles(p).trectbtnCerrarModoGerente->isHidden());
  EXPECT_TRUE(Controles(p).cbListaPrecios->isEnabled());

  // The cola: quantity 2, then 10 % off.
  EditarCelda(Controles(p).strgrdDatosVenta, 0, 2, QStringLiteral("2"));
  EditarCelda(Controles(p).strgrdDatosVenta, 0, 4, QStringLiteral("10"));
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();

  // By hand, list 1, no category or global discount:
  //   cola     2 × 18.50 = 37.00; 10 % = 3.70 off -> 33.30
  //            IEPS 8 % of 33.30 = 2.664 -> 2.66; IVA 16 % of 33.30 + 2.66 = 35.96 -> 5.7536 -> 5.75
  //   soap     3 × 21.00 = 63.00; IVA 16 % of 63.00 = 10.08
  //   biscuits 50.00 + 16 % folded = 58.00, nothing broken out
  //   subtotal 33.30 + 63.00 + 58.00 = 154.30; discount 3.70
  //   IEPS 8 %  2.66; IVA 16 %  5.75 + 10.08 = 15.83
  //   total    154.30 + 2.66 + 15.83 = 172.79
  EXPECT_EQ(Controles(p).lblDatoSubTotal->text(), QStringLiteral("154.30"));
  EXPECT_FALSE(Controles(p).layDescuento->isHidden());
  EXPECT_EQ(Controles(p).lblTotalDescuento->text(), QStringLiteral("3.70"));
  EXPECT_EQ(Texto(p, "lblTrasladadoIEPS008"), QStringLiteral("IEPS 8% $"));
  EXPECT_EQ(Texto(p, "lblImporteTrasladadoIEPS008"), QStringLiteral("2.66"));
  EXPECT_EQ(Texto(p, "lblTrasladadoIVA016"), QStringLiteral("IVA 16% $"));
  EXPECT_EQ(Texto(p, "lblImporteTrasladadoIVA016"), QStringLiteral("15.83"));
  EXPECT_EQ(Controles(p).layImpuestosVenta->findChildren<QLabel*>().size(),
            4);  // two rows, in order of appearance
  EXPECT_EQ(Controles(p).lblDatoTotal->text(), QStringLiteral("172.79"));
  EXPECT_EQ(Controles(p).lblDatoimporteConLetra->text(),
            QStringLiteral("CIENTO SETENTA Y DOS Pesos 79/100 MXN"));
  EXPECT_EQ(Controles(p).lblCantidadProductos->text(), QStringLiteral("3"));
  EXPECT_EQ(Controles(p).lblEstatusVenta->text(), QStringLiteral("ABIERTO"));
}

}  // namespace

namespace {

void AbrirModoGerente(pruebas::VentaPrueba& t, ui::PanelClaveGerente* modal) {
  if (modal->ConUsuarios())
    Controles(modal).cbUsuario->setCurrentIndex(
        Controles(modal).cbUsuario->findText(QStringLiteral("gerente")));
  QTest::keyClicks(Controles(modal).edtClave, QStringLiteral("1234"));
  QTest::keyClick(Controles(modal).edtClave, Qt::Key_Return);
}

TEST_F(VentaCompleta, AnEditOpenedInManagerModeIsRefusedOnceTheModeClosedBeforeItsCommit) {
  Escanear(QStringLiteral("7501026005947"));
  ASSERT_EQ(Filas(), 1);
  Controles(p).spdbtnModoGerente->click();
  AbrirModoGerente(*this, ventana->Gerente().trectModoGerente);
  ASSERT_TRUE(sesion.ModoGerenteActivo);

  QTableView* rejilla = Controles(p).strgrdDatosVenta;
  const QModelIndex cantidad = rejilla->model()->index(0, 2);
  rejilla->setCurrentIndex(cantidad);
  rejilla->edit(cantidad);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("5"));
  // The mode closes while the editor is still open (no focus change).
  p->spdbtnCerrarModoGerenteClick();
  ASSERT_FALSE(sesion.ModoGerenteActivo);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Celda(0, 2).toDouble(), 1.0);
  EXPECT_FALSE(Controles(p).trectbtnModoGerente->isHidden());
  EXPECT_TRUE(Controles(p).trectbtnCerrarModoGerente->isHidden());
  EXPECT_FALSE(Controles(p).cbListaPrecios->isEnabled());
}

TEST_F(VentaCompleta, DeletingAsksTheManagersKeyWhenTheCompanyRequiresItAndNotInManagerMode) {
  Bd().Preparar(
          "INSERT INTO Configuraciones (Configuracion, Valor, IdEmpresa) "
          "VALUES ('SolicitarAutorizacionEliminarProductoDeVenta', 'True', :PIdEmpresa)")
      .Enlazar("PIdEmpresa", sesion.IdEmpresaActual)
      .Ejecutar();
  Escanear(QStringLiteral("7501026005947"));
  Escanear(QStringLiteral("GAL-AVENA"));
  ASSERT_EQ(Filas(), 2);
  Controles(p).strgrdDatosVenta->setCurrentIndex(Controles(p).strgrdDatosVenta->model()->index(0, 0));

  ui::PanelClaveGerente* modal = ventana->Gerente().trectModoGerente;
  Controles(p).spdbtnEliminarRegGridVentas->click();
  ASSERT_TRUE(modal->isVisible());
  EXPECT_EQ(Filas(), 2);
  EXPECT_TRUE(Controles(modal).recAceptar->isHidden());  // the modal's accept deletes instead
  AbrirModoGerente(*this, modal);
  EXPECT_FALSE(modal->isVisible());
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(Celda(0, 0), QStringLiteral("GAL-AVENA"));
  EXPECT_FALSE(sesion.ModoGerenteActivo);  // the key deleted; the mode stays closed
  EXPECT_FALSE(p->findChild<QWidget*>(QStringLiteral("trectbtnEliminarRegGridVentas"))->isHidden());

  // In manager mode the line goes at once.
  Controles(p).spdbtnModoGerente->click();
  EXPECT_FALSE(Controles(modal).recAceptar->isHidden());
  AbrirModoGerente(*this, modal);
  ASSERT_TRUE(sesion.ModoGerenteActivo);
  Controles(p).strgrdDatosVenta->setCurrentIndex(Controles(p).strgrdDatosVenta->model()->index(0, 0));
  Controles(p).spdbtnEliminarRegGridVentas->click();
  EXPECT_FALSE(modal->isVisible());
  EXPECT_EQ(Filas(), 0);
}

TEST_F(VentaCompleta, AMissingRateOpensTheRateWindowAndTheScanResumesOnceAfterIt) {
  // Price list 4 is in dollars; the dollar has no rate today.
  Bd().Ejecutar("DELETE FROM IdsTiposCambio");
  Controles(p).spdbtnModoGerente->click();
  AbrirModoGerente(*this, ventana->Gerente().trectModoGerente);
  ASSERT_TRUE(Controles(p).cbListaPrecios->isEnabled());
  Controles(p).cbListaPrecios->setCurrentIndex(3);
  emit Controles(p).cbListaPrecios->activated(3);
  EXPECT_EQ(Controles(p).lblTipoCambioPrecio->text(), QStringLiteral("USD"));

  Escanear(QStringLiteral("7501026005947"));  // 1.20 dollars on list 4
  auto* ventanaTipo = ventana->findChild<QWidget*>(QStringLiteral("RecValorTipoCambio"));
  ASSERT_NE(ventanaTipo, nullptr);
  ASSERT_TRUE(ventanaTipo->isVisible());
  EXPECT_EQ(ventana->findChild<QLabel*>(QStringLiteral("lblTituloTipoCambio"))->text(),
            QStringLiteral("Producto"));
  EXPECT_EQ(Filas(), 0);

  auto* tipo = ventana->findChild<QLineEdit*>(QStringLiteral("edtTipoCambio"));
  tipo->setFocus();
  QTest::keyClicks(tipo, QStringLiteral("17.50"));
  ventana->findChild<QPushButton*>(QStringLiteral("spdbtnAceptarTipoCambio"))->click();
  EXPECT_FALSE(ventanaTipo->isVisible());
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  // 1.20 × 17.50 = 21.00 pesos.
  EXPECT_EQ(Celda(0, 3), QStringLiteral("$21.00"));
  EXPECT_TRUE(Controles(p).edtCodigoEscaner->text().isEmpty());

  // The stored rate serves the next scan without asking.
  Escanear(QStringLiteral("7501026005947"));
  EXPECT_FALSE(ventanaTipo->isVisible());
  EXPECT_EQ(Filas(), 1);
  EXPECT_EQ(Celda(0, 2).toDouble(), 2.0);
}

}  // namespace

namespace {

// The scan that asked for the rate resumes once, on the rate's Enter: that
// Enter adds the line once and scans nothing more; Escape adds nothing.
TEST_F(VentaCompleta, TheRatesEnterResumesTheScanOnceAndEscapeAddsNothing) {
  Bd().Ejecutar("DELETE FROM IdsTiposCambio");
  Controles(p).spdbtnModoGerente->click();
  AbrirModoGerente(*this, ventana->Gerente().trectModoGerente);
  Controles(p).cbListaPrecios->setCurrentIndex(3);
  emit Controles(p).cbListaPrecios->activated(3);
  auto* ventanaTipo = ventana->findChild<QWidget*>(QStringLiteral("RecValorTipoCambio"));
  ASSERT_NE(ventanaTipo, nullptr);
  const auto tecla = [](Qt::Key k) {
    QTest::keyPress(QApplication::focusWidget(), k);
    QTest::keyRelease(QApplication::focusWidget(), k);
  };
  const struct {
    const char* nombre;
    Qt::Key tecla;
    int filas;
  } casos[] = {{"Escape", Qt::Key_Escape, 0}, {"Enter", Qt::Key_Return, 1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Escanear(QStringLiteral("7501026005947"));  // 1.20 dollars on list 4
    ASSERT_TRUE(ventanaTipo->isVisible());
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("edtTipoCambio"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("17.50"));
    tecla(c.tecla);
    EXPECT_FALSE(ventanaTipo->isVisible());
    ASSERT_EQ(Filas(), c.filas) << avisos->mensajes.join(u'\n').toStdString();
    if (c.filas > 0) {
      EXPECT_EQ(Celda(0, 2).toDouble(), 1.0);
    }
    EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtCodigoEscaner);
  }
}

}  // namespace
