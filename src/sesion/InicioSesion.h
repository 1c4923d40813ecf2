#pragma once

#include "sesion/ConfiguracionInicialUsuario.h"
#include "sesion/ContextoInicioSesion.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// One login, run on a worker thread of its own from start to end:
// connection check (or the offline check against the stored verifier), the
// back office's security and register checks (both within PlazoLlamadas in
// all; a check that gets no word on the values from the back office takes
// the offline check too, and only an answer's own result refuses),
// emptying the store for another account key, recording the user, what the
// user needs downloaded, and the start of work. The worker's connection is
// opened first with abrirConexion; it is never used to hold a transaction
// across a screen change that waits for the main thread to write. A first
// user's complete download holds this program's synchronisation lock until
// the login's transaction has ended.
ResultadoInicioSesion EjecutarInicioSesion(const std::function<bd::Conexion()>& abrirConexion,
                                           const ParametrosInicioSesion& parametros);

}  // namespace zarvo
