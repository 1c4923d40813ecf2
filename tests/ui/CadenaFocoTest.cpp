/*
 * Checks how keyboard focus moves: Tab rings, Enter on edits and buttons, and the way an open
 * modal panel holds the focus and returns it. A table of panels runs against the real main window,
 * each row opening its panel, walking its ring and trying its button, while a second fixture
 * builds a small window to check the chain's rules in detail. Results are read as the object name
 * of the focused widget, so those names link the expected lists to the controls. Focus needs an
 * active window, so both setups wait for activation before a test goes on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "RecorridoFoco.h"
#include "VentanaPrueba.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/PaginaLogin.h"

using namespace zarvo;
using zarvo::pruebas::NombreFoco;
using zarvo::pruebas::Tab;
using zarvo::ui::CadenaFoco;

namespace {

// The main window shown and active, counting the login requests.
struct VentanaActiva : pruebas::Ventana {
  VentanaActiva() {
    // Each emission adds one, so a test can tell one login request from two. The lambda keeps this
    // object's address, so the struct has to stay where it was built.
    QObject::connect(ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")),
                     &ui::PaginaLogin::IngresarSolicitado, [this] { ++ingresos; });
    ventana->show();
    // The result is stored because a fatal gtest assertion cannot be used in a constructor; each
    // test asserts it right after building the window.
    activa = QTest::qWaitForWindowActive(ventana.get());
  }
  template <typename T = QWidget>
  T* Control(const char* nombre) {
    // The search covers the whole widget tree and needs both the name and the type to match. It
    // gives null otherwise, and callers use the result directly, so the name must exist.
    return ventana->findChild<T*>(QLatin1String(nombre));
  }
  int ingresos = 0;
  bool activa = false;
};

// One row of the panel table. The ring must hold at least one name, since the test starts from its
// first entry, and the effect is a text so that a login count and a notice's visibility can be
// compared in the same way.
struct CasoPanel {
  const char* caso;
  std::function<void(VentanaActiva&)> preparar;  // opens the panel, ready for its button
  std::vector<const char*> anillo;               // Tab order, from the first control
  const char* boton;
  std::function<QString(VentanaActiva&)> efecto;  // what the button's action changes
  const char* detras;                             // behind a modal panel; none for a page
};

// gtest finds this overload by argument lookup and prints the case name in failures instead of the
// raw bytes of the struct.
void PrintTo(const CasoPanel& c, std::ostream* os) { *os << c.caso; }

// The order matters: the setting is 1 while the window checks, which leaves the notice open, and
// already 0 when its button is pressed, so that the press can close it.
void AbrirAvisoQueSeVaACerrar(VentanaActiva& v) {
  v.carpeta.EscribirConfiguracion({{"TimerBloqueo", "1"}});
  v.ventana->VerificarSeEstaSincronizando();
  v.carpeta.EscribirConfiguracion({{"TimerBloqueo", "0"}});
}

QString Ingresos(VentanaActiva& v) { return QString::number(v.ingresos); }
// A widget counts as visible only if its ancestors are too, so "aviso" means the notice is up in
// the shown window.
QString Aviso(VentanaActiva& v) {
  return v.ventana->findChild<QFrame*>(QStringLiteral("rectProcesoDeSincronizacionAutomaticoIniciado"))
                 ->isVisible()
             ? QStringLiteral("aviso")
             : QStringLiteral("sin aviso");
}

// The second and third rows disable or hide one edit, and the ring shrinks from four controls to
// three without changing the button or its effect. Only the notice names a control behind it,
// because a login page is not modal.
const CasoPanel kPaneles[] = {
    {"login",
     [](VentanaActiva&) {},
     {"EditUsuario", "EditPass", "EditLicencia", "spdbtnIngresarSistema"},
     "spdbtnIngresarSistema",
     Ingresos,
     nullptr},
    {"login, password disabled",
     [](VentanaActiva& v) { v.Control("EditPass")->setEnabled(false); },
     {"EditUsuario", "EditLicencia", "spdbtnIngresarSistema"},
     "spdbtnIngresarSistema",
     Ingresos,
     nullptr},
    {"login, account key hidden",
     [](VentanaActiva& v) { v.Control("EditLicencia")->hide(); },
     {"EditUsuario", "EditPass", "spdbtnIngresarSistema"},
     "spdbtnIngresarSistema",
     Ingresos,
     nullptr},
    {"synchronisation notice",
     AbrirAvisoQueSeVaACerrar,
     {"spdbtnVerificarSincTerminada"},
     "spdbtnVerificarSincTerminada",
     Aviso,
     "EditUsuario"},
};

}  // namespace

// One case per panel, each in a window of its own.
class CadenaFocoPanel : public ::testing::TestWithParam<CasoPanel> {};

TEST_P(CadenaFocoPanel, TabGoesRoundThePanelAndEnterDoesWhatAClickDoes) {
  const CasoPanel& caso = GetParam();
  const auto& anillo = caso.anillo;
  VentanaActiva v;
  ASSERT_TRUE(v.activa);
  caso.preparar(v);
  // The panel has to be prepared first: a hidden or disabled control cannot take the focus, and
  // the walk needs a known starting point.
  v.Control(anillo[0])->setFocus();
  pruebas::RecorrerAnillo(anillo);

  // A focus request with the mouse reason stands for a click on the page behind. The notice's ring
  // has a single button, so the focus is expected to be on it both before and after.
  if (caso.detras) {
    v.Control(caso.detras)->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(NombreFoco(), anillo[0]) << "the focus left the open panel";
  }

  // This goes last because the button's action may close the panel, as it does for the notice, and
  // the checks above need it open.
  pruebas::EnterComoClic(v, caso);
}

INSTANTIATE_TEST_SUITE_P(CadenaFocoPaneles, CadenaFocoPanel, ::testing::ValuesIn(kPaneles),
                         [](const ::testing::TestParamInfo<CasoPanel>& info) {
                           // gtest accepts only letters, digits and underscores in these names, so
                           // spaces and commas are dropped: "login, password disabled" at index 1
                           // becomes "loginpassworddisabled_1". The index keeps names distinct
                           // even if two captions reduce to the same letters.
                           std::string nombre;
                           for (const char c : std::string(info.param.caso))
                             if (std::isalnum(static_cast<unsigned char>(c))) nombre += c;
                           return nombre + "_" + std::to_string(info.index);
                         });

TEST(CadenaFocoPaneles, EnterInALoginEditStillStartsTheLoginOnce) {
  VentanaActiva v;
  ASSERT_TRUE(v.activa);
  for (const char* edicion : {"EditUsuario", "EditPass", "EditLicencia"}) {
    v.Control(edicion)->setFocus();
    // The key goes to whatever holds the focus, not to the named edit, so the route from focus to
    // login is tested as a user would take it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  // Three edits with one request each give 3; an Enter handled both by the edit and by the chain
  // would count twice.
  EXPECT_EQ(v.ingresos, 3);
  EXPECT_EQ(NombreFoco(), QStringLiteral("EditLicencia"));
}

TEST(CadenaFocoPaneles, TheNoticeTakesTheFocusAndGivesItBackWhenItCloses) {
  VentanaActiva v;
  ASSERT_TRUE(v.activa);
  // This focus is set before the notice opens, since it is the place the notice must return to at
  // the end.
  v.Control("EditPass")->setFocus();
  AbrirAvisoQueSeVaACerrar(v);
  EXPECT_EQ(NombreFoco(), QStringLiteral("spdbtnVerificarSincTerminada"));
  // The look belongs to the frame around the button, not to the button: its "relleno" property
  // turns dark with the focus and goes back when the notice closes.
  auto* marco = v.Control("recVerificarSincTerminada");
  EXPECT_EQ(marco->property("relleno").toString(), QStringLiteral("moradoOscuro"));

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Aviso(v), QStringLiteral("sin aviso"));
  EXPECT_EQ(NombreFoco(), QStringLiteral("EditPass"));
  EXPECT_EQ(marco->property("relleno").toString(), QStringLiteral("morado"));
}

// The rules every panel gets, on a small window of its own: a page with two
// edits under a modal panel.
class CadenaFocoReglas : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* columna = new QVBoxLayout(&ventana_);
    pagina_ = new QWidget(&ventana_);
    auto* filas = new QVBoxLayout(pagina_);
    afuera1_ = Nombrar(new QLineEdit(pagina_), "afuera1");
    afuera2_ = Nombrar(new QLineEdit(pagina_), "afuera2");
    filas->addWidget(afuera1_);
    filas->addWidget(afuera2_);
    columna->addWidget(pagina_);
    // A child of the window and not of the page, so it lies outside both rings and gives a click
    // somewhere to go.
    libre_ = Nombrar(new QLineEdit(&ventana_), "libre");
    columna->addWidget(libre_);
    (new CadenaFoco(pagina_, CadenaFoco::Tipo::Pantalla))->Control(afuera1_).Control(afuera2_);

    panel_ = new QFrame(&ventana_);
    auto* controles = new QVBoxLayout(panel_);
    combo_ = Nombrar(new QComboBox(panel_), "combo");
    clave_ = Nombrar(new QLineEdit(panel_), "clave");
    marca_ = Nombrar(new QCheckBox(panel_), "marca");
    rectAceptar_ = Nombrar(new QFrame(panel_), "rectAceptar");
    aceptar_ = Nombrar(new QPushButton(QStringLiteral("Aceptar"), rectAceptar_), "aceptar");
    rectCancelar_ = Nombrar(new QFrame(panel_), "rectCancelar");
    cancelar_ = Nombrar(new QPushButton(QStringLiteral("Cancelar"), rectCancelar_), "cancelar");
    // The frames go into the layout, not the buttons, so hiding a frame also takes its button out
    // of sight; one test relies on that.
    for (QWidget* w : std::initializer_list<QWidget*>{combo_, clave_, marca_, rectAceptar_, rectCancelar_})
      controles->addWidget(w);
    (new QVBoxLayout(rectAceptar_))->addWidget(aceptar_);
    (new QVBoxLayout(rectCancelar_))->addWidget(cancelar_);
    QObject::connect(aceptar_, &QPushButton::clicked, [this] { ++aceptados_; });
    QObject::connect(cancelar_, &QPushButton::clicked, [this] { panel_->hide(); });
    columna->addWidget(panel_);
    // Registration order is Tab order: combo, clave, marca, aceptar, cancelar. Only the edit
    // brings its own Enter action, and each button comes with the frame that shows its colour.
    cadena_ = new CadenaFoco(panel_);
    cadena_->Control(combo_)
        .Control(clave_, [this] { aceptar_->click(); })
        .Control(marca_)
        .Boton(aceptar_, rectAceptar_)
        .Boton(cancelar_, rectCancelar_, CadenaFoco::Color::Rosa);
    // Hidden before the window appears, so that a test's first show is a real opening and finds
    // the focus already on the page.
    panel_->hide();

    ventana_.show();
    // A fatal failure here makes gtest skip the test body, so no test runs on an inactive window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana_));
    afuera1_->setFocus();
  }

  // Returns the pointer it was given, with its own type, so a widget can be created, named and
  // stored in one expression.
  template <typename T>
  static T* Nombrar(T* w, const char* nombre) {
    w->setObjectName(QLatin1String(nombre));
    return w;
  }
  static QString Relleno(QWidget* w) { return w->property("relleno").toString(); }

  // The window owns its child widgets through Qt's parent links; the pointers below own nothing
  // and dangle if a test deletes the panel.
  QWidget ventana_;
  QWidget* pagina_ = nullptr;
  QLineEdit* afuera1_ = nullptr;
  QLineEdit* afuera2_ = nullptr;
  QLineEdit* libre_ = nullptr;  // in no chain
  QFrame* panel_ = nullptr;
  QComboBox* combo_ = nullptr;
  QLineEdit* clave_ = nullptr;
  QCheckBox* marca_ = nullptr;
  QFrame* rectAceptar_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QFrame* rectCancelar_ = nullptr;
  QPushButton* cancelar_ = nullptr;
  CadenaFoco* cadena_ = nullptr;
  int aceptados_ = 0;
};

TEST_F(CadenaFocoReglas, AnOpenPanelKeepsTheFocusAndGivesItBackWhereItWas) {
  panel_->show();
  EXPECT_EQ(NombreFoco(), QStringLiteral("combo"));
  afuera2_->setFocus(Qt::MouseFocusReason);  // a click behind the panel
  EXPECT_EQ(NombreFoco(), QStringLiteral("combo"));
  // Moving inside the panel is allowed and changes the place that a refused request falls back to:
  // clave now, where it was combo before.
  clave_->setFocus();
  afuera2_->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(NombreFoco(), QStringLiteral("clave"));

  // The click and the Tab towards afuera2 were refused and not remembered, so the focus returns to
  // where it was before the opening.
  panel_->hide();
  EXPECT_EQ(NombreFoco(), QStringLiteral("afuera1"));
}

TEST_F(CadenaFocoReglas, AFocusAskedForInCodeWhileThePanelIsOpenIsGivenWhenItCloses) {
  panel_->show();
  // Without an argument the reason is Qt::OtherFocusReason, which marks a request from code. It is
  // held back while the panel is open but, unlike a click, it replaces the place to return to.
  afuera2_->setFocus();
  EXPECT_EQ(NombreFoco(), QStringLiteral("combo"));
  Tab();
  Tab();
  Tab();
  Tab();
  ASSERT_EQ(NombreFoco(), QStringLiteral("cancelar"));
  QTest::keyClick(cancelar_, Qt::Key_Return);  // the cancel button closes the panel
  EXPECT_FALSE(panel_->isVisible());
  EXPECT_EQ(NombreFoco(), QStringLiteral("afuera2"));
}

TEST_F(CadenaFocoReglas, OnlyTheFocusedButtonShowsTheFocusedLookInItsColour) {
  panel_->show();
  marca_->setFocus();
  // From marca the first Tab darkens only the accept frame, the second moves the dark shade to
  // cancel, and the third wraps to combo and leaves both frames at rest.
  Tab();
  EXPECT_EQ(Relleno(rectAceptar_), QStringLiteral("moradoOscuro"));
  EXPECT_EQ(Relleno(rectCancelar_), QStringLiteral("rosa"));
  Tab();
  EXPECT_EQ(Relleno(rectAceptar_), QStringLiteral("morado"));
  EXPECT_EQ(Relleno(rectCancelar_), QStringLiteral("rosaOscuro"));
  Tab();
  EXPECT_EQ(NombreFoco(), QStringLiteral("combo"));
  EXPECT_EQ(Relleno(rectCancelar_), QStringLiteral("rosa"));
}

TEST_F(CadenaFocoReglas, EnterDoesWhatTheRegistrationSays) {
  panel_->show();
  int retornos = 0;
  QObject::connect(afuera1_, &QLineEdit::returnPressed, [&] { ++retornos; });
  clave_->setFocus();
  QTest::keyClick(clave_, Qt::Key_Return);  // the edit's Enter accepts
  aceptar_->setFocus();
  QTest::keyClick(aceptar_, Qt::Key_Enter, Qt::KeypadModifier);
  // The last argument marks the press as auto-repeat. It is built by hand because QTest::keyClick
  // sends a fresh press.
  QKeyEvent repetida(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
  QApplication::sendEvent(aceptar_, &repetida);  // a held key clicks once
  // One accept came from the edit and one from the keypad's Enter; counting the repeated press
  // would make 3.
  EXPECT_EQ(aceptados_, 2);
  EXPECT_EQ(NombreFoco(), QStringLiteral("aceptar"));

  panel_->hide();
  ASSERT_EQ(NombreFoco(), QStringLiteral("afuera1"));
  QTest::keyClick(afuera1_, Qt::Key_Return);  // unregistered Enter reaches the edit
  EXPECT_EQ(retornos, 1);
  EXPECT_EQ(aceptados_, 2);
}

TEST_F(CadenaFocoReglas, InicioChoosesWhereThePanelOpensAndWhereTabComesRound) {
  // The function is asked again later, since the box is ticked only further down. The cast gives
  // both branches one type, as the compiler does not look for a common base of two pointer types.
  cadena_->Inicio([this] { return marca_->isChecked() ? static_cast<QWidget*>(marca_) : clave_; });
  panel_->show();
  EXPECT_EQ(NombreFoco(), QStringLiteral("clave"));
  Tab(false);
  EXPECT_EQ(NombreFoco(), QStringLiteral("combo"));
  Tab(false);
  EXPECT_EQ(NombreFoco(), QStringLiteral("cancelar"));
  // Forward from the last control leads to the chosen start, clave, although combo was registered
  // first.
  Tab();
  EXPECT_EQ(NombreFoco(), QStringLiteral("clave"));

  marca_->setChecked(true);
  rectCancelar_->hide();  // a hidden layout takes its button out of the ring
  aceptar_->setFocus();
  Tab();
  EXPECT_EQ(NombreFoco(), QStringLiteral("marca"));
}

TEST_F(CadenaFocoReglas, APageKeepsTabInsideButLetsAClickLeave) {
  afuera2_->setFocus();
  Tab();
  EXPECT_EQ(NombreFoco(), QStringLiteral("afuera1"));
  Tab(false);
  EXPECT_EQ(NombreFoco(), QStringLiteral("afuera2"));
  // The same mouse reason that an open modal panel refuses is accepted here, since a page only
  // rules where Tab goes.
  libre_->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(NombreFoco(), QStringLiteral("libre"));
}

// The window's own button (the menu's) sits in the page's ring before its
// first control, both ways; Enter on it clicks it; hidden, disabled or not
// available yet, the ring closes over it.
TEST_F(CadenaFocoReglas, TheWindowsButtonSitsInThePagesRingBeforeItsFirstControl) {
  auto* menu = Nombrar(new QPushButton(QStringLiteral("menu"), &ventana_), "menu");
  ventana_.layout()->addWidget(menu);
  int clics = 0;
  QObject::connect(menu, &QPushButton::clicked, [&clics] { ++clics; });
  bool disponible = true;
  CadenaFoco::ControlDeVentana(menu, [&disponible] { return disponible; });
  // A widget added to the layout of a visible window is shown through a queued call, so the events
  // must run before Tab can reach it.
  QCoreApplication::processEvents();
  afuera2_->setFocus();
  for (const char* siguiente : {"menu", "afuera1", "afuera2", "menu"}) {
    Tab();
    EXPECT_EQ(NombreFoco(), QLatin1String(siguiente));
  }
  QTest::keyClick(menu, Qt::Key_Return);
  EXPECT_EQ(clics, 1);
  for (const char* anterior : {"afuera2", "afuera1", "menu", "afuera2"}) {
    Tab(false);
    EXPECT_EQ(NombreFoco(), QLatin1String(anterior));
  }
  // Each function takes the button out of the ring on true and puts it back on false; the last one
  // inverts the flag because it holds availability.
  for (const auto& fuera : std::initializer_list<std::function<void(bool)>>{
           [menu](bool si) { menu->setHidden(si); }, [menu](bool si) { menu->setDisabled(si); },
           [&disponible](bool si) { disponible = !si; }}) {
    fuera(true);
    afuera2_->setFocus();
    Tab();
    EXPECT_EQ(NombreFoco(), QStringLiteral("afuera1"));
    Tab(false);
    EXPECT_EQ(NombreFoco(), QStringLiteral("afuera2"));
    // Undone before the next pass, so each pass tests a single cause.
    fuera(false);
  }
  // An open panel keeps its own ring.
  panel_->show();
  // Three Tabs from marca go through aceptar and cancelar to combo, so the window's button is not
  // among them.
  marca_->setFocus();
  Tab();
  Tab();
  Tab();
  EXPECT_EQ(NombreFoco(), QStringLiteral("combo"));
}

TEST_F(CadenaFocoReglas, APanelDeletedWithTheFocusOnItsButtonLeavesTheRestWorking) {
  panel_->show();
  aceptar_->setFocus();
  // This also destroys the panel's controls and detaches it from the window, which will not delete
  // it again. From here only the page's widgets may be used.
  delete panel_;
  afuera1_->setFocus();
  Tab();
  EXPECT_EQ(NombreFoco(), QStringLiteral("afuera2"));
}
