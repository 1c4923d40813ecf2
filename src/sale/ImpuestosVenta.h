#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/records/EPedidoDetalle.h"
#include "sale/CatalogoVenta.h"
#include "sale/DetalleVenta.h"

namespace zarvo {

// What the tax engine needs of one line.
struct LineaImpuestos {
  int IdProducto = 0;
  double Cantidad = 0;  // in the sale unit
  double FactorConversion = 1;
  double PrecioUnitario = 0;  // the unfolded, undiscounted price per sale unit
  double Importe = 0;         // the line amount after discounts
};

struct ImpuestosCalculados {
  double Impuestos = 0;  // broken-out taxes: transferred minus withheld
  // The unit price with the folded ("No Desglosar") taxes; 0 for an amount
  // of 0 or less. Equal to the rounded price when nothing folds.
  double PrecioUnitarioImpuestosIncluidos = 0;
  AImpuestoVenta Desglose;  // broken-out taxes in the order they apply
  // The same taxes row by row, as the line stores them for its returns.
  AImpuestoDetallePedido Aplicados;
};

// The taxes of one line, for the sale page and the quick sale alike. Rows
// come from the catalogue ("Afecta SubTotal" cascading, then "No Afecta
// SubTotal"); amounts are rounded with the number mask. A quota is in the
// base currency: tipoCambioCuota gives the sale currency's rate of today,
// asked only when a quota applies; nullopt from it gives nullopt here.
std::optional<ImpuestosCalculados> CalcularImpuestosLinea(
    CatalogoVenta& catalogo, const LineaImpuestos& linea, bool clienteDesglosa, const QString& formatoNumero,
    const std::function<std::optional<double>()>& tipoCambioCuota);

// Key and caption of a tax row.
QString ClaveImpuesto(const ImpuestoLinea& impuesto);
QString EtiquetaImpuesto(const ImpuestoLinea& impuesto);

// The sale's breakdown: the lines' taxes summed by key, in the order the
// keys first appear.
AImpuestoVenta SumarDesglose(const DetalleVenta& detalle, const QString& formatoNumero);

}  // namespace zarvo
