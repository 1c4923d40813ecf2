#pragma once

#include "core/ContextoInicioSesion.h"

namespace zarvo {

// What the start of work chose.
struct ResultadoConfiguracionInicial {
  PantallaInicial Pantalla = PantallaInicial::Ninguna;
  // The message shown with the choice; empty when none.
  QString Mensaje;
};

// Prepares the terminal for the user after a good login and chooses the
// first screen: the sale screen for a sales register with its cash-sale
// series and folio, the returns screen for a user with only a returns
// register, the settings screen otherwise (with what is missing). A user
// without access permissions stays on the login page (Ninguna). Runs on the
// login's worker; screen changes go through the context.
ResultadoConfiguracionInicial IniciarConfiguracionUsuario(const ContextoInicioSesion& contexto);

// The company's legend, price-list currencies and base currency id for the
// session; nothing changes when the company is not stored.
void MostrarLeyendaEmpresa(const ContextoInicioSesion& contexto, int idEmpresa);

// The user's sales register (CajaActual, InfoVendedorActual) and its series
// and folio on the sale screen. A failure is shown and logged.
void ObtenerSerieFolioVenta(const ContextoInicioSesion& contexto);

}  // namespace zarvo
