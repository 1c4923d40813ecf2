/*
 * Finds products of the company and lines of a sale in the local store, for choosing what is
 * returned. BuscarProductosDevolucion gives the candidates, and the id of the one picked goes to
 * LineaDeProductoDevolucion, which looks for it in the sale. That lookup and the full listing
 * share one SELECT and one row reader, so a line looks the same by either path. Wrong input or a
 * product outside the sale comes back as a message in the variant, not as an exception.
 */
#include "returns/ProductosDevolucion.h"

#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "returns/ValoracionDevolucion.h"

namespace zarvo {

namespace {

// The message shown for short descriptions spells this number out, so both change together.
constexpr int kMinimoDescripcion = 5;

// Ends inside the WHERE clause so that each caller can append its own condition and order. A null
// Baja counts as not removed, and the inner join drops a line whose article is not stored.
constexpr const char* kColumnasLinea =
    "SELECT d.ID, d.IDPRoducto, d.Cantidad, d.Total, d.PrecioUnitario, a.Codigo, a.Descripcion "
    "FROM IdsPedidosDetalle d JOIN IdsArticulos a ON a.ID = d.IDPRoducto "
    "WHERE d.IDPEd = :PIdVenta AND COALESCE(d.Baja, 0) = 0";

// The lines' figures are in the sale's currency, named when foreign.
LineaVentaDevolucion LeerLinea(const bd::Sentencia& fila, const ContextoDevolucion& contexto,
                               const QString& monedaExtranjera) {
  const auto dinero = [&](double valor) {
    return ImporteEnMonedaDeVenta(FormatearNumero(valor, contexto.FormatoMoneda), monedaExtranjera);
  };
  LineaVentaDevolucion l;
  l.IdDetalle = fila.Entero("ID");
  l.IdProducto = fila.Entero("IDPRoducto");
  l.Codigo = fila.Texto("Codigo");
  l.Descripcion = fila.Texto("Descripcion");
  // Fifteen significant digits hide binary noise and trailing zeros: 0.1 + 0.2 shows as "0.3" and
  // 2.0 as "2".
  l.Cantidad = QString::number(fila.Real("Cantidad"), 'g', 15);
  l.Importe = dinero(fila.Real("Total"));
  l.Precio = dinero(fila.Real("PrecioUnitario"));
  return l;
}

}  // namespace

std::variant<QList<ProductoDevolucion>, QString> BuscarProductosDevolucion(bd::Conexion& conexion,
                                                                           const ContextoDevolucion& contexto,
                                                                           const QString& numero,
                                                                           const QString& descripcion) {
  // Equal emptiness covers both wrong cases at once: neither filter filled, or both.
  if (numero.isEmpty() == descripcion.isEmpty())
    return QStringLiteral("Indique el número del producto o la descripción");
  if (!descripcion.isEmpty() && descripcion.size() < kMinimoDescripcion)
    return QStringLiteral("Capture al menos 5 caracteres que compongan el nombre del producto");
  // A description is matched here rather than with LIKE, which folds only
  // ASCII letters and reads "%" and "_" as wildcards.
  bd::Sentencia consulta = conexion.Preparar(
      descripcion.isEmpty()
          ? "SELECT ID, Codigo, Descripcion FROM IdsArticulos WHERE IdEmpresa = :PIdEmpresa "
            "AND Codigo = :PCodigo ORDER BY ID"
          : "SELECT ID, Codigo, Descripcion FROM IdsArticulos WHERE IdEmpresa = :PIdEmpresa "
            "ORDER BY ID");
  consulta.Enlazar("PIdEmpresa", contexto.IdEmpresa);
  // PCodigo exists only in the query by number, so it is bound only for that one.
  if (descripcion.isEmpty()) consulta.Enlazar("PCodigo", numero.toUpper());
  // Both sides are case-folded, so "PIÑAS" finds "Piñas en almíbar"; accents still count, and
  // "almibar" does not find it.
  const QString buscado = descripcion.toCaseFolded();
  QList<ProductoDevolucion> productos;
  while (consulta.Siguiente()) {
    ProductoDevolucion p{consulta.Entero("ID"), consulta.Texto("Codigo"), consulta.Texto("Descripcion")};
    // In a search by number the query has already filtered, so each row is kept.
    if (descripcion.isEmpty() || p.Descripcion.toCaseFolded().contains(buscado)) productos.append(p);
  }
  return productos;
}

QList<LineaVentaDevolucion> LeerLineasVentaDevolucion(bd::Conexion& conexion,
                                                      const ContextoDevolucion& contexto, int idVenta) {
  bd::Sentencia consulta = conexion.Preparar(QByteArray(kColumnasLinea) + " ORDER BY d.ID");
  consulta.Enlazar("PIdVenta", idVenta);
  // Read once before the loop, since all the lines belong to the same sale and share its currency.
  const QString moneda = MonedaExtranjeraDeVenta(conexion, idVenta, contexto.ClaveMoneda);
  QList<LineaVentaDevolucion> lineas;
  while (consulta.Siguiente()) lineas.append(LeerLinea(consulta, contexto, moneda));
  return lineas;
}

std::variant<LineaVentaDevolucion, QString> LineaDeProductoDevolucion(bd::Conexion& conexion,
                                                                      const ContextoDevolucion& contexto,
                                                                      int idVenta, int idProducto) {
  bd::Sentencia consulta = conexion.Preparar(QByteArray(kColumnasLinea) +
                                             " AND d.IDPRoducto = :PIdProducto ORDER BY d.ID LIMIT 1");
  consulta.Enlazar("PIdVenta", idVenta).Enlazar("PIdProducto", idProducto);
  // A product whose only lines in the sale were removed gets this message too.
  if (!consulta.Siguiente()) return QStringLiteral("El producto seleccionado no pertenece a la venta");
  return LeerLinea(consulta, contexto, MonedaExtranjeraDeVenta(conexion, idVenta, contexto.ClaveMoneda));
}

}  // namespace zarvo
