#include <gtest/gtest.h>

#include <QMap>

#include "TiendaDevolucion.h"
#include "core/formats/Mascaras.h"
#include "payment/LNPedidosDetalle.h"
#include "returns/ProductosDevolucion.h"
#include "returns/ValoracionDevolucion.h"
#include "sale/CatalogoVentaBD.h"
#include "sale/ImpuestosVenta.h"

namespace zarvo::pruebas {
namespace {

ValoracionDevolucion Valorar(TiendaDevolucion& t, const SolicitudValoracion& s) {
  auto v = ValorarDevolucion(t.conexion, t.contexto, s);
  if (const QString* mensaje = std::get_if<QString>(&v)) ADD_FAILURE() << mensaje->toStdString();
  return std::holds_alternative<ValoracionDevolucion>(v) ? std::get<ValoracionDevolucion>(v)
                                                         : ValoracionDevolucion{};
}

// Two sold at 10.00 with the tax rows given; one returned takes half of each.
TEST(ValoracionDevolucion, TheLinesTaxRowsSayWhatEachTaxCharged) {
  struct Fila {
    const char* impuesto;
    const char* factor;
    double tasa, importe;
    const char* tipo = "Trasladado";
  };
  const struct {
    const char* caso;
    QList<Fila> filas;
    double iva, ieps;
  } casos[] = {
      {"two IVA rows", {{"IVA", "Tasa", 0.08, 1.6}, {"iva", "TASA", 0.08, 1.6}}, 1.6, 0},
      {"an IEPS quota", {{"IEPS", "Cuota", 0.5, 1}}, 0, 0.5},
      {"an exempt IVA", {{"IVA", "Exento", 0, 0}}, 0, 0},
      {"a withheld IVA counts against",
       {{"IVA", "Tasa", 0.16, 3.2}, {"IVA", "Tasa", 0.107, 2.14, "Retenido"}},
       0.53,
       0},
      {"another tax is no IVA", {{"ISH", "Tasa", 0.03, 0.6}}, 0, 0.3},
  };
  for (const auto& c : casos) {
    TiendaDevolucion t;
    const int venta = t.Venta(1, "F1", "09/03/2026 12:00:00");
    const int linea = t.Linea(venta, 104, 2, 10, 71);
    double impuestos = 0;
    for (const Fila& f : c.filas) {
      const QString tipo = QString::fromLatin1(f.tipo);
      t.ImpuestoLinea(linea, QString::fromLatin1(f.impuesto), QString::fromLatin1(f.factor), f.tasa,
                      f.importe, tipo);
      impuestos += tipo == u"Retenido" ? -f.importe : f.importe;
    }
    t.Cobrada(linea, 20, 20 + impuestos);
    // Rows win over the product's taxes of today.
    t.ImpuestoProducto(104, "IVA", "Tasa", 0.16);
    const ValoracionDevolucion v = Valorar(t, {EntradaDevolucion::Manual, "PAN-CONCHA", 1, venta, 0});
    EXPECT_DOUBLE_EQ(v.Subtotal, 10) << c.caso;
    EXPECT_DOUBLE_EQ(v.Iva, c.iva) << c.caso;
    EXPECT_DOUBLE_EQ(v.Ieps, c.ieps) << c.caso;
  }
}

// A line as the sale prices and stores it: the line and global discounts,
// the taxes from the sale's engine, written by the sale's writer (with its
// taxes, or as a sale stored before lines kept them). porUnidad is the base
// units in one sale unit. Its id.
int LineaVendida(TiendaDevolucion& t, int venta, int producto, double cantidad, double precio,
                 double porcGlobal, bool conImpuestos, double porUnidad = 1) {
  const QString mascara = t.contexto.FormatoNumero;
  const double bruto = RedondearConMascara(cantidad * precio, mascara);
  const double subtotal =
      RedondearConMascara(bruto - RedondearConMascara(bruto * porcGlobal / 100, mascara), mascara);
  CatalogoVentaBD catalogo(t.conexion, t.contexto.IdEmpresa);
  LineaImpuestos linea;
  linea.IdProducto = producto;
  linea.Cantidad = cantidad;
  linea.FactorConversion = 1 / porUnidad;
  linea.PrecioUnitario = precio;
  linea.Importe = subtotal;
  const auto impuestos = CalcularImpuestosLinea(catalogo, linea, false, mascara, [] { return 1.0; });
  EXPECT_TRUE(impuestos.has_value());
  TPedidoDetalle d;
  d.IdProducto = producto;
  d.Cantidad = cantidad;
  d.CantidadBase = cantidad * porUnidad;
  d.PrecioUnitario = precio;
  d.SubTotal = subtotal;
  d.Total = subtotal + impuestos->Impuestos;
  if (conImpuestos) d.Impuestos = impuestos->Aplicados;
  const TRespuesta r = AgregarPedidoDetalle(t.conexion, {d}, venta);
  EXPECT_EQ(r.IdRespuesta, 0);
  return r.ValorRespuesta.toInt();
}

enum Producto {
  Cerveza = 106,
  Cascada = 107,
  Incluido = 108,
  Libro = 109,
  Servicio = 110,
  Licuadora = 111,
  Chicle = 112
};

// Products with the taxes they were sold with, as the download stores them.
void ProductosGravados(TiendaDevolucion& t) {
  t.conexion.Ejecutar(
      "INSERT INTO IdsArticulos (ID, CIDProducto, Codigo, Descripcion, Precio1, CantidadFiscal, IdEmpresa) "
      "VALUES (106, 106, 'CERV-355', 'Cerveza clara 355 ml', 20, 2, 1), "
      "(107, 107, 'GALL-1', 'Galletas', 100, 1, 1), (108, 108, 'VASO-1', 'Vaso', 116, 1, 1), "
      "(109, 109, 'LIBRO-1', 'Libro', 10, 1, 1), (110, 110, 'FLETE-1', 'Flete', 100, 1, 1), "
      "(111, 111, 'LICUA-1', 'Licuadora', 100, 1, 1), (112, 112, 'CHICLE-1', 'Chicle', 2.22, 1, 1)");
  t.ImpuestoProducto(Cerveza, "IEPS", "Cuota", 2.5, kAfectaSubTotal);
  t.ImpuestoProducto(Cascada, "IEPS", "Tasa", 0.08, kAfectaSubTotal);
  t.ImpuestoProducto(Cascada, "IVA", "Tasa", 0.16, kNoAfectaSubTotal, "Desglosar", 2);
  t.ImpuestoProducto(Incluido, "IVA", "Tasa", 0.16, kNoAfectaSubTotal, "No Desglosar");
  t.ImpuestoProducto(Servicio, "IEPS", "Tasa", 0.08, kAfectaSubTotal);
  t.ImpuestoProducto(Servicio, "IVA", "Tasa", 0.16, kNoAfectaSubTotal, "Desglosar", 2);
  t.ImpuestoProducto(Servicio, "IVA", "Tasa", 0.106667, kNoAfectaSubTotal, "Desglosar", 3, "Retenido");
  t.ImpuestoProducto(Licuadora, "IVA", "Tasa", 0.16);
  t.ImpuestoProducto(Chicle, "IVA", "Tasa", 0.16);
}

QString CodigoDe(TiendaDevolucion& t, int producto) {
  bd::Sentencia s = t.conexion.Preparar("SELECT Codigo FROM IdsArticulos WHERE ID = :PID");
  s.Enlazar("PID", producto);
  return s.Siguiente() ? s.Texto("Codigo") : QString();
}

// Credits a valued part after `devuelta` units of its line went back, and
// checks that what is sent agrees with itself: price × quantity − discount
// = subtotal. A part of this return counts the rows before it and adds its
// own; one in a return confirmed before counts only the units.
void AcreditarEnDevolucion(TiendaDevolucion& t, ValoracionDevolucion& v, double devuelta,
                           QList<RenglonDevolucion>& renglones, bool confirmadaAntes = false) {
  const auto r = [&t](double x) { return RedondearConMascara(x, t.contexto.FormatoNumero); };
  PartesAnteriores antes =
      confirmadaAntes ? PartesAnteriores{} : PartesEnDevolucion(renglones, v.IdDetallePedido, v.IdProducto);
  antes.Devuelta = devuelta;
  AcreditarParte(v, antes, t.contexto.FormatoNumero);
  EXPECT_DOUBLE_EQ(r(r(v.PrecioUnitario * v.Cantidad) - v.Descuento), v.Subtotal);
  EXPECT_GE(v.Descuento, 0);
  if (confirmadaAntes) return;
  RenglonDevolucion renglon;
  renglon.IdDetallePedido = v.IdDetallePedido;
  renglon.IdProducto = v.IdProducto;
  renglon.Cantidad = v.Cantidad;
  renglon.Subtotal = v.Subtotal;
  renglon.Iva = v.Iva;
  renglon.Ieps = v.Ieps;
  renglones.append(renglon);
}

// What the back office did to the product's taxes after the sale.
enum class Cambio { Nada, Agregados, Retenido, Subidos, Bajados, Quitados };

void CambiarImpuestos(TiendaDevolucion& t, Producto producto, Cambio cambio) {
  switch (cambio) {
    case Cambio::Nada:
      break;
    case Cambio::Agregados:
      t.ImpuestoProducto(producto, "IVA", "Tasa", 0.16);
      break;
    case Cambio::Retenido:
      t.ImpuestoProducto(producto, "IVA", "Tasa", 0.106667, kNoAfectaSubTotal, "Desglosar", 4, "Retenido");
      break;
    case Cambio::Subidos:
      t.conexion.Ejecutar("UPDATE idsProductosImpuestos SET TasaOCuota = TasaOCuota * 2");
      break;
    case Cambio::Bajados:
      t.conexion.Ejecutar("UPDATE idsProductosImpuestos SET TasaOCuota = TasaOCuota / 2");
      break;
    case Cambio::Quitados:
      t.conexion.Ejecutar("DELETE FROM idsProductosImpuestos");
      break;
  }
}

// A line without tax rows (a sale stored before lines kept them, or one the
// sales download brought) was charged Total − SubTotal; today's taxes only
// name it.
TEST(ValoracionDevolucion, AReturnedUnitIsCreditedTheTaxesItWasCharged) {
  const struct {
    const char* caso;
    Producto producto;
    double vendida, devuelta, porcGlobal;
    bool guardados;  // false: no tax rows
    Cambio cambio;
    double subtotal, iva, ieps;
    double porUnidad = 1;  // base units in the unit sold
  } casos[] = {
      {"a quota per fiscal unit, two a can", Cerveza, 1, 1, 0, true, Cambio::Nada, 20, 0, 5},
      {"part of the cans", Cerveza, 3, 2, 0, true, Cambio::Nada, 40, 0, 10},
      {"a rate on a rate", Cascada, 1, 1, 0, true, Cambio::Nada, 100, 17.28, 8},
      {"after a global discount", Cascada, 1, 1, 10, true, Cambio::Nada, 90, 15.55, 7.2},
      {"the quota changed since", Cerveza, 1, 1, 0, true, Cambio::Subidos, 20, 0, 5},
      {"the rates changed since", Cascada, 1, 1, 0, true, Cambio::Subidos, 100, 17.28, 8},
      {"the quota removed since", Cerveza, 1, 1, 0, true, Cambio::Quitados, 20, 0, 5},
      {"the rates removed since", Cascada, 1, 1, 0, true, Cambio::Quitados, 100, 17.28, 8},
      {"sold with no tax, IVA added since", Libro, 2, 1, 0, true, Cambio::Agregados, 10, 0, 0},
      {"sold with no tax, a withheld IVA added since", Libro, 2, 1, 0, true, Cambio::Retenido, 10, 0, 0},
      {"a withheld IVA is taken off", Servicio, 1, 1, 0, true, Cambio::Nada, 100, 5.76, 8},
      {"sold by the box of 12", Cerveza, 1, 1, 0, true, Cambio::Nada, 240, 0, 60, 12},
      {"a tax in the price is not credited twice", Incluido, 1, 1, 0, true, Cambio::Nada, 116, 0, 0},
      {"no rows: the quota", Cerveza, 2, 1, 0, false, Cambio::Nada, 20, 0, 5},
      {"no rows: a rate on a rate", Cascada, 1, 1, 0, false, Cambio::Nada, 100, 17.28, 8},
      {"no rows: a tax in the price is not credited twice", Incluido, 1, 1, 0, false, Cambio::Nada, 116, 0,
       0},
      {"no rows: a withheld IVA is taken off", Servicio, 1, 1, 0, false, Cambio::Nada, 100, 5.76, 8},
      {"no rows, by the box of 12", Cerveza, 2, 1, 0, false, Cambio::Nada, 240, 0, 60, 12},
      {"no rows, no tax, IVA added since", Libro, 2, 1, 0, false, Cambio::Agregados, 10, 0, 0},
      {"no rows, its IVA fell from 16 to 8 % since", Licuadora, 1, 1, 0, false, Cambio::Bajados, 100, 16, 0},
      {"no rows, a withheld IVA added since", Licuadora, 1, 1, 0, false, Cambio::Retenido, 100, 16, 0},
      {"no rows, its taxes removed since: named IVA", Cascada, 1, 1, 0, false, Cambio::Quitados, 100, 25.28,
       0},
  };
  for (const auto& c : casos) {
    TiendaDevolucion t;
    ProductosGravados(t);
    const int venta = t.Venta(1, "F1", "09/03/2026 12:00:00");
    t.conexion.Preparar("UPDATE IdsPedidos SET PorcDescuentoGlobal = :PGlobal WHERE ID = :PID")
        .Enlazar("PGlobal", c.porcGlobal)
        .Enlazar("PID", venta)
        .Ejecutar();
    bd::Sentencia producto = t.conexion.Preparar("SELECT Codigo, Precio1 FROM IdsArticulos WHERE ID = :PID");
    producto.Enlazar("PID", static_cast<int>(c.producto));
    ASSERT_TRUE(producto.Siguiente());
    // A folded tax is in the price the sale stored.
    LineaVendida(t, venta, c.producto, c.vendida, producto.Real("Precio1") * c.porUnidad, c.porcGlobal,
                 c.guardados, c.porUnidad);
    CambiarImpuestos(t, c.producto, c.cambio);
    const ValoracionDevolucion v =
        Valorar(t, {EntradaDevolucion::Manual, producto.Texto("Codigo"), c.devuelta, venta, 0});
    EXPECT_DOUBLE_EQ(v.Subtotal, c.subtotal) << c.caso;
    EXPECT_DOUBLE_EQ(v.Iva, c.iva) << c.caso;
    EXPECT_DOUBLE_EQ(v.Ieps, c.ieps) << c.caso;
  }
}

// The parts of a line, returned in any steps, add up to exactly what it
// charged, its taxes too, and each is sent so that its figures agree. The
// first `confirmadas` parts went in a return confirmed before (the back
// office counts them); the rest are rows of this return.
TEST(ValoracionDevolucion, ThePartsOfALineAddUpToWhatItCharged) {
  const struct {
    const char* caso;
    Producto producto;
    double vendida, precio;
    int cliente;                                       // 2: a price category at 5 %
    double porcDescuento;                              // taken off by the sale, whatever the cause
    std::optional<std::pair<double, double>> cobrado;  // subtotal and total stored as they are
    bool guardados;                                    // false: no tax rows
    const char* despues;                               // the store changed after the sale
    QList<double> partes;
    int confirmadas;
    double total, iva;
    const char* mascara = "#,##0.00";
  } casos[] = {
      // clang-format off
      {"10 × 2.22 with IVA 16 %, one by one", Chicle, 10, 2.22, 1, 0, {}, true, "", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 25.75, 3.55},
      {"2 + 3 + 5", Chicle, 10, 2.22, 1, 0, {}, true, "", {2, 3, 5}, 0, 25.75, 3.55},
      {"2 in a return confirmed before, then 3 + 5", Chicle, 10, 2.22, 1, 0, {}, true, "", {2, 3, 5}, 1, 25.75, 3.55},
      {"one by one across two returns", Chicle, 10, 2.22, 1, 0, {}, true, "", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 3, 25.75, 3.55},
      {"3 × 9.99 less a category discount, charged 29.72", Libro, 3, 9.99, 2, 0, {{29.72, 29.72}}, false, "", {1, 1, 1}, 0, 29.72, 0},
      {"the category discount raised from 5 to 20 % since", Libro, 2, 23.5, 2, 5, {}, true, "UPDATE idsCategoriaPrecios SET PorcentajeDescuento = 20", {1, 1}, 0, 44.65, 0},
      {"no rows, its IVA fell from 16 to 8 % since", Licuadora, 3, 100, 1, 0, {}, false, "UPDATE idsProductosImpuestos SET TasaOCuota = 0.08", {1, 1, 1}, 0, 348, 48},
      {"no decimals", Libro, 3, 10, 1, 0, {{30, 35}}, false, "", {1, 1, 1}, 0, 35, 5, "#,##0"},
      // clang-format on
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TiendaDevolucion t;
    t.contexto.FormatoNumero = QString::fromLatin1(c.mascara);
    ProductosGravados(t);
    const int venta = t.Venta(1, "F1", "09/03/2026 12:00:00", c.cliente);
    const int linea = LineaVendida(t, venta, c.producto, c.vendida, c.precio, c.porcDescuento, c.guardados);
    if (c.cobrado) t.Cobrada(linea, c.cobrado->first, c.cobrado->second);
    if (*c.despues) t.conexion.Ejecutar(c.despues);
    const auto r = [&t](double x) { return RedondearConMascara(x, t.contexto.FormatoNumero); };

    QList<RenglonDevolucion> renglones;
    double devuelta = 0, total = 0, iva = 0;
    for (qsizetype i = 0; i < c.partes.size(); ++i) {
      ValoracionDevolucion v =
          Valorar(t, {EntradaDevolucion::Codigo, CodigoDe(t, c.producto), c.partes[i], venta});
      SCOPED_TRACE(i);
      AcreditarEnDevolucion(t, v, devuelta, renglones, i < c.confirmadas);
      devuelta += v.Cantidad;
      total = r(total + v.Importe());
      iva = r(iva + v.Iva);
    }
    EXPECT_DOUBLE_EQ(total, c.total);
    EXPECT_DOUBLE_EQ(iva, c.iva);
  }
}

// A part follows what went before: the share of what earlier returns
// hold, plus what this return's rows were credited (a row deleted or edited
// between parts moves what they hold off the rule's share); when one of
// them carries a price typed lower, never less than the rule's share, so
// the next never makes it up.
TEST(ValoracionDevolucion, APartTakesWhatTheLineHasLeftForItNoMore) {
  // 10 × 2.22 with IVA 16 %: 25.75, of it 3.55 IVA; by the rule 2.58, 5.15, 7.73.
  const struct {
    const char* caso;
    PartesAnteriores antes;
    double proporcion;
    double total, iva;
    double cantidad = 1;
  } casos[] = {
      {"the first", {}, 1, 2.58, 0.36},
      {"after 2 in an earlier return", {2, 0, 0, 0, 0}, 1, 2.58, 0.36},
      {"after a row credited 1.16 at a price typed lower", {1, 1, 1.16, 0.16, 0, true}, 1, 2.57, 0.35},
      {"after rows of 2.58 and 2.58, a 2.57 between deleted", {2, 2, 5.16, 0.72, 0}, 1, 2.57, 0.35},
      {"after a row of 2.57, the 2.58 before it deleted", {1, 1, 2.57, 0.35, 0}, 1, 2.58, 0.36},
      {"a row of 1 edited to 2, after a row of 2.57", {1, 1, 2.57, 0.35, 0}, 1, 5.16, 0.72, 2},
      {"a price typed at half", {}, 0.5, 1.29, 0.18},
      {"the last, after 9 in two returns", {9, 4, 10.30, 1.42, 0}, 1, 2.57, 0.35},
  };
  for (const auto& c : casos) {
    ValoracionDevolucion v;
    v.CantidadVendida = 10;
    v.Cantidad = c.cantidad;
    v.Base = {25.75, 3.55, 0, 2.22, c.proporcion};
    AcreditarParte(v, c.antes, "#,##0.00");
    EXPECT_DOUBLE_EQ(v.Importe(), c.total) << c.caso;
    EXPECT_DOUBLE_EQ(v.Iva, c.iva) << c.caso;
    EXPECT_DOUBLE_EQ(v.Subtotal + v.Descuento, 2.22 * c.cantidad) << c.caso;
  }
}

// Three soaps sold in another currency: the lines hold its figures and the
// sale its rate. Each part is credited in the base currency (MXN) at the
// sale's rate, its price too, and the parts add up to the line's charge
// converted once, its IVA to 16 % of its subtotal in pesos (347.73 are
// 299.77 and 47.96).
TEST(ValoracionDevolucion, ALineSoldInAnotherCurrencyIsCreditedInTheBaseCurrencyAtTheSalesRate) {
  const struct {
    const char* caso;
    const char* clave;  // the sale's currency
    double tipoCambio;
    const char* base;  // the sale's base currency; NULL as a download leaves it
    double precio, subtotal, total;
    std::optional<double> ivaFila;  // the line's IVA row; none as a download leaves it
    QList<double> partes;
    double acreditado, iva;
    double precioPrimera;  // the first part's price as shown and sent
  } casos[] = {
      // clang-format off
      {"a dollar sale made here, 1 + 1 + 1", "USD", 17.5, "MXN", 5.71, 17.13, 19.87, 2.74, {1, 1, 1}, 347.73, 47.96, 99.93},
      {"a dollar sale made here, 1 + 2", "USD", 17.5, "MXN", 5.71, 17.13, 19.87, 2.74, {1, 2}, 347.73, 47.96, 99.93},
      {"a dollar sale made here, all 3 at once", "usd", 17.5, "MXN", 5.71, 17.13, 19.87, 2.74, {3}, 347.73, 47.96, 99.93},
      {"a downloaded dollar sale, 1 + 2", "USD", 17.25, nullptr, 1.57, 4.71, 5.46, {}, {1, 2}, 94.19, 12.94, 27.09},
      {"a peso sale", "MXN", 1, "MXN", 10, 30, 34.8, 4.8, {1, 2}, 34.8, 4.8, 10},
      {"a downloaded peso sale that carries the day's rate", "MXN", 17.25, nullptr, 10, 30, 34.8, {}, {1, 2}, 34.8, 4.8, 10},
      {"a sale stored before it named its currency", nullptr, 0, nullptr, 10, 30, 34.8, 4.8, {1, 2}, 34.8, 4.8, 10},
      // clang-format on
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TiendaDevolucion t;
    t.contexto.ClaveMoneda = QStringLiteral("MXN");
    // Names the tax of a line charged without rows.
    t.ImpuestoProducto(103, "IVA", "Tasa", 0.16);
    const int venta = t.Venta(1, "F1", "09/03/2026 12:00:00");
    bd::Sentencia moneda = t.conexion.Preparar(
        "UPDATE IdsPedidos SET ClaveMoneda = :PClave, ValorTipoCambio = :PTipo, ClaveMonedaBase = :PBase "
        "WHERE ID = :PID");
    moneda.Enlazar("PTipo", c.tipoCambio).Enlazar("PID", venta);
    for (const auto& [parametro, texto] : {std::pair{"PClave", c.clave}, std::pair{"PBase", c.base}})
      texto ? moneda.Enlazar(parametro, QString::fromLatin1(texto)) : moneda.EnlazarNulo(parametro);
    moneda.Ejecutar();
    const int linea = t.Linea(venta, 103, 3, c.precio, 91);
    t.Cobrada(linea, c.subtotal, c.total);
    if (c.ivaFila) t.ImpuestoLinea(linea, "IVA", "Tasa", 0.16, *c.ivaFila);
    const auto r = [&t](double x) { return RedondearConMascara(x, t.contexto.FormatoNumero); };

    QList<RenglonDevolucion> renglones;
    double devuelta = 0, total = 0, iva = 0;
    for (qsizetype i = 0; i < c.partes.size(); ++i) {
      ValoracionDevolucion v = Valorar(t, {EntradaDevolucion::Codigo, "JABON-150", c.partes[i], venta});
      SCOPED_TRACE(i);
      AcreditarEnDevolucion(t, v, devuelta, renglones);
      if (i == 0) {
        EXPECT_DOUBLE_EQ(v.PrecioUnitario, c.precioPrimera);
      }
      devuelta += v.Cantidad;
      total = r(total + v.Importe());
      iva = r(iva + v.Iva);
    }
    EXPECT_DOUBLE_EQ(total, c.acreditado);
    EXPECT_DOUBLE_EQ(iva, c.iva);
  }
}

// The dollar sale of TiendaDevolucion::VentaEnDolares, 118.16 pesos paid,
// returned whole in any steps, some in returns confirmed before: it credits
// exactly what was paid, each line its share of it (the concha 11.11, not
// its own 11.12) and its taxes at their rates on its subtotal in pesos (the
// soap's 56.26 are 48.50 and 7.76 of IVA, where 0.45 USD of IVA × 17.10 are
// 7.69), whatever the steps.
TEST(ValoracionDevolucion, ADollarSaleReturnedWholeCreditsWhatWasPaidNoMore) {
  struct Parte {
    const char* codigo;
    double cantidad;
    bool antes = false;  // in a return confirmed before
  };
  const char* const cola = "7501055300075";
  const char* const jabon = "JABON-150";
  const char* const concha = "PAN-CONCHA";
  const struct {
    const char* caso;
    QList<Parte> partes;
    double borrada = 0;  // dollars of a concha line deleted from the sale before it was paid
  } casos[] = {
      {"each line at once", {{cola, 3}, {jabon, 2}, {concha, 1}}},
      {"each line at once, a line of 0.05 deleted", {{cola, 3}, {jabon, 2}, {concha, 1}}, 0.05},
      {"1 + 1 + 1 and 1 + 1", {{cola, 1}, {jabon, 1}, {cola, 1}, {concha, 1}, {jabon, 1}, {cola, 1}}},
      {"1 + 2 and 2, the concha first", {{concha, 1}, {cola, 1}, {jabon, 2}, {cola, 2}}},
      {"over three returns",
       {{cola, 1, true}, {jabon, 1, true}, {cola, 1, true}, {concha, 1}, {jabon, 1}, {cola, 1}}},
  };
  const struct {
    const char* codigo;
    double total, iva, ieps;
  } lineas[] = {{cola, 50.79, 6.55, 3.28}, {jabon, 56.26, 7.76, 0}, {concha, 11.11, 0, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TiendaDevolucion t;
    const int venta = t.VentaEnDolares(1, "F1", 91);
    if (c.borrada > 0) t.Cobrada(t.Linea(venta, 104, 1, c.borrada, 94, 0, 1), c.borrada, c.borrada);
    const auto r = [&t](double x) { return RedondearConMascara(x, t.contexto.FormatoNumero); };
    QList<RenglonDevolucion> renglones;
    struct Acreditado {
      double devuelta = 0, total = 0, iva = 0, ieps = 0;
    };
    QMap<QString, Acreditado> porLinea;
    for (const Parte& p : c.partes) {
      const QString codigo = QString::fromLatin1(p.codigo);
      ValoracionDevolucion v = Valorar(t, {EntradaDevolucion::Codigo, codigo, p.cantidad, venta});
      Acreditado& a = porLinea[codigo];
      SCOPED_TRACE(p.codigo);
      AcreditarEnDevolucion(t, v, a.devuelta, renglones, p.antes);
      a.devuelta += v.Cantidad;
      a.total = r(a.total + v.Importe());
      a.iva = r(a.iva + v.Iva);
      a.ieps = r(a.ieps + v.Ieps);
    }
    double total = 0;
    for (const auto& l : lineas) {
      const Acreditado a = porLinea.value(QString::fromLatin1(l.codigo));
      EXPECT_DOUBLE_EQ(a.total, l.total) << l.codigo;
      EXPECT_DOUBLE_EQ(a.iva, l.iva) << l.codigo;
      EXPECT_DOUBLE_EQ(a.ieps, l.ieps) << l.codigo;
      total = r(total + a.total);
    }
    EXPECT_DOUBLE_EQ(total, 118.16);
  }
}

// A part's taxes are at the line's rates on the part's subtotal, as the
// sale computed the line's, and with it add up to the part's credit to the
// cent. A dollar line's own taxes were rounded in dollars: their share in
// pesos is that rounding times the rate off (3 × 1.20 USD at 17.2534 paid
// 0.58 USD of IVA for 0.576; one returned is 24.04, not 20.70 and 3.34).
TEST(ValoracionDevolucion, APartsTaxesAreTheLinesRatesOnItsSubtotal) {
  struct Fila {
    const char* impuesto;
    double tasa, importe, base;
    const char* tipo = "Trasladado";
  };
  const struct {
    const char* caso;
    double tipoCambio;  // 0: a peso sale
    double vendida, precio, subtotal, total;
    QList<Fila> filas;
    double devuelta;
    double acreditado, iva, ieps;
  } casos[] = {
      // clang-format off
      {"IVA 16 %, one of three", 17.2534, 3, 1.20, 3.60, 4.18, {{"IVA", 0.16, 0.58, 3.60}}, 1, 24.04, 3.32, 0},
      {"IVA 16 %, the whole line", 17.2534, 3, 1.20, 3.60, 4.18, {{"IVA", 0.16, 0.58, 3.60}}, 3, 72.12, 9.95, 0},
      {"IEPS 8 % and IVA on it", 17.2534, 2, 1.55, 3.10, 3.89, {{"IEPS", 0.08, 0.25, 3.10}, {"IVA", 0.16, 0.54, 3.35}}, 1, 33.56, 4.63, 2.14},
      {"a withheld IVA", 17.2534, 2, 5, 10, 10.53, {{"IVA", 0.16, 1.60, 10}, {"IVA", 0.106667, 1.07, 10, "Retenido"}}, 1, 90.84, 4.60, 0},
      {"a peso line: 0.62 is no subtotal plus its IVA", 0, 2, 0.53, 1.06, 1.23, {{"IVA", 0.16, 0.17, 1.06}}, 1, 0.62, 0.09, 0},
      // clang-format on
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TiendaDevolucion t;
    t.contexto.ClaveMoneda = QStringLiteral("MXN");
    const int venta = t.Venta(1, "F1", "09/03/2026 12:00:00");
    if (c.tipoCambio > 0)
      t.conexion
          .Preparar(
              "UPDATE IdsPedidos SET ClaveMoneda = 'USD', ValorTipoCambio = :PTipo, ClaveMonedaBase = 'MXN' "
              "WHERE ID = :PID")
          .Enlazar("PTipo", c.tipoCambio)
          .Enlazar("PID", venta)
          .Ejecutar();
    const int linea = t.Linea(venta, 103, c.vendida, c.precio, 91);
    t.Cobrada(linea, c.subtotal, c.total);
    for (const Fila& f : c.filas)
      t.ImpuestoLinea(linea, QString::fromLatin1(f.impuesto), QStringLiteral("Tasa"), f.tasa, f.importe,
                      QString::fromLatin1(f.tipo), f.base);
    const ValoracionDevolucion v = Valorar(t, {EntradaDevolucion::Codigo, "JABON-150", c.devuelta, venta});
    EXPECT_DOUBLE_EQ(v.Importe(), c.acreditado);
    EXPECT_DOUBLE_EQ(v.Iva, c.iva);
    EXPECT_DOUBLE_EQ(v.Ieps, c.ieps);
    EXPECT_DOUBLE_EQ(RedondearConMascara(v.Subtotal + v.Iva + v.Ieps, t.contexto.FormatoNumero),
                     c.acreditado);
  }
}

// A price typed on a row of a dollar sale is read in pesos, as the row
// shows it: the sale's price converted credits the whole share, half of it
// half.
TEST(ValoracionDevolucion, APriceTypedOnARowOfADollarSaleIsInTheBaseCurrency) {
  TiendaDevolucion t;
  t.contexto.ClaveMoneda = QStringLiteral("MXN");
  const int venta = t.Venta(1, "F1", "09/03/2026 12:00:00");
  t.conexion.Preparar("UPDATE IdsPedidos SET ClaveMoneda = 'USD', ValorTipoCambio = 17.5 WHERE ID = :PID")
      .Enlazar("PID", venta)
      .Ejecutar();
  t.Cobrada(t.Linea(venta, 104, 2, 10, 71), 20, 20);  // 350.00 pesos, 175.00 a unit
  const struct {
    double precio;
    double importe;
  } casos[] = {{175, 175}, {200, 175}, {87.5, 87.5}, {10, 10}};
  for (const auto& c : casos) {
    SolicitudValoracion s{EntradaDevolucion::Manual, "PAN-CONCHA", 1, venta, 0};
    s.PrecioUnitario = c.precio;
    const ValoracionDevolucion v = Valorar(t, s);
    EXPECT_DOUBLE_EQ(v.Importe(), c.importe) << c.precio;
    EXPECT_EQ(v.Base.Rebajada(), c.importe < 175) << c.precio;
  }
}

// Two sold at 10.00 to a customer whose price category took 5 %: 19.00
// charged, 9.50 a unit, no tax.
TEST(ValoracionDevolucion, NoRoadCreditsMoreThanTheLineChargedForTheQuantity) {
  const struct {
    const char* caso;
    EntradaDevolucion entrada;
    bool sinCategoria;             // the customer's category dropped since the sale
    std::optional<double> precio;  // a price edited on the return line
    double q;
    double subtotal;
  } casos[] = {
      {"as sold", EntradaDevolucion::Manual, false, {}, 1, 9.50},
      {"\"Manual\", the discount dropped since", EntradaDevolucion::Manual, true, {}, 1, 9.50},
      {"\"Código\", the discount dropped since", EntradaDevolucion::Codigo, true, {}, 1, 9.50},
      {"the whole line, the discount dropped since", EntradaDevolucion::Manual, true, {}, 2, 19},
      {"a price edited above the sale's", EntradaDevolucion::Manual, false, 12.0, 1, 9.50},
      {"a price edited below the sale's", EntradaDevolucion::Manual, false, 8.0, 1, 7.60},
  };
  for (const auto& c : casos) {
    TiendaDevolucion t;
    const int venta = t.Venta(1, "F1", "09/03/2026 12:00:00", 2);
    t.Linea(venta, 104, 2, 10, 71);
    t.conexion.Ejecutar("UPDATE IdsPedidosDetalle SET SubTotal = 19, Total = 19, ImpuestosGuardados = 1");
    if (c.sinCategoria) t.conexion.Ejecutar("DELETE FROM idsCategoriaPrecios");
    SolicitudValoracion s{c.entrada, "PAN-CONCHA", c.q, venta, 0};
    s.PrecioUnitario = c.precio;
    const ValoracionDevolucion v = Valorar(t, s);
    EXPECT_DOUBLE_EQ(v.Subtotal, c.subtotal) << c.caso;
    EXPECT_DOUBLE_EQ(v.Importe(), c.subtotal) << c.caso;
  }
}

TEST(ValoracionDevolucion, AProductOnTwoLinesIsValuedOnOneLineNeverSummed) {
  TiendaDevolucion t;
  const int venta = t.Venta(1, "F1", "09/03/2026 12:00:00");
  t.Linea(venta, 101, 4, 99, 81, 0, 1);  // removed
  const int primera = t.Linea(venta, 101, 2, 18.5, 82);
  const int segunda = t.Linea(venta, 101, 3, 15, 83);
  const struct {
    const char* caso;
    EntradaDevolucion entrada;
    const char* codigo;
    int elegida;
    int esperada;
    double precio;
  } casos[] = {
      {"first line not removed", EntradaDevolucion::Manual, "7501055300075", 0, primera, 18.5},
      {"the line picked", EntradaDevolucion::Manual, "7501055300075", segunda, segunda, 15},
      {"a removed line picked", EntradaDevolucion::Manual, "7501055300075", 1, primera, 18.5},
      {"by barcode", EntradaDevolucion::Codigo, "7501055300075", 0, primera, 18.5},
  };
  for (const auto& c : casos) {
    const ValoracionDevolucion v =
        Valorar(t, {c.entrada, QString::fromLatin1(c.codigo), 1, venta, c.elegida});
    EXPECT_EQ(v.IdDetalleVenta, c.esperada) << c.caso;
    EXPECT_DOUBLE_EQ(v.Subtotal, c.precio) << c.caso;
  }
}

TEST(ValoracionDevolucion, TheCodeEntryMatchesTheBarcodeThenTheCode) {
  TiendaDevolucion t;
  const int venta = t.Venta(1, "F1", "09/03/2026 12:00:00");
  t.Linea(venta, 103, 1, 21, 91);
  t.Linea(venta, 104, 1, 9.5, 92);
  const struct {
    const char* caso;
    EntradaDevolucion entrada;
    const char* codigo;
    std::variant<int, QString> esperado;  // product id or message
  } casos[] = {
      {"barcode", EntradaDevolucion::Codigo, "7501026005947", 103},
      {"code, lower case", EntradaDevolucion::Codigo, "pan-concha", 104},
      {"barcode in the manual entry", EntradaDevolucion::Manual, "7501026005947",
       QStringLiteral("No se encontró el código del producto")},
      {"not in the sale", EntradaDevolucion::Manual, "7501055300075",
       QStringLiteral("No se encontró el producto en la venta seleccionada")},
  };
  for (const auto& c : casos) {
    const auto v =
        ValorarDevolucion(t.conexion, t.contexto, {c.entrada, QString::fromLatin1(c.codigo), 1, venta, 0});
    if (const int* id = std::get_if<int>(&c.esperado)) {
      ASSERT_TRUE(std::holds_alternative<ValoracionDevolucion>(v)) << c.caso;
      EXPECT_EQ(std::get<ValoracionDevolucion>(v).IdProducto, *id) << c.caso;
    } else {
      ASSERT_TRUE(std::holds_alternative<QString>(v)) << c.caso;
      EXPECT_EQ(std::get<QString>(v), std::get<QString>(c.esperado)) << c.caso;
    }
  }
}

TEST(CantidadDevolvible, SoldMinusReturnedNeverMore) {
  const QString noResponde =
      QStringLiteral("ESoapConexion Error al obtener cantidad producto devuelto : sin red");
  const struct {
    double vendida;
    std::optional<double> devuelta;
    double cantidad;
    std::optional<QString> esperado;
  } casos[] = {
      {5, 3, 2, std::nullopt},
      {5, 3, 3, QStringLiteral("Solo puede devolver 2 más")},
      {5, 2.5, 3, QStringLiteral("Solo puede devolver 2 más")},
      {5, 5, 1, QStringLiteral("Se han devuelto todas las unidades del producto")},
      {5, 6, 1, QStringLiteral("Se han devuelto todas las unidades del producto")},
      {5, 0, 5, std::nullopt},
      {5, 0, 6,
       QStringLiteral("La cantidad a devolver no puede ser mayor que la cantidad registrada en sistema")},
      {5, std::nullopt, 1, noResponde},
      {0.3, 0.1, 0.2, std::nullopt},
  };
  for (const auto& c : casos)
    EXPECT_EQ(VerificarCantidadDevolvible(c.vendida, c.devuelta, noResponde, c.cantidad, "#,##0.00"),
              c.esperado)
        << c.vendida << " " << c.devuelta.value_or(-1) << " " << c.cantidad;
}

TEST(CantidadDevolucion, BothEntriesRefuseTheSameQuantities) {
  const QString invalida = QStringLiteral("Indique una cantidad válida de productos");
  const struct {
    const char* manual;
    std::variant<double, QString> esperado;
  } manuales[] = {
      {"2", 2.0},      {" 2.5 ", 2.5}, {"0.6", 0.6},     {"0.5", invalida},
      {"0", invalida}, {"", invalida}, {"-3", invalida}, {"1.2.3", invalida},
  };
  for (const auto& c : manuales)
    EXPECT_EQ(LeerCantidadDevolucion(QString::fromLatin1(c.manual)), c.esperado) << c.manual;

  const struct {
    const char* texto;
    QString codigo;
    double cantidad;
    std::optional<QString> rechazo;  // of the split or of the quantity
  } codigos[] = {
      {"X100", "X100", 1, std::nullopt},
      {"X100*3", "X100", 3, std::nullopt},
      {"X100**3", "X100", 3, std::nullopt},
      {"A*2*B*5", "B", 5, std::nullopt},
      {"X100*", "X100*", 1, std::nullopt},
      {"X100*1,5", "X100", 15, std::nullopt},
      {"X100*-3", "X100", -3, invalida},
      {"X100*0.4", "X100", 0.4, invalida},
      {"X100*0", "X100", 0, invalida},
      {"X100*tres", "", 0,
       QStringLiteral("Error al separar codigo y cantidad producto : la cantidad no es un número: tres")},
      {"A*2*B", "", 0,
       QStringLiteral("Error al separar codigo y cantidad producto : falta la cantidad de B")},
  };
  for (const auto& c : codigos) {
    const auto separado = SepararCodigoCantidadDevolucion(QString::fromLatin1(c.texto));
    if (const QString* error = std::get_if<QString>(&separado)) {
      EXPECT_EQ(*error, c.rechazo) << c.texto;
      continue;
    }
    const CodigoCantidad& cc = std::get<CodigoCantidad>(separado);
    EXPECT_EQ(cc.Codigo, c.codigo) << c.texto;
    EXPECT_DOUBLE_EQ(cc.Cantidad, c.cantidad) << c.texto;
    EXPECT_EQ(ValidarCantidadDevolucion(cc.Cantidad), c.rechazo) << c.texto;
  }
}

TEST(ProductosDevolucion, TheSearchTakesOneFilterAndFoldsCaseBeyondAscii) {
  TiendaDevolucion t;
  const auto buscar = [&](const char* numero, const char* descripcion) {
    return BuscarProductosDevolucion(t.conexion, t.contexto, QString::fromUtf8(numero),
                                     QString::fromUtf8(descripcion));
  };
  const auto ids = [](const std::variant<QList<ProductoDevolucion>, QString>& r) {
    QList<int> ids;
    if (const auto* lista = std::get_if<QList<ProductoDevolucion>>(&r))
      for (const auto& p : *lista) ids << p.Id;
    return ids;
  };
  EXPECT_EQ(ids(buscar("", "jabón")), QList<int>{103});
  EXPECT_EQ(ids(buscar("", "DE TO")), QList<int>{103});
  EXPECT_EQ(ids(buscar("", "100% ")), QList<int>{104});
  EXPECT_EQ(ids(buscar("", "0_ml ")), QList<int>{});  // "_" is a character, not a wildcard
  EXPECT_EQ(ids(buscar("pan-concha", "")), QList<int>{104});
  EXPECT_EQ(std::get<QString>(buscar("", "jabo")),
            QStringLiteral("Capture al menos 5 caracteres que compongan el nombre del producto"));
  EXPECT_EQ(std::get<QString>(buscar("", "")),
            QStringLiteral("Indique el número del producto o la descripción"));
  EXPECT_EQ(std::get<QString>(buscar("104", "Concha")),
            QStringLiteral("Indique el número del producto o la descripción"));
}

TEST(ProductosDevolucion, TheSaleLinesLeaveRemovedLinesOutAndNameAnotherCurrency) {
  TiendaDevolucion t;
  const int venta = t.Venta(1, "F1", "09/03/2026 12:00:00");
  t.Linea(venta, 101, 4, 99, 81, 0, 1);  // removed
  const int viva = t.Linea(venta, 101, 2.5, 10, 82);
  const QList<LineaVentaDevolucion> lineas = LeerLineasVentaDevolucion(t.conexion, t.contexto, venta);
  ASSERT_EQ(lineas.size(), 1);
  EXPECT_EQ(lineas[0].IdDetalle, viva);
  EXPECT_EQ(lineas[0].Codigo, "7501055300075");
  EXPECT_EQ(lineas[0].Cantidad, "2.5");
  EXPECT_EQ(lineas[0].Importe, "$ 25.00");
  EXPECT_EQ(lineas[0].Precio, "$ 10.00");
  const auto linea = LineaDeProductoDevolucion(t.conexion, t.contexto, venta, 101);
  ASSERT_TRUE(std::holds_alternative<LineaVentaDevolucion>(linea));
  EXPECT_EQ(std::get<LineaVentaDevolucion>(linea).IdDetalle, viva);
  EXPECT_EQ(std::get<QString>(LineaDeProductoDevolucion(t.conexion, t.contexto, venta, 103)),
            QStringLiteral("El producto seleccionado no pertenece a la venta"));

  // A dollar sale's figures are not the returns' pesos: they say so.
  const int dolares = t.VentaEnDolares(2, "F2", 91);
  const QList<LineaVentaDevolucion> enDolares = LeerLineasVentaDevolucion(t.conexion, t.contexto, dolares);
  ASSERT_EQ(enDolares.size(), 3);
  EXPECT_EQ((QStringList{enDolares[0].Importe, enDolares[0].Precio}),
            QStringList({"USD $2.97", "USD $0.80"}));
  const auto jabon = LineaDeProductoDevolucion(t.conexion, t.contexto, dolares, 103);
  ASSERT_TRUE(std::holds_alternative<LineaVentaDevolucion>(jabon));
  EXPECT_EQ(std::get<LineaVentaDevolucion>(jabon).Importe, "USD $3.29");
}

}  // namespace
}  // namespace zarvo::pruebas
