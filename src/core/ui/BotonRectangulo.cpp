#include "core/ui/BotonRectangulo.h"

#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QShortcutEvent>
#include <QVBoxLayout>

#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {

namespace {

// A button (or its rectangle) disabled by the screen looks disabled. A page
// disabled under a modal keeps its look: the modal's shade covers it.
class AspectoHabilitado : public QObject {
 public:
  AspectoHabilitado(QFrame* marco, QPushButton* boton) : QObject(marco), marco_(marco), boton_(boton) {
    marco->installEventFilter(this);
    boton->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* evento) override {
    if (evento->type() == QEvent::EnabledChange)
      EstiloBotonApagado(
          marco_, marco_->testAttribute(Qt::WA_ForceDisabled) || boton_->testAttribute(Qt::WA_ForceDisabled));
    return false;
  }

 private:
  QFrame* marco_;
  QPushButton* boton_;
};

// Qt hands a letter that several buttons hold to one of them as ambiguous;
// within one action that one clicks, a moment later as a mnemonic does.
class LetraDeUnaAccion : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() != QEvent::Shortcut || !static_cast<QShortcutEvent*>(evento)->isAmbiguous())
      return false;
    static_cast<QAbstractButton*>(objeto)->animateClick();
    return true;
  }
};

}  // namespace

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
  new AspectoHabilitado(marco, pulsador);
  if (rect) *rect = marco;
  return pulsador;
}

void UnaLetraUnaAccion(std::initializer_list<QAbstractButton*> botones) {
  auto* letra = new LetraDeUnaAccion(*botones.begin());
  for (QAbstractButton* boton : botones) boton->installEventFilter(letra);
}

}  // namespace zarvo::ui
