/*
 * Looks up finished returns on the back office and prepares them for display. The warehouse read
 * from the store narrows the query, each return found becomes a row of text cells, and the id kept
 * in that row is what CargarDevolucion needs to bring its lines and totals. Nothing is written
 * here, neither to the store nor to the back office.
 */
#include "returns/HistorialDevoluciones.h"

#include "core/formats/ImporteConLetra.h"
#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/RespuestasDevolucion.h"

namespace zarvo {

namespace {

// Series "A" and folio 15 give "A/15".
QString SerieFolio(const backoffice::clDevoluciones& d) { return d.Serie + u'/' + QString::number(d.Folio); }

QString Dinero(const backoffice::soap::Decimal& valor, const ContextoDevolucion& c) {
  return FormatoMonedaSinEspacios(valor.ToDouble(), c.FormatoMoneda);
}

}  // namespace

// Goes by the seller, not by the register itself: it takes the seller tied to the user's returns
// register and then the warehouse of that seller's first row with TipoCaja 2. Gives 0 when there
// is no row or its id is not a number. LeerAlmacenConsultaDevoluciones uses the register's own
// warehouse, so the two can differ.
int LeerAlmacenHistorialDevoluciones(bd::Conexion& conexion, const QString& usuario) {
  const CajaDevoluciones caja = LeerCajaDevoluciones(conexion, usuario);
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdAlmacen FROM idsInformacionVendedor WHERE TipoCaja = 2 AND IdInfoVendedor = :PIdVendedor "
      "ORDER BY IdsInfoUsuarioVendedor LIMIT 1");
  s.Enlazar("PIdVendedor", caja.IdVendedorAsociado);
  return s.Siguiente() ? s.Texto("IdAlmacen").toInt() : 0;
}

int LeerAlmacenConsultaDevoluciones(bd::Conexion& conexion, const QString& usuario) {
  const CajaDevoluciones caja = LeerCajaDevoluciones(conexion, usuario);
  return caja.Encontrada ? caja.IdAlmacen : 0;
}

QList<backoffice::clDevoluciones> ConsultarDevolucionesTerminadas(PuertoDevoluciones& puerto,
                                                                  const QDate& desde, const QDate& hasta,
                                                                  int idAlmacen) {
  // The edits' own dates: whether the end day counts is the back office's rule.
  return devoluciones::Filas(puerto.ObtenerDevoluciones(
      QDateTime(desde, QTime(0, 0)), QDateTime(hasta, QTime(0, 0)), kEstatusDevolucionTerminada, idAlmacen));
}

QString TextoFechaHoraDevolucion(const QDateTime& fecha) {
  return fecha.isValid() ? fecha.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

// Ten cells; from index 6 on they hold the id, customer, series and folio as plain values, so
// nobody has to split the joined "A/15" again.
QStringList CeldasHistorialDevolucion(const backoffice::clDevoluciones& d, const ContextoDevolucion& c) {
  return {TextoFechaHoraDevolucion(d.FechaHoraAlta),
          Dinero(d.ImporteTotal, c),
          SerieFolio(d),
          d.RazonSocialCliente,
          d.NombreAlmacen,
          d.Referencia,
          QString::number(d.IdDevolucion),
          QString::number(d.IdCliente),
          d.Serie,
          QString::number(d.Folio)};
}

// Twelve cells in another order than the history's: the return's id is at index 5 here and at 6
// there, so the indexes cannot be shared.
QStringList CeldasConsultaDevolucion(const backoffice::clDevoluciones& d, const ContextoDevolucion& c) {
  return {TextoFechaHoraDevolucion(d.FechaHoraAlta),
          Dinero(d.ImporteTotal, c),
          SerieFolio(d),
          FormatearNumero(d.CantidadProductos.ToDouble(), c.FormatoNumero),
          d.RazonSocialCliente,
          QString::number(d.IdDevolucion),
          d.DescripcionRazonDevolucion,
          d.Referencia,
          d.Observaciones,
          QString::number(d.Folio),
          d.Serie,
          QString::number(d.IdCliente)};
}

// A return without lines gives zero totals, still with their amount in words.
DevolucionCargada CargarDevolucion(PuertoDevoluciones& puerto, int idDevolucion,
                                   const ContextoDevolucion& c) {
  DevolucionCargada cargada;
  const auto redondear = [&c](double x) { return RedondearConMascara(x, c.FormatoNumero); };
  for (const auto& l : devoluciones::Filas(puerto.ObtenerDetalleDevolucion(idDevolucion))) {
    RenglonDevolucion r;
    r.Codigo = l.CodigoProducto;
    r.Descripcion = l.Producto;
    r.IdProducto = l.IdProducto;
    r.Cantidad = l.Cantidad.ToDouble();
    r.PrecioUnitario = l.PrecioUnitario.ToDouble();
    r.PorcDescuento = l.PorcDescuento.ToDouble();
    r.Subtotal = l.SubTotal.ToDouble();
    // The stored amount is shown as stored: what is not subtotal is tax.
    r.Iva = l.Importe.ToDouble() - r.Subtotal;
    cargada.Renglones.append(r);
    // Each line is rounded before it is added, while the line itself keeps its stored values. The
    // tax total comes from ImporteImpuestos, whereas a line's tax is its amount less its subtotal:
    // 116 less 100 shows 16.
    cargada.Totales.Total += redondear(l.Importe.ToDouble());
    cargada.Totales.Unidades += redondear(l.Cantidad.ToDouble());
    cargada.Totales.Subtotal += redondear(l.SubTotal.ToDouble());
    cargada.Totales.Iva += redondear(l.ImporteImpuestos.ToDouble());
  }
  TotalesDevolucion& t = cargada.Totales;
  // Rounded again because sums of doubles drift: 0.1 + 0.2 gives 0.30000000000000004. The words
  // are made after this, so they match the figure shown.
  t.Total = redondear(t.Total);
  t.Unidades = redondear(t.Unidades);
  t.Subtotal = redondear(t.Subtotal);
  t.Iva = redondear(t.Iva);
  t.ImporteLetra = ObtenerImporteConLetra(t.Total, c.DescripcionMoneda, c.ClaveMoneda);
  return cargada;
}

}  // namespace zarvo
