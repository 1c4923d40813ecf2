// The cash cut's two modals by keyboard: Tab goes round each and wraps,
// never reaching the page behind, and Enter on "&Cancelar" closes it.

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
#include "RecorridoFoco.h"
#include "VentaPrueba.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "register/ui/tbItemCorteCaja.h"
#include "support/TiendaPermisos.h"

namespace zarvo {
namespace {

class FocoCorteCaja : public pruebas::VentaPrueba {
 protected:
  void SetUp() override {
    VentaPrueba::SetUp();
    if (HasFatalFailure()) return;
    c = ventana->findChild<ui::tbItemCorteCaja*>(QStringLiteral("tbItemCorteCaja"));
    ASSERT_NE(c, nullptr);
    // The cashier may confirm the cut; the warehouse key opens manager mode.
    Bd().Ejecutar(
        "INSERT INTO IdsPermisosOperacion (IdUsuario, Referencia, TienePermiso) SELECT i.IdUsuarioVendedor, "
        "'tbItemCorteCaja', 1 FROM idsInformacionVendedor i JOIN IdsConfiguracion c ON c.NumeroCaja = "
        "i.Caja WHERE LOWER(c.Usuario) = 'cajero1'");
    Bd().Ejecutar("DELETE FROM IdsUsuariosGerente");
    Bd().Preparar("UPDATE IdsAlmacenes SET ClaveGerente = :PClave")
        .Enlazar("PClave", pruebas::kDigestoClave)
        .Ejecutar();
    QTreeWidget* arbol = ventana->Menu().treViewMenu;
    const auto items =
        arbol->findItems(QStringLiteral("Corte de Caja"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1);
    arbol->setCurrentItem(items.first());
    ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::CorteCaja) << avisos->mensajes.join(u'\n').toStdString();
  }

  ui::tbItemCorteCaja* c = nullptr;
};

TEST_F(FocoCorteCaja, TheCashDeliveredModalKeepsTheFocusAndEnterCancels) {
  QTest::mouseClick(Controles(c).spdbtnConfirmaCorteDeCaja, Qt::LeftButton);
  ASSERT_TRUE(Controles(c).recEfectivoEntregado->isVisible()) << avisos->mensajes.join(u'\n').toStdString();
  ASSERT_EQ(pruebas::NombreFoco().toStdString(), "edtEfectivoEntregado");
  pruebas::RecorrerAnillo(
      {"edtEfectivoEntregado", "spdbtnAceptarCorteCaja", "spdbtnCancelarEfectivoEntregado"});
  pruebas::Tab(false);
  ASSERT_EQ(pruebas::NombreFoco().toStdString(), "spdbtnCancelarEfectivoEntregado");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(Controles(c).recEfectivoEntregado->isVisible());
}

TEST_F(FocoCorteCaja, TheReprintModalKeepsTheFocusAndEnterCancels) {
  QTest::mouseClick(Controles(c).spdbtnModoGerenteCorteCaja, Qt::LeftButton);
  QTest::keyClicks(ventana->findChild<QLineEdit*>(QStringLiteral("edtClaveGerenteDevolucion")),
                   QStringLiteral("clave"));
  QTest::keyClick(ventana->findChild<QLineEdit*>(QStringLiteral("edtClaveGerenteDevolucion")),
                  Qt::Key_Return);
  ASSERT_TRUE(sesion.ModoGerenteActivo);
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
