#pragma once

#include "core/records/EVendedor.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The company's sellers in the table's order; empty when there is none or
// on a store error (logged).
AVendedor ObtenerVendedoresPorIdEmpresa(bd::Conexion& conexion, int idEmpresa);

// The name of the seller with that back-office id; empty when the table
// does not hold it or on a store error (logged).
QString ObtenerNombreVendedorePorIdVendedor(bd::Conexion& conexion, int idVendedor);

}  // namespace zarvo
