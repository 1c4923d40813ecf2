#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/records/EPedidoDetalle.h"

namespace zarvo {

// One row of the sale's tax breakdown, or one broken-out tax of a line.
struct ImpuestoVenta {
  QString Clave;     // "TrasladadoIVA0.16", "RetenidoISR0.1"; a transferred quota by its name alone ("IEPS")
  QString Etiqueta;  // "IVA 16% $", "ISR Ret. 10% $", "IEPS $"
  double Importe = 0;
};

using AImpuestoVenta = QList<ImpuestoVenta>;

struct FichaProducto;
struct ImpuestosMemorizados;

// One line of the sale being captured. What the grid shows is computed from
// these fields; nothing is ever read back from cell text.
struct LineaVenta {
  // What the line sells.
  int IdProducto = 0;
  QString Codigo;  // the product's number (IdsArticulos.Codigo)
  QString Descripcion;
  double Cantidad = 0;  // in the sale unit
  bool UsaUnidades = false;
  QString ClaveUnidad;          // sale unit; empty when the product does not use units
  QString ClaveUnidadBase;      // base unit; empty when the product does not use units
  double FactorConversion = 1;  // sale units per base unit

  // Price before folded taxes, in the sale currency, per sale unit. A
  // recalculation takes it again from the list in force, unless the price
  // is fixed.
  double PrecioUnitarioOriginal = 0;
  double ValorTipoCambioPrecio = 1;  // the rate of the price list's currency it was priced at
  // Typed by hand, or as a stored sale kept it: recalculations keep it.
  bool PrecioFijo = false;
  // Whether the price was typed by hand, stored with the line; nullopt for a
  // stored row that does not say.
  std::optional<bool> PrecioTecleado = false;
  double PorcentajeDescuento = 0;  // line %, as entered
  // The cashier typed the line's discount: recalculations keep it.
  bool DescuentoEditado = false;

  // The promotion of the line at its last calculation.
  double PrecioPromocion = 0;      // per base unit, in the sale currency; 0: none
  double PorcentajePromocion = 0;  // wins over the line % while above 0
  QString PromocionesAplicadas;    // ids joined by ", "

  // Where the stock comes from (layer or characteristic, 0 for none) and
  // the package the line came from (0 for none).
  int IdProdCapa = 0;
  int IdProdCaracteristica = 0;
  int IdPaquete = 0;
  // The remarks as shown and stored: the cashier's words, then the
  // terminal's promotion mark while MarcaPromocion says it is there.
  QString Observaciones;
  bool MarcaPromocion = false;

  // What pricing the line again reads of the store, kept from when it was
  // added (sale/FichaProducto.h); none yet for a line loaded from the store.
  std::shared_ptr<FichaProducto> Ficha;
  // The line's taxes as last computed, with what they came from: a
  // recalculation that changed none of it takes them as they are.
  std::shared_ptr<const ImpuestosMemorizados> ImpuestosPrevios;

  // A line already stored (a held sale); 0 for a line added on screen.
  int IdDetalleLocal = 0;
  int IdDetallePedido = 0;
  int IdPedido = 0;

  // Computed by the line calculator.
  double PrecioUnitario = 0;    // shown: the base price with folded taxes
  double SubTotal = 0;          // after the line, price-category and global discounts
  double Impuestos = 0;         // broken-out taxes, transferred minus withheld
  double Importe = 0;           // SubTotal + Impuestos
  double ImporteDescuento = 0;  // sum of the line's discount amounts
  AImpuestoVenta ImpuestosLinea;
  // The same taxes row by row, stored with the line; nullopt for a line
  // loaded from the store and not computed since.
  std::optional<AImpuestoDetallePedido> ImpuestosAplicados;

  // The line % in force: the promotion's while it applies.
  double PorcentajeLinea() const {
    return PorcentajePromocion > 0 ? PorcentajePromocion : PorcentajeDescuento;
  }
  double CantidadBase() const { return FactorConversion > 0 ? Cantidad / FactorConversion : Cantidad; }
  bool EsPaquete() const { return IdPaquete > 0; }
  // The remarks without the terminal's promotion mark.
  QString ObservacionesCapturadas() const;
  // Puts or takes away the terminal's own mark; the cashier's words stay.
  void MarcarPromocion(bool aplicada);
  // More remarks, placed before the mark.
  void AgregarObservaciones(const QString& texto);
  // A price typed by hand.
  void FijarPrecio(double precio) {
    PrecioUnitarioOriginal = precio;
    PrecioFijo = true;
    PrecioTecleado = true;
  }
  // "IdCapa: n", "IdCar: n" or "0".
  QString EtiquetaExistencia() const;
  // The record that stores the line.
  TPedidoDetalle ComoPedidoDetalle() const;
  // A stored line as the screen carries it: priced as stored, its unit and
  // rate kept so a later edit re-prices it from its own base price.
  static LineaVenta DePedidoDetalle(const TPedidoDetalle& d, const QString& codigo,
                                    const QString& descripcion);
};

using DetalleVenta = QList<LineaVenta>;

}  // namespace zarvo
