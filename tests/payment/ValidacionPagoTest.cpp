#include <gtest/gtest.h>

#include <vector>

#include "VentaCobroPrueba.h"
#include "payment/LNMovtos.h"
#include "payment/ValidacionPago.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

// A sale paid in dollars at 17.50: 10 USD.
void VentaEnDolares(VentaPorCobrar& v) {
  v.TotalVenta = 10;
  v.SaldoPorPagar = 10;
  v.ClaveMonedaVenta = QStringLiteral("USD");
  v.TipoCambioVenta = 17.50;
}

struct CasoCantidades {
  const char* caso;
  std::vector<const char*> importes;  // Efectivo, Tarjeta, Dólares
  TipoPagoVenta tipo;
  bool aceptado;
  double saldo;
  const char* mensaje = "";
  const char* cambio = "";        // the change label after the completeness check
  const char* lineaCredito = "";  // credit sales: the balance line
  void (*preparar)(VentaPorCobrar&) = nullptr;
  QMap<QString, double> tipos = {{QStringLiteral("USD"), 17.50}};
  double tipoDolares = 17.50;  // the rate the dollar row was converted with
};

const char* const kVerificar = "El pago no puede ser efectuado. Favor de verificar las cantidades ingresadas";
const char* const kSinCambio =
    "El pago no puede ser efectuado. No se puede dar cambio del pago con otro método que no sea efectivo.";

}  // namespace

// A sale of 100 pesos unless said otherwise.
TEST(ValidaCantidadesCapturadas, DecidesEachMixOfFormsAndCurrencies) {
  const TipoPagoVenta C = TipoPagoVenta::Contado, K = TipoPagoVenta::Credito;
  const std::vector<CasoCantidades> casos = {
      {"cash 150: change 50", {"150", "", ""}, C, true, -50, "", "$ 50.00"},
      {"card 60 and cash 30 fall short",
       {"30", "60", ""},
       C,
       false,
       100,
       "No se pudo completar el pago, resta: MXN $10.00 por pagar."},
      {"cash covers it and a card on top", {"100", "10", ""}, C, false, 100, kVerificar},
      {"the card covers it and cash on top", {"5", "120", ""}, C, false, 100, kVerificar},
      {"card of exactly the total", {"", "100", ""}, C, true, 0},
      {"cash 80 and card 30: change from the cash", {"80", "30", ""}, C, true, -10, "", "$ 10.00"},
      {"card 150 alone: no change by card", {"", "150", ""}, C, false, 100, kSinCambio},
      // 5.72 dollars are what covers 100 pesos at 17.50: 100.10, 0.10 back.
      {"the dollars of the caption cover it with change", {"", "", "5.72"}, C, true, -0.10, "", "$ 0.10"},
      {"dollars a cent short of the caption",
       {"", "", "5.71"},
       C,
       false,
       100,
       "No se pudo completar el pago, resta: MXN $0.07 por pagar."},
      {"dollars above the caption: change in pesos", {"", "", "6"}, C, true, -5, "", "$ 5.00"},
      {"a rate of four decimals is used as given: 10 dollars are 172.53",
       {"", "", "10"},
       C,
       true,
       -72.53,
       "",
       "$ 72.53",
       "",
       nullptr,
       {{QStringLiteral("USD"), 17.2534}},
       17.2534},
      {"no dollar rate today: the dollars count 0",
       {"", "", "5.71"},
       C,
       false,
       100,
       "No se pudo completar el pago, resta: MXN $100.00 por pagar.",
       "",
       "",
       nullptr,
       {},
       0},
      {"a half cent rounds up to the total", {"99.995", "", ""}, C, true, 0},
      {"a negative amount is skipped", {"-100", "100", ""}, C, true, 0},
      {"credit 40 of 100", {"40", "", ""}, K, true, 60, "", "", "Resta: MXN$60.00"},
      {"credit overpaid by card", {"", "150", ""}, K, false, 100, kSinCambio},
      {"credit of a dollar sale with nothing paid: its total in pesos",
       {"", "", ""},
       K,
       true,
       175,
       "",
       "",
       "Resta: MXN$175.00",
       VentaEnDolares},
      {"a dollar sale paid in pesos", {"200", "", ""}, C, true, -25, "", "$ 25.00", "", VentaEnDolares},
  };
  for (const CasoCantidades& c : casos) {
    SCOPED_TRACE(c.caso);
    VentaPorCobrar venta = VentaDeCien();
    if (c.preparar) c.preparar(venta);
    venta.Tipo = c.tipo;
    for (size_t i = 0; i < c.importes.size(); ++i)
      venta.Catalogo.Formas[int(i)].Importe = QString::fromUtf8(c.importes[i]);
    TiposCambioFijos tipos(c.tipos);

    const ValidacionPago v = ValidaCantidadesCapturadas(venta, tipos);
    EXPECT_EQ(v.Aceptado, c.aceptado);
    EXPECT_DOUBLE_EQ(v.SaldoPorPagar, c.saldo);
    EXPECT_EQ(v.Mensaje, QString::fromUtf8(c.mensaje));
    EXPECT_TRUE(v.CuadroMensaje.isEmpty());
    EXPECT_EQ(v.TipoCambioFila, (QList<double>{1, 1, c.tipoDolares}));
    if (!v.Aceptado) continue;
    const AvisoSaldo aviso = c.tipo == C
                                 ? ValidaCantidadesEjecutaVentaCatDinamico(v.SaldoPorPagar, venta.Caja)
                                 : ValidaCantidadesEjecutaPagoCredio(v.SaldoPorPagar, venta.Caja);
    EXPECT_TRUE(aviso.Correcto);
    EXPECT_EQ(aviso.Cambio, QString::fromUtf8(c.cambio));
    EXPECT_EQ(aviso.LineaCredito, QString::fromUtf8(c.lineaCredito));
  }
}

// Only digits and one point are an amount: the check and the store read the
// same number, and a text that is none refuses with a box, not a payment of 0.
TEST(ValidaCantidadesCapturadas, ReadsOnlyDigitsAndOnePoint) {
  const struct {
    const char* texto;
    std::optional<double> valor;
  } casos[] = {
      {"12.50", 12.5},
      {"12.", 12},
      {".5", 0.5},
      {"007", 7},
      {"", {}},
      {".", {}},
      {"1.2.3", {}},
      {"1,000", {}},
      {"1e3", {}},
      {"-5", {}},
      {"0x10", {}},
      {"1 0", {}},
      // Blanks around the digits are no part of the amount.
      {" 110", 110},
      {"110 ", 110},
      {" ", {}},
  };
  for (const auto& c : casos) EXPECT_EQ(LeerImporteCapturado(QString::fromUtf8(c.texto)), c.valor) << c.texto;

  VentaPorCobrar venta = VentaDeCien();
  Capturar(venta, {"100", "1.2.3"});
  TiposCambioFijos tipos;
  const ValidacionPago v = ValidaCantidadesCapturadas(venta, tipos);
  EXPECT_FALSE(v.Aceptado);
  EXPECT_TRUE(v.CuadroMensaje.contains(QStringLiteral(" Error Valida Cantidades : ")))
      << v.CuadroMensaje.toStdString();
  EXPECT_TRUE(v.CuadroMensaje.contains(QStringLiteral("1.2.3")));
  EXPECT_DOUBLE_EQ(v.SaldoPorPagar, 100);
}

// A reference the request cannot carry is refused before anything is paid.
TEST(ValidaCantidadesCapturadas, AReferenceWithAControlCharacterIsRefused) {
  TiposCambioFijos tipos;
  VentaPorCobrar venta = VentaDeCien();
  Capturar(venta, {"", "100"});
  venta.Catalogo.Formas[1].Referencia = QStringLiteral("Folio\u001B12");
  const ValidacionPago v = ValidaCantidadesCapturadas(venta, tipos);
  EXPECT_FALSE(v.Aceptado);
  EXPECT_EQ(v.Mensaje,
            QStringLiteral("El campo Referencia de ") + venta.Catalogo.Formas[1].FormaPago +
                QStringLiteral(" contiene un carácter de control que no se puede enviar; bórrelo e "
                               "intente de nuevo"));
  venta.Catalogo.Formas[1].Referencia = QStringLiteral("Folio 12");
  EXPECT_TRUE(ValidaCantidadesCapturadas(venta, tipos).Aceptado);
}

// A typed amount with blanks around it pays as its digits; one the store and
// the back office cannot keep to the cent, or no finite number at all, is
// refused with a box and pays nothing.
TEST(ValidaCantidadesCapturadas, BlanksAroundAnAmountAreIgnoredAndAnAmountOutOfRangeRefused) {
  TiposCambioFijos tipos;
  VentaPorCobrar venta = VentaDeCien();
  Capturar(venta, {" 110 "});
  const ValidacionPago conBlancos = ValidaCantidadesCapturadas(venta, tipos);
  EXPECT_TRUE(conBlancos.Aceptado);
  EXPECT_DOUBLE_EQ(conBlancos.SaldoPorPagar, -10);

  Capturar(venta, {"999999999.99"});
  EXPECT_TRUE(ValidaCantidadesCapturadas(venta, tipos).Aceptado);

  const std::string infinito = "1" + std::string(400, '0');
  for (const std::string& texto :
       {std::string("1000000000"), std::string("9999999999999"), std::string("100000000000000000"),
        std::string("99999999999999.99"), infinito}) {
    SCOPED_TRACE(texto.substr(0, 20));
    VentaPorCobrar grande = VentaDeCien();
    Capturar(grande, {texto.c_str()});
    const ValidacionPago v = ValidaCantidadesCapturadas(grande, tipos);
    EXPECT_FALSE(v.Aceptado);
    // No finite number at all is not an amount; the rest are too large.
    if (texto != infinito) {
      EXPECT_EQ(v.CuadroMensaje, kImporteExcedeMaximo);
    }
    EXPECT_FALSE(v.CuadroMensaje.isEmpty());
    EXPECT_DOUBLE_EQ(v.SaldoPorPagar, 100);
  }
  EXPECT_FALSE(LeerImporteCapturado(QString::fromStdString(infinito)).has_value());
}

// What the panel shows once the amounts passed: the balance still owed or
// the change, in the company's masks; "more payments" reads the balance text.
TEST(ValidaCantidadesEjecuta, ShowsTheBalanceOrTheChange) {
  ContextoCaja caja = VentaDeCien().Caja;
  const AvisoSaldo corto = ValidaCantidadesEjecutaVentaCatDinamico(1234.5, caja);
  EXPECT_FALSE(corto.Correcto);
  EXPECT_EQ(corto.Mensaje,
            QStringLiteral("No se ha completado el pago, queda un saldo pendiente de :$1,234.50"));
  EXPECT_EQ(ValidaCantidadesEjecutaVentaCatDinamico(-0.5, caja).Cambio, QStringLiteral("$ 0.50"));
  EXPECT_TRUE(ValidaCantidadesEjecutaVentaCatDinamico(0, caja).Cambio.isEmpty());

  EXPECT_EQ(ValidaCantidadesEjecutaPagoCredio(1234.5, caja).LineaCredito,
            QStringLiteral("Resta: MXN$1,234.50"));
  EXPECT_EQ(ValidaCantidadesEjecutaPagoCredio(-20, caja).Cambio, QStringLiteral("$ 20.00"));
  EXPECT_TRUE(ValidaCantidadesEjecutaPagoCredio(-20, caja).LineaCredito.isEmpty());
  caja.AplicarMascaras(MascarasPorDecimales(0));
  EXPECT_EQ(ValidaCantidadesEjecutaPagoCredio(40, caja).LineaCredito, QStringLiteral("Resta: MXN$40"));

  const struct {
    double saldo;
    bool queda;
  } saldos[] = {{0.01, true}, {40, true}, {0, false}, {-0.0, false}, {-3, false}};
  for (const auto& s : saldos) EXPECT_EQ(QuedaSaldoPorPagar(s.saldo), s.queda) << s.saldo;
}

// The quick sale's payment of a sale owing 100 pesos: cash in the chosen
// currency (already in pesos here), a card and a cheque that ask for a
// reference, and vouchers that do not.
TEST(ValidaPagoPedido, DecidesEachMixInItsOrder) {
  const char* const kReferencias = "La Referencia de los pagos: Tarjeta de crédito, Cheque es obligatoria.";
  const struct {
    const char* caso;
    std::optional<double> efectivo;
    double tarjeta, cheque, vales;
    const char* referencia;  // of both the card and the cheque
    bool aceptado;
    double saldo;  // accepted: what is left, negative for the change
    const char* mensaje;
    double debido = 100;
    bool hayMoneda = true;
  } casos[] = {
      {"cash that is not an amount", std::nullopt, 0, 0, 0, "", false, 0,
       "La cadena de entrada no tiene el formato correcto."},
      {"a card beyond the cents kept", 0, 1e20, 0, 0, "R", false, 0, "El importe excede el máximo permitido"},
      {"cash beyond any shop's figures", 9999999999999, 0, 0, 0, "", false, 0,
       "El importe excede el máximo permitido"},
      {"cash with no currency chosen", 50, 0, 0, 0, "", false, 0, "Seleccione una moneda", 100, false},
      {"a settled sale", 100, 0, 0, 0, "", false, 0, "La venta ya está pagada.", 0},
      {"card and cheque without references", 0, 60, 10, 0, "", false, 0, kReferencias},
      {"a blank reference is none", 0, 60, 10, 0, "  ", false, 0, kReferencias},
      {"vouchers need none", 0, 0, 0, 100, "", true, 0, ""},
      {"a reference the request cannot carry", 0, 60, 10, 0, "R\a1", false, 0,
       "El campo Referencia de Tarjeta de crédito contiene un carácter de control que no se puede enviar; "
       "bórrelo e intente de nuevo"},
      {"nothing paid", 0, 0, 0, 0, "", false, 0, "El importe imgresado debe ser mayor a 0"},
      {"a card beyond what is owed", 0, 150, 0, 0, "R", false, 0, kSinCambio},
      {"a card beyond what is owed, cash too", 5, 120, 0, 0, "R", false, 0, kSinCambio},
      {"a card of all of it and cash on top: the cash back", 10, 100, 0, 0, "R", true, -10, ""},
      {"cash 150: change 50", 150, 0, 0, 0, "", true, -50, ""},
      {"card 60 and cash 20 leave 20", 20, 60, 0, 0, "R", true, 20, ""},
  };
  ContextoCaja caja;
  caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
  caja.AplicarMascaras(MascarasPorDecimales(2));
  for (const auto& c : casos) {
    CobroEnCurso cobro(caja);
    cobro.AbrirPedido(100, c.debido, CobroEnCurso::MonedaDeVenta(QStringLiteral("MXN"), 1, 1, caja));
    PagoCapturado pago;
    pago.Efectivo = c.efectivo;
    pago.HayMoneda = c.hayMoneda;
    pago.EfectivoMonedaBase = c.efectivo.value_or(0);
    const QString referencia = QString::fromUtf8(c.referencia);
    pago.Formas = {{QStringLiteral("Tarjeta de crédito"), c.tarjeta, true, referencia},
                   {QStringLiteral("Cheque"), c.cheque, true, referencia},
                   {QStringLiteral("Vales"), c.vales, false, {}}};
    const ValidacionPago v = ValidaPagoPedido(cobro, pago, caja);
    EXPECT_EQ(v.Aceptado, c.aceptado) << c.caso;
    EXPECT_EQ(v.Mensaje, QString::fromUtf8(c.mensaje)) << c.caso;
    if (c.aceptado) {
      EXPECT_DOUBLE_EQ(v.SaldoPorPagar, c.saldo) << c.caso;
    }
  }
}

// What the pages propose in a foreign currency covers the balance, and no
// cent less does; a cash row reads the same whatever version stored it.
TEST(EfectivoExtranjero, TheProposalCoversTheBalanceAndRowsReadOneWay) {
  const MascaraLeida dos(QStringLiteral("#,##0.00")), cero(QStringLiteral("#,##0."));
  const struct {
    double saldo, tipo;
    const MascaraLeida& mascara;
    double propuesta;
  } propuestas[] = {
      {25.40, 17.25, dos, 1.48},      // the nearest cent (1.47) is 25.36
      {75.40, 17.25, dos, 4.38},      // 4.37 is 75.38
      {37.70, 17.25, dos, 2.19},      // the nearest cent covers it already
      {75.40, 17.2534, dos, 4.37},    // 75.3974 is 75.40 to the cent
      {172.71, 17.2534, dos, 10.01},  // a sale of 10.01 dollars, converted once
      {100, 1, dos, 100},
      {0.01, 17.25, dos, 0.01},
      {0, 17.25, dos, 0},
      {100, 17.25, cero, 6},
  };
  for (const auto& p : propuestas) {
    SCOPED_TRACE(p.saldo);
    EXPECT_DOUBLE_EQ(ImporteQueCubre(p.saldo, p.tipo, p.mascara), p.propuesta);
  }
  for (const double tipo : {17.25, 17.2534, 0.0581, 1250.456})
    for (int centavos = 100; centavos <= 100000; centavos += 37) {
      const double saldo = centavos / 100.0;
      const double a = ImporteQueCubre(saldo, tipo, dos);
      ASSERT_GE(ValorEnMonedaBase(a, tipo, dos), saldo) << saldo << " at " << tipo;
      ASSERT_LT(ValorEnMonedaBase(dos.Redondear(a - 0.01), tipo, dos), saldo) << saldo << " at " << tipo;
    }

  const struct {
    double importe, tipo, cambio;
    double valor, cambioLeido;
  } filas[] = {
      {10, 17.2534, 134.83, 172.53, 134.83},
      {4.37, 17.25, 0.0675, 75.38, 0.07},  // an earlier version's row
      {2.19, 17.25, -0.0025, 37.78, 0},    // never a negative change
      {50, 0, 0, 50, 0},                   // no rate stored: 1
  };
  for (const auto& f : filas) {
    SCOPED_TRACE(f.importe);
    const EfectivoLeido e = LeerEfectivo(f.importe, f.tipo, f.cambio, dos);
    EXPECT_DOUBLE_EQ(e.Valor, f.valor);
    EXPECT_DOUBLE_EQ(e.Cambio, f.cambioLeido);
    EXPECT_DOUBLE_EQ(e.Neto(), f.valor - f.cambioLeido);
  }
}
