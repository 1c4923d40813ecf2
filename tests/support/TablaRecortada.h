#pragma once

#include <QByteArray>
#include <QStringList>

#include "core/store/BaseDatos.h"
#include "core/store/Identificador.h"

namespace zarvo::pruebas {

// The table keeps only these columns, as a store whose table lost the others
// (renamed or dropped by another version): a reader of a lost column fails.
inline void DejarSoloColumnas(bd::Conexion& conexion, bd::Identificador tabla, bd::Identificador columnas) {
  conexion.Ejecutar(QByteArray("CREATE TABLE Recortada AS SELECT ") + columnas + " FROM " + tabla);
  conexion.Ejecutar(QByteArray("DROP TABLE ") + tabla);
  conexion.Ejecutar(QByteArray("ALTER TABLE Recortada RENAME TO ") + tabla);
}

// The table rebuilt without `columna`, its rows and the other columns'
// types and key kept: a store of a version before that column.
inline void QuitarColumna(bd::Conexion& conexion, const QByteArray& tabla, const QString& columna) {
  QStringList definiciones, columnas;
  bd::Sentencia info = conexion.Preparar("PRAGMA table_info(" + tabla + ")");
  while (info.Siguiente()) {
    if (info.Texto("name") == columna) continue;
    columnas << info.Texto("name");
    definiciones << info.Texto("name") + u' ' + info.Texto("type") +
                        (info.Entero("pk") ? QStringLiteral(" PRIMARY KEY") : QString());
  }
  const QByteArray lista = columnas.join(u',').toUtf8();
  conexion.Ejecutar("CREATE TABLE Anterior (" + definiciones.join(u',').toUtf8() + ")");
  conexion.Ejecutar("INSERT INTO Anterior SELECT " + lista + " FROM " + tabla);
  conexion.Ejecutar("DROP TABLE " + tabla);
  conexion.Ejecutar("ALTER TABLE Anterior RENAME TO " + tabla);
}

// A customer's currency or its rate made unreadable, the message the
// cashier gets, and the statement that makes it readable again.
struct MonedaIlegible {
  const char* romper;
  const char* mensaje;
  const char* reparar;
};
inline constexpr MonedaIlegible kMonedasIlegibles[] = {
    {"ALTER TABLE IdsMonedas RENAME TO MonedasFuera", "No se pudo leer la moneda: no such table: IdsMonedas",
     "ALTER TABLE MonedasFuera RENAME TO IdsMonedas"},
    {"ALTER TABLE IdsTiposCambio RENAME TO TiposFuera",
     "No se pudo leer el tipo de cambio: no such table: IdsTiposCambio",
     "ALTER TABLE TiposFuera RENAME TO IdsTiposCambio"},
};

}  // namespace zarvo::pruebas
