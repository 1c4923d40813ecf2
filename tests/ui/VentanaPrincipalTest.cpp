#include "core/ui/PaginaLogin.h"
#include "core/ui/TfrmLumeqPOS.h"
#include "VentanaPrueba.h"

#include "core/ArchivoConfiguracion.h"

#include <QDir>
#include <QLineEdit>
#include <atomic>
#include <thread>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarvo;
using zarvo::pruebas::Ventana;

TEST(VentanaPrincipal, StartsOnTheLoginPageWithTheUserEditFocused) {
  Ventana v({{"WSDL", " http://127.0.0.1:8080/ "}, {"WSDLEnvioCorreos", "http://correo/"}});
  v.ventana->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(v.ventana.get()));

  EXPECT_EQ(v.ventana->windowTitle(), QStringLiteral("ZarvoPOS"));
  auto* paginas = v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"));
  ASSERT_NE(paginas, nullptr);
  EXPECT_EQ(paginas->currentWidget()->objectName(), QStringLiteral("tbitemLoginPage"));
  EXPECT_EQ(QApplication::focusWidget(), v.ventana->findChild<QLineEdit*>(QStringLiteral("EditUsuario")));
  EXPECT_FALSE(v.ventana->trectToolbar->isVisible());
  EXPECT_EQ(v.sesion.UrlServiciosWeb, QStringLiteral("http://127.0.0.1:8080/"));
  EXPECT_EQ(v.sesion.UrlServicioCorreo, QStringLiteral("http://correo/"));
  EXPECT_EQ(v.sesion.IdDispositivo, QStringLiteral("WINDOWS"));
}

TEST(VentanaPrincipal, CloseIsRefusedWhileASynchronisationRuns) {
  Ventana v;
  v.ventana->show();
  v.sesion.SincronizacionEnCurso = true;
  EXPECT_FALSE(v.ventana->close());
  EXPECT_TRUE(v.ventana->isVisible());
  EXPECT_FALSE(QFile::exists(v.carpeta.RutaConfiguracion()));
  v.sesion.SincronizacionEnCurso = false;
  EXPECT_TRUE(v.ventana->close());
}

TEST(VentanaPrincipal, WindowKeysReachTheirHandlerOnceFromAnyFocusedControl) {
  Ventana v;
  v.ventana->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(v.ventana.get()));
  int abajo = 0, arriba = 0;
  v.ventana->RegistrarTeclaAbajo(Qt::Key_F5, [&] { return ++abajo, true; });
  v.ventana->RegistrarTeclaArriba(Qt::Key_F12, [&] { return ++arriba, true; });

  auto* usuario = v.ventana->findChild<QLineEdit*>(QStringLiteral("EditUsuario"));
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
  v.ventana->Sincronizar([&] { corrio = true; });
  EXPECT_TRUE(corrio);
}

TEST(VentanaPrincipal, OcultarModalesHidesOpenPanelsAndFreesTheWindow) {
  Ventana v;
  v.ventana->show();
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("trectModoGerente"));
  v.ventana->MostrarModal(panel);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(v.ventana->CapaFlotante()->testAttribute(Qt::WA_TransparentForMouseEvents));
  v.ventana->OcultarModales();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(v.ventana->CapaFlotante()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(VentanaPrincipal, TheGuardShowsTheNoticeOnlyWhileTheOutsideLockIsHeld) {
  Ventana v;
  v.ventana->show();
  auto* aviso = v.ventana->rectProcesoDeSincronizacionAutomaticoIniciado;
  const struct {
    const char* valor;
    bool activo;
  } casos[] = {{" 1 ", true}, {"01", false}, {"1", true}, {"true", false}, {"", false}};
  for (const auto& caso : casos) {
    v.carpeta.EscribirConfiguracion({{"TimerBloqueo", caso.valor}});
    EXPECT_EQ(v.ventana->VerificarSeEstaSincronizando(), caso.activo) << caso.valor;
    EXPECT_EQ(aviso->isVisible(), caso.activo) << caso.valor;
  }
}

TEST(VentanaPrincipal, TheGuardFromAWorkerReturnsAfterTheNoticeIsShown) {
  Ventana v({{"TimerBloqueo", "1"}});
  v.ventana->show();
  std::atomic<int> resultado{-1};
  std::atomic<bool> visibleAlVolver{false};
  std::thread trabajador([&] {
    resultado = v.ventana->VerificarSeEstaSincronizando();
    visibleAlVolver = v.ventana->rectProcesoDeSincronizacionAutomaticoIniciado->isVisible();
  });
  while (resultado == -1) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  trabajador.join();
  EXPECT_EQ(resultado, 1);
  EXPECT_TRUE(visibleAlVolver);
}

TEST(VentanaPrincipal, CambiaEstatusControlWritesTheLockAndZeroHidesTheNotice) {
  Ventana v({{"TimerBloqueo", "1"}});
  v.ventana->show();
  v.ventana->VerificarSeEstaSincronizando();
  v.ventana->CambiaEstatusControl(1);
  EXPECT_EQ(configuracion::Leer(configuracion::kControlBloqueo), QStringLiteral("1"));
  EXPECT_TRUE(v.ventana->rectProcesoDeSincronizacionAutomaticoIniciado->isVisible());
  v.ventana->CambiaEstatusControl(0);
  EXPECT_EQ(configuracion::Leer(configuracion::kControlBloqueo), QStringLiteral("0"));
  EXPECT_FALSE(v.ventana->rectProcesoDeSincronizacionAutomaticoIniciado->isVisible());
  EXPECT_TRUE(v.avisos->mensajes.isEmpty());
}

TEST(VentanaPrincipal, AFailedLockWriteIsShownAndLoggedAndTheCallerGoesOn) {
  Ventana v;
  QDir().mkpath(v.carpeta.RutaConfiguracion());  // a folder where the file should be
  EXPECT_NO_THROW(v.ventana->CambiaEstatusControl(0));
  ASSERT_EQ(v.avisos->mensajes.size(), 1);
  EXPECT_TRUE(v.avisos->mensajes[0].startsWith(QStringLiteral("ErrorConfiguracion Error al cambiar el control de bloqueo : ")))
      << v.avisos->mensajes[0].toStdString();
  EXPECT_TRUE(v.carpeta.Leer(QStringLiteral("LogExcepcionesPosDesconectado.txt"))
                  .contains(QStringLiteral(" Error al cambiar el control de bloqueo : ")));
}
