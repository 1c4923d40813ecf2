/*
 * Checks a manager's key before an operation that needs one. The key is compared either with that
 * of a chosen manager or with that of the warehouse behind the logged-in user's register. An empty
 * string means the key was accepted, and any other result is the message to show. Store errors are
 * not caught here.
 */
#include "core/modules/LNUsuariosGerente.h"

#include "core/Cifrado.h"
#include "core/modules/LNConfiguracion.h"
#include "core/store/BaseDatos.h"

namespace zarvo {
namespace {

const QString kClaveIncorrecta = QStringLiteral("La clave gerente no es correcta");

// Without a stored digest there is no key that opens: a digest that could
// not be computed is empty too.
bool Coincide(const QString& digestoGuardado, const QString& clave) {
  if (digestoGuardado.isEmpty()) return false;
  return digestoGuardado == CifrarTexto(clave);
}

// The empty fields are sorted out first, the case of both missing before either alone, since the
// later tests would otherwise answer for it.
QString ValidarContraUsuario(bd::Conexion& conexion, const SolicitudClaveGerente& s) {
  if (s.UsuarioGerente.isEmpty() && s.Clave.isEmpty())
    return QStringLiteral("Seleccione un usuario e ingrese su clave");
  if (s.UsuarioGerente.isEmpty()) return QStringLiteral("Seleccione un Usuario");
  if (s.Clave.isEmpty()) return QStringLiteral("Ingrese una clave");
  bd::Sentencia consulta =
      conexion.Preparar("Select Clave From IdsUsuariosGerente Where Usuario = :PUsuario");
  consulta.Enlazar("PUsuario", s.UsuarioGerente);
  // A manager with no stored row gets a different message from a wrong key.
  if (!consulta.Siguiente()) return QStringLiteral("Error al validar los datos");
  return Coincide(consulta.Texto("Clave"), s.Clave) ? QString() : kClaveIncorrecta;
}

// The warehouse of the user's sales register; a user with only a returns
// register takes that register's warehouse.
int AlmacenDeLaCaja(bd::Conexion& conexion, const QString& usuarioLogin) {
  const QString caja = ObtenerNumeroCaja(conexion, usuarioLogin);
  if (!caja.isEmpty()) {
    bd::Sentencia consulta =
        conexion.Preparar("SELECT IdAlmacen FROM IdsInformacionVendedor WHERE Caja = :PCaja");
    consulta.Enlazar("PCaja", caja);
    // A sales register that is named but has no row gives warehouse 0; the returns register is
    // tried only when no sales register is named.
    return consulta.Siguiente() ? consulta.Entero("IdAlmacen") : 0;
  }
  const std::optional<ConfiguracionUsuario> usuario = ObtenerConfiguracionUsuario(conexion, usuarioLogin);
  if (!usuario || usuario->NumeroCajaDevolucion.isEmpty()) return 0;
  bd::Sentencia consulta =
      conexion.Preparar("SELECT IdAlmacen FROM IdsInformacionVendedor WHERE TipoCaja = 2 AND Caja = :PCaja");
  consulta.Enlazar("PCaja", usuario->NumeroCajaDevolucion);
  return consulta.Siguiente() ? consulta.Entero("IdAlmacen") : 0;
}

// A warehouse that is not found, 0 included, yields an empty digest, which Coincide refuses
// whatever key was typed.
QString ClaveGerenteAlmacen(bd::Conexion& conexion, const QString& usuarioLogin) {
  const int idAlmacen = AlmacenDeLaCaja(conexion, usuarioLogin);
  bd::Sentencia consulta =
      conexion.Preparar("SELECT ClaveGerente FROM IdsAlmacenes WHERE IdAlmacen = :PIdAlmacen");
  consulta.Enlazar("PIdAlmacen", idAlmacen);
  return consulta.Siguiente() ? consulta.Texto("ClaveGerente") : QString();
}

}  // namespace

// The names come from the same column that ValidarContraUsuario searches, so the chosen one should
// go back unchanged as UsuarioGerente.
QStringList ObtenerUsuariosGerente(bd::Conexion& conexion) {
  QStringList usuarios;
  bd::Sentencia consulta = conexion.Preparar("Select * From IdsUsuariosGerente Order By Usuario");
  while (consulta.Siguiente()) usuarios.append(consulta.Texto("Usuario"));
  return usuarios;
}

// ConUsuarios selects the source of the key. In the warehouse case an empty key is answered before
// the store is read, and ModalVenta alters only the wording of that answer.
QString ValidarClaveGerente(bd::Conexion& conexion, const SolicitudClaveGerente& solicitud) {
  if (solicitud.ConUsuarios) return ValidarContraUsuario(conexion, solicitud);
  if (solicitud.Clave.isEmpty())
    return solicitud.ModalVenta ? QStringLiteral("Ingrese una clave")
                                : QStringLiteral("Ingrese una clave válida");
  return Coincide(ClaveGerenteAlmacen(conexion, solicitud.UsuarioLogin), solicitud.Clave) ? QString()
                                                                                          : kClaveIncorrecta;
}

}  // namespace zarvo
