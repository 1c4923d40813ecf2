/*
 * Builds small named widgets for the screens. What it creates belongs to its Qt parent and is
 * deleted with it; given a null parent, the caller has to delete it.
 */
#include "core/ui/Controles.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvo::ui {

BotonRectangulo CrearBotonRectangulo(const QString& nombreRectangulo, const QString& nombreBoton,
                                     const QString& texto, QWidget* padre) {
  auto* rectangulo = new QFrame(padre);
  rectangulo->setObjectName(nombreRectangulo);
  rectangulo->setMinimumHeight(40);
  auto* boton = new QPushButton(texto, rectangulo);
  boton->setObjectName(nombreBoton);
  boton->setFlat(true);
  boton->setMinimumHeight(40);
  // The transparent, borderless button lets the frame's own look show through.
  boton->setStyleSheet(QStringLiteral("color: white; background: transparent; border: none;"));
  auto* capa = new QVBoxLayout(rectangulo);
  // Without margins the clickable area covers the whole frame.
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(boton);
  return {rectangulo, boton};
}

QLabel* CrearEtiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
  auto* etiqueta = new QLabel(texto, padre);
  etiqueta->setObjectName(nombre);
  return etiqueta;
}

}  // namespace zarvo::ui
