#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class SSLServer;
}

namespace zarvo::pruebas {

// A loopback HTTPS scale: answers GET /datasnap/rest/TServerMethods1/DamePeso/
// with {"result":[<weight>]}, or with a body of the test's choosing. Each
// test chooses the weight, holds answers back until it releases them, or
// stops the scale so connections are refused.
class BasculaFalsa {
 public:
  enum class Certificado {
    Prueba,         // localhost and 127.0.0.1, signed by the test CA (RutaCA)
    OtraAutoridad,  // localhost and 127.0.0.1, signed by an authority nobody trusts
    OtroNombre,     // signed by the test CA for another host name only
  };
  explicit BasculaFalsa(Certificado certificado = Certificado::Prueba);
  ~BasculaFalsa();

  // "https://127.0.0.1:<port>"
  std::string Url() const;
  int Puerto() const { return puerto_; }
  static std::string RutaCA();

  void Peso(double peso);
  // The whole body (status 200 unless given).
  void Cuerpo(const std::string& cuerpo, int estado = 200);
  // Answers wait until Soltar; Soltar lets every waiting one go.
  void Retener();
  void Soltar();
  // Requests received (whole, once their answer is decided) and waiting.
  int Peticiones() const;
  int Esperando() const;
  std::string UltimaRuta() const;
  // Stops listening: later connections are refused. Releases held answers.
  void Detener();

 private:
  std::unique_ptr<httplib::SSLServer> servidor_;
  std::thread hilo_;
  int puerto_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable soltado_;
  std::string cuerpo_ = "{\"result\":[0]}";
  int estado_ = 200;
  bool retener_ = false;
  int peticiones_ = 0;
  int esperando_ = 0;
  std::string ultimaRuta_;
};

}  // namespace zarvo::pruebas
