/*
 * Points the process at a temporary program folder and sets it back to empty on destruction. Two
 * such objects must not overlap, since the first to go would unset the folder for the other.
 */
#include "support/CarpetaProgramaTemporal.h"

#include <QDir>
#include <QFile>

#include "platform/CarpetaPrograma.h"

namespace zarvo::pruebas {

CarpetaProgramaTemporal::CarpetaProgramaTemporal(const QMap<QString, QString>& claves) {
  plataforma::EstablecerCarpetaPrograma(dir_.path());
  if (!claves.isEmpty()) EscribirConfiguracion(claves);
}

CarpetaProgramaTemporal::~CarpetaProgramaTemporal() { plataforma::EstablecerCarpetaPrograma({}); }

QString CarpetaProgramaTemporal::Leer(const QString& nombre) const {
  QFile archivo(Archivo(nombre));
  if (!archivo.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(archivo.readAll());
}

QStringList CarpetaProgramaTemporal::TicketsPdf() const {
  return QDir(Archivo(QStringLiteral("Tickets"))).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

void CarpetaProgramaTemporal::EscribirConfiguracion(const QMap<QString, QString>& claves) const {
  QFile archivo(RutaConfiguracion());
  // Truncation makes each call replace the whole file: keys from an earlier call are lost unless
  // they are passed again.
  archivo.open(QIODevice::WriteOnly | QIODevice::Truncate);
  QByteArray texto = "[Configuracion]\r\n";
  for (auto it = claves.begin(); it != claves.end(); ++it)
    texto += (it.key() + QLatin1Char('=') + it.value()).toUtf8() + "\r\n";
  archivo.write(texto);
}

}  // namespace zarvo::pruebas
