/*
 * Compares the row counts of a terminal's local catalogues with the ones the web summary reports,
 * and checks what is shown, downloaded again or reported as an error afterwards. Each test builds
 * its own Tienda, a store with known rows whose download parameters share one fake transport with
 * the test. A test sets that transport's answer before calling the sync functions, then looks at
 * the returned rows, the texts or the recorded operations. The last test leaves the transport
 * aside and reads the stored date of the last synchronization.
 */
#include <gtest/gtest.h>

#include <QHash>

#include "TiendaPrueba.h"
#include "backoffice/TransporteFalso.h"
#include "backoffice/soap/ErrorSoap.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"
#include "sync/ResumenSincronizacion.h"

using namespace zarvo;
using zarvo::pruebas::PantallaGrabadora;
using zarvo::pruebas::SobreRespuesta;

namespace {

// Answers every operation with its status element alone, or the summary
// with the tables given; records the operations called.
class TransporteResumen : public backoffice::soap::Transporte {
 public:
  // The canned tables and status go only to the summary operation. Any other call gets HTTP 200
  // with an empty body for its own operation, so a download started by a test ends without data.
  backoffice::soap::RespuestaHttp Enviar(const backoffice::soap::PeticionHttp& p) override {
    // The operation is what follows the last slash of the SOAP action, less the quotes: an action
    // ending in /ObtenerClientesPorEmpresa" is recorded as ObtenerClientesPorEmpresa.
    const QString operacion = p.accionSoap.section(QLatin1Char('/'), -1).remove(QLatin1Char('"'));
    llamadas << operacion;
    if (operacion == u"ObtenerCantidadRegistrosTablas") return {estado, tablas};
    return {200, SobreRespuesta(operacion, QString())};
  }
  QByteArray tablas;
  long estado = 200;
  QStringList llamadas;
};

// Builds the summary answer: a leading row with the status and message but no table name, then one
// row per pair. With an empty list only the status row remains.
QByteArray Tablas(const QList<std::pair<QString, int>>& filas, int estado = 0,
                  const QString& mensaje = QStringLiteral("Exito")) {
  QString texto = QStringLiteral(
                      "<clTablas><IdRespuesta>%1</IdRespuesta><MensajeRespuesta>%2</MensajeRespuesta>"
                      "<Registros>0</Registros></clTablas>")
                      .arg(estado)
                      .arg(mensaje);
  // These rows keep status 0 whatever `estado` is, so a refusal is carried by the first row alone.
  for (const auto& [tabla, registros] : filas)
    texto += QStringLiteral(
                 "<clTablas><IdRespuesta>0</IdRespuesta><Tabla>%1</Tabla><Registros>%2</Registros>"
                 "</clTablas>")
                 .arg(tabla)
                 .arg(registros);
  return SobreRespuesta(QStringLiteral("ObtenerCantidadRegistrosTablas"), texto);
}

// Two companies of the user (1 and 2) and a third that is not theirs.
struct Tienda {
  Tienda() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("tienda.s3db")), "clave de prueba");
    CrearTablasBD(conexion);
    // Companies 1 and 2 together own products 1, 2 and 3; product 4 belongs to company 3. Tax rows
    // reach a company through their product: one for product 1 and two for product 3 give 3, and
    // the row of product 4 stays out.
    for (const char* sql : {
             "INSERT INTO IdsArticulos (ID, CIDProducto, IdEmpresa) VALUES (1, 1, 1), (2, 2, 1), (3, 3, 2), "
             "(4, 4, 3)",
             "INSERT INTO idsProductosImpuestos (IDProductoImpuesto, IDProducto) VALUES (1, 1), (2, 3), (3, "
             "3), (4, 4)",
             "INSERT INTO IdsClientes (ID, IdEmpresa) VALUES (1, 1), (2, 3)",
             "INSERT INTO IdsConfiguracionTicket (TipoConfiguracionTicket, IdEmpresa) VALUES (1, 1), (2, 1), "
             "(1, 2)",
             "INSERT INTO idsZonas (idZona) VALUES (1), (2)",
             "INSERT INTO IdsEmpresa (IdEmpresa) VALUES (1), (2)",
         })
      conexion.Ejecutar(sql);
    parametros.credenciales = {QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("secreto1")};
    parametros.urlServiciosWeb = QStringLiteral("http://backoffice/");
    // The same object, not a copy: changing `tablas` or `estado` after construction alters the
    // next answer.
    parametros.transporte = transporte;
  }
  QString Log() const { return carpeta.Leer(QStringLiteral("LogExcepcionesPosDesconectado.txt")); }

  // Declared before the connection, so it is destroyed after it and the folder outlives the open
  // store file.
  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  std::shared_ptr<TransporteResumen> transporte = std::make_shared<TransporteResumen>();
  sync::ParametrosDescarga parametros;
  PantallaGrabadora pantalla;
  const QList<int> empresas{1, 2};
};

TEST(ResumenSincronizacion, LocalCountsSumTheUsersCompanies) {
  Tienda t;
  // Names match whatever their case and surrounding spaces. Clients count 1 because the second one
  // is of company 3; ticket settings count 2 + 1 over both companies.
  const std::pair<const char*, int> casos[] = {
      {"productos", 3},
      {" Productos ", 3},
      {"PRODUCTOSIMPUESTOS", 3},
      {"clientes", 1},
      {"configuracionestickets", 3},
      {"zonas", 2},
      {"monedas", 0},
      {"", 0},
  };
  for (const auto& [tabla, esperado] : casos)
    EXPECT_EQ(sync::ObtenerConteoRegistrosLocal(t.conexion, QString::fromUtf8(tabla), t.empresas), esperado)
        << tabla;
  // Without a company of the user, the per-company counts are 0.
  EXPECT_EQ(sync::ObtenerConteoRegistrosLocal(t.conexion, QStringLiteral("productos"), {}), 0);
  // Zones carry no company, so an empty company list leaves their count at 2.
  EXPECT_EQ(sync::ObtenerConteoRegistrosLocal(t.conexion, QStringLiteral("zonas"), {}), 2);
}

TEST(ResumenSincronizacion, ArgumentOneListsTheDifferencesAndTwoEveryTable) {
  Tienda t;
  t.conexion.Ejecutar(
      "INSERT INTO IdsControl (Descripcion, ValorFechaSincronizacion) VALUES "
      "('UltimaFechaHoraSincronizacion', '05/03/2024 15:07:09')");
  // Against local counts of 3, 1, 2 and 0, only Clientes (1 against 5) and Nueva (0 against 4)
  // differ. Nueva has no local counterpart and still has to be listed.
  t.transporte->tablas = Tablas({{"Productos", 3}, {"Clientes", 5}, {"Zonas", 2}, {"Nueva", 4}});

  const sync::ResumenSincronizacion uno =
      sync::ValidarRegistrosLocalVSWeb(t.conexion, t.parametros, t.empresas, 1);
  EXPECT_FALSE(uno.sinDiferencias);
  // Stops the test here on a wrong size, since the rows are indexed below.
  ASSERT_EQ(uno.filas.size(), 2);
  EXPECT_EQ(uno.filas[0].Catalogo, QStringLiteral("Clientes"));
  EXPECT_EQ(uno.filas[0].RegistrosLocal, 1);
  EXPECT_EQ(uno.filas[0].RegistrosWeb, 5);
  EXPECT_EQ(uno.filas[1].Catalogo, QStringLiteral("Nueva"));
  // The stored date comes back as written, without reformatting.
  EXPECT_EQ(uno.ultimaSincronizacion, QStringLiteral("05/03/2024 15:07:09"));

  const sync::ResumenSincronizacion dos =
      sync::ValidarRegistrosLocalVSWeb(t.conexion, t.parametros, t.empresas, 2);
  EXPECT_FALSE(dos.sinDiferencias);
  EXPECT_EQ(dos.filas.size(), 4);

  t.transporte->tablas = Tablas({{"Productos", 3}, {"Zonas", 2}});
  const sync::ResumenSincronizacion iguales =
      sync::ValidarRegistrosLocalVSWeb(t.conexion, t.parametros, t.empresas, 1);
  EXPECT_TRUE(iguales.sinDiferencias);
  EXPECT_TRUE(iguales.filas.isEmpty());
  // With argument 2 the equal tables are listed too, so an empty list means no differences only
  // with argument 1.
  EXPECT_EQ(sync::ValidarRegistrosLocalVSWeb(t.conexion, t.parametros, t.empresas, 2).filas.size(), 2);
}

TEST(ResumenSincronizacion, AFailedSummaryIsNeverNoDifferences) {
  // Ends in a space because the service's own message is appended to it on screen.
  const QString generico = QStringLiteral("Ocurrio un error al consultar el resumen de sincronizacion ");
  const QString fuera = QStringLiteral(
      "No fue posible conectarse con el sevicio web ya que está temporalmente fuera de linea, favor de "
      "intentarlo mas tarde");
  struct Caso {
    const char* nombre;
    QByteArray respuesta;
    long estado;
    QString mostrado;
  };
  // A fault arrives with HTTP 500, yet its text must reach the user instead of the out-of-line
  // message that a 503 with an HTML body gives.
  const QByteArray falla =
      "<?xml version=\"1.0\"?><soap:Envelope "
      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
      "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Licencia vencida</faultstring></soap:Fault>"
      "</soap:Body></soap:Envelope>";
  // A status row of success without any table counts as a failure as well; otherwise nothing
  // compared would look like nothing different.
  const Caso casos[] = {
      {"refused", Tablas({{"Productos", 3}}, 2, QStringLiteral("Sin acceso")), 200, generico + "Sin acceso"},
      {"status alone", Tablas({}), 200, generico},
      {"not XML", "<html>mantenimiento</html>", 200, fuera},
      {"HTTP status", "<html>error</html>", 503, fuera},
      {"SOAP fault", falla, 500, generico + "Licencia vencida"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    Tienda t;
    t.transporte->tablas = caso.respuesta;
    t.transporte->estado = caso.estado;
    try {
      sync::ValidarRegistrosLocalVSWeb(t.conexion, t.parametros, t.empresas, 1);
      // Reached only when nothing was thrown; it marks the case as failed and lets the remaining
      // ones run.
      ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
      const sync::TextosError textos = sync::TextoErrorResumen(e);
      EXPECT_TRUE(textos.mostrado.startsWith(caso.mostrado)) << textos.mostrado.toStdString();
      // The out-of-line text is logged just as it is shown, while the other failures are logged
      // under a prefix with a colon.
      if (caso.mostrado == fuera)
        EXPECT_EQ(textos.registrado, fuera);
      else
        EXPECT_TRUE(textos.registrado.startsWith(
            QStringLiteral("Ocurrio un error al consultar el resumen de sincronizacion: ")));
    }
  }
}

TEST(ResumenSincronizacion, OnlyTheSixExactNamesThatDifferAreDownloadedAgain) {
  Tienda t;
  // Each row is name, local count, web count. Lowercase "clientes" differs but is not an exact
  // name, ProductosImpuestos is equal at 3, and Zonas differs but is not one of the six, so these
  // three cause no call.
  const QList<sync::FilaResumen> filas = {
      {QStringLiteral("Productos"), 3, 4},
      {QStringLiteral("clientes"), 1, 2},
      {QStringLiteral("ProductosImpuestos"), 3, 3},
      {QStringLiteral("ConfiguracionesTickets"), 3, 5},
      {QStringLiteral("CategoriasClientes"), 0, 1},
      {QStringLiteral("CategoriasPrecios"), 0, 1},
      {QStringLiteral("Zonas"), 2, 9},
      {QStringLiteral("Clientes"), 1, 2},
  };
  sync::ContextoDescarga c(t.conexion, t.parametros, t.pantalla);
  sync::SincronizarCatalogosConDiferencias(c, filas);
  const QString productos = QStringLiteral("ObtenerProductosPorVendedorPorEmpresa");
  const QString tickets = QStringLiteral("ObtenerConfiguracionTicketPorTipoPorEmpresa");
  // The whole list is compared, so an extra call or another order fails. Calls follow the order of
  // the rows; products and clients are asked for twice, in line with the two companies in
  // IdsEmpresa, and ticket settings four times.
  EXPECT_EQ(t.transporte->llamadas,
            (QStringList{
                productos, productos, tickets, tickets, tickets, tickets,
                QStringLiteral("ObtenerCategoriasCliente"), QStringLiteral("ObtenerCategoriasPrecios"),
                QStringLiteral("ObtenerClientesPorEmpresa"), QStringLiteral("ObtenerClientesPorEmpresa")}));
}

TEST(ResumenSincronizacion, TheLegendShowsTheLocalesTwelveHourClock) {
  Tienda t;
  const QLocale ingles(QLocale::English, QLocale::UnitedStates);
  // Before any synchronization is stored the legend is empty, and the labels get no value at all.
  EXPECT_EQ(sync::ObtenerLeyendaUltimaSincronizacion(t.conexion, ingles), QString());
  EXPECT_EQ(sync::LeyendaParaEtiquetas(t.conexion, ingles), std::nullopt);

  struct Caso {
    const char* guardado;
    QLocale locale;
    QString leyenda;
  };
  const QLocale mexico(QLocale::Spanish, QLocale::Mexico);
  // Hour 15 becomes 03 PM, and half past midnight becomes 12:30 AM. The second date also shows
  // that a single-digit day and month are accepted and padded to two digits.
  const Caso casos[] = {
      {"05/03/2024 15:07:09", ingles, QStringLiteral("Última sincronización: 05/03/2024 03:07:09 PM")},
      {"5/3/2024 00:30:00", ingles, QStringLiteral("Última sincronización: 05/03/2024 12:30:00 AM")},
      // Noon is afternoon, in the locale's own words.
      {"05/03/2024 12:00:00", mexico,
       QStringLiteral("Última sincronización: 05/03/2024 12:00:00 ") + mexico.pmText()},
  };
  // One row without a value, which the updates below rewrite for each case; they need no condition
  // because it is the table's only row.
  t.conexion.Ejecutar("INSERT INTO IdsControl (Descripcion) VALUES ('UltimaFechaHoraSincronizacion')");
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.guardado);
    bd::Sentencia s = t.conexion.Preparar("UPDATE IdsControl SET ValorFechaSincronizacion = :V");
    s.Enlazar("V", QString::fromLatin1(caso.guardado)).Ejecutar();
    EXPECT_EQ(sync::ObtenerLeyendaUltimaSincronizacion(t.conexion, caso.locale).toStdString(),
              caso.leyenda.toStdString());
  }
  // A malformed date keeps the labels and is logged.
  t.conexion.Ejecutar("UPDATE IdsControl SET ValorFechaSincronizacion = '2024-03-05 15:07:09'");
  // Year-first order is what makes this date malformed here; the failure ends in an absent value
  // and does not reach the caller as an exception.
  EXPECT_EQ(sync::LeyendaParaEtiquetas(t.conexion, ingles), std::nullopt);
  EXPECT_TRUE(t.Log().contains(QStringLiteral("Error al obtener la fecha de última sincronización")));
}

}  // namespace
