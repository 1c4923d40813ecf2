#pragma once

#include <QString>

namespace zarvo {

// The result of a business routine: IdRespuesta -1 when nothing was done
// yet, 0 on success, anything else on failure.
struct TRespuesta {
  int IdRespuesta = -1;
  QString MensajeRespuesta;
  QString ValorRespuesta;
};

inline TRespuesta InicializarRespuesta() { return {}; }

}  // namespace zarvo
