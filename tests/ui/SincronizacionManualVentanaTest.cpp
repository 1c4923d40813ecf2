// "&Sincronización Completa" through the real window against the fake back
// office: the modal, a complete run bringing a changed product and a new
// sale of the user's register, the failures that must leave the window
// usable and the store as the steps left it.

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>

#include "ControlesPantallas.h"
#include "VentaPrueba.h"
#include "core/Logs.h"
#include "core/ui/EtiquetaUltimaSincronizacion.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/PanelesLogin.h"
#include "support/TiendaPermisos.h"
#include "sync/BloqueoSincronizacion.h"
#include "sync/CorridaSincronizacion.h"
#include "sync/ResumenSincronizacion.h"
#include "sync/ui/ResumenSincronizacionVentana.h"
#include "sync/ui/SincronizacionManual.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;

namespace {

// The product that the tests rename on the fake or delete from the local store. The new
// description exists on the fake alone, so finding it locally proves that a download stored it.
const QString kProducto = QStringLiteral("PAN-CONCHA");
const QString kDescripcionNueva = QStringLiteral("Concha de temporada");

// Starts from a window whose user has already logged in and downloaded. The tests press the real
// controls: the run goes through the modal of the settings screen, the summary through the side
// menu or as the comparison after a run.
class SincronizacionManualVentana : public pruebas::VentaPrueba {
 protected:
  void SetUp() override {
    pruebas::VentaPrueba::SetUp();
    // An ASSERT that fails in the base SetUp returns from that function alone; without this check
    // the code below would go on with a window that may not be ready.
    if (HasFatalFailure()) return;
    configuracion = ventana->findChild<ui::PantallaConfiguracion*>(QStringLiteral("tbitemConfPrincipal"));
    // The user may open the summary from the side menu.
    bd::Sentencia usuario = Bd().Preparar("SELECT IdUsuario FROM IdsPermisosAcceso");
    // The extra permission has to belong to the user who logged in, so the id is read from the
    // permissions the login stored.
    ASSERT_TRUE(usuario.Siguiente());
    pruebas::AgregarPermisoAcceso(Bd(), usuario.Entero("IdUsuario"),
                                  {109, "Diferencias", "Diferencias Local vs Web", 10, 1, 9});
    // The menu was built before the permission row existed. It is generated again so that
    // Resumen() can find its entry.
    ventana->Menu().ObtenerGenerarBotonesMenu();
    // Found by type, not by name. The summary is looked up under the manual synchronisation
    // object, so it has to stay a descendant of it.
    manual = configuracion->findChild<ui::SincronizacionManual*>();
    ASSERT_NE(manual, nullptr);
    resumen = manual->findChild<ui::ResumenSincronizacionVentana*>();
    ASSERT_NE(resumen, nullptr);
    ASSERT_TRUE(ventana->MostrarPagina(ui::Pagina::Configuracion));
    // Several tests compare the whole list of messages, so those from the login must not remain in
    // it.
    avisos->mensajes.clear();
  }

  ui::PanelDescarga& Panel() { return ventana->PanelSincronizacion(); }
  // The page stack, whose enabled state the tests read to tell whether a modal is blocking the
  // window.
  QWidget* Paginas() { return ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1")); }

  // On the fake: the product renamed, and a sale of "Caja 1" made there
  // yesterday with one line.
  void CambiarTienda() {
    // Changes the fake alone; the local store keeps the old description and lacks the sale until a
    // run downloads them.
    backoffice.CambiarCeldaFixture(QStringLiteral("productos"), QStringLiteral("Codigo"), kProducto,
                                   QStringLiteral("Descripcion"), kDescripcionNueva);
    // Computed from the clock, so the sale is recent on whatever day the test runs; a fixed date
    // would drift out of a period counted back from today.
    const QString ayer =
        QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // The header agrees with its one line: 2 × 15.95 is 31.90, plus 5.10 of taxes makes 37, all of
    // it paid, so the balance is 0.
    QHash<QString, QString> venta{{"IdPedido", "9001"},
                                  {"FechaHora", ayer},
                                  {"IdCliente", "1"},
                                  {"LatA", "0"},
                                  {"LonA", "0"},
                                  {"LatD", "0"},
                                  {"LonD", "0"},
                                  {"FechaHoraTermino", ayer},
                                  {"ImporteTotal", "37"},
                                  {"Saldo", "0"},
                                  {"ImportePagado", "37"},
                                  {"RazonSocial", "PÚBLICO EN GENERAL"},
                                  {"Referencia", ""},
                                  {"SubTotal", "31.90"},
                                  {"ImporteImpuestos", "5.10"},
                                  {"ImporteImpuestosEsp", "0"},
                                  {"IdEstatusPedido", "2"},
                                  {"Serie", "A"},
                                  {"Folio", "9001"},
                                  {"IdCaja", "1"},
                                  {"CorteCaja", "false"},
                                  {"IdAlmacen", "1"},
                                  {"IdVendedor", "1"},
                                  {"FechaHoraCambio", ayer},
                                  {"PorcDescuento", "0"},
                                  {"ClaveMoneda", "MXN"},
                                  {"ClaveMonedaBase", "MXN"},
                                  {"ValorTipoCambio", "1"},
                                  {"EsPedido", "false"},
                                  {"ImporteDescuento", "0"},
                                  {"ModalidadPago", "Contado"}};
    backoffice.AgregarFilaFixture(QStringLiteral("pedidos"), venta);
    const QStringList linea = QStringLiteral(
                                  "9001|101|2|15.95|0|0|0|7501055300075|Refresco de cola 600 ml|Refresco de "
                                  "cola 600 ml|0|5.10|31.90|37|9101|2.55|0|0|0|false|2|1|H87|H87")
                                  .split(u'|');
    // Paired by position with the values above: both lists hold 24 entries in the same order. A
    // column added here needs its value at the same place there, or the loop below reads past the
    // end or shifts the cells.
    const QStringList columnas =
        QStringLiteral(
            "IdPedido|IdProducto|Cantidad|PrecioUnitario|Inicial|Actual|Cambios|"
            "NumeroProducto|Producto|DescripProducto|PorcDescuento|Impuestos|SubTotal|"
            "Importe|IdDetallePedido|IEPS|Descuento|PorcDescuentoCliente|IdPaquete|"
            "Enviando|CantidadBase|FactorConversion|ClaveUnidad|ClaveUnidadBase")
            .split(u'|');
    QHash<QString, QString> celdas;
    for (qsizetype i = 0; i < columnas.size(); ++i) celdas.insert(columnas[i], linea[i]);
    backoffice.AgregarFilaFixture(QStringLiteral("detalles_pedido"), celdas);
  }

  // The one value of a count.
  QString Valor(const char* sql) {
    // The query has to name its count n. No row gives an empty string, which differs from a count
    // of "0".
    bd::Sentencia s = Bd().Preparar(sql);
    return s.Siguiente() ? QString::number(s.Entero("n")) : QString();
  }
  QString LogOperaciones() const { return carpeta.Leer(QLatin1String(kLogOperaciones)); }
  // The description in the local store, or an empty string when the product is not there.
  QString Descripcion() {
    bd::Sentencia s = Bd().Preparar("SELECT Descripcion FROM IdsArticulos WHERE Codigo = :PCodigo");
    s.Enlazar("PCodigo", kProducto);
    return s.Siguiente() ? s.Texto("Descripcion") : QString();
  }
  // The outside run's flag, the rest of the settings file kept.
  void Bloqueo(const QString& valor) {
    // The database folder and the back office address are written again along with the flag, so
    // the terminal goes on using this test's folder and fake.
    carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/')},
                                   {QStringLiteral("WSDL"), backoffice.UrlBase()},
                                   {QStringLiteral("TimerBloqueo"), valor}});
  }
  // Reads the file's text directly, without the program's settings code. Whatever does not contain
  // the exact text ControlBloqueo=1 gives "0", a missing key included.
  QString ControlBloqueo() {
    return carpeta.Leer(QStringLiteral("Configuracion.ini")).contains(QStringLiteral("ControlBloqueo=1"))
               ? QStringLiteral("1")
               : QStringLiteral("0");
  }

  // Leaves the modal open over the disabled pages, the state that Aceptar() and the cancel buttons
  // start from.
  void Abrir() {
    Controles(configuracion).spdbtnSincronizarConfig->click();
    ASSERT_TRUE(Panel().isVisible());
    ASSERT_FALSE(Paginas()->isEnabled());
  }
  // "&Aceptar" and the run's end, with the comparison that follows it.
  bool Aceptar() {
    // True means that the run ended, not that it went well: a run with a failed step also returns
    // true, so callers judge the result by the messages and the store.
    QSignalSpy fin(manual, &ui::SincronizacionManual::Terminada);
    QSignalSpy comparado(resumen, &ui::ResumenSincronizacionVentana::Terminada);
    Controles(Panel()).spdbtnIniciarSincronizacionRapida->click();
    // Allows three minutes. QSignalSpy::wait counts emissions made after it is called, so this
    // relies on the run ending from the event loop and not inside the click.
    if (!fin.wait(180000)) return false;
    // Waits for the window's pending jobs, so the checks do not look while the comparison is still
    // under way.
    ventana->trabajos().Esperar();
    return true;
  }
  // The summary asked for as the side menu does.
  bool Resumen() {
    QSignalSpy fin(resumen, &ui::ResumenSincronizacionVentana::Terminada);
    QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
    // Searches nested entries too, by their exact text. Without the permission added in SetUp
    // there would be no match and the method would return false.
    const auto entrada =
        arbol->findItems(QStringLiteral("Resumen de sincronización"), Qt::MatchExactly | Qt::MatchRecursive);
    if (entrada.size() != 1) return false;
    // Making the entry current is what asks for the summary; no click is sent.
    arbol->setCurrentItem(entrada.front());
    // The comparison may end inside the selection itself. wait() would miss that emission and run
    // to its timeout, so the count is looked at first.
    return fin.count() > 0 || fin.wait(60000);
  }
  // The cells of one column from top to bottom. Column 0 holds the table names, columns 1 and 2
  // the two counts being compared. Each cell read must have an item, since it is dereferenced
  // unchecked.
  QStringList Columna(int columna) {
    QStringList valores;
    const QTableWidget* grid = pruebas::ControlesResumen(&resumen->Panel()).strgrdCatalogosDiferencias;
    for (int i = 0; i < grid->rowCount(); ++i) valores << grid->item(i, columna)->text();
    return valores;
  }

  // All three belong to the window's object tree and are null until SetUp finds them; the fixture
  // does not delete them.
  ui::PantallaConfiguracion* configuracion = nullptr;
  ui::SincronizacionManual* manual = nullptr;
  ui::ResumenSincronizacionVentana* resumen = nullptr;
};

TEST_F(SincronizacionManualVentana, ARunBringsTheChangedProductAndTheRegistersNewSale) {
  CambiarTienda();
  // The old description has to exist and differ from the new one, or the comparison after the run
  // would prove nothing.
  const QString antes = Descripcion();
  ASSERT_FALSE(antes.isEmpty());
  ASSERT_NE(antes, kDescripcionNueva);
  Abrir();
  EXPECT_TRUE(Controles(Panel()).spdbtnIniciarSincronizacionRapida->isEnabled());

  ASSERT_TRUE(Aceptar());

  // Comparing the whole list also rules out an additional message, such as one about errors.
  EXPECT_EQ(avisos->mensajes, QStringList{sync::kSincronizacionTerminada});
  // The counts match: the comparison that follows shows nothing.
  EXPECT_FALSE(resumen->Panel().isVisible());
  EXPECT_EQ(Descripcion(), kDescripcionNueva);
  EXPECT_EQ(Valor("SELECT COUNT(*) AS n FROM IdsPedidos WHERE IDPedido = 9001"), "1");
  // The line is joined through the local key: IDPEd points to ID, while 9001 is the back office's
  // number in IDPedido. A line stored without its link to the header would give 0.
  EXPECT_EQ(Valor("SELECT COUNT(*) AS n FROM IdsPedidosDetalle d JOIN IdsPedidos p ON p.ID = d.IDPEd "
                  "WHERE p.IDPedido = 9001"),
            "1");
  // The settings screen reloaded as the user had it, the window usable.
  EXPECT_EQ(Controles(configuracion).cbNumeroCaja->currentText(), QStringLiteral("Caja 1"));
  EXPECT_FALSE(Panel().isVisible());
  EXPECT_TRUE(Paginas()->isEnabled());
  EXPECT_EQ(ControlBloqueo(), "0");
  EXPECT_FALSE(sesion.SincronizacionEnCurso);
  const QString log = LogOperaciones();
  const qsizetype inicio = log.indexOf(QStringLiteral("Inicia Proceso Sincronización Manual"));
  const qsizetype catalogos =
      log.indexOf(QStringLiteral("Se inició la sincronización de resto de los catálogos"));
  const qsizetype fin = log.indexOf(QStringLiteral("Termina Proceso Sicronización Manual"));
  // indexOf gives -1 for a text not found. With the start at 0 or later, the strict comparisons
  // prove that the other two were logged as well, and in this order.
  EXPECT_TRUE(inicio >= 0 && inicio < catalogos && catalogos < fin) << log.toStdString();

  // A second run finds the sale already there.
  avisos->mensajes.clear();
  Abrir();
  ASSERT_TRUE(Aceptar());
  EXPECT_EQ(avisos->mensajes, QStringList{sync::kSincronizacionTerminada});
  // The fake sends sale 9001 again, and the count must stay at 1 instead of growing to 2.
  EXPECT_EQ(Valor("SELECT COUNT(*) AS n FROM IdsPedidos WHERE IDPedido = 9001"), "1");
}

TEST_F(SincronizacionManualVentana, TheSummaryListsEveryTableAndClosesWithAceptar) {
  ASSERT_TRUE(Resumen());
  ASSERT_TRUE(resumen->Panel().isVisible()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_FALSE(Paginas()->isEnabled());
  // Every table the back office counts, in its order, each once.
  EXPECT_EQ(Columna(0), (QStringList{"Productos", "ProductosImpuestos", "Clientes", "ConfiguracionesTickets",
                                     "Almacenes", "CategoriasClientes", "CategoriasPrecios"}));
  // Equal in each row, so there is no difference to offer for download.
  EXPECT_EQ(Columna(1), Columna(2));
  // The label and the download block take turns: the label shows when the counts match, the block
  // when they differ. isVisibleTo asks about the widget relative to the panel, whatever the state
  // of the windows above it.
  EXPECT_TRUE(pruebas::ControlesResumen(&resumen->Panel()).Label163->isVisibleTo(&resumen->Panel()));
  EXPECT_FALSE(
      pruebas::ControlesResumen(&resumen->Panel()).recSincronizarDiferencias->isVisibleTo(&resumen->Panel()));
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();

  pruebas::ControlesResumen(&resumen->Panel()).btnrecCancelaSincCompletaDif->click();
  EXPECT_FALSE(resumen->Panel().isVisible());
  EXPECT_TRUE(Paginas()->isEnabled());
}

// A count the shop no longer matches is listed and offered for download.
TEST_F(SincronizacionManualVentana, ADifferenceIsListedAndDownloadedAgain) {
  // Renamed on the fake first, so that the copy downloaded later can be told from the one deleted
  // next.
  backoffice.CambiarCeldaFixture(QStringLiteral("productos"), QStringLiteral("Codigo"), kProducto,
                                 QStringLiteral("Descripcion"), kDescripcionNueva);
  // One product fewer locally makes the two counts of the products table differ. The comparison
  // works on counts, so the new description alone would not be noticed.
  Bd().Preparar("DELETE FROM IdsArticulos WHERE Codigo = :PCodigo").Enlazar("PCodigo", kProducto).Ejecutar();
  ASSERT_TRUE(Resumen());
  ASSERT_TRUE(resumen->Panel().isVisible());
  EXPECT_TRUE(
      pruebas::ControlesResumen(&resumen->Panel()).recSincronizarDiferencias->isVisibleTo(&resumen->Panel()));
  EXPECT_FALSE(pruebas::ControlesResumen(&resumen->Panel()).Label163->isVisibleTo(&resumen->Panel()));

  // Created after Resumen() has returned, so the end of the first comparison is not taken for the
  // end of the one that follows the download.
  QSignalSpy fin(resumen, &ui::ResumenSincronizacionVentana::Terminada);
  pruebas::ControlesResumen(&resumen->Panel()).spdbtnSincronizarDiferencias->click();
  ASSERT_TRUE(fin.wait(120000));
  ventana->trabajos().Esperar();
  EXPECT_EQ(Descripcion(), kDescripcionNueva);
  EXPECT_TRUE(avisos->mensajes.contains(sync::kSincronizacionTerminada))
      << avisos->mensajes.join(u'\n').toStdString();
  // Counted again with argument 1: everything matches, nothing is shown.
  EXPECT_FALSE(resumen->Panel().isVisible());
  EXPECT_TRUE(Paginas()->isEnabled());
  EXPECT_EQ(ControlBloqueo(), "0");
  EXPECT_FALSE(sesion.SincronizacionEnCurso);
}

// A failed query must not look like a summary without differences: the user gets the reason, the
// panel stays closed and the pages stay usable.
TEST_F(SincronizacionManualVentana, ASummaryThatFailsSaysSoInsteadOfNoDifferences) {
  using Modo = pruebas::BackofficeFalso::Guion::Modo;
  // The text from the back office is appended when there is one; a bare status gets a reason of
  // the terminal's own, and an answer that is not XML is reported as a connection problem.
  const struct {
    Modo modo;
    QString mostrado;
  } casos[] = {
      {Modo::EstadoDistinto,
       QStringLiteral("Ocurrio un error al consultar el resumen de sincronizacion Sin tablas")},
      {Modo::SoloEstado,
       QStringLiteral(
           "Ocurrio un error al consultar el resumen de sincronizacion la respuesta no trae tablas")},
      {Modo::NoXml,
       QStringLiteral("No fue posible conectarse con el sevicio web ya que está temporalmente fuera de "
                      "linea, favor de intentarlo mas tarde")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mostrado.toStdString());
    // Clears the answer programmed for the previous case before setting this one.
    backoffice.Limpiar();
    pruebas::BackofficeFalso::Guion guion{c.modo};
    // Set for all three modes, though it is expected on screen in the first case alone, the one
    // whose answer carries a text.
    guion.mensaje = QStringLiteral("Sin tablas");
    backoffice.Programar(QStringLiteral("ObtenerCantidadRegistrosTablas"), guion);
    avisos->mensajes.clear();
    ASSERT_TRUE(Resumen());
    EXPECT_EQ(avisos->mensajes, QStringList{c.mostrado});
    EXPECT_FALSE(resumen->Panel().isVisible());
    EXPECT_TRUE(Paginas()->isEnabled());
  }
}

// "Cancelar", clicked or as Escape.
TEST_F(SincronizacionManualVentana, CancelClosesTheModalWithoutAskingTheBackOffice) {
  // Both ways must have the same effects. Escape is sent to whichever widget has the focus, so the
  // case also needs the modal to have taken it on opening.
  const struct {
    const char* caso;
    std::function<void()> cancelar;
  } casos[] = {
      {"click", [this] { Controles(Panel()).spdbtnCancelarSincronizacionRapida->click(); }},
      {"Escape", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Abrir();
    // The log and the recorded requests are emptied after the modal opens, so what is checked
    // below comes from cancelling and not from opening or from the previous case.
    QFile::remove(carpeta.Archivo(QLatin1String(kLogOperaciones)));
    backoffice.Limpiar();
    c.cancelar();
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_TRUE(Paginas()->isEnabled());
    EXPECT_TRUE(backoffice.Peticiones().isEmpty());
    EXPECT_TRUE(LogOperaciones().contains(QStringLiteral("Se cerró modal de sincronización manual")));
  }
}

TEST_F(SincronizacionManualVentana, ARunRefusedWhileAnotherHoldsTheSynchronisationKeepsTheModal) {
  Abrir();
  {
    // Stands in for another run by holding the synchronisation lock for this block. It must really
    // be taken, or the click would start a run; it is given back at the closing brace, before the
    // modal is cancelled.
    sync::BloqueoSincronizacion otraCorrida(sesion, std::try_to_lock);
    ASSERT_TRUE(otraCorrida.Tomado());
    Controles(Panel()).spdbtnIniciarSincronizacionRapida->click();
  }
  // Checked without waiting, because the refusal has to come within the click itself.
  EXPECT_EQ(avisos->mensajes, QStringList{sync::kSincronizacionEnCurso});
  EXPECT_TRUE(Panel().isVisible());
  EXPECT_TRUE(Controles(Panel()).spdbtnIniciarSincronizacionRapida->isEnabled());
  Controles(Panel()).spdbtnCancelarSincronizacionRapida->click();
}

// A failing step: the steps after it do not run, what came before stays,
// the lock is given back and the window is usable.
TEST_F(SincronizacionManualVentana, AFailingStepEndsTheRunWithTheWindowUsable) {
  struct Caso {
    const char* operacion;
    pruebas::BackofficeFalso::Guion::Modo modo;
    // Whether sale 9001 is expected in the store after the failure, that is, whether the failing
    // step comes after the sales.
    bool ventaDescargada;
  };
  using Modo = pruebas::BackofficeFalso::Guion::Modo;
  // The order matters because the cases share one store. The first two fail before the sale is
  // kept, a failed detail download leaving out the header as well; the third fails later, at the
  // products, and leaves the sale there. Placed earlier, it would break the expected 0 of the
  // others.
  const Caso casos[] = {
      {"ObtenerPedidosPorFechas", Modo::Falla, false},
      {"ObtenerDetallesPedidoPorPedido", Modo::Error500, false},
      {"ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa", Modo::NoXml, true},
  };
  // Done once for all the cases: Limpiar() in the loop drops programmed answers but has to keep
  // these changes, since the third case still downloads the sale.
  CambiarTienda();
  const QString antes = Descripcion();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.operacion);
    backoffice.Limpiar();
    backoffice.Programar(QString::fromLatin1(c.operacion), {c.modo});
    avisos->mensajes.clear();
    Abrir();
    ASSERT_TRUE(Aceptar());
    EXPECT_TRUE(avisos->mensajes.contains(sync::kSincronizacionConErrores))
        << avisos->mensajes.join(u'\n').toStdString();
    // The old description stays in all three cases: the product step is either not reached or is
    // the one that fails.
    EXPECT_EQ(Descripcion(), antes);
    EXPECT_EQ(Valor("SELECT COUNT(*) AS n FROM IdsPedidos WHERE IDPedido = 9001"),
              c.ventaDescargada ? "1" : "0");
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_TRUE(Paginas()->isEnabled());
    EXPECT_EQ(ControlBloqueo(), "0");
    EXPECT_FALSE(sesion.SincronizacionEnCurso);
  }
}

TEST_F(SincronizacionManualVentana, WithoutTheBackOfficeTheModalStaysOpenAndNothingIsSent) {
  Abrir();
  backoffice.Limpiar();
  // The credentials check is the request that fails here, and the run must stop at it.
  backoffice.Programar(QStringLiteral("ValidaCredencialesUsuario"),
                       {pruebas::BackofficeFalso::Guion::Modo::Error500});
  // The end is signalled even though nothing was downloaded, which is why Aceptar() returns true
  // with the modal still open.
  ASSERT_TRUE(Aceptar());
  EXPECT_TRUE(Panel().isVisible());
  EXPECT_TRUE(Controles(Panel()).spdbtnIniciarSincronizacionRapida->isEnabled());
  // Requests recorded since the modal opened may be credentials checks and nothing else, so no
  // step of the run was attempted.
  for (const auto& peticion : backoffice.Peticiones())
    EXPECT_EQ(peticion.operacion, QStringLiteral("ValidaCredencialesUsuario"));
  EXPECT_EQ(ControlBloqueo(), "0");
  Controles(Panel()).spdbtnCancelarSincronizacionRapida->click();
  EXPECT_TRUE(Paginas()->isEnabled());
}

}  // namespace

namespace {

// The custom start date is offered only for "Personalizado"; a change by the
// user starts it today, a load keeps the date it sets.
TEST_F(SincronizacionManualVentana, ThePeriodChoiceOffersTheStartDateOnlyForACustomPeriod) {
  QComboBox* periodo = Controles(configuracion).cmbPeriodoSincronizacion;
  QDateEdit* fecha = Controles(configuracion).deFechaInicial;
  const QDate hoy = QDate::currentDate();
  const struct {
    const char* item;
    // "Personalizado" comes twice, to see the date enabled again after two choices that disable
    // it. Neighbouring items differ, because choosing the item already selected would not signal a
    // change.
    bool habilitada;
  } casos[] = {{"Personalizado", true}, {"Un Mes", false}, {"Seleccione..", false}, {"Personalizado", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.item);
    // Moved 20 days back before each choice, so that finding today afterwards shows that the
    // change of period reset it.
    fecha->setDate(hoy.addDays(-20));
    periodo->setCurrentText(QString::fromLatin1(c.item));
    EXPECT_EQ(fecha->isEnabled(), c.habilitada);
    EXPECT_EQ(fecha->date(), hoy);
  }
  // Loading puts back the stored week and its own start, seven days ago; it must not end at today
  // as a change by the user does.
  configuracion->CargarConfiguracion();
  EXPECT_EQ(periodo->currentText(), QStringLiteral("Una Semana"));
  EXPECT_FALSE(fecha->isEnabled());
  EXPECT_EQ(fecha->date(), hoy.addDays(-7));
}

}  // namespace

// The last-synchronisation labels of the five screens.
class EtiquetasUltimaSinc : public SincronizacionManualVentana {
 protected:
  // One text per label, in the order of the names. A missing label adds a marker instead of being
  // skipped, so the list keeps its length and the comparison fails visibly.
  QStringList Textos() {
    QStringList textos;
    for (const QString& nombre : ui::NombresEtiquetasUltimaSinc()) {
      auto* etiqueta = ventana->findChild<QLabel*>(nombre);
      textos << (etiqueta ? etiqueta->text() : QStringLiteral("<no label>"));
    }
    return textos;
  }
  // An UPDATE, so it needs the row the login wrote; once that row is deleted it changes nothing.
  void GuardarFecha(const QString& valor) {
    Bd().Preparar(
            "UPDATE IdsControl SET ValorFechaSincronizacion = :PValor WHERE Descripcion = :PDescripcion")
        .Enlazar("PValor", valor)
        .Enlazar("PDescripcion", QStringLiteral("UltimaFechaHoraSincronizacion"))
        .Ejecutar();
  }
};

TEST_F(EtiquetasUltimaSinc, TheLoginFillsThemAndACompleteRunRefreshesThem) {
  // The login's download wrote the date: every screen shows its legend.
  const std::optional<QString> alEntrar = sync::LeyendaParaEtiquetas(Bd());
  // The optional is empty when there is no legend to show, so it is checked before being
  // dereferenced.
  ASSERT_TRUE(alEntrar.has_value());
  // Five copies of the legend: this checks the number of labels along with their text.
  EXPECT_EQ(Textos(), QStringList(5, *alEntrar));

  // An old date goes into the store first, so a legend that the run failed to renew would still
  // contain it and be caught below.
  GuardarFecha(QStringLiteral("05/03/2024 15:07:09"));
  Abrir();
  ASSERT_TRUE(Aceptar());
  ASSERT_EQ(avisos->mensajes, QStringList{sync::kSincronizacionTerminada});
  const std::optional<QString> trasCorrida = sync::LeyendaParaEtiquetas(Bd());
  ASSERT_TRUE(trasCorrida.has_value());
  EXPECT_FALSE(trasCorrida->contains(QStringLiteral("05/03/2024")));
  EXPECT_EQ(Textos(), QStringList(5, *trasCorrida));
}

TEST_F(EtiquetasUltimaSinc, WithoutAReadableDateTheLabelsKeepTheirText) {
  const QStringList antes = Textos();
  // With empty labels, keeping the text could not be told from clearing it.
  ASSERT_FALSE(antes.front().isEmpty());
  const struct {
    const char* caso;
    std::function<void()> preparar;
  } casos[] = {
      {"malformed date", [this] { GuardarFecha(QStringLiteral("no es una fecha")); }},
      {"no row",
       [this] {
         Bd().Preparar("DELETE FROM IdsControl WHERE Descripcion = :PDescripcion")
             .Enlazar("PDescripcion", QStringLiteral("UltimaFechaHoraSincronizacion"))
             .Ejecutar();
       }},
  };
  // Both cases work on the same store: the date is spoiled first and the row deleted after, since
  // a deleted row could no longer be updated.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    c.preparar();
    // Asks the window for the refresh directly; no run is needed to reach the reading of the date.
    ventana->ObtenerFechaUltimaSinc();
    EXPECT_EQ(Textos(), antes);
  }
}

// "Verificar Sincronización Terminada" on the outside run's notice.
TEST_F(SincronizacionManualVentana, TheNoticeButtonComparesOnlyOnceTheOutsideRunHasEnded) {
  auto* aviso = ventana->findChild<QFrame*>(QStringLiteral("rectProcesoDeSincronizacionAutomaticoIniciado"));
  ASSERT_NE(aviso, nullptr);
  auto* boton = aviso->findChild<QPushButton*>(QStringLiteral("spdbtnVerificarSincTerminada"));
  ASSERT_NE(boton, nullptr);
  QList<QTableWidget*> grids;
  for (const char* nombre :
       {"strgrdFiltrosVentasBusqueda", "strgrdHistorialCortesCajaDev", "strgrdHistorialDevoluciones"}) {
    auto* grid = ventana->findChild<QTableWidget*>(QLatin1String(nombre));
    ASSERT_NE(grid, nullptr) << nombre;
    // Two blank rows serve as a mark: they remain while the outside run lasts and are gone once
    // the button finds it ended.
    grid->setRowCount(2);
    grids << grid;
  }
  // A product missing locally: the comparison has a difference to show.
  Bd().Preparar("DELETE FROM IdsArticulos WHERE Codigo = :PCodigo").Enlazar("PCodigo", kProducto).Ejecutar();
  Bloqueo(QStringLiteral("1"));
  // Sees the flag set to 1 in the settings file and brings up the notice whose button is pressed
  // below.
  ASSERT_TRUE(ventana->VerificarSeEstaSincronizando());

  // Still running: the notice stays, nothing is compared or emptied.
  boton->click();
  // Any job the click might have started is waited for, so an absent summary means that no
  // comparison ran and not that it was still on its way.
  ventana->trabajos().Esperar();
  EXPECT_TRUE(aviso->isVisible());
  EXPECT_FALSE(resumen->Panel().isVisible());
  for (QTableWidget* grid : grids) EXPECT_EQ(grid->rowCount(), 2) << grid->objectName().toStdString();

  Bloqueo(QStringLiteral("0"));
  QSignalSpy fin(resumen, &ui::ResumenSincronizacionVentana::Terminada);
  boton->click();
  // The comparison may already have ended within the click, so the count is read before waiting.
  ASSERT_TRUE(fin.count() > 0 || fin.wait(60000));
  EXPECT_FALSE(aviso->isVisible());
  // Argument 1: only the differing table, shown with the re-download.
  ASSERT_TRUE(resumen->Panel().isVisible()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Columna(0), QStringList{QStringLiteral("Productos")});
  EXPECT_TRUE(
      pruebas::ControlesResumen(&resumen->Panel()).recSincronizarDiferencias->isVisibleTo(&resumen->Panel()));
  for (QTableWidget* grid : grids) EXPECT_EQ(grid->rowCount(), 0) << grid->objectName().toStdString();
}

// A run whose end message names a piece the pending list holds offers to
// settle it at once: yes asks for the manager key instead of the summary's
// comparison.
TEST_F(SincronizacionManualVentana, ARunThatNamesWhatWaitsOffersTheManagerPanel) {
  const struct {
    const char* caso;
    // Puts the waiting piece straight into the local store, without making a sale or a cut through
    // the screens.
    std::function<void(bd::Conexion&)> sembrar;
    // A part of the run's end message; the text around it is not compared.
    QString nombrado;
  } casos[] = {
      {"a posting whose answer was lost", pruebas::SembrarPosteoPorConfirmar,
       QStringLiteral("Por confirmar con el servidor: posteo contable de la venta A-77")},
      // Named only "En espera", and the list holds it.
      {"only a cut whose sale is gone",
       [](bd::Conexion& bd) {
         // Cut 9 and its payment of 30 are tied by IdEncabezadoCorte, and the payment names sale
         // 777, which has no row in the sales table. The message takes the 9 from the header and
         // A-777 from NumeroOrdenPedido.
         bd.Ejecutar(
             "INSERT INTO IdsCortesEncabezado (ID, MontoTotalCorte, FechaCorteRealizadoFormato, "
             "FechaHoraAplicaCorte, IdCaja, IdEmpresa) VALUES (9, 30, '14/12/2026 20:00:00', '14/12/2026 "
             "20:01:00', 1, 1)");
         bd.Ejecutar(
             "INSERT INTO IdsCortePagosCompras (TotalPago, IdPedido, FechaCorte, Enviado, NumeroOrdenPedido, "
             "IdEncabezadoCorte) VALUES (30, 777, '14/12/2026', 0, 'A-777', 9)");
       },
       QStringLiteral("En espera: corte de caja 9 (la venta A-777 ya no está en la terminal")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // One piece waits at a time: the previous case's is settled.
    Bd().Ejecutar("UPDATE IdsPedidos SET EstadoPosteo = 0");
    caso.sembrar(Bd());
    // Declining comes first: the piece has to go on waiting, so that the second run names it and
    // asks again.
    for (const bool revisar : {false, true}) {
      SCOPED_TRACE(revisar);
      avisos->mensajes.clear();
      avisos->preguntas.clear();
      // The answer is set beforehand because the question comes up during the run, when the test
      // is waiting for it to end.
      avisos->ResponderPregunta(revisar);
      Abrir();
      ASSERT_TRUE(Aceptar());
      // value(0) gives an empty string when there is no message, so the check fails with its text
      // instead of stopping on a bad index.
      EXPECT_TRUE(avisos->mensajes.value(0).contains(caso.nombrado))
          << avisos->mensajes.join(u'\n').toStdString()
          << carpeta.Leer(QLatin1String(kLogExcepciones)).toStdString();
      EXPECT_EQ(avisos->preguntas,
                QStringList{QStringLiteral("¿Revisar ahora los pendientes por confirmar?")});
      // The manager panel follows the answer: it opens on yes and stays hidden on no.
      EXPECT_EQ(ventana->Gerente().recfondoModoGerente->isVisible(), revisar);
      // Closed so that the next case starts from a window with no panel open over it.
      if (revisar) Controles(ventana->Gerente().recfondoModoGerente).btnCancelar->click();
    }
  }
}
