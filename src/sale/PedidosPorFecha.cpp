#include "sale/PedidosPorFecha.h"

#include "core/store/BaseDatos.h"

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
    p.IdEstatus = idEstatus;
    pedidos.append(p);
  }
  return pedidos;
}

}  // namespace zarvo
