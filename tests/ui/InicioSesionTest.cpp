// The login through the main window, against the fake back office on
// loopback and a store in the test's own folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <optional>
#include <stdexcept>

#include "ControlesPantallas.h"
#include "app/Terminal.h"
#include "backoffice/TransporteFalso.h"
#include "backoffice/soap/Transporte.h"
#include "core/modules/LNEmpresas.h"
#include "core/modules/VerificadorClave.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "core/ui/ControladorLogin.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/TfrmLumeqPOS.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/DireccionSinServidor.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;
using zarvo::pruebas::AvisosGrabador;
using zarvo::pruebas::BackofficeFalso;
using zarvo::pruebas::CarpetaProgramaTemporal;
using Guion = BackofficeFalso::Guion;

namespace {

// The notice of a login refused with no server to reach. It appears in the login's own message
// panel, not among the recorded notices.
const QString kSinConexion = QStringLiteral("Favor de verificar su conexión a internet.");
// Shown among the recorded notices when the host was reached but a check got no usable answer and
// the offline login was not possible either.
const QString kServiciosNoDisponibles =
    QStringLiteral("No fue posible conectarse a los servicios web. Favor de intentarlo más tarde");
// Replaces either of the two notices above when the user may sign in offline but the password
// typed does not match the stored verifier.
const QString kOtraClave = QStringLiteral(
    "La contraseña no coincide con la que esta terminal conoce de su último inicio de sesión en línea.");
// A back office whose database is out of reach.
const Guion kFallaServidor{
    Guion::Modo::Falla, 1,
    QStringLiteral("Timeout expired.  The timeout period elapsed prior to completion of "
                   "the operation or the server is not responding.")};

// Runs the real login from the page's button down to the store. A test calls Abrir first, because
// Bd(), Pagina() and Controlador() all go through the window it creates; then it seeds rows,
// scripts the back office's answers and calls Ingresar. What happened is read from four places:
// the store, the session, the recorded notices and the requests the back office received. The
// members are public because the case tables further down hold lambdas that change them from
// outside the class.
class Login : public ::testing::Test {
 public:
  // The server must be running before Abrir, which asks it for its address.
  void SetUp() override { backoffice.Iniciar(); }

  // The window with its store in the test's folder and WSDL at wsdl (the
  // fake back office by default), and any other settings given.
  void Abrir(QString wsdl = {}, QMap<QString, QString> ajustes = {}) {
    // An empty address means the fake back office, so a terminal with no address at all cannot be
    // set up through this method; the test of unusable addresses rewrites the settings file
    // instead.
    if (wsdl.isEmpty()) wsdl = backoffice.UrlBase();
    // These three replace any value the caller gave under the same key; other settings, such as
    // PlazoLlamadas, pass through untouched.
    ajustes.insert(QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/'));
    ajustes.insert(QStringLiteral("WSDL"), wsdl);
    // Starting from "1" gives meaning to the "0" that the failed download tests read afterwards:
    // the program must have written it.
    ajustes.insert(QStringLiteral("ControlBloqueo"), QStringLiteral("1"));
    carpeta.EscribirConfiguracion(ajustes);
    auto grabador = std::make_unique<AvisosGrabador>();
    // The plain pointer is taken before the recorder is moved away. It owns nothing and belongs to
    // the window just built, so each call of Abrir has to set it again.
    avisos = grabador.get();
    ventana = app::ArmarTerminal(sesion, almacen, std::move(grabador));
    ventana->show();
    // Puts a scripted download in place of the real one. It notes how it was called and then
    // succeeds, reports a failure or throws, as descargaCorrecta and descargaLanza say, so no
    // catalogue service is needed.
    Controlador().UsarDescarga([this](bd::Conexion& conexion, const sync::ParametrosDescarga&,
                                      sync::PantallaSincronizacion&, bool completa) {
      ++descargas;
      completaPedida = completa;
      // Recorded from inside the download, because the flag is down again by the time a test can
      // look at the session.
      enCursoDuranteDescarga = sesion.SincronizacionEnCurso.load();
      // What a download writes goes into the login's transaction.
      conexion.Ejecutar("INSERT INTO IdsEmpresa (IdEmpresa, Nombre) VALUES (1, 'Abarrotes La Esperanza')");
      // Thrown after the insert, so that the failed login has a company row to undo; the failure
      // cases then expect IdsEmpresa to be empty.
      if (descargaLanza) throw std::runtime_error("sin red");
      sync::ResultadoDescarga resultado;
      resultado.Exito = descargaCorrecta;
      resultado.ErrorDescargaCatalogo = !descargaCorrecta;
      return resultado;
    });
  }

  // The operation answers as scripted, or with cuerpo whole when not empty.
  void Programar(const QString& operacion, const Guion& guion, const QByteArray& cuerpo) {
    // A body given wins and guion is ignored. It is handed over whole at index 0, with nothing at
    // any later index.
    if (cuerpo.isEmpty())
      backoffice.Programar(operacion, guion);
    else
      backoffice.ProgramarCuerpo(operacion, {[cuerpo](qint64 i) { return i == 0 ? cuerpo : QByteArray(); }});
  }

  ui::ControladorLogin& Controlador() { return ventana->login(); }
  bd::Conexion& Bd() { return ventana->almacen().DatosLumeqsysVR(); }
  ui::PaginaLogin& Pagina() {
    return *ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
  }

  // Types the three values and presses "Ingresar"; returns when the login
  // has ended.
  void Ingresar(const QString& usuario, const QString& clave, const QString& licencia) {
    Controles(Pagina()).EditUsuario->setText(usuario);
    Controles(Pagina()).EditPass->setText(clave);
    Controles(Pagina()).EditLicencia->setText(licencia);
    // The spy has to exist before the click to catch the end of the login. The wait that follows
    // counts only signals emitted from then on, which relies on the login ending through the event
    // loop and not inside click(). A timeout ends this helper only: the calling test goes on to
    // its own checks.
    QSignalSpy fin(&Controlador(), &ui::ControladorLogin::InicioSesionTerminado);
    Controles(Pagina()).spdbtnIngresarSistema->click();
    ASSERT_TRUE(fin.wait(60000));
  }

  // Seeds a user as a normal sign-out leaves the row: Activo at 0, CierreNormal at 1 and a
  // verifier in place of the password. With ultimoLogin left out the user is known to the terminal
  // but may not sign in offline; the tests pass 1 for one who may.
  void AgregarUsuario(const QString& usuario, const QString& clave, const QString& licencia,
                      std::optional<int> ultimoLogin = std::nullopt, int idEmpresa = 1) {
    bd::Sentencia insercion = Bd().Preparar(
        "INSERT INTO IdsConfiguracion (Usuario, Password, Licencia, Activo, CierreNormal, UltimoLogin, "
        "IdEmpresa) "
        "VALUES (:PUsuario, :PPassword, :PLicencia, 0, 1, :PUltimoLogin, :PIdEmpresa)");
    insercion.Enlazar("PUsuario", usuario)
        .Enlazar("PPassword", GenerarVerificadorClave(clave))
        .Enlazar("PLicencia", licencia)
        .Enlazar("PIdEmpresa", idEmpresa);
    // The column must be a real NULL when no value is given, since that is how the login itself
    // leaves a user who has signed in online only once.
    if (ultimoLogin)
      insercion.Enlazar("PUltimoLogin", *ultimoLogin);
    else
      insercion.EnlazarNulo("PUltimoLogin");
    insercion.Ejecutar();
  }

  // cajero2, who has signed in here before and saved the settings: branch
  // "Matriz", sales register "Caja 1" of company 1 (global invoicing) with
  // series "A" and the folio given, and an access permission.
  void UsuarioConCajaGuardada(const QString& folio) {
    AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"), 1);
    // There is no WHERE, so every user present gets this branch and register. The number 3 ties
    // the rows together: it is the seller's IdInfoVendedor and IdUsuarioVendedor below, and the
    // IdUsuario of the permission.
    Bd().Ejecutar(
        "UPDATE IdsConfiguracion SET NumeroSucursal = 'Matriz', NumeroCaja = 'Caja 1', "
        "IdVendedorAsociado = 3");
    // The -1 stands for true here: the session is expected to report FacturacionGlobal as set
    // after the login.
    Bd().Ejecutar(
        "INSERT INTO IdsEmpresa (IdEmpresa, Nombre, FacturacionGlobal) VALUES (1, 'Abarrotes', -1)");
    // The folio is the one value the callers vary. With "8" the register is complete and the sale
    // screen opens; with an empty text the login stops at the settings screen.
    Bd().Preparar(
            "INSERT INTO idsInformacionVendedor (IdInfoVendedor, IdCaja, Caja, TipoCaja, UsaSerieFolio, "
            "IdUsuarioVendedor, PermisoCorte, PagoDefault, IdEmpresa, SerieVenta, FolioVenta) "
            "VALUES (3, 4, 'Caja 1', 1, '-1', '3', '0', '1', 1, 'A', :PFolio)")
        .Enlazar("PFolio", folio)
        .Ejecutar();
    Bd().Ejecutar("INSERT INTO IdsPermisosAcceso (IdUsuario, IdPermiso, Nombre) VALUES (3, 10, 'Ventas')");
  }

  // Adds one sale of company 1. With enviado at 0 it counts as not sent and blocks a change of
  // account key; with 1 it lets the change go on.
  void AgregarVenta(int enviado) {
    Bd().Preparar(
            "INSERT INTO IdsPedidos (Numero, IdEstatus, Enviado, Pendiente, IdEmpresa) "
            "VALUES (1, '2', :PEnviado, '0', 1)")
        .Enlazar("PEnviado", enviado)
        .Ejecutar();
  }

  // The query has to name its column n. A query without rows gives -1, which no COUNT can return,
  // so it is not mistaken for a count of zero.
  int Contar(QByteArrayView sql) {
    bd::Sentencia consulta = Bd().Preparar(sql);
    return consulta.Siguiente() ? consulta.Entero("n") : -1;
  }

  // The users' rows as text, to see that nothing was written.
  QString Usuarios() {
    // Tests take this text before a login and compare it afterwards. The order by ID keeps the two
    // comparable, and the columns include those a successful login changes, so a partial write
    // shows as well as an added row.
    bd::Sentencia consulta = Bd().Preparar(
        "SELECT Usuario, Password, Licencia, Activo, CierreNormal, UltimoLogin FROM IdsConfiguracion ORDER "
        "BY ID");
    QStringList filas;
    while (consulta.Siguiente())
      filas << QStringList{consulta.Texto("Usuario"),      consulta.Texto("Password"),
                           consulta.Texto("Licencia"),     consulta.Texto("Activo"),
                           consulta.Texto("CierreNormal"), consulta.Texto("UltimoLogin")}
                   .join(u'|');
    return filas.join(u'\n');
  }

  // Names come in the order of the requests, repeats included, so a test can check the sequence,
  // how often a service was called, or that nothing else was asked.
  QStringList Operaciones() const {
    QStringList nombres;
    for (const auto& p : backoffice.Peticiones()) nombres << p.operacion;
    return nombres;
  }

  // True only with all four controls enabled. A test that expects false therefore proves that at
  // least one is disabled, not that each of them is.
  bool IngresoHabilitado() {
    return Controles(Pagina()).EditUsuario->isEnabled() && Controles(Pagina()).EditPass->isEnabled() &&
           Controles(Pagina()).EditLicencia->isEnabled() &&
           Controles(Pagina()).spdbtnIngresarSistema->isEnabled();
  }

  // A service that never answers is given up on at once rather than at the
  // settings' deadline.
  void PlazoCorto() {
    // The scripted hang lasts 600000 ms, so 300 ms is enough to give up on it without slowing the
    // run. It needs the window, so it comes after Abrir, and before the login that is to use it.
    backoffice::soap::LimitesTransporte limites;
    limites.plazoLlamadasMs = 300;
    Controlador().UsarTransporte(backoffice::soap::NuevoTransporteHttp(limites));
  }

  // The login page is given back after a refusal or failure.
  void EsperarPaginaDevuelta() {
    // Refused logins of every kind end here: no success, the fields usable again for another try,
    // no progress panel left over, and the toolbar still out of reach.
    EXPECT_FALSE(Controlador().UltimoResultado().Exitoso);
    EXPECT_TRUE(IngresoHabilitado());
    EXPECT_FALSE(Controlador().rectFondoProgressDialog()->isVisible());
    EXPECT_FALSE(ventana->findChild<QFrame*>(QStringLiteral("trectToolbar"))->isVisible());
  }

  BackofficeFalso backoffice;
  CarpetaProgramaTemporal carpeta;
  Sesion sesion;
  // Built from the session, so it has to be declared after it.
  AlmacenLocal almacen{sesion};
  // Not owned, and valid only as long as the window it was handed to. A second Abrir points it to
  // a new recorder with an empty list.
  AvisosGrabador* avisos = nullptr;
  // Declared after the session, the store, the folder and the server, so it is destroyed before
  // them and can still use them while it shuts down.
  std::unique_ptr<ui::TfrmLumeqPOS> ventana;
  // These are atomic because the download writes them as part of the login's work, while the test
  // reads them from its own thread.
  std::atomic<int> descargas{0};
  std::atomic<bool> completaPedida{false};
  std::atomic<bool> enCursoDuranteDescarga{false};
  // Plain values: a test sets them before it presses the button, and the download only reads them.
  bool descargaCorrecta = true;
  bool descargaLanza = false;
};

TEST_F(Login, AReturningUserOnlineDownloadsNothing) {
  Abrir();
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("clave-anterior"), QStringLiteral("demo"));
  // The three decimals come back as the session's number format, "#,##0.000", which shows that the
  // stored company was loaded and not fetched.
  Bd().Ejecutar("INSERT INTO IdsEmpresa (IdEmpresa, Nombre, NumeroDecimales) VALUES (1, 'Abarrotes', 3)");

  Ingresar(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"));

  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_TRUE(Controlador().UltimoResultado().Exitoso);
  // Exactly two calls, the credentials and then the registers. The whole list is compared, so a
  // request for companies or permissions would fail the test.
  EXPECT_EQ(Operaciones(), (QStringList{QStringLiteral("ValidaCredencialesUsuario"),
                                        QStringLiteral("ObtenerCajasPorIdTipoSistema")}));
  EXPECT_EQ(descargas, 0);
  bd::Sentencia fila = Bd().Preparar("SELECT * FROM IdsConfiguracion WHERE Usuario = 'cajero2'");
  ASSERT_TRUE(fila.Siguiente());
  EXPECT_EQ(fila.Entero("Activo"), 1);
  EXPECT_EQ(fila.Entero("CierreNormal"), 0);
  // The row started with a NULL here. This second online login finds it already stored and sets it
  // to 1, which from now on allows the user to sign in offline.
  EXPECT_EQ(fila.Entero("UltimoLogin"), 1);
  // The password is kept as a verifier of the new one, never in the clear.
  EXPECT_NE(fila.Texto("Password"), QStringLiteral("secreto2"));
  EXPECT_TRUE(VerificarClave(QStringLiteral("secreto2"), fila.Texto("Password")));
  EXPECT_EQ(sesion.IdEmpresaActual, 1);
  EXPECT_EQ(sesion.FormatoNumero, QStringLiteral("#,##0.000"));
  EXPECT_FALSE(sesion.InicioSesionSinConexion);
  // After a success the page stays disabled, so no second login can be started from it.
  EXPECT_FALSE(IngresoHabilitado());
  EXPECT_FALSE(Controlador().rectFondoProgressDialog()->isVisible());
  // No branch saved yet: the settings screen, without the toolbar.
  EXPECT_EQ(Controlador().UltimoResultado().Pantalla, PantallaInicial::Configuracion);
  EXPECT_FALSE(ventana->findChild<QFrame*>(QStringLiteral("trectToolbar"))->isVisible());
}

TEST_F(Login, AReturningUserWithSavedSettingsStartsOnTheSaleScreen) {
  Abrir();
  UsuarioConCajaGuardada(QStringLiteral("8"));
  // A sale page registered with the shell.
  auto* venta = new QWidget;
  venta->setObjectName(QStringLiteral("tbitemMainPos"));
  ventana->AgregarPagina(ui::Pagina::Venta, venta);
  int menus = 0;
  // Counts how often the login asks for the menu buttons; exactly once is expected, as a second
  // call would mean the start-up steps ran twice.
  Controlador().Enganches().ObtenerGenerarBotonesMenu = [&] { ++menus; };

  // The capital matters: the stored user is "cajero2", so the name is found without regard to
  // case, while the result and the toolbar keep it as typed.
  Ingresar(QStringLiteral("Cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"));

  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Controlador().UltimoResultado().Pantalla, PantallaInicial::Venta);
  EXPECT_EQ(ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->currentWidget(), venta);
  // What the screens starting work are handed.
  const ResultadoInicioSesion& resultado = Controlador().UltimoResultado();
  EXPECT_EQ(resultado.Usuario, QStringLiteral("Cajero2"));
  EXPECT_EQ(resultado.LeyendaEmpresa, QStringLiteral("Abarrotes"));
  // Joined so that one check covers both parts: series "A" and folio "8" give "A/8".
  EXPECT_EQ(resultado.Serie + QLatin1Char('/') + resultado.Folio, QStringLiteral("A/8"));
  EXPECT_EQ(resultado.IdUsuarioVendedor, 3);
  EXPECT_FALSE(resultado.PermisoCambiarPrecio);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(sesion.CajaActual.IdCaja, 4);
  EXPECT_TRUE(sesion.EmpresaActual.FacturacionGlobal);
  EXPECT_TRUE(ventana->findChild<QFrame*>(QStringLiteral("trectToolbar"))->isVisible());
  EXPECT_TRUE(ventana->findChild<QWidget*>(QStringLiteral("lytElementosToolBar"))->isVisible());
  EXPECT_EQ(ventana->findChild<QLabel*>(QStringLiteral("lblNombreVendedorToolBar"))->text(),
            QStringLiteral("Cajero2"));
  EXPECT_FALSE(IngresoHabilitado());
}

// A register without its cash-sale folio: the settings screen with its
// check of required fields run, the list in a box too.
TEST_F(Login, AReturningUserWhoseRegisterLacksItsFolioIsToldWhatTheSettingsMiss) {
  Abrir();
  // Everything is saved except the folio, so the missing folio alone separates this login from the
  // one that reaches the sale screen.
  UsuarioConCajaGuardada(QStringLiteral(""));

  Ingresar(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"));

  EXPECT_EQ(Controlador().UltimoResultado().Pantalla, PantallaInicial::Configuracion);
  auto* configuracion = ventana->findChild<QWidget*>(QStringLiteral("tbitemConfPrincipal"));
  EXPECT_EQ(ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->currentWidget(),
            configuracion);
  // What the check lists depends on the store; that it ran shows in the list and the marks.
  const QString lista =
      configuracion->findChild<QLabel*>(QStringLiteral("lblMensajeObligatoriosConfig"))->text();
  EXPECT_TRUE(lista.startsWith(QStringLiteral("Los siguientes campos son obligatorios:")))
      << lista.toStdString();
  // The heading alone would pass the check above, so this one makes sure that at least one field
  // is named under it.
  EXPECT_NE(lista, QStringLiteral("Los siguientes campos son obligatorios:"));
  // A mark counts as shown when its style holds the red colour. One is enough, because which
  // fields are missing depends on the store.
  int rojas = 0;
  for (QLabel* marca :
       configuracion->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lblObligatorio"))))
    rojas += marca->styleSheet().contains(QStringLiteral("#FF0000")) ? 1 : 0;
  EXPECT_GT(rojas, 0);
  EXPECT_EQ(avisos->mensajes, QStringList{lista});
}

TEST_F(Login, StartUpLoadsNoStoredPasswordIntoTheSession) {
  Abrir();
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"), 1);
  // The first window has to go before the second opens on the same store. The second start then
  // finds a stored user, and only a verifier of the password, so the session has nothing to load
  // as the key for the web service.
  ventana.reset();
  Abrir();
  EXPECT_TRUE(sesion.ClaveServicioWeb.isEmpty());
}

TEST_F(Login, AUserNewToTheTerminalGetsRegistersCompaniesFormsOfPaymentAndPermissions) {
  Abrir();
  // Another user already in the store makes cajero2 new to the terminal but not its first user.
  // That is why the login fetches the user's own data and no full download runs.
  AgregarUsuario(QStringLiteral("gerente"), QStringLiteral("gerente1"), QStringLiteral("demo"));

  // Blanks and capitals in the user and the key are there to tell apart the three forms checked
  // below: as typed, trimmed, and trimmed in lower case.
  Ingresar(QStringLiteral("  CAJERO2 "), QStringLiteral("secreto2"), QStringLiteral(" Demo"));

  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();
  ASSERT_TRUE(Controlador().UltimoResultado().Exitoso);
  EXPECT_EQ(descargas, 0);
  // The security check gets the values exactly as typed, the other calls
  // trimmed with their capitals; the store and the session keep the user
  // lower-cased and trimmed.
  for (const auto& peticion : backoffice.Peticiones()) {
    const bool seguridad = peticion.operacion == QLatin1String("ValidaCredencialesUsuario");
    EXPECT_EQ(peticion.Parametro(QStringLiteral("usuario")),
              seguridad ? QStringLiteral("  CAJERO2 ") : QStringLiteral("CAJERO2"))
        << peticion.operacion.toStdString();
    EXPECT_EQ(peticion.Parametro(QStringLiteral("licencia")),
              seguridad ? QStringLiteral(" Demo") : QStringLiteral("Demo"));
  }
  EXPECT_EQ(sesion.UsuarioServicioWeb, QStringLiteral("cajero2"));
  EXPECT_EQ(sesion.CuentaServicioWeb, QStringLiteral("demo"));
  EXPECT_EQ(sesion.ClaveServicioWeb, QStringLiteral("secreto2"));
  bd::Sentencia usuario = Bd().Preparar("SELECT * FROM IdsConfiguracion WHERE Usuario = 'cajero2'");
  ASSERT_TRUE(usuario.Siguiente());
  EXPECT_EQ(usuario.Texto("Licencia"), QStringLiteral("demo"));
  // The same 3 is the register's IdUsuarioVendedor and the IdUsuario of the permissions counted
  // further down, which is how the user's row leads to both.
  EXPECT_EQ(usuario.Entero("IdVendedorAsociado"), 3);
  // Not usable offline until a login finds the row already there.
  EXPECT_TRUE(usuario.EsNulo("UltimoLogin"));

  // Every register of the answer, whatever its system; the next folio of
  // each document; names without apostrophes.
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM idsInformacionVendedor"), 3);
  bd::Sentencia caja = Bd().Preparar("SELECT * FROM idsInformacionVendedor WHERE IdCaja = 4");
  ASSERT_TRUE(caja.Siguiente());
  EXPECT_EQ(caja.Texto("Caja"), QStringLiteral("Caja OHiggins"));
  EXPECT_EQ(caja.Texto("Almacen"), QStringLiteral("Sucursal ODonnell"));
  EXPECT_EQ(caja.Texto("FolioVenta"), QStringLiteral("1"));
  EXPECT_EQ(caja.Texto("FolioVentaCredito"), QStringLiteral("10"));
  EXPECT_EQ(caja.Texto("FolioFactura"), QStringLiteral("42"));
  EXPECT_EQ(caja.Texto("UsaSerieFolio"), QStringLiteral("-1"));
  EXPECT_EQ(caja.Texto("IdUsuarioVendedor"), QStringLiteral("3"));
  EXPECT_EQ(caja.Entero("ParaVentaAgil"), 1);
  // Three registers of one company: fetched three times, stored once.
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsEmpresa WHERE IdEmpresa = 1"), 1);
  EXPECT_EQ(Operaciones().count(QStringLiteral("ObtenerEmpresa")), 3);
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM idsFormasPagoPorCaja WHERE IdCaja = 4"), 2);
  // Both forms of payment are stored, also the one withdrawn, which is marked with Baja at -1 and
  // not left out.
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM idsFormasPagoPorCaja WHERE IdCaja = 4 AND Baja = '-1'"), 1);
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsPermisosAcceso WHERE IdUsuario = 3"),
            6);  // Ventas with Inicio and Nueva Venta, Configuración, Sistema with Cerrar Sesión
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsPermisosAcceso WHERE IdUsuario = 3 AND Visible = 0"), 1);
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsPermisosOperacion WHERE IdUsuario = 3"), 1);
  // The new user has not saved the settings screen yet.
  EXPECT_EQ(Controlador().UltimoResultado().Pantalla, PantallaInicial::Configuracion);
}

TEST_F(Login, TheFirstUserGetsTheFullDownloadOnce) {
  Abrir();
  // The store has no users at this point, and that alone makes this the first login with its full
  // download.
  Ingresar(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"));

  ASSERT_TRUE(Controlador().UltimoResultado().Exitoso) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(descargas, 1);
  EXPECT_TRUE(completaPedida);
  EXPECT_TRUE(enCursoDuranteDescarga);
  EXPECT_FALSE(sesion.SincronizacionEnCurso);
  EXPECT_FALSE(Controlador().rectFondoSincRapida()->isVisible());
  // Registers, companies and permissions are not asked for one by one as they are for a later new
  // user; the full download takes the place of those calls.
  EXPECT_EQ(Operaciones(), (QStringList{QStringLiteral("ValidaCredencialesUsuario"),
                                        QStringLiteral("ObtenerCajasPorIdTipoSistema")}));
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsConfiguracion WHERE Usuario = 'cajero2'"), 1);
  // This is the row the scripted download inserted, so finding it here shows that its writes were
  // committed together with the login.
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsEmpresa"), 1);
  bd::Sentencia control = Bd().Preparar("SELECT * FROM IdsControl");
  ASSERT_TRUE(control.Siguiente());
  EXPECT_EQ(control.Texto("Descripcion"), QStringLiteral("UltimaFechaHoraSincronizacion"));
  // The download leaves one control row, with Valor at 0 and the time of the synchronisation as
  // text. The time itself cannot be foreseen, so only its format is checked.
  EXPECT_EQ(control.Entero("Valor"), 0);
  EXPECT_TRUE(
      QDateTime::fromString(control.Texto("ValorFechaSincronizacion"), QStringLiteral("dd/MM/yyyy HH:mm:ss"))
          .isValid());
  EXPECT_FALSE(control.Siguiente());
}

// One way in which setting up a new user fails, and the notice expected from it.
struct DescargaFallida {
  const char* caso;
  bool primerUsuario;  // otherwise a second user, new to the terminal
  // Receives the fixture itself, so a case can change the scripted download or an answer of the
  // back office. It runs after Abrir, when both are ready.
  std::function<void(Login&)> preparar;
  QString mensaje;  // empty: none
};
// GoogleTest finds this function through the type's namespace and prints the case by its name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const DescargaFallida& c, std::ostream* os) { *os << c.caso; }

class LoginDescargaFallida : public Login, public ::testing::WithParamInterface<DescargaFallida> {};

TEST_P(LoginDescargaFallida, LeavesNoUserRowAndTheNextLoginTriesAgain) {
  const DescargaFallida& caso = GetParam();
  Abrir();
  // With gerente stored, cajero2 goes through the separate calls for a new user; without, through
  // the full download. The two ways must undo their work alike.
  if (!caso.primerUsuario)
    AgregarUsuario(QStringLiteral("gerente"), QStringLiteral("gerente1"), QStringLiteral("demo"));
  caso.preparar(*this);
  // Taken after the seeding and before the login, so that gerente's row is part of what must stay
  // unchanged.
  const QString usuarios = Usuarios();

  Ingresar(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"));

  EsperarPaginaDevuelta();
  EXPECT_EQ(Usuarios(), usuarios);
  // None of these tables was seeded, so a single row left in one of them would come from the
  // failed login.
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsControl"), 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsEmpresa"), 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM idsInformacionVendedor"), 0);
  EXPECT_EQ(sesion.IdEmpresaActual, 0);
  EXPECT_TRUE(sesion.ErrorDescargaCatalogo);
  EXPECT_FALSE(sesion.SincronizacionEnCurso);
  EXPECT_EQ(configuracion::Leer(configuracion::kControlBloqueo), QStringLiteral("0"));
  // A download that only reports failure adds no notice of its own, while the other causes must
  // show theirs. Looking for the text in the list allows for further notices beside it.
  if (caso.mensaje.isEmpty())
    EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();
  else
    EXPECT_TRUE(avisos->mensajes.contains(caso.mensaje)) << avisos->mensajes.join(u'\n').toStdString();

  // Once the cause is gone, the same user is set up from the start.
  backoffice.Limpiar();
  // Both switches are put back whatever the case changed, so the second login runs under normal
  // conditions.
  descargaCorrecta = true;
  descargaLanza = false;
  Ingresar(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"));
  EXPECT_TRUE(Controlador().UltimoResultado().Exitoso) << avisos->mensajes.join(u'\n').toStdString();
  // One row, not two: the failed attempt left nothing that the second could duplicate.
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsConfiguracion WHERE Usuario = 'cajero2'"), 1);
}

// The last argument turns caso into the test's name, so each must be unique in its table and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, LoginDescargaFallida,
    ::testing::Values(
        DescargaFallida{"FullDownloadFails", true, [](Login& l) { l.descargaCorrecta = false; }, {}},
        DescargaFallida{"FullDownloadThrows", true, [](Login& l) { l.descargaLanza = true; },
                        QStringLiteral("runtime_error Error : sin red")},
        DescargaFallida{"RegistersRefused", false,
                        [](Login& l) {
                          // Only the mode is given, with no message from the service, so the text
                          // expected below is the program's own.
                          l.backoffice.Programar(QStringLiteral("ObtenerCajasPorIdUsuarioVendedor"),
                                                 {Guion::Modo::EstadoDistinto});
                        },
                        QStringLiteral("El usuario no cuenta con caja asignada")},
        DescargaFallida{"CompanyRefused", false,
                        [](Login& l) {
                          // Companies are asked for once the registers are known, so this refusal
                          // comes with registers already in hand; the test still expects none of
                          // them stored. Here the service's own message is shown.
                          l.backoffice.Programar(
                              QStringLiteral("ObtenerEmpresa"),
                              {Guion::Modo::EstadoDistinto, 3, QStringLiteral("Empresa inactiva")});
                        },
                        QStringLiteral("Empresa inactiva")},
        DescargaFallida{"OperationPermissionsRefused", false,
                        [](Login& l) {
                          // Refused permissions end the login and undo it, unlike refused forms of
                          // payment, which the last test shows to be tolerated.
                          l.backoffice.Programar(
                              QStringLiteral("ObtenerPermisosOperacionApp"),
                              {Guion::Modo::EstadoDistinto, 2, QStringLiteral("Sin permisos")});
                        },
                        QStringLiteral("Sin permisos")}),
    [](const auto& info) { return std::string(info.param.caso); });

// A company insert that fails is shown with its statement and run once
// more: a second failure ends the login with its error, one alone does not.
TEST_F(Login, AFailedCompanyInsertIsShownAndRunOnceMore) {
  Abrir();
  AgregarUsuario(QStringLiteral("gerente"), QStringLiteral("gerente1"), QStringLiteral("demo"));
  // Each insert into IdsEmpresa fails while the count is above zero.
  Bd().Ejecutar("CREATE TABLE FallasEmpresa (n INTEGER)");
  // Two failures are needed to end a login: the first insert takes the count from 2 to 1 and the
  // repeat from 1 to 0, both failing.
  Bd().Ejecutar("INSERT INTO FallasEmpresa VALUES (2)");
  // FAIL is essential: SQLite keeps what the statement had already changed, so the count goes down
  // although the insert fails. With ABORT the count would be restored and every repeat would fail
  // again.
  Bd().Ejecutar(
      "CREATE TRIGGER FallaEmpresa BEFORE INSERT ON IdsEmpresa WHEN (SELECT n FROM FallasEmpresa) > 0 "
      "BEGIN UPDATE FallasEmpresa SET n = n - 1; SELECT RAISE(FAIL, 'empresa ocupada'); END");
  const QString sentencia = QLatin1String(kSentenciaAgregarEmpresa);
  const QString usuarios = Usuarios();

  Ingresar(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"));
  EsperarPaginaDevuelta();
  // Only two notices: the statement after the first failure, then the error of the second. The
  // statement is not shown again for the repeat.
  ASSERT_EQ(avisos->mensajes.size(), 2) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(avisos->mensajes[0], sentencia);
  EXPECT_TRUE(avisos->mensajes[1].contains(QStringLiteral("empresa ocupada")))
      << avisos->mensajes[1].toStdString();
  EXPECT_EQ(Usuarios(), usuarios);

  // Set outright, whatever the refused login did to the count. The first insert now fails and
  // brings it to 0, and the repeat goes through.
  Bd().Ejecutar("UPDATE FallasEmpresa SET n = 1");
  avisos->mensajes.clear();
  Ingresar(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"));
  ASSERT_TRUE(Controlador().UltimoResultado().Exitoso) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(avisos->mensajes, QStringList{sentencia});
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsEmpresa WHERE IdEmpresa = 1"), 1);
}

TEST_F(Login, AUserWhoseRegistersAreAllOfAnotherSystemIsRefusedAsNew) {
  Abrir();
  AgregarUsuario(QStringLiteral("gerente"), QStringLiteral("gerente1"), QStringLiteral("demo"));
  const QString usuarios = Usuarios();

  // cajero3's only register belongs to another kind of system.
  Ingresar(QStringLiteral("cajero3"), QStringLiteral("secreto3"), QStringLiteral("demo"));

  EsperarPaginaDevuelta();
  // The text is shorter than the one for a user already stored, which adds the name of the system,
  // so it also shows which of the two checks refused the login.
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("El usuario no cuenta con caja asignada")});
  EXPECT_EQ(Usuarios(), usuarios);
}

TEST_F(Login, OfflineAUserConfirmedOnlineSignsInWithTheStoredAccountKey) {
  // No server listens at this address, so the login has to decide from the store alone. The row
  // below allows it because its UltimoLogin is 1.
  Abrir(pruebas::UrlSinServidor());
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"), 1);

  // Another account key typed offline empties nothing: the stored one is used.
  Ingresar(QStringLiteral("Cajero2"), QStringLiteral(" secreto2 "), QStringLiteral("otra"));

  ASSERT_TRUE(Controlador().UltimoResultado().Exitoso) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_TRUE(sesion.InicioSesionSinConexion);
  // The key typed was "otra". The field is rewritten with the stored key, so the page shows the
  // account that is really in use.
  EXPECT_EQ(Controles(Pagina()).EditLicencia->text(), QStringLiteral("demo"));
  EXPECT_EQ(sesion.CuentaServicioWeb, QStringLiteral("demo"));
  // The row is still there under its old key: offline, a different key must not count as a change
  // of account, which would empty the store.
  EXPECT_EQ(
      Contar("SELECT COUNT(*) AS n FROM IdsConfiguracion WHERE Usuario = 'cajero2' AND Licencia = 'demo'"),
      1);
  EXPECT_FALSE(Controlador().recFondoMensajeLogin2()->isVisible());
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();
}

// A login refused with no server to reach. The notice is about the connection unless the case
// gives another.
struct RechazoSinConexion {
  const char* caso;
  QString usuario, clave;
  QString aviso = kSinConexion;
};
void PrintTo(const RechazoSinConexion& c, std::ostream* os) { *os << c.caso; }

class LoginSinConexion : public Login, public ::testing::WithParamInterface<RechazoSinConexion> {};

TEST_P(LoginSinConexion, IsRefusedWithTheNoticeAndWritesNothing) {
  Abrir(pruebas::UrlSinServidor());
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"), 1);
  // Only its first login was online: not usable offline yet.
  AgregarUsuario(QStringLiteral("gerente"), QStringLiteral("gerente1"), QStringLiteral("demo"));
  const QString usuarios = Usuarios();

  Ingresar(GetParam().usuario, GetParam().clave, QStringLiteral("demo"));

  EsperarPaginaDevuelta();
  EXPECT_FALSE(sesion.InicioSesionSinConexion);
  EXPECT_TRUE(Controlador().recFondoMensajeLogin2()->isVisible());
  EXPECT_EQ(ventana->findChild<QLabel*>(QStringLiteral("lblMsgLogin2"))->text(), GetParam().aviso);
  // The reason goes to the login's own panel, which has to be accepted, so nothing may appear
  // among the recorded notices as well.
  EXPECT_TRUE(avisos->mensajes.isEmpty());
  EXPECT_EQ(Usuarios(), usuarios);

  ventana->findChild<QPushButton*>(QStringLiteral("spdbtAcptarMensajeLogin2"))->click();
  EXPECT_FALSE(Controlador().recFondoMensajeLogin2()->isVisible());
}

// The four cases differ in what the store knows: a user who may sign in offline with a wrong
// password, one without a second online login, one without a row, and a name with a leading blank.
// Blanks around the password are forgiven offline, but those in the user are not, so " cajero2" is
// refused despite the right password.
INSTANTIATE_TEST_SUITE_P(
    Casos, LoginSinConexion,
    ::testing::Values(RechazoSinConexion{"WrongPassword", "cajero2", "secreto3", kOtraClave},
                      RechazoSinConexion{"OnlyTheFirstLoginWasOnline", "gerente", "gerente1"},
                      RechazoSinConexion{"NeverSeenOnline", "cajero5", "secreto5"},
                      RechazoSinConexion{"UserWithBlanks", " cajero2", "secreto2"}),
    [](const auto& info) { return std::string(info.param.caso); });

// Without an address, or with one that cannot be used, the connection is
// not at fault: the notice says what to mend in the settings.
TEST_F(Login, WithoutAUsableAddressTheNoticeSaysWhatToMend) {
  Abrir();
  const struct {
    QString direccion;
    QString aviso;
  } casos[] = {
      {QString(),
       QStringLiteral(
           "No está configurada la dirección del servicio web (clave WSDL en Configuracion.ini).")},
      {QStringLiteral("http//127.0.0.1/ZarvoServicios/"),
       QStringLiteral("La dirección del servicio web en Configuracion.ini (clave WSDL) no es válida: "
                      "\"http//127.0.0.1/ZarvoServicios/\". Debe empezar con http:// o https:// seguido del "
                      "nombre o la dirección del servidor.")},
  };
  // Both addresses are tried in the same window, so the login has to read the settings again each
  // time it is pressed.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.direccion.toStdString());
    // Written straight to the file while the terminal runs, because Abrir would replace an empty
    // address with that of the fake back office.
    carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/')},
                                   {QStringLiteral("WSDL"), c.direccion}});

    Ingresar(QStringLiteral("cajero5"), QStringLiteral("secreto5"), QStringLiteral("demo"));

    EsperarPaginaDevuelta();
    EXPECT_EQ(ventana->findChild<QLabel*>(QStringLiteral("lblMsgLogin2"))->text(), c.aviso);
    EXPECT_TRUE(avisos->mensajes.isEmpty());
    // The panel is closed before the next round, so that the second notice is not read from a
    // panel left open by the first.
    ventana->findChild<QPushButton*>(QStringLiteral("spdbtAcptarMensajeLogin2"))->click();
  }
}

// Another writer holds the store when the terminal starts: the notice says
// to wait and try again, a try too soon says so again with the keys back in
// "Usuario", and the login tried once the writer let go opens the store and
// goes on, without a restart.
TEST_F(Login, AStoreHeldByAnotherWriterAtStartOpensWhenTheLoginIsTriedAgain) {
  const QString archivo = carpeta.Archivo(QLatin1String(kArchivoBaseDatos));
  carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/')}});
  {
    // A first store creates the file and closes it at the end of this block. Otherwise the other
    // writer below would have no tables to update, or would find the file still in use.
    Sesion previa;
    AlmacenLocal creada(previa);
    ASSERT_TRUE(creada.AbrirBaseDatosInicio().Abierta);
  }
  // Held in an optional so that the test can close this connection, and with it release the file,
  // at the moment it chooses.
  std::optional<bd::Conexion> otro(bd::Conexion::Abrir(archivo, ZARVO_CLAVE_BD_PREDETERMINADA));
  // In this mode SQLite keeps the lock after a statement ends instead of giving it back at once.
  otro->Ejecutar("PRAGMA locking_mode = EXCLUSIVE");
  // The mode takes effect with the next access to the file, so a write is needed to take the lock.
  // This one assigns the column to itself and changes no data.
  otro->Ejecutar("UPDATE IdsControl SET Descripcion = Descripcion");
  Abrir();
  const QString ocupada = QStringLiteral(
      "La base de datos está ocupada por otra operación. Espere unos segundos e intente de nuevo.");
  EXPECT_EQ(avisos->mensajes, QStringList{ocupada});
  EXPECT_FALSE(almacen.Abierta());
  // Qt reports a focused widget only for an active window, so the checks of the focus have to wait
  // for that.
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  EXPECT_EQ(QApplication::focusWidget(), Controles(Pagina()).EditUsuario);

  // Tried again too soon, by Enter in the last field: the notice again, and
  // the keys back in "Usuario" to start over.
  Controles(Pagina()).EditLicencia->setFocus();
  QTest::keyClick(Controles(Pagina()).EditLicencia, Qt::Key_Return);
  // Read right after the key press with no wait: the refusal comes before any work in the
  // background starts.
  EXPECT_EQ(avisos->mensajes, (QStringList{ocupada, ocupada}));
  EXPECT_FALSE(almacen.Abierta());
  EXPECT_EQ(QApplication::focusWidget(), Controles(Pagina()).EditUsuario);

  // Closing the connection frees the file. The next login must open the store by itself, as the
  // window is the same one.
  otro.reset();
  Ingresar(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"));

  EXPECT_TRUE(almacen.Abierta());
  ASSERT_TRUE(Controlador().UltimoResultado().Exitoso) << avisos->mensajes.join(u'\n').toStdString();
  // Still the two earlier notices, so the successful try added none.
  EXPECT_EQ(avisos->mensajes.size(), 2);
  // No user was seeded, so this login is the first of the terminal and brings the full download
  // with it.
  EXPECT_EQ(descargas, 1);
}

// A refusal that the back office itself gives to a user already stored, with the message expected
// on screen.
struct Rechazo {
  const char* caso;
  QString operacion;  // scripted to fail; empty: none
  Guion guion;
  QString clave;
  QString mensaje;
  QByteArray cuerpo = {};  // when not empty, the operation's whole answer instead
};
void PrintTo(const Rechazo& c, std::ostream* os) { *os << c.caso; }

class LoginRechazado : public Login, public ::testing::WithParamInterface<Rechazo> {};

TEST_P(LoginRechazado, ShowsTheReasonAndWritesNothing) {
  const Rechazo& caso = GetParam();
  Abrir();
  // The user could sign in offline, with UltimoLogin at 1. That makes the test stricter: a refusal
  // by a back office that answers must not fall back to the offline login.
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"), 1);
  if (!caso.operacion.isEmpty()) Programar(caso.operacion, caso.guion, caso.cuerpo);
  const QString usuarios = Usuarios();

  Ingresar(QStringLiteral("cajero2"), caso.clave, QStringLiteral("demo"));

  EsperarPaginaDevuelta();
  EXPECT_EQ(avisos->mensajes, QStringList{caso.mensaje});
  EXPECT_EQ(Usuarios(), usuarios);
  // The session takes the user only from a login that succeeds, so it must be as empty as before.
  EXPECT_EQ(sesion.UsuarioServicioWeb, QString());
  if (caso.mensaje == kServiciosNoDisponibles) {
    EXPECT_TRUE(carpeta.Leer(QStringLiteral("LogExcepcionesPosDesconectado.txt"))
                    .contains(QStringLiteral(" No fue posible conectarse a los servicios web : ")));
  }
}

// A case without an operation leaves the answers as they are, and the server's own check turns
// down the password "secreto3". In the other two the password is right and the answer about the
// registers refuses, first with the service's message and then without one, where the program
// supplies the text.
INSTANTIATE_TEST_SUITE_P(
    Casos, LoginRechazado,
    ::testing::Values(
        Rechazo{"WrongPassword",
                {},
                {},
                QStringLiteral("secreto3"),
                QStringLiteral("Usuario o contraseña incorrectos")},
        Rechazo{"RegistersWithTheirMessage",
                QStringLiteral("ObtenerCajasPorIdTipoSistema"),
                {Guion::Modo::EstadoDistinto, 4, QStringLiteral("Caja bloqueada")},
                QStringLiteral("secreto2"),
                QStringLiteral("Caja bloqueada")},
        Rechazo{"NoRegisterForThisSystem",
                QStringLiteral("ObtenerCajasPorIdTipoSistema"),
                {Guion::Modo::SoloEstado},
                QStringLiteral("secreto2"),
                QStringLiteral("El usuario no cuenta con caja asignada para el sistema Desconectado")}),
    [](const auto& info) { return std::string(info.param.caso); });

// The host takes the connection but a check gets no answer of the service's
// own: the login goes the road of no connection at all.
struct SinRespuesta {
  const char* caso;
  QString operacion;
  Guion guion;
  QString licencia;        // as typed
  QByteArray cuerpo = {};  // when not empty, the operation's whole answer instead
};
void PrintTo(const SinRespuesta& c, std::ostream* os) { *os << c.caso; }

class LoginSinRespuesta : public Login, public ::testing::WithParamInterface<SinRespuesta> {};

TEST_P(LoginSinRespuesta, AUserConfirmedOnlineSignsInOfflineWithTheStoredAccountKey) {
  const SinRespuesta& caso = GetParam();
  Abrir();
  // Only a scripted delay needs the short limit; the other cases fail as soon as the answer or the
  // closed connection arrives.
  if (caso.guion.demoraMs > 0) PlazoCorto();
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"), 1);
  Bd().Ejecutar("INSERT INTO IdsEmpresa (IdEmpresa, Nombre) VALUES (1, 'Abarrotes')");
  Programar(caso.operacion, caso.guion, caso.cuerpo);

  // The blanks around the password are part of the case: the offline check has to accept it
  // trimmed, as with no server at all.
  Ingresar(QStringLiteral("Cajero2"), QStringLiteral(" secreto2 "), caso.licencia);

  ASSERT_TRUE(Controlador().UltimoResultado().Exitoso) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_TRUE(sesion.InicioSesionSinConexion);
  EXPECT_EQ(Controles(Pagina()).EditLicencia->text(), QStringLiteral("demo"));
  EXPECT_EQ(sesion.CuentaServicioWeb, QStringLiteral("demo"));
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_FALSE(Controlador().recFondoMensajeLogin2()->isVisible());
  // Recorded as any login; a key the back office never accepted empties nothing.
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsConfiguracion WHERE Usuario = 'cajero2' AND Licencia = "
                   "'demo' AND Activo = 1 AND CierreNormal = 0 AND UltimoLogin = 1"),
            1);
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsEmpresa"), 1);
  // Asked once only: a failed check leads straight to the offline login and is not repeated.
  EXPECT_EQ(Operaciones().count(caso.operacion), 1);
  // The user sees no notice because the login succeeded, so the log is the one place where the
  // cause can be found.
  EXPECT_TRUE(carpeta.Leer(QStringLiteral("LogExcepcionesPosDesconectado.txt"))
                  .contains(QStringLiteral(" No fue posible conectarse a los servicios web : ")));
}

// The cases on the credentials type the key "otra", which was not accepted by anyone and must be
// replaced by the stored one. Those on the registers type "demo", because the credentials have to
// pass first for that second call to be made. The delay of 600000 ms far exceeds the 300 ms limit,
// so it acts as a service that does not answer.
INSTANTIATE_TEST_SUITE_P(
    Casos, LoginSinRespuesta,
    ::testing::Values(SinRespuesta{"SecurityServiceHangs",
                                   QStringLiteral("ValidaCredencialesUsuario"),
                                   {Guion::Modo::Normal, 0, {}, 600000},
                                   QStringLiteral("otra")},
                      SinRespuesta{"SecurityServiceUnavailable",
                                   QStringLiteral("ValidaCredencialesUsuario"),
                                   {Guion::Modo::NoDisponible},
                                   QStringLiteral("otra")},
                      SinRespuesta{"SecurityErrorPage",
                                   QStringLiteral("ValidaCredencialesUsuario"),
                                   {Guion::Modo::Error500},
                                   QStringLiteral("otra")},
                      SinRespuesta{"SecurityAnswerNotXml",
                                   QStringLiteral("ValidaCredencialesUsuario"),
                                   {Guion::Modo::NoXml},
                                   QStringLiteral("otra")},
                      SinRespuesta{"SecurityConnectionDropped",
                                   QStringLiteral("ValidaCredencialesUsuario"),
                                   {Guion::Modo::CierraConexion},
                                   QStringLiteral("otra")},
                      // A fault is the back office failing, not its word
                      // on the credentials.
                      SinRespuesta{"SecurityServiceFault", QStringLiteral("ValidaCredencialesUsuario"),
                                   kFallaServidor, QStringLiteral("otra")},
                      SinRespuesta{
                          "SecurityAnswerWithoutItsResult",
                          QStringLiteral("ValidaCredencialesUsuario"),
                          {},
                          QStringLiteral("otra"),
                          pruebas::SobreRespuesta(QStringLiteral("ValidaCredencialesUsuario"), QString())},
                      SinRespuesta{"RegisterServiceFault", QStringLiteral("ObtenerCajasPorIdTipoSistema"),
                                   kFallaServidor, QStringLiteral("demo")},
                      // The credentials accepted, the registers unanswered.
                      SinRespuesta{"RegisterServiceUnavailable",
                                   QStringLiteral("ObtenerCajasPorIdTipoSistema"),
                                   {Guion::Modo::NoDisponible},
                                   QStringLiteral("demo")},
                      SinRespuesta{"RegisterServiceDown",
                                   QStringLiteral("ObtenerCajasPorIdTipoSistema"),
                                   {Guion::Modo::Error500},
                                   QStringLiteral("demo")}),
    [](const auto& info) { return std::string(info.param.caso); });

// A user whom neither the back office nor the terminal can confirm. The notice is that of the
// failed services unless the case gives another.
struct SinRespuestaRechazada {
  const char* caso;
  QString usuario, clave;
  Guion guion;  // of the security check
  QString mensaje = kServiciosNoDisponibles;
};
void PrintTo(const SinRespuestaRechazada& c, std::ostream* os) { *os << c.caso; }

class LoginSinRespuestaRechazado : public Login,
                                   public ::testing::WithParamInterface<SinRespuestaRechazada> {};

// A user the offline check does not accept keeps the failed check's message.
TEST_P(LoginSinRespuestaRechazado, ARefusedOfflineCheckShowsTheServicesNoticeAndWritesNothing) {
  const SinRespuestaRechazada& caso = GetParam();
  Abrir();
  if (caso.guion.demoraMs > 0) PlazoCorto();
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"), 1);
  // Only its first login was online: not usable offline yet.
  AgregarUsuario(QStringLiteral("gerente"), QStringLiteral("gerente1"), QStringLiteral("demo"));
  backoffice.Programar(QStringLiteral("ValidaCredencialesUsuario"), caso.guion);
  const QString usuarios = Usuarios();

  Ingresar(caso.usuario, caso.clave, QStringLiteral("demo"));

  EsperarPaginaDevuelta();
  EXPECT_FALSE(sesion.InicioSesionSinConexion);
  EXPECT_EQ(avisos->mensajes, QStringList{caso.mensaje});
  // The reverse of a login without any server: there the panel speaks and no notice is recorded,
  // here a notice is recorded and the panel stays hidden.
  EXPECT_FALSE(Controlador().recFondoMensajeLogin2()->isVisible());
  EXPECT_EQ(Usuarios(), usuarios);
  EXPECT_EQ(sesion.UsuarioServicioWeb, QString());
}

// Only cajero2 may sign in offline, so only for that user is the password compared and its own
// message given. For gerente and cajero5 the outcome is the services' notice, however the check
// failed.
INSTANTIATE_TEST_SUITE_P(
    Casos, LoginSinRespuestaRechazado,
    ::testing::Values(
        SinRespuestaRechazada{
            "WrongPassword", "cajero2", "secreto3", {Guion::Modo::NoDisponible}, kOtraClave},
        SinRespuestaRechazada{"WrongPasswordServiceFault", "cajero2", "secreto3", kFallaServidor, kOtraClave},
        SinRespuestaRechazada{"NeverSeenOnlineServiceFault", "cajero5", "secreto5", kFallaServidor},
        SinRespuestaRechazada{
            "OnlyTheFirstLoginWasOnline", "gerente", "gerente1", {Guion::Modo::NoDisponible}},
        SinRespuestaRechazada{"NeverSeenOnline", "cajero5", "secreto5", {Guion::Modo::NoDisponible}},
        SinRespuestaRechazada{
            "NeverSeenOnlineServiceHangs", "cajero5", "secreto5", {Guion::Modo::Normal, 0, {}, 600000}}),
    [](const auto& info) { return std::string(info.param.caso); });

// The back office's refusal of the credentials is its word, also on a
// password the terminal holds: the login is refused while it answers, and a
// refused stored password no longer opens the terminal when the back office
// then fails (until the next online login). A mistyped one withdraws nothing.
struct RechazoLuegoCaida {
  // Two logins in a row by the same user: one that the back office refuses, then one while it is
  // out of service.
  const char* caso;
  QString guardada;            // the password held for the offline login
  QString rechazada;           // typed while the back office answers, and refused
  std::optional<Guion> guion;  // how it refuses; none: its own check of the password
  QString mensaje;             // the refusal
  bool luegoSinConexion;       // the stored password still opens the terminal at a 503
};
void PrintTo(const RechazoLuegoCaida& c, std::ostream* os) { *os << c.caso; }

class LoginRechazoLuegoCaida : public Login, public ::testing::WithParamInterface<RechazoLuegoCaida> {};

TEST_P(LoginRechazoLuegoCaida, OnlyTheStoredPasswordRefusedLosesTheOfflineLogin) {
  const RechazoLuegoCaida& caso = GetParam();
  const QString seguridad = QStringLiteral("ValidaCredencialesUsuario");
  Abrir();
  AgregarUsuario(QStringLiteral("cajero2"), caso.guardada, QStringLiteral("demo"), 1);
  Bd().Ejecutar("INSERT INTO IdsEmpresa (IdEmpresa, Nombre) VALUES (1, 'Abarrotes')");
  // Without a script the server compares the password itself. With one it refuses although the
  // password is right.
  if (caso.guion) backoffice.Programar(seguridad, *caso.guion);

  Ingresar(QStringLiteral("cajero2"), caso.rechazada, QStringLiteral("demo"));

  EsperarPaginaDevuelta();
  EXPECT_FALSE(sesion.InicioSesionSinConexion);
  EXPECT_EQ(avisos->mensajes, QStringList{caso.mensaje});
  // The refused login must not have marked the user as signed in, even when the password matched
  // the stored one.
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsConfiguracion WHERE Activo = 1"), 0);

  avisos->mensajes.clear();
  // Replaces the script of the first login, so the same user now meets a service that is not
  // available.
  backoffice.Programar(seguridad, {Guion::Modo::NoDisponible});
  // The stored password this time, not the refused one, because the question is whether it still
  // opens the terminal.
  Ingresar(QStringLiteral("cajero2"), caso.guardada, QStringLiteral("demo"));

  if (caso.luegoSinConexion) {
    EXPECT_TRUE(Controlador().UltimoResultado().Exitoso) << avisos->mensajes.join(u'\n').toStdString();
    EXPECT_TRUE(sesion.InicioSesionSinConexion);
  } else {
    EsperarPaginaDevuelta();
    // The user is treated like one who was not confirmed online: the services' notice appears, not
    // the one about a password that does not match.
    EXPECT_EQ(avisos->mensajes, QStringList{kServiciosNoDisponibles});
    EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsConfiguracion WHERE Activo = 1"), 0);
  }
}

// In the first two cases the password refused is the stored one, so the offline login is lost. In
// the third "secreto9" is refused while "secreto2" is stored; they differ, so the stored one keeps
// its right and the second login succeeds offline.
INSTANTIATE_TEST_SUITE_P(
    Casos, LoginRechazoLuegoCaida,
    ::testing::Values(
        RechazoLuegoCaida{"ChangedAtTheBackOffice", QStringLiteral("anterior"), QStringLiteral("anterior"),
                          std::nullopt, QStringLiteral("Usuario o contraseña incorrectos"), false},
        RechazoLuegoCaida{"AccountBlocked", QStringLiteral("secreto2"), QStringLiteral("secreto2"),
                          Guion{Guion::Modo::EstadoDistinto, 3, QStringLiteral("Usuario bloqueado")},
                          QStringLiteral("Usuario bloqueado"), false},
        RechazoLuegoCaida{"Mistyped", QStringLiteral("secreto2"), QStringLiteral("secreto9"), std::nullopt,
                          QStringLiteral("Usuario o contraseña incorrectos"), true}),
    [](const auto& info) { return std::string(info.param.caso); });

// The credentials accepted, then the registers unanswered: the offline road
// that follows does not hold the accepted password against an older stored
// one, and keeps the accepted one for the next offline login.
TEST_F(Login, APasswordJustAcceptedIsNotRefusedByTheOfflineRoadThatFollows) {
  Abrir();
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("anterior"), QStringLiteral("demo"), 1);
  Bd().Ejecutar("INSERT INTO IdsEmpresa (IdEmpresa, Nombre) VALUES (1, 'Abarrotes')");
  // Only the registers fail. The credentials are answered as usual, which is what makes "secreto2"
  // an accepted password here, although the store holds "anterior".
  backoffice.Programar(QStringLiteral("ObtenerCajasPorIdTipoSistema"), {Guion::Modo::NoDisponible});

  Ingresar(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"));

  ASSERT_TRUE(Controlador().UltimoResultado().Exitoso) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_TRUE(sesion.InicioSesionSinConexion);
  bd::Sentencia fila = Bd().Preparar("SELECT Password, UltimoLogin FROM IdsConfiguracion");
  ASSERT_TRUE(fila.Siguiente());
  // The verifier was replaced although the login ended offline; with the old one kept, the next
  // offline login would refuse the password now in use.
  EXPECT_TRUE(VerificarClave(QStringLiteral("secreto2"), fila.Texto("Password")));
  EXPECT_EQ(fila.Entero("UltimoLogin"), 1);
}

// The registers check hangs after the credentials were answered: the login
// waits no longer than PlazoLlamadas in all, saying what for, how long and
// what follows, then goes offline when it may and is refused when it may not.
TEST_F(Login, AHungRegistersCheckEndsWithinTheLoginsDeadlineAndSaysWhatFollows) {
  // The limit is given in seconds and covers the login's calls together, not each one by itself.
  Abrir({}, {{QStringLiteral("PlazoLlamadas"), QStringLiteral("5")}});
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"), 1);
  // Only its first login was online.
  AgregarUsuario(QStringLiteral("gerente"), QStringLiteral("gerente1"), QStringLiteral("demo"));
  Bd().Ejecutar("INSERT INTO IdsEmpresa (IdEmpresa, Nombre) VALUES (1, 'Abarrotes')");
  const QString cajas = QStringLiteral("ObtenerCajasPorIdTipoSistema");
  backoffice.Programar(cajas, {Guion::Modo::Normal, 0, {}, 600000});
  const struct {
    QString usuario, clave, luego;
    bool sinConexion;
  } casos[] = {
      {QStringLiteral("gerente"), QStringLiteral("gerente1"), QStringLiteral("no se podrá iniciar sesión."),
       false},
      {QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("se continuará sin conexión."),
       true},
  };
  // The order matters. The refused user comes first, because a refusal gives the page back for
  // another try, while a successful login leaves it disabled.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.usuario.toStdString());
    avisos->mensajes.clear();
    // The requests of both rounds add up in the same list, so the second round has to look for a
    // count above this one.
    const int antes = Operaciones().count(cajas);
    Controles(Pagina()).EditUsuario->setText(c.usuario);
    Controles(Pagina()).EditPass->setText(c.clave);
    Controles(Pagina()).EditLicencia->setText(QStringLiteral("demo"));
    // Pressed here and not through Ingresar, which returns only when the login has ended, too late
    // to read the text shown during the wait.
    QSignalSpy fin(&Controlador(), &ui::ControladorLogin::InicioSesionTerminado);
    Controles(Pagina()).spdbtnIngresarSistema->click();

    // Once the request has reached the server the login is waiting for the registers, and the text
    // on the panel is the one to check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Operaciones().count(cajas) > antes; }, 10000));
    // The seconds shown are what the credentials check left of the 5, so any number from 1 to 5 is
    // right. The ending is escaped because its full stop would otherwise match any character.
    const QRegularExpression espera(
        QStringLiteral("^Consultando las cajas del usuario en el back office… si no responde en [1-5] s, ") +
        QRegularExpression::escape(c.luego) + u'$');
    EXPECT_TRUE(espera.match(Controlador().rectFondoProgressDialog()->Texto()).hasMatch())
        << Controlador().rectFondoProgressDialog()->Texto().toStdString();
    // Well before the 180 s a silent answer was once waited for.
    ASSERT_TRUE(fin.wait(60000));

    // Both users meet the same silence; only cajero2, with UltimoLogin at 1, may go on without the
    // back office.
    EXPECT_EQ(Controlador().UltimoResultado().Exitoso, c.sinConexion)
        << avisos->mensajes.join(u'\n').toStdString();
    EXPECT_EQ(sesion.InicioSesionSinConexion, c.sinConexion);
    if (!c.sinConexion) {
      EXPECT_EQ(avisos->mensajes, QStringList{kServiciosNoDisponibles});
    }
    EXPECT_TRUE(carpeta.Leer(QStringLiteral("LogExcepcionesPosDesconectado.txt"))
                    .contains(QStringLiteral("Se agotó el tiempo de espera del servidor")));
  }
}

// An offline login taken because the back office failed: the side menu says
// so from its first opening, though the host answers.
TEST_F(Login, AfterAnOfflineLoginTheSideMenuSaysDisconnected) {
  Abrir();
  UsuarioConCajaGuardada(QStringLiteral("8"));
  // The server still accepts connections and only this check fails, so a status taken from
  // reaching the host alone would say connected.
  backoffice.Programar(QStringLiteral("ValidaCredencialesUsuario"), kFallaServidor);

  Ingresar(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"));
  ASSERT_TRUE(Controlador().UltimoResultado().Exitoso) << avisos->mensajes.join(u'\n').toStdString();
  ASSERT_TRUE(sesion.InicioSesionSinConexion);

  ventana->Menu().btnMuestraMenuClick();
  // Opening the menu may start work in the background. Waiting for it makes sure that the label is
  // read after any late result has had its chance to change it.
  ventana->trabajos().Esperar();
  ASSERT_TRUE(ventana->Menu().isVisible());
  EXPECT_EQ(Controles(ventana->Menu()).lblEstatusConexion->text(), QStringLiteral("Desconectado"));
  EXPECT_EQ(Controles(ventana->Menu()).cirEstatusConexion->Relleno(), QColor(0xFF808080));
}

TEST_F(Login, AnotherAccountKeyRefusedByTheBackOfficeLeavesTheStoreAlone) {
  Abrir();
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"), 1);
  Bd().Ejecutar("INSERT INTO IdsEmpresa (IdEmpresa, Nombre) VALUES (1, 'Abarrotes')");
  const QString usuarios = Usuarios();

  // Key and user differ from the stored ones and the password is wrong. Emptying the store must
  // wait until the back office accepts the new key, or a typing mistake would cost the terminal
  // its data.
  Ingresar(QStringLiteral("cajero5"), QStringLiteral("otra-clave"), QStringLiteral("otra"));

  EsperarPaginaDevuelta();
  EXPECT_EQ(Usuarios(), usuarios);
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsEmpresa"), 1);
}

TEST_F(Login, AnotherAccountKeyIsRefusedWhileSalesWereNeverSent) {
  Abrir();
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"), 1);
  AgregarVenta(0);
  const QString usuarios = Usuarios();

  // The next test signs in with this same user and password, so the refusal here is due to the
  // unsent sale and not to the credentials.
  Ingresar(QStringLiteral("cajero5"), QStringLiteral("secreto5"), QStringLiteral("otra"));

  EsperarPaginaDevuelta();
  ASSERT_EQ(avisos->mensajes.size(), 1);
  EXPECT_TRUE(avisos->mensajes[0].contains(QStringLiteral("ventas sin enviar")));
  EXPECT_EQ(Usuarios(), usuarios);
  // The sale is still there to be sent, which is the point of refusing: a change of account
  // empties the store.
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsPedidos"), 1);
  EXPECT_EQ(descargas, 0);
}

TEST_F(Login, AnotherAccountKeyAcceptedEmptiesTheStoreAndStartsAsTheFirstUser) {
  Abrir();
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"), 1);
  // The sale is marked as sent, so nothing would be lost and the change of account may go on.
  AgregarVenta(1);

  // Typed in capitals and stored as "otra", as the query below shows; keys are kept in lower case
  // like the users.
  Ingresar(QStringLiteral("cajero5"), QStringLiteral("secreto5"), QStringLiteral("OTRA"));

  ASSERT_TRUE(Controlador().UltimoResultado().Exitoso) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsPedidos"), 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM IdsConfiguracion WHERE Usuario = 'cajero2'"), 0);
  EXPECT_EQ(
      Contar("SELECT COUNT(*) AS n FROM IdsConfiguracion WHERE Usuario = 'cajero5' AND Licencia = 'otra'"),
      1);
  // With cajero2 removed no user is left, so cajero5 counts as the first one and gets the full
  // download.
  EXPECT_EQ(descargas, 1);
}

TEST_F(Login, ASecondPressWhileALoginRunsStartsNoOther) {
  Abrir();
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"), 1);
  // The delay of 300 ms keeps the first login running while the second press is made.
  backoffice.Programar(QStringLiteral("ValidaCredencialesUsuario"), {Guion::Modo::Normal, 0, {}, 300});
  Controles(Pagina()).EditUsuario->setText(QStringLiteral("cajero2"));
  Controles(Pagina()).EditPass->setText(QStringLiteral("secreto2"));
  Controles(Pagina()).EditLicencia->setText(QStringLiteral("demo"));
  QSignalSpy fin(&Controlador(), &ui::ControladorLogin::InicioSesionTerminado);

  Controles(Pagina()).spdbtnIngresarSistema->click();
  // Enter in a field is another way to start a login, so it has to be held back as well as the
  // button.
  QTest::keyClick(Controles(Pagina()).EditPass, Qt::Key_Return);
  ASSERT_TRUE(fin.wait(60000));

  EXPECT_EQ(Operaciones().count(QStringLiteral("ValidaCredencialesUsuario")), 1);
  // One end for one login: a second signal would make the screens that listen to it start their
  // work twice.
  EXPECT_EQ(fin.count(), 1);
}

}  // namespace

TEST_F(Login, AfterALoginTheSideMenuHoldsTheUsersEntries) {
  Abrir();
  // As in the other tests of a new user, gerente's row sends cajero2 through the calls that bring
  // the permissions, from which the menu is built.
  AgregarUsuario(QStringLiteral("gerente"), QStringLiteral("gerente1"), QStringLiteral("demo"));
  Ingresar(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"));
  ASSERT_TRUE(Controlador().UltimoResultado().Exitoso);

  QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
  QStringList entradas;
  // Only the headings are collected, in the order shown; the entries under them are not looked at.
  for (int i = 0; i < arbol->topLevelItemCount(); ++i) entradas << arbol->topLevelItem(i)->text(0);
  EXPECT_EQ(entradas, (QStringList{QStringLiteral("Ventas"), QStringLiteral("Configuración"),
                                   QStringLiteral("Sistema")}));
}

TEST_F(Login, TheWindowDoesNotCloseWhileALoginRuns) {
  Abrir();
  AgregarUsuario(QStringLiteral("cajero1"), QStringLiteral("secreto1"), QStringLiteral("demo"), 1);
  // Long enough for the close below to be tried while the login is still waiting for its answer.
  backoffice.Programar(QStringLiteral("ValidaCredencialesUsuario"), {Guion::Modo::Normal, 0, {}, 800});
  Controles(Pagina()).EditUsuario->setText(QStringLiteral("cajero1"));
  Controles(Pagina()).EditPass->setText(QStringLiteral("secreto1"));
  Controles(Pagina()).EditLicencia->setText(QStringLiteral("demo"));
  QSignalSpy fin(&Controlador(), &ui::ControladorLogin::InicioSesionTerminado);
  Controles(Pagina()).spdbtnIngresarSistema->click();

  // The worker holds the store: a close now is refused instead of freezing on
  // its write lock and losing the close's own writes.
  EXPECT_FALSE(ventana->close());
  EXPECT_TRUE(ventana->isVisible());
  ASSERT_TRUE(fin.wait(60000));
  // The refusal lasts only as long as the login: once it has ended the same window closes
  // normally.
  EXPECT_TRUE(ventana->close());
}

TEST_F(Login, ARefusedFormsOfPaymentAnswerKeepsTheRegistersStoredOnes) {
  Abrir();
  AgregarUsuario(QStringLiteral("gerente"), QStringLiteral("gerente1"), QStringLiteral("demo"));
  // A form of payment already stored for register 4, one of those the login brings. The ID 900
  // makes the row easy to recognise later.
  Bd().Ejecutar(
      "INSERT INTO idsFormasPagoPorCaja (IdCajaFormaPago, IdCaja, IdFormaPago, NombreCaja, FormaPago, Baja) "
      "VALUES (900, 4, 1, 'Caja OHiggins', 'Efectivo', '0')");
  backoffice.Programar(QStringLiteral("ObtenerFormasPagoPorCaja"),
                       {Guion::Modo::EstadoDistinto, 3, QStringLiteral("Sin formas de pago")});

  Ingresar(QStringLiteral("cajero2"), QStringLiteral("secreto2"), QStringLiteral("demo"));

  // Unlike a refused company or refused permissions, this refusal does not end the login.
  ASSERT_TRUE(Controlador().UltimoResultado().Exitoso);
  // The stored forms must not be deleted unless an answer brings others, or the register would be
  // left with none to charge with.
  EXPECT_EQ(Contar("SELECT COUNT(*) AS n FROM idsFormasPagoPorCaja WHERE IdCajaFormaPago = 900"), 1);
}
