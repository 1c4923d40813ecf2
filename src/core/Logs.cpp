#include "core/Logs.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

#include "core/formats/Fechas.h"
#include "platform/CarpetaPrograma.h"

namespace zarvo {
namespace {

QMutex mutexLogs;

void Escribir(const char* archivo, const QString& texto) {
  // Fixed separators, whatever the locale, so the stamp can be read back.
  const QString linea =
      DateTimeToTexto(QDateTime::currentDateTime()) + QLatin1Char('-') + texto + QStringLiteral("\r\n");
  try {
    QMutexLocker bloqueo(&mutexLogs);
    QFile log(plataforma::RutaJuntoAlPrograma(QString::fromLatin1(archivo)));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    log.write(linea.toLocal8Bit());
  } catch (...) {
    // Logging never fails toward its caller.
  }
}

}  // namespace

void EscribirLogExcepciones(const QString& texto) { Escribir(kLogExcepciones, texto); }
void EscribirLogOperaciones(const QString& texto) { Escribir(kLogOperaciones, texto); }

}  // namespace zarvo
