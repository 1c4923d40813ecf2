#include "sync/EnvioInmediato.h"

#include <memory>
#include <optional>

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/Trabajos.h"
#include "core/modules/Conectividad.h"
#include "core/store/AlmacenLocal.h"
#include "sync/BloqueoSincronizacion.h"

namespace zarvo::sync {

SolicitudEnvio SolicitudEnvioDe(const Sesion& sesion) {
  SolicitudEnvio s;
  s.parametros.credenciales = {sesion.CuentaServicioWeb, sesion.UsuarioServicioWeb, sesion.ClaveServicioWeb};
  s.parametros.idDispositivo = sesion.IdDispositivo;
  s.parametros.urlServiciosWeb = sesion.UrlServiciosWeb;
  // The check and the senders share one transport, on the run's worker.
  s.parametros = ConTransporte(s.parametros);
  s.IdEmpresa = sesion.IdEmpresaActual;
  return s;
}

namespace {

void RegistrarEnEspera(const QList<VentaGenerada>& ventas) {
  for (const VentaGenerada& v : ventas)
    EscribirLogOperaciones(QStringLiteral("Hay una sincronización en curso; la venta ") + v.Folio +
                           QStringLiteral(" se enviará en la siguiente sincronización"));
}

// Sends one sale; false when the back office was lost.
bool SubirVenta(bd::Conexion& conexion, SolicitudEnvio solicitud, const VentaGenerada& venta) {
  solicitud.IdEmpresa = venta.IdEmpresa;
  solicitud.IdVentaActual = venta.IdVenta;
  solicitud.TipoCambioVenta = venta.TipoCambioVenta;
  solicitud.FolioVenta = venta.Folio;
  ContextoEnvio contexto(conexion, std::move(solicitud));
  return !EnviarVentaGenerada(contexto).TransporteFallido;
}

}  // namespace

bool SubirVentasGeneradas(bd::Conexion& conexion, const SolicitudEnvio& solicitud,
                          const QList<VentaGenerada>& ventas, const OpcionesDescargaVentas& opciones,
                          const std::function<bool()>& hayConexion) {
  if (ventas.isEmpty()) return false;
  try {
    if (!hayConexion()) return false;
    // The sales share the request's one transport.
    SolicitudEnvio comun = solicitud;
    comun.parametros = ConTransporte(comun.parametros);
    bool alcanzado = true;
    for (const VentaGenerada& venta : ventas)
      if (!(alcanzado = SubirVenta(conexion, comun, venta))) break;
    // After a lost back office the download would only wait for its own time-out.
    if (alcanzado) {
      PantallaSincronizacionMuda muda;
      ContextoDescarga descarga(conexion, comun.parametros, muda);
      std::atomic<bool> correcta{true};
      ObtenerProductosSincronizacion(descarga, correcta, opciones);
    }
    return VerificarVentasPendientesDeEnviar(conexion, ventas.back().IdEmpresa, ventas.back().IdVenta);
  } catch (const std::exception& e) {
    // The sale is stored; a failed upload leaves it for a later run.
    EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error al enviar la venta : ")));
    return false;
  }
}

EnvioInmediato::EnvioInmediato(Trabajos& trabajos, Sesion& sesion, const AlmacenLocal& almacen,
                               QObject* padre)
    : QObject(padre),
      HayConexion([] { return CheckInternet(); }),
      trabajos_(trabajos),
      sesion_(sesion),
      almacen_(almacen) {}

void EnvioInmediato::EnviarVentaGenerada(const VentaPorCobrar& venta, int idVenta) {
  const std::lock_guard<std::mutex> cerrojo(mutex_);
  enEspera_.append({venta.Caja.IdEmpresaActual, idVenta, venta.TipoCambioVenta, venta.Folio});
}

void EnvioInmediato::Iniciar() {
  QList<VentaGenerada> ventas;
  {
    const std::lock_guard<std::mutex> cerrojo(mutex_);
    ventas.swap(enEspera_);
  }
  if (ventas.isEmpty()) return;
  // Taken here, as every run takes it when asked for: a run asked for while
  // this job lasts is refused, and this sale never waits behind one.
  auto bloqueo = std::make_shared<std::optional<BloqueoSincronizacion>>();
  bloqueo->emplace(sesion_, std::try_to_lock);
  if (!(*bloqueo)->Tomado()) {
    RegistrarEnEspera(ventas);
    return;
  }
  OpcionesDescargaVentas opciones;
  opciones.formatoNumero = sesion_.FormatoNumero;
  // Cut off, its in-flight marks let the next run settle it.
  trabajos_.IniciarAbandonable(
      this, kCerrarConEnvioEnCurso,
      [bloqueo, ventas, opciones, solicitud = SolicitudEnvioDe(sesion_), almacen = &almacen_,
       hayConexion = HayConexion] {
        bool pendientes = false;
        try {
          bd::Conexion conexion = almacen->AbrirConexionTrabajo();
          pendientes = SubirVentasGeneradas(conexion, solicitud, ventas, opciones, hayConexion);
        } catch (const std::exception& e) {
          EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error al enviar la venta : ")));
        } catch (...) {
          EscribirLogExcepciones(QStringLiteral(" Error al enviar la venta"));
        }
        // Free before the prompt can start a run.
        bloqueo->reset();
        return pendientes;
      },
      [this](bool pendientes) { emit Terminado(pendientes); }, [](const std::exception_ptr&) {});
}

}  // namespace zarvo::sync
