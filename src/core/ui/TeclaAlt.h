#pragma once

#include <QKeyEvent>

namespace zarvo::ui {

// An Alt+letter is a key meant for a button, never text: one that no
// button took must not type. AltGr (Ctrl+Alt on Windows) still types.
inline bool EsAltSinAtajo(const QKeyEvent& tecla) {
  const Qt::KeyboardModifiers teclas = tecla.modifiers();
  return (teclas & Qt::AltModifier) && !(teclas & Qt::ControlModifier) && !tecla.text().isEmpty();
}

}  // namespace zarvo::ui
