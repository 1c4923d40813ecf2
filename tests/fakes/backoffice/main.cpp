// The fake back office as a program: serves the fixture shop on 127.0.0.1
// and prints its base address, until it is stopped (SIGINT or SIGTERM).
// --productos N adds N generated products (and what hangs on them) to the
// shop, in a temporary copy of the fixture.
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fakes/backoffice/BackofficeFalso.h"
#include "fakes/backoffice/TiendaGenerada.h"

int main(int argc, char** argv) {
  QString fixture;
  int productos = 0;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--fixture") == 0) fixture = QString::fromLocal8Bit(argv[i + 1]);
    if (std::strcmp(argv[i], "--productos") == 0) productos = std::atoi(argv[i + 1]);
  }
  QTemporaryDir generada;
  if (productos > 0) {
    zarvo::pruebas::GenerarTienda(generada.path(), productos, fixture);
    fixture = generada.path();
  }
  sigset_t senales;
  sigemptyset(&senales);
  sigaddset(&senales, SIGINT);
  sigaddset(&senales, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &senales, nullptr);  // before the server's threads exist

  zarvo::pruebas::BackofficeFalso servidor(fixture);
  servidor.Iniciar();
  std::printf("%s\n", servidor.UrlBase().toUtf8().constData());
  std::fflush(stdout);
  int senal = 0;
  sigwait(&senales, &senal);
  servidor.Detener();
  return 0;
}
