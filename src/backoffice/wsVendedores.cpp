/*
 * Fetches clVendedor rows over SOAP. The registration sets out the row's members, and the query
 * sends the three credential entries followed by the device id; the factory gives the proxy the
 * client through which it calls.
 */
#include "backoffice/wsVendedores.h"

namespace zarvo::backoffice {

SOAP_REGISTRO(clVendedor, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdVendedor),
              SOAP_OPCIONAL(Usuario), SOAP_CAMPO(IdEmpresa), SOAP_OPCIONAL(NombreEmpresa),
              SOAP_OPCIONAL(NombreUsuario), SOAP_OPCIONAL(Zona), SOAP_OPCIONAL(Rol), SOAP_CAMPO(IdUsuario),
              SOAP_CAMPO(IdZona), SOAP_CAMPO(AsociarProductos), SOAP_CAMPO(IdAlmacen), SOAP_OPCIONAL(Almacen))

QList<clVendedor> wsVendedoresSoap::ObtenerVendedores(const soap::Credenciales& credenciales,
                                                      const QString& idDispositivo) const {
  // The argument list is written out entry by entry, credentials first, so a further argument goes
  // in as another name and value pair after idDispositivo.
  return cliente_.Arreglo<clVendedor>(QStringLiteral("ObtenerVendedores"),
                                      {soap::Licencia(credenciales),
                                       soap::Usuario(credenciales),
                                       soap::Clave(credenciales),
                                       {"idDispositivo", idDispositivo}});
}

wsVendedoresSoap GetwsVendedoresSoap(const QString& urlServiciosWeb,
                                     std::shared_ptr<soap::Transporte> transporte) {
  return wsVendedoresSoap(
      soap::ClienteSoap(QStringLiteral("wsVendedores"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
