// Whether the catalogue downloads stay linear in the catalogue, against the
// fake back office's generated shops on loopback, into fresh encrypted
// stores:
// - the manual synchronisation (incremental mode) with every product, tax
//   and customer of a 10,000-product shop modified, against the first
//   login's complete download of the same shop;
// - the first login of a 20,000- and a 100,000-product shop (with their
//   layers and characteristics): linear means a time ratio near 5.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "backoffice/soap/Transporte.h"
#include "core/formats/Fechas.h"
#include "core/modules/LNConfiguracion.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "fakes/backoffice/TiendaGenerada.h"
#include "platform/CarpetaPrograma.h"
#include "sync/DescargaCompleta.h"
#include "sync/PantallaSincronizacion.h"

using namespace zarvo;

namespace {

// A screen that shows nothing: what is measured is the download.
class SinPantalla : public sync::PantallaSincronizacion {
 public:
  void Inicio(const QString&, const QString&, int) override {}
  void Titulo(const QString&) override {}
  void Cuenta(int, const QString&, int) override {}
  void Mensaje(const QString& texto) override { std::fprintf(stderr, "%s\n", texto.toUtf8().constData()); }
  void LimpiarAlmacenes() override {}
  void AgregarAlmacen(const QString&) override {}
  void CambiaEstatusControl(int) override {}
};

struct Tienda {
  explicit Tienda(int productos) {
    pruebas::GenerarTienda(fixture.path(), productos);
    backoffice = std::make_unique<pruebas::BackofficeFalso>(fixture.path());
    backoffice->Iniciar();
    parametros.credenciales = {QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("secreto1")};
    parametros.urlServiciosWeb = backoffice->UrlBase();
  }
  QTemporaryDir fixture;
  std::unique_ptr<pruebas::BackofficeFalso> backoffice;
  sync::ParametrosDescarga parametros;
};

// One shop of each size for the whole program (generating one takes long).
Tienda& LaTienda(int productos) {
  static QTemporaryDir programa;
  static std::map<int, std::unique_ptr<Tienda>> tiendas;
  if (tiendas.empty()) {
    plataforma::EstablecerCarpetaPrograma(programa.path());
    backoffice::soap::IniciarTransporte();
  }
  std::unique_ptr<Tienda>& tienda = tiendas[productos];
  if (!tienda) tienda = std::make_unique<Tienda>(productos);
  return *tienda;
}

struct Almacen {
  Almacen()
      : conexion(bd::Conexion::Abrir(datos.filePath(QStringLiteral("ZarvoPOSDesconectado.s3db")), "clave")) {
    CrearTablasBD(conexion);
  }
  QTemporaryDir datos;
  bd::Conexion conexion;
};

// As the login does it: the user's row, the control row and the complete
// download in one transaction.
bool PrimerInicio(bd::Conexion& conexion, const Tienda& tienda) {
  SinPantalla pantalla;
  bd::Transaccion transaccion(conexion);
  conexion.Ejecutar("INSERT INTO IdsConfiguracion (Usuario, Activo) VALUES ('cajero1', 1)");
  AgregarControlUltimaSincronizacion(conexion, DateTimeToTexto(QDateTime::currentDateTime()));
  if (!sync::ActualizaBaseCompletaSinAviso(conexion, tienda.parametros, pantalla, true).Exito) return false;
  transaccion.Confirmar();
  return true;
}

void PrimerInicioSesion(benchmark::State& estado) {
  Tienda& tienda = LaTienda(int(estado.range(0)));
  for (auto _ : estado) {
    estado.PauseTiming();
    auto almacen = std::make_unique<Almacen>();
    estado.ResumeTiming();
    if (!PrimerInicio(almacen->conexion, tienda)) estado.SkipWithError("the first login failed");
    estado.PauseTiming();
    almacen.reset();
    estado.ResumeTiming();
  }
}

// The manual synchronisation after a first login, the last synchronisation
// moved back before every generated change.
void Incremental(benchmark::State& estado) {
  Tienda& tienda = LaTienda(int(estado.range(0)));
  SinPantalla pantalla;
  for (auto _ : estado) {
    estado.PauseTiming();
    auto almacen = std::make_unique<Almacen>();
    if (!PrimerInicio(almacen->conexion, tienda)) estado.SkipWithError("the first login failed");
    almacen->conexion.Ejecutar(
        "UPDATE IdsControl SET ValorFechaSincronizacion = '01/01/2020 00:00:00' "
        "WHERE Descripcion = 'UltimaFechaHoraSincronizacion'");
    estado.ResumeTiming();
    if (!sync::ActualizaBaseCompleta(almacen->conexion, tienda.parametros, pantalla, false).Exito)
      estado.SkipWithError("the synchronisation failed");
    estado.PauseTiming();
    almacen.reset();
    estado.ResumeTiming();
  }
}

BENCHMARK(PrimerInicioSesion)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(Incremental)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

// Keeps the median of each repeated benchmark for the ratios.
class Informe : public benchmark::ConsoleReporter {
 public:
  Informe() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& corridas) override {
    for (const Run& r : corridas)
      if (r.aggregate_name == "median")
        medianas[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(corridas);
  }
  double Mediana(const std::string& nombre) const {
    const auto it = medianas.find(nombre);
    return it == medianas.end() ? 0 : it->second;
  }
  std::map<std::string, double> medianas;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Informe informe;
  benchmark::RunSpecifiedBenchmarks(&informe);
  const double completa10 = informe.Mediana("PrimerInicioSesion/10000");
  const double incremental10 = informe.Mediana("Incremental/10000");
  const double completa20 = informe.Mediana("PrimerInicioSesion/20000");
  const double completa100 = informe.Mediana("PrimerInicioSesion/100000");
  std::printf("\nMedians:\n");
  if (completa10 > 0 && incremental10 > 0)
    std::printf("  incremental, every row modified / first login, 10,000 products: %.2f\n",
                incremental10 / completa10);
  if (completa20 > 0 && completa100 > 0)
    std::printf("  first login, 100,000 / 20,000 products: %.2f\n", completa100 / completa20);
  benchmark::Shutdown();
  return 0;
}
