#pragma once

#include <atomic>

namespace zarvo::sync {

class PantallaSincronizacion;

// This program's synchronisation as the outside process sees it, for as
// long as the guard lives: ControlBloqueo is written "1" when it starts and
// "0" when the outermost synchronisation ends, successfully or not. A
// synchronisation nested in another (the manual synchronisation calls the
// complete download) writes "1" again but leaves the "0" to its caller.
class BloqueoSincronizacion {
 public:
  explicit BloqueoSincronizacion(PantallaSincronizacion& pantalla);
  ~BloqueoSincronizacion();
  BloqueoSincronizacion(const BloqueoSincronizacion&) = delete;
  BloqueoSincronizacion& operator=(const BloqueoSincronizacion&) = delete;

 private:
  PantallaSincronizacion& pantalla_;
  static std::atomic<int> abiertos_;
};

}  // namespace zarvo::sync
