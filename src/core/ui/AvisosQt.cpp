#include "core/ui/AvisosQt.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace zarvo::ui {

namespace {

// Texts come from the back office and the store: shown as written, never as markup.
int MostrarCaja(QWidget* padre, QMessageBox::Icon icono, const QString& texto,
                QMessageBox::StandardButtons botones) {
  QMessageBox caja(icono, QGuiApplication::applicationDisplayName(), texto, botones, padre);
  caja.setTextFormat(Qt::PlainText);
  return caja.exec();
}

}  // namespace

void AvisosQt::Mostrar(const QString& texto) {
  MostrarCaja(padre_, QMessageBox::Information, texto, QMessageBox::Ok);
}

bool AvisosQt::Preguntar(const QString& texto) {
  return MostrarCaja(padre_, QMessageBox::Question, texto, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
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
