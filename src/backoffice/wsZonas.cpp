/*
 * Fetches the sales zones: the field list describes clZona to the SOAP layer, and ObtenerZonas
 * asks for them as an array.
 */
#include "backoffice/wsZonas.h"

namespace zarvo::backoffice {

// The SOAP_OPCIONAL entries are the fields that have a `_Specified` flag in clZona.
SOAP_REGISTRO(clZona, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdZona),
              SOAP_OPCIONAL(Nombre))

QList<clZona> wsZonasSoap::ObtenerZonas(const soap::Credenciales& credenciales,
                                        const QString& idDispositivo) const {
  return cliente_.Arreglo<clZona>(QStringLiteral("ObtenerZonas"),
                                  soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}}));
}

wsZonasSoap GetwsZonasSoap(const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte) {
  return wsZonasSoap(soap::ClienteSoap(QStringLiteral("wsZonas"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
