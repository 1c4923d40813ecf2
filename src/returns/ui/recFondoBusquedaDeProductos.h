#pragma once

#include "returns/ui/PanelesDevolucion.h"

class QTableWidget;

namespace zarvo::ui {

// "Detalle de la venta": the lines of the chosen sale; the hidden last
// column holds the line's local id. The page holds its handlers.
class recFondoBusquedaDeProductos : public PanelDevolucion {
  Q_OBJECT
 public:
  enum Columna { CodigoProducto, Descripcion, Cantidad, Importe, Precio, IdDetalle, Columnas };

  explicit recFondoBusquedaDeProductos(QWidget* parent);

  QTableWidget* strgrdArticulosDeVenta = nullptr;
  QPushButton* btnAceptarProductoDevProductosVenta = nullptr;
  QPushButton* spdbtnCancelarProductosDeVenta = nullptr;
};

}  // namespace zarvo::ui
