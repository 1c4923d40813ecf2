#include "register/corte/GuardadoCorte.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "core/formats/Fechas.h"
#include "core/store/BaseDatos.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "register/corte/LecturasCorte.h"

namespace zarvo {

int GuardarCorteTomado(bd::Conexion& conexion, const CajaCorte& caja, const VentanaCorte& ventana,
                       const CifrasCorte& cifras, const QString& nombreCaja, const QString& nombreAlmacen,
                       const QDateTime& ahora) {
  const FormatosCorte f(caja.Formatos);
  if (ExisteCorteEnElSegundo(conexion, caja.IdCaja, ahora))
    throw std::runtime_error("la caja ya tiene un corte en ese mismo segundo");
  bd::Sentencia h = conexion.Preparar(
      "INSERT INTO IdsCortesEncabezado (MontoTotalCorte, FechaCorteRealizado, FechaCorteRealizadoFormato, "
      "RealizaCorte, Almacen, Caja, PagosSinCancelar, PagosCancelados, TotalVentas, TotalVentasCanceladas, "
      "IdCajaRealizaCorte, PagoPendienteCredito, FechaHoraAplicaCorte, EfectivoEntregado, EfectivoFinal, "
      "IdTurno, IdEmpresa, IdCaja, Depositos, Retiros, Faltante, Cambio) VALUES (:monto, :fecha, :fechaf, "
      ":usuario, :almacen, :caja, :sincancelar, :cancelados, :ventas, :vcanceladas, :idcajar, :credito, "
      ":aplica, :entregado, :final, :turno, :empresa, :idcaja, :depositos, :retiros, :faltante, :cambio)");
  h.Enlazar("monto", cifras.ImporteVentas);
  h.Enlazar("fecha", ahora.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  h.Enlazar("fechaf", ahora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
  h.Enlazar("usuario", caja.Usuario);
  h.Enlazar("almacen", nombreAlmacen);
  h.Enlazar("caja", nombreCaja);
  h.Enlazar("sincancelar", f.Redondear(cifras.ImporteVentas));
  h.Enlazar("cancelados", f.Redondear(cifras.ImporteCancelado));
  h.Enlazar("ventas", cifras.NumeroVentas);
  h.Enlazar("vcanceladas", cifras.VentasCanceladas);
  h.Enlazar("idcajar", caja.IdCaja);
  h.Enlazar("credito", f.Redondear(cifras.CreditoPendiente));
  h.Enlazar("aplica", ahora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
  h.Enlazar("entregado", f.Redondear(cifras.EfectivoEntregado));
  h.Enlazar("final", f.Redondear(cifras.EfectivoFinal));
  h.Enlazar("turno", ventana.IdTurno);
  h.Enlazar("empresa", caja.IdEmpresa);
  h.Enlazar("idcaja", caja.IdCaja);
  h.Enlazar("depositos", cifras.Depositos);
  h.Enlazar("retiros", cifras.Retiros);
  // Two amounts to the cent: their difference without the binary drift.
  h.Enlazar("faltante", f.Redondear(cifras.Faltante()));
  h.Enlazar("cambio", cifras.Cambio);
  h.Ejecutar();
  const int idCorte = int(conexion.UltimoIdInsertado());

  // Payment copies of the listed sales: their payment lines, then the
  // payments. The payments are found by order number once, kept in payment
  // order (a payment matched by two listed sales is copied twice); a listed
  // sale without a payment record (the quick sale keeps none) is kept under
  // its id negated, for the copy made of its movements below.
  conexion.Ejecutar(
      "CREATE TEMP TABLE IF NOT EXISTS PagosCorte (IdPago INTEGER, IdVenta INTEGER, PRIMARY KEY (IdPago, "
      "IdVenta)) WITHOUT ROWID");
  conexion.Ejecutar("DELETE FROM temp.PagosCorte");
  conexion.Ejecutar(
      "INSERT INTO temp.PagosCorte (IdPago, IdVenta) SELECT COALESCE(g.IdPago, -v.Id), v.Id FROM "
      "temp.VentasCorte v LEFT JOIN IdsPagosCompras g ON g.NumeroOrdenPedido = v.NumeroOrden WHERE "
      "v.IdEstatus <> 1");
  conexion.Ejecutar(
      "INSERT INTO IdsDetalleCortePagoCompras (Detalle, Importe, IdPago, ReciboTarjeta, IdMetodoPago) "
      "SELECT dp.Detalle, dp.Importe, dp.IdPago, dp.ReciboTarjeta, dp.IdMetodoPago FROM temp.PagosCorte p "
      "CROSS JOIN IdsDetallePagosCompras dp ON dp.IdPago = p.IdPago WHERE p.IdPago > 0 ORDER BY p.IdPago, "
      "dp.IdDetallePagoCompra");
  const QString fechaCorte = ahora.toString(QStringLiteral("dd/MM/yyyy"));
  bd::Sentencia copiaPagos = conexion.Preparar(
      "INSERT INTO IdsCortePagosCompras (TotalPago, IdPedido, FechaCorte, Enviado, NumeroOrdenPedido, "
      "IdEncabezadoCorte) SELECT g.TotalPago, g.IdPedido, :fechaco, 0, g.NumeroOrdenPedido, :idcorte "
      "FROM temp.PagosCorte p CROSS JOIN IdsPagosCompras g ON g.IdPago = p.IdPago WHERE p.IdPago > 0 "
      "ORDER BY p.IdPago");
  copiaPagos.Enlazar("fechaco", fechaCorte);
  copiaPagos.Enlazar("idcorte", idCorte);
  copiaPagos.Ejecutar();
  // A copy made of a sale's payment movements (what they brought, base
  // currency, less change): all of a listed sale without a payment record,
  // or what a sale still owing took since the last cut, whose movements
  // then carry this cut so that no other counts them. The upload sends each
  // cut the payments it counted.
  std::vector<std::pair<int, bool>> copias;  // sale, all its payments
  {
    bd::Sentencia s =
        conexion.Preparar("SELECT -IdPago FROM temp.PagosCorte WHERE IdPago < 0 ORDER BY IdPago DESC");
    while (s.Siguiente()) copias.push_back({int(s.Entero64En(0)), true});
  }
  for (const VentaCorte& v : ventana.Ventas)
    if (v.IdEstatus == kIdEstatusAbierto) copias.push_back({v.Id, false});
  if (!copias.empty()) {
    // Each movement valued as every count values it (LeerEfectivo).
    bd::Sentencia pagos = conexion.Preparar(
        "SELECT ImporteMovimiento, ValorTipoCambio, CambioVenta FROM idsMovtosVentas WHERE IdVenta = "
        ":PIdVenta AND TipoMovimiento = 'A' AND Referencia = 'PAGO' AND (:PTodos = 1 OR IdCorteCaja IS "
        "NULL) ORDER BY IdMovtoVenta");
    bd::Sentencia copia = conexion.Preparar(
        "INSERT INTO IdsCortePagosCompras (TotalPago, IdPedido, FechaCorte, Enviado, NumeroOrdenPedido, "
        "IdEncabezadoCorte) SELECT :PTotal, :PIdVenta, :fechaco, 0, (SELECT NumeroOrden FROM IdsPedidos "
        "WHERE "
        "ID = :PIdVenta), :idcorte");
    bd::Sentencia marca = conexion.Preparar(
        "UPDATE idsMovtosVentas SET IdCorteCaja = :PIdCorte WHERE IdVenta = :PIdVenta AND TipoMovimiento = "
        "'A' AND IdCorteCaja IS NULL");
    for (const auto& [idVenta, todos] : copias) {
      pagos.Reiniciar();
      pagos.Enlazar("PIdVenta", idVenta).Enlazar("PTodos", todos ? 1 : 0);
      double total = 0;
      int cuantos = 0;
      for (; pagos.Siguiente(); ++cuantos)
        total += LeerEfectivo(pagos.Real("ImporteMovimiento"), pagos.Real("ValorTipoCambio"),
                              pagos.Real("CambioVenta"), f.MascaraNumero())
                     .Neto();
      if (cuantos > 0) {
        copia.Reiniciar();
        copia.Enlazar("PTotal", f.Redondear(total))
            .Enlazar("PIdVenta", idVenta)
            .Enlazar("fechaco", fechaCorte)
            .Enlazar("idcorte", idCorte)
            .Ejecutar();
      }
      if (todos) continue;
      marca.Reiniciar();
      marca.Enlazar("PIdCorte", idCorte).Enlazar("PIdVenta", idVenta).Ejecutar();
    }
  }
  // The list with each sale's status at the snapshot, then their flags; a
  // sale still owing stays uncut.
  bd::Sentencia lista = conexion.Preparar(
      "INSERT INTO IdsDetallesCorteCaja (IdEncabezadoCorte, IdPedido, IdEstatusPedido) "
      "SELECT :PIdEncabezadoCorte, Id, IdEstatus FROM temp.VentasCorte WHERE IdEstatus <> 1 ORDER BY Id");
  lista.Enlazar("PIdEncabezadoCorte", idCorte);
  lista.Ejecutar();
  conexion.Ejecutar(
      "UPDATE IdsPedidos SET CorteCajaRealizado = 1 WHERE ID IN (SELECT Id FROM temp.VentasCorte WHERE "
      "IdEstatus <> 1)");
  if (ventana.IdTurno > 0) {
    // Only the shift still open closes: a shift closed meanwhile fails the cut.
    bd::Sentencia cierre = conexion.Preparar(
        "UPDATE IdsTurnos SET FechaCierre = :PFechaHora, IdCorteCaja = :PIdCorteCaja "
        "WHERE IdTurno = :PIdTurno AND FechaCierre IS NULL");
    cierre.Enlazar("PFechaHora", DateTimeToTexto(ahora));
    cierre.Enlazar("PIdCorteCaja", idCorte);
    cierre.Enlazar("PIdTurno", ventana.IdTurno);
    cierre.Ejecutar();
    if (conexion.FilasAfectadas() != 1) throw std::runtime_error("el turno del corte ya no está abierto");
  }
  return idCorte;
}

int GuardarCorte(bd::Conexion& conexion, const CajaCorte& caja, const VentanaCorte& ventana,
                 const CifrasCorte& cifras, const QString& nombreCaja, const QString& nombreAlmacen,
                 const QDateTime& ahora) {
  bd::Transaccion transaccion(conexion);
  LlenarVentasCorte(conexion, ventana.Ventas);
  const int idCorte = GuardarCorteTomado(conexion, caja, ventana, cifras, nombreCaja, nombreAlmacen, ahora);
  transaccion.Confirmar();
  return idCorte;
}

}  // namespace zarvo
