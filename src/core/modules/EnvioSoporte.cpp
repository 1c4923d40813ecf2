/*
 * Prepares what is mailed to support: a dated zip with either the log files or a copy of the local
 * store, and the message that carries it. For the store, an online backup is written beside the
 * original, zipped and deleted again. The zip stays on disk for the mailing step, and a separate
 * cleanup removes it by rebuilding the same dated name.
 */
#include "core/modules/EnvioSoporte.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "core/ArchivoZip.h"
#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "platform/CarpetaPrograma.h"

namespace zarvo {
namespace {

void BorrarConCompanieros(const QString& ruta) {
  for (const QString& archivo : bd::ConCompanieros(ruta)) QFile::remove(archivo);
}

[[noreturn]] void FallaRespaldo(sqlite3* db) {
  throw bd::ErrorBD(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db));
}

}  // namespace

QString RutaZipEnvio(TipoEnvio tipo, const QDate& fecha) {
  // Logs on 5 March 2024 give LOGS_05032024.zip, so a second run on the same day gets the same
  // path.
  const QString prefijo = tipo == TipoEnvio::Logs ? QStringLiteral("LOGS_") : QStringLiteral("BD_");
  return plataforma::RutaJuntoAlPrograma(prefijo + fecha.toString(QStringLiteral("ddMMyyyy")) +
                                         QStringLiteral(".zip"));
}

QString RutaCopiaBaseDatos(const QString& carpetaBaseDatos) {
  return QDir(carpetaBaseDatos).filePath(QLatin1String(kCopiaBaseDatos));
}

// The date must be the one the archive was prepared with, since a run that crosses midnight would
// otherwise look for another name.
void BorrarTemporalesEnvio(const QString& carpetaBaseDatos, const QDate& fecha) {
  QFile::remove(RutaZipEnvio(TipoEnvio::Logs, fecha));
  QFile::remove(RutaZipEnvio(TipoEnvio::BaseDatos, fecha));
  // An empty folder would make the copy's path relative to the working directory, so it is
  // skipped.
  if (!carpetaBaseDatos.isEmpty()) BorrarConCompanieros(RutaCopiaBaseDatos(carpetaBaseDatos));
}

QStringList LogsExistentes() {
  QStringList logs;
  for (const char* nombre : {kLogExcepciones, kLogOperaciones}) {
    const QString ruta = plataforma::RutaJuntoAlPrograma(QLatin1String(nombre));
    if (QFileInfo(ruta).isFile()) logs << ruta;
  }
  return logs;
}

void CopiarBaseDatosEnLinea(const QString& rutaOrigen, const QByteArray& clave, const QString& rutaCopia) {
  BorrarConCompanieros(rutaCopia);
  bd::Conexion origen = bd::Conexion::Abrir(rutaOrigen, clave);
  bd::Conexion copia = bd::Conexion::Abrir(rutaCopia, clave);
  sqlite3_backup* respaldo = sqlite3_backup_init(copia.Nativa(), "main", origen.Nativa(), "main");
  if (!respaldo) FallaRespaldo(copia.Nativa());
  // All pages in one step: one read transaction, so one consistent state.
  int rc = SQLITE_OK;
  do {
    // -1 asks for all remaining pages; a busy or locked store is retried after a pause, and any
    // other error ends the loop.
    rc = sqlite3_backup_step(respaldo, -1);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) QThread::msleep(50);
  } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
  // Finishing comes first: it releases the backup and leaves its error on the destination
  // connection, where the check below reads it.
  sqlite3_backup_finish(respaldo);
  if (rc != SQLITE_DONE) FallaRespaldo(copia.Nativa());
  // One self-contained file, without a write-ahead log beside it.
  copia.Ejecutar("PRAGMA journal_mode = DELETE");
  copia.Cerrar();
}

QString PrepararArchivoEnvio(TipoEnvio tipo, const QString& rutaBaseDatos, const QByteArray& clave,
                             const QDate& fecha) {
  const QString zip = RutaZipEnvio(tipo, fecha);
  if (tipo == TipoEnvio::Logs) {
    CrearArchivoZip(zip, LogsExistentes());
    return zip;
  }
  // The live store is only ever read by the engine; the archive is made
  // from the copy, which goes once it is in the archive.
  const QString copia = RutaCopiaBaseDatos(QFileInfo(rutaBaseDatos).absolutePath());
  // A failure in either the copy or the zip must not leave a copy of the store on disk.
  try {
    CopiarBaseDatosEnLinea(rutaBaseDatos, clave, copia);
    CrearArchivoZip(zip, {copia});
  } catch (...) {
    BorrarConCompanieros(copia);
    throw;
  }
  BorrarConCompanieros(copia);
  return zip;
}

MensajeCorreo MensajeSoporte(TipoEnvio tipo, const QString& remitente, const QString& destinatario,
                             const QString& rutaAdjunto, const QDate& fecha) {
  MensajeCorreo mensaje;
  mensaje.Remitente = remitente;
  mensaje.Destinatario = destinatario;
  mensaje.Asunto =
      tipo == TipoEnvio::Logs ? QStringLiteral("Logs de Operaciones y Excepciones") : QStringLiteral("BD");
  mensaje.Cuerpo = QStringLiteral("Fecha de envío: ") + fecha.toString(QStringLiteral("dd/MM/yyyy"));
  // Without a file at that path the message goes out with no attachment set.
  if (QFileInfo(rutaAdjunto).isFile()) mensaje.RutaAdjunto = rutaAdjunto;
  return mensaje;
}

}  // namespace zarvo
