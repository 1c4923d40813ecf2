/*
 * Runs the store's health check and the reader of decimal masks against a real database file in a
 * temporary program folder. The fixture opens the store and creates its tables before a test body
 * starts; the bodies then break or fill it with plain SQL and call the function under test.
 * Failures are checked twice, in the returned value and in the exceptions log, which is read from
 * the same folder.
 */
#include <gtest/gtest.h>

#include "core/Logs.h"
#include "core/modules/LNUtilerias.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using zarvo::pruebas::CarpetaProgramaTemporal;

namespace {

class Utilerias : public ::testing::Test {
 protected:
  Utilerias() : conexion(bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("u.s3db")), "clave")) {
    CrearTablasBD(conexion);
  }

  // Declared before conexion because members are built in declaration order and the connection's
  // initializer already asks the folder for a path. Destruction runs the other way, so the
  // connection goes before its folder.
  CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
};

TEST_F(Utilerias, AGoodStoreIsHealthy) {
  const TRespuesta respuesta = VAlidarEstutsBD(conexion);
  EXPECT_EQ(respuesta.IdRespuesta, 0);
  EXPECT_EQ(respuesta.MensajeRespuesta, QStringLiteral("Éxito!"));
  EXPECT_EQ(respuesta.ValorRespuesta, QStringLiteral("True"));
}

TEST_F(Utilerias, AMissingTableOrProbedColumnIsUnhealthy) {
  struct Caso {
    const char* cambio;
    // Null marks a preparatory statement: it is executed, but the health check waits for the next
    // case.
    const char* mensaje;
  };
  // The cases share one store and depend on their order: the second drop clears the way for an
  // idsZonas that has a Nombre but no IdZona.
  const Caso casos[] = {
      {"DROP TABLE IdsArticulos", "no such table: IdsArticulos"},
      {"DROP TABLE idsZonas", nullptr},  // recreated below without the probed column
      {"CREATE TABLE idsZonas (ID INTEGER PRIMARY KEY, Nombre TEXT)", "no such column: IdZona"},
  };
  for (const Caso& caso : casos) {
    conexion.Ejecutar(caso.cambio);
    if (!caso.mensaje) continue;
    const TRespuesta respuesta = VAlidarEstutsBD(conexion);
    EXPECT_EQ(respuesta.IdRespuesta, -1);
    EXPECT_EQ(respuesta.MensajeRespuesta, kBaseInestable);
    EXPECT_EQ(respuesta.DetalleTecnico, QString::fromLatin1(caso.mensaje));
    EXPECT_EQ(respuesta.ValorRespuesta, QStringLiteral("False"));
    EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones))
                    .contains(QStringLiteral("Error al Validar Estatus BD. LNUtilerias.VAlidarEstutsBD: ") +
                              QString::fromLatin1(caso.mensaje)));
    // IdsArticulos back for the next case (the tables only: an index on the
    // changed idsZonas would not take).
    for (const TablaEsquema& tabla : TablasEsquema()) conexion.Ejecutar(tabla.Creacion);
  }
}

TEST_F(Utilerias, AnIntegrityFaultIsUnhealthyWithTheEnginesText) {
  conexion.Ejecutar("CREATE INDEX ixZonas ON idsZonas (Nombre)");
  conexion.Ejecutar("INSERT INTO idsZonas (Nombre) VALUES ('a'), ('b'), ('c')");
  // SQLite refuses an UPDATE on sqlite_master unless this is on. The index's entries stay stored
  // ascending (a, b, c) while its text now says descending, so looking up row 1 goes astray.
  conexion.Ejecutar("PRAGMA writable_schema = ON");
  conexion.Ejecutar(
      "UPDATE sqlite_master SET sql = 'CREATE INDEX ixZonas ON idsZonas (Nombre DESC)' WHERE name = "
      "'ixZonas'");
  conexion.Ejecutar("PRAGMA writable_schema = OFF");
  // The old connection still holds the ascending definition it parsed earlier; a new one reads the
  // edited text.
  conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("u.s3db")), "clave");

  const TRespuesta respuesta = VAlidarEstutsBD(conexion);
  EXPECT_EQ(respuesta.IdRespuesta, -1);
  EXPECT_EQ(respuesta.MensajeRespuesta, kBaseInestable);
  EXPECT_EQ(respuesta.DetalleTecnico, QStringLiteral("row 1 missing from index ixZonas"));
  EXPECT_EQ(respuesta.ValorRespuesta, QStringLiteral("False"));
}

TEST_F(Utilerias, TheMasksFollowTheCompanysDecimals) {
  conexion.Ejecutar(
      "INSERT INTO IdsEmpresa (IdEmpresa, NumeroDecimales) VALUES (1, 3), (2, 0), (3, NULL), (4, 'x')");
  struct Caso {
    int idEmpresa;
    const char* numero;
    const char* moneda;
    bool registra;
  };
  // Company 4 goes last because the log is not emptied between cases: its entry would make a later
  // case that expects no entry fail. NULL and the absent company 9 fall back to two decimals
  // without logging.
  const Caso casos[] = {
      {1, "#,##0.000", "$ #,##0.000", false}, {2, "#,##0.", "$ #,##0.", false},
      {3, "#,##0.00", "$ #,##0.00", false},   {9, "#,##0.00", "$ #,##0.00", false},
      {4, "#,##0.00", "$ #,##0.00", true},
  };
  for (const Caso& caso : casos) {
    const Mascaras mascaras = CargarFormatoDecimales(conexion, caso.idEmpresa);
    EXPECT_EQ(mascaras.FormatoNumero, QLatin1String(caso.numero)) << caso.idEmpresa;
    EXPECT_EQ(mascaras.FormatoMoneda, QLatin1String(caso.moneda)) << caso.idEmpresa;
    EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones))
                  .contains(QStringLiteral("Error al obtener Cantidad Decimales: ")),
              caso.registra)
        << caso.idEmpresa;
  }
}

}  // namespace
