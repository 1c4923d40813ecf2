#pragma once

#include <QString>

namespace zarvo::plataforma {

// System-wide guard that lets only one copy of the terminal run. The lock is
// released by the kernel when the process ends, so a killed copy never
// blocks the next start.
class InstanciaUnica {
 public:
  explicit InstanciaUnica(const QString& nombre);
  ~InstanciaUnica();
  InstanciaUnica(const InstanciaUnica&) = delete;
  InstanciaUnica& operator=(const InstanciaUnica&) = delete;

  // False when another copy already holds the guard.
  bool Adquirida() const { return fd_ >= 0; }

  static QString RutaBloqueo(const QString& nombre);

 private:
  int fd_ = -1;
};

}  // namespace zarvo::plataforma
