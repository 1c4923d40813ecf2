/*
 * Shows a floating panel where the user splits a product's quantity over its stock layers, ticks
 * serial numbers, or enters quantities per characteristic. The constructor builds both grids once;
 * Mostrar chooses one from the selection's origin, refills it, sizes the frame and blocks the
 * pages behind. Accepting reads that grid back as one number per row, in the order the rows were
 * filled, and passes the list to the caller's callback. Cancelling closes the panel first and then
 * calls the other callback. The abierto_ flag, set by Mostrar and cleared by Cerrar, lets
 * hideEvent tell an outside hide from the panel's own closing.
 */
#include "sale/ui/RecCapasCaracteristicas.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/ui/CadenaFoco.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {
namespace {

// Layer columns.
enum {
  // The values are grid positions, so their order must match both the header list in the
  // constructor and the celdas array in LlenarCapas. A new column has to be inserted at the same
  // place in all three.
  kCheck = 0,
  kSerie,
  kLote,
  kFabricacion,
  kCaducidad,
  kPedimento,
  kFechaPedimento,
  kNumeroAduana,
  kAduana,
  kClaveSAT,
  kExistenciaCapa,
  kCantidadCapa,
  kIdCapa,
  kIdProductoCapa,
  kNumeroProductoCapa
};
// Characteristic columns.
enum {
  // Same rule as for the layers: this order, the header list in the constructor and the celdas
  // array in LlenarCaracteristicas go together.
  kCar1 = 0,
  kCar2,
  kCar3,
  kCodigo,
  kExistenciaCar,
  kCantidadCar,
  kIdCar,
  kIdProductoCar,
  kNumeroProductoCar
};

// The tick is kept as the text of the kCheck cell. AlternarSerie swaps these two values and
// Cantidades compares against the first, so all of them must use the same constants.
const QString kVerdadero = QStringLiteral("True");
const QString kFalso = QStringLiteral("False");

// Plain decimal notation, at most 7 decimals, no trailing zeros.
QString Decimal(double valor) {
  // Rounding to 7 places also hides binary noise from the unit factor: 0.1 * 3 gives "0.3000000"
  // and ends as "0.3". The fixed format always has a decimal point for finite values, and it stops
  // the loop below from eating the zeros of a whole number: "10.0000000" becomes "10." and then
  // "10".
  QString texto = QString::number(valor, 'f', 7);
  while (texto.endsWith(QLatin1Char('0'))) texto.chop(1);
  if (texto.endsWith(QLatin1Char('.'))) texto.chop(1);
  // A tiny negative such as -0.00000001 rounds to "-0.0000000" and is trimmed to "-0", which is
  // shown as a plain zero.
  return texto == QLatin1String("-0") ? QStringLiteral("0") : texto;
}

QTableWidgetItem* Celda(const QString& texto, bool editable = false) {
  auto* item = new QTableWidgetItem(texto);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // The grid's edit triggers act only on items with this flag, so a cell made without it can be
  // selected but not typed into.
  if (editable) flags |= Qt::ItemIsEditable;
  item->setFlags(flags);
  return item;
}

// The number of headers fixes the number of columns. The fill loops run up to columnCount(), so
// their arrays need at least as many entries as there are headers here.
QTableWidget* Rejilla(const char* nombre, const QStringList& encabezados, QWidget* padre) {
  auto* rejilla = new QTableWidget(0, encabezados.size(), padre);
  rejilla->setObjectName(QLatin1String(nombre));
  rejilla->setHorizontalHeaderLabels(encabezados);
  rejilla->verticalHeader()->hide();
  rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
  rejilla->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  return rejilla;
}

// The key and description of a characteristic as one cell.
QString CeldaCaracteristica(const QString& clave, const QString& descripcion) {
  // The slash appears only between two non-empty parts: "R" and "Rojo" give "R/Rojo", while either
  // one alone is shown as it is.
  if (clave.isEmpty()) return descripcion;
  return descripcion.isEmpty() ? clave : clave + QLatin1Char('/') + descripcion;
}

}  // namespace

RecCapasCaracteristicas::RecCapasCaracteristicas(Servicios<SesionTienda, Modales> ventana)
    : QFrame(ventana.De<Modales>().CapaFlotante()), tienda_(ventana), modales_(ventana) {
  setObjectName(QStringLiteral("recCapasCaracteristicas"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("#recCapasCaracteristicas { background: white; }"));

  lblTituloCapasCaracteristicas = new QLabel(QStringLiteral("Seleccione"), this);
  lblTituloCapasCaracteristicas->setObjectName(QStringLiteral("lblTituloCapasCaracteristicas"));
  strgrdCapas = Rejilla(
      "strgrdCapas",
      {QStringLiteral("#"), QStringLiteral("Serie"), QStringLiteral("Lote"),
       QStringLiteral("Fecha Fabricación"), QStringLiteral("Fecha Caducidad"), QStringLiteral("Pedimento"),
       QStringLiteral("Fecha Pedimento"), QStringLiteral("Número Aduana"), QStringLiteral("Aduana"),
       QStringLiteral("Clave SAT"), QStringLiteral("Existencia"), QStringLiteral("Cantidad"),
       QStringLiteral("IdProductoCapa"), QStringLiteral("IdProducto"), QStringLiteral("NumeroProductoC")},
      this);
  // The ids and the product number stay in the grid as hidden cells; hiding them once is enough
  // because LlenarCapas never changes the visibility of these columns.
  for (int c : {kIdCapa, kIdProductoCapa, kNumeroProductoCapa}) strgrdCapas->setColumnHidden(c, true);
  strgrdCaracteristicas =
      Rejilla("strgrdCaracteristicas",
              {QStringLiteral("Característica 1"), QStringLiteral("Característica 2"),
               QStringLiteral("Característica 3"), QStringLiteral("Código"), QStringLiteral("Exitencia"),
               QStringLiteral("Cantidad"), QStringLiteral("IdProductoCar"), QStringLiteral("IdProducto"),
               QStringLiteral("NumeroProducto")},
              this);
  for (int c : {kIdCar, kIdProductoCar, kNumeroProductoCar}) strgrdCaracteristicas->setColumnHidden(c, true);
  strgrdCaracteristicas->hide();

  recUnidadesMedidaCyC = new QWidget(this);
  recUnidadesMedidaCyC->setObjectName(QStringLiteral("recUnidadesMedidaCyC"));
  lblDescripcionUnidadCyC = new QLabel(recUnidadesMedidaCyC);
  lblDescripcionUnidadCyC->setObjectName(QStringLiteral("lblDescripcionUnidadCyC"));
  lblNotaUnidadMedidaCyC = new QLabel(recUnidadesMedidaCyC);
  lblNotaUnidadMedidaCyC->setObjectName(QStringLiteral("lblNotaUnidadMedidaCyC"));
  lblNotaUnidadMedidaCyC->setWordWrap(true);
  auto* unidad = new QVBoxLayout(recUnidadesMedidaCyC);
  auto* descripcion = new QHBoxLayout;
  descripcion->addWidget(new QLabel(QStringLiteral("Descripción Unidad: "), recUnidadesMedidaCyC));
  descripcion->addWidget(lblDescripcionUnidadCyC, 1);
  unidad->addLayout(descripcion);
  auto* nota = new QHBoxLayout;
  nota->addWidget(new QLabel(QStringLiteral("Nota:"), recUnidadesMedidaCyC));
  nota->addWidget(lblNotaUnidadMedidaCyC, 1);
  unidad->addLayout(nota);
  recUnidadesMedidaCyC->hide();

  spdbtnAceptarSeleccion = new QPushButton(QStringLiteral("Aceptar"), this);
  spdbtnAceptarSeleccion->setObjectName(QStringLiteral("spdbtnAceptarSeleccion"));
  spdbtnCancelarSeleccion = new QPushButton(QStringLiteral("Cancelar"), this);
  spdbtnCancelarSeleccion->setObjectName(QStringLiteral("spdbtnCancelarSeleccion"));
  // The last stop of the tab chain sends the focus back to "Aceptar", so Tab
  // never reaches the blocked page behind; it has no size (a hidden control
  // takes no focus).
  edtfocusModalCapasCaracteristicas = new QLineEdit(this);
  edtfocusModalCapasCaracteristicas->setObjectName(QStringLiteral("edtfocusModalCapasCaracteristicas"));
  edtfocusModalCapasCaracteristicas->setFixedSize(0, 0);
  edtfocusModalCapasCaracteristicas->installEventFilter(this);

  auto* botones = new QHBoxLayout;
  botones->addWidget(spdbtnAceptarSeleccion);
  botones->addWidget(spdbtnCancelarSeleccion);
  auto* cuerpo = new QVBoxLayout(this);
  cuerpo->addWidget(lblTituloCapasCaracteristicas);
  cuerpo->addWidget(recUnidadesMedidaCyC);
  cuerpo->addWidget(strgrdCapas, 1);
  cuerpo->addWidget(strgrdCaracteristicas, 1);
  cuerpo->addLayout(botones);
  cuerpo->addWidget(edtfocusModalCapasCaracteristicas);
  setTabOrder(strgrdCapas, strgrdCaracteristicas);
  setTabOrder(strgrdCaracteristicas, spdbtnAceptarSeleccion);
  setTabOrder(spdbtnAceptarSeleccion, spdbtnCancelarSeleccion);
  setTabOrder(spdbtnCancelarSeleccion, edtfocusModalCapasCaracteristicas);

  // Tab leaves the grid for the buttons, as in every other panel; Enter in
  // the grid still commits a quantity, on a button it presses it.
  (new CadenaFoco(this))
      ->Control(strgrdCapas)
      .Control(strgrdCaracteristicas)
      .Boton(spdbtnAceptarSeleccion)
      .Boton(spdbtnCancelarSeleccion, nullptr, CadenaFoco::Color::Rosa);

  // The tick follows a click or Space on it, never a mere move of the selection.
  connect(strgrdCapas, &QTableWidget::cellClicked, this, [this](int fila, int columna) {
    if (columna == kCheck) AlternarSerie(fila);
  });
  // The grid's key presses pass through eventFilter first, which is how Space reaches the tick.
  strgrdCapas->installEventFilter(this);
  connect(spdbtnAceptarSeleccion, &QPushButton::clicked, this,
          &RecCapasCaracteristicas::spdbtnAceptarSeleccionClick);
  connect(spdbtnCancelarSeleccion, &QPushButton::clicked, this,
          &RecCapasCaracteristicas::spdbtnCancelarSeleccionClick);

  hide();
  ventana.De<Modales>().RegistrarModalFlotante(this);
}

// Opens the panel for one selection. Both callbacks are replaced on each call, and either may be
// empty, since they are tested before being called.
void RecCapasCaracteristicas::Mostrar(const SeleccionExistencias& seleccion, AlAceptar alAceptar,
                                      std::function<void()> alCancelar) {
  seleccion_ = seleccion;
  alAceptar_ = std::move(alAceptar);
  alCancelar_ = std::move(alCancelar);
  const bool capas = seleccion.Origen == OrigenExistencia::Capa;
  lblTituloCapasCaracteristicas->setText(capas ? QStringLiteral("Detalle Producto")
                                               : QStringLiteral("Características Producto"));
  strgrdCapas->setVisible(capas);
  strgrdCaracteristicas->setVisible(!capas);
  // Only the grid for this origin is refilled; the other keeps its old rows but is hidden, and
  // Cantidades chooses by the same origin, so they are not read.
  if (capas)
    LlenarCapas();
  else
    LlenarCaracteristicas();
  const bool unidad = !seleccion.DescripcionUnidad.isEmpty();
  recUnidadesMedidaCyC->setVisible(unidad);
  if (unidad) {
    lblDescripcionUnidadCyC->setText(seleccion.DescripcionUnidad);
    lblNotaUnidadMedidaCyC->setText(QStringLiteral("Las cantidades capturadas se asumirán en ") +
                                    seleccion.DescripcionUnidad + QStringLiteral(".") +
                                    QStringLiteral(" Las existencias se muestran en ") +
                                    seleccion.DescripcionUnidad + QStringLiteral("."));
  }
  // Must come after the fill, because the width depends on which layer columns LlenarCapas has
  // just hidden.
  Redimensionar();
  // Paired with HabilitarPaginas(true) in Cerrar; a way of closing that skipped Cerrar would leave
  // the pages disabled.
  modales_.HabilitarPaginas(false);
  modales_.MostrarModal(this);
  abierto_ = true;
  QTableWidget* rejilla = capas ? strgrdCapas : strgrdCaracteristicas;
  rejilla->setFocus();
  // The current cell starts where the user has to act: the tick for serial numbers, otherwise the
  // first row's quantity, so typing can begin at once.
  rejilla->setCurrentCell(0, capas ? int(seleccion.Series ? kCheck : kCantidadCapa) : int(kCantidadCar));
}

void RecCapasCaracteristicas::LlenarCapas() {
  strgrdCapas->clearSelection();
  strgrdCapas->setRowCount(0);
  const bool series = seleccion_.Series;
  bool lote = false, pedimento = false;
  // One layer with a lot or a customs document is enough to show that whole group of columns;
  // layers without it then have blank cells there.
  for (const CapaProducto& c : seleccion_.Capas) {
    lote = lote || !c.NumeroLote.isEmpty();
    pedimento = pedimento || !c.NumeroPedimento.isEmpty();
  }
  strgrdCapas->setColumnHidden(kCheck, !series);
  // The serial column is also shown for a product not picked by serial when at least one of its
  // layers carries a serial number.
  strgrdCapas->setColumnHidden(
      kSerie, !series && std::none_of(seleccion_.Capas.cbegin(), seleccion_.Capas.cend(),
                                      [](const CapaProducto& c) { return !c.NumeroSerie.isEmpty(); }));
  for (int c : {kLote, kFabricacion, kCaducidad}) strgrdCapas->setColumnHidden(c, !lote);
  for (int c : {kPedimento, kFechaPedimento, kNumeroAduana, kAduana, kClaveSAT})
    strgrdCapas->setColumnHidden(c, !pedimento);
  // When picking by serial each row counts as one unit, so stock and quantity are hidden and the
  // tick takes their place.
  strgrdCapas->setColumnHidden(kExistenciaCapa, series);
  strgrdCapas->setColumnHidden(kCantidadCapa, series);
  for (const CapaProducto& c : seleccion_.Capas) {
    const int fila = strgrdCapas->rowCount();
    strgrdCapas->insertRow(fila);
    // Stock is converted to the unit of the sale, and a missing value counts as zero. With a
    // factor of 12, a layer holding 2 shows 24. Serial rows are not converted.
    const double existencia = c.Existencia.value_or(0) * (series ? 1 : seleccion_.Factor);
    // Entries are in the order of the layer column enum, because the loop below uses the column
    // number as index. The customs office number is left blank without a customs document, so a
    // meaningless 0 is not shown.
    const QString celdas[] = {kFalso,
                              c.NumeroSerie,
                              c.NumeroLote,
                              c.FechaHoraFabricacion,
                              c.FechaHoraCaducidad,
                              c.NumeroPedimento,
                              c.FechaHoraPedimento,
                              c.NumeroPedimento.isEmpty() ? QString() : QString::number(c.NumeroAduana),
                              c.Aduana,
                              c.ClaveSAT,
                              Decimal(existencia),
                              series ? QStringLiteral("1") : QStringLiteral("0"),
                              QString::number(c.IdProductoCapa),
                              QString::number(c.IdProducto),
                              c.NumeroProducto};
    for (int col = 0; col < strgrdCapas->columnCount(); ++col)
      strgrdCapas->setItem(fila, col, Celda(celdas[col], col == kCantidadCapa));
  }
}

void RecCapasCaracteristicas::LlenarCaracteristicas() {
  strgrdCaracteristicas->clearSelection();
  strgrdCaracteristicas->setRowCount(0);
  for (const CaracteristicaProducto& c : seleccion_.Caracteristicas) {
    const int fila = strgrdCaracteristicas->rowCount();
    strgrdCaracteristicas->insertRow(fila);
    // Entries follow the characteristic column enum. Stock is converted by the factor as for
    // layers, and quantities start at "0", so a row the user leaves alone contributes nothing.
    const QString celdas[] = {CeldaCaracteristica(c.Clave[0], c.Descripcion[0]),
                              CeldaCaracteristica(c.Clave[1], c.Descripcion[1]),
                              CeldaCaracteristica(c.Clave[2], c.Descripcion[2]),
                              c.NumeroProductoCaracteristica,
                              Decimal(c.Existencia.value_or(0) * seleccion_.Factor),
                              QStringLiteral("0"),
                              QString::number(c.IdProductoCaracteristica),
                              QString::number(c.IdProducto),
                              c.NumeroProducto};
    for (int col = 0; col < strgrdCaracteristicas->columnCount(); ++col)
      strgrdCaracteristicas->setItem(fila, col, Celda(celdas[col], col == kCantidadCar));
  }
}

void RecCapasCaracteristicas::Redimensionar() {
  int ancho = 900;
  if (seleccion_.Origen == OrigenExistencia::Capa) {
    if (seleccion_.Series) {
      ancho = 380;
      strgrdCapas->setColumnWidth(kSerie, 340);
    } else {
      strgrdCapas->setColumnWidth(kSerie, 150);
      // The width is added up from the visible groups. A lot without serial or customs columns
      // gives 32 + 450 + 200 = 682; with the customs group as well the sum is 1297 and is cut to
      // 900.
      ancho = strgrdCapas->isColumnHidden(kSerie) ? 32 : 182;
      if (!strgrdCapas->isColumnHidden(kLote)) ancho += 450;
      if (!strgrdCapas->isColumnHidden(kPedimento)) ancho += 615;
      ancho += 200;  // stock and quantity
      ancho = std::min(ancho, 900);
    }
  }
  setFixedWidth(ancho);
  setMinimumHeight(recUnidadesMedidaCyC->isVisible() ? 550 : 300);
}

void RecCapasCaracteristicas::AlternarSerie(int fila) {
  // The row check covers Space pressed with no current cell, where currentRow() is -1; item()
  // would then return null.
  if (strgrdCapas->isColumnHidden(kCheck) || fila < 0 || fila >= strgrdCapas->rowCount()) return;
  QTableWidgetItem* celda = strgrdCapas->item(fila, kCheck);
  celda->setText(celda->text() == kVerdadero ? kFalso : kVerdadero);
}

// Returns one entry per row, zeros included, so the caller can match each quantity to its layer or
// characteristic by position. A single bad cell rejects the whole list with nullopt.
std::optional<QList<double>> RecCapasCaracteristicas::Cantidades() const {
  const bool capas = seleccion_.Origen == OrigenExistencia::Capa;
  QTableWidget* rejilla = capas ? strgrdCapas : strgrdCaracteristicas;
  QList<double> cantidades;
  for (int fila = 0; fila < rejilla->rowCount(); ++fila) {
    if (capas && seleccion_.Series) {
      cantidades << (rejilla->item(fila, kCheck)->text() == kVerdadero ? 1.0 : 0.0);
      continue;
    }
    QString texto = rejilla->item(fila, capas ? int(kCantidadCapa) : int(kCantidadCar))->text().trimmed();
    // Commas are taken as thousands separators: "1,250.5" is read as 1250.5.
    texto.remove(QLatin1Char(','));
    if (texto.isEmpty()) {
      cantidades << 0;
      continue;
    }
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    if (!ok || !std::isfinite(valor) || valor < 0) return std::nullopt;
    cantidades << valor;
  }
  return cantidades;
}

void RecCapasCaracteristicas::spdbtnAceptarSeleccionClick() {
  if (!abierto_) return;
  // Taking the focus commits a quantity still being typed.
  spdbtnAceptarSeleccion->setFocus();
  const std::optional<QList<double>> cantidades = Cantidades();
  if (!cantidades) {
    // The panel stays open with everything typed still in the grid, so the user can correct the
    // cell and accept again.
    tienda_.avisos().Mostrar(QStringLiteral("Ingrese únicamente valores válidos"));
    return;
  }
  if (alAceptar_) alAceptar_(*cantidades);
}

void RecCapasCaracteristicas::spdbtnCancelarSeleccionClick() {
  // The callback is taken out before closing, so it can run only once, and it is called last, when
  // the panel is already hidden and the pages are enabled again.
  auto reaccion = std::exchange(alCancelar_, {});
  Cerrar();
  if (reaccion) reaccion();
}

void RecCapasCaracteristicas::Cerrar() {
  if (!abierto_) return;
  // Cleared before OcultarModal because hiding triggers hideEvent, which would otherwise treat
  // this closing as a cancel and call the handler again.
  abierto_ = false;
  alAceptar_ = {};
  modales_.OcultarModal(this);
  modales_.HabilitarPaginas(true);
}

bool RecCapasCaracteristicas::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == edtfocusModalCapasCaracteristicas && evento->type() == QEvent::FocusIn) {
    spdbtnAceptarSeleccion->setFocus();
    return true;
  }
  // Space is consumed only on the tick column; in other columns it goes on to the grid, where it
  // may start an edit.
  if (objeto == strgrdCapas && evento->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space && strgrdCapas->currentColumn() == kCheck) {
    AlternarSerie(strgrdCapas->currentRow());
    return true;
  }
  return QFrame::eventFilter(objeto, evento);
}

void RecCapasCaracteristicas::hideEvent(QHideEvent* evento) {
  QFrame::hideEvent(evento);
  // Hidden by the shell (navigation, log-out) while open: as a cancel.
  if (abierto_) spdbtnCancelarSeleccionClick();
}

}  // namespace zarvo::ui
