#pragma once

// A page's controls, found by their object names: pages keep their widgets
// to themselves, a test reaches them as a cashier's eye does.

#include <gtest/gtest.h>

#include <QLatin1String>
#include <QObject>

namespace zarvo::pruebas {

// A control under raiz by its object name; a failure when there is none.
template <typename T>
void Buscar(const QObject* raiz, const char* nombre, T*& control) {
  control = raiz->findChild<T*>(QLatin1String(nombre));
  if (!control) ADD_FAILURE() << raiz->objectName().toStdString() << " has no " << nombre;
}

// The same, returned.
template <typename T>
T* Buscado(const QObject* raiz, const char* nombre) {
  T* control = nullptr;
  Buscar(raiz, nombre, control);
  return control;
}

}  // namespace zarvo::pruebas
