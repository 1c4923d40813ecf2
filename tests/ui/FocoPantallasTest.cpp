/*
 * Works the window's screens and panels by keyboard: Tab has to go round a known list of controls
 * without leaving an open panel, and Enter on a button has to do what a click does. A table of
 * cases says how to open a panel, its Tab order, which button to press and how to read the effect
 * as text; one parameterized test runs the cases, each in a new window. The window starts offline,
 * and the notices expected when mail is sent depend on that. Two separate tests cover Escape in
 * the manager key boxes and Enter in the mail recipient.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ControlesPantallas.h"
#include "RecorridoFoco.h"
#include "TiendaPrueba.h"
#include "VentanaPrueba.h"
#include "core/Logs.h"
#include "core/ui/ControladorLogin.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/PantallaUtilerias.h"
#include "core/ui/UtileriasBaseDatos.h"
#include "support/DireccionSinServidor.h"

using namespace zarvo;
using zarvo::pruebas::NombreFoco;

namespace {

// The window shown and active, "ana" logged in, the toolbar out; offline,
// at an address that can be used but where nothing answers.
struct VentanaActiva : pruebas::Ventana {
  // The order matters: the store is seeded and the printer list replaced before
  // CargarConfiguracion runs, so the settings screen is filled from known data and not from the
  // printers of the machine.
  VentanaActiva() : pruebas::Ventana({{QStringLiteral("WSDL"), pruebas::UrlSinServidor()}}) {
    pruebas::SembrarTienda(ventana->almacen().DatosLumeqsysVR());
    Controles(ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
        .EditUsuario->setText(QStringLiteral("ana"));
    ventana->findChild<ui::PantallaConfiguracion*>(QStringLiteral("tbitemConfPrincipal"))->ListarImpresoras =
        [] { return QStringList{QStringLiteral("Impresora A")}; };
    ventana->findChild<ui::PantallaConfiguracion*>(QStringLiteral("tbitemConfPrincipal"))
        ->CargarConfiguracion();
    u = ventana->findChild<ui::PantallaUtilerias*>(QStringLiteral("tbItemUtilerias"));
    u->HayConexion = [] { return false; };
    ventana->findChild<QFrame*>(QStringLiteral("trectToolbar"))->show();
    ventana->findChild<QWidget*>(QStringLiteral("lytElementosToolBar"))->show();
    ventana->show();
    // Keyboard focus needs an active window. The result is kept for the test to assert, because
    // gtest's ASSERT macros can't be used in a constructor.
    activa = QTest::qWaitForWindowActive(ventana.get());
  }
  // Finds a control by object name, read as UTF-8 because one of the names in the table has an ñ.
  // A missing control is reported here by its name, but the null is still returned to the caller.
  template <typename T = QWidget>
  T* Control(const char* nombre) {
    T* control = ventana->findChild<T*>(QString::fromUtf8(nombre));
    EXPECT_NE(control, nullptr) << nombre;
    return control;
  }
  void Pagina(QWidget* pagina) {
    ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->setCurrentWidget(pagina);
  }
  // Opens the mail dialog with a complete account and a valid recipient.
  void AbrirDialogo() {
    Pagina(u);
    u->ObtenerCuentaEnvio = [](const QString&, const QString&) {
      return std::optional(backoffice::DatosEnvioCorreos{QStringLiteral("localhost"), QStringLiteral("25"),
                                                         QStringLiteral("envios@tienda.test"),
                                                         QStringLiteral("x"), QStringLiteral("True")});
    };
    // The connection is on just long enough to open the dialog. It is turned off again below, so a
    // later send meets the missing connection.
    u->HayConexion = [] { return true; };
    EscribirLogOperaciones(QStringLiteral("a log to mail"));
    QTest::mouseClick(Controles(u).spdbtnEnviarLogs, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return u->RecFondoEnvioCorreos()->isVisible(); }, 60000));
    Controles(u).edtDestinatario->setText(QStringLiteral("soporte@ejemplo.test"));
    u->HayConexion = [] { return false; };
  }
  bool activa = false;
  ui::PantallaUtilerias* u = nullptr;
};

QString Mensajes(VentanaActiva& v) { return v.avisos->mensajes.join('|'); }
// The login page's error notice, which the utilities screen also uses.
QString AvisoError(VentanaActiva& v) {
  // A hidden notice reads as "oculto" whatever text its label still holds, so an old message
  // doesn't pass for one on show.
  ui::AvisoErrorLogin* aviso = v.ventana->login().recFondoMensajeLogin2();
  return aviso->isVisible() ? Controles(aviso).lblMsgLogin2->text() : QStringLiteral("oculto");
}
// Makes a reader for a case's efecto. The lambda keeps the pointer and not a copy of the name, so
// panel has to be a string literal or live as long as the lambda.
std::function<QString(VentanaActiva&)> Visible(const char* panel) {
  return [panel](VentanaActiva& v) {
    return v.Control(panel)->isVisible() ? QStringLiteral("visible") : QStringLiteral("oculto");
  };
}

// An empty anillo skips the Tab walk and with it the check on detras; a null boton skips the Enter
// check, and its efecto is then null too.
struct CasoPanel {
  const char* caso;
  std::function<void(VentanaActiva&)> preparar;  // opens the panel, ready for its button
  std::vector<const char*> anillo;               // Tab order, from the first control; empty: walked above
  const char* boton;
  std::function<QString(VentanaActiva&)> efecto;  // what the button's action changes
  const char* detras;                             // behind a modal panel; none for a page
};

// gtest finds this by argument-dependent lookup and prints a case by its name instead of its raw
// bytes, so it has to stay in the namespace of CasoPanel.
void PrintTo(const CasoPanel& c, std::ostream* os) { *os << c.caso; }

// Rows may share a screen or panel and differ in the button; a later one leaves its ring empty, as
// an earlier one walks it. A row's position is part of its test's name, so inserting a row renames
// those after it.
const CasoPanel kPaneles[] = {
    {"settings screen",
     [](VentanaActiva& v) {
       v.Pagina(v.ventana->findChild<ui::PantallaConfiguracion*>(QStringLiteral("tbitemConfPrincipal")));
     },
     {"cbAlmacenSucursal",
      "cbNumeroCaja",
      "cmbCajaDevoluciones",
      "edtSerieDevConfig",
      "edtFolioDevolucionesConfig",
      "edtUrlBascula",
      "spdbtnBascula",
      "cbMetodosPagoSel",
      "spdbtnAgregarMetodoPagoLista",
      "lstbxMetodosPago",
      "spdbtneliminarRegistroMetodoPagoConf",
      "chbxTicketConf",
      "chbxRemisionConf",
      "cbTicketImpresora",
      "cbTipoFuenteTicket",
      "edtTamañoFuenteTicket",
      "spdbtnSeleccionarImagenRemision",
      "edtLinea1",
      "edtLinea2",
      "edtLinea3",
      "edtLinea4",
      "edtLinea5",
      "edtLinea6",
      "edtLinea7",
      "memObservacionesRemisionConf",
      "chbxIncluirDetallesVentaCc",
      "edtURLServicioWeb",
      "chbxSincronizarVenta",
      "spdbtnSincronizarConfig",
      "spdbtnGuardarConfiguracionDentro"},
     "spdbtnGuardarConfiguracionDentro",
     [](VentanaActiva& v) {
       return Controles(
                  v.ventana->findChild<ui::PantallaConfiguracion*>(QStringLiteral("tbitemConfPrincipal")))
           .lblMensajeObligatoriosConfig->text();
     },
     nullptr},
    {"settings screen, remove a form of payment",
     [](VentanaActiva& v) {
       v.Pagina(v.ventana->findChild<ui::PantallaConfiguracion*>(QStringLiteral("tbitemConfPrincipal")));
     },
     {},
     "spdbtneliminarRegistroMetodoPagoConf",
     Mensajes,
     nullptr},
    {"utilities screen",
     [](VentanaActiva& v) { v.Pagina(v.u); },
     {"spdbtnModoGerenteUtilerias", "edtUbicacionBDLocal", "spdbtnValidarEstatusBD", "spdbtnGenerarBackBD",
      "spdbtnEnviarLogs"},
     "spdbtnEnviarLogs",
     AvisoError,
     nullptr},
    {"error notice",
     [](VentanaActiva& v) {
       v.Pagina(v.u);
       QTest::mouseClick(Controles(v.u).spdbtnEnviarLogs, Qt::LeftButton);
     },
     {"spdbtAcptarMensajeLogin2"},
     "spdbtAcptarMensajeLogin2",
     AvisoError,
     "spdbtnEnviarLogs"},
    {"manager key",
     [](VentanaActiva& v) {
       v.Pagina(v.u);
       QTest::mouseClick(v.Control<QPushButton>("spdbtnModoGerenteUtilerias"), Qt::LeftButton);
     },
     {"edtClaveGerenteDevolucion", "btnAceptarClaveGerenteDev", "btnCancelarClaveGerenteDev"},
     "btnCancelarClaveGerenteDev",
     Visible("recfondoModoGerente"),
     "spdbtnEnviarLogs"},
    {"manager key, accept",
     [](VentanaActiva& v) {
       v.Pagina(v.u);
       // No key is typed before accepting, and the effect is read from the error label instead of
       // the panel's visibility.
       QTest::mouseClick(v.Control<QPushButton>("spdbtnModoGerenteUtilerias"), Qt::LeftButton);
     },
     {},
     "btnAceptarClaveGerenteDev",
     [](VentanaActiva& v) { return v.Control<QLabel>("lblErrorClaveGerenteDevolucion")->text(); },
     nullptr},
    {"sale manager key",
     [](VentanaActiva& v) { v.ventana->Gerente().MostrarModalClaveVenta({}); },
     {"edtClaveGerente", "spdbtnAceptarClaveGerente", "spdbtnCancelarClaveGerente"},
     "spdbtnCancelarClaveGerente",
     Visible("trectModoGerente"),
     "imgAyuda"},
    {"download panel",
     [](VentanaActiva& v) { v.ventana->MostrarModal(v.ventana->login().rectFondoSincRapida()); },
     {"spdbtnIniciarSincronizacionRapida", "spdbtnCancelarSincronizacionRapida"},
     nullptr,
     nullptr,
     "imgAyuda"},
    {"side menu",
     [](VentanaActiva& v) { v.ventana->Menu().MostrarMenu(); },
     {"treViewMenu"},
     nullptr,
     nullptr,
     "imgAyuda"},
    {"mail dialog",
     [](VentanaActiva& v) { v.AbrirDialogo(); },
     {"edtDestinatario", "btnEnviarCorreo", "btnCerrarModalEnvioCorreos"},
     "btnCerrarModalEnvioCorreos",
     Visible("RecFondoEnvioCorreos"),
     "imgAyuda"},
    {"mail dialog, send",
     [](VentanaActiva& v) { v.AbrirDialogo(); },
     {},
     "btnEnviarCorreo",
     AvisoError,
     "imgAyuda"},
    {"notice of active users",
     [](VentanaActiva& v) {
       v.Pagina(v.u);
       // The connection and the active users are set before the click: with both, asking to send
       // the logs brings up the notice of active users instead of the mail dialog.
       v.u->HayConexion = [] { return true; };
       v.ventana->almacen().DatosLumeqsysVR().Ejecutar("UPDATE IdsConfiguracion SET Activo = 1");
       QTest::mouseClick(Controles(v.u).spdbtnEnviarLogs, Qt::LeftButton);
     },
     {"lstUsuariosActivos", "spdbtnAceptarUsuariosActivos"},
     "spdbtnAceptarUsuariosActivos",
     Visible("rectFondoUsuariosActivos"),
     "imgAyuda"},
    {"store status",
     [](VentanaActiva& v) {
       v.Pagina(v.u);
       v.u->MostrarEstatusBD();
     },
     {"spdbtnCerrarEstatusBD"},
     "spdbtnCerrarEstatusBD",
     Visible("recFondoEstatusBD"),
     "spdbtnEnviarLogs"},
};

// One case per screen or panel, each in a window of its own.
class FocoPantalla : public ::testing::TestWithParam<CasoPanel> {};

TEST_P(FocoPantalla, TabGoesRoundTheScreenOrPanelAndEnterDoesWhatAClickDoes) {
  const CasoPanel& caso = GetParam();
  const auto& anillo = caso.anillo;
  const size_t n = anillo.size();
  VentanaActiva v;
  ASSERT_TRUE(v.activa);
  caso.preparar(v);
  if (n > 0) {
    v.Control(anillo[0])->setFocus();
    ASSERT_EQ(NombreFoco().toStdString(), anillo[0]);
    pruebas::RecorrerAnillo(anillo);
    if (caso.detras) {
      // Gives the focus to a control behind the panel, as a click there would; it has to end up on
      // the panel's first control.
      v.Control(caso.detras)->setFocus(Qt::MouseFocusReason);
      EXPECT_EQ(NombreFoco().toStdString(), anillo[0]) << "the focus left the open panel";
    }
  }

  // Comes after the walk because the button may close the panel, and its ring would then be gone.
  // Rows without a ring reach this straight from preparar.
  if (caso.boton) pruebas::EnterComoClic(v, caso);
}

INSTANTIATE_TEST_SUITE_P(FocoPantallas, FocoPantalla, ::testing::ValuesIn(kPaneles),
                         [](const ::testing::TestParamInfo<CasoPanel>& info) {
                           // A gtest name may hold letters, digits and underscores, so spaces and
                           // commas are dropped: "manager key, accept" becomes managerkeyaccept_5.
                           // The index keeps names unique, and the cast is needed because isalnum
                           // is undefined for negative char values.
                           std::string nombre;
                           for (const char c : std::string(info.param.caso))
                             if (std::isalnum(static_cast<unsigned char>(c))) nombre += c;
                           return nombre + "_" + std::to_string(info.index);
                         });

// Escape is "Cancelar" in the manager key boxes, wherever the focus is in
// them: the box closes.
TEST(FocoPantallas, EscapeCancelsTheManagerKeyBoxes) {
  const struct {
    const char* caso;
    std::function<void(VentanaActiva&)> abrir;
    const char* panel;
  } casos[] = {
      {"the screens' key",
       [](VentanaActiva& v) {
         v.Pagina(v.u);
         QTest::mouseClick(v.Control<QPushButton>("spdbtnModoGerenteUtilerias"), Qt::LeftButton);
       },
       "recfondoModoGerente"},
      {"the sale's key", [](VentanaActiva& v) { v.ventana->Gerente().MostrarModalClaveVenta({}); },
       "trectModoGerente"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    VentanaActiva v;
    ASSERT_TRUE(v.activa);
    c.abrir(v);
    QWidget* panel = v.Control(c.panel);
    ASSERT_TRUE(panel->isVisible());
    // The box has to take the focus as it opens, since the keys below go to whatever control has
    // it.
    ASSERT_TRUE(panel->isAncestorOf(QApplication::focusWidget()));
    // Leaves a key half typed, so Escape has to close the box and not merely clear the field.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
  }
}

TEST(FocoPantallas, EnterInTheRecipientSendsOnlyWhenEnviarIsEnabled) {
  VentanaActiva v;
  ASSERT_TRUE(v.activa);
  v.AbrirDialogo();
  QLineEdit* destinatario = Controles(v.u).edtDestinatario;
  destinatario->setFocus();
  // The domain has no dot, so the address doesn't count as complete and Enter does nothing: the
  // notice stays hidden.
  destinatario->setText(QStringLiteral("soporte@ejemplo"));
  QTest::keyClick(destinatario, Qt::Key_Return);
  EXPECT_EQ(AvisoError(v), QStringLiteral("oculto"));
  destinatario->setText(QStringLiteral("soporte@ejemplo.test"));
  QTest::keyClick(destinatario, Qt::Key_Return);
  // With the full address Enter does send, and the attempt stops at the connection that
  // AbrirDialogo turned off. The notice is therefore the proof that sending was tried.
  EXPECT_EQ(AvisoError(v), QStringLiteral("Favor de verificar su conexión a internet."));
}

}  // namespace
