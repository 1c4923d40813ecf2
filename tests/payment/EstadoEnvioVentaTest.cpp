#include <gtest/gtest.h>

#include "payment/EstadoEnvioVenta.h"

namespace zarvo::pruebas {
namespace {

// What may go next for each upload state of a sale: at most one write in
// doubt, nothing of a sale cancelled here, and a manager told only of one
// the back office may hold.
TEST(EstadoEnvioVenta, WhatMayGoNextTable) {
  const struct {
    const char* caso;
    EnvioEnCursoVenta etapa;
    int idWeb;
    bool enviado, cancelada, pendiente;
    QList<int> pagos, lineas;
    bool esperaCumplida;
    SiguientePaso paso;
    const char* motivo = "";
    bool porElBackoffice = false;  // cancelled there, not in the history
    bool conPerdida = false;       // the loss it waits on is known
  } casos[] = {
      // clang-format off
      {"never sent", kVentaSinDuda, 0, false, false, false, {}, {}, false, SiguientePaso::Escribir},
      {"header accepted, nothing in doubt", kVentaSinDuda, 500, true, false, false, {}, {}, false, SiguientePaso::Escribir},
      {"header in doubt, inside the wait", kVentaEnDuda, 0, false, false, false, {}, {}, false, SiguientePaso::Esperar},
      {"header in doubt, wait over", kVentaEnDuda, 0, false, false, false, {}, {}, true, SiguientePaso::ReenviarEncabezado},
      {"a payment in doubt", kVentaEnDuda, 500, true, false, false, {11}, {}, false, SiguientePaso::Releer},
      {"a payment in doubt, wait over", kVentaEnDuda, 500, true, false, false, {11}, {}, true, SiguientePaso::Releer},
      {"a line in doubt", kVentaEnDuda, 500, true, false, false, {}, {2}, false, SiguientePaso::Releer},
      {"two payments in doubt (older version)", kVentaEnDuda, 500, true, false, false, {11, 12}, {}, true, SiguientePaso::Releer},
      {"listed for a manager", kVentaPorConfirmar, 500, true, false, false, {11}, {}, true, SiguientePaso::Releer},
      {"listed: another sale holds its series and folio", kVentaPorConfirmar, 0, false, false, true, {}, {}, true, SiguientePaso::OtraVentaListada, "el back office tiene otra venta"},
      {"another sale holds its series and folio, a manager noted it", kVentaOtraAnotada, 0, false, false, false, {}, {}, true, SiguientePaso::Anotada, "el back office tiene otra venta"},
      {"listed without an id or a reason: its header in doubt", kVentaPorConfirmar, 0, false, false, true, {}, {}, false, SiguientePaso::Esperar},
      {"an older version's payment mark, the sale without one", kVentaSinDuda, 500, true, false, false, {11}, {}, false, SiguientePaso::Escribir},
      {"a killed run's mark, nothing in doubt", kVentaEnDuda, 500, true, false, false, {}, {}, false, SiguientePaso::Releer},
      {"cancelled, never sent", kVentaSinDuda, 0, false, true, false, {}, {}, false, SiguientePaso::Nada},
      {"cancelled, header in doubt", kVentaEnDuda, 0, false, true, false, {}, {}, true, SiguientePaso::ListarCancelada},
      {"cancelled, marked sent without its id", kVentaSinDuda, 0, true, true, false, {}, {}, false, SiguientePaso::ListarCancelada},
      {"cancelled, linked by the download", kVentaSinDuda, 5001, true, true, false, {}, {}, false, SiguientePaso::ListarCancelada},
      {"cancelled, payment in doubt", kVentaEnDuda, 5001, true, true, false, {11}, {}, true, SiguientePaso::ListarCancelada},
      {"cancelled, listed", kVentaPorConfirmar, 5001, true, true, false, {}, {}, false, SiguientePaso::ListarCancelada},
      {"cancelled after an upload was tried, never linked (older store)", kVentaSinDuda, 0, false, true, true, {}, {}, false, SiguientePaso::ReleerCancelada},
      {"cancelled, a manager was told", kVentaCanceladaAnotada, 5001, true, true, false, {}, {}, false, SiguientePaso::Anotada},
      {"cancelled by the back office", kVentaSinDuda, 5001, true, true, false, {}, {}, false, SiguientePaso::CanceladaEnBackoffice, "", true},
      {"cancelled by the back office, listed", kVentaPorConfirmar, 5001, true, true, true, {}, {}, false, SiguientePaso::CanceladaEnBackoffice, "cancelada en el back office (id 5001)", true},
      {"listed: no read of its header works, wait over", kVentaPorConfirmar, 0, false, false, true, {}, {}, true, SiguientePaso::ReenviarEncabezado, "el back office no responde la consulta", false, true},
      {"listed: no read of its header works, inside the wait", kVentaPorConfirmar, 0, false, false, true, {}, {}, false, SiguientePaso::Esperar, "el back office no responde la consulta", false, true},
      // clang-format on
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    EstadoEnvioVenta e;
    e.IdPedido = 1;
    e.Etapa = caso.etapa;
    e.IdPedidoWeb = caso.idWeb;
    e.Enviado = caso.enviado;
    e.Cancelada = caso.cancelada;
    e.CanceladaAqui = caso.cancelada && !caso.porElBackoffice;
    if (caso.conPerdida) e.Perdida = QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC);
    e.Pendiente = caso.pendiente;
    e.PagosEnDuda = caso.pagos;
    e.LineasEnDuda = caso.lineas;
    e.Motivo = QString::fromUtf8(caso.motivo);
    EXPECT_EQ(QueSigue(e, caso.esperaCumplida), caso.paso);
  }
}

// The steady clock outlasts a wall clock moved either way, across a
// restart too; another loss of the sale than the one seen counts on the
// wall clock from its stored moment.
TEST(EstadoEnvioVenta, TheWaitIsMeasuredOnTheSteadyClockWhileRunning) {
  const QDateTime perdida(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC);
  constexpr qint64 kPlazo = 30000;
  EXPECT_FALSE(EsperaCumplida(perdida, perdida.addDays(1), 5000, kPlazo));
  EXPECT_TRUE(EsperaCumplida(perdida, perdida.addSecs(-60), 60000, kPlazo));
  EXPECT_FALSE(EsperaCumplida(perdida, perdida.addSecs(59), std::nullopt, kPlazo));
  EXPECT_TRUE(EsperaCumplida(perdida, perdida.addSecs(60), std::nullopt, kPlazo));
  EXPECT_FALSE(EsperaCumplida({}, perdida.addDays(1), std::nullopt, kPlazo));

  RelojEspera& reloj = RelojEspera::DelProceso();
  reloj.Anotar(QStringLiteral("tienda.s3db"), 7, perdida);
  EXPECT_TRUE(reloj.Transcurrido(QStringLiteral("tienda.s3db"), 7, perdida).has_value());
  // Another loss of the sale, a moment this program did not write.
  EXPECT_FALSE(reloj.Transcurrido(QStringLiteral("tienda.s3db"), 7, perdida.addSecs(-86400)).has_value());
  // After a restart with the wall clock put forward a day: a sale never
  // seen lost waits a full wait from its first sight.
  for (const int id : {8, 9}) {
    const auto desdeArranque = reloj.Transcurrido(QStringLiteral("otra.s3db"), id, perdida);
    ASSERT_TRUE(desdeArranque.has_value());
    EXPECT_FALSE(EsperaCumplida(perdida, perdida.addDays(1), desdeArranque, kPlazo));
    EXPECT_TRUE(reloj.Transcurrido(QStringLiteral("otra.s3db"), id, perdida).has_value());
  }
}

// A read that leaves a write in doubt keeps the moment its wait counts
// from: the first loss, or now when none is known or the clock was put back
// behind it (else the wait would never end).
TEST(EstadoEnvioVenta, AReadLeftInDoubtWaitsFromALossNotAheadOfTheClock) {
  const QDateTime ahora(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC);
  const struct {
    const char* nombre;
    bool encabezado;
    QDateTime perdida;
    QDateTime esperada;
  } casos[] = {
      {"header, loss known", true, ahora.addSecs(-60), ahora.addSecs(-60)},
      {"header, loss not known", true, {}, ahora},
      {"header, loss ahead of the clock", true, ahora.addSecs(3600), ahora},
      {"payment, loss known", false, ahora.addSecs(-60), ahora.addSecs(-60)},
      {"payment, loss not known", false, {}, ahora},
      {"payment, loss ahead of the clock", false, ahora.addSecs(3600), ahora},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EstadoEnvioVenta antes;
    antes.IdPedido = 1;
    antes.Etapa = kVentaEnDuda;
    antes.Perdida = c.perdida;
    antes.LecturasFallidas = 1;
    const EstadoEnvioVenta despues = c.encabezado
                                         ? TrasLecturaEncabezado(antes, Suceso::SinLectura, ahora, {})
                                         : TrasLectura(antes, Suceso::SinLectura, ahora, {});
    EXPECT_EQ(despues.Etapa, kVentaEnDuda);
    EXPECT_EQ(despues.Perdida, c.esperada);
    EXPECT_EQ(despues.LecturasFallidas, 2);
  }
}

}  // namespace
}  // namespace zarvo::pruebas
