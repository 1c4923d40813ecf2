/*
 * Carries a manual send of sales from the click to the closing signal. Iniciar takes the
 * synchronisation, shows the busy overlay and describes the run as checks, a start hook and steps,
 * which a worker then executes. The start hook swaps the overlay for the synchronisation panel and
 * sets a shared flag, and that flag later tells the main thread how much of the screen to undo.
 * After a result or an exception the order is the same: Terminar clears the overlays, a message or
 * failure is reported, and Cerrar logs the end and emits Terminada.
 */
#include "core/ui/CorridaEnvioVentas.h"

#include <QLabel>
#include <atomic>
#include <memory>

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/modules/Conectividad.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/Ventana.h"
#include "sync/CorridaSincronizacion.h"
#include "sync/EnvioInmediato.h"
#include "sync/PasosEnvioVentas.h"

namespace zarvo::ui {

namespace {

struct Textos {
  QString inicio, termina;
};

Textos TextosDe(CorridaEnvioVentas::Pantalla pantalla) {
  if (pantalla == CorridaEnvioVentas::Pantalla::HistorialVentas)
    return {QStringLiteral("Inicia Proceso Sincronización Manual"),
            QStringLiteral("Termina Proceso Sincronización Manual")};
  return {QStringLiteral("Inicia Proceso Sincronización Manual Pantalla Ventas"),
          QStringLiteral("Termina Proceso Sincronización Manual Pantalla Ventas")};
}

}  // namespace

sync::SolicitudEnvio SolicitudEnvioDe(const Sesion& sesion) { return sync::SolicitudEnvioDe(sesion); }

CorridaEnvioVentas::CorridaEnvioVentas(Ventana& ventana, Pantalla pantalla, Enganches enganches,
                                       QObject* padre)
    : QObject(padre), ventana_(ventana), pantalla_(pantalla), enganches_(std::move(enganches)) {}

void CorridaEnvioVentas::Iniciar() {
  Sesion& sesion = ventana_.sesion();
  // Shared because the worker's function keeps it after this method returns.
  auto corrida = std::make_shared<sync::CorridaSincronizacion>(sesion, ventana_.PantallaSinc());
  if (!corrida->Tomada()) {
    // Nothing on the screen has changed yet, so there is nothing to undo. A refused click does not
    // emit Terminada.
    ventana_.avisos().Mostrar(sync::kSincronizacionEnCurso);
    return;
  }
  const bool historial = pantalla_ == Pantalla::HistorialVentas;
  const Textos textos = TextosDe(pantalla_);
  // The history logs its start at the click, while the sale screen's line is written by the worker
  // just before the run.
  if (historial) {
    EscribirLogOperaciones(textos.inicio);
  } else {
    // The sale buttons stay disabled until the run ends: F5 must not pay
    // while the senders read the store.
    if (enganches_.MostrarBotones) enganches_.MostrarBotones(false);
    ventana_.HabilitarPaginas(false);
  }
  PanelProgreso& progreso = ventana_.Progreso();
  progreso.ActivarIndicador(true);
  ventana_.MostrarModal(&progreso);

  Ventana* ventana = &ventana_;
  const AlmacenLocal* almacen = &ventana_.almacen();
  const sync::SolicitudEnvio solicitud = SolicitudEnvioDe(sesion);
  // Shared between the worker, which runs the steps, and the completion function, which reads the
  // same object to compose the final message.
  auto pasos = std::make_shared<sync::PasosEnvioVentas>([almacen] { return almacen->AbrirConexionTrabajo(); },
                                                        solicitud, &ventana_.PantallaSinc());
  pasos->opcionesVentas.formatoNumero = sesion.FormatoNumero;
  sync::DefinicionCorrida definicion;
  definicion.Comprobaciones.InicioSesionSinConexion = sesion.InicioSesionSinConexion;
  definicion.Comprobaciones.HayConexion = [] { return CheckInternet(); };
  definicion.Comprobaciones.ServiciosWebDisponibles = [p = solicitud.parametros] {
    return sync::VerificarConexionServiciosWeb(p);
  };
  definicion.Comprobaciones.SincronizandoFuera = [ventana] {
    return ventana->VerificarSeEstaSincronizando();
  };
  // Set once the panel replaced the busy overlay, read after the worker ended.
  auto iniciada = std::make_shared<std::atomic<bool>>(false);
  // The hook captures the window and a copy of the button function rather than this object. The
  // widget changes go through Sincronizar because the hook is called from the run, on the worker.
  definicion.AlIniciar = [ventana, historial, iniciada, mostrar = enganches_.MostrarBotones] {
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
  definicion.Pasos = pasos->Pasos(historial);

  ventana_.trabajos().Iniciar(
      this,
      [corrida, pasos, definicion, historial, textos] {
        if (!historial) EscribirLogOperaciones(textos.inicio);
        return corrida->Ejecutar(definicion);
      },
      [this, pasos, iniciada](const sync::ResultadoCorrida& r) {
        // The overlays go first, so that the message does not appear while they are still up.
        Terminar(*iniciada);
        if (r.Fin == sync::FinCorrida::Fallo) {
          MostrarFallo(r.Error);
        } else {
          const QString mensaje = sync::MensajeFinal(r, *pasos);
          if (!mensaje.isEmpty()) ventana_.avisos().Mostrar(mensaje);
          // A run that ended before its start hook leaves the flag false. Its message, if there is
          // one, is still shown, but the screen's closing hook is not called.
          if (*iniciada && enganches_.AlTerminar) enganches_.AlTerminar();
        }
        Cerrar();
      },
      [this, iniciada](const std::exception_ptr& error) {
        Terminar(*iniciada);
        MostrarFallo(error);
        Cerrar();
      },
      QThread::TimeCriticalPriority);
}

// The busy overlay is hidden in every case, since a run stopped at the checks never reached the
// hook that replaces it with the panel.
void CorridaEnvioVentas::Terminar(bool iniciada) {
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
  // With iniciada false, the history's condition is false and its untouched buttons are left
  // alone, while the sale screen's is true and its buttons return.
  if ((iniciada || !historial) && enganches_.MostrarBotones) enganches_.MostrarBotones(true);
}

// Rethrowing is how the stored exception's type and text are recovered. The pointer must not be
// null, as std::rethrow_exception requires. Something not derived from std::exception carries no
// text to show, so it is only logged, on either screen.
void CorridaEnvioVentas::MostrarFallo(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    if (pantalla_ == Pantalla::HistorialVentas) {
      EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error sinc. rápida : ")));
      ventana_.avisos().Mostrar(TextoExcepcion(e, QStringLiteral(" Error : ")));
    } else {
      // The sale screen's run only logs its failure.
      EscribirLogExcepciones(QStringLiteral("Ocurrio un error en la sincronización manual: ") +
                             QString::fromUtf8(e.what()));
    }
  } catch (...) {
    EscribirLogExcepciones(QStringLiteral("Ocurrio un error en la sincronización manual"));
  }
}

// The signal comes last, so its listeners find the pages enabled and the end already logged.
void CorridaEnvioVentas::Cerrar() {
  EscribirLogOperaciones(TextosDe(pantalla_).termina);
  ventana_.HabilitarPaginas(true);
  emit Terminada();
}

}  // namespace zarvo::ui
