/*
 * Declares the order record and a proxy for one SOAP call on the orders service. GetwsPedidosSoap
 * builds the proxy from a base address and a transport, and the proxy keeps a soap::ClienteSoap as
 * its only state. The call takes an order id and a decimal percentage and hands back a respuesta,
 * not a clPedido. In the record each QString has a _Specified flag, while numbers, dates and
 * booleans have none.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// An order of the orders service.
struct clPedido {
  // Zero is the starting value of this and the other ids, and they have no flag, so a 0 cannot
  // tell an unset id from one sent as 0.
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdPedido = 0;
  int IdAlmacen = 0;
  QString Almacen;
  bool Almacen_Specified = false;
  int IdCliente = 0;
  QString NumeroCliente;
  bool NumeroCliente_Specified = false;
  QString RazonSocialCliente;
  bool RazonSocialCliente_Specified = false;
  int IdVendedor = 0;
  QString UsuarioVendedor;
  bool UsuarioVendedor_Specified = false;
  // A default-built QDateTime is null, so test isValid() before showing or comparing the dates of
  // an order.
  QDateTime FechaHoraAlta;
  QDateTime FechaHoraCambio;
  soap::Decimal SubTotal;
  soap::Decimal ImporteTotal;
  soap::Decimal ImporteImpuestos;
  soap::Decimal ImporteImpuestoEspeciales;
  soap::Decimal CantidadProductos;
  QString EstatusPedido;
  bool EstatusPedido_Specified = false;
  int IdEstatusPedido = 0;
  QString Referencia;
  bool Referencia_Specified = false;
  bool Pagado = false;
  QString ModalidadPago;
  bool ModalidadPago_Specified = false;
  QString FolioFactura;
  bool FolioFactura_Specified = false;
  int IdEmpresa = 0;
  QDateTime FechaHoraFactura;
  QString NombreEmpresa;
  bool NombreEmpresa_Specified = false;
  soap::Decimal PorcDescuentoCliente;
  QDateTime FechaHoraNC;
  QString FolioNC;
  bool FolioNC_Specified = false;
  QString RFCCliente;
  bool RFCCliente_Specified = false;
  soap::Decimal PorcentajeImpuestos;
  int IdUsuarioCambio = 0;
  int IdUsuarioEnUso = 0;
  int IdDocumentoTORVANE = 0;
  bool EnviadoATORVANE = false;
  soap::Decimal PorcDescuento;
  QString NombreCaja;
  bool NombreCaja_Specified = false;
  soap::Decimal IEPS;
  QString Observaciones;
  bool Observaciones_Specified = false;
  QString AliasCliente;
  bool AliasCliente_Specified = false;
  int IdCiudad = 0;
  QString CiudadCliente;
  bool CiudadCliente_Specified = false;
  QString EstadoCliente;
  bool EstadoCliente_Specified = false;
  QString PaisCliente;
  bool PaisCliente_Specified = false;
  int IdClienteTORVANEi = 0;
  int IdAgenteTORVANEi = 0;
  // Spelled without the A that EnviadoATORVANE has above, so take care when copying field names
  // between records.
  QDateTime FechaHoraEnviadoTORVANE;
  int IdUsuarioEnviaTORVANE = 0;
  QString ClaveMonedaExtranjera;
  bool ClaveMonedaExtranjera_Specified = false;
  soap::Decimal ValorTipoCambio;
  soap::Decimal SubTotalBase;
  soap::Decimal ImporteDescuento;
  QString UUIDFactura;
  bool UUIDFactura_Specified = false;
  QString Serie;
  bool Serie_Specified = false;
  int Folio = 0;
  int IdCaja = 0;
  bool CorteCaja = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClPedido = QList<clPedido>;

// Orders.
class wsPedidosSoap {
 public:
  // Takes the client by value and moves it in, so the proxy owns its own ClienteSoap; explicit
  // stops a client from turning into a proxy unasked.
  explicit wsPedidosSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // An empty optional is a different outcome from a respuesta that reports a status, so test the
  // optional before reading it.
  std::optional<respuesta> ActualizarPorcDescuento(const soap::Credenciales& credenciales,
                                                   const QString& idDispositivo, int idPedido,
                                                   const soap::Decimal& porcDescuento) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsPedidos.asmx"; a null transport gives a new HTTP transport.
wsPedidosSoap GetwsPedidosSoap(const QString& urlServiciosWeb,
                               std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice
