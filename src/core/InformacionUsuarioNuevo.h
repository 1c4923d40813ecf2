#pragma once

#include "core/ContextoInicioSesion.h"

namespace zarvo {

// What a user new to a terminal that already has other users gets: the
// user's registers with their forms of payment, the companies of those
// registers, and the user's access and operation permissions. Runs on the
// login's worker; the messages and progress go to the main thread. True
// when everything needed was stored; the caller's transaction then keeps
// it. An error of the store or of a service call without an answer is
// thrown.
bool AgregaInformacionUsuarioNuevo(const ContextoInicioSesion& contexto);

// The user's access and operation permissions fetched again (the user
// start-up finds none stored). True when both downloads were usable.
bool ActualizarPermisosUsuario(const ContextoInicioSesion& contexto);

// The forms of payment of one register, replaced by the back office's in one
// unit (a savepoint inside the caller's transaction). A refused answer, one
// of a single element, or any failure leaves the stored ones as they were;
// nothing is shown or thrown. Used by the new user's set-up and by the
// catalogue downloads.
void ActualizarFormasPagoPorCaja(bd::Conexion& conexion, const ServiciosBackoffice& servicios,
                                 const backoffice::soap::Credenciales& credenciales,
                                 const QString& idDispositivo, int idCaja);

}  // namespace zarvo
