// What storing a paid sale costs: a 50-line cash sale paid with cash and a
// card through the payment worker's store (order, folio, lines, tax total,
// completion, payment record, charge, two payment details and two payment
// movements, one transaction), against bare inserts of the same rows with
// statements prepared once, in one transaction, on the same encrypted store.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/AlmacenCobroBD.h"
#include "payment/LNPedidos.h"
#include "platform/CarpetaPrograma.h"

using namespace zarvo;

namespace {

constexpr int kLineas = 50;

struct Almacen {
  // The sale's operation log goes to the temporary folder too.
  Almacen() {
    // Set before anything else, so that files written to the program folder land in the temporary
    // one.
    plataforma::EstablecerCarpetaPrograma(dir.path());
    conexion = bd::Conexion::Abrir(dir.filePath(QStringLiteral("venta.s3db")), "clave");
    CrearTablasBD(conexion);
    conexion.Ejecutar(
        "INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('1', 'ABIERTO'), ('2', 'PAGADO'), "
        "('3', 'CANCELADO')");
    // Register 3, warehouse 9, series A and folio 1 are the values Venta() carries; the two have
    // to agree.
    conexion.Ejecutar(
        "INSERT INTO idsInformacionVendedor (IdCaja, Caja, IdAlmacen, SerieVenta, FolioVenta, TipoCaja, "
        "IdEmpresa) VALUES (3, '1', '9', 'A', '1', 1, 1)");
    conexion.Ejecutar("INSERT INTO IdsConfiguracion (ID, Usuario, NumeroCaja) VALUES (1, 'cajero', '1')");
  }
  // The connection is closed by hand before the members go, so the store file is no longer open
  // when its folder is deleted. The program folder is then cleared so that it does not go on
  // naming a deleted directory.
  ~Almacen() {
    conexion.Cerrar();
    plataforma::EstablecerCarpetaPrograma({});
  }
  QTemporaryDir dir;
  bd::Conexion conexion;
};

// Builds the sale in memory with totals that agree: 50 lines of 20 make 1000, the tax adds 160,
// and 50 times 23.2 gives the 1160 of TotalVenta.
VentaPorCobrar Venta() {
  VentaPorCobrar v;
  for (int i = 1; i <= kLineas; ++i) {
    TPedidoDetalle d;
    d.IdProducto = i;
    d.Cantidad = 2;
    d.PrecioUnitario = 10;
    d.SubTotal = 20;
    // The subtotal with 16% tax: 20 * 1.16 = 23.2, so each line adds 3.2 to the tax total below.
    d.Total = 23.2;
    d.ClaveUnidad = QStringLiteral("H87");
    d.ClaveUnidadBase = QStringLiteral("H87");
    d.CantidadBase = 2;
    d.ValorTipoCambioPrecio = 1;
    v.Lineas.append(d);
  }
  v.Impuestos = {{QStringLiteral("IVA 16% $"), 160}};
  v.TotalVenta = 1160;
  v.IdCliente = 5;
  v.IdVendedor = 4;
  v.ClaveMonedaVenta = QStringLiteral("MXN");
  v.Serie = QStringLiteral("A");
  v.Folio = QStringLiteral("1");
  v.Tipo = TipoPagoVenta::Contado;
  FormaPagoMostrada efectivo;
  efectivo.IdFormaPago = 1;
  efectivo.FormaPago = QStringLiteral("Efectivo");
  efectivo.ClaveMoneda = QStringLiteral("MXN");
  efectivo.EsEfectivo = true;
  // Amounts are text here. Cash of 1000 and a card payment of 200 make 1200 against a sale of
  // 1160, which leaves 40 of change.
  efectivo.Importe = QStringLiteral("1000");
  FormaPagoMostrada tarjeta;
  tarjeta.IdFormaPago = 2;
  tarjeta.FormaPago = QStringLiteral("Tarjeta de crédito");
  tarjeta.ClaveMoneda = QStringLiteral("MXN");
  tarjeta.UsaReferencia = true;
  tarjeta.Importe = QStringLiteral("200");
  tarjeta.Referencia = QStringLiteral("A1");
  v.Catalogo.Formas = {efectivo, tarjeta};
  v.Usuario = QStringLiteral("cajero");
  v.Caja.IdEmpresaActual = 1;
  v.Caja.CajaActual.IdCaja = 3;
  v.Caja.AlmacenActual.IdAlmacen = 9;
  v.Caja.EmpresaActual.FacturacionGlobal = true;
  v.Caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
  // A fixed time, the same one the direct inserts write, so both benchmarks store equal dates.
  v.Ahora = QDateTime(QDate(2026, 12, 14), QTime(12, 30, 5));
  return v;
}

// Times GeneraVenta alone; the sale and the validation are built once, ahead of the loop. The
// sales pile up in the same store from one iteration to the next, as they do in the benchmark of
// direct inserts.
void GuardarVentaPagada50Lineas(benchmark::State& estado) {
  Almacen almacen;
  AlmacenCobroBD cobro(almacen.conexion, QStringLiteral("#,##0.00"));
  const VentaPorCobrar venta = Venta();
  ValidacionPago validacion;
  validacion.Aceptado = true;
  // The validation result is written by hand, so the payment arrives already accepted. The balance
  // is 1160 - 1200 = -40, negative because it is change owed to the customer.
  validacion.SaldoPorPagar = -40;
  // Two entries, to go with the two payment forms of the sale.
  validacion.TipoCambioFila = {1, 1};
  for (auto _ : estado) {
    if (!cobro.GeneraVenta(venta, validacion).Correcto) estado.SkipWithError("the sale was not stored");
  }
}
BENCHMARK(GuardarVentaPagada50Lineas)->Unit(benchmark::kMicrosecond);

// The floor for the benchmark above. Each iteration runs 59 prepared statements in one
// transaction: the order, the folio update, 50 lines, the tax, the payment, three movements and
// two payment details. Most values are literals in the SQL, so little more than the ids is bound.
void InsercionesDirectasMismasFilas(benchmark::State& estado) {
  Almacen almacen;
  bd::Conexion& c = almacen.conexion;
  const VentaPorCobrar venta = Venta();
  // Made once, outside the timed loop. :PFoto appears twice in the insert, so a single binding
  // fills both photo columns.
  const QByteArray foto = FotoPedido();
  bd::Sentencia pedido = c.Preparar(
      "INSERT INTO IdsPedidos (Fecha, IDCliente, IdEstatus, Enviado, FotoAntes, FotoDespues, NumeroOrden, "
      "Serie, "
      "FolioVenta, IdCaja, IdEmpresa, FechaTermino) VALUES ('2026-12-14 12:30:05', 5, '2', 0, :PFoto, "
      ":PFoto, "
      "'A1', 'A', 1, 3, 1, '14/12/2026 12:30:05')");
  bd::Sentencia folio = c.Preparar("UPDATE idsInformacionVendedor SET FolioVenta = :PFolio WHERE IdCaja = 3");
  bd::Sentencia linea = c.Preparar(
      "INSERT INTO IdsPedidosDetalle (IDPEd, IDPRoducto, Cantidad, PrecioUnitario, SubTotal, Total, "
      "ClaveUnidad, "
      "CantidadBase, ClaveUnidadBase, ValorTipoCambioPrecio, Baja) VALUES (:PId, :PProducto, 2, 10, 20, "
      "23.2, "
      "'H87', 2, 'H87', 1, 0)");
  bd::Sentencia impuesto = c.Preparar(
      "INSERT INTO IdsImpuestosDetalles (IdPedido, Nombre, Impuesto) VALUES (:PId, 'IVA 16% $', 160)");
  bd::Sentencia pago = c.Preparar(
      "INSERT INTO IdsPagosCompras (TotalPago, IdPedido, NumeroOrdenPedido) VALUES (1160, :PId, 'A1')");
  bd::Sentencia movimiento = c.Preparar(
      "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, IdVenta, TipoPago, Referencia, "
      "NumeroOrdenPedido, FechaMovto, CambioVenta) VALUES ('A', 1000, :PId, 'Efectivo', 'PAGO', 'A1', "
      "'2026-12-14 12:30:05', 40)");
  bd::Sentencia detalle = c.Preparar(
      "INSERT INTO IdsDetallePagosCompras (Detalle, Importe, IdPago, ReciboTarjeta, IdMetodoPago) VALUES "
      "('Efectivo', 1000, :PIdPago, 0, 1)");
  // The register starts at folio 1, so the first sale leaves it at 2 and each later one moves it
  // on by one.
  int siguiente = 2;
  for (auto _ : estado) {
    bd::Transaccion t(c);
    pedido.Reiniciar();
    pedido.EnlazarDatos("PFoto", foto);
    pedido.Ejecutar();
    // Taken before the lines go in, since each insert changes the last inserted id. The rest of
    // the sale's rows refer to the order through it.
    const int id = int(c.UltimoIdInsertado());
    folio.Reiniciar();
    folio.Enlazar("PFolio", QString::number(siguiente++));
    folio.Ejecutar();
    for (int i = 1; i <= kLineas; ++i) {
      linea.Reiniciar();
      linea.Enlazar("PId", id).Enlazar("PProducto", i);
      linea.Ejecutar();
    }
    impuesto.Reiniciar();
    impuesto.Enlazar("PId", id);
    impuesto.Ejecutar();
    pago.Reiniciar();
    pago.Enlazar("PId", id);
    pago.Ejecutar();
    // Same care as with the order id: the movements inserted next would overwrite it, and the
    // payment details need it.
    const int idPago = int(c.UltimoIdInsertado());
    // The three rows are equal in content; for the cost it is their number that counts.
    for (int i = 0; i < 3; ++i) {  // the charge and two payments
      movimiento.Reiniciar();
      movimiento.Enlazar("PId", id);
      movimiento.Ejecutar();
    }
    for (int i = 0; i < 2; ++i) {
      detalle.Reiniciar();
      detalle.Enlazar("PIdPago", idPago);
      detalle.Ejecutar();
    }
    // The commit is inside the timed part, so the cost of making the sale durable is measured too.
    t.Confirmar();
  }
}
BENCHMARK(InsercionesDirectasMismasFilas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
