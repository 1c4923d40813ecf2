#pragma once

#include <QString>
#include <optional>

#include "core/SelectorArchivo.h"

class QWidget;

namespace zarvo::ui {

// Qt's open-file dialog, its buttons and fields named in Spanish here, as the
// message boxes are, so that they read right without Qt's translations.
std::optional<QString> ElegirArchivoQt(QWidget* padre, const QString& titulo, const QString& carpetaInicial,
                                       const QString& filtro);

// The open-file dialog of the platform.
class SelectorArchivoQt : public SelectorArchivo {
 public:
  explicit SelectorArchivoQt(QWidget* padre) : padre_(padre) {}
  std::optional<QString> ElegirArchivo(const QString& carpetaInicial, const QString& filtro) override;

 private:
  QWidget* padre_;
};

}  // namespace zarvo::ui
