/*
 * Takes a user from a good login to a first screen and fills the session on the way.
 * IniciarConfiguracionUsuario reads the user's row, Preparar loads company, register and
 * permissions in that order, and ElegirPantalla decides from what they left in the session.
 * Queries run on the calling thread, while nearly all session and screen access goes through
 * EnPantalla, whose results are used on the next line, so it has to finish before returning.
 * MostrarLeyendaEmpresa stands apart and is called by none of the others.
 */
#include "core/ConfiguracionInicialUsuario.h"

#include "core/BaseDatos.h"
#include "core/Conectividad.h"
#include "core/Excepciones.h"
#include "core/InformacionUsuarioNuevo.h"
#include "core/LNCajas.h"
#include "core/LNConfiguracion.h"
#include "core/LNEmpresas.h"
#include "core/LNInformacionVendedor.h"
#include "core/Logs.h"
#include "core/Sesion.h"

namespace zarvo {
namespace {

const QString kSinSerieVentas =
    QStringLiteral("El usuario no cuenta con serie y folios asignados para ventas");
const QString kSinSerieDevoluciones =
    QStringLiteral("El usuario no cuenta con serie y folios asignados para devoluciones");
const QString kSinPermisos = QStringLiteral("El usuario no cuenta con permisos de acceso al sistema!");

void MostrarConfiguracion(const ContextoInicioSesion& ctx) {
  ctx.EnPantalla([&] {
    if (ctx.enganches.CargarConfiguracion) ctx.enganches.CargarConfiguracion();
    ctx.pantalla.MostrarPantalla(PantallaInicial::Configuracion);
    ctx.pantalla.MostrarBarraHerramientas(false);
  });
}

// One stored row is enough for true, so Preparar tries a download only when the table is empty.
bool HayPermisosAcceso(bd::Conexion& conexion) {
  // Rows of any user count.
  bd::Sentencia consulta = conexion.Preparar("SELECT * FROM IdsPermisosAcceso LIMIT 5  ");
  return consulta.Siguiente();
}

// Tests that the seller's row exists; the Caja value itself is not read.
bool VendedorTieneCaja(bd::Conexion& conexion, int idVendedorAsociado) {
  bd::Sentencia consulta =
      conexion.Preparar("SELECT Caja FROM idsInformacionVendedor WHERE IdInfoVendedor = :PIdInfoVendedor");
  consulta.Enlazar("PIdInfoVendedor", idVendedorAsociado);
  return consulta.Siguiente();
}

ResultadoConfiguracionInicial ElegirPantalla(const ContextoInicioSesion& ctx,
                                             const ConfiguracionUsuario& fila) {
  // Without a sales register, a returns register alone leads to the returns screen; with neither,
  // the user goes to the settings with a message.
  if (fila.NumeroCaja.isEmpty()) {
    if (!fila.NumeroCajaDevolucion.isEmpty()) return {PantallaInicial::Devoluciones, {}};
    return {PantallaInicial::Configuracion, kSinSerieDevoluciones};
  }
  if (!CajaUsaSerieFolio(ctx.conexion, ctx.valores.UsuarioNormalizado(), 1))
    return {PantallaInicial::Configuracion, kSinSerieVentas};
  bool serieFolio = false;
  // Validates the CajaActual that ObtenerSerieFolioVenta stored earlier, so that call has to come
  // first. A false answer leads to the settings with an empty Mensaje.
  ctx.EnPantalla([&] {
    serieFolio = ValidarSerieyFolio(ctx.sesion.CajaActual, 2, ctx.sesion.EmpresaActual.FacturacionGlobal);
  });
  return {serieFolio ? PantallaInicial::Venta : PantallaInicial::Configuracion, {}};
}

// The rest of the start once the user's row names a branch.
ResultadoConfiguracionInicial Preparar(const ContextoInicioSesion& ctx, const ConfiguracionUsuario& fila) {
  int idEmpresa = 0;
  // The company id is copied after the hook and in the same screen call, so a change the hook
  // makes to it is seen here.
  ctx.EnPantalla([&] {
    if (ctx.enganches.CargarConfiguracion) ctx.enganches.CargarConfiguracion();
    idEmpresa = ctx.sesion.IdEmpresaActual;
  });
  const TEmpresa empresa = ObtenerEmpresaPorIdEmpresa(ctx.conexion, idEmpresa);
  // Stored before ObtenerSerieFolioVenta runs, because that method reads FacturacionGlobal to
  // choose which series to show.
  ctx.EnPantalla([&] { ctx.sesion.EmpresaActual = empresa; });

  // The flag is tested first, so IdVendedorAsociado is queried only when the row has one. A user
  // without a seller row goes to the settings with no message.
  if (!fila.TieneVendedorAsociado || !VendedorTieneCaja(ctx.conexion, fila.IdVendedorAsociado)) {
    MostrarConfiguracion(ctx);
    return {PantallaInicial::Configuracion, {}};
  }
  ctx.EnPantalla([&] {
    // Only the exact text "Si" turns automatic synchronization on; "SI" or an empty text leaves it
    // off.
    ctx.pantalla.MostrarAjustesSincronizacion(fila.ActivaSincAut == QLatin1String("Si"), fila.URLWebService);
    ctx.pantalla.LeerConfiguracionWSDL();
  });
  // Fills CajaActual, which ElegirPantalla and PrepararPantallaVenta use below. It catches its own
  // failures, so the start goes on after one.
  ObtenerSerieFolioVenta(ctx);

  bool permisosActualizados = false;
  if (!HayPermisosAcceso(ctx.conexion)) {
    if (CheckInternet()) {
      ctx.sesion.ErrorDescargaCatalogo = !ActualizarPermisosUsuario(ctx);
      if (ctx.enganches.ObtenerGenerarBotonesMenu) ctx.enganches.ObtenerGenerarBotonesMenu();
      permisosActualizados = true;
    }
    // Checked again because the download may have been skipped without a connection or may have
    // brought no rows. Still empty, the start ends here with the login enabled again.
    if (!HayPermisosAcceso(ctx.conexion)) {
      ctx.EnPantalla([&] {
        ctx.pantalla.MostrarMensaje(kSinPermisos);
        ctx.pantalla.HabilitarIngreso(true);
      });
      return {PantallaInicial::Ninguna, kSinPermisos};
    }
  }

  const ResultadoConfiguracionInicial eleccion = ElegirPantalla(ctx, fila);
  ctx.EnPantalla([&] {
    ctx.pantalla.MostrarPantalla(eleccion.Pantalla);
    if (!eleccion.Mensaje.isEmpty()) ctx.pantalla.MostrarMensaje(eleccion.Mensaje);
    if (eleccion.Pantalla == PantallaInicial::Venta)
      ctx.pantalla.PrepararPantallaVenta(ctx.sesion.CajaActual.IdUsuarioVendedor);
    ctx.pantalla.MostrarElementosBarra(ctx.valores.usuario);
  });
  // After a download the register, series and folio are read once more; the screen already chosen
  // does not change.
  if (permisosActualizados) ObtenerSerieFolioVenta(ctx);
  return eleccion;
}

}  // namespace

ResultadoConfiguracionInicial IniciarConfiguracionUsuario(const ContextoInicioSesion& ctx) {
  // This read is outside the try block, so its failure reaches the caller; only failures inside
  // Preparar are shown and logged here.
  const auto fila = ObtenerConfiguracionUsuario(ctx.conexion, ctx.valores.UsuarioNormalizado());
  if (!fila || fila->NumeroSucursal.isEmpty()) {
    // A user who has not saved the settings screen yet starts there.
    MostrarConfiguracion(ctx);
    return {PantallaInicial::Configuracion, {}};
  }
  try {
    return Preparar(ctx, *fila);
  } catch (const std::exception& e) {
    const QString texto =
        TextoExcepcion(e, QStringLiteral(" Error al iniciar la configuración del usuario : "));
    ctx.Mensaje(texto);
    EscribirLogExcepciones(texto);
    // The default result is Ninguna with no message, since the text was already shown.
    return {};
  }
}

void MostrarLeyendaEmpresa(const ContextoInicioSesion& ctx, int idEmpresa) {
  QString nombre;
  int idMoneda = 0;
  {
    // The inner block destroys the statement before ObtenerEmpresaExtra uses the same connection.
    bd::Sentencia consulta =
        ctx.conexion.Preparar("SELECT Nombre, IdMoneda FROM IdsEmpresa WHERE IdEmpresa = :PIdEmpresa");
    consulta.Enlazar("PIdEmpresa", idEmpresa);
    // Leaving here keeps the session and the legend as they were.
    if (!consulta.Siguiente()) return;
    nombre = consulta.Texto("Nombre");
    idMoneda = consulta.Entero("IdMoneda");
  }
  // The currencies are read by the payment module on the main thread.
  MonedaPorId moneda;
  if (ctx.enganches.Obte4nerMonedaPorIdMoneda)
    moneda = [&ctx](int id) {
      TMoneda resultado;
      // Captures ctx by reference and fills a local through the screen call, so the lambda must
      // not outlive this method. Without the hook, moneda stays an empty function.
      ctx.EnPantalla([&] { resultado = ctx.enganches.Obte4nerMonedaPorIdMoneda(id); });
      return resultado;
    };
  const TEmpresaExtra extra = ObtenerEmpresaExtra(ctx.conexion, idEmpresa, moneda);
  // Currencies, base currency and legend change in one screen call, after the reads have
  // succeeded.
  ctx.EnPantalla([&] {
    ctx.sesion.EmpresaExtraActual = extra;
    ctx.sesion.IdMonedaEmpresa = idMoneda;
    ctx.pantalla.MostrarLeyendaEmpresa(nombre);
  });
}

void ObtenerSerieFolioVenta(const ContextoInicioSesion& ctx) {
  try {
    const auto fila = ObtenerConfiguracionUsuario(ctx.conexion, ctx.valores.UsuarioNormalizado());
    int idEmpresa = 0;
    ctx.EnPantalla([&] { idEmpresa = ctx.sesion.IdEmpresaActual; });
    // A user without a row is looked up with an empty register name.
    const TInfoVendedor info =
        ObtenerPorCajaVenta(ctx.conexion, fila ? fila->NumeroCaja : QString(), idEmpresa);
    ctx.EnPantalla([&] { ctx.sesion.InfoVendedorActual = info; });
    const TCaja caja = ObtenerCajaPorIdCaja(ctx.conexion, info.IdCaja, info.IdEmpresa);
    ctx.EnPantalla([&] {
      ctx.sesion.CajaActual = caja;
      // With FacturacionGlobal the sale screen shows the sale series and folio, otherwise the
      // invoice ones of the same register.
      if (ctx.sesion.EmpresaActual.FacturacionGlobal)
        ctx.pantalla.MostrarSerieFolioVenta(caja.SerieVenta, caja.FolioVenta);
      else
        ctx.pantalla.MostrarSerieFolioVenta(caja.SerieFactura, caja.FolioFactura);
    });
  } catch (const std::exception& e) {
    const QString texto = TextoExcepcion(e, QStringLiteral(" Error Obtener Serie y Folio Venta : "));
    ctx.Mensaje(texto);
    EscribirLogExcepciones(texto);
  }
}

}  // namespace zarvo
