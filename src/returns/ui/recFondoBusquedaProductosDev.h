#pragma once

#include "returns/ui/PanelesDevolucion.h"

class QListWidget;

namespace zarvo::ui {

// The product search of the returns screen: a number or a description,
// the products found (each item carries its product id), narrowed by the
// search box as the cashier types. The page holds its handlers.
class recFondoBusquedaProductosDev : public PanelDevolucion {
  Q_OBJECT
 public:
  explicit recFondoBusquedaProductosDev(QWidget* parent);

  // The product id an item carries.
  static constexpr int kRolIdProducto = Qt::UserRole + 1;
  // And its code, which the "Manual" entry takes.
  static constexpr int kRolCodigo = Qt::UserRole + 2;

  QLineEdit* edtNoProductoModalDev = nullptr;
  QPushButton* btnConsultarProductoDevolucion = nullptr;
  QLineEdit* edtDesProductoDevolucion = nullptr;
  QLineEdit* SearchBox6 = nullptr;
  QListWidget* lstbxProductosDevoluciones = nullptr;
  QPushButton* btnAceptarProductosDevoluciones = nullptr;
  QPushButton* btnCancelarModalProductosDevolucion = nullptr;

 private:
  void Filtrar(const QString& texto);
};

}  // namespace zarvo::ui
