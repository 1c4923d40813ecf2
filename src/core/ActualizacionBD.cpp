/*
 * Brings an existing database up to the current structure, in two passes over one connection.
 * ActualizarEstructuraBD first runs the creation statement of each table from TablasEsquema, then
 * walks kColumnasAgregadas and lets AgregarColumna add what the table does not yet have. Tables
 * come first because a column can only be added to a table that exists. Each step has its own
 * catch, which logs the error and moves on, so the caller gets no sign of a failure; a column that
 * could not be added is tried again on the next call.
 */
#include "core/ActualizacionBD.h"

#include <QSet>
#include <array>

#include "core/BaseDatos.h"
#include "core/EsquemaBD.h"
#include "core/Logs.h"

namespace zarvo {
namespace {

// A column that a later version added. Where Anterior is set, the column is
// the new name of an older one: the engine (3.15) cannot rename a column, so
// the new column is added and filled from the old one, which stays behind.
struct ColumnaAgregada {
  const char* Tabla;
  // Looked up without regard to case, but created exactly as spelled here.
  const char* Columna;
  // Goes straight after the name in ALTER TABLE. No entry adds a default, so rows already in the
  // table hold NULL in a new column that has no Anterior.
  const char* Tipo;
  const char* Anterior;
};

// In the order the versions added them; a column named twice is simply
// found in place the second time.
constexpr std::array<ColumnaAgregada, 74> kColumnasAgregadas{{
    {"IdsPedidos", "Referencia", "TEXT", nullptr},
    {"IdsPedidosDetalle", "Baja", "INTEGER", nullptr},
    {"IdsConfiguracion", "UltimoLogin", "INTEGER", nullptr},
    {"idsInformacionVendedor", "ParaVentaAgil", "INTEGER", nullptr},
    {"idsInformacionVendedor", "EditableTipoPago", "INTEGER", nullptr},
    {"idsInformacionVendedor", "AsociarModalidadPago", "INTEGER", nullptr},
    {"IdsPaquetes", "IdEmpresa", "INTEGER", nullptr},
    {"IdsPaquetes", "AplicaTodosClientes", "TEXT", nullptr},
    {"IdsSkims", "ClaveMoneda", "TEXT", nullptr},
    {"IdsSkims", "ValorTipoCambio", "REAL", nullptr},
    {"IdsConfiguracionTicket", "DesglosarImpuestos", "INTEGER", nullptr},
    {"IdsConfiguracionTicket", "NombreEmpresa", "INTEGER", nullptr},
    {"IdsConfiguracionTicket", "NumeroDecimalesImportes", "INTEGER", nullptr},
    {"IdsConfiguracionTicket", "NumeroDecimalesUnidades", "INTEGER", nullptr},
    {"IdsConfiguracionTicket", "NumeroArticulos", "INTEGER", nullptr},
    {"IdsConfiguracionTicket", "MovimientosNegativosVenta", "INTEGER", nullptr},
    {"IdsConfiguracionTicket", "TipoCambio", "INTEGER", nullptr},
    {"idsInformacionVendedor", "SerieVentaCredito", "TEXT", nullptr},
    {"idsInformacionVendedor", "FolioVentaCredito", "TEXT", nullptr},
    {"idsInformacionVendedor", "SerieFactura", "TEXT", nullptr},
    {"idsInformacionVendedor", "FolioFactura", "TEXT", nullptr},
    {"idsInformacionVendedor", "SerieFacturaCredito", "TEXT", nullptr},
    {"idsInformacionVendedor", "FolioFacturaCredito", "TEXT", nullptr},
    {"IdsEmpresa", "FacturacionGlobal", "Integer", nullptr},
    {"IdsConfiguracionTicket", "PorcDescuentoDetalle", "INTEGER", nullptr},
    {"IdsConfiguracionTicket", "DesglosarDescuentos", "INTEGER", nullptr},
    {"IdsConfiguracion", "SincVentaAuto", "TEXT", nullptr},
    {"IdsTurnos", "FechaCierre", "TEXT", nullptr},
    {"IdsTurnos", "IdCorteCajaServidor", "INTEGER", nullptr},
    {"IdsTurnos", "IdCaja", "INTEGER", nullptr},
    {"IdsTiposCambio", "IdTipoCambioWeb", "INTEGER", nullptr},
    {"IdsConfiguracion", "UrlBascula", "TEXT", nullptr},
    {"idsInformacionVendedor", "UrlBascula", "TEXT", nullptr},
    {"IdsPedidosDetalle", "PrecioUnitario", "REAL", "Precio"},
    {"IdsPedidosDetalle", "Total", "REAL", "Cambios"},
    {"IdsPedidosDetalle", "SubTotal", "REAL", "Inicial"},
    {"IdsPedidosDetalle", "PrecioUnitarioOriginal", "REAL", nullptr},
    {"IdsPedidosDetalle", "ClaveUnidad", "TEXT", nullptr},
    {"IdsPedidosDetalle", "CantidadBase", "REAL", nullptr},
    {"IdsPedidosDetalle", "ClaveUnidadBase", "TEXT", nullptr},
    {"IdsDetallePaquete", "ClaveUnidad", "TEXT", nullptr},
    {"IdsDetallePaquete", "CantidadBase", "REAL", nullptr},
    {"IdsDetallePaquete", "ClaveUnidadBase", "TEXT", nullptr},
    {"IdsDetallePaquete", "ImpuestosRetenidos", "REAL", nullptr},
    {"IdsArticulos", "UsaUnidades", "INTEGER", nullptr},
    {"IdsArticulos", "ClaveUnidadVenta", "TEXT", nullptr},
    {"IdsArticulos", "ClaveUnidadCompra", "TEXT", nullptr},
    {"IdsCortesEncabezado", "Cambio", "REAL", nullptr},
    {"IdsCortesEncabezado", "Depositos", "REAL", nullptr},
    {"IdsCortesEncabezado", "Retiros", "REAL", nullptr},
    {"IdsCortesEncabezado", "Faltante", "REAL", nullptr},
    {"IdsMovtosVentas", "MonedaExtranjera", "TEXT", nullptr},
    {"IdsCortesEncabezado", "IdCaja", "INTEGER", nullptr},
    {"IdsEmpresa", "NumeroDecimales", "INTEGER", nullptr},
    {"IdsPromociones", "IdEmpresa", "INTEGER", nullptr},
    {"IdsConfiguracionTicket", "IdTicketServidor", "INTEGER", nullptr},
    {"IdsPedidos", "ClaveMoneda", "TEXT", nullptr},
    {"idsFormasPagoPorCaja", "ClaveSAT", "TEXT", nullptr},
    {"IdsPedidos", "ClaveMoneda", "TEXT", nullptr},
    {"IdsPedidos", "ValorTipoCambio", "REAL", nullptr},
    {"IdsPedidos", "ClaveMonedaBase", "TEXT", nullptr},
    {"idsMovtosVentas", "ValorTipoCambio", "REAL", nullptr},
    {"IdsPedidos", "ClaveMoneda", "TEXT", nullptr},
    {"IdsEmpresa", "IdMoneda", "INTEGER", nullptr},
    {"IdsPedidosDetalle", "IdProdCapa", "INTEGER", nullptr},
    {"IdsPedidosDetalle", "IdProdCaracteristica", "INTEGER", nullptr},
    {"idsProductosImpuestos", "Desglosar", "TEXT", nullptr},
    {"idsProductosImpuestos", "AplicarEn", "TEXT", nullptr},
    {"idsProductosImpuestos", "Orden", "INTEGER", nullptr},
    {"IdsClientes", "DesglosarImpuestos", "TEXT", nullptr},
    {"IdsClientes", "DesglosarImpuestos", "TEXT", nullptr},
    {"IdsClientes", "IdMoneda", "INTEGER", nullptr},
    {"IdsArticulos", "DesglosarImpuestos", "TEXT", nullptr},
    {"IdsArticulos", "CantidadFiscal", "REAL", nullptr},
}};

// `que` is a table name or "table.column", for example "IdsPedidosDetalle.Total". A single arg
// call fills both places at once, so a "%1" inside the error text stays as it is.
void Registrar(const QString& que, const std::exception& error) {
  EscribirLogExcepciones(QStringLiteral("Error al actualizar la estructura de la BD (%1). "
                                        "ActualizacionBD.ActualizarEstructuraBD: %2")
                             .arg(que, QString::fromUtf8(error.what())));
}

// Column names of a table, lower-cased (the engine ignores their case).
QSet<QString> ColumnasDe(bd::Conexion& conexion, const char* tabla) {
  QSet<QString> columnas;
  bd::Sentencia info = conexion.Preparar(QByteArray("PRAGMA table_info(") + tabla + ")");
  while (info.Siguiente()) columnas.insert(info.Texto("name").toLower());
  return columnas;
}

// The column's presence is the only record that a step was done. Take PrecioUnitario with Anterior
// Precio: a table holding just Precio gets the new column and a copy of Precio in every row. On
// the next run PrecioUnitario is found and the function returns at once, so values written to it
// since then are not overwritten by the old ones.
void AgregarColumna(bd::Conexion& conexion, const ColumnaAgregada& c) {
  // Read before any change; the checks for the new name and for the old one both use this set.
  const QSet<QString> columnas = ColumnasDe(conexion, c.Tabla);
  if (columnas.contains(QString::fromLatin1(c.Columna).toLower())) return;
  const QByteArray agregar = QByteArray("ALTER TABLE ") + c.Tabla + " ADD COLUMN " + c.Columna + " " + c.Tipo;
  if (!c.Anterior) {
    // For a missing table the empty set leads here, and ALTER TABLE throws; the caller logs it.
    conexion.Ejecutar(agregar);
    return;
  }
  // A missing table also ends here, but silently, unlike a column without Anterior.
  if (!columnas.contains(QString::fromLatin1(c.Anterior).toLower())) return;  // nothing to rename
  // Both or neither: a half-done rename would pass for done next time.
  bd::Transaccion transaccion(conexion);
  conexion.Ejecutar(agregar);
  // Needs no WHERE: the column was added just above, so no row has a value in it to preserve.
  conexion.Ejecutar(QByteArray("UPDATE ") + c.Tabla + " SET " + c.Columna + " = " + c.Anterior);
  // An exception from either statement skips this line, so the change is never confirmed.
  transaccion.Confirmar();
}

}  // namespace

void ActualizarEstructuraBD(bd::Conexion& conexion) {
  for (const TablaEsquema& tabla : TablasEsquema()) {
    // The try sits inside the loop so that one failing table does not keep the rest from being
    // created.
    try {
      conexion.Ejecutar(tabla.Creacion);
    } catch (const std::exception& error) {
      Registrar(QString::fromLatin1(tabla.Nombre), error);
    }
  }
  // The column set is read anew for each entry, so a repeated one, such as IdsPedidos.ClaveMoneda,
  // sees the column its first mention added and costs only a lookup.
  for (const ColumnaAgregada& columna : kColumnasAgregadas) {
    try {
      AgregarColumna(conexion, columna);
    } catch (const std::exception& error) {
      Registrar(QStringLiteral("%1.%2").arg(QLatin1String(columna.Tabla), QLatin1String(columna.Columna)),
                error);
    }
  }
}

}  // namespace zarvo
