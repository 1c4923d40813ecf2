#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/formats/Mascaras.h"
#include "core/records/ERespuesta.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The money movements of sales (idsMovtosVentas): one "C" charge per sale,
// an "A"/"PAGO" row per form of payment at each payment, "A"/"CANCELACION"
// rows reversing the payments of a cancelled sale. The readers log a failure
// and give their neutral value; the writers throw, so the caller's
// transaction rolls back.

inline const QString kMovtoCargo = QStringLiteral("C");
inline const QString kMovtoAbono = QStringLiteral("A");
inline const QString kReferenciaCargo = QStringLiteral("Monto Total Pedido Nuevo");
inline const QString kReferenciaPago = QStringLiteral("PAGO");
inline const QString kReferenciaCancelacion = QStringLiteral("CANCELACION");
inline const QString kTipoPagoEfectivo = QStringLiteral("Efectivo");

// Foreign money, by one rule that both payment pages, the tickets, the cut,
// the cash limit and both uploads share: an amount handed over in a
// currency is worth that amount (to the cent) times its rate (as given, to
// kDecimalesTipoCambio), rounded once to the company's decimals. What the
// payments are worth over the balance is change, handed back in the base
// currency; less than the balance leaves the rest owing. A drawer's cash
// counted as a whole is worth each currency's sum at each rate, rounded once
// (CajonEfectivo of the cut).
double ValorEnMonedaBase(double importe, double tipo, const MascaraLeida& numero);
// The smallest amount in the currency's cents whose worth covers the
// balance (base currency): what is proposed to pay in it.
double ImporteQueCubre(double saldoBase, double tipo, const MascaraLeida& numero);

// A cash payment row as every count reads it: the cut's figures, ticket and
// screen, the drawer's limit and both uploads. Foreign cash is worth what
// was handed over at its rate; the change is what was handed back, to the
// cent and never negative. Rows of any age read the same way.
struct EfectivoLeido {
  double Importe = 0;  // handed over, in its currency, to the cent
  double Tipo = 1;     // its rate as stored (RedondearTipoCambio); 1 when none was stored
  double Valor = 0;    // what it is worth in base currency (ValorEnMonedaBase)
  double Cambio = 0;   // handed back, base currency
  // What stays in the drawer, base currency.
  double Neto() const { return Valor - Cambio; }
};
EfectivoLeido LeerEfectivo(double importe, double tipo, double cambio, const MascaraLeida& numero);

// The change of a payment that settles a sale: what it brought over the
// balance, to the cent and never negative.
double CambioEfectivo(double sobra, const MascaraLeida& numero);

// ImporteMovimiento of the sale's charge row; 0 when none or on error.
double ObtenerCargoTotalVenta(bd::Conexion& conexion, int idVenta);
// The sale has a charge row of a credit sale (TipoPagoCreCon 1).
bool ValidarVentaCredito(bd::Conexion& conexion, int idVenta);
// What is still owed on a credit sale, judged where the payment pages judge
// it: in the base currency, to the cent, the charge worth its amount at the
// sale's rate and every payment or reversal its amount at its own stored
// rate (ValorEnMonedaBase). A sale paid as a page asked owes nothing.
struct AbonoCredito {
  double Importe = 0;  // in its own currency
  double Tipo = 1;     // its rate; 0 counts it for nothing
};
struct SaldoCredito {
  double Base = 0;  // base currency, to the cent; 0 when paid
  // The same in the sale's currency, at the sale's rate and not cut to its
  // cents, so that a page owing it back asks Base exactly: 0 exactly when
  // Base is.
  double EnMoneda = 0;
};
SaldoCredito CalcularSaldoCredito(double cargo, double tipoCargo, const QList<AbonoCredito>& abonos,
                                  const MascaraLeida& numero);
// The EnMoneda of the sale's stored rows; 0 when it is not a credit sale or
// on error (logged).
double ObtenerSaldoVentaCredito(bd::Conexion& conexion, int idVenta, const QString& formatoNumero);
// The sale (its local ID) has a payment row. Throws on a store error.
bool TienePagos(bd::Conexion& conexion, int idVenta);
// What was paid on a sale (its local ID) so far, one entry per form of
// payment (kTipoPagoEfectivo or the form's name) and currency in the order
// first paid: the payment rows' amounts, each in its own currency (a foreign
// cash row holds what was handed over in it; an empty key: none stored). The
// change is not netted: only a payment that settles the sale gives any.
// Throws on a store error.
struct ImportePagado {
  QString TipoPago;
  QString ClaveMoneda;
  double Importe = 0;
};
QList<ImportePagado> PagadoPorFormaYMoneda(bd::Conexion& conexion, int idVenta);
// The sale's first payment record (IdsPagosCompras); 0 when none or on error.
int ObtenerIdPagoCompraPorIdVenta(bd::Conexion& conexion, int idVenta);

// The payment record of a sale; returns its IdPago.
int AgregarPagoCompra(bd::Conexion& conexion, double totalPago, int idPedido, const QString& numeroOrden);

struct MovimientoCargo {
  double Importe = 0;  // already cut to the company's decimals
  int IdVenta = 0;
  QString NumeroOrden;
  bool Credito = false;              // TipoPagoCreCon 1, else 2
  bool ContienePagoCredito = false;  // "SI"
  double ValorTipoCambio = 1;
  QString ClaveMoneda;
  QDateTime Fecha;
};
void AgregarCargoVenta(bd::Conexion& conexion, const MovimientoCargo& cargo);

struct MovimientoPago {
  double Importe = 0;
  int IdVenta = 0;
  QString TipoPago;
  QString NumeroOrden;
  QString ReferenciaFormaPago;
  double Cambio = 0;
  bool Efectivo = false;  // cash-shaped: EnviadoWeb 0; others leave it NULL
  int IdAlmacen = 0;
  double ValorTipoCambio = 1;
  QString ClaveMoneda;
  QString MonedaExtranjera;
  QDateTime Fecha;
};
void AgregarMovimientoPago(bd::Conexion& conexion, const MovimientoPago& pago);

// Reverses the payments of an order number: one "CANCELACION" row per
// payment type (without regard to case) and currency, holding the sums of
// that group's amounts and changes, already marked as sent. A group that
// already has its reversal gets none, so a second call adds nothing. Runs
// as one statement; IdRespuesta -1 and the logged message on failure.
TRespuesta InsertarMovimientosCancelados(bd::Conexion& conexion, const QString& numeroOrden,
                                         const QDateTime& ahora);

}  // namespace zarvo
