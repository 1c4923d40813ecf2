/*
 * Checks the permission bits of the files the terminal creates, rewrites or finds at start-up.
 * Each test works in a temporary program folder with the umask fixed at 022, and reads the result
 * back from disk through stat rather than trusting what a call returned. The first test goes
 * through the code that creates each file, the second saves over a settings file that already has
 * a mode, and the third opens a set of files to others and lets the start-up guards run over them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <optional>

#include "core/ArchivoZip.h"
#include "core/Arranque.h"
#include "core/Logs.h"
#include "core/settings/ArchivoIni.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "platform/InstanciaUnica.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;

namespace {

// The usual umask while the test runs; the previous one comes back after it.
class Umask022 {
 public:
  // umask() returns the mask it replaces, so one call both sets 022 and gives the destructor the
  // value to put back. The mask belongs to the whole process, so without that step it would leak
  // into later tests.
  Umask022() : anterior_(::umask(022)) {}
  ~Umask022() { ::umask(anterior_); }

 private:
  mode_t anterior_;
};

// Gives the permission bits alone, with the file type masked off, so files and folders compare
// alike. A path that cannot be read gives 0, which matches no mode expected here, so a missing
// file fails the comparison.
mode_t Modo(const QString& ruta) {
  struct stat datos {};
  if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0) return 0;
  return datos.st_mode & 0777;
}

}  // namespace

// Every file the terminal itself creates can be read by its user alone: the
// logs name customers, the settings may hold the store's key.
TEST(ArchivosSoloDueno, EveryFileTheTerminalCreatesIsOwnerOnlyUnderTheUsualUmask) {
  // Under 022 a file created with the common 0666 ends up as 0644, so 0600 can only come from code
  // that restricts the mode itself.
  Umask022 umask;
  pruebas::CarpetaProgramaTemporal carpeta;
  const QString almacen = carpeta.Archivo(QStringLiteral("ZarvoPOSDesconectado.s3db"));
  // Both outlive the lambdas that fill them: SQLite removes the -wal and -shm files when the last
  // connection closes, and their cases come after the one that opens it. Declared after the
  // folder, they are also destroyed before it.
  std::optional<bd::Conexion> conexion;
  std::optional<plataforma::InstanciaUnica> bloqueo;
  struct Caso {
    QString archivo;
    std::function<void()> crear;
  };
  // The order matters: the -wal and -shm cases create nothing and rely on the connection of the
  // case before, and the zip packs the operations log written by the second case.
  const Caso casos[] = {
      {QString::fromLatin1(kLogExcepciones), [] { EscribirLogExcepciones(QStringLiteral("falla")); }},
      {QString::fromLatin1(kLogOperaciones), [] { EscribirLogOperaciones(QStringLiteral("venta")); }},
      {QStringLiteral("nueva/Configuracion.ini"),
       [&] {
         QDir(carpeta.Ruta()).mkdir(QStringLiteral("nueva"));
         ArchivoIni ini(carpeta.Archivo(QStringLiteral("nueva/Configuracion.ini")));
         ini.Escribir(QStringLiteral("Configuracion"), QStringLiteral("ClaveBaseDatos"), QStringLiteral("k"));
         QString error;
         // A failed ASSERT inside a lambda leaves only the lambda; the existence check in the loop
         // below is what stops the test.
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
      {QStringLiteral("BD_01022024.zip"),
       [&] {
         CrearArchivoZip(carpeta.Archivo(QStringLiteral("BD_01022024.zip")),
                         {carpeta.Archivo(QLatin1String(kLogOperaciones))});
       }},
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
  // 0640 is neither the 0600 of a new file nor the 0644 the umask would give, so a save that
  // recreated the file with either would show.
  ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0640), 0);
  ArchivoIni ini(ruta);
  ini.Escribir(QStringLiteral("Configuracion"), QStringLiteral("WSDL"), QStringLiteral("http://x/"));
  ASSERT_TRUE(ini.Guardar());
  EXPECT_EQ(Modo(ruta), mode_t(0640));
}

// What an older terminal or another tool left open to others is made
// owner-only when the terminal starts, whatever else sits beside it.
TEST(ArchivosSoloDueno, TheTerminalsFilesLeftOpenToOthersAreMadeOwnerOnlyAtStartUp) {
  Umask022 umask;
  pruebas::CarpetaProgramaTemporal carpeta;
  const QString datos = carpeta.Ruta() + QStringLiteral("/datos/");
  carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), datos}});
  ASSERT_TRUE(QDir().mkpath(datos + QStringLiteral("Tickets")));
  const struct {
    const char* nombre;
    mode_t antes;
    mode_t despues;
  } casos[] = {
      {"Configuracion.ini", 0644, 0600},
      {"LogExcepcionesPosDesconectado.txt", 0664, 0600},
      {"LogOperacionPosDesconectado.txt", 0644, 0600},
      {"LOGS_01022024.zip", 0644, 0600},
      {"BD_01022024.zip", 0666, 0600},
      {"datos/ZarvoPOSDesconectado.s3db", 0644, 0600},
      {"datos/ZarvoPOSDesconectado.s3db-wal", 0644, 0600},
      {"datos/ZarvoPOSDesconectado.s3db-shm", 0644, 0600},
      {"datos/ZarvoPOSDesconectado1.s3db", 0640, 0600},
      {"datos/Formato.png", 0644, 0600},
      {"datos/Remision.png", 0644, 0600},
      {"datos/Tickets/Ticket-20240201-100000-000.pdf", 0644, 0600},
      {"datos/Tickets", 0755, 0700},
      // Not the terminal's: left as they are.
      {"datos/notas.txt", 0644, 0644},
      {"otro.zip", 0644, 0644},
  };
  // Every file is in place with its open mode before the guards run once; the modes are checked in
  // a second loop.
  for (const auto& caso : casos) {
    const QString ruta = carpeta.Archivo(QLatin1String(caso.nombre));
    if (!QFileInfo(ruta).isDir()) {
      QFile archivo(ruta);
      ASSERT_TRUE(archivo.open(QIODevice::Append)) << caso.nombre;  // the settings keep RUTABD
    }
    // chmod ignores the umask, so modes such as 0666 and 0664 can be set here although 022 would
    // strip them at creation.
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), caso.antes), 0) << caso.nombre;
  }

  pruebas::AvisosGrabador avisos;
  GuardiasArranque guardias;
  // nullopt means start-up may go on; a number would be the exit code, and the modes below would
  // then prove nothing.
  ASSERT_EQ(guardias.Tomar(avisos), std::nullopt) << avisos.mensajes.join('\n').toStdString();
  for (const auto& caso : casos)
    EXPECT_EQ(Modo(carpeta.Archivo(QLatin1String(caso.nombre))), caso.despues) << caso.nombre;
}
