#include "register/corte/LNCortesCaja.h"

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/formats/Textos.h"
#include "core/modules/LNVendedores.h"
#include "core/store/BaseDatos.h"
#include "payment/LNMonedas.h"

namespace zarvo {

namespace {

const QString kEfectivo = QStringLiteral("Efectivo");
const QString kFormatoAMD = QStringLiteral("yyyy-MM-dd hh:mm:ss");
const QString kFormatoDMA = QStringLiteral("dd/MM/yyyy hh:mm:ss");

// The company's masks, each read once for the whole cut.
struct FormatosCorte {
  explicit FormatosCorte(const Mascaras& m)
      : Numero(m.FormatoNumero),
        Moneda(m.FormatoMoneda),
        MonedaCompacta(QString(m.FormatoMoneda).remove(QLatin1Char(' '))) {}
  MascaraLeida Numero;
  MascaraLeida Moneda;
  MascaraLeida MonedaCompacta;
};

double Redondear(const FormatosCorte& f, double valor) { return f.Numero.Redondear(valor); }

// A rate of 0 or NULL is the base currency's.
double Tasa(double valor) { return valor == 0 ? 1 : valor; }

QString MonedaCompacta(const FormatosCorte& f, double valor) { return f.MonedaCompacta.Formatear(valor); }

QString Moneda(const FormatosCorte& f, double valor) { return f.Moneda.Formatear(valor); }

QString NumeroSinMiles(const FormatosCorte& f, double valor) {
  return f.Numero.Formatear(valor).remove(QLatin1Char(','));
}

// A movement of an included sale.
struct Movimiento {
  enum class Clase { Otro, Pago, Cargo };  // "A", "C"
  int IdVenta = 0;
  Clase TipoMovimiento = Clase::Otro;
  bool CargoPedidoNuevo = false;  // Referencia "Monto Total Pedido Nuevo"
  QString TipoPago;
  double Importe = 0;
  double Cambio = 0;
  double Tipo = 1;
  QString ClaveMoneda;
  int TipoPagoCreCon = 0;
  bool ContienePagoVentaCredito = false;  // "SI"
};

// The lines and movements of a cut's sales, read once for the figures and
// the ticket: each sale's rows together, in the order stored.
class DatosVentas {
 public:
  std::span<const double> Totales(int idVenta) const {
    const Tramo t = tramos_.value(idVenta);
    return {totales_.data() + t.Lineas, size_t(t.FinLineas - t.Lineas)};
  }
  std::span<const Movimiento> Movimientos(int idVenta) const {
    const Tramo t = tramos_.value(idVenta);
    return {movimientos_.data() + t.Movimientos, size_t(t.FinMovimientos - t.Movimientos)};
  }

 private:
  friend DatosVentas LeerDatosVentas(bd::Conexion& conexion);
  struct Tramo {
    int Lineas = 0, FinLineas = 0, Movimientos = 0, FinMovimientos = 0;
  };
  std::vector<double> totales_;
  std::vector<Movimiento> movimientos_;
  QHash<int, Tramo> tramos_;
};

// The cut's sales in a temporary table. Every statement over the sales
// tables starts from it (CROSS JOIN keeps it the outer loop), so a cut reads
// its own sales' rows through their indexes and never the store's past.
void CrearVentasCorte(bd::Conexion& conexion) {
  conexion.Ejecutar(
      "CREATE TEMP TABLE IF NOT EXISTS VentasCorte (Id INTEGER PRIMARY KEY, IdEstatus INTEGER, NumeroOrden "
      "TEXT, IdVendedor INTEGER, ValorTipoCambio REAL)");
  conexion.Ejecutar("DELETE FROM temp.VentasCorte");
}

void LlenarVentasCorte(bd::Conexion& conexion, const QList<VentaCorte>& ventas) {
  CrearVentasCorte(conexion);
  bd::Sentencia s = conexion.Preparar(
      "INSERT OR IGNORE INTO temp.VentasCorte (Id, IdEstatus, NumeroOrden) VALUES (:PId, :PIdEstatus, "
      "(SELECT NumeroOrden FROM IdsPedidos WHERE ID = :PId))");
  const int id = s.Posicion("PId"), estatus = s.Posicion("PIdEstatus");
  for (const VentaCorte& v : ventas) {
    s.Reiniciar();
    s.EnlazarEn(id, std::int64_t(v.Id)).EnlazarEn(estatus, std::int64_t(v.IdEstatus)).Ejecutar();
  }
}

// Of the sales in temp.VentasCorte.
DatosVentas LeerDatosVentas(bd::Conexion& conexion) {
  DatosVentas d;
  bd::Sentencia l = conexion.Preparar(
      "SELECT d.IDPEd, d.Total FROM temp.VentasCorte v CROSS JOIN IdsPedidosDetalle d ON d.IDPEd = v.Id "
      "ORDER BY v.Id, d.ID");
  while (l.Siguiente()) {
    DatosVentas::Tramo& t = d.tramos_[int(l.Entero64En(0))];
    if (t.FinLineas == 0) t.Lineas = int(d.totales_.size());
    d.totales_.push_back(l.RealEn(1));
    t.FinLineas = int(d.totales_.size());
  }
  bd::Sentencia m = conexion.Preparar(
      "SELECT m.IdVenta, CASE m.TipoMovimiento WHEN 'A' THEN 1 WHEN 'C' THEN 2 ELSE 0 END, "
      "m.Referencia = 'Monto Total Pedido Nuevo', m.TipoPago, m.ImporteMovimiento, m.CambioVenta, "
      "m.ValorTipoCambio, m.ClaveMoneda, m.TipoPagoCreCon, m.ContienePagoVentaCredito = 'SI' FROM "
      "temp.VentasCorte v CROSS JOIN idsMovtosVentas m ON m.IdVenta = v.Id ORDER BY v.Id, m.IdMovtoVenta");
  while (m.Siguiente()) {
    Movimiento x;
    x.IdVenta = int(m.Entero64En(0));
    x.TipoMovimiento = Movimiento::Clase(m.Entero64En(1));
    x.CargoPedidoNuevo = m.Entero64En(2) == 1;
    x.TipoPago = m.TextoEn(3);
    x.Importe = m.RealEn(4);
    x.Cambio = m.RealEn(5);
    x.Tipo = Tasa(m.RealEn(6));
    x.ClaveMoneda = m.TextoEn(7);
    x.TipoPagoCreCon = int(m.Entero64En(8));
    x.ContienePagoVentaCredito = m.Entero64En(9) == 1;
    DatosVentas::Tramo& t = d.tramos_[x.IdVenta];
    if (t.FinMovimientos == 0) t.Movimientos = int(d.movimientos_.size());
    d.movimientos_.push_back(std::move(x));
    t.FinMovimientos = int(d.movimientos_.size());
  }
  return d;
}

// The cut goes over its sales' pages several times (the set, lines and
// movements, payment copies, flags): while it runs they stay in the
// connection's cache, decrypted once, instead of being read and decrypted
// again; the connection's own size comes back after. It grows only as far
// as the pages read.
class PaginasDelCorte {
 public:
  explicit PaginasDelCorte(bd::Conexion& conexion) : conexion_(conexion) {
    bd::Sentencia s = conexion.Preparar("PRAGMA cache_size");
    anterior_ = s.Siguiente() ? s.Entero64En(0) : 0;
    conexion.Ejecutar("PRAGMA cache_size = -65536");
  }
  ~PaginasDelCorte() {
    try {
      conexion_.Ejecutar(QByteArray("PRAGMA cache_size = ") + QByteArray::number(anterior_));
    } catch (const std::exception& e) {
      EscribirLogExcepciones(QStringLiteral("No se restableció la caché del corte: ") +
                             QString::fromUtf8(e.what()));
    }
  }
  PaginasDelCorte(const PaginasDelCorte&) = delete;
  PaginasDelCorte& operator=(const PaginasDelCorte&) = delete;

 private:
  bd::Conexion& conexion_;
  qint64 anterior_ = 0;
};

// A payment ("A") of a paid sale and the sale's seller.
struct PagoVenta {
  const Movimiento* Pago = nullptr;
  int IdVendedor = 0;
};

// The payments of the paid sales, in the order they were stored.
std::vector<PagoVenta> MovimientosPago(const DatosVentas& datos, const QList<VentaCorte>& ventas) {
  std::vector<PagoVenta> lista;
  for (const VentaCorte& v : ventas) {
    if (v.IdEstatus != 2) continue;
    for (const Movimiento& m : datos.Movimientos(v.Id))
      if (m.TipoMovimiento == Movimiento::Clase::Pago) lista.push_back({&m, v.IdVendedor});
  }
  return lista;
}

struct SkimCorte {
  int IdTipoSkim = 0;
  double Importe = 0;
  double Tipo = 1;
  QString ClaveMoneda;
  QString Concepto;
  int IdConcepto = 0;
};

QList<SkimCorte> SkimsTurno(bd::Conexion& conexion, int idTurno) {
  QList<SkimCorte> lista;
  if (idTurno <= 0) return lista;
  bd::Sentencia s = conexion.Preparar(
      "SELECT s.IdTipoSkim, s.Importe, s.ValorTipoCambio, s.ClaveMoneda, s.IdConceptoSkim, "
      "(SELECT c.ConceptoSkim FROM IdsConceptosSkims c WHERE c.IdConceptoSkim = s.IdConceptoSkim LIMIT 1) "
      "AS ConceptoSkim FROM IdsSkims s WHERE s.IdTurno = :PIdTurno ORDER BY s.IdSkim");
  s.Enlazar("PIdTurno", idTurno);
  while (s.Siguiente()) {
    SkimCorte k;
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

// Lines of a sale in base currency, each factor rounded.
double ImporteLineas(const FormatosCorte& f, const DatosVentas& datos, const VentaCorte& venta) {
  double suma = 0;
  const double tipo = Redondear(f, venta.ValorTipoCambio);
  for (double total : datos.Totales(venta.Id)) suma += Redondear(f, total) * tipo;
  return suma;
}

// The sale's charge, 0 when it has none.
double CargoVenta(std::span<const Movimiento> movimientos) {
  for (const Movimiento& m : movimientos)
    if (m.TipoMovimiento == Movimiento::Clase::Cargo && m.CargoPedidoNuevo) return m.Importe;
  return 0;
}

// A movement paying the whole charge in its own currency counts the charge
// (no rounding drift); a partial one counts what it brought.
bool PagaCargoCompleto(const FormatosCorte& f, double cargo, double importe, double tipo) {
  return Redondear(f, cargo / tipo) == importe;
}

double CreditoPendiente(const FormatosCorte& f, const DatosVentas& datos, const VentaCorte& venta) {
  const std::span<const Movimiento> movimientos = datos.Movimientos(venta.Id);
  const Movimiento* credito = nullptr;
  for (const Movimiento& m : movimientos)
    if (m.TipoMovimiento == Movimiento::Clase::Cargo && m.TipoPagoCreCon == 1) {
      credito = &m;
      break;
    }
  if (!credito) return 0;
  double pagado = 0;
  if (credito->ContienePagoVentaCredito) {
    const double cargo = credito->Importe;
    for (const Movimiento& m : movimientos) {
      if (m.TipoMovimiento != Movimiento::Clase::Pago) continue;
      const double tipo = Redondear(f, m.Tipo);
      const double importe = Redondear(f, m.Importe);
      pagado += PagaCargoCompleto(f, cargo, importe, tipo) ? cargo : importe * tipo;
    }
  }
  return ImporteLineas(f, datos, venta) - pagado;
}

void AgregarLinea(QStringList& t, const QString& texto, int ancho, int pos) {
  t << RellenaCadena(texto, ancho, pos);
}

void Guiones(QStringList& t) { t << QString(40, QLatin1Char('-')); }

QStringList Ticket(bd::Conexion& conexion, const CajaCorte& caja, const DatosTicketCorte& datos,
                   const DatosVentas& leidas, const QList<SkimCorte>& skims, const QDate& hoy);

}  // namespace

QDateTime ObtenerFechaUltimoCorte(bd::Conexion& conexion, int idCaja) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT FechaHoraAplicaCorte FROM IdsCortesEncabezado WHERE IdCaja = :PIdCaja ORDER BY ID DESC LIMIT "
      "1");
  s.Enlazar("PIdCaja", idCaja);
  if (!s.Siguiente()) return QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0));
  return StrToDateTimeSqlLite(s.Texto("FechaHoraAplicaCorte"));
}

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
  if (!c.Siguiente() || TextoABooleano(c.Texto("Valor"))) return true;
  bd::Sentencia s = conexion.Preparar(
      "SELECT COUNT(*) FROM IdsPedidos WHERE IdCaja = :PIdCaja AND IdAlmacen = :PIdAlmacen "
      "AND CorteCajaRealizado = 0 AND IdEstatus = 1 AND Fecha <= :PHasta");
  s.Enlazar("PIdCaja", caja.IdCaja);
  s.Enlazar("PIdAlmacen", caja.IdAlmacen);
  s.Enlazar("PHasta", ahora.toString(kFormatoAMD));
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
  v.Desde = ObtenerFechaUltimoCorte(conexion, caja.IdCaja);
  v.Hasta = hasta;
  // The set goes straight into temp.VentasCorte, where every later
  // statement of the cut starts.
  CrearVentasCorte(conexion);
  bd::Sentencia llenar = conexion.Preparar(
      "INSERT INTO temp.VentasCorte (Id, IdEstatus, NumeroOrden, IdVendedor, ValorTipoCambio) SELECT ID, "
      "IdEstatus, NumeroOrden, IdVendedor, ValorTipoCambio FROM IdsPedidos WHERE IdCaja = :PIdCaja "
      "AND IdAlmacen = :PIdAlmacen AND CorteCajaRealizado = 0 AND IdEstatus IN (2, 3) AND Fecha <= :PHasta");
  llenar.Enlazar("PIdCaja", caja.IdCaja);
  llenar.Enlazar("PIdAlmacen", caja.IdAlmacen);
  llenar.Enlazar("PHasta", hasta.toString(kFormatoAMD));
  llenar.Ejecutar();
  bd::Sentencia s = conexion.Preparar(
      "SELECT Id, NumeroOrden, IdEstatus, IdVendedor, ValorTipoCambio FROM temp.VentasCorte ORDER BY Id");
  while (s.Siguiente()) {
    VentaCorte venta;
    venta.Id = int(s.Entero64En(0));
    venta.NumeroOrden = s.TextoEn(1);
    venta.IdEstatus = int(s.Entero64En(2));
    venta.IdVendedor = int(s.Entero64En(3));
    venta.ValorTipoCambio = Tasa(s.RealEn(4));
    v.Ventas.append(venta);
  }
  v.IdTurno = ObtenerIdTurnoAbierto(conexion, caja.IdCaja);
  return v;
}

namespace {

CifrasCorte Cifras(const CajaCorte& caja, const VentanaCorte& ventana, const DatosVentas& datos,
                   const QList<SkimCorte>& skims, double efectivoEntregado) {
  const FormatosCorte f(caja.Formatos);
  CifrasCorte c;
  c.EfectivoEntregado = efectivoEntregado;
  for (const VentaCorte& v : ventana.Ventas) {
    if (v.IdEstatus == 3) {
      ++c.VentasCanceladas;
      c.ImporteCancelado += ImporteLineas(f, datos, v);
      continue;
    }
    ++c.NumeroVentas;
    c.ImporteVentas += ImporteLineas(f, datos, v);
    c.CreditoPendiente += CreditoPendiente(f, datos, v);
    const std::span<const Movimiento> movimientos = datos.Movimientos(v.Id);
    const double cargo = CargoVenta(movimientos);
    for (const Movimiento& m : movimientos) {
      if (m.TipoMovimiento != Movimiento::Clase::Pago || m.TipoPago != kEfectivo) continue;
      const double importe = Redondear(f, m.Importe);
      const double cambio = Redondear(f, m.Cambio);
      const double tipo = Redondear(f, m.Tipo);
      c.Cambio += cambio;
      c.EfectivoVentas += PagaCargoCompleto(f, cargo, importe, tipo) ? cargo : importe * tipo - cambio;
    }
  }
  for (const SkimCorte& k : skims) {
    if (k.IdTipoSkim == 1) c.Retiros += k.Importe * k.Tipo;
    if (k.IdTipoSkim == 2) c.Depositos += k.Importe * k.Tipo;
  }
  c.CantidadSkims = int(skims.size());
  c.EfectivoFinal = c.EfectivoVentas + c.Depositos - c.Retiros;
  return c;
}

}  // namespace

CifrasCorte CalcularCifrasCorte(bd::Conexion& conexion, const CajaCorte& caja, const VentanaCorte& ventana,
                                double efectivoEntregado) {
  LlenarVentasCorte(conexion, ventana.Ventas);
  return Cifras(caja, ventana, LeerDatosVentas(conexion), SkimsTurno(conexion, ventana.IdTurno),
                efectivoEntregado);
}

void LeerNombresCaja(bd::Conexion& conexion, int idCaja, QString& caja, QString& almacen) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT Caja, Almacen FROM idsInformacionVendedor WHERE TipoCaja = 1 AND IdCaja = :PIdCaja LIMIT 1");
  s.Enlazar("PIdCaja", idCaja);
  caja.clear();
  almacen.clear();
  if (s.Siguiente()) {
    caja = s.Texto("Caja");
    almacen = s.Texto("Almacen");
  }
}

namespace {

// The cut of the sales already in temp.VentasCorte.
int Guardar(bd::Conexion& conexion, const CajaCorte& caja, const VentanaCorte& ventana,
            const CifrasCorte& cifras, const QString& nombreCaja, const QString& nombreAlmacen,
            const QDateTime& ahora) {
  const FormatosCorte f(caja.Formatos);
  bd::Transaccion transaccion(conexion);
  bd::Sentencia h = conexion.Preparar(
      "INSERT INTO IdsCortesEncabezado (MontoTotalCorte, FechaCorteRealizado, FechaCorteRealizadoFormato, "
      "RealizaCorte, Almacen, Caja, PagosSinCancelar, PagosCancelados, TotalVentas, TotalVentasCanceladas, "
      "IdCajaRealizaCorte, PagoPendienteCredito, FechaHoraAplicaCorte, EfectivoEntregado, EfectivoFinal, "
      "IdTurno, IdEmpresa, IdCaja, Depositos, Retiros, Faltante, Cambio) VALUES (:monto, :fecha, :fechaf, "
      ":usuario, :almacen, :caja, :sincancelar, :cancelados, :ventas, :vcanceladas, :idcajar, :credito, "
      ":aplica, :entregado, :final, :turno, :empresa, :idcaja, :depositos, :retiros, :faltante, :cambio)");
  h.Enlazar("monto", cifras.ImporteVentas);
  h.Enlazar("fecha", ahora.toString(kFormatoAMD));
  h.Enlazar("fechaf", ahora.toString(kFormatoDMA));
  h.Enlazar("usuario", caja.Usuario);
  h.Enlazar("almacen", nombreAlmacen);
  h.Enlazar("caja", nombreCaja);
  h.Enlazar("sincancelar", Redondear(f, cifras.ImporteVentas));
  h.Enlazar("cancelados", Redondear(f, cifras.ImporteCancelado));
  h.Enlazar("ventas", cifras.NumeroVentas);
  h.Enlazar("vcanceladas", cifras.VentasCanceladas);
  h.Enlazar("idcajar", caja.IdCaja);
  h.Enlazar("credito", Redondear(f, cifras.CreditoPendiente));
  h.Enlazar("aplica", ahora.toString(kFormatoDMA));
  h.Enlazar("entregado", Redondear(f, cifras.EfectivoEntregado));
  h.Enlazar("final", Redondear(f, cifras.EfectivoFinal));
  h.Enlazar("turno", ventana.IdTurno);
  h.Enlazar("empresa", caja.IdEmpresa);
  h.Enlazar("idcaja", caja.IdCaja);
  h.Enlazar("depositos", cifras.Depositos);
  h.Enlazar("retiros", cifras.Retiros);
  h.Enlazar("faltante", cifras.Faltante());
  h.Enlazar("cambio", cifras.Cambio);
  h.Ejecutar();
  const int idCorte = int(conexion.UltimoIdInsertado());

  // Payment copies of the listed sales: their payment lines, then the payments.
  conexion.Ejecutar(
      "INSERT INTO IdsDetalleCortePagoCompras (Detalle, Importe, IdPago, ReciboTarjeta, IdMetodoPago) "
      "SELECT dp.Detalle, dp.Importe, dp.IdPago, dp.ReciboTarjeta, dp.IdMetodoPago FROM temp.VentasCorte v "
      "CROSS JOIN IdsPagosCompras g ON g.NumeroOrdenPedido = v.NumeroOrden CROSS JOIN "
      "IdsDetallePagosCompras dp ON dp.IdPago = g.IdPago ORDER BY g.IdPago, dp.IdDetallePagoCompra");
  bd::Sentencia copiaPagos = conexion.Preparar(
      "INSERT INTO IdsCortePagosCompras (TotalPago, IdPedido, FechaCorte, Enviado, NumeroOrdenPedido, "
      "IdEncabezadoCorte) SELECT g.TotalPago, g.IdPedido, :fechaco, 0, g.NumeroOrdenPedido, :idcorte "
      "FROM temp.VentasCorte v CROSS JOIN IdsPagosCompras g ON g.NumeroOrdenPedido = v.NumeroOrden "
      "ORDER BY g.IdPago");
  copiaPagos.Enlazar("fechaco", ahora.toString(QStringLiteral("dd/MM/yyyy")));
  copiaPagos.Enlazar("idcorte", idCorte);
  copiaPagos.Ejecutar();
  // The list with each sale's status at the snapshot, then their flags.
  bd::Sentencia lista = conexion.Preparar(
      "INSERT INTO IdsDetallesCorteCaja (IdEncabezadoCorte, IdPedido, IdEstatusPedido) "
      "SELECT :PIdEncabezadoCorte, Id, IdEstatus FROM temp.VentasCorte ORDER BY Id");
  lista.Enlazar("PIdEncabezadoCorte", idCorte);
  lista.Ejecutar();
  conexion.Ejecutar(
      "UPDATE IdsPedidos SET CorteCajaRealizado = 1 WHERE ID IN (SELECT Id FROM temp.VentasCorte)");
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
  transaccion.Confirmar();
  return idCorte;
}

}  // namespace

int GuardarCorte(bd::Conexion& conexion, const CajaCorte& caja, const VentanaCorte& ventana,
                 const CifrasCorte& cifras, const QString& nombreCaja, const QString& nombreAlmacen,
                 const QDateTime& ahora) {
  LlenarVentasCorte(conexion, ventana.Ventas);
  return Guardar(conexion, caja, ventana, cifras, nombreCaja, nombreAlmacen, ahora);
}

ResultadoCorte AceptarCorte(bd::Conexion& conexion, const CajaCorte& caja, const QString& efectivoEntregado,
                            const QDateTime& ahora) {
  ResultadoCorte r;
  double entregado = 0;
  if (!efectivoEntregado.trimmed().isEmpty()) {
    bool ok = false;
    entregado = efectivoEntregado.trimmed().toDouble(&ok);
    if (!ok || entregado < 0) {
      r.Mensaje = QStringLiteral("Capture un valor válido");
      return r;
    }
  }
  EscribirLogOperaciones(QStringLiteral("Se confirmó corte caja: ") + ahora.toString(kFormatoDMA));
  VentanaCorte ventana;
  CifrasCorte cifras;
  DatosVentas leidas;
  QList<SkimCorte> skims;
  // The write lock is taken before the snapshot, so no other connection
  // changes the set between what is counted, printed and stored.
  std::optional<PaginasDelCorte> paginas;
  std::optional<bd::Transaccion> transaccion;
  try {
    paginas.emplace(conexion);
    transaccion.emplace(conexion);
    ventana = TomarVentanaCorte(conexion, caja, ahora);
    leidas = LeerDatosVentas(conexion);
    skims = SkimsTurno(conexion, ventana.IdTurno);
    cifras = Cifras(caja, ventana, leidas, skims, entregado);
  } catch (const std::exception& e) {
    r.Mensaje = QStringLiteral(" Error al confirmar el corte de caja : ") + QString::fromUtf8(e.what());
    EscribirLogExcepciones(r.Mensaje);
    return r;
  }
  if (ventana.Ventas.isEmpty() && cifras.CantidadSkims == 0) {
    r.Resultado = ResultadoCorte::Estado::SinRegistros;
    r.Mensaje =
        QStringLiteral("No se encontraron registros de ventas o movimientos de efectivo para aplicar corte");
    return r;
  }
  DatosTicketCorte datos;
  datos.FechaCorte = ahora;
  datos.Cifras = cifras;
  datos.Ventas = ventana.Ventas;
  datos.IdTurno = ventana.IdTurno;
  QStringList ticket;
  try {
    LeerNombresCaja(conexion, caja.IdCaja, datos.Caja, datos.Almacen);
    ticket = Ticket(conexion, caja, datos, leidas, skims, ahora.date());
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral(" Error al generar de corte caja : ") +
                           QString::fromUtf8(e.what()));
    r.Mensaje = QStringLiteral("Ocurrio un error al generar de corte caja");
    return r;
  }
  try {
    r.IdCorte = Guardar(conexion, caja, ventana, cifras, datos.Caja, datos.Almacen, ahora);
    transaccion->Confirmar();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral(" Error al guardar el corte de caja : ") +
                           QString::fromUtf8(e.what()));
    r.Mensaje = QStringLiteral("Ocurrio un error al guardar el corte de caja");
    return r;
  }
  r.Resultado = ResultadoCorte::Estado::Realizado;
  r.Mensaje = QStringLiteral("Corte realizado correctamente!");
  r.Ticket = ticket;
  return r;
}

namespace {

// The ticket of the sales already in temp.VentasCorte, read as leidas.
QStringList Ticket(bd::Conexion& conexion, const CajaCorte& caja, const DatosTicketCorte& datos,
                   const DatosVentas& leidas, const QList<SkimCorte>& skims, const QDate& hoy) {
  const FormatosCorte f(caja.Formatos);
  QStringList t;
  const CifrasCorte& c = datos.Cifras;
  if (datos.Reimpresion) {
    AgregarLinea(t, QStringLiteral("*** REIMPRESIÓN ***"), 23, 2);
    t << QString() << QString();
  }
  AgregarLinea(t, QStringLiteral("== CORTE CAJA =="), 24, 2);
  t << QString();
  const QString fechaHoy = hoy.toString(QStringLiteral("dd/MM/yyyy"));
  if (datos.Reimpresion)
    t << QStringLiteral("Fecha Reimp.: ") + RellenaCadena(fechaHoy, 28, 1);
  else
    t << QStringLiteral("Fecha: ") + RellenaCadena(fechaHoy, 33, 1);
  t << QStringLiteral("Fecha Corte: ") + RellenaCadena(datos.FechaCorte.toString(kFormatoDMA), 27, 1);
  t << QStringLiteral("Usuario: ") + RellenaCadena(caja.Usuario, 31, 1);
  t << QStringLiteral("Caja: ") + RellenaCadena(datos.Caja, 34, 1);
  t << QStringLiteral("Almacén: ") + RellenaCadena(datos.Almacen, 31, 1);
  const auto cifra = [&](const char* etiqueta, const QString& valor, int ancho) {
    t << QString::fromUtf8(etiqueta) + RellenaCadena(valor, ancho, 1);
  };
  cifra("Total Ventas: ", Moneda(f, c.ImporteVentas), 26);
  cifra("Importe Crédito Pendiente: ", Moneda(f, c.CreditoPendiente), 13);
  cifra("Número de Ventas: ", FormatearNumero(c.NumeroVentas, caja.Formatos.FormatoNumero), 22);
  cifra("Importe Cancelado: ", Moneda(f, c.ImporteCancelado), 21);
  cifra("Ventas Canceladas: ", FormatearNumero(c.VentasCanceladas, caja.Formatos.FormatoNumero), 21);
  cifra("Depósitos: ", Moneda(f, c.Depositos), 29);
  cifra("Retiros: ", Moneda(f, c.Retiros), 31);
  cifra("Total a Entregar: ", Moneda(f, c.EfectivoFinal), 22);
  cifra("Efectivo Entregado: ", Moneda(f, c.EfectivoEntregado), 20);
  cifra("Faltante: ", Moneda(f, c.Faltante() > 0 ? c.Faltante() : 0), 30);

  const std::vector<PagoVenta> pagos = MovimientosPago(leidas, datos.Ventas);
  QHash<QString, QString> descripciones;
  const auto descripcion = [&](const QString& clave) {
    auto it = descripciones.find(clave);
    if (it == descripciones.end())
      it = descripciones.insert(clave, ObtenerDescripcionPorClaveMoneda(conexion, clave, caja.IdEmpresa));
    return *it;
  };

  // Cash to hand over per currency: what came in that currency; the change,
  // given in base currency, comes off the base-currency line. Summed per
  // currency key first: its description follows from it.
  std::map<QString, double> porClave;
  for (const PagoVenta& p : pagos) {
    const Movimiento& m = *p.Pago;
    if (m.TipoPago != kEfectivo) continue;
    porClave[m.ClaveMoneda] += m.Importe;
    if (m.Cambio != 0) porClave[caja.ClaveMonedaBase] -= m.Cambio;
  }
  for (const SkimCorte& k : skims) {
    if (k.IdTipoSkim == 1) porClave[k.ClaveMoneda] -= k.Importe;
    if (k.IdTipoSkim == 2) porClave[k.ClaveMoneda] += k.Importe;
  }
  std::map<std::tuple<QString, QString>, double> porMoneda;
  for (const auto& [clave, importe] : porClave) porMoneda[{descripcion(clave), clave}] = importe;
  if (!porMoneda.empty()) {
    t << QString();
    Guiones(t);
    t << QString();
    AgregarLinea(t, QStringLiteral("== TOTAL A ENTREGAR =="), 24, 2);
    t << QString();
    for (const auto& [clave, importe] : porMoneda) {
      const auto& [desc, moneda] = clave;
      AgregarLinea(t,
                   RellenaCadena(desc, 20, 1) + QLatin1Char(' ') +
                       RellenaCadena(MonedaCompacta(f, importe) + moneda, 18, 3),
                   40, 1);
      if (moneda == caja.ClaveMonedaBase)
        AgregarLinea(t, RellenaCadena(QStringLiteral("(Moneda Base)"), 19, 1), 40, 1);
    }
    t << QString();
  }
  t << QString();
  Guiones(t);
  t << QString();

  // Deposits and withdrawals by concept, currency and rate; the rate line
  // is widened so that a rate such as 17.50 shows whole.
  std::map<std::tuple<QString, QString, double>, double> depositos, retiros;
  for (const SkimCorte& k : skims) {
    const std::tuple<QString, QString, double> clave{k.Concepto, k.ClaveMoneda, Redondear(f, k.Tipo)};
    if (k.IdTipoSkim == 1) retiros[clave] += k.Importe;
    if (k.IdTipoSkim == 2) depositos[clave] += k.Importe;
  }
  const auto bloqueSkims = [&](const char* titulo, const auto& mapa) {
    if (mapa.empty()) return;
    t << QString();
    AgregarLinea(t, QString::fromUtf8(titulo), 24, 2);
    t << QString();
    for (const auto& [clave, importe] : mapa) {
      const auto& [concepto, moneda, tasa] = clave;
      AgregarLinea(t,
                   RellenaCadena(concepto, 19, 1) + QLatin1Char(' ') +
                       RellenaCadena(MonedaCompacta(f, importe * tasa), 19, 3),
                   40, 1);
      AgregarLinea(t,
                   RellenaCadena(QStringLiteral("Valor Tipo Cambio: ") + NumeroSinMiles(f, tasa), 24, 1) +
                       RellenaCadena(QLatin1Char('(') + MonedaCompacta(f, importe) + QLatin1Char(' ') +
                                         moneda + QLatin1Char(')'),
                                     16, 3),
                   40, 1);
      t << QString();
    }
  };
  bloqueSkims("== DEPOSITOS ==", depositos);
  bloqueSkims("== RETIROS ==", retiros);

  Guiones(t);
  t << QString();
  AgregarLinea(t, QStringLiteral("== FORMA DE PAGO =="), 24, 2);
  t << QString();

  const AVendedor vendedores = ObtenerVendedoresPorIdEmpresa(conexion, caja.IdEmpresa);

  // Per seller and form of payment: amount less change, and the change.
  std::map<int, std::map<QString, std::pair<double, double>>> porVendedor;
  for (const PagoVenta& p : pagos) {
    const Movimiento& m = *p.Pago;
    auto& par = porVendedor[p.IdVendedor][m.TipoPago];
    par.first += m.Importe * m.Tipo - m.Cambio;
    par.second += m.Cambio;
  }
  for (const auto& vendedor : vendedores) {
    const auto it = porVendedor.find(vendedor.IdVendedorWeb);
    if (it == porVendedor.end()) continue;
    AgregarLinea(t, QStringLiteral("Vendedor: ") + vendedor.NombreUsuario, 40, 1);
    for (const auto& [tipoPago, par] : it->second) {
      AgregarLinea(t,
                   RellenaCadena(tipoPago, 20, 1) + QLatin1Char(' ') +
                       RellenaCadena(MonedaCompacta(f, par.first), 18, 3),
                   40, 1);
      AgregarLinea(t, QStringLiteral("Cambio (solo informativo): ") + MonedaCompacta(f, par.second), 40, 1);
      t << QString();
    }
  }

  // Cash sales per currency and rate, in base currency and in their own;
  // a rate's text is made once.
  QHash<double, QString> textosTasa;
  const auto textoTasa = [&](double tasa) {
    auto it = textosTasa.find(tasa);
    if (it == textosTasa.end()) it = textosTasa.insert(tasa, QString::number(tasa));
    return *it;
  };
  using ClaveEfectivo = std::tuple<QString, QString, QString>;
  using EfectivoPorMoneda = std::map<ClaveEfectivo, std::pair<double, double>>;
  EfectivoPorMoneda todos;
  std::map<int, EfectivoPorMoneda> efectivoPorVendedor;
  for (const PagoVenta& p : pagos) {
    const Movimiento& m = *p.Pago;
    if (m.TipoPago != kEfectivo) continue;
    const ClaveEfectivo clave{descripcion(m.ClaveMoneda), m.ClaveMoneda, textoTasa(m.Tipo)};
    for (auto* par : {&todos[clave], &efectivoPorVendedor[p.IdVendedor][clave]}) {
      par->first += m.Tipo * m.Importe - m.Cambio;
      par->second += m.Importe - m.Cambio / m.Tipo;
    }
  }
  const auto lineasEfectivo = [&](const std::map<ClaveEfectivo, std::pair<double, double>>& mapa) {
    for (const auto& [clave, par] : mapa) {
      const auto& [desc, moneda, tasaTexto] = clave;
      const double tasa = tasaTexto.toDouble();
      const QString tasaImpresa = tasa == 1 ? tasaTexto : f.Numero.Formatear(tasa);
      AgregarLinea(
          t,
          RellenaCadena(desc, 20, 1) + QLatin1Char(' ') + RellenaCadena(MonedaCompacta(f, par.first), 18, 3),
          40, 1);
      if (moneda == caja.ClaveMonedaBase)
        AgregarLinea(t, RellenaCadena(QStringLiteral("(Moneda Base)"), 19, 1), 40, 1);
      AgregarLinea(t, QLatin1Char('(') + MonedaCompacta(f, par.second) + moneda + QLatin1Char(')'), 40, 2);
      AgregarLinea(t, QStringLiteral("Valor Tipo de Cambio: ") + tasaImpresa, 40, 1);
      t << QString();
    }
  };
  if (!todos.empty()) {
    t << QString();
    AgregarLinea(t, QStringLiteral("== TOTAL VENTAS EN EFECTIVO =="), 40, 2);
    t << QString();
    lineasEfectivo(todos);
  }
  t << QString();
  AgregarLinea(t, QStringLiteral("== TOTAL VENTAS EN EFECTIVO =="), 40, 2);
  AgregarLinea(t, QStringLiteral("== POR VENDEDOR =="), 40, 2);
  t << QString();
  for (const auto& vendedor : vendedores) {
    const auto it = efectivoPorVendedor.find(vendedor.IdVendedorWeb);
    if (it == efectivoPorVendedor.end()) continue;
    AgregarLinea(t, QStringLiteral("Vendedor: ") + vendedor.NombreUsuario, 40, 1);
    lineasEfectivo(it->second);
  }

  t << QString();
  AgregarLinea(t, QStringLiteral("==IMPORTE TOTAL CAMBIO=="), 24, 2);
  AgregarLinea(t,
               RellenaCadena(QStringLiteral("Cambio Total "), 18, 1) + QLatin1Char(' ') +
                   RellenaCadena(MonedaCompacta(f, c.Cambio), 20, 3),
               40, 1);
  t << QString();
  Guiones(t);

  t << QString();
  AgregarLinea(t, QStringLiteral("== VENTAS =="), 40, 2);
  t << QString();
  for (const VentaCorte& v : datos.Ventas) {
    if (v.IdEstatus != 2) continue;
    double total = 0;
    for (double linea : leidas.Totales(v.Id)) total += linea;
    AgregarLinea(t,
                 RellenaCadena(v.NumeroOrden, 20, 1) + QLatin1Char(' ') +
                     RellenaCadena(MonedaCompacta(f, total), 18, 3),
                 40, 1);
  }
  if (caja.IncluirDetalleVentas) {
    // Sold lines of the paid or the cancelled sales; their total.
    struct Vendida {
      QString Codigo, Descripcion, Cantidad;
      double Total = 0;
    };
    QHash<int, QList<Vendida>> porVenta;
    bd::Sentencia lineas = conexion.Preparar(
        "SELECT d.IDPEd, a.Codigo, a.Descripcion, d.Cantidad, d.Total FROM temp.VentasCorte v "
        "CROSS JOIN IdsPedidosDetalle d ON d.IDPEd = v.Id JOIN IdsArticulos a ON a.CIDProducto = "
        "d.IDPRoducto ORDER BY v.Id, d.ID");
    while (lineas.Siguiente())
      porVenta[int(lineas.Entero64En(0))].append(
          {lineas.TextoEn(1), lineas.TextoEn(2), lineas.TextoEn(3), lineas.RealEn(4)});
    const auto vendidas = [&](int estatus) {
      double total = 0;
      for (const VentaCorte& v : datos.Ventas) {
        if (v.IdEstatus != estatus) continue;
        for (const Vendida& l : porVenta.value(v.Id)) {
          const double importe = Redondear(f, l.Total) * Redondear(f, v.ValorTipoCambio);
          AgregarLinea(t,
                       RellenaCadena(l.Codigo, 18, 1) + QLatin1Char(' ') + RellenaCadena(l.Cantidad, 8, 3) +
                           QLatin1Char(' ') + RellenaCadena(MonedaCompacta(f, importe), 12, 3),
                       40, 1);
          AgregarLinea(t, l.Descripcion, 40, 1);
          total += importe;
        }
      }
      return total;
    };
    Guiones(t);
    AgregarLinea(t, QStringLiteral("== DETALLE VENTAS =="), 20, 2);
    t << QString();
    AgregarLinea(t,
                 RellenaCadena(QStringLiteral("ARTÍCULO"), 18, 1) + QLatin1Char(' ') +
                     RellenaCadena(QStringLiteral("CANTIDAD"), 8, 3) + QLatin1Char(' ') +
                     RellenaCadena(QStringLiteral("PRECIO"), 12, 3),
                 40, 1);
    AgregarLinea(t, QStringLiteral("DESCRIPCIÓN"), 40, 1);
    t << QString();
    const double totalVendido = vendidas(2);
    t << QString();
    AgregarLinea(t, QStringLiteral("Total Ventas: ") + RellenaCadena(Moneda(f, totalVendido), 26, 3), 40, 1);
    t << QString() << QString();
    Guiones(t);
    t << QString();
    AgregarLinea(t, QStringLiteral("== VENTAS CANCELADAS =="), 29, 2);
    t << QString();
    const double totalCancelado = vendidas(3);
    t << QString();
    AgregarLinea(t, QStringLiteral("Importe Cancelado: ") + RellenaCadena(Moneda(f, totalCancelado), 21, 3),
                 40, 1);
  }
  t << QString();
  for (int i = 0; i < 5; ++i) t << QStringLiteral(".");
  return t;
}

}  // namespace

QStringList ComponerTicketCorte(bd::Conexion& conexion, const CajaCorte& caja, const DatosTicketCorte& datos,
                                const QDate& hoy) {
  LlenarVentasCorte(conexion, datos.Ventas);
  return Ticket(conexion, caja, datos, LeerDatosVentas(conexion), SkimsTurno(conexion, datos.IdTurno), hoy);
}

DatosTicketCorte LeerCorteParaReimpresion(bd::Conexion& conexion, const CajaCorte& caja, int idCorte) {
  bd::Sentencia h = conexion.Preparar("SELECT * FROM IdsCortesEncabezado WHERE ID = :PIdCorte");
  h.Enlazar("PIdCorte", idCorte);
  if (!h.Siguiente()) throw std::runtime_error("no existe el corte de caja");
  const FormatosCorte f(caja.Formatos);
  DatosTicketCorte d;
  d.Reimpresion = true;
  d.FechaCorte = StrToDateTimeSqlLite(h.Texto("FechaHoraAplicaCorte"));
  d.Caja = h.Texto("Caja");
  d.Almacen = h.Texto("Almacen");
  CifrasCorte& c = d.Cifras;
  c.ImporteVentas = Redondear(f, h.Real("PagosSinCancelar"));
  c.CreditoPendiente = Redondear(f, h.Real("PagoPendienteCredito"));
  c.NumeroVentas = h.Entero("TotalVentas");
  c.ImporteCancelado = Redondear(f, h.Real("PagosCancelados"));
  c.VentasCanceladas = h.Entero("TotalVentasCanceladas");
  c.Cambio = Redondear(f, h.Real("Cambio"));
  c.Depositos = Redondear(f, h.Real("Depositos"));
  c.Retiros = Redondear(f, h.Real("Retiros"));
  c.EfectivoFinal = Redondear(f, h.Real("EfectivoFinal"));
  c.EfectivoEntregado = Redondear(f, h.Real("EfectivoEntregado"));

  // The shift this cut closed; a row still open is no shift of this cut.
  bd::Sentencia turno = conexion.Preparar(
      "SELECT IdTurno FROM IdsTurnos WHERE IdCorteCaja = :PIdCorteCaja AND FechaCierre IS NOT NULL "
      "ORDER BY IdTurno LIMIT 1");
  turno.Enlazar("PIdCorteCaja", idCorte);
  d.IdTurno = turno.Siguiente() ? turno.Entero("IdTurno") : 0;

  bd::Sentencia v = conexion.Preparar(
      "SELECT p.ID, p.NumeroOrden, d.IdEstatusPedido, p.IdVendedor, p.ValorTipoCambio FROM "
      "IdsDetallesCorteCaja d "
      "JOIN IdsPedidos p ON p.ID = d.IdPedido WHERE d.IdEncabezadoCorte = :PIdCorte ORDER BY p.ID");
  v.Enlazar("PIdCorte", idCorte);
  while (v.Siguiente()) {
    VentaCorte venta;
    venta.Id = v.Entero("ID");
    venta.NumeroOrden = v.Texto("NumeroOrden");
    venta.IdEstatus = v.Entero("IdEstatusPedido");
    venta.IdVendedor = v.Entero("IdVendedor");
    venta.ValorTipoCambio = Tasa(v.Real("ValorTipoCambio"));
    d.Ventas.append(venta);
  }
  return d;
}

QList<CorteGuardado> ConsultarCortesCaja(bd::Conexion& conexion, int idCaja, const QDate& desde,
                                         const QDate& hasta) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT ID, FechaCorteRealizadoFormato, RealizaCorte, Almacen, Caja, MontoTotalCorte, PagosCancelados "
      "FROM IdsCortesEncabezado WHERE FechaCorteRealizado BETWEEN :PDesde AND :PHasta And IdCaja = :PCaja "
      "ORDER BY FechaCorteRealizado DESC");
  s.Enlazar("PDesde", desde.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
  s.Enlazar("PHasta", hasta.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
  s.Enlazar("PCaja", idCaja);
  QList<CorteGuardado> lista;
  while (s.Siguiente()) {
    CorteGuardado c;
    c.Id = s.Entero("ID");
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

PantallaCorte CargarPantallaCorte(bd::Conexion& conexion, const CajaCorte& caja, const QDateTime& hasta,
                                  bool soloPagadas) {
  const FormatosCorte f(caja.Formatos);
  PantallaCorte p;
  const QString tope = hasta.toString(kFormatoAMD);
  const auto enlazarCaja = [&](bd::Sentencia& s) {
    s.Enlazar("PIdCaja", caja.IdCaja);
    s.Enlazar("PIdAlmacen", caja.IdAlmacen);
    s.Enlazar("PHasta", tope);
  };

  // Paid sales: count, paid less change, credit less its cancellations.
  bd::Sentencia pagadas = conexion.Preparar(
      "SELECT NumeroOrden FROM IdsPedidos WHERE IdCaja = :PIdCaja AND IdAlmacen = :PIdAlmacen "
      "AND CorteCajaRealizado = 0 AND IdEstatus = 2 AND Fecha <= :PHasta ORDER BY ID");
  enlazarCaja(pagadas);
  bd::Sentencia suma = conexion.Preparar(
      "SELECT SUM(ImporteMovimiento), SUM(CambioVenta) FROM idsMovtosVentas WHERE NumeroOrdenPedido = :PNum "
      "AND Referencia = :PRef AND (:PTipo = '' OR TipoMovimiento = :PTipo) AND (:PCredito = 0 OR "
      "TipoPagoCreCon = 1)");
  const auto sumar = [&](const QString& orden, const char* referencia, const char* tipo, int credito,
                         double* cambio) {
    suma.Reiniciar();
    suma.Enlazar("PNum", orden);
    suma.Enlazar("PRef", QString::fromUtf8(referencia));
    suma.Enlazar("PTipo", QString::fromUtf8(tipo));
    suma.Enlazar("PCredito", credito);
    if (!suma.Siguiente() || suma.EsNuloEn(0)) return false;
    if (cambio) *cambio += suma.RealEn(1);
    return true;
  };
  double pagado = 0, credito = 0, canceladoCredito = 0;
  while (pagadas.Siguiente()) {
    const QString orden = pagadas.Texto("NumeroOrden");
    ++p.CantidadVentas;
    double cambio = 0;
    if (sumar(orden, "PAGO", "", 0, &cambio)) {
      pagado += suma.RealEn(0);
      p.TotalCambio += cambio;
    }
    if (sumar(orden, "Monto Total Pedido Nuevo", "", 1, nullptr)) credito += suma.RealEn(0);
    if (sumar(orden, "CANCELACION", "A", 0, nullptr)) canceladoCredito += suma.RealEn(0);
  }
  p.VentasTotales = pagado - p.TotalCambio;
  p.TotalVentasCredito = credito - canceladoCredito;

  // Shift skims: labels by type, rows by concept in the skim's currency.
  const int idTurno = ObtenerIdTurnoAbierto(conexion, caja.IdCaja);
  std::map<std::tuple<QString, int>, double> porConcepto;
  for (const SkimCorte& k : SkimsTurno(conexion, idTurno)) {
    (k.IdTipoSkim == 1 ? p.TotalRetiros : p.TotalDepositos) += Redondear(f, k.Importe);
    porConcepto[{k.Concepto, k.IdConcepto}] += k.Importe;
  }
  for (const auto& [clave, importe] : porConcepto)
    p.Filas.append({std::get<0>(clave), MonedaCompacta(f, importe), std::nullopt});

  // Payment types: payments less the cancellations of the same type.
  const auto porTipoPago = [&](bool filtro) {
    bd::Sentencia s = conexion.Preparar(
        "SELECT m.TipoPago, SUM(m.ImporteMovimiento) FROM idsMovtosVentas m JOIN IdsPedidos p "
        "ON p.NumeroOrden = m.NumeroOrdenPedido WHERE m.TipoMovimiento = 'A' AND m.Referencia = :PRef "
        "AND p.CorteCajaRealizado = 0 AND p.IdCaja = :PIdCaja AND p.IdAlmacen = :PIdAlmacen "
        "AND p.Fecha <= :PHasta AND (:PFiltro = 0 OR p.IdEstatus = 2) GROUP BY m.TipoPago ORDER BY "
        "m.TipoPago");
    std::map<QString, double> pagos, cancelaciones;
    for (const char* ref : {"PAGO", "CANCELACION"}) {
      s.Reiniciar();
      enlazarCaja(s);
      s.Enlazar("PRef", QString::fromUtf8(ref));
      s.Enlazar("PFiltro", (filtro && QByteArray(ref) == "PAGO") ? 1 : 0);
      auto& destino = QByteArray(ref) == "PAGO" ? pagos : cancelaciones;
      while (s.Siguiente()) destino[s.TextoEn(0)] = s.RealEn(1);
    }
    std::map<QString, double> netos;
    for (const auto& [tipo, importe] : pagos) netos[tipo] = importe - cancelaciones[tipo];
    return netos;
  };
  for (const auto& [tipo, neto] : porTipoPago(false)) p.ImportePagado += neto;

  bd::Sentencia contabiliza = conexion.Preparar(
      "SELECT ContabilizaDocumento FROM IdsFormasPago WHERE Descripcion = :PDescripcion LIMIT 1");
  bd::Sentencia bauchers = conexion.Preparar(
      "SELECT COUNT(*) FROM idsMovtosVentas m JOIN IdsPedidos p ON p.ID = m.IdVenta WHERE m.TipoPago = "
      ":PTipoPago "
      "AND m.TipoMovimiento = 'A' AND m.Referencia = 'PAGO' AND p.CorteCajaRealizado = 0 "
      "AND p.IdAlmacen = :PIdAlmacen AND (:PFiltro = 0 OR p.IdEstatus = 2)");
  for (const auto& [tipo, neto] : porTipoPago(soloPagadas)) {
    FilaCorte fila{tipo, MonedaCompacta(f, neto), std::nullopt};
    contabiliza.Reiniciar();
    contabiliza.Enlazar("PDescripcion", tipo);
    if (contabiliza.Siguiente() && contabiliza.TextoEn(0) == QStringLiteral("-1")) {
      bauchers.Reiniciar();
      bauchers.Enlazar("PTipoPago", tipo);
      bauchers.Enlazar("PIdAlmacen", caja.IdAlmacen);
      bauchers.Enlazar("PFiltro", soloPagadas ? 1 : 0);
      if (bauchers.Siguiente()) fila.CantidadBauchers = int(bauchers.Entero64En(0));
    }
    p.Filas.append(fila);
  }
  return p;
}

PantallaCorte ConsultarCortesPendientes(bd::Conexion& conexion, const CajaCorte& caja,
                                        const QDateTime& ahora) {
  return CargarPantallaCorte(conexion, caja, ahora, true);
}

}  // namespace zarvo
