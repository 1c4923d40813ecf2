/*
 * Maps company settings to their SOAP fields and fetches them as a list of name and value pairs.
 */
#include "backoffice/wsConfiguracion.h"

namespace zarvo::backoffice {

// Valor is registered as optional text, so a setting can arrive without a value; readers check
// Valor_Specified before converting it.
SOAP_REGISTRO(clConfiguracion, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdEmpresa), SOAP_OPCIONAL(NombreEmpresa), SOAP_CAMPO(IdConfiguracion),
              SOAP_OPCIONAL(Configuracion), SOAP_OPCIONAL(Valor))

QList<clConfiguracion> wsConfiguracionSoap::ObtenerConfiguraciones(const soap::Credenciales& credenciales,
                                                                   const QString& idDispositivo) const {
  // The template argument selects the record, the string selects the operation; the two must be
  // changed together.
  return cliente_.Arreglo<clConfiguracion>(
      QStringLiteral("ObtenerConfiguraciones"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}}));
}

wsConfiguracionSoap GetwsConfiguracionSoap(const QString& urlServiciosWeb,
                                           std::shared_ptr<soap::Transporte> transporte) {
  return wsConfiguracionSoap(
      soap::ClienteSoap(QStringLiteral("wsConfiguracion"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
