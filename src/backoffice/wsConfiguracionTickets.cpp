/*
 * Describes the ticket configuration record to the SOAP layer and requests the configurations of
 * one type for one company. The query puts credentials, device and both filters into one argument
 * list and leaves the exchange and the conversion into records to the generic client.
 */
#include "backoffice/wsConfiguracionTickets.h"

namespace zarvo::backoffice {

// The entries follow the member order of the struct, which makes it easy to compare the two lists.
// A switch added to the struct but not here would stay false whatever the back office sends.
SOAP_REGISTRO(clConfiguracionTicket, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta),
              SOAP_CAMPO(IdConfiguracionTicket), SOAP_CAMPO(TipoConfiguracionTicket), SOAP_CAMPO(Logotipo),
              SOAP_CAMPO(RazonSocial), SOAP_CAMPO(RFC), SOAP_CAMPO(RegimenFiscal),
              SOAP_CAMPO(LugarExpedicion), SOAP_OPCIONAL(FuenteLugarExpedicion),
              SOAP_OPCIONAL(CamposLugarExpedicion), SOAP_CAMPO(Telefono), SOAP_OPCIONAL(MensajePie),
              SOAP_CAMPO(IdEmpresa), SOAP_CAMPO(TelefonoAlmacen), SOAP_CAMPO(UnidadProducto),
              SOAP_CAMPO(PrecioUnitario), SOAP_CAMPO(Importe), SOAP_CAMPO(ImporteConLetra),
              SOAP_CAMPO(SubTotal), SOAP_CAMPO(ImporteImpuestos), SOAP_CAMPO(ImporteIEPS),
              SOAP_CAMPO(ImporteTotal), SOAP_CAMPO(ImporteFormaPago), SOAP_CAMPO(ReferenciaPedido),
              SOAP_CAMPO(ObservacionesPedido), SOAP_CAMPO(ObservacionesDetalle), SOAP_CAMPO(CP),
              SOAP_CAMPO(CorreoContacto), SOAP_CAMPO(CortarPapel), SOAP_CAMPO(AbrirCajon),
              SOAP_OPCIONAL(CadenaCortarPapel), SOAP_OPCIONAL(CadenaAbrirCajon), SOAP_CAMPO(DatosCliente),
              SOAP_OPCIONAL(CamposDatosCliente), SOAP_CAMPO(DiasCredito), SOAP_CAMPO(PorcDescuentoDetalle),
              SOAP_CAMPO(DesglosarDescuentos), SOAP_CAMPO(DesglosarImpuestos), SOAP_CAMPO(NombreEmpresa),
              SOAP_CAMPO(NumeroDecimalesImportes), SOAP_CAMPO(NumeroDecimalesUnidades),
              SOAP_CAMPO(NumeroArticulos), SOAP_CAMPO(MovimientosNegativosVenta), SOAP_CAMPO(TipoCambio))

QList<clConfiguracionTicket> wsConfiguracionTicketsSoap::ObtenerConfiguracionTicketPorTipoPorEmpresa(
    const soap::Credenciales& credenciales, const QString& idDispositivo, int TipoConfiguracionTicket,
    int idEmpresa) const {
  // The three credential parts are listed one by one here, followed by the device and the filters.
  // The quoted names are plain text that the compiler does not check, and their case varies:
  // TipoConfiguracionTicket begins with a capital, idEmpresa does not.
  return cliente_.Arreglo<clConfiguracionTicket>(
      QStringLiteral("ObtenerConfiguracionTicketPorTipoPorEmpresa"),
      {soap::Licencia(credenciales),
       soap::Usuario(credenciales),
       soap::Clave(credenciales),
       {"idDispositivo", idDispositivo},
       {"TipoConfiguracionTicket", TipoConfiguracionTicket},
       {"idEmpresa", idEmpresa}});
}

wsConfiguracionTicketsSoap GetwsConfiguracionTicketsSoap(const QString& urlServiciosWeb,
                                                         std::shared_ptr<soap::Transporte> transporte) {
  // The transport pointer is moved along, so this function keeps no share in it after the proxy is
  // built.
  return wsConfiguracionTicketsSoap(
      soap::ClienteSoap(QStringLiteral("wsConfiguracionTickets"), urlServiciosWeb, std::move(transporte)));
}

}  // namespace zarvo::backoffice
