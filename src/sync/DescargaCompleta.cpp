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
#include "core/BaseDatos.h"
#include "core/Excepciones.h"
#include "core/Fechas.h"
#include "sync/BloqueoSincronizacion.h"
#include "sync/DescargasCatalogo.h"
#include "sync/EjecucionCompleta.h"

namespace zarvo::sync {

using namespace backoffice;

namespace {

const QString kUltimaSincronizacion = QStringLiteral("UltimaFechaHoraSincronizacion");

// The stored last-synchronisation date; a missing or unreadable one throws.
QDateTime LeerUltimaSincronizacion(bd::Conexion& conexion) {
  bd::Sentencia consulta =
      conexion.Preparar("SELECT ValorFechaSincronizacion FROM IdsControl WHERE Descripcion = :PDescripcion");
  consulta.Enlazar("PDescripcion", kUltimaSincronizacion);
  return StrToDateTimeSqlLite(consulta.Siguiente() ? consulta.Texto("ValorFechaSincronizacion") : QString());
}

void EscribirUltimaSincronizacion(bd::Conexion& conexion, const QDateTime& fecha) {
  bd::Sentencia sentencia = conexion.Preparar(
      "UPDATE IdsControl SET ValorFechaSincronizacion = :PFecha WHERE Descripcion = :PDescripcion");
  sentencia.Enlazar("PFecha", DateTimeToTexto(fecha)).Enlazar("PDescripcion", kUltimaSincronizacion);
  sentencia.Ejecutar();
}

}  // namespace

namespace {

// The run without its failure's message box, so that a caller holding its
// own transaction shows it once that is rolled back too.
ResultadoDescarga Descargar(bd::Conexion& conexion, const ParametrosDescarga& parametros,
                            PantallaSincronizacion& pantalla, bool completa) {
  BloqueoSincronizacion bloqueo(pantalla);
  ContextoDescarga contexto(conexion, parametros, pantalla);
  ResultadoDescarga resultado;
  try {
    // Taken at the start, so that what changes on the back office during
    // a long run is asked for again next time.
    const QDateTime inicio = QDateTime::currentDateTime();
    bd::Transaccion transaccion(conexion);
    EjecucionCompleta(contexto, completa, LeerUltimaSincronizacion(conexion).addSecs(-300)).Ejecutar();
    EscribirUltimaSincronizacion(conexion, inicio);
    transaccion.Confirmar();
    resultado.Exito = true;
  } catch (const DescargaDetenida&) {
    // The step that stopped has said what it had to say.
  } catch (const std::exception& e) {
    resultado.Mensaje = TextoExcepcion(e, QStringLiteral(" Error Sincronización Completa : "));
    EscribirLogExcepciones(resultado.Mensaje);
  }
  resultado.ErrorDescargaCatalogo = !resultado.Exito;
  return resultado;
}

}  // namespace

ResultadoDescarga ActualizaBaseCompleta(bd::Conexion& conexion, const ParametrosDescarga& parametros,
                                        PantallaSincronizacion& pantalla, bool completa) {
  const ResultadoDescarga resultado = Descargar(conexion, parametros, pantalla, completa);
  if (!resultado.Mensaje.isEmpty()) pantalla.Mensaje(resultado.Mensaje);
  return resultado;
}

ResultadoDescarga DescargaPrimerInicioSesion(bd::Conexion& conexion, const ParametrosDescarga& parametros,
                                             PantallaSincronizacion& pantalla,
                                             const std::function<void(bd::Conexion&)>& registrar) {
  BloqueoSincronizacion bloqueo(pantalla);
  ResultadoDescarga resultado;
  {
    bd::Transaccion transaccion(conexion);
    registrar(conexion);
    resultado = Descargar(conexion, parametros, pantalla, true);
    if (resultado.Exito) transaccion.Confirmar();
  }
  // Shown once nothing of the login is held in the store any more.
  if (!resultado.Mensaje.isEmpty()) pantalla.Mensaje(resultado.Mensaje);
  return resultado;
}

void InsertarControlUltimaSincronizacion(bd::Conexion& conexion, const QDateTime& fecha) {
  bd::Sentencia sentencia = conexion.Preparar(
      "INSERT INTO IdsControl (Descripcion, Valor, ValorFechaSincronizacion) VALUES (:PDescripcion, 0, "
      ":PFecha)");
  sentencia.Enlazar("PDescripcion", kUltimaSincronizacion).Enlazar("PFecha", DateTimeToTexto(fecha));
  sentencia.Ejecutar();
}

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
  ActualizarUsuariosGerente(c_);
  ActualizarVendedores(c_);
  const QList<int> empresas = Empresas();
  for (int tipo : {1, 2})
    for (int idEmpresa : empresas) ConfiguracionTickets(tipo, idEmpresa);
  ActualizarCategoriasProductos(c_);
  ActualizarCategoriasHorarios(c_);
  ActualizarConceptosSkims(c_);
  ActualizarMonedas(c_);
  ActualizarTiposCambio(c_);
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
  for (int idEmpresa : empresas) Clientes(idEmpresa);
  Zonas();
  EstatusPedidos();
  MetodosPago();
  FormasPago();
  Permisos();
}

QList<int> EjecucionCompleta::Empresas() {
  QList<int> empresas;
  bd::Sentencia consulta = c_.conexion.Preparar("SELECT IdEmpresa FROM IdsEmpresa");
  while (consulta.Siguiente()) empresas << consulta.Entero("IdEmpresa");
  return empresas;
}

void EjecucionCompleta::Configuraciones() {
  using R = clConfiguracion;
  PasoCatalogo<R> p{
      .nombre = QStringLiteral("Configuraciones"),
      .entidad = QStringLiteral("Configuraciones"),
      .llamar =
          [this] {
            return Servicio(GetwsConfiguracionSoap).ObtenerConfiguraciones(Credenciales(), Dispositivo());
          },
      .mapa = {"Configuraciones",
               {{"IdConfiguracion", [](const R& r) { return EnteroTexto(r.IdConfiguracion); }},
                {"Configuracion", [](const R& r) { return Texto(r.Configuracion); }},
                {"Valor", [](const R& r) { return Texto(r.Valor); }},
                {"IdEmpresa", [](const R& r) { return EnteroTexto(r.IdEmpresa); }}},
               {"IdConfiguracion", "IdEmpresa"}},
      .falloInsertar = QStringLiteral("Error al insertar Configuraciones: "),
      .falloActualizar = QStringLiteral("Error al actualizar Configuraciones: "),
      .nombreFila = [](const R& r) { return r.Configuracion; },
      .detenerCompleta = false,
      .limpiaTrasLlamada = false,
      .cajaInsercionCompleta = false,
      .cajaActualizacion = false,
  };
  QList<R> respuesta;
  if (Catalogo(p, &respuesta) && !completa_) DepurarConfiguraciones(c_.conexion, respuesta);
}

void EjecucionCompleta::Almacenes() {
  using R = clAlmacen;
  Catalogo(PasoCatalogo<R>{
      .nombre = QStringLiteral("Almacenes"),
      .entidad = QStringLiteral("Almacenes"),
      .llamar =
          [this] { return Servicio(GetwsAlmacenesSoap).ObtenerAlmacenes(Credenciales(), Dispositivo()); },
      .mapa = {"IdsAlmacenes",
               {{"IdAlmacen", [](const R& r) { return Entero(r.IdAlmacen); }},
                {"Nombre", [](const R& r) { return Limpio(r.NombreAlmacen); }},
                {"IdEmpresa", [](const R& r) { return Entero(r.IdEmpresa); }},
                {"Ciudad", [](const R& r) { return Texto(r.Ciudad); }},
                {"Estado", [](const R& r) { return Texto(r.Estado); }},
                {"Pais", [](const R& r) { return Texto(r.Pais); }},
                {"Calle", [](const R& r) { return Texto(r.Calle); }},
                {"NoExt", [](const R& r) { return Texto(r.NoExt); }},
                {"NoInt", [](const R& r) { return Texto(r.NoInt); }},
                {"Colonia", [](const R& r) { return Texto(r.Colonia); }},
                {"Municipio", [](const R& r) { return Texto(r.Municipio); }},
                {"CP", [](const R& r) { return Texto(r.CP); }},
                {"Telefono", [](const R& r) { return Texto(r.Telefono1); }},
                {"ClaveGerente", [](const R& r) { return Texto(r.ClaveGerente); }}},
               {"IdAlmacen"}},
      .falloInsertar = QStringLiteral("Error al insertar IdsAlmacenes: "),
      .falloActualizar = QStringLiteral("Error al actualizar IdsAlmacenes: "),
      .nombreFila = [](const R& r) { return r.NombreAlmacen; },
  });
}

void EjecucionCompleta::EstatusDevoluciones() {
  using R = clEstatusDevolucion;
  Catalogo(PasoCatalogo<R>{
      .nombre = QStringLiteral("Estatus Devoluciones"),
      .entidad = QStringLiteral("Estatus Devoluciones"),
      .llamar =
          [this] {
            return Servicio(GetwsEstatusDevolucionesSoap)
                .ObtenerEstatusDevoluciones(Credenciales(), Dispositivo());
          },
      .mapa = {"IdsEstatusDevolucion",
               {{"IdEstatusDevolucion", [](const R& r) { return Entero(r.IdEstatusDevolucion); }},
                {"Estatus", [](const R& r) { return Limpio(r.EstatusDevolucion); }}},
               {"IdEstatusDevolucion"}},
      .falloInsertar = QStringLiteral("Error al insertar IdsEstatusDevolucion: "),
      .falloActualizar = QStringLiteral("Error al actualizar IdsEstatusDevolucion: "),
      .nombreFila = [](const R& r) { return r.EstatusDevolucion; },
  });
}

void EjecucionCompleta::RazonesDevoluciones() {
  using R = clRazonDevolucion;
  Catalogo(PasoCatalogo<R>{
      .nombre = QStringLiteral("Razones Devoluciones"),
      .entidad = QStringLiteral("Razones Devolución"),
      .llamar =
          [this] {
            return Servicio(GetwsRazonesDevolucionesSoap)
                .ObtenerRazonesDevoluciones(Credenciales(), Dispositivo());
          },
      .mapa = {"IdsRazonDevoluciones",
               {{"IdRazonDevolucion", [](const R& r) { return Entero(r.IdRazonDevolucion); }},
                {"Descripcion", [](const R& r) { return Limpio(r.Descripcion); }}},
               {"IdRazonDevolucion"}},
      .falloInsertar = QStringLiteral("Error al insertar IdsRazonDevoluciones: "),
      .falloActualizar = QStringLiteral("Error al actualizar IdsRazonDevoluciones: "),
      .nombreFila = [](const R& r) { return r.Descripcion; },
      .baja = [](const R& r) { return r.Baja; },
  });
}

void EjecucionCompleta::Paises() {
  using R = clPais;
  Catalogo(PasoCatalogo<R>{
      .nombre = QStringLiteral("Paises"),
      .entidad = QStringLiteral("Países"),
      .llamar = [this] { return Servicio(GetwsPaisesSoap).ObtenerPaises(Credenciales(), Dispositivo()); },
      .mapa = {"idsPaises",
               {{"IdPais", [](const R& r) { return Entero(r.IdPais); }},
                {"Nombre", [](const R& r) { return Limpio(r.Nombre); }}},
               {"IdPais"}},
      .falloInsertar = QStringLiteral("Error al insertar idsPaises: "),
      .falloActualizar = QStringLiteral("Error al actualizar idsPaises: "),
      .nombreFila = [](const R& r) { return r.Nombre; },
      .falloInsertarIncremental = QStringLiteral("Error al insertar IdsPaises: "),
      .tituloIncremental = QStringLiteral("Sincronizando Paises"),
  });
}

void EjecucionCompleta::EstatusClientes() {
  using R = clEstatusCliente;
  Catalogo(PasoCatalogo<R>{
      .nombre = QStringLiteral("Estatus Clientes"),
      .entidad = QStringLiteral("Estatus Clientes"),
      .llamar =
          [this] {
            return Servicio(GetwsClientesSoap).ObtenerEstatusClientes(Credenciales(), Dispositivo());
          },
      .mapa = {"idsEstatusClientes",
               {{"IdEstatusCliente", [](const R& r) { return Entero(r.IdEstatusCliente); }},
                {"EstatusCliente", [](const R& r) { return Limpio(r.EstatusCliente); }}},
               {"IdEstatusCliente"}},
      .falloInsertar = QStringLiteral("Error al insertar idsEstatusClientes: "),
      .falloActualizar = QStringLiteral("Error al actualizar idsEstatusClientes: "),
      .nombreFila = [](const R& r) { return r.EstatusCliente; },
  });
}

void EjecucionCompleta::CategoriasPrecios() {
  using R = clCategoriaPrecio;
  Catalogo(PasoCatalogo<R>{
      .nombre = QStringLiteral("Categorías Precios"),
      .entidad = QStringLiteral("Categorías Precios"),
      .llamar =
          [this] {
            return Servicio(GetwsCategoriasPreciosSoap)
                .ObtenerCategoriasPrecios(Credenciales(), Dispositivo());
          },
      .mapa = {"idsCategoriaPrecios",
               {{"IdCategoriaPrecios", [](const R& r) { return Entero(r.IdCategoriaPrecio); }},
                {"CategoriaPrecio", [](const R& r) { return Limpio(r.CategoriaPrecio); }},
                {"PorcentajeDescuento", [](const R& r) { return Numero(r.PorcDescuento); }}},
               {"IdCategoriaPrecios"}},
      .falloInsertar = QStringLiteral("Error al insertar idsCategoriaPrecios: "),
      .falloActualizar = QStringLiteral("Error al insertar idsCategoriaPrecios: "),
      .detenerIncremental = true,
  });
}

void EjecucionCompleta::CategoriasClientes() {
  using R = clCategoriaCliente;
  Catalogo(PasoCatalogo<R>{
      .nombre = QStringLiteral("Categorías Clientes"),
      .entidad = QStringLiteral("Categorías Clientes"),
      .llamar =
          [this] {
            return Servicio(GetwsCategoriasClientesSoap)
                .ObtenerCategoriasCliente(Credenciales(), Dispositivo());
          },
      .mapa = {"idsCategoriaClientes",
               {{"IdsCategoriaCliente", [](const R& r) { return Entero(r.IdCategoriaCliente); }},
                {"CategoriaCliente", [](const R& r) { return Limpio(r.CategoriaCliente); }}},
               {"IdsCategoriaCliente"}},
      .falloInsertar = QStringLiteral("Error al insertar idsCategoriaClientes:"),
      .falloActualizar = QStringLiteral("Error al actualizar idsCategoriaClientes: "),
      .nombreFila = [](const R& r) { return r.CategoriaCliente; },
      .falloInsertarIncremental = QStringLiteral("Error al insertar idsCategoriasclientes: "),
      .detenerIncremental = true,
  });
}

void EjecucionCompleta::ConfiguracionTickets(int tipo, int idEmpresa) {
  using R = clConfiguracionTicket;
  const auto b = [](bool R::*campo) { return [campo](const R& r) { return Booleano(r.*campo); }; };
  Catalogo(PasoCatalogo<R>{
      .nombre = QStringLiteral("Configuración Ticket"),
      .entidad = QStringLiteral("Configuración Ticket"),
      .llamar =
          [this, tipo, idEmpresa] {
            return Servicio(GetwsConfiguracionTicketsSoap)
                .ObtenerConfiguracionTicketPorTipoPorEmpresa(Credenciales(), Dispositivo(), tipo, idEmpresa);
          },
      .mapa =
          {"IdsConfiguracionTicket",
           {{"TipoConfiguracionTicket", [](const R& r) { return Entero(r.TipoConfiguracionTicket); }},
            {"LogoTipo", b(&R::Logotipo)},
            {"RazonSocial", b(&R::RazonSocial)},
            {"RFC", b(&R::RFC)},
            {"RegimenFiscal", b(&R::RegimenFiscal)},
            {"LugarExpedicion", b(&R::LugarExpedicion)},
            {"FuenteLugarExpedicion", [](const R& r) { return Texto(r.FuenteLugarExpedicion); }},
            {"CamposLugarExpedicion", [](const R& r) { return Texto(r.CamposLugarExpedicion); }},
            {"Telefono", b(&R::Telefono)},
            {"MensajePie", [](const R& r) { return Texto(QString(r.MensajePie).remove(QLatin1Char('"'))); }},
            {"TelefonoAlmacen", b(&R::TelefonoAlmacen)},
            {"UnidadProducto", b(&R::UnidadProducto)},
            {"PrecioUnitario", b(&R::PrecioUnitario)},
            {"Importe", b(&R::Importe)},
            {"ImporteConLetra", b(&R::ImporteConLetra)},
            {"SubTotal", b(&R::SubTotal)},
            {"ImporteImpuestos", b(&R::ImporteImpuestos)},
            {"ImporteIEPS", b(&R::ImporteIEPS)},
            {"ImporteTotal", b(&R::ImporteTotal)},
            {"ImporteFormaPago", b(&R::ImporteFormaPago)},
            {"ReferenciaPedido", b(&R::ReferenciaPedido)},
            {"ObservacionesPedido", b(&R::ObservacionesPedido)},
            {"ObservacionesDetalle", b(&R::ObservacionesDetalle)},
            {"CP", b(&R::CP)},
            {"CorreoContacto", b(&R::CorreoContacto)},
            {"CortarPapel", b(&R::CortarPapel)},
            {"AbrirCajon", b(&R::AbrirCajon)},
            {"CadenaCortarPapel", [](const R& r) { return Texto(r.CadenaCortarPapel); }},
            {"CadenaAbrirCajon", [](const R& r) { return Texto(r.CadenaAbrirCajon); }},
            {"DatosCliente", b(&R::DatosCliente)},
            {"CamposDatosCliente", [](const R& r) { return Texto(r.CamposDatosCliente); }},
            {"DiasCredito", b(&R::DiasCredito)},
            {"IdEmpresa", [](const R& r) { return EnteroTexto(r.IdEmpresa); }},
            {"IdTicketServidor", [](const R& r) { return EnteroTexto(r.IdConfiguracionTicket); }},
            {"PorcDescuentoDetalle", b(&R::PorcDescuentoDetalle)},
            {"DesglosarDescuentos", b(&R::DesglosarDescuentos)},
            {"DesglosarImpuestos", b(&R::DesglosarImpuestos)},
            {"NombreEmpresa", b(&R::NombreEmpresa)},
            {"NumeroDecimalesImportes", [](const R& r) { return EnteroTexto(r.NumeroDecimalesImportes); }},
            {"NumeroDecimalesUnidades", [](const R& r) { return EnteroTexto(r.NumeroDecimalesUnidades); }},
            {"NumeroArticulos", b(&R::NumeroArticulos)},
            {"MovimientosNegativosVenta", b(&R::MovimientosNegativosVenta)},
            {"TipoCambio", b(&R::TipoCambio)}},
           {"IdTicketServidor"}},
      .falloInsertar = QStringLiteral("Error al insertar IdsConfiguracionTicket: "),
      .falloActualizar = QStringLiteral("Error al actualizar IdsConfiguracionTicket: "),
      .nombreFila = [](const R& r) { return QString::number(r.TipoConfiguracionTicket); },
      .falloInsertarIncremental =
          tipo == 1 ? QStringLiteral("Error al insertar IdsConfiguracionTicket:") : QString(),
  });
}

void EjecucionCompleta::Zonas() {
  using R = clZona;
  Catalogo(PasoCatalogo<R>{
      .nombre = QStringLiteral("Zonas"),
      .entidad = QStringLiteral("Zonas"),
      .llamar = [this] { return Servicio(GetwsZonasSoap).ObtenerZonas(Credenciales(), Dispositivo()); },
      .mapa = {"idsZonas",
               {{"idZona", [](const R& r) { return Entero(r.IdZona); }},
                {"Nombre", [](const R& r) { return Limpio(r.Nombre); }}},
               {"idZona"}},
      .falloInsertar = QStringLiteral("Error al insertar IdsZonas: "),
      .falloActualizar = QStringLiteral("Error al actualizar idsZonas: "),
      .nombreFila = [](const R& r) { return r.Nombre; },
      .falloInsertarIncremental = QStringLiteral("Error al insertar idszonas: "),
      .exito = [](const R& r) { return r.IdZona == 0; },
      .envuelta = false,
      .reintentar = false,
  });
}

void EjecucionCompleta::EstatusPedidos() {
  using R = clEstatusPedidoComercial;
  Catalogo(PasoCatalogo<R>{
      .nombre = QStringLiteral("Estatus Pedidos"),
      .entidad = QStringLiteral("Estatus Pedidos"),
      .llamar =
          [this] {
            return Servicio(GetwsComercialSoap).ObtenerEstatusPedidos(Credenciales(), Dispositivo());
          },
      .mapa = {"idsEstatusPedido",
               {{"IdEstatusPedido", [](const R& r) { return EnteroTexto(r.IdEstatusPedido); }},
                {"Estatus", [](const R& r) { return Limpio(r.EstatusPedido); }}},
               {"IdEstatusPedido"}},
      .falloInsertar = QStringLiteral("Error al insertar idsEstatusPedido: "),
      .falloActualizar = QStringLiteral("Error al actualizar idsEstatusPedido: "),
      .nombreFila = [](const R& r) { return r.EstatusPedido; },
      .exito = [](const R& r) { return r.IdEstatusPedido == 0; },
      .envuelta = false,
      .reintentar = false,
  });
}

void EjecucionCompleta::MetodosPago() {
  using R = clMetodoPagoComercial;
  Catalogo(PasoCatalogo<R>{
      .nombre = QStringLiteral("Métodos de Pago"),
      .entidad = QStringLiteral("Métodos de Pago"),
      .llamar =
          [this] { return Servicio(GetwsComercialSoap).ObtenerMetodosPago(Credenciales(), Dispositivo()); },
      .mapa = {"idsMetodosPago",
               {{"CodigoMetodo", [](const R& r) { return Texto(r.c_MetodoPago); }},
                {"Descripcion", [](const R& r) { return Limpio(r.Descripcion); }}},
               {"CodigoMetodo"}},
      .falloInsertar = QStringLiteral("Error al insertar IdsMetodosPago: "),
      .falloActualizar = QStringLiteral("Error al actualizar idsMetodosPago :"),
      .nombreFila = [](const R& r) { return r.Descripcion; },
      .falloInsertarIncremental = QStringLiteral("Error al insertar idsMetodosPago: "),
      .exito = [](const R& r) { return r.c_MetodoPago.isEmpty(); },
      .envuelta = false,
      .reintentar = false,
  });
}

void EjecucionCompleta::FormasPago() {
  using R = clFormaPago;
  Catalogo(PasoCatalogo<R>{
      .nombre = QStringLiteral("Formas de Pago"),
      .entidad = QStringLiteral("Formas de Pago"),
      .llamar =
          [this] { return Servicio(GetwsComercialSoap).ObtenerFormasPago(Credenciales(), Dispositivo()); },
      .mapa = {"IdsFormasPago",
               {{"ID", [](const R& r) { return Entero(r.IdFormaPago); }},
                {"Descripcion", [](const R& r) { return Limpio(QLocale().toUpper(r.FormaPago)); }},
                {"ContabilizaDocumento", [](const R& r) { return BooleanoNumero(r.ContabilizaDocumentos); }},
                {"UsaReferencia", [](const R& r) { return BooleanoNumero(r.UsaReferencia); }}},
               {"ID"}},
      .falloInsertar = QStringLiteral("Error al insertar idsformaspago: "),
      .falloActualizar = QStringLiteral("Error al actualizar IdsFormasPago : "),
      .nombreFila = [](const R& r) { return r.FormaPago; },
      .envuelta = false,
      .reintentar = false,
  });
}

}  // namespace zarvo::sync
