/*
 * Carries a termination signal out of its handler and into the Qt event loop through a pipe. The
 * constructor makes the pipe and its notifier before it installs the handler, a byte written by
 * the handler wakes Leer, and the destructor undoes this in reverse. The pipe ends and the former
 * handlers sit at file scope because a plain signal handler receives no object. A read end of -1
 * also means that no instance holds the pipe.
 */
#include "platform/SenalesTerminacion.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace zarvo::plataforma {
namespace {

constexpr std::array kSenales{SIGTERM, SIGINT, SIGHUP};

// Written from the handler: only what is async-signal-safe.
volatile sig_atomic_t extremoEscritura = -1;
int extremoLectura = -1;
std::array<struct sigaction, kSenales.size()> anteriores{};

void AlRecibirSenal(int) {
  // write can change errno, and the interrupted code may be about to read its own value.
  const int errnoPrevio = errno;
  const char byte = 1;
  // The pipe does not block, so when it is full the byte is dropped; those already waiting are
  // enough to wake Leer.
  if (extremoEscritura >= 0) (void)!write(extremoEscritura, &byte, 1);
  errno = errnoPrevio;
}

}  // namespace

SenalesTerminacion::SenalesTerminacion(std::function<void()> alRecibir, QObject* padre)
    : QObject(padre), alRecibir_(std::move(alRecibir)) {
  int tuberia[2];
  // With an instance already holding the pipe, notificador_ stays null, Activas gives false and
  // the destructor leaves the other's state alone.
  if (extremoLectura >= 0 || pipe2(tuberia, O_CLOEXEC | O_NONBLOCK) != 0) return;
  extremoLectura = tuberia[0];
  extremoEscritura = tuberia[1];
  notificador_ = new QSocketNotifier(extremoLectura, QSocketNotifier::Read, this);
  connect(notificador_, &QSocketNotifier::activated, this, &SenalesTerminacion::Leer);
  struct sigaction accion {};
  accion.sa_handler = AlRecibirSenal;
  sigemptyset(&accion.sa_mask);
  accion.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kSenales.size(); ++i) sigaction(kSenales[i], &accion, &anteriores[i]);
}

SenalesTerminacion::~SenalesTerminacion() {
  if (!notificador_) return;
  // The former handlers return before the pipe closes, so that a late signal does not write to a
  // closed or reused descriptor.
  for (size_t i = 0; i < kSenales.size(); ++i) sigaction(kSenales[i], &anteriores[i], nullptr);
  delete notificador_;
  const int escritura = extremoEscritura;
  extremoEscritura = -1;
  close(escritura);
  close(extremoLectura);
  extremoLectura = -1;
}

void SenalesTerminacion::Leer() {
  char bytes[16];
  // Empties the pipe, or the notifier would fire again; being non-blocking, read ends the loop
  // with -1 once nothing is left.
  while (read(extremoLectura, bytes, sizeof bytes) > 0) {
  }
  if (recibida_) return;
  recibida_ = true;
  // Another signal while the close runs ends the program at once.
  for (size_t i = 0; i < kSenales.size(); ++i) sigaction(kSenales[i], &anteriores[i], nullptr);
  if (alRecibir_) alRecibir_();
}

}  // namespace zarvo::plataforma
