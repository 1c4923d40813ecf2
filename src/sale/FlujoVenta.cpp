/*
 * Decides what the sale screen may do at each moment, from a payment stage, a count of modals, the
 * prompt's state and the page's lock and visibility. Ocurre checks an event against that state and
 * returns false with nothing changed when it does not fit. A prompt that was asked for waits until
 * EnReposo holds; AvisoEnTurno then announces its turn, and MostrarAviso opens it.
 */
#include "sale/FlujoVenta.h"

namespace zarvo {

bool FlujoVenta::Ocurre(Evento evento) {
  using E = Evento;
  switch (evento) {
    case E::AbrirPanelPago:
      // Also from the lookup's modal (a stored credit sale), never over the prompt.
      if (avisoAbierto_ || (etapa_ != Etapa::Capturando && etapa_ != Etapa::Consultada)) return false;
      // Kept so that leaving the panel unpaid returns to the stage it was opened from, capture or
      // a looked-up sale.
      antesDelPanel_ = etapa_;
      etapa_ = Etapa::PanelPago;
      Cubrir();
      break;
    case E::Cobrar:
      if (!Permite(Accion::Cobrar)) return false;
      etapa_ = Etapa::Cobrando;
      break;
    case E::SalirPanel:
      if (!Permite(Accion::SalirPanel)) return false;
      // A paid sale leaves the screen for the next one.
      etapa_ = etapa_ == Etapa::Pagada ? Etapa::Capturando : antesDelPanel_;
      Cubrir();
      break;
    case E::AbrirModal:
      if (!Permite(Accion::AbrirModal)) return false;
      ++modales_;
      Cubrir();
      break;
    case E::MostrarAviso:
      // Checked again although AvisoEnTurno announced the turn, because the page may have been
      // covered, locked or hidden since.
      if (!avisoPedido_ || !EnReposo()) return false;
      avisoPedido_ = false;
      avisoAbierto_ = true;
      Cubrir();
      break;
    case E::ResponderAviso:
      if (!avisoAbierto_) return false;
      avisoAbierto_ = false;
      Cubrir();
      break;
    case E::MostrarConsultada:
    case E::NuevaVenta:
      // The panel leaves first; a payment under way is never dropped.
      if (etapa_ != Etapa::Capturando && etapa_ != Etapa::Consultada) return false;
      etapa_ = evento == E::MostrarConsultada ? Etapa::Consultada : Etapa::Capturando;
      break;
  }
  // Runs after the state has settled, as a slot may answer the signal at once with MostrarAviso.
  RevisarTurno();
  return true;
}

void FlujoVenta::CobroTerminado(bool pagada) {
  // An outcome that arrives outside a charge is ignored. A failed charge goes back to the panel,
  // where Cobrar is allowed again.
  if (etapa_ != Etapa::Cobrando) return;
  etapa_ = pagada ? Etapa::Pagada : Etapa::PanelPago;
}

void FlujoVenta::CerrarModal() {
  // Never below zero: from -1, the next modal would bring the count to 0 and the prompt could open
  // over it.
  if (modales_ > 0) --modales_;
  Cubrir();
  RevisarTurno();
}

void FlujoVenta::PedirAviso() {
  // Asked again while it shows: the open prompt answers it.
  avisoPedido_ = !avisoAbierto_;
  RevisarTurno();
}

void FlujoVenta::ModalesOcultos() {
  modales_ = 0;
  Cubrir();
  RevisarTurno();
}

bool FlujoVenta::Permite(Accion accion) const {
  switch (accion) {
    case Accion::Escanear:
      return etapa_ == Etapa::Capturando && !avisoAbierto_ && !bloqueada_;
    case Accion::Pagar:
      // A modal blocks the page itself; its count only holds the prompt back.
      return etapa_ == Etapa::Capturando && pagable_ && !avisoAbierto_ && !bloqueada_;
    case Accion::Cobrar:
      return etapa_ == Etapa::PanelPago;
    case Accion::SalirPanel:
      return etapa_ == Etapa::PanelPago || etapa_ == Etapa::Pagada;
    case Accion::AbrirModal:
      // Modals may stack and may open over the payment panel, but not while a charge is running.
      return !avisoAbierto_ && etapa_ != Etapa::Cobrando;
    case Accion::ResponderAviso:
      return avisoAbierto_;
    case Accion::Buscar:
      return etapa_ == Etapa::Capturando && Permite(Accion::AbrirModal);
  }
  return false;
}

bool FlujoVenta::EnPanel() const {
  return etapa_ == Etapa::PanelPago || etapa_ == Etapa::Cobrando || etapa_ == Etapa::Pagada;
}

bool FlujoVenta::EnReposo() const {
  return !EnPanel() && modales_ == 0 && !avisoAbierto_ && !bloqueada_ && visible_;
}

bool FlujoVenta::PaginaCubierta() const { return EnPanel() || modales_ > 0 || avisoAbierto_; }

// Emits even when the value has not changed, so listeners must accept repeats.
void FlujoVenta::Cubrir() { emit Cubierta(PaginaCubierta()); }

void FlujoVenta::PaginaBloqueada(bool bloqueada) {
  bloqueada_ = bloqueada;
  RevisarTurno();
}

void FlujoVenta::PaginaVisible(bool visible) {
  visible_ = visible;
  RevisarTurno();
}

// Only Pagar depends on this, not EnReposo, so the prompt's turn need not be checked.
void FlujoVenta::VentaPagable(bool pagable) { pagable_ = pagable; }

void FlujoVenta::RevisarTurno() {
  // The request stays pending here, so the signal can repeat until MostrarAviso takes it.
  if (avisoPedido_ && EnReposo()) emit AvisoEnTurno();
}

}  // namespace zarvo
