#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>

#include "core/Arranque.h"
#include "core/Logs.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {
// A program folder whose store sits in a folder of its own.
struct Terminal {
  explicit Terminal(const QString& tienda, const QString& controlBloqueo = QStringLiteral("0"))
      : carpeta({{QStringLiteral("RUTABD"), tienda}, {QStringLiteral("ControlBloqueo"), controlBloqueo}}) {}
  QString BloqueoPrograma() const { return carpeta.Archivo(QLatin1String(kBloqueoPrograma)); }
  CarpetaProgramaTemporal carpeta;
  AvisosGrabador avisos;
};

QString BloqueoTienda(const QTemporaryDir& tienda) {
  return tienda.filePath(QLatin1String(kArchivoBaseDatos) + QStringLiteral(".lock"));
}
}  // namespace

TEST(GuardiasArranque, TheFirstCopyHoldsBothLocksAndClearsALeftLockFlag) {
  QTemporaryDir tienda;
  Terminal terminal(tienda.path() + QStringLiteral("/datos"), QStringLiteral("1"));
  GuardiasArranque guardias;
  EXPECT_EQ(guardias.Tomar(terminal.avisos), std::nullopt);
  EXPECT_TRUE(terminal.avisos.mensajes.isEmpty());
  EXPECT_TRUE(QFile::exists(terminal.BloqueoPrograma()));
  // RUTABD without its separator still names the folder the store goes in.
  EXPECT_TRUE(QFile::exists(tienda.filePath(QStringLiteral("datos/")) + QLatin1String(kArchivoBaseDatos) +
                            QStringLiteral(".lock")));
  EXPECT_EQ(configuracion::Leer(configuracion::kControlBloqueo), QStringLiteral("0"));
  EXPECT_TRUE(
      terminal.carpeta.Leer(QLatin1String(kLogOperaciones)).contains(QStringLiteral("ControlBloqueo")));
}

TEST(GuardiasArranque, ASecondCopyOnTheSameFolderOrStoreEndsSilently) {
  QTemporaryDir tienda;
  GuardiasArranque primera;
  {
    Terminal terminal(tienda.path());
    ASSERT_EQ(primera.Tomar(terminal.avisos), std::nullopt);
    GuardiasArranque mismaCarpeta;
    EXPECT_EQ(mismaCarpeta.Tomar(terminal.avisos), 0);
    EXPECT_TRUE(terminal.avisos.mensajes.isEmpty());
  }
  // Another program folder pointing at the same store, with its own flag.
  Terminal otra(tienda.path(), QStringLiteral("1"));
  GuardiasArranque mismaTienda;
  EXPECT_EQ(mismaTienda.Tomar(otra.avisos), 0);
  EXPECT_TRUE(otra.avisos.mensajes.isEmpty());
  // The running copy may be synchronising: its flag is not touched.
  EXPECT_EQ(configuracion::Leer(configuracion::kControlBloqueo), QStringLiteral("1"));
}

TEST(GuardiasArranque, ALockFileThatCannotBeOpenedIsShownAndEndsWithAFailure) {
  QTemporaryDir tienda;
  const struct {
    const char* nombre;
    bool junto;  // beside the program, else beside the store
  } casos[] = {{"junto al programa", true}, {"junto a la tienda", false}};
  for (const auto& caso : casos) {
    Terminal terminal(tienda.path() + QLatin1Char('/'));
    const QString ruta = caso.junto ? terminal.BloqueoPrograma() : BloqueoTienda(tienda);
    // A folder in the lock file's place: not even root opens it for writing.
    ASSERT_TRUE(QDir().mkpath(ruta));
    GuardiasArranque guardias;
    EXPECT_EQ(guardias.Tomar(terminal.avisos), 1) << caso.nombre;
    ASSERT_EQ(terminal.avisos.mensajes.size(), 1) << caso.nombre;
    EXPECT_TRUE(terminal.avisos.mensajes[0].startsWith(
        QStringLiteral("No se pudo abrir el archivo de bloqueo ") + ruta + QStringLiteral(": ")))
        << terminal.avisos.mensajes[0].toStdString();
    EXPECT_TRUE(terminal.carpeta.Leer(QLatin1String(kLogExcepciones)).contains(ruta)) << caso.nombre;
    QDir(ruta).removeRecursively();
  }
}

// A settings file that cannot be read would read as empty, and an empty
// RUTABD puts a new store beside the program: start-up stops, naming the
// file, and makes nothing there; so does one giving RUTABD twice, or its
// section twice. A missing file, or one in the ANSI code page or in UTF-16,
// starts with its RUTABD.
TEST(GuardiasArranque, ASettingsFileThatCannotBeReadStopsStartUpAndMakesNothing) {
  const struct {
    const char* caso;
    std::function<void(const QString& ruta, const QString& tienda)> poner;
    const char* motivo;  // null: it starts
  } casos[] = {
      {"random bytes",
       [](const QString& ruta, const QString&) {
         QFile archivo(ruta);
         ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
         QByteArray bytes(4096, Qt::Uninitialized);
         quint32 semilla = 7;
         for (char& b : bytes) b = char((semilla = semilla * 1103515245u + 12345u) >> 24);
         archivo.write(bytes);
       },
       "su contenido no es texto"},
      {"a folder in its place",
       [](const QString& ruta, const QString&) {
         QFile::remove(ruta);
         ASSERT_TRUE(QDir().mkpath(ruta));
       },
       "en su lugar hay una carpeta"},
      // A FIFO would block the open until a writer came: start-up would hang.
      {"a FIFO in its place",
       [](const QString& ruta, const QString&) {
         QFile::remove(ruta);
         ASSERT_EQ(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
       },
       "en su lugar hay un archivo especial, no uno de texto"},
      // The first would be taken and a new, empty store made there.
      {"RUTABD given twice",
       [](const QString& ruta, const QString& tienda) {
         QFile archivo(ruta);
         ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
         archivo.write(("[Configuracion]\r\nRUTABD=" + tienda +
                        "/nueva/\r\nWSDL=http://tienda/\r\nRUTABD=" + tienda + "/Peña/\r\n")
                           .toUtf8());
       },
       "la clave RUTABD aparece dos veces (líneas 2 y 4); deje una sola"},
      // The first block has no RUTABD: a new, empty store in the current
      // folder, and the second block's never read.
      {"RUTABD in a second block",
       [](const QString& ruta, const QString& tienda) {
         QFile archivo(ruta);
         ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
         archivo.write(("[Configuracion]\r\nWSDL=http://tienda/\r\n\r\n[ configuracion ]\r\nRUTABD=" +
                        tienda + "/Peña/\r\n")
                           .toUtf8());
       },
       "la sección [Configuracion] aparece dos veces (líneas 1 y 4); deje una sola"},
      {"missing", [](const QString& ruta, const QString&) { QFile::remove(ruta); }, nullptr},
      {"ANSI code page",
       [](const QString& ruta, const QString& tienda) {
         QFile archivo(ruta);
         ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
         archivo.write("[Configuracion]\r\nRUTABD=" + (tienda + QStringLiteral("/Peña/")).toLatin1() +
                       "\r\n");
       },
       nullptr},
      // Notepad's "Unicode".
      {"UTF-16 with its mark",
       [](const QString& ruta, const QString& tienda) {
         QFile archivo(ruta);
         ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
         QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
         archivo.write(utf16.encode(QStringLiteral("[Configuracion]\r\nRUTABD=") + tienda +
                                    QStringLiteral("/Peña/\r\n")));
       },
       nullptr},
  };
  const QString antes = QDir::currentPath();
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    QTemporaryDir actual, tienda;
    ASSERT_TRUE(QDir::setCurrent(actual.path()));
    CarpetaProgramaTemporal carpeta;
    caso.poner(carpeta.RutaConfiguracion(), tienda.path());
    AvisosGrabador avisos;
    GuardiasArranque guardias;
    const std::optional<int> salida = guardias.Tomar(avisos);
    QDir::setCurrent(antes);
    if (!caso.motivo) {
      EXPECT_EQ(salida, std::nullopt);
      EXPECT_TRUE(avisos.mensajes.isEmpty());
      // A file that was there was read: the store's lock is in its RUTABD.
      if (QFile::exists(carpeta.RutaConfiguracion())) {
        EXPECT_TRUE(QFile::exists(tienda.filePath(QStringLiteral("Peña/") + QLatin1String(kArchivoBaseDatos) +
                                                  QStringLiteral(".lock"))));
      }
      continue;
    }
    EXPECT_EQ(salida, 1);
    const QString texto =
        QStringLiteral("No se pudo leer el archivo de configuración %1: %2. La terminal se cerrará.")
            .arg(carpeta.RutaConfiguracion(), QString::fromUtf8(caso.motivo));
    EXPECT_EQ(avisos.mensajes, QStringList{texto});
    EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones)).contains(texto));
    // No store, lock or folder where an empty RUTABD, or either of two,
    // would put them.
    EXPECT_EQ(QDir(actual.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(tienda.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  }
  if (QDir::currentPath() != antes) QDir::setCurrent(antes);
}
