#include "returns/ui/recFondoBusquedaDeProductos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {

recFondoBusquedaDeProductos::recFondoBusquedaDeProductos(QWidget* parent)
    : PanelDevolucion("recFondoBusquedaDeProductos", QStringLiteral("Detalle de la venta"), 800, 450,
                      parent) {
  QWidget* cuerpo = Contenido()->parentWidget();
  strgrdArticulosDeVenta = new QTableWidget(0, Columnas, cuerpo);
  strgrdArticulosDeVenta->setObjectName(QStringLiteral("strgrdArticulosDeVenta"));
  strgrdArticulosDeVenta->setHorizontalHeaderLabels(
      {QStringLiteral("Código Producto"), QStringLiteral("Descripción"), QStringLiteral("Cantidad"),
       QStringLiteral("Importe"), QStringLiteral("Precio"), QString()});
  const int anchos[] = {150, 210, 150, 130, 130};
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
}

}  // namespace zarvo::ui
