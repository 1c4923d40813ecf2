// What the local store costs: opening it at start-up, and inserting 100,000
// products in one transaction through the downloads' row writer against the
// same rows through the bare C API, each into an encrypted and a plain file.
// Also the start-up open of a store holding 100,000 products, whose
// integrity check reads every page.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Sesion.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "platform/CarpetaPrograma.h"
#include "sync/EscrituraSoap.h"

using namespace zarvo;

namespace {

// Each benchmark builds a Carpeta, which gives it a temporary program folder of its own, prepares
// a store there and times only what its loop leaves unpaused. The insert benchmarks share one set
// of generated rows and send it down one of two paths, the mapped writer or hand-bound SQLite
// calls, which must fill the same columns for their ratio to mean anything. The start-up
// benchmarks go through AlmacenLocal with a new Sesion on each pass. The reporter keeps the times
// by benchmark name as they are printed, and main looks them up by those names afterwards to print
// the ratios.
constexpr int kProductos = 100000;

// Holds a temporary program folder for as long as a benchmark runs. The destructor's body runs
// before the members are destroyed, so the program folder is reset before dir deletes the
// directory it pointed to.
struct Carpeta {
  Carpeta() {
    plataforma::EstablecerCarpetaPrograma(dir.path());
    configuracion::Escribir(configuracion::kRutaBD, Datos());
  }
  ~Carpeta() { plataforma::EstablecerCarpetaPrograma({}); }
  // The closing slash is needed: QuickCheck100000Productos appends the file name straight to this
  // string.
  QString Datos() const { return dir.path() + QStringLiteral("/datos/"); }
  QTemporaryDir dir;
};

// Times the open of an existing, still empty store.
void AbrirAlmacenInicio(benchmark::State& estado) {
  Carpeta carpeta;
  {
    // The inner block destroys this session and its store before the loop, so the timed opens do
    // not run beside an earlier one.
    Sesion sesion;
    AlmacenLocal(sesion).AbrirBaseDatosInicio();  // the file exists from here on
  }
  for (auto _ : estado) {
    // Built anew on each pass, so no open inherits a session's state; building and destroying both
    // objects is part of the measured time.
    Sesion sesion;
    AlmacenLocal almacen(sesion);
    if (!almacen.AbrirBaseDatosInicio().Abierta) estado.SkipWithError("the store did not open");
  }
}
BENCHMARK(AbrirAlmacenInicio)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times the open that has to create the store, by deleting the data folder before each pass.
void PrimerInicio(benchmark::State& estado) {
  Carpeta carpeta;
  for (auto _ : estado) {
    estado.PauseTiming();
    // Paused so that the deletion is not counted. The previous pass's store is already destroyed
    // here, since it was local to the loop's body.
    QDir(carpeta.Datos()).removeRecursively();
    estado.ResumeTiming();
    Sesion sesion;
    AlmacenLocal almacen(sesion);
    if (!almacen.AbrirBaseDatosInicio().Abierta) estado.SkipWithError("the store did not open");
  }
}
BENCHMARK(PrimerInicio)->Unit(benchmark::kMillisecond)->UseRealTime();

// A product row as a download holds it before storing it.
struct Producto {
  int id;
  QString codigo, descripcion, barcode;
  // precios[k] is stored in column Precio(k+1), so precios[0] goes to Precio1 and precios[9] to
  // Precio10.
  backoffice::soap::Decimal precios[10];
  int categoria;
};

// Builds the rows at the first call and hands out the same vector from then on, so both insert
// paths write identical data and only the first caller pays for generating it.
const std::vector<Producto>& Productos() {
  static const std::vector<Producto> productos = [] {
    std::vector<Producto> filas(kProductos);
    for (int i = 1; i <= kProductos; ++i) {
      Producto& p = filas[i - 1];
      // Ids run from 500001 to 600000, with no repeats.
      p.id = 500000 + i;
      // Padded to six digits: 1 gives P000001 and 100000 gives P100000, so all codes have the same
      // length.
      p.codigo = QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
      p.descripcion = QStringLiteral("Producto de prueba número %1").arg(i);
      // 750 and ten padded digits make 13 characters: row 1 gets 7500000000001.
      p.barcode = QStringLiteral("750%1").arg(i, 10, 10, QLatin1Char('0'));
      // Row 1 gets prices from 11.0 to 15.5 in steps of 0.5; the base price repeats every 100
      // rows.
      for (int k = 0; k < 10; ++k)
        p.precios[k] = backoffice::soap::Decimal::DesdeDouble(10.0 + i % 100 + k * 0.5);
      // Categories go from 0 to 39; row 40 falls back to 0.
      p.categoria = i % 40;
    }
    return filas;
  }();
  return productos;
}

// The products through the declarative writer the downloads use.
void InsertarConEscritura(bd::Conexion& conexion) {
  using R = Producto;
  using namespace sync;
  // The inner lambda captures k by value, because it is called long after precio has returned.
  const auto precio = [](int k) { return [k](const R& p) { return Numero(p.precios[k]); }; };
  // Pairs each column with the function that reads its value from a row. A column added or changed
  // here needs the same change in kSql and its bindings in InsertarConApiC, or the two paths no
  // longer store the same rows.
  const Mapa<R> mapa{"IdsArticulos",
                     {{"ID", [](const R& p) { return Entero(p.id); }},
                      {"CIDProducto", [](const R& p) { return Entero(p.id); }},
                      {"Codigo", Campo(&R::codigo)},
                      {"Descripcion", Campo(&R::descripcion)},
                      {"Barcode", Campo(&R::barcode)},
                      {"UnidadMedida", [](const R&) { return Texto(QStringLiteral("PZA")); }},
                      {"Precio1", precio(0)},
                      {"Precio2", precio(1)},
                      {"Precio3", precio(2)},
                      {"Precio4", precio(3)},
                      {"Precio5", precio(4)},
                      {"Precio6", precio(5)},
                      {"Precio7", precio(6)},
                      {"Precio8", precio(7)},
                      {"Precio9", precio(8)},
                      {"Precio10", precio(9)},
                      {"IEPS", [](const R&) { return Valor(0.0); }},
                      {"Descuento", [](const R&) { return Valor(0.0); }},
                      {"IDUNIDAD", [](const R&) { return Entero(1); }},
                      {"Existencia", [](const R&) { return Valor(25.0); }},
                      {"PrecioCosto", [](const R&) { return Valor(7.5); }},
                      {"MargenUtilidad", [](const R&) { return Valor(30.0); }},
                      {"IdCategoria", Campo(&R::categoria)},
                      {"IdEmpresa", [](const R&) { return Entero(1); }},
                      {"DesglosarImpuestos", [](const R&) { return Booleano(true); }},
                      {"CantidadFiscal", [](const R&) { return Valor(1.0); }},
                      {"UsaUnidades", [](const R&) { return BooleanoNumero(false); }},
                      {"ClaveUnidadVenta", [](const R&) { return Texto(QStringLiteral("H87")); }},
                      {"ClaveUnidadCompra", [](const R&) { return Texto(QStringLiteral("H87")); }}},
                     {"ID"}};
  bd::Transaccion transaccion(conexion);
  // Made once and reused for all rows, as the C API path does with its prepared statement.
  Escritura<R> insercion = mapa.Insercion(conexion);
  for (const Producto& p : Productos()) insercion.Ejecutar(p);
  transaccion.Confirmar();
}

// The same rows straight through the C API: the honest limit.
void InsertarConApiC(bd::Conexion& conexion) {
  sqlite3* db = conexion.Nativa();
  // The same transaction class as in the writer's path, so the two differ in the work per row and
  // not in how they commit.
  bd::Transaccion transaccion(conexion);
  // The 29 columns stand in the order of the bind indexes below; moving one means renumbering its
  // binding.
  static const char kSql[] =
      "INSERT INTO IdsArticulos (ID, CIDProducto, Codigo, Descripcion, Barcode, UnidadMedida, Precio1, "
      "Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, Precio8, Precio9, Precio10, IEPS, Descuento, "
      "IDUNIDAD, Existencia, PrecioCosto, MargenUtilidad, IdCategoria, IdEmpresa, DesglosarImpuestos, "
      "CantidadFiscal, UsaUnidades, ClaveUnidadVenta, ClaveUnidadCompra) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, "
      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, kSql, -1, &stmt, nullptr) != SQLITE_OK) throw std::runtime_error("prepare");
  for (const Producto& p : Productos()) {
    // These buffers must live until sqlite3_step has run: SQLITE_STATIC tells SQLite to keep the
    // pointer without copying the text. The conversion to UTF-8 is part of the measured cost.
    const QByteArray codigo = p.codigo.toUtf8(), descripcion = p.descripcion.toUtf8(),
                     barcode = p.barcode.toUtf8();
    sqlite3_bind_int64(stmt, 1, p.id);
    sqlite3_bind_int64(stmt, 2, p.id);
    sqlite3_bind_text(stmt, 3, codigo.constData(), int(codigo.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 4, descripcion.constData(), int(descripcion.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 5, barcode.constData(), int(barcode.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 6, "PZA", 3, SQLITE_STATIC);
    // Bind indexes start at 1, so the ten prices take 7 to 16 and the next column is 17.
    for (int k = 0; k < 10; ++k) sqlite3_bind_double(stmt, 7 + k, p.precios[k].ToDouble());
    sqlite3_bind_double(stmt, 17, 0.0);
    sqlite3_bind_double(stmt, 18, 0.0);
    sqlite3_bind_int64(stmt, 19, 1);
    sqlite3_bind_double(stmt, 20, 25.0);
    sqlite3_bind_double(stmt, 21, 7.5);
    sqlite3_bind_double(stmt, 22, 30.0);
    sqlite3_bind_int64(stmt, 23, p.categoria);
    sqlite3_bind_int64(stmt, 24, 1);
    // Bound as text, opposite Booleano(true) in the writer's map.
    sqlite3_bind_text(stmt, 25, "-1", 2, SQLITE_STATIC);
    sqlite3_bind_double(stmt, 26, 1.0);
    sqlite3_bind_int64(stmt, 27, 0);
    sqlite3_bind_text(stmt, 28, "H87", 3, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 29, "H87", 3, SQLITE_STATIC);
    if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error("step");
    // A stepped statement must be reset before it can be bound again. The reset keeps the old
    // bindings, which does no harm because each row binds all 29.
    sqlite3_reset(stmt);
  }
  // Finalized while the connection is still open, since sqlite3_close refuses to close one with
  // statements left.
  sqlite3_finalize(stmt);
  transaccion.Confirmar();
}

// Runs one of the four combinations: cifrado picks the kind of file, apiC the insert path. Each
// pass writes to a new file with empty tables, so no pass meets the ids of an earlier one.
void Insertar100000Productos(benchmark::State& estado, bool cifrado, bool apiC) {
  Carpeta carpeta;
  // Called for its side effect: the rows are generated here, before the timer starts.
  Productos();
  int corrida = 0;
  for (auto _ : estado) {
    estado.PauseTiming();
    const QString ruta = carpeta.dir.filePath(QStringLiteral("p%1.s3db").arg(++corrida));
    // Declared outside the branches so that it lasts the whole pass; its destructor runs with the
    // timer on.
    bd::Conexion conexion;
    if (cifrado) {
      conexion = bd::Conexion::Abrir(ruta, LeerClaveBaseDatos());
    } else {
      conexion = bd::Conexion::AbrirSinCifrar(ruta);
      conexion.Ejecutar("PRAGMA journal_mode = WAL");  // as the encrypted store runs
    }
    CrearTablasBD(conexion);
    estado.ResumeTiming();
    if (apiC)
      InsertarConApiC(conexion);
    else
      InsertarConEscritura(conexion);
  }
  // Gives the report a rate in rows: three iterations count as 300,000 items.
  estado.SetItemsProcessed(estado.iterations() * kProductos);
}
// Interleaved, so that a change of load on the shared machine falls on all four.
BENCHMARK_CAPTURE(Insertar100000Productos, cifrado, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK_CAPTURE(Insertar100000Productos, cifrado_api_c, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK_CAPTURE(Insertar100000Productos, plano, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK_CAPTURE(Insertar100000Productos, plano_api_c, false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(3);

// The start-up open (encryption check, connect, quick_check, upgrade check)
// of a store with 100,000 products, against the plain reconnect it replaces.
void AbrirAlmacenInicio100000Productos(benchmark::State& estado) {
  Carpeta carpeta;
  {
    // The store is filled and let go inside this block, so the loop starts from a file already
    // written.
    Sesion sesion;
    AlmacenLocal almacen(sesion);
    if (!almacen.AbrirBaseDatosInicio().Abierta) estado.SkipWithError("the store did not open");
    InsertarConEscritura(almacen.DatosLumeqsysVR());
  }
  for (auto _ : estado) {
    Sesion sesion;
    AlmacenLocal almacen(sesion);
    const ResultadoApertura apertura = almacen.AbrirBaseDatosInicio();
    // Both flags are checked, so an open that reports damage is not taken for a good measurement.
    if (!apertura.Abierta || apertura.Danada) estado.SkipWithError("the store did not open sound");
  }
}
BENCHMARK(AbrirAlmacenInicio100000Productos)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times the check alone, on a connection that is already open, to show how much of the start-up
// open above it accounts for.
void QuickCheck100000Productos(benchmark::State& estado) {
  Carpeta carpeta;
  {
    Sesion sesion;
    AlmacenLocal almacen(sesion);
    if (!almacen.AbrirBaseDatosInicio().Abierta) estado.SkipWithError("the store did not open");
    InsertarConEscritura(almacen.DatosLumeqsysVR());
  }
  bd::Conexion conexion =
      bd::Conexion::Abrir(carpeta.Datos() + QLatin1String(kArchivoBaseDatos), LeerClaveBaseDatos());
  for (auto _ : estado) {
    // Prepared inside the loop, so each pass runs the whole check again.
    bd::Sentencia revision = conexion.Preparar("PRAGMA quick_check");
    if (!revision.Siguiente() || revision.Texto("integrity_check") != QLatin1String("ok"))
      estado.SkipWithError("quick_check did not answer ok");
  }
}
BENCHMARK(QuickCheck100000Productos)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the usual table, then the encrypted-to-plain ratio.
class ReporteConRazon : public benchmark::ConsoleReporter {
 public:
  ReporteConRazon() : ConsoleReporter(OO_Tabular) {}
  // Real time per iteration of the run whose name starts with prefijo; 0 if none.
  double Tiempo(const std::string& prefijo) const {
    // rfind with position 0 matches only at the start of the name, which makes it a prefix test.
    for (const auto& [nombre, tiempo] : tiempos)
      if (nombre.rfind(prefijo, 0) == 0) return tiempo;
    return 0;
  }
  // Repeated runs count by their median only.
  void ReportRuns(const std::vector<Run>& corridas) override {
    for (const Run& corrida : corridas) {
      const std::string nombre = corrida.benchmark_name();
      // With three repetitions the single runs are passed over and only the median is kept. Its
      // name loses the _median suffix and gains a slash; a name without the suffix stays whole,
      // because rfind then returns npos. The slash lets a prefix ending in one match even a name
      // that stops at the label.
      if (corrida.repetitions <= 1 || corrida.aggregate_name == "median")
        tiempos[nombre.substr(0, nombre.rfind("_median")) + "/"] = corrida.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(corridas);
  }
  std::map<std::string, double> tiempos;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ReporteConRazon reporte;
  benchmark::RunSpecifiedBenchmarks(&reporte);
  // These prefixes repeat the names given to BENCHMARK_CAPTURE and must change with them. The
  // closing slash keeps cifrado from also matching cifrado_api_c.
  const double cifrado = reporte.Tiempo("Insertar100000Productos/cifrado/");
  const double cifradoC = reporte.Tiempo("Insertar100000Productos/cifrado_api_c/");
  const double plano = reporte.Tiempo("Insertar100000Productos/plano/");
  const double planoC = reporte.Tiempo("Insertar100000Productos/plano_api_c/");
  // A benchmark left out by --benchmark_filter has time 0, so the ratios are printed only when all
  // four ran, which also avoids dividing by zero.
  if (cifrado > 0 && cifradoC > 0 && plano > 0 && planoC > 0) {
    std::printf("\n100,000 inserts in one transaction (medians):\n");
    std::printf("  writer / C API, encrypted: %.2f\n", cifrado / cifradoC);
    std::printf("  writer / C API, plain:     %.2f\n", plano / planoC);
    std::printf("  encrypted / plain, writer: %.2f; C API: %.2f\n", cifrado / plano, cifradoC / planoC);
  }
  benchmark::Shutdown();
  return 0;
}
