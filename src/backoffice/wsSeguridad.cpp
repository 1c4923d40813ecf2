/*
 * Checks a user's credentials against the back-office security service. The factory binds a proxy
 * to that service; the check then sends licencia, usuario and clave and yields an optional
 * respuesta, which a caller must test for a value before reading it.
 */
#include "backoffice/wsSeguridad.h"

namespace zarvo::backoffice {

std::optional<respuesta> wsSeguridadSoap::ValidaCredencialesUsuario(
    const soap::Credenciales& credenciales) const {
  // The security check gets the three values exactly as typed.
  return cliente_.Registro<respuesta>(QStringLiteral("ValidaCredencialesUsuario"),
                                      {{"licencia", credenciales.licencia},
                                       {"usuario", credenciales.usuario},
                                       {"clave", credenciales.clave}});
}

wsSeguridadSoap GetwsSeguridadSoap(const QString& urlServiciosWeb,
                                   std::shared_ptr<soap::Transporte> transporte) {
  return wsSeguridadSoap(
      soap::ClienteSoap(QStringLiteral("wsSeguridad"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
