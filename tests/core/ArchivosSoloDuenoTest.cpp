#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <optional>

#include "core/Logs.h"
#include "core/settings/ArchivoIni.h"
#include "core/store/BaseDatos.h"
#include "platform/InstanciaUnica.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;

namespace {

// The usual umask while the test runs; the previous one comes back after it.
class Umask022 {
 public:
  Umask022() : anterior_(::umask(022)) {}
  ~Umask022() { ::umask(anterior_); }

 private:
  mode_t anterior_;
};

mode_t Modo(const QString& ruta) {
  struct stat datos {};
  if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0) return 0;
  return datos.st_mode & 0777;
}

}  // namespace

// Every file the terminal itself creates can be read by its user alone: the
// logs name customers, the settings may hold the store's key.
TEST(ArchivosSoloDueno, EveryFileTheTerminalCreatesIsOwnerOnlyUnderTheUsualUmask) {
  Umask022 umask;
  pruebas::CarpetaProgramaTemporal carpeta;
  const QString almacen = carpeta.Archivo(QStringLiteral("ZarvoPOSDesconectado.s3db"));
  std::optional<bd::Conexion> conexion;
  std::optional<plataforma::InstanciaUnica> bloqueo;
  struct Caso {
    QString archivo;
    std::function<void()> crear;
  };
  const Caso casos[] = {
      {QString::fromLatin1(kLogExcepciones), [] { EscribirLogExcepciones(QStringLiteral("falla")); }},
      {QString::fromLatin1(kLogOperaciones), [] { EscribirLogOperaciones(QStringLiteral("venta")); }},
      {QStringLiteral("nueva/Configuracion.ini"),
       [&] {
         QDir(carpeta.Ruta()).mkdir(QStringLiteral("nueva"));
         ArchivoIni ini(carpeta.Archivo(QStringLiteral("nueva/Configuracion.ini")));
         ini.Escribir(QStringLiteral("Configuracion"), QStringLiteral("ClaveBaseDatos"), QStringLiteral("k"));
         QString error;
         ASSERT_TRUE(ini.Guardar(&error)) << error.toStdString();
       }},
      {QStringLiteral("ZarvoPOSDesconectado.s3db"),
       [&] {
         conexion.emplace(bd::Conexion::Abrir(almacen, QByteArrayLiteral("clave")));
         conexion->Ejecutar("CREATE TABLE t (x INTEGER)");
       }},
      // Open while the connection above lives.
      {QStringLiteral("ZarvoPOSDesconectado.s3db-wal"), [] {}},
      {QStringLiteral("ZarvoPOSDesconectado.s3db-shm"), [] {}},
      {QStringLiteral("ZarvoPOSDesconectado.s3db.lock"),
       [&] { bloqueo.emplace(almacen + QStringLiteral(".lock")); }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.archivo.toStdString());
    caso.crear();
    const QString ruta = carpeta.Archivo(caso.archivo);
    ASSERT_TRUE(QFileInfo::exists(ruta));
    EXPECT_EQ(Modo(ruta), mode_t(0600));
  }
}

// A settings file the owner opened up keeps its mode across a save.
TEST(ArchivosSoloDueno, AnExistingSettingsFileKeepsItsMode) {
  Umask022 umask;
  pruebas::CarpetaProgramaTemporal carpeta({{QStringLiteral("RUTABD"), QString()}});
  const QString ruta = carpeta.RutaConfiguracion();
  ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0640), 0);
  ArchivoIni ini(ruta);
  ini.Escribir(QStringLiteral("Configuracion"), QStringLiteral("WSDL"), QStringLiteral("http://x/"));
  ASSERT_TRUE(ini.Guardar());
  EXPECT_EQ(Modo(ruta), mode_t(0640));
}
