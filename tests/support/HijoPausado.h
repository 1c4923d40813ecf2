#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace zarvo::pruebas {

namespace detalle {

inline void Pausa(sqlite3_context* contexto, int, sqlite3_value**) {
  static const char listo = 1;
  (void)!write(*static_cast<int*>(sqlite3_user_data(contexto)), &listo, 1);
  for (;;) pause();
}

}  // namespace detalle

// A process killed at a chosen point: `hijo` runs in a forked child, which
// registers the SQL function pausa() on its own connection with the function
// it is given (a trigger calls it there), and is killed (SIGKILL) once it
// pauses. True when it paused and was killed; false when it ended first.
inline bool MatarEnPausa(const std::function<void(const std::function<void(sqlite3*)>&)>& hijo) {
  int tuberia[2];
  if (pipe(tuberia) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    hijo([&tuberia](sqlite3* db) {
      sqlite3_create_function(db, "pausa", 0, SQLITE_UTF8, &tuberia[1], detalle::Pausa, nullptr, nullptr);
    });
    _exit(0);
  }
  // Only the child writes: a child that ends without pausing reads as 0 here.
  close(tuberia[1]);
  char listo = 0;
  const ssize_t leidos = read(tuberia[0], &listo, 1);
  close(tuberia[0]);
  kill(pid, SIGKILL);
  int estado = 0;
  waitpid(pid, &estado, 0);
  return leidos == 1 && WIFSIGNALED(estado);
}

}  // namespace zarvo::pruebas
