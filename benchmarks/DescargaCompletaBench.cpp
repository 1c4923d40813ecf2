// The first login's complete download of a generated shop of 20,000 and of
// 100,000 products from the fake back office on loopback, into a fresh
// encrypted store: rows stored per second, the peak resident memory of this
// side, and the time against fetching and reading the same answers without
// storing them, which bounds what any download can do. The back office runs
// as a program of its own, so its answers do not count in this program's
// memory.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "backoffice/soap/Transporte.h"
#include "backoffice/wsAlmacenes.h"
#include "backoffice/wsCategoriasClientes.h"
#include "backoffice/wsCategoriasHorarios.h"
#include "backoffice/wsCategoriasPrecios.h"
#include "backoffice/wsCategoriasProductos.h"
#include "backoffice/wsClientes.h"
#include "backoffice/wsComercial.h"
#include "backoffice/wsConceptosSkims.h"
#include "backoffice/wsConfiguracion.h"
#include "backoffice/wsConfiguracionTickets.h"
#include "backoffice/wsConversionesUnidadesMedida.h"
#include "backoffice/wsDetallePaquete.h"
#include "backoffice/wsEmpresas.h"
#include "backoffice/wsEstatusDevoluciones.h"
#include "backoffice/wsMonedas.h"
#include "backoffice/wsPaises.h"
#include "backoffice/wsPaquetes.h"
#include "backoffice/wsProductosCapas.h"
#include "backoffice/wsProductosCaracteristicas.h"
#include "backoffice/wsPromociones.h"
#include "backoffice/wsPromocionesAplica.h"
#include "backoffice/wsRazonesDevoluciones.h"
#include "backoffice/wsTiposCambio.h"
#include "backoffice/wsUnidadesDeMedida.h"
#include "backoffice/wsUsuarios.h"
#include "backoffice/wsVendedores.h"
#include "backoffice/wsZonas.h"
#include "core/Sesion.h"
#include "core/formats/Fechas.h"
#include "core/modules/LNConfiguracion.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "platform/CarpetaPrograma.h"
#include "sesion/InicioSesion.h"
#include "support/InicioSesionPrueba.h"
#include "support/PantallasGrabadas.h"
#include "sync/DescargaCompleta.h"
#include "sync/PantallaSincronizacion.h"

using namespace zarvo;
using namespace zarvo::backoffice;

namespace {

// The fake back office program serving a generated shop; it prints its
// address once the shop is ready, and is stopped when this program ends.
class BackofficeAparte {
 public:
  explicit BackofficeAparte(int productos) {
    int tubo[2];
    if (pipe(tubo) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // not left behind when a run is cut short
      dup2(tubo[1], STDOUT_FILENO);
      close(tubo[0]);
      close(tubo[1]);
      const std::string n = std::to_string(productos);
      execl(ZARVO_FAKE_BACKOFFICE, ZARVO_FAKE_BACKOFFICE, "--productos", n.c_str(), nullptr);
      _exit(127);
    }
    close(tubo[1]);
    FILE* salida = fdopen(tubo[0], "r");
    char linea[512] = {};
    if (!salida || !std::fgets(linea, sizeof linea, salida)) {
      std::fprintf(stderr, "the fake back office did not start: %s\n", ZARVO_FAKE_BACKOFFICE);
      std::abort();
    }
    std::fclose(salida);
    url = QString::fromUtf8(linea).trimmed();
  }
  ~BackofficeAparte() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  QString url;

 private:
  pid_t pid_ = -1;
};

struct Tienda {
  explicit Tienda(int productos) : backoffice(productos) {
    parametros.credenciales = {QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("secreto1")};
    parametros.urlServiciosWeb = backoffice.url;
  }
  BackofficeAparte backoffice;
  sync::ParametrosDescarga parametros;
};

// One shop per size, started at its first use and kept for the whole run.
Tienda& LaTienda(int productos) {
  static QTemporaryDir programa;
  static std::map<int, std::unique_ptr<Tienda>> tiendas;
  if (tiendas.empty()) {
    plataforma::EstablecerCarpetaPrograma(programa.path());
    soap::IniciarTransporte();
  }
  std::unique_ptr<Tienda>& tienda = tiendas[productos];
  if (!tienda) tienda = std::make_unique<Tienda>(productos);
  return *tienda;
}

// Resident memory from /proc/self/status, in kB ("VmRSS", "VmHWM").
long MemoriaKb(const char* campo) {
  QFile estado(QStringLiteral("/proc/self/status"));
  if (!estado.open(QIODevice::ReadOnly)) return -1;
  const QByteArray prefijo = QByteArray(campo) + ':';
  for (const QByteArray& linea : estado.readAll().split('\n'))
    if (linea.startsWith(prefijo)) return linea.mid(prefijo.size()).trimmed().split(' ').value(0).toLong();
  return -1;
}

// Starts a new peak from what is resident now, after handing freed memory
// back, so one run's peak is not an earlier run's.
bool ReiniciarPico() {
  malloc_trim(0);
  QFile limpiar(QStringLiteral("/proc/self/clear_refs"));
  return limpiar.open(QIODevice::WriteOnly) && limpiar.write("5") == 1;
}

int FilasGuardadas(bd::Conexion& conexion) {
  int filas = 0;
  for (const TablaEsquema& tabla : TablasEsquema()) {
    bd::Sentencia contar = conexion.Preparar(QByteArray("SELECT COUNT(*) AS n FROM ") + tabla.Nombre);
    contar.Siguiente();
    filas += contar.Entero("n");
  }
  return filas;
}

// The first login of a first user, with its complete download, as the login
// screen runs it: rows per second and this program's peak resident memory
// during the login ("pico MB"; "base MB" is what was resident before it).
void PrimerInicio(benchmark::State& estado) {
  Tienda& tienda = LaTienda(int(estado.range(0)));
  pruebas::SincronizacionMuda sincronizacion;
  int filas = 0;
  long base = 0, pico = 0;
  for (auto _ : estado) {
    estado.PauseTiming();
    QFile configuracion(plataforma::RutaJuntoAlPrograma(QStringLiteral("Configuracion.ini")));
    configuracion.open(QIODevice::WriteOnly | QIODevice::Truncate);
    configuracion.write("[Configuracion]\r\nWSDL=" + tienda.backoffice.url.toUtf8() + "\r\n");
    configuracion.close();
    QTemporaryDir datos;
    const QString ruta = datos.filePath(QStringLiteral("ZarvoPOSDesconectado.s3db"));
    {
      bd::Conexion conexion = bd::Conexion::Abrir(ruta, "clave");
      CrearTablasBD(conexion);
    }
    pruebas::PantallaGrabada pantalla;
    if (!ReiniciarPico()) estado.SkipWithError("the peak of resident memory cannot be reset here");
    base = std::max(base, MemoriaKb("VmRSS"));
    estado.ResumeTiming();
    const ResultadoInicioSesion resultado =
        pruebas::IniciarSesionCajero(ruta, tienda.backoffice.url, pantalla, sincronizacion);
    estado.PauseTiming();
    pico = std::max(pico, MemoriaKb("VmHWM"));
    if (!resultado.Exitoso) estado.SkipWithError(pantalla.mensajes.join(u'\n').toStdString().c_str());
    bd::Conexion conexion = bd::Conexion::Abrir(ruta, "clave");
    filas = FilasGuardadas(conexion);
    estado.ResumeTiming();
  }
  estado.counters["filas"] = filas;
  estado.counters["filas/s"] =
      benchmark::Counter(double(filas), benchmark::Counter::kIsIterationInvariantRate);
  estado.counters["base MB"] = double(base) / 1024;
  estado.counters["pico MB"] = double(pico) / 1024;
}
BENCHMARK(PrimerInicio)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(PrimerInicio)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(2);

// The same calls the download makes for this shop, in its order, each
// answer read into its records and dropped.
void SoloRespuestas(benchmark::State& estado) {
  Tienda& tienda = LaTienda(int(estado.range(0)));
  const QString url = tienda.parametros.urlServiciosWeb;
  const soap::Credenciales& c = tienda.parametros.credenciales;
  const QString d = QStringLiteral("WINDOWS");
  qint64 elementos = 0;
  for (auto _ : estado) {
    elementos = 0;
    const auto contar = [&](const auto& respuesta) { elementos += respuesta.size(); };
    contar(GetwsConfiguracionSoap(url).ObtenerConfiguraciones(c, d));
    contar(GetwsAlmacenesSoap(url).ObtenerAlmacenes(c, d));
    contar(GetwsEstatusDevolucionesSoap(url).ObtenerEstatusDevoluciones(c, d));
    contar(GetwsRazonesDevolucionesSoap(url).ObtenerRazonesDevoluciones(c, d));
    contar(GetwsPaisesSoap(url).ObtenerPaises(c, d));
    contar(GetwsClientesSoap(url).ObtenerEstatusClientes(c, d));
    contar(GetwsCategoriasPreciosSoap(url).ObtenerCategoriasPrecios(c, d));
    contar(GetwsCategoriasClientesSoap(url).ObtenerCategoriasCliente(c, d));
    contar(GetwsComercialSoap(url).ObtenerCajasPorIdUsuarioVendedor(c, d));
    for (int caja : {1, 2}) {
      contar(GetwsComercialSoap(url).ObtenerFormasPagoPorCaja(c, d, caja));
      contar(GetwsEmpresasSoap(url).ObtenerEmpresa(c, d, 1));
    }
    contar(GetwsUsuariosSoap(url).ObtenerUsuariosGerentes(c));
    contar(GetwsVendedoresSoap(url).ObtenerVendedores(c, d));
    for (int tipo : {1, 2})
      contar(GetwsConfiguracionTicketsSoap(url).ObtenerConfiguracionTicketPorTipoPorEmpresa(c, d, tipo, 1));
    contar(GetwsCategoriasProductosSoap(url).ObtenerCategoriasProducto(c, d));
    contar(GetwsCategoriasHorariosSoap(url).ObtenerCategoriasHorarios(c, d));
    contar(GetwsConceptosSkimsSoap(url).ObtenerConceptosSkims(c, d));
    contar(GetwsMonedasSoap(url).ObtenerMonedas(c, d));
    contar(GetwsTiposCambioSoap(url).ObtenerTiposCambio(c, d, QDateTime::currentDateTimeUtc().addDays(-1),
                                                        QDateTime::currentDateTimeUtc()));
    contar(GetwsComercialSoap(url).ObtenerProductosPorVendedorPorEmpresa(c, QString(), d, 1));
    contar(GetwsComercialSoap(url).ObtenerProductosImpuestosPorEmpresa(c, d, 1));
    contar(GetwsProductosCapasSoap(url).ObtenerCapasProductosPorEmpresa(c, d, 1));
    contar(GetwsProductosCapasSoap(url).ObtenerExistenciasPorEmpresa(c, d, 1).Item3);
    contar(GetwsProductosCaracteristicasSoap(url).ObtenerCaracteristicasProductosPorEmpresa(c, d, 1));
    contar(GetwsProductosCaracteristicasSoap(url).ObtenerExistenciasPorEmpresa(c, d, 1).Item3);
    contar(GetwsPaquetesSoap(url).ObtenerPaquetesPorEmpresa(c, d, 1));
    for (int paquete : {1, 2}) contar(GetwsDetallePaqueteSoap(url).ObtenerDetallesPaquete(c, d, paquete));
    contar(GetwsPromocionesSoap(url).ObtenerPromocionesPorEmpresa(c, d, 1));
    contar(GetwsPromocionesAplicaSoap(url).ObtenerPromocionesAplicaPorEmpresa(c, d, 1));
    contar(GetwsUnidadesDeMedidaSoap(url).ObtenerUnidadesDeMedidaPorEmpresa(c, d, 1));
    contar(GetwsConversionesUnidadesMedidaSoap(url).ObtenerConversionesUnidadesDeMedidaPorEmpresa(c, d, 1));
    contar(GetwsEmpresasSoap(url).ObtenerEmpresasExtra(c, d, 1));
    contar(GetwsClientesSoap(url).ObtenerClientesPorEmpresa(c, d, QString(), 1));
    contar(GetwsZonasSoap(url).ObtenerZonas(c, d));
    contar(GetwsComercialSoap(url).ObtenerEstatusPedidos(c, d));
    contar(GetwsComercialSoap(url).ObtenerMetodosPago(c, d));
    contar(GetwsComercialSoap(url).ObtenerFormasPago(c, d));
    // The seller has two registers: the permissions come twice.
    for (int vez = 0; vez < 2; ++vez) {
      contar(GetwsUsuariosSoap(url).ObtenerPermisosDeAccesoApp(c));
      contar(GetwsUsuariosSoap(url).ObtenerPermisosOperacionApp(c));
    }
  }
  estado.counters["elementos"] = double(elementos);
}
BENCHMARK(SoloRespuestas)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2)
    ->Repetitions(3);
BENCHMARK(SoloRespuestas)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(2);

// Prints the ratios of the medians after the usual report: the machine is
// shared, and a median of several runs is steadier than one run.
class Informe : public benchmark::ConsoleReporter {
 public:
  Informe() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& corridas) override {
    for (const Run& r : corridas) {
      const std::string clave = r.run_name.function_name + "/" + r.run_name.args;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        medianas[clave] = r.GetAdjustedRealTime();
      const auto pico = r.counters.find("pico MB");
      if (r.run_type == Run::RT_Iteration && pico != r.counters.end())
        picos[r.run_name.args] = std::max(picos[r.run_name.args], pico->second.value);
    }
    ConsoleReporter::ReportRuns(corridas);
  }
  double Mediana(const std::string& clave) const {
    const auto it = medianas.find(clave);
    return it == medianas.end() ? 0 : it->second;
  }
  std::map<std::string, double> medianas;
  std::map<std::string, double> picos;  // by number of products, MB
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Informe informe;
  benchmark::RunSpecifiedBenchmarks(&informe);
  const auto razon = [](const char* que, double a, double b) {
    if (a > 0 && b > 0) std::printf("%s: %.2f\n", que, a / b);
  };
  for (const char* n : {"20000", "100000"})
    razon(("first login / fetching the same answers, " + std::string(n) + " products (medians)").c_str(),
          informe.Mediana("PrimerInicio/" + std::string(n)),
          informe.Mediana("SoloRespuestas/" + std::string(n)));
  razon("first login's peak resident memory, 100000 / 20000 products (highest of each)",
        informe.picos["100000"], informe.picos["20000"]);
  benchmark::Shutdown();
  return 0;
}
