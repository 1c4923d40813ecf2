#include "backoffice/wsSeguridad.h"

namespace zarvo::backoffice {

std::optional<respuesta> wsSeguridadSoap::ValidaCredencialesUsuario(
    const soap::Credenciales& credenciales) const {
  return cliente_.Registro<respuesta>(QStringLiteral("ValidaCredencialesUsuario"),
                                      soap::ConCredenciales(credenciales));
}

wsSeguridadSoap GetwsSeguridadSoap(const QString& urlServiciosWeb,
                                   std::shared_ptr<soap::Transporte> transporte) {
  return wsSeguridadSoap(
      soap::ClienteSoap(QStringLiteral("wsSeguridad"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
