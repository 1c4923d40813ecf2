/*
 * Adds a shift through the SOAP service and sets out the members of a clTurnos row. AgregarTurno
 * turns its parameters into named arguments, joins them to the credentials and returns the
 * service's respuesta rather than a clTurnos.
 */
#include "backoffice/wsTurnos.h"

namespace zarvo::backoffice {

// The entries follow the order of the struct's members; keeping both in step lets the two lists be
// compared entry by entry.
SOAP_REGISTRO(clTurnos, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdTurno),
              SOAP_CAMPO(IdVendedor), SOAP_OPCIONAL(UsuarioVendedor), SOAP_CAMPO(IdUsuarioVendedor),
              SOAP_CAMPO(IdCorteCaja), SOAP_CAMPO(FechaCorte), SOAP_CAMPO(ImporteTotalVentas),
              SOAP_CAMPO(ImporteSaldoPendienteCredito), SOAP_CAMPO(ImporteTotalCancelado),
              SOAP_CAMPO(CantidadVentas), SOAP_CAMPO(CantidadVentasCanceladas),
              SOAP_CAMPO(IdUsuarioAperturaCaja), SOAP_OPCIONAL(UsuarioAperturaCaja),
              SOAP_CAMPO(FechaHoraAperturaCaja), SOAP_CAMPO(IdUsuarioCierreCaja),
              SOAP_OPCIONAL(UsuarioCierreCaja), SOAP_CAMPO(FechaHoraCierreCaja))

std::optional<respuesta> wsTurnosSoap::AgregarTurno(const soap::Credenciales& credenciales,
                                                    const QString& idDispositivo,
                                                    const QDateTime& FechaHoraAperturaCaja,
                                                    const QDateTime& FechaHoraCierreCaja, int IdCorteCaja,
                                                    int IdCaja) const {
  // The two times share one type and so do IdCorteCaja and IdCaja, so a swapped pair would still
  // compile. The name beside each value settles which is which.
  return cliente_.Registro<respuesta>(
      QStringLiteral("AgregarTurno"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo},
                                           {"FechaHoraAperturaCaja", FechaHoraAperturaCaja},
                                           {"FechaHoraCierreCaja", FechaHoraCierreCaja},
                                           {"IdCorteCaja", IdCorteCaja},
                                           {"IdCaja", IdCaja}}));
}

wsTurnosSoap GetwsTurnosSoap(const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte) {
  return wsTurnosSoap(soap::ClienteSoap(QStringLiteral("wsTurnos"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
