/*
 * Searches products and packages for the sale screens and returns both in one list. One choice of
 * filter, made up front, picks the SQL text of both queries and decides whether the pattern is
 * bound. Package rows are then reshaped by LeerPaquete into product records, so callers handle a
 * single type.
 */
#include "sale/LNBusquedaProductos.h"

#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "sale/CatalogoVenta.h"
#include "sale/LNProductos.h"

namespace zarvo {
namespace {

// Flags are stored as "-1" or "0".
const QString kVerdaderoGuardado = QStringLiteral("-1");

// The package's server id takes the place of IdProducto and its IdPaquete goes to IdLocal; fields
// not set here keep what InicializarProducto gave them. ClaveUnidadCompra is what marks the record
// as a package, since its ids come from another table than a product's.
TProducto LeerPaquete(const bd::Sentencia& f) {
  TProducto p = InicializarProducto();
  p.IdLocal = f.Entero("IdPaquete");
  p.IdProducto = f.Entero("IdPaqueteServidor");
  p.NumeroProducto = f.Texto("Codigo");
  p.Descripcion = f.Texto("Descripcion");
  p.IdEmpresa = f.Entero("IdEmpresa");
  p.ClaveUnidadCompra = kClaveUnidadPaquete;
  return p;
}

}  // namespace

AProducto ObtenerProductosPorNumeroPorDescripcionLike(bd::Conexion& conexion, int idEmpresa, int idCliente,
                                                      const QString& codigo, const QString& descripcion) {
  // At most one of the two flags is true, so typing both texts filters by description and ignores
  // the number.
  const bool porDescripcion = !descripcion.isEmpty();
  const bool porCodigo = !porDescripcion && !codigo.isEmpty();
  const QString patron = QStringLiteral("%") + (porDescripcion ? descripcion : codigo) + QStringLiteral("%");
  AProducto productos;
  try {
    QByteArrayView sqlProductos =
        porDescripcion ? "SELECT * FROM IdsArticulos WHERE Descripcion LIKE :PPatron COLLATE NOCASE AND "
                         "IdEmpresa = :PEmpresa ORDER BY Descripcion COLLATE NOCASE ASC"
        : porCodigo ? "SELECT * FROM IdsArticulos WHERE Codigo LIKE :PPatron COLLATE NOCASE AND IdEmpresa = "
                      ":PEmpresa ORDER BY Codigo COLLATE NOCASE ASC, Descripcion COLLATE NOCASE ASC"
                    : "SELECT * FROM IdsArticulos WHERE IdEmpresa = :PEmpresa ORDER BY Descripcion COLLATE "
                      "NOCASE ASC";
    bd::Sentencia consulta = conexion.Preparar(sqlProductos);
    // The unfiltered statements have no PPatron, so it is bound only when a filter is in use.
    if (porDescripcion || porCodigo) consulta.Enlazar("PPatron", patron);
    consulta.Enlazar("PEmpresa", idEmpresa);
    while (consulta.Siguiente()) productos.append(LeerProducto(consulta));

    QByteArrayView sqlPaquetes =
        porDescripcion
            ? "SELECT * FROM IdsPaquetes WHERE IdEmpresa = :PIdEmpresa AND Descripcion LIKE :PPatron "
              "COLLATE NOCASE AND (IdCliente = :PIdCliente OR AplicaTodosClientes = "
              ":PAplicaTodosClientes)"
        : porCodigo
            ? "SELECT * FROM IdsPaquetes WHERE IdEmpresa = :PIdEmpresa AND Codigo LIKE :PPatron COLLATE "
              "NOCASE AND (IdCliente = :PIdCliente OR AplicaTodosClientes = :PAplicaTodosClientes)"
            : "SELECT * FROM IdsPaquetes WHERE IdEmpresa = :PIdEmpresa AND (IdCliente = :PIdCliente OR "
              "AplicaTodosClientes = :PAplicaTodosClientes)";
    // This query has no ORDER BY, so packages come in the order the store gives.
    bd::Sentencia paquetes = conexion.Preparar(sqlPaquetes);
    if (porDescripcion || porCodigo) paquetes.Enlazar("PPatron", patron);
    paquetes.Enlazar("PIdEmpresa", idEmpresa)
        .Enlazar("PIdCliente", idCliente)
        .Enlazar("PAplicaTodosClientes", kVerdaderoGuardado);
    while (paquetes.Siguiente()) productos.append(LeerPaquete(paquetes));
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral(
            "Error al obtener Productos LNProductos.ObtenerProductosPorNumeroPorDescripcionLike: ") +
        QString::fromUtf8(e.what()));
    // Products already read are dropped too, so a failure among the packages never shows as a
    // partial list.
    return {};
  }
  return productos;
}

}  // namespace zarvo
