#pragma once

#include <QString>

namespace zarvo::plataforma {

// An exclusive lock on a file that lets only one copy of the terminal use
// what the file stands beside (the program folder, the store). The kernel
// releases it when the process ends, so a killed copy never blocks the next
// start; it does not depend on the session's runtime folder.
class InstanciaUnica {
 public:
  // Creates the file when missing and tries the lock without waiting.
  explicit InstanciaUnica(const QString& rutaBloqueo);
  ~InstanciaUnica();
  InstanciaUnica(const InstanciaUnica&) = delete;
  InstanciaUnica& operator=(const InstanciaUnica&) = delete;

  // True while this object holds the lock.
  bool Adquirida() const { return fd_ >= 0; }
  // The lock file could not be created, opened or locked for a reason other
  // than another holder; Error() says why.
  bool Fallida() const { return !error_.isEmpty(); }
  const QString& Error() const { return error_; }
  const QString& Ruta() const { return ruta_; }

 private:
  QString ruta_;
  QString error_;
  int fd_ = -1;
};

}  // namespace zarvo::plataforma
