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
#include "core/ui/PaginaLogin.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {
namespace {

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

ControladorLogin::ControladorLogin(Ventana& ventana, QObject* padre, PaginaLogin& pagina,
                                   PanelDescarga& descarga, AvisoErrorLogin& error,
                                   sync::PantallaSincronizacion& sincronizacion)
    : QObject(padre),
      ventana_(ventana),
      pagina_(pagina),
      sincronizacion_(sincronizacion),
      progreso_(&ventana.Progreso()),
      descarga_(&descarga),
      error_(&error),
      usuariosActivos_(&ventana.UsuariosActivos()) {
  connect(&pagina, &PaginaLogin::IngresarSolicitado, this, &ControladorLogin::spdbtnIngresarSistemaClick);
  connect(error_->spdbtAcptarMensajeLogin2, &QPushButton::clicked, this,
          &ControladorLogin::spdbtAcptarMensajeLogin2Click);
  connect(usuariosActivos_->spdbtnAceptarUsuariosActivos, &QPushButton::clicked, this,
          &ControladorLogin::spdbtnAceptarUsuariosActivosClick);
}

void ControladorLogin::CargarDatosConexionInicio() {
  try {
    const auto url = zarvo::CargarDatosConexionInicio(ventana_.almacen().DatosLumeqsysVR());
    if (!url) return;
    Sesion& sesion = ventana_.sesion();
    sesion.UsuarioServicioWeb = pagina_.EditUsuario->text();
    sesion.CuentaServicioWeb = pagina_.EditLicencia->text();
  } catch (const std::exception& e) {
    // A store that did not open has already been reported.
    EscribirLogExcepciones(QStringLiteral("Error al cargar datos de conexión: ") +
                           QString::fromUtf8(e.what()));
  }
}

void ControladorLogin::spdbtnIngresarSistemaClick() {
  // A second press, or Enter, while a login runs starts nothing.
  if (enCurso_) return;
  enCurso_ = true;
  MostrarProgreso();

  const PaginaLogin& pagina = pagina_;
  const ValoresLogin valores{pagina.EditUsuario->text(), pagina.EditPass->text(),
                             pagina.EditLicencia->text()};
  Sesion& sesion = ventana_.sesion();
  const AlmacenLocal& almacen = ventana_.almacen();
  // The worker keeps its own copy of the hooks; the screen is reached only
  // while this object lives.
  auto enganches = std::make_shared<const EnganchesInicioSesion>(enganches_);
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

  ventana_.trabajos().Iniciar(
      this,
      [parametros, enganches, &almacen] {
        return EjecutarInicioSesion([&almacen] { return almacen.AbrirConexionTrabajo(); }, parametros);
      },
      [this](const ResultadoInicioSesion& resultado) { Terminar(resultado); },
      [this](const std::exception_ptr& error) {
        // The login reports its own failures; this is one that escaped it.
        const QString texto = TextoFallo(error, QStringLiteral(" Error : "));
        EscribirLogExcepciones(texto);
        OcultarProgreso();
        MostrarMensaje(texto);
        HabilitarIngreso(true);
        Terminar({});
      },
      QThread::TimeCriticalPriority);
}

void ControladorLogin::Terminar(const ResultadoInicioSesion& resultado) {
  enCurso_ = false;
  resultado_ = resultado;
  if (resultado.Exitoso) ventana_.IniciarTrabajo(resultado);
  emit InicioSesionTerminado();
}

void ControladorLogin::spdbtAcptarMensajeLogin2Click() { ventana_.OcultarModal(error_); }

void ControladorLogin::spdbtnAceptarUsuariosActivosClick() { ventana_.OcultarModal(usuariosActivos_); }

void ControladorLogin::MostrarProgreso() {
  progreso_->ActivarIndicador(true);
  ventana_.MostrarModal(progreso_);
}

void ControladorLogin::MostrarMensaje(const QString& texto) { ventana_.avisos().Mostrar(texto); }

void ControladorLogin::MostrarErrorLogin(const QString& texto) { ventana_.MostrarErrorLogin(texto); }

void ControladorLogin::OcultarProgreso() {
  progreso_->ActivarIndicador(false);
  ventana_.OcultarModal(progreso_);
}

void ControladorLogin::HabilitarIngreso(bool habilitado) {
  PaginaLogin& pagina = pagina_;
  for (QWidget* control :
       {static_cast<QWidget*>(pagina.EditUsuario), static_cast<QWidget*>(pagina.EditPass),
        static_cast<QWidget*>(pagina.EditLicencia), static_cast<QWidget*>(pagina.spdbtnIngresarSistema)})
    control->setEnabled(habilitado);
}

void ControladorLogin::MostrarLicencia(const QString& licencia) { pagina_.EditLicencia->setText(licencia); }

bool ControladorLogin::VerificarSeEstaSincronizando() { return ventana_.VerificarSeEstaSincronizando(); }

void ControladorLogin::LeerConfiguracionWSDL() { ventana_.LeerConfiguracionWSDL(); }

void ControladorLogin::PrepararPanelDescarga() {
  descarga_->PrepararDescarga();
  OcultarProgreso();
  ventana_.MostrarModal(descarga_);
}

void ControladorLogin::RestaurarPanelDescarga() {
  descarga_->Restaurar();
  ventana_.OcultarModal(descarga_);
}

void ControladorLogin::MostrarBarraHerramientas(bool visible) { ventana_.MostrarBarraHerramientas(visible); }

void ControladorLogin::MostrarPantalla(PantallaInicial pantalla) {
  // A screen that is not part of this build is left out.
  if (const auto pagina = PaginaDe(pantalla)) ventana_.MostrarPagina(*pagina);
}

void ControladorLogin::MostrarElementosBarra(const QString& usuario) {
  ventana_.MostrarElementosBarra(usuario);
}

}  // namespace zarvo::ui
