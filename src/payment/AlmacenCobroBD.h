#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/records/EPedidoDetalle.h"
#include "core/records/ERespuesta.h"
#include "payment/ProcesoPago.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The payment worker's store on a connection of its own: each call is one
// transaction, committed whole or rolled back whole.
class AlmacenCobroBD : public AlmacenCobro {
 public:
  // formatoNumero: the company's number mask, for the credit balance.
  AlmacenCobroBD(bd::Conexion& conexion, QString formatoNumero)
      : conexion_(conexion), formatoNumero_(std::move(formatoNumero)) {}

  ResultadoGuardado GeneraVenta(const VentaPorCobrar& venta, const ValidacionPago& validacion) override;
  ResultadoGuardado ActualizarVentaEnEspera(const VentaPorCobrar& venta,
                                            const ValidacionPago& validacion) override;
  ResultadoGuardado AgregarPagoCredito(const VentaPorCobrar& venta,
                                       const ValidacionPago& validacion) override;
  double ObtenerSaldoVentaCredito(int idVenta) override;

 private:
  bd::Conexion& conexion_;
  QString formatoNumero_;
};

// Rows 5 and 6 for every catalogue row with an amount: the payment detail
// (method and card receipt from the row itself) and its "PAGO" movement
// (reference from the row itself). The change goes on one cash-shaped row:
// the base-currency one when there is one, else the last currency row.
// Each row is stored at the rate the check converted it with. Throws
// ErrorPasoVenta; runs inside the caller's transaction.
void GuardaDetallePagoCompras(bd::Conexion& conexion, const VentaPorCobrar& venta,
                              const ValidacionPago& validacion, int idVenta, int idPago);

// A currency of the company is described by that name (case ignored): a
// form of that name is paid as cash in that currency.
bool EsFormaPagoMoneda(bd::Conexion& conexion, int idEmpresa, const QString& formaPago);

// A held sale while it is on screen: step 1 stores the lines not yet stored,
// step 3 writes discounts, seller and the stored lines' changes; both write
// again what the order keeps beside its lines (EscribirResumenPedido) and
// hand back the order's lines not removed, each with its local id. Paying it
// (step 2) is AlmacenCobroBD::ActualizarVentaEnEspera. Any other step writes
// nothing. Each step is one transaction.
struct CambiosVentaEnEspera {
  double DescuentoTotal = 0;
  double PorcDescuentoGlobal = 0;
  int IdVendedor = 0;
  // The sale's rate its lines are priced at now; 0 keeps the stored one.
  double ValorTipoCambio = 0;
  // The header remarks as the memo shows them; none keeps the stored ones.
  std::optional<QString> ObservacionesPedido;
};
TRespuesta ActualizarVentaEnEspera(bd::Conexion& conexion, int paso, int idVentaEnEspera,
                                   const CambiosVentaEnEspera& cambios, APedidoDetalle& detalle);

// The cancellation of a sale from the history, in one transaction. The
// order's sent flag and status are read here, not taken from the grid.
// How a cancel ended: done, refused by a check (nothing written), or the
// store failed (its statements rolled back).
enum class ResultadoCancelacion { Cancelada, Rechazada, Almacen };
struct RespuestaCancelacion {
  bool Correcto = false;
  ResultadoCancelacion Resultado = ResultadoCancelacion::Rechazada;
  QString Mensaje;            // the box's text, success or refusal
  bool ConCorteCaja = false;  // the sale was already in a cash cut
};
// Refused while the back office may hold the sale without the terminal
// knowing: its header went and the answer is not known yet.
inline const QString kCancelacionEncabezadoEnDuda = QStringLiteral(
    "No se puede cancelar la venta: todavía no se sabe si llegó al back office. Se sabrá en una próxima "
    "sincronización de ventas.");
// Why the sale cannot be cancelled, as its box says it; empty when it can.
// Throws when the store fails.
QString MotivoNoCancelable(bd::Conexion& conexion, int idPedido);
// The upload marks a sale's header in doubt before its call, under the same
// write lock: a cancel and that mark exclude each other.
RespuestaCancelacion CancelarPedido(bd::Conexion& conexion, int idPedido, bool modoGerenteActivo,
                                    const QDateTime& ahora);
// For the history's warning before cancelling: the sale is in a cash cut.
bool PedidoConCorteCaja(bd::Conexion& conexion, int idPedido);

}  // namespace zarvo
