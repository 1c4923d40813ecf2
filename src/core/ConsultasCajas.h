#pragma once

// The branches, registers and companies of the logged-in user, as the
// settings screen lists them. User names are compared without regard to
// case. Each throws bd::ErrorBD when its query fails.

#include <QString>

#include "core/EAlmacen.h"
#include "core/ECaja.h"
#include "core/EEmpresa.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// Branches that hold a sales register of the user, with their company's name.
AAlmacen AlmacenesDelUsuario(bd::Conexion& conexion, const QString& usuario);
// The user's sales registers in a branch of its company.
ACaja CajasVentaPorAlmacen(bd::Conexion& conexion, const TAlmacen& almacen, const QString& usuario);
// The user's returns registers, of any branch.
ACaja CajasDevolucionDelUsuario(bd::Conexion& conexion, const QString& usuario);
// No row gives IdEmpresa 0.
TEmpresa EmpresaPorId(bd::Conexion& conexion, int idEmpresa);

}  // namespace zarvo
