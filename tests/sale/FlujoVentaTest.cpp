// The sale screen's flow without widgets: which events each state takes
// and where they lead, what may be started in each, what covers the page,
// every refusal leaving all as it was, and the upload's prompt waiting for
// the screen to be at rest.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <tuple>
#include <vector>

#include "sale/FlujoVenta.h"

using namespace zarvo;

namespace {

using E = FlujoVenta::Evento;
using A = FlujoVenta::Accion;
using Et = FlujoVenta::Etapa;

// The starting states, each reached through the events the screen sends.
struct Partida {
  const char* nombre;
  std::function<void(FlujoVenta&)> llegar;
};

const Partida kRingingUp{"ringing up", [](FlujoVenta& f) { f.VentaPagable(true); }};
const Partida kPanel{"payment panel", [](FlujoVenta& f) {
                       f.VentaPagable(true);
                       ASSERT_TRUE(f.Ocurre(E::AbrirPanelPago));
                     }};
const Partida kPaying{"paying", [](FlujoVenta& f) {
                        kPanel.llegar(f);
                        ASSERT_TRUE(f.Ocurre(E::Cobrar));
                      }};
const Partida kPaid{"paid", [](FlujoVenta& f) {
                      kPaying.llegar(f);
                      f.CobroTerminado(true);
                    }};
const Partida kConsulted{"consulted sale",
                         [](FlujoVenta& f) { ASSERT_TRUE(f.Ocurre(E::MostrarConsultada)); }};
const Partida kModal{"modal open", [](FlujoVenta& f) {
                       f.VentaPagable(true);
                       ASSERT_TRUE(f.Ocurre(E::AbrirModal));
                     }};
// A modal opened over another (the rate window over the cash modal) and closed.
const Partida kTwoModalsOneClosed{"two modals open, one closed", [](FlujoVenta& f) {
                                    kModal.llegar(f);
                                    ASSERT_TRUE(f.Ocurre(E::AbrirModal));
                                    f.CerrarModal();
                                  }};
const Partida kPrompt{"prompt open", [](FlujoVenta& f) {
                        f.VentaPagable(true);
                        f.PedirAviso();
                        ASSERT_TRUE(f.Ocurre(E::MostrarAviso));
                      }};
const Partida kBlocked{"blocked by the shell", [](FlujoVenta& f) {
                         f.VentaPagable(true);
                         f.PaginaBloqueada(true);
                       }};
const Partida kHidden{"another page shown", [](FlujoVenta& f) {
                        f.VentaPagable(true);
                        f.PaginaVisible(false);
                      }};

TEST(FlujoVenta, EventsByStateTable) {
  const struct {
    const Partida& desde;
    E evento;
    bool aceptado;
    Et despues;
  } casos[] = {
      {kRingingUp, E::AbrirPanelPago, true, Et::PanelPago},
      {kRingingUp, E::Cobrar, false, Et::Capturando},
      {kRingingUp, E::SalirPanel, false, Et::Capturando},
      {kRingingUp, E::MostrarConsultada, true, Et::Consultada},
      {kRingingUp, E::MostrarAviso, false, Et::Capturando},  // nothing asked
      {kPanel, E::Cobrar, true, Et::Cobrando},
      {kPanel, E::SalirPanel, true, Et::Capturando},
      {kPanel, E::AbrirPanelPago, false, Et::PanelPago},
      {kPanel, E::NuevaVenta, false, Et::PanelPago},
      {kPanel, E::AbrirModal, true, Et::PanelPago},  // the rate window over the panel
      {kPaying, E::Cobrar, false, Et::Cobrando},     // a second payment never starts
      {kPaying, E::SalirPanel, false, Et::Cobrando},
      {kPaying, E::AbrirModal, false, Et::Cobrando},
      {kPaying, E::NuevaVenta, false, Et::Cobrando},
      {kPaid, E::Cobrar, false, Et::Pagada},
      {kPaid, E::SalirPanel, true, Et::Capturando},
      {kConsulted, E::AbrirPanelPago, true, Et::PanelPago},  // a stored credit sale's balance
      {kConsulted, E::NuevaVenta, true, Et::Capturando},
      {kModal, E::AbrirPanelPago, true, Et::PanelPago},
      {kModal, E::NuevaVenta, true, Et::Capturando},  // a sale taken from the lookup
      {kPrompt, E::AbrirPanelPago, false, Et::Capturando},
      {kPrompt, E::AbrirModal, false, Et::Capturando},
      {kPrompt, E::ResponderAviso, true, Et::Capturando},
  };
  for (const auto& caso : casos) {
    FlujoVenta f;
    caso.desde.llegar(f);
    SCOPED_TRACE(std::string(caso.desde.nombre) + ", event " + std::to_string(int(caso.evento)));
    EXPECT_EQ(f.Ocurre(caso.evento), caso.aceptado);
    EXPECT_EQ(f.etapa(), caso.despues);
  }
}

// The worker's answer is never refused; it moves only a payment under way.
TEST(FlujoVenta, ThePaymentWorkersAnswerTable) {
  const struct {
    const Partida& desde;
    bool pagada;
    Et despues;
  } casos[] = {
      {kPaying, true, Et::Pagada},
      {kPaying, false, Et::PanelPago},
      {kPanel, true, Et::PanelPago},
      {kRingingUp, true, Et::Capturando},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.desde.nombre) + (caso.pagada ? ", paid" : ", unpaid"));
    FlujoVenta f;
    caso.desde.llegar(f);
    f.CobroTerminado(caso.pagada);
    EXPECT_EQ(f.etapa(), caso.despues);
  }
}

TEST(FlujoVenta, WhatMayStartInEachStateTable) {
  const struct {
    const Partida& en;
    bool escanear, pagar, cobrar, salirPanel, abrirModal, responder, buscar;
  } casos[] = {
      {kRingingUp, true, true, false, false, true, false, true},
      {kPanel, false, false, true, true, true, false, false},
      {kPaying, false, false, false, false, false, false, false},
      {kPaid, false, false, false, true, true, false, false},
      {kConsulted, false, false, false, false, true, false, false},
      {kModal, true, true, false, false, true, false, true},  // the shell's block stops the keys
      {kTwoModalsOneClosed, true, true, false, false, true, false, true},
      {kPrompt, false, false, false, false, false, true, false},
      {kBlocked, false, false, false, false, true, false, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.en.nombre);
    FlujoVenta f;
    caso.en.llegar(f);
    EXPECT_EQ(f.Permite(A::Escanear), caso.escanear);
    EXPECT_EQ(f.Permite(A::Pagar), caso.pagar);
    EXPECT_EQ(f.Permite(A::Cobrar), caso.cobrar);
    EXPECT_EQ(f.Permite(A::SalirPanel), caso.salirPanel);
    EXPECT_EQ(f.Permite(A::AbrirModal), caso.abrirModal);
    EXPECT_EQ(f.Permite(A::ResponderAviso), caso.responder);
    EXPECT_EQ(f.Permite(A::Buscar), caso.buscar);
  }
  // An empty ticket is not paid.
  FlujoVenta vacia;
  EXPECT_FALSE(vacia.Permite(A::Pagar));
}

// What covers the page in each state, as the page's buttons and blocking
// read it.
TEST(FlujoVenta, WhatCoversThePageTable) {
  const struct {
    const Partida& en;
    bool cubierta;
  } casos[] = {
      {kRingingUp, false}, {kConsulted, false},
      {kBlocked, false},   {kHidden, false},
      {kPanel, true},      {kPaying, true},
      {kPaid, true},       {kModal, true},
      {kPrompt, true},     {kTwoModalsOneClosed, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.en.nombre);
    FlujoVenta f;
    QSignalSpy cubierta(&f, &FlujoVenta::Cubierta);
    caso.en.llegar(f);
    EXPECT_EQ(f.PaginaCubierta(), caso.cubierta);
    // The last word the page heard agrees.
    if (cubierta.count() > 0) {
      EXPECT_EQ(cubierta.last().at(0).toBool(), caso.cubierta);
    }
  }
}

TEST(FlujoVenta, EachModalIsClosedOnceAndTheLastCloseUncoversThePage) {
  FlujoVenta f;
  QSignalSpy cubierta(&f, &FlujoVenta::Cubierta);
  ASSERT_TRUE(f.Ocurre(E::AbrirModal));
  ASSERT_TRUE(f.Ocurre(E::AbrirModal));
  f.CerrarModal();
  EXPECT_EQ(f.ModalesAbiertos(), 1);
  EXPECT_TRUE(f.PaginaCubierta());
  EXPECT_FALSE(f.EnReposo());
  EXPECT_TRUE(cubierta.last().at(0).toBool()) << "the page stays covered by the first";
  f.CerrarModal();
  EXPECT_TRUE(f.EnReposo());
  EXPECT_FALSE(cubierta.last().at(0).toBool());
  // A close with nothing open takes nothing from the next modal.
  f.CerrarModal();
  ASSERT_TRUE(f.Ocurre(E::AbrirModal));
  EXPECT_TRUE(f.PaginaCubierta());
  // The shell hides them all at log-out.
  ASSERT_TRUE(f.Ocurre(E::AbrirModal));
  f.ModalesOcultos();
  EXPECT_TRUE(f.EnReposo());
}

// The upload's prompt asked for in each state: at rest it opens at once;
// otherwise it waits, and its turn comes with the event that ends the wait.
TEST(FlujoVenta, ThePromptWaitsForTheScreenToBeAtRest) {
  const struct {
    const Partida& en;
    std::function<void(FlujoVenta&)> terminar;  // null: at rest already
  } casos[] = {
      {kRingingUp, nullptr},
      {kConsulted, nullptr},
      {kPanel, [](FlujoVenta& f) { ASSERT_TRUE(f.Ocurre(E::SalirPanel)); }},
      {kPaying,
       [](FlujoVenta& f) {
         f.CobroTerminado(true);
         ASSERT_TRUE(f.Ocurre(E::SalirPanel));
       }},
      {kModal, [](FlujoVenta& f) { f.CerrarModal(); }},
      // Two opened and one closed: it waits for the second close.
      {kTwoModalsOneClosed, [](FlujoVenta& f) { f.CerrarModal(); }},
      {kBlocked, [](FlujoVenta& f) { f.PaginaBloqueada(false); }},
      {kHidden, [](FlujoVenta& f) { f.PaginaVisible(true); }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.en.nombre);
    FlujoVenta f;
    caso.en.llegar(f);
    QSignalSpy turno(&f, &FlujoVenta::AvisoEnTurno);
    f.PedirAviso();
    if (caso.terminar) {
      EXPECT_EQ(turno.count(), 0);
      EXPECT_FALSE(f.Ocurre(E::MostrarAviso));
      EXPECT_TRUE(f.AvisoPedido());
      caso.terminar(f);
    }
    EXPECT_EQ(turno.count(), 1);
    ASSERT_TRUE(f.Ocurre(E::MostrarAviso));
    EXPECT_FALSE(f.AvisoPedido());
    // While it shows, nothing behind it is rung up, paid or opened.
    EXPECT_FALSE(f.Permite(A::Escanear));
    EXPECT_FALSE(f.Permite(A::Pagar));
    EXPECT_FALSE(f.Permite(A::AbrirModal));
    EXPECT_FALSE(f.EnReposo());
    EXPECT_TRUE(f.PaginaCubierta());
    // Its answer gives back the state it found.
    const Et etapa = f.etapa();
    ASSERT_TRUE(f.Ocurre(E::ResponderAviso));
    EXPECT_EQ(f.etapa(), etapa);
    EXPECT_TRUE(f.EnReposo());
    EXPECT_EQ(turno.count(), 1);
  }
}

TEST(FlujoVenta, APromptAskedTwiceOpensOnce) {
  FlujoVenta f;
  kPanel.llegar(f);
  f.PedirAviso();
  f.PedirAviso();
  ASSERT_TRUE(f.Ocurre(E::SalirPanel));
  ASSERT_TRUE(f.Ocurre(E::MostrarAviso));
  // Asked again while it shows: the open prompt answers it.
  f.PedirAviso();
  ASSERT_TRUE(f.Ocurre(E::ResponderAviso));
  EXPECT_FALSE(f.AvisoPedido());
  EXPECT_FALSE(f.Ocurre(E::MostrarAviso));
}

// Every event the flow can refuse, in each state that refuses it: the
// answer is no and nothing moved, opened or was announced.
TEST(FlujoVenta, EveryRefusalChangesNothingTable) {
  const struct {
    E evento;
    bool avisoPedido;  // the prompt asked for first
    std::vector<const Partida*> en;
  } casos[] = {
      {E::AbrirPanelPago, false, {&kPanel, &kPaying, &kPaid, &kPrompt}},
      {E::Cobrar, false, {&kRingingUp, &kConsulted, &kModal, &kPaying, &kPaid, &kPrompt}},
      {E::SalirPanel, false, {&kRingingUp, &kConsulted, &kModal, &kPaying, &kPrompt}},
      {E::AbrirModal, false, {&kPaying, &kPrompt}},
      {E::MostrarAviso, false, {&kRingingUp, &kPrompt}},
      {E::MostrarAviso,
       true,
       {&kPanel, &kPaying, &kPaid, &kModal, &kTwoModalsOneClosed, &kBlocked, &kHidden}},
      {E::ResponderAviso, false, {&kRingingUp, &kPanel, &kModal}},
      {E::MostrarConsultada, false, {&kPanel, &kPaying, &kPaid}},
      {E::NuevaVenta, false, {&kPanel, &kPaying, &kPaid}},
  };
  const auto foto = [](const FlujoVenta& f) {
    return std::make_tuple(f.etapa(), f.ModalesAbiertos(), f.AvisoPedido(), f.AvisoAbierto(),
                           f.PaginaCubierta(), f.EnReposo());
  };
  for (const auto& caso : casos)
    for (const Partida* en : caso.en) {
      SCOPED_TRACE(std::string(en->nombre) + ", event " + std::to_string(int(caso.evento)));
      FlujoVenta f;
      en->llegar(f);
      if (caso.avisoPedido) f.PedirAviso();
      const auto antes = foto(f);
      QSignalSpy cubierta(&f, &FlujoVenta::Cubierta);
      QSignalSpy turno(&f, &FlujoVenta::AvisoEnTurno);
      EXPECT_FALSE(f.Ocurre(caso.evento));
      EXPECT_EQ(foto(f), antes);
      EXPECT_EQ(cubierta.count(), 0);
      EXPECT_EQ(turno.count(), 0);
    }
}

}  // namespace
