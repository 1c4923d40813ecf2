#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/Sesion.h"
#include "core/records/EPedidoDetalle.h"
#include "core/records/ERespuesta.h"
#include "payment/LNImpuestosDetalles.h"

namespace zarvo {

// What the payment panel, its checks, the payment worker and the store
// share. The worker never reads a widget: the panel hands it a snapshot.

inline const QString kTipoPagoSeleccione = QStringLiteral("Seleccione...");
inline const QString kTipoPagoContado = QStringLiteral("Contado");
inline const QString kTipoPagoCredito = QStringLiteral("Crédito");

// The sale type, as the combo's item index.
enum class TipoPagoVenta { Seleccione = 0, Contado = 1, Credito = 2 };

// One shown row of the payment catalogue, in display order.
struct FormaPagoMostrada {
  int IdFormaPago = 0;
  QString FormaPago;    // idsFormasPagoPorCaja.FormaPago, trimmed
  QString ClaveMoneda;  // the currency the amount is typed in
  QString Etiqueta;     // the caption
  // The name, lower-cased, contains "efectivo".
  bool EsEfectivo = false;
  // Its key is a currency of the company other than the base currency.
  bool EsMonedaExtranjera = false;
  // Its name is the Descripcion of a currency of the company: stored as cash.
  bool EsFormaMoneda = false;
  bool UsaReferencia = false;
  bool ContabilizaDocumento = false;  // IdsFormasPago.ContabilizaDocumento: ReciboTarjeta
  // What the cashier typed.
  QString Importe;
  QString Referencia;
};

struct CatalogoFormasPago {
  QList<FormaPagoMostrada> Formas;
  int IndiceFormaPagoDefault = -1;  // -1: the register's default form is not shown
  // Not empty: the rows stop before a foreign form of this key, which has
  // no rate of today (the rate window asks for one, context "Pago").
  QString ClaveSinTipoCambio;
};

// The sale and the panel as they stood when "&Aceptar" was pressed.
struct VentaPorCobrar {
  // The ticket.
  APedidoDetalle Lineas;
  AImpuestoDetalle Impuestos;  // caption and amount of each tax total, cut to the company's decimals
  double TotalVenta = 0;       // sale currency
  double DescuentoTotal = 0;
  double PorcDescuentoGlobal = 0;
  bool VentaDescuentoTotal = false;  // every line 100 % off
  int IdCliente = 0;
  QString Cliente;  // the customer edit's text; empty: no customer
  int IdVendedor = 0;
  QString ClaveMonedaVenta;
  double TipoCambioVenta = 1;
  QString Serie, Folio;  // as the labels show them
  QString Observaciones;
  // A held sale loaded back (> 0), a payment on a stored credit sale
  // (IdVentaCredito and IdVentaConsultada > 0).
  int IdVentaEnEspera = 0;
  int IdVentaCredito = 0;
  int IdVentaConsultada = 0;

  // The panel.
  TipoPagoVenta Tipo = TipoPagoVenta::Seleccione;
  bool AplicarPago = true;
  CatalogoFormasPago Catalogo;
  double SaldoPorPagar = 0;  // the amount to pay, set when the panel opened

  // Who and where.
  QString Usuario;  // trimmed, lower-cased
  ContextoCaja Caja;
  int ModoCreditoEmpresa = 1;
  bool InicioSesionSinConexion = false;
  // The company sends each sale at once (its setting, read on the main thread).
  bool SincronizarVentaAuto = false;
  QDateTime Ahora;
};

// What the amount check decided (ValidaCantidadesCapturadas).
struct ValidacionPago {
  bool Aceptado = false;
  // The balance in the base currency; negative: its absolute value is the change.
  double SaldoPorPagar = 0;
  QString Mensaje;        // the refusal, for the message line
  QString CuadroMensaje;  // an unreadable amount: a message box instead
  // Per catalogue row: the rate that converted its amount into the base
  // currency (1 for the base currency); stored with its payment row.
  QList<double> TipoCambioFila;
  double Cambio() const { return SaldoPorPagar < 0 ? -SaldoPorPagar : 0; }
};

// What a store step left.
struct ResultadoGuardado {
  bool Correcto = false;
  QString Mensaje;  // a failure in the cashier's words
  int IdVentaActual = 0;
  int IdPagoActual = 0;
  int IdVentaCredito = 0;  // a new credit sale with a payment
  QString Tecnico;         // the failure with its class and step, as it was logged
};

}  // namespace zarvo
