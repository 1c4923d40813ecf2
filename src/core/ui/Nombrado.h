#pragma once

#include <QString>

namespace zarvo::ui {

// A new control with the object name the style sheet, the tests and the
// focus chains know it by (UTF-8: some names carry an "ñ").
template <class T>
T* Nombrado(T* control, const char* nombre) {
  control->setObjectName(QString::fromUtf8(nombre));
  return control;
}

}  // namespace zarvo::ui
