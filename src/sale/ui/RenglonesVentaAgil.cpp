/*
 * Draws sale lines as tall rows in a scroll area and highlights one of them. Mostrar drives it: it
 * keeps the leading rows that still match, has Crear build the rest, refreshes texts through
 * Escribir, then recolours all rows and marks the selection. filas_ holds the rows' widgets in
 * screen order, and the public methods address a row by its index there. The text getters read the
 * labels back, so they answer with what is on screen.
 */
#include "sale/ui/RenglonesVentaAgil.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {

namespace {

// Minimum row heights: 60 for a plain row, 70 with only a discount, and 60 + 23 = 83 with
// observations, whether or not there is a discount too.
constexpr int kAlto = 60;
constexpr int kAltoConDescuento = 70;
constexpr int kAltoObservaciones = 23;
// Red and green dark enough to read on the rows' grey.
const QString kRojo = QStringLiteral("#C00000");
const QString kVerde = QStringLiteral("#1B7A1B");

QLabel* Etiqueta(QWidget* padre, const QString& nombre, double puntos) {
  auto* etiqueta = new QLabel(padre);
  etiqueta->setObjectName(nombre);
  etiqueta->setWordWrap(true);
  QFont fuente = etiqueta->font();
  fuente.setPointSizeF(puntos * 0.6);
  etiqueta->setFont(fuente);
  return etiqueta;
}

// Replaces the label's whole style sheet, so the last colour wins. EnRojo later looks for the
// red's hex value in this text, so the value must stay written out in it.
void Color(QLabel* etiqueta, const QString& color) {
  etiqueta->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
}

}  // namespace

RenglonesVentaAgil::RenglonesVentaAgil(QWidget* padre) : QWidget(padre) {
  setObjectName(QStringLiteral("LayContProductos"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("scrollVentaAgil"));
  // The content follows the viewport's width, so long texts wrap; with no horizontal bar, anything
  // wider would be hard to reach.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setFrameShape(QFrame::NoFrame);
  // The product edit keeps the focus; Up and Down move the selection.
  scroll_->setFocusPolicy(Qt::NoFocus);
  // Created without a parent because setWidget below hands it to the scroll area, which then owns
  // it. Its layout has to be in place before that call.
  contenido_ = new QWidget;
  lista_ = new QVBoxLayout(contenido_);
  lista_->setContentsMargins(0, 0, 0, 0);
  lista_->setSpacing(0);
  // This stretch must stay the last item: it pushes the rows to the top, and Crear inserts in
  // front of it.
  lista_->addStretch(1);
  scroll_->setWidget(contenido_);
  raiz->addWidget(scroll_);
}

void RenglonesVentaAgil::Mostrar(const QList<RenglonAgil>& renglones, int seleccionado) {
  // Rows are kept while they still show the same lines in the same order;
  // from the first difference on they are built again.
  int iguales = 0;
  // Id and Baja must both match. Rows 7, 8, 9 against a list of 7, 7 with Baja, 8, 9 give iguales
  // = 1: rows 8 and 9 are deleted and three are built.
  while (iguales < Cantidad() && iguales < renglones.size() &&
         filas_[iguales].idDetalle == renglones[iguales].IdDetalleLocal &&
         filas_[iguales].baja == renglones[iguales].Baja)
    ++iguales;
  // Removing from the back leaves the kept rows at their positions, which also end their object
  // names. Deleting a container frees its labels and takes it out of the layout.
  while (Cantidad() > iguales) {
    delete filas_.back().contenedor;
    filas_.pop_back();
  }
  for (int i = 0; i < iguales; ++i) Escribir(filas_[i], renglones[i]);
  for (int i = iguales; i < renglones.size(); ++i) Crear(renglones[i]);
  // Reset first because MarcarRenglonVentaAgil ignores an index outside the list: with -1 or an
  // empty list, no row stays selected.
  seleccionado_ = -1;
  DesmarcarRenglonesVentaAgil();
  MarcarRenglonVentaAgil(seleccionado);
}

void RenglonesVentaAgil::EliminarRenglonesVentaAgil() {
  for (Fila& fila : filas_) delete fila.contenedor;
  filas_.clear();
  seleccionado_ = -1;
}

// Appends one row, so it must be called in list order. The row comes out filled but uncoloured;
// Mostrar colours it afterwards.
void RenglonesVentaAgil::Crear(const RenglonAgil& renglon) {
  const QString sufijo = renglon.Baja ? QStringLiteral("Baja") : QString();
  // Object names take the number without dashes and apostrophes, so AB-12 becomes AB12, while the
  // label shows it unchanged. The position k tells apart rows of the same product.
  const QString numero = QString(renglon.NumeroProducto).remove(u'-').remove(u'\'');
  const QString k = QString::number(filas_.size());
  Fila fila;
  fila.idDetalle = renglon.IdDetalleLocal;
  fila.baja = renglon.Baja;
  fila.contenedor = new QWidget(contenido_);
  fila.contenedor->setObjectName(QStringLiteral("layContainer") + sufijo + numero + k);
  auto* margen = new QVBoxLayout(fila.contenedor);
  margen->setContentsMargins(3, 5, 3, 0);
  fila.rectangulo = new QFrame(fila.contenedor);
  fila.rectangulo->setObjectName(QStringLiteral("recContainer") + sufijo +
                                 QString::number(renglon.IdDetalleLocal));
  margen->addWidget(fila.rectangulo);
  auto* horizontal = new QHBoxLayout(fila.rectangulo);
  horizontal->setContentsMargins(10, 0, 10, 0);

  auto* producto = new QWidget(fila.rectangulo);
  producto->setObjectName(QStringLiteral("layProducto") + sufijo + numero + k);
  auto* columnaProducto = new QVBoxLayout(producto);
  // The number and the name fill the row's height: wider margins cut the
  // name's descenders.
  columnaProducto->setContentsMargins(0, 2, 0, 2);
  columnaProducto->setSpacing(0);
  fila.numero = Etiqueta(producto, QStringLiteral("lblNumeroProducto") + sufijo + numero + k, 20);
  fila.nombre = Etiqueta(producto, QStringLiteral("lblNombreProducto") + sufijo + numero + k, 25.6);
  fila.observaciones = Etiqueta(producto, QStringLiteral("lblObservaciones") + sufijo + numero + k, 20);
  columnaProducto->addWidget(fila.numero);
  columnaProducto->addWidget(fila.nombre, 1);
  columnaProducto->addWidget(fila.observaciones);

  auto* medio = new QWidget(fila.rectangulo);
  medio->setObjectName(QStringLiteral("layCantidadPrecio") + sufijo + numero + k);
  auto* columnaMedio = new QVBoxLayout(medio);
  columnaMedio->setContentsMargins(0, 0, 0, 0);
  fila.cantidad = Etiqueta(medio, QStringLiteral("lblCantidadPrecio") + sufijo + numero + k, 25.6);
  fila.descuento = Etiqueta(medio, QStringLiteral("lblDescuento") + sufijo + numero + k, 20);
  columnaMedio->addWidget(fila.cantidad, 1);
  columnaMedio->addWidget(fila.descuento);

  auto* derecha = new QWidget(fila.rectangulo);
  derecha->setObjectName(QStringLiteral("layTotal") + sufijo + numero + k);
  derecha->setFixedWidth(300);
  auto* columnaTotal = new QVBoxLayout(derecha);
  columnaTotal->setContentsMargins(0, 0, 0, 0);
  fila.total = Etiqueta(derecha, QStringLiteral("lblTotal") + sufijo + numero + k, 25.6);
  fila.total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  columnaTotal->addWidget(fila.total);

  horizontal->addWidget(producto, 1);
  horizontal->addWidget(medio, 1);
  horizontal->addWidget(derecha);

  Escribir(fila, renglon);
  // count() - 1 is the place of the trailing stretch: with two rows count() is 3, and the new row
  // goes in at 2, below both.
  lista_->insertWidget(lista_->count() - 1, fila.contenedor);
  filas_.push_back(fila);
}

// Also runs on kept rows, so it sets both states of each optional label: a discount that has gone
// must hide its label again. Colours are left to Colorear.
void RenglonesVentaAgil::Escribir(Fila& fila, const RenglonAgil& renglon) {
  fila.numero->setText(renglon.NumeroProducto);
  fila.nombre->setText(renglon.Descripcion);
  fila.cantidad->setText(renglon.TextoCantidad);
  fila.total->setText(renglon.TextoTotal);
  fila.observaciones->setText(renglon.Observaciones);
  fila.observaciones->setVisible(!renglon.Observaciones.isEmpty());
  const bool conDescuento = !renglon.TextoDescuento.isEmpty();
  fila.descuento->setText(renglon.TextoDescuento);
  fila.descuento->setVisible(conDescuento);
  // With a discount the quantity drops to the bottom of its space, next to the discount under it;
  // alone, it is centred in the row's height.
  fila.cantidad->setAlignment(conDescuento ? Qt::AlignLeft | Qt::AlignBottom
                                           : Qt::AlignLeft | Qt::AlignVCenter);
  // The height follows the texts, so refreshing never lets it grow; a long
  // name wraps and its row grows with it.
  int alto = conDescuento && renglon.Observaciones.isEmpty() ? kAltoConDescuento : kAlto;
  if (!renglon.Observaciones.isEmpty()) alto += kAltoObservaciones;
  fila.contenedor->setMinimumHeight(alto);
}

// The selected row is white on the dark purple, a cancellation row on the
// dark pink: white reads on them from the row's top down.
void RenglonesVentaAgil::Colorear(const Fila& fila, bool marcado) {
  if (!marcado)
    EstiloRectanguloNegro(fila.rectangulo);
  else if (fila.baja)
    EstiloGradienteRosa(fila.rectangulo);
  else
    EstiloGradienteMoradoOscuro(fila.rectangulo);
  const QString blanco = QStringLiteral("#FFFFFF");
  const QString texto = marcado ? blanco : fila.baja ? kRojo : QStringLiteral("#000000");
  for (QLabel* etiqueta : {fila.numero, fila.nombre, fila.cantidad, fila.total, fila.observaciones})
    Color(etiqueta, texto);
  // The discount differs from the other texts only in an unselected ordinary row, where it is
  // green.
  Color(fila.descuento, marcado ? blanco : fila.baja ? kRojo : kVerde);
}

// Does not restore the row marked before, so call DesmarcarRenglonesVentaAgil first, as Mostrar
// does. An index out of range leaves the selection as it was.
void RenglonesVentaAgil::MarcarRenglonVentaAgil(int indice) {
  if (indice < 0 || indice >= Cantidad()) return;
  seleccionado_ = indice;
  Colorear(filas_[indice], true);
  scroll_->ensureWidgetVisible(filas_[indice].rectangulo);
}

// Changes only the colours: seleccionado_ keeps its value.
void RenglonesVentaAgil::DesmarcarRenglonesVentaAgil() {
  for (const Fila& fila : filas_) Colorear(fila, false);
}

// at() throws std::out_of_range for a bad index, here and in the getters below.
QString RenglonesVentaAgil::NombreRectangulo(int indice) const {
  return filas_.at(indice).rectangulo->objectName();
}
QString RenglonesVentaAgil::TextoCantidad(int indice) const { return filas_.at(indice).cantidad->text(); }
QString RenglonesVentaAgil::TextoTotal(int indice) const { return filas_.at(indice).total->text(); }
QString RenglonesVentaAgil::TextoDescuento(int indice) const { return filas_.at(indice).descuento->text(); }
bool RenglonesVentaAgil::EsBaja(int indice) const { return filas_.at(indice).baja; }
// A selected row has white texts whether cancelled or not, so its look is read from the
// rectangle's "relleno" property; for other rows the total's colour tells.
bool RenglonesVentaAgil::EnRojo(int indice) const {
  const Fila& fila = filas_.at(indice);
  if (indice == seleccionado_)
    return fila.rectangulo->property("relleno").toString() == QLatin1String("rosaOscuro");
  return fila.total->styleSheet().contains(kRojo);
}

}  // namespace zarvo::ui
