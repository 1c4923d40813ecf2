// What a quick-sale entry costs: one barcode into an open quick sale of 100
// lines (look-up, the sale's calculator over the live lines, the line
// stored with the header totals in one transaction), on an encrypted store
// of 100,000 products, against a bare indexed SELECT of that barcode plus
// one committed INSERT of the same line.

#include <benchmark/benchmark.h>

#include <memory>

#include "ProductosBench.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "payment/TiposCambioBD.h"
#include "sale/CatalogoPromocionesBD.h"
#include "sale/CatalogoVentaBD.h"
#include "sale/agil/VentaAgil.h"

using namespace zarvo;
using bench::Barcode;

namespace {

constexpr int kProductos = 100000;
constexpr int kLineasPrevias = 100;
constexpr int kEmpresa = 1;

// The shop with the order statuses and a quick-sale register of its own.
struct Tienda : bench::TiendaProductos {
  Tienda()
      : TiendaProductos(kProductos, kEmpresa, [](bd::Conexion& c) {
          c.Ejecutar(
              "INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('1', 'ABIERTO'), ('2', "
              "'PAGADO'), ('3', 'CANCELADO')");
          c.Ejecutar(
              "INSERT INTO idsInformacionVendedor (IdCaja, Caja, SerieVenta, FolioVenta, TipoCaja, "
              "IdEmpresa) "
              "VALUES (3, 'Caja 1', 'A', '1', 1, 1)");
        }) {
    sesion.CajaActual.IdCaja = 3;
    sesion.CajaActual.SerieVenta = QStringLiteral("A");
    sesion.CajaActual.FolioVenta = QStringLiteral("1");
    sesion.EmpresaActual.FacturacionGlobal = true;
  }
};

Tienda& LaTienda() {
  static Tienda tienda;
  return tienda;
}

void EntradaEnVentaAgilDe100Lineas(benchmark::State& estado) {
  Tienda& tienda = LaTienda();
  bd::Conexion& c = tienda.almacen->DatosLumeqsysVR();
  CatalogoVentaBD catalogo(c, kEmpresa);
  TiposCambioBD tipos(c, tienda.sesion);
  CatalogoPromocionesBD promociones(c, tienda.sesion);
  LNVentaAgil agil(c, catalogo, tipos, tienda.sesion);
  agil.EstablecerCatalogoPromociones(&promociones);
  agil.EstablecerCliente({1, QStringLiteral("C1"), QStringLiteral("Cliente"), 1}, TMoneda{});
  const auto entrada = [](int i) {
    EntradaAgil e;
    e.Texto = QStringLiteral("1*") + Barcode(i);
    return e;
  };
  for (int i = 1; i <= kLineasPrevias; ++i) agil.AgregarProducto(entrada(i));
  if (agil.Articulos().Articulos != kLineasPrevias) estado.SkipWithError("the sale did not fill");
  int siguiente = kLineasPrevias + 1;
  for (auto _ : estado) {
    const ResultadoAgil r = agil.AgregarProducto(entrada(siguiente));
    estado.PauseTiming();
    if (r.estado != ResultadoAgil::Estado::Agregado) estado.SkipWithError("the entry added no line");
    // Back to 100 live lines: the cancelled one stays, out of the totals.
    agil.EliminarProductoVentaAgil(r.IdDetalleLocal);
    siguiente = siguiente % kProductos + 1;
    if (siguiente <= kLineasPrevias) siguiente = kLineasPrevias + 1;
    estado.ResumeTiming();
  }
}
BENCHMARK(EntradaEnVentaAgilDe100Lineas)->Unit(benchmark::kMicrosecond);

void SelectIndexadoMasInsercion(benchmark::State& estado) {
  bd::Conexion& c = LaTienda().almacen->DatosLumeqsysVR();
  int siguiente = kLineasPrevias + 1;
  for (auto _ : estado) {
    bd::Sentencia s =
        c.Preparar("SELECT ID, Precio1 FROM IdsArticulos WHERE Barcode = :PCodigo AND IdEmpresa = :PEmpresa");
    s.Enlazar("PCodigo", Barcode(siguiente)).Enlazar("PEmpresa", kEmpresa);
    if (!s.Siguiente()) estado.SkipWithError("no row");
    const int id = s.Entero("ID");
    const double precio = s.Real("Precio1");
    bd::Transaccion t(c);
    bd::Sentencia i = c.Preparar(
        "INSERT INTO IdsPedidosDetalle (IDPEd, IDPRoducto, Cantidad, PrecioUnitario, SubTotal, Total, "
        "ImporteDescuento, PorcDescuento, ObservacionesDetalle, PrecioUnitarioOriginal, ClaveUnidad, "
        "CantidadBase, ClaveUnidadBase, ValorTipoCambioPrecio, Baja) VALUES (:PPed, :PProd, 1, :PPrecio, "
        ":PPrecio, :PTotal, 0, 0, '', :PPrecio, '', 1, '', 1, 0)");
    i.Enlazar("PPed", 999999)
        .Enlazar("PProd", id)
        .Enlazar("PPrecio", precio)
        .Enlazar("PTotal", precio * 1.16);
    i.Ejecutar();
    t.Confirmar();
    siguiente = siguiente % kProductos + 1;
    if (siguiente <= kLineasPrevias) siguiente = kLineasPrevias + 1;
  }
}
BENCHMARK(SelectIndexadoMasInsercion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
