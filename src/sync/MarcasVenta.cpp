/*
 * Gathers writes in a transaction opened on first use; a failed commit drops it and makes the next
 * change reread the state.
 */
#include "sync/MarcasVenta.h"

namespace zarvo::sync {

bd::Conexion& MarcasVenta::Escribir() {
  if (!transaccion_) transaccion_.emplace(conexion_);
  return conexion_;
}

void MarcasVenta::Confirmar() {
  if (!transaccion_) return;
  try {
    transaccion_->Confirmar();
  } catch (...) {
    transaccion_.reset();
    Olvidar();
    throw;
  }
  transaccion_.reset();
}

}  // namespace zarvo::sync
