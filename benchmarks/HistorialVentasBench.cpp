// What the sales history costs: the orders of 30 days (20,000 sales with
// 60,000 lines, one of each three removed, and the same at 100,000 sales)
// read with their line sums, status and customer, against one bare read of
// the same order rows, on an encrypted store.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <map>
#include <memory>

#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/HistorialVentas.h"

using namespace zarvo;

namespace {

constexpr int kLineasPorVenta = 3;
// Globals of one file are initialized from top to bottom, so this must stay above kFiltro, which
// is computed from it.
const QDate kPrimerDia(2024, 3, 1);
constexpr int kDias = 30;

struct Tienda {
  explicit Tienda(int ventas) {
    conexion = bd::Conexion::Abrir(dir.path() + QStringLiteral("/h.s3db"), "clave");
    CrearTablasBD(conexion);
    bd::Transaccion t(conexion);
    conexion.Ejecutar("INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES (2, 'PAGADO')");
    conexion.Ejecutar(
        "INSERT INTO IdsClientes (NumeroCliente, RazonSocial, IdEmpresa) VALUES ('1', 'Cliente', 1)");
    bd::Sentencia pedido = conexion.Preparar(
        "INSERT INTO IdsPedidos (Fecha, FechaTermino, IDCliente, IdEstatus, Enviado, NumeroOrden, Serie, "
        "FolioVenta, IdCaja, IdAlmacen, IdEmpresa, CorteCajaRealizado, Pendiente, ClaveMoneda, ImporteTotal) "
        "VALUES (:PFecha, :PTermino, 1, '2', 0, :POrden, 'A', :PFolio, 1, 1, 1, 0, '0', 'MXN', 30)");
    bd::Sentencia linea = conexion.Preparar(
        "INSERT INTO IdsPedidosDetalle (IDPEd, IDPRoducto, Cantidad, PrecioUnitario, SubTotal, Total, Baja) "
        "VALUES (:PId, 1, 1, 10, 10, 10, :PBaja)");
    for (int i = 0; i < ventas; ++i) {
      // Spreads the sales over the 30 days and over ten hours, from 08:00:00 to 17:59:59, so
      // adding seconds cannot pass midnight. Sale 50000 falls on day index 20, 21 March, and 14000
      // seconds after eight, at 11:53:20.
      const QDateTime cuando(kPrimerDia.addDays(i % kDias), QTime(8, 0).addSecs(i % 36000));
      // The same moment in two formats. Year first makes the text order of Fecha its time order,
      // which the BETWEEN in BM_LecturaSimplePedidos needs; FechaTermino has the day first.
      pedido.Enlazar("PFecha", cuando.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
          .Enlazar("PTermino", cuando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))
          .Enlazar("POrden", QStringLiteral("A%1").arg(i))
          .Enlazar("PFolio", QString::number(i));
      pedido.Ejecutar();
      pedido.Reiniciar();
      // Read before the lines are inserted, because they change the last inserted id.
      const int id = int(conexion.UltimoIdInsertado());
      for (int l = 0; l < kLineasPorVenta; ++l) {
        // The middle line is the removed one, which leaves two live lines of 10 in each sale.
        linea.Enlazar("PId", id).Enlazar("PBaja", l == 1 ? 1 : 0);
        linea.Ejecutar();
        linea.Reiniciar();
      }
    }
    t.Confirmar();
  }
  QTemporaryDir dir;
  bd::Conexion conexion;
};

// Keeps one store per size for the whole run. The library may call a benchmark function several
// times while it settles the iteration count, and filling 100,000 sales each time would be slow.
// The pointers keep each store in place when another is added.
Tienda& LaTienda(int ventas) {
  static std::map<int, std::unique_ptr<Tienda>> tiendas;
  auto& tienda = tiendas[ventas];
  if (!tienda) tienda = std::make_unique<Tienda>(ventas);
  return *tienda;
}

// Ends at kDias - 1, since the last day counts: 1 to 30 March, the days the sales were spread
// over.
const FiltroVentas kFiltro{kPrimerDia, kPrimerDia.addDays(kDias - 1), 1, 1, {}, {}};

void BM_HistorialTreintaDias(benchmark::State& state) {
  const int ventas = int(state.range(0));
  Tienda& t = LaTienda(ventas);
  for (auto _ : state) {
    const auto filas = ConsultarVentas(t.conexion, kFiltro);
    // Every stored sale matches the filter, so a different count means the query did not do the
    // work being timed.
    if (int(filas.size()) != ventas) state.SkipWithError("not every sale was listed");
    benchmark::DoNotOptimize(filas.data());
  }
}
BENCHMARK(BM_HistorialTreintaDias)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor: the same order rows, no lines, no status, no customer.
void BM_LecturaSimplePedidos(benchmark::State& state) {
  const int ventas = int(state.range(0));
  Tienda& t = LaTienda(ventas);
  for (auto _ : state) {
    // Prepared inside the loop, so the time includes compiling the query as well as reading the
    // rows.
    bd::Sentencia s = t.conexion.Preparar(
        "SELECT ID, Numero, Fecha, FechaTermino, IdEstatus, NumeroOrden, ImporteTotal, Serie, FolioVenta, "
        "CorteCajaRealizado, ClaveMoneda, Enviado, Pendiente FROM IdsPedidos WHERE Fecha BETWEEN :PInicial "
        "AND "
        ":PFinal AND IdCaja = 1 AND IdAlmacen = 1 ORDER BY ID");
    // The upper bound is midnight at the start of 31 March. The last sales are from the afternoon
    // of 30 March, so the range takes in all the rows that kFiltro covers.
    s.Enlazar("PInicial", QStringLiteral("2024-03-01 00:00:00"))
        .Enlazar("PFinal", QStringLiteral("2024-03-31 00:00:00"));
    int n = 0;
    while (s.Siguiente()) {
      // Reads one column per row and uses it, so that the compiler cannot discard the read.
      benchmark::DoNotOptimize(s.Texto("NumeroOrden"));
      ++n;
    }
    if (n != ventas) state.SkipWithError("not every sale was read");
  }
}
BENCHMARK(BM_LecturaSimplePedidos)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
