/*
 * Brings the terminal's catalogue tables in line with the back office web services. Most functions
 * fill a `Catalogo` with the web call, the column map and the rules for missing or failing rows,
 * and `GuardarCatalogo` then does the work. Stock goes through `GuardarExistencias` instead, and
 * packages run their own loop, because a stored package starts a second download for its lines.
 * They share the `ContextoDescarga`: connection, service parameters, progress screen and the flag
 * `ErrorDescargaCatalogo`, which a later download may overwrite. The configuration clean-up and
 * the tax duplicate check stand apart and need just a connection.
 */
#include "sync/DescargasCatalogo.h"

#include <QDate>
#include <QSet>
#include <optional>

#include "backoffice/wsCategoriasHorarios.h"
#include "backoffice/wsCategoriasProductos.h"
#include "backoffice/wsComercial.h"
#include "backoffice/wsConceptosSkims.h"
#include "backoffice/wsConversionesUnidadesMedida.h"
#include "backoffice/wsDetallePaquete.h"
#include "backoffice/wsEmpresas.h"
#include "backoffice/wsMonedas.h"
#include "backoffice/wsPaquetes.h"
#include "backoffice/wsProductosCapas.h"
#include "backoffice/wsProductosCaracteristicas.h"
#include "backoffice/wsPromociones.h"
#include "backoffice/wsPromocionesAplica.h"
#include "backoffice/wsTiposCambio.h"
#include "backoffice/wsUnidadesDeMedida.h"
#include "backoffice/wsUsuarios.h"
#include "backoffice/wsVendedores.h"
#include "core/Dispositivo.h"
#include "core/Logs.h"
#include "core/modules/LNFormasPagoPorCaja.h"
#include "payment/TiposCambio.h"
#include "sync/Catalogo.h"
#include "sync/EscrituraSoap.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo::sync {

using namespace backoffice;

namespace {

// The bytes of `what()` are read as UTF-8, so accented text in a log line depends on the exception
// having been built in UTF-8.
QString Mensaje(const std::exception& e) { return QString::fromUtf8(e.what()); }

// A delete of one company's or package's rows.
std::function<void()> BorrarDe(bd::Conexion& conexion, const char* sql, const char* parametro, int valor) {
  // The connection is held by reference, and `sql` and `parametro` as bare pointers, so all three
  // must outlive the returned function. The catalogues pass string literals, which last for the
  // whole program; a caller that builds its SQL at run time has to keep the buffer until the
  // function has run.
  return [&conexion, sql, parametro, valor] {
    // The statement is prepared when the function is called, not when it is made, so filling a
    // `Catalogo` does not touch the database yet.
    bd::Sentencia borrado = conexion.Preparar(sql);
    borrado.Enlazar(parametro, valor);
    borrado.Ejecutar();
  };
}

// The same deferred form for a delete without parameters. Here too the text is kept as a pointer
// and is not copied.
std::function<void()> BorrarTodo(bd::Conexion& conexion, const char* sql) {
  return [&conexion, sql] { conexion.Ejecutar(sql); };
}

// Returns a copy of the credentials, unlike `Dispositivo` below, whose reference points into the
// context and must not outlive it.
soap::Credenciales Credenciales(const ContextoDescarga& c) { return c.parametros.credenciales; }
const QString& Dispositivo(const ContextoDescarga& c) { return c.parametros.idDispositivo; }

// Takes one of the `Getws...Soap` factories and calls it with the context's URL and transport, so
// a download names nothing but its factory. The client is returned by value, and in the calls
// below it is a temporary that lives until the end of the full expression, which is after the
// service call has returned.
template <class Fabrica>
auto Servicio(const ContextoDescarga& c, Fabrica fabrica) {
  return fabrica(c.parametros.urlServiciosWeb, c.parametros.transporte);
}

// The three columns of a characteristic slot of a combination; an absent
// characteristic leaves its slot empty.
void AgregarCaracteristica(Columnas<clProductoCaracteristica>& columnas, bd::Identificador id,
                           bd::Identificador clave, bd::Identificador descripcion,
                           clCaracteristicas clProductoCaracteristica::*campo,
                           bool clProductoCaracteristica::*hay) {
  using R = clProductoCaracteristica;
  // The member pointers are captured by value, so the stored functions stay valid after this call
  // returns. The `hay` flag decides, not the content of the member: when it is false the id is
  // written as 0 and both texts come from a null `QString`, whatever the slot's object holds.
  columnas.push_back({id, [=](const R& r) { return Entero(r.*hay ? (r.*campo).IdCaracteristica : 0); }});
  columnas.push_back(
      {clave, [=](const R& r) { return Texto(r.*hay ? (r.*campo).ClaveCaracteristica : QString()); }});
  columnas.push_back({descripcion, [=](const R& r) {
                        return Texto(r.*hay ? (r.*campo).DescripcionCaracteristica : QString());
                      }});
}

// The stock downloads: a tuple whose Item3 holds every row, no status.
template <class Tupla, class Fila>
void GuardarExistencias(ContextoDescarga& c, const QString& nombre, const QString& entidad,
                        bd::Identificador tabla, bd::Identificador columnaId, int Fila::*id,
                        const QString& fallo, int idEmpresa, const std::function<Tupla()>& llamada) {
  // The tuple is wrapped in an optional so that having no answer can be told from an answer
  // without rows. The first must keep the stored stock, the second must empty it.
  const std::optional<Tupla> respuesta = Obtener(
      c, nombre, [&] { return std::optional<Tupla>(llamada()); }, Llamada::ProtegidaSinLimpiar);
  // Leaves before the delete, so the company's stored stock stays as it was.
  if (!respuesta) return;
  const auto filas = soap::FilasDeTupla(*respuesta);
  const int total = int(filas.size());
  // The progress display is not started for an empty answer, as there would be nothing to count.
  if (total > 0) c.pantalla.Inicio(QStringLiteral("Sincronizando ") + entidad, entidad, total);
  // A table name cannot be a bound parameter, so it is joined into the text; for the layers this
  // gives `DELETE FROM IdsExistenciaCapas WHERE IdEmpresa = :PIdEmpresa`. The result needs a named
  // variable because `BorrarDe` keeps just the pointer to its characters.
  const QByteArray borrado = QByteArray("DELETE FROM ") + tabla + " WHERE IdEmpresa = :PIdEmpresa";
  // The trailing parentheses run the delete at once, while `borrado` is still alive. It sits
  // outside the `try` below, so a failure here leaves the function before a row is inserted. Stock
  // of other companies is not touched.
  BorrarDe(c.conexion, borrado.constData(), "PIdEmpresa", idEmpresa)();
  // With no rows the delete was the whole job. This also returns before the flag is set at the
  // end, so `ErrorDescargaCatalogo` keeps the value it had.
  if (total == 0) return;
  // `IdExistenciaServidor` is written as a constant 0. `IdEmpresa` comes from the argument and not
  // from the row, so the rows inserted belong to the very company whose rows were just deleted.
  // The last list, the key columns, is empty because this map is used for plain inserts.
  const Mapa<Fila> mapa{tabla,
                        {{"IdExistenciaServidor", [](const Fila&) { return Entero(0); }},
                         {columnaId, [id](const Fila& f) { return Entero(f.*id); }},
                         {"Existencia", [](const Fila& f) { return Numero(f.Existencia); }},
                         {"IdEmpresa", [idEmpresa](const Fila&) { return Entero(idEmpresa); }},
                         {"IdAlmacen", [](const Fila& f) { return Entero(f.IdAlmacen); }}},
                        {}};
  // One insert is made before the loop and run again with the values of each row.
  Escritura<Fila> insercion = mapa.Insercion(c.conexion);
  for (int i = 0; i < total; ++i) {
    try {
      // The `try` covers a single row, so one that the store refuses does not stop those after it.
      insercion.Ejecutar(filas[i]);
    } catch (const std::exception&) {
      // The log line joins the catalogue's own prefix and the text of the insert; the exception's
      // message is not part of it.
      EscribirLogExcepciones(fallo + insercion.Texto());
    }
    // Refused rows are counted too, so the display reaches the total. The count starts at 1: the
    // row at index 0 of 200 is shown as 1.
    c.pantalla.Cuenta(i + 1, entidad, total);
  }
  // Getting here means the answer came and the old rows were replaced. Single refused rows are
  // logged but do not make the download a failed one.
  c.ErrorDescargaCatalogo = false;
}

}  // namespace

// Downloads the product layers of one company. The service hands its rows over in batches through
// `recibir`, so this fills `llamarPorLotes` where most catalogues fill `llamar`. Rows are matched
// on the back office id in `IdProductoCapaServidor`, and since a match may lead to an update,
// there are separate failure texts for insert and update.
void ActualizarProductosCapas(ContextoDescarga& c, int idEmpresa) {
  using R = clProductoCapa;
  // The column names go into the SQL as they are written, so `FechaHotaCaducidad` has to keep its
  // spelling for as long as the table has it, although the field it reads is `FechaHoraCaducidad`.
  // `Baja` is stored like any other value; no row is dropped here because of it.
  Catalogo<R> d{
      .nombre = QStringLiteral("Productos Capas"),
      .entidad = QStringLiteral("Capas"),
      .llamarPorLotes =
          [&](const soap::RecibirLote<R>& recibir) {
            // This lambda and those of the other catalogues capture by reference. The descriptor
            // must therefore be used up before the function returns, and must not be stored for
            // later.
            Servicio(c, GetwsProductosCapasSoap)
                .ObtenerCapasProductosPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa, recibir);
          },
      .mapa = {"IdsProductosCapas",
               {{"IdProductoCapaServidor", Campo(&R::IdProductoCapa)},
                {"IdProducto", Campo(&R::IdProducto)},
                {"NumeroSerie", Campo(&R::NumeroSerie)},
                {"NumeroLote", Campo(&R::NumeroLote)},
                {"NumeroPedimento", Campo(&R::NumeroPedimento)},
                {"FechaHoraPedimento", Campo(&R::FechaHoraPedimento)},
                {"FechaHoraFabricacion", Campo(&R::FechaHoraFabricacion)},
                {"FechaHotaCaducidad", Campo(&R::FechaHoraCaducidad)},
                {"NumeroAduana", Campo(&R::NumeroAduana)},
                {"Aduana", Campo(&R::Aduana)},
                {"ClaveSAT", Campo(&R::ClaveSAT)},
                {"NumeroProducto", Campo(&R::NumeroProducto)},
                {"CodigoProducto", Campo(&R::CodigoProducto)},
                {"DescripcionProducto", Campo(&R::DescripcionProducto)},
                {"Baja", Campo(&R::Baja)}},
               {"IdProductoCapaServidor"}},
      .sinFilas = SinFilas::SeIgnora,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::PorBusqueda,
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar Capa: "),
      .falloActualizar = QStringLiteral("Error al Actualizar Capa: "),
  };

  // Up to here nothing has been asked for or written; the descriptor only says how. The service
  // call and the writes start with this line.
  GuardarCatalogo(c, d);
}

// Works like the layers, with batches and a match on the back office id, but the map is built in
// two steps. The initialiser gives 8 columns, and three calls to `AgregarCaracteristica` then add
// 3 each, so a row is written with 17.
void ActualizarProductosCaracteristicas(ContextoDescarga& c, int idEmpresa) {
  using R = clProductoCaracteristica;
  // The price column has a longer name than its field: `PrecioUnitarioCaracteristicaProducto` is
  // filled from `PrecioUnitarioCaracteristica`.
  Catalogo<R> d{
      .nombre = QStringLiteral("Productos Características"),
      .entidad = QStringLiteral("Características"),
      .llamarPorLotes =
          [&](const soap::RecibirLote<R>& recibir) {
            Servicio(c, GetwsProductosCaracteristicasSoap)
                .ObtenerCaracteristicasProductosPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa,
                                                           recibir);
          },
      .mapa = {"IdsProductosCaracteristicas",
               {{"IdProductoCaracteristicaServidor", Campo(&R::IdProductoCaracteristica)},
                {"IdProducto", Campo(&R::IdProducto)},
                {"NumeroProductoCaracteristica", Campo(&R::NumeroProductoCaracteristica)},
                {"NumeroProducto", Campo(&R::NumeroProducto)},
                {"CodigoProducto", Campo(&R::CodigoProducto)},
                {"DescripcionProducto", Campo(&R::DescripcionProducto)},
                {"Baja", Campo(&R::Baja)},
                {"PrecioUnitarioCaracteristicaProducto", Campo(&R::PrecioUnitarioCaracteristica)}},
               {"IdProductoCaracteristicaServidor"}},
      .sinFilas = SinFilas::SeIgnora,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::PorBusqueda,
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar Cararacteristica: "),
      .falloActualizar = QStringLiteral("Error al Actualizar Cararacteristica: "),
  };

  // The column names, the member and its `_Specified` flag must carry the same slot number. The
  // three slots have the same types, so a mixed pair would compile and store one characteristic
  // under the number of another. The columns have to be added before `GuardarCatalogo` receives
  // the map.
  AgregarCaracteristica(d.mapa.columnas, "IdCaracteristica1", "ClaveCaracteristica1",
                        "DescripcionCaracteristica1", &R::Cararteristica1, &R::Cararteristica1_Specified);
  AgregarCaracteristica(d.mapa.columnas, "IdCaracteristica2", "ClaveCaracteristica2",
                        "DescripcionCaracteristica2", &R::Cararteristica2, &R::Cararteristica2_Specified);
  AgregarCaracteristica(d.mapa.columnas, "IdCaracteristica3", "ClaveCaracteristica3",
                        "DescripcionCaracteristica3", &R::Cararteristica3, &R::Cararteristica3_Specified);
  GuardarCatalogo(c, d);
}

// Replaces the layer stock of one company as a whole, with no match by row: what the answer does
// not bring is gone afterwards.
void ActualizarExistenciaCapas(ContextoDescarga& c, int idEmpresa) {
  using T = ValueTupleOfInt32StringListOfEExistenciasProductoCapa;
  // Both template arguments have to be written out. A lambda is not itself a `std::function`, so
  // the tuple type cannot be deduced from the last argument.
  GuardarExistencias<T, EExistenciasProductoCapa>(
      c, QStringLiteral("Existencia Capas"), QStringLiteral("Existencia Capas"), "IdsExistenciaCapas",
      "IdProductoCapa", &EExistenciasProductoCapa::IdProductoCapa,
      QStringLiteral("Error al insertar Existencia Prodcuto Capa: "), idEmpresa, [&] {
        // The stock comes from the same service as the layers themselves, but in a single answer
        // and not in batches.
        return Servicio(c, GetwsProductosCapasSoap)
            .ObtenerExistenciasPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
      });
}

// The counterpart for characteristics; it differs from the layer stock in the service, the table,
// the id column and the texts.
void ActualizarExistenciaCaracteristicas(ContextoDescarga& c, int idEmpresa) {
  using T = ValueTupleOfInt32StringListOfEExistenciasProductoCaracteristica;
  // The first text names the download for `Obtener`; the second is the one shown on the progress
  // screen. That is why they can differ in wording and accents.
  GuardarExistencias<T, EExistenciasProductoCaracteristica>(
      c, QStringLiteral("Existencias Caracteristicas"), QStringLiteral("Existencia Características"),
      "IdsExistenciaCaracteristicas", "IdProductoCaracteristica",
      &EExistenciasProductoCaracteristica::IdProductoCaracteristica,
      QStringLiteral("Error al insertar Existencia Producto Caracteristica: "), idEmpresa, [&] {
        return Servicio(c, GetwsProductosCaracteristicasSoap)
            .ObtenerExistenciasPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
      });
}

// Here `idEmpresa` just selects what the service is asked for; the stored `IdEmpresa` is the one
// each row brings. No `borrarAntes` is set, so the table is not emptied first, and rows are
// replaced one by one on `IdPromocionServidor`.
void ActualizarPromociones(ContextoDescarga& c, int idEmpresa) {
  using R = clPromociones;
  // `IdEstatusPromocion` is given the converter `EnteroTexto`, while the other columns rely on
  // what `Campo` does for the type of their field. Dropping that argument would change how the
  // status id is stored.
  Catalogo<R> d{
      .nombre = QStringLiteral("Promociones"),
      .entidad = QStringLiteral("Promociones"),
      .llamar =
          [&] {
            return Servicio(c, GetwsPromocionesSoap)
                .ObtenerPromocionesPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
          },
      .mapa = {"IdsPromociones",
               {{"IdPromocionServidor", Campo(&R::IdPromocion)},
                {"Nombre", Campo(&R::Nombre)},
                {"Descripcion", Campo(&R::Descripcion)},
                {"IdTipoPromocion", Campo(&R::IdTipoPromocion)},
                {"TipoPromocion", Campo(&R::TipoPromocion)},
                {"MontoPrecio", Campo(&R::MontoPrecio)},
                {"MontoPorcentaje", Campo(&R::MontoPorcentaje)},
                {"Cantidad1", Campo(&R::Cantidad1)},
                {"Cantidad2", Campo(&R::Cantidad2)},
                {"PeriodoPromocion", Campo(&R::PeriodoPromocion)},
                {"FechaInicial", Campo(&R::FechaInicial)},
                {"FechaFinal", Campo(&R::FechaFinal)},
                {"IdEstatusPromocion", Campo(&R::IdEstatusPromocion, EnteroTexto)},
                {"EstatusPromocion", Campo(&R::EstatusPromocion)},
                {"Observaciones", Campo(&R::Observaciones)},
                {"AplicaTodosProductos", Campo(&R::AplicaTodosProductos)},
                {"AplicaporProductos", Campo(&R::AplicaPorProductos)},
                {"AplicaPorCatsProductos", Campo(&R::AplicaPorCatsProductos)},
                {"AplicaTodosClientes", Campo(&R::AplicaTodosClientes)},
                {"AplicaPorClientes", Campo(&R::AplicaPorClientes)},
                {"AplicaPorCatsClientes", Campo(&R::AplicaPorCatsClientes)},
                {"TipoDescuento", Campo(&R::TipoDescuento)},
                {"Horario1", Campo(&R::Horario1)},
                {"Horario1HoraInicio", Campo(&R::Horario1HoraInicio)},
                {"Horario1HoraFin", Campo(&R::Horario1HoraFin)},
                {"Horario2", Campo(&R::Horario2)},
                {"Horario2HoraInicio", Campo(&R::Horario2HoraInicio)},
                {"Horario2HoraFin", Campo(&R::Horario2HoraFin)},
                {"Horario3", Campo(&R::Horario3)},
                {"Horario3HoraInicio", Campo(&R::Horario3HoraInicio)},
                {"Horario3HoraFin", Campo(&R::Horario3HoraFin)},
                {"IdEmpresa", Campo(&R::IdEmpresa)}},
               {"IdPromocionServidor"}},
      .sinFilas = SinFilas::Falla,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::PorFila,
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar IdsPromociones: "),
  };

  GuardarCatalogo(c, d);
}

// Downloads what each promotion applies to: products, categories, clients or client categories.
// The map writes no `IdEmpresa`, so a stored row does not tell which company it was asked for. The
// promotion's id is stored here as `IdPromocion`, while `IdsPromociones` keeps its own as
// `IdPromocionServidor`.
void ActualizarPromocionesAplica(ContextoDescarga& c, int idEmpresa) {
  using R = clPromocionesAplica;
  // This is the one catalogue in the file that asks for `Registro::ConError`; the others use
  // `SoloSentencia`.
  Catalogo<R> d{
      .nombre = QStringLiteral("Promociones Aplica"),
      .entidad = QStringLiteral("Promociones Aplica"),
      .llamar =
          [&] {
            return Servicio(c, GetwsPromocionesAplicaSoap)
                .ObtenerPromocionesAplicaPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
          },
      .mapa = {"IdsPromocionesAplica",
               {{"IdPromocionAplicaServidor", Campo(&R::IdPromocionAplica)},
                {"IdPromocion", Campo(&R::IdPromocion)},
                {"IdProducto", Campo(&R::IdProducto)},
                {"IdCategoria", Campo(&R::IdCategoria)},
                {"IdCliente", Campo(&R::IdCliente)},
                {"IdCategoriaCliente", Campo(&R::IdCategoriaCliente)},
                {"IdTipoPromocionAplica", Campo(&R::IdTipoPromocionAplica)},
                {"IdTipoPromocion", Campo(&R::IdTipoPromocion)},
                {"NombrePromocion", Campo(&R::NombrePromocion)},
                {"TipoPromocion", Campo(&R::TipoPromocion)},
                {"EstatusPromocion", Campo(&R::EstatusPromocion)},
                {"PeriodoPromocion", Campo(&R::PeriodoPromocion)},
                {"TipoDescuento", Campo(&R::TipoDescuento)},
                {"Cantidad1", Campo(&R::Cantidad1)},
                {"NumeroProducto", Campo(&R::NumeroProducto)},
                {"Producto", Campo(&R::Producto)},
                {"Categoria", Campo(&R::Categoria)},
                {"DescripcionCategoria", Campo(&R::DescripcionCategoria)},
                {"NumeroCliente", Campo(&R::NumeroCliente)},
                {"RazonSocialCliente", Campo(&R::RazonSocialCliente)},
                {"RFCCliente", Campo(&R::RFCCliente)},
                {"CategoriaCliente", Campo(&R::CategoriaCliente)},
                {"Baja", Campo(&R::Baja)},
                {"IdCategoriaPrecio", Campo(&R::IdCategoriaPrecio)},
                {"CategoriaPrecio", Campo(&R::CategoriaPrecio)},
                {"PorcDescuento", Campo(&R::PorcDescuento)},
                {"TipoPromocionAplica", Campo(&R::TipoPromocionAplica)}},
               {"IdPromocionAplicaServidor"}},
      .sinFilas = SinFilas::Falla,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::PorFila,
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::ConError,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar IdsPromocionesAplica: "),
  };

  GuardarCatalogo(c, d);
}

// The back office id is stored directly as `IdUnidadMedida`, without a separate server id column,
// and it is also the key on which rows are replaced. `UsaBascula` has its own converter,
// `Bandera`.
void ActualizarUnidadesDeMedida(ContextoDescarga& c, int idEmpresa) {
  using R = clUnidadMedida;
  Catalogo<R> d{
      .nombre = QStringLiteral("Unidades de Medida"),
      .entidad = QStringLiteral("Unidades"),
      .llamar =
          [&] {
            return Servicio(c, GetwsUnidadesDeMedidaSoap)
                .ObtenerUnidadesDeMedidaPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
          },
      .mapa = {"IdsUnidadesMedida",
               {{"IdUnidadMedida", Campo(&R::IdUnidadMedida)},
                {"IdEmpresa", Campo(&R::IdEmpresa)},
                {"ClaveUnidad", Campo(&R::ClaveUnidad)},
                {"ClaveSAT", Campo(&R::ClaveSAT)},
                {"Descripcion", Campo(&R::Descripcion)},
                {"UsaBascula", Campo(&R::UsaBascula, Bandera)},
                {"FactorConversion", Campo(&R::FactorConversion)},
                {"NumeroDecimales", Campo(&R::NumeroDecimales)}},
               {"IdUnidadMedida"}},
      .sinFilas = SinFilas::Falla,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::PorFila,
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar IdsUnidadesMedida: "),
  };

  GuardarCatalogo(c, d);
}

// Each row joins two units by id with a factor between them. Nothing here checks that both units
// are present in `IdsUnidadesMedida`, so this download does not depend on the units having been
// stored first.
void ActualizarConversionesUnidadesMedida(ContextoDescarga& c, int idEmpresa) {
  using R = clConversionUnidadMedida;
  Catalogo<R> d{
      .nombre = QStringLiteral("Conversiones Unidades de Medida"),
      .entidad = QStringLiteral("Conversiones Unidades de Medida"),
      .llamar =
          [&] {
            return Servicio(c, GetwsConversionesUnidadesMedidaSoap)
                .ObtenerConversionesUnidadesDeMedidaPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
          },
      .mapa = {"IdsConversionesUnidadesMedida",
               {{"IdConversionUnidadMedida", Campo(&R::IdConversionUnidadMedida)},
                {"IdEmpresa", Campo(&R::IdEmpresa)},
                {"IdUnidadMedida1", Campo(&R::IdUnidadMedida1)},
                {"IdUnidadMedida2", Campo(&R::IdUnidadMedida2)},
                {"FactorConversion", Campo(&R::FactorConversion)},
                {"IdConversionTORVANE", Campo(&R::IdConversionTORVANE)}},
               {"IdConversionUnidadMedida"}},
      .sinFilas = SinFilas::Falla,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::PorFila,
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar IdsConversionesUnidadesMedida: "),
  };

  GuardarCatalogo(c, d);
}

// The call takes no company, and the map stores none: the categories are shared by the companies
// of the terminal.
void ActualizarCategoriasProductos(ContextoDescarga& c) {
  using R = clCategoriaProducto;
  Catalogo<R> d{
      .nombre = QStringLiteral("Categorías Productos"),
      .entidad = QStringLiteral("Categorías Productos"),
      .llamar =
          [&] {
            return Servicio(c, GetwsCategoriasProductosSoap)
                .ObtenerCategoriasProducto(Credenciales(c), Dispositivo(c));
          },
      .mapa = {"IdsCategoriasProductos",
               {{"IdCategoriaServidor", Campo(&R::IdCategoria)},
                {"Categoria", Campo(&R::Categoria)},
                {"Descripcion", Campo(&R::Descripcion)},
                {"IdTipoCategoriaProducto", Campo(&R::IdTipoCategoriaProducto)}},
               {"IdCategoriaServidor"}},
      .sinFilas = SinFilas::Falla,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::PorFila,
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar IdsCategoriaProducto: "),
  };

  GuardarCatalogo(c, d);
}

namespace {

// A rate typed at the terminal (IdTipoCambioWeb 0) holding the id a
// downloaded rate brings moves to the next free id, in the download's
// transaction, instead of making that row fail. One without a currency key,
// left by an older version, is read by no one and the store would refuse its
// copy: it only goes.
void MoverTipoCambioLocal(bd::Conexion& conexion, int idTipoCambio) {
  // A copy under the next row id the engine gives, then the old row goes.
  bd::Sentencia copia = conexion.Preparar(
      "INSERT INTO IdsTiposCambio (Valor, FechaAplica, IdEmpresa, ClaveMoneda, IdTipoCambioWeb) "
      "SELECT Valor, FechaAplica, IdEmpresa, ClaveMoneda, IdTipoCambioWeb FROM IdsTiposCambio "
      "WHERE IdTipoCambio = :PIdTipoCambio AND IfNull(IdTipoCambioWeb, 0) = 0 "
      "AND trim(IfNull(ClaveMoneda, '')) <> ''");
  // `IdTipoCambio` is missing from the insert's column list, which is what lets the engine give
  // the copy a new id. Both statements demand a web id of 0 or null, so a downloaded rate with
  // this id is left alone, and when the id is free neither statement changes anything.
  copia.Enlazar("PIdTipoCambio", idTipoCambio);
  copia.Ejecutar();
  bd::Sentencia borrado = conexion.Preparar(
      "DELETE FROM IdsTiposCambio WHERE IdTipoCambio = :PIdTipoCambio AND IfNull(IdTipoCambioWeb, 0) = 0");
  // The delete must come after the copy, which reads its values from this very row. If a typed
  // rate holds id 57 and the download brings 57, the typed one first gets a new id, then 57 is
  // freed for the downloaded row.
  borrado.Enlazar("PIdTipoCambio", idTipoCambio);
  borrado.Ejecutar();
}

}  // namespace

// Downloads the exchange rates of the current day, for which typed and downloaded rates share one
// table. A typed rate must survive the download even when the ids collide, and a rate outside the
// admitted range must not be stored.
void ActualizarTiposCambio(ContextoDescarga& c) {
  using R = EWTipoCambio;
  // Midnight in the terminal's local time. The service is given UTC, so in a zone six hours
  // behind, the period asked for starts at 06:00 UTC of the same date.
  const QDateTime inicioDelDia(QDate::currentDate(), QTime(0, 0));
  // One field fills two columns: the downloaded id goes into both `IdTipoCambio` and
  // `IdTipoCambioWeb`, and a web id other than 0 is what marks a rate as downloaded. As the key is
  // `IdTipoCambioWeb`, a typed rate is not matched by it even if its `IdTipoCambio` is the same;
  // `antesDeInsertar` moves that one out of the way.
  Catalogo<R> d{
      .nombre = QStringLiteral("TiposCambio"),
      .entidad = QStringLiteral("Tipos Cambio"),
      .llamar =
          [&] {
            // The end of the period is read when the call is made, its start when the function
            // began.
            return Servicio(c, GetwsTiposCambioSoap)
                .ObtenerTiposCambio(Credenciales(c), Dispositivo(c), inicioDelDia.toUTC(),
                                    QDateTime::currentDateTimeUtc());
          },
      .mapa = {"IdsTiposCambio",
               {{"IdTipoCambio", Campo(&R::IdTipoCambio)},
                {"Valor",
                 Campo(&R::Valor,
                       [](const soap::Decimal& v) -> Valor { return RedondearTipoCambio(v.ToDouble()); })},
                {"FechaAplica", Campo(&R::FechaAplica)},
                {"IdEmpresa", Campo(&R::IdEmpresa)},
                {"ClaveMoneda", Campo(&R::ClaveMoneda)},
                {"IdTipoCambioWeb", Campo(&R::IdTipoCambio)}},
               {"IdTipoCambioWeb"}},
      .sinFilas = SinFilas::Falla,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::PorFilaBajoSuGuarda,
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar IdsTiposCambio: "),
      .antesDeInsertar = [&c](const R& fila) { MoverTipoCambioLocal(c.conexion, fila.IdTipoCambio); },
      .rechazo = [](const R& fila) -> std::optional<QString> {
        // An empty optional lets the row through; a text is the reason for refusing it. The test
        // looks at the rate as it was received, not at the rounded value the map would store. The
        // message names the rate, the currency and the id, so the row can be found at the back
        // office.
        if (TipoCambioAdmitido(fila.Valor.ToDouble())) return std::nullopt;
        return QStringLiteral("No se guardó el tipo de cambio %1 de %2 (Id %3): ")
                   .arg(fila.Valor.Texto(), fila.ClaveMoneda)
                   .arg(fila.IdTipoCambio) +
               kTipoCambioNoAdmitido;
      },
  };

  GuardarCatalogo(c, d);
}

// Replaces the whole table. `borrarAntes` empties it, so there is no replacement by row
// (`Reemplazo::Ninguno`) and the list of key columns stays empty. The sellers, the managers and
// the currencies below follow the same pattern.
void ActualizarConceptosSkims(ContextoDescarga& c) {
  using R = clConceptosSkims;
  Catalogo<R> d{
      .nombre = QStringLiteral("Conceptos Skims"),
      .entidad = QStringLiteral("Conceptos Skims"),
      .llamar =
          [&] {
            return Servicio(c, GetwsConceptosSkimsSoap)
                .ObtenerConceptosSkims(Credenciales(c), Dispositivo(c));
          },
      .mapa = {"IdsConceptosSkims",
               {{"IdConceptoSkim", Campo(&R::IdConceptoSkim)},
                {"ConceptoSkim", Campo(&R::ConceptoSkim)},
                {"Baja", Campo(&R::Baja)},
                {"IdTipoSkim", Campo(&R::IdTipoSkim)}},
               {}},
      .sinFilas = SinFilas::Falla,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::Ninguno,
      .borrarAntes = BorrarTodo(c.conexion, "DELETE FROM IdsConceptosSkims"),
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar IdsConceptosSkims: "),
  };

  GuardarCatalogo(c, d);
}

// The delete has no company filter, although rows carry an `IdEmpresa`: the call is not limited to
// a company either, so both cover the same set of sellers.
void ActualizarVendedores(ContextoDescarga& c) {
  using R = clVendedor;
  Catalogo<R> d{
      .nombre = QStringLiteral("Vendedores"),
      .entidad = QStringLiteral("Vendedores"),
      .llamar =
          [&] { return Servicio(c, GetwsVendedoresSoap).ObtenerVendedores(Credenciales(c), kIdDispositivo); },
      .mapa = {"IdsVendedores",
               {{"IdVendedorServidor", Campo(&R::IdVendedor)},
                {"NombreUsuario", Campo(&R::NombreUsuario)},
                {"IdEmpresa", Campo(&R::IdEmpresa)},
                {"IdAlmacen", Campo(&R::IdAlmacen)}},
               {}},
      .sinFilas = SinFilas::Falla,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::Ninguno,
      .borrarAntes = BorrarTodo(c.conexion, "DELETE FROM IdsVendedores"),
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar IdsVendedor: "),
  };

  // This download names its device itself.
  GuardarCatalogo(c, d);
}

// The service is called with the credentials alone, without a device. This is also the only
// catalogue here that sets `estado`; the others leave it at its default. `Clave` is filled from
// the field `ClaveGerente`.
void ActualizarUsuariosGerente(ContextoDescarga& c) {
  using R = clUsuario;
  Catalogo<R> d{
      .nombre = QStringLiteral("Usuarios Gerentes"),
      .entidad = QStringLiteral("Usuarios Gerente"),
      .llamar = [&] { return Servicio(c, GetwsUsuariosSoap).ObtenerUsuariosGerentes(Credenciales(c)); },
      .mapa = {"IdsUsuariosGerente",
               {{"IdUsuarioGerenteServidor", Campo(&R::IdUsuario)},
                {"Usuario", Campo(&R::Usuario)},
                {"Clave", Campo(&R::ClaveGerente)}},
               {}},
      .estado = Estado::Ultimo,
      .sinFilas = SinFilas::Falla,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::Ninguno,
      .borrarAntes = BorrarTodo(c.conexion, "DELETE FROM IdsUsuariosGerente"),
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar IdsUsuariosGerente: "),
  };

  GuardarCatalogo(c, d);
}

// Replaces the lines of one package. `ActualizarPaquetes` runs it once for each package it has
// stored, so it works inside that loop and gives no name or entity of its own.
void ActualizarDetallesPaquete(ContextoDescarga& c, int idPaquete) {
  using R = clDetallePaquete;
  Catalogo<R> d{
      .entidad = {},
      .llamar =
          [&] {
            // With `Llamada::Directa` the failure has to be dealt with inside the lambda, so an
            // exception of the service does not reach the loop over the packages.
            try {
              QList<R> respuesta = Servicio(c, GetwsDetallePaqueteSoap)
                                       .ObtenerDetallesPaquete(Credenciales(c), Dispositivo(c), idPaquete);
              // At this point the flag speaks for the call alone; the answer's status and rows are
              // looked at later, by `GuardarCatalogo`.
              c.ErrorDescargaCatalogo = false;
              return respuesta;
            } catch (const std::exception& e) {
              // The same text goes to the log and to the screen.
              const QString texto = QStringLiteral("Excepción TEST: ") + Mensaje(e);
              EscribirLogExcepciones(texto);
              c.ErrorDescargaCatalogo = true;
              c.pantalla.Mensaje(texto);
              // An empty list stands for the failed call, with neither a status nor rows in it.
              // The type is written out because both returns of the lambda must have the same one.
              return QList<R>();
            }
          },
      .mapa = {"IdsDetallePaquete",
               {{"IdDetallePaqueteServidor", Campo(&R::IdDetallePaquete)},
                {"IdPaqueteServidor", Campo(&R::IdPaquete)},
                {"IdProducto", Campo(&R::IdProducto)},
                {"NumeroProducto", Campo(&R::NumeroProducto)},
                {"CodigoProducto", Campo(&R::CodigoProducto)},
                {"Cantidad", Campo(&R::Cantidad)},
                {"ClaveUnidad", Campo(&R::ClaveUnidad)},
                {"CantidadBase", Campo(&R::CantidadBase)},
                {"ClaveUnidadBase", Campo(&R::ClaveUnidadBase)}},
               {}},
      // The call handles its own failure.
      .llamada = Llamada::Directa,
      .sinFilas = SinFilas::Falla,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::Ninguno,
      .borrarAntes =
          BorrarDe(c.conexion, "DELETE FROM IdsDetallePaquete WHERE IdPaqueteServidor = :PIdPaquete",
                   "PIdPaquete", idPaquete),
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar IdsDetallesPaquete: "),
  };

  GuardarCatalogo(c, d);
}

void ActualizarFormasPagoPorCaja(ContextoDescarga& c, int idCaja) {
  // The qualifier is needed: without it the lookup would stop at this function, which has the same
  // name, and would not reach the one in `zarvo`. That one receives the connection and the
  // parameters but not the context, so it cannot change the error flag or the progress screen.
  zarvo::ActualizarFormasPagoPorCaja(c.conexion, c.parametros.urlServiciosWeb, c.parametros.transporte,
                                     Credenciales(c), Dispositivo(c), idCaja);
}

// The delete uses the company passed in, while the rows written carry the company they bring. The
// two agree as long as the service answers for the company it was asked about. The map stores ten
// currency ids, one for each product price from 1 to 10.
void ActualizarEmpresasExtras(ContextoDescarga& c, int idEmpresa) {
  using R = clEmpresaExtra;
  Catalogo<R> d{
      .nombre = QStringLiteral("Empresas Extra"),
      .entidad = QStringLiteral("Empresas Extra"),
      .llamar =
          [&] {
            return Servicio(c, GetwsEmpresasSoap)
                .ObtenerEmpresasExtra(Credenciales(c), Dispositivo(c), idEmpresa);
          },
      .mapa = {"IdsEmpresasExtras",
               {{"IdEmpresaExtra", Campo(&R::IdEmpresaExtra)},
                {"IdEmpresa", Campo(&R::IdEmpresa)},
                {"IdMonedaPrecioProducto1", Campo(&R::IdMonedaPrecioProducto1)},
                {"IdMonedaPrecioProducto2", Campo(&R::IdMonedaPrecioProducto2)},
                {"IdMonedaPrecioProducto3", Campo(&R::IdMonedaPrecioProducto3)},
                {"IdMonedaPrecioProducto4", Campo(&R::IdMonedaPrecioProducto4)},
                {"IdMonedaPrecioProducto5", Campo(&R::IdMonedaPrecioProducto5)},
                {"IdMonedaPrecioProducto6", Campo(&R::IdMonedaPrecioProducto6)},
                {"IdMonedaPrecioProducto7", Campo(&R::IdMonedaPrecioProducto7)},
                {"IdMonedaPrecioProducto8", Campo(&R::IdMonedaPrecioProducto8)},
                {"IdMonedaPrecioProducto9", Campo(&R::IdMonedaPrecioProducto9)},
                {"IdMonedaPrecioProducto10", Campo(&R::IdMonedaPrecioProducto10)}},
               {}},
      .sinFilas = SinFilas::Falla,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::Ninguno,
      .borrarAntes = BorrarDe(c.conexion, "DELETE FROM IdsEmpresasExtras WHERE IdEmpresa = :PIdEmpresa",
                              "PIdEmpresa", idEmpresa),
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar IdsEmpresasExtra: "),
  };

  GuardarCatalogo(c, d);
}

// Stores, for each category, the days of the week and up to three time ranges, each with its own
// flag, start and end. Rows are replaced one by one on `IdCategoriaHorarioServidor`, without a
// delete of the table first.
void ActualizarCategoriasHorarios(ContextoDescarga& c) {
  using R = clCategoriaHorario;
  Catalogo<R> d{
      .nombre = QStringLiteral("Categorías Horarios"),
      .entidad = QStringLiteral("Categorias Horarios"),
      .llamar =
          [&] {
            return Servicio(c, GetwsCategoriasHorariosSoap)
                .ObtenerCategoriasHorarios(Credenciales(c), Dispositivo(c));
          },
      .mapa = {"IdsCategoriasHorarios",
               {{"IdCategoriaHorarioServidor", Campo(&R::IdCategoriaHorario)},
                {"IdCategoria", Campo(&R::IdCategoria)},
                {"Lun", Campo(&R::Lun)},
                {"Mar", Campo(&R::Mar)},
                {"Mie", Campo(&R::Mie)},
                {"Jue", Campo(&R::Jue)},
                {"Vie", Campo(&R::Vie)},
                {"Sab", Campo(&R::Sab)},
                {"Dom", Campo(&R::Dom)},
                {"Horario1", Campo(&R::Horario1)},
                {"Horario1HoraInicio", Campo(&R::Horario1HoraInicio)},
                {"Horario1HoraFin", Campo(&R::Horario1HoraFin)},
                {"Horario2", Campo(&R::Horario2)},
                {"Horario2HoraInicio", Campo(&R::Horario2HoraInicio)},
                {"Horario2HoraFin", Campo(&R::Horario2HoraFin)},
                {"Horario3", Campo(&R::Horario3)},
                {"Horario3HoraInicio", Campo(&R::Horario3HoraInicio)},
                {"Horario3HoraFin", Campo(&R::Horario3HoraFin)},
                {"Mensaje", Campo(&R::Mensaje)},
                {"Baja", Campo(&R::Baja)},
                {"Categoria", Campo(&R::Categoria)},
                {"DescripcionCategoria", Campo(&R::DescripcionCategoria)}},
               {"IdCategoriaHorarioServidor"}},
      .sinFilas = SinFilas::Falla,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::PorFila,
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar IdsCategoriaHorario: "),
  };

  GuardarCatalogo(c, d);
}

// Replaces the currencies of all companies at once: neither the call nor the delete names one, and
// `IdEmpresa` is taken from the row.
void ActualizarMonedas(ContextoDescarga& c) {
  using R = EWMoneda;
  Catalogo<R> d{
      .nombre = QStringLiteral("Monedas"),
      .entidad = QStringLiteral("Monedas"),
      .llamar = [&] { return Servicio(c, GetwsMonedasSoap).ObtenerMonedas(Credenciales(c), Dispositivo(c)); },
      .mapa = {"IdsMonedas",
               {{"IdMoneda", Campo(&R::IdMoneda)},
                {"IdEmpresa", Campo(&R::IdEmpresa)},
                {"Clave", Campo(&R::Clave)},
                {"Descripcion", Campo(&R::Descripcion)},
                {"ParaCobro", Campo(&R::ParaCobro)},
                {"ParaCambio", Campo(&R::ParaCambio)},
                {"IdMonedaTORVANEi", Campo(&R::IdMonedaTORVANEi)},
                {"DescripcionPlural", Campo(&R::DescripcionPlural)}},
               {}},
      .sinFilas = SinFilas::Falla,
      .respuestaFallida = RespuestaFallida::MarcaError,
      .reemplazo = Reemplazo::Ninguno,
      .borrarAntes = BorrarTodo(c.conexion, "DELETE FROM IdsMonedas"),
      .filaFallida = FilaFallida::SeOmite,
      .registro = Registro::SoloSentencia,
      .aviso = Aviso::Nunca,
      .falloInsertar = QStringLiteral("Error al insertar IdsMonedas: "),
  };

  GuardarCatalogo(c, d);
}

// Writes its own loop in place of a `Catalogo`, because after each stored package its lines have
// to be downloaded by a further call.
void ActualizarPaquetes(ContextoDescarga& c, int idEmpresa) {
  using R = clPaquetes;
  const QList<R> respuesta = Obtener(c, QStringLiteral("Paquetes"), [&] {
    return Servicio(c, GetwsPaquetesSoap)
        .ObtenerPaquetesPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
  });
  // The first element of the answer is its status, so fewer than two elements means there is no
  // package in it. The size must be tested first: it makes sure there is an element to read the
  // status from. Both cases leave before the first delete, so the stored packages stay as they
  // were.
  if (respuesta.size() < 2 || !soap::EstadoPrimerElemento(respuesta)->Exito()) {
    c.ErrorDescargaCatalogo = true;
    return;
  }
  // The last list is the key on which `Borrado` finds the stored package; `Insercion` writes the
  // columns above it.
  const Mapa<R> mapa{"IdsPaquetes",
                     {{"IdPaqueteServidor", Campo(&R::IdPaquete)},
                      {"Codigo", Campo(&R::Codigo)},
                      {"IdCliente", Campo(&R::IdCliente)},
                      {"IdEmpresa", Campo(&R::IdEmpresa)},
                      {"Descripcion", Campo(&R::Descripcion)},
                      {"AplicaTodosClientes", Campo(&R::AplicaTodosClientes)}},
                     {"IdPaqueteServidor"}};
  const QString entidad = QStringLiteral("Paquetes");
  // Skips the status element: an answer of 5 elements gives 4 packages.
  const auto filas = soap::FilasTrasEstado(respuesta);
  const int total = int(filas.size());
  c.pantalla.Inicio(QStringLiteral("Sincronizando ") + entidad, entidad, total);
  // Both statements are made once and run again for each package.
  Escritura<R> borrado = mapa.Borrado(c.conexion);
  Escritura<R> insercion = mapa.Insercion(c.conexion);
  for (int i = 0; i < total; ++i) {
    // The stored package with the same back office id goes first, so that a repeated download does
    // not leave it twice. This is outside the `try`, so a failing delete ends the whole download,
    // whereas a failing insert costs one package.
    borrado.Ejecutar(filas[i]);
    // The result is kept in a variable so that the lines can be downloaded outside the `try`.
    // Inside it, an exception from that second download would be logged as a failed insert of the
    // package.
    bool guardado = false;
    try {
      insercion.Ejecutar(filas[i]);
      guardado = true;
    } catch (const std::exception&) {
      EscribirLogExcepciones(QStringLiteral("Error al insertar IdsPaquetes: ") + insercion.Texto());
    }
    // The lines of a stored package only; a failed delete of them ends the
    // download like any other.
    if (guardado) ActualizarDetallesPaquete(c, filas[i].IdPaquete);
    // Counts packages, not lines, and includes those whose insert failed.
    c.pantalla.Cuenta(i + 1, entidad, total);
  }
  c.ErrorDescargaCatalogo = false;
}

// Deletes the stored configurations that the answer no longer brings. The status of the answer is
// not looked at here, so the caller must pass a successful one: an answer with a status and no
// rows would make every stored configuration a leftover and empty the table.
void DepurarConfiguraciones(bd::Conexion& conexion, const QList<clConfiguracion>& respuesta) {
  // A configuration is identified by its id together with its company. If the answer brings (1, 1)
  // and (2, 1), a stored (2, 3) is deleted even though the id 2 is still in use.
  QSet<std::pair<int, int>> vigentes;
  for (const clConfiguracion& r : soap::FilasTrasEstado(respuesta))
    vigentes.insert({r.IdConfiguracion, r.IdEmpresa});
  // The leftovers are collected first and deleted afterwards, so the table is not changed while
  // the query is still reading it.
  QList<std::pair<int, int>> sobrantes;
  bd::Sentencia guardadas = conexion.Preparar("SELECT IdConfiguracion, IdEmpresa FROM Configuraciones");
  while (guardadas.Siguiente()) {
    const std::pair<int, int> par{guardadas.Entero("IdConfiguracion"), guardadas.Entero("IdEmpresa")};
    if (!vigentes.contains(par)) sobrantes << par;
  }
  bd::Sentencia borrado = conexion.Preparar(
      "DELETE FROM Configuraciones WHERE IdConfiguracion = :PId AND IdEmpresa = :PIdEmpresa");
  for (const auto& [id, empresa] : sobrantes) {
    // The statement is shared by all the leftovers and has to be reset before it can take the next
    // pair of values.
    borrado.Reiniciar();
    borrado.Enlazar("PId", id).Enlazar("PIdEmpresa", empresa);
    borrado.Ejecutar();
  }
}

// Deletes the product's stored tax rows that agree in all five values, and inserts nothing itself.
// A row of the same tax with another rate stays: a call with 0.16 does not remove one stored with
// 0.08. The rate is compared for equality, so it must be passed exactly as it was stored.
void ImpuestosDuplicados::Validar(const QString& tipo, const QString& impuesto, const QString& tipoFactor,
                                  int idProducto, double tasaOCuota) {
  // No standard exception leaves this method: a failed check is logged and the caller goes on with
  // its next tax.
  try {
    // The statement is prepared on the first call and then kept in the object for the following
    // ones. If preparing it throws, `borrado_` stays empty and the next call tries again.
    if (!borrado_)
      borrado_.emplace(conexion_.Preparar(
          "DELETE FROM idsProductosImpuestos WHERE Tipo = :PTipo AND Impuesto = :PImpuesto "
          "AND TipoFactor = :PTipoFactor AND TasaOCuota = :PTasaOCuota AND IdProducto = :PIdProducto"));
    // Clears the previous run before new values are bound; on the first call there is nothing to
    // clear yet.
    borrado_->Reiniciar();
    borrado_->Enlazar("PTipo", tipo)
        .Enlazar("PImpuesto", impuesto)
        .Enlazar("PTipoFactor", tipoFactor)
        .Enlazar("PTasaOCuota", tasaOCuota)
        .Enlazar("PIdProducto", idProducto);
    borrado_->Ejecutar();
  } catch (const std::exception& e) {
    // The log line gives the product's id and the error, but not the tax values that were being
    // checked.
    EscribirLogExcepciones(QStringLiteral("Error al validar impuestos duplicados IdProducto: ") +
                           QString::number(idProducto) +
                           QStringLiteral(" LNProductosImpuestos.ValidarImpuestoDuplicados: ") + Mensaje(e));
  }
}

}  // namespace zarvo::sync
