/*
 * Keeps the login page's notice between runs in a text file beside the program. Reading takes a
 * limited number of bytes and passes each line through LineaLegible, keeping the readable,
 * non-empty ones. Saving replaces the whole file, or removes it when the notice is empty, and logs
 * a failure.
 */
#include "core/AvisoInicioSesion.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <optional>

#include "core/Logs.h"
#include "platform/ArchivoPrivado.h"
#include "platform/CarpetaPrograma.h"

namespace zarvo {
namespace {

QString Ruta() { return plataforma::RutaJuntoAlPrograma(QStringLiteral("AvisoInicioSesion.txt")); }

// A line of text, or nothing: bytes that are not UTF-8 or hold control
// characters were not written here.
std::optional<QString> LineaLegible(QByteArray bytes) {
  if (bytes.endsWith('\r')) bytes.chop(1);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString linea = utf8(bytes);
  if (utf8.hasError()) return std::nullopt;
  for (const QChar c : linea) {
    // Tabs are control characters too, so they are let through here and become spaces below.
    if (c == u'\t') continue;
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return std::nullopt;
  }
  linea.replace(u'\t', u' ');
  return linea.trimmed();
}

}  // namespace

QString LeerAvisoInicioSesion() {
  // Only a regular file: a pipe or a device in its place would hold the start.
  const int descriptor = plataforma::AbrirRegularParaLeer(Ruta());
  if (descriptor < 0) {
    // A missing file is the ordinary case and gives an empty notice with no log entry.
    if (QFileInfo(Ruta()).exists() && !QFileInfo(Ruta()).isFile())
      EscribirLogExcepciones(QStringLiteral("El aviso de inicio de sesión no es un archivo; no se lee: ") +
                             Ruta());
    return {};
  }
  QFile archivo;
  if (!archivo.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(descriptor);
    return {};
  }
  // The one extra byte shows that the file goes past the limit.
  QByteArray bytes = archivo.read(kMaximoAvisoInicioSesion + 1);
  // Past the limit, only the whole lines within it.
  if (bytes.size() > kMaximoAvisoInicioSesion) {
    bytes.truncate(kMaximoAvisoInicioSesion);
    // With the last line break at index 4000, 4000 bytes stay; with none, lastIndexOf gives -1 and
    // qMax turns it into 0, leaving nothing.
    bytes.truncate(qMax<qsizetype>(bytes.lastIndexOf('\n'), 0));
  }
  QStringList lineas;
  bool ilegible = false;
  for (const QByteArray& linea : bytes.split('\n')) {
    const std::optional<QString> texto = LineaLegible(linea);
    if (!texto)
      ilegible = true;
    else if (!texto->isEmpty())
      lineas << *texto;
  }
  if (ilegible || archivo.size() > kMaximoAvisoInicioSesion)
    EscribirLogExcepciones(
        QStringLiteral("El aviso de inicio de sesión tiene texto ilegible o demasiado largo; "
                       "se muestran sus primeras líneas legibles: ") +
        Ruta());
  return lineas.join(u'\n');
}

void GuardarAvisoInicioSesion(const QString& aviso) {
  if (aviso.isEmpty()) {
    if (QFile::exists(Ruta()) && !QFile::remove(Ruta()))
      EscribirLogExcepciones(QStringLiteral("No se pudo borrar el aviso de inicio de sesión: ") + Ruta());
    return;
  }
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failed save leaves
  // the earlier notice as it was.
  QSaveFile archivo(Ruta());
  if (!archivo.open(QIODevice::WriteOnly) || archivo.write(aviso.toUtf8()) < 0 || !archivo.commit())
    EscribirLogExcepciones(QStringLiteral("No se pudo guardar el aviso de inicio de sesión: ") +
                           archivo.errorString());
}

}  // namespace zarvo
