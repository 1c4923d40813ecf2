#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/records/EPedido.h"
#include "core/records/ERespuesta.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// A cancellation that could not be stored, in the cashier's words.
inline const QString kErrorCancelarVenta = QStringLiteral("Ocurrió un erro al intentar cancelar la venta.");
inline const QString kEstatusPedidoAbierto = QStringLiteral("ABIERTO");
inline const QString kEstatusPedidoPagado = QStringLiteral("PAGADO");
inline const QString kEstatusPedidoCancelado = QStringLiteral("CANCELADO");
// The ids the quick sale, the held sale, the cut and the upload also compare
// as numbers; the catalogue must keep them.
inline constexpr int kIdEstatusAbierto = 1;
inline constexpr int kIdEstatusPagado = 2;
inline constexpr int kIdEstatusCancelado = 3;

// The order headers of IdsPedidos. Each routine logs its failure and says it
// in its answer (IdRespuesta 0 on success); none shows a message.

// The id idsEstatusPedido gives to a status (ValorRespuesta); -1 when the
// status has no row.
TRespuesta ObtenerIdEstatusPedido(bd::Conexion& conexion, const QString& estatus);

// Inserts the header of a new order: date, customer, status, series and
// folio (a folio that is not a whole number is refused), register,
// warehouse, company, seller, currency, discount, remarks and the first
// photo; not sent, not pending, not in a cash cut; a fresh UUIDPedido that
// nothing changes afterwards. ValorRespuesta: the new row's ID.
TRespuesta InsertarPedido(bd::Conexion& conexion, const TPedido& pedido);

// The completion of an order by its ID (IdPedido): the second photo, the
// completion time and the global discount.
TRespuesta FinalizarPedido(bd::Conexion& conexion, const TPedido& pedido);

// The id of "PAGADO" or "CANCELADO" from the catalogue, or its fixed id when
// the catalogue lacks the row: an order never gets an empty status.
int IdEstatusPagado(bd::Conexion& conexion);
int IdEstatusCancelado(bd::Conexion& conexion);

// What an order is, read for the operations that change a stored one. Id 0:
// no such order. Throws when the store fails, inside the caller's unit.
struct EstadoPedido {
  int IdPedido = 0;
  int IdEstatus = 0;
  bool Enviado = false;
  int IdPedidoWeb = 0;  // the back office's id, once known
  // Its upload's header went and its answer is not known yet.
  bool EncabezadoEnDuda = false;
  bool CorteCajaRealizado = false;
  QString NumeroOrden;
};
EstadoPedido LeerEstadoPedido(bd::Conexion& conexion, int idPedido);

// A stored order's header as a screen shows it again (a held sale taken up,
// a sale shown from the history, a credit sale's balance): its status by
// name and its customer as the company's customers hold it. None when there
// is no such order. Throws when the store fails.
struct PedidoGuardado {
  QString Serie;
  QString FolioVenta;
  QString Estatus;
  QString ClaveMoneda;
  double ValorTipoCambio = 0;
  double PorcDescuentoGlobal = 0;
  int IdCliente = 0;
  int IdVendedor = 0;
  QString ObservacionesPedido;
  // False when the company has no customer with the order's IDCliente.
  bool ClienteEncontrado = false;
  QString NumeroCliente;
  QString RazonSocial;
};
std::optional<PedidoGuardado> LeerPedidoGuardado(bd::Conexion& conexion, int idPedido, int idEmpresa);

// The lifecycle steps of a stored order. Each writes only the columns its
// step names; none opens a transaction (the caller's unit holds them).

// A payment was applied to a credit sale: it waits to be sent again.
TRespuesta MarcarPedidoPendiente(bd::Conexion& conexion, int idPedido);
// A held sale changed on screen: discounts, seller, the remarks when given
// and, above 0, the sale's rate its lines follow now (taken up at today's
// rate).
TRespuesta ActualizarPedidoEnEspera(bd::Conexion& conexion, int idPedido, double descuentoTotal,
                                    double porcDescuentoGlobal, int idVendedor, double valorTipoCambio = 0,
                                    const std::optional<QString>& observaciones = std::nullopt);
// A held sale ("ABIERTO") is paid: discounts, seller, remarks and the paid
// status; what it still owes lives in its movements from now on, as for a
// sale paid at once, so the balance it had while open goes. Refused when
// the order is not open any more.
TRespuesta PagarPedidoEnEspera(bd::Conexion& conexion, int idPedido, double descuentoTotal,
                               double porcDescuentoGlobal, int idVendedor, const QString& observaciones);
// A sale cancelled from the history: the cancelled status and its time.
TRespuesta MarcarPedidoCancelado(bd::Conexion& conexion, int idPedido, const QDateTime& ahora);
// A quick sale cancelled: status 3, cancellation and completion time.
TRespuesta CancelarVenta(bd::Conexion& conexion, int idPedido, const QDateTime& ahora);
TRespuesta ActualizarObservacionesVenta(bd::Conexion& conexion, int idPedido, const QString& observaciones);

// ClaveMonedaBase of the order; empty when none or on error.
QString ObtenerClaveMonedaBasePedido(bd::Conexion& conexion, int idPedido);

// The small fixed picture both photo columns of an order hold.
QByteArray FotoPedido();

// The orders the upload sends, read whole (photos only when both columns are
// blobs). A row that cannot be read (no completion time, say) is logged and
// left out, the others still listed. A failing statement is logged and gives
// none; `error`, when given, then says so.
// Paid, never sent and not pending, of the company.
APedido ObtenerPedidosNoSincronizados(bd::Conexion& conexion, int idEmpresa, bool* error = nullptr);
// Pending (Pendiente "1") and not open, of the company.
APedido ObtenerPedidosPendientesDeSincronizar(bd::Conexion& conexion, int idEmpresa, bool* error = nullptr);
// One order by its local ID; IdPedido 0 when there is none or on a logged
// failure. Throws nothing.
TPedido ObtenerPedidoPorIdPedidoLocal(bd::Conexion& conexion, int idPedido);
// The order as the upload reads it; throws when it cannot be read.
TPedido LeerPedidoParaEnvio(bd::Conexion& conexion, int idPedido);
// True when the order exists and is cancelled; false otherwise or on a
// logged failure.
bool ObtenerVentasEnviadas(bd::Conexion& conexion, int idPedido);

}  // namespace zarvo
