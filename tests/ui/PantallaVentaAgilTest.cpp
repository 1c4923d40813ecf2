// The quick-sale page alone on the fake shell, without a back office.

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QWidget>

#include "core/ui/MenuLateral.h"
#include "sale/ui/tbiVentaAgil.h"
#include "support/TiendaPermisos.h"
#include "support/VentanaFalsa.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

// "cajero4" on the sale page, with the quick sale in the side menu.
class PantallaVentaAgil : public ::testing::Test {
 protected:
  PantallaVentaAgil() {
    v.ventana.AgregarPagina(ui::Pagina::Venta, new QWidget);
    a = new ui::tbiVentaAgil(v.ventana);
    v.ventana.AgregarPagina(ui::Pagina::VentaAgil, a);
    v.ventana.usuario = QStringLiteral("cajero4");
    AgregarUsuarioTerminal(v.Bd(), QStringLiteral("cajero4"), QStringLiteral("CAJA AGIL"), {}, 1);
    AgregarCaja(v.Bd(), 1, QStringLiteral("CAJA AGIL"), 70, 1, 1);
    AgregarPermisoAcceso(v.Bd(), 70, {1, "Ventas", "Ventas", 0, 1, 1});
    AgregarPermisoAcceso(v.Bd(), 70, {15, "VentaAgil", "Venta Ágil", 1, 1, 1});
    v.ventana.Menu().ObtenerGenerarBotonesMenu();
    v.ventana.MostrarPagina(ui::Pagina::Venta);
  }
  void ElegirDelMenu(const QString& texto) {
    QTreeWidget* arbol = v.ventana.Menu().treViewMenu;
    const auto items = arbol->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1) << texto.toStdString();
    arbol->setCurrentItem(items.first());
  }

  PaginaSola v;
  ui::tbiVentaAgil* a = nullptr;
};

TEST_F(PantallaVentaAgil, ARegisterNotMeantForTheQuickSaleKeepsTheScreen) {
  v.sesion.CajaActual.ParaVentaAgil = false;
  ElegirDelMenu(QStringLiteral("Venta Ágil"));
  EXPECT_EQ(v.ventana.PaginaActual(), ui::Pagina::Venta);
  EXPECT_TRUE(
      v.avisos.mensajes.contains(QStringLiteral("La caja seleccionada no está configurada para venta ágil.")))
      << v.avisos.mensajes.join(u'\n').toStdString();
}

}  // namespace
