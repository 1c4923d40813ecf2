// The cash-cut page: alone on the fake shell, the side-menu entry, the
// confirm button by the operation permission, the cut with the cash typed,
// its ticket printed once as a PDF and the rows in the store, the reprint;
// in the whole terminal, what the sales download and the sale page do to it.

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "ControlesCaja.h"
#include "ControlesVenta.h"
#include "CorteCajaSola.h"
#include "VentaPrueba.h"
#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PanelEnvioVentas.h"
#include "core/ui/PanelesLogin.h"
#include "platform/SalidaTicket.h"
#include "register/ui/ModelosCorteCaja.h"
#include "register/ui/tbItemCorteCaja.h"
#include "sale/ui/EnvioVentasPantalla.h"
#include "support/TextoPdf.h"
#include "support/TiendaPermisos.h"
#include "support/VentanaFalsa.h"
#include "support/VentasGuardadas.h"

namespace zarvo {
namespace {

using pruebas::CorteCajaPagina;
using pruebas::kAhora;

// Puts the cut page inside the whole terminal that VentaPrueba starts, where CorteCajaPagina runs
// it alone. Both fixtures offer the same helper names, so their tests read alike, but here the
// register and warehouse ids are read from the store instead of being constants. The members are
// usable only after SetUp has finished: until then ventas is empty and c is null.
class CorteCajaVentana : public pruebas::VentaPrueba {
 protected:
  void SetUp() override {
    VentaPrueba::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // lines below would go on with a terminal that did not start.
    if (HasFatalFailure()) return;
    c = ventana->findChild<ui::tbItemCorteCaja*>(QStringLiteral("tbItemCorteCaja"));
    ASSERT_NE(c, nullptr);
    // The page's clock is fixed at 14/12/2026 18:00. VentaPagada ends its sales at 9:00 on that
    // same day, so they fall before the moment of the cut whatever day the tests run.
    c->Ahora = [] { return kAhora; };
    // The tests count tickets as PDF files through Pdfs, which depends on this printer setting.
    Bd().Ejecutar(
        "UPDATE IdsConfiguracion SET ImpresoraTicket = '#PDF', Fuente = 'DejaVu Sans Mono', Puntos = 9");
    // Finds the register and warehouse of the signed-in cashier, so that sales saved by the test
    // belong to the register being cut. The user name is lowered in the query, so the value bound
    // below must be in lower case.
    bd::Sentencia s = Bd().Preparar(
        "SELECT i.IdCaja, i.IdAlmacen FROM idsInformacionVendedor i JOIN IdsConfiguracion c ON c.NumeroCaja "
        "= "
        "i.Caja WHERE i.TipoCaja = 1 AND LOWER(c.Usuario) = :PUsuario");
    s.Enlazar("PUsuario", QStringLiteral("cajero1"));
    // The first Siguiente moves onto the row, and the columns can be read only after it. With no
    // matching register the setup stops here instead of going on with ids of 0.
    ASSERT_TRUE(s.Siguiente());
    idCaja = s.Entero("IdCaja");
    idAlmacen = s.Entero("IdAlmacen");
    ventas.emplace(Bd());
    // Every test starts with the operation granted; one that needs another state calls
    // PermisoCorte again before entering the page.
    PermisoCorte(1);
  }

  // Writes the sale straight to the store without passing through the payment panel, so no payment
  // record is left behind. A test that uploads the cut has to insert that record itself.
  int VentaPagada(const QString& orden) { return pruebas::VentaPagada(*ventas, idCaja, idAlmacen, orden); }
  void ElegirCorteDeCaja() {
    pruebas::ElegirCorteDeCaja(ventana->Menu());
    // A failure prints the notices shown so far, which can tell why the page was not opened.
    ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::CorteCaja) << avisos->mensajes.join(u'\n').toStdString();
  }
  QStringList Pdfs() { return carpeta.TicketsPdf(); }
  // Lets the event loop run for up to 60 seconds until no job is in progress. A timeout is a fatal
  // failure, but it returns only from the helpers, not from the test.
  void EsperarTrabajos() { pruebas::EsperarTrabajos(ventana->trabajos()); }
  // The cash typed, Enter, and the cut's job handled.
  void Cortar(const QString& efectivo) {
    // Needs the cut page on screen and the operation granted, since this button is what opens the
    // cash modal.
    QTest::mouseClick(Controles(c).spdbtnConfirmaCorteDeCaja, Qt::LeftButton);
    // Stops before typing if the modal did not open; otherwise the keys would go to a hidden edit
    // and the error would surface much later, as a missing cut.
    ASSERT_TRUE(Controles(c).recEfectivoEntregado->isVisible()) << avisos->mensajes.join(u'\n').toStdString();
    QTest::keyClicks(Controles(c).edtEfectivoEntregado, efectivo);
    QTest::keyClick(Controles(c).edtEfectivoEntregado, Qt::Key_Return);
    EsperarTrabajos();
  }
  // Sets one of three states: 1 grants, 0 refuses and nullopt leaves no row at all. The old rows
  // are deleted first, so a second call replaces the state instead of adding to it.
  void PermisoCorte(std::optional<int> tienePermiso) {
    Bd().Ejecutar("DELETE FROM IdsPermisosOperacion WHERE Referencia = 'tbItemCorteCaja'");
    if (!tienePermiso) return;
    // The user id comes from the cashier's register row rather than from a constant. If the join
    // matched nothing, the INSERT would add no row and the state would be the same as nullopt.
    bd::Sentencia s = Bd().Preparar(
        "INSERT INTO IdsPermisosOperacion (IdUsuario, Referencia, TienePermiso) SELECT i.IdUsuarioVendedor, "
        "'tbItemCorteCaja', :PTiene FROM idsInformacionVendedor i JOIN IdsConfiguracion c ON c.NumeroCaja = "
        "i.Caja WHERE LOWER(c.Usuario) = 'cajero1'");
    s.Enlazar("PTiene", *tienePermiso);
    s.Ejecutar();
  }

  // Made once the window opened its store.
  std::optional<pruebas::VentasGuardadas> ventas;
  // Belongs to the window, which SetUp searches for it; the fixture must not delete it.
  ui::tbItemCorteCaja* c = nullptr;
  int idCaja = 0;
  int idAlmacen = 0;
};

// One continuous story in three parts: a cut, a second cut with nothing left, and a reprint. The
// later counts build on the earlier steps (one header throughout, one PDF and then two), so a step
// moved or removed changes what the following ones expect.
TEST_F(CorteCajaPagina, ConfirmingWithCashTypedStoresOneCutAndPrintsItsTicketOnce) {
  const int venta = VentaPagada(QStringLiteral("ORD-1"));
  ElegirCorteDeCaja();
  // The cashier holds the operation.
  ASSERT_FALSE(RectConfirmar()->isHidden());
  QTest::mouseClick(Controles(c).spdbtnConfirmaCorteDeCaja, Qt::LeftButton);
  ASSERT_TRUE(Controles(c).recEfectivoEntregado->isVisible()) << v.avisos.mensajes.join(u'\n').toStdString();
  // The edit refuses the final letter and keeps the digits and the point, so the amount that
  // reaches the cut is 25.5.
  QTest::keyClicks(Controles(c).edtEfectivoEntregado, QStringLiteral("25.5x"));
  EXPECT_EQ(Controles(c).edtEfectivoEntregado->text(), QStringLiteral("25.5"));
  // No ticket may exist before Enter, so the one counted later comes from the job.
  ASSERT_TRUE(Pdfs().isEmpty());

  // Enter: the cut runs as a job behind the busy overlay; a click on
  // "&Aceptar" meanwhile reaches the button and starts nothing.
  QTest::keyClick(Controles(c).edtEfectivoEntregado, Qt::Key_Return);
  // Read before any waiting, while the job has been started but its end has not been handled yet.
  EXPECT_EQ(v.ventana.trabajos().EnCurso(), 1);
  EXPECT_TRUE(v.ventana.Progreso().isVisible());
  Controles(c).spdbtnAceptarCorteCaja->click();
  EXPECT_EQ(v.ventana.trabajos().EnCurso(), 1);
  EsperarTrabajos();
  EXPECT_FALSE(v.ventana.Progreso().isVisible());

  EXPECT_EQ(Pdfs().size(), 1) << v.avisos.mensajes.join(u'\n').toStdString();
  // One confirmation line for the cut, with its moment.
  const QString log = v.carpeta.Leer(QLatin1String(kLogOperaciones));
  EXPECT_EQ(log.count(QStringLiteral("Se confirmó corte caja: ")), 1) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Se confirmó corte caja: 14/12/2026 18:00:00")));
  // The whole list is compared, so an extra notice fails the test as much as a missing one.
  EXPECT_EQ(v.avisos.mensajes, QStringList{QStringLiteral("Corte realizado correctamente!")});
  EXPECT_FALSE(Controles(c).recEfectivoEntregado->isVisible());
  EXPECT_TRUE(Controles(c).spdbtnConfirmaCorteDeCaja->isEnabled());
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsCortesEncabezado"), 1);
  bd::Sentencia h = v.Bd().Preparar(
      "SELECT ID, IdCaja, EfectivoEntregado, EfectivoFinal, Faltante, TotalVentas, Cambio FROM "
      "IdsCortesEncabezado");
  ASSERT_TRUE(h.Siguiente());
  EXPECT_EQ(h.Entero("IdCaja"), kIdCaja);
  // The sale took 50 and gave 20 in change, so the drawer should hold 30. With 25.5 handed over,
  // the shortage is 30 - 25.5 = 4.5.
  EXPECT_DOUBLE_EQ(h.Real("EfectivoEntregado"), 25.5);
  EXPECT_DOUBLE_EQ(h.Real("EfectivoFinal"), 30);
  EXPECT_DOUBLE_EQ(h.Real("Faltante"), 4.5);
  EXPECT_EQ(h.Entero("TotalVentas"), 1);
  EXPECT_DOUBLE_EQ(h.Real("Cambio"), 20);
  const int idCorte = h.Entero("ID");
  bd::Sentencia d =
      v.Bd().Preparar("SELECT IdEncabezadoCorte, IdPedido, IdEstatusPedido FROM IdsDetallesCorteCaja");
  ASSERT_TRUE(d.Siguiente());
  // The detail row has to point at the header just read, and it carries the sale's id and status
  // 2, PAGADO in the fixture's status table. The failed Siguiente that follows proves there is no
  // second row.
  EXPECT_EQ(d.Entero("IdEncabezadoCorte"), idCorte);
  EXPECT_EQ(d.Entero("IdPedido"), venta);
  EXPECT_EQ(d.Entero("IdEstatusPedido"), 2);
  EXPECT_FALSE(d.Siguiente());
  // The sale is now marked as cut. It was the only one stored, so the next cut has nothing to
  // take.
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsPedidos WHERE CorteCajaRealizado = 1"), 1);

  // Nothing left: a second cut stores nothing and the modal stays open.
  v.avisos.mensajes.clear();
  QTest::mouseClick(Controles(c).spdbtnConfirmaCorteDeCaja, Qt::LeftButton);
  QTest::keyClick(Controles(c).edtEfectivoEntregado, Qt::Key_Return);
  EsperarTrabajos();
  EXPECT_EQ(v.avisos.mensajes,
            QStringList{QStringLiteral("No se encontraron registros de ventas o movimientos de efectivo para "
                                       "aplicar corte")});
  // Because the refused cut leaves the modal open, it must be cancelled here before the reprint
  // part begins.
  EXPECT_TRUE(Controles(c).recEfectivoEntregado->isVisible());
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsCortesEncabezado"), 1);
  QTest::mouseClick(Controles(c).spdbtnCancelarEfectivoEntregado, Qt::LeftButton);
  EXPECT_FALSE(Controles(c).recEfectivoEntregado->isVisible());
  EXPECT_EQ(Pdfs().size(), 1);

  // The reprint lists the day's cut and prints it again; the list stays.
  v.avisos.mensajes.clear();
  // The handler is called directly because the frame of its button stays hidden outside manager
  // mode, and this test never enters that mode.
  c->spdbtnMuestraModalReimpresionClick();
  ASSERT_TRUE(Controles(c).trectSeleccionReimpresionCorteCaja->isVisible());
  Controles(c).deFinicial->setDate(kAhora.date());
  // The range runs from 14/12 back to 13/12, so the query must be refused before the valid one is
  // tried.
  Controles(c).deFFinal->setDate(kAhora.date().addDays(-1));
  QTest::mouseClick(Controles(c).spdbtnConsultarRegistrosCortesCaja, Qt::LeftButton);
  EXPECT_EQ(v.avisos.mensajes,
            QStringList{QStringLiteral("La fecha final no puede ser menor a la fecha inicial")});
  Controles(c).deFFinal->setDate(kAhora.date());
  QTest::mouseClick(Controles(c).spdbtnConsultarRegistrosCortesCaja, Qt::LeftButton);
  QAbstractItemModel* lista = Controles(c).strgrdHistorialCortesCaja->model();
  ASSERT_EQ(lista->rowCount(), 1) << v.avisos.mensajes.join(u'\n').toStdString();
  EXPECT_EQ(lista->data(lista->index(0, 0)).toString(), kAhora.date().toString(QStringLiteral("dd/MM/yyyy")));
  // The list chose its first cut; without a row chosen "&Aceptar" asks for one.
  EXPECT_EQ(Controles(c).strgrdHistorialCortesCaja->selectionModel()->selectedRows().size(), 1);
  Controles(c).strgrdHistorialCortesCaja->clearSelection();
  v.avisos.mensajes.clear();
  QTest::mouseClick(Controles(c).spdbtnAceptarReimpresionCorte, Qt::LeftButton);
  EXPECT_EQ(v.avisos.mensajes, QStringList{QStringLiteral("Indique un registro de corte de caja")});
  Controles(c).strgrdHistorialCortesCaja->selectRow(0);
  QTest::mouseClick(Controles(c).spdbtnAceptarReimpresionCorte, Qt::LeftButton);
  // One PDF from the cut plus one from the reprint. The header count below stays at 1, so
  // reprinting stores no new cut.
  EXPECT_EQ(Pdfs().size(), 2) << v.avisos.mensajes.join(u'\n').toStdString();
  EXPECT_TRUE(Controles(c).trectSeleccionReimpresionCorteCaja->isVisible());
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsCortesEncabezado"), 1);
  QTest::mouseClick(Controles(c).spdbtnCancelarReimpresionCorte, Qt::LeftButton);
  EXPECT_FALSE(Controles(c).trectSeleccionReimpresionCorteCaja->isVisible());
}

// Dollars counted together are worth a cent less than the two payments'
// own figures: the screen names that cent apart, and only while there is one.
TEST_F(CorteCajaPagina, TheDollarsRoundingShowsApartOnlyWhenThereIsOne) {
  // Saves a sale paid in dollars at 17.25, which the shared VentaPagada cannot do because its
  // amounts are fixed. The total is in pesos and so is the change: 2.19 dollars are 37.78 pesos,
  // and less 0.08 of change that leaves the 37.70 of FR-1.
  const auto venta = [&](const char* orden, double total, double dolares, double cambio) {
    pruebas::VentaGuardada g;
    g.Folio = g.NumeroOrden = QString::fromLatin1(orden);
    g.IdCaja = kIdCaja;
    g.IdAlmacen = kIdAlmacen;
    g.FechaTermino = QDateTime(kAhora.date(), QTime(9, 0));
    g.Lineas = {
        pruebas::LineaGuardada{.IdProducto = 1, .PrecioUnitario = total, .SubTotal = total, .Total = total}};
    g.Pagos = {pruebas::PagoGuardado{.Importe = dolares,
                                     .Cambio = cambio,
                                     .ClaveMoneda = QStringLiteral("USD"),
                                     .ValorTipoCambio = 17.25,
                                     .MonedaExtranjera = QStringLiteral("Dolar"),
                                     .IdAlmacen = kIdAlmacen}};
    ventas.Guardar(g);
  };
  venta("FR-1", 37.70, 2.19, 0.08);
  ElegirCorteDeCaja();
  c->CargarDatosCorteCaja();
  // The same label is read after each reload. isHidden looks at the label's own state, so the
  // result does not depend on whether its parents are on screen.
  auto* redondeo = pruebas::Buscado<QLabel>(c, "lblRedondeoTipoCambio");
  EXPECT_TRUE(redondeo->isHidden());
  // FR-1 alone gives 37.78 either way, so there is no difference to show. With FR-2, 4.38 dollars
  // are 75.56, and the payments add up to 113.34. Counted together, 6.57 dollars at 17.25 are
  // 113.3325, or 113.33, which is the cent shown as -$ 0.01.
  venta("FR-2", 75.40, 4.38, 0.16);
  // The second sale went straight into the store, behind the page's back, so the figures must be
  // loaded again to include it.
  c->CargarDatosCorteCaja();
  EXPECT_FALSE(redondeo->isHidden());
  EXPECT_EQ(redondeo->text(), QStringLiteral("-$ 0.01"));
  // Clearing the screen must hide the label too, or the cent of an earlier load would stay beside
  // empty figures.
  c->LimpiarPantallaCorteCaja();
  EXPECT_TRUE(redondeo->isHidden());
}

// A shift sold one sale, then "&Sincronizar Ventas" brought the back
// office's older sales of the same register (paid and uncut there): the
// cut's ticket, its stored header and list, and its upload count the one
// sale this drawer took.
TEST_F(CorteCajaVentana, SalesTheDownloadBroughtStayOutOfTheCut) {
  // Its order number is its folio, which the upload sends as a number; the
  // payment record the payment panel leaves is what a cut's upload sends.
  const int venta = VentaPagada(QStringLiteral("901"));
  Bd().Preparar(
          "INSERT INTO IdsPagosCompras (TotalPago, IdPedido, NumeroOrdenPedido) VALUES (30, :PId, '901')")
      .Enlazar("PId", venta)
      .Ejecutar();
  // UltimoIdInsertado is evaluated before this statement runs, so it still returns the id of the
  // payment inserted just above. Another insert placed between the two would link the detail to
  // the wrong record.
  Bd().Preparar(
          "INSERT INTO IdsDetallePagosCompras (Detalle, Importe, IdPago, ReciboTarjeta, IdMetodoPago) VALUES "
          "('Efectivo', 30, :PIdPago, 0, 1)")
      .Enlazar("PIdPago", Bd().UltimoIdInsertado())
      .Ejecutar();
  ui::EnvioVentasPantalla& envio = *p->findChild<ui::EnvioVentasPantalla*>();
  // Runs one full synchronisation from the sale page and returns when the jobs it left are handled
  // too. The test calls it twice: before the cut to bring the sales down, and after it to send the
  // cut up.
  const auto sincronizar = [&] {
    ventana->MostrarPagina(ui::Pagina::Venta);
    QSignalSpy fin(&envio.Corrida(), &ui::PanelEnvioVentas::Terminada);
    Controles(p).spdbtnSincronizarVentasPantallaVentas->click();
    // wait sees only signals that arrive once it has started, so the count is checked first in
    // case the run already ended during the click.
    ASSERT_TRUE(fin.count() > 0 || fin.wait(60000));
    EsperarTrabajos();
  };
  sincronizar();
  {
    // Proves the trap is set: order 4411 is in the store with this register and warehouse, paid,
    // and dated no later than the cut. Without it, the checks below would pass even if the cut
    // took downloaded sales.
    bd::Sentencia descargada = Bd().Preparar(
        "SELECT COUNT(*) AS n FROM IdsPedidos WHERE IDPedido = 4411 AND IdCaja = :PIdCaja AND IdAlmacen = "
        ":PIdAlmacen AND IdEstatus = '2' AND Fecha <= '2026-12-14 18:00:00'");
    descargada.Enlazar("PIdCaja", idCaja).Enlazar("PIdAlmacen", idAlmacen);
    ASSERT_TRUE(descargada.Siguiente());
    ASSERT_EQ(descargada.Entero("n"), 1) << "the back office's paid sale of this register came down";
  }

  ElegirCorteDeCaja();
  // Drops the notices of the synchronisation, so the exact comparison below sees only those of the
  // cut.
  avisos->mensajes.clear();
  Cortar(QStringLiteral("30"));
  ASSERT_EQ(avisos->mensajes, QStringList{QStringLiteral("Corte realizado correctamente!")});

  ASSERT_EQ(Pdfs().size(), 1);
  // The expected strings have no spaces, so any text added to these checks has to be written the
  // same way.
  const QString ticket = pruebas::TextoPdf(carpeta.Ruta() + QStringLiteral("/Tickets/") + Pdfs().first());
  EXPECT_TRUE(ticket.contains(QStringLiteral("NúmerodeVentas:1.00"))) << ticket.toStdString();
  EXPECT_TRUE(ticket.contains(QStringLiteral("TotalVentas:$30.00"))) << ticket.toStdString();
  bd::Sentencia h = Bd().Preparar("SELECT TotalVentas, MontoTotalCorte FROM IdsCortesEncabezado");
  ASSERT_TRUE(h.Siguiente());
  EXPECT_EQ(h.Entero("TotalVentas"), 1);
  // Only sale 901 counts, with its total of 30; a downloaded sale let in would raise this amount,
  // the count and the list below.
  EXPECT_DOUBLE_EQ(h.Real("MontoTotalCorte"), 30);
  bd::Sentencia lista = Bd().Preparar("SELECT IdPedido FROM IdsDetallesCorteCaja");
  ASSERT_TRUE(lista.Siguiente());
  EXPECT_EQ(lista.Entero("IdPedido"), venta);
  EXPECT_FALSE(lista.Siguiente());

  // The upload has to come after the cut, and the back office must then hold exactly one, with a
  // single sale in its detail.
  sincronizar();
  const auto cortes = backoffice.CortesRecibidos();
  ASSERT_EQ(cortes.size(), 1) << avisos->mensajes.join(u'\n').toStdString()
                              << carpeta.Leer(QLatin1String(kLogExcepciones)).toStdString();
  // The uploaded header carries its values as text, hence the comparison with "1" and not with a
  // number.
  EXPECT_EQ(cortes[0].encabezado.value(QStringLiteral("CantidadVentas")), QStringLiteral("1"));
  EXPECT_EQ(cortes[0].detalles.size(), 1);
}

// Checks two barriers apart from each other: the button's visibility, decided on each entry to the
// page, and the handler, which must also refuse when called without the button.
TEST_F(CorteCajaPagina, TheConfirmButtonFollowsThePermissionRowOnEveryEntryAndItsHandlerChecksAgain) {
  VentaPagada(QStringLiteral("ORD-1"));
  const struct {
    const char* caso;
    std::optional<int> tienePermiso;
    bool visible;
  } casos[] = {{"granted", 1, true}, {"refused", 0, false}, {"no row", std::nullopt, false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // A granting entry first: no state carries over to the next.
    PermisoCorte(1);
    ElegirCorteDeCaja();
    ASSERT_FALSE(RectConfirmar()->isHidden());
    // The row changes while the page is already showing; choosing the menu entry again is what
    // makes the page read it.
    PermisoCorte(caso.tienePermiso);
    ElegirCorteDeCaja();
    EXPECT_EQ(!RectConfirmar()->isHidden(), caso.visible);
    // Called directly, since in the refused cases there is no visible button to press. The modal
    // may open only in the granted case.
    c->spdbtnConfirmaCorteDeCajaClick();
    EXPECT_EQ(Controles(c).recEfectivoEntregado->isVisible(), caso.visible);
    // Closes the modal, so the next case does not find it already open and pass or fail for the
    // wrong reason.
    if (Controles(c).recEfectivoEntregado->isVisible()) c->spdbtnCancelarEfectivoEntregadoClick();
  }
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsCortesEncabezado"), 0);
}

TEST_F(CorteCajaPagina, PendingFiguresFillTheLabelsAndTheGridAndRefuseATomorrowDate) {
  VentaPagada(QStringLiteral("ORD-1"));
  ElegirCorteDeCaja();
  // 15/12/2026 is one day after the fixed clock. The refused query must leave the count at 0
  // although a paid sale is waiting.
  Controles(c).deFechaCortesPendientes->setDate(kAhora.date().addDays(1));
  QTest::mouseClick(Controles(c).spdbtnConsultaCortesPendientesPorFecha, Qt::LeftButton);
  EXPECT_EQ(v.avisos.mensajes, QStringList{QStringLiteral("Indique una fecha menor a la actual")});
  EXPECT_EQ(Controles(c).lblCantidadVentas->text(), QStringLiteral("0"));
  Controles(c).deFechaCortesPendientes->setDate(kAhora.date());
  QTest::mouseClick(Controles(c).spdbtnConsultaCortesPendientesPorFecha, Qt::LeftButton);
  EXPECT_EQ(Controles(c).lblCantidadVentas->text(), QStringLiteral("1"));
  // Day first, whatever the machine's language; the box under it says what it does.
  EXPECT_EQ(Controles(c).lblFechaCorteDeCaja->text(), QStringLiteral("14/12/2026"));
  EXPECT_EQ(Controles(c).chbxIncluirDetallesVentaCc->text(),
            QStringLiteral("Incluir detalle ventas en corte de caja"));
  // The total is what the sale was worth, 30, not the 50 received; the 20 of change has its own
  // label.
  EXPECT_EQ(Controles(c).lblDatoCorteCajaTotal->text(), QStringLiteral("$ 30.00"));
  EXPECT_EQ(Controles(c).lblTotalCambio->text(), QStringLiteral("$ 20.00"));
  // No skims: their totals in the same mask as the rest, not left at "$0".
  EXPECT_EQ(Controles(c).lblTotalDepositos->text(), QStringLiteral("$ 0.00"));
  EXPECT_EQ(Controles(c).lblTotalRetiros->text(), QStringLiteral("$ 0.00"));
  QAbstractItemModel* rejilla = Controles(c).strgrdCorteCaja->model();
  // The sale's single cash payment gives a single row, with the name of the payment method in
  // column 1.
  ASSERT_EQ(rejilla->rowCount(), 1);
  EXPECT_EQ(rejilla->data(rejilla->index(0, 1)).toString(), QStringLiteral("Efectivo"));
}

TEST_F(CorteCajaPagina, ManagerModeOpensTheReprintAndTheGridAndClosingItLoadsTodaysFigures) {
  VentaPagada(QStringLiteral("ORD-1"));
  ElegirCorteDeCaja();
  // Asks for the widget's own hidden flag, so the answer does not depend on whether its parents
  // are showing.
  auto visible = [&](const char* nombre) { return !pruebas::Buscado<QWidget>(c, nombre)->isHidden(); };
  EXPECT_FALSE(Controles(c).strgrdCorteCaja->isEnabled());
  EXPECT_FALSE(visible("trectbtnMuestraModalReimpresion"));

  QTest::mouseClick(Controles(c).spdbtnModoGerenteCorteCaja, Qt::LeftButton);
  // The key prompt is looked up from the window, not from the cut page. The key typed matches the
  // digest the fixture stored for the warehouse.
  auto* clave = pruebas::Buscado<QLineEdit>(&v.ventana, "edtClaveGerenteDevolucion");
  QTest::keyClicks(clave, QStringLiteral("clave"));
  QTest::mouseClick(pruebas::Buscado<QPushButton>(&v.ventana, "btnAceptarClaveGerenteDev"), Qt::LeftButton);
  ASSERT_TRUE(v.sesion.ModoGerenteActivo)
      << pruebas::Buscado<QLabel>(&v.ventana, "lblErrorClaveGerenteDevolucion")->text().toStdString();
  EXPECT_TRUE(Controles(c).strgrdCorteCaja->isEnabled());
  EXPECT_TRUE(visible("trectbtnMuestraModalReimpresion"));
  // The two buttons swap places: the one that closes manager mode appears, and the one that opens
  // it goes away with its label. The confirm button stays, as the cashier holds that permission
  // anyway.
  EXPECT_TRUE(visible("recCerrarModoGerenteCorteCaja"));
  EXPECT_FALSE(visible("recModoGerenteCorteCaja"));
  EXPECT_FALSE(visible("lblModoGerenteCorteCaja"));
  EXPECT_TRUE(visible("trectbtnConfirmaCorteDeCaja"));

  // While the outside synchronisation holds the lock, closing waits.
  v.ventana.sincronizandoFuera = true;
  // The refused close must leave everything as it was: session flag, grid, button and operations
  // log. A log line here would record a close that did not happen.
  QTest::mouseClick(Controles(c).spdbtnCerrarModoGerenteCorteCaja, Qt::LeftButton);
  EXPECT_TRUE(v.sesion.ModoGerenteActivo);
  EXPECT_TRUE(Controles(c).strgrdCorteCaja->isEnabled());
  EXPECT_TRUE(visible("recCerrarModoGerenteCorteCaja"));
  EXPECT_FALSE(v.carpeta.Leer(QLatin1String(kLogOperaciones))
                   .contains(QStringLiteral("Se cerró modo gerente en pantalla corte caja")));
  v.ventana.sincronizandoFuera = false;

  QTest::mouseClick(Controles(c).spdbtnCerrarModoGerenteCorteCaja, Qt::LeftButton);
  EXPECT_FALSE(v.sesion.ModoGerenteActivo);
  EXPECT_FALSE(Controles(c).strgrdCorteCaja->isEnabled());
  EXPECT_FALSE(visible("trectbtnMuestraModalReimpresion"));
  EXPECT_TRUE(visible("recModoGerenteCorteCaja"));
  // This test never presses the query button, so the 1 and the $ 30.00 come from closing manager
  // mode.
  EXPECT_EQ(Controles(c).lblCantidadVentas->text(), QStringLiteral("1"));
  EXPECT_EQ(Controles(c).lblDatoCorteCajaTotal->text(), QStringLiteral("$ 30.00"));
}

// A new sale on the sale page leaves the cut page empty: figures at zero,
// the grid emptied and enabled, the voucher and total columns hidden.
TEST_F(CorteCajaVentana, ANewSaleEmptiesTheCutScreen) {
  VentaPagada(QStringLiteral("ORD-1"));
  ElegirCorteDeCaja();
  // The screen is filled first and checked to be so, because otherwise the zeros expected below
  // could be there from the start.
  c->CargarDatosCorteCaja();
  ASSERT_EQ(Controles(c).lblCantidadVentas->text(), QStringLiteral("1"));
  ASSERT_GT(Controles(c).strgrdCorteCaja->model()->rowCount(), 0);
  ASSERT_FALSE(Controles(c).strgrdCorteCaja->isEnabled());

  ventana->MostrarPagina(ui::Pagina::Venta);
  Controles(p).spdbtnNuevaVenta->click();
  EXPECT_EQ(Controles(c).lblCantidadVentas->text(), QStringLiteral("0"));
  // A cleared label reads "$0", while a loaded figure of zero reads "$ 0.00", so this also tells
  // an emptied screen from a query that found nothing.
  for (QLabel* l :
       {Controles(c).lblDatoCorteCajaTotal, Controles(c).lblImportePagado, Controles(c).lblTotalCambio,
        Controles(c).lblTotalVentasCredito, Controles(c).lblTotalDepositos, Controles(c).lblTotalRetiros})
    EXPECT_EQ(l->text(), QStringLiteral("$0")) << l->objectName().toStdString();
  EXPECT_EQ(Controles(c).strgrdCorteCaja->model()->rowCount(), 0);
  // The grid was disabled while it showed figures, so this is a real change of state and not a
  // leftover.
  EXPECT_TRUE(Controles(c).strgrdCorteCaja->isEnabled());
  EXPECT_TRUE(Controles(c).strgrdCorteCaja->isColumnHidden(ui::ModeloCorteCaja::CantidadBauchers));
  EXPECT_TRUE(Controles(c).strgrdCorteCaja->isColumnHidden(ui::ModeloCorteCaja::ImporteTotal));
  EXPECT_TRUE(Controles(c).lytCorteConfirmado->isHidden());
}

// Column 2 takes the typed amount and column 3 the voucher count. "12.50" is kept; "12a" is
// rejected, leaving the cell empty and raising one notice; "tres" is accepted in column 3 with
// none.
TEST(ModeloCorteCaja, AnEditedAmountMustBeANumberWhileTheVoucherCountTakesAnyText) {
  const struct {
    int columna;
    const char* texto;
    const char* queda;
    bool aviso;
  } casos[] = {{2, "12.50", "12.50", false}, {2, "12a", "", true}, {3, "tres", "tres", false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto);
    // A new model for each case, so a rejected value or a count of notices cannot carry over to
    // the next.
    ui::ModeloCorteCaja m;
    // The row's amount and count, "$30.00" and 2, come back in columns 4 and 5. They must read the
    // same after an edit in column 2 or 3, even a rejected one.
    m.Llenar({FilaCorte{QStringLiteral("Efectivo"), QStringLiteral("$30.00"), 2}});
    int avisos = 0;
    // The model reports a bad entry through this callback, so the test can count the notices
    // without a page or a dialog.
    m.AlCapturarInvalido = [&] { ++avisos; };
    m.setData(m.index(0, caso.columna), QString::fromUtf8(caso.texto));
    EXPECT_EQ(m.data(m.index(0, caso.columna)).toString(), QString::fromUtf8(caso.queda));
    EXPECT_EQ(avisos, caso.aviso ? 1 : 0);
    // The computed values stay beside the edited ones.
    EXPECT_EQ(m.data(m.index(0, 4)).toString(), QStringLiteral("$30.00"));
    EXPECT_EQ(m.data(m.index(0, 5)).toString(), QStringLiteral("2"));
  }
}

}  // namespace
}  // namespace zarvo
