#pragma once

#include <QString>

namespace zarvo::plataforma {

// Creates the file empty, readable and writable by its owner alone, when it
// does not exist yet. An existing file is not opened at all: closing a
// descriptor of a file drops every lock the process holds on it, and the
// store's connections hold theirs. False when it cannot be created.
bool CrearSoloDueno(const QString& ruta);

// Takes the group's and others' rights off an existing file or folder,
// without opening it. False when it does not exist or cannot be changed.
bool HacerSoloDueno(const QString& ruta);

// Whether the open file descriptor still has a name: false once the file
// was deleted while open.
bool SigueEnlazado(int descriptor);

// Opens the file for reading only when it is a regular file, and never
// waits to open it (a named pipe with no writer, a device): the descriptor,
// or -1 when it is missing, is anything else or cannot be opened. The
// caller closes it.
int AbrirRegularParaLeer(const QString& ruta);

}  // namespace zarvo::plataforma
