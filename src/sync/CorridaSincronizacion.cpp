/*
 * Runs a list of steps under a hold that is taken in the constructor and given up at the end of
 * Ejecutar. Comprobar goes first and can end the run with its own result; otherwise the steps run
 * in order, and the flag SincronizacionCorrecta in the shared state decides whether the next one
 * does. Exceptions are turned into a result instead of leaving Ejecutar.
 * VerificarConexionServiciosWeb is a check with the shape that the run's definition expects.
 */
#include "sync/CorridaSincronizacion.h"

#include "backoffice/wsSeguridad.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/Textos.h"
#include "core/modules/Conectividad.h"

namespace zarvo::sync {

const QString kSincronizacionEnCurso = QStringLiteral("Hay una sincronización en curso, intente más tarde.");
const QString kRevisarPorConfirmar = QStringLiteral("¿Revisar ahora los pendientes por confirmar?");
const QString kSincronizacionTerminada = QStringLiteral("Sincronización Terminada");
const QString kSincronizacionConErrores = QStringLiteral("Sincronización terminada con errores");
const QString kSinConexionInternet =
    QStringLiteral("El sistema no cuenta con una conexión a internet en este momento.");
const QString kVolverIniciarSesion =
    QStringLiteral("Es necesario volver a iniciar sesión para validar credenciales.");

CorridaSincronizacion::CorridaSincronizacion(EstadoSincronizacion& estado, PantallaSincronizacion& pantalla)
    : estado_(estado), pantalla_(pantalla) {
  // With try_to_lock the constructor does not wait for a run in progress; Tomada() tells whether
  // the hold was obtained. The optional lets Ejecutar release it before the object is destroyed.
  bloqueo_.emplace(estado_, std::try_to_lock);
}

namespace {

std::optional<ResultadoCorrida> Comprobar(const ComprobacionesCorrida& c) {
  // A check that was not set counts as passed; only one that is set and returns false ends the
  // run.
  const auto no = [](const std::function<bool()>& f) { return f && !f(); };
  // An offline sign-in never reached the back office: nothing else is tried.
  // With an address that cannot be used, signing in again would not help.
  if (c.InicioSesionSinConexion)
    return ResultadoCorrida{FinCorrida::SesionSinConexion, AvisoSinConexion(kVolverIniciarSesion), {}};
  if (no(c.HayConexion))
    return ResultadoCorrida{FinCorrida::SinConexion, AvisoSinConexion(kSinConexionInternet), {}};
  if (no(c.ServiciosWebDisponibles)) return ResultadoCorrida{FinCorrida::SinServiciosWeb, {}, {}};
  // The sense is reversed here: true ends the run. It comes last, so the outside lock is not asked
  // about when an earlier check has failed.
  if (c.SincronizandoFuera && c.SincronizandoFuera())
    return ResultadoCorrida{FinCorrida::SincronizandoFuera, {}, {}};
  return std::nullopt;
}

}  // namespace

ResultadoCorrida CorridaSincronizacion::Ejecutar(const DefinicionCorrida& definicion) {
  ResultadoCorrida resultado;
  if (!Tomada()) {
    resultado.Fin = FinCorrida::EnCurso;
    resultado.Mensaje = kSincronizacionEnCurso;
    return resultado;
  }
  try {
    if (auto fin = Comprobar(definicion.Comprobaciones)) {
      resultado = *fin;
    } else {
      if (definicion.AlIniciar) definicion.AlIniciar();
      // The flag outlives a run, so it is set again here; otherwise a failure of the previous run
      // would skip every step of this one.
      estado_.SincronizacionCorrecta = true;
      // Lives until the end of this block, also when a step throws, so it is gone before the hold
      // is released below.
      BloqueoSincronizacion control(pantalla_);
      for (const PasoCorrida& paso : definicion.Pasos) {
        if (!paso.Registro.isEmpty()) EscribirLogOperaciones(paso.Registro);
        // It goes on instead of leaving the loop, so the later log lines are still written. If the
        // second of three steps returns false, the third is logged but not run, and the run ends
        // as ConErrores.
        if (!estado_.SincronizacionCorrecta) continue;
        if (paso.Ejecutar && !paso.Ejecutar()) estado_.SincronizacionCorrecta = false;
      }
      const bool correcta = estado_.SincronizacionCorrecta;
      resultado.Fin = correcta ? FinCorrida::Terminada : FinCorrida::ConErrores;
      resultado.Mensaje = correcta ? kSincronizacionTerminada : kSincronizacionConErrores;
    }
  } catch (...) {
    resultado = ResultadoCorrida{FinCorrida::Fallo, {}, std::current_exception()};
  }
  // From here Tomada() is false, so calling Ejecutar again on this object gives EnCurso; each run
  // needs a new object.
  bloqueo_.reset();
  return resultado;
}

bool VerificarConexionServiciosWeb(const ParametrosDescarga& parametros) {
  EscribirLogOperaciones(QStringLiteral("Se inició la verificación de conexión con los servicios web"));
  bool disponible = false;
  try {
    const auto ws = backoffice::GetwsSeguridadSoap(parametros.urlServiciosWeb, parametros.transporte);
    const auto respuesta = ws.ValidaCredencialesUsuario(parametros.credenciales);
    disponible = true;
    // The null test comes first because the other two read the answer. Whatever is logged here,
    // disponible stays true.
    if (!respuesta || respuesta->idRespuesta != 0 || !TextoABooleano(respuesta->valorRespuesta))
      EscribirLogExcepciones(QStringLiteral("Los servicios web no validaron las credenciales: ") +
                             (respuesta ? respuesta->mensajeRespuesta : QString()));
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("No se pudo conectar con los servicios web de Zarvo para continuar la operación"));
    EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error : ")));
  }
  EscribirLogOperaciones(QStringLiteral("Se terminó la verificación de conexión con los servicios web"));
  return disponible;
}

}  // namespace zarvo::sync
