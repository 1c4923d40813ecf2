/*
 * Runs the main sale page: scans, manual entries and edits become calls on one Venta, and its
 * answers come back as lines, totals and button states. The sale and its store readers are made on
 * demand by Almacenada(), which needs an open store, so code that may run earlier has to test for
 * them. Results go through Atender, which asks for a rate, opens the stock selection or shows a
 * refusal, and can run the same entry a second time. FlujoVenta decides whether a modal, a new
 * sale or a stored sale may take the page, and its Cubierta signal drives the buttons. Roads that
 * replace a ticket in progress park it before PrepararPantallaNuevaVenta empties the page.
 */
#include "sale/ui/tbitemMainPos.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/Excepciones.h"
#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/Fechas.h"
#include "core/formats/Mascaras.h"
#include "core/modules/LNCajas.h"
#include "core/modules/LNConfiguracion.h"
#include "core/modules/LNPermisosOperacion.h"
#include "core/records/ECliente.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/EdicionEscaner.h"
#include "core/ui/EtiquetaUltimaSincronizacion.h"
#include "core/ui/FechaDelDia.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"
#include "payment/LNMonedas.h"
#include "payment/LNPedidos.h"
#include "payment/LNPedidosDetalle.h"
#include "payment/LNTiposCambio.h"
#include "payment/TiposCambioBD.h"
#include "payment/ui/EdicionTipoCambioVenta.h"
#include "payment/ui/RecValorTipoCambio.h"
#include "sale/AvisoVentaEnEspera.h"
#include "sale/CatalogoPromocionesBD.h"
#include "sale/CatalogoVentaBD.h"
#include "sale/ClientesVentaBD.h"
#include "sale/FlujoVenta.h"
#include "sale/LNExistencias.h"
#include "sale/LNProductos.h"
#include "sale/ModeloDetalleVenta.h"
#include "sale/Venta.h"
#include "sale/ui/BusquedaProductoVenta.h"
#include "sale/ui/ConsultaVentasPantalla.h"
#include "sale/ui/ControlBascula.h"
#include "sale/ui/ControlPedidoPendiente.h"
#include "sale/ui/ControlVentaEnEspera.h"
#include "sale/ui/ControladorExistencias.h"
#include "sale/ui/ControladorPago.h"
#include "sale/ui/ObservacionesEncabezado.h"
#include "sale/ui/RecMostrarPromociones.h"
#include "sale/ui/SeleccionClientes.h"
#include "sale/ui/VentaGuardadaPantalla.h"
#include "sale/ui/trectBusquedaArticulo.h"
#include "sesion/ConfiguracionInicialUsuario.h"

namespace zarvo::ui {
namespace {

// The product's name wraps in its cell, over as many lines as the column's
// width asks; the codes and figures keep one line each.
class DelegadoNombreProducto final : public QStyledItemDelegate {
 public:
  explicit DelegadoNombreProducto(QTableView* rejilla) : QStyledItemDelegate(rejilla), rejilla_(rejilla) {}

  // Wrapped text is measured inside the option's rectangle, so the column's present width is put
  // in first: a name that needs three lines at that width then gives the height of three. The
  // height is raised to at least 1 because a rectangle of height 0 is not valid and the text would
  // be measured on one line.
  QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
    QStyleOptionViewItem ancho(opcion);
    ancho.rect.setWidth(rejilla_->columnWidth(indice.column()));
    ancho.rect.setHeight(std::max(ancho.rect.height(), 1));
    return QStyledItemDelegate::sizeHint(ancho, indice);
  }

 protected:
  // Painting and measuring both pass through here, so the flag holds for the drawn text and for
  // sizeHint alike. It is added after the base call, which fills the option from the index. The
  // grid's own word wrap is off, which is why the other columns do not wrap.
  void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override {
    QStyledItemDelegate::initStyleOption(opcion, indice);
    opcion->features |= QStyleOptionViewItem::WrapText;
  }

 private:
  QTableView* rejilla_;
};

// HabilitarBotonesVenta compares this text and kAbierto with the sale's status, so both must stay
// equal to what Venta::EstatusVenta gives back. This one also stands for the status while there is
// no sale object yet.
const QString kNoAplica = QStringLiteral("No Aplica");
const QString kAbierto = QStringLiteral("ABIERTO");
const QString kCeroPesos = QStringLiteral("$0");
const QString kCero = QStringLiteral("0.00");
const QString kErrorEliminarDetalle = QStringLiteral(" Error al eliminar detalle venta : ");

// A null name leaves the label without an object name, as the fixed captions are; labels with a
// value or a state to show get one.
QLabel* Etiqueta(const char* nombre, const QString& texto, QWidget* padre) {
  auto* etiqueta = new QLabel(texto, padre);
  if (nombre) etiqueta->setObjectName(QLatin1String(nombre));
  return etiqueta;
}

// Works for any control built from its parent alone, such as EdicionEscaner; without a type it
// makes a plain QLineEdit.
template <typename Tipo = QLineEdit>
Tipo* Edicion(const char* nombre, QWidget* padre) {
  auto* edicion = new Tipo(padre);
  edicion->setObjectName(QLatin1String(nombre));
  EstiloFondoControl(edicion);
  return edicion;
}

// Quantities, prices and percentages: digits and one point.
void SoloDecimales(QLineEdit* edicion) {
  // The pattern has no mandatory part: the empty text and a lone point also pass, while a sign or
  // a comma cannot be typed. Whoever reads these edits has to expect both.
  edicion->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), edicion));
}

}  // namespace

// An action of the tool area: its button in a rectangle and the label twin
// shown while the action is unavailable.
struct Accion {
  QPushButton* boton = nullptr;
  QFrame* rectangulo = nullptr;
  QLabel* gemela = nullptr;
  // Exactly one of the two is left visible, so both pointers must be set before the first call.
  // The button's own enabled state is not touched; the pay button uses that separately.
  void Disponible(bool si) const {
    rectangulo->setVisible(si);
    gemela->setVisible(!si);
  }
};

// The sale and what it reads of the store; made once the store is open.
struct VentaAlmacenada {
  VentaAlmacenada(Sesion& sesion, bd::Conexion& conexion)
      : catalogo(conexion, sesion),
        tipos(conexion, sesion),
        tiposVenta(conexion, sesion),
        existencias(conexion, sesion),
        venta(catalogo, tiposVenta, sesion),
        promociones(conexion, sesion) {
    // The sale gets these two after construction, once every member exists; promociones is
    // declared below venta and could not be used while the sale was being built.
    venta.EstablecerExistencias(existencias);
    venta.EstablecerCatalogoPromociones(&promociones);
  }
  // Members are built in the order declared here, whatever the initialiser list says. catalogo and
  // tiposVenta must stay above venta, whose constructor receives both.
  CatalogoVentaBD catalogo;
  LNTiposCambio tipos;
  TiposCambioBD tiposVenta;
  ExistenciasVentaBD existencias;
  Venta venta;
  CatalogoPromocionesBD promociones;
};

// What the page keeps besides its widgets. flujo is declared first and so is destroyed last, after
// pedido, which was handed it through Puertos().
struct tbitemMainPos::Estado {
  FlujoVenta flujo;
  // Tickets parked off the page, by a log-out that then kept the session
  // (its last write failed) or by another page taking the window: the next
  // log-out names them too.
  QList<std::pair<int, QString>> dejadasSinCerrar;
  // The notice of the ticket parked last, for the entry's line once the
  // page is shown.
  QString avisoAlVolver;
  bool saliendo = false;  // the page's step before leaving runs
  // Null until Almacenada() runs for the first time. Methods that can be reached with the store
  // closed test this pointer instead of calling venta(), which would try to make the sale.
  std::unique_ptr<VentaAlmacenada> almacenada;
  // This pointer, ventanaTipoCambio, edicionTipoCambio and existencias stay null until
  // Almacenada() has made the sale, since each of them works on it or on its rates.
  ModeloDetalleVenta* modelo = nullptr;
  RecValorTipoCambio* ventanaTipoCambio = nullptr;
  Accion promociones;
  RecMostrarPromociones* recPromociones = nullptr;
  EdicionTipoCambioVenta* edicionTipoCambio = nullptr;
  ControladorExistencias* existencias = nullptr;
  // The manual tab's product, forgotten after each attempt.
  TProducto productoManual;
  // The magnifier, the search modal and the pick list of a shared code.
  BusquedaProductoVenta* busqueda = nullptr;
  Accion nuevaVenta, modoGerente, cerrarModoGerente, codigos, manual, pagar, agregar, eliminar,
      eliminarCodigo, observaciones, depositoRetiro, sincronizarVentas, consultaVentas;
  std::unique_ptr<ControlPedidoPendiente> pedido;
  ControlVentaEnEspera* espera = nullptr;
  ControlBascula* bascula = nullptr;
  ControladorPago* pago = nullptr;
  // Has no size of its own and is made visible only while a line may be deleted; layFocusCodigo
  // plays the same part on the code tab.
  QPushButton* btnFocusEliminarProducto = nullptr;
  QWidget* layFocusCodigo = nullptr;
  // What the login decided about the user's rights on this page.
  bool permisoCambiarPrecio = false;
  bool permisoDescuentoGlobal = false;
  bool permisoDescuentoProducto = false;
  // Manager mode is open on this page: "Cerrar Modo Gerente" is offered.
  bool gerenteEnPagina = false;
  // The default customer's currency, for the sale's currency once it is chosen.
  int idMonedaVenta = 0;
  // The stored sale shown read-only from the lookup; 0 for none.
  int idVentaConsultada = 0;
  // Its tax lines: those stored with it, or its lines' when none were.
  std::optional<AImpuestoVenta> desgloseConsultado;
  Accion reimprimir;
};

tbitemMainPos::tbitemMainPos(ServiciosVenta ventana)
    : servicios_(ventana),
      tienda_(ventana),
      teclado_(ventana),
      registros_(ventana),
      estado_(std::make_unique<Estado>()) {
  setObjectName(QStringLiteral("tbitemMainPos"));
  setWindowTitle(QStringLiteral("Venta"));
  // The widgets come first: the controls made below connect to them or receive ports that reach
  // them, and Registrar at the end also needs the actions they fill in.
  ConstruirControles();
  // What covers the page takes its buttons and blocks the pages.
  connect(&estado_->flujo, &FlujoVenta::Cubierta, this, [this](bool cubierta) {
    HabilitarBotonesVenta(!cubierta);
    servicios_.De<ui::Modales>().HabilitarPaginas(!cubierta);
  });
  estado_->pedido = std::make_unique<ControlPedidoPendiente>(Puertos(), this, servicios_);
  AgregarAccionCliente(estado_->pedido->QuitarCliente());
  estado_->espera = new ControlVentaEnEspera(Puertos(), this, servicios_);
  estado_->pedido->AtenderVentaEnEspera(*estado_->espera);
  estado_->pago = new ControladorPago(
      Puertos(), this, servicios_,
      {[this] { return ObservacionesVenta(); },
       [this]() -> RecValorTipoCambio& {
         Almacenada();
         return *estado_->ventanaTipoCambio;
       },
       [this]() -> LNTiposCambio& { return Almacenada().tipos; }, [this] { return IdVentaEnEspera(); },
       [this] { return estado_->espera->AlDia(); }});
  ControlPedidoPendiente* pedido = estado_->pedido.get();
  connect(edtClienteSeleccionado, &QLineEdit::editingFinished, pedido,
          &ControlPedidoPendiente::edtClienteSeleccionadoExit);
  connect(spdbtnObservacionesEncabezado, &QPushButton::clicked, pedido,
          &ControlPedidoPendiente::spdbtnObservacionesEncabezadoClick);
  // A change of the remarks changes no line, so DetalleCambiado would not bring the held sale up
  // to date; this connection does.
  connect(pedido, &ControlPedidoPendiente::ObservacionesCambiadas, this,
          [this] { estado_->espera->Guardar(); });
  connect(pedido, &ControlPedidoPendiente::VentaEstacionada, this, &tbitemMainPos::AvisarVentaEstacionada);
  connect(spdbtnBuscaClientesModal, &QPushButton::clicked, &pedido->Seleccion(),
          &SeleccionClientes::spdbtnBuscaClientesModalClick);
  connect(spdbtnConfirmarVenta, &QPushButton::clicked, estado_->pago,
          &ControladorPago::spdbtnConfirmarVentaClick);
  Registrar();
  // Only after a dialog (a list's popup gives the focus back to its combo).
  // Queued: Qt gives the window its old focus back first.
  connect(qApp, &QGuiApplication::focusWindowChanged, this,
          [this, previa = Qt::WindowType(Qt::Widget)](QWindow* activa) mutable {
            // A null window means that no window of the program is active. It leaves previa alone,
            // so a dialog, then nothing, then the main window still counts as coming back from the
            // dialog. The lambda is mutable because previa has to survive from one call to the
            // next.
            if (!activa) return;
            const bool trasDialogo = previa == Qt::Dialog;
            previa = activa->type();
            if (trasDialogo && activa == window()->windowHandle())
              QTimer::singleShot(0, this, &tbitemMainPos::DevolverFocoTrasCaja);
          });
  // Until the first sale is prepared (the store is not open yet).
  lblEstatusVenta->setText(kNoAplica);
  cbListaPrecios->setEnabled(false);
  RefrescarBotones();
}

Venta& tbitemMainPos::venta() { return Almacenada().venta; }

// The page fills three of the ports itself. The sale is passed as a call and not as a reference: a
// reference would need the sale now, while the constructor runs and the store is still closed.
PuertosPaginaVenta tbitemMainPos::Puertos() {
  return {estado_->flujo,
          [this]() -> Venta& { return venta(); },
          *this,
          *this,
          *this,
          [this](HerramientaVenta herramienta, const QString& nombre) {
            return NuevaGemela(herramienta, nombre);
          }};
}

FlujoVenta& tbitemMainPos::Flujo() { return estado_->flujo; }

void tbitemMainPos::changeEvent(QEvent* evento) {
  QWidget::changeEvent(evento);
  // isEnabled() also turns false when an ancestor is disabled, so the flow learns of a block set
  // on the page and of one set around it.
  if (evento->type() == QEvent::EnabledChange) estado_->flujo.PaginaBloqueada(!isEnabled());
}

void tbitemMainPos::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  estado_->flujo.PaginaVisible(true);
  // A ticket parked while the page was being left finds it hidden when the queued notice runs; the
  // notice is then shown here, on the way back.
  MostrarAvisoAlVolver();
}

void tbitemMainPos::hideEvent(QHideEvent* evento) {
  QWidget::hideEvent(evento);
  estado_->flujo.PaginaVisible(false);
}

ControlBascula& tbitemMainPos::Bascula() { return *estado_->bascula; }
ControladorPago& tbitemMainPos::Pago() { return *estado_->pago; }

// Almacenada() is called for its side effect: the window is null until the sale has been made.
// ModalCapas depends on the same step.
RecValorTipoCambio& tbitemMainPos::VentanaTipoCambio() {
  Almacenada();
  return *estado_->ventanaTipoCambio;
}

LNTiposCambio& tbitemMainPos::TiposCambio() { return Almacenada().tipos; }

tbitemMainPos::ModalesPrestados tbitemMainPos::Modales() {
  return {*estado_->busqueda->modal(), estado_->pedido->Observaciones(), *estado_->recPromociones,
          estado_->pedido->Seleccion()};
}

RecCapasCaracteristicas& tbitemMainPos::ModalCapas() {
  Almacenada();
  return *estado_->existencias->Modal();
}

// The clock belongs to the sale, so this makes the sale when needed and throws while the store is
// closed.
void tbitemMainPos::EstablecerReloj(std::function<QDateTime()> reloj) {
  venta().EstablecerReloj(std::move(reloj));
}

// The first call makes the sale and wires it to the grid, the scale, the stock control and the
// rate panel; later calls only hand it back. almacenada is set before the wiring, so a callback
// that asks for venta() gets this sale and does not start a second one.
VentaAlmacenada& tbitemMainPos::Almacenada() {
  Estado& e = *estado_;
  if (e.almacenada) return *e.almacenada;
  // Throws while the store is closed; the store object outlives the page.
  e.almacenada = std::make_unique<VentaAlmacenada>(tienda_.sesion(), tienda_.almacen().DatosLumeqsysVR());
  Venta& v = e.almacenada->venta;
  e.modelo = new ModeloDetalleVenta(v, strgrdDatosVenta);
  strgrdDatosVenta->setModel(e.modelo);
  // A long product name takes the room the codes and figures leave and wraps
  // in it; its row grows to show it whole. The remarks keep their width.
  strgrdDatosVenta->horizontalHeader()->setSectionResizeMode(ModeloDetalleVenta::kProducto,
                                                             QHeaderView::Stretch);
  strgrdDatosVenta->setWordWrap(false);
  strgrdDatosVenta->setItemDelegateForColumn(ModeloDetalleVenta::kProducto,
                                             new DelegadoNombreProducto(strgrdDatosVenta));
  // The codes and figures start as wide as their captions.
  for (int c = ModeloDetalleVenta::kCodigo; c < ModeloDetalleVenta::kObservaciones; ++c)
    if (c != ModeloDetalleVenta::kProducto)
      strgrdDatosVenta->horizontalHeader()->resizeSection(
          c, strgrdDatosVenta->horizontalHeader()->sectionSizeHint(c));
  // A row of one line keeps the grid's height.
  strgrdDatosVenta->verticalHeader()->setMinimumSectionSize(
      strgrdDatosVenta->verticalHeader()->defaultSectionSize());
  // Only the rows a change touched are measured: a scan into a long ticket
  // stays as quick as a short one's.
  connect(e.modelo, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int primera, int ultima) { AjustarRenglones(primera, ultima); });
  connect(e.modelo, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& desde, const QModelIndex& hasta) {
            AjustarRenglones(desde.row(), hasta.row());
          });
  connect(e.modelo, &QAbstractItemModel::modelReset, this,
          [this] { AjustarRenglones(0, estado_->modelo->rowCount() - 1); });
  // A name column that narrows or widens wraps its names again.
  connect(strgrdDatosVenta->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int columna) {
    if (columna == ModeloDetalleVenta::kProducto) AjustarAltos(0, estado_->modelo->rowCount() - 1);
  });
  // The rights are handed over as a question and not as values, because the model outlives a
  // change of manager mode and a new reading of the permissions.
  e.modelo->EstablecerDerechos([this] {
    return DerechosEdicion{tienda_.sesion().ModoGerenteActivo, estado_->permisoDescuentoProducto};
  });
  e.modelo->EstablecerGuardas([this] { return tienda_.VerificarSeEstaSincronizando(); },
                              [this](const std::exception& error) {
                                MostrarError(error,
                                             QStringLiteral(" Error al recalcular los detalles pedido : "));
                              });
  // There is nothing to repeat after an edit in the grid, so it is passed as already resumed: a
  // missing rate goes to the log and opens no window. The null label sends a refusal to the
  // message box.
  connect(e.modelo, &ModeloDetalleVenta::EdicionTerminada, this,
          [this](const ResultadoVenta& r) { Atender(r, nullptr, {}, true); });
  connect(&v, &Venta::DetalleCambiado, this, &tbitemMainPos::MostrarTotales);
  // A ticket emptied lets go of its held sale first: the order keeps its lines.
  connect(&v, &Venta::Vaciando, this, [this] { estado_->espera->Olvidar(); });
  // Direct connections run in the order they were made, so MostrarTotales brings the screen up to
  // date before the held sale is stored. It also catches its own exceptions, so a failed refresh
  // does not keep Guardar from running.
  connect(&v, &Venta::DetalleCambiado, this, [this] { estado_->espera->Guardar(); });
  v.EstablecerLecturaBascula([this] { return estado_->bascula->PesoMostrado(); });
  e.ventanaTipoCambio = new RecValorTipoCambio(servicios_, e.almacenada->tipos);
  e.existencias = new ControladorExistencias(
      servicios_, [this]() -> Venta& { return venta(); }, {TabControl2, spdbtnAgregarProducto}, this);
  e.edicionTipoCambio = new EdicionTipoCambioVenta(tienda_.avisos(), e.almacenada->tipos, layTipoCambioVenta);
  layTipoCambioVenta->layout()->addWidget(e.edicionTipoCambio);
  e.edicionTipoCambio->AlCambiarTipoCambio = [this](int id, double valor) {
    Atender(venta().CambiarTipoCambioVenta(id, valor), lblInfoProductoEncontrado, {}, true);
  };
  e.edicionTipoCambio->AlTerminarEdicion = [this] { EnfocarEntrada(); };
  return *e.almacenada;
}

// Defined here, where Estado is complete: the unique_ptr of the header needs the whole type to
// delete it.
tbitemMainPos::~tbitemMainPos() = default;

// ------------------------------------------------------------- the widgets

void tbitemMainPos::ConstruirControles() {
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(8, 8, 8, 8);
  columna->addWidget(ConstruirEncabezado());
  auto* cuerpo = new QHBoxLayout;
  auto* izquierda = new QVBoxLayout;
  izquierda->addWidget(ConstruirEntrada());
  // The grid starts without a model, which only comes with the sale in Almacenada(). Code that may
  // run before that has to expect a null model() and a null selection model.
  strgrdDatosVenta = new QTableView(this);
  strgrdDatosVenta->setObjectName(QStringLiteral("strgrdDatosVenta"));
  strgrdDatosVenta->setSelectionBehavior(QAbstractItemView::SelectRows);
  strgrdDatosVenta->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // What may be edited is the model's: it asks the rights of the moment.
  strgrdDatosVenta->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
  strgrdDatosVenta->verticalHeader()->hide();
  EstiloEncabezadoGrid(strgrdDatosVenta);
  izquierda->addWidget(strgrdDatosVenta, 1);
  cuerpo->addLayout(izquierda, 1);
  cuerpo->addWidget(ConstruirTotales());
  columna->addLayout(cuerpo, 1);
  columna->addWidget(ConstruirHerramientas());
  columna->addWidget(EtiquetaUltimaSinc(registros_, QStringLiteral("lblFechaUltimaSincVentas"), this));
}

QWidget* tbitemMainPos::ConstruirEncabezado() {
  auto* encabezado = new QWidget(this);
  auto* rejilla = new QGridLayout(encabezado);
  rejilla->setContentsMargins(0, 0, 0, 0);

  edtClienteSeleccionado = Edicion("edtClienteSeleccionado", encabezado);
  edtRazonSocialCliente = Edicion("edtRazonSocialCliente", encabezado);
  edtRazonSocialCliente->setReadOnly(true);
  cbListaPrecios = new QComboBox(encabezado);
  cbListaPrecios->setObjectName(QStringLiteral("cbListaPrecios"));
  // The entry at index i stands for list i + 1: index 0 is list 1, index 9 is list 10.
  // EstablecerClienteVenta and the list's handler in Registrar convert between the two.
  for (int i = 1; i <= 10; ++i) cbListaPrecios->addItem(QString::number(i));
  EstiloFondoComboBox(cbListaPrecios);
  lblTipoCambioPrecio = Etiqueta("lblTipoCambioPrecio", {}, encabezado);
  lblSerieVentaValor = Etiqueta("lblSerieVentaValor", {}, encabezado);
  lblFolioVenta = Etiqueta("lblFolioVenta", {}, encabezado);
  lblEstatusVenta = Etiqueta("lblEstatusVenta", kNoAplica, encabezado);
  // Dark enough to read at 4.5:1 on the page's grey, even antialiased.
  lblEstatusVenta->setStyleSheet(QStringLiteral("color:#6A47A0;"));
  lblFechaActual = Etiqueta("lblFechaActual", {}, encabezado);
  fechaPagina_ = new FechaDelDia(lblFechaActual);
  lblLeyendaEmpresa = Etiqueta("lblLeyendaEmpresa", {}, encabezado);
  cbVendedor = new QComboBox(encabezado);
  cbVendedor->setObjectName(QStringLiteral("cbVendedor"));
  EstiloFondoComboBox(cbVendedor);
  edtDescCliente = Edicion("edtDescCliente", encabezado);
  edtDescCliente->setReadOnly(true);
  edtDescGlobal = Edicion("edtDescGlobal", encabezado);
  SoloDecimales(edtDescGlobal);
  edtDescGlobal->setText(kCero);

  // The rate panel comes with the sale, once the store is open.
  layTipoCambioVenta = new QWidget(encabezado);
  (new QHBoxLayout(layTipoCambioVenta))->setContentsMargins(0, 0, 0, 0);
  // MostrarMonedaVenta shows the panel only for a sale currency other than the company's.
  layTipoCambioVenta->hide();

  int c = 0;
  rejilla->addWidget(Etiqueta(nullptr, QStringLiteral("Cliente:"), encabezado), 0, c++);
  // "&Buscar" beside the number opens the customer-selection modal.
  auto* cliente = new QWidget(encabezado);
  auto* filaCliente = new QHBoxLayout(cliente);
  filaCliente->setContentsMargins(0, 0, 0, 0);
  spdbtnBuscaClientesModal = new QPushButton(QStringLiteral("&Buscar"), cliente);
  spdbtnBuscaClientesModal->setObjectName(QStringLiteral("spdbtnBuscaClientesModal"));
  // Takes the button's place while a stored sale is on screen; BloquearBusquedas swaps the two.
  lblBuscarClienteVentas = Etiqueta("lblBuscarClienteVentas", QStringLiteral("Buscar"), cliente);
  lblBuscarClienteVentas->setEnabled(false);
  lblBuscarClienteVentas->hide();
  filaCliente->addWidget(edtClienteSeleccionado);
  filaCliente->addWidget(spdbtnBuscaClientesModal);
  filaCliente->addWidget(lblBuscarClienteVentas);
  rejilla->addWidget(cliente, 0, c++);
  rejilla->addWidget(edtRazonSocialCliente, 0, c, 1, 3);
  c += 3;
  rejilla->addWidget(Etiqueta(nullptr, QStringLiteral("Lista:"), encabezado), 0, c++);
  rejilla->addWidget(cbListaPrecios, 0, c++);
  rejilla->addWidget(lblTipoCambioPrecio, 0, c++);
  rejilla->addWidget(Etiqueta(nullptr, QStringLiteral("Serie:"), encabezado), 0, c++);
  rejilla->addWidget(lblSerieVentaValor, 0, c++);
  rejilla->addWidget(Etiqueta(nullptr, QStringLiteral("Folio:"), encabezado), 0, c++);
  rejilla->addWidget(lblFolioVenta, 0, c++);
  c = 0;
  rejilla->addWidget(Etiqueta(nullptr, QStringLiteral("Vendedor:"), encabezado), 1, c++);
  rejilla->addWidget(cbVendedor, 1, c++);
  rejilla->addWidget(Etiqueta(nullptr, QStringLiteral("Desc. Cliente:"), encabezado), 1, c++);
  rejilla->addWidget(edtDescCliente, 1, c++);
  rejilla->addWidget(Etiqueta(nullptr, QStringLiteral("Desc. Global:"), encabezado), 1, c++);
  rejilla->addWidget(edtDescGlobal, 1, c++);
  rejilla->addWidget(layTipoCambioVenta, 1, c++, 1, 2);
  // The rate panel covers two columns but the c++ of its call counted one, so one more is skipped;
  // otherwise the status would land on the panel. The panel has columns 6 and 7, the status goes
  // to 8, the date to 9 and the legend to 10 and 11, which ends this row at column 11 like the row
  // above.
  c++;
  rejilla->addWidget(lblEstatusVenta, 1, c++);
  rejilla->addWidget(lblFechaActual, 1, c++);
  rejilla->addWidget(lblLeyendaEmpresa, 1, c++, 1, 2);
  return encabezado;
}

QWidget* tbitemMainPos::ConstruirEntrada() {
  auto* entrada = new QWidget(this);
  auto* columna = new QVBoxLayout(entrada);
  columna->setContentsMargins(0, 0, 0, 0);
  Estado& e = *estado_;

  auto* pestanas = new QHBoxLayout;
  auto accion = [&](Accion& a, const char* rect, const char* boton, const QString& texto, const char* gemela,
                    QWidget* padre) {
    a.boton = BotonEnRectangulo(rect, boton, texto, padre, &a.rectangulo);
    EstiloGradienteMoradoRedondeado(a.rectangulo);
    // A label without a buddy prints the '&' instead of underlining a letter, so it is taken out:
    // "Man&ual" becomes "Manual". The removal works on a copy, since the button needs the mark for
    // its Alt key.
    a.gemela = Etiqueta(gemela, QString(texto).remove(u'&'), padre);
    a.gemela->setEnabled(false);
    a.gemela->hide();
  };
  accion(e.codigos, "trectCodigos", "spdbtnCodigos", QStringLiteral("&Código"), "Label11", entrada);
  accion(e.manual, "trectmanual", "spdbtnManual", QStringLiteral("Man&ual"), "Label13", entrada);
  spdbtnCodigos = e.codigos.boton;
  spdbtnManual = e.manual.boton;
  for (const Accion* a : {&e.codigos, &e.manual}) {
    pestanas->addWidget(a->rectangulo);
    pestanas->addWidget(a->gemela);
  }
  pestanas->addStretch();
  e.bascula = new ControlBascula(servicios_, *this, entrada);
  pestanas->addWidget(e.bascula);
  columna->addLayout(pestanas);

  TabControl2 = new QStackedWidget(entrada);
  TabControl2->setObjectName(QStringLiteral("TabControl2"));

  tbitemCodigoEscaner = new QWidget(TabControl2);
  tbitemCodigoEscaner->setObjectName(QStringLiteral("tbitemCodigoEscaner"));
  edtCodigoEscaner = Edicion<EdicionEscaner>("edtCodigoEscaner", tbitemCodigoEscaner);
  edtCodigoEscaner->setMinimumHeight(34);
  lblErrorCodigoCaptura = Etiqueta("lblErrorCodigoCaptura", {}, tbitemCodigoEscaner);
  EstiloTextoRojo(lblErrorCodigoCaptura);
  lblErrorCodigoCaptura->setAlignment(Qt::AlignCenter);
  accion(e.eliminarCodigo, "recEliminarRegVentaCodigo", "spdbtnEliminarRegVentaCodigo",
         QStringLiteral("E&liminar"), "lblEliminarRegVentaCodigo", tbitemCodigoEscaner);
  // The helper has just given this frame the purple style; the pink of a delete button has to be
  // set after it to win.
  EstiloGradienteRosaRedondeado(e.eliminarCodigo.rectangulo);
  spdbtnEliminarRegVentaCodigo = e.eliminarCodigo.boton;
  // The keyboard's way to the delete button on this tab.
  e.layFocusCodigo = new QWidget(tbitemCodigoEscaner);
  e.layFocusCodigo->setObjectName(QStringLiteral("layFocusCodigo"));
  e.layFocusCodigo->setFixedSize(0, 0);
  auto* filaCodigo = new QHBoxLayout;
  filaCodigo->addWidget(Etiqueta(nullptr, QStringLiteral("Código:"), tbitemCodigoEscaner));
  filaCodigo->addWidget(edtCodigoEscaner, 1);
  filaCodigo->addWidget(e.eliminarCodigo.rectangulo);
  filaCodigo->addWidget(e.eliminarCodigo.gemela);
  filaCodigo->addWidget(e.layFocusCodigo);
  auto* columnaCodigo = new QVBoxLayout(tbitemCodigoEscaner);
  columnaCodigo->addLayout(filaCodigo);
  columnaCodigo->addWidget(lblErrorCodigoCaptura);

  tbitemManual = new QWidget(TabControl2);
  tbitemManual->setObjectName(QStringLiteral("tbitemManual"));
  edtElementoABuscar = Edicion("edtElementoABuscar", tbitemManual);
  edtCantidadProducto = Edicion("edtCantidadProducto", tbitemManual);
  SoloDecimales(edtCantidadProducto);
  edtPrecioManual = Edicion("edtPrecioManual", tbitemManual);
  SoloDecimales(edtPrecioManual);
  layUnidadMedidaProducto = new QWidget(tbitemManual);
  layUnidadMedidaProducto->setObjectName(QStringLiteral("layUnidadMedidaProducto"));
  cbUnidadProducto = new QComboBox(layUnidadMedidaProducto);
  cbUnidadProducto->setObjectName(QStringLiteral("cbUnidadProducto"));
  lblClaveUnidadProducto = Etiqueta("lblClaveUnidadProducto", {}, layUnidadMedidaProducto);
  auto* filaUnidad = new QHBoxLayout(layUnidadMedidaProducto);
  filaUnidad->setContentsMargins(0, 0, 0, 0);
  filaUnidad->addWidget(Etiqueta(nullptr, QStringLiteral("Unidad:"), layUnidadMedidaProducto));
  filaUnidad->addWidget(cbUnidadProducto, 1);
  filaUnidad->addWidget(lblClaveUnidadProducto);
  layUnidadMedidaProducto->hide();
  memObservacionesDetalleVenta = new QPlainTextEdit(tbitemManual);
  memObservacionesDetalleVenta->setObjectName(QStringLiteral("memObservacionesDetalleVenta"));
  memObservacionesDetalleVenta->setFixedHeight(60);
  // Tab leaves the remarks instead of writing a tab character into them, so the keyboard can go on
  // to the next control.
  memObservacionesDetalleVenta->setTabChangesFocus(true);
  EstiloFondoMemo(memObservacionesDetalleVenta);
  accion(e.agregar, "trectBtnAgregarProducto", "spdbtnAgregarProducto", QStringLiteral("&Agregar"),
         "lblAgregarProducto", tbitemManual);
  spdbtnAgregarProducto = e.agregar.boton;
  auto* rejilla = new QGridLayout(tbitemManual);
  rejilla->addWidget(Etiqueta(nullptr, QStringLiteral("Producto:"), tbitemManual), 0, 0);
  rejilla->addWidget(edtElementoABuscar, 0, 1);
  rejilla->addWidget(Etiqueta(nullptr, QStringLiteral("Cantidad:"), tbitemManual), 0, 2);
  rejilla->addWidget(edtCantidadProducto, 0, 3);
  rejilla->addWidget(Etiqueta(nullptr, QStringLiteral("Precio:"), tbitemManual), 0, 4);
  rejilla->addWidget(edtPrecioManual, 0, 5);
  rejilla->addWidget(layUnidadMedidaProducto, 1, 0, 1, 2);
  rejilla->addWidget(memObservacionesDetalleVenta, 1, 2, 1, 3);
  // The button and its twin share one cell. Only one of them is visible at a time, so the grid
  // does not shift when they swap.
  rejilla->addWidget(e.agregar.rectangulo, 1, 5);
  rejilla->addWidget(e.agregar.gemela, 1, 5);
  // The search gives its choice back through these calls. A product for the manual tab is shown by
  // MostrarProductoManual; a text for the scanner road starts a fresh run with reanudado false, so
  // a missing rate can still be asked for.
  e.busqueda = new BusquedaProductoVenta(
      servicios_, Puertos(),
      {[this] { return estado_->productoManual.IdProducto; },
       [this](const ProductoManual& encontrado) { MostrarProductoManual(encontrado); },
       [this](const QString& texto) { CorrerEscaner(texto, false); }, [this] { EnfocarEntrada(); }},
      tbitemManual);
  e.busqueda->ColocarBoton(*rejilla, 0, 6);

  TabControl2->addWidget(tbitemCodigoEscaner);
  TabControl2->addWidget(tbitemManual);
  columna->addWidget(TabControl2);
  lblInfoProductoEncontrado = Etiqueta("lblInfoProductoEncontrado", {}, entrada);
  columna->addWidget(lblInfoProductoEncontrado);
  return entrada;
}

QWidget* tbitemMainPos::ConstruirTotales() {
  // The totals' white text stands on the terminal's purple.
  auto* totales = new QFrame(this);
  totales->setObjectName(QStringLiteral("recTotalesVenta"));
  EstiloGradienteMorado(totales);
  totales->setFixedWidth(300);
  auto* columna = new QVBoxLayout(totales);
  auto fila = [&](const QString& titulo, QLabel* valor) {
    auto* f = new QHBoxLayout;
    QLabel* leyenda = Etiqueta(nullptr, titulo, totales);
    EstiloEtiquetaBlanca(leyenda);
    f->addWidget(leyenda);
    f->addStretch();
    f->addWidget(valor);
    columna->addLayout(f);
  };
  lblCantidadProductos = Etiqueta("lblCantidadProductos", kCero, totales);
  lblCantidadProductosUnidades = Etiqueta("lblCantidadProductosUnidades", kCero, totales);
  fila(QStringLiteral("Productos:"), lblCantidadProductos);
  fila(QStringLiteral("Unidades:"), lblCantidadProductosUnidades);
  lblDatoSubTotal = Etiqueta("lblDatoSubTotal", kCeroPesos, totales);
  fila(QStringLiteral("SubTotal:"), lblDatoSubTotal);
  layDescuento = new QWidget(totales);
  layDescuento->setObjectName(QStringLiteral("layDescuento"));
  lblTotalDescuento = Etiqueta("lblTotalDescuento", {}, layDescuento);
  auto* filaDescuento = new QHBoxLayout(layDescuento);
  filaDescuento->setContentsMargins(0, 0, 0, 0);
  QLabel* leyendaDescuento = Etiqueta(nullptr, QStringLiteral("Descuento:"), layDescuento);
  EstiloEtiquetaBlanca(leyendaDescuento);
  filaDescuento->addWidget(leyendaDescuento);
  filaDescuento->addStretch();
  filaDescuento->addWidget(lblTotalDescuento);
  // MostrarTotales brings the row up only when the total discount is above 0.
  layDescuento->hide();
  columna->addWidget(layDescuento);
  // One caption and amount per tax key of the sale, in order of appearance.
  layImpuestosVenta = new QWidget(totales);
  layImpuestosVenta->setObjectName(QStringLiteral("layImpuestosVenta"));
  (new QGridLayout(layImpuestosVenta))->setContentsMargins(0, 0, 0, 0);
  columna->addWidget(layImpuestosVenta);
  lblDatoTotal = Etiqueta("lblDatoTotal", kCeroPesos, totales);
  QFont grande = lblDatoTotal->font();
  grande.setPixelSize(26);
  grande.setBold(true);
  lblDatoTotal->setFont(grande);
  fila(QStringLiteral("Total:"), lblDatoTotal);
  lblDatoimporteConLetra = Etiqueta("lblDatoimporteConLetra", {}, totales);
  lblDatoimporteConLetra->setWordWrap(true);
  columna->addWidget(lblDatoimporteConLetra);
  // The last sale's change, read while the cashier hands it over.
  layCambioVentaPagada = new QWidget(totales);
  layCambioVentaPagada->setObjectName(QStringLiteral("layCambioVentaPagada"));
  auto* filaCambio = new QHBoxLayout(layCambioVentaPagada);
  filaCambio->setContentsMargins(0, 12, 0, 0);
  lblTituloCambioVentaPagada = Etiqueta("lblTituloCambioVentaPagada", {}, layCambioVentaPagada);
  lblCambioVentaPagada = Etiqueta("lblCambioVentaPagada", {}, layCambioVentaPagada);
  EstiloEtiquetaBlanca(lblTituloCambioVentaPagada);
  EstiloEtiquetaBlanca(lblCambioVentaPagada);
  lblCambioVentaPagada->setFont(grande);
  filaCambio->addWidget(lblTituloCambioVentaPagada);
  filaCambio->addStretch();
  filaCambio->addWidget(lblCambioVentaPagada);
  // MostrarCambioVentaPagada shows it, and it goes away with the first line of the next ticket or
  // when the page is cleared again.
  layCambioVentaPagada->hide();
  columna->addWidget(layCambioVentaPagada);
  columna->addStretch();
  return totales;
}

QWidget* tbitemMainPos::ConstruirHerramientas() {
  auto* herramientas = new QWidget(this);
  auto* fila = new QHBoxLayout(herramientas);
  fila->setContentsMargins(0, 0, 0, 0);
  Estado& e = *estado_;
  // Unlike the helper of the entry, this one also appends the frame and its twin to the row, so
  // the order of the calls below is the order of the buttons on screen.
  auto accion = [&](Accion& a, const char* rect, const char* boton, const QString& texto,
                    const char* gemela) {
    a.boton = BotonEnRectangulo(rect, boton, texto, herramientas, &a.rectangulo);
    EstiloGradienteMoradoRedondeado(a.rectangulo);
    a.gemela = Etiqueta(gemela, QString(texto).remove(u'&'), herramientas);
    a.gemela->setEnabled(false);
    a.gemela->hide();
    fila->addWidget(a.rectangulo);
    fila->addWidget(a.gemela);
  };
  accion(e.nuevaVenta, "trectbtnEjecutaNuevaVenta", "spdbtnNuevaVenta", QStringLiteral("&Nueva Venta"),
         "lblNuevaVentaVenta");
  accion(e.modoGerente, "trectbtnModoGerente", "spdbtnModoGerente", QStringLiteral("&Modo Gerente"),
         "lblModoGerenteVentas");
  accion(e.cerrarModoGerente, "trectbtnCerrarModoGerente", "spdbtnCerrarModoGerente",
         QStringLiteral("Cerrar Modo &Gerente"), "lblCerrarModoGerenteVentas");
  accion(e.eliminar, "trectbtnEliminarRegGridVentas", "spdbtnEliminarRegGridVentas",
         QStringLiteral("E&liminar"), "lblEliminarRegGridVentas");
  EstiloGradienteRosaRedondeado(e.eliminar.rectangulo);
  accion(e.observaciones, "trectbtnObservacionesEncabezado", "spdbtnObservacionesEncabezado",
         QStringLiteral("&Observaciones"), "lblObservacionesEncabezado");
  spdbtnObservacionesEncabezado = e.observaciones.boton;
  accion(e.depositoRetiro, "trectbtnDepositoRetiro", "spdbtnDepositoRetiro",
         QStringLiteral("&Depósito/Retiro"), "lblDepositoRetiro");
  spdbtnDepositoRetiro = e.depositoRetiro.boton;
  accion(e.sincronizarVentas, "rectSincronizarVentasPantallaVentas", "spdbtnSincronizarVentasPantallaVentas",
         QStringLiteral("&Sincronizar Ventas"), "lblSincronizarVentasVentas");
  spdbtnSincronizarVentasPantallaVentas = e.sincronizarVentas.boton;
  accion(e.promociones, "trectbtnPromociones", "spdbtnPromociones", QStringLiteral("P&romociones"),
         "lblPromociones");
  // The reprint of a stored sale shown: offered in manager mode only. Alt+R
  // is the promotions'; Alt+T reprints, as in the sales history.
  lytReimprimirModoGerentePrincipalVentas = new QWidget(herramientas);
  lytReimprimirModoGerentePrincipalVentas->setObjectName(
      QStringLiteral("lytReimprimirModoGerentePrincipalVentas"));
  (new QHBoxLayout(lytReimprimirModoGerentePrincipalVentas))->setContentsMargins(0, 0, 0, 0);
  accion(e.reimprimir, "recReimprimirTicketPantallaPrincipal", "spdbtnReimprimirTicketPantallaPrincipal",
         QStringLiteral("Reimprimir &Ticket"), "lblReimprimirTicketVentas");
  // The helper has already put both into the tool row. Adding them to this layout takes them out
  // of the row, so hiding the container hides the button and the twin together, whichever of them
  // is showing.
  for (QWidget* w :
       {static_cast<QWidget*>(e.reimprimir.rectangulo), static_cast<QWidget*>(e.reimprimir.gemela)})
    lytReimprimirModoGerentePrincipalVentas->layout()->addWidget(w);
  fila->addWidget(lytReimprimirModoGerentePrincipalVentas);
  lytReimprimirModoGerentePrincipalVentas->hide();
  spdbtnReimprimirTicketPantallaPrincipal = e.reimprimir.boton;
  e.recPromociones = new RecMostrarPromociones(Servicios<SesionTienda, ui::Modales>(servicios_));
  connect(e.promociones.boton, &QPushButton::clicked, this, &tbitemMainPos::spdbtnPromocionesClick);
  // The lookup of stored sales: its modal brings its own tool button.
  auto* consulta = new ConsultaVentasPantalla(Puertos(), servicios_);
  consulta->ContinuarVentaAbierta = [this](int idVenta) { ContinuarVentaAbierta(idVenta); };
  consulta->PagarCredito = [this](int idVenta) { Pago().CargarDatosPagoCredito(idVenta); };
  // The member is looked up when the lambda runs and is not copied now, because the hook may be
  // set after the page was built.
  consulta->RevisarEfectivoEnCaja = [this] {
    if (RevisarEfectivoEnCaja) RevisarEfectivoEnCaja();
  };
  e.consultaVentas.rectangulo = consulta->ColocarBoton(*fila);
  // ColocarBoton returns only the frame, so the button is taken as the first push button found
  // inside it. The twin is then made by hand, since the helper above did not build this action.
  e.consultaVentas.boton = e.consultaVentas.rectangulo->findChild<QPushButton*>();
  e.consultaVentas.gemela = Etiqueta("lblConsultarHistorialVentas", QStringLiteral("Ventas"), herramientas);
  e.consultaVentas.gemela->setEnabled(false);
  e.consultaVentas.gemela->hide();
  fila->addWidget(e.consultaVentas.gemela);
  fila->addStretch();
  accion(e.pagar, "trectBtnConfirmarVenta", "spdbtnConfirmarVenta", QStringLiteral("&Pagar"),
         "lblConfirmarVenta");
  spdbtnNuevaVenta = e.nuevaVenta.boton;
  spdbtnModoGerente = e.modoGerente.boton;
  spdbtnCerrarModoGerente = e.cerrarModoGerente.boton;
  spdbtnEliminarRegGridVentas = e.eliminar.boton;
  spdbtnConfirmarVenta = e.pagar.boton;
  trectbtnModoGerente = e.modoGerente.rectangulo;
  trectbtnCerrarModoGerente = e.cerrarModoGerente.rectangulo;
  trectbtnCerrarModoGerente->hide();
  // Enabled while the ticket has lines.
  spdbtnConfirmarVenta->setEnabled(false);
  // The keyboard's way to the delete button of the manual tab.
  e.btnFocusEliminarProducto = new QPushButton(herramientas);
  e.btnFocusEliminarProducto->setObjectName(QStringLiteral("btnFocusEliminarProducto"));
  e.btnFocusEliminarProducto->setFixedSize(0, 0);
  e.btnFocusEliminarProducto->hide();
  return herramientas;
}

// ------------------------------------------------------------ registrations

void tbitemMainPos::Registrar() {
  Estado& e = *estado_;
  connect(spdbtnNuevaVenta, &QPushButton::clicked, this, &tbitemMainPos::spdbtnNuevaVentaClick);
  connect(spdbtnReimprimirTicketPantallaPrincipal, &QPushButton::clicked, this,
          &tbitemMainPos::ReimpresionPedida);
  connect(spdbtnDepositoRetiro, &QPushButton::clicked, this, &tbitemMainPos::DepositoRetiroPedido);
  connect(spdbtnSincronizarVentasPantallaVentas, &QPushButton::clicked, this,
          &tbitemMainPos::EnvioVentasPedido);
  // The customer entry as the cashier leaves it is the sale's.
  connect(edtClienteSeleccionado, &QLineEdit::textChanged, this, [this](const QString& texto) {
    // SinCliente reads this copy of the number and not the edit, so changes made by code have to
    // arrive here too, which textChanged ensures. Without a sale the text is dropped: asking for
    // venta() would throw while the store is closed.
    if (estado_->almacenada) venta().Identidad().NumeroCliente = texto;
  });
  connect(spdbtnModoGerente, &QPushButton::clicked, this, &tbitemMainPos::spdbtnModoGerenteClick);
  connect(spdbtnCerrarModoGerente, &QPushButton::clicked, this, &tbitemMainPos::spdbtnCerrarModoGerenteClick);
  for (QPushButton* boton :
       {spdbtnEliminarRegGridVentas, spdbtnEliminarRegVentaCodigo, e.btnFocusEliminarProducto})
    connect(boton, &QPushButton::clicked, this, &tbitemMainPos::spdbtnEliminarRegGridVentasClick);
  // The code tab shows both delete buttons: Alt+L deletes.
  UnaLetraUnaAccion({spdbtnEliminarRegGridVentas, spdbtnEliminarRegVentaCodigo});
  connect(spdbtnCodigos, &QPushButton::clicked, this, &tbitemMainPos::trectCodigosClick);
  connect(spdbtnManual, &QPushButton::clicked, this, &tbitemMainPos::trectmanualClick);
  connect(spdbtnAgregarProducto, &QPushButton::clicked, this, &tbitemMainPos::spdbtnAgregarProductoClick);
  connect(edtDescGlobal, &QLineEdit::editingFinished, this, &tbitemMainPos::edtDescGlobalExit);
  // Leaving the product edit looks the product up (Enter leaves it through
  // the focus ring).
  connect(edtElementoABuscar, &QLineEdit::editingFinished, this, &tbitemMainPos::InsertaProducto);
  connect(edtElementoABuscar, &QLineEdit::textEdited, this, &tbitemMainPos::ProductoOlvidado);
  connect(edtCodigoEscaner, &QLineEdit::textEdited, this, &tbitemMainPos::ProductoOlvidado);
  // activated comes from a choice of the cashier only. Filling the box in MostrarProductoManual
  // does not raise it, so the price found with the product is not worked out again.
  connect(cbUnidadProducto, &QComboBox::activated, this, &tbitemMainPos::UnidadElegida);
  // This signal also comes from changes made by code. ElegirVendedor relies on that to get the
  // seller into the sale, and CargarVendedores has to block it while it fills the box.
  connect(cbVendedor, &QComboBox::currentIndexChanged, this, &tbitemMainPos::cbVendedorChange);
  connect(cbListaPrecios, &QComboBox::activated, this, [this](int indice) {
    // The customer is copied, changed in one field and set back whole, so everything else about it
    // stays. Index 2, for example, becomes list 3.
    ClienteVenta cliente = venta().Cliente();
    cliente.ListaPrecios = indice + 1;
    venta().EstablecerCliente(cliente);
    lblTipoCambioPrecio->setText(venta().MonedaListaPrecio().Clave);
    // The manual tab's product shows the new list's price: "&Agregar" reads it in that list's currency.
    if (estado_->productoManual.IdProducto > 0)
      MostrarPrecioManual(estado_->productoManual,
                          layUnidadMedidaProducto->isHidden() ? QString() : lblClaveUnidadProducto->text());
    // A list without today's rate asks for it, then prices the ticket.
    const auto repreciar = [this] {
      Atender(venta().ActualizarPreciosListaCliente(), lblInfoProductoEncontrado, {}, true);
    };
    // The first pass may open the rate window. After an accepted rate repreciar prices the ticket
    // again as a resumed pass, so a rate that is still missing ends in the log and not in a second
    // window.
    Atender(venta().ActualizarPreciosListaCliente(), lblInfoProductoEncontrado, repreciar, false);
  });

  // Enter in the scanner edit runs the scanner road once and keeps the focus
  // there; Enter in the quantity adds the manual tab's product.
  (new CadenaFoco(this, CadenaFoco::Tipo::Pantalla))
      ->Control(edtClienteSeleccionado)
      .Boton(spdbtnBuscaClientesModal)
      .Control(cbListaPrecios)
      .Control(edtDescGlobal)
      .Control(edtCodigoEscaner, [this] { edtCodigoEscanerExit(); })
      .Control(edtElementoABuscar, [this] { edtCantidadProducto->setFocus(); })
      .Control(cbUnidadProducto)
      .Control(edtCantidadProducto, [this] { spdbtnAgregarProductoClick(); })
      .Control(edtPrecioManual)
      .Control(memObservacionesDetalleVenta)
      .Boton(spdbtnAgregarProducto, e.agregar.rectangulo)
      .Boton(spdbtnEliminarRegVentaCodigo, e.eliminarCodigo.rectangulo, CadenaFoco::Color::Rosa)
      .Control(strgrdDatosVenta)
      .Boton(spdbtnNuevaVenta, e.nuevaVenta.rectangulo)
      .Boton(spdbtnModoGerente, e.modoGerente.rectangulo)
      .Boton(spdbtnCerrarModoGerente, e.cerrarModoGerente.rectangulo)
      .Boton(spdbtnDepositoRetiro, e.depositoRetiro.rectangulo)
      .Boton(spdbtnEliminarRegGridVentas, e.eliminar.rectangulo, CadenaFoco::Color::Rosa)
      .Inicio([this] { return ControlEntrada(); });

  PantallaMenu inicio;
  inicio.Destino = Pagina::Venta;
  inicio.Preparar = [this] {
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    const QString usuario = tienda_.UsuarioLogin();
    if (!CajaUsaSerieFolio(conexion, usuario, 1)) {
      tienda_.avisos().Mostrar(
          QStringLiteral("El usuario no cuenta con serie y folios asignados para ventas"));
      return ResultadoEntrada::SinCambio;
    }
    // The register is checked before parking: a parked ticket must not stay on screen.
    if (ObtenerNumeroCaja(conexion, usuario).isEmpty()) {
      tienda_.avisos().Mostrar(QStringLiteral("No cuenta con caja de venta asignada"));
      return ResultadoEntrada::SinCambio;
    }
    // A failed parking stops the condition before the clearing, so the ticket stays on screen. A
    // clearing refused by the flow also keeps the screen as it is.
    if (!estado_->pedido->Estacionar() || !PrepararPantallaNuevaVenta()) return ResultadoEntrada::SinCambio;
    ObtenerClienteDefault();
    // ObtenerClienteDefault leaves the customer's currency in idMonedaVenta, which the clearing
    // had set to 0. Without a customer the sale is not given a currency yet.
    if (venta().Cliente().IdCliente > 0) ObtenerDatosMonedaCliente(estado_->idMonedaVenta);
    return ResultadoEntrada::Mostrar;
  };
  inicio.AlMostrar = [this] {
    // The rights are read from the store on each entry and not only at the login, so a right
    // changed in between holds from the next entry on. They must be in place before
    // AplicarPermisos uses them.
    const int idUsuario = tienda_.sesion().CajaActual.IdUsuarioVendedor;
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    estado_->permisoCambiarPrecio = TienePermisoCambiarPrecio(conexion, idUsuario);
    estado_->permisoDescuentoGlobal = TienePermisoDescuentoGlobal(conexion, idUsuario);
    estado_->permisoDescuentoProducto = TienePermisoDescuentoProducto(conexion, idUsuario);
    AplicarPermisos();
    EnfocarEntrada();
    if (RevisarEfectivoEnCaja) RevisarEfectivoEnCaja();
  };
  registros_.Menu().RegistrarEntrada(EntradaMenu::Inicio, inicio);
  registros_.Menu().RegistrarEntrada(EntradaMenu::NuevaVenta, inicio);
  servicios_.De<Navegacion>().RegistrarSalidaPagina(Pagina::Venta, [this] { return DejarPagina(); });
  registros_.Menu().RegistrarCierreSesion([this] { return PrepararCierreSesion(); },
                                          [this] { LimpiarAlCerrarSesion(); });
  registros_.RegistrarInicioTrabajo([this](const ResultadoInicioSesion& i) { IniciarTrabajo(i); });

  ModoGerente& gerente = registros_.Gerente();
  PantallaClaveVenta pantalla;
  pantalla.Pantalla = this;
  pantalla.Aceptar = [this](bool) { AceptarModoGerente(); };
  pantalla.Cancelar = [this] { CancelarModoGerente(); };
  pantalla.SalirPorMenu = [this] { SalirModoGerente(); };
  gerente.RegistrarPantallaVenta(std::move(pantalla));
  // Finishes a delete that spdbtnEliminarRegGridVentasClick left waiting for the manager's key.
  // EliminarSeleccion reports its own exceptions, so CerrarModal is reached even after a failed
  // delete and the page does not stay covered.
  gerente.EliminarDetalleAutorizado = [this] {
    EliminarSeleccion();
    estado_->flujo.CerrarModal();
  };

  // Up and Down move the ticket's selection while an entry control has the
  // focus.
  teclado_.RegistrarTeclaArriba(
      Qt::Key_Up, [this] { return EntradaConFoco() && MoverSeleccion(-1); }, Pagina::Venta);
  teclado_.RegistrarTeclaArriba(
      Qt::Key_Down, [this] { return EntradaConFoco() && MoverSeleccion(1); }, Pagina::Venta);
}

void tbitemMainPos::IniciarTrabajo(const ResultadoInicioSesion& inicio) {
  lblLeyendaEmpresa->setText(inicio.LeyendaEmpresa);
  // A long company name takes the smaller font so that the legend fits.
  QFont fuente = lblLeyendaEmpresa->font();
  // A legend of exactly 25 characters still gets 22 pixels; from 26 on it is 18.
  fuente.setPixelSize(inicio.LeyendaEmpresa.size() <= 25 ? 22 : 18);
  lblLeyendaEmpresa->setFont(fuente);
  // With another start screen only the legend is set. The rights are then read and the sale
  // prepared when the cashier comes in through the menu entry.
  if (inicio.Pantalla != PantallaInicial::Venta) return;
  estado_->permisoCambiarPrecio = inicio.PermisoCambiarPrecio;
  estado_->permisoDescuentoGlobal = inicio.PermisoDescuentoGlobal;
  // The login result brings the other two rights; this one is read from the store here. All three
  // have to be set before PrepararParaVender applies them.
  estado_->permisoDescuentoProducto =
      TienePermisoDescuentoProducto(tienda_.almacen().DatosLumeqsysVR(), inicio.IdUsuarioVendedor);
  PrepararParaVender();
  // A scanner types into the active window only: nothing else may have
  // given the window back its activation during the login.
  if (isVisible()) window()->activateWindow();
}

// Empties the page and gives it the default customer in that customer's currency. A refused
// clearing returns before rights and focus are touched, because the sale being paid is still
// there. A failed read is reported, and the page still ends with its rights applied and the focus
// in the entry.
void tbitemMainPos::PrepararParaVender() {
  try {
    if (!PrepararPantallaNuevaVenta()) return;
    ObtenerClienteDefault();
    if (venta().Cliente().IdCliente > 0) ObtenerDatosMonedaCliente(estado_->idMonedaVenta);
  } catch (const std::exception& e) {
    MostrarError(e, QStringLiteral(" Error al preparar la pantalla de venta : "));
  }
  AplicarPermisos();
  EnfocarEntrada();
}

PasoCierreSesion tbitemMainPos::PrepararCierreSesion() {
  PasoCierreSesion paso;
  if (!estado_->almacenada) return paso;
  // The ticket stays in the store, under this user's register: a held
  // sale's write that failed is tried again, a new ticket is parked. Either
  // failing keeps the session open on the ticket.
  const bool enEspera = IdVentaEnEspera() > 0;
  // enEspera was read before this call so that it tells what the ticket was before the parking:
  // already a held order, or a new ticket that only now goes to the store.
  const ControlPedidoPendiente::VentaDejada estacionada = estado_->pedido->EstacionarAlCerrarSesion();
  // What an earlier log-out parked before the session stayed open is named
  // again while it still waits, unless it is the sale on screen here or on
  // the quick-sale page, which names it where it is taken up.
  QStringList lineas;
  for (const auto& [idPedido, nombre] : std::as_const(estado_->dejadasSinCerrar)) {
    // The order parked just now gets its own line after the loop and must not be named twice.
    if (idPedido == estacionada.IdPedido) continue;
    if (RetenidaEnVentaAgil && !RetenidaEnVentaAgil(idPedido).isEmpty()) continue;
    try {
      // The status is read again because the list may be old: an order that has left the open
      // status since it was parked is no longer waiting.
      if (LeerEstadoPedido(tienda_.almacen().DatosLumeqsysVR(), idPedido).IdEstatus != kIdEstatusAbierto)
        continue;
    } catch (const std::exception& e) {
      // Named rather than dropped: it may still wait.
      EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error al leer la venta en espera : ")));
    }
    lineas << AvisoVentaEnEspera(nombre, kRetomaEnVentas, tienda_.sesion().CajaActual.Caja);
  }
  if (!estacionada.Nombre.isEmpty())
    lineas << AvisoVentaEnEspera(estacionada.Nombre, kRetomaEnVentas, tienda_.sesion().CajaActual.Caja);
  // One notice per line; the text is empty when nothing waits. It is filled even when there is an
  // error, so the earlier tickets are named in both cases.
  paso.Aviso = lineas.join(u'\n');
  paso.Error = estacionada.Error;
  // Without a name there is no ticket to take off the page, and with an error the ticket must stay
  // where the user can see it. The page is cleared in neither case.
  if (estacionada.Nombre.isEmpty() || !paso.Error.isEmpty()) return paso;
  // A held sale stays on the page until the session closes (emptying it
  // writes nothing); what was just parked leaves it now, never to be parked
  // twice, and the page sells on with its default customer should the
  // session stay open.
  if (!enEspera) {
    // Noted before the page is prepared again, because nothing on screen will point to this order
    // afterwards. If the session closes after all, LimpiarAlCerrarSesion empties the list.
    estado_->dejadasSinCerrar.append({estacionada.IdPedido, estacionada.Nombre});
    PrepararParaVender();
    paso.FueraDePantalla = true;
  }
  return paso;
}

void tbitemMainPos::LimpiarAlCerrarSesion() {
  estado_->dejadasSinCerrar.clear();
  estado_->avisoAlVolver.clear();
  // What the ticket still holds is stored or only shown (a parked or held
  // sale, a sale of the history): clearing it loses nothing. Leaves manager
  // mode's buttons, customer and price list as a new user finds them.
  // The shell hides every modal with the session.
  estado_->flujo.ModalesOcultos();
  if (estado_->almacenada) {
    // A failure here is reported and the clearing goes on, so the next user does not find the
    // customer, price list or legend of the one before.
    try {
      venta().NuevaVenta();
    } catch (const std::exception& e) {
      MostrarError(e, QStringLiteral(" Error al cerrar sesión : "));
    }
  }
  // A refusal was told to the user it refused, not to the next one.
  lblInfoProductoEncontrado->clear();
  lblErrorCodigoCaptura->clear();
  edtClienteSeleccionado->clear();
  edtRazonSocialCliente->clear();
  lblCantidadProductos->setText(kCero);
  cbListaPrecios->setCurrentIndex(0);
  cbListaPrecios->setEnabled(false);
  lblLeyendaEmpresa->clear();
  MostrarParGerente(false);
  const Estado& e = *estado_;
  for (const Accion* a : {&e.eliminar, &e.eliminarCodigo}) a->Disponible(false);
  spdbtnEliminarRegGridVentas->setEnabled(false);
  e.btnFocusEliminarProducto->hide();
  e.layFocusCodigo->hide();
  HabilitarVenta(false);
  e.pagar.Disponible(false);
}

// ------------------------------------------------------------ screen state

void tbitemMainPos::RefrescarBotones() { HabilitarBotonesVenta(!estado_->flujo.PaginaCubierta()); }

// Shows each tool as a button or as its greyed twin. habilitar is false while something covers the
// page; the mode, the status and the number of lines then narrow what is offered. An open ticket
// with two lines can be paid and deleted from, an empty one only added to.
void tbitemMainPos::HabilitarBotonesVenta(bool habilitar) {
  Estado& e = *estado_;
  // The grid has no model until the sale is made, and the constructor already comes through here;
  // no model counts as no lines.
  const int filas = strgrdDatosVenta->model() ? strgrdDatosVenta->model()->rowCount() : 0;
  const QString estatus = EstatusVenta();
  for (const Accion* a : {&e.nuevaVenta, &e.codigos, &e.manual, &e.observaciones, &e.depositoRetiro,
                          &e.reimprimir, &e.sincronizarVentas, &e.promociones, &e.consultaVentas})
    a->Disponible(habilitar);
  // Of the manager pair only the one that fits the mode is offered. Each
  // control is set once: a twin shown and hidden again in one pass costs a
  // layout of the tool area on every entry.
  e.modoGerente.rectangulo->setVisible(habilitar && !e.gerenteEnPagina);
  e.modoGerente.gemela->setVisible(!habilitar && !e.gerenteEnPagina);
  e.cerrarModoGerente.rectangulo->setVisible(habilitar && e.gerenteEnPagina);
  e.cerrarModoGerente.gemela->setVisible(!habilitar && e.gerenteEnPagina);
  // The pay label stays enabled or disabled as the button is (the button's
  // own state: a blocked page does not count).
  const bool pagar = e.flujo.Pagable();
  e.pagar.Disponible(habilitar && pagar);
  e.pagar.gemela->setEnabled(pagar);
  e.agregar.Disponible(habilitar && (estatus == kAbierto || estatus == kNoAplica));
  // Covered and without lines, the delete controls are left as they stand.
  if (!habilitar && filas == 0) return;
  // A status of kNoAplica is enough to add a line but not to delete one, so this test is stricter
  // than the one for the add button.
  const bool eliminar = habilitar && filas > 0 && estatus == kAbierto;
  for (const Accion* a : {&e.eliminar, &e.eliminarCodigo}) a->Disponible(eliminar);
  e.btnFocusEliminarProducto->setVisible(eliminar);
  e.layFocusCodigo->setVisible(eliminar);
}

void tbitemMainPos::LimpiarPantallaVenta() {
  edtElementoABuscar->clear();
  edtCantidadProducto->clear();
  edtPrecioManual->clear();
  lblDatoimporteConLetra->clear();
  lblDatoSubTotal->setText(kCeroPesos);
  lblDatoTotal->setText(kCeroPesos);
  layDescuento->hide();
  // Tested instead of calling venta(), so that clearing the screen never makes a sale.
  if (estado_->almacenada) venta().LimpiarLineas();
  // Comes after the lines are gone, so the breakdown is that of an empty ticket. A breakdown still
  // kept in desgloseConsultado would be shown instead, which is why PrepararPantallaNuevaVenta
  // resets it beforehand.
  MostrarDesglose();
}

// Empties the page for the next sale and takes back the locks of a stored or paid one. The ticket
// is not parked here: whoever replaces one has to do that first. False means that the flow refused
// and nothing was touched.
bool tbitemMainPos::PrepararPantallaNuevaVenta() {
  Estado& e = *estado_;
  // A payment under way keeps its sale on screen.
  if (!e.flujo.Ocurre(FlujoVenta::Evento::NuevaVenta)) return false;
  // Must come before the lines are emptied. Guardar hangs on DetalleCambiado, so with the order
  // still held the emptied ticket could be written over it.
  e.espera->Olvidar();
  e.desgloseConsultado.reset();
  Sesion& sesion = tienda_.sesion();
  venta().NuevaVenta();
  e.pedido->Observaciones().Limpiar();
  ProductoOlvidado();
  edtCodigoEscaner->clear();
  edtCodigoEscaner->setEnabled(true);
  // Undoes the locks set by CargarVentaConsultada and MarcarVentaPagada. edtDescGlobal is not
  // opened here because it depends on the user's rights, so AplicarPermisos has to follow before
  // the cashier goes on.
  edtClienteSeleccionado->setEnabled(true);
  BloquearBusquedas(false);
  edtElementoABuscar->setEnabled(true);
  edtCantidadProducto->setEnabled(true);
  spdbtnAgregarProducto->setEnabled(true);
  // A refusal was about the sale that leaves (paid, parked, replaced).
  lblInfoProductoEncontrado->clear();
  lblErrorCodigoCaptura->clear();
  edtRazonSocialCliente->clear();
  lblCantidadProductos->setText(kCero);
  if (LimpiarPantallaCorteCaja) LimpiarPantallaCorteCaja();
  LimpiarPantallaVenta();
  edtClienteSeleccionado->clear();
  e.idVentaConsultada = 0;
  lytReimprimirModoGerentePrincipalVentas->hide();
  layTipoCambioVenta->setEnabled(true);
  e.edicionTipoCambio->OcultarEdicion(false);
  // While the flag is up, edtDescGlobalExit ignores the discount and manager mode offers only a
  // reprint, so it has to fall before the next ticket is worked on.
  sesion.VentaHistorialCargada = false;
  // Manager mode ends with the sale.
  if (sesion.ModoGerenteActivo) registros_.Gerente().CerrarModoGerente();
  MostrarParGerente(false);
  cbListaPrecios->setCurrentIndex(0);
  cbListaPrecios->setEnabled(false);
  spdbtnNuevaVenta->setEnabled(true);
  spdbtnModoGerente->setEnabled(true);
  HabilitarVenta(false);
  // The series, the folio and the seller go into the identity of the sale started above, so these
  // reads come after NuevaVenta().
  ObtenerSerieFolioVenta();
  edtDescGlobal->setText(kCero);
  CargarVendedores();
  edtDescCliente->clear();
  e.idMonedaVenta = 0;
  lblEstatusVenta->setText(venta().EstatusVenta());
  RefrescarBotones();
  layUnidadMedidaProducto->hide();
  lblClaveUnidadProducto->clear();
  layTipoCambioVenta->hide();
  fechaPagina_->Refrescar();
  cbVendedor->setEnabled(true);
  lblCantidadProductosUnidades->setText(kCero);
  lblCantidadProductosUnidades->setToolTip(QStringLiteral("Cantidad Total: 0.00"));
  // The change of the paid sale goes with the clearing, so MostrarCambioVentaPagada has to be
  // called after the page was prepared to be of any use.
  layCambioVentaPagada->hide();
  return true;
}

// Needs the sale to have been made, because it asks the ticket's model for its rows.
void tbitemMainPos::MostrarCambioVentaPagada(const QString& cambio) {
  lblTituloCambioVentaPagada->setText(QStringLiteral("Cambio ") + tienda_.sesion().ClaveMonedaEmpresa +
                                      QStringLiteral(" :"));
  lblCambioVentaPagada->setText(cambio);
  // An empty text hides the row. So does a ticket that already has lines: its first line took the
  // previous change away, and a late call must not bring it back.
  layCambioVentaPagada->setVisible(!cambio.isEmpty() && estado_->modelo->rowCount() == 0);
}

void tbitemMainPos::ObtenerSerieFolioVenta() {
  const Sesion& sesion = tienda_.sesion();
  try {
    // The local variable hides the method venta() inside this block; the sale itself is reached
    // through MostrarSerieFolio. When the read fails the error is shown and the labels keep what
    // they had.
    const SerieFolioVenta venta =
        LeerSerieFolioVenta(tienda_.almacen().DatosLumeqsysVR(), tienda_.UsuarioLogin(),
                            sesion.IdEmpresaActual, sesion.EmpresaActual.FacturacionGlobal);
    MostrarSerieFolio(venta.Serie, venta.Folio);
  } catch (const std::exception& e) {
    MostrarError(e, QStringLiteral(" Error Obtener Serie y Folio Venta : "));
  }
}

void tbitemMainPos::ObtenerClienteDefault() {
  try {
    const std::optional<ClienteDefault> cliente = LeerClienteDefault(
        tienda_.almacen().DatosLumeqsysVR(), tienda_.UsuarioLogin(), tienda_.sesion().IdEmpresaActual);
    if (!cliente) return;
    // A default without a valid id is not an error: the focus goes to the customer edit, where the
    // cashier can choose one. With no default at all the method has already returned and the page
    // is left as it was.
    if (cliente->Cliente.IdCliente <= 0) {
      edtClienteSeleccionado->setFocus();
      return;
    }
    EstablecerClienteVenta(*cliente);
    edtCodigoEscaner->setFocus();
  } catch (const std::exception& e) {
    MostrarError(e, QStringLiteral(" Error Obtener Cliente Default : "));
  }
}

// Puts a customer on screen and into the sale, together with its price list and the discount of
// its price category. The currency is only remembered here; ObtenerDatosMonedaCliente applies it,
// so callers that need it must call that next.
void tbitemMainPos::EstablecerClienteVenta(const ClienteDefault& cliente) {
  Estado& e = *estado_;
  e.idMonedaVenta = cliente.Cliente.IdMoneda;
  // Through textChanged this also writes the number into the sale's identity, which is where
  // SinCliente looks.
  edtClienteSeleccionado->setText(cliente.Cliente.NumeroCliente);
  const int lista = cliente.Cliente.PrecioProducto;
  // List 3 selects index 2; a number outside 1 to 10, such as 0 or 11, selects the first entry.
  // Setting the index from code does not raise activated, so no repricing starts here.
  cbListaPrecios->setCurrentIndex(lista >= 1 && lista <= 10 ? lista - 1 : 0);
  edtRazonSocialCliente->setText(cliente.Cliente.RazonSocial);
  ClienteElegido(cliente.Cliente);
  ObtenerDescuentoCategoriaPrecio(cliente.CategoriaPrecio);
}

// Answers 0 before the sale exists instead of making it.
int tbitemMainPos::IdVendedorVenta() const {
  return estado_->almacenada ? estado_->almacenada->venta.Identidad().IdVendedor : 0;
}

void tbitemMainPos::ObtenerDescuentoCategoriaPrecio(const QString& categoria) {
  const std::optional<double> porcentaje =
      LeerDescuentoCategoriaPrecio(tienda_.almacen().DatosLumeqsysVR(), categoria);
  venta().EstablecerDescuentoCategoriaPrecio(porcentaje);
  // Without a row the edit shows 0.00, never the previous customer's discount.
  edtDescCliente->setText(venta().TextoDescuentoCategoriaPrecio());
}

void tbitemMainPos::CargarVendedores() {
  // Filling is not a choice of the cashier: the change event stays quiet.
  const QSignalBlocker callado(cbVendedor);
  IdentidadVenta& identidad = venta().Identidad();
  // Zeroed before the read, so a read that throws leaves the new sale without a seller and not
  // with the one of the sale before.
  identidad.IdVendedor = 0;
  cbVendedor->clear();
  const VendedoresVenta vendedores =
      LeerVendedoresVenta(tienda_.almacen().DatosLumeqsysVR(), tienda_.UsuarioComoSeEscribio(),
                          tienda_.sesion().EmpresaActual.IdEmpresa);
  identidad.IdVendedor = vendedores.IdVendedorVenta;
  for (int i = 0; i < vendedores.Nombres.size(); ++i)
    cbVendedor->addItem(vendedores.Nombres.at(i), vendedores.Ids.at(i));
  // findData gives -1 when the seller is not among the entries: the box then shows no choice while
  // the sale keeps the id that was read.
  cbVendedor->setCurrentIndex(cbVendedor->findData(vendedores.IdVendedorVenta));
}

void tbitemMainPos::cbVendedorChange() {
  // The entry carries its back-office id: sellers sharing a name keep theirs.
  if (cbVendedor->currentIndex() < 0) return;
  const QVariant id = cbVendedor->currentData();
  if (id.isValid()) venta().Identidad().IdVendedor = id.toInt();
  estado_->espera->Guardar();
}

// Manager mode opens both edits whatever the user's own rights say. The method does not look at
// what is on screen, so it must not run on a stored sale, whose edits stay locked.
void tbitemMainPos::AplicarPermisos() {
  const bool gerente = tienda_.sesion().ModoGerenteActivo;
  edtPrecioManual->setEnabled(gerente || estado_->permisoCambiarPrecio);
  edtDescGlobal->setEnabled(gerente || estado_->permisoDescuentoGlobal);
}

void tbitemMainPos::EnfocarEntrada() { ControlEntrada()->setFocus(); }

void tbitemMainPos::AjustarRenglones(int primera, int ultima) {
  // The codes and figures widen to their longest text; never narrower than
  // their caption.
  QHeaderView* columnas = strgrdDatosVenta->horizontalHeader();
  const QAbstractItemModel* modelo = strgrdDatosVenta->model();
  const int rejilla = strgrdDatosVenta->showGrid() ? 1 : 0;  // the line takes a pixel of the cell
  for (int c = ModeloDetalleVenta::kCodigo; c < ModeloDetalleVenta::kObservaciones; ++c) {
    if (c == ModeloDetalleVenta::kProducto) continue;
    // Starts from the present width, so a column can only grow. At 60 pixels a text that needs 72
    // makes it 73 with the grid line, and a text that needs 40 changes nothing.
    int ancho = columnas->sectionSize(c);
    for (int f = primera; f <= ultima; ++f)
      ancho = std::max(ancho, strgrdDatosVenta->sizeHintForIndex(modelo->index(f, c)).width() + rejilla);
    if (ancho != columnas->sectionSize(c)) columnas->resizeSection(c, ancho);
  }
  // The heights come last: widening a figures column takes room from the stretched name column,
  // and its names may then wrap over more lines.
  AjustarAltos(primera, ultima);
}

// An empty ticket passes 0 and -1, and the loop does nothing.
void tbitemMainPos::AjustarAltos(int primera, int ultima) {
  for (int f = primera; f <= ultima; ++f) strgrdDatosVenta->resizeRowToContents(f);
}

// Gives the keys back to the entry unless the cashier was already typing in an enabled edit of
// this page. The focus on a button, in the grid or outside the page counts as lost, since a scan
// would go astray there. While the flow is not at rest nothing is moved.
void tbitemMainPos::DevolverFocoTrasCaja() {
  if (!estado_->flujo.EnReposo()) return;
  const QWidget* foco = QApplication::focusWidget();
  const bool enEdicion = foco && isAncestorOf(foco) && foco->isEnabled() &&
                         (qobject_cast<const QLineEdit*>(foco) || qobject_cast<const QPlainTextEdit*>(foco));
  if (!enEdicion) EnfocarEntrada();
}

// The order of the tests matters. A stored sale has its edits disabled, so it is answered first;
// without a customer no product is accepted, so the customer edit comes before the two product
// edits. The focus chain also starts from the control given here.
QWidget* tbitemMainPos::ControlEntrada() const {
  // A stored sale shown takes no entry: the cashier's next step is a new sale.
  if (estado_->idVentaConsultada > 0) return spdbtnNuevaVenta;
  if (SinCliente()) return edtClienteSeleccionado;
  return TabControl2->currentWidget() == tbitemManual ? static_cast<QWidget*>(edtElementoABuscar)
                                                      : edtCodigoEscaner;
}

void tbitemMainPos::MostrarError(const std::exception& e, const QString& contexto) {
  tienda_.MostrarExcepcion(e, contexto);
}

// ------------------------------------------------------------ handlers

void tbitemMainPos::spdbtnNuevaVentaClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se limpió pantalla para nueva venta"));
  // When the ticket cannot be parked the method ends here, before PrepararParaVender would empty
  // it.
  if (!estado_->pedido->Estacionar()) return;
  PrepararParaVender();
  if (RevisarEfectivoEnCaja) RevisarEfectivoEnCaja();
}

void tbitemMainPos::trectCodigosClick() {
  lblErrorCodigoCaptura->clear();
  lblInfoProductoEncontrado->clear();
  TabControl2->setCurrentWidget(tbitemCodigoEscaner);
  edtCodigoEscaner->clear();
  // A product chosen earlier must not slip into an entry made after the change of tab.
  ProductoOlvidado();
  EnfocarEntrada();
}

void tbitemMainPos::trectmanualClick() {
  TabControl2->setCurrentWidget(tbitemManual);
  lblErrorCodigoCaptura->clear();
  lblInfoProductoEncontrado->clear();
  edtElementoABuscar->clear();
  edtCantidadProducto->clear();
  edtPrecioManual->clear();
  memObservacionesDetalleVenta->clear();
  ProductoOlvidado();
  EnfocarEntrada();
}

void tbitemMainPos::spdbtnModoGerenteClick() {
  // The flow is told first, since it may refuse. If the key modal then does not open, CerrarModal
  // takes the step back; otherwise the page would stay covered with nothing over it.
  if (!estado_->flujo.Ocurre(FlujoVenta::Evento::AbrirModal)) return;
  if (!registros_.Gerente().MostrarModalClaveVenta(
          QStringLiteral("Se abrió modal de modo gerente en pantalla ventas")))
    estado_->flujo.CerrarModal();
}

void tbitemMainPos::AceptarModoGerente() {
  // Done before the modal closes: uncovering the page runs HabilitarBotonesVenta, which reads
  // gerenteEnPagina to choose between the two buttons.
  MostrarParGerente(true);
  estado_->flujo.CerrarModal();
  // A stored sale on screen stays locked; the mode offers its reprint.
  if (tienda_.sesion().VentaHistorialCargada) {
    lytReimprimirModoGerentePrincipalVentas->show();
    EnfocarEntrada();
    return;
  }
  cbListaPrecios->setEnabled(true);
  edtPrecioManual->setEnabled(true);
  edtDescGlobal->setEnabled(true);
  EnfocarEntrada();
}

void tbitemMainPos::MostrarParGerente(bool abierto) {
  const Estado& e = *estado_;
  estado_->gerenteEnPagina = abierto;
  // HabilitarBotonesVenta shows and hides the tools together, so the new-sale frame tells whether
  // they are available. isHidden() is asked because isVisible() would also be false for every
  // control while the page itself is not on screen.
  const bool disponible = !e.nuevaVenta.rectangulo->isHidden();
  e.modoGerente.Disponible(disponible && !abierto);
  e.cerrarModoGerente.Disponible(disponible && abierto);
  if (disponible) {
    // Disponible(false) brings up the twin of the button that does not fit the mode. With the
    // tools available neither twin may be seen, or the page would offer a greyed second button.
    e.modoGerente.gemela->hide();
    e.cerrarModoGerente.gemela->hide();
  }
}

void tbitemMainPos::CancelarModoGerente() {
  EscribirLogOperaciones(QStringLiteral("Se cerró modal clave gerente en pantalla ventas"));
  estado_->flujo.CerrarModal();
  EnfocarEntrada();
}

void tbitemMainPos::spdbtnCerrarModoGerenteClick() {
  EscribirLogOperaciones(QStringLiteral("Se cerró modo gerente en pantalla ventas"));
  try {
    SalirModoGerente();
    // AplicarPermisos below looks at ModoGerenteActivo, so the mode is ended before it. In the
    // other order the price and discount edits would stay open for a user without those rights.
    registros_.Gerente().CerrarModoGerente();
    // A stored sale on screen stays locked: the cashier's rights open nothing on it.
    if (!tienda_.sesion().VentaHistorialCargada) AplicarPermisos();
  } catch (const std::exception& e) {
    MostrarError(e, QStringLiteral(" Error al cerrar modo gerente : "));
  }
}

// Takes back what manager mode alone had opened. The price and discount edits are not closed here
// because the user's own rights may still allow them; AplicarPermisos settles that.
void tbitemMainPos::SalirModoGerente() {
  MostrarParGerente(false);
  lytReimprimirModoGerentePrincipalVentas->hide();
  cbListaPrecios->setEnabled(false);
}

void tbitemMainPos::spdbtnEliminarRegGridVentasClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  try {
    // In manager mode the store's setting is not even read. When the key is needed this click only
    // opens its modal and ends; the delete comes later through EliminarDetalleAutorizado and takes
    // the rows selected at that moment.
    if (!tienda_.sesion().ModoGerenteActivo && EliminarRequiereGerente()) {
      if (estado_->flujo.Ocurre(FlujoVenta::Evento::AbrirModal) &&
          !registros_.Gerente().MostrarModalClaveEliminarDetalle(
              QStringLiteral("Se abrió modal de modo gerente en pantalla ventas")))
        estado_->flujo.CerrarModal();
      return;
    }
    EliminarSeleccion();
  } catch (const std::exception& e) {
    MostrarError(e, kErrorEliminarDetalle);
  }
}

// With the focus in the grid the answer is false, so the table moves its own selection with the
// arrow keys.
bool tbitemMainPos::EntradaConFoco() const {
  const QWidget* foco = QApplication::focusWidget();
  return foco == edtCodigoEscaner || foco == edtElementoABuscar || foco == cbUnidadProducto ||
         foco == edtCantidadProducto || foco == edtPrecioManual || foco == memObservacionesDetalleVenta;
}

// A row outside the ticket, such as -1, is ignored, and so is a grid without a model, so callers
// may pass a result's row unchecked.
void tbitemMainPos::SeleccionarFila(int fila) {
  const QAbstractItemModel* modelo = strgrdDatosVenta->model();
  if (!modelo || fila < 0 || fila >= modelo->rowCount()) return;
  const QModelIndex indice = modelo->index(fila, 0);
  // Replaces the whole selection. EliminarSeleccion deletes every selected row, so older rows must
  // not stay selected beside the one just added or changed.
  strgrdDatosVenta->selectionModel()->setCurrentIndex(
      indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  strgrdDatosVenta->scrollTo(indice);
}

// Answers true also at the first and the last row, where nothing moves; only a ticket without
// lines gives false. With no current row it counts from row 0, so Down goes to row 1 and Up stays
// where it is.
bool tbitemMainPos::MoverSeleccion(int paso) {
  const QAbstractItemModel* modelo = strgrdDatosVenta->model();
  if (!modelo || modelo->rowCount() == 0) return false;
  const int actual = strgrdDatosVenta->currentIndex().isValid() ? strgrdDatosVenta->currentIndex().row() : 0;
  const int nueva = actual + paso;
  if (nueva < 0 || nueva >= modelo->rowCount()) return true;
  SeleccionarFila(nueva);
  return true;
}

void tbitemMainPos::edtDescGlobalExit() {
  // A stored sale keeps the amounts it was sold with.
  if (tienda_.sesion().VentaHistorialCargada) return;
  // The discount the sale holds now, in the edit's own format, to be put back after a refusal: 5
  // reads 5.00. It has to be taken before EstablecerDescuentoGlobal runs.
  const QString anterior = FormatearNumero(venta().PorcDescuentoGlobalVenta(), QStringLiteral("###0.00"));
  if (edtDescGlobal->text().isEmpty()) edtDescGlobal->setText(kCero);
  if (!PuedeAplicarDescuentoGlobal()) {
    edtDescGlobal->setText(anterior);
    return;
  }
  const ResultadoVenta resultado = venta().EstablecerDescuentoGlobal(edtDescGlobal->text());
  if (!resultado.Aceptado()) {
    // The field shows the discount the sale keeps; a missing rate opens its window.
    edtDescGlobal->setText(anterior);
    // There is nothing to resume: once the missing rate has been accepted the cashier types the
    // discount again. A plain refusal is shown here directly, and one without a message stays
    // quiet.
    if (resultado.estado != ResultadoVenta::Estado::Rechazado)
      Atender(resultado, nullptr, {}, false);
    else if (!resultado.Mensaje.isEmpty())
      tienda_.avisos().Mostrar(resultado.Mensaje);
    return;
  }
  // An accepted discount brings the text to show in Mensaje, which replaces what was typed; an
  // empty one leaves the typed text.
  if (!resultado.Mensaje.isEmpty()) edtDescGlobal->setText(resultado.Mensaje);
}

// The right of the moment the discount applies, not of when the edit was
// enabled.
bool tbitemMainPos::PuedeAplicarDescuentoGlobal() {
  const Sesion& sesion = tienda_.sesion();
  return sesion.ModoGerenteActivo || TienePermisoDescuentoGlobal(tienda_.almacen().DatosLumeqsysVR(),
                                                                 sesion.CajaActual.IdUsuarioVendedor);
}

// ------------------------------------------------------------ customer and currency

void tbitemMainPos::ClienteElegido(const TCliente& cliente) {
  ClienteVenta elegido;
  elegido.IdCliente = cliente.IdCliente;
  elegido.NumeroCliente = cliente.NumeroCliente;
  elegido.RazonSocial = cliente.RazonSocial;
  elegido.ListaPrecios = cliente.PrecioProducto;
  venta().EstablecerCliente(elegido);
  lblTipoCambioPrecio->setText(venta().MonedaListaPrecio().Clave);
}

// Puts the sale into the given currency and asks for today's rate when it is missing. When the
// currency or its rate cannot be read the page is cleared, customer included, so the cashier has
// to start again.
void tbitemMainPos::ObtenerDatosMonedaCliente(int idMoneda) {
  const Sesion& sesion = tienda_.sesion();
  TMoneda moneda;
  try {
    // Only a foreign currency is looked up in the store. For the company's own, or for an id of 0,
    // the record stays empty and gets just its id below.
    if (idMoneda > 0 && idMoneda != sesion.IdMonedaEmpresa)
      moneda =
          Obte4nerMonedaPorIdMoneda(tienda_.almacen().DatosLumeqsysVR(), idMoneda, sesion.IdEmpresaActual);
  } catch (const LecturaFallida& e) {
    // Never a customer sold to in a currency that could not be read.
    if (!PrepararPantallaNuevaVenta()) return;
    tienda_.avisos().Mostrar(e.Mensaje());
    return;
  }
  // Also covers a currency that was not found: the sale still receives the id that was asked for
  // and decides for itself what to do with it.
  if (moneda.IdMoneda <= 0) moneda.IdMoneda = idMoneda;
  const ResultadoVenta resultado = venta().EstablecerMonedaVenta(moneda);
  if (resultado.estado == ResultadoVenta::Estado::Rechazado) {
    // Nor in a currency whose rate could not be read.
    if (!PrepararPantallaNuevaVenta()) return;
    // Shown after the clearing, which would otherwise run behind an open message with the refused
    // customer still in place.
    tienda_.avisos().Mostrar(resultado.Mensaje);
    return;
  }
  MostrarMonedaVenta();
  if (resultado.estado == ResultadoVenta::Estado::SolicitarTipoCambio)
    PedirTipoCambio(resultado, [this] { MostrarMonedaVenta(); });
}

void tbitemMainPos::MostrarMonedaVenta() {
  Sesion& sesion = tienda_.sesion();
  const int id = venta().IdMonedaVenta();
  // An id of 0 means that the sale has no currency yet and hides the panel just like the company's
  // own.
  const bool extranjera = id > 0 && id != sesion.IdMonedaEmpresa;
  layTipoCambioVenta->setVisible(extranjera);
  if (extranjera)
    estado_->edicionTipoCambio->MostrarTipoCambio(venta().ClaveMonedaVenta(), venta().IdTipoCambioVenta(),
                                                  venta().TipoCambioVenta());
}

QString tbitemMainPos::ObservacionesVenta() const { return estado_->pedido->Observaciones().Texto(); }

void tbitemMainPos::MostrarObservacionesVenta(const QString& texto) {
  estado_->pedido->Observaciones().EstablecerTexto(texto);
}

void tbitemMainPos::PedirTipoCambio(const ResultadoVenta& resultado, std::function<void()> reanudar) {
  // Tells whether the rate is for the sale's own currency. Only then is it handed to the sale on
  // acceptance; in other cases the resumed action has to find the stored rate by itself.
  const bool deCliente = resultado.ContextoTipoCambio == kContextoTipoCambioCliente;
  // One more modal over the page; refused, nothing is asked and nothing resumes.
  if (!estado_->flujo.Ocurre(FlujoVenta::Evento::AbrirModal)) return;
  estado_->ventanaTipoCambio->Pedir(
      resultado.ContextoTipoCambio, resultado.MonedaTipoCambio,
      [this, deCliente, reanudar = std::move(reanudar)](const TResultadoTipoCambio& tipo) {
        // The modal is closed before anything resumes, because the resumed action may need one of
        // its own, such as the stock selection, and has to ask the flow for it.
        estado_->flujo.CerrarModal();
        if (deCliente) {
          venta().AceptarTipoCambioVenta(tipo.IdTipoCambio, tipo.Valor);
          MostrarMonedaVenta();
        }
        // The keys back in the entry, as after a cancel; what resumes may
        // place them elsewhere.
        EnfocarEntrada();
        if (reanudar) reanudar();
      },
      [this] {
        estado_->flujo.CerrarModal();
        EnfocarEntrada();
      });
}

// Acts on a result of the sale and answers whether it was accepted. False does not always mean
// refused: a rate request, a stock selection or a stock query answers false at once and goes on
// later in its callback. Without a label refusals go to the message box. reanudado marks a second
// pass, which may not ask for a rate again.
bool tbitemMainPos::Atender(const ResultadoVenta& resultado, QLabel* etiqueta,
                            const std::function<void()>& reanudar, bool reanudado) {
  using E = ResultadoVenta::Estado;
  switch (resultado.estado) {
    case E::SolicitarTipoCambio:
      // Resumed once: a second request after an accepted rate is not asked again.
      if (!reanudado)
        PedirTipoCambio(resultado, reanudar);
      else
        EscribirLogExcepciones(QStringLiteral("Sin tipo de cambio vigente para ") +
                               resultado.MonedaTipoCambio.Clave);
      return false;
    case E::Rechazado:
      if (resultado.Mensaje.isEmpty()) return false;
      if (resultado.EnCuadroMensaje || !etiqueta)
        tienda_.avisos().Mostrar(resultado.Mensaje);
      else
        etiqueta->setText(resultado.Mensaje);
      return false;
    case E::SeleccionarExistencias: {
      // The modal adds the lines; the entry is then left for the next product.
      // Over the prompt or a payment it stays closed and nothing is added.
      if (!estado_->flujo.Ocurre(FlujoVenta::Evento::AbrirModal)) return false;
      // Gets null after a cancel, when nothing was added. Both ways the modal is closed and the
      // code edit emptied. The manual tab is emptied only when it holds a product, and the focus
      // is set last because LimpiarEntradaManual moves it to its own edit.
      const auto despues = [this](const ResultadoVenta* r) {
        estado_->flujo.CerrarModal();
        if (r) {
          Atender(*r, nullptr, {}, true);
          if (!r->Aviso.isEmpty()) tienda_.avisos().Mostrar(r->Aviso);
          SeleccionarFila(r->Fila);
        }
        edtCodigoEscaner->clear();
        if (!edtElementoABuscar->text().isEmpty()) LimpiarEntradaManual();
        EnfocarEntrada();
      };
      estado_->existencias->AbrirSeleccion(
          resultado.Seleccion, [despues](const ResultadoVenta& r) { despues(&r); },
          [despues] { despues(nullptr); });
      return false;
    }
    case E::ConsultarExistencia:
      // The result and the resume step are copied into the callback, since the answer may come
      // after the caller has returned.
      estado_->existencias->Consultar(resultado.Consultas, [this, reanudar, resultado] {
        // A caller's own resume step runs its whole entry again. Without one the result knows how
        // to go on, and its new result is handled as a second pass.
        if (reanudar)
          reanudar();
        else
          Atender(resultado.Reanudar(), nullptr, {}, true);
        // Answered either way: the scanner waits empty for the next code.
        if (TabControl2->currentWidget() == tbitemCodigoEscaner) edtCodigoEscaner->clear();
      });
      return false;
    // CorrerEscaner and InsertaProducto open the pick list themselves, because each has to say
    // which road the chosen product goes back to.
    case E::ProductosMismoCodigo:
    case E::SinCambio:
      return false;
    default:
      return resultado.Aceptado();
  }
}

// ------------------------------------------------------------ entry roads

void tbitemMainPos::ProductoOlvidado() {
  // The two memories go together: the product of the manual tab and the choice made in the search.
  // If one stayed, a new text could add the earlier product. The edits call this on textEdited,
  // which typing raises and setText does not, so a product put in by code is kept.
  estado_->productoManual = TProducto{};
  estado_->busqueda->Olvidar();
}

void tbitemMainPos::edtCodigoEscanerExit() { CorrerEscaner(edtCodigoEscaner->text(), false); }

// Takes one code into the sale. reanudado is true for the run that follows an accepted rate.
// Afterwards the edit is emptied or its text selected, so that the next scan does not join on to
// the old code.
void tbitemMainPos::CorrerEscaner(const QString& texto, bool reanudado) {
  if (tienda_.VerificarSeEstaSincronizando() || texto.isEmpty()) return;
  try {
    if (SinCliente()) {
      lblErrorCodigoCaptura->setText(QStringLiteral("Indique un Cliente"));
      DejarCodigoParaReemplazar();
      return;
    }
    EscribirLogOperaciones(QStringLiteral("Se agregó producto por código a la venta : ") +
                           venta().Identidad().Folio);
    // A code that arrives while the flow does not allow scanning, or while a stock query is
    // running, is not added, and the edit keeps its text.
    if (!CapturaDisponible()) return;
    const ResultadoVenta resultado = venta().AgregarPorCodigo(texto, tienda_.sesion().ModoGerenteActivo,
                                                              estado_->busqueda->ElegidoPara(texto));
    // The choice from the search counts for one add. It is read by ElegidoPara just above and
    // dropped whatever the outcome, so the same code scanned later is looked up afresh.
    ProductoOlvidado();
    if (resultado.estado == ResultadoVenta::Estado::ProductosMismoCodigo) {
      estado_->busqueda->MostrarProductosMismoCodigo(texto, resultado.Productos,
                                                     BusquedaProductoVenta::Camino::Codigo);
      return;
    }
    if (Atender(
            resultado, lblErrorCodigoCaptura, [this, texto] { CorrerEscaner(texto, true); }, reanudado)) {
      // A package's missing products are counted beside the entry.
      lblErrorCodigoCaptura->setText(resultado.Aviso);
      // The label above takes even an empty notice, which wipes the error of an earlier scan; this
      // one is written only when there is something to say.
      if (!resultado.Aviso.isEmpty()) lblInfoProductoEncontrado->setText(resultado.Aviso);
      edtCodigoEscaner->clear();
      edtElementoABuscar->clear();
      edtCantidadProducto->clear();
      edtPrecioManual->clear();
      SeleccionarFila(resultado.Fila);
    } else if (resultado.estado == ResultadoVenta::Estado::Rechazado) {
      // A refused code never prefixes the next scan: with lines on the
      // ticket the entry empties as after an add; otherwise it is selected.
      if (!resultado.AntesDeAgregar && estado_->modelo->rowCount() > 0) {
        edtCodigoEscaner->clear();
      } else {
        DejarCodigoParaReemplazar();
        return;
      }
    }
    edtCodigoEscaner->setFocus();
  } catch (const std::exception& e) {
    MostrarError(e, QStringLiteral(" Error al agregar producto : "));
  }
}

// With the text selected, the first character of the next scan replaces it.
void tbitemMainPos::DejarCodigoParaReemplazar() {
  edtCodigoEscaner->setFocus();
  edtCodigoEscaner->selectAll();
}

// Adds nothing, whatever its name suggests: it looks up the product for the typed text and shows
// its unit and price. The line is made later by AgregarManual, which calls this first in case the
// edit was never left.
void tbitemMainPos::InsertaProducto() {
  const QString texto = edtElementoABuscar->text();
  if (tienda_.VerificarSeEstaSincronizando() || texto.isEmpty()) return;
  // The product chosen for this text stays until the text changes.
  if (estado_->productoManual.IdProducto > 0 || estado_->busqueda->EsPaqueteProductoManual()) return;
  try {
    if (SinCliente()) {
      lblInfoProductoEncontrado->setText(QStringLiteral("Indique un Cliente"));
      return;
    }
    EscribirLogOperaciones(QStringLiteral("Se inserto un producto a la venta : ") +
                           venta().Identidad().Folio);
    const ProductoManual encontrado = venta().BuscarProductoManual(texto);
    if (encontrado.resultado.estado == ResultadoVenta::Estado::ProductosMismoCodigo) {
      // The list stays closed over the upload's prompt or a payment: so does the text.
      if (!estado_->flujo.Permite(FlujoVenta::Accion::AbrirModal)) return;
      edtElementoABuscar->clear();
      estado_->busqueda->MostrarProductosMismoCodigo(texto, encontrado.resultado.Productos,
                                                     BusquedaProductoVenta::Camino::Manual);
      return;
    }
    if (encontrado.Producto.IdProducto <= 0) {
      // The label is written before the message decides whether the search opens. That test
      // compares the whole text, so its wording has to stay equal to the one BuscarProductoManual
      // gives.
      Atender(encontrado.resultado, lblInfoProductoEncontrado, {}, true);
      // Not found: the cashier looks for it in the search.
      if (encontrado.resultado.Mensaje == QStringLiteral("No se encontró el producto"))
        estado_->busqueda->AbrirBusqueda();
      return;
    }
    MostrarProductoManual(encontrado);
  } catch (const std::exception& e) {
    MostrarError(e, QStringLiteral(" Error al buscar el producto : "));
  }
}

void tbitemMainPos::MostrarProductoManual(const ProductoManual& encontrado) {
  // Remembered for AgregarManual and for a later change of unit or price list. The setText below
  // does not raise textEdited, so it does not make the page forget the product again.
  estado_->productoManual = encontrado.Producto;
  edtElementoABuscar->setText(encontrado.Producto.NumeroProducto);
  lblInfoProductoEncontrado->clear();
  cbUnidadProducto->clear();
  if (encontrado.Unidad.UsaUnidades) {
    // The items hold the unit keys; the key shown is the one chosen.
    const UnidadesVentaProducto& unidades = encontrado.Unidades;
    for (int i = 0; i < unidades.Claves.size(); ++i)
      cbUnidadProducto->addItem(unidades.Descripciones[i], unidades.Claves[i]);
    // A key that is not among the entries gives -1, which is raised to 0, the first unit.
    cbUnidadProducto->setCurrentIndex(std::max(0, cbUnidadProducto->findData(encontrado.ClaveUnidad)));
    // Who captures in the sale unit keeps it.
    cbUnidadProducto->setEnabled(!TienePermisoCapturarUnidadVenta(
        tienda_.almacen().DatosLumeqsysVR(), tienda_.sesion().CajaActual.IdUsuarioVendedor));
    lblClaveUnidadProducto->setText(encontrado.ClaveUnidad);
    layUnidadMedidaProducto->show();
  } else {
    layUnidadMedidaProducto->hide();
    lblClaveUnidadProducto->clear();
  }
  edtPrecioManual->setText(encontrado.Precio);
}

void tbitemMainPos::UnidadElegida() {
  const TProducto& producto = estado_->productoManual;
  // Without a product there is no price to work out, so neither the key nor the price is touched.
  if (producto.IdProducto <= 0) return;
  const QString clave = cbUnidadProducto->currentData().toString();
  lblClaveUnidadProducto->setText(clave);
  MostrarPrecioManual(producto, clave);
}

void tbitemMainPos::MostrarPrecioManual(const TProducto& producto, const QString& claveUnidad) {
  try {
    edtPrecioManual->setText(venta().PrecioManual(producto, claveUnidad));
  } catch (const LecturaFallida& e) {
    // The old unit's price would be taken as a price typed for the new one.
    edtPrecioManual->clear();
    tienda_.avisos().Mostrar(e.Mensaje());
  }
}

void tbitemMainPos::spdbtnAgregarProductoClick() { AgregarManual(false); }

// Adds the manual tab's entry and then empties the tab, whether the entry was accepted, refused or
// is waiting for a rate. The copy in entrada is therefore the only thing a resumed attempt can put
// back.
void tbitemMainPos::AgregarManual(bool reanudado) {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  // A product typed without leaving its edit is looked up first.
  InsertaProducto();
  // The look-up opened the search or the pick list: the cashier chooses first.
  if (estado_->busqueda->Abierta()) return;
  EntradaManual entrada;
  entrada.TextoProducto = edtElementoABuscar->text();
  entrada.Producto = estado_->productoManual;
  entrada.Cantidad = edtCantidadProducto->text();
  entrada.Precio = edtPrecioManual->text();
  // The panel is shown only for a product sold in units; for the others the key stays empty.
  // isHidden() tells what was set on the panel itself, even while the page is not on screen.
  if (!layUnidadMedidaProducto->isHidden()) entrada.ClaveUnidad = lblClaveUnidadProducto->text();
  entrada.Observaciones = memObservacionesDetalleVenta->toPlainText();
  try {
    const ResultadoVenta resultado = venta().AgregarManual(entrada);
    if (resultado.estado == ResultadoVenta::Estado::Agregado ||
        resultado.estado == ResultadoVenta::Estado::Agrupado)
      EscribirLogOperaciones(QStringLiteral("Se agregó producto a la venta : ") + lblFolioVenta->text());
    // Resuming puts the same entry back and adds it again.
    Atender(
        resultado, nullptr,
        [this, entrada] {
          edtElementoABuscar->setText(entrada.TextoProducto);
          // With a product that has an id in place, the look-up at the start of the second run
          // returns at once and does not overwrite the unit and price put back here.
          estado_->productoManual = entrada.Producto;
          edtCantidadProducto->setText(entrada.Cantidad);
          edtPrecioManual->setText(entrada.Precio);
          memObservacionesDetalleVenta->setPlainText(entrada.Observaciones);
          // The second run reads the key only while this panel is not hidden, so the panel has to
          // come back together with its key.
          if (!entrada.ClaveUnidad.isEmpty()) {
            lblClaveUnidadProducto->setText(entrada.ClaveUnidad);
            layUnidadMedidaProducto->show();
          }
          AgregarManual(true);
        },
        reanudado);
    SeleccionarFila(resultado.Fila);
    if (!resultado.Aviso.isEmpty()) lblInfoProductoEncontrado->setText(resultado.Aviso);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al agregar el producto : "));
  }
  LimpiarEntradaManual();
}

void tbitemMainPos::LimpiarEntradaManual() {
  edtElementoABuscar->clear();
  edtCantidadProducto->clear();
  edtPrecioManual->clear();
  memObservacionesDetalleVenta->clear();
  layUnidadMedidaProducto->hide();
  lblClaveUnidadProducto->clear();
  ProductoOlvidado();
  edtElementoABuscar->setFocus();
}

// ------------------------------------------------------------ deleting

bool tbitemMainPos::EliminarRequiereGerente() {
  return Almacenada().catalogo.SolicitarAutorizacionEliminarProducto();
}

void tbitemMainPos::EliminarSeleccion() {
  try {
    // The row numbers are copied out first, because the model's indexes do not stay valid while
    // lines are being removed.
    QList<int> filas;
    for (const QModelIndex& i : strgrdDatosVenta->selectionModel()->selectedRows()) filas << i.row();
    if (filas.isEmpty() && strgrdDatosVenta->currentIndex().isValid())
      filas << strgrdDatosVenta->currentIndex().row();
    if (filas.isEmpty()) {
      // Nothing is selected, and -1 is no line: the sale's answer to it is what the cashier reads
      // beside the entry.
      Atender(venta().EliminarLinea(-1), lblInfoProductoEncontrado, {}, true);
      return;
    }
    // From the bottom, so that the rows above keep their numbers.
    std::sort(filas.begin(), filas.end(), std::greater<>());
    // With rows 1 and 3 of five selected, row 3 goes first and row 1 is still row 1. The other way
    // round, the old row 3 would have moved to 2 and the old row 4 would be deleted in its place.
    for (int fila : filas) Atender(venta().EliminarLinea(fila), lblInfoProductoEncontrado, {}, true);
    EnfocarEntrada();
  } catch (const std::exception& e) {
    MostrarError(e, kErrorEliminarDetalle);
  }
}

// ------------------------------------------------------------ totals

void tbitemMainPos::MostrarTotales() try {
  const Sesion& sesion = tienda_.sesion();
  const TotalesVenta totales = venta().Totales();
  // The model is there whenever this runs through DetalleCambiado, because Almacenada() sets it
  // before making that connection.
  const int filas = estado_->modelo->rowCount();
  // An empty ticket shows the cleared screen's texts.
  lblDatoSubTotal->setText(filas ? FormatearNumero(totales.SubTotal, sesion.FormatoNumero) : kCeroPesos);
  lblDatoTotal->setText(filas ? FormatearNumero(totales.Total, sesion.FormatoNumero) : kCeroPesos);
  layDescuento->setVisible(totales.DescuentoTotal > 0);
  lblTotalDescuento->setText(FormatearNumero(totales.DescuentoTotal, sesion.FormatoNumero));
  lblDatoimporteConLetra->setText(totales.ImporteConLetra);
  lblCantidadProductos->setText(filas ? QString::number(filas) : kCero);
  const CantidadUnidades unidades = venta().CalcularCantidadTotalUnidades();
  lblCantidadProductosUnidades->setText(unidades.Texto);
  lblCantidadProductosUnidades->setToolTip(unidades.Sugerencia);
  lblEstatusVenta->setText(venta().EstatusVenta());
  PonerDesglose(estado_->desgloseConsultado.value_or(totales.Desglose));
  // Lines alone make the ticket payable here. A stored sale on display therefore has to call
  // HabilitarVenta(false) after this method, as CargarVentaConsultada does.
  HabilitarVenta(filas > 0);
  if (filas > 0) {
    layCambioVentaPagada->hide();  // the next sale has begun
    lblInfoProductoEncontrado->clear();
    spdbtnModoGerente->setEnabled(true);
    spdbtnNuevaVenta->setEnabled(true);
    spdbtnEliminarRegGridVentas->setEnabled(true);
  }
  // Last, because the buttons depend on the new row count and status and on whether the sale is
  // payable, which was settled just above.
  RefrescarBotones();
} catch (const std::exception& e) {
  // Called on every change of the ticket: nothing may leave it.
  MostrarError(e, QStringLiteral(" Error al ajustar las cantidades de la venta : "));
}

void tbitemMainPos::MostrarDesglose() {
  if (!estado_->almacenada) {
    PonerDesglose({});
    return;
  }
  PonerDesglose(estado_->desgloseConsultado.value_or(venta().Totales().Desglose));
}

// Shows the tax lines given, reusing the labels when the keys are the same in the same order and
// building them again otherwise. An empty breakdown over an empty grid counts as the same and
// returns at once.
void tbitemMainPos::PonerDesglose(const AImpuestoVenta& desglose) {
  // One caption and amount per key, in the order the keys appeared.
  auto* rejilla = static_cast<QGridLayout*>(layImpuestosVenta->layout());
  const auto nombre = [](const ImpuestoVenta& impuesto) {
    // The points of the key are left out of the object name, so a key A.1 gives lblA1. The same
    // name serves below to recognise a row that can be kept, so building and comparing must use
    // the same rule.
    return QStringLiteral("lbl") + QString(impuesto.Clave).remove(u'.');
  };
  // The same keys keep their labels: only the amounts change.
  bool mismasClaves = rejilla->count() == 2 * desglose.size();
  for (int fila = 0; mismasClaves && fila < desglose.size(); ++fila) {
    const QLayoutItem* titulo = rejilla->itemAtPosition(fila, 0);
    mismasClaves = titulo && titulo->widget() && titulo->widget()->objectName() == nombre(desglose[fila]);
  }
  if (mismasClaves) {
    for (int fila = 0; fila < desglose.size(); ++fila) {
      static_cast<QLabel*>(rejilla->itemAtPosition(fila, 0)->widget())->setText(desglose[fila].Etiqueta);
      static_cast<QLabel*>(rejilla->itemAtPosition(fila, 1)->widget())
          ->setText(FormatearNumero(desglose[fila].Importe, tienda_.sesion().FormatoNumero));
    }
    return;
  }
  // takeAt hands over the layout item but neither it nor its label is deleted by the grid, so both
  // are deleted here.
  while (QLayoutItem* item = rejilla->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  int fila = 0;
  for (const ImpuestoVenta& impuesto : desglose) {
    const QString clave = QString(impuesto.Clave).remove(u'.');
    auto* titulo = Etiqueta(nullptr, impuesto.Etiqueta, layImpuestosVenta);
    titulo->setObjectName(nombre(impuesto));
    auto* importe = Etiqueta(nullptr, FormatearNumero(impuesto.Importe, tienda_.sesion().FormatoNumero),
                             layImpuestosVenta);
    importe->setObjectName(QStringLiteral("lblImporte") + clave);
    importe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EstiloEtiquetaBlanca(titulo);
    EstiloEtiquetaBlanca(importe);
    rejilla->addWidget(titulo, fila, 0);
    rejilla->addWidget(importe, fila, 1);
    ++fila;
  }
}

void tbitemMainPos::spdbtnPromocionesClick() {
  // The flow is entered before the list opens and left again either by the list's closing callback
  // or at once when Consultar answers false. If neither happened, the page would stay covered.
  if (!estado_->flujo.Ocurre(FlujoVenta::Evento::AbrirModal)) return;
  const QModelIndex actual = strgrdDatosVenta->currentIndex();
  FlujoVenta* flujo = &estado_->flujo;
  // Over the page until the cashier closes the list.
  if (!estado_->recPromociones->Consultar(venta(), actual.isValid() ? actual.row() : -1,
                                          [flujo] { flujo->CerrarModal(); }))
    flujo->CerrarModal();
}

// ------------------------------------------------------------ a stored sale shown

int tbitemMainPos::IdVentaConsultada() const { return estado_->idVentaConsultada; }

// Shows a sale of the history in place of the ticket, which is parked first. If parking fails or
// the clearing is refused, nothing is loaded. A sale that is not found, or that the flow does not
// accept, leaves a fresh page with the default customer; an exception does the same and then goes
// on to the caller.
bool tbitemMainPos::MostrarVentaConsultada(int idVenta) {
  if (!estado_->pedido->Estacionar() || !PrepararPantallaNuevaVenta()) return false;
  bool mostrada = false;
  try {
    mostrada = CargarVentaConsultada(idVenta);
  } catch (...) {
    // Nothing of a sale half-loaded (currency, remarks, taxes, lines) stays
    // for the next one.
    PrepararParaVender();
    throw;
  }
  if (!mostrada) PrepararParaVender();
  return mostrada;
}

// Fills the page from the stored order and locks it at the end. It can stop halfway, by false or
// by an exception, with part of the order already on screen; MostrarVentaConsultada cleans up
// after it and is the one to call.
bool tbitemMainPos::CargarVentaConsultada(int idVenta) {
  Estado& e = *estado_;
  Sesion& sesion = tienda_.sesion();
  bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
  const std::optional<PedidoGuardado> pedido = LeerPedidoGuardado(conexion, idVenta, sesion.IdEmpresaActual);
  if (!pedido) return false;
  const APedidoDetalle detalle = ObtenerDetallesPedidoVigentes(conexion, idVenta);
  // The customer as it was sold to: its list, the list's currency and its
  // category's discount; the stored lines keep their own amounts.
  if (pedido->ClienteEncontrado)
    if (const auto cliente = LeerClientePorNumero(conexion, pedido->NumeroCliente, sesion.IdEmpresaActual))
      EstablecerClienteVenta(*cliente);
  // Comes after the customer, so that the currency and the rate the order was stored with are the
  // last ones applied.
  AplicarMonedaGuardada(venta(), *this, conexion, sesion, pedido->ClaveMoneda, pedido->ValorTipoCambio);
  layTipoCambioVenta->setEnabled(false);
  estado_->edicionTipoCambio->OcultarEdicion(true);
  const int idCliente = pedido->IdCliente;
  VentaAlmacenada& almacenada = Almacenada();
  e.desgloseConsultado =
      DesgloseVentaGuardada(conexion, almacenada.catalogo, idVenta, detalle,
                            idCliente > 0 && almacenada.catalogo.ClienteDesglosaImpuestos(idCliente),
                            pedido->ValorTipoCambio, sesion.FormatoNumero);
  MostrarObservacionesVenta(pedido->ObservacionesPedido);
  DetalleVenta lineas;
  for (const TPedidoDetalle& d : detalle) {
    // A product that left the catalogue still shows its line: the totals are the stored ones.
    const TProducto producto = ObtenerProductoPorIdProducto(conexion, sesion.IdEmpresaActual, d.IdProducto);
    LineaVenta l;
    l.IdProducto = d.IdProducto;
    l.Codigo = producto.NumeroProducto;
    l.Descripcion = producto.Descripcion;
    l.Cantidad = d.Cantidad;
    l.ClaveUnidad = d.ClaveUnidad;
    l.PrecioUnitarioOriginal = d.PrecioUnitario;
    l.PrecioFijo = true;
    l.PorcentajeDescuento = d.PorcentajeDescuento;
    l.IdPaquete = d.IdPaquete;
    l.IdProdCapa = d.IdProdCapa;
    l.IdProdCaracteristica = d.IdProdCaracteristica;
    l.Observaciones = d.Observaciones;
    l.IdDetalleLocal = d.IdDetalleLocal;
    l.IdPedido = idVenta;
    // As stored: nothing is recalculated for a sale already made.
    l.PrecioUnitario = d.PrecioUnitario;
    l.SubTotal = d.SubTotal;
    l.Importe = d.Total;
    // The tax is taken as the difference of the stored amounts: a total of 116 with a subtotal of
    // 100 gives 16.
    l.Impuestos = d.Total - d.SubTotal;
    l.ImporteDescuento = d.ImporteDescuento;
    lineas.append(std::move(l));
  }
  venta().MostrarVentaGuardada(std::move(lineas), pedido->Estatus);
  MostrarSerieFolio(pedido->Serie, pedido->FolioVenta);
  edtDescGlobal->setText(QString::number(pedido->PorcDescuentoGlobal));
  // The customer set above shows its present number and name; those that came with the order are
  // written over them. They also fill the edits when the customer could not be read by its number.
  if (pedido->ClienteEncontrado) {
    edtClienteSeleccionado->setText(pedido->NumeroCliente);
    edtRazonSocialCliente->setText(pedido->RazonSocial);
  }
  e.idVentaConsultada = idVenta;
  // Raised before the controls are locked: from here on edtDescGlobalExit leaves the discount
  // alone, so moving the focus while the page is being locked changes no amount.
  sesion.VentaHistorialCargada = true;
  MostrarTotales();
  // Read-only: nothing is added, removed or paid. Refused, the caller clears it.
  if (!e.flujo.Ocurre(FlujoVenta::Evento::MostrarConsultada)) return false;
  for (QWidget* w :
       std::initializer_list<QWidget*>{edtCodigoEscaner, edtClienteSeleccionado, edtElementoABuscar,
                                       edtCantidadProducto, spdbtnAgregarProducto, edtDescGlobal, cbVendedor})
    w->setEnabled(false);
  BloquearBusquedas(true);
  HabilitarVenta(false);
  RefrescarBotones();
  return true;
}

void tbitemMainPos::BloquearBusquedas(bool bloquear) {
  spdbtnBuscaClientesModal->setEnabled(!bloquear);
  spdbtnBuscaClientesModal->setVisible(!bloquear);
  lblBuscarClienteVentas->setVisible(bloquear);
  estado_->busqueda->HabilitarBoton(!bloquear);
}

// ------------------------------------------------------------ a held sale taken up again

int tbitemMainPos::IdVentaEnEspera() const { return estado_->espera->IdVentaEnEspera(); }

// The first test keeps an id of 0 from matching a page without a held sale, whose own id is not
// above 0 either.
QString tbitemMainPos::NombreVentaRetenida(int idPedido) {
  if (idPedido <= 0 || IdVentaEnEspera() != idPedido) return {};
  return venta().Identidad().Serie + QLatin1Char('-') + venta().Identidad().Folio;
}

bool tbitemMainPos::ContinuarVentaAbierta(int idVenta) {
  // Two pages writing one order would each store what it alone shows.
  if (const QString enOtra = RetenidaEnVentaAgil ? RetenidaEnVentaAgil(idVenta) : QString();
      !enOtra.isEmpty()) {
    tienda_.avisos().Mostrar(
        QStringLiteral(
            "La venta %1 está abierta en Venta Ágil: póngala en espera ahí (Alt+N) para retomarla aquí")
            .arg(enOtra));
    return false;
  }
  // Parks what is on screen before the held order is loaded. Should the parking fail, or the flow
  // refuse the clearing, the present ticket stays and the held one is not touched.
  if (!estado_->pedido->Estacionar() || !PrepararPantallaNuevaVenta()) return false;
  bool cargada = false;
  try {
    cargada = estado_->espera->Cargar(idVenta);
  } catch (const std::exception& e) {
    MostrarError(e, QStringLiteral(" Error al cargar la venta : "));
  }
  // Nothing half-loaded stays on screen.
  if (!cargada) {
    PrepararParaVender();
    return false;
  }
  AplicarPermisos();
  // One rate for the whole ticket: the held lines follow today's, as new ones will.
  const auto retomar = [this] {
    Atender(venta().RetomarPreciosDeLista(), lblInfoProductoEncontrado, {}, true);
    MostrarMonedaVenta();
  };
  // The sale is already loaded at this point, so a failed repricing is reported and the method
  // still answers true. A missing rate opens its window, and retomar prices the lines again once
  // it is accepted.
  try {
    Atender(venta().RetomarPreciosDeLista(), lblInfoProductoEncontrado, retomar, false);
  } catch (const std::exception& e) {
    MostrarError(e, QStringLiteral(" Error al actualizar precios en detalle venta : "));
  }
  MostrarMonedaVenta();
  return true;
}

void tbitemMainPos::AvisarVentaEstacionada(const QString& serie, const QString& folio, int idPedido) {
  const QString nombre = serie + QLatin1Char('-') + folio;
  // Parked as the page is left: the log-out names it too while it waits.
  if (estado_->saliendo) estado_->dejadasSinCerrar.append({idPedido, nombre});
  // Only the latest notice is kept: a second ticket parked before the page is shown again replaces
  // the first one here, though dejadasSinCerrar may still name both.
  estado_->avisoAlVolver = AvisoVentaEnEspera(nombre, kRetomaEnVentas);
  // Once the road that parked it has set up what comes next (a new sale, a
  // sale taken from the lookup), which clears the page's notices; a page
  // left meanwhile shows it on coming back.
  QTimer::singleShot(0, this, [this] {
    if (isVisible()) MostrarAvisoAlVolver();
  });
}

void tbitemMainPos::MostrarAvisoAlVolver() {
  // Taking the text out empties avisoAlVolver. The queued call and showEvent can both come through
  // here, and whichever is second finds nothing to show.
  if (!estado_->avisoAlVolver.isEmpty())
    lblInfoProductoEncontrado->setText(std::exchange(estado_->avisoAlVolver, {}));
}

bool tbitemMainPos::DejarPagina() {
  if (!estado_->almacenada) return true;
  bool estacionada = false;
  // Raised only around the parking, because AvisarVentaEstacionada reads it there to know that the
  // ticket was left behind with the page. Parking by any other road must find it down.
  estado_->saliendo = true;
  const bool correcto = estado_->pedido->Estacionar(&estacionada);
  estado_->saliendo = false;
  if (!correcto) return false;
  // The page is prepared again only when a ticket left it; otherwise it is kept as it stands. When
  // the parking failed the method has already answered false.
  if (estacionada) PrepararParaVender();
  return true;
}

// ------------------------------------------------------------ intents

bool tbitemMainPos::SinCliente() const {
  // No sale yet counts as no customer. The number follows the edit letter by letter, so this turns
  // false as soon as something is typed there, before any customer is looked up.
  return !estado_->almacenada || estado_->almacenada->venta.Identidad().NumeroCliente.isEmpty();
}

void tbitemMainPos::MostrarNumeroCliente(const QString& numero) { edtClienteSeleccionado->setText(numero); }

void tbitemMainPos::AgregarAccionCliente(QAction* accion) {
  edtClienteSeleccionado->addAction(accion, QLineEdit::TrailingPosition);
}

// Writes the identity and the labels together. The logs and the name of a held sale read the
// identity, so changing only the labels would let the two drift apart.
void tbitemMainPos::MostrarSerieFolio(const QString& serie, const QString& folio) {
  IdentidadVenta& identidad = venta().Identidad();
  identidad.Serie = serie;
  identidad.Folio = folio;
  lblSerieVentaValor->setText(serie);
  lblFolioVenta->setText(folio);
}

// A seller who is not in the list leaves the choice as it is. A change of index raises the box's
// signal, and cbVendedorChange then puts the id into the sale.
void tbitemMainPos::ElegirVendedor(int idVendedor) {
  const int indice = cbVendedor->findData(idVendedor);
  if (indice >= 0) cbVendedor->setCurrentIndex(indice);
}

void tbitemMainPos::MostrarDescuentoGlobal(const QString& texto) { edtDescGlobal->setText(texto); }

// Does not go through venta(), because the constructor refreshes the buttons before the store is
// open and making the sale there would throw.
QString tbitemMainPos::EstatusVenta() const {
  return estado_->almacenada ? estado_->almacenada->venta.EstatusVenta() : kNoAplica;
}

void tbitemMainPos::MostrarEstatusVenta() { lblEstatusVenta->setText(EstatusVenta()); }

// The flow and the button are always set together: HabilitarBotonesVenta asks the flow whether the
// sale is payable, while the click depends on the button. Setting only one would show Pagar as
// available when it does nothing, or the reverse.
void tbitemMainPos::HabilitarVenta(bool habilitar) {
  estado_->flujo.VentaPagable(habilitar);
  spdbtnConfirmarVenta->setEnabled(habilitar);
}

// The stock control is made with the sale, so a null pointer means that no query can be running.
bool tbitemMainPos::CapturaDisponible() const {
  const Estado& e = *estado_;
  return e.flujo.Permite(FlujoVenta::Accion::Escanear) && !(e.existencias && e.existencias->Consultando());
}

// Leaves "Nueva Venta" as the way on from a paid ticket, closing entry, deleting and manager mode.
// PrepararPantallaNuevaVenta opens the edit and the buttons for the next sale.
void tbitemMainPos::MarcarVentaPagada() {
  spdbtnNuevaVenta->setEnabled(true);
  spdbtnEliminarRegGridVentas->setEnabled(false);
  spdbtnAgregarProducto->setEnabled(false);
  HabilitarVenta(false);
  spdbtnModoGerente->setEnabled(false);
  edtCodigoEscaner->setEnabled(false);
}

void tbitemMainPos::MostrarInfoProducto(const QString& texto) { lblInfoProductoEncontrado->setText(texto); }

QString tbitemMainPos::ProductoCapturado() const { return edtElementoABuscar->text(); }

void tbitemMainPos::ElegirProducto(const QString& numero) { edtElementoABuscar->setText(numero); }

void tbitemMainPos::EnfocarCantidad() { edtCantidadProducto->setFocus(); }

void tbitemMainPos::EstablecerCantidad(const QString& cantidad) { edtCantidadProducto->setText(cantidad); }

bool tbitemMainPos::EnEntradaManual() const { return TabControl2->currentWidget() == tbitemManual; }

QString tbitemMainPos::ClaveUnidadProducto() const { return lblClaveUnidadProducto->text(); }

// Makes a second button of no size next to the pay button, or next to the sales upload for any
// other tool. It shares the original's parent and so disappears with it. It has a name but no
// action: whoever asks for it has to connect it.
QPushButton* tbitemMainPos::NuevaGemela(HerramientaVenta herramienta, const QString& nombre) {
  const Estado& e = *estado_;
  const QPushButton* boton =
      herramienta == HerramientaVenta::Pagar ? e.pagar.boton : e.sincronizarVentas.boton;
  auto* gemela = new QPushButton(boton->parentWidget());
  gemela->setObjectName(nombre);
  gemela->setFixedSize(0, 0);
  return gemela;
}

}  // namespace zarvo::ui
