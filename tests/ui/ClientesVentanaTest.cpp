// Customers through the real window against the fake back office: the form
// adds and changes a customer, "Baja" acts only on the one loaded, a failed
// save stores nothing and creates nothing twice, and the sale page takes the
// new customer by number and from the selection modal.

#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "ControlesClientes.h"
#include "ControlesVenta.h"
#include "RecorridoFoco.h"
#include "VentaPrueba.h"
#include "core/ui/MenuLateral.h"
#include "sale/Venta.h"
#include "sale/ui/PantallaClientes.h"
#include "sale/ui/SeleccionClientes.h"
#include "support/Espera.h"
#include "support/TiendaPermisos.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;

namespace {

// Scanned whenever a test needs a line on the ticket, since a change of customer behaves
// differently with one.
const QString kJabon = QStringLiteral("7501026005947");
// Apostrophe, double quotes and percent sign would upset SQL or a request put together without
// binding or escaping. The name is compared in the request, the local row and the sale page.
const QString kRazonSocial = QStringLiteral("O'Brien \"Hnos\" 100%");

// Drives the customer page as a cashier would and then looks in three places: the requests the
// fake back office received, the local IdsClientes table and the messages collected in avisos.
// Saves and status changes finish later than the click, so tests wait for the page to stop working
// before they look.
class ClientesVentana : public pruebas::VentaPrueba {
 protected:
  void SetUp() override {
    pruebas::VentaPrueba::SetUp();
    // A fatal failure in the base set-up returns only from that function, so it has to be checked
    // here before the window is used.
    if (HasFatalFailure()) return;
    // The fixture's cashier has both customer entries under "Ventas".
    c = ventana->findChild<ui::PantallaClientes*>(QStringLiteral("tbItemClientes"));
    ASSERT_NE(c, nullptr);
    // Drops the requests recorded during set-up, so the counts in a test cover its own calls only.
    backoffice.Limpiar();
  }

  void ElegirEnMenu(const QString& texto) {
    QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
    // Searches all levels for the exact text, accents included. Exactly one match is required, so
    // an entry missing from the menu or listed twice stops the helper before it selects anything.
    const auto encontrados = arbol->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(encontrados.size(), 1) << texto.toStdString();
    arbol->setCurrentItem(encontrados.first());
  }
  // Every required field of the form, as a cashier fills it.
  void Llenar(const QString& numero) {
    // Only the number varies. The lists are filled by their text, and saving has to turn that text
    // into ids: "Norte" is expected to be sent as zone 2. A test that needs another value
    // overwrites it after this call.
    const auto k = Controles(c);
    k.edtNumeroClienteAgregar->setText(numero);
    k.edtAliasClienteAgregar->setText(QStringLiteral("Hnos"));
    k.edtRazonSocialClienteAgregar->setText(kRazonSocial);
    k.edtRFCClienteAgregar->setText(QStringLiteral("OBH900101AB1"));
    k.edtEstatusClienteAgregar->setText(QStringLiteral("Activo"));
    k.edtlstPais->setText(QStringLiteral("México"));
    k.edtlstEstado->setText(QStringLiteral("Puebla"));
    k.edtCiudadAgregarCliente->setText(QStringLiteral("San Pedro Cholula"));
    k.edtMunicipioAgregarCliente->setText(QStringLiteral("Cholula"));
    k.edtlstZona->setText(QStringLiteral("Norte"));
    k.edtCorreoContactoAgregarCliente->setText(QStringLiteral("compras@obrien.com.mx"));
    k.edtlstCategoriaCliente->setText(QStringLiteral("Mayorista"));
    k.edtlstCategoriaPrecio->setText(QStringLiteral("Mayoreo"));
  }
  void Esperar() {
    // Runs until the page has no call in progress. The assertion leaves only this helper, so on a
    // timeout the caller goes on to its own checks.
    ASSERT_TRUE(pruebas::Esperar([this] { return !c->Trabajando(); }));
  }
  // Returns once the answer has been dealt with. Tests that must act while the call is still
  // running click the button themselves.
  void Guardar() {
    Controles(c).spdbtnAceptarAgregarCliente->click();
    Esperar();
  }
  // Opens the catalogue and picks the customer by number, as a click on its row would. The mode
  // check proves that the form now holds an existing customer, without which a later save would be
  // an add.
  void Cargar(const QString& numero) {
    ElegirEnMenu(QStringLiteral("Catálogo de Clientes"));
    c->ListView1ItemClickEx(numero);
    ASSERT_EQ(c->ModoFicha(), ui::PantallaClientes::Modo::Modificar) << numero.toStdString();
  }
  // Returns copies in the order of arrival, so a test can count calls to one operation and read
  // their parameters even after the record is cleared.
  QList<pruebas::BackofficeFalso::PeticionRecibida> Llamadas(const QString& operacion) {
    QList<pruebas::BackofficeFalso::PeticionRecibida> llamadas;
    for (const auto& p : backoffice.Peticiones())
      if (p.operacion == operacion) llamadas << p;
    return llamadas;
  }
  // Reads the number kept in each item's user data, not the text on show, so the check does not
  // depend on how a row is worded.
  QStringList Catalogo() {
    QStringList numeros;
    for (int i = 0; i < Controles(c).ListView1->count(); ++i)
      numeros << Controles(c).ListView1->item(i)->data(Qt::UserRole).toString();
    return numeros;
  }
  // The statement must have a :PNumero parameter and return one count. COUNT gives a row even when
  // nothing matches, so the step needs no check.
  int Contar(const QByteArray& sql, const QString& numero) {
    bd::Sentencia s = Bd().Preparar(sql);
    s.Enlazar("PNumero", numero);
    s.Siguiente();
    return int(s.Entero64En(0));
  }
  // Zero means nothing was stored, one a proper save, and two a customer written twice.
  int FilasCliente(const QString& numero) {
    return Contar("SELECT COUNT(*) FROM IdsClientes WHERE NumeroCliente = :PNumero", numero);
  }
  int Pedidos() {
    bd::Sentencia s = Bd().Preparar("SELECT COUNT(*) FROM IdsPedidos");
    s.Siguiente();
    return int(s.Entero64En(0));
  }
  // Attached to assertions so that a failure shows what the page told the cashier.
  QString Mensajes() const { return avisos->mensajes.join(u'\n'); }

  // Found inside the window, which owns it.
  ui::PantallaClientes* c = nullptr;
};

TEST_F(ClientesVentana, ANewCustomerIsListedAndBecomesTheSalesCustomerByNumberAndFromTheModal) {
  ElegirEnMenu(QStringLiteral("Nuevo Cliente"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Clientes);
  EXPECT_EQ(Controles(c).TabClientes->currentWidget(), Controles(c).tbItemAgregarCliente);
  EXPECT_EQ(Controles(c).edtEstatusClienteAgregar->text(), QStringLiteral("Activo"));
  EXPECT_EQ(Controles(c).spdbtnAceptarAgregarCliente->text(), QStringLiteral("Guardar"));
  // Neither action has a customer to work on while a new one is being typed.
  EXPECT_FALSE(Controles(c).spdbtnBajaCliente->isEnabled());
  EXPECT_FALSE(Controles(c).spdbtnBloquearCliente->isEnabled());
  Llenar(QStringLiteral("C-500"));

  // The city comes from the pick list, which fills city and locality alike.
  c->findChild<QPushButton*>(QStringLiteral("btnlstMunicipio"))->click();
  // The list's rows arrive after the click, so the panel is looked at only when the page is idle.
  Esperar();
  ASSERT_TRUE(Controles(c).trectFondoLst->isVisible());
  const auto ciudades =
      Controles(c).lstLista->findItems(QStringLiteral("San Pedro Cholula"), Qt::MatchExactly);
  ASSERT_EQ(ciudades.size(), 1);
  c->lstListaItemClickEx(ciudades.first());
  EXPECT_FALSE(Controles(c).trectFondoLst->isVisible());
  // The form was filled with "Cholula" here; the picked row replaces it, which shows that one
  // choice sets both fields.
  EXPECT_EQ(Controles(c).edtMunicipioAgregarCliente->text(), QStringLiteral("San Pedro Cholula"));

  Guardar();
  // Going back to the catalogue tab is the sign of a completed save. It is asserted because the
  // rest of the test needs the customer to exist.
  ASSERT_EQ(Controles(c).TabClientes->currentWidget(), Controles(c).tbItemAltaClientes)
      << Mensajes().toStdString();
  EXPECT_TRUE(Catalogo().contains(QStringLiteral("C-500")));
  const auto altas = Llamadas(QStringLiteral("AgregarClienteRetornaIdCliente"));
  ASSERT_EQ(altas.size(), 1);
  const auto& alta = altas.first();
  EXPECT_EQ(alta.Parametro(QStringLiteral("numeroCliente")), QStringLiteral("C-500"));
  EXPECT_EQ(alta.Parametro(QStringLiteral("razonSocial")), kRazonSocial);
  // The ids come from the texts on the form: the picked city gives 6, "Norte" gives 2, "Activo"
  // gives 1, and "Mayorista" and "Mayoreo" give 2 each.
  EXPECT_EQ(alta.Parametro(QStringLiteral("idCiudad")), QStringLiteral("6"));
  EXPECT_EQ(alta.Parametro(QStringLiteral("idZona")), QStringLiteral("2"));
  EXPECT_EQ(alta.Parametro(QStringLiteral("estatus")), QStringLiteral("1"));
  EXPECT_EQ(alta.Parametro(QStringLiteral("idCategoriaCliente")), QStringLiteral("2"));
  EXPECT_EQ(alta.Parametro(QStringLiteral("idCategoriaPrecio")), QStringLiteral("2"));
  // Neither this value nor the visit frequency is filled in by the test, so 1 and 0 are what the
  // form sends by itself.
  EXPECT_EQ(alta.Parametro(QStringLiteral("precioProducto")), QStringLiteral("1"));
  EXPECT_EQ(alta.Parametro(QStringLiteral("frecuenciaVisita")), QStringLiteral("0"));
  EXPECT_EQ(alta.Parametro(QStringLiteral("municipio")), QStringLiteral("San Pedro Cholula"));
  // A new number is looked up once before the create call.
  ASSERT_EQ(Llamadas(QStringLiteral("ExisteClientePorNumero")).size(), 1);
  bd::Sentencia fila = Bd().Preparar(
      "SELECT ID, CIDCliente, RazonSocial, IdCiudad, IdEstatusCliente FROM IdsClientes WHERE NumeroCliente = "
      "'C-500'");
  ASSERT_TRUE(fila.Siguiente());
  // The id in the answer goes into both ID and CIDCliente. Comparing it with the last customer
  // held by the fake back office shows that it was given there and not made up locally.
  const int id = fila.Entero("CIDCliente");
  EXPECT_GT(id, 0);
  EXPECT_EQ(fila.Entero("ID"), id);
  EXPECT_EQ(fila.Texto("RazonSocial"), kRazonSocial);
  EXPECT_EQ(fila.Entero("IdCiudad"), 6);
  EXPECT_EQ(fila.Entero("IdEstatusCliente"), 1);
  EXPECT_EQ(backoffice.FilasFixture(QStringLiteral("clientes")).last().value(QStringLiteral("IdCliente")),
            QString::number(id));

  // On the sale page, with a line on the ticket, "&Buscar" with its number.
  ElegirEnMenu(QStringLiteral("Nueva Venta"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
  Escanear(kJabon);
  ASSERT_EQ(Filas(), 1) << Mensajes().toStdString();
  // Counted before the change of customer, so the checks below are differences and do not depend
  // on the orders already stored.
  const int pedidos = Pedidos();
  Controles(p).edtClienteSeleccionado->setText(QStringLiteral("C-500"));
  // A customer found by number takes the sale directly, without the modal. The ticket had one
  // line, so it is parked as an order and the new customer starts with an empty one.
  Controles(p).spdbtnBuscaClientesModal->click();
  EXPECT_EQ(p->venta().Cliente().IdCliente, id);
  EXPECT_EQ(Controles(p).edtRazonSocialCliente->text(), kRazonSocial);
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Pedidos(), pedidos + 1) << "the ticket with a line is parked first";

  // The same number again changes nothing.
  Escanear(kJabon);
  Controles(p).spdbtnBuscaClientesModal->click();
  // The line stays and no order is added, because the sale already belongs to C-500.
  EXPECT_EQ(Filas(), 1);
  EXPECT_EQ(Pedidos(), pedidos + 1);

  // A number nobody has opens the modal with the message; cancelling gives
  // the sale's number back.
  auto* modal = ventana->findChild<ui::SeleccionClientes*>(QStringLiteral("trectSeleccionClientes"));
  ASSERT_NE(modal, nullptr);
  Controles(p).edtClienteSeleccionado->setText(QStringLiteral("nadie"));
  Controles(p).spdbtnBuscaClientesModal->click();
  ASSERT_TRUE(modal->isVisible());
  EXPECT_EQ(Controles(modal).lblMensajeErrorModalCliente->text(),
            QStringLiteral("No se encontró el cliente"));
  EXPECT_TRUE(Controles(p).edtClienteSeleccionado->text().isEmpty());
  // The modal had emptied the number field, so cancelling must put C-500 back there while the
  // ticket keeps its line.
  modal->spdbtnCancelarClienteListaClick();
  EXPECT_FALSE(modal->isVisible());
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("C-500"));
  EXPECT_EQ(Filas(), 1);

  // From the modal: the name filter finds another customer, who takes the sale.
  Controles(p).edtClienteSeleccionado->clear();
  // An empty number opens the modal without any search by number.
  Controles(p).spdbtnBuscaClientesModal->click();
  ASSERT_TRUE(modal->isVisible());
  // Both filters are filled on purpose. The single row found is 0002 and not C-500, so the name
  // prevails over the number, and "doña" matches "Doña" whatever the case.
  Controles(modal).edtNombreClienteFiltro->setText(QStringLiteral("doña"));
  Controles(modal).edtNumeroCliente->setText(QStringLiteral("C-500"));
  Controles(modal).spdbtnConsultaClientesFiltro->click();
  ASSERT_EQ(Controles(modal).strgrdClientes->rowCount(), 1);
  EXPECT_EQ(Controles(modal).strgrdClientes->item(0, 0)->text(), QStringLiteral("0002/Tienda Doña Ana"));
  // The test selects no row, so accepting takes the only one found.
  Controles(modal).spdbtnAceptarClienteLista->click();
  EXPECT_FALSE(modal->isVisible());
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0002"));
  EXPECT_EQ(p->venta().Cliente().IdCliente, 2);
  EXPECT_EQ(Filas(), 0);
  // One order was parked by the change by number and a second by this change, as the repeated scan
  // had left a line on the ticket.
  EXPECT_EQ(Pedidos(), pedidos + 2);
}

TEST_F(ClientesVentana, ChangingACustomerAsksTheNumberOnlyWhenItChanged) {
  Cargar(QStringLiteral("0002"));
  EXPECT_EQ(Controles(c).spdbtnAceptarAgregarCliente->text(), QStringLiteral("Modificar"));
  EXPECT_TRUE(Controles(c).spdbtnBajaCliente->isEnabled());
  // Every field is written again but the number stays 0002, so saving must send the change without
  // asking whether the number exists.
  Llenar(QStringLiteral("0002"));
  Controles(c).edtCalleAgregarCliente->setText(QStringLiteral("5 de Mayo"));
  Guardar();
  EXPECT_TRUE(Llamadas(QStringLiteral("ExisteClientePorNumero")).isEmpty());
  const auto cambios = Llamadas(QStringLiteral("ModificarCliente"));
  ASSERT_EQ(cambios.size(), 1) << Mensajes().toStdString();
  EXPECT_EQ(cambios.first().Parametro(QStringLiteral("IdCliente")), QStringLiteral("2"));
  EXPECT_EQ(cambios.first().Parametro(QStringLiteral("calle")), QStringLiteral("5 de Mayo"));
  // The street is read back from the local table, which shows that the change was stored there as
  // well as sent.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsClientes WHERE NumeroCliente = :PNumero AND Calle = '5 de Mayo'",
                   QStringLiteral("0002")),
            1);
  EXPECT_EQ(Controles(c).TabClientes->currentWidget(), Controles(c).tbItemAltaClientes);
  // After a save the form lets go of the customer, so the next save cannot change 0002 by
  // accident.
  EXPECT_EQ(c->ModoFicha(), ui::PantallaClientes::Modo::Agregar);

  // Another customer's number is refused before any change is sent.
  backoffice.Limpiar();
  Cargar(QStringLiteral("0002"));
  // 0003 belongs to another customer. Since the number differs from the one loaded, it is looked
  // up once, and the answer stops the save.
  Llenar(QStringLiteral("0003"));
  Guardar();
  EXPECT_TRUE(avisos->mensajes.contains(QStringLiteral("El Número Cliente capturado ya existe")))
      << Mensajes().toStdString();
  EXPECT_EQ(Llamadas(QStringLiteral("ExisteClientePorNumero")).size(), 1);
  EXPECT_TRUE(Llamadas(QStringLiteral("ModificarCliente")).isEmpty());
  // The form stays open so that the cashier can correct the number.
  EXPECT_EQ(Controles(c).TabClientes->currentWidget(), Controles(c).tbItemAgregarCliente);
}

// The form's buttons show whole on a small screen and a large one, at rest
// and with the list of missing fields; its title names what it does.
TEST_F(ClientesVentana, TheFormShowsItsButtonsWholeAndTitlesWhatItDoes) {
  ElegirEnMenu(QStringLiteral("Nuevo Cliente"));  // the page is built when first asked for
  const auto k = Controles(c);
  // Measures the four buttons in the form's present state; the text passed in names that state in
  // a failure.
  const auto enteros = [&k](const char* estado) {
    for (QPushButton* b : {k.spdbtnBloquearCliente, k.spdbtnBajaCliente, k.spdbtnCancelarAgregarCliente,
                           k.spdbtnAceptarAgregarCliente}) {
      // The rectangle each button is drawn in, whole in sight.
      const QWidget* marco = b->parentWidget();
      // The visible region leaves out whatever an ancestor clips or a sibling covers, so it equals
      // the full rectangle only when the whole frame can be seen.
      EXPECT_EQ(marco->visibleRegion(), QRegion(marco->rect())) << estado << ": " << b->text().toStdString();
    }
  };
  const QSize pantallas[] = {{1366, 768}, {1920, 1080}};
  for (const QSize& pantalla : pantallas) {
    SCOPED_TRACE(pantalla.width());
    ventana->resize(pantalla);
    ElegirEnMenu(QStringLiteral("Nuevo Cliente"));
    // The layout is recalculated through events after a resize, so they must run before anything
    // is measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(k.lblTituloAgregarCliente->text(), QStringLiteral("Agregar Cliente"));
    enteros("at rest");
    k.spdbtnAceptarAgregarCliente->click();  // nothing filled: the missing fields are listed
    QCoreApplication::processEvents();
    // Asserted so that the next measurement is really taken with the list on show, since its text
    // takes space from the buttons.
    ASSERT_FALSE(k.lblMensajeObligatorios->text().isEmpty());
    enteros("with the missing fields");
    Cargar(QStringLiteral("0002"));
    QCoreApplication::processEvents();
    EXPECT_EQ(k.lblTituloAgregarCliente->text(), QStringLiteral("Modificar Cliente"));
    enteros("a customer loaded");
    // Cancelling drops the loaded customer, so the next screen size starts from the form at rest.
    k.spdbtnCancelarAgregarCliente->click();
  }
}

TEST_F(ClientesVentana, BajaActsOnlyOnTheCustomerLoadedAndDropsItFromTheCatalogue) {
  Cargar(QStringLiteral("0002"));
  c->spdbtnCancelarAgregarClienteClick();
  EXPECT_FALSE(Controles(c).spdbtnBajaCliente->isEnabled());
  // The handlers are called directly because click() does nothing on a disabled button. This way
  // it is their own check for a loaded customer that is tested, not the button's state.
  c->spdbtnBajaClienteClick();
  c->spdbtnBloquearClienteClick();
  Esperar();
  EXPECT_TRUE(Llamadas(QStringLiteral("ModificarEstatusCliente")).isEmpty());

  Cargar(QStringLiteral("0003"));
  Controles(c).spdbtnBajaCliente->click();
  Esperar();
  const auto llamadas = Llamadas(QStringLiteral("ModificarEstatusCliente"));
  ASSERT_EQ(llamadas.size(), 1) << Mensajes().toStdString();
  // The customer's id and the new status both happen to be 3, so each is checked under its own
  // parameter name.
  EXPECT_EQ(llamadas.first().Parametro(QStringLiteral("IdCliente")), QStringLiteral("3"));
  EXPECT_EQ(llamadas.first().Parametro(QStringLiteral("IdEstatusCliente")), QStringLiteral("3"));
  EXPECT_EQ(Controles(c).TabClientes->currentWidget(), Controles(c).tbItemAltaClientes);
  // The row stays in the table with the "Baja" status, but the catalogue no longer lists it; 0002
  // is still there, so only the chosen customer has gone.
  EXPECT_FALSE(Catalogo().contains(QStringLiteral("0003")));
  EXPECT_TRUE(Catalogo().contains(QStringLiteral("0002")));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsClientes WHERE NumeroCliente = :PNumero AND IdEstatusCliente = 3 "
                   "AND Estatus = 'Baja'",
                   QStringLiteral("0003")),
            1);
}

// A menu entry or a log-out while a change or a "Baja" waits for the back
// office leaves the answer on the customer it was started for.
TEST_F(ClientesVentana, LeavingWhileACallRunsKeepsItsAnswerOnTheCustomerItWasFor) {
  // A row with a zero id would mean that the answer was written from a form already emptied by
  // leaving the page.
  const auto filasSinId = [this] {
    bd::Sentencia s = Bd().Preparar("SELECT COUNT(*) FROM IdsClientes WHERE ID = 0 OR CIDCliente = 0");
    s.Siguiente();
    return int(s.Entero64En(0));
  };
  const auto enBaja = [this](const QString& numero) {
    return Contar("SELECT COUNT(*) FROM IdsClientes WHERE NumeroCliente = :PNumero AND Estatus = 'Baja'",
                  numero);
  };
  // Checks the number and the street together, which takes two bound values where Contar binds
  // one.
  const auto conCalle = [this](const QString& numero, const QString& calle) {
    bd::Sentencia s =
        Bd().Preparar("SELECT COUNT(*) FROM IdsClientes WHERE NumeroCliente = :PNumero AND Calle = :PCalle");
    s.Enlazar("PNumero", numero);
    s.Enlazar("PCalle", calle);
    s.Siguiente();
    return int(s.Entero64En(0));
  };
  // Each pass has a street of its own, so the second cannot succeed on the value left by the
  // first. Each also has its own customer for the "Baja", because the catalogue drops that
  // customer and it could not be loaded again.
  const struct {
    const char* entrada;
    const char* calle;
    const char* baja;
  } casos[] = {{"Nuevo Cliente", "Calle Uno", "0003"}, {"Catálogo de Clientes", "Calle Dos", "0004"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.entrada);
    const QString entrada = QString::fromUtf8(caso.entrada);
    Cargar(QStringLiteral("0002"));
    Llenar(QStringLiteral("0002"));
    Controles(c).edtCalleAgregarCliente->setText(QString::fromUtf8(caso.calle));
    // Clicked without waiting, since the menu entry has to be chosen while the call is still in
    // progress.
    Controles(c).spdbtnAceptarAgregarCliente->click();
    // If the call had already ended, leaving the page would prove nothing, so the test stops here.
    ASSERT_TRUE(c->Trabajando());
    ElegirEnMenu(entrada);
    Esperar();
    // Exactly one row shows that the late answer updated the customer and did not insert a second
    // one.
    EXPECT_EQ(FilasCliente(QStringLiteral("0002")), 1) << Mensajes().toStdString();
    EXPECT_EQ(filasSinId(), 0);
    EXPECT_EQ(conCalle(QStringLiteral("0002"), QString::fromUtf8(caso.calle)), 1);

    const QString baja = QString::fromUtf8(caso.baja);
    Cargar(baja);
    Controles(c).spdbtnBajaCliente->click();
    // The same check for a status change: the page is left before the answer arrives.
    ASSERT_TRUE(c->Trabajando());
    ElegirEnMenu(entrada);
    Esperar();
    EXPECT_EQ(enBaja(baja), 1) << Mensajes().toStdString();
    EXPECT_FALSE(Catalogo().contains(baja));
  }

  // A log-out: the answer lands on its customer, then the form empties.
  Cargar(QStringLiteral("0002"));
  Llenar(QStringLiteral("0002"));
  Controles(c).edtCalleAgregarCliente->setText(QStringLiteral("Calle Tres"));
  Controles(c).spdbtnAceptarAgregarCliente->click();
  ASSERT_TRUE(c->Trabajando());
  ElegirEnMenu(QStringLiteral("Cerrar Sesión"));
  Esperar();
  EXPECT_EQ(FilasCliente(QStringLiteral("0002")), 1);
  EXPECT_EQ(filasSinId(), 0);
  EXPECT_EQ(conCalle(QStringLiteral("0002"), QStringLiteral("Calle Tres")), 1);
  // The form may empty some time after the call has ended, so this is polled and not read once.
  EXPECT_TRUE(pruebas::Esperar([this] { return Controles(c).edtNumeroClienteAgregar->text().isEmpty(); }));
  EXPECT_EQ(c->ModoFicha(), ui::PantallaClientes::Modo::Agregar);
}

// The back office took the "Baja" but the local row could not change: the
// fixed text, never the engine's message.
TEST_F(ClientesVentana, AFailedLocalStatusWriteShowsTheFixedText) {
  Cargar(QStringLiteral("0003"));
  // The trigger aborts each update of a row in IdsClientes, so the back office accepts the change
  // while the local write fails.
  Bd().Ejecutar(
      "CREATE TRIGGER sin_cambios BEFORE UPDATE ON IdsClientes BEGIN SELECT RAISE(ABORT, 'sin espacio'); "
      "END");
  Controles(c).spdbtnBajaCliente->click();
  Esperar();
  ASSERT_EQ(Llamadas(QStringLiteral("ModificarEstatusCliente")).size(), 1);
  // The whole list is compared, so any further message would fail the test as well.
  EXPECT_EQ(avisos->mensajes,
            QStringList{QStringLiteral("Ocurrió un error al guardar el cliente en BD Local")});
  const QString log = carpeta.Leer(QStringLiteral("LogExcepcionesPosDesconectado.txt"));
  // SQLite reports RAISE(ABORT) as a constraint error, code 19. The log must carry that code
  // without the trigger's own text.
  EXPECT_TRUE(log.contains(QStringLiteral("código 19"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("sin espacio"))) << log.toStdString();
}

TEST_F(ClientesVentana, AFailedOrRefusedAddStoresNothingAndKeepsTheForm) {
  ElegirEnMenu(QStringLiteral("Nuevo Cliente"));
  Llenar(QStringLiteral("C-600"));

  // Refused: its message, as plain text.
  pruebas::BackofficeFalso::Guion rechazo;
  rechazo.modo = pruebas::BackofficeFalso::Guion::Modo::EstadoDistinto;
  rechazo.mensaje = QStringLiteral("<b>Licencia vencida</b>");
  backoffice.Programar(QStringLiteral("AgregarClienteRetornaIdCliente"), rechazo);
  Guardar();
  // The tags must come through unchanged, since the list is compared with the exact text the back
  // office sent.
  EXPECT_EQ(avisos->mensajes, QStringList{rechazo.mensaje});
  EXPECT_EQ(FilasCliente(QStringLiteral("C-600")), 0);

  // An answer whose id is not a whole number above 0 stores nothing either.
  for (const char* valor : {"abc", "0", "-5", "1.5", ""}) {
    // Cleared on each pass, so the count of one below belongs to the value being tried.
    backoffice.Limpiar();
    // The envelope reports success with idRespuesta 0, so the value in valorRespuesta is the only
    // thing that can make the page turn the answer down.
    const QByteArray cuerpo =
        QByteArray(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
            "<AgregarClienteRetornaIdClienteResponse xmlns=\"http://tempuri.org/\">"
            "<AgregarClienteRetornaIdClienteResult><idRespuesta>0</idRespuesta>"
            "<mensajeRespuesta>Exito!</mensajeRespuesta><valorRespuesta>") +
        valor +
        "</valorRespuesta></AgregarClienteRetornaIdClienteResult></AgregarClienteRetornaIdClienteResponse>"
        "</soap:Body></soap:Envelope>";
    // The function returns the whole body for index 0 and nothing after it.
    backoffice.ProgramarCuerpo(QStringLiteral("AgregarClienteRetornaIdCliente"),
                               {[cuerpo](qint64 i) { return i == 0 ? cuerpo : QByteArray(); }});
    // The form was kept after the previous refusal, so the same C-600 is sent again without being
    // filled in anew.
    Guardar();
    EXPECT_EQ(Llamadas(QStringLiteral("AgregarClienteRetornaIdCliente")).size(), 1) << valor;
    EXPECT_EQ(FilasCliente(QStringLiteral("C-600")), 0) << valor;
    EXPECT_EQ(Controles(c).TabClientes->currentWidget(), Controles(c).tbItemAgregarCliente) << valor;
  }

  // The back office stops while the add waits: nothing stored, the form
  // kept, and a second "Guardar" meanwhile starts nothing.
  avisos->mensajes.clear();
  backoffice.Limpiar();
  pruebas::BackofficeFalso::Guion lento;
  // A delay of 60000 ms is a full minute, which keeps the call open until the back office is
  // stopped.
  lento.demoraMs = 60000;
  backoffice.Programar(QStringLiteral("AgregarClienteRetornaIdCliente"), lento);
  Controles(c).spdbtnAceptarAgregarCliente->click();
  ASSERT_TRUE(c->Trabajando());
  EXPECT_FALSE(Controles(c).spdbtnAceptarAgregarCliente->isEnabled());
  // The button is disabled by now, so the handler is called directly to show that it too refuses
  // to start while a call runs.
  c->spdbtnAceptarAgregarClienteClick();
  // Waits until the request has reached the back office. Stopping earlier could break the
  // connection before the create call was recorded, and the count below would not hold.
  ASSERT_TRUE(pruebas::EsperarValor(
      [this] { return Llamadas(QStringLiteral("AgregarClienteRetornaIdCliente")).size(); }, 1));
  backoffice.Detener();
  Esperar();
  EXPECT_EQ(Llamadas(QStringLiteral("AgregarClienteRetornaIdCliente")).size(), 1);
  ASSERT_EQ(avisos->mensajes.size(), 1);
  // Only the fixed part of the message is checked, as the rest depends on how the connection
  // failed.
  EXPECT_TRUE(avisos->mensajes.first().contains(QStringLiteral(" Error al agregar el cliente : ")))
      << Mensajes().toStdString();
  EXPECT_EQ(FilasCliente(QStringLiteral("C-600")), 0);
  EXPECT_EQ(Controles(c).TabClientes->currentWidget(), Controles(c).tbItemAgregarCliente);
  // What was typed is still there and the button works again, so the cashier can retry.
  EXPECT_EQ(Controles(c).edtNumeroClienteAgregar->text(), QStringLiteral("C-600"));
  EXPECT_TRUE(Controles(c).spdbtnAceptarAgregarCliente->isEnabled());
}

TEST_F(ClientesVentana, AFailedLocalInsertThenGuardarWritesTheRowWithoutASecondCreate) {
  ElegirEnMenu(QStringLiteral("Nuevo Cliente"));
  Llenar(QStringLiteral("C-700"));
  // Only inserts into the local table are blocked, so the create call succeeds and the failure
  // comes after the back office already has the customer.
  Bd().Ejecutar(
      "CREATE TRIGGER sin_altas BEFORE INSERT ON IdsClientes BEGIN SELECT RAISE(ABORT, 'sin espacio'); END");
  Guardar();
  EXPECT_EQ(avisos->mensajes,
            QStringList{QStringLiteral("Ocurrió un error al guardar el cliente en BD Local")});
  EXPECT_EQ(FilasCliente(QStringLiteral("C-700")), 0);
  EXPECT_EQ(Controles(c).TabClientes->currentWidget(), Controles(c).tbItemAgregarCliente);
  // Asserted before the retry, because the later count of one means something only if this first
  // create took place.
  ASSERT_EQ(Llamadas(QStringLiteral("AgregarClienteRetornaIdCliente")).size(), 1);
  // The log names the engine's code (a constraint, 19), never the customer.
  const QString log = carpeta.Leer(QStringLiteral("LogExcepcionesPosDesconectado.txt"));
  EXPECT_TRUE(log.contains(QStringLiteral("código 19"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("O'Brien"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("C-700"))) << log.toStdString();

  // With the trigger gone the local write can succeed, and the form has not been touched since the
  // first attempt.
  Bd().Ejecutar("DROP TRIGGER sin_altas");
  Guardar();
  // The record was not cleared in between, so one create and one lookup cover both saves: the
  // second wrote the row from the answer it already had.
  EXPECT_EQ(Llamadas(QStringLiteral("AgregarClienteRetornaIdCliente")).size(), 1);
  EXPECT_EQ(Llamadas(QStringLiteral("ExisteClientePorNumero")).size(), 1);
  bd::Sentencia fila = Bd().Preparar("SELECT ID, CIDCliente FROM IdsClientes WHERE NumeroCliente = 'C-700'");
  ASSERT_TRUE(fila.Siguiente());
  EXPECT_EQ(fila.Entero("ID"), fila.Entero("CIDCliente"));
  // The stored id is the one given by the first create, so the local row and the back office name
  // the same customer.
  EXPECT_EQ(QString::number(fila.Entero("CIDCliente")),
            backoffice.FilasFixture(QStringLiteral("clientes")).last().value(QStringLiteral("IdCliente")));
  EXPECT_EQ(Controles(c).TabClientes->currentWidget(), Controles(c).tbItemAltaClientes);
}

TEST_F(ClientesVentana, TheSelectionModalWorksFromTheKeyboard) {
  auto* modal = ventana->findChild<ui::SeleccionClientes*>(QStringLiteral("trectSeleccionClientes"));
  ASSERT_NE(modal, nullptr);
  Controles(p).edtClienteSeleccionado->clear();
  Controles(p).spdbtnBuscaClientesModal->click();
  ASSERT_TRUE(modal->isVisible());
  // The modal puts the focus in its number filter when it opens, ready for typing, and the ring
  // below starts there.
  ASSERT_EQ(pruebas::NombreFoco(), QStringLiteral("edtNumeroCliente"));
  pruebas::RecorrerAnillo({"edtNumeroCliente", "edtNombreClienteFiltro", "spdbtnConsultaClientesFiltro",
                           "strgrdClientes", "spdbtnAceptarClienteLista", "spdbtnCancelarClienteLista"});

  // Enter in a filter with text searches; Enter on the grid takes its row.
  QTest::keyClicks(Controles(modal).edtNumeroCliente, QStringLiteral("0003"));
  // Enter starts the search, and with one row found the focus moves to the grid, which is why the
  // next Enter can accept that row without a Tab.
  QTest::keyClick(Controles(modal).edtNumeroCliente, Qt::Key_Return);
  ASSERT_EQ(Controles(modal).strgrdClientes->rowCount(), 1);
  ASSERT_EQ(pruebas::NombreFoco(), QStringLiteral("strgrdClientes"));
  QTest::keyClick(Controles(modal).strgrdClientes, Qt::Key_Return);
  EXPECT_FALSE(modal->isVisible());
  // The sale now has customer 3, reached without a click inside the modal.
  EXPECT_EQ(p->venta().Cliente().IdCliente, 3);
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0003"));
}

// The grid's text is "number/legal name": a name holding "/" is taken whole,
// a customer without a name is refused and the modal stays.
TEST_F(ClientesVentana, TheModalSplitsTheRowAtTheFirstSlash) {
  // Both rows go straight into the local table. The id is 800 plus the last digit of the number,
  // so D-1 becomes 801 and D-2 becomes 802, and D-2 has an empty name on purpose.
  for (const auto& [numero, razon] : {std::pair{"D-1", "Casa/Jardín"}, std::pair{"D-2", ""}})
    Bd().Preparar(
            "INSERT INTO IdsClientes (ID, CIDCliente, NumeroCliente, RazonSocial, IdEstatusCliente, Estatus, "
            "IdEmpresa, PrecioProducto, IdMoneda) VALUES (:PId, :PId, :PNumero, :PRazon, 1, 'Activo', "
            ":PEmpresa, "
            "1, 1)")
        .Enlazar("PId", 800 + QString::fromLatin1(numero).right(1).toInt())
        .Enlazar("PNumero", QString::fromLatin1(numero))
        .Enlazar("PRazon", QString::fromUtf8(razon))
        .Enlazar("PEmpresa", sesion.IdEmpresaActual)
        .Ejecutar();
  auto* modal = ventana->findChild<ui::SeleccionClientes*>(QStringLiteral("trectSeleccionClientes"));
  ASSERT_NE(modal, nullptr);
  Controles(p).edtClienteSeleccionado->clear();
  Controles(p).spdbtnBuscaClientesModal->click();
  ASSERT_TRUE(modal->isVisible());

  Controles(modal).edtNumeroCliente->setText(QStringLiteral("nadie"));
  Controles(modal).spdbtnConsultaClientesFiltro->click();
  // No match leaves the grid empty and shows the label saying so; the next search, which finds a
  // row, must hide it again.
  EXPECT_EQ(Controles(modal).strgrdClientes->rowCount(), 0);
  EXPECT_TRUE(Controles(modal).lblMensajeRegistrosClientes->isVisible());

  Controles(modal).edtNumeroCliente->setText(QStringLiteral("D-2"));
  Controles(modal).spdbtnConsultaClientesFiltro->click();
  ASSERT_EQ(Controles(modal).strgrdClientes->rowCount(), 1);
  EXPECT_FALSE(Controles(modal).lblMensajeRegistrosClientes->isVisible());
  // Emptied so that the list compared below holds this refusal alone.
  avisos->mensajes.clear();
  Controles(modal).spdbtnAceptarClienteLista->click();
  EXPECT_EQ(avisos->mensajes,
            QStringList{QStringLiteral("El Cliente seleccionado no cuenta con el dato Número Cliente")});
  // The refusal leaves the modal open, so another customer can be searched for at once.
  EXPECT_TRUE(modal->isVisible());

  Controles(modal).edtNumeroCliente->setText(QStringLiteral("D-1"));
  Controles(modal).spdbtnConsultaClientesFiltro->click();
  ASSERT_EQ(Controles(modal).strgrdClientes->rowCount(), 1);
  // Cut at the first slash, this gives "D-1" and "Casa/Jardín"; cut at the last, the number would
  // be "D-1/Casa".
  EXPECT_EQ(Controles(modal).strgrdClientes->item(0, 0)->text(), QStringLiteral("D-1/Casa/Jardín"));
  Controles(modal).spdbtnAceptarClienteLista->click();
  EXPECT_FALSE(modal->isVisible());
  // 800 plus the digit 1 of D-1, which confirms that the number was read correctly from the row.
  EXPECT_EQ(p->venta().Cliente().IdCliente, 801);
  EXPECT_EQ(Controles(p).edtRazonSocialCliente->text(), QStringLiteral("Casa/Jardín"));
}

}  // namespace
