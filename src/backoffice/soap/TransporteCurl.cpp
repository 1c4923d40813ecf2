#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <new>

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/soap/Transporte.h"

namespace zarvo::backoffice::soap {
namespace {

using Reloj = std::chrono::steady_clock;

// Progress of one call, for the send and receive inactivity limits.
struct Progreso {
  LimitesTransporte limites;
  bool escritura = false;
  bool conectado = false;
  int envios = 0;               // connections the request was about to go out on
  bool reenvioFrenado = false;  // a write's second sending, stopped
  curl_off_t enviado = 0, recibido = 0;
  Reloj::time_point ultimoMovimiento;
  bool envioCompleto = false;
  bool agotado = false;
};

// Called each time the request is about to go out. libcurl sends a request
// again by itself on a new connection when a kept one closes without an
// answer; a write may already have been applied, so it never goes twice.
int AlConectar(void* datos, char*, char*, int, int) {
  auto* p = static_cast<Progreso*>(datos);
  if (++p->envios > 1 && p->escritura) {
    p->reenvioFrenado = true;
    return CURL_PREREQFUNC_ABORT;
  }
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

// What arrived since the reader last took it. Nothing may throw through
// libcurl: a fault is noted and the transfer stopped.
struct Recepcion {
  qint64 limite = 0;
  qint64 total = 0;
  QByteArray pendiente;
  bool excedida = false;
  bool sinMemoria = false;
};

size_t AlRecibir(char* datos, size_t tam, size_t n, void* destino) {
  auto* r = static_cast<Recepcion*>(destino);
  const size_t bytes = tam * n;
  r->total += static_cast<qint64>(bytes);
  if (r->total > r->limite) {
    r->excedida = true;
    return 0;
  }
  try {
    r->pendiente.append(datos, static_cast<qsizetype>(bytes));
  } catch (...) {
    r->sinMemoria = true;
    return 0;
  }
  return bytes;
}

struct Lista {
  curl_slist* l = nullptr;
  ~Lista() { curl_slist_free_all(l); }
  void Agregar(const QByteArray& linea) { l = curl_slist_append(l, linea.constData()); }
};

// No answer came within a limit (the deadline, a phase's inactivity).
bool SinRespuestaATiempo(CURLcode r, const Progreso& progreso) {
  return r == CURLE_OPERATION_TIMEDOUT || (r == CURLE_ABORTED_BY_CALLBACK && progreso.agotado);
}

[[noreturn]] void Fallar(CURLcode r, const Progreso& progreso, const char* error) {
  if (progreso.reenvioFrenado)
    throw ErrorSoap(TipoErrorSoap::Conexion,
                    QStringLiteral("Se perdió la respuesta del servidor: cerró la conexión sin responder"));
  const QString detalle = QString::fromUtf8(*error ? error : curl_easy_strerror(r));
  ErrorSoap e = SinRespuestaATiempo(r, progreso)
                    ? ErrorSoap(TipoErrorSoap::TiempoAgotado,
                                QStringLiteral("Se agotó el tiempo de espera del servidor: ") + detalle)
                    : ErrorSoap(TipoErrorSoap::Conexion,
                                QStringLiteral("No se pudo comunicar con el servidor: ") + detalle);
  if (!progreso.conectado) e.MarcarSinEnviar();
  throw e;
}

[[noreturn]] void SinMemoria() {
  throw ErrorSoap(TipoErrorSoap::Malformada,
                  QStringLiteral("Respuesta del servidor no válida: no hay memoria para leerla"));
}

// The handles of one transport: the multi handle keeps the open connections
// between calls.
struct Manijas {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  Manijas() : multi(curl_multi_init()), easy(curl_easy_init()) {}
  ~Manijas() {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
  Manijas(const Manijas&) = delete;
  Manijas& operator=(const Manijas&) = delete;
};

class TransporteCurl;

// One call in flight; the reader pulls the answer, which drives libcurl.
class CuerpoCurl final : public CuerpoEntrante {
 public:
  CuerpoCurl(TransporteCurl& transporte, Manijas& m, const PeticionHttp& peticion,
             const LimitesTransporte& limites);
  ~CuerpoCurl() override;

  long Estado() override {
    while (recepcion_.pendiente.isEmpty() && !terminado_) Avanzar();
    long estado = 0;
    curl_easy_getinfo(m_.easy, CURLINFO_RESPONSE_CODE, &estado);
    return estado;
  }

  bool Leer(QByteArray& pieza) override {
    while (recepcion_.pendiente.isEmpty() && !terminado_) Avanzar();
    if (recepcion_.pendiente.isEmpty()) return false;
    pieza = std::move(recepcion_.pendiente);
    recepcion_.pendiente = QByteArray();
    return true;
  }

 private:
  void Avanzar();

  TransporteCurl& transporte_;
  Manijas& m_;
  QByteArray direccion_;
  QByteArray cuerpo_;
  Lista encabezados_;
  Progreso progreso_;
  Recepcion recepcion_;
  char error_[CURL_ERROR_SIZE] = {};
  bool agregado_ = false;
  bool terminado_ = false;
  bool exito_ = false;
};

class TransporteCurl final : public Transporte {
 public:
  explicit TransporteCurl(const LimitesTransporte& limites) : limites_(limites) {}

  RespuestaHttp Enviar(const PeticionHttp& peticion) override {
    auto cuerpo = Abrir(peticion);
    RespuestaHttp respuesta;
    respuesta.estado = cuerpo->Estado();
    try {
      for (QByteArray pieza; cuerpo->Leer(pieza);) respuesta.cuerpo.append(pieza);
    } catch (const std::bad_alloc&) {
      SinMemoria();
    }
    return respuesta;
  }

  std::unique_ptr<CuerpoEntrante> Abrir(const PeticionHttp& peticion) override {
    // A server that let a call pass its limit without a byte of answer is
    // waited for once per transport (one run, one wait): each later call
    // would wait its whole limit again.
    if (sinRespuesta_)
      throw ErrorSoap(TipoErrorSoap::TiempoAgotado,
                      QStringLiteral("Se agotó el tiempo de espera del servidor: no respondió a una llamada "
                                     "anterior; esta no se hizo"))
          .MarcarSinEnviar();
    IniciarTransporte();
    if (!manijas_) manijas_ = std::make_unique<Manijas>();
    if (!manijas_->multi || !manijas_->easy) {
      manijas_.reset();
      throw ErrorSoap(TipoErrorSoap::Conexion, QStringLiteral("No se pudo preparar la conexión"));
    }
    return std::make_unique<CuerpoCurl>(*this, *manijas_, peticion, limites_);
  }

  LimitesRespuesta Limites() const override { return limites_.respuesta; }

  // A call that did not end cleanly may leave its connection half read:
  // the next call starts on new handles.
  void Descartar() { manijas_.reset(); }
  // A call got not a byte of answer within its limits: later calls are not
  // made.
  void MarcarSinRespuesta() { sinRespuesta_ = true; }

 private:
  LimitesTransporte limites_;
  std::unique_ptr<Manijas> manijas_;
  bool sinRespuesta_ = false;
};

CuerpoCurl::CuerpoCurl(TransporteCurl& transporte, Manijas& m, const PeticionHttp& peticion,
                       const LimitesTransporte& limites)
    : transporte_(transporte), m_(m), direccion_(peticion.direccion.toUtf8()), cuerpo_(peticion.cuerpo) {
  CURL* c = m_.easy;
  // Every option is set again for every call: none of the last one stays.
  curl_easy_reset(c);
  encabezados_.Agregar("Content-Type: text/xml; charset=utf-8");
  encabezados_.Agregar("SOAPAction: \"" + peticion.accionSoap.toUtf8() + '"');
  encabezados_.Agregar("Expect:");  // no 100-continue round trip before large bodies
  progreso_.limites = limites;
  progreso_.escritura = peticion.escritura;
  recepcion_.limite = limites.respuesta.bytes;

  curl_easy_setopt(c, CURLOPT_URL, direccion_.constData());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, cuerpo_.constData());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(cuerpo_.size()));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, encabezados_.l);
  int plazo = peticion.catalogo ? limites.plazoCatalogosMs : limites.plazoLlamadasMs;
  if (peticion.plazoMs > 0) plazo = std::min(plazo, peticion.plazoMs);
  // The connection is part of the call: never longer than its deadline.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(limites.conectarMs, plazo)));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(plazo));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(limites.bytesPorSegundo));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limites.ventanaVelocidadS));
  curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, &AlConectar);
  curl_easy_setopt(c, CURLOPT_PREREQDATA, &progreso_);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &AlProgresar);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &progreso_);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &AlRecibir);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &recepcion_);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_);

  if (curl_multi_add_handle(m_.multi, c) != CURLM_OK) {
    transporte_.Descartar();
    throw ErrorSoap(TipoErrorSoap::Conexion, QStringLiteral("No se pudo preparar la conexión"));
  }
  agregado_ = true;
}

CuerpoCurl::~CuerpoCurl() {
  if (agregado_) curl_multi_remove_handle(m_.multi, m_.easy);
  if (!exito_) transporte_.Descartar();
}

void CuerpoCurl::Avanzar() {
  int activos = 0;
  if (curl_multi_perform(m_.multi, &activos) != CURLM_OK)
    throw ErrorSoap(TipoErrorSoap::Conexion, QStringLiteral("No se pudo comunicar con el servidor"));
  int quedan = 0;
  while (CURLMsg* msg = curl_multi_info_read(m_.multi, &quedan)) {
    if (msg->msg != CURLMSG_DONE) continue;
    terminado_ = true;
    const CURLcode r = msg->data.result;
    if (recepcion_.sinMemoria) SinMemoria();
    if (recepcion_.excedida)
      throw ErrorSoap(
          TipoErrorSoap::Malformada,
          QStringLiteral("Respuesta del servidor no válida: supera %1 bytes").arg(recepcion_.limite));
    if (r != CURLE_OK) {
      // Silent: not even a status line in time. A slow answer still drips
      // in, and the next call may be quicker.
      long estado = 0;
      curl_easy_getinfo(m_.easy, CURLINFO_RESPONSE_CODE, &estado);
      if (SinRespuestaATiempo(r, progreso_) && estado == 0 && recepcion_.total == 0)
        transporte_.MarcarSinRespuesta();
      Fallar(r, progreso_, error_);
    }
    exito_ = true;
  }
  if (!terminado_ && recepcion_.pendiente.isEmpty() &&
      curl_multi_poll(m_.multi, nullptr, 0, 1000, nullptr) != CURLM_OK)
    throw ErrorSoap(TipoErrorSoap::Conexion, QStringLiteral("No se pudo comunicar con el servidor"));
}

}  // namespace

std::unique_ptr<CuerpoEntrante> Transporte::Abrir(const PeticionHttp& peticion) {
  class Entero final : public CuerpoEntrante {
   public:
    explicit Entero(RespuestaHttp r) : r_(std::move(r)) {}
    long Estado() override { return r_.estado; }
    bool Leer(QByteArray& pieza) override {
      if (leido_ || r_.cuerpo.isEmpty()) return false;
      leido_ = true;
      pieza = std::move(r_.cuerpo);
      return true;
    }

   private:
    RespuestaHttp r_;
    bool leido_ = false;
  };
  return std::make_unique<Entero>(Enviar(peticion));
}

bool EsEscritura(const QString& operacion) {
  // Only the names that say they read are resent: a write under a verb of
  // its own (Cancelar, Eliminar, ...) is never taken for a read.
  for (const char* prefijo : {"Obtener", "Existe", "Valida"})
    if (operacion.startsWith(QLatin1String(prefijo))) return false;
  return true;
}

void IniciarTransporte() {
  static std::once_flag una;
  std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::shared_ptr<Transporte> NuevoTransporteHttp(const LimitesTransporte& limites) {
  return std::make_shared<TransporteCurl>(limites);
}

}  // namespace zarvo::backoffice::soap
