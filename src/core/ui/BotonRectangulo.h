#pragma once

#include <QString>
#include <initializer_list>

class QAbstractButton;
class QFrame;
class QPushButton;
class QWidget;

namespace zarvo::ui {

// A screen's button: a rectangle that carries the look (by its name in the
// style sheet, or a style routine; else the action buttons' purple) with a
// flat button over it that takes the click and shows the text in white. rectangulo may be null (an
// unnamed rectangle); the rectangle is handed back through rect.
QPushButton* BotonEnRectangulo(const char* rectangulo, const char* boton, const QString& texto,
                               QWidget* padre, QFrame** rect);

// Buttons of one action shown together under one Alt+letter (the same
// delete in two places of a screen): the letter does the action, where a
// letter two buttons share would only move the focus between them.
void UnaLetraUnaAccion(std::initializer_list<QAbstractButton*> botones);

}  // namespace zarvo::ui
