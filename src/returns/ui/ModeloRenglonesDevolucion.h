#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include "returns/RenglonesDevolucion.h"

namespace zarvo {
struct Sesion;
}

namespace zarvo::ui {

using zarvo::RenglonDevolucion;

// The 23 columns of `strgrddevoluciones` over typed rows. Columns 2 to 4
// take edits while the grid is not read-only; 0, 1, 5 and 6 are shown
// enabled or dimmed as manager mode says; 7 and up are hidden. An edit
// never writes a row: it is handed on as EdicionSolicitada, and the row
// changes only when the back office took the new values.
class ModeloRenglonesDevolucion : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kColumnas = kColumnasRenglonDevolucion;

  ModeloRenglonesDevolucion(const Sesion& sesion, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void Agregar(const RenglonDevolucion& renglon);
  // All rows at once; cargados: a stored return's lines, whose hidden columns stay empty.
  void Reemplazar(const QList<RenglonDevolucion>& renglones, bool cargados = false);
  void Limpiar();
  const QList<RenglonDevolucion>& Renglones() const { return renglones_; }
  bool Cargados() const { return cargados_; }

  // The grid as each situation of manager mode leaves it.
  void EstablecerEdicion(bool columnasFijasHabilitadas, bool soloLectura);
  bool SoloLectura() const { return soloLectura_; }
  bool ColumnasFijasHabilitadas() const { return fijasHabilitadas_; }

  static bool ColumnaOculta(int columna) { return columna >= 7; }

 signals:
  void EdicionSolicitada(int fila, int columna, const QString& texto);

 private:
  const Sesion& sesion_;
  QList<RenglonDevolucion> renglones_;
  bool cargados_ = false;
  bool fijasHabilitadas_ = true;
  bool soloLectura_ = false;
};

}  // namespace zarvo::ui
