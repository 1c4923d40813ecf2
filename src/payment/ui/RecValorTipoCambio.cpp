#include "payment/ui/RecValorTipoCambio.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/CadenaFoco.h"
#include "core/ui/Ventana.h"
#include "payment/LNTiposCambio.h"
#include "payment/ui/NumeroTecleado.h"

namespace zarvo::ui {

RecValorTipoCambio::RecValorTipoCambio(Servicios<SesionTienda, Modales> ventana, LNTiposCambio& tiposCambio)
    : QFrame(ventana.De<Modales>().CapaFlotante()),
      tienda_(ventana),
      modales_(ventana),
      tiposCambio_(tiposCambio) {
  setObjectName(QStringLiteral("RecValorTipoCambio"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("#RecValorTipoCambio { background: white; }"));

  lblTituloTipoCambio = new QLabel(this);
  lblTituloTipoCambio->setObjectName(QStringLiteral("lblTituloTipoCambio"));
  lblClaveMonedaTipoCambio = new QLabel(this);
  lblClaveMonedaTipoCambio->setObjectName(QStringLiteral("lblClaveMonedaTipoCambio"));
  lblMensajeTipoCambio =
      new QLabel(QStringLiteral("No se encontró un tipo cambio para la moneda seleccionada."), this);
  lblMensajeTipoCambio->setObjectName(QStringLiteral("lblMensajeTipoCambio"));
  lblMensajeTipoCambio->setWordWrap(true);
  edtTipoCambio = new QLineEdit(this);
  edtTipoCambio->setObjectName(QStringLiteral("edtTipoCambio"));
  spdbtnAceptarTipoCambio = new QPushButton(QStringLiteral("&Aceptar"), this);
  spdbtnAceptarTipoCambio->setObjectName(QStringLiteral("spdbtnAceptarTipoCambio"));
  spdbtnCancelarTipoCambio = new QPushButton(QStringLiteral("&Cancelar"), this);
  spdbtnCancelarTipoCambio->setObjectName(QStringLiteral("spdbtnCancelarTipoCambio"));
  // The last stop of the tab chain: it sends the focus back to the rate, so
  // that Tab never leaves the window for the blocked page behind it. It
  // cannot be hidden (a hidden control takes no focus), so it has no size.
  edtFocusModalTipoCambio = new QLineEdit(this);
  edtFocusModalTipoCambio->setObjectName(QStringLiteral("edtFocusModalTipoCambio"));
  edtFocusModalTipoCambio->setFixedSize(0, 0);
  edtFocusModalTipoCambio->installEventFilter(this);

  auto* titulo = new QHBoxLayout;
  titulo->addWidget(lblTituloTipoCambio);
  titulo->addStretch();
  titulo->addWidget(lblClaveMonedaTipoCambio);
  auto* botones = new QHBoxLayout;
  botones->addWidget(spdbtnAceptarTipoCambio);
  botones->addWidget(spdbtnCancelarTipoCambio);
  auto* cuerpo = new QVBoxLayout(this);
  cuerpo->addLayout(titulo);
  cuerpo->addWidget(lblMensajeTipoCambio);
  cuerpo->addWidget(edtTipoCambio);
  cuerpo->addLayout(botones);
  cuerpo->addWidget(edtFocusModalTipoCambio);
  setFixedWidth(360);
  setTabOrder(edtTipoCambio, spdbtnAceptarTipoCambio);
  setTabOrder(spdbtnAceptarTipoCambio, spdbtnCancelarTipoCambio);
  setTabOrder(spdbtnCancelarTipoCambio, edtFocusModalTipoCambio);

  connect(spdbtnAceptarTipoCambio, &QPushButton::clicked, this,
          &RecValorTipoCambio::spdbtnAceptarTipoCambioClick);
  connect(spdbtnCancelarTipoCambio, &QPushButton::clicked, this,
          &RecValorTipoCambio::spdbtnCancelarTipoCambioClick);
  // Enter in the rate accepts it, Escape cancels; the window holds the
  // keys while it asks, whatever modal it stands over.
  (new CadenaFoco(this))
      ->Control(edtTipoCambio, [this] { spdbtnAceptarTipoCambioClick(); })
      .Boton(spdbtnAceptarTipoCambio)
      .Boton(spdbtnCancelarTipoCambio, nullptr, CadenaFoco::Color::Rosa)
      .Inicio(edtTipoCambio);
  EscapeCancela(this, spdbtnCancelarTipoCambio);

  hide();
  ventana.De<Modales>().RegistrarModalFlotante(this);
}

void RecValorTipoCambio::Pedir(const QString& contexto, const QString& claveMoneda, AlAceptar alAceptar,
                               AlCancelar alCancelar) {
  alAceptar_ = std::move(alAceptar);
  alCancelar_ = std::move(alCancelar);
  lblTituloTipoCambio->setText(contexto);
  lblClaveMonedaTipoCambio->setText(claveMoneda);
  edtTipoCambio->clear();
  modales_.HabilitarPaginas(false);
  modales_.MostrarModal(this);
  pidiendo_ = true;
  edtTipoCambio->setFocus();
}

void RecValorTipoCambio::Pedir(const QString& contexto, const TMoneda& moneda, AlAceptar alAceptar,
                               AlCancelar alCancelar) {
  Pedir(contexto, moneda.Clave, std::move(alAceptar), std::move(alCancelar));
}

QString RecValorTipoCambio::Contexto() const { return lblTituloTipoCambio->text(); }
QString RecValorTipoCambio::ClaveMoneda() const { return lblClaveMonedaTipoCambio->text(); }

void RecValorTipoCambio::spdbtnAceptarTipoCambioClick() {
  if (isHidden()) return;
  const QString texto = edtTipoCambio->text();
  if (texto.trimmed().isEmpty()) return;
  const std::optional<double> valor = NumeroTecleado(texto);
  if (!valor) {
    tienda_.avisos().Mostrar(QStringLiteral("Favor de ingresar cantidades válidas"));
    edtTipoCambio->setFocus();
    return;
  }
  if (*valor <= 0) {
    tienda_.avisos().Mostrar(QStringLiteral("Favor de ingresar una cantidad mayor a 0"));
    edtTipoCambio->setFocus();
    return;
  }
  // Kept to six decimals: what would round to nothing, or is beyond any
  // currency, never reaches a sale.
  if (!TipoCambioAdmitido(*valor)) {
    tienda_.avisos().Mostrar(kTipoCambioNoAdmitido);
    edtTipoCambio->setFocus();
    return;
  }
  TMoneda moneda;
  moneda.IdEmpresa = tiposCambio_.Contexto().IdEmpresaActual;
  moneda.Clave = ClaveMoneda();
  const TResultadoTipoCambio resultado = tiposCambio_.AgregarTipoCambio(moneda, *valor);
  if (!resultado.Vigente) {
    // Nothing was stored: the window stays with the rate typed.
    tienda_.avisos().Mostrar(QStringLiteral("Error al agregar el tipo cambio"));
    edtTipoCambio->setFocus();
    return;
  }
  // Taken before the window closes, so that a new request made by the
  // reaction is not cleared here.
  AlAceptar reaccion = std::exchange(alAceptar_, {});
  alCancelar_ = {};
  Cerrar();
  if (reaccion) reaccion(resultado);
}

void RecValorTipoCambio::spdbtnCancelarTipoCambioClick() {
  AlCancelar reaccion = std::exchange(alCancelar_, {});
  alAceptar_ = {};
  Cerrar();
  if (reaccion) reaccion();
}

void RecValorTipoCambio::Cerrar() {
  pidiendo_ = false;
  edtTipoCambio->clear();
  modales_.OcultarModal(this);
  modales_.HabilitarPaginas(true);
}

void RecValorTipoCambio::hideEvent(QHideEvent* evento) {
  QFrame::hideEvent(evento);
  // Only a hide of the window itself: a minimised or hidden main window
  // leaves the question open.
  if (pidiendo_ && isHidden()) spdbtnCancelarTipoCambioClick();
}

bool RecValorTipoCambio::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == edtFocusModalTipoCambio && evento->type() == QEvent::FocusIn) {
    edtTipoCambio->setFocus();
    return true;
  }
  return QFrame::eventFilter(objeto, evento);
}

}  // namespace zarvo::ui
