#pragma once

// One sale through the upload's protocol: its pass reads the sale's state
// once, judges what may go next, sends it, reads back what an answer lost
// leaves in doubt, and writes every mark through the sale's one holder of
// its state (MarcasVenta).

#include <QString>

#include "core/records/EPedido.h"
#include "sync/EnvioComun.h"

namespace zarvo::sync {

struct Politica;

// The sale's pass under `politica`, its outcome added to `r`. False when
// the run's sending must stop (the back office is out of reach).
bool EnviarUnaVenta(ContextoEnvio& c, const Politica& politica, TPedido venta, ResultadoEnvio& r);

// A sale's posting as the run's end message and the pending list name it.
QString NombrePosteo(const QString& numeroOrden);

// Why the sales paid with a form of payment the catalogue lacks wait.
QString MensajeFormaPagoFaltante(const QString& forma);

}  // namespace zarvo::sync
