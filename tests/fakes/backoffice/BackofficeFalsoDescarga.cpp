/*
 * Declares the answers of a complete catalogue download for the fake back office: warehouses,
 * sellers, exchange rates, company data, ticket settings, customers, products with their taxes,
 * order statuses and payment methods. Each call ties one service operation to a named fixture and
 * to the element its rows are written as, plus the filters a row must pass. Nothing is kept
 * between calls here.
 */
#include "fakes/backoffice/BackofficeFalso.h"

namespace zarvo::pruebas {

// The operations that only the complete catalogue download calls. The
// "modified since" operations answer the rows whose @FechaHoraModificacion
// is at or after the date asked for.
void BackofficeFalso::DeclararOperacionesDescarga() {
  using P = PosicionEstado;
  // In a filter pair the row's column comes first and the request parameter second. Their spelling
  // differs in case, so copy both exactly.
  const Filtros porEmpresa{{"IdEmpresa", "idEmpresa"}};

  Arreglo("wsAlmacenes", "ObtenerAlmacenes", "almacenes", "clAlmacen");
  Arreglo("wsVendedores", "ObtenerVendedores", "vendedores", "clVendedor");
  Arreglo("wsTiposCambio", "ObtenerTiposCambio", "tipos_cambio", "EWTipoCambio");
  Arreglo("wsEmpresas", "ObtenerEmpresasExtra", "empresas_extras", "clEmpresaExtra", porEmpresa);
  Arreglo("wsConfiguracionTickets", "ObtenerConfiguracionTicketPorTipoPorEmpresa", "configuracion_tickets",
          "clConfiguracionTicket",
          {{"TipoConfiguracionTicket", "TipoConfiguracionTicket"}, {"IdEmpresa", "idEmpresa"}});
  Arreglo("wsClientes", "ObtenerEstatusClientes", "estatus_clientes", "clEstatusCliente");
  Arreglo("wsClientes", "ObtenerClientesPorFechaHoraModificacionPorEmpresa", "clientes", "clCliente",
          {{"IdEmpresa", "idEmpresa"}, {"@FechaHoraModificacion", ">FechaHoraModificacion"}});
  Arreglo("wsComercial", "ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa", "productos",
          "clProductoComercial",
          {{"IdEmpresa", "idEmpresa"}, {"@FechaHoraModificacion", ">FechaHoraModificacion"}}, P::Primero,
          "CIDProducto", "Codigo");
  Arreglo("wsComercial", "ObtenerProductosImpuestosPorEmpresa", "productos_impuestos",
          "clProductoImpuestoComercial", {{"@IdEmpresa", "idEmpresa"}});
  // Reads the same fixture as the full tax list above, with the date filter added, so both
  // operations agree on the rows. The date parameter starts in lower case here, unlike the one for
  // customers and products.
  Arreglo("wsComercial", "ObtenerProductosImpuestosPorEmpresaPorFechaHoraModificacion", "productos_impuestos",
          "clProductoImpuestoComercial",
          {{"@IdEmpresa", "idEmpresa"}, {"@FechaHoraModificacion", ">fechaHoraModificacion"}});
  // These two records keep their status in a field of their own.
  Arreglo("wsComercial", "ObtenerEstatusPedidos", "estatus_pedidos", "clEstatusPedidoComercial", {},
          P::Primero, "IdEstatusPedido");
  Arreglo("wsComercial", "ObtenerMetodosPago", "metodos_pago", "clMetodoPagoComercial", {}, P::Primero,
          "c_MetodoPago");
}

}  // namespace zarvo::pruebas
