/*
 * Runs the returns page: a sale is chosen, its products are added one by one through the back
 * office, and the return is then confirmed, cancelled, printed or included in a cash cut. A
 * typical handler checks its input and reads the local store on the main thread, copies what it
 * needs into a job with its own port, and updates the widgets when the answer comes. estado_
 * carries the sale, customer and open or loaded return between handlers, while modelo_ holds the
 * lines from which the totals are recalculated. ocupada_ turns away handlers that start a job
 * while another wait is on. An open dialog disables the page until the dialog hides.
 */
#include "returns/ui/tbDevoluciones.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/Trabajos.h"
#include "core/formats/Fechas.h"
#include "core/formats/ImporteConLetra.h"
#include "core/formats/Mascaras.h"
#include "core/modules/Conectividad.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"
#include "returns/BusquedaVentaDevolucion.h"
#include "returns/CierreDevolucion.h"
#include "returns/CorteDevolucion.h"
#include "returns/HistorialDevoluciones.h"
#include "returns/ProductosDevolucion.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/TicketDevolucion.h"
#include "returns/ui/ModeloRenglonesDevolucion.h"
#include "returns/ui/TrabajoPaginaDevolucion.h"
#include "returns/ui/recFondoBusquedaDeProductos.h"
#include "returns/ui/recFondoBusquedaProductosDev.h"
#include "returns/ui/recfondoDevoluciones.h"
#include "returns/ui/rectFondoVendasDevolucion.h"

namespace zarvo::ui {
namespace {

// The title bar grows with what it has to show: 50 normally, 100 in manager mode for the extra row
// of buttons. ValidarCamposObligatorios also uses 100 for its message outside manager mode, and
// 150 when both are present.
constexpr int kAltoTitulo = 50;
constexpr int kAltoTituloGerente = 100;
// Grey is the resting colour of the mandatory-field asterisks; kRojo marks those whose field was
// empty at the last check.
const QString kGrisPizarra = QStringLiteral("color: #2F4F4F;");
// Plain text for an amount when there are no lines to add up; amounts with lines go through
// FormatearNumero instead.
const QString kCero = QStringLiteral("0");
// Shared by the direct search and the search dialog, so a sale outside the policy gets the same
// message by either route.
const QString kFueraDePlazo = QStringLiteral("Se ha terminado el plazo para realizar la devolución");
const QString kSeleccione = QStringLiteral("Seleccione...");
const QString kSinConexion =
    QStringLiteral("Es necesario contar con una conexión a internet para realizar esta acción");
const QString kRojo = QStringLiteral("color: #FF0000;");

QLabel* Asterisco(const char* nombre, QWidget* padre) {
  QLabel* etiqueta = EtiquetaDevolucion(nombre, QStringLiteral("*"), padre);
  etiqueta->setStyleSheet(kGrisPizarra);
  return etiqueta;
}

QComboBox* Combo(const char* nombre, QWidget* padre) {
  auto* combo = new QComboBox(padre);
  combo->setObjectName(QLatin1String(nombre));
  EstiloFondoComboBox(combo);
  return combo;
}

// The bar marks which of the two entry headings is active. It is created visible, so the builder
// has to hide the one that does not match the starting entry.
QFrame* Subrayado(const char* nombre, QWidget* padre) {
  auto* linea = new QFrame(padre);
  linea->setObjectName(QLatin1String(nombre));
  linea->setFixedHeight(3);
  linea->setStyleSheet(QStringLiteral("background-color: #FF0000;"));
  return linea;
}

// Two headings of 155 side by side take 310 pixels, which fits the fixed width of 330 of the panel
// that holds them; widening one means widening the panel too.
QPushButton* Encabezado(const char* nombre, const QString& texto, QWidget* padre) {
  QPushButton* boton = BotonDevolucion(nombre, texto, padre);
  boton->setFixedSize(155, 35);
  boton->setStyleSheet(
      QStringLiteral("QPushButton { background-color: #62778E; border: 1px solid #2F4F4F; color: white; }"));
  return boton;
}

QLabel* Importe(const char* nombre, QWidget* padre) {
  QLabel* etiqueta = EtiquetaDevolucion(nombre, kCero, padre);
  etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return etiqueta;
}

}  // namespace

tbDevoluciones::tbDevoluciones(Servicios<SesionTienda, Navegacion, Modales, Ocupacion, Registros> ventana)
    : tienda_(ventana), navegacion_(ventana), modales_(ventana), ocupacion_(ventana), registros_(ventana) {
  // The order in this constructor matters: the three callables are assigned first, then the
  // widgets are created, and Registrar comes last because it connects to those widgets and to the
  // model.
  setObjectName(QStringLiteral("tbDevoluciones"));
  setWindowTitle(QStringLiteral("Devoluciones"));
  // The handlers take the current time from Reloj and not from the system directly, so policy
  // checks, default dates and tickets all follow one replaceable clock.
  Reloj = [] { return QDateTime::currentDateTime(); };
  HayConexion = [] { return CheckInternet(); };
  // The session is read when the port is requested, not when the page is built, so each job gets a
  // port made from the session as it is at that moment.
  CrearPuerto = [this] { return CrearPuertoDevoluciones(tienda_.sesion()); };
  ConstruirControles();
  Registrar();
}

tbDevoluciones::~tbDevoluciones() = default;

// ------------------------------------------------------------- the widgets

void tbDevoluciones::ConstruirControles() {
  // The builders create the controls and store them in members, and the rest of the class uses
  // those members without null checks. A control removed from a builder must therefore also leave
  // the keyboard chain, the connections and the cleaning method.
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(8, 8, 8, 8);
  columna->addWidget(ConstruirTitulo());
  columna->addWidget(ConstruirDatos());
  columna->addWidget(ConstruirVenta());
  auto* cuerpo = new QHBoxLayout;
  cuerpo->addWidget(ConstruirEntradas());
  modelo_ = new ModeloRenglonesDevolucion(tienda_.sesion(), this);
  strgrddevoluciones = new QTableView(this);
  strgrddevoluciones->setObjectName(QStringLiteral("strgrddevoluciones"));
  strgrddevoluciones->setModel(modelo_);
  strgrddevoluciones->setSelectionBehavior(QAbstractItemView::SelectRows);
  strgrddevoluciones->setSelectionMode(QAbstractItemView::SingleSelection);
  // These triggers only ask for an editor; whether a cell accepts one is up to the model, which
  // AjustarRejilla and CerrarModoGerenteDevolucion switch.
  strgrddevoluciones->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  strgrddevoluciones->setShowGrid(true);
  strgrddevoluciones->verticalHeader()->hide();
  // Dragging a header changes only the visual order. The model's column numbers stay the same, so
  // the column received by strgrddevolucionesEditingDone does not depend on how the user arranged
  // the grid.
  strgrddevoluciones->horizontalHeader()->setSectionsMovable(true);
  strgrddevoluciones->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  strgrddevoluciones->setColumnWidth(0, 150);
  strgrddevoluciones->setColumnWidth(1, 150);
  strgrddevoluciones->setColumnWidth(5, 110);
  strgrddevoluciones->setColumnWidth(6, 110);
  for (int c = 0; c < ModeloRenglonesDevolucion::kColumnas; ++c)
    if (ModeloRenglonesDevolucion::ColumnaOculta(c)) strgrddevoluciones->setColumnHidden(c, true);
  EstiloEncabezadoGrid(strgrddevoluciones);
  cuerpo->addWidget(strgrddevoluciones, 1);
  columna->addLayout(cuerpo, 1);
  columna->addWidget(ConstruirTotales());

  // The dialogs are placed in the floating layer and not under this page: MostrarDialogo disables
  // the page, and Qt disables the children of a disabled widget with it.
  QWidget* capa = modales_.CapaFlotante();
  rectFondoVendas = new rectFondoVendasDevolucion(capa);
  recFondoBusquedaProductos = new recFondoBusquedaProductosDev(capa);
  recFondoDetalleVenta = new recFondoBusquedaDeProductos(capa);
  recConsultaDevoluciones = new recfondoDevoluciones(capa);
  recReimpresionCortes = new recfondoReimpresionCorteCajaDev(capa);
  for (QWidget* panel :
       std::initializer_list<QWidget*>{rectFondoVendas, recFondoBusquedaProductos, recFondoDetalleVenta,
                                       recConsultaDevoluciones, recReimpresionCortes}) {
    modales_.RegistrarModalFlotante(panel);
    // After the dialog's own ring: the page takes keys again before the
    // ring hands the focus back to it.
    panel->installEventFilter(this);
  }
  // Their rows may be stale once the outside synchronisation has finished.
  registros_.RegistrarSincronizacionExternaTerminada([this] {
    // The stored-returns list is not emptied here. cortes_ also keeps its entries, but with no
    // rows in the grid Elegida gives -1 and the reprint handler stops at its row check.
    rectFondoVendas->VaciarRejilla();
    recReimpresionCortes->Vaciar();
  });
  // Comes after the builders and the grid, as the chain takes the pointers of the controls they
  // created.
  ConstruirTeclado();
}

void tbDevoluciones::ConstruirTeclado() {
  // A button drawn in its own rectangle shows the focus on it.
  const auto marco = [](QPushButton* boton) { return boton->parentWidget(); };
  // Enter in the sale number goes through the button's click, so it obeys the button's enabled
  // state: while a stored return is shown the button is disabled and nothing is searched.
  const auto buscar = [this] { btnBuscarVentaDevolucion->click(); };
  // The chain is created with the page as its parent and then filled through references, in the
  // order the keys are to follow. Controls of both entry pages, Código and Manual, are registered
  // although only one page is visible at a time.
  CadenaFoco& cadena = (new CadenaFoco(this, CadenaFoco::Tipo::Pantalla))
                           ->Control(edtVentaDevolucion, buscar)
                           .Boton(btnBuscarVentaDevolucion)
                           .Boton(spdbtnMuestraDevolucionesCargar)
                           .Control(cbRazonDevolucionEncabezado)
                           .Control(edtReferenciaDevolucion)
                           .Control(edtObservacionesDevolucion)
                           .Boton(Rectangle32)
                           .Boton(Rectangle33)
                           .Control(edtCodigoProductoDevolucion)
                           .Control(edtDescProductoDevolucion)
                           .Boton(spdbtnBuscarArticulosDevolucion)
                           .Boton(spdbtnBusquedaArticulosDeVenta)
                           .Control(edtCantidadProductoDevoluciones)
                           .Boton(spdbtnAgregarProductoDevolucion, marco(spdbtnAgregarProductoDevolucion))
                           .Control(cbRazonDevolucionDetalle)
                           .Control(edtObservacionesDetDevolucion)
                           .Boton(btnEliminarDetalleDevolucion)
                           .Boton(btnModoGerenteDevolucion, recModoGerenteDevolucion)
                           .Boton(btnCierrarModoGerenteDevolucion, recCierraModoGerenteDevolucion)
                           .Control(strgrddevoluciones)
                           .Boton(btnConfirmarDevolucion)
                           .Boton(btnCancelarDevolucion)
                           .Boton(spdbtnNuevaDevolucion, marco(spdbtnNuevaDevolucion));
  // These buttons sit in the row that appears with manager mode, and each one has its own
  // rectangle as parent, which is what marco returns.
  for (QPushButton* especial : {spdbtnConfirmarCorteDevolucion, spdbtnMuestraModalReimprimirCorteCajaDev,
                                spdbtnReimprimirTicketDevolucionPantallaPrincipal})
    cadena.Boton(especial, marco(especial));
  // The sale number is the starting point, matching the handlers that put the focus there after
  // opening or cleaning the page.
  cadena.Inicio(edtVentaDevolucion);
}

// The five dialogs are opened through here and not with MostrarModal alone, because the disabling
// below is paired with eventFilter, which enables the page again on the dialog's Hide event.
void tbDevoluciones::MostrarDialogo(QWidget* dialogo) {
  modales_.MostrarModal(dialogo);
  // The page behind takes no click, Tab or Alt+letter while it is open.
  setEnabled(false);
}

// Only the dialog panels carry this filter. Spontaneous Hide events come from the window system,
// for example on minimising, and are skipped because the dialog is then still open. The event is
// passed on to the base class and not consumed.
bool tbDevoluciones::eventFilter(QObject* objeto, QEvent* evento) {
  // However the dialog closed (its buttons, Escape, the side menu).
  if (evento->type() == QEvent::Hide && !evento->spontaneous()) setEnabled(true);
  return QWidget::eventFilter(objeto, evento);
}

void tbDevoluciones::EnfocarEntrada() {
  (tbManualCodigoDev->currentIndex() == 0 ? edtCodigoProductoDevolucion : edtDescProductoDevolucion)
      ->setFocus(Qt::OtherFocusReason);
}

QWidget* tbDevoluciones::ConstruirTitulo() {
  trectBotonesConfirmarTituloDevoluciones = new QFrame(this);
  // A short local name for the member; the controls of the bar take it as parent and are freed
  // with it.
  QFrame* t = trectBotonesConfirmarTituloDevoluciones;
  t->setObjectName(QStringLiteral("trectBotonesConfirmarTituloDevoluciones"));
  t->setFixedHeight(kAltoTitulo);
  auto* titulo = new QLabel(QStringLiteral("Devoluciones"), t);
  QFont letra = titulo->font();
  letra.setPointSize(18);
  titulo->setFont(letra);
  // The Alt letters of this page are O here, C for the cash cut, A for adding, and M and G for
  // entering and leaving manager mode. A new button needs a letter outside these to avoid an
  // ambiguous shortcut.
  btnConfirmarDevolucion = BotonDevolucion("btnConfirmarDevolucion", QStringLiteral("C&onfirmar"), t);
  btnCancelarDevolucion = BotonDevolucion("btnCancelarDevolucion", QStringLiteral("Cancelar"), t);
  QFrame* recNueva = nullptr;
  spdbtnNuevaDevolucion = BotonEnRectangulo("recNuevaDevolucion", "spdbtnNuevaDevolucion",
                                            QStringLiteral("Nueva Devolución"), t, &recNueva);
  lblDevolucionesObligatorios = EtiquetaDevolucion("lblDevolucionesObligatorios", {}, t);
  EstiloTextoRojo(lblDevolucionesObligatorios);

  lytOperacionesEspeciales = new QWidget(t);
  lytOperacionesEspeciales->setObjectName(QStringLiteral("lytOperacionesEspeciales"));
  spdbtnConfirmarCorteDevolucion = BotonEnRectangulo(
      "recConfirmarCorteDevolucion", "spdbtnConfirmarCorteDevolucion", QStringLiteral("&Corte de Caja"),
      lytOperacionesEspeciales, &recConfirmarCorteDevolucion);
  spdbtnMuestraModalReimprimirCorteCajaDev =
      BotonEnRectangulo("recMuestraModalReimprimirCorteCajaDev", "spdbtnMuestraModalReimprimirCorteCajaDev",
                        QStringLiteral("Reimprimir Corte Caja"), lytOperacionesEspeciales,
                        &recMuestraModalReimprimirCorteCajaDev);
  QFrame* recReimprimir = nullptr;
  // This rectangle is kept in a local variable because nothing hides it by itself: it appears and
  // disappears with the row that contains it, unlike the two rectangles stored in members.
  spdbtnReimprimirTicketDevolucionPantallaPrincipal = BotonEnRectangulo(
      "recReimprimirTicketDevolucionPantallaPrincipal", "spdbtnReimprimirTicketDevolucionPantallaPrincipal",
      QStringLiteral("Reimprimir Ticket"), lytOperacionesEspeciales, &recReimprimir);
  auto* especiales = new QHBoxLayout(lytOperacionesEspeciales);
  especiales->setContentsMargins(0, 0, 0, 0);
  especiales->addWidget(recConfirmarCorteDevolucion);
  especiales->addWidget(recMuestraModalReimprimirCorteCajaDev);
  especiales->addWidget(recReimprimir);
  especiales->addStretch();
  // The row and two of its rectangles are hidden separately, so showing the row alone would reveal
  // only the ticket reprint. AbrirModoGerenteDevolucion has to show all three.
  lytOperacionesEspeciales->hide();
  recConfirmarCorteDevolucion->hide();
  recMuestraModalReimprimirCorteCajaDev->hide();

  auto* fila = new QHBoxLayout;
  fila->addWidget(titulo);
  fila->addWidget(lblDevolucionesObligatorios, 1);
  fila->addWidget(btnConfirmarDevolucion);
  fila->addWidget(btnCancelarDevolucion);
  fila->addWidget(recNueva);
  auto* disposicion = new QVBoxLayout(t);
  disposicion->setContentsMargins(0, 0, 0, 0);
  disposicion->addLayout(fila);
  disposicion->addWidget(lytOperacionesEspeciales);
  return t;
}

QWidget* tbDevoluciones::ConstruirDatos() {
  auto* banda = new QWidget(this);
  lblNombreVendedorRealizaDev = EtiquetaDevolucion("lblNombreVendedorRealizaDev", {}, banda);
  lblSerieDevolucion = EtiquetaDevolucion("lblSerieDevolucion", {}, banda);
  lblFolioDevolucion = EtiquetaDevolucion("lblFolioDevolucion", {}, banda);
  cmbAlmacenesDevolucion = Combo("cmbAlmacenesDevolucion", banda);
  // The warehouse is for information and stays disabled: LimpiarPantallaDevolucion frees the other
  // header fields but not this one.
  cmbAlmacenesDevolucion->setEnabled(false);
  // The text here also serves as state: empty before a return exists, ABIERTA once the header is
  // created, TERMINADO for a stored return. clearBtnNoVentaDevClick tests it for being empty.
  edtEstatusDevolucion = EdicionDevolucion("edtEstatusDevolucion", banda);
  edtEstatusDevolucion->setEnabled(false);
  auto* fila = new QHBoxLayout(banda);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->addWidget(new QLabel(QStringLiteral("Vendedor:"), banda));
  fila->addWidget(lblNombreVendedorRealizaDev, 1);
  fila->addWidget(new QLabel(QStringLiteral("Serie:"), banda));
  fila->addWidget(lblSerieDevolucion);
  fila->addWidget(new QLabel(QStringLiteral("Folio:"), banda));
  fila->addWidget(lblFolioDevolucion);
  fila->addWidget(new QLabel(QStringLiteral("Almacén:"), banda));
  fila->addWidget(cmbAlmacenesDevolucion, 1);
  fila->addWidget(new QLabel(QStringLiteral("Estatus:"), banda));
  fila->addWidget(edtEstatusDevolucion);
  return banda;
}

QWidget* tbDevoluciones::ConstruirVenta() {
  auto* banda = new QWidget(this);
  edtVentaDevolucion = EdicionDevolucion("edtVentaDevolucion", banda);
  // The returned widget, which goes into the grid below, groups the field with its clear button;
  // the button itself is left in clearBtnNoVentaDev for Registrar to connect.
  QWidget* venta = EdicionConBorrar(edtVentaDevolucion, "clearBtnNoVentaDev", &clearBtnNoVentaDev, banda);
  lblObligatorioVentaDevolucion = Asterisco("lblObligatorioVentaDevolucion", banda);
  btnBuscarVentaDevolucion = BotonDevolucion("btnBuscarVentaDevolucion", QStringLiteral("Buscar"), banda);
  spdbtnMuestraDevolucionesCargar = BotonDevolucion("spdbtnMuestraDevolucionesCargar", {}, banda);
  spdbtnMuestraDevolucionesCargar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  cbRazonDevolucionEncabezado = Combo("cbRazonDevolucionEncabezado", banda);
  edtReferenciaDevolucion = EdicionDevolucion("edtReferenciaDevolucion", banda);
  edtObservacionesDevolucion = EdicionDevolucion("edtObservacionesDevolucion", banda);

  auto* rejilla = new QGridLayout(banda);
  rejilla->setContentsMargins(0, 0, 0, 0);
  rejilla->addWidget(new QLabel(QStringLiteral("Folio Venta"), banda), 0, 0);
  rejilla->addWidget(venta, 0, 1);
  rejilla->addWidget(lblObligatorioVentaDevolucion, 0, 2);
  rejilla->addWidget(btnBuscarVentaDevolucion, 0, 3);
  rejilla->addWidget(spdbtnMuestraDevolucionesCargar, 0, 4);
  rejilla->addWidget(new QLabel(QStringLiteral("Razón Devolución"), banda), 0, 5);
  rejilla->addWidget(cbRazonDevolucionEncabezado, 0, 6);
  rejilla->addWidget(new QLabel(QStringLiteral("Referencia:"), banda), 1, 0);
  // Spans columns 1 to 4, so the reference reaches as far as the sale field, its asterisk and the
  // two buttons of the row above.
  rejilla->addWidget(edtReferenciaDevolucion, 1, 1, 1, 4);
  rejilla->addWidget(new QLabel(QStringLiteral("Observaciones:"), banda), 1, 5);
  rejilla->addWidget(edtObservacionesDevolucion, 1, 6);
  // Columns 1 and 6 share the spare width, which makes the text fields grow while labels and
  // buttons keep their size.
  rejilla->setColumnStretch(1, 1);
  rejilla->setColumnStretch(6, 1);
  return banda;
}

QWidget* tbDevoluciones::ConstruirEntradas() {
  auto* panel = new QWidget(this);
  panel->setFixedWidth(330);
  Rectangle32 = Encabezado("Rectangle32", QStringLiteral("Código"), panel);
  Rectangle33 = Encabezado("Rectangle33", QStringLiteral("Manual"), panel);
  Line8 = Subrayado("Line8", panel);
  Line9 = Subrayado("Line9", panel);
  auto* encabezados = new QGridLayout;
  encabezados->setSpacing(0);
  encabezados->addWidget(Rectangle32, 0, 0);
  encabezados->addWidget(Rectangle33, 0, 1);
  encabezados->addWidget(Line8, 1, 0);
  encabezados->addWidget(Line9, 1, 1);

  tbManualCodigoDev = new QStackedWidget(panel);
  tbManualCodigoDev->setObjectName(QStringLiteral("tbManualCodigoDev"));
  // Builds the page for codes, where leaving the field or pressing Enter adds the product without
  // a button. The error label lies under the field and stays hidden until
  // edtCodigoProductoDevolucionExit has something to report.
  auto* codigo = new QWidget(tbManualCodigoDev);
  edtCodigoProductoDevolucion = EdicionDevolucion("edtCodigoProductoDevolucion", codigo);
  lblObligatorioCodigo = Asterisco("lblObligatorioCodigo", codigo);
  lblErrorProductoDevolucion =
      EtiquetaDevolucion("lblErrorProductoDevolucion", QStringLiteral("No se encontró el producto"), codigo);
  EstiloTextoRojo(lblErrorProductoDevolucion);
  lblErrorProductoDevolucion->hide();
  auto* filaCodigo = new QHBoxLayout;
  filaCodigo->addWidget(edtCodigoProductoDevolucion, 1);
  filaCodigo->addWidget(lblObligatorioCodigo);
  auto* columnaCodigo = new QVBoxLayout(codigo);
  columnaCodigo->addLayout(filaCodigo);
  columnaCodigo->addWidget(lblErrorProductoDevolucion);
  columnaCodigo->addStretch();

  auto* manual = new QWidget(tbManualCodigoDev);
  edtDescProductoDevolucion = EdicionDevolucion("edtDescProductoDevolucion", manual);
  lblProductoObligatorioDevolucion = Asterisco("lblProductoObligatorioDevolucion", manual);
  spdbtnBuscarArticulosDevolucion = BotonDevolucion("spdbtnBuscarArticulosDevolucion", {}, manual);
  spdbtnBuscarArticulosDevolucion->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  spdbtnBusquedaArticulosDeVenta = BotonDevolucion("spdbtnBusquedaArticulosDeVenta", {}, manual);
  spdbtnBusquedaArticulosDeVenta->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  edtCantidadProductoDevoluciones = EdicionDevolucion("edtCantidadProductoDevoluciones", manual);
  // The pattern only filters typing: "1.2.3" and an empty text both pass, so the value is checked
  // again by LeerCantidadDevolucion before a line is added.
  edtCantidadProductoDevoluciones->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9.]*")), edtCantidadProductoDevoluciones));
  lblCantidadObligatorioDevolucion = Asterisco("lblCantidadObligatorioDevolucion", manual);
  QFrame* recAgregar = nullptr;
  spdbtnAgregarProductoDevolucion = BotonEnRectangulo(nullptr, "spdbtnAgregarProductoDevolucion",
                                                      QStringLiteral("&Agregar"), manual, &recAgregar);
  auto* rejillaManual = new QGridLayout(manual);
  rejillaManual->addWidget(new QLabel(QStringLiteral("Producto:"), manual), 0, 0);
  rejillaManual->addWidget(edtDescProductoDevolucion, 0, 1);
  rejillaManual->addWidget(lblProductoObligatorioDevolucion, 0, 2);
  rejillaManual->addWidget(spdbtnBuscarArticulosDevolucion, 0, 3);
  rejillaManual->addWidget(spdbtnBusquedaArticulosDeVenta, 0, 4);
  rejillaManual->addWidget(new QLabel(QStringLiteral("Cantidad:"), manual), 1, 0);
  rejillaManual->addWidget(edtCantidadProductoDevoluciones, 1, 1);
  rejillaManual->addWidget(lblCantidadObligatorioDevolucion, 1, 2);
  rejillaManual->addWidget(recAgregar, 2, 1);
  rejillaManual->setRowStretch(3, 1);
  // The order of insertion fixes the page numbers, 0 for the code and 1 for manual entry.
  // EnfocarEntrada and both heading handlers rely on these numbers.
  tbManualCodigoDev->addWidget(codigo);
  tbManualCodigoDev->addWidget(manual);

  cbRazonDevolucionDetalle = Combo("cbRazonDevolucionDetalle", panel);
  edtObservacionesDetDevolucion = EdicionDevolucion("edtObservacionesDetDevolucion", panel);
  edtObservacionesDetDevolucion->setPlaceholderText(QStringLiteral("Observaciones"));
  btnEliminarDetalleDevolucion =
      BotonDevolucion("btnEliminarDetalleDevolucion", QStringLiteral("Eliminar"), panel);
  btnModoGerenteDevolucion =
      BotonEnRectangulo("recModoGerenteDevolucion", "btnModoGerenteDevolucion",
                        QStringLiteral("&Modo Gerente"), panel, &recModoGerenteDevolucion);
  btnCierrarModoGerenteDevolucion =
      BotonEnRectangulo("recCierraModoGerenteDevolucion", "btnCierrarModoGerenteDevolucion",
                        QStringLiteral("Cerrar Modo &Gerente"), panel, &recCierraModoGerenteDevolucion);
  recCierraModoGerenteDevolucion->hide();

  auto* columna = new QVBoxLayout(panel);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->addLayout(encabezados);
  columna->addWidget(tbManualCodigoDev, 1);
  auto* razon = new QHBoxLayout;
  razon->addWidget(new QLabel(QStringLiteral("Razón Dev."), panel));
  razon->addWidget(cbRazonDevolucionDetalle, 1);
  columna->addLayout(razon);
  columna->addWidget(edtObservacionesDetDevolucion);
  columna->addWidget(btnEliminarDetalleDevolucion);
  columna->addWidget(recModoGerenteDevolucion);
  columna->addWidget(recCierraModoGerenteDevolucion);

  // The "Manual" entry is the one shown at start.
  tbManualCodigoDev->setCurrentIndex(1);
  // Matches the underline to the starting page, the same state that Rectangle33Click sets; Line9
  // is already visible from its creation.
  Line8->setVisible(false);
  // There is no line to delete yet. BloquearEncabezado and MostrarTotalesDevolucion enable the
  // button once there is one.
  btnEliminarDetalleDevolucion->setEnabled(false);
  return panel;
}

QWidget* tbDevoluciones::ConstruirTotales() {
  auto* banda = new QWidget(this);
  lblImporteLetraDevolucion = EtiquetaDevolucion("lblImporteLetraDevolucion", {}, banda);
  lblSubtotalDevolucion = Importe("lblSubtotalDevolucion", banda);
  lblIvaDevolucion = Importe("lblIvaDevolucion", banda);
  lblIEPSDevolucion = Importe("lblIEPSDevolucion", banda);
  lblTotalDevolucion = Importe("lblTotalDevolucion", banda);
  lblCantidadProductoDevolucion =
      EtiquetaDevolucion("lblCantidadProductoDevolucion", QStringLiteral("0.00"), banda);
  auto* rejilla = new QGridLayout(banda);
  rejilla->setContentsMargins(0, 0, 0, 0);
  rejilla->addWidget(new QLabel(QStringLiteral("Importe con Letra:"), banda), 0, 0);
  // The amount in words takes rows 1 to 3 of column 0, beside the figures, so a long text can use
  // that height without pushing the totals apart.
  rejilla->addWidget(lblImporteLetraDevolucion, 1, 0, 3, 1);
  rejilla->addWidget(lblCantidadProductoDevolucion, 4, 0);
  int fila = 0;
  // Each pair becomes one row, label in column 1 and figure in column 2, with fila running from 0
  // for the subtotal to 3 for the total.
  for (auto [texto, etiqueta] :
       {std::pair{"Sub-Total $", lblSubtotalDevolucion}, std::pair{"I.V.A $", lblIvaDevolucion},
        std::pair{"I.E.P.S $", lblIEPSDevolucion}, std::pair{"Total $", lblTotalDevolucion}}) {
    rejilla->addWidget(new QLabel(QString::fromUtf8(texto), banda), fila, 1);
    rejilla->addWidget(etiqueta, fila, 2);
    ++fila;
  }
  rejilla->setColumnStretch(0, 1);
  return banda;
}

// ------------------------------------------------------------ registration

void tbDevoluciones::Registrar() {
  // The connections below are made once, at construction, and last as long as the page. Buttons
  // inside the dialogs are reached through the dialogs' own signals, so the page does not depend
  // on their widgets.
  connect(spdbtnNuevaDevolucion, &QPushButton::clicked, this, &tbDevoluciones::spdbtnNuevaDevolucionClick);
  connect(btnModoGerenteDevolucion, &QPushButton::clicked, this,
          &tbDevoluciones::btnModoGerenteDevolucionClick);
  connect(btnCierrarModoGerenteDevolucion, &QPushButton::clicked, this,
          &tbDevoluciones::btnCierrarModoGerenteDevolucionClick);
  connect(Rectangle32, &QPushButton::clicked, this, &tbDevoluciones::Rectangle32Click);
  connect(Rectangle33, &QPushButton::clicked, this, &tbDevoluciones::Rectangle33Click);
  connect(clearBtnNoVentaDev, &QPushButton::clicked, this, &tbDevoluciones::clearBtnNoVentaDevClick);
  connect(btnBuscarVentaDevolucion, &QPushButton::clicked, this,
          &tbDevoluciones::btnBuscarVentaDevolucionClick);
  connect(spdbtnBuscarArticulosDevolucion, &QPushButton::clicked, this,
          &tbDevoluciones::spdbtnBuscarArticulosDevolucionClick);
  connect(spdbtnBusquedaArticulosDeVenta, &QPushButton::clicked, this,
          &tbDevoluciones::spdbtnBusquedaArticulosDeVentaClick);
  // A product typed by hand is no longer the line picked from the sale.
  connect(edtDescProductoDevolucion, &QLineEdit::textEdited, this,
          [this] { estado_.IdDetalleVentaDevolucion = 0; });

  connect(rectFondoVendas, &rectFondoVendasDevolucion::Consultar, this,
          &tbDevoluciones::btnConsultarVentasFiltrosClick);
  connect(rectFondoVendas, &rectFondoVendasDevolucion::Aceptar, this,
          &tbDevoluciones::btnAceptarRegistroVentaClick);
  connect(rectFondoVendas, &rectFondoVendasDevolucion::Cancelar, this,
          &tbDevoluciones::btnCancelarBusquedaVentasClick);
  connect(recFondoBusquedaProductos, &recFondoBusquedaProductosDev::Consultar, this,
          &tbDevoluciones::btnConsultarProductoDevolucionClick);
  connect(recFondoBusquedaProductos, &recFondoBusquedaProductosDev::Aceptar, this,
          &tbDevoluciones::btnAceptarProductosDevolucionesClick);
  connect(recFondoBusquedaProductos, &recFondoBusquedaProductosDev::Cancelar, this,
          &tbDevoluciones::btnCancelarModalProductosDevolucionClick);
  connect(recFondoDetalleVenta, &recFondoBusquedaDeProductos::Aceptar, this,
          &tbDevoluciones::btnAceptarProductoDevProductosVentaClick);
  connect(recFondoDetalleVenta, &recFondoBusquedaDeProductos::Cancelar, this,
          &tbDevoluciones::spdbtnCancelarProductosDeVentaClick);
  connect(spdbtnAgregarProductoDevolucion, &QPushButton::clicked, this,
          &tbDevoluciones::spdbtnAgregarProductoDevolucionClick);
  // editingFinished is emitted on Enter and also when the focus leaves the field, so the handler
  // must tolerate calls with nothing typed and calls during a wait.
  connect(edtCodigoProductoDevolucion, &QLineEdit::editingFinished, this,
          &tbDevoluciones::edtCodigoProductoDevolucionExit);
  // The model asks for the edit; the page sends it to the back office and then replaces the lines
  // with those of the answer.
  connect(modelo_, &ModeloRenglonesDevolucion::EdicionSolicitada, this,
          &tbDevoluciones::strgrddevolucionesEditingDone);
  connect(btnEliminarDetalleDevolucion, &QPushButton::clicked, this,
          &tbDevoluciones::btnEliminarDetalleDevolucionClick);
  connect(btnConfirmarDevolucion, &QPushButton::clicked, this, &tbDevoluciones::btnConfirmarDevolucionClick);
  connect(btnCancelarDevolucion, &QPushButton::clicked, this, &tbDevoluciones::btnCancelarDevolucionClick);
  connect(spdbtnConfirmarCorteDevolucion, &QPushButton::clicked, this,
          &tbDevoluciones::spdbtnConfirmarCorteDevolucionClick);
  connect(spdbtnReimprimirTicketDevolucionPantallaPrincipal, &QPushButton::clicked, this,
          &tbDevoluciones::spdbtnReimprimirTicketDevolucionPantallaPrincipalClick);
  connect(spdbtnMuestraDevolucionesCargar, &QPushButton::clicked, this,
          &tbDevoluciones::spdbtnMuestraDevolucionesCargarClick);
  connect(recConsultaDevoluciones, &recfondoDevoluciones::Consultar, this,
          &tbDevoluciones::spdbtnConsultaDevolucionesClick);
  connect(recConsultaDevoluciones, &recfondoDevoluciones::Aceptar, this,
          &tbDevoluciones::spdbtnFondoAceptarDevolucionClick);
  connect(recConsultaDevoluciones, &recfondoDevoluciones::Cancelar, this,
          &tbDevoluciones::spdbtnFondoCancelarDevolucionClick);
  connect(spdbtnMuestraModalReimprimirCorteCajaDev, &QPushButton::clicked, this,
          &tbDevoluciones::spdbtnMuestraModalReimprimirCorteCajaDevClick);
  connect(recReimpresionCortes, &recfondoReimpresionCorteCajaDev::Consultar, this,
          &tbDevoluciones::spdbtnConsultarCortesCajaDevolucionesClick);
  connect(recReimpresionCortes, &recfondoReimpresionCorteCajaDev::Aceptar, this,
          &tbDevoluciones::spdbtnAceptarCorteCajaDevolucionesClick);
  connect(recReimpresionCortes, &recfondoReimpresionCorteCajaDev::Cancelar, this,
          &tbDevoluciones::spdbtnCancelarCorteCajaDevolucionesClick);

  // The side menu's entry runs the opening; the screen shows itself once
  // the back office has answered, the page shown left first.
  registros_.Menu().RegistrarEntrada(EntradaMenu::NuevaDevolucion,
                                     {std::nullopt,
                                      [this] {
                                        // The page being left can refuse, and then nothing opens.
                                        // SinCambio is returned in both cases because the change
                                        // of page happens later, in TerminarApertura.
                                        if (navegacion_.DejarPaginaActual(Pagina::Devoluciones))
                                          AbrirPantallaDevolucion();
                                        return ResultadoEntrada::SinCambio;
                                      },
                                      {}});
  // A user with only a returns register lands here after the login.
  registros_.RegistrarInicioTrabajo([this](const ResultadoInicioSesion& inicio) {
    // The opening follows the same route as the menu entry, with the same connection and
    // permission checks.
    if (inicio.Pantalla == PantallaInicial::Devoluciones) AbrirPantallaDevolucion();
  });

  // Describes how the shared manager mode acts on this page: what runs when the key is accepted
  // and what runs when the user leaves through the menu.
  AccionGerente gerente;
  gerente.Pantalla = this;
  gerente.Abrir = [this] { AbrirModoGerenteDevolucion(); };
  // Leaving by the side menu closes the mode on this screen too.
  gerente.SalirPorMenu = [this] { CerrarModoGerenteDevolucion(); };
  gerente.VaciarClaveTrasIntento = true;
  // The key kAccionDevoluciones must be the one btnModoGerenteDevolucionClick passes when it asks
  // for the manager's password, since it links that request to these callbacks.
  registros_.Gerente().RegistrarAccion(kAccionDevoluciones, std::move(gerente));
  AjustarRejilla();
}

// --------------------------------------------------------------- handlers

void tbDevoluciones::LimpiarPantallaDevolucion(bool leerSerieFolio) {
  for (QLabel* asterisco :
       {lblObligatorioVentaDevolucion, lblProductoObligatorioDevolucion, lblCantidadObligatorioDevolucion})
    asterisco->setStyleSheet(kGrisPizarra);
  // Frees the entry controls that MostrarRetornoCargado locks. The delete button is not among
  // them: it is disabled further down, as the grid is empty after cleaning.
  for (QWidget* w : std::initializer_list<QWidget*>{
           edtDescProductoDevolucion, edtCantidadProductoDevoluciones, edtVentaDevolucion,
           btnBuscarVentaDevolucion, edtCodigoProductoDevolucion, spdbtnAgregarProductoDevolucion})
    w->setEnabled(true);
  lblErrorProductoDevolucion->hide();
  lblCantidadProductoDevolucion->setText(QStringLiteral("0.00"));
  lblImporteLetraDevolucion->clear();
  for (QLabel* total : {lblSubtotalDevolucion, lblIvaDevolucion, lblIEPSDevolucion, lblTotalDevolucion})
    total->setText(kCero);
  modelo_->Limpiar();
  edtEstatusDevolucion->clear();
  edtVentaDevolucion->clear();
  // Index 0 is the "Seleccione..." entry. A combo without reasons has no entries, so it gets -1,
  // the index Qt uses for no selection.
  for (QComboBox* razon : {cbRazonDevolucionEncabezado, cbRazonDevolucionDetalle})
    razon->setCurrentIndex(razon->count() > 0 ? 0 : -1);
  for (QLineEdit* e :
       {edtReferenciaDevolucion, edtObservacionesDevolucion, edtCodigoProductoDevolucion,
        edtDescProductoDevolucion, edtCantidadProductoDevoluciones, edtObservacionesDetDevolucion})
    e->clear();
  btnEliminarDetalleDevolucion->setEnabled(false);
  recModoGerenteDevolucion->show();
  recCierraModoGerenteDevolucion->hide();
  // Also releases the customer lock of the sales search, which MostrarBusquedaVentas set for the
  // previous return; otherwise the next return could not search for another customer.
  rectFondoVendas->SoltarCliente();
  // Undoes the lock of BloquearEncabezado for the fields a user may edit; the warehouse combo is
  // left disabled.
  for (QWidget* w : std::initializer_list<QWidget*>{cbRazonDevolucionEncabezado, edtReferenciaDevolucion,
                                                    edtObservacionesDevolucion})
    w->setEnabled(true);
  lytOperacionesEspeciales->hide();
  trectBotonesConfirmarTituloDevoluciones->setFixedHeight(kAltoTitulo);
  // The state must be cleared before the next two steps, because both ask DevolucionAbierta: with
  // the old return still open, the lookup button would stay disabled and no new series and folio
  // would be read.
  estado_.Limpiar();
  ActualizarConsultaDevoluciones();
  // ContinuarApertura passes false because it calls this read itself afterwards and needs its
  // result to decide whether the page may open.
  if (leerSerieFolio) ObtenerSerieFolioDevolucion();
  // A cleaned page starts outside manager mode. The page closes its own part first and the shared
  // mode after it, the same order as in btnCierrarModoGerenteDevolucionClick.
  if (tienda_.sesion().ModoGerenteActivo) {
    CerrarModoGerenteDevolucion();
    registros_.Gerente().CerrarModoGerente();
  }
  AjustarRejilla();
}

void tbDevoluciones::spdbtnNuevaDevolucionClick() {
  // The local store is being rewritten during a synchronisation, so the handler leaves without
  // touching the page. The same test guards the other handlers that read sales, products or
  // register data.
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se limpió pantalla para nueva devolución"));
  LimpiarPantallaDevolucion();
  edtVentaDevolucion->setFocus();
}

void tbDevoluciones::btnModoGerenteDevolucionClick() {
  // The dialog fills its own manager list and blocks the pages: nothing is
  // inherited from the screen that asked for the key before.
  registros_.Gerente().MostrarModalClaveGerente(
      kAccionDevoluciones, QStringLiteral("Se abrió modal de modo gerente en pantalla devoluciones"), true,
      true);
}

void tbDevoluciones::btnCierrarModoGerenteDevolucionClick() {
  EscribirLogOperaciones(QStringLiteral("Se cerró modo gerente en pantalla devoluciones"));
  CerrarModoGerenteDevolucion();
  registros_.Gerente().CerrarModoGerente();
}

void tbDevoluciones::AbrirModoGerenteDevolucion() {
  trectBotonesConfirmarTituloDevoluciones->setFixedHeight(kAltoTituloGerente);
  lytOperacionesEspeciales->show();
  recConfirmarCorteDevolucion->show();
  recMuestraModalReimprimirCorteCajaDev->show();
  recModoGerenteDevolucion->hide();
  // Has to be visible before AjustarRejilla runs, which reads this rectangle as the sign that
  // manager mode is open on this page.
  recCierraModoGerenteDevolucion->show();
  AjustarRejilla();
}

// The exact reverse of AbrirModoGerenteDevolucion as far as the widgets go. It does not touch the
// session's flag; the caller or the shared manager mode does that.
void tbDevoluciones::CerrarModoGerenteDevolucion() {
  lytOperacionesEspeciales->hide();
  trectBotonesConfirmarTituloDevoluciones->setFixedHeight(kAltoTitulo);
  recModoGerenteDevolucion->show();
  recCierraModoGerenteDevolucion->hide();
  recConfirmarCorteDevolucion->hide();
  recMuestraModalReimprimirCorteCajaDev->hide();
  // Called before the session's flag is cleared: the grid follows the
  // closed mode, whatever the flag still says.
  modelo_->EstablecerEdicion(true, true);
}

void tbDevoluciones::AjustarRejilla() {
  // Edits only in manager mode and only on a return being captured.
  const bool gerente = tienda_.sesion().ModoGerenteActivo && !recCierraModoGerenteDevolucion->isHidden();
  // IdDevolucionCargada differs from 0 while a stored return is shown. With manager mode open and
  // the id at 0, editable is true and the model receives false, false; with id 57 it receives
  // true, true and stays closed for editing.
  const bool editable = gerente && estado_.IdDevolucionCargada == 0;
  modelo_->EstablecerEdicion(!editable, !editable);
}

// Page, underlines and focus change together. Setting only the page would leave the red line under
// the wrong heading, since nothing else updates it.
void tbDevoluciones::Rectangle32Click() {
  tbManualCodigoDev->setCurrentIndex(0);
  Line8->setVisible(true);
  Line9->setVisible(false);
  EnfocarEntrada();
}

void tbDevoluciones::Rectangle33Click() {
  tbManualCodigoDev->setCurrentIndex(1);
  Line9->setVisible(true);
  Line8->setVisible(false);
  EnfocarEntrada();
}

void tbDevoluciones::clearBtnNoVentaDevClick() {
  edtVentaDevolucion->clear();
  // Before a return is opened the customer goes with the sale.
  if (edtEstatusDevolucion->text().isEmpty()) estado_.IdClienteDevolucion.clear();
  edtDescProductoDevolucion->clear();
  edtCantidadProductoDevoluciones->clear();
  // 0 means that no line of the sale has been picked. It is reset by hand because clear() does not
  // emit textEdited, the signal that resets it when the user types.
  estado_.IdDetalleVentaDevolucion = 0;
}

// ---------------------------------------------------------------- opening

ContextoDevolucion tbDevoluciones::Contexto() const { return ContextoDeSesion(tienda_.sesion()); }

void tbDevoluciones::Ocupar(bool ocupada, const QString& espera) {
  // The focus is saved only on the change from free to busy. The opening calls Ocupar(true) twice
  // to change its text, and saving again the second time would replace the user's control with
  // whatever holds the focus during the wait.
  if (ocupada && !ocupada_) focoAntesDeOcupar_.Guardar(this);
  // Set before the wait is shown: if blocking the pages takes the focus from the code field, its
  // editingFinished arrives at once, and edtCodigoProductoDevolucionExit must already see the page
  // as busy.
  ocupada_ = ocupada;
  ocupacion_.trabajos().MostrarEspera(Trabajos::Espera::ProgresoYPaginas, ocupada, espera);
  // A dialog of the page keeps its own keys.
  if (!ocupada) focoAntesDeOcupar_.Devolver(modales_.CapaFlotante());
}

void tbDevoluciones::AbrirPantallaDevolucion() {
  // A second request, for example from the menu during the connection check, is dropped while the
  // first one is running.
  if (ocupada_) return;
  Ocupar(true, kEsperaConexion);
  // A check that throws is treated as no connection, so both outcomes continue in
  // ContinuarApertura and the wait is ended there.
  ocupacion_.trabajos().Iniciar(
      this, HayConexion, [this](bool conectado) { ContinuarApertura(conectado); },
      [this](const std::exception_ptr&) { ContinuarApertura(false); });
}

void tbDevoluciones::ContinuarApertura(bool conectado) {
  if (!conectado) {
    Ocupar(false);
    tienda_.avisos().Mostrar(AvisoSinConexion(QStringLiteral("Verifique su conexión a Internet")));
    return;
  }
  try {
    // Cleaning comes first so that no return is open any more; ObtenerSerieFolioDevolucion below
    // would otherwise keep the old series and folio.
    LimpiarPantallaDevolucion(false);
    // An empty optional means the user may open the page; a text is the reason for refusing and is
    // shown as it comes.
    if (const std::optional<QString> rechazo =
            ValidarAperturaDevolucion(tienda_.almacen().DatosLumeqsysVR(), Contexto().Usuario, true)) {
      // Each early exit ends the wait before its message, since no job is left that would end it
      // later.
      Ocupar(false);
      tienda_.avisos().Mostrar(*rechazo);
      return;
    }
  } catch (const std::exception& e) {
    Ocupar(false);
    MostrarExcepcion(e, QStringLiteral(" Error al abrir la pantalla de devoluciones : "));
    return;
  }
  // A folio that cannot be read opens no screen that would number with it.
  if (!ObtenerSerieFolioDevolucion()) {
    Ocupar(false);
    return;
  }
  estado_.LimpiarTotales();
  // The shared pointer is copied into the job, which keeps the port alive until the job is done
  // even though this method returns at once. The jobs further down do the same.
  std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
  // The page is still busy from the connection check, so this call only replaces the text of the
  // wait.
  Ocupar(true, QStringLiteral("Consultando la política de devoluciones…"));
  ocupacion_.trabajos().Iniciar(
      this, [puerto] { return ObtenerDiasPoliticaDevolucion(*puerto); },
      [this](const std::optional<int>& dias) {
        // Without a value in the answer the days already in estado_ stay in force; the sale checks
        // use them either way.
        if (dias) estado_.DiasPoliticaDevolucion = *dias;
        TerminarApertura();
      },
      [this](const std::exception_ptr& error) {
        // The window keeps the days it had; the screen still opens. The wait
        // is over before its message: no busy square stays behind the box.
        Ocupar(false);
        MostrarFalloTrabajo(tienda_.avisos(), error,
                            QStringLiteral(" Error al obtener dias para politica devolución : "));
        TerminarApertura();
      });
}

void tbDevoluciones::TerminarApertura() {
  // On the failure path the wait has already ended and this call repeats it; on the normal path
  // this is where it ends.
  Ocupar(false);
  // The page is shown before the register, warehouses and reasons are read. If one of these reads
  // fails, the message appears over the returns page and not over the page just left.
  navegacion_.MostrarPagina(Pagina::Devoluciones);
  try {
    const CajaDevoluciones caja =
        LeerCajaDevoluciones(tienda_.almacen().DatosLumeqsysVR(), Contexto().Usuario);
    CargarAlmacenesDevolucion(caja);
    lblNombreVendedorRealizaDev->setText(tienda_.UsuarioComoSeEscribio());
    edtVentaDevolucion->setFocus();
    CargarRazonesDevolucion();
  } catch (const std::exception& e) {
    MostrarExcepcion(e, QStringLiteral(" Error al abrir la pantalla de devoluciones : "));
  }
}

// Has its own error handling so that a failed read leaves the combo empty but lets
// TerminarApertura go on to the seller's name, the focus and the reasons.
void tbDevoluciones::CargarAlmacenesDevolucion(const CajaDevoluciones& caja) {
  cmbAlmacenesDevolucion->clear();
  try {
    cmbAlmacenesDevolucion->addItems(LeerAlmacenesDevolucion(tienda_.almacen().DatosLumeqsysVR()));
  } catch (const std::exception& e) {
    MostrarExcepcion(e, QStringLiteral(" Error al obtener almacenes devolución : "));
  }
  // Only shown: what is sent is the register's warehouse id.
  cmbAlmacenesDevolucion->setCurrentIndex(caja.Encontrada ? cmbAlmacenesDevolucion->findText(caja.Almacen)
                                                          : -1);
}

void tbDevoluciones::CargarRazonesDevolucion() {
  // Read once and used for both combos, so header and line offer the same reasons with the same
  // ids.
  const QList<RazonDevolucion> razones = LeerRazonesDevolucion(tienda_.almacen().DatosLumeqsysVR());
  for (QComboBox* combo : {cbRazonDevolucionEncabezado, cbRazonDevolucionDetalle}) {
    // The opening can run many times on the same page object; without clearing, the reasons would
    // appear again on each opening.
    combo->clear();
    if (razones.isEmpty()) continue;
    // The placeholder carries the id 0, so a reason left unchosen reaches the back-office request
    // as 0, through currentData().
    combo->addItem(kSeleccione, 0);
    for (const RazonDevolucion& r : razones) combo->addItem(r.Descripcion, r.IdRazonDevolucion);
    combo->setCurrentIndex(0);
  }
}

// Returns false only when reading threw, which stops the opening. Keeping the values of an open
// return and finding no series for the user both count as success.
bool tbDevoluciones::ObtenerSerieFolioDevolucion() {
  // An open return keeps the series and folio it was opened with.
  if (estado_.DevolucionAbierta()) return true;
  try {
    const std::optional<SerieFolioDevolucion> serieFolio =
        zarvo::ObtenerSerieFolioDevolucion(tienda_.almacen().DatosLumeqsysVR(), Contexto().Usuario);
    // Nothing is written in this case: the labels and the state keep what they had.
    if (!serieFolio) return true;
    // State and labels are set together, but they can part later: loading a stored return changes
    // only the labels, and the ticket of a confirmed return is numbered from the state.
    estado_.SerieDevolucion = serieFolio->Serie;
    estado_.FolioDevolucion = serieFolio->Folio;
    lblSerieDevolucion->setText(serieFolio->Serie);
    lblFolioDevolucion->setText(QString::number(serieFolio->Folio));
    return true;
  } catch (const std::exception& e) {
    MostrarExcepcion(e, QStringLiteral(" Error al obtener serie y folio devolución : "));
    return false;
  }
}

// ------------------------------------------------------------ the sale

void tbDevoluciones::btnBuscarVentaDevolucionClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se abrió modal para búsqueda de venta en pantalla devoluciones"));
  try {
    // With text in the field the sale is looked up directly; with an empty field the search dialog
    // opens instead.
    const QString texto = edtVentaDevolucion->text();
    if (texto.isEmpty()) {
      MostrarBusquedaVentas();
      return;
    }
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    // The customer already tied to the return is passed along with the policy days and the current
    // time, so a single call decides between found, out of term and not found.
    const BusquedaDirecta b = BuscarVentaDevolucion(conexion, Contexto(), texto, estado_.IdClienteDevolucion,
                                                    estado_.DiasPoliticaDevolucion, Reloj());
    switch (b.Resultado) {
      case ResultadoBusqueda::Encontrada:
        // Only this branch stores the sale in estado_. In the other two the previous choice
        // remains as it was.
        ElegirVentaDevolucion(conexion, Contexto(), estado_, b.Venta);
        tienda_.avisos().Mostrar(QStringLiteral("Venta recuperada"));
        EnfocarEntrada();
        break;
      case ResultadoBusqueda::FueraDePlazo:
        tienda_.avisos().Mostrar(kFueraDePlazo);
        break;
      case ResultadoBusqueda::NoEncontrada:
        // Said, not a lookup opened in silence: the number typed may be the
        // ticket's folio. The keys go back to the number, ready to retype.
        tienda_.avisos().Mostrar(MensajeVentaNoEncontrada(texto, !estado_.IdClienteDevolucion.isEmpty()));
        edtVentaDevolucion->setFocus(Qt::OtherFocusReason);
        edtVentaDevolucion->selectAll();
        break;
    }
  } catch (const std::exception& e) {
    MostrarExcepcion(e, QStringLiteral(" Error al buscar la venta : "));
  }
}

void tbDevoluciones::MostrarBusquedaVentas() {
  rectFondoVendasDevolucion* d = rectFondoVendas;
  // An empty customer id means the search is open to anyone, so a number left from an earlier
  // search is removed. Otherwise the return already belongs to a customer, and the filters show
  // that customer and are locked.
  if (estado_.IdClienteDevolucion.isEmpty()) {
    d->VaciarNumeroCliente();
    recFondoBusquedaProductos->VaciarNumero();
  } else {
    // A failure here is not caught in this method; it goes up to the handler of the search button,
    // and the dialog does not open.
    const std::optional<ClienteFiltro> cliente = LeerClienteFiltro(
        tienda_.almacen().DatosLumeqsysVR(), Contexto(), estado_.IdClienteDevolucion.toInt());
    if (cliente) d->MostrarCliente(*cliente);
    d->BloquearCliente(true);
  }
  d->Preparar(Reloj().date());
  MostrarDialogo(d);
}

void tbDevoluciones::btnConsultarVentasFiltrosClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se consultaron ventas para devoluciones en pantalla devoluciones"));
  rectFondoVendasDevolucion* d = rectFondoVendas;
  // Emptied before the query because MostrarVentas appends, and so that a failed query leaves no
  // rows of the previous one to be accepted.
  d->VaciarRejilla();
  try {
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    const ConsultaVentasDevolucion consulta =
        ConsultarVentasDevolucion(conexion, Contexto(), d->Filtros(estado_.IdClienteDevolucion));
    // When the filters lead to one customer, that customer is fixed in estado_, and later searches
    // are limited to it.
    if (consulta.ClienteEncontrado)
      FijarClienteDevolucion(conexion, Contexto(), estado_, *consulta.ClienteEncontrado);
    d->MostrarVentas(consulta.Filas);
  } catch (const std::exception& e) {
    MostrarExcepcion(e, QStringLiteral(" Error consultar ventas con filtros : "));
  }
}

void tbDevoluciones::btnAceptarRegistroVentaClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  // elegida is a copy of the row, so it stays valid after the grid is emptied further down.
  const std::optional<FilaVentaDevolucion> elegida = rectFondoVendas->Elegida();
  if (!elegida) return;
  EscribirLogOperaciones(QStringLiteral("Se seleccionó una venta para devolución en pantalla devoluciones"));
  // Starts as false so that a date that cannot be checked counts as out of term: the exception is
  // reported first, and then the refusal below stops the sale from being taken.
  bool enPlazo = false;
  try {
    enPlazo = ValidarPoliticaDevolucion(elegida->Fecha, estado_.DiasPoliticaDevolucion, Reloj());
  } catch (const std::exception& e) {
    MostrarExcepcion(e, QStringLiteral(" Error al validar politica devolución : "));
  }
  if (!enPlazo) {
    tienda_.avisos().Mostrar(kFueraDePlazo);
    return;
  }
  try {
    // The chosen row's own sale: its id, not its folio, names it.
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    // The sale is read again by its id because the grid holds only display texts, and the row may
    // have gone from the local store since it was listed.
    const std::optional<VentaDevolucion> venta = LeerVentaDevolucion(conexion, elegida->IdVenta);
    // Thrown to reach the catch below, where MostrarExcepcion treats this type as a returns
    // failure. The dialog is still open at this point, so another row can be chosen.
    if (!venta) throw ErrorDevolucion(QStringLiteral("La venta elegida ya no está en el almacén local"));
    // Hiding comes before EnfocarEntrada: the Hide event enables the page again, and a disabled
    // field could not take the focus.
    modales_.OcultarModal(rectFondoVendas);
    edtVentaDevolucion->setText(elegida->Folio);
    ElegirVentaDevolucion(conexion, Contexto(), estado_, *venta);
    rectFondoVendas->VaciarRejilla();
    recFondoBusquedaProductos->VaciarDescripcion();
    EnfocarEntrada();
  } catch (const std::exception& e) {
    MostrarExcepcion(e, QStringLiteral(" Error al seleccionar la venta : "));
  }
}

void tbDevoluciones::btnCancelarBusquedaVentasClick() {
  EscribirLogOperaciones(QStringLiteral("Se cerró modal de selección de ventas en pantalla devoluciones"));
  modales_.OcultarModal(rectFondoVendas);
}

// ------------------------------------------------------- the product pickers

void tbDevoluciones::spdbtnBuscarArticulosDevolucionClick() {
  // Products are matched against the lines of a sale, and LineaDeProductoDevolucion needs its id,
  // so there is nothing to search for without one.
  if (estado_.IdVentaDevolucion == 0) {
    tienda_.avisos().Mostrar(QStringLiteral("Indique una venta antes de comenzar a agregar los productos"));
    return;
  }
  EscribirLogOperaciones(QStringLiteral("Se abrió modal de búsqueda de articulos en pantalla devoluciones"));
  recFondoBusquedaProductos->Preparar();
  MostrarDialogo(recFondoBusquedaProductos);
}

void tbDevoluciones::btnConsultarProductoDevolucionClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se consultaron productos en pantalla devoluciones"));
  recFondoBusquedaProductosDev* d = recFondoBusquedaProductos;
  try {
    const auto resultado = BuscarProductosDevolucion(tienda_.almacen().DatosLumeqsysVR(), Contexto(),
                                                     d->Numero(), d->Descripcion());
    // The search answers with either a message or a list. The text, if there is one, is an
    // explanation for the user and not an exception, so it is shown without being logged here.
    if (const QString* mensaje = std::get_if<QString>(&resultado)) {
      tienda_.avisos().Mostrar(*mensaje);
      return;
    }
    const auto& productos = std::get<QList<ProductoDevolucion>>(resultado);
    // Nothing found leaves the earlier result in the list.
    if (productos.isEmpty()) return;
    d->MostrarProductos(productos);
  } catch (const std::exception& e) {
    MostrarExcepcion(e, QStringLiteral(" Error al consultar el producto : "));
  }
}

void tbDevoluciones::btnAceptarProductosDevolucionesClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(
      QStringLiteral("Se agrego un producto desde modal de busqueda en pantalla devoluciones"));
  recFondoBusquedaProductosDev* d = recFondoBusquedaProductos;
  const std::optional<ProductoDevolucion> producto = d->Elegido();
  if (!producto) return;
  try {
    edtDescProductoDevolucion->setText(producto->Codigo);
    // Reset before the lookup, because setText does not emit textEdited. If the lookup fails, the
    // new code is not left paired with the line of another product.
    estado_.IdDetalleVentaDevolucion = 0;
    const auto linea = LineaDeProductoDevolucion(tienda_.almacen().DatosLumeqsysVR(), Contexto(),
                                                 estado_.IdVentaDevolucion, producto->Id);
    // The dialog stays open after a message, so the user can pick another product; the code of
    // this one is already in the field.
    if (const QString* mensaje = std::get_if<QString>(&linea)) {
      tienda_.avisos().Mostrar(*mensaje);
      return;
    }
    const LineaVentaDevolucion& l = std::get<LineaVentaDevolucion>(linea);
    modales_.OcultarModal(d);
    d->Vaciar();
    // Offers the quantity of the sale line as the starting value; the user can lower it before
    // adding.
    edtCantidadProductoDevoluciones->setText(l.Cantidad);
    estado_.IdDetalleVentaDevolucion = l.IdDetalle;
  } catch (const std::exception& e) {
    MostrarExcepcion(e, QStringLiteral(" Error al obtener el producto : "));
  }
}

void tbDevoluciones::btnCancelarModalProductosDevolucionClick() {
  modales_.OcultarModal(recFondoBusquedaProductos);
}

void tbDevoluciones::spdbtnBusquedaArticulosDeVentaClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se abrió modal de articulos de venta en pantalla de devoluciones"));
  // Emptied ahead of every check, so the dialog cannot show the lines of a sale chosen earlier.
  recFondoDetalleVenta->Vaciar();
  if (estado_.IdVentaDevolucion == 0) {
    tienda_.avisos().Mostrar(QStringLiteral("Indique una venta "));
    return;
  }
  try {
    recFondoDetalleVenta->MostrarLineas(LeerLineasVentaDevolucion(tienda_.almacen().DatosLumeqsysVR(),
                                                                  Contexto(), estado_.IdVentaDevolucion));
  } catch (const std::exception& e) {
    // Removes rows that may have been added before the failure. The dialog is opened only after a
    // complete read.
    recFondoDetalleVenta->Vaciar();
    MostrarExcepcion(e, QStringLiteral(" Error al consultar detalle venta : "));
    return;
  }
  MostrarDialogo(recFondoDetalleVenta);
}

void tbDevoluciones::btnAceptarProductoDevProductosVentaClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  const std::optional<LineaVentaDevolucion> linea = recFondoDetalleVenta->Elegida();
  if (!linea) {
    tienda_.avisos().Mostrar(QStringLiteral("Indique un registro de la tabla"));
    return;
  }
  // The code, the quantity and the line id are set as a group. Filling the field from code does
  // not emit textEdited, so the id holds until the user types in the product field, which sets it
  // back to 0.
  edtDescProductoDevolucion->setText(linea->Codigo);
  edtCantidadProductoDevoluciones->setText(linea->Cantidad);
  estado_.IdDetalleVentaDevolucion = linea->IdDetalle;
  modales_.OcultarModal(recFondoDetalleVenta);
}

void tbDevoluciones::spdbtnCancelarProductosDeVentaClick() { modales_.OcultarModal(recFondoDetalleVenta); }

// ------------------------------------------------------- back-office jobs

void tbDevoluciones::ConConexion(std::function<void()> conectado) {
  // Checks the connection in a job and runs conectado only if there is one. Time passes in
  // between, so callers repeat the synchronisation test and read the fields inside conectado, not
  // before calling.
  Ocupar(true, kEsperaConexion);
  // Shared by a negative answer and by a check that threw, so that both end the wait and show the
  // same notice.
  const auto sinConexion = [this] {
    Ocupar(false);
    tienda_.avisos().Mostrar(AvisoSinConexion(kSinConexion));
  };
  ocupacion_.trabajos().Iniciar(
      this, HayConexion,
      [this, conectado, sinConexion](bool si) {
        if (!si) return sinConexion();
        // The wait ends before conectado runs, as it may return early with a message or start its
        // own job, which turns the wait on again.
        Ocupar(false);
        conectado();
      },
      [sinConexion](const std::exception_ptr&) { sinConexion(); });
}

// Runs trabajo away from the main thread and alTerminar back on it with the result. trabajo must
// capture its data by value and touch no widget and no local store directly; a failure skips
// alTerminar and is shown with contexto in front.
template <class Trabajo, class AlTerminar>
void tbDevoluciones::EnTrabajo(const QString& contexto, Trabajo trabajo, AlTerminar alTerminar) {
  Ocupar(true, kEsperaRespuesta);
  ocupacion_.trabajos().Iniciar(
      this, std::move(trabajo),
      [this, alTerminar](const auto& resultado) {
        // The page is free again before alTerminar, which may itself start another job, as happens
        // when a refused line leads to ReconstruirRenglones.
        Ocupar(false);
        alTerminar(resultado);
      },
      [this, contexto](const std::exception_ptr& error) {
        Ocupar(false);
        MostrarFalloTrabajo(tienda_.avisos(), error, contexto);
      });
}

// Turns a preparation step into an optional: the first alternative of its variant on success,
// nothing after a message or an exception, both already shown. A preparation that gives an int or
// a QString thus comes back as an optional int, and the caller only has to test it.
template <class Preparar>
auto tbDevoluciones::Preparado(const QString& contexto, Preparar preparar)
    -> std::optional<std::variant_alternative_t<0, std::invoke_result_t<Preparar>>> {
  // Declared outside the try so the result can be used after it; this requires the first
  // alternative to be default constructible.
  std::invoke_result_t<Preparar> preparada;
  try {
    preparada = preparar();
  } catch (const std::exception& e) {
    MostrarExcepcion(e, contexto);
    return std::nullopt;
  }
  if (const QString* mensaje = std::get_if<QString>(&preparada)) {
    tienda_.avisos().Mostrar(*mensaje);
    return std::nullopt;
  }
  // The text alternative has been ruled out above, so index 0 is what the variant holds and get
  // cannot throw.
  return std::get<0>(std::move(preparada));
}

// Joins both halves of a back-office action: preparar runs here on the main thread, where the
// local store may be read, and trabajo receives only the port and the finished request.
template <class Preparar, class Trabajo, class AlTerminar>
void tbDevoluciones::PrepararYEjecutar(const QString& contexto, Preparar preparar, Trabajo trabajo,
                                       AlTerminar alTerminar) {
  const auto solicitud = Preparado(contexto, std::move(preparar));
  if (!solicitud) return;
  std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
  // s is a copy of the request, because this method and its local solicitud are gone by the time
  // the job runs.
  EnTrabajo(
      contexto, [puerto, s = *solicitud, trabajo] { return trabajo(*puerto, s); }, std::move(alTerminar));
}

// ------------------------------------------------------ stored returns

void tbDevoluciones::spdbtnMuestraDevolucionesCargarClick() {
  // A stored return would hide the open one.
  if (estado_.DevolucionAbierta()) return;
  EscribirLogOperaciones(
      QStringLiteral("Se abrió modal para consulta de devoluciones existentes en pantalla devoluciones"));
  // Both dates start on the current day, so pressing Consultar straight away lists the returns of
  // today.
  recConsultaDevoluciones->Preparar(Reloj().date());
  MostrarDialogo(recConsultaDevoluciones);
}

void tbDevoluciones::spdbtnConsultaDevolucionesClick() {
  if (ocupada_ || tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se consultaron registros de devoluciones en pantalla devoluciones"));
  recConsultaDevoluciones->Vaciar();
  const QString contexto = QStringLiteral(" Error al consultar devoluciones : ");
  int idAlmacen = 0;
  try {
    // The warehouse comes from the local store and is read before the job starts; without it the
    // query cannot be limited to the register's warehouse, so a failure ends here.
    idAlmacen = LeerAlmacenConsultaDevoluciones(tienda_.almacen().DatosLumeqsysVR(), Contexto().Usuario);
  } catch (const std::exception& e) {
    MostrarExcepcion(e, contexto);
    return;
  }
  // Taken from the widgets now, since the job must not touch them, and kept by value so that
  // changing the dates during the wait has no effect on this query.
  const QDate desde = recConsultaDevoluciones->Desde();
  const QDate hasta = recConsultaDevoluciones->Hasta();
  std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
  EnTrabajo(
      contexto,
      [puerto, desde, hasta, idAlmacen] {
        return ConsultarDevolucionesTerminadas(*puerto, desde, hasta, idAlmacen);
      },
      [this](const QList<backoffice::clDevoluciones>& devoluciones) {
        const ContextoDevolucion contexto = Contexto();
        for (const backoffice::clDevoluciones& d : devoluciones)
          recConsultaDevoluciones->AgregarFila(CeldasConsultaDevolucion(d, contexto));
        // Comes after the last row so that the first one can be selected and taken with Enter.
        recConsultaDevoluciones->EnfocarResultados();
      });
}

void tbDevoluciones::spdbtnFondoAceptarDevolucionClick() {
  if (ocupada_ || tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se seleccionó y cargo una devolución en pantalla devoluciones"));
  const int fila = recConsultaDevoluciones->Elegida();
  if (fila < 0) {
    tienda_.avisos().Mostrar(QStringLiteral("Indique un registro de la tabla"));
    return;
  }
  // The open return is never replaced on the screen by a stored one.
  if (estado_.DevolucionAbierta()) return;
  // Reads the texts of the chosen row, including hidden columns, so the header of the return can
  // be shown without another query; only the lines are requested from the back office.
  auto celda = [this, fila](int col) { return recConsultaDevoluciones->Celda(fila, col); };
  lblSerieDevolucion->setText(celda(recfondoDevoluciones::Serie));
  lblFolioDevolucion->setText(celda(recfondoDevoluciones::Folio));
  // findText gives -1 for a reason that is not in the combo, for example one no longer offered,
  // and the combo then shows no selection instead of a wrong reason.
  cbRazonDevolucionEncabezado->setCurrentIndex(
      cbRazonDevolucionEncabezado->findText(celda(recfondoDevoluciones::DescripcionRazon), Qt::MatchExactly));
  edtReferenciaDevolucion->setText(celda(recfondoDevoluciones::Referencia));
  edtObservacionesDevolucion->setText(celda(recfondoDevoluciones::Observaciones));
  // A value other than 0 marks the page as showing a stored return: AjustarRejilla then keeps the
  // grid closed, and the ticket reprint uses this id.
  estado_.IdDevolucionCargada = celda(recfondoDevoluciones::IdDevolucion).toInt();
  estado_.IdClienteDevolucionCargada = celda(recfondoDevoluciones::IdCliente).toInt();
  // Emptied first: no row of an earlier return stays if the lines cannot be read.
  modelo_->Reemplazar({}, true);
  const int idDevolucion = estado_.IdDevolucionCargada;
  const ContextoDevolucion contexto = Contexto();
  std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
  // The dialog is still open during this job. If the lines cannot be read it stays open with its
  // list, and the user can try again or choose another return.
  EnTrabajo(
      QStringLiteral(" Error al seleccionar la devolución : "),
      [puerto, idDevolucion, contexto] { return CargarDevolucion(*puerto, idDevolucion, contexto); },
      [this](const DevolucionCargada& cargada) { MostrarRetornoCargado(cargada); });
}

void tbDevoluciones::MostrarRetornoCargado(const DevolucionCargada& cargada) {
  // Lines and totals arrive together from the job, so the totals are shown as received and
  // MostrarTotalesDevolucion is not used; estado_ keeps its own totals untouched.
  modelo_->Reemplazar(cargada.Renglones, true);
  const TotalesDevolucion& t = cargada.Totales;
  // Binding the reference to a member of the returned temporary keeps the whole context alive
  // until the end of the method.
  const QString& numero = Contexto().FormatoNumero;
  lblImporteLetraDevolucion->setText(t.ImporteLetra);
  lblCantidadProductoDevolucion->setText(FormatearNumero(t.Unidades, numero));
  lblSubtotalDevolucion->setText(FormatearNumero(t.Subtotal, numero));
  lblIvaDevolucion->setText(FormatearNumero(t.Iva, numero));
  // No IEPS of an earlier return stays on the screen.
  lblIEPSDevolucion->setText(kCero);
  lblTotalDevolucion->setText(FormatearNumero(t.Total, numero));
  edtEstatusDevolucion->setText(QStringLiteral("TERMINADO"));
  // A stored return is for reading only, so adding, deleting and changing the sale are blocked.
  // LimpiarPantallaDevolucion lifts the lock for the next return.
  for (QWidget* w : std::initializer_list<QWidget*>{
           btnEliminarDetalleDevolucion, spdbtnAgregarProductoDevolucion, edtCodigoProductoDevolucion,
           edtDescProductoDevolucion, edtCantidadProductoDevoluciones, edtVentaDevolucion,
           btnBuscarVentaDevolucion})
    w->setEnabled(false);
  // Hiding the dialog also enables the page through eventFilter; the controls locked just above
  // stay disabled, because Qt keeps their own setting.
  modales_.OcultarModal(recConsultaDevoluciones);
  AjustarRejilla();
}

void tbDevoluciones::spdbtnFondoCancelarDevolucionClick() {
  EscribirLogOperaciones(QStringLiteral("Se cerró modal consulta de devoluciones en pantalla devoluciones"));
  modales_.OcultarModal(recConsultaDevoluciones);
}

// ------------------------------------------------------- returns cuts

void tbDevoluciones::spdbtnMuestraModalReimprimirCorteCajaDevClick() {
  EscribirLogOperaciones(QStringLiteral("Se abrió modal reimprimir corte caja dev. pantalla devoluciones"));
  recReimpresionCortes->Preparar(Reloj().date());
  MostrarDialogo(recReimpresionCortes);
}

void tbDevoluciones::spdbtnConsultarCortesCajaDevolucionesClick() {
  if (ocupada_) return;
  // The connection is tested first, and the dates and the synchronisation state are read only once
  // the answer is in.
  ConConexion([this] {
    if (tienda_.VerificarSeEstaSincronizando()) return;
    EscribirLogOperaciones(QStringLiteral("Se consultaron cortes caja dev. en pantalla devoluciones"));
    // The grid and cortes_ are emptied together because a row number is used as an index into the
    // list; old cuts behind new rows would reprint the wrong one.
    recReimpresionCortes->Vaciar();
    cortes_.clear();
    const QDate desde = recReimpresionCortes->Desde();
    const QDate hasta = recReimpresionCortes->Hasta();
    std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
    EnTrabajo(
        QStringLiteral(" Error al consultar cortes caja devolución : "),
        [puerto, desde, hasta] { return ConsultarCortesDevolucion(*puerto, desde, hasta); },
        [this](const QList<backoffice::clCorteCajaDevolucion>& cortes) {
          const ContextoDevolucion contexto = Contexto();
          // The cuts are kept whole, in the order of the rows below, because the reprint needs the
          // cut itself and not the texts of the grid.
          cortes_ = cortes;
          for (const backoffice::clCorteCajaDevolucion& corte : cortes)
            recReimpresionCortes->AgregarFila(CeldasCorteDevolucion(corte, contexto));
          recReimpresionCortes->EnfocarResultados();
        });
  });
}

void tbDevoluciones::spdbtnAceptarCorteCajaDevolucionesClick() {
  if (ocupada_) return;
  ConConexion([this] {
    if (tienda_.VerificarSeEstaSincronizando()) return;
    const int fila = recReimpresionCortes->Elegida();
    // Row 2 stands for cortes_[2], so a row is valid only from 0 to size - 1. The upper limit
    // protects the access below if grid and list differ.
    if (fila < 0 || fila >= cortes_.size()) {
      tienda_.avisos().Mostrar(QStringLiteral("Indique un registro de la tabla"));
      return;
    }
    EscribirLogOperaciones(
        QStringLiteral("Se seleccionó y reimprimió un corte caja dev. en pantalla devoluciones"));
    const ContextoDevolucion contexto = Contexto();
    // The ticket data are taken from the stored cut plus the present time. No new cut is made, and
    // the dialog stays open for another reprint.
    const DatosTicketCorteDevolucion datos = DatosReimpresionCorte(cortes_[fila], contexto, Reloj());
    std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
    EnTrabajo(
        QStringLiteral(" Error al generar ticket devolución : "),
        [puerto, datos, contexto] { return GenerarTicketCorteDevolucion(*puerto, datos, contexto); },
        [this](const TicketGenerado& ticket) { Imprimir(ticket); });
  });
}

void tbDevoluciones::spdbtnCancelarCorteCajaDevolucionesClick() {
  EscribirLogOperaciones(QStringLiteral("Se cerró modal reimpresión corte caja dev. pantalla devoluciones"));
  modales_.OcultarModal(recReimpresionCortes);
}

// ------------------------------------------------------- items and rows

bool tbDevoluciones::ValidarCamposObligatorios(std::initializer_list<CampoObligatorio> campos) {
  const bool gerente = tienda_.sesion().ModoGerenteActivo;
  // All asterisks go back to grey first, so a field completed since the last attempt does not stay
  // red.
  for (const CampoObligatorio& c : campos) c.Asterisco->setStyleSheet(kGrisPizarra);
  trectBotonesConfirmarTituloDevoluciones->setFixedHeight(gerente ? kAltoTituloGerente : kAltoTitulo);
  // Each missing field adds its own piece of text. With the sale and the quantity empty in manual
  // entry, the message reads "Los siguientes campos son obligatorios: Venta, Cantidad Producto".
  QString texto = QStringLiteral("Los siguientes campos son obligatorios:");
  bool completos = true;
  for (const CampoObligatorio& c : campos) {
    // Only emptiness is tested here. Whether the sale was found or the quantity is a number is
    // checked later by the handlers.
    if (!c.Campo->text().isEmpty()) continue;
    completos = false;
    c.Asterisco->setStyleSheet(kRojo);
    texto += QString::fromUtf8(c.Texto);
  }
  // Makes room for the message: 50 becomes 100, and in manager mode 100 becomes 150. The line
  // above the loop has already restored the height that applies when nothing is missing.
  if (!completos) trectBotonesConfirmarTituloDevoluciones->setFixedHeight(gerente ? 150 : kAltoTituloGerente);
  lblDevolucionesObligatorios->setText(completos ? QString() : texto);
  return completos;
}

bool tbDevoluciones::ValidarCamposObligatoriosManualDevolucion() {
  return ValidarCamposObligatorios(
      {{edtVentaDevolucion, lblObligatorioVentaDevolucion, " Venta,"},
       {edtDescProductoDevolucion, lblProductoObligatorioDevolucion, " Código Producto,"},
       {edtCantidadProductoDevoluciones, lblCantidadObligatorioDevolucion, " Cantidad Producto"}});
}

bool tbDevoluciones::ValidarCamposObligatoriosCodigoDevolucion() {
  // The code entry needs no quantity field, since code and quantity are taken from the same text.
  return ValidarCamposObligatorios(
      {{edtVentaDevolucion, lblObligatorioVentaDevolucion, " Venta,"},
       {edtCodigoProductoDevolucion, lblObligatorioCodigo, " Código Producto,"}});
}

void tbDevoluciones::spdbtnAgregarProductoDevolucionClick() {
  if (ocupada_) return;
  ConConexion([this] {
    if (tienda_.VerificarSeEstaSincronizando()) return;
    if (!ValidarCamposObligatoriosManualDevolucion()) return;
    EscribirLogOperaciones(QStringLiteral("Se agregó un articulo a la devolución : ") +
                           lblFolioDevolucion->text());
    const std::variant<double, QString> cantidad =
        LeerCantidadDevolucion(edtCantidadProductoDevoluciones->text());
    // The quantity is either a number or a message saying why it was refused; get below is valid
    // only after the message has been ruled out.
    if (const QString* mensaje = std::get_if<QString>(&cantidad)) {
      tienda_.avisos().Mostrar(*mensaje);
      return;
    }
    SolicitudValoracion v;
    v.Entrada = EntradaDevolucion::Manual;
    v.CodigoProducto = edtDescProductoDevolucion->text().trimmed();
    v.Cantidad = std::get<double>(cantidad);
    v.IdVenta = estado_.IdVentaDevolucion;
    // 0 when the product was typed by hand, or the id of the line picked from the sale. It tells
    // two lines of the same product in one sale apart.
    v.IdDetalleVenta = estado_.IdDetalleVentaDevolucion;
    RegistrarArticulo(v);
  });
}

void tbDevoluciones::edtCodigoProductoDevolucionExit() {
  // Losing the focus with an empty field ends here without a connection check, and so does a
  // repeated signal while the first one is still being handled.
  if (ocupada_ || edtCodigoProductoDevolucion->text().isEmpty()) return;
  ConConexion([this] {
    // Read again after the wait instead of before it, so the text used is the one in the field
    // now; it may have been emptied meanwhile.
    const QString texto = edtCodigoProductoDevolucion->text();
    if (tienda_.VerificarSeEstaSincronizando() || texto.isEmpty()) return;
    EscribirLogOperaciones(QStringLiteral("Se agregó un articulo a la devolución : ") +
                           lblFolioDevolucion->text());
    // Errors that the user can correct at the field are shown beneath it and the text is left in
    // place, in contrast to the later ones, which arrive when the field is already empty.
    auto error = [this](const QString& mensaje) {
      lblErrorProductoDevolucion->setText(mensaje);
      lblErrorProductoDevolucion->show();
      edtCodigoProductoDevolucion->setFocus();
    };
    if (!ValidarCamposObligatoriosCodigoDevolucion()) {
      error(QStringLiteral("Faltan Campos Obligatorios"));
      return;
    }
    lblErrorProductoDevolucion->hide();
    // The check above only sees that the sale field has text. A number that was typed but never
    // looked up leaves the id at 0, and it is caught here.
    if (estado_.IdVentaDevolucion == 0) {
      error(QStringLiteral("Indique una Venta"));
      return;
    }
    // The field is ready for the next scan whatever this one gives.
    edtCodigoProductoDevolucion->clear();
    edtCodigoProductoDevolucion->setFocus();
    // Works on the copy in texto, as the field has just been emptied. The result is a code with
    // its quantity, or a message if the text cannot be split.
    const std::variant<CodigoCantidad, QString> separado = SepararCodigoCantidadDevolucion(texto);
    if (const QString* mensaje = std::get_if<QString>(&separado)) {
      MostrarFallo(*mensaje);
      return;
    }
    const CodigoCantidad& cc = std::get<CodigoCantidad>(separado);
    if (const std::optional<QString> mensaje = ValidarCantidadDevolucion(cc.Cantidad)) {
      tienda_.avisos().Mostrar(*mensaje);
      return;
    }
    // The sale line is left unset: a scanned code does not come from the picker, so an id left in
    // estado_ by manual entry must not be used.
    SolicitudValoracion v;
    v.Entrada = EntradaDevolucion::Codigo;
    v.CodigoProducto = cc.Codigo;
    v.Cantidad = cc.Cantidad;
    v.IdVenta = estado_.IdVentaDevolucion;
    RegistrarArticulo(v);
  });
}

// Common end of both entry ways: it gathers the header and line fields, prepares the request from
// the local store, registers it in a job and then brings state, grid and fields in line with the
// answer.
void tbDevoluciones::RegistrarArticulo(const SolicitudValoracion& valoracion) {
  const ContextoDevolucion contexto = Contexto();
  DatosPantallaDevolucion pantalla;
  pantalla.Referencia = edtReferenciaDevolucion->text();
  pantalla.Observaciones = edtObservacionesDevolucion->text();
  // The placeholder gives 0, and so does an empty combo, whose currentData() is an invalid
  // QVariant.
  pantalla.IdRazonEncabezado = cbRazonDevolucionEncabezado->currentData().toInt();
  pantalla.ObservacionesLinea = edtObservacionesDetDevolucion->text();
  pantalla.IdRazonLinea = cbRazonDevolucionDetalle->currentData().toInt();
  const QString contextoRegistro = ContextoRegistroDevolucion(valoracion.Entrada);
  // Capturing by reference is fine here because Preparado calls the lambda before it returns; the
  // job further down gets copies instead.
  const std::optional<SolicitudRegistroDevolucion> preparada = Preparado(contextoRegistro, [&] {
    return PrepararRegistroDevolucion(tienda_.almacen().DatosLumeqsysVR(), contexto, estado_, valoracion,
                                      modelo_->Renglones(), pantalla, Reloj());
  });
  if (!preparada) return;
  const SolicitudRegistroDevolucion solicitud = *preparada;
  const bool manual = valoracion.Entrada == EntradaDevolucion::Manual;
  std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
  // The folio is taken on the main thread before the header leaves.
  auto reservarFolio = [this, usuario = contexto.Usuario, folio = solicitud.Folio](bool reservar) {
    // The job runs outside the main thread, while the local store is used on it, so the
    // reservation is handed over through Sincronizar. The inner lambda refers to usuario, which
    // relies on this call not returning before it has run.
    ocupacion_.Sincronizar([this, &usuario, folio, reservar] {
      ReservarFolioDevolucion(tienda_.almacen().DatosLumeqsysVR(), usuario, folio, reservar);
    });
  };
  EnTrabajo(
      contextoRegistro,
      [puerto, solicitud, reservarFolio] { return RegistrarDevolucion(*puerto, solicitud, reservarFolio); },
      [this, solicitud, manual](const ResultadoRegistroDevolucion& r) {
        // The state is updated before anything else and also for a refused line, because the
        // header may have been created even so; the lookup button below depends on it.
        AplicarRegistroDevolucion(estado_, r);
        if (r.EncabezadoCreado) edtEstatusDevolucion->setText(QStringLiteral("ABIERTA"));
        ActualizarConsultaDevoluciones();
        // The back-office part logged its own failures.
        if (!r.Aviso.isEmpty()) tienda_.avisos().Mostrar(r.Aviso);
        // A refused line is not added to the grid. If a return exists by now, the lines are read
        // back from the back office so that the screen agrees with it.
        if (!r.LineaAceptada) {
          if (!r.Mensaje.isEmpty()) tienda_.avisos().Mostrar(r.Mensaje);
          // What the back office holds stays on screen, whatever this call left.
          if (estado_.IdDevolucionActual != 0) ReconstruirRenglones();
          return;
        }
        try {
          // An accepted line is appended from the request and the answer, without reading the
          // whole return again. If this fails the method ends before the fields are emptied.
          modelo_->Agregar(RenglonDeRegistro(solicitud, r));
          MostrarTotalesDevolucion();
        } catch (const std::exception& e) {
          MostrarExcepcion(e, ContextoRenglonDevolucion(solicitud.Entrada));
          return;
        }
        // The code entry has already emptied its field for the next scan. The manual fields are
        // emptied only after success, so a refused product can be corrected and sent again.
        if (manual) {
          edtDescProductoDevolucion->clear();
          edtCantidadProductoDevoluciones->clear();
          edtObservacionesDetDevolucion->clear();
          cbRazonDevolucionDetalle->setCurrentIndex(cbRazonDevolucionDetalle->count() > 0 ? 0 : -1);
          estado_.IdDetalleVentaDevolucion = 0;
        }
        BloquearEncabezado();
      });
}

// Called once the return has lines: the header fields have been sent with the return, and a change
// made on screen afterwards would not reach it. LimpiarPantallaDevolucion makes the editable ones
// available again.
void tbDevoluciones::BloquearEncabezado() {
  for (QWidget* w : std::initializer_list<QWidget*>{cmbAlmacenesDevolucion, cbRazonDevolucionEncabezado,
                                                    edtReferenciaDevolucion, edtObservacionesDevolucion})
    w->setEnabled(false);
  btnEliminarDetalleDevolucion->setEnabled(true);
}

void tbDevoluciones::ActualizarConsultaDevoluciones() {
  // Must be called after each change that can open or close a return, because the button does not
  // follow estado_ by itself.
  spdbtnMuestraDevolucionesCargar->setEnabled(!estado_.DevolucionAbierta());
}

void tbDevoluciones::MostrarRenglones(const QList<RenglonDevolucion>& renglones) {
  // Replaces the whole grid. It serves the answers to an edit, a deletion and a rebuild, where the
  // back office gives the complete list.
  modelo_->Reemplazar(renglones);
  // The lines known to this return are those on screen.
  estado_.IdsDetalleRegistrados.clear();
  for (const RenglonDevolucion& r : renglones) estado_.IdsDetalleRegistrados.append(r.IdDetalleDevolucion);
  MostrarTotalesDevolucion();
}

// Brings the grid back to what the back office holds when a line could not be registered normally.
// The lines now on screen go along with the request as the ones already known.
void tbDevoluciones::ReconstruirRenglones() {
  const int idDevolucion = estado_.IdDevolucionActual;
  const QList<RenglonDevolucion> conocidos = modelo_->Renglones();
  std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
  EnTrabajo(
      QStringLiteral(" Error al obtener detalle devolución : "),
      [puerto, idDevolucion, conocidos] { return LeerRenglonesDevolucion(*puerto, idDevolucion, conocidos); },
      [this](const QList<RenglonDevolucion>& renglones) {
        MostrarRenglones(renglones);
        // With no lines the header stays as it is, so its fields can still be changed if they were
        // free.
        if (!renglones.isEmpty()) BloquearEncabezado();
      });
}

void tbDevoluciones::MostrarTotalesDevolucion() {
  const ContextoDevolucion contexto = Contexto();
  // The totals are calculated from all lines each time instead of adding or subtracting one, so
  // they cannot drift after edits and deletions. An empty list is also a valid input.
  const TotalesDevolucion t = SumarRenglones(modelo_->Renglones(), contexto);
  AplicarTotales(estado_, t);
  const bool conRenglones = modelo_->rowCount() > 0;
  // Without lines the four amounts show a plain "0", as on a cleaned page; with lines even a zero
  // tax is formatted with the session's number format.
  auto cifra = [&](double v) { return conRenglones ? FormatearNumero(v, contexto.FormatoNumero) : kCero; };
  lblSubtotalDevolucion->setText(cifra(t.Subtotal));
  lblIvaDevolucion->setText(cifra(t.Iva));
  lblIEPSDevolucion->setText(cifra(t.Ieps));
  lblTotalDevolucion->setText(cifra(t.Total));
  lblImporteLetraDevolucion->setText(t.ImporteLetra);
  lblCantidadProductoDevolucion->setText(FormatearNumero(t.Unidades, contexto.FormatoNumero));
  // Deleting is offered only for lines of a return being captured, not for those of a stored one.
  btnEliminarDetalleDevolucion->setEnabled(conRenglones && !modelo_->Cargados());
}

// Gives the row to delete or -1. selectedRows lists rows selected across their whole width; if it
// has none, the current cell counts only when it is itself selected, so merely having the focus on
// a cell does not choose its row.
int tbDevoluciones::FilaRenglonElegida() const {
  const QModelIndexList filas = strgrddevoluciones->selectionModel()->selectedRows();
  if (!filas.isEmpty()) return filas.first().row();
  const QModelIndex actual = strgrddevoluciones->currentIndex();
  return strgrddevoluciones->selectionModel()->isSelected(actual) ? actual.row() : -1;
}

void tbDevoluciones::strgrddevolucionesEditingDone(int fila, int columna, const QString& texto) {
  // Manager mode is tested again because it may have ended after the editor was opened.
  if (ocupada_ || tienda_.VerificarSeEstaSincronizando() || !tienda_.sesion().ModoGerenteActivo) return;
  if (fila < 0 || fila >= modelo_->rowCount()) return;
  EscribirLogOperaciones(
      QStringLiteral("Se editó la información de la columna %1 en pantalla devoluciones").arg(columna));
  // The preparation captures by reference, as it runs before this call returns, while the job
  // lambda captures nothing and works only with the port and the request given to it.
  PrepararYEjecutar(
      QStringLiteral(" Error editar detalle devolución : "),
      [&] {
        return PrepararEdicionDevolucion(tienda_.almacen().DatosLumeqsysVR(), Contexto(), estado_,
                                         modelo_->Renglones(), fila, {columna, texto}, Reloj());
      },
      [](PuertoDevoluciones& puerto, const SolicitudEdicionDevolucion& solicitud) {
        return EditarRenglonDevolucion(puerto, solicitud);
      },
      [this](const ResultadoRenglones& r) {
        // Done for accepted and refused edits alike, so that the grid shows the lines given in the
        // answer and not the text the user typed.
        MostrarRenglones(r.Renglones);
        if (r.Aceptado) estado_.IdDetalleDevolucionActual = QString::number(r.IdDetalleDevolucion);
        if (!r.Mensaje.isEmpty()) tienda_.avisos().Mostrar(r.Mensaje);
      });
}

void tbDevoluciones::btnEliminarDetalleDevolucionClick() {
  if (ocupada_) return;
  ConConexion([this] {
    if (tienda_.VerificarSeEstaSincronizando()) return;
    EscribirLogOperaciones(QStringLiteral("Se eliminó el detalle de la devolución en pantalla devoluciones"));
    // The row is looked up after the connection check, so it is the selection of this moment that
    // counts. Without one, or with the lines of a stored return, nothing is deleted and no message
    // appears.
    const int fila = FilaRenglonElegida();
    if (fila < 0 || modelo_->Cargados()) return;
    const int idDevolucion = estado_.IdDevolucionActual;
    // The job gets a copy of the lines together with the row, so fila keeps pointing to the same
    // line whatever happens in the grid.
    const QList<RenglonDevolucion> renglones = modelo_->Renglones();
    std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
    EnTrabajo(
        QStringLiteral(" Error al eliminar el detalle devolución : "),
        [puerto, idDevolucion, renglones, fila] {
          return EliminarRenglonDevolucion(*puerto, idDevolucion, renglones, fila);
        },
        [this](const ResultadoRenglones& r) {
          // The back office has answered: what fails now is this screen's
          // own taking of the row out of the grid and the totals.
          try {
            MostrarRenglones(r.Renglones);
          } catch (const std::exception& e) {
            MostrarExcepcion(e, QStringLiteral(" Error al eliminar detalle devolución : "));
            return;
          }
          // The lines below the deleted one have moved up. With the selection cleared, another
          // press of Eliminar does nothing until the user chooses a row.
          strgrddevoluciones->clearSelection();
          if (!r.Mensaje.isEmpty()) tienda_.avisos().Mostrar(r.Mensaje);
        });
  });
}

// ------------------------------------------------ confirm, cancel, print

void tbDevoluciones::btnConfirmarDevolucionClick() {
  if (ocupada_) return;
  ConConexion([this] {
    if (tienda_.VerificarSeEstaSincronizando()) return;
    // The preparation checks the open return and gives the status to send. It is called separately
    // from the job so that the log entry is written only for a confirmation that really goes out.
    const std::optional<int> estatus = Preparado(
        QStringLiteral(" Error al confirmar la devolución : "),
        [this] { return PrepararConfirmacionDevolucion(tienda_.almacen().DatosLumeqsysVR(), estado_); });
    if (!estatus) return;
    EscribirLogOperaciones(QStringLiteral("Se confirmó devolución: ") + lblFolioDevolucion->text() +
                           QStringLiteral(" en pantalla devoluciones"));
    const int idDevolucion = estado_.IdDevolucionActual;
    const int idEstatus = *estatus;
    std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
    EnTrabajo(
        QStringLiteral(" Error al confirmar la devolución : "),
        [puerto, idDevolucion, idEstatus] { return ConfirmarDevolucion(*puerto, idDevolucion, idEstatus); },
        [this](const ResultadoCierreDevolucion& r) {
          tienda_.avisos().Mostrar(r.Mensaje);
          // A refused confirmation leaves the return open with its lines, so it can be corrected
          // and confirmed again.
          if (!r.Aceptado) return;
          // The open return's own series and folio, whatever the labels show.
          SolicitudTicketDevolucion ticket;
          ticket.IdDevolucion = estado_.IdDevolucionActual;
          ticket.Serie = estado_.SerieDevolucion;
          ticket.Folio = estado_.FolioDevolucion;
          ticket.Ahora = Reloj();
          // Cleaning is handed over as the last step and not done here, so the page keeps showing
          // the return until its ticket is finished. ImprimirTicketDevolucion runs it after a
          // failure too, since the return is already confirmed.
          ImprimirTicketDevolucion(ticket, estado_.IdClienteDevolucion.toInt(), [this] {
            LimpiarPantallaDevolucion();
            edtVentaDevolucion->setFocus();
          });
        });
  });
}

void tbDevoluciones::btnCancelarDevolucionClick() {
  if (ocupada_) return;
  ConConexion([this] {
    // An empty text means the return may be cancelled. The check uses only estado_, so it comes
    // before the synchronisation test.
    const QString rechazo = PrepararCancelacionDevolucion(estado_);
    if (!rechazo.isEmpty()) {
      tienda_.avisos().Mostrar(rechazo);
      return;
    }
    EscribirLogOperaciones(QStringLiteral("Se canceló devolución: ") + lblFolioDevolucion->text() +
                           QStringLiteral(" en pantalla devoluciones"));
    if (tienda_.VerificarSeEstaSincronizando()) return;
    const int idDevolucion = estado_.IdDevolucionActual;
    std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
    EnTrabajo(
        QStringLiteral(" Error al cancelar la devolución : "),
        [puerto, idDevolucion] { return CancelarDevolucion(*puerto, idDevolucion); },
        [this](const ResultadoCierreDevolucion& r) {
          tienda_.avisos().Mostrar(r.Mensaje);
          // The page is cleaned only once the back office has accepted; otherwise the return is
          // still open there and has to stay visible here.
          if (!r.Aceptado) return;
          LimpiarPantallaDevolucion();
          edtVentaDevolucion->setFocus();
        });
  });
}

void tbDevoluciones::spdbtnReimprimirTicketDevolucionPantallaPrincipalClick() {
  if (ocupada_) return;
  ConConexion([this] {
    // Only a stored return loaded through the lookup can be reprinted here. Without one the button
    // does nothing.
    if (tienda_.VerificarSeEstaSincronizando() || estado_.IdDevolucionCargada == 0) return;
    SolicitudTicketDevolucion ticket;
    ticket.Reimpresion = true;
    ticket.IdDevolucion = estado_.IdDevolucionCargada;
    ticket.Ahora = Reloj();
    // Nothing follows a reprint, so an empty function is passed and the loaded return stays on
    // screen.
    ImprimirTicketDevolucion(ticket, estado_.IdClienteDevolucionCargada, [] {});
  });
}

void tbDevoluciones::ImprimirTicketDevolucion(const SolicitudTicketDevolucion& solicitud, int idCliente,
                                              std::function<void()> despues) {
  const QString contexto = solicitud.Reimpresion
                               ? QStringLiteral(" Error al generar reimpresión de ticket devolución : ")
                               : QStringLiteral(" Error al generar el ticket de devolución : ");
  DatosLocalesTicketDevolucion datos;
  // The local part of the ticket is read on the main thread before the job starts. If that fails
  // there is no ticket, but despues still runs so that a confirmed return does not remain on the
  // page.
  try {
    datos = LeerDatosTicketDevolucion(tienda_.almacen().DatosLumeqsysVR(), Contexto(), idCliente);
  } catch (const std::exception& e) {
    MostrarExcepcion(e, contexto);
    despues();
    return;
  }
  std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
  Ocupar(true, kEsperaRespuesta);
  // Uses the job service directly and not EnTrabajo, because here the failure path has to run
  // despues as well, and EnTrabajo only reports the error.
  ocupacion_.trabajos().Iniciar(
      this, [puerto, datos, solicitud] { return GenerarTicketDevolucion(*puerto, datos, solicitud); },
      [this, despues](const std::variant<TicketGenerado, QString>& ticket) {
        Ocupar(false);
        // The job can end normally and still bring a message instead of a ticket; that case is
        // logged and shown like a failure.
        if (const QString* mensaje = std::get_if<QString>(&ticket))
          MostrarFallo(*mensaje);
        else
          Imprimir(std::get<TicketGenerado>(ticket));
        despues();
      },
      [this, contexto, despues](const std::exception_ptr& error) {
        Ocupar(false);
        MostrarFallo(TextoFallo(error, contexto));
        despues();
      });
}

// The printing function is a replaceable member that may be unset, so it is tested together with
// the result before being called.
void tbDevoluciones::Imprimir(const TicketGenerado& ticket) {
  // Without a layout the receipt is not printed, and nothing is said.
  if (ticket.Generado && ImprimirTicket) ImprimirTicket(ticket);
}

void tbDevoluciones::MostrarExcepcion(const std::exception& e, const QString& contexto) {
  // Errors of the returns module go through its own reporting; any other exception goes to the
  // store's general one. The type decides, so an error meant for the user must be thrown as
  // ErrorDevolucion.
  if (dynamic_cast<const ErrorDevolucion*>(&e))
    MostrarFalloDevolucion(tienda_.avisos(), e, contexto);
  else
    tienda_.MostrarExcepcion(e, contexto);
}

// For failures that arrive as text and not as an exception: logged first, then shown.
void tbDevoluciones::MostrarFallo(const QString& texto) {
  EscribirLogExcepciones(texto);
  tienda_.avisos().Mostrar(texto);
}

// ------------------------------------------------------------ the cut

void tbDevoluciones::spdbtnConfirmarCorteDevolucionClick() {
  if (ocupada_) return;
  ConConexion([this] {
    if (tienda_.VerificarSeEstaSincronizando()) return;
    EscribirLogOperaciones(QStringLiteral("Se confirmo el corte devolución en pantalla devoluciones"));
    PrepararYEjecutar(
        QStringLiteral(" Error al confirmar el corte devolución : "),
        [this] { return PrepararCorteDevolucion(tienda_.almacen().DatosLumeqsysVR(), Contexto(), Reloj()); },
        [](PuertoDevoluciones& puerto, const SolicitudCorteDevolucion& solicitud) {
          return RealizarCorteDevolucion(puerto, solicitud);
        },
        [this](const ResultadoCorteDevolucion& r) {
          try {
            // The cut has already been answered by the back office at this point, so a failure in
            // saving its links locally is only logged. The messages and the ticket below still
            // follow.
            GuardarEnlacesCorteDevolucion(tienda_.almacen().DatosLumeqsysVR(), r);
          } catch (const std::exception& e) {
            EscribirLogExcepciones(
                TextoExcepcion(e, QStringLiteral(" Error al confirmar el corte devolución : ")));
          }
          // The refused links and flags, then the ticket, then how the cut ended.
          for (qsizetype i = 0; i + 1 < r.Mensajes.size(); ++i) tienda_.avisos().Mostrar(r.Mensajes[i]);
          // With three messages the loop has shown 0 and 1, the ticket is printed here, and
          // message 2 closes the sequence. With a single message the loop shows none and it
          // appears after the ticket.
          if (r.Realizado) Imprimir(r.Ticket);
          // last() requires a list that is not empty, so a cut that comes back without messages
          // ends in silence.
          if (!r.Mensajes.isEmpty()) tienda_.avisos().Mostrar(r.Mensajes.last());
        });
  });
}

}  // namespace zarvo::ui
