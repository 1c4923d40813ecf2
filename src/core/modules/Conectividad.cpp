#include "core/modules/Conectividad.h"

#include <QTcpSocket>
#include <QUrl>

#include "core/Logs.h"
#include "core/settings/ArchivoConfiguracion.h"

namespace zarvo {
namespace {

inline constexpr int kEsperaConexionMs = 2000;
inline constexpr int kEsperaLecturaMs = 2000;

bool ConectaConServidor() {
  const QUrl url(configuracion::LeerWSDL(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  const int puertoPredeterminado =
      url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
  QTcpSocket socket;
  socket.connectToHost(url.host(), static_cast<quint16>(url.port(puertoPredeterminado)));
  if (!socket.waitForConnected(kEsperaConexionMs)) return false;
  // Nothing is read: the check only proves the connection opens. The read
  // time-out bounds a server that holds the close open.
  socket.disconnectFromHost();
  if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(kEsperaLecturaMs);
  return true;
}

}  // namespace

bool CheckInternet() {
  EscribirLogOperaciones(QStringLiteral("Se inició la verificación de internet"));
  bool conectado = false;
  try {
    conectado = ConectaConServidor();
  } catch (...) {
    conectado = false;
  }
  if (!conectado)
    EscribirLogExcepciones(QStringLiteral("No se cuenta con internet para realizar la operación"));
  EscribirLogOperaciones(QStringLiteral("Se terminó la verificación de internet"));
  return conectado;
}

}  // namespace zarvo
