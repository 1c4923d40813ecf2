/*
 * Links single returns to a returns cash cut and lists the linked returns together with their
 * product and price details. One operation writes a link and gives back an optional reply record;
 * two others read, sharing the same record type and the same arguments and differing in the
 * operation they name. The cut must exist first, since its id is an argument of all three. No
 * amounts are worked out on this side: price, discount and tax figures are taken from the reply.
 */
#include "backoffice/wsDetalleCorteCajaDevolucion.h"

namespace zarvo::backoffice {

// The entries follow the member order of the struct, which makes a missing one easy to spot. Text
// members are optional and carry a _Specified flag, while ids, amounts, dates and Baja are plain
// fields with no such flag.
SOAP_REGISTRO(clDetalleCorteCajaDevolucionConDetDevolucion, SOAP_CAMPO(IdRespuesta),
              SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdDetalleCorteCajaDevolucion),
              SOAP_CAMPO(IdCorteCajaDevolucion), SOAP_CAMPO(IdDevolucion), SOAP_CAMPO(IdUsuarioAlta),
              SOAP_CAMPO(FechaHoraAlta), SOAP_CAMPO(IdUsuarioCambio), SOAP_CAMPO(FechaHoraCambio),
              SOAP_CAMPO(Baja), SOAP_OPCIONAL(DescripProducto), SOAP_CAMPO(Cantidad), SOAP_CAMPO(Importe),
              SOAP_OPCIONAL(UsuarioAlta), SOAP_OPCIONAL(UsuarioCambio), SOAP_CAMPO(IdEstatusDevolucion),
              SOAP_CAMPO(PrecioUnitario), SOAP_CAMPO(PorcDescuento), SOAP_CAMPO(ImporteImpuestos),
              SOAP_CAMPO(SubTotal), SOAP_CAMPO(PorcentajeImpuestos), SOAP_CAMPO(ImporteDescuento),
              SOAP_CAMPO(ImporteImpuestosEspeciales), SOAP_OPCIONAL(NumeroProducto),
              SOAP_OPCIONAL(CodigoProducto))

std::optional<respuesta> wsDetalleCorteCajaDevolucionSoap::AgregarDetalleCorteCajaDevolucion(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int IdCorteCajaDevolucion,
    int IdDevolucion) const {
  // Sends one return per call, so a cut with 3 returns takes 3 calls with the same
  // IdCorteCajaDevolucion. The calls are independent here: if the third fails, nothing in this
  // code undoes the first two.
  return cliente_.Registro<respuesta>(
      QStringLiteral("AgregarDetalleCorteCajaDevolucion"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo},
                                           {"IdCorteCajaDevolucion", IdCorteCajaDevolucion},
                                           {"IdDevolucion", IdDevolucion}}));
}

QList<clDetalleCorteCajaDevolucionConDetDevolucion>
wsDetalleCorteCajaDevolucionSoap::ObtenerDetallesCorteCajaConDetalleDevolucionCancelados(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int IdCorteCajaDevolucion) const {
  // The operation name alone selects the cancelled returns; no argument or later step filters the
  // list.
  return cliente_.Arreglo<clDetalleCorteCajaDevolucionConDetDevolucion>(
      QStringLiteral("ObtenerDetallesCorteCajaConDetalleDevolucionCancelados"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo},
                                           {"IdCorteCajaDevolucion", IdCorteCajaDevolucion}}));
}

QList<clDetalleCorteCajaDevolucionConDetDevolucion>
wsDetalleCorteCajaDevolucionSoap::ObtenerDetallesCorteCajaConDetalleDevolucionNoCancelados(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int IdCorteCajaDevolucion) const {
  // Same arguments as the cancelled variant, so a wrong operation name would still compile and
  // give records of the right type for the wrong set of returns.
  return cliente_.Arreglo<clDetalleCorteCajaDevolucionConDetDevolucion>(
      QStringLiteral("ObtenerDetallesCorteCajaConDetalleDevolucionNoCancelados"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo},
                                           {"IdCorteCajaDevolucion", IdCorteCajaDevolucion}}));
}

wsDetalleCorteCajaDevolucionSoap GetwsDetalleCorteCajaDevolucionSoap(
    const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte) {
  // The first argument names the service and must match its endpoint, as the client is given just
  // this name and the base address to work with.
  return wsDetalleCorteCajaDevolucionSoap(soap::ClienteSoap(QStringLiteral("wsDetalleCorteCajaDevolucion"),
                                                            urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
