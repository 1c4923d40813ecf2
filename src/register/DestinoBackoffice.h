#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "backoffice/soap/Operacion.h"
#include "backoffice/soap/Respuesta.h"
#include "backoffice/soap/Transporte.h"
#include "core/Dispositivo.h"

namespace zarvo {

// Where the uploads of shifts and skims go and with which login values;
// a null transport gives a new HTTP transport.
struct DestinoBackoffice {
  QString Url;
  backoffice::soap::Credenciales Credenciales;
  QString IdDispositivo = kIdDispositivo;
  std::shared_ptr<backoffice::soap::Transporte> Transporte;
};

// The back office's id in an upload's answer. A refusal is logged after
// `prefijo` and gives 0; no answer, or an id that is not a whole number,
// throws (the caller logs it and stores nothing).
int IdServidorDeRespuesta(const std::optional<backoffice::respuesta>& respuesta, const QString& prefijo);

}  // namespace zarvo
