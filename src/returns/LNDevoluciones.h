#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace zarvo {

namespace bd {
class Conexion;
}
struct Sesion;

// A store value the returns cannot work with (a folio that is not a whole
// number, a sale number that is not one); its message is shown as it is.
class ErrorDevolucion : public std::runtime_error {
 public:
  explicit ErrorDevolucion(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
  QString Mensaje() const { return QString::fromStdString(what()); }
};

// Who works the returns: the login user (as typed; the readers trim and
// lower-case it) and the company with its number mask.
struct ContextoDevolucion {
  QString Usuario;
  int IdEmpresa = 0;
  QString FormatoNumero = QStringLiteral("#,##0.00");
  QString FormatoMoneda = QStringLiteral("$ #,##0.00");
  // The company's base currency, for amounts in words.
  QString ClaveMoneda;
  QString DescripcionMoneda;
};

// The returns' view of the session: its login user, company and masks.
ContextoDevolucion ContextoDeSesion(const Sesion& sesion);

// The user's returns register: the IdsConfiguracion row's
// NumeroCajaDevolucion and IdVendedorAsociado, and the idsInformacionVendedor
// row with TipoCaja 2 and that Caja.
struct CajaDevoluciones {
  bool TieneConfiguracion = false;  // the user has an IdsConfiguracion row
  QString NumeroCajaDevolucion;     // empty: no returns register assigned
  int IdVendedorAsociado = 0;
  bool Encontrada = false;  // the TipoCaja 2 row exists
  int IdCaja = 0;
  int IdAlmacen = 0;
  QString Almacen;
  int IdInfoVendedor = 0;
  QString SerieVenta;
  QString FolioVenta;  // as stored
  QString UsaSerieFolio;
};

// Reads the user's returns register; throws bd::ErrorBD on a store error.
CajaDevoluciones LeerCajaDevoluciones(bd::Conexion& conexion, const QString& usuario);

// The user's sales register (NumeroCaja, any TipoCaja, first row): its id
// and warehouse, both 0 when there is none.
struct CajaVentas {
  int IdCaja = 0;
  int IdAlmacen = 0;
};
CajaVentas LeerCajaVentas(bd::Conexion& conexion, const QString& usuario);

// The checks of the opening sequence, in order: no connection "Verifique su
// conexión a Internet"; no returns register (none named, or no TipoCaja 2
// row of that name) "No cuenta con caja de devoluciones asignada";
// UsaSerieFolio "0" "El usuario no cuenta con serie y folios asignados para
// devoluciones". nullopt: the
// screen may open. Throws bd::ErrorBD on a store error.
std::optional<QString> ValidarAperturaDevolucion(bd::Conexion& conexion, const QString& usuario,
                                                 bool hayConexion);

struct SerieFolioDevolucion {
  QString Serie;
  int Folio = 0;
};

// Series and folio of the returns register (TipoCaja 2 only). nullopt when
// the user has no such register. Throws ErrorDevolucion "El folio de
// devoluciones guardado no es un número entero: <text>" when the stored
// FolioVenta is not a whole number.
std::optional<SerieFolioDevolucion> ObtenerSerieFolioDevolucion(bd::Conexion& conexion,
                                                                const QString& usuario);

// Stores folioUsado + 1 as the next folio of the user's returns register
// (only that row: TipoCaja 2 and its Caja). Throws bd::ErrorBD, or
// ErrorDevolucion when the user has no returns register.
void ActualizarFolioDevolucion(bd::Conexion& conexion, const QString& usuario, int folioUsado);

// A header's folio is taken before the header is sent (reservar: the next
// folio becomes folio + 1), so that a header whose answer is lost never
// shares its series and folio with the next return; it is given back
// (the next folio is folio again) once the back office surely kept no
// header with it. Throws as ActualizarFolioDevolucion.
void ReservarFolioDevolucion(bd::Conexion& conexion, const QString& usuario, int folio, bool reservar);

// Every warehouse name in stored order (the combo only shows the register's).
QStringList LeerAlmacenesDevolucion(bd::Conexion& conexion);

struct RazonDevolucion {
  int IdRazonDevolucion = 0;
  QString Descripcion;
};
// The stored return reasons in stored order; the combos put "Seleccione..."
// (id 0) in front when there is at least one.
QList<RazonDevolucion> LeerRazonesDevolucion(bd::Conexion& conexion);

// IdEstatusDevolucion of the last "ABIERTA" row of IdsEstatusDevolucion; 0 when none.
int LeerIdEstatusAbierta(bd::Conexion& conexion);

}  // namespace zarvo
