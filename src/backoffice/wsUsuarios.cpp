/*
 * Asks the SOAP service for a user's access permissions, operation permissions and the manager
 * users, and sets out the members of the three row types. The queries share one shape: they send
 * just the three credential entries, with no device id, and differ in operation name and row type.
 * The credentials are thus the only thing in the call that tells whose permissions are meant.
 */
#include "backoffice/wsUsuarios.h"

namespace zarvo::backoffice {

// Lists the same members as clPermisoOperacion below, yet is registered apart because each row
// type has its own Descriptor(). A change to the shared layout has to be made in both lists.
SOAP_REGISTRO(clPermiso, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdPermiso),
              SOAP_OPCIONAL(Nombre), SOAP_OPCIONAL(Permiso), SOAP_OPCIONAL(Descripcion),
              SOAP_CAMPO(IdPermisoBase), SOAP_CAMPO(Orden), SOAP_OPCIONAL(Referencia),
              SOAP_CAMPO(TienePermiso), SOAP_CAMPO(Visible))

SOAP_REGISTRO(clPermisoOperacion, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdPermiso), SOAP_OPCIONAL(Nombre), SOAP_OPCIONAL(Permiso),
              SOAP_OPCIONAL(Descripcion), SOAP_CAMPO(IdPermisoBase), SOAP_CAMPO(Orden),
              SOAP_OPCIONAL(Referencia), SOAP_CAMPO(TienePermiso), SOAP_CAMPO(Visible))

SOAP_REGISTRO(clUsuario, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdUsuario),
              SOAP_OPCIONAL(Usuario), SOAP_OPCIONAL(Nombre), SOAP_OPCIONAL(Rol), SOAP_OPCIONAL(StatusUsuario),
              SOAP_CAMPO(IdStatusUsuario), SOAP_CAMPO(IdRol), SOAP_OPCIONAL(Email), SOAP_OPCIONAL(Contrasena),
              SOAP_OPCIONAL(ClaveGerente))

QList<clPermiso> wsUsuariosSoap::ObtenerPermisosDeAccesoApp(const soap::Credenciales& credenciales) const {
  return cliente_.Arreglo<clPermiso>(
      QStringLiteral("ObtenerPermisosDeAccesoApp"),
      {soap::Licencia(credenciales), soap::Usuario(credenciales), soap::Clave(credenciales)});
}

QList<clPermisoOperacion> wsUsuariosSoap::ObtenerPermisosOperacionApp(
    const soap::Credenciales& credenciales) const {
  // The template argument must agree with the declared return type: a list of clPermiso does not
  // convert to a list of clPermisoOperacion, though their members match.
  return cliente_.Arreglo<clPermisoOperacion>(
      QStringLiteral("ObtenerPermisosOperacionApp"),
      {soap::Licencia(credenciales), soap::Usuario(credenciales), soap::Clave(credenciales)});
}

QList<clUsuario> wsUsuariosSoap::ObtenerUsuariosGerentes(const soap::Credenciales& credenciales) const {
  return cliente_.Arreglo<clUsuario>(
      QStringLiteral("ObtenerUsuariosGerentes"),
      {soap::Licencia(credenciales), soap::Usuario(credenciales), soap::Clave(credenciales)});
}

wsUsuariosSoap GetwsUsuariosSoap(const QString& urlServiciosWeb,
                                 std::shared_ptr<soap::Transporte> transporte) {
  return wsUsuariosSoap(
      soap::ClienteSoap(QStringLiteral("wsUsuarios"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
