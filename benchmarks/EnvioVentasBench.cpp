// What the upload protocol costs over the wire itself: 1,000 stored sales
// (two payments and three lines each) sent by EnviarVentasAPosDemanda to
// the fake back office on loopback, against a bare libcurl loop posting the
// same recorded requests, one after another on one connection, to a fresh
// fake back office. The ratio of the medians is printed at the end.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backoffice/soap/Transporte.h"
#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "platform/CarpetaPrograma.h"
#include "support/VentasGuardadas.h"
#include "sync/EnvioVentas.h"

using namespace zarvo;
namespace soap = zarvo::backoffice::soap;

namespace {

constexpr int kVentas = 1000;

// Keeps every request it passes on.
class TransporteGrabador : public soap::Transporte {
 public:
  // Stores a copy before sending, so the recording keeps the order of the calls and does not
  // depend on how long the caller's request lives.
  soap::RespuestaHttp Enviar(const soap::PeticionHttp& p) override {
    peticiones.push_back(p);
    return real_->Enviar(p);
  }
  // Requests whose answer is read as a stream come through here instead of Enviar. Both ways
  // record, so the list is complete whichever one the upload uses.
  std::unique_ptr<soap::CuerpoEntrante> Abrir(const soap::PeticionHttp& p) override {
    peticiones.push_back(p);
    return real_->Abrir(p);
  }
  // Passes on the real transport's limits, so a recorded upload works under the same ones as an
  // upload without the recorder.
  soap::LimitesRespuesta Limites() const override { return real_->Limites(); }
  std::vector<soap::PeticionHttp> peticiones;

 private:
  std::shared_ptr<soap::Transporte> real_ = soap::NuevoTransporteHttp();
};

struct Almacen {
  Almacen() {
    plataforma::EstablecerCarpetaPrograma(programa.path());
    conexion = bd::Conexion::Abrir(programa.filePath(QStringLiteral("envio.s3db")), "clave de prueba");
    CrearTablasBD(conexion);
    conexion.Ejecutar(
        "INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('1', 'ABIERTO'), ('2', 'PAGADO'), "
        "('3', 'CANCELADO')");
    // The two names are the ones the payments of each sale carry below; they must stay spelled
    // alike.
    conexion.Ejecutar(
        "INSERT INTO idsFormasPagoPorCaja (IdCajaFormaPago, IdCaja, IdFormaPago, FormaPago) VALUES "
        "(1, 1, 1, 'Efectivo'), (2, 1, 2, 'Tarjeta de crédito')");
    pruebas::VentasGuardadas ventas(conexion);
    bd::Transaccion t(conexion);
    for (int i = 1; i <= kVentas; ++i) {
      pruebas::VentaGuardada v;
      v.Folio = QString::number(i);
      v.NumeroOrden = QStringLiteral("ORD-%1").arg(i);
      // The amounts agree with each other: 2 at 15, 1 at 10 and 4 at 25 make 30 + 10 + 100 = 140,
      // and the payments of 100 and 50 less the 10 beside the cash one also make 140.
      v.Lineas = {{101, 2, 15, 30, 30}, {102, 1, 10, 10, 10}, {103, 4, 25, 100, 100}};
      v.Pagos = {{QStringLiteral("Efectivo"), 100, 10}, {QStringLiteral("Tarjeta de crédito"), 50, 0}};
      ventas.Guardar(v);
    }
    t.Confirmar();
  }
  // Every sale back to never sent.
  void Reiniciar() {
    // Clears the sent marks, the ids received from the back office and the in-progress marks in
    // sales, lines and payments alike. It has to run before each upload; otherwise the sales would
    // still count as sent and there would be nothing to measure.
    conexion.Ejecutar(
        "UPDATE IdsPedidos SET Enviado = 0, IDPedido = NULL, Pendiente = '0', EnvioEnCurso = 0");
    conexion.Ejecutar(
        "UPDATE IdsPedidosDetalle SET EnviadoWeb = 0, IDPEdidoDetalle = NULL, EnvioEnCurso = 0");
    conexion.Ejecutar("UPDATE idsMovtosVentas SET EnviadoWeb = 0, IdPagoWeb = NULL, EnvioEnCurso = 0");
  }
  // The caller chooses the transport: Grabadas passes its recorder, while BM_SubidaVentas passes
  // null and names none.
  sync::SolicitudEnvio Solicitud(const QString& url, std::shared_ptr<soap::Transporte> transporte) const {
    sync::SolicitudEnvio s;
    s.parametros.credenciales = {QStringLiteral("demo"), QStringLiteral("cajero1"),
                                 QStringLiteral("secreto1")};
    s.parametros.urlServiciosWeb = url;
    s.parametros.transporte = std::move(transporte);
    s.IdEmpresa = 1;
    return s;
  }
  // Must stay above the connection: members are destroyed in reverse order, so the store closes
  // before its folder is removed.
  QTemporaryDir programa;
  bd::Conexion conexion;
};

// One store serves both benchmarks, so the 1,000 sales are written once. It keeps the state the
// last upload left, which is why users call Reiniciar first.
Almacen& ElAlmacen() {
  static Almacen almacen;
  return almacen;
}

// The requests of one whole upload, recorded once.
const std::vector<soap::PeticionHttp>& Grabadas(QString& urlGrabada) {
  // Static, so the lambda can set it without a capture and later calls still find it. The server
  // it names is gone once the lambda returns, so callers use it to find the part of each recorded
  // address that must be replaced.
  static QString url;
  static const std::vector<soap::PeticionHttp> peticiones = [] {
    Almacen& a = ElAlmacen();
    // BM_SubidaVentas may have sent these sales already; without the reset the recording could
    // come out empty.
    a.Reiniciar();
    pruebas::BackofficeFalso backoffice;
    backoffice.Iniciar();
    auto grabador = std::make_shared<TransporteGrabador>();
    sync::ContextoEnvio c(a.conexion, a.Solicitud(backoffice.UrlBase(), grabador));
    sync::EnviarVentasAPosDemanda(c);
    url = backoffice.UrlBase();
    return grabador->peticiones;
  }();
  urlGrabada = url;
  return peticiones;
}

// Times the call to EnviarVentasAPosDemanda alone. Resetting the sales, starting a new fake back
// office, building the context and taking the server down all happen with the clock stopped.
void BM_SubidaVentas(benchmark::State& state) {
  Almacen& a = ElAlmacen();
  for (auto _ : state) {
    state.PauseTiming();
    a.Reiniciar();
    auto backoffice = std::make_unique<pruebas::BackofficeFalso>();
    backoffice->Iniciar();
    sync::ContextoEnvio c(a.conexion, a.Solicitud(backoffice->UrlBase(), nullptr));
    state.ResumeTiming();
    const sync::ResultadoEnvio r = sync::EnviarVentasAPosDemanda(c);
    state.PauseTiming();
    backoffice.reset();
    // An upload that leaves sales behind does less work and would look faster, so it is reported
    // as an error, with the first 2,000 bytes of the exception log to show the cause.
    if (r.Completas != kVentas) {
      QFile log(a.programa.filePath(QString::fromLatin1(kLogExcepciones)));
      log.open(QIODevice::ReadOnly);
      std::fprintf(stderr, "%d of %d sales went up\n%s\n", r.Completas, kVentas, log.read(2000).constData());
      state.SkipWithError("not every sale went up");
      break;
    }
    state.ResumeTiming();
  }
}
// Reports the aggregates of the repetitions instead of each one; Informe picks the median out of
// them.
BENCHMARK(BM_SubidaVentas)->Unit(benchmark::kMillisecond)->Iterations(3)->ReportAggregatesOnly();

// libcurl takes any return value other than the number of bytes offered as a write error and
// aborts the transfer, so the full size is returned. Without a callback the answers would go to
// standard output.
size_t Descartar(char*, size_t tam, size_t n, void*) { return tam * n; }

void BM_CurlMismasPeticiones(benchmark::State& state) {
  QString urlGrabada;
  // Called ahead of the loop, so recording the upload on first use is not timed.
  const auto& peticiones = Grabadas(urlGrabada);
  for (auto _ : state) {
    state.PauseTiming();
    auto backoffice = std::make_unique<pruebas::BackofficeFalso>();
    backoffice->Iniciar();
    const QString url = backoffice->UrlBase();
    // One handle serves all the requests of an iteration, which lets libcurl keep the connection
    // open between them.
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The asterisk turns proxies off for every host, including any set in the environment, so the
    // requests go straight to loopback.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Descartar);
    state.ResumeTiming();
    for (const soap::PeticionHttp& p : peticiones) {
      // replace() changes the string in place, so it works on a copy; the recorded address must
      // stay intact for the next iteration. The base address is swapped for the new server's and
      // the path stays.
      const std::string direccion = QString(p.direccion).replace(urlGrabada, url).toStdString();
      const std::string accion = "SOAPAction: " + p.accionSoap.toStdString();
      curl_slist* cabeceras = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
      cabeceras = curl_slist_append(cabeceras, accion.c_str());
      curl_easy_setopt(curl, CURLOPT_URL, direccion.c_str());
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabeceras);
      // libcurl keeps the pointer and does not copy the body. That holds here because the
      // recording outlives the transfer. The size is given apart, so the length does not depend on
      // a terminating zero.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, p.cuerpo.constData());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(p.cuerpo.size()));
      const CURLcode rc = curl_easy_perform(curl);
      // The header list has to stay alive until the transfer is over, so it is freed here and not
      // right after being set.
      curl_slist_free_all(cabeceras);
      if (rc != CURLE_OK) {
        state.SkipWithError("curl failed");
        break;
      }
    }
    // The break above leaves just the request loop; this one ends the benchmark loop.
    if (state.error_occurred()) break;
    state.PauseTiming();
    curl_easy_cleanup(curl);
    backoffice.reset();
    state.ResumeTiming();
  }
  state.counters["peticiones"] = double(peticiones.size());
}
BENCHMARK(BM_CurlMismasPeticiones)->Unit(benchmark::kMillisecond)->Iterations(3)->ReportAggregatesOnly();

class Informe : public benchmark::ConsoleReporter {
 public:
  // Keeps the medians before printing as usual. The key is the full run name, such as
  // BM_SubidaVentas/iterations:3_median.
  void ReportRuns(const std::vector<Run>& corridas) override {
    for (const Run& r : corridas)
      if (r.aggregate_name == "median") medianas[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(corridas);
  }
  // Matches the start of the name, because the library adds the iteration count and the aggregate
  // to it. Returns 0 if that benchmark did not run, for example when a filter left it out.
  double Mediana(const std::string& prefijo) const {
    for (const auto& [nombre, valor] : medianas)
      if (nombre.rfind(prefijo, 0) == 0) return valor;
    return 0;
  }
  std::map<std::string, double> medianas;
};

}  // namespace

int main(int argc, char** argv) {
  // Comes before the benchmarks, which create transports and curl handles.
  soap::IniciarTransporte();
  // Three repetitions unless --benchmark_repetitions says otherwise: the
  // ratio is taken between medians.
  std::vector<char*> argumentos(argv, argv + argc);
  // Goes in ahead of the user's arguments: flags are read in order, so a value given on the
  // command line comes later and wins. It is an array because the argument list needs writable
  // char pointers.
  char repeticiones[] = "--benchmark_repetitions=3";
  argumentos.insert(argumentos.begin() + 1, repeticiones);
  int cuantos = int(argumentos.size());
  benchmark::Initialize(&cuantos, argumentos.data());
  Informe informe;
  benchmark::RunSpecifiedBenchmarks(&informe);
  const double subida = informe.Mediana("BM_SubidaVentas");
  const double curl = informe.Mediana("BM_CurlMismasPeticiones");
  // Both medians are in milliseconds, so the quotient has no unit: 2.00 means the upload takes
  // twice as long as the bare loop. With either one absent nothing is printed.
  if (subida > 0 && curl > 0)
    std::printf("\nMedians: upload of %d sales / bare libcurl loop of the same requests: %.2f\n", kVentas,
                subida / curl);
  benchmark::Shutdown();
  return 0;
}
