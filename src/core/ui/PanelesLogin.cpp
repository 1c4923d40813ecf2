/*
 * Builds the floating panels used around the login and the synchronisation: a busy overlay, a
 * download panel and two notices. Each constructor leaves its panel hidden, and the buttons do no
 * more than emit a signal; showing, hiding and reacting are left to whoever holds the panel. The
 * download panel has two shapes, question and progress, told apart by fixed heights and by which
 * rows are visible. A run that switched it to progress must be followed by Restaurar before the
 * question is offered again.
 */
#include "core/ui/PanelesLogin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/CadenaFoco.h"
#include "core/ui/Nombrado.h"
#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {
namespace {

// The font size is set in pixels, like the fixed pixel widths of the panels. Word wrap lets a long
// message grow downwards inside a panel that cannot get wider.
QLabel* Etiqueta(const QString& texto, const char* nombre, int tamano, QWidget* padre) {
  auto* etiqueta = Nombrado(new QLabel(texto, padre), nombre);
  etiqueta->setAlignment(Qt::AlignCenter);
  etiqueta->setWordWrap(true);
  QFont fuente = etiqueta->font();
  fuente.setPixelSize(tamano);
  etiqueta->setFont(fuente);
  return etiqueta;
}

void PrepararPanel(QFrame* panel, const char* nombre, int ancho) {
  panel->setObjectName(QLatin1String(nombre));
  EstiloRectanguloBlanco(panel);
  panel->setFixedWidth(ancho);
  // An explicit hide keeps the panel out of sight when its parent is shown; without it Qt would
  // show the child along with the window.
  panel->hide();
}

}  // namespace

PanelProgreso::PanelProgreso(QWidget* parent) : QFrame(parent) {
  PrepararPanel(this, "rectFondoProgressDialog", 100);
  auto* caja = Nombrado(new QFrame(this), "RecProgressDialog");
  caja->setFixedSize(100, 100);
  IndicadorProgressDlg = Nombrado(new QProgressBar(caja), "IndicadorProgressDlg");
  IndicadorProgressDlg->setFixedSize(80, 80);
  IndicadorProgressDlg->setTextVisible(false);
  auto* centro = new QVBoxLayout(caja);
  centro->addWidget(IndicadorProgressDlg, 0, Qt::AlignCenter);
  lblMensajeProgreso = Etiqueta(QString(), "lblMensajeProgreso", 16, this);
  lblMensajeProgreso->setContentsMargins(12, 0, 12, 12);
  lblMensajeProgreso->hide();
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(caja, 0, Qt::AlignHCenter);
  capa->addWidget(lblMensajeProgreso);
  // Runs last because stopping also clears the text, which needs lblMensajeProgreso to exist
  // already. It leaves the panel still, without text and 100 wide.
  ActivarIndicador(false);
}

// Starting leaves the text as it is; stopping clears it and so brings the panel back to its square
// width. PanelEnvioVentas starts it, then sets the text, and needs a single call to undo both.
void PanelProgreso::ActivarIndicador(bool activo) {
  // A bar without a range moves on its own.
  IndicadorProgressDlg->setRange(0, activo ? 0 : 1);
  IndicadorProgressDlg->setEnabled(activo);
  // The text belongs to the wait: it goes with it.
  if (!activo) MostrarTexto({});
}

// Text, visibility and width change together: a sentence gives a panel 380 wide with the label
// shown, an empty string gives 100 and hides the label.
void PanelProgreso::MostrarTexto(const QString& texto) {
  lblMensajeProgreso->setText(texto);
  lblMensajeProgreso->setVisible(!texto.isEmpty());
  // Wide enough for a sentence on two lines; the bare square stays square.
  setFixedWidth(texto.isEmpty() ? 100 : 380);
}

QString PanelProgreso::Texto() const { return lblMensajeProgreso->text(); }

PanelDescarga::PanelDescarga(QWidget* parent) : QFrame(parent) {
  PrepararPanel(this, "rectFondoSincRapida", 500);
  Rectangle45 = Nombrado(new QFrame(this), "Rectangle45");
  Rectangle45->setFixedHeight(250);

  Layout160 = Nombrado(new QWidget(Rectangle45), "Layout160");
  auto* encabezado = new QVBoxLayout(Layout160);
  encabezado->addWidget(
      Etiqueta(QStringLiteral("¿Ejecutar sincronización completa?"), "Label160", 20, Layout160));

  ProgressBar1 = Nombrado(new QProgressBar(Rectangle45), "ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);

  Layout162 = Nombrado(new QWidget(Rectangle45), "Layout162");
  spdbtnIniciarSincronizacionRapida =
      Nombrado(new QPushButton(QStringLiteral("&Aceptar"), Layout162), "spdbtnIniciarSincronizacionRapida");
  spdbtnCancelarSincronizacionRapida =
      Nombrado(new QPushButton(QStringLiteral("&Cancelar"), Layout162), "spdbtnCancelarSincronizacionRapida");
  auto* botones = new QHBoxLayout(Layout162);
  botones->addWidget(spdbtnIniciarSincronizacionRapida);
  botones->addWidget(spdbtnCancelarSincronizacionRapida);

  lytMensajeSinc = Nombrado(new QWidget(Rectangle45), "lytMensajeSinc");
  // One pixel high, the message row stays in the layout but takes next to no room under the
  // question. PrepararDescarga and MostrarCorridaIniciada open it to 30, and Restaurar closes it
  // again.
  lytMensajeSinc->setFixedHeight(1);
  lblMensajeSinc = Etiqueta(QString(), "lblMensajeSinc", 15, lytMensajeSinc);
  auto* mensaje = new QVBoxLayout(lytMensajeSinc);
  mensaje->setContentsMargins(0, 0, 0, 0);
  mensaje->addWidget(lblMensajeSinc);

  lblContadorActualizacion = Etiqueta(QStringLiteral("Sincronizando 0/100 Configuraciones"),
                                      "lblContadorActualizacion", 14, Rectangle45);
  lblContadorActualizacion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblContadorActualizacion->hide();

  auto* contenido = new QVBoxLayout(Rectangle45);
  contenido->addWidget(Layout160);
  contenido->addWidget(lytMensajeSinc);
  contenido->addWidget(ProgressBar1);
  contenido->addWidget(lblContadorActualizacion);
  contenido->addWidget(Layout162);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(Rectangle45);
  connect(spdbtnIniciarSincronizacionRapida, &QPushButton::clicked, this, &PanelDescarga::AceptarPulsado);
  connect(spdbtnCancelarSincronizacionRapida, &QPushButton::clicked, this, &PanelDescarga::CancelarPulsado);
}

// The progress shape: with question and buttons hidden, 130 is enough for message, bar and counter
// instead of 250. The counter is shown empty here; a caller that wants none hides it afterwards,
// as PanelEnvioVentas does with MostrarContador(false).
void PanelDescarga::PrepararDescarga() {
  lblMensajeSinc->clear();
  lytMensajeSinc->setFixedHeight(30);
  Rectangle45->setFixedHeight(130);
  Layout160->hide();
  Layout162->hide();
  lblContadorActualizacion->clear();
  lblContadorActualizacion->show();
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
}

// Undoes PrepararDescarga row by row. The range goes back to 0 to 100 because FijarTotal or
// AvanzarHasta may have left another maximum. The buttons' enabled state is not touched: after
// MostrarCorridaIniciada it comes back through HabilitarBotones(true).
void PanelDescarga::Restaurar() {
  lblMensajeSinc->clear();
  lytMensajeSinc->setFixedHeight(1);
  Rectangle45->setFixedHeight(250);
  Layout160->show();
  Layout162->show();
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  lblContadorActualizacion->clear();
  lblContadorActualizacion->hide();
}

void PanelDescarga::MostrarConteoSincEntidades(int actual, const QString& entidad, int total) {
  if (actual == 0) ProgressBar1->setValue(0);
  lblContadorActualizacion->setVisible(total != 0);
  lblContadorActualizacion->setText(
      QStringLiteral("Sincronizando %1/%2 %3").arg(actual).arg(total).arg(entidad));
}

void PanelDescarga::MostrarTitulo(const QString& titulo) { lblMensajeSinc->setText(titulo); }

void PanelDescarga::FijarTotal(int total) { ProgressBar1->setMaximum(total); }

// The maximum is raised before the value because QProgressBar ignores a value beyond its range.
// With a maximum of 100, AvanzarHasta(120, 150) first moves it to 150 and then shows 120;
// AvanzarHasta(20, 50) keeps 100 and shows 20.
void PanelDescarga::AvanzarHasta(int actual, int total) {
  if (ProgressBar1->maximum() < total) ProgressBar1->setMaximum(total);
  ProgressBar1->setValue(actual);
}

void PanelDescarga::MostrarPregunta() { Layout160->show(); }

void PanelDescarga::HabilitarBotones(bool habilitados) {
  spdbtnIniciarSincronizacionRapida->setEnabled(habilitados);
  spdbtnCancelarSincronizacionRapida->setEnabled(habilitados);
}

void PanelDescarga::EnfocarAceptar() { spdbtnIniciarSincronizacionRapida->setFocus(); }

// Unlike PrepararDescarga, this leaves the height, the question and the buttons in view, and takes
// the buttons by disabling them, so the run cannot be started twice from here.
void PanelDescarga::MostrarCorridaIniciada() {
  lytMensajeSinc->setFixedHeight(30);
  lblMensajeSinc->clear();
  HabilitarBotones(false);
  lblContadorActualizacion->clear();
  lblContadorActualizacion->hide();
}

void PanelDescarga::MostrarContador(bool visible) { lblContadorActualizacion->setVisible(visible); }

void PanelDescarga::RegistrarFoco() {
  (new CadenaFoco(this))->Boton(spdbtnIniciarSincronizacionRapida).Boton(spdbtnCancelarSincronizacionRapida);
  EscapeCancela(this, spdbtnCancelarSincronizacionRapida);
}

AvisoErrorLogin::AvisoErrorLogin(QWidget* parent) : QFrame(parent) {
  PrepararPanel(this, "recFondoMensajeLogin2", 420);
  lblMsgLogin2 = Etiqueta(QString(), "lblMsgLogin2", 18, this);
  spdbtAcptarMensajeLogin2 =
      Nombrado(new QPushButton(QStringLiteral("Ok"), this), "spdbtAcptarMensajeLogin2");
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(Etiqueta(QStringLiteral("ERROR"), "lblTituloMensajeLogin2", 22, this));
  capa->addWidget(lblMsgLogin2);
  capa->addWidget(spdbtAcptarMensajeLogin2, 0, Qt::AlignHCenter);
  connect(spdbtAcptarMensajeLogin2, &QPushButton::clicked, this, &AvisoErrorLogin::AceptarPulsado);
}

void AvisoErrorLogin::MostrarMensaje(const QString& texto) { lblMsgLogin2->setText(texto); }

void AvisoErrorLogin::RegistrarFoco() { (new CadenaFoco(this))->Boton(spdbtAcptarMensajeLogin2); }

AvisoUsuariosActivos::AvisoUsuariosActivos(QWidget* parent) : QFrame(parent) {
  PrepararPanel(this, "rectFondoUsuariosActivos", 420);
  lstUsuariosActivos = Nombrado(new QListWidget(this), "lstUsuariosActivos");
  auto* marco = Nombrado(new QFrame(this), "recAceptarUsuariosActivos");
  EstiloGradienteMoradoRedondeado(marco);
  spdbtnAceptarUsuariosActivos =
      Nombrado(new QPushButton(QStringLiteral("Aceptar"), marco), "spdbtnAceptarUsuariosActivos");
  spdbtnAceptarUsuariosActivos->setFlat(true);
  auto* boton = new QVBoxLayout(marco);
  boton->setContentsMargins(0, 0, 0, 0);
  boton->addWidget(spdbtnAceptarUsuariosActivos);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(lstUsuariosActivos);
  capa->addWidget(marco);
  connect(spdbtnAceptarUsuariosActivos, &QPushButton::clicked, this, &AvisoUsuariosActivos::AceptarPulsado);
}

// Clearing first makes the call a replacement, so opening the notice again does not pile up
// earlier names; an empty list leaves it blank.
void AvisoUsuariosActivos::MostrarUsuarios(const QStringList& usuarios) {
  lstUsuariosActivos->clear();
  lstUsuariosActivos->addItems(usuarios);
}

void AvisoUsuariosActivos::RegistrarFoco() {
  (new CadenaFoco(this))
      ->Control(lstUsuariosActivos)
      .Boton(spdbtnAceptarUsuariosActivos, spdbtnAceptarUsuariosActivos->parentWidget());
}

}  // namespace zarvo::ui
