// A back office that drips its product answer keeps the first login, and the
// store's write lock, only until the catalogue deadline: the login then fails
// and leaves the store as it found it.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "backoffice/TransporteFalso.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/InicioSesionPrueba.h"
#include "support/PantallasGrabadas.h"

using namespace zarvo;
using pruebas::BackofficeFalso;

namespace {

int Contar(bd::Conexion& conexion, const char* tabla) {
  bd::Sentencia consulta = conexion.Preparar(QByteArray("SELECT COUNT(*) AS N FROM ") + tabla);
  consulta.Siguiente();
  return consulta.Entero("N");
}

// The lock writes of the download.
struct BloqueoGrabado : pruebas::SincronizacionMuda {
  void CambiaEstatusControl(int valor) override { valores.push_back(valor); }
  std::vector<int> valores;
};

TEST(PlazoInicioSesion, ADrippingCatalogueAnswerEndsAtItsDeadlineAndTheFirstLoginRollsBack) {
  const QString operacion = QStringLiteral("ObtenerProductosPorVendedorPorEmpresa");
  BackofficeFalso backoffice;
  backoffice.Iniciar();
  // The envelope's start, then one blank every half second for minutes.
  const QByteArray sobre = pruebas::SobreRespuesta(operacion, QStringLiteral("#"));
  const QByteArray inicio = sobre.left(sobre.indexOf('#'));
  backoffice.ProgramarCuerpo(operacion, {[inicio](qint64 i) -> QByteArray {
                                           if (i == 0) return inicio;
                                           return i < 600 ? QByteArray(" ") : QByteArray();
                                         },
                                         500});
  pruebas::CarpetaProgramaTemporal carpeta;
  carpeta.EscribirConfiguracion({{QStringLiteral("WSDL"), backoffice.UrlBase()},
                                 {QStringLiteral("PlazoCatalogos"), QStringLiteral("2")}});
  QTemporaryDir dir;
  const QString ruta = dir.filePath(QStringLiteral("prueba.s3db"));
  bd::Conexion conexion = bd::Conexion::Abrir(ruta, "clave");
  CrearTablasBD(conexion);

  pruebas::PantallaGrabada pantalla;
  BloqueoGrabado sincronizacion;
  const ResultadoInicioSesion resultado =
      pruebas::IniciarSesionCajero(ruta, backoffice.UrlBase(), pantalla, sincronizacion);

  EXPECT_FALSE(resultado.Exitoso);
  const QString tiempoAgotado = QStringLiteral("Se agotó el tiempo de espera del servidor");
  // The catalogue's failure is logged and the login page given back.
  EXPECT_EQ(pantalla.ingresoHabilitado, true);
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones)).contains(tiempoAgotado));
  // Nothing of the login stays: neither the user nor half a catalogue.
  EXPECT_EQ(Contar(conexion, "IdsConfiguracion"), 0);
  EXPECT_EQ(Contar(conexion, "IdsArticulos"), 0);
  // The lock was taken and is given back.
  ASSERT_FALSE(sincronizacion.valores.empty());
  EXPECT_EQ(sincronizacion.valores.front(), 1);
  EXPECT_EQ(sincronizacion.valores.back(), 0);
}

}  // namespace
