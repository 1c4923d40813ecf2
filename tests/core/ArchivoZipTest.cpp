/*
 * Creates archives with CrearArchivoZip and reads them back through libzip, so the result is
 * judged by a separate reader and not by the code that wrote it. The fixture keeps source files in
 * a subfolder and gives a single target path, which lets a test write twice to the same place. The
 * tests cover content and compression, replacement of an earlier file, and failures, after which
 * no archive may remain.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "core/ArchivoZip.h"

using namespace zarvo;

namespace {

struct Entrada {
  QByteArray contenido;
  // Zero is libzip's value for an uncompressed entry, so one that was never filled in cannot pass
  // for deflated.
  zip_uint16_t metodo = 0;
};

// Reads an archive back with libzip: each entry's name, bytes and method.
QMap<QString, Entrada> LeerZip(const QString& ruta) {
  QMap<QString, Entrada> entradas;
  int codigo = 0;
  // ZIP_CHECKCONS adds consistency checks on opening, so a damaged archive is refused here.
  zip_t* zip = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
  if (!zip) {
    // FAIL can only be used in functions returning void; this records the failure and the caller
    // gets an empty map.
    ADD_FAILURE() << "not a readable zip: " << ruta.toStdString() << " (libzip error " << codigo << ")";
    return entradas;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t info;
    zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &info);
    Entrada entrada;
    entrada.metodo = info.comp_method;
    entrada.contenido.resize(static_cast<qsizetype>(info.size));
    zip_file_t* archivo = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    // A short read or an error gives another count than the uncompressed size and fails here.
    EXPECT_EQ(zip_fread(archivo, entrada.contenido.data(), info.size), static_cast<zip_int64_t>(info.size));
    zip_fclose(archivo);
    // The map sorts by name, so keys() does not show the order inside the archive.
    entradas.insert(QString::fromUtf8(info.name), entrada);
  }
  zip_close(zip);
  return entradas;
}

class ArchivoZipTest : public ::testing::Test {
 protected:
  // Returns the full path, of which the archive should keep only the last part. The file is closed
  // on return, so its content is complete before it is archived.
  QString Escribir(const QString& nombre, const QByteArray& contenido) {
    QDir().mkpath(dir_.filePath(QStringLiteral("origen")));
    const QString ruta = dir_.filePath(QStringLiteral("origen/") + nombre);
    QFile archivo(ruta);
    EXPECT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(contenido);
    return ruta;
  }
  QString Zip() const { return dir_.filePath(QStringLiteral("LOGS_01022024.zip")); }

  QTemporaryDir dir_;
};

TEST_F(ArchivoZipTest, EachFileIsStoredDeflatedUnderItsOwnName) {
  QByteArray binario(200000, '\0');
  // The fixed seed gives the same bytes on every run. Random bytes hardly shrink, unlike the
  // repeated text, yet both must be stored as deflated.
  QRandomGenerator semilla(7);
  for (char& b : binario) b = static_cast<char>(semilla.bounded(256));
  const QByteArray texto = QStringLiteral("línea de operación\r\n").repeated(500).toUtf8();
  const QString uno = Escribir(QStringLiteral("ZarvoPOSDesconectado1.s3db"), binario);
  const QString dos = Escribir(QStringLiteral("LogOperaciónPosDesconectado.txt"), texto);

  CrearArchivoZip(Zip(), {uno, dos});

  const auto entradas = LeerZip(Zip());
  // Stops the test on a mismatch, because looking up a missing name below would only give an empty
  // entry.
  ASSERT_EQ(entradas.keys(), (QStringList{QStringLiteral("LogOperaciónPosDesconectado.txt"),
                                          QStringLiteral("ZarvoPOSDesconectado1.s3db")}));
  EXPECT_EQ(entradas[QStringLiteral("ZarvoPOSDesconectado1.s3db")].contenido, binario);
  EXPECT_EQ(entradas[QStringLiteral("LogOperaciónPosDesconectado.txt")].contenido, texto);
  for (const Entrada& e : entradas) EXPECT_EQ(e.metodo, ZIP_CM_DEFLATE);
}

TEST_F(ArchivoZipTest, ReplacesWhateverIsAtThePath) {
  const QString viejo = Escribir(QStringLiteral("LogExcepcionesPosDesconectado.txt"), "viejo");
  CrearArchivoZip(Zip(), {viejo});
  const QString nuevo = Escribir(QStringLiteral("LogOperacionPosDesconectado.txt"), "nuevo");
  CrearArchivoZip(Zip(), {nuevo});
  // A single name shows that the old archive was replaced, not added to.
  EXPECT_EQ(LeerZip(Zip()).keys(), QStringList{QStringLiteral("LogOperacionPosDesconectado.txt")});

  // A file that is not an archive (a half-written one) is replaced as well.
  QFile basura(Zip());
  ASSERT_TRUE(basura.open(QIODevice::WriteOnly | QIODevice::Truncate));
  basura.write("no es un zip");
  basura.close();
  CrearArchivoZip(Zip(), {viejo});
  EXPECT_EQ(LeerZip(Zip()).keys(), QStringList{QStringLiteral("LogExcepcionesPosDesconectado.txt")});
}

TEST_F(ArchivoZipTest, AFailureSaysWhyAndLeavesNoArchive) {
  const QString existente = Escribir(QStringLiteral("LogOperacionPosDesconectado.txt"), "x");
  // Leaves a good archive in place first, so the failed call has something old to remove.
  CrearArchivoZip(Zip(), {existente});
  const QString faltante = dir_.filePath(QStringLiteral("origen/LogExcepcionesPosDesconectado.txt"));
  try {
    // The good file comes first, so the failure strikes with part of the list already valid.
    CrearArchivoZip(Zip(), {existente, faltante});
    FAIL() << "a missing file must fail";
  } catch (const ErrorArchivoZip& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(faltante)) << e.what();
  }
  // Yesterday's archive must not pass for today's.
  EXPECT_FALSE(QFile::exists(Zip()));

  EXPECT_THROW(CrearArchivoZip(dir_.filePath(QStringLiteral("no/existe/LOGS.zip")), {existente}),
               ErrorArchivoZip);
  // An empty list is an error, not an empty archive.
  EXPECT_THROW(CrearArchivoZip(Zip(), {}), ErrorArchivoZip);
}

}  // namespace
