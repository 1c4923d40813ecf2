#include "core/ui/BotonRectangulo.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {

QPushButton* BotonEnRectangulo(const char* rectangulo, const char* boton, const QString& texto,
                               QWidget* padre, QFrame** rect) {
  auto* marco = new QFrame(padre);
  if (rectangulo) marco->setObjectName(QLatin1String(rectangulo));
  marco->setFixedHeight(40);
  EstiloRectanguloBoton(marco);
  auto* pulsador = new QPushButton(texto, marco);
  pulsador->setObjectName(QLatin1String(boton));
  pulsador->setFlat(true);
  pulsador->setMinimumHeight(40);
  EstiloRectanguloNegro(pulsador);  // no fill and no border of its own
  EstiloEtiquetaBlanca(pulsador);
  auto* capa = new QVBoxLayout(marco);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(pulsador);
  if (rect) *rect = marco;
  return pulsador;
}

}  // namespace zarvo::ui
