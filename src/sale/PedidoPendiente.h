#pragma once

#include <QDateTime>
#include <QString>

#include "core/records/ERespuesta.h"

namespace zarvo {

namespace bd {
class Conexion;
}
struct ContextoCaja;
class Venta;

// What decides whether leaving the sale on screen parks it as an open order.
struct EstadoVentaEnPantalla {
  int Lineas = 0;
  int IdClienteVenta = 0;
  int IdPedidoEnEspera = 0;        // a held sale loaded back for completion
  int IdPedidoAbiertoCargado = 0;  // an open order loaded back from the history
  int IdVentaCredito = 0;          // a payment of a credit sale
  bool VentaConsultada = false;    // a sale viewed from the history
};

// The one rule of every road that leaves the sale: lines, a customer, and
// nothing loaded back, paid on credit or only viewed.
bool DebeEstacionarVenta(const EstadoVentaEnPantalla& estado);

// What the screen adds to the sale for its open order.
struct DatosPedidoPendiente {
  QString Serie;  // as the series and folio labels show them
  QString Folio;
  QString Observaciones;  // the header remarks
  int IdVendedor = 0;
  QDateTime Ahora;
};

// A parked order: the answer, and the folio the order took (the register's
// own, which moves past what the labels showed when another page sold
// meanwhile).
struct PedidoEstacionado : TRespuesta {
  QString Folio;
};

// Parks the sale as an "ABIERTO" order in one transaction: header, the
// register's next folio, lines, tax totals and completion. Any failure
// rolls all of it back, is logged, and comes back as IdRespuesta -1 with
// its message; the sale itself is never changed. ValorRespuesta: the new
// order's ID.
PedidoEstacionado InsertarPedidoVentaPendiente(bd::Conexion& conexion, const Venta& venta,
                                               const ContextoCaja& caja, const DatosPedidoPendiente& datos);

}  // namespace zarvo
