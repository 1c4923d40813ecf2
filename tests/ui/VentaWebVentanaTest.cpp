// "Obtener venta de web" of the sales history through the real window
// against the fake back office: the query on its worker, the grid, the
// reprint as a PDF ticket, and the modal's refusals and failures.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTableWidget>
#include <functional>

#include "ControlesHistorialVentas.h"
#include "ControlesPantallas.h"
#include "VentaPrueba.h"
#include "core/Logs.h"
#include "core/records/EMoneda.h"
#include "core/ui/PanelesLogin.h"
#include "payment/ui/PantallaHistorialVentas.h"
#include "sale/Venta.h"
#include "support/TextoPdf.h"
#include "support/TiendaPermisos.h"
#include "sync/ui/VentaWebVentana.h"

using namespace zarvo;
using pruebas::TextoPdf;
using Guion = pruebas::BackofficeFalso::Guion;

namespace {

// Used both to count the requests received and to program the answers, so the two cannot drift
// apart.
const QString kOperacion = QStringLiteral("ObtenerPedidosParaReimpresion");

// The default cashier on the sales-history page, tickets as PDF files.
class VentaWebDesdeHistorial : public pruebas::VentaPrueba {
 protected:
  // Goes on from the logged-in sale page to the history page and clears the messages, so that each
  // test can compare the whole list with what it expects.
  void SetUp() override {
    VentaPrueba::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function. Without this check the lines
    // below would search a window that may not have been built.
    if (HasFatalFailure()) return;
    h = ventana->findChild<ui::PantallaHistorialVentas*>(QStringLiteral("tbitemBusquedaArticulos"));
    ASSERT_NE(h, nullptr);
    w = ventana->findChild<ui::VentaWebVentana*>();
    ASSERT_NE(w, nullptr);
    m = &w->Panel();
    Clic(Controles(h).spdbtnHistorialVentas);
    ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::HistorialVentas);
    avisos->mensajes.clear();
  }

  // Searches the whole window by object name. A wrong name or type is reported here, but the null
  // still goes back to the caller, and most callers use it at once.
  template <class T = QWidget>
  T* Control(const char* nombre) {
    T* c = ventana->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(c, nullptr) << nombre;
    return c;
  }
  // Built from m at each call, so it can be used only after SetUp has set m.
  pruebas::ControlesVentaWeb C() const { return pruebas::ControlesVentaWeb(m); }
  void Clic(QPushButton* boton) { QTest::mouseClick(boton, Qt::LeftButton); }
  void Abrir() { Clic(Control<QPushButton>("spdbtnObtenerVentaWeb")); }
  // True while the pages behind the modal can be used: an open modal disables the whole tab
  // control, and closing it must enable it again.
  bool Paginas() { return Control("TabControl1")->isEnabled(); }
  // The history buttons outside manager mode, shown (true) or each turned
  // into its label.
  void BotonesHistorial(bool botones) {
    // Only the first pair names std::pair: the element type is deduced from it, and the bare
    // braces that follow take that type.
    for (const auto& [boton, etiqueta] :
         {std::pair{"recbtnObtenerVentaWeb", "lblObtenerVentaWeb"},
          {"recConsultarHisorialVentas", "lblConsultarHisorialVentas"},
          {"recModoGerenteHistorialVentas", "lblModoGerenteHistorialVentas"}}) {
      // In each pair exactly one of the two must show. isVisible is also false when a parent is
      // hidden, so this holds only with the history page on screen.
      EXPECT_EQ(Control(boton)->isVisible(), botones) << boton;
      EXPECT_EQ(Control(etiqueta)->isVisible(), !botones) << etiqueta;
    }
  }
  // Types into the filters (series, folio) and queries; `mientras` runs
  // while the query is out, then the end is awaited.
  void Consultar(const QString& serie, const QString& folio, const std::function<void()>& mientras = {}) {
    // The filters are typed key by key, so the edits' own input limits apply as they do for a
    // cashier.
    C().edtSerieModalObtenerVentaWeb->clear();
    QTest::keyClicks(C().edtSerieModalObtenerVentaWeb, serie);
    C().edtFolioModalObtenerVentaWeb->clear();
    QTest::keyClicks(C().edtFolioModalObtenerVentaWeb, folio);
    // The spy exists before the click because a refused query can finish inside the click itself.
    // The wait below therefore looks at the count first: a signal that has already come would
    // never end fin.wait.
    QSignalSpy fin(w, &ui::VentaWebVentana::ConsultaTerminada);
    Clic(C().spdbtnConsultarModalObtenerVentaWeb);
    if (mientras) mientras();
    // A failure here only leaves this helper, so callers check the grid or the messages
    // themselves.
    ASSERT_TRUE(fin.count() > 0 || fin.wait(60000));
  }
  QTableWidget* Grid() { return C().strgrdVentasModalObtenerVentasWeb; }
  // A cell without an item reads as empty text, so a missing cell fails a comparison instead of
  // crashing.
  QString Celda(int fila, int columna) {
    const QTableWidgetItem* i = Grid()->item(fila, columna);
    return i ? i->text() : QString();
  }
  // Counts from the start of the test, so callers take the difference around a step. The loop's p
  // is a request and hides the fixture's page of the same name.
  qsizetype Consultas() {
    qsizetype n = 0;
    for (const auto& p : backoffice.Peticiones()) n += p.operacion == kOperacion;
    return n;
  }
  // The last match wins. With no match the result is a default-made request, so the tests call
  // this only after a query that must have gone out.
  pruebas::BackofficeFalso::PeticionRecibida UltimaConsulta() {
    pruebas::BackofficeFalso::PeticionRecibida ultima;
    for (const auto& p : backoffice.Peticiones())
      if (p.operacion == kOperacion) ultima = p;
    return ultima;
  }
  // A Tickets folder that does not exist yet gives an empty list, so this also works before the
  // first print.
  QStringList Pdfs() const {
    return QDir(carpeta.Ruta() + QStringLiteral("/Tickets"))
        .entryList({QStringLiteral("*.pdf")}, QDir::Files);
  }
  QString LogExcepciones() const { return carpeta.Leer(QLatin1String(kLogExcepciones)); }
  QString Mensajes() const { return avisos->mensajes.join(u'\n'); }

  // The window owns these three; they are borrowed, and null until SetUp finds them.
  ui::PantallaHistorialVentas* h = nullptr;
  ui::VentaWebVentana* w = nullptr;
  QFrame* m = nullptr;
};

TEST_F(VentaWebDesdeHistorial, FindsTheBackOfficeSaleAndReprintsItsTicketLeavingThePageAsItWas) {
  // The sale's seller (back-office id 1) becomes the second of the list,
  // its back-office id apart from its local one, and the cashier's settings
  // tie it: the preselection is neither the first seller nor "Seleccione...".
  Bd().Ejecutar(
      "UPDATE IdsVendedores SET IdVendedorServidor = CASE IdVendedorServidor WHEN 1 THEN 22 ELSE 1 END "
      "WHERE IdVendedorServidor IN (1, 2)");
  // After the swap above, back-office id 1 belongs to Laura Méndez and Mario Ruiz has 22, so this
  // ties Laura to the cashier.
  Bd().Ejecutar("UPDATE IdsConfiguracion SET IdVendedorAsociado = 1");
  // The grid's name comes from the local customers, not from the answer.
  Bd().Ejecutar("UPDATE IdsClientes SET RazonSocial = 'Mostrador Matriz' WHERE CIDCliente = 1");
  // The sale screen sells in dollars; the peso ticket must not touch that.
  TMoneda dolar;
  dolar.IdMoneda = 2;
  dolar.Clave = QStringLiteral("USD");
  dolar.DescripcionPlural = QStringLiteral("Dólares");
  p->venta().EstablecerMonedaVenta(dolar);
  p->venta().AceptarTipoCambioVenta(0, 17.5);
  // Makes sure the sale really is in dollars first; otherwise the same comparison after the
  // reprint would prove nothing.
  ASSERT_EQ(p->venta().ClaveMonedaVenta(), QStringLiteral("USD"));
  ASSERT_TRUE(Pdfs().isEmpty());
  BotonesHistorial(true);

  Abrir();
  ASSERT_TRUE(m->isVisible()) << Mensajes().toStdString();
  EXPECT_FALSE(Paginas());
  BotonesHistorial(false);
  EXPECT_TRUE(C().edtSerieModalObtenerVentaWeb->hasFocus());
  QComboBox* vendedores = C().cmbVendedorModalObtenerVentaWeb;
  // The placeholder plus the three sellers.
  ASSERT_EQ(vendedores->count(), 4);
  EXPECT_EQ(vendedores->itemText(0), QStringLiteral("Seleccione..."));
  EXPECT_EQ(vendedores->itemText(1), QStringLiteral("Mario Ruiz"));
  EXPECT_EQ(vendedores->itemText(2), QStringLiteral("Laura Méndez"));
  EXPECT_EQ(vendedores->itemText(3), QStringLiteral("Sofía Castro"));
  // Entry 2 is Laura Méndez: the placeholder is entry 0 and Mario Ruiz entry 1.
  EXPECT_EQ(vendedores->currentIndex(), 2);

  Consultar(QStringLiteral("A"), QStringLiteral("101"));
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  const auto consulta = UltimaConsulta();
  // The seller's back-office id goes out, not the combo's index, which is 2 here.
  EXPECT_EQ(consulta.Parametro(QStringLiteral("idVendedor")), QStringLiteral("1"));
  EXPECT_EQ(consulta.Parametro(QStringLiteral("idCaja")), QStringLiteral("1"));
  EXPECT_EQ(consulta.Parametro(QStringLiteral("serie")), QStringLiteral("A"));
  EXPECT_EQ(consulta.Parametro(QStringLiteral("folio")), QStringLiteral("101"));
  EXPECT_EQ(consulta.Parametro(QStringLiteral("idDispositivo")), QStringLiteral("Windows"));
  ASSERT_EQ(Grid()->rowCount(), 1);
  EXPECT_EQ(Celda(0, 0), QStringLiteral("A101"));
  EXPECT_EQ(Celda(0, 1), QStringLiteral("Mostrador Matriz"));
  // The amounts carry the currency of the sale found, MXN, although the sale page is set to USD.
  // The 37.00 in the next column is the amount the ticket spells out in words.
  EXPECT_EQ(Celda(0, 2), QStringLiteral("MXN$31.90"));
  EXPECT_EQ(Celda(0, 3), QStringLiteral("MXN$37.00"));
  EXPECT_FALSE(ventana->Progreso().isVisible());

  Grid()->selectRow(0);
  Clic(C().spdbtnImprimirModalObtenerVentaWeb);
  // Stops here unless there is exactly one file, as the next line opens the first one in the list.
  ASSERT_EQ(Pdfs().size(), 1) << Mensajes().toStdString();
  const QString ticket = TextoPdf(carpeta.Ruta() + QStringLiteral("/Tickets/") + Pdfs().value(0));
  // The texts looked for are written without blanks, to match what TextoPdf gives back: "TREINTA Y
  // SIETE" is searched as "TREINTAYSIETE".
  EXPECT_TRUE(ticket.contains(QStringLiteral("***REIMPRESIÓN***"))) << ticket.toStdString();
  EXPECT_TRUE(ticket.contains(QStringLiteral("Folio:101"))) << ticket.toStdString();
  // The sale's own date, not today's, and its seller by back-office id.
  EXPECT_TRUE(ticket.contains(QStringLiteral("Fecha:01/03/2026Hora:11:06:00"))) << ticket.toStdString();
  EXPECT_TRUE(ticket.contains(QStringLiteral("Vendedor:LauraMéndez"))) << ticket.toStdString();
  EXPECT_TRUE(ticket.contains(QStringLiteral("7501055300075"))) << ticket.toStdString();
  EXPECT_TRUE(ticket.contains(QStringLiteral("(TREINTAYSIETEPesos00/100MXN)"))) << ticket.toStdString();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  // A successful print closes the modal by itself, without a message, and gives the page and its
  // buttons back.
  EXPECT_FALSE(m->isVisible());
  EXPECT_TRUE(Paginas());
  BotonesHistorial(true);
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::HistorialVentas);
  // The reprint was in pesos, yet currency, name and rate must still be the ones set at the start.
  EXPECT_EQ(p->venta().IdMonedaVenta(), 2);
  EXPECT_EQ(p->venta().ClaveMonedaVenta(), QStringLiteral("USD"));
  EXPECT_EQ(p->venta().DescripcionMonedaVenta(), QStringLiteral("Dólares"));
  EXPECT_DOUBLE_EQ(p->venta().TipoCambioVenta(), 17.5);
}

TEST_F(VentaWebDesdeHistorial, RefusalsSayWhatIsMissingAndAskTheBackOfficeNothing) {
  Abrir();
  ASSERT_TRUE(m->isVisible()) << Mensajes().toStdString();
  // The seller the fixture's settings tie to the cashier.
  const int asociado = C().cmbVendedorModalObtenerVentaWeb->currentIndex();
  ASSERT_EQ(C().cmbVendedorModalObtenerVentaWeb->currentText(), QStringLiteral("Mario Ruiz"));

  // Nothing to print yet.
  Clic(C().spdbtnImprimirModalObtenerVentaWeb);
  // Comparing the whole list also proves that no second message came.
  EXPECT_EQ(avisos->mensajes, QStringList{"Seleccione un registro del grid"});

  // Each case starts from the grid showing the sale: a refused check keeps
  // it, a query that finds nothing empties it.
  const struct {
    // The case's input is the typed serie and folio, plus sinVendedor, which puts the combo on its
    // placeholder. With both filters empty the message names the series, so the series is checked
    // before the folio.
    const char* serie;
    const char* folio;
    bool sinVendedor;
    const char* mensaje;
    // Rows left in the grid afterwards: 1 when the check refused and the earlier sale stays, 0
    // when the query ran and found nothing.
    int filas;
    // Whether a request must reach the back office.
    bool consulta;
  } casos[] = {
      {"", "", false, "Favor de ingresar una serie", 1, false},
      {"", "101", false, "Favor de ingresar una serie", 1, false},
      {"A", "", false, "Favor de ingresar un folio", 1, false},
      {"A", "101", true, "Favor de seleccionar un vendedor", 1, false},
      {"A", "999", false, "No se encontraron resultados con los datos proporcionados", 0, true},
      {"B", "101", false, "No se encontraron resultados con los datos proporcionados", 0, true},
      // Blanks pass the check and go out trimmed, as an empty series.
      {"  ", "101", false, "No se encontraron resultados con los datos proporcionados", 0, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.serie) + "/" + c.folio + (c.sinVendedor ? " sin vendedor" : ""));
    // The case without a seller leaves the combo on entry 0, and the cases after it need a seller
    // again.
    C().cmbVendedorModalObtenerVentaWeb->setCurrentIndex(asociado);
    Consultar(QStringLiteral("A"), QStringLiteral("101"));
    ASSERT_EQ(Grid()->rowCount(), 1) << Mensajes().toStdString();
    // Taken after the query that fills the grid, so only the case's own query counts: "A/999" must
    // add 1, and an empty folio must add 0.
    const qsizetype antes = Consultas();
    if (c.sinVendedor) C().cmbVendedorModalObtenerVentaWeb->setCurrentIndex(0);
    avisos->mensajes.clear();
    Consultar(QString::fromUtf8(c.serie), QString::fromUtf8(c.folio));
    // Exactly one message even when several inputs are missing: the first failed check ends the
    // query.
    EXPECT_EQ(avisos->mensajes, QStringList{QString::fromUtf8(c.mensaje)});
    EXPECT_EQ(Grid()->rowCount(), c.filas);
    EXPECT_EQ(Consultas() - antes, c.consulta ? 1 : 0);
    if (c.consulta) {
      EXPECT_EQ(UltimaConsulta().Parametro(QStringLiteral("serie")), QString::fromUtf8(c.serie).trimmed());
    }
    EXPECT_TRUE(m->isVisible());
    EXPECT_FALSE(Paginas());
  }

  // Rows but none selected.
  Consultar(QStringLiteral("A"), QStringLiteral("101"));
  ASSERT_EQ(Grid()->rowCount(), 1);
  // A query can leave the sale it found selected, so the selection has to be removed by hand to
  // reach this refusal.
  Grid()->clearSelection();
  avisos->mensajes.clear();
  Clic(C().spdbtnImprimirModalObtenerVentaWeb);
  EXPECT_EQ(avisos->mensajes, QStringList{"Seleccione un registro del grid"});
  EXPECT_TRUE(m->isVisible());
  EXPECT_TRUE(Pdfs().isEmpty());

  // The folio box takes digits only, nine at most.
  const struct {
    // Keys arrive one at a time and a refused one is simply dropped: "1a2b3" keeps 1, 2 and 3. In
    // the last case nine zeros fill the box, so the 1 and the 2 typed after them are lost.
    const char* tecleado;
    const char* queda;
  } folios[] = {
      {"1a2b3", "123"}, {"A-101", "101"}, {"1234567890", "123456789"}, {"00000000012", "000000000"}};
  for (const auto& f : folios) {
    C().edtFolioModalObtenerVentaWeb->clear();
    QTest::keyClicks(C().edtFolioModalObtenerVentaWeb, QString::fromUtf8(f.tecleado));
    EXPECT_EQ(C().edtFolioModalObtenerVentaWeb->text(), QString::fromUtf8(f.queda)) << f.tecleado;
  }
}

// Each round fills the grid with a good query, makes the next one fail, and checks the message,
// the log and the emptied grid. A last good query shows that the modal recovered.
TEST_F(VentaWebDesdeHistorial, AFailedQueryShowsAndLogsItsClassAndTheModalStaysUsable) {
  Abrir();
  ASSERT_TRUE(m->isVisible()) << Mensajes().toStdString();
  // The fault's own text follows; an error page's status is the client's wording.
  const struct {
    Guion::Modo modo;
    // The message must start with this class name, and detalle must appear somewhere in it.
    const char* clase;
    const char* detalle;
  } casos[] = {{Guion::Modo::Falla, "ESoapFalla", "Servicio en mantenimiento"},
               {Guion::Modo::Error500, "ESoapEstadoHttp", "500"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.clase);
    // Back to the normal answer: in the second round the failure of the first is still programmed,
    // and the preparing query has to succeed.
    backoffice.Programar(kOperacion, {});
    Consultar(QStringLiteral("A"), QStringLiteral("101"));
    ASSERT_EQ(Grid()->rowCount(), 1) << Mensajes().toStdString();
    Guion falla;
    falla.modo = c.modo;
    // Set for both modes, but only the Falla case expects to read it; the other looks for "500".
    falla.mensaje = QStringLiteral("Servicio en mantenimiento");
    backoffice.Programar(kOperacion, falla);
    // With a row selected, the print call made during the query has something to print, so the
    // missing PDF shows that being busy is what stopped it.
    Grid()->selectRow(0);
    const qsizetype antes = Consultas();
    avisos->mensajes.clear();
    // Behind the busy overlay the modal's buttons wait for the answer (it
    // cannot arrive before the wait lets events through).
    Consultar(QStringLiteral("A"), QStringLiteral("101"), [&] {
      EXPECT_TRUE(ventana->Progreso().isVisible());
      // The handlers are called directly because the overlay covers the buttons. Each must do
      // nothing: the modal stays open, no PDF is written and no second request goes out.
      w->spdbtnCancelarModalObtenerVentaWebClick();
      w->spdbtnImprimirModalObtenerVentaWebClick();
      w->spdbtnConsultarModalObtenerVentaWebClick();
      EXPECT_TRUE(m->isVisible());
    });
    // One message in all, so the three calls made during the wait were silent too.
    ASSERT_EQ(avisos->mensajes.size(), 1) << Mensajes().toStdString();
    EXPECT_EQ(Consultas() - antes, 1);
    EXPECT_TRUE(Pdfs().isEmpty());
    const QString mensaje = avisos->mensajes.first();
    // For the first case the message begins "ESoapFalla Error al consultar la venta de web : ",
    // with the fault's text after it.
    EXPECT_TRUE(mensaje.startsWith(QString::fromLatin1(c.clase) +
                                   QStringLiteral(" Error al consultar la venta de web : ")))
        << mensaje.toStdString();
    EXPECT_TRUE(mensaje.contains(QString::fromLatin1(c.detalle))) << mensaje.toStdString();
    // The log must hold the very text that was shown, not another wording of it.
    EXPECT_TRUE(LogExcepciones().contains(mensaje)) << LogExcepciones().toStdString();
    // The old rows belonged to the query that failed.
    EXPECT_EQ(Grid()->rowCount(), 0);
    EXPECT_TRUE(m->isVisible());
    EXPECT_FALSE(ventana->Progreso().isVisible());
  }

  // Answered again, the same modal queries and prints.
  backoffice.Programar(kOperacion, {});
  // An empty script brings the normal answers back.
  avisos->mensajes.clear();
  Consultar(QStringLiteral("A"), QStringLiteral("101"));
  ASSERT_EQ(Grid()->rowCount(), 1) << Mensajes().toStdString();
  Grid()->selectRow(0);
  Clic(C().spdbtnImprimirModalObtenerVentaWeb);
  // One file in the whole test: the failed rounds left none.
  EXPECT_EQ(Pdfs().size(), 1) << Mensajes().toStdString();
  EXPECT_FALSE(m->isVisible());
  EXPECT_TRUE(Paginas());
}

TEST_F(VentaWebDesdeHistorial, CancelClosesTheModalAndGivesThePageBack) {
  Abrir();
  ASSERT_TRUE(m->isVisible()) << Mensajes().toStdString();
  // Leaves a row and two filled filters behind, so that the empty modal checked after reopening
  // means something.
  Consultar(QStringLiteral("A"), QStringLiteral("101"));
  Clic(C().spdbtnCancelarModalObtenerVentaWeb);
  EXPECT_FALSE(m->isVisible());
  EXPECT_TRUE(Paginas());
  BotonesHistorial(true);
  EXPECT_TRUE(Pdfs().isEmpty());

  // Opened again it starts empty.
  Abrir();
  ASSERT_TRUE(m->isVisible());
  EXPECT_EQ(Grid()->rowCount(), 0);
  EXPECT_TRUE(C().edtSerieModalObtenerVentaWeb->text().isEmpty());
  EXPECT_TRUE(C().edtFolioModalObtenerVentaWeb->text().isEmpty());
}

// By keys: Enter in any filter runs "C&onsultar" and puts the keys on the
// sale found, Enter there prints it, and Escape closes the modal.
TEST_F(VentaWebDesdeHistorial, EnterInAFilterQueriesEnterOnTheSalePrintsItAndEscapeCloses) {
  // The key goes to whichever widget has the focus, so each step depends on where the one before
  // it left the focus.
  const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
  for (const char* filtro :
       {"edtSerieModalObtenerVentaWeb", "edtFolioModalObtenerVentaWeb", "cmbVendedorModalObtenerVentaWeb"}) {
    SCOPED_TRACE(filtro);
    Abrir();
    ASSERT_TRUE(m->isVisible()) << Mensajes().toStdString();
    // Typed without clearing first: this relies on each opening starting with empty filters, or
    // the second round would send "AA".
    QTest::keyClicks(C().edtSerieModalObtenerVentaWeb, QStringLiteral("A"));
    QTest::keyClicks(C().edtFolioModalObtenerVentaWeb, QStringLiteral("101"));
    // The focus moves after the typing, so that Enter comes from the filter under test.
    m->findChild<QWidget*>(QLatin1String(filtro))->setFocus();
    const qsizetype antes = Consultas();
    QSignalSpy fin(w, &ui::VentaWebVentana::ConsultaTerminada);
    enter();
    ASSERT_TRUE(fin.count() > 0 || fin.wait(60000));
    EXPECT_EQ(Consultas(), antes + 1);
    ASSERT_EQ(Grid()->rowCount(), 1) << Mensajes().toStdString();
    EXPECT_TRUE(Grid()->hasFocus());
    // With nothing selected, value(0) gives an invalid index whose row is -1, so the check fails
    // instead of crashing.
    EXPECT_EQ(Grid()->selectionModel()->selectedRows().value(0).row(), 0);
    // Sent to the grid, which has the focus now; it must close the modal from there too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(Paginas());
  }
  // In all three rounds Enter in a filter only queried and never went on to print.
  EXPECT_TRUE(Pdfs().isEmpty());

  Abrir();
  Consultar(QStringLiteral("A"), QStringLiteral("101"));
  // Must hold before the next key: Enter prints only if it reaches the grid. Here the query was
  // started with the mouse, which has to move the focus as well.
  ASSERT_TRUE(Grid()->hasFocus());
  enter();
  EXPECT_EQ(Pdfs().size(), 1) << Mensajes().toStdString();
  EXPECT_FALSE(m->isVisible());
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
}

TEST_F(VentaWebDesdeHistorial, InManagerModeItsButtonOpensTheModalAndCancelBringsManagerModeBack) {
  // The warehouse key, with no manager user to choose.
  Bd().Ejecutar("DELETE FROM IdsUsuariosGerente");
  // The warehouse row holds the digest, while the manager types the word itself further down.
  Bd().Preparar("UPDATE IdsAlmacenes SET ClaveGerente = :PClave")
      .Enlazar("PClave", pruebas::kDigestoClave)
      .Ejecutar();
  Clic(Control<QPushButton>("spdbtnModoGerenteHistorialVentas"));
  QTest::keyClicks(Control<QLineEdit>("edtClaveGerenteDevolucion"), QStringLiteral("clave"));
  Clic(Control<QPushButton>("btnAceptarClaveGerenteDev"));
  // If the key is refused, the label's text in the failure output says why.
  ASSERT_TRUE(sesion.ModoGerenteActivo)
      << Control<QLabel>("lblErrorClaveGerenteDevolucion")->text().toStdString();
  const std::pair<const char*, const char*> gerente[] = {
      {"recCerrarModoGerenteHistorialVentas", "lblCerrarModoGerenteHistorialVenta"},
      {"trectbtnCancelarPedido", "lblCancelarPedidoHistorialVentas"},
      {"trectbtnSincronizarVentas", "lblSincronizarVentasHistorialVentas"},
      {"trectbtnImprimirTicketHistorial", "lblReimprimirTicketHistorialVentas"}};
  // The same either-or check as BotonesHistorial, over the buttons of manager mode.
  const auto botonesGerente = [&](bool botones) {
    for (const auto& [boton, etiqueta] : gerente) {
      EXPECT_EQ(Control(boton)->isVisible(), botones) << boton;
      EXPECT_EQ(Control(etiqueta)->isVisible(), !botones) << etiqueta;
    }
  };
  botonesGerente(true);
  // The ordinary button is hidden in this mode, so the modal is opened by the manager's own button
  // below.
  EXPECT_FALSE(Control<QPushButton>("spdbtnObtenerVentaWeb")->isVisible());

  Clic(Control<QPushButton>("spdbtnObtenerVentaWebGerente"));
  ASSERT_TRUE(m->isVisible()) << Mensajes().toStdString();
  EXPECT_FALSE(Paginas());
  botonesGerente(false);

  Clic(C().spdbtnCancelarModalObtenerVentaWeb);
  EXPECT_FALSE(m->isVisible());
  EXPECT_TRUE(Paginas());
  botonesGerente(true);
  // Cancelling closes only the modal: the mode stays active, and lytModoGerenteHistorialVentas
  // must not come up.
  EXPECT_TRUE(sesion.ModoGerenteActivo);
  EXPECT_FALSE(Control("lytModoGerenteHistorialVentas")->isVisible());
}

TEST_F(VentaWebDesdeHistorial, ALostConnectionIsToldBeforeAnyInputCheckAndKeepsTheGrid) {
  Abrir();
  Consultar(QStringLiteral("A"), QStringLiteral("101"));
  ASSERT_EQ(Grid()->rowCount(), 1) << Mensajes().toStdString();
  const qsizetype consultas = Consultas();
  // Stopped only now, because the modal does not open without the back office and the grid needs
  // its row first.
  backoffice.Detener();
  avisos->mensajes.clear();
  // An empty series too: the connection is told first.
  Consultar(QString(), QStringLiteral("101"));
  EXPECT_EQ(avisos->mensajes, QStringList{"Favor de verificar su conexión a internet"});
  // The server is stopped but its list of requests can still be read, and it must not have grown.
  EXPECT_EQ(Consultas(), consultas);
  // Unlike a query that fails after going out, one refused for lack of connection leaves the
  // earlier sale in the grid.
  EXPECT_EQ(Grid()->rowCount(), 1);
  EXPECT_TRUE(m->isVisible());
  EXPECT_FALSE(ventana->Progreso().isVisible());
}

TEST_F(VentaWebDesdeHistorial, SellersLeftFromAnEarlierOpeningAreNotSent) {
  Abrir();
  ASSERT_EQ(C().cmbVendedorModalObtenerVentaWeb->currentText(), QStringLiteral("Mario Ruiz"));
  Clic(C().spdbtnCancelarModalObtenerVentaWeb);
  // The company has no sellers now: the combo keeps its names.
  Bd().Ejecutar("DELETE FROM IdsVendedores");
  Abrir();
  ASSERT_TRUE(m->isVisible());
  // The name from the first opening is still shown and chosen, which is what makes the refusal
  // below worth checking.
  ASSERT_EQ(C().cmbVendedorModalObtenerVentaWeb->currentText(), QStringLiteral("Mario Ruiz"));
  const qsizetype consultas = Consultas();
  Consultar(QStringLiteral("A"), QStringLiteral("101"));
  // A chosen name is not enough: with no sellers in the table, the query is refused as if none
  // were chosen.
  EXPECT_EQ(avisos->mensajes, QStringList{"Favor de seleccionar un vendedor"});
  EXPECT_EQ(Consultas(), consultas);
}

TEST_F(VentaWebDesdeHistorial, WithoutTheBackOfficeTheModalDoesNotOpen) {
  // Comes after SetUp because the login needs the back office.
  backoffice.Detener();
  Abrir();
  EXPECT_EQ(avisos->mensajes, QStringList{"Favor de verificar su conexión a internet"});
  EXPECT_FALSE(m->isVisible());
  EXPECT_TRUE(Paginas());
  // The buttons must not have turned into labels, as they do when the modal opens.
  BotonesHistorial(true);
}

}  // namespace
