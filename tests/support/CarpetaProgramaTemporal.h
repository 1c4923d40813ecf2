#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zarvo::pruebas {

// A throw-away program folder: while it lives, the settings file, the logs
// and the local store are looked for here. Keys given are written into its
// own "Configuracion.ini".
class CarpetaProgramaTemporal {
 public:
  explicit CarpetaProgramaTemporal(const QMap<QString, QString>& claves = {});
  ~CarpetaProgramaTemporal();

  QString Ruta() const { return dir_.path(); }
  QString Archivo(const QString& nombre) const { return dir_.filePath(nombre); }
  QString RutaConfiguracion() const { return Archivo(QStringLiteral("Configuracion.ini")); }
  // Whole text of a file in the folder, empty when missing.
  QString Leer(const QString& nombre) const;
  void EscribirConfiguracion(const QMap<QString, QString>& claves) const;
  // The tickets printed to PDF into its "Tickets" folder.
  QStringList TicketsPdf() const;

 private:
  QTemporaryDir dir_;
};

}  // namespace zarvo::pruebas
