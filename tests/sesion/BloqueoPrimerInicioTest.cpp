// The first login's lock as the outside synchronisation process sees it:
// whenever ControlBloqueo goes back to "0", another reader of the store must
// already see the login's outcome and be able to write.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "core/Sesion.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/InicioSesionPrueba.h"
#include "support/PantallasGrabadas.h"

using namespace zarvo;
using pruebas::BackofficeFalso;
using Guion = BackofficeFalso::Guion;

namespace {

// What a second connection found at one "0".
struct Lectura {
  // The -1 defaults differ from a real count of 0, so a count that returned no row fails the test
  // in both cases.
  int usuarios = -1;
  int articulos = -1;
  bool puedeEscribir = false;
};

// Probes the store from inside the callback, through its own connection, so it sees only what the
// login has committed by that moment. It records readings and leaves the judging to the test body.
class LectorAlLiberar : public pruebas::SincronizacionMuda {
 public:
  explicit LectorAlLiberar(QString ruta) : ruta_(std::move(ruta)) {}

  void CambiaEstatusControl(int valor) override {
    if (valor != 0) return;
    bd::Conexion otra = bd::Conexion::Abrir(ruta_, "clave");
    // A writer still holding the store answers at once instead of waiting.
    otra.Ejecutar("PRAGMA busy_timeout = 0");
    Lectura lectura{Contar(otra, "IdsConfiguracion"), Contar(otra, "IdsArticulos")};
    // BEGIN IMMEDIATE asks for SQLite's write lock at once, where a plain BEGIN would put it off
    // until the first write. If the login's transaction still holds the lock this throws,
    // puedeEscribir stays false and the reading is still recorded. ROLLBACK gives the lock back so
    // that the probe doesn't block the login.
    try {
      otra.Ejecutar("BEGIN IMMEDIATE");
      otra.Ejecutar("ROLLBACK");
      lectura.puedeEscribir = true;
    } catch (const std::exception&) {
    }
    lecturas.push_back(lectura);
  }

  std::vector<Lectura> lecturas;

 private:
  // The table name is concatenated because SQL can't bind identifiers, so pass only literals.
  static int Contar(bd::Conexion& conexion, const char* tabla) {
    bd::Sentencia consulta = conexion.Preparar(QByteArray("SELECT COUNT(*) AS n FROM ") + tabla);
    return consulta.Siguiente() ? consulta.Entero("n") : -1;
  }

  QString ruta_;
};

struct Caso {
  const char* nombre;
  const char* operacionFallida;  // scripted to fail; null: none
  bool exitoso;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class BloqueoPrimerInicio : public ::testing::TestWithParam<Caso> {
 protected:
  void SetUp() override {
    backoffice.Iniciar();
    carpeta.EscribirConfiguracion({{QStringLiteral("WSDL"), backoffice.UrlBase()}});
    bd::Conexion conexion = bd::Conexion::Abrir(ruta, "clave");
    CrearTablasBD(conexion);
  }

  ResultadoInicioSesion Ingresar() {
    return pruebas::IniciarSesionCajero(ruta, backoffice.UrlBase(), pantalla, lector);
  }

  BackofficeFalso backoffice;
  pruebas::CarpetaProgramaTemporal carpeta;
  QTemporaryDir dir;
  // Members initialise in declaration order: ruta needs dir before it, and lector needs ruta.
  QString ruta = dir.filePath(QStringLiteral("prueba.s3db"));
  pruebas::PantallaGrabada pantalla;
  LectorAlLiberar lector{ruta};
};

TEST_P(BloqueoPrimerInicio, IsReleasedOnlyOnceTheLoginsTransactionHasEnded) {
  const Caso& caso = GetParam();
  if (caso.operacionFallida)
    backoffice.Programar(QString::fromLatin1(caso.operacionFallida),
                         {Guion::Modo::Falla, 0, QStringLiteral("Sin conexión a la base")});

  const ResultadoInicioSesion resultado = Ingresar();

  ASSERT_EQ(resultado.Exitoso, caso.exitoso) << pantalla.mensajes.join(u'\n').toStdString();
  // Without a reading the loop below would check nothing and pass.
  ASSERT_FALSE(lector.lecturas.empty());
  for (const Lectura& lectura : lector.lecturas) {
    EXPECT_TRUE(lectura.puedeEscribir);
    // A failed download must leave 0 users as well as 0 articles, so a partly saved login fails
    // here.
    EXPECT_EQ(lectura.usuarios, caso.exitoso ? 1 : 0);
    if (caso.exitoso)
      EXPECT_GT(lectura.articulos, 0);
    else
      EXPECT_EQ(lectura.articulos, 0);
  }
}

// The lambda turns nombre into the test's suffix, so names must be unique and use only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Casos, BloqueoPrimerInicio,
                         ::testing::Values(Caso{"DownloadSucceeds", nullptr, true},
                                           Caso{"DownloadFails", "ObtenerProductosPorVendedorPorEmpresa",
                                                false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
