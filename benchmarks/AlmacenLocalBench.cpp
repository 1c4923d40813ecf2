// What encryption costs the local store: opening it at start-up, and
// inserting 100,000 products in one transaction into an encrypted file
// against the same inserts into a plain file through the same code. Also the
// start-up open of a store holding 100,000 products, whose integrity check
// reads every page.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

#include "core/Sesion.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "platform/CarpetaPrograma.h"

using namespace zarvo;

namespace {

constexpr int kProductos = 100000;

struct Carpeta {
  Carpeta() {
    plataforma::EstablecerCarpetaPrograma(dir.path());
    configuracion::Escribir(configuracion::kRutaBD, Datos());
  }
  ~Carpeta() { plataforma::EstablecerCarpetaPrograma({}); }
  QString Datos() const { return dir.path() + QStringLiteral("/datos/"); }
  QTemporaryDir dir;
};

void AbrirAlmacenInicio(benchmark::State& estado) {
  Carpeta carpeta;
  {
    Sesion sesion;
    AlmacenLocal(sesion).AbrirBaseDatosInicio();  // the file exists from here on
  }
  for (auto _ : estado) {
    Sesion sesion;
    AlmacenLocal almacen(sesion);
    if (!almacen.AbrirBaseDatosInicio().Abierta) estado.SkipWithError("the store did not open");
  }
}
BENCHMARK(AbrirAlmacenInicio)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrimerInicio(benchmark::State& estado) {
  Carpeta carpeta;
  for (auto _ : estado) {
    estado.PauseTiming();
    QDir(carpeta.Datos()).removeRecursively();
    estado.ResumeTiming();
    Sesion sesion;
    AlmacenLocal almacen(sesion);
    if (!almacen.AbrirBaseDatosInicio().Abierta) estado.SkipWithError("the store did not open");
  }
}
BENCHMARK(PrimerInicio)->Unit(benchmark::kMillisecond)->UseRealTime();

void InsertarProductos(bd::Conexion& conexion) {
  bd::Transaccion transaccion(conexion);
  bd::Sentencia insertar = conexion.Preparar(
      "INSERT INTO IdsArticulos (ID, CIDProducto, Codigo, Descripcion, Barcode, UnidadMedida, Precio1, "
      "Precio2, "
      "Precio3, Precio4, Precio5, Precio6, Precio7, Precio8, Precio9, Precio10, IEPS, Descuento, IDUNIDAD, "
      "Existencia, PrecioCosto, MargenUtilidad, IdCategoria, IdEmpresa, DesglosarImpuestos, CantidadFiscal, "
      "UsaUnidades, ClaveUnidadVenta, ClaveUnidadCompra) VALUES (:PID, :PCIDProducto, :PCodigo, "
      ":PDescripcion, "
      ":PBarcode, :PUnidadMedida, :PPrecio1, :PPrecio2, :PPrecio3, :PPrecio4, :PPrecio5, :PPrecio6, "
      ":PPrecio7, "
      ":PPrecio8, :PPrecio9, :PPrecio10, :PIEPS, :PDescuento, :PIDUNIDAD, :PExistencia, :PPrecioCosto, "
      ":PMargenUtilidad, :PIdCategoria, :PIdEmpresa, :PDesglosarImpuestos, :PCantidadFiscal, :PUsaUnidades, "
      ":PClaveUnidadVenta, :PClaveUnidadCompra)");
  static const char* const kPrecios[] = {"PPrecio1", "PPrecio2", "PPrecio3", "PPrecio4", "PPrecio5",
                                         "PPrecio6", "PPrecio7", "PPrecio8", "PPrecio9", "PPrecio10"};
  for (int i = 1; i <= kProductos; ++i) {
    const QString codigo = QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
    insertar.Enlazar("PID", i).Enlazar("PCIDProducto", 500000 + i).Enlazar("PCodigo", codigo);
    insertar.Enlazar("PDescripcion", QStringLiteral("Producto de prueba número %1").arg(i));
    insertar.Enlazar("PBarcode", QStringLiteral("750%1").arg(i, 10, 10, QLatin1Char('0')));
    insertar.Enlazar("PUnidadMedida", QStringLiteral("PZA"));
    for (int p = 0; p < 10; ++p) insertar.Enlazar(kPrecios[p], 10.0 + i % 100 + p * 0.5);
    insertar.Enlazar("PIEPS", 0.0).Enlazar("PDescuento", 0.0).Enlazar("PIDUNIDAD", 1);
    insertar.Enlazar("PExistencia", 25.0).Enlazar("PPrecioCosto", 7.5).Enlazar("PMargenUtilidad", 30.0);
    insertar.Enlazar("PIdCategoria", i % 40).Enlazar("PIdEmpresa", 1);
    insertar.Enlazar("PDesglosarImpuestos", QStringLiteral("True")).Enlazar("PCantidadFiscal", 1.0);
    insertar.Enlazar("PUsaUnidades", 0).Enlazar("PClaveUnidadVenta", QStringLiteral("H87"));
    insertar.Enlazar("PClaveUnidadCompra", QStringLiteral("H87"));
    insertar.Ejecutar();
    insertar.Reiniciar();
  }
  transaccion.Confirmar();
}

void Insertar100000Productos(benchmark::State& estado, bool cifrado) {
  Carpeta carpeta;
  int corrida = 0;
  for (auto _ : estado) {
    estado.PauseTiming();
    const QString ruta = carpeta.dir.filePath(QStringLiteral("p%1.s3db").arg(++corrida));
    bd::Conexion conexion;
    if (cifrado) {
      conexion = bd::Conexion::Abrir(ruta, LeerClaveBaseDatos());
    } else {
      conexion = bd::Conexion::AbrirSinCifrar(ruta);
      conexion.Ejecutar("PRAGMA journal_mode = WAL");  // as the encrypted store runs
    }
    CrearTablasBD(conexion);
    estado.ResumeTiming();
    InsertarProductos(conexion);
  }
  estado.SetItemsProcessed(estado.iterations() * kProductos);
}
BENCHMARK_CAPTURE(Insertar100000Productos, cifrado, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(Insertar100000Productos, plano, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// The start-up open (encryption check, connect, quick_check, upgrade check)
// of a store with 100,000 products, against the plain reconnect it replaces.
void AbrirAlmacenInicio100000Productos(benchmark::State& estado) {
  Carpeta carpeta;
  {
    Sesion sesion;
    AlmacenLocal almacen(sesion);
    if (!almacen.AbrirBaseDatosInicio().Abierta) estado.SkipWithError("the store did not open");
    InsertarProductos(almacen.DatosLumeqsysVR());
  }
  for (auto _ : estado) {
    Sesion sesion;
    AlmacenLocal almacen(sesion);
    const ResultadoApertura apertura = almacen.AbrirBaseDatosInicio();
    if (!apertura.Abierta || apertura.Danada) estado.SkipWithError("the store did not open sound");
  }
}
BENCHMARK(AbrirAlmacenInicio100000Productos)->Unit(benchmark::kMillisecond)->UseRealTime();

void QuickCheck100000Productos(benchmark::State& estado) {
  Carpeta carpeta;
  {
    Sesion sesion;
    AlmacenLocal almacen(sesion);
    if (!almacen.AbrirBaseDatosInicio().Abierta) estado.SkipWithError("the store did not open");
    InsertarProductos(almacen.DatosLumeqsysVR());
  }
  bd::Conexion conexion =
      bd::Conexion::Abrir(carpeta.Datos() + QLatin1String(kArchivoBaseDatos), LeerClaveBaseDatos());
  for (auto _ : estado) {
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
    for (const auto& [nombre, tiempo] : tiempos)
      if (nombre.rfind(prefijo, 0) == 0) return tiempo;
    return 0;
  }
  void ReportRuns(const std::vector<Run>& corridas) override {
    for (const Run& corrida : corridas) tiempos[corrida.benchmark_name()] = corrida.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(corridas);
  }
  std::map<std::string, double> tiempos;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ReporteConRazon reporte;
  benchmark::RunSpecifiedBenchmarks(&reporte);
  const double cifrado = reporte.Tiempo("Insertar100000Productos/cifrado");
  const double plano = reporte.Tiempo("Insertar100000Productos/plano");
  if (cifrado > 0 && plano > 0)
    std::printf("\nEncrypted / plain, 100,000 inserts in one transaction: %.2f\n", cifrado / plano);
  benchmark::Shutdown();
  return 0;
}
