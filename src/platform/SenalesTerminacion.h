#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace zarvo::plataforma {

// SIGTERM, SIGINT and SIGHUP (a shutdown, Ctrl+C, a closed terminal) end
// the program the way its window's close does, not at once: the handler
// only writes a byte to a pipe, and alRecibir runs on the main thread once
// the event loop reads it. A second signal meanwhile takes the signals'
// former handling (the default: the program ends at once), which also
// comes back with this object's end. One such object at a time.
class SenalesTerminacion : public QObject {
 public:
  explicit SenalesTerminacion(std::function<void()> alRecibir, QObject* padre = nullptr);
  ~SenalesTerminacion() override;
  SenalesTerminacion(const SenalesTerminacion&) = delete;
  SenalesTerminacion& operator=(const SenalesTerminacion&) = delete;

  // Whether the handlers are in place (false: the pipe could not be made,
  // and the signals keep their default action).
  bool Activas() const { return notificador_ != nullptr; }

 private:
  void Leer();

  std::function<void()> alRecibir_;
  QSocketNotifier* notificador_ = nullptr;
  bool recibida_ = false;
};

}  // namespace zarvo::plataforma
