#include "register/EfectivoCaja.h"

#include <algorithm>
#include <cmath>

#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "payment/LNMovtos.h"
#include "register/LNSkims.h"

namespace zarvo {
namespace {

double LeerLimite(bd::Conexion& conexion, int idEmpresa) {
  try {
    auto s = conexion.Preparar(
        "SELECT Valor FROM Configuraciones WHERE Configuracion = :PConfiguracion AND IdEmpresa = "
        ":PIdEmpresa");
    s.Enlazar("PConfiguracion", QStringLiteral("ImporteMaximoATenerEnCaja")).Enlazar("PIdEmpresa", idEmpresa);
    if (!s.Siguiente()) return 0;
    bool numero = false;
    const double limite = s.Texto("Valor").trimmed().toDouble(&numero);
    if (!numero) {
      EscribirLogExcepciones(QStringLiteral("ImporteMaximoATenerEnCaja no es un número: ") +
                             s.Texto("Valor"));
      return 0;
    }
    return limite;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener ImporteMaximoATenerEnCaja: ") +
                           QString::fromUtf8(e.what()));
    return 0;
  }
}

// What a cancel since the last cut handed back of the cash an earlier cut
// counted while the sale still owed.
double EfectivoDevuelto(bd::Conexion& conexion, int idCaja, int idAlmacen, const QDate& hoy) {
  auto s = conexion.Preparar(
      "SELECT TOTAL(M.ImporteMovimiento * (CASE WHEN IFNULL(M.ValorTipoCambio, 0) = 0 THEN 1 ELSE "
      "M.ValorTipoCambio END) - IFNULL(M.CambioVenta, 0)) FROM IdsPedidos P JOIN idsMovtosVentas M ON "
      "M.IdVenta = P.ID WHERE date(P.Fecha) = date(:PHoy) AND P.IdAlmacen = :PIdAlmacen AND P.IdCaja = "
      ":PIdCaja AND P.CorteCajaRealizado = 0 AND P.IdEstatus = (SELECT IdEstatusPedido FROM "
      "idsEstatusPedido WHERE Estatus = :PCancelado) AND M.TipoMovimiento = :PAbono AND M.TipoPago = "
      ":PEfectivo AND M.IdCorteCaja IS NOT NULL");
  s.Enlazar("PAbono", kMovtoAbono)
      .Enlazar("PEfectivo", kTipoPagoEfectivo)
      .Enlazar("PHoy", hoy.toString(QStringLiteral("yyyy-MM-dd")))
      .Enlazar("PIdAlmacen", idAlmacen)
      .Enlazar("PIdCaja", idCaja)
      .Enlazar("PCancelado", QStringLiteral("CANCELADO"));
  return s.Siguiente() ? s.RealEn(0) : 0;
}

double EfectivoVentas(bd::Conexion& conexion, int idCaja, int idAlmacen, const QDate& hoy) {
  // Foreign cash counts at the rate it was received at; a rate of 0 or
  // NULL reads as 1. A sale still owing holds what was paid on it; what an
  // earlier cut counted of it went with that cut.
  auto s = conexion.Preparar(
      "SELECT P.ImportePagado, P.ImporteTotal, M.SaldoP, M.Cambio FROM IdsPedidos P INNER JOIN "
      "(SELECT IdVenta, SUM(ImporteMovimiento * (CASE WHEN IFNULL(ValorTipoCambio, 0) = 0 THEN 1 "
      "ELSE ValorTipoCambio END)) AS SaldoP, SUM(CambioVenta) AS Cambio FROM idsMovtosVentas "
      "WHERE TipoMovimiento = :PAbono AND TipoPago = :PEfectivo AND IdCorteCaja IS NULL GROUP BY IdVenta) M "
      "ON M.IdVenta = P.ID WHERE date(P.Fecha) = date(:PHoy) AND P.IdAlmacen = :PIdAlmacen AND P.IdCaja = "
      ":PIdCaja AND P.CorteCajaRealizado = 0 AND P.IdEstatus IN (SELECT IdEstatusPedido FROM "
      "idsEstatusPedido WHERE Estatus IN (:PPagado, :PAbierto))");
  s.Enlazar("PAbono", kMovtoAbono)
      .Enlazar("PEfectivo", kTipoPagoEfectivo)
      .Enlazar("PHoy", hoy.toString(QStringLiteral("yyyy-MM-dd")))
      .Enlazar("PIdAlmacen", idAlmacen)
      .Enlazar("PIdCaja", idCaja)
      .Enlazar("PPagado", QStringLiteral("PAGADO"))
      .Enlazar("PAbierto", QStringLiteral("ABIERTO"));
  double total = -EfectivoDevuelto(conexion, idCaja, idAlmacen, hoy);
  while (s.Siguiente()) {
    const bool haySaldo = !s.EsNulo("SaldoP"), hayPagado = !s.EsNulo("ImportePagado");
    const double saldo = s.Real("SaldoP"), pagado = s.Real("ImportePagado");
    double recibido = 0;
    if (haySaldo && saldo != 0)
      recibido = saldo;
    else if (hayPagado && pagado > 0)
      recibido = pagado;
    const bool hayCambio = !s.EsNulo("Cambio"), hayTotal = !s.EsNulo("ImporteTotal");
    const double cambio = s.Real("Cambio"), importeTotal = s.Real("ImporteTotal");
    double cambioVenta = 0;
    if (hayCambio && cambio != 0)
      cambioVenta = cambio;
    else if (hayTotal && importeTotal > 0)
      // Without recorded change the cash beyond the charge is the change; a
      // sale paid partly by card leaves none.
      cambioVenta = std::max(0.0, recibido - importeTotal);
    total += recibido - cambioVenta;
  }
  return total;
}

}  // namespace

EstadoEfectivoCaja ValidarImporteMaximoEnCaja(bd::Conexion& conexion, int idEmpresa, int idCaja,
                                              int idAlmacen, int idTurno, const QDate& hoy) {
  EstadoEfectivoCaja estado;
  estado.ImporteMaximoEnCaja = LeerLimite(conexion, idEmpresa);
  double depositos = 0, retiros = 0;
  for (const TSkim& k : ObtenerSkimsPorIdTurno(conexion, idTurno)) {
    if (k.IdTipoSkim == kSkimRetiro) retiros += k.Importe * k.ValorTipoCambio;
    if (k.IdTipoSkim == kSkimDeposito) depositos += k.Importe * k.ValorTipoCambio;
  }
  const double efectivo = depositos + EfectivoVentas(conexion, idCaja, idAlmacen, hoy) - retiros;
  // Sums of binary amounts drift below a cent; without this a cash equal to
  // the limit could read as above it.
  estado.EfectivoEnCaja = std::round(efectivo * 1e6) / 1e6;
  estado.ExcedeImporteMaximoEnCaja =
      estado.ImporteMaximoEnCaja > 0 && estado.EfectivoEnCaja > estado.ImporteMaximoEnCaja;
  return estado;
}

QString ObtenerMensajeRetirosMaximoEnCaja(bd::Conexion& conexion, int idEmpresa) {
  try {
    auto s = conexion.Preparar(
        "SELECT Valor FROM Configuraciones WHERE Configuracion = :PConfiguracion AND IdEmpresa = "
        ":PIdEmpresa");
    s.Enlazar("PConfiguracion", QStringLiteral("MensajeRetirosMaximoEnCaja"))
        .Enlazar("PIdEmpresa", idEmpresa);
    return s.Siguiente() ? s.Texto("Valor") : QString();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener MensajeRetirosMaximoEnCaja: ") +
                           QString::fromUtf8(e.what()));
    return {};
  }
}

}  // namespace zarvo
