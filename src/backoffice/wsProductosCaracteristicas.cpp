/*
 * Reads a company's product characteristics and their stock over SOAP. A product record nests up
 * to three clCaracteristicas, each with its own _Specified flag, and the stock answer nests a list
 * of rows in Item3. Product records are passed on in batches; the list form is built on the batch
 * form and only gathers what arrives. Stock comes as one whole record, so all its rows are in
 * memory when the call returns.
 */
#include "backoffice/wsProductosCaracteristicas.h"

namespace zarvo::backoffice {

// This record is the type of Cararteristica1 to Cararteristica3 in the product record, so a field
// added or dropped here changes all three slots. A slot whose _Specified flag is false still holds
// a default clCaracteristicas with ids of 0, so check the flag before using it.
SOAP_REGISTRO(clCaracteristicas, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdCaracteristica), SOAP_CAMPO(IdTipoCaracteristica),
              SOAP_OPCIONAL(ClaveCaracteristica), SOAP_OPCIONAL(DescripcionCaracteristica),
              SOAP_CAMPO(IdUsuarioAlta), SOAP_CAMPO(FechaHoraAlta), SOAP_CAMPO(IdUsuarioCambio),
              SOAP_CAMPO(FechaHoraCambio), SOAP_CAMPO(Baja), SOAP_CAMPO(EnviadoATORVANE),
              SOAP_CAMPO(IdCaracteristicaTORVANE), SOAP_CAMPO(IdUsuarioEnviaTORVANE),
              SOAP_CAMPO(FechaHoraEnviadoATORVANE), SOAP_OPCIONAL(TipoCaracteristica), SOAP_CAMPO(IdEmpresa),
              SOAP_OPCIONAL(NombreEmpresa), SOAP_OPCIONAL(RazonSocialEmpresa), SOAP_OPCIONAL(RfcEmpresa),
              SOAP_OPCIONAL(UsuarioAlta), SOAP_OPCIONAL(UsuarioCambio), SOAP_OPCIONAL(UsuarioEnviaTORVANE))

SOAP_REGISTRO(clProductoCaracteristica, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdProductoCaracteristica), SOAP_CAMPO(IdProducto), SOAP_OPCIONAL(CodigoProducto),
              SOAP_OPCIONAL(NumeroProducto), SOAP_CAMPO(ControlExistencia),
              SOAP_OPCIONAL(DescripcionProducto), SOAP_OPCIONAL(Cararteristica1),
              SOAP_OPCIONAL(Cararteristica2), SOAP_OPCIONAL(Cararteristica3),
              SOAP_CAMPO(PrecioUnitarioCaracteristica), SOAP_OPCIONAL(NumeroProductoCaracteristica),
              SOAP_CAMPO(EnviadoATORVANE), SOAP_CAMPO(IdProductoCaracteristicaCapaTORVANE),
              SOAP_CAMPO(IdUsuarioEnviaTORVANE), SOAP_CAMPO(FechaHoraEnviadoATORVANE),
              SOAP_CAMPO(IdUsuarioAlta), SOAP_CAMPO(FechaHoraAlta), SOAP_CAMPO(IdUsuarioCambio),
              SOAP_CAMPO(FechaHoraCambio), SOAP_OPCIONAL(UsuarioAlta), SOAP_OPCIONAL(UsuarioCambio),
              SOAP_OPCIONAL(UsuarioEnviaTORVANE), SOAP_CAMPO(Baja))

SOAP_REGISTRO(EExistenciasProductoCaracteristica, SOAP_CAMPO(IdAlmacen), SOAP_OPCIONAL(CodigoAlmacen),
              SOAP_OPCIONAL(Almacen), SOAP_CAMPO(IdProducto), SOAP_CAMPO(IdProductoCaracteristica),
              SOAP_OPCIONAL(Descripcion), SOAP_CAMPO(IdCategoria), SOAP_OPCIONAL(NumeroProducto),
              SOAP_OPCIONAL(Producto), SOAP_OPCIONAL(Categoria), SOAP_CAMPO(Existencia))

SOAP_REGISTRO(ValueTupleOfInt32StringListOfEExistenciasProductoCaracteristica, SOAP_CAMPO(Item1),
              SOAP_OPCIONAL(Item2), SOAP_OPCIONAL(Item3))

QList<clProductoCaracteristica> wsProductosCaracteristicasSoap::ObtenerCaracteristicasProductosPorEmpresa(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa) const {
  // Starts empty, so an answer that delivers no batch gives an empty list.
  QList<clProductoCaracteristica> todas;
  // Each batch goes to the end of todas: 3 rows and then 2 give 5, with the first 3 still in
  // front. The += copies from lote and leaves it as it was.
  ObtenerCaracteristicasProductosPorEmpresa(
      credenciales, idDispositivo, idEmpresa,
      [&todas](QList<clProductoCaracteristica>& lote) { todas += lote; });
  // Reached only when the batch call returns normally; an exception from it discards the rows
  // gathered so far.
  return todas;
}

void wsProductosCaracteristicasSoap::ObtenerCaracteristicasProductosPorEmpresa(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa,
    const soap::RecibirLote<clProductoCaracteristica>& recibir) const {
  // The credentials go first as three separate parameters, then the device and the company. No
  // rows are kept here, so whatever the receiver does not store is gone.
  cliente_.ArregloEnLotes<clProductoCaracteristica>(
      QStringLiteral("ObtenerCaracteristicasProductosPorEmpresa"),
      {soap::Licencia(credenciales),
       soap::Usuario(credenciales),
       soap::Clave(credenciales),
       {"idDispositivo", idDispositivo},
       {"idEmpresa", idEmpresa}},
      soap::kFilasPorLote, recibir);
}

ValueTupleOfInt32StringListOfEExistenciasProductoCaracteristica
wsProductosCaracteristicasSoap::ObtenerExistenciasPorEmpresa(const soap::Credenciales& credenciales,
                                                             const QString& idDispositivo,
                                                             int idEmpresa) const {
  // The operation has the same name as the stock query of wsProductosCapas. The service name given
  // to ClienteSoap tells the two apart, and the record type asked for here must match that
  // service.
  return cliente_.RegistroRequerido<ValueTupleOfInt32StringListOfEExistenciasProductoCaracteristica>(
      QStringLiteral("ObtenerExistenciasPorEmpresa"), {soap::Licencia(credenciales),
                                                       soap::Usuario(credenciales),
                                                       soap::Clave(credenciales),
                                                       {"idDispositivo", idDispositivo},
                                                       {"idEmpresa", idEmpresa}});
}

wsProductosCaracteristicasSoap GetwsProductosCaracteristicasSoap(
    const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte) {
  // The service name is also the name of the .asmx page in the bound address, so it must match it
  // exactly. transporte is moved from here and must not be read afterwards.
  return wsProductosCaracteristicasSoap(soap::ClienteSoap(QStringLiteral("wsProductosCaracteristicas"),
                                                          urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
