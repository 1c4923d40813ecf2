#include "core/ui/MenuLateral.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <span>

#include "core/AvisosCajero.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/Trabajos.h"
#include "core/modules/Conectividad.h"
#include "core/modules/LNConfiguracion.h"
#include "core/modules/LNControl.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/TeclaSostenida.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"
#include "sync/CorridaSincronizacion.h"
#include "sync/EnvioInmediato.h"

namespace zarvo::ui {
namespace {

constexpr int kAnchoMenu = 250;
const QColor kConectado(0xFF32CD32);
const QColor kDesconectado(0xFF808080);
const QString kSesionNoCerrada = QStringLiteral("No se cerró la sesión.");
const QString kSesionSigueAbierta = QStringLiteral("\nNo se cerró la sesión: la venta sigue en pantalla.");
const QString kVentanaSigueAbierta = QStringLiteral("\nNo se cerró la ventana: la venta sigue en pantalla.");
// The answers to a write that fails at the window's close, in order.
enum RespuestaCierre { kReintentar, kCerrarSinGuardar, kNoCerrar };
const QStringList kRespuestasCierre{QStringLiteral("&Reintentar"), QStringLiteral("Cerrar &sin guardar"),
                                    QStringLiteral("&No cerrar")};

struct LineaEntrada {
  EntradaMenu entrada;
  const char16_t* linea;
};

// The operation-log line each entry writes first ("Venta Ágil" and
// "Utilerías" write none; the log-out writes its own).
constexpr LineaEntrada kLineasLog[] = {
    {EntradaMenu::Inicio, u"Se navego a pantalla Inicio"},
    {EntradaMenu::NuevaVenta, u"Se navegó a pantalla nueva venta"},
    {EntradaMenu::HistorialVentas, u"Se navegó a pantalla historial ventas"},
    {EntradaMenu::CorteCaja, u"Se navegó a pantalla corte de caja"},
    {EntradaMenu::NuevaDevolucion, u"Se navegó a pantalla nueva devolucion"},
    {EntradaMenu::HistorialDevoluciones, u"Se navegó a pantalla historial devoluciones"},
    {EntradaMenu::NuevoCliente, u"Se navegó a pantalla nuevo cliente"},
    {EntradaMenu::CatalogoClientes, u"Se navegó a pantalla catálogo de clientes"},
    {EntradaMenu::ResumenSincronizacion, u"Se navegó a pantalla Resumen de sincronización"},
    {EntradaMenu::Configuracion, u"Se navegó a pantalla configuración"},
};

QString LineaLog(EntradaMenu entrada) {
  for (const LineaEntrada& l : kLineasLog)
    if (l.entrada == entrada) return QString::fromUtf16(l.linea);
  return {};
}

// The entries' tree: a click runs an entry at once, while the keys only
// move between them (Enter runs the one reached), so that walking down the
// menu opens nothing on the way.
class ArbolMenu final : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;
  std::function<void()> alEscape;

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& indice,
                                                       const QEvent* evento) const override {
    if (buscando_ || (evento && evento->type() == QEvent::KeyPress)) return QItemSelectionModel::NoUpdate;
    return QTreeWidget::selectionCommand(indice, evento);
  }
  // A typed letter moves to its entry as the arrows do; it opens nothing.
  void keyboardSearch(const QString& texto) override {
    buscando_ = true;
    QTreeWidget::keyboardSearch(texto);
    buscando_ = false;
  }
  void keyPressEvent(QKeyEvent* evento) override {
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // A held Enter opens the one entry, whatever the tree would make of
    // its repeats.
    if (enter && EsRepeticion(*evento)) return;
    if (enter && currentItem()) {
      // An entry left selected by a refused check must not run instead, and
      // Enter on it tries it again. Through the selection model, never the
      // item: the entry it opens may empty the tree (the log-out) and take
      // the item with it.
      selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
      return;
    }
    if (evento->key() == Qt::Key_Escape && alEscape) {
      alEscape();
      return;
    }
    QTreeWidget::keyPressEvent(evento);
  }

 private:
  bool buscando_ = false;
};

}  // namespace

// ----------------------------------------------------------------- Circulo

Circulo::Circulo(QWidget* parent) : QWidget(parent) { setFixedSize(16, 16); }

void Circulo::Rellenar(const QColor& color) {
  relleno_ = color;
  update();
}

void Circulo::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  pintor.setRenderHint(QPainter::Antialiasing);
  pintor.setPen(Qt::NoPen);
  pintor.setBrush(relleno_);
  pintor.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

// ------------------------------------------------------------- MenuLateral

MenuLateral::MenuLateral(Servicios<SesionTienda, Navegacion, Modales, Ocupacion> ventana, ModoGerente& modo,
                         QWidget* padre, QPushButton* boton, QWidget* cubierta)
    : QWidget(padre),
      tienda_(ventana),
      navegacion_(ventana),
      modales_(ventana),
      ocupacion_(ventana),
      modo_(modo),
      cubierta_(cubierta),
      boton_(boton) {
  setObjectName(QStringLiteral("MenuLumeqPos"));
  HayConexion = [] { return CheckInternet(); };
  PrepararRespuestaBackoffice = [this] {
    return [parametros = sync::SolicitudEnvioDe(tienda_.sesion()).parametros] {
      return sync::VerificarConexionServiciosWeb(parametros);
    };
  };
  layMenu_ = new QFrame(this);
  layMenu_->setObjectName(QStringLiteral("layMenuLumeqPos"));
  EstiloRectanguloBlanco(layMenu_);

  auto* encabezado = new QFrame(layMenu_);
  EstiloGradienteMorado(encabezado);
  encabezado->setFixedHeight(48);
  cirEstatusConexion = new Circulo(encabezado);
  cirEstatusConexion->setObjectName(QStringLiteral("cirEstatusConexion"));
  lblEstatusConexion = new QLabel(encabezado);
  lblEstatusConexion->setObjectName(QStringLiteral("lblEstatusConexion"));
  EstiloEtiquetaBlanca(lblEstatusConexion);
  auto* fila = new QHBoxLayout(encabezado);
  fila->setContentsMargins(12, 0, 12, 0);
  fila->addWidget(cirEstatusConexion);
  fila->addWidget(lblEstatusConexion, 1);

  auto* arbol = new ArbolMenu(layMenu_);
  arbol->alEscape = [this] { CerrarMenu(); };
  treViewMenu = arbol;
  treViewMenu->setObjectName(QStringLiteral("treViewMenu"));
  treViewMenu->setHeaderHidden(true);
  treViewMenu->setFrameShape(QFrame::NoFrame);
  treViewMenu->setIndentation(14);
  QFont fuente = treViewMenu->font();
  fuente.setPixelSize(15);
  treViewMenu->setFont(fuente);
  // A row only as tall as the font cuts the accent of a capital ("Venta Ágil"),
  // and the entry the arrows reached shows before Enter opens it.
  treViewMenu->setStyleSheet(QStringLiteral(
      "QTreeView::item { padding: 3px 0px; } QTreeView::item:focus { background: #563D7C; color: white; }"));

  auto* columna = new QVBoxLayout(layMenu_);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);
  columna->addWidget(encabezado);
  columna->addWidget(treViewMenu, 1);

  parentWidget()->installEventFilter(this);
  connect(treViewMenu, &QTreeWidget::itemSelectionChanged, this, &MenuLateral::treViewMenuChange);
  connect(boton, &QPushButton::clicked, this, &MenuLateral::btnMuestraMenuClick);
  hide();
}

void MenuLateral::RegistrarEntrada(EntradaMenu entrada, PantallaMenu pantalla) {
  pantallas_[entrada] = std::move(pantalla);
}

void MenuLateral::RegistrarAntesDeEntrada(EntradaMenu entrada, std::function<ResultadoEntrada()> paso) {
  pasosPrevios_[entrada].push_back(std::move(paso));
}

void MenuLateral::RegistrarCierreSesion(std::function<PasoCierreSesion()> preparar,
                                        std::function<void()> limpiar) {
  if (preparar) prepararCierre_.push_back(std::move(preparar));
  if (limpiar) limpiarCierre_.push_back(std::move(limpiar));
}

void MenuLateral::ObtenerGenerarBotonesMenu() {
  ocupacion_.Sincronizar([this] { GenerarMenu(); });
}

void MenuLateral::GenerarMenu() {
  treViewMenu->clear();
  QList<TEntradaMenu> entradas;
  auto crearElementos = [&] {
    for (const TEntradaMenu& entrada : entradas) {
      auto* base = new QTreeWidgetItem(treViewMenu, QStringList{entrada.Texto});
      for (const QString& hijo : entrada.Hijos) new QTreeWidgetItem(base, QStringList{hijo});
    }
    treViewMenu->expandAll();
  };
  try {
    LeerEntradasMenu(tienda_.almacen().DatosLumeqsysVR(), tienda_.UsuarioLogin(), entradas);
  } catch (const std::exception& e) {
    crearElementos();  // what was read before the failure stays
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error generar menú : "));
    return;
  }
  crearElementos();
}

void MenuLateral::ActivarBotonMenu() {
  cubierta_->hide();
  conBoton_ = true;
}

void MenuLateral::btnMuestraMenuClick() {
  if (conBoton_) MostrarMenu();
}

bool MenuLateral::TeclaMenu() {
  if (!conBoton_ || isVisible() || !boton_->isVisible() || !boton_->isEnabled()) return false;
  MostrarMenu();
  return true;
}

void MenuLateral::MostrarMenu() {
  setGeometry(parentWidget()->rect());
  layMenu_->setGeometry(0, 0, kAnchoMenu, height());
  // The keys start on the first entry, whatever was reached last time;
  // reaching it selects nothing, so nothing runs.
  if (QTreeWidgetItem* primero = treViewMenu->topLevelItem(0)) {
    treViewMenu->setCurrentItem(primero, 0, QItemSelectionModel::NoUpdate);
    treViewMenu->scrollToItem(primero);
  }
  show();
  raise();
  MenuLumeqPosShown();
}

void MenuLateral::CerrarMenu() { hide(); }

void MenuLateral::MenuLumeqPosShown() {
  // A session opened offline sends nothing until the next online login,
  // whatever the host answers now.
  if (tienda_.sesion().InicioSesionSinConexion) {
    MostrarConexion(false);
    return;
  }
  // The drawer opens at once; the indicator follows when the check ends.
  if (verificando_ || !HayConexion) return;
  verificando_ = true;
  std::function<bool()> responde;
  if (tienda_.sesion().BackofficeSinRespuesta) {
    // Nothing says it came back yet.
    MostrarConexion(false);
    if (PrepararRespuestaBackoffice) responde = PrepararRespuestaBackoffice();
  }
  ocupacion_.trabajos().Iniciar(
      this, [hay = HayConexion, responde] { return hay() && (!responde || responde()); },
      [this, dudoso = bool(responde)](bool conectado) {
        verificando_ = false;
        if (dudoso && conectado) tienda_.sesion().BackofficeSinRespuesta = false;
        // A check begun before an offline login ended.
        MostrarConexion(conectado && !tienda_.sesion().InicioSesionSinConexion);
      },
      [this](const std::exception_ptr&) {
        verificando_ = false;
        MostrarConexion(false);
      });
}

void MenuLateral::MostrarConexion(bool conectado) {
  cirEstatusConexion->Rellenar(conectado ? kConectado : kDesconectado);
  lblEstatusConexion->setText(conectado ? QStringLiteral("Conectado") : QStringLiteral("Desconectado"));
}

void MenuLateral::treViewMenuChange() {
  const QList<QTreeWidgetItem*> elegidos = treViewMenu->selectedItems();
  if (elegidos.isEmpty()) return;
  const QString texto = elegidos.first()->text(0);
  try {
    // Only the exact text gets past a register without series or folio.
    if (CajaVentaValida && !CajaVentaValida() && texto != TextoEntrada(EntradaMenu::CerrarSesion)) {
      LimpiarSeleccion();
      return;
    }
    if (tienda_.sesion().ModoGerenteActivo) modo_.SalirModoGerenteEnPantallas();
    if (const EntradaMenu entrada = EntradaDeTexto(texto); entrada != EntradaMenu::Ninguna)
      EjecutarEntrada(entrada);
    else
      LimpiarSeleccion();  // a group's header: the next entry chosen must count
    CerrarMenu();
    treViewMenu->expandAll();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al generar el menú : "));
  }
}

void MenuLateral::EjecutarEntrada(EntradaMenu entrada) {
  if (entrada == EntradaMenu::CerrarSesion) {
    CerrarSesion();
    return;
  }
  if (const QString linea = LineaLog(entrada); !linea.isEmpty()) EscribirLogOperaciones(linea);
  modales_.OcultarModales();
  // An entry whose screen has not registered only closes the drawer.
  ResultadoEntrada resultado = ResultadoEntrada::SinCambio;
  const auto it = pantallas_.find(entrada);
  // The page shown is left before anything of the next one is prepared:
  // what it holds only on screen is stored first, or it stays.
  if (it != pantallas_.end() && it->second.Destino && !navegacion_.DejarPaginaActual(*it->second.Destino)) {
    LimpiarSeleccion();
    return;
  }
  for (const auto& paso : pasosPrevios_[entrada])
    if (const ResultadoEntrada previo = paso(); previo != ResultadoEntrada::Mostrar) {
      if (previo == ResultadoEntrada::SinCambio) LimpiarSeleccion();
      return;
    }
  if (it != pantallas_.end()) {
    const PantallaMenu& pantalla = it->second;
    resultado = pantalla.Preparar ? pantalla.Preparar() : ResultadoEntrada::Mostrar;
    if (resultado == ResultadoEntrada::Mostrar && pantalla.Destino &&
        navegacion_.MostrarPagina(*pantalla.Destino))
      if (pantalla.AlMostrar) pantalla.AlMostrar();
  }
  if (resultado != ResultadoEntrada::ConservarSeleccion) LimpiarSeleccion();
}

std::optional<MenuLateral::LineasCierre> MenuLateral::PrepararFinSesion(FinSesion fin) {
  LineasCierre lineas;
  for (const auto& preparar : prepararCierre_) {
    PasoCierreSesion paso = preparar();
    while (!paso.Error.isEmpty()) {
      if (fin == FinSesion::Senal) {
        EscribirLogExcepciones(paso.Error);
        break;
      }
      if (fin == FinSesion::CerrarSesion) {
        tienda_.avisos().Mostrar(paso.Error + kSesionSigueAbierta);
        return std::nullopt;
      }
      const int respuesta =
          tienda_.avisos().Elegir(paso.Error + kVentanaSigueAbierta, kRespuestasCierre, kNoCerrar);
      if (respuesta == kReintentar)
        paso = preparar();
      else if (respuesta == kCerrarSinGuardar)
        paso.Error.clear();  // what the page still names is stored as it was
      else
        return std::nullopt;
    }
    if (paso.Aviso.isEmpty()) continue;
    lineas.avisos << paso.Aviso;
    if (paso.FueraDePantalla) lineas.fuera << paso.Aviso;
  }
  return lineas;
}

bool MenuLateral::TerminarSesionAlCerrarVentana() {
  const std::optional<LineasCierre> lineas = PrepararFinSesion(FinSesion::CerrarVentana);
  if (!lineas) return false;
  if (AvisoTrasCierre) AvisoTrasCierre(lineas->avisos.join(u'\n'));
  return true;
}

void MenuLateral::TerminarSesionPorSenal() {
  const std::optional<LineasCierre> lineas = PrepararFinSesion(FinSesion::Senal);
  if (lineas && AvisoTrasCierre) AvisoTrasCierre(lineas->avisos.join(u'\n'));
}

void MenuLateral::CerrarSesion() {
  const std::optional<LineasCierre> lineas = PrepararFinSesion(FinSesion::CerrarSesion);
  if (!lineas) {
    LimpiarSeleccion();
    return;
  }
  const QString usuario = tienda_.UsuarioLogin();
  // Without a user there is no session to record as closed.
  if (!usuario.isEmpty()) {
    try {
      MarcarCierreNormal(tienda_.almacen().DatosLumeqsysVR(), usuario);
    } catch (const std::exception& e) {
      // The session stays open with what the pages show, and the entry
      // works again at once; a ticket parked meanwhile is named now.
      const QString texto = TextoExcepcion(e, QStringLiteral(" Error al generar el menú : "));
      if (!MensajeParaCajero(texto)) EscribirLogExcepciones(texto);
      QStringList fuera = lineas->fuera;
      fuera.prepend(TextoParaCajero(texto));
      fuera.insert(1, kSesionNoCerrada);
      tienda_.avisos().Mostrar(fuera.join(u'\n'));
      LimpiarSeleccion();
      return;
    }
    EscribirLogOperaciones(QStringLiteral("Se cerró la sesión del usuario"));
  }

  for (const auto& limpiar : limpiarCierre_) limpiar();
  modales_.OcultarModales();
  conBoton_ = false;
  treViewMenu->clear();

  navegacion_.MostrarPagina(Pagina::Login);
  if (AvisoTrasCierre) AvisoTrasCierre(lineas->avisos.join(u'\n'));
  if (!usuario.isEmpty())
    ActualizarDatoVentasPendientesSincronizar(tienda_.almacen().DatosLumeqsysVR(),
                                              tienda_.sesion().IdEmpresaActual);
}

void MenuLateral::LimpiarSeleccion() {
  treViewMenu->clearSelection();
  treViewMenu->setCurrentItem(nullptr);
}

bool MenuLateral::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == parentWidget() && evento->type() == QEvent::Resize && isVisible()) {
    setGeometry(parentWidget()->rect());
    layMenu_->setGeometry(0, 0, kAnchoMenu, height());
  }
  return QWidget::eventFilter(objeto, evento);
}

void MenuLateral::mousePressEvent(QMouseEvent* evento) {
  // A press beside the drawer closes it, as a drawer does.
  if (!layMenu_->geometry().contains(evento->position().toPoint())) CerrarMenu();
}

void MenuLateral::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  pintor.fillRect(rect(), QColor(0, 0, 0, 90));
}

void MenuLateral::RegistrarFoco() { (new CadenaFoco(this))->Control(treViewMenu); }

}  // namespace zarvo::ui
