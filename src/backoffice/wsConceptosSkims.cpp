/*
 * Maps the withdrawal and deposit concepts to their SOAP fields and fetches them as a list through
 * the generic client.
 */
#include "backoffice/wsConceptosSkims.h"

namespace zarvo::backoffice {

// SOAP_OPCIONAL goes with members that have a _Specified flag, SOAP_CAMPO with the rest. Keep the
// choice in line with the struct.
SOAP_REGISTRO(clConceptosSkims, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdConceptoSkim), SOAP_OPCIONAL(ConceptoSkim), SOAP_CAMPO(IdTipoSkim),
              SOAP_CAMPO(IdUsuarioAlta), SOAP_CAMPO(FechaHoraAlta), SOAP_CAMPO(IdUsuarioCambio),
              SOAP_CAMPO(FechaHoraCambio), SOAP_CAMPO(Baja), SOAP_OPCIONAL(UsuarioAlta),
              SOAP_OPCIONAL(UsuarioCambio), SOAP_OPCIONAL(TipoSkim))

QList<clConceptosSkims> wsConceptosSkimsSoap::ObtenerConceptosSkims(const soap::Credenciales& credenciales,
                                                                    const QString& idDispositivo) const {
  return cliente_.Arreglo<clConceptosSkims>(
      QStringLiteral("ObtenerConceptosSkims"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}}));
}

wsConceptosSkimsSoap GetwsConceptosSkimsSoap(const QString& urlServiciosWeb,
                                             std::shared_ptr<soap::Transporte> transporte) {
  // Passes the bare service name, without the .asmx ending. A null transporte is handed on
  // unchanged, leaving the choice of transport to ClienteSoap.
  return wsConceptosSkimsSoap(
      soap::ClienteSoap(QStringLiteral("wsConceptosSkims"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
