#include "returns/ui/PanelesDevolucion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {

PanelDevolucion::PanelDevolucion(const char* nombre, const QString& titulo, int ancho, int alto,
                                 QWidget* parent)
    : QFrame(parent) {
  setObjectName(QLatin1String(nombre));
  auto* cuerpo = new QFrame(this);
  EstiloRectanguloBlanco(cuerpo);
  cuerpo->setFixedSize(ancho, alto);
  auto* externo = new QVBoxLayout(this);
  externo->setContentsMargins(0, 0, 0, 0);
  externo->addWidget(cuerpo);
  contenido_ = new QVBoxLayout(cuerpo);
  if (!titulo.isEmpty()) {
    auto* encabezado = new QLabel(titulo, cuerpo);
    encabezado->setAlignment(Qt::AlignCenter);
    QFont letra = encabezado->font();
    letra.setPointSize(16);
    encabezado->setFont(letra);
    contenido_->addWidget(encabezado);
  }
  hide();
}

QWidget* EdicionConBorrar(QLineEdit* edicion, const char* nombreBoton, QPushButton** boton, QWidget* padre) {
  auto* fila = new QWidget(padre);
  auto* disposicion = new QHBoxLayout(fila);
  disposicion->setContentsMargins(0, 0, 0, 0);
  disposicion->setSpacing(0);
  edicion->setParent(fila);
  auto* borrar = new QPushButton(QStringLiteral("×"), fila);
  if (nombreBoton) borrar->setObjectName(QLatin1String(nombreBoton));
  borrar->setFixedWidth(24);
  borrar->setFocusPolicy(Qt::NoFocus);
  QObject::connect(borrar, &QPushButton::clicked, edicion, &QLineEdit::clear);
  disposicion->addWidget(edicion, 1);
  disposicion->addWidget(borrar);
  if (boton) *boton = borrar;
  return fila;
}

QLabel* EtiquetaDevolucion(const char* nombre, const QString& texto, QWidget* padre) {
  auto* etiqueta = new QLabel(texto, padre);
  if (nombre) etiqueta->setObjectName(QLatin1String(nombre));
  return etiqueta;
}

QLineEdit* EdicionDevolucion(const char* nombre, QWidget* padre) {
  auto* edicion = new QLineEdit(padre);
  edicion->setObjectName(QLatin1String(nombre));
  EstiloFondoControl(edicion);
  return edicion;
}

QPushButton* BotonDevolucion(const char* nombre, const QString& texto, QWidget* padre) {
  auto* boton = new QPushButton(texto, padre);
  boton->setObjectName(QLatin1String(nombre));
  return boton;
}

}  // namespace zarvo::ui
