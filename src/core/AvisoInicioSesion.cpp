#include "core/AvisoInicioSesion.h"

#include <QFile>
#include <QSaveFile>

#include "core/Logs.h"
#include "platform/CarpetaPrograma.h"

namespace zarvo {
namespace {

QString Ruta() { return plataforma::RutaJuntoAlPrograma(QStringLiteral("AvisoInicioSesion.txt")); }

}  // namespace

QString LeerAvisoInicioSesion() {
  QFile archivo(Ruta());
  if (!archivo.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(archivo.readAll()).trimmed();
}

void GuardarAvisoInicioSesion(const QString& aviso) {
  if (aviso.isEmpty()) {
    if (QFile::exists(Ruta()) && !QFile::remove(Ruta()))
      EscribirLogExcepciones(QStringLiteral("No se pudo borrar el aviso de inicio de sesión: ") + Ruta());
    return;
  }
  QSaveFile archivo(Ruta());
  if (!archivo.open(QIODevice::WriteOnly) || archivo.write(aviso.toUtf8()) < 0 || !archivo.commit())
    EscribirLogExcepciones(QStringLiteral("No se pudo guardar el aviso de inicio de sesión: ") +
                           archivo.errorString());
}

}  // namespace zarvo
