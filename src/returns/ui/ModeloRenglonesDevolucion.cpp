#include "returns/ui/ModeloRenglonesDevolucion.h"

#include "core/Sesion.h"
#include "core/formats/Mascaras.h"

namespace zarvo::ui {
namespace {

const char* const kEncabezados[7] = {"Código",     "Producto",  "Cantidad", "Precio U.",
                                     "%Descuento", "Sub-Total", "Importe"};

bool ColumnaFija(int columna) { return columna == 0 || columna == 1 || columna == 5 || columna == 6; }

// Grid amounts carry the money mask without its blanks ($1,234.50).
QString Moneda(double valor, const QString& mascara) {
  QString texto = FormatearNumero(valor, mascara);
  texto.remove(QLatin1Char(' '));
  return texto;
}

}  // namespace

ModeloRenglonesDevolucion::ModeloRenglonesDevolucion(const Sesion& sesion, QObject* parent)
    : QAbstractTableModel(parent), sesion_(sesion) {}

int ModeloRenglonesDevolucion::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(renglones_.size());
}

int ModeloRenglonesDevolucion::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnas;
}

QString ModeloRenglonesDevolucion::Texto(const RenglonDevolucion& r, int columna) const {
  if (r.Cargado && columna > 6) return {};
  switch (columna) {
    case 0:
      return r.Codigo;
    case 1:
      return r.Producto;
    case 2:
      return FormatearNumero(r.Cantidad, sesion_.FormatoNumero);
    case 3:
      return Moneda(r.PrecioUnitario, sesion_.FormatoMoneda);
    case 4:
      return FormatearNumero(r.PorcDescuento, sesion_.FormatoNumero);
    case 5:
      return Moneda(r.Subtotal, sesion_.FormatoMoneda);
    case 6:
      return Moneda(r.Importe, sesion_.FormatoMoneda);
    case 8:
      return QString::number(r.IdProducto);
    case 9:
      return QString::number(r.Ieps, 'f', 6);
    case 10:
      return QString::number(r.Iva, 'f', 6);
    case 11:
      return r.IdDetalleDevolucion;
    case 12:
      return QString::number(r.IdAlmacen);
    case 13:
      return QString::number(r.CantidadAceptada, 'f', 6);
    case 14:
      return QString::number(r.PrecioAceptado, 'f', 6);
    case 15:
      return QString::number(r.DescuentoAceptado, 'f', 6);
    case 16:
      return QString::number(r.IdPedidoDetalle);
    case 17:
      return r.ImporteManual;
    default:
      return {};
  }
}

QVariant ModeloRenglonesDevolucion::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return Texto(renglones_[static_cast<size_t>(index.row())], index.column());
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
  if (!soloLectura_ && columna >= 2 && columna <= 4) f |= Qt::ItemIsEditable;
  return f;
}

void ModeloRenglonesDevolucion::Agregar(const RenglonDevolucion& renglon) {
  const int fila = rowCount();
  beginInsertRows({}, fila, fila);
  renglones_.push_back(renglon);
  endInsertRows();
}

void ModeloRenglonesDevolucion::Limpiar() {
  if (renglones_.empty()) return;
  beginResetModel();
  renglones_.clear();
  endResetModel();
}

void ModeloRenglonesDevolucion::EstablecerEdicion(bool columnasFijasHabilitadas, bool soloLectura) {
  fijasHabilitadas_ = columnasFijasHabilitadas;
  soloLectura_ = soloLectura;
  if (!renglones_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnas - 1));
}

}  // namespace zarvo::ui
