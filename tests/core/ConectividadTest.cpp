#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <atomic>
#include <thread>
#include <vector>

#include "core/Logs.h"
#include "core/modules/Conectividad.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using zarvo::pruebas::CarpetaProgramaTemporal;

namespace {

QMap<QString, QString> ConWSDL(const QString& direccion) { return {{QStringLiteral("WSDL"), direccion}}; }

QString DireccionLocal(quint16 puerto) {
  return QStringLiteral("http://127.0.0.1:%1/ZarvoServicios/").arg(puerto);
}

// A port nobody listens on: taken from a server that is closed again.
quint16 PuertoCerrado() {
  QTcpServer servidor;
  servidor.listen(QHostAddress::LocalHost);
  const quint16 puerto = servidor.serverPort();
  servidor.close();
  return puerto;
}

TEST(CheckInternet, TrueWhenTheBackOfficePortOpens) {
  QTcpServer servidor;
  ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
  CarpetaProgramaTemporal carpeta(ConWSDL(DireccionLocal(servidor.serverPort())));

  EXPECT_TRUE(CheckInternet());
  const QString operaciones = carpeta.Leer(kLogOperaciones);
  EXPECT_TRUE(operaciones.contains(QStringLiteral("-Se inició la verificación de internet\r\n")));
  EXPECT_TRUE(operaciones.endsWith(QStringLiteral("-Se terminó la verificación de internet\r\n")));
  EXPECT_TRUE(carpeta.Leer(kLogExcepciones).isEmpty());
}

TEST(CheckInternet, FalseAndLoggedWithoutAConnection) {
  const QString sinServidor[] = {DireccionLocal(PuertoCerrado()), QString(),
                                 QStringLiteral("no es una direccion")};
  for (const QString& direccion : sinServidor) {
    CarpetaProgramaTemporal carpeta(ConWSDL(direccion));
    EXPECT_FALSE(CheckInternet()) << direccion.toStdString();
    EXPECT_TRUE(carpeta.Leer(kLogExcepciones)
                    .endsWith(QStringLiteral("-No se cuenta con internet para realizar la operación\r\n")));
    EXPECT_TRUE(carpeta.Leer(kLogOperaciones)
                    .endsWith(QStringLiteral("-Se terminó la verificación de internet\r\n")));
  }
}

TEST(CheckInternet, ManyThreadsCheckAtOnce) {
  QTcpServer servidor;
  ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
  CarpetaProgramaTemporal carpeta(ConWSDL(DireccionLocal(servidor.serverPort())));

  std::atomic<int> conectados{0};
  std::vector<std::thread> hilos;
  for (int i = 0; i < 8; ++i)
    hilos.emplace_back([&] {
      if (CheckInternet()) ++conectados;
    });
  for (auto& h : hilos) h.join();
  EXPECT_EQ(conectados, 8);
}

}  // namespace
