// The returns screen alone on the fake shell: its manager mode and its reset
// without a back office; the sale's lookup, the pickers and the manager key
// over a small store and the fake back office.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <optional>

#include "Contraste.h"
#include "ControlesDevolucion.h"
#include "core/Logs.h"
#include "core/Trabajos.h"
#include "core/formats/Mascaras.h"
#include "core/ui/ModoGerente.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "payment/CargaTicket.h"
#include "returns/TiendaDevolucion.h"
#include "returns/ui/ModeloRenglonesDevolucion.h"
#include "returns/ui/tbDevoluciones.h"
#include "support/Espera.h"
#include "support/TiendaPermisos.h"
#include "support/VentanaFalsa.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

// "ana" is logged in with her sales register in a warehouse whose manager
// key is "clave"; the returns screen is shown with one line in its grid.
class PantallaDevoluciones : public ::testing::Test {
 protected:
  // The window is built before this body runs, as a member, and the page needs it in its
  // constructor. The page is registered before its controls are looked up, and the user, registers
  // and warehouse are stored before the page is shown, so the screen opens over a complete store.
  PantallaDevoluciones() {
    p = new ui::tbDevoluciones(v.ventana);
    v.ventana.AgregarPagina(ui::Pagina::Devoluciones, p);
    ctl.emplace(p, &v.ventana);
    v.ventana.usuario = QStringLiteral("ana");
    // The terminal user names both registers, and the two rows below create them under the same
    // names. The 3 that ends each register row is the warehouse number given to AgregarAlmacen,
    // which ties the key to this user's registers.
    AgregarUsuarioTerminal(v.Bd(), QStringLiteral("ana"), QStringLiteral("CAJA 1"), QStringLiteral("DEV 1"),
                           1);
    AgregarCaja(v.Bd(), 1, QStringLiteral("CAJA 1"), 70, 1, 3);
    AgregarCaja(v.Bd(), 1, QStringLiteral("DEV 1"), 70, 2, 3);
    AgregarAlmacen(v.Bd(), 3, kDigestoClave);
    v.ventana.MostrarPagina(ui::Pagina::Devoluciones);
    // An empty row is enough. The flag helpers ask about row 0, and without a row the index would
    // be invalid and would say nothing about the columns.
    p->Modelo().Agregar(ui::RenglonDevolucion{});
  }
  QWidget* Modal() { return v.ventana.Gerente().recfondoModoGerente; }
  QLineEdit* Clave() { return Controles(v.ventana.Gerente().recfondoModoGerente).edtClave; }
  QString Mensaje() { return Controles(v.ventana.Gerente().recfondoModoGerente).lblError->text(); }
  // Keys are typed onto whatever the field already holds, so repeated attempts work only because a
  // refused key is emptied. An empty key sends Enter alone.
  void Intentar(const QString& clave) {
    QTest::keyClicks(Clave(), clave);
    QTest::keyClick(Clave(), Qt::Key_Return);
  }
  // Reads row 0 only, so the grid must hold at least one row when this is called.
  Qt::ItemFlags Banderas(int columna) const { return p->Modelo().flags(p->Modelo().index(0, columna)); }
  bool Editable(int columna) const { return Banderas(columna).testFlag(Qt::ItemIsEditable); }
  bool Habilitada(int columna) const { return Banderas(columna).testFlag(Qt::ItemIsEnabled); }
  bool Paginas() { return v.ventana.PaginasHabilitadas(); }
  // The log is read again on each call, so a test can check it after every step.
  QString LogOperaciones() const { return v.carpeta.Leer(QLatin1String(kLogOperaciones)); }

  // The screen outside manager mode: one title row, the grid read-only.
  void ExpectModoCerrado() {
    EXPECT_FALSE(v.sesion.ModoGerenteActivo);
    EXPECT_EQ(ctl->trectBotonesConfirmarTituloDevoluciones->height(), 50);
    // isHidden tells whether the widget itself was hidden. isVisible would also be false when only
    // a parent is not shown, and could not tell the two apart.
    EXPECT_TRUE(ctl->lytOperacionesEspeciales->isHidden());
    EXPECT_TRUE(ctl->recConfirmarCorteDevolucion->isHidden());
    EXPECT_TRUE(ctl->recMuestraModalReimprimirCorteCajaDev->isHidden());
    EXPECT_FALSE(ctl->recModoGerenteDevolucion->isHidden());
    EXPECT_TRUE(ctl->recCierraModoGerenteDevolucion->isHidden());
    // The rule for the columns turns round with the mode. Outside it, 0, 1, 5 and 6 are enabled
    // and 2, 3 and 4 (quantity, price and discount) cannot be edited; inside it, the first four
    // are disabled and the other three open for editing.
    for (int c : {0, 1, 5, 6}) EXPECT_TRUE(Habilitada(c)) << c;
    for (int c : {2, 3, 4}) EXPECT_FALSE(Editable(c)) << c;
  }

  // Declared first so that the window exists before the page and the controls, and outlives the
  // control lookup. ctl is optional because it can be filled only once the page has been made.
  PaginaSola v;
  ui::tbDevoluciones* p = nullptr;
  std::optional<ControlesDevolucion> ctl;
};

TEST_F(PantallaDevoluciones, TheGridShowsSevenColumnsOfTwentyThree) {
  const QAbstractItemModel* modelo = ctl->strgrddevoluciones->model();
  // Fatal, because the loop below walks 23 columns by number and would mean nothing on a model of
  // another width.
  ASSERT_EQ(modelo->columnCount(), 23);
  const char* const encabezados[] = {"Código",     "Producto",  "Cantidad", "Precio U.",
                                     "%Descuento", "Sub-Total", "Importe"};
  for (int c = 0; c < 23; ++c) {
    // Columns 0 to 6 must be shown and 7 to 22 hidden, so sixteen columns carry data that the user
    // does not see. The headings are checked only for the visible seven.
    EXPECT_EQ(ctl->strgrddevoluciones->isColumnHidden(c), c >= 7) << c;
    if (c < 7) {
      EXPECT_EQ(modelo->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(encabezados[c]));
    }
  }
  EXPECT_EQ(ctl->tbManualCodigoDev->currentIndex(), 1);  // "Manual" at start
}

// The two entry switches are white on slate: read at 4.5:1 at their weakest row.
TEST_F(PantallaDevoluciones, TheEntrySwitchesReadAtFourAndAHalf) {
  // A fixed size keeps the measured layout the same from run to run, and the pending events are
  // handled before the grab so that the resize has reached the buttons.
  v.ventana.resize(1366, 768);
  QCoreApplication::processEvents();
  const QImage imagen = v.ventana.grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (QPushButton* b : {ctl->Rectangle32, ctl->Rectangle33}) {
    SCOPED_TRACE(b->text().toStdString());
    ASSERT_TRUE(b->isVisible());
    // The picture is of the whole window, so the button's corner is mapped into window coordinates
    // before any pixel is read.
    const QRect boton(b->mapTo(&v.ventana, QPoint(0, 0)), b->size());
    // The band is the text's own width and height with a small margin, centred on the button,
    // which is where the label is drawn. It separates the rows of text from the rest of the
    // button.
    QRect banda(0, 0, b->fontMetrics().horizontalAdvance(b->text()) + 8, b->fontMetrics().height() + 4);
    banda.moveCenter(boton.center());
    // Three pixels are taken off each side of the button, so its edge does not enter the measure.
    EXPECT_GE(PeorContrasteTexto(imagen, boton.adjusted(3, 3, -3, -3), banda), 4.5);
  }
}

TEST_F(PantallaDevoluciones, TheManagerKeyOpensTheModeOnThisScreenAndEachRefusedKeyIsEmptied) {
  ASSERT_NE(p, nullptr);
  ExpectModoCerrado();

  // Opening the dialog must also disable the pages behind it. They stay disabled through every
  // refused key and come back only when a key is accepted or the dialog is cancelled.
  QTest::mouseClick(ctl->btnModoGerenteDevolucion, Qt::LeftButton);
  ASSERT_TRUE(Modal()->isVisible());
  EXPECT_FALSE(Paginas());
  EXPECT_TRUE(LogOperaciones().contains(
      QStringLiteral("-Se abrió modal de modo gerente en pantalla devoluciones\r\n")));

  // An empty key has a message of its own. "Clave" differs from the right key only in its capital,
  // so it shows that case counts.
  const struct {
    const char* clave;
    const char* mensaje;
  } refusadas[] = {
      {"", "Ingrese una clave válida"},
      {"Clave", "La clave gerente no es correcta"},
      {"otra", "La clave gerente no es correcta"},
  };
  for (const auto& r : refusadas) {
    Intentar(QString::fromUtf8(r.clave));
    EXPECT_EQ(Mensaje(), QString::fromUtf8(r.mensaje)) << r.clave;
    // The next attempt depends on this: with "Clave" left in the field, typing "otra" would send
    // "Claveotra".
    EXPECT_TRUE(Clave()->text().isEmpty()) << r.clave;
    EXPECT_TRUE(Modal()->isVisible()) << r.clave;
    EXPECT_FALSE(Paginas()) << r.clave;
    EXPECT_FALSE(v.sesion.ModoGerenteActivo) << r.clave;
  }

  Intentar(QStringLiteral("clave"));
  EXPECT_FALSE(Modal()->isVisible());
  EXPECT_TRUE(Paginas());
  ASSERT_TRUE(v.sesion.ModoGerenteActivo) << Mensaje().toStdString();
  // The title band grows from 50 to 100, one more row of the same height, to hold the special
  // operations.
  EXPECT_EQ(ctl->trectBotonesConfirmarTituloDevoluciones->height(), 100);
  EXPECT_FALSE(ctl->lytOperacionesEspeciales->isHidden());
  EXPECT_FALSE(ctl->recConfirmarCorteDevolucion->isHidden());
  EXPECT_FALSE(ctl->recMuestraModalReimprimirCorteCajaDev->isHidden());
  EXPECT_TRUE(ctl->recModoGerenteDevolucion->isHidden());
  EXPECT_FALSE(ctl->recCierraModoGerenteDevolucion->isHidden());
  for (int c : {0, 1, 5, 6}) EXPECT_FALSE(Habilitada(c)) << c;
  for (int c : {2, 3, 4}) EXPECT_TRUE(Editable(c)) << c;
  EXPECT_TRUE(LogOperaciones().contains(
      QStringLiteral("-Se Abrió el modo gerente por el usuario: ana en Devoluciones\r\n")));

  QTest::mouseClick(ctl->btnCierrarModoGerenteDevolucion, Qt::LeftButton);
  ExpectModoCerrado();
  // Closing must be the last thing logged, hence endsWith. The opening lines above are only looked
  // for somewhere in the log.
  EXPECT_TRUE(
      LogOperaciones().endsWith(QStringLiteral("-Se cerró modo gerente en pantalla devoluciones\r\n")));
  EXPECT_FALSE(v.ventana.findChild<QWidget*>(QStringLiteral("lytModoGerente"))->isVisible());
  // The three refusals were shown in the dialog's own label, so the list of notices is still empty
  // at the end of the whole sequence.
  EXPECT_TRUE(v.avisos.mensajes.isEmpty()) << v.avisos.mensajes.join(u'\n').toStdString();
}

TEST_F(PantallaDevoluciones, TheKeyDialogFillsItsOwnManagerListWhateverTheLastScreenLeft) {
  // Another screen's request left the user row shown with a list of its time.
  v.ventana.Gerente().recfondoModoGerente->AjustarUsuarios(true);
  // The store has no manager users yet, so opening the dialog must hide the user row that was
  // forced on just above. This shows that the row is decided at each opening, not carried over.
  QTest::mouseClick(ctl->btnModoGerenteDevolucion, Qt::LeftButton);
  EXPECT_TRUE(Controles(v.ventana.Gerente().recfondoModoGerente).layUsuario->isHidden());
  QTest::mouseClick(Controles(v.ventana.Gerente().recfondoModoGerente).btnCancelar, Qt::LeftButton);
  EXPECT_TRUE(Paginas());

  // Adding one manager user is enough to change the dialog at its next opening: the user row
  // appears with that single name.
  AgregarUsuarioGerente(v.Bd(), QStringLiteral("Marta"), kDigestoGerente1);
  QTest::mouseClick(ctl->btnModoGerenteDevolucion, Qt::LeftButton);
  ui::PanelClaveGerente* modal = v.ventana.Gerente().recfondoModoGerente;
  ASSERT_FALSE(Controles(modal).layUsuario->isHidden());
  EXPECT_EQ(Controles(modal).cbUsuario->count(), 1);
  // With manager users the warehouse key does not count.
  Controles(modal).cbUsuario->setCurrentIndex(0);
  // This is the warehouse key that opens the mode in the tests without manager users. Here it is
  // refused with the ordinary message, and the field is emptied for the next try.
  Intentar(QStringLiteral("clave"));
  EXPECT_EQ(Mensaje(), QStringLiteral("La clave gerente no es correcta"));
  EXPECT_TRUE(Clave()->text().isEmpty());
  // Marta is still selected after the refusal, so typing her key is enough and the user is not
  // chosen again.
  Intentar(QStringLiteral("Gerente1"));
  EXPECT_TRUE(v.sesion.ModoGerenteActivo) << Mensaje().toStdString();
}

TEST_F(PantallaDevoluciones, LeavingByTheSideMenuOrANewReturnClosesTheMode) {
  // Two ways out that do not use the close button: the call made when the screen is left, and the
  // button for a new return. Both must end in the same closed state.
  const std::function<void()> salidas[] = {
      [this] { v.ventana.Gerente().SalirModoGerenteEnPantallas(); },
      [this] { QTest::mouseClick(ctl->spdbtnNuevaDevolucion, Qt::LeftButton); },
  };
  // Each pass opens the mode again with the key, so the second way out is tried from a full
  // manager mode and not from what the first one left.
  for (const auto& salir : salidas) {
    QTest::mouseClick(ctl->btnModoGerenteDevolucion, Qt::LeftButton);
    Intentar(QStringLiteral("clave"));
    ASSERT_TRUE(v.sesion.ModoGerenteActivo);
    salir();
    // A new return empties the grid; the rule holds for the rows to come.
    if (p->Modelo().rowCount() == 0) p->Modelo().Agregar(ui::RenglonDevolucion{});
    ExpectModoCerrado();
    EXPECT_FALSE(v.ventana.findChild<QWidget*>(QStringLiteral("lytModoGerente"))->isVisible());
  }
}

TEST_F(PantallaDevoluciones, ANewReturnEmptiesTheScreenAndGivesTheRecordingEntriesBack) {
  // Every field gets a value first, so finding it empty afterwards can only be the work of the new
  // return.
  ctl->edtVentaDevolucion->setText(QStringLiteral("15"));
  ctl->edtReferenciaDevolucion->setText(QStringLiteral("ref"));
  ctl->edtDescProductoDevolucion->setText(QStringLiteral("A1"));
  ctl->edtCantidadProductoDevoluciones->setText(QStringLiteral("2"));
  ctl->edtEstatusDevolucion->setText(QStringLiteral("ABIERTA"));
  ctl->lblTotalDevolucion->setText(QStringLiteral("10.00"));
  // As a stored return loaded for viewing leaves them.
  for (QWidget* w : std::initializer_list<QWidget*>{
           ctl->spdbtnAgregarProductoDevolucion, ctl->edtCodigoProductoDevolucion, ctl->edtVentaDevolucion})
    w->setEnabled(false);

  QTest::mouseClick(ctl->spdbtnNuevaDevolucion, Qt::LeftButton);
  // The cleaning is logged, and nothing else may be logged after it.
  EXPECT_TRUE(LogOperaciones().endsWith(QStringLiteral("-Se limpió pantalla para nueva devolución\r\n")));
  for (QLineEdit* e : {ctl->edtVentaDevolucion, ctl->edtReferenciaDevolucion, ctl->edtDescProductoDevolucion,
                       ctl->edtCantidadProductoDevoluciones, ctl->edtEstatusDevolucion})
    EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
  // The two resets differ: the total goes back to a bare "0", while the quantity goes back to
  // "0.00" with its decimals.
  EXPECT_EQ(ctl->lblTotalDevolucion->text(), QStringLiteral("0"));
  EXPECT_EQ(ctl->lblCantidadProductoDevolucion->text(), QStringLiteral("0.00"));
  // The row added by the fixture must be gone too, not just the text fields.
  EXPECT_EQ(p->Modelo().rowCount(), 0);
  // A disabled widget cannot hold the focus, so this also needs the sale field to have been
  // enabled again after the loop above disabled it.
  EXPECT_EQ(QApplication::focusWidget(), ctl->edtVentaDevolucion);
  EXPECT_TRUE(ctl->edtVentaDevolucion->isEnabled());
  EXPECT_TRUE(ctl->spdbtnAgregarProductoDevolucion->isEnabled());
  EXPECT_TRUE(ctl->edtCodigoProductoDevolucion->isEnabled());
}

// The "Código" entry without a sale: the sale is listed as missing in the
// title band, its asterisk turns red, and the code field keeps the focus
// with its text; in manager mode the band keeps its row of operations.
TEST_F(PantallaDevoluciones, TheCodeEntryListsTheMissingSaleAndKeepsTheFocus) {
  // The screen asks this function whether there is a connection. Answering true lets the entry go
  // on to its own check of the required fields.
  p->HayConexion = [] { return true; };
  const struct {
    bool gerente;
    int alto;
  } casos[] = {{false, 100}, {true, 150}};
  // The second case goes on from the first on the same screen, so it also shows that repeating the
  // entry does not add a further row to the band.
  for (const auto& c : casos) {
    if (c.gerente) {
      QTest::mouseClick(ctl->btnModoGerenteDevolucion, Qt::LeftButton);
      Intentar(QStringLiteral("clave"));
      ASSERT_TRUE(v.sesion.ModoGerenteActivo) << Mensaje().toStdString();
    }
    QTest::mouseClick(ctl->Rectangle32, Qt::LeftButton);
    // The first pass leaves its code in the field, as the last check requires. Without clearing it
    // the second pass would type the code twice.
    ctl->edtCodigoProductoDevolucion->clear();
    QTest::keyClicks(ctl->edtCodigoProductoDevolucion, QStringLiteral("7501055300075"));
    QTest::keyClick(ctl->edtCodigoProductoDevolucion, Qt::Key_Return);
    // The screen must be idle and no background job may be running. Either one alone could let the
    // checks run before the entry has been handled, and the wait gives up after 30 seconds.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !p->Ocupada() && v.ventana.trabajos().EnCurso() == 0; }, 30000));
    EXPECT_FALSE(ctl->lblErrorProductoDevolucion->isHidden()) << c.gerente;
    EXPECT_EQ(ctl->lblErrorProductoDevolucion->text(), QStringLiteral("Faltan Campos Obligatorios"));
    // Only the sale is named, followed by the comma that ends each name in the list. The code was
    // typed, so it is absent here and its asterisk keeps the normal colour.
    EXPECT_EQ(ctl->lblDevolucionesObligatorios->text(),
              QStringLiteral("Los siguientes campos son obligatorios: Venta,"));
    EXPECT_EQ(ctl->lblObligatorioVentaDevolucion->styleSheet(), QStringLiteral("color: #FF0000;"));
    EXPECT_EQ(ctl->lblObligatorioCodigo->styleSheet(), QStringLiteral("color: #2F4F4F;"));
    EXPECT_EQ(ctl->trectBotonesConfirmarTituloDevoluciones->height(), c.alto) << c.gerente;
    EXPECT_EQ(QApplication::focusWidget(), ctl->edtCodigoProductoDevolucion) << c.gerente;
    EXPECT_EQ(ctl->edtCodigoProductoDevolucion->text(), QStringLiteral("7501055300075"));
  }
}

// The returns screen alone on the fake shell over the small returns store:
// "cajero1" returns on "DEV-1" (series DEV), the back office is the fake
// one, and the screen is opened as the side menu's entry opens it.
class DevolucionSola : public ::testing::Test {
 protected:
  // The body can use the server's address because the server was started while the members were
  // being built. The store is filled before the page is made, and the session carries the account
  // the screen uses in its calls.
  DevolucionSola() {
    LlenarTiendaDevolucion(v.Bd());
    v.sesion.UrlServiciosWeb = servidor.UrlBase();
    v.sesion.CuentaServicioWeb = QStringLiteral("demo");
    v.sesion.UsuarioServicioWeb = QStringLiteral("cajero1");
    v.sesion.ClaveServicioWeb = QStringLiteral("secreto1");
    v.sesion.IdEmpresaActual = 1;
    v.sesion.ClaveMonedaEmpresa = QStringLiteral("MXN");
    v.sesion.DescripcionMonedaEmpresa = QStringLiteral("PESOS");
    v.ventana.usuario = QStringLiteral("cajero1");
    // With a manager user in the store the key dialog asks for a user, so this fixture opens
    // manager mode with "Gerente1" and not with a warehouse key.
    AgregarUsuarioGerente(v.Bd(), QStringLiteral("gerente"), kDigestoGerente1);
    p = new ui::tbDevoluciones(v.ventana);
    v.ventana.AgregarPagina(ui::Pagina::Devoluciones, p);
    ctl.emplace(p, &v.ventana);
    // The screen's clock and the sales made by Venta count from the same moment, so the age of a
    // sale in days does not depend on the day the test runs.
    p->Reloj = [] { return AhoraDevolucion(); };
    p->HayConexion = [] { return true; };
    // Counts the ticket and reports success: the counter is raised before the comparison, so the
    // answer is true from the first ticket on.
    p->ImprimirTicket = [this](const TicketGenerado&) { return ++impresos > 0; };
  }
  // Opens the screen, waits for its first calls and checks the 15 days of policy that the tests
  // count on. The notices are cleared last, so a test can compare the whole list with what it
  // caused itself. A fatal failure here leaves only this helper, and a caller that must stop has
  // to ask HasFatalFailure.
  void Abrir() {
    p->AbrirPantallaDevolucion();
    EsperarPantalla();
    ASSERT_EQ(v.ventana.PaginaActual(), ui::Pagina::Devoluciones) << Mensajes().toStdString();
    EXPECT_EQ(p->Estado().DiasPoliticaDevolucion, 15);
    v.avisos.mensajes.clear();
  }
  // A paid, sent sale of the cashier's register finished that many days ago.
  int Venta(int numero, const char* folio, int diasAtras, int estatus = 2, int enviado = 1) {
    // With diasAtras 3 the sale ended three days before the fixture's date, at 09:30.
    const QDateTime termino(AhoraDevolucion().date().addDays(-diasAtras), QTime(9, 30));
    return AgregarVentaDevolucion(v.Bd(), numero, QString::fromUtf8(folio),
                                  termino.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), 1, estatus,
                                  enviado);
  }
  static void Clic(QPushButton* boton) { QTest::mouseClick(boton, Qt::LeftButton); }
  // Until the screen's back-office calls, chained ones included, have answered.
  void EsperarPantalla() {
    ASSERT_TRUE(Esperar([this] { return !p->Ocupada() && v.ventana.trabajos().EnCurso() == 0; }));
  }
  // For buttons that may call the back office. Plain Clic is used where the answer comes before
  // the click returns, as in the lookup of a sale by its number.
  void ClicYEspera(QPushButton* boton) {
    Clic(boton);
    EsperarPantalla();
  }
  // Manager mode by the manager user's key.
  void AbrirGerente() {
    // The caller must have clicked the manager button already, since this helper only fills in the
    // dialog. If the name were not in the list, findText would give -1, no user would be selected
    // and the last check would fail.
    ui::PanelClaveGerente* modal = v.ventana.Gerente().recfondoModoGerente;
    ASSERT_TRUE(modal->isVisible());
    Controles(modal).cbUsuario->setCurrentIndex(
        Controles(modal).cbUsuario->findText(QStringLiteral("gerente")));
    QTest::keyClicks(Controles(modal).edtClave, QStringLiteral("Gerente1"));
    QTest::keyClick(Controles(modal).edtClave, Qt::Key_Return);
    ASSERT_TRUE(v.sesion.ModoGerenteActivo) << Controles(modal).lblError->text().toStdString();
  }
  QString Mensajes() const { return v.avisos.mensajes.join(u'\n'); }
  QString LogExcepciones() const { return v.carpeta.Leer(QLatin1String(kLogExcepciones)); }

  // The order of these members matters. The server is built and started before the window, and
  // members are destroyed in reverse, so the window is gone before the server it talks to.
  BackofficeFalso servidor;
  // Kept as a member so that its initialiser starts the server before the constructor's body asks
  // for the address.
  int puertoServidor = servidor.Iniciar();
  PaginaSola v;
  ui::tbDevoluciones* p = nullptr;
  std::optional<ControlesDevolucion> ctl;
  // The tickets sent to the printer.
  int impresos = 0;
};

TEST_F(DevolucionSola, TheDirectLookupTakesOnlyAPaidSentSaleWithinThePolicy) {
  // The first sale is good and each of the others differs from it in one thing: 6002 was not sent,
  // 6003 is too old and 6004 has another status. A refusal can therefore have only one cause.
  Venta(6001, "401", 3);
  Venta(6002, "402", 3, 2, 0);
  // Sixteen days against a policy of 15, so the sale is one day past the limit.
  Venta(6003, "403", 16);
  Venta(6004, "404", 3, 3);
  Abrir();

  const struct {
    const char* numero;
    const char* mensaje;  // null: not found, and said so
  } casos[] = {
      {"6001", "Venta recuperada"},
      {"6002", nullptr},  // not sent
      {"6003", "Se ha terminado el plazo para realizar la devolución"},
      {"6004", nullptr},  // cancelled
      {"401", nullptr},   // the ticket's folio is not the number
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.numero);
    v.avisos.mensajes.clear();
    // Empties the sale field before each number. Without it the second case would type "6002"
    // after "6001".
    p->spdbtnNuevaDevolucionClick();
    QTest::keyClicks(ctl->edtVentaDevolucion, QString::fromUtf8(c.numero));
    Clic(ctl->btnBuscarVentaDevolucion);
    if (c.mensaje) {
      EXPECT_EQ(Mensajes(), QString::fromUtf8(c.mensaje));
    } else {
      // What was looked for, where the number is read and how to search by date.
      EXPECT_TRUE(
          Mensajes().startsWith(QStringLiteral("No se encontró una venta pagada y enviada con el número ") +
                                QString::fromUtf8(c.numero) + QStringLiteral(". ")))
          << Mensajes().toStdString();
      EXPECT_TRUE(Mensajes().contains(QStringLiteral("\"IdWeb\" del Historial de Ventas")));
      EXPECT_TRUE(Mensajes().endsWith(
          QStringLiteral("Deje \"Folio Venta\" vacío y presione Enter para buscarla por fecha.")));
      // The number that was not found stays in the field, so the cashier can correct it.
      EXPECT_EQ(ctl->edtVentaDevolucion->text(), QString::fromUtf8(c.numero));
    }
    EXPECT_FALSE(ctl->ventas.panel->isVisible());
    // Only 6001 may leave a sale in the state. The expired sale is found and gets its own message,
    // but it is not taken either.
    EXPECT_EQ(p->Estado().IdVentaDevolucion != 0, c.mensaje && c.numero == std::string("6001"));
  }
}

TEST_F(DevolucionSola, ThePickersNeedASaleAndTheSearchOffersOnlyItsProducts) {
  const int venta = Venta(7001, "501", 1);
  // The sale holds product 101 alone. The soap searched for below is in the catalogue but not in
  // this sale, which is what the last part needs.
  AgregarLineaVentaDevolucion(v.Bd(), venta, 101, 2, 18.5, 900);
  Abrir();

  // No sale yet: neither picker opens.
  Clic(ctl->spdbtnBuscarArticulosDevolucion);
  Clic(ctl->spdbtnBusquedaArticulosDeVenta);
  // The whole list is compared, so each button must give exactly one message, in the order of the
  // clicks.
  EXPECT_EQ(v.avisos.mensajes,
            (QStringList{QStringLiteral("Indique una venta antes de comenzar a agregar los productos"),
                         QStringLiteral("Indique una venta ")}));
  EXPECT_FALSE(ctl->productos.panel->isVisible());
  EXPECT_FALSE(ctl->detalleVenta.panel->isVisible());

  QTest::keyClicks(ctl->edtVentaDevolucion, QStringLiteral("7001"));
  Clic(ctl->btnBuscarVentaDevolucion);
  // The cashier types 7001, while the state must hold the id that Venta returned.
  ASSERT_EQ(p->Estado().IdVentaDevolucion, venta) << Mensajes().toStdString();
  v.avisos.mensajes.clear();
  Clic(ctl->spdbtnBuscarArticulosDevolucion);
  ControlesProductosDevolucion& b = ctl->productos;
  ASSERT_TRUE(b.panel->isVisible());
  QListWidget* lista = b.lstbxProductosDevoluciones;

  // Four characters, one short of the minimum, although the accent makes them five bytes in UTF-8.
  // The limit is therefore on characters. "JABÓN", with five, is accepted.
  b.edtDesProductoDevolucion->setText(QStringLiteral("Jabó"));
  Clic(b.btnConsultarProductoDevolucion);
  // value(0) gives an empty text when there is no notice, so a missing message fails the
  // comparison and does not read past the list.
  EXPECT_EQ(v.avisos.mensajes.value(0),
            QStringLiteral("Capture al menos 5 caracteres que compongan el nombre del producto"));
  b.edtDesProductoDevolucion->setText(QStringLiteral("JABÓN"));
  Clic(b.btnConsultarProductoDevolucion);
  ASSERT_EQ(lista->count(), 1) << Mensajes().toStdString();
  // A search that finds nothing leaves the list as it was.
  b.edtDesProductoDevolucion->setText(QStringLiteral("no existe"));
  Clic(b.btnConsultarProductoDevolucion);
  ASSERT_EQ(lista->count(), 1);

  // The soap was not sold in this sale: refused, the dialog stays, its code stays.
  v.avisos.mensajes.clear();
  lista->setCurrentRow(0);
  Clic(b.btnAceptarProductosDevoluciones);
  EXPECT_EQ(Mensajes(), QStringLiteral("El producto seleccionado no pertenece a la venta"));
  EXPECT_TRUE(b.panel->isVisible());
  // The refusal comes after the code has been copied to the entry, so the code stays there. The
  // quantity and the sale line are not filled, and nothing can be taken for a chosen item.
  EXPECT_EQ(ctl->edtDescProductoDevolucion->text(), QStringLiteral("JABON-150"));
  EXPECT_TRUE(ctl->edtCantidadProductoDevoluciones->text().isEmpty());
  EXPECT_EQ(p->Estado().IdDetalleVentaDevolucion, 0);
  Clic(b.btnCancelarModalProductosDevolucion);
  EXPECT_FALSE(b.panel->isVisible());
}

TEST_F(DevolucionSola, TheManagerKeyOfThisScreenAsksForAManagerUser) {
  Abrir();
  Clic(ctl->btnModoGerenteDevolucion);
  ui::PanelClaveGerente* modal = v.ventana.Gerente().recfondoModoGerente;
  ASSERT_TRUE(modal->isVisible());
  ASSERT_TRUE(modal->ConUsuarios());
  // The order matters: the accepted pair is last because it opens the mode and closes the round of
  // refusals. The first row has the right key but no user, so the user is checked before the key.
  const struct {
    const char* usuario;
    const char* clave;
    const char* mensaje;
  } casos[] = {
      {nullptr, "Gerente1", "Seleccione un Usuario"},
      {"gerente", "", "Ingrese una clave"},
      {"gerente", "4321", "La clave gerente no es correcta"},
      {"gerente", "Gerente1", ""},
  };
  for (const auto& c : casos) {
    // An index of -1 leaves the list with nothing selected, which is how the case without a user
    // is made.
    Controles(modal).cbUsuario->setCurrentIndex(
        c.usuario ? Controles(modal).cbUsuario->findText(QString::fromUtf8(c.usuario)) : -1);
    QTest::keyClicks(Controles(modal).edtClave, QString::fromUtf8(c.clave));
    QTest::keyClick(Controles(modal).edtClave, Qt::Key_Return);
    EXPECT_EQ(Controles(modal).lblError->text(), QString::fromUtf8(c.mensaje)) << c.clave;
    // Emptied in every case, the missing user included, since the next pass types into the same
    // field.
    EXPECT_TRUE(Controles(modal).edtClave->text().isEmpty()) << c.clave;
    // An empty message marks the one accepted case, so the mode must be active in that row and in
    // no other.
    EXPECT_EQ(v.sesion.ModoGerenteActivo, *c.mensaje == '\0') << c.clave;
  }
  EXPECT_FALSE(ctl->lytOperacionesEspeciales->isHidden());
  EXPECT_EQ(ctl->trectBotonesConfirmarTituloDevoluciones->height(), 100);
}

TEST_F(DevolucionSola, RefusalsAreShownAndTheReturnStaysOpenWithItsRows) {
  const int venta = Venta(8201, "821", 1);
  AgregarLineaVentaDevolucion(v.Bd(), venta, 103, 4, 21, 8201);
  servidor.Vendido(8201, 4);
  Abrir();
  QTest::keyClicks(ctl->edtVentaDevolucion, QStringLiteral("8201"));
  Clic(ctl->btnBuscarVentaDevolucion);
  ctl->edtDescProductoDevolucion->setText(QStringLiteral("JABON-150"));
  ctl->edtCantidadProductoDevoluciones->setText(QStringLiteral("1"));
  ClicYEspera(ctl->spdbtnAgregarProductoDevolucion);
  ASSERT_EQ(p->Modelo().rowCount(), 1) << Mensajes().toStdString();
  // The id and the total are kept from before the refusals, and each case is compared with them.
  const int idDevolucion = p->Estado().IdDevolucionActual;
  const QString total = ctl->lblTotalDevolucion->text();

  const struct {
    const char* operacion;
    QPushButton* boton;
  } casos[] = {
      {"EliminarDetalleDevolucion", ctl->btnEliminarDetalleDevolucion},
      {"ActualizarEstatusDevolucion", ctl->btnConfirmarDevolucion},
      {"CancelarDevolucion", ctl->btnCancelarDevolucion},
  };
  for (const auto& c : casos) {
    // Drops the script of the previous case, so only the operation under test is refused.
    servidor.Limpiar();
    BackofficeFalso::Guion guion;
    guion.modo = BackofficeFalso::Guion::Modo::EstadoDistinto;
    guion.mensaje = QStringLiteral("Rechazado por el servidor");
    servidor.Programar(QString::fromUtf8(c.operacion), guion);
    v.avisos.mensajes.clear();
    // Deleting works on the selected row. The row is selected again for each case, so no case
    // depends on the selection left by the one before.
    ctl->strgrddevoluciones->selectRow(0);
    ClicYEspera(c.boton);
    EXPECT_TRUE(v.avisos.mensajes.contains(QStringLiteral("Rechazado por el servidor")))
        << c.operacion << ": " << Mensajes().toStdString();
    EXPECT_EQ(p->Estado().IdDevolucionActual, idDevolucion) << c.operacion;
    EXPECT_EQ(p->Modelo().rowCount(), 1) << c.operacion;
    EXPECT_EQ(ctl->lblTotalDevolucion->text(), total) << c.operacion;
    EXPECT_EQ(ctl->edtEstatusDevolucion->text(), QStringLiteral("ABIERTA")) << c.operacion;
    // A refused confirmation must not print a ticket.
    EXPECT_EQ(impresos, 0) << c.operacion;
  }
  // Without this the last script would still be in force. From here on the back office accepts the
  // calls.
  servidor.Limpiar();

  // "Eliminar" on the last row: totals "0", no words, the button disabled.
  ASSERT_FALSE(ctl->lblImporteLetraDevolucion->text().isEmpty());
  ASSERT_TRUE(ctl->btnEliminarDetalleDevolucion->isEnabled());
  v.avisos.mensajes.clear();
  ctl->strgrddevoluciones->selectRow(0);
  ClicYEspera(ctl->btnEliminarDetalleDevolucion);
  ASSERT_EQ(p->Modelo().rowCount(), 0) << Mensajes().toStdString();
  EXPECT_TRUE(v.avisos.mensajes.isEmpty()) << Mensajes().toStdString();
  for (QLabel* cifra :
       {ctl->lblSubtotalDevolucion, ctl->lblIvaDevolucion, ctl->lblIEPSDevolucion, ctl->lblTotalDevolucion})
    EXPECT_EQ(cifra->text(), QStringLiteral("0")) << cifra->objectName().toStdString();
  // The words were checked as present before the delete, so an empty label here shows that they
  // were removed.
  EXPECT_EQ(ctl->lblImporteLetraDevolucion->text(), QString());
  EXPECT_EQ(ctl->lblCantidadProductoDevolucion->text(), FormatearNumero(0, v.sesion.FormatoNumero));
  EXPECT_DOUBLE_EQ(p->Estado().TotalDevolucion, 0);
  EXPECT_FALSE(ctl->btnEliminarDetalleDevolucion->isEnabled());
  // Deleting the last row empties the return but does not close it: its id stays, and the cancel
  // below is what sets it to 0.
  EXPECT_EQ(p->Estado().IdDevolucionActual, idDevolucion);
  servidor.Limpiar();

  // Without an open return neither button calls the back office.
  ClicYEspera(ctl->btnCancelarDevolucion);
  ASSERT_EQ(p->Estado().IdDevolucionActual, 0) << Mensajes().toStdString();
  // Forgets the calls made so far, the successful cancel included, so the search below covers only
  // the two clicks without an open return.
  servidor.Limpiar();
  v.avisos.mensajes.clear();
  ClicYEspera(ctl->btnConfirmarDevolucion);
  ClicYEspera(ctl->btnCancelarDevolucion);
  EXPECT_EQ(v.avisos.mensajes, (QStringList{QStringLiteral("Guarde primeramente un registro de devolución"),
                                            QStringLiteral("Agregue primera un registro de devolución")}));
  for (const auto& peticion : servidor.Peticiones())
    EXPECT_NE(peticion.servicio, QStringLiteral("wsDevoluciones")) << peticion.operacion.toStdString();
  EXPECT_TRUE(servidor.Anomalias().isEmpty()) << servidor.Anomalias().join(u'\n').toStdString();
}

// A code the catalogue does not hold is named by either entry before
// anything reaches the back office.
TEST_F(DevolucionSola, ACodeTheCatalogueLacksIsNamedByEitherEntryAndNothingIsSent) {
  // The sale, its line and the units sold are all in order, so the unknown code is the only reason
  // left to refuse.
  const int venta = Venta(8251, "825", 1);
  AgregarLineaVentaDevolucion(v.Bd(), venta, 103, 4, 21, 8251);
  servidor.Vendido(8251, 4);
  Abrir();
  QTest::keyClicks(ctl->edtVentaDevolucion, QStringLiteral("8251"));
  Clic(ctl->btnBuscarVentaDevolucion);
  ASSERT_EQ(p->Estado().IdVentaDevolucion, venta) << Mensajes().toStdString();
  const struct {
    const char* caso;
    std::function<void()> accion;
  } casos[] = {
      {"Manual",
       [this] {
         ctl->edtDescProductoDevolucion->setText(QStringLiteral("NO-EXISTE"));
         ctl->edtCantidadProductoDevoluciones->setText(QStringLiteral("1"));
         ClicYEspera(ctl->spdbtnAgregarProductoDevolucion);
       }},
      {"Código",
       [this] {
         Clic(ctl->Rectangle32);
         // The code entry takes the code and the quantity in one text, parted by an asterisk: here
         // one unit of "NO-EXISTE".
         QTest::keyClicks(ctl->edtCodigoProductoDevolucion, QStringLiteral("NO-EXISTE*1"));
         QTest::keyClick(ctl->edtCodigoProductoDevolucion, Qt::Key_Return);
         EsperarPantalla();
         // Goes back to the manual entry, the one shown when the screen starts.
         Clic(ctl->Rectangle33);
       }},
  };
  for (const auto& c : casos) {
    servidor.Limpiar();
    v.avisos.mensajes.clear();
    c.accion();
    EXPECT_EQ(v.avisos.mensajes, QStringList{QStringLiteral("No se encontró el código del producto")})
        << c.caso;
    EXPECT_EQ(p->Modelo().rowCount(), 0) << c.caso;
    EXPECT_EQ(p->Estado().IdDevolucionActual, 0) << c.caso;
    // Other queries are allowed. What may not appear is a call whose name starts with "Agregar",
    // which would create a return or a line.
    for (const auto& peticion : servidor.Peticiones())
      EXPECT_FALSE(peticion.operacion.startsWith(u"Agregar")) << c.caso;
  }
}

// Every back-office failure of the returns screen is shown as its class,
// its context and its message, and the same text is the exception log's
// last line.
class FallosDevolucionSola : public DevolucionSola {
 protected:
  // Leaves each test with sale 8301 loaded and no return open. Five units are sold, so the two
  // units of the stored line and the single units tried later stay within the sale.
  void SetUp() override {
    const int venta = Venta(8301, "831", 1);
    AgregarLineaVentaDevolucion(v.Bd(), venta, 101, 5, 18.5, 8301);
    servidor.Vendido(8301, 5);
    Abrir();
    // A failed check inside Abrir leaves only Abrir. This stops the set-up as well, and then the
    // test body is not run.
    if (HasFatalFailure()) return;
    QTest::keyClicks(ctl->edtVentaDevolucion, QStringLiteral("8301"));
    Clic(ctl->btnBuscarVentaDevolucion);
    ASSERT_EQ(p->Estado().IdVentaDevolucion, venta) << Mensajes().toStdString();
  }
  // Makes one operation fail and leaves the others working. Earlier scripts and notices are
  // dropped first, so what the next action shows comes from this fault.
  void Falla(const char* operacion) {
    servidor.Limpiar();
    BackofficeFalso::Guion guion;
    guion.modo = BackofficeFalso::Guion::Modo::Falla;
    guion.mensaje = QStringLiteral("Servicio caído");
    servidor.Programar(QString::fromUtf8(operacion), guion);
    v.avisos.mensajes.clear();
  }
  // The fields are set, not typed into, so the helper can be repeated whatever the last attempt
  // left in them.
  void Manual(const char* cantidad) {
    ctl->edtDescProductoDevolucion->setText(QStringLiteral("7501055300075"));
    ctl->edtCantidadProductoDevoluciones->setText(QString::fromUtf8(cantidad));
    ClicYEspera(ctl->spdbtnAgregarProductoDevolucion);
  }
  // The text is the code and the quantity joined by an asterisk. The helper ends on the manual
  // entry, so Manual and Codigo can be called in either order.
  void Codigo(const char* texto) {
    Clic(ctl->Rectangle32);
    QTest::keyClicks(ctl->edtCodigoProductoDevolucion, QString::fromUtf8(texto));
    QTest::keyClick(ctl->edtCodigoProductoDevolucion, Qt::Key_Return);
    EsperarPantalla();
    Clic(ctl->Rectangle33);
  }
  // The message shown names the context and the fault, and is logged as it was shown.
  void ExpectMostradoYRegistrado(const char* contexto, const char* caso) {
    const QString contextoTexto = QString::fromUtf8(contexto);
    QString mostrado;
    // An action may show more than one notice, so the last one that holds the context is taken.
    for (const QString& m : v.avisos.mensajes)
      if (m.contains(contextoTexto)) mostrado = m;
    ASSERT_FALSE(mostrado.isEmpty()) << caso << ": " << Mensajes().toStdString();
    EXPECT_TRUE(mostrado.contains(QStringLiteral("Servicio caído")))
        << caso << ": " << mostrado.toStdString();
    // Something must come before the context, because the class of the failure opens the message.
    EXPECT_FALSE(mostrado.startsWith(contextoTexto)) << caso << ": the class leads";
    // The log line is looked for from its dash to its line end, so the text must match in full
    // while whatever stands before the dash is not compared.
    EXPECT_TRUE(LogExcepciones().contains(u'-' + mostrado + QStringLiteral("\r\n")))
        << caso << ": " << LogExcepciones().toStdString();
  }
};

TEST_F(FallosDevolucionSola, EachFailedCallIsShownWithItsContextAndLogged) {
  // The header of a new return, by either entry.
  Falla("AgregarDevolucionRetornaIdIntegrada");
  // The first item also creates the header of the return. As that call fails, no id is kept, and
  // the next entry has to ask for a header again.
  Manual("1");
  ExpectMostradoYRegistrado(" Error al agregar devolución : ", "header, Manual");
  EXPECT_EQ(p->Estado().IdDevolucionActual, 0);
  Falla("AgregarDevolucionRetornaIdIntegrada");
  Codigo("7501055300075*1");
  // Each entry has its own context for the same failed operation, and it is compared to the
  // letter, down to the three spaces before the colon.
  ExpectMostradoYRegistrado(" Error al guardar la devolución   : ", "header, Código");
  EXPECT_EQ(p->Estado().IdDevolucionActual, 0);

  // With the fault removed, the header and a line of two units are stored. The cases below then
  // fail on an open return with one row.
  servidor.Limpiar();
  Manual("2");
  ASSERT_EQ(p->Modelo().rowCount(), 1) << Mensajes().toStdString();

  const struct {
    const char* caso;
    const char* operacion;
    std::function<void()> accion;
    const char* contexto;
  } casos[] = {
      {"line, Manual", "AgregarDetalleDevolucionRetornaIdDetalleDevolucion", [this] { Manual("1"); },
       " Error al agregar devolución : "},
      {"line, Código", "AgregarDetalleDevolucionRetornaIdDetalleDevolucion",
       [this] { Codigo("7501055300075*1"); }, " Error al guardar la devolución   : "},
      {"returned quantity", "ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido", [this] { Manual("1"); },
       " Error al obtener cantidad producto devuelto : "},
      {"editing", "EliminarDetalleDevolucion",
       [this] {
         ui::ModeloRenglonesDevolucion& m = p->Modelo();
         // Column 2 is the quantity, lowered here from 2 to 1. The edit calls the operation that
         // deletes a line, so the same fault serves both this case and the deletion, and only the
         // context tells them apart.
         m.setData(m.index(0, 2), QStringLiteral("1"), Qt::EditRole);
         EsperarPantalla();
       },
       " Error editar detalle devolución : "},
      {"deleting", "EliminarDetalleDevolucion",
       [this] {
         ctl->strgrddevoluciones->selectRow(0);
         ClicYEspera(ctl->btnEliminarDetalleDevolucion);
       },
       " Error al eliminar el detalle devolución : "},
      {"confirming", "ActualizarEstatusDevolucion", [this] { ClicYEspera(ctl->btnConfirmarDevolucion); },
       " Error al confirmar la devolución : "},
      {"cancelling", "CancelarDevolucion", [this] { ClicYEspera(ctl->btnCancelarDevolucion); },
       " Error al cancelar la devolución : "},
  };
  // The quantity can be edited only in manager mode, so the mode is opened before the cases run.
  // The click shows the dialog that AbrirGerente expects to find.
  Clic(ctl->btnModoGerenteDevolucion);
  AbrirGerente();
  const int idDevolucion = p->Estado().IdDevolucionActual;
  for (const auto& c : casos) {
    Falla(c.operacion);
    c.accion();
    ExpectMostradoYRegistrado(c.contexto, c.caso);
    // Every failure must leave the return open with its one row, the failed cancel included. This
    // is also what lets the cases follow one another without building the return again.
    EXPECT_EQ(p->Estado().IdDevolucionActual, idDevolucion) << c.caso;
    EXPECT_EQ(p->Modelo().rowCount(), 1) << c.caso;
  }
  EXPECT_TRUE(servidor.Anomalias().isEmpty()) << servidor.Anomalias().join(u'\n').toStdString();
}

// A store read that fails while an item is prepared names the entry's own context.
TEST_F(FallosDevolucionSola, AFailedStoreReadWhilePreparingAnItemNamesItsEntry) {
  const struct {
    const char* caso;
    std::function<void()> accion;
    const char* contexto;
  } casos[] = {
      {"Manual", [this] { Manual("1"); }, " Error al agregar devolución : "},
      {"Código", [this] { Codigo("7501055300075*1"); }, " Error al guardar la devolución   : "},
  };
  // Renaming the table makes the screen's own read of the store fail while the back office still
  // works, so the failure comes from the store and not from a call.
  v.Bd().Ejecutar("ALTER TABLE IdsEstatusDevolucion RENAME TO IdsEstatusDevolucionFuera");
  for (const auto& c : casos) {
    servidor.Limpiar();
    v.avisos.mensajes.clear();
    c.accion();
    // Exactly one notice: the failure is shown once and the entry stops there.
    ASSERT_EQ(v.avisos.mensajes.size(), 1) << c.caso << ": " << Mensajes().toStdString();
    const QString mostrado = v.avisos.mensajes.first();
    EXPECT_TRUE(mostrado.contains(QString::fromUtf8(c.contexto))) << c.caso << ": " << mostrado.toStdString();
    EXPECT_TRUE(LogExcepciones().contains(u'-' + mostrado + QStringLiteral("\r\n"))) << c.caso;
    // The read fails before the item is ready, so no call that adds a return or a line may have
    // been sent.
    for (const auto& peticion : servidor.Peticiones())
      EXPECT_FALSE(peticion.operacion.startsWith(u"Agregar")) << c.caso;
  }
  v.Bd().Ejecutar("ALTER TABLE IdsEstatusDevolucionFuera RENAME TO IdsEstatusDevolucion");
}

}  // namespace
