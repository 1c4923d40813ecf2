/*
 * Fetches a company's units of measure over SOAP. The registration sets out the members of
 * clUnidadMedida, and the query passes the device id and company id with the credentials and
 * returns the client's list unchanged.
 */
#include "backoffice/wsUnidadesDeMedida.h"

namespace zarvo::backoffice {

SOAP_REGISTRO(clUnidadMedida, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdUnidadMedida), SOAP_CAMPO(IdEmpresa), SOAP_OPCIONAL(ClaveUnidad),
              SOAP_OPCIONAL(ClaveSAT), SOAP_OPCIONAL(Descripcion), SOAP_CAMPO(UsaBascula),
              SOAP_CAMPO(FactorConversion), SOAP_CAMPO(NumeroDecimales))

QList<clUnidadMedida> wsUnidadesDeMedidaSoap::ObtenerUnidadesDeMedidaPorEmpresa(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa) const {
  // The company id is passed on as it is: an idEmpresa of 0 is handed over as 0 and gets no
  // special meaning here.
  return cliente_.Arreglo<clUnidadMedida>(
      QStringLiteral("ObtenerUnidadesDeMedidaPorEmpresa"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}, {"idEmpresa", idEmpresa}}));
}

wsUnidadesDeMedidaSoap GetwsUnidadesDeMedidaSoap(const QString& urlServiciosWeb,
                                                 std::shared_ptr<soap::Transporte> transporte) {
  return wsUnidadesDeMedidaSoap(
      soap::ClienteSoap(QStringLiteral("wsUnidadesDeMedida"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
