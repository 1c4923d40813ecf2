#pragma once

namespace zarvo {

namespace bd {
class Conexion;
class Sentencia;
}  // namespace bd

// What waits to be sent, the one condition over IdsPedidos that the senders
// send and every check counts: not open, and pending, never sent and paid,
// or sent only in part (its upload in flight, a line or payment the back
// office has not accepted, or its accounting posting owed). A posting whose
// answer was lost waits for a person, not the sale: the sale counts as sent.
// A cancelled sale never sent is never sent, even when flagged pending, so
// it does not wait, unless its header's answer was lost: it waits out the
// time a late apply could take. A cancelled sale the back office holds waits
// for a manager to be told of it, then no longer; so does one whose series
// and folio the back office holds for another sale. The statement reads
// IdsPedidos by that name: the unsent
// rows are found by the sale's id and order number.
inline constexpr const char* kCondicionEsperaEnvio =
    "(IdEstatus <> :PEsperaAbierto AND (Pendiente = :PEsperaPendiente OR "
    "(Enviado = 0 AND IdEstatus = :PEsperaPagado) OR COALESCE(IdsPedidos.EnvioEnCurso, 0) <> 0 OR "
    "COALESCE(IdsPedidos.EstadoPosteo, 0) = :PEsperaPosteo OR "
    "(COALESCE(IDPedido, 0) > 0 AND (EXISTS (SELECT 1 FROM IdsPedidosDetalle d WHERE d.IDPEd = "
    "IdsPedidos.ID AND COALESCE(d.Baja, 0) = 0 AND COALESCE(d.EnviadoWeb, 0) = 0 AND "
    "COALESCE(d.IDPEdidoDetalle, 0) = 0) OR EXISTS (SELECT 1 FROM idsMovtosVentas m WHERE "
    "m.NumeroOrdenPedido = IdsPedidos.NumeroOrden AND m.Referencia = :PEsperaPago COLLATE NOCASE AND "
    "COALESCE(m.EnviadoWeb, 0) = 0)))) AND NOT (COALESCE(Enviado, 0) = 0 AND "
    "IdEstatus = :PEsperaCancelado AND COALESCE(IdsPedidos.EnvioEnCurso, 0) = 0) AND "
    "COALESCE(IdsPedidos.EnvioEnCurso, 0) NOT IN (:PEsperaAnotada, :PEsperaOtraAnotada))";
// Binds the condition's values in a statement that holds it.
void EnlazarEsperaEnvio(bd::Sentencia& sentencia);

// True when the stored sale (its local ID) waits to be sent. Throws on a
// store error.
bool VentaEsperaEnvio(bd::Conexion& conexion, int idPedido);

// How many stored sales of the company wait to be sent. Throws on a store
// error.
int ContarVentasPorEnviar(bd::Conexion& conexion, int idEmpresa);

// IdsCortePagosCompras.Enviado of a lost sale's rows a manager counted as
// sent, while their cut's header may still be owed; 1 once the cut went.
inline constexpr int kCorteVentaConfirmada = 2;

// What of a stored cash cut waits to be sent, the one condition over
// IdsCortesEncabezado that the cut upload sends and the checks count: a
// payment row not sent; before the back office answered the header with its
// id (kept on the cut, or on its shift by an older version), a cut that
// counted no payment (one whose rows all went was sent by an older version
// that kept the id nowhere: it never goes again); after, its closed shift or
// a withdrawal or deposit of that shift without its back-office id. A piece
// in flight waits too, for a person. The statement reads IdsCortesEncabezado
// by that name.
inline constexpr const char* kCondicionCorteEsperaEnvio =
    "(EXISTS (SELECT 1 FROM IdsCortePagosCompras c WHERE c.IdEncabezadoCorte = IdsCortesEncabezado.ID AND "
    "c.Enviado IN (0, :PCorteConfirmada)) OR CASE WHEN COALESCE(IdsCortesEncabezado.IdCorteServidor, 0) > 0 "
    "OR EXISTS (SELECT 1 FROM IdsTurnos t WHERE t.IdCorteCaja = IdsCortesEncabezado.ID AND "
    "TRIM(COALESCE(t.FechaCierre, '')) <> '' AND COALESCE(t.IdCorteCajaServidor, 0) > 0) THEN EXISTS (SELECT "
    "1 FROM IdsTurnos t WHERE t.IdCorteCaja = IdsCortesEncabezado.ID AND TRIM(COALESCE(t.FechaCierre, '')) "
    "<> '' AND (COALESCE(t.IdTurnoServidor, 0) <= 0 OR EXISTS (SELECT 1 FROM IdsSkims k WHERE k.IdTurno = "
    "t.IdTurno AND COALESCE(k.IdSkimServidor, 0) <= 0))) ELSE NOT EXISTS (SELECT 1 FROM "
    "IdsCortePagosCompras c WHERE c.IdEncabezadoCorte = IdsCortesEncabezado.ID) END)";

// True when the stored cut (its local ID) waits to be sent. Throws on a
// store error.
bool CorteEsperaEnvio(bd::Conexion& conexion, int idCorte);

// How many stored cuts of the company (or of none) wait to be sent. Throws
// on a store error.
int ContarCortesPorEnviar(bd::Conexion& conexion, int idEmpresa);

// True when the company has stored sales or cash cuts that wait to be
// sent. An error is logged and answers false.
bool ValidarVentasPendientesDeSincronizar(bd::Conexion& conexion, int idEmpresa);

// True when the store holds sales of any company that wait to be sent: what
// emptying the store would lose. Throws on a store error.
bool ExistenVentasSinEnviar(bd::Conexion& conexion);

// True when the store holds cash cuts of any company that wait to be sent.
// Throws on a store error.
bool ExistenCortesSinEnviar(bd::Conexion& conexion);

// Tells an outside process, through the settings file, whether sales or
// cash cuts wait to be sent. Never throws: a failure is logged.
void ActualizarDatoVentasPendientesSincronizar(bd::Conexion& conexion, int idEmpresa);

}  // namespace zarvo
