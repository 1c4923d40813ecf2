/*
 * Checks how an entry becomes a sale line, first by scanner text and then by the manual form.
 * Scanner text is split into quantity and code, the code is looked up in the catalogue, and the
 * sale then adds a line, groups it with an equal one, lowers or deletes one, or refuses. The
 * manual form passes a product already chosen, together with the typed quantity, price, unit and
 * remarks. Both ways need a customer, and a rate for today where another currency is involved.
 * Tests read the outcome from the ResultadoVenta returned and from the lines, which a refusal must
 * leave alone.
 */
#include <gtest/gtest.h>

#include "AyudaVenta.h"

namespace zarvo::prueba {
namespace {

using Estado = ResultadoVenta::Estado;

struct CasoSeparar {
  const char* texto;
  double cantidad;
  const char* codigo;
};

class SepararCodigo : public ::testing::TestWithParam<CasoSeparar> {};

TEST_P(SepararCodigo, SplitsQuantityAndCode) {
  // The split is a static function, so these cases need no sale and no catalogue.
  const CodigoSeparado separado = Venta::SepararCodigoProducto(QString::fromUtf8(GetParam().texto));
  EXPECT_DOUBLE_EQ(separado.Cantidad, GetParam().cantidad);
  EXPECT_EQ(separado.Codigo, QString::fromUtf8(GetParam().codigo));
}

// The sign stays with the quantity because a negative entry has a meaning later, when it lowers a
// line. A part before the star that is no number, as in "abc*X", leaves the whole text as the code
// with quantity 1.
INSTANTIATE_TEST_SUITE_P(
    Casos, SepararCodigo,
    ::testing::Values(CasoSeparar{"750100", 1, "750100"}, CasoSeparar{"3*750100", 3, "750100"},
                      // A zero quantity or an empty code: the whole text is the code.
                      CasoSeparar{"0*750100", 1, "0*750100"}, CasoSeparar{"3*", 1, "3*"},
                      CasoSeparar{"1,000*750100", 1000, "750100"}, CasoSeparar{"-2*750100", -2, "750100"},
                      CasoSeparar{"2.5*P-001", 2.5, "P-001"}, CasoSeparar{"2*A\"B", 2, "A\"B"},
                      // Pairs: the last one counts.
                      CasoSeparar{"2*X*4*Y", 4, "Y"}, CasoSeparar{"abc*X", 1, "abc*X"}));

class EntradaEscaner : public VentaPrueba {
 protected:
  // Numbers and barcodes differ, so a test can tell which of the two found the product. The
  // barcode with letters is there for the check on small letters.
  EntradaEscaner() {
    catalogo.Agregar(1, QStringLiteral("P-001"), QStringLiteral("750100"), 100);
    catalogo.Agregar(2, QStringLiteral("P-002"), QStringLiteral("ABC123"), 50);
  }
};

TEST_F(EntradaEscaner, OneLookupPerEntryWhatEverTheCodeIs) {
  struct Caso {
    const char* texto;
    double cantidad;
    int idProducto;
  };
  for (const Caso& caso : {Caso{"3*750100", 3, 1}, Caso{"P-002", 1, 2}, Caso{"2*P-001", 2, 1}}) {
    // Without a new sale the next entry would join the lines of the last case and Linea(0) might
    // be another product. The customer is lost with the old sale and must be set again.
    venta->NuevaVenta();
    venta->EstablecerCliente({5, QStringLiteral("C5"), QString(), 1});
    catalogo.busquedas = 0;
    const ResultadoVenta resultado = Escanear(QString::fromUtf8(caso.texto));
    ASSERT_EQ(resultado.estado, Estado::Agregado) << caso.texto;
    // The count must be 1 even when the code is a product number and not a barcode, as in "P-002",
    // so a second search after a failed one would break this.
    EXPECT_EQ(catalogo.busquedas, 1) << caso.texto;
    EXPECT_EQ(Linea(0).IdProducto, caso.idProducto);
    EXPECT_DOUBLE_EQ(Linea(0).Cantidad, caso.cantidad);
  }
}

TEST_F(EntradaEscaner, SmallLettersFindByBarcodeThenByNumber) {
  // The catalogue holds ABC123 in capitals, as a barcode. The next scan finds P-001 the same way,
  // this time by its number.
  ASSERT_EQ(Escanear(QStringLiteral("2*abc123")).estado, Estado::Agregado);
  EXPECT_EQ(Linea(0).IdProducto, 2);
  ASSERT_EQ(Escanear(QStringLiteral("p-001")).estado, Estado::Agregado);
  EXPECT_EQ(Linea(1).IdProducto, 1);
}

TEST_F(EntradaEscaner, RefusalsAddNoLine) {
  catalogo.Agregar(3, QStringLiteral("P-003"), QStringLiteral("999"), 10).IdCategoria = 7;
  // The restriction is stored under the category, so it reaches product 3 through the IdCategoria
  // of 7 set on the line above.
  catalogo.restricciones.insert(7, QStringLiteral("La categoría no se vende a esta hora"));
  struct Caso {
    const char* texto;
    const char* mensaje;
  };
  // "0*750100" fails as an unknown code, not as a bad quantity, because a zero leaves the whole
  // text as the code. "-1*750100" does find its product, but there is no line to lower, so the
  // quantity is refused.
  for (const Caso& caso :
       {Caso{"0*750100", "No se encontró el producto"}, Caso{"2*75\"0100", "No se encontró el producto"},
        Caso{"2*999", "La categoría no se vende a esta hora"},
        Caso{"-1*750100", "La cantidad ingresada debe ser mayor a 0"}}) {
    const ResultadoVenta resultado = Escanear(QString::fromUtf8(caso.texto));
    EXPECT_EQ(resultado.estado, Estado::Rechazado) << caso.texto;
    EXPECT_EQ(resultado.Mensaje, QString::fromUtf8(caso.mensaje)) << caso.texto;
  }
  EXPECT_TRUE(venta->Detalle().isEmpty());
  // Refused entries do not open the sale either: its status stays as it was before the first line.
  EXPECT_EQ(venta->EstatusVenta(), kEstatusNoAplica);

  venta->EstablecerCliente({});
  EXPECT_EQ(Escanear(QStringLiteral("750100")).Mensaje, QStringLiteral("Indique un Cliente"));
}

TEST_F(EntradaEscaner, ANumberThatIsAnotherBarcodeListsBoth) {
  // The number of this product equals the barcode of product 1, so one text fits two products.
  catalogo.Agregar(3, QStringLiteral("750100"), QStringLiteral("X1"), 10);
  const ResultadoVenta resultado = Escanear(QStringLiteral("750100"));
  EXPECT_EQ(resultado.estado, Estado::ProductosMismoCodigo);
  // The sale does not pick one by itself: both products come back in the result, and no line is
  // added until a choice is made.
  EXPECT_EQ(resultado.Productos.size(), 2);
  EXPECT_TRUE(venta->Detalle().isEmpty());
}

TEST_F(EntradaEscaner, AListCurrencyWithoutTodaysRateAsksForItThenAdds) {
  // The last value selects the customer's price list, here 3, which makes the scan use Precio3 in
  // dollars.
  venta->EstablecerCliente({5, QStringLiteral("C5"), QString(), 3});
  catalogo.productos[0].Precio3 = 10;
  ResultadoVenta resultado = Escanear(QStringLiteral("750100"));
  ASSERT_EQ(resultado.estado, Estado::SolicitarTipoCambio);
  EXPECT_EQ(resultado.ContextoTipoCambio, kContextoTipoCambioProducto);
  EXPECT_EQ(resultado.MonedaTipoCambio.Clave, QStringLiteral("USD"));
  EXPECT_TRUE(venta->Detalle().isEmpty());

  tipos.hoy.insert(QStringLiteral("USD"), 17.5);
  // The request left nothing behind, so the same text is simply scanned again once the rate
  // exists. The 10 dollars at 17.5 become 175 pesos, and the line keeps the rate it used.
  resultado = Escanear(QStringLiteral("750100"));
  ASSERT_EQ(resultado.estado, Estado::Agregado);
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 175.00);
  EXPECT_DOUBLE_EQ(Linea(0).ValorTipoCambioPrecio, 17.5);
}

TEST_F(EntradaEscaner, ASaleCurrencyWithoutTodaysRateAsksForTheCustomersRate) {
  EXPECT_EQ(venta->EstablecerMonedaVenta(Dolar()).estado, Estado::SolicitarTipoCambio);
  // The unanswered request still holds the sale back: the scan asks again, with the customer's
  // context and not the product's, before any line is added.
  const ResultadoVenta resultado = Escanear(QStringLiteral("750100"));
  EXPECT_EQ(resultado.estado, Estado::SolicitarTipoCambio);
  EXPECT_EQ(resultado.ContextoTipoCambio, kContextoTipoCambioCliente);
  EXPECT_EQ(resultado.MonedaTipoCambio.Clave, QStringLiteral("USD"));
  EXPECT_TRUE(venta->Detalle().isEmpty());
}

TEST_F(EntradaEscaner, GroupingGoesToTheFirstEqualLineOnly) {
  Escanear(QStringLiteral("750100"));
  // At 90 the first line no longer equals a fresh entry at 100, so the next scan has to open a
  // second line.
  ASSERT_TRUE(venta->EditarPrecio(0, QStringLiteral("90"), Gerente()).Aceptado());
  // Another base price: a line of its own.
  EXPECT_EQ(Escanear(QStringLiteral("750100")).estado, Estado::Agregado);
  // Setting the price back makes both lines equal, but the edit does not merge them; this gives
  // the following scan two candidates.
  ASSERT_TRUE(venta->EditarPrecio(0, QStringLiteral("100"), Gerente()).Aceptado());

  // The first match takes all of it: 1 plus 2 is 3 in row 0, while row 1 keeps 1. The sub-totals
  // are 300 and 100, hence 400.
  const ResultadoVenta resultado = Escanear(QStringLiteral("2*750100"));
  EXPECT_EQ(resultado.estado, Estado::Agrupado);
  EXPECT_EQ(resultado.Fila, 0);
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 3);
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 300);
  EXPECT_DOUBLE_EQ(Linea(1).Cantidad, 1);
  EXPECT_EQ(venta->Totales().SubTotal, 400);
}

TEST_F(EntradaEscaner, ANegativeQuantityLowersOrDeletesAnEqualLineBehindTheDeleteGate) {
  Escanear(QStringLiteral("3*750100"));
  Escanear(QStringLiteral("P-002"));

  // Lowering 3 to 2 leaves a line in place, so the answer is Reducido and the sub-total follows to
  // 200.
  EXPECT_EQ(Escanear(QStringLiteral("-1*750100")).estado, Estado::Reducido);
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 2);
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 200);
  // Below 0 is refused; the line stays.
  EXPECT_EQ(Escanear(QStringLiteral("-5*750100")).Mensaje,
            QStringLiteral("La cantidad ingresada debe ser mayor a 0"));
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 2);

  // From here a deletion needs authorisation. Taking 2 from the remaining 2 reaches 0, which means
  // deleting the line, so the entry is refused until the scan passes true as its second argument.
  catalogo.autorizacionEliminar = true;
  EXPECT_EQ(Escanear(QStringLiteral("-2*750100")).estado, Estado::Rechazado);
  EXPECT_EQ(venta->Detalle().size(), 2);
  EXPECT_EQ(Escanear(QStringLiteral("-2*750100"), true).estado, Estado::Eliminado);
  // The check has to stop the test if it fails, because Linea(0) below relies on a line being
  // there. The one that remains is the second product, at 50.
  ASSERT_EQ(venta->Detalle().size(), 1);
  EXPECT_EQ(Linea(0).IdProducto, 2);
  EXPECT_DOUBLE_EQ(venta->Totales().Total, 50);
}

class EntradaManualPrueba : public VentaPrueba {
 protected:
  TProducto caja12;
  EntradaManualPrueba() {
    catalogo.Agregar(1, QStringLiteral("P-001"), QStringLiteral("750100"), 100);
    TProducto& producto = catalogo.Agregar(4, QStringLiteral("REF"), QStringLiteral("4040"), 120);
    producto.UsaUnidades = true;
    producto.Unidad = QStringLiteral("CJA");
    producto.ClaveUnidadVenta = QStringLiteral("PZA");
    producto.Precio3 = 12;
    caja12 = producto;
    // The factor says that 12 PZA make one CJA, so the price of 120 per CJA is 10 per PZA in the
    // lookup test.
    catalogo.factores.insert({QStringLiteral("PZA"), QStringLiteral("CJA")}, 12);
  }
  // Builds an entry for product 1 that is complete apart from the unit and the remarks, so a test
  // can spoil one field and know which one caused the refusal.
  EntradaManual Entrada(const QString& cantidad, const QString& precio = QStringLiteral("$100.00")) {
    return {QStringLiteral("P-001"), catalogo.productos[0], cantidad, precio, QString(), QString()};
  }
};

TEST_F(EntradaManualPrueba, RefusesWithTheAddButtonsMessages) {
  struct Caso {
    EntradaManual entrada;
    const char* mensaje;
  };
  EntradaManual sinProducto = Entrada(QStringLiteral("1"));
  sinProducto.TextoProducto.clear();
  // The reverse of the case above: the text is there but no product was chosen from it. The two
  // halves are checked apart and have their own messages.
  EntradaManual productoNoElegido = Entrada(QStringLiteral("1"));
  productoNoElegido.Producto = {};
  // A text that is no number gets the format message, while empty, zero and negative quantities
  // share another. Here a negative is refused outright; it does not lower a line as it does with
  // the scanner.
  for (const Caso& caso : {Caso{sinProducto, "Indique un Producto"},
                           Caso{Entrada(QStringLiteral("abc")), "El formato de cantidad no es correcto"},
                           Caso{Entrada(QString()), "Indique una Cantidad"},
                           Caso{Entrada(QStringLiteral("0")), "Indique una Cantidad"},
                           Caso{Entrada(QStringLiteral("-2")), "Indique una Cantidad"},
                           Caso{productoNoElegido, "Capture codigo de producto válido"}}) {
    const ResultadoVenta resultado = venta->AgregarManual(caso.entrada);
    EXPECT_EQ(resultado.estado, Estado::Rechazado);
    EXPECT_EQ(resultado.Mensaje, QString::fromUtf8(caso.mensaje));
  }
  venta->EstablecerCliente({});
  EXPECT_EQ(venta->AgregarManual(Entrada(QStringLiteral("1"))).Mensaje, QStringLiteral("Indique un Cliente"));
  EXPECT_TRUE(venta->Detalle().isEmpty());
}

TEST_F(EntradaManualPrueba, TheTypedPriceGoesThroughTheRatesUnroundedAndTheMemoToRemarks) {
  tipos.hoy.insert(QStringLiteral("USD"), 20);
  venta->EstablecerCliente({5, QStringLiteral("C5"), QString(), 3});
  ASSERT_EQ(venta->EstablecerMonedaVenta(Dolar()).estado, Estado::Modificado);
  // The typed price counts in the currency of the customer's list. Going through pesos, 1.01 by 20
  // is 20.20, and divided by 20 it must be 1.01 again, so three units cost 3.03.
  EntradaManual entrada = Entrada(QStringLiteral("3"), QStringLiteral("$1.01"));
  entrada.Observaciones = QStringLiteral(" sin hielo ");
  ASSERT_EQ(venta->AgregarManual(entrada).estado, Estado::Agregado);
  // 1.01 dollars of the list in a dollar sale: the same price.
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitarioOriginal, 1.01);
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 3.03);
  EXPECT_EQ(Linea(0).Observaciones, QStringLiteral("sin hielo"));

  entrada.Observaciones = QStringLiteral("otro");
  // Different remarks do not keep entries apart. The quantities add up to 6 and the new remark
  // joins the old one after a comma; the blanks around the first were removed on entry.
  ASSERT_EQ(venta->AgregarManual(entrada).estado, Estado::Agrupado);
  EXPECT_EQ(Linea(0).Observaciones, QStringLiteral("sin hielo, otro"));
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 6);
}

// Remarks go up with the line: a character the request would drop is
// refused with the entry, and the ticket stays as it was.
TEST_F(EntradaManualPrueba, RemarksWithAControlCharacterAreRefused) {
  EntradaManual entrada = Entrada(QStringLiteral("3"));
  // The control character stands between two words, so trimming the ends of the text would not
  // remove it.
  entrada.Observaciones = QStringLiteral("sin\u0007 hielo");
  const ResultadoVenta resultado = venta->AgregarManual(entrada);
  EXPECT_EQ(resultado.estado, Estado::Rechazado);
  EXPECT_TRUE(resultado.EnCuadroMensaje);
  EXPECT_EQ(resultado.Mensaje,
            QStringLiteral("El campo Observaciones contiene un carácter de control que no se "
                           "puede enviar; bórrelo e intente de nuevo"));
  EXPECT_TRUE(venta->Detalle().isEmpty());
}

TEST_F(EntradaManualPrueba, TheLookupShowsThePricePerSaleUnitAndTheChosenUnitGivesTheFactor) {
  const ProductoManual manual = venta->BuscarProductoManual(QStringLiteral("ref"));
  // The lower-case text finds REF, and the later checks rely on it being product 4, so the test
  // stops here if it is not.
  ASSERT_EQ(manual.Producto.IdProducto, 4);
  EXPECT_EQ(manual.ClaveUnidad, QStringLiteral("PZA"));
  EXPECT_DOUBLE_EQ(manual.FactorConversion, 12);
  EXPECT_EQ(manual.Precio, QStringLiteral("$10.00"));
  EXPECT_EQ(venta->BuscarProductoManual(QStringLiteral("nada")).resultado.Mensaje,
            QStringLiteral("No se encontró el producto"));

  // The lookup's own product, price text and unit are handed back as the form would do, so the
  // texts it produces must also be readable as input.
  const ResultadoVenta resultado =
      venta->AgregarManual({QStringLiteral("REF"), manual.Producto, QStringLiteral("3"), manual.Precio,
                            manual.ClaveUnidad, QString()});
  ASSERT_EQ(resultado.estado, Estado::Agregado);
  EXPECT_DOUBLE_EQ(Linea(0).FactorConversion, 12);
  // Three pieces of a box of 12 are a quarter of the base unit. The amount agrees both ways: 3 by
  // 10, or 0.25 by 120, is 30.
  EXPECT_DOUBLE_EQ(Linea(0).CantidadBase(), 0.25);
  EXPECT_EQ(Linea(0).ClaveUnidad, QStringLiteral("PZA"));
  EXPECT_EQ(Linea(0).ClaveUnidadBase, QStringLiteral("CJA"));
  EXPECT_DOUBLE_EQ(Linea(0).Importe, 30);
}

}  // namespace
}  // namespace zarvo::prueba
