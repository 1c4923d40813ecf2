/*
 * Each public function describes one catalogue in a Refresco (call, delete statement, table map,
 * row filter, log texts) and hands it to Refrescar, which does all the work. The whole answer is
 * read into memory and its first element judged as the status before the connection is touched.
 * The remaining elements then replace the described scope in one transaction. The panel is called
 * only before that transaction opens and after it has ended. Callers get no result: a failure
 * shows in the exception log, under the texts of its catalogue.
 */
#include "sync/ActualizacionCatalogo.h"

#include <QLocale>
#include <functional>

#include "backoffice/soap/Respuesta.h"
#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "sync/MapasCatalogo.h"

namespace zarvo::sync {

using namespace backoffice;

namespace {

// The log texts of one catalogue; each is followed by what its line says.
struct Textos {
  QString llamada;    // + the failure's message
  QString estado;     // + the answer's message
  // Used when building or inserting one row fails; the refresh goes on after it.
  QString fila;       // + [message + " "] + statement + the row's id
  bool filaConError;  // whether the row's line carries the failure's message
  // Covers an answer with no elements at all, and whatever fails in the transaction outside a
  // single row.
  QString general;    // + the failure's message
};

// One catalogue's refresh: the call, the scope it replaces and how a wire
// row becomes a stored one (F), with its filter.
template <class R, class F>
struct Refresco {
  QString titulo;
  QString entidad;
  // Shown before the call rather than with the count.
  bool tituloAntes = false;
  // Runs with no transaction open, so it may wait on the network; a std::exception from it ends
  // the refresh before anything is deleted.
  std::function<QList<R>()> llamar;
  // Must cover the same scope that llamar asks for: a wider delete would lose rows that the answer
  // does not bring back, a narrower one would leave old rows beside the new.
  QByteArray borrar;
  // Called unconditionally, so a delete without parameters still needs a lambda that does nothing;
  // an unset function would throw and abandon the refresh.
  std::function<void(bd::Sentencia&)> enlazarBorrado;
  Mapa<F> mapa;
  // The position is the row's index in the answer. The status holds index 0, so the first row gets
  // 1.
  std::function<F(const R&, int posicion)> fila;
  // Judged before the row is converted; by default every row is stored. A rejected row is skipped
  // without a log line.
  std::function<bool(const R&)> guardar = [](const R&) { return true; };
  // Serves the log line of a failed row only; it plays no part in what is stored.
  std::function<qint64(const R&)> id;
  Textos textos;
};

// R is the element type of the answer and F the type the insert takes. They are the same for all
// catalogues here except the products.
template <class R, class F>
void Refrescar(ContextoDescarga& c, const Refresco<R, F>& r) {
  // Puts the title up while the call is still running; Inicio then receives an empty title instead
  // of this one.
  if (r.tituloAntes) c.pantalla.Titulo(r.titulo);
  QList<R> respuesta;
  try {
    respuesta = r.llamar();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(r.textos.llamada + QString::fromUtf8(e.what()));
    return;
  }
  // Must come before front(), which needs at least one element.
  if (respuesta.isEmpty()) {
    EscribirLogExcepciones(r.textos.general + QStringLiteral("la respuesta no trae elementos"));
    return;
  }
  const soap::EstadoRespuesta estado = soap::EstadoDe(respuesta.front());
  if (!estado.Exito()) {
    EscribirLogExcepciones(r.textos.estado + estado.Mensaje);
    return;
  }
  // The status is not a row: 41 elements give a total of 40. A lone successful status gives 0 and
  // still goes on, so the scope is emptied and nothing is inserted.
  const int total = int(respuesta.size()) - 1;
  // The panel is told before the write lock is taken: it waits for the
  // main thread, which must never wait for this transaction.
  c.pantalla.Inicio(r.tituloAntes ? QString() : r.titulo, r.entidad, total);
  // Any std::exception that reaches the outer catch skips Confirmar, so the delete is undone
  // together with the inserts made so far.
  try {
    bd::Transaccion transaccion(c.conexion);
    bd::Sentencia borrado = c.conexion.Preparar(r.borrar);
    r.enlazarBorrado(borrado);
    // Has to run before the first insert, since its condition would match the new rows as well.
    borrado.Ejecutar();
    // Prepared once and run again for each row.
    Escritura<F> insercion = r.mapa.Insercion(c.conexion);
    for (int i = 1; i <= total; ++i) {
      const R& fila = respuesta[i];
      // Filtered rows still count in the total: with 10 received and 3 filtered out, the panel
      // ends at 10. The filter stands outside the row's own guard, so an exception from it
      // abandons the whole refresh.
      if (!r.guardar(fila)) continue;
      // Keeps a failure to this row: it is logged, the loop goes on, and the rows that did go in
      // are still committed.
      try {
        insercion.Ejecutar(r.fila(fila, i));
      } catch (const std::exception& e) {
        // By id, not values: a row may hold a customer's data.
        EscribirLogExcepciones(
            r.textos.fila +
            (r.textos.filaConError ? QString::fromUtf8(e.what()) + QStringLiteral(" ") : QString()) +
            insercion.Texto() + QStringLiteral(" Id: ") + QString::number(r.id(fila)));
      }
    }
    transaccion.Confirmar();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(r.textos.general + QString::fromUtf8(e.what()));
    return;
  }
  // The count goes straight to the total once the transaction is over; reporting row by row would
  // make the open transaction wait for the main thread.
  c.pantalla.Cuenta(total, r.entidad, total);
}

// For catalogues whose answer element is already the stored row; the position is ignored.
template <class R>
std::function<R(const R&, int)> Igual() {
  return [](const R& r, int) { return r; };
}

// The returned function runs later, inside the transaction, and keeps only the pointer to the
// name. The name must therefore outlive it, as a string literal does. It is given without the
// colon: "PEmpresa" binds :PEmpresa.
std::function<void(bd::Sentencia&)> Empresa(const char* parametro, int idEmpresa) {
  return [parametro, idEmpresa](bd::Sentencia& s) { s.Enlazar(parametro, idEmpresa); };
}

// A failed call and a refused answer share the same words here, so only the message appended tells
// them apart.
const Textos kTextosTickets{
    QStringLiteral("Error al obtener Configuración Ticket: "),
    QStringLiteral("Error al obtener Configuración Ticket: "),
    QStringLiteral("Error al insertar IdsConfiguracionTicket: "),
    false,
    QStringLiteral("Error al sincronizar configuracione tickets. "
                   "LNConfiguracionTickets.ActualizarConfigruacionTickets: "),
};

// The type goes into both the call and the delete. Refreshing type 1 thus leaves the company's
// type 2 rows in place, and the two can run in either order.
void Tickets(ContextoDescarga& c, int idEmpresa, int tipo) {
  using R = clConfiguracionTicket;
  Refrescar(c, Refresco<R, R>{
                   .titulo = QStringLiteral("Sincronizando Configuración Ticket"),
                   .entidad = QStringLiteral("Configuración Ticket"),
                   .llamar =
                       [&c, idEmpresa, tipo] {
                         // Holding c by reference is sound because Refrescar runs the call before
                         // it returns.
                         return GetwsConfiguracionTicketsSoap(c.parametros.urlServiciosWeb,
                                                              c.parametros.transporte)
                             .ObtenerConfiguracionTicketPorTipoPorEmpresa(
                                 c.parametros.credenciales, c.parametros.idDispositivo, tipo, idEmpresa);
                       },
                   .borrar = "DELETE FROM IdsConfiguracionTicket WHERE TipoConfiguracionTicket = :PTipo AND "
                             "IdEmpresa = :PIdEmpresa",
                   .enlazarBorrado =
                       [idEmpresa, tipo](bd::Sentencia& s) {
                         s.Enlazar("PTipo", tipo).Enlazar("PIdEmpresa", idEmpresa);
                       },
                   .mapa = MapaConfiguracionTickets(),
                   .fila = Igual<R>(),
                   .id = [](const R& r) { return qint64(r.IdConfiguracionTicket); },
                   .textos = kTextosTickets,
               });
}

}  // namespace

// The company's customers are all deleted before the filter applies, so one whose status moves
// from 1 to 3 disappears from the table at the next refresh.
void ActualizarClientes(ContextoDescarga& c, int idEmpresa) {
  using R = clCliente;
  Refrescar(c, Refresco<R, R>{
                   .titulo = QStringLiteral("Sincronizando Clientes"),
                   .entidad = QStringLiteral("Clientes"),
                   .llamar =
                       [&c, idEmpresa] {
                         return GetwsClientesSoap(c.parametros.urlServiciosWeb, c.parametros.transporte)
                             .ObtenerClientesPorEmpresa(c.parametros.credenciales, c.parametros.idDispositivo,
                                                        QString(), idEmpresa);
                       },
                   .borrar = "DELETE FROM IdsClientes WHERE IdEmpresa = :PEmpresa",
                   .enlazarBorrado = Empresa("PEmpresa", idEmpresa),
                   .mapa = MapaClientes(),
                   .fila = Igual<R>(),
                   // Only customers that may buy reach the terminal.
                   .guardar = [](const R& r) { return r.IdEstatusCliente == 1 || r.IdEstatusCliente == 2; },
                   .id = [](const R& r) { return qint64(r.IdCliente); },
                   .textos =
                       {
                           QStringLiteral("Error al obtener Ckientes: "),
                           QStringLiteral("Error al obtener Ckientes: "),
                           QStringLiteral("Error al insertar el cliente: "),
                           false,
                           QStringLiteral("Error al actualizar Clientes LNClientes.ActualizarClientes: "),
                       },
               });
}

// Takes no company: the call is not limited to one and the delete clears the whole table.
void ActualizarCategoriasClientes(ContextoDescarga& c) {
  using R = clCategoriaCliente;
  Refrescar(c, Refresco<R, R>{
                   .titulo = QStringLiteral("Sincronizando Categorías Clientes"),
                   .entidad = QStringLiteral("Categorías Clientes"),
                   .llamar =
                       [&c] {
                         return GetwsCategoriasClientesSoap(c.parametros.urlServiciosWeb,
                                                            c.parametros.transporte)
                             .ObtenerCategoriasCliente(c.parametros.credenciales, c.parametros.idDispositivo);
                       },
                   .borrar = "DELETE FROM idsCategoriaClientes",
                   .enlazarBorrado = [](bd::Sentencia&) {},
                   .mapa = MapaCategoriasClientes(),
                   .fila = Igual<R>(),
                   .id = [](const R& r) { return qint64(r.IdCategoriaCliente); },
                   .textos =
                       {
                           QStringLiteral("Error al obtener Categorias clientes: "),
                           QStringLiteral("Error al obtener Categorias clientes: "),
                           QStringLiteral("Error al insertar la categoria cliente: "),
                           true,
                           QStringLiteral("Error al sincronizar categorias clientes. "
                                          "LNCategoriasClientes.ActualizarCategoriasClientes: "),
                       },
               });
}

// Replaces the whole table, whatever the company. A failed row logs its text, the error, the
// statement and the id, in that order.
void ActualizarCategoriasPrecios(ContextoDescarga& c) {
  using R = clCategoriaPrecio;
  Refrescar(c, Refresco<R, R>{
                   .titulo = QStringLiteral("Sincronizando Categorías Precios"),
                   .entidad = QStringLiteral("Categorías Precios"),
                   .llamar =
                       [&c] {
                         return GetwsCategoriasPreciosSoap(c.parametros.urlServiciosWeb,
                                                           c.parametros.transporte)
                             .ObtenerCategoriasPrecios(c.parametros.credenciales, c.parametros.idDispositivo);
                       },
                   .borrar = "DELETE FROM idsCategoriaPrecios",
                   .enlazarBorrado = [](bd::Sentencia&) {},
                   .mapa = MapaCategoriasPrecios(),
                   .fila = Igual<R>(),
                   .id = [](const R& r) { return qint64(r.IdCategoriaPrecio); },
                   .textos =
                       {
                           QStringLiteral("Error al obtener Categorias precios: "),
                           QStringLiteral("Error al obtener categorias precios: "),
                           QStringLiteral("Error al insertar la categoria precio: "),
                           true,
                           QStringLiteral("Error al sincronizar categorias precios. "
                                          "LNCategoriasPrecios.ActualizarCategoriasPrecios: "),
                       },
               });
}

// The one catalogue whose stored row differs from the answer's element: the map works on a
// FilaProducto, which pairs the element with its position.
void ActualizarProductos(ContextoDescarga& c, int idEmpresa) {
  using R = clProductoComercial;
  // The same locale serves the map and the Activo filter, so both read a product's values alike.
  const QLocale locale;
  Refrescar(c, Refresco<R, FilaProducto>{
                   .titulo = QStringLiteral("Sincronizando Productos"),
                   .entidad = QStringLiteral("Productos"),
                   .tituloAntes = true,
                   .llamar =
                       [&c, idEmpresa] {
                         return GetwsComercialSoap(c.parametros.urlServiciosWeb, c.parametros.transporte)
                             .ObtenerProductosPorVendedorPorEmpresa(c.parametros.credenciales, QString(),
                                                                    c.parametros.idDispositivo, idEmpresa);
                       },
                   .borrar = "DELETE FROM IdsArticulos WHERE IdEmpresa = :PEmpresa",
                   .enlazarBorrado = Empresa("PEmpresa", idEmpresa),
                   .mapa = MapaProductos(locale),
                   .fila =
                       [](const R& r, int posicion) {
                         // Points into the answer instead of copying the product; the answer
                         // outlives the insert that uses it. Positions count filtered products
                         // too: if the second is left out, the next one stored still carries 3.
                         return FilaProducto{&r, posicion};
                       },
                   .guardar = [locale](const R& r) { return Activo(locale, r); },
                   .id = [](const R& r) { return qint64(r.CIDProducto); },
                   .textos =
                       {
                           QStringLiteral("Error al obtener Productos: "),
                           QStringLiteral("Error al obtener Productos: "),
                           QStringLiteral("Error al insertar el producto: "),
                           true,
                           QStringLiteral("Error al actualizar Productos LNProductos.ActualizarProductos: "),
                       },
               });
}

// The delete finds the company's taxes through its products in IdsArticulos, so its reach depends
// on what that table holds when it runs. Taxes of a product no longer there are not matched, which
// makes the order relative to ActualizarProductos matter.
void ActualizarProductosImpuestos(ContextoDescarga& c, int idEmpresa) {
  using R = clProductoImpuestoComercial;
  Refrescar(c, Refresco<R, R>{
                   .titulo = QStringLiteral("Sincronizando Productos Impuestos"),
                   .entidad = QStringLiteral("Productos Impuestos"),
                   .llamar =
                       [&c, idEmpresa] {
                         return GetwsComercialSoap(c.parametros.urlServiciosWeb, c.parametros.transporte)
                             .ObtenerProductosImpuestosPorEmpresa(c.parametros.credenciales,
                                                                  c.parametros.idDispositivo, idEmpresa);
                       },
                   .borrar = "DELETE FROM idsProductosImpuestos WHERE IDProducto IN (SELECT CIDProducto FROM "
                             "IdsArticulos WHERE IdEmpresa = :PEmpresa)",
                   .enlazarBorrado = Empresa("PEmpresa", idEmpresa),
                   .mapa = MapaImpuestos(),
                   .fila = Igual<R>(),
                   .id = [](const R& r) { return qint64(r.IdProductoImpuesto); },
                   .textos =
                       {
                           QStringLiteral("Error al obtener impuestos productos: "),
                           QStringLiteral("Error al obtener impuestos productos: "),
                           QStringLiteral("Error al insertar el impuesto: "),
                           true,
                           QStringLiteral("Error al actualizar Impuestos: "
                                          "LNProductosImpuestos.ActualizarProductosImpuestos: "),
                       },
               });
}

// Both ticket refreshes log under the same texts, so a log line does not say which type failed.
void ActualizarConfigruacionTickets(ContextoDescarga& c, int idEmpresa) { Tickets(c, idEmpresa, 1); }
void ActualizarConfigruacionTickets2(ContextoDescarga& c, int idEmpresa) { Tickets(c, idEmpresa, 2); }

}  // namespace zarvo::sync
