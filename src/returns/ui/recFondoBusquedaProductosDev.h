#pragma once

#include <optional>

#include "returns/ProductosDevolucion.h"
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

  // Before it is shown: no products, no description, no narrowing.
  void Preparar();
  // The list and the number emptied once a product is taken.
  void Vaciar();
  void VaciarNumero();
  void VaciarDescripcion();
  QString Numero() const;
  QString Descripcion() const;
  // The products found, in place of the earlier ones.
  void MostrarProductos(const QList<ProductoDevolucion>& productos);
  // The selected product; none without a selection.
  std::optional<ProductoDevolucion> Elegido() const;

 signals:
  void Consultar();
  // "Aceptar", or a product double-clicked.
  void Aceptar();
  void Cancelar();

 private:
  // The product id an item carries, and its code, which the "Manual" entry takes.
  static constexpr int kRolIdProducto = Qt::UserRole + 1;
  static constexpr int kRolCodigo = Qt::UserRole + 2;

  void Filtrar(const QString& texto);

  QLineEdit* edtNoProductoModalDev = nullptr;
  QPushButton* btnConsultarProductoDevolucion = nullptr;
  QLineEdit* edtDesProductoDevolucion = nullptr;
  QLineEdit* SearchBox6 = nullptr;
  QListWidget* lstbxProductosDevoluciones = nullptr;
  QPushButton* btnAceptarProductosDevoluciones = nullptr;
  QPushButton* btnCancelarModalProductosDevolucion = nullptr;
};

}  // namespace zarvo::ui
