/*
 * Gathers the outcome of the upload steps and decides which failures count as the back office
 * being out of reach. The three listing functions put a name in one list of the result and clear
 * Correcto; Sumar then folds one result into another under the same each-name-once rule.
 */
#include "sync/EnvioComun.h"

#include <utility>

#include "core/Logs.h"
#include "core/settings/ArchivoConfiguracion.h"

namespace zarvo::sync {

using backoffice::soap::ErrorSoap;

// Failure is sticky: Correcto survives only if both sides have it, while one true
// TransporteFallido or EnPanel is enough. Names are merged without repeats but Completas is
// plainly added, so 2 and 3 give 5, and adding the same result twice would count its sales twice.
void ResultadoEnvio::Sumar(const ResultadoEnvio& otro) {
  Correcto = Correcto && otro.Correcto;
  TransporteFallido = TransporteFallido || otro.TransporteFallido;
  const auto agregar = [](QStringList& a, const QStringList& b) {
    for (const QString& n : b)
      if (!a.contains(n)) a << n;
  };
  agregar(PorConfirmar, otro.PorConfirmar);
  agregar(EnDuda, otro.EnDuda);
  agregar(SinEnviar, otro.SinEnviar);
  agregar(EnEspera, otro.EnEspera);
  agregar(NoEnviables, otro.NoEnviables);
  agregar(CanceladasTrasCorte, otro.CanceladasTrasCorte);
  agregar(OtroTotal, otro.OtroTotal);
  EnPanel = EnPanel || otro.EnPanel;
  Completas += otro.Completas;
}

namespace {
SolicitudEnvio ConTransporteEnvio(SolicitudEnvio s) {
  s.parametros = ConTransporte(std::move(s.parametros));
  return s;
}
}  // namespace

// The request is completed before it is stored because the member is const. The call limit is read
// once here, so one run keeps one value.
ContextoEnvio::ContextoEnvio(bd::Conexion& conexion_, SolicitudEnvio solicitud_,
                             PantallaSincronizacion* pantalla_)
    : conexion(conexion_),
      solicitud(ConTransporteEnvio(std::move(solicitud_))),
      pantalla(pantalla_),
      plazoLlamadasMs(configuracion::LeerLimitesTransporte().plazoLlamadasMs) {}

bool EsDeTransporte(const ErrorSoap& e) {
  using backoffice::soap::TipoErrorSoap;
  switch (e.Tipo()) {
    case TipoErrorSoap::Conexion:
    case TipoErrorSoap::TiempoAgotado:
    case TipoErrorSoap::EstadoHttp:
    case TipoErrorSoap::NoEsXml:
      return true;
    // Other kinds, a SOAP fault among them, concern one call, so the cut upload does not stop for
    // them.
    default:
      return false;
  }
}

void ListarPorConfirmar(ResultadoEnvio& r, const QString& nombre) {
  EscribirLogExcepciones(
      QStringLiteral("No se pudo confirmar con el back office: %1; su respuesta no llegó y no se envía de "
                     "nuevo (por confirmar)")
          .arg(nombre));
  if (!r.PorConfirmar.contains(nombre)) r.PorConfirmar.append(nombre);
  r.Correcto = false;
}

void SinEnviar(ResultadoEnvio& r, const QString& nombre) {
  if (!r.SinEnviar.contains(nombre)) r.SinEnviar.append(nombre);
  r.Correcto = false;
}

void EnEspera(ResultadoEnvio& r, const QString& nombre) {
  if (!r.EnEspera.contains(nombre)) r.EnEspera.append(nombre);
  r.Correcto = false;
}

}  // namespace zarvo::sync
