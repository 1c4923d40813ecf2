#pragma once

#include <QObject>

namespace zarvo {

// The sale screen's flow: what the screen is doing and what that allows
// now. The page binds its controls to it and its helpers ask it instead of
// reading widgets. Something asked for while the screen is busy (the
// upload's prompt) waits here until the screen is at rest.
class FlujoVenta : public QObject {
  Q_OBJECT
 public:
  enum class Etapa {
    Capturando,  // ringing up (a new or a held sale)
    PanelPago,   // the payment panel is open
    Cobrando,    // the payment worker runs
    Pagada,      // paid, its answer still on the panel
    Consultada,  // a stored sale shown read-only
  };
  enum class Evento {
    AbrirPanelPago,
    Cobrar,
    CobroSinPagar,  // the worker answered and the panel stays
    CobroPagado,
    SalirPanel,
    AbrirModal,
    CerrarModal,
    PedirAviso,
    MostrarAviso,
    ResponderAviso,
    EntrarModoGerente,
    SalirModoGerente,
    MostrarConsultada,
    MostrarEnEspera,
    NuevaVenta,
  };
  // What a control or a key may start now.
  enum class Accion { Escanear, Pagar, Cobrar, SalirPanel, AbrirModal, ResponderAviso };

  explicit FlujoVenta(QObject* padre = nullptr) : QObject(padre) {}

  // False when the event is refused here: nothing changed.
  bool Ocurre(Evento evento);
  bool Permite(Accion accion) const;

  // Nothing open over the page, no payment under way, the page shown and
  // not blocked by the shell.
  bool EnReposo() const;

  Etapa etapa() const { return etapa_; }
  bool ModalAbierto() const { return modal_; }
  bool AvisoPedido() const { return avisoPedido_; }
  bool AvisoAbierto() const { return avisoAbierto_; }
  bool ModoGerente() const { return gerente_; }
  bool VentaEnEspera() const { return enEspera_; }

  // What the page sees of itself: blocked by the shell (a panel of another
  // screen or a run), shown, and a ticket that can be paid.
  void PaginaBloqueada(bool bloqueada);
  void PaginaVisible(bool visible);
  void VentaPagable(bool pagable);
  bool Pagable() const { return pagable_; }

 signals:
  // The screen came to rest with the prompt asked for: it may open now.
  void AvisoEnTurno();
  // Something opened over the page or closed: the page's buttons follow.
  void Cubierta(bool cubierta);

 private:
  void RevisarTurno();

  Etapa etapa_ = Etapa::Capturando;
  // Where the payment panel returns to when it is left unpaid.
  Etapa antesDelPanel_ = Etapa::Capturando;
  bool modal_ = false;
  bool avisoPedido_ = false;
  bool avisoAbierto_ = false;
  bool gerente_ = false;
  bool enEspera_ = false;
  bool bloqueada_ = false;
  bool visible_ = true;
  bool pagable_ = false;
};

}  // namespace zarvo
