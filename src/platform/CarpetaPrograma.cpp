/*
 * Resolves paths against one folder: the override held in a mutex-guarded global when it is set,
 * otherwise the executable's own directory.
 */
#include "platform/CarpetaPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>

namespace zarvo::plataforma {
namespace {
QMutex mutexCarpeta;
QString carpetaFijada;
}  // namespace

QString CarpetaPrograma() {
  {
    // Released at the end of this block, so Qt is asked for the directory without holding the
    // lock.
    QMutexLocker bloqueo(&mutexCarpeta);
    if (!carpetaFijada.isEmpty()) return carpetaFijada;
  }
  return QCoreApplication::applicationDirPath();
}

void EstablecerCarpetaPrograma(const QString& carpeta) {
  QMutexLocker bloqueo(&mutexCarpeta);
  carpetaFijada = carpeta;
}

QString RutaJuntoAlPrograma(const QString& archivo) { return QDir(CarpetaPrograma()).filePath(archivo); }

}  // namespace zarvo::plataforma
