/*
 * Checks the price shown when a product is looked up without selling it: the formatted text, or an
 * error answer. The fixture fills an in-memory catalogue with one product per pricing rule, and
 * each case changes a peso customer in one respect. Consultar then runs the query with two-decimal
 * masks, so the expected strings cover rounding, thousands separators and the currency key as well
 * as the sums.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CatalogoMemoria.h"
#include "core/formats/Mascaras.h"
#include "sale/ConsultaPrecioProducto.h"

namespace zarvo::prueba {
namespace {

// Whether a tax is broken out on top of the price or folded into it.
const QString kDesglosar = QStringLiteral("Desglosar");
const QString kNoDesglosar = QStringLiteral("No Desglosar");

ImpuestoLinea Iva(const QString& desglosar) {
  return {QStringLiteral("Trasladado"), QStringLiteral("IVA"), QStringLiteral("Tasa"), 0.16, desglosar};
}

class ConsultaPrecio : public ::testing::Test {
 protected:
  ConsultaPrecio() {
    // Agregar returns the stored product, so the assignment at the end of the line sets one more
    // field on it. LISO costs 100 on list 1 and 40 on list 2.
    catalogo.Agregar(1, QStringLiteral("LISO"), QStringLiteral("7500001"), 100).Precio2 = 40;
    catalogo.Agregar(2, QStringLiteral("DESC"), QStringLiteral("7500002"), 100).DescuentoProducto = 10;
    catalogo.Agregar(3, QStringLiteral("IVA"), QStringLiteral("7500003"), 100).DescuentoProducto = 10;
    catalogo.Impuesto(3, kNoAfectaSubTotal, Iva(kDesglosar));
    // Same discount and tax rate as product 3, but with the tax folded in, which changes the order
    // of the sums.
    catalogo.Agregar(4, QStringLiteral("DOBLADO"), QStringLiteral("7500004"), 50).DescuentoProducto = 10;
    catalogo.Impuesto(4, kNoAfectaSubTotal, Iva(kNoDesglosar));
    TProducto& caja = catalogo.Agregar(5, QStringLiteral("CAJA"), QStringLiteral("7500005"), 288);
    caja.UsaUnidades = true;
    caja.Unidad = QStringLiteral("FARDO");
    caja.ClaveUnidadVenta = QStringLiteral("CAJA");
    // One FARDO holds 12 CAJA, so the price of 288 per base unit becomes 288 / 12 = 24 per sale
    // unit.
    catalogo.factores.insert({QStringLiteral("CAJA"), QStringLiteral("FARDO")}, 12);
    TProducto& cerveza = catalogo.Agregar(6, QStringLiteral("CERV"), QStringLiteral("7500006"), 20);
    // The quota is charged per fiscal unit: 2 × 2.50 = 5 on top of the price of 20.
    cerveza.CantidadFiscal = 2;
    catalogo.Impuesto(
        6, kAfectaSubTotal,
        {QStringLiteral("Trasladado"), QStringLiteral("IEPS"), QStringLiteral("Cuota"), 2.5, kDesglosar});
    // Must be the id that Pesos() gives its customer, as the catalogue answers false for customers
    // it does not know.
    catalogo.clientesDesglosan.insert(7, true);
  }

  // A customer in the same currency as the price list. Discount, list and both rates keep their
  // defaults, which the cases then override one at a time.
  static ClienteConsultaPrecio Pesos() {
    ClienteConsultaPrecio cliente;
    cliente.IdCliente = 7;
    cliente.ClaveMonedaLista = QStringLiteral("MXN");
    cliente.ClaveMoneda = QStringLiteral("MXN");
    return cliente;
  }

  // An elegido of 0 means that nothing was chosen in the pick list, so the code decides.
  PrecioConsultado Consultar(const QString& codigo, const ClienteConsultaPrecio& cliente, int elegido = 0) {
    const Mascaras mascaras = MascarasPorDecimales(2);
    return ConsultarPrecioProducto(catalogo, codigo, elegido, cliente, mascaras.FormatoNumero,
                                   mascaras.FormatoMoneda);
  }

  CatalogoMemoria catalogo;
};

TEST_F(ConsultaPrecio, DiscountsTaxesFoldUnitsAndCurrencies) {
  // Works on a fresh copy, so a change made for one case cannot leak into the next.
  const auto con = [](auto cambio) {
    ClienteConsultaPrecio cliente = Pesos();
    cambio(cliente);
    return cliente;
  };
  // Discounts follow each other: 100 less 10% is 90, less 5% is 85.50, where a single 15% would
  // give 85.00. Product IVA is 90 × 1.16 = 104.40. DOBLADO is 50 × 1.16 = 58, less 10% = 52.20. A
  // list in dollars multiplies by its rate, 100 × 17.5; a customer in dollars divides, 100 / 20.
  // CERV in dollars is 20 / 20 + 2 × 0.13 = 1.26: the quota is rounded before it is multiplied,
  // otherwise the result would be 1.25.
  const struct {
    const char* nombre;
    const char* codigo;
    ClienteConsultaPrecio cliente;
    const char* esperado;
  } casos[] = {
      {"list 1 as it is", "LISO", Pesos(), "$100.00MXN"},
      {"the customer's list", "LISO", con([](auto& c) { c.ListaPrecios = 2; }), "$40.00MXN"},
      {"by barcode when no number", "7500001", Pesos(), "$100.00MXN"},
      {"number in small letters", "liso", Pesos(), "$100.00MXN"},
      {"product discount", "DESC", Pesos(), "$90.00MXN"},
      {"customer discount after the product's", "DESC", con([](auto& c) { c.DescuentoCliente = 5; }),
       "$85.50MXN"},
      {"customer discount read to two decimals", "LISO", con([](auto& c) { c.DescuentoCliente = 0.004; }),
       "$100.00MXN"},
      {"a broken-out tax on the discounted amount", "IVA", Pesos(), "$104.40MXN"},
      // 50 folds to 58.00; the discount runs again on it and nothing is broken out.
      {"a folded tax changes the price, discounted again", "DOBLADO", Pesos(), "$52.20MXN"},
      {"per sale unit", "CAJA", Pesos(), "$24.00MXN"},
      {"a quota per fiscal unit", "CERV", Pesos(), "$25.00MXN"},
      {"a dollar list for a peso customer", "LISO", con([](auto& c) {
         c.ClaveMonedaLista = QStringLiteral("USD");
         c.TipoCambioLista = 17.5;
       }),
       "$1,750.00MXN"},
      {"a dollar customer on a peso list", "LISO", con([](auto& c) {
         c.ClaveMoneda = QStringLiteral("USD");
         c.TipoCambioMoneda = 20;
       }),
       "$5.00USD"},
      // The quota is in pesos: 2.50 / 20 = 0.13 per fiscal unit, two of them.
      {"a quota in the customer's currency", "CERV", con([](auto& c) {
         c.ClaveMoneda = QStringLiteral("USD");
         c.TipoCambioMoneda = 20;
       }),
       "$1.26USD"},
  };
  for (const auto& caso : casos) {
    const PrecioConsultado consulta = Consultar(QString::fromUtf8(caso.codigo), caso.cliente);
    EXPECT_EQ(consulta.Respuesta.IdRespuesta, 0) << caso.nombre;
    EXPECT_EQ(consulta.Respuesta.MensajeRespuesta, QStringLiteral("Éxito")) << caso.nombre;
    EXPECT_EQ(consulta.Respuesta.ValorRespuesta, QString::fromUtf8(caso.esperado)) << caso.nombre;
  }
}

// The code names LISO at 100, but the chosen id 2 is DESC: 100 less 10% gives 90.
TEST_F(ConsultaPrecio, TheProductChosenInThePickListWinsOverTheCode) {
  const PrecioConsultado consulta = Consultar(QStringLiteral("LISO"), Pesos(), 2);
  EXPECT_EQ(consulta.Respuesta.ValorRespuesta, QStringLiteral("$90.00MXN"));
  EXPECT_EQ(consulta.Descripcion, QStringLiteral("Producto DESC"));
}

TEST_F(ConsultaPrecio, AnUnknownProductOrARateNotAboveZeroAnswersAnError) {
  const auto con = [](auto cambio) {
    ClienteConsultaPrecio cliente = Pesos();
    cambio(cliente);
    return cliente;
  };
  // An unknown product answers -1 and an unusable rate 1. NaN has a case of its own because it
  // compares false with everything: a test for "rate <= 0" would let it through, while "not above
  // 0" stops it.
  const struct {
    const char* nombre;
    const char* codigo;
    ClienteConsultaPrecio cliente;
    int id;
  } casos[] = {
      {"unknown code", "NADA", Pesos(), -1},
      {"the list's rate is 0", "LISO", con([](auto& c) { c.TipoCambioLista = 0; }), 1},
      {"the customer's rate is 0", "LISO", con([](auto& c) { c.TipoCambioMoneda = 0; }), 1},
      {"a negative rate", "LISO", con([](auto& c) { c.TipoCambioMoneda = -17.5; }), 1},
      {"no number", "LISO",
       con([](auto& c) { c.TipoCambioMoneda = std::numeric_limits<double>::quiet_NaN(); }), 1},
  };
  for (const auto& caso : casos) {
    const PrecioConsultado consulta = Consultar(QString::fromUtf8(caso.codigo), caso.cliente);
    EXPECT_EQ(consulta.Respuesta.IdRespuesta, caso.id) << caso.nombre;
    // On an error the price stays empty and the message is filled, so no half-computed amount is
    // shown.
    EXPECT_TRUE(consulta.Respuesta.ValorRespuesta.isEmpty()) << caso.nombre;
    EXPECT_FALSE(consulta.Respuesta.MensajeRespuesta.isEmpty()) << caso.nombre;
  }
  EXPECT_EQ(Consultar(QStringLiteral("NADA"), Pesos()).Respuesta.MensajeRespuesta,
            QStringLiteral("Producto no encontrado"));
}

}  // namespace
}  // namespace zarvo::prueba
