#include "core/modules/LNUsuariosGerente.h"

#include "core/Cifrado.h"
#include "core/modules/LNConfiguracion.h"
#include "core/store/BaseDatos.h"

namespace zarvo {
namespace {

const QString kClaveIncorrecta = QStringLiteral("La clave gerente no es correcta");

QString ValidarContraUsuario(bd::Conexion& conexion, const SolicitudClaveGerente& s) {
  if (s.UsuarioGerente.isEmpty() && s.Clave.isEmpty())
    return QStringLiteral("Seleccione un usuario e ingrese su clave");
  if (s.UsuarioGerente.isEmpty()) return QStringLiteral("Seleccione un Usuario");
  if (s.Clave.isEmpty()) return QStringLiteral("Ingrese una clave");
  bd::Sentencia consulta =
      conexion.Preparar("Select Clave From IdsUsuariosGerente Where Usuario = :PUsuario");
  consulta.Enlazar("PUsuario", s.UsuarioGerente);
  if (!consulta.Siguiente()) return QStringLiteral("Error al validar los datos");
  return consulta.Texto("Clave") == CifrarTexto(s.Clave) ? QString() : kClaveIncorrecta;
}

QString ClaveGerenteAlmacen(bd::Conexion& conexion, const QString& usuarioLogin) {
  const QString caja = ObtenerNumeroCaja(conexion, usuarioLogin);
  int idAlmacen = 0;
  {
    bd::Sentencia consulta =
        conexion.Preparar("SELECT IdAlmacen FROM IdsInformacionVendedor WHERE Caja = :PCaja");
    consulta.Enlazar("PCaja", caja);
    if (consulta.Siguiente()) idAlmacen = consulta.Entero("IdAlmacen");
  }
  bd::Sentencia consulta =
      conexion.Preparar("SELECT ClaveGerente FROM IdsAlmacenes WHERE IdAlmacen = :PIdAlmacen");
  consulta.Enlazar("PIdAlmacen", idAlmacen);
  return consulta.Siguiente() ? consulta.Texto("ClaveGerente") : QString();
}

}  // namespace

QStringList ObtenerUsuariosGerente(bd::Conexion& conexion) {
  QStringList usuarios;
  bd::Sentencia consulta = conexion.Preparar("Select * From IdsUsuariosGerente Order By Usuario");
  while (consulta.Siguiente()) usuarios.append(consulta.Texto("Usuario"));
  return usuarios;
}

QString ValidarClaveGerente(bd::Conexion& conexion, const SolicitudClaveGerente& solicitud) {
  if (solicitud.ConUsuarios) return ValidarContraUsuario(conexion, solicitud);
  if (solicitud.Clave.isEmpty())
    return solicitud.ModalVenta ? QStringLiteral("Ingrese una clave")
                                : QStringLiteral("Ingrese una clave válida");
  // A company without a warehouse key cannot open manager mode: an empty
  // stored value never equals a digest.
  return ClaveGerenteAlmacen(conexion, solicitud.UsuarioLogin) == CifrarTexto(solicitud.Clave)
             ? QString()
             : kClaveIncorrecta;
}

}  // namespace zarvo
