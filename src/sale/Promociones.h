#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

#include "core/records/EProducto.h"
#include "sale/CatalogoPromociones.h"
#include "sale/CatalogoVenta.h"

namespace zarvo {

// What a promotion evaluation answers for a line.
struct PProductoPromocion {
  double Cantidad = 0;
  double CantidadBase = 0;
  double PorcDescuento = 0;      // 0 to 100
  QString PromocionesAplicadas;  // ids in the order applied, joined by ", "
  int TipoPromocion = 0;
};

// The promotions of the whole sale: the ids applied and, per product id,
// the units not yet used by a completed group of a quantity promotion.
struct EstadoPromociones {
  QList<int> IdsPromocionesAplicadas;
  QMap<QString, double> CantidadesPromocion;
  bool operator==(const EstadoPromociones&) const = default;
};

// The line being evaluated.
struct LineaPromocion {
  TProducto Producto;   // IdProducto, IdCategoria, DescuentoProducto, CantidadFiscal, prices
  double Precio = 0;    // unit price of the line, per sale unit
  double Cantidad = 0;  // in the product's base unit
  double FactorConversion = 1;
  // The product's quantity already on the ticket (sale units, as shown).
  double CantidadEnVenta = 0;
  // The whole ticket again: the line is already counted in CantidadEnVenta.
  bool Recalculo = false;
};

// What the evaluation reads besides the line.
struct ContextoPromociones {
  CatalogoPromociones* promociones = nullptr;
  CatalogoVenta* catalogo = nullptr;  // the product's taxes
  std::function<QDateTime()> reloj;
  int IdCliente = 0;
  double TipoCambioVenta = 1;
  // Today's rate of a price list's currency; nullopt when it has none.
  std::function<std::optional<double>(int lista)> TipoCambioLista;
};

struct EvaluacionPromocion {
  PProductoPromocion Resultado;
  double PrecioPromocion = 0;  // a unit price per base unit imposed by a volume promotion; 0: none
  bool Aplicada = false;       // a group completed or a promotion applied: the line is marked
  // The sale's state after this line; the caller commits it only when the
  // line goes into the ticket.
  EstadoPromociones Estado;
};

// The promotion's period and daily windows at that moment. A window flag
// or time that cannot be read throws.
bool PromocionVigente(const Promocion& promocion, const QDateTime& ahora);

// The evaluation of every promotion offered for the line against the
// sale's state. Writes nothing but the exception log's line of a promotion
// the back office sent unreadable (a window time); a promotion, a rate or a
// tax the store cannot give throws its LecturaFallida.
EvaluacionPromocion EvaluarPromocion(const ContextoPromociones& contexto, const LineaPromocion& linea,
                                     const EstadoPromociones& estado);

// The percentage at which `cantidad1` units at `precio` (before taxes)
// cost `monto` with the product's taxes, after `porcentajeBase`; a rate
// lowers price and rate taxes, not fixed quotas. 0 when there is no base;
// nullopt for a zero exchange rate.
std::optional<double> CalcularPorcentajePromocionPrecio(const QList<ImpuestoLinea>& afectaSubTotal,
                                                        const QList<ImpuestoLinea>& noAfectaSubTotal,
                                                        double cantidad1, double monto, double porcentajeBase,
                                                        double precio, double cantidadFiscal,
                                                        double tipoCambio);

// Whether the ids text holds the id, compared as numbers.
bool ContienePromocion(const QString& aplicadas, int idPromocion);

}  // namespace zarvo
