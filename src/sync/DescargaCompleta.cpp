/*
 * Downloads the back office's catalogues into the local store in one transaction. Both public
 * functions go through Descargar, which opens the transaction, runs EjecucionCompleta and stores
 * the new synchronisation date before confirming. EjecucionCompleta calls its steps in a fixed
 * order; the ones written here describe a service call, a column map and the texts for failures in
 * a Catalogo, and GuardarCatalogo does the rest. The steps share one context, and with it the
 * connection, the parameters and the screen. An exception from a step ends the run, and Descargar
 * turns it into the result.
 */
#include "sync/DescargaCompleta.h"

#include <QLocale>

#include "backoffice/wsAlmacenes.h"
#include "backoffice/wsCategoriasClientes.h"
#include "backoffice/wsCategoriasPrecios.h"
#include "backoffice/wsClientes.h"
#include "backoffice/wsComercial.h"
#include "backoffice/wsConfiguracion.h"
#include "backoffice/wsConfiguracionTickets.h"
#include "backoffice/wsEstatusDevoluciones.h"
#include "backoffice/wsPaises.h"
#include "backoffice/wsRazonesDevoluciones.h"
#include "backoffice/wsZonas.h"
#include "core/Excepciones.h"
#include "core/formats/Fechas.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/BaseDatos.h"
#include "sync/BloqueoSincronizacion.h"
#include "sync/DescargasCatalogo.h"
#include "sync/EjecucionCompleta.h"
#include "sync/MapasCatalogo.h"

namespace zarvo::sync {

using namespace backoffice;

namespace {

// The Descripcion that identifies the row in IdsControl; the reader and the writer below must use
// the same one.
const QString kUltimaSincronizacion = QStringLiteral("UltimaFechaHoraSincronizacion");

// The stored last-synchronisation date; a missing or unreadable one throws.
QDateTime LeerUltimaSincronizacion(bd::Conexion& conexion) {
  bd::Sentencia consulta =
      conexion.Preparar("SELECT ValorFechaSincronizacion FROM IdsControl WHERE Descripcion = :PDescripcion");
  consulta.Enlazar("PDescripcion", kUltimaSincronizacion);
  return StrToDateTimeSqlLite(consulta.Siguiente() ? consulta.Texto("ValorFechaSincronizacion") : QString());
}

// An UPDATE adds no row, so this relies on the row being there. In a run that holds, because
// LeerUltimaSincronizacion has already read it.
void EscribirUltimaSincronizacion(bd::Conexion& conexion, const QDateTime& fecha) {
  bd::Sentencia sentencia = conexion.Preparar(
      "UPDATE IdsControl SET ValorFechaSincronizacion = :PFecha WHERE Descripcion = :PDescripcion");
  sentencia.Enlazar("PFecha", DateTimeToTexto(fecha)).Enlazar("PDescripcion", kUltimaSincronizacion);
  sentencia.Ejecutar();
}

}  // namespace

ParametrosDescarga ConTransporte(ParametrosDescarga parametros) {
  // A transport given by the caller is kept, so several downloads can go over the same one. The
  // parameters come by value, so the caller's own copy does not receive the new transport.
  if (!parametros.transporte)
    parametros.transporte = soap::NuevoTransporteHttp(configuracion::LeerLimitesTransporte());
  return parametros;
}

namespace {

// The run without its failure's message box, so that a caller holding its
// own transaction shows it once that is rolled back too.
ResultadoDescarga Descargar(bd::Conexion& conexion, const ParametrosDescarga& parametros,
                            PantallaSincronizacion& pantalla, bool completa) {
  // Declared outside the try, so it covers the catch blocks too and ends when Descargar returns,
  // before ActualizaBaseCompleta opens its message box.
  BloqueoSincronizacion bloqueo(pantalla);
  ResultadoDescarga resultado;
  try {
    // Built inside the try, so that a failure to read the transport limits or to create the
    // transport also ends up in resultado.
    ContextoDescarga contexto(conexion, ConTransporte(parametros), pantalla);
    // Taken at the start, so that what changes on the back office during
    // a long run is asked for again next time.
    const QDateTime inicio = QDateTime::currentDateTime();
    // The catalogues and the date are confirmed together. An exception from any step skips
    // Confirmar, so a date is not kept for a download that did not finish.
    bd::Transaccion transaccion(conexion);
    // The stored date is moved back five minutes: with 10:00:00 in the store, the run is given
    // 09:55:00. It is read before the first step, so an unreadable date ends the run before any
    // catalogue is asked for.
    EjecucionCompleta(contexto, completa, LeerUltimaSincronizacion(conexion).addSecs(-300)).Ejecutar();
    // Comes after the last step and stores the start, not the end: a run from 10:00 to 10:20
    // leaves 10:00.
    EscribirUltimaSincronizacion(conexion, inicio);
    transaccion.Confirmar();
    resultado.Exito = true;
  } catch (const DescargaDetenida&) {
    // The step that stopped has said what it had to say.
  } catch (const std::exception& e) {
    resultado.Mensaje = TextoExcepcion(e, QStringLiteral(" Error Sincronización Completa : "));
    EscribirLogExcepciones(resultado.Mensaje);
  }
  // True after both kinds of failure, so a caller can tell a stopped download from a good one even
  // when Mensaje is empty.
  resultado.ErrorDescargaCatalogo = !resultado.Exito;
  return resultado;
}

}  // namespace

ResultadoDescarga ActualizaBaseCompleta(bd::Conexion& conexion, const ParametrosDescarga& parametros,
                                        PantallaSincronizacion& pantalla, bool completa) {
  const ResultadoDescarga resultado = Descargar(conexion, parametros, pantalla, completa);
  // Mensaje is empty after a success and after DescargaDetenida, whose step has already spoken, so
  // the user does not get a second box for the same failure.
  if (!resultado.Mensaje.isEmpty()) pantalla.Mensaje(resultado.Mensaje);
  return resultado;
}

ResultadoDescarga ActualizaBaseCompletaSinAviso(bd::Conexion& conexion, const ParametrosDescarga& parametros,
                                                PantallaSincronizacion& pantalla, bool completa) {
  // The failure is logged but not shown; the caller has to show Mensaje itself.
  return Descargar(conexion, parametros, pantalla, completa);
}

// The order is fixed and there is no catch between steps: one that throws leaves the rest unrun. A
// new step belongs after those whose local rows it reads.
void EjecucionCompleta::Ejecutar() {
  Configuraciones();
  Almacenes();
  EstatusDevoluciones();
  RazonesDevoluciones();
  Paises();
  EstatusClientes();
  CategoriasPrecios();
  CategoriasClientes();
  Cajas();
  // The free functions receive the same context as the methods, so they write over the same
  // connection and inside the transaction that Descargar opened.
  ActualizarUsuariosGerente(c_);
  ActualizarVendedores(c_);
  // Read once and used for all the loops below. If the table has no rows, the steps for each
  // company are skipped without an error and the others still run.
  const QList<int> empresas = Empresas();
  // All companies of type 1 go before those of type 2: with companies 3 and 7 the calls are (1,
  // 3), (1, 7), (2, 3) and (2, 7).
  for (int tipo : {1, 2})
    for (int idEmpresa : empresas) ConfiguracionTickets(tipo, idEmpresa);
  ActualizarCategoriasProductos(c_);
  ActualizarCategoriasHorarios(c_);
  ActualizarConceptosSkims(c_);
  ActualizarMonedas(c_);
  ActualizarTiposCambio(c_);
  // A loop of its own, so the products and taxes of every company are done before the first
  // company's layers, stock and promotions. Joining it with the next loop would change that order.
  for (int idEmpresa : empresas) {
    Productos(idEmpresa);
    Impuestos(idEmpresa);
  }
  for (int idEmpresa : empresas) {
    ActualizarProductosCapas(c_, idEmpresa);
    ActualizarExistenciaCapas(c_, idEmpresa);
    ActualizarProductosCaracteristicas(c_, idEmpresa);
    ActualizarExistenciaCaracteristicas(c_, idEmpresa);
    ActualizarPaquetes(c_, idEmpresa);
    ActualizarPromociones(c_, idEmpresa);
    ActualizarPromocionesAplica(c_, idEmpresa);
    ActualizarUnidadesDeMedida(c_, idEmpresa);
    ActualizarConversionesUnidadesMedida(c_, idEmpresa);
    ActualizarEmpresasExtras(c_, idEmpresa);
  }
  // Also apart from the loops above: the customers of the first company wait until the last
  // company's products, packages and promotions are done.
  for (int idEmpresa : empresas) Clientes(idEmpresa);
  Zonas();
  EstatusPedidos();
  MetodosPago();
  FormasPago();
  Permisos();
}

// Copies the ids into a list, so the query is finished before the steps start writing over the
// same connection. It reads the local store, not the back office.
QList<int> EjecucionCompleta::Empresas() {
  QList<int> empresas;
  bd::Sentencia consulta = c_.conexion.Preparar("SELECT IdEmpresa FROM IdsEmpresa");
  while (consulta.Siguiente()) empresas << consulta.Entero("IdEmpresa");
  return empresas;
}

// The key is the pair IdConfiguracion and IdEmpresa, so setting 5 of company 1 and setting 5 of
// company 2 are two rows. Leaving IdEmpresa out of the key would make them one.
void EjecucionCompleta::Configuraciones() {
  using R = clConfiguracion;
  // Designated initialisers must follow the order in which Catalogo declares its fields, and a
  // field left out keeps its default. This holds for each catalogue below.
  Catalogo<R> p{
      .nombre = QStringLiteral("Configuraciones"),
      .entidad = QStringLiteral("Configuraciones"),
      .llamar =
          [this] {
            return Servicio(GetwsConfiguracionSoap).ObtenerConfiguraciones(Credenciales(), Dispositivo());
          },
      .mapa = {"Configuraciones",
               {{"IdConfiguracion", Campo(&R::IdConfiguracion, EnteroTexto)},
                {"Configuracion", Campo(&R::Configuracion)},
                {"Valor", Campo(&R::Valor)},
                {"IdEmpresa", Campo(&R::IdEmpresa, EnteroTexto)}},
               {"IdConfiguracion", "IdEmpresa"}},
      .llamada = Llamada::ProtegidaSinLimpiar,
      .respuestaFallida = RespuestaFallida::SeOmite,
      .aviso = Aviso::SoloAlInsertarEnIncremental,
      .falloInsertar = QStringLiteral("Error al insertar Configuraciones: "),
      .falloActualizar = QStringLiteral("Error al actualizar Configuraciones: "),
      .nombreFila = [](const R& r) { return r.Configuracion; },
  };
  QList<R> respuesta;
  // The order of the conditions matters: the clean-up gets the rows just received, and only when
  // GuardarCatalogo returned true. After a false return it is not called, so it cannot work from
  // an answer that was not stored. A full run skips it.
  if (GuardarCatalogo(c_, p, &respuesta) && !completa_) DepurarConfiguraciones(c_.conexion, respuesta);
}

// IdAlmacen alone is the key and IdEmpresa is a plain column, so a warehouse that arrives with
// another company keeps its row. The Telefono column is filled from Telefono1, and only the name
// passes through Limpio.
void EjecucionCompleta::Almacenes() {
  using R = clAlmacen;
  GuardarCatalogo(
      c_,
      Catalogo<R>{
          .nombre = QStringLiteral("Almacenes"),
          .entidad = QStringLiteral("Almacenes"),
          .llamar =
              [this] { return Servicio(GetwsAlmacenesSoap).ObtenerAlmacenes(Credenciales(), Dispositivo()); },
          .mapa = {"IdsAlmacenes",
                   {{"IdAlmacen", Campo(&R::IdAlmacen)},
                    {"Nombre", Campo(&R::NombreAlmacen, Limpio)},
                    {"IdEmpresa", Campo(&R::IdEmpresa)},
                    {"Ciudad", Campo(&R::Ciudad)},
                    {"Estado", Campo(&R::Estado)},
                    {"Pais", Campo(&R::Pais)},
                    {"Calle", Campo(&R::Calle)},
                    {"NoExt", Campo(&R::NoExt)},
                    {"NoInt", Campo(&R::NoInt)},
                    {"Colonia", Campo(&R::Colonia)},
                    {"Municipio", Campo(&R::Municipio)},
                    {"CP", Campo(&R::CP)},
                    {"Telefono", Campo(&R::Telefono1)},
                    {"ClaveGerente", Campo(&R::ClaveGerente)}},
                   {"IdAlmacen"}},
          .falloInsertar = QStringLiteral("Error al insertar IdsAlmacenes: "),
          .falloActualizar = QStringLiteral("Error al actualizar IdsAlmacenes: "),
          .nombreFila = [](const R& r) { return r.NombreAlmacen; },
      });
}

// The column and the field differ in name: Estatus in the table takes EstatusDevolucion from the
// answer. The same field, without Limpio, names the row.
void EjecucionCompleta::EstatusDevoluciones() {
  using R = clEstatusDevolucion;
  GuardarCatalogo(c_, Catalogo<R>{
                          .nombre = QStringLiteral("Estatus Devoluciones"),
                          .entidad = QStringLiteral("Estatus Devoluciones"),
                          .llamar =
                              [this] {
                                return Servicio(GetwsEstatusDevolucionesSoap)
                                    .ObtenerEstatusDevoluciones(Credenciales(), Dispositivo());
                              },
                          .mapa = {"IdsEstatusDevolucion",
                                   {{"IdEstatusDevolucion", Campo(&R::IdEstatusDevolucion)},
                                    {"Estatus", Campo(&R::EstatusDevolucion, Limpio)}},
                                   {"IdEstatusDevolucion"}},
                          .falloInsertar = QStringLiteral("Error al insertar IdsEstatusDevolucion: "),
                          .falloActualizar = QStringLiteral("Error al actualizar IdsEstatusDevolucion: "),
                          .nombreFila = [](const R& r) { return r.EstatusDevolucion; },
                      });
}

// Passes the Baja flag of each row through the baja function, which the other catalogues written
// out here leave unset. Rows withdrawn on the back office therefore reach GuardarCatalogo marked
// as such.
void EjecucionCompleta::RazonesDevoluciones() {
  using R = clRazonDevolucion;
  GuardarCatalogo(c_, Catalogo<R>{
                          .nombre = QStringLiteral("Razones Devoluciones"),
                          .entidad = QStringLiteral("Razones Devolución"),
                          .llamar =
                              [this] {
                                return Servicio(GetwsRazonesDevolucionesSoap)
                                    .ObtenerRazonesDevoluciones(Credenciales(), Dispositivo());
                              },
                          .mapa = {"IdsRazonDevoluciones",
                                   {{"IdRazonDevolucion", Campo(&R::IdRazonDevolucion)},
                                    {"Descripcion", Campo(&R::Descripcion, Limpio)}},
                                   {"IdRazonDevolucion"}},
                          .falloInsertar = QStringLiteral("Error al insertar IdsRazonDevoluciones: "),
                          .falloActualizar = QStringLiteral("Error al actualizar IdsRazonDevoluciones: "),
                          .nombreFila = [](const R& r) { return r.Descripcion; },
                          .baja = [](const R& r) { return r.Baja; },
                      });
}

// Has its own insert text and title for incremental runs, apart from the general ones. A change of
// wording has to be made in both places.
void EjecucionCompleta::Paises() {
  using R = clPais;
  GuardarCatalogo(
      c_,
      Catalogo<R>{
          .nombre = QStringLiteral("Paises"),
          .entidad = QStringLiteral("Países"),
          .llamar = [this] { return Servicio(GetwsPaisesSoap).ObtenerPaises(Credenciales(), Dispositivo()); },
          .mapa = {"idsPaises",
                   {{"IdPais", Campo(&R::IdPais)}, {"Nombre", Campo(&R::Nombre, Limpio)}},
                   {"IdPais"}},
          .falloInsertar = QStringLiteral("Error al insertar idsPaises: "),
          .falloActualizar = QStringLiteral("Error al actualizar idsPaises: "),
          .nombreFila = [](const R& r) { return r.Nombre; },
          .falloInsertarIncremental = QStringLiteral("Error al insertar IdsPaises: "),
          .tituloIncremental = QStringLiteral("Sincronizando Paises"),
      });
}

// This list comes from the customers' service, not from one of its own, so a change to that
// service's address or factory affects it too.
void EjecucionCompleta::EstatusClientes() {
  using R = clEstatusCliente;
  GuardarCatalogo(
      c_, Catalogo<R>{
              .nombre = QStringLiteral("Estatus Clientes"),
              .entidad = QStringLiteral("Estatus Clientes"),
              .llamar =
                  [this] {
                    return Servicio(GetwsClientesSoap).ObtenerEstatusClientes(Credenciales(), Dispositivo());
                  },
              .mapa = {"idsEstatusClientes",
                       {{"IdEstatusCliente", Campo(&R::IdEstatusCliente)},
                        {"EstatusCliente", Campo(&R::EstatusCliente, Limpio)}},
                       {"IdEstatusCliente"}},
              .falloInsertar = QStringLiteral("Error al insertar idsEstatusClientes: "),
              .falloActualizar = QStringLiteral("Error al actualizar idsEstatusClientes: "),
              .nombreFila = [](const R& r) { return r.EstatusCliente; },
          });
}

// The columns and the key come from MapaCategoriasPrecios, so a new column is added there and not
// here. respuestaFallida is set to Detiene, where the simpler catalogues keep the default, and no
// function is given to name a row.
void EjecucionCompleta::CategoriasPrecios() {
  using R = clCategoriaPrecio;
  GuardarCatalogo(c_, Catalogo<R>{
                          .nombre = QStringLiteral("Categorías Precios"),
                          .entidad = QStringLiteral("Categorías Precios"),
                          .llamar =
                              [this] {
                                return Servicio(GetwsCategoriasPreciosSoap)
                                    .ObtenerCategoriasPrecios(Credenciales(), Dispositivo());
                              },
                          .mapa = MapaCategoriasPrecios(),
                          .respuestaFallida = RespuestaFallida::Detiene,
                          .falloInsertar = QStringLiteral("Error al insertar idsCategoriaPrecios: "),
                          .falloActualizar = QStringLiteral("Error al insertar idsCategoriaPrecios: "),
                      });
}

// Set up like the price categories, with a shared map and Detiene for a failed answer, but here
// the rows are named by CategoriaCliente and an incremental insert has its own failure text.
void EjecucionCompleta::CategoriasClientes() {
  using R = clCategoriaCliente;
  GuardarCatalogo(c_,
                  Catalogo<R>{
                      .nombre = QStringLiteral("Categorías Clientes"),
                      .entidad = QStringLiteral("Categorías Clientes"),
                      .llamar =
                          [this] {
                            return Servicio(GetwsCategoriasClientesSoap)
                                .ObtenerCategoriasCliente(Credenciales(), Dispositivo());
                          },
                      .mapa = MapaCategoriasClientes(),
                      .respuestaFallida = RespuestaFallida::Detiene,
                      .falloInsertar = QStringLiteral("Error al insertar idsCategoriaClientes:"),
                      .falloActualizar = QStringLiteral("Error al actualizar idsCategoriaClientes: "),
                      .nombreFila = [](const R& r) { return r.CategoriaCliente; },
                      .falloInsertarIncremental = QStringLiteral("Error al insertar idsCategoriasclientes: "),
                  });
}

// One call brings the tickets of one type and one company, so Ejecutar calls this once for each
// pair. A row is named by its type number, for example "2", and not by a description.
void EjecucionCompleta::ConfiguracionTickets(int tipo, int idEmpresa) {
  using R = clConfiguracionTicket;
  GuardarCatalogo(c_,
                  Catalogo<R>{
                      .nombre = QStringLiteral("Configuración Ticket"),
                      .entidad = QStringLiteral("Configuración Ticket"),
                      .llamar =
                          [this, tipo, idEmpresa] {
                            // Both arguments are captured by value, so the call does not depend on
                            // the loop variables in Ejecutar.
                            return Servicio(GetwsConfiguracionTicketsSoap)
                                .ObtenerConfiguracionTicketPorTipoPorEmpresa(Credenciales(), Dispositivo(),
                                                                             tipo, idEmpresa);
                          },
                      .mapa = MapaConfiguracionTickets(),
                      .falloInsertar = QStringLiteral("Error al insertar IdsConfiguracionTicket: "),
                      .falloActualizar = QStringLiteral("Error al actualizar IdsConfiguracionTicket: "),
                      .nombreFila = [](const R& r) { return QString::number(r.TipoConfiguracionTicket); },
                      .falloInsertarIncremental =
                          tipo == 1 ? QStringLiteral("Error al insertar IdsConfiguracionTicket:") : QString(),
                  });
}

// Sets llamada to Directa and filaFallida to SeOmite, as the steps after it in this file do,
// instead of the defaults used by the simple catalogues above. The exito function is true for a
// row with IdZona 0 and false for one with IdZona 5.
void EjecucionCompleta::Zonas() {
  using R = clZona;
  GuardarCatalogo(
      c_,
      Catalogo<R>{
          .nombre = QStringLiteral("Zonas"),
          .entidad = QStringLiteral("Zonas"),
          .llamar = [this] { return Servicio(GetwsZonasSoap).ObtenerZonas(Credenciales(), Dispositivo()); },
          .mapa = {"idsZonas",
                   {{"idZona", Campo(&R::IdZona)}, {"Nombre", Campo(&R::Nombre, Limpio)}},
                   {"idZona"}},
          .llamada = Llamada::Directa,
          .filaFallida = FilaFallida::SeOmite,
          .falloInsertar = QStringLiteral("Error al insertar IdsZonas: "),
          .falloActualizar = QStringLiteral("Error al actualizar idsZonas: "),
          .nombreFila = [](const R& r) { return r.Nombre; },
          .falloInsertarIncremental = QStringLiteral("Error al insertar idszonas: "),
          .exito = [](const R& r) { return r.IdZona == 0; },
      });
}

// Follows the pattern of Zonas, with the order status id in the exito test: 0 gives true. The id
// passes through EnteroTexto before it is stored, while the status text passes through Limpio.
void EjecucionCompleta::EstatusPedidos() {
  using R = clEstatusPedidoComercial;
  GuardarCatalogo(
      c_, Catalogo<R>{
              .nombre = QStringLiteral("Estatus Pedidos"),
              .entidad = QStringLiteral("Estatus Pedidos"),
              .llamar =
                  [this] {
                    return Servicio(GetwsComercialSoap).ObtenerEstatusPedidos(Credenciales(), Dispositivo());
                  },
              .mapa = {"idsEstatusPedido",
                       {{"IdEstatusPedido", Campo(&R::IdEstatusPedido, EnteroTexto)},
                        {"Estatus", Campo(&R::EstatusPedido, Limpio)}},
                       {"IdEstatusPedido"}},
              .llamada = Llamada::Directa,
              .filaFallida = FilaFallida::SeOmite,
              .falloInsertar = QStringLiteral("Error al insertar idsEstatusPedido: "),
              .falloActualizar = QStringLiteral("Error al actualizar idsEstatusPedido: "),
              .nombreFila = [](const R& r) { return r.EstatusPedido; },
              .exito = [](const R& r) { return r.IdEstatusPedido == 0; },
          });
}

// The key is a text code and not a number, so the exito test looks for an empty c_MetodoPago where
// the two catalogues above look for a 0.
void EjecucionCompleta::MetodosPago() {
  using R = clMetodoPagoComercial;
  GuardarCatalogo(
      c_, Catalogo<R>{
              .nombre = QStringLiteral("Métodos de Pago"),
              .entidad = QStringLiteral("Métodos de Pago"),
              .llamar =
                  [this] {
                    return Servicio(GetwsComercialSoap).ObtenerMetodosPago(Credenciales(), Dispositivo());
                  },
              .mapa = {"idsMetodosPago",
                       {{"CodigoMetodo", Campo(&R::c_MetodoPago)},
                        {"Descripcion", Campo(&R::Descripcion, Limpio)}},
                       {"CodigoMetodo"}},
              .llamada = Llamada::Directa,
              .filaFallida = FilaFallida::SeOmite,
              .falloInsertar = QStringLiteral("Error al insertar IdsMetodosPago: "),
              .falloActualizar = QStringLiteral("Error al actualizar idsMetodosPago :"),
              .nombreFila = [](const R& r) { return r.Descripcion; },
              .falloInsertarIncremental = QStringLiteral("Error al insertar idsMetodosPago: "),
              .exito = [](const R& r) { return r.c_MetodoPago.isEmpty(); },
          });
}

// The description is stored in capitals, but nombreFila returns it as received: "Crédito" goes to
// the table as "CRÉDITO" and names its row as "Crédito". No exito function is given here, unlike
// in the three catalogues above.
void EjecucionCompleta::FormasPago() {
  using R = clFormaPago;
  // The QLocale is created once, when the catalogue is built, and copied into the lambda. It is
  // the application's default locale, so the capitals follow its rules.
  GuardarCatalogo(
      c_, Catalogo<R>{
              .nombre = QStringLiteral("Formas de Pago"),
              .entidad = QStringLiteral("Formas de Pago"),
              .llamar =
                  [this] {
                    return Servicio(GetwsComercialSoap).ObtenerFormasPago(Credenciales(), Dispositivo());
                  },
              .mapa = {"IdsFormasPago",
                       {{"ID", Campo(&R::IdFormaPago)},
                        {"Descripcion",
                         [locale = QLocale()](const R& r) { return Limpio(locale.toUpper(r.FormaPago)); }},
                        {"ContabilizaDocumento", Campo(&R::ContabilizaDocumentos, BooleanoNumero)},
                        {"UsaReferencia", Campo(&R::UsaReferencia, BooleanoNumero)}},
                       {"ID"}},
              .llamada = Llamada::Directa,
              .filaFallida = FilaFallida::SeOmite,
              .falloInsertar = QStringLiteral("Error al insertar idsformaspago: "),
              .falloActualizar = QStringLiteral("Error al actualizar IdsFormasPago : "),
              .nombreFila = [](const R& r) { return r.FormaPago; },
          });
}

}  // namespace zarvo::sync
