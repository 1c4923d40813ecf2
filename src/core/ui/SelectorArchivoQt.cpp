/*
 * Runs a modal open-file dialog and hands back the chosen path, with the class method a thin call
 * to the free function that passes its stored parent.
 */
#include "core/ui/SelectorArchivoQt.h"

#include <QFileDialog>

namespace zarvo::ui {

std::optional<QString> ElegirArchivoQt(QWidget* padre, const QString& titulo, const QString& carpetaInicial,
                                       const QString& filtro) {
  QFileDialog dialogo(padre, titulo, carpetaInicial, filtro);
  // One existing file at most can be picked, so the first entry of the selection is the whole
  // answer.
  dialogo.setFileMode(QFileDialog::ExistingFile);
  dialogo.setAcceptMode(QFileDialog::AcceptOpen);
  dialogo.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
  dialogo.setLabelText(QFileDialog::FileName, QStringLiteral("Archivo:"));
  dialogo.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
  dialogo.setLabelText(QFileDialog::Accept, QStringLiteral("&Abrir"));
  dialogo.setLabelText(QFileDialog::Reject, QStringLiteral("&Cancelar"));
  // Cancelling or closing the dialog gives nullopt, never an empty path; the emptiness test also
  // guards constFirst, which needs an element.
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return std::nullopt;
  return dialogo.selectedFiles().constFirst();
}

std::optional<QString> SelectorArchivoQt::ElegirArchivo(const QString& carpetaInicial,
                                                        const QString& filtro) {
  return ElegirArchivoQt(padre_, QString(), carpetaInicial, filtro);
}

}  // namespace zarvo::ui
