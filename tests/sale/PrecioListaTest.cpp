/*
 * Checks which price each ticket line carries as the price list, the sale's currency, today's
 * exchange rate or the catalogue changes under it. The tests drive the sale held by the base
 * fixture through scans, manual entries, edits and held sales, then compare its lines and totals
 * with figures worked out by hand. Two rules recur: a line at the list's price follows the list
 * and the rate, while a price typed by hand keeps its value. Tests that take up a held sale first
 * set the customer and currency, then show the stored lines, then ask for list prices again. The
 * last tests cover the log of deletions and the upper bounds on quantities, prices and amounts.
 */
#include <gtest/gtest.h>

#include "AyudaVenta.h"
#include "core/Logs.h"
#include "payment/AlmacenCobroBD.h"
#include "payment/LNPedidos.h"
#include "payment/LNPedidosDetalle.h"
#include "sale/PedidoPendiente.h"
#include "support/CarpetaProgramaTemporal.h"
#include "sync/TiendaEnvio.h"

namespace zarvo::prueba {
namespace {

using Estado = ResultadoVenta::Estado;

// Product 1 costs 100 on list 1 and 80 on list 2; product 2, 50 and 40.
class PrecioLista : public VentaPrueba {
 protected:
  // LineasLog reads the operations log back through this folder, so log counts depend on the
  // fixture having it for the whole test.
  pruebas::CarpetaProgramaTemporal carpeta;
  // Agregar hands back the product it added, so the second list's price can be set in place. The
  // order matters too: tests reach product 1 as productos[0] and product 2 as productos[1].
  PrecioLista() {
    catalogo.Agregar(1, QStringLiteral("P-001"), QStringLiteral("750100"), 100).Precio2 = 80;
    catalogo.Agregar(2, QStringLiteral("P-002"), QStringLiteral("750200"), 50).Precio2 = 40;
  }
  // As the page's list combo does.
  ResultadoVenta ElegirLista(int lista) {
    // Customer 5 stays the same and only the list number differs. Naming the customer comes first
    // because the repricing call takes no list of its own; the result returned is the repricing's.
    venta->EstablecerCliente({5, QStringLiteral("C5"), QStringLiteral("Cliente"), lista});
    return venta->ActualizarPreciosListaCliente();
  }
  // Builds an entry for one unit of product 2 with the price as typed text, so a test can pass
  // "70" or "$50.00". A test that needs another product overwrites both the text and the product.
  EntradaManual Manual(const QString& precio) {
    EntradaManual entrada;
    entrada.TextoProducto = QStringLiteral("P-002");
    entrada.Producto = catalogo.ProductoPorIdProducto(2);
    entrada.Cantidad = QStringLiteral("1");
    entrada.Precio = precio;
    return entrada;
  }
  // Counts occurrences of the text, not lines, so pass a phrase that appears once per log entry.
  // The count covers the whole log so far, including what earlier steps of the same test wrote.
  int LineasLog(const QString& texto) const {
    return carpeta.Leer(QLatin1String(kLogOperaciones)).count(texto);
  }
};

TEST_F(PrecioLista, TheListChosenBetweenTwoScansPricesTheWholeTicket) {
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  ASSERT_TRUE(ElegirLista(2).Aceptado());
  // One line was on the ticket when the list changed, hence one entry.
  EXPECT_EQ(LineasLog(QStringLiteral("Se modificó la lista de precios para el cliente")), 1);
  ASSERT_EQ(Escanear(QStringLiteral("750200")).estado, Estado::Agregado);
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 80);
  EXPECT_DOUBLE_EQ(Linea(1).PrecioUnitario, 40);
  EXPECT_DOUBLE_EQ(venta->Totales().Total, 120);

  // A list in dollars: each line at today's rate of that currency.
  tipos.hoy.insert(QStringLiteral("USD"), 17.5);
  // List 3 is priced in dollars here, while the sale stays in pesos. With the rate of 17.5,
  // product 1 becomes 10 x 17.5 = 175 and product 2 becomes 2 x 17.5 = 35; the line also keeps the
  // rate it was priced at.
  catalogo.productos[0].Precio3 = 10;
  catalogo.productos[1].Precio3 = 2;
  ASSERT_TRUE(ElegirLista(3).Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 175);
  EXPECT_DOUBLE_EQ(Linea(1).PrecioUnitario, 35);
  EXPECT_DOUBLE_EQ(Linea(1).ValorTipoCambioPrecio, 17.5);
}

TEST_F(PrecioLista, AScanThatGrowsALineLogsTheListOncePerRow) {
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  ASSERT_EQ(Escanear(QStringLiteral("750200")).estado, Estado::Agregado);
  // This scan joins the existing line of product 2 instead of adding one. The ticket then has two
  // rows, and the log holds two entries after all three scans.
  ASSERT_EQ(Escanear(QStringLiteral("750200")).estado, Estado::Agrupado);
  EXPECT_EQ(LineasLog(QStringLiteral("Se modificó la lista de precios para el cliente")), 2);
}

TEST_F(PrecioLista, ADollarCustomersTicketFollowsTheSalesRate) {
  // The page's rate edit, or a rate of today stored elsewhere before the next scan.
  for (const bool porEdicion : {true, false}) {
    SCOPED_TRACE(porEdicion ? "rate edit" : "rate of today");
    // Each pass starts again from 20, because the pass before left the rate at 25. At 20, product
    // 1's 100 pesos are 100 / 20 = 5 dollars.
    tipos.hoy.insert(QStringLiteral("USD"), 20);
    venta->NuevaVenta();
    venta->EstablecerCliente({5, QStringLiteral("C5"), QStringLiteral("Cliente"), 1});
    ASSERT_EQ(venta->EstablecerMonedaVenta(Dolar()).estado, Estado::Modificado);
    ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
    EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 5);

    tipos.hoy.insert(QStringLiteral("USD"), 25);
    // Only the edit reprices the ticket at once: 100 / 25 = 4. In the other pass nothing has
    // touched the sale yet, so the old line is checked after the next scan.
    if (porEdicion) {
      ASSERT_TRUE(venta->CambiarTipoCambioVenta(7, 25).Aceptado());
      EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 4);
    }
    // In the pass without an edit, this scan must bring the sale to 25 and reprice the line
    // already there, or the ticket would mix two rates. Both passes end at 100 / 25 + 50 / 25 = 4
    // + 2 = 6.
    ASSERT_EQ(Escanear(QStringLiteral("750200")).estado, Estado::Agregado);
    EXPECT_DOUBLE_EQ(venta->TipoCambioVenta(), 25);
    EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 4);
    EXPECT_DOUBLE_EQ(Linea(1).PrecioUnitario, 2);
    EXPECT_DOUBLE_EQ(venta->Totales().Total, 6);
  }
}

TEST_F(PrecioLista, APriceTypedByHandKeepsItsValueThroughAListChange) {
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  ASSERT_TRUE(venta->EditarPrecio(0, QStringLiteral("90"), Gerente()).Aceptado());
  // The manual tab: a typed price that is not the list's, and the list's own.
  ASSERT_EQ(venta->AgregarManual(Manual(QStringLiteral("70"))).estado, Estado::Agregado);
  // The text with its currency sign reads as 50, which is product 2's price on list 1, so the line
  // is not fixed. It also stays apart from the line typed at 70, although both are the same
  // product.
  ASSERT_EQ(venta->AgregarManual(Manual(QStringLiteral("$50.00"))).estado, Estado::Agregado);
  EXPECT_TRUE(Linea(0).PrecioFijo);
  EXPECT_TRUE(Linea(1).PrecioFijo);
  EXPECT_FALSE(Linea(2).PrecioFijo);

  ASSERT_TRUE(ElegirLista(2).Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 90);
  EXPECT_DOUBLE_EQ(Linea(1).PrecioUnitario, 70);
  // Of the two lines of product 2, only the one at the list's price moves, from 50 to 40.
  EXPECT_DOUBLE_EQ(Linea(2).PrecioUnitario, 40);
}

TEST_F(PrecioLista, AStoredLineKeepsItsStoredPrice) {
  // Only PrecioUnitarioOriginal carries the stored price; PrecioUnitario is left unset. The 95
  // expected after the calculation therefore comes from the stored original and not from the
  // catalogue, where product 1 costs 100.
  TPedidoDetalle d;
  d.IdProducto = 1;
  d.Cantidad = 1;
  d.CantidadBase = 1;
  d.PrecioUnitarioOriginal = 95;
  DetalleVenta lineas{LineaVenta::DePedidoDetalle(d, QStringLiteral("P-001"), QString())};
  EstadoPromociones estado;
  ASSERT_TRUE(venta->CalcularDetalle(lineas, estado));
  EXPECT_DOUBLE_EQ(lineas[0].PrecioUnitario, 95);
}

// Held yesterday on the dollar list at 17.50; today's rate is 15.00.
TEST_F(PrecioLista, AHeldSaleTakenUpSellsEveryListLineAtTodaysRateAndKeepsTypedPrices) {
  catalogo.productos[0].Precio3 = 10;
  catalogo.productos[1].Precio3 = 2;
  venta->EstablecerCliente({5, QStringLiteral("C5"), QStringLiteral("Cliente"), 3});
  // Builds a line as the store would return it, with the product's id doubling as the line's local
  // id so the two lines differ. No flag marks a typed price: the lines are told apart by their
  // figures, since 10 x 17.5 = 175 matches the list at the stored rate and 30 does not match 35.
  const auto guardada = [](int producto, double precio) {
    TPedidoDetalle d;
    d.IdProducto = producto;
    d.Cantidad = 1;
    d.CantidadBase = 1;
    d.PrecioUnitario = precio;
    d.PrecioUnitarioOriginal = precio;
    d.ValorTipoCambioPrecio = 17.5;
    d.IdDetalleLocal = producto;
    return LineaVenta::DePedidoDetalle(d, QString(), QString());
  };
  // Product 2's 30.00 was typed by hand (the list gave 35.00).
  venta->MostrarVentaGuardada({guardada(1, 175), guardada(2, 30)}, kEstatusAbierto);

  // No dollar rate exists for today yet, so the sale asks for one and leaves the lines as they
  // were. A partial repricing here would leave the ticket at two rates.
  EXPECT_EQ(venta->RetomarPreciosDeLista().estado, Estado::SolicitarTipoCambio);
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 175) << "nothing changes until today's rate is given";
  tipos.hoy.insert(QStringLiteral("USD"), 15);
  // The same call succeeds once the rate is there: 10 x 15 = 150, with the new rate stored on the
  // line, while 30 stays.
  ASSERT_TRUE(venta->RetomarPreciosDeLista().Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 150);
  EXPECT_DOUBLE_EQ(Linea(0).ValorTipoCambioPrecio, 15);
  EXPECT_DOUBLE_EQ(Linea(1).PrecioUnitario, 30);
  // A new unit of the same product is at the same rate.
  ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
  // Two units of product 1 at 150 plus the typed 30.
  EXPECT_DOUBLE_EQ(venta->Totales().Total, 330);
}

// Product 1 is 100.00 on the peso list and 5.00 on the dollar list. Held
// at a dollar rate of 20, taken up when today's is 25 (or still 20), then
// scanned again: its list lines sell at one price, today's, and a price
// typed by hand keeps its value in the sale's currency. The store holds
// each line's price beside the list rate it was priced at, and so does the
// back office once the sale is paid and sent.
TEST_F(PrecioLista, AHeldSaleTakenUpAndScannedAgainIsPricedAtTodaysRatesInEveryCurrency) {
  catalogo.productos[0].Precio3 = 5;
  // 7 matches none of the list prices that the combinations below produce, which are 4, 5, 100 and
  // 125, so a typed line can't be mistaken for a list line.
  const double kTecleado = 7;
  // One store serves all sixteen combinations, so orders and received sales pile up in it. Checks
  // below go by order id, or by the count before and after.
  pruebas::TiendaEnvio tienda;
  tienda.conexion.Ejecutar("UPDATE idsInformacionVendedor SET FolioVenta = '101'");
  caja.IdEmpresaActual = 1;
  caja.CajaActual.IdCaja = 1;
  caja.AlmacenActual.IdAlmacen = 1;
  caja.EmpresaActual.FacturacionGlobal = true;
  for (const bool enDolares : {false, true})
    for (const int lista : {1, 3})
      for (const double hoy : {25.0, 20.0})
        for (const bool tecleado : {false, true}) {
          SCOPED_TRACE(QStringLiteral("venta %1, lista %2, tipo de hoy %3, %4")
                           .arg(enDolares ? "USD" : "MXN")
                           .arg(lista)
                           .arg(hoy)
                           .arg(tecleado ? "con precio tecleado" : "sin precio tecleado")
                           .toStdString());
          // Starts an empty sale with the customer, list and currency of this combination. It runs
          // twice, before holding and before taking up, so both start from the same settings and
          // differ only in today's rate.
          const auto abrir = [&] {
            venta->NuevaVenta();
            venta->EstablecerCliente({5, QStringLiteral("C5"), QStringLiteral("Cliente"), lista});
            return enDolares ? venta->EstablecerMonedaVenta(Dolar()) : venta->EstablecerMonedaVenta(Peso());
          };
          // Held at 20.
          tipos.hoy.insert(QStringLiteral("USD"), 20);
          ASSERT_EQ(abrir().estado, Estado::Modificado);
          ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
          // Once the first line has a typed price, a second scan of the same product opens a new
          // line instead of joining it. That gives one typed line in row 0 and one list line in
          // row 1, the layout the checks below rely on.
          if (tecleado) {
            ASSERT_TRUE(venta->EditarPrecio(0, QString::number(kTecleado), Gerente()).Aceptado());
            ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
          }
          // Read before the sale is opened again, because that replaces the sale's rate with the
          // one of the day.
          const double tipoGuardado = venta->TipoCambioVenta();
          // Parked as the page parks it.
          DatosPedidoPendiente datos;
          datos.Serie = QStringLiteral("A");
          datos.Folio = QStringLiteral("101");
          datos.Ahora = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
          const TRespuesta parqueo = InsertarPedidoVentaPendiente(tienda.conexion, *venta, caja, datos);
          ASSERT_EQ(parqueo.IdRespuesta, 0) << parqueo.MensajeRespuesta.toStdString();
          const int idPedido = parqueo.ValorRespuesta.toInt();
          // The lines are read back from the store, not kept from memory, so whatever the store
          // doesn't hold is really lost before the sale is taken up.
          DetalleVenta guardadas;
          for (const TPedidoDetalle& d : ObtenerDetallesPedidoVigentes(tienda.conexion, idPedido))
            guardadas.append(LineaVenta::DePedidoDetalle(d, QStringLiteral("P-001"), QString()));

          // Taken up as the page does: the stored rate goes back on the sale first.
          tipos.hoy.insert(QStringLiteral("USD"), hoy);
          ASSERT_EQ(abrir().estado, Estado::Modificado);
          // The held prices were worked out at the old rate. In a dollar sale on list 1, the
          // stored 5 is 100 / 20; seen at a rate of 25 the list would give 4, and the line would
          // no longer match its list price.
          venta->AceptarTipoCambioVenta(venta->IdTipoCambioVenta(), tipoGuardado);
          venta->MostrarVentaGuardada(guardadas, kEstatusAbierto);
          ASSERT_TRUE(venta->RetomarPreciosDeLista().Aceptado());

          // Expected figures, worked out apart from the sale: list price times the list's rate,
          // divided by the sale's rate. With today at 25, a dollar sale on list 1 gives 100 x 1 /
          // 25 = 4, a peso sale on list 3 gives 5 x 25 / 1 = 125, and a dollar sale on list 3
          // gives 5 because the rates cancel out.
          const double tipoVenta = enDolares ? hoy : 1;
          const double precioLista = lista == 3 ? 5 : 100;
          const double tipoLista = lista == 3 ? hoy : 1;
          const double precioHoy = precioLista * tipoLista / tipoVenta;
          // Each line as it is stored (or received): its price in the sale's
          // currency is the list's price at the rate stored beside it.
          const auto revisarLineas = [&](const QList<std::pair<double, double>>& precioYTipo) {
            // The size is checked against the ticket in memory, so the ticket must still hold the
            // lines that were stored. A failure here leaves only this lambda, not the test.
            ASSERT_EQ(precioYTipo.size(), venta->Detalle().size());
            for (int fila = 0; fila < precioYTipo.size(); ++fila) {
              const auto [precio, tipo] = precioYTipo.at(fila);
              // For the typed line just the price is checked; the rate stored beside it is not.
              if (tecleado && fila == 0) {
                EXPECT_DOUBLE_EQ(precio, kTecleado);
                continue;
              }
              EXPECT_DOUBLE_EQ(tipo, tipoLista) << "fila " << fila;
              EXPECT_DOUBLE_EQ(precio, precioHoy) << "fila " << fila;
              // Ties the two stored figures together, allowing half a cent: in a dollar sale on
              // list 1 at 25, 4 x 25 equals 100 x 1.
              EXPECT_NEAR(precio * tipoVenta, precioLista * tipo, 0.005) << "fila " << fila;
            }
          };
          // Written back as the page writes a held sale that changed.
          const auto guardarYLeer = [&] {
            // Writes the ticket's discount, rate and lines over the held order, then returns what
            // the store has, as price and rate pairs. It uses EXPECT because a fatal ASSERT can't
            // be used in a function that returns a value.
            const CambiosVentaEnEspera cambios{venta->Totales().DescuentoTotal,
                                               venta->PorcDescuentoGlobalVenta(), 0, venta->TipoCambioVenta(),
                                               std::nullopt};
            APedidoDetalle lineas = venta->DetallePedido();
            const TRespuesta r = ActualizarVentaEnEspera(tienda.conexion, 3, idPedido, cambios, lineas);
            EXPECT_EQ(r.IdRespuesta, 0) << r.MensajeRespuesta.toStdString();
            QList<std::pair<double, double>> guardado;
            for (const TPedidoDetalle& d : ObtenerDetallesPedidoVigentes(tienda.conexion, idPedido))
              guardado.append({d.PrecioUnitario, d.ValorTipoCambioPrecio});
            return guardado;
          };
          // Checks the ticket in memory. Quantities of list lines are added up, so the check
          // doesn't depend on how units are grouped. With two list units at 4 and the typed line,
          // the total is 2 x 4 + 7 = 15.
          const auto revisar = [&](double cantidadLista) {
            EXPECT_DOUBLE_EQ(venta->TipoCambioVenta(), tipoVenta);
            // The typed line, when there is one, is the first.
            double cantidad = 0;
            for (int fila = 0; fila < venta->Detalle().size(); ++fila) {
              if (tecleado && fila == 0) {
                EXPECT_DOUBLE_EQ(Linea(fila).PrecioUnitario, kTecleado);
                continue;
              }
              EXPECT_DOUBLE_EQ(Linea(fila).PrecioUnitario, precioHoy);
              cantidad += Linea(fila).Cantidad;
            }
            EXPECT_DOUBLE_EQ(cantidad, cantidadLista);
            EXPECT_DOUBLE_EQ(venta->Totales().Total, cantidadLista * precioHoy + (tecleado ? kTecleado : 0));
          };
          {
            // The inner block ends this trace before the next scan, so later failures are not
            // labelled with it.
            SCOPED_TRACE("retomada");
            revisar(1);
            revisarLineas(guardarYLeer());
          }
          ASSERT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
          SCOPED_TRACE("escaneada otra vez");
          revisar(2);
          // The newly scanned unit must join the list line repriced on taking up. If the prices
          // differed, it would have to stand on a line of its own.
          EXPECT_EQ(venta->Detalle().size(), tecleado ? 2 : 1) << "the list's units share one line";
          revisarLineas(guardarYLeer());

          // Paid and sent: the back office gets each line as it is stored.
          ASSERT_EQ(PagarPedidoEnEspera(tienda.conexion, idPedido, 0, 0, 0, QString()).IdRespuesta, 0);
          // Earlier combinations already sent their sales, so the new one is recognised by the
          // count growing by exactly one and is taken from the end.
          const int recibidas = tienda.backoffice.VentasRecibidas().size();
          tienda.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, idPedido);
          const auto ventas = tienda.backoffice.VentasRecibidas();
          ASSERT_EQ(ventas.size(), recibidas + 1);
          QList<std::pair<double, double>> recibido;
          // The received figures go through the same check as the stored ones, so a price sent
          // with a rate that doesn't belong to it fails here.
          for (const auto& linea : ventas.last().lineas)
            recibido.append({linea.value(QStringLiteral("precioUnitario")).toDouble(),
                             linea.value(QStringLiteral("ValorTipoCambioPrecioPrecioProducto")).toDouble()});
          SCOPED_TRACE("recibida");
          revisarLineas(recibido);
        }
}

// A download changed product 1's price while it was on the ticket: the next
// entry of it, by scanner or by the manual tab, finds one price on the
// ticket, the new one; a price typed by hand stays.
TEST_F(PrecioLista, AnEntryAfterACatalogueChangeFindsTheTicketAtTheNewPrice) {
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  ASSERT_EQ(venta->AgregarManual(Manual(QStringLiteral("70"))).estado, Estado::Agregado);
  // Changes the price and raises the catalogue's version together, as one download. Raising the
  // version is part of the change, so a test that edits a price on a ticket in progress should do
  // both.
  const auto cambiarPrecio = [this](double precio) {
    catalogo.productos[0].PrecioUnitario = precio;
    ++catalogo.version;
  };
  cambiarPrecio(120);
  // The scan reprices the whole line, not just the new unit: two units at 120, not one at 100 and
  // one at 120.
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agrupado);
  ASSERT_EQ(venta->Detalle().size(), 2);
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 2);
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 120);
  EXPECT_DOUBLE_EQ(Linea(1).PrecioUnitario, 70);

  cambiarPrecio(130);
  // The typed text has to equal the new list price. Any other figure would count as a price typed
  // by hand and open a line of its own, as the 70 did.
  EntradaManual manual = Manual(QStringLiteral("$130.00"));
  manual.TextoProducto = QStringLiteral("P-001");
  manual.Producto = catalogo.ProductoPorIdProducto(1);
  ASSERT_EQ(venta->AgregarManual(manual).estado, Estado::Agrupado);
  ASSERT_EQ(venta->Detalle().size(), 2);
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 3);
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 130);
  EXPECT_DOUBLE_EQ(venta->Totales().Total, 3 * 130 + 70);

  // Held, changed again in the catalogue, then taken up: the same.
  DetalleVenta guardadas;
  for (TPedidoDetalle d : venta->DetallePedido()) {
    d.IdDetalleLocal = guardadas.size() + 1;
    guardadas.append(LineaVenta::DePedidoDetalle(d, QString(), QString()));
  }
  cambiarPrecio(140);
  venta->MostrarVentaGuardada(guardadas, kEstatusAbierto);
  ASSERT_TRUE(venta->RetomarPreciosDeLista().Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 140);
  EXPECT_DOUBLE_EQ(Linea(1).PrecioUnitario, 70);
  // The fourth unit joins the line already moved to 140, giving 4 x 140 + 70 = 630.
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agrupado);
  EXPECT_DOUBLE_EQ(venta->Totales().Total, 4 * 140 + 70);
}

// The store keeps no line's tax breakdown: a held sale taken up with nothing
// to price again shows the same tax rows and totals it had before.
TEST_F(PrecioLista, AHeldSaleTakenUpUnchangedKeepsItsTaxBreakdown) {
  // Only product 2 is taxed, so the breakdown has a single row and the other line shows that
  // untaxed lines add none.
  catalogo.Impuesto(2, kAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16));
  ASSERT_EQ(Escanear(QStringLiteral("750200")).estado, Estado::Agregado);
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  const TotalesVenta antes = venta->Totales();
  ASSERT_EQ(antes.Desglose.size(), 1);
  // Guards the comparisons below: with no tax at all, they would pass as zero against zero.
  ASSERT_GT(antes.Impuestos, 0);
  DetalleVenta guardadas;
  // Turning each line into an order detail and back drops its tax breakdown. The breakdown must
  // then be worked out again on taking up, even though no price changes.
  for (TPedidoDetalle d : venta->DetallePedido()) {
    d.IdDetalleLocal = guardadas.size() + 1;
    guardadas.append(LineaVenta::DePedidoDetalle(d, QString(), QString()));
  }
  venta->MostrarVentaGuardada(guardadas, kEstatusAbierto);
  ASSERT_TRUE(venta->RetomarPreciosDeLista().Aceptado());
  const TotalesVenta despues = venta->Totales();
  EXPECT_DOUBLE_EQ(despues.SubTotal, antes.SubTotal);
  EXPECT_DOUBLE_EQ(despues.Impuestos, antes.Impuestos);
  EXPECT_DOUBLE_EQ(despues.Total, antes.Total);
  ASSERT_EQ(despues.Desglose.size(), 1);
  EXPECT_EQ(despues.Desglose[0].Etiqueta, antes.Desglose[0].Etiqueta);
  EXPECT_DOUBLE_EQ(despues.Desglose[0].Importe, antes.Desglose[0].Importe);
}

TEST_F(PrecioLista, EveryDeleteIsLoggedBeforeItsChecks) {
  const QString texto = QStringLiteral("Se eliminó producto de la pantalla de ventas");
  // Three attempts follow: on an empty ticket, with no row selected, and on a real row. Two are
  // refused, yet each leaves an entry, so the log also shows deletions that came to nothing.
  EXPECT_EQ(venta->EliminarLinea(0).Mensaje, QStringLiteral("No hay datos en la tabla"));
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  EXPECT_EQ(venta->EliminarLinea(-1).Mensaje, QStringLiteral("Seleccione uno o más registros a eliminar"));
  EXPECT_EQ(venta->EliminarLinea(0).estado, Estado::Eliminado);
  EXPECT_EQ(LineasLog(texto), 3);
}

// Values beyond any shop's figures (999,999,999.99), or that no amount of the
// store or the wire can hold, are refused and leave the ticket as it was.
TEST_F(PrecioLista, AQuantityOrPriceBeyondTheBoundIsRefused) {
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  EntradaManual grande = Manual(QStringLiteral("1e308"));
  EntradaManual mucha = Manual(QStringLiteral("50"));
  mucha.Cantidad = QStringLiteral("1e308");
  // Each case holds a function, so it runs inside the loop and the ticket is checked right after
  // it. Amounts can fail where the quantity passes: 20,000,000 x 50 and 10,000,000 x 100 both give
  // 1,000,000,000, one cent over the bound.
  const struct {
    const char* nombre;
    std::function<ResultadoVenta()> accion;
    QString mensaje;
  } casos[] = {
      {"scanned quantity", [&] { return Escanear(QStringLiteral("1e308*750200")); },
       QStringLiteral("La cantidad excede el máximo permitido")},
      {"a scanned quantity just above the bound",
       [&] { return Escanear(QStringLiteral("1000000000*750200")); },
       QStringLiteral("La cantidad excede el máximo permitido")},
      {"a quantity within the bound whose amount is not",
       [&] { return Escanear(QStringLiteral("20000000*750200")); },
       QStringLiteral("El importe excede el máximo permitido")},
      {"manual quantity", [&] { return venta->AgregarManual(mucha); },
       QStringLiteral("La cantidad excede el máximo permitido")},
      {"manual price", [&] { return venta->AgregarManual(grande); },
       QStringLiteral("El precio excede el máximo permitido")},
      {"edited quantity",
       [&] { return venta->EditarCantidad(0, QStringLiteral("9999999999999999"), Gerente()); },
       QStringLiteral("La cantidad excede el máximo permitido")},
      {"edited price", [&] { return venta->EditarPrecio(0, QStringLiteral("99999999999999999"), Gerente()); },
       QStringLiteral("El precio excede el máximo permitido")},
      {"an edited price just above the bound",
       [&] { return venta->EditarPrecio(0, QStringLiteral("1000000000"), Gerente()); },
       QStringLiteral("El precio excede el máximo permitido")},
      {"an edited quantity's amount",
       [&] { return venta->EditarCantidad(0, QStringLiteral("10000000"), Gerente()); },
       QStringLiteral("El importe excede el máximo permitido")},
  };
  for (const auto& caso : casos) {
    const ResultadoVenta resultado = caso.accion();
    EXPECT_EQ(resultado.estado, Estado::Rechazado) << caso.nombre;
    EXPECT_EQ(resultado.Mensaje, caso.mensaje) << caso.nombre;
    // Fatal, because the next check reads row 0 and needs it to exist.
    ASSERT_EQ(venta->Detalle().size(), 1) << caso.nombre;
    EXPECT_DOUBLE_EQ(Linea(0).Importe, 100) << caso.nombre;
    EXPECT_DOUBLE_EQ(venta->Totales().Total, 100) << caso.nombre;
  }

  // Each line fits, their sum does not.
  ASSERT_TRUE(venta->EditarPrecio(0, QStringLiteral("999999999.99"), Gerente()).Aceptado());
  const ResultadoVenta otra = Escanear(QStringLiteral("750200"));
  EXPECT_EQ(otra.Mensaje, QStringLiteral("El importe excede el máximo permitido"));
  EXPECT_EQ(venta->Detalle().size(), 1);
}

}  // namespace
}  // namespace zarvo::prueba
