#include "sale/ui/EnvioVentasPantalla.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <optional>

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/ui/CorridaEnvioVentas.h"
#include "core/ui/Ventana.h"
#include "sale/ui/ControladorPago.h"
#include "sale/ui/tbitemMainPos.h"
#include "sync/BloqueoSincronizacion.h"

namespace zarvo::ui {

EnvioVentasPantalla::EnvioVentasPantalla(tbitemMainPos& pagina, Ventana& ventana)
    : QObject(&pagina), pagina_(pagina), ventana_(ventana) {
  corrida_ = new CorridaEnvioVentas(
      ventana_, CorridaEnvioVentas::Pantalla::Venta,
      {[this](bool habilitar) { pagina_.HabilitarBotonesVenta(habilitar); }, {}}, this);
  btnFocusSincronizarVentas = new QPushButton(pagina_.spdbtnSincronizarVentasPantallaVentas->parentWidget());
  btnFocusSincronizarVentas->setObjectName(QStringLiteral("btnFocusSincronizarVentas"));
  btnFocusSincronizarVentas->setFixedSize(0, 0);
  for (QPushButton* boton : {pagina_.spdbtnSincronizarVentasPantallaVentas, btnFocusSincronizarVentas})
    connect(boton, &QPushButton::clicked, this,
            &EnvioVentasPantalla::spdbtnSincronizarVentasPantallaVentasClick);
  ConstruirAviso();
  pagina_.Pago().SubirVentaGenerada = [this](const VentaPorCobrar& venta, int idVenta) {
    SubirVentaGenerada(venta, idVenta);
  };
}

void EnvioVentasPantalla::ConstruirAviso() {
  recVentasPendientes = new QFrame(ventana_.CapaFlotante());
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
  ventana_.RegistrarModalFlotante(recVentasPendientes);
}

void EnvioVentasPantalla::spdbtnSincronizarVentasPantallaVentasClick() { corrida_->Iniciar(); }

void EnvioVentasPantalla::spdbtnAceptarModalVentasPendientesClick() {
  ventana_.OcultarModal(recVentasPendientes);
  // The pages come back before the run, which blocks them again until it ends.
  ventana_.HabilitarPaginas(true);
  corrida_->Iniciar();
  CerrarAviso();
}

void EnvioVentasPantalla::spdbtnCancelarModalVentasPendientesClick() {
  ventana_.OcultarModal(recVentasPendientes);
  ventana_.HabilitarPaginas(true);
  CerrarAviso();
}

void EnvioVentasPantalla::CerrarAviso() {
  tbitemMainPos& p = pagina_;
  if (p.edtClienteSeleccionado->text().isEmpty())
    p.edtClienteSeleccionado->setFocus();
  else if (p.TabControl2->currentWidget() == p.tbitemManual)
    p.edtElementoABuscar->setFocus();
  else
    p.edtCodigoEscaner->setFocus();
}

void EnvioVentasPantalla::SubirVentaGenerada(const VentaPorCobrar& venta, int idVenta) {
  bool pendientes = false;
  try {
    std::optional<sync::BloqueoSincronizacion> bloqueo;
    bloqueo.emplace(ventana_.sesion(), std::try_to_lock);
    if (!bloqueo->Tomado()) {
      EscribirLogOperaciones(QStringLiteral("Hay una sincronización en curso; la venta ") + venta.Folio +
                             QStringLiteral(" se enviará en la siguiente sincronización"));
      return;
    }
    sync::SolicitudEnvio solicitud;
    ventana_.Sincronizar([&] { solicitud = SolicitudEnvioDe(ventana_.sesion()); });
    solicitud.IdEmpresa = venta.Caja.IdEmpresaActual;
    solicitud.IdVentaActual = idVenta;
    solicitud.TipoCambioVenta = venta.TipoCambioVenta;
    solicitud.FolioVenta = venta.Folio;
    bd::Conexion conexion = ventana_.almacen().AbrirConexionTrabajo();
    sync::ContextoEnvio contexto(conexion, solicitud);
    sync::EnviarVentaGenerada(contexto);
    pendientes = sync::VerificarVentasPendientesDeEnviar(conexion, solicitud.IdEmpresa, idVenta);
    // Free before the prompt can start a run.
    bloqueo.reset();
  } catch (const std::exception& e) {
    // The sale is stored; a failed upload leaves it for a later run.
    EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error al enviar la venta : ")));
    return;
  }
  if (pendientes) ventana_.Sincronizar([this] { ventana_.MostrarModal(recVentasPendientes); });
}

}  // namespace zarvo::ui
