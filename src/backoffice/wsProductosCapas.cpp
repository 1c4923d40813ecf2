/*
 * Fetches a company's product layers and their stock over SOAP, after mapping the records to their
 * fields. The layers can be had in two forms that share one request: the list form calls the batch
 * form with a receiver that appends, so a change to the request reaches both. Stock takes another
 * path, as a single record whose Item3 holds the rows, and is not batched.
 */
#include "backoffice/wsProductosCapas.h"

namespace zarvo::backoffice {

// IdCapaTORVANE is a SOAP_CAMPO although it may be nil, because its std::optional<int> already
// holds the absence and needs no _Specified flag.
SOAP_REGISTRO(clProductoCapa, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdProductoCapa), SOAP_CAMPO(IdProducto), SOAP_OPCIONAL(CodigoProducto),
              SOAP_OPCIONAL(NumeroProducto), SOAP_CAMPO(ControlExistencia),
              SOAP_OPCIONAL(DescripcionProducto), SOAP_OPCIONAL(NumeroSerie), SOAP_OPCIONAL(NumeroLote),
              SOAP_OPCIONAL(NumeroPedimento), SOAP_CAMPO(FechaHoraPedimento),
              SOAP_CAMPO(FechaHoraFabricacion), SOAP_CAMPO(FechaHoraCaducidad), SOAP_CAMPO(NumeroAduana),
              SOAP_OPCIONAL(Aduana), SOAP_OPCIONAL(ClaveSAT), SOAP_CAMPO(EnviadoATORVANE),
              SOAP_CAMPO(IdCapaTORVANE), SOAP_CAMPO(IdUsuarioEnviaTORVANE),
              SOAP_CAMPO(FechaHoraEnviadoATORVANE), SOAP_CAMPO(IdUsuarioAlta), SOAP_CAMPO(FechaHoraAlta),
              SOAP_CAMPO(IdUsuarioCambio), SOAP_CAMPO(FechaHoraCambio), SOAP_OPCIONAL(UsuarioAlta),
              SOAP_OPCIONAL(UsuarioCambio), SOAP_OPCIONAL(UsuarioEnviaTORVANE), SOAP_CAMPO(Baja),
              SOAP_CAMPO(IdEmpresa))

SOAP_REGISTRO(EExistenciasProductoCapa, SOAP_CAMPO(IdAlmacen), SOAP_OPCIONAL(CodigoAlmacen),
              SOAP_OPCIONAL(Almacen), SOAP_CAMPO(IdProducto), SOAP_CAMPO(IdProductoCapa),
              SOAP_OPCIONAL(Descripcion), SOAP_CAMPO(IdCategoria), SOAP_OPCIONAL(NumeroProducto),
              SOAP_OPCIONAL(Producto), SOAP_OPCIONAL(Categoria), SOAP_CAMPO(Existencia))

SOAP_REGISTRO(ValueTupleOfInt32StringListOfEExistenciasProductoCapa, SOAP_CAMPO(Item1), SOAP_OPCIONAL(Item2),
              SOAP_OPCIONAL(Item3))

QList<clProductoCapa> wsProductosCapasSoap::ObtenerCapasProductosPorEmpresa(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa) const {
  QList<clProductoCapa> todas;
  // The fourth argument picks the batch overload, so this does not call itself. Each batch is
  // appended in the order received: batches of 2 and 1 rows leave 3 in todas. The lambda holds
  // todas by reference and so must not run after this method returns.
  ObtenerCapasProductosPorEmpresa(credenciales, idDispositivo, idEmpresa,
                                  [&todas](QList<clProductoCapa>& lote) { todas += lote; });
  return todas;
}

void wsProductosCapasSoap::ObtenerCapasProductosPorEmpresa(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa,
    const soap::RecibirLote<clProductoCapa>& recibir) const {
  // The receiver is handed on unchanged, with soap::kFilasPorLote as the batch size. If an
  // exception ends the call halfway, batches already delivered stay with the receiver, whereas the
  // list form loses the rows it had gathered.
  cliente_.ArregloEnLotes<clProductoCapa>(QStringLiteral("ObtenerCapasProductosPorEmpresa"),
                                          {soap::Licencia(credenciales),
                                           soap::Usuario(credenciales),
                                           soap::Clave(credenciales),
                                           {"idDispositivo", idDispositivo},
                                           {"idEmpresa", idEmpresa}},
                                          soap::kFilasPorLote, recibir);
}

ValueTupleOfInt32StringListOfEExistenciasProductoCapa wsProductosCapasSoap::ObtenerExistenciasPorEmpresa(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa) const {
  // RegistroRequerido yields the record itself rather than a std::optional, so callers have no
  // empty result to test for.
  return cliente_.RegistroRequerido<ValueTupleOfInt32StringListOfEExistenciasProductoCapa>(
      QStringLiteral("ObtenerExistenciasPorEmpresa"), {soap::Licencia(credenciales),
                                                       soap::Usuario(credenciales),
                                                       soap::Clave(credenciales),
                                                       {"idDispositivo", idDispositivo},
                                                       {"idEmpresa", idEmpresa}});
}

wsProductosCapasSoap GetwsProductosCapasSoap(const QString& urlServiciosWeb,
                                             std::shared_ptr<soap::Transporte> transporte) {
  return wsProductosCapasSoap(
      soap::ClienteSoap(QStringLiteral("wsProductosCapas"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
