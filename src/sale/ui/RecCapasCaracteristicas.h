#pragma once

#include <QFrame>
#include <QList>
#include <functional>
#include <optional>

#include "core/ui/Servicios.h"
#include "sale/Venta.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarvo::ui {

// The modal that offers a product's layers or characteristics with their
// stock and takes the quantities to sell from each. It only collects: the
// sale adds the lines and moves the stock.
class RecCapasCaracteristicas : public QFrame {
  Q_OBJECT

 public:
  // One quantity per row, in the sale unit (a series row: 1 when ticked).
  using AlAceptar = std::function<void(const QList<double>& cantidades)>;

  // Registered with the shell as a floating panel; hidden until shown.
  explicit RecCapasCaracteristicas(Servicios<SesionTienda, Modales> ventana);

  // Fills the grid of the selection's kind and shows the modal over the
  // blocked pages. alAceptar may leave it open (a refusal) or close it.
  void Mostrar(const SeleccionExistencias& seleccion, AlAceptar alAceptar, std::function<void()> alCancelar);
  void Cerrar();
  const SeleccionExistencias& Seleccion() const { return seleccion_; }
  // nullopt when a quantity typed is no number.
  std::optional<QList<double>> Cantidades() const;

  void spdbtnAceptarSeleccionClick();
  void spdbtnCancelarSeleccionClick();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

 private:
  QLabel* lblTituloCapasCaracteristicas = nullptr;
  QTableWidget* strgrdCapas = nullptr;
  QTableWidget* strgrdCaracteristicas = nullptr;
  QWidget* recUnidadesMedidaCyC = nullptr;
  QLabel* lblDescripcionUnidadCyC = nullptr;
  QLabel* lblNotaUnidadMedidaCyC = nullptr;
  QPushButton* spdbtnAceptarSeleccion = nullptr;
  QPushButton* spdbtnCancelarSeleccion = nullptr;
  QLineEdit* edtfocusModalCapasCaracteristicas = nullptr;
  void LlenarCapas();
  void LlenarCaracteristicas();
  void AlternarSerie(int fila);
  void Redimensionar();

  SesionTienda& tienda_;
  Modales& modales_;
  SeleccionExistencias seleccion_;
  AlAceptar alAceptar_;
  std::function<void()> alCancelar_;
  bool abierto_ = false;
};

}  // namespace zarvo::ui
