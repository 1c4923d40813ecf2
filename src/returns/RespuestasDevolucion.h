#pragma once

#include <QList>
#include <QString>
#include <exception>
#include <optional>

#include "backoffice/soap/Respuesta.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "returns/LNDevoluciones.h"

namespace zarvo::devoluciones {

inline const QString kSinRespuesta = QStringLiteral("El servicio no respondió");

// The rows of an array answer: none when it reports a failure; throws when
// it carries no status at all (no answer).
template <class R>
QList<R> Filas(const QList<R>& respuesta) {
  const auto estado = backoffice::soap::EstadoPrimerElemento(respuesta);
  if (!estado) throw ErrorDevolucion(kSinRespuesta);
  if (!estado->Exito()) return {};
  const auto filas = backoffice::soap::FilasTrasEstado(respuesta);
  return QList<R>(filas.begin(), filas.end());
}

// A failure of a back-office step: the text shown (class, context,
// message), written to the exception log as well. Any thread.
inline QString FalloRegistrado(const std::exception& e, const QString& contexto) {
  const QString texto = TextoExcepcion(e, contexto);
  EscribirLogExcepciones(texto);
  return texto;
}

// The message of a refused or missing answer; empty when it was accepted.
inline QString Rechazo(const std::optional<backoffice::respuesta>& r) {
  if (!r) return kSinRespuesta;
  if (r->idRespuesta == 0) return {};
  return r->mensajeRespuesta.isEmpty() ? QStringLiteral("El servicio rechazó la operación")
                                       : r->mensajeRespuesta;
}

}  // namespace zarvo::devoluciones
