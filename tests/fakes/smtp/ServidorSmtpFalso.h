#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zarvo::pruebas {

// A loopback ESMTP server for the mail tests: TLS through the committed test
// certificates, AUTH PLAIN/LOGIN for one account, and every message it
// accepts kept as raw text. Connections are served one at a time.
class ServidorSmtpFalso {
 public:
  enum class Tls {
    Implicito,  // TLS from the first byte
    StartTls,   // plain greeting; nothing but EHLO/STARTTLS/QUIT before TLS
    Ninguno,    // never offers TLS
  };
  enum class Certificado { Localhost, Ajeno };

  struct Opciones {
    Tls tls = Tls::StartTls;
    Certificado certificado = Certificado::Localhost;
    std::string usuario = "envios@tienda.test";
    std::string clave = "Clave-De-Prueba-9371";
    std::vector<std::string> mecanismos = {"PLAIN", "LOGIN"};
    std::string destinatarioRechazado;  // RCPT TO this address gets 550
  };

  struct Mensaje {
    std::string remitente;
    std::vector<std::string> destinatarios;
    std::string datos;  // as sent after DATA, dot-stuffing undone, CRLF lines
  };

  explicit ServidorSmtpFalso(Opciones opciones);
  ~ServidorSmtpFalso();
  ServidorSmtpFalso(const ServidorSmtpFalso&) = delete;
  ServidorSmtpFalso& operator=(const ServidorSmtpFalso&) = delete;

  std::uint16_t Puerto() const { return puerto_; }
  std::vector<Mensaje> Mensajes() const;
  int Conexiones() const { return conexiones_; }

  // The CA that signed both server certificates.
  static std::string RutaCA();

 private:
  class Conexion;
  void Escuchar();

  Opciones opciones_;
  void* contextoTls_ = nullptr;  // SSL_CTX*
  int socket_ = -1;
  int despertar_[2] = {-1, -1};
  std::uint16_t puerto_ = 0;
  std::atomic<int> conexiones_{0};
  mutable std::mutex mutex_;
  std::vector<Mensaje> mensajes_;
  std::thread hilo_;
};

}  // namespace zarvo::pruebas
