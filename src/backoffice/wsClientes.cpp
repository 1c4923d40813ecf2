/*
 * Reads and changes customers through the wsClientes SOAP service. Each method builds a parameter
 * list that starts with the credentials and the device id, then hands it to the shared ClienteSoap
 * under the operation's name. Single answers come back as an optional record and lists as QList.
 * The two customer searches also exist in a batch form, and their list forms are built on top of
 * it. Adding and changing a customer share one parameter builder, so a field added there reaches
 * both operations.
 */
#include "backoffice/wsClientes.h"

namespace zarvo::backoffice {

// The entries follow the order of the struct's fields. PrecioProducto_ needs SOAP_CAMPO_COMO
// because its element name, PrecioProducto, lacks the trailing underscore of the member. It is a
// different element from precioProducto, which starts with a small letter, so the two entries must
// not be merged.
SOAP_REGISTRO(clCliente, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(id),
              SOAP_OPCIONAL(nombre), SOAP_CAMPO(precioProducto), SOAP_CAMPO(IdCliente),
              SOAP_OPCIONAL(NumeroCliente), SOAP_CAMPO(IdZona), SOAP_OPCIONAL(RazonSocial),
              SOAP_OPCIONAL(RFC), SOAP_CAMPO(IdEstatusCliente), SOAP_OPCIONAL(NombreZona),
              SOAP_OPCIONAL(EstatusCliente), SOAP_CAMPO(IdCiudad), SOAP_OPCIONAL(NombreCiudad),
              SOAP_OPCIONAL(Calle), SOAP_OPCIONAL(NoExt), SOAP_OPCIONAL(NoInt), SOAP_OPCIONAL(Colonia),
              SOAP_OPCIONAL(Municipio), SOAP_OPCIONAL(CP), SOAP_OPCIONAL(Telefono1), SOAP_OPCIONAL(Telefono2),
              SOAP_OPCIONAL(Telefono3), SOAP_OPCIONAL(NombreContacto), SOAP_OPCIONAL(CorreoContacto),
              SOAP_CAMPO(IdCategoriaCliente), SOAP_CAMPO(IdCategoriaPrecio),
              SOAP_OPCIONAL(ReferenciaGeografica), SOAP_OPCIONAL(CategoriaPrecio),
              SOAP_OPCIONAL(CategoriaCliente), SOAP_OPCIONAL(NombreEstado), SOAP_OPCIONAL(NombrePais),
              SOAP_OPCIONAL(AliasCliente), SOAP_OPCIONAL(ReferenciaDomicilio), SOAP_OPCIONAL(MetodoPago),
              SOAP_OPCIONAL(ReferenciaPago), SOAP_CAMPO_COMO(PrecioProducto_, "PrecioProducto"),
              SOAP_CAMPO(FrecuenciaVisita), SOAP_CAMPO(Lon), SOAP_CAMPO(Lat), SOAP_CAMPO(IdClienteTORVANEi),
              SOAP_CAMPO(ClienteAgrupadoTORVANEi), SOAP_OPCIONAL(CodigoClienteTORVANEi),
              SOAP_OPCIONAL(RazonSocialTORVANEi), SOAP_OPCIONAL(RFCTORVANEi), SOAP_OPCIONAL(ClaveFormaPago),
              SOAP_OPCIONAL(DescripcionFormaPago), SOAP_OPCIONAL(ClaveMetodoPago),
              SOAP_OPCIONAL(DescripcionMetodoPago), SOAP_OPCIONAL(ClaveUsoCFDI),
              SOAP_OPCIONAL(DescripcionUsoCFDI), SOAP_CAMPO(IdEmpresa), SOAP_CAMPO(IdMoneda),
              SOAP_CAMPO(DesglosarImpuestos))

SOAP_REGISTRO(clEstatusCliente, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdEstatusCliente), SOAP_OPCIONAL(EstatusCliente))

SOAP_REGISTRO(clDiasCreditoCliente, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(DiasCredito), SOAP_OPCIONAL(Mensaje))

namespace {

// Both operations send a customer the same way; only the change carries its id.
// Adding and changing a customer: `licencia`, `usuario`, `clave`, then the
// customer, with its id only when it is changed.
QList<soap::Parametro> ParametrosCliente(const soap::Credenciales& credenciales, const QString& idDispositivo,
                                         const DatosCliente& datos, bool conId) {
  // These four entries open the list for both operations. The customer's data is appended
  // afterwards, so the order of the statements in this function is the order of the parameters.
  QList<soap::Parametro> p{soap::Licencia(credenciales),
                           soap::Usuario(credenciales),
                           soap::Clave(credenciales),
                           {"idDispositivo", idDispositivo}};
  // The id goes between idDispositivo and numeroCliente. With conId true the list has 4 + 1 + 25 =
  // 30 entries; with false it has 29 and no IdCliente entry at all, rather than one holding 0.
  if (conId) p.append({"IdCliente", datos.IdCliente});
  // Every field is sent whether or not the caller filled it: an untouched idZona goes out as 0 and
  // an untouched calle as a null string. Nothing marks a field as unchanged, so a caller changing
  // one value must still fill in the others. The names start with a small letter, unlike IdCliente
  // above.
  p.append({{"numeroCliente", datos.numeroCliente},
            {"idZona", datos.idZona},
            {"razonSocial", datos.razonSocial},
            {"rfc", datos.rfc},
            {"estatus", datos.estatus},
            {"idCiudad", datos.idCiudad},
            {"calle", datos.calle},
            {"noExt", datos.noExt},
            {"noInt", datos.noInt},
            {"colonia", datos.colonia},
            {"municipio", datos.municipio},
            {"cp", datos.cp},
            {"telefono1", datos.telefono1},
            {"telefono2", datos.telefono2},
            {"telefono3", datos.telefono3},
            {"nombreContacto", datos.nombreContacto},
            {"correoContacto", datos.correoContacto},
            {"idCategoriaCliente", datos.idCategoriaCliente},
            {"idCategoriaPrecio", datos.idCategoriaPrecio},
            {"referenciaGeografica", datos.referenciaGeografica},
            {"aliasCliente", datos.aliasCliente},
            {"referenciaDomicilio", datos.referenciaDomicilio},
            {"precioProducto", datos.precioProducto},
            {"frecuenciaVisita", datos.frecuenciaVisita},
            {"idClienteTORVANEi", datos.idClienteTORVANEi}});
  return p;
}

}  // namespace

std::optional<respuesta> wsClientesSoap::AgregarClienteRetornaIdCliente(
    const soap::Credenciales& credenciales, const QString& idDispositivo, const DatosCliente& datos) const {
  // With conId false, a DatosCliente that still holds IdCliente 57 from another customer can be
  // reused here: the 57 is left out of the request.
  return cliente_.Registro<respuesta>(QStringLiteral("AgregarClienteRetornaIdCliente"),
                                      ParametrosCliente(credenciales, idDispositivo, datos, false));
}

std::optional<respuesta> wsClientesSoap::ModificarCliente(const soap::Credenciales& credenciales,
                                                          const QString& idDispositivo,
                                                          const DatosCliente& datos) const {
  // With conId true, IdCliente is sent as it stands, including its default 0, so the caller must
  // set it first. No check is made here.
  return cliente_.Registro<respuesta>(QStringLiteral("ModificarCliente"),
                                      ParametrosCliente(credenciales, idDispositivo, datos, true));
}

QList<clCliente> wsClientesSoap::ObtenerClientesPorEmpresa(const soap::Credenciales& credenciales,
                                                           const QString& idDispositivo,
                                                           const QString& nombreCliente,
                                                           int idEmpresa) const {
  // Collects the batches in arrival order: batches of 3 and 2 rows give one list of 5. With no
  // batches the result is an empty list.
  QList<clCliente> todas;
  // The extra lambda argument selects the batch overload, so this is not a recursive call. The
  // lambda holds todas by reference, which relies on the batches being delivered before the call
  // returns. If the call throws midway, the rows gathered so far are lost with todas.
  ObtenerClientesPorEmpresa(credenciales, idDispositivo, nombreCliente, idEmpresa,
                            [&todas](QList<clCliente>& lote) { todas += lote; });
  return todas;
}

void wsClientesSoap::ObtenerClientesPorEmpresa(const soap::Credenciales& credenciales,
                                               const QString& idDispositivo, const QString& nombreCliente,
                                               int idEmpresa,
                                               const soap::RecibirLote<clCliente>& recibir) const {
  // Every list of customers by company passes through here, also when the caller asked for a plain
  // QList. A change to the parameters therefore affects both overloads. The rows go to recibir and
  // nothing is returned, so a caller that wants to keep them must store them itself.
  cliente_.ArregloEnLotes<clCliente>(QStringLiteral("ObtenerClientesPorEmpresa"),
                                     {soap::Licencia(credenciales),
                                      soap::Usuario(credenciales),
                                      soap::Clave(credenciales),
                                      {"idDispositivo", idDispositivo},
                                      {"nombreCliente", nombreCliente},
                                      {"idEmpresa", idEmpresa}},
                                     soap::kFilasPorLote, recibir);
}

QList<clCliente> wsClientesSoap::ObtenerClientesPorFechaHoraModificacionPorEmpresa(
    const soap::Credenciales& credenciales, const QString& idDispositivo, const QString& nombreCliente,
    const QDateTime& FechaHoraModificacion, int idEmpresa) const {
  QList<clCliente> todas;
  // Works like the search without a date: the lambda picks the batch overload and appends each
  // batch to todas, so both forms send the same request.
  ObtenerClientesPorFechaHoraModificacionPorEmpresa(credenciales, idDispositivo, nombreCliente,
                                                    FechaHoraModificacion, idEmpresa,
                                                    [&todas](QList<clCliente>& lote) { todas += lote; });
  return todas;
}

void wsClientesSoap::ObtenerClientesPorFechaHoraModificacionPorEmpresa(
    const soap::Credenciales& credenciales, const QString& idDispositivo, const QString& nombreCliente,
    const QDateTime& FechaHoraModificacion, int idEmpresa,
    const soap::RecibirLote<clCliente>& recibir) const {
  // FechaHoraModificacion sits between nombreCliente and idEmpresa. The QDateTime is passed on as
  // received, with no change of time zone here, so the caller must supply it in the zone the
  // service expects.
  cliente_.ArregloEnLotes<clCliente>(QStringLiteral("ObtenerClientesPorFechaHoraModificacionPorEmpresa"),
                                     {soap::Licencia(credenciales),
                                      soap::Usuario(credenciales),
                                      soap::Clave(credenciales),
                                      {"idDispositivo", idDispositivo},
                                      {"nombreCliente", nombreCliente},
                                      {"FechaHoraModificacion", FechaHoraModificacion},
                                      {"idEmpresa", idEmpresa}},
                                     soap::kFilasPorLote, recibir);
}

QList<clEstatusCliente> wsClientesSoap::ObtenerEstatusClientes(const soap::Credenciales& credenciales,
                                                               const QString& idDispositivo) const {
  // Takes no customer or company, so the result is the list of possible statuses, not the status
  // of a given customer.
  return cliente_.Arreglo<clEstatusCliente>(QStringLiteral("ObtenerEstatusClientes"),
                                            {soap::Licencia(credenciales),
                                             soap::Usuario(credenciales),
                                             soap::Clave(credenciales),
                                             {"idDispositivo", idDispositivo}});
}

std::optional<respuesta> wsClientesSoap::ExisteClientePorNumero(const soap::Credenciales& credenciales,
                                                                const QString& idDispositivo,
                                                                const QString& Numero) const {
  // Numero is text, not an integer, so "0012" and "12" are sent as different numbers. An optional
  // that holds a value means only that a record came back; whether the customer exists is told by
  // valorRespuesta inside it.
  return cliente_.Registro<respuesta>(QStringLiteral("ExisteClientePorNumero"),
                                      {soap::Licencia(credenciales),
                                       soap::Usuario(credenciales),
                                       soap::Clave(credenciales),
                                       {"idDispositivo", idDispositivo},
                                       {"Numero", Numero}});
}

std::optional<respuesta> wsClientesSoap::ModificarEstatusCliente(const soap::Credenciales& credenciales,
                                                                 const QString& idDispositivo, int IdCliente,
                                                                 int IdEstatusCliente) const {
  // Both ids are int, so swapping them in a call still compiles and would address the wrong
  // customer. Only the status is sent here, which spares the caller from filling a whole
  // DatosCliente.
  return cliente_.Registro<respuesta>(QStringLiteral("ModificarEstatusCliente"),
                                      {soap::Licencia(credenciales),
                                       soap::Usuario(credenciales),
                                       soap::Clave(credenciales),
                                       {"idDispositivo", idDispositivo},
                                       {"IdCliente", IdCliente},
                                       {"IdEstatusCliente", IdEstatusCliente}});
}

std::optional<clDiasCreditoCliente> wsClientesSoap::ObtenerDiasDeCreditoClienteDesdeComercial(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int IdCliente,
    const soap::Decimal& importe) const {
  // importe stays a soap::Decimal all the way into the parameter, so this method adds no binary
  // floating-point rounding to the amount. The answer is a clDiasCreditoCliente instead of the
  // general respuesta.
  return cliente_.Registro<clDiasCreditoCliente>(QStringLiteral("ObtenerDiasDeCreditoClienteDesdeComercial"),
                                                 {soap::Licencia(credenciales),
                                                  soap::Usuario(credenciales),
                                                  soap::Clave(credenciales),
                                                  {"idDispositivo", idDispositivo},
                                                  {"IdCliente", IdCliente},
                                                  {"importe", importe}});
}

wsClientesSoap GetwsClientesSoap(const QString& urlServiciosWeb,
                                 std::shared_ptr<soap::Transporte> transporte) {
  // The service name is given without the .asmx ending. The moved transporte is this function's
  // own copy of the pointer, so one transport can be shared between several proxies.
  return wsClientesSoap(
      soap::ClienteSoap(QStringLiteral("wsClientes"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
