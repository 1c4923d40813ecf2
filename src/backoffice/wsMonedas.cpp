/*
 * Registers the currency record and implements the query that lists currencies, sending the
 * credentials and device id and decoding the reply into EWMoneda.
 */
#include "backoffice/wsMonedas.h"

namespace zarvo::backoffice {

// The members inherited from EMoneda come first and the status pair last, whereas the other
// records here open with the status. Keep that order when adding a currency field: it goes before
// IdRespuesta.
SOAP_REGISTRO(EWMoneda, SOAP_CAMPO(IdMoneda), SOAP_CAMPO(IdMonedaTORVANEi), SOAP_CAMPO(IdEmpresa),
              SOAP_OPCIONAL(NombreEmpresa), SOAP_OPCIONAL(Clave), SOAP_OPCIONAL(Descripcion),
              SOAP_OPCIONAL(DescripcionPlural), SOAP_CAMPO(ParaCobro), SOAP_CAMPO(ParaCambio),
              SOAP_CAMPO(IdUsuarioAlta), SOAP_CAMPO(FechaHoraAlta), SOAP_CAMPO(IdUsuarioCambio),
              SOAP_CAMPO(FechaHoraCambio), SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta))

QList<EWMoneda> wsMonedasSoap::ObtenerMonedas(const soap::Credenciales& credenciales,
                                              const QString& idDispositivo) const {
  // Spells out licencia, usuario, clave instead of calling ConCredenciales, so a change to that
  // helper does not reach this call.
  return cliente_.Arreglo<EWMoneda>(QStringLiteral("ObtenerMonedas"), {soap::Licencia(credenciales),
                                                                       soap::Usuario(credenciales),
                                                                       soap::Clave(credenciales),
                                                                       {"idDispositivo", idDispositivo}});
}

wsMonedasSoap GetwsMonedasSoap(const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte) {
  return wsMonedasSoap(
      soap::ClienteSoap(QStringLiteral("wsMonedas"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
