#include "sesion/InicioSesion.h"

#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <optional>

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/soap/Transporte.h"
#include "backoffice/wsComercial.h"
#include "backoffice/wsSeguridad.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/Fechas.h"
#include "core/modules/Conectividad.h"
#include "core/modules/LNConfiguracion.h"
#include "core/modules/LNControl.h"
#include "core/modules/LNUtilerias.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "sesion/InformacionUsuarioNuevo.h"
#include "sync/BloqueoSincronizacion.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo {
namespace {

using backoffice::soap::ErrorSoap;
using backoffice::soap::TipoErrorSoap;
using Reloj = std::chrono::steady_clock;

const QString kSinConexion = QStringLiteral("Favor de verificar su conexión a internet.");
const QString kServiciosNoDisponibles =
    QStringLiteral("No fue posible conectarse a los servicios web. Favor de intentarlo más tarde");
const QString kSinCajaDesconectado =
    QStringLiteral("El usuario no cuenta con caja asignada para el sistema Desconectado");
const QString kVentasSinEnviar = QStringLiteral(
    "La terminal tiene ventas sin enviar de otra licencia. Inicie sesión con esa licencia y envíe las ventas "
    "antes de cambiar de licencia.");
const QString kCortesSinEnviar = QStringLiteral(
    "La terminal tiene cortes de caja sin enviar de otra licencia. Inicie sesión con esa licencia y envíe "
    "los cortes antes de cambiar de licencia.");
// The kind of system this terminal is, for the register check.
constexpr int kTipoSistemaDesconectado = 2;

// What the login waits for, in the busy square's words.
const QString kEsperaUsuario = QStringLiteral("Validando el usuario con el back office");
const QString kEsperaCajas = QStringLiteral("Consultando las cajas del usuario en el back office");

class InicioSesion {
 public:
  // plazoMs: how long the login waits for the back office in all.
  InicioSesion(const ParametrosInicioSesion& parametros, bd::Conexion& conexion, int plazoMs)
      : ctx_{parametros, conexion, resultado_},
        hasta_(Reloj::now() + std::chrono::milliseconds(plazoMs)),
        transporteChecks_(backoffice::soap::TransporteConPlazo(ctx_.servicios.transporte, hasta_)) {}

  ResultadoInicioSesion Ejecutar() {
    if (!DecidirConexion()) return {};
    ctx_.sesion.ErrorDescargaCatalogo = false;
    EscribirLogOperaciones(QStringLiteral("Intento de inicio de sesión por usuario :") +
                           ctx_.valores.usuario);
    bool sincronizando = false;
    ctx_.EnPantalla([&] { sincronizando = ctx_.pantalla.VerificarSeEstaSincronizando(); });
    if (sincronizando) {
      ctx_.EnPantalla([&] { ctx_.pantalla.OcultarProgreso(); });
      return {};
    }
    if (!ValidarSesionUsuario() && !SinConexionTrasFalla(mensajeErrorSesion_))
      return Rechazar(mensajeErrorSesion_);
    if (!ValidarCajasUsuarioSistema() && !SinConexionTrasFalla(mensajeErrorCajas_))
      return Rechazar(mensajeErrorCajas_.isEmpty() ? kSinCajaDesconectado : mensajeErrorCajas_);
    // Only values the back office has just accepted may empty the store.
    if (!ctx_.sesion.InicioSesionSinConexion && !VaciarAlmacenDeOtraLicencia()) return {};

    RegistrarInicioSesion(ctx_.conexion, ctx_.valores.UsuarioNormalizado(), ctx_.valores.ClaveRecortada(),
                          ctx_.valores.LicenciaNormalizada());
    ctx_.EnPantalla([&] {
      ctx_.pantalla.HabilitarIngreso(false);
      ctx_.sesion.UsuarioServicioWeb = ctx_.valores.UsuarioNormalizado();
      ctx_.sesion.CuentaServicioWeb = ctx_.valores.LicenciaNormalizada();
      ctx_.sesion.ClaveServicioWeb = ctx_.valores.ClaveRecortada();
    });
    return IniciarTrabajo();
  }

 private:
  // Online, or offline for a user this terminal has confirmed online before.
  bool DecidirConexion() {
    if (CheckInternet()) {
      ctx_.sesion.InicioSesionSinConexion = false;
      return true;
    }
    if (EntrarSinConexion()) return true;
    ctx_.sesion.InicioSesionSinConexion = false;
    // Without a usable address the connection is not at fault: say what to
    // mend. A user the terminal knows, with another password, is told so.
    const QString mensaje =
        AvisoSinConexion(motivoSinConexion_.isEmpty() ? kSinConexion : motivoSinConexion_);
    ctx_.EnPantalla([&] {
      ctx_.pantalla.OcultarProgreso();
      ctx_.pantalla.MostrarErrorLogin(mensaje);
    });
    return false;
  }

  // The offline check of the values typed, made once (the verifier is slow
  // on purpose) and again only once the back office has accepted them.
  const TRespuesta& AccesoSinConexion() {
    if (!accesoSinConexion_ || accesoConClaveAceptada_ != claveAceptada_) {
      accesoSinConexion_ =
          ValidarUltimoLogueado(ctx_.conexion, ctx_.valores.usuario, ctx_.valores.ClaveRecortada(),
                                claveAceptada_ ? ctx_.valores.LicenciaNormalizada() : QString());
      accesoConClaveAceptada_ = claveAceptada_;
    }
    return *accesoSinConexion_;
  }

  // Offline when the stored verifier of a user confirmed online accepts the
  // password, or the back office has just accepted it; the stored account
  // key then replaces the typed one.
  bool EntrarSinConexion() {
    const TRespuesta ultimo = AccesoSinConexion();
    motivoSinConexion_ = ultimo.MensajeRespuesta;
    if (ultimo.IdRespuesta != 0) return false;
    ctx_.sesion.InicioSesionSinConexion = true;
    ctx_.valores.licencia = ultimo.ValorRespuesta;
    // Every back-office road stays shut until the address is mended: the
    // user is told now, not at the first of them.
    const QString motivo = MotivoDireccionServicios();
    ctx_.EnPantalla([&] {
      ctx_.pantalla.MostrarLicencia(ultimo.ValorRespuesta);
      if (!motivo.isEmpty()) ctx_.pantalla.MostrarMensaje(motivo);
    });
    return true;
  }

  // A back office that gives no word on the values (no answer, an error
  // page, a fault, an envelope without its result) leaves the shop as cut
  // off as no connection at all. A user who cannot log in offline keeps the
  // failed check's message, or is told the password is not the one this
  // terminal knows.
  bool SinConexionTrasFalla(QString& mensaje) {
    if (!sinRespuesta_) return false;
    if (EntrarSinConexion()) return true;
    if (!motivoSinConexion_.isEmpty()) mensaje = motivoSinConexion_;
    return false;
  }

  // Says what the login waits for, how long at most, and what follows when
  // the back office stays silent.
  void AvisarEspera(const QString& que) {
    const auto quedan =
        std::max<qint64>(0, std::chrono::ceil<std::chrono::seconds>(hasta_ - Reloj::now()).count());
    const QString luego = AccesoSinConexion().IdRespuesta == 0
                              ? QStringLiteral("se continuará sin conexión.")
                              : QStringLiteral("no se podrá iniciar sesión.");
    const QString texto = QStringLiteral("%1… si no responde en %2 s, %3").arg(que).arg(quedan).arg(luego);
    ctx_.EnPantalla([&] { ctx_.pantalla.MostrarEspera(texto); });
  }

  // The back office refused the credentials: the password it refused no
  // longer opens the terminal offline. A store error is logged; the refusal
  // stands.
  void RetirarSinConexion() {
    try {
      if (RetirarInicioSinConexion(ctx_.conexion, ctx_.valores.usuario, ctx_.valores.ClaveRecortada()))
        EscribirLogOperaciones(
            QStringLiteral("El back office rechazó la contraseña guardada; se retiró el inicio de sesión sin "
                           "conexión del usuario :") +
            ctx_.valores.usuario);
    } catch (const std::exception& e) {
      EscribirLogExcepciones(
          TextoExcepcion(e, QStringLiteral(" Error al retirar el inicio sin conexión : ")));
    }
  }

  ResultadoInicioSesion Rechazar(const QString& mensaje) {
    ctx_.EnPantalla([&] {
      ctx_.pantalla.OcultarProgreso();
      ctx_.pantalla.MostrarMensaje(mensaje);
      ctx_.pantalla.HabilitarIngreso(true);
    });
    return {};
  }

  // A call that brought no word on the values: logged, and the user is told
  // the services are out of reach. Only an answer's own result refuses.
  void SinServicios(const std::exception& e, QString& mensaje) {
    EscribirLogExcepciones(
        TextoExcepcion(e, QStringLiteral(" No fue posible conectarse a los servicios web : ")));
    mensaje = kServiciosNoDisponibles;
    sinRespuesta_ = true;
  }

  bool ValidarSesionUsuario() {
    if (ctx_.sesion.InicioSesionSinConexion) return true;
    mensajeErrorSesion_.clear();
    sinRespuesta_ = false;
    AvisarEspera(kEsperaUsuario);
    try {
      const auto ws = backoffice::GetwsSeguridadSoap(ctx_.servicios.url, transporteChecks_);
      const auto respuesta =
          ws.ValidaCredencialesUsuario({ctx_.valores.licencia, ctx_.valores.usuario, ctx_.valores.clave});
      // An envelope without its result says nothing of the credentials.
      if (!respuesta)
        throw ErrorSoap(TipoErrorSoap::Malformada, QStringLiteral("La respuesta no trae resultado"));
      if (respuesta->idRespuesta == 0 && TextoABooleano(respuesta->valorRespuesta)) {
        claveAceptada_ = true;
        return true;
      }
      mensajeErrorSesion_ = respuesta->mensajeRespuesta;
    } catch (const std::exception& e) {
      SinServicios(e, mensajeErrorSesion_);
      return false;
    }
    // Only the password the terminal holds loses the offline login; the
    // check already made says whether it is that one.
    if (AccesoSinConexion().IdRespuesta == 0) RetirarSinConexion();
    return false;
  }

  bool ValidarCajasUsuarioSistema() {
    if (ctx_.sesion.InicioSesionSinConexion) return true;
    mensajeErrorCajas_.clear();
    sinRespuesta_ = false;
    AvisarEspera(kEsperaCajas);
    try {
      const QList<backoffice::clCajaComercial> cajas =
          backoffice::GetwsComercialSoap(ctx_.servicios.url, transporteChecks_)
              .ObtenerCajasPorIdTipoSistema(ctx_.valores.Recortadas(), ctx_.idDispositivo,
                                            kTipoSistemaDesconectado);
      // The status of element 0 is not looked at when registers follow it.
      if (cajas.size() >= 2) return true;
      if (!cajas.isEmpty() && cajas.front().MensajeRespuesta != QLatin1String("Exito!"))
        mensajeErrorCajas_ = cajas.front().MensajeRespuesta;
    } catch (const std::exception& e) {
      SinServicios(e, mensajeErrorCajas_);
    }
    return false;
  }

  // Another account key empties the store, unless it holds sales or cash
  // cuts that were never sent: those are not thrown away, and the login is
  // refused.
  bool VaciarAlmacenDeOtraLicencia() {
    try {
      const QString licencia = ctx_.valores.LicenciaNormalizada();
      if (!RequiereLimpiarBaseDatos(ctx_.conexion, licencia)) return true;
      if (ExistenVentasSinEnviar(ctx_.conexion)) {
        EscribirLogOperaciones(QStringLiteral("Se rechazó el cambio de licencia: hay ventas sin enviar"));
        Rechazar(kVentasSinEnviar);
        return false;
      }
      if (ExistenCortesSinEnviar(ctx_.conexion)) {
        EscribirLogOperaciones(
            QStringLiteral("Se rechazó el cambio de licencia: hay cortes de caja sin enviar"));
        Rechazar(kCortesSinEnviar);
        return false;
      }
      LimpiarBaseDatos(ctx_.conexion, licencia);
      return true;
    } catch (const std::exception& e) {
      const QString texto = TextoExcepcion(e, QStringLiteral(" Error : "));
      EscribirLogExcepciones(texto);
      Rechazar(texto);
      return false;
    }
  }

  ResultadoInicioSesion IniciarTrabajo() {
    try {
      if (!PrepararUsuario()) {
        ctx_.sesion.ErrorDescargaCatalogo = true;
        ctx_.EnPantalla([&] {
          ctx_.pantalla.OcultarProgreso();
          ctx_.pantalla.HabilitarIngreso(true);
          ctx_.sesion.IdEmpresaActual = 0;
          ctx_.pantallaSincronizacion.CambiaEstatusControl(0);
        });
        return {};
      }
      if (ctx_.enganches.ObtenerGenerarBotonesMenu) ctx_.enganches.ObtenerGenerarBotonesMenu();
      ctx_.EnPantalla([&] { ctx_.pantalla.MostrarBarraHerramientas(true); });
      const ResultadoConfiguracionInicial inicio = IniciarConfiguracionUsuario(ctx_);
      ctx_.EnPantalla([&] { ctx_.pantalla.OcultarProgreso(); });
      resultado_.Exitoso = true;
      resultado_.Pantalla = inicio.Pantalla;
      return resultado_;
    } catch (const std::exception& e) {
      const QString texto = TextoExcepcion(e, QStringLiteral(" Error : "));
      EscribirLogExcepciones(texto);
      // The login page is given back: the user can try again.
      ctx_.EnPantalla([&] {
        ctx_.pantalla.OcultarProgreso();
        ctx_.pantalla.MostrarMensaje(texto);
        ctx_.pantalla.HabilitarIngreso(true);
        ctx_.pantallaSincronizacion.CambiaEstatusControl(0);
      });
      return {};
    }
  }

  // What the user needs in the store. False when a download failed or
  // raised (an error is shown here; a refusal was shown by the download).
  bool PrepararUsuario() {
    try {
      const auto fila = ObtenerConfiguracionUsuario(ctx_.conexion, ctx_.valores.UsuarioNormalizado());
      return fila ? CargarUsuarioRegistrado(*fila) : AgregarUsuario();
    } catch (const std::exception& e) {
      const QString texto = TextoExcepcion(e, QStringLiteral(" Error : "));
      EscribirLogExcepciones(texto);
      ctx_.Mensaje(texto);
      return false;
    }
  }

  // A returning user downloads nothing.
  bool CargarUsuarioRegistrado(const ConfiguracionUsuario& fila) {
    const Mascaras mascaras = CargarFormatoDecimales(ctx_.conexion, fila.IdEmpresa);
    ctx_.EnPantalla([&] {
      ctx_.sesion.IdEmpresaActual = fila.IdEmpresa;
      ctx_.sesion.AplicarMascaras(mascaras);
    });
    MostrarLeyendaEmpresa(ctx_, fila.IdEmpresa);
    ctx_.EnPantalla([&] {
      if (ctx_.enganches.CargarMonedaBase) ctx_.enganches.CargarMonedaBase(ctx_.sesion.IdMonedaEmpresa);
    });
    return true;
  }

  // A user new to the terminal: recorded together with what the user needs,
  // in one transaction, so that a failed or interrupted download leaves
  // neither the user's row nor half a catalogue and the next login tries
  // again. The screen changes made meanwhile (messages, progress) never
  // write to the store, so the main thread never waits for this transaction.
  bool AgregarUsuario() {
    const bool primerUsuario = ContarUsuarios(ctx_.conexion) == 0;
    // The first user's download tells the outside process that this program
    // synchronises; the lock goes back only once the transaction below has
    // committed or rolled back, so that no reader is told the store is free
    // while it still sees none of the download.
    std::optional<sync::BloqueoSincronizacion> bloqueo;
    if (primerUsuario) bloqueo.emplace(ctx_.pantallaSincronizacion);
    bool descargado = false;
    {
      bd::Transaccion transaccion(ctx_.conexion);
      const std::int64_t idUsuario =
          AgregarUsuarioTerminal(ctx_.conexion, ctx_.valores.UsuarioNormalizado(),
                                 ctx_.valores.ClaveRecortada(), ctx_.valores.LicenciaNormalizada());
      descargado = primerUsuario ? DescargarCatalogoCompleto(idUsuario) : AgregaInformacionUsuarioNuevo(ctx_);
      if (descargado) transaccion.Confirmar();
    }
    bloqueo.reset();
    // Shown once nothing of the login is held in the store any more.
    if (!mensajeDescarga_.isEmpty()) ctx_.Mensaje(mensajeDescarga_);
    return descargado;
  }

  bool DescargarCatalogoCompleto(std::int64_t idUsuario) {
    AgregarControlUltimaSincronizacion(ctx_.conexion, DateTimeToTexto(QDateTime::currentDateTime()));
    ctx_.sesion.SincronizacionEnCurso = true;
    ctx_.EnPantalla([&] { ctx_.pantalla.PrepararPanelDescarga(); });
    // The panel goes away and the window may close again however the
    // download ends.
    struct Restaurar {
      const ContextoInicioSesion& ctx;
      ~Restaurar() {
        ctx.sesion.SincronizacionEnCurso = false;
        try {
          ctx.EnPantalla([this] { ctx.pantalla.RestaurarPanelDescarga(); });
        } catch (const std::exception& e) {
          EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error : ")));
        }
      }
    } restaurar{ctx_};
    const sync::ParametrosDescarga parametros{
        {ctx_.valores.licencia, ctx_.valores.usuario, ctx_.valores.clave},
        ctx_.idDispositivo,
        ctx_.servicios.url,
        ctx_.servicios.transporte,
        idUsuario};
    // Its failure's message waits until the login's transaction is rolled
    // back too.
    const sync::ResultadoDescarga resultado =
        ctx_.descarga ? ctx_.descarga(ctx_.conexion, parametros, ctx_.pantallaSincronizacion, true)
                      : sync::ActualizaBaseCompletaSinAviso(ctx_.conexion, parametros,
                                                            ctx_.pantallaSincronizacion, true);
    ctx_.sesion.ErrorDescargaCatalogo = resultado.ErrorDescargaCatalogo;
    mensajeDescarga_ = resultado.Mensaje;
    return resultado.Exito && !ctx_.sesion.ErrorDescargaCatalogo;
  }

  ResultadoInicioSesion resultado_;
  ContextoInicioSesion ctx_;
  // The two checks wait for the back office no longer than this in all.
  Reloj::time_point hasta_;
  std::shared_ptr<backoffice::soap::Transporte> transporteChecks_;
  QString mensajeErrorSesion_;
  QString mensajeErrorCajas_;
  // The last check's call failed without a word from the service.
  bool sinRespuesta_ = false;
  // The back office accepted the credentials in this login.
  bool claveAceptada_ = false;
  std::optional<TRespuesta> accesoSinConexion_;
  bool accesoConClaveAceptada_ = false;
  // Why the offline check refused, for the user; empty: a user it does not know.
  QString motivoSinConexion_;
  QString mensajeDescarga_;
};

}  // namespace

ResultadoInicioSesion EjecutarInicioSesion(const std::function<bd::Conexion()>& abrirConexion,
                                           const ParametrosInicioSesion& parametros) {
  try {
    bd::Conexion conexion = abrirConexion();
    // One transport for the whole login, its first download included: one
    // connection to the back office, used by this worker alone.
    ParametrosInicioSesion propios = parametros;
    if (!propios.servicios.transporte) propios.servicios.transporte = sync::ConTransporte({}).transporte;
    return InicioSesion(propios, conexion, configuracion::LeerLimitesTransporte().plazoLlamadasMs).Ejecutar();
  } catch (const std::exception& e) {
    const QString texto = TextoExcepcion(e, QStringLiteral(" Error : "));
    EscribirLogExcepciones(texto);
    parametros.EnPantalla([&] {
      parametros.pantalla.OcultarProgreso();
      parametros.pantalla.MostrarMensaje(texto);
      parametros.pantalla.HabilitarIngreso(true);
    });
    return {};
  }
}

}  // namespace zarvo
