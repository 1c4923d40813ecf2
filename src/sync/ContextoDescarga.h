#pragma once

#include <QString>
#include <memory>

#include "backoffice/soap/Operacion.h"
#include "backoffice/soap/Transporte.h"
#include "core/Dispositivo.h"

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
};

}  // namespace zarvo::sync
