/*
 * Dialog that lists the lines of a sale and hands back the one the cashier picks. MostrarLineas
 * writes each line into the grid as text, and Elegida rebuilds a line from those cells, so the
 * grid is the only place the lines are kept. The buttons only emit Aceptar and Cancelar; the owner
 * listens, reads Elegida and decides what follows. Since MostrarLineas appends, Vaciar has to come
 * first when another sale is shown.
 */
#include "returns/ui/recFondoBusquedaDeProductos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/CadenaFoco.h"
#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {

recFondoBusquedaDeProductos::recFondoBusquedaDeProductos(QWidget* parent)
    : PanelDevolucion("recFondoBusquedaDeProductos", QStringLiteral("Detalle de la venta"), 800, 450,
                      parent) {
  QWidget* cuerpo = Contenido()->parentWidget();
  strgrdArticulosDeVenta = new QTableWidget(0, Columnas, cuerpo);
  strgrdArticulosDeVenta->setObjectName(QStringLiteral("strgrdArticulosDeVenta"));
  // Header texts, widths and the cells MostrarLineas adds all follow the order of the Columna
  // enum; a new column must be put in the same place in each of them.
  strgrdArticulosDeVenta->setHorizontalHeaderLabels(
      {QStringLiteral("Código Producto"), QStringLiteral("Descripción"), QStringLiteral("Cantidad"),
       QStringLiteral("Importe"), QStringLiteral("Precio"), QString()});
  const int anchos[] = {150, 210, 150, 130, 130};
  // IdDetalle is both the hidden column and the count of visible ones before it, so it must stay
  // last; the array needs one width for each of the five.
  for (int c = 0; c < IdDetalle; ++c) strgrdArticulosDeVenta->setColumnWidth(c, anchos[c]);
  strgrdArticulosDeVenta->setColumnHidden(IdDetalle, true);
  strgrdArticulosDeVenta->setSelectionBehavior(QAbstractItemView::SelectRows);
  strgrdArticulosDeVenta->setSelectionMode(QAbstractItemView::SingleSelection);
  strgrdArticulosDeVenta->setEditTriggers(QAbstractItemView::NoEditTriggers);
  strgrdArticulosDeVenta->verticalHeader()->hide();
  EstiloEncabezadoGrid(strgrdArticulosDeVenta);

  btnAceptarProductoDevProductosVenta =
      BotonDevolucion("btnAceptarProductoDevProductosVenta", QStringLiteral("Aceptar"), cuerpo);
  spdbtnCancelarProductosDeVenta =
      BotonDevolucion("spdbtnCancelarProductosDeVenta", QStringLiteral("Cancelar"), cuerpo);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(btnAceptarProductoDevProductosVenta);
  botones->addWidget(spdbtnCancelarProductosDeVenta);
  Contenido()->addWidget(strgrdArticulosDeVenta, 1);
  Contenido()->addLayout(botones);

  // Signal to signal: the click is passed on and the dialog does nothing with it itself.
  connect(btnAceptarProductoDevProductosVenta, &QPushButton::clicked, this,
          &recFondoBusquedaDeProductos::Aceptar);
  connect(spdbtnCancelarProductosDeVenta, &QPushButton::clicked, this,
          &recFondoBusquedaDeProductos::Cancelar);

  // The ring runs as the controls are laid out: grid, Aceptar, Cancelar. The grid's own action is
  // given the Aceptar button, so a line taken by keys and one taken by mouse end in the same
  // signal.
  Teclado(spdbtnCancelarProductosDeVenta)
      .Control(strgrdArticulosDeVenta,
               TomarFilaActual(strgrdArticulosDeVenta, btnAceptarProductoDevProductosVenta))
      .Boton(btnAceptarProductoDevProductosVenta)
      .Boton(spdbtnCancelarProductosDeVenta)
      .Inicio(strgrdArticulosDeVenta);
}

void recFondoBusquedaDeProductos::Vaciar() { strgrdArticulosDeVenta->setRowCount(0); }

void recFondoBusquedaDeProductos::MostrarLineas(const QList<LineaVentaDevolucion>& lineas) {
  for (const LineaVentaDevolucion& l : lineas)
    AgregarFila(strgrdArticulosDeVenta,
                {l.Codigo, l.Descripcion, l.Cantidad, l.Importe, l.Precio, QString::number(l.IdDetalle)});
  // Enter takes the first line; a line is chosen only by the cashier.
  if (strgrdArticulosDeVenta->rowCount() > 0)
    strgrdArticulosDeVenta->selectionModel()->setCurrentIndex(strgrdArticulosDeVenta->model()->index(0, 0),
                                                              QItemSelectionModel::NoUpdate);
}

// Empty until a row is really selected: the first line is made current when the lines are shown,
// but that does not count as a choice.
std::optional<LineaVentaDevolucion> recFondoBusquedaDeProductos::Elegida() const {
  const int fila = FilaElegida(strgrdArticulosDeVenta);
  if (fila < 0) return std::nullopt;
  // The cell is used without a null check, which relies on MostrarLineas filling all six columns
  // of a row.
  auto celda = [this, fila](int columna) { return strgrdArticulosDeVenta->item(fila, columna)->text(); };
  LineaVentaDevolucion linea;
  // The id makes the trip as text: 4711 is stored as "4711" in the hidden column and read back as
  // 4711. Quantity and amounts stay the texts they were listed with.
  linea.IdDetalle = celda(IdDetalle).toInt();
  linea.Codigo = celda(CodigoProducto);
  linea.Descripcion = celda(Descripcion);
  linea.Cantidad = celda(Cantidad);
  linea.Importe = celda(Importe);
  linea.Precio = celda(Precio);
  return linea;
}

}  // namespace zarvo::ui
