/*
 * Plays an SMTP server on a free loopback port, with optional TLS and authentication, and keeps
 * the messages it receives. One background thread accepts clients and serves each to its end
 * through a Conexion before taking the next. Conexion reads lines, answers commands and builds a
 * message, which joins the shared list under the mutex once its data is complete. The destructor
 * wakes the thread through a pipe and joins it before releasing anything the thread uses.
 */
#include "fakes/smtp/ServidorSmtpFalso.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <stdexcept>

namespace zarvo::pruebas {
namespace {

// Limits how much may pile up without a CRLF. The check comes before each read, so the buffer can
// exceed it by up to one 4096-byte block.
constexpr std::size_t kLineaMaxima = 64 * 1024;

std::string Mayusculas(std::string texto) {
  std::transform(texto.begin(), texto.end(), texto.begin(), [](unsigned char c) { return std::toupper(c); });
  return texto;
}

// Only texto is upper-cased, so prefijo must already be in capitals. A text shorter than the
// prefix does not match.
bool EmpiezaCon(const std::string& texto, const std::string& prefijo) {
  return Mayusculas(texto.substr(0, prefijo.size())) == prefijo;
}

// Collects six bits per character and emits a byte whenever eight are ready. "QUI=" gives 18 bits,
// hence "AB" with two bits dropped; the "=" is skipped like any other character outside the
// alphabet.
std::string DecodificarBase64(const std::string& texto) {
  static const std::string alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string salida;
  unsigned acumulado = 0;
  int bits = 0;
  for (char c : texto) {
    const auto pos = alfabeto.find(c);
    if (pos == std::string::npos) continue;
    acumulado = (acumulado << 6) | static_cast<unsigned>(pos);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      salida.push_back(static_cast<char>((acumulado >> bits) & 0xFF));
    }
  }
  return salida;
}

// The address between angle brackets of "MAIL FROM:<a>" or "RCPT TO:<a>".
std::string Direccion(const std::string& linea) {
  const auto inicio = linea.find('<');
  const auto fin = linea.find('>', inicio);
  // A missing bracket gives an empty address, the same result as "<>".
  if (inicio == std::string::npos || fin == std::string::npos) return {};
  return linea.substr(inicio + 1, fin - inicio - 1);
}

std::string Carpeta() { return FAKE_SMTP_DIR; }

}  // namespace

// One client connection, plain or TLS, read line by line.
class ServidorSmtpFalso::Conexion {
 public:
  // Takes over the socket: the destructor closes it.
  Conexion(ServidorSmtpFalso& servidor, int socket) : servidor_(servidor), socket_(socket) {}
  ~Conexion() {
    if (ssl_) {
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    close(socket_);
  }

  void Atender() {
    const Opciones& op = servidor_.opciones_;
    // With implicit TLS the handshake comes before the greeting, which must already travel
    // encrypted.
    if (op.tls == Tls::Implicito && !IniciarTls()) return;
    Responder("220 localhost ESMTP de pruebas");
    std::string linea;
    while (Leer(linea)) {
      if (!Ordenar(linea)) return;
    }
  }

 private:
  // Answers one command; false ends the session.
  bool Ordenar(const std::string& linea) {
    const Opciones& op = servidor_.opciones_;
    // True from the start of a StartTls session until its handshake succeeds. Meanwhile AUTH is
    // not offered, and commands other than EHLO, HELO, QUIT and STARTTLS get 530.
    const bool esperaTls = op.tls == Tls::StartTls && !ssl_;
    if (EmpiezaCon(linea, "EHLO") || EmpiezaCon(linea, "HELO")) {
      // A new greeting drops the message in progress but keeps the authentication.
      Reiniciar();
      std::string r = "250-localhost\r\n";
      if (esperaTls) r += "250-STARTTLS\r\n";
      if (!esperaTls && !op.mecanismos.empty()) {
        r += "250-AUTH";
        for (const auto& m : op.mecanismos) r += " " + m;
        r += "\r\n";
      }
      return Responder(r + "250 HELP");
    }
    if (EmpiezaCon(linea, "QUIT")) {
      Responder("221 Adios");
      return false;
    }
    // When TLS is already active or not configured this way, the command falls through to the 502
    // at the end.
    if (EmpiezaCon(linea, "STARTTLS") && esperaTls) {
      // Has to be sent before IniciarTls sets ssl_, because from then on Responder writes through
      // TLS.
      Responder("220 Listo para TLS");
      autenticado_ = false;
      return IniciarTls();
    }
    if (esperaTls) return Responder("530 Primero STARTTLS");
    // The rest still begins with the separating space, which the helper removes.
    if (EmpiezaCon(linea, "AUTH PLAIN")) return AutenticarPlain(linea.substr(10));
    if (EmpiezaCon(linea, "AUTH LOGIN")) return AutenticarLogin(linea.substr(10));
    if (EmpiezaCon(linea, "MAIL FROM:")) {
      // The commands form a chain: MAIL needs authentication, RCPT needs an open transaction and
      // DATA needs at least one accepted recipient.
      if (!autenticado_) return Responder("530 Autenticacion requerida");
      Reiniciar();
      mensaje_.remitente = Direccion(linea);
      enTransaccion_ = true;
      return Responder("250 OK");
    }
    if (EmpiezaCon(linea, "RCPT TO:")) {
      if (!enTransaccion_) return Responder("503 Falta MAIL");
      const std::string destino = Direccion(linea);
      // The comparison is exact, including case. A refused address is not recorded, but the
      // session and the other recipients go on.
      if (!op.destinatarioRechazado.empty() && destino == op.destinatarioRechazado)
        return Responder("550 Buzon inexistente");
      mensaje_.destinatarios.push_back(destino);
      return Responder("250 OK");
    }
    if (EmpiezaCon(linea, "DATA")) return RecibirDatos();
    if (EmpiezaCon(linea, "RSET")) {
      Reiniciar();
      return Responder("250 OK");
    }
    if (EmpiezaCon(linea, "NOOP")) return Responder("250 OK");
    return Responder("502 No implementado");
  }

  bool AutenticarPlain(const std::string& resto) {
    std::string respuesta = resto.empty() ? std::string() : resto.substr(1);
    // A client may send its response on the AUTH line or wait for the empty 334 prompt; both end
    // up in respuesta.
    if (respuesta.empty() && (!Responder("334 ") || !Leer(respuesta))) return false;
    // authzid NUL authcid NUL passwd
    const std::string datos = DecodificarBase64(respuesta);
    const auto primero = datos.find('\0');
    // For NUL "ana" NUL "clave" the separators are at 0 and 4, so the user is the three characters
    // from 1 and the password starts at 5. Anything before the first NUL is ignored.
    const auto segundo = datos.find('\0', primero + 1);
    if (primero == std::string::npos || segundo == std::string::npos) return Responder("501 Mal formado");
    return Concluir(datos.substr(primero + 1, segundo - primero - 1), datos.substr(segundo + 1));
  }

  // The user name may come on the AUTH line, which skips the first prompt; the password is always
  // asked for.
  bool AutenticarLogin(const std::string& resto) {
    std::string usuario = resto.empty() ? std::string() : resto.substr(1);
    if (usuario.empty() && (!Responder("334 VXNlcm5hbWU6") || !Leer(usuario))) return false;
    std::string clave;
    if (!Responder("334 UGFzc3dvcmQ6") || !Leer(clave)) return false;
    return Concluir(DecodificarBase64(usuario), DecodificarBase64(clave));
  }

  bool Concluir(const std::string& usuario, const std::string& clave) {
    const Opciones& op = servidor_.opciones_;
    // A refused login leaves the session open for another try, and also cancels an earlier
    // successful one.
    autenticado_ = usuario == op.usuario && clave == op.clave;
    return Responder(autenticado_ ? "235 Autenticado" : "535 Credenciales rechazadas");
  }

  // Collects lines until one holding a single dot. If the client leaves before that, nothing is
  // stored.
  bool RecibirDatos() {
    if (mensaje_.destinatarios.empty()) return Responder("503 Falta RCPT");
    if (!Responder("354 Termine con <CRLF>.<CRLF>")) return false;
    std::string linea;
    while (Leer(linea)) {
      if (linea == ".") {
        {
          // Stored before the 250 reply, so a client that has seen the reply can count on finding
          // the message in Mensajes.
          std::lock_guard<std::mutex> bloqueo(servidor_.mutex_);
          servidor_.mensajes_.push_back(mensaje_);
        }
        Reiniciar();
        return Responder("250 Recibido");
      }
      // SMTP senders double a leading dot, so "..hola" becomes ".hola". This must follow the check
      // for the final dot.
      if (!linea.empty() && linea[0] == '.') linea.erase(0, 1);
      mensaje_.datos += linea + "\r\n";
    }
    return false;
  }

  // Leaves autenticado_ alone, so one login can send several messages.
  void Reiniciar() {
    mensaje_ = {};
    enTransaccion_ = false;
  }

  bool IniciarTls() {
    ssl_ = SSL_new(static_cast<SSL_CTX*>(servidor_.contextoTls_));
    SSL_set_fd(ssl_, socket_);
    // Discards plain text read beyond the STARTTLS line, which would otherwise be run as commands
    // inside the TLS session.
    pendiente_.clear();
    if (SSL_accept(ssl_) == 1) return true;
    // OpenSSL keeps its error queue per thread, and this thread goes on to serve the next client.
    ERR_clear_error();
    SSL_free(ssl_);
    // Keeps the destructor from shutting down and freeing the same object again.
    ssl_ = nullptr;
    return false;
  }

  bool Responder(const std::string& texto) {
    const std::string linea = texto + "\r\n";
    if (ssl_) return SSL_write(ssl_, linea.data(), static_cast<int>(linea.size())) > 0;
    return send(socket_, linea.data(), linea.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(linea.size());
  }

  // One line without its CRLF; false when the client is gone.
  bool Leer(std::string& linea) {
    // One read may bring half a line or several. What follows the first CRLF stays in pendiente_
    // for the next call, so pipelined commands are answered in order.
    for (;;) {
      const auto fin = pendiente_.find("\r\n");
      if (fin != std::string::npos) {
        linea = pendiente_.substr(0, fin);
        pendiente_.erase(0, fin + 2);
        return true;
      }
      if (pendiente_.size() > kLineaMaxima) return false;
      char bloque[4096];
      const int leidos = ssl_ ? SSL_read(ssl_, bloque, sizeof bloque)
                              : static_cast<int>(recv(socket_, bloque, sizeof bloque, 0));
      // Covers a closed connection, an error and the receive timeout set in Escuchar.
      if (leidos <= 0) return false;
      pendiente_.append(bloque, static_cast<std::size_t>(leidos));
    }
  }

  ServidorSmtpFalso& servidor_;
  int socket_;
  // Null means plain text; Leer and Responder choose their channel by it.
  SSL* ssl_ = nullptr;
  std::string pendiente_;
  bool autenticado_ = false;
  bool enTransaccion_ = false;
  Mensaje mensaje_;
};

ServidorSmtpFalso::ServidorSmtpFalso(Opciones opciones) : opciones_(std::move(opciones)) {
  // A client that hangs up mid-reply must not end the test program.
  std::signal(SIGPIPE, SIG_IGN);

  SSL_CTX* contexto = SSL_CTX_new(TLS_server_method());
  const std::string nombre = opciones_.certificado == Certificado::Localhost ? "servidor" : "ajeno";
  if (!contexto ||
      SSL_CTX_use_certificate_chain_file(contexto, (Carpeta() + "/" + nombre + ".pem").c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(contexto, (Carpeta() + "/" + nombre + ".key").c_str(), SSL_FILETYPE_PEM) !=
          1)
    throw std::runtime_error("fake SMTP: cannot load the test certificate " + nombre);
  contextoTls_ = contexto;

  socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0, so the system picks a free one, and getsockname writes it back for puerto_.
  sockaddr_in direccion{};
  direccion.sin_family = AF_INET;
  direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t largo = sizeof direccion;
  if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion) != 0 ||
      listen(socket_, 8) != 0 || getsockname(socket_, reinterpret_cast<sockaddr*>(&direccion), &largo) != 0 ||
      pipe2(despertar_, O_CLOEXEC) != 0)
    throw std::runtime_error("fake SMTP: cannot listen on 127.0.0.1");
  puerto_ = ntohs(direccion.sin_port);
  // Started last, because Escuchar uses the socket and the pipe at once.
  hilo_ = std::thread([this] { Escuchar(); });
}

ServidorSmtpFalso::~ServidorSmtpFalso() {
  const char uno = 1;
  [[maybe_unused]] auto escritos = write(despertar_[1], &uno, 1);
  // Waits for a session in progress to end; only then can the descriptors and the TLS context go.
  hilo_.join();
  close(despertar_[0]);
  close(despertar_[1]);
  close(socket_);
  SSL_CTX_free(static_cast<SSL_CTX*>(contextoTls_));
}

void ServidorSmtpFalso::Escuchar() {
  for (;;) {
    pollfd esperas[2] = {{socket_, POLLIN, 0}, {despertar_[0], POLLIN, 0}};
    if (poll(esperas, 2, -1) < 0) continue;
    // Checked before accepting, so a shutdown wins over a client that is waiting to connect.
    if (esperas[1].revents) return;
    const int cliente = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (cliente < 0) continue;
    // Counts before any handshake, so clients that fail TLS are included.
    ++conexiones_;
    // A client that stalls cannot hold the server (and the test's teardown).
    timeval espera{10, 0};
    setsockopt(cliente, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
    // The temporary is destroyed at the end of this statement, closing the client's socket before
    // the next accept.
    Conexion(*this, cliente).Atender();
  }
}

// Returns a copy made under the lock, so the caller can inspect it while the server thread adds
// more.
std::vector<ServidorSmtpFalso::Mensaje> ServidorSmtpFalso::Mensajes() const {
  std::lock_guard<std::mutex> bloqueo(mutex_);
  return mensajes_;
}

std::string ServidorSmtpFalso::RutaCA() { return Carpeta() + "/ca.pem"; }

}  // namespace zarvo::pruebas
