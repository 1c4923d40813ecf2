#pragma once

// Mailing the terminal's logs or a copy of its local store to support: the
// archives, the copy of the store and the message. Blocking routines, for
// the mailing workers.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <stdexcept>

#include "core/CorreoSmtp.h"

namespace zarvo {

enum class TipoEnvio { BaseDatos = 0, Logs = 1 };  // the values of BanderaEnvioCorreo

inline constexpr const char* kCopiaBaseDatos = "ZarvoPOSDesconectado1.s3db";

// "LOGS_" or "BD_" + DDMMYYYY + ".zip", beside the program.
QString RutaZipEnvio(TipoEnvio tipo, const QDate& fecha);
QString RutaCopiaBaseDatos(const QString& carpetaBaseDatos);

// Removes the day's two archives and the copy of the store, when present.
void BorrarTemporalesEnvio(const QString& carpetaBaseDatos, const QDate& fecha);

// The logs that exist beside the program.
QStringList LogsExistentes();

// A copy of the store at rutaCopia under the same key, taken with the
// engine's online backup on connections of the calling thread: one
// consistent state of the store while other connections go on writing.
// A file already at rutaCopia is replaced. Throws bd::ErrorBD.
void CopiarBaseDatosEnLinea(const QString& rutaOrigen, const QByteArray& clave, const QString& rutaCopia);

// Builds the archive to mail and returns its path: the logs that exist, or
// an online copy of the store (taken at RutaCopiaBaseDatos and removed once
// archived). Throws ErrorArchivoZip or bd::ErrorBD.
QString PrepararArchivoEnvio(TipoEnvio tipo, const QString& rutaBaseDatos, const QByteArray& clave,
                             const QDate& fecha);

// The support message: subject by kind, the date in the body, the archive.
MensajeCorreo MensajeSoporte(TipoEnvio tipo, const QString& remitente, const QString& destinatario,
                             const QString& rutaAdjunto, const QDate& fecha);

// A sending attempt that did not end with the message accepted.
class ErrorCorreo : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zarvo
