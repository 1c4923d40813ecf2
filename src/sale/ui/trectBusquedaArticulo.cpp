/*
 * Lets a cashier find a product in a floating panel and hands it to the caller through a callback.
 * AbrirBusqueda starts with empty search boxes, MostrarProductosMismoCodigo with a list already
 * found; both end in Abrir, which keeps the callbacks and shows the panel. The products sit in
 * productosBusqueda_, MostrarProductos copies them to the table row by row, and adding turns the
 * selected row back into a product. Adding and cancelling both empty the callbacks before Cerrar
 * runs, so one opening reports at most one outcome.
 */
#include "sale/ui/trectBusquedaArticulo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Logs.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/TeclaSostenida.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {

trectBusquedaArticulo::trectBusquedaArticulo(Servicios<SesionTienda, Modales> ventana, Buscar buscar)
    : QFrame(ventana.De<Modales>().CapaFlotante()),
      tienda_(ventana),
      modales_(ventana),
      buscar_(std::move(buscar)) {
  setObjectName(QStringLiteral("trectBusquedaArticulo"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("#trectBusquedaArticulo { background: white; }"));

  auto* titulo = new QLabel(QStringLiteral("Búsqueda de producto"), this);
  recMensajeProductosMismoCodigo = new QFrame(this);
  recMensajeProductosMismoCodigo->setObjectName(QStringLiteral("recMensajeProductosMismoCodigo"));
  lblMensajeProductoMismoCodigo = new QLabel(recMensajeProductosMismoCodigo);
  lblMensajeProductoMismoCodigo->setObjectName(QStringLiteral("lblMensajeProductoMismoCodigo"));
  lblMensajeProductoMismoCodigo->setWordWrap(true);
  (new QVBoxLayout(recMensajeProductosMismoCodigo))->addWidget(lblMensajeProductoMismoCodigo);
  recMensajeProductosMismoCodigo->hide();

  Layout319 = new QWidget(this);
  Layout319->setObjectName(QStringLiteral("Layout319"));
  edtNoProductoBusqueda = new QLineEdit(Layout319);
  edtNoProductoBusqueda->setObjectName(QStringLiteral("edtNoProductoBusqueda"));
  edtNoProductoBusqueda->setPlaceholderText(QStringLiteral("No. Producto"));
  EstiloFondoControl(edtNoProductoBusqueda);
  edtDescripProductoBusqueda = new QLineEdit(Layout319);
  edtDescripProductoBusqueda->setObjectName(QStringLiteral("edtDescripProductoBusqueda"));
  edtDescripProductoBusqueda->setPlaceholderText(QStringLiteral("Descripción Producto"));
  EstiloFondoControl(edtDescripProductoBusqueda);
  spdbtnConsultaProductoLike = new QPushButton(QStringLiteral("C&onsultar"), Layout319);
  spdbtnConsultaProductoLike->setObjectName(QStringLiteral("spdbtnConsultaProductoLike"));
  auto* edits = new QHBoxLayout(Layout319);
  edits->setContentsMargins(0, 0, 0, 0);
  edits->addWidget(edtNoProductoBusqueda);
  edits->addWidget(edtDescripProductoBusqueda, 1);
  edits->addWidget(spdbtnConsultaProductoLike);

  // Column 0 shows number and description; column 1 keeps the back-office id.
  strgrdBusquedaArticulo = new QTableWidget(0, 2, this);
  strgrdBusquedaArticulo->setObjectName(QStringLiteral("strgrdBusquedaArticulo"));
  strgrdBusquedaArticulo->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("IdProducto")});
  strgrdBusquedaArticulo->setColumnHidden(1, true);
  strgrdBusquedaArticulo->horizontalHeader()->setStretchLastSection(true);
  strgrdBusquedaArticulo->verticalHeader()->hide();
  strgrdBusquedaArticulo->setSelectionBehavior(QAbstractItemView::SelectRows);
  strgrdBusquedaArticulo->setSelectionMode(QAbstractItemView::SingleSelection);
  strgrdBusquedaArticulo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // No focus while the table is empty; MostrarProductos sets the policy again for each list, so
  // Tab skips a table without rows.
  strgrdBusquedaArticulo->setFocusPolicy(Qt::NoFocus);
  lblMensajeRegistros = new QLabel(QStringLiteral("Sin datos para mostrar"), this);
  lblMensajeRegistros->setObjectName(QStringLiteral("lblMensajeRegistros"));
  lblMensajeRegistros->hide();

  spdbtnAgregarProductoEncontrado = new QPushButton(QStringLiteral("&Agregar"), this);
  spdbtnAgregarProductoEncontrado->setObjectName(QStringLiteral("spdbtnAgregarProductoEncontrado"));
  spdbtnCancelarBusquedaProducto = new QPushButton(QStringLiteral("&Cancelar"), this);
  spdbtnCancelarBusquedaProducto->setObjectName(QStringLiteral("spdbtnCancelarBusquedaProducto"));
  // The last stop of the tab chain sends the focus back to the number, so
  // that Tab never reaches the blocked page behind; it has no size, since a
  // hidden control takes no focus.
  edtFocusModalProductos = new QLineEdit(this);
  edtFocusModalProductos->setObjectName(QStringLiteral("edtFocusModalProductos"));
  edtFocusModalProductos->setFixedSize(0, 0);
  edtFocusModalProductos->installEventFilter(this);

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(spdbtnAgregarProductoEncontrado);
  botones->addWidget(spdbtnCancelarBusquedaProducto);
  auto* cuerpo = new QVBoxLayout(this);
  cuerpo->addWidget(titulo);
  cuerpo->addWidget(recMensajeProductosMismoCodigo);
  cuerpo->addWidget(Layout319);
  cuerpo->addWidget(strgrdBusquedaArticulo, 1);
  cuerpo->addWidget(lblMensajeRegistros);
  cuerpo->addLayout(botones);
  cuerpo->addWidget(edtFocusModalProductos);
  setMinimumSize(640, 420);
  setTabOrder(edtNoProductoBusqueda, edtDescripProductoBusqueda);
  setTabOrder(edtDescripProductoBusqueda, spdbtnConsultaProductoLike);
  setTabOrder(spdbtnConsultaProductoLike, strgrdBusquedaArticulo);
  setTabOrder(strgrdBusquedaArticulo, spdbtnAgregarProductoEncontrado);
  setTabOrder(spdbtnAgregarProductoEncontrado, spdbtnCancelarBusquedaProducto);
  setTabOrder(spdbtnCancelarBusquedaProducto, edtFocusModalProductos);

  connect(spdbtnConsultaProductoLike, &QPushButton::clicked, this,
          &trectBusquedaArticulo::spdbtnConsultaProductoLikeClick);
  connect(spdbtnAgregarProductoEncontrado, &QPushButton::clicked, this,
          &trectBusquedaArticulo::spdbtnAgregarProductoEncontradoClick);
  connect(spdbtnCancelarBusquedaProducto, &QPushButton::clicked, this,
          &trectBusquedaArticulo::spdbtnCancelarBusquedaProductoClick);
  // Enter searches only with something typed in that edit.
  for (QLineEdit* edicion : {edtNoProductoBusqueda, edtDescripProductoBusqueda})
    connect(edicion, &QLineEdit::returnPressed, this, [this, edicion] {
      // Each edit checks only its own text: Enter in an empty number box does nothing even when a
      // description is typed, whereas the button searches with whatever the two hold.
      if (!edicion->text().isEmpty()) spdbtnConsultaProductoLikeClick();
    });
  connect(strgrdBusquedaArticulo, &QTableWidget::cellDoubleClicked, this,
          [this] { spdbtnAgregarProductoEncontradoClick(); });
  // Enter on the highlighted row takes it, as a double click does: a
  // cashier picks from the list with the arrows and Enter alone.
  strgrdBusquedaArticulo->installEventFilter(this);
  EscapeCancela(this, spdbtnCancelarBusquedaProducto);

  // Qt shows a parent's children along with it unless they were hidden by a call, so without this
  // the panel could appear with the floating layer.
  hide();
  ventana.De<Modales>().RegistrarModalFlotante(this);
}

// Common end of both openings, called once the list and the mode are set. abierta_ turns true
// last, so a hide event that arrives while MostrarModal runs is not taken for a cancel.
void trectBusquedaArticulo::Abrir(AlElegir alElegir, AlCancelar alCancelar, Pantalla pantalla) {
  pantalla_ = pantalla;
  alElegir_ = std::move(alElegir);
  alCancelar_ = std::move(alCancelar);
  edtNoProductoBusqueda->clear();
  edtDescripProductoBusqueda->clear();
  lblMensajeRegistros->hide();
  modales_.MostrarModal(this);
  abierta_ = true;
}

void trectBusquedaArticulo::AbrirBusqueda(AlElegir alElegir, AlCancelar alCancelar, Pantalla pantalla) {
  productosBusqueda_.clear();
  MostrarProductos();
  lblMensajeRegistros->hide();
  recMensajeProductosMismoCodigo->hide();
  // The visibility of Layout319 doubles as the mode: shown for a search, hidden for a pick list.
  // eventFilter reads it to decide where the focus returns, and Cerrar shows it again.
  Layout319->show();
  Abrir(std::move(alElegir), std::move(alCancelar), pantalla);
  edtNoProductoBusqueda->setFocus();
}

void trectBusquedaArticulo::MostrarProductosMismoCodigo(const QString& texto, const AProducto& productos,
                                                        AlElegir alElegir, AlCancelar alCancelar,
                                                        Pantalla pantalla) {
  // Returning here drops both callbacks uncalled, so a caller cannot count on an answer from every
  // call.
  if (tienda_.VerificarSeEstaSincronizando()) return;
  lblMensajeProductoMismoCodigo->setText(QStringLiteral("¡Atención! El número/código de barras \"") + texto +
                                         QStringLiteral("\" pertenece a los siguientes productos"));
  productosBusqueda_ = productos;
  MostrarProductos();
  recMensajeProductosMismoCodigo->show();
  Layout319->hide();
  Abrir(std::move(alElegir), std::move(alCancelar), pantalla);
  if (!productosBusqueda_.isEmpty()) strgrdBusquedaArticulo->setFocus();
}

// Rebuilds the table in list order, so that row n is the product at index n.
// spdbtnAgregarProductoEncontradoClick relies on this: sorting the table alone would hand over the
// wrong product. Number 750 with description Leche shows as 750/Leche.
void trectBusquedaArticulo::MostrarProductos() {
  strgrdBusquedaArticulo->clearSelection();
  strgrdBusquedaArticulo->setRowCount(0);
  for (const TProducto& producto : productosBusqueda_) {
    const int fila = strgrdBusquedaArticulo->rowCount();
    strgrdBusquedaArticulo->insertRow(fila);
    strgrdBusquedaArticulo->setItem(
        fila, 0, new QTableWidgetItem(producto.NumeroProducto + QStringLiteral("/") + producto.Descripcion));
    strgrdBusquedaArticulo->setItem(fila, 1, new QTableWidgetItem(QString::number(producto.IdProducto)));
  }
  const bool hay = !productosBusqueda_.isEmpty();
  strgrdBusquedaArticulo->setFocusPolicy(hay ? Qt::StrongFocus : Qt::NoFocus);
  // The first row starts out selected and current, so Enter or the add button works without an
  // arrow key or a click first.
  if (hay) strgrdBusquedaArticulo->selectRow(0);
}

void trectBusquedaArticulo::spdbtnConsultaProductoLikeClick() {
  if (!abierta_ || tienda_.VerificarSeEstaSincronizando()) return;
  try {
    EscribirLogOperaciones(QStringLiteral("Se consultaron productos en pantalla de ventas"));
    // Hidden before the search so that an earlier notice does not stay if buscar_ throws. In that
    // case productosBusqueda_ and the table both keep the previous list and still match.
    lblMensajeRegistros->hide();
    productosBusqueda_ = buscar_(edtNoProductoBusqueda->text(), edtDescripProductoBusqueda->text());
    MostrarProductos();
    lblMensajeRegistros->setVisible(productosBusqueda_.isEmpty());
    // After a hit the focus moves to the table, so the next Enter takes the row; with no result it
    // stays where it was for another try.
    if (!productosBusqueda_.isEmpty()) strgrdBusquedaArticulo->setFocus();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al obtener el artículo : "));
  }
}

void trectBusquedaArticulo::spdbtnAgregarProductoEncontradoClick() {
  if (!abierta_ || tienda_.VerificarSeEstaSincronizando()) return;
  try {
    EscribirLogOperaciones(
        QStringLiteral("Se agrego un producto desde modal de busqueda en pantalla ventas"));
    const QList<QTableWidgetItem*> elegidos = strgrdBusquedaArticulo->selectedItems();
    // Without a selection fila is -1 and the notice asks for one; with three products the valid
    // rows are 0 to 2. The panel then stays open and keeps its callbacks.
    const int fila = elegidos.isEmpty() ? -1 : elegidos.first()->row();
    if (fila < 0 || fila >= productosBusqueda_.size()) {
      tienda_.avisos().Mostrar(QStringLiteral("Favor de seleccionar un producto"));
      return;
    }
    // A copy, not a reference, because Cerrar empties productosBusqueda_ before the reaction
    // receives the product.
    const TProducto producto = productosBusqueda_.at(fila);
    // Taken before closing, so that a reaction that opens the modal again keeps its own.
    AlElegir reaccion = std::exchange(alElegir_, {});
    alCancelar_ = {};
    Cerrar();
    // Runs with the panel already closed. An exception from the caller's reaction is also caught
    // below and reported as a selection error.
    if (reaccion) reaccion(producto);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al seleccionar el producto : "));
  }
}

// Serves both the cancel button and hideEvent. It does not check for a synchronisation, so the
// panel can be closed while searching and adding are refused. With the panel already closed both
// callbacks are empty, and a call only logs and resets.
void trectBusquedaArticulo::spdbtnCancelarBusquedaProductoClick() {
  EscribirLogOperaciones(pantalla_ == Pantalla::VentaAgil
                             ? QStringLiteral("Se cerró modal búsqueda producto en pantalla venta ágil")
                             : QStringLiteral("Se cerró modal búsqueda producto en pantalla ventas"));
  AlCancelar reaccion = std::exchange(alCancelar_, {});
  alElegir_ = {};
  Cerrar();
  if (reaccion) reaccion();
}

void trectBusquedaArticulo::Cerrar() {
  // Must turn false before OcultarModal: the hide event that follows would otherwise enter the
  // cancel handler again through hideEvent.
  abierta_ = false;
  productosBusqueda_.clear();
  MostrarProductos();
  edtDescripProductoBusqueda->clear();
  recMensajeProductosMismoCodigo->hide();
  Layout319->show();
  lblMensajeRegistros->hide();
  modales_.OcultarModal(this);
}

// isHidden() is true only when this frame itself was hidden. When the window is minimised or just
// a parent is hidden it stays false, and the search remains open.
void trectBusquedaArticulo::hideEvent(QHideEvent* evento) {
  QFrame::hideEvent(evento);
  // Hidden by the shell (navigation, log-out) while open: a cancel, so the
  // pages are never left blocked.
  if (abierta_ && isHidden()) spdbtnCancelarBusquedaProductoClick();
}

bool trectBusquedaArticulo::eventFilter(QObject* objeto, QEvent* evento) {
  // In pick-list mode the number edit is hidden with Layout319, so the focus goes round to the
  // table instead.
  if (objeto == edtFocusModalProductos && evento->type() == QEvent::FocusIn) {
    (Layout319->isHidden() ? static_cast<QWidget*>(strgrdBusquedaArticulo) : edtNoProductoBusqueda)
        ->setFocus();
    return true;
  }
  if (objeto == strgrdBusquedaArticulo && evento->type() == QEvent::KeyPress) {
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    // Only a fresh press picks: the repeats of an Enter held in the entry
    // that opened the list must not choose for the cashier.
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
        strgrdBusquedaArticulo->currentRow() >= 0) {
      if (EsRepeticion(*tecla)) return true;
      spdbtnAgregarProductoEncontradoClick();
      return true;
    }
  }
  // Other keys, the arrows among them, go on to the table, as does Enter with no current row.
  return QFrame::eventFilter(objeto, evento);
}

}  // namespace zarvo::ui
