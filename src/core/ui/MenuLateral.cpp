#include "core/ui/MenuLateral.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <span>

#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/Trabajos.h"
#include "core/modules/Conectividad.h"
#include "core/modules/LNConfiguracion.h"
#include "core/modules/LNControl.h"
#include "core/modules/LNPermisosOperacion.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/TfrmLumeqPOS.h"
#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {
namespace {

constexpr int kAnchoMenu = 250;
const QColor kConectado(0xFF32CD32);
const QColor kDesconectado(0xFF808080);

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

// The log-out puts back controls of screens that may not all exist yet;
// each step acts on the control of that name where there is one.
enum class Paso {
  Deshabilitar,
  Ocultar,
  Mostrar,
  Vaciar,
  VaciarElementos,
  SinSeleccion,
  PrimerElemento,
  Cero
};

struct PasoControl {
  const char* nombre;
  Paso paso;
};

// The sale screen and the customer edit back to their start.
constexpr PasoControl kPasosVenta[] = {
    {"lblInfoProductoEncontrado", Paso::Vaciar},
    {"cbListaPrecios", Paso::PrimerElemento},
    {"edtClienteSeleccionado", Paso::Vaciar},
    {"spdbtnEliminarRegGridVentas", Paso::Deshabilitar},
    {"spdbtnEliminarRegGridVentas", Paso::Ocultar},
    {"btnFocusEliminarProducto", Paso::Ocultar},
    {"lblEliminarRegGridVentas", Paso::Mostrar},
    {"spdbtnEliminarRegVentaCodigo", Paso::Ocultar},
    {"layFocusCodigo", Paso::Ocultar},
    {"lblEliminarRegVentaCodigo", Paso::Mostrar},
    {"spdbtnConfirmarVenta", Paso::Deshabilitar},
    {"lblCantidadProductos", Paso::Cero},
    {"edtRazonSocialCliente", Paso::Vaciar},
};

// The settings screen's choices and the price list.
constexpr PasoControl kPasosConfiguracion[] = {
    {"cbAlmacenSucursal", Paso::VaciarElementos},
    {"cbNumeroCaja", Paso::VaciarElementos},
    {"cbListaPrecios", Paso::PrimerElemento},
    {"cbListaPrecios", Paso::Deshabilitar},
};

constexpr PasoControl kPasosToolbar[] = {
    {"lblNombreVendedorToolBar", Paso::Vaciar},
    {"lblLeyendaEmpresa", Paso::Vaciar},
};

// The cash-handling panel and the manager-key edits.
constexpr PasoControl kPasosEfectivo[] = {
    {"cbConcepto", Paso::SinSeleccion},           {"edtImporteDeposito", Paso::Vaciar},
    {"cbGerenteDeposito", Paso::VaciarElementos}, {"edtClaveGerenteDeposito", Paso::Vaciar},
    {"edtClaveGerenteDevolucion", Paso::Vaciar},  {"cbUsuarioGerente2", Paso::VaciarElementos},
};

void AplicarPaso(QWidget* control, Paso paso) {
  auto* combo = qobject_cast<QComboBox*>(control);
  switch (paso) {
    case Paso::Deshabilitar:
      control->setEnabled(false);
      break;
    case Paso::Ocultar:
      control->hide();
      break;
    case Paso::Mostrar:
      control->show();
      break;
    case Paso::Vaciar:
    case Paso::Cero: {
      const QString texto = paso == Paso::Cero ? QStringLiteral("0.00") : QString();
      if (auto* edicion = qobject_cast<QLineEdit*>(control)) edicion->setText(texto);
      if (auto* etiqueta = qobject_cast<QLabel*>(control)) etiqueta->setText(texto);
      break;
    }
    case Paso::VaciarElementos:
      if (combo) combo->clear();
      break;
    case Paso::SinSeleccion:
      if (combo) combo->setCurrentIndex(-1);
      break;
    case Paso::PrimerElemento:
      if (combo && combo->count() > 0) combo->setCurrentIndex(0);
      break;
  }
}

void AplicarPasos(QWidget* raiz, std::span<const PasoControl> pasos) {
  for (const PasoControl& p : pasos)
    if (auto* control = raiz->findChild<QWidget*>(QLatin1String(p.nombre))) AplicarPaso(control, p.paso);
}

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

MenuLateral::MenuLateral(TfrmLumeqPOS& ventana, ModoGerente& modo)
    : QWidget(ventana.centralWidget()), ventana_(ventana), modo_(modo) {
  setObjectName(QStringLiteral("MenuLumeqPos"));
  HayConexion = [] { return CheckInternet(); };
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

  treViewMenu = new QTreeWidget(layMenu_);
  treViewMenu->setObjectName(QStringLiteral("treViewMenu"));
  treViewMenu->setHeaderHidden(true);
  treViewMenu->setFrameShape(QFrame::NoFrame);
  treViewMenu->setIndentation(14);
  QFont fuente = treViewMenu->font();
  fuente.setPixelSize(15);
  treViewMenu->setFont(fuente);

  auto* columna = new QVBoxLayout(layMenu_);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);
  columna->addWidget(encabezado);
  columna->addWidget(treViewMenu, 1);

  parentWidget()->installEventFilter(this);
  connect(treViewMenu, &QTreeWidget::itemSelectionChanged, this, &MenuLateral::treViewMenuChange);
  connect(ventana.btnMuestraMenu, &QPushButton::clicked, this, &MenuLateral::btnMuestraMenuClick);
  hide();
}

void MenuLateral::RegistrarEntrada(EntradaMenu entrada, PantallaMenu pantalla) {
  pantallas_[entrada] = std::move(pantalla);
}

void MenuLateral::RegistrarCierreSesion(std::function<void()> preparar, std::function<void()> limpiar) {
  if (preparar) prepararCierre_.push_back(std::move(preparar));
  if (limpiar) limpiarCierre_.push_back(std::move(limpiar));
}

void MenuLateral::ObtenerGenerarBotonesMenu() {
  ventana_.Sincronizar([this] { GenerarMenu(); });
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
    LeerEntradasMenu(ventana_.almacen().DatosLumeqsysVR(), ventana_.UsuarioLogin(), entradas);
  } catch (const std::exception& e) {
    crearElementos();  // what was read before the failure stays
    ventana_.MostrarExcepcion(e, QStringLiteral(" Error generar menú : "));
    return;
  }
  crearElementos();
}

void MenuLateral::ActivarBotonMenu() {
  ventana_.trectCubreMenu->hide();
  conBoton_ = true;
}

void MenuLateral::btnMuestraMenuClick() {
  if (conBoton_) MostrarMenu();
}

void MenuLateral::MostrarMenu() {
  setGeometry(parentWidget()->rect());
  layMenu_->setGeometry(0, 0, kAnchoMenu, height());
  show();
  raise();
  MenuLumeqPosShown();
}

void MenuLateral::CerrarMenu() { hide(); }

void MenuLateral::MenuLumeqPosShown() {
  // The drawer opens at once; the indicator follows when the check ends.
  if (verificando_ || !HayConexion) return;
  verificando_ = true;
  ventana_.trabajos().Iniciar(
      this, HayConexion,
      [this](bool conectado) {
        verificando_ = false;
        MostrarConexion(conectado);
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
    if (ventana_.sesion().ModoGerenteActivo) modo_.SalirModoGerenteEnPantallas();
    if (const EntradaMenu entrada = EntradaDeTexto(texto); entrada != EntradaMenu::Ninguna)
      EjecutarEntrada(entrada);
    CerrarMenu();
    treViewMenu->expandAll();
  } catch (const std::exception& e) {
    ventana_.MostrarExcepcion(e, QStringLiteral(" Error al generar el menú : "));
  }
}

void MenuLateral::EjecutarEntrada(EntradaMenu entrada) {
  if (entrada == EntradaMenu::CerrarSesion) {
    CerrarSesion();
    return;
  }
  if (const QString linea = LineaLog(entrada); !linea.isEmpty()) EscribirLogOperaciones(linea);
  ventana_.OcultarModales();
  // An entry whose screen has not registered only closes the drawer.
  ResultadoEntrada resultado = ResultadoEntrada::SinCambio;
  if (const auto it = pantallas_.find(entrada); it != pantallas_.end()) {
    const PantallaMenu& pantalla = it->second;
    resultado = pantalla.Preparar ? pantalla.Preparar() : ResultadoEntrada::Mostrar;
    if (resultado == ResultadoEntrada::Mostrar && pantalla.Pagina) {
      ventana_.TabControl1->setCurrentWidget(pantalla.Pagina);
      if (pantalla.AlMostrar) pantalla.AlMostrar();
    }
  }
  if (resultado != ResultadoEntrada::ConservarSeleccion) LimpiarSeleccion();
}

void MenuLateral::CerrarSesion() {
  const QString usuario = ventana_.UsuarioLogin();
  PaginaLogin* login = ventana_.tbitemLoginPage;
  // Without a user there is no session to record as closed.
  if (!usuario.isEmpty()) EscribirLogOperaciones(QStringLiteral("Se cerró la sesión del usuario"));
  for (const auto& preparar : prepararCierre_) preparar();
  if (!usuario.isEmpty()) MarcarCierreNormal(ventana_.almacen().DatosLumeqsysVR(), usuario);

  for (QWidget* edicion : {login->EditUsuario, login->EditPass, login->EditLicencia})
    edicion->setEnabled(true);
  AplicarPasos(&ventana_, kPasosVenta);
  login->spdbtnIngresarSistema->setEnabled(true);
  if (auto* temporizador = ventana_.findChild<QTimer*>(QStringLiteral("TimerEnviaDatosPOS")))
    temporizador->stop();
  for (const auto& limpiar : limpiarCierre_) limpiar();

  ventana_.trectToolbar->hide();
  login->EditPass->clear();
  AplicarPasos(&ventana_, kPasosConfiguracion);
  ventana_.OcultarModales();

  ventana_.lytElementosToolBar->hide();
  ventana_.imgEmpresaLogo->hide();
  conBoton_ = false;
  AplicarPasos(&ventana_, kPasosToolbar);
  treViewMenu->clear();

  ventana_.TabControl1->setCurrentWidget(login);
  AplicarPasos(&ventana_, kPasosEfectivo);
  if (!usuario.isEmpty())
    ActualizarDatoVentasPendientesSincronizar(ventana_.almacen().DatosLumeqsysVR(),
                                              ventana_.sesion().IdEmpresaActual);
}

bool MenuLateral::ValidarPermisoCorteCaja() {
  try {
    const std::optional<bool> permiso =
        LeerPermisoCorteCaja(ventana_.almacen().DatosLumeqsysVR(), ventana_.UsuarioLogin());
    if (!permiso) return false;
    if (auto* confirmar = ventana_.findChild<QWidget*>(QStringLiteral("trectbtnConfirmaCorteDeCaja")))
      confirmar->setVisible(*permiso);
    return *permiso;
  } catch (const std::exception& e) {
    ventana_.MostrarExcepcion(e, QStringLiteral(" Error al obtener permiso corte caja : "));
    return false;
  }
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

}  // namespace zarvo::ui
