#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <functional>

#include "register/corte/LNCortesCaja.h"

namespace zarvo::ui {

// The rows of `strgrdCorteCaja`: skim concepts, then payment types. The
// amount and voucher columns may be overwritten by the person taking the
// cut; the computed values stay beside them. Nothing reads them back.
class ModeloCorteCaja : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Columna {
    Vacia,
    Descripcion,
    Importe,
    CantidadBauchers,
    ImporteTotal,
    BauchersSistema,
    Final,
    Columnas
  };

  using QAbstractTableModel::QAbstractTableModel;
  void Llenar(const QList<FilaCorte>& filas);
  void Vaciar() { Llenar({}); }

  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& indice) const override;
  // Column 2 takes only a number ("12.50"); anything else empties the cell
  // and gives false, for the screen's message. Column 3 takes any text.
  bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;
  // The edited amount was not a number (the cell is already empty).
  std::function<void()> AlCapturarInvalido;

 private:
  struct Fila {
    FilaCorte Calculada;
    QString Importe;
    QString Bauchers;
  };
  QList<Fila> filas_;
};

// The rows of `strgrdHistorialCortesCaja`: the stored cuts; the id of a
// row is what the reprint reads.
class ModeloHistorialCortes : public QAbstractTableModel {
  Q_OBJECT
 public:
  ModeloHistorialCortes(const QString& formatoMoneda, QObject* padre = nullptr)
      : QAbstractTableModel(padre), formatoMoneda_(formatoMoneda) {}
  void Llenar(const QList<CorteGuardado>& cortes, const QString& formatoMoneda);
  void Vaciar() { Llenar({}, formatoMoneda_); }
  const CorteGuardado& Corte(int fila) const { return cortes_.at(fila); }

  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

 private:
  QList<CorteGuardado> cortes_;
  QString formatoMoneda_;
};

// The grid's amount format: the money mask without its blanks ("$1,250.50").
QString FormatoImporteRejilla(double valor, const QString& formatoMoneda);

}  // namespace zarvo::ui
