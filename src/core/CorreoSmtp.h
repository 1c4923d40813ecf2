#pragma once

#include <QString>

namespace zarvo {

// How a sending attempt ended. The first failing step decides.
enum class EstadoCorreo {
  Enviado,
  DatosInvalidos,         // refused before connecting (address, host, port, attachment)
  SinConexion,            // the server could not be reached
  Tls,                    // no secure channel: TLS refused, untrusted certificate or wrong host
  Autenticacion,          // user or password refused; nothing was sent
  DestinatarioRechazado,  // the server refused the recipient
  Otro,
};

struct CuentaCorreo {
  QString Servidor;
  int Puerto = 0;
  QString Usuario;
  QString Clave;        // kept in memory only: never logged, shown or stored
  bool UsaSSL = false;  // true: STARTTLS on a plain port; false: TLS from the first byte
};

struct MensajeCorreo {
  QString Remitente;
  QString Destinatario;  // exactly one plain address
  QString Asunto;
  QString Cuerpo;       // plain text
  QString RutaAdjunto;  // empty: no attachment
};

struct ResultadoCorreo {
  // Failure until the message is accepted, so no path reports success by default.
  EstadoCorreo Estado = EstadoCorreo::Otro;
  QString Mensaje;  // why it failed; never holds the password
  bool Enviado() const { return Estado == EstadoCorreo::Enviado; }
};

// Sends one message; the screens take it as an interface so that tests can
// put a recorder in its place.
class EnvioCorreo {
 public:
  virtual ~EnvioCorreo() = default;
  virtual ResultadoCorreo Enviar(const CuentaCorreo& cuenta, const MensajeCorreo& mensaje) = 0;
};

// SMTP through libcurl, always over TLS with the server's certificate and
// host name verified, authenticating with the account's user and password.
// Blocking: call it from a worker thread. curl_global_init must have run.
class CorreoSmtp final : public EnvioCorreo {
 public:
  // rutaCA: a PEM file of the authorities to trust; empty uses the system's.
  explicit CorreoSmtp(QString rutaCA = {});
  ResultadoCorreo Enviar(const CuentaCorreo& cuenta, const MensajeCorreo& mensaje) override;

 private:
  QString rutaCA_;
};

// Empty when texto is one plain address ("usuario@dominio", printable ASCII,
// no spaces, brackets, quotes, commas or semicolons); otherwise the reason.
QString ValidarDireccionCorreo(const QString& texto);

}  // namespace zarvo
