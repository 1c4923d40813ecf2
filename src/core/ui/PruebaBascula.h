#pragma once

#include <QString>

namespace zarvo::ui {

// The settings screen's scale test, answered by the sale subsystem (which
// shows the outcome on the screen's status edit and gives the button back).
class PruebaBascula {
 public:
  virtual ~PruebaBascula() = default;
  // The address as typed, not the stored one.
  virtual void Probar(const QString& url) = 0;
};

}  // namespace zarvo::ui
