#pragma once

// A part of a test run in a process of its own: the test program started
// anew (posix_spawn, no fork left running), so that nothing of this process
// goes with it. A forked child inherits every lock another thread held at
// the fork (a fake server's, a sanitizer's allocator's) held for ever, and
// waits on it.

#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zarvo::pruebas {

using ParteHijo = std::function<void(const QStringList& argumentos)>;

// Registers the part `nombre`; one object at namespace scope a part.
struct RegistroParteHijo {
  RegistroParteHijo(const char* nombre, ParteHijo parte);
};

// Starts the test program running the part `nombre` with `argumentos`.
// Descriptors not marked close-on-exec stay open in it, under the same
// numbers. The child's pid, or -1.
pid_t LanzarParteHijo(const QString& nombre, const QStringList& argumentos);

// For the test program's main, before the tests: runs the part its command
// line names, if it names one, and gives its exit status.
std::optional<int> CorrerParteHijo(int argc, char** argv);

}  // namespace zarvo::pruebas
