// The login notice's file is read as what the program writes there: a few
// lines of text. Whatever else lands in it (bytes that are not text, lines
// past the limit, a file of any size) gives only its readable lines.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <functional>

#include "core/AvisoInicioSesion.h"
#include "core/Logs.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using zarvo::pruebas::CarpetaProgramaTemporal;

namespace {

void Escribir(const CarpetaProgramaTemporal& carpeta, const QByteArray& bytes) {
  QFile archivo(carpeta.Archivo(QStringLiteral("AvisoInicioSesion.txt")));
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  ASSERT_EQ(archivo.write(bytes), bytes.size());
}

const QByteArray kLinea = QStringLiteral("Venta FA-8 en espera en Caja Ágil: se retoma en esa caja").toUtf8();

TEST(AvisoInicioSesion, OnlyTheReadableWholeLinesWithinTheLimitAreRead) {
  struct Caso {
    const char* nombre;
    QByteArray bytes;
    QString aviso;
    bool registrado;
  };
  const QString linea = QString::fromUtf8(kLinea);
  // "ñ" (two bytes) straddling the limit: the line it ends is cut, the ones before stay.
  QByteArray alLimite = kLinea + '\n';
  alLimite += QByteArray(kMaximoAvisoInicioSesion - alLimite.size() - 1, 'a') + "\xC3\xB1\n";
  const Caso casos[] = {
      {"as written, its ends trimmed", "  " + kLinea + "\r\n\r\n" + kLinea + " \n", linea + u'\n' + linea,
       false},
      {"markup is text", "<h1>Aviso</h1> <a href='x'>aqu\xC3\xAD</a>",
       QStringLiteral("<h1>Aviso</h1> <a href='x'>aquí</a>"), false},
      {"a line of invalid bytes goes", kLinea + "\nFA\xFF\xFE-9\n" + kLinea, linea + u'\n' + linea, true},
      {"a line with control characters goes", "FA\x1B[2J\n" + kLinea + QByteArray("\nA\0B", 4), linea, true},
      {"the line cut by the limit goes", alLimite, linea, true},
      {"one line longer than the limit gives nothing",
       QByteArray(3 * kMaximoAvisoInicioSesion, 'x'),
       {},
       true},
  };
  for (const Caso& c : casos) {
    CarpetaProgramaTemporal carpeta;
    Escribir(carpeta, c.bytes);
    EXPECT_EQ(LeerAvisoInicioSesion(), c.aviso) << c.nombre;
    EXPECT_EQ(!carpeta.Leer(kLogExcepciones).isEmpty(), c.registrado) << c.nombre;
  }
}

TEST(AvisoInicioSesion, RandomBytesGiveNoUnreadableText) {
  CarpetaProgramaTemporal carpeta;
  QRandomGenerator azar(89);
  QByteArray bytes(kMaximoAvisoInicioSesion, '\0');
  for (char& b : bytes) b = char(azar.bounded(256));
  Escribir(carpeta, bytes);
  const QString aviso = LeerAvisoInicioSesion();
  for (const QChar c : aviso) {
    EXPECT_NE(c, QChar::ReplacementCharacter);
    EXPECT_TRUE(c == u'\n' || c.category() != QChar::Other_Control) << int(c.unicode());
  }
  EXPECT_FALSE(carpeta.Leer(kLogExcepciones).isEmpty());
}

// Anything but a regular file in its place (a named pipe nobody writes to,
// which an open would wait on for ever, a device, a folder) is not read:
// the start goes on with no notice, and the next log-out writes a file.
TEST(AvisoInicioSesion, WhatIsNoRegularFileIsNotReadNorWaitedOn) {
  const struct {
    const char* caso;
    std::function<bool(const QString&)> crear;
  } casos[] = {
      {"a named pipe with no writer",
       [](const QString& ruta) { return mkfifo(QFile::encodeName(ruta).constData(), 0600) == 0; }},
      {"a link to a device",
       [](const QString& ruta) { return QFile::link(QStringLiteral("/dev/zero"), ruta); }},
      {"a folder", [](const QString& ruta) { return QDir().mkdir(ruta); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    CarpetaProgramaTemporal carpeta;
    const QString ruta = carpeta.Archivo(QStringLiteral("AvisoInicioSesion.txt"));
    ASSERT_TRUE(c.crear(ruta));
    EXPECT_TRUE(LeerAvisoInicioSesion().isEmpty());
    EXPECT_TRUE(carpeta.Leer(kLogExcepciones).contains(QStringLiteral("no es un archivo")));
  }
  CarpetaProgramaTemporal carpeta;
  const QString ruta = carpeta.Archivo(QStringLiteral("AvisoInicioSesion.txt"));
  ASSERT_EQ(mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
  GuardarAvisoInicioSesion(QString::fromUtf8(kLinea));
  EXPECT_EQ(LeerAvisoInicioSesion(), QString::fromUtf8(kLinea));
}

// What the log-out writes is what the next start reads; nothing left, no file.
TEST(AvisoInicioSesion, WhatIsSavedIsReadBackAndEmptyRemovesTheFile) {
  CarpetaProgramaTemporal carpeta;
  const QString aviso = QString::fromUtf8(kLinea) + QStringLiteral("\nVenta FR-2 en espera: se retoma");
  GuardarAvisoInicioSesion(aviso);
  EXPECT_EQ(LeerAvisoInicioSesion(), aviso);
  GuardarAvisoInicioSesion({});
  EXPECT_FALSE(QFile::exists(carpeta.Archivo(QStringLiteral("AvisoInicioSesion.txt"))));
  EXPECT_TRUE(LeerAvisoInicioSesion().isEmpty());
}

}  // namespace
