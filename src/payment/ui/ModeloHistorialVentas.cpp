/*
 * Feeds the sales grid from two parallel lists, the sales as read and their cell texts, formatted
 * once per load so that painting does no formatting. Cargar replaces both inside one model reset,
 * which keeps row n the same sale in each and makes attached views drop their old indexes.
 */
#include "payment/ui/ModeloHistorialVentas.h"

namespace zarvo::ui {

void ModeloHistorialVentas::Cargar(std::vector<VentaListada> ventas, const QString& formatoNumero,
                                   const QString& formatoMoneda) {
  beginResetModel();
  ventas_ = std::move(ventas);
  celdas_.clear();
  celdas_.reserve(ventas_.size());
  for (const VentaListada& v : ventas_) celdas_.push_back(CeldasHistorial(v, formatoNumero, formatoMoneda));
  endResetModel();
}

// An empty load goes through the same reset, and with no rows the empty masks are not used.
void ModeloHistorialVentas::Vaciar() { Cargar({}, {}, {}); }

int ModeloHistorialVentas::rowCount(const QModelIndex& padre) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  return padre.isValid() ? 0 : int(ventas_.size());
}

int ModeloHistorialVentas::columnCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : kColumnas;
}

QVariant ModeloHistorialVentas::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || indice.row() >= rowCount()) return {};
  const VentaListada& v = ventas_[std::size_t(indice.row())];
  const int c = indice.column();
  if (c == EnWeb || c == Pendiente) {
    const bool marcada = c == EnWeb ? v.Enviado : v.Pendiente;
    // The check columns answer no display text, so the view paints just the box; the flag as text
    // is under UserRole.
    if (rol == Qt::CheckStateRole) return marcada ? Qt::Checked : Qt::Unchecked;
    if (rol == Qt::UserRole) return marcada ? QStringLiteral("True") : QStringLiteral("False");
    return {};
  }
  if (rol != Qt::DisplayRole) return {};
  const QStringList& celdas = celdas_[std::size_t(indice.row())];
  // A row with fewer texts than columns gives an empty cell instead of reading past its list.
  return c < celdas.size() ? celdas[c] : QString();
}

QVariant ModeloHistorialVentas::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole) return {};
  static const char* const kEncabezados[kColumnas] = {
      "IdWeb", "Fecha", "Cantidad", "Importe", "Venta", "Estatus", "", "", "", "En Web", "Pendiente", ""};
  return seccion >= 0 && seccion < kColumnas ? QString::fromUtf8(kEncabezados[seccion]) : QString();
}

}  // namespace zarvo::ui
