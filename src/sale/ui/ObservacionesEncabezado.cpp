/*
 * Runs the remarks window, whose single memo serves both the sale and, through AbrirPrestada, the
 * remarks of another screen. Abrir keeps a copy of the text and the caller's callback, blocks the
 * pages and shows the window. Accepting, cancelling and being hidden from outside all end in
 * Cerrar, which frees the pages and then runs the callback once; a cancel first puts the copied
 * text back. abierta_ tells a hide from outside from the one Cerrar causes itself.
 */
#include "sale/ui/ObservacionesEncabezado.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/formats/Textos.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {

ObservacionesEncabezado::ObservacionesEncabezado(Modales& ventana, Avisos& avisos)
    : QFrame(ventana.CapaFlotante()), modales_(ventana), avisos_(avisos) {
  setObjectName(QStringLiteral("trectFondoObservacionesEncabezado"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("#trectFondoObservacionesEncabezado { background: white; }"));

  Label10 = new QLabel(QStringLiteral("Observaciones"), this);
  Label10->setObjectName(QStringLiteral("Label10"));
  memObservacionesVentaEncabezado = new QPlainTextEdit(this);
  memObservacionesVentaEncabezado->setObjectName(QStringLiteral("memObservacionesVentaEncabezado"));
  // By default the memo would take Tab as a character, and the tab chain set up below could not
  // leave it.
  memObservacionesVentaEncabezado->setTabChangesFocus(true);
  EstiloFondoMemo(memObservacionesVentaEncabezado);
  // Needed only while building, whereas the cancel frame is a member because Abrir and Cerrar show
  // and hide it.
  QFrame* recAceptar = nullptr;
  tspeedbuttonGuardarModificarObservaciones =
      BotonEnRectangulo("recGuardarObservaciones", "tspeedbuttonGuardarModificarObservaciones",
                        QStringLiteral("&Aceptar"), this, &recAceptar);
  EstiloGradienteMoradoRedondeado(recAceptar);
  spdbtnCancelarObservaciones =
      BotonEnRectangulo("recCancelarObservaciones", "spdbtnCancelarObservaciones", QStringLiteral("Cancelar"),
                        this, &recCancelarObservaciones);
  EstiloGradienteRosaRedondeado(recCancelarObservaciones);
  // The last stop of the tab chain sends the focus back to the memo, so
  // that Tab never reaches the blocked page behind; it has no size, since a
  // hidden control takes no focus.
  edtFocusObservacionesEncabezado = new QLineEdit(this);
  edtFocusObservacionesEncabezado->setObjectName(QStringLiteral("edtFocusObservacionesEncabezado"));
  edtFocusObservacionesEncabezado->setFixedSize(0, 0);
  edtFocusObservacionesEncabezado->installEventFilter(this);

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(recAceptar);
  botones->addWidget(recCancelarObservaciones);
  auto* cuerpo = new QVBoxLayout(this);
  cuerpo->addWidget(Label10);
  cuerpo->addWidget(memObservacionesVentaEncabezado);
  cuerpo->addLayout(botones);
  cuerpo->addWidget(edtFocusObservacionesEncabezado);
  setFixedSize(440, 260);
  setTabOrder(memObservacionesVentaEncabezado, tspeedbuttonGuardarModificarObservaciones);
  setTabOrder(tspeedbuttonGuardarModificarObservaciones, spdbtnCancelarObservaciones);
  setTabOrder(spdbtnCancelarObservaciones, edtFocusObservacionesEncabezado);

  // Enter on a button presses it, as in every other panel; in the memo it
  // starts a new line.
  (new CadenaFoco(this))
      ->Control(memObservacionesVentaEncabezado)
      .Boton(tspeedbuttonGuardarModificarObservaciones, recAceptar)
      .Boton(spdbtnCancelarObservaciones, recCancelarObservaciones, CadenaFoco::Color::Rosa);

  connect(tspeedbuttonGuardarModificarObservaciones, &QPushButton::clicked, this,
          &ObservacionesEncabezado::tspeedbuttonGuardarModificarObservacionesClick);
  connect(spdbtnCancelarObservaciones, &QPushButton::clicked, this,
          &ObservacionesEncabezado::spdbtnCancelarObservacionesClick);

  // Hidden while abierta_ is still false, so hideEvent does not take it for a cancel.
  hide();
  ventana.RegistrarModalFlotante(this);
}

// Meant for a closed window: a second call while it is open would replace the waiting callback
// without running it and take the half-written text as the one to go back to. An empty alCerrar is
// accepted.
void ObservacionesEncabezado::Abrir(std::function<void()> alCerrar) {
  alCerrar_ = std::move(alCerrar);
  textoAlAbrir_ = memObservacionesVentaEncabezado->toPlainText();
  recCancelarObservaciones->show();
  modales_.HabilitarPaginas(false);
  modales_.MostrarModal(this);
  // Set only after the window is shown; from here on, a hide from outside counts as a cancel.
  abierta_ = true;
  memObservacionesVentaEncabezado->setFocus();
  memObservacionesVentaEncabezado->moveCursor(QTextCursor::End);
}

QString ObservacionesEncabezado::Texto() const { return memObservacionesVentaEncabezado->toPlainText(); }

// Leaves textoAlAbrir_ alone, so a cancel on an open window still goes back to the text it opened
// with.
void ObservacionesEncabezado::EstablecerTexto(const QString& texto) {
  memObservacionesVentaEncabezado->setPlainText(texto);
}

void ObservacionesEncabezado::Limpiar() { memObservacionesVentaEncabezado->clear(); }

void ObservacionesEncabezado::AbrirPrestada(const QString& titulo, const QString& texto,
                                            std::function<void(const QString&)> alCerrar) {
  // The sale's title and text are kept inside the callback, so they come back however the window
  // closes.
  const QString tituloVenta = Label10->text();
  const QString textoVenta = Texto();
  Label10->setText(titulo);
  memObservacionesVentaEncabezado->setPlainText(texto);
  // The lent text is already in the memo, so Abrir copies that one for a cancel. With "A" as the
  // sale's remarks, "B" lent and "BC" typed, accepting hands over "BC" and cancelling "B"; the
  // memo returns to "A" both times.
  Abrir([this, tituloVenta, textoVenta, alCerrar = std::move(alCerrar)] {
    // Read before the sale's text overwrites the memo. alCerrar comes last, when the window is the
    // sale's again and may be reopened; it is called without a check, so it must not be empty.
    const QString escrito = Texto();
    Label10->setText(tituloVenta);
    memObservacionesVentaEncabezado->setPlainText(textoVenta);
    alCerrar(escrito);
  });
}

void ObservacionesEncabezado::tspeedbuttonGuardarModificarObservacionesClick() {
  // A click that arrives once the window is closed must not close it again, which would free pages
  // that something else may have blocked.
  if (isHidden()) return;
  // The remarks go up to the back office, whose request would drop such a
  // character without a word: the window stays open to mend the text.
  if (TieneCaracterNoTransmisible(Texto())) {
    // The title is read from the label, so for lent remarks the message carries the other screen's
    // title.
    avisos_.Mostrar(MensajeCaracterNoTransmisible(Label10->text()));
    memObservacionesVentaEncabezado->setFocus();
    return;
  }
  Cerrar();
}

void ObservacionesEncabezado::spdbtnCancelarObservacionesClick() {
  if (isHidden()) return;
  Cancelar();
}

void ObservacionesEncabezado::Cancelar() {
  // What was typed since the window opened goes.
  memObservacionesVentaEncabezado->setPlainText(textoAlAbrir_);
  Cerrar();
}

void ObservacionesEncabezado::Cerrar() {
  // Cleared before the window is hidden: otherwise hideEvent would see it open and cancel, putting
  // the old text over the one just accepted.
  abierta_ = false;
  recCancelarObservaciones->hide();
  modales_.OcultarModal(this);
  modales_.HabilitarPaginas(true);
  // The callback is taken out of the member before it runs, so it runs only once and may call
  // Abrir again, whose new callback is then not lost. The pages are already free by this point.
  if (auto reaccion = std::exchange(alCerrar_, {})) reaccion();
}

// When a button closes the window, abierta_ is already false here and nothing more happens; on a
// hide from outside, Cancelar restores the text and the callback still runs.
void ObservacionesEncabezado::hideEvent(QHideEvent* evento) {
  QFrame::hideEvent(evento);
  // Only a hide of the window itself: a minimised main window leaves it open.
  if (abierta_ && isHidden()) Cancelar();
}

// Both focus arriving at the sizeless field and a key released in it send the focus to the memo.
// Returning true keeps the event from the field itself.
bool ObservacionesEncabezado::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == edtFocusObservacionesEncabezado &&
      (evento->type() == QEvent::FocusIn || evento->type() == QEvent::KeyRelease)) {
    memObservacionesVentaEncabezado->setFocus();
    return true;
  }
  return QFrame::eventFilter(objeto, evento);
}

}  // namespace zarvo::ui
