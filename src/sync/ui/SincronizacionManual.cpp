#include "sync/ui/SincronizacionManual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/Trabajos.h"
#include "core/modules/Conectividad.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/Ventana.h"
#include "sync/CorridaSincronizacion.h"
#include "sync/DescargaCompleta.h"
#include "sync/EnvioInmediato.h"
#include "sync/PasosEnvioVentas.h"
#include "sync/PeriodoSincronizacion.h"

namespace zarvo::ui {

namespace {

const QString kSinInternet = QStringLiteral("El sistema no cuenta con conexión a internet en este momento");
const QString kBackofficeSinRespuesta =
    QStringLiteral("El back office no respondió: no se sincronizó nada. Intente de nuevo en unos minutos.");

}  // namespace

SincronizacionManual::SincronizacionManual(
    Servicios<SesionTienda, Modales, Ocupacion, Registros, PartesVentana> ventana,
    PantallaConfiguracion& configuracion, QObject* padre)
    : QObject(padre ? padre : &configuracion),
      tienda_(ventana),
      modales_(ventana),
      ocupacion_(ventana),
      registros_(ventana),
      partes_(ventana),
      configuracion_(configuracion) {
  configuracion_.SincronizarConfig = [this] { spdbtnSincronizarConfigClick(); };
  PanelDescarga& panel = partes_.PanelSincronizacion();
  connect(&panel, &PanelDescarga::AceptarPulsado, this,
          &SincronizacionManual::spdbtnIniciarSincronizacionRapidaClick);
  connect(&panel, &PanelDescarga::CancelarPulsado, this,
          &SincronizacionManual::spdbtnCancelarSincronizacionRapidaClick);
}

void SincronizacionManual::spdbtnSincronizarConfigClick() {
  EscribirLogOperaciones(QStringLiteral("Se abrió modal sincronización completa"));
  if (tienda_.sesion().InicioSesionSinConexion) {
    tienda_.avisos().Mostrar(AvisoSinConexion(sync::kVolverIniciarSesion));
    return;
  }
  PanelDescarga& panel = partes_.PanelSincronizacion();
  panel.Restaurar();
  panel.HabilitarBotones(true);
  abierto_ = true;
  modales_.MostrarModal(&panel);
  modales_.HabilitarPaginas(false);
  panel.EnfocarAceptar();
}

void SincronizacionManual::spdbtnCancelarSincronizacionRapidaClick() {
  if (!abierto_) return;
  EscribirLogOperaciones(QStringLiteral("Se cerró modal de sincronización manual"));
  Cerrar();
}

void SincronizacionManual::Cerrar() {
  PanelDescarga& panel = partes_.PanelSincronizacion();
  panel.Restaurar();
  panel.HabilitarBotones(true);
  modales_.OcultarModal(&panel);
  abierto_ = false;
  modales_.HabilitarPaginas(true);
}

void SincronizacionManual::spdbtnIniciarSincronizacionRapidaClick() {
  // The panel's buttons serve the first login's download too.
  if (!abierto_) return;
  Sesion& sesion = tienda_.sesion();
  auto corrida = std::make_shared<sync::CorridaSincronizacion>(sesion, partes_.PantallaSinc());
  if (!corrida->Tomada()) {
    tienda_.avisos().Mostrar(sync::kSincronizacionEnCurso);
    return;
  }
  const QString periodo = configuracion_.PeriodoSincronizacion();
  const QDate fechaInicial = configuracion_.FechaInicialSincronizacion();
  const QDate hoy = Ahora().date();
  const QString usuario = tienda_.UsuarioLogin();
  const PantallaConfiguracion::Eleccion eleccion = configuracion_.EleccionActual();

  SesionTienda* tienda = &tienda_;
  Ocupacion* ocupacion = &ocupacion_;
  PartesVentana* partes = &partes_;
  const AlmacenLocal* almacen = &tienda_.almacen();
  sync::PantallaSincronizacion* pantalla = &partes_.PantallaSinc();
  const sync::SolicitudEnvio solicitud = sync::SolicitudEnvioDe(sesion);
  auto pasos = std::make_shared<sync::PasosEnvioVentas>([almacen] { return almacen->AbrirConexionTrabajo(); },
                                                        solicitud, pantalla);
  pasos->opcionesVentas.formatoNumero = sesion.FormatoNumero;

  sync::DefinicionCorrida definicion;
  definicion.Comprobaciones.InicioSesionSinConexion = sesion.InicioSesionSinConexion;
  definicion.Comprobaciones.HayConexion = [] { return CheckInternet(); };
  definicion.Comprobaciones.ServiciosWebDisponibles = [p = solicitud.parametros] {
    return sync::VerificarConexionServiciosWeb(p);
  };
  definicion.Comprobaciones.SincronizandoFuera = [tienda] { return tienda->VerificarSeEstaSincronizando(); };
  definicion.AlIniciar = [ocupacion, partes] {
    ocupacion->Sincronizar([partes] { partes->PanelSincronizacion().MostrarCorridaIniciada(); });
  };
  definicion.Pasos.push_back({{}, [pasos, pantalla, usuario, periodo, fechaInicial, hoy] {
                                const QString aviso = sync::GuardarPeriodoSincronizacion(
                                    pasos->Conexion(), usuario, periodo, fechaInicial, hoy);
                                if (!aviso.isEmpty()) pantalla->Mensaje(aviso);
                                return true;
                              }});
  for (sync::PasoCorrida& paso : pasos->Pasos(false)) definicion.Pasos.push_back(std::move(paso));
  definicion.Pasos.push_back(
      {QStringLiteral("Se inició la sincronización de resto de los catálogos"),
       [pasos, pantalla, ocupacion, partes, parametros = solicitud.parametros] {
         ocupacion->Sincronizar([partes] { partes->PanelSincronizacion().MostrarContador(true); });
         const bool exito =
             sync::ActualizaBaseCompleta(pasos->Conexion(), parametros, *pantalla, false).Exito;
         EscribirLogOperaciones(QStringLiteral("Se terminó la sincronización de resto de los catálogos"));
         if (exito) partes->ObtenerFechaUltimaSinc();
         ocupacion->Sincronizar([partes] { partes->PanelSincronizacion().MostrarContador(false); });
         return exito;
       }});

  ocupacion_.trabajos().Iniciar(
      this,
      [corrida, pasos, definicion] {
        EscribirLogOperaciones(QStringLiteral("Inicia Proceso Sincronización Manual"));
        return corrida->Ejecutar(definicion);
      },
      [this, pasos, eleccion](const sync::ResultadoCorrida& r) {
        // The side menu's status follows what the run found.
        if (const std::optional<bool> sinRespuesta = sync::BackofficeSinRespuesta(r, *pasos))
          tienda_.sesion().BackofficeSinRespuesta = *sinRespuesta;
        switch (r.Fin) {
          case sync::FinCorrida::Fallo:
            MostrarFallo(r.Error);
            Cerrar();
            break;
          case sync::FinCorrida::Terminada:
          case sync::FinCorrida::ConErrores:
            configuracion_.CargarConfiguracion();
            configuracion_.RestaurarEleccion(eleccion);
            registros_.Menu().ObtenerGenerarBotonesMenu();
            Cerrar();
            tienda_.avisos().Mostrar(sync::MensajeFinal(r, *pasos));
            // What waits on a lost answer is settled at once if the user wants.
            if (pasos->HayPorConfirmar() && RevisarPorConfirmar &&
                tienda_.avisos().Preguntar(sync::kRevisarPorConfirmar))
              RevisarPorConfirmar();
            else if (AlTerminar)
              AlTerminar();
            break;
          case sync::FinCorrida::SinConexion:
            // The modal stays open for another try.
            tienda_.avisos().Mostrar(AvisoSinConexion(kSinInternet));
            break;
          case sync::FinCorrida::SinServiciosWeb:
            // As without a connection: said, and the modal kept.
            tienda_.avisos().Mostrar(kBackofficeSinRespuesta);
            break;
          default:
            if (!r.Mensaje.isEmpty()) tienda_.avisos().Mostrar(r.Mensaje);
            break;
        }
        EscribirLogOperaciones(QStringLiteral("Termina Proceso Sicronización Manual"));
        emit Terminada();
      },
      [this](const std::exception_ptr& error) {
        MostrarFallo(error);
        Cerrar();
        EscribirLogOperaciones(QStringLiteral("Termina Proceso Sicronización Manual"));
        emit Terminada();
      },
      QThread::TimeCriticalPriority);
}

void SincronizacionManual::MostrarFallo(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error Sinc. Rápida: ")));
    tienda_.avisos().Mostrar(TextoExcepcion(e, QStringLiteral(" Error : ")));
  } catch (...) {
    EscribirLogExcepciones(QStringLiteral("Error Sinc. Rápida"));
    tienda_.avisos().Mostrar(QStringLiteral("Error Sinc. Rápida"));
  }
}

}  // namespace zarvo::ui
