#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/soap/Transporte.h"
#include "core/Sesion.h"
#include "core/modules/LNConfiguracion.h"
#include "core/modules/LNControl.h"
#include "payment/AlmacenCobroBD.h"
#include "payment/EstadoEnvioVenta.h"
#include "payment/LNPedidos.h"
#include "payment/LNPedidosDetalle.h"
#include "support/EsperaPasada.h"
#include "support/HijoPausado.h"
#include "sync/EnvioInmediato.h"
#include "sync/LNPorConfirmar.h"
#include "sync/PasosEnvioVentas.h"
#include "sync/TiendaEnvio.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;
using sync::ContextoEnvio;

const auto kGenerada = [](ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); };
const auto kPendientes = [](ContextoEnvio& c) { return sync::EnviarPedidosPendientes(c); };
const auto kAPosDemanda = [](ContextoEnvio& c) { return sync::EnviarVentasAPosDemanda(c); };

Guion Rechazo(int llamada = 0) {
  Guion g;
  g.modo = Guion::Modo::EstadoDistinto;
  g.estado = 3;
  g.mensaje = QStringLiteral("No permitido");
  g.llamada = llamada;
  return g;
}

// Accepted, but without the id the back office should send back.
Guion SinId(int llamada = 0) {
  Guion g = Rechazo(llamada);
  g.estado = 0;
  return g;
}

Guion Modo(Guion::Modo modo, int llamada = 0) {
  Guion g;
  g.modo = modo;
  g.llamada = llamada;
  return g;
}

// The read answered with its status element alone, refused.
Guion ErrorDeLectura() {
  Guion g = Modo(Guion::Modo::EstadoDistinto);
  g.estado = 1;
  g.mensaje = QStringLiteral("Intente mas tarde");
  return g;
}

const QString H = QStringLiteral("AgregarPedidoIntegrado2"), P = QStringLiteral("AgregarPagoPorPedidoRetId"),
              D = QStringLiteral("ActualizarPorcDescuento"),
              L = QStringLiteral("AgregarDetallePedidoConDescuento"),
              T = QStringLiteral("EnviarTORVANEiComercial"),
              R = QStringLiteral("ObtenerPedidosParaReimpresion");

struct Banderas {
  QString enviado, pendiente, lineasEnviadas, pagosEnviados;
};

Banderas LeerBanderas(TiendaEnvio& t, int id) {
  const QString n = QString::number(id);
  return {
      t.Valor("SELECT Enviado FROM IdsPedidos WHERE ID = " + n),
      t.Valor("SELECT Pendiente FROM IdsPedidos WHERE ID = " + n),
      t.Valor(
          "SELECT group_concat(COALESCE(EnviadoWeb, 0), '') FROM (SELECT EnviadoWeb FROM IdsPedidosDetalle "
          "WHERE IDPEd = " +
          n + " ORDER BY ID)"),
      t.Valor("SELECT group_concat(COALESCE(EnviadoWeb, 0), '') FROM (SELECT EnviadoWeb FROM idsMovtosVentas "
              "WHERE IdVenta = " +
              n + " AND Referencia = 'PAGO' ORDER BY IdMovtoVenta)")};
}

// The fixture sale reached the back office whole (its two live lines, its
// two payments) and nothing twice but, where given, the headers answered as
// duplicates.
void UnaVezEntera(TiendaEnvio& t, const QStringList& duplicados = {}) {
  const auto recibidas = t.backoffice.VentasRecibidas();
  ASSERT_EQ(recibidas.size(), 1);
  EXPECT_EQ(recibidas[0].lineas.size(), 2);
  EXPECT_EQ(recibidas[0].pagos.size(), 2);
  EXPECT_EQ(t.backoffice.Duplicados(), duplicados);
  EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
}

// The sale cancelled on either side waits for a manager under that name,
// the only piece listed; none: it is not listed and no longer waits.
void CanceladaListada(TiendaEnvio& t, int id, const QString& descripcion) {
  const auto lista = sync::ObtenerPorConfirmar(t.conexion);
  if (descripcion.isEmpty()) {
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    return;
  }
  ASSERT_EQ(lista.size(), 1);
  EXPECT_EQ(lista[0].Tipo, sync::TipoPorConfirmar::VentaCancelada);
  EXPECT_EQ(lista[0].Descripcion, descripcion);
  EXPECT_TRUE(VentaEsperaEnvio(t.conexion, id));
}

// The fixture sale just paid, its header applied and its answer lost.
int VentaConEncabezadoPerdido(TiendaEnvio& t, const QString& folio = QStringLiteral("101")) {
  const int id = t.ventas.Guardar(VentaFixture(folio));
  t.backoffice.Programar(H, Modo(Guion::Modo::PierdeRespuesta, 1));
  t.Correr(kGenerada, id);
  return id;
}

// Sets every stored lost answer back a day: the wait after it is over, as
// if the terminal had been left until then.
void PasaLaEspera(TiendaEnvio& t) {
  t.conexion.Ejecutar(
      "UPDATE IdsPedidos SET RespuestaPerdidaDesde = strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-1 day') WHERE "
      "RespuestaPerdidaDesde IS NOT NULL");
  AnotarEsperaPasada(t.conexion);
}

// A sales-send run over the store's file, with its own connection, as the
// screens start it.
struct CorridaEnvio {
  explicit CorridaEnvio(TiendaEnvio& t)
      : pasos(
            [&t] {
              return bd::Conexion::Abrir(t.carpeta.Archivo(QStringLiteral("envio.s3db")), "clave de prueba");
            },
            t.Solicitud(), &t.pantalla),
        tienda(t) {}
  sync::ResultadoCorrida Ejecutar() {
    EstadoSincronizacion estado;
    sync::DefinicionCorrida definicion;
    definicion.Pasos = pasos.Pasos(false);
    return sync::CorridaSincronizacion(estado, tienda.pantalla).Ejecutar(definicion);
  }
  sync::PasosEnvioVentas pasos;
  TiendaEnvio& tienda;
};

// The fixture sale through the sender of the sale just paid, one fault at a time.
TEST(EnvioVentas, FixtureSaleUnderEachAnswer) {
  const struct {
    const char* caso;
    QString operacion;
    Guion guion;
    QStringList operaciones;
    Banderas banderas;  // Enviado, Pendiente, lines in ID order (removed one 0), payments
    const char* log;
  } casos[] = {
      {"all accepted", {}, {}, {H, P, P, D, L, L, T}, {"1", "0", "101", "11"}, nullptr},
      {"header refused",
       H,
       Rechazo(),
       {H},
       {"0", "1", "000", "00"},
       "No se pudo enviar la venta con Folio = \"ORD-101\":No permitido"},
      {"second payment refused",
       P,
       Rechazo(2),
       {H, P, P, D, L, L},
       {"1", "1", "101", "10"},
       "No se pudo enviar el pago de la venta con Folio = \"ORD-101\":No permitido"},
      {"a line refused",
       L,
       Rechazo(1),
       {H, P, P, D, L, L},
       {"1", "1", "001", "11"},
       "No se pudo enviar el detalle de la venta con Folio = \"ORD-101\":No permitido"},
      {"header id not a number", H, SinId(), {H}, {"0", "1", "000", "00"}, "id no válido"},
      {"global discount refused",
       D,
       Rechazo(),
       {H, P, P, D, L, L},
       {"1", "1", "101", "11"},
       "Ocurrió un error al enviar el descuento global de la venta: ORD-101: No permitido"},
      {"global discount failed",
       D,
       Modo(Guion::Modo::Falla),
       {H, P, P, D, L, L},
       {"1", "1", "101", "11"},
       "Ocurrió un error al enviar el descuento global de la venta: ORD-101"},
      {"unknown form of payment",
       {},
       {},
       {H, P, D, L, L},
       {"1", "1", "101", "01"},
       "No existe la forma de pago \"Cheque\" en el catálogo de formas de pago: las ventas cobradas con ella "
       "quedan pendientes de enviar."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("1"));
    VentaGuardada v = VentaFixture();
    if (QLatin1String(caso.caso) == QLatin1String("unknown form of payment"))
      v.Pagos[0].TipoPago = QStringLiteral("Cheque");
    const int id = t.ventas.Guardar(v);
    if (!caso.operacion.isEmpty()) t.backoffice.Programar(caso.operacion, caso.guion);

    const sync::ResultadoEnvio r = t.Correr(kGenerada, id);

    EXPECT_EQ(t.Operaciones(), caso.operaciones);
    const Banderas b = LeerBanderas(t, id);
    EXPECT_EQ(b.enviado, caso.banderas.enviado);
    EXPECT_EQ(b.pendiente, caso.banderas.pendiente);
    EXPECT_EQ(b.lineasEnviadas, caso.banderas.lineasEnviadas);
    EXPECT_EQ(b.pagosEnviados, caso.banderas.pagosEnviados);
    EXPECT_EQ(r.Correcto, caso.log == nullptr);
    EXPECT_FALSE(r.TransporteFallido);
    if (caso.log) {
      EXPECT_TRUE(t.LogExcepciones().contains(QString::fromUtf8(caso.log)))
          << t.LogExcepciones().toStdString();
    }
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
    EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
  }
}

TEST(EnvioVentas, WhatTheBackOfficeReceivesForTheFixtureSale) {
  TiendaEnvio t;
  t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("1"));
  const int id = t.ventas.Guardar(VentaFixture());
  sync::SolicitudEnvio s = t.Solicitud(id);
  s.TipoCambioVenta = 17.45;
  ContextoEnvio c(t.conexion, s);
  ASSERT_TRUE(sync::EnviarVentaGenerada(c).Correcto);

  const auto h = t.De(H).value(0);
  EXPECT_EQ(h.parametros.mid(0, 3), (QList<std::pair<QString, QString>>{
                                        {"licencia", "LIC-1"}, {"usuario", "Cajero"}, {"clave", "123"}}));
  EXPECT_TRUE(h.Parametro("FechaHora").startsWith(QStringLiteral("2024-03-05T09:30:15")));
  EXPECT_EQ(h.Parametro("FechaHoraTermino"), h.Parametro("FechaHora"));
  EXPECT_EQ(h.Parametro("Importe"), QStringLiteral("130"));
  EXPECT_EQ(h.Parametro("ValorTipoCambio"), QStringLiteral("17.45"));  // the screen's rate
  EXPECT_EQ(h.Parametro("ModalidadPago"), QStringLiteral("2"));
  EXPECT_EQ(h.Parametro("CorteCaja"), QStringLiteral("false"));
  EXPECT_EQ(h.Parametro("Folio"), QStringLiteral("101"));
  EXPECT_EQ(h.Parametro("Referencia"), QStringLiteral("ORD-101"));
  EXPECT_EQ(h.Parametro("idDispositivo"), QStringLiteral("WINDOWS"));

  const auto pagos = t.De(P);
  ASSERT_EQ(pagos.size(), 2);
  EXPECT_EQ(pagos[0].Parametro("idFormaPago"), QStringLiteral("1"));
  EXPECT_EQ(pagos[0].Parametro("importe"), QStringLiteral("100"));
  EXPECT_EQ(pagos[0].Parametro("cambio"), QStringLiteral("20"));
  EXPECT_EQ(pagos[1].Parametro("idFormaPago"), QStringLiteral("2"));

  const auto lineas = t.De(L);
  ASSERT_EQ(lineas.size(), 2);
  EXPECT_EQ(lineas[0].Parametro("idProducto"), QStringLiteral("101"));
  EXPECT_EQ(lineas[0].Parametro("observaciones"), QStringLiteral("sin hielo"));
  EXPECT_EQ(lineas[1].Parametro("cantidad"), QStringLiteral("4"));
  EXPECT_EQ(lineas[1].Parametro("precioUnitario"), QStringLiteral("25"));
  EXPECT_EQ(t.De(D).value(0).Parametro("porcDescuento"), QStringLiteral("2.5"));
  EXPECT_EQ(t.De(D).value(0).Parametro("idDispositivo"), QStringLiteral("Pos Desconectado"));

  const auto recibidas = t.backoffice.VentasRecibidas();
  ASSERT_EQ(recibidas.size(), 1);
  EXPECT_EQ(t.Valor("SELECT IDPedido FROM IdsPedidos WHERE ID = " + QString::number(id)),
            QString::number(recibidas[0].IdPedido));
  EXPECT_EQ(recibidas[0].enviosContabilidad, 1);
  EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
}

// The back office applies a call and its answer is lost: the sending stops,
// the next run reads the sale back and sends only what is missing.
TEST(EnvioVentas, LostAnswersAreRecoveredWithoutSendingTwice) {
  for (const QString& operacion : {H, P, L}) {
    SCOPED_TRACE(operacion.toStdString());
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    t.backoffice.Programar(operacion, Modo(Guion::Modo::PierdeRespuesta, 1));
    const sync::ResultadoEnvio primera = t.Correr(kGenerada, id);
    // A read-back answered after the loss shows the back office in reach;
    // a header has none.
    EXPECT_EQ(primera.TransporteFallido, operacion == H);
    if (operacion != H) {
      EXPECT_EQ(primera.SinEnviar, QStringList{QStringLiteral("venta ORD-101")});
    }
    EXPECT_EQ(t.Valor("SELECT Pendiente FROM IdsPedidos WHERE ID = " + QString::number(id)),
              QStringLiteral("1"));

    t.backoffice.Programar(operacion, {});
    PasaLaEspera(t);
    const sync::ResultadoEnvio segunda = t.Correr(kPendientes);
    EXPECT_TRUE(segunda.Correcto);
    EXPECT_EQ(segunda.Completas, 1);
    // A write in flight is read back, and so is a header the back office
    // answers as a duplicate: only a read shows it holds this very sale.
    EXPECT_TRUE(t.Operaciones().contains(R));

    UnaVezEntera(t);
    const Banderas b = LeerBanderas(t, id);
    EXPECT_EQ(b.enviado, QStringLiteral("1"));
    EXPECT_EQ(b.pendiente, QStringLiteral("0"));
    EXPECT_EQ(b.lineasEnviadas, QStringLiteral("101"));
    EXPECT_EQ(b.pagosEnviados, QStringLiteral("11"));
    EXPECT_EQ(t.Valor("SELECT EnvioEnCurso FROM IdsPedidos WHERE ID = " + QString::number(id)),
              QStringLiteral("0"));
  }
}

// Only the rows whose call was out are checked against the back office: a
// payment never sent (its form unknown then) must not be taken for the one
// whose answer was lost.
TEST(EnvioVentas, LostAnswerIsMatchedOnlyAgainstTheRowsInFlight) {
  TiendaEnvio t;
  VentaGuardada v = VentaFixture();
  v.Pagos[0].TipoPago = QStringLiteral("Cheque");
  v.Pagos[0].Importe = 50;
  v.Pagos[0].Cambio = 0;
  const int id = t.ventas.Guardar(v);
  t.backoffice.Programar(P, Modo(Guion::Modo::PierdeRespuesta, 1));
  // The read-back cannot be made in that run: the next one makes it.
  t.backoffice.Programar(R, Modo(Guion::Modo::CierraConexion));
  EXPECT_TRUE(t.Correr(kGenerada, id).TransporteFallido);
  EXPECT_EQ(t.Valor("SELECT group_concat(COALESCE(EnvioEnCurso, 0), '') FROM (SELECT EnvioEnCurso FROM "
                    "idsMovtosVentas WHERE IdVenta = " +
                    QString::number(id) + " AND Referencia = 'PAGO' ORDER BY IdMovtoVenta)"),
            QStringLiteral("01"));

  t.backoffice.Programar(P, {});
  t.backoffice.Programar(R, {});
  t.conexion.Ejecutar("UPDATE idsMovtosVentas SET TipoPago = 'Efectivo' WHERE TipoPago = 'Cheque'");
  const sync::ResultadoEnvio r = t.Correr(kPendientes);

  EXPECT_TRUE(r.Correcto);
  EXPECT_EQ(r.PorConfirmar, QStringList());
  const auto recibidas = t.backoffice.VentasRecibidas();
  ASSERT_EQ(recibidas.size(), 1);
  EXPECT_EQ(recibidas[0].pagos.size(), 2);
  EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
  EXPECT_EQ(t.De(P).size(), 2);
  EXPECT_EQ(t.De(P).value(1).Parametro("idFormaPago"), QStringLiteral("1"));
  EXPECT_EQ(LeerBanderas(t, id).pagosEnviados, QStringLiteral("11"));
  EXPECT_EQ(t.Valor("SELECT SUM(COALESCE(EnvioEnCurso, 0)) FROM idsMovtosVentas WHERE IdVenta = " +
                    QString::number(id)),
            QStringLiteral("0"));
}

// Without an answer to compare with, nothing is sent blind.
TEST(EnvioVentas, SaleTheReadBackCannotTellStaysPending) {
  TiendaEnvio t;
  const int id = t.ventas.Guardar(VentaFixture());
  t.backoffice.Programar(R, Modo(Guion::Modo::SoloEstado));
  t.backoffice.Programar(P, Modo(Guion::Modo::PierdeRespuesta, 1));
  const QString nombre = QStringLiteral("venta ORD-101 (sin saber si llegó: pago Efectivo)");
  EXPECT_EQ(t.Correr(kGenerada, id).EnDuda, QStringList{nombre});
  t.backoffice.Limpiar();
  t.backoffice.Programar(R, Modo(Guion::Modo::SoloEstado));
  EXPECT_EQ(t.Correr(kPendientes).EnDuda, QStringList{nombre});

  const sync::ResultadoEnvio r = t.Correr(kPendientes);

  // Named as the pending list names it, with the payment whose arrival is
  // unknown and why a manager is asked.
  EXPECT_EQ(r.PorConfirmar, QStringList{QStringLiteral("venta ORD-101 (sin saber si llegó: pago Efectivo; el "
                                                       "back office no responde la consulta)")});
  EXPECT_EQ(t.Operaciones(), (QStringList{R, R}));
  EXPECT_EQ(t.Valor("SELECT Pendiente FROM IdsPedidos WHERE ID = " + QString::number(id)),
            QStringLiteral("1"));
  EXPECT_TRUE(t.LogExcepciones().contains(QStringLiteral("queda pendiente sin enviar nada más")));
}

// A payment's or a line's answer lost in a run is read back before that run
// ends. When the back office's copy shows the write, no one is asked, the
// run names the sale left unsent and the next run finishes it once. When it
// does not show it yet, or the read cannot be made or tells nothing, the end
// message leaves it to the next run's read and no one is asked.
TEST(EnvioVentas, ALostAnswerIsReadBackBeforeTheRunEnds) {
  enum class Fin { Leida, EnDuda };
  const QString pago = QStringLiteral("pago Efectivo"), linea = QStringLiteral("línea del producto 101");
  const struct {
    const char* caso;
    QString operacion;
    Guion::Modo perdida;
    Guion::Modo lectura;
    Fin fin;
    QString pieza;
  } casos[] = {
      {"payment, gateway page after applying", P, Guion::Modo::PierdeRespuesta, Guion::Modo::Normal,
       Fin::Leida, pago},
      {"payment, connection closed after applying", P, Guion::Modo::CierraConexion, Guion::Modo::Normal,
       Fin::Leida, pago},
      {"payment, fault after applying", P, Guion::Modo::FallaTrasAplicar, Guion::Modo::Normal, Fin::Leida,
       pago},
      {"payment, never reached the service", P, Guion::Modo::NoXml, Guion::Modo::Normal, Fin::EnDuda, pago},
      {"line, gateway page after applying", L, Guion::Modo::PierdeRespuesta, Guion::Modo::Normal, Fin::Leida,
       linea},
      {"line, fault after applying", L, Guion::Modo::FallaTrasAplicar, Guion::Modo::Normal, Fin::Leida,
       linea},
      {"payment, read-back without the sale", P, Guion::Modo::PierdeRespuesta, Guion::Modo::SoloEstado,
       Fin::EnDuda, pago},
      {"payment, read-back status only", P, Guion::Modo::PierdeRespuesta, Guion::Modo::EstadoDistinto,
       Fin::EnDuda, pago},
      {"payment, read-back fault", P, Guion::Modo::PierdeRespuesta, Guion::Modo::Falla, Fin::EnDuda, pago},
      {"line, read-back without the sale", L, Guion::Modo::PierdeRespuesta, Guion::Modo::SoloEstado,
       Fin::EnDuda, linea},
      {"payment, the read's connection closes", P, Guion::Modo::PierdeRespuesta, Guion::Modo::CierraConexion,
       Fin::EnDuda, pago},
      {"payment, the read gets an error page", P, Guion::Modo::FallaTrasAplicar, Guion::Modo::Error500,
       Fin::EnDuda, pago},
      {"line, the read's connection closes", L, Guion::Modo::CierraConexion, Guion::Modo::CierraConexion,
       Fin::EnDuda, linea},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    t.backoffice.Programar(R, Modo(caso.lectura));
    t.backoffice.Programar(caso.operacion, Modo(caso.perdida, 1));
    const QString nombre = QStringLiteral("venta ORD-101 (sin saber si llegó: %1)").arg(caso.pieza);

    CorridaEnvio primera(t);
    const QString mensaje = sync::MensajeFinal(primera.Ejecutar(), primera.pasos);
    // A read may be tried again on a fresh connection when a reused one closes.
    EXPECT_FALSE(t.De(R).isEmpty());
    EXPECT_FALSE(primera.pasos.HayPorConfirmar());
    // A fault stops the sale's pass as a lost answer does: settled by the
    // read, the sale is left for the next run and named.
    QString nombrada;
    if (caso.fin == Fin::EnDuda)
      nombrada = QStringLiteral("\nSe revisará con el servidor en la siguiente sincronización: ") + nombre;
    else
      nombrada = QStringLiteral("\nSin enviar: venta ORD-101");
    EXPECT_EQ(mensaje, sync::kSincronizacionConErrores + nombrada);
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
    if (caso.fin == Fin::Leida) {
      EXPECT_EQ(
          t.Valor("SELECT (SELECT EnvioEnCurso FROM IdsPedidos) + (SELECT SUM(COALESCE(EnvioEnCurso, 0)) "
                  "FROM idsMovtosVentas) + (SELECT SUM(COALESCE(EnvioEnCurso, 0)) FROM IdsPedidosDetalle)"),
          QStringLiteral("0"));
    }

    t.backoffice.Limpiar();
    PasaLaEspera(t);
    CorridaEnvio segunda(t);
    EXPECT_EQ(sync::MensajeFinal(segunda.Ejecutar(), segunda.pasos), sync::kSincronizacionTerminada);
    // Settled or not, the sale is read once before the rest goes: the back
    // office may have cancelled it since.
    EXPECT_EQ(t.De(R).size(), 1);
    UnaVezEntera(t);
    const Banderas b = LeerBanderas(t, id);
    EXPECT_EQ(b.pendiente + b.lineasEnviadas + b.pagosEnviados, QStringLiteral("010111"));
  }
}

// A back office that applies a write seconds after its answer was lost: a
// read made at once does not show it, so the write waits in flight (named
// for the next run's read, no one asked) and is sent again only once a read
// made long enough after the loss still lacks it. Whatever happened to the
// write, the sale ends whole and once.
TEST(EnvioVentas, AWriteTheBackOfficeAppliesLateIsNeverSentAgain) {
  enum class Aplica { AntesDeLeer, DentroDeLaEspera, Nunca };
  const QString encabezado = QStringLiteral("encabezado"), pago = QStringLiteral("pago Efectivo"),
                linea = QStringLiteral("línea del producto 101");
  const struct {
    const char* caso;
    QString operacion;
    QString pieza;
    Aplica aplica;
  } casos[] = {
      {"header applied before the read", H, encabezado, Aplica::AntesDeLeer},
      {"header applied within the wait", H, encabezado, Aplica::DentroDeLaEspera},
      {"header lost unapplied", H, encabezado, Aplica::Nunca},
      {"payment applied before the read", P, pago, Aplica::AntesDeLeer},
      {"payment applied within the wait", P, pago, Aplica::DentroDeLaEspera},
      {"payment lost unapplied", P, pago, Aplica::Nunca},
      {"line applied before the read", L, linea, Aplica::AntesDeLeer},
      {"line applied within the wait", L, linea, Aplica::DentroDeLaEspera},
      {"line lost unapplied", L, linea, Aplica::Nunca},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    t.backoffice.Programar(
        caso.operacion,
        Modo(caso.aplica == Aplica::AntesDeLeer ? Guion::Modo::PierdeRespuesta : Guion::Modo::AplicaTarde,
             1));
    const QString porLeer = QStringLiteral(
                                "\nSe revisará con el servidor en la siguiente sincronización: venta "
                                "ORD-101 (sin saber si llegó: %1)")
                                .arg(caso.pieza);
    const bool esEncabezado = caso.operacion == H;

    CorridaEnvio primera(t);
    const QString mensaje = sync::MensajeFinal(primera.Ejecutar(), primera.pasos);
    EXPECT_FALSE(primera.pasos.HayPorConfirmar());
    // A write the read found settles at once; the rest of the sale is named.
    if (!esEncabezado && caso.aplica == Aplica::AntesDeLeer)
      EXPECT_EQ(mensaje, sync::kSincronizacionConErrores + QStringLiteral("\nSin enviar: venta ORD-101"));
    else
      EXPECT_EQ(mensaje, sync::kSincronizacionConErrores + porLeer);
    const qsizetype enviadas = t.De(caso.operacion).size();
    if (caso.aplica == Aplica::DentroDeLaEspera) t.backoffice.AplicarDemoradas();

    // A run inside the wait sends none of it again.
    CorridaEnvio segunda(t);
    const QString mensajeSegunda = sync::MensajeFinal(segunda.Ejecutar(), segunda.pasos);
    EXPECT_FALSE(segunda.pasos.HayPorConfirmar());
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
    const bool hallada = !esEncabezado && caso.aplica != Aplica::Nunca;
    if (!hallada) {
      EXPECT_EQ(t.De(caso.operacion).size(), enviadas);
      EXPECT_EQ(mensajeSegunda, sync::kSincronizacionConErrores + porLeer);
    } else {
      EXPECT_EQ(mensajeSegunda, sync::kSincronizacionTerminada);
    }

    // The read-back names its device as the back office expects it.
    for (const auto& lectura : t.De(R))
      EXPECT_EQ(lectura.Parametro("idDispositivo"), QStringLiteral("Windows"));

    PasaLaEspera(t);
    CorridaEnvio tercera(t);
    EXPECT_EQ(sync::MensajeFinal(tercera.Ejecutar(), tercera.pasos), sync::kSincronizacionTerminada);
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
    UnaVezEntera(t);
    const Banderas b = LeerBanderas(t, id);
    EXPECT_EQ(b.enviado + b.pendiente + b.lineasEnviadas + b.pagosEnviados, QStringLiteral("1010111"));
    EXPECT_EQ(t.Valor("SELECT COALESCE(RespuestaPerdidaDesde, '') || COALESCE(LecturasFallidas, '') || "
                      "EnvioEnCurso FROM IdsPedidos"),
              QStringLiteral("0"));
  }
}

// The moment the answer was lost is kept in the store: a terminal started
// again inside the wait still waits, and the wait is twice the settings'
// call limit.
TEST(EnvioVentas, ARestartInsideTheWaitDoesNotShortenIt) {
  TiendaEnvio t;
  t.carpeta.EscribirConfiguracion({{QStringLiteral("PlazoLlamadas"), QStringLiteral("30")}});
  const int id = t.ventas.Guardar(VentaFixture());
  t.backoffice.Programar(P, Modo(Guion::Modo::AplicaTarde, 1));
  t.Correr(kGenerada, id);
  EXPECT_EQ(t.De(P).size(), 1);
  const QDateTime perdida =
      QDateTime::fromString(t.Valor("SELECT RespuestaPerdidaDesde FROM IdsPedidos"), Qt::ISODateWithMs);
  ASSERT_TRUE(perdida.isValid());
  EXPECT_LE(std::abs(perdida.secsTo(QDateTime::currentDateTimeUtc())), 5);

  t.conexion.Cerrar();
  t.conexion = bd::Conexion::Abrir(t.carpeta.Archivo(QStringLiteral("envio.s3db")), "clave de prueba");
  // 59 s after the loss: one second short of twice the limit.
  t.conexion.Ejecutar(
      "UPDATE IdsPedidos SET RespuestaPerdidaDesde = strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-59 seconds')");
  sync::ResultadoEnvio r = t.Correr(kPendientes);
  EXPECT_EQ(r.EnDuda, QStringList{QStringLiteral("venta ORD-101 (sin saber si llegó: pago Efectivo)")});
  EXPECT_EQ(t.De(P).size(), 1);
  // A read inside the wait does not move the moment it counts from.
  EXPECT_GE(QDateTime::fromString(t.Valor("SELECT RespuestaPerdidaDesde FROM IdsPedidos"), Qt::ISODateWithMs)
                .secsTo(QDateTime::currentDateTimeUtc()),
            58);

  t.conexion.Ejecutar(
      "UPDATE IdsPedidos SET RespuestaPerdidaDesde = strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-61 seconds')");
  r = t.Correr(kPendientes);
  EXPECT_TRUE(r.Correcto);
  EXPECT_EQ(t.De(P).size(), 3);
  UnaVezEntera(t);
}

// A read-back that can never be made while writes go through: the sale
// waits for the next run's read twice, then goes to a manager with the
// reason; "Llegó" then finishes it whole and once.
TEST(EnvioVentas, AReadBackThatIsNeverMadeGoesToAManagerAfterThreeRuns) {
  const struct {
    const char* caso;
    Guion::Modo lectura;
  } casos[] = {
      {"an HTML page", Guion::Modo::NoXml},
      {"a 404-like error page", Guion::Modo::Error500},
      {"a dropped connection", Guion::Modo::CierraConexion},
      {"a SOAP fault", Guion::Modo::Falla},
      {"an answer without the sale", Guion::Modo::SoloEstado},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    t.backoffice.Programar(R, Modo(caso.lectura));
    t.backoffice.Programar(P, Modo(Guion::Modo::PierdeRespuesta, 1));
    const QString nombre = QStringLiteral("venta ORD-101 (sin saber si llegó: pago Efectivo)");
    for (int corrida = 1; corrida <= 3; ++corrida) {
      SCOPED_TRACE(corrida);
      PasaLaEspera(t);
      CorridaEnvio c(t);
      const QString mensaje = sync::MensajeFinal(c.Ejecutar(), c.pasos);
      EXPECT_EQ(c.pasos.HayPorConfirmar(), corrida == 3);
      if (corrida < 3) {
        EXPECT_EQ(mensaje,
                  sync::kSincronizacionConErrores +
                      QStringLiteral("\nSe revisará con el servidor en la siguiente sincronización: ") +
                      nombre);
      }
    }
    const auto lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Descripcion,
              QStringLiteral("venta ORD-101 (sin saber si llegó: pago Efectivo; el back "
                             "office no responde la consulta)"));
    EXPECT_EQ(t.De(P).size(), 1);

    EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], true, 0, QStringLiteral("gerente")));
    t.backoffice.Limpiar();
    CorridaEnvio fin(t);
    EXPECT_EQ(sync::MensajeFinal(fin.Ejecutar(), fin.pasos), sync::kSincronizacionTerminada);
    UnaVezEntera(t);
    EXPECT_EQ(LeerBanderas(t, id).pagosEnviados, QStringLiteral("11"));
  }
}

// A record that names this sale's id under another folio is not this sale:
// it goes to a manager, and nothing is sent again on its strength.
TEST(EnvioVentas, AReadBackOfAnotherFolioIsNotThisSale) {
  TiendaEnvio t;
  const int id = t.ventas.Guardar(VentaFixture());
  t.backoffice.Programar(P, Modo(Guion::Modo::AplicaTarde, 1));
  t.Correr(kGenerada, id);
  const QString idWeb = t.Valor("SELECT IDPedido FROM IdsPedidos");
  BackofficeFalso::CuerpoPorPartes cuerpo;
  cuerpo.pieza = [idWeb](qint64 i) -> QByteArray {
    if (i > 0) return {};
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
               "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
               "<ObtenerPedidosParaReimpresionResponse xmlns=\"http://tempuri.org/\">"
               "<ObtenerPedidosParaReimpresionResult><clPedidoReimpresion><Respuesta>0</Respuesta>"
               "</clPedidoReimpresion><clPedidoReimpresion><Respuesta>0</Respuesta><Pedido><IdPedido>%1"
               "</IdPedido><ImportePagado>0</ImportePagado><Serie>A</Serie><Folio>999</Folio></Pedido>"
               "</clPedidoReimpresion></ObtenerPedidosParaReimpresionResult>"
               "</ObtenerPedidosParaReimpresionResponse></soap:Body></soap:Envelope>")
        .arg(idWeb)
        .toUtf8();
  };
  t.backoffice.ProgramarCuerpo(R, cuerpo);
  PasaLaEspera(t);

  const sync::ResultadoEnvio r = t.Correr(kPendientes);

  EXPECT_EQ(r.PorConfirmar, QStringList{QStringLiteral("venta ORD-101 (sin saber si llegó: pago Efectivo; el "
                                                       "back office devolvió otra venta (id %1, serie A, "
                                                       "folio 999))")
                                            .arg(idWeb)});
  EXPECT_EQ(t.De(P).size(), 1);
  EXPECT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 1);

  // A later read that cannot be made leaves it listed, with its reason.
  t.backoffice.Limpiar();
  t.backoffice.Programar(R, Modo(Guion::Modo::NoXml));
  EXPECT_EQ(t.Correr(kPendientes).PorConfirmar, r.PorConfirmar);
  EXPECT_EQ(t.De(P).size(), 0);
  EXPECT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 1);
}

// The roads around a lost answer that must neither send twice nor keep a
// sale waiting for nothing.
TEST(EnvioVentas, ALostAnswerNeitherSendsTwiceNorWaitsForNothing) {
  {
    SCOPED_TRACE("a header sent again after its wait carries no old loss");
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    t.backoffice.Programar(H, Modo(Guion::Modo::Error500, 1));
    t.Correr(kGenerada, id);
    PasaLaEspera(t);
    // A payment lost from here, by a terminal stopped before it saw the
    // loss, must wait from its own loss, not from the header's old one.
    QString alSalir;
    Guion ver;
    ver.trasAplicar = [&] {
      bd::Conexion otra =
          bd::Conexion::Abrir(t.carpeta.Archivo(QStringLiteral("envio.s3db")), "clave de prueba");
      bd::Sentencia s = otra.Preparar("SELECT COALESCE(RespuestaPerdidaDesde, '') AS D FROM IdsPedidos");
      if (s.Siguiente()) alSalir = s.Texto("D");
    };
    t.backoffice.Programar(H, ver);
    alSalir = QStringLiteral("sin llamar");
    EXPECT_TRUE(t.Correr(kPendientes).Correcto);
    EXPECT_EQ(alSalir, QString());
    UnaVezEntera(t);
  }
  {
    SCOPED_TRACE("a header fault is named once, for the next run's read");
    TiendaEnvio t;
    t.ventas.Guardar(VentaFixture());
    t.backoffice.Programar(H, Modo(Guion::Modo::Falla, 1));
    CorridaEnvio corrida(t);
    EXPECT_EQ(
        sync::MensajeFinal(corrida.Ejecutar(), corrida.pasos),
        sync::kSincronizacionConErrores +
            QStringLiteral("\nSe revisará con el servidor en la siguiente sincronización: venta ORD-101 "
                           "(sin saber si llegó: encabezado)"));
  }
  {
    SCOPED_TRACE("a sale whose header's answer is unknown is not cancelled, and goes once after the wait");
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    t.backoffice.Programar(H, Modo(Guion::Modo::Error500, 1));
    t.Correr(kGenerada, id);
    EXPECT_EQ(CancelarPedido(t.conexion, id, true, QDateTime::currentDateTime()).Mensaje,
              kCancelacionEncabezadoEnDuda);
    EXPECT_TRUE(VentaEsperaEnvio(t.conexion, id));
    t.backoffice.Limpiar();
    PasaLaEspera(t);
    CorridaEnvio corrida(t);
    EXPECT_EQ(sync::MensajeFinal(corrida.Ejecutar(), corrida.pasos), sync::kSincronizacionTerminada);
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    UnaVezEntera(t);
  }
  {
    SCOPED_TRACE("a read-back answered by an error page holds back no other sale");
    TiendaEnvio t;
    t.ventas.Guardar(VentaFixture());
    t.ventas.Guardar(VentaFixture(QStringLiteral("102")));
    t.backoffice.Programar(P, Modo(Guion::Modo::AplicaTarde, 1));
    t.backoffice.Programar(R, Modo(Guion::Modo::Error500));
    CorridaEnvio corrida(t);
    corrida.Ejecutar();
    const auto recibidas = t.backoffice.VentasRecibidas();
    ASSERT_EQ(recibidas.size(), 2);
    EXPECT_EQ(recibidas[1].pagos.size(), 2);
    EXPECT_EQ(recibidas[1].lineas.size(), 2);
  }
  {
    SCOPED_TRACE("a lost discount leaves nothing to read, and no one is asked");
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    t.backoffice.Programar(D, Modo(Guion::Modo::Error500, 1));
    CorridaEnvio(t).Ejecutar();
    t.backoffice.Limpiar();
    t.backoffice.Programar(R, Modo(Guion::Modo::Falla));
    CorridaEnvio corrida(t);
    EXPECT_EQ(sync::MensajeFinal(corrida.Ejecutar(), corrida.pasos), sync::kSincronizacionTerminada);
    // Only its status is asked, once: a read that cannot be made tells
    // nothing of a cancel and holds nothing back.
    EXPECT_EQ(t.De(R).size(), 1);
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
    UnaVezEntera(t);
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
  }
}

TEST(EnvioVentas, OneRefusedSaleDoesNotBlockTheQueue) {
  TiendaEnvio t;
  QList<int> ids;
  for (const char* folio : {"1", "2", "3"}) ids << t.ventas.Guardar(VentaFixture(QString::fromLatin1(folio)));
  t.conexion.Ejecutar("UPDATE IdsPedidos SET Pendiente = '1'");
  t.backoffice.Programar(H, Rechazo(2));

  const sync::ResultadoEnvio r = t.Correr(kPendientes);

  EXPECT_FALSE(r.Correcto);
  EXPECT_EQ(r.Completas, 2);
  EXPECT_EQ(LeerBanderas(t, ids[0]).pendiente, QStringLiteral("0"));
  EXPECT_EQ(LeerBanderas(t, ids[1]).pendiente, QStringLiteral("1"));
  EXPECT_EQ(LeerBanderas(t, ids[1]).enviado, QStringLiteral("0"));
  EXPECT_EQ(LeerBanderas(t, ids[2]).pendiente, QStringLiteral("0"));
  EXPECT_TRUE(t.LogExcepciones().contains(
      QStringLiteral("Error al enviar el encabezado de la venta: ORD-2 No permitido")));
  EXPECT_EQ(t.De(P).size(), 4);
  EXPECT_EQ(t.De(P).value(0).Parametro("idDispositivo"), QStringLiteral("Servicio Windows"));
  EXPECT_EQ(t.De(H).value(0).Parametro("idDispositivo"), QStringLiteral("Pos Desconectado"));
}

TEST(EnvioVentas, BackOfficeStoppedMidRunLeavesTheRestForTheNextRun) {
  TiendaEnvio t;
  QList<int> ids;
  for (const char* folio : {"1", "2", "3"}) ids << t.ventas.Guardar(VentaFixture(QString::fromLatin1(folio)));
  t.pantalla.alContar = [&](int indice) {
    if (indice == 1) t.backoffice.Detener();
  };
  const sync::ResultadoEnvio primera = t.Correr(kAPosDemanda);
  EXPECT_FALSE(primera.Correcto);
  EXPECT_TRUE(primera.TransporteFallido);
  EXPECT_EQ(primera.Completas, 1);
  EXPECT_EQ(LeerBanderas(t, ids[0]).enviado, QStringLiteral("1"));
  EXPECT_EQ(LeerBanderas(t, ids[0]).pendiente, QStringLiteral("0"));
  // The third sale was not even tried: one time-out, not one per sale.
  EXPECT_EQ(t.backoffice.VentasRecibidas().size(), 1);

  t.pantalla.alContar = nullptr;
  t.backoffice.Iniciar();
  sync::ResultadoEnvio segunda = t.Correr(kPendientes);
  segunda.Sumar(t.Correr(kAPosDemanda));
  EXPECT_TRUE(segunda.Correcto);
  EXPECT_EQ(segunda.Completas, 2);
  EXPECT_EQ(t.backoffice.VentasRecibidas().size(), 3);
  EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
  for (int id : ids) EXPECT_EQ(LeerBanderas(t, id).pagosEnviados, QStringLiteral("11"));
}

// A pending sale the back office always refuses must not keep the never-sent
// sales from going up; only a lost back office stops the later steps.
TEST(EnvioVentas, RunStepsGoOnPastARefusedSaleButNotPastALostBackOffice) {
  const struct {
    const char* caso;
    Guion guion;  // for the pending sale's header
    int cabeceras;
    bool enviadaNueva;
    sync::FinCorrida fin;
    const char* mensaje;
  } casos[] = {
      {"accepted", {}, 2, true, sync::FinCorrida::Terminada, "Sincronización Terminada"},
      {"pending refused", Rechazo(1), 2, true, sync::FinCorrida::Terminada,
       "Sincronización terminada con errores\nSin enviar: venta ORD-1 (No permitido)"},
      {"back office lost", Modo(Guion::Modo::PierdeRespuesta), 1, false, sync::FinCorrida::ConErrores,
       "Sincronización terminada con errores\nSe revisará con el servidor en la siguiente sincronización: "
       "venta "
       "ORD-1 (sin saber si llegó: encabezado)"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int pendiente = t.ventas.Guardar(VentaFixture(QStringLiteral("1")));
    t.conexion.Ejecutar("UPDATE IdsPedidos SET Pendiente = '1' WHERE ID = " + QByteArray::number(pendiente));
    const int nueva = t.ventas.Guardar(VentaFixture(QStringLiteral("2")));
    t.backoffice.Programar(H, caso.guion);

    CorridaEnvio corrida(t);
    const sync::ResultadoCorrida r = corrida.Ejecutar();
    const sync::PasosEnvioVentas& pasos = corrida.pasos;

    EXPECT_EQ(r.Fin, caso.fin);
    EXPECT_EQ(sync::MensajeFinal(r, pasos), QString::fromUtf8(caso.mensaje));
    EXPECT_EQ(t.De(H).size(), caso.cabeceras);
    EXPECT_EQ(LeerBanderas(t, nueva).enviado, QLatin1String(caso.enviadaNueva ? "1" : "0"));
  }
}

TEST(EnvioVentas, NothingToSendMakesNoCall) {
  TiendaEnvio t;
  sync::ResultadoEnvio r = t.Correr(kPendientes);
  r.Sumar(t.Correr(kAPosDemanda));
  EXPECT_TRUE(r.Correcto);
  EXPECT_EQ(r.Completas, 0);
  EXPECT_TRUE(t.backoffice.Peticiones().isEmpty());
  const QString log = t.carpeta.Leer(QString::fromLatin1(kLogOperaciones));
  EXPECT_TRUE(log.contains(QStringLiteral("Se terminó la sincronización de ventas pendietes")));
  EXPECT_TRUE(log.contains(QStringLiteral("Se terminó la sincronización de ventas")));
}

// A pending sale whose header went up before sends only what is missing.
TEST(EnvioVentas, PendingSaleSendsOnlyWhatIsMissing) {
  TiendaEnvio t;
  t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("1"));
  const int id = t.ventas.Guardar(VentaFixture());
  t.backoffice.Programar(L, Rechazo(1));
  t.Correr(kGenerada, id);
  t.backoffice.Limpiar();

  const sync::ResultadoEnvio r = t.Correr(kPendientes);

  EXPECT_TRUE(r.Correcto);
  // Read first (the back office may have cancelled it since); the global
  // discount goes again on every pass while the sale is unfinished.
  EXPECT_EQ(t.Operaciones(), (QStringList{R, D, L, T}));
  EXPECT_EQ(t.De(L).value(0).Parametro("idProducto"), QStringLiteral("101"));
  EXPECT_EQ(LeerBanderas(t, id).pendiente, QStringLiteral("0"));
  EXPECT_EQ(t.backoffice.VentasRecibidas().value(0).lineas.size(), 2);
}

TEST(EnvioVentas, PendingHeaderRefusedAgainStaysPending) {
  TiendaEnvio t;
  const int id = t.ventas.Guardar(VentaFixture());
  t.conexion.Ejecutar("UPDATE IdsPedidos SET Pendiente = '1'");
  t.backoffice.Programar(H, Rechazo());
  EXPECT_FALSE(t.Correr(kPendientes).Correcto);
  EXPECT_EQ(t.Operaciones(), QStringList{H});
  EXPECT_EQ(LeerBanderas(t, id).pendiente, QStringLiteral("1"));
}

// The history cancels a sale while its upload is queued or under way (the
// history and the upload each on a connection of its own). Cancelled before
// its header goes, nothing of it is sent, by any sender. (While its header
// is on the wire the cancel is refused: ASaleWhoseHeaderIsInDoubtCannotBeCancelled.)
TEST(EnvioVentas, ASaleCancelledBeforeItsHeaderGoesIsNeverSent) {
  using Emisor = std::function<sync::ResultadoEnvio(ContextoEnvio&)>;
  const struct {
    const char* caso;
    Emisor emisor;
    bool antes;        // cancelled before the run (queued), or while an earlier sale's header is on the wire
    bool otraPrimero;  // another sale goes first: its header's call is when the history cancels
  } casos[] = {
      {"the sale just paid, cancelled while queued", kGenerada, true, false},
      {"on demand, cancelled while an earlier sale goes up", kAPosDemanda, false, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("1"));
    const int primera = caso.otraPrimero ? t.ventas.Guardar(VentaFixture(QStringLiteral("100"))) : 0;
    const int id = t.ventas.Guardar(VentaFixture());
    RespuestaCancelacion cancelacion;
    // The history's connection, opened on the thread that cancels.
    const auto cancelar = [&] {
      bd::Conexion historial =
          bd::Conexion::Abrir(t.carpeta.Archivo(QStringLiteral("envio.s3db")), "clave de prueba");
      cancelacion = CancelarPedido(historial, id, true, QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    };
    if (caso.antes) {
      cancelar();
    } else {
      Guion g;
      g.llamada = 1;
      g.trasAplicar = cancelar;
      t.backoffice.Programar(H, g);
    }
    const sync::ResultadoEnvio r = t.Correr(caso.emisor, id);
    EXPECT_TRUE(cancelacion.Correcto) << cancelacion.Mensaje.toStdString();
    // The earlier sale's own calls are not this sale's.
    EXPECT_EQ(t.Operaciones().mid(primera ? 7 : 0), QStringList());
    // Nothing waits for it: a cancelled sale never sent stays unsent.
    EXPECT_EQ(LeerBanderas(t, id).enviado, QStringLiteral("0"));
    EXPECT_TRUE(r.Correcto);
    EXPECT_EQ(LeerBanderas(t, id).pendiente, QStringLiteral("0"));
  }
}

// A fault on one line: nothing more of the sale goes in that run; the next
// runs read the sale back and send the line once, then the next one.
TEST(EnvioVentas, FaultOnALineIsSentOnceLater) {
  TiendaEnvio t;
  const int id = t.ventas.Guardar(VentaFixture());
  t.backoffice.Programar(L, Modo(Guion::Modo::Falla, 1));
  const sync::ResultadoEnvio primera = t.Correr(kAPosDemanda);
  EXPECT_FALSE(primera.Correcto);
  EXPECT_FALSE(primera.TransporteFallido);
  EXPECT_EQ(LeerBanderas(t, id).lineasEnviadas, QStringLiteral("000"));
  EXPECT_EQ(t.De(L).size(), 1);
  EXPECT_TRUE(t.LogExcepciones().contains(QStringLiteral("EnviarVentasAPOSDemanda")));
  // Read back in that run: the back office lacks the line.
  EXPECT_EQ(t.De(R).size(), 1);

  // A fault may follow an applied line: inside the wait it is only read.
  t.backoffice.Limpiar();
  EXPECT_EQ(t.Correr(kPendientes).EnDuda,
            QStringList{QStringLiteral("venta ORD-101 (sin saber si llegó: línea del producto 101)")});
  EXPECT_EQ(t.Operaciones(), QStringList{R});

  t.backoffice.Limpiar();
  PasaLaEspera(t);
  EXPECT_TRUE(t.Correr(kPendientes).Correcto);
  EXPECT_EQ(t.Operaciones(), (QStringList{R, D, L, L}));
  EXPECT_EQ(t.backoffice.VentasRecibidas().value(0).lineas.size(), 2);
  EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
}

TEST(EnvioVentas, CreditSalePaidLaterSendsItsPayment) {
  TiendaEnvio t;
  VentaGuardada v = VentaFixture();
  v.TipoPagoCreCon = 1;
  v.Pagos.clear();
  const int id = t.ventas.Guardar(v);
  EXPECT_TRUE(t.Correr(kGenerada, id).Correcto);
  EXPECT_EQ(t.De(P).size(), 0);
  EXPECT_EQ(t.De(H).value(0).Parametro("ModalidadPago"), QStringLiteral("1"));

  // A payment applied later (stored as the credit payment leaves it).
  t.conexion.Ejecutar(
      "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, IdVenta, TipoPago, Referencia, "
      "NumeroOrdenPedido, CambioVenta, EnviadoWeb, ValorTipoCambio, ClaveMoneda) VALUES ('A', 60, " +
      QByteArray::number(id) + ", 'Efectivo', 'PAGO', 'ORD-101', 0, 0, 1, 'MXN')");
  ASSERT_EQ(MarcarPedidoPendiente(t.conexion, id).IdRespuesta, 0);
  t.backoffice.Limpiar();

  EXPECT_TRUE(t.Correr(kPendientes).Correcto);
  // Read first: the back office may have cancelled it since.
  EXPECT_EQ(t.Operaciones(), (QStringList{R, P, D}));
  EXPECT_EQ(t.De(P).value(0).Parametro("importe"), QStringLiteral("60"));
  EXPECT_EQ(LeerBanderas(t, id).pendiente, QStringLiteral("0"));
}

// A sale of 37.70 paid with 2.19 dollars at 17.25 (37.78): stored by the
// version that kept the fraction over without change, it goes up with that
// excess as change, as a sale of today does; nothing else gains change.
TEST(EnvioVentas, AnOldRowsFractionOverGoesUpAsChange) {
  const struct {
    const char* caso;
    QList<PagoGuardado> pagos;
    int tipoPagoCreCon;
    QStringList cambios;  // as sent, payment by payment
  } casos[] = {
      {"stored without change",
       {{QStringLiteral("Efectivo"), 2.19, 0, QStringLiteral("USD"), 17.25, QStringLiteral("Dolar")}},
       2,
       {QStringLiteral("0.08")}},
      {"stored with its change",
       {{QStringLiteral("Efectivo"), 2.19, 0.08, QStringLiteral("USD"), 17.25, QStringLiteral("Dolar")}},
       2,
       {QStringLiteral("0.08")}},
      {"pesos and dollars, the dollars take it",
       {{QStringLiteral("Efectivo"), 20, 0},
        {QStringLiteral("Efectivo"), 1.04, 0, QStringLiteral("USD"), 17.25, QStringLiteral("Dolar")}},
       2,
       {QStringLiteral("0"), QStringLiteral("0.24")}},
      {"a credit sale paid in part",
       {{QStringLiteral("Efectivo"), 1.04, 0, QStringLiteral("USD"), 17.25, QStringLiteral("Dolar")}},
       1,
       {QStringLiteral("0")}},
      {"paid by card", {{QStringLiteral("Tarjeta de crédito"), 37.7, 0}}, 2, {QStringLiteral("0")}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    VentaGuardada v = VentaFixture();
    v.Lineas = {{101, 1, 37.7, 37.7, 37.7, 0}};
    v.Pagos = caso.pagos;
    v.TipoPagoCreCon = caso.tipoPagoCreCon;
    const int id = t.ventas.Guardar(v);
    ASSERT_TRUE(t.Correr(kGenerada, id).Correcto);
    QStringList cambios;
    for (const auto& pago : t.De(P)) cambios << pago.Parametro("cambio");
    EXPECT_EQ(cambios, caso.cambios);
    EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
  }
}

TEST(EnvioVentas, OnDemandSenderSendsStoredRateAndOriginalPrice) {
  TiendaEnvio t;
  VentaGuardada v = VentaFixture();
  v.ValorTipoCambio = 1.25;
  const int id = t.ventas.Guardar(v);
  t.conexion.Ejecutar("UPDATE IdsPedidosDetalle SET PrecioUnitarioOriginal = 27.5 WHERE IDPRoducto = 103");
  t.conexion.Ejecutar("UPDATE IdsPedidos SET CorteCajaRealizado = 1 WHERE ID = " + QByteArray::number(id));
  EXPECT_TRUE(t.Correr(kAPosDemanda).Correcto);
  EXPECT_EQ(t.De(H).value(0).Parametro("ValorTipoCambio"), QStringLiteral("1.25"));
  EXPECT_EQ(t.De(H).value(0).Parametro("CorteCaja"), QStringLiteral("true"));
  EXPECT_EQ(t.De(L).value(1).Parametro("precioUnitario"), QStringLiteral("27.5"));
  EXPECT_EQ(t.De(L).value(1).Parametro("idDispositivo"), QStringLiteral("Servicio Windows"));
  EXPECT_TRUE(t.De(T).isEmpty());  // no ConexionTORVANEi setting
}

// What waits to be sent: one condition for the senders and every check.
TEST(EnvioVentas, WaitsToBeSentTable) {
  const struct {
    const char* caso;
    const char* estatus;
    int enviado;  // -1: NULL
    const char* pendiente;
    int empresa;
    bool espera;        // for the company's checks
    const char* lista;  // "P" pending sender, "N" on-demand sender, "" none
    // A sale the back office holds in part: its upload in flight, a line or
    // a payment not accepted (removed lines never go).
    int enCurso = 0;
    const char* lineaSinEnviar = nullptr;  // "vigente", "baja"
    bool pagoSinEnviar = false;
    EstadoPosteo posteo = kPosteoNinguno;
  } casos[] = {
      {"open and pending", "1", 0, "1", 1, false, ""},
      {"paid, never sent", "2", 0, "0", 1, true, "N"},
      {"paid, never sent, no pending flag", "2", 0, nullptr, 1, true, "N"},
      {"paid and sent", "2", 1, "0", 1, false, ""},
      {"paid, sent, pending", "2", 1, "1", 1, true, "P"},
      {"cancelled, never sent", "3", 0, "0", 1, false, ""},
      {"cancelled, never sent, pending", "3", 0, "1", 1, false, ""},
      {"cancelled, never sent, no sent flag", "3", -1, "1", 1, false, ""},
      {"cancelled and pending", "3", 1, "1", 1, true, "P"},
      {"another company's", "2", 0, "0", 2, false, ""},
      {"sent, upload in flight", "2", 1, "0", 1, true, "N", 1},
      {"sent, a line not accepted", "2", 1, "0", 1, true, "N", 0, "vigente"},
      {"sent, a removed line never sent", "2", 1, "0", 1, false, "", 0, "baja"},
      {"sent, a payment not accepted", "2", 1, "0", 1, true, "N", 0, nullptr, true},
      {"sent, pending, a payment not accepted", "2", 1, "1", 1, true, "P", 0, nullptr, true},
      {"open, upload in flight", "1", 1, "0", 1, false, "", 1},
      {"sent whole, its accounting posting owed", "2", 1, "0", 1, true, "N", 0, nullptr, false,
       kPosteoPorEnviar},
      // It waits for a person, not the sale.
      {"sent whole, its accounting posting unanswered", "2", 1, "0", 1, false, "", 0, nullptr, false,
       kPosteoEnCurso},
      {"sent, pending, its accounting posting owed", "2", 1, "1", 1, true, "P", 0, nullptr, false,
       kPosteoPorEnviar},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    bd::Sentencia s = t.conexion.Preparar(
        "INSERT INTO IdsPedidos (IdEstatus, Enviado, Pendiente, IdEmpresa, FechaTermino, NumeroOrden, "
        "IDPedido, EnvioEnCurso, EstadoPosteo) VALUES (:E, :N, :P, :I, '05/03/2024 09:30:15', 'ORD', :W, :C, "
        ":EP)");
    s.Enlazar("E", QLatin1String(caso.estatus)).Enlazar("I", caso.empresa);
    s.Enlazar("W", caso.enviado == 1 ? 900 : 0).Enlazar("C", caso.enCurso).Enlazar("EP", int(caso.posteo));
    if (caso.enviado >= 0)
      s.Enlazar("N", caso.enviado);
    else
      s.EnlazarNulo("N");
    if (caso.pendiente)
      s.Enlazar("P", QLatin1String(caso.pendiente));
    else
      s.EnlazarNulo("P");
    s.Ejecutar();
    const int id = int(t.conexion.UltimoIdInsertado());
    // Every sale has its lines and payments; these were all accepted.
    const QByteArray venta = QByteArray::number(id);
    t.conexion.Ejecutar("INSERT INTO IdsPedidosDetalle (IDPEd, IDPEdidoDetalle, EnviadoWeb, Baja) VALUES (" +
                        venta + ", 901, 1, 0)");
    t.conexion.Ejecutar(
        "INSERT INTO idsMovtosVentas (IdVenta, NumeroOrdenPedido, Referencia, EnviadoWeb) VALUES (" + venta +
        ", 'ORD', 'PAGO', 1), (" + venta + ", 'ORD', 'Monto Total Pedido Nuevo', NULL)");
    if (caso.lineaSinEnviar)
      t.conexion.Ejecutar("INSERT INTO IdsPedidosDetalle (IDPEd, EnviadoWeb, Baja) VALUES (" + venta +
                          ", 0, " + (QLatin1String(caso.lineaSinEnviar) == "baja" ? "1" : "0") + ")");
    if (caso.pagoSinEnviar)
      t.conexion.Ejecutar(
          "INSERT INTO idsMovtosVentas (IdVenta, NumeroOrdenPedido, Referencia, EnviadoWeb) "
          "VALUES (" +
          venta + ", 'ORD', 'pago', NULL)");

    EXPECT_EQ(ValidarVentasPendientesDeSincronizar(t.conexion, 1), caso.espera);
    EXPECT_EQ(sync::VerificarVentasPendientesDeEnviar(t.conexion, 1, 0), caso.espera);
    EXPECT_FALSE(sync::VerificarVentasPendientesDeEnviar(t.conexion, 1, id));  // the current sale
    EXPECT_EQ(ExistenVentasSinEnviar(t.conexion), caso.espera || caso.empresa == 2);
    EXPECT_EQ(ObtenerPedidosPendientesDeSincronizar(t.conexion, 1).size(), QLatin1String(caso.lista) == "P");
    EXPECT_EQ(ObtenerPedidosNoSincronizados(t.conexion, 1).size(), QLatin1String(caso.lista) == "N");
  }
}

TEST(EnvioVentas, ListedSaleWithoutCompletionTimeIsLeftOutAndLogged) {
  TiendaEnvio t;
  t.ventas.Guardar(VentaFixture(QStringLiteral("1")));
  const int sinFecha = t.ventas.Guardar(VentaFixture(QStringLiteral("2")));
  t.conexion.Ejecutar("UPDATE IdsPedidos SET FechaTermino = '' WHERE ID = " + QByteArray::number(sinFecha));
  const APedido lista = ObtenerPedidosNoSincronizados(t.conexion, 1);
  ASSERT_EQ(lista.size(), 1);
  EXPECT_EQ(lista[0].NumeroOrden, QStringLiteral("ORD-1"));
  EXPECT_TRUE(t.LogExcepciones().contains(
      QStringLiteral("Error al obtener la venta :ORD-2 LNPedidos.ObtenerPedidosNoSincronizados")));

  // The skipped sale was not sent: the run does not end as successful.
  const sync::ResultadoEnvio r = t.Correr(kAPosDemanda);
  EXPECT_FALSE(r.Correcto);
  EXPECT_EQ(r.Completas, 1);
  EXPECT_EQ(t.De(H).size(), 1);
}

// The terminal dies (SIGKILL) while the back office has applied a call of
// the sale just paid and its answer is on the way: the sale waits for every
// sender and check, and the next runs make it whole without doubling any of
// it.
TEST(EnvioVentas, SaleKilledMidUploadWaitsAndGoesUpWhole) {
  const struct {
    QString operacion;
    int llamada;
  } casos[] = {{H, 1}, {P, 1}, {P, 2}, {D, 1}, {L, 1}, {L, 2}};
  std::signal(SIGPIPE, SIG_IGN);
  for (const auto& caso : casos) {
    SCOPED_TRACE(QStringLiteral("%1 #%2").arg(caso.operacion).arg(caso.llamada).toStdString());
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    ASSERT_TRUE(MatarTrasAplicar(t, caso.operacion, caso.llamada, id));

    EXPECT_TRUE(ValidarVentasPendientesDeSincronizar(t.conexion, 1));
    EXPECT_TRUE(sync::VerificarVentasPendientesDeEnviar(t.conexion, 1, 0));
    EXPECT_TRUE(VentaEsperaEnvio(t.conexion, id));
    EXPECT_EQ(ObtenerPedidosPendientesDeSincronizar(t.conexion, 1).size() +
                  ObtenerPedidosNoSincronizados(t.conexion, 1).size(),
              1);

    // The moment of a loss the kill hid is taken at the next read: until the
    // wait after it is over, nothing of the sale goes again.
    t.Correr(kPendientes);
    t.Correr(kAPosDemanda);
    for (const QString& d : t.backoffice.Duplicados()) EXPECT_TRUE(d.startsWith(H)) << d.toStdString();
    PasaLaEspera(t);
    for (int corrida = 0; corrida < 2; ++corrida) {
      t.Correr(kPendientes);
      t.Correr(kAPosDemanda);
    }

    const auto recibidas = t.backoffice.VentasRecibidas();
    ASSERT_EQ(recibidas.size(), 1);
    EXPECT_EQ(recibidas[0].lineas.size(), 2);
    EXPECT_EQ(recibidas[0].pagos.size(), 2);
    // The header alone may go twice: the back office answers it with the id it holds.
    for (const QString& d : t.backoffice.Duplicados()) EXPECT_TRUE(d.startsWith(H)) << d.toStdString();
    EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
    const Banderas b = LeerBanderas(t, id);
    EXPECT_EQ(b.enviado, QStringLiteral("1"));
    EXPECT_EQ(b.pendiente, QStringLiteral("0"));
    EXPECT_EQ(b.lineasEnviadas, QStringLiteral("101"));
    EXPECT_EQ(b.pagosEnviados, QStringLiteral("11"));
    EXPECT_EQ(t.Valor("SELECT COALESCE(EnvioEnCurso, 0) FROM IdsPedidos WHERE ID = " + QString::number(id)),
              QStringLiteral("0"));
    EXPECT_FALSE(ValidarVentasPendientesDeSincronizar(t.conexion, 1));
  }
}

const QString kPosteo = QStringLiteral("posteo contable de la venta ORD-101");

// The terminal dies around the accounting posting of the sale just paid:
// before its last line is recorded, once the sale is recorded whole and
// before the posting goes, or after the back office applied the posting.
// The posting is held once; one that may have been applied is never sent
// again and stays in flight for a person to check it at the back office,
// while its sale counts as sent.
TEST(EnvioVentas, AccountingPostingAcrossAKillIsHeldOnce) {
  const char* antesDelPosteo =
      "CREATE TRIGGER k BEFORE UPDATE OF EstadoPosteo ON IdsPedidos WHEN NEW.EstadoPosteo = 2 BEGIN SELECT "
      "pausa(); END";
  const struct {
    const char* caso;
    QString operacion;  // killed once the back office applied it
    int llamada;
    const char* disparador;  // else: killed where this trigger pauses
    bool apagado;            // the company stops posting before the next runs
    int posteos;             // held at the end, each its own call
    bool enCurso;            // left in flight for a person
  } casos[] = {
      {"last line applied, not recorded", L, 2, nullptr, false, 1, false},
      {"posting applied, not recorded", T, 1, nullptr, false, 1, true},
      {"sale recorded whole, posting not yet out", {}, 0, antesDelPosteo, false, 1, false},
      {"sale recorded whole, then the company stops posting", {}, 0, antesDelPosteo, true, 0, false},
  };
  std::signal(SIGPIPE, SIG_IGN);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("1"));
    const int id = t.ventas.Guardar(VentaFixture());
    if (caso.disparador) {
      t.conexion.Ejecutar(caso.disparador);
      ASSERT_TRUE(MatarParteEnPausa(QStringLiteral("enviar-venta"), t.ParaHijo() << QString::number(id)));
      t.conexion.Ejecutar("DROP TRIGGER k");
    } else {
      ASSERT_TRUE(MatarTrasAplicar(t, caso.operacion, caso.llamada, id));
    }
    EXPECT_EQ(VentaEsperaEnvio(t.conexion, id), !caso.enCurso);
    EXPECT_EQ(sync::VerificarVentasPendientesDeEnviar(t.conexion, 1, 0), !caso.enCurso);
    if (caso.apagado) t.conexion.Ejecutar("UPDATE Configuraciones SET Valor = '0'");

    for (int corrida = 2; corrida <= 3; ++corrida) {
      SCOPED_TRACE(corrida);
      sync::ResultadoEnvio r = t.Correr(kPendientes);
      r.Sumar(t.Correr(kAPosDemanda));
      EXPECT_FALSE(r.TransporteFallido);
      // One left in flight is named on every run until a manager settles it.
      EXPECT_EQ(r.PorConfirmar, caso.enCurso ? QStringList{kPosteo} : QStringList());
    }

    const auto recibidas = t.backoffice.VentasRecibidas();
    ASSERT_EQ(recibidas.size(), 1);
    EXPECT_EQ(recibidas[0].enviosContabilidad, caso.posteos);
    EXPECT_EQ(t.De(T).size(), caso.posteos);
    EXPECT_EQ(recibidas[0].lineas.size(), 2);
    EXPECT_EQ(recibidas[0].pagos.size(), 2);
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
    EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    EXPECT_EQ(t.Valor("SELECT COALESCE(EstadoPosteo, 0) FROM IdsPedidos WHERE ID = " + QString::number(id)),
              caso.enCurso ? QStringLiteral("2") : QStringLiteral("0"));
  }
}

// The posting's answer goes astray in the first run; later runs meet a
// healthy back office. A fault or an error page may come after the posting
// was applied, as a lost answer may: it is never sent again, is named "por
// confirmar" on every run until a manager settles it, and its sale counts
// as sent.
TEST(EnvioVentas, AccountingPostingWithoutAnswerIsNeverSentAgain) {
  using M = Guion::Modo;
  const struct {
    const char* caso;
    Guion guion;
    bool detiene;  // the first run's sending stops there
    int posteos;   // held at the end
  } casos[] = {
      {"502 after applying", Modo(M::PierdeRespuesta, 1), true, 1},
      {"connection closed after applying", Modo(M::CierraConexion, 1), true, 1},
      {"SOAP fault after applying", Modo(M::FallaTrasAplicar, 1), false, 1},
      {"error page after applying", Modo(M::Error500TrasAplicar, 1), true, 1},
      {"SOAP fault", Modo(M::Falla, 1), false, 0},
      {"the service's error page", Modo(M::Error500, 1), true, 0},
  };
  const sync::ResultadoCorrida terminada{sync::FinCorrida::Terminada, sync::kSincronizacionTerminada, {}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("1"));
    const int id = t.ventas.Guardar(VentaFixture());
    t.backoffice.Programar(T, caso.guion);

    const sync::ResultadoEnvio primera = t.Correr(kGenerada, id);
    EXPECT_EQ(primera.TransporteFallido, caso.detiene);
    EXPECT_EQ(
        sync::MensajeFinal(terminada, primera.PorConfirmar, !primera.Correcto, primera.SinEnviar),
        QStringLiteral("Sincronización terminada con errores\nPor confirmar con el servidor: ") + kPosteo);
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    EXPECT_FALSE(sync::VerificarVentasPendientesDeEnviar(t.conexion, 1, 0));
    EXPECT_FALSE(ExistenVentasSinEnviar(t.conexion));
    EXPECT_EQ(LeerBanderas(t, id).pendiente, QStringLiteral("0"));  // the sale itself went up whole
    t.backoffice.Programar(T, {});

    for (int n = 2; n <= 3; ++n) {
      SCOPED_TRACE(n);
      CorridaEnvio corrida(t);
      const sync::ResultadoCorrida r = corrida.Ejecutar();
      EXPECT_EQ(
          sync::MensajeFinal(r, corrida.pasos),
          QStringLiteral("Sincronización terminada con errores\nPor confirmar con el servidor: ") + kPosteo);
    }

    EXPECT_EQ(t.De(T).size(), 1);
    EXPECT_EQ(t.backoffice.VentasRecibidas().value(0).enviosContabilidad, caso.posteos);
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
    // Listed for a person to settle.
    EXPECT_EQ(t.Valor("SELECT EstadoPosteo FROM IdsPedidos WHERE ID = " + QString::number(id)),
              QStringLiteral("2"));
    // Nothing else of the sale went again.
    EXPECT_EQ(t.De(D).size(), 1);
  }
}

// A posting whose request never left is surely not applied: it stays owed,
// named unsent, keeps its sale waiting, and goes with the next run.
TEST(EnvioVentas, PostingThatNeverLeftGoesWithTheNextRun) {
  TiendaEnvio t;
  t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("0"));
  const int id = t.ventas.Guardar(VentaFixture());
  EXPECT_TRUE(t.Correr(kGenerada, id).Correcto);
  // The company posts from now on; the sale's posting is owed, as after a
  // stop just before its call.
  t.conexion.Ejecutar("UPDATE Configuraciones SET Valor = '1'");
  t.conexion.Ejecutar("UPDATE IdsPedidos SET EstadoPosteo = 1");

  // The sale's read goes through; the posting's connection is refused.
  class SinPosteo : public backoffice::soap::Transporte {
   public:
    backoffice::soap::RespuestaHttp Enviar(const backoffice::soap::PeticionHttp& p) override {
      if (p.accionSoap.contains(QStringLiteral("EnviarTORVANEiComercial")))
        throw backoffice::soap::ErrorSoap(backoffice::soap::TipoErrorSoap::Conexion,
                                          QStringLiteral("Connection refused"))
            .MarcarSinEnviar();
      return http_->Enviar(p);
    }
    backoffice::soap::LimitesRespuesta Limites() const override { return http_->Limites(); }

   private:
    std::shared_ptr<backoffice::soap::Transporte> http_ = backoffice::soap::NuevoTransporteHttp();
  };
  sync::SolicitudEnvio fuera = t.Solicitud();
  fuera.parametros.transporte = std::make_shared<SinPosteo>();
  sync::ContextoEnvio c(t.conexion, fuera, &t.pantalla);
  const sync::ResultadoEnvio primera = sync::EnviarVentasAPosDemanda(c);
  EXPECT_TRUE(primera.TransporteFallido);
  EXPECT_EQ(primera.SinEnviar, QStringList{kPosteo});
  EXPECT_TRUE(VentaEsperaEnvio(t.conexion, id));

  EXPECT_TRUE(t.Correr(kAPosDemanda).Correcto);
  EXPECT_EQ(t.De(T).size(), 1);
  EXPECT_EQ(t.backoffice.VentasRecibidas().value(0).enviosContabilidad, 1);
  EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
}

// The header of the sale just paid is applied, but its answer is a fault,
// an error page, nothing or an id the terminal cannot use. The sales
// download or the next run's read-back links the sale to the header the
// back office holds; the sale then owes its posting as an accepted header
// does, and everything reaches the back office once.
TEST(EnvioVentas, SaleLinkedToTheHeaderTheBackOfficeHoldsOwesItsPosting) {
  using M = Guion::Modo;
  const auto valor = [](const char* texto) {
    Guion g;
    g.valor = QString::fromLatin1(texto);
    return g;
  };
  const struct {
    const char* caso;
    Guion guion;
  } casos[] = {
      {"SOAP fault after applying", Modo(M::FallaTrasAplicar)},
      {"error page after applying", Modo(M::Error500TrasAplicar)},
      {"502 after applying", Modo(M::PierdeRespuesta)},
      {"id not a number", valor("abc")},
      {"negative id", valor("-5")},
      {"empty id", valor("")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("1"));
    // The fake shop holds its own sale A-101 of register 1.
    const int id = t.ventas.Guardar(VentaFixture(QStringLiteral("301")));
    // Register 1 belongs to the company: the sales download links its sales.
    t.conexion.Ejecutar("UPDATE idsInformacionVendedor SET IdEmpresa = 1");
    t.backoffice.Programar(H, caso.guion);
    sync::SubirVentasGeneradas(t.conexion, t.Solicitud(), {{1, id, 1, QStringLiteral("ORD-301")}}, {},
                               [] { return true; });
    t.backoffice.Programar(H, {});

    // The header waits for a late apply; meanwhile the sales download links
    // the sale to the one the back office holds.
    CorridaEnvio primera(t);
    primera.Ejecutar();
    EXPECT_EQ(t.De(H).size(), 1);
    CorridaEnvio corrida(t);
    EXPECT_EQ(sync::MensajeFinal(corrida.Ejecutar(), corrida.pasos), sync::kSincronizacionTerminada);

    const auto recibidas = t.backoffice.VentasRecibidas();
    ASSERT_EQ(recibidas.size(), 1);
    EXPECT_EQ(recibidas[0].lineas.size(), 2);
    EXPECT_EQ(recibidas[0].pagos.size(), 2);
    EXPECT_EQ(recibidas[0].enviosContabilidad, 1);
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
    EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
  }
}

// Each line carries the factor between its sale unit and its base unit, and
// its quantity in the base unit.
TEST(EnvioVentas, LineUnitFactorTable) {
  const struct {
    const char* caso;
    const char* unidad;
    const char* base;
    double cantidad, cantidadBase;
    const char* factor;
    const char* enviadaBase;
  } casos[] = {
      {"sold in its base unit", "KGM", "KGM", 2, 2, "1", "2"},
      {"sold in grams", "GRM", "KGM", 500, 0.5, "1000", "0.5"},
      {"product without units", "", "", 3, 3, "1", "3"},
      {"unit without a conversion", "XBX", "KGM", 4, 4, "1", "4"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    t.conexion.Ejecutar(
        "INSERT INTO IdsUnidadesMedida (IdUnidadMedida, IdEmpresa, ClaveUnidad, Descripcion) VALUES "
        "(1, 1, 'KGM', 'Kilogramo'), (2, 1, 'GRM', 'Gramo'), (3, 1, 'XBX', 'Caja')");
    t.conexion.Ejecutar(
        "INSERT INTO IdsConversionesUnidadesMedida (IdConversionUnidadMedida, IdEmpresa, IdUnidadMedida1, "
        "IdUnidadMedida2, FactorConversion) VALUES (1, 1, 1, 2, 1000)");
    VentaGuardada v = VentaFixture();
    v.Lineas[0].Cantidad = caso.cantidad;
    v.Lineas[0].ClaveUnidad = QString::fromLatin1(caso.unidad);
    v.Lineas[0].ClaveUnidadBase = QString::fromLatin1(caso.base);
    v.Lineas[0].CantidadBase = caso.cantidadBase;
    const int id = t.ventas.Guardar(v);

    EXPECT_DOUBLE_EQ(ObtenerDetallesPedido(t.conexion, id).value(0).FactorConversion,
                     QString::fromLatin1(caso.factor).toDouble());
    ASSERT_TRUE(t.Correr(kGenerada, id).Correcto);
    const auto linea = t.De(L).value(0);
    EXPECT_EQ(linea.Parametro("FactorConversion"), QLatin1String(caso.factor));
    EXPECT_EQ(linea.Parametro("CantidadBase"), QLatin1String(caso.enviadaBase));
    EXPECT_EQ(linea.Parametro("ClaveUnidad"), QLatin1String(caso.unidad));
    EXPECT_EQ(linea.Parametro("ClaveUnidadBase"), QLatin1String(caso.base));
  }
}

// A shop whose cash form has another name: every cash sale waits, and the
// run says why once, naming the form, in its end message and the log.
TEST(EnvioVentas, CashFormNamedOtherwiseIsNamedOnceAndTheSalesWait) {
  TiendaEnvio t;
  t.conexion.Ejecutar("UPDATE idsFormasPagoPorCaja SET FormaPago = 'Efectivo Pesos' WHERE IdFormaPago = 1");
  QList<int> ids;
  for (const char* folio : {"1", "2"}) ids << t.ventas.Guardar(VentaFixture(QString::fromLatin1(folio)));
  t.conexion.Ejecutar("UPDATE IdsPedidos SET Pendiente = '1' WHERE ID = " + QByteArray::number(ids[0]));

  CorridaEnvio corrida(t);
  const sync::ResultadoCorrida r = corrida.Ejecutar();
  const sync::PasosEnvioVentas& pasos = corrida.pasos;

  const QString aviso = QStringLiteral(
      "No existe la forma de pago \"Efectivo\" en el catálogo de formas de pago: las ventas cobradas con "
      "ella "
      "quedan pendientes de enviar.");
  EXPECT_EQ(sync::MensajeFinal(r, pasos), QStringLiteral("Sincronización terminada con errores\n") + aviso);
  EXPECT_EQ(t.LogExcepciones().count(aviso), 1);
  EXPECT_EQ(t.De(P).size(), 2);  // the card payments
  for (int id : ids) {
    EXPECT_EQ(LeerBanderas(t, id).pagosEnviados, QStringLiteral("01"));
    EXPECT_EQ(LeerBanderas(t, id).pendiente, QStringLiteral("1"));
  }
  EXPECT_TRUE(ValidarVentasPendientesDeSincronizar(t.conexion, 1));
}

TEST(EnvioVentas, AutomaticSendingSettingTable) {
  const struct {
    const char* valor;  // nullptr: no row for the user
    bool envia;
  } casos[] = {{"1", true},      {"-1", true}, {"0", false},  {"True", true},
               {"FALSE", false}, {"", false},  {"sí", false}, {nullptr, false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.valor ? caso.valor : "no row");
    TiendaEnvio t;
    if (caso.valor)
      t.conexion.Preparar("UPDATE IdsConfiguracion SET SincVentaAuto = :V")
          .Enlazar("V", QString::fromUtf8(caso.valor))
          .Ejecutar();
    else
      t.conexion.Ejecutar("DELETE FROM IdsConfiguracion");
    EXPECT_EQ(ObtenerConfigSincVentaAuto(t.conexion, QStringLiteral("cajero"), 1), caso.envia);
  }
}

}  // namespace
}  // namespace zarvo::pruebas

namespace zarvo::pruebas {
namespace {

// A sale of the table of two writes: the fixture's lines (130) paid by two
// payments, or two equal lines (60) paid in cash and by card.
enum class Par { PagosDistintos, PagosIguales, LineasIguales };

VentaGuardada VentaDelPar(Par par) {
  VentaGuardada v = VentaFixture();
  if (par == Par::PagosDistintos)
    v.Pagos = {{QStringLiteral("Efectivo"), 90, 0}, {QStringLiteral("Tarjeta de crédito"), 40, 0}};
  if (par == Par::PagosIguales)
    v.Pagos = {{QStringLiteral("Efectivo"), 65, 0}, {QStringLiteral("Tarjeta de crédito"), 65, 0}};
  if (par == Par::LineasIguales) {
    v.Lineas = {{101, 2, 15, 30, 30, 0, QStringLiteral("sin hielo")},
                {101, 2, 15, 30, 30, 0, QStringLiteral("sin hielo")}};
    v.Pagos = {{QStringLiteral("Efectivo"), 40, 0}, {QStringLiteral("Tarjeta de crédito"), 20, 0}};
  }
  return v;
}

// The writes of the sale in doubt in the store, payments and lines.
int EscriturasEnDuda(TiendaEnvio& t) {
  return t
      .Valor(
          "SELECT (SELECT COUNT(*) FROM idsMovtosVentas WHERE COALESCE(EnvioEnCurso, 0) <> 0 AND "
          "COALESCE(EnviadoWeb, 0) = 0) + (SELECT COUNT(*) FROM IdsPedidosDetalle WHERE "
          "COALESCE(EnvioEnCurso, 0) <> 0)")
      .toInt();
}

// The sale reached the back office once, with both payments (one of each
// form) and both live lines, and the store says so.
void ParEntero(TiendaEnvio& t, Par par, int id) {
  const auto recibidas = t.backoffice.VentasRecibidas();
  ASSERT_EQ(recibidas.size(), 1);
  ASSERT_EQ(recibidas[0].pagos.size(), 2);
  EXPECT_NE(recibidas[0].pagos[0].value("idFormaPago"), recibidas[0].pagos[1].value("idFormaPago"));
  EXPECT_EQ(recibidas[0].lineas.size(), 2);
  // Two equal lines are the sale's own, not a repeat.
  if (par != Par::LineasIguales) {
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
  }
  EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
  const Banderas b = LeerBanderas(t, id);
  EXPECT_EQ(b.enviado + b.pendiente + b.pagosEnviados, QStringLiteral("1011"));
  EXPECT_EQ(b.lineasEnviadas.count(u'1'), 2);
  EXPECT_EQ(EscriturasEnDuda(t), 0);
}

// Two writes of one sale answered by faults, the first attempt of each
// applied or not: the second goes only once the first is settled by its
// read-back, so the read always knows which write it looks for. Every row
// ends whole and once, and no one is asked.
TEST(EnvioVentas, TwoWritesOfASaleAreNeverInDoubtAtOnce) {
  using M = Guion::Modo;
  const struct {
    const char* par;
    Par tipo;
  } pares[] = {{"two payments of different amounts", Par::PagosDistintos},
               {"two payments of equal amounts", Par::PagosIguales},
               {"two identical lines", Par::LineasIguales}};
  const struct {
    const char* caso;
    bool primera, segunda;  // the first attempt of each write is applied
  } casos[] = {{"first not applied, second applied", false, true},
               {"first applied, second not", true, false},
               {"both applied", true, true},
               {"neither applied", false, false}};
  for (const auto& par : pares) {
    for (const auto& caso : casos) {
      SCOPED_TRACE(std::string(par.par) + ", " + caso.caso);
      TiendaEnvio t;
      const int id = t.ventas.Guardar(VentaDelPar(par.tipo));
      const QString operacion = par.tipo == Par::LineasIguales ? L : P;
      // Calls go one write at a time: a first attempt not applied is sent
      // again (answered as usual) before the second write goes.
      Guion g;
      g.serie << (caso.primera ? M::FallaTrasAplicar : M::Falla);
      if (!caso.primera) g.serie << M::Normal;
      g.serie << (caso.segunda ? M::FallaTrasAplicar : M::Falla);
      t.backoffice.Programar(operacion, g);
      QString mensaje;
      int llamadas = 0;
      for (int corrida = 1; corrida <= 8 && mensaje != sync::kSincronizacionTerminada; ++corrida) {
        SCOPED_TRACE(corrida);
        const qsizetype antes = t.backoffice.Peticiones().size();
        CorridaEnvio c(t);
        mensaje = sync::MensajeFinal(c.Ejecutar(), c.pasos);
        EXPECT_FALSE(c.pasos.HayPorConfirmar());
        EXPECT_LE(EscriturasEnDuda(t), 1);
        // After a fault, nothing more of the sale is written in that run.
        const auto peticiones = t.backoffice.Peticiones();
        bool falla = false;
        for (qsizetype i = antes; i < peticiones.size(); ++i) {
          const QString op = peticiones[i].operacion;
          if (falla) {
            EXPECT_TRUE(op == R || op.startsWith(QStringLiteral("Obtener"))) << op.toStdString();
          }
          if (op != operacion) continue;
          ++llamadas;
          if (llamadas <= g.serie.size() && g.serie[llamadas - 1] != M::Normal) falla = true;
        }
        PasaLaEspera(t);
      }
      EXPECT_EQ(mensaje, sync::kSincronizacionTerminada);
      EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
      ParEntero(t, par.tipo, id);
    }
  }
}

// A store an older version left with both payments in doubt: the read-back
// settles them when only one set adds up to what the back office counts as
// paid; with equal amounts it cannot tell, so each payment is a row of its
// own for a manager, never a guess.
TEST(EnvioVentas, AnOlderStoresPaymentsInDoubtAreSettledOrListedOneRowEach) {
  for (const Par par : {Par::PagosDistintos, Par::PagosIguales}) {
    SCOPED_TRACE(par == Par::PagosDistintos ? "different amounts" : "equal amounts");
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaDelPar(par));
    // The back office takes the card only (the cash refused), as if the
    // cash's answer had been lost unapplied and the card's applied.
    Guion g;
    g.serie = {Guion::Modo::EstadoDistinto};
    g.estado = 3;
    t.backoffice.Programar(P, g);
    t.Correr(kGenerada, id);
    t.conexion.Ejecutar(
        "UPDATE idsMovtosVentas SET EnviadoWeb = 0, IdPagoWeb = NULL, EnvioEnCurso = 1 WHERE Referencia = "
        "'PAGO'");
    t.conexion.Ejecutar(
        "UPDATE IdsPedidos SET EnvioEnCurso = 1, Pendiente = '1', RespuestaPerdidaDesde = "
        "'2026-01-01T00:00:00Z'");
    PasaLaEspera(t);
    t.backoffice.Limpiar();

    CorridaEnvio primera(t);
    const QString mensaje = sync::MensajeFinal(primera.Ejecutar(), primera.pasos);
    const auto lista = sync::ObtenerPorConfirmar(t.conexion);
    if (par == Par::PagosDistintos) {
      EXPECT_EQ(mensaje, sync::kSincronizacionTerminada);
      EXPECT_TRUE(lista.isEmpty());
      EXPECT_EQ(t.De(P).size(), 1);
      EXPECT_EQ(t.De(P)[0].Parametro("idFormaPago"), QStringLiteral("1"));
    } else {
      EXPECT_TRUE(primera.pasos.HayPorConfirmar());
      EXPECT_TRUE(t.De(P).isEmpty());
      ASSERT_EQ(lista.size(), 2);
      EXPECT_EQ(lista[0].Descripcion,
                QStringLiteral("venta ORD-101 (sin saber si llegó: pago Efectivo; el back office no permite "
                               "saber cuál de los pagos llegó)"));
      EXPECT_EQ(lista[1].Descripcion,
                QStringLiteral("venta ORD-101 (sin saber si llegó: pago Tarjeta de crédito; el back office "
                               "no permite saber cuál de los pagos llegó)"));
      // Each row is answered by itself: the sale stays listed until both are.
      EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[1], true, 0, QStringLiteral("gerente")));
      EXPECT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 1);
      EXPECT_FALSE(sync::ResolverPorConfirmar(t.conexion, lista[1], false, 0, QStringLiteral("gerente")));
      EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], false, 0, QStringLiteral("gerente")));
      EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
      CorridaEnvio fin(t);
      EXPECT_EQ(sync::MensajeFinal(fin.Ejecutar(), fin.pasos), sync::kSincronizacionTerminada);
    }
    const auto recibidas = t.backoffice.VentasRecibidas();
    ASSERT_EQ(recibidas.size(), 1);
    EXPECT_EQ(recibidas[0].pagos.size(), 2);
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
    EXPECT_EQ(LeerBanderas(t, id).pagosEnviados, QStringLiteral("11"));
  }
}

// A wall clock put forward inside the wait cannot cut it short: while the
// program runs, the wait is measured on the steady clock.
TEST(EnvioVentas, AWallClockPutForwardDoesNotCutTheWaitShort) {
  TiendaEnvio t;
  const int id = t.ventas.Guardar(VentaFixture());
  t.backoffice.Programar(P, Modo(Guion::Modo::AplicaTarde, 1));
  t.Correr(kGenerada, id);
  t.reloj = [] { return QDateTime::currentDateTimeUtc().addDays(2); };
  t.Correr(kPendientes);
  EXPECT_EQ(t.De(P).size(), 1);
  // The late apply comes; the sale still goes up once.
  t.backoffice.AplicarDemoradas();
  t.reloj = {};
  PasaLaEspera(t);
  t.Correr(kPendientes);
  UnaVezEntera(t);
}

// A sale whose header's answer is unknown cannot be cancelled: in flight,
// waiting out its wait, or listed. Once the resent header settles it, the
// cancel's own checks apply.
TEST(EnvioVentas, ASaleWhoseHeaderIsInDoubtCannotBeCancelled) {
  const auto cancelar = [](TiendaEnvio& t, int id) {
    bd::Conexion historial =
        bd::Conexion::Abrir(t.carpeta.Archivo(QStringLiteral("envio.s3db")), "clave de prueba");
    return CancelarPedido(historial, id, true, QDateTime::currentDateTime());
  };
  const auto sinCancelar = [&](TiendaEnvio& t, int id) {
    EXPECT_EQ(t.Valor("SELECT COUNT(*) FROM idsPedidosCancelados"), QStringLiteral("0"));
    EXPECT_EQ(t.Valor(QStringLiteral("SELECT IdEstatus FROM IdsPedidos WHERE ID = %1").arg(id)),
              QStringLiteral("2"));
  };
  TiendaEnvio t;
  const int id = t.ventas.Guardar(VentaFixture());
  RespuestaCancelacion enVuelo;
  Guion g = Modo(Guion::Modo::PierdeRespuesta, 1);
  g.trasAplicar = [&] { enVuelo = cancelar(t, id); };
  t.backoffice.Programar(H, g);
  t.Correr(kGenerada, id);
  EXPECT_EQ(enVuelo.Resultado, ResultadoCancelacion::Rechazada);
  EXPECT_EQ(enVuelo.Mensaje, kCancelacionEncabezadoEnDuda);

  const RespuestaCancelacion esperando = cancelar(t, id);
  EXPECT_EQ(esperando.Resultado, ResultadoCancelacion::Rechazada);
  EXPECT_EQ(esperando.Mensaje, kCancelacionEncabezadoEnDuda);
  EXPECT_EQ(MotivoNoCancelable(t.conexion, id), kCancelacionEncabezadoEnDuda);
  sinCancelar(t, id);

  t.conexion.Ejecutar("UPDATE IdsPedidos SET EnvioEnCurso = 2");
  EXPECT_EQ(cancelar(t, id).Mensaje, kCancelacionEncabezadoEnDuda);
  t.conexion.Ejecutar("UPDATE IdsPedidos SET EnvioEnCurso = 1");
  sinCancelar(t, id);

  // The wait over, the back office refuses the header sent again: it never
  // held it, and the sale may be cancelled.
  {
    TiendaEnvio u;
    const int otra = u.ventas.Guardar(VentaFixture());
    u.backoffice.Programar(H, Modo(Guion::Modo::Falla, 1));
    u.Correr(kGenerada, otra);
    EXPECT_EQ(cancelar(u, otra).Mensaje, kCancelacionEncabezadoEnDuda);
    PasaLaEspera(u);
    u.backoffice.Programar(H, Rechazo());
    u.Correr(kPendientes);
    const RespuestaCancelacion r = cancelar(u, otra);
    EXPECT_EQ(r.Resultado, ResultadoCancelacion::Cancelada) << r.Mensaje.toStdString();
    u.backoffice.Limpiar();
    u.Correr(kPendientes);
    EXPECT_TRUE(u.De(H).isEmpty());
    EXPECT_FALSE(VentaEsperaEnvio(u.conexion, otra));
  }

  // The wait over, the header sent again comes back as held: the sale is at
  // the back office, and the cancel refuses it as any sent sale.
  PasaLaEspera(t);
  t.Correr(kPendientes);
  EXPECT_EQ(cancelar(t, id).Mensaje,
            QStringLiteral("Sólo se pueden cancelar las ventas que no se han sincronizado a web"));
  sinCancelar(t, id);
  UnaVezEntera(t);
}

// The header sent again after its wait never leaves (the back office out of
// reach): the first one is still unknown, so the cancel stays refused and
// the next run sends the header again. A sale whose back-office id is known
// is refused as sent, whatever its flag says.
TEST(EnvioVentas, AHeaderSentAgainThatNeverLeftKeepsItsDoubt) {
  TiendaEnvio t;
  const int id = VentaConEncabezadoPerdido(t);
  PasaLaEspera(t);
  t.backoffice.Detener();
  t.Correr(kPendientes);
  EXPECT_EQ(MotivoNoCancelable(t.conexion, id), kCancelacionEncabezadoEnDuda);
  EXPECT_EQ(CancelarPedido(t.conexion, id, true, QDateTime::currentDateTime()).Resultado,
            ResultadoCancelacion::Rechazada);
  t.backoffice.Iniciar();
  t.Correr(kPendientes);
  UnaVezEntera(t);

  t.conexion.Ejecutar("UPDATE IdsPedidos SET Enviado = 0");
  EXPECT_EQ(MotivoNoCancelable(t.conexion, id),
            QStringLiteral("Sólo se pueden cancelar las ventas que no se han sincronizado a web"));
}

// A cancelled sale is never sent, by either sender. One the back office
// holds, or may (an older version left it so), goes to a manager once; the
// answer is noted and sends nothing. One it never got waits for nothing.
TEST(EnvioVentas, ASaleCancelledHereThatTheBackOfficeMayHoldGoesToAManager) {
  const struct {
    const char* caso;
    const char* estado;        // what the older version left
    const char* motivo;        // none: not listed
    bool soloEstatus = false;  // its status says so, the history's row is gone
  } casos[] = {
      {"never sent", "UPDATE IdsPedidos SET Pendiente = '0'", nullptr},
      {"never sent, flagged pending, cancelled by its status only", "UPDATE IdsPedidos SET Pendiente = '1'",
       nullptr, true},
      {"flagged sent by an older version without its id",
       "UPDATE IdsPedidos SET Pendiente = '1', Enviado = 1",
       "cancelada en la terminal; el back office la tiene"},
      {"header in doubt", "UPDATE IdsPedidos SET EnvioEnCurso = 1, Pendiente = '1'",
       "cancelada en la terminal sin saber si el back office la tiene"},
      {"linked by the download, then turned back to paid",
       "UPDATE IdsPedidos SET IDPedido = 5001, Enviado = 1, IdEstatus = 2, Pendiente = '0'",
       "cancelada en la terminal; el back office la tiene (id 5001)"},
      {"linked by the download, its lines unsent",
       "UPDATE IdsPedidos SET IDPedido = 5001, Enviado = 1, Pendiente = '1'",
       "cancelada en la terminal; el back office la tiene (id 5001)"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    ASSERT_TRUE(CancelarPedido(t.conexion, id, true, QDateTime::currentDateTime()).Correcto);
    t.conexion.Ejecutar(caso.estado);
    if (caso.soloEstatus) t.conexion.Ejecutar("DELETE FROM idsPedidosCancelados");
    PasaLaEspera(t);

    const auto sinEscrituras = [&t] {
      for (const QString& op : t.Operaciones())
        EXPECT_FALSE(QStringList({H, P, D, L, T}).contains(op)) << op.toStdString();
    };
    CorridaEnvio corrida(t);
    corrida.Ejecutar();
    sinEscrituras();
    const auto lista = sync::ObtenerPorConfirmar(t.conexion);
    if (!caso.motivo) {
      EXPECT_TRUE(lista.isEmpty());
      EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
      continue;
    }
    EXPECT_TRUE(corrida.pasos.HayPorConfirmar());
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Tipo, sync::TipoPorConfirmar::VentaCancelada);
    EXPECT_EQ(lista[0].Descripcion, QStringLiteral("venta ORD-101 (%1)").arg(QString::fromUtf8(caso.motivo)));

    EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], true, 0, QStringLiteral("gerente")));
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    CorridaEnvio otra(t);
    EXPECT_EQ(sync::MensajeFinal(otra.Ejecutar(), otra.pasos), sync::kSincronizacionTerminada);
    sinEscrituras();
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
  }
}

// A listed sale keeps the reason it was listed for, even once its reads
// fail three times; a payment's fault is logged in the payment's words.
TEST(EnvioVentas, AListedSaleKeepsItsFirstReason) {
  TiendaEnvio t;
  const int id = t.ventas.Guardar(VentaFixture());
  t.backoffice.Programar(P, Modo(Guion::Modo::FallaTrasAplicar, 1));
  t.backoffice.Programar(R, Modo(Guion::Modo::NoXml));
  t.Correr(kGenerada, id);
  EXPECT_TRUE(t.LogExcepciones().contains(
      QStringLiteral("Ocurrió una excepción al enviar el pago de la venta con Folio = \"ORD-101\": ")));
  // Listed by an earlier read that named another sale.
  const QString motivo = QStringLiteral("el back office devolvió otra venta (id 9, serie A, folio 5)");
  bd::Sentencia s =
      t.conexion.Preparar("UPDATE IdsPedidos SET EnvioEnCurso = 2, MotivoPorConfirmar = :PMotivo");
  s.Enlazar("PMotivo", motivo).Ejecutar();
  for (int corrida = 0; corrida < 4; ++corrida) t.Correr(kPendientes);
  EXPECT_EQ(t.Valor("SELECT LecturasFallidas FROM IdsPedidos"), QStringLiteral("5"));
  const auto lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 1);
  EXPECT_EQ(lista[0].Descripcion,
            QStringLiteral("venta ORD-101 (sin saber si llegó: pago Efectivo; %1)").arg(motivo));
  EXPECT_EQ(t.De(P).size(), 1);
}

// The last line's answer lost and found by the read-back: the run names the
// sale it leaves for the next run.
TEST(EnvioVentas, ARunWhoseLostLineTheReadSettledNamesTheSale) {
  TiendaEnvio t;
  t.ventas.Guardar(VentaFixture());
  t.backoffice.Programar(L, Modo(Guion::Modo::PierdeRespuesta, 2));
  CorridaEnvio c(t);
  EXPECT_EQ(sync::MensajeFinal(c.Ejecutar(), c.pasos),
            sync::kSincronizacionConErrores + QStringLiteral("\nSin enviar: venta ORD-101"));
  CorridaEnvio fin(t);
  EXPECT_EQ(sync::MensajeFinal(fin.Ejecutar(), fin.pasos), sync::kSincronizacionTerminada);
  UnaVezEntera(t);
}

// The header applied and its answer lost, then, after the wait, sent again
// and answered in a way that tells nothing of the first one. The doubt
// stands until a read-back settles it: the cancel is refused meanwhile, and
// the sale ends whole and once or refusable as sent.
TEST(EnvioVentas, OnlyAnAnswerAboutTheHeaderSettlesItsDoubt) {
  const QString kEnviada =
      QStringLiteral("Sólo se pueden cancelar las ventas que no se han sincronizado a web");
  const struct {
    const char* caso;
    Guion reenvio;
    Guion lectura;
    QString cancelacion;  // the cancel's refusal right after that run
    const char* log;      // what the pending sender logs of it
  } casos[] = {
      {"refused, the read shows it",
       Rechazo(1),
       {},
       kEnviada,
       "Error al enviar el encabezado de la venta: ORD-101 Intente mas tarde"},
      {"refused, the read faults", Rechazo(1), Modo(Guion::Modo::Falla), kCancelacionEncabezadoEnDuda,
       "una sincronización posterior, pasada la espera, enviará de nuevo su encabezado"},
      {"refused, the read answers an error status", Rechazo(1), ErrorDeLectura(),
       kCancelacionEncabezadoEnDuda,
       "una sincronización posterior, pasada la espera, enviará de nuevo su encabezado"},
      {"faulted",
       Modo(Guion::Modo::Falla, 1),
       {},
       kCancelacionEncabezadoEnDuda,
       "Error al enviar el encabezado de la venta: ORD-101 Server was unable to process request. ---> "
       "Intente "
       "mas tarde"},
      {"unanswered",
       Modo(Guion::Modo::CierraConexion, 1),
       {},
       kCancelacionEncabezadoEnDuda,
       "una sincronización posterior, pasada la espera, enviará de nuevo su encabezado"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = VentaConEncabezadoPerdido(t);
    PasaLaEspera(t);
    Guion reenvio = caso.reenvio;
    reenvio.mensaje = QStringLiteral("Intente mas tarde");
    t.backoffice.Programar(H, reenvio);
    t.backoffice.Programar(R, caso.lectura);
    const QString antes = t.LogExcepciones();
    t.Correr(kPendientes);
    const QString log = t.LogExcepciones().mid(antes.size());
    EXPECT_TRUE(log.contains(QString::fromUtf8(caso.log))) << log.toStdString();
    // A header call's failure is logged in the pending sender's own words.
    EXPECT_FALSE(log.contains(QStringLiteral("Ocurrió una excepción en el proceso de envio de ventas")))
        << log.toStdString();
    EXPECT_EQ(MotivoNoCancelable(t.conexion, id), caso.cancelacion);
    EXPECT_EQ(CancelarPedido(t.conexion, id, true, QDateTime::currentDateTime()).Resultado,
              ResultadoCancelacion::Rechazada);

    t.backoffice.Limpiar();
    PasaLaEspera(t);
    for (int corrida = 0; corrida < 2; ++corrida) t.Correr(kPendientes);
    EXPECT_EQ(MotivoNoCancelable(t.conexion, id), kEnviada);
    UnaVezEntera(t);
  }
}

// The back office cancels a sale the terminal still owes pieces of: its
// download writes the status whatever the pending flag says, nothing more
// of the sale goes, and a manager is told what the back office never got.
TEST(EnvioVentas, ASaleTheBackOfficeCancelledGetsNothingMore) {
  const struct {
    const char* caso;
    Guion pago;
    const char* debe;
  } casos[] = {
      {"its first payment in doubt", Modo(Guion::Modo::Falla, 1),
       "pago Efectivo, pago Tarjeta de crédito, línea del producto 101, línea del producto 103"},
      {"its payments refused, nothing in doubt", Rechazo(), "pago Efectivo, pago Tarjeta de crédito"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    t.backoffice.Programar(P, caso.pago);
    t.Correr(kGenerada, id);
    ASSERT_EQ(t.backoffice.VentasRecibidas().size(), 1);
    const int idWeb = t.backoffice.VentasRecibidas()[0].IdPedido;
    t.backoffice.CancelarVenta(idWeb);
    t.backoffice.Limpiar();
    {
      CorridaEnvio descarga(t);
      ASSERT_TRUE(descarga.pasos.Pasos(false)[2].Ejecutar());
    }
    EXPECT_EQ(t.Valor(QStringLiteral("SELECT IdEstatus FROM IdsPedidos WHERE ID = %1").arg(id)),
              QStringLiteral("3"));
    PasaLaEspera(t);
    const QString antes = t.LogExcepciones();
    for (int corrida = 0; corrida < 2; ++corrida) {
      CorridaEnvio c(t);
      c.Ejecutar();
      EXPECT_TRUE(c.pasos.HayPorConfirmar());
    }
    // Listed once, in the back office's words: no later run calls it unknown.
    const QString log = t.LogExcepciones().mid(antes.size());
    EXPECT_FALSE(log.contains(QStringLiteral("No se pudo saber qué tiene el back office")))
        << log.toStdString();
    for (const QString& op : t.Operaciones())
      EXPECT_FALSE(QStringList({H, P, D, L, T}).contains(op)) << op.toStdString();
    EXPECT_EQ(t.backoffice.VentasRecibidas()[0].pagos.size(), 0);

    const auto lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Tipo, sync::TipoPorConfirmar::VentaCancelada);
    EXPECT_EQ(lista[0].Descripcion,
              QStringLiteral("venta ORD-101 (cancelada en el back office (id %1); no se le envió: %2)")
                  .arg(idWeb)
                  .arg(QString::fromUtf8(caso.debe)));
    EXPECT_TRUE(VentaEsperaEnvio(t.conexion, id));
    EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], false, 0, QStringLiteral("gerente")));
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    CorridaEnvio fin(t);
    EXPECT_EQ(sync::MensajeFinal(fin.Ejecutar(), fin.pasos), sync::kSincronizacionTerminada);
    for (const QString& op : t.Operaciones())
      EXPECT_FALSE(QStringList({H, P, D, L, T}).contains(op)) << op.toStdString();
  }
}

// A sale an older version cancelled here after its header's answer was
// lost, its doubt cleared since: read back once, it is listed when the back
// office holds it, and left alone when it does not.
TEST(EnvioVentas, AnOlderStoresCancelledSaleWhoseHeaderMayHaveGoneIsReadBackOnce) {
  enum class Lectura { Tiene, NoTiene, Error };
  const struct {
    const char* caso;
    Lectura lectura;
    int corridas, lecturas;
    const char* motivo;  // empty: not listed
  } casos[] = {
      {"held", Lectura::Tiene, 2, 1, "cancelada en la terminal; el back office la tiene (id %1)"},
      {"absent", Lectura::NoTiene, 2, 1, ""},
      // An error status is no read: counted, and listed after three.
      {"every read answered an error status", Lectura::Error, 4, 3,
       "cancelada en la terminal sin saber si el back office la tiene"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    t.backoffice.Programar(
        H, Modo(caso.lectura == Lectura::NoTiene ? Guion::Modo::Falla : Guion::Modo::PierdeRespuesta, 1));
    t.Correr(kGenerada, id);
    // What the older version left: the doubt cleared, the sale cancelled.
    t.conexion.Ejecutar("UPDATE IdsPedidos SET EnvioEnCurso = 0, RespuestaPerdidaDesde = NULL");
    ASSERT_TRUE(CancelarPedido(t.conexion, id, true, QDateTime::currentDateTime()).Correcto);
    t.backoffice.Limpiar();
    if (caso.lectura == Lectura::Error) t.backoffice.Programar(R, ErrorDeLectura());
    for (int corrida = 0; corrida < caso.corridas; ++corrida) {
      CorridaEnvio c(t);
      c.Ejecutar();
    }
    EXPECT_EQ(t.De(R).size(), caso.lecturas);
    for (const QString& op : t.Operaciones())
      EXPECT_FALSE(QStringList({H, P, D, L, T}).contains(op)) << op.toStdString();
    if (!*caso.motivo) {
      CanceladaListada(t, id, {});
      continue;
    }
    const QString motivo =
        QString::fromUtf8(caso.motivo)
            .replace(QStringLiteral("%1"), QString::number(t.backoffice.VentasRecibidas()[0].IdPedido));
    CanceladaListada(t, id, QStringLiteral("venta ORD-101 (%1)").arg(motivo));
  }
}

// The header goes in doubt only while the sale is not cancelled: a sale
// cancelled between the run's list and its header is neither marked nor
// sent. Nor is any state written over a stage another hand changed since
// it was read (a manager's answer).
TEST(EnvioVentas, TheStateIsWrittenOnlyOverWhatWasRead) {
  TiendaEnvio t;
  const int id = t.ventas.Guardar(VentaFixture());
  t.conexion.Ejecutar("UPDATE IdsPedidos SET Pendiente = '1'");
  bd::Conexion otra = bd::Conexion::Abrir(t.carpeta.Archivo(QStringLiteral("envio.s3db")), "clave de prueba");
  // Read before the cancel, as the run reads it when the sale's pass starts.
  const EstadoEnvioVenta libre = LeerEstadoEnvio(otra, id);
  const auto enVuelo = [&] { return EscribirEstado(otra, libre, TrasEncabezadoEnVuelo(libre)); };
  EXPECT_TRUE(enVuelo());
  EXPECT_EQ(t.Valor("SELECT EnvioEnCurso FROM IdsPedidos"), QStringLiteral("1"));
  otra.Ejecutar("UPDATE IdsPedidos SET EnvioEnCurso = 0");
  otra.Ejecutar("UPDATE IdsPedidos SET IdEstatus = '3'");
  EXPECT_FALSE(enVuelo());
  EXPECT_EQ(t.Valor("SELECT EnvioEnCurso FROM IdsPedidos"), QStringLiteral("0"));
  otra.Ejecutar("UPDATE IdsPedidos SET IdEstatus = '2'");
  otra.Ejecutar(
      "INSERT INTO idsPedidosCancelados (IdPedido, NumeroOrden) SELECT ID, NumeroOrden FROM IdsPedidos");
  EXPECT_FALSE(enVuelo());
  EXPECT_EQ(t.Valor("SELECT EnvioEnCurso FROM IdsPedidos"), QStringLiteral("0"));

  otra.Ejecutar("DELETE FROM idsPedidosCancelados");
  const EstadoEnvioVenta leido = LeerEstadoEnvio(otra, id);
  otra.Ejecutar("UPDATE IdsPedidos SET EnvioEnCurso = 2, MotivoPorConfirmar = 'listada'");
  EXPECT_FALSE(EscribirEstado(otra, leido, TrasPendiente(TrasPosteo(leido, kPosteoEnCurso), false)));
  EXPECT_EQ(
      t.Valor("SELECT EnvioEnCurso || Pendiente || COALESCE(EstadoPosteo, 0) || MotivoPorConfirmar FROM "
              "IdsPedidos"),
      QStringLiteral("210listada"));
}

void NadaMasQueLeer(TiendaEnvio& t, const QStringList& escrituras = {P, D, L, T}) {
  for (const QString& op : t.Operaciones()) EXPECT_FALSE(escrituras.contains(op)) << op.toStdString();
}

// The first sale went whole and once, and every other request of the
// fake was a header it answered as a duplicate of it.
void SoloLaPrimeraEntera(TiendaEnvio& t, const QString& duplicado) {
  const auto recibidas = t.backoffice.VentasRecibidas();
  ASSERT_EQ(recibidas.size(), 1);
  EXPECT_EQ(recibidas[0].lineas.size(), 2);
  EXPECT_EQ(recibidas[0].pagos.size(), 2);
  for (const QString& d : t.backoffice.Duplicados()) EXPECT_EQ(d, duplicado);
  EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
}

// A store put back from a copy reuses its folios: its next sale, of the
// same goods paid the same way (or of others), is A121 again, which the
// back office holds. Whatever road the second sale's header takes, nothing
// of it goes to the first: a header never sent before is answered a
// duplicate of another sale; one whose answer was lost is read back, and
// the moment it carried tells the two apart; the run's download never links
// a sale whose header never went. It stays unsent, and a manager is told.
TEST(EnvioVentas, ARestoredStoresSaleIsNotTakenForTheOneTheBackOfficeHolds) {
  enum class Camino { Duplicada, RechazadaYDescarga, PerdidaYDuplicada, PerdidaYRechazada };
  VentaGuardada otrosBienes = VentaFixture(QStringLiteral("121"));
  otrosBienes.Lineas = {{104, 2, 9.5, 19, 19, 0}};
  otrosBienes.Pagos = {{QStringLiteral("Efectivo"), 20, 1}};
  const struct {
    const char* caso;
    Camino camino;
    VentaGuardada venta;
    int segundosDespues;  // its moment after the first sale's
  } casos[] = {
      {"the same goods, its first header a duplicate", Camino::Duplicada, VentaFixture(QStringLiteral("121")),
       754},
      {"other goods at the same moment, its first header a duplicate", Camino::Duplicada, otrosBienes, 0},
      {"its first header refused, the run's download meets the first", Camino::RechazadaYDescarga,
       VentaFixture(QStringLiteral("121")), 754},
      {"its header's answer lost, then a duplicate", Camino::PerdidaYDuplicada,
       VentaFixture(QStringLiteral("121")), 4354},
      {"its header's answer lost, then its resend refused", Camino::PerdidaYRechazada,
       VentaFixture(QStringLiteral("121")), 4354},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    // Register 1 belongs to the company: the sales download links its sales.
    t.conexion.Ejecutar("UPDATE idsInformacionVendedor SET IdEmpresa = 1");
    ASSERT_TRUE(t.GuardarCopia(QStringLiteral("copia.s3db")));
    const int primera = t.ventas.Guardar(VentaFixture(QStringLiteral("121")));
    t.Correr(kGenerada, primera);
    UnaVezEntera(t);
    const int idWeb = t.backoffice.VentasRecibidas()[0].IdPedido;

    ASSERT_TRUE(t.RestaurarCopia(QStringLiteral("copia.s3db")));
    VentaGuardada otra = caso.venta;
    otra.FechaTermino = otra.FechaTermino.addSecs(caso.segundosDespues);
    const int id = t.ventas.Guardar(otra);
    t.backoffice.Limpiar();

    const QString nombre =
        QStringLiteral(
            "venta ORD-121 (el back office tiene otra venta con la serie A y el folio 121 (id %1))")
            .arg(idWeb);
    switch (caso.camino) {
      case Camino::Duplicada:
        EXPECT_EQ(t.Correr(kGenerada, id).PorConfirmar, QStringList{nombre});
        break;
      case Camino::RechazadaYDescarga: {
        t.backoffice.Programar(H, Rechazo(1));
        t.Correr(kGenerada, id);
        CorridaEnvio descarga(t);
        ASSERT_TRUE(descarga.pasos.Pasos(false)[2].Ejecutar());
        break;
      }
      case Camino::PerdidaYDuplicada:
      case Camino::PerdidaYRechazada:
        t.backoffice.Programar(H, Modo(Guion::Modo::PierdeRespuesta, 1));
        t.Correr(kGenerada, id);
        PasaLaEspera(t);
        if (caso.camino == Camino::PerdidaYRechazada) t.backoffice.Programar(H, Rechazo());
        break;
    }
    for (int corrida = 0; corrida < 2; ++corrida) {
      CorridaEnvio c(t);
      const QString mensaje = sync::MensajeFinal(c.Ejecutar(), c.pasos);
      EXPECT_TRUE(mensaje.contains(nombre)) << mensaje.toStdString();
      NadaMasQueLeer(t);
      // Judged another sale's, its header is not sent again.
      if (corrida == 1) {
        EXPECT_TRUE(t.De(H).isEmpty());
      }
      t.backoffice.Limpiar();
    }
    SoloLaPrimeraEntera(t, QStringLiteral("AgregarPedidoIntegrado2: serie A folio 121 caja 1"));
    EXPECT_EQ(t.Valor(QStringLiteral("SELECT COALESCE(IDPedido, 0) || Enviado || Pendiente FROM IdsPedidos "
                                     "WHERE ID = %1")
                          .arg(id)),
              QStringLiteral("001"));
    EXPECT_TRUE(VentaEsperaEnvio(t.conexion, id));
    const auto lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Tipo, sync::TipoPorConfirmar::OtraVenta);
    EXPECT_EQ(lista[0].Descripcion, nombre);
    EXPECT_TRUE(t.LogExcepciones().contains(nombre.mid(QStringLiteral("venta ORD-121 (").size()).chopped(1)));
  }
}

// A header answered as a duplicate goes on only after a read shows the
// sale: one that cannot be made keeps the header in doubt from its first
// loss, that read counted, and sends nothing, and the next run (the wait
// over already) sends the header again at once and what the back office
// lacks, once; one that shows the back office cancelled it sends nothing and
// names what it lacks.
TEST(EnvioVentas, ADuplicateHeaderGoesOnOnlyOnceItsReadShowsThisSale) {
  const struct {
    const char* caso;
    Guion lectura;
    bool cancelada;
  } casos[] = {
      {"the read answers an error status", ErrorDeLectura(), false},
      {"the read faults", Modo(Guion::Modo::Falla), false},
      {"the back office cancelled it meanwhile", {}, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = VentaConEncabezadoPerdido(t);
    const int idWeb = t.backoffice.VentasRecibidas()[0].IdPedido;
    if (caso.cancelada) t.backoffice.CancelarVenta(idWeb);
    // The header sent again is answered a duplicate each time; nothing else
    // goes twice.
    const QStringList encabezadoDeNuevo{QStringLiteral("AgregarPedidoIntegrado2: serie A folio 101 caja 1")};
    PasaLaEspera(t);
    const QString estado =
        QStringLiteral(
            "SELECT RespuestaPerdidaDesde || '/' || COALESCE(LecturasFallidas, 0) FROM IdsPedidos WHERE "
            "ID = %1")
            .arg(id);
    const QString perdida = t.Valor(estado).section(u'/', 0, 0);
    ASSERT_FALSE(perdida.isEmpty());
    t.backoffice.Limpiar();
    t.backoffice.Programar(R, caso.lectura);
    t.Correr(kPendientes);
    EXPECT_EQ(t.De(H).size(), 1);
    EXPECT_EQ(t.De(R).size(), 1);
    NadaMasQueLeer(t);
    if (caso.cancelada) {
      CanceladaListada(
          t, id,
          QStringLiteral("venta ORD-101 (cancelada en el back office (id %1); no se le envió: pago "
                         "Efectivo, pago Tarjeta de crédito, línea del producto 101, línea del producto "
                         "103)")
              .arg(idWeb));
      EXPECT_EQ(
          t.Valor(
              QStringLiteral("SELECT IDPedido || '/' || IdEstatus FROM IdsPedidos WHERE ID = %1").arg(id)),
          QStringLiteral("%1/3").arg(idWeb));
      continue;
    }
    EXPECT_EQ(MotivoNoCancelable(t.conexion, id), kCancelacionEncabezadoEnDuda);
    EXPECT_EQ(t.Valor(estado), perdida + QStringLiteral("/1"));
    t.backoffice.Limpiar();
    t.Correr(kPendientes);
    EXPECT_EQ(t.De(H).size(), 1);
    UnaVezEntera(t, encabezadoDeNuevo);
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
  }
}

// The back office cancels a sale it has held since an earlier run: the
// next run learns it before sending anything more, whether the sale owed a
// payment, its lines or only its posting, and whether it learns it from its
// own read of the sale (the download's period an earlier week) or from the
// download of a run before. A sale owed nothing only stops waiting.
TEST(EnvioVentas, TheBackOfficesCancelIsLearnedBeforeAnythingMoreGoes) {
  const QString kPagos = QStringLiteral("pago Efectivo, pago Tarjeta de crédito");
  const struct {
    const char* caso;
    QString operacion;
    Guion guion;
    bool descargaAntes;  // a run's download saw the cancel first
    const char* debe;    // null: owed nothing, not listed
  } casos[] = {
      {"its payments refused", P, Rechazo(), false, "pago Efectivo, pago Tarjeta de crédito"},
      {"its payments refused, the download saw it", P, Rechazo(), true,
       "pago Efectivo, pago Tarjeta de crédito"},
      {"a line faulted", L, Modo(Guion::Modo::Falla, 1), false,
       "línea del producto 101, línea del producto 103"},
      {"only its discount refused", D, Rechazo(), false, nullptr},
      {"only its discount refused, the download saw it", D, Rechazo(), true, nullptr},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    t.backoffice.Programar(caso.operacion, caso.guion);
    t.Correr(kGenerada, id);
    const int idWeb = t.backoffice.VentasRecibidas()[0].IdPedido;
    const int pagos = int(t.backoffice.VentasRecibidas()[0].pagos.size());
    const int lineas = int(t.backoffice.VentasRecibidas()[0].lineas.size());
    t.backoffice.CancelarVenta(idWeb);
    t.backoffice.Limpiar();
    PasaLaEspera(t);
    if (caso.descargaAntes) {
      CorridaEnvio descarga(t);
      ASSERT_TRUE(descarga.pasos.Pasos(false)[2].Ejecutar());
    }
    for (int corrida = 0; corrida < 2; ++corrida) t.Correr(kPendientes);
    NadaMasQueLeer(t, {H, P, D, L, T});
    EXPECT_EQ(t.backoffice.VentasRecibidas()[0].pagos.size(), pagos);
    EXPECT_EQ(t.backoffice.VentasRecibidas()[0].lineas.size(), lineas);
    EXPECT_LE(t.De(R).size(), 1);
    EXPECT_EQ(t.Valor(QStringLiteral("SELECT IdEstatus FROM IdsPedidos WHERE ID = %1").arg(id)),
              QStringLiteral("3"));
    CanceladaListada(
        t, id,
        caso.debe ? QStringLiteral("venta ORD-101 (cancelada en el back office (id %1); no se le envió: %2)")
                        .arg(idWeb)
                        .arg(QString::fromUtf8(caso.debe))
                  : QString());
  }
}

// A sale whose header's answer was lost and that the back office cancelled:
// the run's download links it by its series and folio and stops it there,
// and no later run sends it anything.
TEST(EnvioVentas, ASaleLinkedBySeriesAndFolioThatTheBackOfficeCancelledGetsNothing) {
  TiendaEnvio t;
  // Register 1 belongs to the company: the sales download links its sales
  // (the fake shop holds its own A-101 of that register).
  t.conexion.Ejecutar("UPDATE idsInformacionVendedor SET IdEmpresa = 1");
  const int id = VentaConEncabezadoPerdido(t, QStringLiteral("301"));
  const int idWeb = t.backoffice.VentasRecibidas()[0].IdPedido;
  t.backoffice.CancelarVenta(idWeb);
  t.backoffice.Limpiar();
  {
    CorridaEnvio c(t);
    c.Ejecutar();
  }
  EXPECT_EQ(
      t.Valor(QStringLiteral("SELECT IDPedido || '/' || IdEstatus FROM IdsPedidos WHERE ID = %1").arg(id)),
      QStringLiteral("%1/3").arg(idWeb));
  PasaLaEspera(t);
  for (int corrida = 0; corrida < 2; ++corrida) {
    CorridaEnvio c(t);
    c.Ejecutar();
  }
  NadaMasQueLeer(t, {H, P, D, L, T});
  const auto lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 1);
  EXPECT_TRUE(lista[0].CanceladaEnBackoffice);
  EXPECT_TRUE(lista[0].Descripcion.startsWith(
      QStringLiteral("venta ORD-301 (cancelada en el back office (id %1); no se le envió: pago Efectivo")
          .arg(idWeb)))
      << lista[0].Descripcion.toStdString();
}

// The back office cancels a sale while a run is sending it: the run's
// download lists it for a manager and names what the run sent it.
TEST(EnvioVentas, ACancelTheRunsDownloadFindsNamesWhatTheRunSent) {
  TiendaEnvio t;
  const int id = t.ventas.Guardar(VentaFixture());
  t.backoffice.Programar(P, Rechazo());
  t.Correr(kGenerada, id);
  const int idWeb = t.backoffice.VentasRecibidas()[0].IdPedido;
  t.backoffice.Limpiar();
  Guion cancela;
  cancela.llamada = 2;
  cancela.trasAplicar = [&t, idWeb] { t.backoffice.CancelarVenta(idWeb); };
  t.backoffice.Programar(P, cancela);
  CorridaEnvio c(t);
  const QString mensaje = sync::MensajeFinal(c.Ejecutar(), c.pasos);
  const QString nombre = QStringLiteral(
                             "venta ORD-101 (cancelada en el back office (id %1); se le envió en esta "
                             "sincronización: pago Efectivo, pago Tarjeta de crédito, descuento)")
                             .arg(idWeb);
  CanceladaListada(t, id, nombre);
  EXPECT_TRUE(mensaje.contains(nombre)) << mensaje.toStdString();
  EXPECT_EQ(t.backoffice.VentasRecibidas()[0].pagos.size(), 2);
}

// An older version's mark on a payment the back office holds, under a sale
// with no mark of its own, and another payment of the same amount whose
// call fails unapplied: the read-back cannot tell which one it holds, so
// neither is taken as sent (the failed one would never go again).
TEST(EnvioVentas, AnOlderVersionsPaymentMarkKeepsItsDoubtInTheReadBack) {
  TiendaEnvio t;
  const int id = t.ventas.Guardar(VentaFixture());
  t.conexion.Ejecutar(
      "UPDATE idsMovtosVentas SET ImporteMovimiento = 80 WHERE TipoPago = 'Tarjeta de crédito'");
  Guion g = Rechazo();
  g.serie = {Guion::Modo::EstadoDistinto, Guion::Modo::PierdeRespuesta};
  t.backoffice.Programar(P, g);
  t.backoffice.Programar(R, Modo(Guion::Modo::Falla));
  t.Correr(kGenerada, id);
  const QString marcas = QStringLiteral(
                             "SELECT group_concat(COALESCE(EnvioEnCurso, 0) || COALESCE(EnviadoWeb, 0), ',') "
                             "FROM idsMovtosVentas WHERE IdVenta = %1 AND Referencia = 'PAGO'")
                             .arg(id);
  ASSERT_EQ(t.Valor(marcas), QStringLiteral("00,10"));
  t.conexion.Ejecutar("UPDATE IdsPedidos SET EnvioEnCurso = 0, RespuestaPerdidaDesde = NULL");
  t.backoffice.Limpiar();
  t.backoffice.Programar(P, Modo(Guion::Modo::Falla));
  t.Correr(kPendientes);
  EXPECT_EQ(t.backoffice.VentasRecibidas()[0].pagos.size(), 1);
  EXPECT_EQ(t.Valor(marcas), QStringLiteral("10,10"));
}

// An older version's payment in doubt under a sale with no mark of its
// own: a refused resend tells nothing of the first call, so the next run
// reads the sale back and the back office ends holding the payment once.
TEST(EnvioVentas, ARefusedResendOfAPaymentInDoubtKeepsItsDoubt) {
  TiendaEnvio t;
  const int id = t.ventas.Guardar(VentaFixture());
  t.backoffice.Programar(P, Modo(Guion::Modo::PierdeRespuesta, 1));
  t.backoffice.Programar(R, Modo(Guion::Modo::Falla));
  t.Correr(kGenerada, id);
  t.conexion.Ejecutar("UPDATE IdsPedidos SET EnvioEnCurso = 0, RespuestaPerdidaDesde = NULL");
  t.backoffice.Limpiar();
  t.backoffice.Programar(P, Rechazo());
  t.Correr(kPendientes);
  EXPECT_EQ(t.Valor(QStringLiteral("SELECT group_concat(COALESCE(EnvioEnCurso, 0), '') FROM idsMovtosVentas "
                                   "WHERE IdVenta = %1 AND Referencia = 'PAGO'")
                        .arg(id)),
            QStringLiteral("10"));
  t.backoffice.Programar(P, {});
  PasaLaEspera(t);
  for (int corrida = 0; corrida < 2; ++corrida) t.Correr(kPendientes);
  UnaVezEntera(t);
  EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
}

// A header whose answer was lost and that no read settles: every read of
// it answers an error status and the download's period is an earlier week.
// Whether its resend is answered a duplicate or refused, each run counts
// the read that failed, and the third lists the sale for a manager in words
// that say the back office does not answer; nothing else of it goes
// meanwhile. The manager's answer (it arrived, with its id), or a read that
// answers later, ends it whole and once.
TEST(EnvioVentas, AHeaderNoReadSettlesReachesAManager) {
  const QString kDescarga = QStringLiteral("ObtenerPedidosPorFechas");
  const struct {
    const char* caso;
    Guion reenvio;
    bool gerente;       // else a read answers after the listing
    bool llego = true;  // what the manager says
  } casos[] = {
      {"resent as a duplicate, a manager says it arrived", {}, true},
      {"resent as a duplicate, a manager says wrongly it did not arrive", {}, true, false},
      {"resent and refused, a manager says it arrived", Rechazo(), true},
      {"resent as a duplicate, a read answers later", {}, false},
      {"resent and refused, a read answers later", Rechazo(), false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = VentaConEncabezadoPerdido(t);
    const int idWeb = t.backoffice.VentasRecibidas()[0].IdPedido;
    const QString nombre = QStringLiteral(
        "venta ORD-101 (sin saber si llegó: encabezado; el back office no responde la consulta)");
    const QString fallidas =
        QStringLiteral("SELECT COALESCE(LecturasFallidas, 0) FROM IdsPedidos WHERE ID = %1").arg(id);
    for (int corrida = 1; corrida <= 3; ++corrida) {
      SCOPED_TRACE(corrida);
      PasaLaEspera(t);
      t.backoffice.Limpiar();
      t.backoffice.Programar(H, caso.reenvio);
      t.backoffice.Programar(R, ErrorDeLectura());
      t.backoffice.Programar(kDescarga, Modo(Guion::Modo::SoloEstado));
      CorridaEnvio c(t);
      const QString mensaje = sync::MensajeFinal(c.Ejecutar(), c.pasos);
      EXPECT_EQ(t.Valor(fallidas), QString::number(corrida));
      EXPECT_EQ(mensaje.contains(QStringLiteral("Por confirmar con el servidor: ") + nombre), corrida == 3)
          << mensaje.toStdString();
      NadaMasQueLeer(t);
      EXPECT_EQ(MotivoNoCancelable(t.conexion, id), kCancelacionEncabezadoEnDuda);
    }
    const auto lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Tipo, sync::TipoPorConfirmar::EncabezadoVenta);
    EXPECT_EQ(lista[0].Descripcion, nombre);
    EXPECT_TRUE(sync::PideIdBackoffice(lista[0].Tipo));

    t.backoffice.Limpiar();
    if (caso.gerente && !caso.llego) {
      EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], false, 0, QStringLiteral("gerente")));
    } else if (caso.gerente) {
      EXPECT_EQ(sync::IdBackofficeAjeno(t.conexion, lista[0], idWeb), QString());
      EXPECT_EQ(t.LlegoConId(lista[0], idWeb).fin, sync::RespuestaIdVenta::Fin::Tomada);
      EXPECT_EQ(t.LlegoConId(lista[0], idWeb).fin, sync::RespuestaIdVenta::Fin::YaNoEspera);
    } else {
      t.backoffice.Programar(H, caso.reenvio);
    }
    PasaLaEspera(t);
    for (int corrida = 0; corrida < 2; ++corrida) {
      CorridaEnvio c(t);
      EXPECT_EQ(sync::MensajeFinal(c.Ejecutar(), c.pasos), sync::kSincronizacionTerminada);
    }
    SoloLaPrimeraEntera(t, QStringLiteral("AgregarPedidoIntegrado2: serie A folio 101 caja 1"));
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
  }
}

// The back office keeps the sale's total rounded otherwise (130.01 for the
// 130.00 it was charged), its header's answer lost and the resend answered
// a duplicate or refused: the record that carries this sale's marks is this
// sale. It goes whole and once, and the run names the difference for a
// manager.
TEST(EnvioVentas, ASaleTheBackOfficeHoldsACentOffIsStillThisSale) {
  const struct {
    const char* caso;
    Guion reenvio;
  } casos[] = {
      {"resent as a duplicate", {}},
      {"resent and refused", Rechazo()},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = VentaConEncabezadoPerdido(t);
    t.backoffice.CambiarVentaRecibida(t.backoffice.VentasRecibidas()[0].IdPedido, QStringLiteral("Importe"),
                                      QStringLiteral("130.01"));
    PasaLaEspera(t);
    t.backoffice.Limpiar();
    t.backoffice.Programar(H, caso.reenvio);
    CorridaEnvio c(t);
    const QString mensaje = sync::MensajeFinal(c.Ejecutar(), c.pasos);
    EXPECT_TRUE(mensaje.contains(QStringLiteral(
        "En el back office con otro total (se enviaron como las tiene; revíselas con el gerente): venta "
        "ORD-101 (el back office la tiene con un total de 130.01; aquí se cobró 130.00)")))
        << mensaje.toStdString();
    EXPECT_FALSE(mensaje.contains(QStringLiteral("otra venta"))) << mensaje.toStdString();
    CorridaEnvio otra(t);
    otra.Ejecutar();
    SoloLaPrimeraEntera(t, QStringLiteral("AgregarPedidoIntegrado2: serie A folio 101 caja 1"));
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
  }
}

// The posting's answer lost to a kill, then the back office cancels the
// sale: its download writes the cancel. Whatever a manager then says of the
// posting, the sale is the back office's cancel, never named as cancelled
// here, the posting never goes again, and no later run logs it as unknown.
TEST(EnvioVentas, ABackOfficeCancelAfterAPostingLostToAKillIsTheBackOffices) {
  for (const bool llego : {true, false}) {
    SCOPED_TRACE(llego ? "the posting arrived" : "the posting did not arrive");
    std::signal(SIGPIPE, SIG_IGN);
    TiendaEnvio t;
    t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("1"));
    const int id = t.ventas.Guardar(VentaFixture());
    ASSERT_TRUE(MatarTrasAplicar(t, T, 1, id));
    const int idWeb = t.backoffice.VentasRecibidas()[0].IdPedido;
    t.backoffice.CancelarVenta(idWeb);
    t.backoffice.Limpiar();
    {
      CorridaEnvio c(t);
      c.Ejecutar();
    }
    EXPECT_EQ(t.Valor(QStringLiteral("SELECT IdEstatus FROM IdsPedidos WHERE ID = %1").arg(id)),
              QStringLiteral("3"));
    auto lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Tipo, sync::TipoPorConfirmar::Posteo);
    EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], llego, 0, QStringLiteral("gerente")));
    const QString antes = t.LogExcepciones();
    for (int corrida = 0; corrida < 2; ++corrida) {
      CorridaEnvio c(t);
      const QString mensaje = sync::MensajeFinal(c.Ejecutar(), c.pasos);
      EXPECT_FALSE(mensaje.contains(QStringLiteral("cancelada en la terminal"))) << mensaje.toStdString();
    }
    for (const auto& p : sync::ObtenerPorConfirmar(t.conexion))
      EXPECT_FALSE(p.Descripcion.contains(QStringLiteral("cancelada en la terminal")))
          << p.Descripcion.toStdString();
    const QString log = t.LogExcepciones().mid(antes.size());
    EXPECT_FALSE(log.contains(QStringLiteral("cancelada en la terminal"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("No se pudo saber qué tiene el back office")))
        << log.toStdString();
    NadaMasQueLeer(t, {H, P, D, L, T});
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
  }
}

using Forma = BackofficeFalso::FormaTermino;
const Forma kFormas[] = {Forma::ComoLlega,      Forma::UtcConFraccion, Forma::HoraLocal, Forma::AlMinuto,
                         Forma::SegundoDespues, Forma::Ausente,        Forma::Minimo};

// A header's answer is lost, and the back office keeps its FechaHoraTermino
// in a form of its own. The header sent again is answered a duplicate and
// the sale read back: the same instant however written goes on whole and
// once; a moment that cannot tell, with the header alone there, goes to a
// manager (its header not sent again), whose "llegó" with the id ends it
// whole and once, and so does the read after a refused resend; a read
// without the record the duplicate named tells nothing, and after three
// runs a manager answers.
TEST(EnvioVentas, EveryMomentTheBackOfficeWritesBackEndsWholeAndOnceOrWithAManager) {
  enum class Fin { Entera, Indistinta, SinRegistro };
  const struct {
    const char* caso;
    Forma forma;
    Fin fin;
    bool rechazado = false;  // the header sent again is refused, not answered a duplicate
  } casos[] = {
      {"as it came, with its offset", Forma::ComoLlega, Fin::Entera},
      {"its resend refused, the back office's wall time", Forma::HoraLocal, Fin::Indistinta, true},
      {"in UTC with a fraction", Forma::UtcConFraccion, Fin::Entera},
      {"the wall time of a back office six hours behind", Forma::HoraLocal, Fin::Indistinta},
      {"rounded to the minute", Forma::AlMinuto, Fin::Indistinta},
      {"one second later", Forma::SegundoDespues, Fin::Indistinta},
      {"left out", Forma::Ausente, Fin::Indistinta},
      {"the empty date-time", Forma::Minimo, Fin::Indistinta},
      {"a read without the record the duplicate named", Forma::ComoLlega, Fin::SinRegistro},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    t.backoffice.GuardarTerminoComo(caso.forma);
    const int id = VentaConEncabezadoPerdido(t);
    const int idWeb = t.backoffice.VentasRecibidas()[0].IdPedido;
    for (int corrida = 1; corrida <= (caso.fin == Fin::SinRegistro ? 3 : 1); ++corrida) {
      SCOPED_TRACE(corrida);
      PasaLaEspera(t);
      t.backoffice.Limpiar();
      if (caso.fin == Fin::SinRegistro) t.backoffice.Programar(R, Modo(Guion::Modo::SoloEstado));
      if (caso.rechazado) t.backoffice.Programar(H, Rechazo());
      t.Correr(kPendientes);
      EXPECT_EQ(t.De(H).size(), 1);
      if (caso.fin != Fin::Entera) NadaMasQueLeer(t);
    }
    if (caso.fin == Fin::Entera) {
      UnaVezEntera(t);
      EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
      EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
      continue;
    }
    const auto lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    if (caso.fin == Fin::Indistinta) {
      const QString nombre =
          QStringLiteral(
              "venta ORD-101 (el back office tiene una venta con la serie A y el folio 101 "
              "(id %1) que no se distingue de esta)")
              .arg(idWeb);
      EXPECT_EQ(lista[0].Tipo, sync::TipoPorConfirmar::VentaIndistinta);
      EXPECT_EQ(lista[0].Descripcion, nombre);
      // Listed, nothing of it goes, its header neither.
      t.backoffice.Limpiar();
      PasaLaEspera(t);
      EXPECT_EQ(t.Correr(kPendientes).PorConfirmar, QStringList{nombre});
      EXPECT_TRUE(t.Operaciones().isEmpty()) << t.Operaciones().join(u' ').toStdString();
    } else {
      EXPECT_EQ(lista[0].Tipo, sync::TipoPorConfirmar::EncabezadoVenta);
    }
    ASSERT_TRUE(sync::PideIdBackoffice(lista[0].Tipo));
    t.backoffice.Limpiar();
    ASSERT_EQ(t.LlegoConId(lista[0], idWeb).fin, sync::RespuestaIdVenta::Fin::Tomada);
    t.backoffice.Limpiar();
    for (int corrida = 0; corrida < 2; ++corrida) t.Correr(kPendientes);
    if (caso.fin == Fin::Indistinta)
      UnaVezEntera(t);
    else
      SoloLaPrimeraEntera(t, QStringLiteral("AgregarPedidoIntegrado2: serie A folio 101 caja 1"));
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
  }
}

// A sale the back office holds since an earlier run, owed its payments, is
// cancelled there: the status read before anything more goes finds the
// cancel under the sale's own id, whatever form its moment comes back in,
// and nothing more goes.
TEST(EnvioVentas, ABackOfficeCancelOfALinkedSaleStopsItWhateverFormItsMomentComesBackIn) {
  for (const Forma forma : kFormas) {
    SCOPED_TRACE(int(forma));
    TiendaEnvio t;
    t.backoffice.GuardarTerminoComo(forma);
    const int id = t.ventas.Guardar(VentaFixture());
    t.backoffice.Programar(P, Rechazo());
    t.Correr(kGenerada, id);
    ASSERT_EQ(t.backoffice.VentasRecibidas().size(), 1);
    EXPECT_TRUE(t.backoffice.VentasRecibidas()[0].pagos.isEmpty());
    const int idWeb = t.backoffice.VentasRecibidas()[0].IdPedido;
    t.backoffice.CancelarVenta(idWeb);
    t.backoffice.Limpiar();
    t.Correr(kPendientes);
    NadaMasQueLeer(t, {H, P, D, L, T});
    CanceladaListada(
        t, id,
        QStringLiteral("venta ORD-101 (cancelada en el back office (id %1); no se le envió: pago "
                       "Efectivo, pago Tarjeta de crédito)")
            .arg(idWeb));
  }
}

// A store copied before its sale went, whose copy sends that very sale
// again (its moment, lines and payments): the record is that sale, linked,
// and nothing of it goes twice, whether the back office writes the moment
// back as it came or in its own zone.
TEST(EnvioVentas, AStoreCopiedBeforeItsSaleWentSendsThatSaleAgainAndItIsLinkedOnce) {
  for (const Forma forma : {Forma::ComoLlega, Forma::HoraLocal}) {
    SCOPED_TRACE(int(forma));
    TiendaEnvio t;
    t.backoffice.GuardarTerminoComo(forma);
    const int id = t.ventas.Guardar(VentaFixture(QStringLiteral("121")));
    ASSERT_TRUE(t.GuardarCopia(QStringLiteral("copia.s3db")));
    t.Correr(kGenerada, id);
    UnaVezEntera(t);
    const int idWeb = t.backoffice.VentasRecibidas()[0].IdPedido;

    ASSERT_TRUE(t.RestaurarCopia(QStringLiteral("copia.s3db")));
    t.backoffice.Limpiar();
    EXPECT_TRUE(t.Correr(kAPosDemanda).Correcto);
    t.backoffice.Limpiar();
    EXPECT_TRUE(t.Correr(kAPosDemanda).Correcto);
    EXPECT_TRUE(t.Operaciones().isEmpty());
    UnaVezEntera(t, {QStringLiteral("AgregarPedidoIntegrado2: serie A folio 121 caja 1")});
    EXPECT_EQ(
        t.Valor(QStringLiteral("SELECT IDPedido || '/' || Enviado FROM IdsPedidos WHERE ID = %1").arg(id)),
        QStringLiteral("%1/1").arg(idWeb));
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
  }
}

// A store copied before its sale went, the first store sending it whole
// with its posting, and the copy's header answer lost: whatever road links
// the copy's sale to that record (its resend answered a duplicate, its
// resend refused and the sale read back, the sales download by its marks, a
// manager's checked id), the record is read before anything more of the
// sale goes. Its lines and payments there are marked gone, not sent again,
// and its posting goes to a manager, "Llegó" ending it. A read that cannot
// be made at that point sends nothing and names the sale; the next run
// ends it the same way.
TEST(EnvioVentas, ACopiedStoresSaleLinkedByAnyRoadSendsNothingItsRecordHolds) {
  enum class Camino { Duplicada, ReenvioRechazado, Descarga, Gerente };
  const struct {
    const char* caso;
    Camino camino;
    bool lecturaFalla;  // the first read after the link cannot be made
  } casos[] = {
      {"its resend answered a duplicate", Camino::Duplicada, false},
      {"its resend refused, then read back", Camino::ReenvioRechazado, false},
      {"the sales download by its marks", Camino::Descarga, false},
      {"the sales download, then a read that fails", Camino::Descarga, true},
      {"a manager's id", Camino::Gerente, false},
      {"a manager's id, then a read that fails", Camino::Gerente, true},
  };
  const QString posteo = QStringLiteral("posteo contable de la venta ORD-121");
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    t.conexion.Ejecutar("UPDATE idsInformacionVendedor SET IdEmpresa = 1");
    t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("1"));
    const int id = t.ventas.Guardar(VentaFixture(QStringLiteral("121")));
    ASSERT_TRUE(t.GuardarCopia(QStringLiteral("copia.s3db")));
    t.Correr(kGenerada, id);
    UnaVezEntera(t);
    ASSERT_EQ(t.backoffice.VentasRecibidas()[0].enviosContabilidad, 1);
    const int idWeb = t.backoffice.VentasRecibidas()[0].IdPedido;

    ASSERT_TRUE(t.RestaurarCopia(QStringLiteral("copia.s3db")));
    t.backoffice.Limpiar();
    t.backoffice.Programar(H, Modo(Guion::Modo::PierdeRespuesta, 1));
    t.Correr(kAPosDemanda);
    ASSERT_EQ(t.Valor(QStringLiteral("SELECT COALESCE(IDPedido, 0) FROM IdsPedidos WHERE ID = %1").arg(id)),
              QStringLiteral("0"));
    t.backoffice.Limpiar();
    switch (caso.camino) {
      case Camino::Duplicada:
        PasaLaEspera(t);
        break;
      case Camino::ReenvioRechazado:
        PasaLaEspera(t);
        t.backoffice.Programar(H, Rechazo());
        break;
      case Camino::Descarga: {
        CorridaEnvio descarga(t);
        ASSERT_TRUE(descarga.pasos.Pasos(false)[2].Ejecutar());
        ASSERT_EQ(
            t.Valor(QStringLiteral("SELECT COALESCE(IDPedido, 0) FROM IdsPedidos WHERE ID = %1").arg(id)),
            QString::number(idWeb));
        break;
      }
      case Camino::Gerente: {
        for (int corrida = 0; corrida < 3; ++corrida) {
          PasaLaEspera(t);
          t.backoffice.Limpiar();
          t.backoffice.Programar(R, ErrorDeLectura());
          t.Correr(kPendientes);
        }
        t.backoffice.Limpiar();
        const auto lista = sync::ObtenerPorConfirmar(t.conexion);
        ASSERT_EQ(lista.size(), 1);
        const sync::RespuestaIdVenta r = t.LlegoConId(lista[0], idWeb);
        ASSERT_EQ(r.fin, sync::RespuestaIdVenta::Fin::Tomada) << r.Mensaje.toStdString();
        break;
      }
    }
    if (caso.lecturaFalla) {
      t.backoffice.Programar(R, ErrorDeLectura());
      const sync::ResultadoEnvio r = t.Correr(kPendientes);
      EXPECT_EQ(r.SinEnviar, QStringList{QStringLiteral("venta ORD-121")});
      EXPECT_TRUE(t.LogExcepciones().contains(
          QStringLiteral("No se pudo leer del back office lo que ya tiene la venta con Folio = \"ORD-121\" "
                         "(id %1)")
              .arg(idWeb)));
      NadaMasQueLeer(t);
      EXPECT_TRUE(VentaEsperaEnvio(t.conexion, id));
      t.backoffice.Limpiar();
    }
    for (int corrida = 0; corrida < 2; ++corrida) {
      SCOPED_TRACE(corrida);
      sync::ResultadoEnvio r = t.Correr(kPendientes);
      r.Sumar(t.Correr(kAPosDemanda));
      EXPECT_EQ(r.PorConfirmar, QStringList{posteo});
      // The discount goes on every pass while the sale is unfinished.
      NadaMasQueLeer(t, {P, L, T});
      t.backoffice.Limpiar();
    }
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    const auto lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Tipo, sync::TipoPorConfirmar::Posteo);
    ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], true, 0, QStringLiteral("ana")));
    t.Correr(kPendientes);
    t.Correr(kAPosDemanda);
    NadaMasQueLeer(t, {P, L, T});
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
    const auto recibidas = t.backoffice.VentasRecibidas();
    ASSERT_EQ(recibidas.size(), 1);
    EXPECT_EQ(recibidas[0].lineas.size(), 2);
    EXPECT_EQ(recibidas[0].pagos.size(), 2);
    EXPECT_EQ(recibidas[0].enviosContabilidad, 1);
    EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
    for (const QString& d : t.backoffice.Duplicados())
      EXPECT_EQ(d, QStringLiteral("AgregarPedidoIntegrado2: serie A folio 121 caja 1"));
  }
}

// The same copied store against a back office that keeps the moment
// rounded or not at all: its pieces could as well be a restored store's
// other sale of the same goods, so nothing is linked or sent into that
// record and the header does not go again; a manager notes that it stays
// here, and nothing of it waits any more.
TEST(EnvioVentas, ACopiedStoresSaleUnderAMomentThatCannotTellIsNotTakenForTheRecord) {
  for (const Forma forma : {Forma::AlMinuto, Forma::Ausente}) {
    SCOPED_TRACE(int(forma));
    TiendaEnvio t;
    t.backoffice.GuardarTerminoComo(forma);
    VentaGuardada venta = VentaFixture(QStringLiteral("121"));
    venta.FechaTermino = venta.FechaTermino.addSecs(17);  // not on a whole minute
    const int id = t.ventas.Guardar(venta);
    ASSERT_TRUE(t.GuardarCopia(QStringLiteral("copia.s3db")));
    t.Correr(kGenerada, id);
    UnaVezEntera(t);

    ASSERT_TRUE(t.RestaurarCopia(QStringLiteral("copia.s3db")));
    t.backoffice.Limpiar();
    EXPECT_FALSE(t.Correr(kAPosDemanda).Correcto);
    t.backoffice.Limpiar();
    t.Correr(kPendientes);
    t.Correr(kAPosDemanda);
    EXPECT_TRUE(t.De(QStringLiteral("AgregarPedidoIntegrado2")).isEmpty());
    EXPECT_EQ(t.Valor(QStringLiteral("SELECT IFNULL(IDPedido, 0) FROM IdsPedidos WHERE ID = %1").arg(id)),
              QStringLiteral("0"));
    auto lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Tipo, sync::TipoPorConfirmar::OtraVenta);
    ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], false, 0, QStringLiteral("ana")));
    t.Correr(kPendientes);
    t.Correr(kAPosDemanda);
    UnaVezEntera(t, {QStringLiteral("AgregarPedidoIntegrado2: serie A folio 121 caja 1")});
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
  }
}

// A link the store cannot write (the sale's back-office id, a line's) is
// logged in the words support searches for: the routine that writes it and
// the sender that called it, then the store's message.
TEST(EnvioVentas, ALinkTheStoreCannotWriteIsLoggedUnderItsRoutine) {
  const struct {
    const char* caso;
    const char* disparador;
    const char* registro;
  } casos[] = {
      {"the sale's back-office id",
       "CREATE TRIGGER falla BEFORE UPDATE OF IDPedido ON IdsPedidos BEGIN SELECT RAISE(ABORT, 'sin "
       "espacio'); END",
       "Ocurrió un error al actualizar el IdWeb: {web} de la venta: ORD-101. "
       "LNPedidos.MarcarPedidoComoEnviado, "
       "EnviarVentaGenerada"},
      {"a line's back-office id",
       "CREATE TRIGGER falla BEFORE UPDATE OF IDPEdidoDetalle ON IdsPedidosDetalle BEGIN SELECT "
       "RAISE(ABORT, 'sin espacio'); END",
       "Error al marcar el Detalle como enviado: Venta: ORD-101 IdDetalle: {linea}. "
       "LNPedidosDetalle.MarcarDetalleComoEnviado, EnviarVentaGenerada"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    t.conexion.Ejecutar(caso.disparador);
    t.Correr(kGenerada, id);
    ASSERT_EQ(t.backoffice.VentasRecibidas().size(), 1);
    const QString linea = t.Valor(
        QStringLiteral("SELECT MIN(ID) FROM IdsPedidosDetalle WHERE IDPEd = %1 AND COALESCE(Baja, 0) = 0")
            .arg(id));
    const QString registro =
        QString::fromUtf8(caso.registro)
            .replace(QStringLiteral("{web}"), QString::number(t.backoffice.VentasRecibidas()[0].IdPedido))
            .replace(QStringLiteral("{linea}"), linea);
    const QString log = t.LogExcepciones();
    const qsizetype en = log.indexOf(registro);
    ASSERT_GE(en, 0) << log.toStdString();
    // The store's message follows the sender's name directly.
    EXPECT_TRUE(log.mid(en + registro.size()).contains(QStringLiteral("sin espacio"))) << log.toStdString();
    EXPECT_TRUE(VentaEsperaEnvio(t.conexion, id));
  }
}

// The fixture sale A121 listed without its id: its header applied and its
// answer lost, then read back where nothing tells the back office's record
// from it (its moment written back as a wall time six hours behind, no
// offset), or never read at all for three runs.
int VentaListadaSinId(TiendaEnvio& t, bool indistinta) {
  if (indistinta) t.backoffice.GuardarTerminoComo(Forma::HoraLocal);
  const int id = VentaConEncabezadoPerdido(t, QStringLiteral("121"));
  for (int corrida = 0; corrida < (indistinta ? 1 : 3); ++corrida) {
    PasaLaEspera(t);
    t.backoffice.Limpiar();
    if (!indistinta) t.backoffice.Programar(R, ErrorDeLectura());
    t.Correr(kPendientes);
  }
  t.backoffice.Limpiar();
  return id;
}

// The sale's own record, cancelled by the back office, typed on either
// listing: it is the sale's, taken; the next run reads it before anything
// goes, sends nothing into it and lists the sale as cancelled there, and
// the manager's answer on that ends it.
TEST(EnvioVentas, AManagersIdOfTheSalesOwnCancelledRecordEndsItAsCancelled) {
  for (const bool indistinta : {true, false}) {
    SCOPED_TRACE(indistinta);
    TiendaEnvio t;
    const int id = VentaListadaSinId(t, indistinta);
    const int idWeb = t.backoffice.VentasRecibidas().value(0).IdPedido;
    t.backoffice.CancelarVenta(idWeb);
    const auto lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    ASSERT_EQ(t.LlegoConId(lista[0], idWeb).fin, sync::RespuestaIdVenta::Fin::Tomada);
    t.backoffice.Limpiar();
    const sync::ResultadoEnvio r = t.Correr(kPendientes);
    ASSERT_EQ(r.PorConfirmar.size(), 1);
    EXPECT_TRUE(r.PorConfirmar[0].startsWith(
        QStringLiteral("venta ORD-121 (cancelada en el back office (id %1)").arg(idWeb)))
        << r.PorConfirmar[0].toStdString();
    NadaMasQueLeer(t);
    const auto cancelada = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(cancelada.size(), 1);
    EXPECT_EQ(cancelada[0].Tipo, sync::TipoPorConfirmar::VentaCancelada);
    ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, cancelada[0], false, 0, QStringLiteral("gerente")));
    t.backoffice.Limpiar();
    t.Correr(kPendientes);
    t.Correr(kAPosDemanda);
    NadaMasQueLeer(t, {H, P, D, L, T});
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    ASSERT_EQ(t.backoffice.VentasRecibidas().size(), 1);
    EXPECT_TRUE(t.backoffice.VentasRecibidas()[0].pagos.isEmpty());
    EXPECT_TRUE(t.backoffice.VentasRecibidas()[0].lineas.isEmpty());
  }
}

// A store where an earlier version took a manager's "Llegó" on trust: the
// sale A121, its header applied under 5001 and its answer lost, is linked to
// an id that is not its record (another sale's, or one no sale holds). The
// run reads that record before anything of the sale goes, sends nothing
// into it, and lists the sale; either answer ends the listing for good: the
// link is dropped, the header goes again after its wait, is answered a
// duplicate of 5001 and read back, and the sale goes whole into its own
// record, once. Lines an earlier version sent under that link while no
// payment went are dropped with it, and go again into the sale's own.
TEST(EnvioVentas, ASaleLinkedOnTrustToAnotherRecordIsListedOnceAndEitherAnswerEndsIt) {
  const struct {
    const char* caso;
    int id;
    bool llego;
    bool lineasEnviadas;  // its lines marked sent under the link, no payment
  } casos[] = {
      {"another sale's id, no llegó", 4411, false, false},
      {"an id no sale holds, no llegó", 987654, false, false},
      {"an id no sale holds, llegó", 987654, true, false},
      {"another sale's id, its lines sent there, no llegó", 4411, false, true},
      {"an id no sale holds, its lines sent there, llegó", 987654, true, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = VentaListadaSinId(t, false);
    const int idWeb = t.backoffice.VentasRecibidas().value(0).IdPedido;
    ASSERT_TRUE(ResolverEncabezadoEnDuda(t.conexion, id, true, caso.id));
    if (caso.lineasEnviadas)
      t.conexion.Ejecutar(
          QStringLiteral(
              "UPDATE IdsPedidosDetalle SET EnviadoWeb = 1, IDPEdidoDetalle = 7000 + ID WHERE IDPEd = %1 AND "
              "COALESCE(Baja, 0) = 0")
              .arg(id)
              .toUtf8());
    t.backoffice.Limpiar();

    const QString nombre =
        QStringLiteral(
            "venta ORD-121 (el back office no tiene el id %1 con la serie A y el folio 121 de esta "
            "venta)")
            .arg(caso.id);
    for (int corrida = 0; corrida < 2; ++corrida) {
      SCOPED_TRACE(corrida);
      EXPECT_EQ(t.Correr(kPendientes).PorConfirmar, QStringList{nombre});
      NadaMasQueLeer(t);
      t.backoffice.Limpiar();
    }
    const auto lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Descripcion, nombre);
    ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], caso.llego, 0, QStringLiteral("gerente")));
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
    PasaLaEspera(t);
    for (int corrida = 0; corrida < 2; ++corrida) {
      CorridaEnvio c(t);
      EXPECT_EQ(sync::MensajeFinal(c.Ejecutar(), c.pasos), sync::kSincronizacionTerminada);
    }
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    EXPECT_EQ(t.Valor(QStringLiteral("SELECT IDPedido FROM IdsPedidos WHERE ID = %1").arg(id)),
              QString::number(idWeb));
    const auto recibidas = t.backoffice.VentasRecibidas();
    ASSERT_EQ(recibidas.size(), 1);
    EXPECT_EQ(recibidas[0].lineas.size(), 2);
    EXPECT_EQ(recibidas[0].pagos.size(), 2);
    for (const QString& d : t.backoffice.Duplicados())
      EXPECT_EQ(d, QStringLiteral("AgregarPedidoIntegrado2: serie A folio 121 caja 1"));
    EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
  }
}

// The same listing left by an older version after something of the sale
// went under that link: neither answer drops it, for what went there cannot
// be taken back; the listing ends and the sale goes on from its link.
TEST(EnvioVentas, AManagersAnswerKeepsALinkSomethingOfTheSaleWentUnder) {
  const struct {
    const char* caso;
    const char* marca;  // %1: the sale's local id
    bool llego;
  } casos[] = {
      {"a payment sent under it",
       "UPDATE idsMovtosVentas SET EnviadoWeb = 1 WHERE IdMovtoVenta = (SELECT MIN(IdMovtoVenta) FROM "
       "idsMovtosVentas WHERE IdVenta = %1 AND Referencia = 'PAGO')",
       false},
      {"its posting in flight", "UPDATE IdsPedidos SET EstadoPosteo = 2 WHERE ID = %1", true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = VentaListadaSinId(t, false);
    ASSERT_TRUE(ResolverEncabezadoEnDuda(t.conexion, id, true, 4411));
    t.Correr(kPendientes);
    t.conexion.Ejecutar(QString::fromLatin1(caso.marca).arg(id).toUtf8());
    bool respondida = false;
    for (const sync::TPorConfirmar& p : sync::ObtenerPorConfirmar(t.conexion))
      if (p.Tipo == sync::TipoPorConfirmar::Venta) {
        ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, p, caso.llego, 0, QStringLiteral("ana")));
        respondida = true;
      }
    ASSERT_TRUE(respondida);
    EXPECT_EQ(t.Valor(QStringLiteral("SELECT COALESCE(IDPedido, 0) || '/' || EnvioEnCurso FROM IdsPedidos "
                                     "WHERE ID = %1")
                          .arg(id)),
              QStringLiteral("4411/0"));
    for (const sync::TPorConfirmar& p : sync::ObtenerPorConfirmar(t.conexion))
      EXPECT_NE(p.Tipo, sync::TipoPorConfirmar::Venta) << p.Descripcion.toStdString();
  }
}

// A manager's "Llegó" links a sale only to the record that is that sale.
// On either listing, another back-office sale's id (A101), an id no sale
// holds, the id of another sale of this terminal, another sale's record
// under this one's series and folio, and its own id while the reads fail
// each leave the listing as it was, and the runs after it send nothing of
// the sale anywhere. Then its own id ends it whole and once, or "No llegó"
// ends it for good: it never comes back.
TEST(EnvioVentas, AManagersIdLinksASaleOnlyToTheRecordThatIsThatSale) {
  using Fin = sync::RespuestaIdVenta::Fin;
  const struct {
    const char* caso;
    int id;  // typed; 0: the id of the sale's own record
    bool lecturasFallan;
    Fin fin;
    QString mensaje;  // "{web}": the sale's own record's id; a prefix
    bool llegoAlFinal;
  } respuestas[] = {
      {"another sale's id", 4411, false, Fin::Rechazada,
       QStringLiteral("El id 4411 es de la venta A101 en el back office."), false},
      {"an id no sale holds", 987654, false, Fin::Rechazada,
       QStringLiteral(
           "El back office no tiene una venta con el id 987654 (ni con la serie y el folio de esta "
           "venta, ni entre las ventas de sus fechas)."),
       false},
      {"the id of another sale of this terminal", 9999, false, Fin::Rechazada,
       QStringLiteral("El id 9999 ya es de la venta ORD-102 en esta terminal."), true},
      {"another sale's record under its series and folio", 5555, false, Fin::Rechazada,
       QStringLiteral("El id 5555 es de otra venta A121 en el back office: su momento no es el de esta."),
       true},
      {"its own id while the reads fail", 0, true, Fin::SinComprobar,
       QStringLiteral("No se pudo comprobar el id {web} en el back office (el back office no responde la "
                      "consulta): la venta queda pendiente como estaba."),
       true},
      {"its own id", 0, false, Fin::Tomada, {}, true},
  };
  for (const bool indistinta : {true, false}) {
    for (const auto& respuesta : respuestas) {
      SCOPED_TRACE(std::string(indistinta ? "no se distingue: " : "no responde: ") + respuesta.caso);
      TiendaEnvio t;
      const int id = VentaListadaSinId(t, indistinta);
      const int idWeb = t.backoffice.VentasRecibidas().value(0).IdPedido;
      const int otra = t.ventas.Guardar(VentaFixture(QStringLiteral("102")));
      for (const char* sql :
           {"UPDATE IdsPedidos SET IDPedido = 9999, Enviado = 1, Pendiente = '0' WHERE ID = %1",
            "UPDATE IdsPedidosDetalle SET EnviadoWeb = 1 WHERE IDPEd = %1",
            "UPDATE idsMovtosVentas SET EnviadoWeb = 1 WHERE IdVenta = %1"})
        t.conexion.Ejecutar(QString::fromLatin1(sql).arg(otra).toUtf8());
      if (respuesta.id == 5555)
        t.RegistroEnBackoffice(5555, QStringLiteral("121"), QStringLiteral("2024-02-20T13:17:41"));
      const auto lista = sync::ObtenerPorConfirmar(t.conexion);
      ASSERT_EQ(lista.size(), 1);
      ASSERT_EQ(lista[0].Tipo, indistinta ? sync::TipoPorConfirmar::VentaIndistinta
                                          : sync::TipoPorConfirmar::EncabezadoVenta);
      const QString marcas =
          QStringLiteral(
              "SELECT COALESCE(IDPedido, 0) || '/' || Enviado || '/' || Pendiente || '/' || "
              "EnvioEnCurso || '/' || COALESCE(MotivoPorConfirmar, '') FROM IdsPedidos WHERE "
              "ID = %1")
              .arg(id);
      const QString antes = t.Valor(marcas);
      // What the listing waits on, as every run reads it: the reads that
      // never worked, or the record nothing tells apart.
      const auto esperar = [&] {
        if (!indistinta) t.backoffice.Programar(R, ErrorDeLectura());
      };

      if (respuesta.lecturasFallan) t.backoffice.Programar(R, ErrorDeLectura());
      const sync::RespuestaIdVenta r = t.LlegoConId(lista[0], respuesta.id > 0 ? respuesta.id : idWeb);
      EXPECT_EQ(r.fin, respuesta.fin);
      const QString mensaje =
          QString(respuesta.mensaje).replace(QStringLiteral("{web}"), QString::number(idWeb));
      EXPECT_TRUE(r.Mensaje.startsWith(mensaje)) << r.Mensaje.toStdString();
      t.backoffice.Limpiar();
      if (r.fin != Fin::Tomada) {
        EXPECT_EQ(t.Valor(marcas), antes);
        EXPECT_EQ(sync::ObtenerPorConfirmar(t.conexion).value(0).Descripcion, lista[0].Descripcion);
        for (int corrida = 0; corrida < 2; ++corrida) {
          esperar();
          EXPECT_EQ(t.Correr(kPendientes).PorConfirmar, QStringList{lista[0].Descripcion});
        }
        NadaMasQueLeer(t);
        ASSERT_EQ(t.backoffice.VentasRecibidas().size(), 1);
        EXPECT_TRUE(t.backoffice.VentasRecibidas()[0].lineas.isEmpty());
        EXPECT_TRUE(t.backoffice.VentasRecibidas()[0].pagos.isEmpty());
        EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
        EXPECT_EQ(t.Valor(marcas), antes);
        t.backoffice.Limpiar();
        if (respuesta.llegoAlFinal) {
          ASSERT_EQ(t.LlegoConId(lista[0], idWeb).fin, Fin::Tomada);
        } else {
          ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], false, 0, QStringLiteral("gerente")));
        }
      }
      // The same id typed again: it no longer waits.
      if (respuesta.llegoAlFinal) {
        EXPECT_EQ(t.LlegoConId(lista[0], idWeb).fin, Fin::YaNoEspera);
      }
      PasaLaEspera(t);
      for (int corrida = 0; corrida < 2; ++corrida) {
        CorridaEnvio c(t);
        EXPECT_EQ(sync::MensajeFinal(c.Ejecutar(), c.pasos), sync::kSincronizacionTerminada);
      }
      EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
      EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
      const auto recibidas = t.backoffice.VentasRecibidas();
      ASSERT_EQ(recibidas.size(), 1);
      // Noted here, nothing of it went; otherwise it went whole, to its own record, once.
      const bool anotada = indistinta && !respuesta.llegoAlFinal;
      EXPECT_EQ(recibidas[0].lineas.size(), anotada ? 0 : 2);
      EXPECT_EQ(recibidas[0].pagos.size(), anotada ? 0 : 2);
      for (const QString& d : t.backoffice.Duplicados())
        EXPECT_EQ(d, QStringLiteral("AgregarPedidoIntegrado2: serie A folio 121 caja 1"));
      EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
    }
  }
}

}  // namespace
}  // namespace zarvo::pruebas
