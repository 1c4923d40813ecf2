#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "payment/HistorialVentas.h"

namespace zarvo::ui {

// The rows of the sales-history grid: the listed sales as read, the cells
// formatted with the company's masks. Columns 6 to 8 and 11 carry data for
// the operations and are hidden by the view; 9 "En Web" and 10 "Pendiente"
// are check columns.
class ModeloHistorialVentas : public QAbstractTableModel {
 public:
  enum Columna {
    IdWeb,
    Fecha,
    Cantidad,
    Importe,
    Venta,
    Estatus,
    Id,
    NumeroOrden,
    Corte,
    EnWeb,
    Pendiente,
    Libre
  };
  static constexpr int kColumnas = 12;

  using QAbstractTableModel::QAbstractTableModel;

  void Cargar(std::vector<VentaListada> ventas, const QString& formatoNumero, const QString& formatoMoneda);
  void Vaciar();
  const VentaListada& Fila(int fila) const { return ventas_[std::size_t(fila)]; }

  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

 private:
  std::vector<VentaListada> ventas_;
  std::vector<QStringList> celdas_;
};

}  // namespace zarvo::ui
