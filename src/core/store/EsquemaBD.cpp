/*
 * Keeps the local store's schema as constant data and applies it to an open connection.
 * CrearTablasBD runs the table statements, then the indexes, then the triggers, since an index or
 * a trigger can be created only on a table that exists; CrearIndicesBD repeats the last two steps
 * for a store that has its tables. Both work inside one Transaccion, so a failure part-way leaves
 * the store as it was. The statements all say IF NOT EXISTS, so a second run over a complete store
 * changes nothing. The same data is also handed out, as views in creation order or as a copy
 * sorted by name.
 */
#include "core/store/EsquemaBD.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/store/BaseDatos.h"

namespace zarvo {
namespace {

// Declared types are kept exactly as the store has always had them (INT,
// Integer, Text, Date, one column without a type): they decide each column's
// affinity, which the code that reads these tables relies on.
constexpr std::array<TablaEsquema, kNumeroTablas> kTablas{{
    {"IdsPermisosAcceso",
     "CREATE TABLE IF NOT EXISTS IdsPermisosAcceso (IdPermisoAcceso INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IdUsuario INTEGER, IdPermiso INTEGER, Nombre TEXT, Descripcion TEXT, "
     "IdPermisoBase INTEGER, Referencia TEXT, TienePermiso INTEGER, Orden INTEGER, "
     "Visible INTEGER)",
     "IdPermisoAcceso"},  // 1
    {"IdsPermisosOperacion",
     "CREATE TABLE IF NOT EXISTS IdsPermisosOperacion (IdPermisoOperacion INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IdUsuario INTEGER, IdPermiso INTEGER, Nombre TEXT, Descripcion TEXT, "
     "IdPermisoBase INTEGER, Referencia TEXT, TienePermiso INTEGER, Orden INTEGER, "
     "Visible INTEGER)",
     "IdPermisoOperacion"},  // 2
    {"IdsControl",
     "CREATE TABLE IF NOT EXISTS IdsControl (IdControl INTEGER PRIMARY KEY AUTOINCREMENT, "
     "Descripcion TEXT, Valor INTEGER, ValorFechaSincronizacion TEXT)",
     "IdControl"},  // 3
    {"IdsCortesEncabezado",
     "CREATE TABLE IF NOT EXISTS IdsCortesEncabezado (ID INTEGER PRIMARY KEY, "
     "MontoTotalCorte REAL, FechaCorteRealizado TEXT, FechaCorteRealizadoFormato TEXT, "
     "RealizaCorte TEXT, Almacen TEXT, Caja TEXT, PagosSinCancelar REAL, "
     "PagosCancelados REAL, TotalVentas INT, TotalVentasCanceladas INT, "
     "IdCajaRealizaCorte INT, PagoPendienteCredito REAL, FechaHoraAplicaCorte TEXT, "
     "EfectivoEntregado REAL, EfectivoFinal REAL, IdTurno INTEGER, IdEmpresa INTEGER, "
     "IdCaja INTEGER, Depositos REAL, Retiros REAL, Faltante REAL, Cambio REAL, IdCorteServidor INTEGER, "
     "EnvioEnCurso INTEGER, EnvioEnCursoDesde TEXT, RechazoServidor TEXT, IdTecleado INTEGER, "
     "IdRechazado INTEGER, EncabezadoEnviado TEXT)",
     "ID"},  // 4
    {"Configuraciones",
     "CREATE TABLE IF NOT EXISTS Configuraciones (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IdConfiguracion INTEGER, Configuracion TEXT, Valor TEXT, IdEmpresa INTEGER)",
     "ID"},  // 5
    {"IdsConfiguracion",
     "CREATE TABLE IF NOT EXISTS IdsConfiguracion (ID INTEGER PRIMARY KEY, Usuario TEXT, "
     "Password TEXT, Licencia TEXT, LogoEmpresa BLOB, Linea1 TEXT, Linea2 TEXT, Linea3 TEXT, "
     "Linea4 TEXT, Linea5 TEXT, Linea6 TEXT, Linea7 TEXT, Observaciones TEXT, "
     "NumeroSucursal TEXT, NumeroCaja TEXT, TipoImpresion TEXT, ImpresoraTicket TEXT, "
     "ImpresoraRemision TEXT, DetallesCorteCaja TEXT, TiempoSincronizacion INT, "
     "ActivaSincAut TEXT, NumeroCajaDevolucion TEXT, Fuente TEXT, Puntos INT, "
     "URLWebService TEXT, IdVendedorAsociado INTEGER, FechaInicioSinc TEXT, "
     "FechaFinSinc TEXT, PeriodoSinc TEXT, Activo INT, CierreNormal INTEGER, IdEmpresa INT, "
     "UrlBascula TEXT, SincVentaAuto TEXT, UltimoLogin INTEGER)",
     "ID"},  // 6
    {"IdsAlmacenes",
     "CREATE TABLE IF NOT EXISTS IdsAlmacenes (IdAlmacen INTEGER PRIMARY KEY, Nombre TEXT, "
     "IdEmpresa INTEGER, Ciudad TEXT, Estado TEXT, Pais TEXT, Calle TEXT, NoExt TEXT, "
     "NoInt TEXT, Colonia TEXT, Municipio TEXT, CP TEXT, Telefono TEXT, ClaveGerente TEXT)",
     "IdAlmacen"},  // 7
    {"IdsEstatusDevolucion",
     "CREATE TABLE IF NOT EXISTS IdsEstatusDevolucion (IdEstatusDevolucion INTEGER PRIMARY KEY, "
     "Estatus TEXT)",
     "IdEstatusDevolucion"},  // 8
    {"IdsRazonDevoluciones",
     "CREATE TABLE IF NOT EXISTS IdsRazonDevoluciones (IdRazonDevolucion INTEGER PRIMARY KEY, "
     "Descripcion TEXT)",
     "IdRazonDevolucion"},  // 9
    {"IdsTablasAActualizar",
     "CREATE TABLE IF NOT EXISTS IdsTablasAActualizar (IdTablaAActualizar INTEGER PRIMARY KEY AUTOINCREMENT, "
     "Nombre TEXT, Valor TEXT)",
     "IdTablaAActualizar"},  // 10
    {"IdsArticulos",
     "CREATE TABLE IF NOT EXISTS IdsArticulos (ID INTEGER PRIMARY KEY, CIDProducto INTEGER, "
     "Codigo TEXT, Descripcion Text, Barcode Text, UnidadMedida TEXT, Precio1 REAL, "
     "Precio2 REAL, Precio3 REAL, Precio4 REAL, Precio5 REAL, Precio6 REAL, Precio7 REAL, "
     "Precio8 REAL, Precio9 REAL, Precio10 REAL, IEPS REAL, Descuento REAL, IDUNIDAD INTEGER, "
     "Existencia REAL, PrecioCosto REAL, MargenUtilidad REAL, IdCategoria INTEGER, "
     "IdEmpresa INTEGER, DesglosarImpuestos TEXT, CantidadFiscal REAL, UsaUnidades INTEGER, "
     "ClaveUnidadVenta TEXT, ClaveUnidadCompra TEXT)",
     "ID, CIDProducto"},  // 11
    {"IdsClientes",
     "CREATE TABLE IF NOT EXISTS IdsClientes (ID INTEGER PRIMARY KEY, CIDCliente INTEGER, "
     "NumeroCliente TEXT, AliasCliente TEXT, RazonSocial TEXT, RFCCliente TEXT, Estatus TEXT, "
     "Calle TEXT, NoExt TEXT, NoInt TEXT, Colonia TEXT, Referencia TEXT, Pais TEXT, "
     "Estado TEXT, Ciudad TEXT, Municipio TEXT, CP TEXT, Zona TEXT, Telefono1 TEXT, "
     "Telefono2 TEXT, Telefono3 TEXT, NombreContacto TEXT, CorreoContacto TEXT, "
     "CategoriaCliente TEXT, CategoriaPrecio TEXT, PrecioProducto INTEGER, "
     "FrecVisita INTEGER, IdCiudad INTEGER, IdZona INTEGER, IdEstatusCliente INTEGER, "
     "IdCatCliente INTEGER, IdCatPrecio INTEGER, IdEmpresa INTEGER, DesglosarImpuestos TEXT, "
     "IdMoneda INTEGER)",
     "ID"},  // 12
    {"IdsFormasPago",
     "CREATE TABLE IF NOT EXISTS IdsFormasPago (ID INTEGER PRIMARY KEY, Descripcion TEXT, "
     "ContabilizaDocumento INTEGER, UsaReferencia INTEGER)",
     "ID"},  // 13
    {"idsZonas",
     "CREATE TABLE IF NOT EXISTS idsZonas (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
     "idZona INTEGER, Nombre TEXT)",
     "IdZona"},  // 14
    {"IdsPedidos",
     "CREATE TABLE IF NOT EXISTS IdsPedidos (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
     "Numero INTEGER, Fecha TEXT, IdEstatus TEXT, IDCliente INTEGER, Enviado INTEGER, "
     "FotoAntes BLOB, FotoDespues BLOB, LatA REAL, LonA REAL, LatD REAL, LonD REAL, "
     "IDPedido INTEGER, FechaTermino Text, IdFormaPago TEXT, ImporteTotal Real, Saldo Real, "
     "ImportePagado Real, NumeroOrden text, Serie TEXT, FolioVenta TEXT, IdCaja INTEGER, "
     "CorteCajaRealizado INTEGER, ObservacionesPedido TEXT, Pendiente TEXT, "
     "FechaHoraEnvioWeb TEXT, IdAlmacen INTEGER, FechaHoraCancelacion TEXT, "
     "PorcDescuentoGlobal Real, IdEmpresa INTEGER, DescuentoTotal REAL, IdVendedor INTEGER, "
     "ClaveMoneda TEXT, ValorTipoCambio REAL, ClaveMonedaBase TEXT, Referencia TEXT, UUIDPedido TEXT, "
     "EnvioEnCurso INTEGER, EstadoPosteo INTEGER, PosteoEnCursoDesde TEXT, RespuestaPerdidaDesde TEXT, "
     "LecturasFallidas INTEGER, MotivoPorConfirmar TEXT, OtraVentaBackoffice INTEGER, EnVentaAgil INTEGER)",
     "ID"},  // 15
    {"IdsPedidosDetalle",
     "CREATE TABLE IF NOT EXISTS IdsPedidosDetalle (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IDPEd INTEGER, IDPRoducto INTEGER, Cantidad REAL, PrecioUnitario REAL, SubTotal REAL, "
     "Total REAL, IDPEdidoDetalle INTEGER, ImporteDescuento REAL, PorcDescuento REAL, "
     "ObservacionesDetalle TEXT, FechaHoraEnvioWeb TEXT, EnviadoWeb INTEGER, "
     "IdPaquete INTEGER, IdProdCapa INTEGER, IdProdCaracteristica INTEGER, "
     "PrecioUnitarioOriginal REAL, ClaveUnidad TEXT, CantidadBase REAL, ClaveUnidadBase TEXT, "
     "ValorTipoCambioPrecio REAL, Baja INTEGER, EnvioEnCurso INTEGER, PrecioTecleado INTEGER, "
     "MarcaPromocion INTEGER, ImpuestosGuardados INTEGER)",
     "ID"},  // 16
    {"IdsPagos",
     "CREATE TABLE IF NOT EXISTS IdsPagos (ID INTEGER PRIMARY KEY, Numero INTEGER, "
     "Fecha Date, IDCliente INTEGER, Importe REAL, Comentario Text, Enviado INTEGER, "
     "Tipo Text)",
     "ID"},  // 17
    {"IdsPagosCompras",
     "CREATE TABLE IF NOT EXISTS IdsPagosCompras (IdPago INTEGER PRIMARY KEY AUTOINCREMENT, "
     "TotalPago REAL NOT NULL, IdPedido INTEGER NOT NULL, NumeroOrdenPedido TEXT)",
     "IdPago"},  // 18
    {"IdsDetallePagosCompras",
     "CREATE TABLE IF NOT EXISTS IdsDetallePagosCompras (IdDetallePagoCompra INTEGER PRIMARY KEY "
     "AUTOINCREMENT, "
     "Detalle TEXT, Importe REAL, IdPago INT NOT NULL, ReciboTarjeta INTEGER NOT NULL, "
     "IdMetodoPago INTEGER NOT NULL)",
     "IdDetallePagoCompra"},  // 19
    {"IdsCatalogoFormaPago",
     "CREATE TABLE IF NOT EXISTS IdsCatalogoFormaPago (IdCatalogoFormaPago INTEGER PRIMARY KEY, "
     "Nombre TEXT NOT NULL, UsaReferencia INTEGER)",
     "IdCatalogoFormaPago"},  // 20
    {"IdsCortes",
     "CREATE TABLE IF NOT EXISTS IdsCortes (IdCorte INTEGER PRIMARY KEY AUTOINCREMENT, "
     "Descripcion TEXT NOT NULL, Cantidad REAL NOT NULL, Cambio REAL NOT NULL, "
     "IdMetodoPago INTEGER NOT NULL)",
     "IdCorte"},  // 21
    {"IdsCortePagosCompras",
     "CREATE TABLE IF NOT EXISTS IdsCortePagosCompras (IdsCortePagos INTEGER PRIMARY KEY AUTOINCREMENT, "
     "TotalPago REAL NOT NULL, IdPedido INTEGER NOT NULL, FechaCorte TEXT NOT NULL, "
     "Enviado INTEGER NOT NULL, NumeroOrdenPedido TEXT, IdEncabezadoCorte INT, FormasEnviadas TEXT, "
     "DetalleEnviado INTEGER, FormasEnCurso TEXT, DetalleEnCurso INTEGER, EnvioEnCursoDesde TEXT, "
     "FormasEnCursoEnviadas TEXT)",
     "IdsCortePagos"},  // 22
    {"IdsDetalleCortePagoCompras",
     "CREATE TABLE IF NOT EXISTS IdsDetalleCortePagoCompras (IdDetalleCortePagoCompras INTEGER PRIMARY KEY "
     "AUTOINCREMENT, "
     "Detalle TEXT, Importe REAL, IdPago INT NOT NULL, ReciboTarjeta INTEGER NOT NULL, "
     "IdMetodoPago INTEGER NOT NULL, NumeroOrdenPedido TEXT)",
     "IdDetalleCortePagoCompras"},  // 23
    {"idsEstatusPedido", "CREATE TABLE IF NOT EXISTS idsEstatusPedido (IdEstatusPedido TEXT, Estatus TEXT)",
     "IdEstatusPedido"},  // 24
    {"idsMetodosPago",
     "CREATE TABLE IF NOT EXISTS idsMetodosPago (IdMetodoPago INTEGER PRIMARY KEY AUTOINCREMENT, "
     "CodigoMetodo TEXT, Descripcion TEXT)",
     "IdMetodoPago"},  // 25
    {"idsPedidosCancelados",
     "CREATE TABLE IF NOT EXISTS idsPedidosCancelados (idRegTablaPedidosCancelados INTEGER PRIMARY KEY "
     "AUTOINCREMENT, "
     "IdPedido INTEGER, NumeroOrden TEXT)",
     "IdRegTablaPedidosCancelados"},  // 26
    {"idsInformacionVendedor",
     "CREATE TABLE IF NOT EXISTS idsInformacionVendedor (IdsInfoUsuarioVendedor INTEGER PRIMARY KEY "
     "AUTOINCREMENT, "
     "IdInfoVendedor INTEGER, IdCaja TEXT, Caja TEXT, IdAlmacen TEXT, Almacen TEXT, "
     "SerieVenta TEXT, FolioVenta TEXT, TipoCaja INTEGER, UsaSerieFolio TEXT, "
     "IdUsuarioVendedor TEXT, IdRol INTEGER, PermisoCorte TEXT, IdTipoPagoDef INT, "
     "IdClienteDefault INT, PagoDefault TEXT, IdConceptoDoctoTORVANE INTEGER, IdEmpresa INT, "
     "Usuario TEXT, UrlBascula TEXT, SerieVentaCredito TEXT, FolioVentaCredito TEXT, "
     "SerieFactura TEXT, FolioFactura TEXT, SerieFacturaCredito TEXT, "
     "FolioFacturaCredito TEXT, ParaVentaAgil INTEGER, EditableTipoPago INTEGER, "
     "AsociarModalidadPago INTEGER)",
     "idsInfoUsuarioVendedor"},  // 27
    {"idsProductosImpuestos",
     "CREATE TABLE IF NOT EXISTS idsProductosImpuestos (IDProductoImpuesto INTEGER PRIMARY KEY, "
     "IDProducto INTEGER, Tipo TEXT, Impuesto TEXT, TipoFactor TEXT, TasaOCuota REAL, "
     "Desglosar TEXT, AplicarEn TEXT, Orden INTEGER)",
     "IDProductoImpuesto"},  // 28
    {"idsMovtosVentas",
     "CREATE TABLE IF NOT EXISTS idsMovtosVentas (IdMovtoVenta INTEGER PRIMARY KEY AUTOINCREMENT, "
     "TipoMovimiento TEXT, ImporteMovimiento REAL, IdVenta INTEGER, TipoPago TEXT, "
     "Referencia TEXT, NumeroOrdenPedido TEXT, FechaMovto TEXT, ReferenciaFormaPago TEXT, "
     "CambioVenta REAL, TipoPagoCreCon Integer, ContienePagoVentaCredito TEXT, "
     "IdPagoWeb INTEGER, FechaHoraEnvioWeb TEXT, EnviadoWeb INTEGER, IdAlmacen INTEGER, "
     "ValorTipoCambio REAL, ClaveMoneda TEXT, MonedaExtranjera TEXT, EnvioEnCurso INTEGER, "
     "IdCorteCaja INTEGER)",
     "IdMovtoVenta"},  // 29
    {"idsCategoriaPrecios",
     "CREATE TABLE IF NOT EXISTS idsCategoriaPrecios (IdCategoriaPrecios INTEGER PRIMARY KEY, "
     "CategoriaPrecio TEXT, PorcentajeDescuento REAL)",
     "IdCategoriaPrecios"},  // 30
    {"idsEstatusClientes",
     "CREATE TABLE IF NOT EXISTS idsEstatusClientes (IdEstatusCliente INTEGER PRIMARY KEY, "
     "EstatusCliente TEXT)",
     "IdEstatusCliente"},  // 31
    {"idsCategoriaClientes",
     "CREATE TABLE IF NOT EXISTS idsCategoriaClientes (IdsCategoriaCliente INTEGER PRIMARY KEY, "
     "CategoriaCliente TEXT)",
     "idsCategoriaCliente"},  // 32
    {"idsPaises", "CREATE TABLE IF NOT EXISTS idsPaises (IdPais INTEGER PRIMARY KEY, Nombre TEXT)",
     "IdPais"},  // 33
    {"IdsEmpresa",
     "CREATE TABLE IF NOT EXISTS IdsEmpresa (IdEmpresaLocal INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IdEmpresa INTEGER, RazonSocial TEXT, RFC TEXT, Calle TEXT, NoExt TEXT, Colonia TEXT, "
     "Ciudad TEXT, Municipio TEXT, Telefono TEXT, RegimenFiscal TEXT, CP TEXT, "
     "CorreoContacto TEXT, Estado TEXT, Nombre TEXT, IdMoneda INTEGER, "
     "NumeroDecimales INTEGER, FacturacionGlobal Integer, ModoCredito INTEGER)",
     "IdEmpresaLocal"},  // 34
    {"IdsConfiguracionTicket",
     "CREATE TABLE IF NOT EXISTS IdsConfiguracionTicket (TipoConfiguracionTicket INTEGER, "
     "LogoTipo TEXT, RazonSocial TEXT, RFC TEXT, RegimenFiscal TEXT, LugarExpedicion TEXT, "
     "FuenteLugarExpedicion TEXT, CamposLugarExpedicion TEXT, Telefono TEXT, MensajePie TEXT, "
     "TelefonoAlmacen TEXT, UnidadProducto TEXT, PrecioUnitario TEXT, Importe TEXT, "
     "ImporteConLetra TEXT, SubTotal TEXT, ImporteImpuestos, ImporteIEPS TEXT, "
     "ImporteTotal TEXT, ImporteFormaPago TEXT, ReferenciaPedido TEXT, "
     "ObservacionesPedido TEXT, ObservacionesDetalle TEXT, CP TEXT, CorreoContacto TEXT, "
     "CortarPapel TEXT, AbrirCajon TEXT, CadenaCortarPapel TEXT, CadenaAbrirCajon TEXT, "
     "DatosCliente TEXT, CamposDatosCliente TEXT, DiasCredito TEXT, IdEmpresa INTEGER, "
     "IdTicketServidor INTEGER, PorcDescuentoDetalle INTEGER, DesglosarDescuentos INTEGER, "
     "DesglosarImpuestos INTEGER, NombreEmpresa INTEGER, NumeroDecimalesImportes INTEGER, "
     "NumeroDecimalesUnidades INTEGER, NumeroArticulos INTEGER, "
     "MovimientosNegativosVenta INTEGER, TipoCambio INTEGER)",
     "IdTicketServidor"},  // 35
    {"IdsDevoluciones",
     "CREATE TABLE IF NOT EXISTS IdsDevoluciones (IdDevolucionLocal INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IdAlmacen INTEGER, IdCliente INTEGER, IdVendedor INTEGER, IdEstatusDevolucion INTEGER, "
     "SubTotal REAL, ImporteTotal REAL, ImporteImpuestos REAL, "
     "ImporteImpuestosEspeciales REAL, CantidadProductos REAL, Referencia TEXT, "
     "PorcDescuento REAL, ImporteDescuento REAL, Observaciones TEXT, "
     "IdRazonDevolucion INTEGER, IdEmpresa INTEGER, IdDevolucion INTEGER, IdCorteCajaDevolucion INTEGER)",
     "IdDevolucionLocal"},  // 36
    {"IdsDevolucionesDetalle",
     "CREATE TABLE IF NOT EXISTS IdsDevolucionesDetalle (IdDevolucionDetalleLocal INTEGER PRIMARY KEY "
     "AUTOINCREMENT, "
     "IdDevolucion INTEGER, IdAlmacen INTEGER, IdProducto INTEGER, Cantidad REAL, "
     "PrecioUnitario REAL, PorcDescuento REAL, ImporteDesc REAL, ImporteImpuestos REAL, "
     "ImporteImpuestosEspeciales REAL, SubTotal REAL, Importe REAL, Observaciones TEXT, "
     "IdRazonDevolucion INTEGER, IdDevolucionLocal INTEGER, IdDetallePedido INTEGER, "
     "IDPedido INTEGER)",
     "IdDevolucionDetalleLocal"},  // 37
    {"idsDetallePedidoImpuesto",
     "CREATE TABLE IF NOT EXISTS idsDetallePedidoImpuesto (IdDetallePedidoImpuesto INTEGER PRIMARY KEY "
     "AUTOINCREMENT, "
     "IdDetallePedido INT, Tipo TEXT, ImpuestoBase REAL, Impuesto TEXT, TipoFactor TEXT, "
     "TasaOCuota REAL, Importe REAL, IdDetallePedidoImpuestoWeb INT, FechaHoraEnvioWeb TEXT, "
     "EnviadoWeb INT)",
     "IdDetallePedidoImpuesto"},  // 38
    {"idsFormasPagoPorCaja",
     "CREATE TABLE IF NOT EXISTS idsFormasPagoPorCaja (IdCajaFormaPago INTEGER, "
     "IdCaja INTEGER, IdFormaPago INTEGER, NombreCaja TEXT, FormaPago TEXT, Baja TEXT, "
     "ClaveSAT TEXT)",
     "IdCajaFormaPago"},  // 39
    {"IdsPaquetes",
     "CREATE TABLE IF NOT EXISTS IdsPaquetes (IdPaquete INTEGER Primary Key AUTOINCREMENT, "
     "IdPaqueteServidor INTEGER, Codigo TEXT, PrecioUnitario REAL, IdCliente INTEGER, "
     "PrecioCosto REAL, Descripcion TEXT, ImporteDesc REAL, ImporteImpuestos REAL, "
     "ImporteImpuestosEspeciales REAL, ImporteTotal REAL, SubTotal REAL, "
     "CantidadProductos REAL, Baja TEXT, FechaHoraAlta TEXT, IdEmpresa INTEGER, "
     "AplicaTodosClientes TEXT)",
     "IdPaquete"},  // 40
    {"IdsDetallePaquete",
     "CREATE TABLE IF NOT EXISTS IdsDetallePaquete (IdDetallePaquete INTEGER Primary Key AUTOINCREMENT, "
     "IdDetallePaqueteServidor INTEGER, IdPaqueteServidor INTEGER, IdProducto INTEGER, "
     "NumeroProducto TEXT, CodigoProducto TEXT, Cantidad INTEGER, PrecioUnitario REAL, "
     "PorcDescuento REAL, Impuestos REAL, ImpuestosEspeciales REAL, "
     "PorcDescuentoCliente REAL, ImporteDesc REAL, ImporteDescCliente REAL, PrecioCosto REAL, "
     "SubTotal REAL, ImporteTotal REAL, FechaHoraAlta TEXT, ClaveUnidad TEXT, "
     "CantidadBase REAL, ClaveUnidadBase TEXT, ImpuestosRetenidos REAL)",
     "IdDetallePaquete"},  // 41
    {"IdsUsuariosGerente",
     "CREATE TABLE IF NOT EXISTS IdsUsuariosGerente (IdUsuarioGerente INTEGER Primary Key AUTOINCREMENT, "
     "IdUsuarioGerenteServidor INTEGER, Usuario TEXT, Clave TEXT, IdEmpresa INTEGER)",
     "IdUsuarioGerente"},  // 42
    {"IdsCategoriasProductos",
     "CREATE TABLE IF NOT EXISTS IdsCategoriasProductos (IdCategoria INTEGER Primary Key AUTOINCREMENT, "
     "IdCategoriaServidor INTEGER, Categoria TEXT, Descripcion TEXT, "
     "IdTipoCategoriaProducto INTEGER)",
     "IdCategoria"},  // 43
    {"IdsCategoriasHorarios",
     "CREATE TABLE IF NOT EXISTS IdsCategoriasHorarios (IdCategoriaHorario INTEGER Primary Key "
     "AUTOINCREMENT, "
     "IdCategoriaHorarioServidor INTEGER, IdCategoria INTEGER, Lun TEXT, Mar TEXT, Mie TEXT, "
     "Jue TEXT, Vie TEXT, Sab TEXT, Dom TEXT, Horario1 TEXT, Horario1HoraInicio TEXT, "
     "Horario1HoraFin TEXT, Horario2 TEXT, Horario2HoraInicio TEXT, Horario2HoraFin TEXT, "
     "Horario3 TEXT, Horario3HoraInicio TEXT, Horario3HoraFin TEXT, Mensaje TEXT, Baja TEXT, "
     "Categoria TEXT, DescripcionCategoria TEXT)",
     "IdCategoriaHorario"},  // 44
    {"IdsPromociones",
     "CREATE TABLE IF NOT EXISTS IdsPromociones (IdPromocion INTEGER Primary Key AUTOINCREMENT, "
     "IdPromocionServidor INTEGER, Nombre TEXT, Descripcion TEXT, IdTipoPromocion INTEGER, "
     "TipoPromocion TEXT, MontoPrecio REAL, MontoPorcentaje REAL, Cantidad1 REAL, "
     "Cantidad2 REAL, IdPeriodoPromocion INTEGER, PeriodoPromocion TEXT, FechaInicial TEXT, "
     "FechaFinal TEXT, IdEstatusPromocion TEXT, EstatusPromocion TEXT, Observaciones TEXT, "
     "AplicaTodosProductos TEXT, AplicaPorProductos TEXT, AplicaPorCatsProductos TEXT, "
     "AplicaTodosClientes TEXT, AplicaPorClientes TEXT, AplicaPorCatsClientes TEXT, "
     "TipoDescuento TEXT, Horario1 TEXT, Horario1HoraInicio TEXT, Horario1HoraFin TEXT, "
     "Horario2 TEXT, Horario2HoraInicio TEXT, Horario2HoraFin TEXT, Horario3 TEXT, "
     "Horario3HoraInicio TEXT, Horario3HoraFin TEXT, IdEmpresa INTEGER)",
     "IdPromocion"},  // 45
    {"IdsPromocionesAplica",
     "CREATE TABLE IF NOT EXISTS IdsPromocionesAplica (IdPromocionAplica INTEGER Primary Key AUTOINCREMENT, "
     "IdPromocionAplicaServidor INTEGER, IdPromocion INTEGER, IdProducto INTEGER, "
     "IdCategoria INTEGER, IdCliente INTEGER, IdCategoriaCliente INTEGER, "
     "IdTipoPromocionAplica INTEGER, IdTipoPromocion INTEGER, NombrePromocion TEXT, "
     "TipoPromocion TEXT, EstatusPromocion TEXT, PeriodoPromocion TEXT, TipoDescuento TEXT, "
     "Cantidad1 REAL, NumeroProducto TEXT, Producto TEXT, Categoria TEXT, "
     "DescripcionCategoria TEXT, NumeroCliente TEXT, RazonSocialCliente TEXT, "
     "RFCCliente TEXT, CategoriaCliente TEXT, Baja TEXT, IdCategoriaPrecio INTEGER, "
     "CategoriaPrecio TEXT, PorcDescuento REAL, TipoPromocionAplica TEXT)",
     "IdPromocionAplica"},  // 46
    {"IdsTiposSkim",
     "CREATE TABLE IF NOT EXISTS IdsTiposSkim (IdTipoSkim INTEGER Primary Key AUTOINCREMENT, "
     "IdTipoSkimServidor INTEGER, TipoSkim TEXT)",
     "IdTipoSkim"},  // 47
    {"IdsSkims",
     "CREATE TABLE IF NOT EXISTS IdsSkims (IdSkim INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IdSkimServidor INTEGER, IdTurno INTEGER, IdTurnoServidor INTEGER, IdTipoSkim INTEGER, "
     "IdCaja INTEGER, Fecha TEXT, Importe REAL, Baja TEXT, IdConceptoSkim INTEGER, "
     "IdEmpresa INTEGER, ClaveMoneda TEXT, ValorTipoCambio REAL, EnvioEnCurso INTEGER, EnvioEnCursoDesde "
     "TEXT, SkimEnviado TEXT)",
     "IdSkim"},  // 48
    {"IdsTurnos",
     "CREATE TABLE IF NOT EXISTS IdsTurnos (IdTurno INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IdTurnoServidor INTEGER, IdVendedor INTEGER, IdUsuarioAperturaCaja INTEGER, "
     "FechaHoraAperturaCaja TEXT, IdUsuarioCierreCaja INTEGER, FechaHoraCierreCaja TEXT, "
     "IdCorteCaja INTEGER, IdCaja INTEGER, IdCorteCajaServidor INTEGER, FechaCierre TEXT, "
     "EnvioEnCurso INTEGER, EnvioEnCursoDesde TEXT, RechazoServidor TEXT, IdTecleado INTEGER, "
     "IdRechazado INTEGER, TurnoEnviado TEXT, IdCorteAjeno INTEGER)",
     "IdTurno"},  // 49
    {"IdsConceptosSkims",
     "CREATE TABLE IF NOT EXISTS IdsConceptosSkims (IdConceptoSkim INTEGER, "
     "ConceptoSkim TEXT, Baja TEXT, IdTipoSkim INTEGER)",
     "IdConceptoSkim"},  // 50
    {"IdsProductosCaracteristicas",
     "CREATE TABLE IF NOT EXISTS IdsProductosCaracteristicas (IdProductoCaracteristica INTEGER PRIMARY KEY "
     "AUTOINCREMENT, "
     "IdProductoCaracteristicaServidor Integer, IdProducto INTEGER, "
     "IdCaracteristica1 INTEGER, IdCaracteristica2 INTEGER, IdCaracteristica3 INTEGER, "
     "PrecioUnitarioCaracteristicaProducto REAL, NumeroProductoCaracteristica TEXT, "
     "NumeroProducto TEXT, CodigoProducto TEXT, DescripcionProducto TEXT, "
     "ClaveCaracteristica1 TEXT, DescripcionCaracteristica1 TEXT, ClaveCaracteristica2 TEXT, "
     "DescripcionCaracteristica2 TEXT, ClaveCaracteristica3 TEXT, "
     "DescripcionCaracteristica3 TEXT, Baja TEXT)",
     "IdProductoCaracteristica"},  // 51
    {"IdsProductosCapas",
     "CREATE TABLE IF NOT EXISTS IdsProductosCapas (IdProductoCapa INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IdProductoCapaServidor Integer, IdProducto INTEGER, NumeroSerie TEXT, NumeroLote TEXT, "
     "NumeroPedimento TEXT, FechaHoraPedimento TEXT, FechaHoraFabricacion TEXT, "
     "FechaHotaCaducidad TEXT, NumeroAduana INTEGER, Aduana TEXT, ClaveSAT TEXT, "
     "NumeroProducto TEXT, CodigoProducto TEXT, DescripcionProducto TEXT, Baja TEXT)",
     "IdProductoCapa"},  // 52
    {"IdsVendedores",
     "CREATE TABLE IF NOT EXISTS IdsVendedores (IdVendedor INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IdVendedorServidor INTEGER, NombreUsuario TEXT, IdEmpresa INTEGER, IdAlmacen INTEGER)",
     "IdVendedor"},  // 53
    {"IdsExistenciaProducto",
     "CREATE TABLE IF NOT EXISTS IdsExistenciaProducto (IdExistencia INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IdExistenciaServidor INTEGER, IdProducto INTEGER, Existencia REAL, IdEmpresa INTEGER, "
     "IdAlmacen INTEGER)",
     "IdExistencia"},  // 54
    {"IdsExistenciaCaracteristicas",
     "CREATE TABLE IF NOT EXISTS IdsExistenciaCaracteristicas (IdExistencia INTEGER PRIMARY KEY "
     "AUTOINCREMENT, "
     "IdExistenciaServidor INTEGER, IdProductoCaracteristica INTEGER, Existencia REAL, "
     "IdEmpresa INTEGER, IdAlmacen INTEGER)",
     "IdExistencia"},  // 55
    {"IdsExistenciaCapas",
     "CREATE TABLE IF NOT EXISTS IdsExistenciaCapas (IdExistencia INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IdExistenciaServidor INTEGER, IdProductoCapa INTEGER, Existencia REAL, "
     "IdEmpresa INTEGER, IdAlmacen INTEGER)",
     "IdExistencia"},  // 56
    {"IdsMonedas",
     "CREATE TABLE IF NOT EXISTS IdsMonedas (IdMoneda INTEGER PRIMARY KEY, IdEmpresa INTEGER, "
     "Clave TEXT, Descripcion TEXT, ParaCobro TEXT, ParaCambio TEXT, Baja TEXT, "
     "IdMonedaTORVANEi INTEGER, DescripcionPlural TEXT)",
     "IdMoneda"},  // 57
    {"IdsTiposCambio",
     "CREATE TABLE IF NOT EXISTS IdsTiposCambio (IdTipoCambio INTEGER PRIMARY KEY, "
     "Valor REAL, FechaAplica TEXT, IdEmpresa INTEGER, ClaveMoneda TEXT, "
     "IdTipoCambioWeb INTEGER)",
     "IdTipoCambio"},  // 58
    {"IdsImpuestosDetalles",
     "CREATE TABLE IF NOT EXISTS IdsImpuestosDetalles (IdImpuestoDetalle INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IdPedido INTEGER, Nombre TEXT, Impuesto REAL)",
     "IdImpuestoDetalle"},  // 59
    {"IdsDetallesCorteCaja",
     "CREATE TABLE IF NOT EXISTS IdsDetallesCorteCaja (IdDetalleCorteCaja INTEGER PRIMARY KEY AUTOINCREMENT, "
     "IdEncabezadoCorte INTEGER, IdPedido INTEGER, IdEstatusPedido INTEGER, AvisoCancelacion TEXT, "
     "AvisoRevisado INTEGER)",
     "IdDetalleCorteCaja"},  // 60
    {"IdsUnidadesMedida",
     "CREATE TABLE IF NOT EXISTS IdsUnidadesMedida (IdUnidadMedida INTEGER, "
     "IdEmpresa INTEGER, ClaveUnidad TEXT, ClaveSAT TEXT, Descripcion TEXT, "
     "UsaBascula INTEGER, FactorConversion REAL, IdUnidadTORVANE INTEGER, "
     "NumeroDecimales REAL)",
     "IdUnidadMedida"},  // 61
    {"IdsConversionesUnidadesMedida",
     "CREATE TABLE IF NOT EXISTS IdsConversionesUnidadesMedida (IdConversionUnidadMedida INTEGER, "
     "IdEmpresa INTEGER, IdUnidadMedida1 INTEGER, IdUnidadMedida2 INTEGER, "
     "FactorConversion REAL, IdConversionTORVANE INTEGER)",
     "IdConversionUnidadMedida"},  // 62
    {"IdsEmpresasExtras",
     "CREATE TABLE IF NOT EXISTS IdsEmpresasExtras (IdEmpresaExtra INTEGER, "
     "IdEmpresa INTEGER, IdMonedaPrecioProducto1 INTEGER, IdMonedaPrecioProducto2 INTEGER, "
     "IdMonedaPrecioProducto3 INTEGER, IdMonedaPrecioProducto4 INTEGER, "
     "IdMonedaPrecioProducto5 INTEGER, IdMonedaPrecioProducto6 INTEGER, "
     "IdMonedaPrecioProducto7 INTEGER, IdMonedaPrecioProducto8 INTEGER, "
     "IdMonedaPrecioProducto9 INTEGER, IdMonedaPrecioProducto10 INTEGER)",
     "IdEmpresaExtra"},  // 63
}};

// A customer's CIDCliente is its ID, the primary key, so it has no index. A
// product's CIDProducto is its ID too, but the sale looks products up by
// CIDProducto, which the primary key does not serve. The number look-up
// ignores letter case, which only an index in that collation serves. An
// order's UUIDPedido is unique where set; downloaded and older orders have
// none, and NULLs do not collide. A sale's lines, movements and payment
// record are read by the sale's id or order number, once per sale in the
// history, the cut and the uploads.
constexpr std::array<IndiceEsquema, 42> kIndices{{
    {"ixConfiguracionesIdConfiguracion", "Configuraciones", "IdConfiguracion, IdEmpresa"},
    {"ixIdsArticulosCodigo", "IdsArticulos", "Codigo"},
    {"ixIdsArticulosBarcode", "IdsArticulos", "Barcode"},
    {"ixIdsArticulosCodigoNocase", "IdsArticulos", "Codigo COLLATE NOCASE"},
    {"ixIdsArticulosCIDProducto", "IdsArticulos", "CIDProducto"},
    {"ixIdsConfiguracionTicketIdTicketServidor", "IdsConfiguracionTicket", "IdTicketServidor"},
    {"ixidsZonasidZona", "idsZonas", "idZona"},
    {"ixidsEstatusPedidoIdEstatusPedido", "idsEstatusPedido", "IdEstatusPedido"},
    {"ixidsMetodosPagoCodigoMetodo", "idsMetodosPago", "CodigoMetodo"},
    {"ixidsInformacionVendedorCaja", "idsInformacionVendedor", "Caja"},
    {"ixidsInformacionVendedorIdCaja", "idsInformacionVendedor", "IdCaja"},
    {"ixidsProductosImpuestosIDProducto", "idsProductosImpuestos", "IDProducto"},
    {"ixIdsEmpresaIdEmpresa", "IdsEmpresa", "IdEmpresa"},
    {"ixIdsPermisosAccesoIdUsuario", "IdsPermisosAcceso", "IdUsuario"},
    {"ixIdsPermisosOperacionIdUsuario", "IdsPermisosOperacion", "IdUsuario"},
    {"ixIdsProductosCapasIdProductoCapaServidor", "IdsProductosCapas", "IdProductoCapaServidor"},
    {"ixIdsProductosCaracteristicasIdProductoCaracteristicaServidor", "IdsProductosCaracteristicas",
     "IdProductoCaracteristicaServidor"},
    {"ixIdsPromocionesIdPromocionServidor", "IdsPromociones", "IdPromocionServidor"},
    {"ixIdsPromocionesAplicaIdPromocionAplicaServidor", "IdsPromocionesAplica", "IdPromocionAplicaServidor"},
    {"ixIdsUnidadesMedidaIdUnidadMedida", "IdsUnidadesMedida", "IdUnidadMedida"},
    {"ixIdsConversionesUnidadesMedidaIdConversionUnidadMedida", "IdsConversionesUnidadesMedida",
     "IdConversionUnidadMedida"},
    {"ixIdsCategoriasProductosIdCategoriaServidor", "IdsCategoriasProductos", "IdCategoriaServidor"},
    {"ixIdsCategoriasHorariosIdCategoriaHorarioServidor", "IdsCategoriasHorarios",
     "IdCategoriaHorarioServidor"},
    {"ixIdsTiposCambioIdTipoCambioWeb", "IdsTiposCambio", "IdTipoCambioWeb"},
    {"ixIdsPaquetesIdPaqueteServidor", "IdsPaquetes", "IdPaqueteServidor"},
    {"ixIdsDetallePaqueteIdPaqueteServidor", "IdsDetallePaquete", "IdPaqueteServidor"},
    {"ixidsFormasPagoPorCajaIdCaja", "idsFormasPagoPorCaja", "IdCaja"},
    {"ixIdsEmpresasExtrasIdEmpresa", "IdsEmpresasExtras", "IdEmpresa"},
    {"ixIdsPedidosUUIDPedido", "IdsPedidos", "UUIDPedido", true},
    {"ixIdsPedidosDetalleIDPEd", "IdsPedidosDetalle", "IDPEd"},
    // The sales download finds sales and lines by their back-office ids, and
    // a sale new to it by its series and folio.
    {"ixIdsPedidosIDPedido", "IdsPedidos", "IDPedido"},
    {"ixIdsPedidosDetalleIDPEdidoDetalle", "IdsPedidosDetalle", "IDPEdidoDetalle"},
    {"ixIdsPedidosSerieFolioVenta", "IdsPedidos", "Serie, FolioVenta"},
    {"ixidsMovtosVentasIdVenta", "idsMovtosVentas", "IdVenta"},
    {"ixidsMovtosVentasNumeroOrdenPedido", "idsMovtosVentas", "NumeroOrdenPedido"},
    {"ixIdsPagosComprasIdPedido", "IdsPagosCompras", "IdPedido"},
    // A cash cut finds the register's uncut sales, then their payment
    // records and the lines of those, without reading the store's past.
    {"ixIdsPedidosIdCajaCorteCajaRealizado", "IdsPedidos", "IdCaja, CorteCajaRealizado"},
    {"ixIdsPagosComprasNumeroOrdenPedido", "IdsPagosCompras", "NumeroOrdenPedido"},
    {"ixIdsDetallePagosComprasIdPago", "IdsDetallePagosCompras", "IdPago"},
    // A sales run finds the cuts' sales cancelled since from the sales.
    {"ixIdsDetallesCorteCajaIdPedido", "IdsDetallesCorteCaja", "IdPedido"},
    // A sale's stored tax summary is written again from its lines' taxes
    // whenever they change.
    {"ixidsDetallePedidoImpuestoIdDetallePedido", "idsDetallePedidoImpuesto", "IdDetallePedido"},
    {"ixIdsImpuestosDetallesIdPedido", "IdsImpuestosDetalles", "IdPedido"},
}};

// IF NOT EXISTS looks at the index's name and nothing else. If an entry of kIndices gets other
// columns but keeps its name, a store that already has the index keeps the old one without an
// error, so a changed index needs a new name, or the old one dropped first. The array's size, 42,
// is written out by hand: one more entry without raising it does not compile. Each column an entry
// names must already be in its table, or the engine refuses the statement and the caller's
// transaction is undone.
void CrearIndices(bd::Conexion& conexion) {
  // Names and column lists cannot be bound as parameters, so the text is joined from the constants
  // above. The entry that sets Unico becomes "CREATE UNIQUE INDEX IF NOT EXISTS
  // ixIdsPedidosUUIDPedido ON IdsPedidos (UUIDPedido)". Columnas goes between the brackets as it
  // is, which is how it can hold two columns, as in "Serie, FolioVenta", or a collation, as in
  // "Codigo COLLATE NOCASE". Creating the unique index over rows that already share a UUIDPedido
  // fails. Empty texts count as equal there, unlike NULLs, so an order without a UUID must hold
  // NULL.
  for (const IndiceEsquema& indice : kIndices)
    conexion.Ejecutar(
        QByteArray(indice.Unico ? "CREATE UNIQUE INDEX IF NOT EXISTS " : "CREATE INDEX IF NOT EXISTS ") +
        indice.Nombre + " ON " + indice.Tabla + " (" + indice.Columnas + ")");
}

// A write whose answer may be lost carries an in-flight mark; the store
// stamps when the mark was set beside it, whichever routine sets it, so that
// a person settling a lost answer sees since when it waits. Each trigger
// writes only when the mark and its stamp disagree.
constexpr std::array<const char*, 7> kDisparadores{{
    "CREATE TRIGGER IF NOT EXISTS trIdsPedidosPosteoEnCurso AFTER UPDATE OF EstadoPosteo ON IdsPedidos "
    "WHEN (COALESCE(NEW.EstadoPosteo, 0) = 2) <> (NEW.PosteoEnCursoDesde IS NOT NULL) BEGIN "
    "UPDATE IdsPedidos SET PosteoEnCursoDesde = CASE WHEN COALESCE(NEW.EstadoPosteo, 0) = 2 THEN "
    "datetime('now', 'localtime') END WHERE ID = NEW.ID; END",
    "CREATE TRIGGER IF NOT EXISTS trIdsCortesEncabezadoEnvioEnCurso AFTER UPDATE OF EnvioEnCurso ON "
    "IdsCortesEncabezado WHEN (COALESCE(NEW.EnvioEnCurso, 0) <> 0) <> (NEW.EnvioEnCursoDesde IS NOT NULL) "
    "BEGIN UPDATE IdsCortesEncabezado SET EnvioEnCursoDesde = CASE WHEN COALESCE(NEW.EnvioEnCurso, 0) <> 0 "
    "THEN datetime('now', 'localtime') END WHERE ID = NEW.ID; END",
    "CREATE TRIGGER IF NOT EXISTS trIdsCortePagosComprasEnvioEnCurso AFTER UPDATE OF FormasEnCurso, "
    "DetalleEnCurso ON IdsCortePagosCompras WHEN (COALESCE(NEW.FormasEnCurso, '') <> '' OR "
    "COALESCE(NEW.DetalleEnCurso, 0) <> 0) <> (NEW.EnvioEnCursoDesde IS NOT NULL) BEGIN UPDATE "
    "IdsCortePagosCompras SET EnvioEnCursoDesde = CASE WHEN COALESCE(NEW.FormasEnCurso, '') <> '' OR "
    "COALESCE(NEW.DetalleEnCurso, 0) <> 0 THEN datetime('now', 'localtime') END WHERE IdsCortePagos = "
    "NEW.IdsCortePagos; END",
    "CREATE TRIGGER IF NOT EXISTS trIdsTurnosEnvioEnCurso AFTER UPDATE OF EnvioEnCurso ON IdsTurnos WHEN "
    "(COALESCE(NEW.EnvioEnCurso, 0) <> 0) <> (NEW.EnvioEnCursoDesde IS NOT NULL) BEGIN UPDATE IdsTurnos SET "
    "EnvioEnCursoDesde = CASE WHEN COALESCE(NEW.EnvioEnCurso, 0) <> 0 THEN datetime('now', 'localtime') END "
    "WHERE IdTurno = NEW.IdTurno; END",
    "CREATE TRIGGER IF NOT EXISTS trIdsSkimsEnvioEnCurso AFTER UPDATE OF EnvioEnCurso ON IdsSkims WHEN "
    "(COALESCE(NEW.EnvioEnCurso, 0) <> 0) <> (NEW.EnvioEnCursoDesde IS NOT NULL) BEGIN UPDATE IdsSkims SET "
    "EnvioEnCursoDesde = CASE WHEN COALESCE(NEW.EnvioEnCurso, 0) <> 0 THEN datetime('now', 'localtime') END "
    "WHERE IdSkim = NEW.IdSkim; END",
    // Rates are read by currency key: the store refuses a rate without one,
    // whoever writes it.
    "CREATE TRIGGER IF NOT EXISTS trIdsTiposCambioAltaSinClave BEFORE INSERT ON IdsTiposCambio WHEN "
    "trim(COALESCE(NEW.ClaveMoneda, '')) = '' BEGIN SELECT RAISE(ABORT, 'tipo de cambio sin clave de "
    "moneda'); END",
    "CREATE TRIGGER IF NOT EXISTS trIdsTiposCambioCambioSinClave BEFORE UPDATE OF ClaveMoneda ON "
    "IdsTiposCambio WHEN trim(COALESCE(NEW.ClaveMoneda, '')) = '' BEGIN SELECT RAISE(ABORT, 'tipo de "
    "cambio sin clave de moneda'); END",
}};

// The five stamping triggers compare two truths, whether the mark is set and whether the stamp is
// there, and write when they differ. Take EstadoPosteo going from 0 to 2 with PosteoEnCursoDesde
// NULL: 1 <> 0, so the time is stored. Setting 2 again gives 1 <> 1, so the first time stays.
// Going on to a value other than 2 gives 0 <> 1, and the CASE, having no ELSE, yields NULL and
// clears the stamp. The inner UPDATE sets a column outside the trigger's UPDATE OF list, so it
// does not set the same trigger off again.
void CrearDisparadores(bd::Conexion& conexion) {
  // Each string must hold exactly one CREATE TRIGGER, up to its END: the semicolons inside the
  // body belong to it, but a second statement after END would be refused by Ejecutar. As with the
  // indexes, a trigger that already has the name is kept as it is. A changed body therefore
  // reaches an existing store only after the old trigger is dropped; a new name alone would leave
  // both of them running.
  for (const char* disparador : kDisparadores) conexion.Ejecutar(disparador);
}

}  // namespace

// The view points at constant data that lives as long as the program, so it can be kept without a
// copy. Entries come in creation order, not by name. The third text of an entry is not always the
// primary key: idsZonas gives IdZona while its primary key is ID, IdsArticulos gives two columns,
// and idsEstatusPedido declares no primary key at all. Its letter case can also differ from the
// declared column (idsInfoUsuarioVendedor against IdsInfoUsuarioVendedor), which SQLite ignores
// but a plain text comparison does not.
std::span<const TablaEsquema> TablasEsquema() { return kTablas; }

// Columnas is a list as SQL text, not one column name, so code that compares it with a store's
// indexes must split it and allow for a collation. In a two-column index the order counts:
// "IdCaja, CorteCajaRealizado" serves a search by IdCaja alone or by both, but its rows are not in
// order of CorteCajaRealizado alone. Index names share one namespace across the whole database, so
// each carries its table's name after the "ix". Without it, the IdUsuario indexes of
// IdsPermisosAcceso and IdsPermisosOperacion would ask for the same name and the second would be
// skipped.
std::span<const IndiceEsquema> IndicesEsquema() { return kIndices; }

// Sorts a copy by the bytes of the names, where capitals come before small letters:
// Configuraciones is first, then the names that start with "Ids", then those that start with
// "ids". IdsVendedores therefore comes before idsCategoriaClientes. This is the order SQLite gives
// for ORDER BY name under its default BINARY collation, so the result can be walked side by side
// with a list read that way; a sort without regard to case would mix the two groups. SQLite's own
// tables, such as the sqlite_sequence that AUTOINCREMENT brings in, are not among the entries.
std::vector<TablaEsquema> TablasPorNombre() {
  // kTablas is constant and its order is the one CrearTablasBD follows, so the sort needs a vector
  // of its own. Each call copies the entries again, and the result belongs to the caller.
  // std::sort moves elements about, so TablaEsquema must stay assignable: a const member there
  // would stop this function from compiling.
  std::vector<TablaEsquema> tablas(kTablas.begin(), kTablas.end());
  std::sort(tablas.begin(), tablas.end(), [](const TablaEsquema& a, const TablaEsquema& b) {
    // The comparison must be a strict less-than: with <= two equal names would each come before
    // the other, which std::sort does not allow. A name that is the start of another goes first,
    // as IdsPagos before IdsPagosCompras.
    return std::strcmp(a.Nombre.Texto(), b.Nombre.Texto()) < 0;
  });
  return tablas;
}

// Run on a store that has some of the tables, this adds what is missing and leaves existing tables
// and their rows alone. It does not compare columns: a column added to a CREATE text in kTablas
// reaches new stores but not a table already there, which needs an ALTER TABLE of its own. If a
// new index uses that column, the ALTER TABLE has to come before this call, because the failing
// index would take the whole run back with it. Called inside another Transaccion, the work becomes
// a savepoint and lasts only if the outer transaction commits.
void CrearTablasBD(bd::Conexion& conexion) {
  // One commit instead of one per table.
  bd::Transaccion transaccion(conexion);
  // No CREATE text declares a foreign key, so the tables can be created in any order among
  // themselves. The declared type changes what is stored: the integer 3 put in
  // IdsPedidos.IdFormaPago, a TEXT column, becomes '3', while the text '17' put in an INTEGER
  // column becomes 17. IdsPagos.Fecha is declared Date, which SQLite treats as NUMERIC, so a text
  // that does not look like a number stays text. With AUTOINCREMENT an id is not used again: after
  // the highest row, 17, is deleted the next is 18, where a plain INTEGER PRIMARY KEY would give
  // 17 again.
  for (const TablaEsquema& tabla : kTablas) conexion.Ejecutar(tabla.Creacion);
  // On tables just created the indexes are empty and cost next to nothing. On a store with rows,
  // each missing index is built here by reading its whole table while the transaction is open, so
  // the first run after an entry is added to kIndices can take noticeably longer than later ones.
  CrearIndices(conexion);
  // On IdsCortePagosCompras two marks share one stamp: with FormasEnCurso filled and
  // DetalleEnCurso 1, emptying FormasEnCurso leaves the condition at 1 <> 1, and the stamp goes
  // when DetalleEnCurso returns to 0 as well. The stamping triggers run on updates, not on
  // inserts, so a mark is stamped when an UPDATE names its column. The time is local and in the
  // year-first form of datetime(), unlike the day-first UTC texts of FechaHora, so it must not be
  // read through the QDateTime form of Leido, which takes its text as UTC.
  CrearDisparadores(conexion);
  // Until this line nothing is kept. If an earlier step throws, the guard's destructor rolls back
  // and, as schema changes are transactional in SQLite, the new tables, indexes and triggers go
  // with it. Leaving this call out would undo even a run in which each statement succeeded. The
  // commit can itself fail, for instance on a full disk, so the schema counts as made when this
  // returns and not before.
  transaccion.Confirmar();
}

// In spite of its name this creates the triggers too. It creates no tables: a missing one makes
// its index fail, and nothing of the run is kept. SQLite drops a table's indexes and triggers
// along with the table, so a routine that rebuilds a table by dropping it must run this
// afterwards. Otherwise look-ups on that table fall back to reading all its rows, in-flight marks
// are no longer stamped, and a rate without a currency key is accepted.
void CrearIndicesBD(bd::Conexion& conexion) {
  // As the outermost guard this takes the write lock before the first index is looked at and holds
  // it until the commit. Other connections can go on reading a store in WAL mode, but their writes
  // wait, up to the 15000 ms of kEsperaBloqueoMs. A long index build over large tables can
  // therefore run another writer into its time-out.
  bd::Transaccion transaccion(conexion);
  // Each index is also kept up to date by the inserts and deletes on its table and by changes to
  // its columns. A row of IdsPedidos already feeds four of them, so a further entry for that table
  // makes each sale written cost a little more. IdsArticulos has two on Codigo because one
  // collation cannot serve the other: the plain one answers exact matches, the NOCASE one finds
  // 'AB1' for 'ab1'. NOCASE folds only the ASCII letters, so 'Ñ' and 'ñ' stay different.
  CrearIndices(conexion);
  // The two triggers on IdsTiposCambio reduce NULL, an empty text and a text of spaces alike to ''
  // and abort the statement. ABORT undoes that one statement and leaves the transaction open, so a
  // caller that catches the error can still go on with its other rows. The update trigger watches
  // ClaveMoneda: changing Valor alone does not run the check, and a row stored before the trigger
  // existed stays as it is until its ClaveMoneda is written.
  CrearDisparadores(conexion);
  // When the names all exist already there is nothing to write here, and the run has cost no more
  // than looking them up, so calling this again is cheap.
  transaccion.Confirmar();
}

}  // namespace zarvo
