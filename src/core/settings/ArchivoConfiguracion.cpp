#include "core/settings/ArchivoConfiguracion.h"

#include <QDir>
#include <QMutex>

#include "core/settings/ArchivoIni.h"
#include "platform/CarpetaPrograma.h"

namespace zarvo::configuracion {
namespace {
// Two threads of this program writing different keys must not lose each
// other's change between read and rename.
QMutex mutexArchivo;
}  // namespace

QString RutaArchivo() { return plataforma::RutaJuntoAlPrograma(QString::fromLatin1(kArchivo)); }

QString Leer(const char* clave) {
  QMutexLocker bloqueo(&mutexArchivo);
  return ArchivoIni(RutaArchivo()).Leer(QString::fromLatin1(kSeccion), QString::fromLatin1(clave));
}

void Escribir(const char* clave, const QString& valor) {
  QMutexLocker bloqueo(&mutexArchivo);
  ArchivoIni ini(RutaArchivo());
  ini.Escribir(QString::fromLatin1(kSeccion), QString::fromLatin1(clave), valor);
  QString error;
  if (!ini.Guardar(&error))
    throw ErrorConfiguracion(
        QStringLiteral("No se pudo escribir %1: %2").arg(RutaArchivo(), error).toStdString());
}

QString LeerRutaBD() { return Leer(kRutaBD); }

void EscribirRutaBD(const QString& carpeta) {
  QString valor = QDir::toNativeSeparators(carpeta.trimmed());
  if (!valor.endsWith(QDir::separator())) valor += QDir::separator();
  Escribir(kRutaBD, valor);
}

std::optional<int> LeerTerminal() {
  const QString valor = Leer(kTerminal);
  if (valor.isEmpty()) return std::nullopt;
  bool ok = false;
  const int numero = valor.trimmed().toInt(&ok);
  if (!ok)
    throw ErrorConfiguracion(QStringLiteral("'%1' is not a valid integer value").arg(valor).toStdString());
  return numero;
}

QString LeerWSDL() { return Leer(kWSDL); }
QString LeerWSDLEnvioCorreos() { return Leer(kWSDLEnvioCorreos); }

QString LeerURLManual() { return Leer(kURLManual); }

bool TimerBloqueoActivo() { return Leer(kTimerBloqueo) == QLatin1String("1"); }

void CambiaEstatusControl(int estatus) { Escribir(kControlBloqueo, QString::number(estatus)); }

void EscribirVentasPendientes(bool pendientes) {
  Escribir(kVentasPendientes, pendientes ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace zarvo::configuracion
