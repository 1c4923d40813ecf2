#pragma once

#include <QString>

#include "core/records/EProducto.h"
#include "sale/CatalogoVenta.h"

namespace zarvo {

namespace bd {
class Conexion;
class Sentencia;
}  // namespace bd

// The products of the local catalogue (IdsArticulos) of one company, read
// for a sale. A product not there is the empty product or the empty list; a
// store failure is logged and thrown as a LecturaFallida, since an empty
// answer would be taken for "not there" or price at cost 0.

// The current row of a query over IdsArticulos.
TProducto LeerProducto(const bd::Sentencia& fila);

// By number, without regard to letter case.
TProducto ObtenerProductoPorNumero(bd::Conexion& conexion, int idEmpresa, const QString& numero);
// By barcode, exactly.
TProducto ObtenerProductoPorCodigo(bd::Conexion& conexion, int idEmpresa, const QString& barcode);
// By the back office's product id.
TProducto ObtenerProductoPorIdProducto(bd::Conexion& conexion, int idEmpresa, int idProducto);
// Every product whose number or barcode is exactly the text (letter case
// counts), in the store's order.
AProducto ObtenerProductosPorNumeroPorCodigo(bd::Conexion& conexion, int idEmpresa, const QString& texto);

// The price of list 1 to 10; 0 for any other list.
double ObtenerPrecioProductoPorListaDePrecio(const TProducto& producto, int lista);

// The product's cost and margin; both 0 without a row.
CostoProducto ObtenerCostoMargenProducto(bd::Conexion& conexion, int idEmpresa, int idProducto);

}  // namespace zarvo
