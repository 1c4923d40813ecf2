#include <gtest/gtest.h>

#include "TiendaPrueba.h"
#include "sale/CatalogoVentaBD.h"

using namespace zarvo;
using zarvo::pruebas::TiendaPrueba;

namespace {

QStringList Impuestos(CatalogoVenta& catalogo, int producto, const QString& aplicarEn) {
  QStringList textos;
  for (const ImpuestoLinea& i : catalogo.ImpuestosProducto(producto, aplicarEn))
    textos << QStringList{i.Tipo, i.Impuesto, i.TipoFactor, QString::number(i.TasaOCuota), i.Desglosar}.join(
        u'|');
  return textos;
}

// What the sale reads of the fake shop once the first login has downloaded
// it: the cases the sale's screens and their tests are written against.
TEST(CatalogoVentaDescargado, TheShopsSaleCasesReachTheCatalogueAsTheSaleReadsIt) {
  TiendaPrueba t(10);
  ASSERT_TRUE(t.IniciarSesion().Exitoso) << t.pantallaLogin.mensajes.join(u'|').toStdString();
  CatalogoVentaBD catalogo(t.conexion, 1);

  // A number that is another product's barcode.
  QList<int> ids;
  for (const TProducto& p : catalogo.ProductosPorNumeroPorCodigo(QStringLiteral("7501000111105")))
    ids << p.IdProducto;
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (QList<int>{105, 109}));
  EXPECT_EQ(catalogo.ProductoPorCodigo(QStringLiteral("7501000111105")).IdProducto, 105);
  EXPECT_EQ(catalogo.ProductoPorNumero(QStringLiteral("7501000111105")).IdProducto, 109);

  // Sold by the box: 12 boxes to the bale it is priced in.
  const TProducto leche = catalogo.ProductoPorNumero(QStringLiteral("leche-1l"));
  ASSERT_EQ(leche.IdProducto, 108);
  const TUnidadProducto unidades = catalogo.UnidadProducto(leche);
  EXPECT_EQ(unidades.FactorConversion, 12);
  EXPECT_EQ(unidades.UnidadVenta.ClaveUnidad, QStringLiteral("CAJA"));
  EXPECT_EQ(unidades.UnidadBase.ClaveUnidad, QStringLiteral("FARDO"));
  EXPECT_EQ(leche.PrecioUnitario, 288);

  const struct {
    int producto;
    QStringList afecta, noAfecta;
  } casos[] = {
      {101, {"Trasladado|IEPS|Tasa|0.08|Desglosar"}, {"Trasladado|IVA|Tasa|0.16|Desglosar"}},
      {103, {}, {"Trasladado|IVA|Tasa|0.16|Desglosar"}},
      {105, {}, {"Trasladado|IVA|Tasa|0.16|No Desglosar"}},
      {106, {"Trasladado|IEPS|Cuota|2.5|Desglosar"}, {}},
      {107, {}, {"Trasladado|IVA|Exento|0|Desglosar"}},
      {1003, {"Trasladado|IEPS|Tasa|0.08|Desglosar"}, {"Trasladado|IVA|Tasa|0.16|Desglosar"}},  // generated
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(Impuestos(catalogo, caso.producto, kAfectaSubTotal), caso.afecta) << caso.producto;
    EXPECT_EQ(Impuestos(catalogo, caso.producto, kNoAfectaSubTotal), caso.noAfecta) << caso.producto;
  }
  EXPECT_EQ(catalogo.ProductoPorIdProducto(106).CantidadFiscal, 2);

  // The customer on list 4, which is in dollars, and today's dollar.
  EXPECT_EQ(t.Valor(QStringLiteral("SELECT PrecioProducto AS v FROM IdsClientes WHERE CIDCliente = 4")),
            QStringLiteral("4"));
  EXPECT_EQ(t.Valor(QStringLiteral(
                "SELECT IdMonedaPrecioProducto4 AS v FROM IdsEmpresasExtras WHERE IdEmpresa = 1")),
            QStringLiteral("2"));
  EXPECT_EQ(t.Valor(QStringLiteral("SELECT Valor AS v FROM IdsTiposCambio WHERE ClaveMoneda = 'USD'")),
            QStringLiteral("17.5"));
  EXPECT_TRUE(catalogo.ClienteDesglosaImpuestos(4));
}

}  // namespace
