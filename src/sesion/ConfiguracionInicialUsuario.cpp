/*
 * Takes a user who has just logged in to a first screen and fills the session and the login result
 * on the way. IniciarConfiguracionUsuario reads the user's stored row and sends a user without a
 * branch to the settings; the others go through Preparar. That loads the company first and the
 * register second, because the company's invoicing mode selects the series, and then checks
 * permissions. ElegirPantalla decides last, from the row and the register now in the session.
 */
#include "sesion/ConfiguracionInicialUsuario.h"

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/modules/Conectividad.h"
#include "core/modules/LNCajas.h"
#include "core/modules/LNConfiguracion.h"
#include "core/modules/LNEmpresas.h"
#include "core/modules/LNInformacionVendedor.h"
#include "core/modules/LNPermisosOperacion.h"
#include "core/modules/LNVendedores.h"
#include "core/store/BaseDatos.h"
#include "sesion/InformacionUsuarioNuevo.h"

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

bool HayPermisosAcceso(bd::Conexion& conexion) {
  // Rows of any user count.
  bd::Sentencia consulta = conexion.Preparar("SELECT * FROM IdsPermisosAcceso LIMIT 5  ");
  return consulta.Siguiente();
}

// True when a row exists for the seller; the value of Caja itself is not looked at.
bool VendedorTieneCaja(bd::Conexion& conexion, int idVendedorAsociado) {
  bd::Sentencia consulta =
      conexion.Preparar("SELECT Caja FROM idsInformacionVendedor WHERE IdInfoVendedor = :PIdInfoVendedor");
  consulta.Enlazar("PIdInfoVendedor", idVendedorAsociado);
  return consulta.Siguiente();
}

struct EleccionPantalla {
  ResultadoConfiguracionInicial resultado;
  // The register lacks its cash-sale series or folio: the settings screen
  // says which of its fields are missing.
  bool revisarObligatorios = false;
};

// Goes by the register numbers first: NumeroCaja empty with NumeroCajaDevolucion 7 gives the
// returns screen, both empty the settings with a message. A sales register must pass both checks
// below to reach the sale screen. CajaActual comes from the session, so ObtenerSerieFolioVenta has
// to run before this.
EleccionPantalla ElegirPantalla(const ContextoInicioSesion& ctx, const ConfiguracionUsuario& fila) {
  if (fila.NumeroCaja.isEmpty()) {
    if (!fila.NumeroCajaDevolucion.isEmpty()) return {{PantallaInicial::Devoluciones, {}}};
    return {{PantallaInicial::Configuracion, kSinSerieDevoluciones}};
  }
  if (!CajaUsaSerieFolio(ctx.conexion, ctx.valores.UsuarioNormalizado(), 1))
    return {{PantallaInicial::Configuracion, kSinSerieVentas}};
  // Filled inside the block and read right after it, so this relies on EnPantalla finishing the
  // block before it returns.
  bool serieFolio = false;
  ctx.EnPantalla([&] {
    serieFolio = ValidarSerieyFolio(ctx.sesion.CajaActual, 2, ctx.sesion.EmpresaActual.FacturacionGlobal);
  });
  if (serieFolio) return {{PantallaInicial::Venta, {}}};
  return {{PantallaInicial::Configuracion, {}}, true};
}

// The rest of the start once the user's row names a branch.
ResultadoConfiguracionInicial Preparar(const ContextoInicioSesion& ctx, const ConfiguracionUsuario& fila) {
  int idEmpresa = 0;
  // The company id is read after the hook, in the same block, so that it reflects whatever the
  // hook loaded into the session.
  ctx.EnPantalla([&] {
    if (ctx.enganches.CargarConfiguracion) ctx.enganches.CargarConfiguracion();
    idEmpresa = ctx.sesion.IdEmpresaActual;
  });
  const TEmpresa empresa = ObtenerEmpresaPorIdEmpresa(ctx.conexion, idEmpresa);
  // Stored before ObtenerSerieFolioVenta runs, which reads FacturacionGlobal from it to choose
  // between the two series.
  ctx.EnPantalla([&] { ctx.sesion.EmpresaActual = empresa; });

  // These users stop at the settings with the toolbar hidden and no message, whereas settings
  // chosen later by ElegirPantalla go on to the toolbar step and may carry a message.
  if (!fila.TieneVendedorAsociado || !VendedorTieneCaja(ctx.conexion, fila.IdVendedorAsociado)) {
    MostrarConfiguracion(ctx);
    return {PantallaInicial::Configuracion, {}};
  }
  // Only the exact text Si turns it on; an empty value or SI leaves it off.
  ctx.resultado.SincronizacionAutomatica = fila.ActivaSincAut == QLatin1String("Si");
  ctx.resultado.UrlServicioWeb = fila.URLWebService;
  ctx.EnPantalla([&] { ctx.pantalla.LeerConfiguracionWSDL(); });
  ObtenerSerieFolioVenta(ctx);

  bool permisosActualizados = false;
  if (!HayPermisosAcceso(ctx.conexion)) {
    if (CheckInternet()) {
      // A failed update does not end the login by itself: the flag records it and the second
      // HayPermisosAcceso decides, as it does without a connection.
      ctx.sesion.ErrorDescargaCatalogo = !ActualizarPermisosUsuario(ctx);
      if (ctx.enganches.ObtenerGenerarBotonesMenu) ctx.enganches.ObtenerGenerarBotonesMenu();
      permisosActualizados = true;
    }
    if (!HayPermisosAcceso(ctx.conexion)) {
      ctx.EnPantalla([&] {
        ctx.pantalla.MostrarMensaje(kSinPermisos);
        ctx.pantalla.HabilitarIngreso(true);
      });
      return {PantallaInicial::Ninguna, kSinPermisos};
    }
  }

  const EleccionPantalla elegida = ElegirPantalla(ctx, fila);
  ResultadoConfiguracionInicial eleccion = elegida.resultado;
  ctx.resultado.Usuario = ctx.valores.usuario;
  // Both permissions are looked up by the register's seller id, so that id has to be copied first.
  if (eleccion.Pantalla == PantallaInicial::Venta) {
    ctx.EnPantalla([&] { ctx.resultado.IdUsuarioVendedor = ctx.sesion.CajaActual.IdUsuarioVendedor; });
    ctx.resultado.PermisoCambiarPrecio =
        TienePermisoCambiarPrecio(ctx.conexion, ctx.resultado.IdUsuarioVendedor);
    ctx.resultado.PermisoDescuentoGlobal =
        TienePermisoDescuentoGlobal(ctx.conexion, ctx.resultado.IdUsuarioVendedor);
  }
  const QString nombreBarra =
      NombreBarra(ctx.conexion, ctx.valores.UsuarioNormalizado(), ctx.valores.usuario, empresa.IdEmpresa);
  ctx.EnPantalla([&] {
    ctx.pantalla.MostrarPantalla(eleccion.Pantalla);
    // The check runs once the settings are on screen, and its text replaces the empty message
    // before it is shown and returned.
    if (elegida.revisarObligatorios && ctx.enganches.ValidarCamposObligatorios)
      eleccion.Mensaje = ctx.enganches.ValidarCamposObligatorios();
    if (!eleccion.Mensaje.isEmpty()) ctx.pantalla.MostrarMensaje(eleccion.Mensaje);
    ctx.pantalla.MostrarElementosBarra(nombreBarra);
  });
  // After a permission update the series, folio and register are read once more; eleccion is
  // already fixed and does not change.
  if (permisosActualizados) ObtenerSerieFolioVenta(ctx);
  return eleccion;
}

}  // namespace

ResultadoConfiguracionInicial IniciarConfiguracionUsuario(const ContextoInicioSesion& ctx) {
  // This read stands outside the try, so an exception from it goes to the caller; one from
  // Preparar is shown, logged and answered with Ninguna.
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
    return {};
  }
}

std::optional<LeyendaEmpresa> LeerLeyendaEmpresa(bd::Conexion& conexion, int idEmpresa,
                                                 const MonedaPorId& monedaPorId) {
  LeyendaEmpresa leyenda;
  {
    // The enclosing block destroys this statement before ObtenerEmpresaExtra uses the same
    // connection.
    bd::Sentencia consulta = conexion.Preparar(
        "SELECT Nombre, IdMoneda, ModoCredito FROM IdsEmpresa WHERE IdEmpresa = :PIdEmpresa");
    consulta.Enlazar("PIdEmpresa", idEmpresa);
    if (!consulta.Siguiente()) return std::nullopt;
    leyenda.Nombre = consulta.Texto("Nombre");
    leyenda.IdMoneda = consulta.Entero("IdMoneda");
    bool entero = false;
    // A stored " 2 " gives 2; empty or non-numeric text fails the conversion and the default of 1
    // stays.
    const int modo = consulta.Texto("ModoCredito").trimmed().toInt(&entero);
    if (entero) leyenda.ModoCredito = modo;
  }
  leyenda.Extra = ObtenerEmpresaExtra(conexion, idEmpresa, monedaPorId);
  return leyenda;
}

SerieFolioVenta LeerSerieFolioVenta(bd::Conexion& conexion, const QString& usuario, int idEmpresa,
                                    bool facturacionGlobal) {
  const auto fila = ObtenerConfiguracionUsuario(conexion, usuario);
  SerieFolioVenta resultado;
  resultado.InfoVendedor = ObtenerPorCajaVenta(conexion, fila ? fila->NumeroCaja : QString(), idEmpresa);
  // The register is found through the seller information just read, so the order of these two
  // lookups matters.
  resultado.Caja =
      ObtenerCajaPorIdCaja(conexion, resultado.InfoVendedor.IdCaja, resultado.InfoVendedor.IdEmpresa);
  resultado.Serie = facturacionGlobal ? resultado.Caja.SerieVenta : resultado.Caja.SerieFactura;
  resultado.Folio = facturacionGlobal ? resultado.Caja.FolioVenta : resultado.Caja.FolioFactura;
  return resultado;
}

void MostrarLeyendaEmpresa(const ContextoInicioSesion& ctx, int idEmpresa) {
  // The currencies are read by the payment module on the main thread.
  MonedaPorId moneda;
  if (ctx.enganches.Obte4nerMonedaPorIdMoneda)
    moneda = [&ctx](int id, int empresa) {
      TMoneda resultado;
      ctx.EnPantalla([&] { resultado = ctx.enganches.Obte4nerMonedaPorIdMoneda(id, empresa); });
      return resultado;
    };
  const auto leyenda = LeerLeyendaEmpresa(ctx.conexion, idEmpresa, moneda);
  if (!leyenda) return;
  ctx.resultado.LeyendaEmpresa = leyenda->Nombre;
  ctx.EnPantalla([&] {
    ctx.sesion.EmpresaExtraActual = leyenda->Extra;
    ctx.sesion.IdMonedaEmpresa = leyenda->IdMoneda;
    ctx.sesion.ModoCreditoEmpresa = leyenda->ModoCredito;
  });
}

// The first seller whose IdVendedorWeb matches gives the name; no row, no associated seller and no
// match all fall back to the typed name.
QString NombreBarra(bd::Conexion& conexion, const QString& usuario, const QString& usuarioComoSeEscribio,
                    int idEmpresa) {
  const auto fila = ObtenerConfiguracionUsuario(conexion, usuario);
  if (fila && fila->TieneVendedorAsociado)
    for (const TVendedor& vendedor : ObtenerVendedoresPorIdEmpresa(conexion, idEmpresa))
      if (vendedor.IdVendedorWeb == fila->IdVendedorAsociado) return vendedor.NombreUsuario;
  return usuarioComoSeEscribio;
}

// Results are written only after the store read succeeds, so a failed read leaves the series,
// folio and register as they were. Nothing is rethrown, and Preparar goes on with those values.
void ObtenerSerieFolioVenta(const ContextoInicioSesion& ctx) {
  try {
    int idEmpresa = 0;
    bool global = false;
    ctx.EnPantalla([&] {
      idEmpresa = ctx.sesion.IdEmpresaActual;
      global = ctx.sesion.EmpresaActual.FacturacionGlobal;
    });
    const SerieFolioVenta venta =
        LeerSerieFolioVenta(ctx.conexion, ctx.valores.UsuarioNormalizado(), idEmpresa, global);
    ctx.resultado.Serie = venta.Serie;
    ctx.resultado.Folio = venta.Folio;
    ctx.EnPantalla([&] {
      ctx.sesion.InfoVendedorActual = venta.InfoVendedor;
      ctx.sesion.CajaActual = venta.Caja;
    });
  } catch (const std::exception& e) {
    const QString texto = TextoExcepcion(e, QStringLiteral(" Error Obtener Serie y Folio Venta : "));
    ctx.Mensaje(texto);
    EscribirLogExcepciones(texto);
  }
}

}  // namespace zarvo
