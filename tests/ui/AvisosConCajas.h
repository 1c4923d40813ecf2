#pragma once

// Messages recorded as AvisosGrabador does and also shown as the real modal
// boxes over the window, for tests of what happens around a box: the test
// closes each one with the keyboard (CerrarCajasConEnter).

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "core/ui/AvisosQt.h"
#include "support/AvisosGrabador.h"

namespace zarvo::pruebas {

class AvisosConCajas : public AvisosGrabador {
 public:
  void Mostrar(const QString& texto) override {
    AvisosGrabador::Mostrar(texto);
    ui::AvisosQt(padre).Mostrar(texto);
  }
  QPointer<QWidget> padre;
};

// While it lives, every message box that opens is closed with Enter, as a
// cashier does.
class CerrarCajasConEnter {
 public:
  CerrarCajasConEnter() {
    QObject::connect(&reloj_, &QTimer::timeout, [] {
      if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        QTest::keyClick(caja, Qt::Key_Return);
    });
    reloj_.start(10);
  }

 private:
  QTimer reloj_;
};

}  // namespace zarvo::pruebas
