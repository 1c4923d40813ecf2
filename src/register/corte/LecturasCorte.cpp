/*
 * Gathers from the store what a cash cut, its ticket, its reprint and its screen need. The shared
 * state is temp.VentasCorte, one table per connection: TomarVentanaCorte fills it from the uncut
 * sales and LlenarVentasCorte from a given list, and each fill discards the one before.
 * LeerVentasCorte, the sold lines of the ticket and the credit query of the screen all start from
 * that table, so a fill must come before them on the same connection. A reprint rebuilds its
 * header and sales from the stored cut, then refills the table with those sales to load the rest
 * of the ticket.
 */
#include "register/corte/LecturasCorte.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "core/formats/Fechas.h"
#include "core/formats/Textos.h"
#include "core/modules/LNConfiguracion.h"
#include "core/modules/LNVendedores.h"
#include "core/store/BaseDatos.h"
#include "payment/LNMonedas.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "register/corte/CifrasCorte.h"

namespace zarvo {

namespace {

// Year first and zero-padded, so that dates compared as text follow time: "2024-03-09 18:00:00"
// sorts before "2024-03-10 08:00:00". A day-first form would break the "<=" on Fecha.
const QString kFormatoAMD = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// A rate of 0 or NULL is the base currency's.
double Tasa(double valor) { return valor == 0 ? 1 : valor; }

// The texts of a column that repeats a few values (a payment type, a
// currency key) made once each and shared by the rows; past a few
// distinct values each row gets its own.
class TextosRepetidos {
 public:
  QString Texto(const bd::Sentencia& s, int columna) {
    // NULL stays a null QString and takes no place among the remembered values.
    if (s.EsNuloEn(columna)) return QString();
    // Comparing raw bytes first means that a value already seen costs no UTF-8 decoding. The view
    // owns nothing, which is why the key kept below is a copy.
    const QByteArrayView bytes = s.BytesEn(columna);
    for (const auto& [clave, texto] : vistos_)
      if (clave == bytes) return texto;
    QString texto = QString::fromUtf8(bytes);
    // The first 16 distinct values are remembered. A 17th is decoded again for each row that holds
    // it, while the earlier 16 are still found and shared.
    if (vistos_.size() < kMaximo) vistos_.emplace_back(bytes.toByteArray(), texto);
    return texto;
  }

 private:
  // Also bounds the linear search made for each row.
  static constexpr size_t kMaximo = 16;
  std::vector<std::pair<QByteArray, QString>> vistos_;
};

// Sales read as id, order number, status, seller and rate.
void LeerVentas(bd::Sentencia& s, QList<VentaCorte>& ventas) {
  // Appends without clearing, so that LeerVentasDeCorte can read two statements into one list.
  // Columns are taken by position: each SELECT passed here must keep this order.
  while (s.Siguiente()) {
    VentaCorte venta;
    venta.Id = int(s.Entero64En(0));
    venta.NumeroOrden = s.TextoEn(1);
    venta.IdEstatus = int(s.Entero64En(2));
    venta.IdVendedor = int(s.Entero64En(3));
    // A missing rate becomes 1, so that multiplying by it leaves the amount as it is instead of
    // turning it into 0.
    venta.ValorTipoCambio = Tasa(s.RealEn(4));
    ventas.append(venta);
  }
}

// Leaves the table present and empty. It outlives the call that made it, so IF NOT EXISTS alone
// would keep the previous set's sales; the DELETE drops them. Id as primary key gives one row per
// sale and lets the readers walk the set in id order.
void CrearVentasCorte(bd::Conexion& conexion) {
  conexion.Ejecutar(
      "CREATE TEMP TABLE IF NOT EXISTS VentasCorte (Id INTEGER PRIMARY KEY, IdEstatus INTEGER, NumeroOrden "
      "TEXT, IdVendedor INTEGER, ValorTipoCambio REAL)");
  conexion.Ejecutar("DELETE FROM temp.VentasCorte");
}

}  // namespace

// The seller and rate columns stay NULL after this fill: whoever passes the list already has them
// in it. A statement that needs them from the table must follow TomarVentanaCorte instead.
void LlenarVentasCorte(bd::Conexion& conexion, const QList<VentaCorte>& ventas) {
  CrearVentasCorte(conexion);
  // OR IGNORE keeps the first row when the list names a sale twice; without it the repeated id
  // would break the primary key and stop the fill. The order number is read from IdsPedidos, not
  // from the list, and is NULL when the sale is not there.
  bd::Sentencia s = conexion.Preparar(
      "INSERT OR IGNORE INTO temp.VentasCorte (Id, IdEstatus, NumeroOrden) VALUES (:PId, :PIdEstatus, "
      "(SELECT NumeroOrden FROM IdsPedidos WHERE ID = :PId))");
  // Parameter positions are looked up once, since the same statement runs for each sale.
  const int id = s.Posicion("PId"), estatus = s.Posicion("PIdEstatus");
  for (const VentaCorte& v : ventas) {
    // A statement that has run must be reset before it takes new values.
    s.Reiniciar();
    s.EnlazarEn(id, std::int64_t(v.Id)).EnlazarEn(estatus, std::int64_t(v.IdEstatus)).Ejecutar();
  }
}

// Two passes over the set, lines and then movements, each ordered by sale and then by row id, so a
// sale's rows arrive together and in the order stored. A line counts as live when Baja is 0 or
// NULL.
VentasCorteLeidas LeerVentasCorte(bd::Conexion& conexion) {
  VentasCorteLeidas d;
  bd::Sentencia l = conexion.Preparar(
      "SELECT d.IDPEd, d.Total FROM temp.VentasCorte v CROSS JOIN IdsPedidosDetalle d ON d.IDPEd = v.Id "
      "WHERE COALESCE(d.Baja, 0) = 0 ORDER BY v.Id, d.ID");
  while (l.Siguiente()) d.AgregarLinea(int(l.Entero64En(0)), l.RealEn(1));
  // The text tests are done in SQL, so that a row brings numbers instead of strings to compare.
  // TipoMovimiento 'A' gives 1, 'C' gives 2 and the rest 0, and these numbers are cast straight to
  // MovimientoCorte::Clase, so the two must change together. The columns are read by position
  // below: inserting one shifts the indexes after it.
  bd::Sentencia m = conexion.Preparar(
      "SELECT m.IdVenta, CASE m.TipoMovimiento WHEN 'A' THEN 1 WHEN 'C' THEN 2 ELSE 0 END, "
      "m.Referencia = 'Monto Total Pedido Nuevo', m.TipoPago, m.ImporteMovimiento, m.CambioVenta, "
      "m.ValorTipoCambio, m.ClaveMoneda, m.TipoPagoCreCon, m.ContienePagoVentaCredito = 'SI', m.IdCorteCaja, "
      "m.MonedaExtranjera FROM "
      "temp.VentasCorte v CROSS JOIN idsMovtosVentas m ON m.IdVenta = v.Id ORDER BY v.Id, m.IdMovtoVenta");
  // One store per column, so that a column with many values cannot use up the places of another.
  TextosRepetidos tiposPago, claves, extranjeras;
  while (m.Siguiente()) {
    MovimientoCorte x;
    x.IdVenta = int(m.Entero64En(0));
    x.TipoMovimiento = MovimientoCorte::Clase(m.Entero64En(1));
    // A NULL Referencia makes the SQL comparison NULL, not 1, and so reads as false; the same goes
    // for ContienePagoVentaCredito.
    x.CargoPedidoNuevo = m.Entero64En(2) == 1;
    x.TipoPago = tiposPago.Texto(m, 3);
    x.Importe = m.RealEn(4);
    x.Cambio = m.RealEn(5);
    x.Tipo = Tasa(m.RealEn(6));
    x.ClaveMoneda = claves.Texto(m, 7);
    x.TipoPagoCreCon = int(m.Entero64En(8));
    x.ContienePagoVentaCredito = m.Entero64En(9) == 1;
    x.IdCorteCaja = int(m.Entero64En(10));
    x.MonedaExtranjera = extranjeras.Texto(m, 11);
    d.AgregarMovimiento(std::move(x));
  }
  return d;
}

QList<SkimCorte> LeerSkimsTurno(bd::Conexion& conexion, int idTurno) {
  QList<SkimCorte> lista;
  // 0 is what ObtenerIdTurnoAbierto returns without an open shift, so a cut outside a shift simply
  // has no skims.
  if (idTurno <= 0) return lista;
  // The concept's name comes from a subquery with LIMIT 1, not a join: a skim whose concept row is
  // missing is still listed, and a repeated concept row cannot list it twice and inflate the
  // totals.
  bd::Sentencia s = conexion.Preparar(
      "SELECT s.IdTipoSkim, s.Importe, s.ValorTipoCambio, s.ClaveMoneda, s.IdConceptoSkim, "
      "(SELECT c.ConceptoSkim FROM IdsConceptosSkims c WHERE c.IdConceptoSkim = s.IdConceptoSkim LIMIT 1) "
      "AS ConceptoSkim FROM IdsSkims s WHERE s.IdTurno = :PIdTurno ORDER BY s.IdSkim");
  s.Enlazar("PIdTurno", idTurno);
  while (s.Siguiente()) {
    SkimCorte k;
    // 1 is a withdrawal and 2 a deposit: the ticket takes the first off the cash to hand over and
    // adds the second.
    k.IdTipoSkim = s.Entero("IdTipoSkim");
    k.Importe = s.Real("Importe");
    k.Tipo = Tasa(s.Real("ValorTipoCambio"));
    k.ClaveMoneda = s.Texto("ClaveMoneda");
    k.IdConcepto = s.Entero("IdConceptoSkim");
    k.Concepto = s.Texto("ConceptoSkim");
    lista.append(k);
  }
  return lista;
}

// Newest means the highest ID, not the latest moment; the moment is text with the day first, which
// does not sort by time.
QDateTime ObtenerFechaUltimoCorte(bd::Conexion& conexion, int idCaja) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT FechaHoraAplicaCorte FROM IdsCortesEncabezado WHERE IdCaja = :PIdCaja ORDER BY ID DESC LIMIT "
      "1");
  s.Enlazar("PIdCaja", idCaja);
  if (!s.Siguiente()) return QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0));
  return StrToDateTimeSqlLite(s.Texto("FechaHoraAplicaCorte"));
}

// The moment is matched as text, so the format here must be the one the column is stored in. It
// drops milliseconds: 10:15:30.100 and 10:15:30.900 give the same text and count as the same
// second.
bool ExisteCorteEnElSegundo(bd::Conexion& conexion, int idCaja, const QDateTime& momento) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT 1 FROM IdsCortesEncabezado WHERE IdCaja = :PIdCaja AND FechaHoraAplicaCorte = :PMomento LIMIT "
      "1");
  s.Enlazar("PIdCaja", idCaja);
  s.Enlazar("PMomento", momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
  return s.Siguiente();
}

// If several shifts of the register were left open, the one with the highest IdTurno is taken.
int ObtenerIdTurnoAbierto(bd::Conexion& conexion, int idCaja) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdTurno FROM IdsTurnos WHERE IdCaja = :PIdCaja AND FechaCierre IS NULL ORDER BY IdTurno DESC "
      "LIMIT 1");
  s.Enlazar("PIdCaja", idCaja);
  return s.Siguiente() ? s.Entero("IdTurno") : 0;
}

bool ValidarVentasAbiertasCorte(bd::Conexion& conexion, const CajaCorte& caja, const QDateTime& ahora) {
  bd::Sentencia c = conexion.Preparar(
      "SELECT Valor FROM Configuraciones WHERE Configuracion = 'GenerarCorteCajaSiHayVentasAbiertas' "
      "AND IdEmpresa = :PIdEmpresa LIMIT 1");
  c.Enlazar("PIdEmpresa", caja.IdEmpresa);
  // Either case allows the cut at once, without counting sales.
  if (!c.Siguiente() || TextoABooleano(c.Texto("Valor"))) return true;
  // Status 1 is a sale still open. It blocks the cut whether or not it holds payments, unlike in
  // TomarVentanaCorte, which asks for an uncounted one.
  bd::Sentencia s = conexion.Preparar(
      "SELECT COUNT(*) FROM IdsPedidos WHERE IdCaja = :PIdCaja AND IdAlmacen = :PIdAlmacen "
      "AND CorteCajaRealizado = 0 AND IdEstatus = 1 AND Fecha <= :PHasta");
  s.Enlazar("PIdCaja", caja.IdCaja);
  s.Enlazar("PIdAlmacen", caja.IdAlmacen);
  s.Enlazar("PHasta", ahora.toString(kFormatoAMD));
  // A COUNT without GROUP BY yields exactly one row, even over no sales, so there is no empty
  // result to handle; the step itself is still needed before reading.
  s.Siguiente();
  return s.Entero64En(0) == 0;
}

int ContarSkimsTurno(bd::Conexion& conexion, int idTurno) {
  bd::Sentencia s = conexion.Preparar("SELECT COUNT(*) FROM IdsSkims WHERE IdTurno = :PIdTurno");
  s.Enlazar("PIdTurno", idTurno);
  s.Siguiente();
  return int(s.Entero64En(0));
}

VentanaCorte TomarVentanaCorte(bd::Conexion& conexion, const CajaCorte& caja, const QDateTime& hasta) {
  VentanaCorte v;
  // The start is recorded but does not filter the query below. What keeps out earlier sales is
  // CorteCajaRealizado, so a sale dated before the last cut and still uncut is taken in.
  v.Desde = ObtenerFechaUltimoCorte(conexion, caja.IdCaja);
  v.Hasta = hasta;
  // The set goes straight into temp.VentasCorte, where every later
  // statement of the cut starts. A sale still owing is in it while it holds
  // a payment no cut has counted.
  CrearVentasCorte(conexion);
  // Status 2 is paid, 3 cancelled and 1 still owing. An owing sale whose only payment was counted
  // by the previous cut stays out; once it receives another, whose IdCorteCaja is NULL, it comes
  // in.
  bd::Sentencia llenar = conexion.Preparar(
      "INSERT INTO temp.VentasCorte (Id, IdEstatus, NumeroOrden, IdVendedor, ValorTipoCambio) SELECT ID, "
      "IdEstatus, NumeroOrden, IdVendedor, ValorTipoCambio FROM IdsPedidos p WHERE IdCaja = :PIdCaja "
      "AND IdAlmacen = :PIdAlmacen AND CorteCajaRealizado = 0 AND Fecha <= :PHasta AND (IdEstatus IN (2, 3) "
      "OR (IdEstatus = 1 AND EXISTS (SELECT 1 FROM idsMovtosVentas m WHERE m.IdVenta = p.ID AND "
      "m.TipoMovimiento = 'A' AND m.IdCorteCaja IS NULL)))");
  llenar.Enlazar("PIdCaja", caja.IdCaja);
  llenar.Enlazar("PIdAlmacen", caja.IdAlmacen);
  llenar.Enlazar("PHasta", hasta.toString(kFormatoAMD));
  llenar.Ejecutar();
  // Read back from the table instead of from IdsPedidos, so that the list and the table hold the
  // same sales.
  bd::Sentencia s = conexion.Preparar(
      "SELECT Id, NumeroOrden, IdEstatus, IdVendedor, ValorTipoCambio FROM temp.VentasCorte ORDER BY Id");
  LeerVentas(s, v.Ventas);
  v.IdTurno = ObtenerIdTurnoAbierto(conexion, caja.IdCaja);
  return v;
}

void LeerNombresCaja(bd::Conexion& conexion, int idCaja, QString& caja, QString& almacen) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT Caja, Almacen FROM idsInformacionVendedor WHERE TipoCaja = 1 AND IdCaja = :PIdCaja LIMIT 1");
  s.Enlazar("PIdCaja", idCaja);
  // Cleared first, so that a missing row leaves both empty and not with the caller's earlier text.
  caja.clear();
  almacen.clear();
  if (s.Siguiente()) {
    caja = s.Texto("Caja");
    almacen = s.Texto("Almacen");
  }
}

void CompletarContenidoTicketCorte(bd::Conexion& conexion, const CajaCorte& caja,
                                   const QList<VentaCorte>& ventas, ContenidoTicketCorte& contenido) {
  // The base currency is described even if nobody paid in it: the ticket takes the change off its
  // line, so a sale paid in foreign cash with change given brings that line up.
  QStringList claves{caja.ClaveMonedaBase};
  for (const VentaCorte& v : ventas)
    for (const MovimientoCorte& m : contenido.Ventas.Movimientos(v.Id))
      if (m.TipoMovimiento == MovimientoCorte::Clase::Pago) claves << m.ClaveMoneda;
  for (const SkimCorte& k : contenido.Skims) claves << k.ClaveMoneda;
  // The list repeats a key for each payment; the check makes one lookup per distinct currency.
  for (const QString& clave : claves)
    if (!contenido.DescripcionesMoneda.contains(clave))
      contenido.DescripcionesMoneda.insert(clave,
                                           ObtenerDescripcionPorClaveMoneda(conexion, clave, caja.IdEmpresa));
  contenido.Vendedores = ObtenerVendedoresPorIdEmpresa(conexion, caja.IdEmpresa);
  // Emptied before the early return, so that a ticket without detail keeps no lines from a
  // previous use of contenido.
  contenido.LineasVendidas.clear();
  if (!caja.IncluirDetalleVentas) return;
  bd::Sentencia lineas = conexion.Preparar(
      "SELECT d.IDPEd, a.Codigo, a.Descripcion, d.Cantidad, d.Total FROM temp.VentasCorte v "
      "CROSS JOIN IdsPedidosDetalle d ON d.IDPEd = v.Id JOIN IdsArticulos a ON a.CIDProducto = "
      "d.IDPRoducto WHERE COALESCE(d.Baja, 0) = 0 ORDER BY v.Id, d.ID");
  // Grouped by sale id. A sale without lines gets no entry, and the ticket then reads an empty
  // list for it.
  while (lineas.Siguiente())
    contenido.LineasVendidas[int(lineas.Entero64En(0))].append(
        {lineas.TextoEn(1), lineas.TextoEn(2), lineas.TextoEn(3), lineas.RealEn(4)});
}

ContenidoTicketCorte CargarContenidoTicketCorte(bd::Conexion& conexion, const CajaCorte& caja,
                                                const DatosTicketCorte& datos) {
  // Must come first: the reads of movements and of sold lines below see only the sales put in the
  // table here.
  LlenarVentasCorte(conexion, datos.Ventas);
  ContenidoTicketCorte contenido;
  contenido.Ventas = LeerVentasCorte(conexion);
  contenido.Skims = LeerSkimsTurno(conexion, datos.IdTurno);
  CompletarContenidoTicketCorte(conexion, caja, datos.Ventas, contenido);
  return contenido;
}

// The stored user is trimmed and lower-cased but the argument is bound as it comes, so
// usuarioLogin has to be in that form to match.
bool LeerDetalleVentasCorte(bd::Conexion& conexion, const QString& usuarioLogin) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT DetallesCorteCaja FROM IdsConfiguracion WHERE LOWER(TRIM(Usuario)) = :PUsuario ORDER BY ID "
      "LIMIT 1");
  s.Enlazar("PUsuario", usuarioLogin);
  // Only "true" in lower case turns the detail on, spaces around it aside; "True", "1" or a
  // missing row leave it off.
  return s.Siguiente() && s.Texto("DetallesCorteCaja").trimmed() == QLatin1String("true");
}

CajaCorte LeerCajaDelUsuario(bd::Conexion& conexion, const QString& usuarioLogin) {
  // Only the two ids are filled in; the user, formats, base currency and the rest keep the
  // defaults of CajaCorte.
  CajaCorte c;
  const QString numero = ObtenerNumeroCaja(conexion, usuarioLogin);
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdCaja, IdAlmacen FROM idsInformacionVendedor WHERE TipoCaja = 1 AND Caja = :PCaja ORDER BY "
      "rowid");
  s.Enlazar("PCaja", numero);
  // The last row read wins.
  while (s.Siguiente()) {
    c.IdCaja = s.Entero("IdCaja");
    c.IdAlmacen = s.Entero("IdAlmacen");
  }
  return c;
}

QList<VentaCorte> LeerVentasDeCorte(bd::Conexion& conexion, int idCorte) {
  QList<VentaCorte> ventas;
  // The status comes from the cut's own detail row, not from the sale, which may have changed
  // since: a sale cancelled after the cut still reads as it was then.
  bd::Sentencia v = conexion.Preparar(
      "SELECT p.ID, p.NumeroOrden, d.IdEstatusPedido, p.IdVendedor, p.ValorTipoCambio FROM "
      "IdsDetallesCorteCaja d "
      "JOIN IdsPedidos p ON p.ID = d.IdPedido WHERE d.IdEncabezadoCorte = :PIdCorte ORDER BY p.ID");
  v.Enlazar("PIdCorte", idCorte);
  LeerVentas(v, ventas);
  // The sales that still owed at the cut, whose payments it counted.
  bd::Sentencia o = conexion.Preparar(
      "SELECT DISTINCT p.ID, p.NumeroOrden, :PAbierto, p.IdVendedor, p.ValorTipoCambio FROM idsMovtosVentas "
      "m "
      "JOIN IdsPedidos p ON p.ID = m.IdVenta WHERE m.IdCorteCaja = :PIdCorte AND m.IdVenta IN (SELECT "
      "c.IdPedido FROM IdsCortePagosCompras c WHERE c.IdEncabezadoCorte = :PIdCorte) ORDER BY p.ID");
  // The open status is bound as a column, so that LeerVentas finds its five columns and the sale
  // reads as owing even if it was paid later. DISTINCT gives one row to a sale with several
  // payments in the cut.
  o.Enlazar("PIdCorte", idCorte).Enlazar("PAbierto", kIdEstatusAbierto);
  LeerVentas(o, ventas);
  return ventas;
}

DatosTicketCorte LeerCorteParaReimpresion(bd::Conexion& conexion, const CajaCorte& caja, int idCorte) {
  bd::Sentencia h = conexion.Preparar("SELECT * FROM IdsCortesEncabezado WHERE ID = :PIdCorte");
  h.Enlazar("PIdCorte", idCorte);
  if (!h.Siguiente()) throw std::runtime_error("no existe el corte de caja");
  // Formats are the register's present ones, so stored figures are rounded again to the precision
  // in use now.
  const FormatosCorte f(caja.Formatos);
  DatosTicketCorte d;
  // Besides the heading, this tells the ticket to label its date as that of the reprint; the cut's
  // own moment goes apart in FechaCorte.
  d.Reimpresion = true;
  d.IdCorte = idCorte;
  d.FechaCorte = StrToDateTimeSqlLite(h.Texto("FechaHoraAplicaCorte"));
  d.Caja = h.Texto("Caja");
  d.Almacen = h.Texto("Almacen");
  // The cash from sales is not filled in here. ComponerTicketCorte works it out from the payments
  // of this cut, which it finds through IdCorte and the sales list.
  CifrasCorte& c = d.Cifras;
  c.ImporteVentas = f.Redondear(h.Real("PagosSinCancelar"));
  c.CreditoPendiente = f.Redondear(h.Real("PagoPendienteCredito"));
  c.NumeroVentas = h.Entero("TotalVentas");
  c.ImporteCancelado = f.Redondear(h.Real("PagosCancelados"));
  c.VentasCanceladas = h.Entero("TotalVentasCanceladas");
  c.Cambio = f.Redondear(h.Real("Cambio"));
  c.Depositos = f.Redondear(h.Real("Depositos"));
  c.Retiros = f.Redondear(h.Real("Retiros"));
  c.EfectivoFinal = f.Redondear(h.Real("EfectivoFinal"));
  c.EfectivoEntregado = f.Redondear(h.Real("EfectivoEntregado"));

  // The shift this cut closed; a row still open is no shift of this cut.
  bd::Sentencia turno = conexion.Preparar(
      "SELECT IdTurno FROM IdsTurnos WHERE IdCorteCaja = :PIdCorteCaja AND FechaCierre IS NOT NULL "
      "ORDER BY IdTurno LIMIT 1");
  turno.Enlazar("PIdCorteCaja", idCorte);
  // With 0 the ticket gets no skim lines, while the header's deposit and withdrawal figures still
  // print.
  d.IdTurno = turno.Siguiente() ? turno.Entero("IdTurno") : 0;

  d.Ventas = LeerVentasDeCorte(conexion, idCorte);
  return d;
}

QList<CorteGuardado> ConsultarCortesCaja(bd::Conexion& conexion, int idCaja, const QDate& desde,
                                         const QDate& hasta) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT ID, FechaCorteRealizadoFormato, RealizaCorte, Almacen, Caja, MontoTotalCorte, PagosCancelados "
      "FROM IdsCortesEncabezado WHERE FechaCorteRealizado BETWEEN :PDesde AND :PHasta And IdCaja = :PCaja "
      "ORDER BY FechaCorteRealizado DESC");
  s.Enlazar("PDesde", desde.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
  // The upper bound is the midnight that ends the last day: for hasta = 10 March it is "03-11
  // 00:00:00", so a cut made at 18:00 on the 10th is found. With the 10th's own midnight it would
  // be lost. The zeros are literal text in the format.
  s.Enlazar("PHasta", hasta.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
  s.Enlazar("PCaja", idCaja);
  QList<CorteGuardado> lista;
  while (s.Siguiente()) {
    CorteGuardado c;
    c.Id = s.Entero("ID");
    // Shown as a plain day; the order of the list comes from FechaCorteRealizado, which keeps the
    // time.
    c.FechaCorte =
        StrToDateTimeSqlLite(s.Texto("FechaCorteRealizadoFormato")).toString(QStringLiteral("dd/MM/yyyy"));
    c.RealizaCorte = s.Texto("RealizaCorte");
    c.Almacen = s.Texto("Almacen");
    c.Caja = s.Texto("Caja");
    c.MontoTotalCorte = s.Real("MontoTotalCorte");
    c.PagosCancelados = s.Real("PagosCancelados");
    lista.append(c);
  }
  return lista;
}

// Runs the same window and payment count as a cut, so the screen agrees with the ticket that would
// follow. It refills temp.VentasCorte, so it must not run between another fill on this connection
// and the reads that depend on it.
PantallaCorte CargarPantallaCorte(bd::Conexion& conexion, const CajaCorte& caja, const QDateTime& hasta,
                                  bool soloPagadas) {
  const FormatosCorte f(caja.Formatos);
  PantallaCorte p;
  // The cut's set and its payments, read once: the paid sales' labels and
  // the payment-type rows come from them.
  const VentanaCorte ventana = TomarVentanaCorte(conexion, caja, hasta);
  // Has to follow TomarVentanaCorte, which puts the sales in the table.
  const VentasCorteLeidas leidas = LeerVentasCorte(conexion);

  // Paid sales: their count and their totals in base currency, the very
  // figure the cut's ticket prints as "Total Ventas" and sends; the change is
  // the one the cut counts.
  for (const VentaCorte& v : ventana.Ventas) {
    // Cancelled and owing sales are in the set too; they count in the payment rows below but not
    // in these labels.
    if (v.IdEstatus != kIdEstatusPagado) continue;
    ++p.CantidadVentas;
    p.VentasTotales += ImporteLineas(f, leidas, v);
    for (const MovimientoCorte& m : leidas.Movimientos(v.Id))
      if (m.TipoMovimiento == MovimientoCorte::Clase::Pago)
        p.TotalCambio += LeerEfectivo(m.Importe, m.Tipo, m.Cambio, f.MascaraNumero()).Cambio;
  }
  p.VentasTotales = f.Redondear(p.VentasTotales);

  // Credit of the paid sales less its cancellations, each sale's movements
  // of its order number (an order number missing matches the empty one).
  bd::Sentencia credito = conexion.Preparar(
      "SELECT TOTAL(CASE WHEN m.Referencia = 'Monto Total Pedido Nuevo' AND m.TipoPagoCreCon = 1 THEN "
      "m.ImporteMovimiento ELSE 0 END) - TOTAL(CASE WHEN m.Referencia = 'CANCELACION' AND m.TipoMovimiento = "
      "'A' THEN m.ImporteMovimiento ELSE 0 END) FROM temp.VentasCorte v CROSS JOIN idsMovtosVentas m ON "
      "m.NumeroOrdenPedido = IFNULL(v.NumeroOrden, '') WHERE v.IdEstatus = :PPagado");
  // The movements are matched by order number, so the set must carry it, as TomarVentanaCorte
  // leaves it.
  credito.Enlazar("PPagado", kIdEstatusPagado);
  // TOTAL gives 0 over no rows, where SUM would give NULL, so a set without paid sales shows 0.
  if (credito.Siguiente()) p.TotalVentasCredito = credito.RealEn(0);

  // Shift skims: the labels are a cut taken now's "Depósitos" and
  // "Retiros", as its ticket prints them; rows by concept.
  const QList<SkimCorte> skims = LeerSkimsTurno(conexion, ventana.IdTurno);
  const CifrasCorte ahora = CalcularCifras(caja, ventana.Ventas, leidas, skims, 0);
  p.TotalDepositos = ahora.Depositos;
  p.TotalRetiros = ahora.Retiros;
  // What a cut taken now counts apart from its sales' cash.
  p.RedondeoTipoCambio = f.Redondear(ahora.RedondeoTipoCambio());
  // Each concept's row is worth its currency/rate lines, each valued once
  // as the ticket lists them, not its amounts in mixed currencies.
  std::map<std::tuple<QString, int>, std::map<std::pair<QString, double>, double>> porConcepto;
  // Two skims of 100 and 50 in the same currency at 17.5 become one line of 150, worth 2,625.
  // Rounding the rate in the key joins rates that differ only beyond the precision used.
  for (const SkimCorte& k : skims)
    porConcepto[{k.Concepto, k.IdConcepto}][{k.ClaveMoneda, RedondearTipoCambio(k.Tipo)}] += k.Importe;
  // Rows come out by concept name and then by id, so two concepts that share a name keep separate
  // rows.
  for (const auto& [clave, lineas] : porConcepto) {
    double valor = 0;
    for (const auto& [moneda, importe] : lineas)
      valor += ValorEnMonedaBase(importe, moneda.second, f.MascaraNumero());
    p.Filas.append({std::get<0>(clave), f.MonedaCompacta(valor), std::nullopt});
  }

  // Payment types: what the cut taken now would count, a cancel's
  // hand-back of what an earlier cut counted coming off its form; in base
  // currency, before change.
  std::map<QString, double> todos;
  // The 0 stands where the ticket passes the id of its cut: here no cut has been stored yet.
  for (const PagoContado& pago : PagosContados(f, leidas, ventana.Ventas, 0)) {
    // Neto is the amount less change, so adding the change back gives what was handed over: 500
    // paid on a sale of 430 is 430 + 70.
    const double importe = pago.Neto() + pago.Cambio();
    todos[pago.Movimiento->TipoPago] += importe;
    p.ImportePagado += importe;
  }

  // Both statements are prepared once and reset for each payment type in the loop.
  bd::Sentencia contabiliza = conexion.Preparar(
      "SELECT ContabilizaDocumento FROM IdsFormasPago WHERE Descripcion = :PDescripcion LIMIT 1");
  bd::Sentencia bauchers = conexion.Preparar(
      "SELECT COUNT(*) FROM idsMovtosVentas m JOIN IdsPedidos p ON p.ID = m.IdVenta WHERE m.TipoPago = "
      ":PTipoPago "
      "AND m.TipoMovimiento = 'A' AND m.Referencia = 'PAGO' AND m.IdCorteCaja IS NULL AND "
      "p.CorteCajaRealizado = 0 AND p.IdAlmacen = :PIdAlmacen AND (:PFiltro = 0 OR p.IdEstatus <> "
      ":PCancelado)");
  for (const auto& [tipo, neto] : todos) {
    // The voucher count starts absent, which differs from a count of 0: only the types whose
    // ContabilizaDocumento is "-1" get a number.
    FilaCorte fila{tipo, f.MonedaCompacta(neto), std::nullopt};
    contabiliza.Reiniciar();
    contabiliza.Enlazar("PDescripcion", tipo);
    if (contabiliza.Siguiente() && contabiliza.TextoEn(0) == QStringLiteral("-1")) {
      bauchers.Reiniciar();
      bauchers.Enlazar("PTipoPago", tipo);
      bauchers.Enlazar("PIdAlmacen", caja.IdAlmacen);
      // At 0 the first half of the OR holds for each row and the cancelled sales' vouchers count;
      // at 1 the status test decides and leaves them out.
      bauchers.Enlazar("PFiltro", soloPagadas ? 1 : 0);
      bauchers.Enlazar("PCancelado", kIdEstatusCancelado);
      if (bauchers.Siguiente()) fila.CantidadBauchers = int(bauchers.Entero64En(0));
    }
    // Payment rows follow the skim rows in the same list, sorted by type.
    p.Filas.append(fila);
  }
  return p;
}

PantallaCorte ConsultarCortesPendientes(bd::Conexion& conexion, const CajaCorte& caja,
                                        const QDateTime& ahora) {
  return CargarPantallaCorte(conexion, caja, ahora, true);
}

}  // namespace zarvo
