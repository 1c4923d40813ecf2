/*
 * Fetches warehouses from the wsAlmacenes SOAP service: the factory binds a proxy to a base URL
 * and a transport, and the proxy turns one call into a list of clAlmacen rows.
 */
#include "backoffice/wsAlmacenes.h"

namespace zarvo::backoffice {

// SOAP_OPCIONAL is used for exactly the fields that have a _Specified flag in the struct, here the
// text ones; integers and decimals use SOAP_CAMPO.
SOAP_REGISTRO(clAlmacen, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdAlmacen),
              SOAP_OPCIONAL(NombreAlmacen), SOAP_CAMPO(IdEmpresa), SOAP_CAMPO(IdZona),
              SOAP_OPCIONAL(NombreEmpresa), SOAP_OPCIONAL(NombreZona), SOAP_CAMPO(IdCiudad),
              SOAP_CAMPO(IdEstado), SOAP_CAMPO(IdPais), SOAP_OPCIONAL(Ciudad), SOAP_OPCIONAL(Estado),
              SOAP_OPCIONAL(Pais), SOAP_CAMPO(PorcentajeImpuestos), SOAP_CAMPO(PorcentajeImpuestosEsp),
              SOAP_OPCIONAL(Calle), SOAP_OPCIONAL(NoExt), SOAP_OPCIONAL(NoInt), SOAP_OPCIONAL(Colonia),
              SOAP_OPCIONAL(Municipio), SOAP_OPCIONAL(CP), SOAP_OPCIONAL(ReferenciaDomicilio),
              SOAP_OPCIONAL(Telefono1), SOAP_CAMPO(IdAlmacenQuemtra), SOAP_OPCIONAL(ClaveGerente))

QList<clAlmacen> wsAlmacenesSoap::ObtenerAlmacenes(const soap::Credenciales& credenciales,
                                                   const QString& idDispositivo) const {
  // The credential entries come first and idDispositivo last. The quoted names travel in XML,
  // which is case-sensitive, so their spelling matters.
  return cliente_.Arreglo<clAlmacen>(QStringLiteral("ObtenerAlmacenes"), {soap::Licencia(credenciales),
                                                                          soap::Usuario(credenciales),
                                                                          soap::Clave(credenciales),
                                                                          {"idDispositivo", idDispositivo}});
}

wsAlmacenesSoap GetwsAlmacenesSoap(const QString& urlServiciosWeb,
                                   std::shared_ptr<soap::Transporte> transporte) {
  // transporte is a by-value parameter, so moving it on leaves a shared_ptr that the caller still
  // holds untouched.
  return wsAlmacenesSoap(
      soap::ClienteSoap(QStringLiteral("wsAlmacenes"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
