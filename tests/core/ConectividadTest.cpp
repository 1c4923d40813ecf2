/*
 * Exercises the check for a reachable back office and the notice shown when it fails. Each case
 * writes a WSDL address into a temporary program folder, calls CheckInternet or AvisoSinConexion,
 * and reads the result and, in some tests, the logs left in that folder. Real sockets on the
 * loopback address stand in for the back office, so no outside network is needed.
 */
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
  // Listening without a port number lets the system pick a free one. It has to be read before
  // close(), because a server that is not listening reports port 0.
  QTcpServer servidor;
  servidor.listen(QHostAddress::LocalHost);
  const quint16 puerto = servidor.serverPort();
  servidor.close();
  return puerto;
}

// Nothing here accepts the connection: the system completes it for a listening socket, which is
// all the check needs. The server must listen before the folder is made, since its port goes into
// the address.
TEST(CheckInternet, TrueWhenTheBackOfficePortOpens) {
  QTcpServer servidor;
  ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
  CarpetaProgramaTemporal carpeta(ConWSDL(DireccionLocal(servidor.serverPort())));

  EXPECT_TRUE(CheckInternet());
  const QString operaciones = carpeta.Leer(kLogOperaciones);
  EXPECT_TRUE(operaciones.contains(QStringLiteral("-Se inició la verificación de internet\r\n")));
  // The closing line must be the last one in the log, so nothing is logged as an operation after
  // the check ends.
  EXPECT_TRUE(operaciones.endsWith(QStringLiteral("-Se terminó la verificación de internet\r\n")));
  EXPECT_TRUE(carpeta.Leer(kLogExcepciones).isEmpty());
}

// Covers a refused connection, an empty address and a text that is no address. The three must end
// alike: false, the exception logged, and the closing line still written to the operations log.
TEST(CheckInternet, FalseAndLoggedWithoutAConnection) {
  const QString sinServidor[] = {DireccionLocal(PuertoCerrado()), QString(),
                                 QStringLiteral("no es una direccion")};
  for (const QString& direccion : sinServidor) {
    // A new folder per address, so the log lines found below come from this address's check and
    // not from the previous one.
    CarpetaProgramaTemporal carpeta(ConWSDL(direccion));
    EXPECT_FALSE(CheckInternet()) << direccion.toStdString();
    EXPECT_TRUE(carpeta.Leer(kLogExcepciones)
                    .endsWith(QStringLiteral("-No se cuenta con internet para realizar la operación\r\n")));
    EXPECT_TRUE(carpeta.Leer(kLogOperaciones)
                    .endsWith(QStringLiteral("-Se terminó la verificación de internet\r\n")));
  }
}

// A failed check blames the address when the address is at fault, naming
// the key and the value as it stands; a usable address leaves the notice
// to the connection.
TEST(CheckInternet, AnAddressThatCannotBeUsedIsNamedInsteadOfTheConnection) {
  const QString sinConexion = QStringLiteral("Favor de verificar su conexión a internet.");
  const QString invalida = QStringLiteral(
      "La dirección del servicio web en Configuracion.ini (clave WSDL) no es válida: \"%1\". Debe empezar "
      "con http:// o https:// seguido del nombre o la dirección del servidor.");
  // 6 + 100 = 106 characters; the notice is expected to show the first 80 ("http//" and 74 x's)
  // followed by an ellipsis.
  const QString larga = QStringLiteral("http//") + QString(100, u'x');
  const struct {
    QString direccion;
    QString aviso;
  } casos[] = {
      {QString(),
       QStringLiteral(
           "No está configurada la dirección del servicio web (clave WSDL en Configuracion.ini).")},
      {QStringLiteral("http//127.0.0.1:8080/ZarvoServicios/"),
       invalida.arg(QStringLiteral("http//127.0.0.1:8080/ZarvoServicios/"))},
      {QStringLiteral("127.0.0.1:8080/ZarvoServicios/"),
       invalida.arg(QStringLiteral("127.0.0.1:8080/ZarvoServicios/"))},
      {QStringLiteral("htp://tienda/servicios/"), invalida.arg(QStringLiteral("htp://tienda/servicios/"))},
      {QStringLiteral("ftp://tienda/servicios/"), invalida.arg(QStringLiteral("ftp://tienda/servicios/"))},
      {QStringLiteral("http://tien da/servicios/"),
       invalida.arg(QStringLiteral("http://tien da/servicios/"))},
      {QStringLiteral("http:///servicios/"), invalida.arg(QStringLiteral("http:///servicios/"))},
      // A value too long to show is named by its start.
      {larga, invalida.arg(larga.left(80) + u'…')},
      {DireccionLocal(PuertoCerrado()), sinConexion},
      {QStringLiteral("HTTPS://tienda.example:8443/servicios/"), sinConexion},
  };
  // The caller's own notice comes back unchanged when the address is well formed, as with the
  // closed port or the upper-case HTTPS scheme.
  for (const auto& c : casos) {
    CarpetaProgramaTemporal carpeta(ConWSDL(c.direccion));
    EXPECT_EQ(AvisoSinConexion(sinConexion), c.aviso) << c.direccion.toStdString();
  }
}

TEST(CheckInternet, ManyThreadsCheckAtOnce) {
  QTcpServer servidor;
  ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
  CarpetaProgramaTemporal carpeta(ConWSDL(DireccionLocal(servidor.serverPort())));

  // The threads count their successes here, so the single expectation runs on the test's own
  // thread.
  std::atomic<int> conectados{0};
  std::vector<std::thread> hilos;
  for (int i = 0; i < 8; ++i)
    hilos.emplace_back([&] {
      if (CheckInternet()) ++conectados;
    });
  // All threads must be done before the count is read and before the server and the folder they
  // use are destroyed.
  for (auto& h : hilos) h.join();
  EXPECT_EQ(conectados, 8);
}

}  // namespace
