/*
 * Enters products on the sale page, by scan or by hand, and checks what happens to their stock.
 * The tests compare the ticket's lines, the modal that asks which layer or characteristic to take,
 * and the stock left in warehouse 1 of the local store. Accepting the modal is what moves layered
 * stock, so it is read after that step. Other tests turn on a setting that makes the sale ask a
 * fake back office first, and cover a refusal, an error, a slow answer and a stopped server.
 */
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

#include "ControlesVenta.h"
#include "VentaPrueba.h"
#include "core/store/BaseDatos.h"
#include "sale/Venta.h"
#include "sale/ui/RecCapasCaracteristicas.h"
#include "support/Espera.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

const QString kJabon = QStringLiteral("7501026005947");  // batch layers L-2401 (24.5) and L-2402 (0)
const QString kTortillas = QStringLiteral("TORT-1KG");   // series layers S-0001 and S-0002
const QString kCola = QStringLiteral("7501055300075");   // category 1, 48 in stock at the back office
const QString kArroz = QStringLiteral("ARROZ-LOTE");     // sent with batch layers L-3001 (10) and L-3002 (5)

class ExistenciasVenta : public VentaPrueba {
 protected:
  ui::RecCapasCaracteristicas* Modal() {
    return ventana->findChild<ui::RecCapasCaracteristicas*>(QStringLiteral("recCapasCaracteristicas"));
  }
  // The shop sells these products plainly; a test makes one layered here.
  void Control(int producto, int control) {
    // Existencia in IdsArticulos holds the kind of stock control here, not a quantity: the tests
    // use 8 for batch layers, 16 for series layers and 2 for characteristics. Set it before
    // entering the product, since the entry decides whether the modal opens.
    Bd().Preparar("UPDATE IdsArticulos SET Existencia = :PControl WHERE CIDProducto = :PId")
        .Enlazar("PControl", control)
        .Enlazar("PId", producto)
        .Ejecutar();
  }
  // A missing row gives -999, which no test expects, so it can't be mistaken for a layer that is
  // down to 0.
  double StockCapa(int id) {
    bd::Sentencia s = Bd().Preparar(
        "SELECT Existencia FROM IdsExistenciaCapas WHERE IdProductoCapa = :PId AND IdAlmacen = 1");
    s.Enlazar("PId", id);
    return s.Siguiente() ? s.Real("Existencia") : -999;
  }
  double StockCaracteristica(int id) {
    bd::Sentencia s = Bd().Preparar(
        "SELECT Existencia FROM IdsExistenciaCaracteristicas WHERE IdProductoCaracteristica = :PId AND "
        "IdAlmacen = 1");
    s.Enlazar("PId", id);
    return s.Siguiente() ? s.Real("Existencia") : -999;
  }
  // Turns the online stock check on for company 1. The sale notices it in a window already open,
  // so a test can scan with it off first and then switch it on.
  void ValidarExistencia() {
    Bd().Ejecutar(
        "INSERT INTO Configuraciones (Configuracion, Valor, IdEmpresa) VALUES ('ValidarExistencia', 'True', "
        "1)");
  }
  QList<BackofficeFalso::PeticionRecibida> ConsultasExistencia() {
    QList<BackofficeFalso::PeticionRecibida> consultas;
    for (const auto& pet : backoffice.Peticiones())
      if (pet.operacion == QStringLiteral("ObtenerExistencia")) consultas << pet;
    return consultas;
  }
};

TEST_F(ExistenciasVenta, ALayeredProductsScanOpensTheModalAndItsAcceptAddsTheLineAndTakesTheStock) {
  Control(103, 8);
  Escanear(kJabon);
  ui::RecCapasCaracteristicas* modal = Modal();
  ASSERT_NE(modal, nullptr);
  ASSERT_TRUE(modal->isVisible());
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Controles(modal).lblTituloCapasCaracteristicas->text(), QStringLiteral("Detalle Producto"));
  ASSERT_EQ(Controles(modal).strgrdCapas->rowCount(), 1) << "a layer without stock is not offered";
  EXPECT_EQ(Controles(modal).strgrdCapas->item(0, 2)->text(), QStringLiteral("L-2401"));
  EXPECT_EQ(Controles(modal).strgrdCapas->item(0, 10)->text(), QStringLiteral("24.5"));

  // 30 is more than the layer's 24.5, so accepting warns and leaves the modal open for the amount
  // to be corrected.
  Controles(modal).strgrdCapas->item(0, 11)->setText(QStringLiteral("30"));
  QTest::mouseClick(Controles(modal).spdbtnAceptarSeleccion, Qt::LeftButton);
  EXPECT_TRUE(avisos->mensajes.contains(
      QStringLiteral("Existen Productos que no se pueden surtir por falta de Existencia.")));
  EXPECT_TRUE(modal->isVisible());

  Controles(modal).strgrdCapas->item(0, 11)->setText(QStringLiteral("2"));
  QTest::mouseClick(Controles(modal).spdbtnAceptarSeleccion, Qt::LeftButton);
  EXPECT_FALSE(modal->isVisible());
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(p->venta().Detalle().at(0).Cantidad, 2);
  EXPECT_EQ(p->venta().Detalle().at(0).EtiquetaExistencia(), QStringLiteral("IdCapa: 1"));
  EXPECT_EQ(p->venta().Detalle().at(0).Observaciones, QStringLiteral("Lote: L-2401"));
  // 24.5 - 2 = 22.5: the stock leaves the layer on accept, while the ticket is still open.
  EXPECT_DOUBLE_EQ(StockCapa(1), 22.5);
  EXPECT_TRUE(Controles(p).edtCodigoEscaner->text().isEmpty());

  // Removing the line gives its 2 units back to the layer: 22.5 + 2 = 24.5.
  p->venta().EliminarLinea(0);
  EXPECT_DOUBLE_EQ(StockCapa(1), 24.5);
}

TEST_F(ExistenciasVenta, TheSeriesTickFollowsAClickOrSpaceNotTheSelection) {
  Control(107, 16);
  Escanear(kTortillas);
  ui::RecCapasCaracteristicas* modal = Modal();
  ASSERT_TRUE(modal->isVisible());
  QTableWidget* capas = Controles(modal).strgrdCapas;
  ASSERT_EQ(capas->rowCount(), 2);
  // For series, column 0 holds the tick and the amount column 11 is hidden, so a layer is chosen
  // whole and no quantity is typed.
  ASSERT_FALSE(capas->isColumnHidden(0));
  EXPECT_TRUE(capas->isColumnHidden(11));

  // Makes the second row, S-0002, current without a click or a key, so a tick that followed the
  // selection would show up here.
  capas->setCurrentCell(1, 0);
  EXPECT_EQ(capas->item(1, 0)->text(), QStringLiteral("False")) << "selecting is not ticking";
  QTest::keyClick(capas, Qt::Key_Space);
  EXPECT_EQ(capas->item(1, 0)->text(), QStringLiteral("True"));
  // An item view takes its mouse events on the viewport, and visualItemRect is in the viewport's
  // coordinates, so the click goes there and not to the table.
  const QRect celda = capas->visualItemRect(capas->item(0, 0));
  QTest::mouseClick(capas->viewport(), Qt::LeftButton, {}, celda.center());
  EXPECT_EQ(capas->item(0, 0)->text(), QStringLiteral("True"));
  QTest::mouseClick(capas->viewport(), Qt::LeftButton, {}, celda.center());
  EXPECT_EQ(capas->item(0, 0)->text(), QStringLiteral("False"));

  QTest::mouseClick(Controles(modal).spdbtnAceptarSeleccion, Qt::LeftButton);
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(p->venta().Detalle().at(0).Observaciones, QStringLiteral("Serie: S-0002"));
  // Layer 4 is S-0002, the row left ticked; layer 3 was ticked and unticked, so it keeps its 1.
  EXPECT_DOUBLE_EQ(StockCapa(4), 0);
  EXPECT_DOUBLE_EQ(StockCapa(3), 1);
}

TEST_F(ExistenciasVenta, TheManualRoadOpensTheModalCancelMovesNothingAndAcceptTakesTheStock) {
  Control(104, 2);
  p->trectmanualClick();
  QTest::keyClicks(Controles(p).edtElementoABuscar, QStringLiteral("PAN-CONCHA"));
  p->InsertaProducto();
  Controles(p).edtCantidadProducto->setText(QStringLiteral("1"));
  p->spdbtnAgregarProductoClick();
  ui::RecCapasCaracteristicas* modal = Modal();
  ASSERT_TRUE(modal->isVisible());
  EXPECT_TRUE(Controles(modal).strgrdCaracteristicas->isVisible());
  EXPECT_EQ(Controles(modal).strgrdCaracteristicas->rowCount(), 2);
  QTest::mouseClick(Controles(modal).spdbtnCancelarSeleccion, Qt::LeftButton);
  EXPECT_FALSE(modal->isVisible());
  EXPECT_EQ(Filas(), 0);
  EXPECT_DOUBLE_EQ(StockCaracteristica(1), 30);

  // The product is entered again, and the modal pointer from the first opening is used below, so
  // cancelling has to hide the modal and not destroy it.
  QTest::keyClicks(Controles(p).edtElementoABuscar, QStringLiteral("PAN-CONCHA"));
  p->InsertaProducto();
  Controles(p).edtCantidadProducto->setText(QStringLiteral("1"));
  p->spdbtnAgregarProductoClick();
  ASSERT_TRUE(modal->isVisible());
  EXPECT_EQ(Controles(modal).strgrdCaracteristicas->item(0, 0)->text(), QStringLiteral("VAI/Vainilla"));
  // The 2 typed here counts, not the 1 in the quantity box: the stock drops from 30 to 28.
  Controles(modal).strgrdCaracteristicas->item(0, 5)->setText(QStringLiteral("2"));
  QTest::mouseClick(Controles(modal).spdbtnAceptarSeleccion, Qt::LeftButton);
  EXPECT_FALSE(modal->isVisible());
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(p->venta().Detalle().at(0).EtiquetaExistencia(), QStringLiteral("IdCar: 1"));
  EXPECT_EQ(p->venta().Detalle().at(0).Observaciones, QStringLiteral("Vainilla"));
  EXPECT_DOUBLE_EQ(StockCaracteristica(1), 28);
  EXPECT_TRUE(Controles(p).edtElementoABuscar->text().isEmpty());
}

TEST_F(ExistenciasVenta, TheOnlineCheckSendsProductWarehouseAndDeviceOnlyWhenTheSettingIsOn) {
  Escanear(kCola);
  ASSERT_EQ(Filas(), 1);
  EXPECT_TRUE(ConsultasExistencia().isEmpty()) << "the setting is off";

  ValidarExistencia();
  // The 2* prefix is a quantity, so the line goes from 1 to 3. The value is waited for because the
  // line changes after the back office has answered.
  Escanear(QStringLiteral("2*") + kCola);
  ASSERT_TRUE(EsperarValor([this] { return p->venta().Detalle().at(0).Cantidad; }, 3.0));
  const auto consultas = ConsultasExistencia();
  ASSERT_EQ(consultas.size(), 1);
  EXPECT_EQ(consultas[0].Parametro(QStringLiteral("idDispositivo")), QStringLiteral("WINDOWS"));
  EXPECT_EQ(consultas[0].Parametro(QStringLiteral("IdProducto")), QStringLiteral("101"));
  EXPECT_EQ(consultas[0].Parametro(QStringLiteral("IdAlmacen")), QStringLiteral("1"));

  // 48 in stock: the whole ticket's 49 is refused.
  Escanear(QStringLiteral("46*") + kCola);
  ASSERT_TRUE(EsperarValor([this] { return Controles(p).lblErrorCodigoCaptura->text(); },
                           QStringLiteral("El producto no cuenta con existencia suficiente")));
  EXPECT_EQ(p->venta().Detalle().at(0).Cantidad, 3.0);

  // Makes the stock query fail with a message that the page adds to its own error text. A failed
  // answer refuses the product, unlike a stopped server, where it passes.
  BackofficeFalso::Guion error;
  error.modo = BackofficeFalso::Guion::Modo::EstadoDistinto;
  error.mensaje = QStringLiteral("Sin servicio");
  backoffice.Programar(QStringLiteral("ObtenerExistencia"), error);
  Escanear(kCola);
  ASSERT_TRUE(EsperarValor([this] { return Controles(p).lblErrorCodigoCaptura->text(); },
                           QStringLiteral("Error al obtener la existencia del producto: Sin servicio")));
  EXPECT_EQ(p->venta().Detalle().at(0).Cantidad, 3.0);
}

TEST_F(ExistenciasVenta, TheWindowStaysResponsiveWhileTheStockAnswerIsSlow) {
  ValidarExistencia();
  BackofficeFalso::Guion lento;
  lento.demoraMs = 1500;
  backoffice.Programar(QStringLiteral("ObtenerExistencia"), lento);
  Escanear(kCola);
  EXPECT_FALSE(Controles(p).edtCodigoEscaner->isEnabled()) << "the entry waits disabled";
  // A zero timer fires only when the event loop runs. Its flag set while the ticket is still empty
  // shows that waiting for the answer doesn't block the window.
  bool atendido = false;
  QTimer::singleShot(0, [&] { atendido = true; });
  ASSERT_TRUE(Esperar([&] { return atendido; }));
  EXPECT_EQ(Filas(), 0) << "events flow while the answer is awaited";
  ASSERT_TRUE(EsperarValor([this] { return Filas(); }, 1));
  EXPECT_TRUE(Controles(p).edtCodigoEscaner->isEnabled());
}

TEST_F(ExistenciasVenta, OfflineNothingIsAskedAndTheProductPasses) {
  ValidarExistencia();
  // The setting stays on, so it is the stopped server that lets the product pass unasked.
  backoffice.Detener();
  Escanear(kCola);
  ASSERT_TRUE(EsperarValor([this] { return Filas(); }, 1));
  EXPECT_TRUE(ConsultasExistencia().isEmpty());
}

TEST_F(ExistenciasVenta, APackageWithAMissingProductAddsTheRestAndCountsIt) {
  Escanear(QStringLiteral("PAQ-FALTANTE"));
  ASSERT_EQ(Filas(), 1);
  // Of the package, product 107 is added with 2 units and the package's id 3 on its line; the
  // missing product is counted in the message instead of stopping the rest.
  EXPECT_EQ(p->venta().Detalle().at(0).IdProducto, 107);
  EXPECT_EQ(p->venta().Detalle().at(0).Cantidad, 2);
  EXPECT_EQ(p->venta().Detalle().at(0).IdPaquete, 3);
  EXPECT_EQ(Controles(p).lblErrorCodigoCaptura->text(),
            QStringLiteral("1 productos no se encuentran disponibles"));
}

TEST_F(ExistenciasVenta, TheDemoShopsBatchProductOpensTheModalAsDownloaded) {
  Escanear(kArroz);
  ui::RecCapasCaracteristicas* modal = Modal();
  ASSERT_NE(modal, nullptr);
  ASSERT_TRUE(modal->isVisible());
  QTableWidget* capas = Controles(modal).strgrdCapas;
  ASSERT_EQ(capas->rowCount(), 2);
  // The row is found by its lot, so the order of the layers doesn't matter. Without a match fila
  // stays -1 and the assert below stops before it is used as a row.
  int fila = -1;
  for (int i = 0; i < capas->rowCount(); ++i)
    if (capas->item(i, 2)->text() == QStringLiteral("L-3001")) fila = i;
  ASSERT_GE(fila, 0);
  EXPECT_EQ(capas->item(fila, 10)->text(), QStringLiteral("10"));
  EXPECT_DOUBLE_EQ(StockCapa(5), 10);

  capas->item(fila, 11)->setText(QStringLiteral("2"));
  QTest::mouseClick(Controles(modal).spdbtnAceptarSeleccion, Qt::LeftButton);
  EXPECT_FALSE(modal->isVisible());
  ASSERT_EQ(Filas(), 1);
  const LineaVenta& linea = p->venta().Detalle().at(0);
  EXPECT_EQ(linea.Codigo, kArroz);
  EXPECT_EQ(linea.Cantidad, 2);
  EXPECT_EQ(linea.EtiquetaExistencia(), QStringLiteral("IdCapa: 5"));
  EXPECT_EQ(linea.Observaciones, QStringLiteral("Lote: L-3001"));
  // 2 units at 30 give 60, the tax of 16 % on that is 9.6, and 60 + 9.6 = 69.6.
  EXPECT_DOUBLE_EQ(linea.SubTotal, 60);
  EXPECT_DOUBLE_EQ(linea.Impuestos, 9.6);
  EXPECT_DOUBLE_EQ(linea.Importe, 69.6);
  EXPECT_DOUBLE_EQ(StockCapa(5), 8);
  EXPECT_DOUBLE_EQ(StockCapa(6), 5);
}

}  // namespace
