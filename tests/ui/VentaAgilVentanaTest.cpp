// The quick sale through the real window: the quick-sale cashier of the fake
// back office, its register saved, the page reached from the side menu.

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "ControlesVenta.h"
#include "VentaPrueba.h"
#include "core/Logs.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "register/ui/efectivo/recDepositos.h"
#include "sale/ui/ControlBascula.h"
#include "sale/ui/ModalPagoVentaAgil.h"
#include "sale/ui/ObservacionesEncabezado.h"
#include "sale/ui/RecCapasCaracteristicas.h"
#include "sale/ui/RenglonesVentaAgil.h"
#include "sale/ui/SeleccionClientes.h"
#include "sale/ui/tbiVentaAgil.h"

using namespace zarvo;

namespace {

class VentaAgilVentana : public pruebas::VentaPrueba {
 protected:
  VentaAgilVentana() {
    usuario = QStringLiteral("cajero4");
    clave = QStringLiteral("secreto4");
    nombreCaja = QStringLiteral("Caja Ágil");
  }
  void SetUp() override {
    pruebas::VentaPrueba::SetUp();
    if (HasFatalFailure()) return;
    a = ventana->findChild<ui::tbiVentaAgil*>(QStringLiteral("tbiVentaAgil"));
    ASSERT_NE(a, nullptr);
    a->EstablecerReloj([] { return QDateTime(QDate(2026, 12, 14), QTime(12, 0)); });
  }
  void ElegirVentaAgil() {
    QTreeWidget* arbol = ventana->Menu().treViewMenu;
    const auto items = arbol->findItems(QStringLiteral("Venta Ágil"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1);
    arbol->clearSelection();
    arbol->setCurrentItem(nullptr);
    arbol->setCurrentItem(items.first());
    ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::VentaAgil) << Mensajes();
  }
  void Ingresar(const QString& texto) {
    a->edtProductoVentaAgil->setFocus();
    QTest::keyClicks(a->edtProductoVentaAgil, texto);
    QTest::keyClick(a->edtProductoVentaAgil, Qt::Key_Return);
  }
  // Alt + the letter, as the cashier presses it; the key bar's button
  // clicks a moment later, as the mouse does.
  void Alt(char letra) {
    QSignalSpy pulsado(a->BotonTecla(letra), &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(letra), Qt::AltModifier);
    ASSERT_TRUE(pulsado.wait(20000)) << "Alt+" << letra;
  }
  std::string Mensajes() const {
    return (avisos->mensajes.join(u'\n') + u'|' + a->lblMensajeVentaAgil->text()).toStdString();
  }
  // One value of the store; :PId is bound to the order given.
  QString Valor(const char* sql, int idPedido = 0) {
    bd::Sentencia s = Bd().Preparar(sql);
    if (idPedido > 0) s.Enlazar(":PId", idPedido);
    return s.Siguiente() ? s.Texto("v") : QStringLiteral("(sin fila)");
  }

  int Tickets() const {
    return QDir(carpeta.Ruta() + QStringLiteral("/Tickets"))
        .entryList({QStringLiteral("*.pdf")}, QDir::Files)
        .size();
  }

  ui::tbiVentaAgil* a = nullptr;
};

TEST_F(VentaAgilVentana, AGroupedLineACancelledLineAndAPaymentInCardAndDollars) {
  ElegirVentaAgil();
  EXPECT_EQ(a->lblClienteVentaAgil->text(), QStringLiteral("PÚBLICO EN GENERAL"));

  // Soap (IVA 16 %: 24.36 a piece) three times, then once more: one line of 4.
  Ingresar(QStringLiteral("3*7501026005947"));
  Ingresar(QStringLiteral("7501026005947"));
  ASSERT_EQ(a->Renglones().Cantidad(), 1) << Mensajes();
  EXPECT_EQ(a->lblArticulosVentaAgil->text(), QStringLiteral("1"));
  EXPECT_EQ(a->lblCantidadTotalVentaAgil->text(), QStringLiteral("4.00"));
  EXPECT_EQ(a->Renglones().TextoTotal(0), QStringLiteral("$97.44"));

  // A bun (9.50, no tax), then cancelled: its row turns red and leaves the totals.
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(a->Renglones().Cantidad(), 2) << Mensajes();
  EXPECT_EQ(a->lblTotalVentaAgil->text(), QStringLiteral("$106.94 MXN"));
  Alt('E');
  ASSERT_TRUE(a->recFondoConfirmacion->isVisible()) << Mensajes();
  EXPECT_EQ(a->lblConfirmacionModalConfirmacion->text(),
            QStringLiteral("¿Está seguro desea eliminar el producto de la venta?"));
  QTest::mouseClick(a->spdbtnAceptarConfirmacion, Qt::LeftButton);
  EXPECT_FALSE(a->recFondoConfirmacion->isVisible());
  ASSERT_EQ(a->Renglones().Cantidad(), 3) << Mensajes();
  EXPECT_TRUE(a->Renglones().EsBaja(2));
  EXPECT_TRUE(a->Renglones().EnRojo(2));
  EXPECT_FALSE(a->Renglones().EnRojo(0));
  EXPECT_EQ(a->lblArticulosVentaAgil->text(), QStringLiteral("1"));
  EXPECT_EQ(a->lblTotalVentaAgil->text(), QStringLiteral("$97.44 MXN"));
  const int idPedido = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  // The register's stored folio is the next one to use.
  EXPECT_EQ(Valor("SELECT FolioVenta AS v FROM IdsPedidos ORDER BY ID DESC LIMIT 1"), QStringLiteral("2"));

  // The payment module: 50.00 by card with its reference, the rest in dollars
  // at 17.50 (2.72 USD = 47.60 MXN, 0.16 of change).
  Alt('A');
  ui::ModalPagoVentaAgil& m = a->ModuloPago();
  ASSERT_TRUE(m.isVisible()) << Mensajes();
  EXPECT_FALSE(a->edtProductoVentaAgil->isEnabled());
  auto* tarjeta = m.findChild<QLineEdit*>(QStringLiteral("edtFormaPago2"));
  auto* referencia = m.findChild<QLineEdit*>(QStringLiteral("edtReferencia2"));
  ASSERT_NE(tarjeta, nullptr);
  ASSERT_NE(referencia, nullptr);
  EXPECT_EQ(m.findChild<QLineEdit*>(QStringLiteral("edtFormaPago1")), nullptr);  // cash is the edit above
  QTest::keyClicks(tarjeta, QStringLiteral("50"));
  QTest::keyClicks(referencia, QStringLiteral("VOUCHER-77"));
  const int usd = m.cbMonedasModuloPago->findText(QStringLiteral("USD"));
  ASSERT_GE(usd, 0);
  m.cbMonedasModuloPago->setCurrentIndex(usd);
  EXPECT_TRUE(m.layMonedaExtranjeraModuloPago->isVisible());
  m.edtPagoEfectivoAgil->setFocus();
  m.edtPagoEfectivoAgil->selectAll();
  QTest::keyClicks(m.edtPagoEfectivoAgil, QStringLiteral("2.72"));
  EXPECT_EQ(m.lblTotalCapturadoMonedaCliente->text(), QStringLiteral("$97.60"));
  QTest::keyClick(m.edtPagoEfectivoAgil, Qt::Key_Return);
  ASSERT_FALSE(m.isVisible()) << m.lblMensajeModuloPagoAgil->text().toStdString();

  EXPECT_EQ(Valor("SELECT IdEstatus || '|' || Saldo AS v FROM IdsPedidos WHERE ID = :PId", idPedido),
            QStringLiteral("2|0.0"));
  EXPECT_EQ(Valor("SELECT ImporteMovimiento || '|' || ValorTipoCambio AS v FROM idsMovtosVentas "
                  "WHERE ClaveMoneda = 'USD' AND IdVenta = :PId",
                  idPedido),
            QStringLiteral("2.72|17.5"));
  EXPECT_EQ(Valor("SELECT COUNT(*) || '|' || SUM(CambioVenta) AS v FROM idsMovtosVentas "
                  "WHERE CambioVenta > 0 AND IdVenta = :PId",
                  idPedido),
            QStringLiteral("1|0.16"));
  EXPECT_EQ(Valor("SELECT COUNT(*) AS v FROM idsMovtosVentas WHERE TipoMovimiento = 'C' AND IdVenta = :PId",
                  idPedido),
            QStringLiteral("1"));
  EXPECT_TRUE(a->layCambioVentaAgil->isVisible());
  EXPECT_TRUE(a->recPagarVentaAgil->isHidden());
  EXPECT_EQ(Tickets(), 1);  // the saved settings print every sale

  // Alt+T lists the paid sale and prints it again.
  Alt('T');
  ASSERT_TRUE(a->recFondoReimprimirTicketVentaAgil->isVisible());
  a->deFechaIniciaReimprimirTicketVentaAgil->setDate(QDate(2026, 12, 14));
  a->deFechaFinReimprimirTicketVentaAgil->setDate(QDate(2026, 12, 14));
  QTest::mouseClick(a->spdbtnConsultarReimprimirTicketVentaAgil, Qt::LeftButton);
  ASSERT_EQ(a->strgrdReimprimirTicketVentaAgil->rowCount(), 1) << Mensajes();
  EXPECT_EQ(a->strgrdReimprimirTicketVentaAgil->item(0, 0)->text(),
            QStringLiteral("FR2"));  // the company invoices each sale: its invoice series
  EXPECT_EQ(a->strgrdReimprimirTicketVentaAgil->item(0, 4)->text(), QStringLiteral("$97.44"));
  a->strgrdReimprimirTicketVentaAgil->selectRow(0);
  QTest::mouseClick(a->spdbtnAceptarReimprimirTicketVentaAgil, Qt::LeftButton);
  EXPECT_FALSE(a->recFondoReimprimirTicketVentaAgil->isVisible());
  EXPECT_EQ(Tickets(), 2) << Mensajes();

  // The next product opens the next folio.
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(a->Renglones().Cantidad(), 1) << Mensajes();
  EXPECT_EQ(Valor("SELECT FolioVenta AS v FROM IdsPedidos ORDER BY ID DESC LIMIT 1"), QStringLiteral("3"));
  EXPECT_EQ(a->lblTotalVentaAgil->text(), QStringLiteral("$9.50 MXN"));

  // The next customer's module holds nothing of the previous payment.
  Alt('A');
  ASSERT_TRUE(m.isVisible()) << Mensajes();
  tarjeta = m.findChild<QLineEdit*>(QStringLiteral("edtFormaPago2"));
  referencia = m.findChild<QLineEdit*>(QStringLiteral("edtReferencia2"));
  ASSERT_NE(tarjeta, nullptr);
  ASSERT_NE(referencia, nullptr);
  EXPECT_EQ(tarjeta->text(), QString());
  EXPECT_EQ(referencia->text(), QString());
  EXPECT_EQ(m.lblTotalCapturadoMonedaCliente->text(), QStringLiteral("$9.50"));
  // Paid with Enter: the cash alone, no change.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(m.isVisible()) << m.lblMensajeModuloPagoAgil->text().toStdString();
  const int segundo = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  EXPECT_EQ(Valor("SELECT group_concat(TipoPago || '|' || ImporteMovimiento || '|' || CambioVenta) AS v "
                  "FROM idsMovtosVentas WHERE TipoMovimiento <> 'C' AND IdVenta = :PId",
                  segundo),
            QStringLiteral("Efectivo|9.5|0.0"));
}

}  // namespace

namespace {

TEST_F(VentaAgilVentana, ALineDiscountNeedsTheRightOrManagerModeAndTakesOnlyAPercentage) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(a->Renglones().Cantidad(), 1) << Mensajes();

  // The quick-sale cashier has no discount right: nothing opens.
  Alt('D');
  EXPECT_FALSE(a->recFondoDescuentoVentaAgil->isVisible());
  EXPECT_EQ(a->lblMensajeVentaAgil->text(),
            QStringLiteral("No cuenta con permiso para realizar esta operación"));

  // Manager mode opens it.
  Alt('G');
  ui::PanelClaveGerente* gerente = ventana->Gerente().trectModoGerente;
  ASSERT_TRUE(gerente->isVisible());
  if (gerente->ConUsuarios())
    gerente->cbUsuario->setCurrentIndex(gerente->cbUsuario->findText(QStringLiteral("gerente")));
  QTest::keyClicks(gerente->edtClave, QStringLiteral("1234"));
  QTest::keyClick(gerente->edtClave, Qt::Key_Return);
  ASSERT_TRUE(sesion.ModoGerenteActivo) << gerente->lblError->text().toStdString();
  EXPECT_TRUE(a->recModoGerenteVentaAgil->isVisible());
  EXPECT_TRUE(a->layTeclasRapidasVentaAgil->isVisible());

  Alt('D');
  ASSERT_TRUE(a->recFondoDescuentoVentaAgil->isVisible()) << Mensajes();
  EXPECT_EQ(a->lblEncabezadoDescuentoVentaAgil->text(), QStringLiteral("% Descuento Producto"));
  EXPECT_EQ(a->edtDescuentoVentaAgil->text(), QStringLiteral("0.00"));
  // What is no percentage keeps the modal open and the sale as it was.
  for (const char* texto : {"", "abc", "150", "-5"}) {
    a->edtDescuentoVentaAgil->setText(QString::fromUtf8(texto));
    QTest::mouseClick(a->spdbtnAceptarDescuentoVentaAgil, Qt::LeftButton);
    EXPECT_TRUE(a->recFondoDescuentoVentaAgil->isVisible()) << texto;
    EXPECT_EQ(a->lblMensajeDescuentoVentaAgil->text(),
              QStringLiteral("La cadena de entrada no tiene el formato correcto."))
        << texto;
    EXPECT_EQ(a->lblTotalVentaAgil->text(), QStringLiteral("$9.50 MXN")) << texto;
  }
  a->edtDescuentoVentaAgil->setText(QStringLiteral("10"));
  QTest::mouseClick(a->spdbtnAceptarDescuentoVentaAgil, Qt::LeftButton);
  EXPECT_FALSE(a->recFondoDescuentoVentaAgil->isVisible());
  EXPECT_EQ(a->Renglones().TextoDescuento(0), QStringLiteral("10% de descuento"));
  EXPECT_EQ(a->lblTotalVentaAgil->text(), QStringLiteral("$8.55 MXN"));
  EXPECT_TRUE(a->edtProductoVentaAgil->hasFocus());

  // Leaving manager mode takes the right away again.
  Alt('H');
  EXPECT_FALSE(sesion.ModoGerenteActivo);
  EXPECT_FALSE(a->recModoGerenteVentaAgil->isVisible());
  a->lblMensajeVentaAgil->clear();
  Alt('D');
  EXPECT_FALSE(a->recFondoDescuentoVentaAgil->isVisible());
  EXPECT_EQ(a->lblMensajeVentaAgil->text(),
            QStringLiteral("No cuenta con permiso para realizar esta operación"));
}

TEST_F(VentaAgilVentana, UpAndDownMoveTheSelectionThatTheLineActionsUse) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  Ingresar(QStringLiteral("7501026005947"));
  ASSERT_EQ(a->Renglones().Cantidad(), 2) << Mensajes();
  EXPECT_EQ(a->Renglones().RenglonSeleccionadoVentaAgil(), 1);
  QTest::keyClick(a->edtProductoVentaAgil, Qt::Key_Up);
  EXPECT_EQ(a->Renglones().RenglonSeleccionadoVentaAgil(), 0);
  QTest::keyClick(a->edtProductoVentaAgil, Qt::Key_Up);  // already the first
  EXPECT_EQ(a->Renglones().RenglonSeleccionadoVentaAgil(), 0);

  // The bun, selected, is the line cancelled.
  Alt('E');
  ASSERT_TRUE(a->recFondoConfirmacion->isVisible()) << Mensajes();
  QTest::mouseClick(a->spdbtnAceptarConfirmacion, Qt::LeftButton);
  ASSERT_EQ(a->Renglones().Cantidad(), 3);
  EXPECT_TRUE(a->Renglones().EsBaja(1));
  EXPECT_EQ(a->Renglones().Rectangulo(1)->objectName(),
            a->Renglones().Rectangulo(0)->objectName().replace(QStringLiteral("recContainer"),
                                                               QStringLiteral("recContainerBaja")));
  EXPECT_EQ(a->lblTotalVentaAgil->text(), QStringLiteral("$24.36 MXN"));
  QTest::keyClick(a->edtProductoVentaAgil, Qt::Key_Down);
  EXPECT_EQ(a->Renglones().RenglonSeleccionadoVentaAgil(), 2);
  QTest::keyClick(a->edtProductoVentaAgil, Qt::Key_Down);  // already the last
  EXPECT_EQ(a->Renglones().RenglonSeleccionadoVentaAgil(), 2);
}

TEST_F(VentaAgilVentana, AltSListsTheSelectedLinesPromotionsAndAltXChecksAPrice) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("3*CERV-355"));
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(a->Renglones().Cantidad(), 2) << Mensajes();
  const QString total = a->lblTotalVentaAgil->text();

  auto* modal = ventana->findChild<QFrame*>(QStringLiteral("recMostrarPromociones"));
  auto* grid = ventana->findChild<QTableWidget*>(QStringLiteral("strgrdPromocionesActivas"));
  ASSERT_NE(modal, nullptr);
  ASSERT_NE(grid, nullptr);
  // The bun, selected, has none in force; the beers' applied one is listed.
  Alt('S');
  EXPECT_FALSE(modal->isVisible());
  EXPECT_TRUE(
      avisos->mensajes.contains(QStringLiteral("El producto seleccionado no cuenta con promociones activas")))
      << Mensajes();
  QTest::keyClick(a->edtProductoVentaAgil, Qt::Key_Up);
  Alt('S');
  ASSERT_TRUE(modal->isVisible()) << Mensajes();
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("3 Cervezas por $50"));
  EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("1"));
  QTest::mouseClick(ventana->findChild<QPushButton*>(QStringLiteral("spdbtnAceptarPromocionActiva")),
                    Qt::LeftButton);
  EXPECT_FALSE(modal->isVisible());
  EXPECT_EQ(a->lblTotalVentaAgil->text(), total);

  // The price check: a known code, then one that is no product; the sale stays as it was.
  a->edtProductoVentaAgil->setFocus();
  Alt('X');
  ASSERT_TRUE(a->recFondoConsultarPrecioProducto->isVisible());
  EXPECT_TRUE(a->edtProductoPrecioProducto->hasFocus());
  QTest::keyClicks(a->edtProductoPrecioProducto, QStringLiteral("PAN-CONCHA"));
  QTest::keyClick(a->edtProductoPrecioProducto, Qt::Key_Return);
  EXPECT_EQ(a->lblPrecioProductoConsultarPrecioProducto->text(), QStringLiteral("$9.50MXN"));
  a->edtProductoPrecioProducto->clear();
  QTest::keyClicks(a->edtProductoPrecioProducto, QStringLiteral("NO-EXISTE"));
  QTest::mouseClick(a->spdbtnConsultarPrecioProducto, Qt::LeftButton);
  EXPECT_EQ(a->lblPrecioProductoConsultarPrecioProducto->text(), QStringLiteral("Producto no encontrado"));
  QTest::mouseClick(a->spdbtnCerrarConsultarPrecioProducto, Qt::LeftButton);
  EXPECT_FALSE(a->recFondoConsultarPrecioProducto->isVisible());
  EXPECT_TRUE(a->edtProductoVentaAgil->hasFocus());
  EXPECT_EQ(a->Renglones().Cantidad(), 2);
  EXPECT_EQ(a->lblTotalVentaAgil->text(), total);
}

// A scale that always weighs the same.
class BasculaFija : public TServerMethods1Client {
 public:
  explicit BasculaFija(double peso) : peso_(peso) {}
  double DamePeso() override { return peso_; }

 private:
  double peso_;
};

TEST_F(VentaAgilVentana, AltJReadsTheScaleAgainAndShowsThatWeight) {
  ui::ControlBascula& bascula = p->Bascula();
  bascula.CrearCliente = [](const DireccionBascula&, const OpcionesBascula&) {
    return std::make_unique<BasculaFija>(12);
  };
  sesion.CajaActual.UrlBascula = QStringLiteral("https://bascula:8080");
  ElegirVentaAgil();
  ASSERT_TRUE(a->layBasculaAgil->isVisible());
  // Nothing read yet: only the key's own reading can show a weight.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bascula.LecturasEnCurso() == 0; }, 20000));
  Controles(&bascula).ComprobarBascula->stop();
  ASSERT_FALSE(bascula.UltimoPeso().has_value());
  a->edtProductoVentaAgil->setText(QStringLiteral("PAN-CONCHA"));
  a->edtProductoVentaAgil->setFocus();
  Alt('J');
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return a->lblPesoBasculaAgil->text() == QStringLiteral("12.0000"); }, 20000))
      << a->lblPesoBasculaAgil->text().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bascula.LecturasEnCurso() == 0; }, 20000));
  sesion.CajaActual.UrlBascula.clear();
}

TEST_F(VentaAgilVentana, ARegisterNotMeantForTheQuickSaleKeepsTheScreen) {
  sesion.CajaActual.ParaVentaAgil = false;
  QTreeWidget* arbol = ventana->Menu().treViewMenu;
  const auto items = arbol->findItems(QStringLiteral("Venta Ágil"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(items.size(), 1);
  arbol->setCurrentItem(items.first());
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
  EXPECT_TRUE(
      avisos->mensajes.contains(QStringLiteral("La caja seleccionada no está configurada para venta ágil.")))
      << Mensajes();
}

}  // namespace

namespace {

TEST_F(VentaAgilVentana, TheSalesRemarksAreStoredAndTheProductRemarksGoToTheNextLine) {
  ElegirVentaAgil();
  auto* observaciones = ventana->CapaFlotante()->findChild<ui::ObservacionesEncabezado*>();
  ASSERT_NE(observaciones, nullptr);
  Controles(observaciones)
      .memObservacionesVentaEncabezado->setPlainText(QStringLiteral("del ticket de la página de venta"));
  Ingresar(QStringLiteral("PAN-CONCHA"));
  const int idPedido = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();

  Alt('O');
  ASSERT_TRUE(observaciones->isVisible());
  EXPECT_EQ(Controles(observaciones).Label10->text(), QStringLiteral("Observaciones"));
  EXPECT_EQ(observaciones->Texto(), QString());  // never the sale page's remarks
  Controles(observaciones)
      .memObservacionesVentaEncabezado->setPlainText(QStringLiteral("Entregar en bodega"));
  QTest::mouseClick(Controles(observaciones).tspeedbuttonGuardarModificarObservaciones, Qt::LeftButton);
  EXPECT_FALSE(observaciones->isVisible());
  EXPECT_EQ(Valor("SELECT ObservacionesPedido AS v FROM IdsPedidos WHERE ID = :PId", idPedido),
            QStringLiteral("Entregar en bodega"));
  EXPECT_EQ(observaciones->Texto(), QStringLiteral("del ticket de la página de venta"));
  EXPECT_TRUE(a->layTeclasRapidasVentaAgil->isVisible());

  Alt('U');
  ASSERT_TRUE(observaciones->isVisible());
  EXPECT_EQ(Controles(observaciones).Label10->text(), QStringLiteral("Observaciones Producto"));
  Controles(observaciones).memObservacionesVentaEncabezado->setPlainText(QStringLiteral("sin azúcar"));
  QTest::mouseClick(Controles(observaciones).tspeedbuttonGuardarModificarObservaciones, Qt::LeftButton);
  Ingresar(QStringLiteral("PAN-CONCHA"));
  // Another remark: a line of its own, showing it.
  ASSERT_EQ(a->Renglones().Cantidad(), 2) << Mensajes();
  const QList<QLabel*> remarks = a->Renglones().Rectangulo(1)->findChildren<QLabel*>();
  const bool mostrada = std::any_of(remarks.begin(), remarks.end(), [](QLabel* l) {
    return l->objectName().startsWith(QStringLiteral("lblObservaciones")) && l->text() == u"sin azúcar";
  });
  EXPECT_TRUE(mostrada);
}

}  // namespace

namespace {

TEST_F(VentaAgilVentana, TheCustomerChangesOnlyWithNoSaleOpenAndBringsItsCurrency) {
  ElegirVentaAgil();
  auto* clientes = ventana->CapaFlotante()->findChild<ui::SeleccionClientes*>();
  ASSERT_NE(clientes, nullptr);
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(a->Renglones().Cantidad(), 1) << Mensajes();
  Alt('Z');
  EXPECT_FALSE(clientes->isVisible());  // a sale is open

  Alt('C');
  ASSERT_TRUE(a->recFondoConfirmacion->isVisible());
  EXPECT_EQ(a->lblConfirmacionModalConfirmacion->text(),
            QStringLiteral("¿Está seguro que desea cancelar la venta?"));
  QTest::mouseClick(a->spdbtnAceptarConfirmacion, Qt::LeftButton);
  EXPECT_TRUE(a->lblVentaCancelada->isVisible());
  EXPECT_TRUE(a->recPagarVentaAgil->isHidden());

  Alt('Z');
  ASSERT_TRUE(clientes->isVisible());
  Controles(clientes).edtNumeroCliente->setText(QStringLiteral("0004"));
  QTest::mouseClick(Controles(clientes).spdbtnConsultaClientesFiltro, Qt::LeftButton);
  ASSERT_GE(Controles(clientes).strgrdClientes->rowCount(), 1);
  Controles(clientes).strgrdClientes->selectRow(0);
  QTest::mouseClick(Controles(clientes).spdbtnAceptarClienteLista, Qt::LeftButton);
  EXPECT_FALSE(clientes->isVisible());
  EXPECT_EQ(a->lblClienteVentaAgil->text(), QStringLiteral("Importadora del Norte"));
  EXPECT_TRUE(a->layTipoCambioClienteAgil->isVisible());
  EXPECT_EQ(a->lblMonedaTipoCambioClienteAgil->text(), QStringLiteral("USD"));
  EXPECT_EQ(a->edtTIpoCambioClienteAgil->text(), QStringLiteral("17.50"));
  EXPECT_EQ(a->Renglones().Cantidad(), 0);  // a new sale
  EXPECT_FALSE(a->lblVentaCancelada->isVisible());
  EXPECT_TRUE(a->layTeclasRapidasVentaAgil->isVisible());
  // The sale page keeps its own customer.
  EXPECT_NE(Controles(p).edtRazonSocialCliente->text(), QStringLiteral("Importadora del Norte"));
}

}  // namespace

namespace {

class VentaAgilAbierta : public VentaAgilVentana {
 protected:
  void ElegirClienteNumero(const QString& numero) {
    auto* clientes = ventana->CapaFlotante()->findChild<ui::SeleccionClientes*>();
    ASSERT_NE(clientes, nullptr);
    Alt('Z');
    ASSERT_TRUE(clientes->isVisible()) << Mensajes();
    Controles(clientes).edtNumeroCliente->setText(numero);
    QTest::mouseClick(Controles(clientes).spdbtnConsultaClientesFiltro, Qt::LeftButton);
    ASSERT_GE(Controles(clientes).strgrdClientes->rowCount(), 1);
    Controles(clientes).strgrdClientes->selectRow(0);
    QTest::mouseClick(Controles(clientes).spdbtnAceptarClienteLista, Qt::LeftButton);
    ASSERT_FALSE(clientes->isVisible());
  }
  void Consultar(QDate inicio, QDate fin) {
    a->deFechaInicialVentasAgil->setDate(inicio);
    a->deFechaFinalVentasAgil->setDate(fin);
    QTest::mouseClick(a->spdbtnConsultarModalVentasAgil, Qt::LeftButton);
  }
};

TEST_F(VentaAgilAbierta, AHeldSaleOfAnotherCustomerComesBackWithItsStoredRateAndItsLinesTotals) {
  ElegirVentaAgil();
  // A dollar customer's sale, held; the screen goes back to the public.
  ElegirClienteNumero(QStringLiteral("0004"));
  Ingresar(QStringLiteral("2*PAN-CONCHA"));
  ASSERT_EQ(a->Renglones().Cantidad(), 1) << Mensajes();
  const QString totalDolares = a->lblTotalVentaAgil->text();
  const int idPedido = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  Alt('N');
  ASSERT_EQ(a->Renglones().Cantidad(), 0);
  ElegirClienteNumero(QStringLiteral("0001"));
  ASSERT_EQ(a->lblClienteVentaAgil->text(), QStringLiteral("PÚBLICO EN GENERAL"));
  // The order keeps the rate it was rung up with; a stale header total is
  // not what the screen shows.
  Bd().Preparar("UPDATE IdsPedidos SET ValorTipoCambio = :PValor, ImporteTotal = :PTotal WHERE ID = :PId")
      .Enlazar(":PValor", 18.25)
      .Enlazar(":PTotal", 999.0)
      .Enlazar(":PId", idPedido)
      .Ejecutar();

  Alt('V');
  ASSERT_TRUE(a->recFondoVentasAgil->isVisible());
  EXPECT_FALSE(a->layTeclasRapidasVentaAgil->isVisible());
  // Dates the wrong way round list nothing.
  Consultar(QDate(2026, 12, 15), QDate(2026, 12, 14));
  EXPECT_TRUE(
      avisos->mensajes.contains(QStringLiteral("La fecha inicial no puede ser mayour a la fecha final")));
  EXPECT_EQ(a->strgrdVentasAbiertasAgil->rowCount(), 0);
  Consultar(QDate(2026, 12, 13), QDate(2026, 12, 13));
  EXPECT_EQ(a->strgrdVentasAbiertasAgil->rowCount(), 0);
  EXPECT_TRUE(a->lblMensajeRegistrosVentasAgil->isVisible());
  // Accepting with no row chosen keeps the modal.
  QTest::mouseClick(a->spdbtnAceptarModalVentasAgil, Qt::LeftButton);
  EXPECT_TRUE(avisos->mensajes.contains(QStringLiteral("Seleccione un registro del grid")));
  EXPECT_TRUE(a->recFondoVentasAgil->isVisible());

  Consultar(QDate(2026, 12, 14), QDate(2026, 12, 14));
  ASSERT_EQ(a->strgrdVentasAbiertasAgil->rowCount(), 1) << Mensajes();
  EXPECT_FALSE(a->lblMensajeRegistrosVentasAgil->isVisible());
  EXPECT_EQ(a->strgrdVentasAbiertasAgil->item(0, 3)->text(), QStringLiteral("ABIERTO"));
  EXPECT_EQ(a->strgrdVentasAbiertasAgil->item(0, 6)->text(), QStringLiteral("14/12/2026"));
  EXPECT_EQ(a->strgrdVentasAbiertasAgil->item(0, 7)->text(), QString::number(idPedido));
  a->strgrdVentasAbiertasAgil->selectRow(0);
  QTest::mouseClick(a->spdbtnAceptarModalVentasAgil, Qt::LeftButton);
  ASSERT_FALSE(a->recFondoVentasAgil->isVisible()) << Mensajes();
  EXPECT_TRUE(a->layTeclasRapidasVentaAgil->isVisible());
  EXPECT_TRUE(a->edtProductoVentaAgil->hasFocus());

  EXPECT_EQ(a->lblClienteVentaAgil->text(), QStringLiteral("Importadora del Norte"));
  ASSERT_TRUE(a->layTipoCambioClienteAgil->isVisible());
  EXPECT_EQ(a->edtTIpoCambioClienteAgil->text(), QStringLiteral("18.25"));
  EXPECT_FALSE(a->recModificarTipoCambioClienteAgil->isVisible());
  ASSERT_EQ(a->Renglones().Cantidad(), 1);
  EXPECT_EQ(a->lblCantidadTotalVentaAgil->text(), QStringLiteral("2.00"));
  EXPECT_EQ(a->Venta().Pedido().IdPedido, idPedido);
  EXPECT_NE(a->Venta().Pedido().ImporteTotal, 999);
  EXPECT_TRUE(a->recPagarVentaAgil->isVisible());
  EXPECT_EQ(a->lblTotalVentaAgil->text(), totalDolares);
}

}  // namespace

namespace {

TEST_F(VentaAgilVentana, ALayeredProductGoesThroughTheLayersModalAndTakesItsStock) {
  // The soap sold by layers: one layer with 24.5 in stock.
  Bd().Preparar("UPDATE IdsArticulos SET Existencia = :PControl WHERE CIDProducto = :PId")
      .Enlazar("PControl", 8)
      .Enlazar("PId", 103)
      .Ejecutar();
  auto stock = [this] {
    bd::Sentencia s = Bd().Preparar(
        "SELECT Existencia FROM IdsExistenciaCapas WHERE IdProductoCapa = :PId AND IdAlmacen = 1");
    s.Enlazar("PId", 1);
    return s.Siguiente() ? s.Real("Existencia") : -999;
  };
  ElegirVentaAgil();
  auto* modal = ventana->findChild<ui::RecCapasCaracteristicas*>(QStringLiteral("recCapasCaracteristicas"));
  ASSERT_NE(modal, nullptr);

  // Cancelled: nothing added, no folio used.
  Ingresar(QStringLiteral("7501026005947"));
  ASSERT_TRUE(modal->isVisible()) << Mensajes();
  EXPECT_FALSE(a->layTeclasRapidasVentaAgil->isVisible());
  QTest::mouseClick(Controles(modal).spdbtnCancelarSeleccion, Qt::LeftButton);
  EXPECT_FALSE(modal->isVisible());
  EXPECT_EQ(a->Renglones().Cantidad(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) AS v FROM IdsPedidos"), QStringLiteral("0"));
  EXPECT_TRUE(a->layTeclasRapidasVentaAgil->isVisible());
  // The code stays for another Enter.
  EXPECT_EQ(a->edtProductoVentaAgil->text(), QStringLiteral("7501026005947"));

  QTest::keyClick(a->edtProductoVentaAgil, Qt::Key_Return);
  ASSERT_TRUE(modal->isVisible()) << Mensajes();
  ASSERT_EQ(Controles(modal).strgrdCapas->rowCount(), 1);
  // No quantity taken keeps the modal and the sale empty.
  QTest::mouseClick(Controles(modal).spdbtnAceptarSeleccion, Qt::LeftButton);
  EXPECT_TRUE(modal->isVisible());
  EXPECT_EQ(a->Renglones().Cantidad(), 0);

  Controles(modal).strgrdCapas->item(0, 11)->setText(QStringLiteral("2"));
  QTest::mouseClick(Controles(modal).spdbtnAceptarSeleccion, Qt::LeftButton);
  EXPECT_FALSE(modal->isVisible());
  ASSERT_EQ(a->Renglones().Cantidad(), 1) << Mensajes();
  EXPECT_EQ(a->lblCantidadTotalVentaAgil->text(), QStringLiteral("2.00"));
  EXPECT_EQ(a->Venta().Detalle().at(0).Linea.IdProdCapa, 1);
  EXPECT_DOUBLE_EQ(stock(), 22.5);
  EXPECT_TRUE(a->edtProductoVentaAgil->text().isEmpty());
  EXPECT_TRUE(a->edtProductoVentaAgil->hasFocus());
  EXPECT_TRUE(a->layTeclasRapidasVentaAgil->isVisible());
  const int idPedido = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  EXPECT_EQ(Valor("SELECT COUNT(*) AS v FROM IdsPedidosDetalle WHERE IDPEd = :PId", idPedido),
            QStringLiteral("1"));
}

}  // namespace

namespace {

TEST_F(VentaAgilAbierta, TheRateEditRefusesWhatIsNoRateAndLogsTheOldAndNewValue) {
  ElegirVentaAgil();
  ElegirClienteNumero(QStringLiteral("0004"));
  ASSERT_TRUE(a->recModificarTipoCambioClienteAgil->isVisible());
  ASSERT_EQ(a->edtTIpoCambioClienteAgil->text(), QStringLiteral("17.50"));
  EXPECT_TRUE(a->edtTIpoCambioClienteAgil->isReadOnly());

  QTest::mouseClick(a->spdbtnEditarTipoCambioClienteAgil, Qt::LeftButton);
  EXPECT_FALSE(a->edtTIpoCambioClienteAgil->isReadOnly());
  struct Rechazo {
    const char* texto;
    const char* mensaje;
  };
  for (const Rechazo& r : {Rechazo{"abc", "Favor de ingresar un valor válido!"},
                           Rechazo{"0", "Favor de ingresar una cantidad mayr a 0!"},
                           Rechazo{"-2", "Favor de ingresar una cantidad mayr a 0!"}}) {
    a->edtTIpoCambioClienteAgil->setText(QString::fromUtf8(r.texto));
    QTest::mouseClick(a->spdbtnEditarTipoCambioClienteAgil, Qt::LeftButton);
    EXPECT_EQ(a->lblMensajeVentaAgil->text(), QString::fromUtf8(r.mensaje)) << r.texto;
    EXPECT_EQ(a->edtTIpoCambioClienteAgil->text(), QStringLiteral("17.50")) << r.texto;
    EXPECT_FALSE(a->edtTIpoCambioClienteAgil->isReadOnly()) << r.texto;
  }

  a->edtTIpoCambioClienteAgil->setText(QStringLiteral("18.1"));
  QTest::mouseClick(a->spdbtnEditarTipoCambioClienteAgil, Qt::LeftButton);
  EXPECT_TRUE(a->edtTIpoCambioClienteAgil->isReadOnly());
  EXPECT_EQ(a->edtTIpoCambioClienteAgil->text(), QStringLiteral("18.10"));
  EXPECT_TRUE(a->edtProductoVentaAgil->hasFocus());
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogOperaciones))
                  .contains(QStringLiteral(
                      "Se modificó el tipo de cambio USD en pantalla Venta Ágil de 17.5 a 18.1")));
  // The next order is stored with the new rate.
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(a->Renglones().Cantidad(), 1) << Mensajes();
  EXPECT_EQ(Valor("SELECT ValorTipoCambio AS v FROM IdsPedidos ORDER BY ID DESC LIMIT 1"),
            QStringLiteral("18.1"));
}

}  // namespace

namespace {

TEST_F(VentaAgilVentana, TheCashModalOpenedHereGivesTheFocusBackToThisPage) {
  ElegirVentaAgil();
  auto* efectivo = ventana->findChild<ui::recDepositos*>(QStringLiteral("recDepositos"));
  ASSERT_NE(efectivo, nullptr);
  Alt('M');
  ASSERT_TRUE(efectivo->isVisible()) << Mensajes();
  efectivo->spdbtnCancelarDeposito->click();
  EXPECT_FALSE(efectivo->isVisible());
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::VentaAgil);
  EXPECT_TRUE(a->edtProductoVentaAgil->hasFocus());
  Ingresar(QStringLiteral("PAN-CONCHA"));
  EXPECT_EQ(a->Renglones().Cantidad(), 1) << Mensajes();
}

// A deposit made from the quick sale of a dollar customer: with no rate
// for today the rate capture opens for the customer; with one, the key pad
// is back and the product edit has the focus.
TEST_F(VentaAgilAbierta, AfterADepositADollarCustomerWithoutTodaysRateIsAskedForIt) {
  ElegirVentaAgil();
  ElegirClienteNumero(QStringLiteral("0004"));
  ASSERT_EQ(a->lblMonedaTipoCambioClienteAgil->text(), QStringLiteral("USD"));
  auto* efectivo = ventana->findChild<ui::recDepositos*>(QStringLiteral("recDepositos"));
  auto* captura = ventana->findChild<QWidget*>(QStringLiteral("RecValorTipoCambio"));
  ASSERT_TRUE(efectivo && captura);
  const struct { bool conTipoCambio; } casos[] = {{true}, {false}};
  for (const auto& c : casos) {
    if (!c.conTipoCambio) Bd().Ejecutar("DELETE FROM IdsTiposCambio");
    Alt('M');
    ASSERT_TRUE(efectivo->isVisible()) << Mensajes();
    ASSERT_TRUE(efectivo->chbxDeposito->hasFocus());
    QTest::keyClick(efectivo->chbxDeposito, Qt::Key_Return);
    ASSERT_TRUE(efectivo->cbConcepto->hasFocus());
    QTest::keyClick(efectivo->cbConcepto, Qt::Key_Down);
    QTest::keyClick(efectivo->cbConcepto, Qt::Key_Tab);
    ASSERT_TRUE(efectivo->edtImporteDeposito->hasFocus());
    QTest::keyClicks(efectivo->edtImporteDeposito, QStringLiteral("10"));
    QTest::keyClick(efectivo->edtImporteDeposito, Qt::Key_Return);
    ASSERT_FALSE(efectivo->isVisible()) << efectivo->lblErrorDeposito->text().toStdString();
    EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::VentaAgil);
    if (c.conTipoCambio) {
      EXPECT_FALSE(captura->isVisible());
      EXPECT_TRUE(a->layTeclasRapidasVentaAgil->isVisible());
      EXPECT_TRUE(a->edtProductoVentaAgil->hasFocus());
    } else {
      ASSERT_TRUE(captura->isVisible());
      EXPECT_EQ(ventana->findChild<QLabel*>(QStringLiteral("lblTituloTipoCambio"))->text(),
                QStringLiteral("Cliente"));
      EXPECT_EQ(ventana->findChild<QLabel*>(QStringLiteral("lblClaveMonedaTipoCambio"))->text(),
                QStringLiteral("USD"));
    }
  }
}

}  // namespace

namespace {

// Milk is stocked by the bale of 12 boxes and sold by the box.
TEST_F(VentaAgilVentana, TheUnitPickerOffersTheBaseUnitAndItsConversionsAndFollowsTheRight) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("LECHE-1L"));
  ASSERT_TRUE(a->layUnidadMedidaProductoAgil->isVisible()) << Mensajes();
  QStringList unidades;
  for (int i = 0; i < a->cbUnidadMedidaProductoAgil->count(); ++i)
    unidades.append(a->cbUnidadMedidaProductoAgil->itemText(i));
  EXPECT_EQ(unidades, (QStringList{QStringLiteral("FARDO DE 12 CAJAS"), QStringLiteral("CAJA SUELTA")}));
  EXPECT_EQ(a->cbUnidadMedidaProductoAgil->currentIndex(), 1);
  EXPECT_EQ(a->lblUnidadMedidaProductoAgil->text(), QStringLiteral("CAJA"));
  EXPECT_TRUE(a->cbUnidadMedidaProductoAgil->isEnabled());
  EXPECT_EQ(a->Renglones().Cantidad(), 0);

  // The second Enter sells in the unit chosen.
  QTest::keyClick(a->edtProductoVentaAgil, Qt::Key_Return);
  ASSERT_EQ(a->Renglones().Cantidad(), 1) << Mensajes();
  EXPECT_EQ(a->Venta().Detalle().at(0).Linea.ClaveUnidad, QStringLiteral("CAJA"));
  EXPECT_FALSE(a->layUnidadMedidaProductoAgil->isVisible());

  // A seller who captures in the sale unit cannot choose another.
  Bd().Preparar(
          "INSERT INTO IdsPermisosOperacion (IdUsuario, Nombre, TienePermiso) VALUES (:PId, :PNombre, 1)")
      .Enlazar("PId", sesion.CajaActual.IdUsuarioVendedor)
      .Enlazar("PNombre", QStringLiteral("Capturar productos con Unidad de Venta"))
      .Ejecutar();
  Ingresar(QStringLiteral("LECHE-1L"));
  ASSERT_TRUE(a->layUnidadMedidaProductoAgil->isVisible()) << Mensajes();
  EXPECT_FALSE(a->cbUnidadMedidaProductoAgil->isEnabled());
  EXPECT_EQ(a->cbUnidadMedidaProductoAgil->currentText(), QStringLiteral("CAJA SUELTA"));
}

// A 1366x768 screen: the payment module opens beside the sale, inside it.
TEST_F(VentaAgilVentana, ThePaymentModuleFitsA1366By768Screen) {
  ventana->resize(1366, 768);
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(a->Renglones().Cantidad(), 1) << Mensajes();
  Alt('A');
  ui::ModalPagoVentaAgil& m = a->ModuloPago();
  ASSERT_TRUE(m.isVisible()) << Mensajes();
  QCoreApplication::processEvents();
  EXPECT_EQ(ventana->width(), 1366);
  EXPECT_LE(ventana->minimumSizeHint().width(), 1366);
  EXPECT_LE(ventana->minimumSizeHint().height(), 768);
  QList<QWidget*> controles = {m.cbMonedasModuloPago, m.edtPagoEfectivoAgil, m.lblTotalRestaMonedaCliente,
                               m.lblTotalCapturadoMonedaCliente, a->lblTotalVentaAgil};
  for (const char* nombre : {"edtFormaPago2", "edtReferencia2"}) {
    auto* edit = m.findChild<QLineEdit*>(QLatin1String(nombre));
    ASSERT_NE(edit, nullptr) << nombre;
    controles.append(edit);
  }
  const QRect pantalla(0, 0, 1366, 768);
  for (QWidget* w : controles) {
    const QRect donde(w->mapTo(ventana.get(), QPoint(0, 0)), w->size());
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(pantalla.contains(donde)) << w->objectName().toStdString() << " at " << donde.x() << ","
                                          << donde.y() << " " << donde.width() << "x" << donde.height();
  }
}

}  // namespace
