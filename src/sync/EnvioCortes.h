#pragma once

// The stored cash cuts on their way to the back office.

#include "sync/EnvioComun.h"

namespace zarvo::sync {

// Flags as cut every order of the company listed in a stored cash cut.
ResultadoEnvio ActualizarCorteCajaPedidos(ContextoEnvio& c);

// Uploads every stored cash cut that waits to be sent (kCondicionCorteEsperaEnvio),
// a cut that counted no sale payment as well: its header once (the
// back-office id is kept on the cut), its shift and skims, then per sale the
// amounts by form of payment and the cut detail.
ResultadoEnvio AgregarCorteCajaRetornaDatoAutomatico(ContextoEnvio& c);

}  // namespace zarvo::sync
