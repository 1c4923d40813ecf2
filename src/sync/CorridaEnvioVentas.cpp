#include "sync/CorridaEnvioVentas.h"

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/modules/Conectividad.h"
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

}  // namespace

CorridaEnvioVentas::CorridaEnvioVentas(Sesion& sesion, const AlmacenLocal& almacen,
                                       PantallaSincronizacion& pantalla, Origen origen)
    : origen_(origen), sesion_(sesion), almacen_(almacen), pantalla_(pantalla), corrida_(sesion, pantalla) {}

void CorridaEnvioVentas::Aceptar() {
  if (EsHistorial(origen_)) EscribirLogOperaciones(TextoInicio(origen_));
  // The check and the senders share the request's one transport.
  const SolicitudEnvio solicitud = SolicitudEnvioDe(sesion_);
  pasos_.emplace([a = &almacen_] { return a->AbrirConexionTrabajo(); }, solicitud, &pantalla_);
  pasos_->opcionesVentas.formatoNumero = sesion_.FormatoNumero;
  definicion_.Comprobaciones.InicioSesionSinConexion = sesion_.InicioSesionSinConexion;
  definicion_.Comprobaciones.HayConexion = [] { return CheckInternet(); };
  definicion_.Comprobaciones.ServiciosWebDisponibles = [p = solicitud.parametros] {
    return VerificarConexionServiciosWeb(p);
  };
  definicion_.Pasos = pasos_->Pasos(EsHistorial(origen_));
}

ResultadoCorrida CorridaEnvioVentas::Ejecutar() {
  if (!EsHistorial(origen_)) EscribirLogOperaciones(TextoInicio(origen_));
  definicion_.Comprobaciones.SincronizandoFuera = SincronizandoFuera;
  definicion_.AlIniciar = AlIniciar;
  return corrida_.Ejecutar(definicion_);
}

QString CorridaEnvioVentas::MensajeFinal(const ResultadoCorrida& resultado) const {
  return sync::MensajeFinal(resultado, *pasos_);
}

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
