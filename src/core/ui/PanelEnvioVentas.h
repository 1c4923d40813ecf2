#pragma once

#include <QObject>
#include <exception>
#include <functional>

#include "core/ui/Servicios.h"
#include "sync/CorridaEnvioVentas.h"

namespace zarvo::ui {

// What a screen shows of a sales-send run: the busy overlay while the checks
// run, the synchronisation panel while the senders run on a worker, the
// closing message. The screen hands in its own buttons. Main thread.
class PanelEnvioVentas : public QObject {
  Q_OBJECT
 public:
  using Pantalla = sync::CorridaEnvioVentas::Origen;

  struct Enganches {
    // The screen's buttons given way to their labels (false) and back.
    std::function<void(bool)> MostrarBotones;
    // After the run, once the panel is gone (the history empties its grid).
    std::function<void()> AlTerminar;
  };

  PanelEnvioVentas(Servicios<SesionTienda, Modales, Ocupacion, PartesVentana> ventana, Pantalla pantalla,
                   Enganches enganches, QObject* padre);

  // The button's click: refused with a message while another run (or an
  // immediate upload) holds the synchronisation.
  void Iniciar();

  // Set by the composition root: opens the manager's settle panel, offered
  // after a run that named writes waiting on a lost answer.
  std::function<void()> RevisarPorConfirmar;

 signals:
  void Terminada();

 private:
  // The overlays gone and the screen's buttons back.
  void Terminar(bool iniciada);
  void MostrarFallo(const sync::CorridaEnvioVentas& corrida, const std::exception_ptr& error);
  void Cerrar(const sync::CorridaEnvioVentas& corrida);

  SesionTienda& tienda_;
  Modales& modales_;
  Ocupacion& ocupacion_;
  PartesVentana& partes_;
  const Pantalla pantalla_;
  Enganches enganches_;
};

}  // namespace zarvo::ui
