#include "core/ui/EdicionEscaner.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "core/ui/TeclaAlt.h"

namespace zarvo::ui {

bool EdicionEscaner::EsCaracter(const QKeyEvent& e) const {
  if (isReadOnly() || echoMode() != QLineEdit::Normal || completer()) return false;
  if (e.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
  // Keys from Escape up are editing and function keys, never text.
  if (e.key() == 0 || e.key() >= Qt::Key_Escape) return false;
  const QString texto = e.text();
  if (texto.isEmpty()) return false;
  for (const QChar c : texto)
    if (!c.isPrint()) return false;
  return true;
}

bool EdicionEscaner::event(QEvent* e) {
  // A plain character is text in a line edit, never a shortcut: it says so
  // without walking the key bindings.
  if (e->type() == QEvent::ShortcutOverride && EsCaracter(*static_cast<QKeyEvent*>(e))) {
    e->accept();
    return true;
  }
  return QLineEdit::event(e);
}

void EdicionEscaner::keyPressEvent(QKeyEvent* e) {
  // The window drops such a key for every control; this edit drops it on
  // its own too, in whatever window it stands.
  if (EsAltSinAtajo(*e)) {
    e->ignore();
    return;
  }
  if (!EsCaracter(*e)) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  insert(e->text());
  e->accept();
}

void EdicionEscaner::focusInEvent(QFocusEvent* e) {
  // Not when the window comes back or a popup closes: the cashier's typing
  // goes on where it was.
  if (e->reason() == Qt::OtherFocusReason) selectAll();
  QLineEdit::focusInEvent(e);
}

}  // namespace zarvo::ui
