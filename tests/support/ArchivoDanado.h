#pragma once

#include <QFile>

namespace zarvo::pruebas {

// Overwrites 8 KiB in the middle of the file, as a failing disk or a bad
// copy would. False when the file is too small to keep its first pages.
inline bool DanarMitad(const QString& ruta) {
  QFile archivo(ruta);
  if (!archivo.open(QIODevice::ReadWrite) || archivo.size() < 64 * 1024) return false;
  archivo.seek(archivo.size() / 2);
  return archivo.write(QByteArray(8 * 1024, '\x5a')) == 8 * 1024;
}

}  // namespace zarvo::pruebas
