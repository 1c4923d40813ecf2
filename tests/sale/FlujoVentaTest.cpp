// The sale screen's flow without widgets: which events each state takes
// and where they lead, what may be started in each, and the upload's prompt
// waiting for the screen to be at rest.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>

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
                       f.Ocurre(E::AbrirPanelPago);
                     }};
const Partida kPaying{"paying", [](FlujoVenta& f) {
                        kPanel.llegar(f);
                        f.Ocurre(E::Cobrar);
                      }};
const Partida kPaid{"paid", [](FlujoVenta& f) {
                      kPaying.llegar(f);
                      f.Ocurre(E::CobroPagado);
                    }};
const Partida kConsulted{"consulted sale", [](FlujoVenta& f) { f.Ocurre(E::MostrarConsultada); }};
const Partida kModal{"modal open", [](FlujoVenta& f) {
                       f.VentaPagable(true);
                       f.Ocurre(E::AbrirModal);
                     }};
const Partida kPrompt{"prompt open", [](FlujoVenta& f) {
                        f.VentaPagable(true);
                        f.Ocurre(E::PedirAviso);
                        f.Ocurre(E::MostrarAviso);
                      }};
const Partida kManager{"manager mode", [](FlujoVenta& f) {
                         f.VentaPagable(true);
                         f.Ocurre(E::EntrarModoGerente);
                       }};
const Partida kBlocked{"blocked by the shell", [](FlujoVenta& f) {
                         f.VentaPagable(true);
                         f.PaginaBloqueada(true);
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
      {kPaying, E::CobroSinPagar, true, Et::PanelPago},
      {kPaying, E::CobroPagado, true, Et::Pagada},
      {kPaid, E::Cobrar, false, Et::Pagada},
      {kPaid, E::SalirPanel, true, Et::Capturando},
      {kConsulted, E::AbrirPanelPago, true, Et::PanelPago},  // a stored credit sale's balance
      {kConsulted, E::NuevaVenta, true, Et::Capturando},
      {kModal, E::AbrirPanelPago, true, Et::PanelPago},
      {kPrompt, E::AbrirPanelPago, false, Et::Capturando},
      {kPrompt, E::AbrirModal, false, Et::Capturando},
      {kPrompt, E::EntrarModoGerente, false, Et::Capturando},
      {kPrompt, E::ResponderAviso, true, Et::Capturando},
      {kManager, E::AbrirPanelPago, true, Et::PanelPago},
      {kManager, E::NuevaVenta, true, Et::Capturando},
  };
  for (const auto& caso : casos) {
    FlujoVenta f;
    caso.desde.llegar(f);
    SCOPED_TRACE(std::string(caso.desde.nombre) + ", event " + std::to_string(int(caso.evento)));
    EXPECT_EQ(f.Ocurre(caso.evento), caso.aceptado);
    EXPECT_EQ(f.etapa(), caso.despues);
  }
}

TEST(FlujoVenta, WhatMayStartInEachStateTable) {
  const struct {
    const Partida& en;
    bool escanear, pagar, cobrar, salirPanel, abrirModal, responder;
  } casos[] = {
      {kRingingUp, true, true, false, false, true, false},
      {kPanel, false, false, true, true, true, false},
      {kPaying, false, false, false, false, false, false},
      {kPaid, false, false, false, true, true, false},
      {kConsulted, false, false, false, false, true, false},
      {kModal, true, true, false, false, true, false},  // the shell's block stops the keys
      {kPrompt, false, false, false, false, false, true},
      {kManager, true, true, false, false, true, false},
      {kBlocked, false, false, false, false, true, false},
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
  }
  // An empty ticket is not paid.
  FlujoVenta vacia;
  EXPECT_FALSE(vacia.Permite(A::Pagar));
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
      {kManager, nullptr},
      {kPanel, [](FlujoVenta& f) { f.Ocurre(E::SalirPanel); }},
      {kPaying,
       [](FlujoVenta& f) {
         f.Ocurre(E::CobroPagado);
         f.Ocurre(E::SalirPanel);
       }},
      {kModal, [](FlujoVenta& f) { f.Ocurre(E::CerrarModal); }},
      {kBlocked, [](FlujoVenta& f) { f.PaginaBloqueada(false); }},
      {{"another page shown", [](FlujoVenta& f) { f.PaginaVisible(false); }},
       [](FlujoVenta& f) { f.PaginaVisible(true); }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.en.nombre);
    FlujoVenta f;
    caso.en.llegar(f);
    QSignalSpy turno(&f, &FlujoVenta::AvisoEnTurno);
    f.Ocurre(E::PedirAviso);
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
    // Its answer gives back the state it found.
    const Et etapa = f.etapa();
    const bool gerente = f.ModoGerente();
    ASSERT_TRUE(f.Ocurre(E::ResponderAviso));
    EXPECT_EQ(f.etapa(), etapa);
    EXPECT_EQ(f.ModoGerente(), gerente);
    EXPECT_TRUE(f.EnReposo());
    EXPECT_EQ(turno.count(), 1);
  }
}

TEST(FlujoVenta, APromptAskedTwiceOpensOnce) {
  FlujoVenta f;
  kPanel.llegar(f);
  f.Ocurre(E::PedirAviso);
  f.Ocurre(E::PedirAviso);
  f.Ocurre(E::SalirPanel);
  ASSERT_TRUE(f.Ocurre(E::MostrarAviso));
  // Asked again while it shows: the open prompt answers it.
  f.Ocurre(E::PedirAviso);
  f.Ocurre(E::ResponderAviso);
  EXPECT_FALSE(f.AvisoPedido());
  EXPECT_FALSE(f.Ocurre(E::MostrarAviso));
}

TEST(FlujoVenta, AHeldSaleStaysUntilItIsPaidOrANewSaleStarts) {
  FlujoVenta f;
  f.VentaPagable(true);
  ASSERT_TRUE(f.Ocurre(E::MostrarEnEspera));
  EXPECT_TRUE(f.VentaEnEspera());
  f.Ocurre(E::AbrirPanelPago);
  f.Ocurre(E::SalirPanel);
  EXPECT_TRUE(f.VentaEnEspera()) << "left unpaid, it is still the held sale";
  f.Ocurre(E::AbrirPanelPago);
  f.Ocurre(E::Cobrar);
  f.Ocurre(E::CobroPagado);
  f.Ocurre(E::SalirPanel);
  EXPECT_FALSE(f.VentaEnEspera());
  f.Ocurre(E::MostrarEnEspera);
  f.Ocurre(E::EntrarModoGerente);
  f.Ocurre(E::NuevaVenta);
  EXPECT_FALSE(f.VentaEnEspera());
  EXPECT_FALSE(f.ModoGerente()) << "manager mode ends with the sale";
}

}  // namespace
