#include "core/Trabajos.h"

#include <QEventLoop>
#include <cstdlib>
#include <stdexcept>

#include "core/Excepciones.h"

namespace zarvo {

Trabajos::Trabajos(QObject* parent) : QObject(parent) {}

Trabajos::~Trabajos() { Esperar(); }

void Trabajos::EstablecerEspera(std::function<void(Espera, bool, const QString&)> mostrar) {
  mostrarEspera_ = std::move(mostrar);
}

void Trabajos::MostrarEspera(Espera espera, bool mostrar, const QString& texto) {
  if (mostrarEspera_) mostrarEspera_(espera, mostrar, texto);
}

void Trabajos::Lanzar(std::function<std::function<void()>()> enHilo, QThread::Priority prioridad,
                      std::optional<Espera> espera, std::optional<QString> abandonable,
                      const QString& textoEspera) {
  ++enCurso_;
  if (abandonable) preguntas_.append(*abandonable);
  if (espera) MostrarEspera(*espera, true, textoEspera);
  QThread* hilo = QThread::create([this, enHilo = std::move(enHilo), espera, abandonable] {
    std::function<void()> respuesta = enHilo();
    // This object outlives the answer: it waits for every job before it goes.
    QMetaObject::invokeMethod(
        this,
        [this, respuesta = std::move(respuesta), espera, abandonable] {
          Entregar(respuesta, espera, abandonable);
        },
        Qt::QueuedConnection);
  });
  hilo->setParent(this);
  connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
  hilo->start(prioridad);
}

void Trabajos::Entregar(const std::function<void()>& respuesta, std::optional<Espera> espera,
                        const std::optional<QString>& abandonable) {
  // The job stops counting once its answer is handled, however that ends.
  struct Fin {
    Trabajos& trabajos;
    const std::optional<QString>& abandonable;
    ~Fin() {
      if (abandonable) trabajos.preguntas_.removeOne(*abandonable);
      if (--trabajos.enCurso_ == 0) emit trabajos.SinTrabajos();
    }
  } fin{*this, abandonable};
  if (espera) MostrarEspera(*espera, false);
  respuesta();
}

void Trabajos::Esperar() {
  while (enCurso_ > 0) {
    QEventLoop bucle;
    connect(this, &Trabajos::SinTrabajos, &bucle, &QEventLoop::quit);
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
  }
  // Every answer is handled: the workers have only their return left.
  for (QThread* hilo : findChildren<QThread*>(Qt::FindDirectChildrenOnly)) hilo->wait();
}

void Trabajos::Abandonar() {
  if (enCurso_ > Abandonables()) return;
  // A worker cannot be stopped nor waited for here: the process ends with
  // it, as a cut-off run would, and the next run finishes its work.
  if (terminar_)
    terminar_();
  else
    std::_Exit(0);
}

QString TextoFallo(const std::exception_ptr& error, const QString& contexto) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return TextoExcepcion(e, contexto);
  } catch (...) {
    return TextoExcepcion(std::runtime_error("Error desconocido"), contexto);
  }
}

}  // namespace zarvo
