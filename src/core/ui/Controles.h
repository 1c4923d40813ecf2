#pragma once

#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace zarvo::ui {

// A screen button: a flat button filling its rectangle, which carries the
// look (the style sheet finds the rectangle by its name).
struct BotonRectangulo {
  QFrame* rectangulo;
  QPushButton* boton;
};
BotonRectangulo CrearBotonRectangulo(const QString& nombreRectangulo, const QString& nombreBoton,
                                     const QString& texto, QWidget* padre);

// A label named as given.
QLabel* CrearEtiqueta(const QString& nombre, const QString& texto, QWidget* padre);

}  // namespace zarvo::ui
