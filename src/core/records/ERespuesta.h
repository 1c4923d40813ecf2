#pragma once

#include <QString>
#include <exception>

namespace zarvo {

// The result of a business routine: -1 until the routine sets it, so one
// that fails early never reports success; 0 on success.
struct TRespuesta {
  int IdRespuesta = -1;
  // What a screen may show: always a sentence for the cashier.
  QString MensajeRespuesta;
  QString ValorRespuesta;
  // The engine's own text of a failure (a caught exception), kept apart
  // for the exception log; empty when the routine refused on its own.
  QString DetalleTecnico;

  bool FalloTecnico() const { return !DetalleTecnico.isEmpty(); }
  // What the exception log keeps of a failure.
  const QString& TextoParaLog() const { return FalloTecnico() ? DetalleTecnico : MensajeRespuesta; }
};

inline TRespuesta InicializarRespuesta() { return {}; }

// The one way a caught exception goes into an answer: the cashier reads
// paraCajero, the exception's text travels apart.
inline TRespuesta RespuestaFallida(const QString& paraCajero, const std::exception& e) {
  TRespuesta r;
  r.IdRespuesta = -1;
  r.MensajeRespuesta = paraCajero;
  r.DetalleTecnico = QString::fromUtf8(e.what());
  if (r.DetalleTecnico.isEmpty()) r.DetalleTecnico = paraCajero;
  return r;
}

}  // namespace zarvo
