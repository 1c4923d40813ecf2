/*
 * Keeps the rows of the returns grid in step with the lines the back office holds. Rows come from
 * a freshly recorded item or from a read-back, and the same rows feed the cell texts and totals.
 * An edit is first valued against the local store, then carried out as a delete of the old line
 * followed by adding a new one. When a delete or an edit fails along the way, the rows are read
 * again from the back office, and a fallback list stands in if that read fails as well.
 */
#include "returns/RenglonesDevolucion.h"

#include <cmath>

#include "core/formats/ImporteConLetra.h"
#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/RespuestasDevolucion.h"

namespace zarvo {

using devoluciones::FalloRegistrado;
using devoluciones::Filas;
using devoluciones::kSinRespuesta;
using devoluciones::Rechazo;

namespace {

const QString kContextoEliminar = QStringLiteral(" Error al eliminar el detalle devolución : ");
const QString kContextoEditar = QStringLiteral(" Error editar detalle devolución : ");
const QString kValoresInvalidos = QStringLiteral("Ingrese únicamente valores válidos");
const QString kTablaSinActualizar = QStringLiteral("No se pudo actualizar la tabla de la devolución");

QString Corto(double valor) { return FormatearNumero(valor, QString()); }

// A cell's number: "$" and "," dropped, blanks around ignored.
std::optional<double> LeerNumeroCelda(QString texto) {
  // "$1,234.50" gives 1234.5. Every comma is dropped, so "12,5" is read as 125, not as twelve and
  // a half.
  texto.remove(u'$').remove(u',');
  bool ok = false;
  const double valor = texto.trimmed().toDouble(&ok);
  // Empty text ends up here too, so a cleared cell is not taken for zero.
  if (!ok) return std::nullopt;
  return valor;
}

// Rows read back from the back office; when they cannot be read, `respaldo`
// and a message saying the grid was not refreshed.
void Reconstruir(PuertoDevoluciones& puerto, int idDevolucion, ResultadoRenglones& res,
                 const QList<RenglonDevolucion>& anteriores, const QList<RenglonDevolucion>& respaldo) {
  // LeerRenglonesDevolucion returns a complete list or throws, so res.Renglones is not left half
  // filled. The refresh failure is added below any message already present, because the first
  // failure is the one that explains what happened.
  try {
    res.Renglones = LeerRenglonesDevolucion(puerto, idDevolucion, anteriores);
    res.Reconstruido = true;
  } catch (const std::exception& e) {
    res.Renglones = respaldo;
    if (!res.Mensaje.isEmpty()) res.Mensaje += u'\n';
    res.Mensaje += kTablaSinActualizar + u'\n' +
                   FalloRegistrado(e, QStringLiteral(" Error al leer el detalle devolución : "));
  }
}

// Both ids are needed: the valuation request names the sale as well as its line.
struct LineaVentaRenglon {
  int IdVenta = 0;
  int IdDetalleVenta = 0;
};

// The sale line a row was recorded on: by its local id, or by the back
// office's id for a row read back that no local line was known for.
std::optional<LineaVentaRenglon> LineaDelRenglon(bd::Conexion& conexion, const RenglonDevolucion& r) {
  // The two branches exclude each other: a positive local id decides alone, and the back office's
  // id is tried when there is none. A row with IdDetalleVenta 0 and IdDetallePedido 512 is looked
  // up by 512. The product must match in both cases, and the ordering makes the lowest ID win
  // among duplicates.
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT ID, IDPEd FROM IdsPedidosDetalle WHERE IDPRoducto = :PIdProducto AND "
      "((:PIdDetalle > 0 AND ID = :PIdDetalle) OR "
      "(:PIdDetalle <= 0 AND :PIdPedidoDetalle > 0 AND IDPEdidoDetalle = :PIdPedidoDetalle)) "
      "ORDER BY ID LIMIT 1");
  consulta.Enlazar("PIdProducto", r.IdProducto)
      .Enlazar("PIdDetalle", r.IdDetalleVenta)
      .Enlazar("PIdPedidoDetalle", r.IdDetallePedido);
  if (!consulta.Siguiente()) return std::nullopt;
  return LineaVentaRenglon{consulta.Entero("IDPEd"), consulta.Entero("ID")};
}

// Deletes the line's taxes, then the line with its recorded quantity.
// Empty when both were accepted; otherwise the message.
QString BorrarLinea(PuertoDevoluciones& puerto, int idDevolucion, const RenglonDevolucion& r) {
  // The first refused tax stops the work, leaving the line in place but possibly without some of
  // its taxes. Exceptions pass through to the callers, which then read the rows back, since part
  // of the deletion may have happened.
  for (const auto& impuesto : Filas(puerto.ObtenerDetalleDevolucionImpuestos(r.IdDetalleDevolucion)))
    if (const QString m = Rechazo(puerto.EliminarDetalleDevolucionImpuesto(
            impuesto.IdDetalleDevolucionImpuesto, r.IdDetalleDevolucion));
        !m.isEmpty())
      return m;
  return Rechazo(puerto.EliminarDetalleDevolucion(idDevolucion, r.IdDetalleDevolucion, r.IdProducto,
                                                  r.IdAlmacen, r.Cantidad));
}

}  // namespace

// Meant for a result whose line was accepted; otherwise the line id is empty text and becomes 0.
// The amounts come from the result's valuation, which was credited before sending, and not from
// the request's.
RenglonDevolucion RenglonDeRegistro(const SolicitudRegistroDevolucion& s,
                                    const ResultadoRegistroDevolucion& res) {
  const ValoracionDevolucion& v = res.Valoracion;
  RenglonDevolucion r;
  r.IdDetalleDevolucion = res.IdDetalleDevolucion.toInt();
  r.IdDetallePedido = v.IdDetallePedido;
  r.IdDetalleVenta = v.IdDetalleVenta;
  r.IdProducto = v.IdProducto;
  r.IdAlmacen = s.IdAlmacen;
  r.Codigo = v.CodigoProducto;
  r.Descripcion = v.DescripcionProducto;
  r.Cantidad = v.Cantidad;
  r.PrecioUnitario = v.PrecioUnitario;
  r.PorcDescuento = v.PorcDescuentoLinea;
  r.Subtotal = v.Subtotal;
  r.Iva = v.Iva;
  r.Ieps = v.Ieps;
  r.Rebajado = v.Base.Rebajada();
  r.IdRazon = s.Pantalla.IdRazonLinea;
  r.Observaciones = s.Pantalla.ObservacionesLinea;
  return r;
}

QString FormatoMonedaSinEspacios(double valor, const QString& formatoMoneda) {
  return FormatearNumero(valor, formatoMoneda).remove(u' ');
}

// Columns 13, 14 and 15 repeat the texts of 2, 3 and 4. Ids of zero or less appear as blanks in
// columns 11, 12 and 16, and a column without a case, such as 7, gives empty text.
QString TextoCeldaRenglon(const RenglonDevolucion& r, int columna, const ContextoDevolucion& c) {
  const auto dinero = [&c](double x) { return FormatoMonedaSinEspacios(x, c.FormatoMoneda); };
  switch (columna) {
    case 0:
      return r.Codigo;
    case 1:
      return r.Descripcion;
    case 2:
    case 13:
      return FormatearNumero(r.Cantidad, c.FormatoNumero);
    case 3:
    case 14:
      return dinero(r.PrecioUnitario);
    case 4:
    case 15:
      return Corto(r.PorcDescuento);
    case 5:
      return dinero(r.Subtotal);
    case 6:
      return dinero(r.Importe());
    case 8:
      return QString::number(r.IdProducto);
    case 9:
      return Corto(r.Ieps);
    case 10:
      return Corto(r.Iva);
    case 11:
      return r.IdDetalleDevolucion > 0 ? QString::number(r.IdDetalleDevolucion) : QString();
    case 12:
      return r.IdAlmacen > 0 ? QString::number(r.IdAlmacen) : QString();
    case 16:
      return r.IdDetallePedido > 0 ? QString::number(r.IdDetallePedido) : QString();
    default:
      return {};
  }
}

// Amounts are added unrounded and rounded once at the end, the total on its own sum. With a
// two-decimal mask, a subtotal of 10.004 and Iva of 1.604 show as 10.00 and 1.60, but the total of
// 11.608 shows as 11.61. Units are left unrounded.
TotalesDevolucion SumarRenglones(const QList<RenglonDevolucion>& renglones, const ContextoDevolucion& c) {
  TotalesDevolucion t;
  for (const auto& r : renglones) {
    t.Subtotal += r.Subtotal;
    t.Iva += r.Iva;
    t.Ieps += r.Ieps;
    t.Total += r.Importe();
    t.Unidades += r.Cantidad;
  }
  const auto redondear = [&c](double x) { return RedondearConMascara(x, c.FormatoNumero); };
  t.Subtotal = redondear(t.Subtotal);
  t.Iva = redondear(t.Iva);
  t.Ieps = redondear(t.Ieps);
  t.Total = redondear(t.Total);
  // The amount in words is taken from the rounded total, so that it agrees with the figure shown;
  // without rows it stays empty.
  if (!renglones.isEmpty())
    t.ImporteLetra = ObtenerImporteConLetra(t.Total, c.DescripcionMoneda, c.ClaveMoneda);
  return t;
}

// Units and the amount in words are not kept in the state.
void AplicarTotales(EstadoDevolucion& estado, const TotalesDevolucion& t) {
  estado.SubtotalDevolucion = t.Subtotal;
  estado.IvaDevolucion = t.Iva;
  estado.IepsDevolucion = t.Ieps;
  estado.TotalDevolucion = t.Total;
}

// Identity and amounts are taken from the back office; the known rows supply what is not read from
// its lines, such as the local sale line id and the Rebajado mark.
QList<RenglonDevolucion> LeerRenglonesDevolucion(PuertoDevoluciones& puerto, int idDevolucion,
                                                 const QList<RenglonDevolucion>& conocidos) {
  const auto lineas = Filas(puerto.ObtenerDetalleDevolucion(idDevolucion));
  // Used to tell a replaced row from one whose line still exists, so that a living row does not
  // lend its values to another line.
  const auto enBackoffice = [&lineas](int id) {
    for (const auto& l : lineas)
      if (l.IdDetalleDevolucion == id) return true;
    return false;
  };
  QList<RenglonDevolucion> renglones;
  for (const auto& l : lineas) {
    // A line without a positive id could not be edited or deleted later, so it gets no row.
    if (l.IdDetalleDevolucion <= 0) continue;
    const RenglonDevolucion* local = nullptr;
    // Matching by line id comes first. Failing that, a row whose own line is gone may match by
    // sale line and product: if row 70 was replaced and the back office now lists 71 for the same
    // item, 71 takes over the values of row 70.
    for (const auto& k : conocidos)
      if (k.IdDetalleDevolucion == l.IdDetalleDevolucion) local = &k;
    // A line recorded again whose answer was lost takes the values of the row it replaced.
    if (!local)
      for (const auto& k : conocidos)
        if (k.IdDetallePedido == l.IdDetallePedido && k.IdProducto == l.IdProducto &&
            !enBackoffice(k.IdDetalleDevolucion))
          local = &k;
    RenglonDevolucion r;
    // With no known row, the local sale line id stays 0 and Rebajado stays false. LineaDelRenglon
    // then finds the sale line by the back office's id.
    if (local) {
      r = *local;
    } else {
      r.Codigo = l.CodigoProducto.isEmpty() ? l.NumeroProducto : l.CodigoProducto;
      r.Descripcion = l.Producto;
      r.IdRazon = l.IdRazonDevolucion;
      r.Observaciones = l.Observaciones;
    }
    // Overwrites what was copied from the known row, including the old id when the line was
    // recorded again.
    r.IdDetalleDevolucion = l.IdDetalleDevolucion;
    r.IdDetallePedido = l.IdDetallePedido;
    r.IdProducto = l.IdProducto;
    r.IdAlmacen = l.IdAlmacen;
    r.Cantidad = l.Cantidad.ToDouble();
    r.PrecioUnitario = l.PrecioUnitario.ToDouble();
    r.PorcDescuento = l.PorcDescuento.ToDouble();
    r.Subtotal = l.SubTotal.ToDouble();
    const double impuestos = l.ImporteImpuestos.ToDouble();
    // Lines are sent with both taxes summed and the special tax as 0, so the known row's split is
    // kept while its sum still agrees: 16 plus 8 against 24. The tolerance absorbs floating-point
    // noise. Otherwise the split comes from the back office: taxes of 24 with 8 special give Iva
    // 16.
    if (!local || std::abs(local->Iva + local->Ieps - impuestos) > 1e-9) {
      r.Ieps = l.ImporteImpuestosEspeciales.ToDouble();
      r.Iva = impuestos - r.Ieps;
    }
    renglones.append(r);
  }
  return renglones;
}

ResultadoRenglones EliminarRenglonDevolucion(PuertoDevoluciones& puerto, int idDevolucion,
                                             const QList<RenglonDevolucion>& renglones, int indice) {
  ResultadoRenglones res;
  res.Renglones = renglones;
  // The rows are already in the result, so an invalid index returns them unchanged with a message,
  // and the back office is not called.
  if (indice < 0 || indice >= renglones.size()) {
    res.Mensaje = renglones.isEmpty() ? QStringLiteral("No hay datos en la tabla")
                                      : QStringLiteral("Seleccione uno o más registros a eliminar");
    return res;
  }
  try {
    res.Mensaje = BorrarLinea(puerto, idDevolucion, renglones[indice]);
  } catch (const std::exception& e) {
    res.Mensaje = FalloRegistrado(e, kContextoEliminar);
  }
  // Both deletions were accepted, so the row is dropped locally without another read.
  if (res.Mensaje.isEmpty()) {
    res.Aceptado = true;
    res.Renglones.removeAt(indice);
    return res;
  }
  // The delete's outcome is unknown here: the rows stay as they were.
  Reconstruir(puerto, idDevolucion, res, renglones, renglones);
  return res;
}

std::variant<SolicitudEdicionDevolucion, QString> PrepararEdicionDevolucion(
    bd::Conexion& conexion, const ContextoDevolucion& contexto, const EstadoDevolucion& estado,
    const QList<RenglonDevolucion>& renglones, int indice, const EdicionRenglon& edicion,
    const QDateTime& ahora) {
  if (indice < 0 || indice >= renglones.size())
    return QStringLiteral("Seleccione uno o más registros a eliminar");
  // Quantity, price and discount, columns 2 to 4, are the editable ones.
  if (edicion.Columna < 2 || edicion.Columna > 4) return kValoresInvalidos;
  const RenglonDevolucion& actual = renglones[indice];
  const std::optional<double> valor = LeerNumeroCelda(edicion.Texto);
  if (!valor) return kValoresInvalidos;

  // Starts from the current row so that the reason, remarks, warehouse and the two values not
  // being edited carry over.
  RenglonDevolucion nuevo = actual;
  switch (edicion.Columna) {
    case 2:
      // Quantities below one are refused, so 0.5 does not pass although the value may have
      // decimals.
      if (*valor < 1) return QStringLiteral("Indique una Cantidad de Producto Válida");
      nuevo.Cantidad = *valor;
      break;
    case 3:
      if (*valor < 1) return QStringLiteral("Indique una Precio Producto Válido");
      // The typed price is rounded before the valuation, so that the amounts are worked out from
      // the rounded price.
      nuevo.PrecioUnitario = RedondearConMascara(*valor, contexto.FormatoNumero);
      break;
    default:
      // The discount is a whole percentage.
      if (*valor != std::floor(*valor)) return kValoresInvalidos;
      // Both ends are allowed: 0 removes the discount and 100 credits nothing of the price.
      if (*valor < 0 || *valor > 100) return QStringLiteral("Indique una Porcentaje Válido");
      nuevo.PorcDescuento = *valor;
  }

  // The row's own sale line, whatever sale the screen has chosen since.
  const std::optional<LineaVentaRenglon> linea = LineaDelRenglon(conexion, actual);
  if (!linea) return QStringLiteral("No se encontró el producto en la venta seleccionada");
  // Price and discount are passed whichever column was edited, so changing the quantity keeps
  // values typed in an earlier edit.
  SolicitudValoracion pedida;
  pedida.Entrada = EntradaDevolucion::Manual;
  pedida.CodigoProducto = actual.Codigo;
  pedida.Cantidad = nuevo.Cantidad;
  pedida.IdVenta = linea->IdVenta;
  pedida.IdDetalleVenta = linea->IdDetalleVenta;
  pedida.SoloLineaElegida = true;
  pedida.PrecioUnitario = nuevo.PrecioUnitario;
  pedida.PorcDescuentoLinea = nuevo.PorcDescuento;
  auto valorada = ValorarDevolucion(conexion, contexto, pedida);
  if (const QString* mensaje = std::get_if<QString>(&valorada)) return *mensaje;
  const ValoracionDevolucion& v = std::get<ValoracionDevolucion>(valorada);
  // A row read back without a local sale line id gains it here, so its next edit can use that id
  // directly.
  nuevo.IdDetalleVenta = v.IdDetalleVenta;
  nuevo.IdDetallePedido = v.IdDetallePedido;
  nuevo.IdProducto = v.IdProducto;

  SolicitudEdicionDevolucion s;
  s.IdDevolucion = estado.IdDevolucionActual;
  s.Indice = indice;
  s.Renglones = renglones;
  s.Nuevo = nuevo;
  s.Valoracion = v;
  // The row's index is passed as well because this row is being replaced; its old amounts must not
  // count as an earlier part beside the new ones.
  s.EnDevolucion = PartesEnDevolucion(renglones, v.IdDetallePedido, v.IdProducto, indice);
  s.FormatoNumero = contexto.FormatoNumero;
  s.Fecha = ahora;
  return s;
}

ResultadoRenglones EditarRenglonDevolucion(PuertoDevoluciones& puerto, const SolicitudEdicionDevolucion& s) {
  ResultadoRenglones res;
  res.Renglones = s.Renglones;
  // Needs a valid index, which PrepararEdicionDevolucion has checked against the same list. The
  // reference stays valid because s is not changed.
  const RenglonDevolucion& actual = s.Renglones.at(s.Indice);
  RenglonDevolucion nuevo = s.Nuevo;

  // What is still returnable, counting back what this line holds.
  std::optional<double> devuelta;
  QString errorDevuelta;
  try {
    const auto r = puerto.ObtenerCantidadDevuelta(nuevo.IdProducto, nuevo.IdDetallePedido);
    errorDevuelta = Rechazo(r);
    if (errorDevuelta.isEmpty()) {
      const std::optional<double> total = LeerNumeroCelda(r->valorRespuesta);
      // The back office's count still includes the old line. With 10 sold, 6 counted and 2 on this
      // line, 4 remain as returned by others, which leaves 6 for the edited line.
      if (total)
        devuelta = *total - actual.Cantidad;
      else
        errorDevuelta = QStringLiteral("Error al obtener cantidad producto devuelto : ") + r->valorRespuesta;
    }
  } catch (const std::exception& e) {
    errorDevuelta = FalloRegistrado(e, QStringLiteral(" Error al obtener cantidad producto devuelto : "));
  }
  // Up to here nothing has been changed on the back office, so a refusal returns the original rows
  // without a read-back. The check must refuse an empty devuelta, because it is dereferenced
  // below.
  if (auto rechazo = VerificarCantidadDevolvible(s.Valoracion.CantidadVendida, devuelta, errorDevuelta,
                                                 nuevo.Cantidad, s.FormatoNumero)) {
    res.Mensaje = *rechazo;
    return res;
  }
  // The request is constant, so the crediting works on a copy. Price, amounts and the Rebajado
  // mark are then taken from the credited valuation, while quantity and discount stay as typed.
  ValoracionDevolucion v = s.Valoracion;
  PartesAnteriores antes = s.EnDevolucion;
  antes.Devuelta = *devuelta;
  AcreditarParte(v, antes, s.FormatoNumero);
  nuevo.PrecioUnitario = v.PrecioUnitario;
  nuevo.Subtotal = v.Subtotal;
  nuevo.Iva = v.Iva;
  nuevo.Ieps = v.Ieps;
  nuevo.Rebajado = v.Base.Rebajada();

  // Once the old line is deleted its row must not outlive a failed read-back.
  QList<RenglonDevolucion> respaldo = s.Renglones;
  try {
    // The old line goes first. If its removal is refused, no new line is sent and the fallback
    // still includes the old row.
    if (const QString m = BorrarLinea(puerto, s.IdDevolucion, actual); !m.isEmpty()) {
      res.Mensaje = QStringLiteral("No se pudo editar el Detalle Devolucion: ") + m;
      Reconstruir(puerto, s.IdDevolucion, res, s.Renglones, respaldo);
      return res;
    }
    // Done before the new line is sent, so that an exception from that call falls back to a list
    // without the deleted row.
    respaldo.removeAt(s.Indice);
    backoffice::DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion d;
    using backoffice::soap::Decimal;
    d.idDevolucion = s.IdDevolucion;
    d.idAlmacen = nuevo.IdAlmacen;
    d.idProducto = nuevo.IdProducto;
    d.cantidad = Decimal::DesdeDouble(nuevo.Cantidad);
    d.precioUnitario = Decimal::DesdeDouble(nuevo.PrecioUnitario);
    d.porcDescuento = Decimal::DesdeDouble(nuevo.PorcDescuento);
    d.importeDescuento = Decimal::DesdeDouble(v.Descuento);
    d.importeImpuestos = Decimal::DesdeDouble(nuevo.Iva + nuevo.Ieps);
    d.importeImpuestosEspeciales = Decimal::DesdeDouble(0);
    d.subTotal = Decimal::DesdeDouble(nuevo.Subtotal);
    d.importe = Decimal::DesdeDouble(nuevo.Importe());
    d.observaciones = nuevo.Observaciones;
    d.FechaHoraEnviadoTORVANE = s.Fecha;
    d.IdRazonDevolucion = nuevo.IdRazon;
    d.IdDetallePedido = nuevo.IdDetallePedido;
    const auto r = puerto.AgregarDetalleDevolucion(d);
    // A missing answer, a refusal and text that is no positive number all end as 0 and count as
    // not recorded.
    const int id = r && r->idRespuesta == 0 ? r->valorRespuesta.trimmed().toInt() : 0;
    if (id <= 0) {
      // An accepted answer without an id gets the no-answer text, since it carries no refusal to
      // show.
      res.Mensaje = r && r->idRespuesta == 0 ? kSinRespuesta : Rechazo(r);
    } else {
      res.Aceptado = true;
      res.IdDetalleDevolucion = id;
      // The row keeps its place in the grid. Its id is set afterwards because nuevo was copied
      // from the old row and still has the deleted line's id.
      res.Renglones[s.Indice] = nuevo;
      res.Renglones[s.Indice].IdDetalleDevolucion = id;
      return res;
    }
  } catch (const std::exception& e) {
    // Reached by a failed delete as well as a failed add; respaldo tells them apart, as it lacks
    // the row just when the delete had been accepted.
    res.Mensaje = FalloRegistrado(e, kContextoEditar);
  }
  // The old line may be gone and the new one may or may not be stored.
  Reconstruir(puerto, s.IdDevolucion, res, s.Renglones, respaldo);
  return res;
}

}  // namespace zarvo
