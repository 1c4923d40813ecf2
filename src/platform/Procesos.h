#pragma once

#include <QString>
#include <QStringList>

namespace zarvo::plataforma {

// Starts a separate program and does not wait for it. Returns an empty text
// on success, otherwise why it could not be started.
QString LanzarPrograma(const QString& ruta, const QStringList& argumentos = {});

}  // namespace zarvo::plataforma
