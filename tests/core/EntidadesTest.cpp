/*
 * Pins down the starting values of the record types and their behaviour as plain values. Callers
 * tell "not set" from a real zero by these values, and may copy an order and edit the copy without
 * touching the original.
 */
#include <gtest/gtest.h>

#include "core/records/EMoneda.h"
#include "core/records/EPedido.h"
#include "core/records/EProducto.h"
#include "core/records/ERespuesta.h"

using namespace zarvo;

// "Nothing chosen" and "nothing done yet" are -1, never a valid 0.
TEST(Entidades, InitialisersMarkWhatIsNotSetYet) {
  const TDatosMoneda datos = InicializarDatosMoneda();
  EXPECT_EQ(datos.IdValorTipoCambio, -1);
  EXPECT_EQ(datos.ValorTipoCambio, 0);
  EXPECT_EQ(datos.Moneda.IdMoneda, 0);
  EXPECT_TRUE(datos.Moneda.Clave.isEmpty());

  EXPECT_EQ(InicializarRespuesta().IdRespuesta, -1);
  // Default construction has to give the same mark, without going through an initialising
  // function.
  EXPECT_EQ(TDatosMonedaVenta{}.IdValorTipoCambio, -1);

  const TProducto producto = InicializarProducto();
  EXPECT_EQ(producto.IdLocal, 0);
  EXPECT_EQ(producto.ControlExistencias, 0);

  const TPedido pedido = InicializarPedido();
  EXPECT_TRUE(pedido.FotoAntes.isEmpty());
  EXPECT_TRUE(pedido.FotoDespues.isEmpty());
  EXPECT_FALSE(pedido.FechaTermino.isValid());
}

TEST(Entidades, ACopiedOrderOwnsItsPhotos) {
  TPedido original = InicializarPedido();
  original.FotoAntes = QByteArrayLiteral("antes");
  original.FotoDespues = QByteArrayLiteral("despues");

  TPedido copia = original;
  // QByteArray shares its data between copies until one is written to. One photo grows and the
  // other is changed in place, so both ways of writing must detach from the original.
  copia.FotoAntes.append("-editada");
  copia.FotoDespues[0] = 'D';
  EXPECT_EQ(original.FotoAntes, QByteArrayLiteral("antes"));
  EXPECT_EQ(original.FotoDespues, QByteArrayLiteral("despues"));

  // Resetting the order replaces it; the copy keeps its own photos.
  original = InicializarPedido();
  EXPECT_TRUE(original.FotoAntes.isEmpty());
  EXPECT_EQ(copia.FotoAntes, QByteArrayLiteral("antes-editada"));
  EXPECT_EQ(copia.FotoDespues, QByteArrayLiteral("Despues"));
}
