// The steps of the complete download that do more than store a catalogue:
// the user's registers with their companies, products and their taxes,
// customers and the permissions of the user's seller.

#include <QLocale>

#include "backoffice/wsClientes.h"
#include "backoffice/wsComercial.h"
#include "backoffice/wsEmpresas.h"
#include "backoffice/wsUsuarios.h"
#include "sync/DescargasCatalogo.h"
#include "sync/EjecucionCompleta.h"
#include "sync/MapasCatalogo.h"
#include "sync/MensajesPermisos.h"
#include "sync/SeriesFolios.h"

namespace zarvo::sync {

using namespace backoffice;

namespace {

// A register with the series and next folios to store for it.
struct FilaCaja {
  // Borrowed, not owned: it points into the answer list that Cajas keeps for its whole loop, so a
  // row must not outlive that list.
  const clCajaComercial* caja;
  SeriesFolios series;
};

// The order is fixed: sale, credit sale, invoice, credit invoice. FoliosDe lists its folios in the
// same order, and MapaCajas picks both by index, so position 2 is SerieFactura with FolioFactura.
// Reordering one list alone would store a folio under another document's series.
std::array<QString, 4> SeriesDe(const clCajaComercial& c) {
  return {c.Serie, c.SerieCredito, c.SerieFactura, c.SerieFacturaCredito};
}
std::array<int, 4> FoliosDe(const clCajaComercial& c) {
  return {c.folio, c.FolioCredito, c.FolioFactura, c.FolioFacturaCredito};
}

// Most columns come straight from the register, but the series and folios come from `series`,
// which Cajas works out first. A row must therefore have its `series` settled before it is
// written.
Mapa<FilaCaja> MapaCajas() {
  using R = FilaCaja;
  // The inner lambda copies the index, so the column functions stay valid after this function
  // returns and its local helpers are gone.
  const auto serie = [](std::size_t i) { return [i](const R& f) { return Texto(f.series.Serie[i]); }; };
  const auto folio = [](std::size_t i) { return [i](const R& f) { return Texto(f.series.Folio[i]); }; };
  return {"idsInformacionVendedor",
          {{"IdInfoVendedor", [](const R& f) { return Entero(f.caja->IdVendedor); }},
           {"IdCaja", [](const R& f) { return Entero(f.caja->IdCaja); }},
           {"Caja", [](const R& f) { return Limpio(f.caja->NombreCaja); }},
           {"IdAlmacen", [](const R& f) { return Entero(f.caja->IdAlmacen); }},
           {"Almacen", [](const R& f) { return Limpio(f.caja->Almacen); }},
           {"SerieVenta", serie(0)},
           {"FolioVenta", folio(0)},
           {"TipoCaja", [](const R& f) { return Entero(f.caja->TipoCaja); }},
           {"UsaSerieFolio", [](const R& f) { return Booleano(f.caja->UsaSerieFolio); }},
           {"IdUsuarioVendedor", [](const R& f) { return EnteroTexto(f.caja->IdUsuarioVendedor); }},
           {"IdRol", [](const R& f) { return Entero(f.caja->IdRolUsuarioVendedor); }},
           // The answer has no such field; it has always been stored as false.
           {"PermisoCorte", [](const R&) { return Booleano(false); }},
           {"IdTipoPagoDef", [](const R& f) { return Entero(f.caja->IdTipoPagoDefault); }},
           {"IdClienteDefault", [](const R& f) { return Entero(f.caja->IdClienteDefault); }},
           {"PagoDefault", [](const R& f) { return Entero(f.caja->IdFormaPagoDefault); }},
           {"IdConceptoDoctoTORVANE", [](const R& f) { return Entero(f.caja->IdConceptoDoctoTORVANE); }},
           {"IdEmpresa", [](const R& f) { return Entero(f.caja->IdEmpresa); }},
           {"Usuario", [](const R& f) { return Texto(f.caja->UsuarioVendedor); }},
           {"UrlBascula", [](const R& f) { return Texto(f.caja->UrlBascula); }},
           {"SerieVentaCredito", serie(1)},
           {"FolioVentaCredito", folio(1)},
           {"SerieFactura", serie(2)},
           {"FolioFactura", folio(2)},
           {"SerieFacturaCredito", serie(3)},
           {"FolioFacturaCredito", folio(3)},
           {"ParaVentaAgil", [](const R& f) { return Bandera(f.caja->ParaVentaAgil); }},
           {"EditableTipoPago", [](const R& f) { return Bandera(f.caja->EditableTipoPago); }},
           {"AsociarModalidadPago", [](const R& f) { return Bandera(f.caja->AsociarModalidadPago); }}},
          {"IdCaja"},
          {"Usuario"}};
}

// The answer's records are the rows themselves, so the columns read their members directly,
// without a wrapper row as the registers need. FacturacionGlobal alone is given its own
// conversion.
Mapa<clEmpresa> MapaEmpresas() {
  using R = clEmpresa;
  return {"IdsEmpresa",
          {{"IdEmpresa", Campo(&R::IdEmpresa)},
           {"RazonSocial", Campo(&R::RazonSocial)},
           {"RFC", Campo(&R::Rfc)},
           {"Calle", Campo(&R::Calle)},
           {"NoExt", Campo(&R::NoExt)},
           {"Colonia", Campo(&R::Colonia)},
           {"Ciudad", Campo(&R::Ciudad)},
           {"Municipio", Campo(&R::Municipio)},
           {"Telefono", Campo(&R::Telefono1)},
           {"RegimenFiscal", Campo(&R::RegimenFiscal)},
           {"CP", Campo(&R::CP)},
           {"CorreoContacto", Campo(&R::CorreoContacto)},
           {"Estado", Campo(&R::Estado)},
           {"Nombre", Campo(&R::Nombre)},
           {"IdMoneda", Campo(&R::IdMoneda)},
           {"NumeroDecimales", Campo(&R::NumeroDecimales)},
           {"FacturacionGlobal", Campo(&R::FacturacionGlobal, BooleanoNumero)}},
          {"IdEmpresa"}};
}

// A permission stored for the seller's user as the local store holds it.
template <class P>
struct FilaPermiso {
  // Null in the row that PermisosDe uses to look up and delete a user's permissions. Those
  // statements may therefore bind only IdUsuario; a key column read through this pointer would
  // dereference null.
  const P* permiso;
  QString idUsuario;
};

// The key is the user alone, not the user and the permission, so one delete by key clears the
// user's whole set in the table. Both permission types fit this one map because they share these
// field names.
template <class P>
Mapa<FilaPermiso<P>> MapaPermisos(bd::Identificador tabla) {
  using R = FilaPermiso<P>;
  return {tabla,
          {{"IdUsuario", [](const R& f) { return Texto(f.idUsuario); }},
           {"IdPermiso", [](const R& f) { return Entero(f.permiso->IdPermiso); }},
           {"Nombre", [](const R& f) { return Texto(f.permiso->Nombre); }},
           {"Descripcion", [](const R& f) { return Texto(f.permiso->Descripcion); }},
           {"IdPermisoBase", [](const R& f) { return Entero(f.permiso->IdPermisoBase); }},
           {"Referencia", [](const R& f) { return Texto(f.permiso->Referencia); }},
           {"TienePermiso", [](const R& f) { return Entero(f.permiso->TienePermiso); }},
           {"Orden", [](const R& f) { return Entero(f.permiso->Orden); }},
           {"Visible", [](const R& f) { return BooleanoNumero(f.permiso->Visible); }}},
          {"IdUsuario"}};
}

}  // namespace

// Stores the registers of the user's seller, each with its forms of payment and its company. A
// complete run only inserts and lets a failure that persists end it; an incremental run deletes,
// updates or inserts register by register and carries on after one that fails.
void EjecucionCompleta::Cajas() {
  const QList<clCajaComercial> respuesta = Obtener(c_, QStringLiteral("Datos Vendedor"), [this] {
    return Servicio(GetwsComercialSoap).ObtenerCajasPorIdUsuarioVendedor(Credenciales(), Dispositivo());
  });
  // An empty or refused answer stops a complete run, which cannot go on without registers. An
  // incremental run just leaves the stored ones as they are.
  if (respuesta.isEmpty() || !soap::EstadoDe(respuesta.front()).Exito()) {
    if (completa_) Detener(c_);
    return;
  }
  if (completa_) c_.pantalla.LimpiarAlmacenes();
  const Mapa<FilaCaja> mapa = MapaCajas();
  // The statements are built once and executed again for each register with that register's row.
  Escritura<FilaCaja> insercion = mapa.Insercion(c_.conexion);
  Escritura<FilaCaja> actualizacion = mapa.Actualizacion(c_.conexion);
  // Registers are found by their name; the name is bound, so that one named
  // like a column matches only itself.
  Escritura<FilaCaja> busqueda(
      c_.conexion, "SELECT IdInfoVendedor FROM idsInformacionVendedor WHERE Caja = :PCaja",
      {{"Caja", [](const FilaCaja& f) { return Texto(SinApostrofos(f.caja->NombreCaja).trimmed()); }}});
  Escritura<FilaCaja> borrado = mapa.Borrado(c_.conexion);

  for (const clCajaComercial& caja : soap::FilasTrasEstado(respuesta)) {
    // Registers of another system type are not kept here: a complete run skips them and an
    // incremental run deletes them.
    const bool deEsteSistema = caja.TipoSistema == u"Desconectado";
    // The starting series and folios come from the answer. They stand for a new register; one
    // already stored gets them compared with the local ones further down.
    FilaCaja fila{&caja, SiguientesFolios(SeriesDe(caja), FoliosDe(caja), caja.IdCaja)};
    if (completa_) {
      if (!deEsteSistema) continue;
      // Permisos later finds the user's registers through this link.
      VincularVendedor(caja.IdVendedor);
      c_.pantalla.AgregarAlmacen(caja.Almacen);
      // A failed insert is logged, shown and tried once more with the same row. A second failure
      // is not caught here and leaves the method.
      try {
        insercion.Ejecutar(fila);
      } catch (const std::exception& e) {
        const QString texto = insercion.Texto();
        EscribirLogExcepciones(QStringLiteral("Error insertar información vendedor: ") + texto);
        c_.pantalla.Mensaje(QStringLiteral("Excepción: ") + QString::fromUtf8(e.what()) +
                            QStringLiteral(" - ") + texto);
        insercion.Ejecutar(fila);
      }
      ActualizarFormasPagoPorCaja(c_, caja.IdCaja);
      try {
        Empresa(caja.IdEmpresa);
      } catch (const DescargaDetenida&) {
        // Caught ahead of the general handler so that a stopped download passes up as it is,
        // without being logged and shown as an insert error.
        throw;
      } catch (const std::exception& e) {
        // The register is stored already: running its insert again would
        // store it twice, so the failure ends the run.
        EscribirLogExcepciones(QStringLiteral("Error insertar información vendedor: ") + insercion.Texto());
        c_.pantalla.Mensaje(QStringLiteral("Excepción: ") + QString::fromUtf8(e.what()) +
                            QStringLiteral(" - ") + insercion.Texto());
        throw;
      }
    } else {
      if (!deEsteSistema) {
        // The register may have been stored by an earlier run, before its system type changed;
        // deleting one that is not there changes nothing.
        borrado.Ejecutar(fila);
        continue;
      }
      // The search strips apostrophes and outer spaces from the name before binding it, so " Caja
      // 1 " is looked up as "Caja 1".
      const bool guardada = busqueda.Encuentra(fila);
      if (guardada) {
        // The terminal may have issued folios since the last download, so a stored register's
        // series are compared with the answer's rather than simply overwritten.
        fila.series =
            CompararSeriesFolios(c_.conexion, SeriesDe(caja), FoliosDe(caja), caja.IdCaja, caja.IdEmpresa);
        // An IdCaja of 0 means the comparison gave no series to use; they are then taken from the
        // answer, as for a new register.
        if (fila.series.IdCaja == 0)
          fila.series = SiguientesFolios(SeriesDe(caja), FoliosDe(caja), caja.IdCaja);
      }
      // A reference, so the handler below logs the text of the statement that was really used.
      Escritura<FilaCaja>& escritura = guardada ? actualizacion : insercion;
      try {
        escritura.Ejecutar(fila);
        ActualizarFormasPagoPorCaja(c_, caja.IdCaja);
        Empresa(caja.IdEmpresa);
      } catch (const DescargaDetenida&) {
        // A stop must end the run even here, where other failures are only logged and the loop
        // goes on to the next register.
        throw;
      } catch (const std::exception&) {
        EscribirLogExcepciones(QStringLiteral("Error insertar información de vendedor: ") +
                               escritura.Texto());
      }
    }
    c_.ErrorDescargaCatalogo = false;
  }
}

// Links the seller to a configuration row unless some row already names that seller. The row is
// found by its id when the run was given one, and otherwise by the local user name.
void EjecucionCompleta::VincularVendedor(int idVendedor) {
  bd::Sentencia vinculada =
      c_.conexion.Preparar("SELECT 1 FROM IdsConfiguracion WHERE IdVendedorAsociado = :PId");
  vinculada.Enlazar("PId", idVendedor);
  if (vinculada.Siguiente()) return;
  // The seller belongs to the user whose registers these are: the row a
  // first login has just inserted, or the run's own user's row.
  if (const std::optional<std::int64_t> id = c_.parametros.idUsuarioTerminal) {
    bd::Sentencia vincular =
        c_.conexion.Preparar("UPDATE IdsConfiguracion SET IdVendedorAsociado = :PIdVendedor WHERE ID = :PId");
    vincular.Enlazar("PIdVendedor", idVendedor).Enlazar("PId", *id).Ejecutar();
    return;
  }
  bd::Sentencia vincular = c_.conexion.Preparar(
      "UPDATE IdsConfiguracion SET IdVendedorAsociado = :PIdVendedor WHERE Usuario = :PUsuario");
  vincular.Enlazar("PIdVendedor", idVendedor).Enlazar("PUsuario", c_.UsuarioLocal()).Ejecutar();
}

// Downloads one company and stores it; Cajas calls it once per register. A failed answer stops the
// download in either mode, and the code after the check relies on Detener not returning.
void EjecucionCompleta::Empresa(int idEmpresa) {
  const QList<clEmpresa> respuesta = Obtener(c_, QStringLiteral("Empresas"), [&] {
    return Servicio(GetwsEmpresasSoap).ObtenerEmpresa(Credenciales(), Dispositivo(), idEmpresa);
  });
  if (respuesta.isEmpty() || !soap::EstadoDe(respuesta.front()).Exito()) {
    // The server's own message can be shown only when a status row arrived; an empty answer has
    // none to read.
    if (!respuesta.isEmpty()) c_.pantalla.Mensaje(respuesta.front().MensajeRespuesta);
    Detener(c_);
  }
  const auto filas = soap::FilasTrasEstado(respuesta);
  const int total = int(filas.size());
  const QString entidad = QStringLiteral("Empresas");
  c_.pantalla.Inicio(QStringLiteral("Sincronizando Empresas"), entidad, total);
  const Mapa<clEmpresa> mapa = MapaEmpresas();
  Escritura<clEmpresa> busqueda = mapa.Busqueda(c_.conexion);
  Escritura<clEmpresa> insercion = mapa.Insercion(c_.conexion);
  Escritura<clEmpresa> actualizacion = mapa.Actualizacion(c_.conexion);
  for (int i = 0; i < total; ++i) {
    // Several registers may share a company, so it may already be stored by an earlier call. If
    // registers 3 and 4 both belong to company 1, the first call inserts it and the second finds
    // it: a complete run then leaves the row alone, an incremental one updates it.
    if (!busqueda.Encuentra(filas[i]))
      GuardarFila(c_, insercion, filas[i], QStringLiteral("Error insertar empresa: "),
                  FilaFallida::SeReintenta);
    else if (!completa_)
      actualizacion.Ejecutar(filas[i]);
    c_.pantalla.Cuenta(i + 1, entidad, total);
  }
  c_.ErrorDescargaCatalogo = false;
}

namespace {

// A list answer whose status comes first, stored in batches while it
// arrives: `guardar` takes each row with its position in the answer and
// the rows received so far. False when the call failed, the answer was
// empty or its status failed (`estado` then holds it, when there was one).
template <class R, class Llamar, class Guardar>
bool GuardarPorLotes(ContextoDescarga& c, const QString& nombre, Llamada llamada, Llamar llamar,
                     const std::function<void(int filas)>& alAceptar, std::optional<R>& estado,
                     Guardar guardar) {
  // `primero` turns false with the first batch, so if it is still true at the end, no batch came
  // at all.
  bool primero = true, fallida = false;
  int posicion = 0, recibidas = 0;
  const bool llego = ObtenerPorLotes<R>(
      c, nombre, llamar,
      [&](QList<R>& lote) {
        qsizetype desde = 0;
        // Only the first batch opens with the status row. Reading front() needs at least one row
        // in that batch.
        if (std::exchange(primero, false)) {
          fallida = !soap::EstadoDe(lote.front()).Exito();
          // Copied out so that the caller can still read the status message once the batches are
          // gone.
          if (fallida) estado = lote.front();
          if (fallida) return;
          desde = 1;
          // Runs before any row is stored, which is why callers build their statements in it. It
          // receives the rows of the first batch only, not those of the whole answer; an accepted
          // answer without rows still calls it, with 0.
          alAceptar(int(lote.size()) - 1);
        }
        // After a failed status, later batches are received but nothing in them is stored.
        if (fallida) return;
        // The status row is left out of the count. With batches of 501 and 500 rows, `recibidas`
        // is 500 and then 1000, while the positions run from 1 to 1000 without restarting.
        recibidas += int(lote.size() - desde);
        for (qsizetype i = desde; i < lote.size(); ++i) guardar(lote[i], ++posicion, recibidas);
      },
      llamada);
  // An accepted answer that holds only its status counts as a success; an answer with no batch
  // does not.
  return llego && !primero && !fallida;
}

}  // namespace

// Stores a company's products as the batches arrive. A complete run inserts the active ones. An
// incremental run asks for what changed since `desde_`, deletes each product received and inserts
// it again if it is still active.
void EjecucionCompleta::Productos(int idEmpresa) {
  using R = clProductoComercial;
  const QString entidad = QStringLiteral("Productos");
  const QString titulo = QStringLiteral("Sincronizando Productos");
  c_.pantalla.Titulo(titulo);
  const QLocale locale;
  const Mapa<FilaProducto> mapa = MapaProductos(locale);
  // Left empty until the status is accepted. `borrado` and `borradoImpuestos` are filled only in
  // an incremental run, so testing them below also tells the two modes apart.
  std::optional<Escritura<FilaProducto>> insercion, borrado, borradoImpuestos;
  std::optional<R> estado;
  const bool guardado = GuardarPorLotes<R>(
      c_, entidad, Llamada::Protegida,
      [&](const soap::RecibirLote<R>& recibir) {
        const wsComercialSoap comercial = Servicio(GetwsComercialSoap);
        if (completa_)
          comercial.ObtenerProductosPorVendedorPorEmpresa(Credenciales(), QString(), Dispositivo(), idEmpresa,
                                                          recibir);
        else
          comercial.ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa(
              Credenciales(), QString(), Dispositivo(), desde_, idEmpresa, recibir);
      },
      [&](int total) {
        c_.pantalla.Inicio(completa_ ? QString() : titulo, entidad, total);
        insercion.emplace(mapa.Insercion(c_.conexion));
        if (!completa_) {
          borrado.emplace(mapa.Borrado(c_.conexion));
          // The map's second column supplies the value of the product id, so the order of the
          // columns in MapaProductos matters here: another column in that position would delete
          // the taxes of the wrong product.
          borradoImpuestos.emplace(c_.conexion,
                                   "DELETE FROM idsProductosImpuestos WHERE IDProducto = :PCIDProducto",
                                   Columnas<FilaProducto>{mapa.columnas[1]});
        }
      },
      estado,
      [&](const R& producto, int posicion, int total) {
        const FilaProducto fila{&producto, posicion};
        // The old row goes first, whatever the product's state, so an active product is replaced
        // and an inactive one stays deleted. The taxes of an inactive product then go too.
        if (borrado) borrado->Ejecutar(fila);
        if (Activo(locale, producto))
          GuardarFila(c_, *insercion, fila, QStringLiteral("Error al insertar IdsArticulos: "),
                      FilaFallida::SeReintenta);
        else if (borradoImpuestos)
          borradoImpuestos->Ejecutar(fila);
        // Inactive products are counted as well, so the count follows the rows received and not
        // the rows stored.
        c_.pantalla.Cuenta(posicion, entidad, total);
      });
  if (!guardado) {
    // `estado` is filled only when the server answered with a failed status; after a failed call
    // or an empty answer there is no message to show.
    if (completa_ && estado) c_.pantalla.Mensaje(soap::EstadoDe(*estado).Mensaje);
    Detener(c_);
  }
}

// Stores the taxes of a company's products. A complete run inserts each row; an incremental run
// checks it for duplicates, deletes the stored one and inserts it again unless it was withdrawn.
void EjecucionCompleta::Impuestos(int idEmpresa) {
  using R = clProductoImpuestoComercial;
  const QString entidad = QStringLiteral("Productos Impuestos");
  const Mapa<R> mapa = MapaImpuestos();
  std::optional<Escritura<R>> insercion, borrado;
  const QString fallo = QStringLiteral("Error al insertar idsProductosImpuestos: ");
  std::optional<ImpuestosDuplicados> duplicados;
  // Counts only the taxes an incremental run goes on to store. Of 5 rows with 2 withdrawn, the
  // count ends at 3 of 5.
  int contados = 0;
  std::optional<R> estado;
  const bool guardado = GuardarPorLotes<R>(
      c_, entidad, Llamada::Protegida,
      [&](const soap::RecibirLote<R>& recibir) {
        const wsComercialSoap comercial = Servicio(GetwsComercialSoap);
        if (completa_)
          comercial.ObtenerProductosImpuestosPorEmpresa(Credenciales(), Dispositivo(), idEmpresa, recibir);
        else
          comercial.ObtenerProductosImpuestosPorEmpresaPorFechaHoraModificacion(Credenciales(), Dispositivo(),
                                                                                idEmpresa, desde_, recibir);
      },
      [&](int total) {
        c_.pantalla.Inicio(QStringLiteral("Sincronizando ") + entidad, entidad, total);
        insercion.emplace(mapa.Insercion(c_.conexion));
        if (!completa_) {
          borrado.emplace(mapa.Borrado(c_.conexion));
          duplicados.emplace(c_.conexion);
        }
      },
      estado,
      [&](const R& fila, int posicion, int total) {
        if (completa_) {
          GuardarFila(c_, *insercion, fila, fallo, FilaFallida::SeReintenta);
          c_.pantalla.Cuenta(posicion, entidad, total);
          c_.ErrorDescargaCatalogo = false;
          return;
        }
        // Runs before the delete, while the tax that this row replaces is still in the table.
        duplicados->Validar(SinApostrofos(fila.Tipo), SinApostrofos(fila.Impuesto),
                            SinApostrofos(fila.TipoFactor), fila.IdProducto, fila.TasaOCuota.ToDouble());
        borrado->Ejecutar(fila);
        // A withdrawn tax only goes; it is not counted.
        if (fila.Baja) return;
        GuardarFila(c_, *insercion, fila, fallo, FilaFallida::SeReintenta);
        c_.pantalla.Cuenta(++contados, entidad, total);
        c_.ErrorDescargaCatalogo = false;
      });
  if (!guardado) {
    if (completa_ && estado) c_.pantalla.Mensaje(estado->MensajeRespuesta);
    Detener(c_);
  }
}

// Works as Productos does, but the status of the customer decides who is stored, and a row that
// fails is left out instead of being tried again.
void EjecucionCompleta::Clientes(int idEmpresa) {
  using R = clCliente;
  const QString entidad = QStringLiteral("Clientes");
  const Mapa<R> mapa = MapaClientes();
  std::optional<Escritura<R>> insercion, borrado;
  const QString fallo = completa_ ? QStringLiteral("Error al insertar idsclientes: ")
                                  : QStringLiteral("Error al insertar IdsClientes: ");
  std::optional<R> estado;
  const bool guardado = GuardarPorLotes<R>(
      c_, entidad, Llamada::Directa,
      [&](const soap::RecibirLote<R>& recibir) {
        const wsClientesSoap clientes = Servicio(GetwsClientesSoap);
        if (completa_)
          clientes.ObtenerClientesPorEmpresa(Credenciales(), Dispositivo(), QString(), idEmpresa, recibir);
        else
          clientes.ObtenerClientesPorFechaHoraModificacionPorEmpresa(Credenciales(), Dispositivo(), QString(),
                                                                     desde_, idEmpresa, recibir);
      },
      [&](int total) {
        c_.pantalla.Inicio(QStringLiteral("Sincronizando ") + entidad, entidad, total);
        insercion.emplace(mapa.Insercion(c_.conexion));
        if (!completa_) borrado.emplace(mapa.Borrado(c_.conexion));
      },
      estado,
      [&](const R& fila, int posicion, int total) {
        // Deleted before the status is looked at, so a customer whose new status is neither 1 nor
        // 2 disappears from the terminal.
        if (borrado) borrado->Ejecutar(fila);
        // Only customers that may buy reach the terminal.
        if (fila.IdEstatusCliente == 1 || fila.IdEstatusCliente == 2)
          GuardarFila(c_, *insercion, fila, fallo, FilaFallida::SeOmite);
        c_.pantalla.Cuenta(posicion, entidad, total);
      });
  if (!guardado) Detener(c_);
}

// Goes from the local user to the linked seller, from the seller to its registers and from these
// to the user ids whose permissions are downloaded. It needs the link and the registers that Cajas
// stores, so it must run after it; with no configuration row for the user it does nothing.
void EjecucionCompleta::Permisos() {
  bd::Sentencia vendedor =
      c_.conexion.Preparar("SELECT IdVendedorAsociado FROM IdsConfiguracion WHERE Usuario = :PUsuario");
  vendedor.Enlazar("PUsuario", c_.UsuarioLocal());
  if (!vendedor.Siguiente()) return;
  bd::Sentencia cajas = c_.conexion.Preparar(
      "SELECT IdUsuarioVendedor FROM IdsInformacionVendedor WHERE IdInfoVendedor = :PId");
  // IdInfoVendedor holds the seller's id, as MapaCajas stores it, so this finds the seller's
  // registers.
  cajas.Enlazar("PId", vendedor.Entero("IdVendedorAsociado"));
  // The ids are all read before the loop below starts writing through the same connection.
  QStringList usuarios;
  while (cajas.Siguiente()) usuarios << cajas.Texto("IdUsuarioVendedor");
  // Once per register of the seller; the last download stands.
  for (const QString& idUsuario : usuarios) {
    // The type and the flag must agree: the type chooses the service call, the flag chooses the
    // table and the messages.
    PermisosDe<clPermiso>(idUsuario, true);
    PermisosDe<clPermisoOperacion>(idUsuario, false);
  }
}

// Replaces one user's permissions of one kind with those in the answer, and stops the download
// when there are none.
template <class P>
void EjecucionCompleta::PermisosDe(const QString& idUsuario, bool acceso) {
  const bd::Identificador tabla =
      acceso ? bd::Identificador("IdsPermisosAcceso") : bd::Identificador("IdsPermisosOperacion");
  const Mapa<FilaPermiso<P>> mapa = MapaPermisos<P>(tabla);
  const FilaPermiso<P> usuario{nullptr, idUsuario};
  const bool tenia = mapa.Busqueda(c_.conexion).Encuentra(usuario);
  // The whole set is cleared because the rows are inserted, not merged: a permission missing from
  // the new answer must not remain.
  if (tenia) mapa.Borrado(c_.conexion).Ejecutar(usuario);

  const wsUsuariosSoap usuarios = Servicio(GetwsUsuariosSoap);
  QList<P> respuesta;
  // Decided at compile time because the two calls return lists of different types; with a plain
  // `if`, the branch not taken would not compile.
  if constexpr (std::is_same_v<P, clPermiso>)
    respuesta = usuarios.ObtenerPermisosDeAccesoApp(Credenciales());
  else
    respuesta = usuarios.ObtenerPermisosOperacionApp(Credenciales());
  // A user without a single permission cannot work on the terminal.
  if (respuesta.size() < 2 || !soap::EstadoDe(respuesta.front()).Exito()) {
    // Separates a refusal from an accepted answer that holds nothing but its status. An answer
    // with no rows at all also counts as not refused.
    const bool fallo = !respuesta.isEmpty() && !soap::EstadoDe(respuesta.front()).Exito();
    c_.pantalla.Mensaje(MensajeSinPermisos(
        acceso, fallo, respuesta.isEmpty() ? QString() : respuesta.front().MensajeRespuesta));
    Detener(c_);
  }

  // `tenia` changes only the wording of these texts; the rows are stored the same way in both
  // cases.
  const QString entidad = acceso ? QStringLiteral("Permisos") : QStringLiteral("Permisos Operacion");
  const QString titulo = acceso  ? QStringLiteral("Sincronizando Permisos")
                         : tenia ? QStringLiteral("Sincronizando Permisos Operacion")
                                 : QStringLiteral("Sincronizando Permisos Operación");
  const QString fallo = !acceso ? QStringLiteral("Error insertar IdsPermisosOperacion: ")
                        : tenia ? QStringLiteral("Error al insertar idspermisosacceso: ")
                                : QStringLiteral("Error al insertar IdsPermisosAcceso: ");
  // Includes the status row, since the loop starts at 0: with 12 permissions the count runs to 13
  // of 13. A row whose IdPermiso is 0 is counted but not stored.
  const int total = int(respuesta.size());
  c_.pantalla.Inicio(titulo, entidad, total);
  Escritura<FilaPermiso<P>> insercion = mapa.Insercion(c_.conexion);
  for (int i = 0; i < total; ++i) {
    if (respuesta[i].IdPermiso != 0)
      GuardarFila(c_, insercion, FilaPermiso<P>{&respuesta[i], idUsuario}, fallo, FilaFallida::SeOmite);
    c_.pantalla.Cuenta(i + 1, entidad, total);
  }
  c_.ErrorDescargaCatalogo = false;
}

}  // namespace zarvo::sync
