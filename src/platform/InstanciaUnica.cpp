#include "platform/InstanciaUnica.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>

namespace zarvo::plataforma {

QString InstanciaUnica::RutaBloqueo(const QString& nombre) {
  QString carpeta = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (carpeta.isEmpty() || !QDir(carpeta).exists()) carpeta = QDir::tempPath();
  return QDir(carpeta).filePath(nombre + QStringLiteral(".lock"));
}

InstanciaUnica::InstanciaUnica(const QString& nombre) {
  const QByteArray ruta = QFile::encodeName(RutaBloqueo(nombre));
  int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

InstanciaUnica::~InstanciaUnica() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
}

}  // namespace zarvo::plataforma
