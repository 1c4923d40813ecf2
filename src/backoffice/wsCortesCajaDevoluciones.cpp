/*
 * Turns typed calls about returns cash cuts into named SOAP operations and reads the replies into
 * records. Both operations join the credentials with a list of named arguments and leave the
 * exchange to the proxy's SOAP client, where Registro yields one optional record and Arreglo a
 * list. The field table of clCorteCajaDevolucion ties the list replies to the struct. Totals and
 * counts go out as the caller filled them in; nothing is summed or compared here.
 */
#include "backoffice/wsCortesCajaDevoluciones.h"

namespace zarvo::backoffice {

// SOAP_OPCIONAL marks the members that have a _Specified twin in the struct, SOAP_CAMPO the rest.
// A member added to the struct needs an entry here too, or the descriptor will not cover it.
SOAP_REGISTRO(clCorteCajaDevolucion, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdCorteCajaDevolucion), SOAP_CAMPO(IdAlmacen), SOAP_CAMPO(IdCaja),
              SOAP_CAMPO(ImporteTotal), SOAP_CAMPO(CantidadDevoluciones), SOAP_CAMPO(ImporteTotalCancelado),
              SOAP_CAMPO(CantidadDevolucionesCanceladas), SOAP_CAMPO(FechaCorte),
              SOAP_CAMPO(IdUsuarioRealizaCorte), SOAP_CAMPO(IdUsuarioAlta), SOAP_CAMPO(FechaHoraAlta),
              SOAP_CAMPO(IdUsuarioCambio), SOAP_CAMPO(FechaHoraCambio), SOAP_CAMPO(IdEmpresa),
              SOAP_OPCIONAL(Almacen), SOAP_OPCIONAL(NombreCaja), SOAP_OPCIONAL(UsuarioRealizaCorte),
              SOAP_OPCIONAL(UsuarioAlta), SOAP_OPCIONAL(UsuarioCambio))

std::optional<respuesta> wsCortesCajaDevolucionesSoap::AgregarCorteCajaDevolucionRetornaId(
    const soap::Credenciales& credenciales, const QString& idDispositivo,
    const DatosAgregarCorteCajaDevolucionRetornaId& datos) const {
  // After idDispositivo the keys follow the member order of datos; keep both lists in step when a
  // parameter is added.
  return cliente_.Registro<respuesta>(
      QStringLiteral("AgregarCorteCajaDevolucionRetornaId"),
      soap::ConCredenciales(credenciales,
                            {{"idDispositivo", idDispositivo},
                             {"IdAlmacen", datos.IdAlmacen},
                             {"IdCaja", datos.IdCaja},
                             {"ImporteTotal", datos.ImporteTotal},
                             {"CantidadDevoluciones", datos.CantidadDevoluciones},
                             {"ImporteTotalCancelado", datos.ImporteTotalCancelado},
                             {"CantidadDevolucionesCanceladas", datos.CantidadDevolucionesCanceladas},
                             {"FechaCorte", datos.FechaCorte},
                             {"IdUsuarioRealizaCorte", datos.IdUsuarioRealizaCorte}}));
}

// The limits are passed on as given, with no check that FechaIni comes before FechaFin.
QList<clCorteCajaDevolucion> wsCortesCajaDevolucionesSoap::ObtenerCortesCajaPorRangoFechasCorte(
    const soap::Credenciales& credenciales, const QString& idDispositivo, const QDateTime& FechaIni,
    const QDateTime& FechaFin) const {
  return cliente_.Arreglo<clCorteCajaDevolucion>(
      QStringLiteral("ObtenerCortesCajaPorRangoFechasCorte"),
      soap::ConCredenciales(
          credenciales, {{"idDispositivo", idDispositivo}, {"FechaIni", FechaIni}, {"FechaFin", FechaFin}}));
}

wsCortesCajaDevolucionesSoap GetwsCortesCajaDevolucionesSoap(const QString& urlServiciosWeb,
                                                             std::shared_ptr<soap::Transporte> transporte) {
  // The service name stays apart from the base address, and transporte is moved because this
  // function has no further use for it.
  return wsCortesCajaDevolucionesSoap(
      soap::ClienteSoap(QStringLiteral("wsCortesCajaDevoluciones"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
