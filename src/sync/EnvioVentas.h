#pragma once

// Stored sales on their way to the back office (the run's driver). One protocol
// serves the three senders; they differ only in their policy (which sales,
// which device texts, which price, how a refusal is logged). Every accepted
// call's local mark is committed at once: nothing is marked sent that the
// back office did not accept, and no run-wide transaction can lose marks.

#include <QString>

#include "core/records/EPedido.h"
#include "sync/EnvioComun.h"
#include "sync/EnvioCortes.h"
#include "sync/LlamadasVenta.h"
#include "sync/PaseVenta.h"
#include "sync/PiezasVenta.h"
#include "sync/RelecturaVenta.h"

namespace zarvo::sync {

// Sends the sale just paid (solicitud.IdVentaActual): header, payments,
// global discount, lines, then the accounting posting when the company asks
// for it. A refusal leaves the sale pending for a later run.
ResultadoEnvio EnviarVentaGenerada(ContextoEnvio& c);

// Sends every sale flagged pending that is not open: the header if the back
// office lacks it, then what is still unsent; clears the flag when all went
// up. A sale whose answer was lost in an earlier run is first read back.
ResultadoEnvio EnviarPedidosPendientes(ContextoEnvio& c);

// Sends every paid sale never sent and not pending.
ResultadoEnvio EnviarVentasAPosDemanda(ContextoEnvio& c);

// Flags the stored sale (its local ID) pending, so that a later run sends it.
// Throws on a store failure.
void MarcarVentaPendiente(bd::Conexion& conexion, int idPedidoLocal);

// True when a sale of the company other than the current one waits to be sent.
bool VerificarVentasPendientesDeEnviar(bd::Conexion& conexion, int idEmpresa, int idVentaActual);

}  // namespace zarvo::sync
