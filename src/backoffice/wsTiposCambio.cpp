/*
 * Fetches exchange rates for a span of dates over SOAP and gives the wire names of their origins.
 * The query returns EWTipoCambio rows, whose registration lists the inherited rate members first
 * and the status pair last; the table of names belongs to the Origen member of those rows.
 */
#include "backoffice/wsTiposCambio.h"

namespace zarvo::backoffice {

// The unnamed parameter only picks the overload by its enum type; its value is ignored and the
// whole table is returned.
std::span<const char* const> NombresEnumeracion(EOrigenTipoCambio) {
  // The index equals the enumerator's value: GOOGLE is 3 and nombres[3] is "GOOGLE", so a new
  // enumerator needs its name at the same position. Being static, the array outlives the call,
  // which the returned span relies on.
  static const char* const nombres[] = {"POS", "DOF", "BANXICO", "GOOGLE"};
  return nombres;
}

SOAP_REGISTRO(EWTipoCambio, SOAP_CAMPO(IdTipoCambio), SOAP_CAMPO(Valor), SOAP_CAMPO(FechaAplica),
              SOAP_OPCIONAL(ClaveMoneda), SOAP_OPCIONAL(Descripcion), SOAP_CAMPO(IdEmpresa),
              SOAP_OPCIONAL(NombreEmpresa), SOAP_CAMPO(IdUsuarioAlta), SOAP_CAMPO(FechaHoraAlta),
              SOAP_CAMPO(IdUsuarioCambio), SOAP_CAMPO(FechaHoraCambio), SOAP_CAMPO(Origen),
              SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta))

QList<EWTipoCambio> wsTiposCambioSoap::ObtenerTiposCambio(const soap::Credenciales& credenciales,
                                                          const QString& idDispositivo,
                                                          const QDateTime& FechaInicial,
                                                          const QDateTime& FechaFinal) const {
  // Both dates go to the client as given, with no check that FechaInicial is the earlier one.
  return cliente_.Arreglo<EWTipoCambio>(QStringLiteral("ObtenerTiposCambio"),
                                        {soap::Licencia(credenciales),
                                         soap::Usuario(credenciales),
                                         soap::Clave(credenciales),
                                         {"idDispositivo", idDispositivo},
                                         {"FechaInicial", FechaInicial},
                                         {"FechaFinal", FechaFinal}});
}

wsTiposCambioSoap GetwsTiposCambioSoap(const QString& urlServiciosWeb,
                                       std::shared_ptr<soap::Transporte> transporte) {
  return wsTiposCambioSoap(
      soap::ClienteSoap(QStringLiteral("wsTiposCambio"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
