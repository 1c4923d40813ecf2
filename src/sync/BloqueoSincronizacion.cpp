/*
 * The constructors share one destructor, and the pointer each sets tells it what to give back.
 */
#include "sync/BloqueoSincronizacion.h"

#include "core/Sesion.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo::sync {

std::atomic<int> BloqueoSincronizacion::abiertos_{0};

BloqueoSincronizacion::BloqueoSincronizacion(PantallaSincronizacion& pantalla) : pantalla_(&pantalla) {
  ++abiertos_;
  pantalla_->CambiaEstatusControl(1);
  tomado_ = true;
}

BloqueoSincronizacion::BloqueoSincronizacion(EstadoSincronizacion& estado, std::try_to_lock_t) {
  bool libre = false;
  if (estado.SincronizacionEnCurso.compare_exchange_strong(libre, true)) {
    estado_ = &estado;
    tomado_ = true;
  }
}

BloqueoSincronizacion::~BloqueoSincronizacion() {
  if (estado_) estado_->SincronizacionEnCurso = false;
  // Two nested guards count down 2, 1, 0, and the last writes 0. The null check comes first so
  // that a try guard never lowers the count.
  if (pantalla_ && --abiertos_ == 0) pantalla_->CambiaEstatusControl(0);
}

}  // namespace zarvo::sync
