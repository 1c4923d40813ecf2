/*
 * Exercises the history of stored returns: the search by dates and warehouse, the loading of one
 * return, the two ways to find the warehouse and the reprint of a ticket. The tests ask a fake
 * back office through the SOAP port, while the seller, register and ticket settings come from the
 * store's local database. In the reprint the search runs first, because its result supplies the
 * return id and the customer. The fixture builds a new store and a new server for each test.
 */
#include <gtest/gtest.h>

#include "TiendaDevolucion.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "returns/HistorialDevoluciones.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/TicketDevolucion.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;

// The fake's stored returns of warehouse 1: 150 (finished: 2 × 7501055300075
// and 0.5 × 7501026005947), 149 (finished) and 151 (cancelled).
class HistorialDevolucionesTest : public ::testing::Test {
 public:
  void SetUp() override {
    t.contexto.ClaveMoneda = QStringLiteral("MXN");
    t.contexto.DescripcionMoneda = QStringLiteral("PESOS");
  }

  TiendaDevolucion t;
  BackofficeFalso servidor;
  // Member initialisers run in declaration order, so the server is started here before the port
  // below asks it for UrlBase(). Keep the three members in this order.
  int puertoServidor = servidor.Iniciar();
  PuertoDevolucionesSoap puerto{
      servidor.UrlBase(),
      {QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("secreto1")},
      QStringLiteral("WINDOWS")};
  const QDate dia{2026, 3, 1};
};

TEST_F(HistorialDevolucionesTest, ASearchListsTheFinishedReturnsOfTheWarehouseInBothGrids) {
  // 149 is of 27 February.
  const auto devoluciones = ConsultarDevolucionesTerminadas(puerto, dia.addDays(-2), dia, 1);
  // The range starts at 1 March less 2 days, which is 27 February, as February 2026 has 28 days.
  // Return 151 stays out because the request asks for status 2.
  ASSERT_EQ(devoluciones.size(), 2);
  EXPECT_EQ(servidor.Peticiones().last().Parametro("IdEstatusDevolucion"), "2");
  // The two dates as chosen; whether the end day counts is the back office's rule.
  EXPECT_EQ(servidor.Peticiones().last().Parametro("FechaInicial").left(19), "2026-02-27T00:00:00");
  EXPECT_EQ(servidor.Peticiones().last().Parametro("FechaFinal").left(19), "2026-03-01T00:00:00");
  EXPECT_EQ(devoluciones[1].IdDevolucion, 149);
  EXPECT_EQ(CeldasHistorialDevolucion(devoluciones[0], t.contexto),
            QStringList({"01/03/2026 12:15:00", "$40.60", "DEV/1", "PÚBLICO EN GENERAL", "Matriz",
                         "Ticket A-101", "150", "1", "DEV", "1"}));
  EXPECT_EQ(CeldasConsultaDevolucion(devoluciones[0], t.contexto),
            QStringList({"01/03/2026 12:15:00", "$40.60", "DEV/1", "2.00", "PÚBLICO EN GENERAL", "150",
                         "Producto defectuoso", "Ticket A-101", "Envase roto", "1", "DEV", "1"}));

  EXPECT_TRUE(ConsultarDevolucionesTerminadas(puerto, dia, dia, 2).isEmpty());
  // An answer with a status other than 0 comes back as an empty list, just like a search that
  // finds nothing, so the list alone does not tell the two apart.
  servidor.Programar("ObtenerDevolucionesPorFechasPorIdAlmacen",
                     {Guion::Modo::EstadoDistinto, 1, "Sin datos"});
  EXPECT_TRUE(ConsultarDevolucionesTerminadas(puerto, dia, dia, 1).isEmpty());
}

TEST_F(HistorialDevolucionesTest, ThePageAndTheLookupFindTheirWarehouseByDifferentRoads) {
  EXPECT_EQ(LeerAlmacenHistorialDevoluciones(t.conexion, t.contexto.Usuario), 1);
  EXPECT_EQ(LeerAlmacenConsultaDevoluciones(t.conexion, t.contexto.Usuario), 1);
  // The returns register named for the user belongs to another seller.
  t.conexion.Ejecutar(
      "INSERT INTO idsInformacionVendedor (IdInfoVendedor, IdCaja, Caja, IdAlmacen, TipoCaja) "
      "VALUES (8, '11', 'DEV-2', '2', 2)");
  t.conexion.Ejecutar("UPDATE IdsConfiguracion SET NumeroCajaDevolucion = 'DEV-2'");
  // The page keeps to warehouse 1, while the lookup follows the register named in
  // NumeroCajaDevolucion, DEV-2, to its IdAlmacen 2.
  EXPECT_EQ(LeerAlmacenHistorialDevoluciones(t.conexion, t.contexto.Usuario), 1);
  EXPECT_EQ(LeerAlmacenConsultaDevoluciones(t.conexion, t.contexto.Usuario), 2);
}

TEST_F(HistorialDevolucionesTest, LoadingAStoredReturnGivesItsLinesAndFigures) {
  const DevolucionCargada cargada = CargarDevolucion(puerto, 150, t.contexto);
  ASSERT_EQ(cargada.Renglones.size(), 2);
  QStringList celdas;
  for (int c = 0; c < 7; ++c) celdas << TextoCeldaRenglon(cargada.Renglones[0], c, t.contexto);
  EXPECT_EQ(celdas, QStringList({"7501055300075", "Refresco de cola 600 ml", "2.00", "$15.95", "0", "$31.90",
                                 "$37.00"}));
  // In a row that was just registered, column 11 holds the id of the return line; in a loaded
  // return it is blank.
  EXPECT_EQ(TextoCeldaRenglon(cargada.Renglones[0], 11, t.contexto), "");
  // 40.60 is 35.00 plus 5.60 of IVA. The first row gives 31.90 + 5.10 = 37.00, so the half unit in
  // the second accounts for 3.10 + 0.50 = 3.60.
  EXPECT_DOUBLE_EQ(cargada.Totales.Total, 40.6);
  EXPECT_DOUBLE_EQ(cargada.Totales.Unidades, 2.5);
  EXPECT_DOUBLE_EQ(cargada.Totales.Subtotal, 35);
  EXPECT_DOUBLE_EQ(cargada.Totales.Iva, 5.6);
  EXPECT_DOUBLE_EQ(cargada.Totales.Ieps, 0);
  EXPECT_EQ(cargada.Totales.ImporteLetra, "CUARENTA PESOS 60/100 MXN");
}

TEST_F(HistorialDevolucionesTest, TheReprintOfAListedReturnPrintsThatReturn) {
  // '-1' switches a setting on and '0' switches it off: AbrirCajon '0' and CortarPapel '-1' become
  // the false and true checked at the end.
  t.conexion.Ejecutar(
      "INSERT INTO IdsConfiguracionTicket (TipoConfiguracionTicket, IdEmpresa, RazonSocial, LugarExpedicion, "
      "CamposLugarExpedicion, PrecioUnitario, ImporteConLetra, AbrirCajon, CortarPapel) "
      "VALUES (2, 1, '-1', '-1', 'Calle', '-1', '-1', '0', '-1')");
  t.conexion.Ejecutar(
      "INSERT INTO IdsEmpresa (IdEmpresa, RazonSocial, CP) VALUES (1, 'Abarrotes La Esperanza', '64000')");
  // A single day leaves 149 out, so row 0 is return 150. On an empty result value(0) would give a
  // default record instead of stopping the test.
  const auto devolucion = ConsultarDevolucionesTerminadas(puerto, dia, dia, 1).value(0);
  const auto datos = LeerDatosTicketDevolucion(t.conexion, t.contexto, devolucion.IdCliente);
  const auto r =
      GenerarTicketDevolucion(puerto, datos, {true, devolucion.IdDevolucion, {}, 0, AhoraDevolucion()});
  ASSERT_TRUE(std::holds_alternative<TicketGenerado>(r));
  const TicketGenerado& ticket = std::get<TicketGenerado>(r);
  const QStringList& l = ticket.Lineas;
  EXPECT_TRUE(l.contains(QStringLiteral("Abarrotes La Esperanza").leftJustified(40)));
  EXPECT_TRUE(l.contains(QStringLiteral("Sucursal: Matriz").leftJustified(40)));
  // contains() compares whole lines, so the padding is part of the check: 18 + 1 + 20 + 1 = 40
  // columns here, and 18 + 1 + 8 + 1 + 11 + 1 = 40 in the article line.
  EXPECT_TRUE(l.contains(QStringLiteral("Serie: DEV").leftJustified(18) + u' ' +
                         QStringLiteral("Folio: 1").rightJustified(20) + u' '));
  EXPECT_TRUE(l.contains(QStringLiteral("Cliente: 0001").leftJustified(40)));
  EXPECT_TRUE(l.contains(QStringLiteral("PÚBLICO EN GENERAL").leftJustified(40)));
  EXPECT_TRUE(l.contains(QStringLiteral("7501055300075").leftJustified(18) + u' ' +
                         QStringLiteral("2.00").rightJustified(8) + u' ' +
                         QStringLiteral("$37.00").rightJustified(11) + u' '));
  EXPECT_TRUE(l.join(u'\n').contains(u"(CUARENTA PESOS 60/100 MXN)"));
  EXPECT_FALSE(ticket.AbrirCajon);
  EXPECT_TRUE(ticket.CortarPapel);
}

}  // namespace
}  // namespace zarvo::pruebas
