#include "core/ui/AvisosQt.h"

#include <QInputDialog>
#include <QMessageBox>

namespace zarvo::ui {

void AvisosQt::Mostrar(const QString& texto) { QMessageBox::information(padre_, QString(), texto); }

bool AvisosQt::Preguntar(const QString& texto) {
  return QMessageBox::question(padre_, QString(), texto) == QMessageBox::Yes;
}

std::optional<QString> AvisosQt::Pedir(const QString& titulo, const QString& etiqueta,
                                       const QString& valorInicial, bool oculto) {
  bool ok = false;
  const QString valor = QInputDialog::getText(padre_, titulo, etiqueta,
                                              oculto ? QLineEdit::Password : QLineEdit::Normal, valorInicial, &ok);
  if (!ok) return std::nullopt;
  return valor;
}

}  // namespace zarvo::ui
