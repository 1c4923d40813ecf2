#include "core/settings/ArchivoConfiguracion.h"

#include <QDir>
#include <QMutex>

#include "core/Logs.h"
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
  if (!ini.Guardar(&error)) {
    const QString texto = QStringLiteral("No se pudo guardar la configuración: ") + error;
    EscribirLogExcepciones(texto);
    throw ErrorConfiguracion(texto.toStdString());
  }
}

QString LeerRutaBD() {
  // The store's file name is joined to it as it stands: without the
  // separator the store would land beside the intended folder.
  QString valor = Leer(kRutaBD);
  if (!valor.isEmpty() && !valor.endsWith(u'/') && !valor.endsWith(u'\\')) valor += QDir::separator();
  return valor;
}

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
  if (!ok) {
    // Nothing depends on the number, so a bad value never stops the terminal.
    EscribirLogExcepciones(QStringLiteral("Valor de Terminal no numérico en la configuración, se ignora: ") +
                           valor);
    return std::nullopt;
  }
  return numero;
}

QString LeerWSDL() { return Leer(kWSDL); }
QString LeerWSDLEnvioCorreos() { return Leer(kWSDLEnvioCorreos); }

QString LeerURLManual() { return Leer(kURLManual); }

bool TimerBloqueoActivo() { return Leer(kTimerBloqueo) == QLatin1String("1"); }

void CambiaEstatusControl(int estatus) { Escribir(kControlBloqueo, QString::number(estatus)); }

bool ReiniciarControlBloqueo() {
  if (Leer(kControlBloqueo) != QLatin1String("1")) return false;
  EscribirLogOperaciones(
      QStringLiteral("ControlBloqueo estaba en 1 al iniciar (sincronización interrumpida); se regresa a 0"));
  CambiaEstatusControl(0);
  return true;
}

void EscribirVentasPendientes(bool pendientes) {
  Escribir(kVentasPendientes, pendientes ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace zarvo::configuracion
