/*
 * Building blocks for the returns dialogs: a panel base with a titled body and keyboard handling,
 * factories that name and style the controls, and helpers to fill, focus and read grids. A dialog
 * derives from the panel, puts its controls in the content layout and then calls Teclado with its
 * cancel button. The grid helpers keep no state, so the selection lives in the widget alone.
 */
#include "returns/ui/PanelesDevolucion.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/CadenaFoco.h"
#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {

PanelDevolucion::PanelDevolucion(const char* nombre, const QString& titulo, int ancho, int alto,
                                 QWidget* parent)
    : QFrame(parent) {
  // The object name is what lets style sheets and findChild reach the panel.
  setObjectName(QLatin1String(nombre));
  auto* cuerpo = new QFrame(this);
  EstiloRectanguloBlanco(cuerpo);
  cuerpo->setFixedSize(ancho, alto);
  auto* externo = new QVBoxLayout(this);
  externo->setContentsMargins(0, 0, 0, 0);
  externo->addWidget(cuerpo);
  // The layout belongs to the inner body, not to the panel, so a dialog gets the right parent for
  // its controls from Contenido()->parentWidget().
  contenido_ = new QVBoxLayout(cuerpo);
  if (!titulo.isEmpty()) {
    auto* encabezado = new QLabel(titulo, cuerpo);
    encabezado->setAlignment(Qt::AlignCenter);
    QFont letra = encabezado->font();
    letra.setPointSize(16);
    encabezado->setFont(letra);
    contenido_->addWidget(encabezado);
  }
  hide();
}

// Call it once per panel: each call adds an Escape shortcut, and two on the same widget would be
// ambiguous, so neither would fire activated. Escape goes through the button's click, so a
// disabled cancel button ignores it too.
CadenaFoco& PanelDevolucion::Teclado(QPushButton* cancelar) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Limits Escape to when the focus is in this panel or one of its children.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, cancelar, &QPushButton::click);
  return *new CadenaFoco(this);
}

// The edit is moved into the row widget, so the caller places the returned row in its layout, not
// the edit. nombreBoton and boton may both be null when the caller needs no handle on the clear
// button.
QWidget* EdicionConBorrar(QLineEdit* edicion, const char* nombreBoton, QPushButton** boton, QWidget* padre) {
  auto* fila = new QWidget(padre);
  auto* disposicion = new QHBoxLayout(fila);
  disposicion->setContentsMargins(0, 0, 0, 0);
  disposicion->setSpacing(0);
  edicion->setParent(fila);
  auto* borrar = new QPushButton(QStringLiteral("×"), fila);
  if (nombreBoton) borrar->setObjectName(QLatin1String(nombreBoton));
  borrar->setFixedWidth(24);
  // Clicking the clear button leaves the focus where it was, and Tab skips it.
  borrar->setFocusPolicy(Qt::NoFocus);
  QObject::connect(borrar, &QPushButton::clicked, edicion, &QLineEdit::clear);
  disposicion->addWidget(edicion, 1);
  disposicion->addWidget(borrar);
  if (boton) *boton = borrar;
  return fila;
}

QLabel* EtiquetaDevolucion(const char* nombre, const QString& texto, QWidget* padre) {
  auto* etiqueta = new QLabel(texto, padre);
  if (nombre) etiqueta->setObjectName(QLatin1String(nombre));
  return etiqueta;
}

QLineEdit* EdicionDevolucion(const char* nombre, QWidget* padre) {
  auto* edicion = new QLineEdit(padre);
  edicion->setObjectName(QLatin1String(nombre));
  EstiloFondoControl(edicion);
  return edicion;
}

QPushButton* BotonDevolucion(const char* nombre, const QString& texto, QWidget* padre) {
  auto* boton = new QPushButton(texto, padre);
  boton->setObjectName(QLatin1String(nombre));
  return boton;
}

QDateEdit* FechaDevolucion(const char* nombre, QWidget* padre) {
  auto* fecha = new QDateEdit(padre);
  fecha->setObjectName(QLatin1String(nombre));
  fecha->setCalendarPopup(true);
  fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  return fecha;
}

// Hidden columns come after the visible ones: with 3 visible and 2 hidden the grid has 5 columns,
// and 3 and 4 are hidden. They get no header text, yet AgregarFila fills them like the others,
// which makes them a place for ids.
QTableWidget* RejillaDevolucion(const char* nombre, std::initializer_list<ColumnaRejilla> visibles,
                                int ocultas, QWidget* padre) {
  const int n = static_cast<int>(visibles.size());
  auto* rejilla = new QTableWidget(0, n + ocultas, padre);
  rejilla->setObjectName(QLatin1String(nombre));
  QStringList encabezados;
  for (const ColumnaRejilla& c : visibles) encabezados << QString::fromUtf8(c.encabezado);
  rejilla->setHorizontalHeaderLabels(encabezados);
  int columna = 0;
  for (const ColumnaRejilla& c : visibles) rejilla->setColumnWidth(columna++, c.ancho);
  for (int c = n; c < n + ocultas; ++c) rejilla->setColumnHidden(c, true);
  rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
  rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
  rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rejilla->verticalHeader()->hide();
  EstiloEncabezadoGrid(rejilla);
  return rejilla;
}

// An empty view gives an invalid index, and then the focus stays where it was. The view must
// already have its model.
void EnfocarPrimera(QAbstractItemView* vista) {
  const QModelIndex primera = vista->model()->index(0, 0);
  if (!primera.isValid()) return;
  vista->setCurrentIndex(primera);
  vista->setFocus(Qt::OtherFocusReason);
}

// Goes by selected items, not by the current cell: a row that is only current, or that has no
// items, gives -1.
int FilaElegida(const QTableWidget* rejilla) {
  const QList<QTableWidgetItem*> elegidas = rejilla->selectedItems();
  return elegidas.isEmpty() ? -1 : elegidas.first()->row();
}

// The new row's index is the row count before the insertion. The grid takes ownership of the
// items.
void AgregarFila(QTableWidget* rejilla, const QStringList& celdas) {
  const int fila = rejilla->rowCount();
  rejilla->insertRow(fila);
  for (int columna = 0; columna < celdas.size() && columna < rejilla->columnCount(); ++columna)
    rejilla->setItem(fila, columna, new QTableWidgetItem(celdas[columna]));
}

}  // namespace zarvo::ui
