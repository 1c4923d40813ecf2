// The returns screen through the real window, logged in to the fake back
// office as its cashier with the returns register "Caja devoluciones"
// (series D, policy 15 days): the side menu opens it, "Buscar",
// "Consultar" and "Aceptar" find the sale, and both pickers fill the manual
// entry.

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>
#include <optional>

#include "PaginaDevolucionPrueba.h"
#include "core/Logs.h"
#include "core/formats/Mascaras.h"
#include "core/modules/LNConfiguracion.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "returns/CorteDevolucion.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/TicketDevolucion.h"
#include "returns/ui/ModeloRenglonesDevolucion.h"
#include "support/TiendaPermisos.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;

namespace {

// The sales below are dated by counting days back from this one moment, so a date range set on the
// screen finds them whatever day the tests run.
const QDateTime kAhora = pruebas::kAhoraDevolucion;

// Runs the returns screen against a real store database and the fake back office. SetUp reads the
// ids that the inserts need, Venta and Linea write sales straight into the tables, and the tests
// then click and type as a cashier would. A line can be returned only under the id the back office
// knows it by, so tests that add return lines pass the same id to backoffice.Vendido and to Linea
// or MarcarEnviada.
class DevolucionVentana : public pruebas::PaginaDevolucionPrueba {
 protected:
  // The base goes first because Bd() and the window are used right after it. A failed ASSERT in
  // the base only leaves the base's own SetUp, hence the check that stops here instead of querying
  // a store that was not set up.
  void SetUp() override {
    PaginaDevolucionPrueba::SetUp();
    if (HasFatalFailure()) return;
    // Ids are looked up by code or barcode rather than written as numbers. A product that is not
    // found gives an empty text, toInt makes that 0, and the two ASSERT_GT below turn it into a
    // clear failure.
    cola = Texto("SELECT ID AS v FROM IdsArticulos WHERE Codigo = '7501055300075'").toInt();
    jabon = Texto("SELECT ID AS v FROM IdsArticulos WHERE Barcode = '7501026005947'").toInt();
    ASSERT_GT(cola, 0);
    ASSERT_GT(jabon, 0);
    cliente = Texto("SELECT MIN(ID) AS v FROM IdsClientes").toInt();
    serie = Texto(
        "SELECT SerieVenta AS v FROM idsInformacionVendedor WHERE TipoCaja = 2 AND "
        "Caja = 'Caja devoluciones'");
    folio = Texto(
        "SELECT FolioVenta AS v FROM idsInformacionVendedor WHERE TipoCaja = 2 AND "
        "Caja = 'Caja devoluciones'");
    // Later tests compare the labels with these two values. If both were empty, a screen that
    // showed nothing would match them, so the series is pinned to D and the folio must hold
    // something.
    ASSERT_EQ(serie, QStringLiteral("D"));
    ASSERT_FALSE(folio.isEmpty());
  }

  // Reads one value from the first row of a query, which has to name its column v. Without a row
  // it returns an empty text, so a numeric caller gets 0 from toInt and must check for it.
  QString Texto(const char* sql) {
    bd::Sentencia s = Bd().Preparar(sql);
    return s.Siguiente() ? s.Texto("v") : QString();
  }

  // A paid sale of the cashier's register, sent, finished on that day; its id.
  int Venta(int numero, const QString& serie, const QString& folio, const QDate& dia) {
    // The parameters serie and folio hide the fixture's members of the same names: here they are
    // the sale's own, while the members belong to the returns register. The finishing time is
    // stored below in two formats, year first in Fecha and day first in FechaTermino.
    const QDateTime termino(dia, QTime(9, 30));
    // The sale's total is a fixed 120.5 whatever lines are added later, so no check should lean on
    // it. The order number comes from the sale's number: 5002 gives R-5002.
    Bd().Preparar(
            "INSERT INTO IdsPedidos (Numero, Fecha, IdEstatus, IDCliente, Enviado, FechaTermino, "
            "ImporteTotal, NumeroOrden, Serie, FolioVenta, IdCaja, IdAlmacen) VALUES (:PNumero, :PFecha, "
            "'2', :PCliente, 1, :PTermino, 120.5, :POrden, :PSerie, :PFolio, 1, 1)")
        .Enlazar("PNumero", numero)
        .Enlazar("PFecha", termino.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
        .Enlazar("PCliente", cliente)
        .Enlazar("PTermino", termino.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))
        .Enlazar("POrden", QStringLiteral("R-%1").arg(numero))
        .Enlazar("PSerie", serie)
        .Enlazar("PFolio", folio)
        .Ejecutar();
    // Read straight after the insert, before another insert can put a different id in its place.
    // Linea does the same.
    return static_cast<int>(Bd().UltimoIdInsertado());
  }
  // Adds one line to a sale and returns its local id. The total is quantity times price with no
  // tax, so 3 at 18.5 gives 55.5; a test that needs a taxed total updates the line afterwards. A
  // baja of 1 marks the line as removed. The default idDetallePedido serves sales whose lines are
  // looked at but not returned; a line that is returned needs an id of its own.
  int Linea(int idVenta, int idProducto, double cantidad, double precio, int baja = 0,
            int idDetallePedido = 900) {
    Bd().Preparar(
            "INSERT INTO IdsPedidosDetalle (IDPEd, IDPRoducto, Cantidad, PrecioUnitario, Total, "
            "IDPEdidoDetalle, PorcDescuento, Baja) VALUES (:PVenta, :PProducto, :PCantidad, :PPrecio, "
            ":PTotal, :PDetallePedido, 0, :PBaja)")
        .Enlazar("PVenta", idVenta)
        .Enlazar("PProducto", idProducto)
        .Enlazar("PCantidad", cantidad)
        .Enlazar("PPrecio", precio)
        .Enlazar("PTotal", cantidad * precio)
        .Enlazar("PBaja", baja)
        .Enlazar("PDetallePedido", idDetallePedido)
        .Ejecutar();
    return static_cast<int>(Bd().UltimoIdInsertado());
  }

  // A sale paid here, sent as an upload leaves it: its number and its one
  // line's id as the back office gave them.
  void MarcarEnviada(int idVenta, int numero, int idDetallePedido) {
    // The number set here is what the test then types in the sale field. A sale paid on the sale
    // page has no such number known to the test until this runs, so it comes before the search.
    Bd().Preparar("UPDATE IdsPedidos SET Enviado = 1, Numero = :PNumero WHERE ID = :PID")
        .Enlazar("PNumero", numero)
        .Enlazar("PID", idVenta)
        .Ejecutar();
    // The condition matches by sale, not by line, so a sale with two lines would get the same back
    // office id on both. That is why the helper is for sales of one line.
    Bd().Preparar(
            "UPDATE IdsPedidosDetalle SET IDPEdidoDetalle = :PDetalle, EnviadoWeb = 1 WHERE IDPEd = :PID")
        .Enlazar("PDetalle", idDetallePedido)
        .Enlazar("PID", idVenta)
        .Ejecutar();
  }
  void Clic(QPushButton* boton) { QTest::mouseClick(boton, Qt::LeftButton); }
  // For buttons whose work goes on after the click returns, such as adding a line, confirming or
  // printing. Checking rows, messages or files right after a plain Clic would look too early.
  void ClicYEspera(QPushButton* boton) {
    Clic(boton);
    Esperar();
  }
  // Passes the manager's key dialog, which the caller must have opened with the screen's manager
  // button first. If the user were not in the list, findText would give -1 and clear the choice;
  // the login would then fail and the last ASSERT shows the dialog's own error text.
  void AbrirGerente() {
    ui::PanelClaveGerente* modal = ventana->Gerente().recfondoModoGerente;
    ASSERT_TRUE(modal->isVisible());
    Controles(modal).cbUsuario->setCurrentIndex(
        Controles(modal).cbUsuario->findText(QStringLiteral("gerente")));
    QTest::keyClicks(Controles(modal).edtClave, QStringLiteral("1234"));
    QTest::keyClick(Controles(modal).edtClave, Qt::Key_Return);
    ASSERT_TRUE(sesion.ModoGerenteActivo) << Controles(modal).lblError->text().toStdString();
  }
  // Tickets print as PDF files into the store's folder.
  void TicketsEnPdf() {
    // Has no WHERE, so it reaches whichever configuration row the screen reads. Tests that count
    // PDF files call it before they open a screen.
    Bd().Ejecutar(
        "UPDATE IdsConfiguracion SET ImpresoraTicket = '#PDF', Fuente = 'DejaVu Sans Mono', Puntos = 9");
  }
  // Counts the files in the folder since the test began, not those of the last action, so expected
  // values grow: 1 after a confirmation, 2 after the cut, 3 after a reprint. A folder that does
  // not exist yet counts as 0.
  int Pdfs() const {
    return static_cast<int>(QDir(carpeta.Ruta() + QStringLiteral("/Tickets"))
                                .entryList({QStringLiteral("*.pdf")}, QDir::Files)
                                .size());
  }
  // Picks a menu entry by its exact text, searching nested entries too. Requiring one match
  // catches both a renamed entry and a text that two entries share, either of which would open the
  // wrong page or none.
  void Entrada(EntradaMenu, const char* texto) {
    auto* arbol = Controles(ventana->Menu()).treViewMenu;
    const auto elementos = arbol->findItems(QString::fromUtf8(texto), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(elementos.size(), 1) << texto;
    arbol->setCurrentItem(elementos.first());
  }
  static void Elegir(QTableWidget* rejilla, int fila) { rejilla->selectRow(fila); }
  QString LogOperaciones() const { return carpeta.Leer(QLatin1String(kLogOperaciones)); }
  QString LogExcepciones() const { return carpeta.Leer(QLatin1String(kLogExcepciones)); }

  // Local ids filled in by SetUp; 0 stands for not found, and SetUp fails if either product is
  // left at 0.
  int cola = 0, jabon = 0, cliente = 0;
  // The returns register's series and folio as the download stored them.
  QString serie, folio;
};

// Follows one sale from the search to the manual entry: by number, then by the lookup dialog, then
// its lines, then the product search. The screen's state is checked beside the visible text,
// because the text alone can fit more than one sale.
TEST_F(DevolucionVentana, TheMenuOpensTheScreenAndTheSaleIsFoundChosenAndPicked) {
  // Both sales carry folio 300 and differ in series, A and B. Taking a sale by its folio alone
  // could land on the wrong one, and the ids kept here tell which was taken.
  const int vieja = Venta(5001, QStringLiteral("A"), QStringLiteral("300"), kAhora.date().addDays(-2));
  const int elegida = Venta(5002, QStringLiteral("B"), QStringLiteral("300"), kAhora.date().addDays(-1));
  Linea(elegida, cola, 1, 18.5, 1);  // removed: neither listed nor counted
  // With the line below this makes 2.5 + 3 = 5.50, the quantity the lookup must show. Had the
  // removed line been counted, it would show 6.50.
  const int lineaJabon = Linea(elegida, jabon, 2.5, 21);
  const int lineaCola = Linea(elegida, cola, 3, 18.5);

  AbrirDesdeMenu();
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Devoluciones) << Mensajes().toStdString();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  EXPECT_EQ(ctl->lblSerieDevolucion->text(), serie);
  EXPECT_EQ(ctl->lblFolioDevolucion->text(), folio);
  EXPECT_EQ(ctl->cbRazonDevolucionEncabezado->itemText(0), QStringLiteral("Seleccione..."));
  EXPECT_EQ(ctl->cbRazonDevolucionEncabezado->itemText(1), QStringLiteral("Producto defectuoso"));
  // Both reason lists are expected to hold the same reasons, so only the header's entries are read
  // and the detail's list is compared by its length.
  EXPECT_EQ(ctl->cbRazonDevolucionDetalle->count(), ctl->cbRazonDevolucionEncabezado->count());
  EXPECT_EQ(ctl->cmbAlmacenesDevolucion->currentText(), QStringLiteral("Matriz"));
  EXPECT_EQ(d->Estado().DiasPoliticaDevolucion, 15);
  EXPECT_TRUE(ventana->isEnabled());
  EXPECT_TRUE(LogOperaciones().contains(QStringLiteral("-Se navegó a pantalla nueva devolucion\r\n")));

  // "Buscar" with the sale's number takes it at once.
  QTest::keyClicks(ctl->edtVentaDevolucion, QStringLiteral("5001"));
  Clic(ctl->btnBuscarVentaDevolucion);
  // Comparing the whole list checks two things at once: that the message is this one and that no
  // other came with it.
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Venta recuperada")});
  EXPECT_EQ(d->Estado().IdVentaDevolucion, vieja);
  EXPECT_FALSE(ctl->ventas.panel->isVisible());

  // Emptied, "Buscar" opens the dialog; "Consultar" lists both sales of
  // folio 300; "Aceptar" keeps the row chosen, not the first of that folio.
  Clic(ctl->clearBtnNoVentaDev);
  Clic(ctl->btnBuscarVentaDevolucion);
  pruebas::ControlesVentasDevolucion& ventas = ctl->ventas;
  ASSERT_TRUE(ventas.panel->isVisible());
  // The sales were finished one and two days before the screen's day, so the range has to reach
  // back; seven days cover both.
  ventas.deFechaInicialVentas->setDate(kAhora.date().addDays(-7));
  Clic(ventas.btnConsultarVentasFiltros);
  QTableWidget* lista = ventas.strgrdFiltrosVentasBusqueda;
  ASSERT_EQ(lista->rowCount(), 2) << Mensajes().toStdString();
  // The order of the rows is not assumed: if row 0 is not B-300, row 1 is tried, and the next
  // check fails if neither is. The row count asserted above keeps item() from returning null here.
  int fila =
      lista->item(0, ui::rectFondoVendasDevolucion::SerieFolio)->text() == QStringLiteral("B-300") ? 0 : 1;
  EXPECT_EQ(lista->item(fila, ui::rectFondoVendasDevolucion::SerieFolio)->text(), QStringLiteral("B-300"));
  EXPECT_EQ(lista->item(fila, ui::rectFondoVendasDevolucion::Cantidad)->text(), QStringLiteral("5.50"));
  Elegir(lista, fila);
  Clic(ventas.btnAceptarRegistroVenta);
  EXPECT_FALSE(ventas.panel->isVisible());
  // The field shows the folio, 300, which both sales share. The id and the order number below are
  // what prove that the row of series B was kept.
  EXPECT_EQ(ctl->edtVentaDevolucion->text(), QStringLiteral("300"));
  EXPECT_EQ(d->Estado().IdVentaDevolucion, elegida);
  EXPECT_EQ(d->Estado().NumeroOrdenVentaDevolucion, QStringLiteral("R-5002"));

  // The sale's lines: the removed one is not offered; the chosen line fills
  // the manual entry and is carried.
  Clic(ctl->spdbtnBusquedaArticulosDeVenta);
  QTableWidget* lineas = ctl->detalleVenta.strgrdArticulosDeVenta;
  ASSERT_TRUE(ctl->detalleVenta.panel->isVisible());
  ASSERT_EQ(lineas->rowCount(), 2);
  // Pressed with no row chosen on purpose: the dialog has to ask for one and stay open, as the
  // next steps go on using it.
  Clic(ctl->detalleVenta.btnAceptarProductoDevProductosVenta);
  EXPECT_EQ(avisos->mensajes.last(), QStringLiteral("Indique un registro de la tabla"));
  // The soap's line was inserted before the cola's, so row 1 is the cola. The code, the quantity 3
  // and the line id checked below would all differ if the soap had been taken.
  Elegir(lineas, 1);
  Clic(ctl->detalleVenta.btnAceptarProductoDevProductosVenta);
  EXPECT_FALSE(ctl->detalleVenta.panel->isVisible());
  EXPECT_EQ(ctl->edtDescProductoDevolucion->text(), QStringLiteral("7501055300075"));
  EXPECT_EQ(ctl->edtCantidadProductoDevoluciones->text(), QStringLiteral("3"));
  EXPECT_EQ(d->Estado().IdDetalleVentaDevolucion, lineaCola);

  // The product search: a product of the sale by its description.
  Clic(ctl->spdbtnBuscarArticulosDevolucion);
  pruebas::ControlesProductosDevolucion& productos = ctl->productos;
  ASSERT_TRUE(productos.panel->isVisible());
  // The product number is emptied so that the description alone decides what is found; the manual
  // entry still holds the cola chosen a moment ago.
  productos.edtNoProductoModalDev->clear();
  productos.edtDesProductoDevolucion->setText(QStringLiteral("jabón"));
  Clic(productos.btnConsultarProductoDevolucion);
  ASSERT_GE(productos.lstbxProductosDevoluciones->count(), 1) << Mensajes().toStdString();
  productos.lstbxProductosDevoluciones->setCurrentRow(0);
  Clic(productos.btnAceptarProductosDevoluciones);
  EXPECT_FALSE(productos.panel->isVisible()) << Mensajes().toStdString();
  // The quantity comes from the sale's soap line, 2.5, and the line id moves from the cola to the
  // soap. A stale id would credit the wrong line of the sale.
  EXPECT_EQ(ctl->edtCantidadProductoDevoluciones->text(), QStringLiteral("2.5"));
  EXPECT_EQ(d->Estado().IdDetalleVentaDevolucion, lineaJabon);

  // Both entries record on the back office now.
  EXPECT_TRUE(ctl->spdbtnAgregarProductoDevolucion->isEnabled());
  EXPECT_TRUE(ctl->edtCodigoProductoDevolucion->isEnabled());
  EXPECT_TRUE(LogExcepciones().isEmpty()) << LogExcepciones().toStdString();
}

// Each case breaks one condition for opening the returns and expects one message, the sale page
// still shown and usable, and no menu entry left selected.
TEST_F(DevolucionVentana, TheOpeningStopsWithItsMessageAndTheSaleScreenStays) {
  // A null sql means the case changes nothing in the store and depends on the connection alone.
  // The name only labels a failure.
  const struct {
    const char* caso;
    bool conexion;
    const char* sql;
    const char* mensaje;
  } casos[] = {
      {"no connection", false, nullptr, "Verifique su conexión a Internet"},
      {"no returns register", true,
       "UPDATE IdsConfiguracion SET NumeroCajaDevolucion = '' WHERE Usuario = 'cajero1'",
       "No cuenta con caja de devoluciones asignada"},
      {"no series and folio", true,
       "UPDATE idsInformacionVendedor SET UsaSerieFolio = '0' WHERE Caja = 'Caja devoluciones'",
       "El usuario no cuenta con serie y folios asignados para devoluciones"},
      {"folio not a number", true,
       "UPDATE idsInformacionVendedor SET FolioVenta = '12a' WHERE Caja = 'Caja devoluciones'",
       "El folio de devoluciones guardado no es un número entero: 12a"},
  };
  // Messages and page are reset at the top, so a case cannot pass on what the one before it left
  // behind.
  for (const auto& c : casos) {
    avisos->mensajes.clear();
    ventana->MostrarPagina(ui::Pagina::Venta);
    // The connection check is replaced for each case. The three store cases answer true, so it is
    // their own changed row that stops the opening.
    d->HayConexion = [&c] { return c.conexion; };
    if (c.sql) Bd().Ejecutar(c.sql);
    AbrirDesdeMenu();
    ASSERT_EQ(avisos->mensajes.size(), 1) << c.caso << ": " << Mensajes().toStdString();
    // Only the end of the message is compared, which leaves room for text before it, such as what
    // the screen was doing.
    EXPECT_TRUE(avisos->mensajes.first().endsWith(QString::fromUtf8(c.mensaje))) << c.caso;
    EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << c.caso;
    EXPECT_TRUE(ventana->findChild<QWidget*>(QStringLiteral("TabControl1"))->isEnabled()) << c.caso;
    EXPECT_TRUE(Controles(ventana->Menu()).treViewMenu->selectedItems().isEmpty()) << c.caso;
    // Both settings are written back whichever case ran. FolioVenta is not among them, so the
    // folio case has to stay last, or a case added after it would also need the folio restored.
    if (c.sql) {
      // Put back for the next case.
      Bd().Ejecutar(
          "UPDATE IdsConfiguracion SET NumeroCajaDevolucion = 'Caja devoluciones' WHERE Usuario = 'cajero1'");
      Bd().Ejecutar(
          "UPDATE idsInformacionVendedor SET UsaSerieFolio = '-1' WHERE Caja = 'Caja devoluciones'");
    }
  }
}

// With no sales register the user has only the returns register left, so the login itself must
// open the returns page, filled just as the menu would fill it.
TEST_F(DevolucionVentana, AReturnsOnlyUserLandsOnTheOpenedScreen) {
  Bd().Preparar("UPDATE IdsConfiguracion SET NumeroCaja = '' WHERE Usuario = :PUsuario")
      .Enlazar("PUsuario", QStringLiteral("cajero1"))
      .Ejecutar();
  // Logged out and in again: the login takes this user to the returns.
  auto* arbol = Controles(ventana->Menu()).treViewMenu;
  // Logging out goes through the menu entry, and the login page is asserted before Ingresar so
  // that the second login really starts from a closed session.
  const auto salir = arbol->findItems(QStringLiteral("Cerrar Sesión"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(salir.size(), 1);
  arbol->setCurrentItem(salir.first());
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Login);
  ASSERT_TRUE(Ingresar()) << Mensajes().toStdString();
  // The page goes on loading after the login has returned. Reading the labels before Ocupada turns
  // false could find them still empty.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !d->Ocupada(); }, 30000));
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Devoluciones);
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  EXPECT_EQ(ctl->lblSerieDevolucion->text(), serie);
  EXPECT_EQ(ctl->lblFolioDevolucion->text(), folio);
  EXPECT_EQ(ctl->cbRazonDevolucionEncabezado->currentText(), QStringLiteral("Seleccione..."));
  EXPECT_EQ(ctl->cmbAlmacenesDevolucion->currentText(), QStringLiteral("Matriz"));
}

// One return from start to end: two lines added, one lowered and the other deleted, then
// confirmed, cut, reprinted and found in the history. Later steps count on earlier ones, since the
// PDF count adds up and the cut takes in the return confirmed here.
TEST_F(DevolucionVentana, AReturnIsRecordedEditedConfirmedCutAndFoundInTheHistory) {
  TicketsEnPdf();
  const int venta = Venta(8001, QStringLiteral("A"), QStringLiteral("801"), kAhora.date().addDays(-1));
  Linea(venta, cola, 3, 18.5, 0, 8101);
  Linea(venta, jabon, 2, 21, 0, 8102);
  // The fake back office is told how many of each line were sold, under the same ids, 8101 and
  // 8102, that the local lines carry.
  backoffice.Vendido(8101, 3);
  backoffice.Vendido(8102, 2);
  AbrirDesdeMenu();
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Devoluciones) << Mensajes().toStdString();
  QTest::keyClicks(ctl->edtVentaDevolucion, QStringLiteral("8001"));
  Clic(ctl->btnBuscarVentaDevolucion);
  ASSERT_EQ(d->Estado().IdVentaDevolucion, venta) << Mensajes().toStdString();
  // Drops the message of the recovered sale, so that the later checks for an empty list speak only
  // of adding and editing.
  avisos->mensajes.clear();

  // "Manual": 2 colas open the return and give row 0.
  ctl->edtDescProductoDevolucion->setText(QStringLiteral("7501055300075"));
  ctl->edtCantidadProductoDevoluciones->setText(QStringLiteral("2"));
  ClicYEspera(ctl->spdbtnAgregarProductoDevolucion);
  ASSERT_EQ(d->Modelo().rowCount(), 1) << Mensajes().toStdString();
  EXPECT_EQ(ctl->edtEstatusDevolucion->text(), QStringLiteral("ABIERTA"));
  // Once the return is open its reference is fixed and another stored return cannot be loaded over
  // it.
  EXPECT_FALSE(ctl->edtReferenciaDevolucion->isEnabled());
  EXPECT_FALSE(ctl->spdbtnMuestraDevolucionesCargar->isEnabled());
  // "Código": one soap by its barcode gives row 1.
  Clic(ctl->Rectangle32);
  // In this field the code comes first and the quantity after the asterisk, the reverse of the
  // sale page's 2*code.
  QTest::keyClicks(ctl->edtCodigoProductoDevolucion, QStringLiteral("7501026005947*1"));
  QTest::keyClick(ctl->edtCodigoProductoDevolucion, Qt::Key_Return);
  Esperar();
  ASSERT_EQ(d->Modelo().rowCount(), 2) << Mensajes().toStdString();
  EXPECT_TRUE(ctl->edtCodigoProductoDevolucion->text().isEmpty());
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();

  // Outside manager mode the grid takes nothing; in it, row 0 goes down to 1.
  ui::ModeloRenglonesDevolucion& m = d->Modelo();
  EXPECT_FALSE(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
  Clic(ctl->btnModoGerenteDevolucion);
  AbrirGerente();
  // An assertion and not an expectation, because the edit below means nothing if the cell does not
  // accept one.
  ASSERT_TRUE(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
  // Writes through the model with the edit role, as a cell editor does when it commits. The wait
  // that follows lets the change finish before the row is read again.
  m.setData(m.index(0, 2), QStringLiteral("1"), Qt::EditRole);
  Esperar();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  ASSERT_EQ(m.Renglones().size(), 2);
  EXPECT_EQ(m.Renglones()[0].Cantidad, 1);
  // "Eliminar" on the soap.
  ctl->strgrddevoluciones->selectRow(1);
  ClicYEspera(ctl->btnEliminarDetalleDevolucion);
  ASSERT_EQ(m.rowCount(), 1) << Mensajes().toStdString();
  // The row, the total and the id are copied before the confirmation, which empties the grid and
  // sets the current id back to 0. They are what the back office's record is compared with
  // afterwards.
  const RenglonDevolucion mostrado = m.Renglones()[0];
  const QString total = ctl->lblTotalDevolucion->text();
  const int idDevolucion = d->Estado().IdDevolucionActual;
  ASSERT_GT(idDevolucion, 0);

  ClicYEspera(ctl->btnConfirmarDevolucion);
  EXPECT_EQ(Mensajes(), QStringLiteral("Se ha confirmado la devolución"));
  EXPECT_EQ(Pdfs(), 1);
  EXPECT_EQ(d->Modelo().rowCount(), 0);
  EXPECT_EQ(d->Estado().IdDevolucionActual, 0);
  // Confirming also ends manager mode, which is why the test passes the key again before the cut.
  EXPECT_FALSE(sesion.ModoGerenteActivo);

  // What the back office holds is what was shown.
  auto puerto = CrearPuertoDevoluciones(sesion);
  const auto lineas = puerto->ObtenerDetalleDevolucion(idDevolucion);
  ASSERT_EQ(lineas.size(), 2);  // status, then the one line
  EXPECT_EQ(lineas[1].IdDetalleDevolucion, mostrado.IdDetalleDevolucion);
  EXPECT_EQ(lineas[1].Cantidad.ToDouble(), 1);
  EXPECT_EQ(lineas[1].PrecioUnitario.ToDouble(), mostrado.PrecioUnitario);
  EXPECT_EQ(lineas[1].SubTotal.ToDouble(), mostrado.Subtotal);
  EXPECT_EQ(lineas[1].Importe.ToDouble(), mostrado.Importe());
  EXPECT_EQ(total, FormatearNumero(lineas[1].Importe.ToDouble(), sesion.FormatoNumero));
  const auto devolucion = puerto->ObtenerDevolucion(idDevolucion);
  ASSERT_EQ(devolucion.size(), 2);
  // The status id is looked up by its name in the store's own table, so the check does not depend
  // on how the statuses are numbered.
  EXPECT_EQ(
      devolucion[1].IdEstatusDevolucion,
      Texto("SELECT IdEstatusDevolucion AS v FROM IdsEstatusDevolucion WHERE Estatus = 'TERMINADA'").toInt());
  EXPECT_TRUE(backoffice.Anomalias().isEmpty()) << backoffice.Anomalias().join(u'\n').toStdString();

  // The day's cut prints its ticket; the shop's earlier returns sit in its cut 60 already.
  avisos->mensajes.clear();
  Clic(ctl->btnModoGerenteDevolucion);
  AbrirGerente();
  ClicYEspera(ctl->spdbtnConfirmarCorteDevolucion);
  // value() gives an empty text when the index is out of range, so with no messages at all this
  // fails as a comparison instead of reading outside the list.
  EXPECT_EQ(avisos->mensajes.value(avisos->mensajes.size() - 1),
            QStringLiteral("Corte Caja realizado con éxito"))
      << Mensajes().toStdString();
  EXPECT_EQ(Pdfs(), 2);
  EXPECT_TRUE(backoffice.Anomalias().isEmpty()) << backoffice.Anomalias().join(u'\n').toStdString();

  // The recorded cut is listed and reprinted; "Aceptar" needs a chosen row.
  Clic(ctl->spdbtnMuestraModalReimprimirCorteCajaDev);
  pruebas::ControlesPeriodoDevolucion& cortes = ctl->cortes;
  ASSERT_TRUE(cortes.panel->isVisible());
  avisos->mensajes.clear();
  ClicYEspera(cortes.aceptar);
  EXPECT_EQ(Mensajes(), QStringLiteral("Indique un registro de la tabla"));
  ClicYEspera(cortes.consultar);
  QTableWidget* listaCortes = cortes.rejilla;
  // The shop's own cut is 60; the one just taken is the other.
  int filaCorte = -1;
  // Looks for the row whose id is not 60. If there were none, filaCorte would stay at -1 and the
  // assertion below would stop the test before a row is chosen.
  for (int f = 0; f < listaCortes->rowCount(); ++f)
    if (listaCortes->item(f, ui::recfondoReimpresionCorteCajaDev::IdCorte)->text() != u"60") filaCorte = f;
  ASSERT_GE(filaCorte, 0) << listaCortes->rowCount();
  listaCortes->selectRow(filaCorte);
  ClicYEspera(cortes.aceptar);
  EXPECT_EQ(Pdfs(), 3) << Mensajes().toStdString();
  Clic(cortes.cancelar);
  EXPECT_FALSE(cortes.panel->isVisible());

  // The history lists the return.
  auto* h = ventana->findChild<ui::tbHistorialDevoluciones*>(QStringLiteral("tbHistorialDevoluciones"));
  ASSERT_NE(h, nullptr);
  const pruebas::ControlesHistorialDevoluciones hc(h);
  Entrada(EntradaMenu::HistorialDevoluciones, "Historial de Devoluciones");
  // Waits for both the page and the window's background jobs to be idle; the page alone could be
  // free while a job is still running.
  ASSERT_TRUE(
      QTest::qWaitFor([this, h] { return !h->Ocupada() && ventana->trabajos().EnCurso() == 0; }, 60000));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::HistorialDevoluciones) << Mensajes().toStdString();
  // The day the return was made on the screen's clock.
  hc.deFechaInicialDevoluciones->setDate(kAhora.date());
  hc.deFechaFinalDevoluciones->setDate(kAhora.date());
  Clic(hc.spdbtnConsultarDevoluciones);
  ASSERT_TRUE(
      QTest::qWaitFor([this, h] { return !h->Ocupada() && ventana->trabajos().EnCurso() == 0; }, 60000));
  QStringList ids;
  for (int f = 0; f < hc.strgrdHistorialDevoluciones->rowCount(); ++f)
    ids << hc.strgrdHistorialDevoluciones->item(f, ui::tbHistorialDevoluciones::IdDevolucion)->text();
  EXPECT_TRUE(ids.contains(QString::number(idDevolucion))) << ids.join(u',').toStdString();
}

// Two cans of beer sold on the sale page (an IEPS of 2.50 on each of a
// can's two fiscal units) are returned one by one: each is credited what
// it was charged, from the taxes the paid line stored and, for a sale
// stored before lines kept them, as the sale's engine computes them.
TEST_F(DevolucionVentana, AReturnedCanIsCreditedWhatItWasCharged) {
  Escanear(QStringLiteral("2*7501000111106"));
  ASSERT_EQ(Filas(), 1) << Mensajes().toStdString();
  PagarEnEfectivo();
  const int venta = Texto("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  ASSERT_GT(venta, 0);
  // The tax is stored per line, not per can: 2.50 for each of 2 fiscal units in each of 2 cans is
  // 10. Half of it, 5, is what one returned can must carry.
  EXPECT_EQ(Texto("SELECT i.Impuesto || ' ' || i.TipoFactor || ' ' || i.Importe AS v FROM "
                  "idsDetallePedidoImpuesto i JOIN IdsPedidosDetalle l ON l.ID = i.IdDetallePedido"),
            QStringLiteral("IEPS Cuota 10.0"));
  MarcarEnviada(venta, 8201, 8301);
  backoffice.Vendido(8301, 2);

  AbrirDesdeMenu();
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Devoluciones) << Mensajes().toStdString();
  QTest::keyClicks(ctl->edtVentaDevolucion, QStringLiteral("8201"));
  Clic(ctl->btnBuscarVentaDevolucion);
  ASSERT_EQ(d->Estado().IdVentaDevolucion, venta) << Mensajes().toStdString();
  avisos->mensajes.clear();
  // The two passes add to the same return, one can each, which uses up the two that were sold. The
  // first reads the stored taxes; the second runs after they have been removed.
  for (const bool guardados : {true, false}) {
    SCOPED_TRACE(guardados ? "the line's taxes" : "a sale stored before lines kept them");
    if (!guardados) {
      // The tax rows and the line's mark are both cleared. Rows deleted with the mark left in
      // place would describe a line that was sold without tax, not one stored before taxes were
      // kept.
      Bd().Ejecutar("DELETE FROM idsDetallePedidoImpuesto");
      Bd().Ejecutar("UPDATE IdsPedidosDetalle SET ImpuestosGuardados = NULL");
    }
    ctl->edtDescProductoDevolucion->setText(QStringLiteral("CERV-355"));
    ctl->edtCantidadProductoDevoluciones->setText(QStringLiteral("1"));
    ClicYEspera(ctl->spdbtnAgregarProductoDevolucion);
    ASSERT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
    // The first can's row stays in the grid, so the newest one is the last.
    const RenglonDevolucion r = d->Modelo().Renglones().last();
    // One can is 20 plus its 5 of IEPS, 25 in total; two of them make the 50 checked after the
    // loop.
    EXPECT_EQ(r.Subtotal, 20);
    EXPECT_EQ(r.Ieps, 5);
    EXPECT_EQ(r.Iva, 0);
    EXPECT_EQ(r.Importe(), 25);
  }
  EXPECT_EQ(ctl->lblTotalDevolucion->text(), FormatearNumero(50, sesion.FormatoNumero));

  // The back office holds each can at what it was charged.
  const auto lineas =
      CrearPuertoDevoluciones(sesion)->ObtenerDetalleDevolucion(d->Estado().IdDevolucionActual);
  ASSERT_EQ(lineas.size(), 3);  // status, then the two cans
  for (int i = 1; i < lineas.size(); ++i) {
    EXPECT_EQ(lineas[i].SubTotal.ToDouble(), 20);
    EXPECT_EQ(lineas[i].ImporteImpuestos.ToDouble(), 5);
    EXPECT_EQ(lineas[i].Importe.ToDouble(), 25);
  }
}

// Two rolls sold with no tax, then given IVA 16 % by the back office, are
// credited what they were charged by either entry: 9.50 each, no tax.
TEST_F(DevolucionVentana, AProductTaxedSinceItsSaleIsCreditedNoTax) {
  Escanear(QStringLiteral("2*PAN-CONCHA"));
  ASSERT_EQ(Filas(), 1) << Mensajes().toStdString();
  PagarEnEfectivo();
  const int venta = Texto("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  ASSERT_GT(venta, 0);
  MarcarEnviada(venta, 8211, 8311);
  backoffice.Vendido(8311, 2);
  // As the next product-tax download writes it.
  Bd().Ejecutar(
      "INSERT INTO idsProductosImpuestos (IDProducto, Tipo, Impuesto, TipoFactor, TasaOCuota, Desglosar, "
      "AplicarEn, Orden) SELECT ID, 'Trasladado', 'IVA', 'Tasa', 0.16, 'Desglosar', 'No Afecta SubTotal', 1 "
      "FROM IdsArticulos WHERE Codigo = 'PAN-CONCHA'");

  AbrirDesdeMenu();
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Devoluciones) << Mensajes().toStdString();
  QTest::keyClicks(ctl->edtVentaDevolucion, QStringLiteral("8211"));
  Clic(ctl->btnBuscarVentaDevolucion);
  ASSERT_EQ(d->Estado().IdVentaDevolucion, venta) << Mensajes().toStdString();
  avisos->mensajes.clear();
  // One roll goes in by the manual entry and the other by its code, so both ways are held to the
  // same credit.
  ctl->edtDescProductoDevolucion->setText(QStringLiteral("PAN-CONCHA"));
  ctl->edtCantidadProductoDevoluciones->setText(QStringLiteral("1"));
  ClicYEspera(ctl->spdbtnAgregarProductoDevolucion);
  Clic(ctl->Rectangle32);
  // No quantity is typed after the code, which counts as one unit: the row comes out at 9.5 like
  // the manual one.
  QTest::keyClicks(ctl->edtCodigoProductoDevolucion, QStringLiteral("PAN-CONCHA"));
  QTest::keyClick(ctl->edtCodigoProductoDevolucion, Qt::Key_Return);
  Esperar();
  ASSERT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  ASSERT_EQ(d->Modelo().rowCount(), 2);
  for (const RenglonDevolucion& r : d->Modelo().Renglones()) {
    // Using the product's present tax would credit 9.50 + 1.52 = 11.02 for each roll. The sale
    // charged 9.50, so the IVA has to be 0.
    EXPECT_EQ(r.Subtotal, 9.5);
    EXPECT_EQ(r.Iva, 0);
    EXPECT_EQ(r.Importe(), 9.5);
  }
  EXPECT_EQ(ctl->lblTotalDevolucion->text(), FormatearNumero(19, sesion.FormatoNumero));
  const auto lineas =
      CrearPuertoDevoluciones(sesion)->ObtenerDetalleDevolucion(d->Estado().IdDevolucionActual);
  ASSERT_EQ(lineas.size(), 3);  // status, then the two rolls
  for (int i = 1; i < lineas.size(); ++i) {
    EXPECT_EQ(lineas[i].ImporteImpuestos.ToDouble(), 0);
    EXPECT_EQ(lineas[i].Importe.ToDouble(), 9.5);
  }
}

// Ten chewing gums at 2.22 with IVA 16 %, charged 25.75 on the sale page,
// scanned back one by one; and a soap that the sales download brought,
// charged 31.32 with IVA 16 % and taxed 8 % since. Each is credited what it
// was charged, on screen, at the back office and on the receipt alike.
TEST_F(DevolucionVentana, EachUnitIsCreditedItsShareOfWhatItsLineCharged) {
  TicketsEnPdf();
  const int chicle = Texto("SELECT ID AS v FROM IdsArticulos WHERE Barcode = '7501000111109'").toInt();
  ASSERT_GT(chicle, 0);
  // The ten prices are set alike, so the gum costs 2.22 whichever price the customer is given.
  Bd().Preparar(
          "UPDATE IdsArticulos SET Precio1 = 2.22, Precio2 = 2.22, Precio3 = 2.22, Precio4 = 2.22, "
          "Precio5 = 2.22, Precio6 = 2.22, Precio7 = 2.22, Precio8 = 2.22, Precio9 = 2.22, Precio10 = 2.22 "
          "WHERE ID = :PID")
      .Enlazar("PID", chicle)
      .Ejecutar();
  Escanear(QStringLiteral("10*7501000111109"));
  ASSERT_EQ(Filas(), 1) << Mensajes().toStdString();
  PagarEnEfectivo();
  const int vendida = Texto("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  // 10 at 2.22 are 22.20, and with 16 % 25.752, charged as 25.75. One gum alone would round to
  // 2.58, and ten of those to 25.80: five cents too many, which is what this test guards against.
  ASSERT_EQ(Texto("SELECT Total AS v FROM IdsPedidosDetalle WHERE IDPEd = (SELECT MAX(ID) FROM IdsPedidos)"),
            QStringLiteral("25.75"));
  MarcarEnviada(vendida, 8401, 8501);
  // The third value is the amount charged for the whole line, tax included, so the fake back
  // office knows it next to the quantity.
  backoffice.Vendido(8501, 10, 25.75);
  // As the download stores it: a subtotal and a total, no tax rows.
  const int descargada = Venta(8402, QStringLiteral("A"), QStringLiteral("841"), kAhora.date().addDays(-1));
  const int lineaJabon = Linea(descargada, jabon, 1, 27, 0, 8502);
  // Linea stored the total without tax, 27. Here it becomes 27 plus 16 %, 31.32, which is the only
  // trace of the old rate left on the line.
  Bd().Preparar("UPDATE IdsPedidosDetalle SET SubTotal = 27, Total = 31.32 WHERE ID = :PID")
      .Enlazar("PID", lineaJabon)
      .Ejecutar();
  backoffice.Vendido(8502, 1, 31.32);
  // The rate changes after both sales. Worked out at the present 8 %, the soap would be credited
  // 29.16 in place of the 31.32 it was charged.
  Bd().Preparar("UPDATE idsProductosImpuestos SET TasaOCuota = 0.08 WHERE IDProducto = :PID")
      .Enlazar("PID", jabon)
      .Ejecutar();

  AbrirDesdeMenu();
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Devoluciones) << Mensajes().toStdString();
  const auto puerto = CrearPuertoDevoluciones(sesion);
  const struct {
    const char* venta;
    const char* codigo;
    int escaneos;
    // The IVA is what the charge leaves over the subtotal: 25.75 - 22.20 = 3.55 for the gums and
    // 31.32 - 27 = 4.32 for the soap.
    const char* total;
    const char* iva;
  } casos[] = {{"8401", "7501000111109", 10, "25.75", "3.55"}, {"8402", "7501026005947", 1, "31.32", "4.32"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.venta);
    ctl->edtVentaDevolucion->clear();
    QTest::keyClicks(ctl->edtVentaDevolucion, QString::fromLatin1(c.venta));
    Clic(ctl->btnBuscarVentaDevolucion);
    ASSERT_GT(d->Estado().IdVentaDevolucion, 0) << Mensajes().toStdString();
    avisos->mensajes.clear();
    Clic(ctl->Rectangle32);
    for (int i = 0; i < c.escaneos; ++i) {
      QTest::keyClicks(ctl->edtCodigoProductoDevolucion, QString::fromLatin1(c.codigo));
      QTest::keyClick(ctl->edtCodigoProductoDevolucion, Qt::Key_Return);
      Esperar();
    }
    // Scans of the same code are not merged: ten of them give ten rows, and it is their sum that
    // must match the line's charge to the cent.
    ASSERT_EQ(d->Modelo().rowCount(), c.escaneos) << Mensajes().toStdString();
    EXPECT_EQ(ctl->lblTotalDevolucion->text(), QString::fromLatin1(c.total));
    EXPECT_EQ(ctl->lblIvaDevolucion->text(), QString::fromLatin1(c.iva));
    // Both ids are read before the confirmation, which clears the return from the screen's state;
    // the queries below still need them.
    const int idDevolucion = d->Estado().IdDevolucionActual;
    const int idCliente = d->Estado().IdClienteDevolucion.toInt();
    ClicYEspera(ctl->btnConfirmarDevolucion);
    EXPECT_EQ(Mensajes(), QStringLiteral("Se ha confirmado la devolución"));

    // The back office holds the same, and the receipt prints what it holds.
    double importe = 0;
    const auto lineas = puerto->ObtenerDetalleDevolucion(idDevolucion);
    // The first row of an answer carries the status and no line, so it is skipped before the
    // amounts are added.
    for (const auto& l : backoffice::soap::FilasTrasEstado(lineas)) importe += l.Importe.ToDouble();
    EXPECT_EQ(FormatearNumero(importe, sesion.FormatoNumero), QString::fromLatin1(c.total));
    // The receipt is built again from the back office's data rather than from the screen, so a
    // difference between what was shown and what was stored would appear here.
    const auto ticket = GenerarTicketDevolucion(
        *puerto, LeerDatosTicketDevolucion(Bd(), ContextoDeSesion(sesion), idCliente), {true, idDevolucion});
    ASSERT_TRUE(std::holds_alternative<TicketGenerado>(ticket));
    const QStringList total = std::get<TicketGenerado>(ticket).Lineas.filter(QStringLiteral("Total:"));
    ASSERT_EQ(total.size(), 1);
    EXPECT_TRUE(total.first().endsWith(QStringLiteral("$ ") + QString::fromLatin1(c.total)))
        << total.first().toStdString();
  }
  EXPECT_TRUE(backoffice.Anomalias().isEmpty()) << backoffice.Anomalias().join(u'\n').toStdString();
}

// Three soaps sold here in dollars to customer 0004 (5.71 each + IVA =
// 19.87 at 17.50: 347.73 pesos), returned 1 + 1 + 1; and three the sales
// download brought in dollars (1.57 each + IVA = 5.46 at 17.25: 94.19
// pesos), returned 1 + 2. Each is credited in pesos what it was charged:
// on screen, in words, on the receipt, at the back office and in the cut.
// Its IVA is 16 % of its subtotal in pesos (115.91 are 99.92 and 15.99: a
// cent under the price converted, 99.93, goes as its discount).
TEST_F(DevolucionVentana, ALineSoldInDollarsIsCreditedItsChargeInPesos) {
  TicketsEnPdf();
  // Only the fourth price changes; the sale to customer 0004 below is expected to take it and to
  // be in dollars.
  Bd().Preparar("UPDATE IdsArticulos SET Precio4 = 5.71 WHERE ID = :PID").Enlazar("PID", jabon).Ejecutar();
  QLineEdit* clienteVenta = Controles(p).edtClienteSeleccionado;
  clienteVenta->setFocus();
  // Selects what the field already holds, so that the typed number replaces it instead of being
  // added to it.
  clienteVenta->selectAll();
  QTest::keyClicks(clienteVenta, QStringLiteral("0004"));
  QTest::keyClick(clienteVenta, Qt::Key_Return);
  ASSERT_EQ(clienteVenta->text(), QStringLiteral("0004")) << Mensajes().toStdString();
  Escanear(QStringLiteral("3*7501026005947"));
  ASSERT_EQ(Filas(), 1) << Mensajes().toStdString();
  PagarEnEfectivo();
  const int vendida = Texto("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  ASSERT_EQ(Texto("SELECT ClaveMoneda || ' ' || ValorTipoCambio AS v FROM IdsPedidos WHERE ID = "
                  "(SELECT MAX(ID) FROM IdsPedidos)"),
            QStringLiteral("USD 17.5"));
  // The line keeps dollars: 3 at 5.71 are 17.13, and with 16 % 19.87. The back office is told
  // pesos: 19.87 at 17.50 is 347.725, which rounds to 347.73.
  ASSERT_EQ(Texto("SELECT Total AS v FROM IdsPedidosDetalle WHERE IDPEd = (SELECT MAX(ID) FROM IdsPedidos)"),
            QStringLiteral("19.87"));
  MarcarEnviada(vendida, 8601, 8701);
  backoffice.Vendido(8701, 3, 347.73);
  // As the sales download stores it: the sale's currency and rate, no base
  // currency named, a subtotal and a total, no tax rows.
  const int descargada = Venta(8602, QStringLiteral("A"), QStringLiteral("861"), kAhora.date().addDays(-1));
  Bd().Preparar("UPDATE IdsPedidos SET ClaveMoneda = 'USD', ValorTipoCambio = 17.25 WHERE ID = :PID")
      .Enlazar("PID", descargada)
      .Ejecutar();
  const int lineaDescargada = Linea(descargada, jabon, 3, 1.57, 0, 8702);
  // 3 at 1.57 are 4.71, and with 16 % 5.46. At 17.25 that makes 94.185, so the charge in pesos is
  // 94.19.
  Bd().Preparar("UPDATE IdsPedidosDetalle SET SubTotal = 4.71, Total = 5.46 WHERE ID = :PID")
      .Enlazar("PID", lineaDescargada)
      .Ejecutar();
  backoffice.Vendido(8702, 3, 94.19);

  AbrirDesdeMenu();
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Devoluciones) << Mensajes().toStdString();
  const auto puerto = CrearPuertoDevoluciones(sesion);
  // In the first case 347.73 splits evenly into three of 115.91. Its IVA is 47.96, not three times
  // 15.99, which would be 47.97: the rows' cents have to add up to the line's. In the second, a
  // third of 94.19 is 31.40, which leaves 62.79 for the two soaps scanned together.
  const struct {
    const char* venta;
    QList<const char*> escaneos;
    QStringList primera;  // price, subtotal and amount of the first row
    const char* total;
    const char* iva;
    const char* letra;
  } casos[] = {
      {"8601",
       {"7501026005947", "7501026005947", "7501026005947"},
       {"$99.93", "$99.92", "$115.91"},
       "347.73",
       "47.96",
       "TRESCIENTOS CUARENTA Y SIETE"},
      {"8602",
       {"7501026005947", "7501026005947*2"},
       {"$27.09", "$27.09", "$31.40"},
       "94.19",
       "12.94",
       "NOVENTA Y CUATRO"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.venta);
    ctl->edtVentaDevolucion->clear();
    QTest::keyClicks(ctl->edtVentaDevolucion, QString::fromLatin1(c.venta));
    Clic(ctl->btnBuscarVentaDevolucion);
    ASSERT_GT(d->Estado().IdVentaDevolucion, 0) << Mensajes().toStdString();
    avisos->mensajes.clear();
    Clic(ctl->Rectangle32);
    for (const char* codigo : c.escaneos) {
      QTest::keyClicks(ctl->edtCodigoProductoDevolucion, QString::fromLatin1(codigo));
      QTest::keyClick(ctl->edtCodigoProductoDevolucion, Qt::Key_Return);
      Esperar();
    }
    ui::ModeloRenglonesDevolucion& m = d->Modelo();
    ASSERT_EQ(m.rowCount(), c.escaneos.size()) << Mensajes().toStdString();
    // Columns 3, 5 and 6 are read as displayed, so format and rounding are checked too. The extra
    // parentheses keep the commas inside the braces from being taken as separate macro arguments.
    EXPECT_EQ((QStringList{m.data(m.index(0, 3), Qt::DisplayRole).toString(),
                           m.data(m.index(0, 5), Qt::DisplayRole).toString(),
                           m.data(m.index(0, 6), Qt::DisplayRole).toString()}),
              c.primera);
    EXPECT_EQ(ctl->lblTotalDevolucion->text(), QString::fromLatin1(c.total));
    EXPECT_EQ(ctl->lblIvaDevolucion->text(), QString::fromLatin1(c.iva));
    const QString letra = ctl->lblImporteLetraDevolucion->text();
    EXPECT_TRUE(letra.startsWith(QString::fromLatin1(c.letra))) << letra.toStdString();
    // The cents in words are the last two digits of the total: 347.73 has to end in 73/100 MXN.
    EXPECT_TRUE(letra.endsWith(QString::fromLatin1(c.total).right(2) + QStringLiteral("/100 MXN")))
        << letra.toStdString();
    const int idDevolucion = d->Estado().IdDevolucionActual;
    const int idCliente = d->Estado().IdClienteDevolucion.toInt();
    ClicYEspera(ctl->btnConfirmarDevolucion);
    EXPECT_EQ(Mensajes(), QStringLiteral("Se ha confirmado la devolución"));

    // The back office holds pesos, with no foreign currency on the return.
    double importe = 0;
    const auto lineas = puerto->ObtenerDetalleDevolucion(idDevolucion);
    for (const auto& l : backoffice::soap::FilasTrasEstado(lineas)) importe += l.Importe.ToDouble();
    EXPECT_EQ(FormatearNumero(importe, sesion.FormatoNumero), QString::fromLatin1(c.total));
    const auto ticket = GenerarTicketDevolucion(
        *puerto, LeerDatosTicketDevolucion(Bd(), ContextoDeSesion(sesion), idCliente), {true, idDevolucion});
    ASSERT_TRUE(std::holds_alternative<TicketGenerado>(ticket));
    const QStringList total = std::get<TicketGenerado>(ticket).Lineas.filter(QStringLiteral("Total:"));
    ASSERT_EQ(total.size(), 1);
    EXPECT_TRUE(total.first().endsWith(QStringLiteral("$ ") + QString::fromLatin1(c.total)))
        << total.first().toStdString();
  }
  EXPECT_TRUE(backoffice.Anomalias().isEmpty()) << backoffice.Anomalias().join(u'\n').toStdString();
  QStringList monedas;
  // Of the requests sent, only those that open a return are kept, one for each return however many
  // rows it has.
  for (const auto& peticion : backoffice.Peticiones())
    if (peticion.operacion == u"AgregarDevolucionRetornaIdIntegrada")
      monedas << peticion.Parametro("ClaveMonedaExtranjera") + u'/' + peticion.Parametro("ValorTipoCambio");
  // Two returns, and in both an empty foreign currency and a rate of 0. The slash keeps the two
  // values apart, so an empty currency still shows in the text.
  EXPECT_EQ(monedas, QStringList(2, QStringLiteral("/0")));

  // The day's cut counts both in pesos.
  Clic(ctl->btnModoGerenteDevolucion);
  AbrirGerente();
  ClicYEspera(ctl->spdbtnConfirmarCorteDevolucion);
  EXPECT_EQ(avisos->mensajes.value(avisos->mensajes.size() - 1),
            QStringLiteral("Corte Caja realizado con éxito"))
      << Mensajes().toStdString();
  QStringList cortes;
  // The range runs to the following day, and cut 60, which the shop already had, is left out. What
  // remains is a single cut of 347.73 + 94.19 = 441.92.
  for (const auto& corte : ConsultarCortesDevolucion(*puerto, kAhora.date(), kAhora.date().addDays(1)))
    if (corte.IdCorteCajaDevolucion != 60)
      cortes << FormatearNumero(corte.ImporteTotal.ToDouble(), sesion.FormatoNumero);
  EXPECT_EQ(cortes, QStringList{QStringLiteral("441.92")});
}

// Loads a finished return from the back office and checks that it can be read and printed but not
// changed, even in manager mode.
TEST_F(DevolucionVentana, AStoredReturnLoadsReadOnlyAndReprints) {
  TicketsEnPdf();
  AbrirDesdeMenu();
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Devoluciones) << Mensajes().toStdString();
  ASSERT_TRUE(ctl->spdbtnMuestraDevolucionesCargar->isEnabled());
  Clic(ctl->spdbtnMuestraDevolucionesCargar);
  pruebas::ControlesPeriodoDevolucion& consulta = ctl->consulta;
  ASSERT_TRUE(consulta.panel->isVisible());
  // Without a row "Aceptar" says so.
  Clic(consulta.aceptar);
  EXPECT_EQ(Mensajes(), QStringLiteral("Indique un registro de la tabla"));
  // The shop's return 150 was made on 1 March 2026.
  consulta.desde->setDate(QDate(2026, 3, 1));
  consulta.hasta->setDate(QDate(2026, 3, 1));
  ClicYEspera(consulta.consultar);
  QTableWidget* rejilla = consulta.rejilla;
  ASSERT_GE(rejilla->rowCount(), 1) << Mensajes().toStdString();
  int fila = -1;
  // The day may hold other returns, so the row is found by its id and the test stops if it is not
  // there.
  for (int f = 0; f < rejilla->rowCount(); ++f)
    if (rejilla->item(f, ui::recfondoDevoluciones::IdDevolucion)->text() == u"150") fila = f;
  ASSERT_GE(fila, 0);
  EXPECT_EQ(rejilla->item(fila, ui::recfondoDevoluciones::SerieFolio)->text(), QStringLiteral("DEV/1"));
  rejilla->selectRow(fila);
  ClicYEspera(consulta.aceptar);

  EXPECT_FALSE(consulta.panel->isVisible());
  // The list shows series and folio joined as DEV/1; on the screen they go back to their two
  // labels, in place of the register's own series and next folio.
  EXPECT_EQ(ctl->lblSerieDevolucion->text(), QStringLiteral("DEV"));
  EXPECT_EQ(ctl->lblFolioDevolucion->text(), QStringLiteral("1"));
  EXPECT_EQ(ctl->edtReferenciaDevolucion->text(), QStringLiteral("Ticket A-101"));
  EXPECT_EQ(ctl->cbRazonDevolucionEncabezado->currentText(), QStringLiteral("Producto defectuoso"));
  ASSERT_EQ(d->Modelo().rowCount(), 2);
  ui::ModeloRenglonesDevolucion& m = d->Modelo();
  EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("7501055300075"));
  // The amounts agree with each other: 2 at 18.50 are 37.00, the other row brings 3.60 to reach
  // 40.60, and 2 + 0.50 gives the 2.50 units below.
  EXPECT_EQ(m.data(m.index(0, 6), Qt::DisplayRole).toString(), QStringLiteral("$37.00"));
  EXPECT_EQ(m.data(m.index(1, 2), Qt::DisplayRole).toString(), QStringLiteral("0.50"));
  EXPECT_EQ(m.data(m.index(1, 11), Qt::DisplayRole).toString(), QString());
  EXPECT_EQ(ctl->lblTotalDevolucion->text(), QStringLiteral("40.60"));
  EXPECT_EQ(ctl->lblCantidadProductoDevolucion->text(), QStringLiteral("2.50"));
  EXPECT_EQ(ctl->lblIEPSDevolucion->text(), QStringLiteral("0"));
  EXPECT_EQ(ctl->edtEstatusDevolucion->text(), QStringLiteral("TERMINADO"));
  // These are the ways to add, delete or look up a sale. The list names its element type because
  // buttons and line edits are different pointer types and would not be deduced as one.
  for (QWidget* w : std::initializer_list<QWidget*>{
           ctl->btnEliminarDetalleDevolucion, ctl->spdbtnAgregarProductoDevolucion,
           ctl->edtCodigoProductoDevolucion, ctl->edtDescProductoDevolucion,
           ctl->edtCantidadProductoDevoluciones, ctl->edtVentaDevolucion, ctl->btnBuscarVentaDevolucion})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  // A loaded return does not become the current one, so its id is not there for an add or a
  // confirmation to act on.
  EXPECT_EQ(d->Estado().IdDevolucionActual, 0);

  // In manager mode no line can be typed into, and "Reimprimir Ticket" prints it.
  avisos->mensajes.clear();
  Clic(ctl->btnModoGerenteDevolucion);
  AbrirGerente();
  // Manager mode opens this cell in a return being made, but not in a stored one: here the loaded
  // return decides, not the mode.
  EXPECT_FALSE(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
  ClicYEspera(ctl->spdbtnReimprimirTicketDevolucionPantallaPrincipal);
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  EXPECT_EQ(Pdfs(), 1);
  EXPECT_TRUE(LogExcepciones().isEmpty()) << LogExcepciones().toStdString();
}

TEST_F(DevolucionVentana, TheHistoryListsFinishedReturnsAndItsManagerModeReprints) {
  TicketsEnPdf();
  auto* h = ventana->findChild<ui::tbHistorialDevoluciones*>(QStringLiteral("tbHistorialDevoluciones"));
  ASSERT_NE(h, nullptr);
  const pruebas::ControlesHistorialDevoluciones hc(h);
  // Returns a result instead of asserting inside, so that the caller's ASSERT_TRUE ends the test
  // itself and not just the lambda.
  auto esperar = [this, h] {
    return QTest::qWaitFor([this, h] { return !h->Ocupada() && ventana->trabajos().EnCurso() == 0; }, 60000);
  };
  Entrada(EntradaMenu::HistorialDevoluciones, "Historial de Devoluciones");
  ASSERT_TRUE(esperar());
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::HistorialDevoluciones) << Mensajes().toStdString();
  EXPECT_TRUE(LogOperaciones().contains(QStringLiteral("-Se navegó a pantalla historial devoluciones\r\n")));
  // This page starts on the computer's own date, not on kAhora, so the test sets both ends of the
  // range before it looks for the shop's returns.
  EXPECT_EQ(hc.deFechaInicialDevoluciones->date(), QDate::currentDate());
  EXPECT_TRUE(hc.recReimprimirTicketHistDev->isHidden());
  // The shop's finished returns were made on 27 February and 1 March 2026.
  hc.deFechaInicialDevoluciones->setDate(QDate(2026, 2, 27));
  hc.deFechaFinalDevoluciones->setDate(QDate(2026, 3, 1));
  Clic(hc.spdbtnConsultarDevoluciones);
  ASSERT_TRUE(esperar());
  QTableWidget* rejilla = hc.strgrdHistorialDevoluciones;
  // The shop's finished returns 149 and 150; its cancelled 151 is not asked for.
  ASSERT_EQ(rejilla->rowCount(), 2) << Mensajes().toStdString();
  const int fila = rejilla->item(0, ui::tbHistorialDevoluciones::IdDevolucion)->text() == u"150" ? 0 : 1;
  // The moment of the return is given in UTC and turned into local time, as the grid shows it, so
  // the expected text holds in whatever time zone the test runs. The list follows the grid's
  // column order.
  const QStringList esperadas = {QDateTime(QDate(2026, 3, 1), QTime(12, 15), Qt::UTC)
                                     .toLocalTime()
                                     .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                                 QStringLiteral("$40.60"),
                                 QStringLiteral("DEV/1"),
                                 QStringLiteral("PÚBLICO EN GENERAL"),
                                 QStringLiteral("Matriz"),
                                 QStringLiteral("Ticket A-101"),
                                 QStringLiteral("150"),
                                 QStringLiteral("1")};
  // Reads row 0, so this also checks the order: return 150, of 1 March, comes before the one of 27
  // February.
  for (int c = 0; c < esperadas.size(); ++c) EXPECT_EQ(rejilla->item(0, c)->text(), esperadas[c]) << c;

  // Manager mode: the reprint needs a chosen row, then prints it.
  Clic(hc.spdbtnModoGerenteDevolucion);
  AbrirGerente();
  EXPECT_FALSE(hc.recReimprimirTicketHistDev->isHidden());
  EXPECT_TRUE(hc.recModoGerenteHistorialDevolucion->isHidden());
  avisos->mensajes.clear();
  // A row may already be chosen after the listing, and the message is only due when none is.
  rejilla->clearSelection();
  Clic(hc.spdbtnReimprimirTicketHistDev);
  EXPECT_EQ(Mensajes(), QStringLiteral("Indique un registro de la tabla"));
  rejilla->selectRow(fila);
  Clic(hc.spdbtnReimprimirTicketHistDev);
  ASSERT_TRUE(esperar());
  EXPECT_EQ(Pdfs(), 1) << Mensajes().toStdString();
  // Closing the mode must undo what opening it did: the reprint panel hides again and the manager
  // button comes back.
  Clic(hc.spdbtnCerrarModoGerenteHistDev);
  EXPECT_FALSE(sesion.ModoGerenteActivo);
  EXPECT_TRUE(hc.recReimprimirTicketHistDev->isHidden());
  EXPECT_FALSE(hc.recModoGerenteHistorialDevolucion->isHidden());
}

}  // namespace
