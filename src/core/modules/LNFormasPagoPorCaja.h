#pragma once

#include <QString>
#include <memory>

#include "backoffice/soap/Operacion.h"

namespace zarvo {

namespace bd {
class Conexion;
}
namespace backoffice::soap {
class Transporte;
}

// The forms of payment of one register, replaced by the back office's in one
// unit (a savepoint inside the caller's transaction). A refused answer, one
// of a single element, or any failure leaves the stored ones as they were;
// nothing is shown or thrown. Used by the new user's set-up and by the
// catalogue downloads. A null transporte is a new HTTP transport per call.
void ActualizarFormasPagoPorCaja(bd::Conexion& conexion, const QString& url,
                                 const std::shared_ptr<backoffice::soap::Transporte>& transporte,
                                 const backoffice::soap::Credenciales& credenciales,
                                 const QString& idDispositivo, int idCaja);

}  // namespace zarvo
