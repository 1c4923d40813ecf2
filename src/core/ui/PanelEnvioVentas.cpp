#include "core/ui/PanelEnvioVentas.h"

#include <QLabel>
#include <atomic>
#include <memory>

#include "core/ui/PanelesLogin.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {

PanelEnvioVentas::PanelEnvioVentas(Servicios<SesionTienda, Modales, Ocupacion, PartesVentana> ventana,
                                   Pantalla pantalla, Enganches enganches, QObject* padre)
    : QObject(padre),
      tienda_(ventana),
      modales_(ventana),
      ocupacion_(ventana),
      partes_(ventana),
      pantalla_(pantalla),
      enganches_(std::move(enganches)) {}

void PanelEnvioVentas::Iniciar() {
  auto corrida = std::make_shared<sync::CorridaEnvioVentas>(tienda_.sesion(), tienda_.almacen(),
                                                            partes_.PantallaSinc(), pantalla_);
  if (!corrida->Tomada()) {
    tienda_.avisos().Mostrar(sync::kSincronizacionEnCurso);
    return;
  }
  const bool historial = pantalla_ == Pantalla::HistorialVentas;
  corrida->Aceptar();
  if (!historial) {
    // The sale buttons stay disabled until the run ends: F5 must not pay
    // while the senders read the store.
    if (enganches_.MostrarBotones) enganches_.MostrarBotones(false);
    modales_.HabilitarPaginas(false);
  }
  PanelProgreso& progreso = ocupacion_.Progreso();
  progreso.ActivarIndicador(true);
  // The checks ask the back office and may wait up to the call limit.
  progreso.MostrarTexto(QStringLiteral("Enviando ventas al servidor…"));
  modales_.MostrarModal(&progreso);

  SesionTienda* tienda = &tienda_;
  corrida->SincronizandoFuera = [tienda] { return tienda->VerificarSeEstaSincronizando(); };
  // Set once the panel replaced the busy overlay, read after the worker ended.
  auto iniciada = std::make_shared<std::atomic<bool>>(false);
  corrida->AlIniciar = [modales = &modales_, ocupacion = &ocupacion_, partes = &partes_, historial, iniciada,
                        mostrar = enganches_.MostrarBotones] {
    ocupacion->Sincronizar([modales, ocupacion, partes, historial, mostrar] {
      PanelProgreso& progreso = ocupacion->Progreso();
      progreso.ActivarIndicador(false);
      modales->OcultarModal(&progreso);
      if (historial && mostrar) mostrar(false);
      PanelDescarga& panel = partes->PanelSincronizacion();
      panel.PrepararDescarga();
      panel.MostrarContador(false);
      modales->MostrarModal(&panel);
    });
    *iniciada = true;
  };

  // Cut off by a close, its marks let the next run finish it.
  ocupacion_.trabajos().IniciarAbandonable(
      this, sync::kCerrarConEnvioVentasEnCurso, [corrida] { return corrida->Ejecutar(); },
      [this, corrida, iniciada](const sync::ResultadoCorrida& r) {
        Terminar(*iniciada);
        if (r.Fin == sync::FinCorrida::Fallo) {
          MostrarFallo(*corrida, r.Error);
        } else {
          const QString mensaje = corrida->MensajeFinal(r);
          if (!mensaje.isEmpty()) tienda_.avisos().Mostrar(mensaje);
          if (*iniciada && enganches_.AlTerminar) enganches_.AlTerminar();
        }
        Cerrar(*corrida);
        // Asked once the pages are back, so the key modal keeps them.
        if (r.Fin != sync::FinCorrida::Fallo && corrida->HayPorConfirmar() && RevisarPorConfirmar &&
            tienda_.avisos().Preguntar(sync::kRevisarPorConfirmar))
          RevisarPorConfirmar();
      },
      [this, corrida, iniciada](const std::exception_ptr& error) {
        Terminar(*iniciada);
        MostrarFallo(*corrida, error);
        Cerrar(*corrida);
      },
      QThread::TimeCriticalPriority);
}

void PanelEnvioVentas::Terminar(bool iniciada) {
  PanelProgreso& progreso = ocupacion_.Progreso();
  progreso.ActivarIndicador(false);
  modales_.OcultarModal(&progreso);
  if (iniciada) {
    PanelDescarga& panel = partes_.PanelSincronizacion();
    panel.Restaurar();
    modales_.OcultarModal(&panel);
  }
  // The history's buttons gave way only once the run started; the sale
  // screen's at the click.
  const bool historial = pantalla_ == Pantalla::HistorialVentas;
  if ((iniciada || !historial) && enganches_.MostrarBotones) enganches_.MostrarBotones(true);
}

void PanelEnvioVentas::MostrarFallo(const sync::CorridaEnvioVentas& corrida,
                                    const std::exception_ptr& error) {
  const QString mensaje = corrida.Fallo(error);
  if (!mensaje.isEmpty()) tienda_.avisos().Mostrar(mensaje);
}

void PanelEnvioVentas::Cerrar(const sync::CorridaEnvioVentas& corrida) {
  corrida.Cerrar();
  modales_.HabilitarPaginas(true);
  emit Terminada();
}

}  // namespace zarvo::ui
