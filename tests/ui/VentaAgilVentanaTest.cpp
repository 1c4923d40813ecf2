// The quick sale through the real window: the quick-sale cashier of the fake
// back office, its register saved, the page reached from the side menu.

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <optional>

#include "ControlesCaja.h"
#include "ControlesPagoAgil.h"
#include "ControlesVenta.h"
#include "ControlesVentaAgil.h"
#include "LineasVenta.h"
#include "RecorridoFoco.h"
#include "TecladoX.h"
#include "VentaPrueba.h"
#include "core/AvisoInicioSesion.h"
#include "core/Logs.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PanelEnvioVentas.h"
#include "payment/ui/RecValorTipoCambio.h"
#include "register/ui/efectivo/recDepositos.h"
#include "register/ui/tbItemCorteCaja.h"
#include "sale/ui/ConsultaVentasPantalla.h"
#include "sale/ui/ControlBascula.h"
#include "sale/ui/EnvioVentasPantalla.h"
#include "sale/ui/ModalPagoVentaAgil.h"
#include "sale/ui/ObservacionesEncabezado.h"
#include "sale/ui/RecCapasCaracteristicas.h"
#include "sale/ui/RenglonesVentaAgil.h"
#include "sale/ui/SeleccionClientes.h"
#include "sale/ui/tbiVentaAgil.h"
#include "sale/ui/trectBusquedaArticulo.h"
#include "support/TextoPdf.h"
#include "ui/ControlesPantallas.h"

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
    ctl.emplace(a);
    a->EstablecerReloj([] { return QDateTime(QDate(2026, 12, 14), QTime(12, 0)); });
  }
  void ElegirVentaAgil() {
    QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
    const auto items = arbol->findItems(QStringLiteral("Venta Ágil"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1);
    arbol->clearSelection();
    arbol->setCurrentItem(nullptr);
    arbol->setCurrentItem(items.first());
    ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::VentaAgil) << Mensajes();
  }
  void Ingresar(const QString& texto) { ctl->Ingresar(texto); }
  void Alt(char letra) { ctl->Alt(letra); }
  std::string Mensajes() const {
    return (avisos->mensajes.join(u'\n') + u'|' + ctl->lblMensajeVentaAgil->text()).toStdString();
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

  ui::RenglonesVentaAgil& Renglones() { return *ctl->LayContProductos; }

  // Alt+T, the paid sales of the 14th listed, the only one printed again.
  void ReimprimirLaVentaDel14() {
    Alt('T');
    ASSERT_TRUE(ctl->recFondoReimprimirTicketVentaAgil->isVisible());
    ctl->deFechaIniciaReimprimirTicketVentaAgil->setDate(QDate(2026, 12, 14));
    ctl->deFechaFinReimprimirTicketVentaAgil->setDate(QDate(2026, 12, 14));
    QTest::mouseClick(ctl->spdbtnConsultarReimprimirTicketVentaAgil, Qt::LeftButton);
    ASSERT_EQ(ctl->strgrdReimprimirTicketVentaAgil->rowCount(), 1) << Mensajes();
    ctl->strgrdReimprimirTicketVentaAgil->selectRow(0);
    QTest::mouseClick(ctl->spdbtnAceptarReimprimirTicketVentaAgil, Qt::LeftButton);
  }

  // A sale of one line from the entry typed, its payment module opened with
  // Alt+A; the order's id, or 0 after a failure.
  int VenderYAbrirModulo(const QString& entrada) {
    ElegirVentaAgil();
    Ingresar(entrada);
    EXPECT_EQ(Renglones().Cantidad(), 1) << Mensajes();
    const int idPedido = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
    Alt('A');
    EXPECT_TRUE(ctl->ModalPagoVentaAgil->isVisible()) << Mensajes();
    return ::testing::Test::HasFailure() ? 0 : idPedido;
  }

  // "Ventas Abiertas" (Alt+V) over every day since the fixture's, and
  // Enter on the sale idPedido (the messages cleared first); false when it
  // is not listed.
  bool TomarDeVentasAbiertas(int idPedido) {
    Alt('V');
    EXPECT_TRUE(ctl->recFondoVentasAgil->isVisible());
    ctl->deFechaInicialVentasAgil->setDate(QDate(2026, 12, 14));
    ctl->deFechaFinalVentasAgil->setDate(QDate::currentDate().addDays(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTableWidget* abiertas = ctl->strgrdVentasAbiertasAgil;
    int fila = -1;
    for (int i = 0; i < abiertas->rowCount(); ++i)
      if (abiertas->item(i, 7)->text().toInt() == idPedido) fila = i;
    if (fila < 0) return false;
    abiertas->setCurrentCell(fila, 0);
    abiertas->selectRow(fila);
    avisos->mensajes.clear();
    QTest::keyClick(abiertas, Qt::Key_Return);
    return true;
  }
  ui::ConsultaVentasPantalla* ConsultaPaginaVenta() const {
    return ventana->findChild<ui::ConsultaVentasPantalla*>(
        QStringLiteral("rectFondoVentasHistorialPantallaVentas"));
  }
  // A ticket of one product rung on the sale page, held with Alt+N and
  // taken up again there by keys; the order's id, or 0 after a failure.
  int RetomarEnPaginaVenta(const QString& codigo) {
    Escanear(codigo);
    EXPECT_EQ(Filas(), 1) << Mensajes();
    QTest::keyClick(ventana.get(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(pruebas::Esperar([&] { return Filas() == 0; })) << Mensajes();
    const int id = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
    ui::ConsultaVentasPantalla* consulta = ConsultaPaginaVenta();
    if (!consulta) {
      ADD_FAILURE() << "no lookup";
      return 0;
    }
    QTest::keyClick(ventana.get(), Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(pruebas::Esperar([&] { return consulta->isVisible(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), id) << Mensajes();
    return ::testing::Test::HasFailure() ? 0 : id;
  }

  ui::tbiVentaAgil* a = nullptr;
  std::optional<pruebas::ControlesVentaAgil> ctl;
};

TEST_F(VentaAgilVentana, AGroupedLineACancelledLineAndAPaymentInCardAndDollars) {
  ElegirVentaAgil();
  EXPECT_EQ(ctl->lblClienteVentaAgil->text(), QStringLiteral("PÚBLICO EN GENERAL"));

  // Soap (IVA 16 %: 24.36 a piece) three times, then once more: one line of 4.
  Ingresar(QStringLiteral("3*7501026005947"));
  Ingresar(QStringLiteral("7501026005947"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  EXPECT_EQ(ctl->lblArticulosVentaAgil->text(), QStringLiteral("1"));
  EXPECT_EQ(ctl->lblCantidadTotalVentaAgil->text(), QStringLiteral("4.00"));
  EXPECT_EQ(Renglones().TextoTotal(0), QStringLiteral("$97.44"));

  // A bun (9.50, no tax), then cancelled: its row turns red and leaves the totals.
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 2) << Mensajes();
  EXPECT_EQ(ctl->lblTotalVentaAgil->text(), QStringLiteral("$106.94 MXN"));
  Alt('E');
  ASSERT_TRUE(ctl->recFondoConfirmacion->isVisible()) << Mensajes();
  EXPECT_EQ(ctl->lblConfirmacionModalConfirmacion->text(),
            QStringLiteral("¿Está seguro desea eliminar el producto de la venta?"));
  QTest::mouseClick(ctl->spdbtnAceptarConfirmacion, Qt::LeftButton);
  EXPECT_FALSE(ctl->recFondoConfirmacion->isVisible());
  ASSERT_EQ(Renglones().Cantidad(), 3) << Mensajes();
  EXPECT_TRUE(Renglones().EsBaja(2));
  EXPECT_TRUE(Renglones().EnRojo(2));
  EXPECT_FALSE(Renglones().EnRojo(0));
  EXPECT_EQ(ctl->lblArticulosVentaAgil->text(), QStringLiteral("1"));
  EXPECT_EQ(ctl->lblTotalVentaAgil->text(), QStringLiteral("$97.44 MXN"));
  const int idPedido = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  // The register's stored folio is the next one to use.
  EXPECT_EQ(Valor("SELECT FolioVenta AS v FROM IdsPedidos ORDER BY ID DESC LIMIT 1"), QStringLiteral("2"));

  // The payment module: 50.00 by card with its reference, the rest in dollars
  // at 17.50 (2.72 USD = 47.60 MXN, 0.16 of change).
  Alt('A');
  ui::ModalPagoVentaAgil& m = *ctl->ModalPagoVentaAgil;
  ASSERT_TRUE(m.isVisible()) << Mensajes();
  const pruebas::ControlesPagoAgil c(a);
  EXPECT_FALSE(ctl->edtProductoVentaAgil->isEnabled());
  auto* tarjeta = m.findChild<QLineEdit*>(QStringLiteral("edtFormaPago2"));
  auto* referencia = m.findChild<QLineEdit*>(QStringLiteral("edtReferencia2"));
  ASSERT_NE(tarjeta, nullptr);
  ASSERT_NE(referencia, nullptr);
  EXPECT_EQ(m.findChild<QLineEdit*>(QStringLiteral("edtFormaPago1")), nullptr);  // cash is the edit above
  QTest::keyClicks(tarjeta, QStringLiteral("50"));
  QTest::keyClicks(referencia, QStringLiteral("VOUCHER-77"));
  const int usd = c.cbMonedasModuloPago->findText(QStringLiteral("USD"));
  ASSERT_GE(usd, 0);
  c.cbMonedasModuloPago->setCurrentIndex(usd);
  EXPECT_TRUE(c.layMonedaExtranjeraModuloPago->isVisible());
  c.edtPagoEfectivoAgil->setFocus();
  c.edtPagoEfectivoAgil->selectAll();
  QTest::keyClicks(c.edtPagoEfectivoAgil, QStringLiteral("2.72"));
  EXPECT_EQ(c.lblTotalCapturadoMonedaCliente->text(), QStringLiteral("$97.60"));
  QTest::keyClick(c.edtPagoEfectivoAgil, Qt::Key_Return);
  ASSERT_FALSE(m.isVisible()) << c.lblMensajeModuloPagoAgil->text().toStdString();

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
  EXPECT_TRUE(ctl->layCambioVentaAgil->isVisible());
  EXPECT_TRUE(ctl->recPagarVentaAgil->isHidden());
  EXPECT_EQ(Tickets(), 1);  // the saved settings print every sale

  // Alt+T lists the paid sale and prints it again.
  Alt('T');
  ASSERT_TRUE(ctl->recFondoReimprimirTicketVentaAgil->isVisible());
  ctl->deFechaIniciaReimprimirTicketVentaAgil->setDate(QDate(2026, 12, 14));
  ctl->deFechaFinReimprimirTicketVentaAgil->setDate(QDate(2026, 12, 14));
  QTest::mouseClick(ctl->spdbtnConsultarReimprimirTicketVentaAgil, Qt::LeftButton);
  ASSERT_EQ(ctl->strgrdReimprimirTicketVentaAgil->rowCount(), 1) << Mensajes();
  EXPECT_EQ(ctl->strgrdReimprimirTicketVentaAgil->item(0, 0)->text(),
            QStringLiteral("FR2"));  // the company invoices each sale: its invoice series
  EXPECT_EQ(ctl->strgrdReimprimirTicketVentaAgil->item(0, 4)->text(), QStringLiteral("$97.44"));
  ctl->strgrdReimprimirTicketVentaAgil->selectRow(0);
  QTest::mouseClick(ctl->spdbtnAceptarReimprimirTicketVentaAgil, Qt::LeftButton);
  EXPECT_FALSE(ctl->recFondoReimprimirTicketVentaAgil->isVisible());
  EXPECT_EQ(Tickets(), 2) << Mensajes();

  // The next product opens the next folio.
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  EXPECT_EQ(Valor("SELECT FolioVenta AS v FROM IdsPedidos ORDER BY ID DESC LIMIT 1"), QStringLiteral("3"));
  EXPECT_EQ(ctl->lblTotalVentaAgil->text(), QStringLiteral("$9.50 MXN"));

  // The next customer's module holds nothing of the previous payment.
  Alt('A');
  ASSERT_TRUE(m.isVisible()) << Mensajes();
  tarjeta = m.findChild<QLineEdit*>(QStringLiteral("edtFormaPago2"));
  referencia = m.findChild<QLineEdit*>(QStringLiteral("edtReferencia2"));
  ASSERT_NE(tarjeta, nullptr);
  ASSERT_NE(referencia, nullptr);
  EXPECT_EQ(tarjeta->text(), QString());
  EXPECT_EQ(referencia->text(), QString());
  EXPECT_EQ(c.lblTotalCapturadoMonedaCliente->text(), QStringLiteral("$9.50"));
  // Paid with Enter: the cash alone, no change.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(m.isVisible()) << c.lblMensajeModuloPagoAgil->text().toStdString();
  const int segundo = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  EXPECT_EQ(Valor("SELECT group_concat(TipoPago || '|' || ImporteMovimiento || '|' || CambioVenta) AS v "
                  "FROM idsMovtosVentas WHERE TipoMovimiento <> 'C' AND IdVenta = :PId",
                  segundo),
            QStringLiteral("Efectivo|9.5|0.0"));
}

}  // namespace

namespace {

// A split payment by keys alone: Alt+A opens the module on the cash amount,
// selected, so that what is typed replaces it; Tab walks the card's amount
// and reference and comes round inside the module; "Capturado" follows each
// amount typed while "Resta" keeps the amount to pay; Enter pays the split.
TEST_F(VentaAgilVentana, ASplitPaymentIsTakenByKeysAlone) {
  const int idPedido = VenderYAbrirModulo(QStringLiteral("2*PAN-CONCHA"));
  ASSERT_GT(idPedido, 0);
  ui::ModalPagoVentaAgil& m = *ctl->ModalPagoVentaAgil;
  const pruebas::ControlesPagoAgil c(a);
  auto* tarjeta = m.findChild<QLineEdit*>(QStringLiteral("edtFormaPago2"));
  auto* referencia = m.findChild<QLineEdit*>(QStringLiteral("edtReferencia2"));
  ASSERT_NE(tarjeta, nullptr);
  ASSERT_NE(referencia, nullptr);
  QCoreApplication::processEvents();  // the panels built on opening show, as before a first key
  ASSERT_EQ(QApplication::focusWidget(), c.edtPagoEfectivoAgil);
  EXPECT_EQ(c.edtPagoEfectivoAgil->selectedText(), c.edtPagoEfectivoAgil->text());
  const struct {
    QLineEdit* campo;
    const char* tecleado;
    const char* capturado;
  } pasos[] = {
      {c.edtPagoEfectivoAgil, "10", "$10.00"},
      {tarjeta, "9", "$19.00"},
      {referencia, "VOUCHER-1", "$19.00"},
  };
  for (const auto& paso : pasos) {
    SCOPED_TRACE(paso.tecleado);
    ASSERT_EQ(QApplication::focusWidget(), paso.campo)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(paso.tecleado));
    EXPECT_EQ(c.lblTotalCapturadoMonedaCliente->text(), QString::fromUtf8(paso.capturado));
    EXPECT_EQ(c.lblTotalRestaMonedaCliente->text(), QStringLiteral("$19.00"));
    pruebas::Tab();
  }
  // Round the module, never out of it.
  EXPECT_TRUE(m.isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(m.isVisible()) << c.lblMensajeModuloPagoAgil->text().toStdString();
  EXPECT_EQ(
      Valor(
          "SELECT group_concat(TipoPago || '|' || ImporteMovimiento || '|' || ReferenciaFormaPago, ';') AS v "
          "FROM (SELECT * FROM idsMovtosVentas WHERE TipoMovimiento <> 'C' AND IdVenta = :PId "
          "ORDER BY ImporteMovimiento)",
          idPedido),
      QStringLiteral("Tarjeta de crédito|9.0|VOUCHER-1;Efectivo|10.0|"));
}

// Paid short: the module stays on the sale and says what remains; nothing
// is printed, no change shown, nothing stored as paid. Left and opened again
// it asks for the same. The next Enter pays the rest: one ticket with both
// payments and the change, and the sale paid with nothing owed.
TEST_F(VentaAgilVentana, AShortPaymentKeepsTheModuleOnWhatRemainsAndTheNextEnterPaysIt) {
  const int idPedido = VenderYAbrirModulo(QStringLiteral("PAN-CONCHA"));
  ASSERT_GT(idPedido, 0);
  ui::ModalPagoVentaAgil& m = *ctl->ModalPagoVentaAgil;
  const pruebas::ControlesPagoAgil c(a);
  const auto estado = [&] {
    return Valor("SELECT IdEstatus || '|' || Saldo AS v FROM IdsPedidos WHERE ID = :PId", idPedido);
  };
  const auto cantidadSeleccionada = [&] {
    EXPECT_EQ(QApplication::focusWidget(), c.edtPagoEfectivoAgil);
    EXPECT_EQ(c.edtPagoEfectivoAgil->selectedText(), c.edtPagoEfectivoAgil->text());
  };
  QCoreApplication::processEvents();
  cantidadSeleccionada();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

  ASSERT_TRUE(m.isVisible()) << Mensajes();
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez == 0 ? "after the short payment" : "opened again");
    EXPECT_EQ(c.lblTotalRestaMonedaCliente->text(), QStringLiteral("$8.50"));
    EXPECT_EQ(c.lblTotalCapturadoMonedaCliente->text(), QStringLiteral("$8.50"));
    EXPECT_EQ(c.edtPagoEfectivoAgil->text(), QStringLiteral("8.50"));
    EXPECT_FALSE(c.lblMensajeModuloPagoAgil->isVisible());
    EXPECT_FALSE(ctl->layCambioVentaAgil->isVisible());
    EXPECT_EQ(Tickets(), 0);
    EXPECT_EQ(estado(), QStringLiteral("1|8.5"));
    cantidadSeleccionada();
    if (vez == 0) {
      // The page says it too, until the next action.
      EXPECT_EQ(ctl->lblMensajeVentaAgil->text(), QStringLiteral("Resta $8.50 MXN"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      ASSERT_FALSE(m.isVisible());
      EXPECT_EQ(ctl->lblMensajeVentaAgil->text(), QStringLiteral("Resta $8.50 MXN"));
      Alt('A');
      ASSERT_TRUE(m.isVisible()) << Mensajes();
      QCoreApplication::processEvents();
    }
  }

  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(m.isVisible()) << c.lblMensajeModuloPagoAgil->text().toStdString();
  EXPECT_EQ(estado(), QStringLiteral("2|0.0"));
  EXPECT_EQ(ctl->lblMensajeVentaAgil->text(), QString());
  EXPECT_TRUE(ctl->layCambioVentaAgil->isVisible());
  EXPECT_EQ(Valor("SELECT group_concat(TipoMovimiento || '|' || ImporteMovimiento || '|' || "
                  "COALESCE(CambioVenta, '-'), ';') AS v FROM (SELECT * FROM idsMovtosVentas WHERE "
                  "IdVenta = :PId ORDER BY IdMovtoVenta)",
                  idPedido),
            QStringLiteral("C|9.5|-;A|1.0|0.0;A|10.0|1.5"));
  ASSERT_EQ(Tickets(), 1) << Mensajes();
  QDir tickets(carpeta.Ruta() + QStringLiteral("/Tickets"));
  const QString ticket =
      pruebas::TextoPdf(tickets.filePath(tickets.entryList({QStringLiteral("*.pdf")}, QDir::Files).first()));
  EXPECT_TRUE(ticket.contains(QStringLiteral("Efectivo$11.00"))) << ticket.toStdString();
  EXPECT_TRUE(ticket.contains(QStringLiteral("TotalCambio$1.50"))) << ticket.toStdString();
}

// The quick-sale cashier takes the cut of "Caja Ágil" from the side menu
// while a sale still owes: the shop grants it through the register's first
// user, this one.
TEST_F(VentaAgilVentana, TheQuickSaleCashierCutsTheRegisterWhileASaleOwes) {
  ASSERT_GT(VenderYAbrirModulo(QStringLiteral("PAN-CONCHA")), 0);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(ctl->lblMensajeVentaAgil->text(), QStringLiteral("Resta $8.50 MXN")) << Mensajes();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Corte de Caja"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::CorteCaja) << Mensajes();
  auto* corte = ventana->findChild<ui::tbItemCorteCaja*>(QStringLiteral("tbItemCorteCaja"));
  ASSERT_NE(corte, nullptr);
  QTest::mouseClick(Controles(corte).spdbtnConfirmaCorteDeCaja, Qt::LeftButton);
  ASSERT_TRUE(Controles(corte).recEfectivoEntregado->isVisible()) << Mensajes();
  QTest::keyClicks(Controles(corte).edtEfectivoEntregado, QStringLiteral("1"));
  avisos->mensajes.clear();
  QTest::keyClick(Controles(corte).edtEfectivoEntregado, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([this] { return ventana->trabajos().EnCurso() == 0; }, 60000));
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Corte realizado correctamente!")});
  EXPECT_EQ(Valor("SELECT group_concat(IdCaja) AS v FROM IdsCortesEncabezado"), QStringLiteral("6"));
}

// A quick sale is stored as it is rung: the log-out leaves one paid in part
// open with its line and its payment, owing the rest, and the login page
// names it with its register.
TEST_F(VentaAgilVentana, ALogOutLeavesAQuickSalePaidInPartAsItIsStored) {
  const int idPedido = VenderYAbrirModulo(QStringLiteral("PAN-CONCHA"));
  ASSERT_GT(idPedido, 0);
  QCoreApplication::processEvents();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_FALSE(ctl->ModalPagoVentaAgil->isVisible());
  const auto guardada = [&] {
    return Valor(
        "SELECT IdEstatus || '|' || Saldo || '|' || (SELECT COUNT(*) FROM IdsPedidosDetalle WHERE IDPEd = "
        ":PId) || '|' || (SELECT group_concat(TipoMovimiento || ImporteMovimiento) FROM idsMovtosVentas "
        "WHERE IdVenta = :PId) AS v FROM IdsPedidos WHERE ID = :PId",
        idPedido);
  };
  ASSERT_EQ(guardada(), QStringLiteral("1|8.5|1|C9.5,A1.0")) << Mensajes();

  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Login) << Mensajes();
  EXPECT_EQ(guardada(), QStringLiteral("1|8.5|1|C9.5,A1.0"));
  EXPECT_EQ(Valor("SELECT COUNT(*) AS v FROM IdsPedidos"), QStringLiteral("1"));
  EXPECT_EQ(
      Controles(ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
          .lblAvisoLogin->text(),
      QStringLiteral("Venta %1 en espera en Caja Ágil: se retoma en esa caja, con Buscar Venta (Alt+V)")
          .arg(Valor("SELECT Serie || '-' || FolioVenta AS v FROM IdsPedidos WHERE ID = :PId", idPedido)));
}

// The log-out by keys from the quick-sale page: the held sale the sale page
// took up keeps every line, the one added since too, and the quick sale
// left open stays as it was rung; the login page names both.
TEST_F(VentaAgilVentana, ALogOutFromHereLeavesTheSalePagesHeldSaleWhole) {
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
  for (const char* codigo : {"PAN-CONCHA", "7501026005947", "7501000111109"})
    Escanear(QString::fromUtf8(codigo));
  ASSERT_EQ(Filas(), 3) << Mensajes();
  QTest::keyClick(ventana.get(), Qt::Key_N, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([&] { return Filas() == 0; })) << Mensajes();
  const int enEspera = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  ASSERT_GT(enEspera, 0) << Mensajes();
  auto* consulta = ventana->findChild<ui::ConsultaVentasPantalla*>(
      QStringLiteral("rectFondoVentasHistorialPantallaVentas"));
  ASSERT_NE(consulta, nullptr);
  QTest::keyClick(ventana.get(), Qt::Key_V, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([&] { return consulta->isVisible(); }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), enEspera) << Mensajes();
  Escanear(QStringLiteral("7501055300075"));
  const auto lineas = [&](int id) {
    return Valor(
        "SELECT group_concat(IdProducto || 'x' || Cantidad) AS v FROM (SELECT IdProducto, Cantidad FROM "
        "IdsPedidosDetalle WHERE IDPEd = :PId AND COALESCE(Baja, 0) = 0 ORDER BY ID)",
        id);
  };
  QStringList enPantalla;
  for (const LineaVenta& l : p->venta().Detalle())
    enPantalla << QString::number(l.IdProducto) + u'x' + QString::number(l.Cantidad, 'f', 1);
  ASSERT_EQ(enPantalla.size(), 4) << Mensajes();
  ASSERT_EQ(lineas(enEspera), enPantalla.join(u','));

  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  const int agil = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  ASSERT_NE(agil, enEspera);
  const QString lineasAgil = lineas(agil);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
  QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
  ASSERT_TRUE(ventana->Menu().isVisible());
  QTest::keyClick(arbol, Qt::Key_End);
  QTest::keyClick(arbol, Qt::Key_Return);
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Login) << Mensajes();
  EXPECT_EQ(lineas(enEspera), enPantalla.join(u','));
  EXPECT_EQ(lineas(agil), lineasAgil);
  EXPECT_EQ(Valor("SELECT group_concat(IdEstatus) AS v FROM IdsPedidos"), QStringLiteral("1,1"));
  const auto nombre = [&](int id) {
    return Valor("SELECT Serie || '-' || FolioVenta AS v FROM IdsPedidos WHERE ID = :PId", id);
  };
  EXPECT_EQ(Controles(ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
                .lblAvisoLogin->text(),
            QStringLiteral("Venta %1 en espera en Caja Ágil: se retoma en esa caja, en Ventas (Alt+V)\n"
                           "Venta %2 en espera en Caja Ágil: se retoma en esa caja, con Buscar Venta (Alt+V)")
                .arg(nombre(enEspera), nombre(agil)));
}

// The same user sells on both pages, whose lookups both list the register's
// open sales: neither page takes up the sale the other holds (two pages
// writing one order would each store only what it shows). Each says where
// the sale is; nothing on either page or in the store changes.
TEST_F(VentaAgilVentana, NeitherPageTakesUpTheSaleTheOtherHolds) {
  const auto lineas = [&](int id) {
    return Valor(
        "SELECT group_concat(IdProducto || 'x' || Cantidad) AS v FROM (SELECT IdProducto, Cantidad FROM "
        "IdsPedidosDetalle WHERE IDPEd = :PId AND COALESCE(Baja, 0) = 0 ORDER BY ID)",
        id);
  };
  const auto nombre = [&](int id) {
    return Valor("SELECT Serie || '-' || FolioVenta AS v FROM IdsPedidos WHERE ID = :PId", id);
  };
  // The sale page takes up a ticket it held.
  const int enEspera = RetomarEnPaginaVenta(QStringLiteral("7501026005947"));
  ASSERT_GT(enEspera, 0);
  ui::ConsultaVentasPantalla* consulta = ConsultaPaginaVenta();
  const QString lineasEnEspera = lineas(enEspera);

  // A quick sale left open on the quick-sale page.
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  const int agil = a->Venta().Pedido().IdPedido;
  ASSERT_GT(agil, enEspera);
  const QString lineasAgil = lineas(agil);

  // Its open sales list the sale page's: taken, it is refused and the list stays.
  ASSERT_TRUE(TomarDeVentasAbiertas(enEspera)) << Mensajes();
  EXPECT_EQ(
      avisos->mensajes,
      QStringList{QStringLiteral("La venta %1 está abierta en la pantalla de ventas: déjela con Nueva Venta "
                                 "(Alt+N) ahí para retomarla aquí")
                      .arg(nombre(enEspera))});
  EXPECT_TRUE(ctl->recFondoVentasAgil->isVisible());
  EXPECT_EQ(a->Venta().Pedido().IdPedido, agil);
  EXPECT_EQ(Renglones().Cantidad(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_FALSE(ctl->recFondoVentasAgil->isVisible());

  // The sale page's lookup lists the quick sale: taken, it is refused.
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Inicio"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << Mensajes();
  QTest::keyClick(ventana.get(), Qt::Key_V, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([&] { return consulta->isVisible(); }));
  Controles(consulta).edtFechaInicialHistorialVentaPantalla->setDate(QDate(2026, 12, 14));
  QTest::mouseClick(Controles(consulta).btnConsultarHistorialVentasPantalla, Qt::LeftButton);
  QTableView* rejilla = Controles(consulta).strgrdVentasHistorialPantalla;
  const QAbstractItemModel* m = rejilla->model();
  int fila = -1;
  for (int i = 0; i < m->rowCount(); ++i)
    if (m->data(m->index(i, 7)).toInt() == agil) fila = i;
  ASSERT_GE(fila, 0) << Mensajes();
  rejilla->selectRow(fila);
  avisos->mensajes.clear();
  QTest::keyClick(rejilla, Qt::Key_Return);
  EXPECT_EQ(
      avisos->mensajes,
      QStringList{QStringLiteral("La venta %1 está abierta en Venta Ágil: póngala en espera ahí (Alt+N) "
                                 "para retomarla aquí")
                      .arg(nombre(agil))});
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), 0);
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(lineas(enEspera), lineasEnEspera);
  EXPECT_EQ(lineas(agil), lineasAgil);
  EXPECT_EQ(a->Venta().Pedido().IdPedido, agil);

  // Let go of there, it is taken up here.
  ElegirVentaAgil();
  Alt('N');
  ASSERT_EQ(Renglones().Cantidad(), 0) << Mensajes();
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Inicio"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << Mensajes();
  QTest::keyClick(ventana.get(), Qt::Key_V, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([&] { return consulta->isVisible(); }));
  Controles(consulta).edtFechaInicialHistorialVentaPantalla->setDate(QDate(2026, 12, 14));
  QTest::mouseClick(Controles(consulta).btnConsultarHistorialVentasPantalla, Qt::LeftButton);
  rejilla->selectRow(fila);
  avisos->mensajes.clear();
  QTest::keyClick(rejilla, Qt::Key_Return);
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), agil) << Mensajes();
}

// A ticket a stopped log-out parked and this page took up since: the
// log-out that closes the session names it once, where it is taken up.
TEST_F(VentaAgilVentana, ATicketAStoppedLogOutParkedAndTakenUpHereIsNamedOnce) {
  Escanear(QStringLiteral("7501026005947"));
  ASSERT_EQ(Filas(), 1) << Mensajes();
  Bd().Ejecutar(
      "CREATE TEMP TRIGGER ocupada BEFORE UPDATE ON IdsConfiguracion BEGIN SELECT RAISE(ABORT, 'database is "
      "locked'); END");
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << Mensajes();
  ASSERT_EQ(Filas(), 0);
  Bd().Ejecutar("DROP TRIGGER ocupada");
  const int id = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();

  ElegirVentaAgil();
  ASSERT_TRUE(TomarDeVentasAbiertas(id)) << Mensajes();
  ASSERT_EQ(a->Venta().Pedido().IdPedido, id) << Mensajes();

  avisos->mensajes.clear();
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Login) << Mensajes();
  EXPECT_EQ(Controles(ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
                .lblAvisoLogin->text(),
            QStringLiteral("Venta %1 en espera en Caja Ágil: se retoma en esa caja, con Buscar Venta (Alt+V)")
                .arg(Valor("SELECT Serie || '-' || FolioVenta AS v FROM IdsPedidos WHERE ID = :PId", id)));
}

// A quick sale held with Alt+N and taken up again from "Ventas Abiertas",
// changed or not, keeps what it had on every road off the page: the
// log-out by keys names it, the sale page and back finds it on screen, and
// Alt+N holds it again.
enum class CambioAgil { Ninguno, LineaAgregada, LineaCancelada };
enum class SalidaAgil { CerrarSesionTeclas, PaginaVentaYVuelta, AltN };
struct CasoSalidaAgil {
  const char* nombre;
  CambioAgil cambio;
  SalidaAgil salida;
  bool otraEnPaginaVenta = false;  // the sale page holds a held sale of its own meanwhile
};
class SalidaVentaAgil : public VentaAgilVentana, public ::testing::WithParamInterface<CasoSalidaAgil> {};

TEST_P(SalidaVentaAgil, AQuickSaleTakenUpKeepsWhatItHad) {
  const CasoSalidaAgil& c = GetParam();
  const auto lineas = [&](int id) {
    return Valor(
        "SELECT group_concat(IdProducto || 'x' || Cantidad || 'b' || COALESCE(Baja, 0)) AS v FROM (SELECT "
        "IdProducto, Cantidad, Baja FROM IdsPedidosDetalle WHERE IDPEd = :PId ORDER BY ID)",
        id);
  };
  int otra = 0;
  if (c.otraEnPaginaVenta) {
    otra = RetomarEnPaginaVenta(QStringLiteral("7501000111109"));
    ASSERT_GT(otra, 0);
  }
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  Ingresar(QStringLiteral("7501026005947"));
  ASSERT_EQ(Renglones().Cantidad(), 2) << Mensajes();
  const int id = a->Venta().Pedido().IdPedido;
  Alt('N');
  ASSERT_EQ(Renglones().Cantidad(), 0) << Mensajes();
  Alt('V');
  ASSERT_TRUE(ctl->recFondoVentasAgil->isVisible());
  ctl->deFechaInicialVentasAgil->setDate(QDate(2026, 12, 14));
  ctl->deFechaFinalVentasAgil->setDate(QDate(2026, 12, 14));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(ctl->strgrdVentasAbiertasAgil->rowCount(), 1) << Mensajes();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(a->Venta().Pedido().IdPedido, id) << Mensajes();
  if (c.cambio == CambioAgil::LineaAgregada) Ingresar(QStringLiteral("7501000111109"));
  if (c.cambio == CambioAgil::LineaCancelada) {
    Alt('E');
    ASSERT_TRUE(ctl->recFondoConfirmacion->isVisible()) << Mensajes();
    QTest::mouseClick(ctl->spdbtnAceptarConfirmacion, Qt::LeftButton);
  }
  const int renglones = Renglones().Cantidad();
  ASSERT_EQ(renglones, c.cambio == CambioAgil::Ninguno ? 2 : 3) << Mensajes();
  const QString antes = lineas(id);
  avisos->mensajes.clear();

  switch (c.salida) {
    case SalidaAgil::CerrarSesionTeclas: {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
      QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
      ASSERT_TRUE(ventana->Menu().isVisible());
      QTest::keyClick(arbol, Qt::Key_End);
      QTest::keyClick(arbol, Qt::Key_Return);
      ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Login) << Mensajes();
      EXPECT_EQ(
          Controles(ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
              .lblAvisoLogin->text(),
          QStringLiteral("Venta %1 en espera en Caja Ágil: se retoma en esa caja, con Buscar Venta (Alt+V)")
              .arg(Valor("SELECT Serie || '-' || FolioVenta AS v FROM IdsPedidos WHERE ID = :PId", id)));
      break;
    }
    case SalidaAgil::PaginaVentaYVuelta:
      pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Inicio"));
      ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << Mensajes();
      ElegirVentaAgil();
      EXPECT_EQ(a->Venta().Pedido().IdPedido, id);
      EXPECT_EQ(Renglones().Cantidad(), renglones);
      break;
    case SalidaAgil::AltN:
      Alt('N');
      EXPECT_EQ(Renglones().Cantidad(), 0);
      break;
  }
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes();
  EXPECT_EQ(lineas(id), antes);
  EXPECT_EQ(Valor("SELECT IdEstatus AS v FROM IdsPedidos WHERE ID = :PId", id), QStringLiteral("1"));
  EXPECT_EQ(Valor("SELECT COUNT(*) AS v FROM IdsPedidos"), otra ? QStringLiteral("2") : QStringLiteral("1"));
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), otra);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SalidaVentaAgil,
    ::testing::Values(
        CasoSalidaAgil{"CerrarSesionSinCambio", CambioAgil::Ninguno, SalidaAgil::CerrarSesionTeclas},
        CasoSalidaAgil{"CerrarSesionConLineaAgregada", CambioAgil::LineaAgregada,
                       SalidaAgil::CerrarSesionTeclas},
        CasoSalidaAgil{"CerrarSesionConLineaCancelada", CambioAgil::LineaCancelada,
                       SalidaAgil::CerrarSesionTeclas},
        CasoSalidaAgil{"PaginaVentaYVuelta", CambioAgil::LineaAgregada, SalidaAgil::PaginaVentaYVuelta},
        CasoSalidaAgil{"AltN", CambioAgil::LineaCancelada, SalidaAgil::AltN},
        CasoSalidaAgil{"AltNConOtraEnPaginaVenta", CambioAgil::LineaAgregada, SalidaAgil::AltN, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A bun paid 1 peso of its 9.50 and held; a download then prices buns at 12.
// Taken up again it shows what it was sold at, its lines as its total and
// balance; cancelled, the question and the page name the peso to hand back.
TEST_F(VentaAgilVentana, APartPaidSaleTakenUpAfterAPriceChangeShowsItsPricesAndItsCancelTheMoneyBack) {
  const int idPedido = VenderYAbrirModulo(QStringLiteral("PAN-CONCHA"));
  ASSERT_GT(idPedido, 0);
  QCoreApplication::processEvents();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(Valor("SELECT IdEstatus || '|' || Saldo AS v FROM IdsPedidos WHERE ID = :PId", idPedido),
            QStringLiteral("1|8.5"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_FALSE(ctl->ModalPagoVentaAgil->isVisible());
  const QString folio =
      Valor("SELECT Serie || '-' || FolioVenta AS v FROM IdsPedidos WHERE ID = :PId", idPedido);
  Alt('N');
  ASSERT_EQ(Renglones().Cantidad(), 0);
  EXPECT_EQ(ctl->lblMensajeVentaAgil->text(),
            QStringLiteral("Venta %1 en espera: se retoma con Buscar Venta (Alt+V)").arg(folio));
  {
    bd::Conexion descarga = ventana->almacen().AbrirConexionTrabajo();
    bd::Transaccion transaccion(descarga);
    descarga.Ejecutar("UPDATE IdsArticulos SET Precio1 = 12 WHERE Codigo = 'PAN-CONCHA'");
    transaccion.Confirmar();
  }

  Alt('V');
  ASSERT_TRUE(ctl->recFondoVentasAgil->isVisible());
  ctl->deFechaInicialVentasAgil->setDate(QDate(2026, 12, 14));
  ctl->deFechaFinalVentasAgil->setDate(QDate(2026, 12, 14));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(ctl->strgrdVentasAbiertasAgil->rowCount(), 1) << Mensajes();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(ctl->recFondoVentasAgil->isVisible()) << Mensajes();
  ASSERT_EQ(Renglones().Cantidad(), 1);
  EXPECT_TRUE(Renglones().TextoCantidad(0).endsWith(QStringLiteral("X $9.50")))
      << Renglones().TextoCantidad(0).toStdString();
  EXPECT_EQ(Renglones().TextoTotal(0), QStringLiteral("$9.50"));
  EXPECT_EQ(ctl->lblTotalVentaAgil->text(), QStringLiteral("$9.50 MXN"));
  EXPECT_EQ(ctl->lblMensajeVentaAgil->text(), QStringLiteral("Resta $8.50 MXN"));

  // The question answers Escape and leaves the sale as it was.
  Alt('C');
  ASSERT_TRUE(ctl->recFondoConfirmacion->isVisible());
  EXPECT_EQ(ctl->lblConfirmacionModalConfirmacion->text(),
            QStringLiteral("¿Está seguro que desea cancelar la venta?\nSe devuelve al cliente lo que pagó: "
                           "$1.00 MXN en efectivo."));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_FALSE(ctl->recFondoConfirmacion->isVisible());
  EXPECT_EQ(Valor("SELECT IdEstatus AS v FROM IdsPedidos WHERE ID = :PId", idPedido), QStringLiteral("1"));
  EXPECT_EQ(QApplication::focusWidget(), ctl->edtProductoVentaAgil);

  Alt('C');
  ASSERT_TRUE(ctl->recFondoConfirmacion->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), ctl->spdbtnAceptarConfirmacion);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(ctl->recFondoConfirmacion->isVisible()) << Mensajes();
  EXPECT_EQ(Valor("SELECT IdEstatus AS v FROM IdsPedidos WHERE ID = :PId", idPedido), QStringLiteral("3"));
  EXPECT_TRUE(ctl->lblVentaCancelada->isVisible());
  EXPECT_EQ(ctl->lblMensajeVentaAgil->text(),
            QStringLiteral("Venta %1 cancelada: devuelva al cliente $1.00 MXN en efectivo").arg(folio));
  EXPECT_EQ(QApplication::focusWidget(), ctl->edtProductoVentaAgil);
}

// The quick sale is sold by the seller the sale page preselects for its
// user (the user's associated back-office seller, 12), never by the
// register user's id: that id is stored, sent to the back office, and
// named on the ticket and its reprint.
TEST_F(VentaAgilVentana, TheQuickSaleStoresSendsAndPrintsTheUsersSeller) {
  Bd().Ejecutar(
      "INSERT INTO IdsVendedores (IdVendedorServidor, NombreUsuario, IdEmpresa) VALUES (12, 'María López', "
      "1)");
  Bd().Ejecutar("UPDATE IdsConfiguracion SET IdVendedorAsociado = 12 WHERE Usuario = 'cajero4'");
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  const int idPedido = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  EXPECT_EQ(Valor("SELECT IdVendedor AS v FROM IdsPedidos WHERE ID = :PId", idPedido), QStringLiteral("12"));

  // Paid in cash with Enter; the saved settings print it.
  Alt('A');
  ASSERT_TRUE(ctl->ModalPagoVentaAgil->isVisible()) << Mensajes();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(ctl->ModalPagoVentaAgil->isVisible()) << Mensajes();
  ASSERT_EQ(Valor("SELECT IdEstatus AS v FROM IdsPedidos WHERE ID = :PId", idPedido), QStringLiteral("2"));
  const auto ultimoTicket = [this] {
    QDir tickets(carpeta.Ruta() + QStringLiteral("/Tickets"));
    const QStringList pdfs = tickets.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
    return pdfs.isEmpty() ? QString() : pruebas::TextoPdf(tickets.filePath(pdfs.first()));
  };
  ASSERT_EQ(Tickets(), 1) << Mensajes();
  EXPECT_TRUE(ultimoTicket().contains(QStringLiteral("Vendedor:MaríaLópez"))) << ultimoTicket().toStdString();
  ReimprimirLaVentaDel14();
  ASSERT_EQ(Tickets(), 2) << Mensajes();
  EXPECT_TRUE(ultimoTicket().contains(QStringLiteral("Vendedor:MaríaLópez"))) << ultimoTicket().toStdString();

  // Sent from the sale page's "Sincronizar Ventas".
  QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
  const auto inicio = arbol->findItems(QStringLiteral("Inicio"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(inicio.size(), 1);
  arbol->setCurrentItem(inicio.first());
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << Mensajes();
  ui::PanelEnvioVentas& corrida = p->findChild<ui::EnvioVentasPantalla*>()->Corrida();
  QSignalSpy fin(&corrida, &ui::PanelEnvioVentas::Terminada);
  Controles(p).spdbtnSincronizarVentasPantallaVentas->click();
  ASSERT_TRUE(fin.count() > 0 || fin.wait(60000));
  ventana->trabajos().Esperar();
  const auto recibidas = backoffice.VentasRecibidas();
  ASSERT_EQ(recibidas.size(), 1) << Mensajes();
  EXPECT_EQ(recibidas.first().encabezado.value(QStringLiteral("IdVendedor")), QStringLiteral("12"));
}

// A quick sale whose lines change as it is rung (a line grouped, one
// cancelled): its ticket and its reprint print its lines' tax and total,
// which its order keeps for every later print.
TEST_F(VentaAgilVentana, ATicketAndItsReprintPrintTheTaxOfTheLinesLeft) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("3*7501026005947"));
  Ingresar(QStringLiteral("7501026005947"));
  Ingresar(QStringLiteral("7501000111109"));
  ASSERT_EQ(Renglones().Cantidad(), 2) << Mensajes();
  // The gum's row, the last entered, is the selected one: cancelled.
  Alt('E');
  ASSERT_TRUE(ctl->recFondoConfirmacion->isVisible()) << Mensajes();
  QTest::mouseClick(ctl->spdbtnAceptarConfirmacion, Qt::LeftButton);
  const int idPedido = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  ASSERT_EQ(Valor("SELECT COUNT(*) AS v FROM IdsPedidosDetalle WHERE Baja = 1 AND IDPEd = :PId", idPedido),
            QStringLiteral("1"));
  Alt('A');
  ASSERT_TRUE(ctl->ModalPagoVentaAgil->isVisible()) << Mensajes();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(ctl->ModalPagoVentaAgil->isVisible()) << Mensajes();
  ASSERT_EQ(Tickets(), 1) << Mensajes();
  ReimprimirLaVentaDel14();
  ASSERT_EQ(Tickets(), 2) << Mensajes();

  const QString impuestos = Valor(
      "SELECT printf('$%.2f', TOTAL(i.Importe)) AS v FROM idsDetallePedidoImpuesto i JOIN IdsPedidosDetalle "
      "d "
      "ON d.ID = i.IdDetallePedido WHERE d.IDPEd = :PId AND d.Baja = 0",
      idPedido);
  const QString total = Valor(
      "SELECT printf('$%.2f', TOTAL(Total)) AS v FROM IdsPedidosDetalle WHERE IDPEd = :PId AND Baja = 0",
      idPedido);
  EXPECT_EQ(impuestos, QStringLiteral("$13.44"));  // four soaps, the gum cancelled
  const QDir carpetaTickets(carpeta.Ruta() + QStringLiteral("/Tickets"));
  for (const QString& pdf : carpetaTickets.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
    const QString ticket = pruebas::TextoPdf(carpetaTickets.filePath(pdf));
    EXPECT_EQ(ticket.count(QStringLiteral("IVA16%:")), 1) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains(QStringLiteral("IVA16%:") + impuestos)) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains(QStringLiteral("Total:") + total)) << ticket.toStdString();
  }
  EXPECT_EQ(
      Valor("SELECT printf('$%.2f', TOTAL(Impuesto)) AS v FROM IdsImpuestosDetalles WHERE IdPedido = :PId",
            idPedido),
      impuestos);
}

// cajero4 sells as the back office's seller 7, "Sofía Castro", whom the
// back office sends with the others: the sale page preselects that seller,
// and a quick-sale ticket names them as seller and as the register's cashier.
TEST_F(VentaAgilVentana, TheUsersOwnSellerFromTheBackOfficeIsShownAndPrinted) {
  EXPECT_EQ(Controles(p).cbVendedor->currentText(), QStringLiteral("Sofía Castro"));
  ASSERT_GT(VenderYAbrirModulo(QStringLiteral("PAN-CONCHA")), 0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(ctl->ModalPagoVentaAgil->isVisible()) << Mensajes();
  ASSERT_EQ(Tickets(), 1) << Mensajes();
  const QStringList pdfs =
      QDir(carpeta.Ruta() + QStringLiteral("/Tickets")).entryList({QStringLiteral("*.pdf")}, QDir::Files);
  const QString ticket = pruebas::TextoPdf(carpeta.Ruta() + QStringLiteral("/Tickets/") + pdfs.first());
  EXPECT_TRUE(ticket.contains(QStringLiteral("Vendedor:SofíaCastro"))) << ticket.toStdString();
  EXPECT_TRUE(ticket.contains(QStringLiteral("Cajero:SofíaCastro"))) << ticket.toStdString();
}

// The operation log names the quick-sale screen for the modals it borrows
// from the sale page: the product search's cancel, the customer modal's
// choice and its close. The sale page's manual add names its folio.
TEST_F(VentaAgilVentana, TheBorrowedModalsLogTheQuickSaleScreen) {
  ElegirVentaAgil();
  auto* busqueda = ventana->findChild<ui::trectBusquedaArticulo*>();
  auto* clientes = ventana->CapaFlotante()->findChild<ui::SeleccionClientes*>();
  ASSERT_NE(busqueda, nullptr);
  ASSERT_NE(clientes, nullptr);
  const auto elegirCliente = [&] {
    Controles(clientes).edtNumeroCliente->setText(QStringLiteral("0001"));
    QTest::mouseClick(Controles(clientes).spdbtnConsultaClientesFiltro, Qt::LeftButton);
    Controles(clientes).strgrdClientes->selectRow(0);
    QTest::mouseClick(Controles(clientes).spdbtnAceptarClienteLista, Qt::LeftButton);
  };
  const struct {
    char tecla;
    QWidget* modal;
    std::function<void()> salir;
    const char* linea;
  } casos[] = {
      {'B', busqueda,
       [&] { QTest::mouseClick(Controles(busqueda).spdbtnCancelarBusquedaProducto, Qt::LeftButton); },
       "Se cerró modal búsqueda producto en pantalla venta ágil"},
      {'Z', clientes, elegirCliente, "Se seleccionó un cliente desde modal clientes en pantalla venta ágil"},
      {'Z', clientes,
       [&] { QTest::mouseClick(Controles(clientes).spdbtnCancelarClienteLista, Qt::LeftButton); },
       "Se cerró modal búsqueda clientes en pantalla venta ágil"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linea);
    const qsizetype antes = carpeta.Leer(QLatin1String(kLogOperaciones)).size();
    Alt(c.tecla);
    ASSERT_TRUE(c.modal->isVisible()) << Mensajes();
    c.salir();
    ASSERT_FALSE(c.modal->isVisible());
    const QString nuevas = carpeta.Leer(QLatin1String(kLogOperaciones)).mid(antes);
    EXPECT_TRUE(nuevas.contains(QString::fromUtf8(c.linea))) << nuevas.toStdString();
    EXPECT_FALSE(nuevas.contains(QStringLiteral("en pantalla ventas"))) << nuevas.toStdString();
  }

  QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
  const auto inicio = arbol->findItems(QStringLiteral("Inicio"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(inicio.size(), 1);
  arbol->setCurrentItem(inicio.first());
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << Mensajes();
  Controles(p).spdbtnManual->click();
  const QString agregado =
      QStringLiteral("Se agregó producto a la venta : ") + Controles(p).lblFolioVenta->text();
  // A refused entry adds nothing, and the log does not say it did.
  Controles(p).edtElementoABuscar->setText(QStringLiteral("PAN-CONCHA"));
  Controles(p).spdbtnAgregarProducto->click();
  ASSERT_EQ(Controles(p).strgrdDatosVenta->model()->rowCount(), 0) << Mensajes();
  EXPECT_FALSE(carpeta.Leer(QLatin1String(kLogOperaciones)).contains(agregado));
  Controles(p).edtElementoABuscar->setText(QStringLiteral("PAN-CONCHA"));
  Controles(p).edtCantidadProducto->setText(QStringLiteral("1"));
  Controles(p).spdbtnAgregarProducto->click();
  ASSERT_EQ(Controles(p).strgrdDatosVenta->model()->rowCount(), 1) << Mensajes();
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogOperaciones)).count(agregado), 1);
}

TEST_F(VentaAgilVentana, AltSListsTheSelectedLinesPromotions) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("3*CERV-355"));
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 2) << Mensajes();
  const QString total = ctl->lblTotalVentaAgil->text();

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
  QTest::keyClick(ctl->edtProductoVentaAgil, Qt::Key_Up);
  Alt('S');
  ASSERT_TRUE(modal->isVisible()) << Mensajes();
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("3 Cervezas por $50"));
  EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("1"));
  QTest::mouseClick(ventana->findChild<QPushButton*>(QStringLiteral("spdbtnAceptarPromocionActiva")),
                    Qt::LeftButton);
  EXPECT_FALSE(modal->isVisible());
  EXPECT_EQ(ctl->lblTotalVentaAgil->text(), total);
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
  ASSERT_TRUE(ctl->layBasculaAgil->isVisible());
  // Nothing read yet: only the key's own reading can show a weight.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bascula.LecturasEnCurso() == 0; }, 20000));
  Controles(&bascula).ComprobarBascula->stop();
  ASSERT_FALSE(bascula.UltimoPeso().has_value());
  ctl->edtProductoVentaAgil->setText(QStringLiteral("PAN-CONCHA"));
  ctl->edtProductoVentaAgil->setFocus();
  Alt('J');
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return ctl->lblPesoBasculaAgil->text() == QStringLiteral("12.0000"); }, 20000))
      << ctl->lblPesoBasculaAgil->text().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bascula.LecturasEnCurso() == 0; }, 20000));
  sesion.CajaActual.UrlBascula.clear();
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
  EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());

  Alt('U');
  ASSERT_TRUE(observaciones->isVisible());
  EXPECT_EQ(Controles(observaciones).Label10->text(), QStringLiteral("Observaciones Producto"));
  Controles(observaciones).memObservacionesVentaEncabezado->setPlainText(QStringLiteral("sin azúcar"));
  QTest::mouseClick(Controles(observaciones).tspeedbuttonGuardarModificarObservaciones, Qt::LeftButton);
  Ingresar(QStringLiteral("PAN-CONCHA"));
  // Another remark: a line of its own, showing it.
  ASSERT_EQ(Renglones().Cantidad(), 2) << Mensajes();
  auto* fila = Renglones().findChild<QFrame*>(Renglones().NombreRectangulo(1));
  ASSERT_NE(fila, nullptr);
  const QList<QLabel*> remarks = fila->findChildren<QLabel*>();
  const bool mostrada = std::any_of(remarks.begin(), remarks.end(), [](QLabel* l) {
    return l->objectName().startsWith(QStringLiteral("lblObservaciones")) && l->text() == u"sin azúcar";
  });
  EXPECT_TRUE(mostrada);
}

// A download on its own connection raises the bun from 9.50 to 12.00
// while it is on the ticket: the next bun joins its line, both at 12.00,
// on screen and in the store.
TEST_F(VentaAgilVentana, ABunScannedAfterADownloadChangedItsPriceJoinsItsLineAtTheNewPrice) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  EXPECT_EQ(Renglones().TextoTotal(0), QStringLiteral("$9.50"));
  {
    bd::Conexion descarga = ventana->almacen().AbrirConexionTrabajo();
    bd::Transaccion transaccion(descarga);
    descarga.Ejecutar("UPDATE IdsArticulos SET Precio1 = 12 WHERE Codigo = 'PAN-CONCHA'");
    transaccion.Confirmar();
  }
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  EXPECT_TRUE(Renglones().TextoCantidad(0).startsWith(QStringLiteral("2.00")))
      << Renglones().TextoCantidad(0).toStdString();
  EXPECT_TRUE(Renglones().TextoCantidad(0).endsWith(QStringLiteral("X $12.00")))
      << Renglones().TextoCantidad(0).toStdString();
  EXPECT_EQ(Renglones().TextoTotal(0), QStringLiteral("$24.00"));
  EXPECT_EQ(ctl->lblTotalVentaAgil->text(), QStringLiteral("$24.00 MXN"));
  EXPECT_EQ(
      Valor("SELECT Cantidad || '|' || PrecioUnitarioOriginal || '|' || Total AS v FROM IdsPedidosDetalle "
            "WHERE IDPed = (SELECT MAX(ID) FROM IdsPedidos)"),
      QStringLiteral("2.0|12.0|24.0"));
  EXPECT_EQ(Valor("SELECT ImporteTotal AS v FROM IdsPedidos ORDER BY ID DESC LIMIT 1"),
            QStringLiteral("24.0"));
}

}  // namespace

namespace {

TEST_F(VentaAgilVentana, TheCustomerChangesOnlyWithNoSaleOpenAndBringsItsCurrency) {
  ElegirVentaAgil();
  auto* clientes = ventana->CapaFlotante()->findChild<ui::SeleccionClientes*>();
  ASSERT_NE(clientes, nullptr);
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  Alt('Z');
  EXPECT_FALSE(clientes->isVisible());  // a sale is open

  Alt('C');
  ASSERT_TRUE(ctl->recFondoConfirmacion->isVisible());
  EXPECT_EQ(ctl->lblConfirmacionModalConfirmacion->text(),
            QStringLiteral("¿Está seguro que desea cancelar la venta?"));
  QTest::mouseClick(ctl->spdbtnAceptarConfirmacion, Qt::LeftButton);
  EXPECT_TRUE(ctl->lblVentaCancelada->isVisible());
  EXPECT_TRUE(ctl->recPagarVentaAgil->isHidden());

  Alt('Z');
  ASSERT_TRUE(clientes->isVisible());
  Controles(clientes).edtNumeroCliente->setText(QStringLiteral("0004"));
  QTest::mouseClick(Controles(clientes).spdbtnConsultaClientesFiltro, Qt::LeftButton);
  ASSERT_GE(Controles(clientes).strgrdClientes->rowCount(), 1);
  Controles(clientes).strgrdClientes->selectRow(0);
  QTest::mouseClick(Controles(clientes).spdbtnAceptarClienteLista, Qt::LeftButton);
  EXPECT_FALSE(clientes->isVisible());
  EXPECT_EQ(ctl->lblClienteVentaAgil->text(), QStringLiteral("Importadora del Norte"));
  EXPECT_TRUE(ctl->layTipoCambioClienteAgil->isVisible());
  EXPECT_EQ(ctl->lblMonedaTipoCambioClienteAgil->text(), QStringLiteral("USD"));
  EXPECT_EQ(ctl->edtTIpoCambioClienteAgil->text(), QStringLiteral("17.50"));
  EXPECT_EQ(Renglones().Cantidad(), 0);  // a new sale
  EXPECT_FALSE(ctl->lblVentaCancelada->isVisible());
  EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());
  // The sale page keeps its own customer.
  EXPECT_NE(Controles(p).edtRazonSocialCliente->text(), QStringLiteral("Importadora del Norte"));

  // A listed customer that can no longer be read says so, and the capture
  // goes on with the customer it had.
  Alt('Z');
  ASSERT_TRUE(clientes->isVisible());
  Controles(clientes).edtNumeroCliente->setText(QStringLiteral("0001"));
  QTest::mouseClick(Controles(clientes).spdbtnConsultaClientesFiltro, Qt::LeftButton);
  ASSERT_GE(Controles(clientes).strgrdClientes->rowCount(), 1);
  Controles(clientes).strgrdClientes->selectRow(0);
  Bd().Ejecutar("UPDATE IdsClientes SET IdEmpresa = -1 WHERE NumeroCliente = '0001'");
  avisos->mensajes.clear();
  QTest::mouseClick(Controles(clientes).spdbtnAceptarClienteLista, Qt::LeftButton);
  EXPECT_EQ(avisos->mensajes,
            QStringList{QStringLiteral("Ocurrio un errro al obtener los datos del cliente seleccionado")});
  EXPECT_FALSE(clientes->isVisible());
  EXPECT_EQ(ctl->lblClienteVentaAgil->text(), QStringLiteral("Importadora del Norte"));
  EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), ctl->edtProductoVentaAgil);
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
};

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
  EXPECT_FALSE(ctl->layTeclasRapidasVentaAgil->isVisible());
  QTest::mouseClick(Controles(modal).spdbtnCancelarSeleccion, Qt::LeftButton);
  EXPECT_FALSE(modal->isVisible());
  EXPECT_EQ(Renglones().Cantidad(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) AS v FROM IdsPedidos"), QStringLiteral("0"));
  EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());
  // The code stays for another Enter.
  EXPECT_EQ(ctl->edtProductoVentaAgil->text(), QStringLiteral("7501026005947"));

  QTest::keyClick(ctl->edtProductoVentaAgil, Qt::Key_Return);
  ASSERT_TRUE(modal->isVisible()) << Mensajes();
  ASSERT_EQ(Controles(modal).strgrdCapas->rowCount(), 1);
  // No quantity taken keeps the modal and the sale empty.
  QTest::mouseClick(Controles(modal).spdbtnAceptarSeleccion, Qt::LeftButton);
  EXPECT_TRUE(modal->isVisible());
  EXPECT_EQ(Renglones().Cantidad(), 0);

  Controles(modal).strgrdCapas->item(0, 11)->setText(QStringLiteral("2"));
  QTest::mouseClick(Controles(modal).spdbtnAceptarSeleccion, Qt::LeftButton);
  EXPECT_FALSE(modal->isVisible());
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  EXPECT_EQ(ctl->lblCantidadTotalVentaAgil->text(), QStringLiteral("2.00"));
  EXPECT_EQ(a->Venta().Detalle().at(0).Linea.IdProdCapa, 1);
  EXPECT_DOUBLE_EQ(stock(), 22.5);
  EXPECT_TRUE(ctl->edtProductoVentaAgil->text().isEmpty());
  EXPECT_TRUE(ctl->edtProductoVentaAgil->hasFocus());
  EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());
  const int idPedido = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  EXPECT_EQ(Valor("SELECT COUNT(*) AS v FROM IdsPedidosDetalle WHERE IDPEd = :PId", idPedido),
            QStringLiteral("1"));
}

}  // namespace

namespace {

TEST_F(VentaAgilVentana, TheCashModalOpenedHereGivesTheFocusBackToThisPage) {
  ElegirVentaAgil();
  auto* efectivo = ventana->findChild<ui::recDepositos*>(QStringLiteral("recDepositos"));
  ASSERT_NE(efectivo, nullptr);
  Alt('M');
  ASSERT_TRUE(efectivo->isVisible()) << Mensajes();
  Controles(efectivo).spdbtnCancelarDeposito->click();
  EXPECT_FALSE(efectivo->isVisible());
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::VentaAgil);
  EXPECT_TRUE(ctl->edtProductoVentaAgil->hasFocus());
  Ingresar(QStringLiteral("PAN-CONCHA"));
  EXPECT_EQ(Renglones().Cantidad(), 1) << Mensajes();
}

// A customer whose currency the store does not hold is not taken: no rate
// is asked for a currency without a key, and none is stored without one.
TEST_F(VentaAgilAbierta, ACustomerWhoseCurrencyIsNotInTheStoreIsNotTaken) {
  ElegirVentaAgil();
  Bd().Ejecutar("UPDATE IdsClientes SET IdMoneda = 99 WHERE NumeroCliente = '0004'");
  avisos->mensajes.clear();
  ElegirClienteNumero(QStringLiteral("0004"));
  EXPECT_EQ(avisos->mensajes,
            QStringList{QStringLiteral("No fue posible obtener los datos de moneda del cliente.")});
  EXPECT_TRUE(ctl->lblClienteVentaAgil->text().isEmpty());
  EXPECT_FALSE(ctl->layTipoCambioClienteAgil->isVisible());
  auto* captura = ventana->findChild<QWidget*>(QStringLiteral("RecValorTipoCambio"));
  ASSERT_NE(captura, nullptr);
  EXPECT_FALSE(captura->isVisible());
  // A rate asked for all the same is answered, so that what it stores shows.
  if (captura->isVisible()) {
    auto* edicion = captura->findChild<QLineEdit*>(QStringLiteral("edtTipoCambio"));
    ASSERT_NE(edicion, nullptr);
    QTest::keyClicks(edicion, QStringLiteral("18"));
    QTest::keyClick(edicion, Qt::Key_Return);
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) AS v FROM IdsTiposCambio WHERE trim(IfNull(ClaveMoneda, '')) = ''"),
            QStringLiteral("0"));
  Ingresar(QStringLiteral("PAN-CONCHA"));
  EXPECT_EQ(Renglones().Cantidad(), 0);
  EXPECT_EQ(ctl->lblMensajeVentaAgil->text(), QStringLiteral("Indique un Cliente"));
}

// A dollar customer chosen with no rate for today: the sale is that
// customer's whether the rate window is answered or cancelled, and the
// header says so; cancelled, the next product asks for the rate again.
TEST_F(VentaAgilAbierta, ADollarCustomerWhoseRateWindowIsCancelledIsTheOneShown) {
  ElegirVentaAgil();
  ASSERT_EQ(ctl->lblClienteVentaAgil->text(), QStringLiteral("PÚBLICO EN GENERAL"));
  Bd().Ejecutar("DELETE FROM IdsTiposCambio");
  auto* captura = ventana->findChild<ui::RecValorTipoCambio*>(QStringLiteral("RecValorTipoCambio"));
  ASSERT_NE(captura, nullptr);
  auto* titulo = captura->findChild<QLabel*>(QStringLiteral("lblTituloTipoCambio"));
  auto* edicion = captura->findChild<QLineEdit*>(QStringLiteral("edtTipoCambio"));
  auto* cancelar = captura->findChild<QPushButton*>(QStringLiteral("spdbtnCancelarTipoCambio"));
  ASSERT_TRUE(titulo && edicion && cancelar);

  ElegirClienteNumero(QStringLiteral("0004"));
  ASSERT_TRUE(captura->isVisible()) << Mensajes();
  EXPECT_EQ(titulo->text(), QStringLiteral("Cliente"));
  QTest::mouseClick(cancelar, Qt::LeftButton);
  ASSERT_FALSE(captura->isVisible());
  EXPECT_EQ(ctl->lblClienteVentaAgil->text(), QStringLiteral("Importadora del Norte"));
  EXPECT_TRUE(ctl->layTipoCambioClienteAgil->isVisible());
  EXPECT_EQ(ctl->lblMonedaTipoCambioClienteAgil->text(), QStringLiteral("USD"));
  EXPECT_EQ(ctl->edtTIpoCambioClienteAgil->text(), QString());  // none given yet
  EXPECT_TRUE(ctl->edtProductoVentaAgil->hasFocus());

  // The product is the dollar customer's: its rate is asked for first.
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_TRUE(captura->isVisible()) << Mensajes();
  EXPECT_EQ(titulo->text(), QStringLiteral("Cliente"));
  EXPECT_EQ(Renglones().Cantidad(), 0);
  QTest::keyClicks(edicion, QStringLiteral("17.25"));
  QTest::keyClick(edicion, Qt::Key_Return);
  ASSERT_FALSE(captura->isVisible());
  EXPECT_EQ(ctl->lblClienteVentaAgil->text(), QStringLiteral("Importadora del Norte"));
  EXPECT_EQ(ctl->edtTIpoCambioClienteAgil->text(), QStringLiteral("17.25"));
}

// A deposit made from the quick sale of a dollar customer: with no rate
// for today the rate capture opens for the customer; with one, the key pad
// is back and the product edit has the focus.
TEST_F(VentaAgilAbierta, AfterADepositADollarCustomerWithoutTodaysRateIsAskedForIt) {
  ElegirVentaAgil();
  ElegirClienteNumero(QStringLiteral("0004"));
  ASSERT_EQ(ctl->lblMonedaTipoCambioClienteAgil->text(), QStringLiteral("USD"));
  auto* efectivo = ventana->findChild<ui::recDepositos*>(QStringLiteral("recDepositos"));
  auto* captura = ventana->findChild<QWidget*>(QStringLiteral("RecValorTipoCambio"));
  ASSERT_TRUE(efectivo && captura);
  const struct { bool conTipoCambio; } casos[] = {{true}, {false}};
  for (const auto& c : casos) {
    if (!c.conTipoCambio) Bd().Ejecutar("DELETE FROM IdsTiposCambio");
    Alt('M');
    ASSERT_TRUE(efectivo->isVisible()) << Mensajes();
    ASSERT_TRUE(Controles(efectivo).chbxDeposito->hasFocus());
    QTest::keyClick(Controles(efectivo).chbxDeposito, Qt::Key_Return);
    ASSERT_TRUE(Controles(efectivo).cbConcepto->hasFocus());
    QTest::keyClick(Controles(efectivo).cbConcepto, Qt::Key_Down);
    QTest::keyClick(Controles(efectivo).cbConcepto, Qt::Key_Tab);
    ASSERT_TRUE(Controles(efectivo).edtImporteDeposito->hasFocus());
    QTest::keyClicks(Controles(efectivo).edtImporteDeposito, QStringLiteral("10"));
    QTest::keyClick(Controles(efectivo).edtImporteDeposito, Qt::Key_Return);
    ASSERT_FALSE(efectivo->isVisible()) << Controles(efectivo).lblErrorDeposito->text().toStdString();
    EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::VentaAgil);
    if (c.conTipoCambio) {
      EXPECT_FALSE(captura->isVisible());
      EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());
      EXPECT_TRUE(ctl->edtProductoVentaAgil->hasFocus());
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

// A 1366x768 screen: the payment module opens beside the sale, inside it.
// An engine failure the payment cannot translate: the module stays open with
// the payment's own sentence, the engine's text goes to the log, nothing is
// stored, and the same payment goes through once the cause is gone.
TEST_F(VentaAgilVentana, AStoreFailureOfThePaymentShowsItsSentenceAndLogsTheEnginesText) {
  const int idPedido = VenderYAbrirModulo(QStringLiteral("PAN-CONCHA"));
  ASSERT_GT(idPedido, 0);
  ui::ModalPagoVentaAgil& m = *ctl->ModalPagoVentaAgil;
  const pruebas::ControlesPagoAgil c(a);
  Bd().Ejecutar("CREATE UNIQUE INDEX unico ON idsMovtosVentas (IdVenta)");
  c.edtPagoEfectivoAgil->setFocus();
  c.edtPagoEfectivoAgil->selectAll();
  QTest::keyClicks(c.edtPagoEfectivoAgil, QStringLiteral("10"));
  QTest::keyClick(c.edtPagoEfectivoAgil, Qt::Key_Return);
  ASSERT_TRUE(m.isVisible());
  EXPECT_EQ(c.lblMensajeModuloPagoAgil->text(), QStringLiteral("Ocurrió un erro al procesar el pago."));
  EXPECT_TRUE(c.lblMensajeModuloPagoAgil->isVisible());
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones))
                  .contains(QStringLiteral("UNIQUE constraint failed: idsMovtosVentas.IdVenta")));
  EXPECT_EQ(Valor("SELECT COUNT(*) AS v FROM idsMovtosVentas WHERE IdVenta = :PId", idPedido),
            QStringLiteral("0"));

  Bd().Ejecutar("DROP INDEX unico");
  QTest::keyClick(c.edtPagoEfectivoAgil, Qt::Key_Return);
  ASSERT_FALSE(m.isVisible()) << c.lblMensajeModuloPagoAgil->text().toStdString();
  EXPECT_EQ(Valor("SELECT IdEstatus AS v FROM IdsPedidos WHERE ID = :PId", idPedido), QStringLiteral("2"));
}

// A refused Alt+D leaves its sentence; the payment is another action and
// starts without it, and the paid sale shows none either.
TEST_F(VentaAgilVentana, AMessageGoesWithTheActionThatCausedIt) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  QLabel* mensaje = ctl->lblMensajeVentaAgil;
  Alt('D');
  ASSERT_EQ(mensaje->text(), QStringLiteral("No cuenta con permiso para realizar esta operación"));
  EXPECT_TRUE(mensaje->isVisible());

  Alt('A');
  ui::ModalPagoVentaAgil& m = *ctl->ModalPagoVentaAgil;
  ASSERT_TRUE(m.isVisible()) << Mensajes();
  EXPECT_EQ(mensaje->text(), QString());
  EXPECT_FALSE(mensaje->isVisible());
  const pruebas::ControlesPagoAgil c(a);
  c.edtPagoEfectivoAgil->setFocus();
  c.edtPagoEfectivoAgil->selectAll();
  QTest::keyClicks(c.edtPagoEfectivoAgil, QStringLiteral("20"));
  QTest::keyClick(c.edtPagoEfectivoAgil, Qt::Key_Return);
  ASSERT_FALSE(m.isVisible()) << c.lblMensajeModuloPagoAgil->text().toStdString();
  EXPECT_EQ(mensaje->text(), QString());
  EXPECT_FALSE(mensaje->isVisible());
}

// At 1366x768 every row's texts have the height they need (a name's
// descenders too, and the whole of a long name), and every key and round
// button shows its whole caption.
TEST_F(VentaAgilVentana, TheRowsAndTheKeysShowTheirTextsWhole) {
  Bd().Ejecutar(
      "UPDATE IdsArticulos SET Descripcion = 'Concha de vainilla rellena de nata con chispas de chocolate "
      "amargo y azúcar glas, pieza individual de 120 gramos' WHERE Codigo = 'PAN-CONCHA'");
  ventana->resize(1366, 768);
  ElegirVentaAgil();
  Ingresar(QStringLiteral("7501026005947"));
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 2) << Mensajes();
  QCoreApplication::processEvents();
  for (QLabel* e : Renglones().findChildren<QLabel*>()) {
    if (!e->isVisible() || e->text().isEmpty()) continue;
    const int necesita = e->wordWrap() ? e->heightForWidth(e->width()) : e->sizeHint().height();
    EXPECT_GE(e->height(), necesita) << e->objectName().toStdString() << " \"" << e->text().toStdString()
                                     << "\"";
  }
  QList<QPushButton*> botones = ctl->layTeclasRapidasVentaAgil->findChildren<QPushButton*>();
  for (const char* redondo : {"lblAyudaVentaAgil", "lblPonerVentaEnEspera", "lblPagarVentaAgil"}) {
    auto* boton = a->findChild<QPushButton*>(QLatin1String(redondo));
    ASSERT_NE(boton, nullptr) << redondo;
    EXPECT_TRUE(boton->isVisible()) << redondo;
    botones.append(boton);
  }
  int teclas = 0;
  for (QPushButton* b : botones) {
    if (!b->isVisible()) continue;
    ++teclas;
    QStyleOptionButton opcion;
    opcion.initFrom(b);
    const QRect contenido = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, b);
    const QRect texto =
        b->fontMetrics().boundingRect(contenido, Qt::AlignCenter | Qt::TextWordWrap, b->text());
    EXPECT_TRUE(contenido.contains(texto))
        << b->text().toStdString() << ": " << texto.width() << "x" << texto.height() << " in "
        << contenido.width() << "x" << contenido.height();
  }
  EXPECT_EQ(teclas, 21 + 3);
}

TEST_F(VentaAgilVentana, ThePaymentModuleFitsA1366By768Screen) {
  ventana->resize(1366, 768);
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  Alt('A');
  ui::ModalPagoVentaAgil& m = *ctl->ModalPagoVentaAgil;
  ASSERT_TRUE(m.isVisible()) << Mensajes();
  const pruebas::ControlesPagoAgil c(a);
  QCoreApplication::processEvents();
  EXPECT_EQ(ventana->width(), 1366);
  EXPECT_LE(ventana->minimumSizeHint().width(), 1366);
  EXPECT_LE(ventana->minimumSizeHint().height(), 768);
  QList<QWidget*> controles = {c.cbMonedasModuloPago, c.edtPagoEfectivoAgil, c.lblTotalRestaMonedaCliente,
                               c.lblTotalCapturadoMonedaCliente, ctl->lblTotalVentaAgil};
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

// The module is left by its master button "$", by Alt+A and by Escape: the
// capture comes back (the key bar, the product edit enabled with the focus,
// no message left), the next product goes in, and opening again keeps what
// was typed in the panels while the cash follows the sale.
TEST_F(VentaAgilVentana, TheModuleClosesByItsButtonAltAAndEscapeAndKeepsWhatWasTyped) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  ui::ModalPagoVentaAgil& m = *ctl->ModalPagoVentaAgil;
  const pruebas::ControlesPagoAgil c(a);
  auto* pagar = a->findChild<QPushButton*>(QStringLiteral("lblPagarVentaAgil"));
  ASSERT_NE(pagar, nullptr);
  const struct {
    const char* como;
    std::function<void()> cerrar;
  } casos[] = {
      {"$", [&] { QTest::mouseClick(pagar, Qt::LeftButton); }},
      {"Alt+A", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier); }},
      {"Escape", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
  };
  int panes = 1;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.como);
    Alt('A');
    ASSERT_TRUE(m.isVisible()) << Mensajes();
    EXPECT_FALSE(ctl->edtProductoVentaAgil->isEnabled());
    EXPECT_EQ(c.edtPagoEfectivoAgil->text(), QString::number(9.5 * panes, 'f', 2));
    auto* tarjeta = m.findChild<QLineEdit*>(QStringLiteral("edtFormaPago2"));
    auto* referencia = m.findChild<QLineEdit*>(QStringLiteral("edtReferencia2"));
    ASSERT_NE(tarjeta, nullptr);
    ASSERT_NE(referencia, nullptr);
    if (panes == 1) {
      // A card amount without its reference: the payment is refused with its message.
      tarjeta->setFocus();
      QTest::keyClicks(tarjeta, QStringLiteral("5"));
      QTest::keyClick(tarjeta, Qt::Key_Return);
      ASSERT_TRUE(m.isVisible()) << Mensajes();
      ASSERT_TRUE(c.lblMensajeModuloPagoAgil->isVisible()) << Mensajes();
      QTest::keyClicks(referencia, QStringLiteral("VOUCHER-1"));
    } else {
      EXPECT_EQ(tarjeta->text(), QStringLiteral("5"));
      EXPECT_EQ(referencia->text(), QStringLiteral("VOUCHER-1"));
    }
    tarjeta->setFocus();
    caso.cerrar();
    EXPECT_FALSE(m.isVisible());
    EXPECT_FALSE(c.lblMensajeModuloPagoAgil->isVisible());
    EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());
    EXPECT_TRUE(ctl->edtProductoVentaAgil->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), ctl->edtProductoVentaAgil);
    // The same bun again: its line counts one more.
    QTest::keyClicks(ctl->edtProductoVentaAgil, QStringLiteral("PAN-CONCHA"));
    QTest::keyClick(ctl->edtProductoVentaAgil, Qt::Key_Return);
    ++panes;
    EXPECT_EQ(ctl->lblCantidadTotalVentaAgil->text(), QString::number(panes, 'f', 2)) << Mensajes();
  }
  EXPECT_EQ(Valor("SELECT IdEstatus AS v FROM IdsPedidos ORDER BY ID DESC LIMIT 1"), QStringLiteral("1"));
}

// The product search and the manager's key borrowed by the quick sale: a
// stray Alt+letter types nothing into their edits (AltGr still does), and
// Escape leaves the search for the capture.
TEST_F(VentaAgilVentana, TheBorrowedPanelsTakeNoAltLetterAndTheSearchAnswersEscape) {
  ElegirVentaAgil();
  const auto altGr = [] {
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_At, QStringLiteral("@"),
                        Qt::ControlModifier | Qt::AltModifier);
  };
  Alt('B');
  auto* busqueda = ventana->findChild<QFrame*>(QStringLiteral("trectBusquedaArticulo"));
  auto* numero = ventana->findChild<QLineEdit*>(QStringLiteral("edtNoProductoBusqueda"));
  ASSERT_NE(busqueda, nullptr);
  ASSERT_NE(numero, nullptr);
  ASSERT_TRUE(busqueda->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), numero);
  QTest::keyClicks(numero, QStringLiteral("75"));
  QTest::sendKeyEvent(QTest::Click, numero, Qt::Key_Z, 'z', Qt::AltModifier);
  altGr();
  EXPECT_EQ(numero->text(), QStringLiteral("75@"));
  QTest::keyClick(numero, Qt::Key_Escape);
  EXPECT_FALSE(busqueda->isVisible());
  EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), ctl->edtProductoVentaAgil);

  Alt('G');
  auto* clave = ventana->findChild<QLineEdit*>(QStringLiteral("edtClaveGerente"));
  ASSERT_NE(clave, nullptr);
  ASSERT_TRUE(clave->isVisible()) << Mensajes();
  clave->setFocus();
  QTest::keyClicks(clave, QStringLiteral("cl"));
  QTest::sendKeyEvent(QTest::Click, clave, Qt::Key_V, 'v', Qt::AltModifier);
  altGr();
  EXPECT_EQ(clave->text(), QStringLiteral("cl@"));
}

constexpr const char* kSinLineas =
    "CREATE TEMP TRIGGER sin_lineas BEFORE INSERT ON IdsPedidosDetalle BEGIN SELECT RAISE(ABORT, 'disco "
    "lleno'); END";

// The roads out of a session, the side menu's log-out and the window's
// close: what the pages show is stored first (a held sale's change whose
// write had failed, the ticket being rung, the quick sale open); while a
// write still fails the session stays (the close asks whether to try again,
// close all the same or stay); whatever waits is named on the login page of
// the next start until someone logs in.
enum class SalidaSesion { CerrarSesion, CerrarVentana };
enum class EstadoAlSalir {
  EnEspera,          // a held sale taken up, a line added whose write failed
  TicketEnPantalla,  // a new ticket rung on the sale page
  VentaAgilAbierta,  // a quick sale open on its page
};
enum class FallaEscritura {
  Reparada,     // the store takes writes again before the road
  AlPreguntar,  // mended while the close's question is open
  Sigue,
};
struct CasoFinSesion {
  const char* nombre;
  SalidaSesion salida;
  EstadoAlSalir estado;
  FallaEscritura falla;
  std::optional<int> respuesta;  // to the close's question: 0 try again, 1 close all the same; none: Escape
  bool pregunta;                 // the close asked
  bool termina;                  // the session ended (the window closed)
  bool guardaPantalla;           // the held sale stored as the screen had it, else as before the failure
};
void PrintTo(const CasoFinSesion& c, std::ostream* os) { *os << c.nombre; }

// The quick-sale cashier, whose register sells on both pages, as the
// program started again over the same folder and store.
class FinSesion : public VentaAgilVentana, public ::testing::WithParamInterface<CasoFinSesion> {
 protected:
  std::string Mensajes() const { return (avisos->mensajes + avisos->elecciones).join(u'\n').toStdString(); }
  void Reiniciar() {
    if (ventana->isVisible()) {
      ASSERT_TRUE(ventana->close());
    }
    p = nullptr;
    a = nullptr;
    ctl.reset();
    ventana.reset();
    almacen.Cerrar();
    auto grabador = std::make_unique<pruebas::AvisosGrabador>();
    avisos = grabador.get();
    ventana = app::ArmarTerminal(sesion, almacen, std::move(grabador));
    ventana->resize(1200, 800);
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  }
  QLabel* AvisoLogin() {
    return Controles(ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"))).lblAvisoLogin;
  }
};

// Killed with a ticket held on the sale page of this quick-sale register
// and a quick sale open, no notice written: the start names each by the
// page that held it, read from the store.
TEST_F(VentaAgilVentana, AfterACrashEachHeldSaleIsNamedByThePageThatHeldIt) {
  Escanear(QStringLiteral("7501026005947"));
  ASSERT_EQ(Filas(), 1) << Mensajes();
  QTest::keyClick(ventana.get(), Qt::Key_N, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([&] { return Filas() == 0; })) << Mensajes();
  const int enVentas = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  const int enAgil = a->Venta().Pedido().IdPedido;
  ASSERT_GT(enAgil, enVentas) << Mensajes();
  const auto nombre = [this](int id) {
    return Valor("SELECT Serie || '-' || FolioVenta AS v FROM IdsPedidos WHERE ID = :PId", id);
  };
  // Oldest first: the pages' clocks differ here, so the order is not the point.
  QStringList aviso{
      QStringLiteral("Venta %1 en espera en Caja Ágil: se retoma en esa caja, en Ventas (Alt+V)")
          .arg(nombre(enVentas)),
      QStringLiteral("Venta %1 en espera en Caja Ágil: se retoma en esa caja, con Buscar Venta (Alt+V)")
          .arg(nombre(enAgil))};
  aviso.sort();

  // Nothing of the close runs: the window is gone as the process would be.
  ASSERT_TRUE(LeerAvisoInicioSesion().isEmpty());
  p = nullptr;
  a = nullptr;
  ctl.reset();
  ventana.reset();
  almacen.Cerrar();
  auto grabador = std::make_unique<pruebas::AvisosGrabador>();
  avisos = grabador.get();
  ventana = app::ArmarTerminal(sesion, almacen, std::move(grabador));
  ventana->resize(1200, 800);
  ventana->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  auto* login = ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
  QStringList mostrado = Controles(login).lblAvisoLogin->text().split(u'\n');
  mostrado.sort();
  EXPECT_EQ(mostrado, aviso);
}

TEST_P(FinSesion, WhatThePagesShowIsStoredAndNamedAtTheNextStart) {
  const CasoFinSesion& c = GetParam();
  int id = 0;  // the order the road leaves waiting
  QStringList pantalla, antes;
  QString donde = QStringLiteral("en Ventas (Alt+V)");
  switch (c.estado) {
    case EstadoAlSalir::EnEspera:
      id = RetomarEnPaginaVenta(QStringLiteral("7501026005947"));
      ASSERT_GT(id, 0);
      Bd().Ejecutar(kSinLineas);
      Escanear(QStringLiteral("7501000111109"));
      ASSERT_EQ(Filas(), 2) << Mensajes();
      ASSERT_EQ(avisos->mensajes.size(), 1) << "the failed write was shown";
      pantalla = pruebas::LineasEnPantalla(p->venta());
      antes = pruebas::LineasVigentes(Bd(), id);
      ASSERT_EQ(antes.size(), 1);
      if (c.falla == FallaEscritura::Reparada) Bd().Ejecutar("DROP TRIGGER sin_lineas");
      if (c.falla == FallaEscritura::AlPreguntar)
        avisos->alElegir = [this] { Bd().Ejecutar("DROP TRIGGER sin_lineas"); };
      break;
    case EstadoAlSalir::TicketEnPantalla:
      Escanear(QStringLiteral("7501026005947"));
      ASSERT_EQ(Filas(), 1) << Mensajes();
      break;
    case EstadoAlSalir::VentaAgilAbierta: {
      ElegirVentaAgil();
      Ingresar(QStringLiteral("PAN-CONCHA"));
      id = a->Venta().Pedido().IdPedido;
      ASSERT_GT(id, 0) << Mensajes();
      donde = QStringLiteral("con Buscar Venta (Alt+V)");
      break;
    }
  }
  avisos->mensajes.clear();
  if (c.respuesta) avisos->ResponderEleccion(*c.respuesta);

  bool termino = false;
  if (c.salida == SalidaSesion::CerrarSesion) {
    pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
    termino = ventana->PaginaActual() == ui::Pagina::Login;
  } else {
    termino = ventana->close();
  }
  EXPECT_EQ(termino, c.termina) << Mensajes();
  ASSERT_EQ(avisos->elecciones.size(), c.pregunta ? 1 : 0) << Mensajes();
  if (c.pregunta) {
    EXPECT_TRUE(avisos->elecciones[0].endsWith(
        QStringLiteral("\nNo se cerró la ventana: la venta sigue en pantalla.")))
        << Mensajes();
  }
  const bool sesionSigue = c.salida == SalidaSesion::CerrarSesion && !c.termina;
  ASSERT_EQ(avisos->mensajes.size(), sesionSigue ? 1 : 0) << Mensajes();
  if (sesionSigue) {
    EXPECT_TRUE(
        avisos->mensajes[0].endsWith(QStringLiteral("\nNo se cerró la sesión: la venta sigue en pantalla.")));
  }

  if (c.estado == EstadoAlSalir::TicketEnPantalla) {
    id = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
    EXPECT_EQ(Valor("SELECT COUNT(*) AS v FROM IdsPedidosDetalle WHERE IDPEd = :PId", id),
              QStringLiteral("1"));
  }
  if (c.estado == EstadoAlSalir::EnEspera) {
    EXPECT_EQ(pruebas::LineasVigentes(Bd(), id), c.guardaPantalla ? pantalla : antes);
  }
  EXPECT_EQ(Valor("SELECT IdEstatus AS v FROM IdsPedidos WHERE ID = :PId", id), QStringLiteral("1"));
  EXPECT_EQ(Valor("SELECT Activo AS v FROM IdsConfiguracion WHERE Usuario = 'cajero4'"),
            c.termina ? QStringLiteral("0") : QStringLiteral("1"));
  if (!c.termina) {
    // The session stays on the sale as the screen has it, still taken up.
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
    EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), id);
    EXPECT_EQ(pruebas::LineasEnPantalla(p->venta()), pantalla);
    EXPECT_TRUE(LeerAvisoInicioSesion().isEmpty());
    return;
  }

  const QString aviso =
      QStringLiteral("Venta %1 en espera en Caja Ágil: se retoma en esa caja, %2")
          .arg(Valor("SELECT Serie || '-' || FolioVenta AS v FROM IdsPedidos WHERE ID = :PId", id), donde);
  Reiniciar();
  if (HasFatalFailure()) return;
  EXPECT_EQ(AvisoLogin()->text(), aviso);
  EXPECT_TRUE(AvisoLogin()->isVisible());
  // Said once to whoever logs in.
  ASSERT_TRUE(pruebas::VentaPrueba::Ingresar()) << Mensajes();
  EXPECT_TRUE(LeerAvisoInicioSesion().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Casos, FinSesion,
                         ::testing::Values(CasoFinSesion{"CerrarSesionEscribeLoPendiente",
                                                         SalidaSesion::CerrarSesion,
                                                         EstadoAlSalir::EnEspera,
                                                         FallaEscritura::Reparada,
                                                         {},
                                                         false,
                                                         true,
                                                         true},
                                           CasoFinSesion{"CerrarSesionMientrasFalla",
                                                         SalidaSesion::CerrarSesion,
                                                         EstadoAlSalir::EnEspera,
                                                         FallaEscritura::Sigue,
                                                         {},
                                                         false,
                                                         false,
                                                         false},
                                           CasoFinSesion{"CerrarVentanaEscribeLoPendiente",
                                                         SalidaSesion::CerrarVentana,
                                                         EstadoAlSalir::EnEspera,
                                                         FallaEscritura::Reparada,
                                                         {},
                                                         false,
                                                         true,
                                                         true},
                                           CasoFinSesion{"CerrarVentanaReintentar",
                                                         SalidaSesion::CerrarVentana, EstadoAlSalir::EnEspera,
                                                         FallaEscritura::AlPreguntar, 0, true, true, true},
                                           CasoFinSesion{"CerrarVentanaSinGuardar",
                                                         SalidaSesion::CerrarVentana, EstadoAlSalir::EnEspera,
                                                         FallaEscritura::Sigue, 1, true, true, false},
                                           CasoFinSesion{"CerrarVentanaEscapeNoCierra",
                                                         SalidaSesion::CerrarVentana,
                                                         EstadoAlSalir::EnEspera,
                                                         FallaEscritura::Sigue,
                                                         {},
                                                         true,
                                                         false,
                                                         false},
                                           CasoFinSesion{"CerrarSesionTicketEnPantalla",
                                                         SalidaSesion::CerrarSesion,
                                                         EstadoAlSalir::TicketEnPantalla,
                                                         FallaEscritura::Reparada,
                                                         {},
                                                         false,
                                                         true,
                                                         true},
                                           CasoFinSesion{"CerrarVentanaTicketEnPantalla",
                                                         SalidaSesion::CerrarVentana,
                                                         EstadoAlSalir::TicketEnPantalla,
                                                         FallaEscritura::Reparada,
                                                         {},
                                                         false,
                                                         true,
                                                         true},
                                           CasoFinSesion{"CerrarSesionVentaAgil",
                                                         SalidaSesion::CerrarSesion,
                                                         EstadoAlSalir::VentaAgilAbierta,
                                                         FallaEscritura::Reparada,
                                                         {},
                                                         false,
                                                         true,
                                                         true},
                                           CasoFinSesion{"CerrarVentanaVentaAgil",
                                                         SalidaSesion::CerrarVentana,
                                                         EstadoAlSalir::VentaAgilAbierta,
                                                         FallaEscritura::Reparada,
                                                         {},
                                                         false,
                                                         true,
                                                         true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace

namespace {

// The cashier's Enter and Escape pressed and released, or held, their
// repeats as the X server sends them (a busy machine loses their flag).
class VentaAgilTeclas : public VentaAgilAbierta,
                        public ::testing::WithParamInterface<std::optional<pruebas::Repeticiones>> {
 protected:
  void Tecla(Qt::Key k) {
    const bool sostenida = GetParam() && (k == Qt::Key_Return || k == Qt::Key_Escape);
    teclado.Sostener(k, sostenida ? 40 : 0, GetParam().value_or(pruebas::Repeticiones::Marcadas));
  }
  pruebas::TecladoX teclado;
};

// A key a control acts on is used once. The quick sale's own Enter pays
// while its payment module is open; a rate window, a lookup or a cash modal
// that opens the module, resumes the sale or takes a row with Enter does
// that and nothing more: no payment, no ticket, no line, no second window.
// The keys go back where the cashier was: after the rate window's cancel,
// the product edit takes the next scan.
TEST_P(VentaAgilTeclas, AKeyARateWindowOrALookupActsOnDoesNothingElse) {
  ElegirVentaAgil();
  auto* captura = ventana->findChild<ui::RecValorTipoCambio*>(QStringLiteral("RecValorTipoCambio"));
  auto* clientes = ventana->CapaFlotante()->findChild<ui::SeleccionClientes*>();
  auto* efectivo = ventana->findChild<ui::recDepositos*>(QStringLiteral("recDepositos"));
  auto* busqueda = ventana->findChild<ui::trectBusquedaArticulo*>();
  ui::PanelClaveGerente* gerente = ventana->Gerente().trectModoGerente;
  ASSERT_TRUE(captura && clientes && efectivo && busqueda && gerente);
  const pruebas::ControlesPagoAgil modulo(a);
  // As a keyboard sends them: each to the control with the focus by then.
  const auto tecla = [this](Qt::Key k) { Tecla(k); };
  const auto escribir = [this](const QString& texto) { teclado.Escribir(texto); };
  const auto sinTipos = [this] { Bd().Ejecutar("DELETE FROM IdsTiposCambio"); };
  const auto pedidoTipo = [&](const char* contexto) {
    ASSERT_TRUE(captura->isVisible()) << Mensajes();
    ASSERT_EQ(captura->Contexto(), QLatin1String(contexto));
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("edtTipoCambio"));
  };
  // A line on the sale and the module asked for without a dollar rate.
  const auto pagoSinTipo = [&] {
    if (!modulo.modulo->isHidden()) tecla(Qt::Key_Escape);
    if (Renglones().Cantidad() == 0) Ingresar(QStringLiteral("PAN-CONCHA"));
    sinTipos();
    Alt('A');
    pedidoTipo("Pago");
  };
  const auto pagos = [this] {
    return Valor("SELECT COUNT(*) AS v FROM idsMovtosVentas WHERE TipoMovimiento <> 'C'").toInt();
  };
  const auto tipos = [this] { return Valor("SELECT COUNT(*) AS v FROM IdsTiposCambio").toInt(); };
  const auto skims = [this] { return Valor("SELECT COUNT(*) AS v FROM IdsSkims").toInt(); };
  const auto lineas = [this] { return Valor("SELECT COUNT(*) AS v FROM IdsPedidosDetalle").toInt(); };
  // A customer in pesos whose list is in dollars, a product entered with
  // no dollar rate: the rate is asked for the product.
  const auto productoSinTipo = [&] {
    Bd().Ejecutar("UPDATE IdsClientes SET PrecioProducto = 4 WHERE NumeroCliente = '0002'");
    ElegirClienteNumero(QStringLiteral("0002"));
    sinTipos();
    ctl->edtProductoVentaAgil->clear();
    Ingresar(QStringLiteral("7501026005947"));
    pedidoTipo("Producto");
  };
  const auto claveGerente = [&] {
    Alt('G');
    ASSERT_TRUE(gerente->isVisible()) << Mensajes();
    const auto k = Controles(gerente);
    if (gerente->ConUsuarios())
      k.cbUsuario->setCurrentIndex(k.cbUsuario->findText(QStringLiteral("gerente")));
    k.edtClave->setFocus();
    escribir(QStringLiteral("1234"));
  };
  int retenida = 0;

  const struct Caso {
    const char* nombre;
    std::function<void()> preparar;
    std::function<void()> teclas;
    bool moduloAbierto;
    QWidget* abierto;  // the one window left open by the key, besides the page
    int pagos, tickets, lineas, tipos, skims;
  } casos[] = {
      {"Pago: Enter in the rate", pagoSinTipo,
       [&] {
         escribir(QStringLiteral("17.25"));
         tecla(Qt::Key_Return);
       },
       true, nullptr, 0, 0, 0, 1, 0},
      {"Pago: Enter on Aceptar", pagoSinTipo,
       [&] {
         escribir(QStringLiteral("17.25"));
         tecla(Qt::Key_Tab);
         tecla(Qt::Key_Return);
       },
       true, nullptr, 0, 0, 0, 1, 0},
      {"Pago: Escape", pagoSinTipo,
       [&] {
         escribir(QStringLiteral("17.25"));
         tecla(Qt::Key_Escape);
         EXPECT_EQ(QApplication::focusWidget(), ctl->edtProductoVentaAgil);
         escribir(QStringLiteral("7501026005947"));
         tecla(Qt::Key_Return);
       },
       false, nullptr, 0, 0, 1, 0, 0},
      // Paid in part, the module asks for the rest in every currency and
      // the dollar's rate has gone meanwhile: the rest stays owed.
      {"Pago: Enter in the rate after a part paid",
       [&] {
         pagoSinTipo();
         escribir(QStringLiteral("17.25"));
         tecla(Qt::Key_Return);
         ASSERT_TRUE(modulo.modulo->isVisible()) << Mensajes();
         sinTipos();
         modulo.edtPagoEfectivoAgil->setFocus();
         modulo.edtPagoEfectivoAgil->selectAll();
         escribir(QStringLiteral("5"));
         tecla(Qt::Key_Return);
         pedidoTipo("Pago");
       },
       [&] {
         escribir(QStringLiteral("17.25"));
         tecla(Qt::Key_Return);
       },
       true, nullptr, 0, 0, 0, 1, 0},
      // The module's own Enter pays once.
      {"Enter in the open module", [] {}, [&] { tecla(Qt::Key_Return); }, false, nullptr, 1, 1, 0, 0, 0},
      {"Cliente: Enter in the rate",
       [&] {
         sinTipos();
         ElegirClienteNumero(QStringLiteral("0004"));
         pedidoTipo("Cliente");
       },
       [&] {
         escribir(QStringLiteral("17.25"));
         tecla(Qt::Key_Return);
       },
       false, nullptr, 0, 0, 0, 1, 0},
      {"Enter on the customer lookup's row",
       [&] {
         Alt('Z');
         ASSERT_TRUE(clientes->isVisible()) << Mensajes();
         escribir(QStringLiteral("0004"));
         tecla(Qt::Key_Return);
         ASSERT_GE(Controles(clientes).strgrdClientes->rowCount(), 1);
         Controles(clientes).strgrdClientes->setFocus();
         Controles(clientes).strgrdClientes->setCurrentCell(0, 0);
       },
       [&] { tecla(Qt::Key_Return); }, false, nullptr, 0, 0, 0, 0, 0},
      // The rate taken, the entry waits in its edit: the same Enter adds it not.
      {"Producto: Escape", productoSinTipo,
       [&] {
         escribir(QStringLiteral("17.50"));
         tecla(Qt::Key_Escape);
         // The code refused stays selected, for the next scan to replace.
         EXPECT_EQ(QApplication::focusWidget(), ctl->edtProductoVentaAgil);
         escribir(QStringLiteral("7501026005948"));
         EXPECT_EQ(ctl->edtProductoVentaAgil->text(), QStringLiteral("7501026005948"));
       },
       false, nullptr, 0, 0, 0, 0, 0},
      {"Producto: Enter in the rate", productoSinTipo,
       [&] {
         escribir(QStringLiteral("17.50"));
         tecla(Qt::Key_Return);
         EXPECT_EQ(QApplication::focusWidget(), ctl->edtProductoVentaAgil);
       },
       false, nullptr, 0, 0, 0, 1, 0},
      // The sale held, then taken up again from its row: only that.
      {"Enter on the open sales' row",
       [&] {
         ctl->edtProductoVentaAgil->clear();
         Ingresar(QStringLiteral("PAN-CONCHA"));
         retenida = a->Venta().Pedido().IdPedido;
         Alt('N');
         ASSERT_EQ(Renglones().Cantidad(), 0) << Mensajes();
         Alt('V');
         ASSERT_TRUE(ctl->recFondoVentasAgil->isVisible()) << Mensajes();
         ctl->deFechaInicialVentasAgil->setDate(QDate(2026, 12, 14));
         ctl->deFechaFinalVentasAgil->setDate(QDate(2026, 12, 14));
         tecla(Qt::Key_Return);
         QTableWidget* abiertas = ctl->strgrdVentasAbiertasAgil;
         int fila = -1;
         for (int i = 0; i < abiertas->rowCount(); ++i)
           if (abiertas->item(i, 7)->text().toInt() == retenida) fila = i;
         ASSERT_GE(fila, 0) << Mensajes();
         abiertas->setFocus();
         abiertas->setCurrentCell(fila, 0);
       },
       [&] {
         tecla(Qt::Key_Return);
         EXPECT_FALSE(ctl->recFondoVentasAgil->isVisible());
         EXPECT_EQ(a->Venta().Pedido().IdPedido, retenida);
       },
       false, nullptr, 0, 0, 0, 0, 0},
      // The pick waits in the product edit for its own Enter.
      {"Enter on the product search's row",
       [&] {
         Alt('B');
         ASSERT_TRUE(busqueda->isVisible()) << Mensajes();
         Controles(busqueda).edtNoProductoBusqueda->setFocus();
         escribir(QStringLiteral("7501026005947"));
         tecla(Qt::Key_Return);
         QTableWidget* filas = Controles(busqueda).strgrdBusquedaArticulo;
         ASSERT_GE(filas->rowCount(), 1) << Mensajes();
         filas->setFocus();
         filas->setCurrentCell(0, 0);
         filas->selectRow(0);
       },
       [&] {
         tecla(Qt::Key_Return);
         EXPECT_EQ(ctl->edtProductoVentaAgil->text(), QStringLiteral("7501026005947"));
         EXPECT_EQ(QApplication::focusWidget(), ctl->edtProductoVentaAgil);
       },
       false, nullptr, 0, 0, 0, 0, 0},
      {"Modo Gerente: Escape", claveGerente,
       [&] {
         tecla(Qt::Key_Escape);
         EXPECT_FALSE(sesion.ModoGerenteActivo);
       },
       false, nullptr, 0, 0, 0, 0, 0},
      {"Modo Gerente: Enter in the key", claveGerente,
       [&] {
         tecla(Qt::Key_Return);
         EXPECT_TRUE(sesion.ModoGerenteActivo);
         EXPECT_EQ(QApplication::focusWidget(), ctl->edtProductoVentaAgil);
       },
       false, nullptr, 0, 0, 0, 0, 0},
      // The cash modal waits under the rate and takes it on its next accept.
      {"Manejo de Efectivo: Enter in the rate",
       [&] {
         sinTipos();
         Alt('M');
         ASSERT_TRUE(efectivo->isVisible()) << Mensajes();
         const auto k = Controles(efectivo);
         k.chbxDeposito->click();
         k.cbConcepto->setCurrentIndex(0);
         k.edtImporteDeposito->setText(QStringLiteral("10"));
         const int usd = k.cbMonedaDepositos->findText(QStringLiteral("USD"));
         ASSERT_GE(usd, 0);
         k.cbMonedaDepositos->setCurrentIndex(usd);
         emit k.cbMonedaDepositos->activated(usd);
         pedidoTipo("Manejo de Efectivo");
       },
       [&] {
         escribir(QStringLiteral("17.25"));
         tecla(Qt::Key_Return);
       },
       false, efectivo, 0, 0, 0, 1, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.preparar();
    if (HasFatalFailure()) return;
    const int pagosAntes = pagos(), ticketsAntes = Tickets(), lineasAntes = lineas(), tiposAntes = tipos(),
              skimsAntes = skims();
    c.teclas();
    EXPECT_FALSE(captura->isVisible());
    EXPECT_EQ(modulo.modulo->isVisible(), c.moduloAbierto) << Mensajes();
    for (QWidget* w :
         {static_cast<QWidget*>(clientes), static_cast<QWidget*>(efectivo), static_cast<QWidget*>(busqueda),
          static_cast<QWidget*>(gerente), static_cast<QWidget*>(ctl->recFondoVentasAgil)})
      EXPECT_EQ(w->isVisible(), w == c.abierto) << w->objectName().toStdString();
    EXPECT_EQ(pagos() - pagosAntes, c.pagos);
    EXPECT_EQ(Tickets() - ticketsAntes, c.tickets);
    EXPECT_EQ(lineas() - lineasAntes, c.lineas);
    EXPECT_EQ(tipos() - tiposAntes, c.tipos);
    EXPECT_EQ(skims() - skimsAntes, c.skims);
  }
}

INSTANTIATE_TEST_SUITE_P(, VentaAgilTeclas,
                         ::testing::Values(std::nullopt, pruebas::Repeticiones::Marcadas,
                                           pruebas::Repeticiones::ParesMismoMomento,
                                           pruebas::Repeticiones::SinSoltar),
                         [](const auto& info) -> std::string {
                           if (!info.param) return "Pulsada";
                           switch (*info.param) {
                             case pruebas::Repeticiones::Marcadas:
                               return "SostenidaMarcada";
                             case pruebas::Repeticiones::ParesMismoMomento:
                               return "SostenidaEnPares";
                             case pruebas::Repeticiones::SinSoltar:
                               return "SostenidaSinSoltar";
                           }
                           return "";
                         });

}  // namespace
