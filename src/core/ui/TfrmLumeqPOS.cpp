#include "core/ui/TfrmLumeqPOS.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/AvisoInicioSesion.h"
#include "core/AvisosCajero.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sincronizar.h"
#include "core/Trabajos.h"
#include "core/formats/Fechas.h"
#include "core/modules/LNCajas.h"
#include "core/modules/LNConfiguracion.h"
#include "core/modules/LNControl.h"
#include "core/modules/LNPermisosOperacion.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/ui/Activacion.h"
#include "core/ui/AvisosQt.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/ControladorLogin.h"
#include "core/ui/EtiquetaUltimaSincronizacion.h"
#include "core/ui/FechaDelDia.h"
#include "core/ui/FocoPaneles.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/PantallaSincronizacionVentana.h"
#include "core/ui/UnidadEstilos.h"
#include "sync/DescargaCompleta.h"
#include "sync/ResumenSincronizacion.h"

namespace zarvo::ui {
namespace {

// The floating layer: transparent and click-through while no panel is
// open; a dark veil that takes the clicks while one is.
class CapaModal : public QWidget {
 public:
  explicit CapaModal(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("trectFondoFlotante"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  bool HayPanelVisible() const {
    for (QObject* hijo : children())
      if (auto* panel = qobject_cast<QWidget*>(hijo); panel && panel->isVisible()) return true;
    return false;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!HayPanelVisible()) return;
    QPainter pintor(this);
    pintor.fillRect(rect(), QColor(0, 0, 0, 140));
  }
};

}  // namespace

TfrmLumeqPOS::TfrmLumeqPOS(Sesion& sesion, AlmacenLocal& almacen, std::unique_ptr<Avisos> avisos,
                           QWidget* parent)
    : QMainWindow(parent), sesion_(sesion), trabajos_(std::make_unique<Trabajos>()), almacen_(almacen) {
  // Every message of every page goes through here: no engine or reader text
  // reaches the cashier as it is.
  if (!avisos) avisos = std::make_unique<AvisosQt>(this);
  avisos_ = std::make_unique<AvisosCajero>(std::move(avisos));
  ConstruirVentana();
  // The busy overlay of a job that asks for it; with the pages blocked too.
  trabajos_->EstablecerEspera([this](Trabajos::Espera espera, bool mostrar, const QString& texto) {
    MostrarEspera(*this, *rectFondoProgressDialog, espera, mostrar, texto);
  });
}

void TfrmLumeqPOS::Iniciar() {
  FormCreate();
  qApp->installEventFilter(this);
}

TfrmLumeqPOS::~TfrmLumeqPOS() {
  qApp->removeEventFilter(this);
  // Deleting the pages below changes the page shown: nothing is told then.
  disconnect(TabControl1, &QStackedWidget::currentChanged, this, nullptr);
  // Jobs use the store and answer to the pages: both must outlive them.
  trabajos_->Esperar();
  // Closing the window below moves the focus out of an edit, whose handlers
  // would then run against this window's members, already gone.
  for (QWidget* control : findChildren<QWidget*>()) control->blockSignals(true);
  // A window still shown is hidden here, while it is whole: the pages' hide
  // handlers (a modal closed as a cancel) call back into it, which from
  // QWidget's destructor would reach a Ventana already taken down.
  hide();
}

void TfrmLumeqPOS::ConstruirVentana() {
  setObjectName(QStringLiteral("frmLumeqPOS"));
  auto* central = new QWidget(this);
  auto* columna = new QVBoxLayout(central);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);

  trectToolbar = new QFrame(central);
  trectToolbar->setObjectName(QStringLiteral("trectToolbar"));
  auto* filaToolbar = new QHBoxLayout(trectToolbar);
  lytElementosToolBar = new QWidget(trectToolbar);
  lytElementosToolBar->setObjectName(QStringLiteral("lytElementosToolBar"));
  auto* elementos = new QHBoxLayout(lytElementosToolBar);
  elementos->setContentsMargins(0, 0, 0, 0);
  imgEmpresaLogo = new QLabel(lytElementosToolBar);
  imgEmpresaLogo->setObjectName(QStringLiteral("imgEmpresaLogo"));
  elementos->addWidget(imgEmpresaLogo);
  lytModoGerente = new QLabel(QStringLiteral("Modo Gerente"), lytElementosToolBar);
  lytModoGerente->setObjectName(QStringLiteral("lytModoGerente"));
  lytModoGerente->hide();
  elementos->addWidget(lytModoGerente);
  lblNombreVendedorToolBar = new QLabel(lytElementosToolBar);
  lblNombreVendedorToolBar->setObjectName(QStringLiteral("lblNombreVendedorToolBar"));
  elementos->addWidget(lblNombreVendedorToolBar);
  elementos->addStretch();
  filaToolbar->addWidget(ConstruirBotonMenu(trectToolbar));
  filaToolbar->addWidget(lytElementosToolBar, 1);
  lblFechaActual = new QLabel(trectToolbar);
  lblFechaActual->setObjectName(QStringLiteral("lblFechaActual"));
  filaToolbar->addWidget(lblFechaActual);
  fechaBarra_ = new FechaDelDia(lblFechaActual);
  columna->addWidget(trectToolbar);

  TabControl1 = new QStackedWidget(central);
  TabControl1->setObjectName(QStringLiteral("TabControl1"));
  tbitemLoginPage = new PaginaLogin(TabControl1);
  AgregarPagina(Pagina::Login, tbitemLoginPage);
  columna->addWidget(TabControl1, 1);
  setCentralWidget(central);
  // The terminal fills its screen, with or without a window manager.
  if (const QScreen* pantalla = screen()) resize(pantalla->availableGeometry().size());

  trectFondoFlotante = new CapaModal(central);
  trectFondoFlotante->setGeometry(central->rect());
  rectFondoSincRapida = new PanelDescarga(trectFondoFlotante);
  rectFondoProgressDialog = new PanelProgreso(trectFondoFlotante);
  recFondoMensajeLogin2 = new AvisoErrorLogin(trectFondoFlotante);
  rectFondoUsuariosActivos = new AvisoUsuariosActivos(trectFondoFlotante);
  pantallaSinc_ = std::make_unique<PantallaSincronizacionVentana>(*this, *rectFondoSincRapida);
  ConstruirAvisoSincronizacion(central);
  EstiloRectanguloBlanco(trectToolbar);
  // Pages put their panels on the layer and take part in manager mode, so
  // they are added after both exist.
  modoGerente = new ModoGerente(*this, trectToolbar, lytModoGerente);
  MenuLumeqPos = new MenuLateral(*this, *modoGerente, central, btnMuestraMenu, trectCubreMenu);
  // The menu key, where a click could reach the button: nothing over the pages.
  RegistrarTeclaAbajo(kTeclaMenu, [this] {
    if (static_cast<CapaModal*>(trectFondoFlotante)->HayPanelVisible() ||
        rectProcesoDeSincronizacionAutomaticoIniciado->isVisible() || !TabControl1->isEnabled())
      return false;
    return MenuLumeqPos->TeclaMenu();
  });
  // Before the login hands it over, the button opens nothing: no ring reaches it.
  CadenaFoco::ControlDeVentana(btnMuestraMenu, [this] { return MenuLumeqPos->BotonActivo(); });
  MenuLumeqPos->AvisoTrasCierre = [this](const QString& aviso) {
    tbitemLoginPage->MostrarAviso(aviso);
    GuardarAvisoInicioSesion(aviso);
  };
  MenuLumeqPos->RegistrarCierreSesion({}, [this] {
    tbitemLoginPage->Reiniciar();
    modoGerente->LimpiarAlCerrarSesion();
    trectToolbar->hide();
    lytElementosToolBar->hide();
    imgEmpresaLogo->hide();
    lblNombreVendedorToolBar->clear();
  });
}

void TfrmLumeqPOS::AgregarPagina(Pagina pagina, QWidget* widget) {
  paginas_[pagina] = widget;
  if (TabControl1->indexOf(widget) < 0) TabControl1->addWidget(widget);
}

bool TfrmLumeqPOS::MostrarPagina(Pagina pagina) {
  QWidget* widget = WidgetPagina(pagina);
  if (!widget || !DejarPaginaActual(pagina)) return false;
  TabControl1->setCurrentWidget(widget);
  return true;
}

void TfrmLumeqPOS::RegistrarSalidaPagina(Pagina pagina, std::function<bool()> paso) {
  salidas_.Registrar(pagina, std::move(paso));
}

bool TfrmLumeqPOS::DejarPaginaActual(Pagina destino) { return salidas_.Dejar(PaginaActual(), destino); }

QWidget* TfrmLumeqPOS::WidgetPagina(Pagina pagina) const {
  const auto it = paginas_.find(pagina);
  return it == paginas_.end() ? nullptr : it->second;
}

std::optional<Pagina> TfrmLumeqPOS::PaginaActual() const {
  const QWidget* actual = TabControl1->currentWidget();
  for (const auto& [pagina, widget] : paginas_)
    if (widget == actual) return pagina;
  return std::nullopt;
}

QWidget* TfrmLumeqPOS::WidgetPaginaActual() const { return TabControl1->currentWidget(); }

void TfrmLumeqPOS::RegistrarCambioPagina(std::function<void()> reaccion) {
  connect(TabControl1, &QStackedWidget::currentChanged, this,
          [reaccion = std::move(reaccion)] { reaccion(); });
}

void TfrmLumeqPOS::HabilitarPaginas(bool habilitadas) { TabControl1->setEnabled(habilitadas); }

void TfrmLumeqPOS::RegistrarInicioTrabajo(std::function<void(const ResultadoInicioSesion&)> reaccion) {
  inicioTrabajo_.push_back(std::move(reaccion));
}

void TfrmLumeqPOS::RegistrarListaAlmacenes(std::function<void()> limpiar,
                                           std::function<void(const QString&)> agregar) {
  pantallaSinc_->RegistrarListaAlmacenes(std::move(limpiar), std::move(agregar));
}

void TfrmLumeqPOS::RegistrarConfiguracionLeida(std::function<void()> reaccion) {
  configuracionLeida_.push_back(std::move(reaccion));
}

void TfrmLumeqPOS::MostrarBarraHerramientas(bool visible) { trectToolbar->setVisible(visible); }

void TfrmLumeqPOS::MostrarElementosBarra(const QString& usuario) {
  MenuLumeqPos->ActivarBotonMenu();
  lytElementosToolBar->show();
  lblNombreVendedorToolBar->setText(usuario);
}

void TfrmLumeqPOS::AgregarABarra(QWidget* control) {
  control->setParent(lytElementosToolBar);
  lytElementosToolBar->layout()->addWidget(control);
}

void TfrmLumeqPOS::MostrarErrorLogin(const QString& texto) {
  recFondoMensajeLogin2->MostrarMensaje(texto);
  MostrarModal(recFondoMensajeLogin2);
}

void TfrmLumeqPOS::IniciarTrabajo(const ResultadoInicioSesion& inicio) {
  fechaBarra_->Refrescar();
  // Whoever logged in was told what waits.
  GuardarAvisoInicioSesion({});
  for (const auto& reaccion : inicioTrabajo_) reaccion(inicio);
  // The login may have written a new last synchronisation.
  ObtenerFechaUltimaSinc();
}

void TfrmLumeqPOS::RegistrarAlmacenDanado(std::function<void()> reaccion) {
  almacenDanado_.push_back(std::move(reaccion));
}

void TfrmLumeqPOS::RegistrarArranque(std::function<void()> reaccion) {
  arranque_.push_back(std::move(reaccion));
}

void TfrmLumeqPOS::RegistrarModalFlotante(QWidget* panel) { modales_.emplace_back(panel); }

// The menu button, under a cover until the login hands it the drawer.
QWidget* TfrmLumeqPOS::ConstruirBotonMenu(QWidget* padre) {
  auto* lugar = new QWidget(padre);
  lugar->setFixedSize(44, 40);
  auto* pila = new QStackedLayout(lugar);
  pila->setStackingMode(QStackedLayout::StackAll);
  btnMuestraMenu = new QPushButton(QStringLiteral("\u2630"), lugar);
  btnMuestraMenu->setObjectName(QStringLiteral("btnMuestraMenu"));
  btnMuestraMenu->setFlat(true);
  // Reached by Tab, it shows the focus as the page's buttons do.
  btnMuestraMenu->setStyleSheet(
      QStringLiteral("QPushButton { border: none; } QPushButton:focus { background: #563D7C; color: white; "
                     "border-radius: 4px; }"));
  QFont fuente = btnMuestraMenu->font();
  fuente.setPixelSize(24);
  btnMuestraMenu->setFont(fuente);
  trectCubreMenu = new QFrame(lugar);
  trectCubreMenu->setObjectName(QStringLiteral("trectCubreMenu"));
  EstiloRectanguloBlanco(trectCubreMenu);
  pila->addWidget(btnMuestraMenu);
  pila->addWidget(trectCubreMenu);
  trectCubreMenu->hide();
  return lugar;
}

void TfrmLumeqPOS::ConstruirAvisoSincronizacion(QWidget* central) {
  auto* aviso = new QFrame(central);
  rectProcesoDeSincronizacionAutomaticoIniciado = aviso;
  aviso->setObjectName(QStringLiteral("rectProcesoDeSincronizacionAutomaticoIniciado"));
  aviso->setStyleSheet(
      QStringLiteral("#rectProcesoDeSincronizacionAutomaticoIniciado{background:rgba(0,0,0,115);}"));
  auto* columna = new QVBoxLayout(aviso);
  auto* etiqueta = new QLabel(
      QStringLiteral("Proceso de sincronización automática en curso, espere un momento por favor..."), aviso);
  etiqueta->setObjectName(QStringLiteral("Label153"));
  etiqueta->setAlignment(Qt::AlignCenter);
  etiqueta->setWordWrap(true);
  etiqueta->setStyleSheet(QStringLiteral("color:white; font-size:50pt;"));
  columna->addWidget(etiqueta, 1);
  auto* marco = new QFrame(aviso);
  marco->setObjectName(QStringLiteral("recVerificarSincTerminada"));
  marco->setFixedSize(400, 50);
  auto* boton = new QPushButton(QStringLiteral("Verificar Sincronización Terminada"), marco);
  boton->setObjectName(QStringLiteral("spdbtnVerificarSincTerminada"));
  boton->setFlat(true);
  boton->setStyleSheet(QStringLiteral("color:white; font-size:18pt;"));
  auto* capaBoton = new QVBoxLayout(marco);
  capaBoton->setContentsMargins(0, 0, 0, 0);
  capaBoton->addWidget(boton);
  columna->addWidget(marco, 0, Qt::AlignHCenter);
  connect(boton, &QPushButton::clicked, this, &TfrmLumeqPOS::spdbtnVerificarSincTerminadaClick);
  // The notice covers the whole window: the keyboard stays on its button.
  (new CadenaFoco(aviso))->Boton(boton, marco);
  aviso->hide();
}

bool TfrmLumeqPOS::VerificarSeEstaSincronizando() {
  const bool activo = configuracion::TimerBloqueoActivo();
  Sincronizar([this, activo] {
    auto* aviso = rectProcesoDeSincronizacionAutomaticoIniciado;
    if (activo) {
      aviso->setGeometry(centralWidget()->rect());
      aviso->raise();
      aviso->show();
    } else {
      aviso->hide();
    }
  });
  return activo;
}

void TfrmLumeqPOS::CambiaEstatusControl(int valor) {
  try {
    configuracion::CambiaEstatusControl(valor);
    if (valor == 0) Sincronizar([this] { rectProcesoDeSincronizacionAutomaticoIniciado->hide(); });
  } catch (const std::exception& e) {
    const QString texto = TextoExcepcion(e, QStringLiteral(" Error al cambiar el control de bloqueo : "));
    Sincronizar([this, texto] { avisos_->Mostrar(texto); });
    EscribirLogExcepciones(texto);
  }
}

void TfrmLumeqPOS::RegistrarSincronizacionExternaTerminada(std::function<void()> reaccion) {
  sincExternaTerminada_.push_back(std::move(reaccion));
}

void TfrmLumeqPOS::RegistrarEtiquetaUltimaSinc(QLabel* etiqueta) {
  etiquetasUltimaSinc_.emplace_back(etiqueta);
}

void TfrmLumeqPOS::spdbtnVerificarSincTerminadaClick() {
  // While the outside process still synchronises the notice stays up.
  if (VerificarSeEstaSincronizando()) return;
  for (const auto& reaccion : sincExternaTerminada_) reaccion();
}

void TfrmLumeqPOS::MostrarConteoSincEntidades(int actual, const QString& entidad, int total) {
  rectFondoSincRapida->MostrarConteoSincEntidades(actual, entidad, total);
}

void TfrmLumeqPOS::MostrarPanelSincronizacion() {
  rectFondoSincRapida->PrepararDescarga();
  MostrarModal(rectFondoSincRapida);
}

void TfrmLumeqPOS::OcultarPanelSincronizacion() {
  rectFondoSincRapida->Restaurar();
  OcultarModal(rectFondoSincRapida);
}

sync::PantallaSincronizacion& TfrmLumeqPOS::PantallaSinc() { return *pantallaSinc_; }

void TfrmLumeqPOS::ObtenerFechaUltimaSinc() {
  std::optional<QString> leyenda;
  try {
    bd::Conexion conexion = almacen_.AbrirConexionTrabajo();
    leyenda = sync::LeyendaParaEtiquetas(conexion);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        TextoExcepcion(e, QStringLiteral(" Error al obtener la fecha de última sincronización: ")));
  }
  if (!leyenda) return;
  Sincronizar([this, texto = *leyenda] {
    for (const QPointer<QLabel>& etiqueta : etiquetasUltimaSinc_)
      if (etiqueta) etiqueta->setText(texto);
  });
}

void TfrmLumeqPOS::FormCreate() {
  setWindowTitle(QStringLiteral("ZarvoPOS"));
  QApplication::setApplicationName(QStringLiteral("ZarvoPOS"));
  sesion_.ReiniciarUsuario();
  sesion_.ReiniciarContextoCaja();
  sesion_.ReiniciarSincronizacion();
  sesion_.ReiniciarModoGerente();
  sesion_.BaseDatosExistia = false;

  if (const QScreen* pantalla = screen()) {
    const QRect area = pantalla->geometry();
    move((area.width() - width()) / 2, (area.height() - height()) / 2);
  }

  trectToolbar->hide();
  TabControl1->setCurrentWidget(tbitemLoginPage);
  fechaBarra_->Refrescar();

  // A store that does not open is reported and the window stays usable;
  // the login tries it again (AbrirAlmacenPendiente).
  const ResultadoApertura apertura = AbrirAlmacenInicio();

  trectFondoFlotante->show();
  trectToolbar->hide();
  lytElementosToolBar->hide();
  imgEmpresaLogo->hide();

  AplicarEstilosBotones();
  login_ = new ControladorLogin(*this, this, *tbitemLoginPage, *rectFondoSincRapida, *recFondoMensajeLogin2,
                                *pantallaSinc_);
  ConectarLoginConMenu();
  login_->CargarDatosConexionInicio();
  RegistrarFocoPaneles(*this, *login_);
  LeerConfiguracionWSDL();

  AvisoInicio aviso{{}, LeerAvisoInicioSesion()};
  if (apertura.Abierta && !apertura.Danada && AvisoAlIniciar) aviso = AvisoAlIniciar(aviso.Archivo);
  tbitemLoginPage->MostrarAviso(aviso.Propio, aviso.Archivo);
  tbitemLoginPage->EnfocarUsuario();
  // A notice shown before the window (a store another writer holds) took
  // the window's activation with it: once the window is on screen, it takes
  // the keys again, in "Usuario".
  if (!apertura.Mensaje.isEmpty())
    ActivarVentana(
        this, [this] { tbitemLoginPage->EnfocarUsuario(); }, true);

  if (apertura.Danada)
    for (const auto& reaccion : almacenDanado_) reaccion();
}

ResultadoApertura TfrmLumeqPOS::AbrirAlmacenInicio() {
  const ResultadoApertura apertura = almacen_.AbrirBaseDatosInicio();
  if (!apertura.Mensaje.isEmpty()) avisos_->Mostrar(apertura.Mensaje);
  if (apertura.Abierta && !apertura.Danada) {
    for (const auto& reaccion : arranque_) reaccion();
    ObtenerFechaUltimaSinc();
  }
  return apertura;
}

bool TfrmLumeqPOS::AbrirAlmacenPendiente() {
  if (almacen_.Abierta()) return true;
  const ResultadoApertura apertura = AbrirAlmacenInicio();
  if (apertura.Danada)
    for (const auto& reaccion : almacenDanado_) reaccion();
  return apertura.Abierta && !apertura.Danada;
}

void TfrmLumeqPOS::ConectarLoginConMenu() {
  EnganchesInicioSesion& enganches = login_->Enganches();
  enganches.ObtenerGenerarBotonesMenu = [this] { MenuLumeqPos->ObtenerGenerarBotonesMenu(); };
  MenuLumeqPos->CajaVentaValida = [this] {
    return ValidarSerieyFolio(sesion_.CajaActual, 2, sesion_.EmpresaActual.FacturacionGlobal);
  };
}

void TfrmLumeqPOS::LeerConfiguracionWSDL() {
  sesion_.UrlServiciosWeb = configuracion::LeerWSDL();
  sesion_.UrlServicioCorreo = configuracion::LeerWSDLEnvioCorreos();
  for (const auto& reaccion : configuracionLeida_) reaccion();
}

void TfrmLumeqPOS::Sincronizar(const std::function<void()>& fn) { zarvo::Sincronizar(fn); }

void TfrmLumeqPOS::OcultarModales() {
  for (const QPointer<QWidget>& panel : modales_)
    if (panel) panel->hide();
  // A panel that is not the navigation's to hide keeps its clicks.
  if (!static_cast<CapaModal*>(trectFondoFlotante)->HayPanelVisible())
    trectFondoFlotante->setAttribute(Qt::WA_TransparentForMouseEvents);
  trectFondoFlotante->update();
}

void TfrmLumeqPOS::OcultarModal(QWidget* panel) {
  panel->hide();
  if (!static_cast<CapaModal*>(trectFondoFlotante)->HayPanelVisible())
    trectFondoFlotante->setAttribute(Qt::WA_TransparentForMouseEvents);
  trectFondoFlotante->update();
}

void TfrmLumeqPOS::MostrarExcepcion(const std::exception& e, const QString& contexto) {
  const QString texto = TextoExcepcion(e, contexto);
  // A failure put in the cashier's words is logged where it is put.
  if (!MensajeParaCajero(texto)) EscribirLogExcepciones(texto);
  avisos_->Mostrar(texto);
}

QString TfrmLumeqPOS::UsuarioLogin() const { return tbitemLoginPage->Usuario().toLower().trimmed(); }

QString TfrmLumeqPOS::UsuarioComoSeEscribio() const { return tbitemLoginPage->Usuario(); }

QString TfrmLumeqPOS::TextoPaginaActiva() const {
  const QWidget* pagina = TabControl1->currentWidget();
  return pagina ? pagina->windowTitle() : QString();
}

namespace {

// A panel is read whole on a small screen: a grid's column as wide as its
// title, a combo as wide as its longest choice (its size hint leaves the
// style sheet's arrow out, and one filled after it was first shown keeps
// the width of its empty list).
void AnchosLegibles(QWidget* panel, int anchoMaximo) {
  for (QComboBox* lista : panel->findChildren<QComboBox*>()) {
    int texto = 0;
    for (int i = 0; i < lista->count(); ++i)
      texto = std::max(texto, lista->fontMetrics().horizontalAdvance(lista->itemText(i)));
    QStyleOptionComboBox opcion;
    opcion.initFrom(lista);
    opcion.editable = lista->isEditable();
    const int campo = lista->style()
                          ->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, lista)
                          .width();
    // The arrow and frame take the same pixels at any width; the text is
    // drawn one pixel in from each side of its field. A long name (a
    // customer, a concept) asks no more than a short one's room, so a panel
    // of fixed width keeps its other controls.
    const int tope = lista->fontMetrics().averageCharWidth() * 24;
    if (texto > 0)
      lista->setMinimumWidth(
          std::max(lista->minimumWidth(), lista->width() - campo + std::min(texto, tope) + 2));
  }
  for (QTableView* rejilla : panel->findChildren<QTableView*>()) {
    QHeaderView* titulos = rejilla->horizontalHeader();
    // Every column in sight while the window has room for them; a last
    // column stretched to the grid's edge asks only for its title.
    int ultima = -1;
    for (int v = titulos->count() - 1; v >= 0 && ultima < 0; --v)
      if (!titulos->isSectionHidden(titulos->logicalIndex(v))) ultima = titulos->logicalIndex(v);
    int columnas = 2 * rejilla->frameWidth() + rejilla->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < titulos->count(); ++c) {
      if (titulos->isSectionHidden(c)) continue;
      if (titulos->sectionSize(c) < titulos->sectionSizeHint(c))
        titulos->resizeSection(c, titulos->sectionSizeHint(c));
      const bool estirada = titulos->stretchLastSection() && c == ultima;
      columnas += estirada ? titulos->sectionSizeHint(c) : titulos->sectionSize(c);
    }
    if (!rejilla->verticalHeader()->isHidden()) columnas += rejilla->verticalHeader()->width();
    rejilla->setMinimumWidth(std::max(rejilla->minimumWidth(), std::min(columnas, anchoMaximo)));
  }
}

}  // namespace

void TfrmLumeqPOS::MostrarModal(QWidget* panel) {
  if (panel->parentWidget() != trectFondoFlotante) panel->setParent(trectFondoFlotante);
  AnchosLegibles(panel, centralWidget()->width() * 9 / 10);
  trectFondoFlotante->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  trectFondoFlotante->setGeometry(centralWidget()->rect());
  trectFondoFlotante->raise();
  panel->adjustSize();
  panel->move((trectFondoFlotante->width() - panel->width()) / 2,
              (trectFondoFlotante->height() - panel->height()) / 2);
  panel->show();
  panel->raise();
  trectFondoFlotante->update();
}

void TfrmLumeqPOS::RegistrarTeclaAbajo(int tecla, ManejadorTecla manejador, std::optional<Pagina> pagina) {
  teclas_.Registrar(true, tecla, std::move(manejador), pagina);
}

void TfrmLumeqPOS::RegistrarTeclaArriba(int tecla, ManejadorTecla manejador, std::optional<Pagina> pagina) {
  teclas_.Registrar(false, tecla, std::move(manejador), pagina);
}

bool TfrmLumeqPOS::eventFilter(QObject* objeto, QEvent* evento) {
  // Keys of this window only.
  return teclas_.Atender(this, objeto, evento, PaginaActual());
}

void TfrmLumeqPOS::resizeEvent(QResizeEvent* evento) {
  QMainWindow::resizeEvent(evento);
  // Widths are shared out by the layouts; only the floating layer follows
  // the window by hand.
  if (!centralWidget()) return;
  if (trectFondoFlotante) trectFondoFlotante->setGeometry(centralWidget()->rect());
  if (rectProcesoDeSincronizacionAutomaticoIniciado)
    rectProcesoDeSincronizacionAutomaticoIniciado->setGeometry(centralWidget()->rect());
}

void TfrmLumeqPOS::closeEvent(QCloseEvent* evento) {
  if (!FormClose()) {
    evento->ignore();
    return;
  }
  evento->accept();
}

bool TfrmLumeqPOS::FormClose() {
  // Only uploads whose marks let the next run finish them: the cashier may
  // leave them rather than wait on the back office, asked in their own words.
  const int trabajos = trabajos_->EnCurso();
  const bool dejarEnvio = trabajos > 0 && trabajos == trabajos_->Abandonables();
  if (dejarEnvio) {
    if (!avisos_->Preguntar(trabajos_->PreguntaAbandono())) return false;
  } else {
    if (sesion_.SincronizacionEnCurso) return false;
    // A job still running (a login, a mailing) holds the store or the network
    // on a worker: closing now would freeze on its write lock or cut it off.
    if (trabajos > 0) return false;
  }
  // An open session ends as a log-out ends it, what the pages show stored
  // first; the cashier may still choose to stay.
  if (MenuLumeqPos->BotonActivo() && !MenuLumeqPos->TerminarSesionAlCerrarVentana()) return false;
  // Whatever else the close does, an upload left behind ends with the process.
  const auto dejar = qScopeGuard([this, dejarEnvio] {
    if (dejarEnvio) trabajos_->Abandonar();
  });
  AnotarCierreNormal();
  return true;
}

void TfrmLumeqPOS::TerminarPorSenal() {
  EscribirLogOperaciones(QStringLiteral("Se pidió terminar la aplicación con una señal del sistema"));
  // A job that is not an upload may be storing a sale: its answer, an event,
  // ends each wait.
  while (trabajos_->EnCurso() > trabajos_->Abandonables())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
  if (MenuLumeqPos->BotonActivo()) MenuLumeqPos->TerminarSesionPorSenal();
  AnotarCierreNormal();
  if (trabajos_->EnCurso() > 0) trabajos_->Abandonar();
}

void TfrmLumeqPOS::AnotarCierreNormal() {
  const QString usuario = tbitemLoginPage->Usuario().toLower().trimmed();
  if (usuario.isEmpty()) return;
  try {
    bd::Conexion& conexion = almacen_.DatosLumeqsysVR();
    MarcarCierreNormal(conexion, usuario);
    EscribirLogOperaciones(QStringLiteral("Cierre normal de la aplicación por usuariio: ") + usuario);
    ActualizarDatoVentasPendientesSincronizar(conexion, sesion_.IdEmpresaActual);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error durante el cierre de la aplicación motivo: ") +
                           QString::fromUtf8(e.what()));
  }
}

}  // namespace zarvo::ui
