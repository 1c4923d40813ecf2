/*
 * Registers the state record's fields and implements the query for the states of one country,
 * which sends the country id through the SOAP client and returns the decoded list.
 */
#include "backoffice/wsEstados.h"

namespace zarvo::backoffice {

SOAP_REGISTRO(clEstado, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdEstado),
              SOAP_CAMPO(IdPais), SOAP_OPCIONAL(Nombre), SOAP_OPCIONAL(NombrePais), SOAP_OPCIONAL(ClaveSAT))

QList<clEstado> wsEstadosSoap::ObtenerEstadosPorPais(const soap::Credenciales& credenciales,
                                                     const QString& idDispositivo, int IdPais) const {
  // The key is IdPais with a capital I, while idDispositivo starts in lower case. XML names are
  // case-sensitive, so keep each spelling as it is.
  return cliente_.Arreglo<clEstado>(
      QStringLiteral("ObtenerEstadosPorPais"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}, {"IdPais", IdPais}}));
}

wsEstadosSoap GetwsEstadosSoap(const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte) {
  return wsEstadosSoap(
      soap::ClienteSoap(QStringLiteral("wsEstados"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
