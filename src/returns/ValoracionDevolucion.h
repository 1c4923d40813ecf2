#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "returns/LNDevoluciones.h"
#include "returns/RenglonDevolucion.h"

namespace zarvo {

namespace bd {
class Sentencia;
}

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

// One of a line's taxes as the sale computed it on the line's subtotal, in
// the line's order.
struct ImpuestoSobreSubtotal {
  bool Iva = false;       // else counted as IEPS
  bool Retenido = false;  // withheld: counts against
  // A rate on its base (the subtotal, plus the taxes before it that
  // cascade); else a share of the subtotal alone (a quota, which goes by
  // the units, or a tax a line charged without rows).
  bool EsTasa = false;
  double Tasa = 0;
  bool EnCascada = false;  // the taxes after it take it into their base
};

// What a part of a sale line is credited from: what the whole line was
// charged, and how much of it the part may take.
struct BaseCredito {
  double Total = 0;          // the line's charge
  double Iva = 0, Ieps = 0;  // its taxes; the subtotal is the rest
  // The row's unit price (the sale line's, or one typed on the row), from
  // which the discount sent is worked out.
  double PrecioUnitario = 0;
  // A price or discount typed on the row against the sale line's: the share
  // of the charge credited, never above 1.
  double Proporcion = 1;
  // How those taxes fall on a subtotal; empty when the line charged none,
  // or charged them on no subtotal.
  QList<ImpuestoSobreSubtotal> Impuestos;
  bool Rebajada() const { return Proporcion < 1 - 1e-9; }
};

// What earlier parts of the same sale line took. Devuelta is what the back
// office counts as returned from it (every return not cancelled, this one
// included); of it, CantidadEnDevolucion is held by rows of this return,
// which were credited Total, of it Iva and Ieps. Rebajadas: one of those
// rows carries a price or discount typed lower than the sale's.
struct PartesAnteriores {
  double Devuelta = 0;
  double CantidadEnDevolucion = 0;
  double Total = 0, Iva = 0, Ieps = 0;
  bool Rebajadas = false;
};

// One valued item.
struct ValoracionDevolucion {
  int IdProducto = 0;
  QString CodigoProducto, DescripcionProducto;
  int IdDetalleVenta = 0;   // IdsPedidosDetalle.ID
  int IdDetallePedido = 0;  // IDPEdidoDetalle, the back office's id of the sale line
  double CantidadVendida = 0;
  double Cantidad = 0;        // q
  double PrecioUnitario = 0;  // sent: the row's price, or the credit per unit when that is more
  double PorcDescuentoLinea = 0;
  double PorcDescuentoCliente = 0;  // the sale's global discount
  BaseCredito Base;
  // The credit: r(PrecioUnitario × q) − Descuento = Subtotal, and
  // Subtotal + Iva + Ieps = Importe().
  double Subtotal = 0;
  double Descuento = 0;
  double Iva = 0, Ieps = 0;
  double Importe() const { return Subtotal + Iva + Ieps; }
};

// Values an item of the sale as a share of what its line charged, for the
// part returned first (AcreditarParte gives the part its place once the back
// office says what went before). Every figure is in the company's base
// currency (ContextoDevolucion::ClaveMoneda). A sale made in another
// currency was paid its total converted once at its own ValorTipoCambio and
// rounded: its lines not removed share that figure in proportion to what
// they charged (the units left by cutting each to the decimals go to the
// largest remainders, the first line on a tie), so that the sale returned
// whole credits exactly what was paid, and its taxes are at their rates on
// the subtotal in the base currency (AcreditarParte). Its price is
// converted and rounded, and a price on the request is read in the base
// currency. The charge is the line's Total; its taxes
// are the line's own tax rows (IVA rows to IVA, the rest to IEPS, withheld
// ones against); a line without rows was charged Total − SubTotal, named IVA
// or IEPS in the proportion the product's taxes of today give (IVA when they
// give none). Neither today's taxes nor today's category discount change
// what is credited. A price or line discount given on the request lowers
// the share in proportion, never raises it. r rounds to the company's
// decimals. Gives the valuation or the message: "No se encontró el código
// del producto" / "No se encontró el producto en la venta seleccionada".
// Throws bd::ErrorBD or LecturaFallida.
std::variant<ValoracionDevolucion, QString> ValorarDevolucion(bd::Conexion& conexion,
                                                              const ContextoDevolucion& contexto,
                                                              const SolicitudValoracion& solicitud);

// The currency of a sale whose lines are in another than the company's
// (claveMonedaEmpresa), upper-cased, as the valuation converts them; empty
// for a sale in the company's currency. Throws bd::ErrorBD.
QString MonedaExtranjeraDeVenta(bd::Conexion& conexion, int idVenta, const QString& claveMonedaEmpresa);
// The same from a row of IdsPedidos already read, which holds its
// ClaveMoneda, ClaveMonedaBase and ValorTipoCambio.
QString MonedaExtranjeraDeFila(const bd::Sentencia& fila, const QString& claveMonedaEmpresa);

// An amount of a sale as printed by the money mask (texto), named by the
// sale's foreign currency when it has one ("USD $19.87"), so that it is not
// read as the returns' pesos.
QString ImporteEnMonedaDeVenta(const QString& texto, const QString& monedaExtranjera);

// Credits the item's quantity q as the part that follows `antes`, so that
// the parts of a line, returned in any steps, add up to exactly its charge:
// the share r(charge × (returned before + q) / quantity sold) less what the
// parts before took. Those took what this return's rows were credited plus
// the share of what other returns hold; when one of the rows carries a
// price typed lower, never less than their own share, so that a part
// credited less is not made up by the next. Each tax alike: the taxes of a
// share are the line's at their rates on the share's subtotal, rounded each,
// with the subtotal what gives the share with them (where rounding leaves no
// such subtotal, the one nearest the share's and its taxes the unit left);
// so a part's taxes are within a unit of their rates on its subtotal, and
// the parts of a line add up to the taxes of the line whole. A line whose
// taxes fall on no subtotal shares each tax by the quantity instead. The
// subtotal is the rest.
void AcreditarParte(ValoracionDevolucion& v, const PartesAnteriores& antes, const QString& formatoNumero);

// What the rows of this return hold of a sale line (by the back office's
// line id and product); `excluido` is a row left out (the one being edited).
PartesAnteriores PartesEnDevolucion(const QList<RenglonDevolucion>& renglones, int idDetallePedido,
                                    int idProducto, int excluido = -1);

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
