#pragma once

#include <atomic>
#include <mutex>

namespace zarvo {
struct EstadoSincronizacion;
}

namespace zarvo::sync {

class PantallaSincronizacion;

// This program's synchronisation as the outside process sees it, for as
// long as the guard lives: ControlBloqueo is written "1" when it starts and
// "0" when the outermost synchronisation ends, successfully or not. A
// synchronisation nested in another (the manual synchronisation calls the
// complete download) writes "1" again but leaves the "0" to its caller.
//
// A run (a sales send, the payment's immediate upload) first takes the
// process-wide hold with a try: SincronizacionEnCurso is set only when it
// was clear, and cleared again only by the guard that set it. A second run
// finds it held and does not start; ControlBloqueo is the run's own business
// once its checks passed.
class BloqueoSincronizacion {
 public:
  explicit BloqueoSincronizacion(PantallaSincronizacion& pantalla);
  BloqueoSincronizacion(EstadoSincronizacion& estado, std::try_to_lock_t);
  ~BloqueoSincronizacion();
  BloqueoSincronizacion(const BloqueoSincronizacion&) = delete;
  BloqueoSincronizacion& operator=(const BloqueoSincronizacion&) = delete;

  // False when another run held SincronizacionEnCurso.
  bool Tomado() const { return tomado_; }

 private:
  PantallaSincronizacion* pantalla_ = nullptr;
  EstadoSincronizacion* estado_ = nullptr;
  bool tomado_ = false;
  static std::atomic<int> abiertos_;
};

}  // namespace zarvo::sync
