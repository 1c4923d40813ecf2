#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "backoffice/soap/Operacion.h"
#include "core/formats/Textos.h"
#include "core/modules/LNEmpresas.h"
#include "sesion/PantallaInicioSesion.h"
#include "sesion/ResultadoInicioSesion.h"
#include "sync/DescargaCompleta.h"

namespace zarvo {

struct Sesion;
namespace bd {
class Conexion;
}
namespace backoffice::soap {
class Transporte;
}

// The three login values as typed. Each use normalises them its own way.
struct ValoresLogin {
  QString usuario;
  QString clave;
  QString licencia;

  // How they are stored, compared and kept for the session.
  QString UsuarioNormalizado() const { return Recortar(usuario).toLower(); }
  QString LicenciaNormalizada() const { return Recortar(licencia).toLower(); }
  QString ClaveRecortada() const { return Recortar(clave); }
  // How the back-office calls after the security check send them.
  backoffice::soap::Credenciales Recortadas() const {
    return {Recortar(licencia), Recortar(usuario), Recortar(clave)};
  }
};

// Where the back office is: the base address and the transport (null: the
// login makes its own, one for all its calls).
struct ServiciosBackoffice {
  QString url;
  std::shared_ptr<backoffice::soap::Transporte> transporte;
};

// What the login calls in other parts of the program. Each may be left
// empty until that part exists; the login then goes on without it.
struct EnganchesInicioSesion {
  // Builds the side menu from the user's permissions; any thread.
  std::function<void()> ObtenerGenerarBotonesMenu;
  // Loads the settings screen; main thread.
  std::function<void()> CargarConfiguracion;
  // The settings screen's check of required fields: marks the missing ones
  // and answers its list, empty when nothing is missing; main thread.
  std::function<QString()> ValidarCamposObligatorios;
  // The payment module's currency readers; main thread.
  MonedaPorId Obte4nerMonedaPorIdMoneda;
  std::function<void(int idMoneda)> CargarMonedaBase;
};

// The first user's complete download; the login runs it on its worker inside
// its own transaction.
using DescargaCompleta =
    std::function<sync::ResultadoDescarga(bd::Conexion& conexion, const sync::ParametrosDescarga& parametros,
                                          sync::PantallaSincronizacion& pantalla, bool completa)>;

// What a login is given when it starts. Screen changes and session values
// go through sincronizar, which runs them on the main thread (and skips
// them once the window is gone).
struct ParametrosInicioSesion {
  Sesion& sesion;
  PantallaInicioSesion& pantalla;
  // The shell's download panel and this program's synchronisation lock.
  sync::PantallaSincronizacion& pantallaSincronizacion;
  const EnganchesInicioSesion& enganches;
  std::function<void(const std::function<void()>&)> sincronizar;
  ServiciosBackoffice servicios;
  ValoresLogin valores;
  QString idDispositivo;
  // Empty: the real complete download.
  DescargaCompleta descarga = {};

  void EnPantalla(const std::function<void()>& fn) const { sincronizar(fn); }
  void Mensaje(const QString& texto) const {
    EnPantalla([&] { pantalla.MostrarMensaje(texto); });
  }
};

// What every step of a login works with: the parameters, the worker's own
// connection, and the result the steps fill in for the start of work.
struct ContextoInicioSesion : ParametrosInicioSesion {
  bd::Conexion& conexion;
  ResultadoInicioSesion& resultado;
};

}  // namespace zarvo
