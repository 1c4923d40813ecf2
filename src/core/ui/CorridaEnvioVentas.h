#pragma once

#include <QObject>
#include <exception>
#include <functional>

#include "sync/EnvioVentas.h"

namespace zarvo {
struct Sesion;
}

namespace zarvo::ui {

class Ventana;

// A sales-send run started from a screen: the busy overlay while the checks
// run, the synchronisation panel while the senders run on a worker, the
// closing message. The sales history and the sale screen differ in their
// log lines, in what an error shows and in their own buttons, which the
// screen hands in. Main thread.
class CorridaEnvioVentas : public QObject {
  Q_OBJECT
 public:
  enum class Pantalla { HistorialVentas, Venta };

  struct Enganches {
    // The screen's buttons given way to their labels (false) and back.
    std::function<void(bool)> MostrarBotones;
    // After the run, once the panel is gone (the history empties its grid).
    std::function<void()> AlTerminar;
  };

  CorridaEnvioVentas(Ventana& ventana, Pantalla pantalla, Enganches enganches, QObject* padre);

  // The button's click: refused with a message while another run (or an
  // immediate upload) holds the synchronisation.
  void Iniciar();

 signals:
  void Terminada();

 private:
  // The overlays gone and the screen's buttons back.
  void Terminar(bool iniciada);
  void MostrarFallo(const std::exception_ptr& error);
  void Cerrar();

  Ventana& ventana_;
  const Pantalla pantalla_;
  Enganches enganches_;
};

// What an upload needs of the session (login values, device, services
// address with a transport of its own, company). Main thread.
sync::SolicitudEnvio SolicitudEnvioDe(const Sesion& sesion);

}  // namespace zarvo::ui
