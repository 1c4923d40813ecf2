#pragma once

#include <QList>
#include <QString>

namespace zarvo {

// The return on the returns screen: its own ids, customer, discounts and
// running totals, apart from the sale screen's. Main thread only.
struct EstadoDevolucion {
  // Back-office id of the open return; 0 while none is open.
  int IdDevolucionActual = 0;
  // Back-office id of the return line last recorded, as text.
  QString IdDetalleDevolucionActual;
  // Back-office id (IDPEdidoDetalle) of the sale line of the item last valued.
  int IdDetallePedidoDevolucion = 0;
  // Local id (IdsPedidos.ID) of the chosen sale; 0 while none is chosen.
  int IdVentaDevolucion = 0;
  // Local id (IdsPedidosDetalle.ID) of the sale line chosen in the pickers;
  // 0 when none was picked (the "Código" entry takes the product's first line).
  int IdDetalleVentaDevolucion = 0;
  QString NumeroOrdenVentaDevolucion;
  // IdsClientes.ID of the return's customer as text; empty while none.
  QString IdClienteDevolucion;
  // Price-list number "1" to "10" of that customer.
  QString PrecioClienteDevolucion;
  // Days of the returns window; 0 until the back office has answered.
  int DiasPoliticaDevolucion = 0;
  // A stored return loaded from the lookup (the history, later).
  int IdDevolucionCargada = 0;
  int IdClienteDevolucionCargada = 0;
  // Status text of the open return ("ABIERTA" once opened here).
  QString EstatusDevolucion;
  // Series and folio shown; an open return keeps the ones it was opened with.
  QString SerieDevolucion;
  int FolioDevolucion = 0;
  // The global discount of the sale being returned.
  double PorcDescuentoClienteVenta = 0;
  // Back-office ids of the lines this return recorded or adopted.
  QList<int> IdsDetalleRegistrados;
  // A header or line whose answer was lost and could not be read back:
  // the next item reads the back office before sending anything.
  bool EncabezadoIncierto = false;
  bool LineaIncierta = false;

  // Running totals of the return.
  double SubtotalRenglonDevolucion = 0;
  double SubtotalDevolucion = 0;
  double IvaDevolucion = 0;
  double IepsDevolucion = 0;
  double TotalDevolucion = 0;

  void LimpiarTotales() {
    SubtotalRenglonDevolucion = SubtotalDevolucion = IvaDevolucion = IepsDevolucion = TotalDevolucion = 0;
  }

  // The reset of a new return. Keeps NumeroOrdenVentaDevolucion,
  // PrecioClienteDevolucion and DiasPoliticaDevolucion (and the series and
  // folio, which the screen reads again right after).
  void Limpiar() {
    IdDevolucionActual = 0;
    IdDetalleDevolucionActual.clear();
    IdVentaDevolucion = 0;
    IdDetalleVentaDevolucion = 0;
    IdClienteDevolucion.clear();
    IdDevolucionCargada = 0;
    IdClienteDevolucionCargada = 0;
    EstatusDevolucion.clear();
    IdsDetalleRegistrados.clear();
    EncabezadoIncierto = LineaIncierta = false;
    LimpiarTotales();
  }

  // A return is open on the back office (or may be: its header's answer was lost).
  bool DevolucionAbierta() const { return IdDevolucionActual != 0 || EncabezadoIncierto; }
};

}  // namespace zarvo
