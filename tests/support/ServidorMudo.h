#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>

namespace zarvo::pruebas {

// A back office that takes every connection and never answers: the socket
// listens and nothing accepts, so the system completes each handshake and
// keeps what the terminal sends. A connection check passes; every call
// waits for its deadline.
class ServidorMudo {
 public:
  ServidorMudo() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof direccion;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&direccion), largo) == 0 &&
        ::listen(fd_, 64) == 0 && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&direccion), &largo) == 0)
      puerto_ = ntohs(direccion.sin_port);
  }
  ~ServidorMudo() {
    if (fd_ >= 0) ::close(fd_);
  }
  ServidorMudo(const ServidorMudo&) = delete;
  ServidorMudo& operator=(const ServidorMudo&) = delete;

  bool Escuchando() const { return puerto_ != 0; }
  QString UrlBase() const { return QStringLiteral("http://127.0.0.1:%1/").arg(puerto_); }

 private:
  int fd_ = -1;
  int puerto_ = 0;
};

}  // namespace zarvo::pruebas
