// A paid sale shown again from the sale page's lookup carries the tax lines
// it was sold with: from the breakdown stored with it, and recomputed from
// its lines when it was stored without one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "ControlesVenta.h"
#include "VentaPrueba.h"
#include "core/store/BaseDatos.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "sale/Venta.h"
#include "sale/ui/BusquedaProductoVenta.h"
#include "sale/ui/ConsultaVentasPantalla.h"
#include "sale/ui/ControladorPago.h"
#include "support/TiendaPermisos.h"
#include "ui/ControlesPantallas.h"

namespace zarvo {
namespace {

class VentaMostradaVentana : public pruebas::VentaPrueba {
 protected:
  QStringList Impuestos() const {
    QStringList textos;
    for (const QLabel* l : Controles(p).layImpuestosVenta->findChildren<QLabel*>()) textos << l->text();
    return textos;
  }
  void TeclearCliente(const QString& numero) {
    QLineEdit* cliente = Controles(p).edtClienteSeleccionado;
    cliente->setFocus();
    cliente->selectAll();
    QTest::keyClicks(cliente, numero);
    QTest::keyClick(cliente, Qt::Key_Return);
  }
  // The customer part of the header: list, its currency's key, category discount.
  QStringList Encabezado() const {
    return {Controles(p).cbListaPrecios->currentText(), Controles(p).lblTipoCambioPrecio->text(),
            Controles(p).edtDescCliente->text()};
  }
  void ElegirEnMenu(const QString& texto) {
    QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
    const auto encontrados = arbol->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(encontrados.size(), 1) << texto.toStdString();
    arbol->setCurrentItem(encontrados.first());
  }
};

TEST_F(VentaMostradaVentana, TheTaxLinesShownAreThoseTheSaleWasSoldWith) {
  // IEPS on the amount, then IVA on the amount with the IEPS.
  Escanear(QStringLiteral("2*7501055300075"));
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  const QStringList vendida = Impuestos();
  ASSERT_EQ(vendida.size(), 4) << vendida.join(u'|').toStdString();
  ASSERT_NO_FATAL_FAILURE(PagarEnEfectivo());
  ASSERT_TRUE(Impuestos().isEmpty());

  for (const bool guardado : {true, false}) {
    SCOPED_TRACE(guardado ? "stored breakdown" : "none stored");
    if (!guardado) {
      p->Puertos().ciclo.PrepararPantallaNuevaVenta();
      Bd().Ejecutar("DELETE FROM IdsImpuestosDetalles");
    }
    ASSERT_NO_FATAL_FAILURE(MostrarVentaGuardada());
    EXPECT_EQ(Impuestos(), vendida);
  }
}

TEST_F(VentaMostradaVentana, ALineWhoseProductLeftTheCatalogueIsShownAsStored) {
  Escanear(QStringLiteral("2*7501055300075"));
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  const LineaVenta vendida = p->venta().Detalle()[0];
  const double total = p->venta().Totales().Total;
  ASSERT_NO_FATAL_FAILURE(PagarEnEfectivo());
  Bd().Ejecutar("DELETE FROM IdsArticulos");
  ASSERT_NO_FATAL_FAILURE(MostrarVentaGuardada());
  ASSERT_EQ(Filas(), 1);
  const LineaVenta mostrada = p->venta().Detalle()[0];
  EXPECT_DOUBLE_EQ(mostrada.Cantidad, 2);
  EXPECT_DOUBLE_EQ(mostrada.Importe, vendida.Importe);
  EXPECT_DOUBLE_EQ(p->venta().Totales().Total, total);
}

// A sale to a customer of list 3 whose price category gives 10 %, shown
// again read-only from the lookup: the header shows that list, its
// currency's key and "Desc. Cliente" as the live page did, not the default
// customer's that the new sale after the payment put there. The focus rests
// on "Nueva Venta", the cashier's next step: every entry is locked.
TEST_F(VentaMostradaVentana, TheShownSaleShowsItsCustomersListAndCategoryDiscountAndOffersANewSale) {
  Bd().Ejecutar(
      "INSERT INTO idsCategoriaPrecios (IdCategoriaPrecios, CategoriaPrecio, PorcentajeDescuento) "
      "VALUES (90, 'Distribuidor', 10)");
  Bd().Ejecutar("UPDATE IdsClientes SET CategoriaPrecio = 'Distribuidor' WHERE NumeroCliente = '0003'");
  Bd().Ejecutar("UPDATE IdsArticulos SET Precio3 = 16.5 WHERE Codigo = '7501055300075'");
  TeclearCliente(QStringLiteral("0003"));
  ASSERT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0003"))
      << avisos->mensajes.join(u'\n').toStdString();
  Escanear(QStringLiteral("2*7501055300075"));
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  const QStringList vivo = Encabezado();
  ASSERT_EQ(vivo, (QStringList{QStringLiteral("3"), QStringLiteral("MXN"), QStringLiteral("10.00")}));
  const double descuento = p->venta().Totales().DescuentoTotal;
  ASSERT_GT(descuento, 0);
  ASSERT_NO_FATAL_FAILURE(PagarEnEfectivo());
  ASSERT_NE(Encabezado(), vivo) << "the new sale shows the default customer";

  ASSERT_NO_FATAL_FAILURE(MostrarVentaGuardada());
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0003"));
  EXPECT_EQ(Encabezado(), vivo);
  EXPECT_DOUBLE_EQ(p->venta().Totales().DescuentoTotal, descuento);
  EXPECT_FALSE(Controles(p).cbListaPrecios->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).spdbtnNuevaVenta);
  // Space (or Enter) there starts the new sale.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(p->Puertos().ciclo.IdVentaConsultada(), 0);
}

// A dollar sale shown read-only keeps its stored rate with no way to edit
// it: the rate edit's button is gone, not only dimmed, until a new sale.
TEST_F(VentaMostradaVentana, TheShownDollarSaleHidesTheRateEditsButton) {
  Bd().Ejecutar("UPDATE IdsArticulos SET Precio4 = 1.5 WHERE Codigo = '7501055300075'");
  TeclearCliente(QStringLiteral("0004"));
  ASSERT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0004"))
      << avisos->mensajes.join(u'\n').toStdString();
  Escanear(QStringLiteral("2*7501055300075"));
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  auto* editar = p->findChild<QWidget*>(QStringLiteral("spdbtnEditarTipoCambioVenta"));
  ASSERT_NE(editar, nullptr);
  ASSERT_TRUE(Controles(p).layTipoCambioVenta->isVisible());
  ASSERT_TRUE(editar->isVisible());
  ASSERT_NO_FATAL_FAILURE(PagarEnEfectivo());

  ASSERT_NO_FATAL_FAILURE(MostrarVentaGuardada());
  EXPECT_TRUE(Controles(p).layTipoCambioVenta->isVisible());
  EXPECT_FALSE(editar->isVisible());
  p->Puertos().ciclo.PrepararPantallaNuevaVenta();
  TeclearCliente(QStringLiteral("0004"));
  EXPECT_TRUE(Controles(p).layTipoCambioVenta->isVisible());
  EXPECT_TRUE(editar->isVisible()) << "a new sale edits its rate again";
}

// Manager mode opened and closed over a shown sale leaves it as locked as it
// was: the cashier's own rights reopen neither the discount nor the manual
// price, and a discount pushed through anyway prices nothing again.
TEST_F(VentaMostradaVentana, ClosingManagerModeLeavesTheShownSaleLocked) {
  const int usuario = sesion.CajaActual.IdUsuarioVendedor;
  const QString descuento = QStringLiteral("Aplicar Descuento Global");
  pruebas::AgregarPermisoOperacion(Bd(), usuario, descuento, descuento, 1);
  pruebas::AgregarPermisoOperacion(Bd(), usuario, QStringLiteral("Cambiar Precio Producto"), {}, 1);
  ElegirEnMenu(QStringLiteral("Inicio"));  // reads the rights again
  ASSERT_TRUE(Controles(p).edtDescGlobal->isEnabled());
  ASSERT_TRUE(Controles(p).edtPrecioManual->isEnabled());
  Escanear(QStringLiteral("2*7501055300075"));
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  ASSERT_NO_FATAL_FAILURE(PagarEnEfectivo());
  ASSERT_NO_FATAL_FAILURE(MostrarVentaGuardada());
  const DetalleVenta mostrada = p->venta().Detalle();
  const double total = p->venta().Totales().Total;
  const bool precioManual = Controles(p).edtPrecioManual->isEnabled();
  ASSERT_FALSE(Controles(p).edtDescGlobal->isEnabled());

  Controles(p).spdbtnModoGerente->click();
  ui::PanelClaveGerente* modal = ventana->Gerente().trectModoGerente;
  if (modal->ConUsuarios())
    Controles(modal).cbUsuario->setCurrentIndex(
        Controles(modal).cbUsuario->findText(QStringLiteral("gerente")));
  QTest::keyClicks(Controles(modal).edtClave, QStringLiteral("1234"));
  QTest::keyClick(Controles(modal).edtClave, Qt::Key_Return);
  ASSERT_TRUE(sesion.ModoGerenteActivo);
  Controles(p).spdbtnCerrarModoGerente->click();
  EXPECT_FALSE(sesion.ModoGerenteActivo);
  EXPECT_TRUE(sesion.VentaHistorialCargada);
  EXPECT_FALSE(Controles(p).edtDescGlobal->isEnabled());
  EXPECT_EQ(Controles(p).edtPrecioManual->isEnabled(), precioManual);
  EXPECT_FALSE(Controles(p).cbListaPrecios->isEnabled());

  // Enabled by mistake: the stored lines keep their amounts.
  Controles(p).edtDescGlobal->setEnabled(true);
  Controles(p).edtDescGlobal->setText(QStringLiteral("10"));
  p->edtDescGlobalExit();
  EXPECT_DOUBLE_EQ(p->venta().Totales().Total, total);
  ASSERT_EQ(p->venta().Detalle().size(), mostrada.size());
  EXPECT_DOUBLE_EQ(p->venta().Detalle()[0].PrecioUnitario, mostrada[0].PrecioUnitario);
  EXPECT_DOUBLE_EQ(p->venta().Detalle()[0].Importe, mostrada[0].Importe);
}

// The sale shown cannot be traded for another: the customer search gives way
// to its label and the magnifier is off, and no road reaches either search
// (Alt+B, the magnifier clicked, their handlers run by another road). A new
// sale gives both back.
TEST_F(VentaMostradaVentana, TheShownSaleLocksBothSearchesUntilANewSale) {
  Escanear(QStringLiteral("2*7501055300075"));
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  ASSERT_NO_FATAL_FAILURE(PagarEnEfectivo());
  ASSERT_NO_FATAL_FAILURE(MostrarVentaGuardada());
  const int id = p->Puertos().ciclo.IdVentaConsultada();
  const QString cliente = Controles(p).edtClienteSeleccionado->text();
  auto* gemela = p->findChild<QLabel*>(QStringLiteral("lblBuscarClienteVentas"));
  ASSERT_NE(gemela, nullptr);
  auto* busqueda = p->findChild<ui::BusquedaProductoVenta*>();
  ASSERT_NE(busqueda, nullptr);
  QWidget* clientes = ventana->findChild<QWidget*>(QStringLiteral("trectSeleccionClientes"));
  QWidget* articulos = ventana->findChild<QWidget*>(QStringLiteral("trectBusquedaArticulo"));
  ASSERT_NE(clientes, nullptr);
  ASSERT_NE(articulos, nullptr);
  const auto bloqueadas = [&] {
    EXPECT_FALSE(Controles(p).spdbtnBuscaClientesModal->isEnabled());
    EXPECT_FALSE(Controles(p).spdbtnBuscaClientesModal->isVisible());
    EXPECT_TRUE(gemela->isVisible());
    EXPECT_FALSE(Controles(p).spdbtnBuscarProducto->isEnabled());
  };
  const auto intacta = [&](const char* camino) {
    SCOPED_TRACE(camino);
    EXPECT_EQ(p->Puertos().ciclo.IdVentaConsultada(), id);
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), cliente);
    EXPECT_FALSE(clientes->isVisible());
    EXPECT_FALSE(articulos->isVisible());
    EXPECT_TRUE(Controles(p).edtElementoABuscar->text().isEmpty());
    EXPECT_TRUE(Controles(p).edtPrecioManual->text().isEmpty());
    bloqueadas();
  };
  // Keys go to the window, as a keyboard's do: to the focus, through the shortcuts.
  QWindow* teclado = ventana->windowHandle();
  bloqueadas();

  // Keys arrive in order: once Alt+U has shown the manual tab, Alt+B was dealt with.
  QTest::keyClick(teclado, Qt::Key_B, Qt::AltModifier);
  QTest::keyClick(teclado, Qt::Key_U, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar(
      [&] { return Controles(p).TabControl2->currentWidget() == Controles(p).tbitemManual; }));
  intacta("Alt+B");
  p->Modales().clientes.spdbtnBuscaClientesModalClick();
  intacta("the customer search's handler");
  QTest::mouseClick(Controles(p).spdbtnBuscarProducto, Qt::LeftButton);
  intacta("the magnifier");
  busqueda->spdbtnBuscarProductoClick();
  intacta("the magnifier's handler");
  Controles(p).edtElementoABuscar->setText(QStringLiteral("7501055300075"));
  busqueda->spdbtnBuscarProductoClick();
  busqueda->AbrirBusqueda();
  Controles(p).edtElementoABuscar->clear();
  intacta("a product typed in, then the handler and the empty search");

  QTest::keyClick(teclado, Qt::Key_N, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([&] { return p->Puertos().ciclo.IdVentaConsultada() == 0; }));
  EXPECT_TRUE(Controles(p).spdbtnBuscaClientesModal->isEnabled());
  EXPECT_TRUE(Controles(p).spdbtnBuscaClientesModal->isVisible());
  EXPECT_FALSE(gemela->isVisible());
  EXPECT_TRUE(Controles(p).spdbtnBuscarProducto->isEnabled());
  QTest::mouseClick(Controles(p).spdbtnBuscarProducto, Qt::LeftButton);
  EXPECT_TRUE(articulos->isVisible()) << "the search opens again on a new sale";
}

}  // namespace
}  // namespace zarvo
