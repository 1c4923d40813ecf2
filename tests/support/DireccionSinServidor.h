#pragma once

#include <QHostAddress>
#include <QString>
#include <QTcpServer>

namespace zarvo::pruebas {

// A back-office address on loopback where nothing listens: a terminal whose
// settings point there is offline.
inline QString UrlSinServidor() {
  QTcpServer servidor;
  servidor.listen(QHostAddress::LocalHost);
  const quint16 puerto = servidor.serverPort();
  servidor.close();
  return QStringLiteral("http://127.0.0.1:%1/").arg(puerto);
}

}  // namespace zarvo::pruebas
