/*
 * Checks how a sale to be returned is found, dated, listed and chosen. The port's policy gives a
 * number of days, which the direct lookup applies to the sale that a typed number or folio names.
 * The listing instead selects by date range and customer. Choosing a sale fills an
 * EstadoDevolucion, whose IdVentaDevolucion then limits which products can be valued. Ages are
 * measured from AhoraDevolucion, which the expected results place on 10/03/2026, so the stored
 * dates depend on it.
 */
#include <gtest/gtest.h>

#include "TiendaDevolucion.h"
#include "backoffice/soap/Respuesta.h"
#include "core/formats/Fechas.h"
#include "returns/BusquedaVentaDevolucion.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/ValoracionDevolucion.h"

namespace zarvo::pruebas {
namespace {

using Resultado = ResultadoBusqueda;

// The limit day itself is accepted: 28/02/2026 is 10 days before 10/03/2026 and passes a policy of
// 10, while 27/02/2026 is 11 days before and fails. With 0 days only a sale of the same day
// passes. Text that is no date throws instead of counting as out of time.
TEST(PoliticaDevolucion, CountsWholeDaysFromMidnightOfTheSaleDay) {
  const struct {
    const char* fecha;
    int dias;
    bool esperado;
  } casos[] = {
      {"10/03/2026", 0, true},   {"09/03/2026", 0, false},          {"28/02/2026", 10, true},
      {"27/02/2026", 10, false}, {"28/02/2026 23:59:00", 10, true},  // the time of the sale does not count
  };
  for (const auto& c : casos)
    EXPECT_EQ(ValidarPoliticaDevolucion(QString::fromLatin1(c.fecha), c.dias, AhoraDevolucion()), c.esperado)
        << c.fecha << " / " << c.dias;
  EXPECT_THROW(ValidarPoliticaDevolucion(QStringLiteral("ayer"), 10, AhoraDevolucion()), ErrorConversion);
}

// A port that answers only the policies.
class PuertoPoliticas : public PuertoDevoluciones {
 public:
  // Set before each call; the other overrides give empty answers, so this port suits only code
  // that asks for policies.
  QList<backoffice::clPoliticaDevolucion> politicas;
  QList<backoffice::clPoliticaDevolucion> ObtenerPoliticasDevoluciones() override { return politicas; }
  std::optional<backoffice::respuesta> ObtenerCantidadDevuelta(int, int) override { return {}; }
  std::optional<backoffice::respuesta> AgregarDevolucion(
      const backoffice::DatosAgregarDevolucionRetornaIdIntegrada&) override {
    return {};
  }
  std::optional<backoffice::respuesta> AgregarDetalleDevolucion(
      const backoffice::DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion&) override {
    return {};
  }
  QList<backoffice::clDevoluciones> ObtenerDevoluciones(const QDateTime&, const QDateTime&, int,
                                                        int) override {
    return {};
  }
  QList<backoffice::clDetalleDevolucion> ObtenerDetalleDevolucion(int) override { return {}; }
};

backoffice::clPoliticaDevolucion Politica(int estado, const QString& valor) {
  backoffice::clPoliticaDevolucion p;
  p.IdRespuesta = estado;
  p.Valor = valor;
  return p;
}

// The first element carries the status and the second the days. With " 10 " second and "3" third
// the result is 10: blanks are dropped and later policies ignored. A first element with state 1
// gives no days even though a 10 follows it.
TEST(PoliticaDevolucion, TakesTheDaysOfTheFirstPolicyOfASuccessfulAnswer) {
  PuertoPoliticas puerto;
  const struct {
    const char* caso;
    QList<backoffice::clPoliticaDevolucion> politicas;
    std::optional<int> esperado;
  } casos[] = {
      {"first policy", {Politica(0, {}), Politica(0, " 10 "), Politica(0, "3")}, 10},
      {"status only", {Politica(0, {})}, std::nullopt},
      {"refused", {Politica(1, {}), Politica(0, "10")}, std::nullopt},
      {"nothing", {}, std::nullopt},
  };
  for (const auto& c : casos) {
    puerto.politicas = c.politicas;
    EXPECT_EQ(ObtenerDiasPoliticaDevolucion(puerto), c.esperado) << c.caso;
  }
  // A value that is not a number is an error, not the same as having no policy.
  puerto.politicas = {Politica(0, {}), Politica(0, "diez")};
  EXPECT_THROW(ObtenerDiasPoliticaDevolucion(puerto), ErrorDevolucion);
}

TEST(BusquedaVenta, TheDirectLookupTakesOnlyPaidSentSalesOfTheReturnsWarehouseWithinThePolicy) {
  TiendaDevolucion t;
  // Only this sale meets all the conditions. The others each miss one, so a wrong result points to
  // the condition that was lost.
  const int vigente = t.Venta(1001, "F1", "08/03/2026 12:00:00");
  t.Venta(1002, "F2", "08/03/2026 12:00:00", 1, 3);           // cancelled
  t.Venta(1003, "F3", "08/03/2026 12:00:00", 1, 2, 0);        // not sent
  t.Venta(1004, "F4", "20/02/2026 12:00:00");                 // 18 days ago
  t.Venta(1005, "F5", "08/03/2026 12:00:00", 1, 2, 1, 3, 2);  // other warehouse
  const struct {
    const char* texto;
    Resultado esperado;
  } casos[] = {
      {"1001", Resultado::Encontrada},   {" 1001 ", Resultado::Encontrada}, {"1002", Resultado::NoEncontrada},
      {"1003", Resultado::NoEncontrada}, {"1004", Resultado::FueraDePlazo}, {"1005", Resultado::NoEncontrada},
      {"9999", Resultado::NoEncontrada},
  };
  for (const auto& c : casos) {
    // The empty customer makes the text a sale number, read without its surrounding blanks. A sale
    // that is too old gets its own result, FueraDePlazo, while a cancelled, unsent or other
    // warehouse's sale looks the same as one that does not exist.
    const BusquedaDirecta b = BuscarVentaDevolucion(t.conexion, t.contexto, QString::fromLatin1(c.texto), {},
                                                    10, AhoraDevolucion());
    EXPECT_EQ(b.Resultado, c.esperado) << c.texto;
    if (c.esperado == Resultado::Encontrada) {
      EXPECT_EQ(b.Venta.Id, vigente);
      EXPECT_EQ(b.Venta.NumeroOrden, "ORD-1001");
    }
  }
  // Without a customer, text that is not a number throws rather than reporting that nothing was
  // found.
  EXPECT_THROW(
      BuscarVentaDevolucion(t.conexion, t.contexto, QStringLiteral("10a"), {}, 10, AhoraDevolucion()),
      ErrorDevolucion);
}

TEST(BusquedaVenta, WithACustomerTheTextIsTheFolioOfThatCustomersSales) {
  TiendaDevolucion t;
  t.Venta(2001, "77", "09/03/2026 12:00:00", 1);
  const int deAna = t.Venta(2002, "77", "09/03/2026 12:00:00", 2);
  const BusquedaDirecta b = BuscarVentaDevolucion(t.conexion, t.contexto, QStringLiteral("77"),
                                                  QStringLiteral("2"), 10, AhoraDevolucion());
  EXPECT_EQ(b.Resultado, Resultado::Encontrada);
  EXPECT_EQ(b.Venta.Id, deAna);
  // 2002 is the number of Ana's sale, not its folio, so with a customer given it finds nothing.
  EXPECT_EQ(BuscarVentaDevolucion(t.conexion, t.contexto, QStringLiteral("2002"), QStringLiteral("2"), 10,
                                  AhoraDevolucion())
                .Resultado,
            Resultado::NoEncontrada);
}

// Stores sales on both sides of each listing condition. They are saved out of number order so that
// the order of the result can be checked.
class ConsultaVentas : public ::testing::Test {
 protected:
  void SetUp() override {
    t.Venta(3003, "C3", "05/03/2026 09:00:00", 2);
    t.Venta(3001, "C1", "04/03/2026 18:00:00", 1);
    t.Venta(3002, "C2", "06/03/2026 00:00:00", 1);           // midnight after the range's last day
    t.Venta(3004, "C4", "05/03/2026 10:00:00", 1, 3);        // cancelled
    t.Venta(3005, "C5", "05/03/2026 10:00:00", 1, 2, 0);     // not sent
    t.Venta(3006, "C6", "05/03/2026 10:00:00", 1, 2, 1, 4);  // other register
    t.Venta(3007, "C7", "06/03/2026 00:00:01", 1);           // after the range
  }
  // Returns the folios in the order listed, so comparing them checks the sorting too. The customer
  // found is handed out only when a pointer is given.
  QStringList Folios(const FiltrosVentasDevolucion& f, std::optional<int>* cliente = nullptr) {
    const ConsultaVentasDevolucion c = ConsultarVentasDevolucion(t.conexion, t.contexto, f);
    if (cliente) *cliente = c.ClienteEncontrado;
    QStringList folios;
    for (const auto& fila : c.Filas) folios << fila.Folio;
    return folios;
  }
  // The last three fields are the customer filters, left empty here. The upper limit includes the
  // midnight that ends 5 March: C2 at 00:00:00 is listed and C7, one second later, is not.
  FiltrosVentasDevolucion Rango() const { return {QDate(2026, 3, 4), QDate(2026, 3, 5), {}, {}, {}}; }
  TiendaDevolucion t;
};

// C2 is later than C3 but has the lower number, so sorting by date would give C1, C3, C2.
TEST_F(ConsultaVentas, ListsPaidSentSalesOfTheSalesRegisterInTheRangeByNumber) {
  std::optional<int> cliente;
  EXPECT_EQ(Folios(Rango(), &cliente), QStringList({"C1", "C2", "C3"}));
  EXPECT_FALSE(cliente);
}

// A filter that matches no customer must empty the list, not be ignored. Unlike the direct lookup,
// the number is not trimmed. Filtering by the return's customer id narrows the rows but reports no
// customer found.
TEST_F(ConsultaVentas, TheCustomerFiltersNameOneCustomerExactly) {
  const struct {
    const char* caso;
    QString numero, nombre, idCliente;
    QStringList folios;
    std::optional<int> encontrado;
  } casos[] = {
      {"number", "0002", "", "", {"C3"}, 2},
      {"name", "", "Tienda Doña Ana", "", {"C3"}, 2},
      {"number with a blank", "0002 ", "", "", {}, std::nullopt},
      {"part of the name", "", "Tienda", "", {}, std::nullopt},
      {"both: the number decides", "0001", "Tienda Doña Ana", "", {"C1", "C2"}, 1},
      {"the return's customer", "", "", "2", {"C3"}, std::nullopt},
  };
  for (const auto& c : casos) {
    FiltrosVentasDevolucion f = Rango();
    f.NumeroCliente = c.numero;
    f.RazonSocial = c.nombre;
    f.IdCliente = c.idCliente;
    std::optional<int> encontrado;
    EXPECT_EQ(Folios(f, &encontrado), c.folios) << c.caso;
    EXPECT_EQ(encontrado, c.encontrado) << c.caso;
  }
}

TEST_F(ConsultaVentas, ARowShowsItsColumnsAndCountsOnlyLinesNotRemoved) {
  const int id = t.Venta(3010, "C10", "04/03/2026 08:00:00", 1, 2, 1, 3, 1, QStringLiteral("B"));
  t.Linea(id, 101, 1, 10, 1, 0, 1);  // removed
  // The quantity is 2.5 + 3 = 5.50; counting the removed line would give 6.50. These lines charge
  // 55, yet the amount expected is 1,234.50, since the sale's header amount comes first.
  t.Linea(id, 103, 2.5, 10, 2);
  t.Linea(id, 104, 3, 10, 3);
  const ConsultaVentasDevolucion c = ConsultarVentasDevolucion(t.conexion, t.contexto, Rango());
  const auto fila =
      std::find_if(c.Filas.begin(), c.Filas.end(), [&](const auto& f) { return f.IdVenta == id; });
  // Stops here if the row is missing, because the checks below dereference the iterator.
  ASSERT_NE(fila, c.Filas.end());
  EXPECT_EQ(fila->Cantidad, "5.50");
  EXPECT_EQ(fila->Fecha, "04/03/2026");
  EXPECT_EQ(fila->Importe, "$1,234.50");
  EXPECT_EQ(fila->SerieFolio, "B-C10");
  EXPECT_EQ(fila->Estatus, "PAGADO");
}

// The two kept units at 12.5 give 25.00; adding the removed line would give 35.00. A NULL and an
// empty text must both count as no amount.
TEST_F(ConsultaVentas, ASaleStoredWithoutAHeaderAmountShowsWhatItsLinesCharged) {
  const int id = t.Venta(3011, "C11", "04/03/2026 08:00:00");
  t.Linea(id, 101, 1, 10, 1, 0, 1);  // removed
  t.Linea(id, 103, 2, 12.5, 2);
  for (const char* vacio : {"NULL", "''"}) {
    bd::Sentencia s =
        t.conexion.Preparar(QByteArray("UPDATE IdsPedidos SET ImporteTotal = ") + vacio + " WHERE ID = :PId");
    s.Enlazar("PId", id);
    s.Ejecutar();
    const ConsultaVentasDevolucion c = ConsultarVentasDevolucion(t.conexion, t.contexto, Rango());
    const auto fila =
        std::find_if(c.Filas.begin(), c.Filas.end(), [&](const auto& f) { return f.IdVenta == id; });
    ASSERT_NE(fila, c.Filas.end());
    EXPECT_EQ(fila->Importe, "$25.00") << vacio;
  }
}

// A dollar sale's amount is named as its detail names it, beside peso sales.
TEST_F(ConsultaVentas, ADollarSaleNamesItsCurrency) {
  const int dolares = t.VentaEnDolares(3020, "C20", 91);
  const int pesos = t.Venta(3021, "C21", "09/03/2026 13:00:00");
  // A range of only 9 March keeps the fixture's sales of 4 to 6 March out.
  const ConsultaVentasDevolucion c =
      ConsultarVentasDevolucion(t.conexion, t.contexto, {QDate(2026, 3, 9), QDate(2026, 3, 9), {}, {}, {}});
  QStringList importes;
  // Collects the amounts in a fixed order whatever the listing's order. A missing row shortens the
  // list and fails the comparison.
  for (const int id : {dolares, pesos})
    for (const auto& f : c.Filas)
      if (f.IdVenta == id) importes << f.Importe;
  EXPECT_EQ(importes, QStringList({"USD $1,234.50", "$1,234.50"}));
}

// The folio alone cannot tell these sales apart, so the choice must travel by Id. Sale, order
// number, customer and price list must all come from the second one.
TEST(EleccionVenta, TwoSalesSharingAFolioKeepTheChosenOne) {
  TiendaDevolucion t;
  const int enA = t.Venta(4001, "88", "09/03/2026 12:00:00", 1, 2, 1, 3, 1, QStringLiteral("A"));
  const int enB = t.Venta(4002, "88", "09/03/2026 12:00:00", 2, 2, 1, 3, 1, QStringLiteral("B"));
  t.Linea(enA, 101, 1, 18.5, 11);
  t.Linea(enB, 103, 1, 21, 12);
  EstadoDevolucion estado;
  ElegirVentaDevolucion(t.conexion, t.contexto, estado, LeerVentaDevolucion(t.conexion, enB).value());
  EXPECT_EQ(estado.IdVentaDevolucion, enB);
  EXPECT_EQ(estado.NumeroOrdenVentaDevolucion, "ORD-4002");
  EXPECT_EQ(estado.IdClienteDevolucion, "2");
  EXPECT_EQ(estado.PrecioClienteDevolucion, "2");
  // The valuation works on the chosen sale: its product is there, the other sale's is not.
  EXPECT_TRUE(std::holds_alternative<ValoracionDevolucion>(ValorarDevolucion(
      t.conexion, t.contexto, {EntradaDevolucion::Manual, "JABON-150", 1, estado.IdVentaDevolucion, 0})));
  // The valuation returns either a result or a message. std::get throws if it is a result, so a
  // product wrongly accepted also fails the test.
  EXPECT_EQ(std::get<QString>(ValorarDevolucion(
                t.conexion, t.contexto,
                {EntradaDevolucion::Manual, "7501055300075", 1, estado.IdVentaDevolucion, 0})),
            "No se encontró el producto en la venta seleccionada");
}

TEST(ClienteDevolucion, ACustomerNotStoredForTheCompanyLeavesNoPriceListAndNoFilter) {
  TiendaDevolucion t;
  EstadoDevolucion estado;
  // Starts with a price list from before, to show that an unknown customer clears it instead of
  // leaving it in force. The customer's id is still kept, as "15".
  estado.PrecioClienteDevolucion = QStringLiteral("4");
  FijarClienteDevolucion(t.conexion, t.contexto, estado, 15);
  EXPECT_EQ(estado.IdClienteDevolucion, "15");
  EXPECT_EQ(estado.PrecioClienteDevolucion, "");
  EXPECT_FALSE(LeerClienteFiltro(t.conexion, t.contexto, 15));
  const auto ana = LeerClienteFiltro(t.conexion, t.contexto, 2);
  ASSERT_TRUE(ana);
  EXPECT_EQ(ana->NumeroCliente, "0002");
  EXPECT_EQ(ana->RazonSocial, QStringLiteral("Tienda Doña Ana"));
}

}  // namespace
}  // namespace zarvo::pruebas
