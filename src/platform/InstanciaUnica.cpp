/*
 * Takes a non-blocking exclusive flock in the constructor and keeps its descriptor open until the
 * destructor unlocks and closes it.
 */
#include "platform/InstanciaUnica.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace zarvo::plataforma {

InstanciaUnica::InstanciaUnica(const QString& rutaBloqueo) : ruta_(rutaBloqueo) {
  const QByteArray ruta = QFile::encodeName(ruta_);
  const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Another holder is the expected refusal; anything else is a fault.
    if (errno != EWOULDBLOCK) error_ = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    // With another holder error_ stays empty, so Adquirida() and Fallida() are both false.
    return;
  }
  // Stored only once locked; the destructor relies on that.
  fd_ = fd;
}

InstanciaUnica::~InstanciaUnica() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
}

}  // namespace zarvo::plataforma
