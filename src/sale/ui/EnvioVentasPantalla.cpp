#include "sale/ui/EnvioVentasPantalla.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/ui/PanelEnvioVentas.h"
#include "core/ui/Ventana.h"
#include "sale/ui/ControladorPago.h"
#include "sale/ui/tbitemMainPos.h"
#include "sync/EnvioInmediato.h"

namespace zarvo::ui {

EnvioVentasPantalla::EnvioVentasPantalla(tbitemMainPos& pagina,
                                         Servicios<SesionTienda, Modales, Ocupacion, PartesVentana> ventana)
    : QObject(&pagina), pagina_(pagina), tienda_(ventana), modales_(ventana), ocupacion_(ventana) {
  corrida_ =
      new PanelEnvioVentas(ventana, PanelEnvioVentas::Pantalla::Venta,
                           {[this](bool habilitar) { pagina_.HabilitarBotonesVenta(habilitar); }, {}}, this);
  btnFocusSincronizarVentas = pagina_.NuevaGemela(tbitemMainPos::Herramienta::SincronizarVentas,
                                                  QStringLiteral("btnFocusSincronizarVentas"));
  connect(&pagina_, &tbitemMainPos::EnvioVentasPedido, this,
          &EnvioVentasPantalla::spdbtnSincronizarVentasPantallaVentasClick);
  connect(btnFocusSincronizarVentas, &QPushButton::clicked, this,
          &EnvioVentasPantalla::spdbtnSincronizarVentasPantallaVentasClick);
  ConstruirAviso();
  inmediato_ = new sync::EnvioInmediato(ocupacion_.trabajos(), tienda_.sesion(), tienda_.almacen(), this);
  pagina_.Pago().Subida = inmediato_;
  pagina_.Pago().AvisoPendientesAbierto = [this] { return recVentasPendientes->isVisible(); };
  connect(&pagina_.Pago(), &ControladorPago::CobroTerminado, inmediato_, &sync::EnvioInmediato::Iniciar);
  connect(inmediato_, &sync::EnvioInmediato::Terminado, this, [this](bool pendientes) {
    if (pendientes) modales_.MostrarModal(recVentasPendientes);
  });
}

void EnvioVentasPantalla::ConstruirAviso() {
  recVentasPendientes = new QFrame(modales_.CapaFlotante());
  recVentasPendientes->setObjectName(QStringLiteral("recVentasPendientes"));
  recVentasPendientes->setStyleSheet(QStringLiteral("#recVentasPendientes { background: white; }"));
  auto* columna = new QVBoxLayout(recVentasPendientes);
  auto* titulo = new QLabel(QStringLiteral("Mensaje"), recVentasPendientes);
  titulo->setObjectName(QStringLiteral("lblTituloVentasPendientes"));
  columna->addWidget(titulo);
  auto* texto = new QLabel(
      QStringLiteral("Existen ventas pendientes por sincronizar ¿Desea sincronizar en este momento? "),
      recVentasPendientes);
  texto->setObjectName(QStringLiteral("lblMensajeVentasPendientes"));
  texto->setWordWrap(true);
  columna->addWidget(texto);
  auto* botones = new QHBoxLayout;
  spdbtnAceptarModalVentasPendientes = new QPushButton(QStringLiteral("&Aceptar"), recVentasPendientes);
  spdbtnAceptarModalVentasPendientes->setObjectName(QStringLiteral("spdbtnAceptarModalVentasPendientes"));
  spdbtnCancelarModalVentasPendientes = new QPushButton(QStringLiteral("&Cancelar"), recVentasPendientes);
  spdbtnCancelarModalVentasPendientes->setObjectName(QStringLiteral("spdbtnCancelarModalVentasPendientes"));
  botones->addWidget(spdbtnAceptarModalVentasPendientes);
  botones->addWidget(spdbtnCancelarModalVentasPendientes);
  columna->addLayout(botones);
  connect(spdbtnAceptarModalVentasPendientes, &QPushButton::clicked, this,
          &EnvioVentasPantalla::spdbtnAceptarModalVentasPendientesClick);
  connect(spdbtnCancelarModalVentasPendientes, &QPushButton::clicked, this,
          &EnvioVentasPantalla::spdbtnCancelarModalVentasPendientesClick);
  recVentasPendientes->hide();
  modales_.RegistrarModalFlotante(recVentasPendientes);
}

void EnvioVentasPantalla::spdbtnSincronizarVentasPantallaVentasClick() { corrida_->Iniciar(); }

void EnvioVentasPantalla::spdbtnAceptarModalVentasPendientesClick() {
  modales_.OcultarModal(recVentasPendientes);
  // The pages come back before the run, which blocks them again until it ends.
  modales_.HabilitarPaginas(true);
  corrida_->Iniciar();
  CerrarAviso();
}

void EnvioVentasPantalla::spdbtnCancelarModalVentasPendientesClick() {
  modales_.OcultarModal(recVentasPendientes);
  modales_.HabilitarPaginas(true);
  CerrarAviso();
}

void EnvioVentasPantalla::CerrarAviso() { pagina_.EnfocarEntrada(); }

}  // namespace zarvo::ui
