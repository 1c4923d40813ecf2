#include "support/VentanaFalsa.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sincronizar.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PanelesLogin.h"

namespace zarvo::pruebas {

VentanaFalsa::VentanaFalsa(Sesion& sesion, AlmacenLocal& almacen, Avisos& avisos)
    : sesion_(sesion), almacen_(almacen), avisos_(avisos) {
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(0, 0, 0, 0);
  barra_ = new QFrame(this);
  barra_->setObjectName(QStringLiteral("trectToolbar"));
  auto* fila = new QHBoxLayout(barra_);
  auto* boton = new QPushButton(QStringLiteral("\u2630"), barra_);
  auto* cubierta = new QWidget(barra_);
  auto* signo = new QWidget(barra_);
  signo->setObjectName(QStringLiteral("lytModoGerente"));
  signo->hide();
  fila->addWidget(boton);
  fila->addWidget(cubierta);
  fila->addWidget(signo);
  columna->addWidget(barra_);
  paginas_ = new QStackedWidget(this);
  paginas_->setObjectName(QStringLiteral("TabControl1"));
  columna->addWidget(paginas_, 1);
  // The layer belongs to no layout, since it must cover the toolbar and pages; its geometry is
  // therefore set by hand on resize and before a modal shows.
  capa_ = new QWidget(this);
  capa_->setObjectName(QStringLiteral("trectFondoFlotante"));
  capa_->setAttribute(Qt::WA_TransparentForMouseEvents);
  progreso_ = new ui::PanelProgreso(capa_);
  descarga_ = new ui::PanelDescarga(capa_);
  usuariosActivos_ = new ui::AvisoUsuariosActivos(capa_);
  // Manager mode comes before the menu, which takes a reference to it.
  gerente_ = new ui::ModoGerente(*this, barra_, signo);
  menu_ = new ui::MenuLateral(*this, *gerente_, this, boton, cubierta);
  // The callback uses this window and its progress panel, so it is set once the panel exists, and
  // the destructor waits for the jobs before either goes.
  trabajos_.EstablecerEspera([this](Trabajos::Espera espera, bool mostrar, const QString& texto) {
    ui::MostrarEspera(*this, *progreso_, espera, mostrar, texto);
  });
  resize(1024, 700);
  qApp->installEventFilter(this);
}

VentanaFalsa::~VentanaFalsa() {
  // The filter goes first: it reads the key table and the page map, which are destroyed before the
  // QWidget base is.
  qApp->removeEventFilter(this);
  trabajos_.Esperar();
  // Hidden while whole, as the window does: the pages' hide handlers call
  // back into the shell.
  hide();
}

void VentanaFalsa::Arrancar() {
  for (const auto& reaccion : arranque_) reaccion();
}

void VentanaFalsa::MostrarExcepcion(const std::exception& e, const QString& contexto) {
  // Shown and logged, as the window does.
  const QString texto = TextoExcepcion(e, contexto);
  avisos_.Mostrar(texto);
  EscribirLogExcepciones(texto);
}

void VentanaFalsa::AgregarPagina(ui::Pagina pagina, QWidget* widget) {
  mapaPaginas_[pagina] = widget;
  // One widget may serve several pages: each gets its map entry, but the stack holds the widget
  // once.
  if (paginas_->indexOf(widget) < 0) paginas_->addWidget(widget);
}

bool VentanaFalsa::MostrarPagina(ui::Pagina pagina) {
  QWidget* widget = WidgetPagina(pagina);
  // An unknown page is refused before the current one is asked to give way, so a failed call of
  // that kind does not disturb it. If the current page refuses to be left, the stack stays as it
  // was.
  if (!widget || !DejarPaginaActual(pagina)) return false;
  paginas_->setCurrentWidget(widget);
  return true;
}

QWidget* VentanaFalsa::WidgetPagina(ui::Pagina pagina) const {
  const auto it = mapaPaginas_.find(pagina);
  return it == mapaPaginas_.end() ? nullptr : it->second;
}

std::optional<ui::Pagina> VentanaFalsa::PaginaActual() const {
  // Looks the widget up backwards; for one shared by several pages, the first in the map's order
  // is the answer.
  for (const auto& [pagina, widget] : mapaPaginas_)
    if (widget == paginas_->currentWidget()) return pagina;
  return std::nullopt;
}

QWidget* VentanaFalsa::WidgetPaginaActual() const { return paginas_->currentWidget(); }

void VentanaFalsa::RegistrarCambioPagina(std::function<void()> reaccion) {
  // With this as context, the connection ends with the window. The signal comes when the current
  // page changes, so showing the page already in front runs no reaction.
  connect(paginas_, &QStackedWidget::currentChanged, this, [reaccion = std::move(reaccion)] { reaccion(); });
}

QString VentanaFalsa::TextoPaginaActiva() const {
  const QWidget* pagina = paginas_->currentWidget();
  return pagina ? pagina->windowTitle() : QString();
}

void VentanaFalsa::MostrarModal(QWidget* panel) {
  // Changing a widget's parent hides it, so this comes before show() below.
  if (panel->parentWidget() != capa_) panel->setParent(capa_);
  capa_->setGeometry(rect());
  capa_->raise();
  panel->adjustSize();
  // Needs the size adjustSize has just set: a panel of 400 by 300 on a layer of 1024 by 700 goes
  // to 312, 200.
  panel->move((capa_->width() - panel->width()) / 2, (capa_->height() - panel->height()) / 2);
  panel->show();
  panel->raise();
}

void VentanaFalsa::OcultarModales() {
  for (const QPointer<QWidget>& panel : modales_)
    if (panel) panel->hide();
}

// Disables the stack alone; the toolbar and the layer of panels keep their state.
void VentanaFalsa::HabilitarPaginas(bool habilitadas) { paginas_->setEnabled(habilitadas); }

bool VentanaFalsa::PaginasHabilitadas() const { return paginas_->isEnabled(); }

void VentanaFalsa::RegistrarTeclaAbajo(int tecla, ManejadorTecla manejador,
                                       std::optional<ui::Pagina> pagina) {
  // The first argument tells key down (true) from key up (false); without a page the optional is
  // passed on empty.
  teclas_.Registrar(true, tecla, std::move(manejador), pagina);
}

void VentanaFalsa::RegistrarTeclaArriba(int tecla, ManejadorTecla manejador,
                                        std::optional<ui::Pagina> pagina) {
  teclas_.Registrar(false, tecla, std::move(manejador), pagina);
}

// The qualified name is needed: a plain Sincronizar would find this method and call itself without
// end.
void VentanaFalsa::Sincronizar(const std::function<void()>& fn) { zarvo::Sincronizar(fn); }

void VentanaFalsa::IniciarTrabajo(const ResultadoInicioSesion& inicio) {
  for (const auto& reaccion : inicioTrabajo_) reaccion(inicio);
}

void VentanaFalsa::TerminarSincronizacionExterna() {
  for (const auto& reaccion : sincExternaTerminada_) reaccion();
}

void VentanaFalsa::RegistrarEtiquetaUltimaSinc(QLabel* etiqueta) {
  etiquetasUltimaSinc.emplace_back(etiqueta);
}

void VentanaFalsa::LeerConfiguracionWSDL() {
  for (const auto& reaccion : configuracionLeida_) reaccion();
}

void VentanaFalsa::AgregarABarra(QWidget* control) {
  control->setParent(barra_);
  barra_->layout()->addWidget(control);
}

bool VentanaFalsa::eventFilter(QObject* objeto, QEvent* evento) {
  // The application's events pass here whatever object they are for; returning true keeps the
  // event from that object.
  return teclas_.Atender(this, objeto, evento, PaginaActual());
}

void VentanaFalsa::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  capa_->setGeometry(rect());
}

}  // namespace zarvo::pruebas
