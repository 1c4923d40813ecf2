#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace zarvo {

class ErrorArchivoZip : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes a new zip archive at rutaZip holding each of archivos (at least one)
// under its own file name, deflated. An archive already at rutaZip is removed
// first, so a failure never leaves an older archive looking like the new one.
// The archive is complete and closed when this returns. Throws
// ErrorArchivoZip with the reason.
void CrearArchivoZip(const QString& rutaZip, const QStringList& archivos);

}  // namespace zarvo
