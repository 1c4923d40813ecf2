/*
 * Runs the cash cut of a day's returns against the fake back office and checks its figures, the
 * order of its requests, its ticket and what it does when a call is refused or its answer is lost.
 * A cut is prepared from the local store, carried out through the port, and its links are then
 * saved in the store, which is how a later cut can finish what an earlier one left undone. Tests
 * add returns first, clear the request record, run the cut and read the record back. Later tests
 * cover the choice of register, missing store values, and listing and reprinting recorded cuts.
 */
#include <gtest/gtest.h>

#include "TiendaDevolucion.h"
#include "core/Logs.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "returns/CorteDevolucion.h"
#include "returns/HistorialDevoluciones.h"
#include "returns/PuertoDevoluciones.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;
using backoffice::soap::Decimal;

const backoffice::soap::Credenciales kCajero{QStringLiteral("demo"), QStringLiteral("cajero1"),
                                             QStringLiteral("secreto1")};

// The day's returns of seller 7 in warehouse 1 on the fake back office; the
// user's sales register "CAJA-1" (id 3) belongs to vendor user 12.
class CorteDevolucionTest : public ::testing::Test {
 public:
  void SetUp() override {
    // TipoCaja 1 is the sales register's row and 2 the returns one's. The cut sends this vendor
    // user as IdUsuarioRealizaCorte, and a blank one stops the preparation.
    t.conexion.Ejecutar("UPDATE idsInformacionVendedor SET IdUsuarioVendedor = '12' WHERE TipoCaja = 1");
    t.contexto.Usuario = QStringLiteral("cajero1");
  }

  // A return of one line of PAN-CONCHA; its id.
  int Devolucion(int estatus, double importe, double cantidad) {
    backoffice::DatosAgregarDevolucionRetornaIdIntegrada e;
    e.IdAlmacen = 1;
    e.IdVendedor = 7;
    e.IdCliente = 1;
    // The tests pass 2 for a finished return and 3 for a cancelled one; the cut asks for the two
    // separately.
    e.IdEstatusDevolucion = estatus;
    e.ImporteTotal = Decimal::DesdeDouble(importe);
    e.CantidadProductos = Decimal::DesdeDouble(cantidad);
    e.Serie = QStringLiteral("DEV");
    // Raised before use, so the first return of a test gets folio 101 and the second 102.
    e.Folio = ++folio;
    e.FechaHoraEnviadoTORVANE = ahora;
    const int id = puerto.AgregarDevolucion(e).value().valorRespuesta.toInt();
    backoffice::DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion l;
    l.idDevolucion = id;
    l.idAlmacen = 1;
    l.idProducto = 104;
    l.cantidad = Decimal::DesdeDouble(cantidad);
    // The line carries no tax, and its amount and quantity equal the header's, so the return is
    // worth the same whether read from its header or its line.
    l.importe = l.subTotal = Decimal::DesdeDouble(importe);
    l.FechaHoraEnviadoTORVANE = ahora;
    puerto.AgregarDetalleDevolucion(l);
    return id;
  }

  // Runs a whole cut as three steps: prepare from the store, send to the back office, save the
  // links. A preparation that stops with a message fails the test and gives a default result, so
  // tests about such messages call PrepararCorteDevolucion themselves.
  ResultadoCorteDevolucion Cortar() {
    auto preparada = PrepararCorteDevolucion(t.conexion, t.contexto, ahora);
    if (const QString* m = std::get_if<QString>(&preparada)) {
      // ADD_FAILURE is used because the fatal ASSERT macros need a function that returns void.
      ADD_FAILURE() << m->toStdString();
      return {};
    }
    ResultadoCorteDevolucion r =
        RealizarCorteDevolucion(puerto, std::get<SolicitudCorteDevolucion>(preparada));
    // Keeps in the store what this cut linked and what it still owes. The next Cortar builds its
    // request from that store, so the tests that run two cuts in a row depend on this step.
    GuardarEnlacesCorteDevolucion(t.conexion, r);
    return r;
  }

  QStringList Operaciones() const {
    QStringList ops;
    for (const auto& p : servidor.Peticiones()) ops << p.operacion;
    return ops;
  }
  // One value for each request of that operation, in the order sent, so a comparison checks how
  // many requests there were as well as what they carried.
  QStringList Valores(const QString& operacion, const QString& parametro) const {
    QStringList valores;
    for (const auto& p : servidor.Peticiones())
      if (p.operacion == operacion) valores << p.Parametro(parametro);
    return valores;
  }
  // The moments a query sent, each as "from/to" without its UTC offset.
  QStringList Periodos(const QString& operacion, const QString& desde, const QString& hasta) const {
    QStringList periodos;
    for (const auto& p : servidor.Peticiones())
      if (p.operacion == operacion)
        periodos << p.Parametro(desde).left(19) + u'/' + p.Parametro(hasta).left(19);
    return periodos;
  }

  TiendaDevolucion t;
  BackofficeFalso servidor;
  // Members are initialised in the order declared, so the server is started here before puerto
  // reads its base URL. Moving this line below puerto would break that order.
  int puertoServidor = servidor.Iniciar();
  PuertoDevolucionesSoap puerto{servidor.UrlBase(), kCajero, QStringLiteral("WINDOWS")};
  // A fixed moment late in the day: the expected periods, ticket dates and log of cuts all follow
  // from 10 March 2026, not from the clock of the machine.
  QDateTime ahora = QDateTime(QDate(2026, 3, 10), QTime(21, 30, 0));
  int folio = 100;
};

TEST_F(CorteDevolucionTest, ACutRecordsTheFiguresLinksThenFlagsEachReturnAndPrintsWhatItHolds) {
  // Two finished returns, 40.60 + 12.25 = 52.85, and one cancelled of 9.50. The quantities 1.5 + 1
  // = 2.5 are chosen to land on a half and so show the rounding.
  const int a = Devolucion(2, 40.6, 1.5), b = Devolucion(2, 12.25, 1), c = Devolucion(3, 9.5, 1);
  servidor.Limpiar();
  const ResultadoCorteDevolucion r = Cortar();

  ASSERT_TRUE(r.Realizado) << r.Mensajes.join(u'\n').toStdString();
  EXPECT_EQ(r.Mensajes, QStringList({"Corte Caja realizado con éxito"}));
  EXPECT_EQ(r.CantidadDevoluciones, 2);  // 1.5 + 1, half to even
  EXPECT_DOUBLE_EQ(r.ImporteTotal, 52.85);
  // The cancelled return is totalled apart: its 9.50 and its one piece are not part of the 52.85
  // and the 2 above.
  EXPECT_EQ(r.CantidadDevolucionesCanceladas, 1);
  EXPECT_DOUBLE_EQ(r.ImporteTotalCancelado, 9.5);
  const QString ids[] = {QString::number(a), QString::number(b), QString::number(c)};
  // The order matters: both queries come before the cut is recorded, because it carries their
  // totals; the cut comes before the links, which need its id; and each link comes before its
  // flag, since the fake reports a flag on a return that is in no cut. The last two queries fetch
  // the ticket's rows.
  EXPECT_EQ(Operaciones(), QStringList({"ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja",
                                        "ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja",
                                        "AgregarCorteCajaDevolucionRetornaId",
                                        "AgregarDetalleCorteCajaDevolucion", "ActualizarCorteCajaDevolucion",
                                        "AgregarDetalleCorteCajaDevolucion", "ActualizarCorteCajaDevolucion",
                                        "AgregarDetalleCorteCajaDevolucion", "ActualizarCorteCajaDevolucion",
                                        "ObtenerDetallesCorteCajaConDetalleDevolucionNoCancelados",
                                        "ObtenerDetallesCorteCajaConDetalleDevolucionCancelados"}));
  EXPECT_EQ(Valores("ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja", "IdEstatusDevolucion"),
            QStringList({"2", "3"}));
  // Both ask for the cut's day: today at 00:00 to tomorrow at 00:00.
  EXPECT_EQ(
      Periodos("ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja", "FechaInicial", "FechaFinal"),
      QStringList(2, QStringLiteral("2026-03-10T00:00:00/2026-03-11T00:00:00")));
  // The cancelled return is linked and flagged like the finished ones, after them, in the order
  // the two queries were made.
  EXPECT_EQ(Valores("AgregarDetalleCorteCajaDevolucion", "IdDevolucion"),
            QStringList(std::begin(ids), std::end(ids)));
  EXPECT_EQ(Valores("ActualizarCorteCajaDevolucion", "IdDevolucion"),
            QStringList(std::begin(ids), std::end(ids)));
  // The three links carry the one id the back office gave for this cut.
  EXPECT_EQ(Valores("AgregarDetalleCorteCajaDevolucion", "IdCorteCajaDevolucion"),
            QStringList(3, QString::number(r.IdCorte)));
  const QString corte = QStringLiteral("AgregarCorteCajaDevolucionRetornaId");
  EXPECT_EQ(Valores(corte, "IdAlmacen"), QStringList({"1"}));
  EXPECT_EQ(Valores(corte, "IdCaja"), QStringList({"3"}));
  EXPECT_EQ(Valores(corte, "ImporteTotal"), QStringList({"52.85"}));
  EXPECT_EQ(Valores(corte, "CantidadDevoluciones"), QStringList({"2"}));
  EXPECT_EQ(Valores(corte, "ImporteTotalCancelado"), QStringList({"9.5"}));
  EXPECT_EQ(Valores(corte, "CantidadDevolucionesCanceladas"), QStringList({"1"}));
  // The vendor user that SetUp stored for the sales register.
  EXPECT_EQ(Valores(corte, "IdUsuarioRealizaCorte"), QStringList({"12"}));

  EXPECT_TRUE(r.Ticket.Generado);
  EXPECT_TRUE(r.Ticket.CortarPapel);
  EXPECT_FALSE(r.Ticket.AbrirCajon);
  const QStringList& l = r.Ticket.Lineas;
  // Each data line is padded to 40 characters, so the comparison includes the trailing spaces. The
  // number of returns prints the rounded 2 as 2.00, not the 2.5 that was added up.
  EXPECT_EQ(l.mid(0, 11), QStringList({"== CORTE CAJA DEVOLUCIÓN ==", "",
                                       QStringLiteral("Fecha: 10/03/2026").leftJustified(40),
                                       QStringLiteral("Fecha Corte: 10/03/2026").leftJustified(40),
                                       QStringLiteral("Usuario: cajero1").leftJustified(40),
                                       QStringLiteral("Caja: CAJA-1").leftJustified(40),
                                       QStringLiteral("Almacén: Matriz").leftJustified(40),
                                       QStringLiteral("Total Devoluciones: $52.85").leftJustified(40),
                                       QStringLiteral("Número de Devoluciones: 2.00").leftJustified(40),
                                       QStringLiteral("Importe Cancelado: $9.50").leftJustified(40),
                                       QStringLiteral("Devoluciones Canceladas: 1.00").leftJustified(40)}));
  const qsizetype canceladas = l.indexOf(QStringLiteral("== DEVOLUCIONES CANCELADAS =="));
  // Must stop here if the heading is missing: indexOf gives -1, and mid(0, -1) returns the whole
  // list, so the check on the first part would count rows of the wrong section.
  ASSERT_GT(canceladas, 0);
  const QString linea = QStringLiteral("PAN-CONCHA").leftJustified(18) + u' ';
  // Returns a and b hold the same product and still print a row each; rows are not merged by
  // product.
  EXPECT_EQ(l.mid(0, canceladas).filter(linea).size(), 2);
  // A row fills the 40 columns: 18 for the product, a space, 8 for the quantity, a space, 11 for
  // the amount and a closing space.
  EXPECT_EQ(l.mid(canceladas).filter(linea),
            QStringList({linea + QStringLiteral("1.00").rightJustified(8) + u' ' +
                         QStringLiteral("$9.50").rightJustified(11) + QString(1, u' ')}));
  EXPECT_EQ(l.mid(l.size() - 5), QStringList(5, QStringLiteral(".")));
  EXPECT_EQ(servidor.Anomalias(), QStringList());

  // Every return is flagged now: nothing is left to cut.
  servidor.Limpiar();
  const ResultadoCorteDevolucion otra = Cortar();
  EXPECT_FALSE(otra.Realizado);
  EXPECT_EQ(otra.Mensajes, QStringList({"No se encontraron registros"}));
  EXPECT_FALSE(Operaciones().contains("AgregarCorteCajaDevolucionRetornaId"));
}

// The terminal opens a return with every amount 0 and then adds its lines:
// the back office totals the header from them, keeps its customer and
// answers by the day asked, so the history and the cut see its amount.
TEST_F(CorteDevolucionTest, AReturnOpenedWithoutAmountsIsListedAndCutAtWhatItsLinesHoldOnItsDay) {
  // Opens a return at the given moment without setting any amount on its header, then adds one
  // piece for each amount, 1 of it as tax. Gives the return's id and its line ids, which the test
  // needs to delete a line.
  const auto abrir = [this](const QDateTime& cuando, QList<double> importes) {
    backoffice::DatosAgregarDevolucionRetornaIdIntegrada e;
    e.IdAlmacen = 1;
    e.IdVendedor = 7;
    e.IdCliente = 2;
    e.IdEstatusDevolucion = 1;
    e.Serie = QStringLiteral("DEV");
    e.Folio = ++folio;
    e.FechaHoraEnviadoTORVANE = cuando;
    const int id = puerto.AgregarDevolucion(e).value().valorRespuesta.toInt();
    QList<int> lineas;
    for (const double importe : importes) {
      backoffice::DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion l;
      l.idDevolucion = id;
      l.idAlmacen = 1;
      l.idProducto = 104;
      l.cantidad = Decimal::DesdeDouble(1);
      // An amount of 20 goes as 19 plus 1 of tax, so subtotal and tax can be told apart in the
      // totals.
      l.subTotal = Decimal::DesdeDouble(importe - 1);
      l.importeImpuestos = Decimal::DesdeDouble(1);
      l.importe = Decimal::DesdeDouble(importe);
      l.FechaHoraEnviadoTORVANE = cuando;
      lineas << puerto.AgregarDetalleDevolucion(l).value().valorRespuesta.toInt();
    }
    return std::pair{id, lineas};
  };
  const auto [ayer, _] = abrir(ahora.addDays(-1), {12});
  // The lines add up to 34.50; deleting the third one below takes off 9.50 and leaves 25.00, so
  // the totals must follow deletions as well as additions.
  const auto [hoy, lineas] = abrir(ahora, {20, 5, 9.5});
  ASSERT_TRUE(puerto.EliminarDetalleDevolucion(hoy, lineas[2], 104, 1, 1).has_value());
  // Finishing comes last, once the lines are settled. The history below lists finished returns and
  // the cut's first query asks for status 2, so a return left at status 1 would not be found.
  for (const int id : {ayer, hoy}) ASSERT_TRUE(puerto.ActualizarEstatusDevolucion(id, 2).has_value());

  const QDate dia = ahora.date();
  const auto deHoy = ConsultarDevolucionesTerminadas(puerto, dia, dia, 1);
  ASSERT_EQ(deHoy.size(), 1);
  EXPECT_EQ(deHoy[0].IdDevolucion, hoy);
  // Folio 102 because yesterday's return took 101. The customer is number 2, unlike the 1 used by
  // the other helper, so a header that lost its customer would show.
  EXPECT_EQ(CeldasHistorialDevolucion(deHoy[0], t.contexto).mid(1, 4),
            QStringList({"$25.00", "DEV/102", "Tienda Doña Ana", "Matriz"}));
  // From the two lines left: 19 + 4 = 23 before tax, 1 + 1 = 2 of tax, and two pieces.
  EXPECT_DOUBLE_EQ(deHoy[0].SubTotal.ToDouble(), 23);
  EXPECT_DOUBLE_EQ(deHoy[0].ImporteImpuestos.ToDouble(), 2);
  EXPECT_DOUBLE_EQ(deHoy[0].CantidadProductos.ToDouble(), 2);
  EXPECT_EQ(ConsultarDevolucionesTerminadas(puerto, dia.addDays(-1), dia, 1).size(), 2);

  const ResultadoCorteDevolucion r = Cortar();
  ASSERT_TRUE(r.Realizado) << r.Mensajes.join(u'\n').toStdString();
  // Yesterday's finished return of 12 is not in any cut either, yet it stays out because the cut
  // asks for its own day; including it would give 37.
  EXPECT_DOUBLE_EQ(r.ImporteTotal, 25);
  // This figure adds up pieces, not returns: a single return with two lines of one piece counts as
  // 2.
  EXPECT_EQ(r.CantidadDevoluciones, 2);
  EXPECT_EQ(Valores("AgregarDetalleCorteCajaDevolucion", "IdDevolucion"),
            QStringList({QString::number(hoy)}));
  EXPECT_EQ(servidor.Anomalias(), QStringList());
}

TEST_F(CorteDevolucionTest, ARefusedFlagOrLinkGivesItsMessageAndTheRunGoesOn) {
  const int a = Devolucion(2, 10, 1), b = Devolucion(2, 20, 1);
  servidor.Limpiar();
  // Both flags of the first cut are refused, while the cut itself and its links go through.
  servidor.Programar("ActualizarCorteCajaDevolucion",
                     {Guion::Modo::EstadoDistinto, 1, QStringLiteral("Devolución bloqueada")});
  const ResultadoCorteDevolucion r = Cortar();
  EXPECT_TRUE(r.Realizado);
  // One message for each refused flag, then the success message: the cut is already recorded, so
  // it counts as done and prints its ticket.
  EXPECT_EQ(r.Mensajes, QStringList({"No se pudo actualizar corte en la devolución: Devolución bloqueada",
                                     "No se pudo actualizar corte en la devolución: Devolución bloqueada",
                                     "Corte Caja realizado con éxito"}));
  EXPECT_EQ(Operaciones().count("AgregarDetalleCorteCajaDevolucion"), 2);
  EXPECT_TRUE(r.Ticket.Generado);

  // A refused link sends no flag for that return; the flags the first cut
  // owes go first.
  Devolucion(2, 30, 1);
  servidor.Limpiar();
  // An empty script gives the flags their normal answer back, so the two owed ones can go through
  // while the links are now the ones refused.
  servidor.Programar("ActualizarCorteCajaDevolucion", {});
  servidor.Programar("AgregarDetalleCorteCajaDevolucion",
                     {Guion::Modo::EstadoDistinto, 1, QStringLiteral("Corte lleno")});
  const ResultadoCorteDevolucion enlace = Cortar();
  // The refused link's message comes first, which also shows that the two owed flags, sent before
  // it, raised no message this time.
  EXPECT_EQ(enlace.Mensajes.first(), "Corte lleno");
  // The flags of a and b are sent again by this second cut; the third return gets none because its
  // link was refused.
  EXPECT_EQ(Valores("ActualizarCorteCajaDevolucion", "IdDevolucion"),
            QStringList({QString::number(a), QString::number(b)}));
  EXPECT_EQ(servidor.Anomalias(), QStringList());
  // Every refusal is in the exception log with the back office's text.
  const QString log = t.carpeta.Leer(QString::fromLatin1(kLogExcepciones));
  // The log holds the lines of both cuts; the two counted here come from the first, as the owed
  // flags succeeded in the second.
  EXPECT_EQ(
      log.count(QStringLiteral("Error al confirmar el corte devolución : No se pudo actualizar corte en "
                               "la devolución: Devolución bloqueada")),
      2);
  EXPECT_TRUE(log.contains(QStringLiteral("Error al confirmar el corte devolución : Corte lleno")));
}

// A return whose link did not go (refused, or its answer lost after it was
// applied) belongs to the cut that counted it: the next cut links it there
// (after reading that cut's links back) and never counts it again.
TEST_F(CorteDevolucionTest, AReturnWhoseLinkDidNotGoIsLinkedUnderItsOwnCutAndNeverCountedTwice) {
  const struct {
    const char* caso;
    Guion guion;  // on the third link of the first cut
    // Whether the second cut has to send the third return's link. After a refusal it does; after a
    // lost answer the back office already holds the link, and sending it again would be reported
    // as an anomaly.
    bool enlazadaEnSegundo;
  } casos[] = {
      {"link refused", {Guion::Modo::EstadoDistinto, 1, QStringLiteral("Corte lleno"), 0, 3}, true},
      {"link answer lost", {Guion::Modo::PierdeRespuesta, 1, {}, 0, 3}, false},
  };
  for (const auto& caso : casos) {
    // Names the case in any failure, as both share the same checks.
    SCOPED_TRACE(caso.caso);
    // Both cases use the same store and server, so each one must end with nothing left to cut;
    // otherwise the next case's first total would not be 30.
    Devolucion(2, 10, 1);
    Devolucion(2, 10, 1);
    const int tercera = Devolucion(2, 10, 1);
    servidor.Limpiar();
    servidor.Programar("AgregarDetalleCorteCajaDevolucion", caso.guion);
    const ResultadoCorteDevolucion primero = Cortar();
    ASSERT_TRUE(primero.Realizado);
    // The third return is counted although its link failed: 3 x 10. From here on it belongs to
    // this cut.
    EXPECT_DOUBLE_EQ(primero.ImporteTotal, 30);
    EXPECT_EQ(primero.Mensajes.size(), 2);
    // Back to normal answers, so whatever the second cut does not send is its own choice and not a
    // scripted failure.
    servidor.Programar("AgregarDetalleCorteCajaDevolucion", {});

    const int cuarta = Devolucion(2, 5, 1);
    servidor.Limpiar();
    const ResultadoCorteDevolucion segundo = Cortar();
    ASSERT_TRUE(segundo.Realizado);
    EXPECT_EQ(segundo.Mensajes, QStringList({"Corte Caja realizado con éxito"}));
    // Only the fourth return's 5. Had the third been counted again, the total would be 15.
    EXPECT_DOUBLE_EQ(segundo.ImporteTotal, 5);
    EXPECT_EQ(segundo.CantidadDevoluciones, 1);
    // Cut and return are checked as a pair, since the right return under the wrong cut is the
    // mistake this test looks for.
    QStringList enlaces;
    for (const auto& p : servidor.Peticiones())
      if (p.operacion == u"AgregarDetalleCorteCajaDevolucion")
        enlaces << p.Parametro("IdCorteCajaDevolucion") + u':' + p.Parametro("IdDevolucion");
    const QString deLaCuarta = QStringLiteral("%1:%2").arg(segundo.IdCorte).arg(cuarta);
    EXPECT_EQ(enlaces,
              caso.enlazadaEnSegundo
                  ? QStringList({QStringLiteral("%1:%2").arg(primero.IdCorte).arg(tercera), deLaCuarta})
                  : QStringList({deLaCuarta}));
    // The third return's flag is sent in both cases: the first cut never got as far as flagging
    // it, even when the back office had applied the link.
    EXPECT_EQ(Valores("ActualizarCorteCajaDevolucion", "IdDevolucion"),
              QStringList({QString::number(tercera), QString::number(cuarta)}));

    servidor.Limpiar();
    // Closes the case: with both returns linked and flagged, a third cut finds no returns and
    // sends no links.
    EXPECT_EQ(Cortar().Mensajes, QStringList({"No se encontraron registros"}));
    EXPECT_FALSE(Operaciones().contains("AgregarDetalleCorteCajaDevolucion"));
    EXPECT_EQ(servidor.Anomalias(), QStringList());
  }
  // The lost answer was logged with its class, context and message.
  EXPECT_TRUE(t.carpeta.Leer(QString::fromLatin1(kLogExcepciones))
                  .contains(QStringLiteral(" Error al confirmar el corte devolución : ")));
}

TEST_F(CorteDevolucionTest, ARefusedCutLinksNothingAndShowsTheBackOfficeMessage) {
  Devolucion(2, 10, 1);
  servidor.Limpiar();
  // Here the cut itself is refused, so there is no id to link returns to and the run stops, unlike
  // a refused link or flag, after which it goes on.
  servidor.Programar("AgregarCorteCajaDevolucionRetornaId",
                     {Guion::Modo::EstadoDistinto, 2, QStringLiteral("Caja cerrada")});
  const ResultadoCorteDevolucion r = Cortar();
  EXPECT_FALSE(r.Realizado);
  EXPECT_EQ(r.Mensajes, QStringList({"Caja cerrada"}));
  EXPECT_TRUE(t.carpeta.Leer(QString::fromLatin1(kLogExcepciones))
                  .contains(QStringLiteral("Error al confirmar el corte devolución : Caja cerrada")));
  EXPECT_FALSE(Operaciones().contains("AgregarDetalleCorteCajaDevolucion"));
  EXPECT_FALSE(Operaciones().contains("ActualizarCorteCajaDevolucion"));
  EXPECT_FALSE(r.Ticket.Generado);
}

TEST_F(CorteDevolucionTest, ACutWhoseAnswerWasLostIsFoundAmongTheDaysCutsAndAdopted) {
  const int a = Devolucion(2, 10, 1);
  servidor.Limpiar();
  // The back office records the cut but the caller gets no answer, so it cannot know from the call
  // alone whether the cut exists.
  servidor.Programar("AgregarCorteCajaDevolucionRetornaId", {Guion::Modo::PierdeRespuesta});
  const ResultadoCorteDevolucion r = Cortar();
  ASSERT_TRUE(r.Realizado) << r.Mensajes.join(u'\n').toStdString();
  EXPECT_TRUE(r.Adoptado);
  // The cut is sent once and not repeated, as a second sending could record the same day twice;
  // its id comes from the lookup instead.
  EXPECT_EQ(Operaciones().count("AgregarCorteCajaDevolucionRetornaId"), 1);
  EXPECT_EQ(Valores("AgregarDetalleCorteCajaDevolucion", "IdDevolucion"), QStringList({QString::number(a)}));
  // The lookup covers the cut's own day.
  EXPECT_EQ(Periodos("ObtenerCortesCajaPorRangoFechasCorte", "FechaIni", "FechaFin"),
            QStringList({"2026-03-10T00:00:00/2026-03-11T00:00:00"}));
  QStringList cortes;
  // Reads the day's cuts back and keeps those with the adopted id, to prove that the id is a real
  // cut of that day and appears once.
  for (const auto& c : ConsultarCortesDevolucion(puerto, ahora.date(), ahora.date()))
    if (c.IdCorteCajaDevolucion == r.IdCorte) cortes << QString::number(c.IdCorteCajaDevolucion);
  EXPECT_EQ(cortes.size(), 1);
  EXPECT_EQ(servidor.Anomalias(), QStringList());
}

TEST_F(CorteDevolucionTest, TheRegisterIsTheSalesOneOrForAReturnsOnlyUserTheReturnsOne) {
  // std::get throws when the preparation gave a message, so an unexpected stop fails the test
  // here.
  auto conCajaVentas =
      std::get<SolicitudCorteDevolucion>(PrepararCorteDevolucion(t.conexion, t.contexto, ahora));
  EXPECT_EQ(conCajaVentas.IdCaja, 3);
  EXPECT_EQ(conCajaVentas.Caja, "CAJA-1");
  EXPECT_EQ(conCajaVentas.IdAlmacen, 1);
  EXPECT_EQ(conCajaVentas.IdVendedor, 7);

  // Without a configured register number the user has no sales register, and the cut falls back to
  // the one for returns.
  t.conexion.Ejecutar("UPDATE IdsConfiguracion SET NumeroCaja = ''");
  // The returns register needs a vendor user of its own. Using 15 instead of the sales register's
  // 12 shows which row the cut read.
  t.conexion.Ejecutar("UPDATE idsInformacionVendedor SET IdUsuarioVendedor = '15' WHERE TipoCaja = 2");
  auto soloDevoluciones =
      std::get<SolicitudCorteDevolucion>(PrepararCorteDevolucion(t.conexion, t.contexto, ahora));
  EXPECT_EQ(soloDevoluciones.IdCaja, 9);
  EXPECT_EQ(soloDevoluciones.Caja, "DEV-1");
  EXPECT_EQ(soloDevoluciones.IdUsuarioRealizaCorte, 15);
}

TEST_F(CorteDevolucionTest, MissingStoreValuesStopTheCutBeforeAnyCall) {
  struct Caso {
    const char* sql;
    const char* mensaje;
  };
  // The third case still has its sales register, so a returns register has to be assigned even
  // when the cut would not use it.
  for (const Caso& c : {Caso{"DELETE FROM IdsEstatusDevolucion WHERE Estatus = 'CANCELADA'",
                             "No se encontró el estatus CANCELADA de las devoluciones"},
                        Caso{"UPDATE idsInformacionVendedor SET IdUsuarioVendedor = '' WHERE TipoCaja = 1",
                             "El usuario vendedor de la caja no es válido"},
                        Caso{"DELETE FROM idsInformacionVendedor WHERE TipoCaja = 2",
                             "No cuenta con caja de devoluciones asignada"}}) {
    SCOPED_TRACE(c.sql);
    // A new store for each case, so that a row deleted by one does not cause the message expected
    // from the next.
    TiendaDevolucion tienda;
    // Gives each register a valid vendor user, so that the case's own statement is the one thing
    // that can stop the cut.
    tienda.conexion.Ejecutar("UPDATE idsInformacionVendedor SET IdUsuarioVendedor = '12'");
    tienda.conexion.Ejecutar(c.sql);
    // The preparation is not given the port, so stopping here means nothing can have reached the
    // back office.
    const auto r = PrepararCorteDevolucion(tienda.conexion, tienda.contexto, ahora);
    ASSERT_TRUE(std::holds_alternative<QString>(r));
    EXPECT_EQ(std::get<QString>(r), QString::fromUtf8(c.mensaje));
  }
}

TEST_F(CorteDevolucionTest, ARecordedCutIsListedAndReprintedWithTodayAndItsOwnDate) {
  // The fake already holds a cut dated 1 March 2026, so this test records none; the range crosses
  // a month end.
  const auto cortes = ConsultarCortesDevolucion(puerto, QDate(2026, 2, 28), QDate(2026, 3, 1));
  ASSERT_FALSE(cortes.isEmpty());
  // The two dates as chosen; whether the end day counts is the back office's rule.
  EXPECT_EQ(Periodos("ObtenerCortesCajaPorRangoFechasCorte", "FechaIni", "FechaFin"),
            QStringList({"2026-02-28T00:00:00/2026-03-01T00:00:00"}));
  const auto& corte = cortes.first();
  EXPECT_EQ(CeldasCorteDevolucion(corte, t.contexto),
            QStringList({"01/03/2026", "cajero1", "Matriz", "Caja devoluciones", "$40.60", "$12.50", "60",
                         "1", "1", "", "", "", "", ""}));
  // A reprint takes its figures from the listed cut and asks the back office for the rows again;
  // ahora supplies just the printing date.
  const TicketGenerado ticket =
      GenerarTicketCorteDevolucion(puerto, DatosReimpresionCorte(corte, t.contexto, ahora), t.contexto);
  // The reprint mark and two blank lines go before the usual heading; Fecha is today, while Fecha
  // Corte below keeps the cut's own day.
  EXPECT_EQ(ticket.Lineas.mid(0, 6),
            QStringList({QStringLiteral("  *** REIMPRESIÓN ***  "), "", "", "== CORTE CAJA DEVOLUCIÓN ==", "",
                         QStringLiteral("Fecha: 10/03/2026").leftJustified(40)}));
  EXPECT_TRUE(ticket.Lineas.contains(QStringLiteral("Fecha Corte: 01/03/2026").leftJustified(40)));
  EXPECT_TRUE(ticket.Lineas.contains(QStringLiteral("Número de Devoluciones: 1.00").leftJustified(40)));
  EXPECT_TRUE(ticket.Lineas.contains(QStringLiteral("7501055300075").leftJustified(18) + u' ' +
                                     QStringLiteral("2.00").rightJustified(8) + u' ' +
                                     QStringLiteral("$37.00").rightJustified(11) + u' '));
  EXPECT_FALSE(ticket.AbrirCajon);
  EXPECT_TRUE(ticket.CortarPapel);
}

// The fake's flags that the other tests assert empty do fire.
TEST_F(CorteDevolucionTest, TheFakeBackOfficeFlagsWhatACutMustNeverDo) {
  const int a = Devolucion(2, 10, 1);
  // Flagged before being linked to any cut: the first anomaly.
  puerto.ActualizarCorteCajaDevolucion(a, true);
  puerto.AgregarDetalleCorteCajaDevolucion(60, a);
  // The link above is valid and raises nothing; repeating it is the second anomaly.
  puerto.AgregarDetalleCorteCajaDevolucion(60, a);
  puerto.CancelarDevolucion(9999);
  const QStringList anomalias = servidor.Anomalias();
  // Four calls, three anomalies. The size must hold before the entries are read by position.
  ASSERT_EQ(anomalias.size(), 3);
  EXPECT_TRUE(anomalias[0].contains(u"no está en ningún corte"));
  EXPECT_TRUE(anomalias[1].contains(u"ya está en el corte 60"));
  EXPECT_TRUE(anomalias[2].contains(u"9999 no existe"));
}

}  // namespace
}  // namespace zarvo::pruebas
