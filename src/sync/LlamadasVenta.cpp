/*
 * Turns a stored sale, its payments and its lines into the records that the back office's calls
 * take, and makes the call that passes an uploaded sale on. The three builders only copy and
 * convert fields, touching neither the store nor the network. The payment and line builders need
 * idPedidoWeb, the sale's back-office id, so they can serve only once the sale has one.
 */
#include "sync/LlamadasVenta.h"

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/wsComercial.h"
#include "core/Logs.h"

namespace zarvo::sync {

using backoffice::soap::Decimal;
using backoffice::soap::ErrorSoap;

backoffice::DatosAgregarPedidoIntegrado2 DatosEncabezado(const TPedido& v, double importe,
                                                         const QString& modalidad, double tipoCambio,
                                                         bool& folioEntero) {
  backoffice::DatosAgregarPedidoIntegrado2 d;
  d.FechaHora = d.FechaHoraTermino = v.FechaTermino;
  d.idCliente = v.IdCliente;
  d.fotoA = v.FotoAntes;
  d.fotoD = v.FotoDespues;
  d.latA = float(v.LatA);
  d.lonA = float(v.LonA);
  d.latD = float(v.LatD);
  d.lonD = float(v.LonD);
  d.observaciones = v.ObservacionesPedido;
  d.idEstatusPedido = v.IdEstatus;
  d.Serie = v.Serie;
  // Text that is not a whole number within int's range gives 0 and clears folioEntero: " 152 "
  // gives 152 and true, while "A152" or an empty folio gives 0 and false. The record is returned
  // either way, so the caller has to test the flag before using it.
  d.Folio = v.Folio.trimmed().toInt(&folioEntero);
  d.IdCaja = v.IdCaja;
  d.CorteCaja = v.CorteCajaRealizado;
  d.Referencia = v.NumeroOrden;
  d.ModalidadPago = modalidad;
  d.Importe = Decimal::DesdeDouble(importe);
  d.IdAlmacen = v.IdAlmacen;
  d.IdVendedor = v.IdVendedor;
  d.ClaveMoneda = v.ClaveMoneda;
  d.ValorTipoCambio = Decimal::DesdeDouble(tipoCambio);
  d.ClaveMonedaBase = v.ClaveMonedaBase;
  return d;
}

backoffice::DatosAgregarPagoPorPedidoRetId DatosPago(const TPedido& v, const PagoVenta& p, int idPedidoWeb,
                                                     int idFormaPago) {
  backoffice::DatosAgregarPagoPorPedidoRetId d;
  d.idPedido = idPedidoWeb;
  d.idFormaPago = idFormaPago;
  d.importe = Decimal::DesdeDouble(p.Importe);
  d.referenciaPago = p.Referencia;
  d.idCliente = v.IdCliente;
  // The payment is dated with the sale's finishing time, while its currency and exchange rate are
  // its own, not the sale's.
  d.fechaPago = v.FechaTermino;
  d.cambio = Decimal::DesdeDouble(p.Cambio);
  d.ValorTipoCambio = Decimal::DesdeDouble(p.ValorTipoCambio);
  d.ClaveMoneda = p.ClaveMoneda;
  return d;
}

backoffice::DatosAgregarDetallePedidoConDescuento DatosLinea(const TPedido& v, const TPedidoDetalle& l,
                                                             int idPedidoWeb, bool precioOriginal) {
  backoffice::DatosAgregarDetallePedidoConDescuento d;
  d.idPedido = idPedidoWeb;
  d.idProducto = l.IdProducto;
  d.cantidad = Decimal::DesdeDouble(l.Cantidad);
  // For a price of 100 changed to 90 on screen, true sends 100 and false sends 90; the discount
  // percentage sent is the same in both cases.
  d.precioUnitario = Decimal::DesdeDouble(precioOriginal ? l.PrecioUnitarioOriginal : l.PrecioUnitario);
  d.porcDescuento = Decimal::DesdeDouble(l.PorcentajeDescuento);
  d.porcDescuentoCliente = Decimal::DesdeDouble(0);
  d.observaciones = l.Observaciones;
  d.idAlmacen = v.IdAlmacen;
  d.idPaquete = l.IdPaquete;
  d.IdProductoCapa = l.IdProdCapa;
  d.IdProductoCaracteristica = l.IdProdCaracteristica;
  d.CantidadBase = Decimal::DesdeDouble(l.CantidadBase);
  d.FactorConversion = Decimal::DesdeDouble(l.FactorConversion);
  d.ClaveUnidad = l.ClaveUnidad;
  d.ClaveUnidadBase = l.ClaveUnidadBase;
  d.ValorTipoCambioPrecioPrecioProducto = Decimal::DesdeDouble(l.ValorTipoCambioPrecio);
  return d;
}

void EnviarPedidoComercial(ContextoEnvio& c, int idPedidoWeb) {
  try {
    backoffice::GetwsComercialSoap(c.solicitud.parametros.urlServiciosWeb, c.solicitud.parametros.transporte)
        .EnviarTORVANEiComercial(c.solicitud.parametros.credenciales, c.solicitud.parametros.idDispositivo,
                                 idPedidoWeb, QString(), QString(), QString());
  } catch (const ErrorSoap& e) {
    EscribirLogExcepciones(QLatin1String(e.NombreClase()) +
                           QStringLiteral(" Error al enviar pedido a torvane comercial : ") + e.Mensaje());
    // A bare throw passes on the same exception object, so the caller can still catch it as
    // ErrorSoap and read its details after the logging.
    throw;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Exception Error al enviar pedido a torvane comercial : ") +
                           QString::fromUtf8(e.what()));
    throw;
  }
}

}  // namespace zarvo::sync
