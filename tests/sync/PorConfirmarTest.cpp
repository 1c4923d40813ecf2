#include <gtest/gtest.h>

#include "core/modules/LNControl.h"
#include "core/store/ActualizacionBD.h"
#include "payment/AlmacenCobroBD.h"
#include "payment/EstadoEnvioVenta.h"
#include "support/EsperaPasada.h"
#include "support/TablaRecortada.h"
#include "sync/LNPorConfirmar.h"
#include "sync/PasosEnvioVentas.h"
#include "sync/RelecturaVenta.h"
#include "sync/TiendaEnvio.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;
using sync::TipoPorConfirmar;

const QString C = QStringLiteral("AgregarCorteCajaRetornaId2"),
              F = QStringLiteral("AgregarFormaPagoCorteCaja"), DC = QStringLiteral("AgregarDetalleCorteCaja"),
              TU = QStringLiteral("AgregarTurno"), SK = QStringLiteral("AgregarSkimConMultimoneda"),
              PO = QStringLiteral("EnviarTORVANEiComercial"), P = QStringLiteral("AgregarPagoPorPedidoRetId"),
              R = QStringLiteral("ObtenerPedidosParaReimpresion");

// One sale of register 1 paid in cash and by card, its cut with a shift and
// a withdrawal; a run sends the sales, then the cut.
struct Tienda {
  explicit Tienda(bool conPosteo) {
    if (conPosteo) t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("1"));
    VentaGuardada venta = VentaFixture();
    const int id = t.ventas.Guardar(venta);
    t.conexion.Ejecutar(
        "INSERT INTO IdsCortesEncabezado (ID, MontoTotalCorte, FechaCorteRealizadoFormato, "
        "FechaHoraAplicaCorte, EfectivoEntregado, EfectivoFinal, IdCaja, IdEmpresa) VALUES (1, 130, "
        "'05/03/2024 20:00:00', '05/03/2024 20:01:00', 80, 80, 1, 1)");
    for (const double total : {80.0, 50.0}) {
      bd::Sentencia s = t.conexion.Preparar(
          "INSERT INTO IdsCortePagosCompras (TotalPago, IdPedido, FechaCorte, Enviado, NumeroOrdenPedido, "
          "IdEncabezadoCorte) VALUES (:PTotal, :PId, '05/03/2024', 0, 'ORD-101', 1)");
      s.Enlazar("PTotal", total).Enlazar("PId", id).Ejecutar();
    }
    t.conexion.Ejecutar(
        "INSERT INTO IdsTurnos (IdTurno, IdTurnoServidor, IdVendedor, FechaHoraAperturaCaja, IdCorteCaja, "
        "IdCaja, IdCorteCajaServidor, FechaCierre) VALUES (4, 0, 3, '05/03/2024 08:00:00', 1, 1, 0, "
        "'05/03/2024 20:00:00')");
    t.conexion.Ejecutar(
        "INSERT INTO IdsSkims (IdSkimServidor, IdTurno, IdTurnoServidor, IdTipoSkim, IdCaja, Fecha, Importe, "
        "Baja, IdConceptoSkim, IdEmpresa, ClaveMoneda, ValorTipoCambio) VALUES (0, 4, 0, 1, 1, "
        "'05/03/2024 12:00:00', 40, '0', 5, 1, 'MXN', 1)");
  }

  sync::ResultadoEnvio Correr() {
    return t.Correr([](sync::ContextoEnvio& c) {
      sync::ResultadoEnvio r = sync::EnviarPedidosPendientes(c);
      r.Sumar(sync::EnviarVentasAPosDemanda(c));
      r.Sumar(sync::ActualizarCorteCajaPedidos(c));
      r.Sumar(sync::AgregarCorteCajaRetornaDatoAutomatico(c));
      return r;
    });
  }

  // The writes the back office received, reads left out.
  QStringList Escrituras() const {
    QStringList ops;
    for (const QString& op : t.Operaciones())
      if (QStringList{C, F, DC, TU, SK, PO}.contains(op)) ops << op;
    return ops;
  }

  TiendaEnvio t;
};

Guion Perdida(bool aplicada, int llamada = 1) {
  Guion g;
  // A gateway's page after applying, or a page that is not an answer and
  // never reached the service: both leave the write in flight.
  g.modo = aplicada ? Guion::Modo::PierdeRespuesta : Guion::Modo::NoXml;
  g.llamada = llamada;
  return g;
}

// Each kind of piece loses its answer once; the manager's answer matches
// what the back office holds (it arrived: applied; it did not: never
// reached it). Either way the next run completes the cut with nothing sent
// twice, and a third run sends nothing.
TEST(PorConfirmar, EachKindSettledEitherWayCompletesTheCutOnce) {
  const struct {
    const char* caso;
    QString operacion;
    TipoPorConfirmar tipo;
    QString nombre;
  } piezas[] = {
      {"posting", PO, TipoPorConfirmar::Posteo, QStringLiteral("posteo contable de la venta ORD-101")},
      {"cut header", C, TipoPorConfirmar::EncabezadoCorte, QStringLiteral("corte de caja 1")},
      {"cash form", F, TipoPorConfirmar::FormaPagoCorte,
       QStringLiteral("forma de pago Efectivo de la venta ORD-101 (corte de caja 1)")},
      {"detail", DC, TipoPorConfirmar::DetalleCorte,
       QStringLiteral("detalle de la venta ORD-101 (corte de caja 1)")},
      {"shift", TU, TipoPorConfirmar::Turno, QStringLiteral("turno 4 (corte de caja 1)")},
      {"withdrawal", SK, TipoPorConfirmar::Skim, QStringLiteral("retiro 1 del turno 4")},
  };
  for (const auto& pieza : piezas)
    for (const bool llego : {true, false}) {
      SCOPED_TRACE(std::string(pieza.caso) + (llego ? ", llegó" : ", no llegó"));
      const bool posteo = pieza.tipo == TipoPorConfirmar::Posteo;
      Tienda tienda(posteo);
      TiendaEnvio& t = tienda.t;
      t.backoffice.Programar(pieza.operacion, Perdida(llego));
      const sync::ResultadoEnvio primera = tienda.Correr();
      t.backoffice.Programar(pieza.operacion, {});
      // Listed as the run's end message names it.
      EXPECT_EQ(primera.PorConfirmar, QStringList{pieza.nombre});
      ASSERT_FALSE(t.De(pieza.operacion).isEmpty());
      const auto perdida = t.De(pieza.operacion)[0].parametros;

      QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
      ASSERT_EQ(lista.size(), 1);
      const sync::TPorConfirmar p = lista[0];
      EXPECT_EQ(p.Tipo, pieza.tipo);
      EXPECT_EQ(p.Descripcion, pieza.nombre);
      EXPECT_EQ(p.Caja, QStringLiteral("Caja 1"));
      EXPECT_TRUE(p.Fecha.isValid());
      EXPECT_TRUE(p.Desde.isValid());
      EXPECT_EQ(p.Importe.has_value(), pieza.tipo != TipoPorConfirmar::Turno);

      // Without a decision nothing of it goes again.
      t.backoffice.Limpiar();
      tienda.Correr();
      for (const auto& otra : t.De(pieza.operacion)) EXPECT_NE(otra.parametros, perdida);
      EXPECT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 1);

      int id = 0;
      if (llego && pieza.tipo == TipoPorConfirmar::EncabezadoCorte)
        id = t.backoffice.CortesRecibidos().value(0).IdCorteCaja;
      else if (llego && sync::PideIdBackoffice(pieza.tipo))
        id = 900;
      if (id > 0) {
        EXPECT_THROW(sync::ResolverPorConfirmar(t.conexion, p, true, 0, QStringLiteral("ana")),
                     std::invalid_argument);
      }
      EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, p, llego, id, QStringLiteral("ana")));
      EXPECT_FALSE(sync::ResolverPorConfirmar(t.conexion, p, llego, id, QStringLiteral("ana")));  // settled
      EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
      EXPECT_TRUE(t.carpeta.Leer(QString::fromLatin1(kLogOperaciones))
                      .contains(QStringLiteral("El gerente ana %1 al back office: %2")
                                    .arg(llego ? QStringLiteral("confirmó que llegó")
                                               : QStringLiteral("indicó que no llegó"),
                                         pieza.nombre)));

      t.backoffice.Limpiar();
      tienda.Correr();
      EXPECT_EQ(tienda.Escrituras().count(pieza.operacion), llego ? 0 : 1);
      t.backoffice.Limpiar();
      tienda.Correr();
      EXPECT_EQ(tienda.Escrituras(), QStringList());

      const auto cortes = t.backoffice.CortesRecibidos();
      ASSERT_EQ(cortes.size(), 1);
      EXPECT_EQ(cortes[0].formas.size(), 2);
      EXPECT_EQ(cortes[0].detalles.size(), 1);
      EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
      EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
      EXPECT_EQ(t.Valor("SELECT group_concat(Enviado, '') FROM IdsCortePagosCompras"), QStringLiteral("11"));
      EXPECT_EQ(t.Valor("SELECT IdCorteServidor FROM IdsCortesEncabezado"),
                QString::number(cortes[0].IdCorteCaja));
      EXPECT_GT(t.Valor("SELECT IdTurnoServidor FROM IdsTurnos").toInt(), 0);
      EXPECT_EQ(t.Valor("SELECT IdCorteCajaServidor FROM IdsTurnos"), QString::number(cortes[0].IdCorteCaja));
      EXPECT_GT(t.Valor("SELECT IdSkimServidor FROM IdsSkims").toInt(), 0);
      if (llego && pieza.tipo == TipoPorConfirmar::Turno) {
        EXPECT_EQ(t.Valor("SELECT IdTurnoServidor FROM IdsSkims"), QStringLiteral("900"));
      }
      if (posteo) {
        EXPECT_EQ(t.backoffice.VentasRecibidas().value(0).enviosContabilidad, 1);
      }
      // Every stamp went with its mark.
      EXPECT_EQ(
          t.Valor("SELECT (SELECT COUNT(PosteoEnCursoDesde) FROM IdsPedidos) + (SELECT "
                  "COUNT(EnvioEnCursoDesde) FROM IdsCortesEncabezado) + (SELECT COUNT(EnvioEnCursoDesde) "
                  "FROM IdsCortePagosCompras) + (SELECT COUNT(EnvioEnCursoDesde) FROM IdsTurnos) + "
                  "(SELECT COUNT(EnvioEnCursoDesde) FROM IdsSkims)"),
          QStringLiteral("0"));
    }
}

// A second form lost after the first arrived: each form is its own piece,
// and settling one leaves the other's marks as they were.
TEST(PorConfirmar, TwoFormsOfOneSaleAreSettledOneByOne) {
  Tienda tienda(false);
  TiendaEnvio& t = tienda.t;
  // The first form's answer is lost, then the second's on the next run
  // once the first was said not to arrive.
  t.backoffice.Programar(F, Perdida(true));
  tienda.Correr();
  t.backoffice.Programar(F, {});
  ASSERT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 1);
  const sync::TPorConfirmar efectivo = sync::ObtenerPorConfirmar(t.conexion)[0];
  EXPECT_DOUBLE_EQ(*efectivo.Importe, 100);  // as the cut sends it, its change apart

  t.backoffice.Programar(F, Perdida(true, 1));
  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, efectivo, true, 0, QStringLiteral("ana")));
  tienda.Correr();  // the card form goes and its answer is lost
  t.backoffice.Programar(F, {});
  const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 1);
  EXPECT_EQ(lista[0].Descripcion,
            QStringLiteral("forma de pago Tarjeta de crédito de la venta ORD-101 (corte de caja 1)"));
  EXPECT_DOUBLE_EQ(*lista[0].Importe, 50);
  EXPECT_EQ(t.Valor("SELECT FormasEnviadas FROM IdsCortePagosCompras LIMIT 1"), QStringLiteral("1"));

  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], true, 0, QStringLiteral("ana")));
  t.backoffice.Limpiar();
  tienda.Correr();
  EXPECT_EQ(tienda.Escrituras(), QStringList{DC});
  EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
}

// Every way a cut header's answer can be lost or unusable leaves it listed,
// named as the run's end message names it; every later run names it too,
// and the shift and withdrawal it holds back.
TEST(PorConfirmar, CutHeaderUnansweredInAnyWayIsListed) {
  using M = Guion::Modo;
  const struct {
    const char* caso;
    M modo;
    int estado;
  } casos[] = {
      {"SOAP fault after applying", M::FallaTrasAplicar, 1},
      {"error page after applying", M::Error500TrasAplicar, 1},
      {"SOAP fault", M::Falla, 1},
      {"error page", M::Error500, 1},
      {"accepted without an id", M::EstadoDistinto, 0},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Tienda tienda(false);
    Guion g;
    g.modo = caso.modo;
    g.estado = caso.estado;
    g.llamada = 1;
    tienda.t.backoffice.Programar(C, g);
    const sync::ResultadoEnvio r = tienda.Correr();
    const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(tienda.t.conexion);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Tipo, TipoPorConfirmar::EncabezadoCorte);
    EXPECT_EQ(r.PorConfirmar, QStringList{lista[0].Descripcion});
    // Named from the run that lost the answer on.
    EXPECT_EQ(r.EnEspera, (QStringList{"turno 4 (corte de caja 1) (espera su corte)",
                                       "retiro 1 del turno 4 (espera su turno)"}));
    const sync::ResultadoEnvio siguiente = tienda.Correr();
    EXPECT_EQ(siguiente.PorConfirmar, QStringList{lista[0].Descripcion});
    EXPECT_EQ(siguiente.EnEspera, (QStringList{"turno 4 (corte de caja 1) (espera su corte)",
                                               "retiro 1 del turno 4 (espera su turno)"}));
  }
}

// A cut whose sale an earlier version purged before the cut went: listed
// with what the back office's cut will lack; "no llegó" is refused (the sale
// cannot be sent again) and changes nothing; "llegó" counts the sale's rows
// as sent, and the cut goes with its shift and withdrawal, and with the
// sale's forms when its payments are still stored, once; what it lacks is
// named with its amount.
TEST(PorConfirmar, CutThatLostItsSaleIsSettledOnlyAsArrived) {
  const struct {
    const char* caso;
    bool llego;
    bool pagosGuardados;
    QString nombre, falta;
    QStringList escrituras;
  } casos[] = {
      {"llegó, payments stored", true, true,
       QStringLiteral(
           "corte de caja 1 (la venta ORD-101 ya no está en la terminal; no se enviará su detalle de "
           "130.00)"),
       QStringLiteral("detalle de la venta ORD-101 (corte de caja 1) de 130.00"),
       QStringList{C, TU, SK, F, F}},
      {"llegó, payments gone", true, false,
       QStringLiteral(
           "corte de caja 1 (la venta ORD-101 ya no está en la terminal; no se enviarán sus formas de "
           "pago ni su detalle de 130.00)"),
       QStringLiteral("formas de pago y detalle de la venta ORD-101 (corte de caja 1) de 130.00"),
       QStringList{C, TU, SK}},
      {"no llegó",
       false,
       true,
       QStringLiteral(
           "corte de caja 1 (la venta ORD-101 ya no está en la terminal; no se enviará su detalle de "
           "130.00)"),
       {},
       {}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const bool llego = caso.llego;
    const QString& nombre = caso.nombre;
    Tienda tienda(false);
    TiendaEnvio& t = tienda.t;
    t.conexion.Ejecutar("DELETE FROM IdsPedidos");
    if (!caso.pagosGuardados) t.conexion.Ejecutar("DELETE FROM idsMovtosVentas");
    const sync::ResultadoEnvio espera = tienda.Correr();
    EXPECT_EQ(espera.EnEspera, QStringList{nombre});
    EXPECT_TRUE(espera.EnPanel);  // the run offers the list
    EXPECT_EQ(tienda.Escrituras(), QStringList());

    const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    const sync::TPorConfirmar p = lista[0];
    EXPECT_EQ(p.Tipo, TipoPorConfirmar::CorteSinVenta);
    EXPECT_EQ(p.Descripcion, nombre);
    EXPECT_EQ(p.Caja, QStringLiteral("Caja 1"));
    EXPECT_TRUE(p.Fecha.isValid());
    EXPECT_FALSE(p.Desde.isValid());
    EXPECT_EQ(p.Importe, std::optional<double>(130));
    EXPECT_FALSE(sync::PideIdBackoffice(p.Tipo));

    if (!llego) {
      EXPECT_EQ(sync::SinReenvio(p),
                QStringLiteral("La venta ORD-101 ya no está en la terminal: no se puede enviar de nuevo."));
      EXPECT_THROW(sync::ResolverPorConfirmar(t.conexion, p, false, 0, QStringLiteral("ana")),
                   std::invalid_argument);
      EXPECT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 1);
      EXPECT_EQ(tienda.Correr().EnEspera, QStringList{nombre});
      EXPECT_EQ(tienda.Escrituras(), QStringList());
      continue;
    }
    ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, p, true, 0, QStringLiteral("ana")));
    EXPECT_FALSE(sync::ResolverPorConfirmar(t.conexion, p, true, 0, QStringLiteral("ana")));
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());

    const sync::ResultadoEnvio r = tienda.Correr();
    EXPECT_TRUE(r.Correcto);
    EXPECT_EQ(r.EnEspera, QStringList());
    EXPECT_EQ(tienda.Escrituras(), caso.escrituras);
    EXPECT_EQ(r.NoEnviables, QStringList{caso.falta});
    const sync::ResultadoCorrida terminada{sync::FinCorrida::Terminada, sync::kSincronizacionTerminada, {}};
    EXPECT_TRUE(
        sync::MensajeFinal(terminada, r.PorConfirmar, !r.Correcto, r.SinEnviar, {}, r.EnEspera, r.NoEnviables)
            .endsWith(QStringLiteral("\nNo llegará al back office: ") + caso.falta));
    EXPECT_EQ(t.Valor("SELECT group_concat(Enviado, '') FROM IdsCortePagosCompras"), QStringLiteral("11"));
    const auto cortes = t.backoffice.CortesRecibidos();
    ASSERT_EQ(cortes.size(), 1);
    EXPECT_EQ(cortes[0].encabezado.value(QStringLiteral("CantidadVentas")), QStringLiteral("1"));
    EXPECT_EQ(cortes[0].formas.size(), caso.pagosGuardados ? 2 : 0);
    EXPECT_EQ(cortes[0].detalles.size(), 0);
    t.backoffice.Limpiar();
    const sync::ResultadoEnvio despues = tienda.Correr();
    EXPECT_TRUE(despues.Correcto);
    EXPECT_EQ(despues.NoEnviables, QStringList());  // named once, when the cut went
    EXPECT_EQ(tienda.Escrituras(), QStringList());
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
  }
}

// What the back office holds once everything went: the sale, its cut with
// both forms and its detail, the shift and the withdrawal, each once.
void EsperarTodoUnaVez(Tienda& tienda, bool conTurno = true) {
  TiendaEnvio& t = tienda.t;
  const auto cortes = t.backoffice.CortesRecibidos();
  ASSERT_EQ(cortes.size(), 1);
  EXPECT_EQ(cortes[0].formas.size(), 2);
  EXPECT_EQ(cortes[0].detalles.size(), 1);
  EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
  EXPECT_TRUE(t.backoffice.Repetidas().isEmpty());
  EXPECT_EQ(t.Valor("SELECT group_concat(Enviado, '') FROM IdsCortePagosCompras"), QStringLiteral("11"));
  if (conTurno) {
    EXPECT_GT(t.Valor("SELECT IdTurnoServidor FROM IdsTurnos WHERE IdTurno = 4").toInt(), 0);
    EXPECT_GT(t.Valor("SELECT IdSkimServidor FROM IdsSkims WHERE IdTurno = 4").toInt(), 0);
  }
  EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
  t.backoffice.Limpiar();
  tienda.Correr();
  EXPECT_EQ(tienda.Escrituras(), QStringList());
}

// The id a manager types for a cut header or a shift whose answer was lost:
// another cut's id (for a header) or another shift's (for a shift) held here
// is refused before it counts, and nothing changes; the other kind's id is
// no bar.
TEST(PorConfirmar, TypedIdOfAnotherPieceHeldHereIsRefused) {
  const struct {
    const char* caso;
    TipoPorConfirmar tipo;
    int id;
    QString texto;  // empty: taken
  } casos[] = {
      {"header, another cut's", TipoPorConfirmar::EncabezadoCorte, 801,
       QStringLiteral("El id 801 ya es del corte de caja 2 en esta terminal.")},
      {"header, another shift's", TipoPorConfirmar::EncabezadoCorte, 802, {}},
      {"shift, another cut's", TipoPorConfirmar::Turno, 801, {}},
      {"shift, another shift's", TipoPorConfirmar::Turno, 802,
       QStringLiteral("El id 802 ya es del turno 5 en esta terminal.")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const bool corte = caso.tipo == TipoPorConfirmar::EncabezadoCorte;
    Tienda tienda(false);
    TiendaEnvio& t = tienda.t;
    // Yesterday's cut and shift, sent long ago.
    t.conexion.Ejecutar(
        "INSERT INTO IdsCortesEncabezado (ID, MontoTotalCorte, FechaCorteRealizadoFormato, "
        "FechaHoraAplicaCorte, IdCaja, IdEmpresa, IdCorteServidor) VALUES (2, 0, '04/03/2024 20:00:00', "
        "'04/03/2024 20:01:00', 1, 1, 801)");
    t.conexion.Ejecutar(
        "INSERT INTO IdsTurnos (IdTurno, IdTurnoServidor, IdCorteCaja, IdCaja, IdCorteCajaServidor, "
        "FechaCierre) VALUES (5, 802, 2, 1, 801, '04/03/2024 20:00:00')");
    t.backoffice.Programar(corte ? C : TU, Perdida(true));
    tienda.Correr();
    t.backoffice.Programar(corte ? C : TU, {});
    const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    const sync::TPorConfirmar p = lista[0];
    ASSERT_EQ(p.Tipo, caso.tipo);
    EXPECT_EQ(sync::IdBackofficeAjeno(t.conexion, p, caso.id), caso.texto);
    if (caso.texto.isEmpty()) {
      EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, p, true, caso.id, QStringLiteral("ana")));
      continue;
    }
    EXPECT_THROW(sync::ResolverPorConfirmar(t.conexion, p, true, caso.id, QStringLiteral("ana")),
                 std::invalid_argument);
    EXPECT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 1);  // nothing changed
    const int correcto = corte ? t.backoffice.CortesRecibidos().value(0).IdCorteCaja : 900;
    ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, p, true, correcto, QStringLiteral("ana")));
    t.backoffice.Limpiar();
    tienda.Correr();
    EsperarTodoUnaVez(tienda);
  }
}

// A skim counts as sent by its own back-office id: another skim's, held
// here, is refused, and nothing changes.
TEST(PorConfirmar, AnotherSkimsIdIsRefused) {
  Tienda tienda(false);
  TiendaEnvio& t = tienda.t;
  t.conexion.Ejecutar(
      "INSERT INTO IdsSkims (IdSkim, IdSkimServidor, IdTurno, IdTurnoServidor, IdTipoSkim, IdCaja, Fecha, "
      "Importe, Baja, IdConceptoSkim, IdEmpresa, ClaveMoneda, ValorTipoCambio) VALUES (7, 803, 3, 700, 2, 1, "
      "'04/03/2024 12:00:00', 25, '0', 5, 1, 'MXN', 1)");
  t.conexion.Ejecutar("UPDATE IdsSkims SET EnvioEnCurso = 1 WHERE IdSkim <> 7");
  const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 1);
  ASSERT_EQ(lista[0].Tipo, TipoPorConfirmar::Skim);

  EXPECT_EQ(sync::IdBackofficeAjeno(t.conexion, lista[0], 803),
            QStringLiteral("El id 803 ya es del depósito 7 en esta terminal."));
  EXPECT_THROW(sync::ResolverPorConfirmar(t.conexion, lista[0], true, 803, QStringLiteral("ana")),
               std::invalid_argument);
  EXPECT_EQ(t.Valor("SELECT COUNT(*) FROM IdsSkims WHERE IdSkimServidor = 803"), QStringLiteral("1"));
  EXPECT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 1);

  EXPECT_EQ(sync::IdBackofficeAjeno(t.conexion, lista[0], 804), QString());
  EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], true, 804, QStringLiteral("ana")));
}

// Runs until the sale whose read-back tells nothing goes to a manager.
void HastaListarla(Tienda& tienda) {
  for (int corrida = 1; corrida < sync::kLecturasFallidasParaGerente; ++corrida) tienda.Correr();
}

// The sale's first payment goes and its answer is lost, applied or not;
// its read-back, in that run already and in the next ones, answers with
// `lectura` until the sale is listed.
void PagoPerdido(Tienda& tienda, bool aplicado, Guion::Modo lectura) {
  Guion g;
  g.modo = lectura;
  tienda.t.backoffice.Programar(R, g);
  tienda.t.backoffice.Programar(P, Perdida(aplicado));
  tienda.Correr();
  tienda.t.backoffice.Programar(P, {});
  HastaListarla(tienda);
}

// A payment's answer lost, then a read-back that never settles the sale (no
// row, a status only, a fault): the sale is listed with what is unknown and
// named on every run, the read-back tried again each time, the cut waiting.
// Either answer of the manager, matching what the back office holds, then
// completes the sale and the day's cut once.
TEST(PorConfirmar, SaleWhoseReadBackNeverSettlesIsListedAndEitherAnswerCompletesTheCut) {
  const struct {
    const char* caso;
    Guion::Modo lectura;
  } lecturas[] = {{"no row", Guion::Modo::SoloEstado},
                  {"a status only", Guion::Modo::EstadoDistinto},
                  {"a fault", Guion::Modo::Falla}};
  const QString nombre = QStringLiteral(
      "venta ORD-101 (sin saber si llegó: pago Efectivo; el back office no responde la consulta)");
  for (const auto& lectura : lecturas)
    for (const bool llego : {true, false}) {
      SCOPED_TRACE(std::string(lectura.caso) + (llego ? ", llegó" : ", no llegó"));
      Tienda tienda(false);
      TiendaEnvio& t = tienda.t;
      PagoPerdido(tienda, llego, lectura.lectura);
      const QStringList pago =
          t.De(P).value(0).parametros.isEmpty()
              ? QStringList()
              : QStringList{t.De(P).value(0).Parametro(QStringLiteral("importe")),
                            t.De(P).value(0).Parametro(QStringLiteral("cambio")),
                            t.De(P).value(0).Parametro(QStringLiteral("ValorTipoCambio")),
                            t.De(P).value(0).Parametro(QStringLiteral("ClaveMoneda"))};
      for (int corrida = 0; corrida < 2; ++corrida) {
        t.backoffice.Limpiar();  // its script too
        Guion g;
        g.modo = lectura.lectura;
        t.backoffice.Programar(R, g);
        const sync::ResultadoEnvio r = tienda.Correr();
        EXPECT_EQ(r.PorConfirmar, QStringList{nombre});
        EXPECT_EQ(r.EnEspera, QStringList{QStringLiteral("corte de caja 1 (espera la venta ORD-101)")});
        EXPECT_EQ(t.Operaciones().count(R), 1);  // read back again
        EXPECT_EQ(tienda.Escrituras(), QStringList());
      }
      const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
      ASSERT_EQ(lista.size(), 1);
      EXPECT_EQ(lista[0].Tipo, TipoPorConfirmar::Venta);
      EXPECT_EQ(lista[0].Descripcion, nombre);
      EXPECT_EQ(lista[0].Caja, QStringLiteral("Caja 1"));
      EXPECT_EQ(lista[0].Importe, std::optional<double>(130));
      // The payment as its call carried it.
      ASSERT_EQ(pago.size(), 4);
      EXPECT_EQ(lista[0].Enviado,
                QStringLiteral("se envió importe %1, cambio %2, tipo de cambio %3, moneda %4")
                    .arg(pago[0], pago[1], pago[2], pago[3]));
      // Waiting since its answer was lost.
      const QDateTime perdida =
          QDateTime::fromString(t.Valor("SELECT RespuestaPerdidaDesde FROM IdsPedidos"), Qt::ISODateWithMs);
      ASSERT_TRUE(perdida.isValid());
      EXPECT_EQ(lista[0].Desde, perdida);
      EXPECT_FALSE(sync::PideIdBackoffice(lista[0].Tipo));
      EXPECT_EQ(sync::SinReenvio(lista[0]), QString());

      ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], llego, 0, QStringLiteral("ana")));
      t.backoffice.Programar(R, {});
      t.backoffice.Limpiar();
      const sync::ResultadoEnvio r = tienda.Correr();
      EXPECT_TRUE(r.Correcto);
      EXPECT_EQ(r.PorConfirmar, QStringList());
      // Read once, as any sale the back office held before the run: it may
      // have cancelled it since.
      EXPECT_EQ(t.Operaciones().count(R), 1);
      const auto ventas = t.backoffice.VentasRecibidas();
      ASSERT_EQ(ventas.size(), 1);
      EXPECT_EQ(ventas[0].pagos.size(), 2);
      EXPECT_FALSE(ventas[0].lineas.isEmpty());
      EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
      EXPECT_EQ(t.Valor("SELECT COALESCE(Pendiente, '0') || COALESCE(EnvioEnCurso, 0) FROM IdsPedidos"),
                QStringLiteral("00"));
      EsperarTodoUnaVez(tienda);
    }
}

// A manager answers a listed sale while a run is reading it back: the run
// writes nothing over the answer (it would list the sale again, its doubt
// gone), nor sends anything of the sale on what it read before the answer,
// even when that read would have settled it, and logs the change as what
// happened, not as a failure; the next run sends the rest whole and once.
TEST(PorConfirmar, AManagersAnswerDuringARunsReadBackStands) {
  for (const bool llego : {true, false})
    for (const bool resuelve : {false, true}) {
      SCOPED_TRACE(std::string(llego ? "llegó" : "no llegó") +
                   (resuelve ? ", the read shows it" : ", the read tells nothing"));
      Tienda tienda(false);
      TiendaEnvio& t = tienda.t;
      PagoPerdido(tienda, llego, Guion::Modo::SoloEstado);
      const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
      ASSERT_EQ(lista.size(), 1);
      t.backoffice.Limpiar();
      // Long after the loss: a read without the payment is believed.
      t.conexion.Ejecutar(
          "UPDATE IdsPedidos SET RespuestaPerdidaDesde = strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-1 day') "
          "WHERE RespuestaPerdidaDesde IS NOT NULL");
      AnotarEsperaPasada(t.conexion);
      Guion lectura;
      lectura.modo = resuelve ? Guion::Modo::Normal : Guion::Modo::SoloEstado;
      bool resuelta = false;
      lectura.trasAplicar = [&] {
        if (std::exchange(resuelta, true)) return;
        bd::Conexion gerente =
            bd::Conexion::Abrir(t.carpeta.Archivo(QStringLiteral("envio.s3db")), "clave de prueba");
        EXPECT_TRUE(sync::ResolverPorConfirmar(gerente, lista[0], llego, 0, QStringLiteral("ana")));
      };
      t.backoffice.Programar(R, lectura);
      const sync::ResultadoEnvio corrida = tienda.Correr();
      ASSERT_TRUE(resuelta);
      EXPECT_EQ(tienda.Escrituras(), QStringList());
      for (const QString& op : t.Operaciones()) EXPECT_TRUE(op == R) << op.toStdString();
      EXPECT_EQ(corrida.EnDuda, QStringList());
      // An outcome of the run, not a failure.
      const QString cambio = QStringLiteral("cambió fuera del envío");
      EXPECT_FALSE(t.LogExcepciones().contains(cambio));
      EXPECT_TRUE(t.carpeta.Leer(QString::fromLatin1(kLogOperaciones)).contains(cambio));
      EXPECT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 0);
      // The count written back to none, not cleared.
      EXPECT_EQ(t.Valor("SELECT COALESCE(EnvioEnCurso, 0) || LecturasFallidas FROM IdsPedidos"),
                QStringLiteral("00"));

      t.backoffice.Programar(R, {});
      t.backoffice.Limpiar();
      EXPECT_TRUE(tienda.Correr().Correcto);
      const auto ventas = t.backoffice.VentasRecibidas();
      ASSERT_EQ(ventas.size(), 1);
      EXPECT_EQ(ventas[0].pagos.size(), 2);
      EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
      EXPECT_EQ(t.Valor("SELECT COALESCE(Pendiente, '0') || COALESCE(EnvioEnCurso, 0) FROM IdsPedidos"),
                QStringLiteral("00"));
      EsperarTodoUnaVez(tienda);
    }
}

// The decision on a sale writes three tables; a failure after the first
// write (the sale's mark) leaves all of them as they were.
TEST(PorConfirmar, ADecisionIsOneTransaction) {
  Tienda tienda(false);
  TiendaEnvio& t = tienda.t;
  PagoPerdido(tienda, true, Guion::Modo::SoloEstado);
  const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 1);
  const QString antes = t.Valor(
      "SELECT (SELECT group_concat(COALESCE(EnvioEnCurso, 0) || COALESCE(EnviadoWeb, 0)) FROM "
      "idsMovtosVentas) "
      "|| '/' || (SELECT group_concat(COALESCE(EnvioEnCurso, 0) || COALESCE(EnviadoWeb, 0)) FROM "
      "IdsPedidosDetalle) || '/' || (SELECT EnvioEnCurso FROM IdsPedidos)");
  t.conexion.Ejecutar(
      "CREATE TRIGGER trFalla BEFORE UPDATE ON idsMovtosVentas BEGIN SELECT RAISE(ABORT, 'falla'); END");
  EXPECT_ANY_THROW(sync::ResolverPorConfirmar(t.conexion, lista[0], true, 0, QStringLiteral("ana")));
  EXPECT_EQ(
      t.Valor(
          "SELECT (SELECT group_concat(COALESCE(EnvioEnCurso, 0) || COALESCE(EnviadoWeb, 0)) FROM "
          "idsMovtosVentas) || '/' || (SELECT group_concat(COALESCE(EnvioEnCurso, 0) || COALESCE(EnviadoWeb, "
          "0)) FROM IdsPedidosDetalle) || '/' || (SELECT EnvioEnCurso FROM IdsPedidos)"),
      antes);
  t.conexion.Ejecutar("DROP TRIGGER trFalla");
  EXPECT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 1);
  EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], true, 0, QStringLiteral("ana")));
}

// The answer on a sale is refused and leaves its payments' marks as they were.
void RechazadaSinCambios(TiendaEnvio& t, const sync::TPorConfirmar& pieza, bool llego) {
  const char* marcas =
      "SELECT group_concat(COALESCE(EnvioEnCurso, 0) || COALESCE(EnviadoWeb, 0)) FROM idsMovtosVentas WHERE "
      "Referencia = 'PAGO'";
  const QString antes = t.Valor(marcas);
  EXPECT_FALSE(sync::ResolverPorConfirmar(t.conexion, pieza, llego, 0, QStringLiteral("ana")));
  EXPECT_EQ(t.Valor(marcas), antes);
}

// The list named the sale's first payment in flight; a run then settled it
// and left the second one in flight: the answer given on the first is
// refused and changes nothing, and the list names the second.
TEST(PorConfirmar, SaleWhoseRowsInFlightChangedAfterTheListingIsRefused) {
  Tienda tienda(false);
  TiendaEnvio& t = tienda.t;
  PagoPerdido(tienda, true, Guion::Modo::SoloEstado);
  const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 1);
  t.conexion.Ejecutar(
      "UPDATE idsMovtosVentas SET EnviadoWeb = EnvioEnCurso, EnvioEnCurso = 1 - EnvioEnCurso WHERE "
      "Referencia = 'PAGO'");
  RechazadaSinCambios(t, lista[0], true);
  const QList<sync::TPorConfirmar> ahora = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(ahora.size(), 1);
  EXPECT_NE(ahora[0].Descripcion, lista[0].Descripcion);
  EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, ahora[0], true, 0, QStringLiteral("ana")));
}

// The list named the sale's cash payment in flight. The next run read it
// back as arrived, sent the sale's other cash payment and lost that answer
// too: the list names the sale as before, but the answer given on the old
// list is about a payment no longer in flight. It is refused and changes
// nothing; the answer on the new list completes the sale once.
TEST(PorConfirmar, SaleWhosePaymentInFlightARunReplacedByAnotherOfTheSameFormIsRefused) {
  Tienda tienda(false);
  TiendaEnvio& t = tienda.t;
  t.conexion.Ejecutar("UPDATE idsMovtosVentas SET TipoPago = 'Efectivo' WHERE Referencia = 'PAGO'");
  Guion sinFila;
  sinFila.modo = Guion::Modo::SoloEstado;
  t.backoffice.Programar(R, sinFila);
  t.backoffice.Programar(P, Perdida(true));
  tienda.Correr();
  t.backoffice.Programar(P, {});
  HastaListarla(tienda);
  const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 1);
  const QString nombre = QStringLiteral(
      "venta ORD-101 (sin saber si llegó: pago Efectivo; el back office no responde la consulta)");
  ASSERT_EQ(lista[0].Descripcion, nombre);

  // The read-back answers once, then no more; the second payment's answer is lost.
  Guion luego = sinFila;
  luego.llamada = 2;
  t.backoffice.Programar(R, luego);
  t.backoffice.Programar(P, Perdida(true));
  tienda.Correr();
  t.backoffice.Programar(P, {});
  t.backoffice.Programar(R, sinFila);
  HastaListarla(tienda);
  const QList<sync::TPorConfirmar> ahora = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(ahora.size(), 1);
  ASSERT_EQ(ahora[0].Descripcion, nombre);
  ASSERT_NE(ahora[0].PagosEnCurso, lista[0].PagosEnCurso);

  RechazadaSinCambios(t, lista[0], false);
  EXPECT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 1);

  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, ahora[0], true, 0, QStringLiteral("ana")));
  t.backoffice.Programar(R, {});
  tienda.Correr();
  const auto ventas = t.backoffice.VentasRecibidas();
  ASSERT_EQ(ventas.size(), 1);
  EXPECT_EQ(ventas[0].pagos.size(), 2);
  EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
  EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
  EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
}

// A listed sale or posting shows what the sale charged: the payment leaves
// the header's total empty and keeps the amount in the sale's charge; a
// sale without one counts its lines still in it.
TEST(PorConfirmar, ASaleOrPostingIsListedAtItsCharge) {
  const struct {
    const char* caso;
    const char* cargo;
    double importe;
  } cargos[] = {
      {"its charge", "UPDATE idsMovtosVentas SET ImporteMovimiento = 227.99 WHERE TipoMovimiento = 'C'",
       227.99},
      {"no charge: its live lines", "DELETE FROM idsMovtosVentas WHERE TipoMovimiento = 'C'", 130},
      {"an empty charge: its live lines",
       "UPDATE idsMovtosVentas SET ImporteMovimiento = '' WHERE TipoMovimiento = 'C'", 130},
  };
  const struct {
    const char* marca;
    TipoPorConfirmar tipo;
  } piezas[] = {// A posting in flight; a sale read back without telling what arrived.
                {"UPDATE IdsPedidos SET EstadoPosteo = 2", TipoPorConfirmar::Posteo},
                {"UPDATE IdsPedidos SET EnvioEnCurso = 2, IDPedido = 300", TipoPorConfirmar::Venta}};
  for (const auto& cargo : cargos)
    for (const auto& pieza : piezas) {
      SCOPED_TRACE(std::string(cargo.caso) + " / " + pieza.marca);
      TiendaEnvio t;
      t.ventas.Guardar(VentaFixture());  // 130 in live lines, a removed line of 10
      t.conexion.Ejecutar("UPDATE IdsPedidos SET ImporteTotal = NULL");
      t.conexion.Ejecutar(cargo.cargo);
      t.conexion.Ejecutar(pieza.marca);
      const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
      ASSERT_EQ(lista.size(), 1);
      EXPECT_EQ(lista[0].Tipo, pieza.tipo);
      EXPECT_EQ(lista[0].Importe, std::optional<double>(cargo.importe));
    }
}

// The list was read, then a run settled the piece before the manager
// answered: the answer is refused and changes nothing.
TEST(PorConfirmar, PieceARunSettledAfterTheListingIsRefused) {
  Tienda tienda(false);
  TiendaEnvio& t = tienda.t;
  PagoPerdido(tienda, true, Guion::Modo::SoloEstado);
  tienda.Correr();
  const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 1);
  t.backoffice.Programar(R, {});
  tienda.Correr();  // the read-back answers now and settles the sale
  ASSERT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
  EXPECT_FALSE(sync::ResolverPorConfirmar(t.conexion, lista[0], false, 0, QStringLiteral("ana")));
  EXPECT_EQ(
      t.Valor("SELECT group_concat(COALESCE(EnviadoWeb, 0), '') FROM idsMovtosVentas WHERE Referencia = "
              "'PAGO'"),
      QStringLiteral("11"));
  t.backoffice.Limpiar();
  tienda.Correr();
  EsperarTodoUnaVez(tienda);
  EXPECT_FALSE(
      t.carpeta.Leer(QString::fromLatin1(kLogOperaciones)).contains(QStringLiteral("El gerente ana")));
}

// What each answer to the first piece sent under the id a manager typed for
// a cut header or a shift does. A refusal (any words, none, a fault) brings
// the header or shift back, named with its words fit to be read, and the
// same run names what it holds back; the right id typed again is asked
// about, then the cut ends whole and once. Accepted, the id is proven: a
// later refusal is only a refusal. A transport failure is no answer:
// nothing comes back. A cut without a shift sends its forms first.
TEST(PorConfirmar, EachAnswerUnderATypedIdTellsWhetherThePieceComesBack) {
  using M = Guion::Modo;
  enum Pieza { Encabezado, EncabezadoSinTurno, Turno };
  enum Respuesta { Aceptada, Rechazada, Falla, Transporte };
  const struct {
    Respuesta respuesta;
    const char* texto = "";
    const char* visto = nullptr;  // as shown, when not the same
  } respuestas[] = {
      {Aceptada},
      {Rechazada, "Intente más tarde"},
      {Rechazada, "No existe el corte de caja 999"},
      {Rechazada, "El corte de caja no existe"},
      {Rechazada, "El IdCorteCaja 999 no existe"},
      {Rechazada, "El corte de caja 999 no existe"},
      {Rechazada, "No se encontró ningún turno con ese identificador"},
      {Rechazada, "Intente\nmás\ttarde \u202Eya\u2066", "Intente más tarde ya"},
      {Rechazada, ""},
      {Falla, "Referencia no válida", "Server was unable to process request. ---> Referencia no válida"},
      {Transporte},
  };
  for (const Pieza pieza : {Encabezado, EncabezadoSinTurno, Turno})
    for (const auto& respuesta : respuestas) {
      const bool corte = pieza != Turno;
      SCOPED_TRACE(std::string(pieza == Encabezado ? "header: "
                               : corte             ? "header, no shift: "
                                                   : "shift: ") +
                   std::to_string(int(respuesta.respuesta)) + " " + respuesta.texto);
      Tienda tienda(false);
      TiendaEnvio& t = tienda.t;
      if (pieza == EncabezadoSinTurno) {
        t.conexion.Ejecutar("DELETE FROM IdsSkims");
        t.conexion.Ejecutar("DELETE FROM IdsTurnos");
      }
      if (pieza == Turno && respuesta.respuesta == Aceptada)  // a second piece under its id
        t.conexion.Ejecutar(
            "INSERT INTO IdsSkims (IdSkimServidor, IdTurno, IdTurnoServidor, IdTipoSkim, IdCaja, Fecha, "
            "Importe, "
            "Baja, IdConceptoSkim, IdEmpresa, ClaveMoneda, ValorTipoCambio) VALUES (0, 4, 0, 1, 1, "
            "'05/03/2024 13:00:00', 15, '0', 5, 1, 'MXN', 1)");
      const sync::PiezaConId conId = corte ? sync::PiezaConId::EncabezadoCorte : sync::PiezaConId::Turno;
      const int idLocal = corte ? 1 : 4;
      t.backoffice.Programar(corte ? C : TU, Perdida(true));
      tienda.Correr();
      t.backoffice.Limpiar();
      ASSERT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 1);
      const int correcto = corte ? t.backoffice.CortesRecibidos().value(0).IdCorteCaja : 900;
      ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, sync::ObtenerPorConfirmar(t.conexion)[0], true,
                                             correcto, QStringLiteral("ana")));
      EXPECT_EQ(sync::LeerIdPieza(t.conexion, conId, idLocal).Estado, sync::EstadoId::Tecleado);

      // The first piece under the id, and what the run names of it.
      const QString primera = pieza == Encabezado ? TU : pieza == EncabezadoSinTurno ? F : SK;
      const QString nombrePrimera =
          pieza == Encabezado ? QStringLiteral("turno 4 (corte de caja 1)")
          : pieza == EncabezadoSinTurno
              ? QStringLiteral("forma de pago Efectivo de la venta ORD-101 (corte de caja 1)")
              : QStringLiteral("retiro 1 del turno 4");
      Guion g;
      g.llamada = 1;
      g.mensaje = QString::fromUtf8(respuesta.texto);
      g.modo = respuesta.respuesta == Falla        ? M::Falla
               : respuesta.respuesta == Transporte ? M::NoXml
                                                   : M::EstadoDistinto;
      if (respuesta.respuesta == Aceptada) {
        // Taken (a cut's by its first form: its shift proves nothing of
        // it); the next piece under the same id is refused.
        g.llamada = 2;
        g.mensaje = QStringLiteral("Forma rechazada");
        t.backoffice.Programar(pieza == Turno ? SK : F, g);
      } else {
        t.backoffice.Programar(primera, g);
      }
      const sync::ResultadoEnvio r = tienda.Correr();

      if (respuesta.respuesta == Aceptada) {
        EXPECT_EQ(r.PorConfirmar, QStringList());
        EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
        const sync::IdPieza id = sync::LeerIdPieza(t.conexion, conId, idLocal);
        EXPECT_EQ(id.Estado, sync::EstadoId::Probado);
        EXPECT_EQ(id.IdServidor, correcto);
        t.backoffice.Limpiar();
        EXPECT_TRUE(tienda.Correr().Correcto);
        EsperarTodoUnaVez(tienda, pieza != EncabezadoSinTurno);
        continue;
      }
      if (respuesta.respuesta == Transporte) {
        // Only the piece waits, to be confirmed; the id stays as typed.
        EXPECT_TRUE(r.TransporteFallido);
        EXPECT_EQ(r.PorConfirmar, QStringList{nombrePrimera});
        const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
        ASSERT_EQ(lista.size(), 1);
        EXPECT_EQ(lista[0].Descripcion, nombrePrimera);
        const sync::IdPieza id = sync::LeerIdPieza(t.conexion, conId, idLocal);
        EXPECT_EQ(id.Estado, sync::EstadoId::Tecleado);
        EXPECT_EQ(id.IdServidor, correcto);
        ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], false, 0, QStringLiteral("ana")));
        t.backoffice.Limpiar();
        EXPECT_TRUE(tienda.Correr().Correcto);
        EsperarTodoUnaVez(tienda, pieza != EncabezadoSinTurno);
        continue;
      }
      const bool falla = respuesta.respuesta == Falla;
      const QString texto = QString::fromUtf8(respuesta.visto ? respuesta.visto : respuesta.texto);
      const QString base = sync::NombrePieza(conId, idLocal, 1);
      const QString nombre =
          base + (texto.isEmpty()
                      ? QStringLiteral(" (el back office rechazó el id %1 sin dar motivo)").arg(correcto)
                      : QStringLiteral(" (el back office respondió: %1)").arg(texto));
      // A faulted form is named before the header it brings back.
      EXPECT_EQ(r.PorConfirmar, !falla                        ? QStringList{nombre}
                                : pieza == EncabezadoSinTurno ? QStringList({nombrePrimera, nombre})
                                                              : QStringList({nombre, nombrePrimera}));
      // Held back with it, named in this very run.
      QStringList espera;
      if (pieza == Encabezado && !falla)
        espera << QStringLiteral("turno 4 (corte de caja 1) (espera su corte)");
      if (pieza == Encabezado || (pieza == Turno && !falla))
        espera << QStringLiteral("retiro 1 del turno 4 (espera su turno)");
      EXPECT_EQ(r.EnEspera, espera);
      EXPECT_EQ(tienda.Escrituras(), pieza == Encabezado           ? QStringList{TU}
                                     : pieza == EncabezadoSinTurno ? QStringList{F}
                                                                   : (QStringList{SK, F, F, DC}));

      const QList<sync::TPorConfirmar> vuelta = sync::ObtenerPorConfirmar(t.conexion);
      ASSERT_EQ(vuelta.size(), falla ? 2 : 1);
      const sync::TPorConfirmar devuelta = vuelta[0];
      EXPECT_EQ(devuelta.Tipo, corte ? TipoPorConfirmar::EncabezadoCorte : TipoPorConfirmar::Turno);
      EXPECT_EQ(devuelta.Descripcion, nombre);
      EXPECT_TRUE(sync::Devuelta(devuelta));
      EXPECT_EQ(devuelta.IdBackoffice.IdRechazado, correcto);
      EXPECT_EQ(t.Valor(corte ? "SELECT IdCorteServidor FROM IdsCortesEncabezado WHERE ID = 1"
                              : "SELECT IdTurnoServidor FROM IdsTurnos WHERE IdTurno = 4"),
                QStringLiteral("0"));
      // Stored as received.
      EXPECT_EQ(t.Valor(corte ? "SELECT RechazoServidor FROM IdsCortesEncabezado WHERE ID = 1"
                              : "SELECT RechazoServidor FROM IdsTurnos WHERE IdTurno = 4"),
                falla ? texto : QString::fromUtf8(respuesta.texto));
      // The refused id typed again is asked about; another is not.
      EXPECT_EQ(
          sync::PreguntaIdRechazado(devuelta.Nombre, devuelta.IdBackoffice, correcto),
          (texto.isEmpty() ? QStringLiteral("El back office rechazó el id %1 sin dar motivo.").arg(correcto)
                           : QStringLiteral("El back office respondió «%1» con el id %2.")
                                 .arg(texto, QString::number(correcto))) +
              QStringLiteral(" ¿Es %1 el id de %2 en el back office? Se enviará de nuevo con ese id.")
                  .arg(QString::number(correcto), base));
      EXPECT_EQ(sync::PreguntaIdRechazado(devuelta.Nombre, devuelta.IdBackoffice, correcto + 1), QString());
      // Named so until settled.
      t.backoffice.Limpiar();
      EXPECT_TRUE(tienda.Correr().PorConfirmar.contains(nombre));
      EXPECT_EQ(tienda.Escrituras(), QStringList());

      if (falla) {  // it never reached the back office
        ASSERT_EQ(vuelta[1].Descripcion, nombrePrimera);
        ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, vuelta[1], false, 0, QStringLiteral("ana")));
      }
      ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, devuelta, true, correcto, QStringLiteral("ana")));
      t.backoffice.Limpiar();
      EXPECT_TRUE(tienda.Correr().Correcto);
      EsperarTodoUnaVez(tienda, pieza != EncabezadoSinTurno);
      EXPECT_EQ(t.Valor("SELECT COUNT(RechazoServidor) FROM IdsTurnos") +
                    t.Valor("SELECT COUNT(RechazoServidor) FROM IdsCortesEncabezado"),
                QStringLiteral("00"));
    }
}

// A wrong id typed again is refused again, and comes back again: nothing
// is guessed. The right one then completes the cut once.
TEST(PorConfirmar, AWrongIdTypedAgainComesBackAgain) {
  Tienda tienda(false);
  TiendaEnvio& t = tienda.t;
  t.backoffice.Programar(C, Perdida(true));
  tienda.Correr();
  t.backoffice.Limpiar();
  const QString nombre =
      QStringLiteral("corte de caja 1 (el back office respondió: El corte de caja 999 no existe)");
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    const sync::TPorConfirmar p = sync::ObtenerPorConfirmar(t.conexion).value(0);
    EXPECT_EQ(sync::PreguntaIdRechazado(p.Nombre, p.IdBackoffice, 999).isEmpty(), vez == 0);
    ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, p, true, 999, QStringLiteral("ana")));
    t.backoffice.Programar(
        TU, {Guion::Modo::EstadoDistinto, 1, QStringLiteral("El corte de caja 999 no existe")});
    EXPECT_TRUE(tienda.Correr().PorConfirmar.contains(nombre));
    EXPECT_EQ(sync::ObtenerPorConfirmar(t.conexion).value(0).Descripcion, nombre);
  }
  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, sync::ObtenerPorConfirmar(t.conexion).value(0), true,
                                         t.backoffice.CortesRecibidos().value(0).IdCorteCaja,
                                         QStringLiteral("ana")));
  t.backoffice.Limpiar();
  tienda.Correr();
  EsperarTodoUnaVez(tienda);
}

// The header comes back from a form refused under its typed id, after its
// shift was settled under that id: the shift must not hand the refused id
// back to the header on the next run, which would send the forms under it
// again. A shift brought back clears the refused id off its unsent skims.
TEST(PorConfirmar, APieceBroughtBackLeavesTheRefusedIdOnNoRowOfIt) {
  Tienda tienda(false);
  TiendaEnvio& t = tienda.t;
  t.backoffice.Programar(C, Perdida(true));
  tienda.Correr();
  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, sync::ObtenerPorConfirmar(t.conexion).value(0), true,
                                         999, QStringLiteral("ana")));
  t.backoffice.Limpiar();
  t.backoffice.Programar(TU, Perdida(true));
  tienda.Correr();
  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, sync::ObtenerPorConfirmar(t.conexion).value(0), true,
                                         900, QStringLiteral("ana")));
  ASSERT_EQ(t.Valor("SELECT IdCorteCajaServidor FROM IdsTurnos WHERE IdTurno = 4"), QStringLiteral("999"));
  t.backoffice.Limpiar();
  t.backoffice.Programar(F, {Guion::Modo::EstadoDistinto, 1, QStringLiteral("Forma de pago rechazada")});
  tienda.Correr();
  EXPECT_EQ(t.Valor("SELECT COUNT(*) FROM IdsTurnos WHERE IdCorteCajaServidor = 999"), QStringLiteral("0"));

  t.backoffice.Limpiar();
  tienda.Correr();
  EXPECT_EQ(tienda.Escrituras(), QStringList());
  // The shift stays in the back office under 999, for a manager to put right.
  const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 2);
  EXPECT_EQ(lista[0].Descripcion,
            QStringLiteral("corte de caja 1 (el back office respondió: Forma de pago rechazada)"));
  EXPECT_EQ(lista[1].Tipo, TipoPorConfirmar::TurnoCorteAjeno);
  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], true,
                                         t.backoffice.CortesRecibidos().value(0).IdCorteCaja,
                                         QStringLiteral("ana")));
  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[1], true, 0, QStringLiteral("ana")));
  t.backoffice.Limpiar();
  tienda.Correr();
  EsperarTodoUnaVez(tienda);

  // A shift: its unsent skim loses the refused id, a sent one keeps its own.
  t.conexion.Ejecutar(
      "INSERT INTO IdsSkims (IdSkim, IdSkimServidor, IdTurno, IdTurnoServidor, IdTipoSkim, IdCaja, Fecha, "
      "Importe, Baja, IdConceptoSkim, IdEmpresa, ClaveMoneda, ValorTipoCambio) VALUES (8, 0, 4, 901, 2, 1, "
      "'05/03/2024 14:00:00', 25, '0', 5, 1, 'MXN', 1), (9, 805, 4, 901, 2, 1, '05/03/2024 15:00:00', 25, "
      "'0', 5, 1, 'MXN', 1)");
  sync::Rechazar(t.conexion, sync::PiezaConId::Turno, 4, 901, QStringLiteral("Turno cerrado"));
  EXPECT_EQ(t.Valor("SELECT group_concat(IdTurnoServidor) FROM (SELECT IdTurnoServidor FROM IdsSkims WHERE "
                    "IdSkim IN (8, 9) ORDER BY IdSkim)"),
            QStringLiteral("0,901"));
}

// The back office takes the shift under the wrong cut id a manager typed,
// then refuses a form under it: the shift stays there under that id. It is
// listed in those words (sending it again would make a second shift) until
// a manager says it was put right there, whatever becomes of its cut.
TEST(PorConfirmar, AShiftTakenUnderARefusedCutIdIsListedUntilPutRight) {
  Tienda tienda(false);
  TiendaEnvio& t = tienda.t;
  t.backoffice.Programar(C, Perdida(true));
  tienda.Correr();
  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, sync::ObtenerPorConfirmar(t.conexion).value(0), true,
                                         999, QStringLiteral("ana")));
  t.backoffice.Limpiar();
  t.backoffice.Programar(F,
                         {Guion::Modo::EstadoDistinto, 1, QStringLiteral("El corte de caja 999 no existe")});
  EXPECT_TRUE(tienda.Correr().EnPanel);
  ASSERT_EQ(tienda.Escrituras(), (QStringList{TU, SK, F}));
  const QString idTurno = t.Valor("SELECT IdTurnoServidor FROM IdsTurnos WHERE IdTurno = 4");
  ASSERT_GT(idTurno.toInt(), 0);

  QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 2);
  EXPECT_EQ(lista[0].Tipo, TipoPorConfirmar::EncabezadoCorte);
  const sync::TPorConfirmar turno = lista[1];
  EXPECT_EQ(turno.Tipo, TipoPorConfirmar::TurnoCorteAjeno);
  EXPECT_EQ(
      turno.Descripcion,
      QStringLiteral("turno 4 (corte de caja 1): está en el back office con el id %1 bajo el id de corte "
                     "999, que el back office rechazó después para el corte de caja 1; corríjalo en el "
                     "back office (enviarlo de nuevo crearía un segundo turno)")
          .arg(idTurno));
  EXPECT_FALSE(sync::PideIdBackoffice(turno.Tipo));
  EXPECT_EQ(
      sync::SinReenvio(turno),
      QStringLiteral("El turno 4 (corte de caja 1) ya está en el back office: enviarlo de nuevo crearía un "
                     "segundo turno. Corríjalo en el back office y responda «Llegó»."));
  EXPECT_THROW(sync::ResolverPorConfirmar(t.conexion, turno, false, 0, QStringLiteral("ana")),
               std::invalid_argument);

  // The cut under its right id: the shift is not sent again, and stays listed.
  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], true,
                                         t.backoffice.CortesRecibidos().value(0).IdCorteCaja,
                                         QStringLiteral("ana")));
  t.backoffice.Limpiar();
  tienda.Correr();
  EXPECT_FALSE(tienda.Escrituras().contains(TU));
  lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 1);
  EXPECT_EQ(lista[0].Tipo, TipoPorConfirmar::TurnoCorteAjeno);

  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], true, 0, QStringLiteral("ana")));
  EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
  EXPECT_FALSE(sync::ResolverPorConfirmar(t.conexion, lista[0], true, 0, QStringLiteral("ana")));
  EXPECT_EQ(t.Valor("SELECT IdTurnoServidor FROM IdsTurnos WHERE IdTurno = 4"), idTurno);
}

// A wrong id (999) typed for a cut header or a shift by a version that kept
// no typed mark, then the store upgraded: the id counts as typed, so the
// back office's refusal brings the piece back. Rows the upgrade finds
// proven, or refused under the earlier form, keep their meaning.
TEST(PorConfirmar, AnUpgradedStoreTreatsAnUnprovenIdAsTyped) {
  for (const bool corte : {true, false}) {
    SCOPED_TRACE(corte ? "header" : "shift");
    Tienda tienda(false);
    TiendaEnvio& t = tienda.t;
    t.backoffice.Programar(corte ? C : TU, Perdida(true));
    tienda.Correr();
    t.backoffice.Limpiar();
    ASSERT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 1);
    // "Llegó" as the earlier version wrote it.
    t.conexion.Ejecutar(corte ? "UPDATE IdsCortesEncabezado SET IdCorteServidor = 999, EnvioEnCurso = 0"
                              : "UPDATE IdsTurnos SET IdTurnoServidor = 999, EnvioEnCurso = 0");
    // Yesterday's cut and shift, all sent; and a cut the previous version
    // brought back from its typed id 777.
    t.conexion.Ejecutar(
        "INSERT INTO IdsCortesEncabezado (ID, IdCorteServidor, IdCaja, IdEmpresa) VALUES (2, 801, 1, 1), (3, "
        "0, "
        "1, 1)");
    t.conexion.Ejecutar(
        "UPDATE IdsCortesEncabezado SET EnvioEnCurso = 1, IdTecleado = 777, RechazoServidor = 'No' WHERE ID "
        "= 3");
    t.conexion.Ejecutar(
        "INSERT INTO IdsCortePagosCompras (TotalPago, IdPedido, FechaCorte, Enviado, NumeroOrdenPedido, "
        "IdEncabezadoCorte) VALUES (5, 1, '04/03/2024', 1, 'ORD-100', 2)");
    t.conexion.Ejecutar(
        "INSERT INTO IdsTurnos (IdTurno, IdTurnoServidor, IdCorteCaja, IdCaja, IdCorteCajaServidor, "
        "FechaCierre) "
        "VALUES (5, 802, 2, 1, 801, '04/03/2024 20:00:00')");
    t.conexion.Ejecutar(
        "INSERT INTO IdsSkims (IdSkimServidor, IdTurno, IdTurnoServidor, IdTipoSkim, IdCaja, Fecha, Importe) "
        "VALUES (803, 5, 802, 1, 1, '04/03/2024 12:00:00', 10)");
    // As the store stood before IdRechazado.
    QuitarColumna(t.conexion, "IdsCortesEncabezado", QStringLiteral("IdRechazado"));
    QuitarColumna(t.conexion, "IdsTurnos", QStringLiteral("IdRechazado"));
    ActualizarEstructuraBD(t.conexion);

    const sync::PiezaConId conId = corte ? sync::PiezaConId::EncabezadoCorte : sync::PiezaConId::Turno;
    const int idLocal = corte ? 1 : 4;
    EXPECT_EQ(sync::LeerIdPieza(t.conexion, conId, idLocal).Estado, sync::EstadoId::Tecleado);
    EXPECT_EQ(sync::LeerIdPieza(t.conexion, sync::PiezaConId::EncabezadoCorte, 2).Estado,
              sync::EstadoId::Probado);
    EXPECT_EQ(sync::LeerIdPieza(t.conexion, sync::PiezaConId::Turno, 5).Estado, sync::EstadoId::Probado);
    const sync::IdPieza rechazado = sync::LeerIdPieza(t.conexion, sync::PiezaConId::EncabezadoCorte, 3);
    EXPECT_EQ(rechazado.Estado, sync::EstadoId::Rechazado);
    EXPECT_EQ(rechazado.IdRechazado, 777);
    t.conexion.Ejecutar("DELETE FROM IdsCortesEncabezado WHERE ID = 3");
    t.conexion.Ejecutar("DELETE FROM IdsCortePagosCompras WHERE IdEncabezadoCorte = 2");

    t.backoffice.Programar(corte ? TU : SK, {Guion::Modo::EstadoDistinto, 1, QStringLiteral("No existe")});
    const QString nombre =
        sync::NombrePieza(conId, idLocal, 1) + QStringLiteral(" (el back office respondió: No existe)");
    EXPECT_TRUE(tienda.Correr().PorConfirmar.contains(nombre));
    const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Descripcion, nombre);
    ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], true,
                                           corte ? t.backoffice.CortesRecibidos().value(0).IdCorteCaja : 900,
                                           QStringLiteral("ana")));
    t.backoffice.Limpiar();
    tienda.Correr();
    EsperarTodoUnaVez(tienda);
  }
}

TEST(PorConfirmar, BackOfficeIdMustBeAWholeNumberAboveZero) {
  const struct {
    const char* texto;
    std::optional<int> id;
  } casos[] = {{"  4512 ", 4512}, {"0", {}}, {"-3", {}}, {"12a", {}}, {"", {}}, {"1.5", {}}};
  for (const auto& caso : casos)
    EXPECT_EQ(sync::LeerIdBackoffice(QString::fromUtf8(caso.texto)), caso.id) << caso.texto;
}

}  // namespace
}  // namespace zarvo::pruebas

namespace zarvo::pruebas {
namespace {

// The upload lists a sale whose header was answered a duplicate of another
// sale with the reason and no id. Cancelled here too, it is the cancelled
// sale's row; otherwise a row of its own. "No llegó" ends it: the sale
// stays here, noted, no longer waits and is never listed or sent again.
// "Llegó" is refused where its marks say plainly it is another sale's; where
// nothing told the two apart it takes the id, checked as for a header, and
// the sale waits to send the rest.
TEST(PorConfirmar, ASaleAnotherSaleStandsForIsNotedOrTakenOnlyWhereNothingToldThemApart) {
  const QString distinta =
      QStringLiteral("el back office tiene otra venta con la serie A y el folio 101 (id 5001)");
  const QString indistinta = QStringLiteral(
      "el back office tiene una venta con la serie A y el folio 101 (id 5001) que no se distingue de esta");
  const struct {
    const char* caso;
    int otra;  // OtraVentaBackoffice; 0: an older version's listing
    bool canceladaAqui, llego;
    TipoPorConfirmar tipo;
    const char* marcas;  // IDPedido/Enviado/Pendiente/EnvioEnCurso; empty: refused, unchanged
  } casos[] = {
      {"another sale's, cancelled here", kOtraVentaDistinta, true, false, TipoPorConfirmar::VentaCancelada,
       "0/0/0/3"},
      {"another sale's, did not arrive", kOtraVentaDistinta, false, false, TipoPorConfirmar::OtraVenta,
       "0/0/0/4"},
      {"another sale's, listed by an older version, did not arrive", kOtraVentaNinguna, false, false,
       TipoPorConfirmar::OtraVenta, "0/0/0/4"},
      {"another sale's, arrived", kOtraVentaDistinta, false, true, TipoPorConfirmar::OtraVenta, ""},
      {"nothing told them apart, did not arrive", kOtraVentaIndistinta, false, false,
       TipoPorConfirmar::VentaIndistinta, "0/0/0/4"},
      {"nothing told them apart, arrived", kOtraVentaIndistinta, false, true,
       TipoPorConfirmar::VentaIndistinta, "5001/1/1/0"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    const int otra = t.ventas.Guardar(VentaFixture(QStringLiteral("102")));
    t.conexion.Ejecutar(QStringLiteral("UPDATE IdsPedidos SET IDPedido = 9999, Enviado = 1 WHERE ID = %1")
                            .arg(otra)
                            .toUtf8());
    t.conexion.Ejecutar("UPDATE IdsPedidos SET Pendiente = '1' WHERE IDPedido IS NULL OR IDPedido = 0");
    const QString motivo = caso.otra == kOtraVentaIndistinta ? indistinta : distinta;
    const EstadoEnvioVenta guardada = LeerEstadoEnvio(t.conexion, id);
    EscribirEstado(t.conexion, guardada, TrasOtraVenta(guardada, caso.otra, motivo));
    if (caso.canceladaAqui)
      t.conexion.Ejecutar(
          QStringLiteral("INSERT INTO idsPedidosCancelados (IdPedido, NumeroOrden) SELECT ID, "
                         "NumeroOrden FROM IdsPedidos WHERE ID = %1")
              .arg(id)
              .toUtf8());
    EXPECT_TRUE(VentaEsperaEnvio(t.conexion, id));
    const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Descripcion, QStringLiteral("venta ORD-101 (%1)").arg(motivo));
    EXPECT_EQ(lista[0].Tipo, caso.tipo);
    ASSERT_TRUE(lista[0].Importe);
    EXPECT_DOUBLE_EQ(*lista[0].Importe, 130);
    const QString marcas =
        QStringLiteral(
            "SELECT COALESCE(IDPedido, 0) || '/' || Enviado || '/' || Pendiente || '/' || EnvioEnCurso "
            "FROM IdsPedidos WHERE ID = %1")
            .arg(id);
    const QString antes = t.Valor(marcas);
    if (QString::fromLatin1(caso.marcas).isEmpty()) {
      EXPECT_THROW(sync::ResolverPorConfirmar(t.conexion, lista[0], caso.llego, 5001, QStringLiteral("ana")),
                   std::invalid_argument);
      EXPECT_EQ(t.Valor(marcas), antes);
      continue;
    }
    if (caso.llego) {
      // Only the checked road takes a sale's id.
      EXPECT_THROW(sync::ResolverPorConfirmar(t.conexion, lista[0], true, 5001, QStringLiteral("ana")),
                   std::invalid_argument);
      EXPECT_EQ(t.LlegoConId(lista[0], 9999).Mensaje,
                QStringLiteral("El id 9999 ya es de la venta ORD-102 en esta terminal."));
      EXPECT_EQ(t.Valor(marcas), antes);
      t.RegistroEnBackoffice(5001, QStringLiteral("101"));
      ASSERT_EQ(t.LlegoConId(lista[0], 5001).fin, sync::RespuestaIdVenta::Fin::Tomada);
    } else {
      ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], false, 0, QStringLiteral("ana")));
    }
    EXPECT_EQ(t.Valor(marcas), QString::fromLatin1(caso.marcas));
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
    // Noted, it no longer waits, and the history may cancel it; taken, it
    // waits to send the rest.
    EXPECT_EQ(VentaEsperaEnvio(t.conexion, id), caso.llego);
    if (caso.llego || caso.canceladaAqui) continue;
    EXPECT_TRUE(MotivoNoCancelable(t.conexion, id).isEmpty());
    EXPECT_TRUE(
        t.carpeta.Leer(QString::fromLatin1(kLogOperaciones))
            .contains(QStringLiteral("El gerente ana indicó que no llegó al back office: venta ORD-101 "
                                     "(%1); queda en la terminal, anotada, y no se envía")
                          .arg(motivo)));
  }
}

// A sale whose header no read settles is listed with its header unknown:
// the manager answers with its back-office id, which no other sale of the
// terminal may hold, or that it did not arrive. Either way it waits to send
// the rest, and the header goes again only when it did not arrive, still as
// one that went: a duplicate answer is read back, not taken for another sale.
TEST(PorConfirmar, AHeaderNoReadSettlesIsAnsweredWithAnIdOfItsOwn) {
  for (const bool llego : {true, false}) {
    SCOPED_TRACE(llego ? "arrived" : "did not arrive");
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    const int otra = t.ventas.Guardar(VentaFixture(QStringLiteral("102")));
    t.conexion.Ejecutar(QStringLiteral("UPDATE IdsPedidos SET IDPedido = 9999, Enviado = 1 WHERE ID = %1")
                            .arg(otra)
                            .toUtf8());
    const EstadoEnvioVenta guardada = LeerEstadoEnvio(t.conexion, id);
    EstadoEnvioVenta listada = guardada;
    listada.Etapa = kVentaPorConfirmar;
    listada.Perdida = QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC);
    listada.LecturasFallidas = 3;
    listada.Motivo = QStringLiteral("el back office no responde la consulta");
    listada.Pendiente = true;
    EscribirEstado(t.conexion, guardada, listada);

    const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Tipo, TipoPorConfirmar::EncabezadoVenta);
    EXPECT_EQ(lista[0].Descripcion, QStringLiteral("venta ORD-101 (sin saber si llegó: encabezado; el back "
                                                   "office no responde la consulta)"));
    EXPECT_EQ(sync::IdBackofficeAjeno(t.conexion, lista[0], 9999),
              QStringLiteral("El id 9999 ya es de la venta ORD-102 en esta terminal."));
    EXPECT_EQ(sync::IdBackofficeAjeno(t.conexion, lista[0], 5000), QString());
    EXPECT_EQ(t.LlegoConId(lista[0], 9999).Mensaje,
              QStringLiteral("El id 9999 ya es de la venta ORD-102 en esta terminal."));
    t.RegistroEnBackoffice(5000, QStringLiteral("101"));
    if (llego) {
      ASSERT_EQ(t.LlegoConId(lista[0], 5000).fin, sync::RespuestaIdVenta::Fin::Tomada);
    } else {
      ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], false, 0, QStringLiteral("ana")));
    }
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
    EXPECT_EQ(
        t.Valor(QStringLiteral("SELECT COALESCE(IDPedido, 0) || '/' || Enviado || '/' || Pendiente || '/' || "
                               "EnvioEnCurso || '/' || COALESCE(EstadoPosteo, 0) || '/' || "
                               "COALESCE(MotivoPorConfirmar, '-') FROM IdsPedidos WHERE ID = %1")
                    .arg(id)),
        llego ? QStringLiteral("5000/1/1/0/1/-") : QStringLiteral("0/0/1/1/0/-"));
    EXPECT_TRUE(VentaEsperaEnvio(t.conexion, id));
  }
}

// The store is copied after its sale is made and before it goes; the first
// store sends the sale, then the copy takes its place and runs. The copy's
// header is answered a duplicate, read back and linked. Where the record held
// its payments and lines already, its posting is not sent on the copy's own
// mark (which says it never went): it is listed as a posting in doubt while
// the cut, its shift and withdrawal still go; "llegó" ends it, "no llegó"
// sends it once. Where the record held the header alone, the copy sends the
// rest and the posting itself. The back office ends with one posting.
TEST(PorConfirmar, ACopiedStoresLinkedSaleLeavesItsPostingToAManager) {
  Guion pagina;
  pagina.modo = Guion::Modo::Error500;  // not applied
  const struct {
    const char* caso;
    QString falla;  // the first store's call the back office does not apply
    bool llego;     // the manager's answer, as the back office has it
    bool listado;   // the copy's posting goes to a manager
  } casos[] = {
      {"whole there with its posting", {}, true, true},
      {"whole there, its posting never taken", PO, false, true},
      {"the header alone there", P, false, false},
  };
  const QString posteo = QStringLiteral("posteo contable de la venta ORD-101");
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Tienda tienda(true);
    TiendaEnvio& t = tienda.t;
    const int id = t.Valor(QStringLiteral("SELECT ID FROM IdsPedidos")).toInt();
    ASSERT_TRUE(t.GuardarCopia(QStringLiteral("copia.s3db")));
    if (!caso.falla.isEmpty()) t.backoffice.Programar(caso.falla, pagina);
    t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, id);
    ASSERT_EQ(t.backoffice.VentasRecibidas().size(), 1);
    ASSERT_TRUE(t.RestaurarCopia(QStringLiteral("copia.s3db")));
    t.backoffice.Limpiar();

    for (int corrida = 1; corrida <= (caso.listado ? 2 : 1); ++corrida) {
      SCOPED_TRACE(corrida);
      const sync::ResultadoEnvio r = tienda.Correr();
      EXPECT_EQ(r.PorConfirmar, caso.listado ? QStringList{posteo} : QStringList());
      EXPECT_EQ(tienda.Escrituras().count(PO), caso.listado ? 0 : 1);
      // The sale itself went whole: the cut does not wait for its posting.
      EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
      EXPECT_EQ(t.backoffice.CortesRecibidos().size(), 1);
      t.backoffice.Limpiar();
    }
    if (caso.listado) {
      const auto lista = sync::ObtenerPorConfirmar(t.conexion);
      ASSERT_EQ(lista.size(), 1);
      EXPECT_EQ(lista[0].Tipo, TipoPorConfirmar::Posteo);
      EXPECT_EQ(lista[0].Descripcion, posteo);
      EXPECT_TRUE(t.LogExcepciones().contains(
          QStringLiteral("El back office ya tenía pagos o líneas de la venta con Folio = \"ORD-101\"")));
      ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], caso.llego, 0, QStringLiteral("ana")));
      tienda.Correr();
      EXPECT_EQ(tienda.Escrituras().count(PO), caso.llego ? 0 : 1);
      t.backoffice.Limpiar();
    }
    tienda.Correr();
    EXPECT_EQ(tienda.Escrituras(), QStringList());

    const auto recibidas = t.backoffice.VentasRecibidas();
    ASSERT_EQ(recibidas.size(), 1);
    EXPECT_EQ(recibidas[0].enviosContabilidad, 1);
    EXPECT_EQ(recibidas[0].lineas.size(), 2);
    EXPECT_EQ(recibidas[0].pagos.size(), 2);
    EXPECT_EQ(t.backoffice.Duplicados(),
              QStringList{QStringLiteral("AgregarPedidoIntegrado2: serie A folio 101 caja 1")});
    EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
    EXPECT_EQ(t.backoffice.CortesRecibidos().size(), 1);
    EXPECT_TRUE(t.backoffice.Repetidas().isEmpty());
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
    EXPECT_FALSE(VentaEsperaEnvio(t.conexion, id));
    EXPECT_EQ(
        t.Valor(QStringLiteral("SELECT COALESCE(EstadoPosteo, 0) FROM IdsPedidos WHERE ID = %1").arg(id)),
        QStringLiteral("0"));
  }
}

}  // namespace
}  // namespace zarvo::pruebas
