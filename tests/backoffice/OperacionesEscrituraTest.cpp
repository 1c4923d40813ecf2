/*
 * Checks which operations soap::EsEscritura takes for writes. The names come from two sides, the
 * list of reads below and a scan of the proxy sources, and are compared both ways, so neither can
 * change without the other. The last test calls a real proxy over a fake transport and looks at
 * the mark on the recorded requests. The scan opens files under ZARVO_DIR_FUENTES when the test
 * runs, so the source tree must be there at that moment and not only at build time.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "TransporteFalso.h"
#include "backoffice/soap/Transporte.h"
#include "backoffice/wsDevoluciones.h"

using namespace zarvo::backoffice;

namespace {

// The calls that only read: the transport may send one again on a new
// connection. Every other call changes the back office and goes out once. A
// new operation is a write until it is added here.
const QSet<QString> kLecturas = {"ExisteClientePorNumero",
                                 "ObtenerAlmacenes",
                                 "ObtenerCajasPorIdTipoSistema",
                                 "ObtenerCajasPorIdUsuarioVendedor",
                                 "ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido",
                                 "ObtenerCantidadRegistrosTablas",
                                 "ObtenerCapasProductosPorEmpresa",
                                 "ObtenerCaracteristicasProductosPorEmpresa",
                                 "ObtenerCategoriasCliente",
                                 "ObtenerCategoriasHorarios",
                                 "ObtenerCategoriasPrecios",
                                 "ObtenerCategoriasProducto",
                                 "ObtenerCiudadesPorEstado",
                                 "ObtenerClientesPorEmpresa",
                                 "ObtenerClientesPorFechaHoraModificacionPorEmpresa",
                                 "ObtenerConceptosSkims",
                                 "ObtenerConfiguracionCuentaEnvioParaEscritorio",
                                 "ObtenerConfiguracionTicketPorTipoPorEmpresa",
                                 "ObtenerConfiguraciones",
                                 "ObtenerConversionesUnidadesDeMedidaPorEmpresa",
                                 "ObtenerCortesCajaPorRangoFechasCorte",
                                 "ObtenerDetalleDevolucion",
                                 "ObtenerDetalleDevolucionImpuestos",
                                 "ObtenerDetallesCorteCajaConDetalleDevolucionCancelados",
                                 "ObtenerDetallesCorteCajaConDetalleDevolucionNoCancelados",
                                 "ObtenerDetallesPaquete",
                                 "ObtenerDetallesPedidoPorPedido",
                                 "ObtenerDevolucion",
                                 "ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja",
                                 "ObtenerDevolucionesPorFechasPorIdAlmacen",
                                 "ObtenerDiasDeCreditoClienteDesdeComercial",
                                 "ObtenerEmpresa",
                                 "ObtenerEmpresasExtra",
                                 "ObtenerEstadosPorPais",
                                 "ObtenerEstatusClientes",
                                 "ObtenerEstatusDevoluciones",
                                 "ObtenerEstatusPedidos",
                                 "ObtenerExistencia",
                                 "ObtenerExistenciasPorEmpresa",
                                 "ObtenerFormasPago",
                                 "ObtenerFormasPagoPorCaja",
                                 "ObtenerMetodosPago",
                                 "ObtenerMonedas",
                                 "ObtenerPaises",
                                 "ObtenerPaquetesPorEmpresa",
                                 "ObtenerPedidosParaReimpresion",
                                 "ObtenerPedidosPorFechas",
                                 "ObtenerPermisosDeAccesoApp",
                                 "ObtenerPermisosOperacionApp",
                                 "ObtenerPoliticasDevoluciones",
                                 "ObtenerProductosImpuestosPorEmpresa",
                                 "ObtenerProductosImpuestosPorEmpresaPorFechaHoraModificacion",
                                 "ObtenerProductosPorVendedorPorEmpresa",
                                 "ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa",
                                 "ObtenerPromocionesAplicaPorEmpresa",
                                 "ObtenerPromocionesPorEmpresa",
                                 "ObtenerRazonesDevoluciones",
                                 "ObtenerTiposCambio",
                                 "ObtenerUnidadesDeMedidaPorEmpresa",
                                 "ObtenerUsuariosGerentes",
                                 "ObtenerVendedores",
                                 "ObtenerZonas",
                                 "ValidaCredencialesUsuario"};

// Every operation the service proxies call, read from their sources.
QSet<QString> OperacionesDelCliente() {
  // Matches a method call on cliente_ whose first argument is the operation as a QStringLiteral,
  // with or without a template argument:
  // cliente_.Arreglo<clFormaPago>(QStringLiteral("ObtenerFormasPago") yields ObtenerFormasPago.
  // Blanks and line breaks may stand between the parts. Proxies have to keep to this form for
  // their calls to be found. The raw string needs its re delimiter because the pattern itself
  // contains a parenthesis followed by a quote.
  static const QRegularExpression llamada(
      QStringLiteral(R"re(cliente_\s*\.\s*\w+\s*(?:<[^>]*>)?\s*\(\s*QStringLiteral\("(\w+)"\))re"));
  // A set, so an operation called from several places counts once in the size check.
  QSet<QString> operaciones;
  const QDir carpeta(QStringLiteral(ZARVO_DIR_FUENTES "/backoffice"));
  // Takes the .cpp files directly in the folder; headers and subfolders are not searched.
  for (const QString& nombre : carpeta.entryList({QStringLiteral("*.cpp")}, QDir::Files)) {
    QFile archivo(carpeta.filePath(nombre));
    // FAIL() would not compile here, since it returns without a value and this function has one to
    // give. The failure is recorded and the scan goes on with the other files.
    if (!archivo.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no se pudo leer " << nombre.toStdString();
    const QString fuente = QString::fromUtf8(archivo.readAll());
    // Group 1 is the operation name alone; group 0 would be the whole call.
    for (auto it = llamada.globalMatch(fuente); it.hasNext();) operaciones.insert(it.next().captured(1));
  }
  return operaciones;
}

}  // namespace

TEST(OperacionesEscritura, EveryCallOfTheClientIsAReadOrAWrite) {
  // The size is checked before the loop because an empty set, from a wrong path or a pattern that
  // no longer fits, would let the loop pass without comparing anything.
  const QSet<QString> operaciones = OperacionesDelCliente();
  // The sources were found and read: the proxies call many more than this.
  ASSERT_GT(operaciones.size(), 80);
  // Holds in both directions: a listed operation must not be a write, and one that is not listed
  // must be. A new read added to a proxy therefore fails here for as long as EsEscritura and the
  // list disagree about it.
  for (const QString& operacion : operaciones)
    EXPECT_EQ(soap::EsEscritura(operacion), !kLecturas.contains(operacion)) << operacion.toStdString();
  // The list holds no name the client no longer calls.
  for (const QString& lectura : kLecturas)
    EXPECT_TRUE(operaciones.contains(lectura)) << lectura.toStdString();
}

// Names spelled out here are tested whether or not the scan finds them, and they cover different
// opening verbs, so recognising a few known ones as writes is not enough.
TEST(OperacionesEscritura, WritesUnderAnyVerbAreNeverResent) {
  for (const char* operacion :
       {"CancelarDevolucion", "EliminarDetalleDevolucion", "EliminarDetalleDevolucionImpuesto",
        "AgregarTurno", "ModificarCliente", "EnviarTORVANEiComercial", "ActualizarPorcDescuento"})
    EXPECT_TRUE(soap::EsEscritura(QString::fromLatin1(operacion))) << operacion;
}

// The proxy tells the transport: a cancelled return is marked a write on its
// way out, its read back is not.
TEST(OperacionesEscritura, TheProxyMarksTheRequest) {
  // The envelope has an empty result and names only the first operation. Neither call needs a
  // usable answer, as the test looks at what was sent; that is why both calls below may throw.
  auto transporte = std::make_shared<zarvo::pruebas::TransporteFalso>(
      zarvo::pruebas::SobreRespuesta(QStringLiteral("CancelarDevolucion"), QString()));
  const auto devoluciones = GetwsDevolucionesSoap(QStringLiteral("http://127.0.0.1:1/"), transporte);
  const soap::Credenciales credenciales{QStringLiteral("DEMO"), QStringLiteral("cajero"),
                                        QStringLiteral("x")};
  try {
    devoluciones.CancelarDevolucion(credenciales, QStringLiteral("WINDOWS"), 7);
  } catch (const std::exception&) {
    // The empty answer is not what this test reads.
  }
  try {
    devoluciones.ObtenerDevolucion(credenciales, QStringLiteral("WINDOWS"), 7);
  } catch (const std::exception&) {
  }
  // A request has to be recorded before its answer is read, or a call that throws would be missing
  // here. The assertion stops the test because the next lines index the list, in the order of the
  // calls.
  ASSERT_EQ(transporte->peticiones.size(), 2);
  EXPECT_TRUE(transporte->peticiones[0].escritura);
  EXPECT_FALSE(transporte->peticiones[1].escritura);
}
