#include "register/DestinoBackoffice.h"

#include <stdexcept>

#include "core/Logs.h"

namespace zarvo {

int IdServidorDeRespuesta(const std::optional<backoffice::respuesta>& r, const QString& prefijo) {
  if (!r) throw std::runtime_error("respuesta vacía");
  if (r->idRespuesta != 0) {
    EscribirLogExcepciones(prefijo + QLatin1Char(' ') + QString::number(r->idRespuesta) + QLatin1Char(' ') +
                           r->mensajeRespuesta);
    return 0;
  }
  bool numero = false;
  const int id = r->valorRespuesta.trimmed().toInt(&numero);
  if (!numero) throw std::runtime_error("'" + r->valorRespuesta.toStdString() + "' no es un número entero");
  return id;
}

}  // namespace zarvo
