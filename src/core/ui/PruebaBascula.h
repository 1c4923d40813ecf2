#pragma once

#include <QString>

namespace zarvo::ui {

// The settings screen's scale test, answered by the sale subsystem (which
// shows the outcome on the screen and gives the button back).
class PruebaBascula {
 public:
  virtual ~PruebaBascula() = default;
  // The address as typed, not the stored one.
  virtual void Probar(const QString& url) = 0;
};

// What the settings screen shows of a test: its status text, and the test
// button taken while a reading runs.
class PantallaPruebaBascula {
 public:
  virtual ~PantallaPruebaBascula() = default;
  virtual void MostrarEstadoBascula(const QString& texto) = 0;
  virtual void HabilitarPruebaBascula(bool habilitar) = 0;
};

}  // namespace zarvo::ui
