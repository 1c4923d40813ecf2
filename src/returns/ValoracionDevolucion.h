#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "returns/LNDevoluciones.h"

namespace zarvo {

// The two entries of a returned item.
enum class EntradaDevolucion {
  Manual,  // product code matched on Codigo
  Codigo,  // matched on Barcode, then Codigo
};

// What is valued: the product code typed or picked, the quantity, the sale
// and, when a picker chose it, the sale line.
struct SolicitudValoracion {
  EntradaDevolucion Entrada = EntradaDevolucion::Manual;
  QString CodigoProducto;
  double Cantidad = 0;
  int IdVenta = 0;         // IdsPedidos.ID
  int IdDetalleVenta = 0;  // IdsPedidosDetalle.ID picked; 0: the product's first line not removed
  // Only the line picked: an edited row stays on the line it was recorded on.
  bool SoloLineaElegida = false;
  // An edited line keeps its values: these replace the sale line's price
  // and discount when given.
  std::optional<double> PrecioUnitario;
  std::optional<double> PorcDescuentoLinea;
};

// One valued item, at the sale line's unit price.
struct ValoracionDevolucion {
  int IdProducto = 0;
  QString CodigoProducto, DescripcionProducto;
  int IdDetalleVenta = 0;   // IdsPedidosDetalle.ID
  int IdDetallePedido = 0;  // IDPEdidoDetalle, the back office's id of the sale line
  double CantidadVendida = 0;
  double Cantidad = 0;        // q
  double PrecioUnitario = 0;  // the sale line's unit price
  double PorcDescuentoLinea = 0;
  double PorcDescuentoCategoria = 0;
  double PorcDescuentoCliente = 0;  // the sale's global discount
  double Subtotal = 0;              // S, after the discounts
  double Descuento = 0;             // D, the last discount taken
  double Iva = 0, Ieps = 0;         // rounded
  double Importe() const { return Subtotal + Iva + Ieps; }
};

// Values an item of the sale as the sale charged it: S := r(q × unit
// price), then the line's, the price category's and the sale's global
// discounts in turn, each on what the one before left. Taxes are the sale
// line's (idsDetallePedidoImpuesto): a rate r(rate × S × the base the sale
// taxed / the line's subtotal), a quota quota × q × the fiscal units / the
// quantity sold; a withheld tax counts against. IVA rows (rate > 0) go to
// IVA, the rest to IEPS, other rates to neither. A line stored with its
// taxes and no row was charged none; an older line without rows takes the
// product's taxes of today through the sale's own tax engine. IVA and IEPS
// are rounded at the end; r rounds to the company's decimals. The whole never
// passes r(the line's Total × q / its quantity): an excess comes off the
// taxes of today first, then scales S and the taxes alike. Gives the
// valuation or the message: "No se encontró el código del producto" / "No se encontró el producto en la venta
// seleccionada". Throws bd::ErrorBD or LecturaFallida.
std::variant<ValoracionDevolucion, QString> ValorarDevolucion(bd::Conexion& conexion,
                                                              const ContextoDevolucion& contexto,
                                                              const SolicitudValoracion& solicitud);

// The quantity check after the valuation. devuelta is what the back office
// says was returned from the sale line; nullopt when it could not answer
// (errorDevuelta is then the message). Quantities compare at the company's
// decimals. Refusals: "Se han devuelto todas las unidades del producto",
// "Solo puede devolver <n> más", "La cantidad a devolver no puede ser mayor
// que la cantidad registrada en sistema". nullopt: the item passes.
std::optional<QString> VerificarCantidadDevolvible(double vendida, std::optional<double> devuelta,
                                                   const QString& errorDevuelta, double cantidad,
                                                   const QString& formatoNumero);

// A quantity of either entry: zero, negative or below 1 once rounded to a
// whole number (halves to even) gives "Indique una cantidad válida de
// productos"; nullopt: it passes.
std::optional<QString> ValidarCantidadDevolucion(double cantidad);

// The "Manual" quantity field read as a number (blanks around it ignored,
// "." as the decimal point) and checked as above; an empty or bad text
// also gives "Indique una cantidad válida de productos".
std::variant<double, QString> LeerCantidadDevolucion(const QString& texto);

struct CodigoCantidad {
  QString Codigo;
  double Cantidad = 1;
};
// Splits the "Código" field at "*" (runs of "*" count once, empty pieces
// do not count): one piece is the code with quantity 1; otherwise pieces go
// in pairs code, quantity (commas dropped), the last pair wins. An odd count
// or a quantity that is no number gives the message " Error al separar codigo
// y cantidad producto : " + why. The quantity is not checked here
// (ValidarCantidadDevolucion).
std::variant<CodigoCantidad, QString> SepararCodigoCantidadDevolucion(const QString& texto);

}  // namespace zarvo
