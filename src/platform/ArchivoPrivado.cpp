#include "platform/ArchivoPrivado.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace zarvo::plataforma {

bool CrearSoloDueno(const QString& ruta) {
  // The mode is given at creation, so no other user ever sees the file open.
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool SigueEnlazado(int descriptor) {
  struct stat datos {};
  return ::fstat(descriptor, &datos) == 0 && datos.st_nlink > 0;
}

}  // namespace zarvo::plataforma
