// The first login of a terminal end to end: the real complete download
// against the fake back office, through the main window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include "ControlesPantallas.h"
#include "app/Terminal.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/BaseDatos.h"
#include "core/ui/ControladorLogin.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/TfrmLumeqPOS.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using zarvo::pruebas::AvisosGrabador;
using zarvo::pruebas::BackofficeFalso;
using zarvo::pruebas::CarpetaProgramaTemporal;
using Guion = BackofficeFalso::Guion;

namespace {

// Members are built in the order declared and destroyed in reverse, so the window goes first,
// while the store, the session and the folder it works on still exist.
class PrimerInicio : public ::testing::Test {
 protected:
  void SetUp() override {
    // Started before the configuration is written, so the address stored under WSDL is that of the
    // running fake; the window is assembled last, once both settings are in the folder.
    backoffice.Iniciar();
    carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/')},
                                   {QStringLiteral("WSDL"), backoffice.UrlBase()}});
    auto grabador = std::make_unique<AvisosGrabador>();
    // The raw pointer is taken before the move, since ownership goes to the terminal; it may be
    // used as long as the recorder lives there.
    avisos = grabador.get();
    ventana = app::ArmarTerminal(sesion, almacen, std::move(grabador));
    ventana->show();
  }

  // Fills in the form, clicks and reports whether the login succeeded, not merely ended. The user
  // name has a trailing space, which the login has to tolerate for these tests to pass.
  bool Ingresar() {
    ui::PaginaLogin& pagina = *ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
    Controles(pagina).EditUsuario->setText(QStringLiteral("Cajero1 "));
    Controles(pagina).EditPass->setText(QStringLiteral("secreto1"));
    Controles(pagina).EditLicencia->setText(QStringLiteral("demo"));
    QSignalSpy fin(&ventana->login(), &ui::ControladorLogin::InicioSesionTerminado);
    Controles(pagina).spdbtnIngresarSistema->click();
    // Runs the event loop for up to two minutes. EXPECT is used because ASSERT needs a function
    // returning void; after a timeout the last result is still returned.
    EXPECT_TRUE(fin.wait(120000));
    return ventana->login().UltimoResultado().Exitoso;
  }

  // The table name is joined into the SQL because a name cannot be bound as a parameter. With no
  // row it gives -1, so a failed read does not pass for an empty table.
  int Contar(const char* tabla) {
    bd::Sentencia consulta =
        ventana->almacen().DatosLumeqsysVR().Preparar(QByteArray("SELECT COUNT(*) AS n FROM ") + tabla);
    return consulta.Siguiente() ? consulta.Entero("n") : -1;
  }

  BackofficeFalso backoffice;
  CarpetaProgramaTemporal carpeta;
  Sesion sesion;
  AlmacenLocal almacen{sesion};
  AvisosGrabador* avisos = nullptr;
  std::unique_ptr<ui::TfrmLumeqPOS> ventana;
};

TEST_F(PrimerInicio, TheFirstUserFillsTheStoreAndEndsWithTheLockReleased) {
  ASSERT_TRUE(Ingresar()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Contar("IdsConfiguracion"), 1);
  EXPECT_EQ(Contar("IdsControl"), 1);
  EXPECT_GT(Contar("IdsArticulos"), 0);
  EXPECT_GT(Contar("IdsClientes"), 0);
  EXPECT_GT(Contar("IdsPermisosAcceso"), 0);
  EXPECT_EQ(configuracion::Leer(configuracion::kControlBloqueo), QStringLiteral("0"));
  EXPECT_FALSE(sesion.SincronizacionEnCurso);
  EXPECT_FALSE(sesion.ErrorDescargaCatalogo);

  // A first user has no saved settings: the settings screen, ready to pick
  // the branch and register.
  EXPECT_EQ(ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->currentWidget()->objectName(),
            QStringLiteral("tbitemConfPrincipal"));
  auto* almacenes = ventana->findChild<QComboBox*>(QStringLiteral("cbAlmacenSucursal"));
  ASSERT_NE(almacenes, nullptr);
  EXPECT_GT(almacenes->count(), 0);
}

// The programmed failure hits the product download, yet the configuration and control tables must
// be empty too, not just the products.
TEST_F(PrimerInicio, AFailedDownloadLeavesNothingAndTheNextLoginTriesAgain) {
  backoffice.Programar(QStringLiteral("ObtenerProductosPorVendedorPorEmpresa"),
                       {Guion::Modo::Falla, 0, QStringLiteral("Sin conexión a la base")});
  EXPECT_FALSE(Ingresar());
  EXPECT_EQ(Contar("IdsConfiguracion"), 0);
  EXPECT_EQ(Contar("IdsControl"), 0);
  EXPECT_EQ(Contar("IdsArticulos"), 0);
  EXPECT_EQ(configuracion::Leer(configuracion::kControlBloqueo), QStringLiteral("0"));
  // The button must be enabled again: click() does nothing on a disabled one, and the second login
  // below would time out.
  EXPECT_TRUE(Controles(ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
                  .spdbtnIngresarSistema->isEnabled());

  // Drops the programmed failure; the same window then logs in, and a count of 1 shows that the
  // failed attempt left no extra configuration row.
  backoffice.Limpiar();
  EXPECT_TRUE(Ingresar()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Contar("IdsConfiguracion"), 1);
  EXPECT_GT(Contar("IdsArticulos"), 0);
}

}  // namespace

namespace {

// A back office that gives the user no permissions, or a failure without
// its text: the first login fails with a message that says why.
struct SinPermisos {
  const char* operacion;
  Guion guion;
  const char* mensaje;
};

void PrintTo(const SinPermisos& caso, std::ostream* os) { *os << caso.operacion << " -> " << caso.mensaje; }

// WithParamInterface adds the parameter alone; TestWithParam would bring a second Test base beside
// the one PrimerInicio already has.
class PrimerInicioSinPermisos : public PrimerInicio, public ::testing::WithParamInterface<SinPermisos> {};

TEST_P(PrimerInicioSinPermisos, TheFirstLoginFailsWithAMessage) {
  backoffice.Programar(QString::fromLatin1(GetParam().operacion), GetParam().guion);
  EXPECT_FALSE(Ingresar());
  const QString esperado = QString::fromUtf8(GetParam().mensaje);
  EXPECT_TRUE(avisos->mensajes.contains(esperado)) << avisos->mensajes.join(u'\n').toStdString();
  for (const QString& m : avisos->mensajes) {
    EXPECT_FALSE(m.trimmed().isEmpty());
    EXPECT_NE(m, QStringLiteral("Exito!"));
  }
  EXPECT_TRUE(Controles(ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
                  .spdbtnIngresarSistema->isEnabled());
}

// An answer with the status alone and one with no text both fall back to a fixed message, while a
// text sent by the back office is shown as it came. The access permissions have a fallback of
// their own.
INSTANTIATE_TEST_SUITE_P(
    Casos, PrimerInicioSinPermisos,
    ::testing::Values(SinPermisos{"ObtenerPermisosOperacionApp",
                                  {Guion::Modo::SoloEstado},
                                  "El usuario no cuenta con permisos de operación en el sistema!"},
                      SinPermisos{"ObtenerPermisosOperacionApp",
                                  {Guion::Modo::EstadoDistinto, 1, QString()},
                                  "El usuario no cuenta con permisos de operación en el sistema!"},
                      SinPermisos{"ObtenerPermisosOperacionApp",
                                  {Guion::Modo::EstadoDistinto, 1, QStringLiteral("Usuario sin vendedor")},
                                  "Usuario sin vendedor"},
                      SinPermisos{"ObtenerPermisosDeAccesoApp",
                                  {Guion::Modo::SoloEstado},
                                  "El usuario no cuenta con permisos de acceso al sistema!"}));

}  // namespace
