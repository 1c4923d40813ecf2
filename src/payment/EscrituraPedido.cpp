/*
 * Stores a new order as a chain of steps, each of which must succeed before the next one runs.
 * EscribirPedido takes the folio from the register's row, builds the order number, inserts the
 * header, moves the register on, then adds lines and taxes and completes the order. The id
 * returned by the header insert ties the later steps together. Any failure leaves as an
 * ErrorPasoVenta, which PasoFallidoParaCajero can turn into words for the cashier; undoing the
 * partial writes is up to the caller's transaction.
 */
#include "payment/EscrituraPedido.h"

#include "core/AvisosCajero.h"
#include "core/formats/Fechas.h"
#include "core/store/BaseDatos.h"
#include "payment/FoliosVenta.h"
#include "payment/LNPedidos.h"
#include "payment/LNPedidosDetalle.h"

namespace zarvo {

namespace {

// The folio the register hands out next, read from its row.
QString FolioDeCaja(bd::Conexion& conexion, int idCaja, bool facturacionGlobal) {
  // The kind of invoicing picks the column: FolioVenta for global invoicing, FolioFactura
  // otherwise.
  bd::Sentencia s = conexion.Preparar(
      facturacionGlobal ? "SELECT FolioVenta FROM idsInformacionVendedor WHERE IdCaja = :PIdCaja"
                        : "SELECT FolioFactura FROM idsInformacionVendedor WHERE IdCaja = :PIdCaja");
  s.Enlazar("PIdCaja", idCaja);
  if (!s.Siguiente())
    throw ErrorPasoVenta(kPasoActualizarFolio,
                         QStringLiteral("No se encontró la caja %1 para actualizar su folio").arg(idCaja));
  const QString folio = s.TextoEn(0).trimmed();
  // An empty or non-numeric folio stops the sale here. The number is only tested; the trimmed text
  // itself is returned, so "0012" keeps its zeros.
  bool entero = false;
  folio.toLongLong(&entero);
  if (!entero)
    throw ErrorPasoVenta(
        kPasoActualizarFolio,
        QStringLiteral("El folio de venta \"%1\" de la caja no es un número entero").arg(folio));
  return folio;
}

}  // namespace

QString PasoFallidoParaCajero(const std::exception& e, const QString& general) {
  const auto* paso = dynamic_cast<const ErrorPasoVenta*>(&e);
  const QString texto = QString::fromUtf8(e.what());
  // A known translation of the text wins over everything else. After it, only a non-technical step
  // with some text is shown as it is; the rest becomes the general message.
  if (const std::optional<QString> cajero = MensajeParaCajero(texto)) return *cajero;
  return paso && !paso->Tecnico() && !texto.trimmed().isEmpty() ? texto : general;
}

PedidoEscrito EscribirPedido(bd::Conexion& conexion, const DatosPedido& datos) {
  // The label's folio is only checked for being a whole number. The order takes the one read from
  // the register's row below.
  bool etiquetaEntera = false;
  datos.Folio.trimmed().toLongLong(&etiquetaEntera);
  if (!etiquetaEntera)
    throw ErrorPasoVenta(kPasoInsertarPedido,
                         QStringLiteral("El folio de venta \"%1\" no es un número entero").arg(datos.Folio));
  try {
    PedidoEscrito escrito;
    escrito.Folio = FolioDeCaja(conexion, datos.IdCaja, datos.FacturacionGlobal);
    escrito.NumeroOrden = GenerayGuardaFolioVenta(datos.Serie, escrito.Folio);
    if (escrito.NumeroOrden.isEmpty())
      throw ErrorPasoVenta(kPasoGenerarFolio, QStringLiteral("El número de orden de la venta está vacío"));

    TPedido pedido;
    pedido.Fecha = DateTimeToTextoAMD(datos.Ahora);
    pedido.IdCliente = datos.IdCliente;
    pedido.IdEstatus = datos.IdEstatus;
    pedido.FotoAntes = FotoPedido();
    pedido.NumeroOrden = escrito.NumeroOrden;
    pedido.Serie = datos.Serie;
    pedido.Folio = escrito.Folio;
    pedido.IdCaja = datos.IdCaja;
    pedido.ObservacionesPedido = datos.Observaciones;
    pedido.IdAlmacen = datos.IdAlmacen;
    pedido.IdEmpresa = datos.IdEmpresa;
    pedido.DescuentoTotal = datos.DescuentoTotal;
    pedido.IdVendedor = datos.IdVendedor;
    pedido.ClaveMoneda = datos.ClaveMoneda;
    pedido.ValorTipoCambio = datos.ValorTipoCambio;
    pedido.ClaveMonedaBase = datos.ClaveMonedaBase;
    const TRespuesta insertado = InsertarPedido(conexion, pedido);
    ExigirPaso(insertado, kPasoInsertarPedido);
    // The local id of the new header; lines, taxes and completion all hang from it.
    escrito.IdPedido = insertado.ValorRespuesta.toInt();

    ExigirPaso(ActualizarFolioParaVentas(conexion, datos.IdCaja, datos.FacturacionGlobal, escrito.Folio),
               kPasoActualizarFolio);
    // A new order takes every line; a line already stored belongs to another
    // order and would be skipped silently.
    for (const TPedidoDetalle& linea : datos.Lineas)
      if (linea.IdDetalleLocal != 0)
        throw ErrorPasoVenta(
            kPasoInsertarPedido,
            QStringLiteral("El producto %1 ya está guardado en otra venta").arg(linea.IdProducto));
    ExigirPaso(AgregarPedidoDetalle(conexion, datos.Lineas, escrito.IdPedido), kPasoInsertarPedido);
    ExigirPaso(GuardarImpuestosDetalle(conexion, escrito.IdPedido, datos.Impuestos), kPasoInsertarPedido);

    // The record used for the insert is reused for the completion, now with its id and the final
    // figures.
    pedido.IdPedido = escrito.IdPedido;
    pedido.FotoDespues = FotoPedido();
    pedido.FechaTermino = datos.Ahora;
    pedido.PorcDescuentoGlobal = datos.PorcDescuentoGlobal;
    ExigirPaso(FinalizarPedido(conexion, pedido), kPasoInsertarPedido);
    return escrito;
  } catch (const ErrorPasoVenta&) {
    // Passed on untouched: the clause below would also catch it, and would replace its step and
    // mark it as technical.
    throw;
  } catch (const std::exception& e) {
    throw ErrorPasoVenta(kPasoInsertarPedido, QString::fromUtf8(e.what()), true);
  }
}

}  // namespace zarvo
