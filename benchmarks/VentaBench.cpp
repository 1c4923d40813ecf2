// What ringing up costs: a "3*" + barcode entry through the sale object (with its
// stock and promotion readers) into
// a ticket that already holds 100 lines, on an encrypted store of 100,000
// products, against the bare indexed SELECT of that barcode in the same run.

#include <benchmark/benchmark.h>

#include <memory>

#include "ProductosBench.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "payment/TiposCambioBD.h"
#include "sale/CatalogoPromocionesBD.h"
#include "sale/CatalogoVentaBD.h"
#include "sale/LNExistencias.h"
#include "sale/Venta.h"

using namespace zarvo;
using bench::Barcode;

namespace {

constexpr int kProductos = 100000;
constexpr int kLineasPrevias = 100;
constexpr int kEmpresa = 1;

using Tienda = bench::TiendaProductos;

// One encrypted store of 100,000 products with a broken-out IVA each, built
// once for both benchmarks.
Tienda& LaTienda() {
  static Tienda tienda(kProductos, kEmpresa);
  return tienda;
}

void EscanearEnTicketDe100Lineas(benchmark::State& estado) {
  Tienda& tienda = LaTienda();
  bd::Conexion& c = tienda.almacen->DatosLumeqsysVR();
  CatalogoVentaBD catalogo(c, kEmpresa);
  TiposCambioBD tipos(c, tienda.sesion);
  ExistenciasVentaBD existencias(c, tienda.sesion);
  CatalogoPromocionesBD promociones(c, tienda.sesion);
  // Wired as the sale page wires it: stock and promotions are read on every entry.
  Venta venta(catalogo, tipos, tienda.sesion);
  venta.EstablecerExistencias(existencias);
  venta.EstablecerCatalogoPromociones(&promociones);
  venta.NuevaVenta();
  venta.EstablecerCliente({1, QStringLiteral("C1"), QStringLiteral("Cliente"), 1});
  for (int i = 1; i <= kLineasPrevias; ++i) venta.AgregarPorCodigo(QStringLiteral("1*") + Barcode(i), false);
  if (venta.Detalle().size() != kLineasPrevias) estado.SkipWithError("the ticket did not fill");
  int siguiente = kLineasPrevias + 1;
  for (auto _ : estado) {
    const ResultadoVenta r = venta.AgregarPorCodigo(QStringLiteral("3*") + Barcode(siguiente), false);
    estado.PauseTiming();
    if (r.estado != ResultadoVenta::Estado::Agregado) estado.SkipWithError("the entry added no line");
    venta.EliminarLinea(kLineasPrevias);
    siguiente = siguiente % kProductos + 1;
    if (siguiente <= kLineasPrevias) siguiente = kLineasPrevias + 1;
    estado.ResumeTiming();
  }
}
BENCHMARK(EscanearEnTicketDe100Lineas)->Unit(benchmark::kMicrosecond);

void SelectIndexadoDelBarcode(benchmark::State& estado) {
  bd::Conexion& c = LaTienda().almacen->DatosLumeqsysVR();
  int siguiente = kLineasPrevias + 1;
  for (auto _ : estado) {
    bd::Sentencia s =
        c.Preparar("SELECT ID FROM IdsArticulos WHERE Barcode = :PCodigo AND IdEmpresa = :PEmpresa");
    s.Enlazar("PCodigo", Barcode(siguiente)).Enlazar("PEmpresa", kEmpresa);
    if (!s.Siguiente()) estado.SkipWithError("no row");
    siguiente = siguiente % kProductos + 1;
  }
}
BENCHMARK(SelectIndexadoDelBarcode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
