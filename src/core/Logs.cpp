#include "core/Logs.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <map>
#include <string>

#include "core/formats/Fechas.h"
#include "platform/ArchivoPrivado.h"
#include "platform/CarpetaPrograma.h"

namespace zarvo {
namespace {

QMutex mutexLogs;

// A log stays open between its lines (a sale writes one per change); it is
// opened again when the program's folder moved or the file was deleted.
struct LogAbierto {
  QString ruta;
  QFile archivo;
};

QFile* Abierto(const char* nombre) {
  static std::map<std::string, LogAbierto> abiertos;
  LogAbierto& log = abiertos[nombre];
  const QString ruta = plataforma::RutaJuntoAlPrograma(QString::fromLatin1(nombre));
  if (log.archivo.isOpen() && log.ruta == ruta && plataforma::SigueEnlazado(log.archivo.handle()))
    return &log.archivo;
  log.archivo.close();
  log.ruta = ruta;
  // The logs name customers and amounts: no other user reads them.
  if (!plataforma::CrearSoloDueno(ruta)) return nullptr;
  log.archivo.setFileName(ruta);
  if (!log.archivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return nullptr;
  return &log.archivo;
}

void Escribir(const char* archivo, const QString& texto, int veces = 1) {
  if (veces < 1) return;
  // Fixed separators, whatever the locale, so the stamp can be read back.
  const QString linea =
      (DateTimeToTexto(QDateTime::currentDateTime()) + QLatin1Char('-') + texto + QStringLiteral("\r\n"))
          .repeated(veces);
  try {
    QMutexLocker bloqueo(&mutexLogs);
    QFile* log = Abierto(archivo);
    if (log && log->write(linea.toLocal8Bit()) < 0) log->close();
  } catch (...) {
    // Logging never fails toward its caller.
  }
}

}  // namespace

void EscribirLogExcepciones(const QString& texto) { Escribir(kLogExcepciones, texto); }
void EscribirLogOperaciones(const QString& texto) { Escribir(kLogOperaciones, texto); }
void EscribirLogOperaciones(const QString& texto, int veces) { Escribir(kLogOperaciones, texto, veces); }

}  // namespace zarvo
