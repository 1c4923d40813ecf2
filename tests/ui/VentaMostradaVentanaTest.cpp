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

#include "VentaPrueba.h"
#include "core/store/BaseDatos.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "sale/ui/ConsultaVentasPantalla.h"
#include "sale/ui/ControladorPago.h"

namespace zarvo {
namespace {

class VentaMostradaVentana : public pruebas::VentaPrueba {
 protected:
  QStringList Impuestos() const {
    QStringList textos;
    for (const QLabel* l : p->layImpuestosVenta->findChildren<QLabel*>()) textos << l->text();
    return textos;
  }
  void Mostrar() {
    auto* c = ventana->findChild<ui::ConsultaVentasPantalla*>(
        QStringLiteral("rectFondoVentasHistorialPantallaVentas"));
    c->spdbtnConsultarHistorialVentas->click();
    c->btnConsultarHistorialVentasPantalla->click();
    ASSERT_EQ(c->strgrdVentasHistorialPantalla->model()->rowCount(), 1)
        << avisos->mensajes.join(u'\n').toStdString();
    c->strgrdVentasHistorialPantalla->selectRow(0);
    c->btnAceptarSelHistorialVentasPantalla->click();
    ASSERT_GT(p->IdVentaConsultada(), 0) << avisos->mensajes.join(u'\n').toStdString();
  }
};

TEST_F(VentaMostradaVentana, TheTaxLinesShownAreThoseTheSaleWasSoldWith) {
  // IEPS on the amount, then IVA on the amount with the IEPS.
  Escanear(QStringLiteral("2*7501055300075"));
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  const QStringList vendida = Impuestos();
  ASSERT_EQ(vendida.size(), 4) << vendida.join(u'|').toStdString();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  ui::trectCatalogoDinamico& panel = p->Pago().Panel();
  ASSERT_TRUE(panel.isVisible());
  panel.cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
  QSignalSpy cobrado(&p->Pago(), &ui::ControladorPago::CobroTerminado);
  panel.spdbtnPagoAutomatico->click();
  ASSERT_TRUE(cobrado.count() > 0 || cobrado.wait(60000));
  ASSERT_TRUE(Impuestos().isEmpty());

  for (const bool guardado : {true, false}) {
    SCOPED_TRACE(guardado ? "stored breakdown" : "none stored");
    if (!guardado) {
      p->PrepararPantallaNuevaVenta();
      Bd().Ejecutar("DELETE FROM IdsImpuestosDetalles");
    }
    Mostrar();
    EXPECT_EQ(Impuestos(), vendida);
  }
}

}  // namespace
}  // namespace zarvo
