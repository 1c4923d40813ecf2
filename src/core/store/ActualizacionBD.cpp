#include "core/store/ActualizacionBD.h"

#include <QSet>
#include <array>

#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"

namespace zarvo {
namespace {

// A column that a later version added. Where Anterior is set, the column is
// the new name of an older one: the engine (3.15) cannot rename a column, so
// the new column is added and filled from the old one, which stays behind.
struct ColumnaAgregada {
  bd::Identificador Tabla;
  bd::Identificador Columna;
  bd::Identificador Tipo;
  bd::Identificador Anterior;  // empty unless the column replaces a renamed one
  // Run once with the column's addition, in its transaction: older rows
  // read in the form the column brings.
  const char* Llenado = nullptr;
};

// IdTecleado meant "typed, not yet proven" on a row holding its id and
// "refused" on a row that waits without one: the refused id moves to
// IdRechazado. A row that holds an id nothing was accepted under yet may
// hold one a manager typed before IdTecleado existed: it counts as typed.
constexpr const char* kRechazadoEncabezado =
    "UPDATE IdsCortesEncabezado SET IdRechazado = CASE WHEN COALESCE(IdCorteServidor, 0) <= 0 AND "
    "COALESCE(IdTecleado, 0) > 0 THEN IdTecleado END, IdTecleado = CASE WHEN COALESCE(IdCorteServidor, 0) "
    "<= 0 THEN NULL WHEN COALESCE(IdTecleado, 0) > 0 THEN IdTecleado WHEN NOT EXISTS (SELECT 1 FROM "
    "IdsCortePagosCompras c WHERE c.IdEncabezadoCorte = IdsCortesEncabezado.ID AND (COALESCE(c.Enviado, 0) "
    "= 1 OR COALESCE(c.DetalleEnviado, 0) <> 0)) AND NOT EXISTS (SELECT 1 FROM IdsTurnos t WHERE "
    "t.IdCorteCaja = IdsCortesEncabezado.ID AND COALESCE(t.IdTurnoServidor, 0) > 0) THEN IdCorteServidor END";
constexpr const char* kRechazadoTurno =
    "UPDATE IdsTurnos SET IdRechazado = CASE WHEN COALESCE(IdTurnoServidor, 0) <= 0 AND COALESCE(IdTecleado, "
    "0) > 0 THEN IdTecleado END, IdTecleado = CASE WHEN COALESCE(IdTurnoServidor, 0) <= 0 THEN NULL WHEN "
    "COALESCE(IdTecleado, 0) > 0 THEN IdTecleado WHEN NOT EXISTS (SELECT 1 FROM IdsSkims k WHERE k.IdTurno = "
    "IdsTurnos.IdTurno AND COALESCE(k.IdSkimServidor, 0) > 0) THEN IdTurnoServidor END";

// In the order the versions added them; a column named twice is simply
// found in place the second time.
constexpr std::array<ColumnaAgregada, 117> kColumnasAgregadas{{
    {"IdsPedidos", "Referencia", "TEXT", {}},
    {"IdsPedidosDetalle", "Baja", "INTEGER", {}},
    {"IdsConfiguracion", "UltimoLogin", "INTEGER", {}},
    {"idsInformacionVendedor", "ParaVentaAgil", "INTEGER", {}},
    {"idsInformacionVendedor", "EditableTipoPago", "INTEGER", {}},
    {"idsInformacionVendedor", "AsociarModalidadPago", "INTEGER", {}},
    {"IdsPaquetes", "IdEmpresa", "INTEGER", {}},
    {"IdsPaquetes", "AplicaTodosClientes", "TEXT", {}},
    {"IdsSkims", "ClaveMoneda", "TEXT", {}},
    {"IdsSkims", "ValorTipoCambio", "REAL", {}},
    {"IdsConfiguracionTicket", "DesglosarImpuestos", "INTEGER", {}},
    {"IdsConfiguracionTicket", "NombreEmpresa", "INTEGER", {}},
    {"IdsConfiguracionTicket", "NumeroDecimalesImportes", "INTEGER", {}},
    {"IdsConfiguracionTicket", "NumeroDecimalesUnidades", "INTEGER", {}},
    {"IdsConfiguracionTicket", "NumeroArticulos", "INTEGER", {}},
    {"IdsConfiguracionTicket", "MovimientosNegativosVenta", "INTEGER", {}},
    {"IdsConfiguracionTicket", "TipoCambio", "INTEGER", {}},
    {"idsInformacionVendedor", "SerieVentaCredito", "TEXT", {}},
    {"idsInformacionVendedor", "FolioVentaCredito", "TEXT", {}},
    {"idsInformacionVendedor", "SerieFactura", "TEXT", {}},
    {"idsInformacionVendedor", "FolioFactura", "TEXT", {}},
    {"idsInformacionVendedor", "SerieFacturaCredito", "TEXT", {}},
    {"idsInformacionVendedor", "FolioFacturaCredito", "TEXT", {}},
    {"IdsEmpresa", "FacturacionGlobal", "Integer", {}},
    {"IdsConfiguracionTicket", "PorcDescuentoDetalle", "INTEGER", {}},
    {"IdsConfiguracionTicket", "DesglosarDescuentos", "INTEGER", {}},
    {"IdsConfiguracion", "SincVentaAuto", "TEXT", {}},
    {"IdsTurnos", "FechaCierre", "TEXT", {}},
    {"IdsTurnos", "IdCorteCajaServidor", "INTEGER", {}},
    {"IdsTurnos", "IdCaja", "INTEGER", {}},
    {"IdsTiposCambio", "IdTipoCambioWeb", "INTEGER", {}},
    {"IdsConfiguracion", "UrlBascula", "TEXT", {}},
    {"idsInformacionVendedor", "UrlBascula", "TEXT", {}},
    {"IdsPedidosDetalle", "PrecioUnitario", "REAL", "Precio"},
    {"IdsPedidosDetalle", "Total", "REAL", "Cambios"},
    {"IdsPedidosDetalle", "SubTotal", "REAL", "Inicial"},
    {"IdsPedidosDetalle", "PrecioUnitarioOriginal", "REAL", {}},
    {"IdsPedidosDetalle", "ClaveUnidad", "TEXT", {}},
    {"IdsPedidosDetalle", "CantidadBase", "REAL", {}},
    {"IdsPedidosDetalle", "ClaveUnidadBase", "TEXT", {}},
    {"IdsDetallePaquete", "ClaveUnidad", "TEXT", {}},
    {"IdsDetallePaquete", "CantidadBase", "REAL", {}},
    {"IdsDetallePaquete", "ClaveUnidadBase", "TEXT", {}},
    {"IdsDetallePaquete", "ImpuestosRetenidos", "REAL", {}},
    {"IdsArticulos", "UsaUnidades", "INTEGER", {}},
    {"IdsArticulos", "ClaveUnidadVenta", "TEXT", {}},
    {"IdsArticulos", "ClaveUnidadCompra", "TEXT", {}},
    {"IdsCortesEncabezado", "Cambio", "REAL", {}},
    {"IdsCortesEncabezado", "Depositos", "REAL", {}},
    {"IdsCortesEncabezado", "Retiros", "REAL", {}},
    {"IdsCortesEncabezado", "Faltante", "REAL", {}},
    {"IdsMovtosVentas", "MonedaExtranjera", "TEXT", {}},
    {"IdsCortesEncabezado", "IdCaja", "INTEGER", {}},
    {"IdsEmpresa", "NumeroDecimales", "INTEGER", {}},
    {"IdsPromociones", "IdEmpresa", "INTEGER", {}},
    {"IdsConfiguracionTicket", "IdTicketServidor", "INTEGER", {}},
    {"IdsPedidos", "ClaveMoneda", "TEXT", {}},
    {"idsFormasPagoPorCaja", "ClaveSAT", "TEXT", {}},
    {"IdsPedidos", "ClaveMoneda", "TEXT", {}},
    {"IdsPedidos", "ValorTipoCambio", "REAL", {}},
    {"IdsPedidos", "ClaveMonedaBase", "TEXT", {}},
    {"idsMovtosVentas", "ValorTipoCambio", "REAL", {}},
    {"IdsPedidos", "ClaveMoneda", "TEXT", {}},
    {"IdsEmpresa", "IdMoneda", "INTEGER", {}},
    {"IdsPedidosDetalle", "IdProdCapa", "INTEGER", {}},
    {"IdsPedidosDetalle", "IdProdCaracteristica", "INTEGER", {}},
    {"idsProductosImpuestos", "Desglosar", "TEXT", {}},
    {"idsProductosImpuestos", "AplicarEn", "TEXT", {}},
    {"idsProductosImpuestos", "Orden", "INTEGER", {}},
    {"IdsClientes", "DesglosarImpuestos", "TEXT", {}},
    {"IdsClientes", "DesglosarImpuestos", "TEXT", {}},
    {"IdsClientes", "IdMoneda", "INTEGER", {}},
    {"IdsArticulos", "DesglosarImpuestos", "TEXT", {}},
    {"IdsArticulos", "CantidadFiscal", "REAL", {}},
    {"IdsPedidos", "UUIDPedido", "TEXT", {}},
    {"IdsEmpresa", "ModoCredito", "INTEGER", {}},
    {"IdsPedidos", "EnvioEnCurso", "INTEGER", {}},
    {"IdsCortesEncabezado", "IdCorteServidor", "INTEGER", {}},
    {"IdsPedidosDetalle", "EnvioEnCurso", "INTEGER", {}},
    {"idsMovtosVentas", "EnvioEnCurso", "INTEGER", {}},
    {"IdsCortesEncabezado", "EnvioEnCurso", "INTEGER", {}},
    {"IdsCortePagosCompras", "FormasEnviadas", "TEXT", {}},
    {"IdsCortePagosCompras", "DetalleEnviado", "INTEGER", {}},
    {"IdsCortePagosCompras", "FormasEnCurso", "TEXT", {}},
    {"IdsCortePagosCompras", "DetalleEnCurso", "INTEGER", {}},
    {"IdsTurnos", "EnvioEnCurso", "INTEGER", {}},
    {"IdsSkims", "EnvioEnCurso", "INTEGER", {}},
    {"IdsPedidos", "EstadoPosteo", "INTEGER", {}},
    {"IdsDevoluciones", "IdDevolucion", "INTEGER", {}},
    {"IdsDevoluciones", "IdCorteCajaDevolucion", "INTEGER", {}},
    {"IdsPedidos", "PosteoEnCursoDesde", "TEXT", {}},
    {"IdsCortesEncabezado", "EnvioEnCursoDesde", "TEXT", {}},
    {"IdsCortePagosCompras", "EnvioEnCursoDesde", "TEXT", {}},
    {"IdsTurnos", "EnvioEnCursoDesde", "TEXT", {}},
    {"IdsSkims", "EnvioEnCursoDesde", "TEXT", {}},
    {"IdsPedidosDetalle", "PrecioTecleado", "INTEGER", {}},
    {"IdsPedidosDetalle", "MarcaPromocion", "INTEGER", {}},
    {"IdsCortesEncabezado", "RechazoServidor", "TEXT", {}},
    {"IdsTurnos", "RechazoServidor", "TEXT", {}},
    {"IdsCortesEncabezado", "IdTecleado", "INTEGER", {}},
    {"IdsTurnos", "IdTecleado", "INTEGER", {}},
    {"IdsCortesEncabezado", "IdRechazado", "INTEGER", {}, kRechazadoEncabezado},
    {"IdsTurnos", "IdRechazado", "INTEGER", {}, kRechazadoTurno},
    {"IdsPedidos", "RespuestaPerdidaDesde", "TEXT", {}},
    {"IdsPedidos", "LecturasFallidas", "INTEGER", {}},
    {"IdsPedidos", "MotivoPorConfirmar", "TEXT", {}},
    // NULL on a line stored before: its lack of tax rows does not say "no tax".
    {"IdsPedidosDetalle", "ImpuestosGuardados", "INTEGER", {}},
    // A sale cancelled after its cut: what a run told of it, and a manager's review.
    {"IdsDetallesCorteCaja", "AvisoCancelacion", "TEXT", {}},
    {"IdsDetallesCorteCaja", "AvisoRevisado", "INTEGER", {}},
    // The cut that counted a payment taken while its sale still owed.
    {"idsMovtosVentas", "IdCorteCaja", "INTEGER", {}},
    // The back office holds another sale under its series and folio, or one
    // nothing tells from it.
    {"IdsPedidos", "OtraVentaBackoffice", "INTEGER", {}},
    // What went on the wire for a cut's header and for its forms in flight;
    // NULL on a row sent before: nothing was kept of it.
    {"IdsCortesEncabezado", "EncabezadoEnviado", "TEXT", {}},
    {"IdsCortePagosCompras", "FormasEnCursoEnviadas", "TEXT", {}},
    // The same for a shift's and a skim's request.
    {"IdsTurnos", "TurnoEnviado", "TEXT", {}},
    {"IdsSkims", "SkimEnviado", "TEXT", {}},
    // A shift the back office holds under a cut id it refused afterwards,
    // until a manager says it was put right there.
    {"IdsTurnos", "IdCorteAjeno", "INTEGER", {}},
    // The page an open sale was last held on: 1 the quick sale, 0 the sale
    // page; NULL on a sale stored before, told by its register.
    {"IdsPedidos", "EnVentaAgil", "INTEGER", {}},
}};

void Registrar(const QString& que, const std::exception& error) {
  EscribirLogExcepciones(QStringLiteral("Error al actualizar la estructura de la BD (%1). "
                                        "ActualizacionBD.ActualizarEstructuraBD: %2")
                             .arg(que, QString::fromUtf8(error.what())));
}

// Column names of a table, lower-cased (the engine ignores their case).
QSet<QString> ColumnasDe(bd::Conexion& conexion, bd::Identificador tabla) {
  QSet<QString> columnas;
  bd::Sentencia info = conexion.Preparar(QByteArray("PRAGMA table_info(") + tabla + ")");
  while (info.Siguiente()) columnas.insert(info.Texto("name").toLower());
  return columnas;
}

void AgregarColumna(bd::Conexion& conexion, const ColumnaAgregada& c) {
  const QSet<QString> columnas = ColumnasDe(conexion, c.Tabla);
  if (columnas.contains(QString::fromLatin1(c.Columna.Texto()).toLower())) return;
  const QByteArray agregar = QByteArray("ALTER TABLE ") + c.Tabla + " ADD COLUMN " + c.Columna + " " + c.Tipo;
  if (c.Llenado) {
    bd::Transaccion transaccion(conexion);
    conexion.Ejecutar(agregar);
    conexion.Ejecutar(c.Llenado);
    transaccion.Confirmar();
    return;
  }
  if (c.Anterior.Vacio()) {
    conexion.Ejecutar(agregar);
    return;
  }
  if (!columnas.contains(QString::fromLatin1(c.Anterior.Texto()).toLower())) return;  // nothing to rename
  // Both or neither: a half-done rename would pass for done next time.
  bd::Transaccion transaccion(conexion);
  conexion.Ejecutar(agregar);
  conexion.Ejecutar(QByteArray("UPDATE ") + c.Tabla + " SET " + c.Columna + " = " + c.Anterior);
  transaccion.Confirmar();
}

}  // namespace

void ActualizarEstructuraBD(bd::Conexion& conexion) {
  for (const TablaEsquema& tabla : TablasEsquema()) {
    try {
      conexion.Ejecutar(tabla.Creacion);
    } catch (const std::exception& error) {
      Registrar(tabla.Nombre.Cadena(), error);
    }
  }
  for (const ColumnaAgregada& columna : kColumnasAgregadas) {
    try {
      AgregarColumna(conexion, columna);
    } catch (const std::exception& error) {
      Registrar(QStringLiteral("%1.%2").arg(columna.Tabla.Cadena(), columna.Columna.Cadena()), error);
    }
  }
  // After the columns, some of which they are on.
  try {
    CrearIndicesBD(conexion);
  } catch (const std::exception& error) {
    Registrar(QStringLiteral("índices"), error);
  }
}

}  // namespace zarvo
