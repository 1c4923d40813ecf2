// The first login, with its complete download of a shop of 20,000 products
// from the fake back office on loopback, into a fresh encrypted store: rows
// stored per second, and its time against fetching and reading the same
// answers without storing them, which bounds what any download can do.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <cstdio>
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
#include "core/Dispositivo.h"
#include "core/Sesion.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "fakes/backoffice/TiendaGenerada.h"
#include "platform/CarpetaPrograma.h"
#include "sesion/InicioSesion.h"
#include "support/PantallasGrabadas.h"
#include "sync/DescargaCompleta.h"
#include "sync/PantallaSincronizacion.h"

using namespace zarvo;
using namespace zarvo::backoffice;

namespace {

constexpr int kProductos = 20000;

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
  Tienda() {
    plataforma::EstablecerCarpetaPrograma(programa.path());
    soap::IniciarTransporte();
    pruebas::GenerarTienda(fixture.path(), kProductos);
    backoffice = std::make_unique<pruebas::BackofficeFalso>(fixture.path());
    backoffice->Iniciar();
    // The login checks the connection against the configured address.
    configuracion::Escribir(configuracion::kWSDL, backoffice->UrlBase());
    parametros.credenciales = {QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("secreto1")};
    parametros.urlServiciosWeb = backoffice->UrlBase();
  }
  QTemporaryDir programa, fixture;
  std::unique_ptr<pruebas::BackofficeFalso> backoffice;
  sync::ParametrosDescarga parametros;
};

Tienda& LaTienda() {
  static Tienda tienda;
  return tienda;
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

void DescargaCompleta(benchmark::State& estado) {
  Tienda& tienda = LaTienda();
  SinPantalla pantalla;
  const EnganchesInicioSesion enganches;
  int filas = 0;
  for (auto _ : estado) {
    estado.PauseTiming();
    QTemporaryDir datos;
    const QString ruta = datos.filePath(QStringLiteral("ZarvoPOSDesconectado.s3db"));
    bd::Conexion conexion = bd::Conexion::Abrir(ruta, "clave");
    CrearTablasBD(conexion);
    Sesion sesion;
    pruebas::PantallaGrabada pantallaLogin;
    const soap::Credenciales& c = tienda.parametros.credenciales;
    const ParametrosInicioSesion parametros{sesion,
                                            pantallaLogin,
                                            pantalla,
                                            enganches,
                                            [](const std::function<void()>& fn) { fn(); },
                                            {tienda.parametros.urlServiciosWeb, nullptr},
                                            {c.usuario, c.clave, c.licencia},
                                            kIdDispositivo};
    estado.ResumeTiming();
    const ResultadoInicioSesion r =
        EjecutarInicioSesion([&ruta] { return bd::Conexion::Abrir(ruta, "clave"); }, parametros);
    estado.PauseTiming();
    if (!r.Exitoso || sesion.ErrorDescargaCatalogo) {
      for (const QString& m : pantallaLogin.mensajes) std::fprintf(stderr, "%s\n", m.toUtf8().constData());
      estado.SkipWithError("the first login failed");
    }
    filas = FilasGuardadas(conexion);
    estado.ResumeTiming();
  }
  estado.counters["filas"] = filas;
  estado.counters["filas/s"] =
      benchmark::Counter(double(filas), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(DescargaCompleta)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

// The same calls the download makes for this shop, in its order, each
// answer read into its records and dropped.
void SoloRespuestas(benchmark::State& estado) {
  Tienda& tienda = LaTienda();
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
BENCHMARK(SoloRespuestas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

// Prints the ratio of the two medians after the usual report: the machine
// is shared, and a median of three runs each is steadier than one run.
class Informe : public benchmark::ConsoleReporter {
 public:
  Informe() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& corridas) override {
    for (const Run& r : corridas) tiempos[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(corridas);
  }
  std::map<std::string, double> tiempos;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Informe informe;
  benchmark::RunSpecifiedBenchmarks(&informe);
  double descarga = 0, respuestas = 0;
  const auto esMediana = [](const std::string& n) {
    return n.size() > 7 && n.substr(n.size() - 7) == "_median";
  };
  for (const auto& [nombre, tiempo] : informe.tiempos) {
    if (!esMediana(nombre)) continue;
    if (nombre.rfind("DescargaCompleta", 0) == 0) descarga = tiempo;
    if (nombre.rfind("SoloRespuestas", 0) == 0) respuestas = tiempo;
  }
  if (descarga > 0 && respuestas > 0)
    std::printf("complete download / fetching the same answers (medians): %.2f\n", descarga / respuestas);
  benchmark::Shutdown();
  return 0;
}
