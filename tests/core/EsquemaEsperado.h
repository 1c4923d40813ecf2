#pragma once

// The schema of the local store as the terminal has always created it, one
// entry per table in creation order: "Column:DeclaredType" plus notnull, pk
// and ai (AUTOINCREMENT) where the column has them.

#include <QString>
#include <QStringList>
#include <array>
#include <utility>

#include "core/store/BaseDatos.h"

namespace zarvo::pruebas {

// One expected table. Both members point to string literals, which live as long as the program, so
// entries can be copied freely and nothing has to be released.
struct TablaEsperada {
  // Spelled with the letter case of the creation statement, "Ids" in some tables and "ids" in
  // others. The case matters to ColumnasDe, which looks the name up in sqlite_master with a
  // case-sensitive comparison.
  const char* Nombre;
  // The columns in the order of the table, separated by a comma and one space, in the form
  // ColumnasDe returns. Marks follow the type after a space, notnull before pk and pk before ai. A
  // column declared without a type keeps its colon with nothing after it, as ImporteImpuestos in
  // IdsConfiguracionTicket does.
  const char* Columnas;
};

// The position of an entry is part of what is expected, because TablasDe lists the store's tables
// in creation order: a new table goes where the store creates it, not where it reads best. The
// size is written by hand and must follow the entries. One entry too many does not compile, but
// one too few does, and leaves a last element whose two pointers are null. Long descriptions are
// split into adjacent literals that the compiler joins, so each piece but the last has to end in
// its comma and space.
inline constexpr std::array<TablaEsperada, 63> kEsquemaEsperado{{
    {"IdsPermisosAcceso",
     "IdPermisoAcceso:INTEGER pk ai, IdUsuario:INTEGER, IdPermiso:INTEGER, Nombre:TEXT, "
     "Descripcion:TEXT, IdPermisoBase:INTEGER, Referencia:TEXT, TienePermiso:INTEGER, "
     "Orden:INTEGER, Visible:INTEGER"},
    {"IdsPermisosOperacion",
     "IdPermisoOperacion:INTEGER pk ai, IdUsuario:INTEGER, IdPermiso:INTEGER, Nombre:TEXT, "
     "Descripcion:TEXT, IdPermisoBase:INTEGER, Referencia:TEXT, TienePermiso:INTEGER, "
     "Orden:INTEGER, Visible:INTEGER"},
    {"IdsControl", "IdControl:INTEGER pk ai, Descripcion:TEXT, Valor:INTEGER, ValorFechaSincronizacion:TEXT"},
    {"IdsCortesEncabezado",
     "ID:INTEGER pk, MontoTotalCorte:REAL, FechaCorteRealizado:TEXT, "
     "FechaCorteRealizadoFormato:TEXT, RealizaCorte:TEXT, Almacen:TEXT, Caja:TEXT, "
     "PagosSinCancelar:REAL, PagosCancelados:REAL, TotalVentas:INT, TotalVentasCanceladas:INT, "
     "IdCajaRealizaCorte:INT, PagoPendienteCredito:REAL, FechaHoraAplicaCorte:TEXT, "
     "EfectivoEntregado:REAL, EfectivoFinal:REAL, IdTurno:INTEGER, IdEmpresa:INTEGER, "
     "IdCaja:INTEGER, Depositos:REAL, Retiros:REAL, Faltante:REAL, Cambio:REAL, IdCorteServidor:INTEGER, "
     "EnvioEnCurso:INTEGER, EnvioEnCursoDesde:TEXT, RechazoServidor:TEXT, IdTecleado:INTEGER, "
     "IdRechazado:INTEGER, EncabezadoEnviado:TEXT"},
    {"Configuraciones",
     "ID:INTEGER pk ai, IdConfiguracion:INTEGER, Configuracion:TEXT, Valor:TEXT, "
     "IdEmpresa:INTEGER"},
    {"IdsConfiguracion",
     "ID:INTEGER pk, Usuario:TEXT, Password:TEXT, Licencia:TEXT, LogoEmpresa:BLOB, Linea1:TEXT, "
     "Linea2:TEXT, Linea3:TEXT, Linea4:TEXT, Linea5:TEXT, Linea6:TEXT, Linea7:TEXT, "
     "Observaciones:TEXT, NumeroSucursal:TEXT, NumeroCaja:TEXT, TipoImpresion:TEXT, "
     "ImpresoraTicket:TEXT, ImpresoraRemision:TEXT, DetallesCorteCaja:TEXT, "
     "TiempoSincronizacion:INT, ActivaSincAut:TEXT, NumeroCajaDevolucion:TEXT, Fuente:TEXT, "
     "Puntos:INT, URLWebService:TEXT, IdVendedorAsociado:INTEGER, FechaInicioSinc:TEXT, "
     "FechaFinSinc:TEXT, PeriodoSinc:TEXT, Activo:INT, CierreNormal:INTEGER, IdEmpresa:INT, "
     "UrlBascula:TEXT, SincVentaAuto:TEXT, UltimoLogin:INTEGER"},
    {"IdsAlmacenes",
     "IdAlmacen:INTEGER pk, Nombre:TEXT, IdEmpresa:INTEGER, Ciudad:TEXT, Estado:TEXT, "
     "Pais:TEXT, Calle:TEXT, NoExt:TEXT, NoInt:TEXT, Colonia:TEXT, Municipio:TEXT, CP:TEXT, "
     "Telefono:TEXT, ClaveGerente:TEXT"},
    {"IdsEstatusDevolucion", "IdEstatusDevolucion:INTEGER pk, Estatus:TEXT"},
    {"IdsRazonDevoluciones", "IdRazonDevolucion:INTEGER pk, Descripcion:TEXT"},
    {"IdsTablasAActualizar", "IdTablaAActualizar:INTEGER pk ai, Nombre:TEXT, Valor:TEXT"},
    {"IdsArticulos",
     "ID:INTEGER pk, CIDProducto:INTEGER, Codigo:TEXT, Descripcion:Text, Barcode:Text, "
     "UnidadMedida:TEXT, Precio1:REAL, Precio2:REAL, Precio3:REAL, Precio4:REAL, Precio5:REAL, "
     "Precio6:REAL, Precio7:REAL, Precio8:REAL, Precio9:REAL, Precio10:REAL, IEPS:REAL, "
     "Descuento:REAL, IDUNIDAD:INTEGER, Existencia:REAL, PrecioCosto:REAL, MargenUtilidad:REAL, "
     "IdCategoria:INTEGER, IdEmpresa:INTEGER, DesglosarImpuestos:TEXT, CantidadFiscal:REAL, "
     "UsaUnidades:INTEGER, ClaveUnidadVenta:TEXT, ClaveUnidadCompra:TEXT"},
    {"IdsClientes",
     "ID:INTEGER pk, CIDCliente:INTEGER, NumeroCliente:TEXT, AliasCliente:TEXT, "
     "RazonSocial:TEXT, RFCCliente:TEXT, Estatus:TEXT, Calle:TEXT, NoExt:TEXT, NoInt:TEXT, "
     "Colonia:TEXT, Referencia:TEXT, Pais:TEXT, Estado:TEXT, Ciudad:TEXT, Municipio:TEXT, "
     "CP:TEXT, Zona:TEXT, Telefono1:TEXT, Telefono2:TEXT, Telefono3:TEXT, NombreContacto:TEXT, "
     "CorreoContacto:TEXT, CategoriaCliente:TEXT, CategoriaPrecio:TEXT, PrecioProducto:INTEGER, "
     "FrecVisita:INTEGER, IdCiudad:INTEGER, IdZona:INTEGER, IdEstatusCliente:INTEGER, "
     "IdCatCliente:INTEGER, IdCatPrecio:INTEGER, IdEmpresa:INTEGER, DesglosarImpuestos:TEXT, "
     "IdMoneda:INTEGER"},
    {"IdsFormasPago", "ID:INTEGER pk, Descripcion:TEXT, ContabilizaDocumento:INTEGER, UsaReferencia:INTEGER"},
    {"idsZonas", "ID:INTEGER pk ai, idZona:INTEGER, Nombre:TEXT"},
    {"IdsPedidos",
     "ID:INTEGER pk ai, Numero:INTEGER, Fecha:TEXT, IdEstatus:TEXT, IDCliente:INTEGER, "
     "Enviado:INTEGER, FotoAntes:BLOB, FotoDespues:BLOB, LatA:REAL, LonA:REAL, LatD:REAL, "
     "LonD:REAL, IDPedido:INTEGER, FechaTermino:Text, IdFormaPago:TEXT, ImporteTotal:Real, "
     "Saldo:Real, ImportePagado:Real, NumeroOrden:text, Serie:TEXT, FolioVenta:TEXT, "
     "IdCaja:INTEGER, CorteCajaRealizado:INTEGER, ObservacionesPedido:TEXT, Pendiente:TEXT, "
     "FechaHoraEnvioWeb:TEXT, IdAlmacen:INTEGER, FechaHoraCancelacion:TEXT, "
     "PorcDescuentoGlobal:Real, IdEmpresa:INTEGER, DescuentoTotal:REAL, IdVendedor:INTEGER, "
     "ClaveMoneda:TEXT, ValorTipoCambio:REAL, ClaveMonedaBase:TEXT, Referencia:TEXT, UUIDPedido:TEXT, "
     "EnvioEnCurso:INTEGER, EstadoPosteo:INTEGER, PosteoEnCursoDesde:TEXT, RespuestaPerdidaDesde:TEXT, "
     "LecturasFallidas:INTEGER, MotivoPorConfirmar:TEXT, OtraVentaBackoffice:INTEGER, EnVentaAgil:INTEGER"},
    {"IdsPedidosDetalle",
     "ID:INTEGER pk ai, IDPEd:INTEGER, IDPRoducto:INTEGER, Cantidad:REAL, PrecioUnitario:REAL, "
     "SubTotal:REAL, Total:REAL, IDPEdidoDetalle:INTEGER, ImporteDescuento:REAL, "
     "PorcDescuento:REAL, ObservacionesDetalle:TEXT, FechaHoraEnvioWeb:TEXT, "
     "EnviadoWeb:INTEGER, IdPaquete:INTEGER, IdProdCapa:INTEGER, IdProdCaracteristica:INTEGER, "
     "PrecioUnitarioOriginal:REAL, ClaveUnidad:TEXT, CantidadBase:REAL, ClaveUnidadBase:TEXT, "
     "ValorTipoCambioPrecio:REAL, Baja:INTEGER, EnvioEnCurso:INTEGER, PrecioTecleado:INTEGER, "
     "MarcaPromocion:INTEGER, ImpuestosGuardados:INTEGER"},
    {"IdsPagos",
     "ID:INTEGER pk, Numero:INTEGER, Fecha:Date, IDCliente:INTEGER, Importe:REAL, "
     "Comentario:Text, Enviado:INTEGER, Tipo:Text"},
    {"IdsPagosCompras",
     "IdPago:INTEGER pk ai, TotalPago:REAL notnull, IdPedido:INTEGER notnull, "
     "NumeroOrdenPedido:TEXT"},
    {"IdsDetallePagosCompras",
     "IdDetallePagoCompra:INTEGER pk ai, Detalle:TEXT, Importe:REAL, IdPago:INT notnull, "
     "ReciboTarjeta:INTEGER notnull, IdMetodoPago:INTEGER notnull"},
    {"IdsCatalogoFormaPago", "IdCatalogoFormaPago:INTEGER pk, Nombre:TEXT notnull, UsaReferencia:INTEGER"},
    {"IdsCortes",
     "IdCorte:INTEGER pk ai, Descripcion:TEXT notnull, Cantidad:REAL notnull, "
     "Cambio:REAL notnull, IdMetodoPago:INTEGER notnull"},
    {"IdsCortePagosCompras",
     "IdsCortePagos:INTEGER pk ai, TotalPago:REAL notnull, IdPedido:INTEGER notnull, "
     "FechaCorte:TEXT notnull, Enviado:INTEGER notnull, NumeroOrdenPedido:TEXT, "
     "IdEncabezadoCorte:INT, FormasEnviadas:TEXT, DetalleEnviado:INTEGER, FormasEnCurso:TEXT, "
     "DetalleEnCurso:INTEGER, EnvioEnCursoDesde:TEXT, FormasEnCursoEnviadas:TEXT"},
    {"IdsDetalleCortePagoCompras",
     "IdDetalleCortePagoCompras:INTEGER pk ai, Detalle:TEXT, Importe:REAL, IdPago:INT notnull, "
     "ReciboTarjeta:INTEGER notnull, IdMetodoPago:INTEGER notnull, NumeroOrdenPedido:TEXT"},
    {"idsEstatusPedido", "IdEstatusPedido:TEXT, Estatus:TEXT"},
    {"idsMetodosPago", "IdMetodoPago:INTEGER pk ai, CodigoMetodo:TEXT, Descripcion:TEXT"},
    {"idsPedidosCancelados", "idRegTablaPedidosCancelados:INTEGER pk ai, IdPedido:INTEGER, NumeroOrden:TEXT"},
    {"idsInformacionVendedor",
     "IdsInfoUsuarioVendedor:INTEGER pk ai, IdInfoVendedor:INTEGER, IdCaja:TEXT, Caja:TEXT, "
     "IdAlmacen:TEXT, Almacen:TEXT, SerieVenta:TEXT, FolioVenta:TEXT, TipoCaja:INTEGER, "
     "UsaSerieFolio:TEXT, IdUsuarioVendedor:TEXT, IdRol:INTEGER, PermisoCorte:TEXT, "
     "IdTipoPagoDef:INT, IdClienteDefault:INT, PagoDefault:TEXT, "
     "IdConceptoDoctoTORVANE:INTEGER, IdEmpresa:INT, Usuario:TEXT, UrlBascula:TEXT, "
     "SerieVentaCredito:TEXT, FolioVentaCredito:TEXT, SerieFactura:TEXT, FolioFactura:TEXT, "
     "SerieFacturaCredito:TEXT, FolioFacturaCredito:TEXT, ParaVentaAgil:INTEGER, "
     "EditableTipoPago:INTEGER, AsociarModalidadPago:INTEGER"},
    {"idsProductosImpuestos",
     "IDProductoImpuesto:INTEGER pk, IDProducto:INTEGER, Tipo:TEXT, Impuesto:TEXT, "
     "TipoFactor:TEXT, TasaOCuota:REAL, Desglosar:TEXT, AplicarEn:TEXT, Orden:INTEGER"},
    {"idsMovtosVentas",
     "IdMovtoVenta:INTEGER pk ai, TipoMovimiento:TEXT, ImporteMovimiento:REAL, IdVenta:INTEGER, "
     "TipoPago:TEXT, Referencia:TEXT, NumeroOrdenPedido:TEXT, FechaMovto:TEXT, "
     "ReferenciaFormaPago:TEXT, CambioVenta:REAL, TipoPagoCreCon:Integer, "
     "ContienePagoVentaCredito:TEXT, IdPagoWeb:INTEGER, FechaHoraEnvioWeb:TEXT, "
     "EnviadoWeb:INTEGER, IdAlmacen:INTEGER, ValorTipoCambio:REAL, ClaveMoneda:TEXT, "
     "MonedaExtranjera:TEXT, EnvioEnCurso:INTEGER, IdCorteCaja:INTEGER"},
    {"idsCategoriaPrecios", "IdCategoriaPrecios:INTEGER pk, CategoriaPrecio:TEXT, PorcentajeDescuento:REAL"},
    {"idsEstatusClientes", "IdEstatusCliente:INTEGER pk, EstatusCliente:TEXT"},
    {"idsCategoriaClientes", "IdsCategoriaCliente:INTEGER pk, CategoriaCliente:TEXT"},
    {"idsPaises", "IdPais:INTEGER pk, Nombre:TEXT"},
    {"IdsEmpresa",
     "IdEmpresaLocal:INTEGER pk ai, IdEmpresa:INTEGER, RazonSocial:TEXT, RFC:TEXT, Calle:TEXT, "
     "NoExt:TEXT, Colonia:TEXT, Ciudad:TEXT, Municipio:TEXT, Telefono:TEXT, RegimenFiscal:TEXT, "
     "CP:TEXT, CorreoContacto:TEXT, Estado:TEXT, Nombre:TEXT, IdMoneda:INTEGER, "
     "NumeroDecimales:INTEGER, FacturacionGlobal:Integer, ModoCredito:INTEGER"},
    {"IdsConfiguracionTicket",
     "TipoConfiguracionTicket:INTEGER, LogoTipo:TEXT, RazonSocial:TEXT, RFC:TEXT, "
     "RegimenFiscal:TEXT, LugarExpedicion:TEXT, FuenteLugarExpedicion:TEXT, "
     "CamposLugarExpedicion:TEXT, Telefono:TEXT, MensajePie:TEXT, TelefonoAlmacen:TEXT, "
     "UnidadProducto:TEXT, PrecioUnitario:TEXT, Importe:TEXT, ImporteConLetra:TEXT, "
     "SubTotal:TEXT, ImporteImpuestos:, ImporteIEPS:TEXT, ImporteTotal:TEXT, "
     "ImporteFormaPago:TEXT, ReferenciaPedido:TEXT, ObservacionesPedido:TEXT, "
     "ObservacionesDetalle:TEXT, CP:TEXT, CorreoContacto:TEXT, CortarPapel:TEXT, "
     "AbrirCajon:TEXT, CadenaCortarPapel:TEXT, CadenaAbrirCajon:TEXT, DatosCliente:TEXT, "
     "CamposDatosCliente:TEXT, DiasCredito:TEXT, IdEmpresa:INTEGER, IdTicketServidor:INTEGER, "
     "PorcDescuentoDetalle:INTEGER, DesglosarDescuentos:INTEGER, DesglosarImpuestos:INTEGER, "
     "NombreEmpresa:INTEGER, NumeroDecimalesImportes:INTEGER, NumeroDecimalesUnidades:INTEGER, "
     "NumeroArticulos:INTEGER, MovimientosNegativosVenta:INTEGER, TipoCambio:INTEGER"},
    {"IdsDevoluciones",
     "IdDevolucionLocal:INTEGER pk ai, IdAlmacen:INTEGER, IdCliente:INTEGER, "
     "IdVendedor:INTEGER, IdEstatusDevolucion:INTEGER, SubTotal:REAL, ImporteTotal:REAL, "
     "ImporteImpuestos:REAL, ImporteImpuestosEspeciales:REAL, CantidadProductos:REAL, "
     "Referencia:TEXT, PorcDescuento:REAL, ImporteDescuento:REAL, Observaciones:TEXT, "
     "IdRazonDevolucion:INTEGER, IdEmpresa:INTEGER, IdDevolucion:INTEGER, IdCorteCajaDevolucion:INTEGER"},
    {"IdsDevolucionesDetalle",
     "IdDevolucionDetalleLocal:INTEGER pk ai, IdDevolucion:INTEGER, IdAlmacen:INTEGER, "
     "IdProducto:INTEGER, Cantidad:REAL, PrecioUnitario:REAL, PorcDescuento:REAL, "
     "ImporteDesc:REAL, ImporteImpuestos:REAL, ImporteImpuestosEspeciales:REAL, SubTotal:REAL, "
     "Importe:REAL, Observaciones:TEXT, IdRazonDevolucion:INTEGER, IdDevolucionLocal:INTEGER, "
     "IdDetallePedido:INTEGER, IDPedido:INTEGER"},
    {"idsDetallePedidoImpuesto",
     "IdDetallePedidoImpuesto:INTEGER pk ai, IdDetallePedido:INT, Tipo:TEXT, ImpuestoBase:REAL, "
     "Impuesto:TEXT, TipoFactor:TEXT, TasaOCuota:REAL, Importe:REAL, "
     "IdDetallePedidoImpuestoWeb:INT, FechaHoraEnvioWeb:TEXT, EnviadoWeb:INT"},
    {"idsFormasPagoPorCaja",
     "IdCajaFormaPago:INTEGER, IdCaja:INTEGER, IdFormaPago:INTEGER, NombreCaja:TEXT, "
     "FormaPago:TEXT, Baja:TEXT, ClaveSAT:TEXT"},
    {"IdsPaquetes",
     "IdPaquete:INTEGER pk ai, IdPaqueteServidor:INTEGER, Codigo:TEXT, PrecioUnitario:REAL, "
     "IdCliente:INTEGER, PrecioCosto:REAL, Descripcion:TEXT, ImporteDesc:REAL, "
     "ImporteImpuestos:REAL, ImporteImpuestosEspeciales:REAL, ImporteTotal:REAL, SubTotal:REAL, "
     "CantidadProductos:REAL, Baja:TEXT, FechaHoraAlta:TEXT, IdEmpresa:INTEGER, "
     "AplicaTodosClientes:TEXT"},
    {"IdsDetallePaquete",
     "IdDetallePaquete:INTEGER pk ai, IdDetallePaqueteServidor:INTEGER, "
     "IdPaqueteServidor:INTEGER, IdProducto:INTEGER, NumeroProducto:TEXT, CodigoProducto:TEXT, "
     "Cantidad:INTEGER, PrecioUnitario:REAL, PorcDescuento:REAL, Impuestos:REAL, "
     "ImpuestosEspeciales:REAL, PorcDescuentoCliente:REAL, ImporteDesc:REAL, "
     "ImporteDescCliente:REAL, PrecioCosto:REAL, SubTotal:REAL, ImporteTotal:REAL, "
     "FechaHoraAlta:TEXT, ClaveUnidad:TEXT, CantidadBase:REAL, ClaveUnidadBase:TEXT, "
     "ImpuestosRetenidos:REAL"},
    {"IdsUsuariosGerente",
     "IdUsuarioGerente:INTEGER pk ai, IdUsuarioGerenteServidor:INTEGER, Usuario:TEXT, "
     "Clave:TEXT, IdEmpresa:INTEGER"},
    {"IdsCategoriasProductos",
     "IdCategoria:INTEGER pk ai, IdCategoriaServidor:INTEGER, Categoria:TEXT, Descripcion:TEXT, "
     "IdTipoCategoriaProducto:INTEGER"},
    {"IdsCategoriasHorarios",
     "IdCategoriaHorario:INTEGER pk ai, IdCategoriaHorarioServidor:INTEGER, "
     "IdCategoria:INTEGER, Lun:TEXT, Mar:TEXT, Mie:TEXT, Jue:TEXT, Vie:TEXT, Sab:TEXT, "
     "Dom:TEXT, Horario1:TEXT, Horario1HoraInicio:TEXT, Horario1HoraFin:TEXT, Horario2:TEXT, "
     "Horario2HoraInicio:TEXT, Horario2HoraFin:TEXT, Horario3:TEXT, Horario3HoraInicio:TEXT, "
     "Horario3HoraFin:TEXT, Mensaje:TEXT, Baja:TEXT, Categoria:TEXT, DescripcionCategoria:TEXT"},
    {"IdsPromociones",
     "IdPromocion:INTEGER pk ai, IdPromocionServidor:INTEGER, Nombre:TEXT, Descripcion:TEXT, "
     "IdTipoPromocion:INTEGER, TipoPromocion:TEXT, MontoPrecio:REAL, MontoPorcentaje:REAL, "
     "Cantidad1:REAL, Cantidad2:REAL, IdPeriodoPromocion:INTEGER, PeriodoPromocion:TEXT, "
     "FechaInicial:TEXT, FechaFinal:TEXT, IdEstatusPromocion:TEXT, EstatusPromocion:TEXT, "
     "Observaciones:TEXT, AplicaTodosProductos:TEXT, AplicaPorProductos:TEXT, "
     "AplicaPorCatsProductos:TEXT, AplicaTodosClientes:TEXT, AplicaPorClientes:TEXT, "
     "AplicaPorCatsClientes:TEXT, TipoDescuento:TEXT, Horario1:TEXT, Horario1HoraInicio:TEXT, "
     "Horario1HoraFin:TEXT, Horario2:TEXT, Horario2HoraInicio:TEXT, Horario2HoraFin:TEXT, "
     "Horario3:TEXT, Horario3HoraInicio:TEXT, Horario3HoraFin:TEXT, IdEmpresa:INTEGER"},
    {"IdsPromocionesAplica",
     "IdPromocionAplica:INTEGER pk ai, IdPromocionAplicaServidor:INTEGER, IdPromocion:INTEGER, "
     "IdProducto:INTEGER, IdCategoria:INTEGER, IdCliente:INTEGER, IdCategoriaCliente:INTEGER, "
     "IdTipoPromocionAplica:INTEGER, IdTipoPromocion:INTEGER, NombrePromocion:TEXT, "
     "TipoPromocion:TEXT, EstatusPromocion:TEXT, PeriodoPromocion:TEXT, TipoDescuento:TEXT, "
     "Cantidad1:REAL, NumeroProducto:TEXT, Producto:TEXT, Categoria:TEXT, "
     "DescripcionCategoria:TEXT, NumeroCliente:TEXT, RazonSocialCliente:TEXT, RFCCliente:TEXT, "
     "CategoriaCliente:TEXT, Baja:TEXT, IdCategoriaPrecio:INTEGER, CategoriaPrecio:TEXT, "
     "PorcDescuento:REAL, TipoPromocionAplica:TEXT"},
    {"IdsTiposSkim", "IdTipoSkim:INTEGER pk ai, IdTipoSkimServidor:INTEGER, TipoSkim:TEXT"},
    {"IdsSkims",
     "IdSkim:INTEGER pk ai, IdSkimServidor:INTEGER, IdTurno:INTEGER, IdTurnoServidor:INTEGER, "
     "IdTipoSkim:INTEGER, IdCaja:INTEGER, Fecha:TEXT, Importe:REAL, Baja:TEXT, "
     "IdConceptoSkim:INTEGER, IdEmpresa:INTEGER, ClaveMoneda:TEXT, ValorTipoCambio:REAL, "
     "EnvioEnCurso:INTEGER, EnvioEnCursoDesde:TEXT, SkimEnviado:TEXT"},
    {"IdsTurnos",
     "IdTurno:INTEGER pk ai, IdTurnoServidor:INTEGER, IdVendedor:INTEGER, "
     "IdUsuarioAperturaCaja:INTEGER, FechaHoraAperturaCaja:TEXT, IdUsuarioCierreCaja:INTEGER, "
     "FechaHoraCierreCaja:TEXT, IdCorteCaja:INTEGER, IdCaja:INTEGER, "
     "IdCorteCajaServidor:INTEGER, FechaCierre:TEXT, EnvioEnCurso:INTEGER, EnvioEnCursoDesde:TEXT, "
     "RechazoServidor:TEXT, IdTecleado:INTEGER, IdRechazado:INTEGER, TurnoEnviado:TEXT, "
     "IdCorteAjeno:INTEGER"},
    {"IdsConceptosSkims", "IdConceptoSkim:INTEGER, ConceptoSkim:TEXT, Baja:TEXT, IdTipoSkim:INTEGER"},
    {"IdsProductosCaracteristicas",
     "IdProductoCaracteristica:INTEGER pk ai, IdProductoCaracteristicaServidor:Integer, "
     "IdProducto:INTEGER, IdCaracteristica1:INTEGER, IdCaracteristica2:INTEGER, "
     "IdCaracteristica3:INTEGER, PrecioUnitarioCaracteristicaProducto:REAL, "
     "NumeroProductoCaracteristica:TEXT, NumeroProducto:TEXT, CodigoProducto:TEXT, "
     "DescripcionProducto:TEXT, ClaveCaracteristica1:TEXT, DescripcionCaracteristica1:TEXT, "
     "ClaveCaracteristica2:TEXT, DescripcionCaracteristica2:TEXT, ClaveCaracteristica3:TEXT, "
     "DescripcionCaracteristica3:TEXT, Baja:TEXT"},
    {"IdsProductosCapas",
     "IdProductoCapa:INTEGER pk ai, IdProductoCapaServidor:Integer, IdProducto:INTEGER, "
     "NumeroSerie:TEXT, NumeroLote:TEXT, NumeroPedimento:TEXT, FechaHoraPedimento:TEXT, "
     "FechaHoraFabricacion:TEXT, FechaHotaCaducidad:TEXT, NumeroAduana:INTEGER, Aduana:TEXT, "
     "ClaveSAT:TEXT, NumeroProducto:TEXT, CodigoProducto:TEXT, DescripcionProducto:TEXT, "
     "Baja:TEXT"},
    {"IdsVendedores",
     "IdVendedor:INTEGER pk ai, IdVendedorServidor:INTEGER, NombreUsuario:TEXT, "
     "IdEmpresa:INTEGER, IdAlmacen:INTEGER"},
    {"IdsExistenciaProducto",
     "IdExistencia:INTEGER pk ai, IdExistenciaServidor:INTEGER, IdProducto:INTEGER, "
     "Existencia:REAL, IdEmpresa:INTEGER, IdAlmacen:INTEGER"},
    {"IdsExistenciaCaracteristicas",
     "IdExistencia:INTEGER pk ai, IdExistenciaServidor:INTEGER, "
     "IdProductoCaracteristica:INTEGER, Existencia:REAL, IdEmpresa:INTEGER, IdAlmacen:INTEGER"},
    {"IdsExistenciaCapas",
     "IdExistencia:INTEGER pk ai, IdExistenciaServidor:INTEGER, IdProductoCapa:INTEGER, "
     "Existencia:REAL, IdEmpresa:INTEGER, IdAlmacen:INTEGER"},
    {"IdsMonedas",
     "IdMoneda:INTEGER pk, IdEmpresa:INTEGER, Clave:TEXT, Descripcion:TEXT, ParaCobro:TEXT, "
     "ParaCambio:TEXT, Baja:TEXT, IdMonedaTORVANEi:INTEGER, DescripcionPlural:TEXT"},
    {"IdsTiposCambio",
     "IdTipoCambio:INTEGER pk, Valor:REAL, FechaAplica:TEXT, IdEmpresa:INTEGER, "
     "ClaveMoneda:TEXT, IdTipoCambioWeb:INTEGER"},
    {"IdsImpuestosDetalles", "IdImpuestoDetalle:INTEGER pk ai, IdPedido:INTEGER, Nombre:TEXT, Impuesto:REAL"},
    {"IdsDetallesCorteCaja",
     "IdDetalleCorteCaja:INTEGER pk ai, IdEncabezadoCorte:INTEGER, IdPedido:INTEGER, "
     "IdEstatusPedido:INTEGER, AvisoCancelacion:TEXT, AvisoRevisado:INTEGER"},
    {"IdsUnidadesMedida",
     "IdUnidadMedida:INTEGER, IdEmpresa:INTEGER, ClaveUnidad:TEXT, ClaveSAT:TEXT, "
     "Descripcion:TEXT, UsaBascula:INTEGER, FactorConversion:REAL, IdUnidadTORVANE:INTEGER, "
     "NumeroDecimales:REAL"},
    {"IdsConversionesUnidadesMedida",
     "IdConversionUnidadMedida:INTEGER, IdEmpresa:INTEGER, IdUnidadMedida1:INTEGER, "
     "IdUnidadMedida2:INTEGER, FactorConversion:REAL, IdConversionTORVANE:INTEGER"},
    {"IdsEmpresasExtras",
     "IdEmpresaExtra:INTEGER, IdEmpresa:INTEGER, IdMonedaPrecioProducto1:INTEGER, "
     "IdMonedaPrecioProducto2:INTEGER, IdMonedaPrecioProducto3:INTEGER, "
     "IdMonedaPrecioProducto4:INTEGER, IdMonedaPrecioProducto5:INTEGER, "
     "IdMonedaPrecioProducto6:INTEGER, IdMonedaPrecioProducto7:INTEGER, "
     "IdMonedaPrecioProducto8:INTEGER, IdMonedaPrecioProducto9:INTEGER, "
     "IdMonedaPrecioProducto10:INTEGER"},
}};

// The indexes, "name: table (columns)" and " unique" where it is, by name.
inline constexpr std::array<const char*, 42> kIndicesEsperados{{
    "ixConfiguracionesIdConfiguracion: Configuraciones (IdConfiguracion, IdEmpresa)",
    "ixIdsArticulosBarcode: IdsArticulos (Barcode)",
    "ixIdsArticulosCIDProducto: IdsArticulos (CIDProducto)",
    "ixIdsArticulosCodigo: IdsArticulos (Codigo)",
    "ixIdsArticulosCodigoNocase: IdsArticulos (Codigo)",
    "ixIdsCategoriasHorariosIdCategoriaHorarioServidor: IdsCategoriasHorarios (IdCategoriaHorarioServidor)",
    "ixIdsCategoriasProductosIdCategoriaServidor: IdsCategoriasProductos (IdCategoriaServidor)",
    "ixIdsConfiguracionTicketIdTicketServidor: IdsConfiguracionTicket (IdTicketServidor)",
    "ixIdsConversionesUnidadesMedidaIdConversionUnidadMedida: IdsConversionesUnidadesMedida "
    "(IdConversionUnidadMedida)",
    "ixIdsDetallePagosComprasIdPago: IdsDetallePagosCompras (IdPago)",
    "ixIdsDetallePaqueteIdPaqueteServidor: IdsDetallePaquete (IdPaqueteServidor)",
    "ixIdsDetallesCorteCajaIdPedido: IdsDetallesCorteCaja (IdPedido)",
    "ixIdsEmpresaIdEmpresa: IdsEmpresa (IdEmpresa)",
    "ixIdsEmpresasExtrasIdEmpresa: IdsEmpresasExtras (IdEmpresa)",
    "ixIdsImpuestosDetallesIdPedido: IdsImpuestosDetalles (IdPedido)",
    "ixIdsPagosComprasIdPedido: IdsPagosCompras (IdPedido)",
    "ixIdsPagosComprasNumeroOrdenPedido: IdsPagosCompras (NumeroOrdenPedido)",
    "ixIdsPaquetesIdPaqueteServidor: IdsPaquetes (IdPaqueteServidor)",
    "ixIdsPedidosDetalleIDPEd: IdsPedidosDetalle (IDPEd)",
    "ixIdsPedidosDetalleIDPEdidoDetalle: IdsPedidosDetalle (IDPEdidoDetalle)",
    "ixIdsPedidosIDPedido: IdsPedidos (IDPedido)",
    "ixIdsPedidosIdCajaCorteCajaRealizado: IdsPedidos (IdCaja, CorteCajaRealizado)",
    "ixIdsPedidosSerieFolioVenta: IdsPedidos (Serie, FolioVenta)",
    "ixIdsPedidosUUIDPedido: IdsPedidos (UUIDPedido) unique",
    "ixIdsPermisosAccesoIdUsuario: IdsPermisosAcceso (IdUsuario)",
    "ixIdsPermisosOperacionIdUsuario: IdsPermisosOperacion (IdUsuario)",
    "ixIdsProductosCapasIdProductoCapaServidor: IdsProductosCapas (IdProductoCapaServidor)",
    "ixIdsProductosCaracteristicasIdProductoCaracteristicaServidor: IdsProductosCaracteristicas "
    "(IdProductoCaracteristicaServidor)",
    "ixIdsPromocionesAplicaIdPromocionAplicaServidor: IdsPromocionesAplica (IdPromocionAplicaServidor)",
    "ixIdsPromocionesIdPromocionServidor: IdsPromociones (IdPromocionServidor)",
    "ixIdsTiposCambioIdTipoCambioWeb: IdsTiposCambio (IdTipoCambioWeb)",
    "ixIdsUnidadesMedidaIdUnidadMedida: IdsUnidadesMedida (IdUnidadMedida)",
    "ixidsDetallePedidoImpuestoIdDetallePedido: idsDetallePedidoImpuesto (IdDetallePedido)",
    "ixidsEstatusPedidoIdEstatusPedido: idsEstatusPedido (IdEstatusPedido)",
    "ixidsFormasPagoPorCajaIdCaja: idsFormasPagoPorCaja (IdCaja)",
    "ixidsInformacionVendedorCaja: idsInformacionVendedor (Caja)",
    "ixidsInformacionVendedorIdCaja: idsInformacionVendedor (IdCaja)",
    "ixidsMetodosPagoCodigoMetodo: idsMetodosPago (CodigoMetodo)",
    "ixidsMovtosVentasIdVenta: idsMovtosVentas (IdVenta)",
    "ixidsMovtosVentasNumeroOrdenPedido: idsMovtosVentas (NumeroOrdenPedido)",
    "ixidsProductosImpuestosIDProducto: idsProductosImpuestos (IDProducto)",
    "ixidsZonasidZona: idsZonas (idZona)",
}};

// Turns the constant descriptions into a QStringList, the type IndicesDe returns, so that the two
// lists can be compared directly. The order is kept as written, and therefore the array itself has
// to be sorted by bytes, with capitals before small letters: "ixIdsZ..." would come before
// "ixids...", and "ixIdsPedidosIDPedido" comes before "ixIdsPedidosIdCajaCorteCajaRealizado"
// because D sorts before d.
inline QStringList IndicesEsperados() {
  QStringList indices;
  // If the array's size were larger than its list of strings, the spare elements would be null
  // pointers. fromLatin1 turns those into empty strings, so the mistake would show as empty
  // entries at the end of the expected list.
  for (const char* indice : kIndicesEsperados) indices << QString::fromLatin1(indice);
  return indices;
}

// The store's own indexes read back in the same form, by name (byte order).
inline QStringList IndicesDe(bd::Conexion& conexion) {
  QStringList indices;
  // SQLite makes indexes of its own for UNIQUE and for some PRIMARY KEY constraints, and those
  // have no creation statement. The test on sql leaves them out, so the result holds just the
  // indexes made with CREATE INDEX. Without ORDER BY the rows would come in no promised order and
  // the comparison with the expected list could fail for an unchanged schema.
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name");
  while (consulta.Siguiente()) {
    // Kept in a variable because it is used twice: to ask for the index's columns and to begin its
    // description.
    const QString nombre = consulta.Texto("name");
    QStringList columnas;
    bd::Sentencia info = conexion.Preparar(QStringLiteral("PRAGMA index_info(%1)").arg(nombre).toUtf8());
    while (info.Siguiente()) columnas << info.Texto("name");
    // index_info does not say whether the index is unique, so this is taken from the creation
    // statement. SQLite stores that statement with its opening keywords normalised, which makes
    // looking at the start enough. Searching the whole text instead could be misled by a table or
    // column whose name contains the word.
    const bool unico = consulta.Texto("sql").startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive);
    // For the index on the order's UUID this gives "ixIdsPedidosUUIDPedido: IdsPedidos
    // (UUIDPedido) unique"; for one that is not unique the fourth value is empty and the text ends
    // at the parenthesis. The four values go in a single arg() call, so a percent sign inside one
    // of them is not taken for another placeholder. Collation, sort direction and a WHERE clause
    // are not part of the description: ixIdsArticulosCodigo and ixIdsArticulosCodigoNocase differ
    // in it by name alone.
    indices << QStringLiteral("%1: %2 (%3)%4")
                   .arg(nombre, consulta.Texto("tbl_name"), columnas.join(QStringLiteral(", ")),
                        unico ? QStringLiteral(" unique") : QString());
  }
  // A store without indexes of its own gives an empty list.
  return indices;
}

// The same description read back from a store: PRAGMA table_info of each
// table, plus "ai" when its creation statement says AUTOINCREMENT.
inline QString ColumnasDe(bd::Conexion& conexion, const QString& tabla) {
  // Belongs to the whole table, not to one column. That is enough, since SQLite accepts
  // AUTOINCREMENT on nothing but a single INTEGER PRIMARY KEY column, so a table has at most one
  // column it can refer to. It stays false when the table is not found.
  bool autoincremento = false;
  {
    bd::Sentencia sql =
        conexion.Preparar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = :PNombre");
    sql.Enlazar("PNombre", tabla);
    // One row at most, since table names are unique within a store. The search ignores letter case
    // because SQLite keeps the column definitions as they were typed.
    if (sql.Siguiente())
      autoincremento = sql.Texto("sql").contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
  }
  QStringList columnas;
  bd::Sentencia info = conexion.Preparar(QStringLiteral("PRAGMA table_info(%1)").arg(tabla).toUtf8());
  // Columns come in the order of the table, and a column added later with ALTER TABLE comes last.
  // A store brought up to date that way therefore matches a newly created one only if the creation
  // statement also has the new columns at the end.
  while (info.Siguiente()) {
    // The colon is added even when the type is empty, so a column without a declared type reads
    // "ImporteImpuestos:" and still differs from a missing one.
    QString columna = info.Texto("name") + QLatin1Char(':') + info.Texto("type");
    // This mark reflects a declared NOT NULL. A key column without that clause is not marked,
    // which is why IdPago in IdsPagosCompras reads "pk ai" while TotalPago beside it reads
    // "notnull".
    if (info.Entero("notnull")) columna += QStringLiteral(" notnull");
    // The value is 0 outside the primary key and otherwise the column's position in the key,
    // counted from 1, so any other value than 0 counts as a key. With the flag set,
    // IdsPagosCompras begins "IdPago:INTEGER pk ai, TotalPago:REAL notnull"; with it unset,
    // IdsAlmacenes begins "IdAlmacen:INTEGER pk". The position itself is not written, so a key of
    // several columns would show the same mark on each of them.
    if (info.Entero("pk")) columna += autoincremento ? QStringLiteral(" pk ai") : QStringLiteral(" pk");
    columnas << columna;
  }
  // The separator has to be the one used inside TablaEsperada::Columnas, or no table with more
  // than one column would match.
  return columnas.join(QStringLiteral(", "));
}

// Names of the store's own tables in creation order.
inline QStringList TablasDe(bd::Conexion& conexion) {
  QStringList tablas;
  // SQLite adds sqlite_sequence by itself when the first AUTOINCREMENT table is created, so it is
  // left out as no table of the program's. New rows of sqlite_master go at the end, which makes
  // rowid follow the order of creation; a table dropped and created again later moves behind the
  // ones made in between. Sorting by name would lose that order and no longer line up with
  // kEsquemaEsperado.
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid");
  while (consulta.Siguiente()) tablas << consulta.Texto("name");
  // Names keep the letter case they were created with, so they can be passed on to ColumnasDe as
  // they are.
  return tablas;
}

}  // namespace zarvo::pruebas
