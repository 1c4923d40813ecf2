/*
 * Feeds the two grids of the cash cut screen: one for the cut being taken, with two editable
 * columns, and one for the stored cuts, which is read-only. Each model keeps its own list, and
 * Llenar replaces it whole inside a model reset, so views drop their old indexes before rows
 * change. In the cut grid an edit goes to a text copy beside the computed row, which stays as it
 * was loaded.
 */
#include "register/ui/ModelosCorteCaja.h"

#include <QStringList>

#include "core/formats/Mascaras.h"

namespace zarvo::ui {

QString FormatoImporteRejilla(double valor, const QString& formatoMoneda) {
  return FormatearNumero(valor, formatoMoneda).remove(QLatin1Char(' '));
}

// The editable amount and voucher texts start out equal to the computed ones. Filling again
// discards whatever was typed over them.
void ModeloCorteCaja::Llenar(const QList<FilaCorte>& filas) {
  beginResetModel();
  filas_.clear();
  for (const FilaCorte& f : filas)
    filas_.append({f, f.Importe, f.CantidadBauchers ? QString::number(*f.CantidadBauchers) : QString()});
  endResetModel();
}

int ModeloCorteCaja::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : filas_.size(); }

int ModeloCorteCaja::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : Columnas; }

QVariant ModeloCorteCaja::data(const QModelIndex& indice, int rol) const {
  // EditRole gets the same text as DisplayRole, so a cell editor opens with the current content
  // instead of blank.
  if (!indice.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole)) return {};
  const Fila& f = filas_.at(indice.row());
  switch (indice.column()) {
    case Descripcion:
      return f.Calculada.Descripcion;
    case Importe:
      return f.Importe;
    case CantidadBauchers:
      return f.Bauchers;
    case ImporteTotal:
      // Comes from the computed row: after 100.00 is overwritten with 90.00, the Importe column
      // shows 90.00 and this one still 100.00.
      return f.Calculada.Importe;
    case BauchersSistema:
      return f.Calculada.CantidadBauchers ? QString::number(*f.Calculada.CantidadBauchers) : QString();
    default:
      return {};
  }
}

QVariant ModeloCorteCaja::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole) return {};
  static const QStringList kEncabezados = {{},
                                           QStringLiteral("Descripción"),
                                           QStringLiteral("Importe"),
                                           QStringLiteral("Cantidad Bauchers"),
                                           QStringLiteral("Importe Total"),
                                           QStringLiteral("Bauchers Sistema"),
                                           {}};
  return kEncabezados.value(seccion);
}

Qt::ItemFlags ModeloCorteCaja::flags(const QModelIndex& indice) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(indice);
  if (indice.column() == Importe || indice.column() == CantidadBauchers) f |= Qt::ItemIsEditable;
  return f;
}

bool ModeloCorteCaja::setData(const QModelIndex& indice, const QVariant& valor, int rol) {
  if (!indice.isValid() || rol != Qt::EditRole) return false;
  Fila& f = filas_[indice.row()];
  bool valido = true;
  if (indice.column() == Importe) {
    const QString texto = valor.toString().trimmed();
    texto.toDouble(&valido);
    f.Importe = valido ? texto : QString();
  } else if (indice.column() == CantidadBauchers) {
    f.Bauchers = valor.toString();
  } else {
    return false;
  }
  // Sent for a refused amount too, since the cell was emptied and the view must repaint. A false
  // result here does not mean that the model is unchanged.
  emit dataChanged(indice, indice);
  if (!valido && AlCapturarInvalido) AlCapturarInvalido();
  return valido;
}

// List and mask change within one reset, so no row is painted with the mask of another load.
// Vaciar passes formatoMoneda_ itself, and assigning it to itself keeps it.
void ModeloHistorialCortes::Llenar(const QList<CorteGuardado>& cortes, const QString& formatoMoneda) {
  beginResetModel();
  cortes_ = cortes;
  formatoMoneda_ = formatoMoneda;
  endResetModel();
}

int ModeloHistorialCortes::rowCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : cortes_.size();
}

int ModeloHistorialCortes::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : 6; }

QVariant ModeloHistorialCortes::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || rol != Qt::DisplayRole) return {};
  const CorteGuardado& c = cortes_.at(indice.row());
  switch (indice.column()) {
    case 0:
      return c.FechaCorte;
    case 1:
      return c.RealizaCorte;
    case 2:
      return c.Almacen;
    case 3:
      return c.Caja;
    case 4:
      return FormatoImporteRejilla(c.MontoTotalCorte, formatoMoneda_);
    case 5:
      return FormatoImporteRejilla(c.PagosCancelados, formatoMoneda_);
    default:
      return {};
  }
}

QVariant ModeloHistorialCortes::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole) return {};
  static const QStringList kEncabezados = {
      QStringLiteral("Fecha Corte"), QStringLiteral("Realiza Corte"), QStringLiteral("Almacén"),
      QStringLiteral("Caja"),        QStringLiteral("Importe Total"), QStringLiteral("Importe Cancelado")};
  return kEncabezados.value(seccion);
}

}  // namespace zarvo::ui
