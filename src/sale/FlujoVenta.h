#pragma once

#include <QObject>

namespace zarvo {

// The sale screen's flow: what the screen is doing, what is over the page
// and what that allows now. The page binds its controls to it and its
// helpers ask it instead of reading widgets. Something asked for while the
// screen is busy (the upload's prompt) waits here until the screen is at
// rest.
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
  // What a control asks to start; each may be refused.
  enum class Evento {
    AbrirPanelPago,
    Cobrar,
    SalirPanel,
    AbrirModal,
    MostrarAviso,
    ResponderAviso,
    MostrarConsultada,
    NuevaVenta,
  };
  // What a control or a key may start now. Buscar: the customer and product
  // searches, which change the ticket; a stored sale shown refuses them.
  enum class Accion { Escanear, Pagar, Cobrar, SalirPanel, AbrirModal, ResponderAviso, Buscar };

  explicit FlujoVenta(QObject* padre = nullptr) : QObject(padre) {}

  // False when the event is refused here: nothing changed, and the caller
  // must not go on as if it had happened.
  [[nodiscard]] bool Ocurre(Evento evento);
  bool Permite(Accion accion) const;

  // What has already happened and is never refused.
  // The payment worker answered: paid, or the panel stays.
  void CobroTerminado(bool pagada);
  // A modal opened with AbrirModal closed; each open is closed once.
  void CerrarModal();
  // The upload asks for its prompt; it shows once the screen is at rest.
  void PedirAviso();
  // The shell hid every modal at once (log-out).
  void ModalesOcultos();

  // Nothing open over the page, no payment under way, the page shown and
  // not blocked by the shell.
  bool EnReposo() const;
  // Something is over the page: a modal, the payment panel or the prompt.
  bool PaginaCubierta() const;

  Etapa etapa() const { return etapa_; }
  int ModalesAbiertos() const { return modales_; }
  bool AvisoPedido() const { return avisoPedido_; }
  bool AvisoAbierto() const { return avisoAbierto_; }

  // What the page sees of itself: blocked by the shell (a panel of another
  // screen or a run), shown, and a ticket that can be paid.
  void PaginaBloqueada(bool bloqueada);
  void PaginaVisible(bool visible);
  void VentaPagable(bool pagable);
  bool Pagable() const { return pagable_; }

 signals:
  // The screen came to rest with the prompt asked for: it may open now.
  void AvisoEnTurno();
  // On every open and close over the page: the page's buttons and its
  // blocking follow. Sent even when unchanged, so that a window that
  // released the pages on its own (the rate window) is covered again.
  void Cubierta(bool cubierta);

 private:
  bool EnPanel() const;
  void Cubrir();
  void RevisarTurno();

  Etapa etapa_ = Etapa::Capturando;
  // Where the payment panel returns to when it is left unpaid.
  Etapa antesDelPanel_ = Etapa::Capturando;
  // Modals open over the page, one per accepted AbrirModal not yet closed.
  int modales_ = 0;
  bool avisoPedido_ = false;
  bool avisoAbierto_ = false;
  bool bloqueada_ = false;
  bool visible_ = true;
  bool pagable_ = false;
};

}  // namespace zarvo
