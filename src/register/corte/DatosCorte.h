#pragma once
// What a cash cut works on: the register, the fixed set of sales, the
// figures, the rows read for the ticket and the screen's rows. Plain data:
// the queries fill it, the figures and the ticket are computed from it.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

#include "core/formats/Mascaras.h"
#include "core/records/EVendedor.h"

namespace zarvo {

// The register in use and what the cut needs of the session.
struct CajaCorte {
  int IdCaja = 0;
  int IdAlmacen = 0;
  int IdEmpresa = 0;
  QString Usuario;                    // login user: "RealizaCorte" and the ticket's "Usuario: "
  QString ClaveMonedaBase;            // the company's base currency key
  Mascaras Formatos;                  // the company's number and money masks
  bool IncluirDetalleVentas = false;  // the user's "detail of sales in the cut"
};

// A sale a cut includes: paid (2) or cancelled (3), listed and flagged; or
// still owing (1), of which the cut counts only the payments taken on it.
struct VentaCorte {
  int Id = 0;
  QString NumeroOrden;
  int IdEstatus = 0;
  int IdVendedor = 0;
  double ValorTipoCambio = 1;
};

// The fixed set of a cut: the window, its sales and the open shift (0: none).
struct VentanaCorte {
  QDateTime Desde;
  QDateTime Hasta;
  QList<VentaCorte> Ventas;
  int IdTurno = 0;
};

// The figures of a cut, as stored in its header and printed on its ticket.
struct CifrasCorte {
  double ImporteVentas = 0;     // lines of the paid sales, base currency
  double ImporteCancelado = 0;  // lines of the cancelled sales
  int NumeroVentas = 0;
  int VentasCanceladas = 0;
  double Cambio = 0;            // change given on cash payments
  double CreditoPendiente = 0;  // unpaid part of credit sales
  double EfectivoVentas = 0;    // cash of the sales, base currency
  double Depositos = 0;
  double Retiros = 0;
  int CantidadSkims = 0;
  double EfectivoFinal = 0;  // cash to deliver: what the drawer holds (CajonEfectivo)
  double EfectivoEntregado = 0;
  double Faltante() const { return EfectivoFinal - EfectivoEntregado; }
  // What the drawer's count differs by from the sales' cash (each payment
  // worth its own rounded figure) with the deposits less the withdrawals:
  // the rounding of foreign amounts, no shortage.
  double RedondeoTipoCambio() const { return EfectivoFinal - (EfectivoVentas + Depositos - Retiros); }
};

// One row of the cut screen's grid.
struct FilaCorte {
  QString Descripcion;
  QString Importe;                      // grid amount format
  std::optional<int> CantidadBauchers;  // only for forms that count documents
};

// What the cut screen shows.
struct PantallaCorte {
  int CantidadVentas = 0;
  double VentasTotales = 0;
  double ImportePagado = 0;
  double TotalCambio = 0;
  double TotalVentasCredito = 0;
  double TotalDepositos = 0;
  double TotalRetiros = 0;
  double RedondeoTipoCambio = 0;  // CifrasCorte::RedondeoTipoCambio of a cut taken now
  QList<FilaCorte> Filas;         // skim concepts first, then payment types
};

// Everything a cut ticket prints; the same for a new cut and its reprint.
struct DatosTicketCorte {
  bool Reimpresion = false;
  int IdCorte = 0;  // the stored cut a reprint shows; 0 for the cut being taken
  QDateTime FechaCorte;
  QString Caja;
  QString Almacen;
  CifrasCorte Cifras;
  QList<VentaCorte> Ventas;
  int IdTurno = 0;
};

// The outcome of accepting a cut.
struct ResultadoCorte {
  enum class Estado { Realizado, SinRegistros, Error };
  Estado Resultado = Estado::Error;
  QString Mensaje;     // the text to show
  int IdCorte = 0;     // the stored header
  QStringList Ticket;  // to print; empty unless Realizado
};

// One stored cut of the reprint list.
struct CorteGuardado {
  int Id = 0;
  QString FechaCorte;  // "dd/MM/yyyy"
  QString RealizaCorte;
  QString Almacen;
  QString Caja;
  double MontoTotalCorte = 0;
  double PagosCancelados = 0;
};

// The company's masks, each read once for a whole cut.
class FormatosCorte {
 public:
  explicit FormatosCorte(const Mascaras& m)
      : mascaraNumero_(m.FormatoNumero),
        numero_(m.FormatoNumero),
        moneda_(m.FormatoMoneda),
        monedaCompacta_(QString(m.FormatoMoneda).remove(QLatin1Char(' '))) {}
  double Redondear(double valor) const { return numero_.Redondear(valor); }
  const MascaraLeida& MascaraNumero() const { return numero_; }
  const QString& MascaraTexto() const { return mascaraNumero_; }
  QString Numero(double valor) const { return numero_.Formatear(valor); }
  // A rate as given ("17.2534"), never cut to the company's decimals.
  QString TipoCambio(double tipo) const { return FormatearTipoCambio(tipo, mascaraNumero_); }
  QString NumeroSinMiles(double valor) const { return Numero(valor).remove(QLatin1Char(',')); }
  QString Moneda(double valor) const { return moneda_.Formatear(valor); }
  // The money mask without its blanks.
  QString MonedaCompacta(double valor) const { return monedaCompacta_.Formatear(valor); }

 private:
  QString mascaraNumero_;
  MascaraLeida numero_;
  MascaraLeida moneda_;
  MascaraLeida monedaCompacta_;
};

// A movement of a sale in the cut.
struct MovimientoCorte {
  enum class Clase { Otro, Pago, Cargo };  // "A", "C"
  int IdVenta = 0;
  Clase TipoMovimiento = Clase::Otro;
  bool CargoPedidoNuevo = false;  // Referencia "Monto Total Pedido Nuevo"
  QString TipoPago;
  double Importe = 0;
  double Cambio = 0;
  double Tipo = 1;  // the rate; 1 when stored as 0 or NULL
  QString ClaveMoneda;
  QString MonedaExtranjera;  // cash: the register form or currency it came in
  int TipoPagoCreCon = 0;
  bool ContienePagoVentaCredito = false;  // "SI"
  int IdCorteCaja = 0;                    // the cut that counted it while its sale owed; 0: none
};

// How a cut counts a payment of one of its sales. Every payment counts once,
// in the cut of the drawer it went into: a sale still owing brings the
// payments no cut has counted (in a reprint, those its cut counted); a paid
// sale those not counted while it owed; a cancelled sale gives back what
// earlier cuts counted, while what it took since nets out with its reversal.
enum class CuentaPago { Nada, Suma, Devuelve };
CuentaPago ContarPago(const VentaCorte& venta, const MovimientoCorte& movimiento, int idCorte);

// What a payment left in base currency, every form read as LeerEfectivo
// reads cash: its amount at its rate, rounded once, less the change.
double NetoPago(const FormatosCorte& f, const MovimientoCorte& movimiento);

// A payment as a cut counts it: taken (Signo 1) or handed back (-1), its
// figures read once (cash by LeerEfectivo), so that the cut's lists, its
// cash to hand over and its upload agree.
struct PagoContado {
  const VentaCorte* Venta = nullptr;
  const MovimientoCorte* Movimiento = nullptr;
  int Signo = 1;
  double ImporteLeido = 0;  // in its own currency
  double CambioLeido = 0;   // base currency
  double Contado = 0;       // NetoPago
  double Importe() const { return Signo * ImporteLeido; }
  double Cambio() const { return Signo * CambioLeido; }
  // What it left in the drawer in base currency.
  double Neto() const { return Signo * Contado; }
};

class VentasCorteLeidas;
// Every payment of the cut's sales that counts, sale after sale in the
// order stored: the one rule the figures, ticket, screen, cash limit and
// upload share.
std::vector<PagoContado> PagosContados(const FormatosCorte& f, const VentasCorteLeidas& leidas,
                                       const QList<VentaCorte>& ventas, int idCorte);

// The line totals and movements of a cut's sales, each sale's rows
// together and in the order stored: a sale's rows are added one after the
// other.
class VentasCorteLeidas {
 public:
  void AgregarLinea(int idVenta, double total);
  void AgregarMovimiento(MovimientoCorte movimiento);
  std::span<const double> Totales(int idVenta) const;
  std::span<const MovimientoCorte> Movimientos(int idVenta) const;

 private:
  struct Tramo {
    int Lineas = 0, FinLineas = 0, Movimientos = 0, FinMovimientos = 0;
  };
  std::vector<double> totales_;
  std::vector<MovimientoCorte> movimientos_;
  QHash<int, Tramo> tramos_;
};

// A withdrawal (1) or deposit (2) of the cut's shift.
struct SkimCorte {
  int IdTipoSkim = 0;
  double Importe = 0;
  double Tipo = 1;
  QString ClaveMoneda;
  QString Concepto;
  int IdConcepto = 0;
};

// A sold line for the ticket's detail of sales.
struct LineaVendidaCorte {
  QString Codigo;
  QString Descripcion;
  QString Cantidad;
  double Total = 0;
};

// What a cut ticket prints besides its header and figures, all read
// before it is composed.
struct ContenidoTicketCorte {
  VentasCorteLeidas Ventas;
  QList<SkimCorte> Skims;
  QHash<QString, QString> DescripcionesMoneda;  // by currency key
  AVendedor Vendedores;                         // the company's, in the table's order
  // Per sale, only with the detail of sales.
  QHash<int, QList<LineaVendidaCorte>> LineasVendidas;
};

}  // namespace zarvo
