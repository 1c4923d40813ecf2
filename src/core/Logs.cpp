#include "core/Logs.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

#include "core/formats/Fechas.h"
#include "platform/ArchivoPrivado.h"
#include "platform/CarpetaPrograma.h"

namespace zarvo {
namespace {

QMutex mutexLogs;

void Escribir(const char* archivo, const QString& texto, int veces = 1) {
  if (veces < 1) return;
  // Fixed separators, whatever the locale, so the stamp can be read back.
  const QString linea =
      (DateTimeToTexto(QDateTime::currentDateTime()) + QLatin1Char('-') + texto + QStringLiteral("\r\n"))
          .repeated(veces);
  try {
    QMutexLocker bloqueo(&mutexLogs);
    const QString ruta = plataforma::RutaJuntoAlPrograma(QString::fromLatin1(archivo));
    // The logs name customers and amounts: no other user reads them.
    if (!plataforma::CrearSoloDueno(ruta)) return;
    QFile log(ruta);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    log.write(linea.toLocal8Bit());
  } catch (...) {
    // Logging never fails toward its caller.
  }
}

}  // namespace

void EscribirLogExcepciones(const QString& texto) { Escribir(kLogExcepciones, texto); }
void EscribirLogOperaciones(const QString& texto) { Escribir(kLogOperaciones, texto); }
void EscribirLogOperaciones(const QString& texto, int veces) { Escribir(kLogOperaciones, texto, veces); }

}  // namespace zarvo
