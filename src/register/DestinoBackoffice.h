#pragma once

#include <QString>
#include <memory>

#include "backoffice/soap/Operacion.h"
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

}  // namespace zarvo
