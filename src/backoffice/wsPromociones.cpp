/*
 * Maps the promotion record to its SOAP fields and fetches a company's promotions as one list.
 * Nothing is kept between calls here, so two calls mean two queries. Deciding which promotions
 * apply to a product, a customer or a time is left to the caller.
 */
#include "backoffice/wsPromociones.h"

namespace zarvo::backoffice {

// Each time slot has a plain flag as SOAP_CAMPO and two texts as SOAP_OPCIONAL, so a slot can be
// marked without its hours being present.
SOAP_REGISTRO(clPromociones, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdPromocion), SOAP_OPCIONAL(Nombre), SOAP_OPCIONAL(Descripcion),
              SOAP_CAMPO(IdTipoPromocion), SOAP_CAMPO(MontoPrecio), SOAP_CAMPO(MontoPorcentaje),
              SOAP_CAMPO(Cantidad1), SOAP_CAMPO(Cantidad2), SOAP_CAMPO(IdPeriodoPromocion),
              SOAP_CAMPO(FechaInicial), SOAP_CAMPO(FechaFinal), SOAP_CAMPO(IdEstatusPromocion),
              SOAP_OPCIONAL(Observaciones), SOAP_CAMPO(IdUsuarioAlta), SOAP_CAMPO(FechaHoraAlta),
              SOAP_CAMPO(IdUsuarioCambio), SOAP_CAMPO(FechaHoraCambio), SOAP_OPCIONAL(TipoPromocion),
              SOAP_OPCIONAL(EstatusPromocion), SOAP_OPCIONAL(PeriodoPromocion), SOAP_OPCIONAL(UsuarioAlta),
              SOAP_OPCIONAL(UsuarioCambio), SOAP_CAMPO(AplicaTodosProductos), SOAP_CAMPO(AplicaPorProductos),
              SOAP_CAMPO(AplicaPorCatsProductos), SOAP_CAMPO(AplicaTodosClientes),
              SOAP_CAMPO(AplicaPorClientes), SOAP_CAMPO(AplicaPorCatsClientes), SOAP_OPCIONAL(TipoDescuento),
              SOAP_CAMPO(Horario1), SOAP_OPCIONAL(Horario1HoraInicio), SOAP_OPCIONAL(Horario1HoraFin),
              SOAP_CAMPO(Horario2), SOAP_OPCIONAL(Horario2HoraInicio), SOAP_OPCIONAL(Horario2HoraFin),
              SOAP_CAMPO(Horario3), SOAP_OPCIONAL(Horario3HoraInicio), SOAP_OPCIONAL(Horario3HoraFin),
              SOAP_CAMPO(IdEmpresa))

QList<clPromociones> wsPromocionesSoap::ObtenerPromocionesPorEmpresa(const soap::Credenciales& credenciales,
                                                                     const QString& idDispositivo,
                                                                     int idEmpresa) const {
  // Arreglo returns the complete list at once, unlike the batched queries for layers and
  // characteristics, so the caller holds all the promotions in memory.
  return cliente_.Arreglo<clPromociones>(
      QStringLiteral("ObtenerPromocionesPorEmpresa"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}, {"idEmpresa", idEmpresa}}));
}

wsPromocionesSoap GetwsPromocionesSoap(const QString& urlServiciosWeb,
                                       std::shared_ptr<soap::Transporte> transporte) {
  // The transport stays shared with a caller that kept its own pointer to it.
  return wsPromocionesSoap(
      soap::ClienteSoap(QStringLiteral("wsPromociones"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
