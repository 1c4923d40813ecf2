/*
 * Sends the pending sales for a screen, from its click to the closing text. Aceptar turns the
 * session into checks and steps, Ejecutar hands them to corrida_ and, when the back office stayed
 * silent, counts what still waits, and MensajeFinal joins that count to the run's result. Aceptar
 * has to come first, because Ejecutar and MensajeFinal dereference the pasos_ it creates.
 * porEnviar_ is the link between the last two: while it is unset, the closing text is that of the
 * steps alone.
 */
#include "sync/CorridaEnvioVentas.h"

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/modules/Conectividad.h"
#include "core/modules/LNControl.h"
#include "core/store/AlmacenLocal.h"
#include "sync/EnvioInmediato.h"

namespace zarvo::sync {

namespace {

bool EsHistorial(CorridaEnvioVentas::Origen origen) {
  return origen == CorridaEnvioVentas::Origen::HistorialVentas;
}

QString TextoInicio(CorridaEnvioVentas::Origen origen) {
  return EsHistorial(origen) ? QStringLiteral("Inicia Proceso Sincronización Manual")
                             : QStringLiteral("Inicia Proceso Sincronización Manual Pantalla Ventas");
}

QString TextoTermina(CorridaEnvioVentas::Origen origen) {
  return EsHistorial(origen) ? QStringLiteral("Termina Proceso Sincronización Manual")
                             : QStringLiteral("Termina Proceso Sincronización Manual Pantalla Ventas");
}

// How many sales and cash cuts wait for the next run, after a notice that
// none went. Nothing is said to be left while a cut waits.
QString LoQueEspera(QString mensaje, const PorEnviar& porEnviar) {
  // Exactly one branch is taken. With ventas 0 and cortes 2 none of them matches, so only the
  // sentence on the cash cuts is added; with ventas -1 the last branch speaks of waiting sales
  // without a number.
  if (porEnviar.ventas == 1)
    mensaje += QStringLiteral(" 1 venta espera y se enviará en la siguiente sincronización.");
  else if (porEnviar.ventas > 1)
    mensaje += QStringLiteral(" %1 ventas esperan y se enviarán en la siguiente sincronización.")
                   .arg(porEnviar.ventas);
  else if (porEnviar.ventas == 0 && porEnviar.cortes == 0)
    mensaje += QStringLiteral(" No quedan ventas por enviar.");
  else if (porEnviar.ventas < 0)  // they could not be counted
    mensaje += QStringLiteral(" Las ventas que esperan se enviarán en la siguiente sincronización.");
  // Separate from the chain above, so both sentences can appear: ventas 3 and cortes 1 give "3
  // ventas esperan" followed by "1 corte de caja espera".
  if (porEnviar.cortes == 1)
    mensaje += QStringLiteral(" 1 corte de caja espera y se enviará en la siguiente sincronización.");
  else if (porEnviar.cortes > 1)
    mensaje += QStringLiteral(" %1 cortes de caja esperan y se enviarán en la siguiente sincronización.")
                   .arg(porEnviar.cortes);
  return mensaje;
}

}  // namespace

QString MensajeBackofficeSinRespuesta(bool alComprobar, const PorEnviar& porEnviar) {
  return LoQueEspera(alComprobar
                         ? QStringLiteral("El back office no respondió: no se envió ninguna venta.")
                         : QStringLiteral("El back office dejó de responder durante la sincronización."),
                     porEnviar);
}

CorridaEnvioVentas::CorridaEnvioVentas(Sesion& sesion, const AlmacenLocal& almacen,
                                       PantallaSincronizacion& pantalla, Origen origen)
    : origen_(origen), sesion_(sesion), almacen_(almacen), pantalla_(pantalla), corrida_(sesion, pantalla) {}

void CorridaEnvioVentas::Aceptar() {
  // Ejecutar tests the opposite condition, so a run writes its start line once, from one place or
  // the other.
  if (EsHistorial(origen_)) EscribirLogOperaciones(TextoInicio(origen_));
  // The check and the senders share the request's one transport.
  const SolicitudEnvio solicitud = SolicitudEnvioDe(sesion_);
  // Kept as a member because the request is local to this method and Ejecutar needs the company to
  // count what waits.
  idEmpresa_ = solicitud.IdEmpresa;
  // The lambda holds the store's address, so the store must outlive pasos_.
  pasos_.emplace([a = &almacen_] { return a->AbrirConexionTrabajo(); }, solicitud, &pantalla_);
  pasos_->opcionesVentas.formatoNumero = sesion_.FormatoNumero;
  definicion_.Comprobaciones.InicioSesionSinConexion = sesion_.InicioSesionSinConexion;
  definicion_.Comprobaciones.HayConexion = [] { return CheckInternet(); };
  // The parameters are captured by value: the check runs later, in Ejecutar, when solicitud no
  // longer exists. The copied shared_ptr still points to the same transport.
  definicion_.Comprobaciones.ServiciosWebDisponibles = [p = solicitud.parametros] {
    return VerificarConexionServiciosWeb(p);
  };
  definicion_.Pasos = pasos_->Pasos(EsHistorial(origen_));
}

ResultadoCorrida CorridaEnvioVentas::Ejecutar() {
  if (!EsHistorial(origen_)) EscribirLogOperaciones(TextoInicio(origen_));
  // The screen sets these two after construction, so they are copied at the last moment. One left
  // empty is skipped by the run.
  definicion_.Comprobaciones.SincronizandoFuera = SincronizandoFuera;
  definicion_.AlIniciar = AlIniciar;
  const ResultadoCorrida resultado = corrida_.Ejecutar(definicion_);
  // The side menu's status follows what this run found.
  const std::optional<bool> sinRespuesta = BackofficeSinRespuesta(resultado, *pasos_);
  // An unset value means the run learned nothing about the back office, and the session keeps the
  // status it had.
  if (sinRespuesta) sesion_.BackofficeSinRespuesta = *sinRespuesta;
  if (sinRespuesta.value_or(false)) {
    // The run is already over here, so a count that fails is logged and must not cost the caller
    // the result.
    try {
      bd::Conexion conexion = almacen_.AbrirConexionTrabajo();
      porEnviar_ =
          PorEnviar{ContarVentasPorEnviar(conexion, idEmpresa_), ContarCortesPorEnviar(conexion, idEmpresa_)};
    } catch (const std::exception& e) {
      EscribirLogExcepciones(QStringLiteral("No se pudieron contar las ventas por enviar: ") +
                             QString::fromUtf8(e.what()));
      // The -1 makes the closing text mention waiting sales without a number, and the 0 leaves out
      // the cash cuts.
      porEnviar_ = PorEnviar{-1, 0};
    }
  }
  return resultado;
}

QString CorridaEnvioVentas::MensajeFinal(const ResultadoCorrida& resultado) const {
  // The cashier asked for this run: one that could not reach the back office
  // says so, and what waits, instead of ending without a word.
  if (!porEnviar_) return sync::MensajeFinal(resultado, *pasos_);
  // The connection check failed: its own notice, or the address's fault.
  if (resultado.Fin == FinCorrida::SinConexion)
    return LoQueEspera(AvisoSinConexion(resultado.Mensaje), *porEnviar_);
  const bool alComprobar =
      resultado.Fin == FinCorrida::SinConexion || resultado.Fin == FinCorrida::SinServiciosWeb;
  const QString aviso = MensajeBackofficeSinRespuesta(alComprobar, *porEnviar_);
  // A failed check means no step ran, so there is no detail to add. A run lost half-way shows what
  // the steps report first and the notice on a new line.
  if (alComprobar) return aviso;
  const QString detalle = sync::MensajeFinal(resultado, *pasos_);
  return detalle.isEmpty() ? aviso : detalle + u'\n' + aviso;
}

// Rethrowing is the way to get back the exception's type and text. The pointer must not be null,
// since rethrowing a null one is undefined. An exception not derived from std::exception is logged
// without detail and gives an empty text for both screens.
QString CorridaEnvioVentas::Fallo(const std::exception_ptr& error) const {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    if (EsHistorial(origen_)) {
      EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error sinc. rápida : ")));
      return TextoExcepcion(e, QStringLiteral(" Error : "));
    }
    // The sale page's run only logs its failure.
    EscribirLogExcepciones(QStringLiteral("Ocurrio un error en la sincronización manual: ") +
                           QString::fromUtf8(e.what()));
  } catch (...) {
    EscribirLogExcepciones(QStringLiteral("Ocurrio un error en la sincronización manual"));
  }
  return {};
}

void CorridaEnvioVentas::Cerrar() const { EscribirLogOperaciones(TextoTermina(origen_)); }

}  // namespace zarvo::sync
