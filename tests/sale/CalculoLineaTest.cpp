/*
 * Checks the amounts of a sale line, from unit price through discounts and taxes to the totals and
 * their breakdown. A test first prepares the product, its taxes and the rates in memory, then
 * scans the code, and reads the line and the totals. Changes made after the scan reach the line
 * through an edit or a repricing. A few checks skip the sale and call the tax calculation or the
 * breakdown sum directly, to reach cases that a scan would not isolate.
 */
#include <gtest/gtest.h>

#include "AyudaVenta.h"
#include "sale/ImpuestosVenta.h"

namespace zarvo::prueba {
namespace {

using Estado = ResultadoVenta::Estado;

// A tax with this mark is added into the unit price and leaves no row in the breakdown.
const QString kNoDesglosar = QStringLiteral("No Desglosar");

class CalculoLinea : public VentaPrueba {
 protected:
  // At a price of 100 a percentage can be read straight off as an amount.
  CalculoLinea() { catalogo.Agregar(1, QStringLiteral("P-001"), QStringLiteral("750100"), 100); }
  // Returns a reference into the catalogue, so a change made through it before the scan shows in
  // the line.
  TProducto& Producto() { return catalogo.productos[0]; }
};

TEST_F(CalculoLinea, ListThreeInDollarsAtTodaysRate) {
  tipos.hoy.insert(QStringLiteral("USD"), 17.5);
  Producto().Precio3 = 10;
  // Moves the customer to list 3, the one priced in dollars. The sale stays in pesos, so 10
  // dollars at 17.5 become 175.
  venta->EstablecerCliente({5, QStringLiteral("C5"), QString(), 3});
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 175);
  EXPECT_DOUBLE_EQ(Linea(0).ValorTipoCambioPrecio, 17.5);
  EXPECT_DOUBLE_EQ(Linea(0).ComoPedidoDetalle().ValorTipoCambioPrecio, 17.5);
}

TEST_F(CalculoLinea, ABoxOfTwelveSoldByThePiece) {
  Producto().UsaUnidades = true;
  Producto().Unidad = QStringLiteral("CJA");
  Producto().ClaveUnidadVenta = QStringLiteral("PZA");
  Producto().PrecioUnitario = 120;
  // The key is the sale unit followed by the product's own unit, and the value is how many of the
  // first make one of the second. A box at 120 gives 120 / 12 = 10 a piece, and three pieces are 3
  // / 12 = 0.25 of a box.
  catalogo.factores.insert({QStringLiteral("PZA"), QStringLiteral("CJA")}, 12);
  ASSERT_EQ(Escanear(QStringLiteral("3*750100")).estado, Estado::Agregado);
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 10);
  EXPECT_DOUBLE_EQ(Linea(0).Importe, 30);
  const TPedidoDetalle registro = Linea(0).ComoPedidoDetalle();
  EXPECT_DOUBLE_EQ(registro.CantidadBase, 0.25);
  EXPECT_EQ(registro.ClaveUnidad, QStringLiteral("PZA"));
  EXPECT_EQ(registro.ClaveUnidadBase, QStringLiteral("CJA"));
}

TEST_F(CalculoLinea, LineCategoryAndGlobalDiscountsEachOnTheRest) {
  Producto().DescuentoProducto = 10;
  venta->EstablecerDescuentoCategoriaPrecio(5);
  // Set while the sale is still empty, the discount applies to the line scanned afterwards. The
  // message returns the accepted percentage with two decimals.
  ASSERT_EQ(venta->EstablecerDescuentoGlobal(QStringLiteral("2")).Mensaje, QStringLiteral("2.00"));
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  // Each percentage works on what the one before left: 100 less 10% is 90, less 5% is 85.50, less
  // 2% is 83.79. Adding them up to 17% would give 83.
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 83.79);
  EXPECT_DOUBLE_EQ(Linea(0).ImporteDescuento, 16.21);
  EXPECT_DOUBLE_EQ(venta->Totales().DescuentoTotal, 16.21);
  EXPECT_DOUBLE_EQ(venta->Totales().Total, 83.79);
}

TEST_F(CalculoLinea, AFractionalPercentageStaysAfterEdits) {
  // Half a point is kept through the edits: two units are 200 less 25. A percentage rounded to 13
  // would take off 26.
  Producto().DescuentoProducto = 12.5;
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 87.5);
  ASSERT_TRUE(venta->EditarCantidad(0, QStringLiteral("2"), Gerente()).Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 175);
  EXPECT_DOUBLE_EQ(Linea(0).ImporteDescuento, 25);
  ASSERT_TRUE(venta->EstablecerDescuentoGlobal(QStringLiteral("2.5")).Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 170.62);  // 175 − 4.38 (4.375 rounded half away from zero)
}

TEST_F(CalculoLinea, AFoldedTaxGoesOnTheUndiscountedPrice) {
  catalogo.Impuesto(1, kAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16, kNoDesglosar));
  Producto().DescuentoProducto = 10;
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  // The tax is 16% of the full 100, so the price shows 116; the 10% discount is then taken from
  // 116, which is 11.60 and leaves 104.40. Taxing the discounted 90 instead would add just 14.40.
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 116);
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 104.4);
  EXPECT_DOUBLE_EQ(Linea(0).ImporteDescuento, 11.6);
  EXPECT_DOUBLE_EQ(Linea(0).Importe, 104.4);
  EXPECT_TRUE(venta->Totales().Desglose.isEmpty());
}

TEST_F(CalculoLinea, TwoEditsLeaveAFoldedLineAsItWas) {
  catalogo.Impuesto(1, kAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16, kNoDesglosar));
  Escanear(QStringLiteral("750100"));
  ASSERT_TRUE(venta->EditarCantidad(0, QStringLiteral("2"), Gerente()).Aceptado());
  ASSERT_TRUE(venta->EditarCantidad(0, QStringLiteral("1"), Gerente()).Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 116);
  // Edits start again from this stored price of 100. Starting from the shown 116 would fold the
  // tax in twice and give 134.56.
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitarioOriginal, 100);
  EXPECT_DOUBLE_EQ(Linea(0).Importe, 116);
}

TEST_F(CalculoLinea, AFullDiscountKeepsThePriceAndLoweringItRepricesTheLine) {
  catalogo.Impuesto(1, kAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16, kNoDesglosar));
  Producto().DescuentoProducto = 100;
  Escanear(QStringLiteral("750100"));
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 0);
  EXPECT_DOUBLE_EQ(Linea(0).Importe, 0);
  // With nothing left to charge, the tax is not folded and the price stays at 100. Lowering the
  // discount to 0 works the line out again from there, and the price becomes 116.
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 100);
  ASSERT_TRUE(venta->EditarDescuento(0, QStringLiteral("0"), Gerente()).Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 116);
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 116);
  EXPECT_DOUBLE_EQ(venta->Totales().DescuentoTotal, 0);
}

// The taxes are paired with their group, which decides the base they are worked out on. The line's
// tax is signed, so a withheld tax is negative there, while its breakdown row holds a positive
// amount. The price comes last so that rows can leave it at 100.
struct CasoImpuestos {
  const char* nombre;
  QList<QPair<QString, ImpuestoLinea>> impuestos;
  bool clienteDesglosa;
  double impuestosLinea;
  double precioMostrado;
  AImpuestoVenta desglose;
  double precio = 100;
};

class ImpuestosLinea : public CalculoLinea, public ::testing::WithParamInterface<CasoImpuestos> {};

TEST_P(ImpuestosLinea, OnOneLine) {
  Producto().PrecioUnitario = GetParam().precio;
  for (const auto& [grupo, impuesto] : GetParam().impuestos) catalogo.Impuesto(1, grupo, impuesto);
  catalogo.clientesDesglosan.insert(5, GetParam().clienteDesglosa);
  // The fixture set customer 5 before this case's flag was in the catalogue, so the customer is
  // set again before the scan.
  venta->EstablecerCliente({5, QStringLiteral("C5"), QString(), 1});
  ASSERT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  EXPECT_DOUBLE_EQ(Linea(0).Impuestos, GetParam().impuestosLinea);
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, GetParam().precioMostrado);
  const AImpuestoVenta desglose = venta->Totales().Desglose;
  // Stops the test here if the counts differ, since the loop indexes both lists. Rows are compared
  // by position, so their order counts too.
  ASSERT_EQ(desglose.size(), GetParam().desglose.size());
  for (int i = 0; i < desglose.size(); ++i) {
    EXPECT_EQ(desglose[i].Clave, GetParam().desglose[i].Clave);
    EXPECT_EQ(desglose[i].Etiqueta, GetParam().desglose[i].Etiqueta);
    EXPECT_DOUBLE_EQ(desglose[i].Importe, GetParam().desglose[i].Importe);
  }
  // Folded taxes are already in the subtotal and their line tax is 0, so the sum holds for them as
  // well.
  EXPECT_DOUBLE_EQ(venta->Totales().Total, Linea(0).SubTotal + GetParam().impuestosLinea);
}

// A tax marked this way follows the customer's flag: without it the 16 is folded and the price is
// 116, with it the price stays at 100 and the tax gets its own row.
const QString kPeticion = QStringLiteral("Peticion Cliente/Producto");

// Taxes in the first group raise the base of those in the second: IEPS is 8% of 100, then IVA is
// 16% of 108, or 17.28, together 25.28. With both folded the price is 100 + 8 + 17.28 = 125.28. A
// withheld 10% takes 10 off the line. An exempt IVA still gets a breakdown row of 0, while an
// exempt IEPS and a zero ISH get none. A breakdown key joins type, tax and rate, so equal taxes of
// different lines meet in one row.
INSTANTIATE_TEST_SUITE_P(
    Casos, ImpuestosLinea,
    ::testing::Values(
        CasoImpuestos{"IVA",
                      {{kAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16)}},
                      false,
                      16,
                      100,
                      {{QStringLiteral("TrasladadoIVA0.16"), QStringLiteral("IVA 16% $"), 16}}},
        CasoImpuestos{"IepsAntesDeIva",
                      {{kAfectaSubTotal, Tasa(QStringLiteral("IEPS"), 0.08)},
                       {kNoAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16)}},
                      false,
                      25.28,
                      100,
                      {{QStringLiteral("TrasladadoIEPS0.08"), QStringLiteral("IEPS 8% $"), 8},
                       {QStringLiteral("TrasladadoIVA0.16"), QStringLiteral("IVA 16% $"), 17.28}}},
        // Each tax rounds to the cent on its own: 2.66 + 5.75, where the
        // unrounded sum 2.664 + 5.75424 would give 8.42.
        CasoImpuestos{"IepsAntesDeIvaRedondeadosUnoPorUno",
                      {{kAfectaSubTotal, Tasa(QStringLiteral("IEPS"), 0.08)},
                       {kNoAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16)}},
                      false,
                      8.41,
                      33.30,
                      {{QStringLiteral("TrasladadoIEPS0.08"), QStringLiteral("IEPS 8% $"), 2.66},
                       {QStringLiteral("TrasladadoIVA0.16"), QStringLiteral("IVA 16% $"), 5.75}},
                      33.30},
        CasoImpuestos{"IsrRetenido",
                      {{kAfectaSubTotal, Tasa(QStringLiteral("ISR"), 0.10, QStringLiteral("Desglosar"),
                                              QStringLiteral("Retenido"))}},
                      false,
                      -10,
                      100,
                      {{QStringLiteral("RetenidoISR0.1"), QStringLiteral("ISR Ret. 10% $"), 10}}},
        CasoImpuestos{"IvaExento",
                      {{kAfectaSubTotal,
                        {QStringLiteral("Trasladado"), QStringLiteral("IVA"), QStringLiteral("Exento"), 0,
                         QStringLiteral("Desglosar")}},
                       {kAfectaSubTotal,
                        {QStringLiteral("Trasladado"), QStringLiteral("IEPS"), QStringLiteral("Exento"), 0,
                         QStringLiteral("Desglosar")}},
                       {kAfectaSubTotal, Tasa(QStringLiteral("ISH"), 0)}},
                      false,
                      0,
                      100,
                      {{QStringLiteral("TrasladadoIVA0"), QStringLiteral("IVA $"), 0}}},
        CasoImpuestos{"BothFolded",
                      {{kAfectaSubTotal, Tasa(QStringLiteral("IEPS"), 0.08, kNoDesglosar)},
                       {kNoAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16, kNoDesglosar)}},
                      false,
                      0,
                      125.28,
                      {}},
        CasoImpuestos{"PeticionSinPeticion",
                      {{kAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16, kPeticion)}},
                      false,
                      0,
                      116,
                      {}},
        CasoImpuestos{"PeticionDelCliente",
                      {{kAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16, kPeticion)}},
                      true,
                      16,
                      100,
                      {{QStringLiteral("TrasladadoIVA0.16"), QStringLiteral("IVA 16% $"), 16}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(CalculoLinea, AMissingProductRowLeavesThePriceUnfolded) {
  // Product 99 has taxes but no row in the catalogue. The IVA marked for folding therefore leaves
  // the price at 100, while the broken-out IEPS still yields its 8.
  catalogo.Impuesto(99, kAfectaSubTotal, Tasa(QStringLiteral("IEPS"), 0.08));
  catalogo.Impuesto(99, kAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16, kNoDesglosar));
  // The last argument is called to get the exchange rate; 1.0 leaves amounts as they are.
  const auto calculo = CalcularImpuestosLinea(catalogo, {99, 1, 1, 100, 100}, false, caja.FormatoNumero,
                                              [] { return std::optional<double>(1.0); });
  ASSERT_TRUE(calculo);
  EXPECT_DOUBLE_EQ(calculo->PrecioUnitarioImpuestosIncluidos, 100);
  EXPECT_DOUBLE_EQ(calculo->Impuestos, 8);
}

TEST_F(CalculoLinea, AQuotaPerFiscalUnitAtFactorTwelveBrokenOutAndFolded) {
  Producto().UsaUnidades = true;
  Producto().Unidad = QStringLiteral("CJA");
  Producto().ClaveUnidadVenta = QStringLiteral("PZA");
  Producto().PrecioUnitario = 120;
  Producto().CantidadFiscal = 1;
  catalogo.factores.insert({QStringLiteral("PZA"), QStringLiteral("CJA")}, 12);
  // The quota is 12 for a fiscal unit and a box holds one, so three pieces, 0.25 of a box, owe 12
  // × 0.25 = 3.
  catalogo.Impuesto(1, kAfectaSubTotal, Cuota(QStringLiteral("IEPS"), 12));
  ASSERT_EQ(Escanear(QStringLiteral("3*750100")).estado, Estado::Agregado);
  // Three pieces are a quarter box: a quarter of the quota.
  EXPECT_DOUBLE_EQ(Linea(0).Impuestos, 3);
  ASSERT_EQ(venta->Totales().Desglose.size(), 1);
  // The key of a quota is just the tax's name, without the type and rate that a rate tax has in
  // its key.
  EXPECT_EQ(venta->Totales().Desglose[0].Clave, QStringLiteral("IEPS"));
  EXPECT_EQ(venta->Totales().Desglose[0].Etiqueta, QStringLiteral("IEPS $"));

  catalogo.impuestos.clear();
  catalogo.Impuesto(1, kAfectaSubTotal, Cuota(QStringLiteral("IEPS"), 12, kNoDesglosar));
  // The line was scanned under the old tax, and repricing makes it take the new one. Folded, the
  // quota is 12 / 12 = 1 a piece, so the price is 10 + 1 = 11 and three cost 33.
  ASSERT_TRUE(venta->ActualizarPreciosListaCliente().Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 11);
  EXPECT_DOUBLE_EQ(Linea(0).Importe, 33);
}

TEST_F(CalculoLinea, AQuotaInDollarsAndWithoutTodaysRate) {
  Producto().CantidadFiscal = 1;
  // Quotas are in pesos even when the sale is in dollars, so 35 / 17.5 = 2 for each unit and 4 for
  // two.
  catalogo.Impuesto(1, kAfectaSubTotal, Cuota(QStringLiteral("IEPS"), 35));
  tipos.hoy.insert(QStringLiteral("USD"), 17.5);
  ASSERT_EQ(venta->EstablecerMonedaVenta(Dolar()).estado, Estado::Modificado);
  ASSERT_EQ(Escanear(QStringLiteral("2*750100")).estado, Estado::Agregado);
  EXPECT_DOUBLE_EQ(Linea(0).Impuestos, 4);  // 35 pesos are 2 dollars a unit

  // The day changes under the open sale: nothing is recomputed with a rate of 0.
  tipos.hoy.clear();
  // Without a rate the edit is turned down as a whole: the result names the currency whose rate is
  // needed, and the line keeps its quantity of 2 and its tax of 4.
  const ResultadoVenta resultado = venta->EditarCantidad(0, QStringLiteral("3"), Gerente());
  EXPECT_EQ(resultado.estado, Estado::SolicitarTipoCambio);
  EXPECT_EQ(resultado.MonedaTipoCambio.Clave, QStringLiteral("USD"));
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 2);
  EXPECT_DOUBLE_EQ(Linea(0).Impuestos, 4);

  bool pedido = false;
  // An empty rate must empty the whole result, so that a caller can't take a tax of zero for a
  // real one. The flag shows that the rate was in fact asked for.
  const auto sinTipo = CalcularImpuestosLinea(catalogo, {1, 1, 1, 100, 100}, false, caja.FormatoNumero, [&] {
    pedido = true;
    return std::optional<double>();
  });
  EXPECT_TRUE(pedido);
  EXPECT_FALSE(sinTipo);
}

// The first line is 100 + 8 + 17.28 = 125.28 and the second 50 + 8 = 58, in all 183.28. Their IVA
// shares one key and so one row, in second place because IEPS was seen first.
TEST_F(CalculoLinea, TotalsAndBreakdownAreSummedFromTheLinesAfterADelete) {
  catalogo.Agregar(2, QStringLiteral("P-002"), QStringLiteral("750200"), 50);
  catalogo.Impuesto(1, kAfectaSubTotal, Tasa(QStringLiteral("IEPS"), 0.08));
  catalogo.Impuesto(1, kNoAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16));
  catalogo.Impuesto(2, kAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16));
  Escanear(QStringLiteral("750100"));
  Escanear(QStringLiteral("750200"));
  TotalesVenta totales = venta->Totales();
  ASSERT_EQ(totales.Desglose.size(), 2);
  EXPECT_DOUBLE_EQ(totales.Desglose[1].Importe, 25.28);  // 17.28 + 8.00
  EXPECT_DOUBLE_EQ(totales.Total, 183.28);

  // The other line moves up to row 0, which is why the next deletion uses the same index. IEPS
  // belonged only to the deleted line, so its row goes away.
  ASSERT_EQ(venta->EliminarLinea(0).estado, Estado::Eliminado);
  totales = venta->Totales();
  ASSERT_EQ(totales.Desglose.size(), 1);
  EXPECT_EQ(totales.Desglose[0].Clave, QStringLiteral("TrasladadoIVA0.16"));
  EXPECT_DOUBLE_EQ(totales.Desglose[0].Importe, 8);
  EXPECT_DOUBLE_EQ(totales.SubTotal, 50);
  EXPECT_DOUBLE_EQ(totales.Total, 58);
  EXPECT_EQ(totales.ImporteConLetra, QStringLiteral("CINCUENTA Y OCHO PESOS 00/100 MXN"));

  ASSERT_EQ(venta->EliminarLinea(0).estado, Estado::Eliminado);
  totales = venta->Totales();
  EXPECT_DOUBLE_EQ(totales.Total, 0);
  EXPECT_TRUE(totales.Desglose.isEmpty());
  // An empty sale has no amount in words, rather than a zero spelled out.
  EXPECT_TRUE(totales.ImporteConLetra.isEmpty());
  // With no lines left, row 0 is answered with a message instead of being read.
  EXPECT_EQ(venta->EliminarLinea(0).Mensaje, QStringLiteral("No hay datos en la tabla"));
}

// Lines whose taxes come in different orders, a key first seen late and a
// line without taxes: one row per key in the order keys first appear, each
// running sum rounded to the mask at every addition.
TEST(SumarDesglose, RowsByKeyInFirstSeenOrderWhateverTheLinesOrder) {
  // Fills in just the taxes of each line, as the sum needs nothing else. The label is made from
  // the key, so a label put on the wrong row would show.
  const auto linea = [](std::initializer_list<std::pair<const char*, double>> impuestos) {
    LineaVenta l;
    for (const auto& [clave, importe] : impuestos)
      l.ImpuestosLinea.append({QString::fromLatin1(clave), QStringLiteral("et ") + clave, importe});
    return l;
  };
  const DetalleVenta detalle = {
      linea({{"A", 1.10}, {"B", 2.00}}),
      linea({{"B", 0.01}}),
      linea({}),
      linea({{"C", 5.00}, {"A", 0.20}}),
      linea({{"A", 0.30}, {"B", 0.02}, {"C", 0.005}}),
      linea({{"C", 1.00}}),
  };
  // A adds up to 1.10 + 0.20 + 0.30 = 1.60 and B to 2.00 + 0.01 + 0.02 = 2.03. C goes from 5.00 to
  // 5.01 with the half cent and then to 6.01. C stays last although the fourth line lists it
  // before A, because A had already appeared in the first.
  const AImpuestoVenta desglose = SumarDesglose(detalle, QStringLiteral("#,##0.00"));
  ASSERT_EQ(desglose.size(), 3);
  const struct {
    const char* clave;
    double importe;
  } esperado[] = {{"A", 1.60}, {"B", 2.03}, {"C", 6.01}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(desglose[i].Clave, QString::fromLatin1(esperado[i].clave)) << i;
    EXPECT_EQ(desglose[i].Etiqueta, QStringLiteral("et ") + esperado[i].clave) << i;
    EXPECT_DOUBLE_EQ(desglose[i].Importe, esperado[i].importe) << i;
  }
}

}  // namespace
}  // namespace zarvo::prueba
