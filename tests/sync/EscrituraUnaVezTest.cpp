#include <gtest/gtest.h>

#include <iterator>
#include <tuple>

#include "core/modules/LNControl.h"
#include "payment/LNPedidos.h"
#include "support/EsperaPasada.h"
#include "support/FallosAlmacen.h"
#include "sync/LNPorConfirmar.h"
#include "sync/TiendaEnvio.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;

// The back office applies a payment or a line and closes the kept-alive
// connection without answering. The transport never posts it again by
// itself: the run stops, and the next one reads the sale back and sends
// only what the back office lacks.
TEST(EscrituraUnaVez, SaleWriteOnAClosedConnectionIsHeldOnce) {
  const QString pago = QStringLiteral("AgregarPagoPorPedidoRetId"),
                linea = QStringLiteral("AgregarDetallePedidoConDescuento");
  for (const QString& operacion : {pago, linea}) {
    SCOPED_TRACE(operacion.toStdString());
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    Guion cierra;
    cierra.modo = Guion::Modo::CierraConexion;
    cierra.llamada = 1;
    t.backoffice.Programar(operacion, cierra);

    const sync::ResultadoEnvio primera =
        t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, id);
    // The read-back answered after the closed connection: the back office
    // is in reach, and the sale is named for what it left.
    EXPECT_FALSE(primera.TransporteFallido);
    EXPECT_EQ(primera.SinEnviar, QStringList{QStringLiteral("venta ORD-101")});
    EXPECT_EQ(t.De(operacion).size(), 1);

    t.backoffice.Programar(operacion, {});
    const sync::ResultadoEnvio segunda =
        t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarPedidosPendientes(c); });
    EXPECT_TRUE(segunda.Correcto);

    const auto recibidas = t.backoffice.VentasRecibidas();
    ASSERT_EQ(recibidas.size(), 1);
    EXPECT_EQ(recibidas[0].pagos.size(), 2);
    EXPECT_EQ(recibidas[0].lineas.size(), 2);
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
  }
}

const QString H = QStringLiteral("AgregarPedidoIntegrado2"), P = QStringLiteral("AgregarPagoPorPedidoRetId"),
              R = QStringLiteral("ObtenerPedidosParaReimpresion");
const QString kPosteo = QStringLiteral("posteo contable de la venta ORD-101");

Guion Modo(Guion::Modo modo, int llamada = 0) {
  Guion g;
  g.modo = modo;
  g.llamada = llamada;
  return g;
}

sync::ResultadoEnvio Pendientes(sync::ContextoEnvio& c) { return sync::EnviarPedidosPendientes(c); }

void PasaLaEspera(TiendaEnvio& t) {
  t.conexion.Ejecutar(
      "UPDATE IdsPedidos SET RespuestaPerdidaDesde = strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-1 day') WHERE "
      "RespuestaPerdidaDesde IS NOT NULL");
  AnotarEsperaPasada(t.conexion);
}

// One pass of the fixture sale (two payments, two live lines, its posting
// owed) on the road `camino` takes to it.
struct Camino {
  const char* nombre;
  // What the runs before the pass left; the sale's local id.
  std::function<int(TiendaEnvio&)> antes;
  // The pass, on the store's connection.
  std::function<void(TiendaEnvio&, int)> pase;
};

const Camino kCaminos[] = {
    {"the sale just paid", [](TiendaEnvio& t) { return t.ventas.Guardar(VentaFixture()); },
     [](TiendaEnvio& t, int id) {
       t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, id);
     }},
    // Its header's or its second payment's answer lost in that very pass:
    // the sale ends it in doubt, read back at once where it can be.
    {"the sale just paid, its header lost",
     [](TiendaEnvio& t) {
       t.backoffice.Programar(H, Modo(Guion::Modo::PierdeRespuesta, 1));
       return t.ventas.Guardar(VentaFixture());
     },
     [](TiendaEnvio& t, int id) {
       t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, id);
       t.backoffice.Programar(H, {});
     }},
    {"the sale just paid, a payment lost",
     [](TiendaEnvio& t) {
       t.backoffice.Programar(P, Modo(Guion::Modo::PierdeRespuesta, 2));
       return t.ventas.Guardar(VentaFixture());
     },
     [](TiendaEnvio& t, int id) {
       t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, id);
       t.backoffice.Programar(P, {});
     }},
    // Its first payment's answer lost and no read made: the pending run
    // reads it back before the rest goes.
    {"a payment read back",
     [](TiendaEnvio& t) {
       const int id = t.ventas.Guardar(VentaFixture());
       t.backoffice.Programar(P, Modo(Guion::Modo::PierdeRespuesta, 1));
       t.backoffice.Programar(R, Modo(Guion::Modo::Falla));
       t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, id);
       t.backoffice.Programar(P, {});
       t.backoffice.Programar(R, {});
       PasaLaEspera(t);
       return id;
     },
     [](TiendaEnvio& t, int) { t.Correr(Pendientes); }},
    // Its first payment refused, the rest sent, and the sale not flagged
    // (as an older version left such a sale): the run of the sales not
    // flagged sends it, the sale in doubt again from its mark.
    {"a refused payment sent again",
     [](TiendaEnvio& t) {
       const int id = t.ventas.Guardar(VentaFixture());
       Guion rechazo = Modo(Guion::Modo::EstadoDistinto, 1);
       rechazo.estado = 3;
       rechazo.mensaje = QStringLiteral("No permitido");
       t.backoffice.Programar(P, rechazo);
       t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, id);
       t.backoffice.Programar(P, {});
       t.conexion.Ejecutar("UPDATE IdsPedidos SET Pendiente = '0'");
       return id;
     },
     [](TiendaEnvio& t, int) {
       t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentasAPosDemanda(c); });
     }},
    // Its header's answer lost: sent again after the wait, answered a
    // duplicate, read back and linked before the rest goes.
    {"a header answered a duplicate",
     [](TiendaEnvio& t) {
       const int id = t.ventas.Guardar(VentaFixture());
       t.backoffice.Programar(H, Modo(Guion::Modo::PierdeRespuesta, 1));
       t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, id);
       t.backoffice.Programar(H, {});
       PasaLaEspera(t);
       return id;
     },
     [](TiendaEnvio& t, int) { t.Correr(Pendientes); }},
    // The store copied before its sale went, the first store sending it
    // whole with its posting: the copy's header is answered a duplicate,
    // read back and linked, its payments and lines found there, its posting
    // left to a manager.
    {"a copied store's sale",
     [](TiendaEnvio& t) {
       const int id = t.ventas.Guardar(VentaFixture());
       if (!t.GuardarCopia(QStringLiteral("copia.s3db"))) return 0;
       t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, id);
       return t.RestaurarCopia(QStringLiteral("copia.s3db")) ? id : 0;
     },
     [](TiendaEnvio& t, int) {
       t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentasAPosDemanda(c); });
     }},
};

// One road and one kind of store failure: each pair is a test of its own,
// so the runner spreads the table.
class EscrituraUnaVezPorCamino : public ::testing::TestWithParam<std::tuple<int, bd::PuntoFallo>> {};

// The store fails once, at each commit and at each write of a pass in
// turn. Whatever it rolled back, the pass leaves a sale it did not finish
// flagged for the pending runs, never taken for one another hand changed,
// and the runs after it send it whole and once, its posting once (listed
// for a manager when its mark was lost after the call).
TEST_P(EscrituraUnaVezPorCamino, AStoreFailureAtAnyPointOfAPassLosesNothingAndSendsNothingTwice) {
  const Camino& camino = kCaminos[std::get<0>(GetParam())];
  const bd::PuntoFallo punto = std::get<1>(GetParam());
  const char* nombrePunto = punto == bd::PuntoFallo::Confirmacion ? "commit" : "write";
  int puntos = 0;
  {
    TiendaEnvio t;
    t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("1"));
    const int id = camino.antes(t);
    ASSERT_GT(id, 0) << camino.nombre;
    FallosAlmacen cuenta(t.conexion, punto);
    camino.pase(t, id);
    puntos = cuenta.Vistos();
  }
  ASSERT_GE(puntos, 2) << camino.nombre;
  for (int n = 1; n <= puntos; ++n) {
    SCOPED_TRACE(QStringLiteral("%1, %2 %3 of %4")
                     .arg(QLatin1String(camino.nombre), QLatin1String(nombrePunto))
                     .arg(n)
                     .arg(puntos)
                     .toStdString());
    TiendaEnvio t;
    t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("1"));
    const int id = camino.antes(t);
    ASSERT_GT(id, 0) << camino.nombre;
    {
      FallosAlmacen fallo(t.conexion, punto, n);
      camino.pase(t, id);
      ASSERT_TRUE(fallo.Fallo());
    }
    if (VentaEsperaEnvio(t.conexion, id)) {
      bool enLista = false;
      for (const TPedido& v : ObtenerPedidosPendientesDeSincronizar(t.conexion, 1))
        enLista |= v.IdPedido == id;
      EXPECT_TRUE(enLista) << "the sale waits, but not for the pending runs";
    }
    const QString operaciones = t.carpeta.Leer(QString::fromLatin1(kLogOperaciones));
    for (const QString& log : {t.LogExcepciones(), operaciones})
      EXPECT_FALSE(log.contains(QStringLiteral("cambió fuera del envío")))
          << "taken for another hand's change";

    for (int corrida = 0; corrida < 3; ++corrida) {
      t.Correr(Pendientes);
      t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentasAPosDemanda(c); });
      PasaLaEspera(t);
    }
    const auto recibidas = t.backoffice.VentasRecibidas();
    ASSERT_EQ(recibidas.size(), 1);
    EXPECT_EQ(recibidas[0].lineas.size(), 2);
    EXPECT_EQ(recibidas[0].pagos.size(), 2);
    EXPECT_EQ(recibidas[0].enviosContabilidad, 1);
    for (const QString& d : t.backoffice.Duplicados()) EXPECT_TRUE(d.startsWith(H)) << d.toStdString();
    EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    for (const sync::TPorConfirmar& p : sync::ObtenerPorConfirmar(t.conexion))
      EXPECT_EQ(p.Descripcion, kPosteo);
  }
}

INSTANTIATE_TEST_SUITE_P(CadaCaminoYPunto, EscrituraUnaVezPorCamino,
                         ::testing::Combine(::testing::Range(0, int(std::size(kCaminos))),
                                            ::testing::Values(bd::PuntoFallo::Confirmacion,
                                                              bd::PuntoFallo::Escritura)),
                         [](const ::testing::TestParamInfo<EscrituraUnaVezPorCamino::ParamType>& info) {
                           QString nombre;
                           for (const QChar c : QString::fromLatin1(kCaminos[std::get<0>(info.param)].nombre))
                             if (c.isLetterOrNumber()) nombre += c;
                           nombre += std::get<1>(info.param) == bd::PuntoFallo::Confirmacion
                                         ? QStringLiteral("_commit")
                                         : QStringLiteral("_write");
                           return nombre.toStdString();
                         });

}  // namespace
}  // namespace zarvo::pruebas
