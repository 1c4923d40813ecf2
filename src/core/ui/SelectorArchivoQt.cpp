#include "core/ui/SelectorArchivoQt.h"

#include <QFileDialog>

namespace zarvo::ui {

std::optional<QString> SelectorArchivoQt::ElegirArchivo(const QString& carpetaInicial,
                                                        const QString& filtro) {
  const QString archivo = QFileDialog::getOpenFileName(padre_, QString(), carpetaInicial, filtro);
  if (archivo.isEmpty()) return std::nullopt;
  return archivo;
}

}  // namespace zarvo::ui
