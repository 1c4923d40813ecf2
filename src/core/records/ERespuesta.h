#pragma once

#include <QString>

namespace zarvo {

// The result of a business routine: -1 until the routine sets it, so one
// that fails early never reports success; 0 on success.
struct TRespuesta {
  int IdRespuesta = -1;
  QString MensajeRespuesta;
  QString ValorRespuesta;
  // The message is the engine's own text (a caught exception): it belongs in
  // the log, and a person is shown a sentence instead.
  bool MensajeTecnico = false;
};

inline TRespuesta InicializarRespuesta() { return {}; }

}  // namespace zarvo
