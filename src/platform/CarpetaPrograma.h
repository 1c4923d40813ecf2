#pragma once

#include <QString>

namespace zarvo::plataforma {

// The folder of the running program: the settings file, the logs and the
// tools that ship with the terminal are found here.
QString CarpetaPrograma();

// Points the program folder elsewhere (tests use a temporary folder). An
// empty text restores the executable's own folder.
void EstablecerCarpetaPrograma(const QString& carpeta);

// Path of a file beside the program.
QString RutaJuntoAlPrograma(const QString& archivo);

}  // namespace zarvo::plataforma
