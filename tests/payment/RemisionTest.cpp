// The remission of a stored sale: what its one query reads, the totals the
// page prints and the page's text.

#include <gtest/gtest.h>

#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/Remision.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/VentasGuardadas.h"

using namespace zarvo;
using pruebas::LineaGuardada;
using pruebas::VentaGuardada;

namespace {

// Stores sales in a temporary database, reads them back with CargarRemision and checks the data,
// the totals and the page made from them. The fixture adds rows that would show up as repeated or
// foreign data if the query joined too loosely. A table of cases then feeds
// CalcularTotalesRemision directly, without a database. The same two-decimal mask goes to the
// totals and to the page, so both format by one rule.
const QString kNumero = MascarasPorDecimales(2).FormatoNumero;

class Remision : public ::testing::Test {
 protected:
  Remision() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("r.s3db")), "clave");
    CrearTablasBD(conexion);
    ventas.Producto(1, QStringLiteral("P-1"), QStringLiteral("Refresco"));
    ventas.Producto(2, QStringLiteral("P-2"), QStringLiteral("<b>&x</b>"));
    // Reuses product id 1, as the second customer below reuses id 9. A join by id alone would
    // repeat the line or bring in the wrong name.
    ventas.Producto(1, QStringLiteral("OTRA"), QStringLiteral("De otra empresa"), 2);
    Cliente(9, 1, QStringLiteral("T-9"), QStringLiteral("Abarrotes Sol"), QStringLiteral("MAYOREO"));
    Cliente(9, 2, QStringLiteral("AJENO"), QStringLiteral("Otra empresa"), QString());
    Impuesto(1, QStringLiteral("Tasa"), QStringLiteral("IVA"), 0.16);
    Impuesto(2, QStringLiteral("Cuota"), QStringLiteral("IEPS"), 0.5);
    // Two users' settings must not repeat the lines.
    conexion.Ejecutar("INSERT INTO IdsConfiguracion (Usuario) VALUES ('ana'), ('beto')");
    // Reaches the remission through the customer's category: customer 9 is MAYOREO, which gives
    // the 10 expected in PorcDescuentoCategoria.
    conexion.Ejecutar(
        "INSERT INTO idsCategoriaPrecios (CategoriaPrecio, PorcentajeDescuento) VALUES ('MAYOREO', 10)");
  }
  void Cliente(int id, int empresa, const QString& numero, const QString& razon, const QString& categoria) {
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO IdsClientes (CIDCliente, IdEmpresa, NumeroCliente, AliasCliente, RazonSocial, Calle, "
        "NoExt, Ciudad, Pais, Telefono1, CategoriaPrecio) VALUES (:PId, :PE, :PN, 'Sucursal Centro', :PR, "
        "'Juárez', '12', 'León', 'México', '(477) 555', :PC)");
    s.Enlazar("PId", id).Enlazar("PE", empresa).Enlazar("PN", numero).Enlazar("PR", razon);
    s.Enlazar("PC", categoria).Ejecutar();
  }
  // The tax row names the product but no company, so each product here gets just one and a line
  // must come back with one tax.
  void Impuesto(int producto, const QString& factor, const QString& impuesto, double tasa) {
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO idsProductosImpuestos (IDProducto, TipoFactor, Impuesto, TasaOCuota) VALUES (:PP, :PF, "
        ":PI, :PT)");
    s.Enlazar("PP", producto).Enlazar("PF", factor).Enlazar("PI", impuesto).Enlazar("PT", tasa).Ejecutar();
  }
  // Declared before the connection because members are destroyed in reverse order: the database
  // closes before its folder goes. ventas comes last since it is built on conexion.
  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  pruebas::VentasGuardadas ventas{conexion};
};

TEST_F(Remision, ReadsEachLineNotRemovedOnceWithTheOrdersCustomer) {
  VentaGuardada v;
  v.IdCliente = 9;
  v.NumeroOrden = QStringLiteral("ORD-7");
  // The lines kept add up to 20 + 12 + 8 = 40; the removed one would make it 45. Product 77 has no
  // catalogue row, yet its line must stay, with an empty code and its stored total.
  v.Lineas = {LineaGuardada{1, 2, 10, 20, 20},
              LineaGuardada{2, 1, 5, 5, 5, 0, {}, QStringLiteral("H87"), true},  // removed
              LineaGuardada{77, 3, 4, 12, 12},                                   // gone from the catalogue
              LineaGuardada{2, 1, 8, 8, 8}};
  const DatosRemision d = CargarRemision(conexion, ventas.Guardar(v));
  ASSERT_TRUE(d.Encontrada);
  EXPECT_EQ(d.NumeroOrden, QStringLiteral("ORD-7"));
  EXPECT_EQ(d.Fecha, QStringLiteral("05/03/2024 09:30:15"));
  EXPECT_EQ(d.NumeroCliente, QStringLiteral("T-9"));
  EXPECT_EQ(d.RazonSocial, QStringLiteral("Abarrotes Sol"));
  EXPECT_DOUBLE_EQ(d.PorcDescuentoCategoria, 10);
  // Stops the test before the indexed checks below, which would read past the end of a shorter
  // list.
  ASSERT_EQ(d.Lineas.size(), 3);
  EXPECT_EQ(d.Lineas[0].Codigo, QStringLiteral("P-1"));
  EXPECT_EQ(d.Lineas[0].Impuestos.size(), 1);
  EXPECT_EQ(d.Lineas[1].Codigo, QString());
  EXPECT_DOUBLE_EQ(d.Lineas[1].Total, 12);
  EXPECT_EQ(d.Lineas[2].Descripcion, QStringLiteral("<b>&x</b>"));
  EXPECT_EQ(d.Lineas[2].Impuestos.size(), 1);
  EXPECT_DOUBLE_EQ(CalcularTotalesRemision(d, kNumero).Total, 40);
}

TEST_F(Remision, AnUnknownSaleIsNotFound) { EXPECT_FALSE(CargarRemision(conexion, 404).Encontrada); }

TEST_F(Remision, TheTextShowsStoredValuesLiterally) {
  VentaGuardada v;
  v.IdCliente = 9;
  v.NumeroOrden = QStringLiteral("<i>7</i>");
  v.Lineas = {LineaGuardada{2, 1, 8, 8, 8}};
  const DatosRemision d = CargarRemision(conexion, ventas.Guardar(v));
  const QString html = HtmlRemision(d, CalcularTotalesRemision(d, kNumero),
                                    {{QStringLiteral("A & B")}, QStringLiteral("<script>"), false}, kNumero,
                                    QStringLiteral("OCHO PESOS 00/100 M.N."));
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;&amp;x&lt;/b&gt;")));
  // The escaped form being present is not enough: a page that also printed the raw text elsewhere
  // would pass the check above.
  EXPECT_FALSE(html.contains(QStringLiteral("<b>&x</b>")));
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;i&gt;7&lt;/i&gt;")));
  EXPECT_TRUE(html.contains(QStringLiteral("A &amp; B")));
  EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
  EXPECT_TRUE(html.contains(QStringLiteral("OCHO PESOS 00/100 M.N.")));
  EXPECT_FALSE(html.contains(QStringLiteral("src=\"logo\"")));
}

// The figures in esperado belong to a single line. nombre becomes part of the test's name, so it
// has to be unique and hold only letters, digits and underscores.
struct CasoTotales {
  const char* nombre;
  double precio, cantidad, porcLinea, total;
  double porcCategoria, porcGlobal;
  QList<ImpuestoRemision> impuestos;
  TotalesRemision esperado;
};

class TotalesRemisionTabla : public ::testing::TestWithParam<CasoTotales> {};

TEST_P(TotalesRemisionTabla, AddsUp) {
  const CasoTotales& c = GetParam();
  DatosRemision d;
  d.PorcDescuentoCategoria = c.porcCategoria;
  d.PorcDescuentoGlobal = c.porcGlobal;
  LineaRemision l;
  l.PrecioUnitario = c.precio;
  l.Cantidad = c.cantidad;
  l.PorcDescuento = c.porcLinea;
  l.Total = c.total;
  l.Impuestos = c.impuestos;
  // A total that kept only the last line, instead of adding, would come out at half the expected
  // figure.
  d.Lineas = {l, l};  // two equal lines: every figure doubles
  const TotalesRemision t = CalcularTotalesRemision(d, kNumero);
  EXPECT_NEAR(t.SubTotal, 2 * c.esperado.SubTotal, 1e-9);
  EXPECT_NEAR(t.Descuento, 2 * c.esperado.Descuento, 1e-9);
  EXPECT_NEAR(t.IVA, 2 * c.esperado.IVA, 1e-9);
  EXPECT_NEAR(t.IEPS, 2 * c.esperado.IEPS, 1e-9);
  // Follows the stored line total, not the subtotal: in "medio_a_par" the rounded discount gives a
  // subtotal of 88 while the total stays 87.5.
  EXPECT_NEAR(t.Total, 2 * c.esperado.Total, 1e-9);
}

const ImpuestoRemision kIva{QStringLiteral("Tasa"), QStringLiteral("IVA"), 0.16};
// Written in other capitals on purpose: the factor and the tax name must match regardless of case.
// 8 % of 30 gives the 2.4 expected.
const ImpuestoRemision kIepsTasa{QStringLiteral("TASA"), QStringLiteral("ieps"), 0.08};
// Charged by quantity: 3 units at 0.5 give 1.5, and 3 at 1.25 give 3.75 for the tax below,
// although a discount lowers the line from 30 to 27.
const ImpuestoRemision kIepsCuota{QStringLiteral("Cuota"), QStringLiteral("IEPS"), 0.5};
const ImpuestoRemision kIvaCuota{QStringLiteral("Cuota"), QStringLiteral("iva"), 1.25};

INSTANTIATE_TEST_SUITE_P(
    Casos, TotalesRemisionTabla,
    ::testing::Values(
        // 12.5 % is taken as 12 % (halves to even); 13.5 % as 14 %.
        CasoTotales{"medio_a_par", 100, 1, 12.5, 87.5, 0, 0, {kIva}, {88, 12, 14.08, 0, 87.5}},
        CasoTotales{"medio_arriba", 100, 1, 13.5, 86.5, 0, 0, {}, {86, 14, 0, 0, 86.5}},
        // Category then order discount, each on what the one before left.
        CasoTotales{"categoria_y_global", 50, 2, 0, 85.5, 10, 5, {kIva}, {85.5, 14.5, 13.68, 0, 85.5}},
        CasoTotales{"ieps_tasa", 10, 3, 0, 30, 0, 0, {kIepsTasa}, {30, 0, 0, 2.4, 30}},
        // A quota is per unit and ignores the discounts.
        CasoTotales{"cuotas", 10, 3, 10, 27, 0, 0, {kIepsCuota, kIvaCuota}, {27, 3, 3.75, 1.5, 27}},
        CasoTotales{"centavos", 0.333, 3, 0, 1, 0, 0, {kIva}, {1, 0, 0.16, 0, 1}}),
    [](const ::testing::TestParamInfo<CasoTotales>& i) { return std::string(i.param.nombre); });

}  // namespace
