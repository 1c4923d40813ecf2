#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zarvo {

// A broken-out tax of a sale line as the sale charged it (a row of
// idsDetallePedidoImpuesto). A rate applies to an amount, a quota to fiscal
// units, so the base is the amount taxed or the fiscal quantity.
struct TImpuestoDetallePedido {
  QString Tipo;  // "Trasladado" or "Retenido"
  QString Impuesto;
  QString TipoFactor;
  double TasaOCuota = 0;    // the rate, or the quota per fiscal unit in the sale's currency
  double ImpuestoBase = 0;  // the amount the rate applied to, or the fiscal units
  double Importe = 0;       // charged
};

using AImpuestoDetallePedido = QList<TImpuestoDetallePedido>;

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
  // What the remark's words alone do not tell; nullopt in rows stored before
  // the terminal kept them and in lines the back office sent.
  std::optional<bool> PrecioTecleado;  // the price was typed by hand
  std::optional<bool> MarcaPromocion;  // the remark ends in the terminal's promotion mark
  // The taxes the line was charged, written with it; nullopt when not known
  // here (a row read back), which leaves the stored ones as they are.
  std::optional<AImpuestoDetallePedido> Impuestos;
};

using APedidoDetalle = QList<TPedidoDetalle>;

inline TPedidoDetalle InicializarPedidoDetalle() { return {}; }

}  // namespace zarvo
