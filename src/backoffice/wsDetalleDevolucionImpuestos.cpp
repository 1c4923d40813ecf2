/*
 * Lists the taxes of a return line and deletes single ones. The id of the line is an argument of
 * both operations, which go through the proxy's SOAP client with the credentials added in front of
 * the named arguments. A typical sequence reads the list, picks a record and passes its two ids to
 * the deletion.
 */
#include "backoffice/wsDetalleDevolucionImpuestos.h"

namespace zarvo::backoffice {

// Base, TasaOCuota and Importe are plain fields without a presence flag; the texts that qualify
// them, such as TipoFactor, are optional.
SOAP_REGISTRO(clDetalleDevolucionImpuesto, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdDetalleDevolucionImpuesto), SOAP_CAMPO(IdDetalleDevolucion), SOAP_OPCIONAL(Tipo),
              SOAP_CAMPO(Base), SOAP_OPCIONAL(Impuesto), SOAP_OPCIONAL(TipoFactor), SOAP_CAMPO(TasaOCuota),
              SOAP_CAMPO(Importe), SOAP_CAMPO(IdUsuarioAlta), SOAP_CAMPO(FechaHoraAlta),
              SOAP_CAMPO(IdUsuarioCambio), SOAP_CAMPO(FechaHoraCambio), SOAP_OPCIONAL(ClaveImpuesto))

std::optional<respuesta> wsDetalleDevolucionImpuestosSoap::EliminarDetalleDevolucionImpuesto(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idDetalleDevolucionImpuesto,
    int idDetalleDevolucion) const {
  // The tax id is sent along with the id of its line, both taken from the caller without a check
  // that they belong together.
  return cliente_.Registro<respuesta>(
      QStringLiteral("EliminarDetalleDevolucionImpuesto"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo},
                                           {"idDetalleDevolucionImpuesto", idDetalleDevolucionImpuesto},
                                           {"idDetalleDevolucion", idDetalleDevolucion}}));
}

QList<clDetalleDevolucionImpuesto> wsDetalleDevolucionImpuestosSoap::ObtenerDetalleDevolucionImpuestos(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idDetalleDevolucion) const {
  // Filters by line, so the taxes of a return with 4 lines take 4 calls.
  return cliente_.Arreglo<clDetalleDevolucionImpuesto>(
      QStringLiteral("ObtenerDetalleDevolucionImpuestos"),
      soap::ConCredenciales(
          credenciales, {{"idDispositivo", idDispositivo}, {"idDetalleDevolucion", idDetalleDevolucion}}));
}

wsDetalleDevolucionImpuestosSoap GetwsDetalleDevolucionImpuestosSoap(
    const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte) {
  // Keep this name equal to the service's endpoint name; the client adds it to the base address.
  return wsDetalleDevolucionImpuestosSoap(soap::ClienteSoap(QStringLiteral("wsDetalleDevolucionImpuestos"),
                                                            urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
