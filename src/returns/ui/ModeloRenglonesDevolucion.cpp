/*
 * Table model that feeds the returns grid from a list of typed rows, working out each cell's text
 * on demand from the row and the session. Edits leave through a signal and come back, if at all,
 * as new rows from the owner. Two states limit editing separately: the read-only flag, set by
 * EstablecerEdicion, and the loaded flag, which travels with the rows in Reemplazar.
 */
#include "returns/ui/ModeloRenglonesDevolucion.h"

#include "core/Sesion.h"

namespace zarvo::ui {
namespace {

// Headers for the visible columns only; headerData answers an empty text from column 7 on.
const char* const kEncabezados[7] = {"Código",     "Producto",  "Cantidad", "Precio U.",
                                     "%Descuento", "Sub-Total", "Importe"};

bool ColumnaFija(int columna) { return columna == 0 || columna == 1 || columna == 5 || columna == 6; }

}  // namespace

ModeloRenglonesDevolucion::ModeloRenglonesDevolucion(const Sesion& sesion, QObject* parent)
    : QAbstractTableModel(parent), sesion_(sesion) {}

// A valid parent is a cell, and cells have no children in a table, so it must count 0 rows.
int ModeloRenglonesDevolucion::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(renglones_.size());
}

int ModeloRenglonesDevolucion::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnas;
}

QVariant ModeloRenglonesDevolucion::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  if (cargados_ && ColumnaOculta(index.column())) return QString();
  return TextoCeldaRenglon(renglones_[index.row()], index.column(), ContextoDeSesion(sesion_));
}

// False even after the signal, because nothing was stored here. Changing a quantity from 2 to 3
// emits the row, column 2 and "3", while the cell goes on reading 2 until the rows are replaced.
bool ModeloRenglonesDevolucion::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  // An unchanged cell is no edit.
  if (value.toString() == data(index, Qt::EditRole).toString()) return false;
  emit EdicionSolicitada(index.row(), index.column(), value.toString());
  return false;
}

QVariant ModeloRenglonesDevolucion::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section >= 0 && section < 7) return QString::fromUtf8(kEncabezados[section]);
  return QString();
}

Qt::ItemFlags ModeloRenglonesDevolucion::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const int columna = index.column();
  if (ColumnaFija(columna))
    return fijasHabilitadas_ ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsSelectable;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // A stored return's lines stay closed to edits even when the grid is not read-only.
  if (!soloLectura_ && !cargados_ && columna >= 2 && columna <= 4) f |= Qt::ItemIsEditable;
  return f;
}

void ModeloRenglonesDevolucion::Agregar(const RenglonDevolucion& renglon) {
  const int fila = rowCount();
  beginInsertRows({}, fila, fila);
  renglones_.push_back(renglon);
  endInsertRows();
}

// Rows and loaded flag change inside one reset, so no view reads the new rows under the old flag.
// Left at its default, cargados turns the flag off, which is how Limpiar makes the grid editable
// again after a stored return, unless it is read-only.
void ModeloRenglonesDevolucion::Reemplazar(const QList<RenglonDevolucion>& renglones, bool cargados) {
  beginResetModel();
  renglones_ = renglones;
  cargados_ = cargados;
  endResetModel();
}

void ModeloRenglonesDevolucion::Limpiar() { Reemplazar({}); }

void ModeloRenglonesDevolucion::EstablecerEdicion(bool columnasFijasHabilitadas, bool soloLectura) {
  fijasHabilitadas_ = columnasFijasHabilitadas;
  soloLectura_ = soloLectura;
  // The flags depend on both fields, so views must be told to repaint. With no rows there is no
  // valid first cell to report.
  if (!renglones_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnas - 1));
}

}  // namespace zarvo::ui
