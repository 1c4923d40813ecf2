#include <gtest/gtest.h>

#include "sync/EstadoEnvioVenta.h"

namespace zarvo::pruebas {
namespace {

using sync::SiguientePaso;

// What may go next for each upload state of a sale: at most one write in
// doubt, nothing of a sale cancelled here, and a manager told only of one
// the back office may hold.
TEST(EstadoEnvioVenta, WhatMayGoNextTable) {
  const struct {
    const char* caso;
    EnvioEnCursoVenta etapa;
    int idWeb;
    bool enviado, cancelada;
    QList<int> pagos, lineas;
    bool esperaCumplida;
    SiguientePaso paso;
  } casos[] = {
      // clang-format off
      {"never sent", kVentaSinDuda, 0, false, false, {}, {}, false, SiguientePaso::Escribir},
      {"header accepted, nothing in doubt", kVentaSinDuda, 500, true, false, {}, {}, false, SiguientePaso::Escribir},
      {"header in doubt, inside the wait", kVentaEnDuda, 0, false, false, {}, {}, false, SiguientePaso::Esperar},
      {"header in doubt, wait over", kVentaEnDuda, 0, false, false, {}, {}, true, SiguientePaso::ReenviarEncabezado},
      {"a payment in doubt", kVentaEnDuda, 500, true, false, {11}, {}, false, SiguientePaso::Releer},
      {"a payment in doubt, wait over", kVentaEnDuda, 500, true, false, {11}, {}, true, SiguientePaso::Releer},
      {"a line in doubt", kVentaEnDuda, 500, true, false, {}, {2}, false, SiguientePaso::Releer},
      {"two payments in doubt (older version)", kVentaEnDuda, 500, true, false, {11, 12}, {}, true, SiguientePaso::Releer},
      {"listed for a manager", kVentaPorConfirmar, 500, true, false, {11}, {}, true, SiguientePaso::Releer},
      {"a killed run's mark, nothing in doubt", kVentaEnDuda, 500, true, false, {}, {}, false, SiguientePaso::Releer},
      {"cancelled, never sent", kVentaSinDuda, 0, false, true, {}, {}, false, SiguientePaso::Nada},
      {"cancelled, header in doubt", kVentaEnDuda, 0, false, true, {}, {}, true, SiguientePaso::ListarCancelada},
      {"cancelled, marked sent without its id", kVentaSinDuda, 0, true, true, {}, {}, false, SiguientePaso::ListarCancelada},
      {"cancelled, linked by the download", kVentaSinDuda, 5001, true, true, {}, {}, false, SiguientePaso::ListarCancelada},
      {"cancelled, payment in doubt", kVentaEnDuda, 5001, true, true, {11}, {}, true, SiguientePaso::ListarCancelada},
      {"cancelled, listed", kVentaPorConfirmar, 5001, true, true, {}, {}, false, SiguientePaso::ListarCancelada},
      {"cancelled, a manager was told", kVentaCanceladaAnotada, 5001, true, true, {}, {}, false, SiguientePaso::Anotada},
      // clang-format on
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    sync::EstadoEnvioVenta e;
    e.IdPedido = 1;
    e.Etapa = caso.etapa;
    e.IdPedidoWeb = caso.idWeb;
    e.Enviado = caso.enviado;
    e.Cancelada = caso.cancelada;
    e.PagosEnDuda = caso.pagos;
    e.LineasEnDuda = caso.lineas;
    EXPECT_EQ(sync::QueSigue(e, caso.esperaCumplida), caso.paso);
  }
}

// Only an answer that tells a write's fate lets the next write of the sale go.
TEST(EstadoEnvioVenta, OnlyAKnownFateLetsTheNextWriteGo) {
  using sync::Desenlace;
  EXPECT_TRUE(sync::OtraEscrituraPuedeIr(Desenlace::Aceptada));
  EXPECT_TRUE(sync::OtraEscrituraPuedeIr(Desenlace::Rechazada));
  EXPECT_TRUE(sync::OtraEscrituraPuedeIr(Desenlace::SinSalir));
  EXPECT_FALSE(sync::OtraEscrituraPuedeIr(Desenlace::EnDuda));
}

// Why a manager is asked about a sale cancelled here names what the back
// office holds of it.
TEST(EstadoEnvioVenta, ACancelledSalesReasonNamesTheBackOfficesId) {
  sync::EstadoEnvioVenta e;
  e.Cancelada = true;
  e.IdPedidoWeb = 5001;
  EXPECT_EQ(sync::MotivoCancelada(e),
            QStringLiteral("cancelada en la terminal; el back office la tiene (id 5001)"));
  e.IdPedidoWeb = 0;
  e.Enviado = true;
  EXPECT_EQ(sync::MotivoCancelada(e), QStringLiteral("cancelada en la terminal; el back office la tiene"));
  e.Enviado = false;
  e.Etapa = kVentaEnDuda;
  EXPECT_EQ(sync::MotivoCancelada(e),
            QStringLiteral("cancelada en la terminal sin saber si el back office la tiene"));
}

// The steady clock outlasts a wall clock moved either way; a loss this
// program did not see counts on the wall clock from its stored moment.
TEST(EstadoEnvioVenta, TheWaitIsMeasuredOnTheSteadyClockWhileRunning) {
  const QDateTime perdida(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC);
  constexpr qint64 kPlazo = 30000;
  EXPECT_FALSE(sync::EsperaCumplida(perdida, perdida.addDays(1), 5000, kPlazo));
  EXPECT_TRUE(sync::EsperaCumplida(perdida, perdida.addSecs(-60), 60000, kPlazo));
  EXPECT_FALSE(sync::EsperaCumplida(perdida, perdida.addSecs(59), std::nullopt, kPlazo));
  EXPECT_TRUE(sync::EsperaCumplida(perdida, perdida.addSecs(60), std::nullopt, kPlazo));
  EXPECT_FALSE(sync::EsperaCumplida({}, perdida.addDays(1), std::nullopt, kPlazo));

  sync::RelojEspera& reloj = sync::RelojEspera::DelProceso();
  reloj.Anotar(QStringLiteral("tienda.s3db"), 7, perdida);
  EXPECT_TRUE(reloj.Transcurrido(QStringLiteral("tienda.s3db"), 7, perdida).has_value());
  // Another loss of the sale, another store's sale, or a moment this
  // program did not write.
  EXPECT_FALSE(reloj.Transcurrido(QStringLiteral("tienda.s3db"), 7, perdida.addSecs(-86400)).has_value());
  EXPECT_FALSE(reloj.Transcurrido(QStringLiteral("otra.s3db"), 7, perdida).has_value());
  EXPECT_FALSE(reloj.Transcurrido(QStringLiteral("tienda.s3db"), 8, perdida).has_value());
}

}  // namespace
}  // namespace zarvo::pruebas
