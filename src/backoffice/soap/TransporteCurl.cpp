#include <curl/curl.h>

#include <chrono>
#include <mutex>

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/soap/Transporte.h"

namespace zarvo::backoffice::soap {
namespace {

using Reloj = std::chrono::steady_clock;

// Progress of one call, for the send and receive inactivity limits.
struct Progreso {
  LimitesTransporte limites;
  bool conectado = false;
  curl_off_t enviado = 0, recibido = 0;
  Reloj::time_point ultimoMovimiento;
  bool envioCompleto = false;
  bool agotado = false;
};

int AlConectar(void* datos, char*, char*, int, int) {
  auto* p = static_cast<Progreso*>(datos);
  p->conectado = true;
  p->ultimoMovimiento = Reloj::now();
  return CURL_PREREQFUNC_OK;
}

int AlProgresar(void* datos, curl_off_t, curl_off_t recibido, curl_off_t totalEnvio, curl_off_t enviado) {
  auto* p = static_cast<Progreso*>(datos);
  if (!p->conectado) return 0;  // the connect limit is libcurl's own
  const auto ahora = Reloj::now();
  if (enviado != p->enviado || recibido != p->recibido) {
    p->enviado = enviado;
    p->recibido = recibido;
    p->ultimoMovimiento = ahora;
  }
  if (!p->envioCompleto && enviado >= totalEnvio) {
    p->envioCompleto = true;  // from here on the wait is for the answer
    p->ultimoMovimiento = ahora;
  }
  const int limite = p->envioCompleto ? p->limites.recibirMs : p->limites.enviarMs;
  if (ahora - p->ultimoMovimiento > std::chrono::milliseconds(limite)) {
    p->agotado = true;
    return 1;
  }
  return 0;
}

size_t AlRecibir(char* datos, size_t tam, size_t n, void* destino) {
  static_cast<QByteArray*>(destino)->append(datos, static_cast<qsizetype>(tam * n));
  return tam * n;
}

struct Lista {
  curl_slist* l = nullptr;
  ~Lista() { curl_slist_free_all(l); }
  void Agregar(const QByteArray& linea) { l = curl_slist_append(l, linea.constData()); }
};

class TransporteCurl final : public Transporte {
 public:
  explicit TransporteCurl(const LimitesTransporte& limites) : limites_(limites) {}

  RespuestaHttp Enviar(const PeticionHttp& peticion) override {
    IniciarTransporte();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) throw ErrorSoap(TipoErrorSoap::Conexion, QStringLiteral("No se pudo preparar la conexión"));
    CURL* c = curl.get();

    const QByteArray direccion = peticion.direccion.toUtf8();
    Lista encabezados;
    encabezados.Agregar("Content-Type: text/xml; charset=utf-8");
    encabezados.Agregar("SOAPAction: \"" + peticion.accionSoap.toUtf8() + '"');
    encabezados.Agregar("Expect:");  // no 100-continue round trip before large bodies

    RespuestaHttp respuesta;
    Progreso progreso;
    progreso.limites = limites_;
    char error[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, direccion.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, peticion.cuerpo.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(peticion.cuerpo.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, encabezados.l);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limites_.conectarMs));
    curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, &AlConectar);
    curl_easy_setopt(c, CURLOPT_PREREQDATA, &progreso);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &AlProgresar);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &progreso);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &AlRecibir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &respuesta.cuerpo);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

    const CURLcode r = curl_easy_perform(c);
    if (r != CURLE_OK) Fallar(r, progreso, error);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &respuesta.estado);
    return respuesta;
  }

 private:
  [[noreturn]] static void Fallar(CURLcode r, const Progreso& progreso, const char* error) {
    const QString detalle = QString::fromUtf8(*error ? error : curl_easy_strerror(r));
    if (r == CURLE_OPERATION_TIMEDOUT || (r == CURLE_ABORTED_BY_CALLBACK && progreso.agotado))
      throw ErrorSoap(TipoErrorSoap::TiempoAgotado,
                      QStringLiteral("Se agotó el tiempo de espera del servidor: ") + detalle);
    throw ErrorSoap(TipoErrorSoap::Conexion,
                    QStringLiteral("No se pudo comunicar con el servidor: ") + detalle);
  }

  LimitesTransporte limites_;
};

}  // namespace

void IniciarTransporte() {
  static std::once_flag una;
  std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::shared_ptr<Transporte> NuevoTransporteHttp(const LimitesTransporte& limites) {
  return std::make_shared<TransporteCurl>(limites);
}

}  // namespace zarvo::backoffice::soap
