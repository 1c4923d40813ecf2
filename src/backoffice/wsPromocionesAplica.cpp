/*
 * Fetches the targets of a company's promotions from the back-office SOAP service and sets out the
 * members of one such row. The query hands the client an operation name, the credentials and its
 * own two arguments, and gets back a list of clPromocionesAplica. The factory builds the client
 * that the proxy then keeps for its calls.
 */
#include "backoffice/wsPromocionesAplica.h"

namespace zarvo::backoffice {

// SOAP_OPCIONAL goes with the members that have a _Specified flag beside them, SOAP_CAMPO with the
// rest, so a new text member needs its flag in the struct and its entry here together.
SOAP_REGISTRO(clPromocionesAplica, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdPromocionAplica), SOAP_CAMPO(IdPromocion), SOAP_CAMPO(IdProducto),
              SOAP_CAMPO(IdCategoria), SOAP_CAMPO(IdCliente), SOAP_CAMPO(IdCategoriaCliente),
              SOAP_CAMPO(IdUsuarioAlta), SOAP_CAMPO(FechaHoraAlta), SOAP_CAMPO(IdUsuarioCambio),
              SOAP_CAMPO(FechaHoraCambio), SOAP_CAMPO(IdTipoPromocionAplica), SOAP_CAMPO(IdTipoPromocion),
              SOAP_OPCIONAL(NombrePromocion), SOAP_OPCIONAL(TipoPromocion), SOAP_OPCIONAL(EstatusPromocion),
              SOAP_OPCIONAL(PeriodoPromocion), SOAP_OPCIONAL(TipoDescuento), SOAP_CAMPO(Cantidad1),
              SOAP_OPCIONAL(NumeroProducto), SOAP_OPCIONAL(Producto), SOAP_OPCIONAL(Categoria),
              SOAP_OPCIONAL(DescripcionCategoria), SOAP_OPCIONAL(NumeroCliente),
              SOAP_OPCIONAL(RazonSocialCliente), SOAP_OPCIONAL(RFCCliente), SOAP_OPCIONAL(CategoriaCliente),
              SOAP_OPCIONAL(UsuarioAlta), SOAP_OPCIONAL(UsuarioCambio), SOAP_CAMPO(Baja),
              SOAP_CAMPO(IdCategoriaPrecio), SOAP_OPCIONAL(CategoriaPrecio), SOAP_CAMPO(PorcDescuento),
              SOAP_OPCIONAL(TipoPromocionAplica))

QList<clPromocionesAplica> wsPromocionesAplicaSoap::ObtenerPromocionesAplicaPorEmpresa(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa) const {
  // The row type is given explicitly because neither argument mentions it, so the compiler could
  // not deduce it.
  return cliente_.Arreglo<clPromocionesAplica>(
      QStringLiteral("ObtenerPromocionesAplicaPorEmpresa"),
      soap::ConCredenciales(credenciales, {{"idDispositivo", idDispositivo}, {"idEmpresa", idEmpresa}}));
}

wsPromocionesAplicaSoap GetwsPromocionesAplicaSoap(const QString& urlServiciosWeb,
                                                   std::shared_ptr<soap::Transporte> transporte) {
  return wsPromocionesAplicaSoap(
      soap::ClienteSoap(QStringLiteral("wsPromocionesAplica"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
