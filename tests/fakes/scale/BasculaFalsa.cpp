/*
 * Runs an HTTPS server on a free loopback port and answers GET requests with a preset status and
 * JSON body. The handler runs on the server's threads while the test calls the setters and
 * counters, so one mutex guards the answer, the counters and the hold flag.
 */
#include "fakes/scale/BasculaFalsa.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "support/ArranqueServidor.h"

namespace zarvo::pruebas {
namespace {

std::string EnCarpeta(const char* archivo) { return std::string(FAKE_SCALE_DIR) + "/" + archivo; }

}  // namespace

std::string BasculaFalsa::RutaCA() { return std::string(FAKE_SMTP_DIR) + "/ca.pem"; }

BasculaFalsa::BasculaFalsa(Certificado certificado) {
  std::string pem = std::string(FAKE_SMTP_DIR) + "/servidor.pem";
  std::string clave = std::string(FAKE_SMTP_DIR) + "/servidor.key";
  if (certificado == Certificado::OtraAutoridad) {
    pem = EnCarpeta("otra-autoridad.pem");
    clave = EnCarpeta("otra-autoridad.key");
  } else if (certificado == Certificado::OtroNombre) {
    pem = std::string(FAKE_SMTP_DIR) + "/ajeno.pem";
    clave = std::string(FAKE_SMTP_DIR) + "/ajeno.key";
  }
  servidor_ = std::make_unique<httplib::SSLServer>(pem.c_str(), clave.c_str());
  if (!servidor_->is_valid()) throw std::runtime_error("the fake scale cannot load its certificate");
  // The pattern accepts any path; the test checks which one was asked through UltimaRuta.
  servidor_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    std::unique_lock bloqueo(mutex_);
    ++peticiones_;
    ultimaRuta_ = req.path;
    ++esperando_;
    // Waiting releases the mutex, so the test can still read the counters or change the answer.
    // The status and body are read afterwards, so a held request gets the latest ones.
    soltado_.wait(bloqueo, [this] { return !retener_; });
    --esperando_;
    res.status = estado_;
    res.set_content(cuerpo_, "application/json");
  });
  puerto_ = servidor_->bind_to_any_port("127.0.0.1");
  if (puerto_ <= 0) throw std::runtime_error("the fake scale cannot listen");
  hilo_ = std::thread([this] { servidor_->listen_after_bind(); });
  pruebas::EsperarArranque(*servidor_, hilo_);
}

BasculaFalsa::~BasculaFalsa() { Detener(); }

std::string BasculaFalsa::Url() const { return "https://127.0.0.1:" + std::to_string(puerto_); }

void BasculaFalsa::Peso(double peso) {
  char texto[64];
  // Seventeen significant digits let a double be read back exactly.
  std::snprintf(texto, sizeof texto, "{\"result\":[%.17g]}", peso);
  Cuerpo(texto);
}

void BasculaFalsa::Cuerpo(const std::string& cuerpo, int estado) {
  std::lock_guard bloqueo(mutex_);
  cuerpo_ = cuerpo;
  estado_ = estado;
}

void BasculaFalsa::Retener() {
  std::lock_guard bloqueo(mutex_);
  retener_ = true;
}

void BasculaFalsa::Soltar() {
  {
    std::lock_guard bloqueo(mutex_);
    retener_ = false;
  }
  soltado_.notify_all();
}

int BasculaFalsa::Peticiones() const {
  std::lock_guard bloqueo(mutex_);
  return peticiones_;
}

int BasculaFalsa::Esperando() const {
  std::lock_guard bloqueo(mutex_);
  return esperando_;
}

std::string BasculaFalsa::UltimaRuta() const {
  std::lock_guard bloqueo(mutex_);
  return ultimaRuta_;
}

void BasculaFalsa::Detener() {
  // Makes a second call harmless, as when the destructor follows an explicit Detener.
  if (!servidor_) return;
  // Must precede the join: a handler still held would never finish, and the server thread would
  // wait for it.
  Soltar();
  servidor_->stop();
  if (hilo_.joinable()) hilo_.join();
  servidor_.reset();
}

}  // namespace zarvo::pruebas
