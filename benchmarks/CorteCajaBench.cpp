// What a cash cut costs (figures, ticket and the stored cut with its list,
// flags and payment copies, one transaction), on an encrypted store of paid
// cash sales of one line each:
// - a register's first cut, 20,000 uncut sales, against a bare read of the
//   same sales, their lines and their movements;
// - a day's cut of 500 uncut sales in a store of 100,000 sales cut before,
//   against the same 500 in an otherwise empty store.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <ctime>

#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "platform/CarpetaPrograma.h"
#include "register/corte/LNCortesCaja.h"

using namespace zarvo;

namespace {

constexpr int kVentas = 20000;
constexpr int kVentasDelDia = 500;

struct Almacen {
  // cortadas sales already cut, then sinCortar sales of the day.
  Almacen(int cortadas, int sinCortar) {
    plataforma::EstablecerCarpetaPrograma(dir.path());
    conexion = bd::Conexion::Abrir(dir.filePath(QStringLiteral("corte.s3db")), "clave");
    CrearTablasBD(conexion);
    conexion.Ejecutar(
        "INSERT INTO idsInformacionVendedor (IdCaja, Caja, IdAlmacen, Almacen, TipoCaja, IdEmpresa) "
        "VALUES (7, 'Caja 7', '9', 'Centro', 1, 1)");
    conexion.Ejecutar(
        "INSERT INTO IdsMonedas (IdMoneda, IdEmpresa, Clave, Descripcion) VALUES (1, 1, 'MXN', 'Peso')");
    conexion.Ejecutar(
        "INSERT INTO IdsVendedores (IdVendedorServidor, NombreUsuario, IdEmpresa) VALUES (4, 'Ana', 1)");
    bd::Transaccion t(conexion);
    bd::Sentencia p = conexion.Preparar(
        "INSERT INTO IdsPedidos (Fecha, IdEstatus, NumeroOrden, IdCaja, IdAlmacen, CorteCajaRealizado, "
        "IdVendedor, "
        "ValorTipoCambio, ImporteTotal) VALUES ('2026-12-14 10:00:00', '2', :POrden, 7, 9, :PCorte, 4, 1, "
        "100)");
    bd::Sentencia d = conexion.Preparar(
        "INSERT INTO IdsPedidosDetalle (IDPEd, IDPRoducto, Cantidad, Total) VALUES (:PId, 1, 1, 100)");
    bd::Sentencia m = conexion.Preparar(
        "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, IdVenta, TipoPago, Referencia, "
        "NumeroOrdenPedido, FechaMovto, CambioVenta, ValorTipoCambio, ClaveMoneda) VALUES (:PTipo, "
        ":PImporte, :PId, "
        "'Efectivo', :PRef, :POrden, '2026-12-14 10:00:00', :PCambio, 1, 'MXN')");
    bd::Sentencia g = conexion.Preparar(
        "INSERT INTO IdsPagosCompras (TotalPago, IdPedido, NumeroOrdenPedido) VALUES (100, :PId, :POrden)");
    bd::Sentencia gd = conexion.Preparar(
        "INSERT INTO IdsDetallePagosCompras (Detalle, Importe, IdPago, ReciboTarjeta, IdMetodoPago) "
        "VALUES ('Efectivo', 100, :PIdPago, 0, 1)");
    for (int i = 1; i <= cortadas + sinCortar; ++i) {
      const QString orden = QStringLiteral("ORD-%1").arg(i);
      p.Reiniciar();
      p.Enlazar("POrden", orden).Enlazar("PCorte", i <= cortadas ? 1 : 0).Ejecutar();
      const int id = int(conexion.UltimoIdInsertado());
      d.Reiniciar();
      d.Enlazar("PId", id).Ejecutar();
      for (bool cargo : {true, false}) {
        m.Reiniciar();
        m.Enlazar("PTipo", QString::fromLatin1(cargo ? "C" : "A")).Enlazar("PImporte", cargo ? 100.0 : 200.0);
        m.Enlazar("PId", id).Enlazar("PRef",
                                     QString::fromLatin1(cargo ? "Monto Total Pedido Nuevo" : "PAGO"));
        m.Enlazar("POrden", orden).Enlazar("PCambio", cargo ? 0.0 : 100.0).Ejecutar();
      }
      g.Reiniciar();
      g.Enlazar("PId", id).Enlazar("POrden", orden).Ejecutar();
      gd.Reiniciar();
      gd.Enlazar("PIdPago", conexion.UltimoIdInsertado()).Ejecutar();
    }
    t.Confirmar();
  }
  ~Almacen() {
    conexion.Cerrar();
    plataforma::EstablecerCarpetaPrograma({});
  }
  // Back to the day's sales uncut.
  void Deshacer() {
    bd::Transaccion t(conexion);
    for (const char* sql : {"UPDATE IdsPedidos SET CorteCajaRealizado = 0 WHERE ID IN (SELECT IdPedido FROM "
                            "IdsDetallesCorteCaja)",
                            "DELETE FROM IdsCortesEncabezado", "DELETE FROM IdsDetallesCorteCaja",
                            "DELETE FROM IdsCortePagosCompras", "DELETE FROM IdsDetalleCortePagoCompras"})
      conexion.Ejecutar(sql);
    t.Confirmar();
  }
  QTemporaryDir dir;
  bd::Conexion conexion;
};

CajaCorte Caja() {
  CajaCorte c;
  c.IdCaja = 7;
  c.IdAlmacen = 9;
  c.IdEmpresa = 1;
  c.Usuario = QStringLiteral("cajero");
  c.ClaveMonedaBase = QStringLiteral("MXN");
  c.Formatos = MascarasPorDecimales(2);
  return c;
}

void Cortar(benchmark::State& state, Almacen& a) {
  const QDateTime ahora(QDate(2026, 12, 14), QTime(12, 0));
  for (auto _ : state) {
    const ResultadoCorte r = AceptarCorte(a.conexion, Caja(), QStringLiteral("1000"), ahora);
    if (r.Resultado != ResultadoCorte::Estado::Realizado) state.SkipWithError("el corte no se guardó");
    benchmark::DoNotOptimize(r.Ticket.size());
    state.PauseTiming();
    a.Deshacer();
    state.ResumeTiming();
  }
}

void BM_PrimerCorte(benchmark::State& state) {
  Almacen a(0, kVentas);
  Cortar(state, a);
}
BENCHMARK(BM_PrimerCorte)->Unit(benchmark::kMillisecond);

// The day's 500 sales; the argument is how many sales were cut before.
void BM_CorteDelDia(benchmark::State& state) {
  Almacen a(int(state.range(0)), kVentasDelDia);
  Cortar(state, a);
}
BENCHMARK(BM_CorteDelDia)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

// The bare read the first cut is held against.
double LeerLasVentas(Almacen& a) {
  double suma = 0;
  bd::Sentencia s = a.conexion.Preparar(
      "SELECT p.ID, p.NumeroOrden, p.IdEstatus, p.IdVendedor, p.ValorTipoCambio, d.Total, "
      "m.TipoMovimiento, "
      "m.ImporteMovimiento, m.CambioVenta, m.ValorTipoCambio, m.ClaveMoneda FROM IdsPedidos p "
      "JOIN IdsPedidosDetalle d ON d.IDPEd = p.ID JOIN idsMovtosVentas m ON m.IdVenta = p.ID "
      "WHERE p.IdCaja = 7 AND p.CorteCajaRealizado = 0");
  while (s.Siguiente()) suma += s.RealEn(5) + s.RealEn(7) - s.RealEn(8);
  return suma;
}

void BM_LecturaDeLasVentas(benchmark::State& state) {
  Almacen a(0, kVentas);
  for (auto _ : state) benchmark::DoNotOptimize(LeerLasVentas(a));
}
BENCHMARK(BM_LecturaDeLasVentas)->Unit(benchmark::kMillisecond);

double SegundosDeCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The first cut and its bare read taken in turn on the same store, so that
// a change of the machine's speed during a run moves both: each iteration
// times one cut and, apart, one bare read; the counters are their CPU
// times and the ratio of their sums.
void BM_PrimerCorteContraLectura(benchmark::State& state) {
  Almacen a(0, kVentas);
  const QDateTime ahora(QDate(2026, 12, 14), QTime(12, 0));
  double corte = 0, lectura = 0;
  for (auto _ : state) {
    const double antes = SegundosDeCpu();
    const ResultadoCorte r = AceptarCorte(a.conexion, Caja(), QStringLiteral("1000"), ahora);
    corte += SegundosDeCpu() - antes;
    if (r.Resultado != ResultadoCorte::Estado::Realizado) state.SkipWithError("el corte no se guardó");
    state.PauseTiming();
    a.Deshacer();
    const double antesLectura = SegundosDeCpu();
    benchmark::DoNotOptimize(LeerLasVentas(a));
    lectura += SegundosDeCpu() - antesLectura;
    state.ResumeTiming();
  }
  state.counters["corte_cpu_ms"] = benchmark::Counter(corte * 1000, benchmark::Counter::kAvgIterations);
  state.counters["lectura_cpu_ms"] = benchmark::Counter(lectura * 1000, benchmark::Counter::kAvgIterations);
  if (lectura > 0) state.counters["razon"] = corte / lectura;
}
BENCHMARK(BM_PrimerCorteContraLectura)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
