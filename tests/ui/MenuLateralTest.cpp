/*
 * Exercises the side menu through a real test window: the tree built from stored permissions, the
 * drawer that shows it, and what choosing an entry does to pages, logs, manager mode and the
 * session. The Menu fixture puts the window in the state a login leaves, and its helpers open the
 * drawer, find entries and select them. Selecting an entry by code runs it at once, while the
 * arrow keys only move and wait for Enter; both paths are tested. Opening the drawer also starts a
 * background connection check that writes to the same operations log the tests read, so they wait
 * for it and delete the log before the step they measure.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTreeWidget>
#include <future>
#include <thread>

#include "ControlesPantallas.h"
#include "ControlesVenta.h"
#include "VentanaPrueba.h"
#include "core/Sincronizar.h"
#include "core/Trabajos.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/PantallaUtilerias.h"
#include "register/ui/tbItemCorteCaja.h"
#include "sale/ui/tbitemMainPos.h"
#include "support/Espera.h"
#include "support/TiendaPermisos.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;
using namespace zarvo::pruebas;
using ui::ResultadoEntrada;
using zarvo::EntradaMenu;

namespace {

// The first number is the entry's id and the fourth its parent's, with 0 for a base entry: 41 to
// 44 hang under 4, "Sistema". The table is deliberately not a copy of the resulting tree: the menu
// puts "Ventas" ahead of "Sistema", leaves the "Devoluciones" group out, shows "Nueva Venta"
// despite its 0 in the fifth field, and gives "Diferencias" another text.
constexpr PermisoAcceso kPermisos[] = {
    {4, "Sistema", "Sistema", 0, 1, 1},
    {41, "Config", "Configuración", 4, 1, 1},
    {42, "Diferencias", "Diferencias Local vs Web", 4, 1, 2},
    {43, "Utilerias", "Utilerías", 4, 1, 3},
    {44, "Salir", "Cerrar Sesión", 4, 1, 4},
    {1, "Ventas", "Ventas", 0, 1, 2},
    {11, "Inicio", "Inicio", 1, 1, 1},
    {12, "Nueva", "Nueva Venta", 1, 0, 2},
    {2, "Devoluciones", "Devoluciones", 0, 1, 3},
    {21, "NuevaDev", "Nueva Devolución", 2, 1, 1},
};

// "cajero" logged in on a sales register, the tree built and the drawer's
// button handed over, as the login leaves them.
class Menu : public ::testing::Test {
 public:
  // Order matters here: the user, register and permission rows have to be stored before the tree
  // is generated from them.
  Menu() {
    AgregarUsuarioTerminal(v.Bd(), QStringLiteral("cajero"), QStringLiteral("CAJA 1"), {}, 1);
    // The 70 ties the register to its permissions: every access and operation permission in these
    // tests is added under the same number, and "CAJA 1" is the terminal the user row names.
    AgregarCaja(v.Bd(), 1, QStringLiteral("CAJA 1"), 70, 1, 1);
    for (const PermisoAcceso& p : kPermisos) AgregarPermisoAcceso(v.Bd(), 70, p);
    inicio = v.AgregarPagina(QStringLiteral("Inicio"));
    ui::PaginaLogin* login = v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
    // The stored user is "cajero"; the blanks and the capital make the tests depend on the menu
    // finding the user in spite of them. The log-out must also leave this text exactly as typed.
    Controles(login).EditUsuario->setText(QStringLiteral(" Cajero "));
    Controles(login).EditPass->setText(QStringLiteral("secreta"));
    // Disabled here so that the log-out test can tell that these four controls were enabled again.
    for (QWidget* w : {static_cast<QWidget*>(Controles(login).EditUsuario),
                       static_cast<QWidget*>(Controles(login).EditPass),
                       static_cast<QWidget*>(Controles(login).EditLicencia),
                       static_cast<QWidget*>(Controles(login).spdbtnIngresarSistema)})
      w->setEnabled(false);
    // The toolbar, its elements and the logo are shown by hand, because the log-out is expected to
    // hide them and a check on something already hidden would prove nothing.
    v.ventana->findChild<QFrame*>(QStringLiteral("trectToolbar"))->show();
    v.ventana->findChild<QWidget*>(QStringLiteral("lytElementosToolBar"))->show();
    v.ventana->findChild<QLabel*>(QStringLiteral("imgEmpresaLogo"))->show();
    menu().ObtenerGenerarBotonesMenu();
    menu().ActivarBotonMenu();
    // The login leaves a sales register with its series and folios.
    menu().CajaVentaValida = [] { return true; };
    // This page is the tests' resting place: finding it still current afterwards means that no
    // navigation took place.
    v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->setCurrentWidget(inicio);
  }
  ui::MenuLateral& menu() { return v.ventana->Menu(); }
  QTreeWidget* Arbol() { return Controles(menu()).treViewMenu; }
  // Looks through all levels for the exact text, case included. Anything but one match is recorded
  // as a failure, yet the test goes on, with null when there was no match.
  QTreeWidgetItem* Elemento(const QString& texto) {
    const auto encontrados = Arbol()->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(encontrados.size(), 1) << texto.toStdString();
    return encontrados.value(0);
  }
  // Changes the selection from code, without keys or an open drawer. The menu reacts before this
  // returns, so callers can check the page and the log on the next line.
  void Seleccionar(const QString& texto) { Arbol()->setCurrentItem(Elemento(texto)); }
  // Opens the drawer and lets its connection check end, so that the
  // indicator and the check's log lines are in.
  void AbrirMenu() {
    QTest::mouseClick(v.ventana->findChild<QPushButton*>(QStringLiteral("btnMuestraMenu")), Qt::LeftButton);
    v.ventana->trabajos().Esperar();
  }
  // Flattens the two levels into lines, children indented by two spaces and expanded base entries
  // marked " (abierto)", so that one list comparison covers order, nesting and expansion together.
  QStringList Textos() {
    QStringList textos;
    for (int i = 0; i < Arbol()->topLevelItemCount(); ++i) {
      QTreeWidgetItem* base = Arbol()->topLevelItem(i);
      textos << base->text(0) + (base->isExpanded() ? QStringLiteral(" (abierto)") : QString());
      for (int j = 0; j < base->childCount(); ++j) textos << QStringLiteral("  ") + base->child(j)->text(0);
    }
    return textos;
  }

  // Public like the rest of the fixture, because the lambdas in the parameter lists below work on
  // a Menu& from outside the class.
  VentanaPrueba v;
  QWidget* inicio = nullptr;
};

TEST_F(Menu, TheTreeComesFromThePermissionsOfTheLoginUserAlsoWhenAWorkerAsks) {
  // Eight lines out of ten permission rows: the "Devoluciones" base and its child are missing, and
  // row 42 appears as "Resumen de sincronización".
  const QStringList esperado = {
      QStringLiteral("Ventas (abierto)"), QStringLiteral("  Inicio"),
      QStringLiteral("  Nueva Venta"),    QStringLiteral("Sistema (abierto)"),
      QStringLiteral("  Configuración"),  QStringLiteral("  Resumen de sincronización"),
      QStringLiteral("  Utilerías"),      QStringLiteral("  Cerrar Sesión")};
  EXPECT_EQ(Textos(), esperado);

  std::atomic<bool> hecho{false};
  std::thread trabajador([&] {
    menu().ObtenerGenerarBotonesMenu();
    hecho = true;
  });
  // The main thread waits here before it joins. Widgets may only be touched on the main thread, so
  // joining straight away could block the very thread the worker needs for the rebuild.
  ASSERT_TRUE(pruebas::Esperar([&] { return hecho.load(); }));
  trabajador.join();
  EXPECT_EQ(Textos(), esperado);  // rebuilt, not added to
  EXPECT_TRUE(v.avisos->mensajes.isEmpty());
}

TEST_F(Menu, AStoreErrorWhileBuildingIsShownAndLogged) {
  // The fixture has already built a full tree, so the count of zero below shows that a failed
  // rebuild empties the old entries instead of leaving them usable.
  v.Bd().Ejecutar("DROP TABLE IdsPermisosAcceso");
  menu().ObtenerGenerarBotonesMenu();
  EXPECT_EQ(Arbol()->topLevelItemCount(), 0);
  // The cashier reads what to do; the store's own words go to the log.
  ASSERT_EQ(v.avisos->mensajes.size(), 1);
  EXPECT_EQ(
      v.avisos->mensajes[0],
      QStringLiteral("La base de datos no tiene la forma que el programa espera. Reinicie el programa; si "
                     "se repite, avise a soporte."));
  EXPECT_TRUE(v.LogExcepciones().contains(
      QStringLiteral("ErrorBD Error generar menú : no such table: IdsPermisosAcceso")))
      << v.LogExcepciones().toStdString();
}

TEST_F(Menu, TheButtonOpensTheDrawerOnceHandedOverAndTheIndicatorShowsTheConnection) {
  auto* cubierta = v.Control("trectCubreMenu");
  EXPECT_FALSE(cubierta->isVisible());
  menu().CerrarMenu();

  QTcpServer servidor;
  // No port is given, so the system picks a free one; that is why the address written to the
  // settings is put together from serverPort() afterwards.
  ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
  v.Configurar({{QStringLiteral("WSDL"), QStringLiteral("http://127.0.0.1:%1/").arg(servidor.serverPort())}});
  AbrirMenu();
  ASSERT_TRUE(menu().isVisible());
  // The drawer's widget covers the whole central area, not just its visible panel, so a press ten
  // pixels from the right edge still lands on it and can close it.
  EXPECT_EQ(menu().geometry(), v.ventana->centralWidget()->rect());
  // The server accepts connections but never writes a reply, so reaching the port is enough for
  // the check to report a connection.
  EXPECT_EQ(v.Control<QLabel>("lblEstatusConexion")->text(), QStringLiteral("Conectado"));
  EXPECT_EQ(Controles(menu()).cirEstatusConexion->Relleno(), QColor(0xFF32CD32));

  // A press beside the drawer closes it.
  QTest::mouseClick(&menu(), Qt::LeftButton, {}, QPoint(menu().width() - 10, 300));
  EXPECT_FALSE(menu().isVisible());

  // The settings keep the same address, now with nobody listening, so the second opening has to
  // run the check again and replace the earlier result.
  servidor.close();
  AbrirMenu();
  EXPECT_EQ(v.Control<QLabel>("lblEstatusConexion")->text(), QStringLiteral("Desconectado"));
  EXPECT_EQ(Controles(menu()).cirEstatusConexion->Relleno(), QColor(0xFF808080));
}

TEST_F(Menu, TheDrawerOpensWithoutWaitingForASlowConnectionCheck) {
  // The check holds until the test lets it go; run on the main thread it
  // would not wait, and says so.
  std::promise<void> soltar;
  // A shared future, because the lambda stored in HayConexion keeps its own copy, and a plain
  // std::future cannot be copied.
  std::shared_future<void> senal = soltar.get_future().share();
  std::atomic<bool> enHiloPrincipal{false};
  menu().HayConexion = [senal, &enHiloPrincipal] {
    // The promise is fulfilled further down by the main thread itself, so waiting here on that
    // thread would never end; it sets the flag and returns instead, and the test fails cleanly.
    if (EsHiloPrincipal()) {
      enHiloPrincipal = true;
      return true;
    }
    senal.wait();
    return true;
  };
  const QString antes = Controles(menu()).lblEstatusConexion->text();
  // Clicks the button directly, since AbrirMenu would also wait for the background jobs, and this
  // one cannot finish until soltar is set below.
  QTest::mouseClick(v.ventana->findChild<QPushButton*>(QStringLiteral("btnMuestraMenu")), Qt::LeftButton);
  EXPECT_TRUE(menu().isVisible());
  EXPECT_FALSE(enHiloPrincipal);
  // The indicator keeps its previous text while the check is pending; only the finished job may
  // change it.
  EXPECT_EQ(Controles(menu()).lblEstatusConexion->text(), antes);
  // The drawer answers while the check runs.
  Seleccionar(QStringLiteral("Inicio"));
  EXPECT_FALSE(menu().isVisible());

  // The release must come before the wait for the jobs, or that wait would hang.
  soltar.set_value();
  v.ventana->trabajos().Esperar();
  EXPECT_EQ(Controles(menu()).lblEstatusConexion->text(), QStringLiteral("Conectado"));
  EXPECT_EQ(Controles(menu()).cirEstatusConexion->Relleno(), QColor(0xFF32CD32));
}

TEST_F(Menu, AnEntryRunsItsScreensPreparationAndLogsItsLine) {
  auto* configuracion = v.AgregarPagina(QStringLiteral("Configuración"), ui::Pagina::Configuracion);
  auto* ventas = v.AgregarPagina(QStringLiteral("Ventas"), ui::Pagina::Venta);
  QStringList pasos;
  // The preparation lambda reads this by reference each time it runs, so every row of the table
  // can choose the outcome without registering the entry again.
  ResultadoEntrada resultado = ResultadoEntrada::Mostrar;
  // The comma operator records the step and then yields the current resultado. The second callback
  // is expected only when the page is really shown, which is how "preparar,mostrada" and
  // "preparar" tell the outcomes apart.
  menu().RegistrarEntrada(EntradaMenu::Configuracion,
                          {ui::Pagina::Configuracion, [&] { return pasos << "preparar", resultado; },
                           [&] { pasos << "mostrada"; }});
  // With no preparation callback the entry simply shows its page, the same as a preparation that
  // returned Mostrar.
  menu().RegistrarEntrada(EntradaMenu::Inicio, {ui::Pagina::Venta, {}, {}});
  // Two entries the program's pages register.
  AgregarPermisoAcceso(v.Bd(), 70, {14, "Corte", "Corte de Caja", 1, 1, 4});
  AgregarPermisoAcceso(v.Bd(), 70, {15, "VentaAgil", "Venta Ágil", 1, 1, 5});
  menu().ObtenerGenerarBotonesMenu();

  // pagina is the page expected to be current afterwards, seleccionado whether the entry stays
  // selected, and a null linea means that the operations log must stay empty. For example,
  // "Configuración" with SinCambio runs "preparar", stays on inicio, drops the selection, and
  // still closes the drawer and logs its line.
  const struct {
    const char* texto;
    ResultadoEntrada resultado;
    QWidget* pagina;
    const char* pasos;
    bool seleccionado;
    const char* linea;
  } casos[] = {
      {"Configuración", ResultadoEntrada::Mostrar, configuracion, "preparar,mostrada", false,
       "Se navegó a pantalla configuración"},
      {"Configuración", ResultadoEntrada::SinCambio, inicio, "preparar", false,
       "Se navegó a pantalla configuración"},
      {"Configuración", ResultadoEntrada::ConservarSeleccion, inicio, "preparar", true,
       "Se navegó a pantalla configuración"},
      {"Inicio", ResultadoEntrada::Mostrar, ventas, "", false, "Se navego a pantalla Inicio"},
      // The utilities screen registers itself; it writes no line.
      {"Utilerías", ResultadoEntrada::Mostrar,
       v.ventana->findChild<ui::PantallaUtilerias*>(QStringLiteral("tbItemUtilerias")), "", false, nullptr},
      // The quick sale refuses a register not set up for it: only the drawer closes.
      {"Venta Ágil", ResultadoEntrada::Mostrar, inicio, "", false, nullptr},
      // The cash-cut page registers itself.
      {"Corte de Caja", ResultadoEntrada::Mostrar, v.ventana->WidgetPagina(ui::Pagina::CorteCaja), "", false,
       "Se navegó a pantalla corte de caja"},
      // A base entry's text is no entry: it closes the drawer and leaves no
      // selection behind that would swallow the next one.
      {"Sistema", ResultadoEntrada::Mostrar, inicio, "", false, nullptr},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto);
    // Each row starts from the same page and with no selection, because the ConservarSeleccion row
    // leaves its entry selected and other rows leave another page showing.
    v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->setCurrentWidget(inicio);
    Arbol()->clearSelection();
    pasos.clear();
    resultado = caso.resultado;
    AbrirMenu();
    // Has to follow AbrirMenu, which returns only once the check has written its lines; deleted
    // any earlier, the log would pick them up again and the rows expecting an empty log would
    // fail.
    QFile::remove(v.carpeta.Archivo(QLatin1String(kLogOperaciones)));  // the connection check logs too
    Seleccionar(QString::fromUtf8(caso.texto));
    EXPECT_EQ(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->currentWidget(),
              caso.pagina);
    EXPECT_EQ(pasos.join(QLatin1Char(',')), QLatin1String(caso.pasos));
    EXPECT_EQ(!Arbol()->selectedItems().isEmpty(), caso.seleccionado);
    EXPECT_FALSE(menu().isVisible());
    // Matching the end of the log, line break included, also proves that nothing was written after
    // the entry's own line.
    if (caso.linea)
      EXPECT_TRUE(v.LogOperaciones().endsWith(QStringLiteral("-") + QString::fromUtf8(caso.linea) +
                                              QStringLiteral("\r\n")))
          << v.LogOperaciones().toStdString();
    else
      EXPECT_TRUE(v.LogOperaciones().isEmpty()) << v.LogOperaciones().toStdString();
  }
  // Checked once after all the rows, so it also shows that "Venta Ágil" was the only entry to
  // raise a message.
  EXPECT_EQ(v.avisos->mensajes.join(u'\n'),
            QStringLiteral("La caja seleccionada no está configurada para venta ágil."));
}

// The drawer by keys alone: the arrows walk its entries and open none on the
// way, and Enter opens the one reached, as far down as the returns, the
// cut, the customers and the log-out.
TEST_F(Menu, TheArrowsWalkTheEntriesAndEnterOpensTheOneReached) {
  // The three extra entries are added under parent 1, "Ventas", since the "Devoluciones" group
  // does not reach the tree.
  AgregarPermisoAcceso(v.Bd(), 70, {16, "CatalogoClientes", "Catálogo de Clientes", 1, 1, 3});
  AgregarPermisoAcceso(v.Bd(), 70, {17, "Devolucion", "Nueva Devolución", 1, 1, 4});
  AgregarPermisoAcceso(v.Bd(), 70, {18, "Corte", "Corte de Caja", 1, 1, 5});
  menu().ObtenerGenerarBotonesMenu();
  // The log-out must stay the last row: it takes the drawer's button away, so no later row could
  // open the drawer.
  const struct {
    const char* texto;
    const char* linea;
  } casos[] = {
      {"Catálogo de Clientes", "Se navegó a pantalla catálogo de clientes"},
      {"Nueva Devolución", "Se navegó a pantalla nueva devolucion"},
      {"Corte de Caja", "Se navegó a pantalla corte de caja"},
      // The log-out empties the tree while Enter is selecting its entry.
      {"Cerrar Sesión", "Se cerró la sesión del usuario"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto);
    const QString texto = QString::fromUtf8(caso.texto);
    AbrirMenu();
    ASSERT_TRUE(menu().isVisible());
    QFile::remove(v.carpeta.Archivo(QLatin1String(kLogOperaciones)));
    int pasos = 0;
    // The limit stops the walk if an entry cannot be reached, as Down on the last entry stays
    // there. The farthest one, "Cerrar Sesión", is the eleventh visible entry, ten presses from
    // the top, so 20 leaves room. The drawer is checked after each press to catch the exact arrow
    // that opens something.
    for (; pasos < 20 && !(Arbol()->currentItem() && Arbol()->currentItem()->text(0) == texto); ++pasos) {
      QTest::keyClick(Arbol(), Qt::Key_Down);
      ASSERT_TRUE(menu().isVisible()) << "an arrow opened an entry";
    }
    ASSERT_LT(pasos, 20) << "never reached";
    // Up and back down, and a letter that jumps away and back: still nothing opened.
    QTest::keyClick(Arbol(), Qt::Key_Up);
    QTest::keyClick(Arbol(), Qt::Key_Down);
    // A typed letter makes the tree jump to an entry starting with it, which changes the selection
    // just as an arrow does and so must not open anything either.
    QTest::keyClicks(Arbol(), texto.left(1).toLower());
    ASSERT_TRUE(menu().isVisible()) << "a letter opened an entry";
    // Home gives the second walk a known start, wherever the letter landed, and guarantees a
    // current item, so the loop below needs no null check.
    QTest::keyClick(Arbol(), Qt::Key_Home);
    for (pasos = 0; pasos < 20 && Arbol()->currentItem()->text(0) != texto; ++pasos)
      QTest::keyClick(Arbol(), Qt::Key_Down);
    ASSERT_EQ(Arbol()->currentItem()->text(0), texto);
    EXPECT_TRUE(menu().isVisible());
    // An entry that had opened and somehow left the drawer visible would still have logged its
    // line, so the empty log is a second proof that walking opens nothing.
    EXPECT_TRUE(v.LogOperaciones().isEmpty()) << v.LogOperaciones().toStdString();
    QTest::keyClick(Arbol(), Qt::Key_Return);
    EXPECT_FALSE(menu().isVisible());
    EXPECT_TRUE(v.LogOperaciones().contains(QString::fromUtf8(caso.linea)))
        << v.LogOperaciones().toStdString();
  }
}

// Keys as a keyboard sends them: to whatever holds the focus, else the window.
void Pulsar(pruebas::VentanaPrueba& v, int tecla) {
  // Null when no widget of the application holds the focus; the key then goes to the window
  // itself.
  QWidget* foco = QApplication::focusWidget();
  QTest::keyClick(foco ? foco : v.ventana.get(), static_cast<Qt::Key>(tecla));
  // The key may have opened the drawer and started its connection check; waiting here keeps the
  // check's log lines from turning up later, after a test has deleted the log.
  v.ventana->trabajos().Esperar();
}

// Down from the entry the keys stand on until `texto` is reached.
void LlegarA(QTreeWidget* arbol, const QString& texto) {
  // Only moves down, so the target must not lie above the current entry. From the top of the
  // fixture's tree, "Utilerías" takes six presses. When the limit is hit the failure is recorded
  // but the caller carries on, on whatever entry is current.
  for (int pasos = 0; pasos < 20; ++pasos) {
    if (arbol->currentItem() && arbol->currentItem()->text(0) == texto) return;
    QTest::keyClick(arbol, Qt::Key_Down);
  }
  ADD_FAILURE() << "never reached " << texto.toStdString();
}

// The menu key opens the drawer, with the keys on its entries and Escape
// closing it back to where they were, only where a click could reach the
// menu's button: not under a panel, not under the automatic
// synchronisation's notice, not before a login.
struct CasoTeclaMenu {
  const char* caso;
  // Runs once the menu button has the focus and just before the key is pressed.
  std::function<void(Menu&)> preparar;
  bool abre;
};
// Lets GoogleTest print the case's name instead of the raw bytes of the struct; it is found by
// argument lookup, so it has to stay in the same namespace as the type.
void PrintTo(const CasoTeclaMenu& c, std::ostream* os) { *os << c.caso; }

// WithParamInterface rather than TestWithParam, because Menu already derives from ::testing::Test
// and a second Test base would be ambiguous.
class TeclaMenu : public Menu, public ::testing::WithParamInterface<CasoTeclaMenu> {};

TEST_P(TeclaMenu, OpensTheDrawerOnlyWhereTheButtonCouldBeClicked) {
  auto* boton = v.Control<QPushButton>("btnMuestraMenu");
  boton->setFocus();
  // An ASSERT that fails inside the lambda only leaves the lambda; the test body continues and
  // reports its own results too.
  GetParam().preparar(*this);
  // Read after the preparation, which may itself move the focus. A refused key must leave it
  // exactly there.
  QWidget* antes = QApplication::focusWidget();

  Pulsar(v, ui::kTeclaMenu);
  ASSERT_EQ(menu().isVisible(), GetParam().abre);
  if (!GetParam().abre) {
    EXPECT_EQ(QApplication::focusWidget(), antes);
    return;
  }
  EXPECT_EQ(QApplication::focusWidget(), Arbol());
  Pulsar(v, Qt::Key_Escape);
  EXPECT_FALSE(menu().isVisible());
  // Escape must give the focus back to the widget that had it before the drawer opened, here the
  // menu button.
  EXPECT_EQ(QApplication::focusWidget(), boton);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TeclaMenu,
    ::testing::Values(
        CasoTeclaMenu{"AtRest", [](Menu&) {}, true},
        CasoTeclaMenu{"UnderTheLoginNotice",
                      [](Menu& m) { m.v.ventana->MostrarErrorLogin(QStringLiteral("Usuario no válido")); },
                      false},
        CasoTeclaMenu{"UnderTheAutomaticSynchronisationNotice",
                      [](Menu& m) {
                        m.v.Configurar({{QStringLiteral("TimerBloqueo"), QStringLiteral("1")}});
                        // The call and the visible notice are both asserted; otherwise the case
                        // could end up pressing the key with no notice in the way.
                        ASSERT_TRUE(m.v.ventana->VerificarSeEstaSincronizando());
                        ASSERT_TRUE(
                            m.v.Control("rectProcesoDeSincronizacionAutomaticoIniciado")->isVisible());
                      },
                      false},
        // Logged out: the login page, as before the first login.
        CasoTeclaMenu{"BeforeALogin",
                      [](Menu& m) {
                        // The fixture starts with the button already active, so the state before a
                        // login is reached by logging out. The drawer need not be open for that.
                        m.Seleccionar(QStringLiteral("Cerrar Sesión"));
                        ASSERT_FALSE(m.menu().BotonActivo());
                      },
                      false}),
    [](const auto& info) { return std::string(info.param.caso); });

// Enter on the entry the keys reached: a group's header only closes the
// drawer, an entry opens its screen.
struct CasoEnterMenu {
  // Also serves as the name of the test instance, so it may hold only ASCII letters and digits,
  // which rules out accented entries.
  const char* texto;
  const char* linea;  // null: nothing opens
};
void PrintTo(const CasoEnterMenu& c, std::ostream* os) { *os << c.texto; }

class EnterMenu : public Menu, public ::testing::WithParamInterface<CasoEnterMenu> {};

TEST_P(EnterMenu, AHeaderOnlyClosesTheDrawerAndAnEntryOpens) {
  v.Control<QPushButton>("btnMuestraMenu")->setFocus();
  Pulsar(v, ui::kTeclaMenu);
  ASSERT_TRUE(menu().isVisible());
  // Done with the drawer already open and its check finished, so the log afterwards holds only
  // what Enter caused.
  QFile::remove(v.carpeta.Archivo(QLatin1String(kLogOperaciones)));  // the connection check logs too
  LlegarA(Arbol(), QString::fromUtf8(GetParam().texto));
  QTest::keyClick(Arbol(), Qt::Key_Return);
  EXPECT_FALSE(menu().isVisible());
  // The header case looks for "Se naveg", cut short before the last vowel because the log lines
  // are written both as "Se navegó" and as "Se navego".
  if (GetParam().linea)
    EXPECT_TRUE(v.LogOperaciones().contains(QString::fromUtf8(GetParam().linea)))
        << v.LogOperaciones().toStdString();
  else
    EXPECT_FALSE(v.LogOperaciones().contains(QStringLiteral("Se naveg"))) << v.LogOperaciones().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, EnterMenu,
                         ::testing::Values(CasoEnterMenu{"Sistema", nullptr},
                                           CasoEnterMenu{"Ventas", nullptr},
                                           CasoEnterMenu{"Inicio", "Se navego a pantalla Inicio"}),
                         [](const auto& info) { return std::string(info.param.texto); });

// However the drawer was left (Escape after walking, an entry opened, an
// entry whose check kept it selected), it opens on its first entry and the
// first Down reaches the second; Enter there runs that one, not the entry
// left selected.
TEST_F(Menu, TheDrawerOpensOnItsFirstEntryWhateverWasReachedBefore) {
  auto* configuracion = v.AgregarPagina(QStringLiteral("Configuración"), ui::Pagina::Configuracion);
  ResultadoEntrada resultado = ResultadoEntrada::Mostrar;
  int preparadas = 0;
  // Counts how often the settings entry is prepared, which shows whether it ran when another entry
  // was meant.
  menu().RegistrarEntrada(EntradaMenu::Configuracion,
                          {ui::Pagina::Configuracion, [&] { return ++preparadas, resultado; }, {}});
  // Each dejar starts with the drawer open and must end with it closed, having left the tree in a
  // different state.
  const struct {
    const char* caso;
    std::function<void()> dejar;
  } casos[] = {
      {"Escape after walking",
       [&] {
         LlegarA(Arbol(), QStringLiteral("Utilerías"));
         Pulsar(v, Qt::Key_Escape);
       }},
      {"an entry opened",
       [&] {
         LlegarA(Arbol(), QStringLiteral("Configuración"));
         Pulsar(v, Qt::Key_Return);
         ASSERT_EQ(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->currentWidget(),
                   configuracion);
       }},
      {"an entry kept selected",
       [&] {
         resultado = ResultadoEntrada::ConservarSeleccion;
         LlegarA(Arbol(), QStringLiteral("Configuración"));
         Pulsar(v, Qt::Key_Return);
         // Put back at once, so that a stray run of the entry later on would behave like a normal
         // opening.
         resultado = ResultadoEntrada::Mostrar;
         ASSERT_FALSE(Arbol()->selectedItems().isEmpty());
         ASSERT_FALSE(menu().isVisible());
       }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    v.Control<QPushButton>("btnMuestraMenu")->setFocus();
    Pulsar(v, ui::kTeclaMenu);
    ASSERT_TRUE(menu().isVisible());
    caso.dejar();
    // Two of the three ways of leaving the drawer prepare the settings entry themselves, so the
    // count starts again before the second opening.
    preparadas = 0;

    v.Control<QPushButton>("btnMuestraMenu")->setFocus();
    Pulsar(v, ui::kTeclaMenu);
    ASSERT_TRUE(menu().isVisible());
    ASSERT_NE(Arbol()->currentItem(), nullptr);
    EXPECT_EQ(Arbol()->currentItem()->text(0), QStringLiteral("Ventas"));
    QTest::keyClick(Arbol(), Qt::Key_Down);
    EXPECT_EQ(Arbol()->currentItem()->text(0), QStringLiteral("Inicio"));
    EXPECT_TRUE(menu().isVisible());
    // Back up to the "Ventas" header, where Enter opens nothing. Any preparation counted below
    // could then only come from a "Configuración" entry left selected.
    QTest::keyClick(Arbol(), Qt::Key_Up);
    QTest::keyClick(Arbol(), Qt::Key_Return);  // the header: only closes
    EXPECT_FALSE(menu().isVisible());
    EXPECT_EQ(preparadas, 0);
  }
}

TEST_F(Menu, NavigatingLeavesManagerModeOnEveryScreenAndHidesTheModals) {
  // The program's own pages, each leaving the mode through its registration.
  auto* venta = v.ventana->findChild<ui::tbitemMainPos*>(QStringLiteral("tbitemMainPos"));
  ASSERT_NE(venta, nullptr);
  QWidget* abrirVenta = Controles(venta).trectbtnModoGerente;
  QWidget* cerrarVenta = Controles(venta).trectbtnCerrarModoGerente;
  // Sets the sale page's two buttons the way manager mode has them, so that leaving the mode has
  // something to turn round.
  abrirVenta->hide();
  cerrarVenta->show();
  // Each control as manager mode left it, and as leaving it must leave it.
  struct Caso {
    ui::Pagina pagina;
    const char* nombre;
    // True for the controls that come back when the mode ends, false for those that belong to it.
    bool visibleAlSalir;
  };
  const Caso casos[] = {
      {ui::Pagina::CorteCaja, "recCerrarModoGerenteCorteCaja", false},
      {ui::Pagina::CorteCaja, "trectbtnMuestraModalReimpresion", false},
      {ui::Pagina::CorteCaja, "btnFocusModalReimpresionCorte", false},
      {ui::Pagina::CorteCaja, "recModoGerenteCorteCaja", true},
      {ui::Pagina::HistorialVentas, "lytbtnOperacionesHistorialVentas", false},
      {ui::Pagina::HistorialVentas, "lytModoGerenteHistorialVentas", true},
  };
  std::vector<QWidget*> controles;
  for (const Caso& caso : casos) {
    auto* control = v.ventana->WidgetPagina(caso.pagina)->findChild<QWidget*>(QLatin1String(caso.nombre));
    ASSERT_NE(control, nullptr) << caso.nombre;
    // Each control starts in the opposite of its expected state, so one that is left untouched
    // fails the check.
    control->setVisible(!caso.visibleAlSalir);
    controles.push_back(control);
  }
  QWidget* rejillaCorte =
      v.ventana->WidgetPagina(ui::Pagina::CorteCaja)->findChild<QWidget*>(QStringLiteral("strgrdCorteCaja"));
  ASSERT_NE(rejillaCorte, nullptr);
  rejillaCorte->setEnabled(true);
  int salidas = 0;
  // The last callback is the action's exit hook; counting its calls shows that it runs exactly
  // once when the mode ends and not on later navigation.
  v.ventana->Gerente().RegistrarAccion(ui::kAccionDevoluciones, {inicio, {}, {}, [&] { ++salidas; }});
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("trectBusquedaArticulo"));
  v.ventana->RegistrarModalFlotante(panel);
  v.ventana->MostrarModal(panel);

  v.ventana->Gerente().AbrirModoGerente();
  // Marks the returns action as the one in progress; leaving the mode has to reset it to 0 as well
  // as clear the mode's flag.
  v.sesion.AccionModoGerente = ui::kAccionDevoluciones;
  Seleccionar(QStringLiteral("Configuración"));
  EXPECT_FALSE(v.sesion.ModoGerenteActivo);
  EXPECT_EQ(v.sesion.AccionModoGerente, 0);
  EXPECT_FALSE(v.ventana->findChild<QWidget*>(QStringLiteral("lytModoGerente"))->isVisible());
  EXPECT_EQ(v.ventana->findChild<QFrame*>(QStringLiteral("trectToolbar"))->property("relleno").toString(),
            QStringLiteral("blanco"));
  EXPECT_FALSE(abrirVenta->isHidden());
  EXPECT_TRUE(cerrarVenta->isHidden());
  // isHidden() looks only at the control's own flag. isVisible() would be false for all of them
  // anyway, because their pages are not the one on display.
  for (std::size_t i = 0; i < controles.size(); ++i)
    EXPECT_EQ(controles[i]->isHidden(), !casos[i].visibleAlSalir) << casos[i].nombre;
  EXPECT_EQ(salidas, 1);
  EXPECT_FALSE(panel->isVisible());

  // Outside manager mode the screens are left as they are.
  cerrarVenta->show();
  Seleccionar(QStringLiteral("Utilerías"));
  EXPECT_FALSE(cerrarVenta->isHidden());
  EXPECT_EQ(salidas, 1);

  // The cut's grid is locked as the mode ends (the settings entry then
  // prepares a new sale, whose reset of the cut page unlocks it again).
  rejillaCorte->setEnabled(true);
  v.ventana->Gerente().AbrirModoGerente();
  // Called directly instead of through a menu entry, so that no navigation step runs after it and
  // changes the grid again.
  v.ventana->Gerente().SalirModoGerenteEnPantallas();
  EXPECT_FALSE(rejillaCorte->isEnabled());
}

TEST_F(Menu, ARegisterWithoutSeriesOrFolioLetsOnlyTheLogOutThrough) {
  v.ventana->Gerente().AbrirModoGerente();
  // Replaces the fixture's check, which reports a valid register, so that the guard refuses
  // everything except the log-out.
  menu().CajaVentaValida = [] { return false; };
  AbrirMenu();
  QFile::remove(v.carpeta.Archivo(QLatin1String(kLogOperaciones)));
  Seleccionar(QStringLiteral("Inicio"));
  // The refused entry must not stay selected, or choosing it again would be no change of selection
  // and would do nothing.
  EXPECT_TRUE(Arbol()->selectedItems().isEmpty());
  EXPECT_TRUE(menu().isVisible());
  // A refused entry stops before any navigation work, so manager mode, which a normal entry would
  // end, is still on.
  EXPECT_TRUE(v.sesion.ModoGerenteActivo);
  EXPECT_TRUE(v.LogOperaciones().isEmpty());

  // A case-different "cerrar sesión" would be obeyed as log-out, but the
  // guard lets only the exact text through.
  Elemento(QStringLiteral("Cerrar Sesión"))->setText(0, QStringLiteral("cerrar sesión"));
  Seleccionar(QStringLiteral("cerrar sesión"));
  EXPECT_EQ(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->currentWidget(), inicio);

  // The entry is now found under its changed text, since the search is exact.
  Elemento(QStringLiteral("cerrar sesión"))->setText(0, QStringLiteral("Cerrar Sesión"));
  Seleccionar(QStringLiteral("Cerrar Sesión"));
  EXPECT_EQ(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->currentWidget(),
            v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")));
  // The log-out passes the guard and then ends manager mode too, like any other navigation.
  EXPECT_FALSE(v.sesion.ModoGerenteActivo);
}

struct FilaUsuario {
  int activo;
  int cierreNormal;
};

// Reads the first row stored for the user; the name must match the stored spelling, so callers
// pass "cajero" and not the text typed at the login.
FilaUsuario Fila(bd::Conexion& conexion, const char* usuario) {
  bd::Sentencia consulta =
      conexion.Preparar("SELECT Activo, CierreNormal FROM IdsConfiguracion WHERE Usuario = :PU");
  consulta.Enlazar("PU", QLatin1String(usuario));
  EXPECT_TRUE(consulta.Siguiente());
  return {consulta.Entero("Activo"), consulta.Entero("CierreNormal")};
}

TEST_F(Menu, LoggingOutClosesTheSessionAndReturnsToAnOpenLoginPage) {
  // The same company number as the order inserted below. That single unsent order is what makes
  // the log-out store "1" as the pending sales.
  v.sesion.IdEmpresaActual = 7;
  v.Bd().Ejecutar(
      "INSERT INTO IdsPedidos (IdEstatus, Enviado, Pendiente, IdEmpresa) VALUES ('2', 0, '0', 7)");
  QComboBox* cajas =
      Controles(v.ventana->findChild<ui::PantallaConfiguracion*>(QStringLiteral("tbitemConfPrincipal")))
          .cbNumeroCaja;
  // Two registers to start with, so that the empty list after the log-out is a real change.
  cajas->addItems({QStringLiteral("CAJA 1"), QStringLiteral("CAJA 2")});
  QLabel* vendedor = v.ventana->findChild<QLabel*>(QStringLiteral("lblNombreVendedorToolBar"));
  vendedor->setText(QStringLiteral("Cajero"));
  QStringList pasos;
  // The first callback runs before the second, and the recorded steps check both the order and
  // that each runs just once.
  menu().RegistrarCierreSesion(
      [&] {
        pasos << "preparar";
        return ui::PasoCierreSesion{};
      },
      [&] { pasos << "limpiar"; });
  Controles(v.ventana->Gerente().recfondoModoGerente).edtClave->setText(QStringLiteral("clave"));

  AbrirMenu();
  QTreeWidgetItem* salir = Elemento(QStringLiteral("Cerrar Sesión"));
  // A real click has to go to the tree's viewport, which is what receives its mouse events and
  // whose coordinates visualItemRect() uses. The drawer must be open for the entry to be on
  // screen.
  QTest::mouseClick(Arbol()->viewport(), Qt::LeftButton, {}, Arbol()->visualItemRect(salir).center());

  const FilaUsuario fila = Fila(v.Bd(), "cajero");
  EXPECT_EQ(fila.activo, 0);
  EXPECT_EQ(fila.cierreNormal, 1);
  EXPECT_TRUE(v.LogOperaciones().contains(QStringLiteral("-Se cerró la sesión del usuario\r\n")));
  EXPECT_EQ(configuracion::Leer(configuracion::kVentasPendientes), QStringLiteral("1"));
  EXPECT_EQ(pasos, (QStringList{QStringLiteral("preparar"), QStringLiteral("limpiar")}));

  ui::PaginaLogin* login = v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
  EXPECT_EQ(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->currentWidget(), login);
  for (QWidget* w :
       {static_cast<QWidget*>(Controles(login).EditUsuario), static_cast<QWidget*>(Controles(login).EditPass),
        static_cast<QWidget*>(Controles(login).EditLicencia),
        static_cast<QWidget*>(Controles(login).spdbtnIngresarSistema)})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  // The password is wiped while the user name stays as it was typed, blanks included.
  EXPECT_TRUE(Controles(login).EditPass->text().isEmpty());
  EXPECT_EQ(Controles(login).EditUsuario->text(), QStringLiteral(" Cajero "));
  EXPECT_FALSE(v.ventana->findChild<QFrame*>(QStringLiteral("trectToolbar"))->isVisible());
  EXPECT_FALSE(v.ventana->findChild<QWidget*>(QStringLiteral("lytElementosToolBar"))->isVisible());
  EXPECT_FALSE(v.ventana->findChild<QLabel*>(QStringLiteral("imgEmpresaLogo"))->isVisible());
  EXPECT_FALSE(menu().isVisible());
  EXPECT_EQ(Arbol()->topLevelItemCount(), 0);
  EXPECT_EQ(cajas->count(), 0);
  EXPECT_TRUE(vendedor->text().isEmpty());
  EXPECT_TRUE(Controles(v.ventana->Gerente().recfondoModoGerente).edtClave->text().isEmpty());
  EXPECT_TRUE(v.avisos->mensajes.isEmpty());

  // The drawer has lost its button.
  AbrirMenu();
  EXPECT_FALSE(menu().isVisible());
}

TEST_F(Menu, LoggingOutWithoutAUserWritesNothing) {
  // A row with Activo at 1 that must still read 1 after the log-out.
  v.Bd().Ejecutar("INSERT INTO IdsConfiguracion (Usuario, Activo, CierreNormal) VALUES ('', 1, 0)");
  v.Bd().Ejecutar(
      "INSERT INTO IdsPedidos (IdEstatus, Enviado, Pendiente, IdEmpresa) VALUES ('2', 0, '0', 0)");
  // A name made only of blanks counts as no user: the login page still comes up, but the database
  // row, the settings file and the log stay untouched.
  Controles(v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
      .EditUsuario->setText(QStringLiteral("  "));
  // Taken before the log-out, so the comparison covers the whole file and not just the pending
  // sales value.
  const QString configuracionAntes = v.carpeta.Leer(QStringLiteral("Configuracion.ini"));
  QFile::remove(v.carpeta.Archivo(QLatin1String(kLogOperaciones)));

  Seleccionar(QStringLiteral("Cerrar Sesión"));
  EXPECT_EQ(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->currentWidget(),
            v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")));
  EXPECT_EQ(Fila(v.Bd(), "").activo, 1);
  EXPECT_EQ(v.carpeta.Leer(QStringLiteral("Configuracion.ini")), configuracionAntes);
  EXPECT_TRUE(v.LogOperaciones().isEmpty());
}

TEST_F(Menu, TheCashCutConfirmButtonFollowsThePermission) {
  // The program's own cash-cut page.
  auto* pagina = qobject_cast<ui::tbItemCorteCaja*>(v.ventana->WidgetPagina(ui::Pagina::CorteCaja));
  ASSERT_NE(pagina, nullptr);
  QWidget* confirmar = pagina->findChild<QWidget*>(QStringLiteral("trectbtnConfirmaCorteDeCaja"));
  ASSERT_NE(confirmar, nullptr);
  // The page has to be the current one, because isVisible() on the button is true only when its
  // parents are showing as well.
  v.ventana->MostrarPagina(ui::Pagina::CorteCaja);
  confirmar->show();
  const QString corte = QStringLiteral("tbItemCorteCaja");

  // Both a missing permission and a refused one return false, so the button is what tells them
  // apart: with no row it is left alone, with a 0 it is hidden.
  EXPECT_FALSE(pagina->ValidarPermisoCorteCaja());
  EXPECT_TRUE(confirmar->isVisible());  // no row: left as it was

  AgregarPermisoOperacion(v.Bd(), 70, QStringLiteral("Corte"), {}, 0, corte);
  EXPECT_FALSE(pagina->ValidarPermisoCorteCaja());
  EXPECT_FALSE(confirmar->isVisible());

  // The button was hidden by the refusal just before, so a granted permission has to show it again
  // and not merely leave it.
  AgregarPermisoOperacion(v.Bd(), 70, QStringLiteral("Corte"), {}, 1, corte);
  EXPECT_TRUE(pagina->ValidarPermisoCorteCaja());
  EXPECT_TRUE(confirmar->isVisible());
}

}  // namespace
