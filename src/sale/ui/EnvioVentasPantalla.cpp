#include "sale/ui/EnvioVentasPantalla.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <utility>

#include "core/ui/PanelEnvioVentas.h"
#include "core/ui/Ventana.h"
#include "sale/FlujoVenta.h"
#include "sync/EnvioInmediato.h"

namespace zarvo::ui {

EnvioVentasPantalla::EnvioVentasPantalla(PuertosPaginaVenta puertos, QObject* padre,
                                         Servicios<SesionTienda, Modales, Ocupacion, PartesVentana> ventana)
    : QObject(padre),
      puertos_(puertos),
      flujo_(puertos.flujo),
      tienda_(ventana),
      modales_(ventana),
      ocupacion_(ventana) {
  corrida_ = new PanelEnvioVentas(ventana, PanelEnvioVentas::Pantalla::Venta,
                                  {[this](bool habilitar) {
                                     // The run covers the page while it lasts; only what it opened is closed.
                                     if (!habilitar)
                                       corridaCubre_ = flujo_.Ocurre(FlujoVenta::Evento::AbrirModal);
                                     else if (std::exchange(corridaCubre_, false))
                                       flujo_.CerrarModal();
                                   },
                                   {}},
                                  this);
  btnFocusSincronizarVentas =
      puertos_.nuevaGemela(HerramientaVenta::SincronizarVentas, QStringLiteral("btnFocusSincronizarVentas"));
  connect(btnFocusSincronizarVentas, &QPushButton::clicked, this,
          &EnvioVentasPantalla::spdbtnSincronizarVentasPantallaVentasClick);
  // The run took the focus with the pages: the next scan goes to the entry.
  connect(corrida_, &PanelEnvioVentas::Terminada, this, [this] {
    if (flujo_.EnReposo()) puertos_.entrada.EnfocarEntrada();
  });
  ConstruirAviso();
  inmediato_ = new sync::EnvioInmediato(ocupacion_.trabajos(), tienda_.sesion(), tienda_.almacen(), this);
  connect(inmediato_, &sync::EnvioInmediato::Terminado, this, [this](bool pendientes) {
    if (!pendientes) return;
    flujo_.PedirAviso();
    // At rest it shows now; otherwise its turn comes later.
    MostrarAviso();
  });
  // Queued: the screen comes to rest in the middle of a handler that still
  // moves the focus or opens the next thing.
  connect(&flujo_, &FlujoVenta::AvisoEnTurno, this, &EnvioVentasPantalla::MostrarAviso, Qt::QueuedConnection);
}

void EnvioVentasPantalla::MostrarAviso() {
  if (!flujo_.Ocurre(FlujoVenta::Evento::MostrarAviso)) return;
  // The flow blocks the pages: nothing behind it takes a scan or a key while it asks.
  modales_.MostrarModal(recVentasPendientes);
  spdbtnAceptarModalVentasPendientes->setFocus();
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
  // Enter answers the button that has the focus, as in a dialog.
  spdbtnAceptarModalVentasPendientes->setAutoDefault(true);
  spdbtnCancelarModalVentasPendientes = new QPushButton(QStringLiteral("&Cancelar"), recVentasPendientes);
  spdbtnCancelarModalVentasPendientes->setObjectName(QStringLiteral("spdbtnCancelarModalVentasPendientes"));
  spdbtnCancelarModalVentasPendientes->setAutoDefault(true);
  botones->addWidget(spdbtnAceptarModalVentasPendientes);
  botones->addWidget(spdbtnCancelarModalVentasPendientes);
  columna->addLayout(botones);
  connect(spdbtnAceptarModalVentasPendientes, &QPushButton::clicked, this,
          &EnvioVentasPantalla::spdbtnAceptarModalVentasPendientesClick);
  connect(spdbtnCancelarModalVentasPendientes, &QPushButton::clicked, this,
          &EnvioVentasPantalla::spdbtnCancelarModalVentasPendientesClick);
  recVentasPendientes->hide();
  modales_.RegistrarModalFlotante(recVentasPendientes);
  recVentasPendientes->installEventFilter(this);
}

bool EnvioVentasPantalla::eventFilter(QObject* objeto, QEvent* evento) {
  // Hidden unanswered (navigation, log-out): a cancel, and the flow gives
  // the pages back.
  if (objeto == recVentasPendientes && evento->type() == QEvent::Hide && flujo_.AvisoAbierto())
    spdbtnCancelarModalVentasPendientesClick();
  return QObject::eventFilter(objeto, evento);
}

void EnvioVentasPantalla::spdbtnSincronizarVentasPantallaVentasClick() {
  if (flujo_.Permite(FlujoVenta::Accion::AbrirModal)) corrida_->Iniciar();
}

void EnvioVentasPantalla::spdbtnAceptarModalVentasPendientesClick() {
  // The pages come back with the answer, before the run covers them again.
  if (!flujo_.Ocurre(FlujoVenta::Evento::ResponderAviso)) return;
  modales_.OcultarModal(recVentasPendientes);
  corrida_->Iniciar();
  CerrarAviso();
}

void EnvioVentasPantalla::spdbtnCancelarModalVentasPendientesClick() {
  if (!flujo_.Ocurre(FlujoVenta::Evento::ResponderAviso)) return;
  modales_.OcultarModal(recVentasPendientes);
  CerrarAviso();
}

void EnvioVentasPantalla::CerrarAviso() { puertos_.entrada.EnfocarEntrada(); }

}  // namespace zarvo::ui
