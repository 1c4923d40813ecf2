/*
 * Parts register themselves by name before main; LanzarParteHijo starts this same program with an
 * option naming one, and CorrerParteHijo in the new process finds it and runs it.
 */
#include "support/ProcesoHijo.h"

#include <spawn.h>

#include <QByteArray>
#include <QByteArrayList>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace zarvo::pruebas {
namespace {

const QByteArray kOpcion = QByteArrayLiteral("--parte-hijo=");

// Built on first use, because registering objects in other sources may be constructed before this
// one's globals.
std::map<std::string, ParteHijo>& Partes() {
  static std::map<std::string, ParteHijo> partes;
  return partes;
}

}  // namespace

RegistroParteHijo::RegistroParteHijo(const char* nombre, ParteHijo parte) {
  Partes()[nombre] = std::move(parte);
}

pid_t LanzarParteHijo(const QString& nombre, const QStringList& argumentos) {
  QByteArrayList textos{QByteArrayLiteral("/proc/self/exe"), kOpcion + nombre.toUtf8()};
  for (const QString& a : argumentos) textos << a.toUtf8();
  std::vector<char*> argv;
  // These point into the arrays of textos, which must stay alive and unchanged until the spawn
  // returns.
  for (QByteArray& t : textos) argv.push_back(t.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

std::optional<int> CorrerParteHijo(int argc, char** argv) {
  if (argc < 2 || !QByteArray(argv[1]).startsWith(kOpcion)) return std::nullopt;
  const std::string nombre = QByteArray(argv[1]).mid(kOpcion.size()).toStdString();
  const auto parte = Partes().find(nombre);
  // An unknown name ends with status 2 instead of no value, which would let the tests run in the
  // child.
  if (parte == Partes().end()) {
    std::fprintf(stderr, "No part named %s in this test program\n", nombre.c_str());
    return 2;
  }
  QStringList argumentos;
  for (int i = 2; i < argc; ++i) argumentos << QString::fromUtf8(argv[i]);
  parte->second(argumentos);
  return 0;
}

}  // namespace zarvo::pruebas
