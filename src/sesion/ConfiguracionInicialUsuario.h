#pragma once

#include <optional>

#include "core/records/ECaja.h"
#include "core/records/EEmpresa.h"
#include "core/records/EInformacionVendedor.h"
#include "sesion/ContextoInicioSesion.h"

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

// The company's name for the legend, its base currency and its price-list
// currencies; nullopt when the company is not stored.
struct LeyendaEmpresa {
  QString Nombre;
  int IdMoneda = 0;
  int ModoCredito = 1;  // 1 when the company's row holds none
  TEmpresaExtra Extra;
};
std::optional<LeyendaEmpresa> LeerLeyendaEmpresa(bd::Conexion& conexion, int idEmpresa,
                                                 const MonedaPorId& monedaPorId);

// The user's sales register in the company (usuario lower-cased, trimmed)
// and the series and folio the sale screen shows for it: the cash-sale pair
// with global invoicing, the invoice pair without. Throws on a store error.
struct SerieFolioVenta {
  TInfoVendedor InfoVendedor;
  TCaja Caja;
  QString Serie;
  QString Folio;
};
SerieFolioVenta LeerSerieFolioVenta(bd::Conexion& conexion, const QString& usuario, int idEmpresa,
                                    bool facturacionGlobal);

// What the toolbar shows once the user's work starts: the seller the sale
// screen's list chooses for the user (the company's seller whose back-office
// id is the user's associated seller), else the user name as typed. usuario
// is lower-cased and trimmed. Throws on a store error.
QString NombreBarra(bd::Conexion& conexion, const QString& usuario, const QString& usuarioComoSeEscribio,
                    int idEmpresa);

// The two above for the login: into the session and onto the screen. The
// legend changes nothing for a company that is not stored; a failure of the
// series and folio is shown and logged.
void MostrarLeyendaEmpresa(const ContextoInicioSesion& contexto, int idEmpresa);
void ObtenerSerieFolioVenta(const ContextoInicioSesion& contexto);

}  // namespace zarvo
