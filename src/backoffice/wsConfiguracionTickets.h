/*
 * Declares the record that says what a ticket shows and how the printer is driven, and the proxy
 * that reads it by type and company. Most members are switches, not contents: the data for a
 * ticket comes from elsewhere, and this record decides on its parts.
 */
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A ticket configuration.
struct clConfiguracionTicket {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdConfiguracionTicket = 0;
  int TipoConfiguracionTicket = 0;
  bool Logotipo = false;
  // A switch, although clPedidoComercial has a text member of the same name. The same goes for
  // Importe, SubTotal and NombreEmpresa: they hold yes or no here, not the value.
  bool RazonSocial = false;
  bool RFC = false;
  bool RegimenFiscal = false;
  bool LugarExpedicion = false;
  QString FuenteLugarExpedicion;
  bool FuenteLugarExpedicion_Specified = false;
  QString CamposLugarExpedicion;
  bool CamposLugarExpedicion_Specified = false;
  bool Telefono = false;
  QString MensajePie;
  bool MensajePie_Specified = false;
  int IdEmpresa = 0;
  bool TelefonoAlmacen = false;
  bool UnidadProducto = false;
  bool PrecioUnitario = false;
  bool Importe = false;
  bool ImporteConLetra = false;
  bool SubTotal = false;
  bool ImporteImpuestos = false;
  bool ImporteIEPS = false;
  bool ImporteTotal = false;
  bool ImporteFormaPago = false;
  bool ReferenciaPedido = false;
  bool ObservacionesPedido = false;
  bool ObservacionesDetalle = false;
  bool CP = false;
  bool CorreoContacto = false;
  bool CortarPapel = false;
  bool AbrirCajon = false;
  // Separate from the CortarPapel switch, so the switch can be true while no text came. Code that
  // sends it checks both CortarPapel and CadenaCortarPapel_Specified; AbrirCajon and
  // CadenaAbrirCajon form the same kind of pair.
  QString CadenaCortarPapel;
  bool CadenaCortarPapel_Specified = false;
  QString CadenaAbrirCajon;
  bool CadenaAbrirCajon_Specified = false;
  bool DatosCliente = false;
  QString CamposDatosCliente;
  bool CamposDatosCliente_Specified = false;
  bool DiasCredito = false;
  bool PorcDescuentoDetalle = false;
  bool DesglosarDescuentos = false;
  bool DesglosarImpuestos = false;
  bool NombreEmpresa = false;
  int NumeroDecimalesImportes = 0;
  int NumeroDecimalesUnidades = 0;
  // A bool despite its name, unlike the two int members above it, which hold a number of decimals.
  bool NumeroArticulos = false;
  bool MovimientosNegativosVenta = false;
  bool TipoCambio = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClConfiguracionTicket = QList<clConfiguracionTicket>;

// Has a single query, which returns a list even for one type and one company, so callers must
// handle an empty list before taking an element.
class wsConfiguracionTicketsSoap {
 public:
  explicit wsConfiguracionTicketsSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clConfiguracionTicket> ObtenerConfiguracionTicketPorTipoPorEmpresa(
      const soap::Credenciales& credenciales, const QString& idDispositivo, int TipoConfiguracionTicket,
      int idEmpresa) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsConfiguracionTickets.asmx"; a null transport gives a new HTTP
// transport.
wsConfiguracionTicketsSoap GetwsConfiguracionTicketsSoap(const QString& urlServiciosWeb,
                                                         std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice
