#pragma once

#include <QString>

namespace zarvo {

// The ticket layout of one ticket type and company (a row of
// IdsConfiguracionTicket); a true flag prints the item or takes the action.
struct TConfiguracionTicket {
  int IdTicketServidor = 0;
  int IdEmpresa = 0;
  int TipoConfiguracionTicket = 0;  // 1 sale and cash tickets, 2 return tickets
  bool LogoTipo = false;
  bool RazonSocial = false;
  bool RFC = false;
  bool RegimenFiscal = false;
  bool LugarExpedicion = false;
  QString FuenteLugarExpedicion;
  QString CamposLugarExpedicion;
  bool Telefono = false;
  QString MensajePie;
  bool TelefonoAlmacen = false;
  bool UnidadProducto = false;
  bool PrecioUnitario = false;
  bool Importe = false;
  bool ImporteConLetra = false;
  bool SubTotal = false;
  bool ImporteImpuestos = false;
  bool DesglosarImpuestos = false;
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
  QString CadenaCortarPapel;
  QString CadenaAbrirCajon;
  bool DatosCliente = false;
  QString CamposDatosCliente;
  bool DiasCredito = false;
  bool PorcDescuentoDetalle = false;
  bool DesglosarDescuentos = false;
  bool NombreEmpresa = false;
  int NumeroDecimalesImportes = 0;
  int NumeroDecimalesUnidades = 0;
  bool NumeroArticulos = false;
  bool MovimientosNegativosVenta = false;
  bool TipoCambio = false;
};

}  // namespace zarvo
