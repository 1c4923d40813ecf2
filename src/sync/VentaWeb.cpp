/*
 * Finds sales held by the back office and turns one of them into a reprint ticket. The entries are
 * checked first, then the service is asked, and a sale from its answer feeds both a grid row and
 * the ticket. The figures come from the answer, while the names of customer, seller and currency
 * are looked up in the local store. The shared ticket generator does the rest, calling back for
 * the sale's data.
 */
#include "sync/VentaWeb.h"

#include "backoffice/soap/Respuesta.h"
#include "core/Sesion.h"
#include "core/formats/Mascaras.h"
#include "core/modules/LNVendedores.h"
#include "core/store/BaseDatos.h"
#include "payment/LNMonedas.h"
#include "sale/LNClientes.h"

namespace zarvo::sync {

using backoffice::clPedidoReimpresion;

namespace {

// The back office's query names its device in this capitalisation.
const QString kDispositivoVentaWeb = QStringLiteral("Windows");

// An amount as the screen shows it, then read back: what the ticket prints
// must be what the figures say at the company's decimals.
double Leido(double valor, const QString& formatoNumero) {
  // The thousands commas leave the mask before rounding: #,##0.00 becomes ###0.00, which keeps the
  // same two decimals.
  return RedondearConMascara(valor, QString(formatoNumero).remove(QLatin1Char(',')));
}

}  // namespace

QString ValidarConsultaVentaWeb(const QString& serie, const QString& folio, int indiceVendedor) {
  if (serie.isEmpty()) return QStringLiteral("Favor de ingresar una serie");
  if (folio.trimmed().isEmpty()) return QStringLiteral("Favor de ingresar un folio");
  // Refuses the combo's first entry and also -1, the value IndiceVendedorAsociado gives when it
  // finds no seller.
  if (indiceVendedor <= 0) return QStringLiteral("Favor de seleccionar un vendedor");
  return {};
}

QList<clPedidoReimpresion> ConsultarVentasWeb(const ConsultaVentaWeb& consulta) {
  const ParametrosDescarga& p = consulta.parametros;
  const QList<clPedidoReimpresion> respuesta =
      backoffice::GetwsComercialSoap(p.urlServiciosWeb, p.transporte)
          .ObtenerPedidosParaReimpresion(p.credenciales, consulta.idVendedorWeb, consulta.idCaja,
                                         consulta.serie, consulta.folio, kDispositivoVentaWeb);
  const auto ventas = backoffice::soap::FilasTrasEstado(respuesta);
  // The rows are copied into a list of their own, so the result does not depend on the local
  // answer.
  return QList<clPedidoReimpresion>(ventas.begin(), ventas.end());
}

CeldasVentaWeb CeldasDeVentaWeb(bd::Conexion& conexion, const clPedidoReimpresion& venta, int idEmpresa,
                                const QString& formatoMoneda) {
  const backoffice::clPedidoComercial& p = venta.Pedido;
  // Spaces leave the mask so that the currency key stands directly before the formatted amount.
  const QString mascara = QString(formatoMoneda).remove(QLatin1Char(' '));
  return {p.Serie + QString::number(p.Folio),
          ObtenerRazonSocialClientePorIdCliente(conexion, p.IdCliente, idEmpresa),
          p.ClaveMoneda + FormatearNumero(p.SubTotal.ToDouble(), mascara),
          p.ClaveMoneda + FormatearNumero(p.ImporteTotal.ToDouble(), mascara)};
}

int IndiceVendedorAsociado(bd::Conexion& conexion, const QString& usuario, const AVendedor& vendedores) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdVendedorAsociado FROM IdsConfiguracion WHERE Usuario = :PUsuario COLLATE NOCASE");
  s.Enlazar("PUsuario", usuario);
  if (!s.Siguiente()) return -1;
  const int asociado = s.Entero("IdVendedorAsociado");
  int indice = -1;
  // The loop goes on after a match, so the last one wins: for id 7 in a list with ids 7, 9, 7 the
  // result is 2.
  for (qsizetype i = 0; i < vendedores.size(); ++i)
    if (vendedores[i].IdVendedorWeb == asociado) indice = int(i);
  return indice;
}

TicketGenerado GenerarTicketVentaWeb(bd::Conexion& conexion, const ContextoCaja& caja, Avisos& avisos,
                                     const clPedidoReimpresion& venta, const QDateTime& ahora) {
  OpcionesTicket opciones;
  opciones.Reimpresion = true;
  opciones.Ahora = ahora;
  // The sale is filled in a callback because part of it depends on the ticket configuration, which
  // the generator passes in. The callback captures by reference, so it must not be kept beyond
  // this call.
  return GenerarTicketDe(conexion, caja, avisos, opciones, [&](const TConfiguracionTicket& configuracion) {
    const backoffice::clPedidoComercial& w = venta.Pedido;
    VentaTicket v;
    TPedido& p = v.Pedido;
    p.IdPedidoWeb = w.IdPedido;
    p.Serie = w.Serie;
    p.Folio = QString::number(w.Folio);
    p.FechaTermino = w.FechaHoraTermino.toLocalTime();
    p.IdVendedor = w.IdVendedor;
    p.IdCliente = w.IdCliente;
    p.ClaveMoneda = w.ClaveMoneda;
    p.ValorTipoCambio = RedondearTipoCambio(w.ValorTipoCambio.ToDouble());
    // Of the amounts copied here, only the discount is rounded to the company's mask; the line
    // amounts and the totals go on as the answer gave them.
    p.DescuentoTotal = Leido(w.ImporteDescuento.ToDouble(), caja.FormatoNumero);
    p.ObservacionesPedido = w.observaciones;
    for (const backoffice::clDetallePedidoComercial& d : venta.lstDetalles) {
      LineaTicket linea;
      linea.NumeroProducto = d.NumeroProducto;
      linea.Descripcion = d.DescripProducto;
      linea.Detalle.Cantidad = d.Cantidad.ToDouble();
      linea.Detalle.Total = d.Importe.ToDouble();
      linea.Detalle.ClaveUnidad = d.ClaveUnidad;
      linea.Detalle.PorcentajeDescuento = d.PorcDescuento.ToDouble();
      linea.Detalle.Observaciones = d.Observaciones;
      v.Lineas.append(linea);
    }
    v.NombreVendedor = ObtenerNombreVendedorePorIdVendedor(conexion, w.IdVendedor);
    // The customer's text is looked up only when the layout prints it, with the fields the layout
    // names.
    if (configuracion.DatosCliente)
      v.TextoCliente =
          TextoClienteTicket(conexion, configuracion.CamposDatosCliente, w.IdCliente, caja.IdEmpresaActual);
    v.ClaveMoneda = w.ClaveMoneda;
    v.DescripcionMoneda = ObtenerDescripcionPluralPorClaveMoneda(conexion, w.ClaveMoneda);
    // The back office's own subtotal, total and paid amount, in that order, travel with the ticket
    // beside its lines.
    v.Servidor =
        TotalesServidor{w.SubTotal.ToDouble(), w.ImporteTotal.ToDouble(), w.ImportePagado.ToDouble()};
    return v;
  });
}

}  // namespace zarvo::sync
