/*
 * Runs the catalogue download against a fake back office and checks what ends up in the local
 * store, on the screens and in the synchronisation lock. Two entries are exercised: the first
 * login, through `PrimerInicio`, and a direct call to `ActualizaBaseCompleta`, whose last argument
 * chooses between a full and an incremental run. Expected counts are computed from the same
 * fixture rows the back office serves, put through the filter the download should apply. Tests
 * that edit fixture rows do so first, then call `ReiniciarBackoffice`, then download. The failure
 * tests also depend on which connection reads the store, since an open transaction is visible only
 * through its own.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <functional>
#include <optional>

#include "TiendaPrueba.h"
#include "core/formats/Fechas.h"
#include "core/modules/LNConfiguracion.h"
#include "core/store/EsquemaBD.h"
#include "sync/BloqueoSincronizacion.h"
#include "sync/DescargaCompleta.h"

using namespace zarvo;
using zarvo::pruebas::BackofficeFalso;
using zarvo::pruebas::TiendaPrueba;
using Fila = QHash<QString, QString>;

namespace {

// The first login through the login itself, its complete download run by
// the login's hook so that the test sees the download's own result.
// `alDescargar` is given the login's connection before the download starts.
sync::ResultadoDescarga PrimerInicio(TiendaPrueba& t,
                                     const std::function<void(bd::Conexion&)>& alDescargar = {}) {
  // Stays empty when the login ends before it calls the hook, which keeps "no download ran" apart
  // from "the download ran and failed".
  std::optional<sync::ResultadoDescarga> descarga;
  const ResultadoInicioSesion inicio =
      t.IniciarSesion([&](bd::Conexion& conexion, const sync::ParametrosDescarga& parametros,
                          sync::PantallaSincronizacion& pantalla, bool completa) {
        if (alDescargar) alDescargar(conexion);
        // The same result is kept for the test and returned to the login, so the login carries on
        // exactly as it would with that outcome.
        descarga = sync::ActualizaBaseCompletaSinAviso(conexion, parametros, pantalla, completa);
        return *descarga;
      });
  // This has to be an EXPECT: the ASSERT macros return without a value, which does not compile in
  // a function that returns a result. The explicit return after it takes over, and the login's
  // messages say why no download started.
  EXPECT_TRUE(descarga.has_value()) << "no download: " << t.pantallaLogin.mensajes.join(u'|').toStdString();
  if (!descarga) return {};
  // Holds for failing downloads too: a login must not succeed over a failed first download, nor
  // fail after a good one.
  EXPECT_EQ(inicio.Exitoso, descarga->Exito);
  return *descarga;
}

// The fixture rows of a file that pass `filtro`.
int FilasFixture(TiendaPrueba& t, const char* archivo, const std::function<bool(const Fila&)>& filtro = {}) {
  // The bool adds 1 or 0. An empty `filtro` is tested first because calling an empty
  // `std::function` throws, so without a filter each row counts.
  int n = 0;
  for (const Fila& f : t.backoffice->FilasFixture(QString::fromLatin1(archivo))) n += !filtro || filtro(f);
  return n;
}

// Adds up the row counts of the tables listed by `TablasEsquema`, so a table added to the schema
// is covered without touching the tests. The caller picks the connection: one inside a transaction
// also counts its own uncommitted rows, another one does not. The name is concatenated because SQL
// cannot bind a table name as a parameter.
int FilasEnTodasLasTablas(bd::Conexion& conexion) {
  int n = 0;
  for (const TablaEsquema& tabla : TablasEsquema()) {
    bd::Sentencia contar = conexion.Preparar(QByteArray("SELECT COUNT(*) AS n FROM ") + tabla.Nombre);
    // The step's result needs no check for an empty answer, as COUNT(*) yields one row even for an
    // empty table.
    contar.Siguiente();
    n += contar.Entero("n");
  }
  return n;
}

// The message boxes of a login: the download's own go to the
// synchronisation screen, what the login shows after it to the login's.
QStringList Mensajes(const TiendaPrueba& t) { return t.pantalla.mensajes + t.pantallaLogin.mensajes; }

bool EsDeCajero(const Fila& f) { return f.value(QStringLiteral("@usuario")) == u"cajero1"; }

}  // namespace

TEST(DescargaCompleta, FirstLoginFillsEveryTableWithTheShopsRows) {
  TiendaPrueba t;
  // Quotes where the statements of old broke or stored otherwise.
  t.CambiarFilas(QStringLiteral("almacenes"), QStringLiteral("IdAlmacen"), QStringLiteral("2"),
                 {{QStringLiteral("NombreAlmacen"), QStringLiteral("Bodega D'Amico")},
                  {QStringLiteral("Calle"), QStringLiteral("Calle O'Higgins")}});
  // One text carries both kinds of quote, so a single stored value shows that the double ones go
  // and the apostrophe stays.
  t.CambiarFilas(QStringLiteral("configuracion_tickets"), QStringLiteral("TipoConfiguracionTicket"),
                 QStringLiteral("1"),
                 {{QStringLiteral("MensajePie"),
                   QStringLiteral("Gracias por su compra, \"vuelva pronto\". Atendido en D'Angelo")}});
  // Gives ticket type 2 a false flag beside a true one; the value check below expects them side by
  // side as "0-1", that is 0 and then -1.
  t.CambiarFilas(QStringLiteral("configuracion_tickets"), QStringLiteral("TipoConfiguracionTicket"),
                 QStringLiteral("2"), {{QStringLiteral("UnidadProducto"), QStringLiteral("false")}});
  t.ReiniciarBackoffice();
  // The margin of one second keeps the lower bound valid if the stored text holds whole seconds: a
  // run started at 10:00:00.700 and stored as 10:00:00 still lies after 09:59:59.700.
  const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
  const sync::ResultadoDescarga r = PrimerInicio(t);
  ASSERT_TRUE(r.Exito) << r.Mensaje.toStdString() << Mensajes(t).join(u'|').toStdString();
  EXPECT_FALSE(r.ErrorDescargaCatalogo);
  EXPECT_TRUE(Mensajes(t).isEmpty()) << Mensajes(t).join(u'|').toStdString();

  // The registers of this kind of terminal, and their forms of payment.
  QStringList cajas;
  // A set, because registers can share a company, which must then be expected once and not once
  // per register.
  QSet<QString> empresas;  // the companies of those registers
  for (const Fila& f : t.backoffice->FilasFixture(QStringLiteral("cajas")))
    if (EsDeCajero(f) && f.value(QStringLiteral("TipoSistema")) == u"Desconectado") {
      cajas << f.value(QStringLiteral("IdCaja"));
      empresas << f.value(QStringLiteral("IdEmpresa"));
    }
  // Guards the counts that depend on these lists. With no register selected, their expected values
  // would be 0 and an empty download would pass them.
  ASSERT_EQ(cajas.size(), 2);

  // Builds a filter that compares one field with one text. The inner lambda copies the two
  // pointers, not the characters, so pass string literals or other text that outlives the filter.
  const auto campo = [](const char* c, const char* v) {
    return [c, v](const Fila& f) { return f.value(QString::fromLatin1(c)) == QString::fromLatin1(v); };
  };
  // Pairs each local table with the number of rows it should hold. An entry without a filter
  // expects the whole fixture file to be stored; a filter states which rows the download leaves
  // out, such as withdrawn return reasons or another user's permissions.
  const struct {
    const char* tabla;
    int esperadas;
  } casos[] = {
      {"Configuraciones", FilasFixture(t, "configuraciones")},
      {"IdsAlmacenes", FilasFixture(t, "almacenes")},
      {"IdsEstatusDevolucion", FilasFixture(t, "estatus_devoluciones")},
      {"IdsRazonDevoluciones", FilasFixture(t, "razones_devoluciones", campo("Baja", "false"))},
      {"idsPaises", FilasFixture(t, "paises")},
      {"idsEstatusClientes", FilasFixture(t, "estatus_clientes")},
      {"idsCategoriaPrecios", FilasFixture(t, "categorias_precios")},
      {"idsCategoriaClientes", FilasFixture(t, "categorias_clientes")},
      {"idsInformacionVendedor", int(cajas.size())},
      {"IdsEmpresa",
       FilasFixture(t, "empresas",
                    [&](const Fila& f) { return empresas.contains(f.value(QStringLiteral("IdEmpresa"))); })},
      {"idsFormasPagoPorCaja",
       FilasFixture(t, "formas_pago_caja",
                    [&](const Fila& f) { return cajas.contains(f.value(QStringLiteral("IdCaja"))); })},
      {"IdsUsuariosGerente", FilasFixture(t, "gerentes")},
      {"IdsVendedores", FilasFixture(t, "vendedores")},
      {"IdsConfiguracionTicket", FilasFixture(t, "configuracion_tickets")},
      {"IdsCategoriasProductos", FilasFixture(t, "categorias_productos")},
      {"IdsCategoriasHorarios", FilasFixture(t, "categorias_horarios")},
      {"IdsConceptosSkims", FilasFixture(t, "conceptos_skims")},
      {"IdsMonedas", FilasFixture(t, "monedas")},
      {"IdsTiposCambio", FilasFixture(t, "tipos_cambio")},
      {"IdsArticulos", FilasFixture(t, "productos",
                                    [](const Fila& f) {
                                      // Upper case on both sides, so a status written "Activo" in
                                      // the fixture counts as active as well.
                                      return f.value(QStringLiteral("EstatusProducto")).toUpper() ==
                                             u"ACTIVO";
                                    })},
      {"idsProductosImpuestos", FilasFixture(t, "productos_impuestos")},
      {"IdsProductosCapas", FilasFixture(t, "capas")},
      {"IdsExistenciaCapas", FilasFixture(t, "existencias_capas")},
      {"IdsProductosCaracteristicas", FilasFixture(t, "caracteristicas")},
      {"IdsExistenciaCaracteristicas", FilasFixture(t, "existencias_caracteristicas")},
      {"IdsPaquetes", FilasFixture(t, "paquetes")},
      {"IdsDetallePaquete", FilasFixture(t, "detalle_paquete")},
      {"IdsPromociones", FilasFixture(t, "promociones")},
      {"IdsPromocionesAplica", FilasFixture(t, "promociones_aplica")},
      {"IdsUnidadesMedida", FilasFixture(t, "unidades_medida")},
      {"IdsConversionesUnidadesMedida", FilasFixture(t, "conversiones_unidades")},
      {"IdsEmpresasExtras", FilasFixture(t, "empresas_extra")},
      {"IdsClientes", FilasFixture(t, "clientes",
                                   [](const Fila& f) {
                                     // Customers of any other status are not expected in the
                                     // store. The incremental test uses this rule when it moves a
                                     // customer to status 3 and expects the row to go.
                                     const QString e = f.value(QStringLiteral("IdEstatusCliente"));
                                     return e == u"1" || e == u"2";
                                   })},
      {"idsZonas", FilasFixture(t, "zonas")},
      {"idsEstatusPedido", FilasFixture(t, "estatus_pedidos")},
      {"idsMetodosPago", FilasFixture(t, "metodos_pago")},
      {"IdsFormasPago", FilasFixture(t, "formas_pago")},
      {"IdsPermisosAcceso", FilasFixture(t, "permisos", EsDeCajero)},
      {"IdsPermisosOperacion", FilasFixture(t, "permisos_operacion", EsDeCajero)},
  };
  for (const auto& c : casos) EXPECT_EQ(t.Contar(QString::fromLatin1(c.tabla)), c.esperadas) << c.tabla;
  // A floor under the equality above, which would also hold if the fixture and the table were both
  // nearly empty.
  EXPECT_GE(t.Contar(QStringLiteral("IdsArticulos")), 280);

  // A sample of values per table, as they are stored.
  const struct {
    // Each query yields one text in the column `v`. Joining with || also catches missing values,
    // since a NULL part makes the whole result NULL. Flags appear in their stored form, which
    // differs by column: "-100" is `UsaSerieFolio` -1 followed by two zeros, `UsaBascula` is
    // expected as 1, and a configuration value is the word "True".
    const char* consulta;
    const char* esperado;
  } valores[] = {
      // Names lose their apostrophes; other texts keep them.
      {"SELECT Nombre || '|' || Calle AS v FROM IdsAlmacenes WHERE IdAlmacen = 2",
       "Bodega DAmico|Calle O'Higgins"},
      {"SELECT Valor AS v FROM Configuraciones WHERE IdConfiguracion = 2 AND IdEmpresa = 1", "True"},
      {"SELECT PorcentajeDescuento AS v FROM idsCategoriaPrecios WHERE IdCategoriaPrecios = 2", "5.5"},
      // The folio stored is the next one to use.
      {"SELECT SerieVenta || FolioVenta || '|' || FolioVentaCredito || '|' || UsaSerieFolio || PermisoCorte "
       "|| "
       "ParaVentaAgil || '|' || Usuario AS v FROM idsInformacionVendedor WHERE IdCaja = '1'",
       "A102|6|-100|cajero1"},
      {"SELECT IdVendedorAsociado AS v FROM IdsConfiguracion WHERE Usuario = 'cajero1'", "1"},
      {"SELECT RFC || '|' || NumeroDecimales || '|' || FacturacionGlobal AS v FROM IdsEmpresa",
       "ALE010101AB1|2|0"},
      // Double quotes leave the footer; an apostrophe stays.
      {"SELECT MensajePie AS v FROM IdsConfiguracionTicket WHERE TipoConfiguracionTicket = 1",
       "Gracias por su compra, vuelva pronto. Atendido en D'Angelo"},
      {"SELECT UnidadProducto || PrecioUnitario || '|' || NumeroDecimalesUnidades || '|' || IdTicketServidor "
       "AS v "
       "FROM IdsConfiguracionTicket WHERE TipoConfiguracionTicket = 2",
       "0-1|3|2"},
      {"SELECT Codigo || '|' || Precio1 || '|' || IDUNIDAD || '|' || DesglosarImpuestos || UsaUnidades AS v "
       "FROM IdsArticulos WHERE ID = 102",
       "AZ-GRANEL|32.9|2|-1-1"},
      {"SELECT Codigo || '|' || Descripcion AS v FROM IdsArticulos WHERE ID = 1001",
       "GEN00001|Producto generado 1"},
      {"SELECT COUNT(*) AS v FROM IdsArticulos WHERE ID = 1020", "0"},
      {"SELECT Impuesto || '|' || TasaOCuota AS v FROM idsProductosImpuestos WHERE IDProductoImpuesto = 2",
       "IEPS|0.08"},
      {"SELECT RazonSocial AS v FROM IdsClientes WHERE ID = 3", "Cocina \"El Buen Sazón\" & Hijos"},
      {"SELECT Descripcion || '|' || ContabilizaDocumento AS v FROM IdsFormasPago WHERE ID = 2",
       "TARJETA DE CRÉDITO|-1"},
      {"SELECT ParaCobro || ParaCambio AS v FROM IdsMonedas WHERE Clave = 'USD'", "-10"},
      {"SELECT Valor AS v FROM IdsTiposCambio WHERE IdTipoCambioWeb = 7", "17.5"},
      {"SELECT UsaBascula || '|' || FactorConversion AS v FROM IdsUnidadesMedida WHERE IdUnidadMedida = 4",
       "1|0.001"},
      // A combination with one characteristic keeps its empty slots.
      {"SELECT ClaveCaracteristica1 || '|' || IdCaracteristica2 || '|' || ClaveCaracteristica2 AS v "
       "FROM IdsProductosCaracteristicas WHERE IdProductoCaracteristicaServidor = 1",
       "VAI|0|"},
      {"SELECT Existencia AS v FROM IdsExistenciaCaracteristicas WHERE IdProductoCaracteristica = 2", "7.25"},
      {"SELECT Clave AS v FROM IdsUsuariosGerente", "1IRgCYryU23tLAzkFZ6zQFh1NoUjEwRg2KGznAE4QOs="},
      {"SELECT COUNT(*) AS v FROM IdsDetallePaquete WHERE IdPaqueteServidor = 1", "2"},
      {"SELECT GROUP_CONCAT(DISTINCT IdUsuario) AS v FROM IdsPermisosAcceso", "1"},
      {"SELECT Estatus AS v FROM idsEstatusPedido WHERE IdEstatusPedido = '2'", "PAGADO"},
  };
  // Both texts are decoded as UTF-8 because some expected values have accents, such as "CRÉDITO";
  // Latin-1 would turn each accented letter into two characters.
  for (const auto& v : valores)
    EXPECT_EQ(t.Valor(QString::fromUtf8(v.consulta)), QString::fromUtf8(v.esperado)) << v.consulta;

  // Date-times are stored as their UTC value.
  EXPECT_EQ(t.Valor(QStringLiteral(
                "SELECT FechaHotaCaducidad AS v FROM IdsProductosCapas WHERE IdProductoCapaServidor = 1")),
            DateTimeToTexto(QDateTime(QDate(2027, 11, 2), QTime(0, 0)).toUTC()));
  // The expected text is built from eight o'clock local time today and then converted, so the
  // check does not depend on the machine's zone. At six hours behind UTC, for example, 08:00 has
  // to be stored as 14:00.
  const QString tasa = t.Valor(QStringLiteral("SELECT FechaAplica AS v FROM IdsTiposCambio"));
  EXPECT_EQ(tasa, DateTimeToTexto(QDateTime(QDate::currentDate(), QTime(8, 0)).toUTC()));
  // The run's start is the last-synchronisation date.
  const QDateTime ultima =
      StrToDateTimeSqlLite(t.Valor(QStringLiteral("SELECT ValorFechaSincronizacion AS v FROM IdsControl "
                                                  "WHERE Descripcion = 'UltimaFechaHoraSincronizacion'")));
  EXPECT_GE(ultima, antes);
  EXPECT_LE(ultima, QDateTime::currentDateTime());

  EXPECT_EQ(t.ControlBloqueo(), QStringLiteral("0"));
  // The whole sequence is compared, so an extra or a missing lock notice fails the test. It ends
  // in 0, in agreement with the released lock read just above.
  EXPECT_EQ(t.pantalla.bloqueos, (QList<int>{1, 1, 0}));
  EXPECT_EQ(t.pantalla.almacenes, (QStringList{QStringLiteral("Matriz"), QStringLiteral("Matriz")}));
  // No status filter here, unlike the count for `IdsArticulos`: the screen reports the products
  // received, including those that are then not stored.
  EXPECT_EQ(t.pantalla.ultimaCuenta.value(QStringLiteral("Productos")), FilasFixture(t, "productos"));
}

// Makes one operation fail per case, checks that the store is empty again, and then logs in once
// more on that same store. The second login proves that the failed one left nothing behind that
// blocks or duplicates rows.
TEST(DescargaCompleta, AFailedStepRollsTheFirstLoginBackAndTheNextLoginSucceeds) {
  using Modo = BackofficeFalso::Guion::Modo;
  // The failure modes are spread over the operations, not combined with each of them. An answer
  // with only its status row counts as a failure for the access permissions, as does one that is
  // not XML for the forms of payment.
  const struct {
    const char* operacion;
    Modo modo;
  } casos[] = {
      {"ObtenerAlmacenes", Modo::EstadoDistinto},
      {"ObtenerCajasPorIdUsuarioVendedor", Modo::Falla},
      {"ObtenerEmpresa", Modo::EstadoDistinto},
      {"ObtenerConfiguracionTicketPorTipoPorEmpresa", Modo::EstadoDistinto},
      {"ObtenerProductosPorVendedorPorEmpresa", Modo::EstadoDistinto},
      {"ObtenerProductosImpuestosPorEmpresa", Modo::Error500},
      {"ObtenerClientesPorEmpresa", Modo::Falla},
      {"ObtenerZonas", Modo::EstadoDistinto},
      {"ObtenerEstatusPedidos", Modo::EstadoDistinto},
      {"ObtenerMetodosPago", Modo::EstadoDistinto},
      {"ObtenerFormasPago", Modo::NoXml},
      {"ObtenerPermisosDeAccesoApp", Modo::SoloEstado},
      {"ObtenerPermisosOperacionApp", Modo::EstadoDistinto},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.operacion);
    // A new store for each case, so the zero row count below cannot be disturbed by the successful
    // second login of the case before.
    TiendaPrueba t(30);
    t.backoffice->Programar(QString::fromLatin1(c.operacion), {c.modo});
    const sync::ResultadoDescarga fallida = PrimerInicio(t);
    EXPECT_FALSE(fallida.Exito);
    EXPECT_TRUE(fallida.ErrorDescargaCatalogo);
    // Nothing stays, not even the user and the control row of the login.
    EXPECT_EQ(FilasEnTodasLasTablas(t.conexion), 0);
    EXPECT_EQ(t.ControlBloqueo(), QStringLiteral("0"));

    // Clears the programmed failure only; the store is deliberately not rebuilt.
    t.backoffice->Limpiar();
    const sync::ResultadoDescarga segunda = PrimerInicio(t);
    EXPECT_TRUE(segunda.Exito) << segunda.Mensaje.toStdString();
    // Exactly one user row: a leftover from the failed login would make it two.
    EXPECT_EQ(t.Contar(QStringLiteral("IdsConfiguracion")), 1);
    EXPECT_GT(t.Contar(QStringLiteral("IdsArticulos")), 0);
    EXPECT_EQ(t.ControlBloqueo(), QStringLiteral("0"));
  }
}

TEST(DescargaCompleta, ARowThatFailsTwiceEndsTheRunThroughItsFailureHandler) {
  TiendaPrueba t(10);
  // Two warehouses with one id: the second insert fails, and again.
  t.CambiarFilas(QStringLiteral("almacenes"), QStringLiteral("IdAlmacen"), QStringLiteral("2"),
                 {{QStringLiteral("IdAlmacen"), QStringLiteral("1")}}, true);
  t.ReiniciarBackoffice();
  // Read through the login's connection, which sees its own transaction.
  bd::Conexion* delLogin = nullptr;
  // Receives one row count each time a message box opens on either screen, in order of time.
  // `Mensajes`, by contrast, groups the texts by screen.
  QList<int> filasAlMostrar;
  // Captures by reference, so it sees the pointer that the hook sets later. A box shown before the
  // download starts finds it null and is counted through the test's own connection.
  const auto contar = [&] { filasAlMostrar << FilasEnTodasLasTablas(delLogin ? *delLogin : t.conexion); };
  t.pantalla.alMostrarMensaje = contar;
  t.pantallaLogin.alMostrarMensaje = contar;
  const sync::ResultadoDescarga r = PrimerInicio(t, [&](bd::Conexion& conexion) { delLogin = &conexion; });
  EXPECT_FALSE(r.Exito);
  EXPECT_TRUE(r.Mensaje.contains(QStringLiteral(" Error Sincronización Completa : ")))
      << r.Mensaje.toStdString();
  // The statement's box, then the handler's.
  ASSERT_EQ(Mensajes(t).size(), 2) << Mensajes(t).join(u'|').toStdString();
  EXPECT_EQ(Mensajes(t).last(), r.Mensaje);
  // The failure is shown once nothing is held in the store any more.
  EXPECT_GT(filasAlMostrar.first(), 0);
  // The count is taken through the login's connection, which would still see its uncommitted rows.
  // Zero therefore means the rollback came before the box; the test's own connection could not
  // tell that from a transaction still open.
  EXPECT_EQ(filasAlMostrar.last(), 0);
  EXPECT_EQ(FilasEnTodasLasTablas(t.conexion), 0);
  EXPECT_EQ(t.ControlBloqueo(), QStringLiteral("0"));
}

TEST(DescargaCompleta, IncrementalModeUpdatesWhatChangedAddsWhatIsNewAndKeepsTheRest) {
  TiendaPrueba t;
  ASSERT_TRUE(PrimerInicio(t).Exito);
  const int productos = t.Contar(QStringLiteral("IdsArticulos"));
  const int clientes = t.Contar(QStringLiteral("IdsClientes"));
  const QString capa = t.Valor(
      QStringLiteral("SELECT IdProductoCapa AS v FROM IdsProductosCapas WHERE IdProductoCapaServidor = 1"));
  // Read before the second run replaces it, because the date that run asks with is checked against
  // this one.
  const QString ultimaAntes =
      t.Valor(QStringLiteral("SELECT ValorFechaSincronizacion AS v FROM IdsControl WHERE Descripcion = "
                             "'UltimaFechaHoraSincronizacion'"));

  // Stamps the edited rows of the catalogues that are asked for by modification date. Dropping the
  // fraction of a second does no harm, as the request reaches back 300 seconds before the last
  // synchronisation.
  const QString ahora = QDateTime::currentDateTime().toString(Qt::ISODate);
  const QString fecha = QStringLiteral("@FechaHoraModificacion");
  t.CambiarFilas(QStringLiteral("productos"), QStringLiteral("CIDProducto"), QStringLiteral("1001"),
                 {{QStringLiteral("Descripcion"), QStringLiteral("Producto cambiado")},
                  {QStringLiteral("Precio1"), QStringLiteral("99.90")},
                  {fecha, ahora}});
  // With the final `true` the edited row is added as a copy and the original stays. That is why
  // the article count grows by one while 1002 keeps its description. The lower-case code is
  // expected back as "NUEVO1".
  t.CambiarFilas(QStringLiteral("productos"), QStringLiteral("CIDProducto"), QStringLiteral("1002"),
                 {{QStringLiteral("CIDProducto"), QStringLiteral("9001")},
                  {QStringLiteral("Codigo"), QStringLiteral("nuevo1")},
                  {fecha, ahora}},
                 true);
  // The tax of product 1001 withdrawn, and a customer who may no longer buy.
  t.CambiarFilas(QStringLiteral("productos_impuestos"), QStringLiteral("IdProductoImpuesto"),
                 QStringLiteral("10002"), {{QStringLiteral("Baja"), QStringLiteral("true")}, {fecha, ahora}});
  t.CambiarFilas(QStringLiteral("clientes"), QStringLiteral("IdCliente"), QStringLiteral("1001"),
                 {{QStringLiteral("IdEstatusCliente"), QStringLiteral("3")}, {fecha, ahora}});
  // Catalogues downloaded whole: a renamed warehouse, a register with a
  // higher folio and a new register named like a column.
  t.CambiarFilas(QStringLiteral("almacenes"), QStringLiteral("IdAlmacen"), QStringLiteral("1"),
                 {{QStringLiteral("NombreAlmacen"), QStringLiteral("Matriz Centro")}});
  // The stored folio is the next to use, so 150 here must become 151 in the local row.
  t.CambiarFilas(QStringLiteral("cajas"), QStringLiteral("NombreCaja"), QStringLiteral("Caja 1"),
                 {{QStringLiteral("folio"), QStringLiteral("150")}});
  // The new name equals the column `Caja`. If a statement took it for an identifier, a comparison
  // such as Caja = Caja would be true for each row with a name, and registers could overwrite one
  // another. The checks on registers 4 and 2 show that each keeps its own name.
  t.CambiarFilas(QStringLiteral("cajas"), QStringLiteral("NombreCaja"), QStringLiteral("Caja devoluciones"),
                 {{QStringLiteral("IdCaja"), QStringLiteral("4")},
                  {QStringLiteral("NombreCaja"), QStringLiteral("Caja")}},
                 true);
  t.ReiniciarBackoffice();

  const sync::ResultadoDescarga r =
      sync::ActualizaBaseCompleta(t.conexion, t.Parametros(), t.pantalla, false);
  ASSERT_TRUE(r.Exito) << r.Mensaje.toStdString() << t.pantalla.mensajes.join(u'|').toStdString();

  // Two products were sent, but only 9001 is new; 1001 has to be updated in its existing row.
  EXPECT_EQ(t.Contar(QStringLiteral("IdsArticulos")), productos + 1);
  EXPECT_EQ(
      t.Valor(QStringLiteral("SELECT Descripcion || '|' || Precio1 AS v FROM IdsArticulos WHERE ID = 1001")),
      QStringLiteral("Producto cambiado|99.9"));
  EXPECT_EQ(t.Valor(QStringLiteral("SELECT Codigo AS v FROM IdsArticulos WHERE ID = 9001")),
            QStringLiteral("NUEVO1"));
  EXPECT_EQ(t.Valor(QStringLiteral("SELECT Descripcion AS v FROM IdsArticulos WHERE ID = 1002")),
            QStringLiteral("Producto generado 2"));
  // The withdrawn tax is deleted, while the tax of 1002, which was not edited, must survive. An
  // incremental run may not treat rows it did not receive as removed.
  EXPECT_EQ(t.Contar(QStringLiteral("idsProductosImpuestos"), QStringLiteral("IDProducto = 1001")), 0);
  EXPECT_EQ(t.Contar(QStringLiteral("idsProductosImpuestos"), QStringLiteral("IDProducto = 1002")), 1);
  EXPECT_EQ(t.Contar(QStringLiteral("IdsClientes")), clientes - 1);
  EXPECT_EQ(t.Contar(QStringLiteral("IdsClientes"), QStringLiteral("ID = 1001")), 0);

  EXPECT_EQ(t.Valor(QStringLiteral("SELECT Nombre AS v FROM IdsAlmacenes WHERE IdAlmacen = 1")),
            QStringLiteral("Matriz Centro"));
  EXPECT_EQ(t.Contar(QStringLiteral("IdsAlmacenes")), 2);
  EXPECT_EQ(t.Valor(QStringLiteral("SELECT FolioVenta AS v FROM idsInformacionVendedor WHERE IdCaja = '1'")),
            QStringLiteral("151"));
  EXPECT_EQ(t.Valor(QStringLiteral("SELECT Caja AS v FROM idsInformacionVendedor WHERE IdCaja = '4'")),
            QStringLiteral("Caja"));
  EXPECT_EQ(t.Valor(QStringLiteral("SELECT Caja AS v FROM idsInformacionVendedor WHERE IdCaja = '2'")),
            QStringLiteral("Caja devoluciones"));
  // A layer is updated in place: its local key stays.
  EXPECT_EQ(t.Valor(QStringLiteral(
                "SELECT IdProductoCapa AS v FROM IdsProductosCapas WHERE IdProductoCapaServidor = 1")),
            capa);
  EXPECT_EQ(t.Contar(QStringLiteral("IdsProductosCapas")), FilasFixture(t, "capas"));
  EXPECT_EQ(t.Contar(QStringLiteral("IdsPermisosAcceso")), FilasFixture(t, "permisos", EsDeCajero));

  // Only the rows changed since the last synchronisation were asked for.
  int preguntados = -1;
  // Compares the requested date with the previous synchronisation less 300 seconds. If that was
  // 10:00:00, the request must say 09:55:00, giving a difference of 0. The initial -1 remains when
  // no such request was made, so a run that skips the question fails as well.
  for (const auto& p : t.backoffice->Peticiones())
    if (p.operacion == u"ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa")
      preguntados = StrToDateTimeSqlLite(ultimaAntes)
                        .addSecs(-300)
                        .secsTo(QDateTime::fromString(p.Parametro(QStringLiteral("FechaHoraModificacion")),
                                                      Qt::ISODate));
  EXPECT_EQ(preguntados, 0);
  // Equality is allowed because both runs can start within the same second.
  EXPECT_GE(
      StrToDateTimeSqlLite(t.Valor(QStringLiteral("SELECT ValorFechaSincronizacion AS v FROM IdsControl "
                                                  "WHERE Descripcion = 'UltimaFechaHoraSincronizacion'"))),
      StrToDateTimeSqlLite(ultimaAntes));
  EXPECT_EQ(t.ControlBloqueo(), QStringLiteral("0"));
}

// Holds the lock as a manual synchronisation would and runs a download inside it that fails early.
// The lock must read 1 after the run and 0 only after the block, when its owner is destroyed.
TEST(DescargaCompleta, ANestedRunLeavesTheLockToItsCaller) {
  TiendaPrueba t(5);
  {
    // Declared before the transaction so that it is destroyed after it: the transaction ends while
    // the lock is still held.
    sync::BloqueoSincronizacion sincronizacionManual(t.pantalla);
    bd::Transaccion transaccion(t.conexion);
    // Without a last-synchronisation date the run ends before any catalogue.
    const sync::ResultadoDescarga r =
        sync::ActualizaBaseCompleta(t.conexion, t.Parametros(), t.pantalla, false);
    EXPECT_FALSE(r.Exito);
    EXPECT_TRUE(r.Mensaje.startsWith(QStringLiteral("ErrorConversion Error Sincronización Completa : ")))
        << r.Mensaje.toStdString();
    // An empty request list shows that the missing date was detected before the back office was
    // contacted.
    EXPECT_TRUE(t.backoffice->Peticiones().isEmpty());
    EXPECT_EQ(t.ControlBloqueo(), QStringLiteral("1"));
  }
  EXPECT_EQ(t.ControlBloqueo(), QStringLiteral("0"));
}

// A full synchronisation ties the registers' seller to the user who runs it,
// not to whichever user the terminal recorded last.
TEST(DescargaCompleta, AFullSynchronisationTiesTheSellerToItsOwnUser) {
  TiendaPrueba t(30);
  // No login runs in this test, so it writes the users itself. The order matters: "otra" comes
  // last, so code that took the latest user would give the seller to the wrong row.
  t.conexion.Ejecutar("INSERT INTO IdsConfiguracion (Usuario, Activo) VALUES ('cajero1', 1), ('otra', 1)");
  AgregarControlUltimaSincronizacion(t.conexion, DateTimeToTexto(QDateTime::currentDateTime()));

  // Called with `true`, so this is the full mode on a store that already has users, not a first
  // login.
  const sync::ResultadoDescarga r = sync::ActualizaBaseCompleta(t.conexion, t.Parametros(), t.pantalla, true);
  ASSERT_TRUE(r.Exito) << r.Mensaje.toStdString();
  EXPECT_EQ(t.Valor(QStringLiteral(
                "SELECT IdVendedorAsociado AS v FROM IdsConfiguracion WHERE Usuario = 'cajero1'")),
            QStringLiteral("1"));
  // Tests with IS NULL because a comparison with = NULL is not true for any row. The count of 1
  // also confirms that the other user's row is still there.
  EXPECT_EQ(t.Contar(QStringLiteral("IdsConfiguracion"),
                     QStringLiteral("Usuario = 'otra' AND IdVendedorAsociado IS NULL")),
            1);
}
