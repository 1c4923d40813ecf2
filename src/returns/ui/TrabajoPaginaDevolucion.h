#pragma once

#include <QString>
#include <exception>

#include "core/Avisos.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Trabajos.h"
#include "returns/LNDevoluciones.h"

namespace zarvo::ui {

// What the busy square says while the returns pages wait on the back office.
inline const QString kEsperaConexion = QStringLiteral("Comprobando la conexión con el back office…");
inline const QString kEsperaRespuesta = QStringLiteral("Esperando la respuesta del back office…");

// What the cashier reads of a failure: a refusal of the returns is already
// in the cashier's words and needs no class name before it; any other
// failure reads as it is logged.
inline QString TextoAvisoDevolucion(const std::exception& e, const QString& contexto) {
  if (dynamic_cast<const ErrorDevolucion*>(&e)) return (contexto + QString::fromUtf8(e.what())).trimmed();
  return TextoExcepcion(e, contexto);
}

// A failure is logged whole and shown with what was being done.
inline void MostrarFalloDevolucion(Avisos& avisos, const std::exception& e, const QString& contexto) {
  EscribirLogExcepciones(TextoExcepcion(e, contexto));
  avisos.Mostrar(TextoAvisoDevolucion(e, contexto));
}

// The same for a failed back-office job.
inline void MostrarFalloTrabajo(Avisos& avisos, const std::exception_ptr& error, const QString& contexto) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    MostrarFalloDevolucion(avisos, e, contexto);
  } catch (...) {
    const QString texto = TextoFallo(error, contexto);
    EscribirLogExcepciones(texto);
    avisos.Mostrar(texto);
  }
}

}  // namespace zarvo::ui
