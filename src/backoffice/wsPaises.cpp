/*
 * Registers the country record and implements the query that lists countries, with a factory that
 * builds the proxy over its own SOAP client.
 */
#include "backoffice/wsPaises.h"

namespace zarvo::backoffice {

SOAP_REGISTRO(clPais, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdPais),
              SOAP_OPCIONAL(Nombre))

QList<clPais> wsPaisesSoap::ObtenerPaises(const soap::Credenciales& credenciales,
                                          const QString& idDispositivo) const {
  // The double braces are needed: the outer pair is the parameter list and the inner pair its
  // single name and value.
  return cliente_.Arreglo<clPais>(QStringLiteral("ObtenerPaises"),
                                  soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}}));
}

wsPaisesSoap GetwsPaisesSoap(const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte) {
  return wsPaisesSoap(soap::ClienteSoap(QStringLiteral("wsPaises"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
