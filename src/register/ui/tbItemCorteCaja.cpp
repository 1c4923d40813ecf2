/*
 * Runs the cash-register cut screen: it shows the shift's totals and counted rows, stores the cut
 * and prints its ticket, and lists past cuts for reprinting. Figures come from the local store as
 * a PantallaCorte, which MostrarPantalla spreads over the labels and the table model. Confirming
 * opens a modal for the cash handed over; accepting it stores the cut on a worker connection, and
 * the result returns to MostrarCorte, which prints and closes. Manager mode goes through callbacks
 * registered with the window, which swap buttons and unlock the table. While a modal is up, the
 * visible buttons give way to plain labels, and whatever closes the modal has to swap them back.
 */
#include "register/ui/tbItemCorteCaja.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Avisos.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/Fechas.h"
#include "core/modules/LNPermisosAcceso.h"
#include "core/modules/LNPermisosOperacion.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/EtiquetaUltimaSincronizacion.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"
#include "register/ui/ModelosCorteCaja.h"

namespace zarvo::ui {

namespace {

// A null nombre leaves the object name unset, so a label that nothing looks up by name needs none.
QLabel* Etiqueta(const char* nombre, const QString& texto, QWidget* padre) {
  auto* l = new QLabel(texto, padre);
  if (nombre) l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

// The button measures 0 by 0, so it takes no room on screen, yet it is a real button whose click
// can be connected to the same handler as the visible one.
QPushButton* Enfoque(const char* nombre, QWidget* padre) {
  auto* b = new QPushButton(padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setFixedSize(0, 0);
  return b;
}

// The dark layer shows through a panel without a fill: its black texts
// could not be read.
void PanelBlanco(QWidget* panel) {
  EstiloRectanguloBlanco(panel);
  EstiloBordeMoradoRedondeado(panel);
}

}  // namespace

// Builds a button and its twin label side by side in padre's layout, with only the button meant to
// show at first. MostrarModoGerenteCorteCaja later shows one or the other. The created button is
// handed back through destino, the pair through the return value. padre must already have a
// layout, because it is used without a check.
tbItemCorteCaja::Gemelo tbItemCorteCaja::Boton(const char* rect, const char* boton, const char* etiqueta,
                                               const QString& texto, QWidget* padre, QPushButton** destino) {
  Gemelo g;
  QFrame* r = nullptr;
  *destino = BotonEnRectangulo(rect, boton, texto, padre, &r);
  g.rect = r;
  // A QLabel without a buddy prints the ampersand as it is, so the mnemonic mark is taken out:
  // "C&onfirmar Corte" becomes "Confirmar Corte".
  g.etiqueta = Etiqueta(etiqueta, QString(texto).remove(QLatin1Char('&')), padre);
  g.etiqueta->hide();
  padre->layout()->addWidget(g.rect);
  padre->layout()->addWidget(g.etiqueta);
  return g;
}

// Builds the page from top to bottom, then the two modals, then registers with the window. The
// focus chains come last because they take pointers to widgets that ConstruirModalCorte and
// ConstruirModalReimpresion create.
tbItemCorteCaja::tbItemCorteCaja(Servicios<SesionTienda, Modales, Ocupacion, Registros> ventana,
                                 plataforma::Impresoras& impresoras)
    : tienda_(ventana), modales_(ventana), ocupacion_(ventana), registros_(ventana), impresoras_(impresoras) {
  setObjectName(QStringLiteral("tbItemCorteCaja"));
  setWindowTitle(QStringLiteral("Corte de Caja"));

  auto* raiz = new QVBoxLayout(this);
  auto* botones = new QWidget(this);
  // The layout has to be set before the first Boton call, which adds its two widgets to it.
  botones->setLayout(new QHBoxLayout);
  modoGerente_ = Boton("recModoGerenteCorteCaja", "spdbtnModoGerenteCorteCaja", "lblModoGerenteCorteCaja",
                       QStringLiteral("&Modo Gerente"), botones, &spdbtnModoGerenteCorteCaja);
  cerrarGerente_ = Boton("recCerrarModoGerenteCorteCaja", "spdbtnCerrarModoGerenteCorteCaja",
                         "lblCerrarModoGerenteCorteCaja", QStringLiteral("Cerrar Modo &Gerente"), botones,
                         &spdbtnCerrarModoGerenteCorteCaja);
  confirmar_ = Boton("trectbtnConfirmaCorteDeCaja", "spdbtnConfirmaCorteDeCaja", "lblConfirmarCorte",
                     QStringLiteral("C&onfirmar Corte"), botones, &spdbtnConfirmaCorteDeCaja);
  reimprimir_ =
      Boton("trectbtnMuestraModalReimpresion", "spdbtnMuestraModalReimpresion", "lblReimprimirCorte",
            QStringLiteral("&Reimprimir Corte"), botones, &spdbtnMuestraModalReimpresion);
  deFechaCortesPendientes = new QDateEdit(QDate::currentDate(), botones);
  deFechaCortesPendientes->setObjectName(QStringLiteral("deFechaCortesPendientes"));
  deFechaCortesPendientes->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  deFechaCortesPendientes->setCalendarPopup(true);
  botones->layout()->addWidget(deFechaCortesPendientes);
  consultar_ = Boton("trectbtnConsultaCortesPendientesPorFecha", "spdbtnConsultaCortesPendientesPorFecha",
                     "lblConsultarCorte", QStringLiteral("&Consultar"), botones,
                     &spdbtnConsultaCortesPendientesPorFecha);
  // Manager mode opens the close and the reprint; the cut shows by permission.
  cerrarGerente_.rect->hide();
  reimprimir_.rect->hide();
  confirmar_.rect->hide();
  layFocusCorteCaja = new QWidget(botones);
  layFocusCorteCaja->setObjectName(QStringLiteral("layFocusCorteCaja"));
  focoReimpresion_ = Enfoque("btnFocusModalReimpresionCorte", layFocusCorteCaja);
  focoReimpresion_->hide();
  botones->layout()->addWidget(layFocusCorteCaja);
  raiz->addWidget(botones);

  auto* cifras = new QWidget(this);
  auto* rejilla = new QGridLayout(cifras);
  // Adds one row, title in column 0 and figure in column 1, and stores the figure's label in the
  // member passed as valor. The title label is not kept anywhere.
  auto fila = [&](int n, const QString& titulo, QLabel*& valor, const char* nombre, const QString& inicial) {
    rejilla->addWidget(new QLabel(titulo, cifras), n, 0);
    valor = Etiqueta(nombre, inicial, cifras);
    rejilla->addWidget(valor, n, 1);
  };
  fila(0, QStringLiteral("Cantidad Ventas"), lblCantidadVentas, "lblCantidadVentas", QStringLiteral("0"));
  fila(1, QStringLiteral("Ventas Totales:"), lblDatoCorteCajaTotal, "lblDatoCorteCajaTotal",
       QStringLiteral("$0"));
  fila(2, QStringLiteral("Importe Pagado:"), lblImportePagado, "lblImportePagado", QStringLiteral("$0"));
  fila(3, QStringLiteral("Total Cambio:"), lblTotalCambio, "lblTotalCambio", QStringLiteral("$0"));
  fila(4, QStringLiteral("Total Ventas Crédito:"), lblTotalVentasCredito, "lblTotalVentasCredito",
       QStringLiteral("$0"));
  fila(5, QStringLiteral("Total Depósitos:"), lblTotalDepositos, "lblTotalDepositos", QStringLiteral("$0"));
  fila(6, QStringLiteral("Total Retiros:"), lblTotalRetiros, "lblTotalRetiros", QStringLiteral("$0"));
  // Shown only while foreign cash counted whole differs from its payments'
  // figures, so that the difference never reads as a shortage.
  fila(7, QStringLiteral("Redondeo tipo de cambio:"), lblRedondeoTipoCambio, "lblRedondeoTipoCambio",
       QStringLiteral("$0"));
  // This is the one title needed later, to hide it together with its figure, so it is fetched back
  // from the grid cell that fila has just filled.
  tituloRedondeo_ = rejilla->itemAtPosition(7, 0)->widget();
  // Has to follow the line above, since MostrarRedondeo uses tituloRedondeo_. A zero hides the
  // whole row from the start.
  MostrarRedondeo(0);
  fila(8, QStringLiteral("Fecha:"), lblFechaCorteDeCaja, "lblFechaCorteDeCaja", {});
  chbxIncluirDetallesVentaCc =
      new QCheckBox(QStringLiteral("Incluir detalle ventas en corte de caja"), cifras);
  chbxIncluirDetallesVentaCc->setObjectName(QStringLiteral("chbxIncluirDetallesVentaCc"));
  rejilla->addWidget(chbxIncluirDetallesVentaCc, 9, 0, 1, 2);
  raiz->addWidget(cifras);

  modelo_ = new ModeloCorteCaja(this);
  strgrdCorteCaja = new QTableView(this);
  strgrdCorteCaja->setObjectName(QStringLiteral("strgrdCorteCaja"));
  strgrdCorteCaja->setModel(modelo_);
  strgrdCorteCaja->setSelectionBehavior(QAbstractItemView::SelectRows);
  strgrdCorteCaja->horizontalHeader()->setSectionsMovable(true);
  strgrdCorteCaja->verticalHeader()->hide();
  // These columns stay in the model and are only hidden in the view, so the model's column numbers
  // keep their meaning.
  for (int c : {ModeloCorteCaja::Vacia, ModeloCorteCaja::ImporteTotal, ModeloCorteCaja::BauchersSistema,
                ModeloCorteCaja::Final})
    strgrdCorteCaja->setColumnHidden(c, true);
  strgrdCorteCaja->setColumnWidth(ModeloCorteCaja::Descripcion, 210);
  strgrdCorteCaja->setColumnWidth(ModeloCorteCaja::Importe, 130);
  strgrdCorteCaja->setColumnWidth(ModeloCorteCaja::CantidadBauchers, 130);
  // The table is locked until manager mode opens; the Abrir callback in RegistrarEnVentana enables
  // it.
  strgrdCorteCaja->setEnabled(false);
  // The model only reports a bad entry; this callback puts the message on screen, so the model
  // needs no access to the window's notices.
  modelo_->AlCapturarInvalido = [this] {
    tienda_.avisos().Mostrar(QStringLiteral("Capture un valor válido"));
  };
  raiz->addWidget(strgrdCorteCaja, 1);

  lytCorteConfirmado = new QWidget(this);
  lytCorteConfirmado->setObjectName(QStringLiteral("lytCorteConfirmado"));
  auto* confirmado = new QVBoxLayout(lytCorteConfirmado);
  confirmado->addWidget(new QLabel(QStringLiteral("Corte Confirmado"), lytCorteConfirmado));
  confirmado->addWidget(Etiqueta("lblCantidadesDesiguales",
                                 QStringLiteral("El sistema registra cantidades desiguales"),
                                 lytCorteConfirmado));
  lytCorteConfirmado->hide();
  raiz->addWidget(lytCorteConfirmado);
  raiz->addWidget(EtiquetaUltimaSinc(registros_, QStringLiteral("lblFechaUltimaSincCorteCaja"), this));

  connect(spdbtnModoGerenteCorteCaja, &QPushButton::clicked, this,
          &tbItemCorteCaja::spdbtnModoGerenteCorteCajaClick);
  connect(spdbtnCerrarModoGerenteCorteCaja, &QPushButton::clicked, this,
          &tbItemCorteCaja::spdbtnCerrarModoGerenteCorteCajaClick);
  connect(spdbtnConfirmaCorteDeCaja, &QPushButton::clicked, this,
          &tbItemCorteCaja::spdbtnConfirmaCorteDeCajaClick);
  connect(spdbtnMuestraModalReimpresion, &QPushButton::clicked, this,
          &tbItemCorteCaja::spdbtnMuestraModalReimpresionClick);
  connect(focoReimpresion_, &QPushButton::clicked, this,
          &tbItemCorteCaja::spdbtnMuestraModalReimpresionClick);
  connect(spdbtnConsultaCortesPendientesPorFecha, &QPushButton::clicked, this,
          &tbItemCorteCaja::spdbtnConsultaCortesPendientesPorFechaClick);

  ConstruirModalCorte();
  ConstruirModalReimpresion();
  RegistrarEnVentana();
  // The two modals keep Tab inside themselves; Enter on a button clicks it.
  (new CadenaFoco(recEfectivoEntregado))
      ->Control(edtEfectivoEntregado)
      .Boton(spdbtnAceptarCorteCaja)
      .Boton(spdbtnCancelarEfectivoEntregado, nullptr, CadenaFoco::Color::Rosa)
      .Inicio(edtEfectivoEntregado);
  // Escape is tied to the cancel button and so ends in the same handler, including its refusal to
  // close while a cut is being stored.
  EscapeCancela(recEfectivoEntregado, spdbtnCancelarEfectivoEntregado);
  // The list of cuts: Enter in a date lists them, Enter on a row reprints it.
  const auto listar = [this] { spdbtnConsultarRegistrosCortesCaja->click(); };
  (new CadenaFoco(trectSeleccionReimpresionCorteCaja))
      ->Control(deFinicial, listar)
      .Control(deFFinal, listar)
      .Boton(spdbtnConsultarRegistrosCortesCaja)
      .Control(strgrdHistorialCortesCaja,
               TomarFilaActual(strgrdHistorialCortesCaja, spdbtnAceptarReimpresionCorte))
      .Boton(spdbtnAceptarReimpresionCorte)
      .Boton(spdbtnCancelarReimpresionCorte, nullptr, CadenaFoco::Color::Rosa)
      .Inicio(deFinicial);
  EscapeCancela(trectSeleccionReimpresionCorteCaja, spdbtnCancelarReimpresionCorte);
}

tbItemCorteCaja::~tbItemCorteCaja() = default;

// Builds the panel that asks for the cash handed over. It lives on the shell's floating layer
// rather than in the page's layout, and stays hidden until spdbtnConfirmaCorteDeCajaClick shows
// it.
void tbItemCorteCaja::ConstruirModalCorte() {
  recEfectivoEntregado = new QFrame(modales_.CapaFlotante());
  recEfectivoEntregado->setObjectName(QStringLiteral("recEfectivoEntregado"));
  auto* l = new QVBoxLayout(recEfectivoEntregado);
  l->addWidget(new QLabel(QStringLiteral(" Corte Caja"), recEfectivoEntregado));
  l->addWidget(new QLabel(QStringLiteral("Efectivo Entregado"), recEfectivoEntregado));
  edtEfectivoEntregado = new QLineEdit(recEfectivoEntregado);
  edtEfectivoEntregado->setObjectName(QStringLiteral("edtEfectivoEntregado"));
  // Only the ten digits and the point.
  edtEfectivoEntregado->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edtEfectivoEntregado));
  l->addWidget(edtEfectivoEntregado);
  auto* botones = new QWidget(recEfectivoEntregado);
  botones->setLayout(new QHBoxLayout);
  // Receives the frame around each new button in turn; it must be styled and added to the layout
  // before the next call overwrites it.
  QFrame* r = nullptr;
  spdbtnAceptarCorteCaja =
      BotonEnRectangulo(nullptr, "spdbtnAceptarCorteCaja", QStringLiteral("&Aceptar"), botones, &r);
  EstiloGradienteMoradoRedondeado(r);
  botones->layout()->addWidget(r);
  spdbtnCancelarEfectivoEntregado =
      BotonEnRectangulo(nullptr, "spdbtnCancelarEfectivoEntregado", QStringLiteral("&Cancelar"), botones, &r);
  EstiloGradienteRosaRedondeado(r);
  botones->layout()->addWidget(r);
  auto* focoAceptar = Enfoque("btnFocusAceptarCorteCaja", botones);
  auto* focoCancelar = Enfoque("btnFocusCancelarEfectivoEntregado", botones);
  l->addWidget(botones);
  recEfectivoEntregado->hide();
  PanelBlanco(recEfectivoEntregado);
  // The visible button and its zero-size companion share one handler, so both follow the same
  // guards.
  for (QPushButton* b : {spdbtnAceptarCorteCaja, focoAceptar})
    connect(b, &QPushButton::clicked, this, &tbItemCorteCaja::spdbtnAceptarCorteCajaClick);
  for (QPushButton* b : {spdbtnCancelarEfectivoEntregado, focoCancelar})
    connect(b, &QPushButton::clicked, this, &tbItemCorteCaja::spdbtnCancelarEfectivoEntregadoClick);
  // QLineEdit emits returnPressed only for text its validator accepts. The pattern also matches an
  // empty text, so Enter on an empty field still reaches the handler.
  connect(edtEfectivoEntregado, &QLineEdit::returnPressed, this,
          &tbItemCorteCaja::spdbtnAceptarCorteCajaClick);
  modales_.RegistrarModalFlotante(recEfectivoEntregado);
}

// Builds the list of past cuts from two floating widgets: a backdrop and, separately, the panel
// with the date range, the table and the buttons. Both are registered as modals, and both have to
// be shown and hidden together.
void tbItemCorteCaja::ConstruirModalReimpresion() {
  trectCorteCajaFondo = new QWidget(modales_.CapaFlotante());
  trectCorteCajaFondo->setObjectName(QStringLiteral("trectCorteCajaFondo"));
  trectCorteCajaFondo->hide();
  trectSeleccionReimpresionCorteCaja = new QFrame(modales_.CapaFlotante());
  trectSeleccionReimpresionCorteCaja->setObjectName(QStringLiteral("trectSeleccionReimpresionCorteCaja"));
  auto* l = new QVBoxLayout(trectSeleccionReimpresionCorteCaja);
  l->addWidget(new QLabel(QStringLiteral("Registros de Cortes"), trectSeleccionReimpresionCorteCaja));
  auto* fechas = new QWidget(trectSeleccionReimpresionCorteCaja);
  fechas->setLayout(new QHBoxLayout);
  // Creates both date fields in one pass by writing through the addresses of the members. Each
  // starts at today, so the first range is a single day.
  for (auto [edicion, nombre] : {std::pair{&deFinicial, "deFinicial"}, std::pair{&deFFinal, "deFFinal"}}) {
    *edicion = new QDateEdit(QDate::currentDate(), fechas);
    (*edicion)->setObjectName(QString::fromLatin1(nombre));
    (*edicion)->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    (*edicion)->setCalendarPopup(true);
    fechas->layout()->addWidget(*edicion);
  }
  QFrame* r = nullptr;
  spdbtnConsultarRegistrosCortesCaja = BotonEnRectangulo(nullptr, "spdbtnConsultarRegistrosCortesCaja",
                                                         QStringLiteral("C&onsultar"), fechas, &r);
  EstiloGradienteMoradoRedondeado(r);
  fechas->layout()->addWidget(r);
  l->addWidget(fechas);
  // The money mask is given here and again with each Llenar, so a list filled later uses the mask
  // the session holds at that moment.
  historial_ = new ModeloHistorialCortes(tienda_.sesion().FormatoMoneda, this);
  strgrdHistorialCortesCaja = new QTableView(trectSeleccionReimpresionCorteCaja);
  strgrdHistorialCortesCaja->setObjectName(QStringLiteral("strgrdHistorialCortesCaja"));
  strgrdHistorialCortesCaja->setModel(historial_);
  // Its rows may be stale once the outside synchronisation has finished.
  registros_.RegistrarSincronizacionExternaTerminada([this] { historial_->Vaciar(); });
  strgrdHistorialCortesCaja->setSelectionBehavior(QAbstractItemView::SelectRows);
  strgrdHistorialCortesCaja->setSelectionMode(QAbstractItemView::SingleSelection);
  strgrdHistorialCortesCaja->setEditTriggers(QAbstractItemView::NoEditTriggers);
  strgrdHistorialCortesCaja->verticalHeader()->hide();
  // The row the keys stand on is the one chosen: reaching the list by Tab,
  // or moving in it, chooses it for "&Aceptar".
  connect(strgrdHistorialCortesCaja->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& actual) {
            // The current index turns invalid when no row is current, for example in an emptied
            // list; there is then nothing to select.
            if (actual.isValid())
              strgrdHistorialCortesCaja->selectionModel()->select(
                  actual, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
          });
  l->addWidget(strgrdHistorialCortesCaja);
  auto* botones = new QWidget(trectSeleccionReimpresionCorteCaja);
  botones->setLayout(new QHBoxLayout);
  spdbtnAceptarReimpresionCorte =
      BotonEnRectangulo(nullptr, "spdbtnAceptarReimpresionCorte", QStringLiteral("&Aceptar"), botones, &r);
  EstiloGradienteMoradoRedondeado(r);
  botones->layout()->addWidget(r);
  spdbtnCancelarReimpresionCorte =
      BotonEnRectangulo(nullptr, "spdbtnCancelarReimpresionCorte", QStringLiteral("&Cancelar"), botones, &r);
  EstiloGradienteRosaRedondeado(r);
  botones->layout()->addWidget(r);
  auto* focoAceptar = Enfoque("btnFocusAceptarReimpresionCorte", botones);
  auto* focoCancelar = Enfoque("btnFocusCancelarReimpresionCorte", botones);
  l->addWidget(botones);
  trectSeleccionReimpresionCorteCaja->hide();
  PanelBlanco(trectSeleccionReimpresionCorteCaja);
  connect(spdbtnConsultarRegistrosCortesCaja, &QPushButton::clicked, this,
          &tbItemCorteCaja::spdbtnConsultarRegistrosCortesCajaClick);
  for (QPushButton* b : {spdbtnAceptarReimpresionCorte, focoAceptar})
    connect(b, &QPushButton::clicked, this, &tbItemCorteCaja::spdbtnAceptarReimpresionCorteClick);
  for (QPushButton* b : {spdbtnCancelarReimpresionCorte, focoCancelar})
    connect(b, &QPushButton::clicked, this, &tbItemCorteCaja::spdbtnCancelarReimpresionCorteClick);
  modales_.RegistrarModalFlotante(trectSeleccionReimpresionCorteCaja);
  modales_.RegistrarModalFlotante(trectCorteCajaFondo);
}

// Hands the window two sets of callbacks: one that prepares the page when the menu opens it, and
// one that the manager-mode service runs when the mode opens, is cancelled or is left through the
// menu. They capture this, so they may only run while the page exists.
void tbItemCorteCaja::RegistrarEnVentana() {
  PantallaMenu entrada;
  entrada.Destino = Pagina::CorteCaja;
  // The page is shown whatever AlEntrarDesdeMenu returns; a missing permission only keeps the
  // confirm button hidden.
  entrada.Preparar = [this] {
    AlEntrarDesdeMenu();
    return ResultadoEntrada::Mostrar;
  };
  registros_.Menu().RegistrarEntrada(EntradaMenu::CorteCaja, entrada);

  AccionGerente accion;
  accion.Pantalla = this;
  accion.Abrir = [this] {
    // The buttons come back first, then the mode swaps its own.
    MostrarModoGerenteCorteCaja(true);
    // This must come after the restore above. Hidden earlier, the button would come back, because
    // its label would still be showing and the restore would swap it in again.
    modoGerente_.rect->hide();
    cerrarGerente_.rect->show();
    reimprimir_.rect->show();
    strgrdCorteCaja->setEnabled(true);
  };
  // Giving up on the password only needs the labels turned back into buttons; the mode was never
  // entered.
  accion.Cancelar = [this] { MostrarModoGerenteCorteCaja(true); };
  // Puts the page back to its ordinary state without reloading figures, unlike
  // spdbtnCerrarModoGerenteCorteCajaClick, which also recomputes them.
  accion.SalirPorMenu = [this] {
    cerrarGerente_.rect->hide();
    reimprimir_.rect->hide();
    focoReimpresion_->hide();
    modoGerente_.rect->show();
    strgrdCorteCaja->setEnabled(false);
  };
  registros_.Gerente().RegistrarAccion(kAccionCorteCaja, std::move(accion));
}

// Resets the page on each entry from the menu. A failure to read the sales-detail setting is
// shown, but the rest still runs, so the table is locked and the permission checked all the same.
// Returns whether the user may make the cut.
bool tbItemCorteCaja::AlEntrarDesdeMenu() {
  try {
    chbxIncluirDetallesVentaCc->setChecked(
        LeerDetalleVentasCorte(tienda_.almacen().DatosLumeqsysVR(), tienda_.UsuarioLogin()));
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al cargar información corte caja : "));
  }
  strgrdCorteCaja->setEnabled(false);
  deFechaCortesPendientes->setDate(Ahora().date());
  // Hidden on every entry; only a granting row shows it.
  confirmar_.rect->hide();
  return ValidarPermisoCorteCaja();
}

// Shows or hides the confirm button by the stored permission. When no permission is found the
// button is left as it was, which is why the caller hides it first. A read error is reported and
// counts as a refusal.
bool tbItemCorteCaja::ValidarPermisoCorteCaja() {
  try {
    const std::optional<bool> permiso =
        LeerPermisoCorteCaja(tienda_.almacen().DatosLumeqsysVR(), tienda_.UsuarioLogin());
    if (!permiso) return false;
    confirmar_.rect->setVisible(*permiso);
    return *permiso;
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al obtener permiso corte caja : "));
    return false;
  }
}

// Reads the same permission as ValidarPermisoCorteCaja but leaves the button alone. It is asked
// again when confirming and when accepting, so a permission withdrawn since the page opened takes
// effect. No stored permission, or an error, means no.
bool tbItemCorteCaja::TienePermisoCorte() {
  try {
    return LeerPermisoCorteCaja(tienda_.almacen().DatosLumeqsysVR(), tienda_.UsuarioLogin()).value_or(false);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al obtener permiso corte caja : "));
    return false;
  }
}

FormatosCorte tbItemCorteCaja::FormatosPantalla() {
  const Sesion& sesion = tienda_.sesion();
  return FormatosCorte({sesion.FormatoNumero, sesion.FormatoMoneda});
}

// Gathers what the cut functions need: the user's register from the store, then company, currency
// and formats from the session, and the checkbox. Because it reads a widget it must run on the
// interface thread. Each caller in this class keeps the call inside a try, so a failed read
// becomes a message.
CajaCorte tbItemCorteCaja::Caja() {
  const Sesion& sesion = tienda_.sesion();
  CajaCorte c = LeerCajaDelUsuario(tienda_.almacen().DatosLumeqsysVR(), tienda_.UsuarioLogin());
  c.IdEmpresa = sesion.IdEmpresaActual;
  c.Usuario = sesion.UsuarioServicioWeb;
  c.ClaveMonedaBase = sesion.ClaveMonedaEmpresa;
  c.Formatos = {sesion.FormatoNumero, sesion.FormatoMoneda};
  c.IncluirDetalleVentas = chbxIncluirDetallesVentaCc->isChecked();
  return c;
}

// The ticket carries the user name as it was typed, while the printer is looked up with the login
// form of the name.
DestinoTicket tbItemCorteCaja::Destino() {
  const Sesion& sesion = tienda_.sesion();
  DestinoTicket d;
  d.Usuario = tienda_.UsuarioComoSeEscribio();
  d.IdEmpresa = sesion.IdEmpresaActual;
  d.RutaBaseDatos = sesion.RutaBaseDatos;
  d.Impresora = ImpresoraTicketUsuario(tienda_.almacen().DatosLumeqsysVR(), tienda_.UsuarioLogin());
  return d;
}

void tbItemCorteCaja::Imprimir(const QStringList& lineas) {
  TicketGenerado ticket;
  ticket.Generado = true;
  ticket.Lineas = lineas;
  // The cut ticket is torn off; the drawer stays shut.
  ticket.CortarPapel = true;
  ticket.AbrirCajon = false;
  // The printing object is created with the first ticket and reused afterwards, so opening the
  // page costs nothing for it.
  if (!impresion_)
    impresion_ =
        std::make_unique<ImpresionTicket>(tienda_.almacen().DatosLumeqsysVR(), tienda_.avisos(), impresoras_);
  impresion_->ImprimirTicket(ticket, Destino());
}

// Sets the totals back to zero. The date label and the table rows are not touched.
void tbItemCorteCaja::LimpiarEtiquetas() {
  for (QLabel* l : {lblDatoCorteCajaTotal, lblTotalVentasCredito, lblTotalCambio, lblImportePagado,
                    lblTotalDepositos, lblTotalRetiros})
    l->setText(QStringLiteral("$0"));
  lblCantidadVentas->setText(QStringLiteral("0"));
  MostrarRedondeo(0);
}

// Title and figure appear and vanish together. With 0 the text becomes "$0" and both are hidden;
// with 0.35 the amount is formatted with the session's money mask and both show. The comparison is
// exact, so even a tiny remainder brings the row up.
void tbItemCorteCaja::MostrarRedondeo(double redondeo) {
  lblRedondeoTipoCambio->setText(redondeo == 0 ? QStringLiteral("$0") : FormatosPantalla().Moneda(redondeo));
  lblRedondeoTipoCambio->setVisible(redondeo != 0);
  tituloRedondeo_->setVisible(redondeo != 0);
}

// Empties the table and the totals, and makes the table and the confirm button usable again.
// CantidadBauchers, which the constructor leaves visible at a width of 130, is hidden here along
// with ImporteTotal.
void tbItemCorteCaja::LimpiarPantallaCorteCaja() {
  modelo_->Vaciar();
  strgrdCorteCaja->setEnabled(true);
  LimpiarEtiquetas();
  spdbtnConfirmaCorteDeCaja->setEnabled(true);
  for (int c : {ModeloCorteCaja::CantidadBauchers, ModeloCorteCaja::ImporteTotal}) {
    strgrdCorteCaja->setColumnWidth(c, 0);
    strgrdCorteCaja->setColumnHidden(c, true);
  }
  lytCorteConfirmado->hide();
  strgrdCorteCaja->clearSelection();
}

// Puts one set of figures on screen. Both the ordinary load and the query for pending cuts end
// here, so a new figure has to be added only once, and to LimpiarEtiquetas if it must be reset.
void tbItemCorteCaja::MostrarPantalla(const PantallaCorte& p) {
  // The money mask, as the cut's ticket prints the same figures.
  const FormatosCorte f = FormatosPantalla();
  auto importe = [&](QLabel* l, double v) { l->setText(f.Moneda(v)); };
  // The date shown is the current day from Ahora, not a value taken from p.
  lblFechaCorteDeCaja->setText(FechaCortaTexto(Ahora().date()));
  lblCantidadVentas->setText(QString::number(p.CantidadVentas));
  importe(lblDatoCorteCajaTotal, p.VentasTotales);
  importe(lblImportePagado, p.ImportePagado);
  importe(lblTotalCambio, p.TotalCambio);
  importe(lblTotalVentasCredito, p.TotalVentasCredito);
  importe(lblTotalDepositos, p.TotalDepositos);
  importe(lblTotalRetiros, p.TotalRetiros);
  MostrarRedondeo(p.RedondeoTipoCambio);
  modelo_->Llenar(p.Filas);
}

// Reads the figures first and shows them only when the read has succeeded; on an error the screen
// keeps what it had, and the message is added on top.
void tbItemCorteCaja::CargarDatosCorteCaja() {
  try {
    // Midnight at the start of the next day, so all of today lies before it: at any hour of 14
    // March this is 15 March 00:00.
    const QDateTime manana(Ahora().date().addDays(1), QTime(0, 0));
    MostrarPantalla(CargarPantallaCorte(tienda_.almacen().DatosLumeqsysVR(), Caja(), manana, false));
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al cargar información corte caja : "));
  }
}

// Swaps each button with its twin label: false turns shown buttons into labels, true turns shown
// labels back into buttons. A button that was already hidden, say confirm without permission, has
// both halves hidden, so neither direction touches it and it does not reappear. The label thus
// remembers which buttons to restore.
void tbItemCorteCaja::MostrarModoGerenteCorteCaja(bool mostrar) {
  for (Gemelo* g : {&modoGerente_, &cerrarGerente_, &confirmar_, &reimprimir_, &consultar_}) {
    // isHidden reads the widget's own state, not whether its ancestors are on screen, so the swap
    // does not depend on the page being in view.
    if (mostrar && !g->etiqueta->isHidden()) {
      g->rect->show();
      g->etiqueta->hide();
    } else if (!mostrar && !g->rect->isHidden()) {
      g->rect->hide();
      g->etiqueta->show();
    }
  }
  layFocusCorteCaja->setVisible(mostrar);
}

// When the password modal does not open, the buttons stay as they are. Otherwise they become
// labels until the registered Abrir or Cancelar callback restores them.
void tbItemCorteCaja::spdbtnModoGerenteCorteCajaClick() {
  if (!registros_.Gerente().MostrarModalClaveGerente(
          kAccionCorteCaja, QStringLiteral("Se abrió modal modo gerente en pantalla corte caja"), true, true))
    return;
  MostrarModoGerenteCorteCaja(false);
}

// Does nothing while a synchronisation runs, so the mode stays open. Otherwise it undoes what the
// Abrir callback did, tells the manager-mode service, and loads the figures again.
void tbItemCorteCaja::spdbtnCerrarModoGerenteCorteCajaClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se cerró modo gerente en pantalla corte caja"));
  cerrarGerente_.rect->hide();
  reimprimir_.rect->hide();
  modoGerente_.rect->show();
  strgrdCorteCaja->setEnabled(false);
  registros_.Gerente().CerrarModoGerente(true);
  // Cleared before loading so that, if the load fails, zeros remain instead of the earlier totals.
  LimpiarEtiquetas();
  CargarDatosCorteCaja();
}

// First step of the cut: checks the permission and that no sale is still open, then asks for the
// cash handed over. Nothing is stored here; a failed check shows its message and leaves the page
// usable.
void tbItemCorteCaja::spdbtnConfirmaCorteDeCajaClick() {
  if (!TienePermisoCorte()) return;
  try {
    if (!ValidarVentasAbiertasCorte(tienda_.almacen().DatosLumeqsysVR(), Caja(), Ahora())) {
      tienda_.avisos().Mostrar(
          QStringLiteral("No se puede generar el corte ya que existen ventas en estatus abiertas"));
      return;
    }
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al confirmar el corte de caja : "));
    return;
  }
  // The field is kept disabled while the modal is being put up and enabled only once the panel is
  // ready and the flag below is reset, so typing starts from an empty field.
  edtEfectivoEntregado->setEnabled(false);
  edtEfectivoEntregado->clear();
  MostrarModoGerenteCorteCaja(false);
  modales_.MostrarModal(recEfectivoEntregado);
  // The pages underneath stop responding while the modal is up. CerrarModalCorte is the
  // counterpart that enables them again, so each way out of the modal has to pass through it.
  modales_.HabilitarPaginas(false);
  // Cleared for each new attempt; left at true, both accept and cancel would return at once.
  ConfirmandoCorte = false;
  edtEfectivoEntregado->setEnabled(true);
  edtEfectivoEntregado->setFocus();
}

// Undoes the three steps that opened the modal: the button swap, the panel and the disabled pages.
void tbItemCorteCaja::CerrarModalCorte() {
  MostrarModoGerenteCorteCaja(true);
  modales_.OcultarModal(recEfectivoEntregado);
  modales_.HabilitarPaginas(true);
}

// Second step of the cut: collects the data on the interface thread, stores the cut on a worker,
// and returns here for the ticket and the message. ConfirmandoCorte is held from start to finish,
// so a second click or Enter cannot start another cut.
void tbItemCorteCaja::spdbtnAceptarCorteCajaClick() {
  if (ConfirmandoCorte || recEfectivoEntregado->isHidden()) return;
  ConfirmandoCorte = true;
  spdbtnConfirmaCorteDeCaja->setEnabled(false);
  // Each way out has to call this, or the modal could be neither accepted nor cancelled. It is
  // captured by value in both callbacks because they run after this method has returned.
  const auto liberar = [this] {
    ConfirmandoCorte = false;
    spdbtnConfirmaCorteDeCaja->setEnabled(true);
  };
  if (!TienePermisoCorte() || tienda_.VerificarSeEstaSincronizando()) {
    liberar();
    return;
  }
  // The moment of the cut is fixed before the work is queued, so time spent waiting for the worker
  // does not shift it.
  const QDateTime ahora = Ahora();
  CajaCorte caja;
  try {
    // Read before the worker starts, since Caja looks at a checkbox and the session. The worker
    // receives copies of this and of the typed text, and touches no widget.
    caja = Caja();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al confirmar el corte de caja : "));
    liberar();
    return;
  }
  // The cut reads and writes every sale of the day: on a worker with its
  // own connection, behind the busy overlay; the ticket prints here once
  // the cut is committed.
  AlmacenLocal* almacen = &tienda_.almacen();
  ocupacion_.trabajos().IniciarConEspera(
      this, Trabajos::Espera::Progreso, QStringLiteral("Guardando el corte de caja…"),
      [almacen, caja, entregado = edtEfectivoEntregado->text(), ahora] {
        // The connection is local to the task and closes when the task ends, whether AcceptarCorte
        // returns or throws.
        bd::Conexion conexion = almacen->AbrirConexionTrabajo();
        return AceptarCorte(conexion, caja, entregado, ahora);
      },
      [this, liberar](const ResultadoCorte& r) {
        // Released before the result is shown, so when the cut was refused the modal is ready for
        // another try with the amount still in it.
        liberar();
        MostrarCorte(r);
      },
      [this, liberar](const std::exception_ptr& error) {
        liberar();
        // The same text goes to the log and to the user. The modal remains open, as nothing here
        // closes it on an error.
        const QString texto = TextoFallo(error, QStringLiteral(" Error al confirmar el corte de caja : "));
        EscribirLogExcepciones(texto);
        tienda_.avisos().Mostrar(texto);
      });
}

// Finishes the cut on the interface thread. Only the Realizado state resets the session's shift,
// prints and closes the modal; any other state shows just the message.
void tbItemCorteCaja::MostrarCorte(const ResultadoCorte& r) {
  if (r.Resultado == ResultadoCorte::Estado::Realizado) {
    // The cut closed the shift with its own transaction.
    tienda_.sesion().TurnoActual = TTurno{};
    // Printed only once the cut is stored.
    Imprimir(r.Ticket);
    tienda_.avisos().Mostrar(r.Mensaje);
    CerrarModalCorte();
  } else {
    // Nothing stored: the modal stays open with what was typed.
    tienda_.avisos().Mostrar(r.Mensaje);
  }
}

void tbItemCorteCaja::spdbtnCancelarEfectivoEntregadoClick() {
  // The cut being stored answers in its box.
  if (ConfirmandoCorte) return;
  CerrarModalCorte();
}

// Opens the list of past cuts, always empty at first, so that rows from an earlier query are not
// taken for the dates now on screen.
void tbItemCorteCaja::spdbtnMuestraModalReimpresionClick() {
  EscribirLogOperaciones(QStringLiteral("Se abrió modal reimpresión de ticket corte en pantalla corte caja"));
  historial_->Vaciar();
  MostrarModoGerenteCorteCaja(false);
  modales_.MostrarModal(trectCorteCajaFondo);
  // The backdrop must take the mouse itself, so that clicks beside the panel do not reach the
  // page; here the pages are not disabled as they are for the cut. It is shown before the panel,
  // and closing turns this setting back.
  trectCorteCajaFondo->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  modales_.MostrarModal(trectSeleccionReimpresionCorteCaja);
  deFinicial->setFocus();
}

void tbItemCorteCaja::spdbtnConsultarRegistrosCortesCajaClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(
      QStringLiteral("Se consultaron tickets de cortes para reimprimir en pantalla corte caja"));
  // Equal dates are allowed: from 5 March to 5 March lists that one day, while from 6 March to 5
  // March is refused.
  if (deFinicial->date() > deFFinal->date()) {
    tienda_.avisos().Mostrar(QStringLiteral("La fecha final no puede ser menor a la fecha inicial"));
    return;
  }
  // Emptied before the query, so after a failure the list has no rows and the step that moves the
  // focus is skipped.
  historial_->Vaciar();
  try {
    historial_->Llenar(ConsultarCortesCaja(tienda_.almacen().DatosLumeqsysVR(), Caja().IdCaja,
                                           deFinicial->date(), deFFinal->date()),
                       tienda_.sesion().FormatoMoneda);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al consultar cortes de caja : "));
  }
  // The keys on the first cut found, chosen: Enter reprints it.
  if (historial_->rowCount() > 0) {
    // Making the row current also selects it, through the currentRowChanged handler set up in
    // ConstruirModalReimpresion, and the accept handler reads that selection.
    strgrdHistorialCortesCaja->setCurrentIndex(historial_->index(0, 0));
    strgrdHistorialCortesCaja->setFocus(Qt::OtherFocusReason);
  }
}

// Rebuilds the ticket of the selected cut from the stored data and prints it; no new cut is made.
// The modal stays open, so another cut can be reprinted straight away.
void tbItemCorteCaja::spdbtnAceptarReimpresionCorteClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  const QModelIndexList filas = strgrdHistorialCortesCaja->selectionModel()->selectedRows();
  if (filas.isEmpty()) {
    tienda_.avisos().Mostrar(QStringLiteral("Indique un registro de corte de caja"));
    return;
  }
  EscribirLogOperaciones(QStringLiteral("Se seleccionó y reimprimió un ticket de corte caja existente"));
  // Disabled while the ticket is composed and printed. The matching line after the catch runs on
  // success and on a caught error alike, so the button does not stay locked.
  spdbtnAceptarReimpresionCorte->setEnabled(false);
  try {
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    const CajaCorte caja = Caja();
    // The row number in the view is used directly as the position in the model to get the cut's
    // Id. This holds because the view shows the model without a sorting proxy between them.
    const DatosTicketCorte datos =
        LeerCorteParaReimpresion(conexion, caja, historial_->Corte(filas.first().row()).Id);
    Imprimir(ComponerTicketCorte(conexion, caja, datos, Ahora().date()));
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al generar ticket corte caja : "));
  }
  spdbtnAceptarReimpresionCorte->setEnabled(true);
}

// Reverses spdbtnMuestraModalReimpresionClick: buttons back, backdrop letting the mouse through
// again, and both floating widgets hidden. Escape in the list also arrives here.
void tbItemCorteCaja::spdbtnCancelarReimpresionCorteClick() {
  EscribirLogOperaciones(QStringLiteral("Se cerró modal reimpresión de ticket corte en pantalla corte caja"));
  MostrarModoGerenteCorteCaja(true);
  trectCorteCajaFondo->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  modales_.OcultarModal(trectCorteCajaFondo);
  modales_.OcultarModal(trectSeleccionReimpresionCorteCaja);
}

void tbItemCorteCaja::spdbtnConsultaCortesPendientesPorFechaClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  const QDateTime ahora = Ahora();
  // Compares the present moment with the start of the chosen day, so today passes and only later
  // days are refused. At 10:00 on 5 March, choosing 5 March compares 10:00 with 00:00 and goes on;
  // choosing 6 March stops with the message.
  if (ahora < deFechaCortesPendientes->date().startOfDay()) {
    tienda_.avisos().Mostrar(QStringLiteral("Indique una fecha menor a la actual"));
    return;
  }
  EscribirLogOperaciones(QStringLiteral("Se consultaron cortes pendientes en corte caja"));
  try {
    MostrarPantalla(ConsultarCortesPendientes(tienda_.almacen().DatosLumeqsysVR(), Caja(), ahora));
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al consultar cortes pendientes : "));
  }
}

}  // namespace zarvo::ui
