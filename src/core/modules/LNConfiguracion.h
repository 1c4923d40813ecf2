#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/records/ERespuesta.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The users of the terminal (IdsConfiguracion, one row per user). User names
// and account keys are bound as given: callers pass them lower-cased and
// trimmed, except where a routine says otherwise.

// Marks the user's session as closed normally (close of the window or
// log-out).
void MarcarCierreNormal(bd::Conexion& conexion, const QString& usuario);

// The name of the user's sales register (IdsConfiguracion.NumeroCaja);
// empty without a row. usuario: lower-cased, trimmed.
QString ObtenerNumeroCaja(bd::Conexion& conexion, const QString& usuario);
// The columns of a user's row that the login and the start-up read.
struct ConfiguracionUsuario {
  std::int64_t Id = 0;
  QString Usuario;
  QString Licencia;
  int IdEmpresa = 0;
  QString NumeroSucursal;
  QString NumeroCaja;
  QString NumeroCajaDevolucion;
  int IdVendedorAsociado = 0;
  bool TieneVendedorAsociado = false;  // the column is not NULL
  QString ActivaSincAut;
  QString URLWebService;
};

// The user's row; nullopt when the user has none. Throws on a store error.
std::optional<ConfiguracionUsuario> ObtenerConfiguracionUsuario(bd::Conexion& conexion,
                                                                const QString& usuario);

// The offline check: a row of the user name (lower-cased here, not
// trimmed) that a login with a connection has confirmed (UltimoLogin 1) and
// whose password verifier matches contrasena. Found: 0, "Éxito!" and the
// row's account key. A password the back office has just accepted with the
// account key licenciaAceptada (lower-cased, trimmed) is not compared again:
// a confirmed row of that key takes it, the stored verifier being perhaps
// of an older password. Otherwise -1 and no value; the message says that
// the password is not the one this terminal knows when a confirmed row of
// the user holds another, and is empty when the user has none (a store
// error is logged).
TRespuesta ValidarUltimoLogueado(bd::Conexion& conexion, const QString& usuario, const QString& contrasena,
                                 const QString& licenciaAceptada = {});

// The back office refused the credentials: when contrasena is the password
// the terminal holds for the user's offline login (as the offline check
// compares it), that login is withdrawn until the next online login
// (UltimoLogin 0). Another password withdraws nothing. True when withdrawn.
bool RetirarInicioSinConexion(bd::Conexion& conexion, const QString& usuario, const QString& contrasena);

// A login of a user who already has a row: the row takes the password's new
// verifier and the account key, is marked logged in, and may from now on be
// used offline. A user without a row is not touched.
void RegistrarInicioSesion(bd::Conexion& conexion, const QString& usuario, const QString& clave,
                           const QString& licencia);

// The row of a user new to the terminal, logged in, not yet usable offline.
// Returns the row's id.
std::int64_t AgregarUsuarioTerminal(bd::Conexion& conexion, const QString& usuario, const QString& clave,
                                    const QString& licencia);

// Removes the user's row (a user whose set-up failed).
void EliminarUsuarioTerminal(bd::Conexion& conexion, const QString& usuario);

int ContarUsuarios(bd::Conexion& conexion);

// A user whose session is open on this terminal (Activo 1), as stored.
struct UsuarioActivo {
  QString Usuario;
  QString NumeroCaja;
};
QList<UsuarioActivo> ObtenerUsuariosActivos(bd::Conexion& conexion);

// Gives the newest row the seller of a register, unless some user already
// has that seller.
void AsociarVendedorUsuarioNuevo(bd::Conexion& conexion, int idVendedor);

// The back-office id of the user's seller (idsInformacionVendedor by the
// row's IdVendedorAsociado); nullopt without either row.
std::optional<int> ObtenerIdUsuarioVendedor(bd::Conexion& conexion, const QString& usuario);

// The "UltimaFechaHoraSincronizacion" row of IdsControl with the given date
// text; returns its id.
std::int64_t AgregarControlUltimaSincronizacion(bd::Conexion& conexion, const QString& fecha);
void EliminarControl(bd::Conexion& conexion, std::int64_t idControl);

// At start-up: the back-office address stored with the first user (may be
// empty); nullopt when the terminal has no user yet. The stored password is
// never read here.
std::optional<QString> CargarDatosConexionInicio(bd::Conexion& conexion);

// Whether the user sends each sale as soon as it is paid (SincVentaAuto of
// the user's row for the company): a number is true when not 0, otherwise
// "True" or "False" in any case. No row, an empty value, a text that is
// neither, or a logged failure: false. usuario: lower-cased, trimmed.
bool ObtenerConfigSincVentaAuto(bd::Conexion& conexion, const QString& usuario, int idEmpresa);

}  // namespace zarvo
