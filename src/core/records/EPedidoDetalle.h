#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace zarvo {

// One line of a sale (a row of IdsPedidosDetalle).
struct TPedidoDetalle {
  int IdDetalleLocal = 0;  // 0 for a line not yet stored
  int IdDetallePedido = 0;
  int IdPedido = 0;
  int IdProducto = 0;
  double Cantidad = 0;
  double PrecioUnitario = 0;
  double SubTotal = 0;
  double Total = 0;
  double ImporteDescuento = 0;
  double PorcentajeDescuento = 0;
  QString Observaciones;
  QDateTime FechaHoraEnvioWeb;
  bool EnviadoWeb = false;
  int IdPaquete = 0;
  int IdProdCapa = 0;
  int IdProdCaracteristica = 0;
  double PrecioUnitarioOriginal = 0;
  QString ClaveUnidad;
  double CantidadBase = 0;
  QString ClaveUnidadBase;
  double FactorConversion = 0;  // not stored
  double ValorTipoCambioPrecio = 0;
  bool Baja = false;
};

using APedidoDetalle = QList<TPedidoDetalle>;

inline TPedidoDetalle InicializarPedidoDetalle() { return {}; }

}  // namespace zarvo
