/*
 * Stores what the cashier charged: new sales, held sales that are now paid, later payments on
 * credit sales, and cancellations. Each of these writes inside one transaction that is confirmed
 * only after its last step, so an order is not kept without its charge or payments. A sale runs
 * from order to payment record and charge, then to one detail row and one movement per paid form,
 * because each step needs the ids of the one before. Failures travel as exceptions naming their
 * step and end as two texts, a technical one for the log and one for the cashier.
 */
#include "payment/AlmacenCobroBD.h"

#include "core/AvisosCajero.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "payment/EscrituraPedido.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "payment/LNPedidosDetalle.h"
#include "payment/ResumenPedido.h"
#include "payment/ValidacionPago.h"

namespace zarvo {

namespace {

// A row is paid when its amount reads as the check read it; the check
// skipped anything else, and so does the store.
bool TieneImporte(const FormaPagoMostrada& forma) { return LeerImporteCapturado(forma.Importe).has_value(); }

// Cash in any currency: the check gives change out of these rows only.
bool FormaEfectivo(const FormaPagoMostrada& forma) {
  return forma.EsEfectivo || forma.EsFormaMoneda || forma.EsMonedaExtranjera;
}

// An ErrorPasoVenta brings the context of the step that failed; any other exception gets the
// caller's default. Callers assign the answer over their whole result, which also drops ids filled
// in before the failure.
ResultadoGuardado Fallo(const std::exception& e, const QString& contextoPorOmision, const QString& general) {
  const auto* paso = dynamic_cast<const ErrorPasoVenta*>(&e);
  ResultadoGuardado r;
  r.Tecnico = TextoExcepcion(e, paso ? paso->Contexto() : contextoPorOmision);
  EscribirLogExcepciones(r.Tecnico);
  r.Mensaje = PasoFallidoParaCajero(e, general);
  return r;
}

// Used for payments on a credit sale already stored, where saying that the sale was not saved
// would mislead the cashier.
const QString kPagoNoGuardado =
    QStringLiteral("No se pudo guardar el pago. Intente de nuevo; si se repite, avise a soporte.");

// The warehouse of the user's sales register; 0 when either row is missing.
int AlmacenCajaUsuario(bd::Conexion& conexion, const QString& usuario) {
  // The user is compared trimmed and in lower case on both sides, so " Ana " finds "ana". If
  // several rows match, the lowest ID decides.
  bd::Sentencia c = conexion.Preparar(
      "SELECT NumeroCaja FROM IdsConfiguracion WHERE LOWER(TRIM(Usuario)) = :PUsuario ORDER BY ID LIMIT 1");
  c.Enlazar("PUsuario", usuario.trimmed().toLower());
  if (!c.Siguiente()) return 0;
  const QString caja = c.Texto("NumeroCaja").trimmed();
  bd::Sentencia a = conexion.Preparar(
      "SELECT IdAlmacen FROM idsInformacionVendedor WHERE TipoCaja = :PTipoCaja AND TRIM(Caja) = :PCaja "
      "LIMIT 1");
  a.Enlazar("PTipoCaja", 1).Enlazar("PCaja", caja);
  // The id is read as text, so a blank or non-numeric value also ends as 0, the same answer as a
  // missing row.
  return a.Siguiente() ? a.Texto("IdAlmacen").trimmed().toInt() : 0;
}

// Gives an empty text when the order does not exist.
QString NumeroOrdenPedido(bd::Conexion& conexion, int idPedido) {
  bd::Sentencia s = conexion.Preparar("SELECT NumeroOrden FROM IdsPedidos WHERE ID = :PID");
  s.Enlazar("PID", idPedido);
  return s.Siguiente() ? s.Texto("NumeroOrden") : QString();
}

// The payment record and the charge of an order; returns the IdPago.
int GuardarEncabezadoMovimiento(bd::Conexion& conexion, const VentaPorCobrar& venta, int idVenta,
                                const QString& numeroOrden) {
  // Writes no payment detail; the IdPago it returns is what GuardaDetallePagoCompras hangs the
  // detail rows on. It opens no transaction, so the caller must hold one for the record and the
  // charge to stand or fall together.
  try {
    const bool credito = venta.Tipo == TipoPagoVenta::Credito;
    const int idPago = AgregarPagoCompra(conexion, venta.TotalVenta, idVenta, numeroOrden);
    MovimientoCargo cargo;
    cargo.Importe = RedondearConMascara(venta.TotalVenta, venta.Caja.FormatoNumero);
    cargo.IdVenta = idVenta;
    cargo.NumeroOrden = numeroOrden;
    cargo.Credito = credito;
    // True only for a credit sale paid in part or whole right now. A cash sale leaves both credit
    // marks false, even if AplicarPago is set.
    cargo.ContienePagoCredito = credito && venta.AplicarPago;
    cargo.ValorTipoCambio = venta.TipoCambioVenta;
    cargo.ClaveMoneda = venta.ClaveMonedaVenta;
    cargo.Fecha = venta.Ahora;
    AgregarCargoVenta(conexion, cargo);
    return idPago;
  } catch (const std::exception& e) {
    // Names the step, so that Fallo reports the header and not the caller's default context.
    throw ErrorPasoVenta(kPasoEncabezadoMovimiento, QString::fromUtf8(e.what()), true);
  }
}

// A cash sale, or a credit sale that carries a payment now, stores its payment.
bool LlevaPago(const VentaPorCobrar& venta) {
  return venta.Tipo != TipoPagoVenta::Credito || venta.AplicarPago;
}

}  // namespace

// Works in two passes over the forms: the first picks the row the change comes out of, the second
// writes a detail row and a movement for each row with an amount. It must run inside the caller's
// transaction, since an exception halfway leaves earlier rows to be undone with it.
void GuardaDetallePagoCompras(bd::Conexion& conexion, const VentaPorCobrar& venta,
                              const ValidacionPago& validacion, int idVenta, int idPago) {
  try {
    const QList<FormaPagoMostrada>& formas = venta.Catalogo.Formas;
    const QString base = venta.Caja.ClaveMonedaEmpresa;
    // The change goes on the first base-currency cash row, else on the last
    // currency row.
    int filaCambio = -1;
    // Stops the search once a base-currency cash row is found. With base MXN and paid cash rows
    // USD, MXN, EUR, filaCambio goes 0, then 1, and row 2 is skipped, so row 1 gives the change.
    // With only USD and EUR it ends on 1, the last one.
    bool cambioEnBase = false;
    for (int i = 0; i < formas.size(); ++i) {
      if (!TieneImporte(formas[i]) || !FormaEfectivo(formas[i]) || cambioEnBase) continue;
      cambioEnBase = formas[i].ClaveMoneda.compare(base, Qt::CaseInsensitive) == 0;
      filaCambio = i;
    }
    // Rounded before it is tested, so a residue that vanishes needs no cash row: with a
    // two-decimal mask, 0.004 becomes 0 and a card-only payment passes. Real change without a cash
    // row stops the save.
    const double cambio = RedondearConMascara(validacion.Cambio(), venta.Caja.FormatoNumero);
    if (cambio > 0 && filaCambio < 0)
      throw ErrorPasoVenta(kPasoMovimiento,
                           QStringLiteral("No hay un pago en efectivo del cual dar el cambio"));
    // Warehouse and order number are the same for every movement of this payment, so they are read
    // once, ahead of the loop.
    const int idAlmacen = AlmacenCajaUsuario(conexion, venta.Usuario);
    const QString numeroOrden = NumeroOrdenPedido(conexion, idVenta);

    // Prepared once and run again for each paid row.
    bd::Sentencia detalle = conexion.Preparar(
        "INSERT INTO IdsDetallePagosCompras (Detalle, Importe, IdPago, ReciboTarjeta, IdMetodoPago) VALUES "
        "(:PDetalle, :PImporte, :PIdPago, :PReciboTarjeta, :PIdMetodoPago)");
    for (int i = 0; i < formas.size(); ++i) {
      const FormaPagoMostrada& forma = formas[i];
      // Unpaid rows are skipped in place and not removed, because i must keep matching both
      // filaCambio and the rates in TipoCambioFila.
      if (!TieneImporte(forma)) continue;
      // Stored as the check counted it: cut to the company's decimals.
      const double importe = CortarImporte(*LeerImporteCapturado(forma.Importe), venta.Caja);
      const bool enBase = forma.ClaveMoneda.compare(base, Qt::CaseInsensitive) == 0;
      // A base-currency row keeps rate 1. Another currency must use the rate the check used for
      // that same row; a missing or non-positive one throws, so no amount is stored that cannot be
      // converted.
      double tipoCambio = 1;
      if (!enBase) {
        tipoCambio = i < validacion.TipoCambioFila.size() ? validacion.TipoCambioFila[i] : 0;
        if (tipoCambio <= 0)
          throw ErrorPasoVenta(
              kPasoMovimiento,
              QStringLiteral("No se tiene el tipo de cambio con el que se validó el pago en %1")
                  .arg(forma.ClaveMoneda));
      }

      // The statement has to be reset before new values can be bound, otherwise the second paid
      // row would fail.
      detalle.Reiniciar();
      detalle.Enlazar("PDetalle", forma.FormaPago)
          .Enlazar("PImporte", importe)
          .Enlazar("PIdPago", idPago)
          .Enlazar("PReciboTarjeta", forma.ContabilizaDocumento ? 1 : 0)
          .Enlazar("PIdMetodoPago", forma.IdFormaPago);
      detalle.Ejecutar();

      MovimientoPago pago;
      pago.Importe = importe;
      pago.IdVenta = idVenta;
      pago.NumeroOrden = numeroOrden;
      pago.IdAlmacen = idAlmacen;
      pago.ValorTipoCambio = tipoCambio;
      pago.ClaveMoneda = forma.ClaveMoneda;
      pago.Fecha = venta.Ahora;
      if (FormaEfectivo(forma)) {
        pago.TipoPago = kTipoPagoEfectivo;
        pago.Efectivo = true;
        // Only the chosen row carries the change; the other cash rows store 0, so the change is
        // not counted twice.
        pago.Cambio = i == filaCambio ? cambio : 0;
        // The form's name is kept for currency forms only; plain cash in the base currency leaves
        // it empty.
        pago.MonedaExtranjera =
            forma.EsFormaMoneda || forma.EsMonedaExtranjera ? forma.FormaPago.trimmed() : QString();
      } else {
        pago.TipoPago = forma.FormaPago.trimmed();
        // Text left in the reference field of a form that does not use one is not stored.
        pago.ReferenciaFormaPago = forma.UsaReferencia ? forma.Referencia : QString();
      }
      AgregarMovimientoPago(conexion, pago);
    }
  } catch (const ErrorPasoVenta&) {
    // Passed on as it is. The handler below would otherwise wrap it again and replace its own
    // context and message.
    throw;
  } catch (const std::exception& e) {
    throw ErrorPasoVenta(kPasoMovimiento, QString::fromUtf8(e.what()), true);
  }
}

// A positive IdVentaCredito means the order already exists and only a payment is added; otherwise
// the whole sale is written. Correcto is set after either path has confirmed, so a refusal returns
// before it with just a message.
ResultadoGuardado AlmacenCobroBD::GeneraVenta(const VentaPorCobrar& venta, const ValidacionPago& validacion) {
  EscribirLogOperaciones(QStringLiteral("Se inició el guardado de la venta: ") + venta.Folio);
  ResultadoGuardado r;
  try {
    if (venta.IdVentaCredito > 0) {
      // A credit sale stored earlier in this panel: only its payment.
      bd::Transaccion transaccion(conexion_);
      // The cancelled state is read inside the transaction that will write the payment, so that
      // the check and the write work on the same state.
      if (LeerEstadoPedido(conexion_, venta.IdVentaCredito).IdEstatus == IdEstatusCancelado(conexion_)) {
        r.Mensaje = QStringLiteral("La venta está cancelada; no se le pueden registrar pagos");
        return r;
      }
      // The payment record was created along with the sale, so it is looked up and not added
      // again. No new charge is written either, as the sale was already charged.
      const int idPago = ObtenerIdPagoCompraPorIdVenta(conexion_, venta.IdVentaCredito);
      if (idPago <= 0)
        throw ErrorPasoVenta(
            kPasoMovimiento,
            QStringLiteral("La venta %1 no tiene registro de pago").arg(venta.IdVentaCredito));
      GuardaDetallePagoCompras(conexion_, venta, validacion, venta.IdVentaCredito, idPago);
      // A sale the back office already holds only learns of this payment
      // when it is sent again.
      if (LeerEstadoPedido(conexion_, venta.IdVentaCredito).Enviado)
        ExigirPaso(MarcarPedidoPendiente(conexion_, venta.IdVentaCredito), kPasoMovimiento);
      transaccion.Confirmar();
      r.IdVentaActual = venta.IdVentaCredito;
      r.IdPagoActual = idPago;
      r.IdVentaCredito = venta.IdVentaCredito;
    } else {
      // Checked before a transaction is opened, so an empty sale does not touch the store.
      if (venta.Lineas.isEmpty()) {
        r.Mensaje = QStringLiteral("No hay datos insertados");
        return r;
      }
      bd::Transaccion transaccion(conexion_);
      DatosPedido datos;
      // Cash and credit sales get the same paid status; what marks credit is the charge written by
      // GuardarEncabezadoMovimiento.
      datos.IdEstatus = IdEstatusPagado(conexion_);
      datos.IdCliente = venta.IdCliente;
      datos.IdVendedor = venta.IdVendedor;
      datos.Serie = venta.Serie;
      datos.Folio = venta.Folio;
      datos.Observaciones = venta.Observaciones;
      datos.DescuentoTotal = venta.DescuentoTotal;
      datos.PorcDescuentoGlobal = venta.PorcDescuentoGlobal;
      datos.ClaveMoneda = venta.ClaveMonedaVenta;
      datos.ValorTipoCambio = venta.TipoCambioVenta;
      datos.Lineas = venta.Lineas;
      datos.Impuestos = venta.Impuestos;
      datos.IdCaja = venta.Caja.CajaActual.IdCaja;
      datos.IdAlmacen = venta.Caja.AlmacenActual.IdAlmacen;
      datos.IdEmpresa = venta.Caja.IdEmpresaActual;
      datos.FacturacionGlobal = venta.Caja.EmpresaActual.FacturacionGlobal;
      datos.ClaveMonedaBase = venta.Caja.ClaveMonedaEmpresa;
      datos.Ahora = venta.Ahora;
      // Comes first because the order's id and number are needed by the payment record, the charge
      // and every movement.
      const PedidoEscrito pedido = EscribirPedido(conexion_, datos);

      const int idPago = GuardarEncabezadoMovimiento(conexion_, venta, pedido.IdPedido, pedido.NumeroOrden);
      // A credit sale without a payment stops at its record and charge, which a later payment then
      // finds through the order's id.
      if (LlevaPago(venta)) GuardaDetallePagoCompras(conexion_, venta, validacion, pedido.IdPedido, idPago);
      transaccion.Confirmar();
      r.IdVentaActual = pedido.IdPedido;
      r.IdPagoActual = idPago;
      // Filled only when a credit sale took a payment. Handed back in VentaPorCobrar, this id
      // leads the next call to the payment-only path above.
      if (venta.Tipo == TipoPagoVenta::Credito && venta.AplicarPago) r.IdVentaCredito = pedido.IdPedido;
    }
    r.Correcto = true;
  } catch (const std::exception& e) {
    r = Fallo(e, kPasoInsertarPedido, kVentaNoGuardadaCajero);
  }
  EscribirLogOperaciones(QStringLiteral("Se terminó el guardado de la venta: ") + venta.Folio);
  return r;
}

// Charges an order that was stored when the sale was put on hold, so no order is written here. It
// is marked as paid, its summary is rebuilt, and then it follows the same steps as a new sale.
ResultadoGuardado AlmacenCobroBD::ActualizarVentaEnEspera(const VentaPorCobrar& venta,
                                                          const ValidacionPago& validacion) {
  EscribirLogOperaciones(QStringLiteral("Se inició la actualización de la venta en espera: ") + venta.Folio);
  ResultadoGuardado r;
  try {
    bd::Transaccion transaccion(conexion_);
    const int id = venta.IdVentaEnEspera;
    // The order keeps the folio and lines it got when it was held; its tax
    // totals are its lines' as they are now.
    // The remarks as the memo shows them now, as a new sale's are.
    ExigirPaso(PagarPedidoEnEspera(conexion_, id, venta.DescuentoTotal, venta.PorcDescuentoGlobal,
                                   venta.IdVendedor, venta.Observaciones),
               kPasoInsertarPedido);
    EscribirResumenPedido(conexion_, id);
    // The order number is read from the store, because the order received it before this charge
    // began.
    const int idPago = GuardarEncabezadoMovimiento(conexion_, venta, id, NumeroOrdenPedido(conexion_, id));
    if (LlevaPago(venta)) GuardaDetallePagoCompras(conexion_, venta, validacion, id, idPago);
    transaccion.Confirmar();
    r.Correcto = true;
    r.IdVentaActual = id;
    r.IdPagoActual = idPago;
    if (venta.Tipo == TipoPagoVenta::Credito && venta.AplicarPago) r.IdVentaCredito = id;
  } catch (const std::exception& e) {
    r = Fallo(e, kPasoInsertarPedido, kVentaNoGuardadaCajero);
  }
  EscribirLogOperaciones(QStringLiteral("Se terminó la actualización de la venta en espera: ") + venta.Folio);
  return r;
}

// Adds a payment to an existing credit sale without touching its lines or its charge. An unknown
// or cancelled sale is an expected refusal and returns a message; a sale without a payment record
// is a failure and goes through Fallo, which logs it.
ResultadoGuardado AlmacenCobroBD::AgregarPagoCredito(const VentaPorCobrar& venta,
                                                     const ValidacionPago& validacion) {
  ResultadoGuardado r;
  try {
    bd::Transaccion transaccion(conexion_);
    const int id = venta.IdVentaCredito;
    const EstadoPedido estado = LeerEstadoPedido(conexion_, id);
    // The order of the two tests matters: an IdPedido of 0 means no such order, and
    // ValidarVentaCredito is then not asked.
    if (estado.IdPedido == 0 || !ValidarVentaCredito(conexion_, id)) {
      r.Mensaje = QStringLiteral("No se encontró la venta a crédito %1").arg(id);
      return r;
    }
    if (estado.IdEstatus == IdEstatusCancelado(conexion_)) {
      r.Mensaje = QStringLiteral("La venta %1 está cancelada; no se le pueden registrar pagos")
                      .arg(estado.NumeroOrden);
      return r;
    }
    const int idPago = ObtenerIdPagoCompraPorIdVenta(conexion_, id);
    if (idPago <= 0)
      throw ErrorPasoVenta(kPasoMovimiento, QStringLiteral("La venta %1 no tiene registro de pago").arg(id));
    GuardaDetallePagoCompras(conexion_, venta, validacion, id, idPago);
    // Marks the order for sending whether or not it was sent before, in the same transaction as
    // the payment, so that neither is stored without the other.
    ExigirPaso(MarcarPedidoPendiente(conexion_, id), kPasoMovimiento);
    transaccion.Confirmar();
    r.Correcto = true;
    r.IdVentaActual = id;
    r.IdPagoActual = idPago;
    r.IdVentaCredito = id;
  } catch (const std::exception& e) {
    r = Fallo(e, kPasoMovimiento, kPagoNoGuardado);
  }
  return r;
}

double AlmacenCobroBD::ObtenerSaldoVentaCredito(int idVenta) {
  // The qualifier is required: inside the class the bare name finds this method, which hides the
  // free function of the same name.
  return zarvo::ObtenerSaldoVentaCredito(conexion_, idVenta, formatoNumero_);
}

// NOCASE folds only the unaccented letters, so "dolar" matches "DOLAR" but "dólar" does not match
// "DÓLAR". A failed query is logged and answers false, which the caller cannot tell from a form
// that is no currency.
bool EsFormaPagoMoneda(bd::Conexion& conexion, int idEmpresa, const QString& formaPago) {
  try {
    bd::Sentencia s = conexion.Preparar(
        "SELECT 1 FROM IdsMonedas WHERE IdEmpresa = :PIdEmpresa AND Descripcion = :PDescripcion COLLATE "
        "NOCASE "
        "LIMIT 1");
    s.Enlazar("PIdEmpresa", idEmpresa).Enlazar("PDescripcion", formaPago);
    return s.Siguiente();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al validar la forma de pago moneda EsFormaPagoMoneda: ") +
                           QString::fromUtf8(e.what()));
    return false;
  }
}

// Step 1 adds the lines to the held order; step 3 updates its header and then its lines. Any other
// step answers success at once without opening a transaction.
TRespuesta ActualizarVentaEnEspera(bd::Conexion& conexion, int paso, int idVentaEnEspera,
                                   const CambiosVentaEnEspera& cambios, APedidoDetalle& detalle) {
  TRespuesta r;
  r.IdRespuesta = 0;
  r.MensajeRespuesta = QStringLiteral("Éxito");
  if (paso != 1 && paso != 3) return r;
  try {
    bd::Transaccion transaccion(conexion);
    if (paso == 1) {
      ExigirPaso(AgregarPedidoDetalle(conexion, detalle, idVentaEnEspera), kPasoInsertarPedido);
    } else {
      ExigirPaso(ActualizarPedidoEnEspera(conexion, idVentaEnEspera, cambios.DescuentoTotal,
                                          cambios.PorcDescuentoGlobal, cambios.IdVendedor,
                                          cambios.ValorTipoCambio, cambios.ObservacionesPedido),
                 kPasoInsertarPedido);
      ExigirPaso(ModificarPedidoDetalle(conexion, detalle, idVentaEnEspera), kPasoInsertarPedido);
    }
    // Runs after the lines have changed, since the tax totals are taken from the lines as they are
    // stored at that moment.
    EscribirResumenPedido(conexion, idVentaEnEspera);
    // Read back into a local list before confirming, and moved into detalle only afterwards. If
    // the read or the confirmation fails, the caller's list is not replaced by lines that were not
    // kept.
    APedidoDetalle guardadas = ObtenerDetallesPedidoVigentes(conexion, idVentaEnEspera);
    transaccion.Confirmar();
    detalle = std::move(guardadas);
  } catch (const std::exception& e) {
    const ResultadoGuardado fallo = Fallo(e, kPasoInsertarPedido, kVentaNoGuardadaCajero);
    r.IdRespuesta = -1;
    r.MensajeRespuesta = fallo.Mensaje;
    r.DetalleTecnico = fallo.Tecnico;
  }
  return r;
}

// A read error is logged and answers false, the same as an order without a register cut.
bool PedidoConCorteCaja(bd::Conexion& conexion, int idPedido) {
  try {
    return LeerEstadoPedido(conexion, idPedido).CorteCajaRealizado;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al leer el corte de la venta %1: ").arg(idPedido) +
                           QString::fromUtf8(e.what()));
    return false;
  }
}

namespace {
// The first reason that applies wins, and an empty text means the sale can be cancelled. A sale
// both sent and cancelled therefore reports the synchronisation and not the cancellation.
QString MotivoNoCancelable(bd::Conexion& conexion, const EstadoPedido& estado) {
  if (estado.IdPedido == 0) return QStringLiteral("Indique un registro de venta a cancelar");
  // The back office's id counts as much as the flag.
  if (estado.Enviado || estado.IdPedidoWeb > 0)
    return QStringLiteral("Sólo se pueden cancelar las ventas que no se han sincronizado a web");
  if (estado.IdEstatus == IdEstatusCancelado(conexion))
    return QStringLiteral("La venta ya se encuentra cancelada");
  // Cancelled here while the back office may hold it, the sale would leave
  // the back office holding money the shop gave back.
  if (estado.EncabezadoEnDuda) return kCancelacionEncabezadoEnDuda;
  return {};
}
}  // namespace

// For callers that hold only the id. Its answer can grow old, which is why CancelarPedido tests
// again within its own transaction.
QString MotivoNoCancelable(bd::Conexion& conexion, int idPedido) {
  return MotivoNoCancelable(conexion, LeerEstadoPedido(conexion, idPedido));
}

// Refuses without manager mode before reading anything. The cancellation record, the order's new
// status and the cancelling movements share one transaction, so a failure in one keeps none of
// them.
RespuestaCancelacion CancelarPedido(bd::Conexion& conexion, int idPedido, bool modoGerenteActivo,
                                    const QDateTime& ahora) {
  RespuestaCancelacion r;
  if (!modoGerenteActivo) {
    r.Mensaje = QStringLiteral("Para cancelar una venta es necesario el modo gerente");
    return r;
  }
  try {
    bd::Transaccion transaccion(conexion);
    const EstadoPedido estado = LeerEstadoPedido(conexion, idPedido);
    // Set ahead of the refusals, so that a refused answer also tells whether the sale was in a
    // register cut.
    r.ConCorteCaja = estado.CorteCajaRealizado;
    if (const QString motivo = MotivoNoCancelable(conexion, estado); !motivo.isEmpty()) {
      r.Mensaje = motivo;
      return r;
    }
    EscribirLogOperaciones(QStringLiteral("Se canceló el pedido: ") + estado.NumeroOrden);
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO idsPedidosCancelados (IdPedido, NumeroOrden) VALUES (:PIdPedido, :PNumeroOrden)");
    s.Enlazar("PIdPedido", idPedido).Enlazar("PNumeroOrden", estado.NumeroOrden);
    s.Ejecutar();
    ExigirPaso(MarcarPedidoCancelado(conexion, idPedido, ahora), {});
    // The movements are found by order number, while the order itself is marked by its id; both
    // come from the state read above for the same sale.
    ExigirPaso(InsertarMovimientosCancelados(conexion, estado.NumeroOrden, ahora), {});
    transaccion.Confirmar();
    r.Correcto = true;
    r.Resultado = ResultadoCancelacion::Cancelada;
    r.Mensaje = r.ConCorteCaja ? QStringLiteral("Se ha cancelado la venta.")
                               : QStringLiteral("Se ha cancelado la venta");
  } catch (const std::exception& e) {
    EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error al cancelar la venta : ")));
    r.Correcto = false;
    // Tells a store failure apart from a refusal, which returns earlier with its reason and leaves
    // Resultado untouched.
    r.Resultado = ResultadoCancelacion::Almacen;
    r.Mensaje = QStringLiteral("Ocurrió un problema al guardar la venta cancelada");
  }
  return r;
}

}  // namespace zarvo
