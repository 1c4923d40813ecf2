#pragma once

// The frame every synchronisation run shares: the process-wide hold taken
// when the run is asked for, the checks, ControlBloqueo, the steps gated by
// SincronizacionCorrecta, and how it ended. The steps and checks are handed
// in, so the sales-send runs and the manual run differ only in them.

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "sync/BloqueoSincronizacion.h"
#include "sync/ContextoDescarga.h"

namespace zarvo {
struct EstadoSincronizacion;
}

namespace zarvo::sync {

class PantallaSincronizacion;

extern const QString kSincronizacionEnCurso;
extern const QString kSincronizacionTerminada;
extern const QString kSincronizacionConErrores;
extern const QString kSinConexionInternet;
extern const QString kVolverIniciarSesion;
// Asked after a run that named writes waiting on a lost answer.
extern const QString kRevisarPorConfirmar;

struct ComprobacionesCorrida {
  // The user signed in against the local store only.
  bool InicioSesionSinConexion = false;
  std::function<bool()> HayConexion;              // CheckInternet
  std::function<bool()> ServiciosWebDisponibles;  // VerificarConexionServiciosWeb
  // The outside process holds its lock (it shows its own notice).
  std::function<bool()> SincronizandoFuera;
};

struct PasoCorrida {
  // Operation log written before the step, whether or not it runs.
  QString Registro;
  // False when the step failed; the later steps are then skipped.
  std::function<bool()> Ejecutar;
};

struct DefinicionCorrida {
  ComprobacionesCorrida Comprobaciones;
  // Once the checks passed, before ControlBloqueo and the first step: the
  // screen's switch to the progress panel.
  std::function<void()> AlIniciar;
  std::vector<PasoCorrida> Pasos;
};

enum class FinCorrida {
  EnCurso,  // another run held the hold
  SesionSinConexion,
  SinConexion,
  SinServiciosWeb,
  SincronizandoFuera,
  Terminada,
  ConErrores,
  Fallo,
};

struct ResultadoCorrida {
  FinCorrida Fin = FinCorrida::Terminada;
  // The message box the run ends with; empty for none.
  QString Mensaje;
  // What a step (or AlIniciar) threw: Fin is Fallo.
  std::exception_ptr Error;
};

class CorridaSincronizacion {
 public:
  // On the main thread when the run is asked for: false from Tomada() when
  // another run holds SincronizacionEnCurso; that request then does nothing.
  CorridaSincronizacion(EstadoSincronizacion& estado, PantallaSincronizacion& pantalla);
  bool Tomada() const { return bloqueo_ && bloqueo_->Tomado(); }

  // On the worker: the checks, then the steps. The hold is released before
  // it returns, however the run ended. Never throws.
  ResultadoCorrida Ejecutar(const DefinicionCorrida& definicion);

 private:
  EstadoSincronizacion& estado_;
  PantallaSincronizacion& pantalla_;
  std::optional<BloqueoSincronizacion> bloqueo_;
};

// The back office answers: ValidaCredencialesUsuario with the login values
// returns, whatever it says (a refusal is logged). False, logged, when the
// call fails.
bool VerificarConexionServiciosWeb(const ParametrosDescarga& parametros);

}  // namespace zarvo::sync
