/*
 * Creates returns, changes their status or cash cut mark, cancels them and looks them up by id or
 * by filters. Every operation is a single request through the proxy's SOAP client: changes give an
 * optional reply record, lookups a list of clDevoluciones. A return is created first and its id
 * then drives the later calls, including those of other services that add lines or link it to a
 * cash cut. Two credential helpers are in use, and which one applies depends on the operation, so
 * a new method should not simply copy its neighbour.
 */
#include "backoffice/wsDevoluciones.h"

namespace zarvo::backoffice {

// Maps the header of a return, not its lines. The special tax amount is spelled
// ImporteImpuestoEspeciales here, while the line record says ImporteImpuestosEspeciales; the names
// must match the members of their own struct. Names of customer, seller and warehouse are optional
// texts beside their ids, so code that needs a firm key should use the id.
SOAP_REGISTRO(clDevoluciones, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdDevolucion), SOAP_CAMPO(IdAlmacen), SOAP_OPCIONAL(NombreAlmacen),
              SOAP_CAMPO(IdCliente), SOAP_OPCIONAL(RazonSocialCliente), SOAP_CAMPO(IdVendedor),
              SOAP_OPCIONAL(NombreVendedor), SOAP_OPCIONAL(UsuarioVendedor), SOAP_CAMPO(IdEstatusDevolucion),
              SOAP_OPCIONAL(EstatusDevolucion), SOAP_CAMPO(SubTotal), SOAP_CAMPO(ImporteTotal),
              SOAP_CAMPO(ImporteImpuestos), SOAP_CAMPO(ImporteImpuestoEspeciales),
              SOAP_CAMPO(CantidadProductos), SOAP_CAMPO(PorcDescuento), SOAP_CAMPO(ImporteDescuento),
              SOAP_OPCIONAL(Referencia), SOAP_CAMPO(EnUso), SOAP_CAMPO(IdUsuarioEnUso),
              SOAP_OPCIONAL(UsuarioEnUso), SOAP_CAMPO(IdDocumentoTORVANE), SOAP_CAMPO(EnviadoATORVANE),
              SOAP_CAMPO(FechaHoraEnviadoTORVANE), SOAP_CAMPO(IdUsuarioEnviaTORVANE),
              SOAP_OPCIONAL(UsuarioEnviaTORVANE), SOAP_OPCIONAL(Observaciones),
              SOAP_OPCIONAL(ClaveMonedaExtranjera), SOAP_CAMPO(ValorTipoCambio), SOAP_CAMPO(FechaHoraAlta),
              SOAP_CAMPO(IdUsuarioCambio), SOAP_OPCIONAL(UsuarioCambio), SOAP_CAMPO(FechaHoraCambio),
              SOAP_CAMPO(IdRazonDevolucion), SOAP_OPCIONAL(ClaveRazonDevolucion),
              SOAP_OPCIONAL(DescripcionRazonDevolucion), SOAP_OPCIONAL(Serie), SOAP_CAMPO(Folio),
              SOAP_CAMPO(IdCaja), SOAP_CAMPO(CorteCaja))

std::optional<respuesta> wsDevolucionesSoap::AgregarDevolucionRetornaIdIntegrada(
    const soap::Credenciales& credenciales, const QString& idDispositivo,
    const DatosAgregarDevolucionRetornaIdIntegrada& datos) const {
  // Sends the header alone, with totals worked out by the caller beforehand; no line is included,
  // so the lines have to be added by separate calls once the id is known. If one of those fails,
  // this code does not remove the header. The credentials go through
  // ConCredencialesLicenciaClaveUsuario, as in the two update operations below.
  return cliente_.Registro<respuesta>(
      QStringLiteral("AgregarDevolucionRetornaIdIntegrada"),
      soap::ConCredencialesLicenciaClaveUsuario(
          credenciales, {{"idDispositivo", idDispositivo},
                         {"IdAlmacen", datos.IdAlmacen},
                         {"IdCliente", datos.IdCliente},
                         {"IdVendedor", datos.IdVendedor},
                         {"IdEstatusDevolucion", datos.IdEstatusDevolucion},
                         {"SubTotal", datos.SubTotal},
                         {"ImporteTotal", datos.ImporteTotal},
                         {"ImporteImpuestos", datos.ImporteImpuestos},
                         {"ImporteImpuestoEspeciales", datos.ImporteImpuestoEspeciales},
                         {"CantidadProductos", datos.CantidadProductos},
                         {"Referencia", datos.Referencia},
                         {"EnUso", datos.EnUso},
                         {"IdUsuarioEnUso", datos.IdUsuarioEnUso},
                         {"IdDocumentoTORVANE", datos.IdDocumentoTORVANE},
                         {"EnviadoATORVANE", datos.EnviadoATORVANE},
                         {"FechaHoraEnviadoTORVANE", datos.FechaHoraEnviadoTORVANE},
                         {"IdUsuarioEnviaTORVANE", datos.IdUsuarioEnviaTORVANE},
                         {"PorcDescuento", datos.PorcDescuento},
                         {"ImporteDescuento", datos.ImporteDescuento},
                         {"Observaciones", datos.Observaciones},
                         {"ClaveMonedaExtranjera", datos.ClaveMonedaExtranjera},
                         {"ValorTipoCambio", datos.ValorTipoCambio},
                         {"IdRazonDevolucion", datos.IdRazonDevolucion},
                         {"Serie", datos.Serie},
                         {"Folio", datos.Folio},
                         {"IdCaja", datos.IdCaja},
                         {"CorteCaja", datos.CorteCaja}}));
}

// The new status is a bare id that is passed on unchecked, and no rule about which status may
// follow which is applied here.
std::optional<respuesta> wsDevolucionesSoap::ActualizarEstatusDevolucion(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int IdDevolucion,
    int IdEstatusDevolucion) const {
  // A successful call does not touch clDevoluciones records the caller already holds; read the
  // return again to see its new state.
  return cliente_.Registro<respuesta>(QStringLiteral("ActualizarEstatusDevolucion"),
                                      soap::ConCredencialesLicenciaClaveUsuario(
                                          credenciales, {{"idDispositivo", idDispositivo},
                                                         {"IdDevolucion", IdDevolucion},
                                                         {"IdEstatusDevolucion", IdEstatusDevolucion}}));
}

// Sets or clears the mark, depending on CorteCaja. It is a call of its own: adding a return to a
// cash cut through the detail service does not invoke it from this code, so a caller that wants
// both must make both calls.
std::optional<respuesta> wsDevolucionesSoap::ActualizarCorteCajaDevolucion(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int IdDevolucion,
    bool CorteCaja) const {
  // The value is sent as a bool under the same name as the CorteCaja field of the record.
  return cliente_.Registro<respuesta>(
      QStringLiteral("ActualizarCorteCajaDevolucion"),
      soap::ConCredencialesLicenciaClaveUsuario(
          credenciales,
          {{"idDispositivo", idDispositivo}, {"IdDevolucion", IdDevolucion}, {"CorteCaja", CorteCaja}}));
}

// Unlike the status update, it takes no status id, so the caller cannot choose the resulting
// status.
std::optional<respuesta> wsDevolucionesSoap::CancelarDevolucion(const soap::Credenciales& credenciales,
                                                                const QString& idDispositivo,
                                                                int IdDevolucion) const {
  // Uses ConCredenciales, as the lookups do, although it changes data; the other three changing
  // operations use the longer variant.
  return cliente_.Registro<respuesta>(QStringLiteral("CancelarDevolucion"),
                                      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo},
                                                                           {"IdDevolucion", IdDevolucion}}));
}

// Returns a list although one id is given, so check that it is not empty before taking the first
// element.
QList<clDevoluciones> wsDevolucionesSoap::ObtenerDevolucion(const soap::Credenciales& credenciales,
                                                            const QString& idDispositivo,
                                                            int idDevolucion) const {
  // The key is idDevolucion in lower case here, but IdDevolucion in the update and cancel
  // operations.
  return cliente_.Arreglo<clDevoluciones>(
      QStringLiteral("ObtenerDevolucion"),
      soap::ConCredenciales(credenciales,
                            {{"idDispositivo", idDispositivo}, {"idDevolucion", idDevolucion}}));
}

// The status comes before the warehouse: passing 3 and 7 after the dates asks for status 3 in
// warehouse 7. The other date lookup has a different order, and as all of these are ints a mix-up
// compiles.
QList<clDevoluciones> wsDevolucionesSoap::ObtenerDevolucionesPorFechasPorIdAlmacen(
    const soap::Credenciales& credenciales, const QString& idDispositivo, const QDateTime& FechaInicial,
    const QDateTime& FechaFinal, int IdEstatusDevolucion, int IdAlmacen) const {
  // No argument is left out when it is 0, so a 0 id is sent like any other number and does not
  // switch a filter off on this side.
  return cliente_.Arreglo<clDevoluciones>(
      QStringLiteral("ObtenerDevolucionesPorFechasPorIdAlmacen"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo},
                                           {"FechaInicial", FechaInicial},
                                           {"FechaFinal", FechaFinal},
                                           {"IdEstatusDevolucion", IdEstatusDevolucion},
                                           {"IdAlmacen", IdAlmacen}}));
}

// Here the order is warehouse, seller, status: 7, 4, 3 after the dates means warehouse 7, seller 4
// and status 3. Moving a call over from the lookup above therefore needs its last arguments
// rearranged, not just one more added.
QList<clDevoluciones> wsDevolucionesSoap::ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja(
    const soap::Credenciales& credenciales, const QString& idDispositivo, const QDateTime& FechaInicial,
    const QDateTime& FechaFinal, int IdAlmacen, int IdVendedor, int IdEstatusDevolucion) const {
  // That the returns have no cash cut yet is expressed by the operation name alone; the records
  // are not filtered again by their CorteCaja field.
  return cliente_.Arreglo<clDevoluciones>(
      QStringLiteral("ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo},
                                           {"FechaInicial", FechaInicial},
                                           {"FechaFinal", FechaFinal},
                                           {"IdAlmacen", IdAlmacen},
                                           {"IdVendedor", IdVendedor},
                                           {"IdEstatusDevolucion", IdEstatusDevolucion}}));
}

wsDevolucionesSoap GetwsDevolucionesSoap(const QString& urlServiciosWeb,
                                         std::shared_ptr<soap::Transporte> transporte) {
  // Passing the same shared transport to several factories lets their proxies use one transport
  // object; the shared pointer keeps it alive as long as one of them holds it.
  return wsDevolucionesSoap(
      soap::ClienteSoap(QStringLiteral("wsDevoluciones"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
