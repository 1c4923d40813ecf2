#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace zarvo {
struct Sesion;
}

namespace zarvo::ui {

// One row of the returns grid: a return line as the back office holds it.
struct RenglonDevolucion {
  QString Codigo;
  QString Producto;
  double Cantidad = 0;
  double PrecioUnitario = 0;
  double PorcDescuento = 0;
  double Subtotal = 0;
  double Importe = 0;
  int IdProducto = 0;
  double Ieps = 0;
  double Iva = 0;
  QString IdDetalleDevolucion;
  int IdAlmacen = 0;
  // The last values the back office accepted, put back after a refused edit.
  double CantidadAceptada = 0;
  double PrecioAceptado = 0;
  double DescuentoAceptado = 0;
  int IdPedidoDetalle = 0;
  // The line amount, only for an item that came from the "Manual" entry.
  QString ImporteManual;
  // A line of a stored return, shown read-only: its hidden columns stay empty.
  bool Cargado = false;
};

// The 23 columns of `strgrddevoluciones` over typed rows. Columns 2 to 4
// take edits while the grid is not read-only; 0, 1, 5 and 6 are shown
// enabled or dimmed as manager mode says; 7 and up are hidden.
class ModeloRenglonesDevolucion : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kColumnas = 23;

  ModeloRenglonesDevolucion(const Sesion& sesion, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void Agregar(const RenglonDevolucion& renglon);
  void Limpiar();
  const std::vector<RenglonDevolucion>& Renglones() const { return renglones_; }

  // The grid as each situation of manager mode leaves it.
  void EstablecerEdicion(bool columnasFijasHabilitadas, bool soloLectura);
  bool SoloLectura() const { return soloLectura_; }
  bool ColumnasFijasHabilitadas() const { return fijasHabilitadas_; }

  static bool ColumnaOculta(int columna) { return columna >= 7; }

 private:
  QString Texto(const RenglonDevolucion& r, int columna) const;

  const Sesion& sesion_;
  std::vector<RenglonDevolucion> renglones_;
  bool fijasHabilitadas_ = true;
  bool soloLectura_ = false;
};

}  // namespace zarvo::ui
