/*
 * Fills the local store for a user who is new to a terminal that already has users, and fetches
 * that user's permissions again later on request. The new-user path asks for the registers, stores
 * each one with its seller data, forms of payment and companies, and then replaces the access and
 * operation permissions; the refresh runs only that last step. Service answers are lists whose
 * first element carries the status and whose data follows it. The new-user path runs inside the
 * caller's transaction, after the user's row was added, and returning false leaves that
 * transaction unconfirmed.
 */
#include "sesion/InformacionUsuarioNuevo.h"

#include "backoffice/wsComercial.h"
#include "backoffice/wsEmpresas.h"
#include "backoffice/wsUsuarios.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/modules/LNConfiguracion.h"
#include "core/modules/LNEmpresas.h"
#include "core/modules/LNFormasPagoPorCaja.h"
#include "core/modules/LNInformacionVendedor.h"
#include "core/store/BaseDatos.h"
#include "sync/MensajesPermisos.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo {
namespace {

using backoffice::soap::EstadoPrimerElemento;
using backoffice::soap::FilasTrasEstado;

// Shown for any unusable register answer: a failed request, a refusal, an empty list, or registers
// of which none is of the kind "Desconectado".
const QString kSinCaja = QStringLiteral("El usuario no cuenta con caja asignada");

// Access and operation permissions have the same fields.
struct FilaPermiso {
  // The status pair is read from the first element only; on later elements it is carried along and
  // ignored.
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  // Zero marks an element that is not a permission and is not stored.
  int IdPermiso = 0;
  QString Nombre, Descripcion, Referencia;
  int IdPermisoBase = 0, TienePermiso = 0, Orden = 0;
  bool Visible = false;
};

// Brings both service types to one row type, so that the download code below is written once.
template <class R>
QList<FilaPermiso> Filas(const QList<R>& elementos) {
  QList<FilaPermiso> filas;
  // The initialiser is positional and must follow the field order of FilaPermiso; two swapped
  // texts or numbers would still compile.
  for (const R& e : elementos)
    filas.append({e.IdRespuesta, e.MensajeRespuesta, e.IdPermiso, e.Nombre, e.Descripcion, e.Referencia,
                  e.IdPermisoBase, e.TienePermiso, e.Orden, e.Visible});
  return filas;
}

// Chooses the table, the service call and the wording of the messages.
enum class TipoPermiso { Acceso, Operacion };
// A new user is told why a download is not usable and sees the entity
// counter; the refresh of the start-up only moves the bar.
enum class ModoPermisos { UsuarioNuevo, Actualizacion };

// The three statements for one kind of permission. Both inserts use the same placeholder names,
// which lets InsertarPermiso bind either of them.
struct TablaPermisos {
  const char* existentes;
  const char* borrar;
  const char* insertar;
};

TablaPermisos Tabla(TipoPermiso tipo) {
  if (tipo == TipoPermiso::Acceso)
    return {
        "SELECT IdUsuario FROM IdsPermisosAcceso WHERE IdUsuario = :PIdUsuario",
        "Delete from IdsPermisosAcceso WHERE IdUsuario = :PIdUsuario",
        "Insert into IdsPermisosAcceso(IdUsuario, IdPermiso, Nombre, Descripcion, IdPermisoBase, Referencia, "
        "TienePermiso, Orden, Visible) Values (:PIdUsuario, :PIdPermiso, :PNombre, :PDescripcion, "
        ":PIdPermisoBase, :PReferencia, :PTienePermiso, :POrden, :PVisible)"};
  return {"SELECT IdUsuario FROM IdsPermisosOperacion WHERE IdUsuario = :PIdUsuario",
          "Delete from IdsPermisosOperacion WHERE IdUsuario = :PIdUsuario",
          "Insert into IdsPermisosOperacion(IdUsuario, IdPermiso, Nombre, Descripcion, IdPermisoBase, "
          "Referencia, "
          "TienePermiso, Orden, Visible) Values (:PIdUsuario, :PIdPermiso, :PNombre, :PDescripcion, "
          ":PIdPermisoBase, :PReferencia, :PTienePermiso, :POrden, :PVisible)"};
}

// Errors of the call are not caught here: they pass through DescargarPermisos, whose transaction
// then ends unconfirmed.
QList<FilaPermiso> PedirPermisos(const ContextoInicioSesion& ctx, TipoPermiso tipo) {
  const auto ws = backoffice::GetwsUsuariosSoap(ctx.servicios.url, ctx.servicios.transporte);
  const auto credenciales = ctx.valores.Recortadas();
  return tipo == TipoPermiso::Acceso ? Filas(ws.ObtenerPermisosDeAccesoApp(credenciales))
                                     : Filas(ws.ObtenerPermisosOperacionApp(credenciales));
}

void InsertarPermiso(const ContextoInicioSesion& ctx, const char* sql, int idUsuario, const FilaPermiso& p) {
  try {
    // Visible is stored as -1 for true and 0 for false, so a query that compares it with 1 would
    // find nothing.
    ctx.conexion.Preparar(sql)
        .Enlazar("PIdUsuario", idUsuario)
        .Enlazar("PIdPermiso", p.IdPermiso)
        .Enlazar("PNombre", p.Nombre)
        .Enlazar("PDescripcion", p.Descripcion)
        .Enlazar("PIdPermisoBase", p.IdPermisoBase)
        .Enlazar("PReferencia", p.Referencia)
        .Enlazar("PTienePermiso", p.TienePermiso)
        .Enlazar("POrden", p.Orden)
        .Enlazar("PVisible", p.Visible ? -1 : 0)
        .Ejecutar();
  } catch (const std::exception&) {
    // One permission that does not fit is reported and the rest still go in.
    ctx.Mensaje(QString::fromLatin1(sql));
  }
}

// Replaces the user's permissions of one kind by the back office's. False
// when the answer is not usable; the stored ones are then kept, so a refresh
// that cannot reach the back office never leaves the user without them.
bool DescargarPermisos(const ContextoInicioSesion& ctx, TipoPermiso tipo, int idUsuario, ModoPermisos modo) {
  const TablaPermisos tabla = Tabla(tipo);
  // The old rows are deleted before the back office is asked, so only leaving this transaction
  // unconfirmed brings them back. Confirmar must stay after the last insert.
  bd::Transaccion transaccion(ctx.conexion);
  bool habia = false;
  {
    // The inner scope ends the reading statement before the delete touches the same table.
    bd::Sentencia existentes = ctx.conexion.Preparar(tabla.existentes);
    existentes.Enlazar("PIdUsuario", idUsuario);
    habia = existentes.Siguiente();
  }
  if (habia) ctx.conexion.Preparar(tabla.borrar).Enlazar("PIdUsuario", idUsuario).Ejecutar();

  const QList<FilaPermiso> elementos = PedirPermisos(ctx, tipo);
  // A status alone is not usable: one element fails, while a status of 0 followed by one
  // permission gives two elements and passes.
  if (elementos.size() < 2 || elementos.front().IdRespuesta != 0) {
    // For a new user, unusable access permissions go unmentioned when some were already stored,
    // but the result is still false. Operation permissions are always reported in that mode.
    const bool avisar = modo == ModoPermisos::UsuarioNuevo && (tipo == TipoPermiso::Operacion || !habia);
    if (avisar) {
      // Tells an answer that reports an error from one that merely brings no permissions.
      const bool fallo = !elementos.isEmpty() && elementos.front().IdRespuesta != 0;
      ctx.Mensaje(
          sync::MensajeSinPermisos(tipo == TipoPermiso::Acceso, fallo,
                                   elementos.isEmpty() ? QString() : elementos.front().MensajeRespuesta));
    }
    return false;
  }

  const int n = static_cast<int>(elementos.size());
  const QString titulo = tipo == TipoPermiso::Acceso ? QStringLiteral("Sincronizando Permisos")
                         : habia                     ? QStringLiteral("Sincronizando Permisos Operacion")
                                                     : QStringLiteral("Sincronizando Permisos Operación");
  const QString entidad =
      tipo == TipoPermiso::Acceso ? QStringLiteral("Permisos") : QStringLiteral("Permisos Operacion");
  const bool nuevo = modo == ModoPermisos::UsuarioNuevo;
  if (nuevo)
    ctx.pantallaSincronizacion.Inicio(titulo, entidad, n);
  else
    ctx.pantallaSincronizacion.Titulo(titulo);
  // Starts at the status element, which the IdPermiso test skips when its id is 0. With a status
  // and three permissions the counter runs to 4 of 4 and three rows go in.
  for (int i = 0; i < n; ++i) {
    if (elementos[i].IdPermiso != 0) InsertarPermiso(ctx, tabla.insertar, idUsuario, elementos[i]);
    if (nuevo) ctx.pantallaSincronizacion.Cuenta(i + 1, entidad, n);
  }
  transaccion.Confirmar();
  return true;
}

// The companies of one register that are not stored yet. False when the
// answer reports a failure (already shown).
bool DescargarEmpresas(const ContextoInicioSesion& ctx, int idEmpresa) {
  QList<backoffice::clEmpresa> empresas;
  try {
    empresas = backoffice::GetwsEmpresasSoap(ctx.servicios.url, ctx.servicios.transporte)
                   .ObtenerEmpresa(ctx.valores.Recortadas(), ctx.idDispositivo, idEmpresa);
  } catch (const std::exception& e) {
    const QString texto = QString::fromUtf8(e.what()) + QStringLiteral(" - ");
    ctx.Mensaje(QStringLiteral("Excepción: ") + texto);
    EscribirLogExcepciones(QStringLiteral("Excepción agregar usuario nuevo: ") + texto);
    return false;
  }
  // An empty answer has no status; it is then refused with an empty message.
  const auto estado = EstadoPrimerElemento(empresas);
  if (!estado || !estado->Exito()) {
    ctx.Mensaje(estado ? estado->Mensaje : QString());
    return false;
  }
  // The status element is not counted: three elements give a total of 2. A successful status alone
  // gives 0, stores nothing and still returns true.
  const int total = static_cast<int>(empresas.size()) - 1;
  ctx.pantallaSincronizacion.Inicio(QStringLiteral("Sincronizando Empresas"), QStringLiteral("Empresas"),
                                    total);
  int indice = 0;
  for (const backoffice::clEmpresa& empresa : FilasTrasEstado(empresas)) {
    // A stored company is left as it is, not updated. Two registers of the same company therefore
    // request it twice but add it once.
    if (!ExisteEmpresa(ctx.conexion, empresa.IdEmpresa)) {
      try {
        AgregarEmpresa(ctx.conexion, empresa);
      } catch (const std::exception&) {
        // Shown with its statement and run once more; a second failure ends the login.
        ctx.Mensaje(QLatin1String(kSentenciaAgregarEmpresa));
        AgregarEmpresa(ctx.conexion, empresa);
      }
    }
    ++indice;
    ctx.pantallaSincronizacion.Cuenta(indice, QStringLiteral("Empresas"), total);
  }
  return true;
}

// A failed call becomes an empty list, which the caller treats as a user without registers, so the
// user sees the error first and kSinCaja after it.
QList<backoffice::clCajaComercial> PedirCajas(const ContextoInicioSesion& ctx) {
  try {
    return backoffice::GetwsComercialSoap(ctx.servicios.url, ctx.servicios.transporte)
        .ObtenerCajasPorIdUsuarioVendedor(ctx.valores.Recortadas(), ctx.idDispositivo);
  } catch (const std::exception& e) {
    ctx.Mensaje(QStringLiteral("Excepción: ") + QString::fromUtf8(e.what()));
    EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Excepción obtener usuario nuevo: ")));
    return {};
  }
}

}  // namespace

bool AgregaInformacionUsuarioNuevo(const ContextoInicioSesion& ctx) {
  const QList<backoffice::clCajaComercial> cajas = PedirCajas(ctx);
  const auto estado = EstadoPrimerElemento(cajas);
  const auto filas = FilasTrasEstado(cajas);
  // One register of this kind is enough; the loop below then stores all the registers, whatever
  // their kind.
  const bool desconectado = std::any_of(filas.begin(), filas.end(), [](const backoffice::clCajaComercial& c) {
    return c.TipoSistema == QLatin1String("Desconectado");
  });
  if (!estado || !estado->Exito() || filas.empty() || !desconectado) {
    // The caller drops the user's new row, so the next login starts over.
    ctx.Mensaje(kSinCaja);
    return false;
  }

  // Emptied once before the loop, since each register adds its own entry.
  ctx.pantallaSincronizacion.LimpiarAlmacenes();
  for (const backoffice::clCajaComercial& caja : filas) {
    AsociarVendedorUsuarioNuevo(ctx.conexion, caja.IdVendedor);
    ctx.pantallaSincronizacion.AgregarAlmacen(caja.Almacen);
    AgregarInformacionVendedor(ctx.conexion, caja);
    ActualizarFormasPagoPorCaja(ctx.conexion, ctx.servicios.url, ctx.servicios.transporte,
                                ctx.valores.Recortadas(), ctx.idDispositivo, caja.IdCaja);
    // DescargarEmpresas has already shown the reason. The registers stored so far are left to the
    // caller's unconfirmed transaction.
    if (!DescargarEmpresas(ctx, caja.IdEmpresa)) return false;
  }

  const std::optional<int> idUsuario =
      ObtenerIdUsuarioVendedor(ctx.conexion, ctx.valores.UsuarioNormalizado());
  // Without an id there is nothing to attach permissions to; the registers are kept and the login
  // goes on.
  if (!idUsuario) return true;
  // Operation permissions are requested only after usable access permissions.
  return DescargarPermisos(ctx, TipoPermiso::Acceso, *idUsuario, ModoPermisos::UsuarioNuevo) &&
         DescargarPermisos(ctx, TipoPermiso::Operacion, *idUsuario, ModoPermisos::UsuarioNuevo);
}

bool ActualizarPermisosUsuario(const ContextoInicioSesion& ctx) {
  const std::optional<int> idUsuario =
      ObtenerIdUsuarioVendedor(ctx.conexion, ctx.valores.UsuarioNormalizado());
  if (!idUsuario) return true;
  // Each kind has its own transaction, so access permissions may already be replaced when the
  // operation download fails and keeps its old rows.
  return DescargarPermisos(ctx, TipoPermiso::Acceso, *idUsuario, ModoPermisos::Actualizacion) &&
         DescargarPermisos(ctx, TipoPermiso::Operacion, *idUsuario, ModoPermisos::Actualizacion);
}

}  // namespace zarvo
