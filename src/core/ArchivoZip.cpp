#include "core/ArchivoZip.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>

#include "platform/ArchivoPrivado.h"

namespace zarvo {
namespace {

[[noreturn]] void Fallar(const QString& rutaZip, const QString& motivo) {
  throw ErrorArchivoZip(
      QStringLiteral("No se pudo crear el archivo %1: %2").arg(rutaZip, motivo).toStdString());
}

// Discards the unfinished archive (libzip writes nothing until it closes).
[[noreturn]] void Abandonar(zip_t* zip, const QString& rutaZip) {
  const QString motivo = QString::fromLocal8Bit(zip_strerror(zip));
  zip_discard(zip);
  Fallar(rutaZip, motivo);
}

zip_t* Abrir(const QString& rutaZip) {
  // Owner-only from the start: libzip writes the archive through a file
  // that takes the mode of the one it replaces (truncated: read as empty).
  if (!plataforma::CrearSoloDueno(rutaZip)) Fallar(rutaZip, QStringLiteral("no se pudo crear el archivo"));
  int codigo = 0;
  zip_t* zip = zip_open(QFile::encodeName(rutaZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
  if (zip) return zip;
  zip_error_t error;
  zip_error_init_with_code(&error, codigo);
  const QString motivo = QString::fromLocal8Bit(zip_error_strerror(&error));
  zip_error_fini(&error);
  Fallar(rutaZip, motivo);
}

void Agregar(zip_t* zip, const QString& rutaZip, const QString& archivo) {
  // Length -1: the whole file.
  zip_source_t* fuente = zip_source_file(zip, QFile::encodeName(archivo).constData(), 0, -1);
  if (!fuente) Abandonar(zip, rutaZip);
  const zip_int64_t indice =
      zip_file_add(zip, QFileInfo(archivo).fileName().toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8);
  if (indice < 0) {
    zip_source_free(fuente);
    Abandonar(zip, rutaZip);
  }
  if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(indice), ZIP_CM_DEFLATE, 0) != 0)
    Abandonar(zip, rutaZip);
}

}  // namespace

void CrearArchivoZip(const QString& rutaZip, const QStringList& archivos) {
  if (QFileInfo::exists(rutaZip) && !QFile::remove(rutaZip))
    Fallar(rutaZip, QStringLiteral("no se pudo reemplazar el archivo existente"));
  if (archivos.isEmpty()) Fallar(rutaZip, QStringLiteral("no hay archivos para comprimir"));
  // libzip reads the files only when it closes; a missing one is named here.
  for (const QString& archivo : archivos)
    if (!QFileInfo(archivo).isFile()) Fallar(rutaZip, QStringLiteral("no existe %1").arg(archivo));

  try {
    zip_t* zip = Abrir(rutaZip);
    for (const QString& archivo : archivos) Agregar(zip, rutaZip, archivo);
    if (zip_close(zip) != 0) Abandonar(zip, rutaZip);
  } catch (const ErrorArchivoZip&) {
    QFile::remove(rutaZip);  // the empty file made owner-only above
    throw;
  }
}

}  // namespace zarvo
