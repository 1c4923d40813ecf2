#pragma once

#include <QString>
#include <optional>

#include "sesion/PantallaInicioSesion.h"

namespace zarvo {

// How a login ended and what it decided for the start of work, for the
// screens that start working after it.
struct ResultadoInicioSesion {
  // The user got to the start of work (the menu and the first screen).
  bool Exitoso = false;
  PantallaInicial Pantalla = PantallaInicial::Ninguna;
  // The user name as typed, for the toolbar.
  QString Usuario;
  // The company's name; empty when the company is not stored.
  QString LeyendaEmpresa;
  // The sales register's series and folio that the sale screen shows.
  QString Serie;
  QString Folio;
  // ActivaSincAut is "Si", and the stored back-office address (may be
  // empty); unset when the login did not get as far as the user's settings.
  std::optional<bool> SincronizacionAutomatica;
  QString UrlServicioWeb;
  // The sales register's back-office user and what the sale screen lets it do.
  int IdUsuarioVendedor = 0;
  bool PermisoCambiarPrecio = false;
  bool PermisoDescuentoGlobal = false;
};

}  // namespace zarvo
