/*
 * Looks up the orders of one register by status and days, and works out which days such a lookup
 * should start with. Both functions compare Fecha as text, which gives time order because the year
 * comes first and the parts have fixed width. The list lets store errors through to its caller,
 * while the day range falls back to today.
 */
#include "sale/PedidosPorFecha.h"

#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/store/BaseDatos.h"
#include "payment/LNPedidos.h"

namespace zarvo {

APedido ObtenePedidosPorFechaHoraEstatus(bd::Conexion& conexion, int idEmpresa, int idEstatus, int idCaja,
                                         const QDate& inicio, const QDate& fin) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT ID, Serie, FolioVenta, ObservacionesPedido, Referencia, ImporteTotal, Saldo, Fecha "
      "FROM IdsPedidos WHERE IdEmpresa = :PIdEmpresa AND CAST(IdEstatus AS INTEGER) = :PIdEstatus "
      "AND IdCaja = :PIdCaja AND Fecha >= :PInicio AND Fecha < :PFin ORDER BY Fecha, ID");
  s.Enlazar(":PIdEmpresa", idEmpresa);
  s.Enlazar(":PIdEstatus", idEstatus);
  s.Enlazar(":PIdCaja", idCaja);
  s.Enlazar(":PInicio", inicio.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
  // The upper bound is the midnight after the last day and is excluded: for the 5th to the 6th it
  // is the 7th at 00:00:00, so an order of the 6th at 23:59:59 is still listed.
  s.Enlazar(":PFin", fin.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
  APedido pedidos;
  while (s.Siguiente()) {
    TPedido p;
    p.IdPedido = s.Entero("ID");
    p.Serie = s.Texto("Serie");
    p.Folio = s.Texto("FolioVenta");
    p.ObservacionesPedido = s.Texto("ObservacionesPedido");
    p.Referencia = s.Texto("Referencia");
    p.ImporteTotal = s.Real("ImporteTotal");
    p.Saldo = s.Real("Saldo");
    p.Fecha = s.Texto("Fecha");
    // Not among the selected columns; the query already limits the rows to this status.
    p.IdEstatus = idEstatus;
    pedidos.append(p);
  }
  return pedidos;
}

DiasConsulta DiasConsultaVentas(bd::Conexion& conexion, int idEmpresa, int idCaja, const QDate& hoy) {
  DiasConsulta dias{hoy, hoy};
  try {
    bd::Sentencia s = conexion.Preparar(
        "SELECT MIN(Fecha) AS Fecha FROM IdsPedidos WHERE IdEmpresa = :PIdEmpresa AND CAST(IdEstatus AS "
        "INTEGER) = :PIdEstatus AND IdCaja = :PIdCaja");
    s.Enlazar("PIdEmpresa", idEmpresa).Enlazar("PIdEstatus", kIdEstatusAbierto).Enlazar("PIdCaja", idCaja);
    // MIN over no orders still returns one row, holding NULL, so having a row is not enough.
    if (s.Siguiente() && !s.EsNulo("Fecha")) {
      const QDate abierta = DiaDeTextoAMD(s.Texto("Fecha"));
      // An unreadable or later date leaves the range at today, which keeps Desde from passing
      // Hasta.
      if (abierta.isValid() && abierta < hoy) dias.Desde = abierta;
    }
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al leer la venta abierta más antigua de la caja: ") +
                           QString::fromUtf8(e.what()));
  }
  return dias;
}

}  // namespace zarvo
