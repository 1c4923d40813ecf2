#include "core/ui/PanelEnvioVentas.h"

#include <QLabel>
#include <atomic>
#include <memory>

#include "core/ui/PanelesLogin.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {

PanelEnvioVentas::PanelEnvioVentas(Ventana& ventana, Pantalla pantalla, Enganches enganches, QObject* padre)
    : QObject(padre), ventana_(ventana), pantalla_(pantalla), enganches_(std::move(enganches)) {}

void PanelEnvioVentas::Iniciar() {
  auto corrida = std::make_shared<sync::CorridaEnvioVentas>(ventana_.sesion(), ventana_.almacen(),
                                                            ventana_.PantallaSinc(), pantalla_);
  if (!corrida->Tomada()) {
    ventana_.avisos().Mostrar(sync::kSincronizacionEnCurso);
    return;
  }
  const bool historial = pantalla_ == Pantalla::HistorialVentas;
  corrida->Aceptar();
  if (!historial) {
    // The sale buttons stay disabled until the run ends: F5 must not pay
    // while the senders read the store.
    if (enganches_.MostrarBotones) enganches_.MostrarBotones(false);
    ventana_.HabilitarPaginas(false);
  }
  PanelProgreso& progreso = ventana_.Progreso();
  progreso.ActivarIndicador(true);
  ventana_.MostrarModal(&progreso);

  Ventana* ventana = &ventana_;
  corrida->SincronizandoFuera = [ventana] { return ventana->VerificarSeEstaSincronizando(); };
  // Set once the panel replaced the busy overlay, read after the worker ended.
  auto iniciada = std::make_shared<std::atomic<bool>>(false);
  corrida->AlIniciar = [ventana, historial, iniciada, mostrar = enganches_.MostrarBotones] {
    ventana->Sincronizar([ventana, historial, mostrar] {
      PanelProgreso& progreso = ventana->Progreso();
      progreso.ActivarIndicador(false);
      ventana->OcultarModal(&progreso);
      if (historial && mostrar) mostrar(false);
      PanelDescarga& panel = ventana->PanelSincronizacion();
      panel.PrepararDescarga();
      panel.lblContadorActualizacion->hide();
      ventana->MostrarModal(&panel);
    });
    *iniciada = true;
  };

  ventana_.trabajos().Iniciar(
      this, [corrida] { return corrida->Ejecutar(); },
      [this, corrida, iniciada](const sync::ResultadoCorrida& r) {
        Terminar(*iniciada);
        if (r.Fin == sync::FinCorrida::Fallo) {
          MostrarFallo(*corrida, r.Error);
        } else {
          const QString mensaje = corrida->MensajeFinal(r);
          if (!mensaje.isEmpty()) ventana_.avisos().Mostrar(mensaje);
          if (*iniciada && enganches_.AlTerminar) enganches_.AlTerminar();
        }
        Cerrar(*corrida);
      },
      [this, corrida, iniciada](const std::exception_ptr& error) {
        Terminar(*iniciada);
        MostrarFallo(*corrida, error);
        Cerrar(*corrida);
      },
      QThread::TimeCriticalPriority);
}

void PanelEnvioVentas::Terminar(bool iniciada) {
  PanelProgreso& progreso = ventana_.Progreso();
  progreso.ActivarIndicador(false);
  ventana_.OcultarModal(&progreso);
  if (iniciada) {
    PanelDescarga& panel = ventana_.PanelSincronizacion();
    panel.Restaurar();
    ventana_.OcultarModal(&panel);
  }
  // The history's buttons gave way only once the run started; the sale
  // screen's at the click.
  const bool historial = pantalla_ == Pantalla::HistorialVentas;
  if ((iniciada || !historial) && enganches_.MostrarBotones) enganches_.MostrarBotones(true);
}

void PanelEnvioVentas::MostrarFallo(const sync::CorridaEnvioVentas& corrida,
                                    const std::exception_ptr& error) {
  const QString mensaje = corrida.Fallo(error);
  if (!mensaje.isEmpty()) ventana_.avisos().Mostrar(mensaje);
}

void PanelEnvioVentas::Cerrar(const sync::CorridaEnvioVentas& corrida) {
  corrida.Cerrar();
  ventana_.HabilitarPaginas(true);
  emit Terminada();
}

}  // namespace zarvo::ui
