#include "platform/ArchivoPrivado.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace zarvo::plataforma {

bool CrearSoloDueno(const QString& ruta) {
  // The mode is given at creation, so no other user ever sees the file open.
  // O_EXCL: only a new file (a new inode, locked by nobody) is opened here.
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST;
  ::close(fd);
  return true;
}

bool HacerSoloDueno(const QString& ruta) {
  const QByteArray nombre = QFile::encodeName(ruta);
  struct stat datos {};
  if (::stat(nombre.constData(), &datos) != 0) return false;
  const mode_t modo = datos.st_mode & 07777;
  if ((modo & 077) == 0) return true;
  return ::chmod(nombre.constData(), modo & ~mode_t(077)) == 0;
}

bool SigueEnlazado(int descriptor) {
  struct stat datos {};
  return ::fstat(descriptor, &datos) == 0 && datos.st_nlink > 0;
}

int AbrirRegularParaLeer(const QString& ruta) {
  const QByteArray nombre = QFile::encodeName(ruta);
  struct stat datos {};
  // Nothing else is opened at all: opening a device may already act on it.
  if (::stat(nombre.constData(), &datos) != 0 || !S_ISREG(datos.st_mode)) return -1;
  // O_NONBLOCK: a pipe put in its place since returns at once; what was
  // opened is what is checked, not the name.
  const int fd = ::open(nombre.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int banderas = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode) || banderas < 0 ||
      ::fcntl(fd, F_SETFL, banderas & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace zarvo::plataforma
