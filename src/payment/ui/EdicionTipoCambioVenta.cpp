/*
 * Turns a locked rate field into an editable one and back with a single button, storing the typed
 * rate before showing it as the sale's. The press that finds the field locked opens it; the next
 * press, or Enter, parses the text, checks it and stores it through LNTiposCambio. tipoCambio_
 * changes there only after the store answers 0, and AlCambiarTipoCambio runs after that.
 * SalirEdicion locks the field again and tells the page through AlTerminarEdicion, while
 * enEdicion_ decides which half of the click runs.
 */
#include "payment/ui/EdicionTipoCambioVenta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include "core/Avisos.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/Mascaras.h"
#include "payment/LNTiposCambio.h"
#include "payment/ui/NumeroTecleado.h"

namespace zarvo::ui {

namespace {

// The field holds text to be edited, so it is shown without thousands separators: the mask
// "#,##0.00" becomes "###0.00". The mask comes by value, which leaves the caller's own unchanged.
QString SinMiles(QString mascara) { return mascara.remove(QLatin1Char(',')); }

}  // namespace

EdicionTipoCambioVenta::EdicionTipoCambioVenta(Avisos& avisos, LNTiposCambio& tiposCambio, QWidget* padre)
    : QWidget(padre), avisos_(avisos), tiposCambio_(tiposCambio) {
  setObjectName(QStringLiteral("layTipoCambioVenta"));
  lblClaveTipoCambioVenta = new QLabel(this);
  lblClaveTipoCambioVenta->setObjectName(QStringLiteral("lblClaveTipoCambioVenta"));
  edtTipoCambioVenta = new QLineEdit(this);
  edtTipoCambioVenta->setObjectName(QStringLiteral("edtTipoCambioVenta"));
  edtTipoCambioVenta->setEnabled(false);
  spdbtnEditarTipoCambioVenta = new QToolButton(this);
  spdbtnEditarTipoCambioVenta->setObjectName(QStringLiteral("spdbtnEditarTipoCambioVenta"));

  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->addWidget(lblClaveTipoCambioVenta);
  fila->addWidget(edtTipoCambioVenta);
  fila->addWidget(spdbtnEditarTipoCambioVenta);

  connect(spdbtnEditarTipoCambioVenta, &QToolButton::clicked, this,
          &EdicionTipoCambioVenta::spdbtnEditarTipoCambioVentaClick);
  connect(edtTipoCambioVenta, &QLineEdit::returnPressed, this,
          &EdicionTipoCambioVenta::spdbtnEditarTipoCambioVentaClick);
  // Gives the field its locked look and icon. enEdicion_ is still false, so no end of edit is
  // reported.
  SalirEdicion();
}

void EdicionTipoCambioVenta::MostrarTipoCambio(const QString& claveMoneda, int idTipoCambio, double valor) {
  idTipoCambio_ = idTipoCambio;
  tipoCambio_ = valor;
  lblClaveTipoCambioVenta->setText(claveMoneda);
  MostrarValor();
  // Closes edit mode without SalirEdicion, so AlTerminarEdicion does not run when the page itself
  // changes the rate shown. Text being typed is lost, as MostrarValor has just replaced it.
  if (enEdicion_) {
    enEdicion_ = false;
    edtTipoCambioVenta->setEnabled(false);
    spdbtnEditarTipoCambioVenta->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  }
}

void EdicionTipoCambioVenta::OcultarEdicion(bool ocultar) {
  if (ocultar && enEdicion_) SalirEdicion();
  spdbtnEditarTipoCambioVenta->setVisible(!ocultar);
}

void EdicionTipoCambioVenta::MostrarValor() {
  edtTipoCambioVenta->setText(
      FormatearTipoCambio(tipoCambio_, SinMiles(tiposCambio_.Contexto().FormatoNumero)));
}

void EdicionTipoCambioVenta::EntrarEdicion() {
  enEdicion_ = true;
  edtTipoCambioVenta->setEnabled(true);
  edtTipoCambioVenta->setFocus();
  spdbtnEditarTipoCambioVenta->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
}

void EdicionTipoCambioVenta::SalirEdicion() {
  // The callback runs only if an edit was really open, and after the state is cleared, so code it
  // calls already finds EnEdicion() false.
  const bool estaba = enEdicion_;
  enEdicion_ = false;
  edtTipoCambioVenta->setEnabled(false);
  spdbtnEditarTipoCambioVenta->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  if (estaba && AlTerminarEdicion) AlTerminarEdicion();
}

void EdicionTipoCambioVenta::spdbtnEditarTipoCambioVentaClick() {
  if (!enEdicion_) {
    EntrarEdicion();
    return;
  }
  const QString texto = edtTipoCambioVenta->text();
  // Blank text is no refusal: the field stays open and empty, with no notice.
  if (texto.trimmed().isEmpty()) return;
  const std::optional<double> tecleado = NumeroTecleado(texto);
  if (!tecleado) {
    avisos_.Mostrar(QStringLiteral("Favor de ingresar un valor válido!"));
    // Each refusal of the typed text puts the current rate back and keeps edit mode open for
    // another try.
    MostrarValor();
    edtTipoCambioVenta->setFocus();
    return;
  }
  // A rate of 0 or less would zero or flip every converted amount.
  if (*tecleado <= 0) {
    avisos_.Mostrar(QStringLiteral("Favor de ingresar una cantidad mayor a 0"));
    MostrarValor();
    edtTipoCambioVenta->setFocus();
    return;
  }
  // Kept as typed to six decimals (a rate of four is not the shop's two);
  // one that rounds to nothing or is beyond any currency is refused.
  const std::optional<double> admitido = TipoCambioAdmitido(*tecleado);
  if (!admitido) {
    avisos_.Mostrar(kTipoCambioNoAdmitido);
    MostrarValor();
    edtTipoCambioVenta->setFocus();
    return;
  }
  const QString mascara = tiposCambio_.Contexto().FormatoNumero;
  const double valor = *admitido;
  // Typing 17.250 over a rate of 17.25 gives the same number, so nothing is stored, logged or
  // reported.
  if (valor == tipoCambio_) {
    SalirEdicion();
    return;
  }
  const TRespuesta respuesta = tiposCambio_.ModificarValorTipoCambio(idTipoCambio_, valor);
  if (respuesta.IdRespuesta == 0) {
    // Written before tipoCambio_ is replaced, because the entry needs both the old rate and the
    // new one.
    EscribirLogOperaciones(QStringLiteral("Se modificó el tipo cambio de la venta ") +
                           lblClaveTipoCambioVenta->text() + QStringLiteral(" de ") +
                           FormatearTipoCambio(tipoCambio_, SinMiles(mascara)) + QStringLiteral(" a ") +
                           FormatearTipoCambio(valor, SinMiles(mascara)));
    tipoCambio_ = valor;
    MostrarValor();
    // Edit mode is still open here. If the callback calls MostrarTipoCambio, that closes it
    // silently and the SalirEdicion below no longer fires AlTerminarEdicion.
    if (AlCambiarTipoCambio) AlCambiarTipoCambio(idTipoCambio_, valor);
  } else {
    // A refused store shows the earlier rate again and, unlike refused text, also ends the edit.
    avisos_.Mostrar(respuesta.MensajeRespuesta);
    MostrarValor();
  }
  SalirEdicion();
}

}  // namespace zarvo::ui
