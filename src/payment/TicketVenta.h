#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/formats/Mascaras.h"
#include "core/records/EAlmacen.h"
#include "core/records/EConfiguracionTicket.h"
#include "core/records/EEmpresa.h"
#include "core/records/EPedido.h"
#include "core/records/EPedidoDetalle.h"

namespace zarvo {

// The sale ticket: a stored sale plus an explicit context give its
// 40-column lines. Nothing here reads the screen or changes the session: a
// reprint shows the sale as it was stored (its currency, its rate, its tax
// breakdown), whatever the sale screen holds at the time.

struct LineaTicket {
  TPedidoDetalle Detalle;
  QString NumeroProducto;  // empty for a product gone from the catalogue
  QString Descripcion;
};

struct ImpuestoTicket {
  QString Nombre;
  double Importe = 0;
};

// The payments of one form of payment and currency, summed.
struct PagoTicket {
  double Importe = 0;
  QString TipoPago;
  QString ClaveMoneda;
  QString MonedaExtranjera;  // description of a foreign currency paid in cash
  double ValorTipoCambio = 0;
  double Cambio = 0;  // handed back, base currency, as stored
};

// A sale the back office holds and the store may not: its own totals
// instead of its lines' sums; the change from what it says was paid.
struct TotalesServidor {
  double SubTotal = 0;
  double ImporteTotal = 0;
  double ImportePagado = 0;
};

// A stored sale as the ticket reads it.
struct VentaTicket {
  TPedido Pedido;  // IdPedido 0 when no order was found
  QList<LineaTicket> Lineas;
  QList<ImpuestoTicket> Impuestos;  // the breakdown stored with the sale
  QList<PagoTicket> Pagos;
  // From the sale's charge row: a credit sale, and one created with a payment.
  bool Credito = false;
  bool CreditoConPago = false;
  QString NombreVendedor;
  QString TextoCliente;       // the configured customer fields, joined
  QString ClaveMoneda;        // the sale's currency (the base one when none was stored)
  QString DescripcionMoneda;  // its plural description, for the amount in words
  // Set for a back-office sale: its totals print as given, every line
  // prints, and no taxes or payments are listed.
  std::optional<TotalesServidor> Servidor;
};

struct ContextoTicket {
  TConfiguracionTicket Configuracion;
  TEmpresa Empresa;
  TAlmacen Almacen;
  QString NombreCajero;
  QString ClaveMonedaBase;
  Mascaras Formatos = MascarasPorDecimales(kDecimalesPredeterminados);
  // Credit days of this sale's own credit check; 0 when it had none.
  int DiasCreditoCliente = 0;
  // The taxes of a sale stored without a breakdown, as computed when it was
  // paid; a stored breakdown always wins.
  QList<ImpuestoTicket> ImpuestosVenta;
  bool Reimpresion = false;
  QDateTime Ahora;
};

// The ticket's lines. Fixed lines are 40 characters wide (centred lines may
// be one short, the amount in words may be longer); empty strings are blank
// lines.
QStringList ComponerTicket(const VentaTicket& venta, const ContextoTicket& contexto);

}  // namespace zarvo
