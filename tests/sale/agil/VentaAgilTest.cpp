// The quick sale: every entry stored at once, priced by the sale's one
// calculator, grouped by its own rule; the order created only for a found
// product; cancelled lines out of the totals with their stock back.

#include <gtest/gtest.h>

#include <functional>

#include "PromocionesMemoria.h"
#include "TiendaAgil.h"
#include "core/Logs.h"
#include "core/formats/Mascaras.h"

using namespace zarvo;
using namespace zarvo::prueba;
using Estado = ResultadoAgil::Estado;

namespace {

// Gives the plain tests a suite name of their own; the parameterised fixtures further down derive
// from the shop directly and carry their case type.
class VentaAgil : public TiendaAgil {};

// Discounts chain instead of adding up: 100 less 10 % is 90, less the customer's 5 % is 85.50,
// less the global 2 % (1.71) is 83.79. Adding the percentages to 17 would give 83.00.
TEST_F(VentaAgil, ALineDiscountThenTheCustomersThenTheGlobalEachOnTheRest) {
  // The shop adds products 1, 2 and 3 in that order, so index 0 is product 1.
  catalogo.productos[0].DescuentoProducto = 10;
  agil->EstablecerCliente(ClientePublico(), Peso(), 5);
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  const int id = Linea(0).IdDetalleLocal;
  // The final true lets the value through without a right of the seller's own; seller 44 has none
  // here, and with false the discount would be refused.
  ASSERT_EQ(agil->AceptarValor(ValorAgil::DescuentoGlobal, QStringLiteral("2"), id, true).estado,
            Estado::Modificado);

  EXPECT_DOUBLE_EQ(Linea(0).Importe, 83.79);
  EXPECT_DOUBLE_EQ(Linea(0).ImporteDescuento, 16.21);
  // Line row, order header and balance must agree with the screen. Nothing has been paid, so the
  // balance equals the total.
  EXPECT_DOUBLE_EQ(Real("SELECT Total FROM IdsPedidosDetalle"), 83.79);
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteDescuento FROM IdsPedidosDetalle"), 16.21);
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteTotal FROM IdsPedidos"), 83.79);
  EXPECT_DOUBLE_EQ(Real("SELECT Saldo FROM IdsPedidos"), 83.79);
  EXPECT_DOUBLE_EQ(Real("SELECT PorcDescuentoGlobal FROM IdsPedidos"), 2);
  EXPECT_EQ(agil->TextoTotal(), QStringLiteral("$83.79 MXN"));
}

// Entries in order; what the sale then holds, on screen and in the store.
struct CasoAgrupacion {
  const char* nombre;
  QList<QPair<QString, QString>> entradas;  // text, unit ("!" before: a remark for that entry)
  QList<double> cantidades;                 // of the lines, in order
};

class Agrupacion : public TiendaAgil, public ::testing::WithParamInterface<CasoAgrupacion> {};

// Scans the case's entries in order, then checks the resulting lines three ways: in memory, as
// rows in the store, and as the article count. One order must hold them, however many entries
// there were.
TEST_P(Agrupacion, EqualEntriesGrowOneLineOthersOpenTheirOwn) {
  for (const auto& [texto, unidad] : GetParam().entradas) {
    QString u = unidad;
    // What follows the mark is set as the remark just before the scan, and the unit is emptied so
    // that the remark is not passed on as a unit.
    if (u.startsWith(QLatin1Char('!'))) {
      agil->EstablecerObservacionesDetalle(u.mid(1));
      u.clear();
    }
    ASSERT_TRUE(Escanear(texto, u).Aceptado()) << texto.toStdString();
  }
  const QList<double>& esperadas = GetParam().cantidades;
  // Stops the test on a size mismatch, because the loop below indexes the lines by the expected
  // list.
  ASSERT_EQ(agil->Detalle().size(), esperadas.size());
  for (int i = 0; i < esperadas.size(); ++i) EXPECT_DOUBLE_EQ(Linea(i).Cantidad, esperadas[i]) << i;
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), esperadas.size());
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 1);
  // Row IDs follow the order of insertion, so reading by ID lines the rows up with the expected
  // quantities.
  bd::Sentencia s = conexion.Preparar("SELECT Cantidad FROM IdsPedidosDetalle ORDER BY ID");
  for (double cantidad : esperadas) {
    ASSERT_TRUE(s.Siguiente());
    EXPECT_DOUBLE_EQ(s.RealEn(0), cantidad);
  }
  // Articles are counted by line and not by piece: three scans grown into one line of 3 count as
  // one.
  EXPECT_EQ(agil->Articulos().Articulos, esperadas.size());
}

const QString kJab = QStringLiteral("750100");
// A quantity before the asterisk adds to an open line: "2*750100" and one more scan give 3. A line
// is found again even after another was opened in between: piece, box, piece ends as 2 pieces and
// 1 box, and product 1, product 2, product 1 as 2 and 1. A different remark or unit opens a line
// of its own.
INSTANTIATE_TEST_SUITE_P(
    Casos, Agrupacion,
    ::testing::Values(
        CasoAgrupacion{"TresEscaneos", {{kJab, {}}, {kJab, {}}, {kJab, {}}}, {3}},
        CasoAgrupacion{"CantidadYUnoMas", {{QStringLiteral("2*750100"), {}}, {kJab, {}}}, {3}},
        CasoAgrupacion{"OtraObservacion", {{kJab, {}}, {kJab, QStringLiteral("!sin envoltura")}}, {1, 1}},
        // A remark typed with the mark's words is the cashier's, not the terminal's.
        CasoAgrupacion{
            "ObservacionTerminadaEnPromocion",
            {{kJab, QStringLiteral("!sin envoltura")}, {kJab, QStringLiteral("!sin envoltura, Promoción")}},
            {1, 1}},
        CasoAgrupacion{"ObservacionPromocion", {{kJab, {}}, {kJab, QStringLiteral("!Promoción")}}, {1, 1}},
        CasoAgrupacion{"OtraUnidad",
                       {{QStringLiteral("750300"), QStringLiteral("PZA")},
                        {QStringLiteral("750300"), QStringLiteral("CJA")},
                        {QStringLiteral("750300"), QStringLiteral("PZA")}},
                       {2, 1}},
        CasoAgrupacion{"OtroProducto", {{kJab, {}}, {QStringLiteral("750200"), {}}, {kJab, {}}}, {2, 1}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Follows one grown line through the texts the screen shows, where quantities and prices carry two
// decimals. The stored total is 3 x 100 = 300.
TEST_F(VentaAgil, ThreeScansShowOneArticleOfThree) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  const ArticulosAgil articulos = agil->Articulos();
  EXPECT_EQ(articulos.Articulos, 1);
  EXPECT_EQ(articulos.CantidadTotal, QStringLiteral("3.00"));
  EXPECT_EQ(articulos.SugerenciaCantidad, QStringLiteral("Cantidad Total: 3.00\r\n3.00\r\n"));
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteTotal FROM IdsPedidos"), 300);
  ASSERT_EQ(agil->Renglones().size(), 1);
  EXPECT_EQ(agil->Renglones()[0].TextoCantidad, QStringLiteral("3.00 X $100.00"));
  // The row shows the product number without its hyphen, P001 for P-001.
  EXPECT_EQ(agil->Renglones()[0].NumeroProducto, QStringLiteral("P001"));
}

// The text before the asterisk is read as a quantity. Zero, letters, a negative, nothing at all
// and a number with two points get the same message, and the refusal comes before an order is
// created or folio 125 is used.
TEST_F(VentaAgil, AQuantityThatIsNotANumberAboveZeroIsRefusedAndUsesNoFolio) {
  for (const char* texto : {"0*750100", "abc*750100", "-1*750100", "*750100", "1.2.3*750100"}) {
    const ResultadoAgil r = Escanear(QString::fromUtf8(texto));
    EXPECT_EQ(r.estado, Estado::Rechazado) << texto;
    EXPECT_EQ(r.Mensaje, kCantidadMayorCeroAgil) << texto;
  }
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  EXPECT_EQ(FolioCaja(), QStringLiteral("125"));
  // A fraction is a valid quantity, and the refusals before it leave nothing behind that would
  // stop it.
  ASSERT_TRUE(Escanear(QStringLiteral("2.5*750100")).Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 2.5);
}

// These are numbers above zero, so the reason is another one: 1e308 still fits a double, 1e400
// does not, and the 17-digit figure is simply too large for an amount. The message differs from
// the one for text that is no quantity.
TEST_F(VentaAgil, AQuantityPastWhatAnAmountKeepsIsRefusedWithTheQuantitysText) {
  for (const char* texto : {"1e308*750100", "1e400*750100", "99999999999999999*750100"}) {
    const ResultadoAgil r = Escanear(QString::fromUtf8(texto));
    EXPECT_EQ(r.estado, Estado::Rechazado) << texto;
    EXPECT_EQ(r.Mensaje, kCantidadFueraDeRango) << texto;
  }
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  // Exponent notation is accepted while the value is in range, so 1e2 means 100.
  ASSERT_TRUE(Escanear(QStringLiteral("1e2*750100")).Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 100);
}

// The limit applies to the whole sale and not just to the new entry. With 900,000,000 already in,
// 2,000,000 of product 2 at 58 would add 116,000,000, and 1,000,000 more of product 1 would bring
// the sale to exactly 1,000,000,000. Both are refused, one as a new line and one as a grown line.
TEST_F(VentaAgil, AnEntryThatWouldTakeTheTotalPastItsCentsIsRefused) {
  // 900,000,000.00 alone is within what an amount may be; the sale's total
  // with either entry below would not be.
  const struct {
    const char* caso;
    const char* texto;
  } casos[] = {{"another product's line", "2000000*750200"},
               {"the same product's line grown", "1000000*750100"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // Starts each case with an empty screen. Orders of earlier cases stay in the store, which is
    // why the checks below look at the sale and not at the row count.
    agil->LimpiarVentaAgil();
    ASSERT_TRUE(Escanear(QStringLiteral("9000000*750100")).Aceptado());
    const ResultadoAgil r = Escanear(QString::fromUtf8(caso.texto));
    EXPECT_EQ(r.estado, Estado::Rechazado);
    EXPECT_EQ(r.Mensaje, kImporteFueraDeRango);
    // The refused entry must leave the first line as it was, with neither a second row nor a
    // larger quantity.
    ASSERT_EQ(agil->Renglones().size(), 1);
    EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 9000000);
    EXPECT_DOUBLE_EQ(agil->Pedido().ImporteTotal, 900000000);
  }
}

// Covers a failure between the two steps of a layered entry. The scan only opens the modal;
// accepting the choice does the pricing, and that has to happen before the order and its folio are
// written.
TEST_F(VentaAgil, AnEntryThatCannotBePricedUsesNoFolio) {
  // A dollar sale's quota tax needs today's rate; the day turns while the
  // layer modal is open.
  ExistenciasRegistradas existencias;
  agil->EstablecerExistencias(existencias);
  // Control 4 makes product 2 sell by layers, so the scan stops at the modal and the rate can
  // disappear before the choice is accepted.
  catalogo.productos[1].ControlExistencias = 4;
  catalogo.Impuesto(2, kAfectaSubTotal, Cuota(QStringLiteral("IEPS"), 3));
  ASSERT_EQ(agil->EstablecerCliente(ClienteDolares(), Dolar()).estado, Estado::Modificado);
  const ResultadoAgil modal = Escanear(QStringLiteral("750200"));
  ASSERT_EQ(modal.estado, Estado::SeleccionarExistencias);
  // Leaves no rate for today, so the quota in the dollar sale can no longer be worked out.
  tipos.hoy.clear();
  EXPECT_EQ(agil->AgregarSeleccion(modal.Seleccion, {1}).estado, Estado::SolicitarTipoCambio);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  EXPECT_EQ(FolioCaja(), QStringLiteral("125"));
  // An order id of 0 means that the sale has no order yet.
  EXPECT_EQ(agil->Pedido().IdPedido, 0);
}

// Order, first line and folio are one unit of work: when the line cannot be inserted, the order
// must not stay behind without lines and the folio must still be 125.
TEST_F(VentaAgil, AFailingFirstLineLeavesNoOrder) {
  // RAISE(ABORT) undoes just the failing insert and keeps earlier statements of the transaction,
  // so removing the order's row is left to the sale's own rollback.
  conexion.Ejecutar(
      "CREATE TRIGGER sinDetalle BEFORE INSERT ON IdsPedidosDetalle BEGIN SELECT RAISE(ABORT, 'x'); END");
  EXPECT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Rechazado);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  EXPECT_EQ(FolioCaja(), QStringLiteral("125"));
  EXPECT_EQ(agil->Pedido().IdPedido, 0);
}

// "75010" lacks the last digit of product 1's code. The answer asks for the entry box to be
// cleared, and the folio stays available for the next product found.
TEST_F(VentaAgil, AMistypedCodeUsesNoFolioTheNextProductTakesIt) {
  const ResultadoAgil r = Escanear(QStringLiteral("75010"));
  EXPECT_EQ(r.estado, Estado::Rechazado);
  EXPECT_TRUE(r.LimpiarEdit);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  EXPECT_EQ(FolioCaja(), QStringLiteral("125"));

  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  // The order number is the till's series followed by its folio, A and 125; storing the order
  // moves the till's row on to 126.
  EXPECT_EQ(agil->Pedido().NumeroOrden, QStringLiteral("A125"));
  EXPECT_EQ(FolioCaja(), QStringLiteral("126"));
}

// The same unit of work seen from its other end: here the order and line can be written but the
// till's folio cannot move on. Keeping them would let the next sale take number A125 again.
TEST_F(VentaAgil, AFailingFolioUpdateLeavesNoOrder) {
  conexion.Ejecutar(
      "CREATE TRIGGER sinFolio BEFORE UPDATE ON idsInformacionVendedor BEGIN SELECT RAISE(ABORT, 'disco "
      "lleno'); "
      "END");
  const ResultadoAgil r = Escanear(QStringLiteral("750100"));
  EXPECT_EQ(r.estado, Estado::Rechazado);
  EXPECT_EQ(r.Mensaje, kErrorRegistrarVentaAgil);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), 0);
  EXPECT_EQ(agil->Pedido().IdPedido, 0);
  // The screen follows the store: a line that was not saved must not be shown as sold.
  EXPECT_TRUE(agil->Detalle().isEmpty());
}

// Two orders with distant IDs, 900 of another company and 50 of this one, are in place beforehand,
// so an id guessed from existing rows or from the company's own orders would show up as wrong. The
// new row is found by its number, and its ID must be the one both the sale and the line carry.
TEST_F(VentaAgil, TheOrdersIdIsTheRowInsertedWhateverAnotherCompanyHolds) {
  conexion.Ejecutar("INSERT INTO IdsPedidos (ID, IdEmpresa, NumeroOrden) VALUES (900, 2, 'Z900')");
  conexion.Ejecutar("INSERT INTO IdsPedidos (ID, IdEmpresa, NumeroOrden) VALUES (50, 1, 'A50')");
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  const int id = Contar("SELECT ID FROM IdsPedidos WHERE NumeroOrden = 'A125'");
  EXPECT_EQ(agil->Pedido().IdPedido, id);
  EXPECT_EQ(Contar("SELECT IDPEd FROM IdsPedidosDetalle"), id);
  // The two rows inserted by hand have no UUID, so the one counted is the new order's.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos WHERE UUIDPedido IS NOT NULL AND UUIDPedido <> ''"), 1);
}

// The reference can arrive before any order exists. It is trimmed, kept by the sale and written
// with the first product; once an order is open, a change goes straight to its row.
TEST_F(VentaAgil, TheReferenceGoesIntoTheNextOrderAndTheOpenOneAndANewSaleForgetsIt) {
  ASSERT_EQ(agil->ActualizarReferencia(QStringLiteral(" mesa 4 ")).IdRespuesta, 0);
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  EXPECT_EQ(Texto("SELECT Referencia FROM IdsPedidos"), QStringLiteral("mesa 4"));
  ASSERT_EQ(agil->ActualizarReferencia(QStringLiteral("mesa 5")).IdRespuesta, 0);
  EXPECT_EQ(Texto("SELECT Referencia FROM IdsPedidos"), QStringLiteral("mesa 5"));
  // A character the request would drop is refused; the reference stays.
  const TRespuesta refusada = agil->ActualizarReferencia(QStringLiteral("mesa\u001B6"));
  // The text holds an escape character between "mesa" and "6". The whole reference is refused
  // instead of being stored without that character, so the row goes on saying "mesa 5".
  EXPECT_EQ(refusada.IdRespuesta, -1);
  EXPECT_EQ(refusada.MensajeRespuesta,
            QStringLiteral("El campo Referencia contiene un carácter de control que "
                           "no se puede enviar; bórrelo e intente de nuevo"));
  EXPECT_EQ(Texto("SELECT Referencia FROM IdsPedidos"), QStringLiteral("mesa 5"));
  agil->LimpiarVentaAgil();
  EXPECT_TRUE(agil->Referencia().isEmpty());
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  // An empty text is expected, not "(ninguno)": order A126 must exist and carry no reference from
  // the sale before it.
  EXPECT_EQ(Texto("SELECT Referencia FROM IdsPedidos WHERE NumeroOrden = 'A126'"), QString());
}

// Cancelling marks a line instead of deleting it, so the line must vanish from totals, breakdown
// and article count while still being listed. The test also checks that its stock returns once and
// no more.
TEST_F(VentaAgil, ACancelledLineLeavesTheTotalsShowsARedRowAndGivesItsLayerBack) {
  ExistenciasRegistradas existencias;
  agil->EstablecerExistencias(existencias);
  catalogo.productos[1].ControlExistencias = 4;  // by layers
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  const ResultadoAgil modal = Escanear(QStringLiteral("750200"));
  ASSERT_EQ(modal.estado, Estado::SeleccionarExistencias);
  // The list gives one quantity for each row offered; here two units come from the single layer
  // 70.
  ASSERT_TRUE(agil->AgregarSeleccion(modal.Seleccion, {2}).Aceptado());
  EXPECT_EQ(existencias.movimientos, QList<QString>{QStringLiteral("-2 de 70")});
  // 100 for product 1 plus 2 x 58 for product 2, whose 50 carries 16 % IVA.
  EXPECT_DOUBLE_EQ(agil->Pedido().ImporteTotal, 216);

  const int id = Linea(1).IdDetalleLocal;
  ASSERT_EQ(agil->EliminarProductoVentaAgil(id).IdRespuesta, 0);
  EXPECT_EQ(existencias.movimientos.last(), QStringLiteral("+2 a 70"));
  EXPECT_TRUE(agil->Detalle()[1].Baja);
  // The cancelled line was the last one inserted, so the highest ID is its row.
  EXPECT_EQ(Contar("SELECT Baja FROM IdsPedidosDetalle WHERE ID = (SELECT MAX(ID) FROM IdsPedidosDetalle)"),
            1);
  EXPECT_DOUBLE_EQ(agil->Pedido().ImporteTotal, 100);
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteTotal FROM IdsPedidos"), 100);
  EXPECT_DOUBLE_EQ(agil->Totales().Total, 100);
  // Product 2 was the only one with a tax, so nothing is left to break out.
  EXPECT_TRUE(agil->Totales().Desglose.isEmpty());
  EXPECT_EQ(agil->Articulos().Articulos, 1);

  const QList<RenglonAgil> renglones = agil->Renglones();
  // Two lines give three rows: both lines stay, and the cancellation adds one at the end with the
  // quantity negated and the price with tax. That row carries the cancelled line's id and becomes
  // the selected one.
  ASSERT_EQ(renglones.size(), 3);
  EXPECT_TRUE(renglones[2].Baja);
  EXPECT_EQ(renglones[2].IdDetalleLocal, id);
  EXPECT_EQ(renglones[2].TextoCantidad, QStringLiteral("-2.00 X $58.00"));
  EXPECT_EQ(agil->RenglonSeleccionado(), 2);
  EXPECT_EQ(agil->IdDetalleSeleccionado(), id);
  agil->SeleccionarRenglon(0);
  EXPECT_EQ(agil->IdDetalleSeleccionado(), Linea(0).IdDetalleLocal);
  // A cancelled line does nothing more.
  EXPECT_NE(agil->EliminarProductoVentaAgil(id).IdRespuesta, 0);
  // One move for taking the stock and one for giving it back; a second return would raise the
  // layer above what it held.
  EXPECT_EQ(existencias.movimientos.size(), 2);
}

// Marking the line and lowering the order's total must succeed together. The trigger stops the
// total, so the mark on the line has to be undone in the store and must not appear in memory
// either.
TEST_F(VentaAgil, AFailingLineCancellationChangesNothing) {
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  ASSERT_TRUE(Escanear(QStringLiteral("750200")).Aceptado());
  conexion.Ejecutar(
      "CREATE TRIGGER sinTotales BEFORE UPDATE OF ImporteTotal ON IdsPedidos BEGIN SELECT RAISE(ABORT, 'x'); "
      "END");
  EXPECT_EQ(agil->EliminarProductoVentaAgil(Linea(1).IdDetalleLocal).IdRespuesta, -1);
  EXPECT_FALSE(agil->Detalle()[1].Baja);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle WHERE Baja = 1"), 0);
  // Both lines still count: 100 + 58.
  EXPECT_DOUBLE_EQ(agil->Pedido().ImporteTotal, 158);
}

// Cancelling the whole sale gives back what its lines took and sets the order to status 3,
// CANCELADO in the shop's table. The order keeps its number.
TEST_F(VentaAgil, CancellingTheOpenSaleMarksItAndGivesEveryLayerBack) {
  ExistenciasRegistradas existencias;
  agil->EstablecerExistencias(existencias);
  catalogo.productos[1].ControlExistencias = 4;
  const ResultadoAgil modal = Escanear(QStringLiteral("750200"));
  ASSERT_TRUE(agil->AgregarSeleccion(modal.Seleccion, {3}).Aceptado());
  ASSERT_EQ(agil->CancelarVentaAgil().IdRespuesta, 0);
  EXPECT_EQ(existencias.movimientos.last(), QStringLiteral("+3 a 70"));
  EXPECT_EQ(Texto("SELECT IdEstatus FROM IdsPedidos"), QStringLiteral("3"));
  EXPECT_EQ(agil->Pedido().IdEstatus, 3);
  EXPECT_FALSE(agil->PuedePagar());
  // The next product starts the next sale.
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  // The cancelled sale used folio 125, so the next order is A126, and its list starts afresh with
  // the one new line.
  EXPECT_EQ(agil->Pedido().NumeroOrden, QStringLiteral("A126"));
  EXPECT_EQ(agil->Detalle().size(), 1);
}

// Stock may go back only once the cancellation is stored. The fake cannot take a move back, so a
// return made too early would remain in its list as a second entry.
TEST_F(VentaAgil, AFailingSaleCancellationKeepsTheSaleOpenWithItsStock) {
  ExistenciasRegistradas existencias;
  agil->EstablecerExistencias(existencias);
  catalogo.productos[1].ControlExistencias = 4;
  const ResultadoAgil modal = Escanear(QStringLiteral("750200"));
  ASSERT_TRUE(agil->AgregarSeleccion(modal.Seleccion, {3}).Aceptado());
  conexion.Ejecutar(
      "CREATE TRIGGER sinCancelar BEFORE UPDATE OF IdEstatus ON IdsPedidos BEGIN SELECT RAISE(ABORT, 'x'); "
      "END");
  const TRespuesta r = agil->CancelarVentaAgil();
  EXPECT_EQ(r.IdRespuesta, -1);
  EXPECT_FALSE(r.MensajeRespuesta.isEmpty());
  EXPECT_EQ(agil->Pedido().IdEstatus, 1);
  // Memory and store must both say status 1, so the cashier can still collect or try to cancel
  // again.
  EXPECT_EQ(Texto("SELECT IdEstatus FROM IdsPedidos"), QStringLiteral("1"));
  EXPECT_EQ(existencias.movimientos, QList<QString>{QStringLiteral("-3 de 70")});
  EXPECT_TRUE(agil->PuedePagar());
}

// A package enters as separate lines that share its id. A product the shop lacks is reported by
// count and does not stop the others: 2 x 100 plus 1 x 58 is 258. A store failure is different and
// undoes the whole package.
TEST_F(VentaAgil, APackagesProductsGoInTogetherOrNotAtAll) {
  ExistenciasRegistradas existencias;
  agil->EstablecerExistencias(existencias);
  const ResultadoAgil r = Escanear(QStringLiteral("PAQ-1"));
  ASSERT_TRUE(r.Aceptado());
  EXPECT_EQ(r.Mensaje, QStringLiteral("1 productos no se encuentran disponibles"));
  ASSERT_EQ(agil->Detalle().size(), 2);
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 2);
  EXPECT_EQ(Linea(1).IdPaquete, 12);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle WHERE IdPaquete = 12"), 2);
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteTotal FROM IdsPedidos"), 258);

  // Only product 2's insert fails. Product 1 comes before it in the package, so its line is
  // already written by then and has to be rolled back.
  conexion.Ejecutar(
      "CREATE TRIGGER sinGalleta BEFORE INSERT ON IdsPedidosDetalle WHEN NEW.IDPRoducto = 2 BEGIN "
      "SELECT RAISE(ABORT, 'x'); END");
  agil->LimpiarVentaAgil();
  EXPECT_EQ(Escanear(QStringLiteral("2*PAQ-1")).estado, Estado::Rechazado);
  // The two rows are those of the first package, which stayed in the store when the screen was
  // cleared; the refused entry added none.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), 2);
  EXPECT_TRUE(agil->Detalle().isEmpty());
}

// The value modal: what it refuses leaves sale and store as they were.
struct CasoValor {
  const char* nombre;
  ValorAgil valor;
  const char* texto;
  // True sends the value to the cancelled line instead of the live one.
  bool sobreCancelada;
  bool aceptado;
  double total;  // of the sale afterwards; lines: 100 and 50 + IVA, the second cancelled
};

class ModalValor : public TiendaAgil, public ::testing::WithParamInterface<CasoValor> {};

// Starts from one live line of 100 and one cancelled line of 58, applies the case's value, and
// compares the total in memory, in the order's row and as the sum of the live line rows. The three
// must agree whether or not the value was taken.
TEST_P(ModalValor, TakesAPercentageUpToAHundredOrAPriceAndKeepsTheSaleOtherwise) {
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  ASSERT_TRUE(Escanear(QStringLiteral("750200")).Aceptado());
  const int viva = Linea(0).IdDetalleLocal, cancelada = Linea(1).IdDetalleLocal;
  ASSERT_EQ(agil->EliminarProductoVentaAgil(cancelada).IdRespuesta, 0);
  const CasoValor& c = GetParam();
  const ResultadoAgil r =
      agil->AceptarValor(c.valor, QString::fromUtf8(c.texto), c.sobreCancelada ? cancelada : viva, true);
  EXPECT_EQ(r.Aceptado(), c.aceptado);
  // The format message belongs to unreadable or out-of-range values. A cancelled line is refused
  // even with a valid value, so its text is not compared with this one.
  if (!c.aceptado && !c.sobreCancelada) {
    EXPECT_EQ(r.Mensaje, kFormatoIncorrectoAgil);
  }
  EXPECT_DOUBLE_EQ(agil->Pedido().ImporteTotal, c.total);
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteTotal FROM IdsPedidos"), c.total);
  EXPECT_DOUBLE_EQ(Real("SELECT SUM(Total) FROM IdsPedidosDetalle WHERE Baja = 0"), c.total);
  // The cancelled line keeps its amount, even when a global discount lowers the live one.
  EXPECT_DOUBLE_EQ(Linea(1).Importe, 58);
}

// A discount must be between 0 and 100, so 150 and -5 are refused. A price may not be negative,
// but 0 is a valid price and brings the sale to 0. A global 10 % over the live 100 leaves 90; the
// cancelled 58 takes no part.
INSTANTIATE_TEST_SUITE_P(
    Casos, ModalValor,
    ::testing::Values(CasoValor{"Vacio", ValorAgil::DescuentoGlobal, "", false, false, 100},
                      CasoValor{"Texto", ValorAgil::DescuentoGlobal, "abc", false, false, 100},
                      CasoValor{"MasDeCien", ValorAgil::DescuentoProducto, "150", false, false, 100},
                      CasoValor{"Negativo", ValorAgil::DescuentoGlobal, "-5", false, false, 100},
                      CasoValor{"PrecioNegativo", ValorAgil::PrecioProducto, "-5", false, false, 100},
                      CasoValor{"GlobalConLineaCancelada", ValorAgil::DescuentoGlobal, "10", false, true, 90},
                      CasoValor{"LineaCancelada", ValorAgil::DescuentoProducto, "10", true, false, 100},
                      CasoValor{"PrecioCero", ValorAgil::PrecioProducto, "0", false, true, 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The modal offers 50.00 and not 58, because the value it takes back is a price without tax.
// Accepting the text unchanged must leave the sale at 58; had it offered 58, IVA would be added
// again and give 67.28.
TEST_F(VentaAgil, ThePriceModalShowsAndTakesThePriceBeforeTaxes) {
  ASSERT_TRUE(Escanear(QStringLiteral("750200")).Aceptado());
  const int id = Linea(0).IdDetalleLocal;
  const std::optional<ModalValorAgil> modal = agil->AbrirValor(ValorAgil::PrecioProducto, id);
  ASSERT_TRUE(modal);
  EXPECT_EQ(modal->Encabezado, QStringLiteral("Precio Producto"));
  EXPECT_EQ(modal->Valor, QStringLiteral("50.00"));
  ASSERT_TRUE(agil->AceptarValor(ValorAgil::PrecioProducto, modal->Valor, id, true).Aceptado());
  EXPECT_DOUBLE_EQ(agil->Pedido().ImporteTotal, 58);
  // An id that belongs to no line opens no modal.
  EXPECT_FALSE(agil->AbrirValor(ValorAgil::DescuentoProducto, 999));
}

// Who may open the discount and price modals, and when delete and cancel
// ask for the manager key.
struct CasoPermiso {
  const char* nombre;
  AccionAgil accion;
  const char* permiso;  // the seller's granted row; nullptr: none
  bool modoGerente;
  // The catalogue's setting that asks for a manager before deleting or cancelling.
  bool autorizacionEliminar;
  Autorizacion esperada;
};

class Permisos : public TiendaAgil, public ::testing::WithParamInterface<CasoPermiso> {};

// Puts the seller's right and the deletion setting in place, then asks what the action needs.
// Three answers are possible: allowed, denied, or allowed once a manager steps in.
TEST_P(Permisos, TheSellersRightsOrManagerMode) {
  const CasoPermiso& c = GetParam();
  if (c.permiso) {
    // The row is for user 44, the till's seller. The parameter appears twice in the statement and
    // is bound once, so name and description get the same text.
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO IdsPermisosOperacion (IdUsuario, Nombre, Descripcion, TienePermiso) VALUES (44, :PN, "
        ":PN, 1)");
    s.Enlazar("PN", QString::fromUtf8(c.permiso));
    s.Ejecutar();
  }
  catalogo.autorizacionEliminar = c.autorizacionEliminar;
  // A product has to be in the sale first: cancelling an empty screen is allowed without a
  // manager, which would hide the case that must ask for one.
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  EXPECT_EQ(agil->AutorizarAccion(c.accion, c.modoGerente), c.esperada);
}

using A = AccionAgil;
using Z = Autorizacion;
// Rights are separate: the one for product discounts does not open the global discount. Discounts
// and prices are denied without the right, while deleting and cancelling ask for a manager when
// the setting is on. Manager mode passes in both groups, and without the setting a deletion needs
// nobody.
INSTANTIATE_TEST_SUITE_P(
    Casos, Permisos,
    ::testing::Values(
        CasoPermiso{"DescuentoProductoSin", A::DescuentoProducto, nullptr, false, false, Z::Negada},
        CasoPermiso{"DescuentoProductoCon", A::DescuentoProducto, "Aplicar Descuento Producto", false, false,
                    Z::Permitida},
        CasoPermiso{"DescuentoProductoGerente", A::DescuentoProducto, nullptr, true, false, Z::Permitida},
        CasoPermiso{"DescuentoGlobalConElDeProducto", A::DescuentoGlobal, "Aplicar Descuento Producto", false,
                    false, Z::Negada},
        CasoPermiso{"DescuentoGlobalCon", A::DescuentoGlobal, "Aplicar Descuento Global", false, false,
                    Z::Permitida},
        CasoPermiso{"PrecioSin", A::PrecioProducto, nullptr, false, false, Z::Negada},
        CasoPermiso{"PrecioCon", A::PrecioProducto, "Cambiar Precio Producto", false, false, Z::Permitida},
        CasoPermiso{"PrecioGerente", A::PrecioProducto, nullptr, true, false, Z::Permitida},
        CasoPermiso{"EliminarPideGerente", A::EliminarProducto, nullptr, false, true, Z::SolicitarGerente},
        CasoPermiso{"EliminarEnModoGerente", A::EliminarProducto, nullptr, true, true, Z::Permitida},
        CasoPermiso{"EliminarSinAjuste", A::EliminarProducto, nullptr, false, false, Z::Permitida},
        CasoPermiso{"CancelarPideGerente", A::CancelarVenta, nullptr, false, true, Z::SolicitarGerente}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The right is checked again when the value is accepted, not only when the modal opens. It is also
// read afresh: a row inserted in mid-sale makes the same call succeed, and 10 % off 100 leaves 90.
TEST_F(VentaAgil, AValueIsAcceptedOnlyWithTheRightAtThatMoment) {
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  const int id = Linea(0).IdDetalleLocal;
  const ResultadoAgil sinDerecho =
      agil->AceptarValor(ValorAgil::DescuentoProducto, QStringLiteral("10"), id, false);
  EXPECT_EQ(sinDerecho.Mensaje, kSinPermisoAgil);
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteTotal FROM IdsPedidos"), 100);
  conexion.Ejecutar(
      "INSERT INTO IdsPermisosOperacion (IdUsuario, Nombre, TienePermiso) VALUES (44, 'Aplicar Descuento "
      "Producto', 1)");
  ASSERT_TRUE(agil->AceptarValor(ValorAgil::DescuentoProducto, QStringLiteral("10"), id, false).Aceptado());
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteTotal FROM IdsPedidos"), 90);
  EXPECT_EQ(agil->Renglones()[0].TextoDescuento, QStringLiteral("10% de descuento"));
}

// Checks the refusals first and then a good value, since a refused edit must leave the rate in use
// at 17.5. Text that is no number and a number not above zero have different messages.
TEST_F(VentaAgil, TheRateEditRefusesBadValuesAndStoresANewOne) {
  // The row is dated on the fixture clock's day, which makes it today's dollar rate for the edit.
  conexion.Ejecutar(
      "INSERT INTO IdsTiposCambio (IdTipoCambio, Valor, FechaAplica, IdEmpresa, ClaveMoneda, "
      "IdTipoCambioWeb) "
      "VALUES (7, 17.5, '14/12/2026', 1, 'USD', 7)");
  ASSERT_EQ(agil->EstablecerCliente(ClienteDolares(), Dolar()).estado, Estado::Modificado);
  EXPECT_EQ(agil->CambiarTipoCambioCliente(QStringLiteral("abc")).MensajeRespuesta,
            QStringLiteral("Favor de ingresar un valor válido!"));
  for (const char* texto : {"0", "-2"})
    EXPECT_EQ(agil->CambiarTipoCambioCliente(QString::fromUtf8(texto)).MensajeRespuesta,
              QStringLiteral("Favor de ingresar una cantidad mayr a 0!"));
  EXPECT_DOUBLE_EQ(agil->TipoCambioCliente(), 17.5);
  ASSERT_EQ(agil->CambiarTipoCambioCliente(QStringLiteral("18")).IdRespuesta, 0);
  EXPECT_DOUBLE_EQ(agil->TipoCambioCliente(), 18);
  // The edit rewrites row 7 itself, so the new rate is also what the store holds for the day.
  EXPECT_DOUBLE_EQ(Real("SELECT Valor FROM IdsTiposCambio WHERE IdTipoCambio = 7"), 18);
}

// With four decimals in the company's number format, a typed 12.3456 must come back whole from the
// line, the store and the modal. Rounding to cents would turn it into 12.35.
TEST_F(VentaAgil, AnEditedPriceKeepsTheCompanysDecimals) {
  // Changed after the sale was built and still in force, so the sale works with the fixture's own
  // context and not with a snapshot of it.
  caja.FormatoNumero = QStringLiteral("#,##0.0000");
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  const int id = Linea(0).IdDetalleLocal;
  ASSERT_TRUE(agil->AceptarValor(ValorAgil::PrecioProducto, QStringLiteral("12.3456"), id, true).Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitarioOriginal, 12.3456);
  EXPECT_DOUBLE_EQ(Real("SELECT PrecioUnitarioOriginal FROM IdsPedidosDetalle"), 12.3456);
  EXPECT_EQ(agil->AbrirValor(ValorAgil::PrecioProducto, id)->Valor, QStringLiteral("12.3456"));
}

// A dollar customer's open sale of product 1 (100 in its price list) when
// the rate goes from 17.50 to 20: a peso list's price keeps its peso value,
// a dollar list's its dollar value.
struct CasoTipoCambio {
  const char* nombre;
  bool listaEnDolares;
  double antes;  // the line's total in dollars
  double despues;
  double tipoCambioPrecio;  // the line's list rate afterwards
};

class TipoCambioAbierta : public TiendaAgil, public ::testing::WithParamInterface<CasoTipoCambio> {};

// The same edit is tried twice on an open sale. First the store refuses it, and rate, line and
// total must stay at their old values; then it goes through, and line, header and list rate must
// all move to the new one.
TEST_P(TipoCambioAbierta, TheRateEditPricesTheOpenSaleAgainOrChangesNothing) {
  const CasoTipoCambio& c = GetParam();
  // Set before the customer and the scan, so the line is priced from a dollar list from the start.
  if (c.listaEnDolares) caja.EmpresaExtraActual.MonedaPrecioProducto1 = Dolar();
  conexion.Ejecutar(
      "INSERT INTO IdsTiposCambio (IdTipoCambio, Valor, FechaAplica, IdEmpresa, ClaveMoneda, "
      "IdTipoCambioWeb) VALUES (7, 17.5, '14/12/2026', 1, 'USD', 7)");
  ASSERT_EQ(agil->EstablecerCliente(ClienteDolares(), Dolar()).estado, Estado::Modificado);
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  ASSERT_DOUBLE_EQ(agil->Pedido().ImporteTotal, c.antes);

  // Fails when the order's own rate is written. The day's row in IdsTiposCambio belongs to the
  // same edit, so it too must read 17.5 afterwards.
  conexion.Ejecutar(
      "CREATE TRIGGER sinTipo BEFORE UPDATE OF ValorTipoCambio ON IdsPedidos BEGIN SELECT RAISE(ABORT, 'x'); "
      "END");
  EXPECT_EQ(agil->CambiarTipoCambioCliente(QStringLiteral("20")).IdRespuesta, -1);
  EXPECT_DOUBLE_EQ(agil->TipoCambioCliente(), 17.5);
  EXPECT_DOUBLE_EQ(Real("SELECT Valor FROM IdsTiposCambio WHERE IdTipoCambio = 7"), 17.5);
  EXPECT_DOUBLE_EQ(Real("SELECT Total FROM IdsPedidosDetalle"), c.antes);
  EXPECT_DOUBLE_EQ(Linea(0).Importe, c.antes);

  // Without the trigger the very same edit must now succeed, which shows that the failed attempt
  // left nothing half done.
  conexion.Ejecutar("DROP TRIGGER sinTipo");
  // The edit rewrites today's stored rate, which the in-memory rates stand for.
  tipos.hoy[QStringLiteral("USD")] = 20;
  ASSERT_EQ(agil->CambiarTipoCambioCliente(QStringLiteral("20")).IdRespuesta, 0);
  EXPECT_DOUBLE_EQ(Real("SELECT ValorTipoCambio FROM IdsPedidos"), 20);
  EXPECT_DOUBLE_EQ(Real("SELECT Total FROM IdsPedidosDetalle"), c.despues);
  EXPECT_DOUBLE_EQ(Real("SELECT ValorTipoCambioPrecio FROM IdsPedidosDetalle"), c.tipoCambioPrecio);
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteTotal FROM IdsPedidos"), c.despues);
  EXPECT_DOUBLE_EQ(agil->Pedido().ValorTipoCambio, 20);
  EXPECT_DOUBLE_EQ(agil->Pedido().ImporteTotal, c.despues);
  // The next scan, at the stored rate, is priced as the line and grows it.
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agrupado);
  // Being grouped proves that the new entry has the line's price and rate; two units cost twice
  // the amount.
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteTotal FROM IdsPedidos"), 2 * c.despues);
}

// For a peso list, 100 / 17.50 is 5.71 dollars and 100 / 20 is 5, with a list rate of 1. For a
// dollar list the line stays at 100 dollars and its list rate becomes 20.
INSTANTIATE_TEST_SUITE_P(Casos, TipoCambioAbierta,
                         ::testing::Values(CasoTipoCambio{"ListaEnPesos", false, 5.71, 5, 1},
                                           CasoTipoCambio{"ListaEnDolares", true, 100, 100, 20}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A held sale taken up: each change stores the order's total and balance
// with its lines, all of it still owed ("Ventas Abiertas" lists them as
// stored), not only when it is paid.
TEST_F(VentaAgil, AHeldSaleTakenUpStoresItsTotalAndBalanceAsItChanges) {
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  const int idPedido = agil->Pedido().IdPedido;
  // Clears the screen without cancelling; the order stays in the store and is loaded again by its
  // id.
  agil->LimpiarVentaAgil();
  ASSERT_EQ(agil->CargarVentaAgil(idPedido).IdRespuesta, 0);
  const struct {
    const char* cambio;
    std::function<bool()> hacer;
  } cambios[] = {
      {"a new line", [this] { return Escanear(QStringLiteral("750200")).Aceptado(); }},
      {"the same product again", [this] { return Escanear(QStringLiteral("750200")).Aceptado(); }},
      {"a line discount",
       [this] {
         return agil
             ->AceptarValor(ValorAgil::DescuentoProducto, QStringLiteral("10"), Linea(0).IdDetalleLocal, true)
             .Aceptado();
       }},
      {"a line taken off",
       [this] { return agil->EliminarProductoVentaAgil(Linea(1).IdDetalleLocal).IdRespuesta == 0; }},
  };
  double antes = agil->Pedido().ImporteTotal;
  for (const auto& c : cambios) {
    SCOPED_TRACE(c.cambio);
    ASSERT_TRUE(c.hacer());
    // The expected figure is added up from the live lines after every step, so the header is
    // compared with its lines and not with a fixed number.
    double lineas = 0;
    for (const LineaAgil& l : agil->Detalle())
      if (!l.Baja) lineas += l.Linea.Importe;
    // Makes sure the step really moved the total; otherwise a header that was not rewritten would
    // go unnoticed.
    EXPECT_NE(lineas, antes);
    antes = lineas;
    EXPECT_NEAR(agil->Pedido().ImporteTotal, lineas, 0.005);
    EXPECT_NEAR(Real("SELECT ImporteTotal FROM IdsPedidos"), lineas, 0.005);
    EXPECT_NEAR(Real("SELECT Saldo FROM IdsPedidos"), lineas, 0.005);
  }
}

// The setting that asks for a manager is on, but there is no order to cancel, so clearing the
// screen is allowed. With a product entered, the same question gets SolicitarGerente.
TEST_F(VentaAgil, CancellingAnEmptyScreenNeedsNoManager) {
  catalogo.autorizacionEliminar = true;
  EXPECT_EQ(agil->AutorizarAccion(AccionAgil::CancelarVenta, false), Autorizacion::Permitida);
}

// A dollar sale with a live and a cancelled line is stored, the screen goes to a peso customer,
// and then the sale is loaded. Customer, currency and rate must come back as the sale had them,
// not as the screen or the day has them now.
TEST_F(VentaAgil, LoadingAnotherCustomersDollarSaleKeepsItsCustomerRateAndLineTotals) {
  ASSERT_EQ(agil->EstablecerCliente(ClienteDolares(), Dolar()).estado, Estado::Modificado);
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  ASSERT_TRUE(Escanear(QStringLiteral("750200")).Aceptado());
  ASSERT_EQ(agil->EliminarProductoVentaAgil(Linea(1).IdDetalleLocal).IdRespuesta, 0);
  const int idPedido = agil->Pedido().IdPedido;
  const double vivo = Linea(0).Importe;
  EXPECT_DOUBLE_EQ(Real("SELECT ValorTipoCambio FROM IdsPedidos"), 17.5);
  // The header says something else; today's rate moved on.
  conexion.Ejecutar("UPDATE IdsPedidos SET ImporteTotal = 999, Saldo = 999");
  // Differs from the 17.5 stored with the order, so a load that took the day's rate would be seen.
  tipos.hoy[QStringLiteral("USD")] = 18.25;
  agil->EstablecerCliente(ClientePublico(), Peso());

  ASSERT_EQ(agil->CargarVentaAgil(idPedido).IdRespuesta, 0);
  EXPECT_EQ(agil->Cliente().IdCliente, 6);
  EXPECT_EQ(agil->Cliente().RazonSocial, QStringLiteral("Importadora del Norte"));
  EXPECT_EQ(agil->MonedaCliente().Clave, QStringLiteral("USD"));
  EXPECT_DOUBLE_EQ(agil->TipoCambioCliente(), 17.5);
  // A loaded sale keeps its rate for good: the screen must not offer the edit, and calling it
  // directly must be refused as well.
  EXPECT_FALSE(agil->TipoCambioEditable());
  EXPECT_NE(agil->CambiarTipoCambioCliente(QStringLiteral("19")).IdRespuesta, 0);
  // The header was overwritten with 999, so getting the live line's amount shows that total and
  // balance are added up again from the lines.
  EXPECT_DOUBLE_EQ(agil->Pedido().ImporteTotal, vivo);
  EXPECT_DOUBLE_EQ(agil->Pedido().Saldo, vivo);
  EXPECT_EQ(agil->Detalle().size(), 2);
  EXPECT_TRUE(agil->Detalle()[1].Baja);
  // The cancellation's extra row is rebuilt on loading: two lines and the negated one.
  EXPECT_EQ(agil->Renglones().size(), 3);
  EXPECT_EQ(agil->TextoTotal(), FormatearNumero(vivo, QStringLiteral("$#,##0.00")) + QStringLiteral(" USD"));

  // A line added now is priced at the stored rate and grows the same line.
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agrupado);
  // At 17.5 product 1 costs 5.71 again and joins its line. At the day's 18.25 it would cost 5.48
  // and could not be the same line.
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 2);
}

// No order has this id. The sale that was on the screen is gone too: after a failed load the
// cashier must not go on adding to the previous order by mistake.
TEST_F(VentaAgil, LoadingAMissingSaleFailsWithTheScreenCleared) {
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  const TRespuesta r = agil->CargarVentaAgil(4711);
  EXPECT_EQ(r.IdRespuesta, -1);
  EXPECT_EQ(r.MensajeRespuesta, kErrorCargarVentaAgil);
  EXPECT_EQ(agil->Pedido().IdPedido, 0);
  EXPECT_TRUE(agil->Detalle().isEmpty());
}

// The screen is cleared before loading, so the breakdown cannot be left over from the scan: 16 %
// of 50 is 8, and the total is 58.
TEST_F(VentaAgil, ALoadedSaleShowsItsTaxBreakdown) {
  ASSERT_TRUE(Escanear(QStringLiteral("750200")).Aceptado());
  const int idPedido = agil->Pedido().IdPedido;
  agil->LimpiarVentaAgil();
  ASSERT_EQ(agil->CargarVentaAgil(idPedido).IdRespuesta, 0);
  const TotalesVenta totales = agil->Totales();
  EXPECT_DOUBLE_EQ(totales.Total, 58);
  ASSERT_EQ(totales.Desglose.size(), 1);
  EXPECT_DOUBLE_EQ(totales.Desglose[0].Importe, 8);
}

// Renaming the table lets the order's header be read while its lines cannot, so the load fails
// halfway. A sale shown without its lines would look like an empty order.
TEST_F(VentaAgil, AnUnreadableLineFailsTheLoadWithTheScreenCleared) {
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  const int idPedido = agil->Pedido().IdPedido;
  conexion.Ejecutar("ALTER TABLE IdsPedidosDetalle RENAME TO IdsPedidosDetalleFuera");
  const TRespuesta r = agil->CargarVentaAgil(idPedido);
  EXPECT_EQ(r.IdRespuesta, -1);
  EXPECT_EQ(r.MensajeRespuesta, kErrorCargarVentaAgil);
  EXPECT_EQ(agil->Pedido().IdPedido, 0);
  EXPECT_TRUE(agil->Detalle().isEmpty());
}

// The load fails late, when the lines' product is read. By then the dollar customer may already be
// taken over, so the peso customer, the currency and the rate of 1 must be back afterwards.
TEST_F(VentaAgil, ALoadWhoseProductCannotBeReadLeavesTheCustomerThereWas) {
  ASSERT_EQ(agil->EstablecerCliente(ClienteDolares(), Dolar()).estado, Estado::Modificado);
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  const int idPedido = agil->Pedido().IdPedido;
  agil->EstablecerCliente(ClientePublico(), Peso());
  // Set after the scan, because the sale to be loaded needs a readable product in order to exist.
  catalogo.productosIlegibles = true;

  const TRespuesta r = agil->CargarVentaAgil(idPedido);
  EXPECT_EQ(r.IdRespuesta, -1);
  EXPECT_EQ(r.MensajeRespuesta, QStringLiteral("No se pudo leer el producto: no such table: IdsArticulos"));
  EXPECT_EQ(agil->Cliente().IdCliente, ClientePublico().IdCliente);
  EXPECT_EQ(agil->MonedaCliente().Clave, QStringLiteral("MXN"));
  EXPECT_DOUBLE_EQ(agil->TipoCambioCliente(), 1);
  EXPECT_TRUE(agil->Detalle().isEmpty());
}

// Product 3 is weighed in pieces, 12 to the box, so 6.0 on the scale becomes 6 / 12 = 0.5. Product
// 1 has no unit and an empty code has no product, so both keep 6.0000. Without a reading the text
// is empty, not zero.
TEST_F(VentaAgil, AWeighedQuantityIsTheRawWeightDividedOnceByTheUnitsFactor) {
  catalogo.unidadesPesadas.insert(QStringLiteral("PZA"));
  EXPECT_EQ(DamePesoVentaAgil(catalogo, QStringLiteral("750300"), 6.0), QStringLiteral("0.5000"));
  EXPECT_EQ(DamePesoVentaAgil(catalogo, QStringLiteral("750100"), 6.0), QStringLiteral("6.0000"));
  EXPECT_EQ(DamePesoVentaAgil(catalogo, QString(), 6.0), QStringLiteral("6.0000"));
  EXPECT_EQ(DamePesoVentaAgil(catalogo, QStringLiteral("750300"), std::nullopt), QString());

  EntradaAgil entrada;
  entrada.Texto = QStringLiteral("750300");
  entrada.ClaveUnidad = QStringLiteral("PZA");
  // The entry carries the raw reading, and the sale does the division. Passing on the 0.5 from
  // above would divide twice and sell about 0.04.
  entrada.PesoBascula = 6.0;
  ASSERT_TRUE(agil->AgregarProducto(entrada).Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 0.5);
}

// Without a unit there is no price yet, so the answer is a question to the cashier and no order
// may be opened for it.
TEST_F(VentaAgil, AProductWithUnitsAsksForTheUnitFirst) {
  const ResultadoAgil r = Escanear(QStringLiteral("750300"));
  EXPECT_EQ(r.estado, Estado::ElegirUnidad);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
}

// The restriction is looked up by the product's category, and its own text is what the cashier
// sees. It must come before the order is created, or the refusal would leave an empty order and
// use a folio.
TEST_F(VentaAgil, ACategoryOutOfHoursIsRefusedBeforeAnyOrder) {
  catalogo.productos[0].IdCategoria = 8;
  catalogo.restricciones.insert(8, QStringLiteral("No se puede vender a esta hora"));
  const ResultadoAgil r = Escanear(QStringLiteral("750100"));
  EXPECT_EQ(r.Mensaje, QStringLiteral("No se puede vender a esta hora"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
}

// The modal is asked by line id and must find the line among the quick sale's own. The promotion
// already counts as applied, because the catalogue was set before the scan.
TEST_F(VentaAgil, ThePromotionsModalReadsTheQuickSalesOwnLines) {
  PromocionesMemoria promos;
  Promocion& diez = promos.Agregar(3, 1, QStringLiteral("S"));
  diez.MontoPorcentaje = 10;
  agil->EstablecerCatalogoPromociones(&promos);
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  ASSERT_TRUE(Escanear(QStringLiteral("750200")).Aceptado());
  const int primera = Linea(0).IdDetalleLocal;
  const int segunda = Linea(1).IdDetalleLocal;

  const PromocionesLinea lista = agil->PromocionesDeLinea(primera);
  ASSERT_EQ(lista.Promociones.size(), 1) << lista.Mensaje.toStdString();
  EXPECT_EQ(lista.Promociones[0].IdPromocion, 3);
  EXPECT_TRUE(lista.Promociones[0].Aplicada);

  ASSERT_EQ(agil->EliminarProductoVentaAgil(segunda).IdRespuesta, 0);
  // A cancelled line and the id 0, which no line has, get the same answer as no selection at all.
  for (const int id : {segunda, 0})
    EXPECT_EQ(agil->PromocionesDeLinea(id).Mensaje, QStringLiteral("Seleccione un detalle de la venta"))
        << id;
}

// The price check does not enter a product but must quote what the sale would charge, so it is
// given the sale's own customer data, which carries currency and rate.
TEST_F(VentaAgil, ThePriceCheckPricesInTheSalesCurrencyAtTheRateItUses) {
  const Mascaras mascaras = MascarasPorDecimales(2);
  // Reads the sale's customer on each call, so the same lambda shows the effect of every change
  // made in between.
  const auto precio = [&] {
    const PrecioConsultado c =
        ConsultarPrecioProducto(catalogo, QStringLiteral("750100"), 0, agil->ClientePrecio(),
                                mascaras.FormatoNumero, mascaras.FormatoMoneda);
    EXPECT_EQ(c.Respuesta.IdRespuesta, 0) << c.Respuesta.MensajeRespuesta.toStdString();
    return c.Respuesta.ValorRespuesta;
  };
  EXPECT_EQ(precio(), QStringLiteral("$100.00MXN"));

  // A dollar customer: the peso list over the sale's rate, also one given after today's.
  agil->EstablecerCliente(ClienteDolares(), Dolar());
  // 100 pesos / 17.50 is 5.71 dollars; after a rate of 20 is accepted for the sale, 100 / 20 is
  // 5.00.
  EXPECT_EQ(precio(), QStringLiteral("$5.71USD"));
  agil->AceptarTipoCambio(QStringLiteral("Cliente"), 7, 20);
  EXPECT_EQ(precio(), QStringLiteral("$5.00USD"));

  // A dollar list for a peso customer takes today's dollar rate; none today is reported, not priced.
  caja.EmpresaExtraActual.MonedaPrecioProducto1 = Dolar();
  agil->EstablecerCliente(ClientePublico(), Peso());
  tipos.hoy.insert(QStringLiteral("USD"), 17.50);
  // The conversion goes the other way here: 100 dollars x 17.50 is 1,750 pesos. Without a rate the
  // answer's code is 1, so a price in the wrong currency is not quoted.
  EXPECT_EQ(precio(), QStringLiteral("$1,750.00MXN"));
  tipos.hoy.remove(QStringLiteral("USD"));
  EXPECT_EQ(ConsultarPrecioProducto(catalogo, QStringLiteral("750100"), 0, agil->ClientePrecio(),
                                    mascaras.FormatoNumero, mascaras.FormatoMoneda)
                .Respuesta.IdRespuesta,
            1);
}

// The layer's stock is an upper limit that includes the limit itself: 10.5 out of 10 is refused
// and 10 is taken. It holds although the fake's stock checking is off, since the choice is made
// from a particular layer.
TEST_F(VentaAgil, AChoiceAboveALayersStockIsRefusedWithNothingWritten) {
  ExistenciasRegistradas existencias;  // one layer of 10
  agil->EstablecerExistencias(existencias);
  catalogo.productos[1].ControlExistencias = 4;  // by layers
  const ResultadoAgil modal = Escanear(QStringLiteral("750200"));
  ASSERT_EQ(modal.estado, Estado::SeleccionarExistencias);

  const ResultadoAgil refusal = agil->AgregarSeleccion(modal.Seleccion, {10.5});
  EXPECT_EQ(refusal.estado, Estado::Rechazado);
  EXPECT_EQ(refusal.Mensaje,
            QStringLiteral("Existen Productos que no se pueden surtir por falta de Existencia."));
  EXPECT_TRUE(existencias.movimientos.isEmpty());
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  EXPECT_EQ(FolioCaja(), QStringLiteral("125"));
  EXPECT_TRUE(agil->Detalle().isEmpty());

  // The whole layer may go.
  ASSERT_TRUE(agil->AgregarSeleccion(modal.Seleccion, {10}).Aceptado());
  EXPECT_EQ(existencias.movimientos, QList<QString>{QStringLiteral("-10 de 70")});
}

// A layer or characteristic row of the fake's stock.
CapaProducto Capa(int id, const char* serie, const char* lote, const char* pedimento,
                  std::optional<double> existencia) {
  CapaProducto c;
  c.IdProductoCapa = id;
  c.NumeroSerie = QString::fromUtf8(serie);
  c.NumeroLote = QString::fromUtf8(lote);
  c.NumeroPedimento = QString::fromUtf8(pedimento);
  // No value means a layer without a stock row, which the offer treats differently from a small
  // quantity.
  c.Existencia = existencia;
  return c;
}

CaracteristicaProducto Caracteristica(int id, int idProducto, const char* numero,
                                      std::optional<double> existencia) {
  CaracteristicaProducto c;
  c.IdProductoCaracteristica = id;
  c.IdProducto = idProducto;
  // Two descriptions are filled in, and the sale joins them with a slash into the remark
  // "Rojo/Grande".
  c.Clave[0] = QStringLiteral("R");
  c.Descripcion[0] = QStringLiteral("Rojo");
  c.Clave[1] = QStringLiteral("G");
  c.Descripcion[1] = QStringLiteral("Grande");
  c.NumeroProductoCaracteristica = QString::fromUtf8(numero);
  c.Existencia = existencia;
  return c;
}

// What the layers and characteristics modal offers for product 2 and what
// the accepted rows write on their lines.
struct CasoOferta {
  const char* nombre;
  int control;  // the product's ControlExistencias
  // Affects which characteristics are offered; the layer cases apply their half-unit rule with
  // true as well as with false.
  std::optional<bool> validar;
  QList<CapaProducto> capas;
  QList<CaracteristicaProducto> caracteristicas;
  QList<int> ofrecidas;  // stock ids of the rows offered, in order
  bool series;
  QList<double> cantidades;    // one per offered row
  QStringList observaciones;   // of the lines added, in order
  QList<QString> movimientos;  // stock taken
};

class Oferta : public TiendaAgil, public ::testing::WithParamInterface<CasoOferta> {};

// Scans product 2 to open the modal, compares the ids offered, and then accepts the case's
// quantities. The remark of each new line must name the layer or characteristic it came from, in
// memory and in the store, and the stock moves must match.
TEST_P(Oferta, RowsAsTheSalePageOffersThemAndEachLineSaysWhichItTook) {
  const CasoOferta& c = GetParam();
  ExistenciasRegistradas existencias;
  existencias.validar = c.validar;
  existencias.capas = c.capas;
  existencias.caracteristicas = c.caracteristicas;
  agil->EstablecerExistencias(existencias);
  catalogo.productos[1].ControlExistencias = c.control;

  const ResultadoAgil modal = Escanear(QStringLiteral("750200"));
  ASSERT_EQ(modal.estado, Estado::SeleccionarExistencias) << modal.Mensaje.toStdString();
  // Gathers layers first and characteristics after them; a case fills one kind, so the order is
  // simply the order offered.
  QList<int> ofrecidas;
  for (const CapaProducto& capa : modal.Seleccion.Capas) ofrecidas.append(capa.IdProductoCapa);
  for (const CaracteristicaProducto& car : modal.Seleccion.Caracteristicas)
    ofrecidas.append(car.IdProductoCaracteristica);
  EXPECT_EQ(ofrecidas, c.ofrecidas);
  EXPECT_EQ(modal.Seleccion.Series, c.series);

  // Quantities go by position with the rows offered. A 0 takes nothing and adds no line: {1, 0}
  // yields a single line from layer 71.
  const ResultadoAgil r = agil->AgregarSeleccion(modal.Seleccion, c.cantidades);
  ASSERT_TRUE(r.Aceptado()) << r.Mensaje.toStdString();
  QStringList observaciones;
  for (const LineaAgil& l : agil->Detalle()) observaciones.append(l.Linea.Observaciones);
  EXPECT_EQ(observaciones, c.observaciones);
  // The stored remarks are joined with semicolons, so one comparison checks their number, text and
  // order.
  EXPECT_EQ(Texto("SELECT group_concat(ObservacionesDetalle, ';') FROM IdsPedidosDetalle"),
            c.observaciones.join(u';'));
  EXPECT_EQ(existencias.movimientos, c.movimientos);
}

// In the series case layers 71 to 74 hold 1, 0.5, nothing and 0.6, so 71 and 74 are offered;
// exactly half a unit is not enough. In the lot case 0.4 drops out. A layer without a lot starts
// its remark with the space before "Pedimento". Characteristic 62 has no stock row: with checking
// it is left out, without checking it is offered and 7 are taken from it.
INSTANTIATE_TEST_SUITE_P(
    Casos, Oferta,
    ::testing::Values(
        // A layer is offered above half a unit of stock, and only with a stock row.
        CasoOferta{"Series",
                   4,
                   true,
                   {Capa(71, "S-1", "", "", 1), Capa(72, "S-2", "", "", 0.5), Capa(73, "S-3", "", "", {}),
                    Capa(74, "S-4", "", "", 0.6)},
                   {},
                   {71, 74},
                   true,
                   {1, 0},
                   {QStringLiteral("Serie: S-1")},
                   {QStringLiteral("-1 de 71")}},
        CasoOferta{"Lotes",
                   8,
                   false,
                   {Capa(81, "", "L-1", "", 3), Capa(82, "", "L-2", "", 0.4)},
                   {},
                   {81},
                   false,
                   {2},
                   {QStringLiteral("Lote: L-1")},
                   {QStringLiteral("-2 de 81")}},
        CasoOferta{"Pedimentos",
                   12,
                   true,
                   {Capa(91, "", "L-9", "P-9", 5), Capa(92, "", "", "P-10", 5)},
                   {},
                   {91, 92},
                   false,
                   {1, 2},
                   {QStringLiteral("Lote: L-9 Pedimento :P-9"), QStringLiteral(" Pedimento :P-10")},
                   {QStringLiteral("-1 de 91"), QStringLiteral("-2 de 92")}},
        // Stock checked: a characteristic needs its stock row; not checked: every one is offered.
        CasoOferta{"CaracteristicasValidadas",
                   2,
                   true,
                   {},
                   {Caracteristica(61, 2, "C-61", 4), Caracteristica(62, 2, "C-62", {})},
                   {61},
                   false,
                   {3},
                   {QStringLiteral("Rojo/Grande")},
                   {QStringLiteral("-3 de 61")}},
        CasoOferta{"CaracteristicasSinValidar",
                   3,
                   false,
                   {},
                   {Caracteristica(61, 2, "C-61", 4), Caracteristica(62, 2, "C-62", {})},
                   {61, 62},
                   false,
                   {0, 7},
                   {QStringLiteral("Rojo/Grande")},
                   {QStringLiteral("-7 de 62")}}),
    [](const ::testing::TestParamInfo<CasoOferta>& info) { return std::string(info.param.nombre); });

// A scanned size or colour label: its product, sold from that characteristic.
struct CasoEtiqueta {
  const char* nombre;
  std::optional<bool> validar;
  const char* texto;
  Estado estado;
  const char* mensaje;
  // True when the stock is short; an unknown label is answered without a box.
  bool cuadro;  // the message goes to a box
  QList<QString> movimientos;
};

class Etiqueta : public TiendaAgil, public ::testing::WithParamInterface<CasoEtiqueta> {};

// The label is no product code: it is looked up as a characteristic's number, which leads to
// product 2. As the label already says which characteristic to sell from, the modal is skipped.
TEST_P(Etiqueta, FindsItsProductAndTakesItsStockOrRefusesWithoutIt) {
  const CasoEtiqueta& c = GetParam();
  ExistenciasRegistradas existencias;
  existencias.validar = c.validar;
  // Label 61 has 4 in stock; label 62 exists but has no stock figure, which the fake reports as 0.
  existencias.caracteristicas = {Caracteristica(61, 2, "TALLA-61", 4), Caracteristica(62, 2, "TALLA-62", {})};
  agil->EstablecerExistencias(existencias);
  catalogo.productos[1].ControlExistencias = 2;  // by characteristics: the label needs no modal

  const ResultadoAgil r = Escanear(QString::fromUtf8(c.texto));
  EXPECT_EQ(r.estado, c.estado) << r.Mensaje.toStdString();
  EXPECT_EQ(r.Mensaje, QString::fromUtf8(c.mensaje));
  EXPECT_EQ(r.EnCuadroMensaje, c.cuadro);
  EXPECT_EQ(existencias.movimientos, c.movimientos);
  // Every refusal is the same for the store: no order is opened, and the entry box is cleared for
  // the next scan.
  if (c.estado != Estado::Agregado) {
    EXPECT_TRUE(r.LimpiarEdit);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
    return;
  }
  ASSERT_EQ(agil->Detalle().size(), 1);
  EXPECT_EQ(Linea(0).IdProducto, 2);
  EXPECT_EQ(Linea(0).IdProdCaracteristica, 61);
  // A label's remark ends with a slash, unlike the "Rojo/Grande" a line gets from the modal.
  EXPECT_EQ(Texto("SELECT IdProdCaracteristica || '|' || ObservacionesDetalle FROM IdsPedidosDetalle"),
            QStringLiteral("61|Rojo/Grande/"));
}

// With 4 in stock and checking on, 4 can go and 5 cannot. With checking off or not configured, 5
// are sold and still taken off, because the setting governs the check and not the move.
INSTANTIATE_TEST_SUITE_P(
    Casos, Etiqueta,
    ::testing::Values(
        CasoEtiqueta{
            "ConExistencia", true, "4*TALLA-61", Estado::Agregado, "", false, {QStringLiteral("-4 de 61")}},
        CasoEtiqueta{"SinExistencia",
                     true,
                     "5*TALLA-61",
                     Estado::Rechazado,
                     "El producto no cuenta con existencias suficientes.",
                     true,
                     {}},
        CasoEtiqueta{"SinFilaDeExistencia",
                     true,
                     "TALLA-62",
                     Estado::Rechazado,
                     "El producto no cuenta con existencias suficientes.",
                     true,
                     {}},
        // A missing setting checks nothing either.
        CasoEtiqueta{"SinValidarExistencia",
                     false,
                     "5*TALLA-61",
                     Estado::Agregado,
                     "",
                     false,
                     {QStringLiteral("-5 de 61")}},
        CasoEtiqueta{"SinConfiguracion",
                     std::nullopt,
                     "5*TALLA-61",
                     Estado::Agregado,
                     "",
                     false,
                     {QStringLiteral("-5 de 61")}},
        CasoEtiqueta{"EtiquetaDesconocida",
                     true,
                     "TALLA-99",
                     Estado::Rechazado,
                     "No se encontró el producto",
                     false,
                     {}}),
    [](const ::testing::TestParamInfo<CasoEtiqueta>& info) { return std::string(info.param.nombre); });

// The unit picker of product 3 (base unit box, sold by the piece): the
// base unit, then every conversion from it, by description.
class Unidades : public TiendaAgil {
 protected:
  Unidades() {
    conexion.Ejecutar(
        "INSERT INTO IdsUnidadesMedida (IdUnidadMedida, IdEmpresa, ClaveUnidad, Descripcion) VALUES "
        "(1, 1, 'CJA', 'Caja'), (2, 1, 'PZA', 'Pieza'), (3, 1, 'PAQ', 'Paquete de 6'), (4, 1, 'KG', 'Kilo')");
    // One box is 12 pieces or 2 packs. The third conversion starts from the kilo and not from the
    // box, so it must not bring another unit into product 3's picker.
    conexion.Ejecutar(
        "INSERT INTO IdsConversionesUnidadesMedida (IdConversionUnidadMedida, IdEmpresa, IdUnidadMedida1, "
        "IdUnidadMedida2, FactorConversion) VALUES (1, 1, 1, 2, 12), (2, 1, 1, 3, 2), (3, 1, 4, 2, 5)");
    // The picker reads the conversion rows, while the price uses the catalogue's factor, so the
    // pack has to be known in both.
    catalogo.factores[{QStringLiteral("PAQ"), QStringLiteral("CJA")}] = 2;
  }
};

// Names and keys are parallel lists: position 1 is "Pieza" in one and PZA in the other. The chosen
// position points to the unit the product is sold in, and it can still be changed.
TEST_F(Unidades, ThePickerListsTheBaseUnitAndItsConversionsWithTheSaleUnitChosen) {
  const ResultadoAgil r = Escanear(QStringLiteral("750300"));
  ASSERT_EQ(r.estado, Estado::ElegirUnidad);
  EXPECT_EQ(r.Unidades,
            (QStringList{QStringLiteral("Caja"), QStringLiteral("Pieza"), QStringLiteral("Paquete de 6")}));
  EXPECT_EQ(r.ClavesUnidades,
            (QStringList{QStringLiteral("CJA"), QStringLiteral("PZA"), QStringLiteral("PAQ")}));
  EXPECT_EQ(r.UnidadSeleccionada, 1);
  EXPECT_FALSE(r.UnidadFija);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);

  // Without a sale unit nothing is chosen; an unknown base unit lists nothing.
  catalogo.productos[2].ClaveUnidadVenta.clear();
  EXPECT_EQ(Escanear(QStringLiteral("750300")).UnidadSeleccionada, -1);
  catalogo.productos[2].Unidad = QStringLiteral("LTR");
  // LTR has no row among the units, so there is nothing to convert from.
  EXPECT_TRUE(Escanear(QStringLiteral("750300")).Unidades.isEmpty());
}

// With this right the picker still appears, but the sale unit is already chosen and marked as
// fixed. The entry that follows says what the picker returned.
TEST_F(Unidades, AUserWhoSellsInTheSaleUnitGetsTheChoiceFixedAndSellsInIt) {
  conexion.Ejecutar(
      "INSERT INTO IdsPermisosOperacion (IdUsuario, Nombre, TienePermiso) VALUES "
      "(44, 'Capturar productos con Unidad de Venta', 1)");
  const ResultadoAgil r = Escanear(QStringLiteral("750300"));
  ASSERT_EQ(r.estado, Estado::ElegirUnidad);
  EXPECT_TRUE(r.UnidadFija);
  EXPECT_EQ(r.UnidadSeleccionada, 1);

  // The picker's choice prices the line; shown with nothing chosen, the sale unit.
  EntradaAgil entrada;
  entrada.Texto = QStringLiteral("750300");
  // Tells the sale that the picker was already shown. Without it, an empty unit would bring up the
  // question again instead of falling back on the sale unit.
  entrada.UnidadElegida = true;
  entrada.ClaveUnidad = QStringLiteral("PAQ");
  ASSERT_TRUE(agil->AgregarProducto(entrada).Aceptado());
  entrada.ClaveUnidad.clear();
  ASSERT_TRUE(agil->AgregarProducto(entrada).Aceptado());
  // The units differ, so the entries do not share a line. The box costs 120: a pack is 120 / 2 =
  // 60 and a piece 120 / 12 = 10.
  ASSERT_EQ(agil->Detalle().size(), 2);
  EXPECT_EQ(Linea(0).ClaveUnidad, QStringLiteral("PAQ"));
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitarioOriginal, 60);
  EXPECT_EQ(Linea(1).ClaveUnidad, QStringLiteral("PZA"));
  EXPECT_DOUBLE_EQ(Linea(1).PrecioUnitarioOriginal, 10);
}

}  // namespace

// A quick sale held at one rate and taken up after it moved, then the same
// product scanned again: one price for the product, whatever the sale's and
// the list's currencies.
struct CasoRetomaAgil {
  const char* nombre;
  bool ventaEnDolares;
  bool listaEnDolares;
  double unitario;   // the product's price on the ticket afterwards
  double tasaLista;  // the list's rate that price is worked out at
};

class RetomaAgil : public TiendaAgil, public ::testing::WithParamInterface<CasoRetomaAgil> {
 protected:
  // The store holds what the ticket shows: the line's price and list rate,
  // and the header's total as the sum of its live lines.
  void RevisarGuardado(const CasoRetomaAgil& c) {
    // The queries have no filter, so the sale must be the store's only one and have a single line.
    // The expected price is written in cents, as in 5.71 for 100 / 17.5, hence the tolerance of
    // half a cent.
    EXPECT_NEAR(Real("SELECT PrecioUnitarioOriginal FROM IdsPedidosDetalle"), c.unitario, 0.005);
    EXPECT_DOUBLE_EQ(Real("SELECT ValorTipoCambioPrecio FROM IdsPedidosDetalle"), c.tasaLista);
    EXPECT_DOUBLE_EQ(Real("SELECT Total FROM IdsPedidosDetalle"), Linea(0).Importe);
    EXPECT_DOUBLE_EQ(Real("SELECT ImporteTotal FROM IdsPedidos"), Linea(0).Importe);
    EXPECT_DOUBLE_EQ(agil->Pedido().ImporteTotal, Linea(0).Importe);
  }
};

// Holds a sale made at 17.50, moves the day's rate to 20 and loads it. The price is checked twice,
// once after loading and once after a rescan, because the rescan can join the line only if both
// arrive at the same price.
TEST_P(RetomaAgil, ARescanAfterTheRateMovedIsPricedAsTheLoadedLine) {
  const CasoRetomaAgil& c = GetParam();
  if (c.listaEnDolares) caja.EmpresaExtraActual.MonedaPrecioProducto1 = Dolar();
  if (c.ventaEnDolares)
    ASSERT_EQ(agil->EstablecerCliente(ClienteDolares(), Dolar()).estado, Estado::Modificado);
  else
    ASSERT_EQ(agil->EstablecerCliente(ClientePublico(), Peso()).estado, Estado::Modificado);
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  const int idPedido = agil->Pedido().IdPedido;
  agil->LimpiarVentaAgil();
  // Changed while the sale is off the screen, so it is the load that has to notice the new rate.
  tipos.hoy[QStringLiteral("USD")] = 20;

  ASSERT_EQ(agil->CargarVentaAgil(idPedido).IdRespuesta, 0);
  // The sale keeps its stored rate; a list in another currency is at today's.
  EXPECT_DOUBLE_EQ(agil->TipoCambioCliente(), c.ventaEnDolares ? 17.5 : 1);
  {
    SCOPED_TRACE("retomada");
    ASSERT_EQ(agil->Detalle().size(), 1);
    EXPECT_NEAR(Linea(0).PrecioUnitarioOriginal, c.unitario, 0.005);
    RevisarGuardado(c);
  }
  // Grouped, not added: a second line would mean that the product had two prices on one ticket.
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agrupado);
  ASSERT_EQ(agil->Detalle().size(), 1);
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 2);
  EXPECT_NEAR(Linea(0).PrecioUnitarioOriginal, c.unitario, 0.005);
  EXPECT_NEAR(Real("SELECT PrecioUnitarioOriginal FROM IdsPedidosDetalle"), c.unitario, 0.005);
  // Adds up the live rows in the store, and both the stored header and the one in memory must
  // match that sum.
  double total = 0;
  bd::Sentencia s = conexion.Preparar("SELECT Total FROM IdsPedidosDetalle WHERE Baja = 0");
  while (s.Siguiente()) total += s.RealEn(0);
  EXPECT_DOUBLE_EQ(Real("SELECT ImporteTotal FROM IdsPedidos"), total);
  EXPECT_DOUBLE_EQ(agil->Pedido().ImporteTotal, total);
}

// A peso sale from a dollar list was 1,750 at 17.50 and becomes 2,000 at 20. A dollar sale keeps
// 17.50, so a peso list still gives 100 / 17.50 = 5.71 and a dollar list stays at 100 with the
// sale's rate. A peso list for a peso sale needs no rate and stays at 100.
INSTANTIATE_TEST_SUITE_P(Casos, RetomaAgil,
                         ::testing::Values(CasoRetomaAgil{"PesosListaPesos", false, false, 100, 1},
                                           CasoRetomaAgil{"PesosListaDolares", false, true, 2000, 20},
                                           CasoRetomaAgil{"DolaresListaPesos", true, false, 5.71, 1},
                                           CasoRetomaAgil{"DolaresListaDolares", true, true, 100, 17.5}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Today's rate or the catalogue (a download, on another connection) moved
// between two entries of product 1: the ticket follows before the new line
// is priced, so the product has one price and the two entries share a line.
// The sale keeps its rate, product 2's typed price stays, the store follows.
enum class Cambio { TipoCambio, Catalogo };
// The ways product 1 can enter: a plain scan, a scan followed by the layers modal, or as part of a
// package.
enum class Via { Escaner, Capas, Paquete };
struct CasoDosEntradas {
  const char* nombre;
  bool ventaEnDolares;
  bool listaEnDolares;
  Cambio cambio;
  Via via;
  double unitario;   // product 1's price afterwards, in the sale's currency
  double tasaLista;  // the list's rate it is worked out at
};

class DosEntradasAgil : public TiendaAgil, public ::testing::WithParamInterface<CasoDosEntradas> {
 protected:
  // Product 1 by the way the case says; the layers modal takes one from layer 70.
  ResultadoAgil EntrarProducto1(Via via) {
    if (via == Via::Paquete) return Escanear(QStringLiteral("PAQ-1"));
    const ResultadoAgil r = Escanear(QStringLiteral("750100"));
    // If the modal was expected and something else came back, that answer is returned untouched so
    // the caller's check can report it.
    if (via != Via::Capas || r.estado != Estado::SeleccionarExistencias) return r;
    return agil->AgregarSeleccion(r.Seleccion, {1});
  }
  // A member and not a local, because the helper's second call still works with the stock given to
  // the sale at the start.
  ExistenciasRegistradas existencias;
};

// Enters product 1, types a price of 70 on a line of product 2, changes the rate or the catalogue,
// and enters product 1 again the same way. The existing line must be repriced first, so that the
// second entry finds an equal price and joins it.
TEST_P(DosEntradasAgil, TheSecondEntryFindsTheTicketAtTodaysListAndCatalogue) {
  const CasoDosEntradas& c = GetParam();
  // Needed in each case and not just for layers, since packages are read through the same
  // interface.
  agil->EstablecerExistencias(existencias);
  if (c.via == Via::Capas) catalogo.productos[0].ControlExistencias = 4;  // by layers
  if (c.listaEnDolares) caja.EmpresaExtraActual.MonedaPrecioProducto1 = Dolar();
  ASSERT_EQ(agil->EstablecerCliente(c.ventaEnDolares ? ClienteDolares() : ClientePublico(),
                                    c.ventaEnDolares ? Dolar() : Peso())
                .estado,
            Estado::Modificado);
  ASSERT_TRUE(EntrarProducto1(c.via).Aceptado());
  ASSERT_EQ(Escanear(QStringLiteral("750200")).estado, Estado::Agregado);
  // The scanned product 2 is the last line. In the package case the package has already brought in
  // a product 2, and the loose one still opens its own line, leaving three lines.
  const int tecleada = agil->Detalle().size() - 1;
  ASSERT_TRUE(agil->AceptarValor(ValorAgil::PrecioProducto, QStringLiteral("70"),
                                 Linea(tecleada).IdDetalleLocal, true)
                  .Aceptado());
  // Taken before the change, because the sale must keep this rate whatever the day's becomes.
  const double tasaVenta = agil->TipoCambioCliente();
  const int lineas = agil->Detalle().size();

  if (c.cambio == Cambio::TipoCambio) {
    tipos.hoy[QStringLiteral("USD")] = 20;
  } else {
    catalogo.productos[0].PrecioUnitario = 120;
    // Price and version move together; the higher version is what marks the catalogue as changed.
    ++catalogo.version;
  }
  const ResultadoAgil otra = EntrarProducto1(c.via);
  ASSERT_TRUE(otra.Aceptado()) << otra.Mensaje.toStdString();
  EXPECT_EQ(otra.estado, Estado::Agrupado);
  ASSERT_EQ(agil->Detalle().size(), lineas) << "each entry of product 1 joins its line";

  EXPECT_DOUBLE_EQ(agil->TipoCambioCliente(), tasaVenta);
  EXPECT_DOUBLE_EQ(Real("SELECT ValorTipoCambio FROM IdsPedidos"), tasaVenta);
  EXPECT_DOUBLE_EQ(Linea(tecleada).PrecioUnitarioOriginal, 70);
  // PrecioTecleado marks the line whose price was typed; that mark is how the test finds it, and
  // repricing must pass it by.
  EXPECT_DOUBLE_EQ(Real("SELECT PrecioUnitarioOriginal FROM IdsPedidosDetalle WHERE PrecioTecleado = 1"), 70);
  double total = 0;
  for (const LineaAgil& l : agil->Detalle()) {
    const LineaVenta& linea = l.Linea;
    total += linea.Importe;
    // Other products count towards the total but are not compared with product 1's expected price.
    if (linea.IdProducto != 1) continue;
    SCOPED_TRACE(linea.IdDetalleLocal);
    // The package brings two of product 1 each time, so two entries make 4; the other ways bring
    // one each.
    EXPECT_EQ(linea.Cantidad, c.via == Via::Paquete ? 4 : 2);
    EXPECT_NEAR(linea.PrecioUnitarioOriginal, c.unitario, 0.005);
    EXPECT_DOUBLE_EQ(linea.ValorTipoCambioPrecio, c.tasaLista);
    // Stored with its price, its rate and its total.
    bd::Sentencia s = conexion.Preparar(
        "SELECT Cantidad, PrecioUnitarioOriginal, ValorTipoCambioPrecio, Total FROM IdsPedidosDetalle "
        "WHERE ID = :PID");
    // Looks the row up by the line's own id, so its quantity, price, list rate and total are
    // compared with that very line.
    s.Enlazar("PID", linea.IdDetalleLocal);
    ASSERT_TRUE(s.Siguiente());
    EXPECT_DOUBLE_EQ(s.RealEn(0), linea.Cantidad);
    EXPECT_NEAR(s.RealEn(1), c.unitario, 0.005);
    EXPECT_DOUBLE_EQ(s.RealEn(2), c.tasaLista);
    EXPECT_DOUBLE_EQ(s.RealEn(3), linea.Importe);
  }
  EXPECT_NEAR(agil->Pedido().ImporteTotal, total, 0.005);
  EXPECT_NEAR(Real("SELECT ImporteTotal FROM IdsPedidos"), total, 0.005);
}

// Rate cases keep the price of 100: a dollar list in a peso sale goes to 100 x 20 = 2,000, and the
// others stay where they were. Catalogue cases raise it to 120 at an unchanged 17.50: 120 pesos,
// 120 x 17.50 = 2,100 pesos, 120 / 17.50 = 6.86 dollars, or 120 dollars. The layer and package
// cases repeat two of these results by another way in.
INSTANTIATE_TEST_SUITE_P(
    Casos, DosEntradasAgil,
    ::testing::Values(
        CasoDosEntradas{"TasaPesosListaPesos", false, false, Cambio::TipoCambio, Via::Escaner, 100, 1},
        CasoDosEntradas{"TasaPesosListaDolares", false, true, Cambio::TipoCambio, Via::Escaner, 2000, 20},
        CasoDosEntradas{"TasaDolaresListaPesos", true, false, Cambio::TipoCambio, Via::Escaner, 5.71, 1},
        CasoDosEntradas{"TasaDolaresListaDolares", true, true, Cambio::TipoCambio, Via::Escaner, 100, 17.5},
        CasoDosEntradas{"CatalogoPesosListaPesos", false, false, Cambio::Catalogo, Via::Escaner, 120, 1},
        CasoDosEntradas{"CatalogoPesosListaDolares", false, true, Cambio::Catalogo, Via::Escaner, 2100, 17.5},
        CasoDosEntradas{"CatalogoDolaresListaPesos", true, false, Cambio::Catalogo, Via::Escaner, 6.86, 1},
        CasoDosEntradas{"CatalogoDolaresListaDolares", true, true, Cambio::Catalogo, Via::Escaner, 120, 17.5},
        CasoDosEntradas{"TasaPorCapas", false, true, Cambio::TipoCambio, Via::Capas, 2000, 20},
        CasoDosEntradas{"CatalogoPorCapas", false, false, Cambio::Catalogo, Via::Capas, 120, 1},
        CasoDosEntradas{"TasaPorPaquete", false, true, Cambio::TipoCambio, Via::Paquete, 2000, 20},
        CasoDosEntradas{"CatalogoPorPaquete", false, false, Cambio::Catalogo, Via::Paquete, 120, 1}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The list price would be 100 x 17.50 = 1,750 pesos and 2,000 after the rate moves. The cashier
// typed 1,500, and loading must not replace it with either.
TEST_F(VentaAgil, ATypedPriceKeepsItsValueWhenTheSaleIsTakenUpAfterTheRateMoved) {
  caja.EmpresaExtraActual.MonedaPrecioProducto1 = Dolar();
  ASSERT_EQ(agil->EstablecerCliente(ClientePublico(), Peso()).estado, Estado::Modificado);
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  ASSERT_TRUE(
      agil->AceptarValor(ValorAgil::PrecioProducto, QStringLiteral("1500"), Linea(0).IdDetalleLocal, true)
          .Aceptado());
  const int idPedido = agil->Pedido().IdPedido;
  agil->LimpiarVentaAgil();
  tipos.hoy[QStringLiteral("USD")] = 20;

  ASSERT_EQ(agil->CargarVentaAgil(idPedido).IdRespuesta, 0);
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitarioOriginal, 1500);
  EXPECT_DOUBLE_EQ(Real("SELECT PrecioUnitarioOriginal FROM IdsPedidosDetalle"), 1500);
}

// An edit whose store step fails with the engine's own text: the answer
// speaks to the cashier and the engine's text goes to the exception log;
// a price change made before or after it reaches the next scan, which
// joins product 1's one line at the new price (a dollar sale, a peso list:
// 100 pesos were 5.71 dollars, 120 are 6.86). A failed product entry priced
// the lines at the new catalogue before its store step failed: the lines
// shown kept the old price, so it must not leave that catalogue taken as
// read, or the next scan prices only its own line anew.
enum class Edicion { BajaLinea, PrecioLinea, TipoCambio, Producto };
struct CasoEdicionFallida {
  const char* nombre;
  Edicion edicion;
  bool cambioAntes;  // the price changed before the failed edit
};

// Holds what the cases share: a way to run any of the four edits and get back the cashier's text,
// and the price change that may come before or after it.
class EdicionFallidaAgil : public TiendaAgil, public ::testing::WithParamInterface<CasoEdicionFallida> {
 protected:
  // The answer's text for the cashier; empty when the edit went through.
  QString Editar(Edicion edicion) {
    // Edits go to product 2's line, which must be the second one, so product 1's line can be
    // watched for changes it did not ask for.
    const int producto2 = Linea(1).IdDetalleLocal;
    switch (edicion) {
      case Edicion::BajaLinea: {
        const TRespuesta r = agil->EliminarProductoVentaAgil(producto2);
        return r.IdRespuesta == 0 ? QString() : r.MensajeRespuesta;
      }
      case Edicion::PrecioLinea: {
        const ResultadoAgil r =
            agil->AceptarValor(ValorAgil::PrecioProducto, QStringLiteral("3"), producto2, true);
        return r.Aceptado() ? QString() : r.Mensaje;
      }
      case Edicion::TipoCambio: {
        // A rate other than the sale's 17.50. Were it kept after the failure, 120 pesos would come
        // out as 6.00 in the final scan and not 6.86.
        const TRespuesta r = agil->CambiarTipoCambioCliente(QStringLiteral("20"));
        return r.IdRespuesta == 0 ? QString() : r.MensajeRespuesta;
      }
      case Edicion::Producto: {
        const ResultadoAgil r = Escanear(QStringLiteral("750200"));
        return r.Aceptado() ? QString() : r.Mensaje;
      }
    }
    // The four edits return inside the switch; this gives the function a value on the remaining
    // path.
    return {};
  }
  void CambiarPrecio() {
    // Index 0 is product 1, raised from 100 to 120 pesos; the version goes up with it so the sale
    // can tell that the catalogue changed.
    catalogo.productos[0].PrecioUnitario = 120;
    ++catalogo.version;
  }
};

// Sells both products, makes one edit fail in the store, and then scans product 1 again. Two
// things are checked: who gets to read the engine's text, and whether the failed edit disturbs the
// repricing that follows.
TEST_P(EdicionFallidaAgil, TellsTheCashierInWordsAndTheNextScanFindsTheNewPrice) {
  const CasoEdicionFallida& c = GetParam();
  // Worded like an engine message and raised by the trigger, so the test can look for it in the
  // log and make sure it is absent from the answer.
  const QString motor = QStringLiteral("UNIQUE constraint failed: IdsPedidos.IdCaja");
  conexion.Ejecutar(
      "INSERT INTO IdsTiposCambio (IdTipoCambio, Valor, FechaAplica, IdEmpresa, ClaveMoneda, "
      "IdTipoCambioWeb) VALUES (7, 17.5, '14/12/2026', 1, 'USD', 7)");
  ASSERT_EQ(agil->EstablecerCliente(ClienteDolares(), Dolar()).estado, Estado::Modificado);
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  ASSERT_TRUE(Escanear(QStringLiteral("750200")).Aceptado());
  ASSERT_NEAR(Linea(0).PrecioUnitarioOriginal, 5.71, 0.005);

  // In these cases the edit itself meets the new catalogue and works out new prices, which must be
  // dropped when the store refuses it.
  if (c.cambioAntes) CambiarPrecio();
  // All four edits end by storing the order's total, so one trigger on that column makes any of
  // them fail.
  conexion.Ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE OF ImporteTotal ON IdsPedidos BEGIN "
                                   "SELECT RAISE(ABORT, '%1'); END")
                        .arg(motor)
                        .toUtf8()
                        .constData());
  const QString mensaje = Editar(c.edicion);
  EXPECT_FALSE(mensaje.isEmpty()) << "the edit is refused";
  EXPECT_FALSE(mensaje.contains(QStringLiteral("constraint"))) << mensaje.toStdString();
  // The detail is not lost: it is written to the exception log in the test's own folder, for
  // whoever looks into the failure.
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones)).contains(motor));
  EXPECT_NEAR(Linea(0).PrecioUnitarioOriginal, 5.71, 0.005) << "the lines stay as they were";
  // The trigger has to go, or the scan below would fail on the same column.
  conexion.Ejecutar("DROP TRIGGER falla");

  if (!c.cambioAntes) CambiarPrecio();
  const ResultadoAgil otra = Escanear(QStringLiteral("750100"));
  ASSERT_TRUE(otra.Aceptado()) << otra.Mensaje.toStdString();
  // Joining the line means that it was repriced before the comparison: 120 / 17.50 is 6.86 for
  // both units. Had the failed edit left the catalogue marked as read, the old line would still
  // say 5.71.
  EXPECT_EQ(otra.estado, Estado::Agrupado);
  int lineas = 0;
  for (const LineaAgil& l : agil->Detalle())
    if (l.Linea.IdProducto == 1) {
      ++lineas;
      EXPECT_NEAR(l.Linea.PrecioUnitarioOriginal, 6.86, 0.005);
      EXPECT_EQ(l.Linea.Cantidad, 2);
    }
  EXPECT_EQ(lineas, 1);
  // The store must agree that product 1 has one line, so the two entries are not split there
  // either.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle WHERE IDPRoducto = 1"), 1);
}

// Each edit runs with the price changed before it and after it, since the first order tests what
// the failure leaves behind and the second whether a later change is still noticed.
INSTANTIATE_TEST_SUITE_P(
    Casos, EdicionFallidaAgil,
    ::testing::Values(CasoEdicionFallida{"BajaCambioAntes", Edicion::BajaLinea, true},
                      CasoEdicionFallida{"BajaCambioDespues", Edicion::BajaLinea, false},
                      CasoEdicionFallida{"PrecioCambioAntes", Edicion::PrecioLinea, true},
                      CasoEdicionFallida{"PrecioCambioDespues", Edicion::PrecioLinea, false},
                      CasoEdicionFallida{"TipoCambioCambioAntes", Edicion::TipoCambio, true},
                      CasoEdicionFallida{"TipoCambioCambioDespues", Edicion::TipoCambio, false},
                      CasoEdicionFallida{"ProductoCambioAntes", Edicion::Producto, true},
                      CasoEdicionFallida{"ProductoCambioDespues", Edicion::Producto, false}),
    [](const auto& info) { return std::string(info.param.nombre); });
