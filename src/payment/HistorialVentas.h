#pragma once

// The stored sales listed by the sales history and by the sale screen's
// lookup: one read of the orders of a range with their line sums, status
// and customer, each row typed; the screens format the cells.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/store/BaseDatos.h"

namespace zarvo {

struct FiltroVentas {
  QDate Inicial, Final;  // both days whole: up to the next day's 00:00:00 included
  int IdCaja = 0;
  std::optional<int> IdAlmacen;
  std::optional<int> IdEmpresa;
  std::optional<int> IdCliente;
};

struct VentaListada {
  int Id = 0;
  QString Numero;       // the back office's number, empty until known
  QDate Fecha;          // day of completion, else of the order
  double Cantidad = 0;  // lines not removed
  double Importe = 0;   // ImporteTotal, else the lines' Total
  bool ConImporteTotal = false;
  QString Serie, FolioVenta, Estatus, NumeroOrden, CorteCajaRealizado, ClaveMoneda, RazonSocial;
  int IdCliente = 0;
  bool Enviado = false, Pendiente = false;
};

// The orders of the filter in ID order. Throws on a store error or a date
// that cannot be read.
std::vector<VentaListada> ConsultarVentas(bd::Conexion& conexion, const FiltroVentas& filtro);

// The history's customer filter: one entry per customer with sales of the
// company, shown as NumeroCliente + "/" + RazonSocial, in the order read. The
// id goes with the entry, so a number holding "/" still names its customer.
struct ClienteConVentas {
  int IdCliente = 0;
  QString Texto;
};
std::vector<ClienteConVentas> ClientesConVentas(bd::Conexion& conexion, int idEmpresa);

// The cells of a row as the screens show them. The history: "IdWeb",
// "Fecha", "Cantidad", "Importe", "Venta", "Estatus", then the hidden ID,
// NumeroOrden and cash-cut text (the check columns are read from the row).
// The sale screen's lookup: "Fecha", "Cantidad", "Importe", "Saldo" (the
// balance given), "Serie/Folio", "Cliente", "Estatus", then ID and NumeroOrden.
QStringList CeldasHistorial(const VentaListada& v, const QString& formatoNumero,
                            const QString& formatoMoneda);
QStringList CeldasConsulta(const VentaListada& v, double saldo, const QString& formatoNumero,
                           const QString& formatoMoneda);

// What a listed sale still owes: an open sale its whole amount, or, once a
// payment was stored on it (a quick sale paid in part), the balance its
// header keeps; any other the balance of its credit (none for a sale paid in
// cash, 0 when the credit's movements cannot be read). Throws on a store
// error reading an open sale.
double SaldoVentaListada(bd::Conexion& conexion, const VentaListada& v, const QString& formatoNumero);

}  // namespace zarvo
