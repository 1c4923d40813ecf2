/*
 * Runs the sales-send steps in sequence over one shared connection and context, and turns their
 * combined results into the closing message. Each step returns whether the run may continue and
 * adds its result to `total_`, from which the message is built at the end. The context opens on
 * first use and is kept for later steps, so the sales download knows what the earlier steps sent.
 * Refusals do not stop the sequence, but they change how the run ends.
 */
#include "sync/PasosEnvioVentas.h"

#include "core/Logs.h"
#include "sync/LNPorConfirmar.h"

namespace zarvo::sync {

// The connection must be made first because the context is built on it. If opening it throws,
// `contexto_` stays empty and the next call tries again.
ContextoEnvio& PasosEnvioVentas::Contexto() {
  if (!contexto_) {
    conexion_.emplace(abrir_());
    contexto_.emplace(*conexion_, solicitud_, pantalla_);
  }
  return *contexto_;
}

bool PasosEnvioVentas::DescargarVentas() {
  ContextoEnvio& envio = Contexto();
  // A run started without a screen (tests of the steps) reports nowhere.
  PantallaSincronizacionMuda muda;
  ContextoDescarga descarga(envio.conexion, envio.solicitud.parametros, pantalla_ ? *pantalla_ : muda);
  // The run clears its own flag when the step reports the failure.
  std::atomic<bool> correcta{true};
  // A copy, so the pointer into this run's context is not left in the public options.
  OpcionesDescargaVentas opciones = opcionesVentas;
  opciones.enviadoEnCorrida = &envio.enviadoEnCorrida;
  const bool descargada = ObtenerProductosSincronizacion(descarga, correcta, opciones);
  // A cancel it found on a sale this run sent to is named at the run's end.
  ResultadoEnvio listadas;
  // Failing to read this list is only logged; the download's own result is still returned, and the
  // list stays empty.
  try {
    listadas.PorConfirmar = VentasPorConfirmar(envio.conexion, envio.solicitud.IdEmpresa);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("No se pudieron leer las ventas por confirmar: ") +
                           QString::fromUtf8(e.what()));
  }
  // One sale to confirm is enough to make the run end with errors, even when the download itself
  // succeeded.
  listadas.Correcto = listadas.PorConfirmar.isEmpty();
  total_.Sumar(listadas);
  return descargada;
}

bool PasosEnvioVentas::Paso(ResultadoEnvio (*enviar)(ContextoEnvio&)) {
  const ResultadoEnvio r = enviar(Contexto());
  total_.Sumar(r);
  // A refused or unreadable sale waits for the next run; only a lost back
  // office stops the later steps.
  return !r.TransporteFallido;
}

std::vector<PasoCorrida> PasosEnvioVentas::Pasos(bool conRegistro) {
  // Without the log, each step gets an empty text in place of its line.
  const auto registro = [conRegistro](const char* texto) {
    return conRegistro ? QString::fromUtf8(texto) : QString();
  };
  // The order matters: sales go up before the download, and cuts are sent last, after their flags
  // are updated. The steps capture `this`, so this object must outlive them.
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

QString MensajeFinal(const ResultadoCorrida& resultado, const QStringList& porConfirmar, bool conRechazos,
                     const QStringList& sinEnviar, const QStringList& formasPagoFaltantes,
                     const QStringList& enEspera, const QStringList& noEnviables, const QStringList& enDuda,
                     const QStringList& canceladasTrasCorte, const QStringList& otroTotal) {
  QString mensaje = resultado.Mensaje;
  // Sales cancelled after a cut and sales with another total are not tested here: they are named
  // below but do not by themselves turn the run into one with errors. With A and B unsent, a
  // finished run gives the error message followed by "Sin enviar: A, B".
  if (resultado.Fin == FinCorrida::Terminada &&
      (conRechazos || !porConfirmar.isEmpty() || !sinEnviar.isEmpty() || !formasPagoFaltantes.isEmpty() ||
       !enEspera.isEmpty() || !noEnviables.isEmpty() || !enDuda.isEmpty()))
    mensaje = kSincronizacionConErrores;
  if (mensaje.isEmpty()) return mensaje;
  if (!porConfirmar.isEmpty())
    mensaje += QStringLiteral("\nPor confirmar con el servidor: ") + porConfirmar.join(QStringLiteral(", "));
  if (!enDuda.isEmpty())
    mensaje += QStringLiteral("\nSe revisará con el servidor en la siguiente sincronización: ") +
               enDuda.join(QStringLiteral(", "));
  if (!sinEnviar.isEmpty())
    mensaje += QStringLiteral("\nSin enviar: ") + sinEnviar.join(QStringLiteral(", "));
  if (!enEspera.isEmpty()) mensaje += QStringLiteral("\nEn espera: ") + enEspera.join(QStringLiteral(", "));
  if (!noEnviables.isEmpty())
    mensaje += QStringLiteral("\nNo llegará al back office: ") + noEnviables.join(QStringLiteral(", "));
  for (const QString& forma : formasPagoFaltantes) mensaje += u'\n' + MensajeFormaPagoFaltante(forma);
  if (!canceladasTrasCorte.isEmpty())
    mensaje += QStringLiteral(
                   "\nCanceladas después de su corte de caja (el corte las cuenta como pagadas, como "
                   "se imprimió, y así va al back office; revíselas con el gerente en Pendientes por "
                   "confirmar): ") +
               canceladasTrasCorte.join(QStringLiteral(", "));
  if (!otroTotal.isEmpty())
    mensaje += QStringLiteral(
                   "\nEn el back office con otro total (se enviaron como las tiene; revíselas con el "
                   "gerente): ") +
               otroTotal.join(QStringLiteral(", "));
  return mensaje;
}

std::optional<bool> BackofficeSinRespuesta(const ResultadoCorrida& resultado, const PasosEnvioVentas& pasos) {
  switch (resultado.Fin) {
    case FinCorrida::SinConexion:
    case FinCorrida::SinServiciosWeb:
      return true;
    case FinCorrida::Terminada:
    case FinCorrida::ConErrores:
      // The steps ran, so the answer depends on whether one of them lost the back office.
      return pasos.SinRespuesta();
    default:
      // Any other ending says nothing about the back office, which is not the same as false.
      return std::nullopt;
  }
}

QString MensajeFinal(const ResultadoCorrida& resultado, const PasosEnvioVentas& pasos) {
  return MensajeFinal(resultado, pasos.PorConfirmar(), pasos.ConRechazos(), pasos.SinEnviar(),
                      pasos.FormasPagoFaltantes(), pasos.EnEspera(), pasos.NoEnviables(), pasos.EnDuda(),
                      pasos.CanceladasTrasCorte(), pasos.OtroTotal());
}

}  // namespace zarvo::sync
