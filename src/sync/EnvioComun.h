#pragma once

// What the sales and the cash-cut uploads share.

#include "backoffice/soap/ErrorSoap.h"
#include "sync/EnvioVentas.h"

namespace zarvo::sync {

// No connection, a time-out, an HTTP error or a page that is not an answer:
// the back office is out of reach or the answer was lost, so the run's
// sending stops rather than wait one time-out per sale.
bool EsDeTransporte(const backoffice::soap::ErrorSoap& e);

// A write sent once whose answer never came, where the back office offers
// no read to settle it: it is never sent again and waits, named "por
// confirmar" in the log and the run's end message, for a person to check.
void ListarPorConfirmar(ResultadoEnvio& r, const QString& nombre);

// A write the back office surely did not apply (refused, or failed before
// it): named in the run's end message, it goes again next run.
void SinEnviar(ResultadoEnvio& r, const QString& nombre);

// A piece that cannot go until another does: named in the run's end message.
void EnEspera(ResultadoEnvio& r, const QString& nombre);

}  // namespace zarvo::sync
