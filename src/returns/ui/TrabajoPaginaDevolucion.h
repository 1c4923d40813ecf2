#pragma once

#include <QString>
#include <exception>

#include "core/Avisos.h"
#include "core/Logs.h"
#include "core/Trabajos.h"

namespace zarvo::ui {

// A failed back-office job is logged and shown with what was being done.
inline void MostrarFalloTrabajo(Avisos& avisos, const std::exception_ptr& error, const QString& contexto) {
  const QString texto = TextoFallo(error, contexto);
  EscribirLogExcepciones(texto);
  avisos.Mostrar(texto);
}

}  // namespace zarvo::ui
