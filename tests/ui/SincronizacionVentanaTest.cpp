/*
 * Drives the terminal's main window with a temporary program folder, to check what the operator
 * sees around a synchronisation. Each test builds its own Ventana, which writes the settings,
 * assembles the terminal and shows it, then acts on the window directly or through its controls
 * and reads widgets found by object name. Notices go to a recorder instead of a dialog, so a test
 * can also require that none was raised. The login test is the one that needs a back office, a
 * fake one whose address goes into the settings before the window exists.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "ControlesPantallas.h"
#include "app/Terminal.h"
#include "backoffice/soap/Transporte.h"
#include "core/Logs.h"
#include "core/SelectorArchivo.h"
#include "core/Sincronizar.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/ControladorLogin.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/TfrmLumeqPOS.h"
#include "core/ui/UtileriasBaseDatos.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"
#include "sync/DescargaCompleta.h"

using namespace zarvo;
using zarvo::pruebas::AvisosGrabador;
using zarvo::pruebas::CarpetaProgramaTemporal;

namespace {

// Member order matters: destruction runs backwards, so the window goes first, while the store, the
// session and the folder it was built on still exist.
struct Ventana {
  // wsdl: the back office's address in the settings, when given.
  explicit Ventana(const QString& wsdl = {}) {
    QMap<QString, QString> claves{{QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/')}};
    if (!wsdl.isEmpty()) claves.insert(QStringLiteral("WSDL"), wsdl);
    carpeta.EscribirConfiguracion(claves);
    auto grabador = std::make_unique<AvisosGrabador>();
    // Taken before the move, which leaves `grabador` empty; the pointer doesn't own the recorder
    // and is good only while the terminal keeps it.
    avisos = grabador.get();
    ventana = app::ArmarTerminal(sesion, almacen, std::move(grabador));
    ventana->show();
  }
  CarpetaProgramaTemporal carpeta;
  Sesion sesion;
  AlmacenLocal almacen{sesion};
  AvisosGrabador* avisos = nullptr;
  std::unique_ptr<ui::TfrmLumeqPOS> ventana;
};

// Answers as if the user had closed the file dialog without choosing, so no test stops at a real
// one.
class SinSelector : public SelectorArchivo {
 public:
  std::optional<QString> ElegirArchivo(const QString&, const QString&) override { return std::nullopt; }
};

}  // namespace

TEST(SincronizacionVentana, TheCounterShowsThePositionAndHidesWithoutRows) {
  Ventana v;
  ui::PanelDescarga* panel = v.ventana->findChild<ui::PanelDescarga*>(QStringLiteral("rectFondoSincRapida"));
  v.ventana->MostrarPanelSincronizacion();
  EXPECT_TRUE(panel->isVisible());
  // A value other than zero first, so that the 0 expected below proves a reset and not just the
  // bar's initial state.
  Controles(panel).ProgressBar1->setValue(40);
  v.ventana->MostrarConteoSincEntidades(0, QStringLiteral("Zonas"), 0);
  EXPECT_EQ(Controles(panel).ProgressBar1->value(), 0);
  EXPECT_FALSE(Controles(panel).lblContadorActualizacion->isVisible());
  // Position first, total last: 3 and 5 read "3/5", while the zero total above hides the label.
  v.ventana->MostrarConteoSincEntidades(3, QStringLiteral("Zonas"), 5);
  EXPECT_TRUE(Controles(panel).lblContadorActualizacion->isVisible());
  EXPECT_EQ(Controles(panel).lblContadorActualizacion->text(), QStringLiteral("Sincronizando 3/5 Zonas"));
  v.ventana->OcultarPanelSincronizacion();
  EXPECT_FALSE(panel->isVisible());
  // With the panel away the layer must let the mouse through, or it would take the clicks meant
  // for the page below.
  EXPECT_TRUE(v.ventana->CapaFlotante()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The first login's download on the login's worker with its own
// connection, reporting to the window's panel through the main thread.
TEST(SincronizacionVentana, AFirstLoginDownloadOnAWorkerReportsToThePanel) {
  backoffice::soap::IniciarTransporte();
  // Declared before the window, so it outlives it.
  pruebas::BackofficeFalso backoffice;
  backoffice.Iniciar();
  Ventana v(backoffice.UrlBase());
  ASSERT_TRUE(v.ventana->almacen().Abierta());
  ui::PanelDescarga* panel = v.ventana->findChild<ui::PanelDescarga*>(QStringLiteral("rectFondoSincRapida"));

  // The real download, run by the login's hook so that the panel can be read
  // as the download left it, before the login puts the panel away.
  sync::ResultadoDescarga resultado;
  QString titulo, contador;
  // -1 is no count the download could leave, so a hook that never ran fails the checks below.
  int maximo = -1, valor = -1;
  v.ventana->login().UsarDescarga([&](bd::Conexion& conexion, const sync::ParametrosDescarga& parametros,
                                      sync::PantallaSincronizacion& pantalla, bool completa) {
    resultado = sync::ActualizaBaseCompletaSinAviso(conexion, parametros, pantalla, completa);
    // The hook runs on the login's worker, and widgets may be read only on the main thread; the
    // block fills the locals there before the result is returned.
    Sincronizar([&] {
      titulo = Controles(panel).lblMensajeSinc->text();
      contador = Controles(panel).lblContadorActualizacion->text();
      maximo = Controles(panel).ProgressBar1->maximum();
      valor = Controles(panel).ProgressBar1->value();
    });
    return resultado;
  });
  auto* pagina = v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
  Controles(pagina).EditUsuario->setText(QStringLiteral("cajero1"));
  Controles(pagina).EditPass->setText(QStringLiteral("secreto1"));
  Controles(pagina).EditLicencia->setText(QStringLiteral("demo"));
  // Set before the click, so that the signal can't be missed.
  QSignalSpy fin(&v.ventana->login(), &ui::ControladorLogin::InicioSesionTerminado);
  Controles(pagina).spdbtnIngresarSistema->click();
  // The wait keeps the main thread's event loop running, which the worker needs for its reports to
  // the panel; it gives up after 60 seconds.
  ASSERT_TRUE(fin.wait(60000));

  ASSERT_TRUE(resultado.Exito) << resultado.Mensaje.toStdString();
  EXPECT_TRUE(v.ventana->login().UltimoResultado().Exitoso);
  // The last step: the seller's operation permissions, counted with their status element.
  EXPECT_EQ(titulo, QStringLiteral("Sincronizando Permisos Operacion"));
  EXPECT_EQ(contador, QStringLiteral("Sincronizando 4/4 Permisos Operacion"));
  EXPECT_EQ(maximo, 4);
  EXPECT_EQ(valor, 4);
  EXPECT_TRUE(v.avisos->mensajes.isEmpty());
  EXPECT_EQ(configuracion::Leer(configuracion::kControlBloqueo), QStringLiteral("0"));
  bd::Sentencia articulos =
      v.ventana->almacen().DatosLumeqsysVR().Preparar("SELECT COUNT(*) AS n FROM IdsArticulos");
  // Even a COUNT has to be stepped to its single row before the column is read.
  articulos.Siguiente();
  EXPECT_EQ(articulos.Entero("n"), 11);
}

TEST(SincronizacionVentana, WhileTheOutsideLockIsHeldAGuardedActionOnlyShowsTheNotice) {
  Ventana v;
  SinSelector selector;
  auto* utilerias =
      new ui::UtileriasBaseDatos(v.ventana->almacen(), v.sesion, v.ventana->avisos(), selector,
                                 v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1")));
  v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->addWidget(utilerias);
  // The page must be the current one: on a hidden page the button couldn't be clicked like a user
  // would, and the invisible status box checked below would prove nothing.
  v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->setCurrentWidget(utilerias);
  utilerias->VerificarSeEstaSincronizando = [&] { return v.ventana->VerificarSeEstaSincronizando(); };
  bool claveSolicitada = false;
  // The assignment both records the request and returns true, so a password asked for would be
  // accepted: only the lock can hold the action back.
  utilerias->ClaveGerenteAceptada = [&] { return claveSolicitada = true; };
  // Written once the window is already up, so the lock appears as if set from outside while the
  // terminal runs.
  v.carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), v.carpeta.Ruta() + QLatin1Char('/')},
                                   {QStringLiteral("TimerBloqueo"), QStringLiteral("1")}});

  QTest::mouseClick(utilerias->findChild<QPushButton*>(QStringLiteral("spdbtnValidarEstatusBD")),
                    Qt::LeftButton);
  EXPECT_TRUE(v.ventana->findChild<QFrame*>(QStringLiteral("rectProcesoDeSincronizacionAutomaticoIniciado"))
                  ->isVisible());
  EXPECT_FALSE(claveSolicitada);
  EXPECT_FALSE(utilerias->recFondoEstatusBD()->isVisible());
  // A null QString equals an empty one, so this asks only that nothing was logged.
  EXPECT_EQ(v.carpeta.Leer(QLatin1String(kLogOperaciones)), QString());
  EXPECT_TRUE(v.avisos->mensajes.isEmpty());
}
