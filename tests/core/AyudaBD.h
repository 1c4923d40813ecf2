#pragma once

// Small readers shared by the store's tests.

#include <QByteArrayView>
#include <QFile>

#include "core/store/BaseDatos.h"

namespace zarvo::pruebas {

inline QByteArray Bytes(const QString& ruta) {
  QFile archivo(ruta);
  archivo.open(QIODevice::ReadOnly);
  return archivo.readAll();
}

// The column "n" of the query's first row.
inline int Contar(bd::Conexion& conexion, QByteArrayView sql) {
  bd::Sentencia consulta = conexion.Preparar(sql);
  consulta.Siguiente();
  return consulta.Entero("n");
}

// Changes with every change of the schema.
inline int VersionEsquema(bd::Conexion& conexion) {
  bd::Sentencia consulta = conexion.Preparar("PRAGMA schema_version");
  consulta.Siguiente();
  return consulta.Entero("schema_version");
}

}  // namespace zarvo::pruebas
