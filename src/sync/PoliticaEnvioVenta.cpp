/*
 * Builds the settings that tell three sale senders apart: device texts, price and charge switches,
 * and the wording of each log entry. Each builder starts from the struct's defaults and sets only
 * the switches that differ, but must assign all six log functions, since those pointers have no
 * default and calling an unset one is undefined. The lambdas capture nothing, which is what lets
 * them convert to plain function pointers.
 */
#include "sync/PoliticaEnvioVenta.h"

namespace zarvo::sync {

// Built at program start, so a policy made by another file's static initializer could read these
// before they exist.
const QString kPosDesconectado = QStringLiteral("Pos Desconectado");
const QString kServicioWindows = QStringLiteral("Servicio Windows");

Politica PoliticaGenerada(const QString& dispositivo) {
  Politica p;
  p.rutina = QStringLiteral("EnviarVentaGenerada");
  p.dispositivoEncabezado = p.dispositivoPago = p.dispositivoLinea = dispositivo;
  // For charge rows of 100 and 50, Cargo by order number gives 150 and the first row's payment
  // mode; otherwise it gives 50 and the last row's mode.
  p.cargoPorOrden = p.tipoCambioPantalla = true;
  p.logEncabezado = [](const TPedido& v, const QString& m) {
    return QStringLiteral("No se pudo enviar la venta con Folio = \"%1\":%2").arg(v.NumeroOrden, m);
  };
  // The order number comes last in the text though first in the parameters. Passing all three in
  // one arg call keeps a "%1" inside the message from being replaced.
  p.logExcepcionEncabezado = [](const TPedido& v, const QString& clase, const QString& m) {
    return QStringLiteral("Ocurrió una excepción en el proceso de envio de ventas: %1 : %2 (%3)")
        .arg(clase, m, v.NumeroOrden);
  };
  p.logPago = [](const TPedido& v, int, const QString& m) {
    return QStringLiteral("No se pudo enviar el pago de la venta con Folio = \"%1\":%2")
        .arg(v.NumeroOrden, m);
  };
  p.logLinea = [](const TPedido& v, const TPedidoDetalle&, const QString& m) {
    return QStringLiteral("No se pudo enviar el detalle de la venta con Folio = \"%1\":%2")
        .arg(v.NumeroOrden, m);
  };
  p.logExcepcionPago = [](const TPedido& v, int, const QString& clase, const QString& m) {
    return QStringLiteral("Ocurrió una excepción al enviar el pago de la venta con Folio = \"%1\": %2: %3")
        .arg(v.NumeroOrden, clase, m);
  };
  p.logExcepcionLinea = [](const TPedido& v, const TPedidoDetalle&, const QString& clase, const QString& m) {
    return QStringLiteral("Ocurrió una excepción en el proceso de envio de ventas: %1 : %2 (%3)")
        .arg(clase, m, v.NumeroOrden);
  };
  return p;
}

Politica PoliticaAPosDemanda(const QString& dispositivo) {
  Politica p;
  p.rutina = QStringLiteral("EnviarVentaAPosDemanda");
  p.dispositivoEncabezado = p.dispositivoPago = dispositivo;
  // Lines carry the fixed text whatever device the caller passes; only header and payments take
  // the caller's.
  p.dispositivoLinea = kServicioWindows;
  p.precioOriginal = true;
  p.logEncabezado = [](const TPedido& v, const QString& m) {
    return QStringLiteral("Error al enviar el encabezado de la venta: %1 EnviarVentasAPOSDemanda. %2")
        .arg(v.NumeroOrden, m);
  };
  // The exception's class is dropped, so a raised header call logs the same text as a refused one.
  p.logExcepcionEncabezado = [](const TPedido& v, const QString&, const QString& m) {
    return QStringLiteral("Error al enviar el encabezado de la venta: %1 EnviarVentasAPOSDemanda. %2")
        .arg(v.NumeroOrden, m);
  };
  // Borrowing from a temporary policy is sound: the pointers outlive it, and the empty device
  // plays no part in these texts.
  p.logPago = PoliticaGenerada({}).logPago;
  p.logExcepcionPago = PoliticaGenerada({}).logExcepcionPago;
  // The message goes in last because chained arg calls rescan the text: placed earlier, a "%2"
  // inside it would be filled with the line's id.
  p.logLinea = [](const TPedido& v, const TPedidoDetalle& l, const QString& m) {
    return QStringLiteral(
               "No se pudo enviar el detalle de la venta con Folio = \"%1\". IdDetalle: %2. "
               "EnviarVentasAPOSDemanda%3")
        .arg(v.NumeroOrden)
        .arg(l.IdDetalleLocal)
        .arg(m);
  };
  p.logExcepcionLinea = [](const TPedido& v, const TPedidoDetalle& l, const QString& clase,
                           const QString& m) {
    return QStringLiteral(
               "Error al enviar el detalle de la venta con Folio : %1 IdDetalle: %2. "
               "EnviarVentasAPOSDemanda%3 : "
               "%4")
        .arg(v.NumeroOrden)
        .arg(l.IdDetalleLocal)
        .arg(clase, m);
  };
  return p;
}

Politica PoliticaPendientes() {
  Politica p;
  p.rutina = QStringLiteral("EnviarPedidosPendientes");
  p.dispositivoEncabezado = kPosDesconectado;
  p.dispositivoPago = p.dispositivoLinea = kServicioWindows;
  p.logEncabezado = [](const TPedido& v, const QString& m) {
    return QStringLiteral("Error al enviar el encabezado de la venta: %1 %2").arg(v.NumeroOrden, m);
  };
  p.logExcepcionEncabezado = [](const TPedido& v, const QString&, const QString& m) {
    return QStringLiteral("Error al enviar el encabezado de la venta: %1 %2").arg(v.NumeroOrden, m);
  };
  // Names the sale by its web id, not its order number: id 57 with message "sin red" ends in
  // "IdVenta: 57 sin red".
  p.logPago = [](const TPedido&, int idWeb, const QString& m) {
    return QStringLiteral("Error al enviar pagos por pedido pendientes: IdVenta: %1 %2").arg(idWeb).arg(m);
  };
  p.logLinea = [](const TPedido& v, const TPedidoDetalle& l, const QString& m) {
    return QStringLiteral("Error al enviar Detalle Pedidos Pendientes: Venta: %1 IdDetalle: %2 %3")
        .arg(v.NumeroOrden)
        .arg(l.IdDetalleLocal)
        .arg(m);
  };
  p.logExcepcionPago = [](const TPedido&, int idWeb, const QString& clase, const QString& m) {
    return QStringLiteral("Error al enviar pagos por pedido pendientes: IdVenta: %1 %2 : %3")
        .arg(idWeb)
        .arg(clase, m);
  };
  // The line is named by its local id, which it has even before the back office gives it one.
  p.logExcepcionLinea = [](const TPedido& v, const TPedidoDetalle& l, const QString& clase,
                           const QString& m) {
    return QStringLiteral("Error al enviar Detalle Pedidos Pendientes: Venta: %1 IdDetalle: %2 %3 : %4")
        .arg(v.NumeroOrden)
        .arg(l.IdDetalleLocal)
        .arg(clase, m);
  };
  return p;
}

}  // namespace zarvo::sync
