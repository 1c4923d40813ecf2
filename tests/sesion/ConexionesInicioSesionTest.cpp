// A login with its first download, and a synchronisation after it, each make
// one connection to the back office: every call of a run goes on the run's
// own transport.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/Sesion.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/InicioSesionPrueba.h"
#include "support/PantallasGrabadas.h"
#include "sync/DescargaCompleta.h"

using namespace zarvo;

TEST(ConexionesInicioSesion, AFirstLoginAndASynchronisationMakeOneConnectionEach) {
  pruebas::BackofficeFalso backoffice;
  backoffice.Iniciar();
  pruebas::CarpetaProgramaTemporal carpeta;
  carpeta.EscribirConfiguracion({{QStringLiteral("WSDL"), backoffice.UrlBase()}});
  QTemporaryDir dir;
  const QString ruta = dir.filePath(QStringLiteral("prueba.s3db"));
  bd::Conexion conexion = bd::Conexion::Abrir(ruta, "clave");
  CrearTablasBD(conexion);

  pruebas::PantallaGrabada pantalla;
  pruebas::SincronizacionMuda sincronizacion;
  const ResultadoInicioSesion resultado =
      pruebas::IniciarSesionCajero(ruta, backoffice.UrlBase(), pantalla, sincronizacion);
  ASSERT_TRUE(resultado.Exitoso) << pantalla.mensajes.join(u'\n').toStdString();
  // The connection count below proves reuse only if many calls were made, so a login with 20
  // requests or fewer stops the test here.
  ASSERT_GT(backoffice.Peticiones().size(), 20);
  // The count runs on over the server's life: 1 after the login and 2 after the synchronisation,
  // so the second run adds exactly one.
  EXPECT_EQ(backoffice.Conexiones(), 1);

  sync::ParametrosDescarga descarga;
  descarga.credenciales = {QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("secreto1")};
  descarga.urlServiciosWeb = backoffice.UrlBase();
  // Runs on the test's own connection to the store the login has just filled. A failed run ends
  // the test, as its connection count would say nothing about a full synchronisation.
  ASSERT_TRUE(sync::ActualizaBaseCompleta(conexion, descarga, sincronizacion, false).Exito);
  EXPECT_EQ(backoffice.Conexiones(), 2);
}
