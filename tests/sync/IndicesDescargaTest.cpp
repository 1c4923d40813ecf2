#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QMap>
#include <QStringList>

#include "TiendaPrueba.h"
#include "core/EsquemaEsperado.h"
#include "core/store/ActualizacionBD.h"
#include "core/store/EsquemaBD.h"
#include "sync/DescargaCompleta.h"

using namespace zarvo;
using zarvo::pruebas::TiendaPrueba;

namespace {

// A first login, then the last synchronisation moved back before every
// generated change, so that the manual synchronisation takes every product,
// tax and customer as modified.
void PrimerInicioYFechaAntigua(TiendaPrueba& t) {
  const ResultadoInicioSesion inicio = t.IniciarSesion();
  ASSERT_TRUE(inicio.Exitoso) << (t.pantalla.mensajes + t.pantallaLogin.mensajes).join(u'|').toStdString();
  ASSERT_FALSE(t.sesion.ErrorDescargaCatalogo);
  t.conexion.Ejecutar(
      "UPDATE IdsControl SET ValorFechaSincronizacion = '01/01/2020 00:00:00' "
      "WHERE Descripcion = 'UltimaFechaHoraSincronizacion'");
}

void Incremental(TiendaPrueba& t) {
  const sync::ResultadoDescarga r =
      sync::ActualizaBaseCompleta(t.conexion, t.Parametros(), t.pantalla, false);
  ASSERT_TRUE(r.Exito) << r.Mensaje.toStdString();
}

// How many times each statement (its text as prepared) started.
int ContarInicio(unsigned tipo, void* contexto, void* sentencia, void*) {
  if (tipo == SQLITE_TRACE_STMT)
    ++(*static_cast<QMap<QString, int>*>(
        contexto))[QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(sentencia)))];
  return 0;
}

QStringList Plan(bd::Conexion& conexion, const QString& sql) {
  QStringList pasos;
  bd::Sentencia plan = conexion.Preparar((QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8());
  while (plan.Siguiente()) pasos << plan.Texto("detail");
  return pasos;
}

TEST(IndicesDescarga, EveryPerRowStatementOfTheIncrementalModeFindsItsRowsByAnIndexOrThePrimaryKey) {
  TiendaPrueba t(3000);
  PrimerInicioYFechaAntigua(t);
  ASSERT_GT(t.Contar(QStringLiteral("idsProductosImpuestos")), 3000);

  QMap<QString, int> inicios;
  sqlite3_trace_v2(t.conexion.Nativa(), SQLITE_TRACE_STMT, ContarInicio, &inicios);
  Incremental(t);
  sqlite3_trace_v2(t.conexion.Nativa(), 0, nullptr, nullptr);

  QStringList revisadas;
  for (auto it = inicios.cbegin(); it != inicios.cend(); ++it) {
    // One that started once (once a run, or once for the one company) is
    // not a per-row statement.
    if (it.value() < 2 || !it.key().contains(QLatin1String(" WHERE "), Qt::CaseInsensitive)) continue;
    revisadas << it.key();
    const QStringList pasos = Plan(t.conexion, it.key());
    ASSERT_FALSE(pasos.isEmpty()) << it.key().toStdString();
    for (const QString& paso : pasos)
      EXPECT_TRUE(paso.startsWith(QLatin1String("SEARCH")) &&
                  (paso.contains(QLatin1String("USING INDEX")) ||
                   paso.contains(QLatin1String("USING COVERING INDEX")) ||
                   paso.contains(QLatin1String("USING INTEGER PRIMARY KEY"))))
          << it.key().toStdString() << " (run " << it.value() << " times): " << paso.toStdString();
  }
  // The per-row work of the big catalogues is among what was checked.
  for (const char* tabla : {"IdsArticulos", "idsProductosImpuestos", "IdsClientes", "IdsProductosCapas",
                            "IdsProductosCaracteristicas", "IdsPromociones", "IdsPromocionesAplica"})
    EXPECT_FALSE(revisadas.filter(QLatin1String(tabla), Qt::CaseSensitive).isEmpty()) << tabla;
}

// Every row of every table but the control rows (which hold the run's
// time), in storage order.
QStringList Filas(bd::Conexion& conexion) {
  QStringList filas;
  for (const TablaEsquema& tabla : TablasEsquema()) {
    if (tabla.Nombre == bd::Identificador("IdsControl")) continue;
    bd::Sentencia todas = conexion.Preparar(QByteArray("SELECT * FROM ") + tabla.Nombre + " ORDER BY rowid");
    while (todas.Siguiente()) {
      QString fila = tabla.Nombre.Cadena();
      for (int i = 0; i < todas.Columnas(); ++i)
        fila += QLatin1Char('|') + (todas.EsNuloEn(i) ? QStringLiteral("NULL") : todas.TextoEn(i));
      filas << fila;
    }
  }
  return filas;
}

TEST(IndicesDescarga, AnUpgradedStoreWithRowsGetsTheIndexesAndTheIncrementalModeStoresTheSameAsWithout) {
  // A store as an earlier version left it: the rows of a first login and no
  // index; and a copy of it that is upgraded before the manual
  // synchronisation.
  TiendaPrueba t;
  PrimerInicioYFechaAntigua(t);
  for (const IndiceEsquema& indice : IndicesEsquema())
    t.conexion.Ejecutar(QByteArray("DROP INDEX ") + indice.Nombre);
  ASSERT_EQ(pruebas::IndicesDe(t.conexion), QStringList());
  t.conexion.Ejecutar("PRAGMA wal_checkpoint(TRUNCATE)");
  const QString copia = t.carpeta.Archivo(QStringLiteral("actualizada.s3db"));
  ASSERT_TRUE(QFile::copy(t.carpeta.Archivo(QStringLiteral("ZarvoPOSDesconectado.s3db")), copia));
  bd::Conexion actualizada = bd::Conexion::Abrir(copia, "clave de prueba");

  const QStringList antes = Filas(actualizada);
  ActualizarEstructuraBD(actualizada);
  EXPECT_EQ(pruebas::IndicesDe(actualizada), pruebas::IndicesEsperados());
  EXPECT_EQ(Filas(actualizada), antes);

  // A withdrawn tax and a customer who may no longer buy, besides every
  // row taken as modified.
  t.CambiarFilas(QStringLiteral("productos_impuestos"), QStringLiteral("IdProductoImpuesto"),
                 QStringLiteral("10002"), {{QStringLiteral("Baja"), QStringLiteral("true")}});
  t.CambiarFilas(QStringLiteral("clientes"), QStringLiteral("IdCliente"), QStringLiteral("1001"),
                 {{QStringLiteral("IdEstatusCliente"), QStringLiteral("3")}});
  t.ReiniciarBackoffice();
  pruebas::PantallaGrabadora sinIndices, conIndices;
  ASSERT_TRUE(sync::ActualizaBaseCompleta(t.conexion, t.Parametros(), sinIndices, false).Exito);
  ASSERT_TRUE(sync::ActualizaBaseCompleta(actualizada, t.Parametros(), conIndices, false).Exito);

  const QStringList esperadas = Filas(t.conexion);
  EXPECT_GT(esperadas.size(), 1000);
  EXPECT_NE(esperadas, antes);  // the run did change rows
  EXPECT_EQ(Filas(actualizada), esperadas);
  EXPECT_EQ(conIndices.ultimaCuenta, sinIndices.ultimaCuenta);
  EXPECT_EQ(conIndices.titulos, sinIndices.titulos);
  EXPECT_EQ(conIndices.mensajes, sinIndices.mensajes);
}

}  // namespace
