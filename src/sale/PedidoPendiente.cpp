#include "sale/PedidoPendiente.h"

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/Fechas.h"
#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "payment/FoliosVenta.h"
#include "payment/LNImpuestosDetalles.h"
#include "payment/LNPedidos.h"
#include "payment/LNPedidosDetalle.h"
#include "sale/Venta.h"

namespace zarvo {

namespace {

const QString kContexto = QStringLiteral(" Error Insertar Pedido Venta Pendiente: ");

// A refused step: the transaction is left to roll back.
class PasoRechazado : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void Exigir(const TRespuesta& respuesta) {
  if (respuesta.IdRespuesta != 0) throw PasoRechazado(respuesta.MensajeRespuesta.toStdString());
}

}  // namespace

bool DebeEstacionarVenta(const EstadoVentaEnPantalla& e) {
  return e.Lineas > 0 && e.IdClienteVenta > 0 && e.IdPedidoEnEspera == 0 && e.IdPedidoAbiertoCargado == 0 &&
         e.IdVentaCredito == 0 && !e.VentaConsultada;
}

TRespuesta InsertarPedidoVentaPendiente(bd::Conexion& conexion, const Venta& venta, const ContextoCaja& caja,
                                        const DatosPedidoPendiente& datos) {
  TRespuesta respuesta;
  try {
    bd::Transaccion transaccion(conexion);
    const TRespuesta estatus = ObtenerIdEstatusPedido(conexion, kEstatusPedidoAbierto);
    Exigir(estatus);
    const TotalesVenta totales = venta.Totales();

    TPedido pedido;
    pedido.Fecha = DateTimeToTextoAMD(datos.Ahora);
    pedido.IdCliente = venta.Cliente().IdCliente;
    pedido.IdEstatus = estatus.ValorRespuesta.toInt();
    pedido.FotoAntes = FotoPedido();
    pedido.NumeroOrden = GenerayGuardaFolioVenta(datos.Serie, datos.Folio);
    pedido.Serie = datos.Serie;
    pedido.Folio = datos.Folio;
    pedido.IdCaja = caja.CajaActual.IdCaja;
    pedido.ObservacionesPedido = datos.Observaciones;
    pedido.IdAlmacen = caja.AlmacenActual.IdAlmacen;
    pedido.IdEmpresa = caja.IdEmpresaActual;
    pedido.DescuentoTotal = totales.DescuentoTotal;
    pedido.IdVendedor = datos.IdVendedor;
    pedido.ClaveMoneda = venta.ClaveMonedaVenta();
    pedido.ValorTipoCambio = venta.TipoCambioVenta();
    pedido.ClaveMonedaBase = caja.ClaveMonedaEmpresa;
    const TRespuesta insertado = InsertarPedido(conexion, pedido);
    Exigir(insertado);
    pedido.IdPedido = insertado.ValorRespuesta.toInt();

    Exigir(ActualizarFolioParaVentas(conexion, caja.CajaActual.IdCaja, caja.EmpresaActual.FacturacionGlobal,
                                     datos.Folio));
    Exigir(AgregarPedidoDetalle(conexion, venta.DetallePedido(), pedido.IdPedido));
    AImpuestoDetalle impuestos;
    for (const ImpuestoVenta& impuesto : totales.Desglose)
      impuestos.append({impuesto.Etiqueta, RedondearConMascara(impuesto.Importe, caja.FormatoNumero)});
    Exigir(GuardarImpuestosDetalle(conexion, pedido.IdPedido, impuestos));

    pedido.FotoDespues = FotoPedido();
    pedido.FechaTermino = datos.Ahora;
    pedido.PorcDescuentoGlobal = venta.PorcDescuentoGlobalVenta();
    Exigir(FinalizarPedido(conexion, pedido));
    transaccion.Confirmar();

    respuesta.IdRespuesta = 0;
    respuesta.MensajeRespuesta = QStringLiteral("Exito!");
    respuesta.ValorRespuesta = QString::number(pedido.IdPedido);
  } catch (const std::exception& e) {
    respuesta.IdRespuesta = -1;
    respuesta.MensajeRespuesta = TextoExcepcion(e, kContexto);
    EscribirLogExcepciones(respuesta.MensajeRespuesta);
  }
  return respuesta;
}

}  // namespace zarvo
