/*
 * Records a cash withdrawal or deposit through the SOAP service, with its currency and exchange
 * rate, and sets out the members of a clSkims row. The caller fills a
 * DatosAgregarSkimConMultimoneda; the call puts its values under argument names, joins them to the
 * credentials and device id, and returns the service's respuesta. Values are neither checked nor
 * converted in this step, so the caller answers for them.
 */
#include "backoffice/wsSkims.h"

namespace zarvo::backoffice {

SOAP_REGISTRO(clSkims, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdSkim),
              SOAP_CAMPO(IdTurno), SOAP_CAMPO(IdTipoSkim), SOAP_CAMPO(IdConceptoSkim), SOAP_CAMPO(IdCaja),
              SOAP_CAMPO(Fecha), SOAP_CAMPO(Importe), SOAP_CAMPO(IdUsuarioAlta), SOAP_CAMPO(FechaHoraAlta),
              SOAP_CAMPO(IdUsuarioCambio), SOAP_CAMPO(FechaHoraCambio), SOAP_CAMPO(Baja),
              SOAP_CAMPO(IdVendedor), SOAP_OPCIONAL(UsuarioVendedor), SOAP_CAMPO(IdUsuarioAperturaCaja),
              SOAP_OPCIONAL(UsuarioAperturaCaja), SOAP_CAMPO(FechaHoraAperturaCaja),
              SOAP_CAMPO(IdUsuarioCierreCaja), SOAP_OPCIONAL(UsuarioCierreCaja),
              SOAP_CAMPO(FechaHoraCierreCaja), SOAP_OPCIONAL(TipoSkim), SOAP_OPCIONAL(NombreCaja),
              SOAP_OPCIONAL(UsuarioAlta), SOAP_OPCIONAL(UsuarioCambio), SOAP_OPCIONAL(ConceptoSkim))

std::optional<respuesta> wsSkimsSoap::AgregarSkimConMultimoneda(
    const soap::Credenciales& credenciales, const QString& idDispositivo,
    const DatosAgregarSkimConMultimoneda& datos) const {
  // The argument names mix two spellings, idTurno but IdTipoSkim. XML names are case-sensitive, so
  // making them uniform would change the request.
  return cliente_.Registro<respuesta>(
      QStringLiteral("AgregarSkimConMultimoneda"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo},
                                           {"idTurno", datos.idTurno},
                                           {"IdTipoSkim", datos.IdTipoSkim},
                                           {"Fecha", datos.Fecha},
                                           {"IdConceptoSkim", datos.IdConceptoSkim},
                                           {"IdCaja", datos.IdCaja},
                                           {"Importe", datos.Importe},
                                           {"ClaveMoneda", datos.ClaveMoneda},
                                           {"ValorTipoCambio", datos.ValorTipoCambio}}));
}

wsSkimsSoap GetwsSkimsSoap(const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte) {
  // The shared pointer arrives by value and is moved on, which spares another change of its
  // reference count.
  return wsSkimsSoap(soap::ClienteSoap(QStringLiteral("wsSkims"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
