#include "sync/BloqueoSincronizacion.h"

#include "sync/PantallaSincronizacion.h"

namespace zarvo::sync {

std::atomic<int> BloqueoSincronizacion::abiertos_{0};

BloqueoSincronizacion::BloqueoSincronizacion(PantallaSincronizacion& pantalla) : pantalla_(pantalla) {
  ++abiertos_;
  pantalla_.CambiaEstatusControl(1);
}

BloqueoSincronizacion::~BloqueoSincronizacion() {
  if (--abiertos_ == 0) pantalla_.CambiaEstatusControl(0);
}

}  // namespace zarvo::sync
