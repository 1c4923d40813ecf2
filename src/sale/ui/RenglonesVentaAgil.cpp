#include "sale/ui/RenglonesVentaAgil.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/formats/Mascaras.h"
#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {

namespace {

constexpr int kAlto = 60;
constexpr int kAltoConDescuento = 70;
constexpr int kAltoObservaciones = 23;

QLabel* Etiqueta(QWidget* padre, const QString& nombre, double puntos) {
  auto* etiqueta = new QLabel(padre);
  etiqueta->setObjectName(nombre);
  etiqueta->setWordWrap(true);
  QFont fuente = etiqueta->font();
  fuente.setPointSizeF(puntos * 0.6);
  etiqueta->setFont(fuente);
  return etiqueta;
}

void Color(QLabel* etiqueta, const char* color) {
  etiqueta->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(color)));
}

}  // namespace

RenglonesVentaAgil::RenglonesVentaAgil(QWidget* padre) : QWidget(padre) {
  setObjectName(QStringLiteral("LayContProductos"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("scrollVentaAgil"));
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setFrameShape(QFrame::NoFrame);
  // The rows never take the focus: the product edit keeps it and Up/Down
  // move the selection.
  scroll_->setFocusPolicy(Qt::NoFocus);
  contenido_ = new QWidget;
  lista_ = new QVBoxLayout(contenido_);
  lista_->setContentsMargins(0, 0, 0, 0);
  lista_->setSpacing(0);
  lista_->addStretch(1);
  scroll_->setWidget(contenido_);
  raiz->addWidget(scroll_);
}

void RenglonesVentaAgil::EstablecerMascaras(const QString& numero, const QString& moneda) {
  mascaraNumero_ = QString(numero).remove(u',');
  mascaraMoneda_ = QString(moneda).remove(u' ');
}

void RenglonesVentaAgil::EliminarRenglonesVentaAgil() {
  for (Fila& fila : filas_) delete fila.rectangulo->parentWidget();
  filas_.clear();
  seleccionado_ = -1;
}

void RenglonesVentaAgil::CrearRenglonVentaAgil(const RenglonAgil& renglon) {
  DesmarcarRenglonesVentaAgil();
  Crear(renglon, false);
  if (renglon.Linea.Baja) Crear(renglon, true);
  seleccionado_ = Cantidad() - 1;
  Colorear(filas_.back(), true);
  scroll_->ensureWidgetVisible(filas_.back().rectangulo);
}

void RenglonesVentaAgil::Crear(const RenglonAgil& renglon, bool baja) {
  const QString sufijo = baja ? QStringLiteral("Baja") : QString();
  const QString numero = QString(renglon.NumeroProducto).remove(u'-').remove(u'\'');
  const QString k = QString::number(filas_.size());
  auto* contenedor = new QWidget(contenido_);
  contenedor->setObjectName(QStringLiteral("layContainer") + sufijo + numero + k);
  auto* margen = new QVBoxLayout(contenedor);
  margen->setContentsMargins(3, 5, 3, 0);
  Fila fila;
  fila.idDetalle = renglon.Linea.IdDetalleLocal;
  fila.baja = baja;
  fila.rectangulo = new QFrame(contenedor);
  fila.rectangulo->setObjectName(QStringLiteral("recContainer") + sufijo +
                                 QString::number(renglon.Linea.IdDetalleLocal));
  margen->addWidget(fila.rectangulo);
  auto* fila_ = new QHBoxLayout(fila.rectangulo);
  fila_->setContentsMargins(10, 0, 10, 0);

  auto* producto = new QWidget(fila.rectangulo);
  producto->setObjectName(QStringLiteral("layProducto") + sufijo + numero + k);
  auto* columnaProducto = new QVBoxLayout(producto);
  columnaProducto->setContentsMargins(0, 7, 0, 7);
  fila.numero = Etiqueta(producto, QStringLiteral("lblNumeroProducto") + sufijo + numero + k, 20);
  fila.numero->setText(renglon.NumeroProducto);
  fila.nombre = Etiqueta(producto, QStringLiteral("lblNombreProducto") + sufijo + numero + k, 25.6);
  fila.nombre->setText(renglon.Descripcion);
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

  fila_->addWidget(producto, 1);
  fila_->addWidget(medio, 1);
  fila_->addWidget(derecha);

  Escribir(fila, renglon.Linea);
  lista_->insertWidget(lista_->count() - 1, contenedor);
  filas_.push_back(fila);
}

void RenglonesVentaAgil::Escribir(Fila& fila, const TPedidoDetalle& linea) const {
  QString cantidad = FormatearNumero(linea.Cantidad, mascaraNumero_);
  if (!linea.ClaveUnidad.isEmpty()) cantidad += u' ' + linea.ClaveUnidad;
  // A cancellation row without a unit reads as a quantity taken back.
  if (fila.baja && linea.ClaveUnidad.isEmpty()) cantidad.prepend(u'-');
  const double unitario = linea.Cantidad != 0 ? linea.Total / linea.Cantidad : 0;
  fila.cantidad->setText(cantidad + QStringLiteral(" X ") + FormatearNumero(unitario, mascaraMoneda_));
  fila.total->setText(FormatearNumero(linea.Total, mascaraMoneda_));
  const QString observaciones = linea.Observaciones.trimmed();
  fila.observaciones->setText(observaciones);
  fila.observaciones->setVisible(!observaciones.isEmpty());
  const bool conDescuento = linea.PorcentajeDescuento > 0;
  fila.descuento->setVisible(conDescuento);
  fila.descuento->setText(conDescuento ? QLocale::c().toString(linea.PorcentajeDescuento, 'g', 15) +
                                             QStringLiteral("% de descuento")
                                       : QString());
  fila.cantidad->setAlignment(conDescuento ? Qt::AlignLeft | Qt::AlignBottom : Qt::AlignLeft | Qt::AlignVCenter);
  int alto = conDescuento && observaciones.isEmpty() ? kAltoConDescuento : kAlto;
  if (!observaciones.isEmpty()) alto += kAltoObservaciones;
  fila.rectangulo->parentWidget()->setFixedHeight(alto);
}

void RenglonesVentaAgil::Colorear(const Fila& fila, bool marcado) const {
  if (marcado)
    EstiloGradienteMorado(fila.rectangulo);
  else
    EstiloRectanguloNegro(fila.rectangulo);
  for (QLabel* etiqueta : {fila.numero, fila.nombre, fila.cantidad, fila.total, fila.observaciones}) {
    if (fila.baja)
      Color(etiqueta, "#FF0000");
    else
      Color(etiqueta, marcado ? "#FFFFFF" : "#000000");
  }
  if (fila.baja)
    Color(fila.descuento, "#FF0000");
  else
    Color(fila.descuento, marcado ? "#FFFFFF" : "#32A932");
}

void RenglonesVentaAgil::RefrescarRenglonesVentaAgil(const APedidoDetalle& lineas) {
  for (Fila& fila : filas_) {
    if (fila.baja) continue;
    for (auto it = lineas.crbegin(); it != lineas.crend(); ++it) {
      if (it->IdDetalleLocal == fila.idDetalle && !it->Baja) {
        Escribir(fila, *it);
        break;
      }
    }
  }
}

void RenglonesVentaAgil::MarcarRenglonVentaAgil(int indice) {
  if (indice < 0 || indice >= Cantidad()) return;
  seleccionado_ = indice;
  Colorear(filas_[indice], true);
  scroll_->ensureWidgetVisible(filas_[indice].rectangulo);
}

void RenglonesVentaAgil::DesmarcarRenglonesVentaAgil() {
  for (const Fila& fila : filas_) Colorear(fila, false);
}

bool RenglonesVentaAgil::MoverSeleccion(int paso) {
  const int destino = seleccionado_ + paso;
  if (seleccionado_ < 0 || destino < 0 || destino >= Cantidad()) return false;
  DesmarcarRenglonesVentaAgil();
  MarcarRenglonVentaAgil(destino);
  return true;
}

int RenglonesVentaAgil::IdDetalleSeleccionado() const {
  if (seleccionado_ < 0 || seleccionado_ >= Cantidad()) return 0;
  return filas_[seleccionado_].idDetalle;
}

QFrame* RenglonesVentaAgil::Rectangulo(int indice) const { return filas_.at(indice).rectangulo; }
QString RenglonesVentaAgil::TextoCantidad(int indice) const { return filas_.at(indice).cantidad->text(); }
QString RenglonesVentaAgil::TextoTotal(int indice) const { return filas_.at(indice).total->text(); }
QString RenglonesVentaAgil::TextoDescuento(int indice) const { return filas_.at(indice).descuento->text(); }
bool RenglonesVentaAgil::EsBaja(int indice) const { return filas_.at(indice).baja; }

}  // namespace zarvo::ui
