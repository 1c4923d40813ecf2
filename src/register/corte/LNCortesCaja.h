#pragma once
// The cash cut of a sales register: the figures of what the register took
// since its previous cut, storing the cut, its ticket and the reads of the
// reprint. No widgets: the screens call these and print the lines returned.
//
// One snapshot drives a cut: TomarVentanaCorte fixes the window and the set
// of sales once, and the figures, the ticket and the stored rows all come
// from that set, so what prints is what is stored.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/formats/Mascaras.h"

namespace zarvo {
namespace bd {
class Conexion;
}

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

// A sale a cut includes: paid (2) or cancelled (3).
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
  double EfectivoFinal = 0;  // cash to deliver
  double EfectivoEntregado = 0;
  double Faltante() const { return EfectivoFinal - EfectivoEntregado; }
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
  QList<FilaCorte> Filas;  // skim concepts first, then payment types
};

// Everything a cut ticket prints; the same for a new cut and its reprint.
struct DatosTicketCorte {
  bool Reimpresion = false;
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

// The moment of the register's newest cut (its FechaHoraAplicaCorte), or
// 1 January 1900 when it has none. A store error throws.
QDateTime ObtenerFechaUltimoCorte(bd::Conexion& conexion, int idCaja);

// The register's open shift (FechaCierre NULL), 0 when there is none. A
// store error throws: it never reads as "no shift".
int ObtenerIdTurnoAbierto(bd::Conexion& conexion, int idCaja);

// Whether a cut may start: true unless the company's setting
// "GenerarCorteCajaSiHayVentasAbiertas" is false (no row: true) and the
// register has an uncut open sale dated up to ahora. An unreadable setting
// throws.
bool ValidarVentasAbiertasCorte(bd::Conexion& conexion, const CajaCorte& caja, const QDateTime& ahora);

// The number of withdrawals and deposits of a shift.
int ContarSkimsTurno(bd::Conexion& conexion, int idTurno);

// Fixes a cut's set: the uncut paid and cancelled sales of the register and
// warehouse dated up to hasta (a sale held across a cut and paid later is
// included), the window starting at the previous cut, and the open shift.
VentanaCorte TomarVentanaCorte(bd::Conexion& conexion, const CajaCorte& caja, const QDateTime& hasta);

// The figures of the set with the cash typed as delivered.
CifrasCorte CalcularCifrasCorte(bd::Conexion& conexion, const CajaCorte& caja, const VentanaCorte& ventana,
                                double efectivoEntregado);

// Names of the register and its warehouse (empty when the register row is missing).
void LeerNombresCaja(bd::Conexion& conexion, int idCaja, QString& caja, QString& almacen);

// Stores the cut in one transaction (a savepoint inside the caller's):
// header, payment copies of the listed sales, the list, their flags and the
// close of the shift. Returns the header's id; any failure throws and leaves
// the store as it was.
int GuardarCorte(bd::Conexion& conexion, const CajaCorte& caja, const VentanaCorte& ventana,
                 const CifrasCorte& cifras, const QString& nombreCaja, const QString& nombreAlmacen,
                 const QDateTime& ahora);

// Accepts a cut at ahora with the cash typed (empty: 0): snapshot, figures,
// ticket and store, all under one transaction (a savepoint inside the
// caller's). Realizado: the cut committed; print Ticket, then show Mensaje
// ("Corte realizado correctamente!"). SinRegistros: no sale and no skim to
// cut. Error: nothing was stored; show Mensaje and keep the modal open. The
// caller guards against a second press while this runs.
ResultadoCorte AceptarCorte(bd::Conexion& conexion, const CajaCorte& caja, const QString& efectivoEntregado,
                            const QDateTime& ahora);

// The cut ticket as 40-column lines; hoy is the date of the "Fecha" line.
QStringList ComponerTicketCorte(bd::Conexion& conexion, const CajaCorte& caja, const DatosTicketCorte& datos,
                                const QDate& hoy);

// A stored cut as its ticket prints it again: header figures from the
// header row, sales from the cut's list, the shift it closed. Throws when
// there is no such cut.
DatosTicketCorte LeerCorteParaReimpresion(bd::Conexion& conexion, const CajaCorte& caja, int idCorte);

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

// The register's cuts made from desde to hasta + 1 day at midnight (both
// dates included), newest first.
QList<CorteGuardado> ConsultarCortesCaja(bd::Conexion& conexion, int idCaja, const QDate& desde,
                                         const QDate& hasta);

// The cut screen's figures of the uncut sales dated up to hasta; with
// soloPagadas the payment-type rows and their vouchers take paid sales only.
PantallaCorte CargarPantallaCorte(bd::Conexion& conexion, const CajaCorte& caja, const QDateTime& hasta,
                                  bool soloPagadas);

// What is pending since the last cut: the screen at ahora, paid filter on.
PantallaCorte ConsultarCortesPendientes(bd::Conexion& conexion, const CajaCorte& caja,
                                        const QDateTime& ahora);

}  // namespace zarvo
