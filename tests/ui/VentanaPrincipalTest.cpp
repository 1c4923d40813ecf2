/*
 * Drives the terminal's main window through start-up, closing, window keys, floating panels, the
 * outside synchronisation lock and store failures. A test usually builds a window over its own
 * temporary program folder, acts on it through its methods or widgets found by object name, then
 * checks the session, settings file, logs, recorded messages or store rows. Two tests assemble the
 * terminal by hand, because the store file must already be damaged or foreign when it is put
 * together. The close tests type a user first, except the one that proves an empty edit writes
 * nothing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "ControlesPantallas.h"
#include "VentanaPrueba.h"
#include "app/Terminal.h"
#include "core/Trabajos.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/BaseDatos.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PantallaUtilerias.h"
#include "core/ui/TfrmLumeqPOS.h"
#include "core/ui/UtileriasBaseDatos.h"
#include "support/ArchivoDanado.h"
#include "support/Espera.h"

using namespace zarvo;
using zarvo::pruebas::AvisosGrabador;
using zarvo::pruebas::CarpetaProgramaTemporal;
using zarvo::pruebas::ConRutaBD;
using zarvo::pruebas::Ventana;

TEST(VentanaPrincipal, StartsOnTheLoginPageWithTheUserEditFocused) {
  // The blanks around the first address are deliberate: the session must receive it trimmed, as
  // the check on UrlServiciosWeb shows.
  Ventana v({{"WSDL", " http://127.0.0.1:8080/ "}, {"WSDLEnvioCorreos", "http://correo/"}});
  v.ventana->show();
  // QApplication::focusWidget() is null until a window of the application is active, so the focus
  // check below depends on this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(v.ventana.get()));

  EXPECT_EQ(v.ventana->windowTitle(), QStringLiteral("ZarvoPOS"));
  auto* paginas = v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"));
  ASSERT_NE(paginas, nullptr);
  EXPECT_EQ(paginas->currentWidget()->objectName(), QStringLiteral("tbitemLoginPage"));
  EXPECT_EQ(QApplication::focusWidget(), v.ventana->findChild<QLineEdit*>(QStringLiteral("EditUsuario")));
  EXPECT_FALSE(v.ventana->findChild<QFrame*>(QStringLiteral("trectToolbar"))->isVisible());
  EXPECT_EQ(v.sesion.UrlServiciosWeb, QStringLiteral("http://127.0.0.1:8080/"));
  EXPECT_EQ(v.sesion.UrlServicioCorreo, QStringLiteral("http://correo/"));
  EXPECT_EQ(v.sesion.IdDispositivo, QStringLiteral("WINDOWS"));
}

TEST(VentanaPrincipal, CloseIsRefusedWhileASynchronisationRuns) {
  Ventana v;
  v.ventana->show();
  // With an empty edit even an accepted close writes nothing, so the unchanged settings and empty
  // log below would prove nothing without a typed user.
  Controles(v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
      .EditUsuario->setText(QStringLiteral("juan"));
  const QString antes = v.carpeta.Leer(QStringLiteral("Configuracion.ini"));
  v.sesion.SincronizacionEnCurso = true;
  EXPECT_FALSE(v.ventana->close());
  EXPECT_TRUE(v.ventana->isVisible());
  EXPECT_EQ(v.carpeta.Leer(QStringLiteral("Configuracion.ini")), antes);
  EXPECT_TRUE(v.carpeta.Leer(QStringLiteral("LogOperacionPosDesconectado.txt")).isEmpty());
  // Clearing the flag is the only change between the two attempts, so the second close shows that
  // the flag alone held the window open.
  v.sesion.SincronizacionEnCurso = false;
  EXPECT_TRUE(v.ventana->close());
}

TEST(VentanaPrincipal, CloseIsRefusedWhileAJobRunsAndAllowedOnceItsAnswerIsHandled) {
  Ventana v;
  v.ventana->show();
  Controles(v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
      .EditUsuario->setText(QStringLiteral("juan"));
  const QString antes = v.carpeta.Leer(QStringLiteral("Configuracion.ini"));
  // The job blocks on this signal, which keeps it running for as long as the test needs. The
  // shared future can be copied into the job's lambda, which a plain std::future cannot.
  std::promise<void> soltar;
  std::shared_future<void> senal = soltar.get_future().share();
  bool respondido = false;
  v.ventana->trabajos().Iniciar(
      v.ventana.get(), [senal] { senal.wait(); }, [&] { respondido = true; },
      [](const std::exception_ptr&) {});

  EXPECT_FALSE(v.ventana->close());
  EXPECT_TRUE(v.ventana->isVisible());
  EXPECT_EQ(v.carpeta.Leer(QStringLiteral("Configuracion.ini")), antes);
  // Releasing the signal has to come before Esperar(), which would otherwise wait for a job that
  // cannot finish.
  soltar.set_value();
  v.ventana->trabajos().Esperar();
  // The answer has already run when Esperar() returns, so the close that follows finds neither a
  // running job nor an unhandled answer.
  EXPECT_TRUE(respondido);
  EXPECT_TRUE(v.ventana->close());
  EXPECT_TRUE(v.carpeta.Leer(QStringLiteral("LogOperacionPosDesconectado.txt"))
                  .contains(QStringLiteral("Cierre normal de la aplicación por usuariio: juan")));
}

// The upload of the last sale holds the run's lock while the back office
// keeps its answer; the close asks the job's own question, and a yes ends
// the process at once.
TEST(VentanaPrincipal, CloseWhileAnUploadWaitsAsksToLeaveItForTheNextRun) {
  const QString kPregunta = QStringLiteral("¿Dejar el envío?");
  const struct {
    const char* caso;
    bool otroTrabajo;  // a login or a mailing runs beside it
    bool respuesta;
    bool pregunta, cierra;
  } casos[] = {{"left for the next run", false, true, true, true},
               {"the cashier waits", false, false, true, false},
               {"another job runs", true, true, false, false}};
  // With only the upload running, the answer decides: yes closes and terminates once, no keeps the
  // window open. With a second job beside it the close is refused without asking, although a yes
  // stands ready, so preguntas stays empty and terminaciones stays 0.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Ventana v;
    v.ventana->show();
    Controles(v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
        .EditUsuario->setText(QStringLiteral("juan"));
    Trabajos& trabajos = v.ventana->trabajos();
    std::promise<void> soltar;
    std::shared_future<void> senal = soltar.get_future().share();
    int terminaciones = 0;
    // Replaces the real termination with a counter, since ending the process here would end the
    // test run with it.
    trabajos.EstablecerTerminacion([&] { ++terminaciones; });
    // On its own this flag makes the close be refused, as CloseIsRefusedWhileASynchronisationRuns
    // shows; with an abandonable job running, the close may ask instead.
    v.sesion.SincronizacionEnCurso = true;
    trabajos.IniciarAbandonable(
        v.ventana.get(), kPregunta, [senal] { senal.wait(); }, [] {}, [](const std::exception_ptr&) {});
    if (caso.otroTrabajo)
      trabajos.Iniciar(
          v.ventana.get(), [senal] { senal.wait(); }, [] {}, [](const std::exception_ptr&) {});
    // The answer is set beforehand because the question is put inside close(), where the test gets
    // no turn to reply.
    v.avisos->ResponderPregunta(caso.respuesta);

    EXPECT_EQ(v.ventana->close(), caso.cierra);
    EXPECT_EQ(v.avisos->preguntas, caso.pregunta ? QStringList{kPregunta} : QStringList{});
    EXPECT_EQ(terminaciones, caso.cierra ? 1 : 0);
    // The normal-close line is expected exactly when the window closes, so it must be written even
    // on the path that terminates the process.
    EXPECT_EQ(v.carpeta.Leer(QStringLiteral("LogOperacionPosDesconectado.txt"))
                  .contains(QStringLiteral("Cierre normal de la aplicación por usuariio: juan")),
              caso.cierra);
    // Both jobs wait on the same shared signal, so one set_value() releases them before Esperar().
    soltar.set_value();
    trabajos.Esperar();
    v.sesion.SincronizacionEnCurso = false;
  }
}

TEST(VentanaPrincipal, WindowKeysReachTheirHandlerOnceFromAnyFocusedControl) {
  Ventana v;
  v.ventana->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(v.ventana.get()));
  int abajo = 0, arriba = 0;
  // The comma expression counts the call and then returns true. A key delivered both through the
  // edit and through the window would raise the counter to 2.
  v.ventana->RegistrarTeclaAbajo(Qt::Key_F5, [&] { return ++abajo, true; });
  v.ventana->RegistrarTeclaArriba(Qt::Key_F12, [&] { return ++arriba, true; });

  auto* usuario = v.ventana->findChild<QLineEdit*>(QStringLiteral("EditUsuario"));
  // keyClick sends a press and a release to the edit, so one click can exercise the press handler
  // of F5, and the next the release handler of F12. The unregistered A must still reach the edit
  // as text.
  QTest::keyClick(usuario, Qt::Key_F5);
  QTest::keyClick(usuario, Qt::Key_F12);
  QTest::keyClick(usuario, Qt::Key_A);
  EXPECT_EQ(abajo, 1);
  EXPECT_EQ(arriba, 1);
  EXPECT_EQ(usuario->text(), QStringLiteral("a"));
}

TEST(VentanaPrincipal, SincronizarOnTheMainThreadRunsAtOnce) {
  Ventana v;
  bool corrio = false;
  // The result is checked with no turn of the event loop in between, so a callback that was merely
  // queued would leave corrio false.
  v.ventana->Sincronizar([&] { corrio = true; });
  EXPECT_TRUE(corrio);
}

TEST(VentanaPrincipal, OcultarModalesHidesOpenPanelsAndFreesTheWindow) {
  Ventana v;
  v.ventana->show();
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("trectModoGerente"));
  v.ventana->RegistrarModalFlotante(panel);
  v.ventana->MostrarModal(panel);
  EXPECT_TRUE(panel->isVisible());
  // While a panel is open the floating layer takes the mouse events, which keeps clicks from the
  // pages beneath it. Once the panels are hidden it must let them through again, or the window
  // would stay blocked.
  EXPECT_FALSE(v.ventana->CapaFlotante()->testAttribute(Qt::WA_TransparentForMouseEvents));
  v.ventana->OcultarModales();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(v.ventana->CapaFlotante()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(VentanaPrincipal, TheGuardShowsTheNoticeOnlyWhileTheOutsideLockIsHeld) {
  Ventana v;
  // isVisible() is true only when the ancestors are shown too, so without this the notice would
  // read as hidden even while the lock is held.
  v.ventana->show();
  auto* aviso =
      v.ventana->findChild<QFrame*>(QStringLiteral("rectProcesoDeSincronizacionAutomaticoIniciado"));
  // Surrounding blanks are ignored, so " 1 " counts as held, but the comparison is on text and not
  // on the number: "01" does not count. Held and free values alternate so that the same window
  // must show the notice and hide it again.
  const struct {
    const char* valor;
    bool activo;
  } casos[] = {{" 1 ", true}, {"01", false}, {"1", true}, {"true", false}, {"", false}};
  for (const auto& caso : casos) {
    // The file is rewritten while the window is open and nothing tells the window, so the guard
    // has to read the setting afresh at each call.
    v.carpeta.EscribirConfiguracion(ConRutaBD(v.carpeta, {{"TimerBloqueo", caso.valor}}));
    EXPECT_EQ(v.ventana->VerificarSeEstaSincronizando(), caso.activo) << caso.valor;
    EXPECT_EQ(aviso->isVisible(), caso.activo) << caso.valor;
  }
}

TEST(VentanaPrincipal, TheGuardFromAWorkerReturnsAfterTheNoticeIsShown) {
  Ventana v({{"TimerBloqueo", "1"}});
  v.ventana->show();
  // -1 means the guard has not returned yet; afterwards it holds 0 or 1 from the bool.
  std::atomic<int> resultado{-1};
  std::atomic<bool> visibleAlVolver{false};
  std::thread trabajador([&] {
    resultado = v.ventana->VerificarSeEstaSincronizando();
    // Read as soon as the guard returns: a guard that only queued the notice and went on could
    // still find it hidden here.
    visibleAlVolver =
        v.ventana->findChild<QFrame*>(QStringLiteral("rectProcesoDeSincronizacionAutomaticoIniciado"))
            ->isVisible();
  });
  // The wait comes before the join because widgets may be changed only on the main thread. A join
  // at this point would block that thread while the worker waits for the notice to appear.
  ASSERT_TRUE(pruebas::Esperar([&] { return resultado != -1; }));
  // resultado is stored before visibleAlVolver, so the wait can end between the two; after the
  // join both are final.
  trabajador.join();
  EXPECT_EQ(resultado, 1);
  EXPECT_TRUE(visibleAlVolver);
}

TEST(VentanaPrincipal, CambiaEstatusControlWritesTheLockAndZeroHidesTheNotice) {
  Ventana v({{"TimerBloqueo", "1"}});
  v.ventana->show();
  // Brings the notice up first, so that status 0 has something to hide and status 1 can be seen to
  // leave it alone.
  v.ventana->VerificarSeEstaSincronizando();
  v.ventana->CambiaEstatusControl(1);
  EXPECT_EQ(configuracion::Leer(configuracion::kControlBloqueo), QStringLiteral("1"));
  EXPECT_TRUE(v.ventana->findChild<QFrame*>(QStringLiteral("rectProcesoDeSincronizacionAutomaticoIniciado"))
                  ->isVisible());
  v.ventana->CambiaEstatusControl(0);
  EXPECT_EQ(configuracion::Leer(configuracion::kControlBloqueo), QStringLiteral("0"));
  EXPECT_FALSE(v.ventana->findChild<QFrame*>(QStringLiteral("rectProcesoDeSincronizacionAutomaticoIniciado"))
                   ->isVisible());
  // A failed write would be reported as a message, as the next test shows, so an empty list means
  // both writes went through.
  EXPECT_TRUE(v.avisos->mensajes.isEmpty());
}

TEST(VentanaPrincipal, AFailedLockWriteIsShownAndLoggedAndTheCallerGoesOn) {
  Ventana v;
  // The file must go first: mkpath cannot create a folder where a file of that name exists. The
  // folder then makes the write of the settings fail.
  QFile::remove(v.carpeta.RutaConfiguracion());
  QDir().mkpath(v.carpeta.RutaConfiguracion());  // a folder where the file should be
  EXPECT_NO_THROW(v.ventana->CambiaEstatusControl(0));
  ASSERT_EQ(v.avisos->mensajes.size(), 1);
  // The message is built from the error's type name, the caller's context and then the error's own
  // text, which the next check looks for.
  EXPECT_TRUE(v.avisos->mensajes[0].startsWith(
      QStringLiteral("ErrorConfiguracion Error al cambiar el control de bloqueo : ")))
      << v.avisos->mensajes[0].toStdString();
  EXPECT_TRUE(v.avisos->mensajes[0].contains(QStringLiteral("No se pudo guardar la configuración: ")));
  EXPECT_TRUE(v.carpeta.Leer(QStringLiteral("LogExcepcionesPosDesconectado.txt"))
                  .contains(QStringLiteral(" Error al cambiar el control de bloqueo : ")));
}

TEST(VentanaPrincipal, ADamagedStoreGoesToTheManagerKeyAndTheStatusCheckBeforeAnyLogin) {
  CarpetaProgramaTemporal carpeta;
  carpeta.EscribirConfiguracion(ConRutaBD(carpeta, {}));
  {
    // This scope destroys the first store, and its connection, before the file is altered
    // underneath it.
    Sesion sesion;
    AlmacenLocal almacen(sesion);
    ASSERT_TRUE(almacen.AbrirBaseDatosInicio().Abierta);
    bd::Conexion& conexion = almacen.DatosLumeqsysVR();
    bd::Transaccion transaccion(conexion);
    // Fills the file so that there is enough content to damage: a name is 68 to 80 characters
    // long, about 155,000 characters over the 2000 rows. The transaction around the loop spares a
    // separate commit for each insert.
    for (int i = 1; i <= 2000; ++i)
      conexion.Preparar("INSERT INTO IdsAlmacenes (IdAlmacen, Nombre) VALUES (:PId, :PNombre)")
          .Enlazar("PId", i)
          .Enlazar("PNombre", QStringLiteral("Almacén número %1 ").arg(i).repeated(4))
          .Ejecutar();
    transaccion.Confirmar();
  }
  ASSERT_TRUE(pruebas::DanarMitad(carpeta.Archivo(QLatin1String(kArchivoBaseDatos))));

  Sesion sesion;
  AlmacenLocal almacen(sesion);
  auto grabador = std::make_unique<AvisosGrabador>();
  const auto terminal = app::ArmarTerminal(sesion, almacen, std::move(grabador));
  ui::TfrmLumeqPOS& ventana = *terminal;
  ventana.resize(1024, 700);
  ventana.show();
  auto* clave = ventana.findChild<QWidget*>(QStringLiteral("recfondoModoGerente"));
  ASSERT_NE(clave, nullptr);
  EXPECT_TRUE(clave->isVisible());
  // The action left in the session is what an accepted key will run, so the key leads to the
  // status check and not to another manager task.
  EXPECT_EQ(sesion.AccionModoGerente, ui::kAccionEstatusBD);
  EXPECT_FALSE(
      ventana.findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->isEnabled());  // the login waits

  // What the accepted key runs: the verdict offers the restore tool.
  ventana.findChild<ui::PantallaUtilerias*>(QStringLiteral("tbItemUtilerias"))
      ->BaseDatos()
      ->MostrarEstatusBD();
  auto* modal = ventana.findChild<QWidget*>(QStringLiteral("recFondoEstatusBD"));
  ASSERT_NE(modal, nullptr);
  EXPECT_TRUE(modal->isVisible());
  EXPECT_TRUE(ventana.findChild<QWidget*>(QStringLiteral("recAceptarEstatusBD"))->isVisible());
}

TEST(VentanaPrincipal, AHealthyStoreStartsOnTheLoginWithoutTheStatusCheck) {
  Ventana v;
  // Without showing the window, the hidden manager key below would pass for the wrong reason,
  // since a child of a hidden window is never visible.
  v.ventana->show();
  EXPECT_FALSE(v.ventana->findChild<QWidget*>(QStringLiteral("recfondoModoGerente"))->isVisible());
  EXPECT_TRUE(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->isEnabled());
}

namespace {

// One row of IdsConfiguracion, reduced to the columns that closing the window changes.
struct UsuarioGuardado {
  QString usuario;
  int activo;
  int cierreNormal;
};

// Ordered by ID so that callers can address the users by the order in which they were added.
QList<UsuarioGuardado> Usuarios(bd::Conexion& conexion) {
  QList<UsuarioGuardado> usuarios;
  bd::Sentencia consulta =
      conexion.Preparar("SELECT Usuario, Activo, CierreNormal FROM IdsConfiguracion ORDER BY ID");
  while (consulta.Siguiente())
    usuarios.append({consulta.Texto("Usuario"), consulta.Entero("Activo"), consulta.Entero("CierreNormal")});
  return usuarios;
}

// Stores a user as active and not normally closed, the opposite of what a normal close must leave
// (Activo 0, CierreNormal 1).
void AgregarUsuarioActivo(bd::Conexion& conexion, const QString& usuario) {
  conexion.Preparar("INSERT INTO IdsConfiguracion (Usuario, Activo, CierreNormal) VALUES (:PU, 1, 0)")
      .Enlazar("PU", usuario)
      .Ejecutar();
}

}  // namespace

TEST(VentanaPrincipal, ClosingMarksOnlyTheTypedUserAndWritesThePendingSalesFlag) {
  Ventana v;
  bd::Conexion& conexion = v.ventana->almacen().DatosLumeqsysVR();
  for (const char* usuario : {"juan", "pedro", "Usuario"})
    AgregarUsuarioActivo(conexion, QLatin1String(usuario));
  v.sesion.IdEmpresaActual = 7;
  // One sale of the current company with status '2' and not sent, which is enough to raise the
  // pending-sales flag to "1".
  conexion.Ejecutar(
      "INSERT INTO IdsPedidos (IdEstatus, Enviado, Pendiente, IdEmpresa) VALUES ('2', 0, '0', 7)");

  v.ventana->show();
  // The stored user is "juan", so the match must ignore both the blanks and the letter case.
  Controles(v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
      .EditUsuario->setText(QStringLiteral("  JUAN "));
  EXPECT_TRUE(v.ventana->close());

  const auto usuarios = Usuarios(conexion);
  ASSERT_EQ(usuarios.size(), 3);
  EXPECT_EQ(usuarios[0].activo, 0);
  EXPECT_EQ(usuarios[0].cierreNormal, 1);
  for (int i : {1, 2}) {
    EXPECT_EQ(usuarios[i].activo, 1) << usuarios[i].usuario.toStdString();
    EXPECT_EQ(usuarios[i].cierreNormal, 0) << usuarios[i].usuario.toStdString();
  }
  // The leading hyphen and the line end pin down the whole name: the log carries the trimmed,
  // lower-case "juan", not the text as typed.
  EXPECT_TRUE(v.carpeta.Leer(QStringLiteral("LogOperacionPosDesconectado.txt"))
                  .contains(QStringLiteral("-Cierre normal de la aplicación por usuariio: juan\r\n")));
  EXPECT_EQ(configuracion::Leer(configuracion::kVentasPendientes), QStringLiteral("1"));
}

TEST(VentanaPrincipal, PendingSalesFlagCountsOnlyUnsentOrPendingSalesOfTheCompany) {
  // The flag is "1" when a sale has status '2', belongs to the current company 7, and is either
  // unsent or pending. The last row is both unsent and pending but belongs to company 8, so it
  // gives "0".
  const struct {
    const char* estatus;
    int enviado;
    const char* pendiente;
    int empresa;
    const char* bandera;
  } casos[] = {
      {"2", 1, "0", 7, "0"},  // sent and not pending
      {"1", 0, "1", 7, "0"},  // still open
      {"2", 1, "1", 7, "1"},  // pending
      {"2", 0, "0", 7, "1"},  // never sent
      {"2", 0, "1", 8, "0"},  // another company's
  };
  for (const auto& caso : casos) {
    // A new window per case gives a new store, so the flag depends on this one sale and not on
    // rows left by earlier cases.
    Ventana v;
    bd::Conexion& conexion = v.ventana->almacen().DatosLumeqsysVR();
    v.sesion.IdEmpresaActual = 7;
    conexion
        .Preparar("INSERT INTO IdsPedidos (IdEstatus, Enviado, Pendiente, IdEmpresa) VALUES (:E, :N, :P, :I)")
        .Enlazar("E", QLatin1String(caso.estatus))
        .Enlazar("N", caso.enviado)
        .Enlazar("P", QLatin1String(caso.pendiente))
        .Enlazar("I", caso.empresa)
        .Ejecutar();
    // Needed for the flag to be written at all, since closing with an empty user edit leaves the
    // settings file untouched.
    Controles(v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
        .EditUsuario->setText(QStringLiteral("juan"));
    v.ventana->close();
    EXPECT_EQ(configuracion::Leer(configuracion::kVentasPendientes), QLatin1String(caso.bandera))
        << caso.estatus << ' ' << caso.enviado << ' ' << caso.pendiente << ' ' << caso.empresa;
  }
}

TEST(VentanaPrincipal, ClosingWithAnEmptyUserEditWritesNothing) {
  Ventana v;
  const QString antes = v.carpeta.Leer(QStringLiteral("Configuracion.ini"));
  v.ventana->show();
  EXPECT_TRUE(v.ventana->close());
  EXPECT_EQ(v.carpeta.Leer(QStringLiteral("Configuracion.ini")), antes);
  EXPECT_TRUE(v.carpeta.Leer(QStringLiteral("LogOperacionPosDesconectado.txt")).isEmpty());
}

// A store the engine cannot read (under another key, or other bytes
// altogether) is reported in the terminal's words, its own text logged, and
// left as it was; the window still opens.
TEST(VentanaPrincipal, AStoreThatIsNotOneIsReportedInTheTerminalsWordsAndTheWindowStillOpens) {
  const QString palabras = QStringLiteral(
      "El archivo de la base de datos no se puede leer: está dañado o no es una base de datos de esta "
      "terminal. Avise a soporte antes de seguir.");
  // Each case creates the file at the path the terminal will open. Creating a table makes the
  // engine write the file, where opening a new database alone may leave it empty.
  const struct {
    const char* caso;
    std::function<void(const QString&)> crear;
  } casos[] = {
      {"another key",
       [](const QString& ruta) { bd::Conexion::Abrir(ruta, "otra").Ejecutar("CREATE TABLE x (a)"); }},
      {"random bytes",
       [](const QString& ruta) {
         QFile archivo(ruta);
         ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
         QByteArray bytes(64 * 1024, Qt::Uninitialized);
         // The fixed seed makes the "random" file identical on every run, so a failure can be
         // repeated.
         quint32 semilla = 12345;
         // A linear congruential step that relies on unsigned 32-bit wrap-around. The top byte is
         // taken because the low bits of such a generator repeat quickly; the first state is
         // 3554416254, giving the byte 211.
         for (char& b : bytes) b = char((semilla = semilla * 1103515245u + 12345u) >> 24);
         archivo.write(bytes);
       }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    CarpetaProgramaTemporal previa;
    const QString ruta = previa.Archivo(QStringLiteral("ZarvoPOSDesconectado.s3db"));
    caso.crear(ruta);
    QFile original(ruta);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The copy is taken before the terminal exists, so the comparison at the end covers everything
    // done from assembly to showing the window.
    const QByteArray bytes = original.readAll();
    original.close();

    Sesion sesion;
    auto grabador = std::make_unique<AvisosGrabador>();
    // Kept as a plain pointer because ownership of the recorder moves into ArmarTerminal, after
    // which grabador is empty.
    AvisosGrabador* avisos = grabador.get();
    previa.EscribirConfiguracion(ConRutaBD(previa, {}));
    AlmacenLocal almacen(sesion);
    const auto terminal = app::ArmarTerminal(sesion, almacen, std::move(grabador));
    ui::TfrmLumeqPOS& ventana = *terminal;
    ventana.show();
    // Comparing the whole list also proves that the failure is reported once and that no other
    // message comes with it.
    EXPECT_EQ(avisos->mensajes, QStringList{palabras});
    EXPECT_TRUE(previa.Leer(QStringLiteral("LogExcepcionesPosDesconectado.txt"))
                    .contains(QStringLiteral("Error al cargar BD: file is encrypted or is not a database")));
    EXPECT_TRUE(ventana.isVisible());
    // The file was closed above, so reopening it reads from the start. The terminal is still alive
    // here, so this checks the bytes while the window is open.
    original.open(QIODevice::ReadOnly);
    EXPECT_EQ(original.readAll(), bytes);
  }
}

// A store failure reaches the cashier in words they can act on; its own text
// goes to the exception log, once.
TEST(VentanaPrincipal, AStoreFailureIsShownInTheCashiersWords) {
  Ventana v;
  v.ventana->MostrarExcepcion(bd::ErrorBD(QStringLiteral("database is locked"), 5),
                              QStringLiteral(" Error al guardar la venta : "));
  // Stops the test when nothing was recorded, since last() must not be called on an empty list.
  ASSERT_FALSE(v.avisos->mensajes.isEmpty());
  EXPECT_EQ(
      v.avisos->mensajes.last(),
      QStringLiteral(
          "La base de datos está ocupada por otra operación. Espere unos segundos e intente de nuevo."));
  // The logged line joins the caller's context to the engine's text, which the cashier's message
  // leaves out.
  EXPECT_EQ(v.carpeta.Leer(QStringLiteral("LogExcepcionesPosDesconectado.txt"))
                .count(QStringLiteral("Error al guardar la venta : database is locked")),
            1);
}
