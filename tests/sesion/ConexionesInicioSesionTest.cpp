// A login with its first download, and a synchronisation after it, each make
// one connection to the back office: every call of a run goes on the run's
// own transport.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/Sesion.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "sesion/InicioSesion.h"
#include "support/CarpetaProgramaTemporal.h"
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

  Sesion sesion;
  pruebas::PantallaGrabada pantalla;
  pruebas::SincronizacionMuda sincronizacion;
  EnganchesInicioSesion enganches;
  const ParametrosInicioSesion parametros{
      sesion,
      pantalla,
      sincronizacion,
      enganches,
      [](const std::function<void()>& fn) { fn(); },
      {backoffice.UrlBase(), nullptr},
      {QStringLiteral("cajero1"), QStringLiteral("secreto1"), QStringLiteral("demo")},
      kIdDispositivo};
  const ResultadoInicioSesion resultado =
      EjecutarInicioSesion([&ruta] { return bd::Conexion::Abrir(ruta, "clave"); }, parametros);
  ASSERT_TRUE(resultado.Exitoso) << pantalla.mensajes.join(u'\n').toStdString();
  ASSERT_GT(backoffice.Peticiones().size(), 20);
  EXPECT_EQ(backoffice.Conexiones(), 1);

  sync::ParametrosDescarga descarga;
  descarga.credenciales = {QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("secreto1")};
  descarga.urlServiciosWeb = backoffice.UrlBase();
  ASSERT_TRUE(sync::ActualizaBaseCompleta(conexion, descarga, sincronizacion, false).Exito);
  EXPECT_EQ(backoffice.Conexiones(), 2);
}
