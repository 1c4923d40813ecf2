// A paid sale shown again from the sale page's lookup carries the tax lines
// it was sold with: from the breakdown stored with it, and recomputed from
// its lines when it was stored without one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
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
  void Mostrar() {
    auto* c = ventana->findChild<ui::ConsultaVentasPantalla*>(
        QStringLiteral("rectFondoVentasHistorialPantallaVentas"));
    Controles(p).spdbtnConsultarHistorialVentas->click();
    Controles(c).btnConsultarHistorialVentasPantalla->click();
    ASSERT_EQ(Controles(c).strgrdVentasHistorialPantalla->model()->rowCount(), 1)
        << avisos->mensajes.join(u'\n').toStdString();
    Controles(c).strgrdVentasHistorialPantalla->selectRow(0);
    Controles(c).btnAceptarSelHistorialVentasPantalla->click();
    ASSERT_GT(p->Puertos().ciclo.IdVentaConsultada(), 0) << avisos->mensajes.join(u'\n').toStdString();
  }
  // The ticket on screen paid in cash through the payment panel.
  void Pagar() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    ui::trectCatalogoDinamico& panel = p->Pago().Panel();
    ASSERT_TRUE(panel.isVisible());
    Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
    QSignalSpy cobrado(&p->Pago(), &ui::ControladorPago::CobroTerminado);
    Controles(&panel).spdbtnPagoAutomatico->click();
    ASSERT_TRUE(cobrado.count() > 0 || cobrado.wait(60000));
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
  Pagar();
  ASSERT_TRUE(Impuestos().isEmpty());

  for (const bool guardado : {true, false}) {
    SCOPED_TRACE(guardado ? "stored breakdown" : "none stored");
    if (!guardado) {
      p->Puertos().ciclo.PrepararPantallaNuevaVenta();
      Bd().Ejecutar("DELETE FROM IdsImpuestosDetalles");
    }
    Mostrar();
    EXPECT_EQ(Impuestos(), vendida);
  }
}

// Manager mode opened and closed over a shown sale leaves it as locked as it
// was: the cashier's own rights reopen neither the discount nor the manual
// price, and a discount pushed through anyway prices nothing again.
TEST_F(VentaMostradaVentana, ALineWhoseProductLeftTheCatalogueIsShownAsStored) {
  Escanear(QStringLiteral("2*7501055300075"));
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  const LineaVenta vendida = p->venta().Detalle()[0];
  const double total = p->venta().Totales().Total;
  Pagar();
  Bd().Ejecutar("DELETE FROM IdsArticulos");
  Mostrar();
  ASSERT_EQ(Filas(), 1);
  const LineaVenta mostrada = p->venta().Detalle()[0];
  EXPECT_DOUBLE_EQ(mostrada.Cantidad, 2);
  EXPECT_DOUBLE_EQ(mostrada.Importe, vendida.Importe);
  EXPECT_DOUBLE_EQ(p->venta().Totales().Total, total);
}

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
  Pagar();
  Mostrar();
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

}  // namespace
}  // namespace zarvo
