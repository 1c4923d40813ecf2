// The cash cut's two modals by keyboard: Tab goes round each and wraps,
// never reaching the page behind, and Enter on "&Cancelar" or Escape closes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "ControlesCaja.h"
#include "CorteCajaSola.h"
#include "RecorridoFoco.h"
#include "register/ui/tbItemCorteCaja.h"

namespace zarvo {
namespace {

// The cut's page alone on the fake shell, entered from the side menu.
class FocoCorteCaja : public pruebas::CorteCajaPagina {
 protected:
  void SetUp() override { ElegirCorteDeCaja(); }
};

TEST_F(FocoCorteCaja, TheCashDeliveredModalKeepsTheFocusAndEnterOrEscapeCancels) {
  QTest::mouseClick(Controles(c).spdbtnConfirmaCorteDeCaja, Qt::LeftButton);
  ASSERT_TRUE(Controles(c).recEfectivoEntregado->isVisible()) << v.avisos.mensajes.join(u'\n').toStdString();
  ASSERT_EQ(pruebas::NombreFoco().toStdString(), "edtEfectivoEntregado");
  pruebas::RecorrerAnillo(
      {"edtEfectivoEntregado", "spdbtnAceptarCorteCaja", "spdbtnCancelarEfectivoEntregado"});
  pruebas::Tab(false);
  ASSERT_EQ(pruebas::NombreFoco().toStdString(), "spdbtnCancelarEfectivoEntregado");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(Controles(c).recEfectivoEntregado->isVisible());

  // Escape, from the amount being typed, is "&Cancelar" too: no cut.
  QTest::mouseClick(Controles(c).spdbtnConfirmaCorteDeCaja, Qt::LeftButton);
  ASSERT_TRUE(Controles(c).recEfectivoEntregado->isVisible());
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("500"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(Controles(c).recEfectivoEntregado->isVisible());
  bd::Sentencia cortes = v.Bd().Preparar("SELECT COUNT(*) FROM IdsCortesEncabezado");
  ASSERT_TRUE(cortes.Siguiente());
  EXPECT_EQ(cortes.Entero64En(0), 0);
}

TEST_F(FocoCorteCaja, TheReprintModalKeepsTheFocusAndEnterCancels) {
  QTest::mouseClick(Controles(c).spdbtnModoGerenteCorteCaja, Qt::LeftButton);
  auto* clave = pruebas::Buscado<QLineEdit>(&v.ventana, "edtClaveGerenteDevolucion");
  QTest::keyClicks(clave, QStringLiteral("clave"));
  QTest::keyClick(clave, Qt::Key_Return);
  ASSERT_TRUE(v.sesion.ModoGerenteActivo);
  QTest::mouseClick(Controles(c).spdbtnMuestraModalReimpresion, Qt::LeftButton);
  ASSERT_TRUE(Controles(c).trectSeleccionReimpresionCorteCaja->isVisible());
  ASSERT_EQ(pruebas::NombreFoco().toStdString(), "deFinicial");
  pruebas::RecorrerAnillo({"deFinicial", "deFFinal", "spdbtnConsultarRegistrosCortesCaja",
                           "strgrdHistorialCortesCaja", "spdbtnAceptarReimpresionCorte",
                           "spdbtnCancelarReimpresionCorte"});
  pruebas::Tab(false);
  ASSERT_EQ(pruebas::NombreFoco().toStdString(), "spdbtnCancelarReimpresionCorte");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(Controles(c).trectSeleccionReimpresionCorteCaja->isVisible());
}

}  // namespace
}  // namespace zarvo
