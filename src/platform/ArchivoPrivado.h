#pragma once

#include <QString>

namespace zarvo::plataforma {

// Creates the file empty, readable and writable by its owner alone, when it
// does not exist yet; an existing file keeps its content and its mode. False
// when it cannot be created.
bool CrearSoloDueno(const QString& ruta);

// Whether the open file descriptor still has a name: false once the file
// was deleted while open.
bool SigueEnlazado(int descriptor);

}  // namespace zarvo::plataforma
