#pragma once

// The first login of the fake shop's cashier through the real login path,
// for the tests and benchmarks that need a login without the window.

#include <QString>
#include <functional>

#include "core/Dispositivo.h"
#include "core/Sesion.h"
#include "core/store/BaseDatos.h"
#include "sesion/InicioSesion.h"
#include "sesion/PantallaInicioSesion.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo::pruebas {

// "cajero1" of the fake shop at `urlBackoffice` logs in on the store at `ruta`
// (key "clave"), its screen changes going to the two screens given.
inline ResultadoInicioSesion IniciarSesionCajero(const QString& ruta, const QString& urlBackoffice,
                                                 PantallaInicioSesion& pantalla,
                                                 sync::PantallaSincronizacion& sincronizacion) {
  Sesion sesion;
  const EnganchesInicioSesion enganches;
  const ParametrosInicioSesion parametros{
      sesion,
      pantalla,
      sincronizacion,
      enganches,
      [](const std::function<void()>& fn) { fn(); },
      {urlBackoffice, nullptr},
      {QStringLiteral("cajero1"), QStringLiteral("secreto1"), QStringLiteral("demo")},
      kIdDispositivo};
  return EjecutarInicioSesion([&ruta] { return bd::Conexion::Abrir(ruta, "clave"); }, parametros);
}

}  // namespace zarvo::pruebas
