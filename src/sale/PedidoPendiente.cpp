/*
 * Decides whether a sale being left must be kept as an open order, and writes that order. The
 * writing gathers the sale, the register's context and the screen's data into one DatosPedido,
 * hands it to EscribirPedido and completes the new order by its ID. All steps share one
 * transaction, and a failure in any of them ends in the single handler that builds the failed
 * answer.
 */
#include "sale/PedidoPendiente.h"

#include "core/AvisosCajero.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "payment/EscrituraPedido.h"
#include "payment/LNPedidos.h"
#include "payment/ResumenPedido.h"
#include "sale/Venta.h"
#include "sale/VentasEnEsperaInicio.h"

namespace zarvo {

namespace {

const QString kContexto = QStringLiteral(" Error Insertar Pedido Venta Pendiente: ");

}  // namespace

// An ID of 0 means "none". Two lines for customer 5 are parked, but not if IdVentaCredito is 8,
// since that sale already exists elsewhere.
bool DebeEstacionarVenta(const EstadoVentaEnPantalla& e) {
  return e.Lineas > 0 && e.IdClienteVenta > 0 && e.IdPedidoEnEspera == 0 && e.IdPedidoAbiertoCargado == 0 &&
         e.IdVentaCredito == 0 && !e.VentaConsultada;
}

PedidoEstacionado InsertarPedidoVentaPendiente(bd::Conexion& conexion, const Venta& venta,
                                               const ContextoCaja& caja, const DatosPedidoPendiente& datos) {
  PedidoEstacionado respuesta;
  try {
    // Declared inside the try block, so on a failure the transaction is already closed when the
    // handler runs.
    bd::Transaccion transaccion(conexion);
    const TRespuesta estatus = ObtenerIdEstatusPedido(conexion, kEstatusPedidoAbierto);
    // Must come before ValorRespuesta is used: toInt() turns a text that is no number into 0,
    // which would be written as the status.
    ExigirPaso(estatus, kContexto);
    const TotalesVenta totales = venta.Totales();

    DatosPedido pedido;
    pedido.IdEstatus = estatus.ValorRespuesta.toInt();
    pedido.IdCliente = venta.Cliente().IdCliente;
    pedido.IdVendedor = datos.IdVendedor;
    pedido.Serie = datos.Serie;
    pedido.Folio = datos.Folio;
    pedido.Observaciones = datos.Observaciones;
    pedido.DescuentoTotal = totales.DescuentoTotal;
    pedido.PorcDescuentoGlobal = venta.PorcDescuentoGlobalVenta();
    pedido.ClaveMoneda = venta.ClaveMonedaVenta();
    pedido.ValorTipoCambio = venta.TipoCambioVenta();
    pedido.Lineas = venta.DetallePedido();
    for (const ImpuestoVenta& impuesto : totales.Desglose)
      pedido.Impuestos.append({impuesto.Etiqueta, RedondearConMascara(impuesto.Importe, caja.FormatoNumero)});
    pedido.IdCaja = caja.CajaActual.IdCaja;
    pedido.IdAlmacen = caja.AlmacenActual.IdAlmacen;
    pedido.IdEmpresa = caja.IdEmpresaActual;
    pedido.FacturacionGlobal = caja.EmpresaActual.FacturacionGlobal;
    pedido.ClaveMonedaBase = caja.ClaveMonedaEmpresa;
    pedido.Ahora = datos.Ahora;
    const PedidoEscrito escrito = EscribirPedido(conexion, pedido);
    MarcarPaginaVentaEnEspera(conexion, escrito.IdPedido, false);
    // Open, it keeps its total and balance for the lookups that list it.
    EscribirResumenPedido(conexion, escrito.IdPedido);
    transaccion.Confirmar();

    // The answer is filled only after the commit, so a commit that fails cannot leave an order ID
    // or folio behind.
    respuesta.IdRespuesta = 0;
    respuesta.MensajeRespuesta = QStringLiteral("Exito!");
    respuesta.ValorRespuesta = QString::number(escrito.IdPedido);
    respuesta.Folio = escrito.Folio;
  } catch (const std::exception& e) {
    // Only the TRespuesta part is replaced; Folio stays empty in a failed answer.
    static_cast<TRespuesta&>(respuesta) =
        RespuestaFallida(PasoFallidoParaCajero(e, kVentaNoGuardadaCajero), e);
    respuesta.DetalleTecnico = TextoExcepcion(e, kContexto);
    EscribirLogExcepciones(respuesta.DetalleTecnico);
  }
  return respuesta;
}

}  // namespace zarvo
