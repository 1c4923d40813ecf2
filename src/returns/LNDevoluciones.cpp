/*
 * Reads a user's returns setup from the local store and moves the register's folio forward or
 * back. Finding a register takes two steps: the user's IdsConfiguracion row names it, and that
 * name picks a row of idsInformacionVendedor. The opening check, the folio read and the folio
 * write each go through LeerCajaDevoluciones again, so nothing is cached and the store holds the
 * only state. The remaining readers load the warehouse names, return reasons and open status
 * without looking at the user.
 */
#include "returns/LNDevoluciones.h"

#include "core/Sesion.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {

// The IdsConfiguracion row of the login user, trimmed and lower-cased.
struct ConfiguracionDevolucion {
  bool Existe = false;
  QString NumeroCaja, NumeroCajaDevolucion;
  int IdVendedorAsociado = 0;
};

// The bound name is normalised here, so " Ana " finds a stored "ANA"; the stored side gets only
// the NOCASE comparison and is not trimmed.
ConfiguracionDevolucion LeerConfiguracion(bd::Conexion& conexion, const QString& usuario) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT NumeroCaja, NumeroCajaDevolucion, IdVendedorAsociado FROM IdsConfiguracion "
      "WHERE Usuario = :PUsuario COLLATE NOCASE");
  consulta.Enlazar("PUsuario", usuario.trimmed().toLower());
  ConfiguracionDevolucion c;
  // An unknown user leaves Existe false and both register names empty, which makes the two
  // register readers below stop before their own query.
  if (!consulta.Siguiente()) return c;
  c.Existe = true;
  c.NumeroCaja = consulta.Texto("NumeroCaja");
  c.NumeroCajaDevolucion = consulta.Texto("NumeroCajaDevolucion");
  c.IdVendedorAsociado = consulta.Entero("IdVendedorAsociado");
  return c;
}

}  // namespace

// The initialiser is positional: it must follow the field order of ContextoDevolucion, where
// swapped strings would still compile.
ContextoDevolucion ContextoDeSesion(const Sesion& sesion) {
  return {sesion.UsuarioServicioWeb, sesion.IdEmpresaActual,    sesion.FormatoNumero,
          sesion.FormatoMoneda,      sesion.ClaveMonedaEmpresa, sesion.DescripcionMonedaEmpresa};
}

// The configuration fields are filled before any early return, so a caller can tell a user without
// a row, a user without a register name and a name without a TipoCaja 2 row apart.
CajaDevoluciones LeerCajaDevoluciones(bd::Conexion& conexion, const QString& usuario) {
  const ConfiguracionDevolucion c = LeerConfiguracion(conexion, usuario);
  CajaDevoluciones caja;
  caja.TieneConfiguracion = c.Existe;
  caja.NumeroCajaDevolucion = c.NumeroCajaDevolucion;
  caja.IdVendedorAsociado = c.IdVendedorAsociado;
  if (c.NumeroCajaDevolucion.trimmed().isEmpty()) return caja;
  // Several rows may carry the same Caja; the order makes the one with the lowest
  // IdsInfoUsuarioVendedor the register on each read.
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT IdCaja, IdAlmacen, Almacen, IdInfoVendedor, SerieVenta, FolioVenta, UsaSerieFolio "
      "FROM idsInformacionVendedor WHERE TipoCaja = 2 AND Caja = :PCaja ORDER BY IdsInfoUsuarioVendedor");
  // The name is bound as stored: trimming served only the emptiness test above.
  consulta.Enlazar("PCaja", c.NumeroCajaDevolucion);
  if (!consulta.Siguiente()) return caja;
  caja.Encontrada = true;
  caja.IdCaja = consulta.Entero("IdCaja");
  caja.IdAlmacen = consulta.Entero("IdAlmacen");
  caja.Almacen = consulta.Texto("Almacen");
  caja.IdInfoVendedor = consulta.Entero("IdInfoVendedor");
  caja.SerieVenta = consulta.Texto("SerieVenta");
  caja.FolioVenta = consulta.Texto("FolioVenta");
  caja.UsaSerieFolio = consulta.Texto("UsaSerieFolio");
  return caja;
}

CajaVentas LeerCajaVentas(bd::Conexion& conexion, const QString& usuario) {
  const ConfiguracionDevolucion c = LeerConfiguracion(conexion, usuario);
  CajaVentas caja;
  // A returns-only user has no sales register: no row of an empty name counts.
  if (c.NumeroCaja.trimmed().isEmpty()) return caja;
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT IdCaja, IdAlmacen FROM idsInformacionVendedor WHERE Caja = :PCaja "
      "ORDER BY IdsInfoUsuarioVendedor LIMIT 1");
  consulta.Enlazar("PCaja", c.NumeroCaja);
  if (consulta.Siguiente()) {
    caja.IdCaja = consulta.Entero("IdCaja");
    caja.IdAlmacen = consulta.Entero("IdAlmacen");
  }
  return caja;
}

std::optional<QString> ValidarAperturaDevolucion(bd::Conexion& conexion, const QString& usuario,
                                                 bool hayConexion) {
  // The connection is tested first, so without one the store is not read at all.
  if (!hayConexion) return QStringLiteral("Verifique su conexión a Internet");
  const CajaDevoluciones caja = LeerCajaDevoluciones(conexion, usuario);
  // Series, folio and warehouse all come from the register's row: without
  // it there is no returns register to work on.
  if (!caja.Encontrada) return QStringLiteral("No cuenta con caja de devoluciones asignada");
  // Only "0", with or without blanks around it, refuses; an empty or different text lets the
  // screen open.
  if (caja.UsaSerieFolio.trimmed() == u"0")
    return QStringLiteral("El usuario no cuenta con serie y folios asignados para devoluciones");
  return std::nullopt;
}

std::optional<SerieFolioDevolucion> ObtenerSerieFolioDevolucion(bd::Conexion& conexion,
                                                                const QString& usuario) {
  const CajaDevoluciones caja = LeerCajaDevoluciones(conexion, usuario);
  if (!caja.Encontrada) return std::nullopt;
  bool ok = false;
  // " 41 " reads as 41, while an empty text or "41.5" leaves ok false and throws, so a damaged
  // folio is not taken for 0.
  const int folio = caja.FolioVenta.trimmed().toInt(&ok);
  if (!ok)
    throw ErrorDevolucion(QStringLiteral("El folio de devoluciones guardado no es un número entero: ") +
                          caja.FolioVenta);
  return SerieFolioDevolucion{caja.SerieVenta, folio};
}

// Takes the folio just used, not the next one: 41 stores "42".
void ActualizarFolioDevolucion(bd::Conexion& conexion, const QString& usuario, int folioUsado) {
  const CajaDevoluciones caja = LeerCajaDevoluciones(conexion, usuario);
  if (!caja.Encontrada) throw ErrorDevolucion(QStringLiteral("No cuenta con caja de devoluciones asignada"));
  bd::Sentencia actualizar = conexion.Preparar(
      "UPDATE idsInformacionVendedor SET FolioVenta = :PFolio WHERE TipoCaja = 2 AND Caja = :PCaja");
  // Written as text because FolioVenta is read back as text and parsed. The row is matched by the
  // same register name and TipoCaja the lookup used.
  actualizar.Enlazar("PFolio", QString::number(folioUsado + 1)).Enlazar("PCaja", caja.NumeroCajaDevolucion);
  actualizar.Ejecutar();
}

// Giving back passes folio - 1 so that the + 1 of the update cancels out: reserving 41 stores 42,
// releasing 41 stores 40 + 1 = 41. The value is written without comparing it to the stored one, so
// a release belongs before any later folio is taken.
void ReservarFolioDevolucion(bd::Conexion& conexion, const QString& usuario, int folio, bool reservar) {
  ActualizarFolioDevolucion(conexion, usuario, reservar ? folio : folio - 1);
}

QStringList LeerAlmacenesDevolucion(bd::Conexion& conexion) {
  bd::Sentencia consulta = conexion.Preparar("SELECT Nombre FROM IdsAlmacenes");
  QStringList nombres;
  while (consulta.Siguiente()) nombres << consulta.Texto("Nombre");
  return nombres;
}

QList<RazonDevolucion> LeerRazonesDevolucion(bd::Conexion& conexion) {
  bd::Sentencia consulta =
      conexion.Preparar("SELECT IdRazonDevolucion, Descripcion FROM IdsRazonDevoluciones");
  QList<RazonDevolucion> razones;
  while (consulta.Siguiente())
    razones.append({consulta.Entero("IdRazonDevolucion"), consulta.Texto("Descripcion")});
  return razones;
}

int LeerIdEstatusAbierta(bd::Conexion& conexion) {
  bd::Sentencia consulta =
      conexion.Preparar("SELECT IdEstatusDevolucion FROM IdsEstatusDevolucion WHERE Estatus = :PEstatus");
  consulta.Enlazar("PEstatus", QStringLiteral("ABIERTA"));
  // Each row overwrites the id, so the last one read wins and 0 survives when no row matches.
  int id = 0;
  while (consulta.Siguiente()) id = consulta.Entero("IdEstatusDevolucion");
  return id;
}

}  // namespace zarvo
