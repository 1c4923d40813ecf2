#pragma once

#include <QList>
#include <QString>
#include <variant>

#include "returns/LNDevoluciones.h"

namespace zarvo {

// A product of the company as the product search lists it.
struct ProductoDevolucion {
  int Id = 0;  // IdsArticulos.ID
  QString Codigo;
  QString Descripcion;
};

// "Consultar" of the product search. Exactly one of the two filters must be
// filled ("Indique el número del producto o la descripción"); a description
// needs 5 characters ("Capture al menos 5 caracteres que compongan el nombre
// del producto") and matches anywhere in Descripcion without regard to case
// or accents' case ("ñ" finds "Ñ"); a number matches Codigo exactly in upper
// case. Gives the products in stored order, or the message to show. Throws
// bd::ErrorBD.
std::variant<QList<ProductoDevolucion>, QString> BuscarProductosDevolucion(bd::Conexion& conexion,
                                                                           const ContextoDevolucion& contexto,
                                                                           const QString& numero,
                                                                           const QString& descripcion);

// One line of the chosen sale, not removed.
struct LineaVentaDevolucion {
  int IdDetalle = 0;  // IdsPedidosDetalle.ID (hidden column)
  int IdProducto = 0;
  QString Codigo;       // column "Código Producto"
  QString Descripcion;  // column "Descripción"
  QString Cantidad;     // column "Cantidad": plain decimal text
  QString Importe;      // column "Importe": Total, money mask
  QString Precio;       // column "Precio": PrecioUnitario, money mask
  // Both in the sale's currency: one other than the company's is named in
  // front ("USD $19.87").
};

// The lines of the sale with their products, in stored order; removed
// lines (Baja other than 0) are left out. Throws bd::ErrorBD.
QList<LineaVentaDevolucion> LeerLineasVentaDevolucion(bd::Conexion& conexion,
                                                      const ContextoDevolucion& contexto, int idVenta);

// "Aceptar" of the product search: the first line of the sale, not
// removed, of the product picked (by its id). Gives the line (code and
// quantity for the "Manual" fields, its id for the state) or "El producto
// seleccionado no pertenece a la venta". Throws bd::ErrorBD.
std::variant<LineaVentaDevolucion, QString> LineaDeProductoDevolucion(bd::Conexion& conexion,
                                                                      const ContextoDevolucion& contexto,
                                                                      int idVenta, int idProducto);

}  // namespace zarvo
