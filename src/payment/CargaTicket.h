#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <functional>

#include "core/records/EConfiguracionTicket.h"
#include "payment/TicketVenta.h"

namespace zarvo {

namespace bd {
class Conexion;
}  // namespace bd

class Avisos;
struct ContextoCaja;

// The ticket layout of a type (1 sales) and company. No row: IdTicketServidor
// 0. Any failure, also a flag column that is empty or not a Boolean: logged
// (naming the column) and IdTicketServidor 0, so the ticket counts as not
// configured.
TConfiguracionTicket ObtenerConfiguracionPorTipo(bd::Conexion& conexion, int tipo, int idEmpresa);

// Reads a stored sale by its local id: header, lines with their products
// (a product gone from the catalogue keeps its line), stored tax breakdown,
// payments grouped by form and currency, the charge row's credit flags, the
// seller's name and the customer fields the layout names. Throws on a store
// failure. An id with no order gives Pedido.IdPedido 0 and whatever lines
// and payments carry that id.
VentaTicket CargarVentaTicket(bd::Conexion& conexion, int idVenta, const TConfiguracionTicket& configuracion,
                              int idEmpresa, const QString& claveMonedaBase);

// What a print needs besides the sale.
struct OpcionesTicket {
  bool Reimpresion = false;
  QDateTime Ahora;
  // The credit days of this sale's credit check, on its first print.
  int DiasCreditoCliente = 0;
  // The sale's taxes when it was stored without a breakdown.
  QList<ImpuestoTicket> ImpuestosVenta;
};

struct TicketGenerado {
  bool Generado = false;
  QStringList Lineas;
  bool CortarPapel = false;
  bool AbrirCajon = false;
};

// The customer text of a ticket: the values named in campos (blanks
// ignored, comma separated) of the customer of that id and company, joined
// by ", "; empty without a row. Throws on a store failure.
QString TextoClienteTicket(bd::Conexion& conexion, const QString& campos, int idCliente, int idEmpresa);

// Gives the sale a ticket shows, once the layout is known.
using CargaVentaTicket = std::function<VentaTicket(const TConfiguracionTicket& configuracion)>;

// A ticket of the stored layout, company and register for the sale that
// cargar gives (one read from the back office, say); failures as
// GenerarTicket, but nothing goes to the operation log.
TicketGenerado GenerarTicketDe(bd::Conexion& conexion, const ContextoCaja& caja, Avisos& avisos,
                               const OpcionesTicket& opciones, const CargaVentaTicket& cargar);

// The sale ticket of a stored sale, ready for ImprimirTicket. A missing
// layout or a failure is shown through avisos and gives Generado false;
// nothing in the register context changes.
TicketGenerado GenerarTicket(bd::Conexion& conexion, const ContextoCaja& caja, Avisos& avisos, int idVenta,
                             const OpcionesTicket& opciones);

}  // namespace zarvo
