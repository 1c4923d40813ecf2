#pragma once

// The one holder and writer of a sale's upload state during a pass: read
// once as the pass starts, changed only through pure transitions, and
// written only where it changed, its marks folded into one commit per call.

#include <optional>
#include <utility>

#include "core/store/BaseDatos.h"
#include "payment/EstadoEnvioVenta.h"

namespace zarvo::sync {

// Another hand changed the sale since its pass read it (a manager's answer,
// a cancel): the pass ends there, writing and calling nothing more of the
// sale. It is the pass's own outcome, not a failure: no failure's handler
// may take it.
struct CambioAjeno {};

class MarcasVenta {
 public:
  MarcasVenta(bd::Conexion& conexion, int idPedido) : conexion_(conexion), idPedido_(idPedido) {}
  MarcasVenta(const MarcasVenta&) = delete;
  MarcasVenta& operator=(const MarcasVenta&) = delete;

  // The state as read or last written.
  const EstadoEnvioVenta& Estado() const { return estado_; }
  // The pass's one read of the sale's state.
  void Leer() {
    estado_ = LeerEstadoEnvio(conexion_, idPedido_);
    copiaVieja_ = false;
  }

  // The one way the pass changes the sale's state: `paso`, pure, gives the
  // next whole state from the one the pass holds, and only what changed is
  // written, with the marks still to commit. False, with nothing written and
  // the state read again, when another hand changed the sale since (a
  // manager's answer, a cancel).
  template <class Paso>
  bool Intentar(Paso paso) {
    bd::Conexion& m = Escribir();
    // Read when the pass began; here again only after a store failure.
    if (copiaVieja_) {
      estado_ = LeerEstadoEnvio(m, idPedido_);
      copiaVieja_ = false;
    }
    EstadoEnvioVenta despues = paso(std::as_const(estado_));
    try {
      if (!EscribirEstado(m, estado_, despues)) {
        estado_ = LeerEstadoEnvio(m, idPedido_);
        return false;
      }
    } catch (...) {
      Olvidar();
      throw;
    }
    estado_ = std::move(despues);
    return true;
  }

  // As Intentar; a change by another hand ends the pass, which writes
  // nothing more of the sale, nor calls: the next run starts from what that
  // hand left.
  template <class Paso>
  void Cambiar(Paso paso) {
    if (ajena_ || !Intentar(std::move(paso))) throw Fuera();
  }

  // Before a write of the sale outside its state (its cancel by the back
  // office): gathers it with the marks still to commit.
  bd::Conexion& Escribir();
  // Commits the marks so far; a commit that fails rolls them back.
  void Confirmar();
  // Rolls back the marks not committed yet.
  void Descartar() { transaccion_.reset(); }
  // The store failed part-way, or rolled back what the copy holds: the next
  // change reads the state again first.
  void Olvidar() { copiaVieja_ = true; }

  // Another hand changed the sale: the pass writes no more of it.
  bool Ajena() const { return ajena_; }
  void MarcarAjena() { ajena_ = true; }
  CambioAjeno Fuera() {
    ajena_ = true;
    return {};
  }

 private:
  bd::Conexion& conexion_;
  const int idPedido_;
  // What is written after a call waits in an open transaction and is
  // committed with the in-flight mark of the next call, just before it goes,
  // so every mark is durable before and after each call at one commit per
  // call, and no transaction is held across a call. A rolled-back sent mark
  // is harmless: its row's in-flight mark was committed before the call, so
  // the next run reads the sale back.
  std::optional<bd::Transaccion> transaccion_;
  EstadoEnvioVenta estado_;
  // estado_ is not read yet, or the store may no longer hold it: it is read
  // again before the next change.
  bool copiaVieja_ = true;
  bool ajena_ = false;
};

}  // namespace zarvo::sync
