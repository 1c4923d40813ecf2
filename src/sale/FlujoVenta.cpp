#include "sale/FlujoVenta.h"

namespace zarvo {

bool FlujoVenta::Ocurre(Evento evento) {
  using E = Evento;
  switch (evento) {
    case E::AbrirPanelPago:
      // Also from the lookup's modal (a stored credit sale), never over the prompt.
      if (avisoAbierto_ || (etapa_ != Etapa::Capturando && etapa_ != Etapa::Consultada)) return false;
      antesDelPanel_ = etapa_;
      etapa_ = Etapa::PanelPago;
      break;
    case E::Cobrar:
      if (!Permite(Accion::Cobrar)) return false;
      etapa_ = Etapa::Cobrando;
      break;
    case E::CobroSinPagar:
    case E::CobroPagado:
      if (etapa_ != Etapa::Cobrando) return false;
      etapa_ = evento == E::CobroPagado ? Etapa::Pagada : Etapa::PanelPago;
      break;
    case E::SalirPanel:
      if (!Permite(Accion::SalirPanel)) return false;
      // A paid sale (a held one too) leaves the screen for the next one.
      if (etapa_ == Etapa::Pagada) enEspera_ = false;
      etapa_ = etapa_ == Etapa::Pagada ? Etapa::Capturando : antesDelPanel_;
      break;
    case E::AbrirModal:
      if (!Permite(Accion::AbrirModal)) return false;
      modal_ = true;
      break;
    case E::CerrarModal:
      modal_ = false;
      break;
    case E::PedirAviso:
      avisoPedido_ = !avisoAbierto_;
      break;
    case E::MostrarAviso:
      if (!avisoPedido_ || !EnReposo()) return false;
      avisoPedido_ = false;
      avisoAbierto_ = true;
      break;
    case E::ResponderAviso:
      if (!avisoAbierto_) return false;
      avisoAbierto_ = false;
      break;
    case E::EntrarModoGerente:
      if (avisoAbierto_ || (etapa_ != Etapa::Capturando && etapa_ != Etapa::Consultada)) return false;
      gerente_ = true;
      break;
    case E::SalirModoGerente:
      gerente_ = false;
      break;
    case E::MostrarConsultada:
    case E::MostrarEnEspera:
      if (etapa_ != Etapa::Capturando && etapa_ != Etapa::Consultada) return false;
      etapa_ = evento == E::MostrarConsultada ? Etapa::Consultada : Etapa::Capturando;
      enEspera_ = evento == E::MostrarEnEspera;
      break;
    case E::NuevaVenta:
      // The panel leaves first; a payment under way is never dropped.
      if (etapa_ != Etapa::Capturando && etapa_ != Etapa::Consultada) return false;
      etapa_ = Etapa::Capturando;
      enEspera_ = false;
      // Manager mode ends with the sale.
      gerente_ = false;
      break;
  }
  if (evento == E::AbrirModal || evento == E::CerrarModal) emit Cubierta(modal_);
  RevisarTurno();
  return true;
}

bool FlujoVenta::Permite(Accion accion) const {
  switch (accion) {
    case Accion::Escanear:
      return etapa_ == Etapa::Capturando && !avisoAbierto_ && !bloqueada_;
    case Accion::Pagar:
      // A modal blocks the page itself; its flag only holds the prompt back.
      return etapa_ == Etapa::Capturando && pagable_ && !avisoAbierto_ && !bloqueada_;
    case Accion::Cobrar:
      return etapa_ == Etapa::PanelPago;
    case Accion::SalirPanel:
      return etapa_ == Etapa::PanelPago || etapa_ == Etapa::Pagada;
    case Accion::AbrirModal:
      return !avisoAbierto_ && etapa_ != Etapa::Cobrando;
    case Accion::ResponderAviso:
      return avisoAbierto_;
  }
  return false;
}

bool FlujoVenta::EnReposo() const {
  return (etapa_ == Etapa::Capturando || etapa_ == Etapa::Consultada) && !modal_ && !avisoAbierto_ &&
         !bloqueada_ && visible_;
}

void FlujoVenta::PaginaBloqueada(bool bloqueada) {
  bloqueada_ = bloqueada;
  RevisarTurno();
}

void FlujoVenta::PaginaVisible(bool visible) {
  visible_ = visible;
  RevisarTurno();
}

void FlujoVenta::VentaPagable(bool pagable) { pagable_ = pagable; }

void FlujoVenta::RevisarTurno() {
  if (avisoPedido_ && EnReposo()) emit AvisoEnTurno();
}

}  // namespace zarvo
