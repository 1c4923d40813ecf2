/*
 * Reads the list of return reasons over SOAP: the registration sets out the members of
 * clRazonDevolucion, and the query asks the client for an array of them with the credentials and
 * the device id.
 */
#include "backoffice/wsRazonesDevoluciones.h"

namespace zarvo::backoffice {

SOAP_REGISTRO(clRazonDevolucion, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdRazonDevolucion), SOAP_OPCIONAL(Clave), SOAP_OPCIONAL(Descripcion),
              SOAP_CAMPO(IdUsuarioAlta), SOAP_CAMPO(FechaHoraAlta), SOAP_CAMPO(IdUsuarioCambio),
              SOAP_CAMPO(FechaHoraCambio), SOAP_CAMPO(Baja), SOAP_OPCIONAL(UsuarioAlta),
              SOAP_OPCIONAL(UsuarioCambio))

QList<clRazonDevolucion> wsRazonesDevolucionesSoap::ObtenerRazonesDevoluciones(
    const soap::Credenciales& credenciales, const QString& idDispositivo) const {
  // One argument still takes double braces: the outer pair is the list, the inner pair its single
  // name and value.
  return cliente_.Arreglo<clRazonDevolucion>(
      QStringLiteral("ObtenerRazonesDevoluciones"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}}));
}

wsRazonesDevolucionesSoap GetwsRazonesDevolucionesSoap(const QString& urlServiciosWeb,
                                                       std::shared_ptr<soap::Transporte> transporte) {
  return wsRazonesDevolucionesSoap(
      soap::ClienteSoap(QStringLiteral("wsRazonesDevoluciones"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
