/*
 * Checks whether the back office can be reached and words the notice when it cannot. The base
 * address is read from the settings on each call, so a change there counts at the next check.
 * DireccionUtil decides for both the connection test and the notice, which therefore agree on what
 * a usable address is.
 */
#include "core/modules/Conectividad.h"

#include <QTcpSocket>
#include <QUrl>

#include "core/Logs.h"
#include "core/settings/ArchivoConfiguracion.h"

namespace zarvo {
namespace {

inline constexpr int kEsperaConexionMs = 2000;
inline constexpr int kEsperaLecturaMs = 2000;

// Each service's address is this one followed by the service's name.
bool DireccionUtil(const QUrl& url) {
  const QString esquema = url.scheme().toLower();
  return url.isValid() && (esquema == QLatin1String("http") || esquema == QLatin1String("https")) &&
         !url.host().isEmpty();
}

// Blocks the calling thread: up to two seconds to connect and up to two more to close.
bool ConectaConServidor() {
  const QUrl url(configuracion::LeerWSDL(), QUrl::StrictMode);
  if (!DireccionUtil(url)) return false;
  const int puertoPredeterminado =
      url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
  QTcpSocket socket;
  socket.connectToHost(url.host(), static_cast<quint16>(url.port(puertoPredeterminado)));
  if (!socket.waitForConnected(kEsperaConexionMs)) return false;
  // Nothing is read: the check only proves the connection opens. The read
  // time-out bounds a server that holds the close open.
  socket.disconnectFromHost();
  // The close may already have finished, and waiting on an unconnected socket is an error in Qt,
  // so the state is tested first. The result of the wait is ignored because the connection has
  // already been proved.
  if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(kEsperaLecturaMs);
  return true;
}

}  // namespace

QString MotivoDireccionServicios() {
  const QString direccion = configuracion::LeerWSDL();
  if (direccion.isEmpty())
    return QStringLiteral(
        "No está configurada la dirección del servicio web (clave WSDL en Configuracion.ini).");
  if (DireccionUtil(QUrl(direccion, QUrl::StrictMode))) return {};
  // A long value (a file pasted in) is named by its start.
  constexpr qsizetype kMaximo = 80;
  const QString nombrada = direccion.size() <= kMaximo ? direccion : direccion.left(kMaximo) + u'…';
  return QStringLiteral(
             "La dirección del servicio web en Configuracion.ini (clave WSDL) no es válida: \"%1\". Debe "
             "empezar con http:// o https:// seguido del nombre o la dirección del servidor.")
      .arg(nombrada);
}

QString AvisoSinConexion(const QString& sinConexion) {
  const QString motivo = MotivoDireccionServicios();
  return motivo.isEmpty() ? sinConexion : motivo;
}

bool CheckInternet() {
  EscribirLogOperaciones(QStringLiteral("Se inició la verificación de internet"));
  bool conectado = false;
  // An exception while reading the address or connecting counts as no connection, so the closing
  // log entry is still written and the caller gets false.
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
