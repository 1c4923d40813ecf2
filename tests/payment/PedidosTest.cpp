// The order writers the parking and the payment share: lines stored once,
// a failing line reported without losing the others, statuses and folios.

#include <gtest/gtest.h>

#include <QUuid>

#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/FoliosVenta.h"
#include "payment/LNPedidos.h"
#include "payment/LNPedidosDetalle.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;

namespace {

// Every test gets a new database file with its tables created and no orders in it, so the tests
// can count whole tables without filtering out earlier rows.
class Pedidos : public ::testing::Test {
 protected:
  Pedidos() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("p.s3db")), "clave");
    CrearTablasBD(conexion);
  }
  // A line of an order with a different number in each numeric field set below, so that two
  // columns swapped by a writer or reader show up. The sums agree: 3 x 2 = 6, plus 0.96 of tax
  // gives 6.96. An idLocal of 0 means not stored yet. Taxes, typed price and promotion mark stay
  // unset, which the tests below rely on as the "unknown" state.
  static TPedidoDetalle Linea(int producto, int idLocal = 0) {
    TPedidoDetalle d;
    d.IdDetalleLocal = idLocal;
    d.IdProducto = producto;
    d.Cantidad = 3;
    d.PrecioUnitario = 2;
    d.SubTotal = 6;
    d.Total = 6.96;
    d.ImporteDescuento = 0.5;
    d.PorcentajeDescuento = 7.5;
    d.Observaciones = QStringLiteral("sin hielo");
    d.IdPaquete = 4;
    d.IdProdCapa = 7;
    d.PrecioUnitarioOriginal = 2.5;
    d.ClaveUnidad = QStringLiteral("XBX");
    d.CantidadBase = 0.25;
    d.ClaveUnidadBase = QStringLiteral("H87");
    d.ValorTipoCambioPrecio = 17.5;
    return d;
  }
  // Gives the first column of the first row, so it serves for an ID as well as for a count. The
  // query has to yield a row, as COUNT(*) does even on an empty table.
  int Contar(const char* sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    s.Siguiente();
    return int(s.Entero64En(0));
  }

  // Declared before conexion, so it is built first and destroyed last: the folder object outlives
  // the connection to the file inside it.
  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
};

TEST_F(Pedidos, OnlyLinesNotYetStoredAreInsertedWithEveryField) {
  // The second line carries local ID 12 and so counts as stored already. Only products 1 and 3 are
  // inserted, which is why order 40 ends with two rows and none for product 2.
  APedidoDetalle lineas{Linea(1), Linea(2, 12), Linea(3)};
  // Taxes written after a line do not hide its id.
  lineas[2].Impuestos = AImpuestoDetallePedido{
      {QStringLiteral("Trasladado"), QStringLiteral("IVA"), QStringLiteral("Tasa"), 0.16, 6, 0.96}};
  const TRespuesta r = AgregarPedidoDetalle(conexion, lineas, 40);
  EXPECT_EQ(r.IdRespuesta, 0);
  // The answer carries the ID of the last line inserted, product 3's. That line also writes a tax
  // row, so a last-insert ID read after the taxes would belong to the tax row instead.
  EXPECT_EQ(r.ValorRespuesta.toInt(), Contar("SELECT ID FROM IdsPedidosDetalle WHERE IDPRoducto = 3"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle WHERE IDPEd = 40"), 2);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle WHERE IDPRoducto = 2"), 0);
  bd::Sentencia f = conexion.Preparar("SELECT * FROM IdsPedidosDetalle WHERE IDPRoducto = 1");
  ASSERT_TRUE(f.Siguiente());
  EXPECT_EQ(f.Real("Cantidad"), 3.0);
  EXPECT_EQ(f.Real("PrecioUnitario"), 2.0);
  EXPECT_EQ(f.Real("SubTotal"), 6.0);
  EXPECT_EQ(f.Real("Total"), 6.96);
  EXPECT_EQ(f.Real("ImporteDescuento"), 0.5);
  EXPECT_EQ(f.Real("PorcDescuento"), 7.5);
  EXPECT_EQ(f.Texto("ObservacionesDetalle"), QStringLiteral("sin hielo"));
  // Linea sets neither this nor IdProdCaracteristica nor Baja; a newly stored line must still read
  // 0 in all three.
  EXPECT_EQ(f.Entero("EnviadoWeb"), 0);
  EXPECT_EQ(f.Entero("IdPaquete"), 4);
  EXPECT_EQ(f.Entero("IdProdCapa"), 7);
  EXPECT_EQ(f.Entero("IdProdCaracteristica"), 0);
  EXPECT_EQ(f.Real("PrecioUnitarioOriginal"), 2.5);
  EXPECT_EQ(f.Texto("ClaveUnidad"), QStringLiteral("XBX"));
  EXPECT_EQ(f.Real("CantidadBase"), 0.25);
  EXPECT_EQ(f.Texto("ClaveUnidadBase"), QStringLiteral("H87"));
  EXPECT_EQ(f.Real("ValorTipoCambioPrecio"), 17.5);
  EXPECT_EQ(f.Entero("Baja"), 0);
}

// Whether a price was typed and whose a remark's trailing "Promoción" is
// go in and out of the store, written again with the line; a row that does
// not say (stored before, or sent by the back office) reads as unknown.
TEST_F(Pedidos, TheTypedPriceAndThePromotionMarkFlagsRoundTripAndAnOldRowSaysNeither) {
  TPedidoDetalle tecleada = Linea(1);
  tecleada.PrecioTecleado = true;
  tecleada.MarcaPromocion = false;
  TPedidoDetalle deLista = Linea(2);
  deLista.PrecioTecleado = false;
  deLista.MarcaPromocion = true;
  ASSERT_EQ(AgregarPedidoDetalle(conexion, {tecleada, deLista, Linea(3)}, 40).IdRespuesta, 0);
  APedidoDetalle leidas = ObtenerDetallesPedidoVigentes(conexion, 40);
  ASSERT_EQ(leidas.size(), 3);
  EXPECT_EQ(leidas[0].PrecioTecleado, std::optional<bool>(true));
  EXPECT_EQ(leidas[0].MarcaPromocion, std::optional<bool>(false));
  EXPECT_EQ(leidas[1].PrecioTecleado, std::optional<bool>(false));
  EXPECT_EQ(leidas[1].MarcaPromocion, std::optional<bool>(true));
  EXPECT_EQ(leidas[2].PrecioTecleado, std::nullopt);
  EXPECT_EQ(leidas[2].MarcaPromocion, std::nullopt);

  // After the swap both flags of the first two lines hold the opposite of what is stored, so an
  // update that left out either column would fail the checks below.
  std::swap(leidas[0].PrecioTecleado, leidas[1].PrecioTecleado);
  std::swap(leidas[0].MarcaPromocion, leidas[1].MarcaPromocion);
  ASSERT_EQ(ModificarPedidoDetalle(conexion, leidas, 40).IdRespuesta, 0);
  const APedidoDetalle releidas = ObtenerDetallesPedidoVigentes(conexion, 40);
  EXPECT_EQ(releidas[0].PrecioTecleado, std::optional<bool>(false));
  EXPECT_EQ(releidas[0].MarcaPromocion, std::optional<bool>(true));
  EXPECT_EQ(releidas[1].PrecioTecleado, std::optional<bool>(true));
  EXPECT_EQ(releidas[1].MarcaPromocion, std::optional<bool>(false));
  // Rewriting a line with an unset flag must keep it unknown; storing false here would claim that
  // the price came from the list.
  EXPECT_EQ(releidas[2].PrecioTecleado, std::nullopt);
  // The remark stays as it is shown and sent.
  EXPECT_EQ(releidas[1].Observaciones, QStringLiteral("sin hielo"));
}

// A line written with its taxes, even none, says so: a refund then never
// takes the product's taxes of today for it. Rewriting a line that does
// not know its taxes leaves what it said.
TEST_F(Pedidos, ALineWrittenWithItsTaxesSaysSoEvenWithNone) {
  TPedidoDetalle sinImpuestos = Linea(1);
  sinImpuestos.Impuestos = AImpuestoDetallePedido{};
  TPedidoDetalle conIva = Linea(2);
  conIva.Impuestos = AImpuestoDetallePedido{{"Trasladado", "IVA", "Tasa", 0.16, 6, 0.96}};
  ASSERT_EQ(AgregarPedidoDetalle(conexion, {sinImpuestos, conIva, Linea(3)}, 40).IdRespuesta, 0);
  // Reads the raw column in insertion order and shows NULL as "?", so a mark that was never
  // written can be told from any stored value.
  const auto marcas = [this] {
    QStringList m;
    bd::Sentencia s = conexion.Preparar("SELECT ImpuestosGuardados FROM IdsPedidosDetalle ORDER BY ID");
    while (s.Siguiente())
      m << (s.EsNulo("ImpuestosGuardados") ? QStringLiteral("?") : s.Texto("ImpuestosGuardados"));
    return m;
  };
  // An empty tax list and a list with one tax both give "1"; only the third line, whose list was
  // never set, stays NULL.
  EXPECT_EQ(marcas(), QStringList({"1", "1", "?"}));

  APedidoDetalle leidas = ObtenerDetallesPedidoVigentes(conexion, 40);
  ASSERT_EQ(leidas.size(), 3);
  leidas[2].Impuestos = AImpuestoDetallePedido{};  // an older line priced again
  ASSERT_EQ(ModificarPedidoDetalle(conexion, leidas, 40).IdRespuesta, 0);
  // The third mark goes from NULL to "1" because that line now has a tax list, though an empty
  // one. The first two keep theirs.
  EXPECT_EQ(marcas(), QStringList({"1", "1", "1"}));
  bd::Sentencia filas = conexion.Preparar("SELECT COUNT(*) FROM idsDetallePedidoImpuesto");
  ASSERT_TRUE(filas.Siguiente());
  // The one row is the IVA of product 2. Rewriting the three lines must neither delete it nor
  // store it a second time, and the empty lists add none.
  EXPECT_EQ(filas.Entero64En(0), 1);
}

TEST_F(Pedidos, AFailingLineIsReportedAndTheOthersAreStillStored) {
  // The trigger rejects only product 2, the middle line, so the test can tell a loop that goes on
  // from one that stops at the first error. In SQLite, RAISE(ABORT) undoes just the failing
  // statement, so product 1's row stays.
  conexion.Ejecutar(
      "CREATE TRIGGER f BEFORE INSERT ON IdsPedidosDetalle WHEN NEW.IDPRoducto = 2 BEGIN SELECT RAISE(ABORT, "
      "'falla'); END");
  const TRespuesta r = AgregarPedidoDetalle(conexion, {Linea(1), Linea(2), Linea(3)}, 40);
  // -1 does not mean that nothing was written: products 1 and 3 are in the table. A caller that
  // wants all or nothing has to undo them itself.
  EXPECT_EQ(r.IdRespuesta, -1);
  EXPECT_EQ(r.MensajeRespuesta,
            QStringLiteral("Ocurrio un error al guardar uno o varios productos de la venta"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), 2);
}

TEST_F(Pedidos, TheStatusIdIsReadByItsNameAndAMissingOneIsRefused) {
  conexion.Ejecutar("INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('1', 'ABIERTO')");
  EXPECT_EQ(ObtenerIdEstatusPedido(conexion, kEstatusPedidoAbierto).ValorRespuesta, QStringLiteral("1"));
  // Only ABIERTO was put in the catalogue, so PAGADO is the missing one. The message names it,
  // which tells the user which catalogue row is lacking.
  const TRespuesta pagado = ObtenerIdEstatusPedido(conexion, kEstatusPedidoPagado);
  EXPECT_EQ(pagado.IdRespuesta, -1);
  EXPECT_EQ(pagado.MensajeRespuesta, QStringLiteral("No se encontró el estatus de pedido \"PAGADO\""));
}

TEST_F(Pedidos, TheHeaderRefusesAFolioThatIsNotAWholeNumberAndCompletionNeedsTheOrder) {
  TPedido pedido;
  // A lenient conversion would read "12a" as 12. The folio must be refused as a whole and before
  // anything is written, hence the count of 0.
  pedido.Folio = QStringLiteral("12a");
  EXPECT_EQ(InsertarPedido(conexion, pedido).IdRespuesta, -1);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  // No order 99 is stored. An UPDATE that matches no row is no error in SQL, so completion has to
  // notice it and answer -1.
  pedido.IdPedido = 99;
  EXPECT_EQ(FinalizarPedido(conexion, pedido).IdRespuesta, -1);
}

TEST_F(Pedidos, EachHeaderGetsItsOwnUuidThatCompletionLeavesAlone) {
  TPedido pedido;
  pedido.Folio = QStringLiteral("1");
  // The same pedido is inserted twice, so two different ids show that each insertion makes its
  // own.
  const TRespuesta primero = InsertarPedido(conexion, pedido);
  const TRespuesta segundo = InsertarPedido(conexion, pedido);
  ASSERT_EQ(primero.IdRespuesta, 0) << primero.MensajeRespuesta.toStdString();
  ASSERT_EQ(segundo.IdRespuesta, 0) << segundo.MensajeRespuesta.toStdString();
  auto uuid = [this](const QString& id) {
    bd::Sentencia s = conexion.Preparar("SELECT UUIDPedido FROM IdsPedidos WHERE ID = :PId");
    s.Enlazar("PId", id.toInt());
    // A missing row and a NULL column both become "(nulo)", which is no valid UUID, so the parsing
    // checks below fail and print it.
    return s.Siguiente() && !s.EsNulo("UUIDPedido") ? s.Texto("UUIDPedido") : QStringLiteral("(nulo)");
  };
  const QString uno = uuid(primero.ValorRespuesta);
  const QString dos = uuid(segundo.ValorRespuesta);
  EXPECT_FALSE(QUuid::fromString(uno).isNull()) << uno.toStdString();
  EXPECT_FALSE(QUuid::fromString(dos).isNull()) << dos.toStdString();
  // QUuid parses text with or without braces, so the checks above would pass for both; this one
  // pins the stored form to the one without.
  EXPECT_FALSE(uno.startsWith(QLatin1Char('{')));
  EXPECT_NE(uno, dos);

  // Completion finds the order by IdPedido, which comes from the text that the insertion returned.
  pedido.IdPedido = primero.ValorRespuesta.toInt();
  ASSERT_EQ(FinalizarPedido(conexion, pedido).IdRespuesta, 0);
  EXPECT_EQ(uuid(primero.ValorRespuesta), uno);
}

// The unique index on UUIDPedido: orders without one (downloaded, older)
// never collide; a repeated id is refused.
struct CasoUuid {
  // Also becomes the suffix of the test's name, so it must be unique and hold only letters and
  // digits, with no spaces.
  const char* nombre;
  const char* primero;  // nullptr: NULL
  const char* segundo;
  // Whether the second insertion goes through; the first is expected to succeed in every case.
  bool aceptado;
};

// Each case runs on its own empty database, so the totals of 2 or 1 rows come from that case
// alone.
class UuidPedido : public Pedidos, public ::testing::WithParamInterface<CasoUuid> {};

TEST_P(UuidPedido, TheIndexRefusesOnlyARepeatedId) {
  const CasoUuid& caso = GetParam();
  auto insertar = [this](const char* uuid) {
    bd::Sentencia s =
        conexion.Preparar("INSERT INTO IdsPedidos (NumeroOrden, UUIDPedido) VALUES ('A1', :PU)");
    // SQLite's unique indexes treat NULLs as different from one another, while two empty texts
    // would be equal. Binding a real NULL is what lets several orders without an id live side by
    // side.
    if (uuid)
      s.Enlazar("PU", QString::fromLatin1(uuid));
    else
      s.EnlazarNulo("PU");
    s.Ejecutar();
  };
  insertar(caso.primero);
  if (caso.aceptado) {
    EXPECT_NO_THROW(insertar(caso.segundo));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 2);
  } else {
    EXPECT_THROW(insertar(caso.segundo), bd::ErrorBD);
    // The refused insertion leaves the first order untouched.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, UuidPedido,
                         ::testing::Values(CasoUuid{"DosSinId", nullptr, nullptr, true},
                                           CasoUuid{"IdsDistintos", "0b6f1c2e-8d5a-4f7e-9c3b-2a1d4e5f6a7b",
                                                    "5d2e9a41-7c3b-4e8f-a1d6-3b9c8e7f2a10", true},
                                           CasoUuid{"ElMismoId", "0b6f1c2e-8d5a-4f7e-9c3b-2a1d4e5f6a7b",
                                                    "0b6f1c2e-8d5a-4f7e-9c3b-2a1d4e5f6a7b", false}),
                         [](const ::testing::TestParamInfo<CasoUuid>& info) {
                           return std::string(info.param.nombre);
                         });

TEST_F(Pedidos, TheOrderNumberIsTheTrimmedSeriesAndFolio) {
  // The blanks around each part are dropped before joining, and no separator is put between them:
  // " B " and " 7 " give "B7".
  EXPECT_EQ(GenerayGuardaFolioVenta(QStringLiteral(" B "), QStringLiteral(" 7 ")), QStringLiteral("B7"));
  EXPECT_EQ(GenerayGuardaFolioVenta(QStringLiteral("A"), QStringLiteral("125")), QStringLiteral("A125"));
}

TEST_F(Pedidos, AStoredHeaderReadsBackWithItsStatusNameAndTheCompanysCustomer) {
  conexion.Ejecutar("INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('2', 'PAGADO')");
  conexion.Ejecutar(
      "INSERT INTO IdsClientes (ID, NumeroCliente, RazonSocial, IdEmpresa) VALUES "
      "(5, 'C-5', 'Abarrotes Lupita', 1), (6, 'C-6', 'Otra empresa', 2)");
  // Order 40 is the complete case. Order 41 points to customer 6, who belongs to company 2; order
  // 42 has no customer, and its status '9' is not in the catalogue.
  conexion.Ejecutar(
      "INSERT INTO IdsPedidos (ID, Serie, FolioVenta, PorcDescuentoGlobal, IDCliente, IdVendedor, "
      "ClaveMoneda, "
      "ValorTipoCambio, ObservacionesPedido, IdEstatus) VALUES "
      "(40, 'A', '101', 7.5, 5, 3, 'USD', 17.25, 'a domicilio', '2'), "
      "(41, 'A', '102', 0, 6, 0, '', 0, '', '2'), (42, 'B', '7', 0, NULL, 0, '', 0, '', '9')");

  // The last argument is the company whose customers are searched. The status name comes from the
  // catalogue: '2' reads as PAGADO.
  const std::optional<PedidoGuardado> pedido = LeerPedidoGuardado(conexion, 40, 1);
  ASSERT_TRUE(pedido.has_value());
  EXPECT_EQ(pedido->Serie, QStringLiteral("A"));
  EXPECT_EQ(pedido->FolioVenta, QStringLiteral("101"));
  EXPECT_EQ(pedido->Estatus, QStringLiteral("PAGADO"));
  EXPECT_EQ(pedido->ClaveMoneda, QStringLiteral("USD"));
  EXPECT_DOUBLE_EQ(pedido->ValorTipoCambio, 17.25);
  EXPECT_DOUBLE_EQ(pedido->PorcDescuentoGlobal, 7.5);
  EXPECT_EQ(pedido->IdCliente, 5);
  EXPECT_EQ(pedido->IdVendedor, 3);
  EXPECT_EQ(pedido->ObservacionesPedido, QStringLiteral("a domicilio"));
  EXPECT_TRUE(pedido->ClienteEncontrado);
  EXPECT_EQ(pedido->NumeroCliente, QStringLiteral("C-5"));
  EXPECT_EQ(pedido->RazonSocial, QStringLiteral("Abarrotes Lupita"));

  // A customer of another company, none at all, a status the catalogue
  // lacks: the header still reads, without them.
  const struct {
    int idPedido;
    int idCliente;
    QString estatus;
  } casos[] = {{41, 6, QStringLiteral("PAGADO")}, {42, 0, QString()}};
  for (const auto& caso : casos) {
    const std::optional<PedidoGuardado> otro = LeerPedidoGuardado(conexion, caso.idPedido, 1);
    ASSERT_TRUE(otro.has_value()) << caso.idPedido;
    // Order 41 keeps customer ID 6 although that customer is not found, and the NULL of order 42
    // reads as 0. A non-zero ID therefore does not prove that name and number were filled in;
    // ClienteEncontrado does.
    EXPECT_EQ(otro->IdCliente, caso.idCliente);
    EXPECT_EQ(otro->Estatus, caso.estatus);
    EXPECT_FALSE(otro->ClienteEncontrado);
    EXPECT_EQ(otro->NumeroCliente, QString());
    EXPECT_EQ(otro->RazonSocial, QString());
  }
  // An order that is not stored gives no value at all, unlike 41 and 42, which read with some
  // parts empty.
  EXPECT_FALSE(LeerPedidoGuardado(conexion, 43, 1).has_value());
}

}  // namespace
