/*
 * Fetches the return policies: the field list describes clPoliticaDevolucion to the SOAP layer,
 * and ObtenerPoliticasDevoluciones asks for them as an array, sending the device id along with the
 * credentials.
 */
#include "backoffice/wspoliticasdevoluciones.h"

namespace zarvo::backoffice {

// FechaHoraCambio is a plain SOAP_CAMPO, like the numbers: the struct has no `_Specified` flag for
// it, only for the texts.
SOAP_REGISTRO(clPoliticaDevolucion, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdPoliticaDevolucion), SOAP_OPCIONAL(PoliticaDevolucion), SOAP_OPCIONAL(Valor),
              SOAP_CAMPO(IdUsuarioCambio), SOAP_CAMPO(FechaHoraCambio), SOAP_OPCIONAL(UsuarioCambio))

QList<clPoliticaDevolucion> wsPoliticasDevolucionesSoap::ObtenerPoliticasDevoluciones(
    const soap::Credenciales& credenciales, const QString& idDispositivo) const {
  return cliente_.Arreglo<clPoliticaDevolucion>(
      QStringLiteral("ObtenerPoliticasDevoluciones"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}}));
}

wsPoliticasDevolucionesSoap GetwsPoliticasDevolucionesSoap(const QString& urlServiciosWeb,
                                                           std::shared_ptr<soap::Transporte> transporte) {
  return wsPoliticasDevolucionesSoap(
      soap::ClienteSoap(QStringLiteral("wsPoliticasDevoluciones"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
