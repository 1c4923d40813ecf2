#include "payment/ProcesoPago.h"

#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "core/Trabajos.h"
#include "payment/CreditoCliente.h"
#include "payment/ValidacionPago.h"

namespace zarvo {

namespace {

using Aspecto = ResultadoCobro::Aspecto;

const QString kIndiqueCliente = QStringLiteral("Indique un cliente");
const QString kSeleccioneFormaPago = QStringLiteral("Debe seleccionar al menos una forma de pago");
const QString kSinConexion = QStringLiteral("Favor de verificar su conexión a internet!");
const QString kMasPagos = QStringLiteral("Puede continuar registrando pagos a la venta");
const QString kSaldoNoLeido = QStringLiteral(
    "La venta quedó guardada, pero no se pudo leer su saldo pendiente. Consulte la venta para registrar "
    "más pagos.");
const QString kFalloTrasGuardar = QStringLiteral(
    "La venta quedó guardada, pero ocurrió un error después de guardarla. Si se repite, avise a soporte.");

class Cobro {
 public:
  Cobro(const VentaPorCobrar& venta, PuertosCobro& puertos) : venta_(venta), p_(puertos) {
    r_.aspecto = Aspecto::BotonesDeVuelta;
    r_.SaldoPorPagar = venta.SaldoPorPagar;
    r_.TotalVenta = venta.TotalVenta;
    r_.IdVentaCredito = venta.IdVentaCredito;
  }

  ResultadoCobro Ejecutar() {
    if (p_.SincronizandoFuera && p_.SincronizandoFuera()) {
      r_.aspecto = Aspecto::SinCambio;
      return r_;
    }
    EscribirLogOperaciones(QStringLiteral("Se efectuó el pago de la venta: ") + venta_.Folio);
    try {
      Camino();
    } catch (...) {
      // Nothing stored yet: the panel gets its amounts back.
      if (!guardada_) throw;
      AvisarTrasGuardar(kFalloTrasGuardar, QStringLiteral(" Error al efectuar el pago : "));
    }
    // A stored sale is answered as stored, whatever failed after it: the
    // panel never offers "&Aceptar" again for it.
    if (guardada_ && r_.aspecto != Aspecto::MasPagos) Exito();
    return r_;
  }

 private:
  void Camino() {
    if (venta_.VentaDescuentoTotal)
      DescuentoTotal();
    else if (venta_.Tipo == TipoPagoVenta::Seleccione)
      SinTipoPago();
    else if (venta_.Tipo == TipoPagoVenta::Credito && venta_.IdVentaConsultada > 0 &&
             venta_.IdVentaCredito > 0)
      PagoVentaCredito();
    else if (venta_.Tipo == TipoPagoVenta::Credito)
      VentaCredito();
    else
      VentaContado();
  }

  // A step after the store failed (the exception in flight): logged, and
  // the cashier told in a box once the answer is shown.
  void AvisarTrasGuardar(const QString& paraCajero, const QString& contexto) {
    EscribirLogExcepciones(TextoFallo(std::current_exception(), contexto));
    if (!r_.CuadroMensaje.contains(paraCajero))
      r_.CuadroMensaje += (r_.CuadroMensaje.isEmpty() ? QString() : QStringLiteral("\n")) + paraCajero;
  }

  double TotalCortado() const { return TotalPorPagar(venta_); }

  void Rechazar(const QString& mensaje) {
    r_.aspecto = Aspecto::BotonesDeVuelta;
    r_.Mensaje = mensaje;
  }

  // A rate the payment is reckoned at could not be read: refused before
  // anything is stored, the amounts as they were.
  void SinLectura(const LecturaFallida& e) {
    r_.SaldoPorPagar = venta_.SaldoPorPagar;
    r_.CuadroMensaje = e.Mensaje();
    Rechazar({});
  }

  // The amount check; a refusal leaves its message and the amount to pay.
  bool Validar() {
    try {
      validacion_ = ValidaCantidadesCapturadas(venta_, *p_.TiposCambio);
    } catch (const LecturaFallida& e) {
      SinLectura(e);
      return false;
    }
    if (!validacion_.Aceptado) {
      r_.SaldoPorPagar = validacion_.SaldoPorPagar;
      r_.CuadroMensaje = validacion_.CuadroMensaje;
      Rechazar(validacion_.Mensaje);
    }
    return validacion_.Aceptado;
  }

  void MostrarAviso(const AvisoSaldo& aviso) {
    r_.LineaCredito = aviso.LineaCredito;
    r_.Cambio = aviso.Cambio;
  }

  // Stores the sale, then prints and uploads it. False when the store
  // failed: nothing printed or uploaded, the panel keeps its amounts.
  bool GuardarImprimirSubir() {
    if (p_.AntesDeGuardar) p_.AntesDeGuardar();
    // A credit sale already stored in this panel, held or not, takes only
    // the payment: its charge is never written twice.
    const ResultadoGuardado guardado = venta_.IdVentaEnEspera > 0 && venta_.IdVentaCredito == 0
                                           ? p_.Almacen->ActualizarVentaEnEspera(venta_, validacion_)
                                           : p_.Almacen->GeneraVenta(venta_, validacion_);
    if (!guardado.Correcto) {
      r_.SaldoPorPagar = venta_.SaldoPorPagar;
      r_.LineaCredito.clear();
      r_.Cambio.clear();
      Rechazar(guardado.Mensaje);
      return false;
    }
    guardada_ = true;
    r_.VentaEjecutada = true;
    r_.IdVentaActual = guardado.IdVentaActual;
    if (guardado.IdVentaCredito > 0) r_.IdVentaCredito = guardado.IdVentaCredito;
    r_.SaldoPorPagar = validacion_.SaldoPorPagar;
    if (p_.Impresion) try {
        p_.Impresion->ImprimirComprobanteVentaConDias(guardado.IdVentaActual, diasCredito_);
      } catch (...) {
        AvisarTrasGuardar(kImpresionFallidaCajero, QStringLiteral(" Error Impresión Ticket : "));
      }
    // Only asked for here: the upload runs after the worker's answer.
    if (p_.Subida && venta_.SincronizarVentaAuto && !venta_.InicioSesionSinConexion)
      p_.Subida->EnviarVentaGenerada(venta_, guardado.IdVentaActual);
    return true;
  }

  void Exito() {
    r_.aspecto = Aspecto::Exito;
    r_.Mensaje = QStringLiteral("Venta ejecutada correctamente");
    r_.VentaEjecutada = true;
    r_.IdVentaCredito = 0;
  }

  // A credit sale with a balance: the balance becomes the amount to pay, in
  // the sale's currency, so the next check does not convert it twice.
  void MasPagos(int idVentaCredito) {
    double saldo = 0;
    try {
      saldo = p_.Almacen->ObtenerSaldoVentaCredito(idVentaCredito);
    } catch (...) {
      AvisarTrasGuardar(kSaldoNoLeido, QStringLiteral(" Error al obtener el saldo de la venta : "));
      return Exito();
    }
    r_.aspecto = Aspecto::MasPagos;
    r_.Mensaje = kMasPagos;
    r_.IdVentaCredito = idVentaCredito;
    r_.TotalVenta = saldo;
    r_.SaldoPorPagar = saldo;
  }

  // After a credit sale with a payment was stored.
  void TrasPagoCredito() {
    if (!QuedaSaldoPorPagar(validacion_.SaldoPorPagar)) {
      Exito();
      return;
    }
    MasPagos(r_.IdVentaCredito > 0 ? r_.IdVentaCredito : r_.IdVentaActual);
  }

  void DescuentoTotal() {
    if (venta_.Cliente.isEmpty()) return Rechazar(kIndiqueCliente);
    validacion_.Aceptado = true;
    validacion_.SaldoPorPagar = venta_.SaldoPorPagar;
    try {
      validacion_.TipoCambioFila = TiposCambioCatalogo(venta_, *p_.TiposCambio);
    } catch (const LecturaFallida& e) {
      return SinLectura(e);
    }
    MostrarAviso(ValidaCantidadesEjecutaPagoCredio(venta_.SaldoPorPagar, venta_.Caja));
    if (!GuardarImprimirSubir()) return;
    if (venta_.Tipo == TipoPagoVenta::Credito && venta_.AplicarPago)
      TrasPagoCredito();
    else
      Exito();
  }

  void SinTipoPago() {
    r_.CuadroMensaje = QStringLiteral("Seleccione el tipo pago");
    r_.SaldoPorPagar = TotalCortado();
    Rechazar({});
  }

  void PagoVentaCredito() {
    if (!Validar()) return;
    if (!ValidaCamposFormaPagoCatDinamico(venta_)) {
      r_.SaldoPorPagar = TotalCortado();
      return Rechazar(kSeleccioneFormaPago);
    }
    MostrarAviso(ValidaCantidadesEjecutaPagoCredio(validacion_.SaldoPorPagar, venta_.Caja));
    // The payment goes to the back office with the pending sales: nothing
    // is printed or uploaded here.
    const ResultadoGuardado guardado = p_.Almacen->AgregarPagoCredito(venta_, validacion_);
    if (!guardado.Correcto) {
      r_.SaldoPorPagar = venta_.SaldoPorPagar;
      r_.LineaCredito.clear();
      r_.Cambio.clear();
      return Rechazar(guardado.Mensaje);
    }
    guardada_ = true;
    r_.IdVentaActual = venta_.IdVentaCredito;
    r_.SaldoPorPagar = validacion_.SaldoPorPagar;
    if (QuedaSaldoPorPagar(validacion_.SaldoPorPagar))
      MasPagos(venta_.IdVentaCredito);
    else
      Exito();
  }

  void VentaCredito() {
    if (!p_.HayConexion || !p_.HayConexion()) {
      r_.CuadroMensaje = p_.AvisoSinConexion ? p_.AvisoSinConexion(kSinConexion) : kSinConexion;
      return Rechazar({});
    }
    if (venta_.ModoCreditoEmpresa == 2) {
      const DiasCreditoCliente dias =
          p_.Credito ? ObtenerDiasCreditoCliente(*p_.Credito, venta_.IdCliente, venta_.TotalVenta)
                     : DiasCreditoCliente{0, kMensajeSinConexionComercial};
      if (dias.Dias == 0) {
        r_.CuadroMensaje = dias.Mensaje;
        return Rechazar({});
      }
      diasCredito_ = dias.Dias;
    }
    if (!Validar()) return;
    if (!venta_.AplicarPago) {
      if (venta_.Cliente.isEmpty()) return Rechazar(kIndiqueCliente);
      MostrarAviso(ValidaCantidadesEjecutaPagoCredio(validacion_.SaldoPorPagar, venta_.Caja));
      if (GuardarImprimirSubir()) Exito();
      return;
    }
    if (!ValidaCamposFormaPagoCatDinamico(venta_)) {
      r_.SaldoPorPagar = TotalCortado();
      return Rechazar(kSeleccioneFormaPago);
    }
    if (venta_.Cliente.isEmpty()) return Rechazar(kIndiqueCliente);
    MostrarAviso(ValidaCantidadesEjecutaPagoCredio(validacion_.SaldoPorPagar, venta_.Caja));
    if (GuardarImprimirSubir()) TrasPagoCredito();
  }

  void VentaContado() {
    if (!Validar()) return;
    if (venta_.Cliente.isEmpty()) return Rechazar(kIndiqueCliente);
    if (!ValidaCamposFormaPagoCatDinamico(venta_)) return Rechazar(kSeleccioneFormaPago);
    const AvisoSaldo aviso = ValidaCantidadesEjecutaVentaCatDinamico(validacion_.SaldoPorPagar, venta_.Caja);
    if (!aviso.Correcto) return Rechazar(aviso.Mensaje);
    MostrarAviso(aviso);
    if (GuardarImprimirSubir()) Exito();
  }

  const VentaPorCobrar& venta_;
  PuertosCobro& p_;
  ValidacionPago validacion_;
  ResultadoCobro r_;
  int diasCredito_ = 0;    // of this sale's own credit check
  bool guardada_ = false;  // the store step succeeded
};

}  // namespace

ResultadoCobro EjecutarCobro(const VentaPorCobrar& venta, PuertosCobro& puertos) {
  return Cobro(venta, puertos).Ejecutar();
}

}  // namespace zarvo
