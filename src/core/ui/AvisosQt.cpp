#include "core/ui/AvisosQt.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace zarvo::ui {

void AvisosQt::Mostrar(const QString& texto) {
  QMessageBox::information(padre_, QGuiApplication::applicationDisplayName(), texto, QMessageBox::Ok);
}

bool AvisosQt::Preguntar(const QString& texto) {
  return QMessageBox::question(padre_, QGuiApplication::applicationDisplayName(), texto,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> AvisosQt::Pedir(const QString& titulo, const QString& etiqueta,
                                       const QString& valorInicial, bool oculto) {
  bool aceptado = false;
  const QString valor = QInputDialog::getText(
      padre_, titulo, etiqueta, oculto ? QLineEdit::Password : QLineEdit::Normal, valorInicial, &aceptado);
  if (!aceptado) return std::nullopt;
  return valor;
}

}  // namespace zarvo::ui
