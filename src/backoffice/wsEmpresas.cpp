/*
 * Binds the company records to their SOAP fields and implements the two company queries. Each
 * query packs the credentials, device id and company id into a parameter list, names the remote
 * operation and lets the SOAP client turn the reply into a list of records. The registrations
 * supply the field tables for that conversion, so they have to stay in step with the structs in
 * the header. The factory at the end builds the client that the proxy owns.
 */
#include "backoffice/wsEmpresas.h"

namespace zarvo::backoffice {

// SOAP_OPCIONAL is used for the members that have a _Specified partner and SOAP_CAMPO for those
// without one. A new struct member needs an entry here of the matching kind, in the same place as
// in the struct.
SOAP_REGISTRO(clEmpresa, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdEmpresa),
              SOAP_OPCIONAL(Nombre), SOAP_OPCIONAL(RazonSocial), SOAP_OPCIONAL(Rfc), SOAP_OPCIONAL(Calle),
              SOAP_OPCIONAL(NoExt), SOAP_OPCIONAL(NoInt), SOAP_OPCIONAL(Colonia), SOAP_CAMPO(IdCiudad),
              SOAP_OPCIONAL(Municipio), SOAP_OPCIONAL(CP), SOAP_OPCIONAL(Telefono1), SOAP_OPCIONAL(Telefono2),
              SOAP_OPCIONAL(Telefono3), SOAP_OPCIONAL(NombreContacto), SOAP_OPCIONAL(CorreoContacto),
              SOAP_CAMPO(IdCategoriaEmpresa), SOAP_CAMPO(ImporteAnualFacturado),
              SOAP_OPCIONAL(ReferenciaDomicilio), SOAP_OPCIONAL(RegimenFiscal),
              SOAP_OPCIONAL(ClaveRegimenFiscal), SOAP_OPCIONAL(Ciudad), SOAP_CAMPO(IdEstado),
              SOAP_OPCIONAL(Estado), SOAP_CAMPO(IdPais), SOAP_OPCIONAL(Pais), SOAP_CAMPO(IdMoneda),
              SOAP_CAMPO(NumeroDecimales), SOAP_CAMPO(FacturacionGlobal))

SOAP_REGISTRO(clEmpresaExtra, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdEmpresaExtra), SOAP_CAMPO(IdEmpresa), SOAP_CAMPO(IdMonedaPrecioProducto1),
              SOAP_CAMPO(IdMonedaPrecioProducto2), SOAP_CAMPO(IdMonedaPrecioProducto3),
              SOAP_CAMPO(IdMonedaPrecioProducto4), SOAP_CAMPO(IdMonedaPrecioProducto5),
              SOAP_CAMPO(IdMonedaPrecioProducto6), SOAP_CAMPO(IdMonedaPrecioProducto7),
              SOAP_CAMPO(IdMonedaPrecioProducto8), SOAP_CAMPO(IdMonedaPrecioProducto9),
              SOAP_CAMPO(IdMonedaPrecioProducto10))

QList<clEmpresa> wsEmpresasSoap::ObtenerEmpresa(const soap::Credenciales& credenciales,
                                                const QString& idDispositivo, int idEmpresa) const {
  // The credentials are listed one by one, which fixes their order as licencia, usuario, clave
  // ahead of the call's own parameters.
  return cliente_.Arreglo<clEmpresa>(QStringLiteral("ObtenerEmpresa"), {soap::Licencia(credenciales),
                                                                        soap::Usuario(credenciales),
                                                                        soap::Clave(credenciales),
                                                                        {"idDispositivo", idDispositivo},
                                                                        {"idEmpresa", idEmpresa}});
}

// Filters by the company's id, idEmpresa, not by IdEmpresaExtra, the record's own id.
QList<clEmpresaExtra> wsEmpresasSoap::ObtenerEmpresasExtra(const soap::Credenciales& credenciales,
                                                           const QString& idDispositivo,
                                                           int idEmpresa) const {
  // The template argument picks the record type, so it must change together with the operation
  // name.
  return cliente_.Arreglo<clEmpresaExtra>(QStringLiteral("ObtenerEmpresasExtra"),
                                          {soap::Licencia(credenciales),
                                           soap::Usuario(credenciales),
                                           soap::Clave(credenciales),
                                           {"idDispositivo", idDispositivo},
                                           {"idEmpresa", idEmpresa}});
}

wsEmpresasSoap GetwsEmpresasSoap(const QString& urlServiciosWeb,
                                 std::shared_ptr<soap::Transporte> transporte) {
  // The service name goes in without the .asmx ending that the header shows in the endpoint.
  // Moving the shared_ptr passes on this function's reference without another count update.
  return wsEmpresasSoap(
      soap::ClienteSoap(QStringLiteral("wsEmpresas"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
