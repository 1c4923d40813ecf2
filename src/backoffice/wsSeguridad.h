#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

class wsSeguridadSoap {
 public:
  explicit wsSeguridadSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // Valid when idRespuesta is 0 and valorRespuesta reads as true.
  std::optional<respuesta> ValidaCredencialesUsuario(const soap::Credenciales& credenciales) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsSeguridad.asmx"; a null transport gives a new HTTP transport.
wsSeguridadSoap GetwsSeguridadSoap(const QString& urlServiciosWeb,
                                   std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice
