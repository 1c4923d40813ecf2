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

// What the user had chosen on the settings screen, put back once the run
// has reloaded it from the store.
struct ValoresPantalla {
  QString almacen, caja, cajaDevolucion;
  QString serieVentas, folioVentas, serieDevolucion, folioDevolucion;
  bool detallesCorte = false, remision = false, ticket = false, sincronizarVenta = false;
  QString impresora, fuente, tamano;

  static ValoresPantalla De(const PantallaConfiguracion& c) {
    const auto elegido = [](const QComboBox* combo) {
      return combo->currentIndex() >= 0 ? combo->currentText() : QString();
    };
    return {elegido(c.cbAlmacenSucursal),
            elegido(c.cbNumeroCaja),
            elegido(c.cmbCajaDevoluciones),
            c.edtSerieVentas->text(),
            c.edtFolioVentas->text(),
            c.edtSerieDevConfig->text(),
            c.edtFolioDevolucionesConfig->text(),
            c.chbxIncluirDetallesVentaCc->isChecked(),
            c.chbxRemisionConf->isChecked(),
            c.chbxTicketConf->isChecked(),
            c.chbxSincronizarVenta->isChecked(),
            elegido(c.cbTicketImpresora),
            elegido(c.cbTipoFuenteTicket),
            c.edtTamanoFuenteTicket->text()};
  }

  void Restaurar(PantallaConfiguracion& c) const {
    // A choice no longer offered (a register taken from the user's seller)
    // stays unselected, with the screen's own texts.
    const auto elegir = [](QComboBox* combo, const QString& texto) {
      const int i = texto.isEmpty() ? -1 : combo->findText(texto);
      if (i >= 0 && i != combo->currentIndex()) combo->setCurrentIndex(i);
      return i >= 0;
    };
    elegir(c.cbAlmacenSucursal, almacen);
    if (elegir(c.cbNumeroCaja, caja)) {
      c.edtSerieVentas->setText(serieVentas);
      c.edtFolioVentas->setText(folioVentas);
    }
    if (elegir(c.cmbCajaDevoluciones, cajaDevolucion)) {
      c.edtSerieDevConfig->setText(serieDevolucion);
      c.edtFolioDevolucionesConfig->setText(folioDevolucion);
    }
    c.chbxIncluirDetallesVentaCc->setChecked(detallesCorte);
    c.chbxRemisionConf->setChecked(remision);
    c.chbxTicketConf->setChecked(ticket);
    c.chbxSincronizarVenta->setChecked(sincronizarVenta);
    elegir(c.cbTicketImpresora, impresora);
    elegir(c.cbTipoFuenteTicket, fuente);
    c.edtTamanoFuenteTicket->setText(tamano);
  }
};

}  // namespace

SincronizacionManual::SincronizacionManual(Ventana& ventana, PantallaConfiguracion& configuracion,
                                           QObject* padre)
    : QObject(padre ? padre : &configuracion), ventana_(ventana), configuracion_(configuracion) {
  configuracion_.SincronizarConfig = [this] { spdbtnSincronizarConfigClick(); };
  PanelDescarga& panel = ventana_.PanelSincronizacion();
  connect(panel.spdbtnIniciarSincronizacionRapida, &QPushButton::clicked, this,
          &SincronizacionManual::spdbtnIniciarSincronizacionRapidaClick);
  connect(panel.spdbtnCancelarSincronizacionRapida, &QPushButton::clicked, this,
          &SincronizacionManual::spdbtnCancelarSincronizacionRapidaClick);
}

void SincronizacionManual::spdbtnSincronizarConfigClick() {
  EscribirLogOperaciones(QStringLiteral("Se abrió modal sincronización completa"));
  if (ventana_.sesion().InicioSesionSinConexion) {
    ventana_.avisos().Mostrar(sync::kVolverIniciarSesion);
    return;
  }
  PanelDescarga& panel = ventana_.PanelSincronizacion();
  panel.Restaurar();
  panel.spdbtnIniciarSincronizacionRapida->setEnabled(true);
  panel.spdbtnCancelarSincronizacionRapida->setEnabled(true);
  abierto_ = true;
  ventana_.MostrarModal(&panel);
  ventana_.HabilitarPaginas(false);
  panel.spdbtnIniciarSincronizacionRapida->setFocus();
}

void SincronizacionManual::spdbtnCancelarSincronizacionRapidaClick() {
  if (!abierto_) return;
  EscribirLogOperaciones(QStringLiteral("Se cerró modal de sincronización manual"));
  Cerrar();
}

void SincronizacionManual::Cerrar() {
  PanelDescarga& panel = ventana_.PanelSincronizacion();
  panel.Restaurar();
  panel.spdbtnIniciarSincronizacionRapida->setEnabled(true);
  panel.spdbtnCancelarSincronizacionRapida->setEnabled(true);
  ventana_.OcultarModal(&panel);
  abierto_ = false;
  ventana_.HabilitarPaginas(true);
}

void SincronizacionManual::spdbtnIniciarSincronizacionRapidaClick() {
  // The panel's buttons serve the first login's download too.
  if (!abierto_) return;
  Sesion& sesion = ventana_.sesion();
  auto corrida = std::make_shared<sync::CorridaSincronizacion>(sesion, ventana_.PantallaSinc());
  if (!corrida->Tomada()) {
    ventana_.avisos().Mostrar(sync::kSincronizacionEnCurso);
    return;
  }
  const QString periodo = configuracion_.cmbPeriodoSincronizacion->currentText();
  const QDate fechaInicial = configuracion_.deFechaInicial->date();
  const QDate hoy = Ahora().date();
  const QString usuario = ventana_.UsuarioLogin();
  const ValoresPantalla valores = ValoresPantalla::De(configuracion_);

  Ventana* ventana = &ventana_;
  const AlmacenLocal* almacen = &ventana_.almacen();
  sync::PantallaSincronizacion* pantalla = &ventana_.PantallaSinc();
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
  definicion.Comprobaciones.SincronizandoFuera = [ventana] {
    return ventana->VerificarSeEstaSincronizando();
  };
  definicion.AlIniciar = [ventana] {
    ventana->Sincronizar([ventana] {
      PanelDescarga& panel = ventana->PanelSincronizacion();
      panel.lytMensajeSinc->setFixedHeight(30);
      panel.lblMensajeSinc->clear();
      panel.spdbtnIniciarSincronizacionRapida->setEnabled(false);
      panel.spdbtnCancelarSincronizacionRapida->setEnabled(false);
      panel.lblContadorActualizacion->clear();
      panel.lblContadorActualizacion->hide();
    });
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
       [pasos, pantalla, ventana, parametros = solicitud.parametros] {
         ventana->Sincronizar([ventana] { ventana->PanelSincronizacion().lblContadorActualizacion->show(); });
         const bool exito =
             sync::ActualizaBaseCompleta(pasos->Conexion(), parametros, *pantalla, false).Exito;
         EscribirLogOperaciones(QStringLiteral("Se terminó la sincronización de resto de los catálogos"));
         if (exito) ventana->ObtenerFechaUltimaSinc();
         ventana->Sincronizar([ventana] { ventana->PanelSincronizacion().lblContadorActualizacion->hide(); });
         return exito;
       }});

  ventana_.trabajos().Iniciar(
      this,
      [corrida, pasos, definicion] {
        EscribirLogOperaciones(QStringLiteral("Inicia Proceso Sincronización Manual"));
        return corrida->Ejecutar(definicion);
      },
      [this, pasos, valores](const sync::ResultadoCorrida& r) {
        switch (r.Fin) {
          case sync::FinCorrida::Fallo:
            MostrarFallo(r.Error);
            Cerrar();
            break;
          case sync::FinCorrida::Terminada:
          case sync::FinCorrida::ConErrores:
            configuracion_.CargarConfiguracion();
            valores.Restaurar(configuracion_);
            ventana_.Menu().ObtenerGenerarBotonesMenu();
            Cerrar();
            ventana_.avisos().Mostrar(sync::MensajeFinal(r, *pasos));
            if (AlTerminar) AlTerminar();
            break;
          case sync::FinCorrida::SinConexion:
            // The modal stays open for another try.
            ventana_.avisos().Mostrar(kSinInternet);
            break;
          default:
            if (!r.Mensaje.isEmpty()) ventana_.avisos().Mostrar(r.Mensaje);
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
    ventana_.avisos().Mostrar(TextoExcepcion(e, QStringLiteral(" Error : ")));
  } catch (...) {
    EscribirLogExcepciones(QStringLiteral("Error Sinc. Rápida"));
    ventana_.avisos().Mostrar(QStringLiteral("Error Sinc. Rápida"));
  }
}

}  // namespace zarvo::ui
