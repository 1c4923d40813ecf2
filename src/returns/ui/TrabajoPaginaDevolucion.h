#pragma once

#include <QString>
#include <exception>

#include "core/Logs.h"
#include "core/Trabajos.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {

// While a returns page works, the other pages wait and the progress shows.
inline void OcuparPaginaDevolucion(Ventana& ventana, bool ocupada) {
  ventana.HabilitarPaginas(!ocupada);
  PanelProgreso& progreso = ventana.Progreso();
  progreso.ActivarIndicador(ocupada);
  if (ocupada)
    ventana.MostrarModal(&progreso);
  else
    ventana.OcultarModal(&progreso);
}

// A failed back-office job is logged and shown with what was being done.
inline void MostrarFalloTrabajo(Ventana& ventana, const std::exception_ptr& error, const QString& contexto) {
  const QString texto = TextoFallo(error, contexto);
  EscribirLogExcepciones(texto);
  ventana.avisos().Mostrar(texto);
}

}  // namespace zarvo::ui
