// The start of work after a login: which screen the user starts on.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/Sesion.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "sesion/ConfiguracionInicialUsuario.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/DireccionSinServidor.h"
#include "support/PantallasGrabadas.h"

using namespace zarvo;
using pruebas::PantallaGrabada;
using pruebas::SincronizacionMuda;

namespace {

// An empty mensaje means that no box may appear. serieFolio is series and folio joined by a slash,
// and its default "A/8" is what the sales register inserted by the fixture holds.
struct Caso {
  const char* nombre;
  std::vector<const char*> cambios;  // applied to the standard user
  PantallaInicial pantalla;
  const char* mensaje;
  const char* serieFolio = "A/8";
};
// GoogleTest finds this through the namespace of Caso and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

const QString kVentas = QStringLiteral("El usuario no cuenta con serie y folios asignados para ventas");
// Serves both as the answer of the fixture's hook and as the expected message, so a match shows
// that the hook's text reaches the user unchanged.
const char* const kFaltaSerie = "Los siguientes campos son obligatorios: Serie Venta.";

// GoogleTest builds a new fixture for each test, so every case starts from the rows inserted here
// and its changes reach no other. No login is run: the tests call the step that follows it
// directly, on a store filled by hand.
class InicioTrabajo : public ::testing::TestWithParam<Caso> {
 protected:
  InicioTrabajo()
      : carpeta({{QStringLiteral("WSDL"), pruebas::UrlSinServidor()}}),
        conexion(bd::Conexion::Abrir(dir.filePath(QStringLiteral("prueba.s3db")), "clave")) {
    CrearTablasBD(conexion);
    // A user with a branch, a sales and a returns register of company 1
    // (global invoicing), and another user's access permission.
    conexion.Ejecutar(
        "INSERT INTO IdsConfiguracion (Usuario, Licencia, IdEmpresa, NumeroSucursal, NumeroCaja, "
        "NumeroCajaDevolucion, IdVendedorAsociado, ActivaSincAut) "
        "VALUES ('cajero2', 'demo', 1, 'Matriz', 'Caja 1', 'Caja dev', 3, 'Si')");
    // With -1 the cases expect the register's sale series, "A/8"; those that set it to 0 expect
    // the invoice series instead, "F/2".
    conexion.Ejecutar(
        "INSERT INTO IdsEmpresa (IdEmpresa, Nombre, FacturacionGlobal) VALUES (1, 'Abarrotes', -1)");
    // Both registers belong to seller 3, the user's IdVendedorAsociado, and bear the names held in
    // NumeroCaja and NumeroCajaDevolucion. Changing any of these on one side only breaks the link,
    // as the SellerWithoutRegister case does on purpose with seller 77.
    conexion.Ejecutar(
        "INSERT INTO idsInformacionVendedor (IdInfoVendedor, IdCaja, Caja, TipoCaja, UsaSerieFolio, "
        "IdUsuarioVendedor, PermisoCorte, PagoDefault, IdEmpresa, SerieVenta, FolioVenta, SerieFactura, "
        "FolioFactura) VALUES (3, 4, 'Caja 1', 1, '-1', '3', '0', '1', 1, 'A', '8', 'F', '2'),"
        " (3, 5, 'Caja dev', 2, '-1', '3', '0', '1', 1, 'D', '1', '', '')");
    // The permission is for user 99, not seller 3, and still lets the user through; only the tests
    // that delete this row expect to be sent back to the login page.
    conexion.Ejecutar(
        "INSERT INTO IdsPermisosAcceso (IdUsuario, IdPermiso, Nombre) VALUES (99, 10, 'Ventas')");
    sesion.IdEmpresaActual = 1;
    // The answer is read when the hook is called, so a test can change faltantes after
    // construction. The counter shows how often the check was asked for.
    enganches.ValidarCamposObligatorios = [this] {
      ++revisiones;
      return faltantes;
    };
  }

  // The values are matched by position, so their order must follow the struct's fields. The
  // function passed in runs its work at once on the calling thread, so results are ready when the
  // call returns. The name is typed "Cajero2" while the store holds 'cajero2', which lets the
  // toolbar check tell the typed form from the stored one.
  ParametrosInicioSesion Parametros() {
    return {sesion,
            pantalla,
            sincronizacion,
            enganches,
            [](const std::function<void()>& fn) { fn(); },
            {},
            {QStringLiteral("Cajero2"), QStringLiteral("x"), QStringLiteral("demo")},
            QStringLiteral("WINDOWS")};
  }
  // The parameters are kept in a named local so that they outlive the call that uses them through
  // the context. The login result passed along is the fixture's member, which the tests read
  // afterwards.
  ResultadoConfiguracionInicial Iniciar() {
    const ParametrosInicioSesion parametros = Parametros();
    return IniciarConfiguracionUsuario(ContextoInicioSesion{parametros, conexion, resultado});
  }

  // Members are built in this order: dir has to come before conexion, whose initialiser takes the
  // store's path from it.
  pruebas::CarpetaProgramaTemporal carpeta;
  QTemporaryDir dir;
  bd::Conexion conexion;
  Sesion sesion;
  PantallaGrabada pantalla;
  SincronizacionMuda sincronizacion;
  EnganchesInicioSesion enganches;
  ResultadoInicioSesion resultado;
  // What the settings screen's check of required fields answers.
  QString faltantes = QString::fromUtf8(kFaltaSerie);
  int revisiones = 0;
};

TEST_P(InicioTrabajo, ChoosesTheFirstScreen) {
  const Caso& caso = GetParam();
  // Applied on top of the constructor's rows and before the start of work reads them.
  for (const char* cambio : caso.cambios) conexion.Ejecutar(cambio);

  // This local hides the fixture's member of the same name; below, this->resultado is the login
  // result and plain resultado the choice of screen.
  const ResultadoConfiguracionInicial resultado = Iniciar();

  EXPECT_EQ(resultado.Pantalla, caso.pantalla);
  EXPECT_EQ(pantalla.pantalla, caso.pantalla);
  // An empty expected text becomes an empty list, so an unexpected box fails the case. value(0)
  // then gives an empty string where indexing would run out of range.
  const QStringList mensajes = *caso.mensaje ? QStringList{QString::fromUtf8(caso.mensaje)} : QStringList{};
  EXPECT_EQ(pantalla.mensajes, mensajes);
  EXPECT_EQ(resultado.Mensaje, mensajes.value(0));
  if (caso.pantalla == PantallaInicial::Venta) {
    EXPECT_EQ(this->resultado.IdUsuarioVendedor, 3);
    EXPECT_EQ(sesion.CajaActual.IdCaja, 4);
    EXPECT_EQ(sesion.InfoVendedorActual.IdCaja, 4);
  }
  // Without a toolbar the user did not get through, so the series is not compared and a case such
  // as SettingsNeverSaved may leave serieFolio at its default.
  if (pantalla.usuarioBarra.isEmpty()) return;
  // A user who got through: the toolbar with the name as typed.
  EXPECT_EQ(pantalla.usuarioBarra, QStringLiteral("Cajero2"));
  EXPECT_EQ(this->resultado.SincronizacionAutomatica, true);
  // "A/" stands for a series without folio, "/2" for a folio without series and "/" for neither.
  EXPECT_EQ(this->resultado.Serie + QLatin1Char('/') + this->resultado.Folio,
            QString::fromLatin1(caso.serieFolio));
}

// The last argument makes nombre part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Casos, InicioTrabajo,
                         ::testing::Values(
                             // Both registers: the sales register decides.
                             Caso{"SalesRegisterWithItsSeries", {}, PantallaInicial::Venta, ""},
                             Caso{"InvoiceSeriesWithoutGlobalInvoicing",
                                  {"UPDATE IdsEmpresa SET FacturacionGlobal = 0"},
                                  PantallaInicial::Venta,
                                  "",
                                  "F/2"},
                             // The settings screen's check says what is missing.
                             Caso{"InvoiceSeriesMissing",
                                  {"UPDATE idsInformacionVendedor SET SerieFactura = '' WHERE IdCaja = 4",
                                   "UPDATE IdsEmpresa SET FacturacionGlobal = 0"},
                                  PantallaInicial::Configuracion,
                                  kFaltaSerie,
                                  "/2"},
                             Caso{"CashSaleFolioMissing",
                                  {"UPDATE idsInformacionVendedor SET FolioVenta = '' WHERE IdCaja = 4"},
                                  PantallaInicial::Configuracion,
                                  kFaltaSerie,
                                  "A/"},
                             Caso{"RegisterWithoutSeries",
                                  {"UPDATE idsInformacionVendedor SET UsaSerieFolio = '0' WHERE IdCaja = 4"},
                                  PantallaInicial::Configuracion,
                                  "El usuario no cuenta con serie y folios asignados para ventas"},
                             Caso{"OnlyAReturnsRegister",
                                  {"UPDATE IdsConfiguracion SET NumeroCaja = ''"},
                                  PantallaInicial::Devoluciones,
                                  "",
                                  "/"},
                             Caso{"NoRegister",
                                  {"UPDATE IdsConfiguracion SET NumeroCaja = '', NumeroCajaDevolucion = ''"},
                                  PantallaInicial::Configuracion,
                                  "El usuario no cuenta con serie y folios asignados para devoluciones",
                                  "/"},
                             Caso{"SettingsNeverSaved",
                                  {"UPDATE IdsConfiguracion SET NumeroSucursal = ''"},
                                  PantallaInicial::Configuracion,
                                  ""},
                             Caso{"SellerWithoutRegister",
                                  {"UPDATE IdsConfiguracion SET IdVendedorAsociado = 77"},
                                  PantallaInicial::Configuracion,
                                  ""},
                             // Offline nothing can be fetched: the user stays on the login page.
                             Caso{"NoAccessPermissionsOffline",
                                  {"DELETE FROM IdsPermisosAcceso"},
                                  PantallaInicial::Ninguna,
                                  "El usuario no cuenta con permisos de acceso al sistema!"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The empty folio still leads to the settings screen, as in CashSaleFolioMissing; only the box
// depends on the hook's answer.
TEST_F(InicioTrabajo, ACheckThatFindsNothingMissingShowsNoBox) {
  conexion.Ejecutar("UPDATE idsInformacionVendedor SET FolioVenta = '' WHERE IdCaja = 4");
  faltantes.clear();
  const ResultadoConfiguracionInicial eleccion = Iniciar();
  EXPECT_EQ(eleccion.Pantalla, PantallaInicial::Configuracion);
  EXPECT_EQ(revisiones, 1);
  EXPECT_TRUE(pantalla.mensajes.isEmpty()) << pantalla.mensajes.join(u'\n').toStdString();
}

// The toolbar names the seller the sale screen's list chooses: the
// company's seller with the user's associated id, else the user as typed.
TEST_F(InicioTrabajo, TheToolbarShowsTheChosenSellersName) {
  // The associated id 3 is matched with IdVendedorServidor, not IdVendedor: in the second case the
  // row (2, 3, 1) wins although its own id is 2.
  const struct {
    const char* caso;
    std::vector<const char*> vendedores;  // rows of IdsVendedores
    const char* barra;
  } casos[] = {
      {"no sellers", {}, "Cajero2"},
      {"the associated seller", {"(1, 2, 1, 'Otro'), (2, 3, 1, 'María López')"}, "María López"},
      {"the same id in another company", {"(1, 3, 2, 'Ajeno')"}, "Cajero2"},
      {"a repeated id: the first in the list", {"(1, 3, 1, 'Primero'), (2, 3, 1, 'Segundo')"}, "Primero"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The cases share one store, so the sellers of the previous turn have to go first.
    conexion.Ejecutar("DELETE FROM IdsVendedores");
    for (const char* filas : c.vendedores)
      conexion.Ejecutar(QByteArray("INSERT INTO IdsVendedores (IdVendedor, IdVendedorServidor, IdEmpresa, "
                                   "NombreUsuario) VALUES ") +
                        filas);
    // Cleared so that a turn which sets no name cannot pass on the one recorded before.
    pantalla.usuarioBarra.clear();
    Iniciar();
    EXPECT_EQ(pantalla.usuarioBarra, QString::fromUtf8(c.barra));
  }
}

TEST_F(InicioTrabajo, WithoutABranchTheToolbarIsHiddenAndTheSettingsAreLoaded) {
  conexion.Ejecutar("UPDATE IdsConfiguracion SET NumeroSucursal = ''");
  int cargas = 0;
  // Set before Iniciar(), which hands the hooks on with the other parameters.
  enganches.CargarConfiguracion = [&] { ++cargas; };
  Iniciar();
  EXPECT_EQ(cargas, 1);
  EXPECT_EQ(pantalla.barra, false);
  EXPECT_TRUE(pantalla.usuarioBarra.isEmpty());
}

// The company's credit mode comes from its row at sign-in; a row that holds
// none (an older store, a company never set) gives 1.
TEST_F(InicioTrabajo, TheCompanyCreditModeIsReadWithOneWhenTheRowHoldsNone) {
  const struct {
    const char* valor;  // null: NULL
    int modo;
  } casos[] = {{nullptr, 1}, {"", 1}, {" ", 1}, {"2", 2}, {"1", 1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor ? c.valor : "NULL");
    bd::Sentencia cambio =
        conexion.Preparar("UPDATE IdsEmpresa SET ModoCredito = :PModo WHERE IdEmpresa = 1");
    // NULL is bound explicitly to keep it apart from the empty text of the second case.
    if (c.valor)
      cambio.Enlazar("PModo", QString::fromUtf8(c.valor));
    else
      cambio.EnlazarNulo("PModo");
    cambio.Ejecutar();
    // 7 is the expected value of no case, so a mode left untouched fails every one of them.
    sesion.ModoCreditoEmpresa = 7;
    const ParametrosInicioSesion parametros = Parametros();
    MostrarLeyendaEmpresa(ContextoInicioSesion{parametros, conexion, resultado}, 1);
    EXPECT_EQ(sesion.ModoCreditoEmpresa, c.modo);
  }
}

TEST_F(InicioTrabajo, WithoutPermissionsTheLoginPageIsGivenBack) {
  conexion.Ejecutar("DELETE FROM IdsPermisosAcceso");
  Iniciar();
  // Complements the NoAccessPermissionsOffline case, which checks the message: here the login page
  // must be usable again.
  EXPECT_EQ(pantalla.ingresoHabilitado, true);
  EXPECT_TRUE(pantalla.usuarioBarra.isEmpty());
}

}  // namespace
