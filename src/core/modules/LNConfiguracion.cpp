/*
 * Keeps the terminal's user rows in IdsConfiguracion: open sessions, offline login, register and
 * seller links, plus the synchronisation date row of IdsControl. AgregarUsuarioTerminal creates a
 * row, RegistrarInicioSesion marks it with UltimoLogin 1, ValidarUltimoLogueado accepts offline
 * logins from rows so marked, and RetirarInicioSinConexion takes the mark away. Nothing is held in
 * memory between calls; the state they share is in the store. Store errors reach the caller,
 * except in ValidarUltimoLogueado and ObtenerConfigSincVentaAuto, which log them and answer with a
 * failure value.
 */
#include "core/modules/LNConfiguracion.h"

#include "core/Logs.h"
#include "core/modules/VerificadorClave.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

// Reverses the two flags that RegistrarInicioSesion sets (Activo 1, CierreNormal 0), so
// ObtenerUsuariosActivos no longer lists the user. UltimoLogin is left alone: closing the session
// does not take away the offline login.
void MarcarCierreNormal(bd::Conexion& conexion, const QString& usuario) {
  conexion.Preparar("UPDATE IdsConfiguracion SET Activo = 0, CierreNormal = 1 WHERE Usuario = :PUsuario")
      .Enlazar("PUsuario", usuario)
      .Ejecutar();
}

QString ObtenerNumeroCaja(bd::Conexion& conexion, const QString& usuario) {
  bd::Sentencia consulta =
      conexion.Preparar("SELECT NumeroCaja FROM IdsConfiguracion WHERE Usuario = :PUsuario");
  consulta.Enlazar("PUsuario", usuario);
  return consulta.Siguiente() ? consulta.Texto("NumeroCaja") : QString();
}

std::optional<ConfiguracionUsuario> ObtenerConfiguracionUsuario(bd::Conexion& conexion,
                                                                const QString& usuario) {
  bd::Sentencia c = conexion.Preparar("SELECT * FROM IdsConfiguracion WHERE Usuario = :PUsuario");
  c.Enlazar("PUsuario", usuario);
  if (!c.Siguiente()) return std::nullopt;
  ConfiguracionUsuario fila;
  fila.Id = c.Entero64("ID");
  fila.Usuario = c.Texto("Usuario");
  fila.Licencia = c.Texto("Licencia");
  fila.IdEmpresa = c.Entero("IdEmpresa");
  fila.NumeroSucursal = c.Texto("NumeroSucursal");
  fila.NumeroCaja = c.Texto("NumeroCaja");
  fila.NumeroCajaDevolucion = c.Texto("NumeroCajaDevolucion");
  fila.IdVendedorAsociado = c.Entero("IdVendedorAsociado");
  // Kept apart from the number because an int cannot tell NULL from a stored 0;
  // ObtenerIdUsuarioVendedor relies on the difference.
  fila.TieneVendedorAsociado = !c.EsNulo("IdVendedorAsociado");
  fila.ActivaSincAut = c.Texto("ActivaSincAut");
  fila.URLWebService = c.Texto("URLWebService");
  return fila;
}

namespace {

// The rows of the user that the offline login may use: (ID, verifier, account key).
struct FilaSinConexion {
  std::int64_t id;
  QString verificador;
  QString licencia;
};

// Gathers the rows into a list so that the query has ended before a caller acts on them:
// RetirarInicioSinConexion updates this same table while it walks the result.
QList<FilaSinConexion> FilasSinConexion(bd::Conexion& conexion, const QString& usuario) {
  bd::Sentencia consulta = conexion.Preparar(
      "Select ID, Password, Licencia From IdsConfiguracion Where Usuario = :PUsuario and UltimoLogin = "
      ":PUltimoLogin");
  consulta.Enlazar("PUsuario", usuario.toLower()).Enlazar("PUltimoLogin", 1);
  QList<FilaSinConexion> filas;
  while (consulta.Siguiente())
    filas.append({consulta.Entero64("ID"), consulta.Texto("Password"), consulta.Texto("Licencia")});
  return filas;
}

}  // namespace

// Makes two passes over the confirmed rows, first by account key, then by password, and the first
// match wins. The password is therefore compared only when no row holds the accepted key.
TRespuesta ValidarUltimoLogueado(bd::Conexion& conexion, const QString& usuario, const QString& contrasena,
                                 const QString& licenciaAceptada) {
  try {
    const QList<FilaSinConexion> filas = FilasSinConexion(conexion, usuario);
    // Code 0 is success, and the value handed back is the account key of the row that matched,
    // which need not be the first row of the user.
    const auto exito = [](const FilaSinConexion& f) {
      return TRespuesta{0, QStringLiteral("Éxito!"), f.licencia, {}};
    };
    // The emptiness test matters: licenciaAceptada is empty by default, and without the test a row
    // with an empty Licencia would equal it and be accepted with no password compared.
    if (!licenciaAceptada.isEmpty())
      for (const FilaSinConexion& f : filas)
        if (f.licencia == licenciaAceptada) return exito(f);
    for (const FilaSinConexion& f : filas)
      if (VerificarClave(contrasena, f.verificador)) return exito(f);
    // Rows exist but none matched, so the user gets a reason. With no rows, control falls through
    // to the plain result at the end, as it does after a logged exception.
    if (!filas.isEmpty())
      return {-1,
              QStringLiteral("La contraseña no coincide con la que esta terminal conoce de su último inicio "
                             "de sesión en línea."),
              {},
              {}};
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Erro al consultar ultimo logueado ") +
                           QString::fromUtf8(e.what()));
  }
  return {};
}

// Goes on after a match, so each confirmed row of the user that holds this password is withdrawn,
// not just the first. Store errors are not caught here; rows updated before one are not restored
// by this routine.
bool RetirarInicioSinConexion(bd::Conexion& conexion, const QString& usuario, const QString& contrasena) {
  bool retirado = false;
  for (const FilaSinConexion& f : FilasSinConexion(conexion, usuario)) {
    if (!VerificarClave(contrasena, f.verificador)) continue;
    // Updates by ID, not by user name: another row of the same name whose verifier does not match
    // keeps its offline login.
    conexion.Preparar("UPDATE IdsConfiguracion SET UltimoLogin = :PUltimoLogin WHERE ID = :PId")
        .Enlazar("PUltimoLogin", 0)
        .Enlazar("PId", f.id)
        .Ejecutar();
    retirado = true;
  }
  return retirado;
}

// One UPDATE writes the verifier, the key and the flags together, so UltimoLogin 1 is never stored
// beside the verifier of an earlier password. The plain password is not stored, only what
// GenerarVerificadorClave makes of it.
void RegistrarInicioSesion(bd::Conexion& conexion, const QString& usuario, const QString& clave,
                           const QString& licencia) {
  conexion
      .Preparar(
          "UPDATE IdsConfiguracion SET Usuario = :PUsuario, Password = :PPass, Licencia = :PLicencia, "
          "Activo = 1, CierreNormal = 0, UltimoLogin = :PUltimoLogin WHERE Usuario = :PUsuario")
      .Enlazar("PUsuario", usuario)
      .Enlazar("PPass", GenerarVerificadorClave(clave))
      .Enlazar("PLicencia", licencia)
      .Enlazar("PUltimoLogin", 1)
      .Ejecutar();
}

// The INSERT leaves out UltimoLogin, so the column keeps its default until RegistrarInicioSesion
// sets it to 1, the value FilasSinConexion looks for.
std::int64_t AgregarUsuarioTerminal(bd::Conexion& conexion, const QString& usuario, const QString& clave,
                                    const QString& licencia) {
  conexion
      .Preparar(
          "INSERT INTO IdsConfiguracion (Usuario, Password, Licencia, Activo, CierreNormal) "
          "VALUES(:PUsuario, :PPassword, :PLicencia, :PActivo, :PCierreNormal)")
      .Enlazar("PUsuario", usuario)
      .Enlazar("PPassword", GenerarVerificadorClave(clave))
      .Enlazar("PLicencia", licencia)
      .Enlazar("PActivo", 1)
      .Enlazar("PCierreNormal", 0)
      .Ejecutar();
  // Has to be read before anything else is inserted through this connection, or it would be the id
  // of another row.
  return conexion.UltimoIdInsertado();
}

void EliminarUsuarioTerminal(bd::Conexion& conexion, const QString& usuario) {
  conexion.Preparar("delete from IdsConfiguracion where Usuario = :PUsuario")
      .Enlazar("PUsuario", usuario)
      .Ejecutar();
}

int ContarUsuarios(bd::Conexion& conexion) {
  bd::Sentencia consulta = conexion.Preparar("SELECT COUNT(*) as TotalUsuarios FROM IdsConfiguracion");
  return consulta.Siguiente() ? consulta.Entero("TotalUsuarios") : 0;
}

QList<UsuarioActivo> ObtenerUsuariosActivos(bd::Conexion& conexion) {
  bd::Sentencia consulta =
      conexion.Preparar("SELECT Usuario, NumeroCaja FROM IdsConfiguracion WHERE Activo = 1");
  QList<UsuarioActivo> activos;
  while (consulta.Siguiente()) activos.append({consulta.Texto("Usuario"), consulta.Texto("NumeroCaja")});
  return activos;
}

// The newest row is the one with the highest ID: of 3, 4 and 7, row 7 gets the seller. So call it
// after AgregarUsuarioTerminal and before another user is added. In an empty table max gives NULL,
// which equals no ID, and nothing is updated.
void AsociarVendedorUsuarioNuevo(bd::Conexion& conexion, int idVendedor) {
  {
    // The inner block ends this query before the UPDATE on the same table runs.
    bd::Sentencia asociado =
        conexion.Preparar("SELECT ID FROM IdsConfiguracion WHERE IdVendedorAsociado = :PIdVendedor");
    asociado.Enlazar("PIdVendedor", idVendedor);
    if (asociado.Siguiente()) return;
  }
  conexion
      .Preparar(
          "UPDATE IdsConfiguracion SET IdVendedorAsociado = :PIdVendedor WHERE ID = "
          "(Select max(IdsConfiguracion.ID) from IdsConfiguracion)")
      .Enlazar("PIdVendedor", idVendedor)
      .Ejecutar();
}

// Takes two steps: the user's row gives IdVendedorAsociado, and that finds the seller's row by
// IdInfoVendedor.
std::optional<int> ObtenerIdUsuarioVendedor(bd::Conexion& conexion, const QString& usuario) {
  const auto fila = ObtenerConfiguracionUsuario(conexion, usuario);
  if (!fila) return std::nullopt;
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT IdUsuarioVendedor FROM IdsInformacionVendedor WHERE IdInfoVendedor = :PIdInfoVendedor");
  consulta.Enlazar("PIdInfoVendedor", fila->IdVendedorAsociado);
  // The flag is tested first, so for a NULL seller the query is never run and no row can be found
  // by the number that stood in for NULL.
  if (!fila->TieneVendedorAsociado || !consulta.Siguiente()) return std::nullopt;
  return consulta.Entero("IdUsuarioVendedor");
}

std::int64_t AgregarControlUltimaSincronizacion(bd::Conexion& conexion, const QString& fecha) {
  conexion
      .Preparar(
          "INSERT INTO IdsControl (Descripcion, Valor, ValorFechaSincronizacion) VALUES(:PDescripcion, "
          ":PValor, :PFecha)")
      .Enlazar("PDescripcion", QStringLiteral("UltimaFechaHoraSincronizacion"))
      .Enlazar("PValor", 0)
      .Enlazar("PFecha", fecha)
      .Ejecutar();
  return conexion.UltimoIdInsertado();
}

void EliminarControl(bd::Conexion& conexion, std::int64_t idControl) {
  conexion.Preparar("DELETE FROM IdsControl WHERE IdControl = :PId").Enlazar("PId", idControl).Ejecutar();
}

// The query has neither filter nor order, so with several users the first row the store returns
// decides. An empty text means that a user exists without an address, which callers must keep
// apart from nullopt.
std::optional<QString> CargarDatosConexionInicio(bd::Conexion& conexion) {
  bd::Sentencia consulta = conexion.Preparar("SELECT URLWebService FROM IdsConfiguracion");
  if (!consulta.Siguiente()) return std::nullopt;
  return consulta.Texto("URLWebService");
}

}  // namespace zarvo

namespace zarvo {

bool ObtenerConfigSincVentaAuto(bd::Conexion& conexion, const QString& usuario, int idEmpresa) {
  try {
    bd::Sentencia s = conexion.Preparar(
        "Select SincVentaAuto from IdsConfiguracion where Usuario = :PUsuario and IdEmpresa = :PIdEmpresa "
        "COLLATE NOCASE");
    s.Enlazar("PUsuario", usuario).Enlazar("PIdEmpresa", idEmpresa);
    if (!s.Siguiente()) return false;
    const QString valor = s.Texto("SincVentaAuto").trimmed();
    if (valor.isEmpty()) return false;
    // Numbers are tried before words: "1" and "-1" give true, "0" and "0.0" false, "TRUE" true.
    bool numero = false;
    const double n = valor.toDouble(&numero);
    if (numero) return n != 0;
    if (valor.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (valor.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    // Thrown to reach the catch just below, so that a text such as "si" is logged with its value
    // and answers false like a store failure.
    throw std::runtime_error(("'" + valor + "' is not a valid boolean value").toStdString());
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener configuracion SincVentaAuto. "
                                          "LNConfiguracion.ObtenerConfigSincVentaAuto: ") +
                           QString::fromUtf8(e.what()));
    return false;
  }
}

}  // namespace zarvo
