/*
 * Records one returned item on the back office in three steps. PrepararRegistroDevolucion gathers
 * a request from the local store and the screen's state, RegistrarDevolucion sends it through the
 * port without touching either, and AplicarRegistroDevolucion copies the outcome back into the
 * state. The uncertain flags travel the full circle: a call whose answer was lost and could not be
 * read back is flagged in the result, kept in the state, and settled at the start of the next
 * request. Within the sending step the header goes before the line, because the line needs the
 * return's id.
 */
#include "returns/RegistroDevolucion.h"

#include "backoffice/soap/ValoresSoap.h"
#include "core/formats/Textos.h"
#include "core/store/BaseDatos.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/RespuestasDevolucion.h"

namespace zarvo {

using backoffice::respuesta;
using backoffice::soap::Decimal;

namespace {

using devoluciones::FalloRegistrado;
using devoluciones::Filas;
using devoluciones::kSinRespuesta;

// These prefixes say what was being attempted when an exception is caught; they are passed to
// FalloRegistrado.
const QString kContextoCantidad = QStringLiteral(" Error al obtener cantidad producto devuelto : ");
const QString kContextoFolio = QStringLiteral(" Error al actualizar serie y folio devolución : ");

Decimal D(double valor) { return Decimal::DesdeDouble(valor); }

// The day's open return of the warehouse with the request's series and folio.
std::optional<int> BuscarEncabezado(PuertoDevoluciones& puerto, const SolicitudRegistroDevolucion& s) {
  // The window runs from midnight to the next midnight of the day in the request: one dated 14:20
  // searches from 00:00 that day to 00:00 the day after. That date is also the one sent in the
  // header.
  const QDate dia = s.Fecha.date();
  for (const auto& d :
       Filas(puerto.ObtenerDevoluciones(QDateTime(dia, QTime(0, 0)), QDateTime(dia.addDays(1), QTime(0, 0)),
                                        s.IdEstatusAbierta, s.IdAlmacen)))
    if (d.Serie == s.Serie && d.Folio == s.Folio && d.IdDevolucion > 0) return d.IdDevolucion;
  // An answer without a match means the back office does not hold the header. A failed read throws
  // instead, and callers depend on that difference to decide whether the folio can be given back.
  return std::nullopt;
}

// The return's lines that this screen does not know of.
QList<backoffice::clDetalleDevolucion> LineasAjenas(PuertoDevoluciones& puerto, int idDevolucion,
                                                    const QList<int>& conocidas) {
  // Ids of zero or less are skipped, since they cannot identify a line to adopt.
  QList<backoffice::clDetalleDevolucion> ajenas;
  for (const auto& l : Filas(puerto.ObtenerDetalleDevolucion(idDevolucion)))
    if (l.IdDetalleDevolucion > 0 && !conocidas.contains(l.IdDetalleDevolucion)) ajenas.append(l);
  return ajenas;
}

backoffice::DatosAgregarDevolucionRetornaIdIntegrada Encabezado(const SolicitudRegistroDevolucion& s) {
  backoffice::DatosAgregarDevolucionRetornaIdIntegrada d;
  d.IdAlmacen = s.IdAlmacen;
  d.IdCliente = s.IdCliente;
  d.IdVendedor = s.IdVendedor;
  d.IdEstatusDevolucion = s.IdEstatusAbierta;
  // The header carries no amounts; the lines do.
  d.SubTotal = d.ImporteTotal = d.ImporteImpuestos = d.ImporteImpuestoEspeciales = d.CantidadProductos = D(0);
  d.Referencia = s.Pantalla.Referencia;
  d.FechaHoraEnviadoTORVANE = s.Fecha;
  d.IdUsuarioEnviaTORVANE = 0;
  d.Observaciones = s.Pantalla.Observaciones;
  // Its lines credit in the base currency whatever currency their sales
  // were made in (a return may hold lines of more than one sale): the
  // return itself has no foreign currency.
  d.ClaveMonedaExtranjera.clear();
  d.ValorTipoCambio = D(0);
  d.IdRazonDevolucion = s.Pantalla.IdRazonEncabezado;
  d.Serie = s.Serie;
  d.Folio = s.Folio;
  d.IdCaja = s.IdCaja;
  return d;
}

// The valuation is passed apart from the request because the amounts to send are the credited ones
// in the result, not those still held in s.Valoracion.
backoffice::DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion Linea(
    const SolicitudRegistroDevolucion& s, const ValoracionDevolucion& v, int idDevolucion) {
  backoffice::DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion d;
  d.idDevolucion = idDevolucion;
  d.idAlmacen = s.IdAlmacen;
  d.idProducto = v.IdProducto;
  d.cantidad = D(v.Cantidad);
  d.precioUnitario = D(v.PrecioUnitario);
  d.porcDescuento = D(v.PorcDescuentoLinea);
  d.importeDescuento = D(v.Descuento);
  // Both taxes travel in one sum and the special-tax field is sent as 0, so they are not counted
  // twice. With Iva 16 and Ieps 8 the line carries 24 and 0.
  d.importeImpuestos = D(v.Iva + v.Ieps);
  d.importeImpuestosEspeciales = D(0);
  d.subTotal = D(v.Subtotal);
  d.importe = D(v.Importe());
  d.observaciones = s.Pantalla.ObservacionesLinea;
  d.FechaHoraEnviadoTORVANE = s.Fecha;
  d.IdRazonDevolucion = s.Pantalla.IdRazonLinea;
  d.IdDetallePedido = v.IdDetallePedido;
  return d;
}

// A call whose answer may be lost: nullopt with `perdida` set when no
// answer came, whatever the back office did with it.
template <class Llamada>
std::optional<respuesta> Enviar(Llamada llamada, const QString& contexto, QString& perdida) {
  // A refusal is still an answer and is returned as such, leaving perdida untouched. An empty
  // answer and an exception both set perdida, since in either case the call may have taken effect.
  try {
    if (std::optional<respuesta> r = llamada()) return r;
    perdida = kSinRespuesta;
  } catch (const std::exception& e) {
    perdida = FalloRegistrado(e, contexto);
  }
  return std::nullopt;
}

}  // namespace

QString ContextoRegistroDevolucion(EntradaDevolucion entrada) {
  return entrada == EntradaDevolucion::Codigo ? QStringLiteral(" Error al guardar la devolución   : ")
                                              : QStringLiteral(" Error al agregar devolución : ");
}

QString ContextoRenglonDevolucion(EntradaDevolucion entrada) {
  return entrada == EntradaDevolucion::Codigo
             ? QStringLiteral(" Error al insertar produto en detalle devolución : ")
             : QStringLiteral(" Error al agregar detalle devolución : ");
}

std::variant<SolicitudRegistroDevolucion, QString> PrepararRegistroDevolucion(
    bd::Conexion& conexion, const ContextoDevolucion& contexto, const EstadoDevolucion& estado,
    const SolicitudValoracion& valoracion, const QList<RenglonDevolucion>& renglones,
    const DatosPantallaDevolucion& pantalla, const QDateTime& ahora) {
  // The checks run from cheap to costly: sale chosen, quantity, then the valuation, which needs
  // the store.
  if (estado.IdVentaDevolucion == 0) return QStringLiteral("Indique una Venta");
  if (auto error = ValidarCantidadDevolucion(valoracion.Cantidad)) return *error;
  // The caller's sale ids are overwritten with those of the state, so the item is valued against
  // the sale the state holds. The picked line counts for manual entry; for code entry 0 is passed
  // instead.
  SolicitudValoracion pedida = valoracion;
  pedida.IdVenta = estado.IdVentaDevolucion;
  pedida.IdDetalleVenta =
      valoracion.Entrada == EntradaDevolucion::Manual ? estado.IdDetalleVentaDevolucion : 0;
  auto valorada = ValorarDevolucion(conexion, contexto, pedida);
  if (const QString* mensaje = std::get_if<QString>(&valorada)) return *mensaje;

  const CajaDevoluciones caja = LeerCajaDevoluciones(conexion, contexto.Usuario);
  if (!caja.Encontrada) return QStringLiteral("No cuenta con caja de devoluciones asignada");
  SolicitudRegistroDevolucion s;
  s.Entrada = valoracion.Entrada;
  s.Valoracion = std::get<ValoracionDevolucion>(valorada);
  // Has to follow the valuation, which determines the order line and product that the existing
  // rows are matched against.
  s.EnDevolucion = PartesEnDevolucion(renglones, s.Valoracion.IdDetallePedido, s.Valoracion.IdProducto);
  s.FormatoNumero = contexto.FormatoNumero;
  s.IdDevolucion = estado.IdDevolucionActual;
  s.IdsDetalleRegistrados = estado.IdsDetalleRegistrados;
  s.EncabezadoIncierto = estado.EncabezadoIncierto;
  s.LineaIncierta = estado.LineaIncierta;
  s.IdAlmacen = caja.IdAlmacen;
  s.IdCaja = caja.IdCaja;
  s.IdVendedor = caja.IdVendedorAsociado;
  // toInt gives 0 when the stored client id is empty or not a number.
  s.IdCliente = estado.IdClienteDevolucion.toInt();
  s.IdEstatusAbierta = LeerIdEstatusAbierta(conexion);
  // An open return keeps the series and folio it was opened with; the store's current folio is
  // read just for a return still to be opened.
  if (estado.DevolucionAbierta()) {
    s.Serie = estado.SerieDevolucion;
    s.Folio = estado.FolioDevolucion;
  } else {
    const SerieFolioDevolucion serieFolio = ObtenerSerieFolioDevolucion(conexion, contexto.Usuario).value();
    s.Serie = serieFolio.Serie;
    s.Folio = serieFolio.Folio;
  }
  s.Pantalla = pantalla;
  s.Fecha = ahora;
  return s;
}

ResultadoRegistroDevolucion RegistrarDevolucion(PuertoDevoluciones& puerto,
                                                const SolicitudRegistroDevolucion& s,
                                                const std::function<void(bool reservar)>& reservarFolio) {
  // The result starts as a copy of the request's state, so that every early return below hands
  // back values AplicarRegistroDevolucion can write without losing the open return, its known
  // lines or the uncertain flags.
  const QString contexto = ContextoRegistroDevolucion(s.Entrada);
  ResultadoRegistroDevolucion res;
  res.Valoracion = s.Valoracion;
  res.IdDevolucion = s.IdDevolucion;
  res.EncabezadoIncierto = s.EncabezadoIncierto;
  res.LineaIncierta = s.LineaIncierta;
  res.IdsDetalleRegistrados = s.IdsDetalleRegistrados;
  res.Serie = s.Serie;
  res.Folio = s.Folio;
  // A reference, not a copy: it shows the credited amounts once AcreditarParte has changed
  // res.Valoracion.
  const ValoracionDevolucion& v = res.Valoracion;
  // The request would drop such a character without a word: nothing is sent.
  for (const auto& [texto, campo] :
       {std::pair{s.Pantalla.Referencia, "Referencia"}, std::pair{s.Pantalla.Observaciones, "Observaciones"},
        std::pair{s.Pantalla.ObservacionesLinea, "Observaciones"}})
    if (TieneCaracterNoTransmisible(texto)) {
      res.Mensaje = MensajeCaracterNoTransmisible(QLatin1String(campo));
      return res;
    }

  const auto abrir = [&](int id) {
    res.IdDevolucion = id;
    res.EncabezadoCreado = true;
    res.EncabezadoIncierto = false;
  };
  // The back office surely kept no header with the folio taken.
  const auto devolverFolio = [&] {
    // The callback may be empty, in which case no folio is managed here. A failure to give the
    // folio back goes to Aviso, so that it does not hide the reason the header was not recorded.
    if (!reservarFolio) return;
    try {
      reservarFolio(false);
    } catch (const std::exception& e) {
      res.Aviso = FalloRegistrado(e, kContextoFolio);
    }
  };

  // What earlier lost answers left: read back before sending anything.
  try {
    // If the header is found, it is adopted and no second one is sent. If the search answers
    // without it, the flag is cleared and the header is sent again further down.
    if (res.IdDevolucion == 0 && res.EncabezadoIncierto) {
      if (const auto id = BuscarEncabezado(puerto, s))
        abrir(*id);
      else
        res.EncabezadoIncierto = false;
    }
    // Lines found now are counted as known before the new one is sent. Otherwise a later search
    // could mistake one of them for the line of this call.
    if (res.IdDevolucion != 0 && res.LineaIncierta) {
      for (const auto& l : LineasAjenas(puerto, res.IdDevolucion, res.IdsDetalleRegistrados))
        res.IdsDetalleRegistrados.append(l.IdDetalleDevolucion);
      res.LineaIncierta = false;
    }
  } catch (const std::exception& e) {
    // Nothing has been sent yet, and a flag whose read failed is still set, so the next attempt
    // repeats the check.
    res.Mensaje = FalloRegistrado(e, contexto);
    return res;
  }

  // What may still be returned of the sale line.
  std::optional<double> devuelta;
  // Exactly one of the two is filled: the quantity when the answer can be read as a number,
  // otherwise the text explaining why it cannot.
  QString errorDevuelta;
  try {
    const std::optional<respuesta> r = puerto.ObtenerCantidadDevuelta(v.IdProducto, v.IdDetallePedido);
    Decimal cantidad;
    if (!r)
      errorDevuelta = kSinRespuesta;
    else if (r->idRespuesta != 0)
      errorDevuelta = r->mensajeRespuesta.isEmpty() ? kSinRespuesta : r->mensajeRespuesta;
    else if (!Decimal::DesdeTexto(r->valorRespuesta, cantidad))
      errorDevuelta = kContextoCantidad.trimmed() + QStringLiteral(" ") + r->valorRespuesta;
    else
      devuelta = cantidad.ToDouble();
  } catch (const std::exception& e) {
    errorDevuelta = FalloRegistrado(e, kContextoCantidad);
  }
  // The dereference of devuelta below relies on this check giving a refusal whenever the quantity
  // is empty.
  if (auto rechazo = VerificarCantidadDevolvible(v.CantidadVendida, devuelta, errorDevuelta, v.Cantidad,
                                                 s.FormatoNumero)) {
    res.Mensaje = *rechazo;
    return res;
  }
  // The amounts are settled before the header is sent and before Linea copies them. The part being
  // credited depends on both what the rows of this return hold and what the back office counts.
  PartesAnteriores antes = s.EnDevolucion;
  antes.Devuelta = *devuelta;
  AcreditarParte(res.Valoracion, antes, s.FormatoNumero);

  QString perdida;
  if (res.IdDevolucion == 0) {
    // The folio is taken before the header goes out; if that fails, nothing is sent.
    if (reservarFolio) {
      try {
        reservarFolio(true);
      } catch (const std::exception& e) {
        res.Mensaje = FalloRegistrado(e, kContextoFolio);
        return res;
      }
    }
    const auto datos = Encabezado(s);
    const std::optional<respuesta> r =
        Enviar([&] { return puerto.AgregarDevolucion(datos); }, contexto, perdida);
    int id = 0;
    // A refusal is a definite answer, so the folio can go back at once and no search is needed.
    if (r && r->idRespuesta != 0) {
      devolverFolio();
      res.Mensaje = r->mensajeRespuesta;
      return res;
    }
    // An accepted answer without a usable id is handled like a lost one: " 41 " gives 41, while
    // empty text gives 0 and sets perdida. With no answer at all, id stays 0 and Enviar has
    // already set perdida.
    if (r && (id = r->valorRespuesta.trimmed().toInt()) <= 0) perdida = kSinRespuesta;
    if (!perdida.isEmpty()) {
      // The header may be stored: adopt it rather than send it again. Until
      // that is known its folio stays taken.
      try {
        id = BuscarEncabezado(puerto, s).value_or(0);
      } catch (const std::exception& e) {
        // Called for its log entry; the text shown remains that of the first failure.
        FalloRegistrado(e, contexto);
        res.EncabezadoIncierto = true;
        res.Mensaje = perdida;
        return res;
      }
      // The search answered and the header is not there, so the folio is free again.
      if (id == 0) {
        devolverFolio();
        res.Mensaje = perdida;
        return res;
      }
    }
    // Marked open before the line is sent, so that a refused or lost line still leaves the new
    // return in the result and the next item joins it.
    abrir(id);
  }

  // An adopted header leaves its failure text here. Without the reset, the line's check for an
  // empty perdida below would show the header's message.
  perdida.clear();
  const auto datos = Linea(s, res.Valoracion, res.IdDevolucion);
  const std::optional<respuesta> r =
      Enviar([&] { return puerto.AgregarDetalleDevolucion(datos); }, contexto, perdida);
  // The return stays open without this line.
  if (r && r->idRespuesta != 0) {
    res.Mensaje = r->mensajeRespuesta;
    return res;
  }
  int idLinea = r ? r->valorRespuesta.trimmed().toInt() : 0;
  // Covers both a missing answer, where perdida is already set, and an accepted one without a
  // positive id, where it is set here.
  if (idLinea <= 0) {
    if (perdida.isEmpty()) perdida = kSinRespuesta;
    // The line may be stored: adopt the one of this sale line and product.
    try {
      // Known lines are left out of the search, so an earlier line of the same product and sale
      // line is not taken for this one. If several match, the last one listed is adopted.
      for (const auto& l : LineasAjenas(puerto, res.IdDevolucion, res.IdsDetalleRegistrados))
        if (l.IdDetallePedido == v.IdDetallePedido && l.IdProducto == v.IdProducto)
          idLinea = l.IdDetalleDevolucion;
    } catch (const std::exception& e) {
      FalloRegistrado(e, contexto);
      // The next request for this return then reads its lines back before sending another.
      res.LineaIncierta = true;
      res.Mensaje = perdida;
      return res;
    }
    if (idLinea <= 0) {
      res.Mensaje = perdida;
      return res;
    }
  }
  res.LineaAceptada = true;
  res.IdDetalleDevolucion = QString::number(idLinea);
  // From now on the line counts as known and is skipped when searching for lost ones.
  res.IdsDetalleRegistrados.append(idLinea);
  return res;
}

// Runs for failed results too: the ids and flags copied first hold valid values on every path,
// because the result began as a copy of the request.
void AplicarRegistroDevolucion(EstadoDevolucion& estado, const ResultadoRegistroDevolucion& resultado) {
  estado.IdDevolucionActual = resultado.IdDevolucion;
  estado.EncabezadoIncierto = resultado.EncabezadoIncierto;
  estado.LineaIncierta = resultado.LineaIncierta;
  estado.IdsDetalleRegistrados = resultado.IdsDetalleRegistrados;
  estado.IdDetallePedidoDevolucion = resultado.Valoracion.IdDetallePedido;
  estado.PorcDescuentoClienteVenta = resultado.Valoracion.PorcDescuentoCliente;
  if (resultado.EncabezadoCreado) {
    estado.EstatusDevolucion = QStringLiteral("ABIERTA");
    estado.SerieDevolucion = resultado.Serie;
    estado.FolioDevolucion = resultado.Folio;
  }
  if (resultado.EncabezadoIncierto) {
    // The series and folio sent stay with the return that may exist.
    estado.SerieDevolucion = resultado.Serie;
    estado.FolioDevolucion = resultado.Folio;
  }
  // Three outcomes: an accepted line becomes the current one; a failed line in an open return
  // leaves the previous id in place; with no return at all, the id is cleared.
  if (resultado.LineaAceptada)
    estado.IdDetalleDevolucionActual = resultado.IdDetalleDevolucion;
  else if (resultado.IdDevolucion == 0)
    estado.IdDetalleDevolucionActual.clear();
}

}  // namespace zarvo
