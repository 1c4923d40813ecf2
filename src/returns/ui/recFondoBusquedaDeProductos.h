#pragma once

#include <optional>

#include "returns/ProductosDevolucion.h"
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

  void Vaciar();
  void MostrarLineas(const QList<LineaVentaDevolucion>& lineas);
  // The chosen line as listed (its product id is not listed); none without
  // a selection.
  std::optional<LineaVentaDevolucion> Elegida() const;

 signals:
  void Aceptar();
  void Cancelar();

 private:
  QTableWidget* strgrdArticulosDeVenta = nullptr;
  QPushButton* btnAceptarProductoDevProductosVenta = nullptr;
  QPushButton* spdbtnCancelarProductosDeVenta = nullptr;
};

}  // namespace zarvo::ui
