#pragma once

#include <QString>

#include "core/records/EInformacionVendedor.h"
#include "core/records/ERespuesta.h"

namespace zarvo {

namespace bd {
class Conexion;
}
namespace backoffice {
struct clCajaComercial;
}

// The seller-information rows of the user's registers (idsInformacionVendedor).

// The sales register of that name in the company; IdsInfoUsuarioVendedor 0
// when there is none (a failure is logged).
TInfoVendedor ObtenerPorCajaVenta(bd::Conexion& conexion, const QString& caja, int idEmpresa);

// Stores the register's scale address: 0 "Exito!" or -1 with the message.
TRespuesta ModificarUlrBascula(bd::Conexion& conexion, const TInfoVendedor& infoVendedor);

// Stores one register of the user as the back office sends it: the next
// folio of each document (the back office sends the last one used), the
// register and warehouse names without apostrophes. Throws on a store error.
void AgregarInformacionVendedor(bd::Conexion& conexion, const backoffice::clCajaComercial& caja);

}  // namespace zarvo
