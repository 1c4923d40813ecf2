/*
 * Follows a code that fits two products from the ambiguous look-up to the chosen product, by
 * scanner and by the manual tab. The first call returns the candidates and leaves the ticket
 * alone; a second call carries the choice. It also checks look-up by number alone and what a
 * search passes to the catalogue.
 */
#include <gtest/gtest.h>

#include "AyudaVenta.h"

namespace zarvo::prueba {
namespace {

using Estado = ResultadoVenta::Estado;

// Two products answer "7501": one by barcode, the other by number.
class ProductoElegido : public VentaPrueba {
 protected:
  ProductoElegido() {
    catalogo.Agregar(1, QStringLiteral("A-1"), QStringLiteral("7501"), 10);
    catalogo.Agregar(2, QStringLiteral("7501"), QStringLiteral("7502"), 20);
  }
};

TEST_F(ProductoElegido, TheScannerRoadContinuesWithTheChosenProductAndTheTypedQuantity) {
  const ResultadoVenta lista = Escanear(QStringLiteral("3*7501"));
  ASSERT_EQ(lista.estado, Estado::ProductosMismoCodigo);
  ASSERT_EQ(lista.Productos.size(), 2);
  EXPECT_TRUE(venta->Detalle().isEmpty());

  // The same text goes in again with the choice, so the quantity before the asterisk is read a
  // second time: 3 x 20 = 60.
  const ResultadoVenta resultado =
      venta->AgregarPorCodigo(QStringLiteral("3*7501"), false, lista.Productos[1]);
  ASSERT_EQ(resultado.estado, Estado::Agregado);
  EXPECT_EQ(Linea(0).IdProducto, 2);
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 3);
  EXPECT_DOUBLE_EQ(Linea(0).Importe, 60);
}

TEST_F(ProductoElegido, TheManualTabSetsUpTheChosenProductAndTheMagnifierLooksUpByNumberOnly) {
  const ProductoManual lista = venta->BuscarProductoManual(QStringLiteral("7501"));
  ASSERT_EQ(lista.resultado.estado, Estado::ProductosMismoCodigo);
  const ProductoManual elegido = venta->ElegirProductoManual(lista.resultado.Productos[0]);
  EXPECT_EQ(elegido.Producto.IdProducto, 1);
  EXPECT_EQ(elegido.Precio, QStringLiteral("$10.00"));

  // By number: the product whose number it is, not the barcode's.
  EXPECT_EQ(venta->BuscarProductoPorNumero(QStringLiteral("7501")).Producto.IdProducto, 2);
  // Letter case doesn't matter for numbers. The next look-up finds nothing because 7502 is only a
  // barcode.
  EXPECT_EQ(venta->BuscarProductoPorNumero(QStringLiteral("a-1")).Producto.IdProducto, 1);
  const ProductoManual ninguno = venta->BuscarProductoPorNumero(QStringLiteral("7502"));
  EXPECT_EQ(ninguno.Producto.IdProducto, 0);
  EXPECT_EQ(ninguno.resultado.Mensaje, QStringLiteral("No se encontró el producto"));
}

TEST_F(ProductoElegido, TheSearchAsksForTheSalesCustomer) {
  // The test names no customer itself; the 5 expected below is the one the fixture's sale already
  // has.
  catalogo.resultadoBusqueda = {catalogo.productos[1]};
  EXPECT_EQ(venta->BuscarProductos(QStringLiteral("75"), QStringLiteral("choc")).size(), 1);
  EXPECT_EQ(catalogo.codigoBuscado, QStringLiteral("75"));
  EXPECT_EQ(catalogo.descripcionBuscada, QStringLiteral("choc"));
  EXPECT_EQ(catalogo.clienteBuscado, 5);
}

}  // namespace
}  // namespace zarvo::prueba
