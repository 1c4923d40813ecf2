// Past midnight, through the real window: the sale page's lookup still lists
// the ticket held the day before, says so when it finds nothing, and the
// toolbar and the sale page show the same day, the new one.

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTableView>
#include <memory>

#include "ControlesVenta.h"
#include "VentaPrueba.h"
#include "core/ui/FechaDelDia.h"
#include "sale/ui/ConsultaVentasPantalla.h"

using namespace zarvo;

namespace {

const QString kChicle = QStringLiteral("7501000111109");

class Medianoche : public pruebas::VentaPrueba {
 protected:
  // A gum parked with "&Nueva Venta", moved back to yesterday evening.
  int EstacionarAyer() {
    Escanear(kChicle);
    EXPECT_EQ(Filas(), 1) << Mensajes();
    QTest::keyClick(ventana.get(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(pruebas::Esperar([&] { return Filas() == 0; })) << Mensajes();
    bd::Sentencia s = Bd().Preparar("SELECT MAX(ID) FROM IdsPedidos");
    const int id = s.Siguiente() ? int(s.Entero64En(0)) : 0;
    Bd().Preparar("UPDATE IdsPedidos SET Fecha = :PFecha WHERE ID = :PId")
        .Enlazar("PFecha", ayer.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:40:00"))
        .Enlazar("PId", id)
        .Ejecutar();
    return id;
  }
  ui::ConsultaVentasPantalla* Consulta() {
    return ventana->findChild<ui::ConsultaVentasPantalla*>(
        QStringLiteral("rectFondoVentasHistorialPantallaVentas"));
  }
  QLabel* SinDatos() {
    return Consulta()->findChild<QLabel*>(QStringLiteral("lblMensajeRegistrosHistorialVentas"));
  }
  std::string Mensajes() const { return avisos->mensajes.join(u'\n').toStdString(); }

  const QDate hoy = QDate::currentDate();
  const QDate ayer = hoy.addDays(-1);
};

// Alt+V opens on the held ticket's day; Enter lists it; Enter takes it up.
TEST_F(Medianoche, TheLookupOpensOnTheDayOfTheTicketHeldYesterdayAndTakesItUp) {
  const int id = EstacionarAyer();
  ui::ConsultaVentasPantalla* c = Consulta();
  ASSERT_NE(c, nullptr);
  QTest::keyClick(ventana.get(), Qt::Key_V, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([&] { return c->isVisible(); })) << Mensajes();
  EXPECT_EQ(Controles(c).edtFechaInicialHistorialVentaPantalla->date(), ayer);
  EXPECT_EQ(Controles(c).edtFechaFinalHistorialVentaPantalla->date(), hoy);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  const QAbstractItemModel* m = Controles(c).strgrdVentasHistorialPantalla->model();
  ASSERT_EQ(m->rowCount(), 1) << Mensajes();
  EXPECT_EQ(m->data(m->index(0, 7)).toInt(), id);
  EXPECT_FALSE(SinDatos()->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(c->isVisible());
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), id) << Mensajes();
  EXPECT_EQ(Filas(), 1);
}

// Nothing held from before, nothing sold today: the lookup stays on today
// and its empty list says so until the next query finds something.
TEST_F(Medianoche, AnEmptyListSaysNothingWasFound) {
  const int id = EstacionarAyer();
  Bd().Preparar("UPDATE IdsPedidos SET IdEstatus = '2' WHERE ID = :PId").Enlazar("PId", id).Ejecutar();
  ui::ConsultaVentasPantalla* c = Consulta();
  QTest::keyClick(ventana.get(), Qt::Key_V, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([&] { return c->isVisible(); })) << Mensajes();
  EXPECT_EQ(Controles(c).edtFechaInicialHistorialVentaPantalla->date(), hoy);
  EXPECT_FALSE(SinDatos()->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Controles(c).strgrdVentasHistorialPantalla->model()->rowCount(), 0);
  EXPECT_TRUE(SinDatos()->isVisible());
  EXPECT_EQ(SinDatos()->text(), QStringLiteral("Sin datos para mostrar"));

  Controles(c).edtFechaInicialHistorialVentaPantalla->setDate(ayer);
  QTest::mouseClick(Controles(c).btnConsultarHistorialVentasPantalla, Qt::LeftButton);
  EXPECT_EQ(Controles(c).strgrdVentasHistorialPantalla->model()->rowCount(), 1);
  EXPECT_FALSE(SinDatos()->isVisible());
}

// The clock passes midnight with the sale page open: within a tick the
// toolbar and the page both show the new day.
TEST_F(Medianoche, TheToolbarAndTheSalePageFollowTheDay) {
  auto* barra = ventana->findChild<QWidget*>(QStringLiteral("trectToolbar"));
  ASSERT_NE(barra, nullptr);
  QLabel* fechaBarra = barra->findChild<QLabel*>(QStringLiteral("lblFechaActual"));
  QLabel* fechaPagina = Controles(p).lblFechaActual;
  ASSERT_NE(fechaBarra, nullptr);
  ASSERT_NE(fechaPagina, fechaBarra);
  const auto ahora = std::make_shared<QDateTime>(QDate(2026, 12, 14), QTime(23, 59, 50));
  for (QLabel* etiqueta : {fechaBarra, fechaPagina}) {
    auto* fecha = etiqueta->findChild<ui::FechaDelDia*>();
    ASSERT_NE(fecha, nullptr);
    fecha->EstablecerReloj([ahora] { return *ahora; }, 10);
    EXPECT_EQ(etiqueta->text(), QStringLiteral("14/12/2026"));
  }
  *ahora = ahora->addSecs(20);
  EXPECT_TRUE(pruebas::Esperar([&] {
    return fechaBarra->text() == QStringLiteral("15/12/2026") &&
           fechaPagina->text() == QStringLiteral("15/12/2026");
  })) << fechaBarra->text().toStdString()
      << " / " << fechaPagina->text().toStdString();
}

}  // namespace
