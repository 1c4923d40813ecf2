/*
 * Runs a login from the press of the button to the closing signal. A press reads the page's
 * values, raises enCurso_, shows the busy overlay and starts a job on a worker. While it runs, the
 * worker gets this object as its screen, along with a helper that carries each screen call over to
 * the main thread, where the small overrides below pass it on to the page, the panels or the
 * window. Both ways a job can end, a result or an escaped exception, go through Terminar, which
 * lowers the flag so that another login can start.
 */
#include "core/ui/ControladorLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/Sincronizar.h"
#include "core/Trabajos.h"
#include "core/modules/LNConfiguracion.h"
#include "core/store/BaseDatos.h"
#include "core/ui/Activacion.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {
namespace {

// The empty result stands for "stay where you are": with Ninguna, MostrarPantalla finds no page
// and does not navigate.
std::optional<Pagina> PaginaDe(PantallaInicial pantalla) {
  switch (pantalla) {
    case PantallaInicial::Venta:
      return Pagina::Venta;
    case PantallaInicial::Devoluciones:
      return Pagina::Devoluciones;
    case PantallaInicial::Configuracion:
      return Pagina::Configuracion;
    case PantallaInicial::Ninguna:
      break;
  }
  return std::nullopt;
}

}  // namespace

// The references and raw pointers taken here are borrowed, and nothing in this class deletes them,
// so the page, the panels and the window's services have to outlive the controller.
ControladorLogin::ControladorLogin(
    Servicios<SesionTienda, Navegacion, Modales, Ocupacion, Registros, PartesVentana> ventana, QObject* padre,
    PaginaLogin& pagina, PanelDescarga& descarga, AvisoErrorLogin& error,
    sync::PantallaSincronizacion& sincronizacion)
    : QObject(padre),
      tienda_(ventana),
      navegacion_(ventana),
      modales_(ventana),
      ocupacion_(ventana),
      registros_(ventana),
      partes_(ventana),
      pagina_(pagina),
      sincronizacion_(sincronizacion),
      progreso_(&ventana.De<Ocupacion>().Progreso()),
      descarga_(&descarga),
      error_(&error),
      usuariosActivos_(&ventana.De<PartesVentana>().UsuariosActivos()) {
  connect(&pagina, &PaginaLogin::IngresarSolicitado, this, &ControladorLogin::spdbtnIngresarSistemaClick);
  connect(error_, &AvisoErrorLogin::AceptarPulsado, this, &ControladorLogin::spdbtAcptarMensajeLogin2Click);
  connect(usuariosActivos_, &AvisoUsuariosActivos::AceptarPulsado, this,
          &ControladorLogin::spdbtnAceptarUsuariosActivosClick);
}

// User and licence are taken from the login page, not from the store, so the page must already
// hold them when this runs. Without a stored address the session is left as it was, and an
// exception is logged rather than passed on to the caller.
void ControladorLogin::CargarDatosConexionInicio() {
  try {
    // The zarvo:: prefix is needed: unqualified, the name would find this member function, which
    // hides the free one.
    const auto url = zarvo::CargarDatosConexionInicio(tienda_.almacen().DatosLumeqsysVR());
    if (!url) return;
    Sesion& sesion = tienda_.sesion();
    sesion.UsuarioServicioWeb = pagina_.Usuario();
    sesion.CuentaServicioWeb = pagina_.Licencia();
  } catch (const std::exception& e) {
    // A store that did not open has already been reported.
    EscribirLogExcepciones(QStringLiteral("Error al cargar datos de conexión: ") +
                           QString::fromUtf8(e.what()));
  }
}

void ControladorLogin::spdbtnIngresarSistemaClick() {
  // A second press, or Enter, while a login runs starts nothing.
  if (enCurso_) return;
  // A store that did not open at start-up ("intente de nuevo") is tried
  // again; still closed, its notice has been shown and nothing starts.
  if (!tienda_.almacen().Abierta()) {
    if (!partes_.AbrirAlmacenPendiente()) {
      // After its notice the cashier starts over from the user, as at start-up.
      pagina_.EnfocarUsuario();
      ActivarVentana(&pagina_, [this] { pagina_.EnfocarUsuario(); });
      return;
    }
    // This load needs an open store, so it is made up for here, before the session is used to
    // build the login's parameters.
    CargarDatosConexionInicio();
  }
  // Only Terminar lowers this flag again, so a new way of ending the job must also reach Terminar,
  // or the button would stay dead.
  enCurso_ = true;
  MostrarProgreso();

  const PaginaLogin& pagina = pagina_;
  // The fields are read here, before the job starts, because widgets may be used only from the
  // main thread.
  const ValoresLogin valores{pagina.Usuario(), pagina.Clave(), pagina.Licencia()};
  Sesion& sesion = tienda_.sesion();
  const AlmacenLocal& almacen = tienda_.almacen();
  // The worker keeps its own copy of the hooks; the screen is reached only
  // while this object lives.
  auto enganches = std::make_shared<const EnganchesInicioSesion>(enganches_);
  // The pointer turns null when the controller is destroyed. It is tested inside the function
  // given to Sincronizar, not before it, so that test and call happen together on the main thread.
  // That inner function captures by reference and so relies on Sincronizar not returning before it
  // has run.
  QPointer<ControladorLogin> guardia(this);
  auto sincronizar = [guardia](const std::function<void()>& fn) {
    zarvo::Sincronizar([&] {
      if (guardia) fn();
    });
  };
  const ParametrosInicioSesion parametros{
      sesion,           *this,
      sincronizacion_,  *enganches,
      sincronizar,      ServiciosBackoffice{sesion.UrlServiciosWeb, transporte_},
      valores,          sesion.IdDispositivo,
      descargaCompleta_};

  // The job captures enganches next to parametros so that the shared copy of the hooks lives as
  // long as the work does. The store is captured by reference and must outlive the job. Its
  // working connection is opened through the callable, from within the job, not here.
  ocupacion_.trabajos().Iniciar(
      this,
      [parametros, enganches, &almacen] {
        return EjecutarInicioSesion([&almacen] { return almacen.AbrirConexionTrabajo(); }, parametros);
      },
      [this](const ResultadoInicioSesion& resultado) { Terminar(resultado); },
      [this](const std::exception_ptr& error) {
        // The login reports its own failures; this is one that escaped it.
        const QString texto = TextoFallo(error, QStringLiteral(" Error : "));
        EscribirLogExcepciones(texto);
        // The overlay goes before the notice appears, and the button is enabled before Terminar,
        // so whoever hears the closing signal finds the page usable again.
        OcultarProgreso();
        MostrarMensaje(texto);
        HabilitarIngreso(true);
        Terminar({});
      },
      QThread::TimeCriticalPriority);
}

// Flag and result are set before the signal, so a slot that calls EnCurso() or UltimoResultado()
// already sees the finished login. On success the work of registros_ is started before the signal
// too.
void ControladorLogin::Terminar(const ResultadoInicioSesion& resultado) {
  enCurso_ = false;
  resultado_ = resultado;
  if (resultado.Exitoso) registros_.IniciarTrabajo(resultado);
  emit InicioSesionTerminado();
}

void ControladorLogin::spdbtAcptarMensajeLogin2Click() { modales_.OcultarModal(error_); }

void ControladorLogin::spdbtnAceptarUsuariosActivosClick() { modales_.OcultarModal(usuariosActivos_); }

void ControladorLogin::MostrarProgreso() {
  progreso_->ActivarIndicador(true);
  progreso_->MostrarTexto(QStringLiteral("Validando el usuario con el back office…"));
  modales_.MostrarModal(progreso_);
}

void ControladorLogin::MostrarMensaje(const QString& texto) { tienda_.avisos().Mostrar(texto); }

void ControladorLogin::MostrarErrorLogin(const QString& texto) { partes_.MostrarErrorLogin(texto); }

void ControladorLogin::OcultarProgreso() {
  progreso_->ActivarIndicador(false);
  modales_.OcultarModal(progreso_);
}

void ControladorLogin::MostrarEspera(const QString& texto) { progreso_->MostrarTexto(texto); }

void ControladorLogin::HabilitarIngreso(bool habilitado) { pagina_.HabilitarIngreso(habilitado); }

void ControladorLogin::MostrarLicencia(const QString& licencia) { pagina_.MostrarLicencia(licencia); }

bool ControladorLogin::VerificarSeEstaSincronizando() { return tienda_.VerificarSeEstaSincronizando(); }

void ControladorLogin::LeerConfiguracionWSDL() { partes_.LeerConfiguracionWSDL(); }

// The panel is prepared before it is shown, and the busy overlay is taken down first, so the one
// replaces the other instead of covering it.
void ControladorLogin::PrepararPanelDescarga() {
  descarga_->PrepararDescarga();
  OcultarProgreso();
  modales_.MostrarModal(descarga_);
}

// The busy overlay that PrepararPanelDescarga took down is not brought back here.
void ControladorLogin::RestaurarPanelDescarga() {
  descarga_->Restaurar();
  modales_.OcultarModal(descarga_);
}

void ControladorLogin::MostrarBarraHerramientas(bool visible) { partes_.MostrarBarraHerramientas(visible); }

void ControladorLogin::MostrarPantalla(PantallaInicial pantalla) {
  // A screen that is not part of this build is left out.
  if (const auto pagina = PaginaDe(pantalla)) navegacion_.MostrarPagina(*pagina);
}

void ControladorLogin::MostrarElementosBarra(const QString& usuario) {
  partes_.MostrarElementosBarra(usuario);
}

}  // namespace zarvo::ui
