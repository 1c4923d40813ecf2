/*
 * Takes the payment of a sale: sale type, whether it is paid now, an amount row for each payment
 * form, and the buttons that accept, leave, pay automatically or print. GenerarComponentes stores
 * the catalogue and builds its rows; Capturado lays the typed texts over a copy of it, so
 * catalogo_, importes_ and referencias_ must change together. Amounts come and go as text, and
 * nothing here parses or adds them. Clicks and changes are passed on to whoever drives the sale,
 * which answers through the small setters. Build the rows before BotonesDisponibles, which reads
 * the default form from the stored catalogue.
 */
#include "payment/ui/trectCatalogoDinamico.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/AvisosCajero.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/TeclaSostenida.h"
#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {

namespace {

// A null name is for captions that nobody looks up later, such as "Tipo Pago"; their object name
// stays empty.
QLabel* Etiqueta(const char* nombre, const QString& texto, QWidget* padre) {
  auto* etiqueta = new QLabel(texto, padre);
  if (nombre) etiqueta->setObjectName(QLatin1String(nombre));
  return etiqueta;
}

// Makes a button without size that the constructor connects to the click of a real one.
// QPushButton::click does nothing on a disabled button, so the relay cannot accept a sale while
// the accept button is disabled.
QPushButton* Trampa(const char* nombre, QWidget* padre) {
  auto* boton = new QPushButton(padre);
  boton->setObjectName(QLatin1String(nombre));
  boton->setFixedSize(0, 0);
  // Clicked for the keyboard, never tabbed into.
  boton->setFocusPolicy(Qt::NoFocus);
  return boton;
}

// Copies the control's own font and changes just the size, so family and weight are kept. Pixels,
// not points, tie the text to the panel's fixed pixel size.
QFont Fuente(const QWidget* control, int pixeles) {
  QFont fuente = control->font();
  fuente.setPixelSize(pixeles);
  return fuente;
}

}  // namespace

// Creates the controls, wires them, lays them out and ends hidden. The form rows do not exist yet;
// GenerarComponentes adds them.
trectCatalogoDinamico::trectCatalogoDinamico(QWidget* padre) : QFrame(padre) {
  setObjectName(QStringLiteral("trectCatalogoDinamico"));
  setFixedSize(610, 520);
  setAutoFillBackground(true);
  // The selector names the panel itself; a bare background and border would be inherited by the
  // controls inside it.
  setStyleSheet(QStringLiteral("#trectCatalogoDinamico { background: white; border: 2px solid #1E64C8; }"));
  auto* sombra = new QGraphicsDropShadowEffect(this);
  sombra->setBlurRadius(16);
  sombra->setOffset(0, 3);
  setGraphicsEffect(sombra);

  Label24 = Etiqueta("Label24", QStringLiteral("Total :"), this);
  lblDatoImporteTotalFinalizaCompra = Etiqueta("lblDatoImporteTotalFinalizaCompra", {}, this);
  Label26 = Etiqueta("Label26", QStringLiteral("Cambio :"), this);
  lblTotalCambioVenta = Etiqueta("lblTotalCambioVenta", {}, this);
  for (QLabel* grande : {Label24, lblDatoImporteTotalFinalizaCompra, Label26, lblTotalCambioVenta})
    grande->setFont(Fuente(grande, 22));

  cmbTipoPagoEjecutaVenta = new QComboBox(this);
  cmbTipoPagoEjecutaVenta->setObjectName(QStringLiteral("cmbTipoPagoEjecutaVenta"));
  // The position in the list is cast to and from TipoPagoVenta, so the items must keep the order
  // of the enum's values. They are added before the signal is connected, so filling the list does
  // not report a change of type.
  cmbTipoPagoEjecutaVenta->addItems({kTipoPagoSeleccione, kTipoPagoContado, kTipoPagoCredito});
  EstiloFondoComboBox(cmbTipoPagoEjecutaVenta);
  chbxAplicarPagoEjecutaVenta = new QCheckBox(QStringLiteral("Si"), this);
  chbxAplicarPagoEjecutaVenta->setObjectName(QStringLiteral("chbxAplicarPagoEjecutaVenta"));
  deFechaPagoEfectuaVenta = new QDateEdit(this);
  deFechaPagoEfectuaVenta->setObjectName(QStringLiteral("deFechaPagoEfectuaVenta"));
  deFechaPagoEfectuaVenta->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));

  lytMensajeGeneralEjecutaVenta = new QWidget(this);
  lytMensajeGeneralEjecutaVenta->setObjectName(QStringLiteral("lytMensajeGeneralEjecutaVenta"));
  lblInformacionVentanaEjecutaVenta =
      Etiqueta("lblInformacionVentanaEjecutaVenta", {}, lytMensajeGeneralEjecutaVenta);
  lblInformacionVentanaEjecutaVenta->setWordWrap(true);
  lblInformacionVentanaEjecutaVenta->setAlignment(Qt::AlignCenter);
  (new QHBoxLayout(lytMensajeGeneralEjecutaVenta))->addWidget(lblInformacionVentanaEjecutaVenta);
  lytMensajeGeneralEjecutaVenta->layout()->setContentsMargins(0, 0, 0, 0);
  lytMensajesRestantesCredito = new QWidget(this);
  lytMensajesRestantesCredito->setObjectName(QStringLiteral("lytMensajesRestantesCredito"));
  lblMensajesRestantesCredito = Etiqueta("lblMensajesRestantesCredito", {}, lytMensajesRestantesCredito);
  lblMensajesRestantesCredito->setAlignment(Qt::AlignCenter);
  (new QHBoxLayout(lytMensajesRestantesCredito))->addWidget(lblMensajesRestantesCredito);
  lytMensajesRestantesCredito->layout()->setContentsMargins(0, 0, 0, 0);
  // Both message boxes give up their space in the column while hidden; MostrarMensaje and
  // MostrarLineaCredito bring them back.
  lytMensajeGeneralEjecutaVenta->hide();
  lytMensajesRestantesCredito->hide();

  // The box the rows go in; each build replaces its contents.
  VertCatalogoDinamico = new QScrollArea(this);
  VertCatalogoDinamico->setObjectName(QStringLiteral("VertCatalogoDinamico"));
  // Lets the rows stretch to the width of the area instead of keeping their own preferred size.
  VertCatalogoDinamico->setWidgetResizable(true);
  VertCatalogoDinamico->setFrameShape(QFrame::NoFrame);
  // Its rows take the focus, not the area itself.
  VertCatalogoDinamico->setFocusPolicy(Qt::NoFocus);

  // These two frames are not kept as members: later methods reach them as the parentWidget of
  // their button, so the button must remain a direct child of its rectangle.
  QFrame* rectAceptar = nullptr;
  QFrame* rectSalir = nullptr;
  spdbtnEejcutaVentaCatalogoDinamico =
      BotonEnRectangulo("recEjecutaVentaCatalogoDinamico", "spdbtnEejcutaVentaCatalogoDinamico",
                        QStringLiteral("&Aceptar"), this, &rectAceptar);
  spdbtnCancelaEjecutaVentaCatalogoDinamico =
      BotonEnRectangulo("recCancelaEjecutaVentaCatalogoDinamico", "spdbtnCancelaEjecutaVentaCatalogoDinamico",
                        QStringLiteral("&Salir"), this, &rectSalir);
  spdbtnPagoAutomatico = BotonEnRectangulo("recbtnPagoAutomatico", "spdbtnPagoAutomatico",
                                           QStringLiteral("Pago au&tomático"), this, &recbtnPagoAutomatico);
  EstiloGradienteMoradoRedondeado(rectAceptar);
  EstiloGradienteRosaRedondeado(rectSalir);
  EstiloGradienteMoradoRedondeado(recbtnPagoAutomatico);
  spdbtnIrAImprimirRecibo = new QPushButton(QStringLiteral("Imprimir"), this);
  spdbtnIrAImprimirRecibo->setObjectName(QStringLiteral("spdbtnIrAImprimirRecibo"));
  // Stays off until HabilitarImpresion turns it on.
  spdbtnIrAImprimirRecibo->setEnabled(false);
  lblEjecutaVentaCatalogoDinamico =
      Etiqueta("lblEjecutaVentaCatalogoDinamico", QStringLiteral("Aceptar"), this);
  lblCancelaEjecutaVentaCatalogoDinamico =
      Etiqueta("lblCancelaEjecutaVentaCatalogoDinamico", QStringLiteral("Salir"), this);
  lblPagoAutomatico = Etiqueta("lblPagoAutomatico", QStringLiteral("Pago automático"), this);
  // The labels stand in for the buttons while those are unavailable; BotonesDisponibles shows one
  // or the other.
  for (QLabel* gemela :
       {lblEjecutaVentaCatalogoDinamico, lblCancelaEjecutaVentaCatalogoDinamico, lblPagoAutomatico}) {
    gemela->setEnabled(false);
    gemela->hide();
  }

  // No size: they only catch the focus at the ends of the tab chain.
  edtFocusEfectuarVenta = new QLineEdit(this);
  edtFocusEfectuarVenta->setObjectName(QStringLiteral("edtFocusEfectuarVenta"));
  edtFocusEfectuarVenta->setFixedSize(0, 0);
  // eventFilter answers the FocusIn of this edit by calling EnfocarEntrada, which closes the tab
  // loop. It has no size instead of being hidden because a hidden control takes no focus.
  edtFocusEfectuarVenta->installEventFilter(this);
  btnFocusAceptarEfectuarVenta = Trampa("btnFocusAceptarEfectuarVenta", this);
  btnFocusCancelarEfectuarVenta = Trampa("btnFocusCancelarEfectuarVenta", this);
  btnFocusPagoAutomatico = Trampa("btnFocusPagoAutomatico", this);
  connect(btnFocusAceptarEfectuarVenta, &QPushButton::clicked, spdbtnEejcutaVentaCatalogoDinamico,
          &QPushButton::click);
  connect(btnFocusCancelarEfectuarVenta, &QPushButton::clicked, spdbtnCancelaEjecutaVentaCatalogoDinamico,
          &QPushButton::click);
  connect(btnFocusPagoAutomatico, &QPushButton::clicked, spdbtnPagoAutomatico, &QPushButton::click);
  connect(spdbtnEejcutaVentaCatalogoDinamico, &QPushButton::clicked, this,
          &trectCatalogoDinamico::AceptarPulsado);
  connect(spdbtnCancelaEjecutaVentaCatalogoDinamico, &QPushButton::clicked, this,
          &trectCatalogoDinamico::SalirPulsado);
  // While a payment runs "&Salir" gives way to its label: Escape waits too.
  EscapeCancela(this, spdbtnCancelaEjecutaVentaCatalogoDinamico);
  connect(spdbtnPagoAutomatico, &QPushButton::clicked, this, &trectCatalogoDinamico::PagoAutomaticoPulsado);
  connect(spdbtnIrAImprimirRecibo, &QPushButton::clicked, this, &trectCatalogoDinamico::ImprimirPulsado);
  // The filter gives these buttons their Enter key and their focus colours. BotonesConFoco returns
  // the pointers as they are at this moment, so the loop must come after the buttons are created.
  for (QPushButton* boton : BotonesConFoco()) boton->installEventFilter(this);
  // toggled also fires when code changes the box, as Preparar and AjustarTipoPago may do, but not
  // when the state stays the same. The same holds for the index signal of the sale type below.
  connect(chbxAplicarPagoEjecutaVenta, &QCheckBox::toggled, this,
          &trectCatalogoDinamico::AplicarPagoCambiado);
  connect(cmbTipoPagoEjecutaVenta, &QComboBox::currentIndexChanged, this,
          &trectCatalogoDinamico::TipoPagoCambiado);
  // Needed to see the list lose the focus, which eventFilter reports as TipoPagoDejado.
  cmbTipoPagoEjecutaVenta->installEventFilter(this);

  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(14, 12, 14, 12);
  // Adds one horizontal line of controls to the column; the stretch at its end keeps them to the
  // left.
  auto fila = [&](std::initializer_list<QWidget*> controles, bool estirar) {
    auto* f = new QHBoxLayout;
    for (QWidget* c : controles) f->addWidget(c);
    if (estirar) f->addStretch();
    columna->addLayout(f);
  };
  fila({Label24, lblDatoImporteTotalFinalizaCompra}, true);
  fila({Label26, lblTotalCambioVenta}, true);
  fila({Etiqueta(nullptr, QStringLiteral("Tipo Pago"), this), cmbTipoPagoEjecutaVenta,
        Etiqueta(nullptr, QStringLiteral("Aplicar Pago"), this), chbxAplicarPagoEjecutaVenta,
        Etiqueta(nullptr, QStringLiteral("Fecha Pago"), this), deFechaPagoEfectuaVenta},
       true);
  columna->addWidget(lytMensajeGeneralEjecutaVenta);
  columna->addWidget(lytMensajesRestantesCredito);
  // The stretch factor gives the rows the height left over in the fixed-size panel; a long
  // catalogue scrolls inside it.
  columna->addWidget(VertCatalogoDinamico, 1);
  auto* botones = new QHBoxLayout;
  for (QWidget* c :
       std::initializer_list<QWidget*>{recbtnPagoAutomatico, lblPagoAutomatico, spdbtnIrAImprimirRecibo})
    botones->addWidget(c);
  botones->addStretch();
  // The frame goes in the layout, not the button, and its label sits right beside it, so that
  // swapping them keeps the place.
  for (QWidget* c : std::initializer_list<QWidget*>{rectAceptar, lblEjecutaVentaCatalogoDinamico, rectSalir,
                                                    lblCancelaEjecutaVentaCatalogoDinamico})
    botones->addWidget(c);
  columna->addLayout(botones);
  fila({edtFocusEfectuarVenta, btnFocusAceptarEfectuarVenta, btnFocusCancelarEfectuarVenta,
        btnFocusPagoAutomatico},
       true);
  // An explicit hide keeps the panel closed when its parent is shown.
  hide();
}

// Replaces all rows with those of the given catalogue, in its order. The first step empties
// catalogo_, so the argument must not be a reference to that member; the copy returned by
// Capturado can be passed back. A catalogue without forms leaves an empty area, and EdicionImporte
// then returns null.
void trectCatalogoDinamico::GenerarComponentes(const CatalogoFormasPago& catalogo, bool soloLectura) {
  EliminarComponentesFormaPago();
  catalogo_ = catalogo;
  auto* contenido = new QWidget;
  auto* lista = new QVBoxLayout(contenido);
  lista->setAlignment(Qt::AlignTop);
  lista->setContentsMargins(0, 0, 5, 0);
  // Accepts digits with at most one point: "12", "12.50", ".5", and also "" and "." while typing.
  // A sign, a comma or a second point is refused, so "-5" and "1.2.3" cannot be typed.
  const auto* soloNumeros = new QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*"));
  // i counts the forms and j just those with a reference. With three forms where 1 and 2 use one,
  // the edits are named edtCatRef0 and edtCatRef1, while referencias_ pairs them with 1 and 2.
  int j = 0;
  for (int i = 0; i < catalogo.Formas.size(); ++i) {
    const FormaPagoMostrada& forma = catalogo.Formas[i];
    auto* fila = new QWidget(contenido);
    fila->setObjectName(QStringLiteral("lytCatalogo%1").arg(i));
    auto* filaLayout = new QHBoxLayout(fila);
    filaLayout->setContentsMargins(5, 5, 0, 0);
    auto* etiqueta = new QLabel(forma.Etiqueta, fila);
    etiqueta->setFont(Fuente(etiqueta, 25));
    etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The name mirrors the key the amount is typed in; the key itself is the row's.
    auto* importe = new QLineEdit(forma.Importe, fila);
    // Form 1 with the key "USD " gives edtCat1USD: the blanks around the key are dropped from the
    // name, not from the catalogue.
    importe->setObjectName(QStringLiteral("edtCat%1%2").arg(i).arg(forma.ClaveMoneda.trimmed()));
    importe->setValidator(new QRegularExpressionValidator(*soloNumeros, importe));
    importe->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    importe->setFont(Fuente(importe, 20));
    importe->setAlignment(Qt::AlignRight);
    // Disabled, not merely read-only, so that Tab skips the row as well.
    importe->setEnabled(!soloLectura);
    EstiloFondoControl(importe);
    filaLayout->addWidget(etiqueta);
    filaLayout->addWidget(importe, 1);
    lista->addWidget(fila);
    // One edit is appended for each form, so the position here equals the index in Formas;
    // Capturado and EdicionImporte depend on that.
    importes_ << importe;
    if (forma.UsaReferencia) {
      auto* filaRef = new QWidget(contenido);
      filaRef->setObjectName(QStringLiteral("lytCatalogoRef%1").arg(j));
      auto* refLayout = new QHBoxLayout(filaRef);
      refLayout->setContentsMargins(5, 5, 0, 0);
      auto* etiquetaRef = new QLabel(QStringLiteral("Referencia"), filaRef);
      auto* referencia = new QLineEdit(forma.Referencia, filaRef);
      referencia->setObjectName(QStringLiteral("edtCatRef%1").arg(j));
      // Setting the limit also cuts a longer text already in the edit, so Capturado gives back at
      // most 30 characters.
      referencia->setMaxLength(30);
      referencia->setInputMethodHints(Qt::ImhPreferNumbers);
      referencia->setAlignment(Qt::AlignRight);
      referencia->setEnabled(!soloLectura);
      EstiloFondoControl(referencia);
      refLayout->addWidget(etiquetaRef);
      refLayout->addWidget(referencia, 1);
      lista->addWidget(filaRef);
      // Paired with the index of the form, not with j, because that is where Capturado writes the
      // text back.
      referencias_ << qMakePair(i, referencia);
      ++j;
    }
  }
  // The validators hold their own copies of the expression, so the shared one is no longer needed.
  delete soloNumeros;
  // The area takes ownership of the rows. This must come before the tab order is set, since
  // setTabOrder needs both controls in the same window and the rows have no parent until now.
  VertCatalogoDinamico->setWidget(contenido);
  // Tab runs from the sale type down the rows as shown, each amount to its
  // own reference, then the buttons; past them the trap edit brings it back.
  QList<QWidget*> orden{cmbTipoPagoEjecutaVenta, chbxAplicarPagoEjecutaVenta, deFechaPagoEfectuaVenta};
  // With two forms and a reference on the first, the order is amount 0, reference 0, amount 1.
  for (int i = 0; i < importes_.size(); ++i) {
    orden << importes_[i];
    for (const auto& [fila, e] : referencias_)
      if (fila == i) orden << e;
  }
  orden << spdbtnPagoAutomatico << spdbtnEejcutaVentaCatalogoDinamico
        << spdbtnCancelaEjecutaVentaCatalogoDinamico << spdbtnIrAImprimirRecibo << edtFocusEfectuarVenta;
  // Each call places one control right after the one before it, so the pairs have to be linked
  // from first to last.
  for (qsizetype k = 1; k < orden.size(); ++k) setTabOrder(orden[k - 1], orden[k]);
}

// Drops the pointers along with the rows they point to, so no method can reach an edit that is
// about to go. takeWidget gives null before the first build. deleteLater leaves the deletion to
// the event loop, so a rebuild started from a row's own signal does not destroy the sender while
// it is still running.
void trectCatalogoDinamico::EliminarComponentesFormaPago() {
  importes_.clear();
  referencias_.clear();
  catalogo_ = CatalogoFormasPago{};
  if (QWidget* anterior = VertCatalogoDinamico->takeWidget()) anterior->deleteLater();
}

// Starts from the stored catalogue, so keys, labels and the default index come back as they were
// given; just the amounts and references are replaced. The texts are as typed, possibly empty or
// ".", and the caller has to parse them. catalogo_ itself is not updated.
CatalogoFormasPago trectCatalogoDinamico::Capturado() const {
  CatalogoFormasPago capturado = catalogo_;
  for (int i = 0; i < importes_.size() && i < capturado.Formas.size(); ++i)
    capturado.Formas[i].Importe = importes_[i]->text();
  for (const auto& [fila, edicion] : referencias_) capturado.Formas[fila].Referencia = edicion->text();
  return capturado;
}

// Null for any index without a row, including the negative one of a catalogue with no default
// form.
QLineEdit* trectCatalogoDinamico::EdicionImporte(int i) const {
  return i >= 0 && i < importes_.size() ? importes_[i] : nullptr;
}

// The row of the default form, or else the first one: a default of 2 with two rows gives row 0.
// Null when there are no rows.
QLineEdit* trectCatalogoDinamico::EdicionImportePreferida() const {
  if (QLineEdit* preferida = EdicionImporte(catalogo_.IndiceFormaPagoDefault)) return preferida;
  return EdicionImporte(0);
}

// exito chooses the colour and nothing more; the text is replaced by the cashier's wording in both
// cases when there is one, and shown unchanged otherwise.
void trectCatalogoDinamico::MostrarMensaje(const QString& texto, bool exito) {
  // A failure's own text was logged where it failed: the cashier reads what
  // it means.
  lblInformacionVentanaEjecutaVenta->setText(MensajeParaCajero(texto).value_or(texto));
  if (exito)
    EstiloEtiquetaVerde(lblInformacionVentanaEjecutaVenta);
  else
    EstiloTextoRojo(lblInformacionVentanaEjecutaVenta);
  lytMensajeGeneralEjecutaVenta->show();
}

void trectCatalogoDinamico::OcultarMensaje() { lytMensajeGeneralEjecutaVenta->hide(); }

// The credit line has its own box, so it can be shown together with a general message.
void trectCatalogoDinamico::MostrarLineaCredito(const QString& texto) {
  lblMensajesRestantesCredito->setText(texto);
  EstiloEtiquetaVerde(lblMensajesRestantesCredito);
  lytMensajesRestantesCredito->show();
}

void trectCatalogoDinamico::OcultarLineaCredito() { lytMensajesRestantesCredito->hide(); }

// Swaps the accept and exit buttons with their labels. The automatic payment follows suit just
// when the catalogue has a default form, where index 0 counts as one; with a negative index both
// its button and its label stay hidden. Passing true also undoes MostrarPagada.
void trectCatalogoDinamico::BotonesDisponibles(bool disponibles) {
  spdbtnEejcutaVentaCatalogoDinamico->setEnabled(disponibles);
  spdbtnEejcutaVentaCatalogoDinamico->parentWidget()->setVisible(disponibles);
  lblEjecutaVentaCatalogoDinamico->setVisible(!disponibles);
  spdbtnCancelaEjecutaVentaCatalogoDinamico->parentWidget()->setVisible(disponibles);
  lblCancelaEjecutaVentaCatalogoDinamico->setVisible(!disponibles);
  const bool automatico = catalogo_.IndiceFormaPagoDefault >= 0;
  recbtnPagoAutomatico->setVisible(disponibles && automatico);
  lblPagoAutomatico->setVisible(!disponibles && automatico);
}

// Sets the button without looking at the default form, so the caller decides. The label goes in
// both cases, and nothing stands in for a hidden button.
void trectCatalogoDinamico::MostrarPagoAutomatico(bool visible) {
  recbtnPagoAutomatico->setVisible(visible);
  lblPagoAutomatico->hide();
}

// The start of the tab loop. A disabled control takes no focus, so once the sale type is locked
// the first amount takes its place; without rows the focus stays where it is.
void trectCatalogoDinamico::EnfocarEntrada() {
  if (cmbTipoPagoEjecutaVenta->isEnabled())
    cmbTipoPagoEjecutaVenta->setFocus();
  else if (QLineEdit* primera = EdicionImporte(0))
    primera->setFocus();
}

// The constructor installs the event filter on this list and EnterEnBoton checks against it, so a
// button added here gets both.
QList<QPushButton*> trectCatalogoDinamico::BotonesConFoco() const {
  return {spdbtnPagoAutomatico, spdbtnEejcutaVentaCatalogoDinamico, spdbtnCancelaEjecutaVentaCatalogoDinamico,
          spdbtnIrAImprimirRecibo};
}

// True means the key was used up. A repeat from a held key is swallowed too, though it does not
// click, so it cannot reach another handler.
bool trectCatalogoDinamico::EnterEnBoton(QObject* objeto, const QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return false;
  const auto* tecla = static_cast<const QKeyEvent*>(evento);
  if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
  // The keypad modifier is left out of the test because the Enter of the numeric keypad carries
  // it; Shift is let through as well.
  if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  auto* boton = qobject_cast<QPushButton*>(objeto);
  // The sale type and the trap edit share the filter, and they keep their own handling of Enter.
  if (!boton || !BotonesConFoco().contains(boton)) return false;
  // A held Enter clicks once, as a held mouse button does.
  if (!EsRepeticion(*tecla)) boton->click();
  return true;
}

// Recolours the rectangle around the button, not the button. The style for losing the focus is the
// one the constructor applied, so the button returns to its first look.
void trectCatalogoDinamico::MostrarEnfoque(QObject* objeto, const QEvent* evento) {
  if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut) return;
  const bool enfocado = evento->type() == QEvent::FocusIn;
  // "Imprimir" is a plain button: its own frame shows the focus.
  if (objeto == spdbtnCancelaEjecutaVentaCatalogoDinamico) {
    QWidget* rectangulo = spdbtnCancelaEjecutaVentaCatalogoDinamico->parentWidget();
    enfocado ? EstiloGradienteRosa(rectangulo) : EstiloGradienteRosaRedondeado(rectangulo);
  } else if (objeto == spdbtnEejcutaVentaCatalogoDinamico || objeto == spdbtnPagoAutomatico) {
    QWidget* rectangulo = static_cast<QWidget*>(objeto)->parentWidget();
    enfocado ? EstiloGradienteMoradoOscuro(rectangulo) : EstiloGradienteMoradoRedondeado(rectangulo);
  }
}

// Enter comes first because it ends the handling; the colours are only painted and let the event
// go on to the control.
bool trectCatalogoDinamico::eventFilter(QObject* objeto, QEvent* evento) {
  // Outside a dialog a push button takes no Enter of its own: here it
  // clicks the focused one, as in every other panel.
  if (EnterEnBoton(objeto, evento)) return true;
  MostrarEnfoque(objeto, evento);
  if (objeto == edtFocusEfectuarVenta && evento->type() == QEvent::FocusIn) {
    EnfocarEntrada();
    // The focus has already moved on, so the edit must not process this event as if it still had
    // it.
    return true;
  }
  // Sent for any loss of focus, whatever its reason, and before the list handles the event itself.
  if (objeto == cmbTipoPagoEjecutaVenta && evento->type() == QEvent::FocusOut) emit TipoPagoDejado();
  return QFrame::eventFilter(objeto, evento);
}

// Puts the header back to its state for a new payment: no messages, no change, today's date,
// payment applied and locked. The rows are not touched, so GenerarComponentes has to be called
// apart. Changing the type or the box may raise their signals midway; the captions and locks set
// after them have the last word.
void trectCatalogoDinamico::Preparar(TipoPagoVenta tipo, bool tipoEditable) {
  OcultarMensaje();
  OcultarLineaCredito();
  lblTotalCambioVenta->clear();
  deFechaPagoEfectuaVenta->setDate(QDate::currentDate());
  cmbTipoPagoEjecutaVenta->setCurrentIndex(int(tipo));
  cmbTipoPagoEjecutaVenta->setEnabled(tipoEditable);
  deFechaPagoEfectuaVenta->setEnabled(false);
  chbxAplicarPagoEjecutaVenta->setChecked(true);
  // Written here as well because the box raises no signal when it was already checked.
  chbxAplicarPagoEjecutaVenta->setText(QStringLiteral("Si"));
  chbxAplicarPagoEjecutaVenta->setEnabled(false);
}

// Changes both captions and the total, but not the amount beside the second caption, which
// MostrarCambio sets.
void trectCatalogoDinamico::MostrarImporte(const QString& titulo, const QString& tituloCambio,
                                           const QString& importe) {
  Label24->setText(titulo);
  Label26->setText(tituloCambio);
  MostrarImporteTotal(importe);
}

void trectCatalogoDinamico::MostrarImporteTotal(const QString& importe) {
  lblDatoImporteTotalFinalizaCompra->setText(importe);
}

void trectCatalogoDinamico::MostrarCambio(const QString& cambio) { lblTotalCambioVenta->setText(cambio); }

// Empties the text without hiding its box, whereas OcultarMensaje hides the box and keeps the
// text.
void trectCatalogoDinamico::BorrarMensaje() { lblInformacionVentanaEjecutaVenta->clear(); }

// Keeps the text in the label without showing it, and skips the cashier's wording that
// MostrarMensaje applies.
void trectCatalogoDinamico::MensajeOculto(const QString& texto) {
  lblInformacionVentanaEjecutaVenta->setText(texto);
  lytMensajeGeneralEjecutaVenta->hide();
}

// The cast relies on the list having the order of the enum.
TipoPagoVenta trectCatalogoDinamico::TipoPago() const {
  return TipoPagoVenta(cmbTipoPagoEjecutaVenta->currentIndex());
}

QString trectCatalogoDinamico::TextoTipoPago() const { return cmbTipoPagoEjecutaVenta->currentText(); }

// Works on a locked list too, and raises TipoPagoCambiado just when the type differs from the
// current one.
void trectCatalogoDinamico::ElegirTipoPago(TipoPagoVenta tipo) {
  cmbTipoPagoEjecutaVenta->setCurrentIndex(int(tipo));
}

void trectCatalogoDinamico::HabilitarTipoPago(bool habilitar) {
  cmbTipoPagoEjecutaVenta->setEnabled(habilitar);
}

void trectCatalogoDinamico::EnfocarTipoPago() { cmbTipoPagoEjecutaVenta->setFocus(); }

// Other than on credit the payment must be applied, so the box is checked and locked along with
// the date. habilitarFormas can turn the rows on there; false does not turn them off. On credit
// both controls are unlocked, and the rows are disabled if the box is unchecked but not enabled if
// it is checked.
void trectCatalogoDinamico::AjustarTipoPago(bool habilitarFormas) {
  if (TipoPago() != TipoPagoVenta::Credito) {
    chbxAplicarPagoEjecutaVenta->setChecked(true);
    chbxAplicarPagoEjecutaVenta->setEnabled(false);
    deFechaPagoEfectuaVenta->setEnabled(false);
    if (habilitarFormas) VertCatalogoDinamico->setEnabled(true);
    return;
  }
  chbxAplicarPagoEjecutaVenta->setEnabled(true);
  deFechaPagoEfectuaVenta->setEnabled(true);
  if (!chbxAplicarPagoEjecutaVenta->isChecked()) VertCatalogoDinamico->setEnabled(false);
}

// Call it after AjustarTipoPago, whose credit branch would unlock the box and the date again.
void trectCatalogoDinamico::FijarTipoPago() {
  cmbTipoPagoEjecutaVenta->setEnabled(false);
  chbxAplicarPagoEjecutaVenta->setEnabled(false);
  deFechaPagoEfectuaVenta->setEnabled(false);
}

bool trectCatalogoDinamico::AplicaPago() const { return chbxAplicarPagoEjecutaVenta->isChecked(); }

// Follows the box without changing it, so it raises no signal and can be called in answer to one.
void trectCatalogoDinamico::MostrarAplicarPago(bool aplica) {
  chbxAplicarPagoEjecutaVenta->setText(aplica ? QStringLiteral("Si") : QStringLiteral("No"));
  VertCatalogoDinamico->setEnabled(aplica);
}

// Enabling the area does not enable the edits that GenerarComponentes disabled one by one: a
// read-only catalogue stays read-only.
void trectCatalogoDinamico::HabilitarFormasSegunPago() { VertCatalogoDinamico->setEnabled(AplicaPago()); }

void trectCatalogoDinamico::HabilitarImpresion(bool habilitar) {
  spdbtnIrAImprimirRecibo->setEnabled(habilitar);
}

// Swaps just the accept button and leaves exit and print as they are. Hiding alone would not do,
// because the relay button can still click a hidden button; disabling it stops that.
void trectCatalogoDinamico::MostrarPagada() {
  spdbtnEejcutaVentaCatalogoDinamico->setEnabled(false);
  spdbtnEejcutaVentaCatalogoDinamico->parentWidget()->hide();
  lblEjecutaVentaCatalogoDinamico->show();
}

// Brings back the exit alone after BotonesDisponibles(false), while the other buttons stay
// replaced by their labels.
void trectCatalogoDinamico::SalirDisponible() {
  spdbtnCancelaEjecutaVentaCatalogoDinamico->parentWidget()->show();
  lblCancelaEjecutaVentaCatalogoDinamico->hide();
}

}  // namespace zarvo::ui
