#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include "support/ProcesoHijo.h"

namespace zarvo::pruebas {

// How long a forked child may take. It does little, but whatever it does
// allocates: a lock that another thread of ours held at the fork (a
// sanitizer's allocator) is never released in the child, which then waits
// for ever. A child still there by then is killed and the test fails.
inline constexpr std::chrono::seconds kPlazoHijo{60};

// Waits for the child `pid` to end, at most `plazo`; one still running is
// killed (SIGKILL) and reaped. True when it ended by itself.
inline bool EsperarHijo(pid_t pid, int& estado, std::chrono::milliseconds plazo = kPlazoHijo) {
  const auto limite = std::chrono::steady_clock::now() + plazo;
  for (;;) {
    const pid_t fin = waitpid(pid, &estado, WNOHANG);
    if (fin == pid) return true;
    if (fin < 0) return false;
    if (std::chrono::steady_clock::now() >= limite) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &estado, 0);
  return false;
}

namespace detalle {

inline void Pausa(sqlite3_context* contexto, int, sqlite3_value**) {
  static const char listo = 1;
  (void)!write(*static_cast<int*>(sqlite3_user_data(contexto)), &listo, 1);
  for (;;) pause();
}

// Waits for the child `pid` to pause (it writes a byte on `lectura`), then
// kills it (SIGKILL) and reaps it.
inline ::testing::AssertionResult MatarAlPausar(pid_t pid, int lectura) {
  pollfd espera{lectura, POLLIN, 0};
  int listos = 0;
  do {
    listos = poll(&espera, 1, static_cast<int>(std::chrono::milliseconds(kPlazoHijo).count()));
  } while (listos < 0 && errno == EINTR);
  const bool respondio = listos == 1;
  char listo = 0;
  const ssize_t leidos = respondio ? read(lectura, &listo, 1) : 0;
  close(lectura);
  kill(pid, SIGKILL);
  int estado = 0;
  waitpid(pid, &estado, 0);
  if (!respondio)
    return ::testing::AssertionFailure() << "the child neither paused nor ended within " << kPlazoHijo.count()
                                         << " s (blocked since the fork?): killed";
  if (leidos != 1 || !WIFSIGNALED(estado))
    return ::testing::AssertionFailure() << "the child ended before it paused";
  return ::testing::AssertionSuccess();
}

}  // namespace detalle

// A process killed at a chosen point: `hijo` runs in a forked child, which
// registers the SQL function pausa() on its own connection with the function
// it is given (a trigger calls it there), and is killed (SIGKILL) once it
// pauses. Fails when it ended first, or neither paused nor ended in time.
// Only for a test with no other thread running: see MatarParteEnPausa.
inline ::testing::AssertionResult MatarEnPausa(
    const std::function<void(const std::function<void(sqlite3*)>&)>& hijo) {
  int tuberia[2];
  if (pipe(tuberia) != 0) return ::testing::AssertionFailure() << "no pipe for the child";
  const pid_t pid = fork();
  if (pid < 0) return ::testing::AssertionFailure() << "no child forked";
  if (pid == 0) {
    hijo([&tuberia](sqlite3* db) {
      sqlite3_create_function(db, "pausa", 0, SQLITE_UTF8, &tuberia[1], detalle::Pausa, nullptr, nullptr);
    });
    _exit(0);
  }
  // Only the child writes: a child that ends without pausing reads as 0 here.
  close(tuberia[1]);
  return detalle::MatarAlPausar(pid, tuberia[0]);
}

// The same, the child being the part `nombre` run in a process of its own
// (ProcesoHijo.h): its last argument is the descriptor RegistrarPausa takes.
inline ::testing::AssertionResult MatarParteEnPausa(const QString& nombre, QStringList argumentos) {
  int tuberia[2];
  if (pipe(tuberia) != 0) return ::testing::AssertionFailure() << "no pipe for the child";
  // The child keeps only the end it writes on.
  fcntl(tuberia[0], F_SETFD, FD_CLOEXEC);
  argumentos << QString::number(tuberia[1]);
  const pid_t pid = LanzarParteHijo(nombre, argumentos);
  close(tuberia[1]);
  if (pid < 0) {
    close(tuberia[0]);
    return ::testing::AssertionFailure() << "no child started";
  }
  return detalle::MatarAlPausar(pid, tuberia[0]);
}

// In such a part: registers pausa() on the connection, to pause on the
// descriptor it was given.
inline void RegistrarPausa(sqlite3* db, int descriptor) {
  static int escritura = -1;
  escritura = descriptor;
  sqlite3_create_function(db, "pausa", 0, SQLITE_UTF8, &escritura, detalle::Pausa, nullptr, nullptr);
}

}  // namespace zarvo::pruebas
