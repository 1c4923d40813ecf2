#pragma once

#include "sesion/ContextoInicioSesion.h"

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

}  // namespace zarvo
