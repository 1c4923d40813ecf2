/*
 * Registers the field table of the order record and implements the call that changes an order's
 * discount percentage. That call sends the order id and the new percentage with the credentials,
 * and gets back a single respuesta rather than an order. The factory ties the proxy to its service
 * name, base URL and transport.
 */
#include "backoffice/wsPedidos.h"

namespace zarvo::backoffice {

// One flat table covers the order, its customer, invoice, credit note and cash-register fields.
// The kind of entry varies within a group: FolioFactura and UUIDFactura are SOAP_OPCIONAL, but
// FechaHoraFactura is SOAP_CAMPO.
SOAP_REGISTRO(clPedido, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(IdPedido),
              SOAP_CAMPO(IdAlmacen), SOAP_OPCIONAL(Almacen), SOAP_CAMPO(IdCliente),
              SOAP_OPCIONAL(NumeroCliente), SOAP_OPCIONAL(RazonSocialCliente), SOAP_CAMPO(IdVendedor),
              SOAP_OPCIONAL(UsuarioVendedor), SOAP_CAMPO(FechaHoraAlta), SOAP_CAMPO(FechaHoraCambio),
              SOAP_CAMPO(SubTotal), SOAP_CAMPO(ImporteTotal), SOAP_CAMPO(ImporteImpuestos),
              SOAP_CAMPO(ImporteImpuestoEspeciales), SOAP_CAMPO(CantidadProductos),
              SOAP_OPCIONAL(EstatusPedido), SOAP_CAMPO(IdEstatusPedido), SOAP_OPCIONAL(Referencia),
              SOAP_CAMPO(Pagado), SOAP_OPCIONAL(ModalidadPago), SOAP_OPCIONAL(FolioFactura),
              SOAP_CAMPO(IdEmpresa), SOAP_CAMPO(FechaHoraFactura), SOAP_OPCIONAL(NombreEmpresa),
              SOAP_CAMPO(PorcDescuentoCliente), SOAP_CAMPO(FechaHoraNC), SOAP_OPCIONAL(FolioNC),
              SOAP_OPCIONAL(RFCCliente), SOAP_CAMPO(PorcentajeImpuestos), SOAP_CAMPO(IdUsuarioCambio),
              SOAP_CAMPO(IdUsuarioEnUso), SOAP_CAMPO(IdDocumentoTORVANE), SOAP_CAMPO(EnviadoATORVANE),
              SOAP_CAMPO(PorcDescuento), SOAP_OPCIONAL(NombreCaja), SOAP_CAMPO(IEPS),
              SOAP_OPCIONAL(Observaciones), SOAP_OPCIONAL(AliasCliente), SOAP_CAMPO(IdCiudad),
              SOAP_OPCIONAL(CiudadCliente), SOAP_OPCIONAL(EstadoCliente), SOAP_OPCIONAL(PaisCliente),
              SOAP_CAMPO(IdClienteTORVANEi), SOAP_CAMPO(IdAgenteTORVANEi),
              SOAP_CAMPO(FechaHoraEnviadoTORVANE), SOAP_CAMPO(IdUsuarioEnviaTORVANE),
              SOAP_OPCIONAL(ClaveMonedaExtranjera), SOAP_CAMPO(ValorTipoCambio), SOAP_CAMPO(SubTotalBase),
              SOAP_CAMPO(ImporteDescuento), SOAP_OPCIONAL(UUIDFactura), SOAP_OPCIONAL(Serie),
              SOAP_CAMPO(Folio), SOAP_CAMPO(IdCaja), SOAP_CAMPO(CorteCaja))

std::optional<respuesta> wsPedidosSoap::ActualizarPorcDescuento(const soap::Credenciales& credenciales,
                                                                const QString& idDispositivo, int idPedido,
                                                                const soap::Decimal& porcDescuento) const {
  // Registro reads one record where Arreglo reads a list. The percentage stays a soap::Decimal up
  // to the parameter list, so this method does no rounding. The updated totals are not returned
  // here.
  return cliente_.Registro<respuesta>(
      QStringLiteral("ActualizarPorcDescuento"),
      soap::ConCredenciales(
          credenciales,
          {{"idDispositivo", idDispositivo}, {"idPedido", idPedido}, {"porcDescuento", porcDescuento}}));
}

wsPedidosSoap GetwsPedidosSoap(const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte) {
  // The client is a temporary handed straight to the proxy, and the transport is moved into it, so
  // this function keeps no hold on either.
  return wsPedidosSoap(
      soap::ClienteSoap(QStringLiteral("wsPedidos"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
