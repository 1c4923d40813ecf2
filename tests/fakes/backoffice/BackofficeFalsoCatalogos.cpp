#include "fakes/backoffice/BackofficeFalso.h"

namespace zarvo::pruebas {

// The catalogue, returns, order, shift, skim, product catalogue and mail
// operations, and the rest of the commercial, customer, company, warehouse,
// ticket, seller and exchange-rate operations. Date ranges are not filtered:
// every row of the shop is in range; the "modified since" operations leave out
// the rows whose @FechaHoraModificacion is before the date asked for.
void BackofficeFalso::DeclararOperacionesCatalogos() {
  const QString exito = QStringLiteral("Exito!");
  // A refusal scripted with EstadoDistinto carries no value.
  const auto respuesta = [exito](const Guion& g, const QString& valor) {
    return g.modo == Guion::Modo::EstadoDistinto
               ? RespuestaGenerica(g.estado, g.mensaje, QStringLiteral("\\N"))
               : RespuestaGenerica(0, exito, valor);
  };
  // valorRespuesta carries the new record's id.
  const auto creacion = [&](const char* servicio, const char* operacion) {
    Operacion(servicio, operacion, [=, this](const PeticionRecibida& p, const Guion& g) {
      const int id = NuevoId();
      if (g.modo == Guion::Modo::EstadoDistinto) return respuesta(g, {});
      QHash<QString, QString> campos;
      for (const auto& [nombre, valor] : p.parametros) campos.insert(nombre, valor);
      std::lock_guard bloqueo(mutex_);
      creados_[p.operacion].insert(id, campos);
      return respuesta(g, QString::number(id));
    });
  };
  // valorRespuesta carries `columna` of the first matching row, "0" when none matches.
  const auto valor = [&](const char* servicio, const char* operacion, const char* archivo,
                         const char* columna, Filtros filtros) {
    Operacion(servicio, operacion, [=, this](const PeticionRecibida& p, const Guion& g) {
      const QString v = ValorDe(QString::fromLatin1(archivo), QString::fromLatin1(columna), filtros, p);
      return respuesta(g, v.isNull() ? QStringLiteral("0") : v);
    });
  };
  // A stock tuple: Item1 and Item2 say how the answer went, Item3 holds the
  // rows; there is no status element.
  const auto tupla = [&](const char* servicio, const char* operacion, const char* archivo, const char* item,
                         Filtros filtros) {
    Operacion(servicio, operacion, [=, this](const PeticionRecibida& p, const Guion& g) {
      if (g.modo == Guion::Modo::EstadoDistinto)
        return QStringLiteral("<Item1>%1</Item1><Item2>%2</Item2><Item3 />")
            .arg(g.estado)
            .arg(g.mensaje.toHtmlEscaped());
      const QString filas =
          g.modo == Guion::Modo::SoloEstado
              ? QString()
              : FilasDe(QString::fromLatin1(archivo), QString::fromLatin1(item), filtros, p);
      return QStringLiteral("<Item1>0</Item1><Item2>%1</Item2><Item3>%2</Item3>").arg(exito, filas);
    });
  };
  const Filtros porEmpresa{{"IdEmpresa", "idEmpresa"}};
  const Filtros porEmpresaSolo{{"@IdEmpresa", "idEmpresa"}};

  Arreglo("wsCategoriasPrecios", "ObtenerCategoriasPrecios", "categorias_precios", "clCategoriaPrecio");
  Arreglo("wsCategoriasClientes", "ObtenerCategoriasCliente", "categorias_clientes", "clCategoriaCliente");
  Arreglo("wsZonas", "ObtenerZonas", "zonas", "clZona", {}, PosicionEstado::Primero, "IdZona");
  Arreglo("wsConfiguracion", "ObtenerConfiguraciones", "configuraciones", "clConfiguracion");
  Arreglo("wsCiudades", "ObtenerCiudadesPorEstado", "ciudades", "clCiudad", {{"IdEstado", "IdEstado"}});
  Arreglo("wsEstados", "ObtenerEstadosPorPais", "estados", "clEstado", {{"IdPais", "IdPais"}});
  Arreglo("wsPaises", "ObtenerPaises", "paises", "clPais");
  Arreglo("wsPaquetes", "ObtenerPaquetesPorEmpresa", "paquetes", "clPaquetes", porEmpresa);
  Arreglo("wsDetallePaquete", "ObtenerDetallesPaquete", "detalle_paquete", "clDetallePaquete",
          {{"IdPaquete", "idPaquete"}});
  Arreglo("wsProductosCapas", "ObtenerCapasProductosPorEmpresa", "capas", "clProductoCapa", porEmpresa);
  tupla("wsProductosCapas", "ObtenerExistenciasPorEmpresa", "existencias_capas", "EExistenciasProductoCapa",
        porEmpresaSolo);
  Arreglo("wsProductosCaracteristicas", "ObtenerCaracteristicasProductosPorEmpresa", "caracteristicas",
          "clProductoCaracteristica", porEmpresaSolo);
  tupla("wsProductosCaracteristicas", "ObtenerExistenciasPorEmpresa", "existencias_caracteristicas",
        "EExistenciasProductoCaracteristica", porEmpresaSolo);

  // The returns, their taxes and their cuts are kept as the calls change them.
  DeclararOperacionesDevoluciones();
  Arreglo("wsEstatusDevoluciones", "ObtenerEstatusDevoluciones", "estatus_devoluciones",
          "clEstatusDevolucion");
  Arreglo("wsRazonesDevoluciones", "ObtenerRazonesDevoluciones", "razones_devoluciones", "clRazonDevolucion");
  Arreglo("wsPoliticasDevoluciones", "ObtenerPoliticasDevoluciones", "politicas_devoluciones",
          "clPoliticaDevolucion");

  Arreglo("wsConceptosSkims", "ObtenerConceptosSkims", "conceptos_skims", "clConceptosSkims");
  creacion("wsTurnos", "AgregarTurno");
  creacion("wsSkims", "AgregarSkimConMultimoneda");

  Arreglo("wsCategoriasProductos", "ObtenerCategoriasProducto", "categorias_productos",
          "clCategoriaProducto");
  Arreglo("wsCategoriasHorarios", "ObtenerCategoriasHorarios", "categorias_horarios", "clCategoriaHorario");
  Arreglo("wsPromociones", "ObtenerPromocionesPorEmpresa", "promociones", "clPromociones", porEmpresa);
  Arreglo("wsPromocionesAplica", "ObtenerPromocionesAplicaPorEmpresa", "promociones_aplica",
          "clPromocionesAplica", porEmpresaSolo);
  valor("wsProductos", "ObtenerExistencia", "existencias", "Existencia",
        {{"IdProducto", "IdProducto"}, {"IdAlmacen", "IdAlmacen"}});
  Arreglo("wsUnidadesDeMedida", "ObtenerUnidadesDeMedidaPorEmpresa", "unidades_medida", "clUnidadMedida",
          porEmpresa);
  Arreglo("wsConversionesUnidadesMedida", "ObtenerConversionesUnidadesDeMedidaPorEmpresa",
          "conversiones_unidades", "clConversionUnidadMedida", porEmpresa);

  Arreglo("wsAlmacenes", "ObtenerAlmacenes", "almacenes", "clAlmacen");
  Arreglo("wsVendedores", "ObtenerVendedores", "vendedores", "clVendedor");
  Arreglo("wsTiposCambio", "ObtenerTiposCambio", "tipos_cambio", "EWTipoCambio");
  Arreglo("wsEmpresas", "ObtenerEmpresasExtra", "empresas_extra", "clEmpresaExtra", porEmpresa);
  Arreglo("wsConfiguracionTickets", "ObtenerConfiguracionTicketPorTipoPorEmpresa", "configuracion_tickets",
          "clConfiguracionTicket",
          {{"TipoConfiguracionTicket", "TipoConfiguracionTicket"}, {"IdEmpresa", "idEmpresa"}});

  DeclararOperacionesClientes();
  Arreglo("wsClientes", "ObtenerClientesPorFechaHoraModificacionPorEmpresa", "clientes", "clCliente",
          {{"IdEmpresa", "idEmpresa"}, {"@FechaHoraModificacion", ">FechaHoraModificacion"}});
  Arreglo("wsClientes", "ObtenerEstatusClientes", "estatus_clientes", "clEstatusCliente");
  // One record, not an array, per customer; the amount is only recorded.
  Registro("wsClientes", "ObtenerDiasDeCreditoClienteDesdeComercial", "dias_credito",
           {{"@IdCliente", "IdCliente"}}, "Cliente no encontrado");

  DeclararOperacionesVentas();
  DeclararOperacionesSincronizacion();
  Arreglo("wsComercial", "ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa", "productos",
          "clProductoComercial",
          {{"IdEmpresa", "idEmpresa"}, {"@FechaHoraModificacion", ">FechaHoraModificacion"}},
          PosicionEstado::Primero, "CIDProducto", "Codigo");
  Arreglo("wsComercial", "ObtenerProductosImpuestosPorEmpresa", "productos_impuestos",
          "clProductoImpuestoComercial", porEmpresaSolo);
  Arreglo("wsComercial", "ObtenerProductosImpuestosPorEmpresaPorFechaHoraModificacion", "productos_impuestos",
          "clProductoImpuestoComercial",
          {{"@IdEmpresa", "idEmpresa"}, {"@FechaHoraModificacion", ">fechaHoraModificacion"}});
  // These two keep their status in a field of their own.
  Arreglo("wsComercial", "ObtenerMetodosPago", "metodos_pago", "clMetodoPagoComercial", {},
          PosicionEstado::Primero, "c_MetodoPago");
  Arreglo("wsComercial", "ObtenerEstatusPedidos", "estatus_pedidos", "clEstatusPedidoComercial", {},
          PosicionEstado::Primero, "IdEstatusPedido");

  // The sending account as the mail service gives it: a schema-less data set
  // whose Table row holds the account's fields; none when the account is unknown.
  Operacion("MotorEnvioCorreoLumeqSysSW", "ObtenerConfiguracionCuentaEnvioParaEscritorio",
            [this](const PeticionRecibida& p, const Guion&) {
              return QStringLiteral("<NewDataSet xmlns=\"\">%1</NewDataSet>")
                  .arg(FilasDe(QStringLiteral("cuentas_correo"), QStringLiteral("Table"),
                               {{"@NickName", "NickName"}, {"@IdSistema", "IdSistema"}}, p));
            });
}

}  // namespace zarvo::pruebas
