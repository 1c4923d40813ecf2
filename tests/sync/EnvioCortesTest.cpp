#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <map>

#include "backoffice/soap/ValoresSoap.h"
#include "core/Sesion.h"
#include "core/modules/LNControl.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/ActualizacionBD.h"
#include "payment/AlmacenCobroBD.h"
#include "payment/CargaTicket.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "payment/TicketVenta.h"
#include "payment/ValidacionPago.h"
#include "payment/VentaCobroPrueba.h"
#include "register/EfectivoCaja.h"
#include "register/LNSkims.h"
#include "register/MovimientoEfectivo.h"
#include "register/corte/LNCortesCaja.h"
#include "sale/agil/PagoVentaAgil.h"
#include "support/FallosAlmacen.h"
#include "support/HijoPausado.h"
#include "support/TablaRecortada.h"
#include "sync/ComprobacionIdCorte.h"
#include "sync/CorridaSincronizacion.h"
#include "sync/LNPorConfirmar.h"
#include "sync/PasosEnvioVentas.h"
#include "sync/TiendaEnvio.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;
using sync::ContextoEnvio;

const QString C = QStringLiteral("AgregarCorteCajaRetornaId2"),
              F = QStringLiteral("AgregarFormaPagoCorteCaja"), DC = QStringLiteral("AgregarDetalleCorteCaja"),
              TU = QStringLiteral("AgregarTurno"), SK = QStringLiteral("AgregarSkimConMultimoneda");

// The cut steps of a run: the cut flags, then the upload.
sync::ResultadoEnvio SubirCortes(ContextoEnvio& c) {
  sync::ResultadoEnvio r = sync::ActualizarCorteCajaPedidos(c);
  r.Sumar(sync::AgregarCorteCajaRetornaDatoAutomatico(c));
  return r;
}

// A cut of register 1: a card and two cash instalments (one with change),
// USD cash, and a cancelled sale paid with change.
struct CorteFixture {
  explicit CorteFixture(TiendaEnvio& t, bool conTurno = true, bool soloPrimera = false) : t(t) {
    VentaGuardada mxn = VentaFixture(QStringLiteral("1"));
    mxn.Lineas = {{101, 1, 115, 115, 115}};
    mxn.Pagos = {{QStringLiteral("Tarjeta de crédito"), 50, 0},
                 {QStringLiteral("Efectivo"), 30, 0},
                 {QStringLiteral("Efectivo"), 40, 5}};
    VentaGuardada usd = VentaFixture(QStringLiteral("2"));
    usd.Lineas = {{102, 1, 170, 170, 170}};
    usd.Pagos = {{QStringLiteral("Efectivo"), 10, 5, QStringLiteral("USD"), 17.5, QStringLiteral("Dólares")}};
    VentaGuardada cancelada = VentaFixture(QStringLiteral("3"));
    cancelada.Estatus = QStringLiteral("CANCELADO");
    cancelada.Lineas = {{103, 1, 90, 90, 90}};
    cancelada.Pagos = {
        {QStringLiteral("Efectivo"), 100, 10},
        {QStringLiteral("Efectivo"), 100, 10, QStringLiteral("MXN"), 1, {}, QStringLiteral("CANCELACION")}};
    ids = {t.ventas.Guardar(mxn), t.ventas.Guardar(usd), t.ventas.Guardar(cancelada)};

    t.conexion.Ejecutar(
        "INSERT INTO IdsCortesEncabezado (ID, FechaCorteRealizadoFormato, FechaHoraAplicaCorte, "
        "PagoPendienteCredito, EfectivoEntregado, EfectivoFinal, IdCaja, IdEmpresa) VALUES (1, "
        "'05/03/2024 20:00:00', '05/03/2024 20:01:00', 12.5, 300, 305.5, 1, 1)");
    const QList<std::pair<int, double>> filas =
        soloPrimera ? QList<std::pair<int, double>>{{0, 50}, {0, 30}, {0, 35}}
                    : QList<std::pair<int, double>>{{0, 50}, {0, 30}, {0, 35}, {1, 170}, {2, 90}};
    for (const auto& [venta, total] : filas) {
      bd::Sentencia s = t.conexion.Preparar(
          "INSERT INTO IdsCortePagosCompras (TotalPago, IdPedido, FechaCorte, Enviado, NumeroOrdenPedido, "
          "IdEncabezadoCorte) VALUES (:PTotal, :PId, '05/03/2024', 0, :POrden, 1)");
      s.Enlazar("PTotal", total).Enlazar("PId", ids[venta]);
      s.Enlazar("POrden", QStringLiteral("ORD-%1").arg(venta + 1)).Ejecutar();
    }
    if (!conTurno) return;
    t.conexion.Ejecutar(
        "INSERT INTO IdsTurnos (IdTurno, IdTurnoServidor, IdVendedor, FechaHoraAperturaCaja, "
        "FechaHoraCierreCaja, "
        "IdCorteCaja, IdCaja, IdCorteCajaServidor, FechaCierre) VALUES (4, 0, 3, '05/03/2024 08:00:00', "
        "'05/03/2024 20:00:00', 1, 1, 0, '05/03/2024 20:00:00')");
    t.conexion.Ejecutar(
        "INSERT INTO IdsSkims (IdSkimServidor, IdTurno, IdTurnoServidor, IdTipoSkim, IdCaja, Fecha, Importe, "
        "Baja, "
        "IdConceptoSkim, IdEmpresa, ClaveMoneda, ValorTipoCambio) VALUES "
        "(0, 4, 0, 1, 1, '05/03/2024 12:00:00', 100, '0', 5, 1, 'MXN', 1), "
        "(0, 4, 0, 2, 1, '05/03/2024 13:00:00', 50, '0', 4, 1, 'MXN', 1)");
  }

  // The sales go up first, as a run does before the cuts.
  void EnviarVentas() {
    EXPECT_TRUE(t.Correr([](ContextoEnvio& c) { return sync::EnviarVentasAPosDemanda(c); }).Correcto);
    t.backoffice.Limpiar();
  }

  sync::ResultadoEnvio Subir() { return t.Correr(SubirCortes); }

  QString IdWeb(int venta) {
    return t.Valor("SELECT IDPedido FROM IdsPedidos WHERE ID = " + QString::number(ids[venta]));
  }

  TiendaEnvio& t;
  QList<int> ids;
};

QStringList Parametros(const BackofficeFalso::PeticionRecibida& p, const QStringList& nombres) {
  QStringList valores;
  for (const QString& n : nombres) valores << p.Parametro(n);
  return valores;
}

Guion Fallo(Guion::Modo modo, int llamada) {
  Guion g;
  g.modo = modo;
  g.llamada = llamada;
  if (modo == Guion::Modo::EstadoDistinto) g.mensaje = QStringLiteral("No permitido");
  return g;
}

TEST(EnvioCortes, CutWithShiftSkimsAndEveryKindOfPayment) {
  TiendaEnvio t;
  CorteFixture f(t);
  f.EnviarVentas();

  const sync::ResultadoEnvio r = f.Subir();

  EXPECT_TRUE(r.Correcto);
  EXPECT_EQ(t.Operaciones(), (QStringList{C, TU, SK, SK, F, F, DC, F, DC}));
  const auto cortes = t.backoffice.CortesRecibidos();
  ASSERT_EQ(cortes.size(), 1);
  const QString idCorte = QString::number(cortes[0].IdCorteCaja);
  EXPECT_EQ(
      Parametros(t.De(C)[0], {"IdAlmacen", "IdCaja", "ImporteTotalVentas", "CantidadVentas",
                              "ImporteTotalCancelado", "CantidadVentasCanceladas", "IdUsuarioRealizaCorte",
                              "ImporteSaldoPendienteCredito", "EfectivoEntregado", "Efectivofinal"}),
      (QStringList{"1", "1", "285", "2", "90", "1", "8", "12.5", "300", "305.5"}));
  EXPECT_TRUE(t.De(C)[0].Parametro("FechaCorte").startsWith(QStringLiteral("2024-03-05T20:00:00")));
  EXPECT_TRUE(t.De(C)[0].Parametro("FechaHoraAlta").startsWith(QStringLiteral("2024-03-05T20:01:00")));
  EXPECT_EQ(t.De(TU)[0].Parametro("IdCorteCaja"), idCorte);

  const QStringList forma{"IdFormaPago", "IdCorteCaja", "Importe", "Cambio", "ValorTipoCambio"};
  const auto formas = t.De(F);
  ASSERT_EQ(formas.size(), 3);
  EXPECT_EQ(Parametros(formas[0], forma), (QStringList{"1", idCorte, "70", "5", "1"}));
  EXPECT_EQ(Parametros(formas[1], forma), (QStringList{"2", idCorte, "50", "0", "1"}));
  EXPECT_EQ(Parametros(formas[2], forma), (QStringList{"3", idCorte, "10", "5", "17.5"}));
  const QStringList detalle{"IdCorteCaja", "IdPedido", "IdEstatusPedido"};
  EXPECT_EQ(Parametros(t.De(DC)[0], detalle), (QStringList{idCorte, f.IdWeb(0), "2"}));
  EXPECT_EQ(Parametros(t.De(DC)[1], detalle), (QStringList{idCorte, f.IdWeb(1), "2"}));

  EXPECT_EQ(t.Valor("SELECT IdCorteServidor FROM IdsCortesEncabezado WHERE ID = 1"), idCorte);
  EXPECT_EQ(
      t.Valor("SELECT group_concat(Enviado, '') FROM (SELECT Enviado FROM IdsCortePagosCompras ORDER BY "
              "IdsCortePagos)"),
      QStringLiteral("11111"));  // the cancelled sale's too: it took nothing this cut counted
  EXPECT_EQ(t.Valor("SELECT COUNT(*) FROM IdsSkims WHERE IdSkimServidor > 0"), QStringLiteral("2"));
  EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());

  t.backoffice.Limpiar();
  EXPECT_TRUE(f.Subir().Correcto);
  EXPECT_EQ(t.Operaciones(), QStringList());  // a second run calls nothing
}

// A cut row that cannot be read (an empty date) is logged and named so; a
// readable cut whose store write fails while it is sent is named for that;
// the cut before them still goes up.
TEST(EnvioCortes, AnUnreadableCutAndAStoreFailureWhileSendingOneAreNamedAndTheOthersGoUp) {
  TiendaEnvio t;
  for (int corte = 1; corte <= 3; ++corte) {
    VentaGuardada venta = VentaFixture(QString::number(corte));
    venta.Lineas = {{101, 1, 50, 50, 50}};
    venta.Pagos = {{QStringLiteral("Efectivo"), 50, 0}};
    const int id = t.ventas.Guardar(venta);
    bd::Sentencia e = t.conexion.Preparar(
        "INSERT INTO IdsCortesEncabezado (ID, FechaCorteRealizadoFormato, FechaHoraAplicaCorte, IdCaja, "
        "IdEmpresa) VALUES (:PID, :PFecha, :PAlta, 1, 1)");
    e.Enlazar("PID", corte)
        .Enlazar("PFecha", QStringLiteral("0%1/03/2024 20:00:00").arg(corte))
        .Enlazar("PAlta", corte == 2 ? QString() : QStringLiteral("05/03/2024 20:01:00"))
        .Ejecutar();
    bd::Sentencia s = t.conexion.Preparar(
        "INSERT INTO IdsCortePagosCompras (TotalPago, IdPedido, FechaCorte, Enviado, NumeroOrdenPedido, "
        "IdEncabezadoCorte) VALUES (50, :PId, '05/03/2024', 0, :POrden, :PCorte)");
    s.Enlazar("PId", id).Enlazar("POrden", QStringLiteral("ORD-%1").arg(corte)).Enlazar("PCorte", corte);
    s.Ejecutar();
  }
  EXPECT_TRUE(t.Correr([](ContextoEnvio& c) { return sync::EnviarVentasAPosDemanda(c); }).Correcto);
  t.backoffice.Limpiar();
  // Cut 3 reads well; the store refuses a write while it is being sent.
  t.conexion.Ejecutar(
      "CREATE TRIGGER DiscoLleno BEFORE UPDATE ON IdsCortePagosCompras WHEN OLD.IdEncabezadoCorte = 3 BEGIN "
      "SELECT RAISE(ABORT, 'disco lleno'); END");

  const sync::ResultadoEnvio r = t.Correr(SubirCortes);
  EXPECT_EQ(r.SinEnviar,
            (QStringList{QStringLiteral("corte de caja 2 (no se pudo leer)"),
                         QStringLiteral("corte de caja 3 (falló la base de datos local al enviarlo)")}));
  EXPECT_EQ(t.backoffice.CortesRecibidos().size(), 2);
  EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
  EXPECT_EQ(t.De(F).size(), 1);
  EXPECT_EQ(
      t.Valor("SELECT group_concat(Enviado, '') FROM (SELECT Enviado FROM IdsCortePagosCompras ORDER BY "
              "IdEncabezadoCorte)"),
      QStringLiteral("100"));
  const QString log = t.carpeta.Leer(QString::fromLatin1(kLogExcepciones));
  EXPECT_TRUE(log.contains(QStringLiteral("No se pudo leer el corte de caja 2: ")));
  EXPECT_TRUE(log.contains(QStringLiteral("Falló la base de datos local al enviar el corte de caja 3: ")));
  EXPECT_FALSE(log.contains(QStringLiteral("No se pudo leer el corte de caja 3")));
  const sync::ResultadoCorrida terminada{sync::FinCorrida::Terminada, sync::kSincronizacionTerminada, {}};
  EXPECT_TRUE(sync::MensajeFinal(terminada, r.PorConfirmar, !r.Correcto, r.SinEnviar)
                  .contains(QStringLiteral("\nSin enviar: corte de caja 2 (no se pudo leer)")));
}

TEST(EnvioCortes, CutWithoutShiftSendsItsHeaderOnceOverTwoRuns) {
  TiendaEnvio t;
  CorteFixture f(t, false, true);
  f.EnviarVentas();
  BackofficeFalso::Guion rechazo;
  rechazo.modo = Guion::Modo::EstadoDistinto;
  t.backoffice.Programar(F, rechazo);
  const sync::ResultadoEnvio primera = f.Subir();
  EXPECT_FALSE(primera.Correcto);
  EXPECT_FALSE(primera.TransporteFallido);

  t.backoffice.Programar(F, {});
  EXPECT_TRUE(f.Subir().Correcto);

  EXPECT_EQ(t.De(C).size(), 1);
  EXPECT_EQ(t.backoffice.CortesRecibidos().size(), 1);
  EXPECT_EQ(t.Valor("SELECT SUM(Enviado) FROM IdsCortePagosCompras"), QStringLiteral("3"));
}

// The back office has no read of its cuts: a header whose answer was lost,
// or came as a fault or an error page after it was applied, or without a
// usable id, cannot be confirmed, so the cut waits, named from the first
// run, and nothing more is sent.
TEST(EnvioCortes, LostCutHeaderAnswerIsNeverFollowedByASecondCut) {
  using M = Guion::Modo;
  Guion sinId = Fallo(M::EstadoDistinto, 1);
  sinId.estado = 0;
  const struct {
    const char* caso;
    Guion guion;
    bool detiene;  // the first run's sending stops there
    int cortes;    // held by the back office
  } casos[] = {
      {"502 after applying", Fallo(M::PierdeRespuesta, 1), true, 1},
      {"SOAP fault after applying", Fallo(M::FallaTrasAplicar, 1), false, 1},
      {"error page after applying", Fallo(M::Error500TrasAplicar, 1), true, 1},
      {"SOAP fault", Fallo(M::Falla, 1), false, 0},
      {"accepted without an id", sinId, false, 0},
  };
  const QStringList corte{QStringLiteral("corte de caja 1")};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    CorteFixture f(t);
    f.EnviarVentas();
    t.backoffice.Programar(C, caso.guion);
    const sync::ResultadoEnvio primera = f.Subir();
    EXPECT_EQ(primera.TransporteFallido, caso.detiene);
    EXPECT_EQ(primera.PorConfirmar, corte);
    EXPECT_EQ(t.Valor("SELECT EnvioEnCurso FROM IdsCortesEncabezado WHERE ID = 1"), QStringLiteral("1"));
    t.backoffice.Programar(C, {});
    t.backoffice.Limpiar();

    for (int corrida = 0; corrida < 2; ++corrida) {
      const sync::ResultadoEnvio r = f.Subir();
      EXPECT_FALSE(r.Correcto);
      EXPECT_FALSE(r.TransporteFallido);
      EXPECT_EQ(r.PorConfirmar, corte);
    }

    EXPECT_EQ(t.Operaciones(), QStringList());
    EXPECT_EQ(t.backoffice.CortesRecibidos().size(), caso.cortes);
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
    EXPECT_TRUE(t.backoffice.Repetidas().isEmpty());
    EXPECT_EQ(t.Valor("SELECT SUM(Enviado) FROM IdsCortePagosCompras"), QStringLiteral("0"));
    EXPECT_TRUE(t.LogExcepciones().contains(
        QStringLiteral("No se pudo confirmar con el back office el encabezado del corte de caja 1")));
  }
}

// A refused form or detail: the next run sends only what was not accepted.
TEST(EnvioCortes, AcceptedFormsAndDetailsAreNotSentAgain) {
  const struct {
    const char* caso;
    QString operacion;
    int llamada;
    QStringList segunda;  // the second run's calls
  } casos[] = {
      {"card form refused", F, 2, {F, DC}},
      {"first detail refused", DC, 1, {DC}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    CorteFixture f(t);
    f.EnviarVentas();
    BackofficeFalso::Guion rechazo;
    rechazo.modo = Guion::Modo::EstadoDistinto;
    rechazo.estado = 3;
    rechazo.mensaje = QStringLiteral("No permitido");
    rechazo.llamada = caso.llamada;
    t.backoffice.Programar(caso.operacion, rechazo);
    EXPECT_FALSE(f.Subir().Correcto);
    t.backoffice.Limpiar();

    EXPECT_TRUE(f.Subir().Correcto);

    EXPECT_EQ(t.Operaciones(), caso.segunda);
    const auto cortes = t.backoffice.CortesRecibidos();
    ASSERT_EQ(cortes.size(), 1);
    EXPECT_EQ(cortes[0].formas.size(), 3);
    EXPECT_EQ(cortes[0].detalles.size(), 2);
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
    EXPECT_EQ(
        t.Valor("SELECT group_concat(Enviado, '') FROM (SELECT Enviado FROM IdsCortePagosCompras ORDER BY "
                "IdsCortePagos)"),
        QStringLiteral("11111"));
  }
}

TEST(EnvioCortes, CutWaitsForItsSalesAndShowsARefusedHeader) {
  TiendaEnvio t;
  CorteFixture f(t);
  // The sales never went up: nothing is called for the cut.
  EXPECT_FALSE(f.Subir().Correcto);
  EXPECT_EQ(t.Operaciones(), QStringList());

  f.EnviarVentas();
  BackofficeFalso::Guion rechazo;
  rechazo.modo = Guion::Modo::EstadoDistinto;
  rechazo.mensaje = QStringLiteral("Caja cerrada");
  t.backoffice.Programar(C, rechazo);
  EXPECT_FALSE(f.Subir().Correcto);
  EXPECT_EQ(t.Operaciones(), QStringList{C});
  EXPECT_EQ(t.pantalla.mensajes, QStringList{QStringLiteral("Caja cerrada (ENVÍA DATOS CORTE ENCABEZADO)")});
  EXPECT_EQ(t.Valor("SELECT COALESCE(IdCorteServidor, 0) FROM IdsCortesEncabezado"), QStringLiteral("0"));
}

// The header names the cut's own register, its store and the user who took
// it, whoever is signed in for the upload.
TEST(EnvioCortes, HeaderTakesTheCutsRegisterAndUser) {
  const struct {
    const char* caso;
    const char* realizaCorte;
    QStringList esperado;  // IdAlmacen, IdCaja, IdUsuarioRealizaCorte
  } casos[] = {
      {"the user's row of the register", " Cajero2 ", {"5", "2", "9"}},
      {"a user without a row: the register's last", "otro", {"6", "2", "10"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    CorteFixture f(t);
    f.EnviarVentas();
    t.conexion.Ejecutar(
        "INSERT INTO idsInformacionVendedor (IdUsuarioVendedor, IdCaja, Caja, IdAlmacen, TipoCaja, Usuario) "
        "VALUES (9, '2', 'Caja 2', '5', 1, 'cajero2'), (10, '2', 'Caja 2', '6', 1, 'cajero3'), "
        "(11, '2', 'Caja 2', '7', 2, 'cajero2')");
    bd::Sentencia s = t.conexion.Preparar(
        "UPDATE IdsCortesEncabezado SET IdCaja = 2, RealizaCorte = :PUsuario WHERE ID = 1");
    s.Enlazar("PUsuario", QString::fromUtf8(caso.realizaCorte)).Ejecutar();

    f.Subir();

    ASSERT_EQ(t.De(C).size(), 1);
    EXPECT_EQ(Parametros(t.De(C)[0], {"IdAlmacen", "IdCaja", "IdUsuarioRealizaCorte"}), caso.esperado);
  }
}

// Counts of each operation the fake received.
int Cuantas(TiendaEnvio& t, const QString& operacion) { return int(t.De(operacion).size()); }

QString EnviadoPorFila(TiendaEnvio& t) {
  return t.Valor(
      "SELECT group_concat(Enviado, '') FROM (SELECT Enviado FROM IdsCortePagosCompras ORDER BY "
      "IdsCortePagos)");
}

// The cuts' upload, as a process of its own runs it: the arguments of
// TiendaEnvio::ParaHijo and, for MatarParteEnPausa, the descriptor it pauses
// on.
const RegistroParteHijo kEnviarCorteHijo("enviar-corte", [](const QStringList& a) {
  plataforma::EstablecerCarpetaPrograma(a[0]);
  bd::Conexion propia = bd::Conexion::Abrir(a[1], "clave de prueba");
  if (a.size() > 3) RegistrarPausa(propia.Nativa(), a[3].toInt());
  sync::ContextoEnvio c(propia, TiendaEnvio::SolicitudA(a[2]));
  SubirCortes(c);
});

// A process killed during the cut upload where the trigger `disparador`
// (named f) calls pausa(); the trigger is gone afterwards.
::testing::AssertionResult MatarSubiendoCortes(TiendaEnvio& t, const char* disparador) {
  t.conexion.Ejecutar(disparador);
  const ::testing::AssertionResult muerto = MatarParteEnPausa(QStringLiteral("enviar-corte"), t.ParaHijo());
  t.conexion.Ejecutar("DROP TRIGGER f");
  return muerto;
}

// A process killed once the back office accepted the cut's first form and
// before the terminal recorded it: the child pauses in a trigger on the
// statement that would record it.
void MatarTrasPrimeraForma(TiendaEnvio& t) {
  EXPECT_TRUE(MatarSubiendoCortes(
      t,
      "CREATE TRIGGER f BEFORE UPDATE ON IdsCortePagosCompras WHEN COALESCE(NEW.FormasEnviadas, '') <> "
      "COALESCE(OLD.FormasEnviadas, '') BEGIN SELECT pausa(); END"))
      << "the child ended before the first form was accepted";
}

// A cut form or detail whose answer was lost (or whose acceptance the
// terminal never recorded) may be held by the back office, which cannot be
// asked: it is never sent again and waits, named, in every later run.
TEST(EnvioCortes, FormOrDetailWithoutAnswerIsNeverSentAgain) {
  const QString efectivo = QStringLiteral("forma de pago Efectivo de la venta ORD-1 (corte de caja 1)");
  const struct {
    const char* caso;
    QString operacion;  // empty: killed after the first form was accepted
    Guion guion;
    QString nombre;
    int formasPrimera;    // held after the first run
    int detalles;         // held at the end: the sale's detail waits for its forms
    bool detiene = true;  // the first run's sending stops there
  } casos[] = {
      {"first form, 502 after applying", F, Fallo(Guion::Modo::PierdeRespuesta, 1), efectivo, 1, 1},
      {"second form, connection closed after applying", F, Fallo(Guion::Modo::CierraConexion, 2),
       QStringLiteral("forma de pago Tarjeta de crédito de la venta ORD-1 (corte de caja 1)"), 2, 1},
      {"first detail, 502 after applying", DC, Fallo(Guion::Modo::PierdeRespuesta, 1),
       QStringLiteral("detalle de la venta ORD-1 (corte de caja 1)"), 2, 2},
      {"killed after the first form was accepted", {}, {}, efectivo, 1, 1},
      {"first form, SOAP fault after applying", F, Fallo(Guion::Modo::FallaTrasAplicar, 1), efectivo, 3, 1,
       false},
      {"first detail, error page after applying", DC, Fallo(Guion::Modo::Error500TrasAplicar, 1),
       QStringLiteral("detalle de la venta ORD-1 (corte de caja 1)"), 2, 2},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    CorteFixture f(t);
    f.EnviarVentas();
    if (caso.operacion.isEmpty()) {
      MatarTrasPrimeraForma(t);
    } else {
      t.backoffice.Programar(caso.operacion, caso.guion);
      const sync::ResultadoEnvio primera = f.Subir();
      EXPECT_EQ(primera.TransporteFallido, caso.detiene);
      EXPECT_EQ(primera.PorConfirmar, QStringList{caso.nombre});
      t.backoffice.Programar(caso.operacion, {});
    }
    ASSERT_EQ(t.backoffice.CortesRecibidos().size(), 1);
    EXPECT_EQ(t.backoffice.CortesRecibidos()[0].formas.size(), caso.formasPrimera);

    for (int corrida = 2; corrida <= 3; ++corrida) {
      SCOPED_TRACE(corrida);
      const sync::ResultadoEnvio r = f.Subir();
      EXPECT_FALSE(r.Correcto);
      EXPECT_FALSE(r.TransporteFallido);
      EXPECT_EQ(r.PorConfirmar, QStringList{caso.nombre});
      const sync::ResultadoCorrida terminada{sync::FinCorrida::Terminada, sync::kSincronizacionTerminada, {}};
      EXPECT_EQ(sync::MensajeFinal(terminada, r.PorConfirmar, !r.Correcto, r.SinEnviar),
                QStringLiteral("Sincronización terminada con errores\nPor confirmar con el servidor: ") +
                    caso.nombre);
    }

    const auto cortes = t.backoffice.CortesRecibidos();
    ASSERT_EQ(cortes.size(), 1);
    EXPECT_EQ(cortes[0].formas.size(), 3);
    EXPECT_EQ(cortes[0].detalles.size(), caso.detalles);
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
    EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
    EXPECT_EQ(EnviadoPorFila(t), QStringLiteral("00011"));  // the first sale waits for a person
    EXPECT_TRUE(t.LogExcepciones().contains(caso.nombre + QStringLiteral("; su respuesta no llegó")));
  }
}

// A shift or skim that fails in the first run only: refused, or answered
// with a fault, an error page or nothing (before or after it was applied).
// Later runs send what was refused, once, and never what may have been
// applied; a shift's skims are named while they wait on it.
TEST(EnvioCortes, ShiftsAndSkimsGoUntilTheyArriveAndNeverTwice) {
  const QString turno = QStringLiteral("turno 4 (corte de caja 1)"),
                retiro = QStringLiteral("retiro 1 del turno 4");
  using M = Guion::Modo;
  const struct {
    const char* caso;
    QString operacion;
    M modo;
    int turnos[3], skims[3], formas[3];  // calls per run
    bool detiene;                        // the first run's sending stops there
    QString sinEnviar;                   // named in the first run, sent in the second
    QString porConfirmar;                // named in the later runs
    const char* esperan;                 // per run: 'Y' when the skims are named waiting on the shift
  } casos[] = {
      {"shift refused", TU, M::EstadoDistinto, {1, 1, 0}, {0, 2, 0}, {3, 0, 0}, false, turno, {}, "YNN"},
      {"shift error page", TU, M::Error500, {1, 0, 0}, {0, 0, 0}, {0, 3, 0}, true, {}, turno, "YYY"},
      {"shift answer lost", TU, M::PierdeRespuesta, {1, 0, 0}, {0, 0, 0}, {0, 3, 0}, true, {}, turno, "YYY"},
      {"shift fault after applying",
       TU,
       M::FallaTrasAplicar,
       {1, 0, 0},
       {0, 0, 0},
       {3, 0, 0},
       false,
       {},
       turno,
       "YYY"},
      {"shift error page after applying",
       TU,
       M::Error500TrasAplicar,
       {1, 0, 0},
       {0, 0, 0},
       {0, 3, 0},
       true,
       {},
       turno,
       "YYY"},
      {"skim refused", SK, M::EstadoDistinto, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, false, retiro, {}, "NNN"},
      {"skim error page", SK, M::Error500, {1, 0, 0}, {1, 1, 0}, {0, 3, 0}, true, {}, retiro, "NNN"},
      {"skim answer lost", SK, M::PierdeRespuesta, {1, 0, 0}, {1, 1, 0}, {0, 3, 0}, true, {}, retiro, "NNN"},
      {"skim fault after applying",
       SK,
       M::FallaTrasAplicar,
       {1, 0, 0},
       {2, 0, 0},
       {3, 0, 0},
       false,
       {},
       retiro,
       "NNN"},
      {"skim error page after applying",
       SK,
       M::Error500TrasAplicar,
       {1, 0, 0},
       {1, 1, 0},
       {0, 3, 0},
       true,
       {},
       retiro,
       "NNN"},
  };
  const QStringList esperan{QStringLiteral("retiro 1 del turno 4 (espera su turno)"),
                            QStringLiteral("depósito 2 del turno 4 (espera su turno)")};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    CorteFixture f(t);
    f.EnviarVentas();
    t.backoffice.Programar(caso.operacion, Fallo(caso.modo, 1));
    QList<int> turnos, skims, formas;
    for (int corrida = 1; corrida <= 3; ++corrida) {
      SCOPED_TRACE(corrida);
      const sync::ResultadoEnvio r = f.Subir();
      turnos << Cuantas(t, TU);
      skims << Cuantas(t, SK);
      formas << Cuantas(t, F);
      t.backoffice.Limpiar();
      EXPECT_EQ(r.EnEspera, caso.esperan[corrida - 1] == 'Y' ? esperan : QStringList());
      if (corrida == 1) {
        EXPECT_FALSE(r.Correcto);
        EXPECT_EQ(r.TransporteFallido, caso.detiene);
        EXPECT_EQ(r.SinEnviar, caso.sinEnviar.isEmpty() ? QStringList() : QStringList{caso.sinEnviar});
        const sync::ResultadoCorrida terminada{
            sync::FinCorrida::Terminada, sync::kSincronizacionTerminada, {}};
        // A shift whose answer was lost is named with the skims it holds back.
        if (caso.porConfirmar == turno && caso.esperan[0] == 'Y') {
          EXPECT_EQ(sync::MensajeFinal(terminada, r.PorConfirmar, !r.Correcto, r.SinEnviar, {}, r.EnEspera),
                    QStringLiteral("Sincronización terminada con errores\nPor confirmar con el servidor: ") +
                        turno + QStringLiteral("\nEn espera: ") + esperan.join(u", "));
        }
        if (!caso.sinEnviar.isEmpty()) {
          EXPECT_EQ(
              sync::MensajeFinal(terminada, r.PorConfirmar, !r.Correcto, r.SinEnviar, {}, r.EnEspera),
              QStringLiteral("Sincronización terminada con errores\nSin enviar: ") + caso.sinEnviar +
                  (r.EnEspera.isEmpty() ? QString() : QStringLiteral("\nEn espera: ") + esperan.join(u", ")));
        }
        continue;
      }
      EXPECT_FALSE(r.TransporteFallido);
      EXPECT_EQ(r.SinEnviar, QStringList());
      EXPECT_EQ(r.Correcto, caso.porConfirmar.isEmpty());
      EXPECT_EQ(r.PorConfirmar, caso.porConfirmar.isEmpty() ? QStringList() : QStringList{caso.porConfirmar});
    }
    EXPECT_EQ(turnos, QList<int>(std::begin(caso.turnos), std::end(caso.turnos)));
    EXPECT_EQ(skims, QList<int>(std::begin(caso.skims), std::end(caso.skims)));
    EXPECT_EQ(formas, QList<int>(std::begin(caso.formas), std::end(caso.formas)));
    const int turnosConId = t.Valor("SELECT COUNT(*) FROM IdsTurnos WHERE IdTurnoServidor > 0").toInt();
    const int skimsConId = t.Valor("SELECT COUNT(*) FROM IdsSkims WHERE IdSkimServidor > 0").toInt();
    EXPECT_EQ(turnosConId, caso.porConfirmar == turno ? 0 : 1);
    EXPECT_EQ(skimsConId, caso.porConfirmar.isEmpty() ? 2 : (caso.porConfirmar == turno ? 0 : 1));
    EXPECT_EQ(EnviadoPorFila(t), QStringLiteral("11111"));
  }
}

// A sale the back office holds only in part keeps its cut waiting, and a
// sale gone from the store (purged by an earlier version before its cut
// went) keeps it waiting for a person; the run's end message names both. A
// posting whose answer was lost does not hold the cut.
TEST(EnvioCortes, CutWaitsForASaleSentOnlyInPart) {
  const QString esperaVenta = QStringLiteral("corte de caja 1 (espera la venta ORD-1)");
  const struct {
    const char* caso;
    const char* cambio;  // on the first sale, {id} its local id
    QString espera;      // named in the end message, empty when the cut goes
  } casos[] = {
      {"whole", nullptr, {}},
      {"upload in flight", "UPDATE IdsPedidos SET EnvioEnCurso = 1 WHERE ID = {id}", esperaVenta},
      {"a line not accepted",
       "UPDATE IdsPedidosDetalle SET EnviadoWeb = 0, IDPEdidoDetalle = NULL WHERE IDPEd = {id}", esperaVenta},
      {"a payment not accepted",
       "UPDATE idsMovtosVentas SET EnviadoWeb = 0 WHERE IdVenta = {id} AND Referencia = 'PAGO'", esperaVenta},
      {"its accounting posting owed", "UPDATE IdsPedidos SET EstadoPosteo = 1 WHERE ID = {id}", esperaVenta},
      {"its accounting posting unanswered", "UPDATE IdsPedidos SET EstadoPosteo = 2 WHERE ID = {id}", {}},
      {"gone from the store", "DELETE FROM IdsPedidos WHERE ID = {id}",
       QStringLiteral(
           "corte de caja 1 (la venta ORD-1 ya no está en la terminal; no se enviará su detalle de "
           "115.00)")},
  };
  const sync::ResultadoCorrida terminada{sync::FinCorrida::Terminada, sync::kSincronizacionTerminada, {}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    CorteFixture f(t);
    f.EnviarVentas();
    if (caso.cambio)
      t.conexion.Ejecutar(QByteArray(caso.cambio).replace("{id}", QByteArray::number(f.ids[0])));

    const sync::ResultadoEnvio r = f.Subir();

    EXPECT_EQ(t.De(C).isEmpty(), !caso.espera.isEmpty());
    EXPECT_EQ(r.Correcto, caso.espera.isEmpty());
    EXPECT_EQ(r.EnEspera, caso.espera.isEmpty() ? QStringList() : QStringList{caso.espera});
    EXPECT_EQ(sync::MensajeFinal(terminada, r.PorConfirmar, !r.Correcto, r.SinEnviar, {}, r.EnEspera),
              caso.espera.isEmpty()
                  ? sync::kSincronizacionTerminada
                  : QStringLiteral("Sincronización terminada con errores\nEn espera: ") + caso.espera);
    EXPECT_EQ(t.carpeta.Leer(QString::fromLatin1(kLogOperaciones))
                  .contains(QStringLiteral("El corte de caja 1 espera a que se envíe la venta ORD-1")),
              caso.espera == esperaVenta);
  }
}

// A value the wire cannot carry never leaves, so it is never marked in
// flight: it is named unsent in every run and waits for no person.
TEST(EnvioCortes, ValueThatCannotBeSentIsNeverMarkedInFlight) {
  const struct {
    const char* caso;
    const char* cambio;
    QString nombre;
    const char* marca;  // its in-flight mark
    int skims;          // skim calls over both runs
  } casos[] = {
      {"a deposit of inf", "UPDATE IdsSkims SET Importe = 9e999 WHERE IdTipoSkim = 2",
       QStringLiteral("depósito 2 del turno 4"),
       "SELECT COALESCE(EnvioEnCurso, 0) FROM IdsSkims WHERE IdSkim = 2", 1},
      {"a cut amount of inf", "UPDATE IdsCortesEncabezado SET PagoPendienteCredito = 9e999",
       QStringLiteral("corte de caja 1"), "SELECT COALESCE(EnvioEnCurso, 0) FROM IdsCortesEncabezado", 0},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    CorteFixture f(t);
    f.EnviarVentas();
    t.conexion.Ejecutar(caso.cambio);
    for (int corrida = 1; corrida <= 2; ++corrida) {
      SCOPED_TRACE(corrida);
      const sync::ResultadoEnvio r = f.Subir();
      EXPECT_FALSE(r.Correcto);
      EXPECT_FALSE(r.TransporteFallido);
      EXPECT_EQ(r.SinEnviar, QStringList{caso.nombre});
      EXPECT_EQ(r.PorConfirmar, QStringList());
      EXPECT_EQ(t.Valor(QString::fromLatin1(caso.marca)), QStringLiteral("0"));
    }
    EXPECT_EQ(Cuantas(t, SK), caso.skims);
    EXPECT_TRUE(t.LogExcepciones().contains(QStringLiteral("valor no finito")));
  }
}

// A posting whose answer was lost waits for a person, not its sale: the cut
// taken afterwards goes whole on the next run with its shift and skims, the
// sale no longer waits for the prompt or the licence check, and nothing is
// sent twice.
TEST(EnvioCortes, LostPostingAnswerDoesNotHoldTheCut) {
  TiendaEnvio t;
  t.Configuracion(QStringLiteral("ConexionTORVANEi"), QStringLiteral("1"));
  CorteFixture f(t);
  const QString posteo = QStringLiteral("EnviarTORVANEiComercial");
  t.backoffice.Programar(posteo, Fallo(Guion::Modo::PierdeRespuesta, 1));
  const auto aPosDemanda = [](ContextoEnvio& c) { return sync::EnviarVentasAPosDemanda(c); };
  const sync::ResultadoEnvio primera = t.Correr(aPosDemanda);
  EXPECT_TRUE(primera.TransporteFallido);
  EXPECT_EQ(primera.PorConfirmar, QStringList{QStringLiteral("posteo contable de la venta ORD-1")});
  t.backoffice.Programar(posteo, {});

  sync::ResultadoEnvio segunda = t.Correr(aPosDemanda);
  segunda.Sumar(f.Subir());

  // Named again until a manager settles it.
  EXPECT_EQ(segunda.PorConfirmar, QStringList{QStringLiteral("posteo contable de la venta ORD-1")});
  EXPECT_EQ(segunda.EnEspera, QStringList());
  EXPECT_EQ(Cuantas(t, C), 1);
  EXPECT_EQ(Cuantas(t, TU), 1);
  EXPECT_EQ(Cuantas(t, SK), 2);
  EXPECT_EQ(EnviadoPorFila(t), QStringLiteral("11111"));
  EXPECT_FALSE(sync::VerificarVentasPendientesDeEnviar(t.conexion, 1, 0));
  EXPECT_FALSE(ExistenVentasSinEnviar(t.conexion));
  // Listed for a person to settle.
  EXPECT_EQ(t.Valor("SELECT EstadoPosteo FROM IdsPedidos WHERE ID = " + QString::number(f.ids[0])),
            QStringLiteral("2"));
  for (const auto& v : t.backoffice.VentasRecibidas()) EXPECT_EQ(v.enviosContabilidad, 1);
  EXPECT_EQ(Cuantas(t, posteo), 2);
  EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
}

// A whole sales run as the screens start it, its closing message; whether
// its end offers the settle panel.
QString CorrerEnvio(TiendaEnvio& t, bool* ofrecePanel = nullptr) {
  sync::PasosEnvioVentas pasos(
      [&t] {
        return bd::Conexion::Abrir(t.carpeta.Archivo(QStringLiteral("envio.s3db")), "clave de prueba");
      },
      t.Solicitud(), &t.pantalla);
  EstadoSincronizacion estado;
  sync::DefinicionCorrida definicion;
  definicion.Pasos = pasos.Pasos(false);
  const QString mensaje =
      sync::MensajeFinal(sync::CorridaSincronizacion(estado, t.pantalla).Ejecutar(definicion), pasos);
  if (ofrecePanel) *ofrecePanel = pasos.HayPorConfirmar();
  return mensaje;
}

CajaCorte CajaUno() {
  CajaCorte caja;
  caja.IdCaja = 1;
  caja.IdAlmacen = 1;
  caja.IdEmpresa = 1;
  caja.Usuario = QStringLiteral("cajero");
  caja.ClaveMonedaBase = QStringLiteral("MXN");
  caja.Formatos = MascarasPorDecimales(2);
  return caja;
}

// Sales, cancelled sales, their amounts and the cash to deliver, as the
// local cut holds them.
QList<double> CifrasGuardadas(TiendaEnvio& t, int idCorte) {
  bd::Sentencia h = t.conexion.Preparar(
      "SELECT TotalVentas, TotalVentasCanceladas, PagosSinCancelar, PagosCancelados, EfectivoFinal FROM "
      "IdsCortesEncabezado WHERE ID = :PId");
  h.Enlazar("PId", idCorte);
  QList<double> valores;
  if (h.Siguiente())
    for (int i = 0; i < 5; ++i) valores << h.RealEn(i);
  return valores;
}

// The same figures as the back office holds its one cut.
QList<double> CifrasSubidas(const TiendaEnvio& t) {
  const auto cortes = t.backoffice.CortesRecibidos();
  QList<double> subido;
  if (cortes.size() != 1) return subido;
  for (const char* campo : {"CantidadVentas", "CantidadVentasCanceladas", "ImporteTotalVentas",
                            "ImporteTotalCancelado", "Efectivofinal"})
    subido << cortes[0].encabezado.value(QLatin1String(campo)).toDouble();
  return subido;
}

// A sale of 130 (100 cash with 20 change, 50 by card) paid an hour ago in
// a shift with a withdrawal of 30 (and, when asked, a second of 10), taken
// into a cut through the register; or cancelled here before the cut.
struct CorteTomado {
  CorteTomado(TiendaEnvio& t, bool enviada, bool canceladaAntes = false, bool dosRetiros = false) : t(t) {
    VentaGuardada venta = VentaFixture();
    venta.Lineas.removeAt(1);  // the payment stores no removed line
    venta.FechaTermino = ahora.addSecs(-3600);
    id = t.ventas.Guardar(venta);
    bd::Sentencia pago = t.conexion.Preparar(
        "INSERT INTO IdsPagosCompras (TotalPago, IdPedido, NumeroOrdenPedido) SELECT ImporteTotal, ID, "
        "NumeroOrden FROM IdsPedidos WHERE ID = :PId");
    pago.Enlazar("PId", id).Ejecutar();
    bd::Sentencia turno = t.conexion.Preparar(
        "INSERT INTO IdsTurnos (IdTurno, IdTurnoServidor, IdVendedor, FechaHoraAperturaCaja, IdCorteCaja, "
        "IdCaja, IdCorteCajaServidor) VALUES (4, 0, 3, :PApertura, 0, 1, 0)");
    turno.Enlazar("PApertura", DateTimeToTexto(ahora.addSecs(-7200))).Ejecutar();
    bd::Sentencia retiro = t.conexion.Preparar(
        "INSERT INTO IdsSkims (IdTurno, IdTipoSkim, IdCaja, Fecha, Importe, IdConceptoSkim, IdEmpresa, "
        "ClaveMoneda, ValorTipoCambio) VALUES (4, 1, 1, :PFecha, 30, 5, 1, 'MXN', 1)");
    retiro.Enlazar("PFecha", DateTimeToTexto(ahora.addSecs(-1800))).Ejecutar();
    if (dosRetiros) {
      bd::Sentencia otro = t.conexion.Preparar(
          "INSERT INTO IdsSkims (IdTurno, IdTipoSkim, IdCaja, Fecha, Importe, IdConceptoSkim, IdEmpresa, "
          "ClaveMoneda, ValorTipoCambio) VALUES (4, 1, 1, :PFecha, 10, 5, 1, 'MXN', 1)");
      otro.Enlazar("PFecha", DateTimeToTexto(ahora.addSecs(-900))).Ejecutar();
    }
    if (enviada) {
      EXPECT_TRUE(t.Correr([](ContextoEnvio& c) { return sync::EnviarVentasAPosDemanda(c); }).Correcto);
      idWeb = t.Valor(QStringLiteral("SELECT IDPedido FROM IdsPedidos WHERE ID = %1").arg(id)).toInt();
      EXPECT_GT(idWeb, 0);
    }
    if (canceladaAntes) {
      EXPECT_TRUE(CancelarPedido(t.conexion, id, true, ahora.addSecs(-60)).Correcto);
    }
    const ResultadoCorte corte = AceptarCorte(t.conexion, CajaUno(), QStringLiteral("40"), ahora);
    EXPECT_EQ(corte.Mensaje, QStringLiteral("Corte realizado correctamente!"));
    idCorte = corte.IdCorte;
    tomado = Cifras();
    const double retirado = dosRetiros ? 40 : 30;
    EXPECT_EQ(tomado, (canceladaAntes ? QList<double>{0, 1, 0, 130, -retirado}
                                      : QList<double>{1, 0, 130, 0, 80 - retirado}));
    t.backoffice.Limpiar();
  }

  QList<double> Cifras() { return CifrasGuardadas(t, idCorte); }
  QList<double> Subidas() const { return CifrasSubidas(t); }

  QString Correr() { return CorrerEnvio(t, &ofrecePanel); }

  TiendaEnvio& t;
  const QDateTime ahora = QDateTime::currentDateTime();
  int id = 0, idWeb = 0, idCorte = 0;
  QList<double> tomado;
  bool ofrecePanel = false;  // the last run's end offers the settle panel
};

// The name a manager is told, and the panel row that holds it until a
// manager answers: either answer notes it as reviewed, once.
void ListadaHastaRevisarla(TiendaEnvio& t, const QString& nombre) {
  QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 1);
  EXPECT_EQ(lista[0].Tipo, sync::TipoPorConfirmar::CanceladaTrasCorte);
  EXPECT_EQ(lista[0].Descripcion, nombre);
  EXPECT_EQ(lista[0].Importe.value_or(0), 130);
  EXPECT_TRUE(lista[0].Desde.isValid());  // the cancel's moment
  EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], false, 0, QStringLiteral("ana")));
  EXPECT_FALSE(sync::ResolverPorConfirmar(t.conexion, lista[0], true, 0, QStringLiteral("ana")));
  EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
  EXPECT_TRUE(t.carpeta.Leer(QString::fromLatin1(kLogOperaciones))
                  .contains(QStringLiteral("El gerente ana revisó la ") + nombre));
}

const QString kCanceladasTrasCorte = QStringLiteral("\nCanceladas después de su corte de caja (");

// Whoever cancels a sale after its cut, the cut goes up as it was taken and
// printed (its figures, the sale's forms of payment without the reversal,
// its detail as paid where the back office holds the sale), and a manager is
// told by name: in the exceptions log and the run's end once, and in the
// panel until answered. A sale cancelled here before it ever went is not
// sent itself, and the cut goes without its detail, which needs its
// back-office id.
TEST(EnvioCortes, ACutTakenBeforeASaleIsCancelledGoesUpAsItWasPrintedAndAManagerIsTold) {
  const struct {
    const char* caso;
    bool enviada;  // the sale went up before its cut
    const char* nombre;
    const char* registro;
  } casos[] = {
      {"cancelled by the back office", true,
       "venta ORD-101 del corte de caja {corte} (cancelada en el back "
       "office, id {web})",
       "El back office canceló la venta con Folio = \"ORD-101\" (id {web}) después del corte de caja "
       "{corte}, "
       "que la cuenta como pagada: el corte va al back office como se imprimió; queda para el gerente"},
      {"cancelled here from the sales history", false,
       "venta ORD-101 del corte de caja {corte} (cancelada en la terminal; el back office no la tiene: el "
       "corte va sin su detalle)",
       "Se canceló en la terminal la venta con Folio = \"ORD-101\" después del corte de caja {corte}, que la "
       "cuenta como pagada: el corte va al back office como se imprimió, sin su detalle: el back office no "
       "tiene la venta; queda para el gerente"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    CorteTomado f(t, caso.enviada);
    if (caso.enviada) {
      t.backoffice.CancelarVenta(f.idWeb);
    } else {
      const RespuestaCancelacion r = CancelarPedido(t.conexion, f.id, true, QDateTime::currentDateTime());
      EXPECT_TRUE(r.ConCorteCaja);
      EXPECT_EQ(r.Mensaje, QStringLiteral("Se ha cancelado la venta."));
    }
    const auto conValores = [&](const char* texto) {
      return QString::fromUtf8(texto)
          .replace(QStringLiteral("{corte}"), QString::number(f.idCorte))
          .replace(QStringLiteral("{web}"), QString::number(f.idWeb));
    };
    const QString nombre = conValores(caso.nombre);

    const QString mensaje = f.Correr();

    EXPECT_EQ(t.Valor(QStringLiteral("SELECT IdEstatus FROM IdsPedidos WHERE ID = %1").arg(f.id)),
              QStringLiteral("3"));
    EXPECT_EQ(f.Cifras(), f.tomado);  // the local cut keeps what it counted
    EXPECT_EQ(f.Subidas(), f.tomado);
    const auto cortes = t.backoffice.CortesRecibidos();
    ASSERT_EQ(cortes.size(), 1);
    QStringList formas;
    for (const auto& forma : cortes[0].formas)
      formas << forma.value("IdFormaPago") + u':' + forma.value("Importe");
    EXPECT_EQ(formas, (QStringList{"1:100", "2:50"}));
    if (caso.enviada) {
      ASSERT_EQ(cortes[0].detalles.size(), 1);
      EXPECT_EQ(cortes[0].detalles[0].value("IdPedido"), QString::number(f.idWeb));
      EXPECT_EQ(cortes[0].detalles[0].value("IdEstatusPedido"), QStringLiteral("2"));
    } else {
      EXPECT_TRUE(cortes[0].detalles.isEmpty());
      EXPECT_TRUE(t.backoffice.VentasRecibidas().isEmpty());  // the sale itself stays cancelled here
    }
    EXPECT_EQ(EnviadoPorFila(t), QStringLiteral("1"));
    EXPECT_TRUE(mensaje.contains(kCanceladasTrasCorte)) << mensaje.toStdString();
    EXPECT_TRUE(f.ofrecePanel);
    EXPECT_TRUE(mensaje.endsWith(QStringLiteral("Pendientes por confirmar): ") + nombre))
        << mensaje.toStdString();
    EXPECT_EQ(t.LogExcepciones().count(conValores(caso.registro)), 1) << t.LogExcepciones().toStdString();

    // Told once; listed until a manager answers; nothing more of the cut goes.
    t.backoffice.Limpiar();
    EXPECT_FALSE(f.Correr().contains(kCanceladasTrasCorte));
    EXPECT_FALSE(f.ofrecePanel);
    EXPECT_EQ(t.LogExcepciones().count(conValores(caso.registro)), 1);
    EXPECT_TRUE(t.Operaciones().filter(QRegularExpression(QStringLiteral("CorteCaja"))).isEmpty());
    ListadaHastaRevisarla(t, nombre);
  }
}

// A sale the back office cancels after its cut already went up whole: the
// back office holds both, and nothing more goes; a manager is told once at
// the run's end and in the panel.
TEST(EnvioCortes, ABackOfficeCancelAfterItsCutWentUpIsToldOnceAndListed) {
  TiendaEnvio t;
  CorteTomado f(t, true);
  EXPECT_EQ(f.Correr(), sync::kSincronizacionTerminada);
  ASSERT_EQ(t.backoffice.CortesRecibidos().size(), 1);
  t.backoffice.CancelarVenta(f.idWeb);
  t.backoffice.Limpiar();

  const QString mensaje = f.Correr();

  const QString nombre =
      QStringLiteral("venta ORD-101 del corte de caja %1 (cancelada en el back office, id %2)")
          .arg(f.idCorte)
          .arg(f.idWeb);
  EXPECT_TRUE(mensaje.startsWith(sync::kSincronizacionTerminada)) << mensaje.toStdString();
  EXPECT_TRUE(f.ofrecePanel);
  EXPECT_TRUE(mensaje.endsWith(QStringLiteral("Pendientes por confirmar): ") + nombre))
      << mensaje.toStdString();
  EXPECT_TRUE(t.Operaciones().filter(QRegularExpression(QStringLiteral("CorteCaja"))).isEmpty());
  EXPECT_EQ(f.Cifras(), f.tomado);
  EXPECT_FALSE(f.Correr().contains(kCanceladasTrasCorte));
  EXPECT_EQ(t.LogExcepciones().count(QStringLiteral("canceló la venta con Folio = \"ORD-101\"")), 1);
  ListadaHastaRevisarla(t, nombre);
}

// A sale cancelled here before its cut is counted cancelled by the cut and
// printed so: the cut goes up so, and nobody is told.
TEST(EnvioCortes, ASaleCancelledHereBeforeItsCutGoesAsCancelledAndNobodyIsTold) {
  TiendaEnvio t;
  CorteTomado f(t, false, true);

  EXPECT_EQ(f.Correr(), sync::kSincronizacionTerminada);

  EXPECT_EQ(f.Subidas(), f.tomado);
  ASSERT_EQ(t.backoffice.CortesRecibidos().size(), 1);
  EXPECT_TRUE(t.backoffice.CortesRecibidos()[0].formas.isEmpty());
  EXPECT_TRUE(t.backoffice.VentasRecibidas().isEmpty());
  EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
}

// The writes the fake received, leaving out the reads.
QStringList Escrituras(const TiendaEnvio& t) {
  return t.Operaciones().filter(QRegularExpression(QStringLiteral("^(Agregar|Actualizar|Modificar|Enviar)")));
}

// What the check at close tells an outside process: "1" while something
// waits to be sent.
QString BanderaAlCerrar(TiendaEnvio& t) {
  ActualizarDatoVentasPendientesSincronizar(t.conexion, 1);
  return configuracion::Leer(configuracion::kVentasPendientes);
}

// A shift whose cut counted no sale payment, taken through the register:
// its float of 500 alone; or a deposit of 100, a sale cancelled before it
// was paid and a withdrawal of 20.
struct CorteSinPagos {
  CorteSinPagos(TiendaEnvio& t, bool conCancelada) : t(t) {
    Movimiento(kSkimDeposito, conCancelada ? 100 : 500, ahora.addSecs(-7200));
    if (conCancelada) {
      VentaGuardada venta = VentaFixture();
      venta.Estatus = QStringLiteral("ABIERTO");
      venta.Pagos.clear();
      venta.FechaTermino = ahora.addSecs(-3600);
      const RespuestaCancelacion r = CancelarPedido(t.conexion, t.ventas.Guardar(venta), true, ahora);
      EXPECT_TRUE(r.Correcto) << r.Mensaje.toStdString();
      Movimiento(kSkimRetiro, 20, ahora.addSecs(-1800));
    }
    const ResultadoCorte corte = AceptarCorte(
        t.conexion, CajaUno(), conCancelada ? QStringLiteral("80") : QStringLiteral("500"), ahora);
    EXPECT_EQ(corte.Resultado, ResultadoCorte::Estado::Realizado) << corte.Mensaje.toStdString();
    idCorte = corte.IdCorte;
    EXPECT_EQ(t.Valor(QStringLiteral("SELECT COUNT(*) FROM IdsCortePagosCompras")), QStringLiteral("0"));
    EXPECT_EQ(CifrasGuardadas(t, idCorte),
              (conCancelada ? QList<double>{0, 1, 0, 130, 80} : QList<double>{0, 0, 0, 0, 500}));
  }

  void Movimiento(int tipo, double importe, const QDateTime& momento) {
    SolicitudMovimientoEfectivo s;
    s.IdCaja = 1;
    s.IdEmpresa = 1;
    s.IdTipoSkim = tipo;
    s.IdConceptoSkim = tipo == kSkimDeposito ? 4 : 5;
    s.Importe = importe;
    s.ClaveMoneda = QStringLiteral("MXN");
    s.FormatoNumero = QStringLiteral("#,##0.00");
    s.Ahora = momento;
    importes << importe;
    RegistrarMovimientoEfectivo(t.conexion, s);
  }

  // What the back office holds of it: the header's figures, its shift's cut
  // id, the skims' shift ids and amounts; each id as this store keeps it.
  void EstaEnElBackoffice() const {
    const auto cortes = t.backoffice.CortesRecibidos();
    ASSERT_EQ(cortes.size(), 1);
    EXPECT_EQ(CifrasSubidas(t), CifrasGuardadas(t, idCorte));
    const QString idCorteWeb = QString::number(cortes[0].IdCorteCaja);
    EXPECT_EQ(
        t.Valor(QStringLiteral("SELECT IdCorteServidor FROM IdsCortesEncabezado WHERE ID = %1").arg(idCorte)),
        idCorteWeb);
    const auto turnos = t.backoffice.Creados(TU);
    ASSERT_EQ(turnos.size(), 1);
    EXPECT_EQ(turnos.first().value(QStringLiteral("IdCorteCaja")), idCorteWeb);
    const QString idTurnoWeb = QString::number(turnos.firstKey());
    EXPECT_EQ(
        t.Valor(QStringLiteral("SELECT IdTurnoServidor FROM IdsTurnos WHERE IdCorteCaja = %1").arg(idCorte)),
        idTurnoWeb);
    const auto skims = t.backoffice.Creados(SK);
    EXPECT_EQ(skims.size(), importes.size());
    bd::Sentencia s = t.conexion.Preparar("SELECT IdSkimServidor, Importe FROM IdsSkims ORDER BY IdSkim");
    QList<double> subidos;
    while (s.Siguiente()) {
      const auto skim = skims.find(s.Entero("IdSkimServidor"));
      ASSERT_NE(skim, skims.cend());
      EXPECT_EQ(skim.value().value(QStringLiteral("idTurno")), idTurnoWeb);
      EXPECT_EQ(skim.value().value(QStringLiteral("Importe")).toDouble(), s.Real("Importe"));
      subidos << s.Real("Importe");
    }
    EXPECT_EQ(subidos, importes);
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
    EXPECT_TRUE(t.backoffice.Repetidas().isEmpty());
  }

  TiendaEnvio& t;
  const QDateTime ahora = QDateTime::currentDateTime();
  int idCorte = 0;
  QList<double> importes;  // of its skims, in order
};

const struct CasoSinPagos {
  const char* caso;
  bool conCancelada;
} kCortesSinPagos[] = {
    {"the float alone", false},
    {"a sale cancelled unpaid, a deposit and a withdrawal", true},
};

// A cut that counted no sale payment goes up as any other: its header as
// printed, its shift and its withdrawals and deposits, each once, and the
// rows keep their back-office ids. Until then the check at close counts it;
// a second run calls nothing.
TEST(EnvioCortes, ACutWithoutSalePaymentsGoesUpOnceAndIsCountedUntilItHas) {
  for (const CasoSinPagos& caso : kCortesSinPagos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    CorteSinPagos f(t, caso.conCancelada);
    EXPECT_EQ(ContarCortesPorEnviar(t.conexion, 1), 1);
    EXPECT_EQ(BanderaAlCerrar(t), QStringLiteral("1"));

    EXPECT_EQ(CorrerEnvio(t), sync::kSincronizacionTerminada);

    EXPECT_EQ(Escrituras(t), (caso.conCancelada ? QStringList{C, TU, SK, SK} : QStringList{C, TU, SK}));
    f.EstaEnElBackoffice();
    EXPECT_TRUE(t.backoffice.VentasRecibidas().isEmpty());
    EXPECT_EQ(ContarCortesPorEnviar(t.conexion, 1), 0);
    EXPECT_EQ(BanderaAlCerrar(t), QStringLiteral("0"));

    t.backoffice.Limpiar();
    EXPECT_EQ(CorrerEnvio(t), sync::kSincronizacionTerminada);
    EXPECT_EQ(Escrituras(t), QStringList());
  }
}

// A run that leaves such a cut behind, and a terminal killed while it goes
// up: the cut is still counted, and the next run sends what is missing,
// once. A failed call ends its run "con errores". A refusal goes again; a
// kill between the header and the shift (the header's id kept) leaves the
// shift and skims to go, never the header; a header whose answer was lost
// after the back office applied it (the terminal killed before it came
// included) waits for a person with its shift and skims, never sent again.
TEST(EnvioCortes, ACutWithoutSalePaymentsLeftBehindGoesNextRunAndNeverTwice) {
  using M = Guion::Modo;
  enum class Muerte { Ninguna, EntreEncabezadoYTurno, TrasAplicarEncabezado };
  const struct {
    const char* caso;
    QString operacion;
    M modo;
    Muerte muerte;
    QStringList segunda;  // the second run's writes
    bool esperaPersona;   // still counted, named "por confirmar"
  } casos[] = {
      {"header refused", C, M::EstadoDistinto, Muerte::Ninguna, {C, TU, SK, SK}, false},
      {"shift refused", TU, M::EstadoDistinto, Muerte::Ninguna, {TU, SK, SK}, false},
      {"deposit refused", SK, M::EstadoDistinto, Muerte::Ninguna, {SK}, false},
      {"header answer lost after it was applied", C, M::PierdeRespuesta, Muerte::Ninguna, {}, true},
      {"killed between the header and the shift", {}, {}, Muerte::EntreEncabezadoYTurno, {TU, SK, SK}, false},
      {"killed after the back office applied the header", {}, {}, Muerte::TrasAplicarEncabezado, {}, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    CorteSinPagos f(t, true);
    if (caso.muerte == Muerte::Ninguna) {
      t.backoffice.Programar(caso.operacion, Fallo(caso.modo, 1));
      const QString primera = CorrerEnvio(t);
      EXPECT_TRUE(primera.startsWith(sync::kSincronizacionConErrores)) << primera.toStdString();
      t.backoffice.Programar(caso.operacion, {});
    } else {
      const ::testing::AssertionResult muerto =
          caso.muerte == Muerte::TrasAplicarEncabezado
              ? MatarParteTrasAplicar(t, C, 1, QStringLiteral("enviar-corte"), {})
              : MatarSubiendoCortes(t,
                                    "CREATE TRIGGER f BEFORE UPDATE OF EnvioEnCurso ON IdsTurnos WHEN "
                                    "COALESCE(NEW.EnvioEnCurso, 0) <> 0 BEGIN SELECT pausa(); END");
      EXPECT_TRUE(muerto);
      if (!muerto) continue;
      EXPECT_TRUE(t.backoffice.Creados(TU).isEmpty());
    }
    EXPECT_EQ(ContarCortesPorEnviar(t.conexion, 1), 1);
    EXPECT_EQ(BanderaAlCerrar(t), QStringLiteral("1"));
    t.backoffice.Limpiar();

    const QString segunda = CorrerEnvio(t);

    EXPECT_EQ(Escrituras(t), caso.segunda);
    EXPECT_EQ(t.backoffice.CortesRecibidos().size(), 1);
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
    EXPECT_TRUE(t.backoffice.Repetidas().isEmpty());
    if (caso.esperaPersona) {
      EXPECT_TRUE(segunda.startsWith(sync::kSincronizacionConErrores)) << segunda.toStdString();
      EXPECT_TRUE(
          segunda.contains(QStringLiteral("Por confirmar con el servidor: corte de caja %1").arg(f.idCorte)))
          << segunda.toStdString();
      EXPECT_EQ(
          t.Valor(
              QStringLiteral("SELECT EnvioEnCurso FROM IdsCortesEncabezado WHERE ID = %1").arg(f.idCorte)),
          QStringLiteral("1"));
      EXPECT_EQ(ContarCortesPorEnviar(t.conexion, 1), 1);
    } else {
      EXPECT_EQ(segunda, sync::kSincronizacionTerminada);
      f.EstaEnElBackoffice();
      EXPECT_EQ(ContarCortesPorEnviar(t.conexion, 1), 0);
    }
  }
}

// One cut of register 1 in each state of its pieces: the check counts it
// exactly while a run has something of it to send (or waits on a person's
// word for its header), and the run sends that and nothing else.
TEST(EnvioCortes, ACutIsCountedWhileARunHasSomethingOfItToSend) {
  const struct {
    const char* caso;
    const char* filas;  // its payment rows' Enviado; empty: none
    int idCorteServidor;
    bool enCurso;        // its header in flight
    int idCorteEnTurno;  // the cut's id as its shift keeps it
    int idTurnoServidor;
    const char* skims;  // per skim, '1' when it has its back-office id
    int empresa;
    bool cuenta;
    QStringList escrituras;
  } casos[] = {
      {"no payment, nothing sent", "", 0, false, 0, 0, "00", 1, true, {C, TU, SK, SK}},
      {"no payment, another company's", "", 0, false, 0, 0, "00", 2, false, {}},
      {"no payment, its header in flight", "", 0, true, 0, 0, "00", 1, true, {}},
      {"sent by an older version that kept no id", "11", 0, false, 0, 0, "00", 1, false, {}},
      {"its id kept on its shift, a deposit without its id", "11", 0, false, 70, 90, "10", 1, true, {SK}},
      {"every piece with its id", "11", 70, false, 70, 90, "11", 1, false, {}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    bd::Sentencia corte = t.conexion.Preparar(
        "INSERT INTO IdsCortesEncabezado (ID, FechaCorteRealizadoFormato, FechaHoraAplicaCorte, IdCaja, "
        "IdEmpresa, TotalVentas, TotalVentasCanceladas, PagosSinCancelar, PagosCancelados, IdCorteServidor, "
        "EnvioEnCurso) VALUES (1, '05/03/2024 20:00:00', '05/03/2024 20:01:00', 1, :PEmpresa, 0, 0, 0, 0, "
        ":PIdServidor, :PEnCurso)");
    corte.Enlazar("PEmpresa", caso.empresa)
        .Enlazar("PIdServidor", caso.idCorteServidor)
        .Enlazar("PEnCurso", caso.enCurso ? 1 : 0)
        .Ejecutar();
    for (const char enviado : std::string(caso.filas)) {
      bd::Sentencia fila = t.conexion.Preparar(
          "INSERT INTO IdsCortePagosCompras (TotalPago, IdPedido, FechaCorte, Enviado, NumeroOrdenPedido, "
          "IdEncabezadoCorte) VALUES (50, 9, '05/03/2024', :PEnviado, 'ORD-9', 1)");
      fila.Enlazar("PEnviado", enviado - '0').Ejecutar();
    }
    bd::Sentencia turno = t.conexion.Preparar(
        "INSERT INTO IdsTurnos (IdTurno, IdTurnoServidor, IdVendedor, FechaHoraAperturaCaja, IdCorteCaja, "
        "IdCaja, IdCorteCajaServidor, FechaCierre) VALUES (4, :PIdTurnoServidor, 3, '05/03/2024 "
        "08:00:00', 1, 1, :PIdCorte, '05/03/2024 20:00:00')");
    turno.Enlazar("PIdTurnoServidor", caso.idTurnoServidor)
        .Enlazar("PIdCorte", caso.idCorteEnTurno)
        .Ejecutar();
    int numero = 0;
    for (const char conId : std::string(caso.skims)) {
      bd::Sentencia skim = t.conexion.Preparar(
          "INSERT INTO IdsSkims (IdSkimServidor, IdTurno, IdTurnoServidor, IdTipoSkim, IdCaja, Fecha, "
          "Importe, "
          "Baja, IdConceptoSkim, IdEmpresa, ClaveMoneda, ValorTipoCambio) VALUES (:PIdServidor, 4, "
          ":PIdTurno, 2, 1, '05/03/2024 12:00:00', 100, '0', 4, 1, 'MXN', 1)");
      skim.Enlazar("PIdServidor", conId == '1' ? 300 + ++numero : 0)
          .Enlazar("PIdTurno", conId == '1' ? caso.idTurnoServidor : 0)
          .Ejecutar();
    }
    EXPECT_EQ(ContarCortesPorEnviar(t.conexion, 1), caso.cuenta ? 1 : 0);

    t.Correr(SubirCortes);

    EXPECT_EQ(Escrituras(t), caso.escrituras);
    // Afterwards only a header waiting for a person is counted.
    EXPECT_EQ(ContarCortesPorEnviar(t.conexion, 1), caso.enCurso ? 1 : 0);
  }
}

// A payment on a sale left owing goes up with the cut that counted it: the
// cut taken while the sale owes sends that form of payment and nothing else
// of the sale (not among its sales, no detail, the sale not waited for); the
// cut that finds it paid sends the sale, its detail and only what was paid
// since. The back office receives each payment once, and each cut as printed.
TEST(EnvioCortes, APaymentOnAnOwingSaleGoesWithTheCutThatCountedIt) {
  TiendaEnvio t;
  const QDateTime ahora = QDateTime::currentDateTime();
  VentaGuardada venta = VentaFixture();
  venta.Lineas = {{101, 1, 37.70, 37.70, 37.70}};
  venta.Pagos = {{QStringLiteral("Efectivo"), 5, 0}};
  venta.Estatus = QStringLiteral("ABIERTO");
  venta.FechaTermino = ahora.addSecs(-3600);
  const int id = t.ventas.Guardar(venta);
  const auto cortar = [&](const char* entregado, const QDateTime& momento) {
    const ResultadoCorte r = AceptarCorte(t.conexion, CajaUno(), QString::fromLatin1(entregado), momento);
    EXPECT_EQ(r.Resultado, ResultadoCorte::Estado::Realizado) << r.Mensaje.toStdString();
  };
  // What the back office holds of a cut: sales, their amount, cash to
  // deliver; its forms; its details.
  const auto subido = [&](int i) {
    const auto cortes = t.backoffice.CortesRecibidos();
    if (cortes.size() <= i) return std::string("no llegó");
    QStringList v;
    for (const char* campo : {"CantidadVentas", "ImporteTotalVentas", "Efectivofinal"})
      v << cortes[i].encabezado.value(QLatin1String(campo));
    for (const auto& forma : cortes[i].formas)
      v << forma.value("IdFormaPago") + u':' + forma.value("Importe");
    for (const auto& detalle : cortes[i].detalles)
      v << QStringLiteral("detalle:") + detalle.value("IdEstatusPedido");
    return v.join(QLatin1Char(' ')).toStdString();
  };

  cortar("5", ahora.addSecs(-1800));
  CorrerEnvio(t);
  EXPECT_EQ(subido(0), "0 0 5 1:5");

  bd::Sentencia pago = t.conexion.Preparar(
      "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, IdVenta, TipoPago, Referencia, "
      "NumeroOrdenPedido, FechaMovto, CambioVenta, IdAlmacen, ValorTipoCambio, ClaveMoneda) VALUES ('A', "
      "32.70, :PId, 'Efectivo', 'PAGO', 'ORD-101', :PFecha, 0, 1, 1, 'MXN')");
  pago.Enlazar("PId", id).Enlazar("PFecha", DateTimeToTextoAMD(ahora.addSecs(-600))).Ejecutar();
  t.conexion.Ejecutar("UPDATE IdsPedidos SET IdEstatus = '2'");
  cortar("32.70", ahora);
  CorrerEnvio(t);

  EXPECT_EQ(subido(0), "0 0 5 1:5");
  EXPECT_EQ(subido(1), "1 37.7 32.7 1:32.7 detalle:2");
  EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
  EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
  EXPECT_EQ(EnviadoPorFila(t), QStringLiteral("11"));
  t.backoffice.Limpiar();
  CorrerEnvio(t);
  EXPECT_TRUE(t.Operaciones().filter(QRegularExpression(QStringLiteral("CorteCaja"))).isEmpty());
}

// Two cuts of one register stored in one second (by a version that let
// them): the back office takes the second for the first and answers with
// its id. The second is not stored under that id and nothing of it goes
// into the first; it waits for a manager, named.
TEST(EnvioCortes, AnIdAnotherLocalCutHoldsIsNotTakenAndNothingGoesIntoThatCut) {
  TiendaEnvio t;
  for (int corte = 1; corte <= 2; ++corte) {
    VentaGuardada venta = VentaFixture(QString::number(corte));
    venta.Lineas = {{101, 1, 50, 50, 50}};
    venta.Pagos = {{QStringLiteral("Efectivo"), 50, 0}};
    const int id = t.ventas.Guardar(venta);
    bd::Sentencia e = t.conexion.Preparar(
        "INSERT INTO IdsCortesEncabezado (ID, FechaCorteRealizadoFormato, FechaHoraAplicaCorte, IdCaja, "
        "IdEmpresa) VALUES (:PID, '05/03/2024 20:00:00', '05/03/2024 20:00:00', 1, 1)");
    e.Enlazar("PID", corte).Ejecutar();
    bd::Sentencia s = t.conexion.Preparar(
        "INSERT INTO IdsCortePagosCompras (TotalPago, IdPedido, FechaCorte, Enviado, NumeroOrdenPedido, "
        "IdEncabezadoCorte) VALUES (50, :PId, '05/03/2024', 0, :POrden, :PCorte)");
    s.Enlazar("PId", id).Enlazar("POrden", QStringLiteral("ORD-%1").arg(corte)).Enlazar("PCorte", corte);
    s.Ejecutar();
  }
  EXPECT_TRUE(t.Correr([](ContextoEnvio& c) { return sync::EnviarVentasAPosDemanda(c); }).Correcto);
  t.backoffice.Limpiar();
  const auto subir = [&] { return t.Correr(SubirCortes); };

  const sync::ResultadoEnvio r = subir();

  const auto cortes = t.backoffice.CortesRecibidos();
  ASSERT_EQ(cortes.size(), 1);
  EXPECT_EQ(cortes[0].formas.size(), 1);
  EXPECT_EQ(cortes[0].detalles.size(), 1);
  EXPECT_EQ(t.Valor("SELECT IdCorteServidor FROM IdsCortesEncabezado WHERE ID = 1"),
            QString::number(cortes[0].IdCorteCaja));
  EXPECT_EQ(t.Valor("SELECT COALESCE(IdCorteServidor, 0) FROM IdsCortesEncabezado WHERE ID = 2"),
            QStringLiteral("0"));
  EXPECT_FALSE(r.Correcto);
  ASSERT_EQ(r.PorConfirmar.size(), 1);
  EXPECT_TRUE(r.PorConfirmar[0].contains(QStringLiteral("corte de caja 2")))
      << r.PorConfirmar[0].toStdString();
  EXPECT_TRUE(t.LogExcepciones().contains(
      QStringLiteral(
          "El back office respondió al corte de caja 2 con el id %1, que ya tiene el corte de caja 1")
          .arg(cortes[0].IdCorteCaja)));
  EXPECT_EQ(EnviadoPorFila(t), QStringLiteral("10"));

  t.backoffice.Limpiar();
  subir();
  EXPECT_EQ(t.Operaciones(), QStringList());  // it waits for a manager, nothing sent again
}

// A store put back from a copy sells A121 again after the first store's
// A121 went (the same goods, another moment), then takes its cut with two
// withdrawals. The back office holds the first: the second is listed for a
// manager and its header is not sent again, while its cut, shift and
// withdrawals wait. A manager notes that it did not arrive: it stays here,
// and the cut goes as printed, without that sale's detail, named; its shift
// and both withdrawals go; nothing goes into the other sale.
TEST(EnvioCortes, ARestoredStoresOtherSaleNotedByAManagerLetsItsCutGoAsPrinted) {
  TiendaEnvio t;
  const QString archivo = t.carpeta.Archivo(QStringLiteral("envio.s3db"));
  const QString copia = t.carpeta.Archivo(QStringLiteral("copia.s3db"));
  t.conexion.Cerrar();
  ASSERT_TRUE(QFile::copy(archivo, copia));
  t.conexion = bd::Conexion::Abrir(archivo, "clave de prueba");
  VentaGuardada primera = VentaFixture();
  primera.Lineas.removeAt(1);
  primera.FechaTermino = QDateTime::currentDateTime().addSecs(-3600 - 754);
  const int idPrimera = t.ventas.Guardar(primera);
  t.Correr([](ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, idPrimera);
  ASSERT_EQ(t.backoffice.VentasRecibidas().size(), 1);
  const int idWeb = t.backoffice.VentasRecibidas()[0].IdPedido;
  const auto lineasPrimera = t.backoffice.VentasRecibidas()[0].lineas.size();
  t.conexion.Cerrar();
  ASSERT_TRUE(QFile::remove(archivo));
  ASSERT_TRUE(QFile::copy(copia, archivo));
  t.conexion = bd::Conexion::Abrir(archivo, "clave de prueba");

  CorteTomado f(t, false, false, true);
  const QString nombre =
      QStringLiteral("venta ORD-101 (el back office tiene otra venta con la serie A y el folio 101 (id %1))")
          .arg(idWeb);
  const QString espera = QStringLiteral("corte de caja %1 (espera la venta ORD-101)").arg(f.idCorte);
  for (int corrida = 0; corrida < 2; ++corrida) {
    SCOPED_TRACE(corrida);
    const QString mensaje = f.Correr();
    EXPECT_TRUE(mensaje.contains(QStringLiteral("Por confirmar con el servidor: ") + nombre))
        << mensaje.toStdString();
    EXPECT_TRUE(mensaje.contains(espera)) << mensaje.toStdString();
    EXPECT_TRUE(f.ofrecePanel);
    // The header once, then never again; nothing of the cut.
    EXPECT_EQ(t.De(QStringLiteral("AgregarPedidoIntegrado2")).size(), corrida == 0 ? 1 : 0);
    EXPECT_TRUE(t.Operaciones().filter(QRegularExpression(QStringLiteral("CorteCaja|Turno|Skim"))).isEmpty());
    t.backoffice.Limpiar();
  }
  auto lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 1);
  EXPECT_EQ(lista[0].Tipo, sync::TipoPorConfirmar::OtraVenta);
  EXPECT_EQ(lista[0].Descripcion, nombre);
  EXPECT_THROW(sync::ResolverPorConfirmar(t.conexion, lista[0], true, idWeb, QStringLiteral("ana")),
               std::invalid_argument);
  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], false, 0, QStringLiteral("ana")));
  EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());

  const QString mensaje = f.Correr();
  const QString falta =
      QStringLiteral(
          "No llegará al back office: detalle de la venta ORD-101 (corte de caja %1): quedó en la "
          "terminal; el back office tiene otra venta con su serie y folio")
          .arg(f.idCorte);
  EXPECT_TRUE(mensaje.contains(falta)) << mensaje.toStdString();
  EXPECT_FALSE(mensaje.contains(nombre)) << mensaje.toStdString();
  EXPECT_TRUE(t.De(QStringLiteral("AgregarPedidoIntegrado2")).isEmpty());
  EXPECT_EQ(f.Subidas(), f.tomado);
  const auto cortes = t.backoffice.CortesRecibidos();
  ASSERT_EQ(cortes.size(), 1);
  QStringList formas;
  for (const auto& forma : cortes[0].formas)
    formas << forma.value("IdFormaPago") + u':' + forma.value("Importe");
  EXPECT_EQ(formas, (QStringList{"1:100", "2:50"}));
  EXPECT_TRUE(cortes[0].detalles.isEmpty());
  EXPECT_EQ(t.De(TU).size(), 1);
  EXPECT_EQ(t.De(SK).size(), 2);
  EXPECT_EQ(t.Valor("SELECT COUNT(*) FROM IdsSkims WHERE IdSkimServidor > 0"), QStringLiteral("2"));
  EXPECT_EQ(EnviadoPorFila(t), QStringLiteral("1"));
  // Nothing of the second sale went into the first.
  const auto recibidas = t.backoffice.VentasRecibidas();
  ASSERT_EQ(recibidas.size(), 1);
  EXPECT_EQ(recibidas[0].lineas.size(), lineasPrimera);
  EXPECT_EQ(recibidas[0].pagos.size(), 2);
  EXPECT_EQ(t.backoffice.Duplicados(),
            QStringList{QStringLiteral("AgregarPedidoIntegrado2: serie A folio 101 caja 1")});
  EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
  EXPECT_FALSE(VentaEsperaEnvio(t.conexion, f.id));

  t.backoffice.Limpiar();
  EXPECT_FALSE(f.Correr().contains(falta));
  EXPECT_TRUE(t.Operaciones().filter(QRegularExpression(QStringLiteral("Agregar"))).isEmpty())
      << t.Operaciones().join(u' ').toStdString();
}

// One day of a register, its cuts and its sales runs: regular sales (with
// their payment record) and quick ones (rows as the quick sale writes them,
// foreign cash naming its currency), payments on owing sales and cancels.
double Cifra(const QString& texto) {
  QString numero = texto;
  numero.remove(QRegularExpression(QStringLiteral("[^-0-9.]")));
  return numero.toDouble();
}

QString Centavos(double valor) { return QString::number(std::round(valor * 100) / 100, 'f', 2); }

struct DiaCaja {
  explicit DiaCaja(TiendaEnvio& t) : t(t) {
    t.ventas.Vendedor(3, QStringLiteral("Sofía"));
    t.ventas.Moneda(1, QStringLiteral("MXN"), QStringLiteral("Peso"), QStringLiteral("Pesos"));
    t.ventas.Moneda(2, QStringLiteral("USD"), QStringLiteral("Dólar"), QStringLiteral("Dólares"));
  }

  static PagoGuardado Pago(const char* tipo, double importe, double cambio = 0) {
    PagoGuardado p;
    p.TipoPago = QString::fromUtf8(tipo);
    p.Importe = importe;
    p.Cambio = cambio;
    return p;
  }
  static PagoGuardado Dolares(double importe) {
    PagoGuardado p = Pago("Efectivo", importe);
    p.ClaveMoneda = QStringLiteral("USD");
    p.ValorTipoCambio = 17.25;
    p.MonedaExtranjera = QStringLiteral("Dólar");
    return p;
  }

  // A sale of one line of `total`, owing unless its payments cover it;
  // priced in dollars (at the day's rate) when `moneda` says so.
  int Venta(const char* folio, double total, const QList<PagoGuardado>& pagos, bool regular = false,
            const QString& moneda = QStringLiteral("MXN")) {
    VentaGuardada v = VentaFixture(QString::fromLatin1(folio));
    v.Lineas = {{101, 1, total, total, total}};
    v.ClaveMoneda = moneda;
    v.ValorTipoCambio = moneda == QLatin1String("USD") ? dolar : 1;
    v.Pagos = pagos;
    v.FechaTermino = ahora.addSecs(-7200);
    v.Estatus = Pagado(total, pagos) ? QStringLiteral("PAGADO") : QStringLiteral("ABIERTO");
    const int id = t.ventas.Guardar(v);
    totales.insert(id, total);
    if (regular) {
      bd::Sentencia pago = t.conexion.Preparar(
          "INSERT INTO IdsPagosCompras (TotalPago, IdPedido, NumeroOrdenPedido) SELECT ImporteTotal, ID, "
          "NumeroOrden FROM IdsPedidos WHERE ID = :PId");
      pago.Enlazar("PId", id).Ejecutar();
    }
    return id;
  }
  // A later payment, through the store's own writer; the sale ends paid
  // when it covers the total.
  void Pagar(int id, const PagoGuardado& g) {
    MovimientoPago m;
    m.IdVenta = id;
    m.NumeroOrden = t.Valor(QStringLiteral("SELECT NumeroOrden FROM IdsPedidos WHERE ID = %1").arg(id));
    m.TipoPago = g.TipoPago;
    m.Importe = g.Importe;
    m.Cambio = g.Cambio;
    m.ClaveMoneda = g.ClaveMoneda;
    m.ValorTipoCambio = g.ValorTipoCambio;
    m.MonedaExtranjera = g.MonedaExtranjera;
    m.Efectivo = true;
    m.IdAlmacen = 1;
    m.Fecha = Momento();
    AgregarMovimientoPago(t.conexion, m);
    const double pagado =
        t.Valor(QStringLiteral("SELECT TOTAL(ImporteMovimiento * ValorTipoCambio - CambioVenta) FROM "
                               "idsMovtosVentas WHERE IdVenta = %1 AND Referencia = 'PAGO'")
                    .arg(id))
            .toDouble();
    if (pagado >= totales.value(id) - 0.005)
      t.conexion.Ejecutar(
          QStringLiteral("UPDATE IdsPedidos SET IdEstatus = '2' WHERE ID = %1").arg(id).toUtf8());
  }
  // The quick sale's cancel: the sale, then the reversal of what it took.
  void Cancelar(int id) {
    EXPECT_EQ(CancelarVenta(t.conexion, id, Momento()).IdRespuesta, 0);
    const QString orden = t.Valor(QStringLiteral("SELECT NumeroOrden FROM IdsPedidos WHERE ID = %1").arg(id));
    EXPECT_EQ(InsertarMovimientosCancelados(t.conexion, orden, Momento()).IdRespuesta, 0);
  }
  // A quick sale of one line of `total` paid from its module, one payment
  // per entry: the amount typed and its currency ("MXN", or "USD" at the
  // day's rate). The change shown after the last.
  QString Agil(const char* folio, double total, const std::vector<std::pair<const char*, const char*>>& pagos,
               const QString& moneda = QStringLiteral("MXN")) {
    TPedido pedido;
    pedido.IdPedido = Venta(folio, total, {}, false, moneda);
    pedido.NumeroOrden =
        t.Valor(QStringLiteral("SELECT NumeroOrden FROM IdsPedidos WHERE ID = %1").arg(pedido.IdPedido));
    pedido.IdAlmacen = 1;
    pedido.IdEstatus = kIdEstatusAbierto;
    pedido.ImporteTotal = pedido.Saldo = total;
    pedido.ClaveMoneda = moneda;
    pedido.ClaveMonedaBase = QStringLiteral("MXN");
    pedido.ValorTipoCambio = moneda == QLatin1String("USD") ? dolar : 1;
    ContextoCaja caja;
    caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
    DolarDeHoy tipos;
    tipos.dolar = dolar;
    TRespuesta r;
    for (const auto& [importe, moneda] : pagos) {
      CapturaPagoAgil captura;
      captura.Monedas = ObtenerMonedasCobroPorIdEmpresa(t.conexion, 1);
      EXPECT_FALSE(CalcularImportesMonedasVenta(pedido, captura.Monedas, tipos, caja.FormatoNumero));
      for (int i = 0; i < captura.Monedas.size(); ++i)
        if (captura.Monedas[i].Moneda.Clave == QLatin1String(moneda)) captura.MonedaSeleccionada = i;
      captura.Efectivo = QString::fromLatin1(importe);
      r = PagarVentaAgil(t.conexion, pedido, captura, caja, Momento());
      EXPECT_EQ(r.IdRespuesta, 0) << r.MensajeRespuesta.toStdString();
    }
    return r.ValorRespuesta;
  }
  // The same sale paid on the sale page: every amount typed at once in its
  // panel (pesos under "Efectivo", dollars under "Dólares"), the check, then
  // the rows as the page stores them. The change the panel shows, or the
  // refusal's message.
  QString PaginaVenta(const char* folio, double total,
                      const std::vector<std::pair<const char*, const char*>>& pagos,
                      const QString& moneda = QStringLiteral("MXN")) {
    const int id = Venta(folio, total, {}, true, moneda);
    VentaPorCobrar venta = VentaDeCien();
    venta.TotalVenta = venta.SaldoPorPagar = total;
    venta.ClaveMonedaVenta = moneda;
    venta.TipoCambioVenta = moneda == QLatin1String("USD") ? dolar : 1;
    venta.Usuario = QStringLiteral("cajero");
    venta.Ahora = Momento();
    double pesos = 0, dolares = 0;
    for (const auto& [importe, clave] : pagos)
      (QByteArray(clave) == "USD" ? dolares : pesos) += QString::fromLatin1(importe).toDouble();
    if (pesos > 0) venta.Catalogo.Formas[kEfectivo].Importe = QString::number(pesos, 'f', 2);
    if (dolares > 0) venta.Catalogo.Formas[kDolares].Importe = QString::number(dolares, 'f', 2);
    TiposCambioFijos tipos({{QStringLiteral("USD"), dolar}});
    const ValidacionPago v = ValidaCantidadesCapturadas(venta, tipos);
    if (!v.Aceptado) return v.Mensaje;
    const AvisoSaldo aviso = ValidaCantidadesEjecutaVentaCatDinamico(v.SaldoPorPagar, venta.Caja);
    EXPECT_TRUE(aviso.Correcto);
    const int idPago =
        t.Valor(QStringLiteral("SELECT IdPago FROM IdsPagosCompras WHERE IdPedido = %1").arg(id)).toInt();
    GuardaDetallePagoCompras(t.conexion, venta, v, id, idPago);
    t.conexion.Ejecutar(
        QStringLiteral("UPDATE IdsPedidos SET IdEstatus = '2' WHERE ID = %1").arg(id).toUtf8());
    return Centavos(Cifra(aviso.Cambio));
  }
  // Dollars at the day's rate.
  struct DolarDeHoy : TiposCambioVenta {
    double dolar = 17.25;
    TResultadoTipoCambio TipoCambioHoy(const TMoneda& moneda) override {
      return {7, true, *ValorTipoCambioHoy(moneda.Clave)};
    }
    std::optional<double> ValorTipoCambioHoy(const QString& clave) override {
      return clave == QLatin1String("USD") ? dolar : 1.0;
    }
  };

  // The cut, with what its screen and the cash limit showed just before;
  // the cash delivered as typed.
  void Cortar(const QString& entregado = QString()) {
    const QDateTime momento = Momento();
    pantallas << CargarPantallaCorte(t.conexion, CajaUno(), momento, true);
    enCaja << ValidarImporteMaximoEnCaja(t.conexion, 1, 1, 1, 0, ahora.addSecs(-7200).date()).EfectivoEnCaja;
    const ResultadoCorte r = AceptarCorte(t.conexion, CajaUno(), entregado, momento);
    ASSERT_EQ(r.Resultado, ResultadoCorte::Estado::Realizado) << r.Mensaje.toStdString();
    tickets << r.Ticket;
    idsCortes << r.IdCorte;
  }
  // The cut's ticket printed again now, from the "== CORTE CAJA ==" line on.
  QStringList Reimpresion(int i) {
    QStringList lineas = ComponerTicketCorte(t.conexion, CajaUno(),
                                             LeerCorteParaReimpresion(t.conexion, CajaUno(), idsCortes[i]),
                                             QDate::currentDate());
    return DesdeCifras(lineas);
  }
  static QStringList DesdeCifras(QStringList lineas) {
    while (!lineas.isEmpty() && !lineas.first().contains(QStringLiteral("== CORTE CAJA ==")))
      lineas.removeFirst();
    return lineas.filter(QRegularExpression(QStringLiteral("^(?!Fecha)")));
  }
  void Subir() { CorrerEnvio(t); }

  // Each step a minute later, all before now.
  QDateTime Momento() { return ahora.addSecs(-3600 + 60 * ++pasos); }
  static bool Pagado(double total, const QList<PagoGuardado>& pagos) {
    double pagado = 0;
    for (const PagoGuardado& p : pagos) pagado += p.Importe * p.ValorTipoCambio - p.Cambio;
    return pagado >= total - 0.005;
  }

  TiendaEnvio& t;
  double dolar = 17.25;  // the day's rate
  const QDateTime ahora = QDateTime::currentDateTime();
  int pasos = 0;
  QHash<int, double> totales;
  QList<QStringList> tickets;
  QList<int> idsCortes;
  QList<PantallaCorte> pantallas;
  QList<double> enCaja;
};

// What a cut ticket prints: its figures by label, its forms of payment (all
// sellers, base currency) and its cash per currency key.
struct TicketLeido {
  explicit TicketLeido(const QStringList& lineas) {
    QString seccion;
    for (const QString& l : lineas) {
      if (l.contains(QStringLiteral("=="))) {
        seccion = l.trimmed();
        continue;
      }
      if (l.startsWith(QStringLiteral("---"))) continue;
      const qsizetype dosPuntos = l.indexOf(u':');
      if (seccion == QStringLiteral("== CORTE CAJA ==") && dosPuntos > 0)
        cifras.insert(l.left(dosPuntos), Cifra(l.mid(dosPuntos + 1)));
      if (seccion == QStringLiteral("== FORMA DE PAGO ==") && !l.trimmed().isEmpty() &&
          !l.startsWith(QStringLiteral("Vendedor:")) && !l.startsWith(QStringLiteral("Cambio (")))
        formas[l.left(20).trimmed()] += Cifra(l.mid(20));
      if (seccion == QStringLiteral("== TOTAL A ENTREGAR ==") && l.trimmed().size() > 3 &&
          !l.contains(QStringLiteral("(Moneda Base)"))) {
        const QString cantidad = l.mid(20).trimmed();
        porMoneda[cantidad.right(3)] += Cifra(cantidad.chopped(3));
      }
    }
  }
  QHash<QString, double> cifras;
  std::map<QString, double> formas, porMoneda;
};

// The cash per currency key in pesos, dollars at the day's 17.25.
double EnPesos(const std::map<QString, double>& porMoneda) {
  double pesos = 0;
  for (const auto& [clave, importe] : porMoneda)
    pesos += importe * (clave == QLatin1String("USD") ? 17.25 : 1);
  return pesos;
}

// Every cut sends what it printed. Per case, each cut's ticket against what
// the back office holds of it: the header's figures, each form of payment
// (base currency, change off) and the cash to hand over; and what the back
// office holds, form by form (id:amount, @rate when foreign). Over all cuts
// a sale paid in instalments comes to its total once, and a cancelled
// one's forms to nothing.
TEST(EnvioCortes, EveryCutSendsWhatItPrinted) {
  using Pasos = std::function<void(DiaCaja&)>;
  const struct {
    const char* caso;
    Pasos pasos;
    QStringList esperado;  // per cut
    bool sinFormaDolares = false;
    // What the back office flags of the sales' own upload (not the cut's).
    QStringList anomaliasVentas = {};
  } casos[] = {
      {"paid later, each cut sent at once",
       [](DiaCaja& d) {
         const int v = d.Venta("1", 37.70, {DiaCaja::Pago("Efectivo", 5)});
         d.Cortar();
         d.Subir();
         d.Pagar(v, DiaCaja::Pago("Efectivo", 32.70));
         d.Cortar();
         d.Subir();
       },
       {"1:5", "1:32.7"}},
      {"paid in one run after both cuts",
       [](DiaCaja& d) {
         const int v = d.Venta("1", 37.70, {DiaCaja::Pago("Efectivo", 5)});
         d.Cortar();
         d.Pagar(v, DiaCaja::Pago("Efectivo", 32.70));
         d.Cortar();
         d.Subir();
       },
       {"1:5", "1:32.7"}},
      {"a cut between two payments on account",
       [](DiaCaja& d) {
         const int v = d.Venta("1", 37.70, {DiaCaja::Pago("Efectivo", 5)});
         d.Cortar();
         d.Pagar(v, DiaCaja::Pago("Tarjeta de crédito", 10));
         d.Cortar();
         d.Subir();
         d.Pagar(v, DiaCaja::Pago("Efectivo", 30, 7.30));
         d.Cortar();
         d.Subir();
       },
       {"1:5", "2:10", "1:30"}},
      {"paid in dollars while owing, and a sale paid whole in dollars",
       [](DiaCaja& d) {
         const int v = d.Venta("1", 37.70, {DiaCaja::Dolares(1)});
         d.Venta("2", 34.50, {DiaCaja::Dolares(2)});
         d.Cortar();
         d.Pagar(v, DiaCaja::Pago("Efectivo", 20.45));
         d.Cortar();
         d.Subir();
       },
       {"3:2@17.25 3:1@17.25", "1:20.45"}},
      {"dollars where the register names no form for them go in pesos under cash",
       [](DiaCaja& d) {
         const int v = d.Venta("1", 37.70, {DiaCaja::Dolares(1)});
         d.Cortar();
         d.Pagar(v, DiaCaja::Pago("Efectivo", 20.45));
         d.Cortar();
         d.Subir();
       },
       {"1:17.25", "1:20.45"},
       true},
      {"cancelled after the cut, cash",
       [](DiaCaja& d) {
         const int v = d.Venta("1", 37.70, {DiaCaja::Pago("Efectivo", 5)});
         d.Cortar();
         d.Subir();
         d.Cancelar(v);
         d.Cortar();
         d.Subir();
       },
       {"1:5", "1:-5"}},
      {"cancelled after the cut, cash and card",
       [](DiaCaja& d) {
         const int v =
             d.Venta("1", 37.70, {DiaCaja::Pago("Efectivo", 5), DiaCaja::Pago("Tarjeta de crédito", 10)});
         d.Cortar();
         d.Subir();
         d.Cancelar(v);
         d.Cortar();
         d.Subir();
       },
       {"1:5 2:10", "1:-5 2:-10"}},
      {"cancelled after the cut, dollars and pesos",
       [](DiaCaja& d) {
         const int v = d.Venta("1", 37.70, {DiaCaja::Dolares(1), DiaCaja::Pago("Efectivo", 5)});
         d.Cortar();
         d.Subir();
         d.Cancelar(v);
         d.Cortar();
         d.Subir();
       },
       {"1:5 3:1@17.25", "1:-5 3:-1@17.25"}},
      {"a day of regular and quick sales",
       [](DiaCaja& d) {
         d.Venta("1", 130, {DiaCaja::Pago("Efectivo", 100, 20), DiaCaja::Pago("Tarjeta de crédito", 50)},
                 true);
         const int rapida = d.Venta("2", 39.50, {DiaCaja::Pago("Efectivo", 5)});
         const int cancelada = d.Venta("3", 20, {DiaCaja::Pago("Efectivo", 10)});
         d.Cortar();
         d.Pagar(rapida, DiaCaja::Dolares(2));
         d.Cancelar(cancelada);
         d.Venta("4", 60, {DiaCaja::Pago("Tarjeta de crédito", 60)}, true);
         d.Cortar();
         d.Subir();
       },
       {"1:100 2:50 1:5 1:10", "2:60 3:2@17.25 1:-10"}},
      {"a regular sale paid in dollars with change in pesos",
       [](DiaCaja& d) {
         PagoGuardado dolares = DiaCaja::Dolares(2);
         dolares.Cambio = 4.50;
         d.Venta("1", 30, {dolares}, true);
         d.Cortar();
         d.Subir();
       },
       {"3:2@17.25"}},
      // As an older version stored it, without change: the sale goes up with
      // the 0.08 over as change, the cut with what the drawer holds.
      {"paid whole in dollars a few cents above the charge",
       [](DiaCaja& d) {
         d.Venta("1", 37.70, {DiaCaja::Dolares(2.19)});
         d.Cortar();
         d.Subir();
       },
       {"3:2.19@17.25"}},
      {"a sale whose seller the company's list lacks, and one with no seller",
       [](DiaCaja& d) {
         d.Venta("1", 20, {DiaCaja::Pago("Efectivo", 20)});
         const int ajeno = d.Venta("2", 30, {DiaCaja::Pago("Tarjeta de crédito", 30)});
         const int sinVendedor = d.Venta("3", 10, {DiaCaja::Pago("Efectivo", 10)});
         d.t.conexion.Ejecutar(
             QStringLiteral("UPDATE IdsPedidos SET IdVendedor = 9 WHERE ID = %1").arg(ajeno).toUtf8());
         d.t.conexion.Ejecutar(
             QStringLiteral("UPDATE IdsPedidos SET IdVendedor = 0 WHERE ID = %1").arg(sinVendedor).toUtf8());
         d.Cortar();
         d.Subir();
       },
       {"1:20 2:30 1:10"}},
      {"a cancel of a sale no cut counted",
       [](DiaCaja& d) {
         const int v =
             d.Venta("1", 37.70, {DiaCaja::Pago("Efectivo", 5), DiaCaja::Pago("Tarjeta de crédito", 10)});
         d.Venta("2", 10, {DiaCaja::Pago("Efectivo", 10)});
         d.Cancelar(v);
         d.Cortar();
         d.Subir();
       },
       {"1:10"}},
      {"two cancels in one cut",
       [](DiaCaja& d) {
         const int una = d.Venta("1", 37.70, {DiaCaja::Pago("Efectivo", 5)});
         const int otra =
             d.Venta("2", 20, {DiaCaja::Pago("Efectivo", 7), DiaCaja::Pago("Tarjeta de crédito", 3)});
         d.Cortar();
         d.Subir();
         d.Cancelar(una);
         d.Cancelar(otra);
         d.Cortar();
         d.Subir();
       },
       {"1:5 1:7 2:3", "1:-5 1:-7 2:-3"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TiendaEnvio t;
    if (caso.sinFormaDolares) t.conexion.Ejecutar("DELETE FROM idsFormasPagoPorCaja WHERE IdFormaPago = 3");
    DiaCaja d(t);
    caso.pasos(d);

    const auto cortes = t.backoffice.CortesRecibidos();
    ASSERT_EQ(cortes.size(), d.tickets.size());
    QStringList recibido;
    for (int i = 0; i < cortes.size(); ++i) {
      SCOPED_TRACE(i + 1);
      const TicketLeido impreso(d.tickets[i]);
      const auto& e = cortes[i].encabezado;
      EXPECT_EQ(Centavos(Cifra(e.value("ImporteTotalVentas"))),
                Centavos(impreso.cifras.value("Total Ventas")));
      EXPECT_EQ(Centavos(Cifra(e.value("ImporteTotalCancelado"))),
                Centavos(impreso.cifras.value("Importe Cancelado")));
      EXPECT_EQ(Cifra(e.value("CantidadVentas")), impreso.cifras.value("Número de Ventas"));
      EXPECT_EQ(Centavos(Cifra(e.value("Efectivofinal"))),
                Centavos(impreso.cifras.value("Total a Entregar")));
      std::map<QString, double> formas, antesDelCambio;
      double efectivo = 0;
      QStringList enviadas;
      for (const auto& f : cortes[i].formas) {
        const double tasa = Cifra(f.value("ValorTipoCambio"));
        const double neto = Cifra(f.value("Importe")) * tasa - Cifra(f.value("Cambio"));
        const bool esEfectivo = f.value("IdFormaPago") != QStringLiteral("2");
        const QString forma = esEfectivo ? QStringLiteral("Efectivo") : QStringLiteral("Tarjeta de crédito");
        formas[forma] += neto;
        antesDelCambio[forma] += Cifra(f.value("Importe")) * tasa;
        if (esEfectivo) efectivo += neto;
        enviadas << f.value("IdFormaPago") + u':' + f.value("Importe") +
                        (tasa != 1 ? u'@' + f.value("ValorTipoCambio") : QString());
      }
      recibido << enviadas.join(u' ');
      QStringList a, b;
      for (const auto& [forma, importe] : impreso.formas) a << forma + u'=' + Centavos(importe);
      for (const auto& [forma, importe] : formas) b << forma + u'=' + Centavos(importe);
      EXPECT_EQ(a, b);
      EXPECT_EQ(Centavos(efectivo), Centavos(impreso.cifras.value("Total a Entregar")));
      // The screen just before the cut showed each form as it went, before
      // change; the cash limit counted the cash to hand over; the reprint,
      // after every later cut, prints the same.
      const auto sinCeros = [](const std::map<QString, double>& mapa) {
        QStringList l;
        for (const auto& [forma, importe] : mapa)
          if (Centavos(importe) != QStringLiteral("0.00") && Centavos(importe) != QStringLiteral("-0.00"))
            l << forma + u'=' + Centavos(importe);
        return l;
      };
      std::map<QString, double> enPantalla;
      for (const FilaCorte& fila : d.pantallas[i].Filas) enPantalla[fila.Descripcion] += Cifra(fila.Importe);
      EXPECT_EQ(sinCeros(enPantalla), sinCeros(antesDelCambio));
      EXPECT_EQ(Centavos(d.pantallas[i].VentasTotales), Centavos(impreso.cifras.value("Total Ventas")));
      EXPECT_EQ(d.pantallas[i].CantidadVentas, impreso.cifras.value("Número de Ventas"));
      EXPECT_EQ(Centavos(d.enCaja[i]), Centavos(impreso.cifras.value("Total a Entregar")));
      EXPECT_EQ(d.Reimpresion(i), DiaCaja::DesdeCifras(d.tickets[i]));
      // The cash per currency, at its rate, adds up to the cash to hand over.
      EXPECT_EQ(Centavos(EnPesos(impreso.porMoneda)), Centavos(impreso.cifras.value("Total a Entregar")))
          << d.tickets[i].join(u'\n').toStdString();
    }
    EXPECT_EQ(recibido, caso.esperado);
    EXPECT_EQ(t.backoffice.AnomaliasVentas(), caso.anomaliasVentas);
    EXPECT_EQ(t.Valor("SELECT COUNT(*) FROM IdsCortePagosCompras WHERE Enviado = 0"), QStringLiteral("0"));
    EXPECT_FALSE(t.LogExcepciones().contains(QStringLiteral("No llegará")))
        << t.LogExcepciones().toStdString();
  }
}

// A quick sale paid in dollars at 17.25 whose conversion falls a fraction
// off the balance: the drawer holds what was handed over at its rate less
// the change shown. Its cut's cash per currency adds up to the cash to hand
// over, which is that; counted exactly it is neither short nor over, in the
// ticket, the store and the back office; and the change the cut sends and
// the one the sale sends are the change shown, never below zero.
// Foreign cash by one rule, on both payment pages. Each case is paid on the
// quick sale's module (one payment per entry) and on the sale page's panel
// (all typed at once), then the cut is taken with the drawer counted
// exactly and both go up. Everywhere the same figures: the change shown is
// the one stored, printed on the sale's ticket and sent with the sale and
// with the cut, never negative; the rate is kept as given; the cut's screen,
// ticket and upload show one "Total Ventas"; the drawer shows neither
// shortage nor surplus; and the back office's sale adds up: its payments at
// their rates less the change are its total within the change's half cent,
// so nothing owes and nothing is flagged.
TEST(EnvioCortes, ForeignCashAddsUpOnBothPagesTheCutAndTheBackOffice) {
  const struct {
    const char* caso;
    double dolar;  // the day's rate
    double total;  // in the sale's currency
    const char* moneda;
    std::vector<std::pair<const char*, const char*>> pagos;  // typed, currency
    const char* cambio;                                      // shown after the last payment
    bool propuesta = false;                                  // the last dollars are what the module proposes
  } casos[] = {
      {"exact pesos", 17.25, 37.70, "MXN", {{"37.70", "MXN"}}, "0.00"},
      // 75.40 / 17.25 = 4.371: 4.37 dollars (75.38) would leave it short.
      {"the proposal where the nearest cent goes down", 17.25, 75.40, "MXN", {{"4.38", "USD"}}, "0.16", true},
      // 37.70 / 17.25 = 2.1855: 2.19 dollars are 37.78.
      {"the proposal where the nearest cent goes up", 17.25, 37.70, "MXN", {{"2.19", "USD"}}, "0.08", true},
      {"dollars over the charge", 17.25, 37.70, "MXN", {{"3", "USD"}}, "14.05"},
      {"pesos, then the dollars proposed for the rest",
       17.25,
       75.40,
       "MXN",
       {{"50", "MXN"}, {"1.48", "USD"}},
       "0.13",
       true},
      {"dollars over a partial balance", 17.25, 37.70, "MXN", {{"20", "MXN"}, {"2", "USD"}}, "16.80"},
      {"dollars typed a cent short, then the pesos left",
       17.25,
       75.40,
       "MXN",
       {{"4.37", "USD"}, {"0.02", "MXN"}},
       "0.00"},
      {"a rate of four decimals", 17.2534, 37.70, "MXN", {{"10", "USD"}}, "134.83"},
      {"a rate of four decimals on a larger sale", 17.2534, 1500, "MXN", {{"100", "USD"}}, "225.34"},
      // 4.37 dollars at 17.2534 are 75.3974, 75.40 to the cent.
      {"the proposal at a rate of four decimals", 17.2534, 75.40, "MXN", {{"4.37", "USD"}}, "0.00", true},
      // 10.01 dollars are 172.71 pesos at 17.2534.
      {"a sale priced in dollars paid in dollars", 17.2534, 10.01, "USD", {{"10.01", "USD"}}, "0.00", true},
      {"a sale priced in dollars paid in pesos", 17.2534, 10.01, "USD", {{"200", "MXN"}}, "27.29"},
  };
  for (const auto& caso : casos)
    for (const bool agil : {true, false}) {
      SCOPED_TRACE(std::string(caso.caso) + (agil ? " (quick sale)" : " (sale page)"));
      TiendaEnvio t;
      DiaCaja d(t);
      d.dolar = caso.dolar;
      const QString moneda = QString::fromLatin1(caso.moneda);
      const double total = moneda == QLatin1String("USD")
                               ? RedondearConMascara(caso.total * caso.dolar, QStringLiteral("0.00"))
                               : caso.total;
      if (caso.propuesta) {
        const MascaraLeida numero(QStringLiteral("0.00"));
        double pesos = 0;
        for (const auto& [importe, clave] : caso.pagos)
          if (QByteArray(clave) == "MXN") pesos += QString::fromLatin1(importe).toDouble();
        EXPECT_EQ(QString::number(ImporteQueCubre(total - pesos, caso.dolar, numero), 'f', 2),
                  QString::fromLatin1(caso.pagos.back().first));
      }
      const QString cambio = agil ? d.Agil("1", caso.total, caso.pagos, moneda)
                                  : d.PaginaVenta("1", caso.total, caso.pagos, moneda);
      ASSERT_EQ(cambio, QString::fromLatin1(caso.cambio));
      const int idVenta = t.Valor(QStringLiteral("SELECT ID FROM IdsPedidos")).toInt();
      ASSERT_EQ(t.Valor(QStringLiteral("SELECT IdEstatus FROM IdsPedidos")), QStringLiteral("2"));

      // The rows: the rate as given, the change to the cent on one row.
      EXPECT_EQ(t.Valor(QStringLiteral("SELECT COUNT(*) FROM idsMovtosVentas WHERE Referencia = 'PAGO' AND "
                                       "ClaveMoneda = 'USD' AND ValorTipoCambio <> %1")
                            .arg(caso.dolar, 0, 'g', 15)),
                QStringLiteral("0"));
      EXPECT_EQ(Centavos(t.Valor(QStringLiteral("SELECT TOTAL(CambioVenta) FROM idsMovtosVentas WHERE "
                                                "Referencia = 'PAGO'"))
                             .toDouble()),
                cambio);
      EXPECT_EQ(t.Valor(QStringLiteral("SELECT COUNT(*) FROM idsMovtosVentas WHERE CambioVenta < 0 OR "
                                       "CambioVenta <> ROUND(CambioVenta, 2)")),
                QStringLiteral("0"));

      // The sale's ticket prints the change stored and the rate as given.
      TConfiguracionTicket k;
      k.ImporteFormaPago = k.TipoCambio = true;
      ContextoTicket contexto;
      contexto.Configuracion = k;
      contexto.ClaveMonedaBase = QStringLiteral("MXN");
      const QStringList ticket =
          ComponerTicket(CargarVentaTicket(t.conexion, idVenta, k, 1, QStringLiteral("MXN")), contexto);
      const QStringList lineaCambio = ticket.filter(QStringLiteral("Total Cambio"));
      ASSERT_EQ(lineaCambio.size(), 1) << ticket.join(u'\n').toStdString();
      EXPECT_EQ(Centavos(Cifra(lineaCambio[0])), cambio);
      const QStringList tasas = ticket.filter(QStringLiteral("TC: USD"));
      for (const QString& l : tasas)
        EXPECT_EQ(l.trimmed(),
                  QStringLiteral("TC: USD ") + FormatearTipoCambio(caso.dolar, QStringLiteral("0.00")));

      const QString contado = Centavos(total);
      d.Cortar(contado);
      d.Subir();

      // One "Total Ventas": the screen's, the ticket's and the one sent.
      const TicketLeido impreso(d.tickets[0]);
      EXPECT_EQ(Centavos(d.pantallas[0].VentasTotales), contado);
      EXPECT_EQ(Centavos(impreso.cifras.value("Total Ventas")), contado);
      EXPECT_EQ(Centavos(d.pantallas[0].TotalCambio), cambio);
      // The drawer counted exactly.
      EXPECT_EQ(Centavos(impreso.cifras.value("Total a Entregar")), contado);
      double enPesos = 0;
      for (const auto& [clave, importe] : impreso.porMoneda)
        enPesos += importe * (clave == QLatin1String("USD") ? caso.dolar : 1);
      EXPECT_EQ(Centavos(enPesos), contado) << d.tickets[0].join(u'\n').toStdString();
      EXPECT_EQ(Centavos(impreso.cifras.value("Faltante")), QStringLiteral("0.00"));
      EXPECT_EQ(
          t.Valor(
               QStringLiteral("SELECT Faltante FROM IdsCortesEncabezado WHERE ID = %1").arg(d.idsCortes[0]))
              .toDouble(),
          0);
      EXPECT_EQ(Centavos(d.enCaja[0]), contado);

      const auto cortes = t.backoffice.CortesRecibidos();
      ASSERT_EQ(cortes.size(), 1);
      EXPECT_EQ(Centavos(Cifra(cortes[0].encabezado.value("ImporteTotalVentas"))), contado);
      EXPECT_EQ(Centavos(Cifra(cortes[0].encabezado.value("Efectivofinal"))), contado);
      EXPECT_EQ(Centavos(Cifra(cortes[0].encabezado.value("EfectivoEntregado"))), contado);
      double formasCorte = 0, cambioCorte = 0;
      for (const auto& f : cortes[0].formas) {
        formasCorte += Cifra(f.value("Importe")) * Cifra(f.value("ValorTipoCambio"));
        cambioCorte += Cifra(f.value("Cambio"));
        EXPECT_GE(Cifra(f.value("Cambio")), 0);
      }
      // To the last digit sent, not only to the cent.
      EXPECT_EQ(cambioCorte, cambio.toDouble());
      EXPECT_NEAR(formasCorte - cambioCorte, total, 0.005 + 1e-9);

      const auto ventas = t.backoffice.VentasRecibidas();
      ASSERT_EQ(ventas.size(), 1);
      double pagado = 0, cambioVenta = 0;
      for (const auto& p : ventas[0].pagos) {
        pagado += Cifra(p.value("importe")) * Cifra(p.value("ValorTipoCambio"));
        cambioVenta += Cifra(p.value("cambio"));
        EXPECT_GE(Cifra(p.value("cambio")), 0);
      }
      EXPECT_EQ(cambioVenta, cambio.toDouble());
      EXPECT_NEAR(pagado - cambioVenta, total, 0.005 + 1e-9);
      EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());
    }
}

// A payment under a form the register does not have (another register's)
// cannot go in its cut: the cut sends the rest and names it, in the log and
// at the run's end, once.
TEST(EnvioCortes, APaymentUnderAFormTheRegisterLacksIsNamedNotDropped) {
  TiendaEnvio t;
  t.conexion.Ejecutar(
      "INSERT INTO idsFormasPagoPorCaja (IdCajaFormaPago, IdCaja, IdFormaPago, FormaPago) VALUES (4, 2, 4, "
      "'Vales')");
  DiaCaja d(t);
  d.Venta("1", 60, {DiaCaja::Pago("Efectivo", 40), DiaCaja::Pago("Vales", 20)}, true);
  d.Cortar();

  const QString mensaje = CorrerEnvio(t);

  const QString falta = QStringLiteral(
      "pago Vales de 20 MXN de la venta ORD-1 (corte de caja 1): la caja no tiene esa forma de pago");
  EXPECT_TRUE(mensaje.contains(falta)) << mensaje.toStdString();
  EXPECT_EQ(t.LogExcepciones().count(falta), 1);
  const auto cortes = t.backoffice.CortesRecibidos();
  ASSERT_EQ(cortes.size(), 1);
  ASSERT_EQ(cortes[0].formas.size(), 1);
  EXPECT_EQ(cortes[0].formas[0].value("Importe"), QStringLiteral("40"));
}

// What a listed form shows it sent; empty when it shows no figures.
QStringList FigurasListadas(const QString& enviado) {
  static const QRegularExpression re(
      QStringLiteral("^se envió importe (\\S+), cambio (\\S+), tipo de cambio (\\S+)$"));
  const QRegularExpressionMatch m = re.match(enviado);
  return m.hasMatch() ? QStringList{m.captured(1), m.captured(2), m.captured(3)} : QStringList();
}

// A manager who answers from the back office's records by what the panel
// shows: a form arrived when the back office's cut holds one with the
// panel's figures, a detail when it holds the sale's, a header with the id
// of the back office's cut whose figures the panel shows. Each listed form
// shows what its last request carried.
void ResponderComoGerente(TiendaEnvio& t) {
  for (int vuelta = 0; vuelta < 20; ++vuelta) {
    const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
    if (lista.isEmpty()) return;
    const sync::TPorConfirmar& p = lista[0];
    SCOPED_TRACE(p.Descripcion.toStdString());
    const auto cortes = t.backoffice.CortesRecibidos();
    const int idServidor =
        t.Valor(QStringLiteral("SELECT COALESCE(IdCorteServidor, 0) FROM IdsCortesEncabezado WHERE ID = %1")
                    .arg(p.Id))
            .toInt();
    bool llego = false;
    int id = 0;
    if (p.Tipo == sync::TipoPorConfirmar::FormaPagoCorte) {
      const QStringList listadas = FigurasListadas(p.Enviado);
      ASSERT_EQ(listadas.size(), 3);
      const QString idForma = QString(p.ClaveForma).remove(u'E');
      QStringList enviadas;
      for (const auto& r : t.De(F))
        if (r.Parametro(QStringLiteral("IdCorteCaja")).toInt() == idServidor &&
            r.Parametro(QStringLiteral("IdFormaPago")) == idForma)
          enviadas = Parametros(r, {"Importe", "Cambio", "ValorTipoCambio"});
      EXPECT_EQ(listadas, enviadas);
      EXPECT_EQ(Centavos(p.Importe.value_or(-1e9)), Centavos(Cifra(enviadas.value(0))));
      for (const auto& c : cortes)
        for (const auto& f : c.formas)
          llego |= c.IdCorteCaja == idServidor && f.value("IdFormaPago") == idForma &&
                   QStringList{f.value("Importe"), f.value("Cambio"), f.value("ValorTipoCambio")} == listadas;
    } else if (p.Tipo == sync::TipoPorConfirmar::DetalleCorte) {
      const QString web =
          t.Valor(QStringLiteral("SELECT IDPedido FROM IdsPedidos WHERE ID = %1").arg(p.IdPedido));
      for (const auto& c : cortes)
        for (const auto& d : c.detalles) llego |= c.IdCorteCaja == idServidor && d.value("IdPedido") == web;
    } else if (p.Tipo == sync::TipoPorConfirmar::EncabezadoCorte) {
      const QStringList cifras = sync::CifrasParaComparar(t.conexion, p).Cifras;
      for (const auto& c : cortes) {
        const auto& e = c.encabezado;
        QDateTime alta;
        backoffice::soap::LeerFechaHora(e.value("FechaHoraAlta"), alta);
        const int ventas = e.value("CantidadVentas").toInt();
        const bool ajeno =
            !t.Valor(QStringLiteral("SELECT ID FROM IdsCortesEncabezado WHERE IdCorteServidor = %1")
                         .arg(c.IdCorteCaja))
                 .isEmpty();
        if (!ajeno && cifras.filter(QStringLiteral("; alta: ") + DateTimeToTexto(alta)).size() == 1 &&
            cifras.contains(QStringLiteral("Total de ventas: %1 en %2")
                                .arg(e.value("ImporteTotalVentas"),
                                     ventas == 1 ? QStringLiteral("1 venta")
                                                 : QStringLiteral("%1 ventas").arg(ventas)))) {
          llego = true;
          id = c.IdCorteCaja;
        }
      }
    } else {
      ADD_FAILURE() << "unexpected listing";
      return;
    }
    ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, p, llego, id, QStringLiteral("ana")));
  }
  ADD_FAILURE() << "the list never empties";
}

// Each kind of cut form in doubt at each write of the cut upload (the
// write that records it accepted among them), or lost before the back
// office applied it; a manager answers by comparing the panel with the back
// office. The panel shows each form as its request carried it, so every
// answer is right: over all cuts the back office ends holding what a
// faultless day sends, each payment once, and a cancelled sale's forms net
// to nothing.
struct FormaEnDuda {
  const char* caso;
  std::function<void(DiaCaja&)> antes;  // up to the cut upload under test
  double neto;                          // the forms over all cuts, in pesos
  bool sinFormaDolares = false;
};
const FormaEnDuda kFormasEnDuda[] = {
    {"cash, card, and dollars with pesos",
     [](DiaCaja& d) {
       d.Venta("1", 15, {DiaCaja::Pago("Efectivo", 5), DiaCaja::Pago("Tarjeta de crédito", 10)});
       d.Venta("2", 37.70, {DiaCaja::Dolares(2), DiaCaja::Pago("Efectivo", 3.20)});
       d.Cortar();
     },
     52.70},
    {"dollars with pesos, sent in pesos under cash",
     [](DiaCaja& d) {
       d.Venta("1", 37.70, {DiaCaja::Dolares(2), DiaCaja::Pago("Efectivo", 3.20)});
       d.Cortar();
     },
     37.70, true},
    {"a cancel's hand-back",
     [](DiaCaja& d) {
       const int v =
           d.Venta("1", 37.70, {DiaCaja::Pago("Efectivo", 5), DiaCaja::Pago("Tarjeta de crédito", 10)});
       d.Cortar();
       d.Subir();
       d.Cancelar(v);
       d.Cortar();
     },
     0},
    {"an owing sale across two cuts",
     [](DiaCaja& d) {
       const int v = d.Venta("1", 37.70, {DiaCaja::Pago("Efectivo", 5)});
       d.Cortar();
       d.Pagar(v, DiaCaja::Pago("Efectivo", 32.70));
       d.Cortar();
     },
     37.70},
};

// One kind a test, so the runner spreads them.
class FormaPagoCorteEnDuda : public ::testing::TestWithParam<int> {};

TEST_P(FormaPagoCorteEnDuda, IsShownAsItWentAndAnsweredRightCountsOnce) {
  const FormaEnDuda& caso = kFormasEnDuda[GetParam()];
  // The cut upload alone, its sales sent before.
  const auto subirCortes = [](TiendaEnvio& t) {
    t.Correr([](ContextoEnvio& c) { return sync::EnviarPedidosPendientes(c); });
    t.Correr([](ContextoEnvio& c) { return sync::EnviarVentasAPosDemanda(c); });
    return [&t] { t.Correr(SubirCortes); };
  };
  // Per cut in the order taken, its forms as id:amount@rate, sorted; and the net in pesos.
  const auto recibido = [](TiendaEnvio& t, double* neto) {
    QStringList porCorte;
    *neto = 0;
    auto cortes = t.backoffice.CortesRecibidos();
    std::stable_sort(cortes.begin(), cortes.end(), [](const auto& a, const auto& b) {
      return a.encabezado.value("FechaHoraAlta") < b.encabezado.value("FechaHoraAlta");
    });
    for (const auto& c : cortes) {
      QStringList formas;
      for (const auto& f : c.formas) {
        formas << f.value("IdFormaPago") + u':' + f.value("Importe") + u'@' + f.value("ValorTipoCambio");
        *neto += Cifra(f.value("Importe")) * Cifra(f.value("ValorTipoCambio"));
      }
      formas.sort();
      porCorte << formas.join(u' ');
    }
    return porCorte;
  };
  const auto terminar = [](TiendaEnvio& t) {
    for (int corrida = 0; corrida < 3; ++corrida) {
      ResponderComoGerente(t);
      CorrerEnvio(t);
    }
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
  };
  {
    SCOPED_TRACE(caso.caso);
    QStringList esperado;
    int escrituras = 0, llamadas = 0;
    {
      TiendaEnvio t;
      if (caso.sinFormaDolares) t.conexion.Ejecutar("DELETE FROM idsFormasPagoPorCaja WHERE IdFormaPago = 3");
      DiaCaja d(t);
      caso.antes(d);
      const auto subir = subirCortes(t);
      const int antes = int(t.De(F).size());
      FallosAlmacen cuenta(t.conexion, bd::PuntoFallo::Escritura);
      subir();
      escrituras = cuenta.Vistos();
      llamadas = int(t.De(F).size()) - antes;
      terminar(t);
      double neto = 0;
      esperado = recibido(t, &neto);
      EXPECT_EQ(Centavos(neto), Centavos(caso.neto));
    }
    ASSERT_GT(escrituras, 2);
    ASSERT_GT(llamadas, 0);
    // n > 0: the n-th write fails; n < 0: the -n-th form is lost before it is applied.
    for (int n = -llamadas; n <= escrituras; ++n) {
      if (n == 0) continue;
      SCOPED_TRACE(n > 0 ? QStringLiteral("write %1 of %2").arg(n).arg(escrituras).toStdString()
                         : QStringLiteral("form %1 lost unapplied").arg(-n).toStdString());
      TiendaEnvio t;
      if (caso.sinFormaDolares) t.conexion.Ejecutar("DELETE FROM idsFormasPagoPorCaja WHERE IdFormaPago = 3");
      DiaCaja d(t);
      caso.antes(d);
      const auto subir = subirCortes(t);
      if (n > 0) {
        FallosAlmacen fallo(t.conexion, bd::PuntoFallo::Escritura, n);
        subir();
        ASSERT_TRUE(fallo.Fallo());
      } else {
        t.backoffice.Programar(F, Fallo(Guion::Modo::Error500, -n));
        subir();
        t.backoffice.Programar(F, {});
      }
      terminar(t);
      double neto = 0;
      EXPECT_EQ(recibido(t, &neto), esperado);
      EXPECT_EQ(Centavos(neto), Centavos(caso.neto));
      EXPECT_EQ(t.backoffice.CortesRecibidos().size(), d.idsCortes.size());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EnvioCortes, FormaPagoCorteEnDuda,
                         ::testing::Range(0, int(std::size(kFormasEnDuda))));

// A form left in doubt by a version that kept nothing of what it sent, the
// store then upgraded: its rows stay as they were, and the panel says that
// nothing was kept instead of showing figures of its own; either answer
// still settles it.
TEST(EnvioCortes, AFormInDoubtFromBeforeTheUpgradeShowsNoFigures) {
  for (const bool llego : {true, false}) {
    SCOPED_TRACE(llego ? "llegó" : "no llegó");
    TiendaEnvio t;
    CorteFixture f(t, false);
    f.EnviarVentas();
    t.backoffice.Programar(F, Fallo(Guion::Modo::Error500, 1));
    f.Subir();
    t.backoffice.Programar(F, {});
    const QString antes = t.Valor(
        "SELECT GROUP_CONCAT(IdsCortePagos || ':' || COALESCE(FormasEnCurso, '') || ':' || Enviado, ' ') "
        "FROM "
        "IdsCortePagosCompras");
    QuitarColumna(t.conexion, "IdsCortePagosCompras", QStringLiteral("FormasEnCursoEnviadas"));
    QuitarColumna(t.conexion, "IdsCortesEncabezado", QStringLiteral("EncabezadoEnviado"));
    ActualizarEstructuraBD(t.conexion);
    EXPECT_EQ(t.Valor("SELECT GROUP_CONCAT(IdsCortePagos || ':' || COALESCE(FormasEnCurso, '') || ':' || "
                      "Enviado, ' ') FROM IdsCortePagosCompras"),
              antes);

    const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Descripcion,
              QStringLiteral("forma de pago Efectivo de la venta ORD-1 (corte de caja 1)"));
    EXPECT_EQ(lista[0].Enviado, QStringLiteral("no se guardó lo que se envió"));
    EXPECT_FALSE(lista[0].Importe.has_value());
    ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, lista[0], llego, 0, QStringLiteral("ana")));
    f.Subir();
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
    const auto cortes = t.backoffice.CortesRecibidos();
    ASSERT_EQ(cortes.size(), 1);
    EXPECT_EQ(cortes[0].formas.size(), llego ? 2 : 3);  // the lost one was never applied
  }
}

}  // namespace
}  // namespace zarvo::pruebas
