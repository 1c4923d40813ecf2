#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <atomic>
#include <thread>

#include "app/Terminal.h"
#include "backoffice/soap/Transporte.h"
#include "core/Logs.h"
#include "core/SelectorArchivo.h"
#include "core/formats/Fechas.h"
#include "core/modules/LNConfiguracion.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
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

struct Ventana {
  Ventana() {
    carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/')}});
    auto grabador = std::make_unique<AvisosGrabador>();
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
  panel->ProgressBar1->setValue(40);
  v.ventana->MostrarConteoSincEntidades(0, QStringLiteral("Zonas"), 0);
  EXPECT_EQ(panel->ProgressBar1->value(), 0);
  EXPECT_FALSE(panel->lblContadorActualizacion->isVisible());
  v.ventana->MostrarConteoSincEntidades(3, QStringLiteral("Zonas"), 5);
  EXPECT_TRUE(panel->lblContadorActualizacion->isVisible());
  EXPECT_EQ(panel->lblContadorActualizacion->text(), QStringLiteral("Sincronizando 3/5 Zonas"));
  v.ventana->OcultarPanelSincronizacion();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(v.ventana->CapaFlotante()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The first login's download on a worker with its own connection, reporting
// to the window's panel through the main thread.
TEST(SincronizacionVentana, AFirstLoginDownloadOnAWorkerReportsToThePanel) {
  Ventana v;
  backoffice::soap::IniciarTransporte();
  pruebas::BackofficeFalso backoffice;
  backoffice.Iniciar();
  ASSERT_TRUE(v.ventana->almacen().Abierta());
  sync::ParametrosDescarga parametros;
  parametros.credenciales = {QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("secreto1")};
  parametros.urlServiciosWeb = backoffice.UrlBase();

  v.ventana->MostrarPanelSincronizacion();
  std::atomic<bool> terminado{false};
  sync::ResultadoDescarga resultado;
  std::thread trabajador([&] {
    bd::Conexion conexion = v.ventana->almacen().AbrirConexionTrabajo();
    resultado = sync::DescargaPrimerInicioSesion(
        conexion, parametros, v.ventana->PantallaSinc(), [](bd::Conexion& c) {
          c.Ejecutar("INSERT INTO IdsConfiguracion (Usuario, Activo) VALUES ('cajero1', 1)");
          AgregarControlUltimaSincronizacion(c, DateTimeToTexto(QDateTime::currentDateTime()));
        });
    terminado = true;
  });
  while (!terminado) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  trabajador.join();
  QCoreApplication::processEvents();

  ASSERT_TRUE(resultado.Exito) << resultado.Mensaje.toStdString();
  ui::PanelDescarga* panel = v.ventana->findChild<ui::PanelDescarga*>(QStringLiteral("rectFondoSincRapida"));
  // The last step: the seller's operation permissions, counted with their status element.
  EXPECT_EQ(panel->lblMensajeSinc->text(), QStringLiteral("Sincronizando Permisos Operacion"));
  EXPECT_EQ(panel->lblContadorActualizacion->text(), QStringLiteral("Sincronizando 3/3 Permisos Operacion"));
  EXPECT_EQ(panel->ProgressBar1->maximum(), 3);
  EXPECT_EQ(panel->ProgressBar1->value(), 3);
  EXPECT_TRUE(v.avisos->mensajes.isEmpty());
  EXPECT_EQ(configuracion::Leer(configuracion::kControlBloqueo), QStringLiteral("0"));
  bd::Sentencia articulos =
      v.ventana->almacen().DatosLumeqsysVR().Preparar("SELECT COUNT(*) AS n FROM IdsArticulos");
  articulos.Siguiente();
  EXPECT_EQ(articulos.Entero("n"), 4);
}

TEST(SincronizacionVentana, WhileTheOutsideLockIsHeldAGuardedActionOnlyShowsTheNotice) {
  Ventana v;
  SinSelector selector;
  auto* utilerias =
      new ui::UtileriasBaseDatos(v.ventana->almacen(), v.sesion, v.ventana->avisos(), selector,
                                 v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1")));
  v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->addWidget(utilerias);
  v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->setCurrentWidget(utilerias);
  utilerias->VerificarSeEstaSincronizando = [&] { return v.ventana->VerificarSeEstaSincronizando(); };
  bool claveSolicitada = false;
  utilerias->ClaveGerenteAceptada = [&] { return claveSolicitada = true; };
  v.carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), v.carpeta.Ruta() + QLatin1Char('/')},
                                   {QStringLiteral("TimerBloqueo"), QStringLiteral("1")}});

  QTest::mouseClick(utilerias->findChild<QPushButton*>(QStringLiteral("spdbtnValidarEstatusBD")),
                    Qt::LeftButton);
  EXPECT_TRUE(v.ventana->findChild<QFrame*>(QStringLiteral("rectProcesoDeSincronizacionAutomaticoIniciado"))
                  ->isVisible());
  EXPECT_FALSE(claveSolicitada);
  EXPECT_FALSE(utilerias->recFondoEstatusBD()->isVisible());
  EXPECT_EQ(v.carpeta.Leer(QLatin1String(kLogOperaciones)), QString());
  EXPECT_TRUE(v.avisos->mensajes.isEmpty());
}
