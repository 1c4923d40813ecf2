/*
 * Exercises the grid of a return in progress: rows appended as items are accepted, then edited or
 * deleted, with totals summed from the rows. An edit is prepared locally into a request or an
 * error text; sending it checks the quantity, deletes the recorded line and adds a new one, and
 * the result brings a fresh list of rows that the caller must adopt. When a write fails midway,
 * the rows are rebuilt from what the back office holds, if it can be read. The last tests mix
 * these steps over several parts and sales, and check that a line ends at the amount it was
 * charged.
 */
#include <QMap>

#include "DevolucionEnCurso.h"
#include "core/formats/Mascaras.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;

// Gives every column of a row as text, so the tests can pick columns by index. Those used most are
// 2 quantity, 3 price, 4 discount, 6 amount with tax, 10 IVA, 11 id of the recorded line and 16 id
// of the sale line.
QStringList Celdas(const RenglonDevolucion& r, const ContextoDevolucion& c) {
  QStringList celdas;
  for (int i = 0; i < kColumnasRenglonDevolucion; ++i) celdas << TextoCeldaRenglon(r, i, c);
  return celdas;
}

using RenglonesDevolucionTest = DevolucionEnCurso;

TEST_F(RenglonesDevolucionTest, EachAcceptedItemAppendsItsRowAndTheTotalsAreSummedFromTheRows) {
  const auto concha = Agregar(QStringLiteral("PAN-CONCHA"), 2);
  ASSERT_TRUE(concha);
  const QStringList celdas = Celdas(*concha, t.contexto);
  // 2 × 10.00 less 10 % is 18.00. The product carries no tax, so the amounts in columns 5 and 6
  // are equal.
  EXPECT_EQ(celdas.mid(0, 7),
            QStringList({"PAN-CONCHA", "Concha 100% vainilla", "2.00", "$10.00", "10", "$18.00", "$18.00"}));
  EXPECT_EQ(celdas.mid(8, 9), QStringList({"104", "0", "0", QString::number(concha->IdDetalleDevolucion), "1",
                                           "2.00", "$10.00", "10", "6001"}));
  EXPECT_GT(concha->IdDetalleDevolucion, 0);
  TotalesDevolucion totales = SumarRenglones(renglones, t.contexto);
  EXPECT_DOUBLE_EQ(totales.Subtotal, 18);
  EXPECT_DOUBLE_EQ(totales.Total, 18);
  EXPECT_DOUBLE_EQ(totales.Unidades, 2);
  EXPECT_EQ(totales.ImporteLetra, "DIECIOCHO PESOS 00/100 MXN");

  // A taxed item adds row 1 with its IVA in its own column.
  const auto jabon = Agregar(QStringLiteral("JABON-150"), 1);
  ASSERT_TRUE(jabon);
  ASSERT_EQ(renglones.size(), 2);
  // mid(2, 9) covers columns 2 to 10. IVA is 21.00 × 0.16 = 3.36, which makes 24.36 with tax and
  // stands by itself in column 10.
  EXPECT_EQ(Celdas(renglones[1], t.contexto).mid(2, 9),
            QStringList({"1.00", "$21.00", "0", "$21.00", "$24.36", "", "103", "0", "3.36"}));
  totales = SumarRenglones(renglones, t.contexto);
  // Both rows are summed again: 18.00 + 21.00 = 39.00, plus 3.36 of IVA is 42.36, and 2 + 1 units
  // make 3.
  EXPECT_DOUBLE_EQ(totales.Subtotal, 39);
  EXPECT_DOUBLE_EQ(totales.Iva, 3.36);
  EXPECT_DOUBLE_EQ(totales.Total, 42.36);
  EXPECT_DOUBLE_EQ(totales.Unidades, 3);
  EXPECT_EQ(servidor.Anomalias(), QStringList());
}

TEST_F(RenglonesDevolucionTest, BothEntriesGiveTheSameRowForOneItem) {
  const auto manual = Agregar(QStringLiteral("PAN-CONCHA"), 1);
  const auto codigo = Agregar(QStringLiteral("PAN-CONCHA"), 1, EntradaDevolucion::Codigo);
  ASSERT_TRUE(manual && codigo);
  QStringList a = Celdas(*manual, t.contexto), b = Celdas(*codigo, t.contexto);
  // Column 11 is the id the back office gave to the line. Two items are two lines there, so it
  // must differ, and it is taken out before the rest is compared.
  EXPECT_NE(a[11], b[11]);
  a.removeAt(11);
  b.removeAt(11);
  EXPECT_EQ(a, b);
}

// Three rows; the second (JABON-150, taxed) is the one edited.
class EdicionRenglonTest : public DevolucionEnCurso {
 public:
  // The base SetUp comes first, since it prepares the sale and the return that Agregar needs. The
  // rows come to 9.00, 24.36 and 18.00. Limpiar() at the end drops the requests of this
  // preparation, so a test sees only those of its own edit.
  void SetUp() override {
    DevolucionEnCurso::SetUp();
    ASSERT_TRUE(Agregar(QStringLiteral("PAN-CONCHA"), 1));
    ASSERT_TRUE(Agregar(QStringLiteral("JABON-150"), 1));
    ASSERT_TRUE(Agregar(QStringLiteral("PAN-CONCHA"), 2));
    servidor.Limpiar();
  }

  // Prepares an edit of row 1 from the text typed in a column. It gives a request to send or the
  // message to show, and it works on the renglones member, so a test that makes several edits must
  // store the new rows there first.
  std::variant<SolicitudEdicionDevolucion, QString> Preparar(int columna, const QString& texto) {
    return PrepararEdicionDevolucion(t.conexion, t.contexto, estado, renglones, 1, {columna, texto},
                                     AhoraDevolucion());
  }
};

TEST_F(EdicionRenglonTest, AnEditDeletesTheTaxesAndTheLineWithItsRecordedQuantityThenRecordsTheNewValues) {
  const int anterior = renglones[1].IdDetalleDevolucion;
  auto preparada = Preparar(2, QStringLiteral("2"));
  ASSERT_TRUE(std::holds_alternative<SolicitudEdicionDevolucion>(preparada));
  const ResultadoRenglones r =
      EditarRenglonDevolucion(puerto, std::get<SolicitudEdicionDevolucion>(preparada));

  ASSERT_TRUE(r.Aceptado) << r.Mensaje.toStdString();
  // The count comes first, so a refused quantity leaves the recorded line untouched. The taxes are
  // read and deleted before the line they belong to, and the new line is added last.
  EXPECT_EQ(Operaciones(),
            QStringList({"ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido",
                         "ObtenerDetalleDevolucionImpuestos", "EliminarDetalleDevolucionImpuesto",
                         "EliminarDetalleDevolucion", "AgregarDetalleDevolucionRetornaIdDetalleDevolucion"}));
  EXPECT_EQ(Parametro("EliminarDetalleDevolucion", "idDetalleDevolucion"), QString::number(anterior));
  // The delete carries the quantity on record, 1, and not the 2 just typed, which goes with the
  // new line alone.
  EXPECT_EQ(Parametro("EliminarDetalleDevolucion", "cantidad"), "1");
  const QString agregar = QStringLiteral("AgregarDetalleDevolucionRetornaIdDetalleDevolucion");
  EXPECT_EQ(Parametro(agregar, "cantidad"), "2");
  EXPECT_EQ(Parametro(agregar, "precioUnitario"), "21");
  // 2 × 21.00 = 42.00, with IVA of 6.72 it is 48.72. Remarks, reason and sale line are carried
  // over from the old row, because the edit replaces the whole line.
  EXPECT_EQ(Parametro(agregar, "subTotal"), "42");
  EXPECT_EQ(Parametro(agregar, "importeImpuestos"), "6.72");
  EXPECT_EQ(Parametro(agregar, "importe"), "48.72");
  EXPECT_EQ(Parametro(agregar, "observaciones"), "Roto");
  EXPECT_EQ(Parametro(agregar, "IdRazonDevolucion"), "2");
  EXPECT_EQ(Parametro(agregar, "IdDetallePedido"), "6002");

  ASSERT_EQ(r.Renglones.size(), 3);
  // The edited row keeps its place in the grid but takes the id of the new line. Code that held
  // the old id has to drop it.
  EXPECT_EQ(r.Renglones[1].IdDetalleDevolucion, r.IdDetalleDevolucion);
  EXPECT_NE(r.IdDetalleDevolucion, anterior);
  EXPECT_EQ(TextoCeldaRenglon(r.Renglones[1], 6, t.contexto), "$48.72");
  EXPECT_EQ(r.Renglones[0].IdDetalleDevolucion, renglones[0].IdDetalleDevolucion);
  EXPECT_EQ(r.Renglones[2].IdDetalleDevolucion, renglones[2].IdDetalleDevolucion);
  // The back office appends the new line after the others, so its order is first, third, edited,
  // unlike the order of the grid.
  EXPECT_EQ(LineasEnBackoffice(), QList<int>({renglones[0].IdDetalleDevolucion,
                                              renglones[2].IdDetalleDevolucion, r.IdDetalleDevolucion}));
  EXPECT_EQ(servidor.Anomalias(), QStringList());
}

// The price typed is the one recorded; a later discount edit keeps it. A
// price above the sale's is never credited more than the soap charged:
// 21.00 and its IVA 3.36.
TEST_F(EdicionRenglonTest, AnEditedPriceAndDiscountAreRecordedAsTyped) {
  struct Caso {
    int columna;
    const char* texto;
    const char* precio;
    const char* descuento;
    const char* subtotal;
    const char* importe;
  };
  // The cases build on each other. 15.00 with IVA is 17.40; then 50 % off that price gives 7.50
  // and 8.70; then 1,500.00 at 50 % would be 750.00, so the credit stops at the 21.00 and 24.36
  // that were charged. The price and the discount are still sent as typed. The currency sign and
  // the thousands comma are accepted in the text.
  for (const Caso& c : {Caso{3, "$15.00", "15", "0", "15", "17.4"}, Caso{4, "50", "15", "50", "7.5", "8.7"},
                        Caso{3, "$1,500.00", "1500", "50", "21", "24.36"}}) {
    SCOPED_TRACE(c.texto);
    servidor.Limpiar();
    auto preparada = Preparar(c.columna, QString::fromUtf8(c.texto));
    ASSERT_TRUE(std::holds_alternative<SolicitudEdicionDevolucion>(preparada));
    const ResultadoRenglones r =
        EditarRenglonDevolucion(puerto, std::get<SolicitudEdicionDevolucion>(preparada));
    ASSERT_TRUE(r.Aceptado) << r.Mensaje.toStdString();
    const QString agregar = QStringLiteral("AgregarDetalleDevolucionRetornaIdDetalleDevolucion");
    EXPECT_EQ(Parametro(agregar, "precioUnitario"), c.precio);
    EXPECT_EQ(Parametro(agregar, "porcDescuento"), c.descuento);
    EXPECT_EQ(Parametro(agregar, "subTotal"), c.subtotal);
    EXPECT_EQ(Parametro(agregar, "importe"), c.importe);
    // The rows of the result replace the old ones, otherwise the next case would edit a line that
    // has already been deleted.
    renglones = r.Renglones;
  }
  EXPECT_EQ(servidor.Anomalias(), QStringList());
}

TEST_F(EdicionRenglonTest, BadValuesAreRefusedBeforeAnythingIsSent) {
  struct Caso {
    int columna;
    const char* texto;
    const char* mensaje;
  };
  // The quantity must be at least 1, the price above 0 and the discount from 0 to 100. Text that
  // is no number, and a discount with decimals such as 12.5, get the message about invalid values
  // instead of the one about the range.
  for (const Caso& c :
       {Caso{2, "0.5", "Indique una Cantidad de Producto Válida"},
        Caso{4, "101", "Indique una Porcentaje Válido"}, Caso{4, "-1", "Indique una Porcentaje Válido"},
        Caso{2, "abc", "Ingrese únicamente valores válidos"},
        Caso{4, "12.5", "Ingrese únicamente valores válidos"},
        Caso{3, "0", "Indique una Precio Producto Válido"}}) {
    SCOPED_TRACE(c.texto);
    const auto preparada = Preparar(c.columna, QString::fromUtf8(c.texto));
    ASSERT_TRUE(std::holds_alternative<QString>(preparada));
    EXPECT_EQ(std::get<QString>(preparada), QString::fromUtf8(c.mensaje));
  }
  // An empty list of operations shows that the recorded line is intact; a refusal at this point
  // needs no rebuilding of the rows.
  EXPECT_EQ(Operaciones(), QStringList());
}

TEST_F(EdicionRenglonTest, AQuantityAboveWhatCanBeReturnedIsRefusedByTheBackOfficeCount) {
  // 3 sold, 1 held by this line: 3 may be returned, not 4; another
  // return's 1 leaves room for 2.
  struct Caso {
    const char* cantidad;
    double otraDevolucion;
    const char* mensaje;
  };
  for (const Caso& c :
       {Caso{"4", 0, "La cantidad a devolver no puede ser mayor que la cantidad registrada en sistema"},
        Caso{"3", 1, "Solo puede devolver 2 más"}}) {
    SCOPED_TRACE(c.cantidad);
    if (c.otraDevolucion > 0) {
      // Adds another row of the same product, so the back office now counts 2. The edited row's
      // own unit is not held against it, which leaves 1 taken elsewhere and 3 - 1 = 2 for the row.
      ASSERT_TRUE(Agregar(QStringLiteral("JABON-150"), c.otraDevolucion));
    }
    // Comes after the extra item, so its requests do not show in the operations checked below.
    servidor.Limpiar();
    auto preparada = Preparar(2, QString::fromUtf8(c.cantidad));
    // The preparation lets 4 through, because the limit depends on the back office's count. That
    // is asked for when the edit is sent.
    ASSERT_TRUE(std::holds_alternative<SolicitudEdicionDevolucion>(preparada));
    const ResultadoRenglones r =
        EditarRenglonDevolucion(puerto, std::get<SolicitudEdicionDevolucion>(preparada));
    EXPECT_FALSE(r.Aceptado);
    EXPECT_EQ(r.Mensaje, QString::fromUtf8(c.mensaje));
    // Only the count was asked for: the refusal comes before the delete, so the line and its taxes
    // stay recorded.
    EXPECT_EQ(Operaciones(), QStringList({"ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido"}));
  }
}

// Another sale of the customer chosen while the return is open: an edit is
// valued, checked and recorded on the row's own sale line, also for a
// product that the other sale lacks.
TEST_F(EdicionRenglonTest, AnEditStaysOnTheRowsOwnSaleLineAfterAnotherSaleIsChosen) {
  const int otra = t.Venta(7002, "V2", "09/03/2026 13:00:00", 1);
  t.Linea(otra, 104, 1, 10, 6101);
  servidor.Vendido(6101, 1);
  ElegirVentaDevolucion(t.conexion, t.contexto, estado, LeerVentaDevolucion(t.conexion, otra).value());
  ASSERT_EQ(estado.IdVentaDevolucion, otra);
  struct Caso {
    int indice;
    const char* cantidad;
    const char* lineaVenta;
  };
  for (const Caso& c : {Caso{2, "3", "6001"}, Caso{1, "2", "6002"}}) {
    SCOPED_TRACE(c.lineaVenta);
    servidor.Limpiar();
    auto preparada = PrepararEdicionDevolucion(t.conexion, t.contexto, estado, renglones, c.indice,
                                               {2, QString::fromLatin1(c.cantidad)}, AhoraDevolucion());
    ASSERT_TRUE(std::holds_alternative<SolicitudEdicionDevolucion>(preparada))
        << std::get<QString>(preparada).toStdString();
    const ResultadoRenglones r =
        EditarRenglonDevolucion(puerto, std::get<SolicitudEdicionDevolucion>(preparada));
    ASSERT_TRUE(r.Aceptado) << r.Mensaje.toStdString();
    // The quantity query must name the row's own sale line as well, or the limit would be taken
    // from another line than the one the edit is recorded on.
    EXPECT_EQ(Parametro("ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido", "IdDetallePedido"),
              c.lineaVenta);
    EXPECT_EQ(Parametro("AgregarDetalleDevolucionRetornaIdDetalleDevolucion", "IdDetallePedido"),
              c.lineaVenta);
    EXPECT_EQ(r.Renglones[c.indice].IdDetallePedido, QString::fromLatin1(c.lineaVenta).toInt());
    renglones = r.Renglones;
  }
  EXPECT_EQ(servidor.Anomalias(), QStringList());
}

TEST_F(EdicionRenglonTest, ARefusedAddAfterTheDeleteShowsItsMessageAndRebuildsTheRowsFromTheBackOffice) {
  const int anterior = renglones[1].IdDetalleDevolucion;
  // The add is the last step of the edit, so the old line is already gone when the refusal
  // arrives. Keeping the old rows would show a line that the back office no longer has.
  servidor.Programar("AgregarDetalleDevolucionRetornaIdDetalleDevolucion",
                     {Guion::Modo::EstadoDistinto, 4, QStringLiteral("Producto bloqueado")});
  auto preparada = Preparar(2, QStringLiteral("2"));
  ASSERT_TRUE(std::holds_alternative<SolicitudEdicionDevolucion>(preparada));
  const ResultadoRenglones r =
      EditarRenglonDevolucion(puerto, std::get<SolicitudEdicionDevolucion>(preparada));

  EXPECT_FALSE(r.Aceptado);
  EXPECT_EQ(r.Mensaje, "Producto bloqueado");
  EXPECT_TRUE(r.Reconstruido);
  QList<int> ids;
  for (const auto& renglon : r.Renglones) ids << renglon.IdDetalleDevolucion;
  EXPECT_FALSE(ids.contains(anterior));
  EXPECT_EQ(ids, LineasEnBackoffice());
  // The soap's 24.36 is no longer in the total, because its old line was deleted and the new one
  // was not recorded.
  EXPECT_DOUBLE_EQ(SumarRenglones(r.Renglones, t.contexto).Total, 27);  // 9.00 + 18.00
}

TEST_F(EdicionRenglonTest, ALostAddAnswerRebuildsTheRowsWithTheLineTheBackOfficeKept) {
  servidor.Programar("AgregarDetalleDevolucionRetornaIdDetalleDevolucion", {Guion::Modo::PierdeRespuesta});
  auto preparada = Preparar(2, QStringLiteral("2"));
  ASSERT_TRUE(std::holds_alternative<SolicitudEdicionDevolucion>(preparada));
  const ResultadoRenglones r =
      EditarRenglonDevolucion(puerto, std::get<SolicitudEdicionDevolucion>(preparada));

  // The edit is reported as not accepted although the back office kept the line, because no answer
  // confirmed it. The rows read back are what shows the real state.
  EXPECT_FALSE(r.Aceptado);
  EXPECT_FALSE(r.Mensaje.isEmpty());
  ASSERT_EQ(r.Renglones.size(), 3);
  // The kept line keeps the row's sale line, reason and IVA.
  const RenglonDevolucion& jabon = r.Renglones[2];
  EXPECT_EQ(jabon.Codigo, "JABON-150");
  EXPECT_DOUBLE_EQ(jabon.Cantidad, 2);
  // 2 × 21.00 × 0.16 = 6.72, the IVA for the new quantity and not the 3.36 of the old row.
  EXPECT_DOUBLE_EQ(jabon.Iva, 6.72);
  EXPECT_EQ(jabon.IdDetalleVenta, renglones[1].IdDetalleVenta);
  EXPECT_EQ(jabon.IdRazon, 2);
  EXPECT_EQ(servidor.Anomalias(), QStringList());

  // Lost again, and the read-back too: the deleted line's row leaves.
  const int borrada = jabon.IdDetalleDevolucion;
  servidor.Programar("ObtenerDetalleDevolucion", {Guion::Modo::PierdeRespuesta, 1, {}, 0, 1});
  // Starts from the rebuilt rows, where the soap is at index 2. The script for the add is not set
  // a second time, and there is no Limpiar() between the two edits.
  preparada = PrepararEdicionDevolucion(t.conexion, t.contexto, estado, r.Renglones, 2,
                                        {2, QStringLiteral("3")}, AhoraDevolucion());
  ASSERT_TRUE(std::holds_alternative<SolicitudEdicionDevolucion>(preparada));
  const ResultadoRenglones sinLectura =
      EditarRenglonDevolucion(puerto, std::get<SolicitudEdicionDevolucion>(preparada));
  EXPECT_FALSE(sinLectura.Aceptado);
  // With no read-back the rows are not rebuilt. The delete had been confirmed, so that row can be
  // taken out with certainty, while the new line is left out because its fate is unknown; the
  // message tells the user that the table is out of date.
  EXPECT_FALSE(sinLectura.Reconstruido);
  EXPECT_TRUE(sinLectura.Mensaje.contains(u"No se pudo actualizar la tabla de la devolución"))
      << sinLectura.Mensaje.toStdString();
  QList<int> ids;
  for (const auto& renglon : sinLectura.Renglones) ids << renglon.IdDetalleDevolucion;
  EXPECT_FALSE(ids.contains(borrada));
  EXPECT_EQ(ids, QList<int>({renglones[0].IdDetalleDevolucion, renglones[2].IdDetalleDevolucion}));
  EXPECT_FALSE(LineasEnBackoffice().contains(borrada));
  EXPECT_DOUBLE_EQ(SumarRenglones(sinLectura.Renglones, t.contexto).Total, 27);  // 9.00 + 18.00
}

TEST_F(EdicionRenglonTest, DeletingRemovesTheLineOnTheBackOfficeThenItsRow) {
  const RenglonDevolucion jabon = renglones[1];
  ResultadoRenglones r = EliminarRenglonDevolucion(puerto, estado.IdDevolucionActual, renglones, 1);
  ASSERT_TRUE(r.Aceptado) << r.Mensaje.toStdString();
  // The taxes of the line go before the line itself, as in an edit, but no quantity is asked for:
  // a delete can only lower what has been returned.
  EXPECT_EQ(Operaciones(), QStringList({"ObtenerDetalleDevolucionImpuestos",
                                        "EliminarDetalleDevolucionImpuesto", "EliminarDetalleDevolucion"}));
  EXPECT_EQ(Parametro("EliminarDetalleDevolucion", "cantidad"), "1");
  EXPECT_EQ(Parametro("EliminarDetalleDevolucion", "idProducto"), "103");
  EXPECT_EQ(r.Renglones.size(), 2);

  // Down to the last row: nothing left to sum or to say in words.
  r = EliminarRenglonDevolucion(puerto, estado.IdDevolucionActual, r.Renglones, 0);
  r = EliminarRenglonDevolucion(puerto, estado.IdDevolucionActual, r.Renglones, 0);
  ASSERT_TRUE(r.Aceptado) << r.Mensaje.toStdString();
  EXPECT_TRUE(r.Renglones.isEmpty());
  const TotalesDevolucion totales = SumarRenglones(r.Renglones, t.contexto);
  EXPECT_DOUBLE_EQ(totales.Total, 0);
  EXPECT_DOUBLE_EQ(totales.Unidades, 0);
  // With no rows the amount in words is an empty text and not a zero written out.
  EXPECT_EQ(totales.ImporteLetra, "");
  EXPECT_EQ(LineasEnBackoffice(), QList<int>());
  EXPECT_EQ(servidor.Anomalias(), QStringList());
}

TEST_F(EdicionRenglonTest, ARefusedDeleteShowsTheBackOfficeMessageAndKeepsTheRow) {
  servidor.Programar("EliminarDetalleDevolucion",
                     {Guion::Modo::EstadoDistinto, 2, QStringLiteral("La devolución está cerrada")});
  // The member renglones is left as it was, since the function returns its own list. The second
  // half of the test can therefore use the same three rows.
  const ResultadoRenglones r = EliminarRenglonDevolucion(puerto, estado.IdDevolucionActual, renglones, 2);
  EXPECT_FALSE(r.Aceptado);
  EXPECT_EQ(r.Mensaje, "La devolución está cerrada");
  ASSERT_EQ(r.Renglones.size(), 3);
  EXPECT_EQ(r.Renglones[2].IdDetalleDevolucion, renglones[2].IdDetalleDevolucion);

  // A delete whose answer was lost, with no read-back: its outcome is
  // unknown, so the rows stay and the message says the grid is stale.
  servidor.Programar("EliminarDetalleDevolucion", {Guion::Modo::PierdeRespuesta});
  servidor.Programar("ObtenerDetalleDevolucion", {Guion::Modo::PierdeRespuesta, 1, {}, 0, 1});
  const ResultadoRenglones perdida =
      EliminarRenglonDevolucion(puerto, estado.IdDevolucionActual, renglones, 2);
  EXPECT_FALSE(perdida.Aceptado);
  // Here it is the delete whose outcome is unknown, so the row stays. In the lost edit above the
  // delete was confirmed and its row left; a row goes only when its deletion is certain or the
  // rows are read back.
  EXPECT_FALSE(perdida.Reconstruido);
  EXPECT_TRUE(perdida.Mensaje.contains(u"No se pudo actualizar la tabla de la devolución"))
      << perdida.Mensaje.toStdString();
  ASSERT_EQ(perdida.Renglones.size(), 3);
  EXPECT_EQ(perdida.Renglones[2].IdDetalleDevolucion, renglones[2].IdDetalleDevolucion);
}

// Ten colas at 2.22 with IVA 16 %, charged 25.75 (by the rule 2.58, 5.15,
// 7.73 ...), returned in parts with rows deleted or edited between them:
// the line ends at its charge, unless a row took a price typed lower, which
// no later part makes up.
TEST_F(RenglonesDevolucionTest, RowsDeletedOrEditedBetweenPartsLeaveTheLineAtItsCharge) {
  // 10 × 2.22 = 22.20, with IVA of 3.55 it is 25.75. One unit would be 2.575, which rounds to
  // 2.58, so ten single units would come to 25.80. The parts have to take account of what earlier
  // ones credited.
  const int cola = t.Linea(venta, 101, 10, 2.22, 6003);
  t.Cobrada(cola, 22.2, 25.75);
  t.ImpuestoLinea(cola, QStringLiteral("IVA"), QStringLiteral("Tasa"), 0.16, 3.55);
  servidor.Vendido(6003, 10, 25.75);
  enum class Paso { Agregar, Eliminar, Cantidad, Precio };
  struct Accion {
    Paso paso;
    // Stays 0 for a delete, which needs no value.
    double valor = 0;  // the quantity added or typed, or the price typed
  };
  // Half price with IVA is 1.11 × 1.16 = 1.29, and the other nine give 25.75 - 2.58 = 23.17, in
  // all 24.46. With the quantity edited to 2 the row is 2.22 × 1.16 = 2.58, the other eight give
  // 25.75 - 5.15 = 20.60, in all 23.18. The lowered price survives the edit of the quantity.
  const struct {
    const char* caso;
    QList<Accion> acciones;  // edits and deletes are on the first row
    double total;
  } casos[] = {
      // clang-format off
      {"1 + 1, the first deleted, then 9", {{Paso::Agregar, 1}, {Paso::Agregar, 1}, {Paso::Eliminar}, {Paso::Agregar, 9}}, 25.75},
      {"1 + 1, the first edited to 2, then 7", {{Paso::Agregar, 1}, {Paso::Agregar, 1}, {Paso::Cantidad, 2}, {Paso::Agregar, 7}}, 25.75},
      {"1 priced at half, then 9", {{Paso::Agregar, 1}, {Paso::Precio, 1.11}, {Paso::Agregar, 9}}, 24.46},
      {"1 priced at half, its quantity edited to 2, then 8", {{Paso::Agregar, 1}, {Paso::Precio, 1.11}, {Paso::Cantidad, 2}, {Paso::Agregar, 8}}, 23.18},
      // clang-format on
  };
  int folio = 40;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Each case in a return of its own.
    estado.IdDevolucionActual = 0;
    estado.IdsDetalleRegistrados.clear();
    // The folio moves on for each case, 41, 42 and so on, because the fake reports a repeated
    // series and folio as an anomaly and the count at the end would be wrong.
    ActualizarFolioDevolucion(t.conexion, t.contexto.Usuario, ++folio);
    renglones.clear();
    for (const Accion& a : c.acciones) {
      if (a.paso == Paso::Agregar) {
        ASSERT_TRUE(Agregar(QStringLiteral("7501055300075"), a.valor));
        continue;
      }
      ResultadoRenglones r;
      if (a.paso == Paso::Eliminar) {
        r = EliminarRenglonDevolucion(puerto, estado.IdDevolucionActual, renglones, 0);
      } else {
        const QString texto = QString::number(a.valor);
        auto preparada =
            PrepararEdicionDevolucion(t.conexion, t.contexto, estado, renglones, 0,
                                      {a.paso == Paso::Cantidad ? 2 : 3, texto}, AhoraDevolucion());
        ASSERT_TRUE(std::holds_alternative<SolicitudEdicionDevolucion>(preparada));
        r = EditarRenglonDevolucion(puerto, std::get<SolicitudEdicionDevolucion>(preparada));
      }
      ASSERT_TRUE(r.Aceptado) << r.Mensaje.toStdString();
      // Adopts the new rows before the next step. The following action works on row 0 of this
      // list, and an edit has given that row a new line id.
      renglones = r.Renglones;
    }
    double total = 0, unidades = 0;
    for (const auto& r : renglones) {
      total += r.Importe();
      unidades += r.Cantidad;
    }
    EXPECT_DOUBLE_EQ(unidades, 10);
    // The sum of doubles is rounded with the number mask before the comparison, so binary
    // remainders of the addition do not matter.
    EXPECT_DOUBLE_EQ(RedondearConMascara(total, t.contexto.FormatoNumero), c.total);
    // Cancelled: the next case returns the same ten.
    ASSERT_TRUE(puerto.ActualizarEstatusDevolucion(estado.IdDevolucionActual, 3).has_value());
  }
  // Only the lowered lines end short of the charge.
  const QStringList anomalias = servidor.Anomalias();
  // The two anomalies belong to the two cases with a lowered price, where ten of ten units are
  // back but less than 25.75 was credited. The fake cannot know that the user typed that price.
  EXPECT_EQ(anomalias.size(), 2) << anomalias.join(u'\n').toStdString();
  for (const QString& a : anomalias)
    EXPECT_TRUE(a.contains(QStringLiteral("cobrados por 10 de 10"))) << a.toStdString();
}

// The dollar sale's lines (TiendaDevolucion::VentaEnDolares) and the peso
// sale's in one return, a row deleted and one edited between parts: each
// line ends at what it was paid, the dollar sale at its 118.16 pesos.
TEST_F(RenglonesDevolucionTest, ADollarSaleMixedWithAPesoSaleEndsAtWhatEachLineWasPaid) {
  const int dolares = t.VentaEnDolares(7003, "V3", 6201);
  // The charges in pesos are 50.79 for three colas, 56.26 for two soaps and 11.11 for one concha,
  // together 118.16. The products are also in the peso sale or, like the cola, only here, so rows
  // have to be told apart by sale line and not by product.
  servidor.Vendido(6201, 3, 50.79);
  servidor.Vendido(6202, 2, 56.26);
  servidor.Vendido(6203, 1, 11.11);
  // Changes the chosen sale without closing the return, so the items that follow are valued on the
  // new sale and join the same grid.
  const auto elegir = [this](int idVenta) {
    ElegirVentaDevolucion(t.conexion, t.contexto, estado, LeerVentaDevolucion(t.conexion, idVenta).value());
  };
  const QString cola = QStringLiteral("7501055300075"), jabon = QStringLiteral("JABON-150"),
                concha = QStringLiteral("PAN-CONCHA");
  elegir(dolares);
  ASSERT_TRUE(Agregar(cola, 1));
  ASSERT_TRUE(Agregar(jabon, 1));
  elegir(venta);
  ASSERT_TRUE(Agregar(concha, 2));
  elegir(dolares);
  ASSERT_TRUE(Agregar(cola, 1, EntradaDevolucion::Codigo));
  // Deletes the first cola while a second one is recorded, so the later part of 2 has to bring the
  // line to 3 units and to 50.79 in spite of the gap.
  ResultadoRenglones r = EliminarRenglonDevolucion(puerto, estado.IdDevolucionActual, renglones, 0);
  ASSERT_TRUE(r.Aceptado) << r.Mensaje.toStdString();
  renglones = r.Renglones;
  // The soap, now the first row, edited to both units.
  auto preparada = PrepararEdicionDevolucion(t.conexion, t.contexto, estado, renglones, 0,
                                             {2, QStringLiteral("2")}, AhoraDevolucion());
  ASSERT_TRUE(std::holds_alternative<SolicitudEdicionDevolucion>(preparada));
  // The soap row was added before the peso sale was chosen and back again; the edit must still use
  // its dollar sale line and end at 56.26 for both units.
  r = EditarRenglonDevolucion(puerto, std::get<SolicitudEdicionDevolucion>(preparada));
  ASSERT_TRUE(r.Aceptado) << r.Mensaje.toStdString();
  renglones = r.Renglones;
  ASSERT_TRUE(Agregar(cola, 2));
  ASSERT_TRUE(Agregar(concha, 1));
  elegir(venta);
  ASSERT_TRUE(Agregar(concha, 3));
  ASSERT_TRUE(Agregar(jabon, 3));

  QMap<int, double> porLinea;
  // A missing key starts at 0. The sum is rounded after each row, because the maps below are
  // compared with exact doubles.
  for (const RenglonDevolucion& renglon : renglones)
    porLinea[renglon.IdDetallePedido] =
        RedondearConMascara(porLinea[renglon.IdDetallePedido] + renglon.Importe(), t.contexto.FormatoNumero);
  // The peso lines end at 5 × 9.00 = 45.00 for the conchas, in parts of 2 and 3, and 3 × 24.36 =
  // 73.08 for the soaps.
  EXPECT_EQ(porLinea,
            (QMap<int, double>{{6201, 50.79}, {6202, 56.26}, {6203, 11.11}, {6001, 45}, {6002, 73.08}}));
  EXPECT_DOUBLE_EQ(
      RedondearConMascara(porLinea[6201] + porLinea[6202] + porLinea[6203], t.contexto.FormatoNumero),
      118.16);
  EXPECT_EQ(servidor.Anomalias(), QStringList());
}

}  // namespace
}  // namespace zarvo::pruebas
