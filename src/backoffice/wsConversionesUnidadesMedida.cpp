/*
 * Maps conversions between units of measure to their SOAP fields and fetches those of one company
 * as a list.
 */
#include "backoffice/wsConversionesUnidadesMedida.h"

namespace zarvo::backoffice {

// The two units are told apart only by the 1 and 2 in their names, so swapping these entries or
// their use would reverse the conversion without a compiler error.
SOAP_REGISTRO(clConversionUnidadMedida, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdConversionUnidadMedida), SOAP_CAMPO(IdEmpresa), SOAP_CAMPO(IdUnidadMedida1),
              SOAP_CAMPO(IdUnidadMedida2), SOAP_CAMPO(FactorConversion), SOAP_CAMPO(IdConversionTORVANE))

QList<clConversionUnidadMedida>
wsConversionesUnidadesMedidaSoap::ObtenerConversionesUnidadesDeMedidaPorEmpresa(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa) const {
  // idEmpresa limits the answer to one company, so a program that changes company has to ask
  // again.
  return cliente_.Arreglo<clConversionUnidadMedida>(
      QStringLiteral("ObtenerConversionesUnidadesDeMedidaPorEmpresa"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}, {"idEmpresa", idEmpresa}}));
}

wsConversionesUnidadesMedidaSoap GetwsConversionesUnidadesMedidaSoap(
    const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte) {
  return wsConversionesUnidadesMedidaSoap(soap::ClienteSoap(QStringLiteral("wsConversionesUnidadesMedida"),
                                                            urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
