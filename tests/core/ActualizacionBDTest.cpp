#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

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

// The store as an earlier version left it: ten tables that did not exist
// yet, the columns added since, and three columns of the sale lines under
// their former names.
const QSet<QString> kTablasNuevas = {
    "IdsEmpresasExtras",    "IdsConversionesUnidadesMedida", "IdsUnidadesMedida",
    "IdsDetallesCorteCaja", "IdsImpuestosDetalles",          "IdsMonedas",
    "IdsTiposCambio",       "IdsExistenciaProducto",         "IdsExistenciaCaracteristicas",
    "IdsExistenciaCapas"};

const QMap<QString, QStringList> kColumnasNuevas = {
    {"IdsPedidos",
     {"Referencia", "ClaveMoneda", "ValorTipoCambio", "ClaveMonedaBase", "UUIDPedido", "EnvioEnCurso",
      "EstadoPosteo"}},
    {"IdsPedidosDetalle",
     {"Baja", "PrecioUnitarioOriginal", "ClaveUnidad", "CantidadBase", "ClaveUnidadBase", "IdProdCapa",
      "IdProdCaracteristica", "EnvioEnCurso", "ImpuestosGuardados"}},
    {"IdsConfiguracion", {"UltimoLogin", "SincVentaAuto", "UrlBascula"}},
    {"idsInformacionVendedor",
     {"ParaVentaAgil", "EditableTipoPago", "AsociarModalidadPago", "SerieVentaCredito", "FolioVentaCredito",
      "SerieFactura", "FolioFactura", "SerieFacturaCredito", "FolioFacturaCredito", "UrlBascula"}},
    {"IdsPaquetes", {"IdEmpresa", "AplicaTodosClientes"}},
    {"IdsSkims", {"ClaveMoneda", "ValorTipoCambio", "EnvioEnCurso"}},
    {"IdsConfiguracionTicket",
     {"DesglosarImpuestos", "NombreEmpresa", "NumeroDecimalesImportes", "NumeroDecimalesUnidades",
      "NumeroArticulos", "MovimientosNegativosVenta", "TipoCambio", "PorcDescuentoDetalle",
      "DesglosarDescuentos", "IdTicketServidor"}},
    {"IdsEmpresa", {"FacturacionGlobal", "NumeroDecimales", "IdMoneda", "ModoCredito"}},
    {"IdsTurnos", {"FechaCierre", "IdCorteCajaServidor", "IdCaja", "EnvioEnCurso"}},
    {"IdsDetallePaquete", {"ClaveUnidad", "CantidadBase", "ClaveUnidadBase", "ImpuestosRetenidos"}},
    {"IdsArticulos",
     {"UsaUnidades", "ClaveUnidadVenta", "ClaveUnidadCompra", "DesglosarImpuestos", "CantidadFiscal"}},
    {"IdsCortesEncabezado",
     {"Cambio", "Depositos", "Retiros", "Faltante", "IdCaja", "IdCorteServidor", "EnvioEnCurso"}},
    {"IdsCortePagosCompras", {"FormasEnviadas", "DetalleEnviado", "FormasEnCurso", "DetalleEnCurso"}},
    {"idsMovtosVentas", {"MonedaExtranjera", "ValorTipoCambio", "EnvioEnCurso", "IdCorteCaja"}},
    {"IdsPromociones", {"IdEmpresa"}},
    {"idsFormasPagoPorCaja", {"ClaveSAT"}},
    {"idsProductosImpuestos", {"Desglosar", "AplicarEn", "Orden"}},
    {"IdsClientes", {"DesglosarImpuestos", "IdMoneda"}},
    {"IdsDevoluciones", {"IdDevolucion", "IdCorteCajaDevolucion"}},
};

const QMap<QString, QString> kNombresAnteriores = {
    {"PrecioUnitario", "Precio"}, {"Total", "Cambios"}, {"SubTotal", "Inicial"}};

// "Col:TYPE pk ai notnull" back into a column definition.
QString Definicion(const QString& descrita) {
  const QString nombre = descrita.section(QLatin1Char(':'), 0, 0);
  QStringList partes = descrita.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QString definicion = nombre;
  if (!partes.isEmpty() && !QStringList{"pk", "ai", "notnull"}.contains(partes.first()))
    definicion += QLatin1Char(' ') + partes.takeFirst();
  if (partes.contains(QLatin1String("pk"))) definicion += QStringLiteral(" PRIMARY KEY");
  if (partes.contains(QLatin1String("ai"))) definicion += QStringLiteral(" AUTOINCREMENT");
  if (partes.contains(QLatin1String("notnull"))) definicion += QStringLiteral(" NOT NULL");
  return definicion;
}

QMap<QString, QString> ColumnasPorNombre(bd::Conexion& conexion, const QString& tabla) {
  QMap<QString, QString> columnas;
  for (const QString& c :
       pruebas::ColumnasDe(conexion, tabla).split(QStringLiteral(", "), Qt::SkipEmptyParts))
    columnas.insert(c.section(QLatin1Char(':'), 0, 0).toLower(), c);
  return columnas;
}

class Actualizacion : public ::testing::Test {
 protected:
  Actualizacion() : conexion(bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("vieja.s3db")), "clave")) {}

  void CrearTiendaAnterior() {
    for (const auto& tabla : pruebas::kEsquemaEsperado) {
      const QString nombre = QString::fromLatin1(tabla.Nombre);
      if (kTablasNuevas.contains(nombre)) continue;
      QStringList columnas;
      for (const QString& c : QString::fromLatin1(tabla.Columnas).split(QStringLiteral(", "))) {
        QString definicion = Definicion(c);
        const QString columna = definicion.section(QLatin1Char(' '), 0, 0);
        if (kColumnasNuevas.value(nombre).contains(columna)) continue;
        if (nombre == QLatin1String("IdsPedidosDetalle") && kNombresAnteriores.contains(columna))
          definicion.replace(0, columna.size(), kNombresAnteriores.value(columna));
        columnas << definicion;
      }
      conexion.Ejecutar(
          QStringLiteral("CREATE TABLE %1 (%2)").arg(nombre, columnas.join(QStringLiteral(", "))).toUtf8());
    }
    conexion.Ejecutar("INSERT INTO IdsPedidos (ID, NumeroOrden, ImporteTotal) VALUES (4, 'A-4', 99.5)");
    conexion.Ejecutar(
        "INSERT INTO IdsPedidosDetalle (ID, IDPEd, Cantidad, Precio, Cambios, Inicial) VALUES (9, 4, 2, "
        "10.5, 21, 21)");
    conexion.Ejecutar("INSERT INTO IdsConfiguracion (ID, Usuario, Licencia) VALUES (1, 'ana', 'cuenta')");
  }

  CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
};

TEST_F(Actualizacion, AnOldStoreReachesTheCurrentSchemaWithItsData) {
  CrearTiendaAnterior();
  ActualizarEstructuraBD(conexion);
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones)), QString());

  for (const auto& tabla : pruebas::kEsquemaEsperado) {
    const QMap<QString, QString> actuales = ColumnasPorNombre(conexion, QString::fromLatin1(tabla.Nombre));
    for (const QString& esperada : QString::fromLatin1(tabla.Columnas).split(QStringLiteral(", ")))
      EXPECT_EQ(actuales.value(esperada.section(QLatin1Char(':'), 0, 0).toLower()), esperada) << tabla.Nombre;
  }
  EXPECT_EQ(pruebas::IndicesDe(conexion), pruebas::IndicesEsperados());
  // The in-flight marks' stamps and the rates' keys are kept by triggers on
  // the upgraded tables.
  bd::Sentencia disparadores = conexion.Preparar(
      "SELECT group_concat(tbl_name, ' ') FROM (SELECT tbl_name FROM sqlite_master WHERE type = 'trigger' "
      "ORDER BY tbl_name)");
  ASSERT_TRUE(disparadores.Siguiente());
  EXPECT_EQ(disparadores.TextoEn(0),
            QStringLiteral("IdsCortePagosCompras IdsCortesEncabezado IdsPedidos IdsSkims IdsTiposCambio "
                           "IdsTiposCambio IdsTurnos"));

  bd::Sentencia linea = conexion.Preparar(
      "SELECT Cantidad, PrecioUnitario, Total, SubTotal, Precio, ImpuestosGuardados FROM IdsPedidosDetalle "
      "WHERE ID = 9");
  ASSERT_TRUE(linea.Siguiente());
  // An older line never passes for one stored with its taxes: a refund would credit it none.
  EXPECT_TRUE(linea.EsNulo("ImpuestosGuardados"));
  EXPECT_DOUBLE_EQ(linea.Real("PrecioUnitario"), 10.5);
  EXPECT_DOUBLE_EQ(linea.Real("Total"), 21);
  EXPECT_DOUBLE_EQ(linea.Real("SubTotal"), 21);
  EXPECT_DOUBLE_EQ(linea.Real("Cantidad"), 2);
  bd::Sentencia pedido =
      conexion.Preparar("SELECT NumeroOrden, ImporteTotal, ClaveMoneda FROM IdsPedidos WHERE ID = 4");
  ASSERT_TRUE(pedido.Siguiente());
  EXPECT_EQ(pedido.Texto("NumeroOrden"), QStringLiteral("A-4"));
  EXPECT_TRUE(pedido.EsNulo("ClaveMoneda"));

  // Once more: nothing left to do, nothing changes, nothing is logged.
  conexion.Ejecutar("UPDATE IdsPedidosDetalle SET PrecioUnitario = 11 WHERE ID = 9");
  const int version = VersionEsquema(conexion);
  ActualizarEstructuraBD(conexion);
  EXPECT_EQ(VersionEsquema(conexion), version);
  bd::Sentencia otra = conexion.Preparar("SELECT PrecioUnitario FROM IdsPedidosDetalle WHERE ID = 9");
  ASSERT_TRUE(otra.Siguiente());
  EXPECT_DOUBLE_EQ(otra.Real("PrecioUnitario"), 11);  // not copied again from the old column
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones)), QString());
}

TEST_F(Actualizacion, OldOrdersKeepAnEmptyUuidAndNewOnesMustBeUnique) {
  CrearTiendaAnterior();
  conexion.Ejecutar("INSERT INTO IdsPedidos (ID, NumeroOrden) VALUES (5, 'A-5')");
  ActualizarEstructuraBD(conexion);
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones)), QString());

  bd::Sentencia viejos = conexion.Preparar("SELECT ID, NumeroOrden, UUIDPedido FROM IdsPedidos ORDER BY ID");
  QStringList filas;
  while (viejos.Siguiente())
    filas << QStringLiteral("%1 %2 %3")
                 .arg(viejos.Texto("ID"), viejos.Texto("NumeroOrden"),
                      viejos.EsNulo("UUIDPedido") ? QStringLiteral("NULL") : QStringLiteral("?"));
  EXPECT_EQ(filas, QStringList({"4 A-4 NULL", "5 A-5 NULL"}));

  auto insertar = [this](const QString& uuid) {
    bd::Sentencia s =
        conexion.Preparar("INSERT INTO IdsPedidos (NumeroOrden, UUIDPedido) VALUES ('A-6', :PU)");
    s.Enlazar("PU", uuid);
    s.Ejecutar();
  };
  const QString uuid = QStringLiteral("0b6f1c2e-8d5a-4f7e-9c3b-2a1d4e5f6a7b");
  EXPECT_NO_THROW(insertar(uuid));
  EXPECT_THROW(insertar(uuid), bd::ErrorBD);
  bd::Sentencia total = conexion.Preparar("SELECT COUNT(*) FROM IdsPedidos");
  ASSERT_TRUE(total.Siguiente());
  EXPECT_EQ(total.Entero64En(0), 3);
}

TEST_F(Actualizacion, ACurrentStoreIsLeftAsItIs) {
  CrearTablasBD(conexion);
  const int version = VersionEsquema(conexion);
  ActualizarEstructuraBD(conexion);
  EXPECT_EQ(VersionEsquema(conexion), version);
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones)), QString());
}

TEST_F(Actualizacion, ARealFailureIsLoggedAndTheRestStillRuns) {
  // A view where a table should be cannot take columns.
  conexion.Ejecutar("CREATE VIEW IdsPaquetes AS SELECT 1 AS IdPaquete");
  conexion.Ejecutar("CREATE TABLE IdsSkims (IdSkim INTEGER PRIMARY KEY AUTOINCREMENT)");
  ActualizarEstructuraBD(conexion);

  const QString log = carpeta.Leer(QLatin1String(kLogExcepciones));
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

}  // namespace
