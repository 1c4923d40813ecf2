/*
 * Shows each message in a modal dialog that blocks the caller until the user answers, and turns
 * the outcome into a plain value. The notice and both yes/no questions go through MostrarCaja,
 * while free answers and text entry build their own dialogs. Each dialog lives on the stack of its
 * call, so only the parent window is kept between calls.
 */
#include "core/ui/AvisosQt.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace zarvo::ui {

namespace {

// Every box of the terminal is built here: its buttons are named in Spanish
// here too, so they read right even where Qt's own translations are missing.
const QString kSi = QStringLiteral("&Sí");
const QString kNo = QStringLiteral("&No");
const QString kAceptar = QStringLiteral("&Aceptar");
const QString kCancelar = QStringLiteral("&Cancelar");

// Texts come from the back office and the store: shown as written, never as markup.
// Without a default given, Qt makes the yes the default.
int MostrarCaja(QWidget* padre, QMessageBox::Icon icono, const QString& texto,
                QMessageBox::StandardButtons botones,
                QMessageBox::StandardButton porOmision = QMessageBox::NoButton) {
  QMessageBox caja(icono, QGuiApplication::applicationDisplayName(), texto, botones, padre);
  caja.setTextFormat(Qt::PlainText);
  if (porOmision != QMessageBox::NoButton) caja.setDefaultButton(porOmision);
  const std::pair<QMessageBox::StandardButton, const QString*> nombres[] = {
      {QMessageBox::Yes, &kSi}, {QMessageBox::No, &kNo}, {QMessageBox::Ok, &kAceptar}};
  // button() gives null for a button this box was not built with, so one table serves every
  // combination.
  for (const auto& [boton, nombre] : nombres)
    if (QAbstractButton* b = caja.button(boton)) b->setText(*nombre);
  return caja.exec();
}

}  // namespace

void AvisosQt::Mostrar(const QString& texto) {
  MostrarCaja(padre_, QMessageBox::Information, texto, QMessageBox::Ok);
}

bool AvisosQt::Preguntar(const QString& texto) {
  // Escape or closing the box counts as No, which Qt picks as the escape button.
  return MostrarCaja(padre_, QMessageBox::Question, texto, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool AvisosQt::PreguntarNoPorOmision(const QString& texto) {
  return MostrarCaja(padre_, QMessageBox::Question, texto, QMessageBox::Yes | QMessageBox::No,
                     QMessageBox::No) == QMessageBox::Yes;
}

int AvisosQt::Elegir(const QString& texto, const QStringList& respuestas, int escape) {
  QMessageBox caja(QMessageBox::Question, QGuiApplication::applicationDisplayName(), texto,
                   QMessageBox::NoButton, padre_);
  caja.setTextFormat(Qt::PlainText);
  // Kept in the order of respuestas, so a button's position here is the number returned.
  QList<QPushButton*> botones;
  for (const QString& respuesta : respuestas) botones << caja.addButton(respuesta, QMessageBox::ActionRole);
  if (!botones.isEmpty()) caja.setDefaultButton(botones.first());
  // An escape outside the list, such as -1, names no button here but can still be the value
  // returned.
  if (escape >= 0 && escape < botones.size()) caja.setEscapeButton(botones.at(escape));
  caja.exec();
  // With three answers, a click on the second gives 1. If no button was clicked the cast yields
  // null, indexOf gives -1, and escape is returned instead.
  const int elegida = botones.indexOf(qobject_cast<QPushButton*>(caja.clickedButton()));
  return elegida < 0 ? escape : elegida;
}

std::optional<QString> AvisosQt::Pedir(const QString& titulo, const QString& etiqueta,
                                       const QString& valorInicial, bool oculto) {
  QInputDialog dialogo(padre_);
  dialogo.setInputMode(QInputDialog::TextInput);
  dialogo.setWindowTitle(titulo);
  dialogo.setLabelText(etiqueta);
  dialogo.setTextEchoMode(oculto ? QLineEdit::Password : QLineEdit::Normal);
  dialogo.setTextValue(valorInicial);
  dialogo.setOkButtonText(kAceptar);
  dialogo.setCancelButtonText(kCancelar);
  // Cancelling gives nullopt, which callers can tell from an empty text that was accepted.
  if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
  return dialogo.textValue();
}

}  // namespace zarvo::ui
