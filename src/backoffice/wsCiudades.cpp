/*
 * Fetches the cities of one state from the wsCiudades SOAP service, through a proxy that the
 * factory binds to a base URL and a transport.
 */
#include "backoffice/wsCiudades.h"

namespace zarvo::backoffice {

SOAP_REGISTRO(clCiudad, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdCiudad),
              SOAP_CAMPO(IdEstado), SOAP_OPCIONAL(Nombre), SOAP_OPCIONAL(NombreEstado), SOAP_CAMPO(IdPais),
              SOAP_OPCIONAL(NombrePais), SOAP_OPCIONAL(ClaveSATEstado))

QList<clCiudad> wsCiudadesSoap::ObtenerCiudadesPorEstado(const soap::Credenciales& credenciales,
                                                         const QString& idDispositivo, int IdEstado) const {
  return cliente_.Arreglo<clCiudad>(
      QStringLiteral("ObtenerCiudadesPorEstado"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}, {"IdEstado", IdEstado}}));
}

wsCiudadesSoap GetwsCiudadesSoap(const QString& urlServiciosWeb,
                                 std::shared_ptr<soap::Transporte> transporte) {
  return wsCiudadesSoap(
      soap::ClienteSoap(QStringLiteral("wsCiudades"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
