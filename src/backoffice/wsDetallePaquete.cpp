/*
 * Reads the contents of a package, given its id, as a list of clDetallePaquete records through one
 * SOAP operation. There is no write operation here.
 */
#include "backoffice/wsDetallePaquete.h"

namespace zarvo::backoffice {

// Two quantities and two unit keys are mapped, Cantidad with ClaveUnidad and CantidadBase with
// ClaveUnidadBase; keep the pairs together when using them.
SOAP_REGISTRO(clDetallePaquete, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdDetallePaquete), SOAP_CAMPO(IdPaquete), SOAP_CAMPO(IdProducto),
              SOAP_OPCIONAL(NumeroProducto), SOAP_OPCIONAL(CodigoProducto), SOAP_CAMPO(Cantidad),
              SOAP_CAMPO(CantidadBase), SOAP_OPCIONAL(ClaveUnidad), SOAP_OPCIONAL(ClaveUnidadBase))

QList<clDetallePaquete> wsDetallePaqueteSoap::ObtenerDetallesPaquete(const soap::Credenciales& credenciales,
                                                                     const QString& idDispositivo,
                                                                     int idPaquete) const {
  // The template argument picks the record type whose descriptor is used, so it must fit what the
  // named operation returns.
  return cliente_.Arreglo<clDetallePaquete>(
      QStringLiteral("ObtenerDetallesPaquete"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}, {"idPaquete", idPaquete}}));
}

wsDetallePaqueteSoap GetwsDetallePaqueteSoap(const QString& urlServiciosWeb,
                                             std::shared_ptr<soap::Transporte> transporte) {
  return wsDetallePaqueteSoap(
      soap::ClienteSoap(QStringLiteral("wsDetallePaquete"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
