#pragma once

#include <QString>
#include <optional>

namespace zarvo {

// The open-file dialog. The screens answer it with a Qt dialog, tests with a
// fixed answer.
class SelectorArchivo {
 public:
  virtual ~SelectorArchivo() = default;
  // filtro uses Qt's form, e.g. "SQLite (*.s3db)". nullopt when cancelled.
  virtual std::optional<QString> ElegirArchivo(const QString& carpetaInicial, const QString& filtro) = 0;
};

}  // namespace zarvo
