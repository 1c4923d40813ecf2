/*
 * Finds the sale a return is made against and records it in the return's state. A typed number or
 * folio goes through BuscarVentaDevolucion, which yields one sale and says whether it is still in
 * the window; the search by dates goes through ConsultarVentasDevolucion, whose rows carry the
 * sale's id for LeerVentaDevolucion to read back. Both ways give a VentaDevolucion, which
 * ElegirVentaDevolucion copies into EstadoDevolucion along with the customer. The window in days
 * comes from the port and is passed in by the caller; the search by dates takes no window, so its
 * rows may be older.
 */
#include "returns/BusquedaVentaDevolucion.h"

#include <cstdlib>

#include "backoffice/soap/Respuesta.h"
#include "core/formats/Fechas.h"
#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/ValoracionDevolucion.h"

namespace zarvo {

namespace {

// 86,400,000 ms, the divisor that turns a span from msecsTo into whole days.
constexpr qint64 kMsPorDia = 24LL * 60 * 60 * 1000;

// The conditions of a sale that may be returned: paid and sent.
constexpr const char* kVentaDevolvible = "CAST(IdEstatus AS INTEGER) = 2 AND Enviado = 1";

// Reads the row the statement stands on, so Siguiente must have returned true. The query has to
// select these six columns under these names; both callers do.
VentaDevolucion LeerVenta(const bd::Sentencia& fila) {
  VentaDevolucion v;
  v.Id = fila.Entero("ID");
  v.NumeroOrden = fila.Texto("NumeroOrden");
  v.FolioVenta = fila.Texto("FolioVenta");
  v.Serie = fila.Texto("Serie");
  v.IdCliente = fila.Entero("IDCliente");
  v.FechaTermino = fila.Texto("FechaTermino");
  return v;
}

// Drops the time of the stored text: "05/01/2024 18:40:00" becomes "05/01/2024".
QString FechaCorta(const QString& fechaTermino) {
  return StrToDateTimeSqlLite(fechaTermino).date().toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

// The port's list holds the status of the answer in element 0 and the policies from element 1 on.
std::optional<int> ObtenerDiasPoliticaDevolucion(PuertoDevoluciones& puerto) {
  const QList<backoffice::clPoliticaDevolucion> politicas = puerto.ObtenerPoliticasDevoluciones();
  // The size is tested first, so front() and politicas[1] both exist from here on.
  if (politicas.size() < 2 || !backoffice::soap::EstadoDe(politicas.front()).Exito()) return std::nullopt;
  bool ok = false;
  // Blanks around the number are accepted; an empty text or "30.5" leaves ok false and throws.
  const int dias = politicas[1].Valor.trimmed().toInt(&ok);
  if (!ok)
    throw ErrorDevolucion(QStringLiteral("Los días de la política de devolución no son un número entero: ") +
                          politicas[1].Valor);
  return dias;
}

// Counts from midnight of the sale's day, so the hour of the sale does not matter. With dias 30, a
// sale of 01/01 at 18:00 passes until 31/01 23:59 (30 whole days) and fails from 01/02 00:00 (31).
// The span is absolute, so a date after ahora is measured by its distance too.
bool ValidarPoliticaDevolucion(const QString& fecha, int dias, const QDateTime& ahora) {
  const QDateTime inicio(StrToDateTimeSqlLite(fecha).date(), QTime(0, 0));
  return std::llabs(inicio.msecsTo(ahora)) / kMsPorDia <= dias;
}

BusquedaDirecta BuscarVentaDevolucion(bd::Conexion& conexion, const ContextoDevolucion& contexto,
                                      const QString& texto, const QString& idCliente, int diasPolitica,
                                      const QDateTime& ahora) {
  // The warehouse is that of the user's returns register, while the search by dates uses the sales
  // register.
  const int idAlmacen = LeerCajaDevoluciones(conexion, contexto.Usuario).IdAlmacen;
  const QByteArray columnas =
      "SELECT ID, NumeroOrden, FolioVenta, Serie, IDCliente, FechaTermino FROM IdsPedidos ";
  // When several sales match, the lowest ID wins and only its date is checked against the window.
  const QByteArray condiciones =
      QByteArray(" AND IdAlmacen = :PIdAlmacen AND ") + kVentaDevolvible + " ORDER BY ID LIMIT 1";
  // Empty until one of the branches prepares its own text; the warehouse, common to both, is bound
  // after them.
  std::optional<bd::Sentencia> consulta;
  if (idCliente.isEmpty()) {
    bool ok = false;
    const qint64 numero = texto.trimmed().toLongLong(&ok);
    // Text such as "12a" or an empty one stops here, before any sale is looked up.
    if (!ok) throw ErrorDevolucion(QStringLiteral("El número de venta debe ser un número entero"));
    consulta.emplace(conexion.Preparar(columnas + "WHERE Numero = :PNumero" + condiciones));
    consulta->Enlazar("PNumero", static_cast<std::int64_t>(numero));
  } else {
    consulta.emplace(
        conexion.Preparar(columnas + "WHERE FolioVenta = :PFolio AND IDCliente = :PIdCliente" + condiciones));
    consulta->Enlazar("PFolio", texto.trimmed()).Enlazar("PIdCliente", idCliente.toInt());
  }
  consulta->Enlazar("PIdAlmacen", idAlmacen);
  BusquedaDirecta busqueda;
  // The result starts as NoEncontrada, so no row needs nothing more.
  if (!consulta->Siguiente()) return busqueda;
  busqueda.Venta = LeerVenta(*consulta);
  // Venta is filled for FueraDePlazo as well, so a caller must test Resultado before using the
  // sale.
  busqueda.Resultado = ValidarPoliticaDevolucion(busqueda.Venta.FechaTermino, diasPolitica, ahora)
                           ? ResultadoBusqueda::Encontrada
                           : ResultadoBusqueda::FueraDePlazo;
  return busqueda;
}

// conCliente must match the branch BuscarVentaDevolucion took, or the message names the wrong kind
// of number.
QString MensajeVentaNoEncontrada(const QString& texto, bool conCliente) {
  const QString porFecha =
      QStringLiteral("Deje \"Folio Venta\" vacío y presione Enter para buscarla por fecha.");
  if (conCliente)
    return QStringLiteral("No se encontró una venta pagada y enviada del cliente con el folio %1. ")
               .arg(texto.trimmed()) +
           porFecha;
  return QStringLiteral(
             "No se encontró una venta pagada y enviada con el número %1. El número de la venta está en la "
             "columna \"IdWeb\" del Historial de Ventas (no es el folio del ticket). ")
             .arg(texto.trimmed()) +
         porFecha;
}

ConsultaVentasDevolucion ConsultarVentasDevolucion(bd::Conexion& conexion, const ContextoDevolucion& contexto,
                                                   const FiltrosVentasDevolucion& filtros) {
  ConsultaVentasDevolucion resultado;
  std::optional<int> cliente;
  // A customer already set on the return wins over the typed filters, which are then not read.
  if (!filtros.IdCliente.isEmpty()) {
    cliente = filtros.IdCliente.toInt();
  } else if (!filtros.NumeroCliente.isEmpty() || !filtros.RazonSocial.isEmpty()) {
    cliente = ResolverFiltroCliente(conexion, contexto, filtros.NumeroCliente, filtros.RazonSocial);
    // Returning here keeps a name that matches nobody from listing the sales of every customer.
    if (!cliente) return resultado;
    resultado.ClienteEncontrado = cliente;
  }
  const CajaVentas caja = LeerCajaVentas(conexion, contexto.Usuario);
  // Subqueries rather than joins keep one row per sale however many lines it has. TOTAL gives 0
  // instead of NULL for a sale without lines, and a line whose Baja is NULL counts as not removed.
  QByteArray sql =
      "SELECT p.ID, p.FolioVenta, p.FechaTermino, p.ImporteTotal, p.Serie, p.ClaveMoneda, p.ClaveMonedaBase, "
      "p.ValorTipoCambio, "
      "(SELECT e.Estatus FROM idsEstatusPedido e WHERE e.IdEstatusPedido = p.IdEstatus LIMIT 1) AS Estatus, "
      "(SELECT TOTAL(d.Cantidad) FROM IdsPedidosDetalle d WHERE d.IDPEd = p.ID AND COALESCE(d.Baja, 0) = 0) "
      "AS Cantidad, "
      "(SELECT TOTAL(d.Total) FROM IdsPedidosDetalle d WHERE d.IDPEd = p.ID AND COALESCE(d.Baja, 0) = 0) "
      "AS SumaTotal FROM IdsPedidos p WHERE p.Fecha BETWEEN :PInicio AND :PFin AND p.IdCaja = :PIdCaja "
      "AND p.IdAlmacen = :PIdAlmacen AND CAST(p.IdEstatus AS INTEGER) = 2 AND p.Enviado = 1";
  // PIdCliente is in the text only when there is a customer, so its binding below must follow the
  // same test.
  sql += cliente ? " AND p.IDCliente = :PIdCliente ORDER BY p.ID" : " ORDER BY p.Numero, p.ID";
  bd::Sentencia consulta = conexion.Preparar(sql);
  // The end is midnight after the last day: 01/03 to 05/03 binds "03-01 00:00:00" and "03-06
  // 00:00:00" of the year, which takes in the whole of the 5th. BETWEEN includes both ends.
  consulta.Enlazar("PInicio", filtros.FechaInicial.toString(QStringLiteral("yyyy-MM-dd 00:00:00")))
      .Enlazar("PFin", filtros.FechaFinal.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")))
      .Enlazar("PIdCaja", caja.IdCaja)
      .Enlazar("PIdAlmacen", caja.IdAlmacen);
  if (cliente) consulta.Enlazar("PIdCliente", *cliente);
  while (consulta.Siguiente()) {
    FilaVentaDevolucion f;
    f.IdVenta = consulta.Entero("ID");
    f.Folio = consulta.Texto("FolioVenta");
    f.Fecha = FechaCorta(consulta.Texto("FechaTermino"));
    f.Cantidad = FormatearNumero(consulta.Real("Cantidad"), contexto.FormatoNumero);
    // A sale stored here carries no header amount (only the back office's
    // copy does): its lines say what it was charged, as in the sales history.
    const bool conImporte =
        !consulta.EsNulo("ImporteTotal") && !consulta.Texto("ImporteTotal").trimmed().isEmpty();
    // A NULL or blank header falls back to the lines: 100 and 50.5 give 150.5. A stored 0 counts
    // as an amount and is kept.
    const double importe = conImporte ? consulta.Real("ImporteTotal") : consulta.Real("SumaTotal");
    // In the sale's currency, named when foreign as its detail names it.
    f.Importe = ImporteEnMonedaDeVenta(FormatearNumero(importe, contexto.FormatoMoneda).remove(u' '),
                                       MonedaExtranjeraDeFila(consulta, contexto.ClaveMoneda));
    // Uses f.Folio, so it has to be set before: Serie "A" and folio "123" give "A-123".
    f.SerieFolio = consulta.Texto("Serie") + u'-' + f.Folio;
    f.Estatus = consulta.Texto("Estatus");
    resultado.Filas.append(f);
  }
  return resultado;
}

// Does not test status, register or warehouse again; the id is expected from a row that already
// met those conditions.
std::optional<VentaDevolucion> LeerVentaDevolucion(bd::Conexion& conexion, int idVenta) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT ID, NumeroOrden, FolioVenta, Serie, IDCliente, FechaTermino FROM IdsPedidos WHERE ID = :PId");
  consulta.Enlazar("PId", idVenta);
  if (!consulta.Siguiente()) return std::nullopt;
  return LeerVenta(consulta);
}

void ElegirVentaDevolucion(bd::Conexion& conexion, const ContextoDevolucion& contexto,
                           EstadoDevolucion& estado, const VentaDevolucion& venta) {
  estado.IdVentaDevolucion = venta.Id;
  estado.NumeroOrdenVentaDevolucion = venta.NumeroOrden;
  // A line chosen from an earlier sale does not belong to this one, so the choice is cleared.
  estado.IdDetalleVentaDevolucion = 0;
  FijarClienteDevolucion(conexion, contexto, estado, venta.IdCliente);
}

void FijarClienteDevolucion(bd::Conexion& conexion, const ContextoDevolucion& contexto,
                            EstadoDevolucion& estado, int idCliente) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT PrecioProducto FROM IdsClientes WHERE ID = :PId AND IdEmpresa = :PIdEmpresa LIMIT 1");
  consulta.Enlazar("PId", idCliente).Enlazar("PIdEmpresa", contexto.IdEmpresa);
  // The id is set even when the company has no such customer; only the price list is then left
  // empty.
  estado.IdClienteDevolucion = QString::number(idCliente);
  estado.PrecioClienteDevolucion = consulta.Siguiente() ? consulta.Texto("PrecioProducto") : QString();
}

std::optional<ClienteFiltro> LeerClienteFiltro(bd::Conexion& conexion, const ContextoDevolucion& contexto,
                                               int idCliente) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT NumeroCliente, RazonSocial FROM IdsClientes WHERE ID = :PId AND IdEmpresa = :PIdEmpresa LIMIT "
      "1");
  consulta.Enlazar("PId", idCliente).Enlazar("PIdEmpresa", contexto.IdEmpresa);
  if (!consulta.Siguiente()) return std::nullopt;
  return ClienteFiltro{consulta.Texto("NumeroCliente"), consulta.Texto("RazonSocial")};
}

std::optional<int> ResolverFiltroCliente(bd::Conexion& conexion, const ContextoDevolucion& contexto,
                                         const QString& numero, const QString& razonSocial) {
  // Without this, two empty filters would search for a customer whose name is empty.
  if (numero.isEmpty() && razonSocial.isEmpty()) return std::nullopt;
  // Both filled: the number decides, being the customer's key.
  bd::Sentencia consulta = conexion.Preparar(
      numero.isEmpty()
          ? "SELECT ID FROM IdsClientes WHERE RazonSocial = :PValor AND IdEmpresa = :PIdEmpresa "
            "ORDER BY ID LIMIT 1"
          : "SELECT ID FROM IdsClientes WHERE NumeroCliente = :PValor AND IdEmpresa = :PIdEmpresa "
            "ORDER BY ID LIMIT 1");
  // Both queries share the name PValor, so the value must be picked by the same test as the text.
  consulta.Enlazar("PValor", numero.isEmpty() ? razonSocial : numero)
      .Enlazar("PIdEmpresa", contexto.IdEmpresa);
  if (!consulta.Siguiente()) return std::nullopt;
  return consulta.Entero("ID");
}

}  // namespace zarvo
