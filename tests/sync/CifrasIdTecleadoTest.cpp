// The id a manager types for a cut header, a shift, a withdrawal or a
// deposit whose answer was lost after the back office applied it: what the
// manager is asked to compare is what the back office's record under the
// right id holds, as it went from here, so the right id is taken and
// another terminal's record of the same register is not.

#include <gtest/gtest.h>

#include "backoffice/soap/ValoresSoap.h"
#include "backoffice/wsComercial.h"
#include "backoffice/wsSkims.h"
#include "backoffice/wsTurnos.h"
#include "core/Logs.h"
#include "sync/ComprobacionIdCorte.h"
#include "sync/EnvioCortes.h"
#include "sync/EnvioVentas.h"
#include "sync/IdTecleado.h"
#include "sync/LNPorConfirmar.h"
#include "sync/TiendaEnvio.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;
using Registro = QHash<QString, QString>;
using sync::TipoPorConfirmar;

const QString C = QStringLiteral("AgregarCorteCajaRetornaId2"),
              F = QStringLiteral("AgregarFormaPagoCorteCaja"), DC = QStringLiteral("AgregarDetalleCorteCaja"),
              TU = QStringLiteral("AgregarTurno"), SK = QStringLiteral("AgregarSkimConMultimoneda");

// A withdrawal or deposit of shift 4, as stored and as another terminal of
// the same register may send one.
struct Skim {
  int Tipo;
  QString Fecha;
  double Importe;
  int Concepto;
  QString Moneda;
  double TipoCambio;
};
const Skim kRetiro{1, QStringLiteral("05/03/2024 12:00:00"), 20, 5, QStringLiteral("MXN"), 1};
const Skim kDeposito{2, QStringLiteral("05/03/2024 13:30:00"), 35.5, 6, QStringLiteral("USD"), 17.25};

// One sale of register 1 ("Caja 1") paid in cash and by card, its cut
// taken by "cajero" (seller 8) with shift 4, a withdrawal (1) and a
// deposit (2) in dollars.
struct Dia {
  Dia() {
    const int id = t.ventas.Guardar(VentaFixture());
    t.conexion.Ejecutar(
        "INSERT INTO IdsCortesEncabezado (ID, MontoTotalCorte, FechaCorteRealizadoFormato, "
        "FechaHoraAplicaCorte, EfectivoEntregado, EfectivoFinal, IdCaja, IdEmpresa, RealizaCorte) VALUES (1, "
        "130, '05/03/2024 20:00:00', '05/03/2024 20:01:00', 80, 80, 1, 1, 'cajero')");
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
    for (const Skim& k : {kRetiro, kDeposito}) {
      bd::Sentencia s = t.conexion.Preparar(
          "INSERT INTO IdsSkims (IdSkimServidor, IdTurno, IdTurnoServidor, IdTipoSkim, IdCaja, Fecha, "
          "Importe, Baja, IdConceptoSkim, IdEmpresa, ClaveMoneda, ValorTipoCambio) VALUES (0, 4, 0, :PTipo, "
          "1, :PFecha, :PImporte, '0', :PConcepto, 1, :PMoneda, :PTipoCambio)");
      s.Enlazar("PTipo", k.Tipo)
          .Enlazar("PFecha", k.Fecha)
          .Enlazar("PImporte", k.Importe)
          .Enlazar("PConcepto", k.Concepto)
          .Enlazar("PMoneda", k.Moneda)
          .Enlazar("PTipoCambio", k.TipoCambio)
          .Ejecutar();
    }
    t.conexion.Ejecutar(
        "INSERT INTO IdsConceptosSkims (IdConceptoSkim, ConceptoSkim, Baja, IdTipoSkim) VALUES (5, 'Pago a "
        "proveedor', '0', 1), (6, 'Fondo de caja', '0', 2)");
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

  QStringList Escrituras() const {
    QStringList ops;
    for (const QString& op : t.Operaciones())
      if (QStringList{C, F, DC, TU, SK}.contains(op)) ops << op;
    return ops;
  }

  // What the back office holds of the operation's records, by id.
  QMap<int, Registro> Registros(const QString& operacion) const {
    if (operacion != C) return t.backoffice.Creados(operacion);
    QMap<int, Registro> cortes;
    for (const auto& c : t.backoffice.CortesRecibidos()) cortes.insert(c.IdCorteCaja, c.encabezado);
    return cortes;
  }

  // Another terminal of register 1 sends a record of the piece's kind:
  // another cut of the register; a shift of the same hours under another
  // cut; the same withdrawal or deposit under another shift.
  void OtraTerminal(const QString& operacion, const Skim& skim) {
    const auto& credenciales = t.Solicitud().parametros.credenciales;
    const QString url = t.backoffice.UrlBase(), dispositivo = QStringLiteral("WINDOWS");
    std::optional<backoffice::respuesta> r;
    if (operacion == C) {
      backoffice::DatosAgregarCorteCajaRetornaId2 d;
      d.IdAlmacen = 1;
      d.IdCaja = 1;
      d.ImporteTotalVentas = backoffice::soap::Decimal::DesdeDouble(75);
      d.CantidadVentas = 1;
      d.FechaCorte = StrToDateTimeSqlLite(QStringLiteral("05/03/2024 20:00:00"));
      d.IdUsuarioRealizaCorte = 9;
      d.FechaHoraAlta = StrToDateTimeSqlLite(QStringLiteral("05/03/2024 20:03:00"));
      r = backoffice::GetwsComercialSoap(url).AgregarCorteCajaRetornaId2(credenciales, dispositivo, d);
    } else if (operacion == TU) {
      r = backoffice::GetwsTurnosSoap(url).AgregarTurno(
          credenciales, dispositivo, StrToDateTimeSqlLite(QStringLiteral("05/03/2024 08:00:00")),
          StrToDateTimeSqlLite(QStringLiteral("05/03/2024 20:00:00")), 5000, 1);
    } else {
      backoffice::DatosAgregarSkimConMultimoneda d;
      d.idTurno = 5001;
      d.IdTipoSkim = skim.Tipo;
      d.Fecha = StrToDateTimeSqlLite(skim.Fecha);
      d.IdConceptoSkim = skim.Concepto;
      d.IdCaja = 1;
      d.Importe = backoffice::soap::Decimal::DesdeDouble(skim.Importe);
      d.ClaveMoneda = skim.Moneda;
      d.ValorTipoCambio = backoffice::soap::Decimal::DesdeDouble(skim.TipoCambio);
      r = backoffice::GetwsSkimsSoap(url).AgregarSkimConMultimoneda(credenciales, dispositivo, d);
    }
    ASSERT_TRUE(r && r->idRespuesta == 0);
  }

  TiendaEnvio t;
};

Guion PierdeRespuesta(int llamada) {
  Guion g;
  g.modo = Guion::Modo::PierdeRespuesta;
  g.llamada = llamada;
  return g;
}

// A record as a manager reads it in the back office, which names its
// registers, users and concepts by id.
QString Fecha(const QString& texto) {
  QDateTime fecha;
  backoffice::soap::LeerFechaHora(texto, fecha);
  return fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}
QString Caja(const Registro& r) {
  const QHash<QString, QString> cajas{{QStringLiteral("1"), QStringLiteral("Caja 1")}};
  return QStringLiteral("Caja: %1 (id %2)").arg(cajas.value(r.value("IdCaja")), r.value("IdCaja"));
}
QString Ventas(const QString& cantidad) {
  return cantidad == u"1" ? QStringLiteral("1 venta") : cantidad + QStringLiteral(" ventas");
}

// The lines a manager checks against the record: the cut's own fields; the
// shift's register, hours and the cut it went under; the skim's amount,
// concept, time, register and the shift it went under. What names this
// terminal's own piece beside a back-office id is the terminal's.
QStringList Lineas(TipoPorConfirmar tipo, const Registro& r) {
  if (tipo == TipoPorConfirmar::EncabezadoCorte) {
    const QHash<QString, QString> usuarios{{QStringLiteral("8"), QStringLiteral("cajero")},
                                           {QStringLiteral("9"), QStringLiteral("luis")}};
    return {Caja(r),
            QStringLiteral("Fecha del corte: %1; alta: %2")
                .arg(Fecha(r.value("FechaCorte")), Fecha(r.value("FechaHoraAlta"))),
            QStringLiteral("Usuario: %1 (id %2)")
                .arg(usuarios.value(r.value("IdUsuarioRealizaCorte")), r.value("IdUsuarioRealizaCorte")),
            QStringLiteral("Total de ventas: %1 en %2")
                .arg(r.value("ImporteTotalVentas"), Ventas(r.value("CantidadVentas"))),
            QStringLiteral("Cancelado: %1 en %2")
                .arg(r.value("ImporteTotalCancelado"), Ventas(r.value("CantidadVentasCanceladas")))};
  }
  if (tipo == TipoPorConfirmar::Turno)
    return {Caja(r),
            QStringLiteral("Apertura: %1; cierre: %2")
                .arg(Fecha(r.value("FechaHoraAperturaCaja")), Fecha(r.value("FechaHoraCierreCaja"))),
            QStringLiteral("Corte de caja: id %1 del back office (corte de caja 1 de esta terminal)")
                .arg(r.value("IdCorteCaja"))};
  const QHash<QString, QString> conceptos{{QStringLiteral("5"), QStringLiteral("Pago a proveedor")},
                                          {QStringLiteral("6"), QStringLiteral("Fondo de caja")}};
  return {QStringLiteral("%1: %2 %3 (tipo de cambio %4)")
              .arg(r.value("IdTipoSkim") == u"2" ? QStringLiteral("Depósito") : QStringLiteral("Retiro"),
                   r.value("Importe"), r.value("ClaveMoneda"), r.value("ValorTipoCambio")),
          QStringLiteral("Concepto: %1 (id %2)")
              .arg(conceptos.value(r.value("IdConceptoSkim")), r.value("IdConceptoSkim")),
          QStringLiteral("Fecha: %1").arg(Fecha(r.value("Fecha"))), Caja(r),
          QStringLiteral("Turno: id %1 del back office (turno 4 de esta terminal)").arg(r.value("idTurno"))};
}

const struct Pieza {
  const char* caso;
  QString operacion;
  int llamada;  // its call whose answer is lost
  TipoPorConfirmar tipo;
  QString nombre;
  Skim skim;  // a withdrawal's or deposit's
} kPiezas[] = {
    {"cut header", C, 1, TipoPorConfirmar::EncabezadoCorte, QStringLiteral("corte de caja 1"), {}},
    {"shift", TU, 1, TipoPorConfirmar::Turno, QStringLiteral("turno 4 (corte de caja 1)"), {}},
    {"withdrawal", SK, 1, TipoPorConfirmar::Skim, QStringLiteral("retiro 1 del turno 4"), kRetiro},
    {"deposit", SK, 2, TipoPorConfirmar::Skim, QStringLiteral("depósito 2 del turno 4"), kDeposito},
};

// Each piece made by the real upload, its answer lost once the back office
// applied it, another terminal's record of its kind and register in the
// back office too. Every line shown is what the record under the right id
// holds; a manager who compares line by line takes that id, declines the
// other terminal's, and the next run completes the day once under the
// right ids.
TEST(CifrasIdTecleado, EachLineShownIsWhatTheRecordUnderTheRightIdHolds) {
  for (const Pieza& pieza : kPiezas) {
    SCOPED_TRACE(pieza.caso);
    Dia dia;
    TiendaEnvio& t = dia.t;
    t.backoffice.Programar(pieza.operacion, PierdeRespuesta(pieza.llamada));
    dia.Correr();
    t.backoffice.Programar(pieza.operacion, {});
    const auto enviadas = t.De(pieza.operacion);
    ASSERT_GE(enviadas.size(), pieza.llamada);
    Registro perdida;
    for (const auto& [nombre, valor] : enviadas[pieza.llamada - 1].parametros) perdida.insert(nombre, valor);
    ASSERT_NO_FATAL_FAILURE(dia.OtraTerminal(pieza.operacion, pieza.skim));

    const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    const sync::TPorConfirmar p = lista[0];
    ASSERT_EQ(p.Tipo, pieza.tipo);
    EXPECT_EQ(p.Descripcion, pieza.nombre);

    // The right id: the record the lost request made; the other terminal's.
    int correcto = 0, otro = 0;
    const QMap<int, Registro> registros = dia.Registros(pieza.operacion);
    for (auto it = registros.cbegin(); it != registros.cend(); ++it)
      (it.value() == perdida ? correcto : otro) = it.key();
    ASSERT_GT(correcto, 0);
    ASSERT_GT(otro, 0);
    ASSERT_EQ(registros.size(), pieza.operacion == SK ? pieza.llamada + 1 : 2);

    const sync::CifrasId cifras = sync::CifrasParaComparar(t.conexion, p);
    const QString pregunta = sync::PreguntaIdCorte(p, correcto, cifras);
    EXPECT_FALSE(pregunta.contains(u'—')) << pregunta.toStdString();
    EXPECT_TRUE(pregunta.endsWith(QStringLiteral("Si algo no coincide, responda No.")))
        << pregunta.toStdString();
    for (const QString& linea : cifras.Cifras) EXPECT_TRUE(pregunta.contains(u'\n' + linea + u'\n'));
    EXPECT_EQ(cifras.Cifras, Lineas(pieza.tipo, registros.value(correcto)));
    EXPECT_NE(cifras.Cifras, Lineas(pieza.tipo, registros.value(otro)));
    if (pieza.tipo == TipoPorConfirmar::EncabezadoCorte) {
      // The forms go after the header: the record holds none yet, and they
      // are named apart, not among what is compared.
      EXPECT_TRUE(t.backoffice.CortesRecibidos().value(0).formas.isEmpty());
      EXPECT_EQ(
          cifras.Nota,
          QStringLiteral("Las formas de pago se envían después del encabezado, así que ese registro aún "
                         "no tiene ninguna; no las compare. Se enviarán: Efectivo 100.00, Tarjeta de "
                         "crédito 50.00."));
    } else {
      EXPECT_EQ(cifras.Nota, QString());
    }

    ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, p, true, correcto, QStringLiteral("ana")));
    t.backoffice.Limpiar();
    EXPECT_TRUE(dia.Correr().Correcto);
    EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
    const QString cortes =
        QString::number(t.Valor("SELECT IdCorteServidor FROM IdsCortesEncabezado").toInt());
    for (const auto& c : t.backoffice.CortesRecibidos()) {
      const bool propio = QString::number(c.IdCorteCaja) == cortes;
      EXPECT_EQ(c.formas.size(), propio ? 2 : 0);
      EXPECT_EQ(c.detalles.size(), propio ? 1 : 0);
    }
    // This terminal's shift once, under its cut; its skims once each, under
    // that shift.
    const QString turno = t.Valor("SELECT IdTurnoServidor FROM IdsTurnos WHERE IdTurno = 4");
    QStringList cortesDeTurnos, turnosDeSkims;
    for (const Registro& r : t.backoffice.Creados(TU)) cortesDeTurnos << r.value("IdCorteCaja");
    for (const Registro& r : t.backoffice.Creados(SK)) turnosDeSkims << r.value("idTurno");
    EXPECT_EQ(cortesDeTurnos.count(cortes), 1);
    EXPECT_EQ(turnosDeSkims.count(turno), 2);
    // The piece holds the id the manager took.
    const QString tomado =
        pieza.operacion == C ? cortes
        : pieza.operacion == TU
            ? turno
            : t.Valor(
                  QStringLiteral("SELECT IdSkimServidor FROM IdsSkims WHERE IdSkim = %1").arg(pieza.llamada));
    EXPECT_EQ(tomado, QString::number(correcto));
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
    EXPECT_TRUE(t.backoffice.Repetidas().isEmpty());
    t.backoffice.Limpiar();
    dia.Correr();
    EXPECT_EQ(dia.Escrituras(), QStringList());
  }
}

// A piece sent by a version that kept nothing of what it sent: the
// question says so in words, shows no figure, and still has its answer.
TEST(CifrasIdTecleado, APieceSentBeforeItsRequestWasKeptSaysSo) {
  for (const Pieza& pieza : kPiezas) {
    SCOPED_TRACE(pieza.caso);
    Dia dia;
    TiendaEnvio& t = dia.t;
    t.backoffice.Programar(pieza.operacion, PierdeRespuesta(pieza.llamada));
    dia.Correr();
    t.conexion.Ejecutar("UPDATE IdsCortesEncabezado SET EncabezadoEnviado = NULL");
    t.conexion.Ejecutar("UPDATE IdsTurnos SET TurnoEnviado = NULL");
    t.conexion.Ejecutar("UPDATE IdsSkims SET SkimEnviado = NULL");
    const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
    ASSERT_EQ(lista.size(), 1);
    const sync::CifrasId cifras = sync::CifrasParaComparar(t.conexion, lista[0]);
    EXPECT_EQ(cifras.Cifras, QStringList());
    const QString que = pieza.tipo == TipoPorConfirmar::EncabezadoCorte ? QStringLiteral("corte")
                        : pieza.tipo == TipoPorConfirmar::Turno         ? QStringLiteral("turno")
                        : pieza.skim.Tipo == 2                          ? QStringLiteral("depósito")
                                                                        : QStringLiteral("retiro");
    EXPECT_EQ(
        sync::PreguntaIdCorte(lista[0], 4512, cifras),
        QStringLiteral("¿Llegó al back office %1 con el id 4512? La terminal no guardó lo que envió de este "
                       "%2 (se envió con una versión anterior): no hay cifras con qué compararlo. La "
                       "terminal no puede leer ese registro del back office: tómelo sólo si sabe por otro "
                       "medio que es este; si no, responda No.")
            .arg(pieza.nombre, que));
  }
}

// What the window refused before is refused by the answer itself, whoever
// calls it: the id another cut's shift or another shift's skims went
// under, and the id a manager gave another cut or shift that the back
// office refused. Nothing changes.
TEST(CifrasIdTecleado, AnIdAnotherPieceWentUnderOrWasGivenIsRefusedByTheAnswer) {
  const struct {
    const char* caso;
    QString operacion;
    int id;
    QString texto;
  } casos[] = {
      {"header, another cut's shift", C, 801,
       QStringLiteral("El id 801 ya es del corte de caja 2 en esta terminal.")},
      {"header, given to another cut", C, 803,
       QStringLiteral(
           "El id 803 se dio al corte de caja 3 de esta terminal y el back office no lo aceptó: no es "
           "de este.")},
      {"shift, another shift's skim", TU, 901,
       QStringLiteral("El id 901 ya es del turno 6 en esta terminal.")},
      {"shift, given to another shift", TU, 903,
       QStringLiteral("El id 903 se dio al turno 7 de esta terminal y el back office no lo aceptó: no es de "
                      "este.")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Dia dia;
    TiendaEnvio& t = dia.t;
    t.backoffice.Programar(caso.operacion, PierdeRespuesta(1));
    dia.Correr();
    // Earlier cuts and shifts: a shift went under 801, its cut not yet
    // holding that id, and a cut is back from the refused 803; likewise a
    // skim under 901 and a shift back from 903.
    t.conexion.Ejecutar(
        "INSERT INTO IdsCortesEncabezado (ID, IdCaja, IdEmpresa, IdCorteServidor, EnvioEnCurso, IdRechazado, "
        "RechazoServidor) VALUES (2, 1, 1, 0, 0, NULL, NULL), (3, 1, 1, 0, 1, 803, 'No existe')");
    t.conexion.Ejecutar(
        "INSERT INTO IdsTurnos (IdTurno, IdTurnoServidor, IdCorteCaja, IdCaja, IdCorteCajaServidor, "
        "FechaCierre, EnvioEnCurso, IdRechazado, RechazoServidor) VALUES (5, 802, 2, 1, 801, '04/03/2024 "
        "20:00:00', 0, NULL, NULL), (6, 0, 9, 1, 0, '03/03/2024 20:00:00', 0, NULL, NULL), (7, 0, 8, 1, 0, "
        "'02/03/2024 20:00:00', 1, 903, 'No existe')");
    t.conexion.Ejecutar(
        "INSERT INTO IdsSkims (IdSkimServidor, IdTurno, IdTurnoServidor, IdTipoSkim, IdCaja, Fecha, Importe) "
        "VALUES (904, 6, 901, 1, 1, '03/03/2024 12:00:00', 10)");
    sync::TPorConfirmar pieza;
    for (const sync::TPorConfirmar& p : sync::ObtenerPorConfirmar(t.conexion))
      if (p.Descripcion == (caso.operacion == C ? QStringLiteral("corte de caja 1")
                                                : QStringLiteral("turno 4 (corte de caja 1)")))
        pieza = p;
    ASSERT_GT(pieza.Id, 0);
    EXPECT_EQ(sync::IdBackofficeAjeno(t.conexion, pieza, caso.id), caso.texto);
    try {
      sync::ResolverPorConfirmar(t.conexion, pieza, true, caso.id, QStringLiteral("ana"));
      ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), caso.texto);
    }
    EXPECT_EQ(t.Valor(caso.operacion == C
                          ? "SELECT COALESCE(IdCorteServidor, 0) FROM IdsCortesEncabezado WHERE ID = 1"
                          : "SELECT COALESCE(IdTurnoServidor, 0) FROM IdsTurnos WHERE IdTurno = 4"),
              QStringLiteral("0"));
    EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, pieza, true, 4512, QStringLiteral("ana")));
  }
}

// The header's typed id was another terminal's cut: the back office takes
// this terminal's shift and skims under it, then refuses the cut's own
// form. The header comes back to a manager, the shift left there named in
// the log and in the pending list (to put right in the back office, never
// sent again), and the right id then completes the cut; it is never
// refused run after run out of the manager's reach.
TEST(CifrasIdTecleado, ACutWhoseFormIsRefusedUnderATypedIdComesBackThoughItsShiftWasTaken) {
  Dia dia;
  TiendaEnvio& t = dia.t;
  t.backoffice.Programar(C, PierdeRespuesta(1));
  dia.Correr();
  t.backoffice.Programar(C, {});
  ASSERT_NO_FATAL_FAILURE(dia.OtraTerminal(C, {}));
  const int correcto = t.backoffice.CortesRecibidos().value(0).IdCorteCaja;
  const int ajeno = t.backoffice.CortesRecibidos().value(1).IdCorteCaja;
  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, sync::ObtenerPorConfirmar(t.conexion).value(0), true,
                                         ajeno, QStringLiteral("ana")));

  t.backoffice.Limpiar();
  t.backoffice.Programar(F, {Guion::Modo::EstadoDistinto, 1, QStringLiteral("El corte es de otra caja")});
  const sync::ResultadoEnvio r = dia.Correr();
  EXPECT_EQ(dia.Escrituras(), (QStringList{TU, SK, SK, F}));
  const QString nombre =
      QStringLiteral("corte de caja 1 (el back office respondió: El corte es de otra caja)");
  EXPECT_EQ(r.PorConfirmar, QStringList{nombre});
  const QList<sync::TPorConfirmar> lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 2);
  EXPECT_EQ(lista[0].Descripcion, nombre);
  EXPECT_TRUE(sync::Devuelta(lista[0]));
  const QString turno = t.Valor("SELECT IdTurnoServidor FROM IdsTurnos WHERE IdTurno = 4");
  EXPECT_EQ(
      lista[1].Descripcion,
      QStringLiteral("turno 4 (corte de caja 1): está en el back office con el id %1 bajo el id de corte "
                     "%2, que el back office rechazó después para el corte de caja 1; corríjalo en el "
                     "back office (enviarlo de nuevo crearía un segundo turno)")
          .arg(turno)
          .arg(ajeno));
  EXPECT_TRUE(t.LogExcepciones().contains(
      QStringLiteral("El turno 4 llegó al back office (id %1) con el id de corte %2, que el back office no "
                     "aceptó después para el corte de caja 1")
          .arg(turno)
          .arg(ajeno)))
      << t.LogExcepciones().toStdString();

  // Named so each run, nothing more sent, until a manager answers.
  t.backoffice.Limpiar();
  EXPECT_EQ(dia.Correr().PorConfirmar, QStringList{nombre});
  EXPECT_EQ(dia.Escrituras(), QStringList());

  ASSERT_TRUE(sync::ResolverPorConfirmar(t.conexion, sync::ObtenerPorConfirmar(t.conexion).value(0), true,
                                         correcto, QStringLiteral("ana")));
  t.backoffice.Limpiar();
  EXPECT_TRUE(dia.Correr().Correcto);
  EXPECT_EQ(dia.Escrituras(), (QStringList{F, F, DC}));
  const auto cortes = t.backoffice.CortesRecibidos();
  EXPECT_EQ(cortes.value(0).formas.size(), 2);
  EXPECT_EQ(cortes.value(0).detalles.size(), 1);
  EXPECT_TRUE(cortes.value(1).formas.isEmpty());
  // The shift stays listed until a manager notes it put right there.
  ASSERT_EQ(sync::ObtenerPorConfirmar(t.conexion).size(), 1);
  EXPECT_TRUE(sync::ResolverPorConfirmar(t.conexion, sync::ObtenerPorConfirmar(t.conexion).value(0), true, 0,
                                         QStringLiteral("ana")));
  EXPECT_TRUE(sync::ObtenerPorConfirmar(t.conexion).isEmpty());
  EXPECT_EQ(sync::LeerIdPieza(t.conexion, sync::PiezaConId::EncabezadoCorte, 1).Estado,
            sync::EstadoId::Probado);
  t.backoffice.Limpiar();
  dia.Correr();
  EXPECT_EQ(dia.Escrituras(), QStringList());
}

}  // namespace
}  // namespace zarvo::pruebas
