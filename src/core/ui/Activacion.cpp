/*
 * Asks for a window's activation from a repeating timer until it is granted or the tries run out,
 * then runs the callback once and deletes itself. The helper is a child of the top-level window,
 * so a window destroyed first takes the timer and the callback with it.
 */
#include "core/ui/Activacion.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zarvo::ui {
namespace {

constexpr int kIntervaloMs = 100;
// Iniciar makes one request, ticks 1 to 19 repeat it, and tick 20 gives up.
constexpr int kIntentos = 20;

class Activacion final : public QObject {
 public:
  Activacion(QWidget* ventana, std::function<void()> alActivarse)
      : QObject(ventana), ventana_(ventana), alActivarse_(std::move(alActivarse)) {
    reloj_.setInterval(kIntervaloMs);
    connect(&reloj_, &QTimer::timeout, this, &Activacion::Intentar);
  }

  void Iniciar() {
    ventana_->activateWindow();
    reloj_.start();
  }

  void IniciarAlMostrarse() {
    ventana_->winId();  // the native window exists from now on
    ventana_->windowHandle()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::Expose && static_cast<QWindow*>(objeto)->isExposed()) {
      // Removed first, so a later expose does not start the requests again.
      objeto->removeEventFilter(this);
      Iniciar();
    }
    return false;
  }

 private:
  void Intentar() {
    if (ventana_->isActiveWindow() || ++intentos_ >= kIntentos) {
      reloj_.stop();
      alActivarse_();
      // Deferred because this runs inside a signal of reloj_, a member that dies with the object.
      deleteLater();
      return;
    }
    ventana_->activateWindow();
  }

  QWidget* ventana_;
  std::function<void()> alActivarse_;
  QTimer reloj_;
  int intentos_ = 0;
};

}  // namespace

void ActivarVentana(QWidget* ventana, std::function<void()> alActivarse, bool alMostrarse) {
  auto* activacion = new Activacion(ventana->window(), std::move(alActivarse));
  if (alMostrarse)
    activacion->IniciarAlMostrarse();
  else
    activacion->Iniciar();
}

}  // namespace zarvo::ui
