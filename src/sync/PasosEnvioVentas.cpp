#include "sync/PasosEnvioVentas.h"

#include "core/Logs.h"

namespace zarvo::sync {

ContextoEnvio& PasosEnvioVentas::Contexto() {
  if (!contexto_) {
    conexion_.emplace(abrir_());
    contexto_.emplace(*conexion_, solicitud_, pantalla_);
  }
  return *contexto_;
}

namespace {

// A run started without a screen (tests of the steps) reports nowhere.
class PantallaMuda : public PantallaSincronizacion {
 public:
  void Inicio(const QString&, const QString&, int) override {}
  void Titulo(const QString&) override {}
  void Cuenta(int, const QString&, int) override {}
  void Mensaje(const QString&) override {}
  void LimpiarAlmacenes() override {}
  void AgregarAlmacen(const QString&) override {}
  void CambiaEstatusControl(int) override {}
};

}  // namespace

bool PasosEnvioVentas::DescargarVentas() {
  ContextoEnvio& envio = Contexto();
  PantallaMuda muda;
  ContextoDescarga descarga(envio.conexion, envio.solicitud.parametros, pantalla_ ? *pantalla_ : muda);
  // The run clears its own flag when the step reports the failure.
  std::atomic<bool> correcta{true};
  return ObtenerProductosSincronizacion(descarga, correcta, opcionesVentas);
}

bool PasosEnvioVentas::Paso(ResultadoEnvio (*enviar)(ContextoEnvio&)) {
  const ResultadoEnvio r = enviar(Contexto());
  for (const QString& orden : r.SinResolver)
    if (!sinResolver_.contains(orden)) sinResolver_ << orden;
  rechazos_ = rechazos_ || !r.Correcto;
  // A refused or unreadable sale waits for the next run; only a lost back
  // office stops the later steps.
  return !r.TransporteFallido;
}

std::vector<PasoCorrida> PasosEnvioVentas::Pasos(bool conRegistro) {
  const auto registro = [conRegistro](const char* texto) {
    return conRegistro ? QString::fromUtf8(texto) : QString();
  };
  return {
      {registro("Enviando ventas pendientes historial de ventas"),
       [this] { return Paso(&EnviarPedidosPendientes); }},
      {registro("Enviando ventas historial de ventas"), [this] { return Paso(&EnviarVentasAPosDemanda); }},
      {registro("Obtener productos historial de ventas"), [this] { return DescargarVentas(); }},
      {registro("Actualizando info cortes caja historial de ventas"),
       [this] { return Paso(&ActualizarCorteCajaPedidos); }},
      {registro("Enviando corte caja historial de ventas"),
       [this] { return Paso(&AgregarCorteCajaRetornaDatoAutomatico); }},
  };
}

QString MensajeFinal(const ResultadoCorrida& resultado, const PasosEnvioVentas& pasos) {
  const QStringList sinResolver = pasos.SinResolver();
  const QStringList formasPagoFaltantes = pasos.FormasPagoFaltantes();
  QString mensaje = resultado.Mensaje;
  if (resultado.Fin == FinCorrida::Terminada &&
      (pasos.ConRechazos() || !sinResolver.isEmpty() || !formasPagoFaltantes.isEmpty()))
    mensaje = kSincronizacionConErrores;
  if (mensaje.isEmpty()) return mensaje;
  if (!sinResolver.isEmpty())
    mensaje += QStringLiteral("\nPor confirmar con el servidor: ") + sinResolver.join(QStringLiteral(", "));
  for (const QString& forma : formasPagoFaltantes) mensaje += u'\n' + MensajeFormaPagoFaltante(forma);
  return mensaje;
}

}  // namespace zarvo::sync
