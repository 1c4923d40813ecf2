#pragma once

#include <QString>
#include <functional>

#include "payment/Cobro.h"
#include "payment/TiposCambio.h"

namespace zarvo {

// The payment worker: the roads of "&Aceptar" as functions of a snapshot.
// Everything it touches comes through these ports, so tests hand fakes and
// the window hands the store on the worker's own connection.

// The store, on the worker's connection. Each call is one transaction: a
// failure leaves the store as it was and says its step's text.
class AlmacenCobro {
 public:
  virtual ~AlmacenCobro() = default;
  // A new sale with its payment rows, or only the payment rows when
  // venta.IdVentaCredito > 0 (a credit sale created in this panel).
  virtual ResultadoGuardado GeneraVenta(const VentaPorCobrar& venta, const ValidacionPago& validacion) = 0;
  // A held sale (venta.IdVentaEnEspera) paid.
  virtual ResultadoGuardado ActualizarVentaEnEspera(const VentaPorCobrar& venta,
                                                    const ValidacionPago& validacion) = 0;
  // A payment on a stored credit sale (venta.IdVentaCredito), with its pending flag.
  virtual ResultadoGuardado AgregarPagoCredito(const VentaPorCobrar& venta,
                                               const ValidacionPago& validacion) = 0;
  // The balance still owed on a credit sale, in its currency.
  virtual double ObtenerSaldoVentaCredito(int idVenta) = 0;
};

// The back office's answer on a customer's credit days.
struct RespuestaDiasCredito {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  int DiasCredito = 0;
  QString Mensaje;
};

// wsClientesSoap.ObtenerDiasDeCreditoClienteDesdeComercial; throws when the
// call fails (time-out, fault, no answer).
class ServicioCredito {
 public:
  virtual ~ServicioCredito() = default;
  virtual RespuestaDiasCredito ObtenerDiasDeCredito(int idCliente, double importe) = 0;
};

// A stored sale whose print failed, in the cashier's words.
inline const QString kImpresionFallidaCajero = QStringLiteral(
    "La venta quedó guardada, pero ocurrió un error al imprimir el ticket. Puede reimprimirlo desde el "
    "historial de ventas.");

// The print of a stored sale, and nothing else. A print that throws leaves
// the sale answered as stored.
class ImpresionCobro {
 public:
  virtual ~ImpresionCobro() = default;
  // Runs on the main thread.
  virtual void ImprimirComprobanteVenta(int idVenta) = 0;
  // The same with the credit days this sale's own credit check granted (0
  // when none was made); the worker calls this one.
  virtual void ImprimirComprobanteVentaConDias(int idVenta, int diasCreditoCliente) {
    (void)diasCreditoCliente;
    ImprimirComprobanteVenta(idVenta);
  }
};

// The immediate upload of a stored sale, asked for once it is printed when
// each sale is sent at once and the user did not sign in offline. Called on
// the worker, it must not hold it: the sale goes up off the cashier's path,
// after the worker's answer is on screen, and the connection test is the
// upload's own.
class SubidaCobro {
 public:
  virtual ~SubidaCobro() = default;
  // venta is the snapshot the sale was stored from (its rate and folio go
  // into the upload's request).
  virtual void EnviarVentaGenerada(const VentaPorCobrar& venta, int idVenta) = 0;
};

struct PuertosCobro {
  AlmacenCobro* Almacen = nullptr;
  ServicioCredito* Credito = nullptr;
  TiposCambioVenta* TiposCambio = nullptr;  // today's rates, for the amount check
  ImpresionCobro* Impresion = nullptr;      // may be null
  SubidaCobro* Subida = nullptr;            // may be null
  // CheckInternet, for a new credit sale.
  std::function<bool()> HayConexion;
  // What its failure says (AvisoSinConexion): the address's fault when it
  // has one; unset, the connection's.
  std::function<QString(const QString&)> AvisoSinConexion;
  // An outside synchronisation holds the lock: the worker does nothing.
  std::function<bool()> SincronizandoFuera;
  // The before-storing look, run on the main thread.
  std::function<void()> AntesDeGuardar;
};

// How the panel is left once the worker is done.
struct ResultadoCobro {
  enum class Aspecto {
    SinCambio,        // outside synchronisation: nothing happened
    BotonesDeVuelta,  // idle again; Mensaje (if any) on the message line in red
    Exito,            // "Venta ejecutada correctamente": the panel is left
    MasPagos,         // a credit sale with a balance: the catalogue rebuilt empty
  };
  Aspecto aspecto = Aspecto::BotonesDeVuelta;
  QString Mensaje;        // message line text
  QString CuadroMensaje;  // a message box shown before the look ("Seleccione el tipo pago")
  QString LineaCredito;   // "Resta: MXN$40.00" while a credit balance remains
  QString Cambio;         // "$ 50.00" for the change label, when change is due
  double SaldoPorPagar = 0;
  double TotalVenta = 0;  // the amount to pay from now on (a credit balance)
  int IdVentaActual = 0;
  int IdVentaCredito = 0;
  bool VentaEjecutada = false;
};

// Runs on the worker thread.
ResultadoCobro EjecutarCobro(const VentaPorCobrar& venta, PuertosCobro& puertos);

}  // namespace zarvo
