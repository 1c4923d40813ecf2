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
#include "core/store/Escritura.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo::sync {

using namespace backoffice;

namespace {

QString Mensaje(const std::exception& e) { return QString::fromUtf8(e.what()); }

// A call whose failure is logged and read as an empty answer; a call that
// returns clears the failure flag.
template <class Llamada>
auto Obtener(ContextoDescarga& c, const QString& nombre, Llamada llamada) -> decltype(llamada()) {
  try {
    auto respuesta = llamada();
    c.ErrorDescargaCatalogo = false;
    return respuesta;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener ") + nombre + QStringLiteral(": ") + Mensaje(e));
    return {};
  }
}

// How a download replaces the rows it stores.
enum class Reemplazo {
  UnaVez,       // a delete of its scope (or nothing) once, before the rows
  PorFila,      // the row with the same key, just before its insert
  PorBusqueda,  // the row with the same key updated in place, else inserted
};

template <class R>
struct Descarga {
  QString entidad;  // of the progress; empty: no progress
  Mapa<R> mapa;
  Reemplazo reemplazo = Reemplazo::UnaVez;
  std::function<void()> borrarUnaVez = {};
  QString falloInsertar;
  QString falloActualizar = {};
  bool conMensaje = false;          // the failure's message after the statement
  bool estadoAlFinal = false;       // the managers' answer
  bool cortaSinBandera = false;     // layers and characteristics
  bool guardaCubreBorrado = false;  // exchange rates
};

template <class R>
void Registrar(const Descarga<R>& d, const QString& texto, const Escritura<R>& e,
               const std::exception& error) {
  EscribirLogExcepciones(texto + e.Texto() +
                         (d.conMensaje ? QStringLiteral(" ") + Mensaje(error) : QString()));
}

// The common way of these downloads with an answer in hand: its status is
// checked, the scope cleared as the download says, every row stored under
// its own guard and counted on the panel.
template <class R>
void Guardar(ContextoDescarga& c, const Descarga<R>& d, const QList<R>& respuesta) {
  if (respuesta.size() < 2) {
    if (!d.cortaSinBandera) c.ErrorDescargaCatalogo = true;
    return;
  }
  const auto estado =
      d.estadoAlFinal ? soap::EstadoUltimoElemento(respuesta) : soap::EstadoPrimerElemento(respuesta);
  if (!estado->Exito()) {
    c.ErrorDescargaCatalogo = true;
    return;
  }
  const auto filas = d.estadoAlFinal ? soap::FilasAntesDeEstado(respuesta) : soap::FilasTrasEstado(respuesta);
  const int total = int(filas.size());
  const bool progreso = !d.entidad.isEmpty();
  if (progreso) c.pantalla.Inicio(QStringLiteral("Sincronizando ") + d.entidad, d.entidad, total);
  if (d.borrarUnaVez) d.borrarUnaVez();

  Escritura<R> insercion = d.mapa.Insercion(c.conexion);
  std::optional<Escritura<R>> borrado, busqueda, actualizacion;
  if (d.reemplazo == Reemplazo::PorFila) borrado.emplace(d.mapa.Borrado(c.conexion));
  if (d.reemplazo == Reemplazo::PorBusqueda) {
    busqueda.emplace(d.mapa.Busqueda(c.conexion));
    actualizacion.emplace(d.mapa.Actualizacion(c.conexion));
  }
  for (int i = 0; i < total; ++i) {
    const R& fila = filas[i];
    if (borrado && !d.guardaCubreBorrado) borrado->Ejecutar(fila);
    if (busqueda && busqueda->Encuentra(fila)) {
      try {
        actualizacion->Ejecutar(fila);
      } catch (const std::exception& e) {
        Registrar(d, d.falloActualizar, *actualizacion, e);
      }
    } else {
      try {
        if (borrado && d.guardaCubreBorrado) borrado->Ejecutar(fila);
        insercion.Ejecutar(fila);
      } catch (const std::exception& e) {
        Registrar(d, d.falloInsertar, insercion, e);
      }
    }
    if (progreso) c.pantalla.Cuenta(i + 1, d.entidad, total);
  }
  c.ErrorDescargaCatalogo = false;
}

// A delete of one company's or package's rows.
std::function<void()> BorrarDe(bd::Conexion& conexion, const char* sql, const char* parametro, int valor) {
  return [&conexion, sql, parametro, valor] {
    bd::Sentencia borrado = conexion.Preparar(sql);
    borrado.Enlazar(parametro, valor);
    borrado.Ejecutar();
  };
}

std::function<void()> BorrarTodo(bd::Conexion& conexion, const char* sql) {
  return [&conexion, sql] { conexion.Ejecutar(sql); };
}

soap::Credenciales Credenciales(const ContextoDescarga& c) { return c.parametros.credenciales; }
const QString& Dispositivo(const ContextoDescarga& c) { return c.parametros.idDispositivo; }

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
  std::optional<Tupla> respuesta;
  try {
    respuesta = llamada();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener ") + nombre + QStringLiteral(": ") + Mensaje(e));
    return;
  }
  const auto filas = soap::FilasDeTupla(*respuesta);
  const int total = int(filas.size());
  if (total > 0) c.pantalla.Inicio(QStringLiteral("Sincronizando ") + entidad, entidad, total);
  const QByteArray borrado = QByteArray("DELETE FROM ") + tabla + " WHERE IdEmpresa = :PIdEmpresa";
  BorrarDe(c.conexion, borrado.constData(), "PIdEmpresa", idEmpresa)();
  if (total == 0) return;
  const Mapa<Fila> mapa{tabla,
                        {{"IdExistenciaServidor", [](const Fila&) { return Entero(0); }},
                         {columnaId, [id](const Fila& f) { return Entero(f.*id); }},
                         {"Existencia", [](const Fila& f) { return Numero(f.Existencia); }},
                         {"IdEmpresa", [idEmpresa](const Fila&) { return Entero(idEmpresa); }},
                         {"IdAlmacen", [](const Fila& f) { return Entero(f.IdAlmacen); }}},
                        {}};
  Escritura<Fila> insercion = mapa.Insercion(c.conexion);
  for (int i = 0; i < total; ++i) {
    try {
      insercion.Ejecutar(filas[i]);
    } catch (const std::exception&) {
      EscribirLogExcepciones(fallo + insercion.Texto());
    }
    c.pantalla.Cuenta(i + 1, entidad, total);
  }
  c.ErrorDescargaCatalogo = false;
}

}  // namespace

void ActualizarProductosCapas(ContextoDescarga& c, int idEmpresa) {
  using R = clProductoCapa;
  Descarga<R> d{QStringLiteral("Capas"),
                {"IdsProductosCapas",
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
                Reemplazo::PorBusqueda,
                {},
                QStringLiteral("Error al insertar Capa: "),
                QStringLiteral("Error al Actualizar Capa: ")};
  d.cortaSinBandera = true;
  Guardar(c, d, Obtener(c, QStringLiteral("Productos Capas"), [&] {
            return Servicio(c, GetwsProductosCapasSoap)
                .ObtenerCapasProductosPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
          }));
}

void ActualizarProductosCaracteristicas(ContextoDescarga& c, int idEmpresa) {
  using R = clProductoCaracteristica;
  Descarga<R> d{QStringLiteral("Características"),
                {"IdsProductosCaracteristicas",
                 {{"IdProductoCaracteristicaServidor", Campo(&R::IdProductoCaracteristica)},
                  {"IdProducto", Campo(&R::IdProducto)},
                  {"NumeroProductoCaracteristica", Campo(&R::NumeroProductoCaracteristica)},
                  {"NumeroProducto", Campo(&R::NumeroProducto)},
                  {"CodigoProducto", Campo(&R::CodigoProducto)},
                  {"DescripcionProducto", Campo(&R::DescripcionProducto)},
                  {"Baja", Campo(&R::Baja)},
                  {"PrecioUnitarioCaracteristicaProducto", Campo(&R::PrecioUnitarioCaracteristica)}},
                 {"IdProductoCaracteristicaServidor"}},
                Reemplazo::PorBusqueda,
                {},
                QStringLiteral("Error al insertar Cararacteristica: "),
                QStringLiteral("Error al Actualizar Cararacteristica: ")};
  AgregarCaracteristica(d.mapa.columnas, "IdCaracteristica1", "ClaveCaracteristica1",
                        "DescripcionCaracteristica1", &R::Cararteristica1, &R::Cararteristica1_Specified);
  AgregarCaracteristica(d.mapa.columnas, "IdCaracteristica2", "ClaveCaracteristica2",
                        "DescripcionCaracteristica2", &R::Cararteristica2, &R::Cararteristica2_Specified);
  AgregarCaracteristica(d.mapa.columnas, "IdCaracteristica3", "ClaveCaracteristica3",
                        "DescripcionCaracteristica3", &R::Cararteristica3, &R::Cararteristica3_Specified);
  d.cortaSinBandera = true;
  Guardar(c, d, Obtener(c, QStringLiteral("Productos Características"), [&] {
            return Servicio(c, GetwsProductosCaracteristicasSoap)
                .ObtenerCaracteristicasProductosPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
          }));
}

void ActualizarExistenciaCapas(ContextoDescarga& c, int idEmpresa) {
  using T = ValueTupleOfInt32StringListOfEExistenciasProductoCapa;
  GuardarExistencias<T, EExistenciasProductoCapa>(
      c, QStringLiteral("Existencia Capas"), QStringLiteral("Existencia Capas"), "IdsExistenciaCapas",
      "IdProductoCapa", &EExistenciasProductoCapa::IdProductoCapa,
      QStringLiteral("Error al insertar Existencia Prodcuto Capa: "), idEmpresa, [&] {
        return Servicio(c, GetwsProductosCapasSoap)
            .ObtenerExistenciasPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
      });
}

void ActualizarExistenciaCaracteristicas(ContextoDescarga& c, int idEmpresa) {
  using T = ValueTupleOfInt32StringListOfEExistenciasProductoCaracteristica;
  GuardarExistencias<T, EExistenciasProductoCaracteristica>(
      c, QStringLiteral("Existencias Caracteristicas"), QStringLiteral("Existencia Características"),
      "IdsExistenciaCaracteristicas", "IdProductoCaracteristica",
      &EExistenciasProductoCaracteristica::IdProductoCaracteristica,
      QStringLiteral("Error al insertar Existencia Producto Caracteristica: "), idEmpresa, [&] {
        return Servicio(c, GetwsProductosCaracteristicasSoap)
            .ObtenerExistenciasPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
      });
}

void ActualizarPromociones(ContextoDescarga& c, int idEmpresa) {
  using R = clPromociones;
  const Descarga<R> d{QStringLiteral("Promociones"),
                      {"IdsPromociones",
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
                      Reemplazo::PorFila,
                      {},
                      QStringLiteral("Error al insertar IdsPromociones: ")};
  Guardar(c, d, Obtener(c, QStringLiteral("Promociones"), [&] {
            return Servicio(c, GetwsPromocionesSoap)
                .ObtenerPromocionesPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
          }));
}

void ActualizarPromocionesAplica(ContextoDescarga& c, int idEmpresa) {
  using R = clPromocionesAplica;
  Descarga<R> d{QStringLiteral("Promociones Aplica"),
                {"IdsPromocionesAplica",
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
                Reemplazo::PorFila,
                {},
                QStringLiteral("Error al insertar IdsPromocionesAplica: ")};
  d.conMensaje = true;
  Guardar(c, d, Obtener(c, QStringLiteral("Promociones Aplica"), [&] {
            return Servicio(c, GetwsPromocionesAplicaSoap)
                .ObtenerPromocionesAplicaPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
          }));
}

void ActualizarUnidadesDeMedida(ContextoDescarga& c, int idEmpresa) {
  using R = clUnidadMedida;
  const Descarga<R> d{QStringLiteral("Unidades"),
                      {"IdsUnidadesMedida",
                       {{"IdUnidadMedida", Campo(&R::IdUnidadMedida)},
                        {"IdEmpresa", Campo(&R::IdEmpresa)},
                        {"ClaveUnidad", Campo(&R::ClaveUnidad)},
                        {"ClaveSAT", Campo(&R::ClaveSAT)},
                        {"Descripcion", Campo(&R::Descripcion)},
                        {"UsaBascula", Campo(&R::UsaBascula, Bandera)},
                        {"FactorConversion", Campo(&R::FactorConversion)},
                        {"NumeroDecimales", Campo(&R::NumeroDecimales)}},
                       {"IdUnidadMedida"}},
                      Reemplazo::PorFila,
                      {},
                      QStringLiteral("Error al insertar IdsUnidadesMedida: ")};
  Guardar(c, d, Obtener(c, QStringLiteral("Unidades de Medida"), [&] {
            return Servicio(c, GetwsUnidadesDeMedidaSoap)
                .ObtenerUnidadesDeMedidaPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
          }));
}

void ActualizarConversionesUnidadesMedida(ContextoDescarga& c, int idEmpresa) {
  using R = clConversionUnidadMedida;
  const Descarga<R> d{QStringLiteral("Conversiones Unidades de Medida"),
                      {"IdsConversionesUnidadesMedida",
                       {{"IdConversionUnidadMedida", Campo(&R::IdConversionUnidadMedida)},
                        {"IdEmpresa", Campo(&R::IdEmpresa)},
                        {"IdUnidadMedida1", Campo(&R::IdUnidadMedida1)},
                        {"IdUnidadMedida2", Campo(&R::IdUnidadMedida2)},
                        {"FactorConversion", Campo(&R::FactorConversion)},
                        {"IdConversionTORVANE", Campo(&R::IdConversionTORVANE)}},
                       {"IdConversionUnidadMedida"}},
                      Reemplazo::PorFila,
                      {},
                      QStringLiteral("Error al insertar IdsConversionesUnidadesMedida: ")};
  Guardar(c, d, Obtener(c, QStringLiteral("Conversiones Unidades de Medida"), [&] {
            return Servicio(c, GetwsConversionesUnidadesMedidaSoap)
                .ObtenerConversionesUnidadesDeMedidaPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
          }));
}

void ActualizarCategoriasProductos(ContextoDescarga& c) {
  using R = clCategoriaProducto;
  const Descarga<R> d{QStringLiteral("Categorías Productos"),
                      {"IdsCategoriasProductos",
                       {{"IdCategoriaServidor", Campo(&R::IdCategoria)},
                        {"Categoria", Campo(&R::Categoria)},
                        {"Descripcion", Campo(&R::Descripcion)},
                        {"IdTipoCategoriaProducto", Campo(&R::IdTipoCategoriaProducto)}},
                       {"IdCategoriaServidor"}},
                      Reemplazo::PorFila,
                      {},
                      QStringLiteral("Error al insertar IdsCategoriaProducto: ")};
  Guardar(c, d, Obtener(c, QStringLiteral("Categorías Productos"), [&] {
            return Servicio(c, GetwsCategoriasProductosSoap)
                .ObtenerCategoriasProducto(Credenciales(c), Dispositivo(c));
          }));
}

void ActualizarTiposCambio(ContextoDescarga& c) {
  using R = EWTipoCambio;
  Descarga<R> d{QStringLiteral("Tipos Cambio"),
                {"IdsTiposCambio",
                 {{"IdTipoCambio", Campo(&R::IdTipoCambio)},
                  {"Valor", Campo(&R::Valor)},
                  {"FechaAplica", Campo(&R::FechaAplica)},
                  {"IdEmpresa", Campo(&R::IdEmpresa)},
                  {"ClaveMoneda", Campo(&R::ClaveMoneda)},
                  {"IdTipoCambioWeb", Campo(&R::IdTipoCambio)}},
                 {"IdTipoCambioWeb"}},
                Reemplazo::PorFila,
                {},
                QStringLiteral("Error al insertar IdsTiposCambio: ")};
  d.guardaCubreBorrado = true;
  const QDateTime inicioDelDia(QDate::currentDate(), QTime(0, 0));
  Guardar(c, d, Obtener(c, QStringLiteral("TiposCambio"), [&] {
            return Servicio(c, GetwsTiposCambioSoap)
                .ObtenerTiposCambio(Credenciales(c), Dispositivo(c), inicioDelDia.toUTC(),
                                    QDateTime::currentDateTimeUtc());
          }));
}

void ActualizarConceptosSkims(ContextoDescarga& c) {
  using R = clConceptosSkims;
  const Descarga<R> d{QStringLiteral("Conceptos Skims"),
                      {"IdsConceptosSkims",
                       {{"IdConceptoSkim", Campo(&R::IdConceptoSkim)},
                        {"ConceptoSkim", Campo(&R::ConceptoSkim)},
                        {"Baja", Campo(&R::Baja)},
                        {"IdTipoSkim", Campo(&R::IdTipoSkim)}},
                       {}},
                      Reemplazo::UnaVez,
                      BorrarTodo(c.conexion, "DELETE FROM IdsConceptosSkims"),
                      QStringLiteral("Error al insertar IdsConceptosSkims: ")};
  Guardar(
      c, d, Obtener(c, QStringLiteral("Conceptos Skims"), [&] {
        return Servicio(c, GetwsConceptosSkimsSoap).ObtenerConceptosSkims(Credenciales(c), Dispositivo(c));
      }));
}

void ActualizarVendedores(ContextoDescarga& c) {
  using R = clVendedor;
  const Descarga<R> d{QStringLiteral("Vendedores"),
                      {"IdsVendedores",
                       {{"IdVendedorServidor", Campo(&R::IdVendedor)},
                        {"NombreUsuario", Campo(&R::NombreUsuario)},
                        {"IdEmpresa", Campo(&R::IdEmpresa)},
                        {"IdAlmacen", Campo(&R::IdAlmacen)}},
                       {}},
                      Reemplazo::UnaVez,
                      BorrarTodo(c.conexion, "DELETE FROM IdsVendedores"),
                      QStringLiteral("Error al insertar IdsVendedor: ")};
  // This download names its device itself.
  Guardar(c, d, Obtener(c, QStringLiteral("Vendedores"), [&] {
            return Servicio(c, GetwsVendedoresSoap).ObtenerVendedores(Credenciales(c), kIdDispositivo);
          }));
}

void ActualizarUsuariosGerente(ContextoDescarga& c) {
  using R = clUsuario;
  Descarga<R> d{QStringLiteral("Usuarios Gerente"),
                {"IdsUsuariosGerente",
                 {{"IdUsuarioGerenteServidor", Campo(&R::IdUsuario)},
                  {"Usuario", Campo(&R::Usuario)},
                  {"Clave", Campo(&R::ClaveGerente)}},
                 {}},
                Reemplazo::UnaVez,
                BorrarTodo(c.conexion, "DELETE FROM IdsUsuariosGerente"),
                QStringLiteral("Error al insertar IdsUsuariosGerente: ")};
  d.estadoAlFinal = true;
  Guardar(c, d, Obtener(c, QStringLiteral("Usuarios Gerentes"), [&] {
            return Servicio(c, GetwsUsuariosSoap).ObtenerUsuariosGerentes(Credenciales(c));
          }));
}

void ActualizarDetallesPaquete(ContextoDescarga& c, int idPaquete) {
  using R = clDetallePaquete;
  const Descarga<R> d{
      {},
      {"IdsDetallePaquete",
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
      Reemplazo::UnaVez,
      BorrarDe(c.conexion, "DELETE FROM IdsDetallePaquete WHERE IdPaqueteServidor = :PIdPaquete",
               "PIdPaquete", idPaquete),
      QStringLiteral("Error al insertar IdsDetallesPaquete: ")};
  QList<R> respuesta;
  try {
    respuesta = Servicio(c, GetwsDetallePaqueteSoap)
                    .ObtenerDetallesPaquete(Credenciales(c), Dispositivo(c), idPaquete);
    c.ErrorDescargaCatalogo = false;
  } catch (const std::exception& e) {
    const QString texto = QStringLiteral("Excepción TEST: ") + Mensaje(e);
    EscribirLogExcepciones(texto);
    c.ErrorDescargaCatalogo = true;
    c.pantalla.Mensaje(texto);
  }
  Guardar(c, d, respuesta);
}

void ActualizarFormasPagoPorCaja(ContextoDescarga& c, int idCaja) {
  zarvo::ActualizarFormasPagoPorCaja(c.conexion, c.parametros.urlServiciosWeb, c.parametros.transporte,
                                     Credenciales(c), Dispositivo(c), idCaja);
}

void ActualizarEmpresasExtras(ContextoDescarga& c, int idEmpresa) {
  using R = clEmpresaExtra;
  Descarga<R> d{QStringLiteral("Empresas Extra"),
                {"IdsEmpresasExtras",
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
                Reemplazo::UnaVez,
                BorrarDe(c.conexion, "DELETE FROM IdsEmpresasExtras WHERE IdEmpresa = :PIdEmpresa",
                         "PIdEmpresa", idEmpresa),
                QStringLiteral("Error al insertar IdsEmpresasExtra: ")};
  Guardar(c, d, Obtener(c, QStringLiteral("Empresas Extra"), [&] {
            return Servicio(c, GetwsEmpresasSoap)
                .ObtenerEmpresasExtra(Credenciales(c), Dispositivo(c), idEmpresa);
          }));
}

void ActualizarCategoriasHorarios(ContextoDescarga& c) {
  using R = clCategoriaHorario;
  const Descarga<R> d{QStringLiteral("Categorias Horarios"),
                      {"IdsCategoriasHorarios",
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
                      Reemplazo::PorFila,
                      {},
                      QStringLiteral("Error al insertar IdsCategoriaHorario: ")};
  Guardar(c, d, Obtener(c, QStringLiteral("Categorías Horarios"), [&] {
            return Servicio(c, GetwsCategoriasHorariosSoap)
                .ObtenerCategoriasHorarios(Credenciales(c), Dispositivo(c));
          }));
}

void ActualizarMonedas(ContextoDescarga& c) {
  using R = EWMoneda;
  const Descarga<R> d{QStringLiteral("Monedas"),
                      {"IdsMonedas",
                       {{"IdMoneda", Campo(&R::IdMoneda)},
                        {"IdEmpresa", Campo(&R::IdEmpresa)},
                        {"Clave", Campo(&R::Clave)},
                        {"Descripcion", Campo(&R::Descripcion)},
                        {"ParaCobro", Campo(&R::ParaCobro)},
                        {"ParaCambio", Campo(&R::ParaCambio)},
                        {"IdMonedaTORVANEi", Campo(&R::IdMonedaTORVANEi)},
                        {"DescripcionPlural", Campo(&R::DescripcionPlural)}},
                       {}},
                      Reemplazo::UnaVez,
                      BorrarTodo(c.conexion, "DELETE FROM IdsMonedas"),
                      QStringLiteral("Error al insertar IdsMonedas: ")};
  Guardar(c, d, Obtener(c, QStringLiteral("Monedas"), [&] {
            return Servicio(c, GetwsMonedasSoap).ObtenerMonedas(Credenciales(c), Dispositivo(c));
          }));
}

void ActualizarPaquetes(ContextoDescarga& c, int idEmpresa) {
  using R = clPaquetes;
  const QList<R> respuesta = Obtener(c, QStringLiteral("Paquetes"), [&] {
    return Servicio(c, GetwsPaquetesSoap)
        .ObtenerPaquetesPorEmpresa(Credenciales(c), Dispositivo(c), idEmpresa);
  });
  if (respuesta.size() < 2 || !soap::EstadoPrimerElemento(respuesta)->Exito()) {
    c.ErrorDescargaCatalogo = true;
    return;
  }
  const Mapa<R> mapa{"IdsPaquetes",
                     {{"IdPaqueteServidor", Campo(&R::IdPaquete)},
                      {"Codigo", Campo(&R::Codigo)},
                      {"IdCliente", Campo(&R::IdCliente)},
                      {"IdEmpresa", Campo(&R::IdEmpresa)},
                      {"Descripcion", Campo(&R::Descripcion)},
                      {"AplicaTodosClientes", Campo(&R::AplicaTodosClientes)}},
                     {"IdPaqueteServidor"}};
  const QString entidad = QStringLiteral("Paquetes");
  const auto filas = soap::FilasTrasEstado(respuesta);
  const int total = int(filas.size());
  c.pantalla.Inicio(QStringLiteral("Sincronizando ") + entidad, entidad, total);
  Escritura<R> borrado = mapa.Borrado(c.conexion);
  Escritura<R> insercion = mapa.Insercion(c.conexion);
  for (int i = 0; i < total; ++i) {
    borrado.Ejecutar(filas[i]);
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
    c.pantalla.Cuenta(i + 1, entidad, total);
  }
  c.ErrorDescargaCatalogo = false;
}

void DepurarConfiguraciones(bd::Conexion& conexion, const QList<clConfiguracion>& respuesta) {
  QSet<std::pair<int, int>> vigentes;
  for (const clConfiguracion& r : soap::FilasTrasEstado(respuesta))
    vigentes.insert({r.IdConfiguracion, r.IdEmpresa});
  QList<std::pair<int, int>> sobrantes;
  bd::Sentencia guardadas = conexion.Preparar("SELECT IdConfiguracion, IdEmpresa FROM Configuraciones");
  while (guardadas.Siguiente()) {
    const std::pair<int, int> par{guardadas.Entero("IdConfiguracion"), guardadas.Entero("IdEmpresa")};
    if (!vigentes.contains(par)) sobrantes << par;
  }
  bd::Sentencia borrado = conexion.Preparar(
      "DELETE FROM Configuraciones WHERE IdConfiguracion = :PId AND IdEmpresa = :PIdEmpresa");
  for (const auto& [id, empresa] : sobrantes) {
    borrado.Reiniciar();
    borrado.Enlazar("PId", id).Enlazar("PIdEmpresa", empresa);
    borrado.Ejecutar();
  }
}

void ValidarImpuestoDuplicados(bd::Conexion& conexion, const QString& tipo, const QString& impuesto,
                               const QString& tipoFactor, int idProducto, double tasaOCuota) {
  const auto enlazar = [&](bd::Sentencia& s) {
    s.Enlazar("PTipo", tipo)
        .Enlazar("PImpuesto", impuesto)
        .Enlazar("PTipoFactor", tipoFactor)
        .Enlazar("PTasaOCuota", tasaOCuota)
        .Enlazar("PIdProducto", idProducto);
  };
  try {
    bd::Sentencia consulta = conexion.Preparar(
        "SELECT IdProductoImpuesto FROM idsProductosImpuestos WHERE Tipo = :PTipo AND Impuesto = :PImpuesto "
        "AND TipoFactor = :PTipoFactor AND TasaOCuota = :PTasaOCuota AND IdProducto = :PIdProducto");
    enlazar(consulta);
    if (!consulta.Siguiente()) return;
    consulta.Reiniciar();
    bd::Sentencia borrado = conexion.Preparar(
        "DELETE FROM idsProductosImpuestos WHERE Tipo = :PTipo AND Impuesto = :PImpuesto "
        "AND TipoFactor = :PTipoFactor AND TasaOCuota = :PTasaOCuota AND IdProducto = :PIdProducto");
    enlazar(borrado);
    borrado.Ejecutar();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al validar impuestos duplicados IdProducto: ") +
                           QString::number(idProducto) +
                           QStringLiteral(" LNProductosImpuestos.ValidarImpuestoDuplicados: ") + Mensaje(e));
  }
}

}  // namespace zarvo::sync
