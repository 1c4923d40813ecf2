#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "returns/EstadoDevolucion.h"
#include "returns/LNDevoluciones.h"

namespace zarvo {

class PuertoDevoluciones;

// The returns window in days: the Valor of the first policy when element 0
// reports success and a policy follows; nullopt for any other answer.
// Throws the port's error, or ErrorDevolucion when Valor is not a whole
// number. Runs on a worker.
std::optional<int> ObtenerDiasPoliticaDevolucion(PuertoDevoluciones& puerto);

// True when the whole days between midnight of fecha ("DD/MM/YYYY", a time
// after it is ignored) and ahora do not exceed dias. Throws ErrorConversion
// when fecha is not a date.
bool ValidarPoliticaDevolucion(const QString& fecha, int dias, const QDateTime& ahora);

// A sale that may be returned.
struct VentaDevolucion {
  int Id = 0;  // IdsPedidos.ID
  QString NumeroOrden;
  QString FolioVenta;
  QString Serie;
  int IdCliente = 0;
  QString FechaTermino;  // as stored, "dd/mm/yyyy hh:nn:ss"
};

// What "Buscar" found with a typed number.
enum class ResultadoBusqueda {
  Encontrada,    // show "Venta recuperada"; the sale is in Venta
  NoEncontrada,  // show MensajeVentaNoEncontrada
  FueraDePlazo,  // show "Se ha terminado el plazo para realizar la devolución"
};
struct BusquedaDirecta {
  ResultadoBusqueda Resultado = ResultadoBusqueda::NoEncontrada;
  VentaDevolucion Venta;
};

// The direct lookup of "Buscar". Without a customer (idCliente empty) the
// text is the sale's Numero, which must be a whole number (ErrorDevolucion
// "El número de venta debe ser un número entero" otherwise); with one, the
// text is compared with FolioVenta of that customer's sales. Either way only
// paid (IdEstatus 2) and sent sales of the returns register's warehouse
// count, and the first one found must lie in the window. Throws bd::ErrorBD.
BusquedaDirecta BuscarVentaDevolucion(bd::Conexion& conexion, const ContextoDevolucion& contexto,
                                      const QString& texto, const QString& idCliente, int diasPolitica,
                                      const QDateTime& ahora);

// What the cashier reads when the typed text found no sale: what was looked
// for, where the number is read (the ticket's folio is another number) and
// the way to the search by dates. conCliente: the return's customer was set,
// so the text was taken as that customer's folio.
QString MensajeVentaNoEncontrada(const QString& texto, bool conCliente);

// One row of the sales search grid.
struct FilaVentaDevolucion {
  QString Folio;       // FolioVenta
  QString Fecha;       // FechaTermino as "DD/MM/YYYY"
  QString Cantidad;    // sum of the lines not removed, number mask
  QString Importe;     // ImporteTotal, money mask without blanks
  QString SerieFolio;  // Serie + "-" + FolioVenta
  QString Estatus;     // idsEstatusPedido.Estatus
  int IdVenta = 0;     // hidden column: IdsPedidos.ID
};

struct FiltrosVentasDevolucion {
  QDate FechaInicial, FechaFinal;  // Fecha from the first day 00:00:00 to the day after the last
  QString NumeroCliente;           // filter "No. Cliente", as typed
  QString RazonSocial;             // filter "R. Social Cliente", as typed
  QString IdCliente;               // the return's customer; empty while none
};

struct ConsultaVentasDevolucion {
  QList<FilaVentaDevolucion> Filas;
  // A customer named by the filters (set it as the return's customer); null
  // when the filters named none or the return already had one.
  std::optional<int> ClienteEncontrado;
};

// "Consultar": paid, sent sales of the user's sales register and warehouse
// in the range. With the return's customer set, only its sales; otherwise a
// typed number (preferred when both filters are filled) or name names the
// customer exactly; a name that names none gives no rows. Without any
// customer the rows are ordered by Numero. Throws bd::ErrorBD.
ConsultaVentasDevolucion ConsultarVentasDevolucion(bd::Conexion& conexion, const ContextoDevolucion& contexto,
                                                   const FiltrosVentasDevolucion& filtros);

// The sale by its local id (the chosen row of the dialog); nullopt when gone.
std::optional<VentaDevolucion> LeerVentaDevolucion(bd::Conexion& conexion, int idVenta);

// Takes the chosen sale into the state: its id and order number, and its
// customer (see FijarClienteDevolucion). Throws bd::ErrorBD.
void ElegirVentaDevolucion(bd::Conexion& conexion, const ContextoDevolucion& contexto,
                           EstadoDevolucion& estado, const VentaDevolucion& venta);

// Sets the return's customer: IdClienteDevolucion and its price list
// (PrecioProducto of the company's IdsClientes row; empty when none).
void FijarClienteDevolucion(bd::Conexion& conexion, const ContextoDevolucion& contexto,
                            EstadoDevolucion& estado, int idCliente);

// The number and name of the return's customer, to show locked in the
// filters; nullopt when the company has no such customer.
struct ClienteFiltro {
  QString NumeroCliente;
  QString RazonSocial;
};
std::optional<ClienteFiltro> LeerClienteFiltro(bd::Conexion& conexion, const ContextoDevolucion& contexto,
                                               int idCliente);

// The customer the typed filters name: the number when it is filled (exact,
// untrimmed), else the name (exact); nullopt when none.
std::optional<int> ResolverFiltroCliente(bd::Conexion& conexion, const ContextoDevolucion& contexto,
                                         const QString& numero, const QString& razonSocial);

}  // namespace zarvo
