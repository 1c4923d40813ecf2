/*
 * Registers the return status record and implements the query that lists the statuses, with a
 * factory that ties the proxy to its service.
 */
#include "backoffice/wsEstatusDevoluciones.h"

namespace zarvo::backoffice {

SOAP_REGISTRO(clEstatusDevolucion, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdEstatusDevolucion), SOAP_OPCIONAL(EstatusDevolucion))

QList<clEstatusDevolucion> wsEstatusDevolucionesSoap::ObtenerEstatusDevoluciones(
    const soap::Credenciales& credenciales, const QString& idDispositivo) const {
  // Nothing but the credentials and device id is sent, so the caller can't narrow the list and has
  // to search it by IdEstatusDevolucion.
  return cliente_.Arreglo<clEstatusDevolucion>(
      QStringLiteral("ObtenerEstatusDevoluciones"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}}));
}

wsEstatusDevolucionesSoap GetwsEstatusDevolucionesSoap(const QString& urlServiciosWeb,
                                                       std::shared_ptr<soap::Transporte> transporte) {
  return wsEstatusDevolucionesSoap(
      soap::ClienteSoap(QStringLiteral("wsEstatusDevoluciones"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
