// The global discount field: only one plain number from 0 to 100 applies;
// anything else keeps the discount there was.

#include "AyudaVenta.h"

using namespace zarvo;

namespace {

// tecleado is the text given to the sale. nombre becomes the end of the test's name through the
// lambda at the instantiation, so it must be unique in the list and hold letters, digits and
// underscores.
struct Texto {
  const char* nombre;
  const char* tecleado;
};

class DescuentoGlobal : public prueba::VentaPrueba, public ::testing::WithParamInterface<Texto> {
 protected:
  // One line of 100 under a global discount of 10 percent leaves 90, the state a refused text must
  // keep. EXPECT is used because ASSERT macros return, which a constructor does not allow.
  DescuentoGlobal() {
    catalogo.Agregar(1, QStringLiteral("P-001"), QStringLiteral("750100"), 100);
    EXPECT_TRUE(Escanear(QStringLiteral("750100")).Aceptado());
    EXPECT_TRUE(venta->EstablecerDescuentoGlobal(QStringLiteral("10")).Aceptado());
  }
};

TEST_P(DescuentoGlobal, TextThatIsNotOneNumberKeepsThePreviousDiscount) {
  const ResultadoVenta r = venta->EstablecerDescuentoGlobal(QString::fromUtf8(GetParam().tecleado));
  EXPECT_EQ(r.estado, ResultadoVenta::Estado::Rechazado);
  EXPECT_DOUBLE_EQ(venta->PorcDescuentoGlobalVenta(), 10);
  EXPECT_DOUBLE_EQ(Linea(0).SubTotal, 90);
}

// "1e1" would read as 10, the discount already in force, so in that case the Rechazado check is
// what tells refusal from acceptance.
INSTANTIATE_TEST_SUITE_P(Textos, DescuentoGlobal,
                         ::testing::Values(Texto{"dos_numeros", "1 2"}, Texto{"coma", "1,5"},
                                           Texto{"signo_de_pesos", "$5"}, Texto{"por_ciento", "5%"},
                                           Texto{"solo_punto", "."}, Texto{"exponente", "1e1"},
                                           Texto{"dos_puntos", "1.2.3"}, Texto{"fuera_de_rango", "100.5"},
                                           Texto{"negativo", "-1"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(DescuentoGlobal, OnePlainNumberApplies) {
  // A new discount replaces the last one: after 100 has brought the line to 0, ".5" still gives
  // 99.5.
  for (const auto& [texto, subtotal] :
       {std::pair{" 12.5 ", 87.5}, std::pair{"100", 0.0}, std::pair{".5", 99.5}}) {
    const ResultadoVenta r = venta->EstablecerDescuentoGlobal(QString::fromLatin1(texto));
    ASSERT_TRUE(r.Aceptado()) << texto;
    EXPECT_DOUBLE_EQ(Linea(0).SubTotal, subtotal) << texto;
  }
}

}  // namespace
