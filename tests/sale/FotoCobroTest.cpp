/*
 * Checks how FotoVenta joins an open sale and a payment under way into one VentaPorCobrar. The
 * fixture stocks one taxed product and gives the sale its identity; each test then opens a
 * CobroEnCurso on that sale before taking the snapshot, so both sources are in a known state.
 */
#include <gtest/gtest.h>

#include "AyudaVenta.h"
#include "sale/FotoCobro.h"

using namespace zarvo;
using namespace zarvo::prueba;

namespace {

class FotoCobro : public VentaPrueba {
 protected:
  FotoCobro() {
    catalogo.Agregar(1, QStringLiteral("P-001"), QStringLiteral("750100"), 100);
    catalogo.Impuesto(1, kAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16));
    venta->Identidad() = {QStringLiteral("A"), QStringLiteral("101"), QStringLiteral("C5"), 9};
  }
};

}  // namespace

// The snapshot is the sale's identity and the payment's state: nothing of
// it comes from the screen.
TEST_F(FotoCobro, TakesTheIdentityFromTheSaleAndTheAmountsFromThePayment) {
  ASSERT_EQ(Escanear(QStringLiteral("2*750100")).estado, ResultadoVenta::Estado::Agregado);
  CobroEnCurso cobro(caja);
  cobro.AbrirVenta(venta->Totales().Total, MonedaCobroVenta(*venta, caja), LineasCobro(*venta));
  cobro.AplicarPago(false);

  const VentaPorCobrar v = FotoVenta(*venta, cobro);
  EXPECT_EQ(v.Serie, QStringLiteral("A"));
  EXPECT_EQ(v.Folio, QStringLiteral("101"));
  EXPECT_EQ(v.Cliente, QStringLiteral("C5"));
  EXPECT_EQ(v.IdCliente, 5);
  EXPECT_EQ(v.IdVendedor, 9);
  EXPECT_EQ(v.ClaveMonedaVenta, QStringLiteral("MXN"));
  EXPECT_EQ(v.TipoCambioVenta, 1);
  EXPECT_EQ(v.TotalVenta, venta->Totales().Total);
  EXPECT_EQ(v.SaldoPorPagar, 0);
  EXPECT_FALSE(v.VentaDescuentoTotal);
  EXPECT_EQ(v.Lineas.size(), 1);
  const TotalesVenta totales = venta->Totales();
  // The sizes must match before the loop indexes both lists. Each amount is compared after
  // cobro.Cortar, so the snapshot carries the payment's cut taxes and not the raw ones of the
  // breakdown.
  ASSERT_EQ(v.Impuestos.size(), totales.Desglose.size());
  for (qsizetype i = 0; i < v.Impuestos.size(); ++i)
    EXPECT_EQ(v.Impuestos[i].Impuesto, cobro.Cortar(totales.Desglose[i].Importe));
  EXPECT_EQ(v.IdVentaCredito, 0);
}

// The customer entry left empty is no customer, whatever the sale's
// customer record still says.
TEST_F(FotoCobro, AnEmptyCustomerEntryIsNoCustomer) {
  venta->Identidad().NumeroCliente.clear();
  CobroEnCurso cobro(caja);
  cobro.AbrirVenta(0, MonedaCobroVenta(*venta, caja), {});
  const VentaPorCobrar v = FotoVenta(*venta, cobro);
  EXPECT_TRUE(v.Cliente.isEmpty());
  // Only the entered number was cleared. The id stays at 5, so an IdCliente above zero does not
  // prove that a customer was entered.
  EXPECT_EQ(v.IdCliente, 5);
}
