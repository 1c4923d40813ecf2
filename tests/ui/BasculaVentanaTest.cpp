// The scale against fake HTTPS scales: the settings screen's test through
// the real window; the polling, the manual tab's reading and when the timer
// runs on the sale page alone on the fake shell.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "ControlesPantallas.h"
#include "ControlesVenta.h"
#include "VentanaPrueba.h"
#include "backoffice/soap/Transporte.h"
#include "core/store/BaseDatos.h"
#include "core/ui/PantallaConfiguracion.h"
#include "fakes/scale/BasculaFalsa.h"
#include "sale/ui/ControlBascula.h"
#include "sale/ui/tbitemMainPos.h"
#include "support/DireccionSinServidor.h"
#include "support/VentanaFalsa.h"

using namespace zarvo;
using pruebas::BasculaFalsa;

namespace {

// Two fixtures drive the same scale control against BasculaFalsa servers: one through the real
// window and its settings screen, the other with the sale page alone. A typical test sets the
// fake's weight, holds its answer with Retener to look at the state in between, lets it go with
// Soltar and waits in Terminadas before reading the texts. The address comes from three places:
// the settings edit for a test, CajaActual for polling and LeerPeso, and InfoVendedorActual for
// the manual tab. Results are read from the weight edit and its tooltip, the settings status, the
// message boxes and the exceptions log.
const QString kHintConexion = QStringLiteral("Error: No fue posible hacer la conexión con la báscula");

// The three pointers are looked up in the window built by v, so they must not be used once a test
// resets v.ventana.
class BasculaEnVentana : public ::testing::Test {
 protected:
  void SetUp() override {
    backoffice::soap::IniciarTransporte();
    // The test scales' authority, as a shop names its scale's own.
    v.Configurar({{QStringLiteral("CABascula"), QString::fromStdString(BasculaFalsa::RutaCA())}});
    pagina = v.Control<ui::tbitemMainPos>("tbitemMainPos");
    configuracion = v.Control<ui::PantallaConfiguracion>("tbitemConfPrincipal");
    bascula = &pagina->Bascula();
  }

  static QString Url(const BasculaFalsa& b) { return QString::fromStdString(b.Url()); }
  // Goes through the real edit and button, so the click is ignored while the button is disabled.
  // It returns without waiting for the scale; callers check the state in between or call
  // Terminadas.
  void Probar(const QString& url) {
    Controles(configuracion).edtUrlBascula->setText(url);
    QTest::mouseClick(Controles(configuracion).spdbtnBascula, Qt::LeftButton);
  }
  // The window's jobs and the scale's readings.
  int EnCurso() const { return v.ventana->trabajos().EnCurso() + bascula->LecturasEnCurso(); }
  // qWaitFor keeps processing events, which lets the results of finished readings reach the
  // widgets. It gives up after 20 s and returns false, so callers assert it before they read any
  // text.
  bool Terminadas() {
    return QTest::qWaitFor([this] { return EnCurso() == 0; }, 20000);
  }
  QString Estado() const { return Controles(configuracion).edtPesoBasculaConfig->text(); }

  pruebas::VentanaPrueba v;
  ui::tbitemMainPos* pagina = nullptr;
  ui::PantallaConfiguracion* configuracion = nullptr;
  ui::ControlBascula* bascula = nullptr;
};

// The sale page alone on the fake shell, with the scales' authority.
class BasculaEnPagina : public ::testing::Test {
 protected:
  // The page has to exist before it can be registered as Venta and before its scale control can be
  // taken from it. The settings, authority included, are written before the page is built.
  BasculaEnPagina() {
    backoffice::soap::IniciarTransporte();
    v.carpeta.EscribirConfiguracion(
        {{QStringLiteral("RUTABD"), v.carpeta.Ruta() + QLatin1Char('/')},
         {QStringLiteral("CABascula"), QString::fromStdString(BasculaFalsa::RutaCA())}});
    pagina = new ui::tbitemMainPos(v.ventana);
    v.ventana.AgregarPagina(ui::Pagina::Venta, pagina);
    bascula = &pagina->Bascula();
  }

  static QString Url(const BasculaFalsa& b) { return QString::fromStdString(b.Url()); }
  // The shell's jobs and the scale's readings.
  int EnCurso() { return v.ventana.trabajos().EnCurso() + bascula->LecturasEnCurso(); }
  // Same wait as in the window fixture, but counting the jobs of the fake shell. A reading is
  // counted apart from those jobs, so both counts must reach zero.
  bool Terminadas() {
    return QTest::qWaitFor([this] { return EnCurso() == 0; }, 20000);
  }
  // Another page, registered with the shell under id.
  void AgregarPagina(ui::Pagina id) { v.ventana.AgregarPagina(id, new QWidget); }

  pruebas::PaginaSola v;
  ui::tbitemMainPos* pagina = nullptr;
  ui::ControlBascula* bascula = nullptr;
};

// One refused address and the texts expected for it. nombre becomes the suffix of the test's name,
// so it must be unique and hold just letters, digits and underscores.
struct UrlPrueba {
  const char* nombre;
  const char* url;
  const char* hint;    // of edtBascula; nullptr: the edit is untouched
  const char* estado;  // edtPesoBasculaConfig
  const char* aviso;   // message box; nullptr: none
};

// Takes the window from the fixture and the case from WithParamInterface, so each address is tried
// in a new window.
class UrlInvalidaEnPrueba : public BasculaEnVentana, public ::testing::WithParamInterface<UrlPrueba> {};

TEST_P(UrlInvalidaEnPrueba, ShowsItsTextsAndStartsNoReading) {
  const UrlPrueba& c = GetParam();
  // A known text makes an untouched edit distinguishable: in the case with no hint "antes" must
  // still be there afterwards.
  Controles(&pagina->Bascula()).edtBascula->setText(QStringLiteral("antes"));
  Probar(QString::fromUtf8(c.url));
  // Checked without waiting: a bad address has to be refused inside the click itself, before any
  // reading is counted.
  EXPECT_EQ(EnCurso(), 0);
  EXPECT_TRUE(Controles(configuracion).spdbtnBascula->isEnabled());
  EXPECT_EQ(Estado(), QString::fromUtf8(c.estado));
  // With no hint expected, just the edit's text is compared; its tooltip is left unchecked.
  if (c.hint) {
    EXPECT_EQ(Controles(bascula).edtBascula->text(), QStringLiteral("Error..."));
    EXPECT_EQ(Controles(bascula).edtBascula->toolTip(), QString::fromUtf8(c.hint));
  } else {
    EXPECT_EQ(Controles(bascula).edtBascula->text(), QStringLiteral("antes"));
  }
  // The whole list is compared, so a second box, or a box where none is expected, fails the case
  // too.
  EXPECT_EQ(v.avisos->mensajes, c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList{});
}

// Shared by the addresses that do name https but are not exactly a host and a port. The texts
// differ in small ways from those of the http case ("La URL" against "la Url") and are compared
// letter by letter.
const char* const kHintMalformada = "Error: La URL de la báscula no es válida";
const char* const kEstadoMalformada = "Error... La URL de la báscula no es válida";
const char* const kAvisoMalformada = "La URL de la báscula no es válida";

INSTANTIATE_TEST_SUITE_P(
    Casos, UrlInvalidaEnPrueba,
    ::testing::Values(
        UrlPrueba{"vacia", "", nullptr, "Campo URL no puede quedar vacío", nullptr},
        UrlPrueba{"http", "http://192.168.1.20:8080", "Error: la Url de la báscula no es válida",
                  "URL inválida, el protocolo debe ser \"https\"", nullptr},
        UrlPrueba{"sin_puerto", "https://bascula", kHintMalformada, kEstadoMalformada, kAvisoMalformada},
        UrlPrueba{"ruta_tras_puerto", "https://192.168.1.20:8080/peso", kHintMalformada, kEstadoMalformada,
                  kAvisoMalformada},
        UrlPrueba{"basura_delante", "x https://h:1", kHintMalformada, kEstadoMalformada, kAvisoMalformada}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(BasculaEnVentana, TheTestShowsTheWeightAndGivesTheButtonBack) {
  BasculaFalsa b;
  b.Peso(1.25);
  // The answer is held back so that the test is certain to be still running when the button is
  // checked.
  b.Retener();
  Probar(Url(b));
  // One test at a time.
  EXPECT_FALSE(Controles(configuracion).spdbtnBascula->isEnabled());
  b.Soltar();
  ASSERT_TRUE(Terminadas());
  EXPECT_EQ(Controles(bascula).edtBascula->text(), QStringLiteral("1.25"));
  // 1.25 has an exact binary form, so the weight can be compared with ==. The texts show it
  // without padding or a unit.
  EXPECT_EQ(bascula->UltimoPeso(), 1.25);
  EXPECT_EQ(Controles(bascula).edtBascula->toolTip(), QString());
  EXPECT_EQ(Estado(), QStringLiteral("Peso en báscula: 1.25"));
  EXPECT_TRUE(Controles(configuracion).spdbtnBascula->isEnabled());
  EXPECT_TRUE(v.avisos->mensajes.isEmpty());
}

TEST_F(BasculaEnVentana, ARefusedConnectionIsToldInTheEditTheStatusAndABox) {
  // The address of the helper is moved to https and loses its last character, because anything
  // after the port would have it refused as malformed before a connection was tried.
  const QString sinServidor =
      pruebas::UrlSinServidor().replace(QStringLiteral("http://"), QStringLiteral("https://")).chopped(1);
  BasculaFalsa b;
  // A good reading comes first so that there is a weight to lose: without the 2.5, finding nullopt
  // after the failure would prove nothing.
  b.Peso(2.5);
  Probar(Url(b));
  ASSERT_TRUE(Terminadas());
  ASSERT_EQ(bascula->UltimoPeso(), 2.5);
  Probar(sinServidor);
  ASSERT_TRUE(Terminadas());
  EXPECT_EQ(Controles(bascula).edtBascula->text(), QStringLiteral("Error..."));
  // A failed reading must clear the last weight, or a caller asking for UltimoPeso would take the
  // old 2.5 as current.
  EXPECT_EQ(bascula->UltimoPeso(), std::nullopt);
  EXPECT_EQ(Controles(bascula).edtBascula->toolTip(), kHintConexion);
  EXPECT_EQ(Estado(), QStringLiteral("Error... No fue posible hacer la conexión con la báscula"));
  EXPECT_EQ(v.avisos->mensajes,
            QStringList{QStringLiteral("No fue posible hacer la conexión con la báscula.")});
  EXPECT_TRUE(Controles(configuracion).spdbtnBascula->isEnabled());
}

TEST_F(BasculaEnVentana, ACertificateOfAnotherAuthorityGivesNoWeightAndIsLogged) {
  // This scale answers, but its certificate is signed by an authority other than the one
  // configured in CABascula.
  BasculaFalsa ajena(BasculaFalsa::Certificado::OtraAutoridad);
  ajena.Peso(3);
  Probar(Url(ajena));
  ASSERT_TRUE(Terminadas());
  EXPECT_EQ(Controles(bascula).edtBascula->text(), QStringLiteral("Error..."));
  // Unlike a refused connection, this failure puts the status back to its resting text and opens
  // no box; its cause goes to the exceptions log.
  EXPECT_EQ(Estado(), QStringLiteral("Click para probar"));
  EXPECT_TRUE(v.avisos->mensajes.isEmpty());
  EXPECT_TRUE(Controles(configuracion).spdbtnBascula->isEnabled());
  EXPECT_TRUE(v.LogExcepciones().contains(QStringLiteral("Error al leer la báscula: ")));
}

TEST_F(BasculaEnVentana, ATimeOutShowsOnlyTheErrorAndLogsItsCause) {
  BasculaFalsa muda;
  muda.Retener();
  // The client factory is replaced to cut both limits to 100 ms. The address and the remaining
  // options pass through unchanged, and the client is still the real one, so the time out takes
  // its normal path.
  bascula->CrearCliente = [](const DireccionBascula& direccion, OpcionesBascula opciones) {
    opciones.ConectarMs = 100;
    opciones.LeerMs = 100;
    return NuevoClienteBascula(direccion, opciones);
  };
  Probar(Url(muda));
  ASSERT_TRUE(Terminadas());
  EXPECT_EQ(Controles(bascula).edtBascula->text(), QStringLiteral("Error..."));
  // A time out is told more quietly than a refused connection: the edit shows the error, the log
  // has the cause and the cashier gets no box.
  EXPECT_TRUE(v.avisos->mensajes.isEmpty());
  EXPECT_TRUE(Controles(configuracion).spdbtnBascula->isEnabled());
  EXPECT_TRUE(v.LogExcepciones().contains(QStringLiteral("Error al leer la báscula: ")));
}

TEST_F(BasculaEnVentana, ATestAndAPollOnTwoScalesEachShowTheirOwn) {
  BasculaFalsa probada, caja;
  probada.Peso(1.5);
  caja.Peso(2);
  // The poll reads the register's address while the test reads the one typed in the settings, so
  // the two readings go to different servers.
  v.sesion.CajaActual.UrlBascula = Url(caja);
  probada.Retener();
  Probar(Url(probada));
  // Waiting until the tested scale has the request in hand fixes the order: the test starts first
  // and, being held, ends last.
  ASSERT_TRUE(QTest::qWaitFor([&] { return probada.Esperando() == 1; }, 20000));
  bascula->CompruebaBascula();
  // A poll also writes to the settings status, so the 2 of the register's scale shows there while
  // the test is still waiting.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Estado() == QStringLiteral("Peso en báscula: 2"); }, 20000));
  EXPECT_EQ(Controles(bascula).edtBascula->text(), QStringLiteral("2"));
  probada.Soltar();
  ASSERT_TRUE(Terminadas());
  // The texts belong to whichever reading ended last: 2 from the poll gives way to 1.5 once the
  // test is let go.
  EXPECT_EQ(Controles(bascula).edtBascula->text(), QStringLiteral("1.5"));
  EXPECT_EQ(Estado(), QStringLiteral("Peso en báscula: 1.5"));
  // One request each shows that neither reading was repeated or sent to the other's scale.
  EXPECT_EQ(probada.Peticiones(), 1);
  EXPECT_EQ(caja.Peticiones(), 1);
}

TEST_F(BasculaEnVentana, AnInvalidRegisterAddressShowsTheErrorAndKeepsPolling) {
  // It is https and has a port, but the path after the port makes it invalid.
  v.sesion.CajaActual.UrlBascula = QStringLiteral("https://bascula:8080/peso");
  // Old readings are put in both places so that their replacement can be seen.
  Controles(bascula).edtBascula->setText(QStringLiteral("1"));
  Controles(configuracion).edtPesoBasculaConfig->setText(QStringLiteral("Peso en báscula: 1"));
  v.ventana->MostrarPagina(ui::Pagina::Venta);
  bascula->CompruebaBascula();
  EXPECT_EQ(EnCurso(), 0);
  EXPECT_EQ(Controles(bascula).edtBascula->text(), QStringLiteral("Error..."));
  EXPECT_EQ(Controles(bascula).edtBascula->toolTip(),
            QStringLiteral("Error: La Url de la báscula no es válida"));
  EXPECT_EQ(Estado(), QStringLiteral("Click para probar"));
  // The timer stays on after a bad address, so a later tick can pick up a corrected one.
  EXPECT_TRUE(Controles(bascula).ComprobarBascula->isActive());
}

TEST_F(BasculaEnPagina, TheManualTabPutsTheWeightInTheProductsUnitIntoTheQuantity) {
  // The company must match the IdEmpresa of the rows inserted below, which are stored under
  // company 1.
  v.sesion.IdEmpresaActual = 1;
  v.Bd().Ejecutar(
      "INSERT INTO IdsArticulos (CIDProducto, Codigo, Descripcion, UsaUnidades, "
      "IdEmpresa) VALUES (40, 'QSO', 'Queso', 1, 1)");
  v.Bd().Ejecutar(
      "INSERT INTO IdsUnidadesMedida (IdUnidadMedida, IdEmpresa, ClaveUnidad, FactorConversion) VALUES "
      "(1, 1, 'CJA', 12)");
  BasculaFalsa b;
  b.Peso(6);
  v.ventana.MostrarPagina(ui::Pagina::Venta);
  Controles(pagina).TabControl2->setCurrentWidget(Controles(pagina).tbitemManual);
  Controles(pagina).edtElementoABuscar->setText(QStringLiteral("QSO"));
  // The unit shown in this label picks the conversion: CJA has factor 12, so a weight of 6 becomes
  // 6 / 12 = 0.5 in the quantity.
  Controles(pagina).lblClaveUnidadProducto->setText(QStringLiteral("CJA"));

  // Without a valid address there is nothing to read.
  v.sesion.InfoVendedorActual.UrlBascula = QStringLiteral("http://bascula:1");
  Controles(bascula).btnBascula->click();
  EXPECT_EQ(EnCurso(), 0);
  EXPECT_EQ(Controles(bascula).edtBascula->text(), QStringLiteral("Error..."));
  EXPECT_TRUE(Controles(bascula).imgBascula->isEnabled());

  v.sesion.InfoVendedorActual.UrlBascula = Url(b);
  b.Retener();
  // The focus is in the quantity edit, so the shortcut has to work while the cashier is typing
  // there.
  Controles(pagina).edtCantidadProducto->setFocus();
  QTest::keyClick(&v.ventana, Qt::Key_J, Qt::AltModifier);
  // A mnemonic clicks as the mouse does, a moment later.
  ASSERT_TRUE(QTest::qWaitFor([&] { return EnCurso() == 1; }, 20000));
  // Both the image and the button are locked while the reading runs, since either of them can
  // start one.
  EXPECT_FALSE(Controles(bascula).imgBascula->isEnabled());
  EXPECT_FALSE(Controles(bascula).btnBascula->isEnabled());
  b.Soltar();
  ASSERT_TRUE(Terminadas());
  EXPECT_EQ(Controles(bascula).edtBascula->text(), QStringLiteral("6"));
  // The scale's edit keeps the raw 6, while the quantity gets the converted 0.5.
  EXPECT_EQ(Controles(pagina).edtCantidadProducto->text(), QStringLiteral("0.5"));
  EXPECT_TRUE(Controles(bascula).imgBascula->isEnabled());
  EXPECT_TRUE(Controles(bascula).btnBascula->isEnabled());
}

TEST_F(BasculaEnPagina, AReadingAskedForByAPageEndsInItsCallbackReadOrNot) {
  BasculaFalsa b;
  b.Peso(6);
  v.sesion.CajaActual.UrlBascula = Url(b);
  v.ventana.MostrarPagina(ui::Pagina::Venta);
  int terminadas = 0;
  std::optional<double> leido;
  // The weight is copied inside the callback, which shows that UltimoPeso is already up to date
  // when the callback runs, not just some time later.
  const auto alTerminar = [&] {
    ++terminadas;
    leido = bascula->UltimoPeso();
  };

  b.Retener();
  bascula->LeerPeso(alTerminar);
  EXPECT_EQ(bascula->LecturasEnCurso(), 1);
  // The polling timer is stopped for as long as the requested reading is in flight and is running
  // again once it ends.
  EXPECT_FALSE(Controles(bascula).ComprobarBascula->isActive());
  EXPECT_EQ(terminadas, 0);
  b.Soltar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return terminadas > 0; }, 20000));
  ASSERT_TRUE(Terminadas());
  // Counted after everything has ended, so a late second call would show as 2.
  EXPECT_EQ(terminadas, 1);
  EXPECT_EQ(leido, 6.0);
  EXPECT_TRUE(Controles(bascula).ComprobarBascula->isActive());

  // No scale at that address, or no valid address: the callback still runs, with no weight.
  for (const QString& url :
       {pruebas::UrlSinServidor().replace(QStringLiteral("http://"), QStringLiteral("https://")).chopped(1),
        QStringLiteral("http://bascula:1")}) {
    v.sesion.CajaActual.UrlBascula = url;
    // Reset before the call, so that a callback run from inside LeerPeso would be counted too.
    // leido is not reset: at the first address it still holds 6.0, and the callback has to replace
    // it with no weight.
    terminadas = 0;
    bascula->LeerPeso(alTerminar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminadas > 0; }, 20000)) << url.toStdString();
    ASSERT_TRUE(Terminadas());
    EXPECT_EQ(terminadas, 1) << url.toStdString();
    EXPECT_FALSE(leido.has_value()) << url.toStdString();
    EXPECT_EQ(Controles(bascula).edtBascula->text(), QStringLiteral("Error...")) << url.toStdString();
  }
}

TEST_F(BasculaEnPagina, TheManualReadingNeedsTheManualTabAndAProductWithUnits) {
  v.sesion.IdEmpresaActual = 1;
  v.Bd().Ejecutar(
      "INSERT INTO IdsArticulos (CIDProducto, Codigo, Descripcion, UsaUnidades, IdEmpresa) VALUES "
      "(41, 'PZA', 'Pieza', 0, 1)");
  BasculaFalsa b;
  // The address is a good one, so the missing request can't be put down to it.
  v.sesion.InfoVendedorActual.UrlBascula = Url(b);
  Controles(pagina).edtCantidadProducto->setText(QStringLiteral("3"));
  // A product that does not use units, a code that is not in the table and an empty code: each
  // leaves the scale alone.
  for (const char* numero : {"PZA", "NOEXISTE", ""}) {
    Controles(pagina).TabControl2->setCurrentWidget(Controles(pagina).tbitemManual);
    Controles(pagina).edtElementoABuscar->setText(QString::fromUtf8(numero));
    Controles(bascula).imgBascula->click();
  }
  Controles(pagina).TabControl2->setCurrentWidget(Controles(pagina).tbitemCodigoEscaner);
  Controles(bascula).imgBascula->click();
  ASSERT_TRUE(Terminadas());
  // The fake's own count is checked, so a reading started and then ignored would fail the test as
  // well.
  EXPECT_EQ(b.Peticiones(), 0);
  EXPECT_EQ(Controles(pagina).edtCantidadProducto->text(), QStringLiteral("3"));
}

// Its unit cannot be read: no weight goes into the quantity in a unit
// taken at factor 1, and the cashier learns why.
TEST_F(BasculaEnPagina, AUnitThatCannotBeReadStartsNoReadingAndSaysWhy) {
  v.sesion.IdEmpresaActual = 1;
  v.Bd().Ejecutar(
      "INSERT INTO IdsArticulos (CIDProducto, Codigo, Descripcion, UsaUnidades, IdEmpresa) VALUES "
      "(40, 'QSO', 'Queso', 1, 1)");
  // With the table gone, SQLite answers the unit's lookup with "no such table", which is the cause
  // shown in the box.
  v.Bd().Ejecutar("DROP TABLE IdsUnidadesMedida");
  BasculaFalsa b;
  b.Peso(6);
  v.sesion.InfoVendedorActual.UrlBascula = Url(b);
  v.ventana.MostrarPagina(ui::Pagina::Venta);
  Controles(pagina).TabControl2->setCurrentWidget(Controles(pagina).tbitemManual);
  Controles(pagina).edtElementoABuscar->setText(QStringLiteral("QSO"));
  Controles(pagina).lblClaveUnidadProducto->setText(QStringLiteral("CJA"));
  // The 3 stands for what the cashier typed; a failed lookup must leave it as it was.
  Controles(pagina).edtCantidadProducto->setText(QStringLiteral("3"));
  Controles(bascula).imgBascula->click();
  ASSERT_TRUE(Terminadas());
  EXPECT_EQ(b.Peticiones(), 0);
  EXPECT_EQ(Controles(pagina).edtCantidadProducto->text(), QStringLiteral("3"));
  EXPECT_EQ(
      v.avisos.mensajes,
      QStringList{QStringLiteral("No se pudo leer la unidad de medida: no such table: IdsUnidadesMedida")});
  // The refusal must not leave the control locked, so that the cashier can try again.
  EXPECT_TRUE(Controles(bascula).imgBascula->isEnabled());
}

// A page to go to and whether the timer should run there. panelAgil changes the result on
// VentaAgil, where the same page is expected on with the panel and off without it.
struct Temporizador {
  const char* nombre;
  std::optional<ui::Pagina> pagina;  // nullopt: a page of no one's
  bool panelAgil;
  bool activo;
};

class TimerBascula : public BasculaEnPagina, public ::testing::WithParamInterface<Temporizador> {};

TEST_P(TimerBascula, RunsOnlyWherePagesShowTheWeight) {
  const Temporizador& c = GetParam();
  // The fixture registers just the sale page. The other pages are empty widgets, enough for the
  // shell to switch to them.
  AgregarPagina(ui::Pagina::VentaAgil);
  AgregarPagina(ui::Pagina::Configuracion);
  auto* paginas = v.ventana.findChild<QStackedWidget*>(QStringLiteral("TabControl1"));
  auto* otra = new QWidget;
  // Added straight to the stack and not through the shell, so this page has no Pagina id. It
  // stands for a page the control knows nothing about.
  paginas->addWidget(otra);
  bool panel = c.panelAgil;
  bascula->PanelBasculaAgilVisible = [&panel] { return panel; };
  // From a page where it runs, so a stop shows.
  ASSERT_TRUE(v.ventana.MostrarPagina(ui::Pagina::Venta));
  ASSERT_TRUE(Controles(bascula).ComprobarBascula->isActive());
  if (c.pagina)
    ASSERT_TRUE(v.ventana.MostrarPagina(*c.pagina));
  else
    paginas->setCurrentWidget(otra);
  EXPECT_EQ(Controles(bascula).ComprobarBascula->isActive(), c.activo);
  // The interval is in milliseconds, so polling runs twice a second at most, and it must be the
  // same whether the timer is on or off.
  EXPECT_EQ(Controles(bascula).ComprobarBascula->interval(), 500);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TimerBascula,
    ::testing::Values(Temporizador{"pagina_venta", ui::Pagina::Venta, false, true},
                      Temporizador{"venta_agil_con_panel", ui::Pagina::VentaAgil, true, true},
                      Temporizador{"venta_agil_sin_panel", ui::Pagina::VentaAgil, false, false},
                      Temporizador{"configuracion", ui::Pagina::Configuracion, false, false},
                      Temporizador{"otra_pagina", std::nullopt, false, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(BasculaEnPagina, TheTimerStaysOffWhileAPollIsInFlight) {
  AgregarPagina(ui::Pagina::Configuracion);
  BasculaFalsa b;
  b.Peso(4);
  b.Retener();
  v.sesion.CajaActual.UrlBascula = Url(b);
  v.ventana.MostrarPagina(ui::Pagina::Venta);
  bascula->CompruebaBascula();
  // The poll turns the timer off until its answer comes, so a slow scale does not pile up
  // requests.
  EXPECT_FALSE(Controles(bascula).ComprobarBascula->isActive());
  // Coming back to the sale page does not start a second reading.
  v.ventana.MostrarPagina(ui::Pagina::Configuracion);
  // Showing the sale page normally starts the timer; with a reading in flight it has to stay off.
  v.ventana.MostrarPagina(ui::Pagina::Venta);
  EXPECT_FALSE(Controles(bascula).ComprobarBascula->isActive());
  b.Soltar();
  ASSERT_TRUE(Terminadas());
  EXPECT_EQ(Controles(bascula).edtBascula->text(), QStringLiteral("4"));
  EXPECT_TRUE(Controles(bascula).ComprobarBascula->isActive());
  // The timer that has just restarted needs 500 ms for its next tick, so at this point the held
  // poll is the one request made.
  EXPECT_EQ(b.Peticiones(), 1);
}

// A reading in flight does not hold the window open; the reader waits for
// it when it goes, and its answer lands nowhere.
TEST_F(BasculaEnVentana, TheWindowClosesWithAReadingInFlightAndItsAnswerIsDropped) {
  BasculaFalsa b;
  b.Peso(4);
  b.Retener();
  // The settings screen's side of a test, outliving the window.
  struct : ui::PantallaPruebaBascula {
    void MostrarEstadoBascula(const QString& texto) override { mostrado = texto; }
    void HabilitarPruebaBascula(bool) override {}
    QString mostrado;
  } estado;
  // The recorder takes the place of the real settings screen. It is a local of the test, so it is
  // still alive to record any text that arrives after the window has gone.
  bascula->EstablecerConfiguracion(estado);
  v.sesion.CajaActual.UrlBascula = Url(b);
  v.ventana->MostrarPagina(ui::Pagina::Venta);
  bascula->CompruebaBascula();
  // The request must have reached the scale before the window closes, or there would be no reading
  // in flight to test.
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Esperando() == 1; }, 20000));
  EXPECT_TRUE(v.ventana->close());
  // The scale answers while the window is being destroyed.
  QTimer::singleShot(0, [&b] { b.Soltar(); });
  // From here on pagina, configuracion and bascula point to destroyed objects; the checks below
  // use just the fake scale and the recorder.
  v.ventana.reset();
  EXPECT_EQ(b.Peticiones(), 1);
  // Zero waiting shows that the held answer was really released during the destruction, so the
  // empty text below means dropped and not still pending.
  EXPECT_EQ(b.Esperando(), 0);
  EXPECT_TRUE(estado.mostrado.isEmpty()) << estado.mostrado.toStdString();
}

}  // namespace
