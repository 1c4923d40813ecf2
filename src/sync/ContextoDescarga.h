#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "backoffice/soap/Operacion.h"
#include "backoffice/soap/Transporte.h"
#include "core/Dispositivo.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo::bd {
class Conexion;
}

namespace zarvo::sync {

class PantallaSincronizacion;

// The complete download's two modes: the first login's full one inserts
// every row; the manual synchronisation's incremental one updates what it
// finds.
enum class Modo { Completo, Incremental };

// What a download needs of the session, taken when the worker starts.
struct ParametrosDescarga {
  // The three login values as typed; every call sends them trimmed.
  backoffice::soap::Credenciales credenciales;
  QString idDispositivo = kIdDispositivo;
  // Base address of the back-office services (the WSDL setting).
  QString urlServiciosWeb;
  // The calls of one run share it, and so its connection; one thread at a
  // time. Null: ConTransporte gives the run its own.
  std::shared_ptr<backoffice::soap::Transporte> transporte;
  // The user row (IdsConfiguracion.ID) the registers' sellers are tied to:
  // the one a first login has just inserted in its transaction. Unset: the
  // row of the run's own user.
  std::optional<std::int64_t> idUsuarioTerminal;
};

// The parameters with a transport of their own, with the limits and
// deadlines of the settings, when they have none.
ParametrosDescarga ConTransporte(ParametrosDescarga parametros);

// One run of downloads on a worker: its own connection, the values it was
// given, the screen it reports to, and the download-failure flag that each
// download sets and clears.
struct ContextoDescarga {
  ContextoDescarga(bd::Conexion& conexion_, ParametrosDescarga parametros_, PantallaSincronizacion& pantalla_)
      : conexion(conexion_), parametros(std::move(parametros_)), pantalla(pantalla_) {}

  // The user name as the local store keys it: trimmed and in lower case.
  QString UsuarioLocal() const { return parametros.credenciales.usuario.trimmed().toLower(); }

  bd::Conexion& conexion;
  const ParametrosDescarga parametros;
  PantallaSincronizacion& pantalla;
  Modo modo = Modo::Completo;
  bool ErrorDescargaCatalogo = false;
  // While an answer is still arriving, the message boxes of its rows wait
  // here: a box left open must not hold the transfer past its deadline.
  QStringList* avisosEnEspera = nullptr;
};

// A message box now, or once the answer that is arriving has ended.
inline void Avisar(ContextoDescarga& c, const QString& texto) {
  if (c.avisosEnEspera)
    c.avisosEnEspera->append(texto);
  else
    c.pantalla.Mensaje(texto);
}

}  // namespace zarvo::sync
