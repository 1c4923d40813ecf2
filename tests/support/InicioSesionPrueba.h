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

// A user of the fake shop at `urlBackoffice` ("cajero1" unless told) logs in
// on the store at `ruta` (key "clave"), its screen changes going to the two
// screens given.
inline ResultadoInicioSesion IniciarSesionCajero(const QString& ruta, const QString& urlBackoffice,
                                                 PantallaInicioSesion& pantalla,
                                                 sync::PantallaSincronizacion& sincronizacion,
                                                 const QString& usuario = QStringLiteral("cajero1"),
                                                 const QString& clave = QStringLiteral("secreto1")) {
  Sesion sesion;
  const EnganchesInicioSesion enganches;
  const ParametrosInicioSesion parametros{sesion,
                                          pantalla,
                                          sincronizacion,
                                          enganches,
                                          [](const std::function<void()>& fn) { fn(); },
                                          {urlBackoffice, nullptr},
                                          {usuario, clave, QStringLiteral("demo")},
                                          kIdDispositivo};
  return EjecutarInicioSesion([&ruta] { return bd::Conexion::Abrir(ruta, "clave"); }, parametros);
}

}  // namespace zarvo::pruebas
