/*
 * Presents the lines of a sale as a Qt table and passes cell edits on to that sale. Cell contents
 * are read live from venta_, while the row count and a copy of the lines and formats hold what the
 * views were last told. When the sale signals DetalleCambiado, Refrescar compares that copy with
 * the new lines and reports the difference. An edit goes through setData to one of the sale's
 * Editar methods, and its answer goes out as EdicionTerminada.
 */
#include "sale/ModeloDetalleVenta.h"

#include <algorithm>

#include "core/Logs.h"
#include "core/formats/Mascaras.h"

namespace zarvo {

// The model keeps a reference to the sale, which must outlive it. The copy of lines and formats is
// filled before the signal is connected, so the first Refrescar has something true to compare
// with.
ModeloDetalleVenta::ModeloDetalleVenta(Venta& venta, QObject* parent)
    : QAbstractTableModel(parent), venta_(venta) {
  filas_ = static_cast<int>(venta_.Detalle().size());
  mostradas_ = venta_.Detalle();
  formatoNumero_ = venta_.Caja().FormatoNumero;
  formatoMoneda_ = venta_.Caja().FormatoMoneda;
  connect(&venta_, &Venta::DetalleCambiado, this, &ModeloDetalleVenta::Refrescar);
}

namespace {

// What data() shows of a line: a line equal in these looks the same.
bool MismaVista(const LineaVenta& a, const LineaVenta& b) {
  return a.Codigo == b.Codigo && a.Descripcion == b.Descripcion && a.Cantidad == b.Cantidad &&
         a.UsaUnidades == b.UsaUnidades && a.ClaveUnidad == b.ClaveUnidad &&
         a.PrecioUnitario == b.PrecioUnitario && a.PrecioUnitarioOriginal == b.PrecioUnitarioOriginal &&
         a.PorcentajeDescuento == b.PorcentajeDescuento && a.PorcentajeLinea() == b.PorcentajeLinea() &&
         a.SubTotal == b.SubTotal && a.Importe == b.Importe && a.EsPaquete() == b.EsPaquete() &&
         a.Observaciones == b.Observaciones;
}

}  // namespace

// Only what changed is reported, so the grid repaints those rows alone and a
// growing ticket costs the same per entry. Lines added at the end are
// inserted; fewer lines reset the grid (its selection goes with them). A
// change that keeps the rows is reported as changed data: a reset would
// tear down the cell editor whose commit caused it.
void ModeloDetalleVenta::Refrescar() {
  // Copied before mostradas_ is overwritten below, because the row comparison at the end needs
  // both the old and the new lines.
  const DetalleVenta previas = mostradas_;
  const DetalleVenta& lineas = venta_.Detalle();
  const int filas = static_cast<int>(lineas.size());
  const ContextoCaja& caja = venta_.Caja();
  const bool mismoFormato = caja.FormatoNumero == formatoNumero_ && caja.FormatoMoneda == formatoMoneda_;
  formatoNumero_ = caja.FormatoNumero;
  formatoMoneda_ = caja.FormatoMoneda;
  mostradas_ = lineas;
  if (filas < filas_) {
    beginResetModel();
    // The count changes between the begin and end calls, as Qt requires. That works because
    // rowCount answers from filas_ and not from the sale, which already has its new lines by now.
    filas_ = filas;
    endResetModel();
    return;
  }
  const int antes = filas_;
  if (filas > antes) {
    // The last index is inclusive: going from 3 lines to 5 inserts rows 3 and 4. Only the 3 older
    // rows are then compared below.
    beginInsertRows({}, antes, filas - 1);
    filas_ = filas;
    endInsertRows();
  }
  // These start as an empty range, and ultima stays -1 when no row changed. One range is reported:
  // if rows 1 and 4 changed, rows 2 and 3 are repainted with them.
  int primera = antes, ultima = -1;
  for (int i = 0; i < antes; ++i) {
    // A new number or currency format alters the text of the cells without altering the lines, so
    // then every old row counts as changed.
    if (mismoFormato && MismaVista(previas[i], lineas[i])) continue;
    primera = std::min(primera, i);
    ultima = i;
  }
  if (ultima >= 0) emit dataChanged(index(primera, 0), index(ultima, kColumnas - 1));
}

void ModeloDetalleVenta::EstablecerDerechos(std::function<DerechosEdicion()> derechos) {
  derechos_ = std::move(derechos);
}

// The table is flat: a valid parent is a cell, and cells have no children.
int ModeloDetalleVenta::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : filas_; }

int ModeloDetalleVenta::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnas;
}

QVariant ModeloDetalleVenta::data(const QModelIndex& index, int role) const {
  // The bound is the sale's current line count and not filas_, since a view may ask for a row the
  // sale has already dropped but Refrescar has not yet reported.
  if (!index.isValid() || index.row() >= venta_.Detalle().size()) return {};
  const LineaVenta& linea = venta_.Detalle()[index.row()];
  const ContextoCaja& caja = venta_.Caja();
  const QString moneda = QString(caja.FormatoMoneda).remove(QLatin1Char(' '));
  // The package column answers only this role; its text falls to the default case below and stays
  // empty, leaving just the check box.
  if (role == Qt::CheckStateRole && index.column() == kPaquete)
    return linea.EsPaquete() ? Qt::Checked : Qt::Unchecked;
  if (role == Qt::EditRole) {
    // The editor gets no thousands separators: the mask "#,##0.00" becomes "###0.00".
    const QString simple = QString(caja.FormatoNumero).remove(QLatin1Char(','));
    switch (index.column()) {
      case kCantidad:
        return FormatearNumero(linea.Cantidad, simple);
      // The editor holds the base price: what a commit sets, so committing
      // it untouched changes nothing on a line with folded taxes.
      case kPrecioUnitario:
        return FormatearNumero(linea.PrecioUnitarioOriginal, QString());
      case kDescuento:
        return FormatearNumero(linea.PorcentajeDescuento, QStringLiteral("###0.00"));
      default:
        break;
    }
  }
  // Columns without an edit form of their own reach this point with EditRole too and answer with
  // their display text.
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  switch (index.column()) {
    case kCodigo:
      return linea.Codigo;
    case kProducto:
      return linea.Descripcion;
    case kCantidad:
      return FormatearNumero(linea.Cantidad, caja.FormatoNumero) +
             (linea.UsaUnidades ? linea.ClaveUnidad : QString());
    case kPrecioUnitario:
      return FormatearNumero(linea.PrecioUnitario, moneda);
    case kDescuento:
      // The cell shows PorcentajeLinea(), whereas its editor opens on PorcentajeDescuento, so the
      // two figures can differ on one line.
      return FormatearNumero(linea.PorcentajeLinea(), QStringLiteral("###0.00"));
    case kSubTotal:
      return FormatearNumero(linea.SubTotal, moneda);
    case kImporte:
      return FormatearNumero(linea.Importe, moneda);
    case kObservaciones:
      return linea.Observaciones;
    default:
      return {};
  }
}

QVariant ModeloDetalleVenta::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // The titles are matched to the columns by position, so they must follow the order of the
  // Columna enum.
  static const char* const kEncabezados[kColumnas] = {"Código",    "Producto", "Cant.",
                                                      "Precio U.", "%Desc.",   "Sub-Total",
                                                      "Importe",   "Paquete",  "Observaciones"};
  return section >= 0 && section < kColumnas ? QString::fromUtf8(kEncabezados[section]) : QVariant();
}

Qt::ItemFlags ModeloDetalleVenta::flags(const QModelIndex& index) const {
  Qt::ItemFlags banderas = QAbstractTableModel::flags(index);
  if (!index.isValid() || !derechos_) return banderas;
  const DerechosEdicion derechos = derechos_();
  // Quantity and price need manager mode; the discount can also be edited with the product
  // discount right alone.
  const bool editable =
      index.column() == kCantidad || index.column() == kPrecioUnitario
          ? derechos.ModoGerente
          : index.column() == kDescuento && (derechos.ModoGerente || derechos.AplicarDescuentoProducto);
  return editable ? banderas | Qt::ItemIsEditable : banderas;
}

void ModeloDetalleVenta::EstablecerGuardas(std::function<bool()> sincronizando,
                                           std::function<void(const std::exception&)> fallo) {
  sincronizando_ = std::move(sincronizando);
  fallo_ = std::move(fallo);
}

// Rights are not judged here but handed to the sale with the edit, which answers with a result. No
// dataChanged is emitted either: the repaint comes from Refrescar once the sale signals the
// change.
bool ModeloDetalleVenta::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  using Edicion = ResultadoVenta (Venta::*)(int, const QString&, const DerechosEdicion&);
  Edicion editar = nullptr;
  switch (index.column()) {
    case kCantidad:
      editar = &Venta::EditarCantidad;
      break;
    case kPrecioUnitario:
      editar = &Venta::EditarPrecio;
      break;
    case kDescuento:
      editar = &Venta::EditarDescuento;
      break;
    default:
      return false;
  }
  // Checked before the log entry, so an edit refused for this reason is not recorded as made.
  if (sincronizando_ && sincronizando_()) return false;
  EscribirLogOperaciones(
      QStringLiteral("Se editó col. %1 de grid en pantalla de ventas").arg(index.column()));
  const DerechosEdicion derechos = derechos_ ? derechos_() : DerechosEdicion{};
  ResultadoVenta resultado;
  try {
    resultado = (venta_.*editar)(index.row(), value.toString(), derechos);
  } catch (const std::exception& e) {
    // The sale is as it was: the edit is refused with the store's reason.
    if (fallo_)
      fallo_(e);
    else
      EscribirLogExcepciones(QStringLiteral(" Error al recalcular los detalles pedido : ") +
                             QString::fromUtf8(e.what()));
    return false;
  }
  // Sent for refused edits as well, so that a listener can show the reason; the return value then
  // tells the view that nothing was set.
  emit EdicionTerminada(resultado);
  return resultado.Aceptado();
}

}  // namespace zarvo
