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
#include "core/Logs.h"
#include "sync/Escritura.h"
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
void AgregarCaracteristica(Columnas<clProductoCaracteristica>& columnas, const char* id, const char* clave,
                           const char* descripcion, clCaracteristicas clProductoCaracteristica::*campo,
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
void GuardarExistencias(ContextoDescarga& c, const QString& nombre, const QString& entidad, const char* tabla,
                        const char* columnaId, int Fila::*id, const QString& fallo, int idEmpresa,
                        const std::function<Tupla()>& llamada) {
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
                 {{"IdProductoCapaServidor", [](const R& r) { return Entero(r.IdProductoCapa); }},
                  {"IdProducto", [](const R& r) { return Entero(r.IdProducto); }},
                  {"NumeroSerie", [](const R& r) { return Texto(r.NumeroSerie); }},
                  {"NumeroLote", [](const R& r) { return Texto(r.NumeroLote); }},
                  {"NumeroPedimento", [](const R& r) { return Texto(r.NumeroPedimento); }},
                  {"FechaHoraPedimento", [](const R& r) { return FechaHora(r.FechaHoraPedimento); }},
                  {"FechaHoraFabricacion", [](const R& r) { return FechaHora(r.FechaHoraFabricacion); }},
                  {"FechaHotaCaducidad", [](const R& r) { return FechaHora(r.FechaHoraCaducidad); }},
                  {"NumeroAduana", [](const R& r) { return Entero(r.NumeroAduana); }},
                  {"Aduana", [](const R& r) { return Texto(r.Aduana); }},
                  {"ClaveSAT", [](const R& r) { return Texto(r.ClaveSAT); }},
                  {"NumeroProducto", [](const R& r) { return Texto(r.NumeroProducto); }},
                  {"CodigoProducto", [](const R& r) { return Texto(r.CodigoProducto); }},
                  {"DescripcionProducto", [](const R& r) { return Texto(r.DescripcionProducto); }},
                  {"Baja", [](const R& r) { return Booleano(r.Baja); }}},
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
  Descarga<R> d{
      QStringLiteral("Características"),
      {"IdsProductosCaracteristicas",
       {{"IdProductoCaracteristicaServidor", [](const R& r) { return Entero(r.IdProductoCaracteristica); }},
        {"IdProducto", [](const R& r) { return Entero(r.IdProducto); }},
        {"NumeroProductoCaracteristica", [](const R& r) { return Texto(r.NumeroProductoCaracteristica); }},
        {"NumeroProducto", [](const R& r) { return Texto(r.NumeroProducto); }},
        {"CodigoProducto", [](const R& r) { return Texto(r.CodigoProducto); }},
        {"DescripcionProducto", [](const R& r) { return Texto(r.DescripcionProducto); }},
        {"Baja", [](const R& r) { return Booleano(r.Baja); }},
        {"PrecioUnitarioCaracteristicaProducto",
         [](const R& r) { return Numero(r.PrecioUnitarioCaracteristica); }}},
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
  const Descarga<R> d{
      QStringLiteral("Promociones"),
      {"IdsPromociones",
       {{"IdPromocionServidor", [](const R& r) { return Entero(r.IdPromocion); }},
        {"Nombre", [](const R& r) { return Texto(r.Nombre); }},
        {"Descripcion", [](const R& r) { return Texto(r.Descripcion); }},
        {"IdTipoPromocion", [](const R& r) { return Entero(r.IdTipoPromocion); }},
        {"TipoPromocion", [](const R& r) { return Texto(r.TipoPromocion); }},
        {"MontoPrecio", [](const R& r) { return Numero(r.MontoPrecio); }},
        {"MontoPorcentaje", [](const R& r) { return Numero(r.MontoPorcentaje); }},
        {"Cantidad1", [](const R& r) { return Numero(r.Cantidad1); }},
        {"Cantidad2", [](const R& r) { return Numero(r.Cantidad2); }},
        {"PeriodoPromocion", [](const R& r) { return Texto(r.PeriodoPromocion); }},
        {"FechaInicial", [](const R& r) { return FechaHora(r.FechaInicial); }},
        {"FechaFinal", [](const R& r) { return FechaHora(r.FechaFinal); }},
        {"IdEstatusPromocion", [](const R& r) { return EnteroTexto(r.IdEstatusPromocion); }},
        {"EstatusPromocion", [](const R& r) { return Texto(r.EstatusPromocion); }},
        {"Observaciones", [](const R& r) { return Texto(r.Observaciones); }},
        {"AplicaTodosProductos", [](const R& r) { return Booleano(r.AplicaTodosProductos); }},
        {"AplicaporProductos", [](const R& r) { return Booleano(r.AplicaPorProductos); }},
        {"AplicaPorCatsProductos", [](const R& r) { return Booleano(r.AplicaPorCatsProductos); }},
        {"AplicaTodosClientes", [](const R& r) { return Booleano(r.AplicaTodosClientes); }},
        {"AplicaPorClientes", [](const R& r) { return Booleano(r.AplicaPorClientes); }},
        {"AplicaPorCatsClientes", [](const R& r) { return Booleano(r.AplicaPorCatsClientes); }},
        {"TipoDescuento", [](const R& r) { return Texto(r.TipoDescuento); }},
        {"Horario1", [](const R& r) { return Booleano(r.Horario1); }},
        {"Horario1HoraInicio", [](const R& r) { return Texto(r.Horario1HoraInicio); }},
        {"Horario1HoraFin", [](const R& r) { return Texto(r.Horario1HoraFin); }},
        {"Horario2", [](const R& r) { return Booleano(r.Horario2); }},
        {"Horario2HoraInicio", [](const R& r) { return Texto(r.Horario2HoraInicio); }},
        {"Horario2HoraFin", [](const R& r) { return Texto(r.Horario2HoraFin); }},
        {"Horario3", [](const R& r) { return Booleano(r.Horario3); }},
        {"Horario3HoraInicio", [](const R& r) { return Texto(r.Horario3HoraInicio); }},
        {"Horario3HoraFin", [](const R& r) { return Texto(r.Horario3HoraFin); }},
        {"IdEmpresa", [](const R& r) { return Entero(r.IdEmpresa); }}},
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
                 {{"IdPromocionAplicaServidor", [](const R& r) { return Entero(r.IdPromocionAplica); }},
                  {"IdPromocion", [](const R& r) { return Entero(r.IdPromocion); }},
                  {"IdProducto", [](const R& r) { return Entero(r.IdProducto); }},
                  {"IdCategoria", [](const R& r) { return Entero(r.IdCategoria); }},
                  {"IdCliente", [](const R& r) { return Entero(r.IdCliente); }},
                  {"IdCategoriaCliente", [](const R& r) { return Entero(r.IdCategoriaCliente); }},
                  {"IdTipoPromocionAplica", [](const R& r) { return Entero(r.IdTipoPromocionAplica); }},
                  {"IdTipoPromocion", [](const R& r) { return Entero(r.IdTipoPromocion); }},
                  {"NombrePromocion", [](const R& r) { return Texto(r.NombrePromocion); }},
                  {"TipoPromocion", [](const R& r) { return Texto(r.TipoPromocion); }},
                  {"EstatusPromocion", [](const R& r) { return Texto(r.EstatusPromocion); }},
                  {"PeriodoPromocion", [](const R& r) { return Texto(r.PeriodoPromocion); }},
                  {"TipoDescuento", [](const R& r) { return Texto(r.TipoDescuento); }},
                  {"Cantidad1", [](const R& r) { return Numero(r.Cantidad1); }},
                  {"NumeroProducto", [](const R& r) { return Texto(r.NumeroProducto); }},
                  {"Producto", [](const R& r) { return Texto(r.Producto); }},
                  {"Categoria", [](const R& r) { return Texto(r.Categoria); }},
                  {"DescripcionCategoria", [](const R& r) { return Texto(r.DescripcionCategoria); }},
                  {"NumeroCliente", [](const R& r) { return Texto(r.NumeroCliente); }},
                  {"RazonSocialCliente", [](const R& r) { return Texto(r.RazonSocialCliente); }},
                  {"RFCCliente", [](const R& r) { return Texto(r.RFCCliente); }},
                  {"CategoriaCliente", [](const R& r) { return Texto(r.CategoriaCliente); }},
                  {"Baja", [](const R& r) { return Booleano(r.Baja); }},
                  {"IdCategoriaPrecio", [](const R& r) { return Entero(r.IdCategoriaPrecio); }},
                  {"CategoriaPrecio", [](const R& r) { return Texto(r.CategoriaPrecio); }},
                  {"PorcDescuento", [](const R& r) { return Numero(r.PorcDescuento); }},
                  {"TipoPromocionAplica", [](const R& r) { return Texto(r.TipoPromocionAplica); }}},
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
                       {{"IdUnidadMedida", [](const R& r) { return Entero(r.IdUnidadMedida); }},
                        {"IdEmpresa", [](const R& r) { return Entero(r.IdEmpresa); }},
                        {"ClaveUnidad", [](const R& r) { return Texto(r.ClaveUnidad); }},
                        {"ClaveSAT", [](const R& r) { return Texto(r.ClaveSAT); }},
                        {"Descripcion", [](const R& r) { return Texto(r.Descripcion); }},
                        {"UsaBascula", [](const R& r) { return Bandera(r.UsaBascula); }},
                        {"FactorConversion", [](const R& r) { return Numero(r.FactorConversion); }},
                        {"NumeroDecimales", [](const R& r) { return Entero(r.NumeroDecimales); }}},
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
  const Descarga<R> d{
      QStringLiteral("Conversiones Unidades de Medida"),
      {"IdsConversionesUnidadesMedida",
       {{"IdConversionUnidadMedida", [](const R& r) { return Entero(r.IdConversionUnidadMedida); }},
        {"IdEmpresa", [](const R& r) { return Entero(r.IdEmpresa); }},
        {"IdUnidadMedida1", [](const R& r) { return Entero(r.IdUnidadMedida1); }},
        {"IdUnidadMedida2", [](const R& r) { return Entero(r.IdUnidadMedida2); }},
        {"FactorConversion", [](const R& r) { return Numero(r.FactorConversion); }},
        {"IdConversionTORVANE", [](const R& r) { return Entero(r.IdConversionTORVANE); }}},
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
  const Descarga<R> d{
      QStringLiteral("Categorías Productos"),
      {"IdsCategoriasProductos",
       {{"IdCategoriaServidor", [](const R& r) { return Entero(r.IdCategoria); }},
        {"Categoria", [](const R& r) { return Texto(r.Categoria); }},
        {"Descripcion", [](const R& r) { return Texto(r.Descripcion); }},
        {"IdTipoCategoriaProducto", [](const R& r) { return Entero(r.IdTipoCategoriaProducto); }}},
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
                 {{"IdTipoCambio", [](const R& r) { return Entero(r.IdTipoCambio); }},
                  {"Valor", [](const R& r) { return Numero(r.Valor); }},
                  {"FechaAplica", [](const R& r) { return FechaHora(r.FechaAplica); }},
                  {"IdEmpresa", [](const R& r) { return Entero(r.IdEmpresa); }},
                  {"ClaveMoneda", [](const R& r) { return Texto(r.ClaveMoneda); }},
                  {"IdTipoCambioWeb", [](const R& r) { return Entero(r.IdTipoCambio); }}},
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
                       {{"IdConceptoSkim", [](const R& r) { return Entero(r.IdConceptoSkim); }},
                        {"ConceptoSkim", [](const R& r) { return Texto(r.ConceptoSkim); }},
                        {"Baja", [](const R& r) { return Booleano(r.Baja); }},
                        {"IdTipoSkim", [](const R& r) { return Entero(r.IdTipoSkim); }}},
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
                       {{"IdVendedorServidor", [](const R& r) { return Entero(r.IdVendedor); }},
                        {"NombreUsuario", [](const R& r) { return Texto(r.NombreUsuario); }},
                        {"IdEmpresa", [](const R& r) { return Entero(r.IdEmpresa); }},
                        {"IdAlmacen", [](const R& r) { return Entero(r.IdAlmacen); }}},
                       {}},
                      Reemplazo::UnaVez,
                      BorrarTodo(c.conexion, "DELETE FROM IdsVendedores"),
                      QStringLiteral("Error al insertar IdsVendedor: ")};
  // This download names its device itself.
  Guardar(
      c, d, Obtener(c, QStringLiteral("Vendedores"), [&] {
        return Servicio(c, GetwsVendedoresSoap).ObtenerVendedores(Credenciales(c), QStringLiteral("WINDOWS"));
      }));
}

void ActualizarUsuariosGerente(ContextoDescarga& c) {
  using R = clUsuario;
  Descarga<R> d{QStringLiteral("Usuarios Gerente"),
                {"IdsUsuariosGerente",
                 {{"IdUsuarioGerenteServidor", [](const R& r) { return Entero(r.IdUsuario); }},
                  {"Usuario", [](const R& r) { return Texto(r.Usuario); }},
                  {"Clave", [](const R& r) { return Texto(r.ClaveGerente); }}},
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
       {{"IdDetallePaqueteServidor", [](const R& r) { return Entero(r.IdDetallePaquete); }},
        {"IdPaqueteServidor", [](const R& r) { return Entero(r.IdPaquete); }},
        {"IdProducto", [](const R& r) { return Entero(r.IdProducto); }},
        {"NumeroProducto", [](const R& r) { return Texto(r.NumeroProducto); }},
        {"CodigoProducto", [](const R& r) { return Texto(r.CodigoProducto); }},
        {"Cantidad", [](const R& r) { return Numero(r.Cantidad); }},
        {"ClaveUnidad", [](const R& r) { return Texto(r.ClaveUnidad); }},
        {"CantidadBase", [](const R& r) { return Numero(r.CantidadBase); }},
        {"ClaveUnidadBase", [](const R& r) { return Texto(r.ClaveUnidadBase); }}},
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
  using R = clCajaFormaPago;
  const Mapa<R> mapa{"idsFormasPagoPorCaja",
                     {{"IdCajaFormaPago", [](const R& r) { return Entero(r.IdCajaFormaPago); }},
                      {"IdCaja", [](const R& r) { return Entero(r.IdCaja); }},
                      {"IdFormaPago", [](const R& r) { return Entero(r.IdFormaPago); }},
                      {"NombreCaja", [](const R& r) { return Texto(r.NombreCaja); }},
                      {"FormaPago", [](const R& r) { return Texto(r.FormaPago); }},
                      {"Baja", [](const R& r) { return Booleano(r.Baja); }},
                      {"ClaveSAT", [](const R& r) { return Texto(r.ClaveSAT); }}},
                     {}};
  QList<R> respuesta;
  try {
    respuesta =
        Servicio(c, GetwsComercialSoap).ObtenerFormasPagoPorCaja(Credenciales(c), Dispositivo(c), idCaja);
  } catch (const std::exception&) {
    return;
  }
  // A refused answer must not empty the register's forms of payment.
  if (respuesta.size() < 2 || !soap::EstadoPrimerElemento(respuesta)->Exito()) return;
  BorrarDe(c.conexion, "DELETE FROM idsFormasPagoPorCaja WHERE IdCaja = :PIdCaja", "PIdCaja", idCaja)();
  try {
    Escritura<R> insercion = mapa.Insercion(c.conexion);
    for (const R& fila : soap::FilasTrasEstado(respuesta)) insercion.Ejecutar(fila);
  } catch (const std::exception&) {
    // The rows stored before the failure stay.
  }
}

void ActualizarEmpresasExtras(ContextoDescarga& c, int idEmpresa) {
  using R = clEmpresaExtra;
  Descarga<R> d{
      QStringLiteral("Empresas Extra"),
      {"IdsEmpresasExtras",
       {{"IdEmpresaExtra", [](const R& r) { return Entero(r.IdEmpresaExtra); }},
        {"IdEmpresa", [](const R& r) { return Entero(r.IdEmpresa); }},
        {"IdMonedaPrecioProducto1", [](const R& r) { return Entero(r.IdMonedaPrecioProducto1); }},
        {"IdMonedaPrecioProducto2", [](const R& r) { return Entero(r.IdMonedaPrecioProducto2); }},
        {"IdMonedaPrecioProducto3", [](const R& r) { return Entero(r.IdMonedaPrecioProducto3); }},
        {"IdMonedaPrecioProducto4", [](const R& r) { return Entero(r.IdMonedaPrecioProducto4); }},
        {"IdMonedaPrecioProducto5", [](const R& r) { return Entero(r.IdMonedaPrecioProducto5); }},
        {"IdMonedaPrecioProducto6", [](const R& r) { return Entero(r.IdMonedaPrecioProducto6); }},
        {"IdMonedaPrecioProducto7", [](const R& r) { return Entero(r.IdMonedaPrecioProducto7); }},
        {"IdMonedaPrecioProducto8", [](const R& r) { return Entero(r.IdMonedaPrecioProducto8); }},
        {"IdMonedaPrecioProducto9", [](const R& r) { return Entero(r.IdMonedaPrecioProducto9); }},
        {"IdMonedaPrecioProducto10", [](const R& r) { return Entero(r.IdMonedaPrecioProducto10); }}},
       {}},
      Reemplazo::UnaVez,
      BorrarDe(c.conexion, "DELETE FROM IdsEmpresasExtras WHERE IdEmpresa = :PIdEmpresa", "PIdEmpresa",
               idEmpresa),
      QStringLiteral("Error al insertar IdsEmpresasExtra: ")};
  Guardar(c, d, Obtener(c, QStringLiteral("Empresas Extra"), [&] {
            return Servicio(c, GetwsEmpresasSoap)
                .ObtenerEmpresasExtra(Credenciales(c), Dispositivo(c), idEmpresa);
          }));
}

void ActualizarCategoriasHorarios(ContextoDescarga& c) {
  using R = clCategoriaHorario;
  const Descarga<R> d{
      QStringLiteral("Categorias Horarios"),
      {"IdsCategoriasHorarios",
       {{"IdCategoriaHorarioServidor", [](const R& r) { return Entero(r.IdCategoriaHorario); }},
        {"IdCategoria", [](const R& r) { return Entero(r.IdCategoria); }},
        {"Lun", [](const R& r) { return Booleano(r.Lun); }},
        {"Mar", [](const R& r) { return Booleano(r.Mar); }},
        {"Mie", [](const R& r) { return Booleano(r.Mie); }},
        {"Jue", [](const R& r) { return Booleano(r.Jue); }},
        {"Vie", [](const R& r) { return Booleano(r.Vie); }},
        {"Sab", [](const R& r) { return Booleano(r.Sab); }},
        {"Dom", [](const R& r) { return Booleano(r.Dom); }},
        {"Horario1", [](const R& r) { return Booleano(r.Horario1); }},
        {"Horario1HoraInicio", [](const R& r) { return Texto(r.Horario1HoraInicio); }},
        {"Horario1HoraFin", [](const R& r) { return Texto(r.Horario1HoraFin); }},
        {"Horario2", [](const R& r) { return Booleano(r.Horario2); }},
        {"Horario2HoraInicio", [](const R& r) { return Texto(r.Horario2HoraInicio); }},
        {"Horario2HoraFin", [](const R& r) { return Texto(r.Horario2HoraFin); }},
        {"Horario3", [](const R& r) { return Booleano(r.Horario3); }},
        {"Horario3HoraInicio", [](const R& r) { return Texto(r.Horario3HoraInicio); }},
        {"Horario3HoraFin", [](const R& r) { return Texto(r.Horario3HoraFin); }},
        {"Mensaje", [](const R& r) { return Texto(r.Mensaje); }},
        {"Baja", [](const R& r) { return Booleano(r.Baja); }},
        {"Categoria", [](const R& r) { return Texto(r.Categoria); }},
        {"DescripcionCategoria", [](const R& r) { return Texto(r.DescripcionCategoria); }}},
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
                       {{"IdMoneda", [](const R& r) { return Entero(r.IdMoneda); }},
                        {"IdEmpresa", [](const R& r) { return Entero(r.IdEmpresa); }},
                        {"Clave", [](const R& r) { return Texto(r.Clave); }},
                        {"Descripcion", [](const R& r) { return Texto(r.Descripcion); }},
                        {"ParaCobro", [](const R& r) { return Booleano(r.ParaCobro); }},
                        {"ParaCambio", [](const R& r) { return Booleano(r.ParaCambio); }},
                        {"IdMonedaTORVANEi", [](const R& r) { return Entero(r.IdMonedaTORVANEi); }},
                        {"DescripcionPlural", [](const R& r) { return Texto(r.DescripcionPlural); }}},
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
                     {{"IdPaqueteServidor", [](const R& r) { return Entero(r.IdPaquete); }},
                      {"Codigo", [](const R& r) { return Texto(r.Codigo); }},
                      {"IdCliente", [](const R& r) { return Entero(r.IdCliente); }},
                      {"IdEmpresa", [](const R& r) { return Entero(r.IdEmpresa); }},
                      {"Descripcion", [](const R& r) { return Texto(r.Descripcion); }},
                      {"AplicaTodosClientes", [](const R& r) { return Booleano(r.AplicaTodosClientes); }}},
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
  const QByteArray condicion =
      " idsProductosImpuestos WHERE Tipo = :PTipo AND Impuesto = :PImpuesto AND TipoFactor = :PTipoFactor"
      " AND TasaOCuota = :PTasaOCuota AND IdProducto = :PIdProducto";
  try {
    bd::Sentencia consulta = conexion.Preparar("SELECT IdProductoImpuesto FROM" + condicion);
    enlazar(consulta);
    if (!consulta.Siguiente()) return;
    consulta.Reiniciar();
    bd::Sentencia borrado = conexion.Preparar("DELETE FROM" + condicion);
    enlazar(borrado);
    borrado.Ejecutar();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al validar impuestos duplicados IdProducto: ") +
                           QString::number(idProducto) +
                           QStringLiteral(" LNProductosImpuestos.ValidarImpuestoDuplicados: ") + Mensaje(e));
  }
}

}  // namespace zarvo::sync
