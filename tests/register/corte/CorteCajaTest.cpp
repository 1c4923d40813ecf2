/*
 * Takes register cuts on a small seeded store and compares the outcome with literal figures,
 * stored rows, ticket lines and messages. The path under test runs from the window of sales,
 * through the figures worked out over it, to AceptarCorte, which stores the cut and returns its
 * ticket; the screen's loader is held to the same amounts before the cut. Each test builds its own
 * store, so none depends on another, but the literals nearly all rest on the same seeded day, and
 * a change to that day moves many of them at once. Refusals and failures are judged by a
 * fingerprint of the cut tables taken before and after. Tests that need two cuts in a row start
 * from a helper whose constructor has already taken the first.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <iterator>

#include "core/formats/Textos.h"
#include "register/corte/LNCortesCaja.h"
#include "register/corte/TiendaCorte.h"

namespace zarvo::pruebas {
namespace {

using Estado = ResultadoCorte::Estado;

TEST(CifrasCorte, LaTiendaDelDiaDaLasCifrasDelCorte) {
  TiendaCorte t;
  // The window has to be taken before the figures, which are worked out over its sales. The moment
  // passed here is its upper limit: the cut never asks the clock, so the results repeat.
  const VentanaCorte v = TomarVentanaCorte(t.conexion, TiendaCorte::Caja(), TiendaCorte::Hora(12));
  EXPECT_EQ(v.Desde, TiendaCorte::Hora(8));
  EXPECT_EQ(v.IdTurno, 3);
  QStringList ventas;
  // Number and status together: 2 is paid, 3 cancelled and 1 open. A sale can be in the window
  // without counting as sold, as D and E are.
  for (const VentaCorte& x : v.Ventas)
    ventas << x.NumeroOrden + QLatin1Char(':') + QString::number(x.IdEstatus);
  // The held sale F is in although dated before the previous cut; E, open,
  // is in for the 20 paid on it; G (another register), L (after the cut's
  // moment) and M (another warehouse) are not.
  EXPECT_EQ(ventas.join(QLatin1Char(' ')).toStdString(), "A:2 B:2 C:2 D:3 E:1 F:2");

  // The last argument is the cash the cashier hands over. It enters only the shortage, not the
  // cash that should be there.
  const CifrasCorte c = CalcularCifrasCorte(t.conexion, TiendaCorte::Caja(), v, 1000);
  // A, B, C and F. The cancelled D has its own counter on the next line, and the open E is in
  // neither.
  EXPECT_EQ(c.NumeroVentas, 4);
  EXPECT_EQ(c.VentasCanceladas, 1);
  // 550 + 175 + 300 + 40, what the paid sales charged. A's 600 received would overstate it by the
  // 50 given back as change.
  EXPECT_DOUBLE_EQ(c.ImporteVentas, 1065);
  EXPECT_DOUBLE_EQ(c.ImporteCancelado, 80);
  EXPECT_DOUBLE_EQ(c.Cambio, 50);
  EXPECT_DOUBLE_EQ(c.CreditoPendiente, 0);
  // 550 (600 less 50 change) + 175 (10 USD paying the whole charge) + 40,
  // and the 20 paid on the open E, which is no sale of this cut.
  EXPECT_DOUBLE_EQ(c.EfectivoVentas, 785);
  EXPECT_DOUBLE_EQ(c.Depositos, 2000);
  // 100 USD taken out at 17.5. Skims are valued in pesos before they are added up.
  EXPECT_DOUBLE_EQ(c.Retiros, 1750);
  EXPECT_EQ(c.CantidadSkims, 2);
  // 785 of cash from sales + 2000 deposited - 1750 withdrawn. C's 300 was paid by card and is not
  // in the drawer's cash.
  EXPECT_DOUBLE_EQ(c.EfectivoFinal, 1035);
  // 1035 - 1000 handed over. Positive means cash is missing; a later test has the negative side.
  EXPECT_DOUBLE_EQ(c.Faltante(), 35);
}

// A credit sale of 400 owes its charge less what was paid on the spot, but that payment is taken
// off only when the sale is marked as containing one. The first case pays 100 without the mark and
// still owes the full 400.
TEST(CifrasCorte, ElPagoDeCreditoEnParteDejaLoPendiente) {
  struct Caso {
    const char* nombre;
    // Goes into ContienePagoVentaCredito; "SI" is the mark that lets the payment reduce the debt.
    QString contiene;
    double pago;
    double tipo;
    double pendiente;
    double cambio = 0;
  };
  // The payment is valued at its own rate and rounded to cents before it is taken off: 10 at 17.5
  // is 175, which leaves 225, and 10 at 17.2534 is 172.534, so 172.53, which leaves 227.47. A rate
  // cut to two decimals would give 172.50 and miss the last case.
  const Caso casos[] = {
      {"sin pago al momento", QString(), 100, 1, 400},
      {"parte en pesos", QStringLiteral("SI"), 100, 1, 300},
      {"parte en dolares", QStringLiteral("SI"), 10, 17.5, 225},
      // 22.86 dolares son 400.05: lo que pasa del cargo es el cambio.
      {"el cargo entero en dolares", QStringLiteral("SI"), 22.86, 17.5, 0, 0.05},
      // Cuatro decimales, tal como se dio el tipo: 10 dolares son 172.53.
      {"parte en dolares a cuatro decimales", QStringLiteral("SI"), 10, 17.2534, 227.47},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TiendaCorte t;
    VentasGuardadas g(t.conexion);
    PagoGuardado pago = TiendaCorte::Efectivo(RedondearConMascara(caso.pago, QStringLiteral("0.00")));
    // The rate alone makes this a foreign payment for the test; the currency key stays as Efectivo
    // gave it.
    pago.ValorTipoCambio = caso.tipo;
    pago.Cambio = caso.cambio;
    VentaGuardada credito = TiendaCorte::Venta("K", 11, 400, {pago}, 4);
    // 1 marks the charge as credit. Without it there would be no debt to measure.
    credito.TipoPagoCreCon = 1;
    credito.ContienePagoVentaCredito = caso.contiene;
    g.Guardar(credito);
    const VentanaCorte v = TomarVentanaCorte(t.conexion, TiendaCorte::Caja(), TiendaCorte::Hora(12));
    // Half a cent of tolerance: enough to absorb binary fractions in 400 - 172.53, too little to
    // hide a wrong cent.
    EXPECT_NEAR(CalcularCifrasCorte(t.conexion, TiendaCorte::Caja(), v, 0).CreditoPendiente, caso.pendiente,
                0.005);
  }
}

// The filter may change what the screen lists elsewhere, but not its totals or rows, so one set of
// figures serves both passes.
TEST(PantallaCorte, FiguraConYSinFiltroDePagadas) {
  TiendaCorte t;
  for (bool filtro : {false, true}) {
    SCOPED_TRACE(filtro);
    const PantallaCorte p =
        CargarPantallaCorte(t.conexion, TiendaCorte::Caja(), TiendaCorte::Hora(12), filtro);
    EXPECT_EQ(p.CantidadVentas, 4);
    // In pesos, as the ticket's "Total Ventas": the 10 USD at 17.5.
    EXPECT_DOUBLE_EQ(p.VentasTotales, 600 + 175 + 300 + 40 - 50);
    EXPECT_DOUBLE_EQ(p.TotalCambio, 50);
    // No sale of the seeded day is on credit; the test after this one adds the charges.
    EXPECT_DOUBLE_EQ(p.TotalVentasCredito, 0);
    // What the cut would count, in pesos before change: the paid sales', the
    // 20 paid on the open E; the cancelled D's payment nets out with its
    // reversal.
    EXPECT_DOUBLE_EQ(p.ImportePagado, 600 + 175 + 20 + 40 + 300);
    // As the ticket's "Depósitos" and "Retiros": the 100 USD withdrawn at 17.5.
    EXPECT_DOUBLE_EQ(p.TotalDepositos, 2000);
    EXPECT_DOUBLE_EQ(p.TotalRetiros, 1750);
    QStringList filas;
    // Each row becomes "name=amount", with "#n" added only when the row carries a voucher count. A
    // row that gained or lost that count would change the text, not just the number.
    for (const FilaCorte& f : p.Filas)
      filas << f.Descripcion + QLatin1Char('=') + f.Importe +
                   (f.CantidadBauchers ? QLatin1Char('#') + QString::number(*f.CantidadBauchers) : QString());
    // The rows are the cut's, filter or not (10 USD at 17.5 among the
    // pesos; the 100 USD withdrawn at 17.5 in pesos); the vouchers count the warehouse's card payments of
    // every register.
    const char* esperado =
        "Depósito/Banco=$2,000.00|Retiro a banco=$1,750.00|Efectivo=$835.00|Tarjeta de crédito=$300.00#2";
    // Cash is 600 + 175 + 20 + 40 = 835 here and 785 in the cut's figures, because these rows are
    // before the 50 of change. The two vouchers are C's card and the one of G, on another
    // register, though the 300 is C's alone.
    EXPECT_EQ(filas.join(QLatin1Char('|')).toStdString(), esperado);
  }
}

// The screen's credit: the credit charges of the paid sales less their
// payments' reversals; a charge not on credit and another sale's rows
// count for nothing, and the paid figures stay.
TEST(PantallaCorte, CreditoDeLasVentasPagadas) {
  TiendaCorte t;
  // The rows are tied to their sales by order number. Counted are 500 on B and 250.25 on F, less
  // B's reversed payment of 120, so 630.25. Left out are the 9, whose type is 2 and not credit,
  // the 7, which is a charge under CANCELACION and not a payment handed back, and the 33 on E,
  // which is still open.
  t.conexion.Ejecutar(
      "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, Referencia, NumeroOrdenPedido, "
      "TipoPagoCreCon) VALUES ('C', 500, 'Monto Total Pedido Nuevo', 'B', 1), ('C', 9, 'Monto Total "
      "Pedido Nuevo', 'B', 2), ('C', 250.25, 'Monto Total Pedido Nuevo', 'F', 1), ('A', 120, "
      "'CANCELACION', 'B', 0), ('C', 7, 'CANCELACION', 'F', 0), ('C', 33, 'Monto Total Pedido Nuevo', "
      "'E', 1)");
  const PantallaCorte p = CargarPantallaCorte(t.conexion, TiendaCorte::Caja(), TiendaCorte::Hora(12), false);
  EXPECT_EQ(p.CantidadVentas, 4);
  EXPECT_DOUBLE_EQ(p.TotalVentasCredito, 500 + 250.25 - 120);
  EXPECT_DOUBLE_EQ(p.VentasTotales, 600 + 175 + 300 + 40 - 50);
  EXPECT_DOUBLE_EQ(p.TotalCambio, 50);
}

}  // namespace
}  // namespace zarvo::pruebas

namespace zarvo::pruebas {
namespace {

using Estado = ResultadoCorte::Estado;

// What the store holds of cuts, in one text: headers, listed sales, payment
// copies, flagged sales and the shift's close.
std::string Huella(TiendaCorte& t) {
  // Taken before and after an attempt; equal texts mean that no row was added, no sale flagged and
  // shift 3 not closed. It holds counts, not contents, so a value overwritten inside an existing
  // row would not show, and it looks at the close of shift 3 alone.
  return QStringLiteral("%1/%2/%3/%4/%5/%6")
      .arg(t.Entero("SELECT COUNT(*) FROM IdsCortesEncabezado"))
      .arg(t.Entero("SELECT COUNT(*) FROM IdsDetallesCorteCaja"))
      .arg(t.Entero("SELECT COUNT(*) FROM IdsCortePagosCompras"))
      .arg(t.Entero("SELECT COUNT(*) FROM IdsDetalleCortePagoCompras"))
      .arg(t.Entero("SELECT COUNT(*) FROM IdsPedidos WHERE CorteCajaRealizado = 1"))
      .arg(t.Texto("SELECT IFNULL(FechaCierre, 'abierto') FROM IdsTurnos WHERE IdTurno = 3"))
      .toStdString();
}

TEST(GuardarCorte, ElCorteQuedaConSuEncabezadoListaCopiasYTurno) {
  TiendaCorte t;
  const ResultadoCorte r =
      AceptarCorte(t.conexion, TiendaCorte::Caja(), QStringLiteral("1000"), TiendaCorte::Hora(12));
  ASSERT_EQ(r.Resultado, Estado::Realizado) << r.Mensaje.toStdString();
  EXPECT_EQ(r.Mensaje.toStdString(), "Corte realizado correctamente!");
  EXPECT_FALSE(r.Ticket.isEmpty());
  // The store begins with one earlier cut of this register, so the new one gets id 2. The expected
  // lists below carry that 2.
  EXPECT_EQ(r.IdCorte, 2);

  bd::Sentencia h = t.conexion.Preparar("SELECT * FROM IdsCortesEncabezado WHERE ID = :PId");
  h.Enlazar("PId", r.IdCorte);
  // The row has to be stepped to before its columns can be read; stopping here avoids a failure
  // for every column when the header is absent.
  ASSERT_TRUE(h.Siguiente());
  // The values are compared as SQLite's text, which also fixes how they are stored: an amount kept
  // as a real reads "1065.0", a count kept as an integer reads "4". The cut's moment is held both
  // year first, which sorts as text, and day first.
  const struct {
    const char* columna;
    QString valor;
  } columnas[] = {
      {"MontoTotalCorte", QStringLiteral("1065.0")},
      {"FechaCorteRealizado", QStringLiteral("2026-12-14 12:00:00")},
      {"FechaCorteRealizadoFormato", QStringLiteral("14/12/2026 12:00:00")},
      {"RealizaCorte", QStringLiteral("cajero")},
      {"Almacen", QStringLiteral("Centro")},
      {"Caja", QStringLiteral("Caja 7")},
      {"PagosSinCancelar", QStringLiteral("1065.0")},
      {"PagosCancelados", QStringLiteral("80.0")},
      {"TotalVentas", QStringLiteral("4")},
      {"TotalVentasCanceladas", QStringLiteral("1")},
      {"IdCajaRealizaCorte", QStringLiteral("7")},
      {"PagoPendienteCredito", QStringLiteral("0.0")},
      {"FechaHoraAplicaCorte", QStringLiteral("14/12/2026 12:00:00")},
      {"EfectivoEntregado", QStringLiteral("1000.0")},
      {"EfectivoFinal", QStringLiteral("1035.0")},
      {"IdTurno", QStringLiteral("3")},
      {"IdEmpresa", QStringLiteral("1")},
      {"IdCaja", QStringLiteral("7")},
      {"Depositos", QStringLiteral("2000.0")},
      {"Retiros", QStringLiteral("1750.0")},
      {"Faltante", QStringLiteral("35.0")},
      {"Cambio", QStringLiteral("50.0")},
  };
  for (const auto& c : columnas) EXPECT_EQ(h.Texto(c.columna), c.valor) << c.columna;

  QStringList lista;
  // Each listed sale as number:status@cut. The open E is absent although its 20 counted as cash:
  // the list holds the sales the cut closes, and E has to stay free for a later one.
  bd::Sentencia l = t.conexion.Preparar(
      "SELECT p.NumeroOrden, d.IdEstatusPedido, d.IdEncabezadoCorte FROM IdsDetallesCorteCaja d "
      "JOIN IdsPedidos p ON p.ID = d.IdPedido ORDER BY p.NumeroOrden");
  while (l.Siguiente())
    lista << l.TextoEn(0) + QLatin1Char(':') + l.TextoEn(1) + QLatin1Char('@') + l.TextoEn(2);
  EXPECT_EQ(lista.join(QLatin1Char(' ')).toStdString(), "A:2@2 B:2@2 C:2@2 D:3@2 F:2@2");

  // The payment records of the listed sales (A, C and D) are copied; B and F,
  // which keep none, get a copy of their payment movements, and the open E
  // one of the 20 paid on it, which its movement now carries.
  QStringList copias;
  bd::Sentencia c = t.conexion.Preparar(
      "SELECT NumeroOrdenPedido, FechaCorte, Enviado, IdEncabezadoCorte FROM IdsCortePagosCompras ORDER BY "
      "1");
  while (c.Siguiente())
    copias << QStringList{c.TextoEn(0), c.TextoEn(1), c.TextoEn(2), c.TextoEn(3)}.join(QLatin1Char(','));
  EXPECT_EQ(copias.join(QLatin1Char(' ')).toStdString(),
            "A,14/12/2026,0,2 B,14/12/2026,0,2 C,14/12/2026,0,2 D,14/12/2026,0,2 E,14/12/2026,0,2 "
            "F,14/12/2026,0,2");
  // Exactly one movement is stamped with the cut, the 20 paid on the open E. The stamp keeps the
  // next cut from counting that money again, since E itself is not flagged.
  EXPECT_EQ(t.Texto("SELECT group_concat(IdCorteCaja, ' ') FROM idsMovtosVentas WHERE IdCorteCaja IS NOT "
                    "NULL")
                .toStdString(),
            "2");
  // One detail line for each payment record of A, C and D. The copies made from movements, for B,
  // F and E, bring no detail lines.
  EXPECT_EQ(t.Entero("SELECT COUNT(*) FROM IdsDetalleCortePagoCompras"), 3);

  // E is left for the cut that finds it paid or cancelled. G, L and M were outside the window, and
  // flagging them would take them away from the cut they belong to.
  EXPECT_EQ(t.Texto("SELECT group_concat(NumeroOrden, ' ') FROM (SELECT NumeroOrden FROM IdsPedidos "
                    "WHERE CorteCajaRealizado = 0 ORDER BY NumeroOrden)")
                .toStdString(),
            "E G L M");
  EXPECT_EQ(
      t.Texto("SELECT FechaCierre || ' ' || IdCorteCaja FROM IdsTurnos WHERE IdTurno = 3").toStdString(),
      "14/12/2026 12:00:00 2");
  // 0 stands for no open shift: the cut closed the one it belonged to.
  EXPECT_EQ(ObtenerIdTurnoAbierto(t.conexion, 7), 0);
  // The moment given to the cut is what comes back as the last one, so the next window can start
  // from it.
  EXPECT_EQ(ObtenerFechaUltimoCorte(t.conexion, 7), TiendaCorte::Hora(12));
  // A register with no cut yet gets the first day of 1900, a date early enough for its first cut
  // to take in whatever it has.
  EXPECT_EQ(ObtenerFechaUltimoCorte(t.conexion, 8), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

// The copies follow the payments' order, each payment's lines in theirs,
// whatever the order of the sales: A's second payment, stored last, comes
// last with its two lines; then the copies of the sales without a payment
// record, and last the open sale's.
TEST(GuardarCorte, LasCopiasDePagoSiguenElOrdenDeLosPagos) {
  TiendaCorte t;
  // The new payment belongs to A, the first sale, but is stored after those of C and D. That is
  // what tells an order by payment from an order by sale.
  t.conexion.Ejecutar(
      "INSERT INTO IdsPagosCompras (TotalPago, IdPedido, NumeroOrdenPedido) VALUES (7, 0, 'A')");
  bd::Sentencia d = t.conexion.Preparar(
      "INSERT INTO IdsDetallePagosCompras (Detalle, Importe, IdPago, ReciboTarjeta, IdMetodoPago) VALUES "
      "('Vale', 3, :PId, 0, 3), ('Tarjeta', 4, :PId, 1, 2)");
  // The id has to be read before another insert replaces it. The one name, PId, appears twice in
  // the statement and is bound once for both lines.
  d.Enlazar("PId", int(t.conexion.UltimoIdInsertado())).Ejecutar();
  ASSERT_EQ(AceptarCorte(t.conexion, TiendaCorte::Caja(), QString(), TiendaCorte::Hora(12)).Resultado,
            Estado::Realizado);
  // The inner ordered SELECT is what fixes the sequence that group_concat joins. The 7 closes the
  // run of payment records; B, F and E follow because their copies come from movements.
  EXPECT_EQ(t.Texto("SELECT group_concat(NumeroOrdenPedido || ':' || TotalPago, ' ') FROM (SELECT * FROM "
                    "IdsCortePagosCompras ORDER BY IdsCortePagos)")
                .toStdString(),
            "A:550.0 C:300.0 D:80.0 A:7.0 B:175.0 F:40.0 E:20.0");
  // The first number of each entry is the payment's id, so 7 here is the id of the added record
  // and not its amount, which happens to be 7 as well. Its two lines keep the order in which they
  // were inserted.
  EXPECT_EQ(
      t.Texto("SELECT group_concat(IdPago || ':' || Detalle || ':' || Importe || ':' || ReciboTarjeta || "
              "':' || IdMetodoPago, ' ') FROM (SELECT * FROM IdsDetalleCortePagoCompras ORDER BY "
              "IdDetalleCortePagoCompras)")
          .toStdString(),
      "1:Efectivo:1.0:0:1 2:Efectivo:1.0:0:1 3:Efectivo:1.0:0:1 7:Vale:3.0:0:3 7:Tarjeta:4.0:1:2");
}

// Breaks the cut at one step after another. Whatever had been written before the failing step has
// to be rolled back, and the caller gets an error and an empty ticket, so no paper is printed for
// a cut that does not exist.
TEST(GuardarCorte, UnaSentenciaQueFallaNoDejaNadaNiTicket) {
  // The triggers that raise ABORT make the named statement itself fail. The last one lets each
  // statement succeed but closes the shift while the sales are being flagged, so the cut's own
  // close finds no open shift and has to treat that as a failure too.
  const struct {
    const char* paso;
    const char* disparador;
  } casos[] = {
      {"encabezado",
       "CREATE TRIGGER f BEFORE INSERT ON IdsCortesEncabezado BEGIN SELECT RAISE(ABORT, 'x'); END"},
      {"detalle de pago",
       "CREATE TRIGGER f BEFORE INSERT ON IdsDetalleCortePagoCompras BEGIN SELECT RAISE(ABORT, 'x'); END"},
      {"copia de pago",
       "CREATE TRIGGER f BEFORE INSERT ON IdsCortePagosCompras BEGIN SELECT RAISE(ABORT, 'x'); END"},
      {"lista", "CREATE TRIGGER f BEFORE INSERT ON IdsDetallesCorteCaja BEGIN SELECT RAISE(ABORT, 'x'); END"},
      {"marca", "CREATE TRIGGER f BEFORE UPDATE ON IdsPedidos BEGIN SELECT RAISE(ABORT, 'x'); END"},
      {"cierre del turno", "CREATE TRIGGER f BEFORE UPDATE ON IdsTurnos BEGIN SELECT RAISE(ABORT, 'x'); END"},
      // The shift closed by someone else between the snapshot and the close.
      {"turno ya cerrado",
       "CREATE TRIGGER f AFTER UPDATE ON IdsPedidos BEGIN UPDATE IdsTurnos SET FechaCierre = 'x'; END"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.paso);
    TiendaCorte t;
    const std::string antes = Huella(t);
    // Installed after the store is seeded and the fingerprint taken, so that it can strike only
    // the cut's own statements.
    t.conexion.Ejecutar(caso.disparador);
    const ResultadoCorte r = AceptarCorte(t.conexion, TiendaCorte::Caja(), QString(), TiendaCorte::Hora(12));
    EXPECT_EQ(r.Resultado, Estado::Error);
    EXPECT_EQ(r.Mensaje.toStdString(), "Ocurrio un error al guardar el corte de caja");
    EXPECT_TRUE(r.Ticket.isEmpty());
    // In the last case this also shows that the trigger's write was undone: had it survived, the
    // fingerprint would end in "x" instead of "abierto".
    EXPECT_EQ(Huella(t), antes);
    EXPECT_EQ(ObtenerIdTurnoAbierto(t.conexion, 7), 3);
  }
}

// A repeated accept must not make an empty cut. The sales are flagged, E's payment is stamped and
// the shift is closed, so nothing is left, which is reported as SinRegistros and not as an error.
TEST(GuardarCorte, UnSegundoAceptarNoHallaNadaQueCortar) {
  TiendaCorte t;
  ASSERT_EQ(AceptarCorte(t.conexion, TiendaCorte::Caja(), QString(), TiendaCorte::Hora(12)).Resultado,
            Estado::Realizado);
  const std::string despues = Huella(t);
  // One minute later, because a second cut in the same second is refused for another reason,
  // before or instead of this one.
  const ResultadoCorte otra =
      AceptarCorte(t.conexion, TiendaCorte::Caja(), QString(), TiendaCorte::Hora(12, 1));
  EXPECT_EQ(otra.Resultado, Estado::SinRegistros);
  EXPECT_EQ(otra.Mensaje.toStdString(),
            "No se encontraron registros de ventas o movimientos de efectivo para aplicar corte");
  EXPECT_TRUE(otra.Ticket.isEmpty());
  EXPECT_EQ(Huella(t), despues);
  // The seeded cut and the one just taken.
  EXPECT_EQ(t.Entero("SELECT COUNT(*) FROM IdsCortesEncabezado WHERE IdCaja = 7"), 2);
}

// The typed amount is checked before anything is stored. Text that is not a number and an amount
// over the maximum have separate messages, and neither closes the shift.
TEST(GuardarCorte, EfectivoEntregadoIlegibleOExcesivoNoCorta) {
  const struct {
    const char* entregado;
    const char* mensaje;
  } casos[] = {
      {"1.2.3", "Capture un valor válido"},
      {"nan", "Capture un valor válido"},
      {"1000000000", "El efectivo entregado excede el máximo permitido"},
      {"9999999999999", "El efectivo entregado excede el máximo permitido"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entregado);
    TiendaCorte t;
    const std::string antes = Huella(t);
    const ResultadoCorte r = AceptarCorte(t.conexion, TiendaCorte::Caja(), QString::fromLatin1(c.entregado),
                                          TiendaCorte::Hora(12));
    EXPECT_EQ(r.Resultado, Estado::Error);
    EXPECT_EQ(r.Mensaje.toStdString(), c.mensaje);
    EXPECT_EQ(Huella(t), antes);
  }
}

// SQLite does not accept a BEGIN inside an open transaction, so the cut has to join the caller's.
// Its success is then provisional: if the caller does not confirm, the cut goes as well.
TEST(GuardarCorte, DentroDeOtraTransaccionSeDeshaceConElla) {
  TiendaCorte t;
  const std::string antes = Huella(t);
  {
    // It is never confirmed, so leaving the inner block rolls it back. The block has to end before
    // the fingerprint is read again.
    bd::Transaccion externa(t.conexion);
    ASSERT_EQ(AceptarCorte(t.conexion, TiendaCorte::Caja(), QString(), TiendaCorte::Hora(12)).Resultado,
              Estado::Realizado);
  }
  EXPECT_EQ(Huella(t), antes);
}

}  // namespace
}  // namespace zarvo::pruebas

namespace zarvo::pruebas {
namespace {

// The ticket of the day's cut: change off the peso line, the dollars
// withdrawn off the dollar line, the held sale F in, the open, cancelled and
// other register's sales out of the money blocks.
const char* const kTicketCorte[] = {
    "    == CORTE CAJA ==    ",
    "",
    "Fecha: 14/12/2026                       ",
    "Fecha Corte: 14/12/2026 12:00:00        ",
    "Usuario: cajero                         ",
    "Caja: Caja 7                            ",
    "Almacén: Centro                         ",
    "Total Ventas: $ 1,065.00                ",
    "Importe Crédito Pendiente: $ 0.00       ",
    "Número de Ventas: 4.00                  ",
    "Importe Cancelado: $ 80.00              ",
    "Ventas Canceladas: 1.00                 ",
    "Depósitos: $ 2,000.00                   ",
    "Retiros: $ 1,750.00                     ",
    "Total a Entregar: $ 1,035.00            ",
    "Efectivo Entregado: $ 1,000.00          ",
    "Faltante: $ 35.00                       ",
    "",
    "----------------------------------------",
    "",
    " == TOTAL A ENTREGAR == ",
    "",
    "Dolar                        -$90.00USD ",
    "Peso                       $2,610.00MXN ",
    "(Moneda Base)                           ",
    "",
    "",
    "----------------------------------------",
    "",
    "",
    "    == DEPOSITOS ==    ",
    "",
    "Depósito/Banco                $2,000.00 ",
    "Valor Tipo Cambio: 1.00  ($2,000.00 MXN)",
    "",
    "",
    "     == RETIROS ==     ",
    "",
    "Retiro a banco                $1,750.00 ",
    "Valor Tipo Cambio: 17.50   ($100.00 USD)",
    "",
    "----------------------------------------",
    "",
    "  == FORMA DE PAGO ==  ",
    "",
    "Vendedor: Ana                           ",
    "Efectivo                        $550.00 ",
    "Cambio (solo informativo): $50.00       ",
    "",
    "Tarjeta de crédito              $300.00 ",
    "Cambio (solo informativo): $0.00        ",
    "",
    "Vendedor: Beto                          ",
    "Efectivo                        $235.00 ",
    "Cambio (solo informativo): $0.00        ",
    "",
    "",
    "     == TOTAL VENTAS EN EFECTIVO ==     ",
    "",
    "Dolar                           $175.00 ",
    "              ($10.00USD)              ",
    "Valor Tipo de Cambio: 17.50             ",
    "",
    "Peso                            $610.00 ",
    "(Moneda Base)                           ",
    "              ($610.00MXN)              ",
    "Valor Tipo de Cambio: 1                 ",
    "",
    "",
    "     == TOTAL VENTAS EN EFECTIVO ==     ",
    "           == POR VENDEDOR ==           ",
    "",
    "Vendedor: Ana                           ",
    "Peso                            $550.00 ",
    "(Moneda Base)                           ",
    "              ($550.00MXN)              ",
    "Valor Tipo de Cambio: 1                 ",
    "",
    "Vendedor: Beto                          ",
    "Dolar                           $175.00 ",
    "              ($10.00USD)              ",
    "Valor Tipo de Cambio: 17.50             ",
    "",
    "Peso                             $60.00 ",
    "(Moneda Base)                           ",
    "              ($60.00MXN)              ",
    "Valor Tipo de Cambio: 1                 ",
    "",
    "",
    "==IMPORTE TOTAL CAMBIO==",
    "Cambio Total                     $50.00 ",
    "",
    "----------------------------------------",
    "",
    "              == VENTAS ==              ",
    "",
    "A                               $550.00 ",
    "B                               $175.00 ",
    "C                               $300.00 ",
    "F                                $40.00 ",
    "",
    ".",
    ".",
    ".",
    ".",
    ".",
};

// Reads the lines as UTF-8, so that an accented letter counts as one character and the 40-column
// padding compares equal. The length comes as an argument because the array arrives as a plain
// pointer.
QStringList Lineas(const char* const* lineas, size_t n) {
  QStringList l;
  for (size_t i = 0; i < n; ++i) l << QString::fromUtf8(lineas[i]);
  return l;
}

// The reprint is composed from what was stored with the cut, not from the state of the store now,
// and so it has to match the first ticket line by line apart from its heading and date.
TEST(TicketCorte, ElCorteYSuReimpresionImprimenLoGuardado) {
  TiendaCorte t;
  const ResultadoCorte r =
      AceptarCorte(t.conexion, TiendaCorte::Caja(), QStringLiteral("1000"), TiendaCorte::Hora(12));
  ASSERT_EQ(r.Resultado, ResultadoCorte::Estado::Realizado);
  const QStringList esperado = Lineas(kTicketCorte, std::size(kTicketCorte));
  EXPECT_EQ(r.Ticket.join(QLatin1Char('\n')).toStdString(), esperado.join(QLatin1Char('\n')).toStdString());

  // Sales made after the cut change nothing of its reprint.
  VentasGuardadas(t.conexion).Guardar(TiendaCorte::Venta("H", 13, 70, {TiendaCorte::Efectivo(70)}, 4));
  const DatosTicketCorte d = LeerCorteParaReimpresion(t.conexion, TiendaCorte::Caja(), r.IdCorte);
  // The date given here is the day of printing. It appears as the reprint date, while the cut's
  // own date stays as stored.
  const QStringList reimpresion =
      ComponerTicketCorte(t.conexion, TiendaCorte::Caja(), d, QDate(2026, 12, 15));
  QStringList comoReimpresion = esperado;
  // The date line is replaced first, while it is still at index 2. The three insertions below go
  // to the top in reverse order and push it down, leaving the reprint heading first and two blank
  // lines after it.
  comoReimpresion[2] = QStringLiteral("Fecha Reimp.: 15/12/2026                  ");
  comoReimpresion.insert(0, QString());
  comoReimpresion.insert(0, QString());
  comoReimpresion.insert(0, QStringLiteral("  *** REIMPRESIÓN ***  "));
  EXPECT_EQ(reimpresion.join(QLatin1Char('\n')).toStdString(),
            comoReimpresion.join(QLatin1Char('\n')).toStdString());

  // An id with no stored cut throws, so that a caller cannot print a ticket full of zeros.
  EXPECT_THROW(LeerCorteParaReimpresion(t.conexion, TiendaCorte::Caja(), 99), std::exception);
}

// With no skims and no cash, the blocks for cash to hand over, deposits and withdrawals are left
// out, headings included. The block by seller keeps its heading even then.
TEST(TicketCorte, SinSkimsNiEfectivoNoHayBloquesDeEntregaNiDepositos) {
  TiendaCorte t;
  t.conexion.Ejecutar("DELETE FROM IdsSkims");
  // This takes away B's dollars too, since they are stored as cash with another currency, and with
  // them what would feed the lines per currency.
  t.conexion.Ejecutar("DELETE FROM idsMovtosVentas WHERE TipoPago = 'Efectivo'");
  const ResultadoCorte r = AceptarCorte(t.conexion, TiendaCorte::Caja(), QString(), TiendaCorte::Hora(12));
  ASSERT_EQ(r.Resultado, ResultadoCorte::Estado::Realizado);
  const QString texto = r.Ticket.join(QLatin1Char('\n'));
  for (const char* bloque : {"== TOTAL A ENTREGAR ==", "== DEPOSITOS ==", "== RETIROS =="})
    EXPECT_FALSE(texto.contains(QString::fromUtf8(bloque))) << bloque;
  EXPECT_TRUE(texto.contains(QStringLiteral("== POR VENDEDOR ==")));
  // 40 characters is the paper's width in these tickets; a longer line would wrap on the printer
  // and break the columns.
  for (const QString& l : r.Ticket) EXPECT_LE(l.size(), 40) << l.toStdString();
}

// Handing over 1100 when 1035 is due leaves -65. The ticket prints 0.00, as nothing is missing,
// but the header keeps the negative figure, so the surplus is not lost.
TEST(TicketCorte, MasEntregadoQueDebidoNoDejaFaltanteNegativo) {
  TiendaCorte t;
  const ResultadoCorte r =
      AceptarCorte(t.conexion, TiendaCorte::Caja(), QStringLiteral("1100"), TiendaCorte::Hora(12));
  ASSERT_EQ(r.Resultado, ResultadoCorte::Estado::Realizado);
  EXPECT_TRUE(r.Ticket.contains(QStringLiteral("Faltante: $ 0.00                        ")));
  EXPECT_EQ(t.Texto("SELECT Faltante FROM IdsCortesEncabezado WHERE ID = 2").toStdString(), "-65.0");
}

}  // namespace
}  // namespace zarvo::pruebas

namespace zarvo::pruebas {
namespace {

// The answer is no only when the setting is present and false and this register has an open sale
// not yet cut, dated up to now. Each case changes one of these conditions; with no row for the
// setting, the cut may go ahead.
TEST(ValidarVentasAbiertasCorte, SoloLaAjusteEnFalsoConUnaVentaAbiertaDetieneElCorte) {
  const struct {
    const char* nombre;
    const char* valor;   // nullptr: no setting row
    const char* cambio;  // what happens to the open sale E first
    bool puede;
  } casos[] = {
      {"sin ajuste", nullptr, nullptr, true},
      {"ajuste verdadero", "True", nullptr, true},
      {"ajuste falso", "False", nullptr, false},
      {"ajuste 0", "0", nullptr, false},
      {"abierta ya cortada", "False", "UPDATE IdsPedidos SET CorteCajaRealizado = 1 WHERE ID = :PId", true},
      {"abierta de otra caja", "False", "UPDATE IdsPedidos SET IdCaja = 8 WHERE ID = :PId", true},
      {"abierta despues de ahora", "False",
       "UPDATE IdsPedidos SET Fecha = '2026-12-14 12:00:01' WHERE ID = :PId", true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TiendaCorte t;
    // A null value leaves the row out altogether, which is a different case from a row that says
    // "True".
    if (caso.valor) {
      bd::Sentencia s = t.conexion.Preparar(
          "INSERT INTO Configuraciones (Configuracion, Valor, IdEmpresa) VALUES "
          "('GenerarCorteCajaSiHayVentasAbiertas', :PValor, 1)");
      s.Enlazar("PValor", QString::fromLatin1(caso.valor)).Ejecutar();
    }
    // Changes just the open sale E: flagged as cut, moved to register 8, or dated one second after
    // the moment asked about. Any one of these is enough to stop it from blocking.
    if (caso.cambio) t.Ejecutar(caso.cambio, t.E);
    EXPECT_EQ(ValidarVentasAbiertasCorte(t.conexion, TiendaCorte::Caja(), TiendaCorte::Hora(12)), caso.puede);
  }
}

TEST(TicketCorte, ElDetalleDeVentasListaLasLineasVendidasYCanceladas) {
  TiendaCorte t;
  // The seeded lines refer to product 1. It has to exist in the catalogue for its code and
  // description to be printed.
  VentasGuardadas(t.conexion).Producto(1, QStringLiteral("AGUA-1"), QStringLiteral("Agua natural 1 l"));
  CajaCorte caja = TiendaCorte::Caja();
  caja.IncluirDetalleVentas = true;
  const ResultadoCorte r = AceptarCorte(t.conexion, caja, QString(), TiendaCorte::Hora(12));
  ASSERT_EQ(r.Resultado, ResultadoCorte::Estado::Realizado);
  const qsizetype inicio = r.Ticket.indexOf(QStringLiteral("== DETALLE VENTAS =="));
  // indexOf gives -1 when the heading is missing, and at 0 there would be no line before it for
  // the last check to read.
  ASSERT_GT(inicio, 0);
  // 26 is the number of expected lines below, so a line added to or dropped from the block has to
  // change both.
  const QStringList detalle = r.Ticket.mid(inicio, 26);
  const QStringList esperado = {
      QStringLiteral("== DETALLE VENTAS =="),
      QString(),
      QStringLiteral("ARTÍCULO           CANTIDAD       PRECIO"),
      QStringLiteral("DESCRIPCIÓN                             "),
      QString(),
      QStringLiteral("AGUA-1                  1.0      $550.00"),
      QStringLiteral("Agua natural 1 l                        "),
      QStringLiteral("AGUA-1                  1.0      $175.00"),
      QStringLiteral("Agua natural 1 l                        "),
      QStringLiteral("AGUA-1                  1.0      $300.00"),
      QStringLiteral("Agua natural 1 l                        "),
      QStringLiteral("AGUA-1                  1.0       $40.00"),
      QStringLiteral("Agua natural 1 l                        "),
      QString(),
      QStringLiteral("Total Ventas:                 $ 1,065.00"),
      QString(),
      QString(),
      QString(40, QLatin1Char('-')),
      QString(),
      QStringLiteral("   == VENTAS CANCELADAS ==   "),
      QString(),
      QStringLiteral("AGUA-1                  1.0       $80.00"),
      QStringLiteral("Agua natural 1 l                        "),
      QString(),
      QStringLiteral("Importe Cancelado:               $ 80.00"),
      QString(),
  };
  EXPECT_EQ(detalle.join(QLatin1Char('|')).toStdString(), esperado.join(QLatin1Char('|')).toStdString());
  // A rule closes whatever block comes before this one.
  EXPECT_EQ(r.Ticket[inicio - 1], QString(40, QLatin1Char('-')));
}

// "Total Ventas" (printed, stored and sent) is the sum of the sales' figures
// in pesos as "== VENTAS ==" lists them: each sale's lines not deleted,
// converted once and rounded. Added to the day's 1,065.00.
TEST(TicketCorte, TotalVentasSumaLasVentasComoLasLista) {
  struct Dolares {
    double total;
    bool baja = false;
  };
  // 6.85 USD at 17.25 is 118.1625, listed as 118.16. Two such sales add 236.32 to 1,065.00 and
  // give 1,301.32; adding first and rounding after would make 236.325 and could end a cent higher.
  // In the second case the deleted 1.15 would raise the sale to 8.00 USD, or 138.00, if it were
  // counted.
  const struct {
    const char* nombre;
    QList<QList<Dolares>> ventas;  // dollar sales at 17.25, each paid in pesos
    const char* totalVentas;
    QStringList listadas;
  } casos[] = {
      {"dos ventas de 6.85 dolares", {{{6.85}}, {{6.85}}}, "$ 1,301.32", {"$118.16", "$118.16"}},
      {"una linea borrada de una venta en dolares no cuenta",
       {{{6.85}, {1.15, true}}},
       "$ 1,183.16",
       {"$118.16"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TiendaCorte t;
    VentasGuardadas guardadas(t.conexion);
    guardadas.Producto(1, QStringLiteral("AGUA-1"), QStringLiteral("Agua natural 1 l"));
    int n = 0;
    for (const QList<Dolares>& lineas : c.ventas) {
      const QByteArray orden = "H" + QByteArray::number(++n);
      // The total is given as 0 because the lines set below decide the sale's amount. The byte
      // array is a named variable, so the pointer taken from it stays valid during the call.
      VentaGuardada v = TiendaCorte::Venta(orden.constData(), 11, 0, {}, 4);
      v.ClaveMoneda = QStringLiteral("USD");
      v.ValorTipoCambio = 17.25;
      // Empties the list so that the sale holds just the lines of the case, deleted ones included.
      v.Lineas.clear();
      for (const Dolares& d : lineas) {
        LineaGuardada l;
        l.IdProducto = 1;
        l.PrecioUnitario = l.SubTotal = l.Total = d.total;
        l.Baja = d.baja;
        v.Lineas.append(l);
      }
      // Paid in pesos for what the live lines are worth after rounding, 6.85 USD or 118.16, so the
      // sale owes nothing and gives no change.
      v.Pagos = {TiendaCorte::Efectivo(118.16)};
      guardadas.Guardar(v);
    }
    CajaCorte caja = TiendaCorte::Caja();
    caja.IncluirDetalleVentas = true;
    const ResultadoCorte r = AceptarCorte(t.conexion, caja, QString(), TiendaCorte::Hora(12));
    ASSERT_EQ(r.Resultado, ResultadoCorte::Estado::Realizado);
    const QString total = QString::fromLatin1(c.totalVentas);
    // The same total is printed twice, in 14 + 26 = 40 columns each time: padded on the right
    // among the figures at the top, and on the left at the foot of the sales detail.
    EXPECT_TRUE(r.Ticket.contains(QStringLiteral("Total Ventas: ") + RellenaCadena(total, 26, 1)))
        << r.Ticket.join(u'\n').toStdString();
    EXPECT_TRUE(r.Ticket.contains(QStringLiteral("Total Ventas: ") + RellenaCadena(total, 26, 3)));
    for (int i = 0; i < c.listadas.size(); ++i) {
      const QString orden = QStringLiteral("H%1").arg(i + 1);
      // A row of the sales list is a name of 20, a space and an amount of 18, or 39 characters,
      // padded to 40. The trailing space is part of the match.
      EXPECT_TRUE(r.Ticket.contains(RellenaCadena(
          RellenaCadena(orden, 20, 1) + QLatin1Char(' ') + RellenaCadena(c.listadas[i], 18, 3), 40, 1)))
          << orden.toStdString();
    }
    bd::Sentencia s = t.conexion.Preparar("SELECT PagosSinCancelar FROM IdsCortesEncabezado WHERE ID = :PId");
    s.Enlazar("PId", r.IdCorte);
    ASSERT_TRUE(s.Siguiente());
    // Turns "$ 1,301.32" back into 1301.32 to compare the stored figure with the printed one. A
    // copy is edited because remove changes the string in place.
    EXPECT_DOUBLE_EQ(s.RealEn(0), QString(total).remove(QLatin1String("$ ")).remove(u',').toDouble());
  }
}

TEST(ConsultarCortesCaja, ListaLosCortesDeLaCajaEntreLasFechasIncluidas) {
  TiendaCorte t;
  // The rows sit on the edges of the day asked for: 10 is one second before it begins, 12 falls
  // exactly on the next midnight, 13 is one second past that, and 14 is within the day but on
  // register 8.
  t.conexion.Ejecutar(
      "INSERT INTO IdsCortesEncabezado (ID, FechaCorteRealizado, FechaCorteRealizadoFormato, IdCaja, "
      "MontoTotalCorte, PagosCancelados) VALUES "
      "(10, '2026-12-13 23:59:59', '13/12/2026 23:59:59', 7, 1, 0), "
      "(11, '2026-12-14 18:30:00', '14/12/2026 18:30:00', 7, 2, 0.5), "
      "(12, '2026-12-15 00:00:00', '15/12/2026 00:00:00', 7, 3, 0), "
      "(13, '2026-12-15 00:00:01', '15/12/2026 00:00:01', 7, 4, 0), "
      "(14, '2026-12-14 12:00:00', '14/12/2026 12:00:00', 8, 5, 0)");
  const auto ids = [&](const QDate& desde, const QDate& hasta) {
    QStringList l;
    for (const CorteGuardado& c : ConsultarCortesCaja(t.conexion, 7, desde, hasta))
      l << QString::number(c.Id) + QLatin1Char('@') + c.FechaCorte;
    return l.join(QLatin1Char(' ')).toStdString();
  };
  const QDate dia(2026, 12, 14);
  // The newest comes first. The range runs up to and including the next midnight, so 12 is in and
  // 13 is out; 1 is the cut the store begins with.
  EXPECT_EQ(ids(dia, dia), "12@15/12/2026 11@14/12/2026 1@14/12/2026");
  EXPECT_EQ(ids(dia.addDays(-1), dia.addDays(-1)), "10@13/12/2026");
  const QList<CorteGuardado> uno = ConsultarCortesCaja(t.conexion, 7, dia, dia);
  ASSERT_EQ(uno.size(), 3);
  // Index 1 is cut 11, after the 12 that heads the list. Its amounts of 2 and 0.5 show that each
  // column reaches its own field.
  EXPECT_DOUBLE_EQ(uno[1].MontoTotalCorte, 2);
  EXPECT_DOUBLE_EQ(uno[1].PagosCancelados, 0.5);
  EXPECT_EQ(uno[2].RealizaCorte.toStdString(), "cajero");
}

}  // namespace
}  // namespace zarvo::pruebas

namespace zarvo::pruebas {
namespace {

TEST(ConsultarCortesPendientes, TrasElCorteSoloQuedaLaVentaAbierta) {
  TiendaCorte t;
  ASSERT_EQ(AceptarCorte(t.conexion, TiendaCorte::Caja(), QString(), TiendaCorte::Hora(12)).Resultado,
            ResultadoCorte::Estado::Realizado);
  // Five minutes after the cut the paid and cancelled sales are flagged, the skims went with the
  // closed shift, and the 20 on E is stamped with the cut, so no amount and no row is left to
  // show.
  const PantallaCorte p =
      ConsultarCortesPendientes(t.conexion, TiendaCorte::Caja(), TiendaCorte::Hora(12, 5));
  EXPECT_EQ(p.CantidadVentas, 0);
  EXPECT_DOUBLE_EQ(p.VentasTotales, 0);
  EXPECT_DOUBLE_EQ(p.TotalDepositos, 0);
  EXPECT_DOUBLE_EQ(p.TotalRetiros, 0);
  // The open sale's payment is not counted in this cut nor in the one
  // before: it goes with the sale into the cut that takes it paid.
  EXPECT_DOUBLE_EQ(p.ImportePagado, 0);
  EXPECT_TRUE(p.Filas.isEmpty());
}

// Every statement a cut runs, as prepared.
int AnotarSentencia(unsigned tipo, void* contexto, void* sentencia, void*) {
  // For this event SQLite passes the statement itself as the third argument. sqlite3_sql gives its
  // text with the parameter names still in place, not their values, so it can be prepared again
  // later and repeated runs compare equal.
  if (tipo == SQLITE_TRACE_STMT)
    static_cast<QStringList*>(contexto)->append(
        QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(sentencia))));
  // SQLite asks trace callbacks to return 0.
  return 0;
}

// A cut's cost follows the day, not the store's age: no statement reads a
// whole sales table or builds a temporary index over one.
TEST(AceptarCorte, CadaSentenciaParteDeLasVentasDelCorte) {
  TiendaCorte t;
  QStringList sentencias;
  // The callback writes into the local list through the raw pointer given here, so the trace must
  // be removed before the list goes out of scope.
  sqlite3_trace_v2(t.conexion.Nativa(), SQLITE_TRACE_STMT, AnotarSentencia, &sentencias);
  const ResultadoCorte r = AceptarCorte(t.conexion, TiendaCorte::Caja(), QString(), TiendaCorte::Hora(12));
  // Switched off before the loop below prepares its own statements, which would otherwise be added
  // to the list while it is being walked.
  sqlite3_trace_v2(t.conexion.Nativa(), 0, nullptr, nullptr);
  ASSERT_EQ(r.Resultado, ResultadoCorte::Estado::Realizado) << r.Mensaje.toStdString();

  const QStringList ventas = {QStringLiteral("IdsPedidos"), QStringLiteral("IdsPedidosDetalle"),
                              QStringLiteral("idsMovtosVentas"), QStringLiteral("IdsPagosCompras"),
                              QStringLiteral("IdsDetallePagosCompras")};
  // The match rests on the wording of SQLite's plan. Were that wording different, this would find
  // no scan, but the searches looked for below would not be found either, and the count at the end
  // would fail.
  static const QRegularExpression recorrido(QStringLiteral("^SCAN TABLE (\\w+)"));
  QSet<QString> buscadas;
  // A statement run once for each sale is traced as many times; one plan is enough.
  sentencias.removeDuplicates();
  for (const QString& sql : sentencias) {
    if (!QRegularExpression(QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE)"),
                            QRegularExpression::CaseInsensitiveOption)
             .match(sql)
             .hasMatch())
      continue;
    // Asking for the plan does not run the statement, so nothing is written twice and its
    // parameters can stay unbound.
    bd::Sentencia plan = t.conexion.Preparar((QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8());
    while (plan.Siguiente()) {
      const QString paso = plan.Texto("detail");
      // AUTOMATIC marks an index that SQLite builds for one query and then discards, which costs a
      // pass over the table just as a scan does.
      EXPECT_FALSE(paso.contains(QLatin1String("AUTOMATIC")))
          << sql.toStdString() << ": " << paso.toStdString();
      const QRegularExpressionMatch m = recorrido.match(paso);
      EXPECT_FALSE(m.hasMatch() && ventas.contains(m.captured(1)))
          << sql.toStdString() << ": " << paso.toStdString();
      // The space after the name keeps IdsPedidos from also matching a search on
      // IdsPedidosDetalle.
      for (const QString& tabla : ventas)
        if (paso.startsWith(QStringLiteral("SEARCH TABLE ") + tabla + QLatin1Char(' '))) buscadas << tabla;
    }
  }
  // Each sales table was read, by its index.
  EXPECT_EQ(buscadas.size(), ventas.size()) << QStringList(buscadas.values()).join(u' ').toStdString();
}

// The cut widens its connection's page cache only while it runs, whether
// it is stored or fails half-way.
TEST(AceptarCorte, LaCacheDeLaConexionVuelveASuTamano) {
  // Reads the size back from the connection itself. A negative value is a size in KiB and a
  // positive one a number of pages, so the sign has to be restored as well as the figure.
  const auto cache = [](bd::Conexion& c) {
    bd::Sentencia s = c.Preparar("PRAGMA cache_size");
    return s.Siguiente() ? s.Entero64En(0) : 0;
  };
  for (bool falla : {false, true}) {
    SCOPED_TRACE(falla ? "el corte falla" : "el corte se guarda");
    TiendaCorte t;
    // With the shift table under another name the cut cannot read its shift, which gives a failure
    // on the way out as well as a success.
    if (falla) t.conexion.Ejecutar("ALTER TABLE IdsTurnos RENAME TO TurnosAparte");
    // The setting belongs to the connection and is made after the store is built. An odd figure is
    // used so that a return to some default would not pass for a proper restore.
    t.conexion.Ejecutar("PRAGMA cache_size = -1234");
    const ResultadoCorte r = AceptarCorte(t.conexion, TiendaCorte::Caja(), QString(), TiendaCorte::Hora(12));
    EXPECT_EQ(r.Resultado, falla ? ResultadoCorte::Estado::Error : ResultadoCorte::Estado::Realizado);
    EXPECT_EQ(cache(t.conexion), -1234);
  }
}

// A shift that cannot be read must not be taken for "no open shift", which is 0: the cut would
// then be stored without its shift. It stops with the confirmation message and writes nothing.
TEST(AceptarCorte, UnTurnoIlegibleEsUnErrorYNoUnCorteSinTurno) {
  TiendaCorte t;
  t.conexion.Ejecutar("ALTER TABLE IdsTurnos RENAME TO TurnosAparte");
  const ResultadoCorte r = AceptarCorte(t.conexion, TiendaCorte::Caja(), QString(), TiendaCorte::Hora(12));
  EXPECT_EQ(r.Resultado, ResultadoCorte::Estado::Error);
  EXPECT_TRUE(r.Mensaje.contains(QStringLiteral("Error al confirmar el corte de caja")))
      << r.Mensaje.toStdString();
  EXPECT_TRUE(r.Ticket.isEmpty());
  // Both counts are those the store starts with: one earlier cut and one sale already flagged by
  // it.
  EXPECT_EQ(t.Entero("SELECT COUNT(*) FROM IdsCortesEncabezado"), 1);
  EXPECT_EQ(t.Entero("SELECT COUNT(*) FROM IdsPedidos WHERE CorteCajaRealizado = 1"), 1);
}

// The register's afternoon after the day's cut at 13:00: each shift opens
// with a float; a quick sale is held owing, then paid or cancelled.
struct Tarde {
  Tarde() {
    // Clears the seeded day out of the way, so that the cuts that follow hold just what each test
    // adds. The result is checked with EXPECT because ASSERT returns from the function, which a
    // constructor does not allow.
    const ResultadoCorte r = AceptarCorte(t.conexion, TiendaCorte::Caja(), QString(), TiendaCorte::Hora(13));
    EXPECT_EQ(r.Resultado, Estado::Realizado) << r.Mensaje.toStdString();
  }
  void Fondo(double importe, int hora) {
    // Shift ids go up from 11, clear of the seeded shift 3. Each call opens a new one, since a cut
    // closes the shift it belongs to.
    ++turno;
    bd::Sentencia s = t.conexion.Preparar(
        "INSERT INTO IdsTurnos (IdTurno, IdVendedor, FechaHoraAperturaCaja, IdCaja) VALUES (:PId, 4, "
        ":PFecha, "
        "7)");
    s.Enlazar("PId", turno).Enlazar("PFecha", TiendaCorte::Hora(hora).toString("dd/MM/yyyy hh:mm:ss"));
    s.Ejecutar();
    // The float is a deposit in pesos tied to the shift and register and stored without a date. It
    // is part of the cash to hand over, so a drawer with no sales still owes it.
    bd::Sentencia k = t.conexion.Preparar(
        "INSERT INTO IdsSkims (IdTurno, IdTipoSkim, IdCaja, Importe, IdConceptoSkim, IdEmpresa, ClaveMoneda, "
        "ValorTipoCambio) VALUES (:PId, 2, 7, :PImporte, 1, 1, 'MXN', 1)");
    k.Enlazar("PId", turno).Enlazar("PImporte", importe).Ejecutar();
  }
  // ABA001, 37.70, held owing after what was paid on it.
  void Adeudada(const QList<PagoGuardado>& pagos) {
    VentaGuardada v = TiendaCorte::Venta("ABA001", 13, 37.70, pagos, 4);
    v.Estatus = QStringLiteral("ABIERTO");
    // The id is kept for Pagar and Cancelar, which act on this sale; Adeudada has to be called
    // before either.
    id = VentasGuardadas(t.conexion).Guardar(v);
  }
  void Pagar(double importe) {
    // The new movement carries no cut id, unlike those an earlier cut has counted, so the next cut
    // takes this amount and not the whole price.
    bd::Sentencia s = t.conexion.Preparar(
        "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, IdVenta, TipoPago, Referencia, "
        "NumeroOrdenPedido, CambioVenta, IdAlmacen, ValorTipoCambio, ClaveMoneda) VALUES ('A', :PImporte, "
        ":PId, 'Efectivo', 'PAGO', 'ABA001', 0, 9, 1, 'MXN')");
    s.Enlazar("PImporte", importe).Enlazar("PId", id).Ejecutar();
    t.Ejecutar("UPDATE IdsPedidos SET IdEstatus = '2' WHERE ID = :PId", id);
  }
  void Cancelar() {
    t.Ejecutar("UPDATE IdsPedidos SET IdEstatus = '3' WHERE ID = :PId", id);
    // Writes one reversal for each form of payment, adding up what was paid with it: 5 in cash and
    // 10 by card give two rows. The amounts stay positive; it is the CANCELACION reference that
    // makes them count against the drawer.
    t.conexion.Ejecutar(
        "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, TipoPago, Referencia, "
        "NumeroOrdenPedido, CambioVenta, ClaveMoneda) SELECT 'A', SUM(ImporteMovimiento), TipoPago, "
        "'CANCELACION', 'ABA001', 0, 'MXN' FROM idsMovtosVentas WHERE NumeroOrdenPedido = 'ABA001' AND "
        "Referencia = 'PAGO' GROUP BY TipoPago");
  }
  ResultadoCorte Cortar(const char* entregado, int hora) {
    ResultadoCorte r = AceptarCorte(t.conexion, TiendaCorte::Caja(), QString::fromLatin1(entregado),
                                    TiendaCorte::Hora(hora));
    EXPECT_EQ(r.Resultado, Estado::Realizado) << r.Mensaje.toStdString();
    return r;
  }
  // What the cut stored: sales, their amount, cancelled amount, cash to
  // deliver, shortage.
  std::string Cifras(int idCorte) {
    bd::Sentencia h = t.conexion.Preparar(
        "SELECT TotalVentas, PagosSinCancelar, PagosCancelados, EfectivoFinal, Faltante FROM "
        "IdsCortesEncabezado WHERE ID = :PId");
    h.Enlazar("PId", idCorte);
    // A missing header gives a text that no expected value equals, instead of reading columns from
    // a row that is not there.
    if (!h.Siguiente()) return "sin corte";
    QStringList v;
    for (int i = 0; i < 5; ++i) v << QString::number(h.RealEn(i), 'f', 2);
    return v.join(QLatin1Char(' ')).toStdString();
  }
  static QString Linea(const QStringList& ticket, const QString& inicio) {
    // Gives the first line that begins with the text, so "Peso " finds the cash to hand over and
    // not the sales blocks further down. Runs of spaces are collapsed, which keeps the expected
    // texts free of column widths.
    for (const QString& l : ticket)
      if (l.startsWith(inicio)) return l.simplified();
    return QStringLiteral("(no está)");
  }
  // The payment-type rows of the cut screen now.
  std::string Filas() {
    // Asked at 23:00, later than the cuts and shifts of these tests, so that it shows whatever is
    // still uncounted. The deposit row is skipped because the float would appear in it whenever a
    // shift is open.
    QStringList filas;
    for (const FilaCorte& f :
         CargarPantallaCorte(t.conexion, TiendaCorte::Caja(), TiendaCorte::Hora(23), false).Filas)
      if (f.Descripcion != QStringLiteral("Depósito/Banco"))
        filas << f.Descripcion + QLatin1Char('=') + f.Importe +
                     (f.CantidadBauchers ? QLatin1Char('#') + QString::number(*f.CantidadBauchers)
                                         : QString());
    return filas.join(QLatin1Char('|')).toStdString();
  }

  TiendaCorte t;
  int turno = 10;
  int id = 0;
};

// Every payment counts once, in the cut of the drawer it went into: the cut
// taken while a sale owes counts what was paid on it (by form, vouchers
// too) and leaves the sale uncut; the cut that finds it paid counts the sale
// and only what was paid since; one that finds it cancelled hands back what
// the earlier cut counted. Neither shows a shortage the drawer does not hold.
TEST(CorteVentaAdeudada, CadaPagoCuentaEnElCorteDeSuCajon) {
  // Of the 37.70, 5 in cash and 10 by card are paid before the first cut. If the rest is paid, the
  // second drawer holds 100 + 22.70 = 122.70. If the sale is cancelled, the 5 goes back out of it,
  // 100 - 5 = 95, and the card shows -10; the voucher still counted then is the other register's.
  const struct {
    const char* caso;
    bool pagada;  // else cancelled
    const char* entregado;
    const char* cifras;  // sales, amount, cancelled, cash to deliver, shortage
    const char* aEntregar;
    const char* pantalla;  // the screen's rows before the second cut
    const char* tarjeta;   // the second ticket's card line
    const char* peso;      // and its cash in pesos
  } casos[] = {
      {"pagada despues", true, "122.70", "1.00 37.70 0.00 122.70 0.00", "Total a Entregar: $ 122.70",
       "Efectivo=$22.70", "(no está)", "Peso $122.70MXN"},
      {"cancelada despues", false, "95", "0.00 0.00 37.70 95.00 0.00", "Total a Entregar: $ 95.00",
       "Efectivo=-$5.00|Tarjeta de crédito=-$10.00#1", "Tarjeta de crédito -$10.00", "Peso $95.00MXN"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Tarde d;
    PagoGuardado tarjeta = TiendaCorte::Efectivo(10);
    tarjeta.TipoPago = QStringLiteral("Tarjeta de crédito");
    d.Fondo(500, 13);
    d.Adeudada({TiendaCorte::Efectivo(5), tarjeta});
    // The screen counts what the next cut will: the 5 and the voucher (G's
    // card at register 8 is the other, as before).
    EXPECT_EQ(d.Filas(), "Efectivo=$5.00|Tarjeta de crédito=$10.00#2");

    const ResultadoCorte primero = d.Cortar("505", 14);
    // No sale is counted, since the only one is still owing, but the drawer answers for 500 + 5 =
    // 505. The card's 10 is not cash and stays out.
    EXPECT_EQ(d.Cifras(primero.IdCorte), "0.00 0.00 0.00 505.00 0.00");
    EXPECT_EQ(Tarde::Linea(primero.Ticket, QStringLiteral("Faltante")), QStringLiteral("Faltante: $ 0.00"));
    EXPECT_EQ(Tarde::Linea(primero.Ticket, QStringLiteral("Peso ")), QStringLiteral("Peso $505.00MXN"));
    EXPECT_EQ(Tarde::Linea(primero.Ticket, QStringLiteral("Tarjeta")),
              QStringLiteral("Tarjeta de crédito $10.00"));
    EXPECT_EQ(d.t.Entero("SELECT CorteCajaRealizado FROM IdsPedidos WHERE NumeroOrden = 'ABA001'"), 0);
    // The sale is still uncut, yet its payments are stamped with the first cut and no longer show
    // as pending.
    EXPECT_EQ(d.Filas(), "");
    // Printed again, it shows what it counted.
    const QStringList reimpreso = ComponerTicketCorte(
        d.t.conexion, TiendaCorte::Caja(),
        LeerCorteParaReimpresion(d.t.conexion, TiendaCorte::Caja(), primero.IdCorte), QDate(2026, 12, 15));
    const auto desdeTotales = [](const QStringList& ticket) {
      // Compares from the totals down, because a reprint has other lines at the top. The pattern
      // ends in ".*" since a search in a string list by expression has to match the whole line.
      return ticket.mid(ticket.indexOf(QRegularExpression(QStringLiteral("Total a Entregar.*"))));
    };
    EXPECT_EQ(desdeTotales(reimpreso), desdeTotales(primero.Ticket));

    if (caso.pagada)
      d.Pagar(22.70);
    else
      d.Cancelar();
    // The screen agrees with the cut to come: the cancel hands back what the
    // first cut counted, by form.
    EXPECT_EQ(d.Filas(), caso.pantalla);
    d.Fondo(100, 15);
    const ResultadoCorte segundo = d.Cortar(caso.entregado, 16);
    EXPECT_EQ(d.Cifras(segundo.IdCorte), caso.cifras);
    EXPECT_EQ(Tarde::Linea(segundo.Ticket, QStringLiteral("Total a Entregar")),
              QString::fromUtf8(caso.aEntregar));
    EXPECT_EQ(Tarde::Linea(segundo.Ticket, QStringLiteral("Faltante")), QStringLiteral("Faltante: $ 0.00"));
    EXPECT_EQ(Tarde::Linea(segundo.Ticket, QStringLiteral("Tarjeta")), QString::fromUtf8(caso.tarjeta));
    // The cash per currency is the cash to hand over, a hand-back off it.
    EXPECT_EQ(Tarde::Linea(segundo.Ticket, QStringLiteral("Peso ")), QString::fromUtf8(caso.peso));
    // Paid or cancelled, the sale is now settled, so the second cut closes it and no later one
    // will take it up.
    EXPECT_EQ(d.t.Entero("SELECT CorteCajaRealizado FROM IdsPedidos WHERE NumeroOrden = 'ABA001'"), 1);
  }
}

// Two cuts of one register in one second would reach the back office as one:
// the second is refused with a word and nothing stored; a second later it goes.
TEST(AceptarCorte, UnSegundoCorteEnElMismoSegundoSeRehusa) {
  Tarde d;
  // Gives the second cut something to take. With nothing pending it would be turned away for lack
  // of records, and the rule about the second would go untested.
  d.Fondo(500, 13);
  const std::string antes = Huella(d.t);
  const ResultadoCorte r =
      AceptarCorte(d.t.conexion, TiendaCorte::Caja(), QStringLiteral("500"), TiendaCorte::Hora(13));
  EXPECT_EQ(r.Resultado, Estado::Error);
  EXPECT_EQ(r.Mensaje, kCorteEnElMismoSegundo);
  EXPECT_TRUE(r.Ticket.isEmpty());
  EXPECT_EQ(Huella(d.t), antes);
  // The same drawer and amount go through one second later, which shows that the refusal left the
  // shift open and its float uncounted.
  EXPECT_EQ(
      AceptarCorte(d.t.conexion, TiendaCorte::Caja(), QStringLiteral("500"), TiendaCorte::Hora(13).addSecs(1))
          .Resultado,
      Estado::Realizado);
}

}  // namespace
}  // namespace zarvo::pruebas
