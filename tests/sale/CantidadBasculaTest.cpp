// A scanned product sold by a weighed unit takes the scale's weight as its
// quantity.

#include <gtest/gtest.h>

#include "AyudaVenta.h"

using namespace zarvo;
using namespace zarvo::prueba;

namespace {

// One weighing case. A cantidad of 0 does double duty: no accepted line has it, so it marks the
// cases where the sale must refuse the scan.
struct Pesada {
  const char* nombre;
  const char* bascula;  // what the scale's edit shows
  const char* entrada;  // what is scanned
  bool pesada;          // the sale unit is weighed
  bool usaUnidades;
  double cantidad;  // of the line; 0: refused
};

class CantidadDeBascula : public VentaPrueba, public ::testing::WithParamInterface<Pesada> {};

TEST_P(CantidadDeBascula, TheWeightOverTheSaleUnitReplacesTheCapturedQuantity) {
  const Pesada& c = GetParam();
  TProducto& caja = catalogo.Agregar(1, QStringLiteral("QSO"), QStringLiteral("750"), 120);
  // These edits go through the reference Agregar returns, so they change the catalogue's own
  // product and must be done before the scan.
  caja.UsaUnidades = c.usaUnidades;
  caja.Unidad = QStringLiteral("KG");
  caja.ClaveUnidadVenta = QStringLiteral("CJA");
  // 12 boxes per kilo: a box weighs 1/12 kg.
  catalogo.factores[{QStringLiteral("CJA"), QStringLiteral("KG")}] = 12;
  // Being weighed is a property of the sale unit, not of the product, so it is set apart from
  // usaUnidades. The cases need both to be true before the scale counts.
  if (c.pesada) catalogo.unidadesPesadas.insert(QStringLiteral("CJA"));
  // The lambda owns its copy of the text, so the scale can still be read when the scan happens,
  // after this statement has ended.
  venta->EstablecerLecturaBascula([texto = QString::fromUtf8(c.bascula)] { return texto; });

  const ResultadoVenta r = Escanear(QString::fromUtf8(c.entrada));
  if (c.cantidad == 0) {
    EXPECT_EQ(r.estado, ResultadoVenta::Estado::Rechazado);
    EXPECT_EQ(r.Mensaje, QStringLiteral("La cantidad ingresada debe ser mayor a 0"));
    EXPECT_TRUE(venta->Detalle().isEmpty());
    return;
  }
  // Stops here on failure, since Linea(0) needs a line to exist.
  ASSERT_EQ(r.estado, ResultadoVenta::Estado::Agregado) << r.Mensaje.toStdString();
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, c.cantidad);
}

// The weight is divided by the factor: 6 / 12 = 0.5, and " 1.2 " is trimmed to 1.2 / 12 = 0.1. In
// "3*750" the typed 3 gives way to 0.5. Text that is no number leaves the typed 2, but a readable
// 0 is a weight and gets the scan refused.
INSTANTIATE_TEST_SUITE_P(Casos, CantidadDeBascula,
                         ::testing::Values(Pesada{"peso_entre_factor", "6", "750", true, true, 0.5},
                                           Pesada{"reemplaza_lo_tecleado", "6", "3*750", true, true, 0.5},
                                           Pesada{"blancos_del_texto", " 1.2 ", "750", true, true, 0.1},
                                           Pesada{"bascula_con_error", "Error...", "2*750", true, true, 2},
                                           Pesada{"texto_que_no_es_numero", "", "2*750", true, true, 2},
                                           Pesada{"unidad_no_pesada", "6", "2*750", false, true, 2},
                                           Pesada{"producto_sin_unidades", "6", "2*750", true, false, 2},
                                           Pesada{"bascula_en_cero", "0", "750", true, true, 0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// No scale reader is set here, so even a weighed unit keeps the typed 2.
TEST_F(VentaPrueba, WithoutAScaleTheCapturedQuantityStays) {
  TProducto& caja = catalogo.Agregar(1, QStringLiteral("QSO"), QStringLiteral("750"), 120);
  caja.UsaUnidades = true;
  caja.ClaveUnidadVenta = QStringLiteral("CJA");
  catalogo.unidadesPesadas.insert(QStringLiteral("CJA"));
  ASSERT_EQ(Escanear(QStringLiteral("2*750")).estado, ResultadoVenta::Estado::Agregado);
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 2);
}

}  // namespace
