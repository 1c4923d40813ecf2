#pragma once

#include <QAbstractTableModel>
#include <exception>
#include <functional>

#include "sale/Venta.h"

namespace zarvo {

// The ticket grid over the sale's lines: the visible columns only. Edits of
// "Cant.", "Precio U." and "%Desc." go through the sale, with the rights of
// the moment of the commit; a refused edit leaves the cell as it was.
class ModeloDetalleVenta : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Columna {
    kCodigo,
    kProducto,
    kCantidad,
    kPrecioUnitario,
    kDescuento,
    kSubTotal,
    kImporte,
    kPaquete,
    kObservaciones,
    kColumnas
  };

  explicit ModeloDetalleVenta(Venta& venta, QObject* parent = nullptr);

  // Asked at every commit (and by flags()); without it nothing is editable.
  void EstablecerDerechos(std::function<DerechosEdicion()> derechos);
  // A commit waits on nothing: while sincronizando answers true it is
  // refused (the answer shows why); a store error of the edit goes to
  // fallo, never up into the event loop.
  void EstablecerGuardas(std::function<bool()> sincronizando,
                         std::function<void(const std::exception&)> fallo);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // Every committed edit's answer (refusals with their message, rate requests).
  void EdicionTerminada(const zarvo::ResultadoVenta& resultado);

 private:
  void Refrescar();

  Venta& venta_;
  std::function<DerechosEdicion()> derechos_;
  std::function<bool()> sincronizando_;
  std::function<void(const std::exception&)> fallo_;
  // The rows as last reported, with the lines and formats they showed.
  int filas_ = 0;
  DetalleVenta mostradas_;
  QString formatoNumero_, formatoMoneda_;
};

}  // namespace zarvo
