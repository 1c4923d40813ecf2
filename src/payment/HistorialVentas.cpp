/*
 * Lists stored orders and turns them into screen cells. ConsultarVentas builds one grouped
 * statement from the filter and types each row into a VentaListada, which CeldasHistorial or
 * CeldasConsulta then formats with the masks it is given. The balance is not part of that read:
 * SaldoVentaListada works it out for one row with a read of its own, and the caller passes the
 * result to CeldasConsulta. ClientesConVentas gives the customer ids that can serve as the
 * filter's IdCliente.
 */
#include "payment/HistorialVentas.h"

#include "core/formats/Fechas.h"
#include "core/formats/Mascaras.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"

namespace zarvo {
namespace {

// Year first and zero-padded, so comparing these texts gives the same order as comparing the days.
QString Dia(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }

// The money mask without its blanks: "$1,234.50".
QString Dinero(double valor, const QString& formatoMoneda) {
  return FormatearNumero(valor, formatoMoneda).remove(QLatin1Char(' '));
}

QString ConClave(const QString& clave, double valor, const QString& formatoMoneda) {
  return clave + QLatin1Char(' ') + Dinero(valor, formatoMoneda);
}

// The history statement's columns, read by position: a long list is read
// row after row.
enum Col {
  // The order here must match the SELECT list in ConsultarVentas. A column added or moved in one
  // has to change in the other, or values land in the wrong fields.
  cId,
  cNumero,
  cFecha,
  cTermino,
  cOrden,
  cImporteTotal,
  cSerie,
  cFolio,
  cCorte,
  cMoneda,
  cEnviado,
  cPendiente,
  cCliente,
  cEstatus,
  cRazonSocial,
  cSumaCantidad,
  cSumaTotal
};

}  // namespace

QStringList CeldasHistorial(const VentaListada& v, const QString& formatoNumero,
                            const QString& formatoMoneda) {
  return {v.Numero,
          FechaCortaTexto(v.Fecha),
          FormatearNumero(v.Cantidad, formatoNumero),
          ConClave(v.ClaveMoneda, v.Importe, formatoMoneda),
          v.Serie + QLatin1Char('-') + v.FolioVenta,
          v.Estatus,
          QString::number(v.Id),
          v.NumeroOrden,
          v.CorteCajaRealizado};
}

// A negative saldo is written as 0: a balance of -5 shows as a zero amount.
QStringList CeldasConsulta(const VentaListada& v, double saldo, const QString& formatoNumero,
                           const QString& formatoMoneda) {
  // One column, one way of writing an amount: the key, a blank, the amount.
  return {FechaCortaTexto(v.Fecha),
          FormatearNumero(v.Cantidad, formatoNumero),
          ConClave(v.ClaveMoneda, v.Importe, formatoMoneda),
          ConClave(v.ClaveMoneda, saldo > 0 ? saldo : 0, formatoMoneda),
          v.Serie + QLatin1Char('-') + v.FolioVenta,
          v.RazonSocial,
          v.Estatus,
          QString::number(v.Id),
          v.NumeroOrden};
}

double SaldoVentaListada(bd::Conexion& conexion, const VentaListada& v, const QString& formatoNumero) {
  if (v.Estatus != kEstatusPedidoAbierto) return ObtenerSaldoVentaCredito(conexion, v.Id, formatoNumero);
  // A quick sale paid in part keeps what it still owes in its header.
  bd::Sentencia s = conexion.Preparar(
      "SELECT Saldo FROM IdsPedidos WHERE ID = :PId AND EXISTS (SELECT 1 FROM idsMovtosVentas WHERE IdVenta "
      "= "
      ":PId AND TipoMovimiento = :PTipo AND Referencia = :PReferencia)");
  s.Enlazar("PId", v.Id).Enlazar("PTipo", kMovtoAbono).Enlazar("PReferencia", kReferenciaPago);
  // The EXISTS test drops the row when no payment movement is stored, so no row means the whole
  // amount is owed. With Importe 100 and Saldo 40, a sale with a payment gives 40 and one without
  // gives 100.
  return s.Siguiente() ? s.Real("Saldo") : v.Importe;
}

std::vector<VentaListada> ConsultarVentas(bd::Conexion& conexion, const FiltroVentas& filtro) {
  // One statement for the whole range: line sums, status and customer come
  // with each order instead of three reads per row.
  QByteArray sql =
      "SELECT p.ID, p.Numero, p.Fecha, p.FechaTermino, p.NumeroOrden, p.ImporteTotal, p.Serie, "
      "p.FolioVenta, p.CorteCajaRealizado, p.ClaveMoneda, p.Enviado, p.Pendiente, p.IDCliente, "
      "(SELECT e.Estatus FROM idsEstatusPedido e WHERE e.IdEstatusPedido = p.IdEstatus LIMIT 1) AS Estatus, "
      "(SELECT c.RazonSocial FROM IdsClientes c WHERE c.ID = p.IDCliente AND c.IdEmpresa = p.IdEmpresa "
      "LIMIT 1) AS RazonSocial, "
      "TOTAL(d.Cantidad) AS SumaCantidad, TOTAL(d.Total) AS SumaTotal "
      "FROM IdsPedidos p LEFT JOIN IdsPedidosDetalle d ON d.IDPEd = p.ID AND d.Baja = 0 "
      "WHERE p.Fecha BETWEEN :PInicial AND :PFinal AND p.IdCaja = :PIdCaja";
  if (filtro.IdAlmacen) sql += " AND p.IdAlmacen = :PIdAlmacen";
  if (filtro.IdEmpresa) sql += " AND p.IdEmpresa = :PIdEmpresa";
  if (filtro.IdCliente) sql += " AND p.IDCliente = :PIdCliente";
  // The join yields one row per order line; grouping by the order folds them back into one, which
  // is what the two TOTAL sums rely on.
  sql += " GROUP BY p.ID ORDER BY p.ID";

  bd::Sentencia s = conexion.Preparar(sql);
  // BETWEEN includes both ends, so a filter from day 1 to day 3 runs from 00:00:00 of day 1 to
  // 00:00:00 of day 4.
  s.Enlazar("PInicial", Dia(filtro.Inicial)).Enlazar("PFinal", Dia(filtro.Final.addDays(1)));
  s.Enlazar("PIdCaja", filtro.IdCaja);
  // Each optional value is bound under the same test that put its condition in the text; the two
  // groups of tests must stay alike. SQLite treats an unbound parameter as null, and comparing
  // with it matches no row.
  if (filtro.IdAlmacen) s.Enlazar("PIdAlmacen", *filtro.IdAlmacen);
  if (filtro.IdEmpresa) s.Enlazar("PIdEmpresa", *filtro.IdEmpresa);
  if (filtro.IdCliente) s.Enlazar("PIdCliente", *filtro.IdCliente);

  std::vector<VentaListada> ventas;
  while (s.Siguiente()) {
    VentaListada v;
    v.Id = int(s.Entero64En(cId));
    v.Numero = s.TextoEn(cNumero);
    const QString termino = s.TextoEn(cTermino).trimmed();
    // The two columns hold different date formats, hence the two readers. The range is tested on
    // p.Fecha, so an order of day 3 completed on day 5 is listed under day 3 but shows day 5.
    v.Fecha = termino.isEmpty() ? DiaDeTextoAMD(s.TextoEn(cFecha)) : DiaDeTextoSqlLite(termino);
    // Baja = 0 sits in the join condition, not in WHERE, so an order whose lines are all removed
    // is still listed; TOTAL then gives 0 rather than null.
    v.Cantidad = s.RealEn(cSumaCantidad);
    v.ConImporteTotal = !s.EsNuloEn(cImporteTotal) && !s.TextoEn(cImporteTotal).trimmed().isEmpty();
    // A stored "0" counts as present and is kept; the sum of the lines steps in only for a null or
    // blank ImporteTotal.
    v.Importe = v.ConImporteTotal ? s.RealEn(cImporteTotal) : s.RealEn(cSumaTotal);
    v.Serie = s.TextoEn(cSerie);
    v.FolioVenta = s.TextoEn(cFolio);
    v.Estatus = s.TextoEn(cEstatus);
    v.NumeroOrden = s.TextoEn(cOrden);
    v.CorteCajaRealizado = s.TextoEn(cCorte).trimmed();
    v.ClaveMoneda = s.TextoEn(cMoneda);
    v.RazonSocial = s.TextoEn(cRazonSocial);
    v.IdCliente = int(s.Entero64En(cCliente));
    v.Enviado = s.Entero64En(cEnviado) != 0;
    // Text that is not a number converts to 0 and so reads as not pending, while "1" and "-1" both
    // read as pending.
    v.Pendiente = s.TextoEn(cPendiente).trimmed().toDouble() != 0;
    ventas.push_back(std::move(v));
  }
  return ventas;
}

std::vector<ClienteConVentas> ClientesConVentas(bd::Conexion& conexion, int idEmpresa) {
  // DISTINCT works on the whole row of three columns, in spite of the parentheses. The join leaves
  // out orders whose customer is not in IdsClientes.
  bd::Sentencia s = conexion.Preparar(
      "SELECT DISTINCT(IdsPedidos.IDCliente) AS IdCliente, IdsClientes.NumeroCliente, "
      "IdsClientes.RazonSocial "
      "FROM IdsPedidos, IdsClientes WHERE IdsPedidos.IDCliente = IdsClientes.ID AND IdsPedidos.IdEmpresa = "
      ":PIdEmpresa");
  s.Enlazar("PIdEmpresa", idEmpresa);
  std::vector<ClienteConVentas> clientes;
  while (s.Siguiente())
    clientes.push_back(
        {s.Entero("IdCliente"), s.Texto("NumeroCliente") + QLatin1Char('/') + s.Texto("RazonSocial")});
  return clientes;
}

}  // namespace zarvo
