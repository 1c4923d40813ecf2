#pragma once

#include <QString>

#include "core/records/EProducto.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The product search of the sale screens. The typed texts are LIKE patterns
// on purpose ("%" and "_" keep their wildcard meaning), always bound. The
// description wins over the number; with both empty every product of the
// company is listed. Packages of the customer or of all customers follow
// the products, as products whose ClaveUnidadCompra is "Paquete". A store
// failure is logged and gives an empty list.
AProducto ObtenerProductosPorNumeroPorDescripcionLike(bd::Conexion& conexion, int idEmpresa, int idCliente,
                                                      const QString& codigo, const QString& descripcion);

}  // namespace zarvo
