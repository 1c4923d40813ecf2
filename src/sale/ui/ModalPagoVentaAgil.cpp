/*
 * Builds the quick sale's payment form and keeps what is captured in captura_. Abrir loads the
 * currencies, picks the base one and lets cbMonedasModuloPagoChange write its amount into the cash
 * field. An edit of the cash or of a panel's amount then leads to SumaFormasPago, which takes a
 * fresh Captura() and rewrites the "Capturado" labels. The panels store their values in
 * captura_.Formas as they are typed, while the chosen currency and the cash stay in their controls
 * until Captura() reads them. Closing keeps the panels; EliminarFormasPagoVentaAgil must run
 * before another set of forms can be loaded.
 */
#include "sale/ui/ModalPagoVentaAgil.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/formats/Mascaras.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {

namespace {

// The "Capturado" block's height: its own row alone, or the foreign row too.
// A minimum, so that the payment's message below them is never cut.
constexpr int kAlturaCapturadoBase = 50;
constexpr int kAlturaCapturadoExtranjera = 80;

// Digits and at most one point: "1.2.3" cannot be typed.
QValidator* ValidadorImporte(QObject* padre) {
  // Both digit runs and the point are optional, so "", ".", "12." and ".5" all pass while typing,
  // and readers of the text must cope with them. Commas and signs do not match.
  return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), padre);
}

// A null nombre leaves the label without an object name, as the fixed captions do.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto = {}) {
  auto* etiqueta = new QLabel(texto, padre);
  if (nombre) etiqueta->setObjectName(QLatin1String(nombre));
  return etiqueta;
}

// A named row: a currency's key and, at its right, an amount.
QWidget* FilaMoneda(QWidget* padre, const char* nombre, const char* clave, const char* importe,
                    QLabel*& lblClave, QLabel*& lblImporte) {
  // The two labels belong to the row and are handed back through the reference parameters, so the
  // caller's pointers last only as long as the row does.
  auto* fila = new QWidget(padre);
  fila->setObjectName(QLatin1String(nombre));
  auto* capa = new QHBoxLayout(fila);
  lblClave = Etiqueta(fila, clave);
  lblImporte = Etiqueta(fila, importe);
  capa->addWidget(lblClave);
  capa->addWidget(lblImporte, 1, Qt::AlignRight);
  return fila;
}

}  // namespace

// Every control is created before the signals are connected at the end, since the handlers touch
// labels from several blocks. The panels of the other forms are not built here but on opening.
ModalPagoVentaAgil::ModalPagoVentaAgil(QWidget* padre) : QFrame(padre) {
  setObjectName(QStringLiteral("ModalPagoVentaAgil"));
  setFixedWidth(360);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(Etiqueta(this, nullptr, QStringLiteral("MÓDULO DE PAGO")));

  raiz->addWidget(Etiqueta(this, nullptr, QStringLiteral("Resta")));
  layTotalPagoModuloPago = new QWidget(this);
  layTotalPagoModuloPago->setObjectName(QStringLiteral("layTotalPagoModuloPago"));
  auto* resta = new QVBoxLayout(layTotalPagoModuloPago);
  layMonedaClienteModuloPago =
      FilaMoneda(layTotalPagoModuloPago, "layMonedaClienteModuloPago", "lblMonedaClienteModalPago",
                 "lblTotalRestaMonedaCliente", lblMonedaClienteModalPago, lblTotalRestaMonedaCliente);
  layMonedaExtranjeraModuloPago = FilaMoneda(layTotalPagoModuloPago, "layMonedaExtranjeraModuloPago",
                                             "lblMonedaExtranjeraModuloPago", "lblTotalRestaMonedaExtranjera",
                                             lblMonedaExtranjeraModuloPago, lblTotalRestaMonedaExtranjera);
  resta->addWidget(layMonedaClienteModuloPago);
  resta->addWidget(layMonedaExtranjeraModuloPago);
  raiz->addWidget(layTotalPagoModuloPago);

  auto* efectivo = new QFrame(this);
  efectivo->setObjectName(QStringLiteral("recPagoEfectivoAgil"));
  auto* filaEfectivo = new QHBoxLayout(efectivo);
  cbMonedasModuloPago = new QComboBox(efectivo);
  cbMonedasModuloPago->setObjectName(QStringLiteral("cbMonedasModuloPago"));
  EstiloFondoComboBoxGradiente(cbMonedasModuloPago);
  edtPagoEfectivoAgil = new QLineEdit(efectivo);
  edtPagoEfectivoAgil->setObjectName(QStringLiteral("edtPagoEfectivoAgil"));
  edtPagoEfectivoAgil->setAlignment(Qt::AlignRight);
  edtPagoEfectivoAgil->setValidator(ValidadorImporte(edtPagoEfectivoAgil));
  filaEfectivo->addWidget(cbMonedasModuloPago);
  filaEfectivo->addWidget(edtPagoEfectivoAgil, 1);
  raiz->addWidget(efectivo);

  raiz->addWidget(Etiqueta(this, nullptr, QStringLiteral("Capturado")));
  Layout352 = new QWidget(this);
  Layout352->setObjectName(QStringLiteral("Layout352"));
  auto* capturado = new QVBoxLayout(Layout352);
  // Only a local: the base row is never hidden, unlike the foreign one, which follows the chosen
  // currency.
  QWidget* capturadoBase =
      FilaMoneda(Layout352, "layCapturadoMonedaCliente", "lblMonedaClienteCapturado",
                 "lblTotalCapturadoMonedaCliente", lblMonedaClienteCapturado, lblTotalCapturadoMonedaCliente);
  layCapturadoMonedaExtranjera = FilaMoneda(
      Layout352, "layCapturadoMonedaExtranjera", "lblMonedaExtranjeraCapturado",
      "lblTotalCapturadoMonedaExtranjera", lblMonedaExtranjeraCapturado, lblTotalCapturadoMonedaExtranjera);
  lblMensajeModuloPagoAgil = Etiqueta(Layout352, "lblMensajeModuloPagoAgil");
  lblMensajeModuloPagoAgil->setWordWrap(true);
  EstiloTextoRojo(lblMensajeModuloPagoAgil);
  lblMensajeModuloPagoAgil->hide();
  capturado->addWidget(capturadoBase);
  capturado->addWidget(layCapturadoMonedaExtranjera);
  capturado->addWidget(lblMensajeModuloPagoAgil);
  raiz->addWidget(Layout352);

  layContenedorFormasPagoAgil = new QWidget(this);
  layContenedorFormasPagoAgil->setObjectName(QStringLiteral("layContenedorFormasPagoAgil"));
  auto* contenedor = new QVBoxLayout(layContenedorFormasPagoAgil);
  contenedor->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(layContenedorFormasPagoAgil, 1);

  layMonedaExtranjeraModuloPago->hide();
  layCapturadoMonedaExtranjera->hide();
  connect(cbMonedasModuloPago, &QComboBox::currentIndexChanged, this,
          &ModalPagoVentaAgil::cbMonedasModuloPagoChange);
  // textChanged also fires when code sets a different text, so an amount offered by
  // cbMonedasModuloPagoChange is summed just like a typed one.
  connect(edtPagoEfectivoAgil, &QLineEdit::textChanged, this, [this] { SumaFormasPago(); });
  // While open the module holds the keys: Tab goes round its fields, the
  // panels' ones as they are built, and it opens on the cash amount.
  cadena_ = new CadenaFoco(this);
  cadena_->Control(cbMonedasModuloPago).Control(edtPagoEfectivoAgil).Inicio(edtPagoEfectivoAgil);
}

// For amounts that go into the cash field, whose validator takes no commas: a mask "#,##0.00"
// becomes "###0.00". The removal works on a copy, so caja_ keeps its mask.
QString ModalPagoVentaAgil::MascaraNumero() const { return QString(caja_.FormatoNumero).remove(u','); }
// For labels, where the grouping commas stay and only the spaces go: "$ #,##0.00" becomes
// "$#,##0.00".
QString ModalPagoVentaAgil::MascaraMoneda() const { return QString(caja_.FormatoMoneda).remove(u' '); }

// The state is stored first because the masks, EsExtranjera and the sum all read it. With no
// currencies the combo ends up empty and the amounts keep their earlier text, but the forms are
// still loaded and the sum still runs.
void ModalPagoVentaAgil::Abrir(ADatosMonedaVenta monedas, const QString& claveBase, const ContextoCaja& caja,
                               const std::function<AFormaPagoAgil()>& formas) {
  captura_.Monedas = std::move(monedas);
  claveBase_ = claveBase;
  caja_ = caja;
  {
    // clear() and the first addItem change the current index; unblocked, each change would reach
    // the handler, and the first currency's amount would be put into the cash field before the
    // base one is chosen.
    const QSignalBlocker bloqueo(cbMonedasModuloPago);
    cbMonedasModuloPago->clear();
    for (const TDatosMonedaVenta& moneda : captura_.Monedas)
      cbMonedasModuloPago->addItem(moneda.Moneda.Clave);
  }
  if (!captura_.Monedas.isEmpty()) {
    // The combo is filled in the order of Monedas, so one index serves both.
    const int base = IndiceMonedaBase(captura_.Monedas, claveBase_);
    const TDatosMonedaVenta& moneda = captura_.Monedas[base];
    lblTotalRestaMonedaCliente->setText(FormatearNumero(moneda.ImporteAPagar, MascaraMoneda()));
    lblMonedaClienteModalPago->setText(moneda.Moneda.Clave);
    lblMonedaClienteCapturado->setText(moneda.Moneda.Clave);
    {
      // Blocked, with the handler called by hand below: when base is 0 the combo already stands
      // there and would emit nothing, and for any other index it would emit as well. This way the
      // handler runs exactly once.
      const QSignalBlocker bloqueo(cbMonedasModuloPago);
      cbMonedasModuloPago->setCurrentIndex(base);
    }
    cbMonedasModuloPagoChange();
  }
  // The forms are asked for only while there are none, so typed amounts outlive a close and
  // reopen. An empty answer builds nothing and the next opening asks again.
  if (captura_.Formas.isEmpty() && formas) {
    captura_.Formas = formas();
    if (!captura_.Formas.isEmpty()) CrearFormasPagoVentaAgil();
  }
  // Needed even after the handler above: if the cash text comes out the same as last time,
  // textChanged does not fire, and the captured label would show just the remaining amount,
  // without the panels' amounts.
  SumaFormasPago();
  // The amount offered is selected: what the cashier types replaces it.
  edtPagoEfectivoAgil->setFocus();
  edtPagoEfectivoAgil->selectAll();
}

// Adds one panel per entry of captura_.Formas, below those already there, so it must run on a list
// whose panels do not exist yet. The scroll area is created on first use and again after
// EliminarFormasPagoVentaAgil.
void ModalPagoVentaAgil::CrearFormasPagoVentaAgil() {
  if (!scroll_) {
    scroll_ = new QScrollArea(layContenedorFormasPagoAgil);
    scroll_->setObjectName(QStringLiteral("scrollFormasPagoVentaAgil"));
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of this widget, so deleting scroll_ later frees all the
    // panels too.
    scroll_->setWidget(new QWidget);
    auto* lista = new QVBoxLayout(scroll_->widget());
    lista->setContentsMargins(0, 0, 0, 0);
    lista->setSpacing(15);
    // This stretch stays the last item and keeps the panels packed at the top.
    lista->addStretch(1);
    layContenedorFormasPagoAgil->layout()->addWidget(scroll_);
  }
  auto* lista = static_cast<QVBoxLayout*>(scroll_->widget()->layout());
  for (const TFormaPagoAgil& forma : captura_.Formas) {
    const QString id = QString::number(forma.IdFormaPago);
    auto* rectangulo = new QFrame(scroll_->widget());
    rectangulo->setObjectName(QStringLiteral("recContenedor") + id);
    rectangulo->setFixedHeight(forma.UsaReferencia ? 110 : 80);
    EstiloGradienteMorado(rectangulo);
    auto* columna = new QVBoxLayout(rectangulo);
    columna->setContentsMargins(4, 0, 4, 4);
    auto* nombre = new QLabel(forma.FormaPago, rectangulo);
    nombre->setObjectName(QStringLiteral("lblFormaPago") + id);
    nombre->setAlignment(Qt::AlignCenter);
    nombre->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* interior = new QFrame(rectangulo);
    interior->setObjectName(QStringLiteral("recFormaPago") + id);
    EstiloRectanguloBlanco(interior);
    auto* campos = new QVBoxLayout(interior);
    campos->setContentsMargins(2, 2, 2, 2);
    auto* importe = new QLineEdit(interior);
    importe->setObjectName(QStringLiteral("edtFormaPago") + id);
    importe->setAlignment(Qt::AlignRight);
    importe->setValidator(ValidadorImporte(importe));
    campos->addWidget(importe);
    cadena_->Control(importe);
    // The handlers keep the id and look the entry up on each change; a reference to forma could
    // dangle once the list is copied on write or cleared.
    const int idForma = forma.IdFormaPago;
    connect(importe, &QLineEdit::textChanged, this, [this, idForma](const QString& texto) {
      // A text that yields no amount counts as 0, so emptying the field takes the form out of the
      // sum.
      const std::optional<double> valor = LeerImporteAgil(texto);
      for (TFormaPagoAgil& f : captura_.Formas)
        if (f.IdFormaPago == idForma) f.Importe = valor.value_or(0);
      SumaFormasPago();
    });
    if (forma.UsaReferencia) {
      auto* referencia = new QLineEdit(interior);
      referencia->setObjectName(QStringLiteral("edtReferencia") + id);
      referencia->setPlaceholderText(QStringLiteral("* Referencia..."));
      campos->addWidget(referencia);
      cadena_->Control(referencia);
      // A reference carries no amount, so it is stored without a new sum.
      connect(referencia, &QLineEdit::textChanged, this, [this, idForma](const QString& texto) {
        for (TFormaPagoAgil& f : captura_.Formas)
          if (f.IdFormaPago == idForma) f.Referencia = texto;
      });
    }
    columna->addWidget(nombre);
    columna->addWidget(interior, 1);
    // Inserts just before the stretch: with 1 item the first panel goes to 0, with 2 the second
    // goes to 1, which keeps the order of the list.
    lista->insertWidget(lista->count() - 1, rectangulo);
  }
}

// Panels and list go together. With the list alone cleared, the next opening would add a second
// set below the old one; with the panels alone gone, it would not build any. Without panels the
// delete does nothing.
void ModalPagoVentaAgil::EliminarFormasPagoVentaAgil() {
  delete scroll_;
  scroll_ = nullptr;
  captura_.Formas.clear();
}

bool ModalPagoVentaAgil::ValidarMonedasModuloPago() const {
  return !cbMonedasModuloPago->hasFocus() && cbMonedasModuloPago->count() > 0;
}

// An index out of range, such as the -1 of an empty combo, is not foreign.
bool ModalPagoVentaAgil::EsExtranjera(int indice) const {
  return indice >= 0 && indice < captura_.Monedas.size() &&
         captura_.Monedas[indice].Moneda.Clave != claveBase_;
}

// Works on a copy, so captura_ never holds the chosen index or the cash. The cash travels as raw
// text, and the index is -1 when the combo is empty.
CapturaPagoAgil ModalPagoVentaAgil::Captura() const {
  CapturaPagoAgil captura = captura_;
  captura.MonedaSeleccionada = cbMonedasModuloPago->currentIndex();
  captura.Efectivo = edtPagoEfectivoAgil->text();
  return captura;
}

// Offers the whole remaining amount in the chosen currency, replacing any cash already typed.
void ModalPagoVentaAgil::cbMonedasModuloPagoChange() {
  const int i = cbMonedasModuloPago->currentIndex();
  if (i < 0 || i >= captura_.Monedas.size()) return;
  const TDatosMonedaVenta& moneda = captura_.Monedas[i];
  const bool extranjera = EsExtranjera(i);
  if (extranjera) {
    lblTotalRestaMonedaExtranjera->setText(FormatearNumero(moneda.ImporteAPagar, MascaraMoneda()));
    lblMonedaExtranjeraModuloPago->setText(moneda.Moneda.Clave);
    lblTotalCapturadoMonedaExtranjera->setText(FormatearNumero(moneda.ImporteAPagar, MascaraMoneda()));
    lblMonedaExtranjeraCapturado->setText(moneda.Moneda.Clave);
  }
  layMonedaExtranjeraModuloPago->setVisible(extranjera);
  layCapturadoMonedaExtranjera->setVisible(extranjera);
  Layout352->setMinimumHeight(extranjera ? kAlturaCapturadoExtranjera : kAlturaCapturadoBase);
  // A provisional figure, which the sum set off by the next line replaces. The cash must therefore
  // be written last: a label set after it would overwrite the sum.
  lblTotalCapturadoMonedaCliente->setText(lblTotalRestaMonedaCliente->text());
  edtPagoEfectivoAgil->setText(FormatearNumero(moneda.ImporteAPagar, MascaraNumero()));
}

void ModalPagoVentaAgil::SumaFormasPago() {
  // The zarvo:: prefix is needed, since inside the class the plain name finds this method.
  const SumaPagoAgil suma = zarvo::SumaFormasPago(Captura(), claveBase_, caja_);
  // On an invalid capture the labels keep the last good sum.
  if (!suma.Valido) return;
  lblTotalCapturadoMonedaCliente->setText(suma.TextoMonedaBase);
  if (!suma.TextoMonedaExtranjera.isEmpty())
    lblTotalCapturadoMonedaExtranjera->setText(suma.TextoMonedaExtranjera);
}

void ModalPagoVentaAgil::hideEvent(QHideEvent* evento) {
  QFrame::hideEvent(evento);
  // Hidden with its page the module stays open: only its own hide closes it.
  if (!isHidden()) return;
  // Back to the taller minimum; the next opening with currencies sets it again from the one
  // chosen.
  Layout352->setMinimumHeight(kAlturaCapturadoExtranjera);
  MostrarMensaje({});
  emit Cerrado();
}

void ModalPagoVentaAgil::MostrarMensaje(const QString& texto) {
  // An empty text hides the label, and the layout then gives it no room.
  lblMensajeModuloPagoAgil->setText(texto);
  lblMensajeModuloPagoAgil->setVisible(!texto.isEmpty());
}

}  // namespace zarvo::ui
