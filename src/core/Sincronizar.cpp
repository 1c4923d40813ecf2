/*
 * Lets a worker run a function on the main thread and wait for it, with exceptions carried back.
 */
#include "core/Sincronizar.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>

namespace zarvo {

bool EsHiloPrincipal() {
  auto* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

void Sincronizar(const std::function<void()>& fn) {
  // A blocking queued call to the caller's own thread would deadlock.
  if (EsHiloPrincipal()) {
    fn();
    return;
  }
  std::exception_ptr error;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        // The exception must not escape into Qt's event loop.
        try {
          fn();
        } catch (...) {
          error = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (error) std::rethrow_exception(error);
}

}  // namespace zarvo
