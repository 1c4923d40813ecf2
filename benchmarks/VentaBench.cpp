// What ringing up costs on an encrypted store of 100,000 products, through
// the sale object with its stock and promotion readers, on a ticket that
// already holds 100 lines: a "3*" + barcode entry of a new product, the same
// scan of a product already on the ticket, and the delete of a line; against
// the bare indexed SELECT of a barcode in the same run.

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
// once for every benchmark.
Tienda& LaTienda() {
  static Tienda tienda(kProductos, kEmpresa);
  return tienda;
}

// The sale as the sale page wires it: stock and promotions are read on every
// entry. The ticket holds products 1..100, one each.
struct VentaDe100Lineas {
  explicit VentaDe100Lineas(Tienda& tienda)
      : c(tienda.almacen->DatosLumeqsysVR()),
        catalogo(c, kEmpresa),
        tipos(c, tienda.sesion),
        existencias(c, tienda.sesion),
        promociones(c, tienda.sesion),
        venta(catalogo, tipos, tienda.sesion) {
    venta.EstablecerExistencias(existencias);
    venta.EstablecerCatalogoPromociones(&promociones);
    venta.NuevaVenta();
    venta.EstablecerCliente({1, QStringLiteral("C1"), QStringLiteral("Cliente"), 1});
    for (int i = 1; i <= kLineasPrevias; ++i)
      venta.AgregarPorCodigo(QStringLiteral("1*") + Barcode(i), false);
  }
  bool Lleno() const { return venta.Detalle().size() == kLineasPrevias; }

  bd::Conexion& c;
  CatalogoVentaBD catalogo;
  TiposCambioBD tipos;
  ExistenciasVentaBD existencias;
  CatalogoPromocionesBD promociones;
  Venta venta;
};

void EscanearEnTicketDe100Lineas(benchmark::State& estado) {
  VentaDe100Lineas v(LaTienda());
  if (!v.Lleno()) estado.SkipWithError("the ticket did not fill");
  int siguiente = kLineasPrevias + 1;
  for (auto _ : estado) {
    const ResultadoVenta r = v.venta.AgregarPorCodigo(QStringLiteral("3*") + Barcode(siguiente), false);
    estado.PauseTiming();
    if (r.estado != ResultadoVenta::Estado::Agregado) estado.SkipWithError("the entry added no line");
    v.venta.EliminarLinea(kLineasPrevias);
    siguiente = siguiente % kProductos + 1;
    if (siguiente <= kLineasPrevias) siguiente = kLineasPrevias + 1;
    estado.ResumeTiming();
  }
}
BENCHMARK(EscanearEnTicketDe100Lineas)->Unit(benchmark::kMicrosecond);

// A product already on the ticket scanned again: its line grows and the
// whole ticket is priced again.
void RepetirEscaneoEnTicketDe100Lineas(benchmark::State& estado) {
  VentaDe100Lineas v(LaTienda());
  if (!v.Lleno()) estado.SkipWithError("the ticket did not fill");
  int repetido = 1;
  for (auto _ : estado) {
    const ResultadoVenta r = v.venta.AgregarPorCodigo(QStringLiteral("1*") + Barcode(repetido), false);
    if (r.estado != ResultadoVenta::Estado::Agrupado) estado.SkipWithError("the entry grew no line");
    repetido = repetido % kLineasPrevias + 1;
  }
}
BENCHMARK(RepetirEscaneoEnTicketDe100Lineas)->Unit(benchmark::kMicrosecond);

// A line deleted from the middle of the ticket; putting it back at the end
// is not timed.
void EliminarLineaDeTicketDe100Lineas(benchmark::State& estado) {
  VentaDe100Lineas v(LaTienda());
  if (!v.Lleno()) estado.SkipWithError("the ticket did not fill");
  constexpr int kFila = kLineasPrevias / 2;
  for (auto _ : estado) {
    const int idProducto = v.venta.Detalle().at(kFila).IdProducto;
    const ResultadoVenta r = v.venta.EliminarLinea(kFila);
    estado.PauseTiming();
    if (r.estado != ResultadoVenta::Estado::Eliminado) estado.SkipWithError("the line stayed");
    v.venta.AgregarPorCodigo(QStringLiteral("1*") + Barcode(idProducto), false);
    if (!v.Lleno()) estado.SkipWithError("the line did not come back");
    estado.ResumeTiming();
  }
}
BENCHMARK(EliminarLineaDeTicketDe100Lineas)->Unit(benchmark::kMicrosecond);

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
