#pragma once

// What the sales and the cash-cut uploads share.

#include "backoffice/soap/ErrorSoap.h"
#include "sync/EnvioVentas.h"

namespace zarvo::sync {

// No connection, a time-out, an HTTP error or a page that is not an answer:
// the back office is out of reach or the answer was lost, so the run's
// sending stops rather than wait one time-out per sale.
bool EsDeTransporte(const backoffice::soap::ErrorSoap& e);

// The accounting posting of an uploaded sale, when the company's
// ConexionTORVANEi setting is "1". Throws on a store failure.
void PosteoContable(ContextoEnvio& c, int idPedidoWeb, int idEmpresa);

}  // namespace zarvo::sync
