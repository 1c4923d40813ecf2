/*
 * Tests ActualizarEstructuraBD, which brings the database of an earlier version up to the current
 * schema without losing data. The old stores are not kept as files: CrearTiendaAnterior derives
 * them from the expected current schema by leaving out the columns in kColumnasAgregadas from a
 * given position on. A test then fills the store, runs the upgrade and compares columns, indexes,
 * triggers and rows, and reads the exception log, since a failed step is logged there and does not
 * stop the rest. The parameterised suite repeats this for each position in the list. The order of
 * that list is therefore part of the test: a column placed out of turn would describe a store that
 * no version left.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <iterator>
#include <string>

#include "AyudaBD.h"
#include "EsquemaEsperado.h"
#include "core/Logs.h"
#include "core/store/ActualizacionBD.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using zarvo::pruebas::CarpetaProgramaTemporal;
using zarvo::pruebas::VersionEsquema;

namespace {

// The store as the first version left it: ten tables that did not exist
// yet, and none of the columns added since.
const QSet<QString> kTablasNuevas = {
    "IdsEmpresasExtras",    "IdsConversionesUnidadesMedida", "IdsUnidadesMedida",
    "IdsDetallesCorteCaja", "IdsImpuestosDetalles",          "IdsMonedas",
    "IdsTiposCambio",       "IdsExistenciaProducto",         "IdsExistenciaCaracteristicas",
    "IdsExistenciaCapas"};

// A column a later version added. Where Anterior is set, it took the place
// of the column of that name, which a store older than it still has.
struct ColumnaAgregada {
  // The same table may be spelled in two ways across the list, as in IdsMovtosVentas and
  // idsMovtosVentas, so these names have to be compared without regard to case.
  const char* Tabla;
  const char* Columna;
  const char* Tipo;
  // For example, PrecioUnitario names Precio here: an older store is built with Precio, and after
  // the upgrade both must hold the same value.
  const char* Anterior = nullptr;
};

// In the order the versions added them, each once: the store of any earlier
// version is the current schema without the columns from some point on.
const ColumnaAgregada kColumnasAgregadas[] = {
    {"IdsPedidos", "Referencia", "TEXT"},
    {"IdsPedidosDetalle", "Baja", "INTEGER"},
    {"IdsConfiguracion", "UltimoLogin", "INTEGER"},
    {"idsInformacionVendedor", "ParaVentaAgil", "INTEGER"},
    {"idsInformacionVendedor", "EditableTipoPago", "INTEGER"},
    {"idsInformacionVendedor", "AsociarModalidadPago", "INTEGER"},
    {"IdsPaquetes", "IdEmpresa", "INTEGER"},
    {"IdsPaquetes", "AplicaTodosClientes", "TEXT"},
    {"IdsSkims", "ClaveMoneda", "TEXT"},
    {"IdsSkims", "ValorTipoCambio", "REAL"},
    {"IdsConfiguracionTicket", "DesglosarImpuestos", "INTEGER"},
    {"IdsConfiguracionTicket", "NombreEmpresa", "INTEGER"},
    {"IdsConfiguracionTicket", "NumeroDecimalesImportes", "INTEGER"},
    {"IdsConfiguracionTicket", "NumeroDecimalesUnidades", "INTEGER"},
    {"IdsConfiguracionTicket", "NumeroArticulos", "INTEGER"},
    {"IdsConfiguracionTicket", "MovimientosNegativosVenta", "INTEGER"},
    {"IdsConfiguracionTicket", "TipoCambio", "INTEGER"},
    {"idsInformacionVendedor", "SerieVentaCredito", "TEXT"},
    {"idsInformacionVendedor", "FolioVentaCredito", "TEXT"},
    {"idsInformacionVendedor", "SerieFactura", "TEXT"},
    {"idsInformacionVendedor", "FolioFactura", "TEXT"},
    {"idsInformacionVendedor", "SerieFacturaCredito", "TEXT"},
    {"idsInformacionVendedor", "FolioFacturaCredito", "TEXT"},
    {"IdsEmpresa", "FacturacionGlobal", "Integer"},
    {"IdsConfiguracionTicket", "PorcDescuentoDetalle", "INTEGER"},
    {"IdsConfiguracionTicket", "DesglosarDescuentos", "INTEGER"},
    {"IdsConfiguracion", "SincVentaAuto", "TEXT"},
    {"IdsTurnos", "FechaCierre", "TEXT"},
    {"IdsTurnos", "IdCorteCajaServidor", "INTEGER"},
    {"IdsTurnos", "IdCaja", "INTEGER"},
    {"IdsTiposCambio", "IdTipoCambioWeb", "INTEGER"},
    {"IdsConfiguracion", "UrlBascula", "TEXT"},
    {"idsInformacionVendedor", "UrlBascula", "TEXT"},
    {"IdsPedidosDetalle", "PrecioUnitario", "REAL", "Precio"},
    {"IdsPedidosDetalle", "Total", "REAL", "Cambios"},
    {"IdsPedidosDetalle", "SubTotal", "REAL", "Inicial"},
    {"IdsPedidosDetalle", "PrecioUnitarioOriginal", "REAL"},
    {"IdsPedidosDetalle", "ClaveUnidad", "TEXT"},
    {"IdsPedidosDetalle", "CantidadBase", "REAL"},
    {"IdsPedidosDetalle", "ClaveUnidadBase", "TEXT"},
    {"IdsDetallePaquete", "ClaveUnidad", "TEXT"},
    {"IdsDetallePaquete", "CantidadBase", "REAL"},
    {"IdsDetallePaquete", "ClaveUnidadBase", "TEXT"},
    {"IdsDetallePaquete", "ImpuestosRetenidos", "REAL"},
    {"IdsArticulos", "UsaUnidades", "INTEGER"},
    {"IdsArticulos", "ClaveUnidadVenta", "TEXT"},
    {"IdsArticulos", "ClaveUnidadCompra", "TEXT"},
    {"IdsCortesEncabezado", "Cambio", "REAL"},
    {"IdsCortesEncabezado", "Depositos", "REAL"},
    {"IdsCortesEncabezado", "Retiros", "REAL"},
    {"IdsCortesEncabezado", "Faltante", "REAL"},
    {"IdsMovtosVentas", "MonedaExtranjera", "TEXT"},
    {"IdsCortesEncabezado", "IdCaja", "INTEGER"},
    {"IdsEmpresa", "NumeroDecimales", "INTEGER"},
    {"IdsPromociones", "IdEmpresa", "INTEGER"},
    {"IdsConfiguracionTicket", "IdTicketServidor", "INTEGER"},
    {"IdsPedidos", "ClaveMoneda", "TEXT"},
    {"idsFormasPagoPorCaja", "ClaveSAT", "TEXT"},
    {"IdsPedidos", "ValorTipoCambio", "REAL"},
    {"IdsPedidos", "ClaveMonedaBase", "TEXT"},
    {"idsMovtosVentas", "ValorTipoCambio", "REAL"},
    {"IdsEmpresa", "IdMoneda", "INTEGER"},
    {"IdsPedidosDetalle", "IdProdCapa", "INTEGER"},
    {"IdsPedidosDetalle", "IdProdCaracteristica", "INTEGER"},
    {"idsProductosImpuestos", "Desglosar", "TEXT"},
    {"idsProductosImpuestos", "AplicarEn", "TEXT"},
    {"idsProductosImpuestos", "Orden", "INTEGER"},
    {"IdsClientes", "DesglosarImpuestos", "TEXT"},
    {"IdsClientes", "IdMoneda", "INTEGER"},
    {"IdsArticulos", "DesglosarImpuestos", "TEXT"},
    {"IdsArticulos", "CantidadFiscal", "REAL"},
    {"IdsPedidos", "UUIDPedido", "TEXT"},
    {"IdsEmpresa", "ModoCredito", "INTEGER"},
    {"IdsPedidos", "EnvioEnCurso", "INTEGER"},
    {"IdsCortesEncabezado", "IdCorteServidor", "INTEGER"},
    {"IdsPedidosDetalle", "EnvioEnCurso", "INTEGER"},
    {"idsMovtosVentas", "EnvioEnCurso", "INTEGER"},
    {"IdsCortesEncabezado", "EnvioEnCurso", "INTEGER"},
    {"IdsCortePagosCompras", "FormasEnviadas", "TEXT"},
    {"IdsCortePagosCompras", "DetalleEnviado", "INTEGER"},
    {"IdsCortePagosCompras", "FormasEnCurso", "TEXT"},
    {"IdsCortePagosCompras", "DetalleEnCurso", "INTEGER"},
    {"IdsTurnos", "EnvioEnCurso", "INTEGER"},
    {"IdsSkims", "EnvioEnCurso", "INTEGER"},
    {"IdsPedidos", "EstadoPosteo", "INTEGER"},
    {"IdsDevoluciones", "IdDevolucion", "INTEGER"},
    {"IdsDevoluciones", "IdCorteCajaDevolucion", "INTEGER"},
    {"IdsPedidos", "PosteoEnCursoDesde", "TEXT"},
    {"IdsCortesEncabezado", "EnvioEnCursoDesde", "TEXT"},
    {"IdsCortePagosCompras", "EnvioEnCursoDesde", "TEXT"},
    {"IdsTurnos", "EnvioEnCursoDesde", "TEXT"},
    {"IdsSkims", "EnvioEnCursoDesde", "TEXT"},
    {"IdsPedidosDetalle", "PrecioTecleado", "INTEGER"},
    {"IdsPedidosDetalle", "MarcaPromocion", "INTEGER"},
    {"IdsCortesEncabezado", "RechazoServidor", "TEXT"},
    {"IdsTurnos", "RechazoServidor", "TEXT"},
    {"IdsCortesEncabezado", "IdTecleado", "INTEGER"},
    {"IdsTurnos", "IdTecleado", "INTEGER"},
    {"IdsCortesEncabezado", "IdRechazado", "INTEGER"},
    {"IdsTurnos", "IdRechazado", "INTEGER"},
    {"IdsPedidos", "RespuestaPerdidaDesde", "TEXT"},
    {"IdsPedidos", "LecturasFallidas", "INTEGER"},
    {"IdsPedidos", "MotivoPorConfirmar", "TEXT"},
    {"IdsPedidosDetalle", "ImpuestosGuardados", "INTEGER"},
    {"IdsDetallesCorteCaja", "AvisoCancelacion", "TEXT"},
    {"IdsDetallesCorteCaja", "AvisoRevisado", "INTEGER"},
    {"idsMovtosVentas", "IdCorteCaja", "INTEGER"},
    {"IdsPedidos", "OtraVentaBackoffice", "INTEGER"},
    {"IdsCortesEncabezado", "EncabezadoEnviado", "TEXT"},
    {"IdsCortePagosCompras", "FormasEnCursoEnviadas", "TEXT"},
    {"IdsTurnos", "TurnoEnviado", "TEXT"},
    {"IdsSkims", "SkimEnviado", "TEXT"},
    {"IdsTurnos", "IdCorteAjeno", "INTEGER"},
    {"IdsPedidos", "EnVentaAgil", "INTEGER"},
};
// Sets the number of parameterised runs as well as the end of the loops, so a new entry in the
// list gets its own test without further changes.
constexpr int kNumeroAgregadas = static_cast<int>(std::size(kColumnasAgregadas));

// "Col:TYPE pk ai notnull" back into a column definition.
QString Definicion(const QString& descrita) {
  const QString nombre = descrita.section(QLatin1Char(':'), 0, 0);
  // For example, "ID:INTEGER pk ai" leaves the parts INTEGER, pk and ai, and ends as "ID INTEGER
  // PRIMARY KEY AUTOINCREMENT".
  QStringList partes = descrita.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QString definicion = nombre;
  // SQLite lets a column have no type, and then the first word is already a flag. It must stay in
  // the list for the checks below, not be written out as a type.
  if (!partes.isEmpty() && !QStringList{"pk", "ai", "notnull"}.contains(partes.first()))
    definicion += QLatin1Char(' ') + partes.takeFirst();
  // The clauses are added in a fixed order whatever the order of the flags, because SQLite accepts
  // AUTOINCREMENT only right after PRIMARY KEY.
  if (partes.contains(QLatin1String("pk"))) definicion += QStringLiteral(" PRIMARY KEY");
  if (partes.contains(QLatin1String("ai"))) definicion += QStringLiteral(" AUTOINCREMENT");
  if (partes.contains(QLatin1String("notnull"))) definicion += QStringLiteral(" NOT NULL");
  return definicion;
}

// Maps each column's name in lower case to its whole description in the original spelling. SQLite
// ignores case in names, so lookups must do the same; the description keeps its case for exact
// comparison.
QMap<QString, QString> ColumnasPorNombre(bd::Conexion& conexion, const QString& tabla) {
  QMap<QString, QString> columnas;
  for (const QString& c :
       pruebas::ColumnasDe(conexion, tabla).split(QStringLiteral(", "), Qt::SkipEmptyParts))
    columnas.insert(c.section(QLatin1Char(':'), 0, 0).toLower(), c);
  return columnas;
}

// The added column `columna` of `tabla` when it is one of those added from
// `desde` on.
const ColumnaAgregada* AgregadaDesde(const QString& tabla, const QString& columna, int desde) {
  // With `desde` 1, IdsPedidos.Referencia at position 0 is not found, as that store already has
  // it, while IdsPedidosDetalle.Baja at position 1 is. The pointer leads into the constant list,
  // so it needs no freeing.
  for (int i = desde; i < kNumeroAgregadas; ++i)
    if (tabla.compare(QLatin1String(kColumnasAgregadas[i].Tabla), Qt::CaseInsensitive) == 0 &&
        columna.compare(QLatin1String(kColumnasAgregadas[i].Columna), Qt::CaseInsensitive) == 0)
      return &kColumnasAgregadas[i];
  return nullptr;
}

// Holds one encrypted or plain database file per test in a temporary program folder, plus the
// helpers that build an old store, fill it and check the result. The connection is open from
// construction, but the file has no tables until a test creates them.
class Actualizacion : public ::testing::Test {
 protected:
  Actualizacion() : conexion(bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("vieja.s3db")), "clave")) {}

  // The store the version before kColumnasAgregadas[desde] left: without
  // that column and those added after it. From 0, the first version's,
  // without the tables added since either.
  void CrearTiendaAnterior(int desde = 0) {
    // Counts the columns that were left out or given their old name, to be checked against the
    // list at the end.
    int sinAgregar = 0;
    bd::Transaccion transaccion(conexion);
    for (const auto& tabla : pruebas::kEsquemaEsperado) {
      const QString nombre = QString::fromLatin1(tabla.Nombre);
      QStringList definiciones, nombres;
      for (const QString& c : QString::fromLatin1(tabla.Columnas).split(QStringLiteral(", "))) {
        QString definicion = Definicion(c);
        const QString columna = definicion.section(QLatin1Char(' '), 0, 0);
        if (const ColumnaAgregada* agregada = AgregadaDesde(nombre, columna, desde)) {
          // Counted ahead of the `continue`, so that dropped and renamed columns are both
          // included.
          ++sinAgregar;
          // A column that replaced nothing is simply missing from the old store.
          if (!agregada->Anterior) continue;
          // Only the name at the front changes, so "PrecioUnitario REAL" becomes "Precio REAL"
          // with type and constraints untouched.
          definicion.replace(0, columna.size(), QLatin1String(agregada->Anterior));
        }
        definiciones << definicion;
        nombres << definicion.section(QLatin1Char(' '), 0, 0);
      }
      // This check has to follow the loop over the columns. Some listed columns, such as
      // IdsTiposCambio.IdTipoCambioWeb, belong to tables the first version lacked, and skipping
      // those tables earlier would leave the count short. From position 1 on, these tables are
      // created too.
      if (desde == 0 && kTablasNuevas.contains(nombre)) continue;
      conexion.Ejecutar(QStringLiteral("CREATE TABLE %1 (%2)")
                            .arg(nombre, definiciones.join(QStringLiteral(", ")))
                            .toUtf8());
      // Keeps the names as created, old ones included, so a test can insert into these columns and
      // read the same ones after the upgrade.
      columnasAnteriores[nombre] = nombres;
    }
    transaccion.Confirmar();
    // A name the schema does not have would leave its column in place.
    EXPECT_EQ(sinAgregar, kNumeroAgregadas - desde) << "an added column is not in the current schema";
  }

  // A sale with a line under the first version's column names, and its settings.
  void AgregarVentaAnterior() {
    conexion.Ejecutar("INSERT INTO IdsPedidos (ID, NumeroOrden, ImporteTotal) VALUES (4, 'A-4', 99.5)");
    // Precio, Cambios and Inicial exist only in a store older than their replacements, so this
    // works after CrearTiendaAnterior() from 0 but not on a current store.
    conexion.Ejecutar(
        "INSERT INTO IdsPedidosDetalle (ID, IDPEd, Cantidad, Precio, Cambios, Inicial) VALUES (9, 4, 2, "
        "10.5, 21, 21)");
    conexion.Ejecutar("INSERT INTO IdsConfiguracion (ID, Usuario, Licencia) VALUES (1, 'ana', 'cuenta')");
  }

  // The table's row, its columns `columnas` as text.
  QStringList Fila(const QString& tabla, const QStringList& columnas) {
    // There is no WHERE or ORDER BY, so the answer is well defined only for a table with a single
    // row. The names go into the SELECT as they are, which lets a caller pass the literal NULL in
    // place of a column.
    bd::Sentencia fila = conexion.Preparar(
        QStringLiteral("SELECT %1 FROM %2").arg(columnas.join(QStringLiteral(", ")), tabla).toUtf8());
    QStringList valores;
    // A table without rows gives an empty list, not a list of "NULL" texts.
    if (!fila.Siguiente()) return valores;
    for (int i = 0; i < fila.Columnas(); ++i)
      valores << (fila.EsNuloEn(i) ? QStringLiteral("NULL") : fila.TextoEn(i));
    return valores;
  }

  // Every column of the current schema is there, with its type.
  void RevisarEsquemaActual() {
    // Checks in one direction only: a missing column reads as empty text and fails, but a column
    // the schema does not list passes. Replaced columns such as Precio stay in upgraded tables, so
    // a strict comparison would fail on them.
    for (const auto& tabla : pruebas::kEsquemaEsperado) {
      const QMap<QString, QString> actuales = ColumnasPorNombre(conexion, QString::fromLatin1(tabla.Nombre));
      for (const QString& esperada : QString::fromLatin1(tabla.Columnas).split(QStringLiteral(", ")))
        EXPECT_EQ(actuales.value(esperada.section(QLatin1Char(':'), 0, 0).toLower()), esperada)
            << tabla.Nombre;
    }
  }

  // Must stay ahead of `conexion`, whose initialiser asks it for the file's path. Members are
  // destroyed in reverse, so the connection also goes before the folder.
  CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  QMap<QString, QStringList> columnasAnteriores;  // by table, as the earlier version had them
};

// Follows one sale from the first version's store through the upgrade, then runs the upgrade again
// to show that it can be repeated at no cost to the data.
TEST_F(Actualizacion, AnOldStoreReachesTheCurrentSchemaWithItsData) {
  CrearTiendaAnterior();
  AgregarVentaAnterior();
  ActualizarEstructuraBD(conexion);
  // Failed steps are logged instead of thrown, so an empty log is what shows that each step went
  // through.
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones)), QString());

  RevisarEsquemaActual();
  // Compares the whole set of indexes, so one missing or one too many both fail.
  EXPECT_EQ(pruebas::IndicesDe(conexion), pruebas::IndicesEsperados());
  // The in-flight marks' stamps and the rates' keys are kept by triggers on
  // the upgraded tables.
  bd::Sentencia disparadores = conexion.Preparar(
      "SELECT group_concat(tbl_name, ' ') FROM (SELECT tbl_name FROM sqlite_master WHERE type = 'trigger' "
      "ORDER BY tbl_name)");
  ASSERT_TRUE(disparadores.Siguiente());
  // IdsTiposCambio appears twice because it has two triggers. The inner query sorts the names
  // first, which keeps this text in a steady order.
  EXPECT_EQ(disparadores.TextoEn(0),
            QStringLiteral("IdsCortePagosCompras IdsCortesEncabezado IdsPedidos IdsSkims IdsTiposCambio "
                           "IdsTiposCambio IdsTurnos"));

  // Reading Precio here also shows that the old column is still in the table after its value was
  // copied: the query would fail without it.
  bd::Sentencia linea = conexion.Preparar(
      "SELECT Cantidad, PrecioUnitario, Total, SubTotal, Precio, ImpuestosGuardados FROM IdsPedidosDetalle "
      "WHERE ID = 9");
  ASSERT_TRUE(linea.Siguiente());
  // An older line never passes for one stored with its taxes: a refund would credit it none.
  EXPECT_TRUE(linea.EsNulo("ImpuestosGuardados"));
  // The three values come from the columns that were replaced: 10.5 from Precio, 21 from Cambios
  // and 21 from Inicial.
  EXPECT_DOUBLE_EQ(linea.Real("PrecioUnitario"), 10.5);
  EXPECT_DOUBLE_EQ(linea.Real("Total"), 21);
  EXPECT_DOUBLE_EQ(linea.Real("SubTotal"), 21);
  EXPECT_DOUBLE_EQ(linea.Real("Cantidad"), 2);
  bd::Sentencia pedido =
      conexion.Preparar("SELECT NumeroOrden, ImporteTotal, ClaveMoneda FROM IdsPedidos WHERE ID = 4");
  ASSERT_TRUE(pedido.Siguiente());
  EXPECT_EQ(pedido.Texto("NumeroOrden"), QStringLiteral("A-4"));
  // A column with no predecessor stays null; the upgrade makes up no currency for an old sale.
  EXPECT_TRUE(pedido.EsNulo("ClaveMoneda"));

  // Once more: nothing left to do, nothing changes, nothing is logged.
  conexion.Ejecutar("UPDATE IdsPedidosDetalle SET PrecioUnitario = 11 WHERE ID = 9");
  // Taken after the first upgrade, so an equal number after the second run means that it left the
  // schema alone. The price changed just above does the same for the data: it would fall back to
  // 10.5 if Precio were copied again.
  const int version = VersionEsquema(conexion);
  ActualizarEstructuraBD(conexion);
  EXPECT_EQ(VersionEsquema(conexion), version);
  bd::Sentencia otra = conexion.Preparar("SELECT PrecioUnitario FROM IdsPedidosDetalle WHERE ID = 9");
  ASSERT_TRUE(otra.Siguiente());
  EXPECT_DOUBLE_EQ(otra.Real("PrecioUnitario"), 11);  // not copied again from the old column
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones)), QString());
}

// Two old orders are needed here. SQLite's unique indexes accept many nulls but not the same text
// twice, so filling the new column with one shared value would make the index impossible to
// create.
TEST_F(Actualizacion, OldOrdersKeepAnEmptyUuidAndNewOnesMustBeUnique) {
  CrearTiendaAnterior();
  AgregarVentaAnterior();
  conexion.Ejecutar("INSERT INTO IdsPedidos (ID, NumeroOrden) VALUES (5, 'A-5')");
  ActualizarEstructuraBD(conexion);
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones)), QString());

  bd::Sentencia viejos = conexion.Preparar("SELECT ID, NumeroOrden, UUIDPedido FROM IdsPedidos ORDER BY ID");
  // A UUID that is not null shows as "?", so one made up by the upgrade would be noticed whatever
  // its value.
  QStringList filas;
  while (viejos.Siguiente())
    filas << QStringLiteral("%1 %2 %3")
                 .arg(viejos.Texto("ID"), viejos.Texto("NumeroOrden"),
                      viejos.EsNulo("UUIDPedido") ? QStringLiteral("NULL") : QStringLiteral("?"));
  EXPECT_EQ(filas, QStringList({"4 A-4 NULL", "5 A-5 NULL"}));

  // Inserts an order with the given UUID and lets the database error out, so one lambda serves
  // both the accepted and the refused case.
  auto insertar = [this](const QString& uuid) {
    bd::Sentencia s =
        conexion.Preparar("INSERT INTO IdsPedidos (NumeroOrden, UUIDPedido) VALUES ('A-6', :PU)");
    s.Enlazar("PU", uuid);
    s.Ejecutar();
  };
  const QString uuid = QStringLiteral("0b6f1c2e-8d5a-4f7e-9c3b-2a1d4e5f6a7b");
  EXPECT_NO_THROW(insertar(uuid));
  // The order number repeats as well, yet the first insert went through; what is refused is the
  // second use of the UUID.
  EXPECT_THROW(insertar(uuid), bd::ErrorBD);
  bd::Sentencia total = conexion.Preparar("SELECT COUNT(*) FROM IdsPedidos");
  ASSERT_TRUE(total.Siguiente());
  // Two old orders and one new one: the refused insert left no row behind.
  EXPECT_EQ(total.Entero64En(0), 3);
}

// A store just made by CrearTablasBD must give the upgrade nothing to do, which also ties the two
// routes to the same schema.
TEST_F(Actualizacion, ACurrentStoreIsLeftAsItIs) {
  CrearTablasBD(conexion);
  const int version = VersionEsquema(conexion);
  ActualizarEstructuraBD(conexion);
  EXPECT_EQ(VersionEsquema(conexion), version);
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones)), QString());
}

// Blocks one table with a view and checks that the damage stays there: the failures are logged by
// name, and the other tables still get their columns.
TEST_F(Actualizacion, ARealFailureIsLoggedAndTheRestStillRuns) {
  // A view where a table should be cannot take columns.
  conexion.Ejecutar("CREATE VIEW IdsPaquetes AS SELECT 1 AS IdPaquete");
  // A table with nothing but its key, so its later columns can come only from the upgrade.
  // IdsSkims follows IdsPaquetes in the list of added columns, which makes it a good witness that
  // work went on after the failure.
  conexion.Ejecutar("CREATE TABLE IdsSkims (IdSkim INTEGER PRIMARY KEY AUTOINCREMENT)");
  // Must not throw in spite of the view. IdsSkims is the one table present before this call and 62
  // are there after it, so the upgrade also creates the tables that are missing.
  ActualizarEstructuraBD(conexion);

  const QString log = carpeta.Leer(QLatin1String(kLogExcepciones));
  // The entry names both table and column, so whoever reads the log can tell which step failed.
  EXPECT_TRUE(log.contains(QStringLiteral("(IdsPaquetes.IdEmpresa)"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Cannot add a column to a view")));
  // IdEmpresa, AplicaTodosClientes, and the indexes: a view takes none.
  EXPECT_EQ(log.count(QStringLiteral("\r\n")), 3);
  EXPECT_TRUE(log.contains(QStringLiteral("(índices)"))) << log.toStdString();
  EXPECT_EQ(pruebas::IndicesDe(conexion), QStringList());  // all of them or none
  EXPECT_TRUE(
      ColumnasPorNombre(conexion, QStringLiteral("IdsSkims")).contains(QStringLiteral("valortipocambio")));
  EXPECT_EQ(pruebas::TablasDe(conexion).size(), 62);  // every table but the view
}

// A store of each earlier version, with a row in every table, reaches the
// current schema: each column added since is there, empty, or holding what
// the column it replaces held, and the rows keep what they had.
class DesdeUnaVersion : public Actualizacion, public ::testing::WithParamInterface<int> {};

// Each run starts from a different position in the list, so every stretch of versions a store may
// have skipped is upgraded in one go.
TEST_P(DesdeUnaVersion, GetsEveryColumnAddedSinceAndKeepsItsRows) {
  const int desde = GetParam();
  CrearTiendaAnterior(desde);
  QMap<QString, QStringList> antes;
  for (auto [tabla, columnas] : columnasAnteriores.asKeyValueRange()) {
    // The value 1 goes into each column, since it suits integer, real and text columns alike and
    // also serves as a key.
    conexion.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(tabla, columnas.join(QStringLiteral(", ")),
                               QStringList(columnas.size(), QStringLiteral("1")).join(QStringLiteral(", ")))
                          .toUtf8());
    // The row is read back instead of assuming "1", because a REAL column may give the same number
    // as "1.0". Text is then compared with text from the same column.
    antes[tabla] = Fila(tabla, columnas);
  }

  ActualizarEstructuraBD(conexion);
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones)), QString());
  RevisarEsquemaActual();
  for (auto [tabla, columnas] : columnasAnteriores.asKeyValueRange())
    EXPECT_EQ(Fila(tabla, columnas), antes[tabla]) << tabla.toStdString();
  // Goes through exactly the columns the old store lacked; those before `desde` were already
  // filled and are covered by the row comparison above.
  for (int i = desde; i < kNumeroAgregadas; ++i) {
    const ColumnaAgregada& c = kColumnasAgregadas[i];
    const QString tabla = QString::fromLatin1(c.Tabla);
    const QString columna = QString::fromLatin1(c.Columna);
    SCOPED_TRACE(c.Tabla + std::string(".") + c.Columna);
    // Looked up first because a SELECT on a missing column would fail and end the test. This way
    // the run goes on and reports the other missing columns too.
    if (!ColumnasPorNombre(conexion, tabla).contains(columna.toLower())) {
      ADD_FAILURE() << "not added";
      continue;
    }
    // Reads the new column next to the one it replaced, or next to a literal NULL when it replaced
    // none, so a single comparison covers both the copied and the empty case.
    const QStringList fila =
        Fila(tabla, {columna, c.Anterior ? QString::fromLatin1(c.Anterior) : QStringLiteral("NULL")});
    // With `desde` 0, a table the first version lacked has no row, so Fila returns an empty list.
    // value() then gives empty text on both sides, where plain indexing would go out of bounds.
    EXPECT_EQ(fila.value(0), fila.value(1));
  }
}

// Range leaves out its end, so the last run lacks just the final column of the list. A store that
// lacks none is covered by ACurrentStoreIsLeftAsItIs.
INSTANTIATE_TEST_SUITE_P(, DesdeUnaVersion, ::testing::Range(0, kNumeroAgregadas),
                         [](const ::testing::TestParamInfo<int>& info) {
                           const ColumnaAgregada& c = kColumnasAgregadas[info.param];
                           // Gives names such as "BeforeIdsPedidos_Referencia". GoogleTest needs
                           // them to be unique, which holds as long as a column is listed once.
                           return std::string("Before") + c.Tabla + "_" + c.Columna;
                         });

}  // namespace
