/*
 * Fetches the sale hours of the product categories from the wsCategoriasHorarios SOAP service, one
 * clCategoriaHorario per row, through a proxy that the factory binds to a base URL and a
 * transport.
 */
#include "backoffice/wsCategoriasHorarios.h"

namespace zarvo::backoffice {

// The weekday and window flags are plain fields, while each window's start and end are optional
// texts. Horario1 can therefore be true with Horario1HoraInicio_Specified still false, so check
// both before using a time. The times stay strings; nothing here parses them.
SOAP_REGISTRO(clCategoriaHorario, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdCategoriaHorario), SOAP_CAMPO(IdCategoria), SOAP_CAMPO(Lun), SOAP_CAMPO(Mar),
              SOAP_CAMPO(Mie), SOAP_CAMPO(Jue), SOAP_CAMPO(Vie), SOAP_CAMPO(Sab), SOAP_CAMPO(Dom),
              SOAP_CAMPO(Horario1), SOAP_OPCIONAL(Horario1HoraInicio), SOAP_OPCIONAL(Horario1HoraFin),
              SOAP_CAMPO(Horario2), SOAP_OPCIONAL(Horario2HoraInicio), SOAP_OPCIONAL(Horario2HoraFin),
              SOAP_CAMPO(Horario3), SOAP_OPCIONAL(Horario3HoraInicio), SOAP_OPCIONAL(Horario3HoraFin),
              SOAP_OPCIONAL(Mensaje), SOAP_CAMPO(Baja), SOAP_OPCIONAL(Categoria),
              SOAP_OPCIONAL(DescripcionCategoria))

QList<clCategoriaHorario> wsCategoriasHorariosSoap::ObtenerCategoriasHorarios(
    const soap::Credenciales& credenciales, const QString& idDispositivo) const {
  return cliente_.Arreglo<clCategoriaHorario>(
      QStringLiteral("ObtenerCategoriasHorarios"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}}));
}

wsCategoriasHorariosSoap GetwsCategoriasHorariosSoap(const QString& urlServiciosWeb,
                                                     std::shared_ptr<soap::Transporte> transporte) {
  return wsCategoriasHorariosSoap(
      soap::ClienteSoap(QStringLiteral("wsCategoriasHorarios"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
