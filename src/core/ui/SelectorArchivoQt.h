#pragma once

#include "core/SelectorArchivo.h"

class QWidget;

namespace zarvo::ui {

// The open-file dialog of the platform.
class SelectorArchivoQt : public SelectorArchivo {
 public:
  explicit SelectorArchivoQt(QWidget* padre) : padre_(padre) {}
  std::optional<QString> ElegirArchivo(const QString& carpetaInicial, const QString& filtro) override;

 private:
  QWidget* padre_;
};

}  // namespace zarvo::ui
