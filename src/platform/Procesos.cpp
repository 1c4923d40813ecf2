/*
 * Starts a detached program with its own folder as working directory, and tells a missing file
 * apart from a failed start.
 */
#include "platform/Procesos.h"

#include <QFileInfo>
#include <QProcess>

namespace zarvo::plataforma {

QString LanzarPrograma(const QString& ruta, const QStringList& argumentos) {
  const QFileInfo info(ruta);
  if (!info.exists()) return QStringLiteral("No se encontró el programa: ") + ruta;
  if (!QProcess::startDetached(ruta, argumentos, info.absolutePath()))
    return QStringLiteral("No se pudo iniciar el programa: ") + ruta;
  return {};
}

}  // namespace zarvo::plataforma
